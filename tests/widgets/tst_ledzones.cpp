/*
 * Loads four-byte LED zone records into the panel or types into its spin boxes, then compares the
 * six bounds shown and the bytes written back. The firmware revision given to the fixture decides
 * between four and three zones, and with it the meaning of the bytes. Records count in tens, so a
 * byte of 60 is a bound of 600, and the zone to the left ends at 599. A bound pushed too far moves
 * its neighbours, so the tables list all six values and not just the edited one.
 */
#include <QtTest>

#include <QFrame>
#include <QLabel>
#include <QSpinBox>

#include "device/OrqObject.h"
#include "widgets/LedZoneRecord.h"
#include "widgets/wdgAQLedTholdCfg.h"

// The air-quality LED zones panel in its four- and three-zone layouts.
class TestLedZones : public QObject
{
    Q_OBJECT
private slots:
    void records_data();
    void records();
    void userEdits_data();
    void userEdits();
    void layouts_data();
    void layouts();
    void malformedRecord();
    void upperBoundsFollowed_data();
    void upperBoundsFollowed();
};

namespace {

// These two revisions sit on either side of the switch: 0x106 still has four zones and 0x107
// already has three.
constexpr int FourZoneRev = 0x106;
constexpr int ThreeZoneRev = 0x107;

// Taking ints lets the tables hold values above 127, such as 200 or 0xA0, without a cast at each
// one.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// A missing child ends the whole run through qFatal, so callers can use the result without a null
// check.
template<typename T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

// The six bounds, left to right: excellent upper, good lower and upper, medium
// lower and upper, bad lower.
QList<int> bounds(QWidget *panel)
{
    // Object names are case-sensitive, and spinBox_badlower is spelled with a small l, unlike the
    // other lower bounds.
    return {child<QSpinBox>(panel, "spinBox_excellentUpper")->value(),
            child<QSpinBox>(panel, "spinBox_goodLower")->value(),
            child<QSpinBox>(panel, "spinBox_goodUpper")->value(),
            child<QSpinBox>(panel, "spinBox_mediumLower")->value(),
            child<QSpinBox>(panel, "spinBox_mediumUpper")->value(),
            child<QSpinBox>(panel, "spinBox_badlower")->value()};
}

// A panel set up by an offline page of that firmware revision.
struct Fixture
{
    // page must stay declared before panel. Members are initialised in declaration order, and the
    // panel's constructor is given the address of page.
    OrqObject page;
    wdgAQLedTholdCfg *panel;

    explicit Fixture(int rev) : page(56, 0, quint32(rev), 5), panel(new wdgAQLedTholdCfg(&page))
    {
        // The layout decides how record bytes are read, so the device is set here, before a test
        // loads its first record.
        panel->setDevice(&page);
    }
};

} // namespace

// With four zones, byte 0 is the good lower bound, byte 1 the medium lower bound and bytes 2 and 3
// the bad lower bound, low byte first. With three zones, byte 0 is the medium lower bound and byte
// 1 is unused. The upper bounds are not stored.
void TestLedZones::records_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<QByteArray>("before"); // loaded first, empty: none
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<QByteArray>("written");

    const QByteArray none;
    QTest::newRow("four zones: 600, 1000, 2000 ppm")
        << FourZoneRev << none << bytes({60, 100, 200, 0})
        << QList<int>{599, 600, 999, 1000, 1999, 2000} << bytes({60, 100, 200, 0});
    // The earlier record leaves much higher bounds behind. Loading the second must still bring
    // 2000 down to 600 and show the same values as a new panel would.
    QTest::newRow("four zones: bounds lowered from a loaded record")
        << FourZoneRev << bytes({200, 250, 0xA0, 0x0F}) << bytes({60, 100, 200, 0})
        << QList<int>{599, 600, 999, 1000, 1999, 2000} << bytes({60, 100, 200, 0});
    // 0x0FA0 is 4000 tens, or 40000. The spin box stops at 39990, so 3999 is written, which is
    // 0x0F9F.
    QTest::newRow("four zones: bad bound past the range")
        << FourZoneRev << none << bytes({60, 100, 0xA0, 0x0F})
        << QList<int>{599, 600, 999, 1000, 39989, 39990} << bytes({60, 100, 0x9F, 0x0F});
    // The lower bounds can't go below 10, 20 and 30, so a record of zeros is raised to those
    // values and written back as 1, 2, 3.
    QTest::newRow("four zones: zeros")
        << FourZoneRev << none << bytes({0, 0, 0, 0})
        << QList<int>{9, 10, 19, 20, 29, 30} << bytes({1, 2, 3, 0});
    QTest::newRow("four zones: zeros after a record")
        << FourZoneRev << bytes({60, 100, 200, 0}) << bytes({0, 0, 0, 0})
        << QList<int>{9, 10, 19, 20, 29, 30} << bytes({1, 2, 3, 0});
    // 6554 x 10 = 65540 is kept in 16 bits: 4, below the bad bound's minimum.
    QTest::newRow("four zones: bad bound wraps in 16 bits")
        << FourZoneRev << none << bytes({1, 2, 0x9A, 0x19})
        << QList<int>{9, 10, 19, 20, 29, 30} << bytes({1, 2, 3, 0});
    // 255 is the largest value one byte can hold, so the medium lower bound ends at 2550, while
    // the two-byte bad bound reaches 39990.
    QTest::newRow("four zones: top of every range")
        << FourZoneRev << none << bytes({254, 255, 0x9F, 0x0F})
        << QList<int>{2539, 2540, 2549, 2550, 39989, 39990} << bytes({254, 255, 0x9F, 0x0F});

    // The second and third values belong to the good zone, which this layout hides. They are
    // compared to pin down the panel's state, but they don't reach the record.
    QTest::newRow("three zones: 800, 1500 ppm")
        << ThreeZoneRev << none << bytes({80, 0, 150, 0})
        << QList<int>{799, 800, 19, 800, 1499, 1500} << bytes({80, 0, 150, 0});
    QTest::newRow("three zones: byte 1 is not read and written as 0")
        << ThreeZoneRev << none << bytes({80, 55, 150, 0})
        << QList<int>{799, 800, 19, 800, 1499, 1500} << bytes({80, 0, 150, 0});
    QTest::newRow("three zones: medium bound lowered from a loaded record")
        << ThreeZoneRev << bytes({200, 0, 250, 0}) << bytes({80, 0, 150, 0})
        << QList<int>{799, 800, 19, 800, 1499, 1500} << bytes({80, 0, 150, 0});
    QTest::newRow("three zones: bad bound past the range")
        << ThreeZoneRev << none << bytes({80, 0, 0xA0, 0x0F})
        << QList<int>{799, 800, 19, 800, 39989, 39990} << bytes({80, 0, 0x9F, 0x0F});
    // The medium zone starts at 20 at the least: the excellent zone ends right below.
    QTest::newRow("three zones: a medium bound below its minimum after a record")
        << ThreeZoneRev << bytes({80, 0, 150, 0}) << bytes({1, 0, 150, 0})
        << QList<int>{19, 10, 19, 20, 1499, 1500} << bytes({2, 0, 150, 0});
}

void TestLedZones::records()
{
    QFETCH(int, rev);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, record);

    Fixture f(rev);
    if (!before.isEmpty())
        QCOMPARE(f.panel->fromBytes(before), 0);
    QCOMPARE(f.panel->fromBytes(record), 0);
    // QTEST compares with the named column of the current row, which is why "shown" and "written"
    // are not fetched above.
    QTEST(bounds(f.panel), "shown");
    QTEST(f.panel->toBytes(), "written");
}

// The two layouts round differently. With four zones a typed bound goes up to the next ten, so 803
// becomes 810. With three zones it goes to the nearest ten, so 804 becomes 800 and 805 becomes
// 810.
void TestLedZones::userEdits_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("spin");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<QByteArray>("written");

    const QByteArray four = bytes({60, 100, 200, 0});
    QTest::newRow("four: good lower 803 becomes 810")
        << FourZoneRev << four << "spinBox_goodLower" << "803"
        << QList<int>{809, 810, 999, 1000, 1999, 2000} << bytes({81, 100, 200, 0});
    // The new lower bound 810 lies above the old medium lower bound of 700. The good zone keeps a
    // width of ten, 810 to 819, and the medium zone is pushed up to start at 820.
    QTest::newRow("four: good lower past the good upper bound")
        << FourZoneRev << bytes({60, 70, 200, 0}) << "spinBox_goodLower" << "803"
        << QList<int>{809, 810, 819, 820, 1999, 2000} << bytes({81, 82, 200, 0});
    QTest::newRow("four: medium lower 1234 becomes 1240")
        << FourZoneRev << four << "spinBox_mediumLower" << "1234"
        << QList<int>{599, 600, 1239, 1240, 1999, 2000} << bytes({60, 124, 200, 0});
    QTest::newRow("four: medium lower past the medium upper bound")
        << FourZoneRev << four << "spinBox_mediumLower" << "2500"
        << QList<int>{599, 600, 2499, 2500, 2509, 2510} << bytes({60, 250, 251, 0});
    QTest::newRow("four: bad lower 2345 becomes 2350")
        << FourZoneRev << four << "spinBox_badlower" << "2345"
        << QList<int>{599, 600, 999, 1000, 2349, 2350} << bytes({60, 100, 235, 0});
    QTest::newRow("four: a multiple of 10 stays")
        << FourZoneRev << four << "spinBox_badlower" << "3000"
        << QList<int>{599, 600, 999, 1000, 2999, 3000} << bytes({60, 100, 44, 1});

    const QByteArray three = bytes({80, 0, 150, 0});
    // The record holds tens: a bound typed between two shows the nearest once the edit
    // ends, and that is what is written.
    QTest::newRow("three: medium lower 805 goes to 810")
        << ThreeZoneRev << three << "spinBox_mediumLower" << "805"
        << QList<int>{809, 800, 19, 810, 1499, 1500} << bytes({81, 0, 150, 0});
    QTest::newRow("three: medium lower 804 goes to 800")
        << ThreeZoneRev << three << "spinBox_mediumLower" << "804"
        << QList<int>{799, 800, 19, 800, 1499, 1500} << bytes({80, 0, 150, 0});
    QTest::newRow("three: medium lower past the medium upper bound")
        << ThreeZoneRev << three << "spinBox_mediumLower" << "1600"
        << QList<int>{1599, 800, 19, 1600, 1609, 1610} << bytes({160, 0, 161, 0});
    // Pushing also works downwards: a bad bound of 500 moves the medium zone to 490 to 499 and
    // ends the excellent zone at 489. The hidden good lower bound stays at 800.
    QTest::newRow("three: bad lower under the medium lower bound")
        << ThreeZoneRev << three << "spinBox_badlower" << "500"
        << QList<int>{489, 800, 19, 490, 499, 500} << bytes({49, 0, 50, 0});
    QTest::newRow("three: bad lower 1234 goes to 1230")
        << ThreeZoneRev << three << "spinBox_badlower" << "1234"
        << QList<int>{799, 800, 19, 800, 1229, 1230} << bytes({80, 0, 123, 0});
    QTest::newRow("three: bad lower 1236 goes to 1240")
        << ThreeZoneRev << three << "spinBox_badlower" << "1236"
        << QList<int>{799, 800, 19, 800, 1239, 1240} << bytes({80, 0, 124, 0});
}

void TestLedZones::userEdits()
{
    QFETCH(int, rev);
    QFETCH(QByteArray, record);
    QFETCH(QString, spin);
    QFETCH(QString, typed);

    Fixture f(rev);
    QCOMPARE(f.panel->fromBytes(record), 0);
    auto *box = child<QSpinBox>(f.panel, qPrintable(spin));
    // Selecting the old text makes the typed digits replace it. Otherwise they would be inserted
    // into the number already there.
    box->selectAll();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return); // leaves the edit: editingFinished
    QTEST(bounds(f.panel), "shown");
    QTEST(f.panel->toBytes(), "written");
}

// The same input can end differently in each layout. An excellent upper bound of 9 stays with four
// zones, where the good zone may start at 10, but becomes 19 with three, where the medium zone
// starts at 20 or above.
void TestLedZones::upperBoundsFollowed_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<QString>("spin");
    QTest::addColumn<int>("value");
    QTest::addColumn<QList<int>>("shown");

    // The read-only upper bounds move only by the panel's own rules; wherever one is
    // set, the bounds around it follow, so that the record written reads back as shown.
    QTest::newRow("three: excellent upper at its minimum")
        << ThreeZoneRev << "spinBox_excellentUpper" << 9 << QList<int>{19, 800, 19, 20, 1499, 1500};
    // A medium upper bound of 29 leaves room only for 20 to 29, so the medium lower bound drops to
    // 20, the excellent zone ends at 19 and the bad zone starts at 30.
    QTest::newRow("three: medium upper at its minimum")
        << ThreeZoneRev << "spinBox_mediumUpper" << 29 << QList<int>{19, 800, 19, 20, 29, 30};
    QTest::newRow("four: excellent upper at its minimum")
        << FourZoneRev << "spinBox_excellentUpper" << 9 << QList<int>{9, 10, 999, 1000, 1999, 2000};
    QTest::newRow("four: medium upper at its minimum")
        << FourZoneRev << "spinBox_mediumUpper" << 29 << QList<int>{599, 600, 999, 20, 29, 30};
}

void TestLedZones::upperBoundsFollowed()
{
    QFETCH(int, rev);
    QFETCH(QString, spin);
    QFETCH(int, value);

    Fixture f(rev);
    QCOMPARE(f.panel->fromBytes(rev == FourZoneRev ? bytes({60, 100, 200, 0}) : bytes({80, 0, 150, 0})), 0);
    // Read-only blocks typing and stepping by the user, not setValue, so the test can still move
    // an upper bound from code.
    child<QSpinBox>(f.panel, qPrintable(spin))->setValue(value);
    QTEST(bounds(f.panel), "shown");
    // A new panel reading what this one writes shows the bound as set.
    Fixture reader(rev);
    // The upper bound isn't in the record, so the second panel has to work it out again from the
    // lower bound that follows it.
    QCOMPARE(reader.panel->fromBytes(f.panel->toBytes()), 0);
    QCOMPARE(child<QSpinBox>(reader.panel, qPrintable(spin))->value(),
             child<QSpinBox>(f.panel, qPrintable(spin))->value());
}

void TestLedZones::layouts_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<bool>("three");

    QTest::newRow("0x100") << 0x100 << false;
    QTest::newRow("0x106") << 0x106 << false;
    QTest::newRow("0x107") << 0x107 << true;
    QTest::newRow("0x120") << 0x120 << true;
}

void TestLedZones::layouts()
{
    QFETCH(int, rev);
    QFETCH(bool, three);

    Fixture f(rev);
    QCOMPARE(f.panel->layout(), three ? LedZoneRecord::ThreeZones : LedZoneRecord::FourZones);
    // isHidden() reports whether the widget itself was hidden. isVisible() would be false for
    // every one of them, because the panel is never shown in this test.
    for (const char *name : {"label_good", "spinBox_goodLower", "spinBox_goodUpper",
                             "line_limit_good", "line_seprator_excellent_good"})
        QCOMPARE(child<QWidget>(f.panel, name)->isHidden(), three);
    QCOMPARE(child<QLabel>(f.panel, "label_excellent")->styleSheet(),
             QStringLiteral("QLabel { background-color :#7d4ebf6e;color : black; }"));
    QCOMPARE(child<QLabel>(f.panel, "label_bad")->styleSheet(),
             QStringLiteral("QLabel { background-color :#7de86d6d;color : black; }"));
    // Only the medium label changes colour with the layout. The excellent and bad labels keep
    // theirs in both.
    QCOMPARE(child<QLabel>(f.panel, "label_medium")->styleSheet(),
             three ? QStringLiteral("QLabel { background-color :#7de4e86d;color : black; }")
                   : QStringLiteral("QLabel { background-color :#7de8bb6d;color : black; }"));
    // The user sets only the lower bounds, and each upper bound follows from the zone to its
    // right.
    for (const char *name : {"spinBox_excellentUpper", "spinBox_goodUpper", "spinBox_mediumUpper"})
        QVERIFY(child<QSpinBox>(f.panel, name)->isReadOnly());
}

// A record must have exactly four bytes. Lengths of 0, 3 and 5 are refused with -1, and neither
// the bounds on screen nor the output record may change.
void TestLedZones::malformedRecord()
{
    Fixture f(FourZoneRev);
    QCOMPARE(f.panel->fromBytes(bytes({60, 100, 200, 0})), 0);
    const QList<int> loaded = bounds(f.panel);
    for (const QByteArray &bad : {QByteArray(), bytes({60, 100, 200}), bytes({1, 2, 3, 4, 5})}) {
        QCOMPARE(f.panel->fromBytes(bad), -1);
        QCOMPARE(bounds(f.panel), loaded);
        // The values 1, 2, 3 are set again for each bad input, so a partial write would show up in
        // the comparison below.
        LedZoneRecord r(LedZoneRecord::FourZones, 1, 2, 3);
        QVERIFY(!LedZoneRecord::fromBytes(bad, LedZoneRecord::FourZones, &r));
        QCOMPARE(r, LedZoneRecord(LedZoneRecord::FourZones, 1, 2, 3));
    }
}

QTEST_MAIN(TestLedZones)
#include "tst_ledzones.moc"
