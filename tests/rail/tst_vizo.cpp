/*
 * Exercises the settings page of a presence detector in two ways. Offline pages get parameter
 * bytes loaded, or widgets set, and are asked which bytes they would write; pages plugged into an
 * emulated device are read, edited, applied and polled for live values. One table of default
 * parameters fills that device and is also the expected content of the bundled configuration file,
 * so a change to it moves several tests at once. The device has to be filled before a page is
 * plugged in. Values that no widget can show come up repeatedly, because reading and applying must
 * not alter them.
 */
#include <QtTest>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

#include "catalogue/OrqList.h"
#include "pages/rail/OrqVIZO.h"
#include "support/EmulatedDevice.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "widgets/WdgThresholdCfg.h"
#include "widgets/dlgOutCalendarCfg.h"

using namespace PageKit;

// The presence page: its parameters and their bytes, the product type, the presence
// mode rule, the calendar with its four states, the three live values, and the page
// against an emulated device.
class TestVizo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void registry_data();
    void registry();
    void bytes_data();
    void bytes();
    void unshownValuesKept_data();
    void unshownValuesKept();
    void productType_data();
    void productType();
    void modeRule_data();
    void modeRule();
    void calendarCodes();
    void scheduleDialog_data();
    void scheduleDialog();
    void repeatOnlyWithLoRaWan();

    void plugReadEditApply();
    void readThenApplyChangesNothing();
    void technologyChangeRestartsNothing();
    void cellularKeepsTheNormalRecord();
    void liveValues_data();
    void liveValues();
    void livePausedForModemTransfers();
    void offlinePageSilent();
    void saveAndLoad();
    void defaultConfig();
    void frenchTexts();

private:
    // Created by init() and deleted by cleanup() around each data row. Tests that work on page()
    // instead of plug() leave the device unused.
    EmulatedDevice *dev = nullptr;
    ModalHelper *boxes = nullptr;
};

namespace {

// The product type, used for the device identity and for the catalogue lookup. It has nothing to
// do with parameter 39, the presence mode, which happens to have the same number.
const int Model = 39;

// Builds a page without a device. The default arguments, revision 1.0.0 and switching module 14,
// match the identity that fillDevice() gives the emulated device.
std::unique_ptr<OrqVIZO> page(int rev = 0x100, int neb = 14)
{
    return offline<OrqVIZO>(Model, rev, neb);
}

// The model's default configuration as the catalogue lists it, in the written order.
const QList<QPair<int, const char *>> defaults = {
    {3, "06"},
    {4, "00"},
    {11, "00"},
    {20, "003c00"},
    {22, "d007000032000000"},
    {23, "401fd007f4010000"},
    {24, "0000"},
    {25, "e803"},
    {5, "01"},
    {28, "8813"},
    {29, "a005"},
    {37, "0000"},
    {38, "02"},
    {39, "03"},
    {30, "1e04387f0301"},
    {31, "1e0438000000"},
    {32, "1e0438000000"},
    {33, "1e0438000000"},
    {34, "1e0438000000"},
    {35, "1e0438000000"},
    {36, "1e0438000000"},
    {13, "0000"},
};

// The expected buffered flag of a parameter. It does not follow from the length: 4 has a single
// byte and is buffered, 25 has two and is not. Both the emulated device and the check of the
// configuration file use it.
bool buffered(quint8 id)
{
    return id == 4 || id == 13 || id == 20 || id == 22 || id == 23 || (id >= 30 && id <= 36);
}

// Call it before plug(), and override single parameters in between. It starts from the default
// table and adds 27 and 40, which the page registers but does not write and which are therefore
// missing from that table.
void fillDevice(EmulatedDevice *dev)
{
    dev->setIdentity(Model, 0x100, 14, 0x110, hex("0102030405060708"));
    for (const auto &d : defaults)
        dev->setParam(quint8(d.first), hex(d.second), buffered(quint8(d.first)));
    dev->setParam(27, hex("0a00"));
    dev->setParam(40, hex("05"));
    // Live values answer the commands 20 to 22 and are separate from the parameters with those
    // numbers. They are little-endian: 0d 08 is 0x080d = 2061 hundredths, shown with one decimal
    // as 20.6, and ad 11 is 0x11ad = 4525, shown as 45.25.
    dev->setLiveValue(20, hex("0d08"));     // 20.6 °C
    dev->setLiveValue(21, hex("ad11"));     // 45.25 %RH
    dev->setLiveValue(22, hex("2a000000")); // 42
}

QComboBox *modeCombo(QObject *p)
{
    return child<QComboBox>(p, "comboBoxVizoMode");
}

// Selects by the visible text, so the text has to be in the language the page was built with. If
// it is unknown, QVERIFY2 marks the test as failed but returns from this helper only. The combo
// box reports a change only if the index differs from the current one.
void choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
}

} // namespace

void TestVizo::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

void TestVizo::cleanup()
{
    delete boxes;
    delete dev;
}

// ---- Parameters ------------------------------------------------------------------------

void TestVizo::registry_data()
{
    QTest::addColumn<int>("neb");
    QTest::addColumn<QList<int>>("registered");
    QTest::addColumn<QList<int>>("order");

    // 27 and 40 appear here but in neither head nor tail, as they are registered without being
    // written. Parameter 5 exists only with the switching module and is written between 25 and 28;
    // 13 comes last, after the seven programs.
    const QList<int> base = {3, 4, 11, 13, 20, 22, 23, 24, 25, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40};
    const QList<int> head = {3, 4, 11, 20, 22, 23, 24, 25};
    const QList<int> tail = {28, 29, 37, 38, 39, 30, 31, 32, 33, 34, 35, 36, 13};
    QTest::newRow("switching module") << 14 << QList<int>{5} + base << head + QList<int>{5} + tail;
    QTest::newRow("LoRaWAN module") << 5 << base << head + tail;
}

void TestVizo::registry()
{
    QFETCH(int, neb);
    QFETCH(QList<int>, registered);
    QFETCH(QList<int>, order);

    auto p = page(0x100, neb);
    // The table puts 5 in front of the other numbers, so the list is sorted first. The written
    // order below is compared as it stands, because the sequence itself is under test.
    std::sort(registered.begin(), registered.end());
    QCOMPARE(registeredIds(p.get()), registered);
    QCOMPARE(writtenIds(p.get()), order);
    QCOMPARE(p->paramName(38),
             QStringLiteral("Number of sampling periods without presence detection before "
                            "reactivating alarms"));
    QCOMPARE(p->paramName(40), QStringLiteral("Type of VIZO"));
    QCOMPARE(p->paramErrorText(40), QStringLiteral("Inexistent VIZO type"));
    QCOMPARE(p->paramName(36), QStringLiteral("Calendar program 7"));
    QVERIFY(p->isParamBuffered(30) && !p->isParamBuffered(39) && !p->isParamBuffered(40));
    // The LED row is hidden and the record is the 3-byte one: LTE-M is never offered.
    QCOMPARE(child<QComboBox>(p.get(), "comboBoxRadioMode")->findText(QStringLiteral("LTEM / NB-IOT")), -1);
    QCOMPARE(writtenData(p.get(), 20).size(), 3);
}

void TestVizo::bytes_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QVariant>("shown");

    // Numbers are little-endian: ce ff is 0xffce, signed -50, in hundredths -0.50; e8 03 is 0x03e8
    // = 1000, in thousandths 1.000; a0 05 is 0x05a0 = 1440.
    QTest::newRow("offset -0.50") << 24 << hex("ceff") << "doubleSpinBox_sensor1Offset" << QVariant(-0.5);
    QTest::newRow("coefficient 1.000") << 25 << hex("e803") << "doubleSpinBox_sensor1Coef" << QVariant(1.0);
    QTest::newRow("bounce 250 ms") << 28 << hex("fa00") << "bounceTimeSpinBox" << QVariant(250);
    QTest::newRow("vibration dead time") << 29 << hex("a005") << "deadTimeSpinBox" << QVariant(1440);
    QTest::newRow("alarm dead time") << 37 << hex("a005") << "spinBox_vizoDeadTime" << QVariant(1440);
    // One byte holds this count, so 255 is its upper end, and the spin box has to reach it.
    QTest::newRow("periods without presence") << 38 << hex("ff") << "spinBox_vizoZeroNbr" << QVariant(255);
    QTest::newRow("mode disabled") << 39 << hex("00") << "comboBoxVizoMode" << QVariant("Disabled");
    QTest::newRow("mode counter") << 39 << hex("02") << "comboBoxVizoMode" << QVariant("Counter");
    QTest::newRow("mode calendar") << 39 << hex("04") << "comboBoxVizoMode" << QVariant("Calendar");
}

// Checks both directions with two pages: bytes loaded into the first must show in the widget, and
// the same value set on the second must produce the same bytes. The second page is new because a
// page can keep loaded bytes as they came, which could hide a wrong encoding.
void TestVizo::bytes()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, widget);
    QFETCH(QVariant, shown);

    auto p = page();
    load(p.get(), {OrqParam(quint8(id), bytes)});
    QObject *w = p->findChild<QObject *>(widget);
    QVERIFY(w);
    // Combo boxes are compared by text. Integer and decimal spin boxes both have a value property,
    // so one branch serves the two.
    if (auto *combo = qobject_cast<QComboBox *>(w))
        QCOMPARE(combo->currentText(), shown.toString());
    else
        QCOMPARE(w->property("value").toDouble(), shown.toDouble());

    auto q = page();
    QObject *v = q->findChild<QObject *>(widget);
    if (auto *combo = qobject_cast<QComboBox *>(v))
        choose(combo, shown.toString());
    else
        v->setProperty("value", shown);
    QCOMPARE(writtenData(q.get(), quint8(id)).toHex(), bytes.toHex());
}

void TestVizo::unshownValuesKept_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    // What no control can show goes back as it came.
    QTest::newRow("keep alive every 10 minutes") << 3 << hex("04");
    // The combo box has entries for the codes 0 to 4, so neither 5 nor 255 can be shown.
    QTest::newRow("presence mode 5") << 39 << hex("05");
    QTest::newRow("presence mode 255") << 39 << hex("ff");
    // Zero means that vibration detection is off, which the page shows by unticking the group box.
    QTest::newRow("vibration off") << 28 << hex("0000");
    // 30 75 is 0x7530 = 30000. Limited to the maximum of the spin box, it would go back changed.
    QTest::newRow("bounce beyond the spin box") << 28 << hex("3075");
    QTest::newRow("alarm dead time beyond") << 37 << hex("ffff");
    QTest::newRow("timestamp 2") << 11 << hex("02");
    QTest::newRow("threshold") << 22 << hex("b80be80364000205");
}

void TestVizo::unshownValuesKept()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto p = page();
    load(p.get(), {asRegistered(p.get(), quint8(id), bytes)});
    // No widget is touched between loading and writing, so a difference could only come from a
    // widget having limited or replaced the value.
    QCOMPARE(writtenData(p.get(), quint8(id)).toHex(), bytes.toHex());
}

void TestVizo::productType_data()
{
    QTest::addColumn<QList<QByteArray>>("values");
    QTest::addColumn<QString>("shown");

    // No value at all and an unlisted one give different texts: before the first read the
    // reference is unknown, whereas the received codes 0 and 7 name an unknown product.
    QTest::newRow("none yet") << QList<QByteArray>{} << "Unknown VIZO reference";
    QTest::newRow("0") << QList<QByteArray>{hex("00")} << "Unknown product";
    QTest::newRow("1") << QList<QByteArray>{hex("01")} << "ORQ-VIZO360-I";
    QTest::newRow("2") << QList<QByteArray>{hex("02")} << "ORQ-VIZO90-I";
    QTest::newRow("3") << QList<QByteArray>{hex("03")} << "ORQ-VIZO180-O";
    QTest::newRow("4") << QList<QByteArray>{hex("04")} << "ORQ-VIZO90-O";
    QTest::newRow("5") << QList<QByteArray>{hex("05")} << "ORQ-QBAR30";
    QTest::newRow("6") << QList<QByteArray>{hex("06")} << "ORQ-QBAR100";
    QTest::newRow("7") << QList<QByteArray>{hex("07")} << "Unknown product";
    // A known code followed by a surplus byte is refused as a whole, so the label stays with 2 and
    // does not move on to 3.
    QTest::newRow("malformed keeps the last") << QList<QByteArray>{hex("02"), hex("0300")} << "ORQ-VIZO90-I";
}

void TestVizo::productType()
{
    QFETCH(QList<QByteArray>, values);
    QFETCH(QString, shown);

    auto p = page();
    // Loaded one after the other, so that a later value meets the state left by the earlier one.
    for (const QByteArray &v : values)
        load(p.get(), {OrqParam(40, v)});
    QCOMPARE(child<QLabel>(p.get(), "textProductType")->text(), shown);
    // Read only: never written.
    QVERIFY(!writtenIds(p.get()).contains(40));
}

void TestVizo::modeRule_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("disabled") << "Disabled" << false;
    QTest::newRow("alarm") << "Alarm" << false;
    QTest::newRow("counter") << "Counter" << false;
    QTest::newRow("mixed") << "Mixed" << false;
    QTest::newRow("calendar") << "Calendar" << true;
}

void TestVizo::modeRule()
{
    QFETCH(QString, mode);
    QFETCH(bool, enabled);

    auto p = page();
    auto *button = child<QPushButton>(p.get(), "pushButton_cfgOutCalendar");
    QVERIFY(!button->isEnabled());
    // Passing through Calendar enables the button, so the other modes must actively disable it
    // again; without this step they could pass on the initial state alone.
    choose(modeCombo(p.get()), QStringLiteral("Calendar"));
    choose(modeCombo(p.get()), mode);
    QCOMPARE(button->isEnabled(), enabled);
    // The presence spin boxes serve their modes and stay enabled.
    QVERIFY(child<QSpinBox>(p.get(), "spinBox_vizoDeadTime")->isEnabled());
    QVERIFY(child<QSpinBox>(p.get(), "spinBox_vizoZeroNbr")->isEnabled());
}

void TestVizo::calendarCodes()
{
    auto p = page();
    // 30 and 35 are programs 0 and 5. In the second, 5a 05 a0 packs 0x5a0 twice, so both times are
    // 1440, or 24:00; 40 is bit 6, Sunday, and 02 and 03 are the two states.
    load(p.get(), {OrqParam(30, hex("1e04387f0301"), 0), OrqParam(35, hex("5a05a0400203"), 0)});
    OutCalendarProgram first = p->programs().program(0);
    QCOMPARE(int(first.start), 480);
    QCOMPARE(int(first.stop), 1080);
    QCOMPARE(int(first.days), 0x7F);
    QCOMPARE(int(first.state1), int(OrqVIZO::ModeMixed));
    QCOMPARE(int(first.state2), int(OrqVIZO::ModeAlarm));
    const OutCalendarProgram sixth = p->programs().program(5);
    QCOMPARE(int(sixth.start), 1440);
    QCOMPARE(int(sixth.stop), 1440);
    QCOMPARE(int(sixth.days), 0x40);
    QCOMPARE(writtenData(p.get(), 35).toHex(), QByteArray("5a05a0400203"));

    // A lone chunk changes its bytes only.
    load(p.get(), {OrqParam(30, hex("1f"), 3)});
    QCOMPARE(writtenData(p.get(), 30).toHex(), QByteArray("1e04381f0301"));
    // Index 4 is the first state, changed from 03 to 02. A parameter after the last program, or an
    // index past byte 5, gives -1 instead of 0. encodeCalendarProgram() counts from 1, so 1 means
    // parameter 30.
    QCOMPARE(p->decodeCalendarProgram(OrqParam(30, hex("02"), 4)), 0);
    QCOMPARE(p->encodeCalendarProgram(1).data().toHex(), QByteArray("1e04381f0201"));
    QCOMPARE(p->decodeCalendarProgram(OrqParam(37, hex("0000"))), -1);
    QCOMPARE(p->decodeCalendarProgram(OrqParam(30, hex("01"), 6)), -1);
}

void TestVizo::scheduleDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("Ok") << true;
    QTest::newRow("Cancel") << false;
}

void TestVizo::scheduleDialog()
{
    QFETCH(bool, accept);

    auto p = page();
    // Mode 4 is Calendar, without which the button would be disabled. Parameter 32 is program 3
    // and starts with no weekday; parameter 30 is program 1, which the dialog must not alter.
    load(p.get(), {OrqParam(39, hex("04")), OrqParam(30, hex("1e04387f0301"), 0),
                   OrqParam(32, hex("1e0438000000"), 0)});
    QString title, startTitle, stopTitle;
    QStringList inside, outside;
    bool ran = false;
    // Set before the click, since click() returns only once the dialog has closed. The texts are
    // copied out here and compared afterwards.
    boxes->answerWith([&](QWidget *w) {
        auto *d = qobject_cast<dlgOutCalendarCfg *>(w);
        QVERIFY(d);
        title = d->windowTitle();
        auto *state1 = child<QListWidget>(d, "listWidget_State1");
        auto *state2 = child<QListWidget>(d, "listWidget_State2");
        for (int i = 0; i < state1->count(); ++i)
            inside << state1->item(i)->text();
        for (int i = 0; i < state2->count(); ++i)
            outside << state2->item(i)->text();
        // Program 3: Sunday, counter inside, mixed outside; then program 4 is shown.
        child<QSpinBox>(d, "spinBox_prgmID")->setValue(3);
        child<QListWidget>(d, "listWidget_weekdays")->item(6)->setCheckState(Qt::Checked);
        // Single choice: a click checks its item alone.
        emit state1->itemClicked(state1->item(2));
        // The position in the list is the state code, so items 2 and 3 end up as the bytes 02 and
        // 03.
        emit state2->itemClicked(state2->item(3));
        // Leaving program 3 before closing checks that its edits are held for all programs and not
        // just for the one on display.
        child<QSpinBox>(d, "spinBox_prgmID")->setValue(4);
        ran = true;
        if (accept)
            d->accept();
        else
            d->reject();
    });
    auto *button = child<QPushButton>(p.get(), "pushButton_cfgOutCalendar");
    QVERIFY(button->isEnabled());
    button->click();
    // After Cancel the bytes would be unchanged even if no dialog had opened; the flag proves that
    // one did.
    QVERIFY(ran);
    QCOMPARE(title, QStringLiteral("Schedule presence mode"));
    // These are the codes 0 to 3. Calendar, code 4, is a mode of the page but not a state a
    // program can choose.
    const QStringList states = {"Deactivated", "Alarm", "Counter", "Mixed"};
    QCOMPARE(inside, states);
    QCOMPARE(outside, states);
    // The times 1e 04 38 are untouched, Sunday is bit 6 or 0x40, then follow counter and mixed.
    QCOMPARE(writtenData(p.get(), 32).toHex(), QByteArray(accept ? "1e0438400203" : "1e0438000000"));
    QCOMPARE(writtenData(p.get(), 30).toHex(), QByteArray("1e04387f0301"));
}

void TestVizo::repeatOnlyWithLoRaWan()
{
    fillDevice(dev);
    dev->setSub33Refused(true);
    // The default table leaves technology 1, LoRaWAN, so these bytes are due for writing until
    // Sigfox is chosen.
    dev->setParam(13, hex("020a"), true);
    auto p = plug<OrqVIZO>(dev);
    QCOMPARE(writtenData(p.get(), 13).toHex(), QByteArray("020a"));
    choose(child<QComboBox>(p.get(), "comboBoxRadioMode"), QStringLiteral("Sigfox"));
    QVERIFY(!writtenIds(p.get()).contains(13));
    // Read while Sigfox is chosen: kept, and written once LoRaWAN is back.
    load(p.get(), {OrqParam(13, hex("0105"), 0)});
    QVERIFY(!writtenIds(p.get()).contains(13));
    choose(child<QComboBox>(p.get(), "comboBoxRadioMode"), QStringLiteral("LoRaWAN"));
    QCOMPARE(writtenData(p.get(), 13).toHex(), QByteArray("0105"));
}

// ---- Against the emulated device -------------------------------------------------------

void TestVizo::plugReadEditApply()
{
    fillDevice(dev);
    // Zero has to show as an unticked vibration box. Ticking it and entering 250 further down then
    // writes fa 00, which is 0x00fa.
    dev->setParam(28, hex("0000"));
    dev->setParam(39, hex("04"));
    auto p = plug<OrqVIZO>(dev);
    QCOMPARE(p->orqType(), Model);
    QCOMPARE(child<QLabel>(p.get(), "label_lastTemp")->text(), QString::fromUtf8("20.6 °C"));
    QCOMPARE(child<QLabel>(p.get(), "label_lastHum")->text(), QStringLiteral("45.25 %RH"));
    QCOMPARE(child<QLabel>(p.get(), "label_lastCounter")->text(), QStringLiteral("42"));
    QCOMPARE(child<QLabel>(p.get(), "textProductType")->text(), QStringLiteral("ORQ-QBAR30"));
    QCOMPARE(modeCombo(p.get())->currentText(), QStringLiteral("Calendar"));
    QVERIFY(child<QPushButton>(p.get(), "pushButton_cfgOutCalendar")->isEnabled());
    QVERIFY(!child<QGroupBox>(p.get(), "vibration_groupBox")->isChecked());
    QCOMPARE(child<QSpinBox>(p.get(), "spinBox_vizoZeroNbr")->value(), 2);
    QCOMPARE(int(p->programs().program(0).state1), int(OrqVIZO::ModeMixed));

    choose(modeCombo(p.get()), QStringLiteral("Alarm"));
    child<QGroupBox>(p.get(), "vibration_groupBox")->setChecked(true);
    child<QSpinBox>(p.get(), "bounceTimeSpinBox")->setValue(250);
    child<QSpinBox>(p.get(), "spinBox_vizoDeadTime")->setValue(30);
    QCOMPARE(p->apply(), 0);
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(dev->param(39).toHex(), QByteArray("01"));
    QCOMPARE(dev->param(28).toHex(), QByteArray("fa00"));
    // 30 is 0x1e, sent low byte first in two bytes. The product type below is compared as well,
    // since applying must leave it as the device reported it.
    QCOMPARE(dev->param(37).toHex(), QByteArray("1e00"));
    QCOMPARE(dev->param(40).toHex(), QByteArray("05"));
    QCOMPARE(dev->restartCount(), 0);
}

void TestVizo::readThenApplyChangesNothing()
{
    fillDevice(dev);
    // These values would be lost if the page simply wrote what its widgets show: 07 has no mode
    // entry, 0000 is vibration off, and six ff bytes hold times of 4095, past 24:00.
    dev->setParam(3, hex("04"));
    dev->setParam(39, hex("07"));
    dev->setParam(28, hex("0000"));
    dev->setParam(38, hex("ff"));
    dev->setParam(34, hex("ffffffffffff"), true);
    auto p = plug<OrqVIZO>(dev);
    // Disabled is only how the unknown 07 is displayed; the comparison below proves that 00 is not
    // written in its place.
    QCOMPARE(modeCombo(p.get())->currentText(), QStringLiteral("Disabled"));
    // Taken after plugging in, so that only the effect of apply() is compared.
    const QMap<quint8, QByteArray> before = deviceStore(dev);
    dev->clearWrites();
    QCOMPARE(p->apply(), 0);
    // If nothing had been written, the comparison that follows would hold trivially.
    QVERIFY(!dev->writes().isEmpty());
    // The number goes in front of the bytes so that a failure message names the parameter.
    for (quint8 id : dev->paramIds())
        QCOMPARE(QString::number(id) + ":" + dev->param(id).toHex(),
                 QString::number(id) + ":" + before.value(id).toHex());
    QCOMPARE(dev->restartCount(), 0);
}

void TestVizo::technologyChangeRestartsNothing()
{
    // The presence detector takes a new technology without a restart from the page.
    fillDevice(dev);
    dev->setSub33Refused(true);
    auto p = plug<OrqVIZO>(dev);
    choose(child<QComboBox>(p.get(), "comboBoxRadioMode"), QStringLiteral("Sigfox"));
    QCOMPARE(p->apply(), 0);
    // Sigfox is technology 0, while the device started with 1, so the change did reach it.
    QCOMPARE(dev->param(5).toHex(), QByteArray("00"));
    QCOMPARE(dev->restartCount(), 0);
    QCOMPARE(boxes->count(), 0);
}

// The presence detector has no extended data-logging parameter: on a cellular device
// it keeps the 3-byte record under parameter 20.
void TestVizo::cellularKeepsTheNormalRecord()
{
    fillDevice(dev);
    dev->setParam(5, hex("02"));
    auto p = plug<OrqVIZO>(dev);
    QVERIFY(!p->isExtendedLogging());
    QCOMPARE(writtenData(p.get(), 20).toHex(), QByteArray("003c00"));
    const QMap<quint8, QByteArray> before = deviceStore(dev);
    QCOMPARE(p->apply(), 0);
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(deviceStore(dev), before);
}

void TestVizo::liveValues_data()
{
    QTest::addColumn<QByteArray>("temperature");
    QTest::addColumn<QByteArray>("humidity");
    QTest::addColumn<QByteArray>("counter");
    QTest::addColumn<QString>("tempText");
    QTest::addColumn<QString>("humText");
    QTest::addColumn<QString>("counterText");

    const QString deg = QString::fromUtf8(" °C");
    QTest::newRow("values") << hex("0d08") << hex("ad11") << hex("2a000000") << "20.6" + deg
                            << "45.25 %RH" << "42";
    // 66 08 is 0x0866 = 2150 and 10 27 is 0x2710 = 10000, shown without decimals as 100. The
    // counter is unsigned, so four ff bytes read 4294967295 and not -1.
    QTest::newRow("2150, full humidity, largest count")
        << hex("6608") << hex("1027") << hex("ffffffff") << "21.5" + deg << "100 %RH" << "4294967295";
    // 00 80 is 0x8000, which stands for a missing measurement in temperature and humidity. The
    // counter has no such marker here, and zero is shown as 0.
    QTest::newRow("no temperature, no humidity") << hex("0080") << hex("0080") << hex("00000000")
                                                 << "N/A" << "N/A" << "0";
    // The length has to match exactly: one byte or three where two are due, and three where four
    // are due, give no value at all.
    QTest::newRow("short answers") << hex("0d") << hex("ad1100") << hex("2a0000") << "N/A" << "N/A"
                                   << "N/A";
    QTest::newRow("empty answers") << QByteArray() << QByteArray() << QByteArray() << "N/A" << "N/A"
                                   << "N/A";
}

void TestVizo::liveValues()
{
    QFETCH(QByteArray, temperature);
    QFETCH(QByteArray, humidity);
    QFETCH(QByteArray, counter);
    QFETCH(QString, tempText);
    QFETCH(QString, humText);
    QFETCH(QString, counterText);

    fillDevice(dev);
    // The device still has its good values at this point, so the labels are filled, and N/A in a
    // later check shows that the old reading was replaced.
    auto p = plug<OrqVIZO>(dev);
    dev->setLiveValue(20, temperature);
    dev->setLiveValue(21, humidity);
    dev->setLiveValue(22, counter);
    // Forgets the requests made while plugging in, so that a single update must account for
    // exactly one of each live command.
    dev->clearRequests();
    p->updateValues();
    QCOMPARE(child<QLabel>(p.get(), "label_lastTemp")->text(), tempText);
    QCOMPARE(child<QLabel>(p.get(), "label_lastHum")->text(), humText);
    QCOMPARE(child<QLabel>(p.get(), "label_lastCounter")->text(), counterText);
    QCOMPARE(countCommands(dev, 20), 1);
    QCOMPARE(countCommands(dev, 21), 1);
    QCOMPARE(countCommands(dev, 22), 1);
    for (const auto &r : dev->requests())
        QVERIFY(r.payload.isEmpty());
    // A short or empty answer counts as a missing value, not as a lost link.
    QVERIFY(p->isLinkOk());
}

void TestVizo::livePausedForModemTransfers()
{
    fillDevice(dev);
    auto p = plug<OrqVIZO>(dev);
    // The first list holds the page's live commands, the same three that liveValues() counts:
    // temperature, humidity and counter.
    checkLivePausedForModem(dev, p.get(), {20, 21, 22}, {22});
}

void TestVizo::offlinePageSilent()
{
    auto p = page();
    QVERIFY(p->isOffline());
    p->updateValues();
    // Two dashes mean that no value was ever requested, unlike N/A, which follows an unusable
    // answer.
    for (const char *label : {"label_lastTemp", "label_lastHum", "label_lastCounter"})
        QCOMPARE(child<QLabel>(p.get(), label)->text(), QStringLiteral("--"));
    QCOMPARE(boxes->count(), 0);
}

// ---- Files -----------------------------------------------------------------------------

void TestVizo::saveAndLoad()
{
    fillDevice(dev);
    // This and the next value differ from the defaults, so a file holding merely the defaults
    // would not pass.
    dev->setParam(33, hex("5a00001f0203"), true);
    dev->setParam(38, hex("07"));
    auto p = plug<OrqVIZO>(dev);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("vizo.oqf"));
    QFile file(path);
    QCOMPARE(p->saveToFile(&file), 0);
    // The reference for both reloads below: the parameters as the page would write them, in that
    // order.
    const QList<OrqParam> saved = written(p.get());
    QVERIFY(differsFromFile(p.get(), path).isEmpty());
    // The product type is the device's, not a setting.
    QVERIFY(!fileParams(path).contains(QStringLiteral("Type of VIZO")));

    choose(modeCombo(p.get()), QStringLiteral("Counter"));
    child<QSpinBox>(p.get(), "spinBox_vizoZeroNbr")->setValue(9);
    load(p.get(), {OrqParam(33, hex("000000000000"), 0)});
    // Makes sure the edits took effect, so that the reload has something to restore.
    QVERIFY(written(p.get()) != saved);
    QFile again(path);
    // The return value is the number of parameters taken from the file, which must be as many as
    // the page writes.
    QCOMPARE(p->loadFromFile(&again, false), saved.size());
    QCOMPARE(written(p.get()), saved);

    // A page that never met the device must reach the same state from the file alone. It has the
    // same revision and module as the device, so both pages write the same set of parameters.
    auto copy = page();
    QFile third(path);
    QCOMPARE(copy->loadFromFile(&third, false), saved.size());
    QCOMPARE(written(copy.get()), saved);
    QCOMPARE(boxes->count(), 0);
}

void TestVizo::defaultConfig()
{
    const QString resource = OrqList::instance()->defaultConfig(Model, 0x100, 14);
    QCOMPARE(resource, QStringLiteral(":/orq/configs/VIZO-QBAR/LW_VIZO_QBAR-1.0.0.oqf"));
    QVERIFY(QFile::exists(resource));

    auto p = page();
    const QJsonObject params = fileParams(resource);
    // An equal count together with a match for each default also rules out extra entries in the
    // file.
    QCOMPARE(params.size(), defaults.size());
    for (const auto &d : defaults) {
        // Entries are keyed by parameter name. If a name in the page changes without the file, the
        // lookup yields an empty object and the data comparison fails.
        const QJsonObject e = params.value(p->paramName(quint8(d.first))).toObject();
        QCOMPARE(QString::number(d.first) + ":" + e.value(QStringLiteral("data")).toString(),
                 QString::number(d.first) + ":" + QString::fromLatin1(d.second));
        QCOMPARE(e.value(QStringLiteral("param")).toInt(), d.first);
        QCOMPARE(e.value(QStringLiteral("isBuf")).toBool(), buffered(quint8(d.first)));
    }

    p->loadDefaultConfig();
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(status(p.get()), QStringLiteral("Load configuration from 'default', has succeeded !"));
    QVERIFY(differsFromFile(p.get(), resource).isEmpty());
    QList<int> order;
    for (const auto &d : defaults)
        order << d.first;
    // QJsonObject sorts its keys, so the order cannot be checked on the file's entries; it is
    // taken from what the page would write.
    QCOMPARE(writtenIds(p.get()), order);
    QCOMPARE(modeCombo(p.get())->currentText(), QStringLiteral("Mixed"));
    QVERIFY(child<QGroupBox>(p.get(), "vibration_groupBox")->isChecked());
    // 88 13 is 0x1388 = 5000. In the same way the hysteresis below comes from f4 01 in parameter
    // 23, 0x01f4 = 500 hundredths.
    QCOMPARE(child<QSpinBox>(p.get(), "bounceTimeSpinBox")->value(), 5000);
    QCOMPARE(child<QSpinBox>(p.get(), "deadTimeSpinBox")->value(), 1440);
    QCOMPARE(child<WdgThresholdCfg>(p.get(), "wThresholdHum")->hysteresis(), 5.0);
    // The file carries no product type, so the label still has the text of a page that has read
    // none.
    QCOMPARE(child<QLabel>(p.get(), "textProductType")->text(), QStringLiteral("Unknown VIZO reference"));
}

void TestVizo::frenchTexts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    // Installed before the page is built, so that its texts are already translated when they are
    // created.
    QCoreApplication::installTranslator(&french);
    auto p = page();
    QCOMPARE(child<QLabel>(p.get(), "textProductType")->text(),
             QString::fromUtf8("Référence VIZO inconnue"));
    QCOMPARE(modeCombo(p.get())->itemText(3), QStringLiteral("Mixte"));
    QCOMPARE(p->paramName(39), QString::fromUtf8("Mode de détection de présence"));
    // Product names stay as they are.
    load(p.get(), {OrqParam(40, hex("06"))});
    QCOMPARE(child<QLabel>(p.get(), "textProductType")->text(), QStringLiteral("ORQ-QBAR100"));

    // Only the texts may depend on the language: the loaded bytes go back unchanged, and the
    // French calendar entry writes 04 just as the English one does.
    const QList<OrqParam> config = {OrqParam(39, hex("02")), OrqParam(3, hex("0a"))};
    load(p.get(), config);
    QCOMPARE(modeCombo(p.get())->currentText(), QStringLiteral("Compteur"));
    for (const OrqParam &c : config)
        QCOMPARE(writtenData(p.get(), c.param()).toHex(), c.data().toHex());
    choose(modeCombo(p.get()), QStringLiteral("Calendrier"));
    QVERIFY(child<QPushButton>(p.get(), "pushButton_cfgOutCalendar")->isEnabled());
    QCOMPARE(writtenData(p.get(), 39).toHex(), QByteArray("04"));
    // A translator applies to the whole application, so this one is taken out again before it goes
    // out of scope.
    QCoreApplication::removeTranslator(&french);
}

QTEST_MAIN(TestVizo)
#include "tst_vizo.moc"
