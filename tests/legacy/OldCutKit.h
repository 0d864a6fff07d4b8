#ifndef OLDCUTKIT_H
#define OLDCUTKIT_H

// The real main window serving an old device, and what the suites that cut or
// delay the page's operations through it share: the page's widgets, its form,
// and the rows of this shard.

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include "OldModelTable.h"
#include "OldOperationKit.h"
#include "app/MainWindow.h"
#include "legacy/MainWindowOld.h"
#include "legacy/OldPageCycle.h"
#include "legacy/OldPulsaFamily.h"
#include "support/ModalHelper.h"
#include "support/OfflineFactories.h"
#include "support/OldGenHidDevice.h"
#include "support/SettingsSandbox.h"
#include "support/TestShard.h"

namespace OldSweep {

// A page's widget by its name: on its stack page, or beside it on the form.
template<class T>
T *pageWidget(MainWindowOld *window, const Page &page, const char *name)
{
    if (T *w = formWidget(window, page.stackPage)->findChild<T *>(QLatin1String(name)))
        return w;
    return formWidget<T>(window, name);
}

// A click on one of the page's buttons.
inline void press(QAbstractButton *button)
{
    // A measuring page enables its Write with the next measurement.
    button->setEnabled(true);
    if (button->isEnabled()) {
        button->click();
        return;
    }
    // The page is greyed while the rest of a cut request waits: what still reaches the
    // operation is a call, not the user's click.
    emit button->clicked(false);
}

// The Write with no edit: what it sent (empty: none).
inline QByteArray writtenBy(const OldGenHidDevice &device, QAbstractButton *write)
{
    // A measuring page enables its Write with the next measurement.
    write->setEnabled(true);
    return requestSentBy(&device, write, OldHidFrame::WriteConfiguration);
}

// The first byte of a Write that the device keeps as configuration: after the clock
// where the Write carries one.
inline int fieldsFrom(const OldModel &m)
{
    const QByteArray model(m.page.model);
    return model == "ORQ_SERO_r00" || model == "ORQ_HOPR_r00" || model == "ORQ_SEROLW_r00" ? 2 : 10;
}

// What a restore leaves on the device: the factory image of the pages that know it
// without reading it, or the table's second configuration.
inline QByteArray defaultsOf(const OldModel &m)
{
    const QByteArray model(m.page.model);
    if (model == "PULSA2_868_r_10" || model == "PULSX_PS_r20" || model == "ORQ_PULSIO_LoRa")
        return OldPulsa::factorySlaveImage(m.page.reports);
    return m.second.bytes;
}

// What a page's form holds, as the old window builds it.
struct FormFacts
{
    QStringList buttons;
    // A tab widget of more than one tab.
    bool tabs = false;
};

inline const FormFacts &formFacts(const OldModel &m)
{
    static QHash<QByteArray, FormFacts> facts;
    const QByteArray model(m.page.model);
    if (!facts.contains(model)) {
        MainWindowOld window;
        QWidget *page = formWidget(&window, m.page.stackPage);
        FormFacts found;
        for (QAbstractButton *b : page->findChildren<QAbstractButton *>())
            found.buttons << b->objectName();
        for (QTabWidget *tabs : page->findChildren<QTabWidget *>())
            found.tabs = found.tabs || tabs->count() > 1;
        facts.insert(model, found);
    }
    return facts[model];
}

inline bool hasButton(const OldModel &m, const char *prefix)
{
    for (const QString &name : formFacts(m).buttons) {
        if (name.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

// The tabs a user may click, but the one shown.
inline QList<int> otherTabs(QTabWidget *tabs)
{
    QList<int> out;
    for (int i = 0; tabs && i < tabs->count(); ++i) {
        if (i != tabs->currentIndex() && tabs->isTabEnabled(i) && tabs->tabBar()->isTabVisible(i))
            out << i;
    }
    return out;
}

// A column "row" with the rows of `rows` in this shard, each named by its label;
// the test skipped where none is.
template<class Rows>
void addShardRows(const Rows &rows)
{
    QTest::addColumn<int>("row");
    bool any = false;
    for (int row = 0; row < rows.size(); ++row) {
        if (inShard(row)) {
            QTest::newRow(qPrintable(QString(rows.at(row).label))) << row;
            any = true;
        }
    }
    if (!any)
        QSKIP("no row in this shard");
}

// The real main window with the old window on a fake device holding `image`.
struct Live
{
    Live(const Page &page, const Image &image, const QByteArray &defaults)
        : p(page), device(p.productId, p.reports), w(nullptr, offlineFactories())
    {
        device.setConfiguration(image.bytes);
        if (!image.identity.isEmpty())
            device.setIdentity(image.identity);
        if (!image.measurement.isEmpty())
            device.setMeasurement(image.measurement);
        device.setDefaultConfiguration(defaults);
        w.show();
    }
    // The model's first configuration with other bytes.
    Live(const OldModel &m, const QByteArray &bytes, const QByteArray &defaults)
        : Live(m.page, firstWith(m, bytes), defaults)
    {
    }
    bool ready()
    {
        return w.oldGenerationWindow() && w.centralWidget() == w.oldGenerationWindow()
               && w.oldGenerationWindow()->isConnected();
    }
    // Once ready: the page's widgets.
    MainWindowOld *start()
    {
        old = w.oldGenerationWindow();
        old->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
        old->pageCycle()->setClock(oldTestClock);
        if (p.settle)
            p.settle(old);
        page = formWidget(old, p.stackPage);
        write = pageWidget<QAbstractButton>(old, p, p.writeButton);
        result = pageWidget<QLabel>(old, p, p.resultLabel);
        return old;
    }
    QString shown() const { return result->text(); }
    // The Write with no edit: what it sent (empty: none).
    QByteArray written() { return writtenBy(device, write); }

    const Page &p;
    SettingsSandbox settings;
    ModalHelper boxes;
    OldGenHidDevice device;
    MainWindow w;
    QPointer<MainWindowOld> old;
    QWidget *page = nullptr;
    QAbstractButton *write = nullptr;
    QLabel *result = nullptr;

private:
    static Image firstWith(const OldModel &m, const QByteArray &bytes)
    {
        Image image = m.first;
        image.bytes = bytes;
        return image;
    }
};

} // namespace OldSweep

#endif
