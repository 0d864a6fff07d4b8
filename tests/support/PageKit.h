#ifndef PAGEKIT_H
#define PAGEKIT_H

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

#include "device/OrqObject.h"
#include "device/OrqParam.h"
#include "support/EmulatorComm.h"

// What page suites do to a page: fill it, read what it writes, find its controls, plug
// it on an emulated device, read a saved file.
namespace PageKit {

inline QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

// The pending list getValues() builds.
inline QList<OrqParam> written(OrqObject *page)
{
    page->clearParams();
    page->getValues();
    return page->params();
}

// The data written for `id`, "<none>" when the page does not write it.
inline QByteArray writtenData(OrqObject *page, quint8 id)
{
    for (const OrqParam &p : written(page)) {
        if (p.param() == id)
            return p.data();
    }
    return QByteArray("<none>");
}

inline void load(OrqObject *page, const QList<OrqParam> &params)
{
    QList<OrqParam> list = params;
    page->setValues(list);
}

template<typename T>
T *child(QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

// A live page on the emulated device, identified and read as the main window does.
template<typename Page>
std::unique_ptr<Page> plug(DeviceEmulator *device)
{
    auto *comm = new EmulatorComm(device);
    if (!comm->open())
        qFatal("emulated link did not open");
    auto page = std::make_unique<Page>(comm);
    page->reload();
    return page;
}

// The "params" object of a saved ".oqf" file.
inline QJsonObject fileParams(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("params")).toObject();
}

} // namespace PageKit

#endif
