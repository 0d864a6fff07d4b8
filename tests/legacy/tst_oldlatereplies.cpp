#include <QtTest>

#include "OldModelTable.h"
#include "OldSweepKit.h"
#include "legacy/OldPageCycle.h"
#include "legacy/OldSeroPage.h"
#include "legacy/embedded/WmOrqHopr.h"
#include "support/FakeHidBus.h"
#include "support/TestShard.h"

// The old window against a device whose replies come late past the time-out,
// carry a report twice or are cut, and that is plugged out and in between two
// ticks: on every old page the window shows and writes only what the device
// holds, and says "OK" only for a write the device took as the page sent it.
class TestOldLateReplies : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void faultStep_data();
    void faultStep();
    void lateMeasurementIsNoWriteAnswer();
    void veryLateMeasurementIsNoWriteAnswer_data();
    void veryLateMeasurementIsNoWriteAnswer();
    void lateMeasurementThenWriteAccepted_data();
    void lateMeasurementThenWriteAccepted();
    void lateIdentityIsNoConfiguration();
    void lateRepliesAroundAWrite_data();
    void lateRepliesAroundAWrite();
    void lateRepliesInARow();
    void deviceLeavesWhileAWriteWaits();
    void measurementSkippedWhileAReplyIsOwed();
    void repeaterLateInformationIsNoWriteAnswer();
};

using namespace OldSweep;

namespace {

// A way for the device to answer wrong, and its end.
struct Fault
{
    const char *label;
    std::function<void(OldGenHidDevice *)> arrange;
};

void answerRight(OldGenHidDevice *device)
{
    device->setReplyDelay(0);
    device->repeatReplyReport(-1);
    device->setReplyReports(-1);
    device->setAcknowledge(OldHidFrame::WriteConfiguration, 0);
}

const QList<Fault> &faults()
{
    static const QList<Fault> table = {
        {"late", [](OldGenHidDevice *d) { d->setReplyDelay(LateMs); }},
        {"a report twice", [](OldGenHidDevice *d) { d->repeatReplyReport(1); }},
        {"cut", [](OldGenHidDevice *d) { d->setReplyReports(d->reports() - 1); }},
        {"late with a report twice", [](OldGenHidDevice *d) {
             d->setReplyDelay(LateMs);
             d->repeatReplyReport(0);
         }},
    };
    return table;
}

QString hexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

// One page driven through the faults; what went wrong is collected, not stopped at.
class FaultStep
{
public:
    explicit FaultStep(const OldModel &model) : m_model(model), m_run(model.page), m_findings(model.page.model)
    {
        m_run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    }

    Findings &findings() { return m_findings; }

    // What a write with no edit sends after a read of `image` with nothing wrong.
    bool reference(const Image &image)
    {
        if (!plug(image)) {
            m_findings.add(QStringLiteral("[%1] not read").arg(image.label));
            return false;
        }
        const QByteArray sent = m_run.write();
        if (sent.isEmpty() || m_run.result() != QLatin1String("OK")) {
            m_findings.add(QStringLiteral("[%1] the write with nothing wrong shows \"%2\"").arg(image.label, m_run.result()));
            return false;
        }
        m_written[image.label] = sent;
        return true;
    }

    // Every reply of the read faulty: nothing is written; once the device is
    // plugged again and answers right, it is read again and written back as read.
    void faultyRead(const Image &image, const Fault &fault)
    {
        const QString context = QStringLiteral("[%1, read %2]").arg(image.label, QLatin1String(fault.label));
        plug(image, fault.arrange);
        const QByteArray sent = m_run.write();
        if (!sent.isEmpty())
            m_findings.add(QStringLiteral("%1 the page wrote %2").arg(context, hexOf(sent)));
        if (m_run.result() == QLatin1String("OK"))
            m_findings.add(QStringLiteral("%1 shows \"OK\"").arg(context));
        OldGenHidDevice *device = m_run.device();
        answerRight(device);
        device->unplug();
        device->plug();
        plugAgain();
        expectWriteBack(image, context + QStringLiteral(" then plugged again"));
    }

    // The write's reply faulty: no "OK"; a refused write right after it shows no
    // "OK" either, and the write after that is written back as read.
    void faultyWrite(const Image &image, const Fault &fault)
    {
        const QString context = QStringLiteral("[%1, write %2]").arg(image.label, QLatin1String(fault.label));
        if (!plug(image))
            return;
        fault.arrange(m_run.device());
        checkSent(m_run.write(), image, context);
        if (m_run.result() == QLatin1String("OK"))
            m_findings.add(QStringLiteral("%1 shows \"OK\"").arg(context));
        answerRight(m_run.device());
        m_run.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
        checkSent(m_run.write(), image, context + QStringLiteral(", next write refused"));
        if (m_run.result() == QLatin1String("OK"))
            m_findings.add(QStringLiteral("%1, next write refused: shows \"OK\"").arg(context));
        m_run.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 0);
        expectWriteBack(image, context + QStringLiteral(", then answered"));
    }

    // Plugged out, configured elsewhere and plugged in again between two ticks:
    // the page reads what the device holds now.
    void configuredElsewhere(const Image &image, const Image &then)
    {
        const QString context = QStringLiteral("[%1, plugged again holding %2]").arg(image.label, then.label);
        if (!plug(image))
            return;
        OldGenHidDevice *device = m_run.device();
        device->unplug();
        device->setConfiguration(then.bytes);
        device->plug();
        plugAgain();
        expectWriteBack(then, context);
    }

    // Plugged out while a second device of the model stays: the page reads the other one.
    void leftBesideAnother(const Image &image, const Image &other)
    {
        const QString context = QStringLiteral("[%1, plugged out beside %2]").arg(image.label, other.label);
        if (!plug(image))
            return;
        auto second = std::make_unique<OldGenHidDevice>(m_model.page.productId, m_model.page.reports);
        second->setConfiguration(other.bytes);
        if (!other.measurement.isEmpty())
            second->setMeasurement(other.measurement);
        m_run.device()->unplug();
        plugAgain();
        const int before = second->requests().size();
        m_run.find<QAbstractButton>(QLatin1String(m_model.page.writeButton))->setEnabled(true);
        m_run.find<QAbstractButton>(QLatin1String(m_model.page.writeButton))->click();
        QByteArray sent;
        for (int i = before; i < second->requests().size(); ++i) {
            if (quint8(second->requests().at(i).at(1)) == OldHidFrame::WriteConfiguration)
                sent = second->requests().at(i);
        }
        const QByteArray expected = m_written.value(other.label);
        if (sent != expected || m_run.result() != QLatin1String("OK") || second->configuration() != expected)
            m_findings.add(QStringLiteral("%1 wrote %2 (\"%3\"), the other holds %4, expected %5")
                               .arg(context, hexOf(sent), m_run.result(), hexOf(second->configuration()),
                                    hexOf(expected)));
        // The other one goes, the first comes back: the page lets go of the one that left.
        second.reset();
        m_run.device()->plug();
        m_run.window()->Connexion();
    }

private:
    bool plug(const Image &image, const std::function<void(OldGenHidDevice *)> &arrange = nullptr)
    {
        return m_run.plug(image, arrange);
    }

    // Two ticks: the first lets go of the handle that left, the second opens what is there.
    void plugAgain()
    {
        m_run.window()->Connexion();
        m_run.window()->Connexion();
        if (m_model.page.settle && m_run.window()->isConnected())
            m_model.page.settle(m_run.window());
    }

    void checkSent(const QByteArray &sent, const Image &image, const QString &context)
    {
        const QByteArray expected = m_written.value(image.label);
        if (!sent.isEmpty() && sent != expected)
            m_findings.add(QStringLiteral("%1 wrote %2, not %3").arg(context, hexOf(sent), hexOf(expected)));
    }

    void expectWriteBack(const Image &image, const QString &context)
    {
        const QByteArray expected = m_written.value(image.label);
        const QByteArray sent = m_run.write();
        if (sent != expected || m_run.result() != QLatin1String("OK")
            || m_run.device()->configuration() != expected)
            m_findings.add(QStringLiteral("%1: the write sent %2 (\"%3\"), the device holds %4, expected %5")
                               .arg(context, hexOf(sent), m_run.result(), hexOf(m_run.device()->configuration()),
                                    hexOf(expected)));
    }

    const OldModel &m_model;
    Run m_run;
    Findings m_findings;
    QHash<QString, QByteArray> m_written;
};

} // namespace

void TestOldLateReplies::init()
{
    FakeHidBus::resetCounters();
    FakeHidBus::setOpenFails(false);
    // As the Linux hidraw backend: a handle keeps telling its strings once its device left.
    FakeHidBus::setStringsCached(true);
}

void TestOldLateReplies::cleanup()
{
    FakeHidBus::setStringsCached(false);
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

void TestOldLateReplies::faultStep_data()
{
    QTest::addColumn<int>("model");
    for (int i = 0; i < models().size(); ++i) {
        if (inShard(i))
            QTest::newRow(models().at(i).page.model) << i;
    }
}

void TestOldLateReplies::faultStep()
{
    QFETCH(int, model);
    const OldModel &m = models().at(model);
    FaultStep step(m);
    if (step.reference(m.first) && step.reference(m.second)) {
        for (const Fault &fault : faults()) {
            step.faultyRead(m.first, fault);
            step.faultyWrite(m.first, fault);
        }
        step.configuredElsewhere(m.first, m.second);
        step.leftBesideAnother(m.first, m.second);
    }
    if (!step.findings().isEmpty())
        QFAIL(qPrintable(QStringLiteral("%1:\n%2").arg(QLatin1String(m.page.model), step.findings().report())));
}

// A measurement whose reply comes after its time-out: the write the device
// refuses next is not answered by it.
void TestOldLateReplies::lateMeasurementIsNoWriteAnswer()
{
    const OldModel &pyra = models().first();
    Run run(pyra.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    QVERIFY(run.plug(pyra.first));
    run.device()->setReplyDelay(LateMs, 1);
    run.window()->pageCycle()->measure();
    run.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
    QVERIFY(!run.write().isEmpty());
    QCOMPARE(run.result(), QStringLiteral("Echec"));
}

void TestOldLateReplies::veryLateMeasurementIsNoWriteAnswer_data()
{
    QTest::addColumn<int>("lateReplies");
    QTest::addColumn<int>("pauseMs");
    // The device answers in order: the acknowledgement follows the late reply at
    // once, or is as late after its own request.
    QTest::newRow("acknowledgement right after it") << 1 << 0;
    QTest::newRow("acknowledgement as late") << 2 << 0;
    // Write clicked once the wait for the late reply has ended.
    QTest::newRow("write clicked later, acknowledgement right after it") << 1 << ReadTimeoutMs + 30;
    QTest::newRow("write clicked later, acknowledgement as late") << 2 << ReadTimeoutMs + 30;
}

// A measurement whose reply comes two and a half read time-outs late is not the
// acknowledgement of the write clicked meanwhile: the write the device refuses
// says "Echec".
void TestOldLateReplies::veryLateMeasurementIsNoWriteAnswer()
{
    QFETCH(int, lateReplies);
    QFETCH(int, pauseMs);
    const OldModel &pyra = models().first();
    Run run(pyra.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    QVERIFY(run.plug(pyra.first));
    run.device()->setReplyDelay(ReadTimeoutMs * 5 / 2, lateReplies);
    run.window()->pageCycle()->measure();
    QTest::qWait(pauseMs);
    run.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
    QVERIFY(!run.write().isEmpty());
    QCOMPARE(run.result(), QStringLiteral("Echec"));
    // Once every late reply is in, the next write is answered by its own.
    QTest::qWait(ReadTimeoutMs * 5 / 2);
    run.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 0);
    QVERIFY(!run.write().isEmpty());
    QCOMPARE(run.result(), QStringLiteral("OK"));
}

void TestOldLateReplies::lateMeasurementThenWriteAccepted_data()
{
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<int>("pauseMs");
    QTest::newRow("a fifth past the time-out, write at once") << LateMs << 0;
    QTest::newRow("two and a half time-outs late, write once the late reply is due") << ReadTimeoutMs * 5 / 2
                                                                                      << ReadTimeoutMs + 30;
}

// A late measurement reply, then the write: the late one is thrown away, and the
// write the device took says "OK".
void TestOldLateReplies::lateMeasurementThenWriteAccepted()
{
    QFETCH(int, lateMs);
    QFETCH(int, pauseMs);
    const OldModel &pyra = models().first();
    Run run(pyra.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    QVERIFY(run.plug(pyra.first));
    run.device()->setReplyDelay(lateMs, 1);
    run.window()->pageCycle()->measure();
    QTest::qWait(pauseMs);
    const QByteArray sent = run.write();
    QVERIFY(!sent.isEmpty());
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(hexOf(run.device()->configuration()), hexOf(sent));
}

// An identity block that comes late is not taken for the configuration read
// next: the page shows and writes back what the device holds.
void TestOldLateReplies::lateIdentityIsNoConfiguration()
{
    const OldModel &zenta = models().at(5);
    QCOMPARE(zenta.page.model, "ZENTA_r20");
    Run run(zenta.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    Image image = zenta.first;
    image.identity = with(blank(5), {{3, 1}, {37, '2'}, {38, '0'}, {39, '1'}});
    // The first reply, the identity's, comes late.
    QVERIFY(run.plug(image, [](OldGenHidDevice *d) { d->setReplyDelay(LateMs, 1); }));
    const QByteArray sent = run.write();
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(hexOf(sent.mid(10)), hexOf(image.bytes.mid(10)));
    QCOMPARE(hexOf(run.device()->configuration().mid(10)), hexOf(image.bytes.mid(10)));
}

void TestOldLateReplies::lateRepliesAroundAWrite_data()
{
    // Delays in tenths of a read time-out: the measurement's reply after its
    // request, the write's after the device got it, Write clicked after the
    // measurement ended. The device answers in order.
    QTest::addColumn<int>("measurementLate");
    QTest::addColumn<int>("writeLate");
    QTest::addColumn<int>("pause");
    QTest::addColumn<int>("acknowledge");
    QTest::addColumn<QString>("result");
    const struct
    {
        const char *name;
        int measurementLate, writeLate, pause, acknowledge;
        const char *result;
    } rows[] = {
        {"refusal later than the late measurement", 11, 15, 0, 1, "Echec"},
        {"refusal a time-out after the late measurement", 20, 30, 0, 1, "Echec"},
        {"refusal later, write clicked later", 25, 30, 5, 1, "Echec"},
        {"refusal at once after the late measurement", 15, 0, 0, 1, "Echec"},
        {"no acknowledgement in time", 11, 40, 0, 0, "Echec"},
        {"acceptance at once after the late measurement", 15, 0, 0, 0, "OK"},
        {"acceptance half a time-out late", 25, 5, 5, 0, "OK"},
        {"acceptance, measurement almost lost", 28, 3, 0, 0, "OK"},
    };
    int row = 0;
    for (const auto &r : rows) {
        if (inShard(row++))
            QTest::newRow(r.name) << r.measurementLate << r.writeLate << r.pause << r.acknowledge
                                  << QString::fromLatin1(r.result);
    }
}

// A measurement whose reply comes past its time-out, then Write: whatever the
// device's delays, the write says "OK" only for its own acknowledgement that
// accepts and comes within its read time-out.
void TestOldLateReplies::lateRepliesAroundAWrite()
{
    QFETCH(int, measurementLate);
    QFETCH(int, writeLate);
    QFETCH(int, pause);
    QFETCH(int, acknowledge);
    QFETCH(QString, result);
    const OldModel &pyra = models().first();
    Run run(pyra.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    QVERIFY(run.plug(pyra.first));
    run.device()->setReplyDelays({ReadTimeoutMs * measurementLate / 10, ReadTimeoutMs * writeLate / 10});
    run.device()->setAcknowledge(OldHidFrame::WriteConfiguration, quint8(acknowledge));
    run.window()->pageCycle()->measure();
    QTest::qWait(ReadTimeoutMs * pause / 10);
    const QByteArray sent = run.write();
    QVERIFY(!sent.isEmpty());
    QCOMPARE(run.result(), result);
}

// Three replies in a row come two and a half read time-outs late: a
// measurement, another measurement tick, a write the device refuses clicked once
// the first counts as lost. No reply answers another request, and once they
// are all in the next write is answered by its own.
void TestOldLateReplies::lateRepliesInARow()
{
    const OldModel &pyra = models().first();
    Run run(pyra.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    QVERIFY(run.plug(pyra.first));
    const int late = ReadTimeoutMs * 5 / 2;
    run.device()->setReplyDelays({late, late, late});
    QElapsedTimer clock;
    clock.start();
    run.window()->pageCycle()->measure();
    run.window()->pageCycle()->measure();
    QTest::qWait(int(qMax<qint64>(0, ReadTimeoutMs * 31 / 10 - clock.elapsed())));
    run.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
    QVERIFY(!run.write().isEmpty());
    QCOMPARE(run.result(), QStringLiteral("Echec"));
    // The replies from now on come at once, behind the late ones.
    run.device()->setReplyDelays({});
    QTest::qWait(late * 2);
    run.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 0);
    const QByteArray sent = run.write();
    QVERIFY(!sent.isEmpty());
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(hexOf(run.device()->configuration()), hexOf(sent));
}

// The device leaves while a write waits behind a late measurement reply: the
// write says "Echec", and the next detection tick lets the device go.
void TestOldLateReplies::deviceLeavesWhileAWriteWaits()
{
    const OldModel &pyra = models().first();
    Run run(pyra.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    QVERIFY(run.plug(pyra.first));
    run.device()->setReplyDelays({ReadTimeoutMs * 11 / 10, ReadTimeoutMs * 8 / 10});
    QElapsedTimer clock;
    clock.start();
    run.window()->pageCycle()->measure();
    OldGenHidDevice *device = run.device();
    QTimer::singleShot(int(qMax<qint64>(0, ReadTimeoutMs * 3 / 2 - clock.elapsed())), device,
                       [device] { device->unplug(); });
    run.write();
    QCOMPARE(run.result(), QStringLiteral("Echec"));
    run.window()->Connexion();
    QVERIFY(!run.window()->isConnected());
}

// A measurement tick while the last reply is still owed sends nothing and does
// not wait for it; once the late reply is in, the next tick measures again, its
// request twice: after that reply no reply is known to answer its own request.
void TestOldLateReplies::measurementSkippedWhileAReplyIsOwed()
{
    const OldModel &pyra = models().first();
    Run run(pyra.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    QVERIFY(run.plug(pyra.first));
    run.device()->setReplyDelays({ReadTimeoutMs * 3});
    OldPageCycle *cycle = run.window()->pageCycle();
    cycle->measure();
    const int requests = run.device()->requests().size();
    cycle->measure();
    QCOMPARE(run.device()->requests().size(), requests);
    QTRY_VERIFY_WITH_TIMEOUT(run.device()->queuedInput() > 0, ReadTimeoutMs * 8);
    cycle->measure();
    QCOMPARE(run.device()->requests().size(), requests + 2);
    QCOMPARE(run.device()->queuedInput(), 0);
}

// The repeater page: its information read comes late, then Write, which the
// device refuses: "Echec".
void TestOldLateReplies::repeaterLateInformationIsNoWriteAnswer()
{
    const Page page{"ORQ_HOPR_r00", 0x302, 5, "page_ORQ_HOPR_r00", "pushButton_Configurer_ORQ_HOPR_r00",
                    "label_Resultat_configurer_ORQ_HOPR_r00", {}};
    Run run(page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    QVERIFY(run.plug(Image{QStringLiteral("868"), with(blank(5), {{2, 3}, {3, 0x02}, {4, 0x0A}, {5, 17}, {6, 40}})}));
    auto *widget = run.window()->findChild<WmOrqHopr *>();
    QVERIFY(widget);
    run.device()->setReplyDelays({ReadTimeoutMs * 11 / 10, ReadTimeoutMs * 15 / 10});
    run.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
    widget->Update();
    QVERIFY(!run.write().isEmpty());
    QCOMPARE(run.result(), QStringLiteral("Echec"));
}

QTEST_MAIN(TestOldLateReplies)
#include "tst_oldlatereplies.moc"
