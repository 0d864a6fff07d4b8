/*
 * Checks the OrqBaryx page in two settings. Offline, page() builds one for a revision and neb
 * value, the test loads raw records into it, and what the controls show and what the page writes
 * back are compared. Live, fillDevice() stocks the emulated device before plug() reads it, and the
 * test then edits, applies, polls or saves. Records are compared as hex, their numbers low byte
 * first. The device and the box counter are made anew for each data row, so no row sees another's
 * writes or messages.
 */
#include <QtTest>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTranslator>

#include "pages/probe/OrqBaryx.h"
#include "support/ModalHelper.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgThresholdCfg.h"

#include "support/PageKit.h"

using namespace PageKit;

// The pressure page: what it adds to the probe records (the pressure's bit, offset,
// coefficient and threshold), its revision gates, live values and the page against an
// emulated device.
class TestBaryx : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void registry_data();
    void registry();
    void records_data();
    void records();
    void pressureThreshold();
    void unshownValuesWrittenBack_data();
    void unshownValuesWrittenBack();
    void sensorsFollowTheirBoxes();
    void shortThresholdKept();
    void loggingLimits_data();
    void loggingLimits();
    void frenchTexts();

    void plugReadEditApply();
    void readThenApplyChangesNothing_data();
    void readThenApplyChangesNothing();
    void ltemReadWritesExtendedRecord();
    void liveValues_data();
    void liveValues();
    void typedCounterSurvivesThePoll();
    void saveAndLoad();

private:
    // Both are owned here and live for one test function or data row: init() makes them, cleanup()
    // deletes them.
    EmulatedDevice *dev = nullptr;
    ModalHelper *boxes = nullptr;
};

namespace {

// The same type, 26, goes into fillDevice()'s identity, so a file saved from a live page suits an
// offline one. rev packs one hex digit per version part: 0x110 is 1.1.0.
std::unique_ptr<OrqBaryx> page(int rev, int neb)
{
    return offline<OrqBaryx>(26, rev, neb);
}

// Call it before plug(), which reads the device. A test overrides single entries with further
// setParam() or setLiveValue() calls.
void fillDevice(EmulatedDevice *dev, int rev, int neb)
{
    dev->setIdentity(26, rev, neb, 0x0102, hex("0102030405060708"));
    dev->setParam(3, hex("06"));
    dev->setParam(4, hex("00"), true);
    dev->setParam(11, hex("00"));
    dev->setParam(20, hex("003c00"), true);
    dev->setParam(21, hex("d007000032000305"), true);
    // A threshold record is three 16-bit numbers, a duration byte and a fast period byte.
    // Temperatures count in hundredths (e803 is 1000, so 10.00), pressure in whole Pa (f401 is
    // 500, 0cfe is -500).
    dev->setParam(22, hex("e8039cff14000100"), true);
    dev->setParam(30, hex("f4010cfe32000200"), true);
    // 0x19 is bits 0 and 4, the two temperatures, and bit 3, the pressure.
    dev->setParam(23, hex("19"));
    dev->setParam(24, hex("12"));
    // Three signed offsets: 29 hundredths (0.29), 0, and -100 Pa.
    dev->setParam(25, hex("1d0000009cff"), true);
    // Three coefficients in thousandths: 1.000, 1.001 and 6.000.
    dev->setParam(26, hex("e803e9037017"), true);
    dev->setParam(27, hex("52"));
    dev->setParam(28, hex("64"));
    dev->setParam(29, hex("0c"));
    if (neb == 13 || neb == 14)
        dev->setParam(5, hex("01"));
    // The 0.0.1 rows run against the shorter store, without these ids.
    if (OrqBaryx::hasLateParams(rev)) {
        dev->setParam(13, hex("030a"), true);
        dev->setParam(14, hex("00"));
        dev->setParam(18, hex("01"));
        dev->setParam(19, hex("00000078"), true);
        dev->setParam(31, hex("f401"));
        dev->setParam(32, hex("a005"));
        dev->setParam(33, hex("2c010000"));
        dev->setParam(34, hex("0a00"));
    }
    // Live values are numbered apart from the parameters, so live 32 has nothing to do with
    // parameter 32. It holds 2156 (21.56, shown as 21.6), -2126 and -12 Pa; live 33 is the
    // counter, 7.
    dev->setLiveValue(32, hex("6c08b2f7f4ff"));
    dev->setLiveValue(34, hex("01"));
    dev->setLiveValue(33, hex("07000000"));
}

} // namespace

// Qt Test calls this before each data row too, not just once per test function.
void TestBaryx::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

void TestBaryx::cleanup()
{
    // A test's page is a local of the test function, so it is gone before the device it was
    // plugged to is deleted here.
    delete boxes;
    delete dev;
}

void TestBaryx::registry_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::addColumn<QList<int>>("registered");
    QTest::addColumn<QList<int>>("order");

    // Two expectations per row: the ids registered, compared without regard to order, and the ids
    // written, compared in order. In the second, the sensor bits (23) come before the threshold
    // records 21, 22 and 30.
    const QList<int> base = {3, 4, 11, 20, 21, 22, 30, 23, 24, 25, 26, 27, 28, 29};
    const QList<int> baseOrder = {3, 4, 11, 20, 23, 21, 22, 30, 24, 25, 26, 27, 28, 29};
    const QList<int> late = {13, 14, 18, 19, 31, 32, 33, 34};
    // 19 and 34 are registered but not expected among the writes; 19 is written in place of 20
    // under extended logging, as ltemReadWritesExtendedRecord() checks.
    const QList<int> lateOrder = {13, 14, 18, 31, 32, 33};
    QTest::newRow("0.0.1 Sigfox") << 0x1 << 3 << base << baseOrder;
    QTest::newRow("0.0.1 XEV") << 0x1 << 13 << base + QList<int>{5, 19}
                               << baseOrder + QList<int>{5};
    // Here 19 comes with the late ids, so it is not added beside 5 as in the row above: a
    // duplicate would make the lists differ.
    QTest::newRow("1.0.0 XEV") << 0x100 << 14 << base + QList<int>{5} + late
                                << baseOrder + QList<int>{5} + lateOrder;
}

void TestBaryx::registry()
{
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(QList<int>, registered);
    QFETCH(QList<int>, order);

    auto p = page(rev, neb);
    // The expected ids are put together by group, the page's come out in ascending order.
    std::sort(registered.begin(), registered.end());
    QCOMPARE(registeredIds(p.get()), registered);
    QCOMPARE(writtenIds(p.get()), order);
    QCOMPARE(p->paramName(30), QStringLiteral("Pressure Threshold"));
    QVERIFY(p->isParamBuffered(30));
    QVERIFY(child<WdgDataLoggingCfg>(p.get(), "widgetDataLoggingCfg")->wayBytes().isEmpty());
    QVERIFY(child<QGroupBox>(p.get(), "groupBox_counterView")->isHidden());
    // The fast transmission period is offered on every revision.
    QVERIFY(child<WdgThresholdCfg>(p.get(), "wThreshold_temperature1")
                ->findChild<QCheckBox *>(QStringLiteral("checkBox_FastSampling"))
                ->isVisibleTo(p.get()));
}

void TestBaryx::records_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("widgets");
    QTest::addColumn<QStringList>("shown");

    const QStringList enabled = {"temperature1Enabled", "temperature2Enabled", "pressureEnabled"};
    QTest::newRow("sensors 0x19") << 23 << hex("19") << enabled << QStringList{"1", "1", "1"};
    // 0x91 is bits 7, 4 and 0: both temperatures on, the pressure off. Bit 7 belongs to none of
    // the three boxes, yet must be in the byte written back.
    QTest::newRow("sensors 0x91") << 23 << hex("91") << enabled << QStringList{"1", "1", "0"};
    QTest::newRow("pressure only") << 23 << hex("08") << enabled << QStringList{"0", "0", "1"};
    const QStringList offsets = {"doubleSpinBox_temperature1Offset",
                                 "doubleSpinBox_temperature2Offset", "spinBox_pressureOffset"};
    QTest::newRow("offsets") << 25 << hex("000000009cff") << offsets << QStringList{"0", "0", "-100"};
    // 1d00 is 29, shown as 0.29; 9cff is -100, shown as -1; the pressure's f401 is 500 and is
    // shown undivided.
    QTest::newRow("offsets signed") << 25 << hex("1d009cfff401") << offsets
                                    << QStringList{"0.29", "-1", "500"};
    const QStringList coefficients = {"doubleSpinBox_temperature1Coef",
                                      "doubleSpinBox_temperature2Coef", "doubleSpinBox_pressureCoef"};
    // 6.000 is beyond the form's 5.000: shown as held, written back as read.
    QTest::newRow("coefficients") << 26 << hex("e803e8037017") << coefficients
                                  << QStringList{"1", "1", "6"};
    // 20 is under the 50 the spin box shows at least, so the box reads 50 while the written byte
    // stays 0x14.
    QTest::newRow("bounce 20") << 28 << hex("14") << QStringList{"spinBox_Bounce"}
                               << QStringList{"50"};
    QTest::newRow("bounce 5") << 28 << hex("05") << QStringList{"spinBox_Bounce"}
                              << QStringList{"50"};
    QTest::newRow("bounce 100") << 28 << hex("64") << QStringList{"spinBox_Bounce"}
                                << QStringList{"100"};
    // A dead time beyond the 99 s the original form allowed.
    QTest::newRow("dead time 300") << 33 << hex("2c010000") << QStringList{"DeadTime_spinBox"}
                                   << QStringList{"300"};
}

void TestBaryx::records()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, widgets);
    QFETCH(QStringList, shown);

    auto p = page(0x100, 14);
    load(p.get(), {asRegistered(p.get(), quint8(id), bytes)});
    for (int i = 0; i < widgets.size(); ++i) {
        QObject *w = child<QWidget>(p.get(), qPrintable(widgets.at(i)));
        // Check boxes are compared as 0 or 1 and other controls by their "value" property, so one
        // table serves both kinds.
        const QString text = qobject_cast<QAbstractButton *>(w)
                                 ? QString::number(int(qobject_cast<QAbstractButton *>(w)->isChecked()))
                                 : QString::number(w->property("value").toDouble());
        QCOMPARE(widgets.at(i) + "=" + text, widgets.at(i) + "=" + shown.at(i));
    }
    // Nothing was edited since the load, so a value the control had to limit must not find its way
    // into the record.
    QCOMPARE(writtenData(p.get(), quint8(id)).toHex(), bytes.toHex());
}

void TestBaryx::pressureThreshold()
{
    auto p = page(0x100, 14);
    auto *panel = child<WdgThresholdCfg>(p.get(), "wThreshold_pressure");
    QCOMPARE(panel->decimals(), 0);
    QCOMPARE(panel->unit(), QStringLiteral(" Pa"));
    QVERIFY(panel->setThreshold(500, -500, 50, 0, 0, false) == 0);
    panel->setFastSamplingCheckState(Qt::Unchecked);
    QCOMPARE(writtenData(p.get(), 30).toHex(), QByteArray("f4010cfe32000000"));

    // Temperature records are 8 bytes on the first revision too.
    auto first = page(0x1, 5);
    QCOMPARE(writtenData(first.get(), 21).size(), 8);
    // dc05 is 1500, which the panel shows as it is, having no decimals.
    load(first.get(), {OrqParam(30, hex("dc05e803640002" "00"), 0)});
    QCOMPARE(child<WdgThresholdCfg>(first.get(), "wThreshold_pressure")->high(), 1500.0);
    QCOMPARE(writtenData(first.get(), 30).toHex(), QByteArray("dc05e80364000200"));
    // A short one reads its missing bytes as 0: no duration, the threshold is off.
    load(first.get(), {OrqParam(30, hex("f4010cfe3200"), 0)});
    QCOMPARE(writtenData(first.get(), 30).toHex(), QByteArray("f4010cfe32000000"));
}

void TestBaryx::unshownValuesWrittenBack_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("sensor bits beside the sensors") << 23 << hex("91");
    QTest::newRow("pressure offset beyond the spin box") << 25 << hex("00000000ff7f");
    QTest::newRow("bounce below the spin box") << 28 << hex("14");
    QTest::newRow("threshold check period") << 29 << hex("00");
    // The limits are 32767 and -32768, the ends of a signed 16-bit number, and the last byte is
    // ff.
    QTest::newRow("pressure threshold beyond the panel") << 30 << hex("ff7f0080010005ff");
    // 0x80000000 is 2147483648, one more than a spin box's int can hold, so the value cannot
    // survive by way of the control.
    QTest::newRow("dead time above a spin box") << 33 << hex("00000080");
}

void TestBaryx::unshownValuesWrittenBack()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto p = page(0x100, 14);
    load(p.get(), {asRegistered(p.get(), quint8(id), bytes)});
    QCOMPARE(writtenData(p.get(), quint8(id)).toHex(), bytes.toHex());
}

// A 7-byte record, the older probes' form, reads with no fast period and goes back as
// read until edited.
void TestBaryx::shortThresholdKept()
{
    auto p = page(0x110, 14);
    load(p.get(), {OrqParam(23, hex("19")), OrqParam(22, hex("e8039cff140002"), quint8(0))});
    auto *panel = child<WdgThresholdCfg>(p.get(), "wThreshold_temperature2");
    QCOMPARE(panel->high(), 10.0);
    QCOMPARE(panel->duration(), 2);
    QCOMPARE(writtenData(p.get(), 22).toHex(), QByteArray("e8039cff140002"));
    // An edit has the record rebuilt at the full 8 bytes: 12.00 becomes 1200, or b004, the other
    // fields carry over and the added eighth byte is 00.
    panel->setHigh(12.0);
    QCOMPARE(writtenData(p.get(), 22).toHex(), QByteArray("b0049cff14000200"));
}

void TestBaryx::sensorsFollowTheirBoxes()
{
    auto p = page(0x100, 14);
    auto *logging = child<WdgDataLoggingCfg>(p.get(), "widgetDataLoggingCfg");
    // The pressure is not logged.
    child<QCheckBox>(p.get(), "pressureEnabled")->setChecked(true);
    QVERIFY(logging->wayBytes().isEmpty());
    QVERIFY(child<QSpinBox>(p.get(), "spinBox_pressureOffset")->isEnabled());
    QVERIFY(!child<QDoubleSpinBox>(p.get(), "doubleSpinBox_temperature1Offset")->isEnabled());
    child<QCheckBox>(p.get(), "temperature1Enabled")->setChecked(true);
    child<QComboBox>(p.get(), "comboBox_eventMode")->setCurrentIndex(2);
    // Temperature 1 takes 2 bytes a sample, and the event mode chosen adds a way of 4.
    QCOMPARE(logging->wayBytes(), (QList<quint32>{2, 4}));
    QVERIFY(child<QDoubleSpinBox>(p.get(), "doubleSpinBox_temperature1Offset")->isEnabled());
}

void TestBaryx::loggingLimits_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::addColumn<bool>("timestamp");
    // The bytes a frame can carry, not the size of a way: the test derives the way sizes from it.
    QTest::addColumn<int>("way");

    // LoRaWAN frames of 51 bytes (47 with the timestamp) from 1.0.9, 36 (32) before.
    QTest::newRow("Sigfox") << 0x1 << 4 << false << 12;
    QTest::newRow("LoRaWAN 0.0.1") << 0x1 << 5 << false << 36;
    QTest::newRow("XEV 1.0.0 timestamp") << 0x100 << 14 << true << 32;
    QTest::newRow("XEV 1.1.0") << 0x110 << 14 << false << 51;
}

void TestBaryx::loggingLimits()
{
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(bool, timestamp);
    QFETCH(int, way);

    auto p = page(rev, neb);
    // Parameter 11 switches the timestamp, which takes 4 bytes of the frame: 36 leaves 32.
    load(p.get(), {OrqParam(11, quint8(timestamp ? 1 : 0))});
    auto *logging = child<WdgDataLoggingCfg>(p.get(), "widgetDataLoggingCfg");
    child<QSpinBox>(p.get(), "spinBox_DepthHistoric")->setValue(1);
    // A frame carries one byte per frame and one per way beside the samples.
    logging->wayAdd(quint32(way - 2));
    QCOMPARE(logging->frameCount(1, 1), 1);
    // With 12 bytes, a 10-byte sample plus 2 fills the frame exactly and counts as one; 11 plus 2
    // is 13, so not even one sample fits and the count is 0.
    logging->wayAdd(quint32(way - 1));
    QCOMPARE(logging->frameCount(1, 1), 0);
}

void TestBaryx::frenchTexts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    // Installed before the page is built, so that its texts and parameter names come out in
    // French.
    QCoreApplication::installTranslator(&french);
    auto p = page(0x100, 14);
    QCOMPARE(child<QGroupBox>(p.get(), "groupBox_sensor")->title(),
             QStringLiteral("Configuration des capteurs"));
    QCOMPARE(child<QLabel>(p.get(), "label_Pressure")->text(), QStringLiteral("Pression"));
    QCOMPARE(p->paramName(30), QStringLiteral("Seuil de pression"));
    const QList<QString> names = p->paramNames().values();
    // Saved files are keyed by parameter name, so two parameters translated alike would overwrite
    // each other there.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    QCoreApplication::removeTranslator(&french);
}

void TestBaryx::plugReadEditApply()
{
    fillDevice(dev, 0x100, 14);
    auto p = plug<OrqBaryx>(dev);
    // There is no updateValues() call before this: plugging the page already fills the live
    // labels.
    QCOMPARE(child<QLabel>(p.get(), "label_lastTemperature1")->text(), QString::fromUtf8("21.6 °C"));
    QCOMPARE(child<QLabel>(p.get(), "label_lastPressure")->text(), QStringLiteral("-12 Pa"));
    QVERIFY(child<QCheckBox>(p.get(), "pressureEnabled")->isChecked());
    QCOMPARE(child<QSpinBox>(p.get(), "spinBox_pressureOffset")->value(), -100);
    QCOMPARE(child<QDoubleSpinBox>(p.get(), "doubleSpinBox_temperature2Coef")->value(), 1.001);
    QCOMPARE(child<WdgThresholdCfg>(p.get(), "wThreshold_pressure")->high(), 500.0);
    QCOMPARE(child<WdgThresholdCfg>(p.get(), "wThreshold_pressure")->duration(), 2);
    QCOMPARE(child<QSpinBox>(p.get(), "spinBox_Bounce")->value(), 100);

    child<QSpinBox>(p.get(), "spinBox_pressureOffset")->setValue(250);
    child<QDoubleSpinBox>(p.get(), "doubleSpinBox_pressureCoef")->setValue(0.5);
    child<WdgThresholdCfg>(p.get(), "wThreshold_pressure")->setHigh(800);
    QCOMPARE(p->apply(), 0);
    QCOMPARE(boxes->count(), 0);
    // 250 is 0x00fa, so only the last two bytes change; the temperature offsets go back as read.
    QCOMPARE(dev->param(25).toHex(), QByteArray("1d000000fa00"));
    // 0.5 is 500 thousandths, f401, and 1.001 comes through the double spin box as e903 again.
    QCOMPARE(dev->param(26).toHex(), QByteArray("e803e903f401"));
    // 800 is 0x0320; only the high limit is compared.
    QCOMPARE(dev->param(30).left(2).toHex(), QByteArray("2003"));
}

void TestBaryx::readThenApplyChangesNothing_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::newRow("0.0.1 LoRaWAN") << 0x1 << 5;
    QTest::newRow("0.0.1 XEV") << 0x1 << 13;
    QTest::newRow("1.0.0 XEV") << 0x100 << 14;
}

void TestBaryx::readThenApplyChangesNothing()
{
    QFETCH(int, rev);
    QFETCH(int, neb);

    fillDevice(dev, rev, neb);
    // Values the form cannot show in full: a sensor bit without a box, then a bounce of 20, under
    // the spin box's 50.
    dev->setParam(23, hex("91"));
    dev->setParam(28, hex("14"));
    dev->setParam(29, hex("1e"));
    auto p = plug<OrqBaryx>(dev);
    // Taken after the read, so that the comparison covers what apply() does and nothing else.
    const QMap<quint8, QByteArray> before = deviceStore(dev);
    dev->clearWrites();
    QCOMPARE(p->apply(), 0);
    // Without this, an apply() that sent nothing would pass the comparison below.
    QVERIFY(!dev->writes().isEmpty());
    for (quint8 id : dev->paramIds())
        QCOMPARE(QString::number(id) + ":" + dev->param(id).toHex(),
                 QString::number(id) + ":" + before.value(id).toHex());
    QCOMPARE(boxes->count(), 0);
}

void TestBaryx::ltemReadWritesExtendedRecord()
{
    fillDevice(dev, 0x100, 14);
    // Both go in before plug(), as the page settles on extended logging from what it reads.
    dev->setParam(5, hex("02"));
    dev->setParam(19, hex("0200001e00"), true);
    auto p = plug<OrqBaryx>(dev);
    QVERIFY(p->isExtendedLogging());
    QVERIFY(countCommands(dev, 0xF2) >= 1);
    const QList<int> ids = writtenIds(p.get());
    // The two logging records exclude each other: 19 goes out instead of 20.
    QVERIFY(ids.contains(19) && !ids.contains(20));
    QCOMPARE(writtenData(p.get(), 19).toHex(), QByteArray("0200001e00"));
    p->updateValues();
    QCOMPARE(child<QLabel>(p.get(), "label_lastPressure")->text(), QStringLiteral("-12 Pa"));
}

void TestBaryx::liveValues_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("temperature1");
    QTest::addColumn<QString>("pressure");

    const QString degrees = QString::fromUtf8(" °C");
    QTest::newRow("values") << hex("6c08b2f7f4ff") << "21.6" + degrees << "-12 Pa";
    // 0080 is 0x8000, the lowest signed 16-bit number, and stands for a fault; the other sensor's
    // value is still shown.
    QTest::newRow("pressure fault") << hex("6c08b2f70080") << "21.6" + degrees << "ERROR";
    QTest::newRow("temperature fault") << hex("0080b2f7e803") << "ERROR" << "1000 Pa";
    // Other lengths change nothing.
    QTest::newRow("4 bytes") << hex("6c08b2f7") << "--" << "--";
    QTest::newRow("8 bytes") << hex("6c08b2f7f4ff0000") << "--" << "--";
}

void TestBaryx::liveValues()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, temperature1);
    QFETCH(QString, pressure);

    fillDevice(dev, 0x100, 14);
    // plug() would otherwise show fillDevice()'s values, and the rows with a wrong length could
    // not expect "--".
    dev->setLiveValue(32, QByteArray());
    auto p = plug<OrqBaryx>(dev);
    dev->setLiveValue(32, answer);
    p->updateValues();
    QCOMPARE(child<QLabel>(p.get(), "label_lastTemperature1")->text(), temperature1);
    QCOMPARE(child<QLabel>(p.get(), "label_lastPressure")->text(), pressure);
    // An answer of the wrong length is ignored without the link being taken as lost.
    QVERIFY(p->isLinkOk());
}

void TestBaryx::typedCounterSurvivesThePoll()
{
    fillDevice(dev, 0x100, 14);
    dev->setSysHandler(0x11, [](const QByteArray &) { return EmulatedDevice::SysAnswer::ok(); });
    auto p = plug<OrqBaryx>(dev);
    auto *edit = child<QLineEdit>(p.get(), "text_CounterValue");
    edit->setText(QStringLiteral("500"));
    p->updateValues();
    // The poll updates the label with the device's 7 but must leave the text being typed alone.
    QCOMPARE(child<QLabel>(p.get(), "CounterValue")->text(), QStringLiteral("7"));
    QCOMPARE(edit->text(), QStringLiteral("500"));
    QTest::mouseClick(child<QPushButton>(p.get(), "pushButton_resetCounter"), Qt::LeftButton);
    // 500 goes out as four bytes, f4010000, after the two bytes 11 01.
    QCOMPARE(dev->sysRequests().last().toHex(), QByteArray("1101f4010000"));

    edit->setText(QStringLiteral("five"));
    const int before = dev->sysRequests().size();
    QTest::mouseClick(child<QPushButton>(p.get(), "pushButton_resetCounter"), Qt::LeftButton);
    // Text that is not a number sends no request. The single box counted next is for this click,
    // so the valid one before it raised none.
    QCOMPARE(dev->sysRequests().size(), before);
    QCOMPARE(boxes->count(), 1);
}

void TestBaryx::saveAndLoad()
{
    fillDevice(dev, 0x100, 14);
    auto p = plug<OrqBaryx>(dev);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("baryx.oqf"));
    QFile file(path);
    QCOMPARE(p->saveToFile(&file), 0);
    compareFile(p.get(), path);
    const QList<OrqParam> saved = written(p.get());

    child<QSpinBox>(p.get(), "spinBox_pressureOffset")->setValue(7);
    child<WdgThresholdCfg>(p.get(), "wThreshold_pressure")->setLow(-900);
    // Makes sure the edits reach the written values, or the load below would have nothing to
    // restore.
    QVERIFY(written(p.get()) != saved);
    QFile again(path);
    QVERIFY(p->loadFromFile(&again, false) > 0);
    QCOMPARE(written(p.get()), saved);

    // A new offline page has read no device, so equal values here show that the file alone carries
    // them.
    auto copy = page(0x100, 14);
    QFile third(path);
    QVERIFY(copy->loadFromFile(&third, false) > 0);
    QCOMPARE(written(copy.get()), saved);
    QCOMPARE(boxes->count(), 0);
}

QTEST_MAIN(TestBaryx)
#include "tst_baryx.moc"
