/*
 * Checks the choices offered for sending times and the conversion of measurement periods to and
 * from a pair of bytes. The first half refills real combo boxes for a period index and compares
 * their texts, selection and frame visibility, then checks that the mapping from hour or minute to
 * list index agrees in both directions. The second half checks the period table, its decoding and
 * encoding, and the combo filled from it. Each test builds its own widgets or buffer, so no test
 * depends on what another left behind.
 */
#include <QtTest>

#include <QComboBox>
#include <QFrame>

#include "OldTestKit.h"
#include "legacy/MainWindowOld.h"
#include "legacy/PeriodChoice.h"
#include "legacy/SendTimeChoices.h"

// The send-time choices offered for each measurement period and the period
// table with its two-byte encoding.
class TestSendTime : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row. The
    // QFETCH names and types must match the columns added there.
    void refill_data();
    void refill();
    void refillTwiceGivesTheSameLists();
    void refillDropsEarlierChoices();
    void framesWithoutPeriod_data();
    void framesWithoutPeriod();
    void hourIndexes_data();
    void hourIndexes();
    void minuteIndexes_data();
    void minuteIndexes();
    void offGridHasNoIndex_data();
    void offGridHasNoIndex();
    void deviceHourByte();
    void periodTable();
    void periodDecode_data();
    void periodDecode();
    void periodEncode_data();
    void periodEncode();
    void periodFill();
};

// The six combos and two frames of one page.
struct Rig
{
    // Declared before the frames because members are destroyed in reverse order: the frames leave
    // their parent first. Were the page destroyed first, it would delete child frames that were
    // never allocated on the heap.
    QWidget page;
    QComboBox combos[6];
    QFrame parameters{&page};
    QFrame configure{&page};
    SendTimeChoices::Combos widgets()
    {
        SendTimeChoices::Combos c;
        // Combos 0 to 2 hold hours and 3 to 5 minutes; the tests rely on this split when they pair
        // combo i with combo 3 + i.
        c.hours = {&combos[0], &combos[1], &combos[2]};
        c.minutes = {&combos[3], &combos[4], &combos[5]};
        c.frames = {&parameters, &configure};
        return c;
    }
};

// Builds the expected hour list: the unset entry "--", then two-digit hours below 24. A step of 2
// from 0 gives 00 to 22, so 13 entries with the unset one. The step must be positive or the loop
// would not advance.
static QStringList hoursFrom(int first, int step)
{
    QStringList out{"--"};
    for (int h = first; h < 24; h += step)
        out << QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0'));
    return out;
}

void TestSendTime::refill_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<QStringList>("hours");
    QTest::addColumn<QStringList>("minutes");
    QTest::addColumn<bool>("framesShown");
    QTest::newRow("no period") << 0 << QStringList{"--"} << QStringList{"--"} << false;
    QTest::newRow("15 minutes") << 1 << hoursFrom(0, 1) << QStringList{"--", "00", "15", "30", "45"} << true;
    QTest::newRow("30 minutes") << 2 << hoursFrom(0, 1) << QStringList{"--", "00", "30"} << true;
    // Hourly and two-hourly periods have no unset minute, so index 0 already means minute 00 here,
    // whereas in the 15 and 30 minute lists it means "--".
    QTest::newRow("1 hour") << 3 << hoursFrom(0, 1) << QStringList{"00"} << true;
    QTest::newRow("2 hours") << 4 << hoursFrom(0, 2) << QStringList{"00"} << true;
    // Outside the period list: an hour can only be unset or midnight, no minute at all.
    QTest::newRow("index 5") << 5 << QStringList{"--", "00"} << QStringList() << true;
    QTest::newRow("cleared period combo") << -1 << QStringList{"--", "00"} << QStringList() << true;
}

void TestSendTime::refill()
{
    QFETCH(int, period);
    QFETCH(QStringList, hours);
    QFETCH(QStringList, minutes);
    QFETCH(bool, framesShown);
    Rig rig;
    // Start from the opposite of the expected visibility, so that a refill that leaves the frames
    // alone cannot pass.
    rig.parameters.setVisible(!framesShown);
    rig.configure.setVisible(!framesShown);
    SendTimeChoices::refill(rig.widgets(), period);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(comboItems(&rig.combos[i]), hours);
        QCOMPARE(rig.combos[i].currentIndex(), 0);
        QCOMPARE(comboItems(&rig.combos[3 + i]), minutes);
        // A combo box without items has the current index -1.
        QCOMPARE(rig.combos[3 + i].currentIndex(), minutes.isEmpty() ? -1 : 0);
    }
    // The page itself is never shown, so isVisible() would be false either way; isVisibleTo() asks
    // whether the frame would appear if the page did.
    QCOMPARE(rig.parameters.isVisibleTo(&rig.page), framesShown);
    QCOMPARE(rig.configure.isVisibleTo(&rig.page), framesShown);
}

void TestSendTime::refillTwiceGivesTheSameLists()
{
    Rig rig;
    SendTimeChoices::refill(rig.widgets(), 1);
    const QStringList hours = comboItems(&rig.combos[0]);
    const QStringList minutes = comboItems(&rig.combos[3]);
    SendTimeChoices::refill(rig.widgets(), 1);
    QCOMPARE(comboItems(&rig.combos[0]), hours);
    QCOMPARE(comboItems(&rig.combos[3]), minutes);
    // The unset entry plus 24 hours. Without this count, two equally empty lists would also
    // compare equal.
    QCOMPARE(hours.size(), 25);
}

void TestSendTime::refillDropsEarlierChoices()
{
    Rig rig;
    SendTimeChoices::refill(rig.widgets(), 1);
    // Index 13 is hour 12 in the hourly list, but lies just past the end of the two-hour list,
    // whose last index is 12. A kept selection could not be valid after the next refill.
    rig.combos[0].setCurrentIndex(13);
    rig.combos[3].setCurrentIndex(4);
    SendTimeChoices::refill(rig.widgets(), 4);
    QCOMPARE(rig.combos[0].count(), 13);
    QCOMPARE(rig.combos[0].itemText(12), QStringLiteral("22"));
    QCOMPARE(rig.combos[0].currentIndex(), 0);
    QCOMPARE(comboItems(&rig.combos[3]), QStringList{"00"});
}

void TestSendTime::framesWithoutPeriod_data()
{
    QTest::addColumn<bool>("hide");
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<bool>("shownAfter");
    QTest::newRow("hidden, were shown") << true << true << false;
    QTest::newRow("left shown") << false << true << true;
    QTest::newRow("left hidden") << false << false << false;
}

void TestSendTime::framesWithoutPeriod()
{
    QFETCH(bool, hide);
    QFETCH(bool, shownBefore);
    QFETCH(bool, shownAfter);
    Rig rig;
    rig.parameters.setVisible(shownBefore);
    // Kept in a local because widgets() builds a new struct on each call; the flag set on it has
    // to reach both refills.
    SendTimeChoices::Combos widgets = rig.widgets();
    widgets.hideFramesWithoutPeriod = hide;
    SendTimeChoices::refill(widgets, 0);
    QCOMPARE(rig.parameters.isVisibleTo(&rig.page), shownAfter);
    // A period shows them in every case.
    SendTimeChoices::refill(widgets, 2);
    QVERIFY(rig.parameters.isVisibleTo(&rig.page));
}

void TestSendTime::hourIndexes_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("index");
    QTest::newRow("15 minutes, midnight") << 1 << 0 << 1;
    QTest::newRow("15 minutes, 23 h") << 1 << 23 << 24;
    QTest::newRow("1 hour, 7 h") << 3 << 7 << 8;
    QTest::newRow("2 hours, midnight") << 4 << 0 << 1;
    QTest::newRow("2 hours, 22 h") << 4 << 22 << 12;
    QTest::newRow("2 hours, 10 h") << 4 << 10 << 6;
}

void TestSendTime::hourIndexes()
{
    QFETCH(int, period);
    QFETCH(int, hour);
    QFETCH(int, index);
    // With "--" at index 0, the index is hour / step + 1: 22 h at a step of 2 gives 12. The next
    // two checks go back from the index to the hour and to the item's text.
    QCOMPARE(SendTimeChoices::hourIndex(period, hour), index);
    QCOMPARE(SendTimeChoices::hourAt(period, index), hour);
    QCOMPARE(SendTimeChoices::hourItems(period).at(index).toInt(), hour);
}

void TestSendTime::minuteIndexes_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("index");
    QTest::newRow("15 minutes, 00") << 1 << 0 << 1;
    QTest::newRow("15 minutes, 45") << 1 << 45 << 4;
    QTest::newRow("30 minutes, 30") << 2 << 30 << 2;
    QTest::newRow("1 hour") << 3 << 0 << 0;
    QTest::newRow("2 hours") << 4 << 0 << 0;
}

void TestSendTime::minuteIndexes()
{
    QFETCH(int, period);
    QFETCH(int, minute);
    QFETCH(int, index);
    // For 45 at a quarter-hour step the index is 45 / 15 + 1 = 4. The two longest periods expect 0
    // because their single item is "00".
    QCOMPARE(SendTimeChoices::minuteIndex(period, minute), index);
    QCOMPARE(SendTimeChoices::minuteAt(period, index), minute);
    QCOMPARE(SendTimeChoices::minuteItems(period).at(index).toInt(), minute);
}

void TestSendTime::offGridHasNoIndex_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::newRow("2 hours, 03:00") << 4 << 3 << 0;
    QTest::newRow("2 hours, 05:00") << 4 << 5 << 0;
    QTest::newRow("15 minutes, 08:20") << 1 << 8 << 20;
    QTest::newRow("30 minutes, 05:45") << 2 << 5 << 45;
    QTest::newRow("1 hour, 08:30") << 3 << 8 << 30;
    QTest::newRow("2 hours, 04:15") << 4 << 4 << 15;
}

// A time between two items is no neighbour's: the lists have no index for it.
void TestSendTime::offGridHasNoIndex()
{
    QFETCH(int, period);
    QFETCH(int, hour);
    QFETCH(int, minute);
    const int h = SendTimeChoices::hourIndex(period, hour);
    const int m = SendTimeChoices::minuteIndex(period, minute);
    // One missing part is enough. For 03:00 at two hours the minute has index 0 and the hour has
    // none; for 08:20 at 15 minutes it is the other way round. A part that does have an index must
    // still map back to itself.
    QVERIFY(h < 0 || m < 0);
    if (h >= 0)
        QCOMPARE(SendTimeChoices::hourAt(period, h), hour);
    if (m >= 0)
        QCOMPARE(SendTimeChoices::minuteAt(period, m), minute);
}

void TestSendTime::deviceHourByte()
{
    // What a device may send that the lists have no item for is never an index.
    QCOMPARE(SendTimeChoices::hourIndex(1, 24), -1);
    QCOMPARE(SendTimeChoices::hourIndex(4, MainWindowOld::bcdToBin(0xFF)), -1);
    QCOMPARE(SendTimeChoices::hourIndex(0, 5), -1);
    // Plain division would give 60 / 30 + 1 = 3, one past the last index of "--", "00", "30".
    QCOMPARE(SendTimeChoices::minuteIndex(2, 60), -1);
    // Unset fields are not hours.
    QCOMPARE(SendTimeChoices::hourAt(1, 0), -1);
    QCOMPARE(SendTimeChoices::minuteAt(1, 0), -1);
    QCOMPARE(SendTimeChoices::minuteAt(2, 0), -1);
    // The 2 hours period read with T1 at 0x22.
    QCOMPARE(SendTimeChoices::hourIndex(4, MainWindowOld::bcdToBin(0x22)), 12);
}

void TestSendTime::periodTable()
{
    const QStringList labels{"10min", "30min", "1h", "2h", "4h", "6h", "8h"};
    const int minutes[] = {10, 30, 60, 120, 240, 360, 480};
    // Compared first because the loop runs over the expected labels and would not notice an extra
    // row in the table.
    QCOMPARE(int(periodChoices.size()), labels.size());
    for (int i = 0; i < labels.size(); ++i) {
        const PeriodChoice &row = periodChoices.at(size_t(i));
        QCOMPARE(QString::fromLatin1(row.label), labels.at(i));
        // The two parts add up to the period, each within one byte: 360 minutes is 120 + 240, and
        // 480 is 240 + 240.
        QCOMPARE(row.first + row.second, minutes[i]);
        QVERIFY(row.first >= 0 && row.first <= 255);
        QVERIFY(row.second >= 0 && row.second <= 255);
    }
}

void TestSendTime::periodDecode_data()
{
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("low");
    QTest::addColumn<QString>("label");
    QTest::newRow("8h") << 240 << 240 << "8h";
    QTest::newRow("4h") << 0 << 240 << "4h";
    QTest::newRow("6h") << 120 << 240 << "6h";
    QTest::newRow("10min") << 0 << 10 << "10min";
    // A pair that matches no row falls back to row 0. The swapped pair below also adds up to 240
    // but is not taken for 4h, so the order of the bytes counts, not their sum.
    QTest::newRow("no such pair") << 0 << 15 << "10min";
    QTest::newRow("swapped pair") << 240 << 0 << "10min";
}

void TestSendTime::periodDecode()
{
    QFETCH(int, high);
    QFETCH(int, low);
    QFETCH(QString, label);
    const int row = PeriodChoice::decode(quint8(high), quint8(low));
    QCOMPARE(QString::fromLatin1(periodChoices.at(size_t(row)).label), label);
}

void TestSendTime::periodEncode_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("low");
    QTest::newRow("30min") << 1 << 0 << 30;
    QTest::newRow("6h") << 5 << 120 << 240;
    QTest::newRow("8h") << 6 << 240 << 240;
    // Rows run from 0 to 6. Both 7 and -1 are written as the first row's pair, 0 and 10.
    QTest::newRow("outside the table") << 7 << 0 << 10;
    QTest::newRow("no selection") << -1 << 0 << 10;
}

void TestSendTime::periodEncode()
{
    QFETCH(int, row);
    QFETCH(int, high);
    QFETCH(int, low);
    quint8 image[41] = {};
    // The position of the low byte is passed before that of the high byte, while decode() takes
    // the high byte first.
    PeriodChoice::encode(row, image, 25, 26);
    QCOMPARE(int(image[26]), high);
    QCOMPARE(int(image[25]), low);
    // Both neighbours must still be zero; unsigned bytes cannot cancel out in the sum.
    QCOMPARE(int(image[24]) + int(image[27]), 0);
    // And back.
    if (row >= 0 && row < 7)
        QCOMPARE(PeriodChoice::decode(image[26], image[25]), row);
}

void TestSendTime::periodFill()
{
    QComboBox combo;
    combo.addItems({"old", "items", "here"});
    // A selection other than 0 shows that filling replaces the old items and also resets the
    // index.
    combo.setCurrentIndex(2);
    PeriodChoice::fill(&combo);
    // The outer parentheses keep the macro from splitting the brace list at its commas.
    QCOMPARE(comboItems(&combo), (QStringList{"10min", "30min", "1h", "2h", "4h", "6h", "8h"}));
    QCOMPARE(combo.maxCount(), 7);
    QCOMPARE(combo.maxVisibleItems(), 7);
    QCOMPARE(combo.currentIndex(), 0);
}

// Supplies main() with the application object that must exist before any widget is built. The moc
// include after it is needed because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestSendTime)
#include "tst_sendtime.moc"
