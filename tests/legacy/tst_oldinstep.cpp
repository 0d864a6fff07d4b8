#include <QLCDNumber>
#include <QStatusBar>
#include <QtTest>

#include "OldModelTable.h"
#include "OldOperationKit.h"
#include "legacy/OldPageCycle.h"
#include "legacy/OldSeroPage.h"
#include "legacy/embedded/WmOrqHopr.h"
#include "support/FakeHidBus.h"

// A device that answers one request just past the window's last wait for it and
// the next one slowly, within that request's own read: the earlier reply is not
// taken for the next request's, on any page that asks it something.
class TestOldInStep : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pyraRefusedWriteAfterLateMeasurement();
    void pulsaRefusedResetAfterLateWrite();
    void repeaterRefusedWriteAfterLateInformation();
    void seroRefusedRestoreAfterLateInformation();
    void pyraTwoRepliesOwed();
    void zentaLateIdentityAtDetection();
    void zentaLateMeasurementThenWrites();
    void repeaterRestoreAfterLateInformation();
    void refusedZerosAfterLateWrite_data();
    void refusedZerosAfterLateWrite();
    void blockAfterLateWrite_data();
    void blockAfterLateWrite();
    void nextDeviceStartsInStep_data();
    void nextDeviceStartsInStep();
    void zentaLeavesWhileBackInStep();
    void zentaIdentityLost_data();
    void zentaIdentityLost();
    void zentaLateIdentityAroundNextAnswer_data();
    void zentaLateIdentityAroundNextAnswer();
    void zentaLateIdentityAtReadBack();
};

using namespace OldSweep;

namespace {

// Just past the window's wait for a late reply (four read time-outs after its
// request), and well within a read.
constexpr int PastLostMs = 4 * ReadTimeoutMs + ReadTimeoutMs / 4;
constexpr int WithinReadMs = ReadTimeoutMs * 6 / 10;

QByteArray fieldsOf(const QByteArray &image, int from)
{
    return image.mid(from);
}

// The page's window with the short waits of the suites whose device answers wrong.
struct Fixture
{
    explicit Fixture(const OldModel &m) : model(m), run(m.page)
    {
        run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    }
    OldGenHidDevice *device() const { return run.device(); }
    OldPageCycle *cycle() const { return run.window()->pageCycle(); }
    // The device answers the next request just past the window's wait, the one
    // after well within its read.
    void lateThenSlow(int more = 0)
    {
        QList<int> delays{PastLostMs, WithinReadMs};
        for (int i = 0; i < more; ++i)
            delays << WithinReadMs;
        device()->setReplyDelays(delays);
    }
    // Every reply owed is in: what the device holds is final.
    void settle()
    {
        QTest::qWait(PastLostMs + ReadTimeoutMs);
    }
    QAbstractButton *button(const char *name) const { return run.find<QAbstractButton>(QLatin1String(name)); }

    const OldModel &model;
    Run run;
};

} // namespace

void TestOldInStep::init()
{
    FakeHidBus::resetCounters();
}

void TestOldInStep::cleanup()
{
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

// The measurement's reply late, then Write, which the device refuses: no "OK".
void TestOldInStep::pyraRefusedWriteAfterLateMeasurement()
{
    Fixture f(modelNamed("PYRA"));
    QVERIFY(f.run.plug(f.model.first));
    f.lateThenSlow();
    f.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
    f.cycle()->measure();
    QVERIFY(!f.run.write().isEmpty());
    QCOMPARE(f.run.result(), QStringLiteral("Echec"));
}

// A write's reply late ("Echec"), then the counter reset, refused: no "OK".
void TestOldInStep::pulsaRefusedResetAfterLateWrite()
{
    Fixture f(modelNamed("PULSA"));
    QVERIFY(f.run.plug(f.model.first));
    f.lateThenSlow();
    QVERIFY(!f.run.write().isEmpty());
    QCOMPARE(f.run.result(), QStringLiteral("Echec"));
    f.device()->setAcknowledge(OldHidFrame::ResetCounters, 1);
    QVERIFY(!requestSentBy(f.device(), f.button("pushButton_RAZ_PULSA"), OldHidFrame::ResetCounters).isEmpty());
    QCOMPARE(f.run.result(), QStringLiteral("Echec"));
}

// The repeater's information read late, then Write, refused: no "OK".
void TestOldInStep::repeaterRefusedWriteAfterLateInformation()
{
    Fixture f(modelNamed("ORQ_HOPR_r00"));
    QVERIFY(f.run.plug(f.model.first));
    auto *widget = f.run.window()->findChild<WmOrqHopr *>();
    QVERIFY(widget);
    f.lateThenSlow();
    f.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
    widget->Update();
    QVERIFY(!f.run.write().isEmpty());
    QCOMPARE(f.run.result(), QStringLiteral("Echec"));
}

// The information tick late, then Default configuration, refused: "Echec", and
// the page is not set up and read as after a restore.
void TestOldInStep::seroRefusedRestoreAfterLateInformation()
{
    Fixture f(modelNamed("ORQ_SERO_r00"));
    QVERIFY(f.run.plug(f.model.first));
    f.lateThenSlow();
    f.device()->setAcknowledge(OldHidFrame::RestoreDefaults, 1);
    f.run.window()->findChild<OldSeroPage *>()->readInformation();
    QVERIFY(!requestSentBy(f.device(), f.button("pushButton_DefaultConfiguration_ORQ_SERO_r00"),
                           OldHidFrame::RestoreDefaults)
                 .isEmpty());
    QCOMPARE(f.run.result(), QStringLiteral("Echec"));
}

// Two replies owed at once: the measurement's, past the window's wait for it,
// comes once the first write missed its own acknowledge. Neither answers a
// second write, which the device refuses.
void TestOldInStep::pyraTwoRepliesOwed()
{
    Fixture f(modelNamed("PYRA"));
    QVERIFY(f.run.plug(f.model.first));
    f.device()->setReplyDelays(
        {5 * ReadTimeoutMs + ReadTimeoutMs / 3, ReadTimeoutMs * 5 / 3, WithinReadMs, WithinReadMs, WithinReadMs});
    f.cycle()->measure();
    QVERIFY(!f.run.write().isEmpty());
    f.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
    QVERIFY(!f.run.write().isEmpty());
    QCOMPARE(f.run.result(), QStringLiteral("Echec"));
}

// Plugged in with its identity reply late: the configuration read does not take
// the identity block, and Write with no edit leaves the device as it was.
void TestOldInStep::zentaLateIdentityAtDetection()
{
    Fixture f(modelNamed("ZENTA_r20"));
    Image image = f.model.first;
    image.identity = zentaIdentity();
    QVERIFY(f.run.plug(image, [](OldGenHidDevice *d) { d->setReplyDelays({PastLostMs, WithinReadMs}); }));
    const QByteArray sent = f.run.write();
    QVERIFY(f.run.result() != QLatin1String("OK") || fieldsOf(sent, 10) == fieldsOf(image.bytes, 10));
    f.settle();
    QCOMPARE(hex(fieldsOf(f.device()->configuration(), 10)), hex(fieldsOf(image.bytes, 10)));
}

// The measurement tick late, then Write with no edit, twice: the read-back after
// each takes its own replies, and the device keeps its configuration.
void TestOldInStep::zentaLateMeasurementThenWrites()
{
    Fixture f(modelNamed("ZENTA_r20"));
    Image image = f.model.first;
    image.identity = zentaIdentity();
    QVERIFY(f.run.plug(image));
    f.lateThenSlow(4);
    f.cycle()->measure();
    QByteArray sent = f.run.write();
    QVERIFY(f.run.result() != QLatin1String("OK") || fieldsOf(sent, 10) == fieldsOf(image.bytes, 10));
    f.settle();
    sent = f.run.write();
    QVERIFY(f.run.result() != QLatin1String("OK") || fieldsOf(sent, 10) == fieldsOf(image.bytes, 10));
    f.settle();
    QCOMPARE(hex(fieldsOf(f.device()->configuration(), 10)), hex(fieldsOf(image.bytes, 10)));
    // Back in step: the next write with no edit is answered by its own acknowledge.
    sent = f.run.write();
    QCOMPARE(f.run.result(), QStringLiteral("OK"));
    QCOMPARE(hex(fieldsOf(sent, 10)), hex(fieldsOf(image.bytes, 10)));
}

// The information read late, then Default configuration: no "OK" taken from the
// information's reply, no acknowledge shown as the configuration, and Write with
// no edit leaves the device's defaults as they are.
void TestOldInStep::repeaterRestoreAfterLateInformation()
{
    Fixture f(modelNamed("ORQ_HOPR_r00"));
    QVERIFY(f.run.plug(f.model.first));
    const QByteArray defaults = f.model.second.bytes;
    f.device()->setDefaultConfiguration(defaults);
    auto *widget = f.run.window()->findChild<WmOrqHopr *>();
    QVERIFY(widget);
    f.lateThenSlow(2);
    widget->Update();
    QVERIFY(!requestSentBy(f.device(), f.button("pushButton_DefaultConfiguration_ORQ_HOPR_r00"),
                           OldHidFrame::RestoreDefaults)
                 .isEmpty());
    QCOMPARE(f.run.result(), QStringLiteral("Echec"));
    f.settle();
    const QByteArray sent = f.run.write();
    QVERIFY(f.run.result() != QLatin1String("OK") || fieldsOf(sent, 2) == fieldsOf(defaults, 2));
    f.settle();
    QCOMPARE(hex(fieldsOf(f.device()->configuration(), 2)), hex(fieldsOf(defaults, 2)));
}

void TestOldInStep::refusedZerosAfterLateWrite_data()
{
    QTest::addColumn<QString>("model");
    for (const char *name : {"PYRA_868", "PULSA4_r2x", "ORQ_HOPR_r00"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// A configuration of zeros reads like any acknowledge: a write's refusal, taken
// for the read that checks it, is no proof that the device holds the zeros sent.
void TestOldInStep::refusedZerosAfterLateWrite()
{
    QFETCH(QString, model);
    Fixture f(modelNamed(qPrintable(model)));
    Image image = f.model.first;
    image.bytes = blank(f.model.page.reports);
    QVERIFY(f.run.plug(image));
    // The read that checks the second write is slow too.
    f.lateThenSlow(1);
    QVERIFY(!f.run.write().isEmpty());
    QCOMPARE(f.run.result(), QStringLiteral("Echec"));
    f.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 0x01);
    QVERIFY(!f.run.write().isEmpty());
    QCOMPARE(f.run.result(), QStringLiteral("Echec"));
}

namespace {

// A block read on a timer or a click, and what the page shows of it.
struct ShownBlock
{
    const char *model;
    QByteArray block;
    std::function<void(Fixture &)> read;
    std::function<QString(Fixture &)> shown;
    // What the page shows of the device's block.
    const char *expected;
};

QString statusShown(Fixture &f)
{
    return f.run.window()->statusBar()->currentMessage();
}

const QList<ShownBlock> &shownBlocks()
{
    // 18 °C in 1/32 °C; an identifier and a version text.
    static const QList<ShownBlock> table = {
        {"PYRA", with(blank(3), {{2, 0x40}, {3, 0x02}}), [](Fixture &f) { f.cycle()->measure(); },
         [](Fixture &f) {
             return QString::number(f.run.find<QLCDNumber>(QStringLiteral("lcdNumber_Temperature_PYRA"))->value());
         },
         "18"},
        {"ORQ_HOPR_r00", with(blank(5), {{2, 0x78}, {3, 0x56}, {4, 0x34}, {5, 0x12}, {7, 'V'}, {8, '2'}}),
         [](Fixture &f) { f.run.window()->findChild<WmOrqHopr *>()->Update(); }, statusShown, "12345678"},
        {"ORQ_SERO_r00", with(blank(5), {{2, 0x78}, {3, 0x56}, {4, 0x34}, {5, 0x12}, {7, '3'}, {8, '.'}, {9, '1'}}),
         [](Fixture &f) { f.run.window()->findChild<OldSeroPage *>()->readInformation(); }, statusShown, "12345678"},
    };
    return table;
}

} // namespace

void TestOldInStep::blockAfterLateWrite_data()
{
    QTest::addColumn<int>("row");
    for (int row = 0; row < shownBlocks().size(); ++row)
        QTest::newRow(shownBlocks().at(row).model) << row;
}

// A write's reply late, then the measurement or information read, slow: the
// write's acknowledge is not shown as the device's block.
void TestOldInStep::blockAfterLateWrite()
{
    QFETCH(int, row);
    const ShownBlock &block = shownBlocks().at(row);
    Fixture f(modelNamed(block.model));
    Image image = f.model.first;
    image.measurement = block.block;
    QVERIFY(f.run.plug(image));
    block.read(f);
    const QString shown = block.shown(f);
    QVERIFY2(shown.contains(QLatin1String(block.expected)), qPrintable(shown));
    // The acknowledge comes once the window no longer waits for it, within the
    // read's, which is slow.
    f.device()->setReplyDelays({4 * ReadTimeoutMs + ReadTimeoutMs / 2, ReadTimeoutMs * 9 / 10, WithinReadMs});
    QVERIFY(!f.run.write().isEmpty());
    QCOMPARE(f.run.result(), QStringLiteral("Echec"));
    QTRY_VERIFY_WITH_TIMEOUT(!f.run.window()->replyOwed(), 8 * ReadTimeoutMs);
    block.read(f);
    QCOMPARE(block.shown(f), shown);
    f.settle();
    block.read(f);
    QCOMPARE(block.shown(f), shown);
}

void TestOldInStep::nextDeviceStartsInStep_data()
{
    QTest::addColumn<QString>("model");
    for (const char *name : {"PYRA", "ZENTA_r20"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// A device left out of step, then another one plugged in: nothing of the first
// one's handle (its replies owed, its identity) holds for the second.
void TestOldInStep::nextDeviceStartsInStep()
{
    QFETCH(QString, model);
    Fixture f(modelNamed(qPrintable(model)));
    Image image = f.model.first;
    image.identity = zentaIdentity();
    QVERIFY(f.run.plug(image));
    f.lateThenSlow();
    f.cycle()->measure();
    QVERIFY(!f.run.window()->linkInStep());
    Image next = f.model.second;
    next.identity = with(zentaIdentity(), {{2, 0x76}, {3, 0x54}});
    QVERIFY(f.run.plug(next));
    QVERIFY(f.run.window()->linkInStep());
    const bool answersIdentity = model == QLatin1String("ZENTA_r20");
    QCOMPARE(hex(f.run.window()->linkIdentity()), answersIdentity ? hex(next.identity.mid(1)) : QString());
    const QByteArray sent = f.run.write();
    QCOMPARE(f.run.result(), QStringLiteral("OK"));
    QCOMPARE(hex(sent.mid(10)), hex(next.bytes.mid(10)));
}

// Unplugged while the identity request that puts the handle back in step waits
// for its block: the write fails at once, nothing is written, and the next
// detection tick finds the device gone.
void TestOldInStep::zentaLeavesWhileBackInStep()
{
    Fixture f(modelNamed("ZENTA_r20"));
    Image image = f.model.first;
    image.identity = zentaIdentity();
    QVERIFY(f.run.plug(image));
    f.lateThenSlow();
    f.cycle()->measure();
    QVERIFY(!f.run.window()->linkInStep());
    // The device leaves while the window still waits for the measurement's reply.
    OldGenHidDevice *device = f.device();
    QTimer::singleShot(ReadTimeoutMs, device, [device] { device->unplug(); });
    QElapsedTimer clock;
    clock.start();
    const QByteArray sent = f.run.write();
    QVERIFY(sent.isEmpty());
    QCOMPARE(f.run.result(), QStringLiteral("Failed"));
    QVERIFY(clock.elapsed() < 2 * PastLostMs + 4 * ReadTimeoutMs);
    f.run.window()->Connexion();
    QVERIFY(!f.run.window()->isConnected());
}

namespace {

// Humidity codes of the ZENTA_r20's measurement block (bytes 4 and 5, little end
// first) and what they show: code x 125 / 65536 - 6.
constexpr quint16 HumidityCodeBefore = 0x4000;
constexpr double HumidityBefore = 25.25;
constexpr quint16 HumidityCodeAfter = 0x8000;
constexpr double HumidityAfter = 56.5;

QByteArray zentaMeasurement(quint16 humidityCode)
{
    return with(blank(5), {{2, 0x00}, {3, 0x60}, {4, humidityCode & 0xFF}, {5, humidityCode >> 8}});
}

int requestsOf(const OldGenHidDevice *device, quint8 command, int from, int to = -1)
{
    const QList<QByteArray> &requests = device->requests();
    int count = 0;
    for (int i = from; i < (to < 0 ? requests.size() : to); ++i)
        count += quint8(requests.at(i).at(1)) == command;
    return count;
}

int firstRequestOf(const OldGenHidDevice *device, quint8 command, int from)
{
    for (int i = from; i < device->requests().size(); ++i) {
        if (quint8(device->requests().at(i).at(1)) == command)
            return i;
    }
    return -1;
}

double humidityShown(Fixture &f)
{
    return f.run.find<QLCDNumber>(QStringLiteral("lcdNumber_Humidity_ZENTA_r20"))->value();
}

// The measurement tick, as the page's timer gives it.
void measurementTick(Fixture &f)
{
    QTimer *timer = f.cycle()->measurementTimer();
    QVERIFY(timer);
    QMetaObject::invokeMethod(timer, "timeout");
}

// What becomes of the identity request of a click on Write while the handle is
// out of step and the device does not answer it at once.
enum class Fate {
    // The device is busy: the request is dropped.
    Lost,
    // Its reply comes only with the reply to the next request, just before or after it.
    HeldBefore,
    HeldAfter,
    // Its reply comes after the click gave up, before the next click.
    LateWhileIdle,
};

// A ZENTA_r20 read in step, then busy: the measurement tick's request is dropped
// and the handle is out of step.
void zentaBusy(Fixture &f, const Image &image)
{
    QVERIFY(f.run.plug(image));
    QVERIFY(f.run.window()->linkInStep());
    QCOMPARE(hex(f.run.window()->linkIdentity()), hex(image.identity.mid(1)));
    f.device()->setSilent(true);
    measurementTick(f);
    QVERIFY(!f.run.window()->linkInStep());
}

// A click on Write whose identity request meets `fate`: "Failed", and nothing is
// written.
void clickUnanswered(Fixture &f, Fate fate)
{
    OldGenHidDevice *device = f.device();
    device->setSilent(fate == Fate::Lost);
    if (fate == Fate::HeldBefore || fate == Fate::HeldAfter)
        device->holdNextReply(1, fate == Fate::HeldBefore);
    if (fate == Fate::LateWhileIdle)
        device->setReplyDelays({2 * ReadTimeoutMs});
    QVERIFY(f.run.write().isEmpty());
    QCOMPARE(f.run.result(), QStringLiteral("Failed"));
    if (fate == Fate::LateWhileIdle)
        QTRY_COMPARE(device->repliesDue(), 0);
}

// Once the device answers again (from its request `from` on): Write with no edit
// went through at the first try, the device holds what it held, and the page
// shows it: the status read back, the measurement of the next tick.
void zentaBackInStep(Fixture &f, const Image &image, const QByteArray &sent, int from)
{
    QCOMPARE(f.run.result(), QStringLiteral("OK"));
    const int written = firstRequestOf(f.device(), OldHidFrame::WriteConfiguration, from);
    QVERIFY(written >= 0);
    // One identity request put the handle back in step.
    QCOMPARE(requestsOf(f.device(), OldHidFrame::ReadIdentity, from, written), 1);
    QCOMPARE(hex(sent.mid(10)), hex(image.bytes.mid(10)));
    QCOMPARE(hex(f.device()->configuration().mid(10)), hex(image.bytes.mid(10)));
    const QString status = f.run.window()->statusBar()->currentMessage();
    QVERIFY2(status.startsWith(QLatin1String("ORQ-ZENTA V")) && status.endsWith(QLatin1String("Last setup : 31.12.2023 23:59")),
             qPrintable(status));
    f.device()->setMeasurement(zentaMeasurement(HumidityCodeAfter));
    measurementTick(f);
    QCOMPARE(humidityShown(f), HumidityAfter);
    QCOMPARE(requestsOf(f.device(), OldHidFrame::WriteConfiguration, from), 1);
}

} // namespace

Q_DECLARE_METATYPE(Fate)

void TestOldInStep::zentaIdentityLost_data()
{
    QTest::addColumn<QList<Fate>>("fates");
    // The device busy this long while the user clicks Write every 200 ms, after
    // the clicks of `fates`.
    QTest::addColumn<int>("busyMs");
    QTest::newRow("identity lost once") << QList<Fate>{Fate::Lost} << 0;
    QTest::newRow("identity lost twice") << QList<Fate>{Fate::Lost, Fate::Lost} << 0;
    QTest::newRow("identity lost five times in a row") << QList<Fate>{Fate::Lost, Fate::Lost, Fate::Lost, Fate::Lost, Fate::Lost} << 0;
    QTest::newRow("busy, then answering at once") << QList<Fate>{} << 10 * ReadTimeoutMs;
    QTest::newRow("lost, then a late identity just before the next one's")
        << QList<Fate>{Fate::Lost, Fate::HeldBefore} << 0;
    QTest::newRow("lost, then a late identity just after the next one's")
        << QList<Fate>{Fate::Lost, Fate::HeldAfter} << 0;
    // The late block is in before the next click, whose request is lost: no
    // block came for it, and nothing is written.
    QTest::newRow("lost, late while idle, lost again")
        << QList<Fate>{Fate::Lost, Fate::LateWhileIdle, Fate::Lost} << 0;
}

// The measurement's request and then identity requests are lost while the device
// is busy: once it answers again, the first try puts the handle back in step,
// whatever number of identity requests it never answered.
void TestOldInStep::zentaIdentityLost()
{
    QFETCH(QList<Fate>, fates);
    QFETCH(int, busyMs);
    Fixture f(modelNamed("ZENTA_r20"));
    Image image = f.model.first;
    image.identity = zentaIdentity();
    image.measurement = zentaMeasurement(HumidityCodeBefore);
    zentaBusy(f, image);
    for (Fate fate : qAsConst(fates)) {
        if (!QTest::currentTestFailed())
            clickUnanswered(f, fate);
    }
    if (QTest::currentTestFailed())
        return;
    OldGenHidDevice *device = f.device();
    int from = -1;
    QByteArray sent;
    if (busyMs > 0) {
        device->setSilent(true);
        QTimer::singleShot(busyMs, device, [device, &from] {
            device->setSilent(false);
            from = device->requests().size();
        });
        QElapsedTimer clock;
        clock.start();
        // The click whose identity request came once the device answers goes through.
        while (from < 0 && !clock.hasExpired(10 * busyMs)) {
            sent = f.run.write();
            if (from < 0) {
                QVERIFY(sent.isEmpty());
                QCOMPARE(f.run.result(), QStringLiteral("Failed"));
                QTest::qWait(200);
            }
        }
        QVERIFY(from >= 0);
        if (f.run.result() != QLatin1String("OK"))
            sent = f.run.write();
    } else {
        device->setSilent(false);
        from = device->requests().size();
        sent = f.run.write();
    }
    zentaBackInStep(f, image, sent, from);
}

void TestOldInStep::zentaLateIdentityAroundNextAnswer_data()
{
    QTest::addColumn<bool>("measurement");
    // Where the late identity block comes: just before the request's own reply, which
    // follows only half a read's wait later, or just after it. (A reply right after the
    // block is refused as a reply with a report too many, whether the block itself is
    // refused or not.)
    QTest::addColumn<bool>("before");
    for (bool measurement : {false, true}) {
        const char *question = measurement ? "measurement" : "refused write";
        QTest::addRow("%s, late identity just before its slow reply", question) << measurement << true;
        QTest::addRow("%s, late identity just after its reply", question) << measurement << false;
    }
}

// An identity request lost, then one whose reply comes long after its wait, with
// the reply to the request that follows the handle back in step: that block is
// no answer to it. Before the reply, only the refusal of an identity block where
// another reply is awaited keeps it from passing for that reply; after it, the
// reply is refused for the report too many. A refused write shows no "OK", no
// measurement shows the identity's bytes, and the try after goes through.
void TestOldInStep::zentaLateIdentityAroundNextAnswer()
{
    QFETCH(bool, measurement);
    QFETCH(bool, before);
    Fixture f(modelNamed("ZENTA_r20"));
    Image image = f.model.first;
    image.identity = zentaIdentity();
    image.measurement = zentaMeasurement(HumidityCodeBefore);
    zentaBusy(f, image);
    if (QTest::currentTestFailed())
        return;
    clickUnanswered(f, Fate::Lost);
    if (QTest::currentTestFailed())
        return;
    OldGenHidDevice *device = f.device();
    device->setSilent(false);
    // The next identity request's reply comes with the reply after the one that follows it.
    device->holdNextReply(2, before);
    QVERIFY(f.run.write().isEmpty());
    QCOMPARE(f.run.result(), QStringLiteral("Failed"));
    const int from = device->requests().size();
    // The identity request that puts the handle back in step is answered at once; a
    // reply after the block, half a read's wait after its request.
    if (before)
        device->setReplyDelays({0, ReadTimeoutMs / 2});
    if (measurement) {
        const double shown = humidityShown(f);
        device->setMeasurement(zentaMeasurement(HumidityCodeAfter));
        measurementTick(f);
        QVERIFY2(humidityShown(f) == shown || humidityShown(f) == HumidityAfter,
                 qPrintable(QString::number(humidityShown(f))));
        QCOMPARE(requestsOf(device, OldHidFrame::ReadMeasurement, from), 1);
        device->setMeasurement(zentaMeasurement(HumidityCodeBefore));
    } else {
        device->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
        const QByteArray refused = f.run.write();
        QCOMPARE(hex(refused.mid(10)), hex(image.bytes.mid(10)));
        QVERIFY(f.run.result() != QLatin1String("OK"));
        device->setAcknowledge(OldHidFrame::WriteConfiguration, 0);
    }
    QTRY_COMPARE(device->repliesDue(), 0);
    const int next = device->requests().size();
    const QByteArray sent = f.run.write();
    zentaBackInStep(f, image, sent, next);
}

// As above, the late identity block coming just before the slow reply to the
// configuration read that follows an accepted write: it is no configuration. The
// page knows none, and writes nothing until a read succeeds.
void TestOldInStep::zentaLateIdentityAtReadBack()
{
    Fixture f(modelNamed("ZENTA_r20"));
    Image image = f.model.first;
    image.identity = zentaIdentity();
    zentaBusy(f, image);
    if (QTest::currentTestFailed())
        return;
    clickUnanswered(f, Fate::Lost);
    if (QTest::currentTestFailed())
        return;
    OldGenHidDevice *device = f.device();
    device->setSilent(false);
    // Held until the configuration read, after the identity request that puts the
    // handle back in step, the write and the identity read of the read-back.
    device->holdNextReply(4, true);
    QVERIFY(f.run.write().isEmpty());
    device->setReplyDelays({0, 0, 0, ReadTimeoutMs / 2});
    const int from = device->requests().size();
    const QByteArray sent = f.run.write();
    QCOMPARE(f.run.result(), QStringLiteral("OK"));
    QCOMPARE(hex(sent.mid(10)), hex(image.bytes.mid(10)));
    QCOMPARE(requestsOf(device, OldHidFrame::ReadConfiguration, from), 1);
    QTRY_COMPARE(device->repliesDue(), 0);
    QVERIFY(f.run.write().isEmpty());
    QCOMPARE(f.run.boxes().count(), 1);
    QCOMPARE(f.run.boxes().last().title, QStringLiteral("Configuration not read"));
    QCOMPARE(hex(device->configuration().mid(10)), hex(image.bytes.mid(10)));
}

QTEST_MAIN(TestOldInStep)
#include "tst_oldinstep.moc"
