#include <QtTest>

#include <functional>
#include <memory>

#include "device/OrqObject.h"
#include "support/DeviceEmulator.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatedModem.h"
#include "support/EmulatorLink.h"
#include "support/TestShard.h"
#include "widgets/WdgRadioCfg.h"

using FrameFault = DeviceEmulator::FrameFault;

// The MQTT pull and push through the modem tunnel over the serial link (pseudo-
// terminal), the HID link (fake hidapi) and the Bluetooth LE link (fake backend),
// with one device frame after another lost, late, cut, refused or replaced by
// another command's, or the link dropped at one request after another: the tool ends
// with exactly the modem's files, the modem with exactly the files pushed, or the
// operation fails. Rows are shared out between runs by ORQ_TEST_SHARD ("k/n").
class TestModemSweep : public QObject
{
    Q_OBJECT
private slots:
    void pull_data();
    void pull();
    void push_data();
    void push();
    void lostPollFailsThePull_data();
    void lostPollFailsThePull();
    void samePollReplacedInEveryRead_data();
    void samePollReplacedInEveryRead();

private:
    void addRows(int first);
};

namespace {

// Short waits keep the sweep short; an honest answer that comes later than this on a
// loaded machine only turns a run into a failure, which the checks accept.
constexpr quint32 WaitMs = 30;
constexpr int LateMs = 3 * WaitMs;
// Bytes the modem hands out per poll: a poll that goes missing takes a few bytes (what
// an answer can lose unnoticed) or many.
const QList<int> Polls{2, 64};

QByteArray bytes(int size, int seed)
{
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i)
        out[i] = char((i * 7 + seed) & 0xFF);
    // Line ends and an OK line inside the data.
    if (size > 40)
        out.replace(20, 6, "\r\nOK\r\n");
    return out;
}

const QByteArray Conf = "\"ClientId\":\"dev-1\"\r\n\"Host\":\"broker.example.invalid\"\r\n";
const QByteArray NewConf = "\"ClientId\":\"dev-2\"\r\n\"Host\":\"other.example.invalid\"\r\n";

// What the modem holds before each run: device.conf, a certificate, no client
// certificate, a client key.
QMap<QByteArray, QByteArray> modemFiles()
{
    return {{"device.conf", Conf}, {"server.cer", bytes(100, 1)}, {"module.key", bytes(30, 2)}};
}

// A page with the modem behind one of the links.
struct Rig
{
    // A device that tells its identity: after a lost answer it is put back in step.
    EmulatedDevice emu;
    EmulatedModem modem{&emu};
    std::unique_ptr<EmulatorLink> link;
    std::unique_ptr<OrqObject> page;
    WdgRadioCfg *panel = nullptr;

    Rig(const QString &transport, quint32 waitMs, const QList<int> &outputPattern)
        : emu(EmulatorLink::linkTypeOf(transport))
    {
        modem.files() = modemFiles();
        modem.behaviour().outputPattern = outputPattern;
        modem.enableInstall();
        link = std::make_unique<EmulatorLink>(&emu, transport);
        if (!link->comm())
            return;
        page = std::make_unique<OrqObject>(link->comm(), 28, 0, 0x100, 14, 0x100, 0, quint32(-1));
        page->setOwnsComm(false);
        panel = new WdgRadioCfg(page.get());
        panel->setDevice(page.get(), 16, false, false, true, false, false);
        panel->setModemWaits(waitMs, waitMs, waitMs);
    }
    ~Rig()
    {
        page.reset();
        link.reset();
    }

    // The pull (the files it gave in `pulled`, none on failure) or the push: a new
    // device.conf and authority certificate, the client certificate left as it is, the
    // client key emptied.
    int run(bool push)
    {
        if (push)
            return panel->pushMqttConfig(QString::fromUtf8(NewConf), bytes(190, 3),
                                         QByteArray(), QByteArray(""));
        const QMetaObject::Connection c = QObject::connect(
            panel, &WdgRadioCfg::confSet,
            [this](QString conf, QByteArray authority, QByteArray client, QByteArray key) {
                pulled << (conf.isNull() ? QByteArray() : conf.toUtf8()) << authority << client
                       << key;
            });
        const int result = panel->pullMqttConfig();
        QObject::disconnect(c);
        return result;
    }
    QList<QByteArray> pulled;
};

// What the modem holds after a push that succeeded.
QMap<QByteArray, QByteArray> pushedFiles()
{
    return {{"device.conf", NewConf}, {"server.cer", bytes(190, 3)}};
}

// Frames of one whole operation without fault: one answer frame per request.
int framesOf(const QString &transport, bool push)
{
    Rig rig(transport, 2000, Polls);
    if (!rig.panel || rig.run(push) != 0)
        return -1;
    return rig.emu.requests().size();
}

// The row's fault on each frame of the operation in turn, each time on a fresh rig:
// the operation fails, or `exact` holds for what it did. Faults that reach the data
// fail some runs.
void sweep(bool push, const std::function<bool(Rig &)> &exact)
{
    if (!QTest::currentDataTag())
        QSKIP("No row in this run's share");
    QFETCH(QString, transport);
    QFETCH(int, fault);

    const int frames = framesOf(transport, push);
    QVERIFY2(frames > 0, "the operation without fault");
    int failed = 0;
    for (int k = 0; k < frames; ++k) {
        Rig rig(transport, WaitMs, Polls);
        QVERIFY(rig.panel);
        if (fault < 0)
            rig.emu.faults().dropAfterRequests = k;
        else
            rig.emu.faultResponseFrame(FrameFault(fault), k, LateMs);
        const int result = rig.run(push);
        const QByteArray step = QStringLiteral("%1, frame %2").arg(transport).arg(k).toUtf8();
        if (result == 0) {
            QVERIFY2(exact(rig), step.constData());
        } else {
            ++failed;
            QVERIFY2(result == -1 && rig.pulled.isEmpty(), step.constData());
        }
    }
    QVERIFY(failed > 0);
}

} // namespace

// The rows of one operation, numbered from `first` among the suite's rows.
void TestModemSweep::addRows(int first)
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("fault"); // -1: the link dropped
    const QList<QPair<const char *, int>> faults{
        {"lost", int(FrameFault::Lost)},
        {"late", int(FrameFault::Late)},
        {"cut", int(FrameFault::Cut)},
        {"refused", int(FrameFault::Unacknowledged)},
        {"another command's", int(FrameFault::OtherCommand)},
        {"link dropped", -1}};
    int ordinal = first;
    for (const QString &t : EmulatorLink::transports())
        for (const auto &f : faults)
            if (inShard(ordinal++))
                QTest::addRow("%s, %s", qPrintable(t), f.first) << t << f.second;
}

void TestModemSweep::pull_data()
{
    addRows(0);
}

void TestModemSweep::pull()
{
    sweep(false, [](Rig &rig) {
        const QMap<QByteArray, QByteArray> files = modemFiles();
        const QList<QByteArray> expected{files.value("device.conf"), files.value("server.cer"),
                                         QByteArray(), files.value("module.key")};
        if (rig.pulled.size() != 4)
            return false;
        for (int i = 0; i < 4; ++i)
            if (rig.pulled[i] != expected[i] || rig.pulled[i].isNull() != expected[i].isNull())
                return false;
        return true;
    });
}

void TestModemSweep::push_data()
{
    addRows(18);
}

void TestModemSweep::push()
{
    sweep(true, [](Rig &rig) {
        return rig.modem.installs() == QList<quint8>{0x0B} && rig.modem.files() == pushedFiles();
    });
}

void TestModemSweep::lostPollFailsThePull_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("fault");

    // Links that stay open after a read's time-out; the rows are short: one share.
    if (!inShard(36))
        return;
    for (const char *t : {"hid", "ble"}) {
        for (FrameFault f : {FrameFault::Lost, FrameFault::Late})
            QTest::addRow("%s, %s", t, f == FrameFault::Lost ? "lost" : "late")
                << QString(t) << int(f);
    }
}

// The modem hands out 2 bytes a poll; the answer to one poll amid the certificate's
// first chunk does not come in time.
void TestModemSweep::lostPollFailsThePull()
{
    if (!QTest::currentDataTag())
        QSKIP("No row in this run's share");
    QFETCH(QString, transport);
    QFETCH(int, fault);

    Rig rig(transport, WaitMs, {2});
    QVERIFY(rig.panel);
    bool armed = false;
    QObject::connect(&rig.emu, &DeviceEmulator::requestReceived, [&](quint8 command) {
        if (armed || command != 6
            || !rig.emu.requests().last().payload.startsWith("AT+CFSRFILE=3,\"server.cer\""))
            return;
        armed = true;
        // Its confirmation, an empty poll, 9 polls of "\r\n+CFSRFILE: 180\r\n", then the
        // poll of bytes 38 and 39.
        rig.emu.faultResponseFrame(FrameFault(fault), 2 + 9 + 19, LateMs);
    });
    QCOMPARE(rig.run(false), -1);
    QVERIFY(armed);
    QVERIFY(rig.pulled.isEmpty());
}

void TestModemSweep::samePollReplacedInEveryRead_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("poll");

    if (!inShard(37))
        return;
    // Counted from the read command's own frame: its confirmation, an empty poll, then
    // 2 bytes a poll.
    const QList<QPair<const char *, int>> polls{{"bytes 0 and 1", 11},
                                                {"bytes 18 and 19", 20},
                                                {"bytes 98 and 99", 60}};
    for (const QString &t : EmulatorLink::transports())
        for (const auto &p : polls)
            QTest::addRow("%s, %s", qPrintable(t), p.first) << t << p.second;
}

// A device that puts another command's 2-byte frame in place of the same poll of every
// read of the certificate: the pull gives the modem's exact bytes or fails.
void TestModemSweep::samePollReplacedInEveryRead()
{
    if (!QTest::currentDataTag())
        QSKIP("No row in this run's share");
    QFETCH(QString, transport);
    QFETCH(int, poll);

    Rig rig(transport, WaitMs, {2});
    QVERIFY(rig.panel);
    int reads = 0;
    QObject::connect(&rig.emu, &DeviceEmulator::requestReceived, [&](quint8 command) {
        if (command != 6
            || !rig.emu.requests().last().payload.startsWith("AT+CFSRFILE=3,\"server.cer\""))
            return;
        ++reads;
        rig.emu.faultResponseFrame(FrameFault::OtherCommand, poll);
    });
    const int result = rig.run(false);
    QVERIFY(reads >= 2);
    if (result == 0) {
        const QMap<QByteArray, QByteArray> files = modemFiles();
        QCOMPARE(rig.pulled.value(1), files.value("server.cer"));
    } else {
        QCOMPARE(result, -1);
        QVERIFY(rig.pulled.isEmpty());
    }
}

QTEST_MAIN(TestModemSweep)
#include "tst_modemsweep.moc"
