/*
 * Checks the Bluetooth LE link from opening to destruction, with a fake backend standing where the
 * platform's controller would be and no radio needed. Most cases build a link on a fake, script
 * its behaviour, then call the blocking open, read, write, close or waitDisconnect, whose waits
 * run the event loop so that timers can deliver notifications, drop the connection or delete the
 * link meanwhile. Upper layers are covered by attaching an emulated device to the fake and sending
 * frames and parameters through a page. Elapsed times are asserted nearly throughout, because a
 * wait that misses its wake-up still ends, but late. The script has to be set before the call it
 * is meant to influence.
 */
#include <QtTest>

#include <QBluetoothLocalDevice>
#include <memory>

#include "device/OrqObject.h"
#include "link/CommBle.h"
#include "support/DeviceEmulator.h"
#include "support/EmulatedDevice.h"
#include "support/FakeBleBackend.h"
#include "support/ModalHelper.h"

using Connect = FakeBleBackend::Connect;
using Details = FakeBleBackend::Details;

// QTest stores data columns as QVariant values, so both enumerations need a meta-type before
// addColumn and QFETCH can carry them. The macro must stand at global scope.
Q_DECLARE_METATYPE(FakeBleBackend::Connect)
Q_DECLARE_METATYPE(FakeBleBackend::Details)

// The Bluetooth LE link driven by a scripted GATT peripheral.
class TestCommBle : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs the private slots as cases: initTestCase once before the others, and a slot
    // ending in _data ahead of its namesake to supply the rows.
    void initTestCase();
    void openSequence_data();
    void openSequence();
    void openFailures_data();
    void openFailures();
    void notifications_data();
    void notifications();
    void readTakesWhatItAsks();
    void readSlices_data();
    void readSlices();
    void disconnectDuringRead();
    void linkDeletedInsideRead();
    void linkDeletedInsideConnectionWait_data();
    void linkDeletedInsideConnectionWait();
    void writes_data();
    void writes();
    void writeDiscardsUnreadInput();
    void writeRefusedWithoutLink();
    void frameExchange_data();
    void frameExchange();
    void parameterExchange_data();
    void parameterExchange();
    void framesFitOneWrite();
    void waitDisconnect();
    void closeAndReopen();
    void connectionInterval();
    void destructionReleasesEverything();
    void realControllerFailsFast();
};

// fromHex skips characters that are not hex digits, so a literal may hold spaces to set groups
// apart, as "0211 22" does.
static QByteArray hex(const char *h) { return QByteArray::fromHex(h); }
static const char address[] = "C0:FF:EE:00:00:01";
// The service the link has to find, built from the UUID the link itself uses. The other is a
// standard service that peripherals also report and that the link must pass over.
static const QBluetoothUuid deviceService{QString::fromLatin1(bleServiceUuid)};
static const QBluetoothUuid otherService{QBluetoothUuid::GenericAccess};

// QTest fails a case whose announced message never arrives, so with these lines filtered out each
// ignoreMessage for link output below would turn into a failure.
void TestCommBle::initTestCase()
{
    // The link's debug lines are part of what is checked; they are off by default.
    QLoggingCategory::setFilterRules(QStringLiteral("orq.link.debug=true"));
}

namespace {
// The link owns the backend, so fake is a plain pointer that dangles as soon as comm is reset or
// destroyed.
struct Link
{
    FakeBleBackend *fake;
    std::unique_ptr<CommBle> comm;
};

// Returns the link still closed, leaving the caller time to script the fake before open(). The
// limit bounds each connection wait; 300 ms keeps cases short, while those that look for a lost
// wake-up pass 5000.
Link makeLink(int waitLimitMs = 300)
{
    auto *fake = new FakeBleBackend;
    return {fake, std::make_unique<CommBle>(QString::fromLatin1(address), fake, waitLimitMs)};
}

// Stops the whole run through qFatal if the link does not open: QVERIFY returns without a value
// and cannot be used in a function that returns one.
Link openLink(int waitLimitMs = 300)
{
    Link l = makeLink(waitLimitMs);
    if (!l.comm->open())
        qFatal("link did not open");
    return l;
}

// Makes one read of at most length bytes. The raw result goes out through the pointer because the
// returned array is empty both for 0, nothing arrived, and for -1, link lost.
QByteArray readAll(CommBle &comm, int length, int timeoutMs, int *result)
{
    QByteArray buf(length, '\0');
    *result = comm.read(reinterpret_cast<quint8 *>(buf.data()), length, timeoutMs, false);
    return buf.left(qMax(0, *result));
}
}

void TestCommBle::openSequence_data()
{
    QTest::addColumn<Connect>("connect");
    QTest::addColumn<int>("eventDelayMs");

    QTest::newRow("events through the loop") << Connect::Succeeds << 5;
    QTest::newRow("events at the next loop pass") << Connect::Succeeds << 0;
    // The platform may report the connection inside the connect call: the
    // wake-up must not be lost.
    QTest::newRow("connected inside the call") << Connect::AtOnce << 0;
}

void TestCommBle::openSequence()
{
    QFETCH(Connect, connect);
    QFETCH(int, eventDelayMs);

    // Long limits: a lost wake-up would show as a slow open.
    Link l = makeLink(5000);
    // The script must be in place before open(), which connects and discovers in a single call.
    l.fake->behaviour().connect = connect;
    l.fake->behaviour().eventDelayMs = eventDelayMs;
    QVERIFY(!l.comm->isOpen());
    QCOMPARE(l.comm->linkType(), quint8('b'));

    // The texts must match exactly, address and UUIDs included. Each one announced has to appear
    // during open(), so together they show that every stage was passed.
    QTest::ignoreMessage(QtDebugMsg, "Trying to connect to device C0:FF:EE:00:00:01 ...");
    if (connect != Connect::AtOnce) // already connected when the wait begins
        QTest::ignoreMessage(QtDebugMsg, "Connection Completed");
    QTest::ignoreMessage(QtDebugMsg,
                         "service : {363d74d3-2442-4edc-9a0f-003eb4f4a9e6} found (VELTO one)");
    QTest::ignoreMessage(QtDebugMsg,
                         "service : {00001800-0000-1000-8000-00805f9b34fb} found (Not VELTO one)");
    QTest::ignoreMessage(QtDebugMsg, "Service Discovering Completed");
    QTest::ignoreMessage(QtDebugMsg, "Char Discovering Completed");
    QTest::ignoreMessage(QtDebugMsg, "Service number : 1");

    QElapsedTimer t;
    t.start();
    QVERIFY(l.comm->open());
    // A wait that missed its event would last its 5000 ms limit, so staying under 2000 ms shows
    // that each one was woken.
    QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
    QVERIFY(l.comm->isOpen());
    // 0100 is the little-endian value 1 written to the client characteristic configuration
    // descriptor, which turns notifications on. Without it the peripheral would send nothing.
    QCOMPARE(l.fake->clientConfigWrites(), QList<QByteArray>{hex("0100")});
    // Two services were reported, but an object is kept for the device's own alone.
    QCOMPARE(l.fake->liveServices(), 1);

    // A usable link opens at once.
    QVERIFY(l.comm->open());
    QCOMPARE(l.fake->connectCalls(), 1);
}

// Each row spoils one stage of an otherwise working connection. dropAfterMs of -1 means no drop;
// lastText is the message that names the stage at which open() gave up.
void TestCommBle::openFailures_data()
{
    QTest::addColumn<Connect>("connect");
    QTest::addColumn<QList<QBluetoothUuid>>("services");
    QTest::addColumn<bool>("discoveryEnds");
    QTest::addColumn<Details>("details");
    QTest::addColumn<bool>("hasCharacteristic");
    QTest::addColumn<bool>("hasClientConfig");
    QTest::addColumn<int>("dropAfterMs");
    QTest::addColumn<QString>("lastText");
    QTest::addColumn<bool>("endsOnLimit"); // else it ends well before the limit

    const QList<QBluetoothUuid> both{otherService, deviceService};
    QTest::newRow("no adapter") << Connect::NoAdapter << both << true << Details::Complete << true
                                << true << -1 << "Connection Failed" << false;
    QTest::newRow("connection refused") << Connect::Fails << both << true << Details::Complete
                                        << true << true << -1 << "Connection Failed" << false;
    QTest::newRow("connection never completes") << Connect::Never << both << true
                                                << Details::Complete << true << true << -1
                                                << "Connection Failed" << true;
    QTest::newRow("service missing") << Connect::Succeeds << QList<QBluetoothUuid>{otherService}
                                     << true << Details::Complete << true << true << -1
                                     << "ScanChar failed" << false;
    // Two services with the device's UUID are refused just like none: the link needs exactly one
    // match.
    QTest::newRow("service reported twice") << Connect::Succeeds
                                            << QList<QBluetoothUuid>{deviceService, deviceService}
                                            << true << Details::Complete << true << true << -1
                                            << "ScanChar failed" << false;
    QTest::newRow("service discovery never ends") << Connect::Succeeds << both << false
                                                  << Details::Complete << true << true << -1
                                                  << "ScanServices failed" << true;
    // Discovery is scripted never to end, so the drop at 60 ms is certain to fall inside that wait
    // and must end it long before the 400 ms limit.
    QTest::newRow("link drops during service discovery") << Connect::Succeeds << both << false
                                                         << Details::Complete << true << true
                                                         << 60 << "ScanServices failed" << false;
    QTest::newRow("detail discovery never ends") << Connect::Succeeds << both << true
                                                 << Details::Never << true << true << -1
                                                 << "ScanChar failed" << true;
    QTest::newRow("link drops during detail discovery") << Connect::Succeeds << both << true
                                                        << Details::Never << true << true << 60
                                                        << "ScanChar failed" << false;
    QTest::newRow("service becomes invalid") << Connect::Succeeds << both << true
                                             << Details::Invalidate << true << true << -1
                                             << "ScanChar failed" << false;
    QTest::newRow("service error during details") << Connect::Succeeds << both << true
                                                  << Details::Error << true << true << -1
                                                  << "ScanChar failed" << false;
    QTest::newRow("characteristic missing") << Connect::Succeeds << both << true
                                            << Details::Complete << false << true << -1
                                            << "ScanChar failed" << false;
    QTest::newRow("descriptor missing") << Connect::Succeeds << both << true << Details::Complete
                                        << true << false << -1 << "ScanChar failed" << false;
}

void TestCommBle::openFailures()
{
    QFETCH(Connect, connect);
    QFETCH(QList<QBluetoothUuid>, services);
    QFETCH(bool, discoveryEnds);
    QFETCH(Details, details);
    QFETCH(bool, hasCharacteristic);
    QFETCH(bool, hasClientConfig);
    QFETCH(int, dropAfterMs);
    QFETCH(QString, lastText);
    QFETCH(bool, endsOnLimit);

    const int limit = 400;
    Link l = makeLink(limit);
    FakeBleBackend::Behaviour &b = l.fake->behaviour();
    b.connect = connect;
    b.services = services;
    b.discoveryEnds = discoveryEnds;
    b.details = details;
    b.hasCharacteristic = hasCharacteristic;
    b.hasClientConfig = hasClientConfig;
    // The timer starts before open() but can fire no earlier than the event loop runs, which here
    // is inside open()'s own waits.
    if (dropAfterMs >= 0)
        QTimer::singleShot(dropAfterMs, l.fake, [&]() { l.fake->dropLink(); });

    QTest::ignoreMessage(QtDebugMsg, qPrintable(lastText));
    QElapsedTimer t;
    t.start();
    QVERIFY(!l.comm->open());
    // Every wait is bounded, and a failure the link hears of ends it at once.
    const qint64 ms = t.elapsed();
    // With a limit of 400 ms, a failure the link cannot hear of must take from 380 to under 1200
    // ms, and one it is told of less than 200. The lower bound shows that the link did not give up
    // early.
    if (endsOnLimit)
        QVERIFY2(ms >= limit - 20 && ms < 3 * limit, qPrintable(QString::number(ms)));
    else
        QVERIFY2(ms < limit / 2, qPrintable(QString::number(ms)));
    // The controller may still be closing when open() returns, so its state is polled for up to a
    // second instead of being checked once.
    QTRY_VERIFY_WITH_TIMEOUT(l.fake->state() == QLowEnergyController::UnconnectedState, 1000);
    QVERIFY(!l.comm->isOpen());
    QCOMPARE(l.fake->liveServices(), 0);
    // After a failed open the link must refuse a well-formed frame, and nothing of it may reach
    // the peripheral.
    const quint8 frame[] = {'b', 3, 0, 0};
    QCOMPARE(l.comm->write(frame, 4), -1);
    QVERIFY(l.fake->writes().isEmpty());
}

// The first byte of a value announces how many payload bytes follow. 03 41 42 43 44 therefore
// yields 41 42 43 and drops the last byte, while 03 41 42 is one byte short and yields nothing.
void TestCommBle::notifications_data()
{
    QTest::addColumn<QList<QByteArray>>("values");
    QTest::addColumn<quint16>("characteristic");
    QTest::addColumn<QByteArray>("buffered");

    const quint16 link = FakeBleBackend::LinkHandle;
    QTest::newRow("bytes after the announced length ignored")
        << QList<QByteArray>{hex("0341424344")} << link << hex("414243");
    QTest::newRow("short value dropped whole") << QList<QByteArray>{hex("034142")} << link
                                               << QByteArray();
    QTest::newRow("empty value adds nothing") << QList<QByteArray>{QByteArray()} << link
                                              << QByteArray();
    QTest::newRow("zero length adds nothing") << QList<QByteArray>{hex("00")} << link
                                              << QByteArray();
    QTest::newRow("254 payload bytes") << QList<QByteArray>{hex("fe") + QByteArray(254, 'z')}
                                       << link << QByteArray(254, 'z');
    // The second value announces three bytes and brings two, so it vanishes without disturbing its
    // neighbours: 01 02, then 03 04 05, then 06.
    QTest::newRow("joined in arrival order")
        << QList<QByteArray>{hex("020102"), hex("034142"), hex("03030405"), hex("0106")} << link
        << hex("0102030405 06");
    QTest::newRow("other characteristic ignored") << QList<QByteArray>{hex("0341424344")}
                                                  << quint16(FakeBleBackend::OtherHandle)
                                                  << QByteArray();
    // A device that keeps sending while nobody reads: the oldest bytes are kept, up to
    // the frame being read and the next one.
    QList<QByteArray> stream;
    QByteArray streamed;
    // Twelve payloads of 254 bytes make 3048 in all. Each is filled with its own letter, so the
    // comparison shows which ones were kept and not just how many bytes.
    for (int i = 0; i < 12; ++i) {
        const QByteArray payload(254, char('a' + i));
        stream << hex("fe") + payload;
        streamed += payload;
    }
    QTest::newRow("endless stream bounded") << stream << link << streamed.left(Comm::MaxQueuedInput);
}

void TestCommBle::notifications()
{
    QFETCH(QList<QByteArray>, values);
    QFETCH(quint16, characteristic);
    QFETCH(QByteArray, buffered);

    Link l = openLink();
    // All values arrive before any read begins, so this tests what the link stores on its own.
    for (const QByteArray &v : values)
        l.fake->notify(v, characteristic);
    int n = 0;
    // Asks for more than any row delivers, so the read runs into its 20 ms time-out and hands over
    // everything that was stored.
    QCOMPARE(readAll(*l.comm, 4096, 20, &n), buffered);
    QCOMPARE(n, buffered.size());
}

// A read takes no more than it was asked for and leaves the rest to the next one, which the frame
// layer needs when it fetches a header before its payload.
void TestCommBle::readTakesWhatItAsks()
{
    Link l = openLink();
    int n = 0;
    QCOMPARE(readAll(*l.comm, 0, 1000, &n), QByteArray());
    QCOMPARE(n, 0);

    l.fake->notify(hex("06010203040506"));
    QElapsedTimer t;
    t.start();
    // Both taken from what arrived: neither waits for its time-out.
    QCOMPARE(readAll(*l.comm, 4, 5000, &n), hex("01020304"));
    QCOMPARE(readAll(*l.comm, 2, 5000, &n), hex("0506"));
    QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));

    // A frame spread over notifications that arrive during the wait.
    l.fake->notifyLater(10, hex("021112"));
    // The three values carry 2, 1 and 3 bytes. The read of five must gather them across its wait
    // and leave the sixth, 16, for the read after it.
    l.fake->notifyLater(30, hex("0113"));
    l.fake->notifyLater(50, hex("03141516"));
    QCOMPARE(readAll(*l.comm, 5, 2000, &n), hex("1112131415"));
    QCOMPARE(readAll(*l.comm, 1, 50, &n), hex("16"));
}

void TestCommBle::readSlices_data()
{
    QTest::addColumn<int>("notifyAtMs");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");

    // Time-out 300 ms in slices of 30 ms; a read of 3 bytes.
    QTest::newRow("silent device") << -1 << QByteArray() << 0 << 270 << 800;
    // The byte at 200 ms starts the 300 ms anew, so the read ends near 500 ms and returns the one
    // byte it has. The lower bound of 470 allows for one slice.
    QTest::newRow("late bytes restart the wait") << 200 << hex("01aa") << 1 << 470 << 1100;
    // An empty value brings no bytes and so must not restart the time-out; it can cost at most the
    // rest of its slice, hence 300 - 30 = 270 ms as the lower bound.
    QTest::newRow("empty value only ends one slice") << 100 << QByteArray() << 0 << 270 << 800;
    // The third byte completes the request at about 100 ms, and the upper bound of 250 lies below
    // the time-out to show that the read did not wait it out.
    QTest::newRow("completing bytes end it") << 100 << hex("03aabbcc") << 3 << 80 << 250;
}

void TestCommBle::readSlices()
{
    QFETCH(int, notifyAtMs);
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);

    Link l = openLink();
    if (notifyAtMs >= 0)
        l.fake->notifyLater(notifyAtMs, value);
    QElapsedTimer t;
    t.start();
    int n = 0;
    readAll(*l.comm, 3, 300, &n);
    const qint64 ms = t.elapsed();
    QCOMPARE(n, expected);
    QVERIFY2(ms >= minMs && ms <= maxMs, qPrintable(QString::number(ms)));
    // A read that times out is no link failure: the device was silent, but the connection stays
    // usable.
    QVERIFY(l.comm->isOpen());
}

// Two of the eight bytes have arrived when the link drops. The read must report -1 and not 2, so
// that a caller cannot take a cut-off answer for a slow one.
void TestCommBle::disconnectDuringRead()
{
    Link l = openLink();
    l.fake->notifyLater(20, hex("02aabb"));
    QTimer::singleShot(60, l.fake, [&]() { l.fake->dropLink(); });
    QElapsedTimer t;
    t.start();
    int n = 0;
    readAll(*l.comm, 8, 10000, &n);
    QCOMPARE(n, -1);
    QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
    QVERIFY(!l.comm->isOpen());

    // The dropped link refuses at once, not at the read's time-out.
    t.restart();
    readAll(*l.comm, 1, 10000, &n);
    QCOMPARE(n, -1);
    QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
    const quint8 byte = 0;
    QCOMPARE(l.comm->write(&byte, 1), -1);

    // The frame layer sees the drop as a failed answer.
    OrqObject page(l.comm.get(), 0, 0, 0, 0, 0, 0, 0);
    // The unique_ptr in l stays the owner of the link, so the page is told not to own it.
    page.setOwnsComm(false);
    QVERIFY(!page.isLinkOk());
    QCOMPARE(page.deviceExchange()->sendCommand(3, hex("01")), -1);
}

// What the read's wait runs deletes the link: the read ends at once, touching nothing.
void TestCommBle::linkDeletedInsideRead()
{
    Link l = openLink();
    // Taken before the wait because l.comm is null once the timer has fired. It dangles after the
    // read and must not be used again.
    CommBle *comm = l.comm.get();
    l.fake->notifyLater(20, hex("02aabb"));
    // Has no context object: the callback destroys the link and the fake along with it, so neither
    // should be what the timer depends on.
    QTimer::singleShot(60, [&l]() { l.comm.reset(); });
    QElapsedTimer t;
    t.start();
    int n = 0;
    readAll(*comm, 8, 10000, &n);
    QCOMPARE(n, -1);
    // Confirms that the deletion did happen during the read; otherwise the case would prove
    // nothing.
    QVERIFY(!l.comm);
    QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));
}

// What a connection wait runs (connect, discovery, close) deletes the link: the wait
// ends at once and nothing of the link is touched after it.
void TestCommBle::linkDeletedInsideConnectionWait_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("connect") << "connect";
    QTest::newRow("service discovery") << "services";
    QTest::newRow("detail discovery") << "details";
    QTest::newRow("close") << "close";
    QTest::newRow("wait for the drop") << "drop";
}

void TestCommBle::linkDeletedInsideConnectionWait()
{
    QFETCH(QString, step);
    // Closing and waiting for a drop need an established connection; the other steps are waits
    // inside open() and start from a closed link.
    const bool opened = step == QLatin1String("close") || step == QLatin1String("drop");
    Link l = opened ? openLink(5000) : makeLink(5000);
    // This reference dies with the fake, so it is used for the script alone, before the timer can
    // fire.
    FakeBleBackend::Behaviour &b = l.fake->behaviour();
    // Each script keeps its wait from ending by itself, so the deletion at 60 ms surely falls
    // inside it. The drop step needs none, since the fake stays connected until told otherwise.
    if (step == QLatin1String("connect"))
        b.connect = Connect::Never;
    else if (step == QLatin1String("services"))
        b.discoveryEnds = false;
    else if (step == QLatin1String("details"))
        b.details = Details::Never;
    else if (step == QLatin1String("close"))
        b.closeCompletes = false;
    CommBle *comm = l.comm.get();
    QTimer::singleShot(60, [&l]() { l.comm.reset(); });
    QElapsedTimer t;
    t.start();
    if (step == QLatin1String("close"))
        comm->close();
    else if (step == QLatin1String("drop"))
        comm->waitDisconnect(5000);
    else
        QVERIFY(!comm->open());
    QVERIFY(!l.comm);
    QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));
}

// One written value holds a length byte and the frame, at most 255 bytes together, which leaves
// 254 for the frame.
void TestCommBle::writes_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("result");

    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("one byte") << 1 << 1;
    QTest::newRow("largest") << 254 << 254;
    QTest::newRow("255 refused") << 255 << -1;
    QTest::newRow("negative refused") << -1 << -1;
}

void TestCommBle::writes()
{
    QFETCH(int, length);
    QFETCH(int, result);

    Link l = openLink();
    QByteArray data;
    // A negative length leaves the data empty; the link has to refuse it from the length alone,
    // without reading the pointer.
    for (int i = 0; i < qMax(0, length); ++i)
        data.append(char(i));
    // The message belongs to the length that is too large; the negative one is not expected to log
    // it.
    if (result < 0 && length > 0)
        QTest::ignoreMessage(QtDebugMsg,
                             "Please do not write more than 250 bytes in BLE (have to debug this)");
    QCOMPARE(l.comm->write(reinterpret_cast<const quint8 *>(data.constData()), length), result);
    if (result < 0) {
        QVERIFY(l.fake->writes().isEmpty());
        return;
    }
    // An empty write is still sent, as one value holding nothing but its length byte 0.
    QCOMPARE(l.fake->writes().size(), 1);
    QCOMPARE(l.fake->writes().first(), char(length) + data);
}

// Bytes left over from an earlier answer would be taken for the start of the next one, so a write
// clears them. Were aa bb cc kept, the read would return aa bb instead of 11 22.
void TestCommBle::writeDiscardsUnreadInput()
{
    Link l = openLink();
    l.fake->notify(hex("03aabbcc"));
    const quint8 request[] = {'b', 3, 0, 0};
    QCOMPARE(l.comm->write(request, 4), 4);
    // Sent after the write and during the read, as a real answer would be; arriving before the
    // write it would be discarded too.
    l.fake->notifyLater(20, hex("0211 22"));
    int n = 0;
    QCOMPARE(readAll(*l.comm, 2, 500, &n), hex("1122"));
}

void TestCommBle::writeRefusedWithoutLink()
{
    Link l = makeLink();
    const quint8 byte = 1;
    QCOMPARE(l.comm->write(&byte, 1), -1);
    int n = 0;
    QElapsedTimer t;
    t.start();
    // A link that was never opened must answer at once instead of waiting 5000 ms for bytes that
    // cannot come.
    readAll(*l.comm, 1, 5000, &n);
    QCOMPARE(n, -1);
    QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));
}

// Zero for splitChunk and splitGapMs leaves the answer whole. An answer of 600 bytes in 19-byte
// notifications needs at least 32 of them, so the frame layer must join many pieces.
void TestCommBle::frameExchange_data()
{
    QTest::addColumn<int>("notifyPayload");
    QTest::addColumn<int>("splitChunk");
    QTest::addColumn<int>("splitGapMs");
    QTest::addColumn<int>("answerSize");

    QTest::newRow("one notification per answer") << 254 << 0 << 0 << 40;
    QTest::newRow("split over 19-byte notifications") << 19 << 0 << 0 << 600;
    QTest::newRow("header split from payload") << 254 << 2 << 15 << 30;
    QTest::newRow("largest answer, slow pieces") << 19 << 100 << 40 << 1024;
}

void TestCommBle::frameExchange()
{
    QFETCH(int, notifyPayload);
    QFETCH(int, splitChunk);
    QFETCH(int, splitGapMs);
    QFETCH(int, answerSize);

    DeviceEmulator emu('b');
    // The first answer byte is 0 * 7 plus the request's payload size, which differs in each round.
    // Checking it below proves that an answer belongs to its own request and is not left over from
    // the round before.
    emu.setHandler(3, [answerSize](const DeviceEmulator::Request &r) {
        QByteArray data;
        for (int i = 0; i < answerSize; ++i)
            data.append(char(i * 7 + r.payload.size()));
        return QList<DeviceEmulator::Frame>{{1, data}};
    });
    emu.faults().splitChunk = splitChunk;
    emu.faults().splitGapMs = splitGapMs;

    Link l = makeLink();
    l.fake->behaviour().notifyPayload = notifyPayload;
    // The emulator must be attached before open() and outlive the link's use of it, which its
    // earlier declaration ensures.
    l.fake->attach(&emu);
    QVERIFY(l.comm->open());
    OrqObject page(l.comm.get(), 0, 0, 0, 0, 0, 0, 0);
    page.setOwnsComm(false);

    for (int round = 0; round < 3; ++round) {
        const QByteArray payload(round + 1, char(0x40 + round));
        QCOMPARE(page.deviceExchange()->sendCommand(3, payload), payload.size());
        // The value is the frame's length, then the link type 62, the command, the payload size, a
        // zero and the payload. The second round, with two bytes 41, gives 06 62 03 02 00 41 41.
        // sendCommand itself returns the payload size, not the frame's.
        QCOMPARE(l.fake->writes().last(), char(payload.size() + 4) + hex("62") + char(3)
                                              + char(payload.size()) + char(0) + payload);
        const OrqResponse r = page.deviceExchange()->receive(1000, false);
        QCOMPARE(r.status, quint8(1));
        QCOMPARE(r.data.size(), answerSize);
        QCOMPARE(quint8(r.data.at(0)), quint8(payload.size()));
    }
    QCOMPARE(emu.requests().size(), 3);
    QCOMPARE(emu.requests().first().linkType, quint8('b'));

    // A request frame that does not fit one value is refused as not taken.
    QCOMPARE(page.deviceExchange()->sendCommand(3, QByteArray(251, 'x')), -1);
    QCOMPARE(emu.requests().size(), 3);
}

namespace {
// A page that sends what the test sets.
class Page : public OrqObject
{
public:
    using OrqObject::OrqObject;
    QList<OrqParam> toSend;
    // apply() collects its parameters through this override, so a test fills toSend before calling
    // it.
    void getValues() override { addParams(toSend); }
};
}

void TestCommBle::parameterExchange_data()
{
    QTest::addColumn<int>("deviceBuffer");
    QTest::addColumn<int>("notifyPayload");
    QTest::addColumn<int>("continuation");

    QTest::newRow("buffer 128, 19-byte notifications") << 128 << 19 << 0;
    // Request frames of up to 250 bytes: each still fits one written value.
    QTest::newRow("buffer 250, 19-byte notifications") << 250 << 19 << 0;
    QTest::newRow("buffer 250, whole frames notified") << 250 << 254 << 0;
    // The 30-byte continuations are longer than a notification's 19 bytes, so pieces have to be
    // joined at two levels: notifications into frames, and frames into the answer.
    QTest::newRow("answers in tagged continuations") << 128 << 19 << 30;
}

void TestCommBle::parameterExchange()
{
    QFETCH(int, deviceBuffer);
    QFETCH(int, notifyPayload);
    QFETCH(int, continuation);

    EmulatedDevice dev('b');
    // The buffer size limits the length of request frames. It is set before the page is built,
    // since the page identifies the device on construction.
    dev.setBufferSize(deviceBuffer);
    if (continuation > 0) {
        dev.setContinuationSize(continuation);
        dev.setAnswerTag(0x5a);
    }
    // A buffered value longer than one frame (offsets stay within the index byte).
    QByteArray radio;
    for (int i = 0; i < 240; ++i)
        radio.append(char(i * 13));
    dev.setParam(10, hex("0a00"));
    dev.setParam(11, hex("01"));
    dev.setParam(13, radio, true);

    Link l = makeLink();
    l.fake->behaviour().notifyPayload = notifyPayload;
    l.fake->attach(&dev);
    QVERIFY(l.comm->open());
    ModalHelper boxes;

    // Identified over the link, then read, changed and applied.
    Page page(l.comm.get(), nullptr, true);
    page.setOwnsComm(false);
    QCOMPARE(page.orqType(), 8);
    QCOMPARE(page.orqRev(), 0x105);
    page.defineParam(10, "Period", "Bad period", false);
    page.defineParam(11, "Mode", "Bad mode", false);
    page.defineParam(13, "Radio", "Bad radio", true);
    QCOMPARE(page.loadFromDevice(1000), 3);
    QCOMPARE(page.params(), (QList<OrqParam>{OrqParam(10, hex("0a00")), OrqParam(11, hex("01")),
                                             OrqParam(13, radio, 0)}));

    QByteArray newRadio = radio;
    // Byte i is 13 * i modulo 256. Reversing pairs it with byte 239 - i, and because 239 is odd
    // the two can never be equal. All 240 bytes change, so any piece left unwritten would show.
    std::reverse(newRadio.begin(), newRadio.end());
    page.toSend << OrqParam(10, quint16(30)) << OrqParam(11, quint8(2)) << OrqParam(13, newRadio, 0);
    QCOMPARE(page.apply(), 0);
    // 30 is 1e in hex and goes out low byte first, hence 1e 00.
    QCOMPARE(dev.param(10), hex("1e00"));
    QCOMPARE(dev.param(11), hex("02"));
    QCOMPARE(dev.param(13), newRadio);
    QCOMPARE(boxes.count(), 0);

    // Every request went out as [n][n bytes] with n within one value.
    QVERIFY(dev.paramRequestCount() >= 3);
    int largest = 0;
    for (const QByteArray &value : l.fake->writes()) {
        largest = qMax(largest, int(value.size()));
        // The smallest value is the length byte with a bare 4-byte header; the largest is the
        // length byte with 254 more.
        QVERIFY(value.size() >= 5 && value.size() <= 255);
        QCOMPARE(quint8(value.at(0)), quint8(value.size() - 1));
        QCOMPARE(value.at(1), 'b');
    }
    // The length byte does not count against the device's buffer, hence the + 1. With a buffer of
    // 128 the two bounds leave exactly 129, and with 250 the largest must exceed 200: frames have
    // to be filled, not merely kept small.
    QVERIFY(largest <= deviceBuffer + 1);
    QVERIFY(largest > qMin(deviceBuffer, 200));
}

void TestCommBle::framesFitOneWrite()
{
    // The device's buffer takes more than one written value carries: request frames
    // take the smaller of the two.
    EmulatedDevice dev('b');
    dev.setBufferSize(512);
    Link l = makeLink();
    l.fake->attach(&dev);
    QVERIFY(l.comm->open());
    ModalHelper boxes;
    Page page(l.comm.get(), nullptr, true);
    page.setOwnsComm(false);
    QList<QByteArray> values;
    // Three values of 100 bytes would fit the 512-byte buffer in one frame but not one written
    // value, so they have to be divided among several writes.
    for (quint8 id = 20; id < 23; ++id) {
        dev.setParam(id, QByteArray(100, '\0'));
        page.defineParam(id, QString::number(id), QString(), false);
        values << QByteArray(100, char(id));
        page.toSend << OrqParam(id, values.last());
    }
    // A page writes what it read from its device.
    QCOMPARE(page.loadFromDevice(1000), 3);
    QCOMPARE(page.apply(), 0);
    for (quint8 id = 20; id < 23; ++id)
        QCOMPARE(dev.param(id), values[id - 20]);
    QCOMPARE(boxes.count(), 0);
    for (const QByteArray &value : l.fake->writes())
        QVERIFY2(value.size() <= 255, qPrintable(QString::number(value.size())));
}

// Each block has its own link, destroyed at the block's end, so no state carries over from one way
// of ending the wait to the next.
void TestCommBle::waitDisconnect()
{
    {
        // Not connected: returns at once and leaves the link alone.
        Link l = makeLink();
        QElapsedTimer t;
        t.start();
        l.comm->waitDisconnect(5000);
        QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(l.fake->disconnectCalls(), 0);
    }
    {
        // The device restarts: the wait ends with the drop.
        Link l = openLink();
        QTimer::singleShot(50, l.fake, [&]() { l.fake->dropLink(); });
        QElapsedTimer t;
        t.start();
        QTest::ignoreMessage(QtDebugMsg, "Disconnect Signal received");
        l.comm->waitDisconnect(5000);
        QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(!l.comm->isOpen());
        QCOMPARE(l.fake->liveServices(), 0);
    }
    {
        // The device stays: the wait ends on its time-out and closes the link.
        Link l = openLink();
        QElapsedTimer t;
        t.start();
        QTest::ignoreMessage(QtDebugMsg, "Disconnect Signal receive timeout");
        l.comm->waitDisconnect(100);
        // 10 ms under the time-out are tolerated. The lower bound shows that the link was not
        // closed before the device had its time to restart.
        QVERIFY(t.elapsed() >= 90);
        QVERIFY(t.elapsed() < 1000);
        // On time-out the link itself asks for the disconnect, once, so the caller finds it closed
        // whichever way the wait ended.
        QCOMPARE(l.fake->disconnectCalls(), 1);
        QVERIFY(!l.comm->isOpen());
    }
    {
        // The internal error wake-up ends the wait as well.
        Link l = openLink();
        // Raises the link's own signal from outside while the peripheral stays connected, so
        // nothing but this signal can end the wait early.
        QTimer::singleShot(30, l.comm.get(), [&]() { emit l.comm->BleErrorSignal(); });
        QElapsedTimer t;
        t.start();
        l.comm->waitDisconnect(5000);
        QVERIFY(t.elapsed() < 1000);
        QVERIFY(!l.comm->isOpen());
    }
}

void TestCommBle::closeAndReopen()
{
    Link l = openLink();
    QCOMPARE(l.comm->close(), 0);
    QVERIFY(!l.comm->isOpen());
    QCOMPARE(l.fake->state(), QLowEnergyController::UnconnectedState);
    QCOMPARE(l.fake->liveServices(), 0);
    // Closing a closed link succeeds again, so callers need not check its state first.
    QCOMPARE(l.comm->close(), 0);

    QVERIFY(l.comm->open());
    // The count includes the first opening: notifications must be enabled again on each
    // connection. The read that follows shows that they are really received on the new one.
    QCOMPARE(l.fake->clientConfigWrites().size(), 2);
    l.fake->notify(hex("0199"));
    int n = 0;
    QCOMPARE(readAll(*l.comm, 1, 100, &n), hex("99"));

    // A controller that never finishes closing does not hold close() for ever.
    l.fake->behaviour().closeCompletes = false;
    QElapsedTimer t;
    t.start();
    QCOMPARE(l.comm->close(), 0);
    QVERIFY(t.elapsed() < 1500);
}

void TestCommBle::connectionInterval()
{
    Link l = openLink();
    l.comm->setConnectionInterval(7.5, 15);
    QCOMPARE(l.fake->connectionUpdates().size(), 1);
    const QLowEnergyConnectionParameters p = l.fake->connectionUpdates().first();
    QCOMPARE(p.minimumInterval(), 7.5);
    QCOMPARE(p.maximumInterval(), 15.0);
    // No peer has reported parameters yet, so this latency is the link's own starting value.
    QCOMPARE(p.latency(), 10);

    // Parameters the peer settled on are kept for the next request.
    QLowEnergyConnectionParameters peer;
    peer.setIntervalRange(30, 50);
    peer.setLatency(4);
    peer.setSupervisionTimeout(6000);
    // Plays the peer's answer. The next request takes its interval from the call, replacing 30 to
    // 50 by 20 to 40, but keeps the latency and supervision time-out reported here.
    emit l.fake->connectionUpdated(peer);
    l.comm->setConnectionInterval(20, 40);
    const QLowEnergyConnectionParameters q = l.fake->connectionUpdates().last();
    QCOMPARE(q.minimumInterval(), 20.0);
    QCOMPARE(q.latency(), 4);
    QCOMPARE(q.supervisionTimeout(), 6000);
}

void TestCommBle::destructionReleasesEverything()
{
    // A wait for the controller to close would take the whole limit.
    Link l = openLink(5000);
    // Becomes null when the backend is deleted, which the plain pointer in l could not show.
    QPointer<FakeBleBackend> fake(l.fake);
    bool closing = false;
    connect(l.fake, &BleBackend::stateChanged, this, [&](QLowEnergyController::ControllerState s) {
        // Latches the state once seen, since the controller may pass through it and the backend is
        // gone by the time of the check. Together with the elapsed time it shows that the
        // destructor asks for the disconnect but does not sit out the limit.
        closing = closing || s == QLowEnergyController::ClosingState;
    });
    QElapsedTimer t;
    t.start();
    l.comm.reset();
    QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));
    QVERIFY(closing);
    QVERIFY(fake.isNull());
}

void TestCommBle::realControllerFailsFast()
{
    if (!QBluetoothLocalDevice::allDevices().isEmpty())
        QSKIP("a Bluetooth adapter is present; this checks the path without one");
    // Built without a backend, so the platform's own controller is used.
    CommBle comm(QString::fromLatin1(address));
    QCOMPARE(comm.linkType(), quint8('b'));
    QElapsedTimer t;
    t.start();
    QVERIFY(!comm.open());
    QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
    QVERIFY(!comm.isOpen());
    const quint8 byte = 0;
    QCOMPARE(comm.write(&byte, 1), -1);
    quint8 buf[4];
    QCOMPARE(comm.read(buf, 4, 2000, false), -1);
    QCOMPARE(comm.close(), 0);
    comm.waitDisconnect(2000);
    comm.setConnectionInterval(7.5, 15);
    // Covers the whole sequence. The read and the wait for a disconnect have 2000 ms each, so
    // sitting out both would already exceed the bound.
    QVERIFY(t.elapsed() < 3000);
}

// Supplies main() with the application object and event loop the waits depend on. The moc output
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCommBle)
#include "tst_commble.moc"
