/*
 * Runs a CommUsbHid link against a fake HID bus and checks how frames are cut into reports, how
 * reports are joined into reads, and how the link notices that its device has left. A
 * DeviceEmulator produces the answers, a HidEmulatorDevice carries them over the bus in small
 * reports, and the link reaches that device by its identifiers. The later tests put an OrqObject
 * on the link and go through its exchange, so whole requests and answers cross the same path. The
 * bus keeps its state in static functions shared between tests, so counters are reset before each
 * test and leftover devices or handles fail it afterwards.
 */
#include <QtTest>

#include "device/OrqObject.h"
#include "link/CommUsbHid.h"
#include "support/DeviceEmulator.h"
#include "support/FakeHidBus.h"
#include "support/HidEmulatorDevice.h"

// The HID link against the fake hidapi, the emulator behind the report framing.
class TestHid : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init() before and cleanup() after each test, and once more for each row of a
    // data-driven one. The slot with the same name plus _data fills the rows.
    void init();
    void cleanup();
    void writeFraming_data();
    void writeFraming();
    void writeStopsAtFirstShortReport();
    void readFraming_data();
    void readFraming();
    void leftoverServedWithoutDevice();
    void leftoverBelongsToOneLink();
    void writeDrainsUnreadInput();
    void timeOutPerReport();
    void emptyReportsDoNotHoldTheRead();
    void openByIdentifiers();
    void presenceProbe_data();
    void presenceProbe();
    void frameLayer_data();
    void frameLayer();
    void deviceLeavesMidExchange();
    void unreadableReportInPresenceCheck_data();
    void unreadableReportInPresenceCheck();
};

// fromHex() skips characters that are not hex digits, so a space in the text can set a header
// apart from its payload.
static QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

static int writeBytes(Comm &comm, const QByteArray &bytes)
{
    return comm.write(reinterpret_cast<const quint8 *>(bytes.constData()), bytes.size());
}

// Gives back only the bytes that arrived and puts the raw return value of read() in result: a
// time-out with some data, an empty read and an error stay distinguishable.
static QByteArray readBytes(Comm &comm, int length, int timeoutMs, int *result)
{
    // At least one byte is allocated, so a read of length 0 still passes a pointer into a real
    // buffer.
    QByteArray buf(qMax(length, 1), '\0');
    *result = comm.read(reinterpret_cast<quint8 *>(buf.data()), length, timeoutMs, true);
    // An error result of -1 is raised to 0 here, which makes the returned array empty.
    return buf.left(qMax(0, *result));
}

// A handler returns a list of frames; this makes the usual list of one, with status 1, which
// receive() reports back as r.status.
static QList<DeviceEmulator::Frame> answer(const QByteArray &payload)
{
    return QList<DeviceEmulator::Frame>{{1, payload}};
}

void TestHid::init()
{
    FakeHidBus::resetCounters();
    // Static state again: a refusal left on by a test that ended early would make the opens of the
    // next tests fail.
    FakeHidBus::setOpenFails(false);
}

// Runs once the test function has returned and its locals are destroyed. A device still listed or
// a handle still open therefore means that a destructor did not clean up, including that of a page
// that was given its link to own.
void TestHid::cleanup()
{
    QVERIFY(FakeHidBus::devices().isEmpty());
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

// An output report has 9 bytes: a zero, the number of data bytes, then seven data places padded
// with zeros. A frame of 15 bytes thus goes out as 7 + 7 + 1, and the last report starts with 00
// 01.
void TestHid::writeFraming_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArrayList>("reports");

    QTest::newRow("4 bytes") << hex("75030000")
                             << QByteArrayList{hex("000475030000000000")};
    // The edge case: 4 header bytes and 10 of payload fill two reports exactly, and no empty third
    // one may follow.
    QTest::newRow("14 bytes") << hex("750a0a00 01020304050607080910")
                              << QByteArrayList{hex("0007750a0a00010203"),
                                                hex("000704050607080910")};
    QTest::newRow("15 bytes") << hex("750a0b00 0102030405060708091011")
                              << QByteArrayList{hex("0007750a0b00010203"),
                                                hex("000704050607080910"),
                                                hex("000111000000000000")};
}

void TestHid::writeFraming()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArrayList, reports);

    DeviceEmulator emu('u');
    HidEmulatorDevice device(&emu);
    CommUsbHid comm;
    QVERIFY(comm.open(HidEmulatorDevice::DefaultVendor, HidEmulatorDevice::DefaultProduct));
    // The result counts frame bytes, not report bytes: 14 for the second row, although 18 bytes
    // cross the bus.
    QCOMPARE(comm.write(reinterpret_cast<const quint8 *>(frame.constData()), frame.size()),
             frame.size());
    QCOMPARE(device.outputReports(), reports);
    QCOMPARE(device.malformedReports(), 0);
    // The emulator has joined the reports again: several reports, one request. Its command is the
    // second byte of the frame.
    QCOMPARE(emu.requests().size(), 1);
    QCOMPARE(emu.requests().first().command, quint8(frame[1]));

    // Nothing to send is no report at all; no buffer is an error.
    device.clearOutputReports();
    QCOMPARE(comm.write(reinterpret_cast<const quint8 *>(frame.constData()), 0), 0);
    QCOMPARE(comm.write(nullptr, 4), -1);
    QVERIFY(device.outputReports().isEmpty());
}

// Goes through the ways a write can fail in the middle of a frame. The steps build on each other:
// the link must first hold a cut frame before the refusals and the recovery by replugging mean
// anything.
void TestHid::writeStopsAtFirstShortReport()
{
    DeviceEmulator emu('u');
    HidEmulatorDevice device(&emu);
    CommUsbHid comm;
    QVERIFY(comm.open(HidEmulatorDevice::DefaultVendor, HidEmulatorDevice::DefaultProduct));
    // The first report passes and the second returns 5 instead of its 9 bytes. A short count is
    // not tried again, unlike the failures with -1 further down.
    device.failWritesAfter(1, 5);
    const QByteArray frame = hex("750a0b00 0102030405060708091011");
    QCOMPARE(comm.write(reinterpret_cast<const quint8 *>(frame.constData()), frame.size()), -1);
    QCOMPARE(device.outputReports().size(), 2); // the third report is never sent
    // The device holds a frame cut short: a next frame would complete it, so none goes.
    device.failWritesAfter(-1);
    // The bus accepts writes again, so this -1 comes from the link itself, and the unchanged
    // report count shows that nothing was sent.
    QCOMPARE(comm.write(reinterpret_cast<const quint8 *>(frame.constData()), frame.size()), -1);
    QCOMPARE(device.outputReports().size(), 2);

    // Nor from a link opened again: the device still holds that frame.
    QVERIFY(comm.open());
    QCOMPARE(comm.write(reinterpret_cast<const quint8 *>(frame.constData()), frame.size()), -1);
    QCOMPARE(device.outputReports().size(), 2);

    // Plugged again, it starts afresh. A report the library fails to send goes again,
    // three tries at most; a frame that never started is not cut.
    device.unplug();
    QVERIFY(!comm.isOpen());
    device.plug();
    QVERIFY(comm.open());
    device.clearOutputReports();
    // Each write now fails with -1 from the first report on. The three recorded reports are the
    // three tries of that one report; the rest of the frame is not attempted.
    device.failWritesAfter(0, -1);
    QCOMPARE(comm.write(reinterpret_cast<const quint8 *>(frame.constData()), frame.size()), -1);
    QCOMPARE(device.outputReports().size(), 3);
    // One report passes, the next two writes fail, and after that writing works again, so the
    // second report gets through on its last allowed try.
    device.failWritesAfter(1, -1, 2);
    QCOMPARE(comm.write(reinterpret_cast<const quint8 *>(frame.constData()), frame.size()),
             frame.size());
    // Five more reports: the first once, the second three times, the third once. They stand at
    // indexes 3 to 7, so 4, 5 and 6 are the tries of the second and must be identical.
    QCOMPARE(device.outputReports().size(), 3 + 5);
    QCOMPARE(device.outputReports().at(4), device.outputReports().at(5));
    QCOMPARE(device.outputReports().at(5), device.outputReports().at(6));
}

// An input report has 8 bytes: the number of data bytes n, then seven places. Each row queues
// reports, asks for length bytes and names the result: the number of bytes obtained, 0 when
// nothing came, or -1 for a report that cannot be read.
void TestHid::readFraming_data()
{
    QTest::addColumn<QByteArrayList>("reports");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("one report, exact")
        << QByteArrayList{hex("0401020304000000")} << 4 << 4 << hex("01020304");
    // 7 + 7 + 1 bytes: the read goes on across reports until the requested length is reached, and
    // the padding of the last one is left out.
    QTest::newRow("over several reports")
        << QByteArrayList{hex("0701020304050607"), hex("0708090a0b0c0d0e"), hex("010f000000000000")}
        << 15 << 15 << hex("0102030405060708090a0b0c0d0e0f");
    QTest::newRow("n = 0 is skipped")
        << QByteArrayList{hex("0000000000000000"), hex("03aabbcc00000000")} << 3 << 3 << hex("aabbcc");
    QTest::newRow("n = 7, full report")
        << QByteArrayList{hex("0711223344556677")} << 7 << 7 << hex("11223344556677");
    QTest::newRow("n = 8 is malformed")
        << QByteArrayList{hex("0811223344556677")} << 4 << -1 << QByteArray();
    QTest::newRow("n = 255 is malformed")
        << QByteArrayList{hex("ff11223344556677")} << 4 << -1 << QByteArray();
    // Only 5 bytes long. The four announced data bytes are there, but a report of the wrong size
    // is refused all the same.
    QTest::newRow("short report")
        << QByteArrayList{hex("0411223344")} << 4 << -1 << QByteArray();
    // The error wins over the data: 11 22 were already collected, yet the caller gets -1 and not a
    // partial result of 2.
    QTest::newRow("data then a bad report")
        << QByteArrayList{hex("0211220000000000"), hex("09000000000000")} << 4 << -1 << QByteArray();
    // Without a bad report the same two bytes are returned, with 2 as the result: a time-out is
    // not an error.
    QTest::newRow("time-out after some bytes")
        << QByteArrayList{hex("0211220000000000")} << 4 << 2 << hex("1122");
    QTest::newRow("nothing at all") << QByteArrayList{} << 4 << 0 << QByteArray();
    QTest::newRow("zero length") << QByteArrayList{hex("0411223344000000")} << 0 << 0 << QByteArray();
}

void TestHid::readFraming()
{
    QFETCH(QByteArrayList, reports);
    QFETCH(int, length);
    QFETCH(int, result);
    QFETCH(QByteArray, data);

    DeviceEmulator emu('u');
    HidEmulatorDevice device(&emu);
    CommUsbHid comm;
    QVERIFY(comm.open(HidEmulatorDevice::DefaultVendor, HidEmulatorDevice::DefaultProduct));
    for (const QByteArray &r : reports)
        device.queueInput(r);
    int n = 0;
    // The reports are already queued, so the 40 ms run out only in rows that offer fewer bytes
    // than were asked for.
    const QByteArray got = readBytes(comm, length, 40, &n);
    QCOMPARE(n, result);
    QCOMPARE(got, data);
    QVERIFY(comm.isOpen()); // a HID link ignores the drop flag
}

void TestHid::leftoverServedWithoutDevice()
{
    DeviceEmulator emu('u');
    HidEmulatorDevice device(&emu);
    CommUsbHid comm;
    QVERIFY(comm.open(HidEmulatorDevice::DefaultVendor, HidEmulatorDevice::DefaultProduct));
    device.queueInput(hex("0701020304050607"));
    int n = 0;
    QCOMPARE(readBytes(comm, 4, 40, &n), hex("01020304"));
    // Counted from here on, so the read that fetched the report is left out. Of its 7 bytes, 4 are
    // used and 3 must still be served from the link's own memory.
    FakeHidBus::resetCounters();
    QCOMPARE(readBytes(comm, 2, 40, &n), hex("0506"));
    QCOMPARE(readBytes(comm, 1, 40, &n), hex("07"));
    QCOMPARE(FakeHidBus::readCalls(), 0);
}

void TestHid::leftoverBelongsToOneLink()
{
    DeviceEmulator emu('u');
    HidEmulatorDevice device(&emu);
    int n = 0;
    {
        // Destroyed at the end of the block while it still holds 05 06 07.
        CommUsbHid first;
        QVERIFY(first.open(HidEmulatorDevice::DefaultVendor, HidEmulatorDevice::DefaultProduct));
        device.queueInput(hex("0701020304050607"));
        QCOMPARE(readBytes(first, 4, 40, &n), hex("01020304"));
    }
    // Bytes left by a link that is gone never reach another one.
    CommUsbHid second;
    QVERIFY(second.open(HidEmulatorDevice::DefaultVendor, HidEmulatorDevice::DefaultProduct));
    device.queueInput(hex("02aabb0000000000"));
    // Asks for one byte more than the device sends. Bytes inherited from the first link would come
    // out in front of aa bb or fill the third place.
    QCOMPARE(readBytes(second, 3, 40, &n), hex("aabb"));

    // Nor do the bytes left before the same link was opened again.
    device.queueInput(hex("0701020304050607"));
    QCOMPARE(readBytes(second, 1, 40, &n), hex("01"));
    // Opening again drops the six bytes 02 to 07 still held, so the next read runs into its
    // time-out with nothing to return.
    QVERIFY(second.open());
    QCOMPARE(readBytes(second, 1, 40, &n), QByteArray());
    QCOMPARE(n, 0);
}

void TestHid::writeDrainsUnreadInput()
{
    DeviceEmulator emu('u');
    // Command 20 is 0x14 in the frame below. Its 16 payload bytes and the 4-byte header need three
    // reports of 7, 7 and 6 data bytes.
    emu.setHandler(20, [](const DeviceEmulator::Request &) {
        return answer(hex("0102030405060708090a0b0c0d0e0f10"));
    });
    emu.setHandler(3, [](const DeviceEmulator::Request &) { return answer(hex("3412")); });
    HidEmulatorDevice device(&emu);
    // On the heap because the page takes the link over and deletes it; nothing else in this test
    // does.
    auto *comm = new CommUsbHid;
    QVERIFY(comm->open(HidEmulatorDevice::DefaultVendor, HidEmulatorDevice::DefaultProduct));
    OrqObject page(comm, 0, 0, 0, 0, 0, 0, 0);

    // Read only the header of a long answer: leftover bytes and queued reports remain.
    // The request goes on the link itself: the exchange would put a link whose answer
    // was left unread back in step before the next request.
    const QByteArray live = hex("75140000");
    QCOMPARE(comm->write(reinterpret_cast<const quint8 *>(live.constData()), live.size()), 4);
    int n = 0;
    // The header is type, status and a length with the low byte first: 10 00 is 16. Taking 4 bytes
    // uses up one report of 7, so 3 bytes stay in the link.
    QCOMPARE(readBytes(*comm, 4, 500, &n), hex("75011000"));
    QVERIFY(device.queuedInput() > 0);

    // The next request sees its own answer only.
    QCOMPARE(page.deviceExchange()->sendCommand(3, QByteArray()), 0);
    // Checked before receive(): the old reports must be gone as soon as the send is done, and the
    // new answer is not queued yet.
    QCOMPARE(device.queuedInput(), 0);
    const OrqResponse r = page.deviceExchange()->receive(500, false);
    QCOMPARE(r.status, quint8(1));
    QCOMPARE(r.data, hex("3412"));
}

void TestHid::timeOutPerReport()
{
    DeviceEmulator emu('u');
    emu.setHandler(20, [](const DeviceEmulator::Request &) {
        return answer(hex("0102030405060708090a0b0c0d0e0f10"));
    });
    // Seven bytes are what one report carries, so each piece of the 20-byte answer becomes a
    // report of its own.
    emu.faults().splitChunk = 7;
    emu.faults().splitGapMs = 50;
    HidEmulatorDevice device(&emu);
    CommUsbHid comm;
    QVERIFY(comm.open(HidEmulatorDevice::DefaultVendor, HidEmulatorDevice::DefaultProduct));
    QCOMPARE(writeBytes(comm, hex("75140000")), 4);

    // Three reports 50 ms apart: each waits within the 80 ms time-out, the whole
    // answer takes longer than that.
    QElapsedTimer clock;
    clock.start();
    int n = 0;
    QCOMPARE(readBytes(comm, 20, 80, &n), hex("75011000 0102030405060708090a0b0c0d0e0f10"));
    // Two gaps of 50 ms lie between three reports. A shorter time would mean that the answer came
    // at once and the time-out was never put to the test.
    QVERIFY(clock.elapsed() >= 100);
}

// Reports with n = 0 carry no data and must not extend the wait. If each one restarted the 60 ms,
// a device sending them every 5 ms would keep the read from ever returning.
void TestHid::emptyReportsDoNotHoldTheRead()
{
    DeviceEmulator emu('u');
    HidEmulatorDevice device(&emu);
    CommUsbHid comm;
    QVERIFY(comm.open(HidEmulatorDevice::DefaultVendor, HidEmulatorDevice::DefaultProduct));
    QTimer chatter;
    // A QTimer fires only while events are processed, so these reports arrive during the read only
    // as its waiting lets events through.
    connect(&chatter, &QTimer::timeout, &device, [&]() { device.queueInput(hex("0000000000000000")); });
    chatter.start(5);
    QElapsedTimer clock;
    clock.start();
    int n = 0;
    readBytes(comm, 4, 60, &n);
    QCOMPARE(n, 0);
    // Far above the 60 ms asked for, so that a slow machine does not fail the test while an
    // endless read still does.
    QVERIFY(clock.elapsed() < 1000);
}

// Two devices with different identifiers share the bus, so each check can tell whether the link
// reached the right one. The sequence goes from a link that was never opened, through opening and
// reopening, to closing and a refused open.
void TestHid::openByIdentifiers()
{
    DeviceEmulator emuA('u');
    DeviceEmulator emuB('u');
    HidEmulatorDevice a(&emuA, 0x04D8, 0x0240);
    HidEmulatorDevice b(&emuB, 0x0483, 0xA236);

    CommUsbHid comm;
    QCOMPARE(comm.linkType(), quint8('u'));
    QVERIFY(!comm.isOpen());
    QVERIFY(!comm.open()); // no identifiers remembered yet
    quint8 buf[4] = {};
    // A closed link answers -1, which keeps it apart from the 0 of an open link where nothing
    // arrived.
    QCOMPARE(comm.read(buf, 4, 10, false), -1);
    QCOMPARE(writeBytes(comm, hex("75030000")), -1);
    // Closing is allowed at any time: without a handle, here and after the first close below, it
    // also returns 0.
    QCOMPARE(comm.close(), 0);

    // No device on the bus has this pair.
    QVERIFY(!comm.open(0x0403, 0x6015));
    QVERIFY(comm.open(0x0483, 0xA236));
    QCOMPARE(comm.vendorId(), quint16(0x0483));
    QCOMPARE(comm.productId(), quint16(0xA236));
    QVERIFY(comm.isOpen());
    QCOMPARE(writeBytes(comm, hex("75030000")), 4);
    QCOMPARE(b.outputReports().size(), 1);
    QVERIFY(a.outputReports().isEmpty());
    QCOMPARE(FakeHidBus::openHandles(), 1);

    // The remembered pair, and no handle left behind by opening again.
    QVERIFY(comm.open());
    QVERIFY(comm.open());
    // Three successful opens so far and still one handle: each open must release the handle before
    // it.
    QCOMPARE(FakeHidBus::openHandles(), 1);
    QCOMPARE(writeBytes(comm, hex("75030000")), 4);
    QCOMPARE(b.outputReports().size(), 2);

    QCOMPARE(comm.close(), 0);
    QVERIFY(!comm.isOpen());
    QCOMPARE(FakeHidBus::openHandles(), 0);
    QCOMPARE(comm.close(), 0);

    // Defaults of the operations a HID link does not have.
    QCOMPARE(comm.baudRate(), 0);
    comm.setBaudRate(115200);
    QCOMPARE(comm.baudRate(), 0);

    FakeHidBus::setOpenFails(true);
    // Device a is on the bus with this pair, so only the refusal by the bus can make the open
    // fail.
    QVERIFY(!comm.open(0x04D8, 0x0240));
    FakeHidBus::setOpenFails(false);
    {
        // Never closed explicitly; its destructor has to give the handle back.
        CommUsbHid scoped;
        QVERIFY(scoped.open(0x04D8, 0x0240));
        QCOMPARE(FakeHidBus::openHandles(), 1);
    }
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

// cached means that the string query still succeeds after the device has left; announced means
// that the bus reports the change. With the first true and the second false, the presence check
// has nothing to go by, and only a failed transfer reveals the loss.
void TestHid::presenceProbe_data()
{
    QTest::addColumn<bool>("cached");
    QTest::addColumn<bool>("announced");
    QTest::addColumn<QString>("tells"); // what the link did when it learnt the device left

    QTest::newRow("strings asked of the device") << false << true << "probe";
    // Linux hidraw answers the string query from what it read at the open.
    QTest::newRow("strings cached, the system reports the change") << true << true << "probe";
    QTest::newRow("strings cached, no report yet: a read fails") << true << false << "read";
    QTest::newRow("strings cached, no report yet: a write fails") << true << false << "write";
    // Listed again at its path before the check: another device may have taken it.
    QTest::newRow("strings cached, back at the same path") << true << true << "replug";
}

void TestHid::presenceProbe()
{
    QFETCH(bool, cached);
    QFETCH(bool, announced);
    QFETCH(QString, tells);

    FakeHidBus::setStringsCached(cached);
    // init() does not reset these two settings, and a failing check returns from the function at
    // once. The guard restores them on every way out, so the next row starts from the defaults.
    const auto restore = qScopeGuard([] {
        FakeHidBus::setStringsCached(false);
        FakeHidBus::setAnnouncesChanges(true);
    });
    DeviceEmulator emu('u');
    HidEmulatorDevice device(&emu);
    CommUsbHid comm;
    QVERIFY(comm.open(HidEmulatorDevice::DefaultVendor, HidEmulatorDevice::DefaultProduct));
    OrqObject page(&comm, 0, 0, 0, 0, 0, 0, 0);
    // The link lives on the stack here; a page that owned it would delete it a second time.
    page.setOwnsComm(false);
    QVERIFY(page.isLinkOk());

    FakeHidBus::setAnnouncesChanges(announced);
    device.unplug();
    // Only the unplugging goes unreported. Later changes, such as plugging the device back, are
    // announced again.
    FakeHidBus::setAnnouncesChanges(true);
    quint8 buf[4] = {};
    if (tells == "read")
        QCOMPARE(comm.read(buf, 4, 20, false), -1);
    else if (tells == "write")
        QCOMPARE(writeBytes(comm, hex("75030000")), -1);
    else if (tells == "replug")
        device.plug();
    // In the probe rows nothing has touched the link since the unplugging, so this call itself
    // must find out. In the replug row the device is listed again, and the link must still count
    // as lost.
    QVERIFY(!comm.isOpen());
    QVERIFY(!page.isLinkOk());
    QCOMPARE(comm.read(buf, 4, 20, false), -1);
    QCOMPARE(writeBytes(comm, hex("75030000")), -1);

    // Plugged back, the old handle stays dead until the link opens again.
    device.plug();
    QVERIFY(!comm.isOpen());
    // Opens with the identifiers remembered from the first open and gets a new handle.
    QVERIFY(comm.open());
    QVERIFY(comm.isOpen());
}

// Status 0 with no data stands for an answer that could not be received; the first three rows must
// deliver the whole payload with the status the device sent.
void TestHid::frameLayer_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<quint8>("status");
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("none") << "none" << quint8(1) << hex("0102030405060708090a0b0c0d0e0f10");
    QTest::newRow("delay within time-out") << "delay" << quint8(1) << hex("0102030405060708090a0b0c0d0e0f10");
    QTest::newRow("split answer") << "split" << quint8(1) << hex("0102030405060708090a0b0c0d0e0f10");
    QTest::newRow("silent") << "silent" << quint8(0) << QByteArray();
    QTest::newRow("short header") << "short" << quint8(0) << QByteArray();
    QTest::newRow("oversized length") << "oversize" << quint8(0) << QByteArray();
    QTest::newRow("foreign link type") << "foreign" << quint8(0) << QByteArray();
    QTest::newRow("odd report size") << "reportsize" << quint8(0) << QByteArray();
}

void TestHid::frameLayer()
{
    QFETCH(QString, fault);
    QFETCH(quint8, status);
    QFETCH(QByteArray, data);

    DeviceEmulator emu('u');
    emu.setHandler(20, [](const DeviceEmulator::Request &) {
        return answer(hex("0102030405060708090a0b0c0d0e0f10"));
    });
    HidEmulatorDevice device(&emu);
    if (fault == "silent")
        emu.faults().silent = true;
    else if (fault == "delay")
        emu.faults().delayMs = 60;
    else if (fault == "split") {
        // The 20-byte answer goes in four pieces of 5 with three gaps of 20 ms, about 60 ms in all
        // and within the 200 ms given to receive().
        emu.faults().splitChunk = 5;
        emu.faults().splitGapMs = 20;
    } else if (fault == "short")
        emu.faults().shortHeader = true;
    else if (fault == "oversize")
        emu.faults().oversizeLength = 2000;
    else if (fault == "foreign")
        emu.faults().foreignLinkType = true;
    else if (fault == "reportsize")
        device.setInputReportSize(6);

    auto *comm = new CommUsbHid;
    QVERIFY(comm->open(HidEmulatorDevice::DefaultVendor, HidEmulatorDevice::DefaultProduct));
    OrqObject page(comm, 0, 0, 0, 0, 0, 0, 0);
    // The result is the number of payload bytes sent, so 0 is success for a request without
    // payload.
    QCOMPARE(page.deviceExchange()->sendCommand(20, QByteArray()), 0);
    const OrqResponse r = page.deviceExchange()->receive(200, false);
    QCOMPARE(r.status, status);
    QCOMPARE(r.data, data);
    // The request arrived exactly once in each row: the fault lies in the answer alone, and a bad
    // answer does not make the exchange repeat the request.
    QCOMPARE(emu.requests().size(), 1);
    // An answer that is missing or damaged is not a lost device, so the link stays up in the
    // failing rows too.
    QVERIFY(page.isLinkOk());
}

void TestHid::unreadableReportInPresenceCheck_data()
{
    QTest::addColumn<QByteArray>("report");
    // What the next read gets of it; empty: nothing, the report being unreadable.
    QTest::addColumn<QByteArray>("kept");
    QTest::newRow("odd report size") << hex("03750100") << QByteArray();
    QTest::newRow("announces more than a report holds") << hex("0875010000000000") << QByteArray();
    // Seven is the highest count a report can hold and must not be mistaken for the unreadable
    // eight above.
    QTest::newRow("full report, 7 data bytes") << hex("0775010011223344") << hex("75010011223344");
    // Only the three announced bytes count; aa bb cc dd is padding and must not reach the reader.
    QTest::newRow("3 data bytes") << hex("03750100aabbccdd") << hex("750100");
}

// The presence check, asking the handle after another device came, takes an input report.
// One it cannot read is a gap in what the device sent, as in a read: where the next frame
// starts is then not known. One it can read, a full one too, waits for the next read,
// and the frames stay known.
void TestHid::unreadableReportInPresenceCheck()
{
    QFETCH(QByteArray, report);
    QFETCH(QByteArray, kept);
    DeviceEmulator emu('u');
    HidEmulatorDevice device(&emu);
    CommUsbHid comm;
    QVERIFY(comm.open(HidEmulatorDevice::DefaultVendor, HidEmulatorDevice::DefaultProduct));
    QVERIFY(!comm.pairing().framesUnknown());
    device.queueInput(report);
    DeviceEmulator otherEmu('u');
    // Its identifiers differ from those the link was opened with. It serves only as a change on
    // the bus, which makes the isOpen() below ask the handle.
    HidEmulatorDevice other(&otherEmu, 0x1234, 0x5678);
    QVERIFY(comm.isOpen());
    // The check has taken the report off the queue, so its bytes now exist only in the link, or
    // nowhere if it was unreadable.
    QCOMPARE(device.queuedInput(), 0);
    QCOMPARE(comm.pairing().framesUnknown(), kept.isEmpty());
    if (kept.isEmpty())
        return;
    int result = 0;
    QCOMPARE(readBytes(comm, kept.size(), 200, &result).toHex(' '), kept.toHex(' '));
    QCOMPARE(result, kept.size());
    // Nothing more of it comes.
    QCOMPARE(readBytes(comm, 1, 50, &result).toHex(), QByteArray());
    // Reading the kept bytes, and then running into a time-out, does not count as a gap.
    QVERIFY(!comm.pairing().framesUnknown());
}

void TestHid::deviceLeavesMidExchange()
{
    DeviceEmulator emu('u');
    emu.setHandler(5, [](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{2, hex("06")}};
    });
    // The first request is still answered; the device leaves with the second one.
    emu.faults().dropAfterRequests = 1;
    HidEmulatorDevice device(&emu);
    auto *comm = new CommUsbHid;
    QVERIFY(comm->open(HidEmulatorDevice::DefaultVendor, HidEmulatorDevice::DefaultProduct));
    OrqObject page(comm, 0, 0, 0, 0, 0, 0, 0);
    // One payload byte was sent, hence 1. The handler answers with status 2, which says that more
    // frames are to follow.
    QCOMPARE(page.deviceExchange()->sendCommand(5, hex("01")), 1);
    QCOMPARE(page.deviceExchange()->receive(500, false).status, quint8(2));
    // The next request goes on the link itself while the answer's continuation is awaited.
    const QByteArray next = hex("7505010002");
    // A header of 4 bytes and 1 of payload. The write still succeeds in full, so the loss has to
    // be noticed by the receive() that follows.
    QCOMPARE(comm->write(reinterpret_cast<const quint8 *>(next.constData()), next.size()), 5);
    QElapsedTimer clock;
    clock.start();
    // Ended by the drop, well before the answer's time-out.
    const OrqResponse r = page.deviceExchange()->receive(10000, false);
    QCOMPARE(r.status, quint8(0));
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!page.isLinkOk());
}

// Also creates the application object that timers and event processing need. The class is declared
// in a .cpp with Q_OBJECT, so the moc output has to be included here as well.
QTEST_MAIN(TestHid)
#include "tst_hid.moc"
