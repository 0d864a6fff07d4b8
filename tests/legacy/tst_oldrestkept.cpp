#include <QtTest>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>

#include "OldOperationKit.h"
#include "app/MainWindow.h"
#include "device/OrqObject.h"
#include "legacy/MainWindowOld.h"
#include "legacy/OldPageCycle.h"
#include "link/DeviceWatch.h"
#include "support/FakeDeviceWatch.h"
#include "support/FakeHidBus.h"
#include "support/ModalHelper.h"
#include "support/OfflineFactories.h"
#include "support/SettingsSandbox.h"

// A ZENTA_r20 on the bus, served by the real main window and its poll, takes the
// first 2 of the 5 reports of a Write with no edit, then none for a while: the page
// says "Pending" and the device waits for the rest. The rest stays with the device
// for as long as it stays plugged: a read that fails meanwhile is no departure, and
// the program neither restarts for another language nor ends without asking.
class TestOldRestKept : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void faultWhilePending_data();
    void faultWhilePending();
    void languageChangeWhilePending();
    void endingWhilePending_data();
    void endingWhilePending();
    void nextWindowSendsTheRestFirst_data();
    void nextWindowSendsTheRestFirst();
};

using namespace OldSweep;

namespace {

// The product's exchange waits at a quarter.
constexpr int WriteMs = MainWindowOld::WriteTimeoutMs / 4;
constexpr int ReadMs = MainWindowOld::ReadTimeoutMs / 4;
// The device takes no report for this long: well past the Write's own wait.
constexpr int PauseMs = 3000;
constexpr int TakenReports = 2;

// What the device holds: energy saver, thresholds F0 00, offset 02, sampling 0F 3C.
QByteArray held()
{
    return QByteArray::fromHex("00" "00" "0000000000000000" "c04a5cdc6a" "000000000000" "f000020f3c00"
                               "0000000000000000000000000000");
}

// The Write with no edit: command 1, the clock of 2023-12-31 23:59:58 (a Sunday) in
// BCD, then every byte the device holds.
QByteArray written()
{
    return QByteArray::fromHex("00" "01" "2300311223065859" "c04a5cdc6a" "000000000000" "f000020f3c00"
                               "0000000000000000000000000000");
}

// The main window serving the device in its old window, the page's Write cut.
struct PendingWrite
{
    SettingsSandbox settings;
    ModalHelper boxes;
    OldGenHidDevice device{0x2AA, 5};
    std::unique_ptr<MainWindow> window;
    QPointer<MainWindowOld> old;
    QLabel *result = nullptr;
    int before = 0;
    // How long the device takes no report once it took the first ones.
    int pauseMs = PauseMs;

    bool oldCentral() const
    {
        MainWindowOld *o = window->oldGenerationWindow();
        return o && window->centralWidget() == o && o->isConnected();
    }

    // False, with the test failed, when the Write did not end "Pending".
    bool start()
    {
        device.setConfiguration(held());
        device.setIdentity(zentaIdentity());
        window.reset(new MainWindow(nullptr, offlineFactories()));
        window->show();
        const Page &page = modelNamed("ZENTA_r20").page;
        [&] { QTRY_VERIFY_WITH_TIMEOUT(oldCentral(), 5000); }();
        if (QTest::currentTestFailed())
            return false;
        old = window->oldGenerationWindow();
        old->setExchangeTimeouts(WriteMs, ReadMs);
        old->pageCycle()->setClock(oldTestClock);
        auto *button = formWidget<QAbstractButton>(old, page.writeButton);
        result = formWidget<QLabel>(old, page.resultLabel);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 5000); }();
        if (QTest::currentTestFailed())
            return false;
        before = device.requests().size();
        device.busyMidRequest(TakenReports, pauseMs);
        button->click();
        [&] {
            QCOMPARE(result->text(), OldPageCycle::pendingResult());
            QCOMPARE(device.heldReports(), TakenReports);
            QVERIFY(old->requestCut());
        }();
        return !QTest::currentTestFailed();
    }
};

} // namespace

void TestOldRestKept::initTestCase()
{
    // As udev does: the system tells of each plug, the device lists are read again only then.
    FakeDeviceWatch::install();
    FakeHidBus::setAnnouncesChanges(true);
}

void TestOldRestKept::cleanupTestCase()
{
    DeviceWatch::install(nullptr);
}

void TestOldRestKept::init()
{
    freshBus();
}

void TestOldRestKept::cleanup()
{
    FakeHidBus::failReads(0);
    FakeHidBus::setStringsCached(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    noHandleLeft();
}

void TestOldRestKept::faultWhilePending_data()
{
    QTest::addColumn<int>("failedReads");
    QTest::addColumn<bool>("replugged");
    QTest::addColumn<int>("pauseMs");
    QTest::newRow("a read fails once") << 1 << false << PauseMs;
    QTest::newRow("reads fail twice in a row") << 2 << false << PauseMs;
    // Each tick reads at least once: the reads fail for more ticks than a dead handle
    // is given, a fresh handle failing too. The device takes no report meanwhile.
    QTest::newRow("reads fail for many ticks") << 3 * MainWindowOld::DeadHandleTicks << false << 2 * PauseMs;
    // The handle answers the strings from what it read at the open, as hidraw's does:
    // only a read on it tells that the device came back at the same path.
    QTest::newRow("unplugged and plugged again") << 0 << true << PauseMs;
}

// A read of the device fails while the rest waits, the device staying plugged: the
// window keeps its device and the rest, which goes as soon as the device takes
// reports again; the device holds exactly what the Write set, and nothing but reads
// follows. A device plugged again restarted without what it held: nothing of the
// rest goes to it, and it holds what it held.
void TestOldRestKept::faultWhilePending()
{
    QFETCH(int, failedReads);
    QFETCH(bool, replugged);
    QFETCH(int, pauseMs);
    PendingWrite w;
    w.pauseMs = pauseMs;
    if (!w.start())
        return;
    if (replugged) {
        FakeHidBus::setStringsCached(true);
        w.device.unplug();
        w.device.plug();
        const int plugged = w.device.requests().size();
        QTRY_VERIFY_WITH_TIMEOUT(w.old.isNull() && w.oldCentral(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!w.device.isBusyMidRequest(), PauseMs + 5000);
        // A few ticks of the new connection past the pause.
        const int polls = FakeHidBus::readCalls();
        QTRY_VERIFY_WITH_TIMEOUT(FakeHidBus::readCalls() > polls + 3, 5000);
        QCOMPARE(hex(w.device.configuration()), hex(held()));
        QCOMPARE(w.device.heldReports(), 0);
        QCOMPARE(w.device.malformedReports(), 0);
        const QString madeUp = onlyReadsSince(w.device, plugged);
        QVERIFY2(madeUp.isEmpty(), qPrintable(madeUp));
        QVERIFY(w.device.requests().size() > plugged);
        return;
    }
    FakeHidBus::failReads(failedReads);
    QTRY_COMPARE_WITH_TIMEOUT(FakeHidBus::readFailuresLeft(), 0, pauseMs + 5000);
    const bool inPause = w.device.isBusyMidRequest();
    // A few ticks past the failures.
    const int ticks = FakeHidBus::readCalls();
    QTRY_VERIFY_WITH_TIMEOUT(FakeHidBus::readCalls() > ticks + 2, 5000);
    const bool kept = w.window->oldGenerationWindow() == w.old.data() && w.old->isConnected();

    QTRY_VERIFY_WITH_TIMEOUT(w.device.requests().size() > w.before, pauseMs + 5000);
    const QString madeUp = madeUpSince(w.device, w.before, written());
    QVERIFY2(madeUp.isEmpty(), qPrintable(madeUp));
    QCOMPARE(hex(w.device.configuration()), hex(written()));
    QVERIFY2(inPause, "the failures came after the pause: nothing tested");
    QVERIFY2(kept, "the window let go of its device");
    QTRY_COMPARE_WITH_TIMEOUT(w.result->text(), QStringLiteral("OK"), 5000);
    QCOMPARE(w.window->oldGenerationWindow(), w.old.data());
    QCOMPARE(w.boxes.count(), 0);
}

// The language change restarts the program: while the rest waits it is refused with
// the window's usual word, the menu back on the language in use; the rest then goes.
void TestOldRestKept::languageChangeWhilePending()
{
    PendingWrite w;
    if (!w.start())
        return;
    QAction *french = nullptr;
    QAction *english = nullptr;
    for (QAction *action : w.window->findChildren<QAction *>()) {
        if (action->data().toString() == QLatin1String("fr"))
            french = action;
        else if (action->data().toString() == QLatin1String("en"))
            english = action;
    }
    QVERIFY(french && english);
    QVERIFY(english->isChecked());
    // Were it asked, the restart would be accepted.
    w.boxes.answer(QMessageBox::Yes);
    french->trigger();
    QVERIFY2(w.boxes.count() == 0, qPrintable(w.boxes.texts().join(QStringLiteral("; "))));
    QCOMPARE(w.window->statusBar()->currentMessage(), OrqObject::refusedWord());
    QCOMPARE(w.window->language(), QStringLiteral("en"));
    QVERIFY(english->isChecked());
    QVERIFY(!french->isChecked());
    QCOMPARE(QSettings().value(QStringLiteral("Language"), QStringLiteral("en")).toString(), QStringLiteral("en"));
    QVERIFY(w.device.isBusyMidRequest());

    QTRY_COMPARE_WITH_TIMEOUT(hex(w.device.configuration()), hex(written()), PauseMs + 5000);
    const QString madeUp = madeUpSince(w.device, w.before, written());
    QVERIFY2(madeUp.isEmpty(), qPrintable(madeUp));
}

void TestOldRestKept::endingWhilePending_data()
{
    QTest::addColumn<bool>("quitAction");
    QTest::addColumn<bool>("waits");
    QTest::newRow("window closed, wait") << false << true;
    QTest::newRow("Quit, wait") << true << true;
    QTest::newRow("window closed, quit anyway") << false << false;
    QTest::newRow("Quit, quit anyway") << true << false;
}

// Closing the window or Quit while the rest waits asks first. With "wait" the rest
// goes as soon as the device takes reports, and only then the program ends; "quit
// anyway" ends it at once, the device still holding what it held.
void TestOldRestKept::endingWhilePending()
{
    QFETCH(bool, quitAction);
    QFETCH(bool, waits);
    PendingWrite w;
    if (!w.start())
        return;
    w.boxes.answerWith([waits](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (!box)
            return;
        const QMessageBox::ButtonRole wanted = waits ? QMessageBox::AcceptRole : QMessageBox::DestructiveRole;
        for (QAbstractButton *button : box->buttons()) {
            if (box->buttonRole(button) == wanted) {
                button->click();
                return;
            }
        }
    });
    QAction *quit = w.window->findChild<QAction *>(QStringLiteral("actionQuit"));
    QVERIFY(quit);
    QTimer::singleShot(0, w.window.get(), [&] {
        if (quitAction)
            quit->trigger();
        else
            w.window->close();
    });
    // The program's own loop, as the start-up runs it; ended here if nothing else ends it.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(PauseMs + 10000);
    QElapsedTimer clock;
    clock.start();
    const int code = QApplication::exec();
    guard.stop();
    // What the device holds once the loop ended, before the windows go.
    const QByteArray atEnd = w.device.configuration();
    QCOMPARE(code, 0);
    QCOMPARE(w.boxes.count(), 1);
    QCOMPARE(w.boxes.last().text,
             QStringLiteral("The device still waits for the rest of the last request. If the program ends now, "
                            "the device may store a mix of that request and the next one."));
    if (waits) {
        QCOMPARE(hex(atEnd), hex(written()));
        const QString madeUp = madeUpSince(w.device, w.before, written());
        QVERIFY2(madeUp.isEmpty(), qPrintable(madeUp));
    } else {
        QVERIFY2(clock.elapsed() < PauseMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(hex(atEnd), hex(held()));
        QCOMPARE(w.device.heldReports(), TakenReports);
    }
    if (!quitAction)
        QVERIFY(!w.window->isVisible());
}

void TestOldRestKept::nextWindowSendsTheRestFirst_data()
{
    QTest::addColumn<bool>("replugged");
    QTest::newRow("the device stays") << false;
    QTest::newRow("the device plugged again meanwhile") << true;
}

// The windows go while the rest waits (a pass of the start-up loop ends), and the next
// pass's window opens the device again. Still plugged, the device waits for the rest:
// it goes before any request of the new connection, and the device holds exactly what
// the Write set. Plugged again meanwhile, it restarted without what it took, and
// nothing of the rest goes to it.
void TestOldRestKept::nextWindowSendsTheRestFirst()
{
    QFETCH(bool, replugged);
    PendingWrite w;
    if (!w.start())
        return;
    w.window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(FakeHidBus::openHandles(), 0);
    QVERIFY(w.device.isBusyMidRequest());
    QCOMPARE(w.device.heldReports(), TakenReports);
    if (replugged) {
        w.device.unplug();
        w.device.plug();
    }
    const int opened = w.device.requests().size();
    w.window.reset(new MainWindow(nullptr, offlineFactories()));
    w.window->show();
    QTRY_VERIFY_WITH_TIMEOUT(w.oldCentral(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!w.device.isBusyMidRequest(), PauseMs + 5000);
    QTRY_VERIFY_WITH_TIMEOUT(w.device.requests().size() > opened, 10000);
    QCOMPARE(w.device.heldReports(), 0);
    QCOMPARE(w.device.malformedReports(), 0);
    if (replugged) {
        QCOMPARE(hex(w.device.configuration()), hex(held()));
        const QString madeUp = onlyReadsSince(w.device, opened);
        QVERIFY2(madeUp.isEmpty(), qPrintable(madeUp));
        return;
    }
    const QString madeUp = madeUpSince(w.device, w.before, written());
    QVERIFY2(madeUp.isEmpty(), qPrintable(madeUp));
    QCOMPARE(hex(w.device.configuration()), hex(written()));
}

QTEST_MAIN(TestOldRestKept)
#include "tst_oldrestkept.moc"
