#include <QtTest>

#include "device/OrqObject.h"
#include "support/DeviceEmulator.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatedModem.h"
#include "support/EmulatorComm.h"
#include "support/EmulatorLink.h"
#include "widgets/WdgRadioCfg.h"

// The cellular modem file tunnel of the radio panel against the emulated modem.
class TestModemTunnel : public QObject
{
    Q_OBJECT
private slots:
    void readFile_data();
    void readFile();
    void readFileFailures_data();
    void readFileFailures();
    void readsThatDisagree_data();
    void readsThatDisagree();
    void writeFile_data();
    void writeFile();
    void writeFileFailures_data();
    void writeFileFailures();
    void roundTripOfTextWithLineEnds();
    void binaryFilesTravelUnchanged();
    void answersWithPauses_data();
    void answersWithPauses();
    void ping_data();
    void ping();
    void fileSystemStartAndEnd_data();
    void fileSystemStartAndEnd();
    void enter();
    void enterWithoutAnswer();
    void modemRead_data();
    void modemRead();
    void refusedDeviceFrames_data();
    void refusedDeviceFrames();
    void piecesFitTheDevice_data();
    void piecesFitTheDevice();
    void staleBytesBehindAnAbsentAnswer_data();
    void staleBytesBehindAnAbsentAnswer();
    void pageWithoutLink();
    void givenUpAnswerNotTakenByThePage_data();
    void givenUpAnswerNotTakenByThePage();
};

namespace {

const quint32 WaitMs = 150;

// The device page, with the buffer size that its identification would have read.
class ModemPage : public OrqObject
{
public:
    explicit ModemPage(Comm *comm) : OrqObject(comm, 28, 0, 0x100, 14, 0x100, 0, quint32(-1)) {}
    void setBufferSize(int size) { bufferSize = size; }
};

// A page with a link to the emulated device and its radio panel.
struct Bench
{
    DeviceEmulator emu{'u'};
    EmulatedModem modem{&emu};
    EmulatorComm *comm = new EmulatorComm(&emu);
    ModemPage page{comm};
    WdgRadioCfg *panel = new WdgRadioCfg(&page);

    Bench()
    {
        comm->open();
        panel->setDevice(&page, 16, false, false, true, false, false);
        panel->setModemWaits(WaitMs, WaitMs, WaitMs);
    }
};

QByteArray pattern(int size)
{
    QByteArray out;
    for (int i = 0; i < size; ++i)
        out.append(char('A' + i % 26));
    return out;
}

QList<QByteArray> lines(std::initializer_list<const char *> list)
{
    QList<QByteArray> out;
    for (const char *l : list)
        out.append(QByteArray(l));
    return out;
}

// The read commands of a file, as "length,offset" each.
QList<QByteArray> chunkReads(std::initializer_list<const char *> list)
{
    QList<QByteArray> out;
    for (const char *r : list)
        out.append("AT+CFSRFILE=3,\"server.cer\",1," + QByteArray(r));
    return out;
}

} // namespace

void TestModemTunnel::readFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("outputChunk");
    QTest::addColumn<QList<QByteArray>>("reads");

    // Each chunk is read again over other bounds: its first 9 bytes, then the rest; a
    // chunk of at most 9 bytes from one byte before it.
    QTest::newRow("empty file: no read command") << 0 << 16 << QList<QByteArray>();
    QTest::newRow("1 byte: no other bounds") << 1 << 16 << chunkReads({"1,0", "1,0"});
    QTest::newRow("10 bytes") << 10 << 16 << chunkReads({"10,0", "9,0", "1,9"});
    QTest::newRow("180 bytes: one chunk") << 180 << 16 << chunkReads({"180,0", "9,0", "171,9"});
    QTest::newRow("181 bytes: 180 then 1")
        << 181 << 16 << chunkReads({"180,0", "9,0", "171,9", "1,180", "2,179"});
    QTest::newRow("answers of 1 byte per poll")
        << 400 << 1
        << chunkReads({"180,0", "9,0", "171,9", "180,180", "9,180", "171,189", "40,360", "9,360",
                       "31,369"});
    QTest::newRow("whole answer in one poll")
        << 200 << 255 << chunkReads({"180,0", "9,0", "171,9", "20,180", "9,180", "11,189"});
}

void TestModemTunnel::readFile()
{
    QFETCH(int, size);
    QFETCH(int, outputChunk);
    QFETCH(QList<QByteArray>, reads);

    Bench b;
    b.modem.behaviour().outputChunk = outputChunk;
    b.modem.files()["server.cer"] = pattern(size);
    QByteArray data("left over");
    QCOMPARE(b.panel->modemReadFile("server.cer", &data), WdgRadioCfg::ModemOk);
    QCOMPARE(data, pattern(size));
    QCOMPARE(b.modem.commandsStartingWith("AT+CFSRFILE"), reads);
}

void TestModemTunnel::readFileFailures_data()
{
    QTest::addColumn<int>("size"); // -1: no such file
    QTest::addColumn<QByteArray>("omitOkAfter");
    QTest::addColumn<int>("lengthDelta");
    QTest::addColumn<int>("dataDelta");
    QTest::addColumn<int>("presenceErrors");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("dropAfter");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("chunkReads"); // -1: not checked

    QTest::newRow("absent file") << -1 << QByteArray() << 0 << 0 << 0 << false << -1 << -3 << 0;
    QTest::newRow("announced length differs") << 181 << QByteArray() << 1 << 0 << 0 << false << -1 << -1 << 1;
    QTest::newRow("chunk without OK") << 181 << QByteArray("AT+CFSRFILE") << 0 << 0 << 0 << false << -1 << -1 << 1;
    // The bytes end 2 early: "OK\r\n" stands where the OK's "\r\n" should be.
    QTest::newRow("chunk 2 bytes short") << 181 << QByteArray() << 0 << -2 << 0 << false << -1 << -1 << 1;
    // ERROR once for a file that is there is no "absent".
    QTest::newRow("presence answered ERROR once") << 10 << QByteArray() << 0 << 0 << 1 << false << -1 << -1 << 0;
    QTest::newRow("presence query without OK or ERROR") << 10 << QByteArray() << 0 << 0 << 0 << true << -1 << -1 << 0;
    QTest::newRow("link dropped mid-read") << 400 << QByteArray() << 0 << 0 << 0 << false << 30 << -2 << -1;
}

void TestModemTunnel::readFileFailures()
{
    QFETCH(int, size);
    QFETCH(QByteArray, omitOkAfter);
    QFETCH(int, lengthDelta);
    QFETCH(int, dataDelta);
    QFETCH(int, presenceErrors);
    QFETCH(bool, silent);
    QFETCH(int, dropAfter);
    QFETCH(int, result);
    QFETCH(int, chunkReads);

    Bench b;
    if (size >= 0)
        b.modem.files()["module.key"] = pattern(size);
    b.modem.behaviour().omitOkAfter = omitOkAfter;
    b.modem.behaviour().readLengthDelta = lengthDelta;
    b.modem.behaviour().readDataDelta = dataDelta;
    b.modem.behaviour().presenceErrors = presenceErrors;
    b.modem.behaviour().silent = silent;
    b.emu.faults().dropAfterRequests = dropAfter;
    QByteArray data;
    QCOMPARE(b.panel->modemReadFile("module.key", &data), result);
    if (chunkReads >= 0)
        QCOMPARE(b.modem.commandsStartingWith("AT+CFSRFILE").size(), chunkReads);
}

void TestModemTunnel::readsThatDisagree_data()
{
    QTest::addColumn<QByteArray>("atRead"); // "length,offset" of the read that first sees
    QTest::addColumn<int>("changed");       // this byte of the file changed

    QTest::newRow("in a chunk's first 9 bytes") << QByteArray("9,0") << 5;
    QTest::newRow("after a chunk's first 9 bytes") << QByteArray("171,9") << 100;
    QTest::newRow("the byte before a short chunk") << QByteArray("2,179") << 179;
}

// A byte that differs between its two reads fails the read, wherever it lies.
void TestModemTunnel::readsThatDisagree()
{
    QFETCH(QByteArray, atRead);
    QFETCH(int, changed);

    Bench b;
    b.modem.files()["server.cer"] = pattern(181);
    const QByteArray trigger = chunkReads({atRead.constData()}).first() + '\r';
    QObject::connect(&b.emu, &DeviceEmulator::requestReceived, [&](quint8 command) {
        if (command == 6 && b.emu.requests().last().payload == trigger)
            b.modem.files()["server.cer"][changed] = '#';
    });
    QByteArray data;
    QCOMPARE(b.panel->modemReadFile("server.cer", &data), WdgRadioCfg::ModemBadAnswer);
}

void TestModemTunnel::writeFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QList<QByteArray>>("commands");
    QTest::addColumn<QList<int>>("pieces");

    const char *gfis = "AT+CFSGFIS=3,\"buffermodule.key\"";
    const char *dfile = "AT+CFSDFILE=3,\"buffermodule.key\"";
    QList<int> full; // a 10240-byte chunk: 56 pieces of 180 and one of 160
    for (int i = 0; i < 56; ++i)
        full << 180;
    full << 160;

    // Each write ends with a presence query: the file holds what was sent, or is gone.
    QTest::newRow("empty data, absent file: presence queries only")
        << 0 << false << lines({gfis, gfis}) << QList<int>();
    QTest::newRow("empty data, existing file: deleted, nothing written")
        << 0 << true << lines({gfis, dfile, gfis}) << QList<int>();
    QTest::newRow("1 byte") << 1 << false
        << lines({gfis, "AT+CFSWFILE=3,\"buffermodule.key\",1,1,10000", gfis}) << QList<int>{1};
    QTest::newRow("181 bytes over an existing file")
        << 181 << true
        << lines({gfis, dfile, "AT+CFSWFILE=3,\"buffermodule.key\",1,181,10000", gfis})
        << QList<int>{180, 1};
    QTest::newRow("10240 bytes: one write command")
        << 10240 << false
        << lines({gfis, "AT+CFSWFILE=3,\"buffermodule.key\",1,10240,10000", gfis}) << full;
    QTest::newRow("10241 bytes: two write commands")
        << 10241 << false
        << lines({gfis, "AT+CFSWFILE=3,\"buffermodule.key\",1,10240,10000",
                  "AT+CFSWFILE=3,\"buffermodule.key\",1,1,10000", gfis})
        << (QList<int>(full) << 1);
}

void TestModemTunnel::writeFile()
{
    QFETCH(int, size);
    QFETCH(bool, existing);
    QFETCH(QList<QByteArray>, commands);
    QFETCH(QList<int>, pieces);

    Bench b;
    if (existing)
        b.modem.files()["buffermodule.key"] = "old content that must go";
    const QByteArray data = pattern(size);
    QCOMPARE(b.panel->modemWriteFile("buffermodule.key", data), WdgRadioCfg::ModemOk);
    QCOMPARE(b.modem.commands(), commands);
    QCOMPARE(b.modem.dataPieces(), pieces);
    if (size == 0)
        QVERIFY(!b.modem.files().contains("buffermodule.key"));
    else
        QCOMPARE(b.modem.files().value("buffermodule.key"), data);
}

void TestModemTunnel::writeFileFailures_data()
{
    QTest::addColumn<QByteArray>("omitOkAfter");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("dropAfter");
    QTest::addColumn<int>("result");

    QTest::newRow("no OK after the data") << QByteArray("AT+CFSWFILE") << false << -1 << -1;
    QTest::newRow("delete without OK") << QByteArray("AT+CFSDFILE") << true << -1 << -1;
    QTest::newRow("link dropped among the pieces") << QByteArray() << false << 12 << -2;
}

void TestModemTunnel::writeFileFailures()
{
    QFETCH(QByteArray, omitOkAfter);
    QFETCH(bool, existing);
    QFETCH(int, dropAfter);
    QFETCH(int, result);

    Bench b;
    if (existing)
        b.modem.files()["bufferserver.cer"] = "x";
    b.modem.behaviour().omitOkAfter = omitOkAfter;
    b.emu.faults().dropAfterRequests = dropAfter;
    QCOMPARE(b.panel->modemWriteFile("bufferserver.cer", pattern(2000)), result);
}

void TestModemTunnel::roundTripOfTextWithLineEnds()
{
    Bench b;
    // Line ends and the text "OK" inside a file must not confuse the chunk reader.
    QByteArray text;
    for (int i = 0; i < 30; ++i)
        text += "line " + QByteArray::number(i) + " OK\r\n\r\nOK\r\n";
    QCOMPARE(b.panel->modemWriteFile("device.conf", text), 0);
    QByteArray back;
    QCOMPARE(b.panel->modemReadFile("device.conf", &back), 0);
    QCOMPARE(back, text);
}

void TestModemTunnel::binaryFilesTravelUnchanged()
{
    // A DER certificate: zero bytes, line ends and any other byte value.
    QByteArray der;
    for (int i = 0; i < 700; ++i)
        der.append(char((i * 37) & 0xFF));
    der.replace(100, 8, QByteArray("\r\nOK\r\n\0\0", 8));
    Bench b;
    QCOMPARE(b.panel->modemWriteFile("bufferserver.cer", der), 0);
    QCOMPARE(b.modem.files().value("bufferserver.cer"), der);
    QByteArray back;
    QCOMPARE(b.panel->modemReadFile("bufferserver.cer", &back), 0);
    QCOMPARE(back.toHex(), der.toHex());
}

void TestModemTunnel::answersWithPauses_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<bool>("refuseDelete");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("staged"); // the file afterwards

    // The modem stops between an answer and its OK: what follows the pause
    // belongs to the same command, never to the next one.
    QTest::newRow("write over a file the modem will not delete")
        << true << true << -1 << QByteArray("old bytes");
    QTest::newRow("write over a file") << true << false << 0 << QByteArray("new bytes");
    QTest::newRow("read") << false << false << 0 << QByteArray("old bytes");
}

void TestModemTunnel::answersWithPauses()
{
    QFETCH(bool, write);
    QFETCH(bool, refuseDelete);
    QFETCH(int, result);
    QFETCH(QByteArray, staged);

    Bench b;
    b.modem.behaviour().pauseBeforeResult = 3;
    b.modem.behaviour().refuseDelete = refuseDelete;
    b.modem.files()["bufferserver.cer"] = "old bytes";
    if (write) {
        QCOMPARE(b.panel->modemWriteFile("bufferserver.cer", "new bytes"), result);
        if (result < 0)
            QVERIFY(b.modem.commandsStartingWith("AT+CFSWFILE").isEmpty());
    } else {
        QByteArray data;
        QCOMPARE(b.panel->modemReadFile("bufferserver.cer", &data), result);
        QCOMPARE(data, staged);
    }
    QCOMPARE(b.modem.files().value("bufferserver.cer"), staged);
    // The next command gets its own answer.
    QCOMPARE(b.panel->modemFsTerminate(), 0);
}

void TestModemTunnel::ping_data()
{
    QTest::addColumn<int>("ignored");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("attempts");

    QTest::newRow("first try") << 0 << true << 1;
    QTest::newRow("third try") << 2 << true << 3;
    QTest::newRow("never") << 3 << false << 3;
}

void TestModemTunnel::ping()
{
    QFETCH(int, ignored);
    QFETCH(bool, ok);
    QFETCH(int, attempts);

    Bench b;
    b.modem.behaviour().ignoredPings = ignored;
    bool answered = !ok;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(b.panel->modemPing(&answered), 0);
    QCOMPARE(answered, ok);
    QCOMPARE(b.modem.commands().size(), attempts);
    // Every attempt that gets no OK waits for the whole answer time.
    QVERIFY(clock.elapsed() >= qint64(WaitMs) * ignored * 9 / 10);
    QVERIFY(b.comm->isOpen());
}

void TestModemTunnel::fileSystemStartAndEnd_data()
{
    QTest::addColumn<bool>("initError");
    QTest::addColumn<QByteArray>("omitOkAfter");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("init");
    QTest::addColumn<int>("term");

    QTest::newRow("OK") << false << QByteArray() << false << 0 << 0;
    QTest::newRow("start answered ERROR is accepted") << true << QByteArray() << false << 0 << 0;
    QTest::newRow("end without OK") << false << QByteArray("AT+CFSTERM") << false << 0 << -1;
    QTest::newRow("silent modem") << false << QByteArray() << true << -1 << -1;
}

void TestModemTunnel::fileSystemStartAndEnd()
{
    QFETCH(bool, initError);
    QFETCH(QByteArray, omitOkAfter);
    QFETCH(bool, silent);
    QFETCH(int, init);
    QFETCH(int, term);

    Bench b;
    b.modem.behaviour().initAnswersError = initError;
    b.modem.behaviour().omitOkAfter = omitOkAfter;
    b.modem.behaviour().silent = silent;
    QCOMPARE(b.panel->modemFsInit(), init);
    QCOMPARE(b.panel->modemFsTerminate(), term);
}

void TestModemTunnel::enter()
{
    Bench b;
    QCOMPARE(b.panel->modemEnter(), 0);
    QCOMPARE(b.modem.enterCount(), 1);
    QCOMPARE(b.comm->writes().last(), QByteArray::fromHex("75f20000"));
    QVERIFY(b.comm->isOpen());
}

void TestModemTunnel::enterWithoutAnswer()
{
    Bench b;
    b.modem.behaviour().answerEnter = false;
    QElapsedTimer clock;
    clock.start();
    // No answer to the preparation counts as done...
    QCOMPARE(b.panel->modemEnter(), 0);
    QVERIFY(clock.elapsed() >= qint64(WaitMs) * 9 / 10); // coarse timers may fire a little early
    // ...but the wait dropped the link, so the next command fails.
    QVERIFY(!b.comm->isOpen());
    bool ok = true;
    QCOMPARE(b.panel->modemPing(&ok), -2);
    QVERIFY(!ok);
}

void TestModemTunnel::modemRead_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("outputChunk");
    QTest::addColumn<int>("result");

    // An unknown command is answered "\r\nERROR\r\n" (9 bytes).
    QTest::newRow("whole answer over three polls") << 255 << 4 << 9;
    QTest::newRow("stops when the buffer is full") << 8 << 4 << 8;
    QTest::newRow("answer longer than the room left") << 5 << 4 << -2;
    QTest::newRow("no room") << 0 << 4 << -2;
}

void TestModemTunnel::modemRead()
{
    QFETCH(int, capacity);
    QFETCH(int, outputChunk);
    QFETCH(int, result);

    Bench b;
    b.modem.behaviour().outputChunk = outputChunk;
    QCOMPARE(b.panel->modemSend(6, "AT+NOPE\r", WaitMs), 0);
    char buffer[256] = {};
    QCOMPARE(b.panel->modemRead(buffer, size_t(capacity), WaitMs), result);
    if (result > 0)
        QCOMPARE(QByteArray(buffer, result), QByteArray("\r\nERROR\r\n").left(result));
}

void TestModemTunnel::refusedDeviceFrames_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("payload");

    // Status 255 is a refusal, with or without payload.
    for (int command : {6, 7, 0xF2}) {
        QTest::addRow("command %d, no payload", command) << command << QByteArray();
        QTest::addRow("command %d, with payload", command) << command << QByteArray("OK");
    }
}

void TestModemTunnel::refusedDeviceFrames()
{
    QFETCH(int, command);
    QFETCH(QByteArray, payload);

    Bench b;
    b.emu.setHandler(quint8(command), [payload](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{255, payload}};
    });
    char buffer[16];
    switch (command) {
    case 6: {
        QCOMPARE(b.panel->modemSend(6, "AT\r", WaitMs), -2);
        bool ok = true;
        QCOMPARE(b.panel->modemPing(&ok), -2);
        QVERIFY(!ok);
        QCOMPARE(b.panel->modemWriteFile("bufferserver.cer", "x"), -2);
        break;
    }
    case 7:
        QCOMPARE(b.panel->modemRead(buffer, sizeof buffer, WaitMs), -2);
        break;
    default:
        QCOMPARE(b.panel->modemEnter(), -2);
    }
}

void TestModemTunnel::piecesFitTheDevice_data()
{
    QTest::addColumn<int>("buffer"); // -1: not known
    QTest::addColumn<QList<int>>("pieces");

    // Frames of 4 header bytes and the piece: within the buffer, 180 bytes at most.
    QTest::newRow("buffer of 128") << 128 << QList<int>{124, 124, 52};
    QTest::newRow("buffer of 64") << 64 << QList<int>{60, 60, 60, 60, 60};
    QTest::newRow("buffer of 200") << 200 << QList<int>{180, 120};
    QTest::newRow("buffer not known") << -1 << QList<int>{180, 120};
}

void TestModemTunnel::piecesFitTheDevice()
{
    QFETCH(int, buffer);
    QFETCH(QList<int>, pieces);

    Bench b;
    b.page.setBufferSize(buffer);
    b.modem.behaviour().deviceBuffer = buffer;
    const QByteArray certificate = pattern(300);
    QCOMPARE(b.panel->modemWriteFile("bufferserver.cer", certificate), 0);
    QCOMPARE(b.modem.dataPieces(), pieces);
    QCOMPARE(b.modem.files().value("bufferserver.cer"), certificate);
    QByteArray back;
    QCOMPARE(b.panel->modemReadFile("bufferserver.cer", &back), 0);
    QCOMPARE(back, certificate);
}

void TestModemTunnel::staleBytesBehindAnAbsentAnswer_data()
{
    QTest::addColumn<int>("size");

    QTest::newRow("300 bytes") << 300;
    QTest::newRow("nothing") << 0;
}

// An earlier push left a staging file, and the modem says ERROR to the presence
// query once: the write must not end with the old bytes before the new ones, or the
// old file where none should be.
void TestModemTunnel::staleBytesBehindAnAbsentAnswer()
{
    QFETCH(int, size);

    Bench b;
    b.modem.files()["bufferserver.cer"] = QByteArray(180, 's');
    b.modem.behaviour().presenceErrors = 1;
    const QByteArray asked = pattern(size);
    QCOMPARE(b.panel->modemWriteFile("bufferserver.cer", asked), -1);
    // Asked again, the modem tells the truth: the file is replaced.
    QCOMPARE(b.panel->modemWriteFile("bufferserver.cer", asked), 0);
    QCOMPARE(b.modem.files().contains("bufferserver.cer"), size > 0);
    QCOMPARE(b.modem.files().value("bufferserver.cer"), asked);
}

void TestModemTunnel::pageWithoutLink()
{
    OrqObject page(28, 0, 0x100, 14);
    WdgRadioCfg panel(&page);
    panel.setDevice(&page, 16, false, false, true, true, false);
    panel.setModemWaits(WaitMs, WaitMs, WaitMs);
    // Commands without data pass unnoticed; the ping's "AT" is not taken.
    QCOMPARE(panel.modemEnter(), 0);
    bool ok = true;
    QCOMPARE(panel.modemPing(&ok), -2);
    QVERIFY(!ok);
    char buffer[8];
    QCOMPARE(panel.modemRead(buffer, sizeof buffer, WaitMs), -2);
    QCOMPARE(panel.pullMqttConfig(), -1);
}

void TestModemTunnel::givenUpAnswerNotTakenByThePage_data()
{
    QTest::addColumn<QString>("transport");
    // The request whose answer comes after its wait: the ping's line, or the poll that
    // carries the modem's answer.
    QTest::addColumn<int>("command");
    // A serial link is dropped when an answer does not come in time.
    for (const char *transport : {"hid", "ble"}) {
        QTest::addRow("%s, line", transport) << QString(transport) << 6;
        QTest::addRow("%s, poll", transport) << QString(transport) << 7;
    }
}

// The tunnel gives up a request whose answer comes later than its wait: the page's next
// request gets its own answer, never that one.
void TestModemTunnel::givenUpAnswerNotTakenByThePage()
{
    QFETCH(QString, transport);
    QFETCH(int, command);
    // A device that tells its identity: the page's request puts the link back in step.
    EmulatedDevice emu(EmulatorLink::linkTypeOf(transport));
    EmulatedModem modem(&emu);
    emu.faults().inOrder = true;
    emu.setHandler(20, [](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{1, QByteArray::fromHex("6009")}};
    });
    EmulatorLink link(&emu, transport);
    QVERIFY(link.comm());
    ModemPage page(link.comm());
    page.setOwnsComm(false);
    page.setBufferSize(128);
    auto *panel = new WdgRadioCfg(&page);
    panel->setDevice(&page, 16, false, false, true, false, false);
    panel->setModemWaits(WaitMs, WaitMs, WaitMs);
    // The first poll after the line carries the modem's answer.
    modem.behaviour().latencyPolls = 0;
    auto lineSeen = std::make_shared<bool>(false);
    auto faulted = std::make_shared<bool>(false);
    QObject::connect(&emu, &DeviceEmulator::requestReceived, &emu,
                     [&emu, command, lineSeen, faulted](quint8 c) {
        *lineSeen = *lineSeen || c == 6;
        if (c == command && *lineSeen && !*faulted) {
            *faulted = true;
            emu.faultResponseFrame(DeviceEmulator::FrameFault::Late, 0, int(WaitMs) * 5 / 2);
        }
    });
    bool ok = false;
    QCOMPARE(panel->modemPing(&ok), int(WdgRadioCfg::ModemLinkError));
    QVERIFY(page.deviceExchange()->sendCommand(20, QByteArray()) >= 0);
    const OrqResponse live = page.deviceExchange()->receive(WaitMs, true);
    QCOMPARE(live.data, QByteArray::fromHex("6009"));
    QCOMPARE(modem.commands(), QList<QByteArray>{"AT"});
}

QTEST_MAIN(TestModemTunnel)
#include "tst_modemtunnel.moc"
