/*
 * Opens the page under test either offline, with page(), or on an emulated device, with plug(),
 * and compares bytes with what the controls show. Bytes enter through load() or the device's
 * parameter store, and writtenData() and writtenIds() tell what the page would send back. A device
 * has to be filled before the page is plugged, because the page reads it while opening. One table
 * of default values serves both as the device's content and as the expected content of the shipped
 * configuration file.
 */
#include <QtTest>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

#include "catalogue/OrqList.h"
#include "pages/rail/OrqQuiro.h"
#include "support/EmulatedDevice.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "widgets/WdgThresholdCfg.h"
#include "widgets/dlgOutCalendarCfg.h"

using namespace PageKit;

// calendarCodes_data() has a QList<OrqParam> column, and QtTest keeps column values by metatype.
// Qt handles the list type by itself once its element type is declared here.
Q_DECLARE_METATYPE(OrqParam)

// The pilot-wire page: its parameters and their bytes, the mode rule, the calendar with
// the pilot-wire codes, the live temperature and humidity, and the page against an
// emulated device (read, edit, apply, restart after a technology change only).
class TestQuiro : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init() and cleanup() around each data row, not once per slot, so what one row
    // does to the device cannot reach the next.
    void init();
    void cleanup();

    // A slot whose name ends in _data fills the table for the slot named without the suffix, which
    // then runs once per row. QFETCH finds a column by its name and exact type, so both have to
    // change together.
    void registry_data();
    void registry();
    void bytes_data();
    void bytes();
    void valuesWithoutItemKept_data();
    void valuesWithoutItemKept();
    void calendarCodes_data();
    void calendarCodes();
    void modeRule_data();
    void modeRule();
    void scheduleDialog_data();
    void scheduleDialog();
    void repeatOnlyWithLoRaWan();
    void cellularWritesExtendedLogging();

    void plugReadEditApply();
    void readThenApplyChangesNothing();
    void restartAfterTechnologyChangeOnly();
    void cellularDeviceSendsPreparation();
    void cellularPickedDuringPollPreparedAfterIt_data();
    void cellularPickedDuringPollPreparedAfterIt();
    void liveValues_data();
    void liveValues();
    void livePausedForModemTransfers();
    void offlinePageSilent();
    void saveAndLoad();
    void defaultConfig();
    void frenchTexts();
    void catalogueChangeKeepsModes();

private:
    // Created in init() and deleted in cleanup(). The offline tests have it too but do not use it.
    EmulatedDevice *dev = nullptr;
    // Answers the modal dialogs a page opens and counts them. Many tests end with count() at 0,
    // meaning that the page raised no message on the way.
    ModalHelper *boxes = nullptr;
};

namespace {

// The same number goes into the offline page, the emulated identity and the catalogue lookup, and
// plugReadEditApply() expects it back from orqType().
const int Model = 40;

// The default revision 0x100 stands for 1.0.0, as 0x230 stands for 2.3.0 in the cellular tests.
// The neb value decides whether the page has the technology parameter 5: with 13 and 14 it has,
// with 5 it has not.
std::unique_ptr<OrqQuiro> page(int rev = 0x100, int neb = 14)
{
    return offline<OrqQuiro>(Model, rev, neb);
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
    {14, "00"},
    {37, "01"},
    {38, "03"},
    {30, "1e04387f0103"},
    {31, "1e0438000303"},
    {32, "1e0438000303"},
    {33, "1e0438000303"},
    {34, "1e0438000303"},
    {35, "1e0438000303"},
    {36, "1e0438000303"},
    {13, "0000"},
    {5, "01"},
};

// Gives the device the default values. Tests that need other values call setParam() after this and
// before plug(): earlier they would be overwritten here, later the page would already have read
// the defaults.
void fillDevice(EmulatedDevice *dev, int rev = 0x100)
{
    dev->setIdentity(Model, rev, 14, 0x110, hex("0102030405060708"));
    for (const auto &d : defaults) {
        // The device keeps ids 4, 13, 20, 22, 23 and 30 to 36 as buffered and the rest as plain
        // values. registry() expects the same of the page for 13 and 30, and the opposite for 37.
        const quint8 id = quint8(d.first);
        const bool buffered = id == 4 || id == 13 || id == 20 || id == 22 || id == 23
                              || (id >= 30 && id <= 36);
        dev->setParam(id, hex(d.second), buffered);
    }
    // 20 and 21 are command numbers here, apart from the parameters 20 and 21 that hold the
    // logging record. Values are little-endian hundredths: 66 08 is 0x0866, 2150, so 21.5.
    dev->setLiveValue(20, hex("6608")); // 21.5 °C
    dev->setLiveValue(21, hex("d711")); // 45.67 %RH
}

QComboBox *modeCombo(QObject *p)
{
    return child<QComboBox>(p, "comboBox_PilotWireMode");
}

QComboBox *defaultModeCombo(QObject *p)
{
    return child<QComboBox>(p, "comboBox_PilotWireCalendarDefaultMode");
}

// Matches the whole text with its case, so "Comfort" does not hit "Comfort -1°C". A missing text
// fails the test but returns from this helper alone; the caller goes on. The index is set by
// program, which emits currentIndexChanged but not activated.
void choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
}

} // namespace

void TestQuiro::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

// The page is a local of the test slot, so it is destroyed before this runs, even when a failed
// check returns early. The device therefore outlives the page plugged into it.
void TestQuiro::cleanup()
{
    delete boxes;
    delete dev;
}

// ---- Parameters ------------------------------------------------------------------------

void TestQuiro::registry_data()
{
    QTest::addColumn<int>("neb");
    QTest::addColumn<QList<int>>("registered");
    QTest::addColumn<QList<int>>("order");

    // The registered list holds two ids that the written order lacks, 21 and 27. Parameter 21 is
    // the extended logging record, which takes the place of 20 on the cellular technology, see
    // cellularWritesExtendedLogging().
    const QList<int> base = {3, 4, 11, 13, 14, 20, 21, 22, 23, 24, 25, 27, 30, 31, 32, 33, 34, 35, 36, 37, 38};
    const QList<int> order = {3, 4, 11, 20, 22, 23, 24, 25, 14, 37, 38, 30, 31, 32, 33, 34, 35, 36, 13};
    QTest::newRow("switching module") << 14 << QList<int>{5} + base << order + QList<int>{5};
    QTest::newRow("switching module, no LTE") << 13 << QList<int>{5} + base << order + QList<int>{5};
    // The technology is a parameter of the switching modules only.
    QTest::newRow("LoRaWAN module") << 5 << base << order;
}

void TestQuiro::registry()
{
    QFETCH(int, neb);
    QFETCH(QList<int>, registered);
    QFETCH(QList<int>, order);

    auto p = page(0x100, neb);
    // The rows put 5 in front of the base list, so the expected ids are sorted before the
    // comparison. The written order is left unsorted on purpose, since the sequence itself is
    // being checked.
    std::sort(registered.begin(), registered.end());
    QCOMPARE(registeredIds(p.get()), registered);
    QCOMPARE(writtenIds(p.get()), order);
    QCOMPARE(p->paramName(30), QStringLiteral("Calendar program 1"));
    QCOMPARE(p->paramErrorText(36), QStringLiteral("Bad calendar program 7"));
    QCOMPARE(p->paramName(37), QStringLiteral("Pilot Wire Mode"));
    QCOMPARE(p->paramName(38), QStringLiteral("Pilot Wire Calendar Default Mode"));
    QCOMPARE(p->paramErrorText(38), QStringLiteral("Bad pilot wire calendar configuration"));
    QVERIFY(p->isParamBuffered(30) && p->isParamBuffered(13) && !p->isParamBuffered(37));
    // Each program travels as one chunk at index 0.
    const OrqParam program = writtenParam(p.get(), 33);
    QVERIFY(program.isBuf());
    QCOMPARE(int(program.index()), 0);
    QCOMPARE(program.size(), 6);
}

void TestQuiro::bytes_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QVariant>("shown");

    // Offsets travel as signed little-endian hundredths and coefficients as little-endian
    // thousandths. 6a ff is 0xFF6A, which is -150 and shows as -1.50; e9 03 is 0x03E9, 1001, and
    // shows as 1.001.
    QTest::newRow("offset -1.50") << 24 << hex("6aff") << "doubleSpinBox_sensor1Offset" << QVariant(-1.5);
    QTest::newRow("offset 0.57") << 24 << hex("3900") << "doubleSpinBox_sensor1Offset" << QVariant(0.57);
    QTest::newRow("coefficient 1.000") << 25 << hex("e803") << "doubleSpinBox_sensor1Coef" << QVariant(1.0);
    QTest::newRow("coefficient 1.001") << 25 << hex("e903") << "doubleSpinBox_sensor1Coef" << QVariant(1.001);
    QTest::newRow("mode calendar") << 37 << hex("00") << "comboBox_PilotWireMode" << QVariant("Calendar");
    QTest::newRow("mode eco") << 37 << hex("02") << "comboBox_PilotWireMode" << QVariant("Eco");
    QTest::newRow("mode comfort -2") << 37 << hex("06") << "comboBox_PilotWireMode"
                                     << QVariant(QString::fromUtf8("Comfort -2°C"));
    QTest::newRow("default frost") << 38 << hex("03") << "comboBox_PilotWireCalendarDefaultMode"
                                   << QVariant("Frost Protection");
    QTest::newRow("default comfort -1") << 38 << hex("05") << "comboBox_PilotWireCalendarDefaultMode"
                                        << QVariant(QString::fromUtf8("Comfort -1°C"));
}

void TestQuiro::bytes()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, widget);
    QFETCH(QVariant, shown);

    // Read: the control shows the value.
    auto p = page();
    load(p.get(), {OrqParam(quint8(id), bytes)});
    QObject *w = p->findChild<QObject *>(widget);
    QVERIFY(w);
    // Combos are compared by their text. The other controls are reached through their "value"
    // property, so the test needs no concrete spin box class.
    if (auto *combo = qobject_cast<QComboBox *>(w))
        QCOMPARE(combo->currentText(), shown.toString());
    else
        QCOMPARE(w->property("value").toDouble(), shown.toDouble());

    // Write: a fresh page set to that value writes the bytes (products rounded).
    auto q = page();
    QObject *v = q->findChild<QObject *>(widget);
    if (auto *combo = qobject_cast<QComboBox *>(v))
        choose(combo, shown.toString());
    else
        v->setProperty("value", shown.toDouble());
    // Rounding matters for the 0.57 row: in binary floating point 0.57 times 100 falls just below
    // 57, and cutting the fraction off would write 38 00 in place of 39 00.
    QCOMPARE(writtenData(q.get(), quint8(id)).toHex(), bytes.toHex());
}

void TestQuiro::valuesWithoutItemKept_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("combo");
    // The item the earlier list showed, and its code.
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QByteArray>("code");

    // The mode codes with an item run from 0 to 6, so 7 is the first one past the end. For the
    // default mode 0 is without item too: it is the code of "Calendar", which the calendar's own
    // default mode does not offer.
    QTest::newRow("mode 7") << 37 << hex("07") << "comboBox_PilotWireMode" << "Comfort" << hex("01");
    QTest::newRow("mode 255") << 37 << hex("ff") << "comboBox_PilotWireMode" << "Comfort" << hex("01");
    QTest::newRow("default mode 0") << 38 << hex("00") << "comboBox_PilotWireCalendarDefaultMode"
                                    << "Frost Protection" << hex("03");
    QTest::newRow("default mode 7") << 38 << hex("07") << "comboBox_PilotWireCalendarDefaultMode"
                                    << "Frost Protection" << hex("03");
    QTest::newRow("keep alive every 10 minutes") << 3 << hex("04") << "comboBox_KeepAlive"
                                                 << "Once every day" << hex("06");
}

void TestQuiro::valuesWithoutItemKept()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, combo);
    QFETCH(QString, earlier);
    QFETCH(QByteArray, code);

    // A code no item shows leaves the combo without item and goes back as read, until the
    // user picks an item: the one the earlier list showed writes its code too.
    auto p = page();
    // Loading codes that do have items first makes the check below meaningful: the index has to go
    // from a real item to -1. These codes are also the ones behind the "earlier" texts of the
    // table.
    const QList<OrqParam> before{OrqParam(3, hex("06")), OrqParam(37, hex("01")), OrqParam(38, hex("03"))};
    load(p.get(), before);
    load(p.get(), {OrqParam(quint8(id), bytes)});
    auto *c = child<QComboBox>(p.get(), qPrintable(combo));
    QCOMPARE(c->currentIndex(), -1);
    QCOMPARE(writtenData(p.get(), quint8(id)).toHex(), bytes.toHex());
    // Picked as the user picks it.
    const int item = c->findText(earlier);
    c->setCurrentIndex(item);
    emit c->activated(item);
    QCOMPARE(writtenData(p.get(), quint8(id)).toHex(), code.toHex());
    // The second way out of the kept state: a different item, set without activated. "Off" has to
    // write 04 and not the unknown code that was loaded again just before.
    if (id == 37) {
        load(p.get(), {OrqParam(quint8(id), bytes)});
        choose(c, QStringLiteral("Off"));
        QCOMPARE(writtenData(p.get(), 37).toHex(), QByteArray("04"));
    }
}

void TestQuiro::calendarCodes_data()
{
    QTest::addColumn<QList<OrqParam>>("params");
    QTest::addColumn<int>("program");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("stop");
    QTest::addColumn<int>("state1");
    QTest::addColumn<int>("state2");
    QTest::addColumn<QByteArray>("written");

    // The first three bytes pack two 12-bit minute counts, then come the weekday bits and the two
    // states. 1e 04 38 splits into 0x1E0 and 0x438, that is 480 (08:00) and 1080 (18:00); 7f is
    // all seven days, 01 comfort, 03 frost protection.
    QTest::newRow("comfort 08:00 to 18:00, frost protection after")
        << QList<OrqParam>{OrqParam(30, hex("1e04387f0103"), 0)} << 1 << 0x7F << 480 << 1080 << 1
        << 3 << hex("1e04387f0103");
    // The upper end of the range: 5a 00 00 splits into 0x5A0, 1440 minutes, and 0. A start of 1440
    // must come back as 1440 and not wrap to 0, and a stop before the start is kept as well.
    QTest::newRow("start at 24:00")
        << QList<OrqParam>{OrqParam(32, hex("5a00001f0203"), 0)} << 3 << 0x1F << 1440 << 0 << 2
        << 3 << hex("5a00001f0203");
    // The third argument of OrqParam is the offset in the record. The single byte 1f at index 3
    // replaces the weekdays and leaves times and states as the first chunk set them.
    QTest::newRow("weekdays alone")
        << QList<OrqParam>{OrqParam(36, hex("1e04387f0603"), 0), OrqParam(3, hex("06")),
                           OrqParam(36, hex("1f"), 3)}
        << 7 << 0x1F << 480 << 1080 << 6 << 3 << hex("1e04381f0603");
    QTest::newRow("no weekday still written")
        << QList<OrqParam>{OrqParam(31, hex("1e0438000303"), 0)} << 2 << 0 << 480 << 1080 << 3 << 3
        << hex("1e0438000303");
    // One byte at index 0 changes only the upper eight bits of the start: 1e becomes 2d, so 0x1E0
    // turns into 0x2D0, 720 minutes or 12:00. The five bytes behind it stay.
    QTest::newRow("short record keeps the rest")
        << QList<OrqParam>{OrqParam(33, hex("1e04387f0503"), 0), OrqParam(3, hex("06")),
                           OrqParam(33, hex("2d"), 0)}
        << 4 << 0x7F << 720 << 1080 << 5 << 3 << hex("2d04387f0503");
}

void TestQuiro::calendarCodes()
{
    QFETCH(QList<OrqParam>, params);
    QFETCH(int, program);
    QFETCH(int, days);
    QFETCH(int, start);
    QFETCH(int, stop);
    QFETCH(int, state1);
    QFETCH(int, state2);
    QFETCH(QByteArray, written);

    auto p = page();
    load(p.get(), params);
    // Programs are counted from 1 in the table, the encoder and the parameter names, but from 0 in
    // programs(). Program 1 is entry 0 and parameter 30, hence the 29 added further down.
    const OutCalendarProgram got = p->programs().program(program - 1);
    QCOMPARE(int(got.days), days);
    QCOMPARE(int(got.start), start);
    QCOMPARE(int(got.stop), stop);
    QCOMPARE(int(got.state1), state1);
    QCOMPARE(int(got.state2), state2);
    QCOMPARE(p->encodeCalendarProgram(program).data().toHex(), written.toHex());
    QCOMPARE(writtenData(p.get(), quint8(29 + program)).toHex(), written.toHex());
    // Other parameters are not the programs'.
    QCOMPARE(p->decodeCalendarProgram(OrqParam(37, hex("01"))), -1);
    // 29 lies directly below the first program's id. Its data is a well-formed program, so the
    // refusal can only come from the id.
    QCOMPARE(p->decodeCalendarProgram(OrqParam(29, hex("1e04387f0103"), 0)), -1);
}

void TestQuiro::modeRule_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("calendar") << "Calendar" << true;
    QTest::newRow("comfort") << "Comfort" << false;
    QTest::newRow("eco") << "Eco" << false;
    QTest::newRow("off") << "Off" << false;
}

void TestQuiro::modeRule()
{
    QFETCH(QString, mode);
    QFETCH(bool, enabled);

    auto p = page();
    // Before any configuration the mode shows "Calendar" and its controls are enabled.
    QCOMPARE(modeCombo(p.get())->currentText(), QStringLiteral("Calendar"));
    QCOMPARE(defaultModeCombo(p.get())->currentText(), QStringLiteral("Comfort"));
    QVERIFY(child<QPushButton>(p.get(), "pushButton_cfgOutCalendar")->isEnabled());
    // The page starts on "Calendar", and setting a combo to its current index emits nothing. Going
    // through "Eco" first makes the "Calendar" row a real change that has to enable the controls
    // again.
    choose(modeCombo(p.get()), QStringLiteral("Eco"));
    choose(modeCombo(p.get()), mode);
    QCOMPARE(child<QPushButton>(p.get(), "pushButton_cfgOutCalendar")->isEnabled(), enabled);
    QCOMPARE(child<QLabel>(p.get(), "txt_PilotWireCalendarDefaultMode")->isEnabled(), enabled);
    QCOMPARE(defaultModeCombo(p.get())->isEnabled(), enabled);
}

void TestQuiro::scheduleDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("Ok") << true;
    QTest::newRow("Cancel") << false;
}

// Edits program 2 in the dialog and then moves to program 3 before closing, so the edit has to
// survive the switch of the shown program. Ok must bring it into parameter 31; Cancel must leave
// the bytes as loaded.
void TestQuiro::scheduleDialog()
{
    QFETCH(bool, accept);

    auto p = page();
    load(p.get(), {OrqParam(30, hex("1e04387f0103"), 0), OrqParam(31, hex("1e0438000303"), 0)});
    QString title;
    QStringList states;
    bool stopListEnabled = true;
    bool ran = false;
    // The answer has to be installed before the click, because the dialog is modal and click()
    // returns only after it has closed. The locals are captured by reference and are filled by the
    // time the checks below read them.
    boxes->answerWith([&](QWidget *w) {
        auto *d = qobject_cast<dlgOutCalendarCfg *>(w);
        // A failed check here leaves only the lambda, not the test. The flag "ran", set near the
        // end, shows whether all the steps were reached.
        QVERIFY(d);
        title = d->windowTitle();
        auto *list = child<QListWidget>(d, "listWidget_State1");
        for (int i = 0; i < list->count(); ++i)
            states << list->item(i)->text();
        stopListEnabled = child<QListWidget>(d, "listWidget_State2")->isEnabled();
        // Program 2 on Monday with eco inside its range, then program 3 is shown.
        child<QSpinBox>(d, "spinBox_prgmID")->setValue(2);
        child<QListWidget>(d, "listWidget_weekdays")->item(0)->setCheckState(Qt::Checked);
        // Single choice: a click checks its item alone.
        emit list->itemClicked(list->item(1));
        child<QSpinBox>(d, "spinBox_prgmID")->setValue(3);
        ran = true;
        if (accept)
            d->accept();
        else
            d->reject();
    });
    child<QPushButton>(p.get(), "pushButton_cfgOutCalendar")->click();
    QVERIFY(ran);
    QCOMPARE(title, QStringLiteral("Schedule pilot wire mode"));
    // The items follow the state codes 1 to 6, without "Calendar". The dialog writes "Frost
    // protection" with a small p where the page's combos have "Frost Protection", so a text from
    // one does not match in the other.
    QCOMPARE(states, (QStringList{"Comfort", "Eco", "Frost protection", "Off",
                                  QString::fromUtf8("Comfort -1°C"), QString::fromUtf8("Comfort -2°C")}));
    // The state at stop is not offered: it passes through as it was.
    QVERIFY(!stopListEnabled);
    // Against 1e0438000303 two bytes differ after Ok: the weekdays go from 00 to 01, as Monday is
    // the lowest bit, and the first state from 03 to 02, eco. Times and the state at stop stay.
    QCOMPARE(writtenData(p.get(), 31).toHex(), QByteArray(accept ? "1e0438010203" : "1e0438000303"));
    QCOMPARE(writtenData(p.get(), 30).toHex(), QByteArray("1e04387f0103"));
}

void TestQuiro::repeatOnlyWithLoRaWan()
{
    fillDevice(dev);
    dev->setSub33Refused(true); // LoRaWAN and Sigfox both offered
    dev->setParam(13, hex("030a"), true);
    auto p = plug<OrqQuiro>(dev);
    QCOMPARE(writtenData(p.get(), 13).toHex(), QByteArray("030a"));
    auto *modes = child<QComboBox>(p.get(), "comboBoxRadioMode");
    choose(modes, QStringLiteral("Sigfox"));
    // The technology codes used across these tests are 0 for Sigfox, 1 for LoRaWAN and 2 for
    // cellular; parameter 5 carries the same codes.
    QCOMPARE(p->currentRadioTechnology(), 0);
    QVERIFY(!writtenIds(p.get()).contains(13));
    // Read and kept while the technology is not LoRaWAN: it goes out once LoRaWAN is back.
    load(p.get(), {OrqParam(13, hex("0105"), 0)});
    QVERIFY(!writtenIds(p.get()).contains(13));
    choose(modes, QStringLiteral("LoRaWAN"));
    QCOMPARE(writtenData(p.get(), 13).toHex(), QByteArray("0105"));
}

void TestQuiro::cellularWritesExtendedLogging()
{
    // The cellular generation: the record goes out as the 5-byte parameter 21.
    auto p = page(0x230, 14);
    // Cellular swaps the logging record: the 3-byte parameter 20 leaves the written list and the
    // 5-byte parameter 21 comes in. Sending both would give the device two versions of one
    // setting.
    choose(child<QComboBox>(p.get(), "comboBoxRadioMode"), QStringLiteral("LTEM / NB-IOT"));
    QVERIFY(p->isExtendedLogging());
    const QList<int> ids = writtenIds(p.get());
    QVERIFY(ids.contains(21));
    QVERIFY(!ids.contains(20));
    QCOMPARE(writtenData(p.get(), 21).size(), 5);
    QCOMPARE(writtenData(p.get(), 5).toHex(), QByteArray("02"));
    // Below 2.3.0 the cellular technology is not offered.
    auto old = page(0x100, 14);
    QCOMPARE(child<QComboBox>(old.get(), "comboBoxRadioMode")->findText(QStringLiteral("LTEM / NB-IOT")), -1);
}

// ---- Against the emulated device -------------------------------------------------------

void TestQuiro::plugReadEditApply()
{
    fillDevice(dev);
    // These three replace defaults that fillDevice() has just stored, so the checks below cannot
    // pass on default values: mode calendar, default mode eco, and offset -1.50.
    dev->setParam(37, hex("00"));
    dev->setParam(38, hex("02"));
    dev->setParam(24, hex("6aff"));
    auto p = plug<OrqQuiro>(dev);
    QCOMPARE(p->orqType(), Model);
    // The device clock was set as the page opened, and the live values read at once.
    bool clockSet = false;
    // The page sends other system requests as well, so the loop looks for one that matches: 8
    // followed by four bytes.
    for (const QByteArray &r : dev->sysRequests())
        clockSet = clockSet || (r.size() == 5 && r.at(0) == 8);
    QVERIFY(clockSet);
    QCOMPARE(child<QLabel>(p.get(), "label_lastTemp")->text(), QString::fromUtf8("21.5 °C"));
    QCOMPARE(child<QLabel>(p.get(), "label_lastHum")->text(), QStringLiteral("45.67 %RH"));

    QCOMPARE(modeCombo(p.get())->currentText(), QStringLiteral("Calendar"));
    QCOMPARE(defaultModeCombo(p.get())->currentText(), QStringLiteral("Eco"));
    QVERIFY(defaultModeCombo(p.get())->isEnabled());
    QCOMPARE(child<QDoubleSpinBox>(p.get(), "doubleSpinBox_sensor1Offset")->value(), -1.5);
    QCOMPARE(child<QComboBox>(p.get(), "comboBox_KeepAlive")->currentText(),
             QStringLiteral("Once every day"));
    QCOMPARE(child<WdgThresholdCfg>(p.get(), "wThresholdHum")->high(), 80.0);
    QCOMPARE(p->programs().program(0).start, quint16(480));

    // Leaving "Calendar" disables the default mode combo, as modeRule() shows. Its parameter 38
    // must nevertheless still hold 02 after the apply.
    choose(modeCombo(p.get()), QStringLiteral("Eco"));
    child<WdgThresholdCfg>(p.get(), "wThresholdTemp")->setHigh(23.3);
    QCOMPARE(p->apply(), 0);
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(dev->param(37).toHex(), QByteArray("02"));
    QCOMPARE(dev->param(38).toHex(), QByteArray("02"));
    // Only the first two bytes are compared, the high threshold: 23.3 is 2330 hundredths, 0x091A,
    // low byte first.
    QCOMPARE(dev->param(22).left(2).toHex(), QByteArray("1a09")); // 2330
    QCOMPARE(dev->param(30).toHex(), QByteArray("1e04387f0103"));
    QCOMPARE(dev->restartCount(), 0);
}

void TestQuiro::readThenApplyChangesNothing()
{
    // Stores values that the controls cannot show and expects them back untouched. A page that
    // fell back to a default item or clamped a range would change the user's device by merely
    // being opened and applied.
    fillDevice(dev);
    dev->setParam(3, hex("04"));  // every 10 minutes: no item
    dev->setParam(37, hex("09")); // no mode of that code
    dev->setParam(38, hex("00"));
    dev->setParam(14, hex("02"));
    // Both packed times become 0xFFF, 4095 minutes, far beyond the 1440 of a day, and both states
    // have no known code.
    dev->setParam(33, hex("ffffffffffff"), true);
    auto p = plug<OrqQuiro>(dev);
    const QMap<quint8, QByteArray> before = deviceStore(dev);
    // Emptied after the page has opened, so that the next check sees only the writes of apply().
    // Without that check an apply that sent nothing would pass as well.
    dev->clearWrites();
    QCOMPARE(p->apply(), 0);
    QVERIFY(!dev->writes().isEmpty());
    // The id stands in front of both sides so that a failure message names the parameter that
    // differs.
    for (quint8 id : dev->paramIds())
        QCOMPARE(QString::number(id) + ":" + dev->param(id).toHex(),
                 QString::number(id) + ":" + before.value(id).toHex());
    QCOMPARE(dev->restartCount(), 0);
    QCOMPARE(countCommands(dev, 0xF2), 0);
}

void TestQuiro::restartAfterTechnologyChangeOnly()
{
    // The emulated device starts with parameter 5 at 01, LoRaWAN. The first apply writes that same
    // value, the second changes it, and the third repeats the changed one; only the second may add
    // a restart.
    fillDevice(dev, 0x230);
    dev->setSub33Refused(true);
    auto p = plug<OrqQuiro>(dev);
    QCOMPARE(p->deviceRadioTechnology(), 1);

    // Applying the technology as read restarts nothing.
    QCOMPARE(p->apply(), 0);
    QCOMPARE(dev->restartCount(), 0);

    choose(child<QComboBox>(p.get(), "comboBoxRadioMode"), QStringLiteral("Sigfox"));
    QCOMPARE(p->apply(), 0);
    QCOMPARE(dev->param(5).toHex(), QByteArray("00"));
    QCOMPARE(dev->restartCount(), 1);
    // The restart is the command parameter [0x01].
    bool restart = false;
    for (const QByteArray &r : dev->sysRequests())
        restart = restart || r == hex("01");
    QVERIFY(restart);

    // The device runs Sigfox now: a further apply does not restart it again.
    QCOMPARE(p->apply(), 0);
    QCOMPARE(dev->restartCount(), 1);
    QCOMPARE(boxes->count(), 0);
}

void TestQuiro::cellularDeviceSendsPreparation()
{
    // A device on the cellular technology: the modem is prepared with command 0xF2 and no
    // data, and the record is the extended one, read and written as parameter 21.
    fillDevice(dev, 0x230);
    dev->setParam(5, hex("02"));
    // Parameter 21 is the logging record and command 21 is the live humidity. The two share a
    // number, which is why the live values are read once more at the end of this test.
    dev->setParam(21, hex("0000003c00"), true);
    auto p = plug<OrqQuiro>(dev);
    QCOMPARE(child<QComboBox>(p.get(), "comboBoxRadioMode")->currentText(),
             QStringLiteral("LTEM / NB-IOT"));
    QVERIFY(p->isExtendedLogging());
    // A lower bound only: the test does not fix how often the modem is prepared while the page
    // opens.
    QVERIFY(countCommands(dev, 0xF2) >= 1);
    for (const auto &r : dev->requests()) {
        if (r.command == 0xF2)
            QVERIFY(r.payload.isEmpty());
    }
    QCOMPARE(writtenData(p.get(), 21).toHex(), QByteArray("0000003c00"));
    QVERIFY(!writtenIds(p.get()).contains(20));
    QVERIFY(!writtenIds(p.get()).contains(13));
    // The record is known to the page: no warning about unknown parameters.
    QCOMPARE(boxes->count(), 0);
    // The live values still read as their own answers.
    p->updateValues();
    QCOMPARE(child<QLabel>(p.get(), "label_lastTemp")->text(), QString::fromUtf8("21.5 °C"));
}

void TestQuiro::cellularPickedDuringPollPreparedAfterIt_data()
{
    QTest::addColumn<bool>("pickedBack");
    QTest::newRow("pick kept") << false;
    QTest::newRow("picked back before the wait ended") << true;
}

// The user picks the cellular technology while the live poll waits for the device: the
// pick stays, and the modem is prepared once the wait has ended; picked back to another
// technology before that, nothing is prepared.
void TestQuiro::cellularPickedDuringPollPreparedAfterIt()
{
    QFETCH(bool, pickedBack);
    fillDevice(dev, 0x230);
    dev->setParam(5, hex("02"));
    dev->setParam(21, hex("0000003c00"), true);
    auto p = plug<OrqQuiro>(dev);
    // The page's own polling is stopped so that the updateValues() call below is the only one
    // running. The count taken next is the baseline for everything that follows.
    p->stopPoll();
    const int prepared = countCommands(dev, 0xF2);
    QVERIFY(prepared >= 1);
    auto *mode = child<QComboBox>(p.get(), "comboBoxRadioMode");
    const QString cellular = mode->currentText();
    dev->faults().delayMs = 400;
    int preparedInWait = -1;
    // The page opens on the cellular technology, so the combo has to leave it and come back for a
    // pick to happen. Any other index will do for that.
    const int other = mode->currentIndex() == 0 ? 1 : 0;
    // Due after 100 ms, while updateValues() is still waiting on an answer held back for 400 ms.
    // If it did not run inside that call, preparedInWait would stay at -1 and the comparison after
    // it would fail.
    QTimer::singleShot(100, p.get(), [&]() {
        mode->setCurrentIndex(other);
        choose(mode, cellular);
        if (pickedBack)
            choose(mode, mode->itemText(other));
        preparedInWait = countCommands(dev, 0xF2);
    });
    p->updateValues();
    dev->faults().delayMs = 0;
    QCOMPARE(preparedInWait, prepared);
    if (pickedBack) {
        // Proving that nothing is sent needs time: a preparation still queued gets 500 ms of
        // running event loop to show up before the count is compared.
        QTest::qWait(500);
        QCOMPARE(countCommands(dev, 0xF2), prepared);
        QVERIFY(!p->isExtendedLogging());
        return;
    }
    // Exactly one more is expected although the combo changed twice. The macro keeps the event
    // loop running while it waits, which lets the postponed preparation go out.
    QTRY_COMPARE_WITH_TIMEOUT(countCommands(dev, 0xF2), prepared + 1, 3000);
    QCOMPARE(mode->currentText(), cellular);
    QVERIFY(p->isExtendedLogging());
    QCOMPARE(boxes->count(), 0);
}

void TestQuiro::liveValues_data()
{
    QTest::addColumn<quint8>("status");
    QTest::addColumn<QByteArray>("temperature");
    QTest::addColumn<QByteArray>("humidity");
    QTest::addColumn<QString>("tempText");
    QTest::addColumn<QString>("humText");

    const QString deg = QString::fromUtf8(" °C");
    // Temperature is rounded to one decimal, humidity keeps up to two without trailing zeros: 2156
    // gives 21.6, 10000 gives 100 and 550 gives 5.5. e6 fb is 0xFBE6, which is -1050 as a signed
    // value, so -10.5.
    QTest::newRow("2150, 4567") << quint8(1) << hex("6608") << hex("d711") << "21.5" + deg << "45.67 %RH";
    QTest::newRow("2156, 10000") << quint8(1) << hex("6c08") << hex("1027") << "21.6" + deg << "100 %RH";
    QTest::newRow("negative, 550") << quint8(1) << hex("e6fb") << hex("2602") << "-10.5" + deg << "5.5 %RH";
    // 00 80 is 0x8000, the lowest signed 16-bit value, and marks a missing reading. Each sensor is
    // judged alone, so the other label still shows its value.
    QTest::newRow("no temperature") << quint8(1) << hex("0080") << hex("d711") << "N/A" << "45.67 %RH";
    QTest::newRow("no humidity") << quint8(1) << hex("6608") << hex("0080") << "21.5" + deg << "N/A";
    // An answer has to be exactly two bytes. The three-byte rows begin with the valid bytes of the
    // first row, so reading just the first two would wrongly show 21.5.
    QTest::newRow("three bytes") << quint8(1) << hex("660800") << hex("d71100") << "N/A" << "N/A";
    QTest::newRow("one byte") << quint8(1) << hex("66") << hex("d7") << "N/A" << "N/A";
    QTest::newRow("not final") << quint8(2) << hex("6608") << hex("d711") << "N/A" << "N/A";
    QTest::newRow("empty") << quint8(1) << QByteArray() << QByteArray() << "N/A" << "N/A";
}

void TestQuiro::liveValues()
{
    QFETCH(quint8, status);
    QFETCH(QByteArray, temperature);
    QFETCH(QByteArray, humidity);
    QFETCH(QString, tempText);
    QFETCH(QString, humText);

    fillDevice(dev);
    auto p = plug<OrqQuiro>(dev);
    // Replaced after the page has opened, so the labels already show 21.5 and 45.67 from the
    // normal answers, and "N/A" has to overwrite them. The handlers capture by value because the
    // device keeps them beyond the end of this slot.
    dev->setHandler(20, [=](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{status, temperature}};
    });
    dev->setHandler(21, [=](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{status, humidity}};
    });
    dev->clearRequests();
    p->updateValues();
    QCOMPARE(child<QLabel>(p.get(), "label_lastTemp")->text(), tempText);
    QCOMPARE(child<QLabel>(p.get(), "label_lastHum")->text(), humText);
    // One request each, with no data (an answer cut after "more follows" puts the link
    // back in step with an identity read in between).
    QCOMPARE(countCommands(dev, 20), 1);
    QCOMPARE(countCommands(dev, 21), 1);
    for (const auto &r : dev->requests())
        QVERIFY(r.command == 5 || r.payload.isEmpty());
    // A bad live answer costs only its label: the link still counts as working in all rows.
    QVERIFY(p->isLinkOk());
}

void TestQuiro::livePausedForModemTransfers()
{
    fillDevice(dev);
    auto p = plug<OrqQuiro>(dev);
    // 20 and 21 are the temperature and humidity commands that updateValues() sends on this page.
    checkLivePausedForModem(dev, p.get(), {20, 21}, {20, 21});
}

void TestQuiro::offlinePageSilent()
{
    auto p = page(0x230, 14);
    QVERIFY(p->isOffline());
    p->updateValues();
    // "--" is the text of a value that was not asked for, unlike the "N/A" that liveValues()
    // expects after an unusable answer.
    QCOMPARE(child<QLabel>(p.get(), "label_lastTemp")->text(), QStringLiteral("--"));
    QCOMPARE(child<QLabel>(p.get(), "label_lastHum")->text(), QStringLiteral("--"));
    QCOMPARE(boxes->count(), 0);
}

// ---- Files -----------------------------------------------------------------------------

void TestQuiro::saveAndLoad()
{
    // Program 3 and the mode get values other than the defaults, so a load that only restored
    // defaults would not pass.
    fillDevice(dev);
    dev->setParam(32, hex("5a00001f0603"), true);
    dev->setParam(37, hex("05"));
    auto p = plug<OrqQuiro>(dev);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("quiro.oqf"));
    // Every save and load in this test gets its own QFile on the same path, so no open state or
    // read position carries over from the call before.
    QFile file(path);
    QCOMPARE(p->saveToFile(&file), 0);
    const QList<OrqParam> saved = written(p.get());
    QVERIFY(differsFromFile(p.get(), path).isEmpty());

    // Loading the file undoes edits, the programs included.
    choose(modeCombo(p.get()), QStringLiteral("Off"));
    load(p.get(), {OrqParam(32, hex("000000000000"), 0)});
    // Confirms that the edits really changed the output. Otherwise the load that follows could
    // succeed without having undone anything.
    QVERIFY(written(p.get()) != saved);
    QFile again(path);
    QCOMPARE(p->loadFromFile(&again, false), saved.size());
    QCOMPARE(written(p.get()), saved);

    // An offline page of the model reads the same configuration.
    auto copy = page();
    QFile third(path);
    QCOMPARE(copy->loadFromFile(&third, false), saved.size());
    QCOMPARE(written(copy.get()), saved);
    QCOMPARE(boxes->count(), 0);
}

void TestQuiro::defaultConfig()
{
    const QString resource = OrqList::instance()->defaultConfig(Model, 0x100, 14);
    QCOMPARE(resource, QStringLiteral(":/orq/configs/QUIRO/LW_QUIRO-1.0.0.oqf"));
    QVERIFY(QFile::exists(resource));

    // The shipped file holds the model's defaults, under the page's names.
    auto p = page();
    const QJsonObject params = fileParams(resource);
    // Equal sizes together with a hit for each default mean that the file holds no extra entry. A
    // name missing from the file gives an empty object, whose empty data then fails the
    // comparison.
    QCOMPARE(params.size(), defaults.size());
    for (const auto &d : defaults) {
        const QJsonObject e = params.value(p->paramName(quint8(d.first))).toObject();
        QCOMPARE(QString::number(d.first) + ":" + e.value(QStringLiteral("data")).toString(),
                 QString::number(d.first) + ":" + QString::fromLatin1(d.second));
        QCOMPARE(e.value(QStringLiteral("param")).toInt(), d.first);
        QCOMPARE(e.value(QStringLiteral("isBuf")).toBool(), p->isParamBuffered(quint8(d.first)));
    }

    // Loaded, the page shows them and writes them back as they are, in its order.
    p->loadDefaultConfig();
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(status(p.get()), QStringLiteral("Load configuration from 'default', has succeeded !"));
    QVERIFY(differsFromFile(p.get(), resource).isEmpty());
    // The defaults table is listed in sending order, so its ids double as the expected sequence;
    // registry() spells out the same sequence for this model.
    QList<int> order;
    for (const auto &d : defaults)
        order << d.first;
    QCOMPARE(writtenIds(p.get()), order);
    QCOMPARE(modeCombo(p.get())->currentText(), QStringLiteral("Comfort"));
    QCOMPARE(defaultModeCombo(p.get())->currentText(), QStringLiteral("Frost Protection"));
    QCOMPARE(child<QComboBox>(p.get(), "comboBox_KeepAlive")->currentText(),
             QStringLiteral("Once every day"));
    auto *temp = child<WdgThresholdCfg>(p.get(), "wThresholdTemp");
    // From the default d007 0000 3200 0000: 2000, 0 and 50 hundredths give 20.0, 0.0 and 0.5. The
    // humidity record has 80.0 as its high value and 20.0, checked below, as its low one.
    QCOMPARE(temp->high(), 20.0);
    QCOMPARE(temp->low(), 0.0);
    QCOMPARE(temp->hysteresis(), 0.5);
    QCOMPARE(child<WdgThresholdCfg>(p.get(), "wThresholdHum")->low(), 20.0);
    QCOMPARE(child<QDoubleSpinBox>(p.get(), "doubleSpinBox_sensor1Coef")->value(), 1.0);
    const OutCalendarProgram first = p->programs().program(0);
    QCOMPARE(int(first.days), 0x7F);
    QCOMPARE(int(first.state1), int(OrqQuiro::ModeComfort));
    QCOMPARE(int(first.state2), int(OrqQuiro::ModeFrostProtection));
    // Entry 6 is program 7, parameter 36. Its default has the weekday byte at 00, so it applies on
    // no day although times and states are set.
    QCOMPARE(int(p->programs().program(6).days), 0);
}

void TestQuiro::frenchTexts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    // Installed before the page is built, so that its labels, items and parameter names are
    // created from the French catalogue. The opposite order is the subject of
    // catalogueChangeKeepsModes().
    QCoreApplication::installTranslator(&french);
    auto p = page();
    QCOMPARE(child<QLabel>(p.get(), "txt_PilotWireCalendarDefaultMode")->text(),
             QString::fromUtf8("Mode par défaut du calendrier"));
    QCOMPARE(modeCombo(p.get())->itemText(3), QStringLiteral("Hors gel"));
    QCOMPARE(p->paramName(37), QStringLiteral("Mode du fil pilote"));
    QCOMPARE(p->paramName(30), QStringLiteral("Programme calendrier 1"));

    // Codes travel as codes: the French interface reads and writes the same bytes.
    const QList<OrqParam> config = {OrqParam(37, hex("02")), OrqParam(38, hex("06")),
                                    OrqParam(3, hex("07"))};
    // The three codes differ from what loading the defaults would give, and parameter 38 uses the
    // last mode, 06. The accented "Éco" would not be found by a search for "Eco", so a page that
    // mapped modes by English text would go wrong here.
    load(p.get(), config);
    QCOMPARE(modeCombo(p.get())->currentText(), QString::fromUtf8("Éco"));
    for (const OrqParam &c : config)
        QCOMPARE(writtenData(p.get(), c.param()).toHex(), c.data().toHex());
    choose(modeCombo(p.get()), QStringLiteral("Calendrier"));
    QVERIFY(defaultModeCombo(p.get())->isEnabled());
    QCOMPARE(writtenData(p.get(), 37).toHex(), QByteArray("00"));
    QCoreApplication::removeTranslator(&french);
}

void TestQuiro::catalogueChangeKeepsModes()
{
    // The language changed under the page: its combos still write the modes they show,
    // before and after an edit.
    auto p = page();
    auto *mode = child<QComboBox>(p.get(), "comboBox_PilotWireMode");
    auto *defaultMode = child<QComboBox>(p.get(), "comboBox_PilotWireCalendarDefaultMode");
    // Taken before the language changes, as the reference for the bytes that the untouched combos
    // must still write under the French catalogue.
    const QByteArray shownMode = writtenData(p.get(), 37);
    const QByteArray shownDefault = writtenData(p.get(), 38);
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    QCoreApplication::installTranslator(&french);
    const QByteArray modeAfter = writtenData(p.get(), 37);
    const QByteArray defaultAfter = writtenData(p.get(), 38);
    // The English texts are searched on purpose: the open page is expected to keep the items it
    // was built with. Had they turned French, "Eco" would not be found and the index would become
    // -1.
    mode->setCurrentIndex(mode->findText(QStringLiteral("Eco")));
    defaultMode->setCurrentIndex(defaultMode->findText(QStringLiteral("Off")));
    const QByteArray modeEdited = writtenData(p.get(), 37);
    const QByteArray defaultEdited = writtenData(p.get(), 38);
    // The results are gathered in variables and compared only after the translator is gone, so a
    // failing comparison cannot end the slot while French is still active.
    QCoreApplication::removeTranslator(&french);
    QCOMPARE(modeAfter.toHex(), shownMode.toHex());
    QCOMPARE(defaultAfter.toHex(), shownDefault.toHex());
    QCOMPARE(modeEdited.toHex(), QByteArray("02"));
    QCOMPARE(defaultEdited.toHex(), QByteArray("04"));
}

// Supplies main() with the application object that widgets need and runs the slots. The class with
// Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included below it.
QTEST_MAIN(TestQuiro)
#include "tst_quiro.moc"
