#include <QtTest>

#include "OldModelTable.h"
#include "OldOperationKit.h"
#include "support/FakeHidBus.h"
#include "support/TestShard.h"

// Every old page, every pair of its operations: the first one's first reply
// comes just inside or just past each wait the window keeps, cut, twice (also
// sent again later) or never, and the second one's replies slower than any
// watch. The device holds the table's configuration, or all zeros where the
// page writes them back so (a refusal's zeros then equal what a write sends).
// The second, which the device refuses where it has an acknowledge, never shows
// "OK"; the device ends holding what the user set (nothing was edited), and a
// write with no edit leaves it so: what it held, as the page's rules write it back
// (given here, never taken from what the page writes).
class TestOldStepSweep : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pairs_data();
    void pairs();
};

using namespace OldSweep;

namespace {

// Shorter than the suites' waits: the sweep runs many cases.
constexpr int SweepWriteMs = 50;
constexpr int SweepReadMs = 70;
// The window waits for a late reply until four read time-outs after its request.
constexpr int SweepLostMs = 4 * SweepReadMs;
// Slower than the look for a report past a reply's last, within a read.
constexpr int SlowMs = SweepReadMs * 6 / 10;
// A reply that comes at once is looked past for a few ms only: a copy this much
// later comes while the next request waits, well before that one's own reply.
constexpr int AgainMs = SlowMs / 3;

// Pages that write an all-zero configuration back as zeros: what they send then
// equals a refusal's zeros past its acknowledge. The others refuse zeros (a
// period or a count must not be 0) or set a byte by a rule.
bool writesZeros(const OldModel &m)
{
    static const QSet<QString> models{"PYRA_868", "ZENTA_r20", "ZENTA_868", "PULSA4_r2x", "ORQ_HOPR_r00",
                                      "ORQ_SEROLW_r00"};
    return models.contains(QLatin1String(m.page.model));
}

// Pages whose write carries no clock: their fields start at byte 2, not 10.
bool sendsClock(const OldModel &m)
{
    static const QSet<QString> models{"ORQ_SERO_r00", "ORQ_HOPR_r00", "ORQ_SEROLW_r00"};
    return !models.contains(QLatin1String(m.page.model));
}

// The counter values a page shows, first and last byte: 0 in every request.
QPair<int, int> countersOf(const OldModel &m)
{
    static const QHash<QString, QPair<int, int>> table{
        {"PULSA_r2x", {14, 21}}, {"PULSA4_r2x", {14, 21}}, {"PULSA2_868_r_10", {20, 27}}};
    return table.value(QLatin1String(m.page.model), {0, -1});
}

// What the pages that do not read the device after a restore show of their factory
// values over the table's configuration (its master tab), byte by byte; -1: what the
// field's range makes of the factory channel. The others show what the device holds.
QList<QPair<int, int>> factoryShown(const OldModel &m)
{
    static const QHash<QString, QList<QPair<int, int>>> table{
        // The radio panel on channel 160 at code 4; remote address 1, modem address 1, no time-out.
        {"PULSX_PS_r20", {{14, 160}, {15, 0}, {16, 4}, {17, 1}, {18, 1}, {19, 0}}},
        // A LoRa panel's plan holds no channel 160.
        {"ORQ_PULSIO_LoRa", {{14, -1}, {15, -1}, {16, 4}, {17, 1}, {18, 1}, {19, 0}}},
        // The radio panel on channel 160 at code 4; remote address 1, master modem address 2.
        {"PULSA2_868_r_10", {{14, 160}, {15, 0}, {16, 4}, {17, 1}, {18, 2}}},
    };
    return table.value(QLatin1String(m.page.model));
}

// A configuration the device may end holding, past the clock: its bytes, and the
// bytes any value may take.
struct Held
{
    QByteArray bytes;
    QSet<int> free;

    bool matches(const QByteArray &image, int fields) const
    {
        if (image.size() != bytes.size())
            return false;
        for (int at = fields; at < bytes.size(); ++at) {
            if (!free.contains(at) && image.at(at) != bytes.at(at))
                return false;
        }
        return true;
    }
    // In hex, "??" where any value passes.
    QString text() const
    {
        QStringList out;
        for (int at = 0; at < bytes.size(); ++at)
            out << (free.contains(at) ? QStringLiteral("??") : hex(bytes.mid(at, 1)));
        return out.join(QLatin1Char(' '));
    }
};

struct FirstReply
{
    const char *label;
    // Delay of the first reply (-1: it comes at once but wrong, as arranged).
    int delayMs;
    std::function<void(OldGenHidDevice *)> arrange;
    // How the second operation's refusal comes, given its command (none: slowly, as
    // every reply of the second operation); a row with one runs only where the
    // second operation has an acknowledge.
    std::function<void(OldGenHidDevice *, quint8)> refusal = nullptr;
};

const QList<FirstReply> &firstReplies()
{
    static const QList<FirstReply> table = {
        {"just inside its read", SweepReadMs * 8 / 10, nullptr},
        {"just past its read", SweepReadMs * 5 / 4, nullptr},
        {"just inside the wait for a late reply", SweepLostMs - SweepReadMs / 4, nullptr},
        {"just past the wait for a late reply", SweepLostMs + SweepReadMs / 4, nullptr},
        {"cut", 0, [](OldGenHidDevice *d) { d->setReplyReports(d->reports() - 1); }},
        {"with a report twice", 0, [](OldGenHidDevice *d) { d->repeatReplyReport(1); }},
        // A report too many, then the whole reply again once the look for one more
        // is over: the copy comes while the second operation waits for its own.
        {"with a report twice, then again", 0, [](OldGenHidDevice *d) {
             d->repeatReplyReport(1);
             d->sendReplyAgain(AgainMs);
         }},
        {"never", 0, [](OldGenHidDevice *d) { d->setSilent(true); }},
        // As above, the copy taken for the second operation's acknowledge, and its own
        // refusal coming just after the look for a report more: the request that
        // checks the operation on the device finds it there unread.
        {"with a report twice, then again, and the refusal unread before the check", 0,
         [](OldGenHidDevice *d) {
             d->repeatReplyReport(1);
             d->sendReplyAgain(AgainMs);
         },
         [](OldGenHidDevice *d, quint8 command) { d->holdReplyUntilLookedPast(command, SweepLostMs); }},
    };
    return table;
}

// The operations of a page, counted once with the page plugged.
QList<QString> operationLabels(const OldModel &m)
{
    Run run(m.page);
    if (!run.plug(m.first))
        return {};
    QList<QString> out;
    for (const Operation &operation : operationsOf(run, m.page, true))
        out << operation.label;
    return out;
}

// The device's configuration: the table's, or all zero.
Image imageOf(const OldModel &m, bool zero)
{
    Image image = zero ? Image{QStringLiteral("all zero"), blank(m.page.reports)} : m.first;
    // The model that answers the identity request is put back in step by it.
    if (QLatin1String(m.page.model) == QLatin1String("ZENTA_r20"))
        image.identity = zentaIdentity();
    return image;
}

} // namespace

void TestOldStepSweep::init()
{
    FakeHidBus::resetCounters();
    FakeHidBus::setOpenFails(false);
}

void TestOldStepSweep::cleanup()
{
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

void TestOldStepSweep::pairs_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("zero");
    int ordinal = 0;
    for (int m = 0; m < models().size(); ++m) {
        const QList<QString> labels = operationLabels(models().at(m));
        for (const bool zero : {false, true}) {
            if (zero && !writesZeros(models().at(m)))
                continue;
            for (int i = 0; i < labels.size(); ++i) {
                for (int j = 0; j < labels.size(); ++j) {
                    if (inShard(ordinal++))
                        QTest::newRow(qPrintable(QStringLiteral("%1%2, %3 then %4")
                                                     .arg(QLatin1String(models().at(m).page.model),
                                                          zero ? QStringLiteral(" all zero") : QString(), labels.at(i),
                                                          labels.at(j))))
                            << m << i << j << zero;
                }
            }
        }
    }
}

void TestOldStepSweep::pairs()
{
    QFETCH(int, model);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, zero);
    const OldModel &m = models().at(model);
    const Image image = imageOf(m, zero);
    Run run(m.page);
    Findings findings(QLatin1String(m.page.model));
    const auto plug = [&run, &image] {
        if (!run.plug(image))
            return false;
        run.window()->setExchangeTimeouts(SweepWriteMs, SweepReadMs);
        // A restore leaves the configuration as it is: the device ends holding it.
        run.device()->setDefaultConfiguration(image.bytes);
        return true;
    };
    // What the device may hold, from what it held and the rules of the page's write:
    // as read; as a write with no edit sends it back (the counters as 0); after a
    // restore, with what the page shows of its factory values.
    const int fields = sendsClock(m) ? 10 : 2;
    const Held asRead{image.bytes, {}};
    Held written = asRead;
    for (int at = countersOf(m).first; at <= countersOf(m).second; ++at)
        written.bytes[at] = 0;
    Held restored = written;
    for (const auto &shown : factoryShown(m)) {
        if (shown.second < 0)
            restored.free.insert(shown.first);
        else
            restored.bytes[shown.first] = char(shown.second);
    }
    QVERIFY(plug());
    const QByteArray clean = run.write();
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QVERIFY2(written.matches(clean, fields),
             qPrintable(QStringLiteral("a write with no edit sent %1 after %2 was read").arg(hex(clean), hex(image.bytes))));
    bool restores = false;
    for (const Operation &operation : operationsOf(run, m.page, true)) {
        if (operation.acknowledged != OldHidFrame::RestoreDefaults)
            continue;
        restores = true;
        operation.start();
        const QByteArray after = run.write();
        QCOMPARE(run.result(), QStringLiteral("OK"));
        QVERIFY2(restored.matches(after, fields),
                 qPrintable(QStringLiteral("a write with no edit after a restore sent %1, not %2")
                                .arg(hex(after), restored.text())));
    }

    for (const FirstReply &reply : firstReplies()) {
        QVERIFY(plug());
        const QList<Operation> operations = operationsOf(run, m.page, true);
        QVERIFY(first < operations.size() && second < operations.size());
        const Operation &one = operations.at(first);
        const Operation &two = operations.at(second);
        if (reply.refusal && !two.acknowledged)
            continue;
        const QString context = QStringLiteral("[%1 %2, then %3]").arg(one.label, QLatin1String(reply.label), two.label);
        const bool restore = restores
                             && (one.acknowledged == OldHidFrame::RestoreDefaults
                                 || two.acknowledged == OldHidFrame::RestoreDefaults);
        const auto sentAsSet = [&](const QByteArray &sent) {
            return written.matches(sent, fields) || (restore && restored.matches(sent, fields));
        };
        const auto holdsAsSet = [&](const QByteArray &held) { return asRead.matches(held, fields) || sentAsSet(held); };
        OldGenHidDevice *device = run.device();
        // The second operation's replies slow, also the one that checks it (the
        // configuration read back, or the request asked again).
        device->setReplyDelays({reply.delayMs, SlowMs, SlowMs});
        if (reply.arrange)
            reply.arrange(device);
        one.start();
        // From here on the device answers whole, the second operation slowly.
        device->setReplyReports(-1);
        device->repeatReplyReport(-1);
        device->setSilent(false);
        if (two.acknowledged)
            device->setAcknowledge(two.acknowledged, 1);
        if (two.acknowledged && reply.refusal)
            reply.refusal(device, two.acknowledged);
        run.find<QLabel>(QLatin1String(m.page.resultLabel))->clear();
        two.start();
        if (two.acknowledged && run.result() == QLatin1String("OK"))
            findings.add(QStringLiteral("%1 the refused %2 shows \"OK\"").arg(context, two.label));
        // Every reply owed is in.
        QTRY_VERIFY_WITH_TIMEOUT(device->repliesDue() == 0, 4 * SweepLostMs);
        if (!holdsAsSet(device->configuration()))
            findings.add(QStringLiteral("%1 the device holds %2").arg(context, hex(device->configuration())));
        answerRight(device);
        const QByteArray next = run.write();
        if (!holdsAsSet(device->configuration()))
            findings.add(QStringLiteral("%1 the write with no edit after them sent %2 (\"%3\"), the device holds %4")
                             .arg(context, hex(next), run.result(), hex(device->configuration())));
        else if (run.result() == QLatin1String("OK") && !sentAsSet(next))
            findings.add(QStringLiteral("%1 the write with no edit after them sent %2 (\"OK\")").arg(context, hex(next)));
    }
    if (!findings.isEmpty())
        QFAIL(qPrintable(QStringLiteral("%1:\n%2").arg(QLatin1String(m.page.model), findings.report())));
}

QTEST_MAIN(TestOldStepSweep)
#include "tst_oldstepsweep.moc"
