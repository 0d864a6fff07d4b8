/*
 * Takes a page through identification, loading and applying of parameters, once over a serial link
 * on a pseudo-terminal and once over a HID link on the fake bus, with the same expectations for
 * both. One EmulatedDevice plays the device behind either transport; openLink() connects it and
 * returns an open link, which the page then owns. Each row gets a new device and a new watcher for
 * message boxes, since failures are reported to the user in boxes. The last test removes the
 * device in the middle of a read and expects a prompt end.
 */
#include <QtTest>

#include "device/OrqObject.h"
#include "link/CommSerial.h"
#include "link/CommUsbHid.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorPty.h"
#include "support/HidEmulatorDevice.h"
#include "support/ModalHelper.h"

// Identification, reading and applying parameters of a page, carried unchanged
// by the serial link over a pseudo-terminal and by the HID link over the fake hidapi.
class TestLinkExchange : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void readAndApply_data();
    void readAndApply();
    void linkDropsMidRead_data();
    void linkDropsMidRead();

private:
    void addTransports();
    Comm *openLink(const QString &transport);

    // Created anew for each row. Only one of pty and hid is set, by openLink(), according to the
    // transport.
    EmulatedDevice *dev = nullptr;
    EmulatorPty *pty = nullptr;
    HidEmulatorDevice *hid = nullptr;
    ModalHelper *boxes = nullptr;
};

static QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

// Gives reproducible bytes that differ from one position to the next, so lost or swapped pieces
// show up. With seed 1 they start 1, 8, 15.
static QByteArray pattern(int size, int seed)
{
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i)
        out[i] = char((i * 7 + seed) & 0xFF);
    return out;
}

void TestLinkExchange::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

// The transports were built on dev and go before it. pty and hid are set back to null because the
// next row creates only one of them, and a stale pointer to the other would be deleted twice.
void TestLinkExchange::cleanup()
{
    delete boxes;
    delete hid;
    hid = nullptr;
    delete pty;
    pty = nullptr;
    delete dev;
}

void TestLinkExchange::addTransports()
{
    QTest::addColumn<QString>("transport");
}

// Returns an open link that the caller has to hand on or delete, or nullptr if it could not be
// opened. The transport object stays with the test and is removed in cleanup(), also after a
// failure.
Comm *TestLinkExchange::openLink(const QString &transport)
{
    if (transport == "serial") {
        pty = new EmulatorPty(dev);
        auto *comm = new CommSerial(pty->slaveName());
        if (!pty->isValid() || !comm->open()) {
            delete comm;
            return nullptr;
        }
        return comm;
    }
    hid = new HidEmulatorDevice(dev);
    auto *comm = new CommUsbHid;
    if (!comm->open(HidEmulatorDevice::DefaultVendor, HidEmulatorDevice::DefaultProduct)) {
        delete comm;
        return nullptr;
    }
    return comm;
}

void TestLinkExchange::readAndApply_data()
{
    addTransports();
    QTest::addColumn<int>("bufferSize");
    QTest::addColumn<int>("continuation");

    for (const char *t : {"serial", "hid"}) {
        QTest::addRow("%s, one frame each way", t) << QString(t) << 512 << 0;
        // A small device buffer splits the buffered parameter over several request
        // frames, and the answers come back in continuation frames.
        QTest::addRow("%s, several frames", t) << QString(t) << 32 << 5;
    }
}

// The second part changes three parameters, one of which the device refuses: the other two must
// still be written, and the refusal must reach both the result and the user.
void TestLinkExchange::readAndApply()
{
    QFETCH(QString, transport);
    QFETCH(int, bufferSize);
    QFETCH(int, continuation);

    dev->setBufferSize(bufferSize);
    dev->setContinuationSize(continuation);
    dev->setParam(10, hex("0a00"));
    dev->setParam(11, hex("01"));
    dev->setParam(12, hex("00000000"));
    // The flag marks the buffered parameter, matching the last argument of defineParam() for
    // number 13.
    dev->setParam(13, pattern(40, 1), true);

    Comm *comm = openLink(transport);
    QVERIFY(comm);
    OrqObject page(comm, nullptr, true);
    // These values are there without a separate call: creating the page on an open link is enough
    // to identify the device.
    QCOMPARE(page.orqType(), 8);
    QCOMPARE(page.orqRev(), 0x105);
    QCOMPARE(page.nebType(), 5);
    QCOMPARE(page.identifier(), hex("0102030405060708"));
    page.defineParam(10, "Period", "Bad period", false);
    page.defineParam(11, "Mode", "Bad mode", false);
    page.defineParam(12, "Threshold", "", false);
    page.defineParam(13, "Radio", "Bad radio", true);

    // Returns the number of parameters read, all four that were defined.
    QCOMPARE(page.loadFromDevice(2000), 4);
    QCOMPARE(page.params(), (QList<OrqParam>{OrqParam(10, hex("0a00")), OrqParam(11, hex("01")),
                                             OrqParam(12, hex("00000000")),
                                             OrqParam(13, pattern(40, 1), 0)}));
    QCOMPARE(boxes->count(), 0);

    // Apply new values; the device refuses one of them.
    dev->refuseParam(11);
    page.clearParams();
    page.addParam(10, quint16(0x1234));
    page.addParam(11, quint8(2));
    page.addParam(OrqParam(13, pattern(60, 9), 0));
    // Taken here so that the requests of the load above are not counted.
    const int requestsBefore = dev->paramRequestCount();
    const QList<QPair<quint8, bool>> result = page.applyConfig(2000);
    QVERIFY(!result.isEmpty());
    // The new 60-byte value does not fit a 32-byte device buffer and has to be spread over several
    // requests; with 512 bytes one request may do.
    QVERIFY(dev->paramRequestCount() - requestsBefore >= (bufferSize < 64 ? 3 : 1));
    QList<quint8> refused;
    // An entry whose second value is true names a parameter that was refused.
    for (const auto &entry : result) {
        if (entry.second)
            refused.append(entry.first);
    }
    QCOMPARE(refused, QList<quint8>{11});
    // 0x1234 is stored with its low byte first.
    QCOMPARE(dev->param(10), hex("3412"));
    // The refused parameter keeps its old value.
    QCOMPARE(dev->param(11), hex("01"));
    QCOMPARE(dev->param(13), pattern(60, 9));
    QVERIFY(boxes->waitForBoxes(1));
    QCOMPARE(boxes->last().title, QString("Apply configuration failed"));
    // The name and the message come from defineParam(), the number in brackets is the parameter's.
    QVERIFY(boxes->last().text.contains("Mode (11): Bad mode !"));
    QVERIFY(page.isLinkOk());
}

void TestLinkExchange::linkDropsMidRead_data()
{
    addTransports();
    QTest::newRow("serial") << QString("serial");
    QTest::newRow("hid") << QString("hid");
}

void TestLinkExchange::linkDropsMidRead()
{
    QFETCH(QString, transport);
    dev->setParam(10, hex("0a00"));
    Comm *comm = openLink(transport);
    QVERIFY(comm);
    OrqObject page(comm, nullptr, true);
    // Identification has to succeed before the drop is armed below; otherwise the page would fail
    // there and the read would not be tested.
    QCOMPARE(page.orqType(), 8);
    page.defineParam(10, "Period", "", false);

    // The device goes away as the read request reaches it.
    dev->faults().dropAfterRequests = 0;
    QElapsedTimer clock;
    clock.start();
    // Ended by the drop, well before the read's time-out.
    QCOMPARE(page.loadFromDevice(10000), -1);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(boxes->waitForBoxes(1));
    QCOMPARE(boxes->last().title, QString("Load configuration failed !"));
    QCOMPARE(boxes->last().icon, QMessageBox::Critical);
    QVERIFY(!page.isLinkOk());
}

QTEST_MAIN(TestLinkExchange)
#include "tst_linkexchange.moc"
