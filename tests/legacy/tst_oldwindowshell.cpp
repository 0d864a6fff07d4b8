#include <QtTest>

#include <QAction>
#include <QStatusBar>

#include "app/MainWindow.h"
#include "legacy/MainWindowOld.h"
#include "support/Artifacts.h"
#include "support/FakeHidBus.h"
#include "support/OldGenHidDevice.h"
#include "support/SettingsSandbox.h"

// The main window's poll finds an old-generation device, shows the old window in
// its place and closes it when the device leaves.
class TestOldWindowShell : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void shownAndClosedByThePoll_data();
    void shownAndClosedByThePoll();
    void quitWithTheDeviceAttached();

private:
    static MainWindow::Factories noCurrentGeneration();
    SettingsSandbox *settings = nullptr;
    // Poll ticks that looked for a current-generation device.
    static int ticks;
};

int TestOldWindowShell::ticks = 0;

void TestOldWindowShell::init()
{
    ticks = 0;
    FakeHidBus::resetCounters();
    settings = new SettingsSandbox;
}

void TestOldWindowShell::cleanup()
{
    delete settings;
    settings = nullptr;
    QTest::qWait(20);
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

MainWindow::Factories TestOldWindowShell::noCurrentGeneration()
{
    MainWindow::Factories f;
    f.usbHid = [](QWidget *, bool *) -> OrqObject * {
        ++ticks;
        return nullptr;
    };
    f.serial = [](QWidget *, bool *) -> OrqObject * { return nullptr; };
    f.ble = [](const QString &, bool *flag, QWidget *) -> OrqObject * {
        *flag = true;
        return nullptr;
    };
    f.offline = [](QWidget *, quint32, quint32, quint32, quint32) -> OrqObject * { return nullptr; };
    f.bleLink = [](const QString &) -> Comm * { return nullptr; };
    f.updateUrl = QStringLiteral("http://127.0.0.1:1/updates.json");
    return f;
}

static bool centralIs(MainWindow &w, const char *className)
{
    return w.centralWidget() && w.centralWidget()->inherits(className);
}

void TestOldWindowShell::shownAndClosedByThePoll_data()
{
    QTest::addColumn<bool>("maximized");
    QTest::newRow("normal window") << false;
    QTest::newRow("maximized window") << true;
}

void TestOldWindowShell::shownAndClosedByThePoll()
{
    QFETCH(bool, maximized);
    MainWindow w(nullptr, noCurrentGeneration());
    maximized ? w.showMaximized() : w.show();
    // Nothing old plugged: the poll looks without building the old window.
    QTRY_VERIFY(ticks >= 2);
    QVERIFY(!w.oldGenerationWindow());
    QVERIFY(centralIs(w, "WdgMain"));
    const QSize startSize = w.size();

    auto *device = new OldGenHidDevice(0x01C7, 2);
    QTRY_VERIFY_WITH_TIMEOUT(centralIs(w, "MainWindowOld"), 3000);
    QPointer<MainWindowOld> old = w.oldGenerationWindow();
    QCOMPARE(static_cast<QWidget *>(old), w.centralWidget());
    QVERIFY(old->isVisible());
    QVERIFY(old->isConnected());
    QCOMPARE(w.statusBar(), old->statusBar());
    // Installed, it shows along the window's bottom edge.
    QTRY_VERIFY(w.statusBar()->isVisible());
    QTRY_COMPARE(w.statusBar()->geometry(),
                 QRect(0, w.height() - w.statusBar()->height(), w.width(),
                       w.statusBar()->height()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    Artifacts::grab(&w, QStringLiteral("old_window_in_main_%1")
                            .arg(QLatin1String(maximized ? "maximized" : "normal")));
    QVERIFY(!w.findChild<QAction *>(QStringLiteral("actionOpen"))->isEnabled());
    QVERIFY(!w.findChild<QAction *>(QStringLiteral("actionAuto_Conf"))->isEnabled());
    if (maximized)
        QCOMPARE(w.size(), startSize);
    // The next ticks keep the same window.
    QTest::qWait(1200);
    QCOMPARE(w.oldGenerationWindow(), old.data());

    device->unplug();
    QTRY_VERIFY_WITH_TIMEOUT(centralIs(w, "WdgMain"), 3000);
    QTRY_VERIFY(!old);
    QVERIFY(w.findChild<QAction *>(QStringLiteral("actionOpen"))->isEnabled());
    QCOMPARE(FakeHidBus::openHandles(), 0);

    // A new attachment is served by a new window.
    device->plug();
    QTRY_VERIFY_WITH_TIMEOUT(centralIs(w, "MainWindowOld"), 3000);
    QVERIFY(w.oldGenerationWindow()->isConnected());
    delete device;
    QTRY_VERIFY_WITH_TIMEOUT(centralIs(w, "WdgMain"), 3000);
}

void TestOldWindowShell::quitWithTheDeviceAttached()
{
    OldGenHidDevice device(0x0244, 3);
    {
        MainWindow w(nullptr, noCurrentGeneration());
        w.show();
        QTRY_VERIFY_WITH_TIMEOUT(centralIs(w, "MainWindowOld"), 3000);
        QCOMPARE(FakeHidBus::openHandles(), 1);
    }
    // The old window closed its handle on the way out.
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

QTEST_MAIN(TestOldWindowShell)
#include "tst_oldwindowshell.moc"
