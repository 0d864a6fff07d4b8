/*
 * Checks how OrqObject frames commands and answers on a byte link, using bytes injected by hand
 * and then a scripted DeviceEmulator. In both directions a frame is a 4-byte header (link type,
 * command or status, 16-bit length with the low byte first) followed by the payload. The raw tests
 * open an EmulatorComm, hand it to a page and look at the frame result together with the bytes
 * written or left over. The emulator tests register a handler, set a fault, and run a request
 * through sendCommand and receive. Status 0 stands for no valid answer throughout.
 */
#include <QtTest>

#include "device/OrqObject.h"
#include "support/DeviceEmulator.h"
#include "support/EmulatorComm.h"

// The frame layer of OrqObject against raw byte streams and the emulator.
class TestFrame : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row, so
    // renaming one means renaming the other.
    void receiveTable_data();
    void receiveTable();
    void readContract();
    void sendCommand();
    void offlinePage();
    void ownership();
    void emulatorFaults_data();
    void emulatorFaults();
    void splitAnswerIsReassembled();
    void droppedLinkMidExchange();
};

// fromHex skips characters that are not hex digits, so the spaces in the literals merely set
// header and payload apart.
static QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

void TestFrame::receiveTable_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<quint8>("status");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("left");

    // The expected leftover shows how far receive consumed the stream, which matters because the
    // next frame is read from there.
    QTest::newRow("final, empty payload") << hex("75010000") << quint8(1) << QByteArray() << QByteArray();
    QTest::newRow("final with payload") << hex("7501020034 12") << quint8(1) << hex("3412") << QByteArray();
    QTest::newRow("continuation status 2") << hex("750201 00aa") << quint8(2) << hex("aa") << QByteArray();
    QTest::newRow("refused 255") << hex("75ff0000") << quint8(255) << QByteArray() << QByteArray();
    QTest::newRow("bytes beyond the frame stay") << hex("7501010007 7501") << quint8(1) << hex("07") << hex("7501");
    QTest::newRow("nothing arrived") << QByteArray() << quint8(0) << QByteArray() << QByteArray();
    QTest::newRow("short header") << hex("7501") << quint8(0) << QByteArray() << QByteArray();
    // The type byte is 0x62 on a 'u' (0x75) link. The four header bytes are consumed but the
    // payload byte 07 stays pending.
    QTest::newRow("foreign link type") << hex("62010100 07") << quint8(0) << QByteArray() << hex("07");
    // Length bytes 01 04 give 0x0401 = 1025, one above the accepted maximum of 1024. The frame is
    // rejected on its header alone, so all 1025 payload bytes remain unread.
    QTest::newRow("1025 bytes announced") << hex("75010104") + QByteArray(1025, 'x') << quint8(0) << QByteArray() << QByteArray(1025, 'x');
    QTest::newRow("1024 bytes accepted") << hex("75010004") + QByteArray(1024, 'y') << quint8(1) << QByteArray(1024, 'y') << QByteArray();
    // A truncated payload never passes for a valid answer.
    QTest::newRow("payload shorter than announced") << hex("75010500 0102") << quint8(0) << QByteArray() << QByteArray();
}

void TestFrame::receiveTable()
{
    QFETCH(QByteArray, stream);
    QFETCH(quint8, status);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, left);

    // Allocated on the heap because the page takes ownership by default and deletes the link when
    // it goes out of scope.
    auto *comm = new EmulatorComm(nullptr, 'u');
    QVERIFY(comm->open());
    OrqObject page(comm, 0, 0, 0, 0, 0, 0, 0);
    comm->inject(stream);
    const OrqResponse r = page.deviceExchange()->receive(50, false);
    QCOMPARE(r.status, status);
    QCOMPARE(r.data, data);
    QCOMPARE(comm->pending(), left);
}

void TestFrame::readContract()
{
    EmulatorComm comm(nullptr, 'u');
    quint8 buf[8] = {};
    // A closed link gives -1, which keeps it distinct from the 0 of an open link where nothing
    // arrived.
    QCOMPARE(comm.read(buf, 4, 10, false), -1); // closed
    QVERIFY(comm.open());
    QCOMPARE(comm.read(buf, 0, 1000, false), 0);

    comm.inject(hex("010203"));
    // Five bytes are asked for and three exist: on time-out read returns the partial count and has
    // already taken those bytes from the queue.
    QCOMPARE(comm.read(buf, 5, 30, false), 3);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buf), 3), hex("010203"));
    QCOMPARE(comm.pending(), QByteArray());

    comm.inject(hex("0a0b0c0d"));
    QCOMPARE(comm.read(buf, 2, 30, false), 2);
    // The second read overwrites the start of buf, hence 0c0d below: the remainder of the earlier
    // injection was kept for it.
    QCOMPARE(comm.read(buf, 2, 30, false), 2);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buf), 2), hex("0c0d"));

    // Bytes arriving later during the wait complete the read.
    QTimer::singleShot(20, &comm, [&]() { comm.inject(hex("11")); });
    // These timers live on the thread that calls read, so they can fire only if read processes
    // events while it waits. One byte and then two make up the three requested.
    QTimer::singleShot(40, &comm, [&]() { comm.inject(hex("2233")); });
    QCOMPARE(comm.read(buf, 3, 2000, false), 3);

    // The drop flag closes the link after a time-out.
    QCOMPARE(comm.read(buf, 1, 20, true), 0);
    QVERIFY(!comm.isOpen());

    // Defaults of the optional operations.
    QCOMPARE(comm.baudRate(), 0);
    // The base implementation ignores the setting, so the rate still reads 0. The two calls after
    // it just have to be harmless on a link without such features.
    comm.setBaudRate(115200);
    QCOMPARE(comm.baudRate(), 0);
    comm.setConnectionInterval(7.5, 15);
    comm.waitDisconnect(10);
}

void TestFrame::sendCommand()
{
    auto *comm = new EmulatorComm(nullptr, 'b');
    QVERIFY(comm->open());
    OrqObject page(comm, 0, 0, 0, 0, 0, 0, 0);
    // Each request as if the one before had its answer: a request that goes while an
    // answer is still unread would first put the link back in step.
    const auto answered = [comm]() { comm->pairing().answerOver(); };

    // The return value counts payload bytes without the header: 0 here although four bytes are
    // written, and 2 for the six-byte frame that follows.
    QCOMPARE(page.deviceExchange()->sendCommand(3, QByteArray()), 0);
    QCOMPARE(comm->writes().last(), hex("62030000"));
    answered();
    QCOMPARE(page.deviceExchange()->sendCommand(5, hex("0102")), 2);
    QCOMPARE(comm->writes().last(), hex("6205020001 02"));
    answered();
    const QByteArray big(300, '\x5a');
    QCOMPARE(page.deviceExchange()->sendCommand(6, big.constData(), quint32(big.size())), 300);
    // 300 is 0x012C, sent as 2c 01. The whole write is 4 + 300 = 304 bytes.
    QCOMPARE(comm->writes().last().left(4), hex("62062c01"));
    QCOMPARE(comm->writes().last().size(), 304);
    answered();
    // The largest payload the 16-bit length carries goes out; one more is refused whole.
    const QByteArray largest(0xFFFF, '\x11');
    QCOMPARE(page.deviceExchange()->sendCommand(6, largest), 0xFFFF);
    QCOMPARE(comm->writes().last().left(4), hex("6206ffff"));
    answered();
    const int writes = comm->writes().size();
    // This is 66000 bytes. Cut to 16 bits the length would read 464 and the receiver would take
    // the rest for new frames, so the call must fail before anything is written.
    const QByteArray tooLong(0x10000 + 464, '\x22');
    QCOMPARE(page.deviceExchange()->sendCommand(6, tooLong), -1);
    QCOMPARE(comm->writes().size(), writes);

    comm->setWriteFails(true);
    QCOMPARE(page.deviceExchange()->sendCommand(5, hex("01")), -1);
}

void TestFrame::offlinePage()
{
    // This constructor takes no link, which makes the page offline. Sending then reports 0 bytes
    // and not an error, and the link still counts as ok.
    OrqObject page(10, 0, 0x100, 1);
    QVERIFY(page.isOffline());
    QVERIFY(page.isLinkOk());
    QCOMPARE(page.deviceExchange()->sendCommand(3, hex("01")), 0);
    // 77 is a marker no answer produces here: finding it unchanged proves that receiveRaw leaves
    // the caller's status alone when offline. Callers must therefore initialise it.
    quint8 status = 77;
    char buf[4];
    QCOMPARE(page.deviceExchange()->receiveRaw(&status, buf, 4, 10, false), 0);
    QCOMPARE(status, quint8(77));
    const OrqResponse r = page.deviceExchange()->receive(10, false);
    QCOMPARE(r.status, quint8(0));
    QVERIFY(r.data.isEmpty());
}

void TestFrame::ownership()
{
    // Counts are compared with this starting value, so links alive elsewhere do not disturb the
    // result.
    const int before = EmulatorComm::liveCount();
    {
        auto *comm = new EmulatorComm;
        OrqObject page(comm, 0, 0, 0, 0, 0, 0, 0);
        QCOMPARE(EmulatorComm::liveCount(), before + 1);
    }
    QCOMPARE(EmulatorComm::liveCount(), before);

    // With ownership switched off, the link must survive the page still open, and deleting it
    // falls to the caller.
    auto *comm = new EmulatorComm;
    QVERIFY(comm->open());
    {
        OrqObject page(comm, 0, 0, 0, 0, 0, 0, 0);
        page.setOwnsComm(false);
    }
    QVERIFY(comm->isOpen());
    delete comm;
}

void TestFrame::emulatorFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<quint8>("status");
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("none") << "none" << quint8(1) << hex("3412");
    QTest::newRow("silent") << "silent" << quint8(0) << QByteArray();
    // The 50 ms delay set for this row stays below the 300 ms that the test allows receive, so the
    // answer is still valid.
    QTest::newRow("delay within time-out") << "delay" << quint8(1) << hex("3412");
    QTest::newRow("short header") << "short" << quint8(0) << QByteArray();
    QTest::newRow("oversized length") << "oversize" << quint8(0) << QByteArray();
    QTest::newRow("foreign link type") << "foreign" << quint8(0) << QByteArray();
}

void TestFrame::emulatorFaults()
{
    QFETCH(QString, fault);
    QFETCH(quint8, status);
    QFETCH(QByteArray, data);

    // Declared before the page so that it is destroyed last: the link owned by the page holds a
    // pointer to it.
    DeviceEmulator emu('u');
    emu.setHandler(3, [](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{1, hex("3412")}};
    });
    if (fault == "silent")
        emu.faults().silent = true;
    else if (fault == "delay")
        emu.faults().delayMs = 50;
    else if (fault == "short")
        emu.faults().shortHeader = true;
    else if (fault == "oversize")
        emu.faults().oversizeLength = 2000;
    else if (fault == "foreign")
        emu.faults().foreignLinkType = true;

    auto *comm = new EmulatorComm(&emu);
    QVERIFY(comm->open());
    OrqObject page(comm, 0, 0, 0, 0, 0, 0, 0);
    QCOMPARE(page.deviceExchange()->sendCommand(3, QByteArray()), 0);
    const OrqResponse r = page.deviceExchange()->receive(300, false);
    QCOMPARE(r.status, status);
    QCOMPARE(r.data, data);
    // The request must have reached the emulator exactly once under every fault, which shows that
    // the answer was spoiled and that nothing was resent.
    QCOMPARE(emu.requests().size(), 1);
    QCOMPARE(emu.requests().first().command, quint8(3));
}

void TestFrame::splitAnswerIsReassembled()
{
    DeviceEmulator emu('u');
    emu.setHandler(20, [](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{1, hex("0102030405060708")}};
    });
    // The answer is 4 + 8 = 12 bytes, so pieces of three split even the header. Receive has to
    // gather both header and payload across the gaps, well within its 1000 ms.
    emu.faults().splitChunk = 3;
    emu.faults().splitGapMs = 15;
    auto *comm = new EmulatorComm(&emu);
    QVERIFY(comm->open());
    OrqObject page(comm, 0, 0, 0, 0, 0, 0, 0);
    page.deviceExchange()->sendCommand(20, QByteArray());
    const OrqResponse r = page.deviceExchange()->receive(1000, false);
    QCOMPARE(r.status, quint8(1));
    QCOMPARE(r.data, hex("0102030405060708"));
}

void TestFrame::droppedLinkMidExchange()
{
    DeviceEmulator emu('u');
    emu.setHandler(5, [](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{2, hex("06")}};
    });
    // The first request is still answered, with continuation status 2, and the link is lost on the
    // one after it.
    emu.faults().dropAfterRequests = 1;
    auto *comm = new EmulatorComm(&emu);
    QVERIFY(comm->open());
    OrqObject page(comm, 0, 0, 0, 0, 0, 0, 0);
    page.deviceExchange()->sendCommand(5, hex("01"));
    QCOMPARE(page.deviceExchange()->receive(500, false).status, quint8(2));
    // The next request goes on the link itself while the continuation is awaited.
    const QByteArray next = hex("7505010002");
    // Unlike sendCommand, write returns the full frame size: 4 header bytes plus 1 payload byte.
    // It accepts the bytes even though no answer will follow.
    QCOMPARE(comm->write(reinterpret_cast<const quint8 *>(next.constData()), next.size()), 5);
    const OrqResponse r = page.deviceExchange()->receive(500, false);
    QCOMPARE(r.status, quint8(0));
    // Status 0 alone could also be a plain time-out. The link state tells the two apart.
    QVERIFY(!page.isLinkOk());
}

// The generated main creates the application object that timers and event processing need. The moc
// include has to follow the class, because Q_OBJECT is used in a .cpp file here.
QTEST_MAIN(TestFrame)
#include "tst_frame.moc"
