/*
 * Checks the page of a resistance probe, whose parameter set, record sizes and frame limits depend
 * on the firmware revision and the radio. Offline cases set controls or load raw bytes and compare
 * what the page would write, including values that its controls cannot show and values of the
 * wrong length. Device cases run the same page on an emulated device over two kinds of link,
 * covering read, edit, apply, live values, the counter command and configuration files. The
 * helpers take the revision and the radio as arguments, so one test body can be run for several
 * device variants.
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

#include "catalogue/OrqList.h"
#include "link/CommUsbHid.h"
#include "pages/probe/OrqPyraxP.h"
#include "pages/probe/ProbeRecords.h"
#include "support/HidEmulatorDevice.h"
#include "support/ModalHelper.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgThresholdCfg.h"

#include "support/PageKit.h"

using namespace PageKit;

// The resistance-probe page: parameters by firmware revision and radio module, the
// probe records, the input and its counter, the data-logging record by radio, and the
// page against an emulated device.
class TestPyraxP : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void registry_data();
    void registry();
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void thresholdByRevision_data();
    void thresholdByRevision();
    void unshownValuesWrittenBack_data();
    void unshownValuesWrittenBack();
    void malformedValuesIgnored_data();
    void malformedValuesIgnored();
    void thresholdOfTheOtherRevision_data();
    void thresholdOfTheOtherRevision();
    void sensorsFollowTheirBoxes();
    void eventModeChannels();
    void loggingLimits_data();
    void loggingLimits();
    void frenchTexts();

    void plugReadEditApply();
    void readThenApplyChangesNothing_data();
    void readThenApplyChangesNothing();
    void ltemReadWritesExtendedRecord();
    void ltemOverHidStaysInStep();
    void liveValues_data();
    void liveValues();
    void counterSet_data();
    void counterSet();
    void saveAndLoad();

private:
    EmulatedDevice *dev = nullptr;
    ModalHelper *boxes = nullptr;
};

namespace {

// Type 18 is fixed, while revision and radio have no defaults: each caller has to choose them,
// since they decide which parameters the page registers.
std::unique_ptr<OrqPyraxP> page(int rev, int neb)
{
    return offline<OrqPyraxP>(18, rev, neb);
}

// A probe sensor of the given revision and radio with a plausible configuration.
void fillDevice(EmulatedDevice *dev, int rev, int neb)
{
    dev->setIdentity(18, rev, neb, 0x0102, hex("0102030405060708"));
    // The fast period is a trailing byte that some revisions lack. Left empty here, it lets one
    // expression build both record sizes.
    const QByteArray fast = OrqPyraxP::hasFastTransmission(rev) ? hex("05") : QByteArray();
    dev->setParam(3, hex("05"));
    dev->setParam(4, hex("00"), true);
    dev->setParam(11, hex("00"));
    dev->setParam(20, hex("003c00"), true);
    // The first 7 bytes are kept and the fast byte is added where it exists, giving 7 or 8.
    // Temperatures are signed hundredths: d0 07 is 2000, or 20.0, then a low limit of 0, a
    // hysteresis of 50 (0.5) and a duration of 3.
    dev->setParam(21, hex("d007000032000300") .left(7) + fast, true);
    // The second probe gets different limits, 10.0 and -1.0 (9c ff is -100), so mixing up the two
    // panels would show.
    dev->setParam(22, hex("e8039cff14000100").left(7) + fast, true);
    dev->setParam(23, hex("11"));
    dev->setParam(24, hex("21"));
    dev->setParam(25, hex("1d009cff"), true);
    dev->setParam(26, hex("e903e803"), true);
    // The input byte packs three fields: the event mode in the low bits, the pull in bits 4 and 5,
    // the trigger in bits 6 and 7. 0x52 is mode 2 (counter), pull 1 (up), trigger 1 (rising).
    dev->setParam(27, hex("52"));
    dev->setParam(28, hex("14"));
    dev->setParam(29, hex("0c"));
    // Parameter 5 holds the radio technology and is given to the multi-radio modules. The LTE-M
    // tests overwrite it with 02.
    if (neb == 13 || neb == 14)
        dev->setParam(5, hex("01"));
    // Revisions without these parameters do not receive them, so the emulated device matches what
    // the page registers.
    if (OrqPyraxP::hasLateParams(rev)) {
        dev->setParam(13, hex("030a"), true);
        dev->setParam(14, hex("01"));
        dev->setParam(18, hex("00"));
        dev->setParam(19, hex("00000078"), true);
        dev->setParam(30, hex("f4010cfe32000000"), true);
        dev->setParam(31, hex("f401"));
        dev->setParam(32, hex("a005"));
        dev->setParam(33, hex("2c010000"));
        dev->setParam(34, hex("0a00"));
    }
    // The length of the temperature answer depends on the revision: the liveValues rows use 8, 4
    // and 6 bytes. The two probes take the first 4, here 2156 and -2126 hundredths.
    const int size = OrqPyraxP::liveTemperatureSize(rev);
    dev->setLiveValue(32, hex("6c08b2f700000000").left(size));
    dev->setLiveValue(34, hex("01"));
    // The largest 32-bit count. Treated as signed it would show as -1, so it checks that the
    // counter is handled as unsigned.
    dev->setLiveValue(33, hex("ffffffff"));
}

} // namespace

void TestPyraxP::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

void TestPyraxP::cleanup()
{
    // Reverse order of creation. The pages are locals of the tests and are already destroyed here.
    delete boxes;
    delete dev;
}

// ---- Revisions and radio modules ------------------------------------------------------

void TestPyraxP::registry_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::addColumn<QList<int>>("registered");
    QTest::addColumn<QList<int>>("order");

    const QList<int> base = {3, 4, 11, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
    // The same ids as above in the order of writing: the probe selection, 23, goes out before the
    // two thresholds, 21 and 22.
    const QList<int> baseOrder = {3, 4, 11, 20, 23, 21, 22, 24, 25, 26, 27, 28, 29};
    const QList<int> late = {13, 14, 18, 19, 31, 32, 33, 34, 30};
    // Shorter than the registered list: 19, 30 and 34 are known to the page but not written in
    // this state. ltemReadWritesExtendedRecord covers the case where 19 is written and 20 is left
    // out.
    const QList<int> lateOrder = {13, 14, 18, 31, 32, 33};
    QTest::newRow("1.0.0 LoRaWAN") << 0x1 << 5 << base << baseOrder;
    QTest::newRow("1.1.0 Sigfox world wide") << 0x100 << 11 << base << baseOrder;
    // A multi-radio module may be in LTE-M, whose record is written under 19.
    QTest::newRow("1.0.6 XEV") << 0x106 << 13 << base + QList<int>{5, 19}
                                << baseOrder + QList<int>{5};
    QTest::newRow("1.1.0 XEV") << 0x110 << 14 << base + QList<int>{5} + late
                                << baseOrder + QList<int>{5} + lateOrder;
}

void TestPyraxP::registry()
{
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(QList<int>, registered);
    QFETCH(QList<int>, order);

    auto p = page(rev, neb);
    // The rows join their lists in a readable order, while registeredIds gives ascending ids. The
    // write order below is compared unsorted because there the order itself is under test.
    std::sort(registered.begin(), registered.end());
    QCOMPARE(registeredIds(p.get()), registered);
    QCOMPARE(writtenIds(p.get()), order);
    QCOMPARE(p->paramName(22), QStringLiteral("Sensor2 (Way 1) Threshold"));
    QCOMPARE(p->paramErrorText(27), QStringLiteral("The setting of input 1 is bad"));
    QVERIFY(p->isParamBuffered(25) && p->isParamBuffered(26) && !p->isParamBuffered(23));
    // The page starts with no probe and no logged channel, the counter view hidden.
    QVERIFY(!child<QCheckBox>(p.get(), "sensor1Enabled")->isChecked());
    // Ways are added by ticking probes or choosing an event mode, so a fresh page must have none.
    QVERIFY(child<WdgDataLoggingCfg>(p.get(), "widgetDataLoggingCfg")->wayBytes().isEmpty());
    QVERIFY(child<QGroupBox>(p.get(), "groupBox_counterView")->isHidden());
    QCOMPARE(child<QLabel>(p.get(), "label_inLevel")->text(), QStringLiteral("N/A"));
}

// ---- Byte layouts -------------------------------------------------------------------

void TestPyraxP::encode_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    // One byte selects both probes: the low half stands for probe 1 and the high half for probe 2.
    QTest::newRow("probe 1 on") << "sensor1Enabled" << QVariant(true) << 23 << hex("01");
    QTest::newRow("probe 2 on") << "sensor2Enabled" << QVariant(true) << 23 << hex("10");
    // The codes start at 1 while the list starts at 0: index 1 becomes code 2 in the low half, and
    // the untouched probe 2 keeps code 1 in the high half.
    QTest::newRow("PT1000 probe 1") << "comboBox_rtdType1" << QVariant(1) << 24 << hex("12");
    // Scaled values are rounded: 0.29 x 100 is 29, 1.001 x 1000 is 1001.
    QTest::newRow("offset 0.29") << "doubleSpinBox_sensor1Offset" << QVariant(0.29) << 25
                                 << hex("1d000000");
    // -1.0 x 100 is -100, or 0xff9c, placed in the second pair of bytes. The first pair stays 0
    // for the untouched probe.
    QTest::newRow("offset -1") << "doubleSpinBox_sensor2Offset" << QVariant(-1.0) << 25
                               << hex("00009cff");
    QTest::newRow("coefficient 1.001") << "doubleSpinBox_sensor1Coef" << QVariant(1.001) << 26
                                       << hex("e903e803");
    // 5.0 x 1000 is 5000, or 0x1388. The first pair, e8 03, is the starting coefficient of 1.000.
    QTest::newRow("coefficient 5") << "doubleSpinBox_sensor2Coef" << QVariant(5.0) << 26
                                   << hex("e8038813");
    // With the event mode at 2 the rest of the byte shows the starting choices: 0xd2 is trigger 3
    // (both edges), pull 1 (up), mode 2. The two rows below change one field of the same starting
    // byte, 0xd0.
    QTest::newRow("counter") << "comboBox_eventMode" << QVariant(2) << 27 << hex("d2");
    QTest::newRow("pull down") << "comboBox_pull" << QVariant(1) << 27 << hex("e0");
    QTest::newRow("falling") << "comboBox_trigger" << QVariant(2) << 27 << hex("90");
    QTest::newRow("bounce") << "spinBox_Bounce" << QVariant(200) << 28 << hex("c8");
    QTest::newRow("vibration bounce") << "bounceTimeSpinBox" << QVariant(500) << 31 << hex("f401");
    // 1440 is 0x05a0, so the field needs two bytes. The other dead time, under 33, takes four.
    QTest::newRow("vibration dead time") << "deadTimeSpinBox" << QVariant(1440) << 32 << hex("a005");
    // A day of dead time, beyond the 99 s of the original form.
    QTest::newRow("dead time") << "DeadTime_spinBox" << QVariant(86400) << 33 << hex("80510100");
}

void TestPyraxP::encode()
{
    QFETCH(QString, widget);
    QFETCH(QVariant, value);
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    // This revision and radio have the late parameters too, so one page serves all the rows,
    // including 31 to 33.
    auto p = page(0x110, 14);
    QObject *w = child<QWidget>(p.get(), qPrintable(widget));
    // The control class decides how the value is set. Combo boxes and buttons have no value
    // property, and Qt would quietly store an unknown one as a dynamic property, leaving the
    // control unchanged.
    if (auto *combo = qobject_cast<QComboBox *>(w))
        combo->setCurrentIndex(value.toInt());
    else if (auto *box = qobject_cast<QAbstractButton *>(w))
        box->setChecked(value.toBool());
    else
        w->setProperty("value", value);
    QCOMPARE(writtenData(p.get(), quint8(id)).toHex(), bytes.toHex());
}

void TestPyraxP::decode_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("widgets");
    QTest::addColumn<QStringList>("shown");

    const QStringList types = {"comboBox_rtdType1", "comboBox_rtdType2"};
    QTest::newRow("PT1000 both") << 24 << hex("22") << types << QStringList{"PT1000", "PT1000"};
    // The low half belongs to probe 1: 0x21 is code 1 (PT100) for it and code 2 (PT1000) for probe
    // 2.
    QTest::newRow("PT100 and PT1000") << 24 << hex("21") << types << QStringList{"PT100", "PT1000"};
    // Unknown types show no item (and go back as read).
    QTest::newRow("unknown types") << 24 << hex("33") << types << QStringList{"", ""};
    const QStringList input = {"comboBox_eventMode", "comboBox_pull", "comboBox_trigger"};
    QTest::newRow("input 0x52") << 27 << hex("52") << input
                                << QStringList{"Counter", "Up", "Rising"};
    QTest::newRow("input 0x90") << 27 << hex("90") << input
                                << QStringList{"Disable", "Up", "Falling"};
    // 0xe1 splits into trigger 3, pull 2 and mode 1, so all three fields differ from those of the
    // 0x90 row above.
    QTest::newRow("input 0xe1") << 27 << hex("e1") << input
                                << QStringList{"Edge", "Down", "Rising/falling"};
    // Fields without item show none.
    QTest::newRow("input mode 3") << 27 << hex("0b") << input << QStringList{"", "", ""};
    // The low half is 9 and not 1, and probe 1 still counts as on. The extra bit has no control
    // but has to go back to the device.
    QTest::newRow("probes 0x19") << 23 << hex("19") << QStringList{"sensor1Enabled", "sensor2Enabled"}
                                 << QStringList{"true", "true"};
    QTest::newRow("probe 2 only") << 23 << hex("10") << QStringList{"sensor1Enabled", "sensor2Enabled"}
                                  << QStringList{"false", "true"};
    QTest::newRow("offsets") << 25 << hex("1d009cff")
                             << QStringList{"doubleSpinBox_sensor1Offset", "doubleSpinBox_sensor2Offset"}
                             << QStringList{"0.29", "-1"};
    // 70 17 is 0x1770, or 6000 thousandths.
    QTest::newRow("coefficients") << 26 << hex("e8037017")
                                  << QStringList{"doubleSpinBox_sensor1Coef", "doubleSpinBox_sensor2Coef"}
                                  << QStringList{"1", "6"};
    // The spin box's minimum reads back as itself; a time below it leaves the spin box.
    QTest::newRow("bounce 5") << 28 << hex("05") << QStringList{"spinBox_Bounce"}
                              << QStringList{"5"};
    // The 10 shown is the value of a fresh page: the loaded 4 does not reach the box, yet the page
    // must still write 4.
    QTest::newRow("bounce 4 leaves") << 28 << hex("04") << QStringList{"spinBox_Bounce"}
                                     << QStringList{"10"};
    QTest::newRow("bounce 20") << 28 << hex("14") << QStringList{"spinBox_Bounce"}
                               << QStringList{"20"};
    QTest::newRow("dead time 300 s") << 33 << hex("2c010000") << QStringList{"DeadTime_spinBox"}
                                     << QStringList{"300"};
}

void TestPyraxP::decode()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, widgets);
    QFETCH(QStringList, shown);

    auto p = page(0x110, 14);
    // asRegistered builds the parameter in the form that the page registered for that id, so the
    // rows need not say whether it is buffered.
    load(p.get(), {asRegistered(p.get(), quint8(id), bytes)});
    for (int i = 0; i < widgets.size(); ++i) {
        QObject *w = child<QWidget>(p.get(), qPrintable(widgets.at(i)));
        // Each kind of control is turned into text so that one column of expected strings covers
        // them. QString::number prints no trailing zeros, which is why the rows say 1 and not
        // 1.000.
        QString text;
        if (auto *combo = qobject_cast<QComboBox *>(w))
            text = combo->currentText();
        else if (auto *box = qobject_cast<QAbstractButton *>(w))
            text = box->isChecked() ? "true" : "false";
        else
            text = QString::number(w->property("value").toDouble());
        // The widget name is part of both strings, so a failure tells which control of the row was
        // wrong.
        QCOMPARE(widgets.at(i) + "=" + text, widgets.at(i) + "=" + shown.at(i));
    }
    // Whatever was shown, the page writes back what it read.
    QCOMPARE(writtenData(p.get(), quint8(id)).toHex(), bytes.toHex());
}

void TestPyraxP::thresholdByRevision_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<QByteArray>("bytes");

    // The fast transmission period came with 1.0.1.
    QTest::newRow("1.0.0") << 0x100 << hex("d0070000320000");
    // One byte longer than the row above: the fast period at the end, 0 because the test leaves
    // its box unticked.
    QTest::newRow("1.0.1") << 0x101 << hex("d007000032000000");
    QTest::newRow("1.1.0") << 0x110 << hex("d007000032000000");
}

void TestPyraxP::thresholdByRevision()
{
    QFETCH(int, rev);
    QFETCH(QByteArray, bytes);

    // The newest revision is run with the multi-radio module and the older ones with LoRaWAN.
    auto p = page(rev, rev >= 0x110 ? 14 : 5);
    auto *panel = child<WdgThresholdCfg>(p.get(), "wThreshold1");
    // Arranges high 20.0, low 0.0 and hysteresis 0.5 through the panel itself. A result of 0 means
    // that the limits were accepted.
    QVERIFY(panel->setThreshold(20.0, 0.0, 0.5, 0, 0, false) == 0);
    panel->setFastSamplingCheckState(Qt::Unchecked);
    QCOMPARE(writtenData(p.get(), 21).toHex(), bytes.toHex());
    // isVisibleTo tells whether the box would be visible if the page were, which works although
    // the page is never shown.
    QCOMPARE(panel->findChild<QCheckBox *>(QStringLiteral("checkBox_FastSampling"))->isVisibleTo(p.get()),
             OrqPyraxP::hasFastTransmission(rev));

    // Read back on a fresh page: the same limits, the same bytes.
    auto copy = page(rev, rev >= 0x110 ? 14 : 5);
    QByteArray record = bytes;
    // Byte 6 is the duration. Setting it to 3 makes the record differ from the one written above,
    // and loading it under 22 proves that both probes use the same layout.
    record[6] = 3;
    load(copy.get(), {OrqParam(22, record, 0)});
    auto *read = child<WdgThresholdCfg>(copy.get(), "wThreshold2");
    QCOMPARE(read->high(), 20.0);
    QCOMPARE(read->low(), 0.0);
    QCOMPARE(read->hysteresis(), 0.5);
    QCOMPARE(read->duration(), 3);
    QCOMPARE(writtenData(copy.get(), 22).toHex(), record.toHex());
}

void TestPyraxP::unshownValuesWrittenBack_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("probe bits beside the probes") << 23 << hex("ff");
    QTest::newRow("input bit 3") << 27 << hex("5a");
    // 0x31 has pull 3 and trigger 0, for which the lists have no item. The byte must survive
    // although two of its three fields cannot be displayed.
    QTest::newRow("input pull 0x30") << 27 << hex("31");
    QTest::newRow("bounce below 10") << 28 << hex("05");
    QTest::newRow("threshold check period") << 29 << hex("3c");
    // 32767 and -32768 hundredths, the ends of the signed 16-bit range: 327.67 and -327.68.
    QTest::newRow("offset beyond the spin box") << 25 << hex("ff7f0080");
    QTest::newRow("coefficient beyond the spin box") << 26 << hex("ffff7017");
}

// Checks the way back alone. What the controls display for such values is the subject of decode.
void TestPyraxP::unshownValuesWrittenBack()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto p = page(0x110, 14);
    load(p.get(), {asRegistered(p.get(), quint8(id), bytes)});
    QCOMPARE(writtenData(p.get(), quint8(id)).toHex(), bytes.toHex());
}

void TestPyraxP::malformedValuesIgnored_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("short offsets") << 0x110 << 25 << hex("1d00");
    // Six bytes where two coefficients need four. The extra length makes the value invalid as a
    // whole: its first four bytes are not used.
    QTest::newRow("long coefficients") << 0x110 << 26 << hex("e903e803e803");
    QTest::newRow("two-byte probes") << 0x110 << 23 << hex("1100");
    QTest::newRow("empty input") << 0x110 << 27 << QByteArray();
    QTest::newRow("short dead time") << 0x110 << 33 << hex("2c01");
    QTest::newRow("threshold without bytes") << 0x110 << 21 << QByteArray();
}

void TestPyraxP::malformedValuesIgnored()
{
    QFETCH(int, rev);
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto p = page(rev, 5);
    // The baseline differs from a fresh page and is loaded in the right sizes for the revision,
    // the threshold being cut to 8 or 7 bytes. A page that reset a parameter on bad input would
    // therefore fail as well.
    load(p.get(), {OrqParam(23, hex("11")), OrqParam(25, hex("0a00f6ff"), 0),
                   OrqParam(26, hex("e903e803"), 0), OrqParam(27, hex("52")),
                   OrqParam(21, hex("e803f4ff1400010000").left(rev >= 0x101 ? 8 : 7), 0)});
    const QList<OrqParam> before = written(p.get());
    load(p.get(), {asRegistered(p.get(), quint8(id), bytes)});
    QCOMPARE(written(p.get()), before);
}

void TestPyraxP::thresholdOfTheOtherRevision_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<int>("duration");
    QTest::addColumn<QByteArray>("edited");

    // Before 1.0.1 the record has no fast period: an 8-byte one shows its first 7 bytes.
    QTest::newRow("8 bytes before 1.0.1") << 0x100 << hex("d007000032000305") << 3
                                          << hex("c4090000320003");
    // From 1.0.1 a 7-byte one reads as if its fast period were 0.
    QTest::newRow("7 bytes from 1.0.1") << 0x110 << hex("d0070000320003") << 3
                                        << hex("c409000032000300");
    // Revision 1.0.3 also writes 8 bytes: once edited, the 7-byte record gains a final 0. The 2
    // before it is the duration that was read.
    QTest::newRow("7 bytes at 1.0.3") << 0x103 << hex("d0070000320002") << 2
                                      << hex("c409000032000200");
    // A longer record keeps what the page knows: the fast period 05 stays after the edit, and the
    // ninth byte, 07, is dropped.
    QTest::newRow("9 bytes from 1.0.1") << 0x110 << hex("d00700003200030507") << 3
                                        << hex("c409000032000305");
}

// A record of the other revision's size is shown and goes back as read until edited.
void TestPyraxP::thresholdOfTheOtherRevision()
{
    QFETCH(int, rev);
    QFETCH(QByteArray, read);
    QFETCH(QByteArray, edited);

    auto p = page(rev, 5);
    // Both probes are switched on along with the threshold, so the panel edited below is enabled.
    load(p.get(), {OrqParam(23, hex("11")), OrqParam(21, read, quint8(0))});
    auto *panel = child<WdgThresholdCfg>(p.get(), "wThreshold1");
    QCOMPARE(panel->high(), 20.0);
    QCOMPARE(panel->hysteresis(), 0.5);
    // QTEST compares with the current row's column of that name, which is why the duration is not
    // fetched above.
    QTEST(panel->duration(), "duration");
    QCOMPARE(writtenData(p.get(), 21).toHex(), read.toHex());
    // Editing one limit makes the page encode the whole record anew at its own size. 25.0 becomes
    // 2500, or c4 09, and the other fields keep their values.
    panel->setHigh(25.0);
    QCOMPARE(writtenData(p.get(), 21).toHex(), edited.toHex());
}

void TestPyraxP::sensorsFollowTheirBoxes()
{
    auto p = page(0x110, 14);
    auto *logging = child<WdgDataLoggingCfg>(p.get(), "widgetDataLoggingCfg");
    auto *offset2 = child<QDoubleSpinBox>(p.get(), "doubleSpinBox_sensor2Offset");
    QVERIFY(!offset2->isEnabled());
    child<QCheckBox>(p.get(), "sensor2Enabled")->setChecked(true);
    QVERIFY(offset2->isEnabled());
    QVERIFY(child<WdgThresholdCfg>(p.get(), "wThreshold2")->isEnabled());
    QCOMPARE(logging->wayBytes(), QList<quint32>{2});
    // Loading has to move the same controls as a click does: both probes on gives two ways of 2
    // bytes, and the 00 loaded next removes them and disables the editors.
    load(p.get(), {OrqParam(23, hex("11"))});
    QCOMPARE(logging->wayBytes(), (QList<quint32>{2, 2}));
    load(p.get(), {OrqParam(23, hex("00"))});
    QVERIFY(logging->wayBytes().isEmpty());
    QVERIFY(!child<QComboBox>(p.get(), "comboBox_rtdType1")->isEnabled());
}

void TestPyraxP::eventModeChannels()
{
    auto p = page(0x110, 14);
    auto *logging = child<WdgDataLoggingCfg>(p.get(), "widgetDataLoggingCfg");
    auto *mode = child<QComboBox>(p.get(), "comboBox_eventMode");
    auto *view = child<QGroupBox>(p.get(), "groupBox_counterView");
    child<QCheckBox>(p.get(), "sensor1Enabled")->setChecked(true);
    // Holds the one 2-byte way of probe 1, the part that must stay the same while the input's way
    // comes and goes.
    const QList<quint32> before = logging->wayBytes();

    mode->setCurrentIndex(1);
    QCOMPARE(logging->wayBytes(), before + QList<quint32>{1});
    QVERIFY(view->isHidden());
    mode->setCurrentIndex(2);
    // The counter's 4-byte way replaces the 1-byte way of the edge mode. A page that merely added
    // ways would have both here.
    QCOMPARE(logging->wayBytes(), before + QList<quint32>{4});
    QVERIFY(!view->isHidden());
    // Disabling the input takes its way out and hides the counter view, leaving the list as it was
    // before the first change.
    mode->setCurrentIndex(0);
    QCOMPARE(logging->wayBytes(), before);
    QVERIFY(view->isHidden());
}

void TestPyraxP::loggingLimits_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::addColumn<bool>("timestamp");
    QTest::addColumn<int>("way");   // the frame size

    // Sigfox 12 bytes (8 with the timestamp); LoRaWAN 36 (32) before 1.0.6, 51 (47) from it.
    QTest::newRow("Sigfox") << 0x1 << 3 << false << 12;
    QTest::newRow("Sigfox timestamp") << 0x1 << 4 << true << 8;
    QTest::newRow("LoRaWAN 1.0.0") << 0x1 << 5 << false << 36;
    QTest::newRow("LoRaWAN 1.0.3 timestamp") << 0x103 << 5 << true << 32;
    QTest::newRow("LoRaWAN 1.0.6") << 0x106 << 5 << false << 51;
    // The row loads no radio technology, so the multi-radio page uses the LoRaWAN limit: 51 less
    // the 4 bytes of the timestamp.
    QTest::newRow("XEV 1.1.0 timestamp") << 0x110 << 14 << true << 47;
}

void TestPyraxP::loggingLimits()
{
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(bool, timestamp);
    QFETCH(int, way);

    auto p = page(rev, neb);
    // Parameter 11 switches the timestamp. Loading it must update the frame limits without any
    // click on the page.
    load(p.get(), {OrqParam(11, quint8(timestamp ? 1 : 0))});
    auto *logging = child<WdgDataLoggingCfg>(p.get(), "widgetDataLoggingCfg");
    child<QSpinBox>(p.get(), "spinBox_DepthHistoric")->setValue(1);
    // A frame carries one byte per frame and one per way beside the samples.
    logging->wayAdd(quint32(way - 2));
    // With a 51-byte frame the way has 49 bytes, and 49 + 1 + 1 just fits.
    QCOMPARE(logging->frameCount(1, 1), 1);
    logging->wayAdd(quint32(way - 1));
    QCOMPARE(logging->frameCount(1, 1), 0);
    QVERIFY(!p->isExtendedLogging());
}

void TestPyraxP::frenchTexts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    QCoreApplication::installTranslator(&french);
    auto p = page(0x110, 14);
    QCOMPARE(child<QGroupBox>(p.get(), "groupBox_4")->title(),
             QString::fromUtf8("Configuration de l'entrée"));
    QCOMPARE(child<QPushButton>(p.get(), "pushButton_resetCounter")->text(),
             QString::fromUtf8("Régler le compteur"));
    QCOMPARE(p->paramName(23), QStringLiteral("Nombre de sondes"));

    // Every name keys its parameter in a file: they stay apart in French too.
    const QList<QString> names = p->paramNames().values();
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());

    // Choices travel as codes, not as texts.
    const QList<OrqParam> config = {OrqParam(24, hex("21")), OrqParam(27, hex("92")),
                                    OrqParam(3, hex("07"))};
    // 0x92 is counter, pull up, falling edge, and 0x21 gives each probe a different type, so the
    // codes cannot match by chance with one shared value.
    load(p.get(), config);
    QCOMPARE(child<QComboBox>(p.get(), "comboBox_eventMode")->currentText(),
             QStringLiteral("Compteur"));
    for (const OrqParam &c : config)
        QCOMPARE(writtenData(p.get(), c.param()).toHex(), c.data().toHex());
    // Other tests compare English texts, so the translator must not stay installed after this one.
    QCoreApplication::removeTranslator(&french);
}

// ---- Against the emulated device ------------------------------------------------------

void TestPyraxP::plugReadEditApply()
{
    fillDevice(dev, 0x110, 14);
    auto p = plug<OrqPyraxP>(dev);
    QCOMPARE(p->orqType(), 18);
    // First live values, taken at once: 21.56 and -21.26 °C, input up, counter full.
    QCOMPARE(child<QLabel>(p.get(), "label_lastTemp1")->text(), QString::fromUtf8("21.6 °C"));
    // Labels have one decimal: -2126 hundredths is -21.26, shown as -21.3.
    QCOMPARE(child<QLabel>(p.get(), "label_lastTemp2")->text(), QString::fromUtf8("-21.3 °C"));

    // What was read is shown.
    QVERIFY(child<QCheckBox>(p.get(), "sensor1Enabled")->isChecked());
    QVERIFY(child<QCheckBox>(p.get(), "sensor2Enabled")->isChecked());
    QCOMPARE(child<QComboBox>(p.get(), "comboBox_rtdType2")->currentText(), QStringLiteral("PT1000"));
    QCOMPARE(child<QDoubleSpinBox>(p.get(), "doubleSpinBox_sensor1Offset")->value(), 0.29);
    QCOMPARE(child<QDoubleSpinBox>(p.get(), "doubleSpinBox_sensor1Coef")->value(), 1.001);
    QCOMPARE(child<QComboBox>(p.get(), "comboBox_eventMode")->currentText(), QStringLiteral("Counter"));
    QCOMPARE(child<QSpinBox>(p.get(), "spinBox_Bounce")->value(), 20);
    QCOMPARE(child<QSpinBox>(p.get(), "DeadTime_spinBox")->value(), 300);
    QCOMPARE(child<WdgThresholdCfg>(p.get(), "wThreshold1")->high(), 20.0);
    QCOMPARE(child<WdgThresholdCfg>(p.get(), "wThreshold2")->low(), -1.0);
    // The counter view is hidden on a new page. It appears here because the input byte that was
    // read, 0x52, selects the counter.
    QVERIFY(!child<QGroupBox>(p.get(), "groupBox_counterView")->isHidden());
    // Polls again, now that the event mode is known from the read, to get the input level and the
    // counter.
    p->updateValues();
    QCOMPARE(child<QLabel>(p.get(), "label_inLevel")->text(), QStringLiteral("Up"));
    QCOMPARE(child<QLabel>(p.get(), "CounterValue")->text(), QStringLiteral("4294967295"));

    // Edit and apply.
    child<QDoubleSpinBox>(p.get(), "doubleSpinBox_sensor2Offset")->setValue(-0.5);
    child<QComboBox>(p.get(), "comboBox_rtdType1")->setCurrentIndex(1);
    // Switches probe 2 off after its offset was edited. The offset is still expected on the device
    // below, so disabled editors are written too.
    child<QCheckBox>(p.get(), "sensor2Enabled")->setChecked(false);
    child<QSpinBox>(p.get(), "DeadTime_spinBox")->setValue(3600);
    QCOMPARE(p->apply(), 0);
    QCOMPARE(boxes->count(), 0);
    // -0.5 x 100 is -50, or 0xffce, in the second pair. The first pair is still the 29 that was
    // read for probe 1.
    QCOMPARE(dev->param(25).toHex(), QByteArray("1d00ceff"));
    QCOMPARE(dev->param(24).toHex(), QByteArray("22"));
    QCOMPARE(dev->param(23).toHex(), QByteArray("01"));
    // 3600 seconds is 0x0e10, with the low byte first in a 4-byte field.
    QCOMPARE(dev->param(33).toHex(), QByteArray("100e0000"));
    QCOMPARE(dev->restartCount(), 0);
}

void TestPyraxP::readThenApplyChangesNothing_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::newRow("1.0.0 LoRaWAN") << 0x1 << 5;
    QTest::newRow("1.0.6 XEV") << 0x106 << 13;
    QTest::newRow("1.1.0 XEV") << 0x110 << 14;
}

void TestPyraxP::readThenApplyChangesNothing()
{
    QFETCH(int, rev);
    QFETCH(int, neb);

    fillDevice(dev, rev, neb);
    // Values no control shows as they are.
    dev->setParam(3, hex("04"));
    dev->setParam(23, hex("19"));
    dev->setParam(24, hex("33"));
    dev->setParam(28, hex("05"));
    dev->setParam(29, hex("3c"));
    if (OrqPyraxP::hasLateParams(rev))
        dev->setParam(33, hex("00000100"));
    auto p = plug<OrqPyraxP>(dev);
    // Taken after the page has read the device and before apply, so that the comparison isolates
    // what apply does to the store.
    const QMap<quint8, QByteArray> before = deviceStore(dev);
    // Without this, writes from an earlier step could satisfy the check that apply wrote anything.
    dev->clearWrites();
    QCOMPARE(p->apply(), 0);
    QVERIFY(!dev->writes().isEmpty());
    for (quint8 id : dev->paramIds())
        QCOMPARE(QString::number(id) + ":" + dev->param(id).toHex(),
                 QString::number(id) + ":" + before.value(id).toHex());
    QCOMPARE(boxes->count(), 0);
}

void TestPyraxP::ltemReadWritesExtendedRecord()
{
    fillDevice(dev, 0x110, 14);
    // Changes the technology from the fixture's 01 to 02, the LTE-M case, for which the logging
    // record is the 5-byte one under 19.
    dev->setParam(5, hex("02"));
    dev->setParam(19, hex("0100001e00"), true);
    int prepared = 0;
    // Counts the requests that prepare the extended record and answers each with status 1 and no
    // data. The counter is captured by reference, and the page is declared after it, so the page
    // is destroyed first.
    dev->setHandler(0xF2, [&prepared](const DeviceEmulator::Request &) {
        ++prepared;
        return QList<DeviceEmulator::Frame>{{1, QByteArray()}};
    });
    auto p = plug<OrqPyraxP>(dev);

    // The technology read switches the page to the extended record, once.
    QVERIFY(p->isExtendedLogging());
    QVERIFY(prepared >= 1);
    const QList<int> ids = writtenIds(p.get());
    // The two logging records exclude each other: once the page has switched, 19 is written in
    // place of 20.
    QVERIFY(ids.contains(19) && !ids.contains(20));
    QCOMPARE(writtenData(p.get(), 19).toHex(), QByteArray("0100001e00"));
    QCOMPARE(child<QSpinBox>(p.get(), "spinBox_DepthHistoric")->value(), 2);
    // The answer to the switch was taken: the live values that follow are in step.
    p->updateValues();
    QCOMPARE(child<QLabel>(p.get(), "label_lastTemp1")->text(), QString::fromUtf8("21.6 °C"));
    QVERIFY(p->isLinkOk());

    dev->clearWrites();
    QCOMPARE(p->apply(), 0);
    QCOMPARE(dev->param(19).toHex(), QByteArray("0100001e00"));
    // The short record on the device still holds the fixture's bytes, which shows that apply left
    // it alone.
    QCOMPARE(dev->param(20).toHex(), QByteArray("003c00"));
}

void TestPyraxP::ltemOverHidStaysInStep()
{
    // Over HID every answer not taken would be read as the next request's.
    fillDevice(dev, 0x110, 14);
    dev->setParam(5, hex("02"));
    dev->setParam(19, hex("0100001e00"), true);
    // Puts a HID transport in front of the same emulated device, so its parameters and request log
    // can still be reached through dev.
    HidEmulatorDevice hid(dev);
    auto *comm = new CommUsbHid;
    QVERIFY(comm->open(HidEmulatorDevice::DefaultVendor, HidEmulatorDevice::DefaultProduct));
    auto p = OrqPage::create<OrqPyraxP>(comm);
    // The page is created by hand on the HID link, so the read is started explicitly. A result
    // below 0 would be a failure.
    QVERIFY(p->reload() >= 0);
    QVERIFY(p->isExtendedLogging());
    QVERIFY(countCommands(dev, 0xF2) >= 1);
    // New temperatures, 1000 and 500 hundredths, replace those of the fixture. A poll that picked
    // up an older answer would still show 21.6 and fail.
    dev->setLiveValue(32, hex("e803f4010000"));
    p->updateValues();
    QCOMPARE(child<QLabel>(p.get(), "label_lastTemp1")->text(), QString::fromUtf8("10.0 °C"));
    QCOMPARE(child<QLabel>(p.get(), "label_lastTemp2")->text(), QString::fromUtf8("5.0 °C"));
    QCOMPARE(child<QLabel>(p.get(), "CounterValue")->text(), QStringLiteral("4294967295"));
    QCOMPARE(p->apply(), 0);
    QCOMPARE(dev->param(19).toHex(), QByteArray("0100001e00"));
    QCOMPARE(boxes->count(), 0);
    // Destroys the page while the HID emulator and the device behind it still exist.
    p.reset();
}

void TestPyraxP::liveValues_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<quint8>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("probe1");
    QTest::addColumn<QString>("probe2");

    const QString degrees = QString::fromUtf8(" °C");
    const QString kept = QStringLiteral("--");
    // This revision answers with 8 bytes. The last four are filled with other values to show that
    // the labels do not depend on them.
    QTest::newRow("1.0.0, 8 bytes") << 0x1 << quint8(1) << hex("6c08b2f711223344")
                                    << "21.6" + degrees << "-21.3" + degrees;
    QTest::newRow("1.0.6, 4 bytes") << 0x106 << quint8(1) << hex("6c08b2f7") << "21.6" + degrees
                                    << "-21.3" + degrees;
    // 0x8000 is the fault code and shows ERROR, while a true zero must still show as 0.0.
    QTest::newRow("1.1.0, 6 bytes") << 0x110 << quint8(1) << hex("00000080ffff") << "0.0" + degrees
                                    << "ERROR";
    QTest::newRow("probe 1 fault") << 0x110 << quint8(1) << hex("0080e803ffff") << "ERROR"
                                   << "10.0" + degrees;
    // Other lengths and statuses leave the labels as they were.
    QTest::newRow("1.0.6, 8 bytes") << 0x106 << quint8(1) << hex("6c08b2f711223344") << kept << kept;
    // Four bytes are right for 1.0.6 but not for 1.1.0: the length has to match the revision
    // exactly, even though both temperatures are there.
    QTest::newRow("1.1.0, 4 bytes") << 0x110 << quint8(1) << hex("6c08b2f7") << kept << kept;
    QTest::newRow("short") << 0x110 << quint8(1) << hex("6c") << kept << kept;
    // The length is right for this revision, so the row depends on the status: with 2 in place of
    // 1 the answer is not displayed.
    QTest::newRow("more follows") << 0x110 << quint8(2) << hex("6c08b2f70000") << kept << kept;
}

void TestPyraxP::liveValues()
{
    QFETCH(int, rev);
    QFETCH(quint8, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, probe1);
    QFETCH(QString, probe2);

    fillDevice(dev, rev, 5);
    // A one-byte answer is too short to be displayed, so the labels keep their initial dashes when
    // the page connects. Rows that expect no change need this starting point.
    dev->setLiveValue(32, hex("ff"));
    auto p = plug<OrqPyraxP>(dev);
    QCOMPARE(child<QLabel>(p.get(), "label_lastTemp1")->text(), QStringLiteral("--"));
    dev->setHandler(32, [=](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{status, answer}};
    });
    p->updateValues();
    QCOMPARE(child<QLabel>(p.get(), "label_lastTemp1")->text(), probe1);
    QCOMPARE(child<QLabel>(p.get(), "label_lastTemp2")->text(), probe2);
    QVERIFY(p->isLinkOk());

    // The input level and counter follow the event mode.
    auto *mode = child<QComboBox>(p.get(), "comboBox_eventMode");
    mode->setCurrentIndex(0);
    // Clears the request log so that the counts cover the next poll alone. With the input disabled
    // the page must ask for neither the level nor the counter.
    dev->clearRequests();
    p->updateValues();
    QCOMPARE(countCommands(dev, 34) + countCommands(dev, 33), 0);
    mode->setCurrentIndex(1);
    dev->setLiveValue(34, hex("00"));
    p->updateValues();
    QCOMPARE(child<QLabel>(p.get(), "label_inLevel")->text(), QStringLiteral("Down"));
    // Edge mode asks for the level, 34, but not for the counter, 33.
    QCOMPARE(countCommands(dev, 33), 0);
    // A typed value stays while the live counter goes to its label.
    mode->setCurrentIndex(2);
    child<QLineEdit>(p.get(), "text_CounterValue")->setText(QStringLiteral("1234"));
    dev->setLiveValue(33, hex("2a000000"));
    p->updateValues();
    QCOMPARE(child<QLabel>(p.get(), "CounterValue")->text(), QStringLiteral("42"));
    QCOMPARE(child<QLineEdit>(p.get(), "text_CounterValue")->text(), QStringLiteral("1234"));
    // Two bytes are too few for the counter, so the label keeps the 42 of the poll before.
    dev->setLiveValue(33, hex("2a00"));
    p->updateValues();
    QCOMPARE(child<QLabel>(p.get(), "CounterValue")->text(), QStringLiteral("42"));
}

void TestPyraxP::counterSet_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("sent"); // empty: refused

    QTest::newRow("zero") << "0" << hex("110100000000");
    // Spaces around the number are accepted. 1234 is 0x04d2, sent as four bytes with the low byte
    // first after the two leading bytes that the accepted rows share.
    QTest::newRow("value") << " 1234 " << hex("1101d2040000");
    QTest::newRow("full") << "4294967295" << hex("1101ffffffff");
    QTest::newRow("letters") << "abc" << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
    QTest::newRow("negative") << "-1" << QByteArray();
    // One more than the largest 32-bit value. It has to be refused and must not wrap around to 0.
    QTest::newRow("too large") << "4294967296" << QByteArray();
    QTest::newRow("fraction") << "12.5" << QByteArray();
}

void TestPyraxP::counterSet()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, sent);

    fillDevice(dev, 0x110, 14);
    // The counter is set by a system request with code 0x11, the first byte of the expected
    // frames. The handler accepts it, so no error message disturbs the count of boxes.
    dev->setSysHandler(0x11, [](const QByteArray &) { return EmulatedDevice::SysAnswer::ok(); });
    auto p = plug<OrqPyraxP>(dev);
    // Connecting may already have sent system requests, so the test compares with the count from
    // before the click.
    const int requestsBefore = dev->sysRequests().size();
    child<QLineEdit>(p.get(), "text_CounterValue")->setText(text);
    QTest::mouseClick(child<QPushButton>(p.get(), "pushButton_resetCounter"), Qt::LeftButton);
    if (sent.isEmpty()) {
        // Refused with a message; nothing goes to the device.
        QCOMPARE(dev->sysRequests().size(), requestsBefore);
        QCOMPARE(boxes->count(), 1);
        // The message must quote the text as it was typed, so the user can see what was refused.
        QVERIFY(boxes->texts().join(' ').contains(text));
    } else {
        QCOMPARE(dev->sysRequests().size(), requestsBefore + 1);
        QCOMPARE(dev->sysRequests().last().toHex(), sent.toHex());
        QCOMPARE(boxes->count(), 0);
    }
}

// ---- Configuration files ------------------------------------------------------------

void TestPyraxP::saveAndLoad()
{
    fillDevice(dev, 0x110, 14);
    auto p = plug<OrqPyraxP>(dev);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pyraxp.oqf"));
    QFile file(path);
    QCOMPARE(p->saveToFile(&file), 0);
    compareFile(p.get(), path);
    // Serves as the reference for both loads below: into the edited page and into a page that has
    // no device.
    const QList<OrqParam> saved = written(p.get());

    // Edits are undone by loading the file back.
    child<QDoubleSpinBox>(p.get(), "doubleSpinBox_sensor1Coef")->setValue(2.5);
    child<QComboBox>(p.get(), "comboBox_pull")->setCurrentIndex(1);
    child<WdgThresholdCfg>(p.get(), "wThreshold1")->setHigh(60);
    // The three edits touch a scaled value, a field inside a packed byte and a threshold record.
    // If none of them changed the written list, loading the file back would prove nothing.
    QVERIFY(written(p.get()) != saved);
    QFile again(path);
    QVERIFY(p->loadFromFile(&again, false) > 0);
    QCOMPARE(written(p.get()), saved);
    QCOMPARE(boxes->count(), 0);

    // An offline page of the model reads the same configuration.
    auto copy = page(0x110, 14);
    QFile third(path);
    QVERIFY(copy->loadFromFile(&third, false) > 0);
    QCOMPARE(written(copy.get()), saved);
}

// Supplies main for this test program, so these tests build and run as an executable of their own.
QTEST_MAIN(TestPyraxP)
#include "tst_pyraxp.moc"
