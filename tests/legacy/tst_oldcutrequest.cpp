#include <QtTest>

#include <QAbstractButton>
#include <QLabel>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QStatusBar>

#include "OldCutKit.h"
#include "app/MainWindow.h"
#include "legacy/MainWindowOld.h"
#include "legacy/OldPageCycle.h"
#include "legacy/embedded/OldEmbeddedPage.h"
#include "support/FakeHidBus.h"
#include "support/ModalHelper.h"
#include "support/OfflineFactories.h"
#include "support/SettingsSandbox.h"
#include "support/TestShard.h"

// An old device that stays on the bus but is busy in the middle of a Write: it
// takes the first reports of the request, then none for a while (hid_write gives
// 0, or -1 as the library's own time-out gives), then takes reports again and
// keeps what it took, as the firmware does (it assembles N reports). No report
// of another request completes the cut one: the device holds what it held until
// the rest of that same request goes out, then exactly what was written; the
// window says so ("Pending", then "OK"), and without a replug the next read shows
// what the device holds and a Write with no edit says "OK" and changes no byte.
class TestOldCutRequest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void inMainWindow_data();
    void inMainWindow();
    void everyPage_data();
    void everyPage();
    void otherOutcomes_data();
    void otherOutcomes();
    void secondWriteBehindCut_data();
    void secondWriteBehindCut();
    void replugOnTheSameWindow();
    void editsWhilePendingStay_data();
    void editsWhilePendingStay();
    void refusedRestKeepsEdits_data();
    void refusedRestKeepsEdits();
};

using namespace OldSweep;

namespace {

// The main window's rows run the product's waits (the window's write 2 s and read
// 3 s, and the device's pauses) at a quarter.
constexpr int Scale = 4;
constexpr int WriteMs = MainWindowOld::WriteTimeoutMs / Scale;
constexpr int ReadMs = MainWindowOld::ReadTimeoutMs / Scale;
// The sweep over every page: the device takes no report for this long, well past
// the suites' write wait.
constexpr int SweepPauseMs = 4 * WriteTimeoutMs;

struct CutRow
{
    const char *label;
    const char *model;
    // Reports the device takes of the Write before it stops, for how long (at the
    // product's scale), and what hid_write gives meanwhile.
    int taken;
    int pauseMs;
    int refusal;
    // The device is unplugged and plugged again while it takes no reports.
    bool replugged = false;
};

const QList<CutRow> &cutRows()
{
    static const QList<CutRow> rows = {
        {"ZENTA_r20 (0x2AA), cut after 2 of 5 reports for 3 s", "ZENTA_r20", 2, 3000, 0},
        {"TENZO (0x222), cut after 3 of 5 reports for 10 s", "TENZO", 3, 10000, 0},
        {"PULSA4_r2x (0x317), cut after 1 of 3 reports, each refused with -1, for 3 s", "PULSA4_r2x", 1, 3000, -1},
        {"ORQ_SEROLW_r00 (0x354) through Hid, cut after 2 of 6 reports for 3 s", "ORQ_SEROLW_r00", 2, 3000, 0},
        {"ZENTA_r20, paused 1 s, within the write's own wait", "ZENTA_r20", 2, 1000, 0},
        {"ZENTA_r20, cut after 2 of 5 reports, unplugged and plugged again meanwhile", "ZENTA_r20", 2, 3000, 0, true},
    };
    return rows;
}

// The configuration of a model's device, with an identity where the model answers one.
Image imageOf(const OldModel &m)
{
    Image image = m.first;
    if (QLatin1String(m.page.model) == QLatin1String("ZENTA_r20"))
        image.identity = zentaIdentity();
    return image;
}

// What a Write with no edit sends to a device holding `image`, nothing going wrong.
QByteArray untouchedWrite(const OldModel &m, const Image &image)
{
    Run reference(m.page);
    if (!reference.plug(image))
        return QByteArray();
    const QByteArray sent = reference.write();
    return reference.result() == QLatin1String("OK") ? sent : QByteArray();
}

// Reads the device's configuration again, as the page does when its device comes:
// false when the page's read did not succeed. A window's page then knows the
// device's bytes past the acknowledge; an embedded page shows them (its next
// write with no edit sends them back).
bool readAgain(MainWindowOld *window, const QByteArray &holds)
{
    if (OldEmbeddedPage *embedded = attachedEmbedded(window)) {
        embedded->readConfiguration();
        return true;
    }
    return window->pageCycle()->readConfiguration() && window->pageCycle()->configuration().mid(2) == holds.mid(2);
}


// One row a model, those of this shard.
void addModelRows(std::initializer_list<const char *> models)
{
    QTest::addColumn<QString>("model");
    int row = 0;
    bool any = false;
    for (const char *model : models) {
        if (!inShard(row++))
            continue;
        QTest::newRow(model) << QString::fromLatin1(model);
        any = true;
    }
    if (!any)
        QSKIP("no row in this shard");
}

} // namespace

void TestOldCutRequest::init()
{
    freshBus();
}

void TestOldCutRequest::cleanup()
{
    noHandleLeft();
}

void TestOldCutRequest::inMainWindow_data()
{
    QTest::addColumn<int>("row");
    for (int row = 0; row < cutRows().size(); ++row) {
        if (inShard(row))
            QTest::newRow(cutRows().at(row).label) << row;
    }
}

// Write with no edit through the main window, the old window central: the device
// takes part of it and stops. The window says the write is pending and the device
// holds what it held; once the device takes reports again the window's next
// request is the rest of the same write (here the main window's poll, or the
// page's measurement): the device holds exactly what was written and the window
// says "OK". A device plugged again meanwhile is a new connection: it holds what
// it held and is read and written afresh.
void TestOldCutRequest::inMainWindow()
{
    QFETCH(int, row);
    const CutRow &r = cutRows().at(row);
    const OldModel &m = modelNamed(r.model);
    const Image image = imageOf(m);
    const QByteArray wanted = untouchedWrite(m, image);
    // Holding what was written differs from holding what was held.
    QVERIFY(!wanted.isEmpty() && wanted != image.bytes);

    SettingsSandbox settings;
    ModalHelper boxes;
    OldGenHidDevice device(m.page.productId, m.page.reports);
    device.setConfiguration(image.bytes);
    if (!image.identity.isEmpty())
        device.setIdentity(image.identity);
    MainWindow w(nullptr, offlineFactories());
    w.show();
    const auto oldCentral = [&w] {
        return w.oldGenerationWindow() && w.centralWidget() == w.oldGenerationWindow()
               && w.oldGenerationWindow()->isConnected();
    };
    QTRY_VERIFY_WITH_TIMEOUT(oldCentral(), 5000);
    QPointer<MainWindowOld> old = w.oldGenerationWindow();
    old->setExchangeTimeouts(WriteMs, ReadMs);
    old->pageCycle()->setClock(oldTestClock);
    auto *button = pageWidget<QAbstractButton>(old, m.page, m.page.writeButton);
    auto *result = pageWidget<QLabel>(old, m.page, m.page.resultLabel);
    // A measuring page takes a write once its first measurement is in.
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 5000);

    const int before = device.requests().size();
    device.busyMidRequest(r.taken, r.pauseMs / Scale, r.refusal);
    button->click();
    if (r.pauseMs < MainWindowOld::WriteTimeoutMs) {
        // Within the write's own wait: its retries carry it.
        QCOMPARE(result->text(), QStringLiteral("OK"));
    } else {
        // The device holds what it held and the first reports of the write; the
        // window says the write is pending, and why (looked at once the device's
        // bytes are).
        const QString shown = result->text();
        const QString told = w.statusBar()->currentMessage();
        QCOMPARE(device.heldReports(), r.taken);
        QCOMPARE(hex(device.configuration()), hex(image.bytes));
        if (!r.replugged) {
            // Once the device takes reports again the rest of the same write goes,
            // unasked: the device holds exactly what was written.
            QTRY_VERIFY_WITH_TIMEOUT(device.requests().size() > before, r.pauseMs / Scale + 5000);
            const QString madeUp = madeUpSince(device, before, wanted);
            QVERIFY2(madeUp.isEmpty(), qPrintable(madeUp));
            QCOMPARE(hex(device.configuration()), hex(wanted));
        }
        QCOMPARE(shown, OldPageCycle::pendingResult());
        QCOMPARE(told, OldPageCycle::cutText(r.taken, m.page.reports));
        if (r.replugged) {
            // Out and in again between two polls: the window must see a new
            // connection, on which nothing of the cut request goes.
            device.unplug();
            device.plug();
            const int plugged = device.requests().size();
            QTRY_VERIFY_WITH_TIMEOUT(oldCentral(), 5000);
            // A new connection: the device restarted without the part it held.
            QCOMPARE(hex(device.configuration()), hex(image.bytes));
            // Past the device's pause, polls going on: a rest sent now would complete
            // a request the device never started, and the page would say "OK".
            QTRY_VERIFY_WITH_TIMEOUT(!device.isBusyMidRequest(), r.pauseMs / Scale + 5000);
            old = w.oldGenerationWindow();
            QVERIFY(old);
            for (int poll = 0; poll < 3 && old; ++poll)
                old->Connexion();
            QVERIFY(old);
            result = pageWidget<QLabel>(old, m.page, m.page.resultLabel);
            QVERIFY2(result->text() != QLatin1String("OK"), "the cut request was said done on the new connection");
            // No report of the cut request waits in the device for more.
            QCOMPARE(device.heldReports(), 0);
            QCOMPARE(device.malformedReports(), 0);
            QCOMPARE(hex(device.configuration()), hex(image.bytes));
            const QString madeUp = onlyReadsSince(device, plugged);
            QVERIFY2(madeUp.isEmpty(), qPrintable(madeUp));
            old->setExchangeTimeouts(WriteMs, ReadMs);
            old->pageCycle()->setClock(oldTestClock);
            button = pageWidget<QAbstractButton>(old, m.page, m.page.writeButton);
            for (int i = before; i < device.requests().size(); ++i)
                QVERIFY2(quint8(device.requests().at(i).at(1)) != OldHidFrame::WriteConfiguration,
                         qPrintable(hex(device.requests().at(i))));
        } else {
            // Its acknowledge tells.
            QTRY_COMPARE_WITH_TIMEOUT(result->text(), QStringLiteral("OK"), 5000);
            QVERIFY(device.refusedReports() > 0);
        }
    }
    if (!r.replugged) {
        const QString madeUp = madeUpSince(device, before, wanted);
        QVERIFY2(madeUp.isEmpty(), qPrintable(madeUp));
        QCOMPARE(hex(device.configuration()), hex(wanted));
    }

    // The next read shows what the device holds; Write with no edit says "OK" and
    // changes no byte.
    const QByteArray holds = device.configuration();
    QVERIFY(readAgain(old, holds));
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 5000);
    const QByteArray next = requestSentBy(&device, button, OldHidFrame::WriteConfiguration);
    QCOMPARE(result->text(), QStringLiteral("OK"));
    QCOMPARE(hex(next), hex(wanted));
    QCOMPARE(hex(device.configuration()), hex(wanted));
    QCOMPARE(hex(device.configuration().mid(10)), hex(holds.mid(10)));
    QCOMPARE(boxes.count(), 0);
}

void TestOldCutRequest::everyPage_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("refusal");
    // After the main window's rows: shards take them in turn.
    int ordinal = int(cutRows().size());
    for (int m = 0; m < models().size(); ++m) {
        for (const int refusal : {0, -1}) {
            if (inShard(ordinal++))
                QTest::addRow("%s, refused with %d", models().at(m).page.model, refusal) << m << refusal;
        }
    }
}

// Every old page's Write, its request cut after half its reports: nothing else
// completes it, the page says "Pending" until the rest of the same request goes
// (the window's poll sends it once the device takes reports again), then "OK";
// the device holds exactly what was written, the next read shows it and a Write
// with no edit changes no byte.
void TestOldCutRequest::everyPage()
{
    QFETCH(int, model);
    QFETCH(int, refusal);
    const OldModel &m = models().at(model);
    const Image image = imageOf(m);
    Run run(m.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    QVERIFY(run.plug(image));
    const QByteArray wanted = run.write();
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QVERIFY(wanted != image.bytes);

    QVERIFY(run.plug(image));
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    OldGenHidDevice *device = run.device();
    const int taken = qMax(1, m.page.reports / 2);
    const int before = device->requests().size();
    device->busyMidRequest(taken, SweepPauseMs, refusal);
    run.write();
    const QString shown = run.result();
    QCOMPARE(device->heldReports(), taken);
    QCOMPARE(hex(device->configuration()), hex(image.bytes));
    MainWindowOld *window = run.window();
    // The main window's poll, and a page's own timers.
    QTRY_VERIFY_WITH_TIMEOUT((window->Connexion(), device->requests().size() > before), SweepPauseMs + 5000);
    const QString madeUp = madeUpSince(*device, before, wanted);
    QVERIFY2(madeUp.isEmpty(), qPrintable(madeUp));
    QCOMPARE(hex(device->configuration()), hex(wanted));
    QCOMPARE(shown, OldPageCycle::pendingResult());
    QTRY_COMPARE_WITH_TIMEOUT(run.result(), QStringLiteral("OK"), 5000);
    QVERIFY(window->isConnected());

    QVERIFY(readAgain(window, device->configuration()));
    const QByteArray next = run.write();
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(hex(next), hex(wanted));
    QCOMPARE(hex(device->configuration()), hex(wanted));
}

namespace {

// An operation whose request the device takes only part of, and what follows once
// the rest went out.
struct OutcomeRow
{
    const char *label;
    const char *model;
    quint8 command;
    // What the device does with the rest and what comes after it.
    std::function<void(OldGenHidDevice *)> arrange;
    // The page's word once the rest went out.
    std::function<QString()> result;
    // Done on the window before the operation starts.
    std::function<void(MainWindowOld *, OldGenHidDevice *)> before = nullptr;
    // The user edits the page first, so what the request sets differs from what the
    // device holds.
    bool edited = false;
    // The device refuses the request and keeps what it held.
    bool refuses = false;
};

// One step of the page's first box (by name) a user can reach, or of its first control.
void stepFirstControl(Run &run)
{
    QStringList names = run.reachableNames();
    names.sort();
    QVERIFY(!names.isEmpty());
    const QStringList boxes = names.filter(QRegularExpression(QStringLiteral("^spinBox")));
    userEdit(run.find(boxes.value(0, names.first())), 0);
}

const QList<OutcomeRow> &outcomeRows()
{
    static const QList<OutcomeRow> rows = {
        {"PULSA counter reset", "PULSA", OldHidFrame::ResetCounters, nullptr, [] { return QStringLiteral("OK"); }},
        {"PULSA_r2x counter reset, refused", "PULSA_r2x", OldHidFrame::ResetCounters,
         [](OldGenHidDevice *d) { d->setAcknowledge(OldHidFrame::ResetCounters, 1); },
         [] { return QStringLiteral("Echec"); }},
        {"PULSA2_868_r_10 restore", "PULSA2_868_r_10", OldHidFrame::RestoreDefaults, nullptr,
         [] { return QStringLiteral("OK"); }},
        {"ORQ_HOPR_r00 restore through Hid", "ORQ_HOPR_r00", OldHidFrame::RestoreDefaults, nullptr,
         [] { return QStringLiteral("OK"); }},
        // The write's acknowledge comes cut: the device is read back, which tells.
        {"ZENTA_r20 write, its acknowledge cut", "ZENTA_r20", OldHidFrame::WriteConfiguration,
         [](OldGenHidDevice *d) { d->setReplyReportsFor(OldHidFrame::WriteConfiguration, 2); },
         [] { return QStringLiteral("OK"); }},
        {"TENZO write, its acknowledge cut", "TENZO", OldHidFrame::WriteConfiguration,
         [](OldGenHidDevice *d) { d->setReplyReportsFor(OldHidFrame::WriteConfiguration, 2); },
         [] { return QStringLiteral("OK"); }},
        // Nor does the read back come: nothing tells what the device did.
        {"ZENTA_r20 write, its acknowledge cut and the read back unanswered", "ZENTA_r20",
         OldHidFrame::WriteConfiguration,
         [](OldGenHidDevice *d) {
             d->setReplyReportsFor(OldHidFrame::WriteConfiguration, 2);
             d->setSilentFor(OldHidFrame::ReadConfiguration);
         },
         [] { return OldPageCycle::unknownResult(); }},
        {"ORQ_SEROLW_r00 write through Hid, its acknowledge cut", "ORQ_SEROLW_r00", OldHidFrame::WriteConfiguration,
         [](OldGenHidDevice *d) { d->setReplyReportsFor(OldHidFrame::WriteConfiguration, 2); },
         [] { return QStringLiteral("OK"); }},
        // The rest is refused and its acknowledge comes cut: the read back finds what
        // the device held, not what the request built.
        {"ZENTA_r20 write, the rest refused and its acknowledge cut", "ZENTA_r20", OldHidFrame::WriteConfiguration,
         [](OldGenHidDevice *d) {
             d->setRefusalKeepsConfiguration(true);
             d->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
             d->setReplyReportsFor(OldHidFrame::WriteConfiguration, 2);
         },
         [] { return QStringLiteral("Failed"); }, nullptr, true, true},
        {"ORQ_SEROLW_r00 write through Hid, the rest refused and its acknowledge cut", "ORQ_SEROLW_r00",
         OldHidFrame::WriteConfiguration,
         [](OldGenHidDevice *d) {
             d->setRefusalKeepsConfiguration(true);
             d->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
             d->setReplyReportsFor(OldHidFrame::WriteConfiguration, 2);
         },
         [] { return QStringLiteral("Echec"); }, nullptr, true, true},
        // A measurement's reply came too late, so the handle is out of step (the model
        // answers no identity to put it back); it comes just before the refusal of the
        // rest, and is read as the rest's reply. It accepts, but it is not the rest's own:
        // the read back tells.
        {"TENZO write out of step, a late reply read as the refused rest's", "TENZO", OldHidFrame::WriteConfiguration,
         [](OldGenHidDevice *d) {
             d->setRefusalKeepsConfiguration(true);
             d->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
         },
         // Out of step, the read back may not tell either.
         [] { return OldPageCycle::unknownResult(); },
         [](MainWindowOld *window, OldGenHidDevice *d) {
             // No measurement of the page's own takes the late reply meanwhile.
             if (QTimer *timer = window->pageCycle()->measurementTimer())
                 timer->stop();
             d->holdNextReply(1, true);
             window->pageCycle()->measure();
             QVERIFY(!window->linkInStep());
             // The rest's own reply comes well after the late one.
             d->setReplyDelay(ReadTimeoutMs / 2);
             // The late reply is not awaited any more: the write goes out.
             QTRY_VERIFY_WITH_TIMEOUT(!window->replyOwed(), 5000);
         },
         true, true},
    };
    return rows;
}

// The operation of the page shown that sends `command`.
std::function<void()> operationSending(Run &run, const Page &page, quint8 command)
{
    for (const Operation &operation : operationsOf(run, page)) {
        if (operation.acknowledged == command)
            return operation.start;
    }
    return nullptr;
}

} // namespace

void TestOldCutRequest::otherOutcomes_data()
{
    QTest::addColumn<int>("row");
    int ordinal = int(cutRows().size() + 2 * models().size());
    for (int row = 0; row < outcomeRows().size(); ++row) {
        if (inShard(ordinal++))
            QTest::newRow(outcomeRows().at(row).label) << row;
    }
}

// A counter reset, a restore and writes whose request is cut, then whose rest is
// refused, or answered cut (and read back, or not): the device ends holding what
// the request set, or what it held, and the page says which, or that it does not
// know, never "OK" for a request the device refused; until the rest went out it says
// "Pending". Nothing else completes the request.
void TestOldCutRequest::otherOutcomes()
{
    QFETCH(int, row);
    const OutcomeRow &r = outcomeRows().at(row);
    const OldModel &m = modelNamed(r.model);
    const Image image = imageOf(m);
    Run run(m.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    // The request the operation sends with nothing wrong, and what the device then holds.
    QVERIFY(run.plug(image));
    run.device()->setDefaultConfiguration(m.second.bytes);
    auto start = operationSending(run, m.page, r.command);
    QVERIFY(start);
    if (r.edited)
        stepFirstControl(run);
    start();
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QByteArray wanted;
    for (const QByteArray &request : run.device()->requests()) {
        if (quint8(request.at(1)) == r.command)
            wanted = request;
    }
    QVERIFY(!wanted.isEmpty());
    const QByteArray done = run.device()->configuration();

    QVERIFY(run.plug(image));
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    OldGenHidDevice *device = run.device();
    device->setDefaultConfiguration(m.second.bytes);
    if (r.arrange)
        r.arrange(device);
    if (r.before) {
        r.before(run.window(), device);
        if (QTest::currentTestFailed())
            return;
    }
    const int before = device->requests().size();
    const int resets = device->counterResets();
    device->busyMidRequest(qMax(1, m.page.reports / 2), SweepPauseMs);
    start = operationSending(run, m.page, r.command);
    if (r.edited)
        stepFirstControl(run);
    start();
    const QString shown = run.result();
    QCOMPARE(hex(device->configuration()), hex(image.bytes));
    QCOMPARE(device->counterResets(), resets);
    MainWindowOld *window = run.window();
    QTRY_VERIFY_WITH_TIMEOUT((window->Connexion(), device->requests().size() > before), SweepPauseMs + 5000);
    const QString madeUp = madeUpSince(*device, before, wanted);
    QVERIFY2(madeUp.isEmpty(), qPrintable(madeUp));
    const bool refused = r.refuses || r.result() == QLatin1String("Echec");
    if (r.edited)
        QVERIFY2(wanted.mid(attachedEmbedded(run.window()) ? 2 : 10) != image.bytes.mid(attachedEmbedded(run.window()) ? 2 : 10),
                 "the edit changes nothing the device holds");
    QCOMPARE(hex(device->configuration()), hex(refused ? image.bytes : done));
    QCOMPARE(shown, OldPageCycle::pendingResult());
    QTRY_COMPARE_WITH_TIMEOUT(run.result(), r.result(), 8 * ReadTimeoutMs + 5000);
    QCOMPARE(hex(device->configuration()), hex(refused ? image.bytes : done));
    // The device got the whole reset once (the emulator counts a refused one too).
    if (r.command == OldHidFrame::ResetCounters)
        QCOMPARE(device->counterResets(), resets + 1);
}

void TestOldCutRequest::secondWriteBehindCut_data()
{
    addModelRows({"PULSA4_r2x", "ORQ_SEROLW_r00"});
}

// A Write is cut; the user writes again while the device still takes no report, so
// nothing of that second Write goes out. Once the device takes reports again, the rest
// of the first goes: the device holds what was written, and the page says "OK", not the
// second Write's failure.
void TestOldCutRequest::secondWriteBehindCut()
{
    QFETCH(QString, model);
    const OldModel &m = modelNamed(model.toLatin1().constData());
    const Image image = imageOf(m);
    const QByteArray wanted = untouchedWrite(m, image);
    QVERIFY(!wanted.isEmpty() && wanted != image.bytes);

    SettingsSandbox settings;
    ModalHelper boxes;
    OldGenHidDevice device(m.page.productId, m.page.reports);
    device.setConfiguration(image.bytes);
    if (!image.identity.isEmpty())
        device.setIdentity(image.identity);
    MainWindow w(nullptr, offlineFactories());
    w.show();
    QTRY_VERIFY_WITH_TIMEOUT(w.oldGenerationWindow() && w.oldGenerationWindow()->isConnected(), 5000);
    QPointer<MainWindowOld> old = w.oldGenerationWindow();
    old->setExchangeTimeouts(WriteMs, ReadMs);
    old->pageCycle()->setClock(oldTestClock);
    auto *button = pageWidget<QAbstractButton>(old, m.page, m.page.writeButton);
    auto *result = pageWidget<QLabel>(old, m.page, m.page.resultLabel);
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 5000);

    const int before = device.requests().size();
    // Long enough for a second Write's whole wait.
    device.busyMidRequest(2, 6 * WriteMs, 0);
    button->click();
    QCOMPARE(result->text(), OldPageCycle::pendingResult());
    // The page is greyed while the rest waits: a Write reaches the operation only
    // as a call (a shortcut's, a program's), which the operation refuses itself.
    QVERIFY(!button->isEnabled());
    QCOMPARE(device.heldReports(), 2);
    const int requests = device.requests().size();
    // The device takes no report now, so what it holds tells nothing: nothing of
    // the second Write may even be offered to it, and the page says why.
    const int writes = FakeHidBus::writeCalls();
    QVERIFY(device.isBusyMidRequest());
    emit button->clicked(false);
    QCOMPARE(FakeHidBus::writeCalls(), writes);
    QCOMPARE(device.requests().size(), requests);
    QCOMPARE(device.heldReports(), 2);
    QCOMPARE(result->text(), OldPageCycle::pendingResult());
    QCOMPARE(w.statusBar()->currentMessage(), OldPageCycle::behindCutText());
    QCOMPARE(hex(device.configuration()), hex(image.bytes));
    QTRY_COMPARE_WITH_TIMEOUT(hex(device.configuration()), hex(wanted), 10 * WriteMs + 5000);
    QTRY_COMPARE_WITH_TIMEOUT(result->text(), QStringLiteral("OK"), 5000);
    const QString madeUp = madeUpSince(device, before, wanted);
    QVERIFY2(madeUp.isEmpty(), qPrintable(madeUp));
    QCOMPARE(boxes.count(), 0);
}

// The old window stays while its device is unplugged and plugged again during the
// pause: the device restarted without the part it held, so nothing of the cut request
// may go on the new connection, and the page never says it was done.
void TestOldCutRequest::replugOnTheSameWindow()
{
    if (!inShard(0))
        QSKIP("not in this shard");
    const OldModel &m = modelNamed("ZENTA_r20");
    const Image image = imageOf(m);
    const QByteArray wanted = untouchedWrite(m, image);
    QVERIFY(!wanted.isEmpty());
    Run run(m.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    QVERIFY(run.plug(image));
    OldGenHidDevice *device = run.device();
    MainWindowOld *window = run.window();
    const int before = device->requests().size();
    device->busyMidRequest(2, SweepPauseMs);
    run.write();
    QCOMPARE(run.result(), OldPageCycle::pendingResult());
    QVERIFY(window->requestCut());
    device->unplug();
    window->Connexion();
    QVERIFY(!window->isConnected());
    device->plug();
    const int plugged = device->requests().size();
    window->Connexion();
    QVERIFY(window->isConnected());
    QCOMPARE(hex(device->configuration()), hex(image.bytes));
    // Past the pause, the window polling as it does.
    QTRY_VERIFY_WITH_TIMEOUT((window->Connexion(), !device->isBusyMidRequest()), SweepPauseMs + 5000);
    for (int poll = 0; poll < 3; ++poll)
        window->Connexion();
    QVERIFY2(run.result() != QLatin1String("OK"), "the cut request was said done on the new connection");
    // No report of the cut request waits in the device for more.
    QCOMPARE(device->heldReports(), 0);
    QCOMPARE(device->malformedReports(), 0);
    QCOMPARE(hex(device->configuration()), hex(image.bytes));
    const QString madeUp = onlyReadsSince(*device, plugged);
    QVERIFY2(madeUp.isEmpty(), qPrintable(madeUp));
    for (int i = before; i < device->requests().size(); ++i)
        QVERIFY2(quint8(device->requests().at(i).at(1)) != OldHidFrame::WriteConfiguration,
                 qPrintable(hex(device->requests().at(i))));
    // The new connection writes afresh, whole.
    QCOMPARE(hex(run.write()), hex(wanted));
    QCOMPARE(run.result(), QStringLiteral("OK"));
}

void TestOldCutRequest::editsWhilePendingStay_data()
{
    QTest::addColumn<QString>("model");
    // The acknowledge of the rest comes whole, or cut (then the page reads the device).
    QTest::addColumn<bool>("ackCut");
    int row = 0;
    bool any = false;
    // Pages whose after-write step shows the device again: ZENTA_r20 reads it, TENZO
    // shows what was written. (A read back that only tells the outcome shows nothing.)
    for (const char *model : {"ZENTA_r20", "TENZO"}) {
        for (const bool ackCut : {false, true}) {
            if (!inShard(row++))
                continue;
            const QString label = QLatin1String(model) + (ackCut ? QStringLiteral(", acknowledge cut") : QString());
            QTest::newRow(qPrintable(label)) << QString::fromLatin1(model) << ackCut;
            any = true;
        }
    }
    if (!any)
        QSKIP("no row in this shard");
}

// What the user tries while the page says "Pending" is taken by nobody (the page is
// greyed): the rest's answer, and what the page reads for it, show what the device
// holds; the same edit once the outcome shows is an edit like any other.
void TestOldCutRequest::editsWhilePendingStay()
{
    QFETCH(QString, model);
    QFETCH(bool, ackCut);
    const OldModel &m = modelNamed(model.toLatin1().constData());
    const Image image = imageOf(m);
    Run run(m.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    QVERIFY(run.plug(image));
    OldGenHidDevice *device = run.device();
    MainWindowOld *window = run.window();
    if (ackCut)
        device->setReplyReportsFor(OldHidFrame::WriteConfiguration, 2);
    // Chosen while the page takes edits.
    QStringList names = run.reachableNames().filter(QRegularExpression(QStringLiteral("^(doubleS|s)pinBox")));
    names.sort();
    QVERIFY(!names.isEmpty());
    device->busyMidRequest(qMax(1, m.page.reports / 2), SweepPauseMs);
    run.write();
    QCOMPARE(run.result(), OldPageCycle::pendingResult());
    QWidget *box = run.find(names.first());
    const QString read = shownValue(box);
    QVERIFY(!box->isEnabled());
    userEdit(box, 0);
    QCOMPARE(shownValue(box), read);
    QTRY_VERIFY_WITH_TIMEOUT((window->Connexion(), run.result() != OldPageCycle::pendingResult()),
                             SweepPauseMs + 8 * ReadTimeoutMs + 5000);
    const QByteArray held = device->configuration();
    QCOMPARE(shownValue(run.find(names.first())), read);
    QVERIFY(run.find(names.first())->isEnabled());
    userEdit(run.find(names.first()), 0);
    const QString edited = shownValue(run.find(names.first()));
    QVERIFY(edited != read);
    // The next Write sends it.
    device->setReplyReportsFor(OldHidFrame::WriteConfiguration, m.page.reports);
    run.write();
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(shownValue(run.find(names.first())), edited);
    // The edited value, and nothing else, changed on the device: ZENTA_r20 keeps its
    // offset in tenths at byte 23; TENZO its low threshold at bytes 12 and 13, as a
    // code of its current loop's scale, 0 to 100 (11984 + value * 47744 / 100).
    auto *edit = qobject_cast<QDoubleSpinBox *>(run.find(names.first()));
    QVERIFY(edit);
    QByteArray wanted = held;
    if (model == QLatin1String("ZENTA_r20")) {
        QCOMPARE(names.first(), QStringLiteral("doubleSpinBox_Offset_ZENTA_r20"));
        wanted[23] = char(qRound(edit->value() * 10));
    } else {
        QCOMPARE(names.first(), QStringLiteral("doubleSpinBox_Seuil_bas_TENZO"));
        const int code = qRound(11984 + edit->value() * 47744 / 100);
        wanted[12] = char(code & 0xFF);
        wanted[13] = char(code >> 8);
    }
    QVERIFY(wanted.mid(10) != held.mid(10));
    QCOMPARE(hex(device->configuration().mid(10)), hex(wanted.mid(10)));
}

void TestOldCutRequest::refusedRestKeepsEdits_data()
{
    addModelRows({"ZENTA_r20", "TENZO", "PYRA", "PULSX_PS_r20", "ORQ_SEROLW_r00"});
}

// The device refuses the rest of a cut Write and its acknowledge comes cut: the read
// back tells the Write failed, and the page keeps what the user set for it, as after
// any refused Write.
void TestOldCutRequest::refusedRestKeepsEdits()
{
    QFETCH(QString, model);
    const OldModel &m = modelNamed(model.toLatin1().constData());
    const Image image = imageOf(m);
    Run run(m.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    QVERIFY(run.plug(image));
    OldGenHidDevice *device = run.device();
    MainWindowOld *window = run.window();
    QStringList names = run.reachableNames().filter(QRegularExpression(QStringLiteral("^(doubleS|s)pinBox")));
    names.sort();
    QVERIFY(!names.isEmpty());
    QWidget *box = run.find(names.first());
    const QString read = shownValue(box);
    userEdit(box, 0);
    const QString edited = shownValue(box);
    QVERIFY(edited != read);
    device->setRefusalKeepsConfiguration(true);
    device->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
    device->setReplyReportsFor(OldHidFrame::WriteConfiguration, 2);
    device->busyMidRequest(qMax(1, m.page.reports / 2), SweepPauseMs);
    run.write();
    QCOMPARE(run.result(), OldPageCycle::pendingResult());
    QTRY_VERIFY_WITH_TIMEOUT((window->Connexion(), run.result() != OldPageCycle::pendingResult()),
                             SweepPauseMs + 8 * ReadTimeoutMs + 5000);
    QVERIFY(run.result() != QLatin1String("OK"));
    QCOMPARE(hex(device->configuration()), hex(image.bytes));
    QCOMPARE(shownValue(run.find(names.first())), edited);
}

QTEST_MAIN(TestOldCutRequest)
#include "tst_oldcutrequest.moc"
