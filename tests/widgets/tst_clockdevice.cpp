/*
 * Works the clock panel against an emulated device that keeps a time in seconds behind system
 * request 8, and checks the request bytes sent, the device's time and the time shown. init()
 * builds a new device, connection, page and panel before each test and each data row, and
 * cleanup() takes them down again. Setting and adjusting are each followed by a read, so the panel
 * shows what the device answers and not what it was sent.
 */
#include <QtTest>

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "device/OrqObject.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/ModalHelper.h"
#include "widgets/WdgTimeStamp.h"

// The clock panel against the emulated device: read, set and adjust through the
// page's parameter exchange, and the one-second tick after a read.
class TestClockDevice : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void readAnswers_data();
    void readAnswers();
    void setDateNowSetsThenReads();
    void adjustByMinusFive();
    void adjustTwice();
    void refusedReadKeepsTicking();
    void tickAdvancesShownTime();

private:
    // Low byte first, as the device sends its time: 1700000000 is 0x6553F100 and becomes 00 f1 53
    // 65.
    QByteArray le32(quint32 t) const
    {
        QByteArray b;
        for (int i = 0; i < 4; ++i)
            b.append(char((t >> (8 * i)) & 0xFF));
        return b;
    }
    QLabel *label() const { return panel->findChild<QLabel *>(QStringLiteral("timeStampLabel")); }

    EmulatedDevice *device = nullptr;
    OrqObject *page = nullptr;
    WdgTimeStamp *panel = nullptr;
    quint32 deviceTime = 0;
    QByteArray nextReadAnswer; // empty: the device's own time
    // This flag alone picks the answer to a read, which lets a test script an empty answer as
    // well.
    bool scriptedRead = false;
};

void TestClockDevice::init()
{
    device = new EmulatedDevice('u');
    deviceTime = 1700000000u;
    scriptedRead = false;
    // The device clock: [8] reads it, [8, i16] shifts it, [8, u32] sets it.
    device->setSysHandler(8, [this](const QByteArray &args) {
        if (args.isEmpty())
            return EmulatedDevice::SysAnswer::ok(scriptedRead ? nextReadAnswer : le32(deviceTime));
        if (args.size() == 2) {
            // The two bytes are taken as signed, so fb ff is 0xFFFB, or -5. The sum is done in 64
            // bits before it is cut back to 32.
            deviceTime = quint32(qint64(deviceTime) + qint16(quint8(args.at(0)) | (quint8(args.at(1)) << 8)));
            return EmulatedDevice::SysAnswer::ok();
        }
        if (args.size() == 4) {
            // Each byte is widened to quint32 before its shift; otherwise a top byte of 0x80 or
            // more would be moved into the sign bit of an int.
            deviceTime = quint32(quint8(args.at(0))) | (quint32(quint8(args.at(1))) << 8)
                         | (quint32(quint8(args.at(2))) << 16) | (quint32(quint8(args.at(3))) << 24);
            return EmulatedDevice::SysAnswer::ok();
        }
        return EmulatedDevice::SysAnswer::refuse(1);
    });
    auto *comm = new EmulatorComm(device, 'u');
    QVERIFY(comm->open());
    page = new OrqObject(comm, 8, 0, 0x200, 5, 0x100, 0, 0);
    panel = new WdgTimeStamp(page);
    // Stands in for the page's own wiring: a click on the panel's button only emits the signal,
    // and this turns it into an exchange with the device.
    QObject::connect(panel, &WdgTimeStamp::_adjustDateSignal, page, [this]() { panel->adjustDate(page); });
}

void TestClockDevice::cleanup()
{
    // The page goes first, while the device it talks to still exists. The panel was built on the
    // page, so its pointer is only cleared.
    delete page;
    page = nullptr;
    panel = nullptr;
    delete device;
    device = nullptr;
}

void TestClockDevice::readAnswers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QDateTime>("utc");
    // Read low byte first this is 0x6553F100, or 1700000000 seconds, the same time init() gives
    // the device.
    QTest::newRow("2023-11-14 22:13:20") << QByteArray::fromHex("00f15365") << true
                                          << QDateTime(QDate(2023, 11, 14), QTime(22, 13, 20), Qt::UTC);
    // Never taken as negative.
    QTest::newRow("last u32 second") << QByteArray::fromHex("ffffffff") << true
                                     << QDateTime(QDate(2106, 2, 7), QTime(6, 28, 15), Qt::UTC);
    QTest::newRow("epoch") << QByteArray::fromHex("00000000") << true
                           << QDateTime(QDate(1970, 1, 1), QTime(0, 0, 0), Qt::UTC);
    QTest::newRow("longer answer, first four bytes") << QByteArray::fromHex("00f15365aa") << true
                                                      << QDateTime(QDate(2023, 11, 14), QTime(22, 13, 20), Qt::UTC);
    // Fewer than four bytes make no time: the label says so and the panel does not tick.
    QTest::newRow("two bytes") << QByteArray::fromHex("00f1") << false << QDateTime();
    QTest::newRow("empty") << QByteArray() << false << QDateTime();
}

void TestClockDevice::readAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, shown);
    QFETCH(QDateTime, utc);

    scriptedRead = true;
    nextReadAnswer = answer;
    panel->readDate(page);
    QCOMPARE(device->sysRequests().size(), 1);
    QCOMPARE(device->sysRequests().last(), QByteArray::fromHex("08"));
    QCOMPARE(panel->isTicking(), shown);
    if (!shown) {
        QCOMPARE(label()->text(), QStringLiteral("No Date"));
        return;
    }
    // Compared in UTC so that the result does not depend on the time zone of the machine; the
    // label is in local time.
    QCOMPARE(panel->shownDateTime().toUTC(), utc);
    QCOMPARE(label()->text(), utc.toLocalTime().toString(Qt::TextDate));
}

void TestClockDevice::setDateNowSetsThenReads()
{
    // A fixed clock makes the request predictable: 0x65544321 goes out as 21 43 54 65 after the
    // request byte 08.
    panel->setClock([]() { return qint64(0x65544321); });
    panel->setDateNow(page);
    QCOMPARE(device->sysRequests().size(), 2);
    QCOMPARE(device->sysRequests().at(0), QByteArray::fromHex("0821435465"));
    QCOMPARE(device->sysRequests().at(1), QByteArray::fromHex("08"));
    QCOMPARE(deviceTime, 0x65544321u);
    QCOMPARE(panel->shownDateTime().toSecsSinceEpoch(), qint64(0x65544321));
    QVERIFY(panel->isTicking());
}

void TestClockDevice::adjustByMinusFive()
{
    panel->findChild<QSpinBox *>(QStringLiteral("adjustSpinBox"))->setValue(-5);
    QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("adjsutButton")), Qt::LeftButton);
    QCOMPARE(device->sysRequests().size(), 2);
    QCOMPARE(device->sysRequests().at(0), QByteArray::fromHex("08fbff"));
    QCOMPARE(device->sysRequests().at(1), QByteArray::fromHex("08"));
    QCOMPARE(deviceTime, 1700000000u - 5);
    QCOMPARE(panel->shownDateTime().toSecsSinceEpoch(), qint64(1700000000 - 5));
    // The adjustment and the read have both been taken off the page's list, so a later exchange
    // does not send them again.
    QVERIFY(page->params().isEmpty());
}

void TestClockDevice::adjustTwice()
{
    panel->findChild<QSpinBox *>(QStringLiteral("adjustSpinBox"))->setValue(99);
    auto *button = panel->findChild<QPushButton *>(QStringLiteral("adjsutButton"));
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    // Each click sends its own shift and read, in that order. 99 is 0x63, and two of them move the
    // time by 198 seconds.
    const QList<QByteArray> expected{QByteArray::fromHex("086300"), QByteArray::fromHex("08"),
                                     QByteArray::fromHex("086300"), QByteArray::fromHex("08")};
    QCOMPARE(device->sysRequests(), expected);
    QCOMPARE(panel->shownDateTime().toSecsSinceEpoch(), qint64(1700000000 + 198));
}

void TestClockDevice::refusedReadKeepsTicking()
{
    panel->readDate(page);
    const QDateTime first = panel->shownDateTime();
    QVERIFY(first.isValid());

    // The device refuses the adjustment, then the read: one box each, the shown time stays.
    device->refuseRequest(0, 4);
    device->refuseRequest(1, 4);
    ModalHelper boxes;
    panel->adjustDate(page);
    QVERIFY(boxes.waitForBoxes(2, 5000));
    QCOMPARE(boxes.last().title, QStringLiteral("Communication warning from device"));
    QCOMPARE(boxes.last().text, QStringLiteral("The device returns error code: Can't run command !"));
    // A failed read must not blank the label or stop the clock; it runs on from the last good
    // time.
    QCOMPARE(panel->shownDateTime(), first);
    QVERIFY(panel->isTicking());
}

void TestClockDevice::tickAdvancesShownTime()
{
    panel->readDate(page);
    const QDateTime read = panel->shownDateTime();
    // Called directly to check one step without waiting. No events are processed in between, so
    // the timer cannot add a second of its own.
    panel->_onUpdateDateTimeout();
    QCOMPARE(panel->shownDateTime(), read.addSecs(1));
    QCOMPARE(label()->text(), read.addSecs(1).toString(Qt::TextDate));
    // The timer itself, without the device.
    const int requests = device->sysRequests().size();
    // Waiting here lets events run, so the next second has to come from the timer. The unchanged
    // request count then shows that a tick does not ask the device.
    QTRY_COMPARE_WITH_TIMEOUT(panel->shownDateTime(), read.addSecs(2), 2500);
    QCOMPARE(device->sysRequests().size(), requests);
}

QTEST_MAIN(TestClockDevice)
#include "tst_clockdevice.moc"
