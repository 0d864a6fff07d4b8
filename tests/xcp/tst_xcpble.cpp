/*
 * Runs Ble against FakeBleBackend and checks framing, connecting, timeouts and disconnects by what
 * the fake recorded and how long the calls took. init() installs a factory that hands Ble a fake
 * set up from m_behaviour, so a test changes m_behaviour first, then builds a Ble and connects it.
 * Answers and link drops are scheduled before a blocking call such as sendPacket(), which has to
 * let events run for them to arrive. The elapsed-time checks leave slack, since they tell an early
 * return from a full wait and do not measure exact times.
 */
#include <QtTest>

#include <QElapsedTimer>
#include <memory>

#include "link/CommBle.h"
#include "support/FakeBleBackend.h"
#include "tools/bootloader/Ble.h"

using Connect = FakeBleBackend::Connect;
using Details = FakeBleBackend::Details;

// The Bluetooth LE transport of the bootloader session against a scripted GATT
// peripheral.
class TestXcpBle : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs init() before and cleanup() after each test function, once per row where a _data
    // slot supplies a table, so m_behaviour and the factory start afresh for every row.
    void init();
    void cleanup();
    void packetFraming();
    void answers_data();
    void answers();
    void staleNotificationIsNotTheAnswer();
    void answersNotTakenAreCounted();
    void connectWhenConnectedDiscoversNothing();
    void connectFailures_data();
    void connectFailures();
    void serviceDiscoveryTimeoutStillScans();
    void linkDropMidExchange();
    void rawWrites();
    void waitDisconnect();
    void connectionParameters();

private:
    std::unique_ptr<Ble> makeBle();
    std::unique_ptr<Ble> openBle();

    // The backend most recently built by the factory. Nothing here deletes it; the QPointer turns
    // null when the fake is destroyed.
    QPointer<FakeBleBackend> m_fake;
    FakeBleBackend::Behaviour m_behaviour;
    int m_created = 0;
};

static const char address[] = "C0:FF:EE:00:00:02";
static const QBluetoothUuid deviceService{QString::fromLatin1(bleServiceUuid)};
// Listed before the bootloader's service in init(), so simply taking the first service found would
// fail the tests.
static const QBluetoothUuid otherService{QBluetoothUuid::GenericAccess};
// Milliseconds in one wait unit, handed to setBackendFactory(). The waits scale with it: at most
// 30 units for a connection attempt are 300 ms, and 5 units for service discovery are 50 ms.
static constexpr int Unit = 10;

// Precondition: bytes must fit into the packet's data and into the one-byte len. The commands used
// here have 1 to 8 bytes.
static XcpPacket command(const QByteArray &bytes)
{
    XcpPacket p;
    p.len = quint8(bytes.size());
    memcpy(p.data, bytes.constData(), size_t(bytes.size()));
    return p;
}

void TestXcpBle::init()
{
    m_behaviour = FakeBleBackend::Behaviour();
    m_behaviour.services = {otherService, deviceService};
    m_created = 0;
    Ble::setBackendFactory([this](const QBluetoothDeviceInfo &info) {
        // QVERIFY cannot be used here or in openBle(): it returns without a value, and both have
        // to return one.
        if (info.address().toString() != QLatin1String(address))
            qFatal("wrong address");
        auto *fake = new FakeBleBackend;
        // A copy taken when the backend is built; changing m_behaviour afterwards does not affect
        // this fake.
        fake->behaviour() = m_behaviour;
        m_fake = fake;
        ++m_created;
        return fake;
    }, Unit);
}

void TestXcpBle::cleanup()
{
    // Lets go of the lambda, which captures this test object.
    Ble::setBackendFactory({});
}

std::unique_ptr<Ble> TestXcpBle::makeBle()
{
    return std::make_unique<Ble>(QString::fromLatin1(address));
}

std::unique_ptr<Ble> TestXcpBle::openBle()
{
    auto ble = makeBle();
    if (!ble->connectDevice())
        qFatal("no connection");
    return ble;
}

void TestXcpBle::packetFraming()
{
    auto ble = openBle();
    QCOMPARE(m_created, 1);
    // Notifications were turned on through the client configuration descriptor.
    QCOMPARE(m_fake->clientConfigWrites(), QList<QByteArray>{QByteArray::fromHex("0100")});

    // Scheduled before the send, because sendPacket() blocks until the answer or the time limit;
    // this one comes about 5 ms into the wait.
    m_fake->notifyLater(5, QByteArray::fromHex("0201ff"));
    const XcpPacket c = command(QByteArray::fromHex("f600000078563412"));
    XcpPacket a;
    QVERIFY(ble->sendPacket(&c, &a, 500));
    // The eight command bytes go out behind two length bytes: 9 counts everything after itself, 8
    // is the packet length. The answer 02 01 ff unwraps the same way to the single byte ff.
    QCOMPARE(m_fake->writes(), QList<QByteArray>{QByteArray::fromHex("0908f600000078563412")});
    QCOMPARE(int(a.len), 1);
    QCOMPARE(a.data[0], quint8(0xFF));
}

void TestXcpBle::answers_data()
{
    QTest::addColumn<QByteArray>("notification");
    QTest::addColumn<quint16>("handle");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("answer");

    // A packet of n bytes has the header n + 1, n: here 03 02, then ff 00.
    QTest::newRow("two bytes") << QByteArray::fromHex("0302ff00") << FakeBleBackend::LinkHandle
                               << true << QByteArray::fromHex("ff00");
    QTest::newRow("eight bytes") << QByteArray::fromHex("0908ff0000080800" "0101")
                                 << FakeBleBackend::LinkHandle << true
                                 << QByteArray::fromHex("ff00000808000101");
    QTest::newRow("longer than announced: extra bytes dropped")
        << QByteArray::fromHex("0201ffee") << FakeBleBackend::LinkHandle << true
        << QByteArray::fromHex("ff");
    // 06 05 agree with each other, but only two of the five announced bytes came.
    QTest::newRow("length beyond the bytes received") << QByteArray::fromHex("0605ff00")
                                                      << FakeBleBackend::LinkHandle << false
                                                      << QByteArray();
    // 05 would need a packet length of 4. The second byte says 2, which matches the data, yet the
    // frame is rejected.
    QTest::newRow("length bytes disagree") << QByteArray::fromHex("0502ff00")
                                           << FakeBleBackend::LinkHandle << false << QByteArray();
    QTest::newRow("one byte only") << QByteArray::fromHex("02") << FakeBleBackend::LinkHandle
                                   << false << QByteArray();
    // The frame itself is well formed, so the handle alone decides that it is ignored.
    QTest::newRow("other characteristic: no answer") << QByteArray::fromHex("0201ff")
                                                     << FakeBleBackend::OtherHandle << false
                                                     << QByteArray();
}

void TestXcpBle::answers()
{
    QFETCH(QByteArray, notification);
    QFETCH(quint16, handle);
    QFETCH(bool, ok);
    QFETCH(QByteArray, answer);

    auto ble = openBle();
    QList<int> ready;
    connect(ble.get(), &Ble::ReceiveReady, this,
            [&ready](const char *, int len) { ready.append(len); });
    m_fake->notifyLater(5, notification, handle);
    const XcpPacket c = command(QByteArray::fromHex("fd"));
    XcpPacket a;
    a.len = 0;
    QCOMPARE(ble->sendPacket(&c, &a, 100), ok);
    if (ok) {
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(a.data), a.len), answer);
        QCOMPARE(ready.size(), 1);
        // ReceiveReady reports the frame's first length byte, not the number of bytes received: 2
        // for 02 01 ff ee.
        QCOMPARE(ready.first(), int(quint8(notification.at(0))));
    }
}

void TestXcpBle::staleNotificationIsNotTheAnswer()
{
    auto ble = openBle();
    // Arrives before the command is sent. Taken as the answer, it would make sendPacket() succeed
    // at once; instead it must be discarded and the full 60 ms waited.
    m_fake->notify(QByteArray::fromHex("0201ff"));
    const XcpPacket c = command(QByteArray::fromHex("fd"));
    XcpPacket a;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!ble->sendPacket(&c, &a, 60));
    QVERIFY(clock.elapsed() >= 50);
}

void TestXcpBle::answersNotTakenAreCounted()
{
    auto ble = openBle();
    // Two answers while no command waits: kept in order, counted when dropped.
    m_fake->notify(QByteArray::fromHex("0201ff"));
    m_fake->notify(QByteArray::fromHex("0302fe10"));
    XcpPacket a;
    a.len = 0;
    QVERIFY(ble->receivePacket(&a, 10));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(a.data), a.len).toHex(), QByteArray("ff"));
    // receivePacket() took ff, so fe 10 is the one packet left. Dropping it empties the queue, and
    // the next call counts 0.
    QCOMPARE(ble->dropUnread(), 1);
    QCOMPARE(ble->dropUnread(), 0);

    // An answer sent twice: the first is the command's, the copy stays to be counted.
    m_fake->notifyLater(5, QByteArray::fromHex("0201ff"));
    m_fake->notifyLater(6, QByteArray::fromHex("0201ff"));
    const XcpPacket c = command(QByteArray::fromHex("fd"));
    QVERIFY(ble->sendPacket(&c, &a, 200));
    int counted = 0;
    // Each call of dropUnread() empties the queue, and QTRY_VERIFY may evaluate its expression
    // several times, so the counts are summed. Once the copy has been counted, further calls add
    // 0.
    QTRY_VERIFY((counted += ble->dropUnread()) > 0);
    QCOMPARE(counted, 1);
}

void TestXcpBle::connectWhenConnectedDiscoversNothing()
{
    auto ble = openBle();
    const int connects = m_fake->connectCalls();
    const int services = m_fake->liveServices();
    // A repeated discovery would show up here or as a changed number of live services.
    QSignalSpy discovering(ble.get(), &Ble::ServiceDiscoveringEndSignal);
    QVERIFY(ble->connectDevice());
    QCOMPARE(m_fake->connectCalls(), connects);
    QCOMPARE(m_fake->liveServices(), services);
    QCOMPARE(discovering.size(), 0);
}

void TestXcpBle::connectFailures_data()
{
    // The enums travel as int columns and are cast back in connectFailures(), so they need no
    // metatype of their own.
    QTest::addColumn<int>("connect");
    QTest::addColumn<QList<QBluetoothUuid>>("services");
    QTest::addColumn<int>("details");
    QTest::addColumn<bool>("hasCharacteristic");
    QTest::addColumn<bool>("connects");
    QTest::addColumn<int>("connectCalls");
    QTest::addColumn<bool>("sends");

    const QList<QBluetoothUuid> normal{otherService, deviceService};
    // A link that does not come up is tried three times. Once it is up, a fault in the services or
    // their details ends the call without another attempt, hence connectCalls 1 further down.
    QTest::newRow("connection error") << int(Connect::Fails) << normal << int(Details::Complete)
                                      << true << false << 3 << false;
    QTest::newRow("no adapter") << int(Connect::NoAdapter) << normal << int(Details::Complete)
                                << true << false << 3 << false;
    QTest::newRow("never connects") << int(Connect::Never) << normal << int(Details::Complete)
                                    << true << false << 3 << false;
    QTest::newRow("no bootloader service") << int(Connect::Succeeds)
                                           << QList<QBluetoothUuid>{otherService}
                                           << int(Details::Complete) << true << false << 1 << false;
    // Two matches fail the connection; neither of them is picked.
    QTest::newRow("service reported twice") << int(Connect::Succeeds)
                                            << QList<QBluetoothUuid>{deviceService, deviceService}
                                            << int(Details::Complete) << true << false << 1
                                            << false;
    QTest::newRow("details never discovered") << int(Connect::Succeeds) << normal
                                              << int(Details::Never) << true << false << 1 << false;
    // Connecting and sending are checked apart: connectDevice() succeeds here, yet sendPacket()
    // must fail.
    QTest::newRow("no characteristic: connected, nothing to send on")
        << int(Connect::Succeeds) << normal << int(Details::Complete) << false << true << 1
        << false;
    QTest::newRow("connects at once") << int(Connect::AtOnce) << normal << int(Details::Complete)
                                      << true << true << 1 << true;
}

void TestXcpBle::connectFailures()
{
    QFETCH(int, connect);
    QFETCH(QList<QBluetoothUuid>, services);
    QFETCH(int, details);
    QFETCH(bool, hasCharacteristic);
    QFETCH(bool, connects);
    QFETCH(int, connectCalls);
    QFETCH(bool, sends);

    m_behaviour.connect = Connect(connect);
    m_behaviour.services = services;
    m_behaviour.details = Details(details);
    m_behaviour.hasCharacteristic = hasCharacteristic;
    auto ble = makeBle();
    // The limit checked below is 3 * 31 * 10 + 500 = 1430 ms: one spare unit per attempt and half
    // a second for a slow machine.
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(ble->connectDevice(), connects);
    // Every wait is bounded: 3 attempts of 30 units at most.
    QVERIFY(clock.elapsed() < 3 * 31 * Unit + 500);
    QCOMPARE(m_fake->connectCalls(), connectCalls);
    QCOMPARE(ble->isConnected(), connects);

    // A valid answer is scheduled in every row, so a failing sendPacket() is due to the connection
    // and not to a silent peripheral.
    m_fake->notifyLater(5, QByteArray::fromHex("0201ff"));
    const XcpPacket c = command(QByteArray::fromHex("fd"));
    XcpPacket a;
    QCOMPARE(ble->sendPacket(&c, &a, 50), sends);
}

void TestXcpBle::serviceDiscoveryTimeoutStillScans()
{
    // With no end of discovery signalled, connectDevice() waits out 5 units (50 ms) and then uses
    // the services found so far. The single descriptor write below shows that notifications were
    // still turned on.
    m_behaviour.discoveryEnds = false;
    auto ble = makeBle();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(ble->connectDevice());
    QVERIFY(clock.elapsed() >= 5 * Unit);
    QCOMPARE(m_fake->clientConfigWrites().size(), 1);
}

void TestXcpBle::linkDropMidExchange()
{
    auto ble = openBle();
    // The drop comes 20 ms into a 5000 ms wait, so returning within a second shows that the
    // disconnection ended the wait.
    QTimer::singleShot(20, m_fake.data(), &FakeBleBackend::dropLink);
    const XcpPacket c = command(QByteArray::fromHex("fd"));
    XcpPacket a;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!ble->sendPacket(&c, &a, 5000));
    QVERIFY(clock.elapsed() < 1000);
    QVERIFY(!ble->isConnected());
    // Later packets fail at once.
    clock.restart();
    QVERIFY(!ble->sendPacket(&c, &a, 5000));
    QVERIFY(clock.elapsed() < 100);
    // Still one write: the second packet was refused before it reached the backend.
    const int writes = m_fake->writes().size();
    QCOMPARE(writes, 1);
}

void TestXcpBle::rawWrites()
{
    auto ble = openBle();
    // One byte over the limit of 247. sendRaw() puts a length byte in front, so the 247 bytes
    // accepted below become a write of 248.
    const QByteArray bytes(248, 'x');
    const quint8 *raw = reinterpret_cast<const quint8 *>(bytes.constData());
    QVERIFY(!ble->sendRaw(raw, 248, 0));
    QVERIFY(m_fake->writes().isEmpty());
    QVERIFY(ble->sendRaw(raw, 247, 0));
    QCOMPARE(m_fake->writes().size(), 1);
    QCOMPARE(m_fake->writes().first().size(), 248);
    QCOMPARE(quint8(m_fake->writes().first().at(0)), quint8(247));

    QElapsedTimer clock;
    clock.start();
    // The literal is four characters and its terminating zero, which is sent too, hence 5. The
    // last argument makes the call take about 50 ms.
    QVERIFY(ble->sendRaw(reinterpret_cast<const quint8 *>("+++\n"), 5, 50));
    QVERIFY(clock.elapsed() >= 45);
    // The explicit size keeps the trailing zero, at which a plain string conversion would stop.
    QCOMPARE(m_fake->writes().last(), QByteArray("\x05+++\n\0", 6));

    // Without a characteristic nothing goes out.
    auto unopened = makeBle();
    QVERIFY(!unopened->sendRaw(raw, 4, 0));
}

void TestXcpBle::waitDisconnect()
{
    auto ble = openBle();
    QElapsedTimer clock;
    clock.start();
    // With the link up the whole time is waited; the 5 ms of slack allow for timer rounding.
    ble->waitDisconnect(60);
    QVERIFY(clock.elapsed() >= 55);

    QTimer::singleShot(10, m_fake.data(), &FakeBleBackend::dropLink);
    clock.restart();
    ble->waitDisconnect(5000);
    QVERIFY(clock.elapsed() < 1000);
    QVERIFY(!ble->isConnected());

    // Already disconnected: no wait.
    clock.restart();
    ble->waitDisconnect(5000);
    QVERIFY(clock.elapsed() < 100);
}

void TestXcpBle::connectionParameters()
{
    auto ble = openBle();
    // The one interval given becomes both minimum and maximum, so a fixed 15 ms is requested and
    // not a range.
    ble->setConnParams(15.0, 2, 4000);
    QCOMPARE(m_fake->connectionUpdates().size(), 1);
    const QLowEnergyConnectionParameters p = m_fake->connectionUpdates().first();
    QCOMPARE(p.minimumInterval(), 15.0);
    QCOMPARE(p.maximumInterval(), 15.0);
    QCOMPARE(p.latency(), 2);
    QCOMPARE(p.supervisionTimeout(), 4000);

    // A local disconnect drops the link and the connected flag.
    ble->disconnectDevice();
    // The flag is down as soon as disconnectDevice() returns, while the controller may still be
    // closing, so its state is polled.
    QVERIFY(!ble->isConnected());
    QTRY_COMPARE(m_fake->state(), QLowEnergyController::UnconnectedState);
}

// The class with Q_OBJECT is defined in a .cpp file, so the generated moc code has to be included
// after it.
QTEST_MAIN(TestXcpBle)
#include "tst_xcpble.moc"
