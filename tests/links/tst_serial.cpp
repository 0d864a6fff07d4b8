/*
 * Sends raw request bytes and whole commands through a serial link, lets an emulated device answer
 * them, and checks the bytes, the return codes and the time taken. Tests that need a line build
 * their own PtyFixture, so neither line settings nor unread bytes pass from one test to the next.
 * A test sets the emulator's faults first, then opens the link, then writes and reads. The read
 * runs an event loop while it waits, which is why timers started before it can hang up the line or
 * delete the link in the middle of it.
 */
#include <QtTest>

#include <QSerialPortInfo>

#include "device/OrqObject.h"
#include "link/CommSerial.h"
#include "support/DeviceEmulator.h"
#include "support/EmulatorPty.h"

// The serial link over a real pseudo-terminal pair, the emulator at the far end.
class TestSerial : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots in the order they are declared here. A slot ending in _data
    // is no test of its own: it fills the rows for the slot of the same name.
    void portSelection_data();
    void portSelection();
    void noBridgePresent();
    void openCloseAndLineSettings();
    void frameLayer_data();
    void frameLayer();
    void splitAnswer_data();
    void splitAnswer();
    void silence_data();
    void silence();
    void shortTimeoutSlices();
    void bytesBeyondLengthKept();
    void writeDiscardsUnreadInput();
    void unreadInputBounded();
    void lineHangUpEndsRead();
    void linkDeletedInsideRead();
};

// fromHex skips characters that are not hex digits, so a blank may separate groups: "750104001122
// 3344" gives eight bytes.
static QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

static int writeBytes(Comm &comm, const QByteArray &bytes)
{
    return comm.write(reinterpret_cast<const quint8 *>(bytes.constData()), bytes.size());
}

// The returned array is empty both for a failed read (-1) and for one that timed out with nothing
// (0). Callers that care about the difference look at *result.
static QByteArray readBytes(Comm &comm, int length, int timeoutMs, bool drop, int *result)
{
    QByteArray buf(length, '\0');
    *result = comm.read(reinterpret_cast<quint8 *>(buf.data()), length, timeoutMs, drop);
    return buf.left(qMax(0, *result));
}

// An emulator behind a pseudo-terminal and a serial link opened on it.
struct PtyFixture
{
    // The emulator is declared before the terminal that holds a pointer to it, so it is built
    // first and destroyed last.
    DeviceEmulator emu{'u'};
    EmulatorPty pty{&emu};
    // The fixture does not free the link. Each test has to settle who does: a scoped pointer, the
    // page built on it, or the test's own delete.
    CommSerial *comm = nullptr;

    PtyFixture()
    {
        // Command 20 is answered with status 1 and eight data bytes. On the line that is 75 01 08
        // 00 and the data, 12 bytes in all: link type, status, length with the low byte first.
        emu.setHandler(20, [](const DeviceEmulator::Request &) {
            return QList<DeviceEmulator::Frame>{{1, hex("0102030405060708")}};
        });
        // Command 3 gets the short answer, six bytes on the line: 75 01 02 00 34 12.
        emu.setHandler(3, [](const DeviceEmulator::Request &) {
            return QList<DeviceEmulator::Frame>{{1, hex("3412")}};
        });
        comm = new CommSerial(pty.slaveName());
    }
    // The link is not opened in the constructor, so a test can set faults before any traffic.
    bool open() { return pty.isValid() && comm->open(); }
};

void TestSerial::portSelection_data()
{
    QTest::addColumn<bool>("hasVendor");
    QTest::addColumn<int>("vendor");
    QTest::addColumn<int>("product");
    QTest::addColumn<bool>("taken");

    // Each later row changes one value of this one. The last keeps both matching numbers and
    // clears the flag, so the numbers alone must not be enough.
    QTest::newRow("the bridge") << true << 0x0403 << 0x6015 << true;
    QTest::newRow("same vendor, other product") << true << 0x0403 << 0x6001 << false;
    QTest::newRow("other vendor") << true << 0x0404 << 0x6015 << false;
    QTest::newRow("no product identifier") << true << 0x0403 << 0 << false;
    QTest::newRow("no vendor identifier") << false << 0x0403 << 0x6015 << false;
}

void TestSerial::portSelection()
{
    QFETCH(bool, hasVendor);
    QFETCH(int, vendor);
    QFETCH(int, product);
    QFETCH(bool, taken);
    QCOMPARE(CommSerial::isDevicePort(hasVendor, quint16(vendor), quint16(product)), taken);
}

void TestSerial::noBridgePresent()
{
    // A link built without a port name could find an attached bridge and open it, which would
    // break the checks below, so the test is skipped then.
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports) {
        if (CommSerial::isDevicePort(info.hasVendorIdentifier(), info.vendorIdentifier(),
                                     info.productIdentifier()))
            QSKIP("a real USB serial bridge is attached");
    }
    CommSerial comm;
    QCOMPARE(comm.linkType(), quint8('u'));
    QVERIFY(!comm.open());
    QVERIFY(!comm.isOpen());
    quint8 buf[4] = {};
    QCOMPARE(comm.read(buf, 4, 10, false), -1);
    QCOMPARE(comm.write(buf, 4), -1);
    // Without a port even close() fails. Once a link has been open it returns 0 instead, as
    // openCloseAndLineSettings checks.
    QCOMPARE(comm.close(), -1);
    QCOMPARE(comm.baudRate(), 0);
    comm.setBaudRate(115200); // no port: nothing happens
    QCOMPARE(comm.baudRate(), 0);
}

void TestSerial::openCloseAndLineSettings()
{
    PtyFixture f;
    // Declared after the fixture, so the link is deleted while the terminal and the emulator still
    // exist.
    QScopedPointer<CommSerial> comm(f.comm);
    QVERIFY(f.open());
    QVERIFY(comm->isOpen());
    // Asked of the terminal itself, so it shows that the setting reached the line and not just the
    // link's own record.
    QCOMPARE(f.pty.lineSpeed(), 9600);
    QVERIFY(f.pty.isRaw8N1());
    QCOMPARE(comm->baudRate(), 9600);

    comm->setBaudRate(115200);
    QCOMPARE(comm->baudRate(), 115200);
    QCOMPARE(f.pty.lineSpeed(), 115200);

    QCOMPARE(comm->close(), 0);
    QVERIFY(!comm->isOpen());
    quint8 buf[4] = {};
    QCOMPARE(comm->read(buf, 4, 10, false), -1);
    QCOMPARE(comm->write(buf, 4), -1);
    QCOMPARE(comm->close(), 0); // the port object stays for a later open

    // Opening again starts afresh at 9600 baud, and twice in a row is harmless.
    QVERIFY(comm->open());
    QVERIFY(comm->open());
    QCOMPARE(comm->baudRate(), 9600);
    // A full exchange shows that the reopened link carries data both ways and does not merely
    // report itself open.
    QCOMPARE(writeBytes(*comm, hex("75030000")), 4);
    int n = 0;
    QCOMPARE(readBytes(*comm, 6, 1000, false, &n), hex("750102003412"));

    CommSerial missing(QStringLiteral("/dev/orq-no-such-port"));
    QVERIFY(!missing.open());
    QVERIFY(!missing.isOpen());
}

void TestSerial::frameLayer_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<quint8>("status");
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("none") << "none" << quint8(1) << hex("3412");
    QTest::newRow("delay within time-out") << "delay" << quint8(1) << hex("3412");
    QTest::newRow("split with gaps") << "split" << quint8(1) << hex("3412");
    // From here on no usable frame arrives. The frame layer reports these four cases alike, with
    // status 0 and no data.
    QTest::newRow("silent") << "silent" << quint8(0) << QByteArray();
    QTest::newRow("short header") << "short" << quint8(0) << QByteArray();
    QTest::newRow("oversized length") << "oversize" << quint8(0) << QByteArray();
    QTest::newRow("foreign link type") << "foreign" << quint8(0) << QByteArray();
}

void TestSerial::frameLayer()
{
    QFETCH(QString, fault);
    QFETCH(quint8, status);
    QFETCH(QByteArray, data);

    PtyFixture f;
    if (fault == "silent")
        f.emu.faults().silent = true;
    else if (fault == "delay")
        f.emu.faults().delayMs = 60;
    else if (fault == "split") {
        // The six-byte answer goes out as three pieces with two gaps of 30 ms, about 60 ms in all
        // and well inside the 300 ms given to receive().
        f.emu.faults().splitChunk = 2;
        f.emu.faults().splitGapMs = 30;
    } else if (fault == "short")
        f.emu.faults().shortHeader = true;
    else if (fault == "oversize")
        f.emu.faults().oversizeLength = 2000;
    else if (fault == "foreign")
        f.emu.faults().foreignLinkType = true;

    QVERIFY(f.open());
    // No scoped pointer here: unlike in lineHangUpEndsRead, the page is left as owner of the link.
    OrqObject page(f.comm, 0, 0, 0, 0, 0, 0, 0);
    QCOMPARE(page.deviceExchange()->sendCommand(3, QByteArray()), 0);
    const OrqResponse r = page.deviceExchange()->receive(300, false);
    QCOMPARE(r.status, status);
    QCOMPARE(r.data, data);
    // One request, whatever the answer was: a bad or missing answer does not make the frame layer
    // send again.
    QCOMPARE(f.emu.requests().size(), 1);
    QCOMPARE(f.emu.requests().first().command, quint8(3));
    // The request as it went over the line: link type 75, command 03, length 0000, no data.
    QCOMPARE(f.pty.received(), hex("75030000"));
    QVERIFY(page.isLinkOk());
}

void TestSerial::splitAnswer_data()
{
    QTest::addColumn<int>("chunk");
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<int>("expected");

    // A read waits 10 x (time-out / 10) ms after each arrival, not the time-out in total.
    QTest::newRow("gaps well within the wait") << 3 << 40 << 200 << 12;
    // Twelve bytes in twos make six pieces and five gaps, 250 ms in all. That is beyond 150 ms,
    // yet each gap of 50 ms is within it, so the answer arrives whole.
    QTest::newRow("gaps add up beyond the time-out") << 2 << 50 << 150 << 12;
    // The first five bytes arrive, then the 250 ms gap outlasts the 100 ms wait and the read
    // returns with those five.
    QTest::newRow("a gap longer than the wait") << 5 << 250 << 100 << 5;
}

void TestSerial::splitAnswer()
{
    QFETCH(int, chunk);
    QFETCH(int, gapMs);
    QFETCH(int, timeoutMs);
    QFETCH(int, expected);

    PtyFixture f;
    QScopedPointer<CommSerial> comm(f.comm);
    f.emu.faults().splitChunk = chunk;
    f.emu.faults().splitGapMs = gapMs;
    QVERIFY(f.open());
    QCOMPARE(writeBytes(*f.comm, hex("75140000")), 4);
    int n = 0;
    const QByteArray got = readBytes(*f.comm, 12, timeoutMs, false, &n);
    QCOMPARE(n, expected);
    QCOMPARE(got, hex("750108000102030405060708").left(expected));
    // A short read is not a failure of the link.
    QVERIFY(f.comm->isOpen());
}

void TestSerial::silence_data()
{
    QTest::addColumn<bool>("drop");
    QTest::addColumn<int>("timeoutMs");
    QTest::newRow("drop flag clear") << false << 100;
    QTest::newRow("drop flag set") << true << 100;
    // Ten slices of 150 ms: none of them may end early.
    QTest::newRow("long wait") << false << 1500;
}

void TestSerial::silence()
{
    QFETCH(bool, drop);
    QFETCH(int, timeoutMs);
    PtyFixture f;
    QScopedPointer<CommSerial> comm(f.comm);
    f.emu.faults().silent = true;
    QVERIFY(f.open());
    QCOMPARE(writeBytes(*comm, hex("75140000")), 4);

    QElapsedTimer clock;
    clock.start();
    int n = 0;
    readBytes(*comm, 4, timeoutMs, drop, &n);
    QCOMPARE(n, 0);
    // The time-out is a lower bound; only the upper one allows for a loaded machine.
    QVERIFY2(clock.elapsed() >= timeoutMs, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(clock.elapsed() < timeoutMs + 2000);
    // With the drop flag set, a read that times out empty also closes the link; without it the
    // link stays usable.
    QCOMPARE(comm->isOpen(), !drop);

    // A device that talks again is heard only while the link still counts as open.
    f.emu.clearFaults();
    QCOMPARE(writeBytes(*comm, hex("75140000")), drop ? -1 : 4);
    readBytes(*comm, 12, 500, false, &n);
    QCOMPARE(n, drop ? -1 : 12);
}

void TestSerial::shortTimeoutSlices()
{
    PtyFixture f;
    QScopedPointer<CommSerial> comm(f.comm);
    f.emu.faults().silent = true;
    QVERIFY(f.open());
    int n = 0;
    QElapsedTimer clock;
    clock.start();
    // 5 / 10 is 0 in integer division, so the wait must still come to an end with empty slices.
    readBytes(*comm, 4, 5, false, &n); // slices of 0 ms
    QCOMPARE(n, 0);
    QVERIFY(clock.elapsed() < 500);
    // Nothing is asked for, so the read returns without using its 1000 ms. The clock still runs
    // from the first read, and both together must stay below 500 ms.
    readBytes(*comm, 0, 1000, false, &n);
    QCOMPARE(n, 0);
    QVERIFY(clock.elapsed() < 500);
}

void TestSerial::bytesBeyondLengthKept()
{
    PtyFixture f;
    QScopedPointer<CommSerial> comm(f.comm);
    QVERIFY(f.open());
    QCOMPARE(writeBytes(*comm, hex("75140000")), 4);
    int n = 0;
    // Takes the header of a 12-byte answer. The other eight bytes must wait in the link for the
    // next two reads, in order and without loss.
    QCOMPARE(readBytes(*comm, 4, 1000, false, &n), hex("75010800"));
    QCOMPARE(readBytes(*comm, 3, 1000, false, &n), hex("010203"));
    QCOMPARE(readBytes(*comm, 5, 1000, false, &n), hex("0405060708"));
    // Nothing more: a read that times out after some bytes hands those over.
    f.emu.sendRaw(hex("aabb"));
    QCOMPARE(readBytes(*comm, 4, 60, false, &n), hex("aabb"));
    QCOMPARE(n, 2);
    QVERIFY(comm->isOpen());
}

void TestSerial::writeDiscardsUnreadInput()
{
    PtyFixture f;
    QScopedPointer<CommSerial> comm(f.comm);
    QVERIFY(f.open());
    int n = 0;

    // Bytes already taken into the link's buffer.
    QCOMPARE(writeBytes(*comm, hex("75140000")), 4);
    // Only the header is read, which leaves the eight data bytes in the link's buffer.
    QCOMPARE(readBytes(*comm, 4, 1000, false, &n), hex("75010800"));
    // Bytes still waiting in the port, never seen by the event loop.
    f.pty.writeToTool(hex("750104001122 3344"));
    // A plain sleep on purpose: it runs no event loop, so the bytes stay in the port. With qWait
    // the link could take them in, and this would repeat the case above.
    QThread::msleep(30);

    QCOMPARE(writeBytes(*comm, hex("75030000")), 4);
    // The first bytes read belong to the new answer, so both kinds of leftover were dropped by the
    // write.
    QCOMPARE(readBytes(*comm, 6, 1000, false, &n), hex("750102003412"));
    readBytes(*comm, 1, 60, false, &n);
    QCOMPARE(n, 0);

    // A write on a closed link fails and still leaves nothing behind.
    f.pty.writeToTool(hex("99"));
    // Here the event loop does run, so the link can take the stray byte before it is closed.
    QTest::qWait(30);
    comm->close();
    QCOMPARE(writeBytes(*comm, hex("75030000")), -1);
    QVERIFY(comm->open());
    readBytes(*comm, 1, 60, false, &n);
    QCOMPARE(n, 0);
}

// A device that keeps sending while nobody reads: the link keeps the oldest bytes, up
// to the frame being read and the next one, and drops the rest.
void TestSerial::unreadInputBounded()
{
    PtyFixture f;
    QScopedPointer<CommSerial> comm(f.comm);
    QVERIFY(f.open());
    QByteArray stream;
    // Neighbouring bytes differ and the pattern repeats only every 256 bytes, so lost or shifted
    // bytes show up in the comparison.
    for (int i = 0; i < 3000; ++i)
        stream.append(char(i * 7));
    f.pty.writeToTool(stream);
    QTRY_VERIFY(f.pty.isIdle());
    // Let the port hand over everything before anyone reads.
    QTest::qWait(300);
    int n = 0;
    // Asks for all 3000 bytes. The link holds fewer, so the read ends on its time-out and returns
    // what was kept.
    const QByteArray got = readBytes(*comm, stream.size(), 100, false, &n);
    QCOMPARE(n, Comm::MaxQueuedInput);
    QCOMPARE(got, stream.left(Comm::MaxQueuedInput));
    QVERIFY(comm->isOpen());
}

void TestSerial::lineHangUpEndsRead()
{
    PtyFixture f;
    QScopedPointer<CommSerial> comm(f.comm);
    f.emu.faults().delayMs = 3000;
    QVERIFY(f.open());
    OrqObject page(comm.data(), 0, 0, 0, 0, 0, 0, 0);
    // The scoped pointer deletes the link, so the page must not do it as well.
    page.setOwnsComm(false);
    QCOMPARE(page.deviceExchange()->sendCommand(20, QByteArray()), 0);
    // Fires inside the loop of the read below, long before the answer that is delayed by 3000 ms.
    QTimer::singleShot(50, &f.pty, &EmulatorPty::hangUp);
    QElapsedTimer clock;
    clock.start();
    quint8 buf[4];
    // Ended by the hang-up, well before the late answer and the read's time-out.
    QCOMPARE(comm->read(buf, 4, 10000, false), -1);
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!comm->isOpen());
    QVERIFY(!page.isLinkOk());
    QCOMPARE(comm->close(), 0);
}

// What the read's loop runs deletes the link: the read ends at once, touching nothing.
void TestSerial::linkDeletedInsideRead()
{
    PtyFixture f;
    f.emu.faults().delayMs = 3000;
    QVERIFY(f.open());
    // A plain pointer, since the timer deletes the link; a scoped pointer would delete it a second
    // time. It must not be used after the read.
    CommSerial *comm = f.comm;
    QTimer::singleShot(50, [comm]() { delete comm; });
    QElapsedTimer clock;
    clock.start();
    quint8 buf[4];
    QCOMPARE(comm->read(buf, 4, 10000, false), -1);
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
}

QTEST_MAIN(TestSerial)
#include "tst_serial.moc"
