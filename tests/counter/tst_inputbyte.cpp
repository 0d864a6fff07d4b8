/*
 * Packs three combo boxes into one configuration byte and back, and drives the static helpers that
 * work on groups of such combos, with no page or device involved. makeInput() builds the combos
 * together with the InputByte that works on them, so a test sets or reads the combos and compares
 * them with value() and encode(). The low nibble carries the mode, bits 4-5 the pull and bits 6-7
 * the edge, except that an Omnix analog mode uses the high nibble for its kind. A decoded byte is
 * held as read until a combo changes. The helper tests tag their own combos first.
 */
#include <QtTest>
#include <QComboBox>
#include <QLabel>
#include <QStandardItemModel>

#include <memory>

#include "pages/counter/OrqNudra4.h"

using InputByte = OrqNudra4::InputByte;
using Rules = OrqNudra4::InputByte::Rules;
// QTest::addColumn() and QFETCH carry values through the meta-type system, so the enum has to be
// declared to it. The macro must stand at global scope and needs the qualified name of the type.
Q_DECLARE_METATYPE(OrqNudra4::InputByte::Rules)

// The input configuration byte of the counter pages: the byte to and from an input's
// three combos under each page's rules, counters and wirecut kept on one input at a
// time, the counter set request and the live counter values.
class TestInputByte : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a test slot with its _data slot by name and runs the test once per row, so
    // renaming one of a pair without the other leaves the test without its rows.
    void decode_data();
    void decode();
    void encode_data();
    void encode();
    void changedComboWritesWhatItShows();
    void exclusiveItems();
    void twoInputsOnOneCounter();
    void counterOf_data();
    void counterOf();
    void showCounters_data();
    void showCounters();
    void counterSetRequest();
    void parseCounterValue_data();
    void parseCounterValue();
};

namespace {

// The position in this list is not the code in the byte: "Edge" is sixth here but is coded 1,
// while "Counter 1" to "Counter 4" are coded 2 to 5 and "Wirecut" 7. The tests therefore select
// items by text, not by index.
const QStringList Nudra4Modes = {"Disable", "Counter 1", "Counter 2", "Counter 3",
                                 "Counter 4", "Edge", "Wirecut"};
const QStringList OmnixModes = {"Disable", "Counter 1", "Counter 2", "Counter 3", "Counter 4",
                                "Edge", "Wirecut", "Analog", "Analog 4-20 mA", "Analog 0-10 V",
                                "Analog 0-100 %"};
// The one-input list is shorter but keeps the same codes: "Counter" is 2, like "Counter 1" on the
// larger pages, and "Edge" is 1.
const QStringList Nudra1Modes = {"Counter", "Edge"};
const QStringList Pulls = {"Up", "Down", "Hi-Z"};
// In bits 6-7 "Rising" is 1, "Falling" is 2 and "Rising/falling" is 3. The value 0 means no edge
// and has no item, so decoding it leaves the combo without a selection.
const QStringList Triggers = {"Rising/falling", "Rising", "Falling"};

// One input's three combos in the state a page builds them.
struct Input
{
    QComboBox mode;
    QComboBox pull;
    QComboBox trigger;
    // Declared after the combos so that it is destroyed before them: it was given pointers to
    // these members, and members are destroyed in reverse order.
    std::unique_ptr<InputByte> byte;

    Input(Rules rules, const QStringList &modes, const QStringList &pulls)
    {
        mode.addItems(modes);
        pull.addItems(pulls);
        trigger.addItems(Triggers);
        const char *context = rules == Rules::Nudra1 ? "OrqNudra1"
                              : rules == Rules::Omnix ? "OrqOmnix"
                                                      : "OrqNudra4";
        // The 22 is the parameter id that encode() puts into its OrqParam, which decode()
        // compares. The combos are filled before this point, so the InputByte meets the complete
        // item lists.
        byte = std::make_unique<InputByte>(22, &mode, &pull, &trigger, context, rules);
    }
};

// The Input is made on the heap because its InputByte is given the addresses of the combos, which
// must stay the same when the result is handed to the test.
std::unique_ptr<Input> makeInput(Rules rules, bool oldFirmware = false)
{
    QStringList modes = rules == Rules::Nudra1 ? Nudra1Modes
                        : rules == Rules::Omnix ? OmnixModes
                                                : Nudra4Modes;
    // The one-input page has no "Hi-Z" item, so pull code 0 cannot be shown there, while the other
    // pages show it as "Hi-Z".
    QStringList pulls = rules == Rules::Nudra1 ? QStringList{"Up", "Down"} : Pulls;
    // Items are dropped from the local copies of the lists before the combos are built; the shared
    // constants stay complete for the following rows.
    if (oldFirmware) {
        modes.removeAll(QStringLiteral("Wirecut"));
        pulls.removeAll(QStringLiteral("Hi-Z"));
    }
    return std::make_unique<Input>(rules, modes, pulls);
}

} // namespace

void TestInputByte::decode_data()
{
    QTest::addColumn<Rules>("rules");
    QTest::addColumn<bool>("oldFirmware");
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("pull");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<int>("result");

    // The combos start on "Counter 3" (or "Edge"), "Down" and "Falling"; a field without
    // an item shows none, so that what the combos show is what is written.
    QTest::newRow("counter 1 up rising") << Rules::Nudra4 << false << 0x52 << "Counter 1" << "Up" << "Rising" << 0;
    // Pull 0 is a real setting with an item, "Hi-Z", while edge 0 has none. The byte 0x00 thus
    // gives two texts and one empty selection.
    QTest::newRow("disable hi-z, no edge") << Rules::Nudra4 << false << 0x00 << "Disable" << "Hi-Z" << "" << 0;
    QTest::newRow("old: hi-z has no item") << Rules::Nudra4 << true << 0x00 << "Disable" << "" << "" << 0;
    // 0x37 splits into mode 7, pull 3 and edge 0. Pull 3 has no item on any of the pages, so the
    // pull combo ends up empty although the byte is still returned as 0x37.
    QTest::newRow("wirecut, pull 0x30") << Rules::Nudra4 << false << 0x37 << "Wirecut" << "" << "" << 0;
    QTest::newRow("old: wirecut has no item") << Rules::Nudra4 << true << 0x67 << "" << "Down" << "Rising" << 0;
    // The same byte 0x16 reads differently by rules: here mode 6 has no item and the high nibble
    // is pull 1 with edge 0, while under the Omnix rules it is one analog setting.
    QTest::newRow("analog on the four-input page") << Rules::Nudra4 << false << 0x16 << "" << "Up" << "" << 0;
    QTest::newRow("unassigned mode") << Rules::Nudra4 << false << 0xCA << "" << "Hi-Z" << "Rising/falling" << 0;
    QTest::newRow("edge down both") << Rules::Nudra4 << false << 0xE1 << "Edge" << "Down" << "Rising/falling" << 0;
    QTest::newRow("counter 4") << Rules::Nudra4 << false << 0x95 << "Counter 4" << "Up" << "Falling" << 0;

    // For an analog mode the high nibble is the kind: 1 for 4-20 mA, 2 for 0-10 V and 4 for 0-100
    // %. It says nothing about pull or edge, so those combos must keep their starting "Down" and
    // "Falling".
    QTest::newRow("omnix analog 4-20 mA") << Rules::Omnix << false << 0x16 << "Analog 4-20 mA" << "Down" << "Falling" << 0;
    QTest::newRow("omnix analog 0-10 V") << Rules::Omnix << false << 0x26 << "Analog 0-10 V" << "Down" << "Falling" << 0;
    QTest::newRow("omnix analog 0-100 %") << Rules::Omnix << false << 0x46 << "Analog 0-100 %" << "Down" << "Falling" << 0;
    // Kind 3 has no item, so the general "Analog" is selected and decode() returns -1. The byte is
    // nevertheless held: decode() expects value() to give 0x36 afterwards.
    QTest::newRow("omnix unknown analog kind") << Rules::Omnix << false << 0x36 << "Analog" << "Down" << "Falling" << -1;
    QTest::newRow("omnix counter 1") << Rules::Omnix << false << 0x52 << "Counter 1" << "Up" << "Rising" << 0;
    QTest::newRow("omnix mode 8, pull 0x30") << Rules::Omnix << false << 0x38 << "" << "" << "" << 0;
    // Shown "Rising/falling" and written "no edge" before.
    QTest::newRow("omnix counter 1 up, no edge") << Rules::Omnix << false << 0x12 << "Counter 1" << "Up" << "" << 0;

    QTest::newRow("one input: counter") << Rules::Nudra1 << false << 0x52 << "Counter" << "Up" << "Rising" << 0;
    QTest::newRow("one input: edge, pull 0x30") << Rules::Nudra1 << false << 0x31 << "Edge" << "" << "" << 0;
    QTest::newRow("one input: mode 3, hi-z") << Rules::Nudra1 << false << 0x03 << "" << "" << "" << 0;
    // 0x2A has the low nibble 10. Under the one-input rules bit 3 is left out of the mode, which
    // gives 2, "Counter"; bits 4-5 are 2, "Down". The bit is still kept in the byte that goes
    // back.
    QTest::newRow("one input: bit 3 ignored") << Rules::Nudra1 << false << 0x2A << "Counter" << "Down" << "" << 0;
}

void TestInputByte::decode()
{
    QFETCH(Rules, rules);
    QFETCH(bool, oldFirmware);
    QFETCH(int, byte);
    QFETCH(QString, mode);
    QFETCH(QString, pull);
    QFETCH(QString, trigger);
    QFETCH(int, result);

    auto input = makeInput(rules, oldFirmware);
    // The starting selections differ from the first items, so a combo that decode() should have
    // set or cleared, but did not touch, shows up in most rows instead of matching by luck.
    input->mode.setCurrentText(rules == Rules::Nudra1 ? "Edge" : "Counter 3");
    input->pull.setCurrentText("Down");
    input->trigger.setCurrentText("Falling");

    QCOMPARE(input->byte->decode(quint8(byte)), result);
    QCOMPARE(input->mode.currentText(), mode);
    QCOMPARE(input->pull.currentText(), pull);
    QCOMPARE(input->trigger.currentText(), trigger);
    // What was read goes back as it was, whatever the combos could show of it.
    QCOMPARE(int(input->byte->value()), byte);
    QCOMPARE(input->byte->encode(), OrqParam(22, quint8(byte)));
}

void TestInputByte::encode_data()
{
    // No byte is decoded before these rows, so value() comes from the combos alone. Example:
    // "Counter 2" is 3, "Down" is 2 in bits 4-5 and "Falling" is 2 in bits 6-7, so 0x03 + 0x20 +
    // 0x80 = 0xA3.
    QTest::addColumn<Rules>("rules");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("pull");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<int>("byte");

    QTest::newRow("counter 2 down falling") << Rules::Nudra4 << "Counter 2" << "Down" << "Falling" << 0xA3;
    QTest::newRow("edge hi-z both") << Rules::Nudra4 << "Edge" << "Hi-Z" << "Rising/falling" << 0xC1;
    QTest::newRow("wirecut up rising") << Rules::Nudra4 << "Wirecut" << "Up" << "Rising" << 0x57;
    // An empty text clears the combo, and a combo without a selection contributes 0. This gives
    // the same byte as "Disable" with "Hi-Z" and no edge.
    QTest::newRow("nothing selected") << Rules::Nudra4 << "" << "" << "" << 0x00;
    QTest::newRow("disable keeps pull and edge") << Rules::Nudra4 << "Disable" << "Up" << "Rising" << 0x50;
    // The pull and edge selections must not leak into an analog byte. "Up" and "Rising" would add
    // the bits 0x50 and turn 0x26 into 0x76, a different high nibble.
    QTest::newRow("omnix analog 0-10 V alone") << Rules::Omnix << "Analog 0-10 V" << "Up" << "Rising" << 0x26;
    QTest::newRow("omnix analog 4-20 mA") << Rules::Omnix << "Analog 4-20 mA" << "Down" << "Falling" << 0x16;
    QTest::newRow("omnix analog 0-100 %") << Rules::Omnix << "Analog 0-100 %" << "Hi-Z" << "Rising" << 0x46;
    QTest::newRow("omnix analog without kind") << Rules::Omnix << "Analog" << "Up" << "Rising" << 0x06;
    QTest::newRow("omnix counter 4") << Rules::Omnix << "Counter 4" << "Up" << "Rising" << 0x55;
    QTest::newRow("one input counter") << Rules::Nudra1 << "Counter" << "Up" << "Rising" << 0x52;
    QTest::newRow("one input edge") << Rules::Nudra1 << "Edge" << "Down" << "Rising/falling" << 0xE1;
}

void TestInputByte::encode()
{
    QFETCH(Rules, rules);
    QFETCH(QString, mode);
    QFETCH(QString, pull);
    QFETCH(QString, trigger);
    QFETCH(int, byte);

    auto input = makeInput(rules);
    // Goes through findText() because it returns -1 for an empty text, and index -1 clears the
    // selection. setCurrentText("") would leave the first item selected on these non-editable
    // combos.
    const auto select = [](QComboBox *combo, const QString &text) {
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    };
    select(&input->mode, mode);
    select(&input->pull, pull);
    select(&input->trigger, trigger);
    QCOMPARE(int(input->byte->value()), byte);
}

void TestInputByte::changedComboWritesWhatItShows()
{
    auto input = makeInput(Rules::Nudra4);
    // Edge 0 in the next byte has to clear this selection; were "Falling" left to count, the byte
    // would come back as 0xBA instead of 0x3A.
    input->trigger.setCurrentText("Falling");
    QVERIFY(input->byte->decode(0x3A) == 0); // mode 10 and pull 0x30: no item for either
    QCOMPARE(int(input->byte->value()), 0x3A);

    // Each combo the user changes writes its own field; the others stay as read.
    input->pull.setCurrentText("Down");
    // "Down" replaces pull 3 by 2, so 0x3A becomes 0x2A. The low nibble stays 10, although the
    // mode combo shows nothing for it.
    QCOMPARE(int(input->byte->value()), 0x2A);
    input->mode.setCurrentText("Edge");
    QCOMPARE(int(input->byte->value()), 0x21);

    // A later decoding replaces what was held.
    input->byte->decode(0x42);
    QCOMPARE(int(input->byte->value()), 0x42);
    QCOMPARE(input->trigger.currentText(), QStringLiteral("Rising"));
}

// An item chosen on one input is disabled on the others and enabled again once it is given up. The
// four combos stand for four inputs, and applyExclusiveItems() is called after each choice with
// the combo that changed.
void TestInputByte::exclusiveItems()
{
    QList<QComboBox *> combos;
    // Owns the combos, which have no parent widget. The QList beside it holds plain pointers to
    // the same objects, in the form the helper takes.
    std::vector<std::unique_ptr<QComboBox>> owned;
    for (int i = 0; i < 4; ++i) {
        owned.push_back(std::make_unique<QComboBox>());
        owned.back()->addItems(Nudra4Modes);
        InputByte::tagItems(owned.back().get(), nullptr, nullptr, "OrqNudra4", Rules::Nudra4);
        combos << owned.back().get();
    }
    // An old input 1 without "Wirecut": skipped for that item.
    combos[0]->removeItem(combos[0]->findText("Wirecut"));
    // The text must be in the combo: findText() would give -1 otherwise, and the model has no item
    // for that row. The checks on "Wirecut" therefore start at input 2 or later, since input 1 has
    // lost that item.
    const auto enabled = [](QComboBox *c, const QString &text) {
        auto *model = qobject_cast<QStandardItemModel *>(c->model());
        return model->item(c->findText(text))->isEnabled();
    };
    const auto choose = [&](int input, const QString &text) {
        combos[input]->setCurrentText(text);
        InputByte::applyExclusiveItems(combos, combos[input]);
    };

    choose(0, "Counter 2");
    QVERIFY(enabled(combos[0], "Counter 2"));
    for (int i = 1; i < 4; ++i)
        QVERIFY(!enabled(combos[i], "Counter 2"));
    QVERIFY(enabled(combos[1], "Counter 1"));

    choose(3, "Wirecut");
    QVERIFY(!enabled(combos[1], "Wirecut") && !enabled(combos[2], "Wirecut"));
    QVERIFY(enabled(combos[3], "Wirecut"));

    // Given up, the item is selectable again everywhere.
    choose(0, "Edge");
    for (int i = 0; i < 4; ++i)
        QVERIFY(enabled(combos[i], "Counter 2"));
    // Giving up "Counter 2" on input 1 must not release "Wirecut", which input 4 still shows.
    QVERIFY(!enabled(combos[1], "Wirecut"));

    choose(3, "Disable");
    for (int i = 1; i < 4; ++i)
        QVERIFY(enabled(combos[i], "Wirecut"));
}

// A configuration read from a device or file may put two inputs on one counter, which the disabled
// items keep a user from choosing. Both selections have to stand, and the counter is free again
// only when neither input shows it.
void TestInputByte::twoInputsOnOneCounter()
{
    QList<QComboBox *> combos;
    std::vector<std::unique_ptr<QComboBox>> owned;
    for (int i = 0; i < 4; ++i) {
        owned.push_back(std::make_unique<QComboBox>());
        owned.back()->addItems(Nudra4Modes);
        InputByte::tagItems(owned.back().get(), nullptr, nullptr, "OrqNudra4", Rules::Nudra4);
        combos << owned.back().get();
    }
    const auto enabled = [](QComboBox *c, const QString &text) {
        auto *model = qobject_cast<QStandardItemModel *>(c->model());
        return model->item(c->findText(text))->isEnabled();
    };
    const auto decodeOn = [&](int input, const QString &text) {
        // A configuration selects the item even where it is greyed.
        combos[input]->setCurrentIndex(combos[input]->findText(text));
        QCOMPARE(combos[input]->currentText(), text);
        InputByte::applyExclusiveItems(combos, combos[input]);
    };
    // After these two calls each of the first two inputs shows an item that the other one holds,
    // so "Counter 3" is disabled on all four combos, including the two that display it.
    decodeOn(0, "Counter 3");
    decodeOn(1, "Counter 3");
    for (int i = 0; i < 4; ++i)
        QVERIFY(!enabled(combos[i], "Counter 3"));
    decodeOn(0, "Edge");
    // Input 2 still shows it: greyed everywhere but where it was chosen last.
    QVERIFY(!enabled(combos[0], "Counter 3"));
    decodeOn(1, "Disable");
    for (int i = 0; i < 4; ++i)
        QVERIFY(enabled(combos[i], "Counter 3"));
}

// Counter items give their number from 1 to 4. Other modes, and a combo without a selection, give
// 0, so 0 can be used as "not a counter".
void TestInputByte::counterOf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");

    QTest::newRow("counter 1") << "Counter 1" << 1;
    QTest::newRow("counter 4") << "Counter 4" << 4;
    QTest::newRow("edge") << "Edge" << 0;
    QTest::newRow("wirecut") << "Wirecut" << 0;
    QTest::newRow("disable") << "Disable" << 0;
    QTest::newRow("no item") << "" << 0;
}

void TestInputByte::counterOf()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QComboBox combo;
    combo.addItems(Nudra4Modes);
    InputByte::tagItems(&combo, nullptr, nullptr, "OrqNudra4", Rules::Nudra4);
    combo.setCurrentIndex(combo.findText(text));
    QCOMPARE(InputByte::counterOf(&combo), number);
}

void TestInputByte::showCounters_data()
{
    QTest::addColumn<QStringList>("modes");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("texts");

    // Four unsigned 32-bit counts, least significant byte first: e8 03 00 00 is 0x3E8 = 1000, and
    // 00 00 01 00 is 0x10000 = 65536. The third count shows that the top bit is not taken as a
    // sign.
    const QByteArray counts = QByteArray::fromHex("01000000" "e8030000" "ffffffff" "00000100");
    QTest::newRow("four counters") << QStringList{"Counter 1", "Counter 2", "Counter 3", "Counter 4"}
                                   << counts << true
                                   << QStringList{"1", "1000", "4294967295", "65536"};
    // By position: input 2 drives counter 3, so label 2 shows slot 1 and label 3 N/A.
    QTest::newRow("by position") << QStringList{"Edge", "Counter 3", "Disable", "Counter 1"}
                                 << counts << true << QStringList{"N/A", "1000", "N/A", "65536"};
    // The length must be exactly 16 bytes. One byte less or more is refused as a whole, and the
    // labels keep "old" instead of showing part of the answer.
    QTest::newRow("fifteen bytes") << QStringList{"Counter 1", "Counter 2", "Counter 3", "Counter 4"}
                                   << counts.left(15) << false
                                   << QStringList{"old", "old", "old", "old"};
    QTest::newRow("seventeen bytes") << QStringList{"Counter 1", "Counter 2", "Counter 3", "Counter 4"}
                                     << counts + QByteArray(1, '\0') << false
                                     << QStringList{"old", "old", "old", "old"};
}

void TestInputByte::showCounters()
{
    QFETCH(QStringList, modes);
    QFETCH(QByteArray, answer);
    QFETCH(bool, taken);
    QFETCH(QStringList, texts);

    std::vector<std::unique_ptr<QComboBox>> owned;
    std::vector<std::unique_ptr<QLabel>> ownedLabels;
    QList<QComboBox *> combos;
    QList<QLabel *> labels;
    for (const QString &m : modes) {
        owned.push_back(std::make_unique<QComboBox>());
        // The first item added to an empty combo becomes the current one, so this single item is
        // also the selected mode.
        owned.back()->addItem(m);
        InputByte::tagItems(owned.back().get(), nullptr, nullptr, "OrqNudra4", Rules::Nudra4);
        combos << owned.back().get();
        ownedLabels.push_back(std::make_unique<QLabel>(QStringLiteral("old")));
        labels << ownedLabels.back().get();
    }
    QCOMPARE(InputByte::showCounters(answer, combos, labels, "N/A"), taken);
    QStringList shown;
    for (QLabel *l : labels)
        shown << l->text();
    QCOMPARE(shown, texts);
}

void TestInputByte::counterSetRequest()
{
    // The request is 0x11, the counter number and the value in four bytes, least significant
    // first: 10 becomes 0a 00 00 00.
    QCOMPARE(InputByte::counterSetRequest(1, 10).toHex(), QByteArray("11010a000000"));
    QCOMPARE(InputByte::counterSetRequest(4, 4294967295u).toHex(), QByteArray("1104ffffffff"));
}

void TestInputByte::parseCounterValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint32>("value");

    QTest::newRow("10") << "10" << true << 10u;
    QTest::newRow("zero") << "0" << true << 0u;
    QTest::newRow("largest") << "4294967295" << true << 4294967295u;
    // One above the largest 32-bit value must be refused, not wrapped round to 0.
    QTest::newRow("too large") << "4294967296" << false << 0u;
    QTest::newRow("empty") << "" << false << 0u;
    QTest::newRow("letters") << "abc" << false << 0u;
    QTest::newRow("negative") << "-1" << false << 0u;
    // Decimal digits alone are accepted; a prefix does not switch the base to 16.
    QTest::newRow("hexadecimal") << "0x10" << false << 0u;
}

void TestInputByte::parseCounterValue()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(quint32, value);
    // Starts at 0 because the refused rows expect 0 afterwards; the return value, not the number,
    // tells a refusal from an entered "0".
    quint32 v = 0;
    QCOMPARE(InputByte::parseCounterValue(text, &v), ok);
    QCOMPARE(v, value);
}

// QTEST_MAIN creates the application object that the widgets need. The moc output is included
// below it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestInputByte)
#include "tst_inputbyte.moc"
