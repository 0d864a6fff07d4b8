/*
 * Exercises one device page in two ways. Offline pages are built for a given revision and radio,
 * fed parameters as bytes or edited through their widgets, and then asked for the bytes they would
 * write back. Plugged pages read an emulated device filled beforehand, and their writes are
 * checked in that device's store. The tests come down to the same round trip: bytes to control,
 * control to bytes, and values a control cannot show carried through unchanged. Most tests are
 * driven by tables, where a _data slot supplies the rows. Widgets are found by object name, so
 * renaming one in the form breaks the lookups here.
 */
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBox>
#include <QTranslator>

#include <memory>

#include "catalogue/OrqList.h"
#include "pages/rail/OrqHUMO.h"
#include "support/EmulatedDevice.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"

using namespace PageKit;

// Table columns are stored by meta type, so OrqParam has to be declared before
// thresholdChunks_data() can use it as the type of its "chunk" column.
Q_DECLARE_METATYPE(OrqParam)

// The water-leak page: parameters and controls by firmware revision, byte layouts of
// its values and thresholds, the data-logging limits, the live tension and
// temperatures, and the page against an emulated device and in files.
class TestHumo : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs the private slots as tests, apart from special names such as these two and the
    // slots ending in _data, which fill the table of the test with the same name. A new test or
    // table has to be declared among these slots to be run.
    void init();
    void cleanup();

    void registry_data();
    void registry();
    void form();
    void encode_data();
    void encode();
    void thresholdRecords_data();
    void thresholdRecords();
    void thresholdChunks_data();
    void thresholdChunks();
    void refusedThresholdKeepsShownLimits();
    void unshownValuesWrittenBack_data();
    void unshownValuesWrittenBack();
    void edgeValuesShown();
    void laterRevisionsIgnored_data();
    void laterRevisionsIgnored();
    void malformedValuesIgnored_data();
    void malformedValuesIgnored();
    void loggingLimits_data();
    void loggingLimits();
    void frenchTexts();

    void plugReadEditApply();
    void readThenApplyChangesNothing_data();
    void readThenApplyChangesNothing();
    void liveValues_data();
    void liveValues();
    void livePausedForModemTransfers();
    void offlinePageSilent();

    void saveAndLoad();

private:
    // Owned by the fixture: created in init() and deleted in cleanup(). A page plugged on it is a
    // local of the test function, so the page is gone before the device is deleted.
    EmulatedDevice *dev = nullptr;
    // Exists before any page is built, so that it covers the building too. Tests compare its
    // count() with 0 where reading, applying or loading must not raise a message.
    ModalHelper *boxes = nullptr;
};

namespace {

// Model number shared by the offline pages and the identity of the emulated device.
// plugReadEditApply() expects it back from the page as orqType().
const int Model = 24;

// Builds a page with no device behind it. The revision is a plain integer whose hex digits are the
// version, so 264 = 0x108 is 1.0.8, and -1 stands for a revision not read. The table rows label
// radio 3 as Sigfox, 4 as Sigfox bidir, 5 as LoRaWAN and 11 as world wide.
std::unique_ptr<OrqHUMO> page(int rev, int neb = 5)
{
    return offline<OrqHUMO>(Model, rev, neb);
}

// Hex text makes the expected values easy to write as literals and a failed comparison easy to
// read. The digits are lower case, so literals compared with it must be too.
QByteArray writtenHex(OrqObject *p, quint8 id)
{
    return writtenData(p, id).toHex();
}

// A detector of the given revision and radio with a plausible configuration.
void fillDevice(EmulatedDevice *dev, int rev, int neb)
{
    dev->setIdentity(Model, rev, neb, 0x0102, hex("0102030405060708"));
    dev->setParam(3, hex("05"));
    // The ids set with a final true are those the registry test expects to be buffered: 4, 13, 20,
    // 21, 30, 31 and 32. The others are plain values.
    dev->setParam(4, hex("00"), true);
    dev->setParam(11, hex("00"));
    dev->setParam(20, hex("003c00"), true);
    // Numbers of two bytes go low byte first: dc 05 is 0x05dc = 1500. The record is high, low and
    // hysteresis on two bytes each, then one byte of duration and one of fast transmission period.
    dev->setParam(21, hex("dc05f40132000300"), true); // 1500, 500, 50 mV, 3
    dev->setParam(22, hex("01"));                     // cable
    dev->setParam(23, hex("e803"));                   // 1000 cm
    // The check period counts tens of seconds, so 6 is 60 s, whereas the alarm duration below is
    // in seconds as it stands.
    dev->setParam(29, hex("06"));                     // 60 s
    dev->setParam(24, hex("0a"));                     // 10 s
    // Coefficients are in hundredths: 96 00 is 0x0096 = 150, shown as 1.50. Parameter 28 is the
    // exception and holds whole units.
    dev->setParam(26, hex("9600"));                   // 1.50
    dev->setParam(25, hex("1d00"));                   // 0.29
    dev->setParam(28, hex("e803"));                   // 1000
    dev->setParam(27, hex("3200"));                   // 0.50
    // Parameters added by later revisions are set on the device just where the page's own gates
    // say they exist, so the device and the page agree on the list.
    if (OrqHUMO::hasRepeatFrame(rev))
        dev->setParam(13, hex("030a"), true);
    if (OrqHUMO::hasDeadTime(rev))
        dev->setParam(34, hex("02"));
    if (OrqHUMO::hasProbes(rev)) {
        dev->setParam(30, hex("b80bf40132000205"), true); // 30.00, 5.00, 0.50, 2, fast 5
        dev->setParam(31, hex("d007e80364000100"), true); // 20.00, 10.00, 1.00, 1
        dev->setParam(32, hex("f4010cfe14000100"), true); // 5.00, -5.00, 0.20, 1
        dev->setParam(14, hex("01"));
        dev->setParam(33, hex("01"));
    }
    // Live values have a numbering of their own: live 20 and 21 are not parameters 20 and 21. Here
    // 2e 09 is 2350, shown as 23.5, and 9c ff is the signed value -100, shown as -1.0.
    dev->setLiveValue(20, hex("dc05"));
    dev->setLiveValue(21, hex("2e099cff"));
}

// The tension and the three temperature limits share one panel type, so the object name is what
// tells them apart.
WdgThresholdCfg *panel(QObject *p, const char *name)
{
    return child<WdgThresholdCfg>(p, name);
}

} // namespace

// Runs before each test and before each row of a table, so that writes, handlers and message
// counts of one row cannot reach the next. The _data slots run outside this pair and must not use
// the device.
void TestHumo::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

void TestHumo::cleanup()
{
    delete boxes;
    delete dev;
}

// ---- Revisions -----------------------------------------------------------------------

void TestHumo::registry_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::addColumn<QList<int>>("order");

    // The order in which the page writes its parameters, not a numeric one: 22 comes before 21 and
    // 29 before 24. Changing the order in the page means changing it here.
    const QList<int> base = {3, 4, 11, 20, 22, 21, 23, 29, 24, 26, 25, 28, 27};
    const QList<int> probes = {30, 31, 32, 14, 33};
    // Gates are decimal: 260 is 1.0.4, 264 is 1.0.8, 272 is 1.1.0.
    QTest::newRow("not read") << -1 << 5 << base;
    // The rows stand on both sides of each gate: 259 and 260 for parameter 13, 263 and 264 for
    // parameter 34, 271 and 272 for the probes. A gate that moves by one revision therefore fails
    // a row.
    QTest::newRow("1.0.0 Sigfox") << 0x100 << 3 << base;
    QTest::newRow("1.0.3 LoRaWAN") << 259 << 5 << base;
    QTest::newRow("1.0.4 LoRaWAN") << 260 << 5 << base + QList<int>{13};
    QTest::newRow("1.0.7 Sigfox bidir") << 263 << 4 << base + QList<int>{13};
    QTest::newRow("1.0.8 LoRaWAN") << 264 << 5 << base + QList<int>{13, 34};
    QTest::newRow("1.0.F Sigfox") << 271 << 3 << base + QList<int>{13, 34};
    QTest::newRow("1.1.0 Sigfox") << 272 << 3 << base + QList<int>{13, 34} + probes;
    QTest::newRow("1.1.0 world wide") << 272 << 11 << base + QList<int>{13, 34} + probes;
}

void TestHumo::registry()
{
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(QList<int>, order);

    auto p = page(rev, neb);
    // The expected list is in writing order while registeredIds() is compared in ascending order,
    // hence the sorted copy. The unsorted list is kept for the writing order below.
    QList<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(registeredIds(p.get()), sorted);
    // The pending list: 13 parameters, 14 from 1.0.4, 15 from 1.0.8, 20 from 1.1.0.
    QCOMPARE(writtenIds(p.get()), order);
    // Ids missing from this revision's list are skipped, which lets one loop serve all rows.
    for (int id : {4, 13, 20, 21, 30, 31, 32}) {
        if (order.contains(id))
            QVERIFY2(p->isParamBuffered(quint8(id)), qPrintable(QString::number(id)));
    }
    for (int id : {3, 11, 22, 23, 24, 25, 26, 27, 28, 29, 14, 33, 34}) {
        if (order.contains(id))
            QVERIFY2(!p->isParamBuffered(quint8(id)), qPrintable(QString::number(id)));
    }

    // What each revision shows.
    const bool probes = OrqHUMO::hasProbes(rev);
    // isHidden() tells whether a widget was itself hidden. isVisible() would not do, as it is also
    // false for a child of a page that is not on screen.
    for (const char *name : {"wThresholdTempFloor", "wThresholdTempAir", "wThresholdDeltaTemp",
                             "label_tempFloor", "label_lastTempFloor", "label_tempAir",
                             "label_lastTempAir", "label_switchProbes", "checkBox_switchProbes"})
        QCOMPARE(child<QWidget>(p.get(), name)->isHidden(), !probes);
    // The panels have a "label_3" of their own.
    auto *main = child<QWidget>(p.get(), "groupBox_temperature_S1");
    for (const char *name : {"comboBox_mode", "label_3"})
        QCOMPARE(child<QWidget>(main, name)->isHidden(), probes);
    QCOMPARE(child<QWidget>(p.get(), "groupBox_4")->isHidden(), probes);
    QCOMPARE(child<QWidget>(p.get(), "spinBox_DeadTime")->isHidden(), !OrqHUMO::hasDeadTime(rev));
    QCOMPARE(child<QWidget>(p.get(), "label_DeadTime")->isHidden(), !OrqHUMO::hasDeadTime(rev));
    // Hidden at each tested revision, yet its controls still hold values that are written;
    // edgeValuesShown() relies on that.
    QVERIFY(child<QWidget>(p.get(), "groupBox_distance_settings")->isHidden());
    QVERIFY(!child<QWidget>(p.get(), "wThresholdVoltage")->isHidden());
    // On a page just built, the buzzer group starts checked below 1.1.0 and unchecked from it on.
    QCOMPARE(child<QGroupBox>(p.get(), "groupBox_buzzer")->isChecked(), !probes);
    auto *check = child<QSpinBox>(p.get(), "spinBox_check_period");
    // The period is sent as one byte of tens of seconds, which is why the step is 10. The maximum
    // of 2520 s becomes 252 and 1800 s becomes 180, both within a byte.
    QCOMPARE(check->minimum(), probes ? 60 : 10);
    QCOMPARE(check->maximum(), probes ? 2520 : 1800);
    QCOMPARE(check->singleStep(), 10);

    // Logged channels: the tension, and the two temperatures from 1.1.0.
    const auto *logging = child<WdgDataLoggingCfg>(p.get(), "widgetDataLoggingCfg");
    // One entry for each logged channel, giving the bytes a sample of it takes. The frame limits
    // checked in loggingLimits() depend on these sizes.
    QCOMPARE(logging->wayBytes(), probes ? QList<quint32>({2, 2, 2}) : QList<quint32>({2}));

    // Names are compared to the letter, trailing space included, because they also identify the
    // parameters in a saved file.
    QCOMPARE(p->paramName(23), QStringLiteral("Cable lenght in cm"));
    QCOMPARE(p->paramName(25), QStringLiteral("Lineic resistance, signal side "));
    QCOMPARE(p->paramErrorText(22), QStringLiteral("Invalid HUMO1 Mode"));
    QVERIFY(!p->isParamDefined(5) && !p->isParamDefined(19));
}

void TestHumo::form()
{
    auto p = page(272, 3);
    QCOMPARE(p->width(), 840);
    QCOMPARE(child<QToolBox>(p.get(), "toolBox")->currentWidget()->objectName(),
             QStringLiteral("time_settings"));
    auto *mode = child<QComboBox>(p.get(), "comboBox_mode");
    QCOMPARE(mode->count(), 2);
    // The position of an item is the byte written: 0 for electrodes, 1 for cable. Reordering the
    // items would change what the device is told.
    QCOMPARE(mode->itemText(0), QStringLiteral("Electrodes"));
    QCOMPARE(mode->itemText(1), QStringLiteral("Cable"));
    QCOMPARE(child<QCheckBox>(p.get(), "checkBox_switchProbes")->text(), QString());

    // Panels: titles as given, the tension in whole millivolts, temperatures to a tenth.
    auto *voltage = panel(p.get(), "wThresholdVoltage");
    QCOMPARE(voltage->decimals(), 0);
    QCOMPARE(voltage->unit(), QStringLiteral(" mV"));
    QCOMPARE(voltage->findChild<QGroupBox *>(QStringLiteral("groupBox_threshold"))->title(),
             QStringLiteral("Water Leak Threshold "));
    auto *delta = panel(p.get(), "wThresholdDeltaTemp");
    QCOMPARE(delta->decimals(), 1);
    QCOMPARE(delta->step(), 0.1);
    QCOMPARE(delta->unit(), QString::fromUtf8(" °C"));
    QCOMPARE(delta->findChild<QGroupBox *>(QStringLiteral("groupBox_threshold"))->title(),
             QStringLiteral("Delta temp (temperature 1 - temperature 2) Threshold "));

    // Distance settings: ranges and decimals of the hidden controls.
    QCOMPARE(child<QSpinBox>(p.get(), "spinBox_cable_lenght")->maximum(), 50000);
    QCOMPARE(child<QDoubleSpinBox>(p.get(), "doubleSpinBox_ks")->maximum(), 99.99);
    QCOMPARE(child<QDoubleSpinBox>(p.get(), "doubleSpinBox_rl")->decimals(), 2);
    QCOMPARE(child<QDoubleSpinBox>(p.get(), "doubleSpinBox_ri")->decimals(), 0);
    // The minimum is 2 because a byte of 0 means that the buzzer is off. A byte of 1 falls below
    // the range and is kept without being shown.
    QCOMPARE(child<QSpinBox>(p.get(), "spinBox_alarm_duration")->minimum(), 2);
    // A dash stands for no reading taken yet, unlike the "N/A" of a reading that failed, which
    // liveValues() covers.
    for (const char *name : {"label_lastVoltage", "label_lastTempFloor", "label_lastTempAir"})
        QCOMPARE(child<QLabel>(p.get(), name)->text(), QStringLiteral("-"));
}

// ---- Byte layouts ----------------------------------------------------------------------

void TestHumo::encode_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("mode cable") << "comboBox_mode" << QVariant(1) << 22 << hex("01");
    QTest::newRow("mode electrodes") << "comboBox_mode" << QVariant(0) << 22 << hex("00");
    // 50000 is 0xc350, sent low byte first as 50 c3. It is above 32767, so the length has to be
    // handled as unsigned.
    QTest::newRow("cable 50000 cm") << "spinBox_cable_lenght" << QVariant(50000) << 23 << hex("50c3");
    QTest::newRow("check period 600 s") << "spinBox_check_period" << QVariant(600) << 29 << hex("3c");
    QTest::newRow("check period 1800 s") << "spinBox_check_period" << QVariant(1800) << 29 << hex("b4");
    QTest::newRow("alarm 60 s") << "spinBox_alarm_duration" << QVariant(60) << 24 << hex("3c");
    QTest::newRow("dead time 255 h") << "spinBox_DeadTime" << QVariant(255) << 34 << hex("ff");
    // Scaled values are rounded: 0.29 x 100 is 29, not 28.
    QTest::newRow("Ks 0.29") << "doubleSpinBox_ks" << QVariant(0.29) << 25 << hex("1d00");
    QTest::newRow("Ks 99.99") << "doubleSpinBox_ks" << QVariant(99.99) << 25 << hex("0f27");
    // 1.15 x 100 also lands just under the whole number in floating point, as 0.57 x 100 does
    // below. Rounding gives 115 = 0x73 and 57 = 0x39, where cutting off would give one less.
    QTest::newRow("Kd 1.15") << "doubleSpinBox_kd" << QVariant(1.15) << 26 << hex("7300");
    QTest::newRow("Rl 99") << "doubleSpinBox_rl" << QVariant(99.0) << 27 << hex("ac26");
    QTest::newRow("Rl 0.57") << "doubleSpinBox_rl" << QVariant(0.57) << 27 << hex("3900");
    // This value is not scaled: 9999 is 0x270f, the same two bytes that stand for 99.99 in the Ks
    // row above.
    QTest::newRow("Ri 9999") << "doubleSpinBox_ri" << QVariant(9999.0) << 28 << hex("0f27");
    QTest::newRow("probes switched") << "checkBox_switchProbes" << QVariant(true) << 33 << hex("01");
}

void TestHumo::encode()
{
    QFETCH(QString, widget);
    QFETCH(QVariant, value);
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto p = page(264, 5);
    // Revision 1.0.8 has the parameters of the table except the probe switch, which needs a page
    // at 1.1.0.
    if (id == 33)
        p = page(272, 3);
    QWidget *w = child<QWidget>(p.get(), qPrintable(widget));
    // Combo and check boxes are set through their own calls. Whole-number and decimal spin boxes
    // both have a "value" property, so the last branch serves the two kinds without a cast.
    if (auto *combo = qobject_cast<QComboBox *>(w))
        combo->setCurrentIndex(value.toInt());
    else if (auto *box = qobject_cast<QCheckBox *>(w))
        box->setChecked(value.toBool());
    else
        w->setProperty("value", value);
    QCOMPARE(writtenHex(p.get(), quint8(id)), bytes.toHex());
}

void TestHumo::thresholdRecords_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("hysteresis");
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("fast");
    QTest::addColumn<QByteArray>("bytes");

    // The tension in whole millivolts, temperatures in hundredths of a degree, all
    // signed 16-bit, then duration and fast transmission period.
    QTest::newRow("tension") << "wThresholdVoltage" << 21 << 1500.0 << 500.0 << 50.0 << 3 << 0
                             << hex("dc05f40132000300");
    // 5000 is 0x1388, written 88 13. A low limit of 0 gives two zero bytes, and the duration of
    // 255 fills its byte.
    QTest::newRow("tension, fast") << "wThresholdVoltage" << 21 << 5000.0 << 0.0 << 1.0 << 255
                                   << 8 << hex("88130000" "0100ff08");
    // 2.3 becomes 230 = 0x00e6 and -4.1 becomes -410, which is 0xfe66 in 16-bit two's complement
    // and is written 66 fe. 2.3 x 100 falls just short of 230 in floating point, so this row also
    // depends on rounding.
    QTest::newRow("floor 2.3") << "wThresholdTempFloor" << 30 << 2.3 << -4.1 << 0.5 << 2 << 0
                               << hex("e60066fe32000200");
    QTest::newRow("air, fast") << "wThresholdTempAir" << 31 << 30.0 << 20.0 << 1.0 << 1 << 5
                               << hex("b80bd00764000105");
    QTest::newRow("delta negative") << "wThresholdDeltaTemp" << 32 << 5.0 << -5.0 << 0.2 << 1 << 0
                                    << hex("f4010cfe14000100");
    // The ends of the scale: 125.0 is 12500 = 0x30d4 and -40.0 is -4000 = 0xf060. Both fit a
    // signed 16-bit number.
    QTest::newRow("floor extremes") << "wThresholdTempFloor" << 30 << 125.0 << -40.0 << 8.2 << 60
                                    << 0 << hex("d43060f0" "34033c00");
}

void TestHumo::thresholdRecords()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    QFETCH(double, high);
    QFETCH(double, low);
    QFETCH(double, hysteresis);
    QFETCH(int, duration);
    QFETCH(int, fast);
    QFETCH(QByteArray, bytes);

    auto p = page(272, 3);
    auto *shown = panel(p.get(), qPrintable(name));
    // A result of 0 is expected as the limits in the table do not contradict one another. Checking
    // it here keeps a refused setting from being mistaken for a wrong encoding further down.
    QCOMPARE(shown->setThreshold(high, low, hysteresis, duration, 0, false), 0);
    // The box goes with the period: a fast byte of 0 is an unchecked box, any other period in the
    // table a checked one.
    shown->setFastSampling(fast, true, fast != 0 ? Qt::Checked : Qt::Unchecked);
    const OrqParam out = writtenParam(p.get(), quint8(id));
    // The record is written whole, as one buffer starting at index 0, whatever part of it was set.
    QVERIFY(out.isBuf() && out.index() == 0);
    QCOMPARE(out.data().toHex(), bytes.toHex());

    // The way back is checked on a second page, so the values compared can come from the bytes
    // alone and not from what was typed into the first one.
    auto copy = page(272, 3);
    load(copy.get(), {OrqParam(quint8(id), bytes, 0)});
    auto *read = panel(copy.get(), qPrintable(name));
    // QCOMPARE allows a small relative difference between doubles, so a value rebuilt from
    // hundredths may match 2.3 without having the same last bit.
    QCOMPARE(read->high(), high);
    QCOMPARE(read->low(), low);
    QCOMPARE(read->hysteresis(), hysteresis);
    QCOMPARE(read->duration(), duration);
    QCOMPARE(read->fastSampling(), fast);
    QCOMPARE(writtenHex(copy.get(), quint8(id)), bytes.toHex());
}

void TestHumo::thresholdChunks_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<OrqParam>("chunk");
    QTest::addColumn<QByteArray>("bytes");

    // A record from index 0 reads the bytes it lacks as 0; a chunk at another index is
    // laid over the record; bytes past the record are never read.
    const QByteArray held = hex("dc05f40132000300");
    QTest::newRow("whole") << 21 << OrqParam(21, hex("e803640014000200"), 0)
                           << hex("e803640014000200");
    QTest::newRow("whole, plain") << 21 << OrqParam(21, hex("e803640014000200"))
                                  << hex("e803640014000200");
    // Two bytes from index 0 count as a new record, so low, hysteresis, duration and fast period
    // become 0 rather than keeping 500, 50, 3 and 0.
    QTest::newRow("high only") << 21 << OrqParam(21, hex("b80b"), 0) << hex("b80b000000000000");
    QTest::newRow("six bytes") << 21 << OrqParam(21, hex("d007e8033200"), 0)
                               << hex("d007e80332000000");
    QTest::newRow("duration and fast") << 21 << OrqParam(21, hex("0505"), 6)
                                       << hex("dc05f40132000505");
    // At index 2 the two bytes replace the low limit alone: 2c 01 is 300 instead of 500, and the
    // other bytes stay.
    QTest::newRow("low at 2") << 21 << OrqParam(21, hex("2c01"), 2) << hex("dc052c0132000300");
    // Index 7 is the last byte of the record. 0a is placed there, while 0b and 0c would be bytes 8
    // and 9 and are dropped.
    QTest::newRow("past the end dropped") << 21 << OrqParam(21, hex("0a0b0c"), 7)
                                          << hex("dc05f4013200030a");
    QTest::newRow("beyond the record") << 21 << OrqParam(21, hex("01"), 8) << held;
    // No bytes at index 0 is not the same as a short record: it leaves the record alone instead of
    // clearing it.
    QTest::newRow("empty") << 21 << OrqParam(21, QByteArray(), 0) << held;
    QTest::newRow("floor fast") << 30 << OrqParam(30, hex("07"), 7) << hex("b80bf40132000207");
    QTest::newRow("delta high") << 32 << OrqParam(32, hex("2003"), 0) << hex("2003000000000000");
}

void TestHumo::thresholdChunks()
{
    QFETCH(int, id);
    QFETCH(OrqParam, chunk);
    QFETCH(QByteArray, bytes);

    auto p = page(272, 3);
    // The full records go in by a load of their own, so that the chunk loaded next has something
    // to be laid over. The three are present for each row, though the row checks just its own id.
    load(p.get(), {OrqParam(21, hex("dc05f40132000300"), 0), OrqParam(30, hex("b80bf40132000205"), 0),
                   OrqParam(32, hex("f4010cfe14000100"), 0)});
    load(p.get(), {chunk});
    QCOMPARE(writtenHex(p.get(), quint8(id)), bytes.toHex());
}

void TestHumo::refusedThresholdKeepsShownLimits()
{
    auto p = page(264, 5);
    auto *voltage = panel(p.get(), "wThresholdVoltage");
    load(p.get(), {OrqParam(21, hex("dc05f40132000300"), 0)});

    // low + hysteresis above high - hysteresis: the limits shown stay, the fast
    // transmission byte is taken, and the record read goes back as it came.
    const QByteArray contradicting = hex("0a00050003000207");
    load(p.get(), {OrqParam(21, contradicting, 0)});
    // Read from the spin box itself, since the point is what the user sees while the page holds
    // another record for writing.
    auto *high = voltage->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_HighThreshold"));
    QVERIFY(high);
    QCOMPARE(high->value(), 1500.0);
    QCOMPARE(voltage->fastSampling(), 7);
    QCOMPARE(writtenHex(p.get(), 21), contradicting.toHex());
}

void TestHumo::unshownValuesWrittenBack_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    // Values no control shows as they are go back to the device as they came.
    QTest::newRow("mode 2") << 264 << 22 << hex("02");
    QTest::newRow("mode 255") << 264 << 22 << hex("ff");
    // The control is hidden at this revision but the parameter is still written, so it must keep
    // the value read.
    QTest::newRow("mode hidden at 1.1.0") << 272 << 22 << hex("01");
    QTest::newRow("alarm 1 s") << 264 << 24 << hex("01");
    QTest::newRow("alarm off") << 264 << 24 << hex("00");
    QTest::newRow("alarm 255 s") << 264 << 24 << hex("ff");
    QTest::newRow("alarm at 1.1.0") << 272 << 24 << hex("05");
    QTest::newRow("check period 0") << 264 << 29 << hex("00");
    QTest::newRow("check period 0 at 1.1.0") << 272 << 29 << hex("00");
    // c8 is 200, hence 2000 s, above the 1800 s this revision allows. A spin box limits what it is
    // given to its range, so writing from the control would send b4 instead.
    QTest::newRow("check period 2000 s") << 264 << 29 << hex("c8");
    QTest::newRow("check period 2550 s") << 272 << 29 << hex("ff");
    QTest::newRow("cable 10 cm") << 264 << 23 << hex("0a00");
    QTest::newRow("cable 65535 cm") << 264 << 23 << hex("ffff");
    // 10 27 is 10000, or 100.00, one step above the 99.99 the control can show.
    QTest::newRow("Ks 100.00") << 264 << 25 << hex("1027");
    QTest::newRow("Kd 655.35") << 264 << 26 << hex("ffff");
    QTest::newRow("Rl 99.01") << 264 << 27 << hex("ad26");
    QTest::newRow("Ri 10000") << 264 << 28 << hex("1027");
    // A check box knows two states, so 5 shows as checked and would come back as 1 if the box were
    // the source.
    QTest::newRow("probes switch 5") << 272 << 33 << hex("05");
}

void TestHumo::unshownValuesWrittenBack()
{
    QFETCH(int, rev);
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto p = page(rev, 5);
    load(p.get(), {asRegistered(p.get(), quint8(id), bytes)});
    QCOMPARE(writtenHex(p.get(), quint8(id)), bytes.toHex());
}

void TestHumo::edgeValuesShown()
{
    auto p = page(264, 5);
    auto *mode = child<QComboBox>(p.get(), "comboBox_mode");
    auto *buzzer = child<QGroupBox>(p.get(), "groupBox_buzzer");
    auto *alarm = child<QSpinBox>(p.get(), "spinBox_alarm_duration");

    // A mode the combo has no item for shows none, and is never written as 255.
    load(p.get(), {OrqParam(22, hex("02"))});
    QCOMPARE(mode->currentIndex(), -1);
    QCOMPARE(writtenHex(p.get(), 22), QByteArray("02"));
    // An edit ends the hold on the value read: from here the byte follows the combo again.
    mode->setCurrentIndex(0);
    QCOMPARE(writtenHex(p.get(), 22), QByteArray("00"));

    // 0 turns the buzzer off and keeps the duration shown; the group gives it back.
    load(p.get(), {OrqParam(24, hex("14"))});
    QVERIFY(buzzer->isChecked());
    QCOMPARE(alarm->value(), 20);
    load(p.get(), {OrqParam(24, hex("00"))});
    QVERIFY(!buzzer->isChecked());
    QCOMPARE(alarm->value(), 20);
    buzzer->setChecked(true);
    QCOMPARE(writtenHex(p.get(), 24), QByteArray("14"));

    // The hidden distance settings take their values and give back the edits.
    load(p.get(), {OrqParam(25, hex("1d00")), OrqParam(28, hex("e803"))});
    QCOMPARE(child<QDoubleSpinBox>(p.get(), "doubleSpinBox_ks")->value(), 0.29);
    QCOMPARE(child<QDoubleSpinBox>(p.get(), "doubleSpinBox_ri")->value(), 1000.0);
    // Even for hidden controls an edit takes over from the bytes read: 0.3 becomes 30 = 0x1e.
    child<QDoubleSpinBox>(p.get(), "doubleSpinBox_ks")->setValue(0.3);
    QCOMPARE(writtenHex(p.get(), 25), QByteArray("1e00"));
}

void TestHumo::laterRevisionsIgnored_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("widget");

    // Each row takes the last revision before the gate of its parameter, where an off-by-one in
    // the gate would show.
    QTest::newRow("repeat below 1.0.4") << 259 << 13 << hex("0505") << "spinBox_repeatNb";
    QTest::newRow("dead time below 1.0.8") << 263 << 34 << hex("07") << "spinBox_DeadTime";
    QTest::newRow("switch below 1.1.0") << 271 << 33 << hex("01") << "checkBox_switchProbes";
    QTest::newRow("led below 1.1.0") << 271 << 14 << hex("01") << "comboBox_Led";
    QTest::newRow("floor below 1.1.0") << 271 << 30 << hex("b80bf40132000205")
                                       << "wThresholdTempFloor";
    QTest::newRow("air below 1.1.0") << 271 << 31 << hex("b80bf40132000205") << "wThresholdTempAir";
    QTest::newRow("delta, revision not read") << -1 << 32 << hex("b80bf40132000205")
                                              << "wThresholdDeltaTemp";
}

void TestHumo::laterRevisionsIgnored()
{
    QFETCH(int, rev);
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, widget);

    auto p = page(rev, 5);
    // Left untouched, this page supplies the values as built, so the test need not spell out the
    // defaults.
    auto reference = page(rev, 5);
    const QList<OrqParam> before = written(p.get());
    // The value is offered both as a buffer at index 0 and as a plain value, since neither form
    // may get past the revision check.
    load(p.get(), {OrqParam(quint8(id), bytes, 0), OrqParam(quint8(id), bytes)});
    QCOMPARE(written(p.get()), before);
    QVERIFY(!writtenIds(p.get()).contains(id));
    // The control of the later parameter stays as built.
    QWidget *w = child<QWidget>(p.get(), qPrintable(widget));
    QWidget *fresh = child<QWidget>(reference.get(), qPrintable(widget));
    // The kind of widget decides what to compare. Panels come first by their high limit, then
    // check and combo boxes, and the remaining rows name spin boxes.
    if (auto *panelShown = qobject_cast<WdgThresholdCfg *>(w)) {
        QCOMPARE(panelShown->high(), qobject_cast<WdgThresholdCfg *>(fresh)->high());
    } else if (auto *box = qobject_cast<QCheckBox *>(w)) {
        QCOMPARE(box->isChecked(), qobject_cast<QCheckBox *>(fresh)->isChecked());
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        QCOMPARE(combo->currentIndex(), qobject_cast<QComboBox *>(fresh)->currentIndex());
    } else {
        QCOMPARE(w->property("value"), fresh->property("value"));
    }
}

void TestHumo::malformedValuesIgnored_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("two-byte mode") << 22 << hex("0100");
    QTest::newRow("short cable length") << 23 << hex("e8");
    QTest::newRow("long Ks") << 25 << hex("1d0000");
    // An empty alarm must not be read as 0, because 0 is a real value that turns the buzzer off.
    QTest::newRow("empty alarm") << 24 << QByteArray();
    QTest::newRow("two-byte check period") << 29 << hex("0600");
    QTest::newRow("two-byte timestamp") << 11 << hex("0100");
    QTest::newRow("empty keep alive") << 3 << QByteArray();
    QTest::newRow("short dead time") << 34 << QByteArray();
    QTest::newRow("long probe switch") << 33 << hex("0100");
}

void TestHumo::malformedValuesIgnored()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    // A value of the wrong size changes nothing shown or written.
    auto p = page(272, 3);
    // Valid values are loaded first, so that a malformed one has something to disturb. The list to
    // compare with is taken after this load and not from the page as built.
    load(p.get(), {OrqParam(22, hex("01")), OrqParam(23, hex("e803")), OrqParam(25, hex("1d00")),
                   OrqParam(24, hex("0a")), OrqParam(29, hex("0c")), OrqParam(11, hex("01")),
                   OrqParam(3, hex("06")), OrqParam(34, hex("02")), OrqParam(33, hex("01"))});
    const QList<OrqParam> before = written(p.get());
    load(p.get(), {OrqParam(quint8(id), bytes)});
    QCOMPARE(written(p.get()), before);
}

// ---- Data-logging limits ---------------------------------------------------------------

void TestHumo::loggingLimits_data()
{
    QTest::addColumn<int>("neb");
    QTest::addColumn<bool>("timestamp");
    QTest::addColumn<int>("samplesMax");    // with a depth of 1
    QTest::addColumn<int>("probeFrames");   // frames of one sample with a 28-byte way added
    QTest::addColumn<int>("minutesMin");    // shortest statement period, one frame a statement

    // Sigfox: 12 bytes, 8 with the timestamp, 6 frames an hour. LoRaWAN: 36 bytes, 32
    // with the timestamp, 60 frames an hour; never the larger frames.
    QTest::newRow("Sigfox") << 3 << false << 4 << 0 << 10;
    QTest::newRow("Sigfox timestamp") << 3 << true << 2 << 0 << 10;
    QTest::newRow("Sigfox bidir") << 4 << false << 4 << 0 << 10;
    QTest::newRow("Sigfox world wide") << 11 << true << 2 << 0 << 10;
    // Both LoRaWAN rows stop at 8 samples, 16 bytes, so the frame size is not what limits them.
    // With the 28-byte way a sample is 30 bytes: one frame without the timestamp, two with it.
    // Sixty frames an hour allow a statement each minute.
    QTest::newRow("LoRaWAN") << 5 << false << 8 << 1 << 1;
    QTest::newRow("LoRaWAN timestamp") << 5 << true << 8 << 2 << 1;
}

void TestHumo::loggingLimits()
{
    QFETCH(int, neb);
    QFETCH(bool, timestamp);
    QFETCH(int, samplesMax);
    QFETCH(int, probeFrames);
    QFETCH(int, minutesMin);

    auto p = page(264, neb);
    // Parameter 11 carries the timestamp choice, which takes room in the frame. It is loaded
    // before the limits are read because they depend on it.
    load(p.get(), {OrqParam(11, quint8(timestamp ? 1 : 0))});
    // Depth and samples are set to 1 before reading the limits: the maximum of samples is given
    // for a depth of 1, and the shortest period for one frame a statement.
    child<QSpinBox>(p.get(), "spinBox_DepthHistoric")->setValue(1);
    child<QSpinBox>(p.get(), "spinBox_NbSamples")->setValue(1);
    QCOMPARE(child<QSpinBox>(p.get(), "spinBox_NbSamples")->maximum(), samplesMax);
    auto *hours = child<QSpinBox>(p.get(), "spinBox_StatemenPeriodH");
    // With no hours the minutes alone make up the period, so their minimum is the shortest period
    // allowed.
    hours->setValue(0);
    QCOMPARE(hours->value(), 0);
    QCOMPARE(child<QSpinBox>(p.get(), "spinBox_StatemenPeriodM")->minimum(), minutesMin);

    auto *logging = child<WdgDataLoggingCfg>(p.get(), "widgetDataLoggingCfg");
    // Done last, as the extra channel changes the sample size that the limits checked above were
    // worked out from.
    logging->wayAdd(28);
    QCOMPARE(logging->frameCount(1, 1), probeFrames);
}

void TestHumo::frenchTexts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    // Installed before the page is built, so that the texts are looked up in French while the form
    // is set up.
    QCoreApplication::installTranslator(&french);
    auto p = page(272, 3);
    QCOMPARE(child<QGroupBox>(p.get(), "groupBox_3")->title(),
             QString::fromUtf8("Mesure en temps réel"));
    QCOMPARE(child<QComboBox>(p.get(), "comboBox_mode")->itemText(1), QString::fromUtf8("Câble"));
    QCOMPARE(p->paramName(21), QString::fromUtf8("Seuil de fuite d'eau"));
    // Titles of the threshold panels stay as they are.
    QCOMPARE(panel(p.get(), "wThresholdVoltage")
                 ->findChild<QGroupBox *>(QStringLiteral("groupBox_threshold"))
                 ->title(),
             QStringLiteral("Water Leak Threshold "));

    // Every name keys its parameter in a file: they stay apart in French too.
    const QList<QString> names = p->paramNames().values();
    // A set drops duplicates, so equal sizes prove that no two parameters share a name.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());

    // Choices travel as codes, not as texts.
    const QList<OrqParam> config = {OrqParam(3, hex("07")), OrqParam(11, hex("01")),
                                    OrqParam(14, hex("01")), OrqParam(22, hex("01"))};
    load(p.get(), config);
    for (const OrqParam &c : config)
        QCOMPARE(writtenHex(p.get(), c.param()), c.data().toHex());
    // The translator acts on the whole application and would give later tests French texts. If a
    // check above fails and returns early, the QTranslator destructor removes it as well.
    QCoreApplication::removeTranslator(&french);
}

// ---- Against the emulated device -------------------------------------------------------

void TestHumo::plugReadEditApply()
{
    fillDevice(dev, 272, 3);
    auto p = plug<OrqHUMO>(dev);
    QCOMPARE(p->orqType(), Model);
    QCOMPARE(p->orqRev(), 272);
    // The device clock was set while the page was built.
    bool clockSet = false;
    // A clock setting is recognised by its form, five bytes beginning with 8. One such request
    // among those recorded is enough.
    for (const QByteArray &r : dev->sysRequests())
        clockSet = clockSet || (r.size() == 5 && r.at(0) == 8);
    QVERIFY(clockSet);
    // First live reading, taken at once.
    QCOMPARE(child<QLabel>(p.get(), "label_lastVoltage")->text(), QStringLiteral("1500 mV"));
    QCOMPARE(child<QLabel>(p.get(), "label_lastTempFloor")->text(), QString::fromUtf8("23.5 °C"));
    QCOMPARE(child<QLabel>(p.get(), "label_lastTempAir")->text(), QString::fromUtf8("-1.0 °C"));

    // What was read is shown.
    auto *voltage = panel(p.get(), "wThresholdVoltage");
    QCOMPARE(voltage->high(), 1500.0);
    QCOMPARE(voltage->low(), 500.0);
    QCOMPARE(voltage->duration(), 3);
    auto *floor = panel(p.get(), "wThresholdTempFloor");
    QCOMPARE(floor->high(), 30.0);
    QCOMPARE(floor->fastSampling(), 5);
    QCOMPARE(panel(p.get(), "wThresholdDeltaTemp")->low(), -5.0);
    QCOMPARE(child<QComboBox>(p.get(), "comboBox_mode")->currentIndex(), 1);
    // The byte 06 read back as tens of seconds, which is also the lowest period a page at 1.1.0
    // accepts.
    QCOMPARE(child<QSpinBox>(p.get(), "spinBox_check_period")->value(), 60);
    QCOMPARE(child<QSpinBox>(p.get(), "spinBox_DeadTime")->value(), 2);
    QVERIFY(child<QGroupBox>(p.get(), "groupBox_buzzer")->isChecked());
    QCOMPARE(child<QSpinBox>(p.get(), "spinBox_alarm_duration")->value(), 10);
    QCOMPARE(child<QSpinBox>(p.get(), "spinBox_cable_lenght")->value(), 1000);
    QCOMPARE(child<QDoubleSpinBox>(p.get(), "doubleSpinBox_kd")->value(), 1.5);
    QCOMPARE(child<QDoubleSpinBox>(p.get(), "doubleSpinBox_rl")->value(), 0.5);
    QVERIFY(child<QCheckBox>(p.get(), "checkBox_switchProbes")->isChecked());
    QCOMPARE(child<QComboBox>(p.get(), "comboBox_KeepAlive")->currentText(),
             QStringLiteral("Once every hour"));
    QCOMPARE(child<QComboBox>(p.get(), "comboBox_Led")->currentText(), QStringLiteral("Enable"));
    // The first byte of the pair 03 0a.
    QCOMPARE(child<QSpinBox>(p.get(), "spinBox_repeatNb")->value(), 3);

    // Edit and apply.
    child<QSpinBox>(p.get(), "spinBox_check_period")->setValue(120);
    child<QSpinBox>(p.get(), "spinBox_DeadTime")->setValue(12);
    child<QCheckBox>(p.get(), "checkBox_switchProbes")->setChecked(false);
    // 2000 is 0x07d0, and 35.5 below is 3550 = 0x0dde. In both records the high limit occupies the
    // first two bytes.
    voltage->setHigh(2000);
    floor->setHigh(35.5);
    QCOMPARE(p->apply(), 0);
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(dev->param(29).toHex(), QByteArray("0c"));
    QCOMPARE(dev->param(34).toHex(), QByteArray("0c"));
    QCOMPARE(dev->param(33).toHex(), QByteArray("00"));
    QCOMPARE(dev->param(21).toHex(), QByteArray("d007f40132000300"));
    QCOMPARE(dev->param(30).left(2).toHex(), QByteArray("de0d"));
    // Untouched values stay as they were.
    QCOMPARE(dev->param(22).toHex(), QByteArray("01"));
    QCOMPARE(dev->param(25).toHex(), QByteArray("1d00"));
    QCOMPARE(dev->param(31).toHex(), QByteArray("d007e80364000100"));
    QCOMPARE(dev->restartCount(), 0);
}

void TestHumo::readThenApplyChangesNothing_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");

    // The first revision of each group of parameters, so that a full apply is run against the four
    // different lists.
    QTest::newRow("1.0.0 LoRaWAN") << 0x100 << 5;
    QTest::newRow("1.0.4 Sigfox") << 260 << 3;
    QTest::newRow("1.0.8 Sigfox bidir") << 264 << 4;
    QTest::newRow("1.1.0 world wide") << 272 << 11;
}

void TestHumo::readThenApplyChangesNothing()
{
    QFETCH(int, rev);
    QFETCH(int, neb);

    fillDevice(dev, rev, neb);
    // Values the controls cannot show as they are.
    dev->setParam(3, hex("04"));
    dev->setParam(11, hex("02"));
    dev->setParam(22, hex("02"));
    dev->setParam(24, hex("01"));
    dev->setParam(29, hex("00"));
    dev->setParam(25, hex("1027"));
    dev->setParam(28, hex("ffff"));
    // The contradictory record of refusedThresholdKeepsShownLimits(), here coming from a device:
    // the panel cannot show its limits, yet the bytes have to return intact.
    dev->setParam(21, hex("0a00050003000207"), true);
    if (OrqHUMO::hasProbes(rev)) {
        dev->setParam(14, hex("07"));
        dev->setParam(33, hex("05"));
        // High is 00 80 = -32768 and low is ff 7f = 32767, the two ends of a signed 16-bit number
        // and the wrong way round for a pair of limits.
        dev->setParam(32, hex("0080ff7f00000001"), true);
    }
    auto p = plug<OrqHUMO>(dev);
    // Taken after the page has opened, so the comparison concerns what apply() does. The writes
    // are cleared for the same reason.
    const QMap<quint8, QByteArray> before = deviceStore(dev);
    dev->clearWrites();
    QCOMPARE(p->apply(), 0);
    // Without this an apply() that sent nothing would pass. The values must have been written and
    // still be the same.
    QVERIFY(!dev->writes().isEmpty());
    // The id is put in front of the bytes on both sides, so that a failure names the parameter
    // concerned.
    for (quint8 id : dev->paramIds())
        QCOMPARE(QString::number(id) + ":" + dev->param(id).toHex(),
                 QString::number(id) + ":" + before.value(id).toHex());
    QCOMPARE(dev->restartCount(), 0);
    QCOMPARE(boxes->count(), 0);
}

void TestHumo::liveValues_data()
{
    QTest::addColumn<quint8>("status");
    QTest::addColumn<QByteArray>("tension");
    QTest::addColumn<QByteArray>("temperatures");
    QTest::addColumn<QString>("tensionText");
    QTest::addColumn<QString>("floorText");
    QTest::addColumn<QString>("airText");

    const QString c = QString::fromUtf8(" °C");
    QTest::newRow("values") << quint8(1) << hex("dc05") << hex("2e099cff") << "1500 mV"
                            << "23.5" + c << "-1.0" + c;
    // The tension is unsigned: 00 80 is a reading.
    QTest::newRow("tension 32768") << quint8(1) << hex("0080") << hex("00000000") << "32768 mV"
                                   << "0.0" + c << "0.0" + c;
    QTest::newRow("tension 65535") << quint8(1) << hex("ffff") << hex("f401d4fe") << "65535 mV"
                                   << "5.0" + c << "-3.0" + c;
    // 1234 hundredths is 12.34 and shows as 12.3, while f6 ff is -10, or -0.10, and keeps its sign
    // as -0.1.
    QTest::newRow("rounding") << quint8(1) << hex("0000") << hex("d204f6ff") << "0 mV"
                              << "12.3" + c << "-0.1" + c;
    // A probe that gave no reading.
    QTest::newRow("floor probe missing") << quint8(1) << hex("dc05") << hex("00802e09") << "1500 mV"
                                         << "N/A" << "23.5" + c;
    // Both temperatures come in one answer of four bytes. A shorter answer is refused whole, even
    // though the floor value in it is complete.
    QTest::newRow("temperature answer of 2 bytes") << quint8(1) << hex("dc05") << hex("2e09")
                                                   << "1500 mV" << "N/A" << "N/A";
    // The two commands are judged apart: a bad tension leaves the temperatures shown.
    QTest::newRow("one-byte tension") << quint8(1) << hex("dc") << hex("2e099cff") << "N/A"
                                      << "23.5" + c << "-1.0" + c;
    // A status of 2 announces further frames, so the bytes that came with it are not shown
    // although their sizes are right.
    QTest::newRow("more follows") << quint8(2) << hex("dc05") << hex("2e099cff") << "N/A" << "N/A"
                                  << "N/A";
    QTest::newRow("five bytes") << quint8(1) << hex("dc0500") << hex("2e099cff00") << "N/A"
                                << "N/A" << "N/A";
}

void TestHumo::liveValues()
{
    QFETCH(quint8, status);
    QFETCH(QByteArray, tension);
    QFETCH(QByteArray, temperatures);
    QFETCH(QString, tensionText);
    QFETCH(QString, floorText);
    QFETCH(QString, airText);

    fillDevice(dev, 272, 3);
    auto p = plug<OrqHUMO>(dev);
    // Installed after plug(), so the page has already shown the good values of fillDevice(). A
    // label reading "N/A" was therefore replaced and not just left over.
    dev->setHandler(20, [=](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{status, tension}};
    });
    dev->setHandler(21, [=](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{status, temperatures}};
    });
    p->updateValues();
    QCOMPARE(child<QLabel>(p.get(), "label_lastVoltage")->text(), tensionText);
    QCOMPARE(child<QLabel>(p.get(), "label_lastTempFloor")->text(), floorText);
    QCOMPARE(child<QLabel>(p.get(), "label_lastTempAir")->text(), airText);
    // A reading that cannot be used is not a lost link: the link must still count as good in the
    // rows that show "N/A".
    QVERIFY(p->isLinkOk());
}

void TestHumo::livePausedForModemTransfers()
{
    // Both commands at every poll, also below 1.1.0 where the temperatures are hidden.
    fillDevice(dev, 264, 5);
    auto p = plug<OrqHUMO>(dev);
    checkLivePausedForModem(dev, p.get(), {20, 21}, {20, 21});
}

void TestHumo::offlinePageSilent()
{
    auto p = page(272, 3);
    QVERIFY(p->isOffline());
    // With no device there is nothing to ask, so the dashes must stay instead of turning into
    // "N/A", and no message may appear.
    p->updateValues();
    for (const char *name : {"label_lastVoltage", "label_lastTempFloor", "label_lastTempAir"})
        QCOMPARE(child<QLabel>(p.get(), name)->text(), QStringLiteral("-"));
    QCOMPARE(boxes->count(), 0);
}

// ---- Configuration files ---------------------------------------------------------------

void TestHumo::saveAndLoad()
{
    fillDevice(dev, 272, 3);
    auto p = plug<OrqHUMO>(dev);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("humo.oqf"));
    QFile file(path);
    QCOMPARE(p->saveToFile(&file), 0);
    QCOMPARE(differsFromFile(p.get(), path), QStringList());
    // The list a load has to restore. Its size is also the count expected from loadFromFile().
    const QList<OrqParam> saved = written(p.get());

    // Edits are undone by loading the file back.
    child<QDoubleSpinBox>(p.get(), "doubleSpinBox_ks")->setValue(3.5);
    panel(p.get(), "wThresholdTempAir")->setHigh(60);
    child<QComboBox>(p.get(), "comboBox_mode")->setCurrentIndex(0);
    // Makes sure the edits changed what would be written; otherwise the equality after loading
    // would prove nothing.
    QVERIFY(written(p.get()) != saved);
    QFile again(path);
    QCOMPARE(p->loadFromFile(&again, false), saved.size());
    QCOMPARE(written(p.get()), saved);
    QCOMPARE(boxes->count(), 0);

    // An offline page of the model reads the same configuration.
    auto copy = page(272, 3);
    QFile third(path);
    QCOMPARE(copy->loadFromFile(&third, false), saved.size());
    QCOMPARE(written(copy.get()), saved);
}

// Supplies main() and the application object that widgets need. The test class is declared in a
// source file rather than a header, which is why its moc output is included after it.
QTEST_MAIN(TestHumo)
#include "tst_humo.moc"
