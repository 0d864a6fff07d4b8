/*
 * Drives a MainWindow through its own polling, over a fake HID bus and with factories that find no
 * current-generation device. Creating, unplugging or deleting an OldGenHidDevice is what changes
 * the window; the tests wait for the class of the central widget to follow. The tick counter and
 * the settings sandbox are renewed before every data row, and after each row no HID handle may
 * remain open. The write test runs nested event loops, so that attempts to end the program land
 * while the page is still waiting for the device's answer.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include "app/MainWindow.h"
#include "legacy/MainWindowOld.h"
#include "legacy/OldHidFrame.h"
#include "support/Artifacts.h"
#include "support/FakeHidBus.h"
#include "support/ModalHelper.h"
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
    void endingRefusedDuringAWrite_data();
    void endingRefusedDuringAWrite();

private:
    static MainWindow::Factories noCurrentGeneration();
    SettingsSandbox *settings = nullptr;
    // Poll ticks that looked for a current-generation device.
    static int ticks;
};

// Static, so the captureless factory lambda can count without holding the test object.
int TestOldWindowShell::ticks = 0;

void TestOldWindowShell::init()
{
    // Runs before every data row, so a wait on the counter sees only polls made for that row.
    ticks = 0;
    FakeHidBus::resetCounters();
    settings = new SettingsSandbox;
}

void TestOldWindowShell::cleanup()
{
    delete settings;
    settings = nullptr;
    // Lets pending events run before the handle count; the row's window, a local of the test
    // function, is already destroyed here.
    QTest::qWait(20);
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

// Each device factory returns null, which leaves the old-generation device as the only one the
// poll can find.
MainWindow::Factories TestOldWindowShell::noCurrentGeneration()
{
    MainWindow::Factories f;
    f.usbHid = [](QWidget *, bool *) -> OrqObject * {
        // Counted before the null is returned, so a first tick alone does not show that its poll
        // has finished; the test waits for two.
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

// Compares by meta-object name, so a subclass matches too; a window with no central widget gives
// false.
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
    // A QPointer turns null when the old window is destroyed, which is what the wait after the
    // unplugging checks.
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
    // Applies the layout requests still queued, so the grabbed picture shows the settled geometry.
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
    // Deleting the device while its window is shown must bring the main page back just as unplug()
    // does.
    delete device;
    QTRY_VERIFY_WITH_TIMEOUT(centralIs(w, "WdgMain"), 3000);
}

void TestOldWindowShell::quitWithTheDeviceAttached()
{
    // Declared outside the inner scope to outlive the window: the handle count can then fall to 0
    // only through the window's destruction, not through the device leaving.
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

void TestOldWindowShell::endingRefusedDuringAWrite_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Quit") << "quit";
    QTest::newRow("close the window") << "close";
    QTest::newRow("another language") << "language";
}

// A page's write waits for its answer with events pumped: what would end the program
// meanwhile is refused with a word, and the write ends as it would have.
void TestOldWindowShell::endingRefusedDuringAWrite()
{
    QFETCH(QString, how);
    // A PULSX_PS_r20 slave with a valid meter-reading period.
    QByteArray image(OldHidFrame::imageSize(3), '\0');
    // The first pair fixes the element type for the braced ones. Bytes 14 and 15 hold 522 low byte
    // first: 10, then 2, as 2 * 256 + 10 = 522.
    for (const auto &b : {std::make_pair(12, 10), {13, 1}, {14, 522 & 0xFF}, {15, 522 >> 8}, {16, 4},
                          {18, 1}})
        image[b.first] = char(b.second);
    OldGenHidDevice device(0x0390, 3);
    device.setConfiguration(image);
    ModalHelper boxes;
    MainWindow w(nullptr, noCurrentGeneration());
    w.show();
    QTRY_VERIFY_WITH_TIMEOUT(centralIs(w, "MainWindowOld"), 3000);
    MainWindowOld *old = w.oldGenerationWindow();
    auto *button = old->findChild<QAbstractButton *>(QStringLiteral("pushButton_Configurer_PULSX_PS_r20"));
    auto *result = old->findChild<QLabel *>(QStringLiteral("label_Resultat_configurer_PULSX_PS_r20"));
    QVERIFY(button && result);
    // A measuring page enables its write with the next measurement.
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 5000);
    // Earlier exchanges have already left requests in the list, so only growth beyond this count
    // shows new traffic.
    const int before = device.requests().size();

    QString said;
    bool asked = false;
    bool ended = false;
    // Fires inside the click's wait: 200 ms falls well before the answer, delayed by 600 ms.
    QTimer::singleShot(200, &w, [&]() {
        // Records that the write was really pending; without it a refusal would prove nothing.
        asked = old->isBusy();
        if (how == "quit") {
            w.findChild<QAction *>(QStringLiteral("actionQuit"))->trigger();
        } else if (how == "close") {
            w.close();
        } else {
            // Picks the entry by its data, independent of the text shown in the menu.
            for (QAction *a : w.findChild<QMenu *>(QStringLiteral("menuLanguage"))->actions()) {
                if (a->data().toString() == QLatin1String("fr"))
                    a->trigger();
            }
        }
        said = w.statusBar()->currentMessage();
        // Detects an accepted quit: exec() would then return -1 at once, while otherwise the zero
        // timer ends the loop with 1.
        QEventLoop probe;
        QTimer::singleShot(0, &probe, [&probe]() { probe.exit(1); });
        ended = probe.exec() != 1;
    });
    device.setReplyDelay(600, 1);
    QEventLoop user;
    // The click comes from a running event loop, as a user's would. click() returns only once the
    // write has ended, and only then is the loop left.
    QTimer::singleShot(0, &user, [&]() {
        button->click();
        user.quit();
    });
    user.exec();

    QVERIFY(asked);
    QVERIFY(!ended);
    QCOMPARE(said, QStringLiteral("Refused: wait until the operation under way has ended."));
    QVERIFY(w.isVisible());
    // The refusal must appear in the status bar alone, with no message box.
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(w.language(), QStringLiteral("en"));
    // The refused language change must not reach the stored settings either, or it would take
    // effect at a later start.
    QVERIFY(!QSettings().contains(QStringLiteral("Language")));
    QCOMPARE(result->text(), QStringLiteral("OK"));
    QVERIFY(device.requests().size() > before);
    // Byte 1 of a request is its command: the last one received is still the page's write.
    QCOMPARE(quint8(device.requests().last().at(1)), quint8(OldHidFrame::WriteConfiguration));
}

QTEST_MAIN(TestOldWindowShell)
#include "tst_oldwindowshell.moc"
