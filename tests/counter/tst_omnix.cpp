/*
 * Exercises the multi-input node page in two settings: offline, built by offline() from a sub-type
 * and a revision, and live, attached by plug() to an emulated device that fillDevice() has filled.
 * The tests set controls by object name or feed raw parameters through load(), then compare the
 * controls, the bytes the page would write, or the requests and writes the device recorded. The
 * device and the dialog watcher are members rebuilt around each data row, so no device state
 * passes from one row to the next. For a live test the device must hold its values before plug(),
 * because the page reads them there.
 */
#include <QtTest>
#include <climits>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QToolBox>
#include <QTranslator>

#include <memory>

#include "catalogue/OrqList.h"
#include "pages/counter/OrqOmnix.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"

// The multi-input node page: its form, its shape by firmware revision and sub-type,
// its parameters and byte layouts, and the page against an emulated device.
class TestOmnix : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds its tests through these private slots and runs them in the order declared.
    // init() and cleanup() are reserved names, and a slot ending in _data supplies the rows of the
    // slot without that ending. A helper slot with no arguments declared in this section would be
    // run as a test as well.
    void init();
    void cleanup();

    void formControls();
    void formItems_data();
    void formItems();
    void formRanges_data();
    void formRanges();

    void registry_data();
    void registry();
    void repeatUnderEveryTechnology_data();
    void repeatUnderEveryTechnology();
    void inputsBySubtype_data();
    void inputsBySubtype();
    void firstGenerationForm();
    void subtypeForms_data();
    void subtypeForms();
    void sensorItemsOffline_data();
    void sensorItemsOffline();
    void sensorPresence_data();
    void sensorPresence();

    void writeOrder_data();
    void writeOrder();
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void inputBytes_data();
    void inputBytes();
    void sensorsActivation_data();
    void sensorsActivation();
    void analogScaleFollowsInputAtDecoding_data();
    void analogScaleFollowsInputAtDecoding();
    void thresholdRecords_data();
    void thresholdRecords();
    void readThenApplyChangesNothing_data();
    void readThenApplyChangesNothing();

    void modeShapesRow_data();
    void modeShapesRow();
    void analogKindSetsPanel_data();
    void analogKindSetsPanel();
    void exclusiveItems();
    void loggingWays();
    void hiZWarning();
    void sensorSelectionShapesForm_data();
    void sensorSelectionShapesForm();
    void selectorDisabledWithoutSensor();
    void keptSensorLogged();
    void liveValues_data();
    void liveValues();
    void liveFailures();
    void pollEveryFiveSeconds();
    void livePausedForModemTransfers();
    void offlinePageSilent();
    void setCounters_data();
    void setCounters();

    void saveAndLoad_data();
    void saveAndLoad();
    void defaultConfigs_data();
    void defaultConfigs();
    void defaultConfigLoads();

    void frenchTexts();
    void malformedValuesIgnored_data();
    void malformedValuesIgnored();
    void countersThresholdUntouched();

private:
    // Owned by the fixture: created in init(), deleted in cleanup(). A plugged page talks to it
    // and so must be gone first. The pages are locals of the test functions, which ends them in
    // time even when a failed check returns early.
    EmulatedDevice *dev = nullptr;
    // Watches for modal dialogs while a test runs. Tests that expect an operation to pass without
    // asking the user anything compare its count() with 0 afterwards.
    ModalHelper *boxes = nullptr;
};

namespace {

using PageKit::countCommands;
using PageKit::fileParams;
using PageKit::differsFromFile;
using PageKit::warnsAboutRadio;
using PageKit::hex;
using PageKit::load;
using PageKit::written;
using PageKit::writtenData;
using PageKit::writtenIds;

// Builds a page with no device behind it. The fixed 32 and 14 are also what fillDevice() puts in
// the identity by default, so an offline page and a plugged one of the same sub-type and revision
// stand for the same product.
std::unique_ptr<OrqOmnix> offline(int subType, int rev)
{
    return OrqPage::create<OrqOmnix>(32, quint32(subType), quint32(rev), 14);
}

template<typename T>
T *child(QObject *page, const QString &name)
{
    // The search goes to any depth under the page. A missing name ends the whole run through
    // qFatal() because callers use the pointer at once, and QVERIFY cannot serve here: it leaves
    // with a plain return, which a function returning a value does not allow.
    T *w = page->findChild<T *>(name);
    if (!w)
        qFatal("no child %s", qPrintable(name));
    return w;
}

QStringList items(QObject *page, const QString &combo)
{
    // Texts come back in combo order, so a comparison catches a missing item, an extra one and a
    // changed order. Disabled items are listed too; whether an item can be chosen is checked
    // apart, in exclusiveItems().
    auto *c = child<QComboBox>(page, combo);
    QStringList texts;
    for (int i = 0; i < c->count(); ++i)
        texts << c->itemText(i);
    return texts;
}

bool shown(QWidget *page, const QString &name)
{
    // The page is not shown on screen here, so isVisible() would be false for its children.
    // isVisibleTo() answers whether the widget would appear if the page were shown, and takes
    // hidden parents between the two into account.
    return child<QWidget>(page, name)->isVisibleTo(page);
}

// A device of the family with a plausible configuration.
void fillDevice(EmulatedDevice *dev, int subType, int rev, int orqType = 32)
{
    // Later setParam() calls replace what is set here, so a test fills the device first and then
    // changes single ids. The third argument marks buffered parameters and has to agree with the
    // page's isParamBuffered(): ids 4, 13, 20, 21, 22 and 29 in both generations, 24 only from the
    // second on.
    dev->setIdentity(orqType, rev, 14, 0x0102, hex("0102030405060708"), subType);
    dev->setParam(3, hex("05"));
    dev->setParam(4, hex("00"), true);
    dev->setParam(5, hex("01"));
    dev->setParam(11, hex("00"));
    dev->setParam(13, hex("0000"), true);
    dev->setParam(14, hex("01"));
    dev->setParam(20, hex("003c00"), true);
    // Numbers are little-endian. This threshold record starts with the high value, e803 or 1000,
    // then the low value, f401 or 500. With the input set to 0-10 V the page divides by 1000,
    // which gives 1.0 V and 0.5 V; with the other kinds it divides by 100, which gives 10 and 5.
    dev->setParam(21, hex("e803f40164000100"), true);
    dev->setParam(22, hex("b80be803640002" "00"), true);
    // Input 1 analog 0-10 V where it can be, else a counter; input 2 an edge input.
    const bool analog = rev >= OrqOmnix::SecondGeneration && subType != 1 && subType != 5;
    // An input byte holds the mode in its low four bits, then two bits of pull and two of trigger:
    // 52 is mode 2 (Counter 1), pull 1 (Up), trigger 1 (Rising). In mode 6, analog, the upper four
    // bits hold the kind instead, so 26 is 0-10 V.
    dev->setParam(26, analog ? hex("26") : hex("52"));
    // Mode 1 (Edge), pull 1 (Up), trigger 2 (Falling).
    dev->setParam(27, hex("91"));
    dev->setParam(28, hex("0a"));
    dev->setParam(29, hex("0000000000"), true);
    dev->setParam(30, hex("06"));
    dev->setParam(31, hex("0000"));
    dev->setParam(32, hex("1e00"));
    // Ids 24 and 25 change meaning between the generations. In the first they are two-byte
    // numbers, the temperature offset and coefficient; from the second on they are eight-byte
    // records, analog calibration and temperature calibration. The sizes must follow the revision,
    // since the page ignores a value of the wrong size.
    if (rev >= OrqOmnix::SecondGeneration) {
        dev->setParam(18, hex("00"));
        dev->setParam(19, hex("0000003c00"), true);
        dev->setParam(23, hex("6400"));
        dev->setParam(24, hex("00000000" "00000000"), true);
        // Offset and coefficient for one sensor, then the same for the other. Offsets are stored
        // times 100 and coefficients times 1000, so 0000e803 is an offset of 0 and a coefficient
        // of 1.000.
        dev->setParam(25, hex("0000e803" "0000e803"), true);
        // Only the 2QX8 has an analog input 3; elsewhere its threshold is off.
        dev->setParam(33, subType == 3 ? hex("26") : hex("00"));
        dev->setParam(34, hex("00"));
        dev->setParam(35, hex("0a000000"));
        // The two records differ only in byte 6: 01 where the threshold is on, 00 where it is off.
        dev->setParam(36, subType == 3 ? hex("e803f40164000100") : hex("e803f40164000000"), true);
        dev->setParam(37, hex("b80be803640002" "00"), true);
        dev->setParam(38, hex("701720032c0100" "00"), true);
        dev->setParam(39, hex("701720032c0100" "00"), true);
        dev->setParam(40, hex("01"));
    } else {
        dev->setParam(24, hex("0000"));
        dev->setParam(25, hex("e803"));
    }
    // The presence answer has bit 0 for the internal sensor, bit 1 for vibration and bit 2 for the
    // external sensor, so 07 reports all three. Parameter 40 uses another order: there bit 1 is
    // the external sensor and bit 2 is vibration.
    dev->setLiveValue(28, hex("07"));
    dev->setLiveValue(20, hex("00"));
    // One answer carries four 32-bit counters, one for each input, hence 16 bytes. Each of the
    // readings set below it is a two-byte number.
    dev->setLiveValue(27, QByteArray(16, '\0'));
    for (quint8 c = 21; c <= 26; ++c)
        dev->setLiveValue(c, hex("0000"));
}

// Live page on the emulated device, identified and read as the main window does.
std::unique_ptr<OrqOmnix> plug(EmulatedDevice *dev)
{
    // The device's parameters, handlers and presence answer must be in place before this call,
    // since the page identifies the device, reads its parameters and asks for the sensors during
    // it. Live readings are different: they can still be set afterwards, before updateValues().
    return PageKit::plug<OrqOmnix>(dev);
}

OrqParam param(OrqObject *page, quint8 id, const QByteArray &bytes)
{
    // Takes the page's own word for whether an id is buffered and builds the parameter in that
    // form, so a data row needs only an id and its bytes. The answer can depend on the revision:
    // id 24 is buffered from the second generation on and not before.
    return page->isParamBuffered(id) ? OrqParam(id, bytes, 0) : OrqParam(id, bytes);
}

void select(QObject *page, const QString &combo, const QString &text)
{
    // The text must match an item exactly, in the language the page was built in. A failed
    // QVERIFY2 returns from this helper only: the test is marked as failed, but its function goes
    // on. Choosing the item already shown changes nothing and emits no change signal, which is why
    // some tests choose another item first.
    auto *c = child<QComboBox>(page, combo);
    const int index = c->findText(text);
    QVERIFY2(index >= 0, qPrintable(combo + ": " + text));
    c->setCurrentIndex(index);
}

// Sets a control by name from a text: a combo's item, a spin box's value, a group's check.
void setControl(QObject *page, const QString &name, const QString &value)
{
    QObject *w = page->findChild<QObject *>(name);
    // Groups take "on" for checked and any other text for unchecked. The remaining controls go
    // through the Qt property "value", which serves integer and decimal spin boxes alike; a number
    // outside a spin box's range is brought to the nearest limit.
    QVERIFY2(w, qPrintable(name));
    if (auto *c = qobject_cast<QComboBox *>(w))
        select(page, name, value);
    else if (auto *g = qobject_cast<QGroupBox *>(w))
        g->setChecked(value == "on");
    else
        QVERIFY(w->setProperty("value", value.toDouble()));
}

QString controlText(QObject *page, const QString &name)
{
    // The counterpart of setControl(), giving texts in the same form. Numbers are printed with up
    // to six significant digits and no trailing zeros, so an expected value is written "10" and
    // not "10.000", while 10080 and 1.001 come out whole.
    QObject *w = page->findChild<QObject *>(name);
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->isChecked() ? "on" : "off";
    return QString::number(w->property("value").toDouble());
}

} // namespace

// Runs before each data row, not just once for a function, so every row starts with an emulated
// device that has no parameters, handlers or recorded requests from the row before.
void TestOmnix::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

// Runs after a failed row as well. By now the page of the row has gone out of scope, so nothing
// still uses the device when it is deleted.
void TestOmnix::cleanup()
{
    delete boxes;
    delete dev;
}

// ---- Form ---------------------------------------------------------------------------

void TestOmnix::formControls()
{
    auto page = offline(0, 0x110);
    // Controls the codecs and slots address by name.
    const QStringList labels = {
        "label_5", "label_EvtMode", "label_Pull", "label_TiggMode", "label_State", "label_2", "label",
        "DeadTime_label", "warning_hi_z", "SensorSelection_label", "label_6", "label_powerOnTime",
        "bounceTimeLabel", "deadTimeLabel", "txt_offset_temp0", "txt_coef_temp0", "txt_offset_temp1",
        "txt_coef_temp1", "txt_offset_analog0", "txt_coef_analog0", "txt_offset_analog1",
        "txt_coef_analog1", "label_Temperature0", "label_Humidity0", "label_Temperature1",
        "label_Humidity1", "label_Analog0", "label_Analog1"};
    for (const QString &name : labels)
        QVERIFY2(page->findChild<QLabel *>(name), qPrintable(name));
    for (int n = 1; n <= 4; ++n) {
        QCOMPARE(child<QLabel>(page.get(), QString("label_Input%1").arg(n))->text(),
                 QString("Input %1").arg(n));
        // An offline page has read nothing, so its live labels hold a dash. "N/A" is kept for a
        // reading that failed or that does not apply to the input, which liveValues() and
        // liveFailures() check.
        QCOMPARE(child<QLabel>(page.get(), QString("input%1_State").arg(n))->text(), QString("-"));
        auto *counter = child<QLabel>(page.get(), QString("counter%1_State").arg(n));
        QCOMPARE(counter->text(), QString("-"));
        QVERIFY(counter->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(counter->alignment() & Qt::AlignHCenter);
        QVERIFY(page->findChild<QLineEdit *>(QString("counter%1_SetValue").arg(n)));
    }
    for (const char *name : {"label_Temperature0_value", "label_Humidity0_value",
                             "label_Temperature1_value", "label_Humidity1_value",
                             "label_Analog0_value", "label_Analog1_value"})
        QCOMPARE(child<QLabel>(page.get(), name)->text(), QString("-"));
    for (const char *name : {"wThresholdTemp0", "wThresholdHum0", "wThresholdTemp1", "wThresholdHum1",
                             "wThresholdAnalog0", "wThresholdAnalog1"})
        QVERIFY2(page->findChild<WdgThresholdCfg *>(name), name);
    for (const char *name : {"groupBox", "verticalGroupBox", "threshold_groupBox",
                             "temperatureCalibration_groupBox", "analogCalibration_groupBox",
                             "powerControl_groupBox", "vibration_groupBox", "realTime_groupBox"})
        QVERIFY2(page->findChild<QGroupBox *>(name), name);
    QVERIFY(child<QGroupBox>(page.get(), "vibration_groupBox")->isCheckable());
    QCOMPARE(child<QPushButton>(page.get(), "pushButton_resetCounter")->text(),
             QString("Set all counters"));
    QVERIFY(child<QScrollArea>(page.get(), "scrollArea")->widgetResizable());
    auto *tools = child<QToolBox>(page.get(), "toolBox");
    QCOMPARE(tools->count(), 3);
    QCOMPARE(tools->currentIndex(), 0);
    QCOMPARE(tools->itemText(0), QString("General settings"));
    QCOMPARE(tools->itemText(1), QString("Radio settings"));
    QCOMPARE(tools->itemText(2), QString("Time settings"));
    auto *warning = child<QLabel>(page.get(), "warning_hi_z");
    QVERIFY(warning->font().bold());
    QVERIFY(warning->wordWrap());
    // isHidden() reads the label's own state, so this passes only if the warning itself was
    // hidden, not if a parent merely happens to be. The page shows it when a pull is set to Hi-Z,
    // as hiZWarning() checks.
    QVERIFY(warning->isHidden());
}

void TestOmnix::formItems_data()
{
    // These are the full lists, with analog kinds on inputs 1 and 2 only. The first generation and
    // several sub-types cut or replace them, which firstGenerationForm() and subtypeForms() cover.
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QStringList>("expected");

    const QStringList analogModes = {"Disable", "Analog 4-20 mA", "Analog 0-10 V", "Analog 0-100 %",
                                     "Counter 1", "Counter 2", "Counter 3", "Counter 4", "Edge",
                                     "Wirecut"};
    const QStringList digitalModes = {"Disable", "Counter 1", "Counter 2", "Counter 3", "Counter 4",
                                      "Edge", "Wirecut"};
    QTest::newRow("input 1") << "input1_EvtMode" << analogModes;
    QTest::newRow("input 2") << "input2_EvtMode" << analogModes;
    QTest::newRow("input 3") << "input3_EvtMode" << digitalModes;
    QTest::newRow("input 4") << "input4_EvtMode" << digitalModes;
    for (int n = 1; n <= 4; ++n) {
        QTest::addRow("pull %d", n) << QString("input%1_Pull").arg(n)
                                    << QStringList{"Up", "Down", "Hi-Z"};
        QTest::addRow("trigger %d", n) << QString("input%1_TriggMode").arg(n)
                                       << QStringList{"Rising/falling", "Rising", "Falling"};
    }
}

void TestOmnix::formItems()
{
    QFETCH(QString, combo);
    QFETCH(QStringList, expected);

    // A generic second-generation page keeps the form's items.
    auto page = offline(0, 0x110);
    QCOMPARE(items(page.get(), combo), expected);
    // Only the trigger combos carry an icon on each item. A null icon would leave a blank in front
    // of the text without any error, so each one is checked.
    if (combo.contains("TriggMode")) {
        auto *c = child<QComboBox>(page.get(), combo);
        for (int i = 0; i < c->count(); ++i)
            QVERIFY2(!c->itemIcon(i).isNull(), qPrintable(c->itemText(i)));
    }
}

void TestOmnix::formRanges_data()
{
    // Upper limits fit the stored fields. The bounce time is one byte, so it ends at 255. The
    // check period is stored in tens, so 1800 becomes 180 and fits a byte. A power-on time of
    // 60000 fits 16 unsigned bits, and an offset of -100.00 is stored as -10000, which fits 16
    // signed bits.
    QTest::addColumn<QString>("spin");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("decimals");

    QTest::newRow("bounce") << "spinBox_Bounce" << 5.0 << 255.0 << 1.0 << 0;
    // A dead time is 32 bits.
    QTest::newRow("input dead time") << "DeadTime_spinBox" << 0.0 << double(INT_MAX) << 1.0 << 0;
    // The step of 10 matches the stored unit: a value between two tens could not be kept.
    QTest::newRow("check period") << "spinBox_check_period" << 10.0 << 1800.0 << 10.0 << 0;
    QTest::newRow("power on time") << "spinBox_powerOnTime" << 0.0 << 60000.0 << 1.0 << 0;
    QTest::newRow("vibration bounce") << "bounceTimeSpinBox" << 1.0 << 10000.0 << 1.0 << 0;
    QTest::newRow("vibration dead time") << "deadTimeSpinBox" << 1.0 << 10080.0 << 1.0 << 0;
    for (const char *sensor : {"temp0", "temp1", "analog0", "analog1"}) {
        QTest::addRow("%s offset", sensor) << QString("doubleSpinBox_%1Offset").arg(sensor) << -100.0
                                           << 100.0 << 0.01 << 2;
        QTest::addRow("%s coefficient", sensor) << QString("doubleSpinBox_%1Coef").arg(sensor) << 0.0
                                                << 10.0 << 0.001 << 3;
    }
}

void TestOmnix::formRanges()
{
    QFETCH(QString, spin);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, step);
    QFETCH(int, decimals);

    auto page = offline(0, 0x110);
    // The decimal spin box is tried first, and only its branch checks the number of decimals. For
    // an integer spin box that column is not used; its limits are turned into doubles to share the
    // other columns.
    if (auto *d = page->findChild<QDoubleSpinBox *>(spin)) {
        QCOMPARE(d->minimum(), min);
        QCOMPARE(d->maximum(), max);
        QCOMPARE(d->singleStep(), step);
        QCOMPARE(d->decimals(), decimals);
        return;
    }
    auto *s = child<QSpinBox>(page.get(), spin);
    QCOMPARE(double(s->minimum()), min);
    QCOMPARE(double(s->maximum()), max);
    QCOMPARE(double(s->singleStep()), step);
}

// ---- Registry and shape by revision and sub-type ----------------------------------------

void TestOmnix::registry_data()
{
    QTest::addColumn<int>("subType");
    QTest::addColumn<int>("rev");
    QTest::addColumn<QList<int>>("registered");
    QTest::addColumn<QString>("name24");
    QTest::addColumn<QString>("name25");

    const QList<int> first = {3, 4, 5, 11, 13, 14, 20, 21, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32};
    const QList<int> second = {3,  4,  5,  11, 13, 14, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                               27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40};
    // The change of generation lies between revisions 0x100 and 0x101, so these two rows stand on
    // either side of it. Sub-type 0 is the same in both, which leaves the revision as the only
    // cause of the difference.
    QTest::newRow("OMNIX 1.0.0") << 0 << 0x100 << first << "Temperature 0 offset"
                                 << "Temperature 0 coefficient";
    QTest::newRow("OMNIX 1.0.1") << 0 << 0x101 << second << "Analog calibration"
                                 << "Temperature calibration";
    for (int sub = 1; sub <= 5; ++sub)
        QTest::addRow("sub-type %d", sub) << sub << (sub >= 4 ? 0x200 : 0x110) << second
                                          << "Analog calibration" << "Temperature calibration";
}

void TestOmnix::registry()
{
    QFETCH(int, subType);
    QFETCH(int, rev);
    QFETCH(QList<int>, registered);
    QFETCH(QString, name24);
    QFETCH(QString, name25);

    auto page = offline(subType, rev);
    QList<int> ids;
    // The names are compared as a list of ids in ascending order, so the expected lists must be
    // sorted too. An id added to the page without being added to the lists fails here, as does one
    // that is dropped.
    for (quint8 id : page->paramNames().keys())
        ids << id;
    QCOMPARE(ids, registered);
    QCOMPARE(page->paramName(24), name24);
    QCOMPARE(page->paramName(25), name25);
    QCOMPARE(page->paramName(26), QString("Input 1"));
    // Id 40, the activation of the sensors, does not exist in the first generation, so asking for
    // its name there must give an empty text rather than a name borrowed from the other
    // generation.
    QCOMPARE(page->paramName(40).isEmpty(), rev < OrqOmnix::SecondGeneration);
    for (int id : registered)
        QVERIFY2(!page->paramErrorText(quint8(id)).isEmpty(), qPrintable(QString::number(id)));
    for (int id : {4, 13, 20, 21, 22, 29})
        QVERIFY(page->isParamBuffered(quint8(id)));
    // Id 24 is a plain two-byte number in the first generation and a buffered eight-byte record
    // afterwards. Reading or writing it in the wrong form would mix the two layouts up.
    QCOMPARE(page->isParamBuffered(24), rev >= OrqOmnix::SecondGeneration);
    QVERIFY(!page->isParamBuffered(26) && !page->isParamBuffered(5));
}

void TestOmnix::repeatUnderEveryTechnology_data()
{
    QTest::addColumn<int>("subType");
    QTest::addColumn<int>("rev");

    QTest::newRow("OMNIX 1.0.1") << 0 << 0x101;
    QTest::newRow("sub-type 1") << 1 << 0x110;
    QTest::newRow("sub-type 5") << 5 << 0x200;
}

void TestOmnix::repeatUnderEveryTechnology()
{
    QFETCH(int, subType);
    QFETCH(int, rev);

    // The repeat record is shown and written back under Sigfox too.
    auto page = offline(subType, rev);
    // The technology is given first and the repeat record after it in the same list. In 0214 the
    // first byte is the number of repeats, 2; the second has to come back unchanged when the
    // record is written.
    load(page.get(), {OrqParam(5, quint8(XEV_TYPE_SIGFOX)), OrqParam(13, hex("0214"), quint8(0))});
    QCOMPARE(page->currentRadioTechnology(), int(XEV_TYPE_SIGFOX));
    QCOMPARE(child<QSpinBox>(page.get(), "spinBox_repeatNb")->value(), 2);
    QCOMPARE(writtenData(page.get(), 13).toHex(), QByteArray("0214"));
}

void TestOmnix::inputsBySubtype_data()
{
    QTest::addColumn<int>("subType");
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("inputs");
    QTest::addColumn<bool>("extended");

    // An unknown sub-type is treated like the generic product, with 4 inputs and plain thresholds,
    // whatever its revision. Extended thresholds depend on the sub-type alone: the 0x200 of the
    // last row does not bring them.
    QTest::newRow("OMNIX first generation") << 0 << 0x100 << 2 << false;
    QTest::newRow("OMNIX") << 0 << 0x110 << 4 << false;
    QTest::newRow("PLEX4") << 1 << 0x110 << 4 << false;
    QTest::newRow("1QX8") << 2 << 0x110 << 2 << false;
    QTest::newRow("2QX8") << 3 << 0x141 << 4 << false;
    QTest::newRow("HUMO1") << 4 << 0x200 << 1 << true;
    // The product shows a single row, yet two inputs are counted, because the row it shows is that
    // of input 2. subtypeForms() checks that row 1 is hidden and that row 2 is labelled just
    // "Input".
    QTest::newRow("PLEX1") << 5 << 0x200 << 2 << true;
    QTest::newRow("unknown sub-type") << 9 << 0x200 << 4 << false;
}

void TestOmnix::inputsBySubtype()
{
    QFETCH(int, subType);
    QFETCH(int, rev);
    QFETCH(int, inputs);
    QFETCH(bool, extended);

    auto page = offline(subType, rev);
    QCOMPARE(page->inputs(), inputs);
    QCOMPARE(page->hasExtendedThresholds(), extended);
}

void TestOmnix::firstGenerationForm()
{
    auto page = offline(0, 0x100);
    // Neither input offers an analog kind or a wirecut in this generation, and input 2 stops at
    // Counter 2. The pull combos lose "Hi-Z" as well.
    QCOMPARE(items(page.get(), "input1_EvtMode"),
             QStringList({"Disable", "Counter 1", "Counter 2", "Counter 3", "Counter 4", "Edge"}));
    QCOMPARE(items(page.get(), "input2_EvtMode"),
             QStringList({"Disable", "Counter 1", "Counter 2", "Edge"}));
    QCOMPARE(items(page.get(), "input1_Pull"), QStringList({"Up", "Down"}));
    QCOMPARE(items(page.get(), "input2_Pull"), QStringList({"Up", "Down"}));
    // Rows 3 and 4 stay, greyed.
    QVERIFY(shown(page.get(), "input3_EvtMode"));
    QVERIFY(!child<QComboBox>(page.get(), "input3_EvtMode")->isEnabled());
    QVERIFY(!child<QComboBox>(page.get(), "input4_EvtMode")->isEnabled());
    QVERIFY(shown(page.get(), "wThresholdTemp0"));
    QVERIFY(shown(page.get(), "wThresholdAnalog0"));
    for (const char *name : {"wThresholdHum0", "wThresholdTemp1", "wThresholdHum1",
                             "wThresholdAnalog1", "analogCalibration_groupBox",
                             "label_Humidity1_value", "label_Analog1"})
        QVERIFY2(!shown(page.get(), name), name);
    // With no analog kind to choose on the input, the panel falls back to per cent, the unit the
    // page also uses for a live analog reading of an input that is not analog.
    QCOMPARE(child<WdgThresholdCfg>(page.get(), "wThresholdAnalog0")->unit(), QString(" %"));
    // The one temperature sensor is fixed.
    auto *selector = child<QComboBox>(page.get(), "SensorSelection_ComboBox");
    QCOMPARE(selector->currentText(), QString("Internal and External SHT30"));
    QVERIFY(!selector->isEnabled());
}

void TestOmnix::subtypeForms_data()
{
    // The mode lists are compared for inputs 1 to 3 even where a row is hidden, since hiding a row
    // does not empty its combo: sub-type 2 hides input 3 but keeps the full digital list in it.
    QTest::addColumn<int>("subType");
    QTest::addColumn<int>("rev");
    QTest::addColumn<QStringList>("modes1");
    QTest::addColumn<QStringList>("modes2");
    QTest::addColumn<QStringList>("modes3");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("visible");

    const QStringList analog = {"Disable", "Analog 4-20 mA", "Analog 0-10 V", "Analog 0-100 %",
                                "Counter 1", "Counter 2", "Counter 3", "Counter 4", "Edge", "Wirecut"};
    const QStringList digital = {"Disable", "Counter 1", "Counter 2", "Counter 3", "Counter 4",
                                 "Edge", "Wirecut"};
    QTest::newRow("PLEX4") << 1 << 0x110 << analog << analog << digital
                           << QStringList{"SensorSelection_ComboBox", "threshold_groupBox",
                                          "powerControl_groupBox", "realTime_groupBox",
                                          "analogCalibration_groupBox"}
                           << QStringList{"input4_EvtMode", "spinBox_Bounce"};
    QTest::newRow("1QX8") << 2 << 0x110 << analog << digital << digital
                          << QStringList{"input3_EvtMode", "counter4_SetValue", "label_Input3",
                                         "txt_offset_analog1", "doubleSpinBox_analog1Coef"}
                          << QStringList{"input2_EvtMode", "threshold_groupBox"};
    // The second analog input of this sub-type is input 3, while input 2 is digital only. The
    // second analog threshold panel and parameter 36 therefore follow input 3 here.
    QTest::newRow("2QX8") << 3 << 0x141 << analog << digital << analog << QStringList{}
                          << QStringList{"input4_EvtMode", "powerControl_groupBox"};
    // Input 1 has one possible mode, so the page is analog in volts from the start, with no choice
    // by the user. analogKindSetsPanel() relies on this in its row without a combo.
    QTest::newRow("HUMO1") << 4 << 0x200 << QStringList{"Analog 0-10 V"} << analog << digital
                           << QStringList{"input2_EvtMode", "label_Input4", "label_5",
                                          "spinBox_Bounce", "pushButton_resetCounter",
                                          "powerControl_groupBox", "DeadTime_spinBox"}
                           << QStringList{"input1_EvtMode"};
    QTest::newRow("PLEX1") << 5 << 0x200 << analog << QStringList{"Counter 1", "Edge"} << digital
                           << QStringList{"input1_EvtMode", "label_Input1", "input3_EvtMode",
                                          "threshold_groupBox", "powerControl_groupBox",
                                          "realTime_groupBox", "SensorSelection_ComboBox"}
                           << QStringList{"input2_EvtMode", "label_Input2"};
}

void TestOmnix::subtypeForms()
{
    QFETCH(int, subType);
    QFETCH(int, rev);
    QFETCH(QStringList, modes1);
    QFETCH(QStringList, modes2);
    QFETCH(QStringList, modes3);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, visible);

    auto page = offline(subType, rev);
    QCOMPARE(items(page.get(), "input1_EvtMode"), modes1);
    QCOMPARE(items(page.get(), "input2_EvtMode"), modes2);
    QCOMPARE(items(page.get(), "input3_EvtMode"), modes3);
    for (const QString &name : hidden)
        QVERIFY2(!shown(page.get(), name), qPrintable(name));
    for (const QString &name : visible)
        QVERIFY2(shown(page.get(), name), qPrintable(name));
    if (subType == 5)
        QCOMPARE(child<QLabel>(page.get(), "label_Input2")->text(), QString("Input"));
}

void TestOmnix::sensorItemsOffline_data()
{
    // Offline there is no presence answer, so the list depends on the sub-type only. Sub-types 2,
    // 3 and 4 have no external sensor to offer, and sub-type 5 keeps only "Deactivated".
    QTest::addColumn<int>("subType");
    QTest::addColumn<int>("rev");
    QTest::addColumn<QStringList>("expected");

    const QStringList all = {"Deactivated", "Internal SHT30", "External SHT30",
                             "Internal and External SHT30"};
    QTest::newRow("OMNIX") << 0 << 0x110 << all;
    QTest::newRow("PLEX4") << 1 << 0x110 << all;
    QTest::newRow("1QX8") << 2 << 0x110 << QStringList{"Deactivated", "Internal SHT30"};
    QTest::newRow("2QX8") << 3 << 0x110 << QStringList{"Deactivated", "Internal SHT30"};
    QTest::newRow("HUMO1") << 4 << 0x200 << QStringList{"Deactivated", "Internal SHT30"};
    QTest::newRow("PLEX1") << 5 << 0x200 << QStringList{"Deactivated"};
}

void TestOmnix::sensorItemsOffline()
{
    QFETCH(int, subType);
    QFETCH(int, rev);
    QFETCH(QStringList, expected);

    auto page = offline(subType, rev);
    QCOMPARE(items(page.get(), "SensorSelection_ComboBox"), expected);
    // An offline page offers the vibration sensor.
    QVERIFY(!child<QGroupBox>(page.get(), "vibration_groupBox")->isHidden());
    QVERIFY(page->isOffline());
}

void TestOmnix::sensorPresence_data()
{
    // Expected items follow the bits of the answer: 05 has bits 0 and 2, internal and external; 04
    // has the external one alone; 02 has vibration alone, which leaves the selector with
    // "Deactivated".
    QTest::addColumn<int>("subType");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("presence");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("vibration");

    const QStringList all = {"Deactivated", "Internal SHT30", "External SHT30",
                             "Internal and External SHT30"};
    QTest::newRow("all sensors") << 0 << hex("07") << 7 << all << true;
    QTest::newRow("both SHT30") << 0 << hex("05") << 5 << all << false;
    QTest::newRow("external only") << 0 << hex("04") << 4
                                   << QStringList{"Deactivated", "External SHT30"} << false;
    QTest::newRow("vibration only") << 0 << hex("02") << 2 << QStringList{"Deactivated"} << true;
    // Unknown is not absent: a failed read offers every sensor.
    QTest::newRow("two bytes") << 0 << hex("0700") << 0 << all << true;
    QTest::newRow("no answer") << 0 << QByteArray() << 0 << all << true;
    // Sub-types refill the selector whatever the sensors.
    QTest::newRow("1QX8 external only") << 2 << hex("06") << 6
                                        << QStringList{"Deactivated", "Internal SHT30"} << true;
}

void TestOmnix::sensorPresence()
{
    QFETCH(int, subType);
    QFETCH(QByteArray, answer);
    QFETCH(int, presence);
    QFETCH(QStringList, expected);
    QFETCH(bool, vibration);

    fillDevice(dev, subType, 0x110);
    // An empty answer in the row stands for a failed read, so the handler returns a frame with a
    // non-zero status and no data. The presence byte then stays 0, but that 0 must not be taken
    // for a device without sensors, and all of them are offered.
    if (answer.isEmpty())
        dev->setHandler(28, [](const DeviceEmulator::Request &) {
            return QList<DeviceEmulator::Frame>{{quint8(1), QByteArray()}};
        });
    else
        dev->setLiveValue(28, answer);
    auto page = plug(dev);
    // The sensors are asked for once, while the page is being plugged.
    QCOMPARE(countCommands(dev, 28), 1);
    QCOMPARE(int(page->sensorPresenceByte()), presence);
    QCOMPARE(items(page.get(), "SensorSelection_ComboBox"), expected);
    QCOMPARE(!child<QGroupBox>(page.get(), "vibration_groupBox")->isHidden(), vibration);
    // A failed or malformed presence answer counts as unknown sensors, not as a lost connection.
    QVERIFY(page->isLinkOk());
}

// ---- Parameter codecs ------------------------------------------------------------------

void TestOmnix::writeOrder_data()
{
    // The lists give the exact order of writing, not just the set of ids. Ids 19 and 29 are
    // registered for the second generation but stand in none of the lists, so an apply leaves them
    // alone; countersThresholdUntouched() checks 29 on a device.
    QTest::addColumn<int>("subType");
    QTest::addColumn<int>("rev");
    QTest::addColumn<QList<int>>("order");

    QTest::newRow("OMNIX 1.0.0") << 0 << 0x100
                                 << QList<int>{3, 4, 11, 20, 21, 13, 30, 22, 26, 27, 28, 31, 32, 14, 5,
                                               24, 25};
    QTest::newRow("OMNIX 1.1.0") << 0 << 0x110
                                 << QList<int>{3,  4,  11, 20, 21, 13, 30, 22, 26, 27, 33, 34, 28, 31,
                                               32, 14, 5,  18, 35, 36, 37, 38, 39, 40, 25, 24, 23};
    // This sub-type hides the thresholds, the sensor selector, the power control and the analog
    // calibration, and the ids behind them are missing here: 21 to 25, 30 and 36 to 40.
    QTest::newRow("PLEX4") << 1 << 0x110
                           << QList<int>{3, 4, 11, 20, 13, 26, 27, 33, 34, 28, 31, 32, 14, 5, 18, 35};
    QTest::newRow("1QX8") << 2 << 0x110
                          << QList<int>{3,  4,  11, 20, 21, 13, 30, 22, 26, 27, 28,
                                        31, 32, 14, 5,  18, 35, 38, 40, 25, 24, 23};
    // Parameter 36, the threshold of the second analog input, is written straight after 21, the
    // first one. In the generic product it comes much later, after 35.
    QTest::newRow("2QX8") << 3 << 0x141
                          << QList<int>{3,  4,  11, 20, 21, 36, 13, 30, 22, 26, 27, 33, 34, 28,
                                        31, 32, 14, 5,  18, 35, 38, 40, 25, 24, 23};
    QTest::newRow("HUMO1") << 4 << 0x200
                           << QList<int>{3,  4,  11, 20, 21, 13, 30, 22, 26, 28, 31,
                                         32, 14, 5,  18, 35, 38, 40, 25, 24, 23};
    // Parameter 40 is still written although the sensor selector is hidden, because the same byte
    // carries the vibration bit.
    QTest::newRow("PLEX1") << 5 << 0x200
                           << QList<int>{3, 4, 11, 20, 13, 30, 26, 27, 28, 31, 32, 14, 5, 18, 35, 40};
}

void TestOmnix::writeOrder()
{
    QFETCH(int, subType);
    QFETCH(int, rev);
    QFETCH(QList<int>, order);

    auto page = offline(subType, rev);
    QCOMPARE(writtenIds(page.get()), order);
    // Every written parameter has a name in files and apply reports, and its size.
    for (const OrqParam &p : written(page.get())) {
        QVERIFY2(page->isParamDefined(p.param()), qPrintable(QString::number(p.param())));
        QCOMPARE(p.isBuf(), page->isParamBuffered(p.param()));
    }
    // A plain threshold record is 8 bytes. Sub-types 4 and 5 use the extended record of 11, which
    // adds two bytes of dead time and one byte for the delta setting. The ids a product does not
    // write are skipped.
    const int thresholdSize = subType >= 4 ? 11 : 8;
    for (int id : {21, 22, 36, 37, 38, 39}) {
        if (order.contains(id))
            QCOMPARE(writtenData(page.get(), quint8(id)).size(), thresholdSize);
    }
}

void TestOmnix::encode_data()
{
    QTest::addColumn<int>("subType");
    QTest::addColumn<int>("rev");
    QTest::addColumn<QStringList>("settings"); // name=value pairs, applied in order
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("length"); // bytes compared, 0 for all

    // Products are rounded to the nearest integer: 0.29 x 100 is 29, not 28.
    QTest::newRow("analog 1 in volts") << 0 << 0x110
        << QStringList{"input1_EvtMode=Analog 0-10 V", "wThresholdAnalog0.high=2.5"} << 21
        << hex("c409") << 2;
    // Milliamperes and per cent are stored times 100, volts times 1000. Here 12.5 becomes 1250, or
    // 04e2, written e204; in volts 2.5 becomes 2500, or 09c4, written c409.
    QTest::newRow("analog 1 in mA") << 0 << 0x110
        << QStringList{"input1_EvtMode=Analog 4-20 mA", "wThresholdAnalog0.high=12.5"} << 21
        << hex("e204") << 2;
    QTest::newRow("analog 2 follows input 3") << 3 << 0x141
        << QStringList{"input3_EvtMode=Analog 0-10 V", "wThresholdAnalog1.high=2.5"} << 36
        << hex("c409") << 2;
    // Input 1 is in volts, but the second panel belongs to input 3, which is not. The value is
    // therefore stored times 100: 2.5 becomes 250, written fa00, and not the 2500 that following
    // input 1 would give.
    QTest::newRow("analog 2 not volts") << 3 << 0x141
        << QStringList{"input1_EvtMode=Analog 0-10 V", "wThresholdAnalog1.high=2.5"} << 36
        << hex("fa00") << 2;
    // Offset and coefficient of sensor 0, then of sensor 1: -0.5 x 100 is -50 (ceff), 1.001 x 1000
    // is 1001 (e903), 0.29 x 100 is 29 (1d00) and 10 x 1000 is 10000 (1027). Cutting off the
    // decimals instead of rounding would store 28 for the third, as 0.29 x 100 falls just under 29
    // in binary.
    QTest::newRow("temperature calibration") << 0 << 0x110
        << QStringList{"doubleSpinBox_temp0Offset=-0.5", "doubleSpinBox_temp0Coef=1.001",
                       "doubleSpinBox_temp1Offset=0.29", "doubleSpinBox_temp1Coef=10"}
        << 25 << hex("ceffe9031d001027") << 0;
    // The same layout as for temperature, with both extremes of the form: -100 is stored as -10000
    // (f0d8) and a coefficient of 0 as 0000. 2.3 gives 230 (e600) and 0.035 gives 35 (2300).
    QTest::newRow("analog calibration") << 0 << 0x110
        << QStringList{"doubleSpinBox_analog0Offset=2.3", "doubleSpinBox_analog0Coef=0.035",
                       "doubleSpinBox_analog1Offset=-100", "doubleSpinBox_analog1Coef=0"}
        << 24 << hex("e6002300f0d80000") << 0;
    QTest::newRow("first generation offset") << 0 << 0x100
        << QStringList{"doubleSpinBox_temp0Offset=-0.5"} << 24 << hex("ceff") << 0;
    QTest::newRow("first generation coefficient") << 0 << 0x100
        << QStringList{"doubleSpinBox_temp0Coef=1.001"} << 25 << hex("e903") << 0;
    QTest::newRow("check period") << 0 << 0x110 << QStringList{"spinBox_check_period=1800"} << 30
                                  << hex("b4") << 0;
    QTest::newRow("bounce time") << 0 << 0x110 << QStringList{"spinBox_Bounce=200"} << 28 << hex("c8")
                                 << 0;
    QTest::newRow("power on time") << 0 << 0x110 << QStringList{"spinBox_powerOnTime=60000"} << 23
                                   << hex("60ea") << 0;
    QTest::newRow("input dead time") << 0 << 0x110 << QStringList{"DeadTime_spinBox=99"} << 35
                                     << hex("63000000") << 0;
    QTest::newRow("vibration on") << 0 << 0x110
        << QStringList{"vibration_groupBox=on", "bounceTimeSpinBox=500"} << 31 << hex("f401") << 0;
    // A bounce time of 0 means that vibration is off, so an unchecked group writes 0000 whatever
    // the spin box holds. The spin box itself starts at 1 and so cannot produce 0 by accident.
    QTest::newRow("vibration off") << 0 << 0x110
        << QStringList{"bounceTimeSpinBox=500", "vibration_groupBox=off"} << 31 << hex("0000") << 0;
    // Unlike the bounce time, the dead time is written even when the group is unchecked: 10080 is
    // 2760 in hexadecimal, written 6027.
    QTest::newRow("vibration dead time, group off") << 0 << 0x110
        << QStringList{"deadTimeSpinBox=10080", "vibration_groupBox=off"} << 32 << hex("6027") << 0;
    // Pull and trigger are chosen but must not reach the byte: an analog input uses the upper four
    // bits for the kind, so 0-10 V gives 26. Adding the bits of Down and Falling would give a6.
    QTest::newRow("analog input byte") << 0 << 0x110
        << QStringList{"input2_Pull=Down", "input2_TriggMode=Falling", "input2_EvtMode=Analog 0-10 V"}
        << 27 << hex("26") << 0;
    QTest::newRow("counter input byte") << 0 << 0x110
        << QStringList{"input1_EvtMode=Counter 1", "input1_Pull=Up", "input1_TriggMode=Rising"} << 26
        << hex("52") << 0;
    // The form hides pull and trigger for a wirecut, yet they are still written: trigger 3 (both
    // edges), pull 0 (Hi-Z) and mode 7 make c7.
    QTest::newRow("wirecut on input 4") << 0 << 0x110
        << QStringList{"input4_EvtMode=Wirecut", "input4_Pull=Hi-Z", "input4_TriggMode=Rising/falling"}
        << 34 << hex("c7") << 0;
    // Parameter 40 adds 1 for the internal sensor, 2 for the external one and 4 for vibration. The
    // rows that follow take the parts away: the external sensor alone gives 02.
    QTest::newRow("both sensors and vibration") << 0 << 0x110
        << QStringList{"SensorSelection_ComboBox=Internal and External SHT30", "vibration_groupBox=on"}
        << 40 << hex("07") << 0;
    QTest::newRow("external sensor") << 0 << 0x110
        << QStringList{"SensorSelection_ComboBox=External SHT30", "vibration_groupBox=off"} << 40
        << hex("02") << 0;
    QTest::newRow("no sensor") << 0 << 0x110 << QStringList{"SensorSelection_ComboBox=Deactivated"}
                               << 40 << hex("00") << 0;
}

void TestOmnix::encode()
{
    QFETCH(int, subType);
    QFETCH(int, rev);
    QFETCH(QStringList, settings);
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(int, length);

    auto page = offline(subType, rev);
    for (const QString &setting : settings) {
        const QString name = setting.section('=', 0, 0);
        const QString value = setting.section('=', 1);
        // A name ending in ".high" addresses a threshold panel instead of a plain control. The low
        // value is set to 0.5 first, below the high values used in the rows, so the pair is in
        // order.
        if (name.endsWith(".high")) {
            auto *panel = child<WdgThresholdCfg>(page.get(), name.section('.', 0, 0));
            panel->setLow(0.5);
            panel->setHigh(value.toDouble());
        } else {
            setControl(page.get(), name, value);
        }
    }
    // The bytes are those an apply would send. Threshold rows compare only the first two, the high
    // value, so they say nothing about the rest of the record.
    QByteArray data = writtenData(page.get(), quint8(id));
    if (length > 0)
        data = data.left(length);
    QCOMPARE(data.toHex(), bytes.toHex());
}

void TestOmnix::decode_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected"); // name=value
    QTest::addColumn<QByteArray>("writtenBack"); // empty: the bytes read

    QTest::newRow("temperature calibration") << 0x110 << 25 << hex("ceffe9031d001027")
        << QStringList{"doubleSpinBox_temp0Offset=-0.5", "doubleSpinBox_temp0Coef=1.001",
                       "doubleSpinBox_temp1Offset=0.29", "doubleSpinBox_temp1Coef=10"} << QByteArray();
    QTest::newRow("analog calibration") << 0x110 << 24 << hex("e6002300f0d80000")
        << QStringList{"doubleSpinBox_analog0Offset=2.3", "doubleSpinBox_analog0Coef=0.035",
                       "doubleSpinBox_analog1Offset=-100", "doubleSpinBox_analog1Coef=0"} << QByteArray();
    QTest::newRow("first generation offset") << 0x100 << 24 << hex("7b00")
                                             << QStringList{"doubleSpinBox_temp0Offset=1.23"} << QByteArray();
    QTest::newRow("first generation coefficient") << 0x100 << 25 << hex("e903")
                                                  << QStringList{"doubleSpinBox_temp0Coef=1.001"} << QByteArray();
    QTest::newRow("bounce time 10") << 0x110 << 28 << hex("0a") << QStringList{"spinBox_Bounce=10"} << QByteArray();
    // Below the spin box's range: shown and written back as read.
    QTest::newRow("bounce time 3") << 0x110 << 28 << hex("03")
                                   << QStringList{"spinBox_Bounce=3"} << QByteArray();
    QTest::newRow("check period") << 0x110 << 30 << hex("06") << QStringList{"spinBox_check_period=60"} << QByteArray();
    // A read value of 0 lies below the minimum of 10, and a spin box cannot hold a value outside
    // its range. Showing it therefore takes a wider range; with the form's own limits it would
    // turn into 10 and be written back as a change.
    QTest::newRow("check period 0") << 0x110 << 30 << hex("00")
                                    << QStringList{"spinBox_check_period=0"} << QByteArray();
    QTest::newRow("vibration bounce") << 0x110 << 31 << hex("f401")
                                      << QStringList{"bounceTimeSpinBox=500", "vibration_groupBox=on"} << QByteArray();
    // Zero means off: the group is unchecked and the spin box stays at 1, its minimum, because 0
    // is not a duration it can show. Writing still gives 0000, since the unchecked group decides.
    QTest::newRow("vibration off keeps the spin") << 0x110 << 31 << hex("0000")
                                                  << QStringList{"bounceTimeSpinBox=1",
                                                                 "vibration_groupBox=off"} << QByteArray();
    QTest::newRow("vibration dead time") << 0x110 << 32 << hex("6027")
                                         << QStringList{"deadTimeSpinBox=10080"} << QByteArray();
    QTest::newRow("power on time") << 0x110 << 23 << hex("e803")
                                   << QStringList{"spinBox_powerOnTime=1000"} << QByteArray();
    QTest::newRow("input dead time") << 0x110 << 35 << hex("2a000000")
                                     << QStringList{"DeadTime_spinBox=42"} << QByteArray();
    // Beyond the 0-99 of the form before.
    QTest::newRow("input dead time 300 s") << 0x110 << 35 << hex("2c010000")
                                           << QStringList{"DeadTime_spinBox=300"} << QByteArray();
}

void TestOmnix::decode()
{
    QFETCH(int, rev);
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QFETCH(QByteArray, writtenBack);

    auto page = offline(0, rev);
    load(page.get(), {param(page.get(), quint8(id), bytes)});
    // Name and value are compared together, so a failure names the control that differs.
    for (const QString &e : expected) {
        const QString name = e.section('=', 0, 0);
        QCOMPARE(name + "=" + controlText(page.get(), name), e);
    }
    // Reading and writing back must give the same bytes. This is what catches a value that is
    // shown correctly but rounded or clipped on its way out.
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(),
             (writtenBack.isEmpty() ? bytes : writtenBack).toHex());
}

void TestOmnix::inputBytes_data()
{
    // For an analog byte the upper bits are the kind, so the pull and trigger combos are left
    // where they were: 16, 46 and 36 all keep "Down" and "Falling". For other modes they are
    // decoded: a5 is trigger 2, pull 2, mode 5, or Falling, Down, Counter 4.
    QTest::addColumn<QByteArray>("byte");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("pull");
    QTest::addColumn<QString>("trigger");

    // The combos start on "Counter 2", "Down" and "Falling".
    QTest::newRow("analog 4-20 mA") << hex("16") << "Analog 4-20 mA" << "Down" << "Falling";
    QTest::newRow("analog 0-100 %") << hex("46") << "Analog 0-100 %" << "Down" << "Falling";
    QTest::newRow("analog of unknown kind") << hex("36") << "" << "Down" << "Falling";
    QTest::newRow("counter 1, up, rising") << hex("52") << "Counter 1" << "Up" << "Rising";
    // A field without an item shows none: what is shown is what is written.
    QTest::newRow("unassigned mode") << hex("38") << "" << "" << "";
    // Pull 0 is a valid choice, Hi-Z, while trigger 0 has no item and leaves its combo empty.
    QTest::newRow("disable, hi-z") << hex("00") << "Disable" << "Hi-Z" << "";
    QTest::newRow("counter 1 up, no edge") << hex("12") << "Counter 1" << "Up" << "";
    QTest::newRow("edge, both edges") << hex("c1") << "Edge" << "Hi-Z" << "Rising/falling";
    QTest::newRow("counter 4") << hex("a5") << "Counter 4" << "Down" << "Falling";
}

void TestOmnix::inputBytes()
{
    QFETCH(QByteArray, byte);
    QFETCH(QString, mode);
    QFETCH(QString, pull);
    QFETCH(QString, trigger);

    auto page = offline(0, 0x110);
    // The page is moved to known choices first. Without them a combo left untouched could not be
    // told from one that was emptied.
    select(page.get(), "input1_EvtMode", "Counter 2");
    select(page.get(), "input1_Pull", "Down");
    select(page.get(), "input1_TriggMode", "Falling");
    load(page.get(), {OrqParam(26, byte)});
    QCOMPARE(child<QComboBox>(page.get(), "input1_EvtMode")->currentText(), mode);
    QCOMPARE(child<QComboBox>(page.get(), "input1_Pull")->currentText(), pull);
    QCOMPARE(child<QComboBox>(page.get(), "input1_TriggMode")->currentText(), trigger);
    // What the combos cannot show goes back as it was read.
    QCOMPARE(writtenData(page.get(), 26).toHex(), byte.toHex());
}

void TestOmnix::sensorsActivation_data()
{
    // The byte has bit 0 for the internal sensor, bit 1 for the external one and bit 2 for
    // vibration. The rows 03, 02 and f9 have bit 2 clear and still leave the group checked as it
    // was; 00 unchecks it.
    QTest::addColumn<int>("subType");
    QTest::addColumn<QByteArray>("byte");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("vibration");

    // The page starts on "External SHT30" with the vibration group checked.
    QTest::newRow("none") << 0 << hex("00") << "Deactivated" << "off";
    // No temperature sensor chosen is shown so, whatever an earlier choice was.
    QTest::newRow("vibration only") << 0 << hex("04") << "Deactivated" << "on";
    QTest::newRow("internal") << 0 << hex("05") << "Internal SHT30" << "on";
    QTest::newRow("internal and external") << 0 << hex("03") << "Internal and External SHT30"
                                           << "on";
    QTest::newRow("external") << 0 << hex("02") << "External SHT30" << "on";
    // A choice the product does not offer shows none: the internal sensor's item would
    // write 01 if chosen again.
    QTest::newRow("both on a one-sensor product") << 2 << hex("03") << "" << "on";
    // f9 sets bit 0 and five upper bits that no control shows. The selector goes by the low bits,
    // and the upper ones must survive being written: after the user switches everything off, f8
    // remains.
    QTest::newRow("unknown bits") << 0 << hex("f9") << "Internal SHT30" << "on";
}

void TestOmnix::sensorsActivation()
{
    QFETCH(int, subType);
    QFETCH(QByteArray, byte);
    QFETCH(QString, selection);
    QFETCH(QString, vibration);

    auto page = offline(subType, 0x110);
    child<QGroupBox>(page.get(), "vibration_groupBox")->setChecked(true);
    if (subType == 0)
        select(page.get(), "SensorSelection_ComboBox", "External SHT30");
    load(page.get(), {OrqParam(40, byte)});
    QCOMPARE(controlText(page.get(), "SensorSelection_ComboBox"), selection);
    QCOMPARE(controlText(page.get(), "vibration_groupBox"), vibration);
    // Read and applied, the byte goes back as it was.
    QCOMPARE(writtenData(page.get(), 40).toHex(), byte.toHex());

    // A choice of the user is written as shown; bits no control shows stay as read.
    select(page.get(), "SensorSelection_ComboBox", "Deactivated");
    auto *group = child<QGroupBox>(page.get(), "vibration_groupBox");
    // setChecked() emits toggled() but not clicked(), so the signal of a user's click is emitted
    // by hand on the next line.
    group->setChecked(false);
    emit group->clicked(false);
    // Only the three bits behind the controls are cleared. From 03 this leaves 00, from f9 it
    // leaves f8.
    QCOMPARE(writtenData(page.get(), 40).toHex(), QByteArray(1, char(byte.at(0) & 0xf8)).toHex());
}

void TestOmnix::analogScaleFollowsInputAtDecoding_data()
{
    QTest::addColumn<bool>("thresholdFirst");
    QTest::newRow("input first") << false;
    // As in a device read and in a file, whose keys sort "Analog 1 Threshold" first.
    QTest::newRow("threshold first") << true;
}

void TestOmnix::analogScaleFollowsInputAtDecoding()
{
    QFETCH(bool, thresholdFirst);

    // The threshold is read in the scale of the kind its input is given in the same
    // list, whatever their order: 2500 is 2.5 V, not 25 % clipped to 10 V.
    auto page = offline(0, 0x110);
    auto *panel = child<WdgThresholdCfg>(page.get(), "wThresholdAnalog0");
    const OrqParam threshold(21, hex("c409f4010a000100"), 0);
    const OrqParam input(26, hex("26"));
    // Both parameters go in with one call, since the rule is about a single list. Given in two
    // calls, a threshold that came first would be read in the scale of the mode shown at that
    // moment.
    load(page.get(), thresholdFirst ? QList<OrqParam>{threshold, input} : QList<OrqParam>{input, threshold});
    QCOMPARE(child<QComboBox>(page.get(), "input1_EvtMode")->currentText(), QString("Analog 0-10 V"));
    QCOMPARE(panel->high(), 2.5);
    QCOMPARE(panel->low(), 0.5);
    QCOMPARE(writtenData(page.get(), 21).toHex(), QByteArray("c409f4010a000100"));

    // Without an input in the list, the kind shown decides.
    select(page.get(), "input1_EvtMode", "Analog 4-20 mA");
    // Alone in its list, 04e2 or 1250 is divided by 100 because the input shows a milliampere
    // kind, giving 12.5. Divided by 1000 as volts it would be 1.25.
    load(page.get(), {OrqParam(21, hex("e204f4010a000100"), 0)});
    QCOMPARE(panel->high(), 12.5);
}

void TestOmnix::malformedValuesIgnored_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    // The rows include values that are too short, too long and empty. The nine-byte record matters
    // most: it is longer than a plain record but not an extended one, so it must not be read by
    // its first eight bytes.
    QTest::newRow("short threshold") << 22 << hex("b80be8036400");
    QTest::newRow("nine-byte threshold") << 22 << hex("b80be80364000205ff");
    QTest::newRow("short calibration") << 25 << hex("ceffe903");
    QTest::newRow("two-byte input") << 26 << hex("5200");
    QTest::newRow("empty keep alive") << 3 << QByteArray();
    QTest::newRow("three-byte power on time") << 23 << hex("e80300");
    QTest::newRow("short dead time") << 35 << hex("0a00");
    QTest::newRow("two-byte sensors") << 40 << hex("0100");
}

void TestOmnix::malformedValuesIgnored()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    // A value of the wrong size is malformed: what the page shows stays, rather than
    // turning into 0 (threshold off, zero calibration, input disabled).
    auto page = offline(0, 0x110);
    load(page.get(), {OrqParam(22, hex("b80be80364000205"), 0), OrqParam(3, hex("06")),
                      OrqParam(25, hex("ceffe9031d001027"), 0), OrqParam(26, hex("52")),
                      OrqParam(23, hex("e803")), OrqParam(35, hex("0a000000")),
                      OrqParam(40, hex("05"))});
    // The comparison covers everything the page would write, not just the id in question, so a
    // malformed value that disturbs another control is found too.
    const QList<OrqParam> before = written(page.get());
    load(page.get(), {param(page.get(), quint8(id), bytes)});
    QCOMPARE(written(page.get()), before);
}

void TestOmnix::countersThresholdUntouched()
{
    fillDevice(dev, 0, 0x110);
    // A value different from the zeros of fillDevice(), so that resetting the parameter would be
    // noticed.
    dev->setParam(29, hex("0164000000"), true);
    auto page = plug(dev);
    QVERIFY(!writtenIds(page.get()).contains(29));
    // apply() returning 0 means success. The two checks after it differ: the first finds a changed
    // value, the second also finds a write of the same value, which the first would miss.
    QCOMPARE(page->apply(), 0);
    QCOMPARE(dev->param(29).toHex(), QByteArray("0164000000"));
    for (const OrqParam &p : dev->writes())
        QVERIFY(p.param() != 29);
}

void TestOmnix::thresholdRecords_data()
{
    QTest::addColumn<int>("subType");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("deadTime");
    QTest::addColumn<bool>("delta");
    QTest::addColumn<QByteArray>("writtenBack");

    // After the eight plain bytes come the dead time, c800 or 200, and the delta setting, 01.
    QTest::newRow("extended, dead time 200") << 4 << 38 << hex("701720032c010500" "c80001") << 200
                                             << true << hex("701720032c010500" "c80001");
    // An extended page accepts the shorter record, takes the dead time as 0 and delta as off, and
    // writes the full length with three zero bytes added.
    QTest::newRow("extended reads 8 bytes") << 4 << 38 << hex("701720032c010500") << 0 << false
                                            << hex("701720032c010500" "000000");
    // The reverse case: a plain page accepts 11 bytes but neither shows the last three nor writes
    // them back, so the record shrinks to 8.
    QTest::newRow("plain ignores bytes 8 to 10") << 2 << 38 << hex("701720032c010500" "c80001") << 0
                                                 << false << hex("701720032c010500");
    QTest::newRow("plain temperature") << 0 << 37 << hex("b80bf0d8640002" "03") << 0 << false
                                       << hex("b80bf0d8640002" "03");
}

void TestOmnix::thresholdRecords()
{
    QFETCH(int, subType);
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(int, deadTime);
    QFETCH(bool, delta);
    QFETCH(QByteArray, writtenBack);

    auto page = offline(subType, subType >= 4 ? 0x200 : 0x110);
    // The panels of the thresholds count while their sensor is chosen.
    select(page.get(), "SensorSelection_ComboBox",
           subType == 0 ? "Internal and External SHT30" : "Internal SHT30");
    load(page.get(), {OrqParam(quint8(id), bytes, 0)});
    // Parameter 38 belongs to the humidity of the internal sensor and 37 to the temperature of the
    // external one. That is why the row with 37 needs both sensors chosen, which only sub-type 0
    // offers among these rows.
    auto *panel = child<WdgThresholdCfg>(page.get(), id == 38 ? "wThresholdHum0" : "wThresholdTemp1");
    QCOMPARE(panel->deadTime(), deadTime);
    QCOMPARE(panel->isDelta(), delta);
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), writtenBack.toHex());
}

void TestOmnix::readThenApplyChangesNothing_data()
{
    // One row for each product form, as each has its own set of written ids. The row without a
    // presence answer checks that not knowing the sensors does not switch off what the device has
    // on.
    QTest::addColumn<int>("subType");
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("orqType");
    QTest::addColumn<bool>("presenceRead");

    QTest::newRow("OMNIX 1.0.0") << 0 << 0x100 << 32 << true;
    QTest::newRow("OMNIX 1.1.0") << 0 << 0x110 << 32 << true;
    // The internal temperature and humidity thresholds are on in the device.
    QTest::newRow("OMNIX 1.1.0, sensor presence not read") << 0 << 0x110 << 32 << false;
    QTest::newRow("PLEX4") << 1 << 0x110 << 32 << true;
    QTest::newRow("1QX8") << 2 << 0x110 << 32 << true;
    QTest::newRow("2QX8") << 3 << 0x141 << 96 << true;
    QTest::newRow("HUMO1") << 4 << 0x200 << 96 << true;
    QTest::newRow("PLEX1") << 5 << 0x200 << 96 << true;
}

void TestOmnix::readThenApplyChangesNothing()
{
    QFETCH(int, subType);
    QFETCH(int, rev);
    QFETCH(int, orqType);
    QFETCH(bool, presenceRead);

    // The device is first given a full configuration, then values chosen to be hard to keep: modes
    // and pulls without an item, and a sensor choice the product may not offer. A page that writes
    // only what its controls show would change them.
    fillDevice(dev, subType, rev, orqType);
    // Values no control can show as they are.
    dev->setParam(3, hex("04"));   // every 10 minutes
    // Analog of unknown kind where input 2 may be analog, else disabled with a pull
    // not assigned.
    dev->setParam(27, subType <= 1 && rev >= OrqOmnix::SecondGeneration ? hex("36") : hex("b0"));
    if (rev >= OrqOmnix::SecondGeneration) {
        dev->setParam(34, hex("08")); // mode not assigned
        dev->setParam(40, hex("03")); // two sensors, maybe not offered
    }
    // Extends the records of the sub-types with extended thresholds: a dead time of 30 (1e00) and
    // delta on (01). Left at 8 bytes they would come back as 11 and count as changed.
    if (subType >= 4) {
        for (quint8 id : {21, 22, 38})
            dev->setParam(id, dev->param(id) + hex("1e0001"), true);
    }
    if (presenceRead)
        dev->setLiveValue(28, hex("07"));
    else
        dev->setHandler(28, [](const DeviceEmulator::Request &) {
            return QList<DeviceEmulator::Frame>{{quint8(1), QByteArray()}};
        });
    auto page = plug(dev);
    QCOMPARE(page->orqSubType(), subType);
    QMap<quint8, QByteArray> before;
    for (quint8 id : dev->paramIds())
        before[id] = dev->param(id);
    // Clears what plugging may have written, so that the check after apply() speaks of the apply
    // alone.
    dev->clearWrites();
    QCOMPARE(page->apply(), 0);
    // Without this the comparison would also hold if apply() had written nothing at all.
    QVERIFY(!dev->writes().isEmpty());
    for (quint8 id : dev->paramIds())
        QCOMPARE(QString::number(id) + ":" + dev->param(id).toHex(),
                 QString::number(id) + ":" + before.value(id).toHex());
    // Writing an unchanged configuration must not restart the device either, nor ask the user
    // anything.
    QCOMPARE(dev->restartCount(), 0);
    QCOMPARE(boxes->count(), 0);
}

// ---- Form slots ---------------------------------------------------------------------

void TestOmnix::modeShapesRow_data()
{
    // The counter column shows how the page treats an edge input: its counter fields stay visible
    // but the preset is disabled, as it has nothing to preset. Where the row is hidden, the field
    // keeps its enabled state.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("pull");
    QTest::addColumn<bool>("counterShown");
    QTest::addColumn<bool>("counterEnabled");
    QTest::addColumn<bool>("analogGroup");

    QTest::newRow("counter") << "Counter 2" << true << true << true << false;
    QTest::newRow("edge") << "Edge" << true << true << false << false;
    QTest::newRow("disable") << "Disable" << false << false << true << false;
    QTest::newRow("wirecut") << "Wirecut" << false << false << true << false;
    QTest::newRow("analog") << "Analog 0-100 %" << false << false << true << true;
}

void TestOmnix::modeShapesRow()
{
    QFETCH(QString, mode);
    QFETCH(bool, pull);
    QFETCH(bool, counterShown);
    QFETCH(bool, counterEnabled);
    QFETCH(bool, analogGroup);

    // Input 2: an analog kind there shows the calibration group but no row of its own.
    auto page = offline(0, 0x110);
    // Starts from a mode that none of the rows use, so the next choice is a real change and the
    // page reshapes the row.
    select(page.get(), "input2_EvtMode", "Counter 1");
    select(page.get(), "input2_EvtMode", mode);
    QCOMPARE(shown(page.get(), "input2_Pull"), pull);
    QCOMPARE(shown(page.get(), "input2_TriggMode"), pull);
    QCOMPARE(shown(page.get(), "input2_State"), pull);
    QCOMPARE(shown(page.get(), "counter2_State"), counterShown);
    QCOMPARE(shown(page.get(), "counter2_SetValue"), counterShown);
    QCOMPARE(child<QLineEdit>(page.get(), "counter2_SetValue")->isEnabled(), counterEnabled);
    // On input 2 an analog kind opens the calibration group alone. Offset, threshold panel and
    // live value belong to inputs 1 and 3 and must stay hidden.
    QCOMPARE(shown(page.get(), "analogCalibration_groupBox"), analogGroup);
    QVERIFY(!shown(page.get(), "wThresholdAnalog0"));
    QVERIFY(!shown(page.get(), "wThresholdAnalog1"));
    QVERIFY(!shown(page.get(), "doubleSpinBox_analog0Offset"));
    QVERIFY(!shown(page.get(), "label_Analog1_value"));
}

void TestOmnix::analogKindSetsPanel_data()
{
    // The first panel follows input 1 and the second follows input 3. The unit comes from the kind
    // chosen, with a leading space, as the panel uses it as a suffix.
    QTest::addColumn<int>("subType");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("input 1 in mA") << 0 << "input1_EvtMode" << "Analog 4-20 mA" << "wThresholdAnalog0"
                                   << " mA" << QStringList{"doubleSpinBox_analog0Coef", "label_Analog0_value"};
    QTest::newRow("input 1 in V") << 2 << "input1_EvtMode" << "Analog 0-10 V" << "wThresholdAnalog0"
                                  << " V" << QStringList{"txt_offset_analog0", "label_Analog0"};
    QTest::newRow("input 3 in %") << 3 << "input3_EvtMode" << "Analog 0-100 %" << "wThresholdAnalog1"
                                  << " %" << QStringList{"doubleSpinBox_analog1Offset", "label_Analog1_value"};
    QTest::newRow("HUMO1 from the start") << 4 << "" << "Analog 0-10 V" << "wThresholdAnalog0" << " V"
                                          << QStringList{"analogCalibration_groupBox", "txt_coef_analog0"};
}

void TestOmnix::analogKindSetsPanel()
{
    QFETCH(int, subType);
    QFETCH(QString, combo);
    QFETCH(QString, kind);
    QFETCH(QString, panel);
    QFETCH(QString, unit);
    QFETCH(QStringList, rows);

    auto page = offline(subType, subType == 4 ? 0x200 : 0x110);
    if (!combo.isEmpty())
        select(page.get(), combo, kind);
    auto *p = child<WdgThresholdCfg>(page.get(), panel);
    QVERIFY(p->isVisibleTo(page.get()));
    QCOMPARE(p->unit(), unit);
    QCOMPARE(p->decimals(), 2);
    QCOMPARE(p->isExtended(), subType == 4);
    for (const QString &name : rows)
        QVERIFY2(shown(page.get(), name), qPrintable(name));
    QVERIFY(shown(page.get(), "analogCalibration_groupBox"));
    // An analog input has no pull, so the pull combo of the same row must be gone: input 1 for the
    // first panel, input 3 for the second.
    const QString pull = panel == "wThresholdAnalog0" ? "input1_Pull" : "input3_Pull";
    QVERIFY(!shown(page.get(), pull));
}

void TestOmnix::exclusiveItems()
{
    auto page = offline(0, 0x110);
    const auto enabled = [&](const QString &combo, const QString &text) {
        auto *c = child<QComboBox>(page.get(), combo);
        // A combo box filled through its own items stores them in a QStandardItemModel, which is
        // where single items are enabled or disabled; QComboBox has no call of its own for it.
        auto *model = qobject_cast<QStandardItemModel *>(c->model());
        return model->item(c->findText(text))->isEnabled();
    };
    // A counter can be chosen on one input at a time. The input that has it keeps the item
    // enabled, otherwise its own choice would look unavailable.
    select(page.get(), "input1_EvtMode", "Counter 2");
    for (const char *other : {"input2_EvtMode", "input3_EvtMode", "input4_EvtMode"})
        QVERIFY2(!enabled(other, "Counter 2"), other);
    QVERIFY(enabled("input1_EvtMode", "Counter 2"));
    // Moving away from the counter frees it again for all four inputs.
    select(page.get(), "input1_EvtMode", "Edge");
    for (const char *combo : {"input1_EvtMode", "input2_EvtMode", "input3_EvtMode", "input4_EvtMode"})
        QVERIFY2(enabled(combo, "Counter 2"), combo);

    // A configuration with a counter on two inputs is shown as read.
    load(page.get(), {OrqParam(26, hex("54")), OrqParam(33, hex("54"))});
    // The rule limits what the user can choose, not what is read. 54 is mode 4, Counter 3, on both
    // inputs, and changing one of them on loading would alter the device's configuration at the
    // next apply.
    QCOMPARE(controlText(page.get(), "input1_EvtMode"), QString("Counter 3"));
    QCOMPARE(controlText(page.get(), "input3_EvtMode"), QString("Counter 3"));
}

void TestOmnix::loggingWays()
{
    auto page = offline(0, 0x110);
    select(page.get(), "SensorSelection_ComboBox", "Internal and External SHT30");
    select(page.get(), "input1_EvtMode", "Analog 4-20 mA");
    select(page.get(), "input2_EvtMode", "Counter 1");
    select(page.get(), "input3_EvtMode", "Edge");
    select(page.get(), "input4_EvtMode", "Edge");
    auto *logging = child<WdgDataLoggingCfg>(page.get(), "widgetDataLoggingCfg");
    // Bytes per logged channel: 2 for the analog input, 4 for the counter, a single 1 shared by
    // the two edge inputs, then 2 for temperature and 2 for humidity of each sensor. That makes 15
    // bytes a sample.
    QCOMPARE(logging->wayBytes(), QList<quint32>({2, 4, 1, 2, 2, 2, 2}));
    QCOMPARE(page->currentModeTexts(),
             QStringList({"Analog 4-20 mA", "Counter 1", "Edge", "Edge"}));
    // This byte uses the bits of the presence answer, with the external sensor at bit 2: both
    // sensors give 5, the external one alone gives 4. Parameter 40 would have 3 and 2 for the same
    // choices.
    QCOMPARE(int(page->sensorSelectionByte()), 5);
    select(page.get(), "SensorSelection_ComboBox", "External SHT30");
    // One sensor less removes its two channels, temperature and humidity, and the sample goes from
    // 15 to 11 bytes.
    QCOMPARE(logging->wayBytes(), QList<quint32>({2, 4, 1, 2, 2}));
    QCOMPARE(int(page->sensorSelectionByte()), 4);
}

void TestOmnix::hiZWarning()
{
    auto page = offline(0, 0x110);
    QVERIFY(!shown(page.get(), "warning_hi_z"));
    // One input is enough to bring the warning up. It goes again once no input is left on Hi-Z, so
    // the default pulls of the page must not include it.
    select(page.get(), "input3_Pull", "Hi-Z");
    QVERIFY(shown(page.get(), "warning_hi_z"));
    select(page.get(), "input3_Pull", "Up");
    QVERIFY(!shown(page.get(), "warning_hi_z"));
    // Loaded as well as chosen.
    load(page.get(), {OrqParam(27, hex("01"))});
    QVERIFY(shown(page.get(), "warning_hi_z"));
}

void TestOmnix::sensorSelectionShapesForm_data()
{
    // Names ending in 0 belong to the internal sensor and those ending in 1 to the external one. A
    // threshold, a calibration field and a live label are checked, as they sit in different groups
    // that must change together.
    QTest::addColumn<int>("rev");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QStringList>("hidden");

    QTest::newRow("both") << 0x110 << "Internal and External SHT30"
        << QStringList{"wThresholdTemp0", "wThresholdHum0", "wThresholdTemp1", "wThresholdHum1",
                       "doubleSpinBox_temp1Coef", "label_Humidity1_value", "temperatureCalibration_groupBox"}
        << QStringList{};
    QTest::newRow("internal") << 0x110 << "Internal SHT30"
        << QStringList{"wThresholdTemp0", "wThresholdHum0", "txt_offset_temp0", "label_Humidity0_value"}
        << QStringList{"wThresholdTemp1", "wThresholdHum1", "txt_offset_temp1", "label_Temperature1_value"};
    QTest::newRow("external") << 0x110 << "External SHT30"
        << QStringList{"wThresholdTemp1", "wThresholdHum1", "doubleSpinBox_temp1Offset", "label_Temperature1"}
        << QStringList{"wThresholdTemp0", "wThresholdHum0", "doubleSpinBox_temp0Offset", "label_Humidity0"};
    QTest::newRow("none") << 0x110 << "Deactivated" << QStringList{}
        << QStringList{"wThresholdTemp0", "wThresholdHum1", "temperatureCalibration_groupBox",
                       "label_Temperature0_value"};
    // This generation shows live temperatures for both positions but has one threshold and one
    // pair of calibration fields, and no threshold for humidity.
    QTest::newRow("first generation") << 0x100 << "Internal and External SHT30"
        << QStringList{"wThresholdTemp0", "txt_coef_temp0", "label_Temperature0_value",
                       "label_Temperature1_value", "temperatureCalibration_groupBox"}
        << QStringList{"wThresholdHum0", "wThresholdTemp1", "txt_coef_temp1", "label_Humidity0"};
}

void TestOmnix::sensorSelectionShapesForm()
{
    QFETCH(int, rev);
    QFETCH(QString, selection);
    QFETCH(QStringList, visible);
    QFETCH(QStringList, hidden);

    auto page = offline(0, rev);
    if (rev >= OrqOmnix::SecondGeneration) {
        // Goes through "Deactivated" so that the choice that follows is a change and the page
        // reacts, even if it is also the one the page starts with. The first generation is left
        // out because its selector is fixed.
        select(page.get(), "SensorSelection_ComboBox", "Deactivated");
        select(page.get(), "SensorSelection_ComboBox", selection);
    }
    for (const QString &name : visible)
        QVERIFY2(shown(page.get(), name), qPrintable(name));
    for (const QString &name : hidden)
        QVERIFY2(!shown(page.get(), name), qPrintable(name));
}

void TestOmnix::selectorDisabledWithoutSensor()
{
    fillDevice(dev, 0, 0x110);
    // Bit 1 alone: vibration is present and no temperature sensor is.
    dev->setLiveValue(28, hex("02"));
    auto page = plug(dev);
    auto *selector = child<QComboBox>(page.get(), "SensorSelection_ComboBox");
    // Changes a mode after the sensors were read, because reshaping the form must not switch the
    // selector on again.
    select(page.get(), "input1_EvtMode", "Edge");
    QVERIFY(!selector->isEnabled());
    QVERIFY(shown(page.get(), "vibration_groupBox"));
}

// A sensor the device keeps on logs its channels whether or not the page can show it: a
// page whose selector is off for want of the sensor counts them in its frame limits as
// one that shows it, so neither offers a record the other refuses.
void TestOmnix::keptSensorLogged()
{
    QList<quint32> ways[2];
    QByteArray written[2];
    int samplesMax[2] = {0, 0};
    for (int present = 0; present < 2; ++present) {
        // Each pass has its own device, declared before the page so that the page is destroyed
        // first.
        EmulatedDevice device('u');
        fillDevice(&device, 2, 0x110);
        device.setParam(40, hex("01"));
        // An answer of 00 is a valid "no sensors" and turns the selector off. This is not the
        // failed read of sensorPresence(), which leaves the sensors unknown and offers them all.
        device.setLiveValue(28, present ? hex("07") : hex("00"));
        auto page = plug(&device);
        QCOMPARE(child<QComboBox>(page.get(), "SensorSelection_ComboBox")->isEnabled(), bool(present));
        auto *logging = child<WdgDataLoggingCfg>(page.get(), "widgetDataLoggingCfg");
        ways[present] = logging->wayBytes();
        // Temperature and humidity of the kept sensor must be counted, 2 bytes each. Without this
        // check the two passes could also agree by both leaving them out.
        QVERIFY(ways[present].count(2u) >= 2);
        // The depth is set before the maximum is read, since the number of samples allowed depends
        // on how much history goes into a frame.
        child<QSpinBox>(logging, "spinBox_DepthHistoric")->setValue(4);
        samplesMax[present] = child<QSpinBox>(logging, "spinBox_NbSamples")->maximum();
        written[present] = writtenData(page.get(), 40);
    }
    QCOMPARE(ways[0], ways[1]);
    QCOMPARE(samplesMax[0], samplesMax[1]);
    QVERIFY(samplesMax[0] < 8);
    QCOMPARE(written[0], written[1]);
}

// ---- Live values and counters -----------------------------------------------------------

void TestOmnix::liveValues_data()
{
    // The modes matter as much as the answer: they decide the scale of an analog value and whether
    // a level or a counter applies to the input.
    QTest::addColumn<int>("subType");
    QTest::addColumn<QStringList>("modes"); // of inputs 1 to 4
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("texts");

    const QStringList edges = {"Edge", "Edge", "Edge", "Counter 1"};
    const QString degrees = QString::fromUtf8(" °C");
    // Signed, little-endian and in hundredths: 38ff is ff38, or -200, shown as -2.0 degrees.
    QTest::newRow("temperature") << 0 << edges << 21 << hex("38ff")
                                 << QStringList{"label_Temperature0_value"} << QStringList{"-2.0" + degrees};
    // 8000 is the lowest 16-bit number and marks an invalid reading. Scaled like the others it
    // would appear as about -327.7 degrees.
    QTest::newRow("invalid temperature") << 0 << edges << 21 << hex("0080")
                                         << QStringList{"label_Temperature0_value"} << QStringList{"N/A"};
    QTest::newRow("three-byte temperature") << 0 << edges << 23 << hex("38ff00")
                                            << QStringList{"label_Temperature1_value"} << QStringList{"N/A"};
    // 11d7 is 4567, or 45.67, shown with one decimal as 45.7.
    QTest::newRow("humidity") << 0 << edges << 24 << hex("d711")
                              << QStringList{"label_Humidity1_value"} << QStringList{"45.7 %"};
    QTest::newRow("analog in mA") << 0 << QStringList{"Analog 4-20 mA", "Edge", "Edge", "Edge"} << 25
                                  << hex("b004") << QStringList{"label_Analog0_value"} << QStringList{"12.00 mA"};
    QTest::newRow("analog in V") << 3 << QStringList{"Edge", "Edge", "Analog 0-10 V", "Edge"} << 26
                                 << hex("8813") << QStringList{"label_Analog1_value"} << QStringList{"5.00 V"};
    // 1388 is 5000. Without an analog kind it is read as per cent and divided by 100, giving
    // 50.00; the row above it, in volts, divides the same bytes by 1000 and shows 5.00.
    QTest::newRow("analog of an edge input") << 0 << edges << 25 << hex("8813")
                                             << QStringList{"label_Analog0_value"} << QStringList{"50.00 %"};
    // One bit for each input from bit 0 up. 05 has bits 0 and 2, so inputs 1 and 3 are up and
    // input 2 is down. Input 4 is a counter, and its level is shown as "N/A".
    QTest::newRow("levels") << 0 << edges << 20 << hex("05")
                            << QStringList{"input1_State", "input2_State", "input3_State", "input4_State"}
                            << QStringList{"Up", "Down", "Up", "N/A"};
    // The four numbers belong to the inputs in order, not to the counters' numbers: input 1 counts
    // as Counter 3 and still shows the first number. Input 2 has no counter and shows "N/A", and
    // ffffffff must appear as 4294967295, not as -1.
    QTest::newRow("counters by position")
        << 0 << QStringList{"Counter 3", "Edge", "Counter 1", "Counter 4"} << 27
        << hex("01000000" "02000000" "ffffffff" "04000000")
        << QStringList{"counter1_State", "counter2_State", "counter3_State", "counter4_State"}
        << QStringList{"1", "N/A", "4294967295", "4"};
}

void TestOmnix::liveValues()
{
    QFETCH(int, subType);
    QFETCH(QStringList, modes);
    QFETCH(int, command);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, texts);

    fillDevice(dev, subType, 0x110);
    auto page = plug(dev);
    for (int i = 0; i < modes.size(); ++i)
        select(page.get(), QString("input%1_EvtMode").arg(i + 1), modes[i]);
    dev->setLiveValue(quint8(command), answer);
    // Drops the requests made while plugging, so that the counts that follow are those of one
    // round of updateValues().
    dev->clearRequests();
    page->updateValues();
    // Every command is read, whatever the product shows.
    for (quint8 c = 20; c <= 27; ++c)
        QCOMPARE(countCommands(dev, c), 1);
    for (int i = 0; i < labels.size(); ++i)
        QCOMPARE(labels[i] + "=" + child<QLabel>(page.get(), labels[i])->text(), labels[i] + "=" + texts[i]);
    // An invalid or malformed reading gives "N/A" on its label but does not count as a lost
    // connection.
    QVERIFY(page->isLinkOk());
}

void TestOmnix::liveFailures()
{
    fillDevice(dev, 0, 0x110);
    auto page = plug(dev);
    for (int i = 1; i <= 4; ++i)
        select(page.get(), QString("input%1_EvtMode").arg(i), QString("Counter %1").arg(i));
    dev->setLiveValue(27, hex("07000000" "08000000" "09000000" "0a000000"));
    page->updateValues();
    QCOMPARE(child<QLabel>(page.get(), "counter4_State")->text(), QString("10"));

    // Failed reads: levels and readings show N/A, counters stay as they were.
    for (quint8 c = 20; c <= 27; ++c)
        dev->setHandler(c, [](const DeviceEmulator::Request &) {
            // The frame has a non-zero status and 16 bytes of data, the right length for the
            // counters. A page that looked only at the length would show 16843009 in each of them.
            return QList<DeviceEmulator::Frame>{{quint8(2), QByteArray(16, '\x01')}};
        });
    page->updateValues();
    for (const char *name : {"input1_State", "input4_State", "label_Temperature0_value",
                             "label_Humidity1_value", "label_Analog0_value", "label_Analog1_value"})
        QCOMPARE(child<QLabel>(page.get(), name)->text(), QString("N/A"));
    // A counter keeps its last good number, 7 and 10 from the first round, while a level or a
    // reading that can no longer be vouched for gives way to "N/A".
    QCOMPARE(child<QLabel>(page.get(), "counter1_State")->text(), QString("7"));
    QCOMPARE(child<QLabel>(page.get(), "counter4_State")->text(), QString("10"));
}

void TestOmnix::pollEveryFiveSeconds()
{
    fillDevice(dev, 0, 0x110);
    auto page = plug(dev);
    // No live read of its own at start: the first comes with the timer.
    QCOMPARE(countCommands(dev, 20), 0);
    // The sensor presence is the exception: it is read while plugging, because the form depends on
    // it.
    QCOMPARE(countCommands(dev, 28), 1);
    // Waits with the event loop running, which the page's timer needs. The limit of 7 seconds
    // leaves some room above the period of 5; the wait ends as soon as the first round arrives.
    QTRY_COMPARE_WITH_TIMEOUT(countCommands(dev, 20), 1, 7000);
    QCOMPARE(countCommands(dev, 26), 1);
}

void TestOmnix::livePausedForModemTransfers()
{
    fillDevice(dev, 0, 0x110);
    auto page = plug(dev);
    auto *radio = child<WdgRadioCfg>(page.get(), "widgetRadioCfg");
    // The radio panel emits this signal to claim the connection for its own transfers. Emitting it
    // here avoids a real transfer and tests only the page's answer to it.
    emit radio->preventOrqCommunications(true);
    dev->clearRequests();
    page->updateValues();
    // While paused, a round must send nothing at all: one stray request could fall into the middle
    // of the transfer.
    QCOMPARE(dev->requests().size(), 0);
    emit radio->preventOrqCommunications(false);
    page->updateValues();
    QCOMPARE(countCommands(dev, 20), 1);
}

void TestOmnix::offlinePageSilent()
{
    // With no device attached, an update and a click on the preset button must both pass without
    // effect. The counter is given a valid number and a counter mode, so that only the missing
    // device holds the request back.
    auto page = offline(0, 0x110);
    page->updateValues();
    child<QLineEdit>(page.get(), "counter1_SetValue")->setText("5");
    select(page.get(), "input1_EvtMode", "Counter 1");
    child<QPushButton>(page.get(), "pushButton_resetCounter")->click();
    QCOMPARE(child<QLabel>(page.get(), "label_Temperature0_value")->text(), QString("-"));
    QCOMPARE(child<QLabel>(page.get(), "counter1_State")->text(), QString("-"));
}

void TestOmnix::setCounters_data()
{
    // A request is 11, the number of the counter, then the value in four little-endian bytes.
    // 110364000000 sets Counter 3 to 100.
    QTest::addColumn<QStringList>("modes");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QList<QByteArray>>("requests");

    // Only input 2 is a counter, so the numbers in the other three fields are passed over. The
    // request names Counter 3, the one chosen on the row, not the number of the input; reading
    // goes by input instead, as liveValues() shows.
    QTest::newRow("row presets its input's counter")
        << QStringList{"Edge", "Counter 3", "Disable", "Disable"} << QStringList{"7", "100", "8", "9"}
        << QList<QByteArray>{hex("110364000000")};
    // An empty field and one with letters are skipped without stopping the rest, so counters 1 and
    // 4 are still set. 4294967295 is the largest value that fits.
    QTest::newRow("fields that are not numbers")
        << QStringList{"Counter 1", "Counter 2", "Counter 3", "Counter 4"}
        << QStringList{"10", "", "abc", "4294967295"}
        << QList<QByteArray>{hex("11010a000000"), hex("1104ffffffff")};
    // One more than 32 bits can hold. It must be skipped, since cutting it to size would set the
    // counter to 0.
    QTest::newRow("too large") << QStringList{"Counter 1", "Edge", "Edge", "Edge"}
                               << QStringList{"4294967296", "1", "1", "1"} << QList<QByteArray>{};
}

void TestOmnix::setCounters()
{
    QFETCH(QStringList, modes);
    QFETCH(QStringList, values);
    QFETCH(QList<QByteArray>, requests);

    fillDevice(dev, 0, 0x110);
    // Answers the preset request with success, so the page has no failure to report.
    dev->setSysHandler(0x11, [](const QByteArray &) { return EmulatedDevice::SysAnswer::ok(); });
    auto page = plug(dev);
    for (int i = 0; i < 4; ++i) {
        select(page.get(), QString("input%1_EvtMode").arg(i + 1), modes[i]);
        child<QLineEdit>(page.get(), QString("counter%1_SetValue").arg(i + 1))->setText(values[i]);
    }
    // Plugging may already have used system requests. Only those after this point come from the
    // button.
    const int before = dev->sysRequests().size();
    child<QPushButton>(page.get(), "pushButton_resetCounter")->click();
    QCOMPARE(dev->sysRequests().mid(before), requests);
    QCOMPARE(boxes->count(), 0);
}

// ---- Configuration files ------------------------------------------------------------

namespace {
} // namespace

void TestOmnix::saveAndLoad_data()
{
    QTest::addColumn<int>("subType");
    QTest::addColumn<int>("rev");

    QTest::newRow("OMNIX 1.0.0") << 0 << 0x100;
    QTest::newRow("OMNIX 1.1.0") << 0 << 0x110;
    QTest::newRow("2QX8") << 3 << 0x110;
    QTest::newRow("HUMO1") << 4 << 0x200;
}

void TestOmnix::saveAndLoad()
{
    QFETCH(int, subType);
    QFETCH(int, rev);

    fillDevice(dev, subType, rev);
    // The HUMO1 shows its thresholds in their extended records: a device holding the
    // shorter ones would have them left out of the file, which holds only what the page
    // knows of its device.
    if (subType == 4) {
        // Three zero bytes stand for a dead time of 0 and delta off.
        for (quint8 id : {21, 22, 38})
            dev->setParam(id, dev->param(id) + QByteArray(3, '\0'), true);
    }
    auto page = plug(dev);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("omnix.oqf"));
    QFile file(path);
    QCOMPARE(page->saveToFile(&file), 0);
    QCOMPARE(boxes->count(), 0);

    // Every written parameter is in the file under its name, whole.
    const QJsonObject params = fileParams(path);
    const QList<OrqParam> saved = written(page.get());
    // The sizes are compared first, so the loop that follows proves both directions: nothing
    // missing and nothing extra in the file.
    QCOMPARE(params.size(), saved.size());
    for (const OrqParam &p : saved) {
        const QJsonObject entry = params.value(page->paramName(p.param())).toObject();
        QCOMPARE(entry.value(QStringLiteral("param")).toInt(), int(p.param()));
        QCOMPARE(entry.value(QStringLiteral("data")).toString(), QString::fromLatin1(p.data().toHex()));
    }

    // Edits are undone by loading the file back; the file lists its keys by name, so
    // the analog threshold comes before its input.
    select(page.get(), "input1_EvtMode", subType == 4 ? "Analog 0-10 V" : "Edge");
    // These two edits change what is written in every row, which the check after them relies on.
    // Sub-type 4 has a single mode on input 1, so choosing it there changes nothing.
    child<QSpinBox>(page.get(), "spinBox_check_period")->setValue(1800);
    child<QDoubleSpinBox>(page.get(), "doubleSpinBox_temp0Coef")->setValue(3.5);
    QVERIFY(written(page.get()) != saved);
    QFile again(path);
    // The return value is the number of parameters taken from the file. A lower number would mean
    // that the page refused one it had written itself.
    QCOMPARE(page->loadFromFile(&again, false), saved.size());
    QCOMPARE(written(page.get()), saved);
    QCOMPARE(boxes->count(), 0);

    // An offline page of the product reads the same configuration.
    auto copy = offline(subType, rev);
    QFile third(path);
    QCOMPARE(copy->loadFromFile(&third, false), saved.size());
    QList<OrqParam> fromCopy = written(copy.get());
    QList<OrqParam> expected = saved;
    // The radio panel of an offline page writes its own record once one was read.
    for (QList<OrqParam> *list : {&fromCopy, &expected})
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [](const OrqParam &p) { return p.param() == 4; }),
                    list->end());
    // Apart from the radio record, the copy has to write the same values in the same order as the
    // page that was read from the device.
    QCOMPARE(fromCopy, expected);
}

void TestOmnix::defaultConfigs_data()
{
    // The revision in a resource name matches the hexadecimal revision of its row: 0x110 is 1.1.0
    // and 0x200 is 2.0.0. Sub-type 5 has no row here.
    QTest::addColumn<int>("subType");
    QTest::addColumn<int>("rev");
    QTest::addColumn<QString>("resource");

    QTest::newRow("OMNIX 1.0.0") << 0 << 0x100 << ":/orq/configs/OMNIX/LW_OMNIX-1.0.0.oqf";
    QTest::newRow("OMNIX 1.1.0") << 0 << 0x110 << ":/orq/configs/OMNIX/LS_OMNIX-1.1.0.oqf";
    QTest::newRow("PLEX4") << 1 << 0x110 << ":/orq/configs/PLEX4/LS_PLEX4-1.1.0.oqf";
    QTest::newRow("1QX8") << 2 << 0x110 << ":/orq/configs/1QX8/LS_1QX8-1.1.0.oqf";
    QTest::newRow("2QX8") << 3 << 0x110 << ":/orq/configs/2QX8/LS_2QX8-1.1.0.oqf";
    QTest::newRow("HUMO1") << 4 << 0x200 << ":/orq/configs/HUMO/LS_HUMO1-2.0.0.oqf";
}

void TestOmnix::defaultConfigs()
{
    QFETCH(int, subType);
    QFETCH(int, rev);
    QFETCH(QString, resource);

    QVERIFY(QFile::exists(resource));
    // The shipped file holds what the page starts with, value for value (but for a
    // statement every hour where the page's own period warns about the radio).
    auto page = offline(subType, rev);
    const QList<OrqParam> defaults = written(page.get());
    // Must come before the file is loaded, since it compares the page's own defaults. After
    // loading, the page would agree with the file in any case.
    QCOMPARE(differsFromFile(page.get(), resource), QStringList());
    QFile file(resource);
    // The count shows that the file is complete: every parameter the page writes was found in it
    // and accepted.
    QCOMPARE(page->loadFromFile(&file, true), defaults.size());
    QCOMPARE(boxes->count(), 0);
    QVERIFY(!warnsAboutRadio(page.get()));
}

void TestOmnix::defaultConfigLoads()
{
    // The catalogue finds the file by the same three numbers that offline() builds the page from,
    // so both must name the same product and revision.
    QCOMPARE(OrqList::instance()->defaultConfig(32, 0x100, 14),
             QString(":/orq/configs/OMNIX/LW_OMNIX-1.0.0.oqf"));
    auto page = offline(0, 0x100);
    // The page is described by the catalogue before the default configuration is requested.
    // Success is reported in the status bar and not in a dialog, which is why both are checked.
    OrqList::instance()->describe(page.get());
    page->loadDefaultConfig();
    QCOMPARE(boxes->count(), 0);
    QVERIFY(page->statusBar());
    QCOMPARE(page->statusBar()->currentMessage(),
             QStringLiteral("Load configuration from 'default', has succeeded !"));
}

// ---- Translations --------------------------------------------------------------------

void TestOmnix::frenchTexts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    // Installed before the page is built, so that its texts and lists are created in French.
    QCoreApplication::installTranslator(&french);
    fillDevice(dev, 3, 0x141, 96);
    // Each of the four inputs gets another mode: Counter 1, Edge, analog 0-10 V and wirecut.
    // Together they take the translated names through reading, scaling and writing.
    dev->setParam(26, hex("52"));
    dev->setParam(27, hex("91"));
    dev->setParam(33, hex("26"));
    dev->setParam(34, hex("c7"));
    dev->setParam(36, hex("c409f4016400010" "0"), true);
    dev->setLiveValue(27, hex("0b000000" "00000000" "00000000" "00000000"));
    dev->setLiveValue(26, hex("8813"));
    auto page = plug(dev);
    QCOMPARE(page->paramName(40), QString("Activation des capteurs"));
    QCOMPARE(child<QPushButton>(page.get(), "pushButton_resetCounter")->text(),
             QString("Imposer tous les compteurs"));

    // The form's items and the page's codes go through the same translations.
    QCOMPARE(controlText(page.get(), "input1_EvtMode"), QString("Compteur 1"));
    QCOMPARE(controlText(page.get(), "input1_Pull"), QString("Haut"));
    QCOMPARE(controlText(page.get(), "input1_TriggMode"), QString("Montant"));
    QCOMPARE(controlText(page.get(), "input3_EvtMode"), QString("Analogique 0-10 V"));
    // 09c4 is 2500, and 2.5 comes out only if the page still knows the kind as volts under its
    // French name. Comparing with the English text would give the scale of 100 and a wrong value.
    QCOMPARE(child<WdgThresholdCfg>(page.get(), "wThresholdAnalog1")->high(), 2.5);
    // Written back, each byte must match the device: modes recognised by their English names only
    // would be lost here.
    for (quint8 id : {26, 27, 33, 34, 36})
        QCOMPARE(QString::number(id) + ":" + writtenData(page.get(), id).toHex(),
                 QString::number(id) + ":" + dev->param(id).toHex());
    page->updateValues();
    QCOMPARE(child<QLabel>(page.get(), "counter1_State")->text(), QString("11"));
    QCOMPARE(child<QLabel>(page.get(), "counter2_State")->text(), QString("N/D"));
    QCOMPARE(child<QLabel>(page.get(), "label_Analog1_value")->text(), QString("5.00 V"));
    auto *logging = child<WdgDataLoggingCfg>(page.get(), "widgetDataLoggingCfg");
    // The logging channels depend on the modes too: 4 bytes for the counter, 1 for the edge input,
    // 2 for the analog one.
    QCOMPARE(logging->wayBytes().mid(0, 3), QList<quint32>({4, 1, 2}));
    // The translator applies to the whole application, not just to this page, so it is taken out
    // for the tests that run after this one.
    QCoreApplication::removeTranslator(&french);
}

// Provides main() with the application object that widgets need. The class is declared in a source
// file, so the output of moc has to be included after it.
QTEST_MAIN(TestOmnix)
#include "tst_omnix.moc"
