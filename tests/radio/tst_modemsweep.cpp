#include <QtTest>

#include <memory>

#include "device/OrqObject.h"
#include "support/DeviceEmulator.h"
#include "support/EmulatedModem.h"
#include "support/EmulatorLink.h"
#include "support/TestShard.h"
#include "widgets/WdgRadioCfg.h"

using FrameFault = DeviceEmulator::FrameFault;
Q_DECLARE_METATYPE(FrameFault)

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
    DeviceEmulator emu;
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

    // The pull: its result and the files it gave (none on failure).
    int pull(QList<QByteArray> *pulled)
    {
        const QMetaObject::Connection c = QObject::connect(
            panel, &WdgRadioCfg::confSet,
            [pulled](QString conf, QByteArray authority, QByteArray client, QByteArray key) {
                *pulled << (conf.isNull() ? QByteArray() : conf.toUtf8()) << authority << client
                        << key;
            });
        const int result = panel->pullMqttConfig();
        QObject::disconnect(c);
        return result;
    }

    // The push: a new device.conf and authority certificate, the client certificate
    // left as it is, the client key emptied.
    int push()
    {
        return panel->pushMqttConfig(QString::fromUtf8(NewConf), bytes(190, 3), QByteArray(),
                                     QByteArray(""));
    }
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
    if (!rig.panel)
        return -1;
    QList<QByteArray> pulled;
    if ((push ? rig.push() : rig.pull(&pulled)) != 0)
        return -1;
    return rig.emu.requests().size();
}

QString described(const QString &transport, int k)
{
    return QStringLiteral("%1, frame %2").arg(transport).arg(k);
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
    QFETCH(QString, transport);
    QFETCH(int, fault);

    const int frames = framesOf(transport, false);
    QVERIFY2(frames > 0, "the pull without fault");
    int failed = 0;
    for (int k = 0; k < frames; ++k) {
        Rig rig(transport, WaitMs, Polls);
        QVERIFY(rig.panel);
        if (fault < 0)
            rig.emu.faults().dropAfterRequests = k;
        else
            rig.emu.faultResponseFrame(FrameFault(fault), k, LateMs);
        QList<QByteArray> pulled;
        const int result = rig.pull(&pulled);
        const QString step = described(transport, k);
        if (result != 0) {
            ++failed;
            QVERIFY2(result == -1 && pulled.isEmpty(), qPrintable(step));
            continue;
        }
        const QList<QByteArray> expected{Conf, modemFiles().value("server.cer"), QByteArray(),
                                         modemFiles().value("module.key")};
        QVERIFY2(pulled.size() == 4, qPrintable(step));
        for (int i = 0; i < 4; ++i)
            QVERIFY2(pulled[i] == expected[i] && pulled[i].isNull() == expected[i].isNull(),
                     qPrintable(step + QStringLiteral(", file %1: %2").arg(i).arg(
                                           QString::fromLatin1(pulled[i].toHex()))));
    }
    // Faults that reach the data do fail some runs.
    QVERIFY(failed > 0);
}

void TestModemSweep::push_data()
{
    addRows(18);
}

void TestModemSweep::push()
{
    QFETCH(QString, transport);
    QFETCH(int, fault);

    const int frames = framesOf(transport, true);
    QVERIFY2(frames > 0, "the push without fault");
    int failed = 0;
    for (int k = 0; k < frames; ++k) {
        Rig rig(transport, WaitMs, Polls);
        QVERIFY(rig.panel);
        if (fault < 0)
            rig.emu.faults().dropAfterRequests = k;
        else
            rig.emu.faultResponseFrame(FrameFault(fault), k, LateMs);
        const int result = rig.push();
        const QString step = described(transport, k);
        if (result != 0) {
            ++failed;
            QVERIFY2(result == -1, qPrintable(step));
            continue;
        }
        QVERIFY2(rig.modem.installs() == QList<quint8>{0x0B}, qPrintable(step));
        QVERIFY2(rig.modem.files() == pushedFiles(), qPrintable(step));
    }
    QVERIFY(failed > 0);
}

void TestModemSweep::lostPollFailsThePull_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("fault");

    // Links that stay open after a read's time-out.
    int ordinal = 36;
    for (const char *t : {"hid", "ble"}) {
        for (FrameFault f : {FrameFault::Lost, FrameFault::Late})
            if (inShard(ordinal++))
                QTest::addRow("%s, %s", t, f == FrameFault::Lost ? "lost" : "late")
                    << QString(t) << int(f);
    }
}

// The modem hands out 2 bytes a poll; the answer to one poll amid the certificate's
// first chunk does not come in time.
void TestModemSweep::lostPollFailsThePull()
{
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
    QList<QByteArray> pulled;
    QCOMPARE(rig.pull(&pulled), -1);
    QVERIFY(armed);
    QVERIFY(pulled.isEmpty());
}

QTEST_MAIN(TestModemSweep)
#include "tst_modemsweep.moc"
