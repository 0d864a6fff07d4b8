#ifndef PROBEKIT_H
#define PROBEKIT_H

// What the probe page suites share: building pages, reading what they write, finding
// their controls, plugging them to the emulated device and reading saved files.

#include <QtTest>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStatusBar>

#include <memory>

#include "device/OrqObject.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"

namespace ProbeKit {

inline QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

template<typename Page>
std::unique_ptr<Page> offline(quint32 orqType, int rev, int neb)
{
    return std::make_unique<Page>(orqType, 0, quint32(rev), quint32(neb));
}

// Live page on the emulated device, identified and read as the main window does.
template<typename Page>
std::unique_ptr<Page> plug(EmulatedDevice *dev)
{
    auto *comm = new EmulatorComm(dev);
    if (!comm->open())
        qFatal("emulated link did not open");
    auto page = std::make_unique<Page>(comm);
    page->reload();
    return page;
}

inline QList<OrqParam> written(OrqObject *page)
{
    page->clearParams();
    page->getValues();
    return page->params();
}

inline QList<int> writtenIds(OrqObject *page)
{
    QList<int> ids;
    for (const OrqParam &p : written(page))
        ids << p.param();
    return ids;
}

inline QByteArray writtenData(OrqObject *page, quint8 id)
{
    for (const OrqParam &p : written(page)) {
        if (p.param() == id)
            return p.data();
    }
    return QByteArray("<none>");
}

inline QList<int> registeredIds(const OrqObject *page)
{
    QList<int> ids;
    for (quint8 id : page->paramNames().keys())
        ids << id;
    return ids;
}

// A parameter as the device or a file gives it: buffered ones from index 0.
inline OrqParam param(const OrqObject *page, quint8 id, const QByteArray &data)
{
    return page->isParamBuffered(id) ? OrqParam(id, data, quint8(0)) : OrqParam(id, data);
}

inline void load(OrqObject *page, const QList<OrqParam> &params)
{
    QList<OrqParam> list = params;
    page->setValues(list);
}

template<typename T>
T *child(QObject *page, const char *name)
{
    T *w = page->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

inline int countCommands(EmulatedDevice *dev, quint8 command)
{
    int n = 0;
    for (const auto &r : dev->requests())
        n += r.command == command ? 1 : 0;
    return n;
}

// The device's store, id by id.
inline QMap<quint8, QByteArray> store(EmulatedDevice *dev)
{
    QMap<quint8, QByteArray> values;
    for (quint8 id : dev->paramIds())
        values[id] = dev->param(id);
    return values;
}

inline QJsonObject fileParams(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("params")).toObject();
}

inline QString status(OrqObject *page)
{
    return page->statusBar() ? page->statusBar()->currentMessage() : QString();
}

// The file holds what the page writes, value for value.
inline void compareFile(OrqObject *page, const QString &path)
{
    const QList<OrqParam> values = written(page);
    const QJsonObject params = fileParams(path);
    QCOMPARE(params.size(), values.size());
    for (const OrqParam &p : values) {
        const QJsonObject entry = params.value(page->paramName(p.param())).toObject();
        QCOMPARE(QString::number(p.param()) + ":" + entry.value(QStringLiteral("data")).toString(),
                 QString::number(p.param()) + ":" + QString::fromLatin1(p.data().toHex()));
    }
}

} // namespace ProbeKit

#endif
