#include <QtTest>

#include <hidapi/hidapi.h>

#include "legacy/Hid.h"
#include "legacy/MainWindowOld.h"
#include "legacy/OldHidFrame.h"
#include "support/FakeHidBus.h"
#include "support/OldGenHidDevice.h"

// The window with its exchange state reachable, as the detection step leaves it
// once a device is latched.
class ExchangeWindow : public MainWindowOld
{
public:
    using MainWindowOld::m_busy;
    using MainWindowOld::m_device;
    using MainWindowOld::m_hid;
    using MainWindowOld::m_link;
    using MainWindowOld::m_receive;
    using MainWindowOld::m_transmit;

    void attach(quint16 productId) { m_device = hid_open(OldHidFrame::VendorId, productId, nullptr); }
};

// Which of the two exchange implementations a case drives.
enum class Side { Window, Exchanger };
Q_DECLARE_METATYPE(Side)

// Time-outs long enough that an exchange that ends "at once" is told from one that
// waits for its time-out on any machine, however loaded.
constexpr int LongTimeoutMs = 20000;

class TestOldHid : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void bcd_data();
    void bcd();
    void bcdRoundTrip();
    void clock_data();
    void clock();
    void writeFraming_data();
    void writeFraming();
    void readComplete_data();
    void readComplete();
    void commands_data();
    void commands();
    void readEndsAtItsTimeOut_data();
    void readEndsAtItsTimeOut();
    void stalledWriteEndsAtItsTimeOut_data();
    void stalledWriteEndsAtItsTimeOut();
    void unplugDuringWrite_data();
    void unplugDuringWrite();
    void unplugDuringRead_data();
    void unplugDuringRead();
    void malformedReports_data();
    void malformedReports();
    void unreadReplyDiscarded_data();
    void unreadReplyDiscarded();
    void nestedExchangeRefused_data();
    void nestedExchangeRefused();
    void lateReplyIsNoAnswerToTheNext_data();
    void lateReplyIsNoAnswerToTheNext();
    void veryLateReplyIsNoAnswerToTheNext_data();
    void veryLateReplyIsNoAnswerToTheNext();
    void surplusReportRefused_data();
    void surplusReportRefused();
    void failingHandleMarked_data();
    void failingHandleMarked();
    void withoutDevice();

private:
    OldGenHidDevice *plug(int reports, quint16 productId = 0x0244);
    int write(Side side, quint8 *image, int reports, int pump = 0);
    int read(Side side, quint8 *image, int reports, int pump);

    ExchangeWindow *window = nullptr;
    OldGenHidDevice *device = nullptr;
};

static QByteArray bytes(const quint8 *image, int from, int count)
{
    return QByteArray(reinterpret_cast<const char *>(image) + from, count);
}

// An image whose bytes all differ, so misplaced copies show.
static QByteArray pattern(int size, quint8 seed)
{
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i)
        out[i] = char(seed + i);
    return out;
}

void TestOldHid::init()
{
    FakeHidBus::resetCounters();
    FakeHidBus::setOpenFails(false);
    window = new ExchangeWindow;
}

void TestOldHid::cleanup()
{
    // The window lets go of its handle even while the device is still there.
    delete window;
    window = nullptr;
    delete device;
    device = nullptr;
    QCOMPARE(FakeHidBus::openHandles(), 0);
    QVERIFY(FakeHidBus::devices().isEmpty());
}

OldGenHidDevice *TestOldHid::plug(int reports, quint16 productId)
{
    device = new OldGenHidDevice(productId, reports);
    window->attach(productId);
    return device;
}

int TestOldHid::write(Side side, quint8 *image, int reports, int pump)
{
    return side == Side::Window ? window->writeHidFrame(image, quint8(reports), pump)
                                : window->m_hid->write(image, quint8(reports), pump);
}

int TestOldHid::read(Side side, quint8 *image, int reports, int pump)
{
    return side == Side::Window ? window->readHidFrame(image, quint8(reports), pump)
                                : window->m_hid->read(image, quint8(reports), pump);
}

void TestOldHid::bcd_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("code");
    QTest::newRow("0") << 0 << 0x00;
    QTest::newRow("7") << 7 << 0x07;
    QTest::newRow("10") << 10 << 0x10;
    QTest::newRow("23") << 23 << 0x23;
    QTest::newRow("45") << 45 << 0x45;
    QTest::newRow("59") << 59 << 0x59;
    QTest::newRow("99") << 99 << 0x99;
}

void TestOldHid::bcd()
{
    QFETCH(int, value);
    QFETCH(int, code);
    QCOMPARE(int(MainWindowOld::binToBcd(quint8(value))), code);
    QCOMPARE(MainWindowOld::bcdToBin(quint8(code)), value);
}

void TestOldHid::bcdRoundTrip()
{
    for (int v = 0; v <= 99; ++v)
        QCOMPARE(MainWindowOld::bcdToBin(MainWindowOld::binToBcd(quint8(v))), v);
}

void TestOldHid::clock_data()
{
    QTest::addColumn<QDateTime>("local");
    QTest::addColumn<QByteArray>("expected");
    // Byte order: year, 0, day, month, hour, weekday (Monday 0), second, minute.
    QTest::newRow("Sunday 31 Dec 2028 23:59:58")
        << QDateTime(QDate(2028, 12, 31), QTime(23, 59, 58)) << QByteArray::fromHex("2800311223065859");
    QTest::newRow("Sunday 31 Dec 2023")
        << QDateTime(QDate(2023, 12, 31), QTime(8, 5, 1)) << QByteArray::fromHex("2300311208060105");
    QTest::newRow("Monday 1 Jan 2024 midnight")
        << QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0)) << QByteArray::fromHex("2400010100000000");
    QTest::newRow("Wednesday 15 Jul 2026")
        << QDateTime(QDate(2026, 7, 15), QTime(12, 34, 56)) << QByteArray::fromHex("2600150712025634");
    QTest::newRow("Tuesday 29 Feb 2000")
        << QDateTime(QDate(2000, 2, 29), QTime(9, 10, 11)) << QByteArray::fromHex("0000290209011110");
}

void TestOldHid::clock()
{
    QFETCH(QDateTime, local);
    QFETCH(QByteArray, expected);
    quint8 image[MainWindowOld::ImageSize];
    memset(image, 0xEE, sizeof image);
    OldHidFrame::putClock(image, local);
    QCOMPARE(bytes(image, 2, 8).toHex(), expected.toHex());
    // Only the clock bytes are written.
    QCOMPARE(int(image[1]), 0xEE);
    QCOMPARE(int(image[10]), 0xEE);
}

void TestOldHid::writeFraming_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<int>("reports");
    QTest::newRow("window, 2 reports") << Side::Window << 2;
    QTest::newRow("window, 3 reports") << Side::Window << 3;
    QTest::newRow("window, 5 reports") << Side::Window << 5;
    QTest::newRow("exchanger, 5 reports") << Side::Exchanger << 5;
    QTest::newRow("exchanger, 6 reports") << Side::Exchanger << 6;
}

void TestOldHid::writeFraming()
{
    QFETCH(Side, side);
    QFETCH(int, reports);
    plug(reports);
    QByteArray image = pattern(OldHidFrame::imageSize(OldHidFrame::MaxReports), 0x10);
    image[0] = 0;
    image[1] = OldHidFrame::WriteConfiguration;
    const QByteArray sent = image;
    quint8 *data = reinterpret_cast<quint8 *>(image.data());

    QCOMPARE(write(side, data, reports), 9 * reports);
    QVERIFY(!window->m_busy);

    // Report i goes out from image bytes 8i..8i+8, its report number 0.
    QCOMPARE(device->outputReports().size(), reports);
    for (int i = 0; i < reports; ++i) {
        QByteArray expected = sent.mid(8 * i, 9);
        expected[0] = 0;
        QCOMPARE(device->outputReports().at(i).toHex(), expected.toHex());
    }
    QCOMPARE(device->malformedReports(), 0);
    // The slots after each sent report are cleared; everything else is as it was.
    for (int b = 0; b < image.size(); ++b) {
        const bool slot = b > 0 && b % 8 == 0 && b <= 8 * reports;
        QCOMPARE(int(quint8(image.at(b))), slot ? 0 : int(quint8(sent.at(b))));
    }
}

void TestOldHid::readComplete_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<int>("pump");
    QTest::addColumn<int>("interval");
    QTest::newRow("window, at once") << Side::Window << 0 << 0;
    QTest::newRow("window, paced, events") << Side::Window << 1 << 20;
    QTest::newRow("window, paced, no events") << Side::Window << 0 << 20;
    QTest::newRow("exchanger, at once") << Side::Exchanger << 0 << 0;
    QTest::newRow("exchanger, paced, events") << Side::Exchanger << 1 << 20;
}

void TestOldHid::readComplete()
{
    QFETCH(Side, side);
    QFETCH(int, pump);
    QFETCH(int, interval);
    plug(3);
    const QByteArray measurement = pattern(25, 0x40);
    device->setMeasurement(measurement);
    device->setReplyInterval(interval);

    quint8 *tx = window->m_transmit;
    quint8 *rx = window->m_receive;
    memset(rx, 0xCC, MainWindowOld::ImageSize);
    tx[0] = 0;
    tx[1] = OldHidFrame::ReadMeasurement;
    QCOMPARE(write(side, tx, 3), 27);
    QCOMPARE(read(side, rx, 3, pump), 27);
    QVERIFY(!window->m_busy);
    QCOMPARE(int(rx[1]), 0);
    QCOMPARE(bytes(rx, 2, 23).toHex(), measurement.mid(2, 23).toHex());
    // Byte 0 and the bytes past the reply are left alone.
    QCOMPARE(int(rx[0]), 0xCC);
    QCOMPARE(bytes(rx, 25, 16), QByteArray(16, char(0xCC)));
}

void TestOldHid::commands_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("ack");
    QTest::newRow("write configuration") << 1 << 0;
    QTest::newRow("write refused") << 1 << 3;
    QTest::newRow("read configuration") << 2 << 0;
    QTest::newRow("measurement") << 3 << 0;
    QTest::newRow("reset counters") << 4 << 0;
    QTest::newRow("restore defaults") << 5 << 0;
    QTest::newRow("identity") << 6 << 0;
    QTest::newRow("unknown command") << 9 << 1;
}

// The caller patterns against the old-generation device: a write carrying the
// clock, then the reply judged by its total and acknowledge.
void TestOldHid::commands()
{
    QFETCH(int, command);
    QFETCH(int, ack);
    plug(4);
    const QByteArray configuration = pattern(33, 0x20);
    const QByteArray defaults = pattern(33, 0x60);
    const QByteArray measurement = pattern(33, 0x80);
    const QByteArray identity = pattern(33, 0xA0);
    device->setConfiguration(configuration);
    device->setDefaultConfiguration(defaults);
    device->setMeasurement(measurement);
    device->setIdentity(identity);
    if (command == 1 && ack)
        device->setAcknowledge(1, quint8(ack));

    quint8 *tx = window->m_transmit;
    quint8 *rx = window->m_receive;
    memset(tx, 0, MainWindowOld::ImageSize);
    tx[1] = quint8(command);
    const QDateTime now(QDate(2026, 12, 14), QTime(10, 20, 30));
    if (command == 1 || command == 4) {
        OldHidFrame::putClock(tx, now);
        for (int b = 10; b <= 32; ++b)
            tx[b] = quint8(b);
    }
    const QByteArray request = bytes(tx, 0, 33);
    QCOMPARE(window->writeHidFrame(tx, 4), 36);
    QCOMPARE(window->readHidFrame(rx, 4, 1), 36);
    QCOMPARE(int(rx[1]), ack);
    QCOMPARE(device->requests().size(), 1);
    QCOMPARE(device->lastRequest().toHex(), request.toHex());

    QByteArray expected;
    switch (command) {
    case 1:
        QCOMPARE(device->configuration().toHex(), request.toHex());
        QCOMPARE(device->configuration().mid(2, 8).toHex(), QByteArray("2600141210003020"));
        break;
    case 2:
        expected = configuration;
        break;
    case 3:
        expected = measurement;
        break;
    case 4:
        QCOMPARE(device->counterResets(), 1);
        break;
    case 5:
        QCOMPARE(device->configuration().toHex(), defaults.toHex());
        break;
    case 6:
        expected = identity;
        break;
    }
    if (!expected.isEmpty())
        QCOMPARE(bytes(rx, 2, 31).toHex(), expected.mid(2, 31).toHex());
}

void TestOldHid::readEndsAtItsTimeOut_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<int>("pump");
    QTest::addColumn<int>("replyReports");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<bool>("shortened");
    // The product's time-outs, and a shorter one set for the test.
    QTest::newRow("window, silent, no events") << Side::Window << 0 << 0 << 0 << 3000 << false;
    QTest::newRow("window, 2 of 3, events") << Side::Window << 1 << 2 << 18 << 500 << true;
    QTest::newRow("exchanger, silent, no events") << Side::Exchanger << 0 << 0 << 0 << 2000 << false;
    QTest::newRow("exchanger, 1 of 3, events") << Side::Exchanger << 1 << 1 << 9 << 500 << true;
}

void TestOldHid::readEndsAtItsTimeOut()
{
    QFETCH(Side, side);
    QFETCH(int, pump);
    QFETCH(int, replyReports);
    QFETCH(int, total);
    QFETCH(int, timeoutMs);
    QFETCH(bool, shortened);
    plug(3);
    if (shortened)
        window->setExchangeTimeouts(MainWindowOld::WriteTimeoutMs, timeoutMs);
    device->setMeasurement(pattern(25, 0x40));
    device->setReplyReports(replyReports);

    quint8 *tx = window->m_transmit;
    quint8 *rx = window->m_receive;
    memset(rx, 0xCC, MainWindowOld::ImageSize);
    tx[0] = 0;
    tx[1] = OldHidFrame::ReadMeasurement;
    QCOMPARE(write(side, tx, 3), 27);
    FakeHidBus::resetCounters();
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(read(side, rx, 3, pump), total);
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed >= timeoutMs - 50 && elapsed < timeoutMs + 1000, qPrintable(QString::number(elapsed)));
    // The read waits for reports instead of polling without pause (a spinning loop
    // makes hundreds of thousands of calls; a paced one, one per slice or so).
    QVERIFY2(FakeHidBus::readCalls() <= timeoutMs / 4, qPrintable(QString::number(FakeHidBus::readCalls())));
    QVERIFY(!window->m_busy);
    // The places of the missing reports keep what they held.
    QCOMPARE(bytes(rx, 1 + 8 * replyReports, 8 * (3 - replyReports)),
             QByteArray(8 * (3 - replyReports), char(0xCC)));
}

void TestOldHid::stalledWriteEndsAtItsTimeOut_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<int>("timeoutMs");
    QTest::newRow("window") << Side::Window << 2000;
    QTest::newRow("exchanger") << Side::Exchanger << 1000;
}

// A device that takes no report (hid_write gives 0) is retried until the time-out,
// though no event is processed meanwhile.
void TestOldHid::stalledWriteEndsAtItsTimeOut()
{
    QFETCH(Side, side);
    QFETCH(int, timeoutMs);
    plug(3);
    device->failWritesAfter(1, 0);
    quint8 *tx = window->m_transmit;
    tx[1] = OldHidFrame::WriteConfiguration;
    FakeHidBus::resetCounters();
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(write(side, tx, 3), 9);
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed >= timeoutMs - 50 && elapsed < timeoutMs + 1000, qPrintable(QString::number(elapsed)));
    // Retries are paced, not a busy loop.
    QVERIFY2(FakeHidBus::writeCalls() <= timeoutMs / 4, qPrintable(QString::number(FakeHidBus::writeCalls())));
    QVERIFY(!window->m_busy);
    QVERIFY(device->requests().isEmpty());
}

void TestOldHid::unplugDuringWrite_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("attempts");
    // Both stop at the failed report: a report sent after it would end up in
    // another report's place of the request.
    QTest::newRow("window") << Side::Window << 9 << 2;
    QTest::newRow("exchanger") << Side::Exchanger << 9 << 2;
}

void TestOldHid::unplugDuringWrite()
{
    QFETCH(Side, side);
    QFETCH(int, total);
    QFETCH(int, attempts);
    plug(3);
    window->setExchangeTimeouts(LongTimeoutMs, LongTimeoutMs);
    device->unplugOnRequestReport(2);
    FakeHidBus::resetCounters();
    quint8 *tx = window->m_transmit;
    tx[1] = OldHidFrame::WriteConfiguration;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(write(side, tx, 3), total);
    QVERIFY(clock.elapsed() < LongTimeoutMs / 2);
    QCOMPARE(FakeHidBus::writeCalls(), attempts);
    QVERIFY(!window->m_busy);
    QVERIFY(device->requests().isEmpty());
}

void TestOldHid::unplugDuringRead_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<int>("pump");
    QTest::addColumn<int>("interval");
    QTest::newRow("window, no events") << Side::Window << 0 << 0;
    QTest::newRow("window, events, paced") << Side::Window << 1 << 20;
    QTest::newRow("exchanger, events") << Side::Exchanger << 1 << 0;
}

// The read gives up at once, with the places of the reports that never came untouched.
void TestOldHid::unplugDuringRead()
{
    QFETCH(Side, side);
    QFETCH(int, pump);
    QFETCH(int, interval);
    plug(3);
    window->setExchangeTimeouts(LongTimeoutMs, LongTimeoutMs);
    device->setMeasurement(pattern(25, 0x40));
    device->setReplyInterval(interval);
    device->unplugAfterReplyReports(1);

    quint8 *tx = window->m_transmit;
    quint8 *rx = window->m_receive;
    memset(rx, 0xCC, MainWindowOld::ImageSize);
    tx[1] = OldHidFrame::ReadMeasurement;
    QCOMPARE(write(side, tx, 3), 27);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(read(side, rx, 3, pump), 9);
    QVERIFY(clock.elapsed() < LongTimeoutMs / 2);
    QVERIFY(!window->m_busy);
    QCOMPARE(bytes(rx, 2, 7).toHex(), pattern(25, 0x40).mid(2, 7).toHex());
    QCOMPARE(bytes(rx, 9, 16), QByteArray(16, char(0xCC)));
}

void TestOldHid::malformedReports_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<int>("total");
    QTest::newRow("window, one short") << Side::Window << QList<int>{8, 5, 8} << 9 + 6 + 9;
    QTest::newRow("window, short then oversized") << Side::Window << QList<int>{7, 9, 8} << 8 + 0 + 9;
    QTest::newRow("exchanger, all oversized") << Side::Exchanger << QList<int>{10, 10, 10} << 0;
}

// A report of the wrong size never makes the reply look complete, and nothing
// past what it carried is taken from it.
void TestOldHid::malformedReports()
{
    QFETCH(Side, side);
    QFETCH(QList<int>, sizes);
    QFETCH(int, total);
    plug(3);
    window->setExchangeTimeouts(LongTimeoutMs, LongTimeoutMs);
    const QByteArray measurement = pattern(25, 0x40);
    device->setMeasurement(measurement);
    device->setReplyReportSizes(sizes);

    quint8 *tx = window->m_transmit;
    quint8 *rx = window->m_receive;
    memset(rx, 0xCC, MainWindowOld::ImageSize);
    tx[1] = OldHidFrame::ReadMeasurement;
    QCOMPARE(write(side, tx, 3), 27);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(read(side, rx, 3, 0), total);
    QVERIFY(clock.elapsed() < LongTimeoutMs / 2);
    for (int i = 0; i < 3; ++i) {
        const int taken = sizes.at(i) <= 8 ? sizes.at(i) : 0;
        for (int b = 0; b < 8; ++b) {
            const int at = 1 + 8 * i + b;
            // Byte 1 of the reply is the acknowledge.
            const int want = b >= taken ? 0xCC : at == 1 ? 0 : quint8(measurement.at(at));
            QCOMPARE(int(rx[at]), want);
        }
    }
}

void TestOldHid::unreadReplyDiscarded_data()
{
    QTest::addColumn<Side>("side");
    QTest::newRow("window") << Side::Window;
    QTest::newRow("exchanger") << Side::Exchanger;
}

// A late reply that nobody read is never taken for the answer to the next request.
void TestOldHid::unreadReplyDiscarded()
{
    QFETCH(Side, side);
    plug(2);
    device->setIdentity(pattern(17, 0x30));
    device->setMeasurement(pattern(17, 0x70));
    quint8 *tx = window->m_transmit;
    quint8 *rx = window->m_receive;

    tx[1] = OldHidFrame::ReadIdentity;
    QCOMPARE(write(side, tx, 2), 18);
    QCOMPARE(device->queuedInput(), 2);

    tx[1] = OldHidFrame::ReadMeasurement;
    QCOMPARE(write(side, tx, 2), 18);
    QCOMPARE(read(side, rx, 2, 0), 18);
    QCOMPARE(bytes(rx, 2, 15).toHex(), pattern(17, 0x70).mid(2, 15).toHex());
}

void TestOldHid::nestedExchangeRefused_data()
{
    QTest::addColumn<Side>("outer");
    QTest::addColumn<Side>("inner");
    QTest::newRow("window in window") << Side::Window << Side::Window;
    QTest::newRow("exchanger in window") << Side::Window << Side::Exchanger;
    QTest::newRow("window in exchanger") << Side::Exchanger << Side::Window;
}

// A slot that runs while a read processes events cannot start a second exchange
// on the device: the busy flag is shared by the window and the exchanger.
void TestOldHid::nestedExchangeRefused()
{
    QFETCH(Side, outer);
    QFETCH(Side, inner);
    plug(3);
    device->setMeasurement(pattern(25, 0x40));
    device->setReplyInterval(30);
    quint8 *tx = window->m_transmit;
    quint8 *rx = window->m_receive;
    tx[1] = OldHidFrame::ReadMeasurement;
    QCOMPARE(write(outer, tx, 3), 27);

    bool busySeen = false;
    int innerWrite = -1;
    int innerRead = -1;
    QTimer::singleShot(10, this, [&] {
        busySeen = window->m_busy;
        quint8 other[MainWindowOld::ImageSize] = {0, OldHidFrame::WriteConfiguration};
        innerWrite = write(inner, other, 3);
        innerRead = read(inner, other, 3, 0);
    });
    QCOMPARE(read(outer, rx, 3, 1), 27);
    QVERIFY(busySeen);
    QCOMPARE(innerWrite, 0);
    QCOMPARE(innerRead, 0);
    QCOMPARE(device->requests().size(), 1);
    QCOMPARE(bytes(rx, 2, 23).toHex(), pattern(25, 0x40).mid(2, 23).toHex());
    QVERIFY(!window->m_busy);
}

void TestOldHid::lateReplyIsNoAnswerToTheNext_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("firstTotal");
    const int timeout = 200;
    // The whole reply past the time-out; its first report in time and the second after.
    QTest::newRow("window, all late") << Side::Window << timeout * 6 / 5 << 0 << 0;
    QTest::newRow("window, second report late") << Side::Window << 0 << timeout * 2 / 3 << 9;
    QTest::newRow("exchanger, all late") << Side::Exchanger << timeout * 6 / 5 << 0 << 0;
    QTest::newRow("exchanger, second report late") << Side::Exchanger << 0 << timeout * 2 / 3 << 9;
}

// A reply that comes after its read gave up is thrown away before the next
// request goes out: the next read gets its own reply, whole, though the device
// answers in order and its reply comes right after the late one.
void TestOldHid::lateReplyIsNoAnswerToTheNext()
{
    QFETCH(Side, side);
    QFETCH(int, delay);
    QFETCH(int, interval);
    QFETCH(int, firstTotal);
    window->setExchangeTimeouts(150, 200);
    plug(2);
    device->setIdentity(pattern(17, 0x30));
    device->setMeasurement(pattern(17, 0x70));
    device->setReplyDelay(delay, 1);
    device->setReplyInterval(interval);
    quint8 *tx = window->m_transmit;
    quint8 *rx = window->m_receive;

    tx[1] = OldHidFrame::ReadIdentity;
    QCOMPARE(write(side, tx, 2), 18);
    QCOMPARE(read(side, rx, 2, 0), firstTotal);

    device->setReplyInterval(0);
    memset(rx, 0xCC, MainWindowOld::ImageSize);
    tx[1] = OldHidFrame::ReadMeasurement;
    QCOMPARE(write(side, tx, 2), 18);
    QCOMPARE(read(side, rx, 2, 0), 18);
    QCOMPARE(bytes(rx, 2, 15).toHex(), pattern(17, 0x70).mid(2, 15).toHex());
    QCOMPARE(device->queuedInput(), 0);
}

void TestOldHid::veryLateReplyIsNoAnswerToTheNext_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<int>("pump");
    QTest::addColumn<bool>("lost");
    // A reply lost for good is waited for until it counts as lost, four read
    // time-outs after its request.
    QTest::newRow("window") << Side::Window << 0 << false;
    QTest::newRow("window, the user's request") << Side::Window << 1 << false;
    QTest::newRow("window, reply lost") << Side::Window << 0 << true;
    QTest::newRow("exchanger") << Side::Exchanger << 0 << false;
    QTest::newRow("exchanger, the user's request, reply lost") << Side::Exchanger << 1 << true;
}

// A reply that comes two and a half read time-outs late, past any wait of the
// next request's write, would land in the next read: no request goes out before
// it is in (and thrown away) or counts as lost.
void TestOldHid::veryLateReplyIsNoAnswerToTheNext()
{
    QFETCH(Side, side);
    QFETCH(int, pump);
    QFETCH(bool, lost);
    const int timeout = 200;
    window->setExchangeTimeouts(150, timeout);
    plug(2);
    device->setIdentity(pattern(17, 0x30));
    device->setMeasurement(pattern(17, 0x70));
    if (lost)
        device->setSilentFor(OldHidFrame::ReadIdentity);
    else
        device->setReplyDelays({timeout * 5 / 2});
    quint8 *tx = window->m_transmit;
    quint8 *rx = window->m_receive;
    QElapsedTimer clock;
    clock.start();
    tx[1] = OldHidFrame::ReadIdentity;
    QCOMPARE(write(side, tx, 2), 18);
    QCOMPARE(read(side, rx, 2, 0), 0);

    memset(rx, 0xCC, MainWindowOld::ImageSize);
    tx[1] = OldHidFrame::ReadMeasurement;
    QCOMPARE(write(side, tx, 2, pump), 18);
    QVERIFY(clock.elapsed() >= timeout * (lost ? 4 : 2));
    QCOMPARE(device->requests().size(), 2);
    QCOMPARE(read(side, rx, 2, 0), 18);
    QCOMPARE(bytes(rx, 2, 15).toHex(), pattern(17, 0x70).mid(2, 15).toHex());
    QCOMPARE(device->queuedInput(), 0);
    QVERIFY(!window->m_busy);
}

void TestOldHid::surplusReportRefused_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<int>("repeated");
    QTest::addColumn<int>("interval");
    // How long the host is held up (a loaded machine) before it reads: the reports
    // come in meanwhile, all but the last, which follows at the device's pace.
    QTest::addColumn<int>("heldUpMs");
    QTest::newRow("window, first twice") << Side::Window << 0 << 0 << 0;
    QTest::newRow("window, second twice, paced") << Side::Window << 1 << 30 << 0;
    QTest::newRow("window, last twice") << Side::Window << 2 << 0 << 0;
    QTest::newRow("exchanger, second twice") << Side::Exchanger << 1 << 0 << 0;
    QTest::newRow("exchanger, last twice, paced") << Side::Exchanger << 2 << 30 << 0;
    QTest::newRow("window, first twice, host held up") << Side::Window << 0 << 50 << 170;
    QTest::newRow("exchanger, second twice, host held up") << Side::Exchanger << 1 << 50 << 170;
}

// A reply with a report more than asked is no answer, whatever place the
// repeated report takes; the exchange after it gets its own reply.
void TestOldHid::surplusReportRefused()
{
    QFETCH(Side, side);
    QFETCH(int, repeated);
    QFETCH(int, interval);
    QFETCH(int, heldUpMs);
    window->setExchangeTimeouts(150, 300);
    plug(3);
    device->setConfiguration(pattern(25, 0x20));
    device->setMeasurement(pattern(25, 0x40));
    device->setReplyInterval(interval);
    device->repeatReplyReport(repeated);
    quint8 *tx = window->m_transmit;
    quint8 *rx = window->m_receive;
    tx[1] = OldHidFrame::ReadConfiguration;
    QCOMPARE(write(side, tx, 3), 27);
    // Models the load, not a check: no event runs meanwhile, as in a thread not scheduled.
    QThread::msleep(ulong(heldUpMs));
    QVERIFY(read(side, rx, 3, 0) != 27);

    device->repeatReplyReport(-1);
    tx[1] = OldHidFrame::ReadMeasurement;
    QCOMPARE(write(side, tx, 3), 27);
    QCOMPARE(read(side, rx, 3, 0), 27);
    QCOMPARE(bytes(rx, 2, 23).toHex(), pattern(25, 0x40).mid(2, 23).toHex());
}

void TestOldHid::failingHandleMarked_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<bool>("duringRead");
    QTest::newRow("window, write") << Side::Window << false;
    QTest::newRow("window, read") << Side::Window << true;
    QTest::newRow("exchanger, write") << Side::Exchanger << false;
    QTest::newRow("exchanger, read") << Side::Exchanger << true;
}

// A handle whose device left fails every exchange: the window is told, so that
// its next detection tick lets go of it. A silent device is no failure.
void TestOldHid::failingHandleMarked()
{
    QFETCH(Side, side);
    QFETCH(bool, duringRead);
    window->setExchangeTimeouts(150, 200);
    plug(3);
    quint8 *tx = window->m_transmit;
    tx[1] = OldHidFrame::ReadMeasurement;
    device->setSilent(true);
    QCOMPARE(write(side, tx, 3), 27);
    QCOMPARE(read(side, window->m_receive, 3, 0), 0);
    QVERIFY(!window->m_link.failed);

    device->setSilent(false);
    if (duringRead)
        device->unplugAfterReplyReports(1);
    else
        device->unplugOnRequestReport(2);
    write(side, tx, 3);
    if (duringRead)
        read(side, window->m_receive, 3, 0);
    QVERIFY(window->m_link.failed);
}

void TestOldHid::withoutDevice()
{
    quint8 *tx = window->m_transmit;
    tx[1] = OldHidFrame::ReadConfiguration;
    QCOMPARE(window->writeHidFrame(tx, 3), 0);
    QCOMPARE(window->readHidFrame(window->m_receive, 3, 1), 0);
    QCOMPARE(window->m_hid->write(tx, 3), 0);
    QCOMPARE(window->m_hid->read(window->m_receive, 3, 1), 0);
    QVERIFY(!window->m_busy);
}

QTEST_MAIN(TestOldHid)
#include "tst_oldhid.moc"
