/*
 * Runs the OrqKrion page in two settings: offline, built from just a revision and a radio number,
 * and plugged to an emulated device. Offline tests load parameter bytes, look at the widgets and
 * compare what the page would write back. Device tests call fillDevice first and plug the page
 * second, because plugging reads the configuration and takes a first live reading; then they apply
 * edits or poll again. Numbers travel low byte first, so 7f0b is 0x0b7f, 2943, shown as 29.4 °C.
 * The emulator and the box helper are new for each test row.
 */
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTranslator>

#include "pages/probe/OrqKrion.h"
#include "support/ModalHelper.h"
#include "catalogue/OrqList.h"
#include "support/PageKit.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"

using namespace PageKit;

// The cold-room page: parameters by revision and radio module, the extended data
// logging of LTE-M, the restart after a change of technology, the virtual sensor's
// moving average, and the page against an emulated device.
class TestKrion : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function, and again for each data row, and calls cleanup
    // afterwards even when a check has failed.
    void init();
    void cleanup();

    // Qt Test finds the rows of a test by name alone: registry_data feeds registry. Renaming one
    // without the other leaves QFETCH with no data.
    void registry_data();
    void registry();
    void calibrationByRevision_data();
    void calibrationByRevision();
    void inertia_data();
    void inertia();
    void unshownValuesWrittenBack_data();
    void unshownValuesWrittenBack();
    void ltemExtendedLogging();
    void everyDayRowStays();
    void loggingLimits_data();
    void loggingLimits();
    void window_data();
    void window();
    void windowFollowsN();
    void sensorsEnable();
    void frenchTexts();

    void plugReadEditApply();
    void readThenApplyChangesNothing();
    void restartOnlyOnTechnologyChange();
    void liveFirstGeneration();
    void liveSecondGeneration_data();
    void liveSecondGeneration();
    void saveAndLoadExtended();

private:
    // The fixture owns both objects through plain pointers, valid from init to cleanup. Pages are
    // locals of the test functions, so they are gone before the device they talk to is deleted.
    EmulatedDevice *dev = nullptr;
    ModalHelper *boxes = nullptr;
};

namespace {

// The same model number goes to the offline pages and to the identity of the emulated device, so
// both kinds of test exercise one model.
const int Model = 21;

// Builds a page with no device behind it. The radio number decides which parameters exist: 13 and
// 14 are the modules that can switch technology.
std::unique_ptr<OrqKrion> page(int rev, int neb)
{
    return offline<OrqKrion>(Model, rev, neb);
}

// Fills the emulator with a configuration that fits the revision and the radio. The conditions
// follow those in registry_data: a parameter the page registers for a revision should also be
// given a value here, so the two are changed together.
void fillDevice(EmulatedDevice *dev, int rev, int neb)
{
    dev->setIdentity(Model, rev, neb, 0x0102, hex("0102030405060708"));
    // True from 2.0.0 on in the revisions tested. It decides here whether calibration is stored
    // plain or buffered, whether parameter 14 exists and how long the live answers are.
    const bool plain = OrqKrion::isSecondGeneration(rev);
    dev->setParam(3, hex("06"));
    dev->setParam(4, hex("10"), true);
    dev->setParam(11, hex("00"));
    dev->setParam(20, hex("003c00"), true);
    dev->setParam(25, hex("11"));
    // The offset is in hundredths and the coefficient in thousandths: 1d00 is 29, or 0.29, and
    // e903 is 1001, or 1.001. Both are buffered before the second generation and plain in it, as
    // the page registers them.
    dev->setParam(26, hex("1d00"), !plain);
    dev->setParam(27, hex("e903"), !plain);
    // A threshold is three 16-bit numbers, high, low and hysteresis, then one byte of duration and
    // one of fast period. b80b is 3000 and shows as 30.0; 401f, for humidity, is 8000 and shows as
    // 80.0.
    dev->setParam(21, hex("b80bf401640001" "00"), true);
    dev->setParam(22, hex("b80bf401640001" "00"), true);
    dev->setParam(23, hex("401fe803f40101" "00"), true);
    dev->setParam(24, hex("401fe803f40101" "00"), true);
    dev->setParam(28, hex("04"));
    dev->setParam(29, hex("0c"));
    // The technology in use is stored just for the two modules that offer a choice.
    if (neb == 13 || neb == 14)
        dev->setParam(5, hex("01"));
    if (OrqKrion::hasVibration(rev)) {
        dev->setParam(30, hex("2c01"));
        dev->setParam(31, hex("a005"));
    }
    if (plain)
        dev->setParam(14, hex("01"));
    // The repeat setting needs both the newer revision and module 14; registry_data has a 2.1.0
    // row with module 13 where it is absent.
    if (neb == 14 && rev >= 0x210)
        dev->setParam(13, hex("030a"), true);
    // The first generation answers with eight bytes that hold both sensors: 7f0b is 29.43 for the
    // digital one and 0c0b is 28.28 for the virtual one. The second generation answers with two
    // bytes for one sensor. The page rejects the length that belongs to the other generation.
    dev->setLiveValue(20, plain ? hex("7f0b") : hex("7f0b0c0b00000000"));
    dev->setLiveValue(21, plain ? hex("9411") : hex("94119411" "00000000"));
}

} // namespace

// A fresh device per row keeps stored parameters, recorded writes and the restart count of one
// test from reaching the next.
void TestKrion::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

void TestKrion::cleanup()
{
    delete boxes;
    delete dev;
}

void TestKrion::registry_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<bool>("calibrationBuffered");
    QTest::addColumn<bool>("vibration");

    // The lists give the order of writing, not a sorted set. Parameters that depend on the
    // revision or the radio come after the common ones, so a new one has to be placed where the
    // page appends it.
    const QList<int> base = {3, 4, 11, 20, 25, 21, 22, 23, 24, 28, 26, 27, 29};
    QTest::newRow("1.0.6 XEV 13") << 0x106 << 13 << base + QList<int>{5} << true << false;
    QTest::newRow("1.0.7 XEV 13") << 0x107 << 13 << base + QList<int>{5, 30, 31} << true << true;
    QTest::newRow("1.0.7 LoRaWAN") << 0x107 << 5 << base + QList<int>{30, 31} << true << true;
    QTest::newRow("0.0.1 Sigfox") << 0x1 << 3 << base << true << false;
    QTest::newRow("2.0.0 XEV 14") << 0x200 << 14 << base + QList<int>{5, 30, 31, 14} << false
                                  << true;
    QTest::newRow("2.1.0 XEV 14") << 0x210 << 14 << base + QList<int>{5, 30, 31, 14, 13} << false
                                  << true;
    QTest::newRow("2.1.0 XEV 13") << 0x210 << 13 << base + QList<int>{5, 30, 31, 14} << false
                                  << true;
}

void TestKrion::registry()
{
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(QList<int>, order);
    QFETCH(bool, calibrationBuffered);
    QFETCH(bool, vibration);

    auto p = page(rev, neb);
    // Order matters in this comparison, while the registered ids further down are compared sorted.
    QCOMPARE(writtenIds(p.get()), order);
    QList<int> registered = order;
    // The extended record of LTE-M is registered with the modules that can switch to it.
    if (neb == 13 || neb == 14)
        registered << 18;
    // Parameter 18 is registered but missing from the written order, since a page that has just
    // been built is not in LTE-M mode.
    std::sort(registered.begin(), registered.end());
    QCOMPARE(registeredIds(p.get()), registered);
    QCOMPARE(p->isParamBuffered(26), calibrationBuffered);
    QCOMPARE(p->isParamBuffered(27), calibrationBuffered);
    QCOMPARE(writtenParam(p.get(), 26).isBuf(), calibrationBuffered);
    QCOMPARE(writtenParam(p.get(), 27).isBuf(), calibrationBuffered);
    // isHidden tells whether the group itself was hidden. isVisible would be false for each child
    // here, because the offline page is never shown.
    QCOMPARE(!child<QGroupBox>(p.get(), "vibration_groupBox")->isHidden(), vibration);
    QCOMPARE(writtenData(p.get(), 29).toHex(), QByteArray("0c"));
    QCOMPARE(p->paramName(21), QStringLiteral("Sensor 1 tempreature threshold"));
    if (registered.contains(18)) {
        QCOMPARE(p->paramName(18), QStringLiteral("Data logging extend"));
        QCOMPARE(p->paramErrorText(18), QStringLiteral("Bad data logging extend configuration"));
        QVERIFY(p->isParamBuffered(18));
    }
}

void TestKrion::calibrationByRevision_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("coefficient");
    QTest::addColumn<QByteArray>("offsetBytes");
    QTest::addColumn<QByteArray>("coefficientBytes");

    // Rounded to the nearest integer.
    QTest::newRow("buffered 0.29") << 0x107 << 0.29 << 1.001 << hex("1d00") << hex("e903");
    QTest::newRow("plain -2.5") << 0x200 << -2.5 << 0.5 << hex("06ff") << hex("f401");
}

// Goes both ways: values set in the widgets must give the expected bytes, and those bytes loaded
// into a second page must give the values again.
void TestKrion::calibrationByRevision()
{
    QFETCH(int, rev);
    QFETCH(double, offset);
    QFETCH(double, coefficient);
    QFETCH(QByteArray, offsetBytes);
    QFETCH(QByteArray, coefficientBytes);

    auto p = page(rev, 14);
    child<QDoubleSpinBox>(p.get(), "doubleSpinBox_sensor1Offset")->setValue(offset);
    child<QDoubleSpinBox>(p.get(), "doubleSpinBox_sensor1Coef")->setValue(coefficient);
    QCOMPARE(writtenData(p.get(), 26).toHex(), offsetBytes.toHex());
    QCOMPARE(writtenData(p.get(), 27).toHex(), coefficientBytes.toHex());
    auto copy = page(rev, 14);
    // Parameters 26 and 27 are buffered on one of the tested revisions and plain on the other, so
    // the page itself is passed along to build them in its own form.
    load(copy.get(), {asRegistered(copy.get(), 26, offsetBytes),
                      asRegistered(copy.get(), 27, coefficientBytes)});
    QCOMPARE(child<QDoubleSpinBox>(copy.get(), "doubleSpinBox_sensor1Offset")->value(), offset);
    QCOMPARE(child<QDoubleSpinBox>(copy.get(), "doubleSpinBox_sensor1Coef")->value(), coefficient);
}

void TestKrion::inertia_data()
{
    QTest::addColumn<QByteArray>("byte");
    QTest::addColumn<int>("shown");

    QTest::newRow("4") << hex("04") << 4;
    // The spin box shows 2 to 10. 0xc8 ends at the low limit, as it would if taken as the signed
    // byte -56, while 12 ends at the high one.
    QTest::newRow("200") << hex("c8") << 2;
    QTest::newRow("12") << hex("0c") << 10;
    QTest::newRow("0") << hex("00") << 2;
}

// Separates what is shown from what is stored: the spin box and the text under it use the limited
// value, while the written byte stays the one that was read until someone edits it.
void TestKrion::inertia()
{
    QFETCH(QByteArray, byte);
    QFETCH(int, shown);

    auto p = page(0x107, 13);
    load(p.get(), {OrqParam(28, byte)});
    auto *spin = child<QSpinBox>(p.get(), "spinBoxInertie");
    QCOMPARE(spin->value(), shown);
    QCOMPARE(spin->maximum(), 10);
    // What the spin box cannot show goes back as read.
    QCOMPARE(writtenData(p.get(), 28).toHex(), byte.toHex());
    QCOMPARE(child<QLabel>(p.get(), "labelRecap")->text(),
             QStringLiteral("The Virtual Temperature is calculated using the average of the last %1 Digital Value.")
                 .arg(shown));
}

void TestKrion::unshownValuesWrittenBack_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    // 0x11 already checks both sensors, so the other six bits of 0xff have no check box. They must
    // survive a read and a write.
    QTest::newRow("sensors spare bits") << 25 << hex("ff");
}

void TestKrion::unshownValuesWrittenBack()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto p = page(0x210, 14);
    load(p.get(), {asRegistered(p.get(), quint8(id), bytes)});
    QCOMPARE(writtenData(p.get(), quint8(id)).toHex(), bytes.toHex());
}

// The two logging records exclude each other: LTE-M writes the five-byte record 18, LoRaWAN the
// three-byte record 20. Switching back proves that the choice is made again at each change of mode
// and not just once.
void TestKrion::ltemExtendedLogging()
{
    auto p = page(0x210, 14);
    selectMode(p.get(), QStringLiteral("LTEM / NB-IOT"));
    QVERIFY(p->isExtendedLogging());
    QList<int> ids = writtenIds(p.get());
    QVERIFY(ids.contains(18) && !ids.contains(20));
    QCOMPARE(writtenData(p.get(), 18).size(), 5);
    // The repeat of unacknowledged frames belongs to LoRaWAN.
    QVERIFY(!ids.contains(13));

    selectMode(p.get(), QStringLiteral("LoRaWAN"));
    QVERIFY(!p->isExtendedLogging());
    ids = writtenIds(p.get());
    QVERIFY(ids.contains(20) && !ids.contains(18));
    QCOMPARE(writtenData(p.get(), 20).size(), 3);
    QVERIFY(ids.contains(13));
}

// From 2.1.0 the every-day row stays whatever the timestamp does; a period read as
// every day can be changed back to a statement period.
void TestKrion::everyDayRowStays()
{
    auto p = page(0x210, 14);
    auto *everyDay = child<QCheckBox>(p.get(), "checkBox_everyDay");
    auto *hour = child<QSpinBox>(p.get(), "spinBox_EveryDay_Hour");
    auto *periodHours = child<QSpinBox>(p.get(), "spinBox_StatemenPeriodH");
    QVERIFY(everyDay->isVisibleTo(p.get()));
    // In the last two bytes, low byte first, 0880 is 0x8008: the top bit marks every day and the
    // rest is the hour, 8. The same bytes are expected again after the timestamp has changed.
    load(p.get(), {OrqParam(20, hex("000880"), quint8(0))});
    QVERIFY(everyDay->isChecked());
    QCOMPARE(hour->value(), 8);

    auto *timestamp = child<QComboBox>(p.get(), "comboBox_Timestamp");
    timestamp->setCurrentIndex(0);
    // A key press changes the combo box as a user does and emits activated, which setCurrentIndex
    // alone does not. The index is set to 0 first so that one step down lands on a known item.
    QTest::keyClick(timestamp, Qt::Key_Down);
    QCOMPARE(timestamp->currentText(), QStringLiteral("Enable"));
    QVERIFY(everyDay->isVisibleTo(p.get()));
    QVERIFY(hour->isEnabled());
    QVERIFY(!periodHours->isEnabled());
    QCOMPARE(writtenData(p.get(), 20).toHex(), QByteArray("000880"));

    // Unchecking hands the input over: the period fields open and the hour closes. At each moment
    // one of the two can be edited.
    everyDay->click();
    QVERIFY(periodHours->isEnabled());
    QVERIFY(!hour->isEnabled());
}

void TestKrion::loggingLimits_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<bool>("timestamp");
    QTest::addColumn<int>("way");
    QTest::addColumn<int>("frames");

    // LoRaWAN 36 bytes (32 with the timestamp) before 1.1.0, 51 (47) from it; a way
    // of one sample takes a byte more, a frame one byte of its own.
    QTest::newRow("1.0.F") << 0x10F << false << 34 << 1;
    QTest::newRow("1.0.F too big") << 0x10F << false << 35 << 0;
    QTest::newRow("1.0.F timestamp") << 0x10F << true << 34 << 0;
    QTest::newRow("1.0.F timestamp fits") << 0x10F << true << 30 << 1;
    QTest::newRow("1.1.0") << 0x110 << false << 49 << 1;
    QTest::newRow("1.1.0 timestamp") << 0x110 << true << 49 << 0;
    QTest::newRow("1.1.0 timestamp fits") << 0x110 << true << 45 << 1;
}

void TestKrion::loggingLimits()
{
    QFETCH(int, rev);
    QFETCH(bool, timestamp);
    QFETCH(int, way);
    QFETCH(int, frames);

    // Radio 5 is a LoRaWAN module. The sensors of the new page are left off, so the added way is
    // alone in the frame and the result depends on its size.
    auto p = page(rev, 5);
    load(p.get(), {OrqParam(11, quint8(timestamp ? 1 : 0))});
    auto *logging = child<WdgDataLoggingCfg>(p.get(), "widgetDataLoggingCfg");
    logging->wayAdd(quint32(way));
    QCOMPARE(logging->frameCount(1, 1), frames);
}

void TestKrion::window_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<double>>("readings");
    QTest::addColumn<QList<double>>("shown");

    // Until N readings are held, the newest one is returned as it is. After that the result is the
    // mean of the N readings held before the new one: with N = 3, pushing 4 gives (1 + 2 + 3) / 3
    // = 2.
    QTest::newRow("N 3") << 3 << QList<double>{1, 2, 3, 4, 5, 6}
                         << QList<double>{1, 2, 3, 2, 3, 4};
    QTest::newRow("N 4") << 4 << QList<double>{10, 20, 30, 40, 50}
                         << QList<double>{10, 20, 30, 40, 25};
    QTest::newRow("N 2") << 2 << QList<double>{-1, 1, 3, 5} << QList<double>{-1, 1, 0, 2};
}

void TestKrion::window()
{
    QFETCH(int, n);
    QFETCH(QList<double>, readings);
    QFETCH(QList<double>, shown);

    OrqKrion::VirtualWindow w;
    for (int i = 0; i < readings.size(); ++i)
        QCOMPARE(w.push(readings.at(i), n), shown.at(i));
    // After many readings the mean is still of N.
    for (int i = 0; i < 300; ++i)
        w.push(7, n);
    QCOMPARE(w.count(), n);
    // The window holds only sevens, so the mean is 7. The 100 itself is stored for later means and
    // does not touch this one.
    QCOMPARE(w.push(100, n), 7.0);
}

void TestKrion::windowFollowsN()
{
    OrqKrion::VirtualWindow w;
    // Fills the window exactly to N, so it holds 1 to 5 when N changes.
    for (double r : {1.0, 2.0, 3.0, 4.0, 5.0})
        w.push(r, 5);
    QCOMPARE(w.count(), 5);
    // A smaller N averages the newest readings held, never beyond them.
    QCOMPARE(w.push(6, 2), 4.5);
    QCOMPARE(w.count(), 2);
    // A larger N fills up again before averaging.
    QCOMPARE(w.push(7, 4), 7.0);
    QCOMPARE(w.push(8, 4), 8.0);
    QCOMPARE(w.push(9, 4), 6.5);
    QCOMPARE(w.count(), 4);
}

void TestKrion::sensorsEnable()
{
    auto p = page(0x107, 13);
    auto *digital = child<QCheckBox>(p.get(), "sensor1Enabled");
    auto *virtualSensor = child<QCheckBox>(p.get(), "sensor2Enabled");
    QVERIFY(!digital->isChecked() && !virtualSensor->isChecked());
    QVERIFY(!virtualSensor->isEnabled());
    load(p.get(), {OrqParam(25, hex("11"))});
    QVERIFY(digital->isChecked() && virtualSensor->isChecked());
    QVERIFY(child<WdgThresholdCfg>(p.get(), "wThresholdHum2")->isEnabled());
    // Before 2.0.0 the virtual sensor needs the digital one.
    digital->setChecked(false);
    QVERIFY(!virtualSensor->isChecked());
    QCOMPARE(writtenData(p.get(), 25).toHex(), QByteArray("00"));
    auto *logging = child<WdgDataLoggingCfg>(p.get(), "widgetDataLoggingCfg");
    // No way is left: a 33-byte one fills a 36-byte frame alone.
    logging->wayAdd(33);
    // 33 bytes, one for the sample and one for the frame make 35 of 36. A sensor that still had
    // its way in the logging would not fit beside it and would need a second frame.
    QCOMPARE(logging->frameCount(1, 1), 1);

    // In the second generation the sensors are independent: switching the digital one off leaves
    // the virtual one checked.
    auto second = page(0x200, 14);
    load(second.get(), {OrqParam(25, hex("11"))});
    child<QCheckBox>(second.get(), "sensor1Enabled")->setChecked(false);
    QVERIFY(child<QCheckBox>(second.get(), "sensor2Enabled")->isChecked());
}

void TestKrion::frenchTexts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    // Installed before the page is built, so that the texts set during construction are already
    // looked up in French.
    QCoreApplication::installTranslator(&french);
    auto p = page(0x210, 14);
    QCOMPARE(child<QLabel>(p.get(), "label_Sensor2")->text(), QStringLiteral("Capteur virtuel"));
    const QList<QString> names = p->paramNames().values();
    // Parameters are stored in a file under their names, so two equal translations would make one
    // overwrite the other. A set drops duplicates, and equal sizes show there are none.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    QCoreApplication::removeTranslator(&french);
}

// ---- Against the emulated device ------------------------------------------------------

void TestKrion::plugReadEditApply()
{
    fillDevice(dev, 0x200, 14);
    auto p = plug<OrqKrion>(dev);
    QCOMPARE(child<QLabel>(p.get(), "label_lastTemp1")->text(), QString::fromUtf8("29.4 °C"));
    QCOMPARE(child<QLabel>(p.get(), "label_lastHum1")->text(), QStringLiteral("45 %RH"));
    QCOMPARE(child<QSpinBox>(p.get(), "spinBoxInertie")->value(), 4);
    QCOMPARE(child<QSpinBox>(p.get(), "deadTimeSpinBox")->value(), 1440);
    QCOMPARE(child<WdgThresholdCfg>(p.get(), "wThresholdTemp1")->high(), 30.0);
    QCOMPARE(child<WdgThresholdCfg>(p.get(), "wThresholdHum2")->high(), 80.0);

    // After applying, 7 is stored as 07 and the high humidity threshold of 90 as 9000 hundredths,
    // 0x2328, sent as 2823. An edit that leaves the technology alone must not restart the device.
    child<QSpinBox>(p.get(), "spinBoxInertie")->setValue(7);
    child<WdgThresholdCfg>(p.get(), "wThresholdHum1")->setHigh(90);
    QCOMPARE(p->apply(), 0);
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(dev->param(28).toHex(), QByteArray("07"));
    QCOMPARE(dev->param(23).left(2).toHex(), QByteArray("2823"));
    QCOMPARE(dev->restartCount(), 0);
}

void TestKrion::readThenApplyChangesNothing()
{
    fillDevice(dev, 0x210, 14);
    // Values the widgets cannot show in full: an inertia beyond the spin box and sensor bits
    // without a check box. They would be lost if the page wrote what it displays.
    dev->setParam(3, hex("04"));
    dev->setParam(28, hex("c8"));
    dev->setParam(25, hex("f1"));
    auto p = plug<OrqKrion>(dev);
    const auto before = deviceStore(dev);
    // Clears what was recorded while plugging, so that the next check counts the writes of apply
    // alone. Without that check, an apply that wrote nothing would also pass.
    dev->clearWrites();
    QCOMPARE(p->apply(), 0);
    QVERIFY(!dev->writes().isEmpty());
    QCOMPARE(deviceStore(dev), before);
    QCOMPARE(dev->restartCount(), 0);
}

void TestKrion::restartOnlyOnTechnologyChange()
{
    fillDevice(dev, 0x210, 14);
    auto p = plug<OrqKrion>(dev);
    // A configuration of another technology, loaded over what the device holds.
    load(p.get(), {OrqParam(5, hex("00"))});
    QCOMPARE(p->apply(), 0);
    QCOMPARE(dev->param(5).toHex(), QByteArray("00"));
    QCOMPARE(dev->restartCount(), 1);
    // The device now holds the new technology: the next apply does not restart it.
    QCOMPARE(p->apply(), 0);
    QCOMPARE(dev->restartCount(), 1);
}

// Follows the virtual temperature through successive polls, since its text depends on the readings
// kept from earlier ones. The digital temperature comes from the first two bytes and is not
// averaged.
void TestKrion::liveFirstGeneration()
{
    fillDevice(dev, 0x107, 13);
    auto p = plug<OrqKrion>(dev);
    auto *temp = child<QLabel>(p.get(), "label_lastTemp2");
    auto *hum = child<QLabel>(p.get(), "label_lastHum2");
    const QString deg = QString::fromUtf8(" °C");
    // First poll at once: the window holds one reading of N = 4.
    QCOMPARE(child<QLabel>(p.get(), "label_lastTemp1")->text(), "29.4" + deg);
    QCOMPARE(temp->text(), "28.28" + deg);
    QCOMPARE(hum->text(), QStringLiteral("45 %RH"));

    const qint16 readings[] = {2000, 2200, 2400, -32768, 2600, 2800};
    // The window already holds 28.28 from plugging, so 20, 22 and 24 show unchanged and bring it
    // to four. -32768 means no reading and is not stored. At 26 the mean is (28.28 + 20 + 22 + 24)
    // / 4 = 23.57, shown as 23.6; at 28 it is (20 + 22 + 24 + 26) / 4 = 23.0.
    const char *expected[] = {"20", "22", "24", "N/A", "23.6", "23.0"};
    for (int i = 0; i < 6; ++i) {
        QByteArray answer = hex("7f0b0000" "00000000");
        // Bytes 2 and 3 carry the virtual temperature, low byte first. The mask keeps the bit
        // pattern of negative readings such as -32768, which becomes 00 80.
        answer[2] = char(readings[i] & 0xFF);
        answer[3] = char((readings[i] >> 8) & 0xFF);
        dev->setLiveValue(20, answer);
        p->updateValues();
        const QString want = QString::fromLatin1(expected[i]);
        QCOMPARE(temp->text(), want == "N/A" ? want : want + deg);
    }

    // A malformed answer shows N/A in both labels and leaves the window.
    dev->setLiveValue(20, hex("7f0b"));
    p->updateValues();
    QCOMPARE(temp->text(), QStringLiteral("N/A"));
    QCOMPARE(child<QLabel>(p.get(), "label_lastTemp1")->text(), QStringLiteral("N/A"));
}

void TestKrion::liveSecondGeneration_data()
{
    QTest::addColumn<QByteArray>("temperature");
    QTest::addColumn<QString>("text");

    QTest::newRow("value") << hex("7f0b") << QString::fromUtf8("29.4 °C");
    // 0080 is 0x8000, the mark for no reading. The row after it sends an answer of
    // first-generation length, which is refused although its first two bytes hold a valid value.
    QTest::newRow("no reading") << hex("0080") << "N/A";
    QTest::newRow("eight bytes") << hex("7f0b7f0b00000000") << "N/A";
}

void TestKrion::liveSecondGeneration()
{
    QFETCH(QByteArray, temperature);
    QFETCH(QString, text);

    fillDevice(dev, 0x200, 14);
    auto p = plug<OrqKrion>(dev);
    dev->setLiveValue(20, temperature);
    p->updateValues();
    QCOMPARE(child<QLabel>(p.get(), "label_lastTemp1")->text(), text);
    // The second generation leaves the labels of the virtual sensor empty, not N/A, because it
    // sends no live value for it.
    QCOMPARE(child<QLabel>(p.get(), "label_lastTemp2")->text(), QString());
    QCOMPARE(child<QLabel>(p.get(), "label_lastHum2")->text(), QString());
}

void TestKrion::saveAndLoadExtended()
{
    // A configuration for LTE-M, made without a device.
    auto p = page(0x210, 14);
    selectMode(p.get(), QStringLiteral("LTEM / NB-IOT"));
    QVERIFY(p->isExtendedLogging());
    child<QSpinBox>(p.get(), "spinBoxInertie")->setValue(6);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("krion.oqf"));
    QFile file(path);
    QCOMPARE(p->saveToFile(&file), 0);
    // The extended record is in the file under its name.
    QCOMPARE(differsFromFile(p.get(), path), QStringList());
    QVERIFY(fileParams(path).contains(QStringLiteral("Data logging extend")));

    auto copy = page(0x210, 14);
    QFile again(path);
    // loadFromFile returns how many parameters it took over, so equality with the number written
    // means that none was skipped.
    QCOMPARE(copy->loadFromFile(&again, false), written(p.get()).size());
    // The copy was never switched to LTE-M by hand; loading the file alone has to bring it into
    // that mode, or record 18 would not be among its written parameters.
    QVERIFY(copy->isExtendedLogging());
    QCOMPARE(written(copy.get()), written(p.get()));
}

// Supplies main with the application object that widgets need. The test class is declared in a
// .cpp, so its moc output is included right after; without it the meta-object is missing at link
// time.
QTEST_MAIN(TestKrion)
#include "tst_krion.moc"
