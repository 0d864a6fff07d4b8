/*
 * Checks the radio panel by driving it through its list widgets and its byte record and comparing
 * what it shows, emits and writes back. Each test builds a Bench, usually reads a technology and a
 * record into it, picks items, then compares the bytes with hex literals. The technology has to be
 * given before the record, because it decides which item a mode-0 record selects on types 13 and
 * 14. Two rules run through the tests: an unedited record goes back exactly as read, and an edit
 * changes just the part its list stands for. The data-driven tests get their rows from the
 * matching _data slot.
 */
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include "device/OrqObject.h"
#include "widgets/WdgRadioCfg.h"

// The radio panel: set-up per radio-module type, mode rules and the record codec.
class TestRadioCfg : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs private slots as tests in declaration order, with this one first. A slot named
    // like another plus _data is not a test; it fills the table for its namesake, so the two names
    // must change together.
    void initTestCase();
    void setUp_data();
    void setUp();
    void records_data();
    void records();
    void ownRecordsReadBack_data();
    void ownRecordsReadBack();
    void unshownRecordsKept_data();
    void unshownRecordsKept();
    void editsRebuildWhatTheyShow_data();
    void editsRebuildWhatTheyShow();
    void secondListEditsItsOwnBits_data();
    void secondListEditsItsOwnBits();
    void removedItems_data();
    void removedItems();
    void carriedBit2();
    void readModePickedBack();
    void keptRecordGoesOnceTheUserPicksAMode();
    void userModeChanges();
    void modeChangesWithoutTechnologySignals();
    void fskLocalModeAfterSigfox();
    void channelPlans();
    void shownRowsHoldAValue_data();
    void shownRowsHoldAValue();
    void gpsAndTechnology();
    void frenchTextsKeepTheCodes();
};

namespace {

// An offline page of a radio-module type with its panel set up.
// Flags: L local mode, C compatibility repeater, T LTE-M, S allow LTE switch,
// W allow LoRa/Sigfox switch.
struct Bench
{
    // Declared before panel because members are initialised in declaration order and the panel's
    // constructor receives the address of a finished page.
    OrqObject page;
    WdgRadioCfg *panel;

    // With setUpNow false the class choice and flags are ignored, which lets a test attach signal
    // spies before it calls setUp() itself.
    Bench(int nebType, quint32 classChoice, const QString &flags, bool setUpNow = true)
        : page(28, 0, 0x100, quint32(nebType)), panel(new WdgRadioCfg(&page))
    {
        if (setUpNow)
            setUp(classChoice, flags);
    }
    void setUp(quint32 classChoice, const QString &flags)
    {
        // The five booleans are matched by position, so the order L, C, T, S, W has to follow
        // setDevice(); two swapped flags would still compile and just offer other modes.
        panel->setDevice(&page, classChoice, flags.contains('L'), flags.contains('C'),
                         flags.contains('T'), flags.contains('S'), flags.contains('W'));
    }
    // A page's read: the technology first (-1: none read), then the record.
    void read(int technology, const QByteArray &record)
    {
        // A negative value means the module gets no separate technology, and then
        // setRadioTechnology() is not called at all.
        if (technology >= 0)
            panel->setRadioTechnology(quint8(technology));
        panel->setRadioConfigBytes(record);
    }
    // The widgets are found by object name at run time. A renamed widget still compiles, but the
    // lookup then returns null and the test using it crashes.
    QComboBox *modes() const { return panel->findChild<QComboBox *>("comboBoxRadioMode"); }
    QComboBox *second() const { return panel->findChild<QComboBox *>("comboBoxZone"); }
    QComboBox *channels() const { return panel->findChild<QComboBox *>("comboBoxRadioChannel"); }
    QWidget *child(const char *name) const { return panel->findChild<QWidget *>(name); }
};

// Gives the texts in list order, so comparing two results also checks the order of the items.
QStringList itemTexts(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Without a selection the result is a null QString, which compares equal to the empty text the
// data tables use for "nothing selected".
QString selected(const QComboBox *box)
{
    return box->currentIndex() < 0 ? QString() : box->currentText();
}

// Channel number of the selected channel item, -1 without selection.
int selectedChannel(const QComboBox *box)
{
    // An out-of-plan channel leaves the list without a selection, so -1 must stay distinct from
    // any number in the text.
    if (box->currentIndex() < 0)
        return -1;
    const QString text = box->currentText();
    // "Channel " is 8 characters long, so the number starts at index 8 and ends at the next space:
    // "Channel 16 (865..." gives "16". The helper depends on this English wording.
    return text.mid(8, text.indexOf(' ', 8) - 8).toInt();
}

// Gives -1 for a text that is not in the list; passed on to setCurrentIndex() that would clear the
// selection, so the callers use texts the panel offers at that point.
int modeIndex(const QComboBox *box, const QString &text)
{
    return box->findText(text);
}

QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

// The user picks again the item a list shows: the panel then builds that part of the
// record from the list instead of keeping it as read. Nothing to pick without a selection.
void repick(QComboBox *box)
{
    const int index = box->currentIndex();
    if (index < 0)
        return;
    // Setting the index a list already has emits no change signal. Going through -1 turns the
    // second call into a real change that the panel can notice.
    box->setCurrentIndex(-1);
    box->setCurrentIndex(index);
}

} // namespace

void TestRadioCfg::initTestCase()
{
    // Needed for QSignalSpy to store the technology argument of radioChange in a QVariant, from
    // which userModeChanges() takes it back with value<>().
    qRegisterMetaType<WdgRadioXevType_t>("WdgRadioXevType_t");
}

void TestRadioCfg::setUp_data()
{
    QTest::addColumn<int>("type");
    // In the type 5 rows 0 offers both classes, 16 class A alone and 32 class C alone. On type 14
    // the value 0 leaves out the LoRaWAN and Sigfox items instead.
    QTest::addColumn<quint32>("classChoice");
    // Letters as listed at Bench. A letter is a permission and not a promise: type 6 gets "LCT"
    // below and still offers no mode.
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QStringList>("modes");
    QTest::addColumn<bool>("modeRow");
    QTest::addColumn<bool>("secondRow");
    QTest::addColumn<bool>("channelRow");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("second");

    const QStringList none;
    const QStringList zones{"RCZ1", "RCZ2", "RCZ3A", "RCZ3C", "RCZ4", "RCZ5", "RCZ6", "RCZ7", "Monarch"};

    // The first item is shown with the rows it uses, filled; no row of another mode.
    QTest::newRow("type 1: no radio choice") << 1 << 16u << "LCT" << none << false << false << false << "Sigfox Zone" << none;
    QTest::newRow("type 6: no radio choice") << 6 << 16u << "LCT" << none << false << false << false << "Sigfox Zone" << none;
    // The item order matters as much as the set, since other tests select modes by index, for
    // example 1 for the local mode.
    QTest::newRow("type 3, every mode")
        << 3 << 16u << "LCT"
        << QStringList{"Sigfox", "Mode Local (Modulation FSK)", "Mode Compat FSK/Sigfox Repeater", "LTEM / NB-IOT"}
        << true << false << false << "Sigfox Zone" << none;
    QTest::newRow("type 10 without local mode: no channel row")
        << 10 << 16u << "C" << QStringList{"Sigfox", "Mode Compat FSK/Sigfox Repeater"}
        << true << false << false << "Sigfox Zone" << none;
    QTest::newRow("type 5, both classes")
        << 5 << 0u << "L" << QStringList{"LoRaWAN", "Mode Local (LoRa P2P)"}
        << true << true << false << "LoRaWAN Class" << QStringList{"Class A", "Class C"};
    QTest::newRow("type 5, class A only")
        << 5 << 16u << "C" << QStringList{"LoRaWAN", "Mode Compat Lora/LoraWan Repeater"}
        << true << true << false << "LoRaWAN Class" << QStringList{"Class A"};
    QTest::newRow("type 5, class C only")
        << 5 << 32u << "" << QStringList{"LoRaWAN"} << true << true << false << "LoRaWAN Class"
        << QStringList{"Class C"};
    // Type 11 has the full zone list, while the Sigfox item of type 14 offers RCZ1 alone, as
    // userModeChanges() shows.
    QTest::newRow("type 11 zones")
        << 11 << 16u << "LC"
        << QStringList{"Sigfox", "Mode Local (Modulation FSK)", "Mode Compat FSK/Sigfox Repeater"}
        << true << true << false << "Sigfox Zone" << zones;
    QTest::newRow("type 13")
        << 13 << 16u << "LT"
        << QStringList{"LoRaWAN", "Sigfox", "Mode Local (LoRa P2P)", "LTEM / NB-IOT"}
        << true << true << false << "LoRaWAN Class" << QStringList{"Class A"};
    // Class choice 0 leaves the local mode as the single item, so the set-up has to fill the
    // spreading factors and the channels straight away.
    QTest::newRow("type 14, both classes")
        << 14 << 0u << "L" << QStringList{"Mode Local (LoRa P2P)"}
        << true << true << true << "Spreading Factor"
        << QStringList{"SF7", "SF8", "SF9", "SF10", "SF11", "SF12"};
    QTest::newRow("type 14, class choice 0: LTE-M only")
        << 14 << 0u << "T" << QStringList{"LTEM / NB-IOT"} << true << false << false << "Sigfox Zone" << none;
    // The mode row stays visible although it has no item, unlike on types 1 and 6 where the row
    // itself is hidden.
    QTest::newRow("type 14, class choice 0, no LTE-M: nothing")
        << 14 << 0u << "" << none << true << false << false << "Sigfox Zone" << none;
    // The second and channel rows are shown here while the second list is empty. That is why
    // setUp() asks for a selection in neither list for this type.
    QTest::newRow("type 12: LTE-M only") << 12 << 16u << "LCT" << QStringList{"LTEM / NB-IOT"}
        << true << true << true << "Sigfox Zone" << none;
}

void TestRadioCfg::setUp()
{
    QFETCH(int, type);
    QFETCH(quint32, classChoice);
    QFETCH(QString, flags);
    QFETCH(QStringList, modes);
    QFETCH(bool, modeRow);
    QFETCH(bool, secondRow);
    QFETCH(bool, channelRow);
    QFETCH(QString, label);
    QFETCH(QStringList, second);

    // Spies on the signals that a set-up must not emit.
    Bench b(type, classChoice, flags, false);
    QSignalSpy modeChanges(b.panel, &WdgRadioCfg::wdgRadioModeChange);
    QSignalSpy radioChanges(b.panel, &WdgRadioCfg::radioChange);
    // Run after the spies are attached, so that their counts cover the whole set-up.
    b.setUp(classChoice, flags);

    QCOMPARE(itemTexts(b.modes()), modes);
    // An empty list has index -1; any other list must start on its first item.
    QCOMPARE(b.modes()->currentIndex(), modes.isEmpty() ? -1 : 0);
    // isHidden() is used because the page is not shown in this test: isVisible() would be false
    // for each child, whatever the panel did with the row.
    QCOMPARE(!b.child("comboBoxRadioMode")->isHidden(), modeRow);
    QCOMPARE(!b.child("labelRadioMode")->isHidden(), modeRow);
    QCOMPARE(!b.child("comboBoxZone")->isHidden(), secondRow);
    QCOMPARE(!b.child("labelZone")->isHidden(), secondRow);
    QCOMPARE(!b.child("comboBoxRadioChannel")->isHidden(), channelRow);
    QCOMPARE(!b.child("labelChannel")->isHidden(), channelRow);
    QCOMPARE(b.panel->findChild<QLabel *>("labelZone")->text(), label);
    QCOMPARE(itemTexts(b.second()), second);
    // The empty list of type 12 has nothing to select, so the check is made only where items are
    // expected.
    if (secondRow && !second.isEmpty())
        QVERIFY(b.second()->currentIndex() >= 0);
    if (channelRow && type != 12)
        QVERIFY(b.channels()->currentIndex() >= 0);
    // The modem's rows go with the LTE-M item on the types whose rules show them.
    const bool modem = (type == 13 || type == 14) && selected(b.modes()) == "LTEM / NB-IOT";
    QCOMPARE(!b.child("pushButton_MQTTConfig")->isHidden(), modem);
    QCOMPARE(!b.child("checkBox_GPS")->isHidden(), modem);
    QCOMPARE(!b.child("progressBar")->isHidden(), modem);
    // The first item is selected without running the mode rules.
    QCOMPARE(modeChanges.count(), 0);
    QCOMPARE(radioChanges.count(), 0);
}

void TestRadioCfg::records_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<quint32>("classChoice");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<int>("technology"); // given before the record, -1: none
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("second"); // "*": not checked
    QTest::addColumn<int>("channel");    // -2: not checked, -1: no selection
    // What radioTechnology() returns after the read: 0 for Sigfox, 1 for LoRaWAN and 2 for LTE-M.
    // Rows without a given technology still expect a value, which the panel then derives from
    // module and record.
    QTest::addColumn<int>("writtenTechnology");
    QTest::addColumn<QByteArray>("rebuilt"); // once the lists are picked again as shown

    const QString any("*");
    // LoRa module (type 5).
    QTest::newRow("5: class A only writes no class") << 5 << 16u << "L" << -1 << hex("10") << "LoRaWAN" << "Class A" << -2 << 1 << hex("00");
    QTest::newRow("5: class C") << 5 << 0u << "L" << -1 << hex("20") << "LoRaWAN" << "Class C" << -2 << 1 << hex("20");
    QTest::newRow("5: class A") << 5 << 0u << "" << -1 << hex("10") << "LoRaWAN" << "Class A" << -2 << 1 << hex("10");
    // Code 3 in bits 4-7 names no class, so class A is shown. The byte stays 0x30 until a pick
    // writes code 1, which gives 0x10.
    QTest::newRow("5: unknown class code, first item") << 5 << 0u << "" << -1 << hex("30") << "LoRaWAN" << "Class A" << -2 << 1 << hex("10");
    // The list holds class A alone and code 2 asks for class C, so nothing is selected, repick()
    // has nothing to do and 0x20 survives.
    QTest::newRow("5: class C on a class A page") << 5 << 16u << "" << -1 << hex("20") << "LoRaWAN" << "" << -2 << 1 << hex("20");
    // An empty record is read like mode 0 and goes back empty; the first pick makes it one byte
    // long.
    QTest::newRow("5: empty record") << 5 << 0u << "L" << -1 << QByteArray() << "LoRaWAN" << "Class A" << -2 << 1 << hex("10");
    // 0x91 holds the local mode 1 in its low two bits and the code 9 for SF9 in bits 4-7. The
    // channel follows with its low byte first, so 10 00 is channel 16.
    QTest::newRow("5: local SF9 channel 16") << 5 << 16u << "L" << -1 << hex("911000") << "Mode Local (LoRa P2P)" << "SF9" << 16 << 1 << hex("911000");
    QTest::newRow("5: local SF7 channel 44") << 5 << 16u << "L" << -1 << hex("712c00") << "Mode Local (LoRa P2P)" << "SF7" << 44 << 1 << hex("712c00");
    // Code 5 is not a spreading factor and shows as SF12. Picking that item writes its own code
    // 12, which turns 0x51 into 0xc1 and leaves channel 1 alone.
    QTest::newRow("5: unknown SF reads SF12") << 5 << 16u << "L" << -1 << hex("510100") << "Mode Local (LoRa P2P)" << "SF12" << 1 << 1 << hex("c10100");
    // 0x63 is channel 99, beyond the 44 channels of the LoRa plan. The list has no selection and
    // the bytes must survive picks in the other list.
    QTest::newRow("5: channel outside the plan kept") << 5 << 16u << "L" << -1 << hex("916300") << "Mode Local (LoRa P2P)" << "SF9" << -1 << 1 << hex("916300");
    // One byte carries no channel, so no channel is selected and rebuilding the spreading factor
    // must not append one.
    QTest::newRow("5: short local record, channel 0") << 5 << 16u << "L" << -1 << hex("91") << "Mode Local (LoRa P2P)" << "SF9" << -1 << 1 << hex("91");
    QTest::newRow("5: compat channel kept") << 5 << 16u << "LC" << -1 << hex("020000") << "Mode Compat Lora/LoraWan Repeater" << any << -2 << 1 << hex("020000");
    QTest::newRow("5: compat without local item") << 5 << 16u << "C" << -1 << hex("021300") << "Mode Compat Lora/LoraWan Repeater" << any << -2 << 1 << hex("021300");
    // 0xa1 is a local record, but flag L is missing, so no mode is selected and the record is held
    // untouched.
    QTest::newRow("5: local record, no local item: kept") << 5 << 16u << "C" << -1 << hex("a10500") << "" << any << -2 << 1 << hex("a10500");
    // Sigfox modules.
    QTest::newRow("3: compat") << 3 << 16u << "LC" << -1 << hex("021c00") << "Mode Compat FSK/Sigfox Repeater" << any << -2 << 1 << hex("021c00");
    QTest::newRow("3: compat without local item") << 3 << 16u << "C" << -1 << hex("021c00") << "Mode Compat FSK/Sigfox Repeater" << any << -2 << 1 << hex("021c00");
    // Mode 3 has no item. LTE-M is written as mode 0, so this record must not select the LTE-M
    // item that flag T adds.
    QTest::newRow("3: mode 3 kept, not taken for LTE-M") << 3 << 16u << "LCT" << -1 << hex("03") << "" << any << -2 << 1 << hex("03");
    QTest::newRow("3: FSK local channel 100") << 3 << 16u << "LC" << -1 << hex("c16400") << "Mode Local (Modulation FSK)" << any << 100 << 1 << hex("c16400");
    // Byte 0 has no code in bits 4-7, whereas a newly built FSK record starts with 0xc1. Picking
    // the channel again must not add the code.
    QTest::newRow("3: FSK local without the FSK code") << 3 << 16u << "L" << -1 << hex("016400") << "Mode Local (Modulation FSK)" << any << 100 << 1 << hex("016400");
    QTest::newRow("4: FSK local channel 28") << 4 << 16u << "L" << -1 << hex("c11c00") << "Mode Local (Modulation FSK)" << any << 28 << 1 << hex("c11c00");
    QTest::newRow("9: Sigfox") << 9 << 16u << "L" << -1 << hex("00") << "Sigfox" << any << -2 << 0 << hex("00");
    QTest::newRow("9: short local record") << 9 << 16u << "L" << -1 << hex("01") << "Mode Local (Modulation FSK)" << any << -1 << 1 << hex("01");
    // 557 is 0x022d, stored as 2d 02, and so needs both channel bytes.
    QTest::newRow("10: FSK local channel 557") << 10 << 16u << "LC" << -1 << hex("c12d02") << "Mode Local (Modulation FSK)" << any << 557 << 1 << hex("c12d02");
    QTest::newRow("11: FSK local channel 28") << 11 << 16u << "L" << -1 << hex("c11c00") << "Mode Local (Modulation FSK)" << "RCZ1" << 28 << 1 << hex("c11c00");
    // The low two bits of 0x31 are 01, which elsewhere means local mode. On type 11 a byte equal
    // to a zone code has to be matched whole before its mode bits are looked at.
    QTest::newRow("11: RCZ3C whole byte") << 11 << 16u << "L" << -1 << hex("31") << "Sigfox" << "RCZ3C" << -2 << 0 << hex("31");
    // 0xff would be mode 3 by its low bits, so the same whole-byte match applies.
    QTest::newRow("11: Monarch whole byte") << 11 << 16u << "L" << -1 << hex("ff") << "Sigfox" << "Monarch" << -2 << 0 << hex("ff");
    QTest::newRow("11: RCZ2") << 11 << 16u << "L" << -1 << hex("20") << "Sigfox" << "RCZ2" << -2 << 0 << hex("20");
    // An unknown zone shows the first item, yet picking that item leaves 0x80 in place because the
    // zone is not written from the list.
    QTest::newRow("11: unknown zone, first item") << 11 << 16u << "" << -1 << hex("80") << "Sigfox" << "RCZ1" << -2 << 0 << hex("80");
    // The FSK plan begins 4, 7, 10, so 5 falls between two items and nothing is selected.
    QTest::newRow("11: channel 5 not in the FSK plan") << 11 << 16u << "L" << -1 << hex("010500") << "Mode Local (Modulation FSK)" << any << -1 << 1 << hex("010500");
    // Types 13 and 14: the technology chooses among the mode-0 items.
    QTest::newRow("13: LoRaWAN") << 13 << 16u << "LT" << 1 << hex("10") << "LoRaWAN" << "Class A" << -2 << 1 << hex("00");
    // A known zone that this module does not list leaves the selection empty; the unknown code in
    // the next row falls back to RCZ1.
    QTest::newRow("13: Sigfox, zone not held") << 13 << 16u << "LT" << 0 << hex("20") << "Sigfox" << "" << -2 << 0 << hex("20");
    QTest::newRow("13: Sigfox, unknown zone") << 13 << 16u << "LT" << 0 << hex("80") << "Sigfox" << "RCZ1" << -2 << 0 << hex("80");
    QTest::newRow("14: LTE-M") << 14 << 16u << "LT" << 2 << hex("00") << "LTEM / NB-IOT" << any << -2 << 2 << hex("00");
    QTest::newRow("14: local SF10 channel 5") << 14 << 16u << "LT" << 1 << hex("a10500") << "Mode Local (LoRa P2P)" << "SF10" << 5 << 1 << hex("a10500");
    // The item belongs to LoRa, but the technology read was Sigfox. As long as no mode is picked,
    // 0 goes back with the record.
    QTest::newRow("14: local record keeps the Sigfox technology") << 14 << 16u << "LT" << 0 << hex("c12c00") << "Mode Local (LoRa P2P)" << "SF12" << 44 << 0 << hex("c12c00");
    // 0x14 is bit 2 plus class code 1. With class A alone the rebuilt byte drops the code and
    // keeps bit 2, which gives 0x04.
    QTest::newRow("14: bit 2 carried") << 14 << 16u << "LT" << 1 << hex("14") << "LoRaWAN" << "Class A" << -2 << 1 << hex("04");
    // Technology 3 matches no item, so the zero byte does not fall back to LoRaWAN and both values
    // are held.
    QTest::newRow("14: radio off kept") << 14 << 16u << "LT" << 3 << hex("00") << "" << any << -2 << 3 << hex("00");
    QTest::newRow("14: mode 3 kept") << 14 << 16u << "LT" << 1 << hex("03") << "" << any << -2 << 1 << hex("03");
    QTest::newRow("14: compat not offered, kept") << 14 << 16u << "LT" << 1 << hex("021300") << "" << any << -2 << 1 << hex("021300");
    QTest::newRow("14: LTE-M not offered, kept") << 14 << 16u << "L" << 2 << hex("00") << "" << any << -2 << 2 << hex("00");
    QTest::newRow("14: class choice 0, LoRaWAN kept") << 14 << 0u << "T" << 1 << hex("10") << "" << any << -2 << 1 << hex("10");
    // Modules without a choice: nothing shown, nothing changed.
    QTest::newRow("6: nothing read, record kept") << 6 << 16u << "LCT" << -1 << hex("010500") << "" << any << -2 << 1 << hex("010500");
}

void TestRadioCfg::records()
{
    QFETCH(int, type);
    QFETCH(quint32, classChoice);
    QFETCH(QString, flags);
    QFETCH(int, technology);
    QFETCH(QByteArray, record);
    QFETCH(QString, mode);
    QFETCH(QString, second);
    QFETCH(int, channel);
    QFETCH(int, writtenTechnology);
    QFETCH(QByteArray, rebuilt);

    Bench b(type, classChoice, flags);
    // Given before the record, since mode 0 alone cannot tell LoRaWAN, Sigfox and LTE-M apart.
    if (technology >= 0)
        b.panel->setRadioTechnology(quint8(technology));
    QCOMPARE(b.panel->setRadioConfigBytes(record), 0);
    QCOMPARE(selected(b.modes()), mode);
    if (second != QLatin1String("*"))
        QCOMPARE(selected(b.second()), second);
    if (channel != -2)
        QCOMPARE(selectedChannel(b.channels()), channel);
    // Without an edit the record and its technology go back as read.
    QCOMPARE(b.panel->radioConfigBytes().toHex(), record.toHex());
    QCOMPARE(int(b.panel->radioTechnology()), writtenTechnology);

    // Picked again as shown, the lists offered write what they show.
    repick(b.second());
    repick(b.channels());
    QCOMPARE(b.panel->radioConfigBytes().toHex(), rebuilt.toHex());

    // What the panel writes reads back to itself.
    QCOMPARE(b.panel->setRadioConfigBytes(rebuilt), 0);
    QCOMPARE(b.panel->radioConfigBytes().toHex(), rebuilt.toHex());
    repick(b.second());
    repick(b.channels());
    QCOMPARE(b.panel->radioConfigBytes().toHex(), rebuilt.toHex());
}

namespace {

// The panels of every radio-module type, with the flags the pages give them.
void addPanelRows()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<quint32>("classChoice");
    QTest::addColumn<QString>("flags");

    QTest::newRow("3, every mode") << 3 << 16u << "LCT";
    QTest::newRow("4, local and compat") << 4 << 16u << "LC";
    QTest::newRow("9, local only") << 9 << 16u << "L";
    QTest::newRow("10, compat only") << 10 << 16u << "C";
    QTest::newRow("5, both classes, every mode") << 5 << 0u << "LCT";
    QTest::newRow("5, class A only") << 5 << 16u << "LC";
    QTest::newRow("5, class C only") << 5 << 32u << "L";
    QTest::newRow("11, every mode") << 11 << 16u << "LCT";
    QTest::newRow("13, live page") << 13 << 16u << "LT";
    QTest::newRow("13, offline page") << 13 << 16u << "LTS";
    QTest::newRow("14, LoRa/Sigfox switch") << 14 << 16u << "LTW";
    QTest::newRow("14, class choice 0") << 14 << 0u << "LT";
    QTest::newRow("12, LTE-M only") << 12 << 16u << "T";
    QTest::newRow("6, no radio choice") << 6 << 16u << "LCT";
}

// Types 13 and 14 take the technology as a value of its own beside the record. For the other types
// the tests leave setRadioTechnology() uncalled.
bool hasTechnology(int type) { return type == 13 || type == 14; }

// Indexes worth trying in a list: all of a short one; ends, middle and selection of a
// long one; only the selection of a list the user cannot reach.
QList<int> indexesToTry(const QComboBox *box)
{
    const int n = box->count();
    // For an empty list this returns {-1}, so the result has at least one entry and the nested
    // loops of ownRecordsReadBack() still run once for a mode without a second list or channels.
    if (n == 0 || box->isHidden() || !box->isEnabled())
        return {box->currentIndex()};
    // The limit covers the zones (9) and the spreading factors (6) in full, while the channel
    // lists with 44 and 182 items are sampled.
    if (n <= 12) {
        QList<int> all;
        for (int i = 0; i < n; ++i)
            all << i;
        return all;
    }
    // For 182 channels this gives 0, 1, 91 and 181. The selection, such as index 8 for FSK channel
    // 28, is added if it is not among them.
    QList<int> some{0, 1, n / 2, n - 1};
    if (box->currentIndex() >= 0 && !some.contains(box->currentIndex()))
        some << box->currentIndex();
    return some;
}

} // namespace

void TestRadioCfg::ownRecordsReadBack_data()
{
    addPanelRows();
}

// Writes a record with one panel and reads it with a second one set up alike, so that nothing the
// writer remembers can hide a value missing from the bytes.
void TestRadioCfg::ownRecordsReadBack()
{
    QFETCH(int, type);
    QFETCH(quint32, classChoice);
    QFETCH(QString, flags);

    // The state a page shows before any read: kept as it is written.
    {
        Bench writer(type, classChoice, flags);
        Bench reader(type, classChoice, flags);
        const QByteArray record = writer.panel->radioConfigBytes();
        // The technology travels beside the record and must reach the reader first, or a mode-0
        // record could select another item.
        if (hasTechnology(type))
            reader.panel->setRadioTechnology(writer.panel->radioTechnology());
        reader.panel->setRadioConfigBytes(record);
        QCOMPARE(reader.panel->radioConfigBytes().toHex(), record.toHex());
        QCOMPARE(reader.panel->radioTechnology(), writer.panel->radioTechnology());
    }

    // Every mode, second item and channel a user can pick.
    Bench writer(type, classChoice, flags);
    const int modeCount = writer.modes()->count();
    int states = 0;
    for (int m = 0; m < modeCount; ++m) {
        // Through another mode first, so that the mode rules run for this one.
        writer.modes()->setCurrentIndex(-1);
        writer.modes()->setCurrentIndex(m);
        // Evaluated after the mode change, since the mode decides what the second list holds and
        // whether the user can reach it.
        for (int s : indexesToTry(writer.second())) {
            writer.second()->setCurrentIndex(s);
            // Kept for the comparison below: a disabled or hidden channel list may show something
            // else in the reader without any loss.
            const bool channelShown = writer.channels()->isEnabled() && !writer.channels()->isHidden();
            for (int c : indexesToTry(writer.channels())) {
                writer.channels()->setCurrentIndex(c);
                const QByteArray record = writer.panel->radioConfigBytes();
                const quint8 technology = writer.panel->radioTechnology();
                const QString state = QStringLiteral("%1 / %2 / %3 -> %4")
                                          .arg(selected(writer.modes()), selected(writer.second()),
                                               selected(writer.channels()),
                                               QString::fromLatin1(record.toHex()));
                ++states;

                // A new reader for each state, so that items removed or bits carried by an earlier
                // read cannot affect this one.
                Bench reader(type, classChoice, flags);
                if (hasTechnology(type))
                    reader.panel->setRadioTechnology(technology);
                reader.panel->setRadioConfigBytes(record);
                // Compared before any pick on the reader, which checks that the record is held as
                // read; the last check in the loop covers building it.
                QVERIFY2(reader.panel->radioConfigBytes() == record, qPrintable(state));
                // Without the technology parameter, LTE-M is written as mode 0 and read
                // back as the module's own technology: only the bytes go back.
                if (!hasTechnology(type) && writer.panel->isLtemSelected())
                    continue;
                QVERIFY2(reader.panel->radioTechnology() == technology, qPrintable(state));
                QVERIFY2(selected(reader.modes()) == selected(writer.modes()), qPrintable(state));
                if (channelShown)
                    QVERIFY2(selected(reader.channels()) == selected(writer.channels()),
                             qPrintable(state));
                // What the reader shows builds the same record again.
                repick(reader.second());
                repick(reader.channels());
                QVERIFY2(reader.panel->radioConfigBytes() == record,
                         qPrintable(state + " rebuilt as "
                                    + QString::fromLatin1(reader.panel->radioConfigBytes().toHex())));
            }
        }
    }
    // Each mode adds at least one state because indexesToTry() does not return an empty list. On
    // type 6 both sides are 0.
    QVERIFY(states >= modeCount);
}

void TestRadioCfg::unshownRecordsKept_data()
{
    addPanelRows();
}

void TestRadioCfg::unshownRecordsKept()
{
    QFETCH(int, type);
    QFETCH(quint32, classChoice);
    QFETCH(QString, flags);

    // Every byte 0, alone, short, with channels in and out of the plans, and too long;
    // with every technology on the modules that have one.
    const QList<int> technologies = hasTechnology(type) ? QList<int>{1, 0, 2, 3, 9} : QList<int>{-1};
    // Thousands of kept records: their debug lines would drown the test's own output.
    QLoggingCategory::setFilterRules(QStringLiteral("orq.widgets.debug=false"));
    // QVERIFY2 and QCOMPARE return from the function when they fail. The guard clears the filter
    // on that path too, so later tests log again.
    const auto restore = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    for (int technology : technologies) {
        // One panel takes all records of a technology in turn, so a byte left over from the
        // previous record would show up as a difference.
        Bench b(type, classChoice, flags);
        QList<QByteArray> records{QByteArray()};
        // Behind byte 0 these mean, in turn: nothing, half a channel, channel 28, 100, 557, 65535,
        // and channel 1 with two extra bytes. With 256 first bytes and the empty record that makes
        // 1793 records.
        for (const char *tail : {"", "1c", "1c00", "6400", "2d02", "ffff", "01000033"}) {
            for (int b0 = 0; b0 < 256; ++b0)
                records << char(b0) + hex(tail);
        }
        // qAsConst keeps the range loop from detaching, that is copying, the shared list.
        for (const QByteArray &record : qAsConst(records)) {
            if (technology >= 0)
                b.panel->setRadioTechnology(quint8(technology));
            b.panel->setRadioConfigBytes(record);
            const QByteArray written = b.panel->radioConfigBytes();
            QVERIFY2(written == record, qPrintable(QStringLiteral("technology %1: %2 written as %3")
                                                       .arg(technology)
                                                       .arg(QString::fromLatin1(record.toHex()),
                                                            QString::fromLatin1(written.toHex()))));
            // Read back after the record, to show that even a record with no matching item leaves
            // the given technology alone.
            if (technology >= 0)
                QCOMPARE(int(b.panel->radioTechnology()), technology);
        }
    }
}

void TestRadioCfg::editsRebuildWhatTheyShow_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<quint32>("classChoice");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<int>("technology"); // -1: none given
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("control"); // mode, second or channel
    QTest::addColumn<QString>("pick");    // item text; a channel by its number
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<int>("writtenTechnology"); // -1: not checked

    // The record came without a code in bits 4-7. A channel pick replaces bytes 1 and 2 alone, so
    // 0x01 does not become 0xc1.
    QTest::newRow("3: channel edit keeps byte 0") << 3 << 16u << "L" << -1 << hex("016400") << "channel" << "28" << hex("011c00") << -1;
    // The channel bytes are missing and have to be added: 557 is 0x022d, so 01 grows to 01 2d 02.
    QTest::newRow("3: short record, channel edit") << 3 << 16u << "L" << -1 << hex("01") << "channel" << "557" << hex("012d02") << -1;
    // Unlike a channel edit, a mode edit builds the whole record: channel 100 is dropped and the
    // compatibility mode writes 28 (0x1c).
    QTest::newRow("3: mode edit rebuilds") << 3 << 16u << "LC" << -1 << hex("016400") << "mode" << "Mode Compat FSK/Sigfox Repeater" << hex("021c00") << 1;
    QTest::newRow("10: back to Sigfox") << 10 << 16u << "L" << -1 << hex("c16400") << "mode" << "Sigfox" << hex("00") << 0;
    // 0x53 is channel 83, outside the plan and not selectable, so it has to come from the bytes
    // read and not from the channel list.
    QTest::newRow("5: SF edit keeps the channel") << 5 << 16u << "L" << -1 << hex("915300") << "second" << "SF7" << hex("715300") << -1;
    QTest::newRow("5: short record, SF edit") << 5 << 16u << "L" << -1 << hex("91") << "second" << "SF7" << hex("71") << -1;
    QTest::newRow("5: channel edit keeps byte 0") << 5 << 16u << "L" << -1 << hex("5105") << "channel" << "44" << hex("512c00") << -1;
    QTest::newRow("5: unknown class, class edit") << 5 << 0u << "" << -1 << hex("30") << "second" << "Class C" << hex("20") << -1;
    // No mode item is selected, so the class list has no mode to apply to and the local record
    // stays; the next row shows that a mode pick replaces it.
    QTest::newRow("5: no mode item, class edit keeps it") << 5 << 16u << "C" << -1 << hex("a10500") << "second" << "Class A" << hex("a10500") << -1;
    QTest::newRow("5: mode picked, kept record goes") << 5 << 16u << "C" << -1 << hex("a10500") << "mode" << "LoRaWAN" << hex("00") << 1;
    // The pick moves the list to RCZ1 but not the byte, as the zone is shown and not written.
    QTest::newRow("11: the zone is the device's, kept") << 11 << 16u << "L" << -1 << hex("31") << "second" << "RCZ1" << hex("31") << -1;
    QTest::newRow("11: local channel edit") << 11 << 16u << "L" << -1 << hex("010500") << "channel" << "28" << hex("011c00") << -1;
    // The Sigfox technology read with the local record gives way to 1, the value of the picked
    // LoRaWAN item.
    QTest::newRow("13: mode edit takes the item's technology") << 13 << 16u << "LT" << 0 << hex("c12c00") << "mode" << "LoRaWAN" << hex("00") << 1;
    // 0x75 is SF7, bit 2 and local mode. Only bits 4-7 change, giving 0x95, and channel 7 stays.
    QTest::newRow("14: SF edit keeps bit 2 and the channel") << 14 << 16u << "LT" << 1 << hex("750700") << "second" << "SF9" << hex("950700") << 1;
    QTest::newRow("14: channel edit keeps the technology") << 14 << 16u << "LT" << 0 << hex("a10500") << "channel" << "44" << hex("a12c00") << 0;
    // Flag S is needed here: without it, reading a LoRaWAN record takes the LTE-M item out of the
    // list, as removedItems() shows.
    QTest::newRow("14: LTE-M picked") << 14 << 16u << "LTS" << 1 << hex("10") << "mode" << "LTEM / NB-IOT" << hex("00") << 2;
}

void TestRadioCfg::editsRebuildWhatTheyShow()
{
    QFETCH(int, type);
    QFETCH(quint32, classChoice);
    QFETCH(QString, flags);
    QFETCH(int, technology);
    QFETCH(QByteArray, record);
    QFETCH(QString, control);
    QFETCH(QString, pick);
    QFETCH(QByteArray, written);
    QFETCH(int, writtenTechnology);

    Bench b(type, classChoice, flags);
    b.read(technology, record);
    // Confirms the starting point, so that a later difference comes from the edit and not from the
    // read.
    QCOMPARE(b.panel->radioConfigBytes().toHex(), record.toHex());

    QComboBox *box = control == QLatin1String("mode") ? b.modes()
        : control == QLatin1String("second")           ? b.second()
                                                       : b.channels();
    // The prefix ends with " (" so that "Channel 4 (" cannot match channel 44. Mode and second
    // items are looked up by their full text.
    const int index = control == QLatin1String("channel")
        ? box->findText(QStringLiteral("Channel %1 (").arg(pick), Qt::MatchStartsWith)
        : box->findText(pick);
    QVERIFY2(index >= 0, qPrintable(pick));
    // Makes the pick a real change even if the wanted item is the one already shown.
    box->setCurrentIndex(-1);
    box->setCurrentIndex(index);
    QCOMPARE(b.panel->radioConfigBytes().toHex(), written.toHex());
    if (writtenTechnology >= 0)
        QCOMPARE(int(b.panel->radioTechnology()), writtenTechnology);
}

void TestRadioCfg::secondListEditsItsOwnBits_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<quint32>("classChoice");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<int>("technology"); // -1: none given
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("pick");   // empty: the list is not offered
    QTest::addColumn<QByteArray>("written");

    // A pick writes its code in bits 4-7; the mode bits, the device bits and the
    // bytes after stay as read.
    QTest::newRow("5: SF keeps bits 2 and 3, short record") << 5 << 16u << "L" << -1 << hex("7d") << "SF9" << hex("9d");
    // The two bytes after the channel belong to no list, so they test that an edit does not cut
    // the record to three bytes.
    QTest::newRow("5: SF keeps a long record") << 5 << 16u << "L" << -1 << hex("7105000033") << "SF8" << hex("8105000033");
    QTest::newRow("5: class keeps bit 3") << 5 << 0u << "" << -1 << hex("38") << "Class C" << hex("28");
    QTest::newRow("9: local SF keeps bit 2") << 9 << 16u << "L" << -1 << hex("75") << "" << hex("75");
    // 0x35 has the unknown code 3, bit 2 and the local mode. SF8 gives 0x85, so an unknown code
    // can be edited like a known one.
    QTest::newRow("14: unknown SF, shown as SF12") << 14 << 16u << "LT" << 1 << hex("35") << "SF8" << hex("85");
    QTest::newRow("13: SF12 read from code 0") << 13 << 16u << "LT" << 1 << hex("01") << "SF7" << hex("71");
    // Lists whose pick the record never takes are shown, not offered.
    QTest::newRow("11: the zone is the device's") << 11 << 16u << "LC" << -1 << hex("ff") << "" << hex("ff");
    QTest::newRow("11: local record, no local item") << 11 << 16u << "" << -1 << hex("01") << "" << hex("01");
    QTest::newRow("14: the Sigfox zone is the device's") << 14 << 16u << "LTW" << 0 << hex("20") << "" << hex("20");
    // 0xf6 has mode 2 in its low bits, so its upper bits are not taken for a class or a spreading
    // factor.
    QTest::newRow("5: compatibility mode has no code") << 5 << 16u << "LC" << -1 << hex("f6") << "" << hex("f6");
    QTest::newRow("5: local record, no local item") << 5 << 0u << "C" << -1 << hex("bd") << "" << hex("bd");
    QTest::newRow("13: mode 3, no item") << 13 << 0u << "L" << 1 << hex("7f") << "" << hex("7f");
    QTest::newRow("14: technology off, no item") << 14 << 16u << "LT" << 3 << hex("10") << "" << hex("10");
}

void TestRadioCfg::secondListEditsItsOwnBits()
{
    QFETCH(int, type);
    QFETCH(quint32, classChoice);
    QFETCH(QString, flags);
    QFETCH(int, technology);
    QFETCH(QByteArray, record);
    QFETCH(QString, pick);
    QFETCH(QByteArray, written);

    Bench b(type, classChoice, flags);
    b.read(technology, record);
    QComboBox *second = b.second();
    if (pick.isEmpty()) {
        // Either state is enough, since both keep the user from picking a value that would not
        // reach the record.
        QVERIFY2(second->isHidden() || !second->isEnabled(), qPrintable(selected(second)));
        QCOMPARE(b.panel->radioConfigBytes().toHex(), written.toHex());
        return;
    }
    QVERIFY(!second->isHidden() && second->isEnabled());

    // As a user picks: the item, then the list's user signal.
    const auto userPick = [second](int index) {
        second->setCurrentIndex(index);
        emit second->activated(index);
    };
    const int shown = second->currentIndex();
    const int index = second->findText(pick);
    // The picked item must differ from the shown one; otherwise the edit would change nothing and
    // the test would prove little.
    QVERIFY2(index >= 0 && index != shown, qPrintable(pick));
    userPick(index);
    QCOMPARE(b.panel->radioConfigBytes().toHex(), written.toHex());

    // A new read of what was written shows the pick.
    Bench reader(type, classChoice, flags);
    reader.read(technology, written);
    QCOMPARE(selected(reader.second()), pick);

    // Back on what the read showed, only the code bits may differ from the read (an
    // unknown code comes back as the item's).
    userPick(shown);
    const QByteArray back = b.panel->radioConfigBytes();
    // An edit writes byte 0, so an empty record would become one byte; any other record keeps its
    // length.
    QCOMPARE(back.size(), qMax(record.size(), 1));
    // Just the lower half is compared. In the 0x35 row SF12 was shown for an unknown code, so
    // picking it again gives 0xc5: other upper bits, same lower ones.
    QCOMPARE(quint8(back.at(0)) & 0x0F, (record.isEmpty() ? 0 : quint8(record.at(0))) & 0x0F);
    QCOMPARE(back.mid(1).toHex(), record.mid(1).toHex());
}

void TestRadioCfg::removedItems_data()
{
    QTest::addColumn<QString>("flags");
    QTest::addColumn<int>("technology");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("modes");

    // Without S or W, reading a LoRaWAN record takes away both other technologies, Sigfox and
    // LTE-M. W brings back Sigfox, and S keeps all four items.
    QTest::newRow("LoRaWAN on a live page")
        << "LT" << 1 << hex("10") << QStringList{"LoRaWAN", "Mode Local (LoRa P2P)"};
    QTest::newRow("LoRaWAN, LoRa/Sigfox switch allowed")
        << "LTW" << 1 << hex("10") << QStringList{"LoRaWAN", "Sigfox", "Mode Local (LoRa P2P)"};
    QTest::newRow("LoRaWAN, LTE switch allowed (offline)")
        << "LTS" << 1 << hex("10")
        << QStringList{"LoRaWAN", "Sigfox", "Mode Local (LoRa P2P)", "LTEM / NB-IOT"};
    QTest::newRow("Sigfox") << "LT" << 0 << hex("00") << QStringList{"Sigfox", "Mode Local (LoRa P2P)"};
    QTest::newRow("LTE-M") << "LT" << 2 << hex("00") << QStringList{"Mode Local (LoRa P2P)", "LTEM / NB-IOT"};
    // The technology given is LTE-M, but 0xa1 is a local record, so it is the LTE-M item that goes
    // and LoRaWAN that stays.
    QTest::newRow("local mode counts as LoRaWAN")
        << "LT" << 2 << hex("a10500") << QStringList{"LoRaWAN", "Mode Local (LoRa P2P)"};
}

void TestRadioCfg::removedItems()
{
    QFETCH(QString, flags);
    QFETCH(int, technology);
    QFETCH(QByteArray, record);
    QFETCH(QStringList, modes);

    // With class choice 16 both types start from the same four items, so one set of expected lists
    // serves for both.
    for (int type : {13, 14}) {
        Bench b(type, 16, flags);
        b.panel->setRadioTechnology(quint8(technology));
        // Created after the technology is given, so that the counts cover the record read alone.
        QSignalSpy modeChanges(b.panel, &WdgRadioCfg::wdgRadioModeChange);
        QSignalSpy lte(b.panel, &WdgRadioCfg::LTEMSelected);
        b.panel->setRadioConfigBytes(record);
        QCOMPARE(itemTexts(b.modes()), modes);
        // Removing items around the selection neither loses it nor runs the rules again.
        QVERIFY(b.modes()->currentIndex() >= 0);
        // One change for the read itself; a removal that moved the selection for a moment would
        // add more.
        QCOMPARE(modeChanges.count(), 1);
        QVERIFY(lte.count() <= 1);
        // A later record of the same technology leaves out the same items...
        b.panel->setRadioConfigBytes(record);
        QCOMPARE(itemTexts(b.modes()), modes);
        // ...until the next set-up.
        b.panel->setDevice(&b.page, 16, true, false, true, false, false);
        QCOMPARE(b.modes()->count(), 4);
    }
}

void TestRadioCfg::readModePickedBack()
{
    // Picking again the mode a record was read with gives the record back as read, with
    // the technology it was read with; once the device took another technology, that
    // record is no longer the device's and a pick is written as any other.
    Bench b(14, 16, "LTS");
    b.panel->setRadioTechnology(XEV_TYPE_SIGFOX);
    // 0x1c has mode 0, bits 2 and 3, and code 1. Bit 3 and the code are what a newly built Sigfox
    // record would lose.
    b.panel->setRadioConfigBytes(hex("1c"));
    QCOMPARE(selected(b.modes()), QString("Sigfox"));
    b.modes()->setCurrentIndex(modeIndex(b.modes(), "Mode Local (LoRa P2P)"));
    // SF7, carried bit 2 and local mode make 0x75, followed by the default channel 1. Bit 3 is not
    // carried over.
    QCOMPARE(b.panel->radioConfigBytes(), hex("750100"));
    QCOMPARE(int(b.panel->radioTechnology()), int(XEV_TYPE_LORAWAN));
    b.modes()->setCurrentIndex(modeIndex(b.modes(), "Sigfox"));
    // The byte comes back complete, with bit 3 and the code, so the panel still holds the record
    // read for this mode.
    QCOMPARE(b.panel->radioConfigBytes(), hex("1c"));
    QCOMPARE(int(b.panel->radioTechnology()), int(XEV_TYPE_SIGFOX));

    b.modes()->setCurrentIndex(modeIndex(b.modes(), "LoRaWAN"));
    // Replaces the technology the record was read with; this is the step that makes the panel let
    // go of 0x1c.
    b.panel->setRadioTechnology(XEV_TYPE_LORAWAN);
    b.modes()->setCurrentIndex(modeIndex(b.modes(), "Sigfox"));
    QCOMPARE(selected(b.modes()), QString("Sigfox"));
    QCOMPARE(int(b.panel->radioTechnology()), int(XEV_TYPE_SIGFOX));
    // Built anew: mode 0, no zone code, and the carried bit 2.
    QCOMPARE(b.panel->radioConfigBytes(), hex("04"));
}

// Bit 2 belongs to none of the lists. The panel takes it from the last record read and puts it
// into the records it builds for types 13 and 14.
void TestRadioCfg::carriedBit2()
{
    Bench b(14, 16, "LT");
    b.panel->setRadioTechnology(1);
    b.panel->setRadioConfigBytes(hex("14"));
    QCOMPARE(b.panel->radioConfigBytes(), hex("14"));
    b.modes()->setCurrentIndex(modeIndex(b.modes(), "Mode Local (LoRa P2P)"));
    // Local mode: first spreading factor, default channel 1, and the carried bit.
    QCOMPARE(b.panel->radioConfigBytes(), hex("750100"));
    // A record without the bit clears it for every record built afterwards.
    b.panel->setRadioConfigBytes(hex("01"));
    QCOMPARE(b.panel->radioConfigBytes(), hex("01"));
    // A mode pick builds the byte anew, so a bit 2 remembered from the earlier 0x14 would show
    // here as 0x04.
    b.modes()->setCurrentIndex(modeIndex(b.modes(), "LoRaWAN"));
    QCOMPARE(b.panel->radioConfigBytes(), hex("00"));
}

void TestRadioCfg::keptRecordGoesOnceTheUserPicksAMode()
{
    // Flag L is missing, so the local record 0x91 below has no item to select.
    Bench b(5, 16, "C");
    b.panel->setRadioConfigBytes(hex("910500"));
    QCOMPARE(b.modes()->currentIndex(), -1);
    QCOMPARE(b.panel->radioConfigBytes(), hex("910500"));
    // The first item is LoRaWAN. Picking it replaces all three bytes by the single byte 00, so the
    // old channel 5 goes as well.
    b.modes()->setCurrentIndex(0);
    QCOMPARE(b.panel->radioConfigBytes(), hex("00"));
}

void TestRadioCfg::userModeChanges()
{
    // No record is read in this test, so none of the four modes is removed and each can be picked
    // in turn.
    Bench b(14, 16, "LT");
    // The spies start after the set-up and count the picks below alone.
    QSignalSpy lte(b.panel, &WdgRadioCfg::LTEMSelected);
    QSignalSpy radio(b.panel, &WdgRadioCfg::radioChange);
    QSignalSpy xev(b.panel, &WdgRadioCfg::wdgRadioXevTypeChanged);
    QSignalSpy mode(b.panel, &WdgRadioCfg::wdgRadioModeChange);

    b.modes()->setCurrentIndex(modeIndex(b.modes(), "LTEM / NB-IOT"));
    QCOMPARE(lte.count(), 1);
    QCOMPARE(lte.last().at(0).toBool(), true);
    QCOMPARE(radio.count(), 1);
    QCOMPARE(radio.last().at(0).value<WdgRadioXevType_t>(), XEV_TYPE_LTEM);
    QCOMPARE(xev.count(), 1);
    QCOMPARE(mode.count(), 1);
    QVERIFY(b.panel->isLtemSelected());
    QCOMPARE(int(b.panel->radioTechnology()), 2);
    QVERIFY(!b.child("pushButton_MQTTConfig")->isHidden());
    QVERIFY(!b.child("checkBox_GPS")->isHidden());
    QVERIFY(!b.child("progressBar")->isHidden());
    QCOMPARE(b.panel->findChild<QProgressBar *>("progressBar")->value(), 0);
    // LTE-M uses neither a zone nor a channel, so both rows left from the LoRaWAN item have to go.
    QVERIFY(b.child("comboBoxZone")->isHidden());
    QVERIFY(b.child("comboBoxRadioChannel")->isHidden());

    b.modes()->setCurrentIndex(modeIndex(b.modes(), "Sigfox"));
    QCOMPARE(lte.last().at(0).toBool(), false);
    QCOMPARE(radio.last().at(0).value<WdgRadioXevType_t>(), XEV_TYPE_SIGFOX);
    // The list is filled again for the new mode; classes left over from LoRaWAN would show up
    // here.
    QCOMPARE(itemTexts(b.second()), QStringList{"RCZ1"});
    QCOMPARE(b.panel->findChild<QLabel *>("labelZone")->text(), QString("Sigfox Zone"));
    QVERIFY(b.child("pushButton_MQTTConfig")->isHidden());
    QVERIFY(!b.child("comboBoxZone")->isHidden());
    QVERIFY(b.child("comboBoxRadioChannel")->isHidden());

    b.modes()->setCurrentIndex(modeIndex(b.modes(), "Mode Local (LoRa P2P)"));
    QCOMPARE(radio.count(), 2); // the local mode sends no technology change
    QCOMPARE(b.panel->findChild<QLabel *>("labelZone")->text(), QString("Spreading Factor"));
    QCOMPARE(itemTexts(b.second()), (QStringList{"SF7", "SF8", "SF9", "SF10", "SF11", "SF12"}));
    QVERIFY(!b.child("comboBoxRadioChannel")->isHidden());
    QVERIFY(b.channels()->isEnabled());
    QCOMPARE(b.channels()->count(), 44);
    QCOMPARE(selectedChannel(b.channels()), 1);

    b.modes()->setCurrentIndex(modeIndex(b.modes(), "LoRaWAN"));
    QCOMPARE(radio.last().at(0).value<WdgRadioXevType_t>(), XEV_TYPE_LORAWAN);
    QCOMPARE(itemTexts(b.second()), QStringList{"Class A"});
    QCOMPARE(b.panel->findChild<QLabel *>("labelZone")->text(), QString("LoRaWAN Class"));
    // Four picks give four of each signal, so the local mode is counted here although it sent no
    // radioChange.
    QCOMPARE(xev.count(), 4);
    QCOMPARE(mode.count(), 4);
}

void TestRadioCfg::modeChangesWithoutTechnologySignals()
{
    // On this type the technology comes from the module, so changing the mode announces no new
    // one.
    Bench b(3, 16, "LCT");
    QSignalSpy radio(b.panel, &WdgRadioCfg::radioChange);
    QSignalSpy xev(b.panel, &WdgRadioCfg::wdgRadioXevTypeChanged);
    QSignalSpy mode(b.panel, &WdgRadioCfg::wdgRadioModeChange);
    // Starts at 1 because item 0 is already selected and would emit nothing. The last pick is the
    // LTE-M item, which the checks below rely on.
    for (int i = 1; i < b.modes()->count(); ++i)
        b.modes()->setCurrentIndex(i);
    QCOMPARE(radio.count(), 0);
    QCOMPARE(xev.count(), 0);
    QCOMPARE(mode.count(), 3);
    // Only types 5, 13 and 14 show the MQTT button.
    QVERIFY(b.panel->isLtemSelected());
    QVERIFY(b.child("pushButton_MQTTConfig")->isHidden());
    // LTE-M has no code of its own in the record; on this type it is written as mode 0.
    QCOMPARE(b.panel->radioConfigBytes(), hex("00"));
}

void TestRadioCfg::fskLocalModeAfterSigfox()
{
    Bench b(11, 16, "LC");
    // The detour matters: both the compatibility and the Sigfox item disable the channel list, and
    // the local mode has to enable it again.
    b.modes()->setCurrentIndex(modeIndex(b.modes(), "Mode Compat FSK/Sigfox Repeater"));
    b.modes()->setCurrentIndex(modeIndex(b.modes(), "Sigfox"));
    QVERIFY(b.child("comboBoxRadioChannel")->isHidden());
    QVERIFY(!b.channels()->isEnabled());
    b.modes()->setCurrentIndex(modeIndex(b.modes(), "Mode Local (Modulation FSK)"));
    QVERIFY(!b.child("comboBoxRadioChannel")->isHidden());
    QVERIFY(b.channels()->isEnabled());
    // FSK has no spreading factor to choose, so the zone list cannot be edited in local mode.
    QVERIFY(!b.second()->isEnabled());
    QCOMPARE(selectedChannel(b.channels()), 28);
    // Code 0xc in bits 4-7 with local mode 1 gives 0xc1, and the default channel 28 is 1c 00.
    QCOMPARE(b.panel->radioConfigBytes(), hex("c11c00"));
    // The compatibility item empties the channel numbers but keeps the items.
    b.modes()->setCurrentIndex(modeIndex(b.modes(), "Mode Compat FSK/Sigfox Repeater"));
    // The list is disabled, not cleared; the record of this mode still carries channel 28.
    QCOMPARE(b.channels()->count(), 182);
    QVERIFY(!b.channels()->isEnabled());
    QCOMPARE(b.panel->radioConfigBytes(), hex("021c00"));
    b.panel->setRadioConfigBytes(hex("021c00"));
    QCOMPARE(b.panel->radioConfigBytes(), hex("021c00"));
}

void TestRadioCfg::channelPlans()
{
    Bench lora(5, 16, "L");
    // Item 1 is the local mode on both modules used here, and selecting it is what fills the
    // channel list with the plan.
    lora.modes()->setCurrentIndex(1);
    QComboBox *ch = lora.channels();
    QCOMPARE(ch->count(), 44);
    QCOMPARE(ch->itemText(0), QString("Channel 1 (863.125 Mhz) LoRa Modulation"));
    QCOMPARE(ch->itemText(14), QString("Channel 15 (864.875 Mhz) LoRa Modulation"));
    // 865.1125 has seven significant digits and the panel's text shows six. Formatting the number
    // here the same way avoids fixing in a literal how the last digit is rounded.
    QCOMPARE(ch->itemText(15), QString("Channel 16 (%1 Mhz) LoRa Modulation").arg(865.1125, 0, 'g', 6));
    QCOMPARE(ch->itemText(37), QString("Channel 38 (868.3 Mhz) LoRa Modulation"));
    QCOMPARE(ch->itemText(42), QString("Channel 43 (869.525 Mhz) LoRa Modulation"));
    QCOMPARE(ch->itemText(43), QString("Channel 44 (869.85 Mhz) LoRa Modulation"));
    QCOMPARE(ch->currentIndex(), 0);
    // Green marks the default channel, which is also the one selected after the mode pick; the
    // neighbouring item has no background of its own.
    QCOMPARE(ch->itemData(0, Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::green));
    QVERIFY(!ch->itemData(1, Qt::BackgroundRole).isValid());

    Bench fsk(3, 16, "L");
    fsk.modes()->setCurrentIndex(1);
    ch = fsk.channels();
    // 169 channels from 4 to 508, 5 from 516 to 528 and 8 from 536 to 557, each in steps of 3.
    QCOMPARE(ch->count(), 182);
    QList<int> numbers;
    for (int i = 0; i < ch->count(); ++i) {
        // selectedChannel() reads the current item, so each one is selected in turn to collect its
        // number.
        ch->setCurrentIndex(i);
        numbers << selectedChannel(ch);
    }
    QList<int> expected;
    for (int n = 4; n <= 508; n += 3)
        expected << n;
    for (int n = 516; n <= 528; n += 3)
        expected << n;
    for (int n = 536; n <= 557; n += 3)
        expected << n;
    QCOMPARE(numbers, expected);
    QCOMPARE(ch->itemText(0), QString("Channel 4 (863.05 Mhz) FSK Modulation"));
    // Index 8 is (28 - 4) / 3. A channel number counts steps of 12.5 kHz from 863 MHz: 28 x 0.0125
    // = 0.35 gives 863.35.
    QCOMPARE(ch->itemText(8), QString("Channel 28 (863.35 Mhz) FSK Modulation"));
    QCOMPARE(ch->itemText(181), QString("Channel 557 (869.9625 Mhz) FSK Modulation"));
    QCOMPARE(ch->itemData(8, Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::green));
}

void TestRadioCfg::shownRowsHoldAValue_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<quint32>("classChoice");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("record"); // hex, empty for none read
    QTest::addColumn<QString>("written"); // what an apply without edit writes

    // The rows of the selected mode only, each with the value held.
    QTest::newRow("gateway V2, nothing read") << 14 << 16u << "L" << "" << "10";
    QTest::newRow("gateway V2, LoRaWAN read") << 14 << 16u << "L" << "00" << "00";
    QTest::newRow("LoRaWAN module with local mode, nothing read") << 5 << 16u << "LC" << "" << "00";
    QTest::newRow("LoRaWAN module with local mode, LoRaWAN read") << 5 << 16u << "LC" << "00" << "00";
    QTest::newRow("LoRaWAN module, local read") << 5 << 16u << "LC" << "911000" << "911000";
    // No LoRaWAN item is offered, so the panel starts in local mode: SF7 with mode 1 gives 0x71,
    // and channel 1 follows.
    QTest::newRow("hub, nothing read: a channel of the plan") << 14 << 0u << "L" << "" << "710100";
    QTest::newRow("hub, local read") << 14 << 0u << "L" << "c12c00" << "c12c00";
    QTest::newRow("Sigfox module with local mode, nothing read") << 11 << 16u << "LC" << "" << "00";
    QTest::newRow("Sigfox module, zone read") << 11 << 16u << "LC" << "20" << "20";
}

void TestRadioCfg::shownRowsHoldAValue()
{
    QFETCH(int, type);
    QFETCH(quint32, classChoice);
    QFETCH(QString, flags);
    QFETCH(QString, record);
    QFETCH(QString, written);

    // In a window as a page holds it, so that the widths are laid out.
    QWidget window;
    Bench b(type, classChoice, flags);
    auto *layout = new QVBoxLayout(&window);
    b.page.setParent(&window);
    layout->addWidget(&b.page);
    // A layout built with a widget as parent installs itself there, which is why page.layout() is
    // valid on the next line.
    new QVBoxLayout(&b.page);
    b.page.layout()->addWidget(b.panel);
    if (!record.isEmpty()) {
        // Technology 1 selects LoRaWAN for the mode-0 records on type 14.
        if (hasTechnology(type))
            b.panel->setRadioTechnology(1);
        b.panel->setRadioConfigBytes(QByteArray::fromHex(record.toLatin1()));
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A list sized to its items resizes itself to its own hint a moment after they
    // change, then asks its layout again; whether that moment has come is a matter of
    // timing. It comes now, and the widths are measured once the layout has answered,
    // as a window is painted.
    for (QComboBox *box : {b.modes(), b.second(), b.channels()}) {
        box->updateGeometry();
        box->adjustSize();
    }
    // Delivers the waiting layout requests at once, so the widths below do not depend on the event
    // loop getting round to them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window.layout()->activate();

    for (QComboBox *box : {b.modes(), b.second(), b.channels()}) {
        // Hidden rows belong to another mode and may be empty or unsized.
        if (box->isHidden())
            continue;
        QVERIFY2(box->currentIndex() >= 0 && !box->currentText().isEmpty(),
                 qPrintable(box->objectName()));
        // No list shows less than its text.
        QStyleOptionComboBox opt;
        opt.initFrom(box);
        const QSize text(box->fontMetrics().horizontalAdvance(box->currentText()),
                         box->fontMetrics().height());
        // Asks the style for the full width, so the frame and the drop-down arrow count as well as
        // the text.
        const int needed = box->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, box).width();
        QVERIFY2(box->width() >= needed,
                 qPrintable(QStringLiteral("%1 %2 < %3").arg(box->currentText()).arg(box->width()).arg(needed)));
    }
    // Checked last, so that showing the window and resizing the lists is also proven not to count
    // as an edit.
    QCOMPARE(b.panel->radioConfigBytes().toHex(), written.toLatin1());
}

void TestRadioCfg::gpsAndTechnology()
{
    Bench b(14, 16, "LT");
    QVERIFY(!b.panel->isGpsActivated());
    b.panel->setGpsActivated(true);
    QVERIFY(b.panel->isGpsActivated());

    QSignalSpy xev(b.panel, &WdgRadioCfg::wdgRadioXevTypeChanged);
    b.panel->setRadioTechnology(2);
    // Giving a technology from outside announces it through the same signal as a mode pick.
    QCOMPARE(xev.count(), 1);
    // The technology given goes back as it is until the user picks a mode, also without
    // a record to select its item.
    QCOMPARE(int(b.panel->radioTechnology()), 2);
    // A real key press, so it goes through the list as a user's pick. The list still stands on its
    // first item, LoRaWAN, because no record was read, and Down moves it to Sigfox.
    QTest::keyClick(b.modes(), Qt::Key_Down);
    QCOMPARE(b.modes()->currentText(), QStringLiteral("Sigfox"));
    QCOMPARE(int(b.panel->radioTechnology()), 0);
}

void TestRadioCfg::frenchTextsKeepTheCodes()
{
    QTranslator french;
    // Loaded from the resources built into the test program; without this check a missing file
    // would only show up later as English texts.
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    QCoreApplication::installTranslator(&french);
    Bench b(5, 0, "LC");
    // Removed before the first check, because a failing check returns at once and would leave
    // French active for later tests. The panel keeps the texts it was filled with.
    QCoreApplication::removeTranslator(&french);

    QCOMPARE(itemTexts(b.modes()), (QStringList{"LoRaWAN", "Mode local (LoRa P2P)",
                                                "Répéteur compat Lora/LoraWan"}));
    QCOMPARE(itemTexts(b.second()), (QStringList{"Classe A", "Classe C"}));
    // Class C, class A and the compatibility mode: reading them must not depend on the visible
    // wording.
    for (const QByteArray &record : {hex("20"), hex("10"), hex("021300")}) {
        b.panel->setRadioConfigBytes(record);
        QCOMPARE(b.panel->radioConfigBytes(), record);
    }
    b.modes()->setCurrentIndex(1);
    // Picked by index because the mode texts are translated: index 2 is SF9 and index 15 is
    // channel 16 (0x10), which gives 91 10 00.
    b.second()->setCurrentIndex(2);
    b.channels()->setCurrentIndex(15);
    QCOMPARE(b.panel->radioConfigBytes(), hex("911000"));
    QCOMPARE(int(b.panel->radioTechnology()), 1);
}

// Supplies main() with the application object the widgets need. The moc file has to be included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestRadioCfg)
#include "tst_radiocfg.moc"
