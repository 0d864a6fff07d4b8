/*
 * Drives a real page widget through its named child widgets and compares the text it shows. The
 * coefficient, label and sensor tests use a page built offline, while the read tests plug it into
 * an emulated device whose handlers script the replies. QtTest runs init() and cleanup() around
 * every data row, so no device state carries from one row to the next. In the plugged tests the
 * identity is set before the page is plugged, and the request log is cleared just before the click
 * so that only the click's traffic is counted.
 */
#include <QtTest>
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "pages/probe/OrqVexa.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgRadioCfg.h"

using namespace PageKit;

// The strain-gauge page: its coefficient editor, sensors and read button.
class TestVexa : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void coefficient_data();
    void coefficient();
    void bitLabels();
    void sensors();
    void read_data();
    void read();
    void readNotWhileModemHoldsLink();

private:
    EmulatedDevice *dev = nullptr;
    ModalHelper *boxes = nullptr;
};

namespace {
const int Model = 23;

// Bit buttons are found by object name, so n = 13 looks up "b13".
QAbstractButton *bit(QObject *p, int n)
{
    return child<QAbstractButton>(p, qPrintable(QStringLiteral("b%1").arg(n)));
}

QString label(QObject *p, const QString &name)
{
    return child<QLabel>(p, qPrintable(name))->text();
}
} // namespace

void TestVexa::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

void TestVexa::cleanup()
{
    delete boxes;
    delete dev;
}

void TestVexa::coefficient_data()
{
    QTest::addColumn<QList<int>>("bits");
    QTest::addColumn<QString>("text");

    // The readout is printf's %g.
    QList<int> all;
    // Bits 0 to 14 weigh 2^(n-13), so together they give 4 - 2^-13 = 3.99988 at six significant
    // digits.
    for (int n = 0; n <= 14; ++n)
        all << n;
    QTest::newRow("all") << all << "3.99988";
    // Bit 15 adds no weight of its own but multiplies the sum by 8: 3.99988 becomes 31.999.
    QTest::newRow("all x8") << all + QList<int>{15} << "31.999";
    QTest::newRow("one") << QList<int>{13} << "1";
    QTest::newRow("1.5") << QList<int>{13, 12} << "1.5";
    QTest::newRow("smallest") << QList<int>{0} << "0.00012207";
    // Bit 14 alone is 2, times 8 is 16.
    QTest::newRow("two x8") << QList<int>{14, 15} << "16";
    QTest::newRow("none") << QList<int>{} << "0";
}

void TestVexa::coefficient()
{
    QFETCH(QList<int>, bits);
    QFETCH(QString, text);

    auto p = offline<OrqVexa>(Model, 0x100, 5);
    for (int n : bits)
        bit(p.get(), n)->setChecked(true);
    // With no bit to set, nothing would toggle; ticking and unticking one makes the page go back
    // to zero through a change.
    if (bits.isEmpty()) {
        bit(p.get(), 3)->setChecked(true);
        bit(p.get(), 3)->setChecked(false);
    }
    QCOMPARE(label(p.get(), "label_coefficient"), text);
}

void TestVexa::bitLabels()
{
    auto p = offline<OrqVexa>(Model, 0x100, 5);
    bit(p.get(), 0)->setChecked(true);
    QCOMPARE(label(p.get(), "label_b0"), QStringLiteral("<p>2<sup>-13</sup></p>"));
    QCOMPARE(bit(p.get(), 0)->text(), QStringLiteral("1"));
    bit(p.get(), 12)->setChecked(true);
    QCOMPARE(label(p.get(), "label_b12"), QStringLiteral("<p>2<sup>-1</sup></p>"));
    bit(p.get(), 13)->setChecked(true);
    QCOMPARE(label(p.get(), "label_b13"), QStringLiteral("<p>2<sup>0</sup></p>"));
    bit(p.get(), 14)->setChecked(true);
    QCOMPARE(label(p.get(), "label_b14"), QStringLiteral("2"));
    bit(p.get(), 15)->setChecked(true);
    QCOMPARE(label(p.get(), "label_b15"), QStringLiteral("x8"));
    bit(p.get(), 15)->setChecked(false);
    QCOMPARE(label(p.get(), "label_b15"), QStringLiteral("x1"));
    bit(p.get(), 0)->setChecked(false);
    QCOMPARE(label(p.get(), "label_b0"), QStringLiteral("0"));
    QCOMPARE(bit(p.get(), 0)->text(), QStringLiteral("0"));
    // Bits 12, 13 and 14 are still set: 0x1000 + 0x2000 + 0x4000. Bits 0 and 15 were cleared
    // above.
    QCOMPARE(p->coefficientWord(), quint16(0x7000));
}

void TestVexa::sensors()
{
    auto p = offline<OrqVexa>(Model, 0x100, 5);
    auto *logging = child<WdgDataLoggingCfg>(p.get(), "widgetDataLoggingCfg");
    // Temperature 2 bytes and strain 4: a 26-byte way still fits a 36-byte frame.
    logging->wayAdd(26);
    QCOMPARE(logging->frameCount(1, 1), 1);
    child<QCheckBox>(p.get(), "sensorTemp")->setChecked(false);
    QVERIFY(!child<QWidget>(p.get(), "widget_temperature")->isEnabled());
    // Takes up the 2 bytes the temperature gave back, so the total is 32 again.
    logging->wayAdd(2);
    QCOMPARE(logging->frameCount(1, 1), 1);
    child<QCheckBox>(p.get(), "sensorVEXA")->setChecked(false);
    QVERIFY(!child<QWidget>(p.get(), "widget_strain")->isEnabled());
    logging->wayAdd(4);
    QCOMPARE(logging->frameCount(1, 1), 1);
    // 26 + 2 + 4 = 32 bytes filled the frame exactly; the 33rd needs a second one.
    logging->wayAdd(1);
    QCOMPARE(logging->frameCount(1, 1), 2);
    // No parameters of its own.
    QVERIFY(written(p.get()).isEmpty());
}

void TestVexa::read_data()
{
    QTest::addColumn<quint8>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("failure");

    // The value is little-endian: bytes 10 27 are 0x2710, or 10000. Only status 1 with exactly two
    // bytes counts as a reading.
    QTest::newRow("10000") << quint8(1) << hex("1027") << false << "10000" << "";
    QTest::newRow("one byte") << quint8(1) << hex("10") << false << "-" << "N/A";
    QTest::newRow("three bytes") << quint8(1) << hex("102700") << false << "-" << "N/A";
    QTest::newRow("status 2") << quint8(2) << hex("1027") << false << "-" << "N/A";
    // The answer is a valid one but is never sent, because silent makes the handler return no
    // frame.
    QTest::newRow("time-out") << quint8(1) << hex("1027") << true << "-" << "N/A";
}

void TestVexa::read()
{
    QFETCH(quint8, status);
    QFETCH(QByteArray, answer);
    QFETCH(bool, silent);
    QFETCH(QString, value);
    QFETCH(QString, failure);

    dev->setIdentity(Model, 0x100, 5, 0x0102, hex("0102030405060708"));
    // Captured by copy, since the device keeps the handler after this function's locals are gone.
    dev->setHandler(23, [=](const DeviceEmulator::Request &) {
        return silent ? QList<DeviceEmulator::Frame>{} : QList<DeviceEmulator::Frame>{{status, answer}};
    });
    // ffff differs from every expected value, so taking this answer for the reading would show up
    // in the label.
    dev->setHandler(22, [](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{quint8(1), hex("ffff")}};
    });
    auto p = plug<OrqVexa>(dev);
    dev->clearRequests();
    QTest::mouseClick(child<QPushButton>(p.get(), "pushButton"), Qt::LeftButton);
    // Compared straight after the click, so the page has to finish the exchange before its click
    // handler returns.
    QCOMPARE(label(p.get(), "label_readValue"), value);
    QCOMPARE(label(p.get(), "label_readFailure"), failure);
    if (!silent) {
        // Both answers are taken: none is left for a later request.
        QCOMPARE(countCommands(dev, 23), 1);
        QCOMPARE(countCommands(dev, 22), 1);
    }
}

void TestVexa::readNotWhileModemHoldsLink()
{
    dev->setIdentity(Model, 0x100, 5, 0x0102, hex("0102030405060708"));
    auto p = plug<OrqVexa>(dev);
    // The test emits the radio widget's signal itself to stand for the modem taking the link.
    emit child<WdgRadioCfg>(p.get(), "widgetRadioCfg")->preventOrqCommunications(true);
    dev->clearRequests();
    QTest::mouseClick(child<QPushButton>(p.get(), "pushButton"), Qt::LeftButton);
    QCOMPARE(countCommands(dev, 23), 0);
    QCOMPARE(label(p.get(), "label_readFailure"), QStringLiteral("N/A"));
}

// The class is declared in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TestVexa)
#include "tst_vexa.moc"
