/*
 * Drives the serial port class and the bootloader session through a pseudo-terminal whose far end
 * the test itself plays. A packet travels as one length byte followed by that many bytes, so the
 * tests write such frames with writeToTool() and compare what received() has gathered. Answers are
 * scheduled with timers before the blocking call, which therefore has to keep the event loop
 * turning while it waits. The last two tests run a whole update job and judge it by its log texts
 * and its single abort signal.
 */
#include <QtTest>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "support/EmulatorPty.h"
#include "tools/bootloader/BltSession.h"
#include "tools/bootloader/Uart.h"
#include "tools/bootloader/Update.h"

// The serial transport of the bootloader session over a pseudo-terminal pair.
class TestXcpUart : public QObject
{
    Q_OBJECT
private slots:
    void openRefuses_data();
    void openRefuses();
    void splitAnswerIsGathered();
    void timeoutAndStaleInput();
    void answersAreTakenOneByOne();
    void rawWrites();
    void sessionOverUart();
    void jobShowsThePort();
    void portThatCannotOpen_data();
    void portThatCannotOpen();
};

namespace {
// The length is one byte, as on the wire: fromHex("fd") gives len 1 and data[0] 0xFD. The length
// prefix is not part of the packet.
XcpPacket packet(const QByteArray &bytes)
{
    XcpPacket p;
    p.len = quint8(bytes.size());
    memcpy(p.data, bytes.constData(), size_t(bytes.size()));
    return p;
}
}

void TestXcpUart::openRefuses_data()
{
    QTest::addColumn<quint32>("baud");
    QTest::addColumn<bool>("namedPort");
    QTest::addColumn<bool>("opens");

    QTest::newRow("115200") << 115200u << true << true;
    QTest::newRow("9600") << 9600u << true << true;
    // The port itself is usable in this row and the next, so a refusal can only come from the
    // rate.
    QTest::newRow("unlisted rate") << 250000u << true << false;
    QTest::newRow("rate 0") << 0u << true << false;
    QTest::newRow("no port name") << 115200u << false << false;
}

void TestXcpUart::openRefuses()
{
    QFETCH(quint32, baud);
    QFETCH(bool, namedPort);
    QFETCH(bool, opens);

    EmulatorPty pty(nullptr);
    QVERIFY(pty.isValid());
    Uart uart({namedPort ? pty.slaveName() : QString(), baud});
    QCOMPARE(uart.open(), opens);
    // Runs after a refused open as well, so close() has to cope with a port that never opened.
    uart.close();
}

void TestXcpUart::splitAnswerIsGathered()
{
    EmulatorPty pty(nullptr);
    Uart uart({pty.slaveName(), 115200});
    QVERIFY(uart.open());
    // The answer [FF 00] arrives in two pieces.
    QTimer::singleShot(10, &pty, [&pty]() { pty.writeToTool(QByteArray::fromHex("02ff")); });
    // The length byte 02 and the first byte come at 10 ms, the second byte 30 ms later. A read
    // that returned at the first data would hand back [FF] alone.
    QTimer::singleShot(40, &pty, [&pty]() { pty.writeToTool(QByteArray::fromHex("00")); });
    const XcpPacket c = packet(QByteArray::fromHex("fd"));
    XcpPacket a;
    QVERIFY(uart.sendPacket(&c, &a, 500));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(a.data), a.len), QByteArray::fromHex("ff00"));
    // The command goes out as [01 FD], its length first. The comparison is retried because the far
    // end may not have read the bytes yet.
    QTRY_COMPARE(pty.received(), QByteArray::fromHex("01fd"));
}

void TestXcpUart::timeoutAndStaleInput()
{
    EmulatorPty pty(nullptr);
    Uart uart({pty.slaveName(), 115200});
    QVERIFY(uart.open());
    // Bytes nobody asked for are not the answer.
    pty.writeToTool(QByteArray::fromHex("01ff"));
    // Gives the stray frame time to reach the port before the command goes out. Without the wait
    // it could arrive after the command and pass for its answer.
    QTest::qWait(30);
    const XcpPacket c = packet(QByteArray::fromHex("fd"));
    XcpPacket a;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!uart.sendPacket(&c, &a, 80));
    // The failure has to come from the timeout, not from an early return; 70 instead of 80 leaves
    // room for timer granularity.
    QVERIFY(clock.elapsed() >= 70);
    // An answer cut short is no answer either.
    QTimer::singleShot(10, &pty, [&pty]() { pty.writeToTool(QByteArray::fromHex("05ff00")); });
    // The length byte announces five bytes and two follow, so the frame stays incomplete until the
    // time is up.
    QVERIFY(!uart.sendPacket(&c, &a, 80));
}

// Two answers behind one command (a late one and the one after it): the send takes the
// first, a receive the next, and nothing is taken twice.
void TestXcpUart::answersAreTakenOneByOne()
{
    EmulatorPty pty(nullptr);
    Uart uart({pty.slaveName(), 115200});
    QVERIFY(uart.open());
    QTimer::singleShot(10, &pty, [&pty]() {
        // One write holds two frames, [01][FF] and [06][FF 00 10 00 00 AA]. What was read beyond
        // the first has to be kept for the next receive.
        pty.writeToTool(QByteArray::fromHex("01ff" "06ff00100000aa"));
    });
    const XcpPacket c = packet(QByteArray::fromHex("fd"));
    XcpPacket a;
    QVERIFY(uart.sendPacket(&c, &a, 500));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(a.data), a.len), QByteArray::fromHex("ff"));
    QVERIFY(uart.receivePacket(&a, 500));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(a.data), a.len),
             QByteArray::fromHex("ff00100000aa"));
    QVERIFY(!uart.receivePacket(&a, 60));
    // A failed receive resets the length, so the six bytes of the previous answer cannot be taken
    // for a new one.
    QCOMPARE(a.len, quint8(0));
}

void TestXcpUart::rawWrites()
{
    EmulatorPty pty(nullptr);
    Uart uart({pty.slaveName(), 115200});
    QVERIFY(uart.open());
    QElapsedTimer clock;
    clock.start();
    // Raw bytes carry no length prefix. The count 5 takes in the literal's closing zero byte after
    // the four characters of "ATR\n".
    QVERIFY(uart.sendRaw(reinterpret_cast<const quint8 *>("ATR\n"), 5, 50));
    // The 50 passed above is time spent inside the call; 5 ms of slack are allowed.
    QVERIFY(clock.elapsed() >= 45);
    // The explicit size keeps the final zero byte in the expected value; built from the literal
    // alone, the array would end before it.
    QTRY_COMPARE(pty.received(), QByteArray("ATR\n\0", 5));
}

void TestXcpUart::sessionOverUart()
{
    EmulatorPty pty(nullptr);
    // A bootloader on the far end: [n][command] in, [n][answer] out.
    QList<quint8> codes;
    // Offset of the first byte not yet parsed. received() keeps growing from the start of the
    // test, so the position has to be remembered between ticks.
    int taken = 0;
    bool answering = true;
    QTimer peer;
    peer.setInterval(2);
    connect(&peer, &QTimer::timeout, this, [&]() {
        const QByteArray in = pty.received();
        while (taken < in.size()) {
            const int n = quint8(in.at(taken));
            // A command can arrive in pieces: nothing is consumed until its length byte and all n
            // bytes are there, and the next tick looks again.
            if (in.size() < taken + 1 + n)
                break;
            const quint8 code = quint8(in.at(taken + 1));
            taken += 1 + n;
            codes.append(code);
            // A silent peer still consumes and records commands, so they are not answered late.
            if (!answering)
                continue;
            QByteArray answer = QByteArray::fromHex("ff");
            if (code == 0xFF)
                answer = QByteArray::fromHex("ff100008080001" "01");
            else if (code == 0xFD)
                answer = QByteArray::fromHex("ff0000000000");
            else if (code == 0xD2)
                answer = QByteArray::fromHex("ff000008000000");
            pty.writeToTool(char(answer.size()) + answer);
        }
    });
    peer.start();

    UartSettings settings{pty.slaveName(), 115200};
    XcpSessionSettings s;
    // Short timeouts also bound the last part, where BltSessionStart() has to give up by itself.
    s.timeoutT1 = s.timeoutT3 = s.timeoutT4 = s.timeoutT5 = 200;
    BltSessionInit(0, &s, 0, &settings);
    // The session keeps its own copy of the port settings.
    settings.portName.clear();
    QCOMPARE(BltSessionStart(), 0u);
    QCOMPARE(BltSessionClearMemory(0x100, 0x40), 0u);
    const QByteArray data(12, 'x');
    QCOMPARE(BltSessionWriteData(0x100, 12, reinterpret_cast<const quint8 *>(data.constData())), 0u);
    BltSessionStop();
    // GET_STATUS closes the start and follows the end of programming: every answer was
    // its command's own.
    QCOMPARE(codes, (QList<quint8>{0xFF, 0xFD, 0xD2, 0xFD, 0xF6, 0xD1, 0xF6, 0xD0, 0xC9, 0xC9,
                                   0xD0, 0xFD, 0xCF}));
    // The first command is three bytes long: prefix 03, then FF 00 00.
    QCOMPARE(pty.received().left(4), QByteArray::fromHex("03ff0000"));
    BltSessionTerminate();

    // A bootloader that does not answer: no session.
    answering = false;
    // The name was cleared above, so it has to be set again before the second init reads it.
    settings.portName = pty.slaveName();
    BltSessionInit(0, &s, 0, &settings);
    QCOMPARE(BltSessionStart(), 1u);
    BltSessionTerminate();
}

void TestXcpUart::jobShowsThePort()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.srec");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    UartSettings settings{QStringLiteral("/dev/ttyXCP"), 9600};
    Update job(0, path, &settings, false);
    QStringList logs;
    connect(&job, &Update::printDialog, this, [&logs](const QString &t) { logs.append(t); });
    // Signals are emitted inside run(), so the spy and the log connection have to exist before it
    // is called.
    QSignalSpy abort(&job, &Update::updateAbort);
    job.run();
    // Two messages come before the port text, hence index 2. The empty file then ends the job with
    // one abort.
    QCOMPARE(logs.at(2), QString("/dev/ttyXCP\nBaudrate 9600\n"));
    QCOMPARE(abort.size(), 1);
}

void TestXcpUart::portThatCannotOpen_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<quint32>("baud");
    // The expected start of the last message. A text ending in a space is completed by a reason,
    // one ending in a dot is already whole.
    QTest::addColumn<QString>("log");

    QTest::newRow("no such port") << "/nonexistent/ttyXCP" << 115200u
                                  << "[ERROR] The serial port \"/nonexistent/ttyXCP\" cannot be "
                                     "opened: ";
    // Port and rate are both unusable here, and it is the rate that has to be reported.
    QTest::newRow("unlisted rate") << "/nonexistent/ttyXCP" << 250000u
                                   << "[ERROR] The serial port \"/nonexistent/ttyXCP\" cannot be "
                                      "opened at 250000 baud.";
}

void TestXcpUart::portThatCannotOpen()
{
    QFETCH(QString, port);
    QFETCH(quint32, baud);
    QFETCH(QString, log);

    QTemporaryDir dir;
    const QString path = dir.filePath("ok.srec");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The records must be valid, or the job would end before it connects. In the first, 0x13 +
    // 0x01 and the data sum 0x78 give 0x8C, whose complement is the checksum 0x73.
    f.write("S1130100000102030405060708090A0B0C0D0E0F73\nS9030000FC\n");
    f.close();
    UartSettings settings{port, baud};
    Update job(0, path, &settings, false);
    // Long enough for retries to show, short enough for a test that fails.
    job.startRetryLimitMs = 3000;
    QStringList logs;
    connect(&job, &Update::printDialog, this, [&logs](const QString &t) { logs.append(t); });
    QSignalSpy abort(&job, &Update::updateAbort);
    QElapsedTimer clock;
    clock.start();
    job.run();
    // Said at once, and not tried again.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(abort.size(), 1);
    // Shows that the file passed its checks and that the failure belongs to the connection.
    QCOMPARE(logs.at(logs.size() - 2), QString("Connecting to target bootloader..."));
    QVERIFY2(logs.last().startsWith(log), qPrintable(logs.last()));
    QVERIFY(logs.last().size() > log.size() || log.endsWith('.'));
}

QTEST_MAIN(TestXcpUart)
#include "tst_xcpuart.moc"
