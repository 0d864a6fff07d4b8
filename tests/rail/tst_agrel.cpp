/*
 * Checks a settings page in two ways: built without a device, with parameters loaded by hand, and
 * plugged into an emulated device whose stored parameters and received requests can be compared.
 * Many tests take the same path: bytes go in, widgets are checked, an edit may follow, and the
 * bytes the page would write are compared as hex. The device, the box helper and the settings
 * sandbox are shared through the class and rebuilt for each row of each test. Pages are local to a
 * test, so they are gone before the device is deleted. A recurring rule is that a value the form
 * cannot show goes back unchanged until the user edits it.
 */
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBox>
#include <QTranslator>

#include <memory>

#include "catalogue/OrqList.h"
#include "pages/rail/OrqAgrel.h"
#include "support/EmulatedDevice.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "support/SettingsSandbox.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgThresholdCfg.h"
#include "widgets/dlgOutCalendarCfg.h"

using namespace PageKit;

// The irrigation controller's page: its parameters and their codecs (input word,
// counter threshold record, period, vibration, volumes, pulse factors), the rules of its
// form, its actions and live values against an emulated device, files and defaults.
class TestAgrel : public QObject
{
    Q_OBJECT
private slots:
    // QtTest reserves the names init and cleanup: they run around each test function, once per
    // data row, and are not tests themselves. A slot ending in _data supplies the rows of the slot
    // with the same name without the suffix, so the two must be renamed together.
    void init();
    void cleanup();

    // The tests of this group work on pages from offline(): load() stands for a read, and the list
    // of parameters to be written stands for an apply. The emulated device exists by then but is
    // not connected to the page.
    void registry();
    void dataLoggingRecord_data();
    void dataLoggingRecord();
    void inputWord_data();
    void inputWord();
    void encodeInput_data();
    void encodeInput();
    void thresholdRecord_data();
    void thresholdRecord();
    void thresholdEdits_data();
    void thresholdEdits();
    void settings_data();
    void settings();
    void vibration_data();
    void vibration();
    void calendars_data();
    void calendars();
    void inhibitionLabel_data();
    void inhibitionLabel();
    void inputModeRule();
    void countingFieldsFollowTheInputs_data();
    void countingFieldsFollowTheInputs();
    void formLimits();
    void scheduleDialog_data();
    void scheduleDialog();
    void french();

    // Tests here that plug a page call fillDevice() first, because the page reads the device while
    // it is being plugged in. A parameter changed on the device afterwards would need another read
    // to reach the widgets.
    void readEditApply();
    void readThenApplyChangesNothing();
    void pulseFactorOfInputLeftCounting();
    void cellularReadsTheExtendedRecord();
    void outputToggle_data();
    void outputToggle();
    void outputTogglesBeforePoll_data();
    void outputTogglesBeforePoll();
    void setCounters_data();
    void setCounters();
    void liveValues_data();
    void liveValues();
    void offlinePageSendsNothing();
    void saveAndLoad();
    void shippedDefaults();

private:
    // Owned by the fixture: init() allocates the three objects and cleanup() deletes them, so they
    // are valid only while a test runs. A failed check returns from the test function, but QtTest
    // still calls cleanup().
    EmulatedDevice *dev = nullptr;
    ModalHelper *boxes = nullptr;
    SettingsSandbox *settingsSandbox = nullptr;
};

// Lets OrqParam travel in a QVariant, which addColumn and QFETCH need for the columns of type
// OrqParam and QList<OrqParam>. It has to stand at global scope, after the type's definition and
// before its first use as a column.
Q_DECLARE_METATYPE(OrqParam)

namespace {

using PageKit::countCommands;

// The first and third numbers and the default of neb are the same as in the identity that
// fillDevice() gives the emulated device, so the parameters written by an offline page fit that
// device. Keep the two in step.
std::unique_ptr<OrqAgrel> offline(int neb = 14)
{
    return OrqPage::create<OrqAgrel>(41, 0, 0x100, quint32(neb));
}

QComboBox *combo(QObject *page, const char *name)
{
    return child<QComboBox>(page, name);
}

// Selects an item as a user would, by its visible text, so the text must be in the language the
// page was built in. Choosing the item already current emits no change signal, so rules hung on
// that signal do not run again.
void choose(QComboBox *c, const QString &text)
{
    const int index = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The check stops setCurrentIndex(-1), which would silently clear the combo. On failure it
    // leaves this helper only: the test is marked as failed, but its caller goes on with the old
    // item selected.
    QVERIFY2(index >= 0, qPrintable(text));
    c->setCurrentIndex(index);
}

// Reduces different widget types to one string, so that a data row can name a widget and the text
// expected in it. A combo without a current item gives an empty string.
QString shownText(QWidget *w)
{
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    // The spin box text includes its suffix, hence "50 ms" for the bounce time but a bare "2" for
    // the threshold period.
    if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
        return s->text();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    // A widget of another type gives an empty string too. A row that expects an empty text
    // therefore proves something only if its widget is of one of the types handled above.
    return QString();
}

// Both ends are included: range(22, 25) gives 22, 23, 24 and 25, and from greater than to gives an
// empty list. The loop counts in int, so an upper end of 255 still terminates, which a quint8
// counter would not.
QList<quint8> range(int from, int to)
{
    QList<quint8> l;
    for (int i = from; i <= to; ++i)
        l << quint8(i);
    return l;
}

// A device holding what a fresh page writes, with some values of its own.
void fillDevice(EmulatedDevice *dev)
{
    // The identity comes first, then the values a fresh page would write, then the tests' own
    // values over them. The later setParam calls must stay after the loop, or the page's defaults
    // would replace them.
    dev->setIdentity(41, 0x100, 14, 0x0102, hex("0102030405060708"));
    auto page = offline();
    for (const OrqParam &p : written(page.get()))
        dev->setParam(p.param(), p.data(), p.isBuf());
    // Inputs 2 to 4 are read by the page but not written, so the loop above has not stored their
    // words. The same goes for the volumes 42 to 44 and the pulse factors 46 to 48 below.
    for (quint8 id : {quint8(23), quint8(24), quint8(25)})
        dev->setParam(id, hex("0000"));
    for (quint8 id : range(42, 44) + range(46, 48))
        dev->setParam(id, hex("0000"));
    dev->setParam(22, hex("9301"));   // counter 1, up, falling, output 1
    dev->setParam(45, hex("e803"));   // pulse factor 1000
    dev->setParam(41, hex("6400"));   // 100 m3
    // Four slots of five bytes: high limit, low limit, enable byte. The limits are little-endian
    // and count tens: 1027 is 0x2710, or 10000, shown as 100000, and 6400 is 100, shown as 1000.
    // The fifteen zero bytes fill slots 2 to 4 and bring the record to 20 bytes.
    dev->setParam(21, hex("1027640001") + QByteArray(15, '\0'), true);
    dev->setParam(26, hex("32"));
    // The period is stored in sixths of a minute: 0x1e is 30, shown as 5 minutes. With the 3
    // periods of parameter 28 the page shows an inhibition of 15 minutes.
    dev->setParam(27, hex("1e"));
    dev->setParam(28, hex("03"));
    // The first three hex digits, 1e0, are the start in minutes: 480, which is 08:00. The fourth
    // byte, 7f, has one bit per weekday and here selects the seven days. Parameter 34 is the
    // second program, since the programs begin at 33.
    dev->setParam(34, hex("1e04387f0100"), true);
    dev->setLiveValue(32, hex("01"));
    // Sixteen bytes, four little-endian 32-bit volumes. The first is 0x2710, or 10000, and the
    // other three are zero.
    dev->setLiveValue(33, hex("10270000") + QByteArray(12, '\0'));
    // Sub-commands 0x10, which sets the outputs, and 0x11, which sets a counter, are accepted
    // without data. A test that wants a refusal installs its own handler over this one.
    for (quint8 sub : {quint8(0x10), quint8(0x11)})
        dev->setSysHandler(sub, [](const QByteArray &) { return EmulatedDevice::SysAnswer::ok(); });
    // The answer to the outputs read is a mask with bit 0 for output 1. The value 05 has bits 0
    // and 2 set, so outputs 1 and 3 are open.
    dev->setSysHandler(0x20, [](const QByteArray &) { return EmulatedDevice::SysAnswer::ok(hex("05")); });
}

QList<QByteArray> sysRequests(EmulatedDevice *dev, quint8 sub, int from = 0)
{
    QList<QByteArray> out;
    for (const QByteArray &r : dev->sysRequests().mid(from)) {
        if (!r.isEmpty() && quint8(r.at(0)) == sub)
            out << r;
    }
    return out;
}

} // namespace

void TestAgrel::init()
{
    // The sandbox is created before the device and the box helper, and cleanup() deletes in the
    // reverse order, so it is still in place while the other two are built and torn down.
    settingsSandbox = new SettingsSandbox;
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

void TestAgrel::cleanup()
{
    delete boxes;
    delete dev;
    delete settingsSandbox;
}

// ---- Parameters and codecs ---------------------------------------------------------------

void TestAgrel::registry()
{
    auto page = offline();
    // The ids are compared as a list, so the expected ones stand in ascending order. A parameter
    // added to the page has to be inserted at its place, not appended.
    const QList<quint8> registered = QList<quint8>{3, 4, 5, 11, 13, 14, 19, 20, 21} + range(22, 29)
                                     + QList<quint8>{31, 32} + range(33, 48);
    QCOMPARE(page->paramNames().keys(), registered);
    QList<quint8> buffered;
    for (quint8 id : page->paramNames().keys()) {
        if (page->isParamBuffered(id))
            buffered << id;
    }
    // Buffered parameters are those carried as records with an index. The loop further down checks
    // that the parameters to be written carry the same flag, so the registry and the encoders
    // cannot drift apart.
    QCOMPARE(buffered, (QList<quint8>{4, 13, 19, 20, 21} + range(33, 39)));

    // The sequence in which the page writes, not a sorted set. Ten registered ids are absent: 19,
    // which replaces 20 on a cellular page, and 23 to 25, 42 to 44 and 46 to 48, which belong to
    // inputs and outputs 2 to 4 and are only read.
    const QList<int> order = QList<int>{3, 4, 11, 20, 22, 45, 21, 26, 27, 28, 13, 5, 14, 33, 34, 35,
                                        36, 37, 38, 39, 41, 29, 31, 32, 40};
    QCOMPARE(writtenIds(page.get()), order);
    for (const OrqParam &p : written(page.get()))
        QCOMPARE(p.isBuf(), buffered.contains(p.param()));
    QCOMPARE(writtenParam(page.get(), 21).size(), 20);
    QCOMPARE(writtenParam(page.get(), 22).size(), 2);
    QCOMPARE(writtenParam(page.get(), 31).size(), 2);
    QCOMPARE(writtenParam(page.get(), 40).size(), 1);
    QCOMPARE(page->paramName(27), QStringLiteral("Threshold check period"));
    // Parameters 33 to 39 are the output programs 1 to 7, so 39 is number 7. The text holds a
    // non-ASCII degree sign, hence the explicit decoding from UTF-8.
    QCOMPARE(page->paramErrorText(39), QString::fromUtf8("Setting for the Outputs Calendar n°7"));
    QCOMPARE(page->paramName(48), QStringLiteral("Pulse factor for input 4"));
    QCOMPARE(page->paramErrorText(29), QStringLiteral("Bad close associated output"));
    // The extended record of the cellular technology.
    QCOMPARE(page->paramName(19), QStringLiteral("Data logging extend"));
    // Inputs are numbered from 0 here, so 4 is one past the last. The encoder then returns
    // parameter 0 with a single zero byte instead of a word for an input that does not exist.
    QCOMPARE(page->encodeInput(4).param(), quint8(0));
    QCOMPARE(page->encodeInput(4).data(), hex("00"));
}

void TestAgrel::dataLoggingRecord_data()
{
    // The technology is the byte loaded as parameter 5. The id and size columns name the data
    // logging record expected in return: 20 with 3 bytes, or 19 with 5 bytes in the cellular form.
    QTest::addColumn<int>("technology");
    QTest::addColumn<bool>("selected"); // the cellular technology chosen on the page
    QTest::addColumn<bool>("ltem");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("size");

    QTest::newRow("LoRaWAN") << 1 << false << false << 20 << 3;
    QTest::newRow("LTE-M selected") << 1 << true << true << 19 << 5;
    // The radio panel of this page offers no cellular item: the technology goes back
    // as read, and the record takes the cellular technology's form, as it does when the
    // radio record comes with it.
    QTest::newRow("cellular without item") << 2 << false << true << 19 << 5;
    QTest::newRow("radio off") << 3 << false << false << 20 << 3;
}

void TestAgrel::dataLoggingRecord()
{
    QFETCH(int, technology);
    QFETCH(bool, selected);
    QFETCH(bool, ltem);
    QFETCH(int, id);
    QFETCH(int, size);

    auto page = offline();
    // The technology is loaded before the cellular selection is simulated, so the selection acts
    // on a page that has already been read. In the "LTE-M selected" row the record changes its
    // form while parameter 5 still goes back as 1.
    load(page.get(), {OrqParam(5, quint8(technology))});
    if (selected)
        page->_LTEMSelected(true);
    QCOMPARE(page->isLtemExtended(), ltem);
    const QList<int> ids = writtenIds(page.get());
    QVERIFY(ids.contains(id));
    // The two forms exclude each other: having 19 in the list means 20 must be missing, and the
    // other way round.
    QVERIFY(!ids.contains(id == 19 ? 20 : 19));
    QCOMPARE(writtenParam(page.get(), quint8(id)).size(), size);
    QCOMPARE(writtenParam(page.get(), 5).data(), QByteArray(1, char(technology)));
    // The repeat record goes whatever the technology.
    QVERIFY(ids.contains(13));
    // An offline page has no device to prepare.
    QCOMPARE(boxes->count(), 0);
}

void TestAgrel::inputWord_data()
{
    // The first byte of the word packs three fields: bits 0 to 2 the mode, bits 4 and 5 the pull,
    // bits 6 and 7 the trigger. The low bits of the second byte are the output. So 93 01 is mode 3
    // (counter 1), pull 1 (up), trigger 2 (falling), output 1.
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QStringList>("shown"); // mode, pull, trigger, output
    QTest::addColumn<QByteArray>("writtenBack");

    // The combos start at "Disable", "Up", "Rising/falling", "No output".
    QTest::newRow("counter 1, up, falling, out 1") << 22 << hex("9301")
                                                   << QStringList{"Counter 1", "Up", "Falling", "Out 1"}
                                                   << hex("9301");
    // The value 0x62 is 01 10 0 010 in bits: trigger 1 (rising), pull 2 (down), mode 2 (edge with
    // alarm).
    QTest::newRow("edge with alarm, down, rising, out 4")
        << 22 << hex("6204") << QStringList{"Edge (with alarm)", "Down", "Rising", "Out 4"} << hex("6204");
    QTest::newRow("edge without alarm, both edges") << 22 << hex("d100")
                                                    << QStringList{"Edge (without alarm)", "Up",
                                                                   "Rising/falling", "No output"}
                                                    << hex("d100");
    // What the combos cannot show stays as the device holds it, and they show no item.
    QTest::newRow("counter 2 on input 1") << 22 << hex("0400")
                                          << QStringList{"", "", "", "No output"} << hex("0400");
    // The value 0x37 has mode 7, pull 3 and trigger 0, and the second byte is output 7. None of
    // these has an item, so the four combos are blank, yet the word must come back bit for bit.
    QTest::newRow("function 7, pull 0x30, no trigger, output 7")
        << 22 << hex("3707") << QStringList{"", "", "", ""} << hex("3707");
    // Bit 3 of 0xa9 and the upper five bits of 0xf8 belong to no combo. The combos decode the rest
    // normally: the output bits are 0, so "No output" is shown although the byte is not zero. The
    // extra bits must survive the write.
    QTest::newRow("unused bits") << 22 << hex("a9f8")
                                 << QStringList{"Edge (without alarm)", "Down", "Falling", "No output"}
                                 << hex("a9f8");
    QTest::newRow("input 3, counter 3") << 24 << hex("5502")
                                        << QStringList{"Counter 3", "Up", "Rising", "Out 2"} << hex("5502");
}

void TestAgrel::inputWord()
{
    QFETCH(int, id);
    QFETCH(QByteArray, word);
    QFETCH(QStringList, shown);
    QFETCH(QByteArray, writtenBack);

    auto page = offline();
    load(page.get(), {OrqParam(quint8(id), word)});
    // Parameter 22 is input 1, so the id less 21 gives the number used in the widget names: 24
    // leads to input3_EvtMode and its neighbours.
    const int n = id - 21;
    const QStringList names = {QStringLiteral("input%1_EvtMode").arg(n), QStringLiteral("input%1_Pull").arg(n),
                               QStringLiteral("input%1_TriggMode").arg(n),
                               QStringLiteral("input%1_associatedOut").arg(n)};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(combo(page.get(), qPrintable(names[i]))->currentText(), shown[i]);
    if (id != 22) {
        // Inputs 2 to 4 are read, never written.
        QVERIFY(!writtenIds(page.get()).contains(id));
        return;
    }
    QCOMPARE(writtenData(page.get(), 22).toHex(), writtenBack.toHex());
    // A malformed word changes nothing.
    load(page.get(), {OrqParam(22, hex("010203"))});
    QCOMPARE(writtenData(page.get(), 22).toHex(), writtenBack.toHex());

    // Once the user picks a function, the word is what the combos show.
    choose(combo(page.get(), "input1_EvtMode"), "Edge (with alarm)");
    QCOMPARE(quint8(writtenData(page.get(), 22).at(0)) & 0x07, 2);
    QCOMPARE(boxes->count(), 0);
}

void TestAgrel::encodeInput_data()
{
    // The same bit layout as in inputWord, built from the combos alone with nothing read before.
    // For example, counter 1 (3), down (0x20), both edges (0xc0) add up to 0xe3, and "Out 2" gives
    // the second byte 02.
    QTest::addColumn<QStringList>("choice"); // mode, pull, trigger, output
    QTest::addColumn<QByteArray>("word");

    QTest::newRow("counter 1, down, both, out 2") << QStringList{"Counter 1", "Down", "Rising/falling", "Out 2"}
                                                  << hex("e302");
    QTest::newRow("disable, up, rising") << QStringList{"Disable", "Up", "Rising", "No output"} << hex("5000");
    QTest::newRow("edge without alarm, falling, out 4")
        << QStringList{"Edge (without alarm)", "Up", "Falling", "Out 4"} << hex("9104");
    QTest::newRow("edge with alarm, down, falling, out 3")
        << QStringList{"Edge (with alarm)", "Down", "Falling", "Out 3"} << hex("a203");
}

void TestAgrel::encodeInput()
{
    QFETCH(QStringList, choice);
    QFETCH(QByteArray, word);

    auto page = offline();
    choose(combo(page.get(), "input1_EvtMode"), choice[0]);
    choose(combo(page.get(), "input1_Pull"), choice[1]);
    choose(combo(page.get(), "input1_TriggMode"), choice[2]);
    choose(combo(page.get(), "input1_associatedOut"), choice[3]);
    QCOMPARE(page->encodeInput(0).param(), quint8(22));
    QCOMPARE(page->encodeInput(0).data().toHex(), word.toHex());
}

void TestAgrel::thresholdRecord_data()
{
    // An OrqParam with a third argument is a piece of a buffered record, to be laid at that byte
    // index; one without it is a plain value. Both forms must decode. The enabled, high and low
    // columns describe slot 1, while writtenBack is the whole 20-byte record.
    QTest::addColumn<OrqParam>("param");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("low");
    QTest::addColumn<QByteArray>("writtenBack");

    const QByteArray zeros(15, '\0');
    QTest::newRow("chunk of counter 1 at index 0")
        << OrqParam(21, hex("1027640001"), quint8(0)) << true << 100000.0 << 1000.0 << hex("1027640001") + zeros;
    // Slots 2 to 4 have no visible panel, and the third slot here is filled with ff. They must
    // still come back unchanged, or writing the threshold of counter 1 would destroy the others.
    QTest::newRow("whole record, other slots kept")
        << OrqParam(21, hex("e803640001") + hex("0a00050001") + hex("ffffffffff") + hex("0100020000"), quint8(0))
        << true << 10000.0 << 1000.0 << hex("e803640001") + hex("0a00050001") + hex("ffffffffff") + hex("0100020000");
    // Limits under a cleared enable byte are preserved as long as the user does not touch the
    // panel. This differs from a threshold the user switches off, which is written as zeros in
    // thresholdEdits.
    QTest::newRow("disabled with limits, kept")
        << OrqParam(21, hex("1027640000") + zeros, quint8(0)) << false << 100000.0 << 1000.0
        << hex("1027640000") + zeros;
    // Index 4 is the enable byte of slot 1, so a single byte there switches the threshold on and
    // leaves both limits at 0.
    QTest::newRow("enable byte alone at index 4")
        << OrqParam(21, hex("01"), quint8(4)) << true << 0.0 << 0.0 << hex("0000000001") + zeros;
    QTest::newRow("the largest limits") << OrqParam(21, hex("ffff000001"), quint8(0)) << true << 655350.0 << 0.0
                                        << hex("ffff000001") + zeros;
    // A nonzero enable byte counts as enabled, not just 1, and its code is written back as read
    // instead of being normalised to 1.
    QTest::newRow("enable code 0x80 kept") << OrqParam(21, hex("6400320080") + zeros, quint8(0)) << true
                                           << 1000.0 << 500.0 << hex("6400320080") + zeros;
    // Five bytes laid at index 18 of a 20-byte record: just 01 and 02 fit, at 18 and 19, and the
    // other three are dropped rather than growing the record.
    QTest::newRow("bytes past the record left out")
        << OrqParam(21, hex("0102030405"), quint8(18)) << false << 0.0 << 0.0
        << QByteArray(18, '\0') + hex("0102");
    QTest::newRow("plain record") << OrqParam(21, hex("1400140001") + zeros) << true << 200.0 << 200.0
                                  << hex("1400140001") + zeros;
}

void TestAgrel::thresholdRecord()
{
    QFETCH(OrqParam, param);
    QFETCH(bool, enabled);
    QFETCH(double, high);
    QFETCH(double, low);
    QFETCH(QByteArray, writtenBack);

    auto page = offline();
    load(page.get(), {param});
    auto *panel = child<WdgThresholdCfg>(page.get(), "wdgThreshold1");
    QCOMPARE(panel->isThresholdEnabled(), enabled);
    QCOMPARE(panel->high(), high);
    QCOMPARE(panel->low(), low);
    const OrqParam out = writtenParam(page.get(), 21);
    // Whatever piece was loaded, the page writes one complete buffered record starting at index 0.
    QVERIFY(out.isBuf());
    QCOMPARE(out.index(), quint8(0));
    QCOMPARE(out.data().toHex(), writtenBack.toHex());

    // The codec on its own: the same record laid over what is held.
    auto other = offline();
    QCOMPARE(other->decodeCountersThreshold(param), 0);
    QCOMPARE(child<WdgThresholdCfg>(other.get(), "wdgThreshold1")->high(), high);
    // The decoder checks the id itself: a parameter other than 21 is answered with -1, while a
    // decoded record gives 0.
    QCOMPARE(other->decodeCountersThreshold(OrqParam(22, hex("0000"))), -1);
}

void TestAgrel::thresholdEdits_data()
{
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("low");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QByteArray>("slot1");

    // The record counts tens, so the units digit is lost: 123457 becomes 12345, which is 0x3039
    // and travels as 3930, and 1009 becomes 100, which travels as 6400. Rounding would give 12346
    // and 101 instead.
    QTest::newRow("tenths cut toward zero") << 123457.0 << 1009.0 << true << hex("3930640001");
    // What the record cannot hold is limited by the panel, never wrapped.
    QTest::newRow("above the record's largest") << 700000.0 << 0.0 << true << hex("ffff000001");
    QTest::newRow("disabled writes zeros") << 5000.0 << 100.0 << false << hex("0000000000");
}

void TestAgrel::thresholdEdits()
{
    QFETCH(double, high);
    QFETCH(double, low);
    QFETCH(bool, enabled);
    QFETCH(QByteArray, slot1);

    auto page = offline();
    // Slots 2 to 4 as a device holds them.
    const QByteArray others = hex("0a00050001") + hex("0000000000") + hex("ffff000001");
    load(page.get(), {OrqParam(21, hex("0000000000") + others, quint8(0))});
    // The panel for slot 1 is hidden until input 1 is on counter 1, and leaving that mode clears
    // the threshold. The mode is therefore picked before the panel is edited.
    choose(combo(page.get(), "input1_EvtMode"), "Counter 1");
    auto *panel = child<WdgThresholdCfg>(page.get(), "wdgThreshold1");
    QVERIFY(!panel->isHidden());
    child<QGroupBox>(panel, "groupBox_threshold")->setChecked(enabled);
    panel->setHigh(high);
    panel->setLow(low);
    QVERIFY(panel->high() <= OrqAgrel::ThresholdMax);
    // Only the first five bytes may differ from what was loaded. In the disabled row the limits
    // are set after the group is unchecked, and still zeros are expected.
    QCOMPARE(writtenData(page.get(), 21).toHex(), (slot1 + others).toHex());
}

void TestAgrel::settings_data()
{
    // A row loads one value, compares the text shown in one widget and then the value the page
    // would write. Where the two disagree, the form cannot show the value exactly and the page
    // keeps the bytes it read.
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("writtenBack");

    QTest::newRow("bounce 50") << 26 << hex("32") << "spinBox_Bounce" << "50 ms" << hex("32");
    // Every bounce time the spin box holds is shown; one below it is not, and goes back
    // as read.
    QTest::newRow("bounce 7") << 26 << hex("07") << "spinBox_Bounce" << "7 ms" << hex("07");
    // The spin box starts at 5, so 4 is out of its range. It shows 10 ms while the untouched value
    // 04 is still what gets written.
    QTest::newRow("bounce 4 not shown") << 26 << hex("04") << "spinBox_Bounce" << "10 ms" << hex("04");
    // Six units make a minute: 13 is two minutes and one unit, and the field shows the whole
    // minutes. Writing from the field would give 12, so the byte read is kept until the field is
    // edited.
    QTest::newRow("period 13 shows 2 min") << 27 << hex("0d") << "spinBox_thrPeriod" << "2" << hex("0d");
    QTest::newRow("period 180") << 27 << hex("b4") << "spinBox_thrPeriod" << "30" << hex("b4");
    QTest::newRow("dead time 5") << 28 << hex("05") << "spinBox_thrDeadTime" << "5" << hex("05");
    QTest::newRow("close output 1") << 29 << hex("01") << "checkBox_closeAssociatedOutput1" << "checked"
                                    << hex("01");
    // The check box stands for bit 0 alone. The value 0x32 has other bits set but not that one, so
    // the box is unchecked and the remaining bits must be kept.
    QTest::newRow("close mask 0x32 kept") << 29 << hex("32") << "checkBox_closeAssociatedOutput1" << "unchecked"
                                          << hex("32");
    QTest::newRow("max volume") << 41 << hex("3930") << "lineEdit_output1_agrel_vol" << "12345" << hex("3930");
    QTest::newRow("max volume 65535") << 41 << hex("ffff") << "lineEdit_output1_agrel_vol" << "65535"
                                      << hex("ffff");
    QTest::newRow("pulse factor 1000") << 45 << hex("e803") << "lineEdit_pulsefactor_input1" << "1000"
                                       << hex("e803");
    // The validator of this field stops at 1000, but a validator restrains typing and not setText,
    // so a larger value from the device, here 10000, is shown and kept.
    QTest::newRow("pulse factor beyond the field's range") << 45 << hex("1027") << "lineEdit_pulsefactor_input1"
                                                           << "10000" << hex("1027");
    QTest::newRow("pulse factor of input 3") << 47 << hex("0500") << "lineEdit_pulsefactor_input3" << "5"
                                             << QByteArray("<none>");
    QTest::newRow("max volume of output 2") << 42 << hex("0700") << "lineEdit_output2_agrel_vol" << "7"
                                            << QByteArray("<none>");
    QTest::newRow("vibration dead time") << 32 << hex("a005") << "deadTimeSpinBox" << "1440" << hex("a005");
    QTest::newRow("keep alive 15") << 3 << hex("0f") << "comboBox_KeepAlive" << "Once every 4 days" << hex("0f");
    QTest::newRow("keep alive 4 kept") << 3 << hex("04") << "comboBox_KeepAlive" << "" << hex("04");
    QTest::newRow("timestamp on") << 11 << hex("01") << "comboBox_Timestamp" << "Enable" << hex("01");
    QTest::newRow("timestamp 2 kept") << 11 << hex("02") << "comboBox_Timestamp" << "" << hex("02");
}

void TestAgrel::settings()
{
    QFETCH(int, id);
    QFETCH(QByteArray, value);
    QFETCH(QString, widget);
    QFETCH(QString, shown);
    QFETCH(QByteArray, writtenBack);

    auto page = offline();
    load(page.get(), {OrqParam(quint8(id), value)});
    QCOMPARE(shownText(child<QWidget>(page.get(), qPrintable(widget))), shown);
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), writtenBack.toHex());
}

void TestAgrel::vibration_data()
{
    // Two parameters describe one sensor: 31 holds its bounce time and bit 0x04 of 40 says whether
    // it is active. The bits next to it belong to other sensors and must not be altered.
    QTest::addColumn<QByteArray>("bounce");     // parameter 31
    QTest::addColumn<QByteArray>("activation"); // parameter 40
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("uncheck");          // the user switches the sensor off
    QTest::addColumn<QByteArray>("bounceWritten");
    QTest::addColumn<QByteArray>("activationWritten");

    QTest::newRow("on") << hex("c800") << hex("04") << true << false << hex("c800") << hex("04");
    QTest::newRow("off") << hex("0000") << hex("00") << false << false << hex("0000") << hex("00");
    // The later parameter sets the group; both go back as read.
    QTest::newRow("bounce without the bit") << hex("c800") << hex("00") << false << false << hex("c800")
                                            << hex("00");
    QTest::newRow("the bit without bounce") << hex("0000") << hex("04") << true << false << hex("0000")
                                            << hex("04");
    QTest::newRow("other sensors' bits") << hex("c800") << hex("0d") << true << false << hex("c800")
                                         << hex("0d");
    // Switching off clears both halves: the bounce time becomes 0 and 0x0d loses bit 0x04, leaving
    // 0x09.
    QTest::newRow("switched off") << hex("c800") << hex("0d") << true << true << hex("0000") << hex("09");
}

void TestAgrel::vibration()
{
    QFETCH(QByteArray, bounce);
    QFETCH(QByteArray, activation);
    QFETCH(bool, checked);
    QFETCH(bool, uncheck);
    QFETCH(QByteArray, bounceWritten);
    QFETCH(QByteArray, activationWritten);

    auto page = offline();
    // The order of the list matters: 40 comes after 31, so its bit has the last word on the
    // group's check state. Swapping the two would change what the rows with a contradiction
    // expect.
    load(page.get(), {OrqParam(31, bounce), OrqParam(40, activation)});
    auto *group = child<QGroupBox>(page.get(), "vibration_groupBox");
    QCOMPARE(group->isChecked(), checked);
    // The other rows load c800, which is 200. With a bounce time of 0 the spin box's value is left
    // out of the check.
    if (bounce != hex("0000"))
        QCOMPARE(child<QSpinBox>(page.get(), "bounceTimeSpinBox")->value(), 200);
    if (uncheck)
        group->setChecked(false);
    QCOMPARE(writtenData(page.get(), 31).toHex(), bounceWritten.toHex());
    QCOMPARE(writtenData(page.get(), 40).toHex(), activationWritten.toHex());

    // Switched on again by the user: the spin box's time and the bit.
    group->setChecked(true);
    child<QSpinBox>(page.get(), "bounceTimeSpinBox")->setValue(300);
    QCOMPARE(writtenData(page.get(), 31).toHex(), QByteArray("2c01"));
    QCOMPARE(quint8(writtenData(page.get(), 40).at(0)) & 0x04, 0x04);
}

void TestAgrel::calendars_data()
{
    QTest::addColumn<QList<OrqParam>>("params");
    QTest::addColumn<QByteArray>("program2");

    QTest::newRow("whole record") << QList<OrqParam>{OrqParam(34, hex("1e04387f0100"), quint8(0))}
                                  << hex("1e04387f0100");
    // The hex digits 5a0 stand for 1440 minutes, the end of the day, and appear twice in 5a05a0.
    // The value must not be folded back to 0.
    QTest::newRow("24:00") << QList<OrqParam>{OrqParam(34, hex("5a05a0010101"), quint8(0))} << hex("5a05a0010101");
    // A chunk changes only the bytes it carries.
    QTest::newRow("weekdays chunk") << QList<OrqParam>{OrqParam(34, hex("1e04387f0100"), quint8(0)),
                                                       OrqParam(34, hex("1f"), quint8(3))}
                                    << hex("1e04381f0100");
    QTest::newRow("short record keeps the rest")
        << QList<OrqParam>{OrqParam(34, hex("1e04387f0100"), quint8(0)), OrqParam(34, hex("2d"), quint8(0))}
        << hex("2d04387f0100");
    QTest::newRow("plain record") << QList<OrqParam>{OrqParam(34, hex("1e04387f0100"))} << hex("1e04387f0100");
}

void TestAgrel::calendars()
{
    QFETCH(QList<OrqParam>, params);
    QFETCH(QByteArray, program2);

    auto page = offline();
    load(page.get(), params);
    const OrqParam p = writtenParam(page.get(), 34);
    QVERIFY(p.isBuf());
    QCOMPARE(p.data().toHex(), program2.toHex());
    // Program 1 shares the decoder with program 2. Its zeros show that a record for 34 does not
    // spill into 33.
    QCOMPARE(writtenData(page.get(), 33).toHex(), QByteArray("000000000000"));
    // An id outside the calendar parameters is refused with -1 rather than turned into a program
    // index beyond the list.
    QCOMPARE(page->decodeCalendarProgram(OrqParam(40, hex("00"))), -1);
}

void TestAgrel::inhibitionLabel_data()
{
    // The label shows the period in minutes multiplied by the dead time in periods: 5 times 3
    // gives 15, and 30 times 60 gives 1800. A period or dead time of -1 means that the spin box is
    // not touched.
    QTest::addColumn<QList<OrqParam>>("params");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("deadTime");
    QTest::addColumn<QString>("text");

    QTest::newRow("read 5 min, 3 periods") << QList<OrqParam>{OrqParam(27, quint8(30)), OrqParam(28, quint8(3))}
                                           << -1 << -1 << "(15 min)";
    QTest::newRow("set 30 min, 60 periods") << QList<OrqParam>{} << 30 << 60 << "(1800 min)";
    QTest::newRow("set dead time 0") << QList<OrqParam>{} << 4 << 0 << "(0 min)";
}

void TestAgrel::inhibitionLabel()
{
    QFETCH(QList<OrqParam>, params);
    QFETCH(int, period);
    QFETCH(int, deadTime);
    QFETCH(QString, text);

    auto page = offline();
    QCOMPARE(child<QLabel>(page.get(), "label_thrDeadTimeMin")->text(), QStringLiteral("-"));
    load(page.get(), params);
    if (period >= 0)
        child<QSpinBox>(page.get(), "spinBox_thrPeriod")->setValue(period);
    if (deadTime >= 0) {
        // A spin box emits valueChanged only on a real change. Setting another value first makes
        // sure the signal comes, even if the box already holds the wanted one, so that the label
        // is computed again.
        child<QSpinBox>(page.get(), "spinBox_thrDeadTime")->setValue(deadTime == 0 ? 1 : 0);
        child<QSpinBox>(page.get(), "spinBox_thrDeadTime")->setValue(deadTime);
    }
    QCOMPARE(child<QLabel>(page.get(), "label_thrDeadTimeMin")->text(), text);
}

// Walks one page through its modes in order, because later checks depend on earlier steps: the
// threshold is switched on in counter mode so that leaving that mode can be seen to switch it off.
void TestAgrel::inputModeRule()
{
    auto page = offline();
    auto *logging = child<WdgDataLoggingCfg>(page.get(), "widgetDataLoggingCfg");
    auto *panel = child<WdgThresholdCfg>(page.get(), "wdgThreshold1");
    auto *label = child<QLabel>(page.get(), "label_cnt1Threshold");
    auto *close = child<QCheckBox>(page.get(), "checkBox_closeAssociatedOutput1");
    auto *trigg = child<QLabel>(page.get(), "counter1_Trigg");
    auto *volume = child<QLabel>(page.get(), "counter1_State");

    // As built: nothing changed yet.
    QVERIFY(logging->isEnabled());
    QVERIFY(logging->wayBytes().isEmpty());
    QVERIFY(panel->isHidden());
    QVERIFY(label->isHidden());
    QVERIFY(!close->isHidden());
    QCOMPARE(page->counterInUse(), 0);
    QCOMPARE(trigg->text(), QStringLiteral("N/A"));

    choose(combo(page.get(), "input1_EvtMode"), "Counter 1");
    QCOMPARE(page->counterInUse(), 1);
    QVERIFY(!panel->isHidden());
    QVERIFY(!label->isHidden());
    QVERIFY(!close->isHidden());
    QCOMPARE(trigg->text(), QStringLiteral("Input 1"));
    QVERIFY(logging->isEnabled());
    // The data logging panel follows the mode: value 4 for a counter, value 1 for an edge input,
    // and no value for "Disable". It can be edited only while a counter is chosen, or while the
    // page is as built.
    QCOMPARE(logging->wayBytes(), QList<quint32>{4});
    child<QGroupBox>(panel, "groupBox_threshold")->setChecked(true);

    choose(combo(page.get(), "input1_EvtMode"), "Edge (with alarm)");
    QCOMPARE(page->counterInUse(), 0);
    QVERIFY(panel->isHidden());
    QVERIFY(label->isHidden());
    QVERIFY(close->isHidden());
    // Hiding the panel is not enough: the threshold itself must be off, or a page without a
    // counter would still send an enabled threshold that the user can no longer see.
    QVERIFY(!panel->isThresholdEnabled());
    QCOMPARE(trigg->text(), QStringLiteral("N/A"));
    QCOMPARE(volume->text(), QStringLiteral("N/A"));
    QVERIFY(!logging->isEnabled());
    QCOMPARE(logging->wayBytes(), QList<quint32>{1});
    QVERIFY(!child<QComboBox>(page.get(), "input1_associatedOut")->isEnabled());

    choose(combo(page.get(), "input1_EvtMode"), "Disable");
    QVERIFY(!logging->isEnabled());
    QVERIFY(logging->wayBytes().isEmpty());

    // A second page starts with no counter in use.
    auto second = offline();
    QCOMPARE(second->counterInUse(), 0);
    QVERIFY(child<WdgThresholdCfg>(second.get(), "wdgThreshold1")->isHidden());
}

// The pulse factor and associated output of an input are editable exactly while that
// input counts, whatever the page showed before the read.
void TestAgrel::countingFieldsFollowTheInputs_data()
{
    // The words column holds parameters 22 to 25. The two strings have one digit per input from
    // left to right, so "0101" means that inputs 2 and 4 count. Modes 3 to 6 are counters 1 to 4.
    QTest::addColumn<QByteArray>("before"); // input 1's word of an earlier read, or none
    QTest::addColumn<QList<QByteArray>>("words");
    QTest::addColumn<QString>("counting"); // input 1 to 4, 1 for an editable pair
    QTest::addColumn<QString>("pick");     // then input 1's mode picked, or none
    QTest::addColumn<QString>("countingAfter");

    const QByteArray none;
    const QByteArray off = hex("0000");
    QTest::newRow("disabled, fresh page") << none << QList<QByteArray>{off, off, off, off} << "0000" << "" << "0000";
    QTest::newRow("disabled over counter 1") << hex("9301") << QList<QByteArray>{off, off, off, off} << "0000" << "" << "0000";
    QTest::newRow("counter 1, then edge") << none << QList<QByteArray>{hex("9301"), off, off, off} << "1000"
                                          << "Edge (with alarm)" << "0000";
    // The page first shows counter 1 from the earlier read, and the new word is an edge. The
    // fields must follow the new word at once, not keep the state left by the first read.
    QTest::newRow("edge, then counter 1") << hex("9301") << QList<QByteArray>{hex("0200"), off, off, off} << "0000"
                                          << "Counter 1" << "1000";
    // Input 1's combo offers counter 1 only: the device's counter 2 shows no item, and
    // the input counts all the same until the user picks a mode.
    QTest::newRow("input 1 on counter 2, then disabled")
        << none << QList<QByteArray>{hex("0401"), off, off, off} << "1000" << "Disable" << "0000";
    QTest::newRow("input 1 on counter 4 over counter 1")
        << hex("1300") << QList<QByteArray>{hex("0600"), off, off, off} << "1000" << "" << "1000";
    // The words are off, counter 2 (0400), an edge (0100) and counter 4 (0600), hence "0101".
    // Picking counter 1 on input 1 adds the first digit and must leave the other three alone.
    QTest::newRow("inputs 2 to 4 by their own words")
        << hex("1300") << QList<QByteArray>{off, hex("0400"), hex("0100"), hex("0600")} << "0101"
        << "Counter 1" << "1101";
}

void TestAgrel::countingFieldsFollowTheInputs()
{
    QFETCH(QByteArray, before);
    QFETCH(QList<QByteArray>, words);
    QFETCH(QString, counting);
    QFETCH(QString, pick);
    QFETCH(QString, countingAfter);

    auto page = offline();
    if (!before.isEmpty())
        load(page.get(), {OrqParam(22, before)});
    QList<OrqParam> list;
    // The input words and the pulse factors alternate, as 22, 45, 23, 46 and so on, so a factor
    // arrives directly after the word that decides whether it can be edited. The factors are all
    // 10.
    for (int n = 0; n < 4; ++n)
        list << OrqParam(quint8(22 + n), words[n]) << OrqParam(quint8(45 + n), hex("0a00"));
    load(page.get(), list);
    const auto editable = [&page]() {
        QString flags;
        for (int n = 1; n <= 4; ++n) {
            const bool factor = child<QLineEdit>(page.get(), qPrintable(QStringLiteral("lineEdit_pulsefactor_input%1").arg(n)))->isEnabled();
            const bool output = combo(page.get(), qPrintable(QStringLiteral("input%1_associatedOut").arg(n)))->isEnabled();
            // The two fields of an input must agree. If one is enabled and the other is not, the
            // digit is "?", which matches no expected string and so fails the row.
            flags += factor != output ? QStringLiteral("?") : factor ? QStringLiteral("1") : QStringLiteral("0");
        }
        return flags;
    };
    QCOMPARE(editable(), counting);
    if (!pick.isEmpty())
        choose(combo(page.get(), "input1_EvtMode"), pick);
    QCOMPARE(editable(), countingAfter);
}

void TestAgrel::formLimits()
{
    auto page = offline();
    auto *bounce = child<QSpinBox>(page.get(), "spinBox_Bounce");
    QCOMPARE(bounce->minimum(), 5);
    QCOMPARE(bounce->maximum(), 255);
    QCOMPARE(bounce->suffix(), QStringLiteral(" ms"));

    // Rows 2 to 4 are hidden; the trigger pictures and the dialog button's are resources.
    for (const char *name : {"input2_EvtMode", "label_Input4", "wdgThreshold3", "counter2_SetValue",
                             "pushButton_toggleOutput2", "lineEdit_output4_agrel_vol", "output3"})
        QVERIFY2(child<QWidget>(page.get(), name)->isHidden(), name);
    for (const char *name : {"input1_EvtMode", "pushButton_toggleOutput1", "counter1_SetValue",
                             "vibration_groupBox"})
        QVERIFY2(child<QWidget>(page.get(), name)->isVisibleTo(page.get()), name);
    auto *trigger = combo(page.get(), "input1_TriggMode");
    for (int i = 0; i < trigger->count(); ++i)
        QVERIFY(!trigger->itemIcon(i).isNull());
    QVERIFY(!child<QPushButton>(page.get(), "pushButton_cfgOutCalendar")->icon().isNull());
    QCOMPARE(child<QToolBox>(page.get(), "toolBox_2")->currentWidget()->objectName(),
             QStringLiteral("counters_view"));

    // Number fields accept what their parameters hold; a preset is an unsigned 32-bit number.
    struct Case
    {
        const char *field;
        QString text;
        bool acceptable;
    };
    const Case cases[] = {
        {"lineEdit_pulsefactor_input1", "1000", true},
        {"lineEdit_pulsefactor_input1", "1001", false},
        {"lineEdit_output1_agrel_vol", "65535", true},
        {"lineEdit_output1_agrel_vol", "65536", false},
        {"counter1_SetValue", "4294967295", true},
        {"counter1_SetValue", "4294967296", false},
        {"counter1_SetValue", "-1", false},
        {"counter1_SetValue", "12a", false},
    };
    for (const Case &c : cases) {
        // validate() takes its text and cursor position by non-const reference and may change
        // them, so it gets copies and the table stays constant. Intermediate and Invalid both
        // count as not acceptable.
        QString text = c.text;
        int pos = 0;
        const QValidator *v = child<QLineEdit>(page.get(), c.field)->validator();
        QVERIFY(v);
        QVERIFY2((v->validate(text, pos) == QValidator::Acceptable) == c.acceptable, qPrintable(QString::fromLatin1(c.field) + " " + c.text));
    }
}

void TestAgrel::scheduleDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("Ok") << true;
    QTest::newRow("Cancel") << false;
}

void TestAgrel::scheduleDialog()
{
    QFETCH(bool, accept);

    auto page = offline();
    load(page.get(), {OrqParam(34, hex("1e04387f0100"), quint8(0))});
    // The callback runs while the dialog is open, inside the click() below. What it sees is copied
    // into these variables and checked afterwards, because a failed check in the callback would
    // leave only the callback.
    QString title;
    int outputs = -1;
    bool stopEnabled = true;
    bool ran = false;
    boxes->answerWith([&](QWidget *w) {
        auto *d = qobject_cast<dlgOutCalendarCfg *>(w);
        QVERIFY(d);
        title = d->windowTitle();
        outputs = d->findChild<QListWidget *>(QStringLiteral("listWidget_State1"))->count();
        stopEnabled = d->findChild<QListWidget *>(QStringLiteral("listWidget_State2"))->isEnabled();
        child<QSpinBox>(d, "spinBox_prgmID")->setValue(2);
        child<QListWidget>(d, "listWidget_weekdays")->item(0)->setCheckState(Qt::Unchecked);
        // Moving on to program 3 before closing makes the dialog take in the edit of program 2 on
        // the change of program, and not just at the moment it is accepted.
        child<QSpinBox>(d, "spinBox_prgmID")->setValue(3);
        ran = true;
        if (accept)
            d->accept();
        else
            d->reject();
    });
    child<QPushButton>(page.get(), "pushButton_cfgOutCalendar")->click();
    // Guards the test against passing or failing for the wrong reason: if no dialog opened, or one
    // of another type, the variables would still hold their starting values.
    QVERIFY(ran);
    QCOMPARE(title, QStringLiteral("Output schedule"));
    QCOMPARE(outputs, 1);
    QVERIFY(!stopEnabled);
    // Cancel leaves the page's programs as they were.
    QCOMPARE(int(page->programs().program(1).days), accept ? 0x7E : 0x7F);
    QCOMPARE(writtenData(page.get(), 34).toHex(), QByteArray(accept ? "1e04387e0100" : "1e04387f0100"));
    // The dialog goes once closed.
    QTRY_VERIFY(page->findChildren<dlgOutCalendarCfg *>().isEmpty());
}

void TestAgrel::french()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    // Installed before the page is created, since the widgets take their texts when they are
    // built. Every text below is therefore the French one, including those passed to choose().
    QCoreApplication::installTranslator(&french);
    auto page = offline();
    QCOMPARE(page->paramName(45), QStringLiteral("Facteur d'impulsion de l'entrée 1"));
    QCOMPARE(combo(page.get(), "input1_EvtMode")->itemText(1), QStringLiteral("Compteur 1"));
    // The word travels as codes, whatever the language of the items.
    load(page.get(), {OrqParam(22, hex("9301"))});
    QCOMPARE(combo(page.get(), "input1_TriggMode")->currentText(), QStringLiteral("Descendant"));
    QCOMPARE(combo(page.get(), "input1_associatedOut")->currentText(), QStringLiteral("Sortie 1"));
    QCOMPARE(page->counterInUse(), 1);
    QCOMPARE(child<QLabel>(page.get(), "counter1_Trigg")->text(), QStringLiteral("Entrée 1"));
    // Only the pull field changes, from 0x10 to 0x20: 0x93 becomes 0xa3, and the output byte stays
    // 01.
    choose(combo(page.get(), "input1_Pull"), QStringLiteral("Bas"));
    QCOMPARE(writtenData(page.get(), 22).toHex(), QByteArray("a301"));
    choose(combo(page.get(), "input1_EvtMode"), QStringLiteral("Front (avec alarme)"));
    QCOMPARE(page->counterInUse(), 0);
    QCOMPARE(child<WdgDataLoggingCfg>(page.get(), "widgetDataLoggingCfg")->wayBytes(), QList<quint32>{1});
    load(page.get(), {OrqParam(27, quint8(30)), OrqParam(28, quint8(3))});
    QCOMPARE(child<QLabel>(page.get(), "label_thrDeadTimeMin")->text(), QStringLiteral("(15 min)"));
    // The word of an action refused in a wait.
    QCOMPARE(OrqObject::refusedWord(), QStringLiteral("Refusé : attendez la fin de l'opération en cours."));
    // Other tests compare English texts, so the translator is taken out again before the test
    // ends.
    QCoreApplication::removeTranslator(&french);
}

// ---- Against the emulated device ---------------------------------------------------------

void TestAgrel::readEditApply()
{
    fillDevice(dev);
    auto page = plug<OrqAgrel>(dev);
    // Stops the periodic poll, so that a request sent by the timer cannot mix with the steps of
    // the test.
    page->stopPoll();
    QCOMPARE(combo(page.get(), "input1_EvtMode")->currentText(), QStringLiteral("Counter 1"));
    QCOMPARE(combo(page.get(), "input1_TriggMode")->currentText(), QStringLiteral("Falling"));
    QCOMPARE(combo(page.get(), "input1_associatedOut")->currentText(), QStringLiteral("Out 1"));
    QCOMPARE(child<QLineEdit>(page.get(), "lineEdit_pulsefactor_input1")->text(), QStringLiteral("1000"));
    QCOMPARE(child<QLineEdit>(page.get(), "lineEdit_output1_agrel_vol")->text(), QStringLiteral("100"));
    auto *panel = child<WdgThresholdCfg>(page.get(), "wdgThreshold1");
    QVERIFY(!panel->isHidden());
    QVERIFY(panel->isThresholdEnabled());
    QCOMPARE(panel->high(), 100000.0);
    QCOMPARE(child<QSpinBox>(page.get(), "spinBox_thrPeriod")->value(), 5);
    QCOMPARE(child<QLabel>(page.get(), "label_thrDeadTimeMin")->text(), QStringLiteral("(15 min)"));
    QCOMPARE(page->programs().program(1).start, quint16(480));

    choose(combo(page.get(), "input1_Pull"), "Down");
    child<QLineEdit>(page.get(), "lineEdit_output1_agrel_vol")->setText(QStringLiteral("250"));
    child<QSpinBox>(page.get(), "spinBox_thrPeriod")->setValue(10);
    panel->setHigh(50000);
    QCOMPARE(page->apply(), 0);
    // Three edits and their bytes: pull down turns 93 into a3, a volume of 250 is fa00, and 10
    // minutes are 60 units, or 3c. The high limit of 50000 is stored as 5000, which is 0x1388 and
    // travels as 8813.
    QCOMPARE(dev->param(22).toHex(), QByteArray("a301"));
    QCOMPARE(dev->param(41).toHex(), QByteArray("fa00"));
    QCOMPARE(dev->param(27).toHex(), QByteArray("3c"));
    QCOMPARE(dev->param(21).toHex(), (hex("8813640001") + QByteArray(15, '\0')).toHex());
    // The program was not edited and must come through the apply as it was read. The restart count
    // shows that these settings do not make the page restart the device.
    QCOMPARE(dev->param(34).toHex(), QByteArray("1e04387f0100"));
    QCOMPARE(dev->restartCount(), 0);
    QCOMPARE(boxes->count(), 0);
}

void TestAgrel::readThenApplyChangesNothing()
{
    fillDevice(dev);
    // The values below are chosen to resist the form: blank combos, unused bits, a period of two
    // minutes and one unit, a bounce time that disagrees with its activation bit, a low limit
    // above the high one. An encoder that rebuilds a value from its widgets would alter several of
    // them.
    dev->setParam(3, hex("04"));                      // keep alive without item
    dev->setParam(22, hex("0c3f"));                   // counter 2 and unused bits
    dev->setParam(26, hex("07"));                     // bounce below what is shown
    dev->setParam(27, hex("0d"));                     // not a whole number of minutes
    dev->setParam(29, hex("f3"));
    dev->setParam(31, hex("2c01"));                   // vibration on ...
    dev->setParam(40, hex("00"));                     // ... and its bit off
    dev->setParam(21, hex("0100ffff01") + hex("0203040506") + QByteArray(10, '\x7f'), true);
    dev->setParam(45, hex("ffff"));
    auto page = plug<OrqAgrel>(dev);
    page->stopPoll();
    const QMap<quint8, QByteArray> before = deviceStore(dev);
    // Clearing the record of writes makes the check after apply() meaningful: it proves that the
    // parameters were really sent, and not that nothing changed because nothing was written.
    dev->clearWrites();
    QCOMPARE(page->apply(), 0);
    QVERIFY(!dev->writes().isEmpty());
    for (quint8 id : dev->paramIds())
        QCOMPARE(QString::number(id) + ":" + dev->param(id).toHex(),
                 QString::number(id) + ":" + before.value(id).toHex());
    QCOMPARE(dev->restartCount(), 0);
    QCOMPARE(boxes->count(), 0);
}

// On a cellular device the extended record travels as a record: it reads without a
// box and goes back as it was.
// A pulse factor edited while its input counts goes out as edited; once the input no
// longer counts, the greyed field shows and writes what the device holds.
void TestAgrel::pulseFactorOfInputLeftCounting()
{
    fillDevice(dev);
    dev->setParam(22, hex("0401")); // counter 2, output 1: no item in input 1's combo
    auto page = plug<OrqAgrel>(dev);
    page->stopPoll();
    auto *factor = child<QLineEdit>(page.get(), "lineEdit_pulsefactor_input1");
    auto *output = combo(page.get(), "input1_associatedOut");
    QVERIFY(factor->isEnabled());
    QVERIFY(output->isEnabled());
    // 500 is 0x01f4 and travels as f401. The edit is checked in the write list only and is not
    // applied, so the device still holds 1000.
    factor->setText(QStringLiteral("500"));
    choose(output, "Out 2");
    QCOMPARE(writtenData(page.get(), 45).toHex(), QByteArray("f401"));

    // Leaving the counter drops both pending edits: the factor returns to 1000 and the output to
    // "Out 1", the values held by the device. Sending a greyed 500 would change something the user
    // can no longer see as editable.
    choose(combo(page.get(), "input1_EvtMode"), "Disable");
    QVERIFY(!factor->isEnabled());
    QVERIFY(!output->isEnabled());
    QCOMPARE(factor->text(), QStringLiteral("1000"));
    QCOMPARE(output->currentText(), QStringLiteral("Out 1"));
    QCOMPARE(page->apply(), 0);
    QCOMPARE(dev->param(45).toHex(), QByteArray("e803"));
    // The mode bits are now 0. Pull and trigger were 0 on the device and have no item, so they
    // stay 0, and output 1 gives the second byte.
    QCOMPARE(dev->param(22).toHex(), QByteArray("0001"));

    // Read again, it stays greyed; counting again, the field is the user's.
    page->reload();
    page->stopPoll();
    QVERIFY(!factor->isEnabled());
    choose(combo(page.get(), "input1_EvtMode"), "Counter 1");
    QVERIFY(factor->isEnabled());
    QCOMPARE(factor->text(), QStringLiteral("1000"));
    factor->setText(QStringLiteral("250"));
    QCOMPARE(page->apply(), 0);
    QCOMPARE(dev->param(45).toHex(), QByteArray("fa00"));
    // Counter 1 is mode 3, over the same empty pull and trigger bits and output 1.
    QCOMPARE(dev->param(22).toHex(), QByteArray("0301"));
    QCOMPARE(boxes->count(), 0);
}

void TestAgrel::cellularReadsTheExtendedRecord()
{
    fillDevice(dev);
    dev->setParam(5, hex("02"));
    // The technology must be on the device before the page is plugged in, since it decides which
    // of the two data logging records the page handles. This one has five bytes and is stored as a
    // buffered parameter.
    dev->setParam(19, hex("0102003c00"), true);
    auto p = plug<OrqAgrel>(dev);
    QCOMPARE(boxes->count(), 0);
    QVERIFY(p->isLtemExtended());
    QCOMPARE(writtenData(p.get(), 19).toHex(), QByteArray("0102003c00"));
    const QMap<quint8, QByteArray> before = deviceStore(dev);
    QCOMPARE(p->apply(), 0);
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(dev->param(19).toHex(), QByteArray("0102003c00"));
    // Compares the whole store and not just record 19, so an apply that also wrote the shorter
    // record 20 with other content would be noticed.
    QCOMPARE(deviceStore(dev), before);
}

void TestAgrel::outputToggle_data()
{
    // A set bit means open. The value 05 is 0101 in binary, so outputs 1 and 3 are open, and
    // toggling output 1 clears bit 0: the request is the sub-command 10 followed by the mask 04.
    QTest::addColumn<QByteArray>("states"); // answer to the outputs read, empty: none read
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("after"); // output 1 once the device took the request

    QTest::newRow("output 1 open") << hex("05") << QStringList{"Opened", "Closed", "Opened", "Closed"}
                                   << hex("1004") << "Closed";
    QTest::newRow("output 1 closed") << hex("0a") << QStringList{"Closed", "Opened", "Closed", "Opened"}
                                     << hex("100b") << "Opened";
    // Without a valid answer the labels show "-" and the mask stays at 0, so the first toggle
    // sends 01 and opens output 1.
    QTest::newRow("before any answer") << QByteArray() << QStringList{"-", "-", "-", "-"} << hex("1001")
                                       << "Opened";
    QTest::newRow("two bytes change nothing") << hex("0101") << QStringList{"-", "-", "-", "-"}
                                              << hex("1001") << "Opened";
}

void TestAgrel::outputToggle()
{
    QFETCH(QByteArray, states);
    QFETCH(QStringList, labels);
    QFETCH(QByteArray, request);
    QFETCH(QString, after);

    fillDevice(dev);
    dev->setSysHandler(0x20, [states](const QByteArray &) {
        return states.isEmpty() ? EmulatedDevice::SysAnswer::refuse(2) : EmulatedDevice::SysAnswer::ok(states);
    });
    // A refused read brings up a message box while the page is being plugged in, and it needs its
    // answer prepared beforehand. The later clear() drops it from the count, so the final check
    // covers the toggle alone.
    if (states.isEmpty())
        boxes->answer(QMessageBox::Ok);
    auto page = plug<OrqAgrel>(dev);
    page->stopPoll();
    boxes->clear();
    for (int n = 1; n <= 4; ++n)
        QCOMPARE(child<QLabel>(page.get(), qPrintable(QStringLiteral("label_output%1_state").arg(n)))->text(),
                 labels[n - 1]);
    const int from = dev->sysRequests().size();
    QTest::mousePress(child<QPushButton>(page.get(), "pushButton_toggleOutput1"), Qt::LeftButton);
    QTest::mouseRelease(child<QPushButton>(page.get(), "pushButton_toggleOutput1"), Qt::LeftButton);
    // Compares the full list of requests after the mark, so the press and the release together
    // must cause exactly one.
    QCOMPARE(dev->sysRequests().mid(from), QList<QByteArray>{request});
    // What the device took is shown at once.
    QCOMPARE(child<QLabel>(page.get(), "label_output1_state")->text(), after);
    QCOMPARE(boxes->count(), 0);
}

// Toggles pressed before the next poll each build on what the device took of the last
// one: a second output's toggle leaves the first as the user set it. One the device
// refused changes nothing.
void TestAgrel::outputTogglesBeforePoll_data()
{
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QList<QByteArray>>("requests");
    QTest::addColumn<QString>("output1");

    // Starting from 00 and toggling outputs 1, 2, 1: if accepted, the masks are 01, 03 and 02. If
    // refused, the mask stays 00 and each press starts from it again, giving 01, 02 and 01.
    QTest::newRow("taken") << true << QList<QByteArray>{hex("1001"), hex("1003"), hex("1002")}
                           << "Closed";
    QTest::newRow("refused") << false << QList<QByteArray>{hex("1001"), hex("1002"), hex("1001")}
                             << "Closed";
}

void TestAgrel::outputTogglesBeforePoll()
{
    QFETCH(bool, taken);
    QFETCH(QList<QByteArray>, requests);
    QFETCH(QString, output1);

    fillDevice(dev);
    dev->setSysHandler(0x20, [](const QByteArray &) { return EmulatedDevice::SysAnswer::ok(hex("00")); });
    auto page = plug<OrqAgrel>(dev);
    page->stopPoll();
    if (!taken) {
        // The refusal is installed after plugging, so the initial reads are not disturbed. It
        // replaces the accepting handler set by fillDevice().
        dev->setSysHandler(0x10, [](const QByteArray &) { return EmulatedDevice::SysAnswer::refuse(2); });
        boxes->answer(QMessageBox::Ok);
    }
    boxes->clear();
    const int from = dev->sysRequests().size();
    for (const char *name : {"pushButton_toggleOutput1", "pushButton_toggleOutput2",
                             "pushButton_toggleOutput1"}) {
        QTest::mousePress(child<QPushButton>(page.get(), name), Qt::LeftButton);
        QTest::mouseRelease(child<QPushButton>(page.get(), name), Qt::LeftButton);
    }
    QCOMPARE(dev->sysRequests().mid(from), requests);
    QCOMPARE(child<QLabel>(page.get(), "label_output1_state")->text(), output1);
    // Output 1 ends closed in both cases, so its label cannot tell them apart. The mask can: 2
    // means that output 2 is open, 0 that no toggle was kept.
    QCOMPARE(page->outputMask(), quint8(taken ? 2 : 0));
}

void TestAgrel::setCounters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QByteArray>>("requests");

    // The request is 11 01 followed by the value as four little-endian bytes: 1234 is 0x04d2, sent
    // as d2040000. An empty list of requests means that the button must send nothing.
    QTest::newRow("1234") << "1234" << QList<QByteArray>{hex("1101d2040000")};
    QTest::newRow("largest") << "4294967295" << QList<QByteArray>{hex("1101ffffffff")};
    // Zero is a valid preset and has to be told apart from an empty field, which sends nothing.
    QTest::newRow("zero") << "0" << QList<QByteArray>{hex("110100000000")};
    QTest::newRow("empty") << "" << QList<QByteArray>{};
    // Text the field's validator would refuse, set by code: nothing is sent.
    QTest::newRow("negative") << "-1" << QList<QByteArray>{};
    QTest::newRow("not a number") << "abc" << QList<QByteArray>{};
}

void TestAgrel::setCounters()
{
    QFETCH(QString, text);
    QFETCH(QList<QByteArray>, requests);

    fillDevice(dev);
    auto page = plug<OrqAgrel>(dev);
    page->stopPoll();
    child<QLineEdit>(page.get(), "counter1_SetValue")->setText(text);
    const int from = dev->sysRequests().size();
    child<QPushButton>(page.get(), "pushButton_resetCounter")->click();
    QCOMPARE(dev->sysRequests().mid(from), requests);
    // The text stays in the field after the click, whether or not it was sent.
    QCOMPARE(child<QLineEdit>(page.get(), "counter1_SetValue")->text(), text);
    QCOMPARE(boxes->count(), 0);
}

void TestAgrel::liveValues_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("level");
    QTest::addColumn<QByteArray>("counters");
    QTest::addColumn<QString>("levelText");
    QTest::addColumn<QString>("volumeText");

    const QByteArray rest(12, '\0');
    // The level is bit 0 of the answer, as the next row shows: fe has the other seven bits set and
    // still reads "Down". An edge input shows its level and no volume, a counter its volume and no
    // level.
    QTest::newRow("edge, up") << "Edge (without alarm)" << hex("01") << hex("10270000") + rest << "Up" << "N/A";
    QTest::newRow("edge, down") << "Edge (with alarm)" << hex("fe") << hex("10270000") + rest << "Down" << "N/A";
    QTest::newRow("counter") << "Counter 1" << hex("01") << hex("10270000") + rest << "N/A" << "10000";
    QTest::newRow("largest volume") << "Counter 1" << hex("00") << hex("ffffffff") + rest << "N/A"
                                    << "4294967295";
    // Answers of another length: the level is not available, the volume stays.
    QTest::newRow("short answers") << "Counter 1" << hex("0101") << hex("10270000") + QByteArray(11, '\0')
                                   << "N/A" << "7";
    QTest::newRow("disabled") << "Disable" << hex("01") << hex("10270000") + rest << "N/A" << "N/A";
}

void TestAgrel::liveValues()
{
    QFETCH(QString, mode);
    QFETCH(QByteArray, level);
    QFETCH(QByteArray, counters);
    QFETCH(QString, levelText);
    QFETCH(QString, volumeText);

    fillDevice(dev);
    // A starting volume of 7 differs from the other volumes in the rows, so a label that was not
    // updated can be recognised.
    dev->setLiveValue(33, hex("07000000") + QByteArray(12, '\0'));
    auto page = plug<OrqAgrel>(dev);
    page->stopPoll();
    choose(combo(page.get(), "input1_EvtMode"), mode);
    // A poll before the answers change puts 7 into the label, which the row with short answers
    // relies on. In the other modes the label shows "N/A", so there is nothing to prepare.
    if (mode == "Counter 1")
        page->updateValues(); // the volume of the device
    dev->setLiveValue(32, level);
    dev->setLiveValue(33, counters);
    dev->setSysHandler(0x20, [](const QByteArray &) { return EmulatedDevice::SysAnswer::ok(hex("01")); });
    page->updateValues();
    QCOMPARE(child<QLabel>(page.get(), "input1_State")->text(), levelText);
    QCOMPARE(child<QLabel>(page.get(), "counter1_State")->text(), volumeText);
    QCOMPARE(child<QLabel>(page.get(), "label_output1_state")->text(), QStringLiteral("Opened"));
    QCOMPARE(child<QLabel>(page.get(), "label_output2_state")->text(), QStringLiteral("Closed"));
    QCOMPARE(page->outputMask(), quint8(1));
    // Answers of the wrong length must not count as a lost link, so this holds for the short
    // answers too.
    QVERIFY(page->isLinkOk());
    QCOMPARE(boxes->count(), 0);
}

void TestAgrel::offlinePageSendsNothing()
{
    auto page = offline();
    page->updateValues();
    child<QLineEdit>(page.get(), "counter1_SetValue")->setText(QStringLiteral("5"));
    child<QPushButton>(page.get(), "pushButton_resetCounter")->click();
    // Called directly, with outputs numbered from 0. On a page without a device the poll, the
    // preset and the toggle must each return without opening a message box.
    page->on_toggleOutput(0);
    // No level before a poll: the offline page says so rather than show a placeholder.
    for (const char *name : {"input1_State", "input2_State", "input3_State", "input4_State"})
        QCOMPARE(child<QLabel>(page.get(), name)->text(), QStringLiteral("N/A"));
    QCOMPARE(boxes->count(), 0);

    // A live page polls every 2 s.
    fillDevice(dev);
    auto live = plug<OrqAgrel>(dev);
    // Drops the requests made while plugging in, so that a command counted afterwards can only
    // come from the timer. The limit of 6 s leaves room for about three polls.
    dev->clearRequests();
    QTRY_VERIFY_WITH_TIMEOUT(countCommands(dev, 32) >= 1, 6000);
    QCOMPARE(boxes->count(), 0);
}

void TestAgrel::saveAndLoad()
{
    fillDevice(dev);
    auto page = plug<OrqAgrel>(dev);
    page->stopPoll();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("agrel.oqf"));
    QFile file(path);
    QCOMPARE(page->saveToFile(&file), 0);
    // Taken right after saving and before the edits below, this is the list that both pages have
    // to reproduce from the file.
    const QList<OrqParam> saved = written(page.get());

    const QJsonObject params = fileParams(path);
    for (const char *name : {"Counters threshold", "Input 1", "Outputs Calendar 2", "Pulse factor for input 1",
                             "Sensor Activation", "Vibration Bounce Time"})
        QVERIFY2(params.contains(QLatin1String(name)), name);

    // The page that saved is changed first, so loading has something to undo. The second page is a
    // fresh offline one, which shows that the file carries the whole state and does not rely on
    // the device.
    choose(combo(page.get(), "input1_EvtMode"), "Disable");
    child<QSpinBox>(page.get(), "spinBox_Bounce")->setValue(100);
    auto copy = offline();
    for (OrqAgrel *p : {page.get(), copy.get()}) {
        QFile again(path);
        // Saving reports success with 0, whereas loading is expected to return a positive number,
        // so the two results must not be tested in the same way.
        QVERIFY(p->loadFromFile(&again, false) > 0);
        QCOMPARE(written(p), saved);
    }
    QCOMPARE(boxes->count(), 0);
}

void TestAgrel::shippedDefaults()
{
    const OrqList *list = OrqList::instance();
    const QString path = list->defaultConfig(41, 0x100, 14);
    QVERIFY(QFile::exists(path));
    auto page = offline();
    const QList<OrqParam> own = written(page.get());

    // The file holds what a new page writes, with a statement every hour.
    const QJsonObject params = fileParams(path);
    // With equal sizes and each parameter looked up by name below, the file can have neither a
    // missing entry nor an extra one.
    QCOMPARE(params.size(), own.size());
    QList<OrqParam> shipped;
    for (const OrqParam &p : own) {
        // An absent name gives an empty object, whose "param" reads as 0, so a missing entry fails
        // at the next check instead of going unnoticed.
        const QJsonObject e = params.value(page->paramName(p.param())).toObject();
        QCOMPARE(e.value(QStringLiteral("param")).toInt(), int(p.param()));
        // The one intended difference from a new page: the byte 3c is 60, the hourly statement in
        // minutes. A change to the page's own defaults has to be made in the shipped file too, or
        // this loop fails.
        const QByteArray data = p.param() == 20 ? hex("003c00") : p.data();
        QCOMPARE(e.value(QStringLiteral("data")).toString(), QString::fromLatin1(data.toHex()));
        // Rebuilds the parameter in the kind the page uses, with an index if it is buffered and
        // plain if not, so that the list can be compared with what the loaded page writes.
        shipped << (p.isBuf() ? OrqParam(p.param(), data, p.index()) : OrqParam(p.param(), data));
    }
    auto loaded = offline();
    OrqList::instance()->describe(loaded.get());
    loaded->loadDefaultConfig();
    QCOMPARE(written(loaded.get()), shipped);
    QCOMPARE(status(loaded.get()), QStringLiteral("Load configuration from 'default', has succeeded !"));
    // A configuration of ours needs no warning about the radio.
    auto *logging = child<QWidget>(loaded.get(), "widgetDataLoggingCfg");
    QVERIFY(!child<QLabel>(logging, "label_warning")->isVisibleTo(loaded.get()));
    QCOMPARE(boxes->count(), 0);
}

// Supplies main() with the application object that widgets need. The class is declared in this
// source file and uses Q_OBJECT, so its generated meta-object code has to be included after it, as
// the next line does.
QTEST_MAIN(TestAgrel)
#include "tst_agrel.moc"
