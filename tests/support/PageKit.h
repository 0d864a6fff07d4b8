#ifndef PAGEKIT_H
#define PAGEKIT_H

// What page suites do to a page: build it offline or plug it on the emulated device,
// fill it, read what it writes, find its controls, compare the device's store and
// saved files.

#include <QtTest>
#include <QByteArray>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QStatusBar>
#include <QString>
#include <QStringList>

#include <memory>
#include <type_traits>

#include "catalogue/OrqList.h"
#include "device/OrqFrame.h"
#include "device/OrqObject.h"
#include "device/OrqParam.h"
#include "pages/common/OrqPage.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "widgets/WdgRadioCfg.h"

namespace PageKit {

inline QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

// A page made as the factory makes it.
template<typename Page, typename... Args>
std::unique_ptr<Page> made(Args &&...args)
{
    if constexpr (std::is_base_of<OrqPage, Page>::value)
        return OrqPage::create<Page>(std::forward<Args>(args)...);
    else
        return std::make_unique<Page>(std::forward<Args>(args)...);
}

// Pages get their catalogue row as the factory hands it over.
template<typename Page>
std::unique_ptr<Page> offline(quint32 orqType, int rev, int neb)
{
    auto page = made<Page>(orqType, 0, quint32(rev), quint32(neb));
    OrqList::instance()->describe(page.get());
    return page;
}

// A live page on the emulated device, identified and read as the main window does.
template<typename Page>
std::unique_ptr<Page> plug(DeviceEmulator *device)
{
    auto *comm = new EmulatorComm(device);
    if (!comm->open())
        qFatal("emulated link did not open");
    auto page = made<Page>(comm);
    OrqList::instance()->describe(page.get());
    page->reload();
    return page;
}

// The pending list getValues() builds.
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

inline QList<int> registeredIds(const OrqObject *page)
{
    QList<int> ids;
    for (quint8 id : page->paramNames().keys())
        ids << id;
    return ids;
}

// What the page writes for `id`; "<none>" as data when it does not write it.
inline OrqParam writtenParam(OrqObject *page, quint8 id)
{
    for (const OrqParam &p : written(page)) {
        if (p.param() == id)
            return p;
    }
    return OrqParam(id, QByteArray("<none>"));
}

inline QByteArray writtenData(OrqObject *page, quint8 id)
{
    return writtenParam(page, id).data();
}

inline void load(OrqObject *page, const QList<OrqParam> &params)
{
    QList<OrqParam> list = params;
    page->setValues(list);
}

// One value as the device or a file gives it: buffered ones from index 0.
inline OrqParam asRegistered(const OrqObject *page, quint8 id, const QByteArray &data)
{
    return page->isParamBuffered(id) ? OrqParam(id, data, quint8(0)) : OrqParam(id, data);
}

template<typename T>
T *child(const QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

// The radio modes a page offers, and picking one by its text.
inline QStringList modeItems(const QObject *page)
{
    auto *combo = child<QComboBox>(page, "comboBoxRadioMode");
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

inline void selectMode(const QObject *page, const QString &text)
{
    auto *combo = child<QComboBox>(page, "comboBoxRadioMode");
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
}

inline int countCommands(const EmulatedDevice *dev, quint8 command)
{
    int n = 0;
    for (const auto &r : dev->requests())
        n += r.command == command ? 1 : 0;
    return n;
}

// While the radio panel holds the link for a modem transfer a live poll sends none
// of `live`; once the panel lets go, one poll sends each of `polled` once.
inline void checkLivePausedForModem(EmulatedDevice *dev, OrqObject *page, const QList<quint8> &live,
                                    const QList<quint8> &polled)
{
    auto *radio = child<WdgRadioCfg>(page, "widgetRadioCfg");
    emit radio->preventOrqCommunications(true);
    dev->clearRequests();
    page->updateValues();
    int sent = 0;
    for (quint8 command : live)
        sent += countCommands(dev, command);
    QCOMPARE(sent, 0);
    emit radio->preventOrqCommunications(false);
    page->updateValues();
    for (quint8 command : polled)
        QCOMPARE(countCommands(dev, command), 1);
}

// The device's store, id by id.
inline QMap<quint8, QByteArray> deviceStore(const EmulatedDevice *dev)
{
    QMap<quint8, QByteArray> store;
    for (quint8 id : dev->paramIds())
        store[id] = dev->param(id);
    return store;
}

// The "params" object of a saved ".oqf" file.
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

// Gives `params` to the page as one frame the user imported; false when a frame cannot
// carry one of them or the page refused them.
inline bool importFrames(OrqObject *page, const QList<OrqParam> &params)
{
    OrqFrame frame;
    for (OrqParam p : params) {
        if (frame.addParam(p) == OrqFrame::Refused)
            return false;
    }
    OrqObject::ToolDialogs dialogs;
    dialogs.importFrames = [frame](OrqObject *, QVector<OrqFrame> *out) {
        *out = {frame};
        return true;
    };
    OrqObject::setToolDialogs(dialogs);
    page->importFrames();
    OrqObject::setToolDialogs(OrqObject::ToolDialogs());
    return !status(page).contains(QLatin1String("has failed"));
}

// Whether the page's data-logging panel warns about the radio's data rate.
inline bool warnsAboutRadio(OrqObject *page)
{
    for (const QLabel *warning : page->findChildren<QLabel *>(QStringLiteral("label_warning"))) {
        if (warning->parentWidget()->inherits("WdgDataLoggingCfg") && !warning->isHidden())
            return true;
    }
    return false;
}

// "id:data" of every parameter the file holds that the page writes differently, and
// of those the page writes that the file lacks. Where the page's own statement period
// makes it warn about the radio, our files hold a statement every hour instead.
inline QStringList differsFromFile(OrqObject *page, const QString &path)
{
    const QJsonObject params = fileParams(path);
    QStringList out;
    const QList<OrqParam> mine = written(page);
    const bool hourly = warnsAboutRadio(page);
    if (params.size() != mine.size())
        out << QStringLiteral("%1 entries in the file, %2 written").arg(params.size()).arg(mine.size());
    for (const OrqParam &p : mine) {
        const QJsonObject e = params.value(page->paramName(p.param())).toObject();
        const QString data = e.value(QStringLiteral("data")).toString();
        const QString expected = hourly && p.param() == 20 ? QStringLiteral("003c00")
                                                           : QString::fromLatin1(p.data().toHex());
        if (e.value(QStringLiteral("param")).toInt() != p.param() || data != expected)
            out << QStringLiteral("%1:%2 (file %3)")
                       .arg(p.param())
                       .arg(QString::fromLatin1(p.data().toHex()), data);
    }
    return out;
}

// The file holds what the page writes, value for value.
inline void compareFile(OrqObject *page, const QString &path)
{
    QCOMPARE(differsFromFile(page, path), QStringList());
}

} // namespace PageKit

#endif
