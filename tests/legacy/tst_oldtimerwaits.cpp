#include <QtTest>

#include "OldModelTable.h"
#include "OldOperationKit.h"
#include "OldSweepKit.h"
#include "legacy/OldPageCycle.h"
#include "legacy/OldSeroPage.h"
#include "legacy/embedded/WmOrqHopr.h"
#include "support/FakeHidBus.h"
#include "support/TestShard.h"

// The old window against a device whose replies come late, cut or with a report
// twice, the bus holding the thread while a read waits as the library does, so
// timers run only where the window lets events run. Every periodic timer of the
// window, and the main window's poll, fire in each of those waits: each request
// goes out as its operation built it, the device ends holding what the user set,
// and no "OK" shows for a request that did not go out as built.
class TestOldTimerWaits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void readBackBehindLateIdentity_data();
    void readBackBehindLateIdentity();
    void restoreBehindLateInformation_data();
    void restoreBehindLateInformation();
    void everyTimerInEveryWait_data();
    void everyTimerInEveryWait();
    void unplugInEveryWait_data();
    void unplugInEveryWait();
};

using namespace OldSweep;

namespace {

// Each time events are processed while the window tells an exchange runs, fires
// the main window's poll and every periodic timer of the window that runs then.
class Meddler : public QObject
{
public:
    explicit Meddler(MainWindowOld *window) : m_window(window)
    {
        connect(&m_pass, &QTimer::timeout, this, [this] { pass(); });
        m_pass.start(0);
    }
    // Passes that fired the timers.
    int passes() const { return m_passes; }

private:
    void pass()
    {
        if (m_inside || !m_window || !m_window->isBusy())
            return;
        m_inside = true;
        ++m_passes;
        m_window->Connexion();
        OldPageCycle *cycle = m_window->pageCycle();
        QList<QTimer *> timers{cycle->measurementTimer(), cycle->progressTimer()};
        if (auto *sero = m_window->findChild<OldSeroPage *>())
            timers << sero->informationTimer();
        for (QTimer *timer : qAsConst(timers)) {
            if (timer && timer->isActive())
                QMetaObject::invokeMethod(timer, "timeout");
        }
        auto *hopr = m_window->findChild<WmOrqHopr *>();
        if (hopr && hopr->isAttached() && hopr->isInformationPending())
            hopr->Update();
        m_inside = false;
    }

    QPointer<MainWindowOld> m_window;
    QTimer m_pass;
    bool m_inside = false;
    int m_passes = 0;
};

QByteArray requestOf(int reports, quint8 command)
{
    return with(blank(reports), {{1, command}});
}

QStringList hexes(const QList<QByteArray> &requests, int from)
{
    QStringList out;
    for (int i = from; i < requests.size(); ++i)
        out << hex(requests.at(i));
    return out;
}

// The requests that change the device or ask it something else than its
// configuration or identity: after a reply that came wrong, a read of either may
// come first (to put the handle back in step) or after (to find on the device
// what an operation claims), and a measurement is asked twice (its reply counts
// when both agree).
QStringList withoutChecks(const QStringList &requests)
{
    QStringList out;
    for (const QString &request : requests) {
        const quint8 command = quint8(QByteArray::fromHex(request.toLatin1()).at(1));
        if (command == OldHidFrame::ReadConfiguration || command == OldHidFrame::ReadIdentity)
            continue;
        if (command == OldHidFrame::ReadMeasurement && !out.isEmpty() && out.last() == request)
            continue;
        out << request;
    }
    return out;
}

bool failed(const QString &result)
{
    return result == QLatin1String("Echec") || result == QLatin1String("Failed");
}

// A way for the device to answer one reply wrong: the reply at `position` of the
// next ones, which answers `command`.
struct Fault
{
    const char *label;
    std::function<void(OldGenHidDevice *, int position, quint8 command)> arrange;
};

const QList<Fault> &faults()
{
    static const QList<Fault> table = {
        {"late",
         [](OldGenHidDevice *d, int position, quint8) {
             QList<int> delays;
             for (int i = 0; i < position; ++i)
                 delays << 0;
             d->setReplyDelays(delays << LateMs);
         }},
        {"cut", [](OldGenHidDevice *d, int, quint8 command) { d->setReplyReportsFor(command, qMin(2, d->reports() - 1)); }},
        {"a report twice", [](OldGenHidDevice *d, int, quint8 command) { d->repeatReplyReportFor(command, 1); }},
    };
    return table;
}

} // namespace

void TestOldTimerWaits::initTestCase()
{
    FakeHidBus::setWaitsRunEventLoop(false);
}

void TestOldTimerWaits::cleanupTestCase()
{
    FakeHidBus::setWaitsRunEventLoop(true);
}

void TestOldTimerWaits::init()
{
    freshBus();
}

void TestOldTimerWaits::cleanup()
{
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

void TestOldTimerWaits::readBackBehindLateIdentity_data()
{
    QTest::addColumn<bool>("cut");
    QTest::newRow("identity past its wait") << false;
    QTest::newRow("identity cut after 2 of 5 reports") << true;
}

// ZENTA_r20: Write with no edit, then the page reads identity and configuration
// back; the identity reply is late or cut, so the configuration request waits
// for the handle to be back in step (an identity request of its own, the late
// block and its own both in) while the measurement timer fires. The request goes
// out as built, and the next write with no edit sends back what the device holds,
// or, where the cut block leaves the handle out of step for good, fails and
// leaves the device as it was.
void TestOldTimerWaits::readBackBehindLateIdentity()
{
    QFETCH(bool, cut);
    const OldModel &zenta = modelNamed("ZENTA_r20");
    Run run(zenta.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    // A LoRaWAN module's identity, which no other reply carries.
    Image image = zenta.first;
    image.identity = zentaIdentity();
    QVERIFY(run.plug(image));
    OldGenHidDevice *device = run.device();
    Meddler meddler(run.window());
    if (cut)
        device->setReplyReportsFor(OldHidFrame::ReadIdentity, 2);
    else
        // Well past the read's wait, so that a loaded machine's pause at its end
        // cannot bring the block in time; well inside the wait for a late reply.
        device->setReplyDelays({0, 5 * ReadTimeoutMs / 2});
    const int before = device->requests().size();
    const QByteArray sent = run.write();
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QStringList expected{hex(sent), hex(requestOf(5, OldHidFrame::ReadIdentity)),
                         hex(requestOf(5, OldHidFrame::ReadIdentity))};
    if (!cut)
        expected << hex(requestOf(5, OldHidFrame::ReadConfiguration));
    QCOMPARE(hexes(device->requests(), before), expected);
    QVERIFY(meddler.passes() > 0);

    device->setReplyReportsFor(OldHidFrame::ReadIdentity, -1);
    const QByteArray again = run.write();
    if (cut)
        QVERIFY(run.result() != QLatin1String("OK"));
    else
        QCOMPARE(run.result(), QStringLiteral("OK"));
    if (!again.isEmpty())
        QCOMPARE(hex(again.mid(10)), hex(zenta.first.bytes.mid(10)));
    QCOMPARE(hex(device->configuration().mid(10)), hex(zenta.first.bytes.mid(10)));
}

void TestOldTimerWaits::restoreBehindLateInformation_data()
{
    QTest::addColumn<bool>("clickDuringRead");
    QTest::newRow("Default clicked while the information is awaited") << true;
    QTest::newRow("Default clicked once the information read gave up") << false;
}

// ORQ_SERO_r00: the firmware information reply is late; the restore clicked
// meanwhile waits for it while the information timer fires. The restore goes
// out as a restore and the device holds its factory configuration; its
// acknowledge may be the information's, so the page claims nothing ("Echec"),
// reads the device again (twice, to tell its configuration from another
// reply) and shows what it holds.
void TestOldTimerWaits::restoreBehindLateInformation()
{
    QFETCH(bool, clickDuringRead);
    Page page = modelNamed("ORQ_SERO_r00").page;
    // The information is read by the case itself.
    page.settle = nullptr;
    const OldModel &sero = modelNamed("ORQ_SERO_r00");
    Run run(page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    // What a write with no edit sends for a device that holds the factory configuration.
    QVERIFY(run.plug(sero.second));
    const QByteArray factoryWrite = run.write();
    QVERIFY(!factoryWrite.isEmpty());

    QVERIFY(run.plug(sero.first));
    OldGenHidDevice *device = run.device();
    device->setDefaultConfiguration(sero.second.bytes);
    auto *seroPage = run.window()->findChild<OldSeroPage *>();
    auto *restore = run.find<QPushButton>(QStringLiteral("pushButton_DefaultConfiguration_ORQ_SERO_r00"));
    Meddler meddler(run.window());
    device->setReplyDelay(ReadTimeoutMs * 4 / 3, 1);
    const int before = device->requests().size();
    if (clickDuringRead)
        QTimer::singleShot(0, restore, [restore] { restore->click(); });
    seroPage->readInformation();
    if (!clickDuringRead)
        restore->click();
    const auto readAgain = [device, before] {
        for (int i = before; i < device->requests().size(); ++i) {
            if (quint8(device->requests().at(i).at(1)) == OldHidFrame::ReadConfiguration)
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(readAgain(), ReadTimeoutMs * 20);
    QTRY_COMPARE_WITH_TIMEOUT(hexes(device->requests(), before),
                              QStringList({hex(requestOf(5, OldHidFrame::ReadMeasurement)),
                                           hex(requestOf(5, OldHidFrame::RestoreDefaults)),
                                           hex(requestOf(5, OldHidFrame::ReadConfiguration)),
                                           hex(requestOf(5, OldHidFrame::ReadConfiguration))}),
                              ReadTimeoutMs * 4);
    QVERIFY(meddler.passes() > 0);
    QCOMPARE(hex(device->configuration()), hex(sero.second.bytes));
    QCOMPARE(run.result(), QStringLiteral("Echec"));
    const QByteArray sent = run.write();
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(hex(sent), hex(factoryWrite));
}

void TestOldTimerWaits::everyTimerInEveryWait_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("fault");
    int ordinal = 0;
    for (int m = 0; m < models().size(); ++m) {
        for (int f = 0; f < faults().size(); ++f) {
            if (inShard(ordinal++))
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(models().at(m).page.model),
                                                                       QLatin1String(faults().at(f).label))))
                    << m << f;
        }
    }
}

// Every operation of every page, each reply of it in turn answered wrong (late,
// cut or with a report twice), and the reply of a periodic request just before
// it: the operation's requests wait for what the wrong reply left, and every
// periodic timer fires in every wait. Each request is the one the operation
// sends with nothing wrong; a refused acknowledgement shows no "OK"; the same
// operation answered right afterwards gives what it gives with nothing wrong,
// and so does a write with no edit after it.
void TestOldTimerWaits::everyTimerInEveryWait()
{
    QFETCH(int, model);
    QFETCH(int, fault);
    const OldModel &m = models().at(model);
    const Fault &f = faults().at(fault);
    Run run(m.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    Findings findings(QLatin1String(m.page.model));
    const auto plug = [&run, &m] {
        if (!run.plug(m.first))
            return false;
        run.device()->setDefaultConfiguration(m.second.bytes);
        return true;
    };
    QVERIFY(plug());
    const QList<Operation> operations = operationsOf(run, m.page);
    // The request a timer makes on its own, whose reply comes wrong before an operation.
    const Operation *periodic = nullptr;
    for (const Operation &operation : operations) {
        if (operation.periodic && !periodic)
            periodic = &operation;
    }
    auto *result = run.find<QLabel>(QLatin1String(m.page.resultLabel));
    const auto started = [&run, result](const Operation &operation) {
        const int before = run.device()->requests().size();
        result->clear();
        operation.start();
        return hexes(run.device()->requests(), before);
    };

    for (const Operation &operation : operations) {
        // With nothing wrong and no timer in a wait.
        QVERIFY(plug());
        const QStringList clean = started(operation);
        const QString cleanResult = run.result();
        const QByteArray cleanHolds = run.device()->configuration();
        const QByteArray cleanNext = run.write();
        if (clean.isEmpty()) {
            findings.add(QStringLiteral("[%1] sent nothing with nothing wrong").arg(operation.label));
            continue;
        }

        for (int position = -1; position < clean.size(); ++position) {
            const Operation &before = position < 0 && periodic ? *periodic : operation;
            const QString context = QStringLiteral("[%1, %2 %3]")
                                        .arg(operation.label, QLatin1String(f.label),
                                             position < 0 ? QStringLiteral("reply of the %1 before").arg(before.label)
                                                          : QStringLiteral("reply %1").arg(position + 1));
            QVERIFY(plug());
            OldGenHidDevice *device = run.device();
            Meddler meddler(run.window());
            const quint8 command = quint8(QByteArray::fromHex(clean.at(qMax(0, position)).toLatin1()).at(1));
            // A configuration read that came wrong leaves the page knowing nothing:
            // it refuses to write, which sends nothing and shows no "OK".
            const bool unread = position >= 0 && command == OldHidFrame::ReadConfiguration;
            const auto refused = [&run, unread](const auto &sent) {
                return unread && sent.isEmpty() && run.result() != QLatin1String("OK");
            };
            if (position >= 0) {
                f.arrange(device, position, command);
                const QStringList sent = withoutChecks(started(operation));
                if (sent != withoutChecks(clean).mid(0, sent.size()))
                    findings.add(QStringLiteral("%1 sent %2, with nothing wrong %3")
                                     .arg(context, sent.join(QStringLiteral(" | ")), clean.join(QStringLiteral(" | "))));
                if (position == 0 && !operation.periodic && run.result() == QLatin1String("OK"))
                    findings.add(QStringLiteral("%1 shows \"OK\"").arg(context));
            } else {
                f.arrange(device, 0, before.periodic ? quint8(OldHidFrame::ReadMeasurement) : command);
                started(before);
            }
            answerRight(device);
            // Answered right once a reply came wrong: the same requests, with reads
            // that put the handle back in step or check what the device holds; the
            // same result, or a failure where the operation cannot be told done.
            const QStringList again = started(operation);
            if (withoutChecks(again) != withoutChecks(clean) && !(operation.periodic && again.isEmpty())
                && !refused(again))
                findings.add(QStringLiteral("%1 then answered right: sent %2, with nothing wrong %3")
                                 .arg(context, again.join(QStringLiteral(" | ")), clean.join(QStringLiteral(" | "))));
            if (run.result() != cleanResult && !failed(run.result()) && !refused(again))
                findings.add(QStringLiteral("%1 then answered right: shows \"%2\", with nothing wrong \"%3\"")
                                 .arg(context, run.result(), cleanResult));
            if (device->configuration() != cleanHolds)
                findings.add(QStringLiteral("%1 the device holds %2, with nothing wrong %3")
                                 .arg(context, hex(device->configuration()), hex(cleanHolds)));
            // A write with no edit sends what it sends with nothing wrong, or, after
            // an operation that could not be told done, what the device holds (the
            // page read it again); it leaves the device as that.
            const QByteArray holds = device->configuration();
            const QByteArray next = run.write();
            if (refused(next) || (next.isEmpty() && run.result() != QLatin1String("OK")))
                continue;
            const bool asHeld = next.mid(10) == holds.mid(10);
            if ((run.result() == QLatin1String("OK") && next != cleanNext && !asHeld)
                || !(run.result() == QLatin1String("OK") || failed(run.result()))
                || (device->configuration().mid(10) != cleanNext.mid(10) && device->configuration().mid(10) != holds.mid(10)))
                findings.add(QStringLiteral("%1 the write with no edit after it sent %2 (\"%3\"), with nothing wrong %4")
                                 .arg(context, hex(next), run.result(), hex(cleanNext)));
        }
    }
    if (!findings.isEmpty())
        QFAIL(qPrintable(QStringLiteral("%1:\n%2").arg(QLatin1String(m.page.model), findings.report())));
}

void TestOldTimerWaits::unplugInEveryWait_data()
{
    QTest::addColumn<int>("model");
    // After the sweep's rows: shards take them in turn.
    int ordinal = int(models().size() * faults().size());
    for (int m = 0; m < models().size(); ++m) {
        if (inShard(ordinal++))
            QTest::newRow(models().at(m).page.model) << m;
    }
}

// Every operation of every page, the reply to a write before it, then to its
// first, its second, ... request late, and the device leaves while the window waits for it with events
// running (every timer refused meanwhile). Once the operation is over the window
// holds no exchange, the next poll sees the device gone, and the next device
// plugged in is read and written as if nothing had happened.
void TestOldTimerWaits::unplugInEveryWait()
{
    QFETCH(int, model);
    const OldModel &m = models().at(model);
    Run run(m.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    MainWindowOld *window = run.window();
    Findings findings(QLatin1String(m.page.model));
    QVERIFY(run.plug(m.first));
    const QByteArray cleanNext = run.write();
    QCOMPARE(run.result(), QStringLiteral("OK"));
    const QList<Operation> operations = operationsOf(run, m.page);
    for (const Operation &operation : operations) {
        // The reply to the operation's request `late` comes late: the window waits
        // for it (or for it before its next request), and the device leaves then.
        // -1: the reply to a write just before is late, and the operation's first
        // request waits for it.
        for (int late = -1; late < 8; ++late) {
            const QString context = QStringLiteral("[%1, unplugged while reply %2 is late]")
                                        .arg(operation.label,
                                             late < 0 ? QStringLiteral("of the write before") : QString::number(late + 1));
            QVERIFY(run.plug(m.first));
            OldGenHidDevice *device = run.device();
            QList<int> delays;
            for (int i = 0; i < late; ++i)
                delays << 0;
            device->setReplyDelays(delays << LateMs);
            if (late < 0)
                run.write();
            const int before = device->requests().size();
            bool left = false;
            QTimer leave;
            QObject::connect(&leave, &QTimer::timeout, &leave, [&] {
                if (!left && window->isBusy() && device->requests().size() - before > late) {
                    left = true;
                    device->unplug();
                }
            });
            leave.start(0);
            operation.start();
            leave.stop();
            // No wait of the operation let events run once that reply went out (a
            // timer's tick gives way to a reply still owed).
            if (!left && (late >= 0 || operation.periodic))
                break;
            if (!left)
                findings.add(QStringLiteral("%1 the operation did not wait").arg(context));
            // A page's timer that gave way to the operation has its turn.
            QTest::qWait(2 * ReadTimeoutMs);
            if (window->isBusy())
                findings.add(QStringLiteral("%1 the window still holds an exchange").arg(context));
            window->Connexion();
            if (window->isConnected())
                findings.add(QStringLiteral("%1 the next poll kept the device").arg(context));
            if (!run.plug(m.first)) {
                findings.add(QStringLiteral("%1 the next device is not taken").arg(context));
                continue;
            }
            const QByteArray next = run.write();
            if (next != cleanNext || run.result() != QLatin1String("OK")
                || run.device()->configuration() != cleanNext)
                findings.add(QStringLiteral("%1 the next device's write with no edit sent %2 (\"%3\"), with nothing wrong %4")
                                 .arg(context, hex(next), run.result(), hex(cleanNext)));
        }
    }
    if (!findings.isEmpty())
        QFAIL(qPrintable(QStringLiteral("%1:\n%2").arg(QLatin1String(m.page.model), findings.report())));
}

QTEST_MAIN(TestOldTimerWaits)
#include "tst_oldtimerwaits.moc"
