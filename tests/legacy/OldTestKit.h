#ifndef OLDTESTKIT_H
#define OLDTESTKIT_H

#include <QAbstractButton>
#include <QByteArray>
#include <QComboBox>
#include <QDateTime>
#include <QIcon>
#include <QImage>
#include <QAbstractSpinBox>
#include <QSet>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include "legacy/MainWindowOld.h"
#include "legacy/OldPageCycle.h"
#include "support/OldGenHidDevice.h"

// The suites' exchange time-outs: the emulated device answers at once, so only a
// case that leaves a reply out waits, half a second rather than the product's three.
constexpr int QuickWriteTimeoutMs = 300;
constexpr int QuickReadTimeoutMs = 500;

inline MainWindowOld *newQuickOldWindow()
{
    auto *window = new MainWindowOld;
    window->setExchangeTimeouts(QuickWriteTimeoutMs, QuickReadTimeoutMs);
    return window;
}

// The window of a suite's rows. The rows of the listed table functions share
// one, each plugging its device in after the row before, as a user plugs one
// device after another (each read must end what the last one left); any other
// function gets a window of its own. Building the window is most of a row's time.
struct OldWindowRows
{
    QSet<QByteArray> tables;
    MainWindowOld *window = nullptr;
    // The table whose rows use the window; empty: the window is the row's own.
    QByteArray sharedBy;

    ~OldWindowRows() { delete window; }
    // In init().
    void start()
    {
        const QByteArray function(QTest::currentTestFunction());
        if (window && !sharedBy.isEmpty() && sharedBy == function)
            return;
        delete window;
        window = newQuickOldWindow();
        sharedBy = tables.contains(function) ? function : QByteArray();
    }
    // In cleanup(), the row's device gone.
    void end()
    {
        if (sharedBy.isEmpty() || QTest::currentTestFailed()) {
            delete window;
            window = nullptr;
            sharedBy.clear();
            return;
        }
        window->Connexion();
        QVERIFY(!window->isConnected());
    }
};

// A widget of the old window's form, by its object name.
template<class T = QWidget>
T *formWidget(const QWidget *window, const char *name)
{
    T *w = window->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

inline QStringList comboItems(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// The compiled-in picture of an edge code of the digital-input pages (1 rising,
// 2 falling, 3 both).
inline QString edgePictureFile(int code)
{
    static const char *const names[] = {"rising_edge_32px", "falling_edge_32px", "both_edges_32px"};
    return QStringLiteral(":/MainWindow/img/ORQ_PULSA/%1.png").arg(QLatin1String(names[code - 1]));
}

// The edge code whose picture an edge button shows: 0 none, 1 to 3, -1 another picture.
inline int edgeShown(const QAbstractButton *button)
{
    if (button->icon().isNull())
        return 0;
    auto argb = [](const QIcon &icon) { return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32); };
    const QImage shown = argb(button->icon());
    for (int code = 1; code <= 3; ++code) {
        if (argb(QIcon(edgePictureFile(code))) == shown)
            return code;
    }
    return -1;
}

// The user picks an entry of a list.
inline void userChooses(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// The user types a value over the one shown and ends the edit with Enter.
inline void userTypes(QAbstractSpinBox *box, const QString &text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// The user clicks a tab, also the one in view.
inline void userClicksTab(QTabWidget *tabs, int index)
{
    emit tabs->tabBarClicked(index);
    tabs->setCurrentIndex(index);
}

// The date and time the suites' writes carry: 2023-12-31 23:59:58, a Sunday.
inline QDateTime oldTestClock()
{
    return QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58));
}

// A device holding `configuration` (and `identity` when given), plugged in and
// looked for by the window, whose writes then carry oldTestClock(). The caller
// owns the device.
inline OldGenHidDevice *plugOldDevice(MainWindowOld *window, quint16 productId, int reports,
                                      const QByteArray &configuration, const QByteArray &identity = QByteArray())
{
    auto *device = new OldGenHidDevice(productId, reports);
    device->setConfiguration(configuration);
    if (!identity.isEmpty())
        device->setIdentity(identity);
    window->pageCycle()->setClock(oldTestClock);
    window->Connexion();
    return device;
}

// Clicks the button and gives the request of this command the device got
// meanwhile (empty: none).
inline QByteArray requestSentBy(const OldGenHidDevice *device, QAbstractButton *button, quint8 command)
{
    const int before = device->requests().size();
    button->click();
    for (int i = before; i < device->requests().size(); ++i) {
        if (quint8(device->requests().at(i).at(1)) == command)
            return device->requests().at(i);
    }
    return QByteArray();
}

#endif
