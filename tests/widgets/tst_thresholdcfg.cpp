/*
 * Checks the WdgThresholdCfg panel and the two record types it reads and writes. A record goes in
 * through setRecord with a scale, appears in the spin boxes and comes back through record or
 * recordExt with the same scale. The panel holds on to what it read, so values its boxes cannot
 * show still go back unchanged until an edit replaces them. The statement period reaches the panel
 * as the maximum of the fast period and may come before or after the record, so several tests vary
 * that order. Widgets are looked up by object name, and each test builds its own panels.
 */
#include <QtTest>

#include <QLabel>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "widgets/ThresholdRecord.h"
#include "widgets/ThresholdRecordExt.h"
#include "widgets/WdgThresholdCfg.h"

// QtTest stores the cells of a data table by metatype, so the record type has to be declared
// before it can be a column.
Q_DECLARE_METATYPE(ThresholdRecordExt)

// The threshold panel and its records: codecs, scaling, the linked limits, values
// kept as read, and when a threshold counts as off.
class TestThresholdCfg : public QObject
{
    Q_OBJECT
private slots:
    void recordCodec_data();
    void recordCodec();
    void recordWrongSize();
    void scaledRounding_data();
    void scaledRounding();
    void initialState();
    void recordsThroughPanel_data();
    void recordsThroughPanel();
    void userEditReplacesKeptValues();
    void keptUntilEdited_data();
    void keptUntilEdited();
    void setThresholdChecks();
    void hysteresisCut_data();
    void hysteresisCut();
    void hysteresisAtHalfTheDistanceTyped();
    void linkedLimits();
    void durationAndFast();
    void fastPeriodKeptUntilItFits();
    void fastMinimumComesBack();
    void fastPeriodReadThenCut_data();
    void fastPeriodReadThenCut();
    void fastPeriodSharedBetweenPanels();
    void shorterStatementPeriodCutsOnlyWhatIsAbove();
    void fastPeriodReadAboveTheStatementPeriod_data();
    void fastPeriodReadAboveTheStatementPeriod();
    void extendedOnly();
    void offOnlyWhenHiddenOnPurpose_data();
    void offOnlyWhenHiddenOnPurpose();
    void neverShownPageKeepsThresholds();
    void enterWithoutEditReachesTheDialog();

private:
    // Filled by position in the tests: {2, -40, 85, 0.01} means two decimals, a range of -40 to 85
    // and a step of 0.01.
    struct Config
    {
        int decimals;
        double min, max, step;
    };
    // Decimals are set before the range because a QDoubleSpinBox rounds its limits to the decimals
    // it has at that moment.
    static void configure(WdgThresholdCfg &p, const Config &c)
    {
        p.setDecimals(c.decimals);
        p.setRange(c.min, c.max);
        p.setStep(c.step);
        p.setUnit(QStringLiteral(" °C"));
    }
    // Type and object name must both match, otherwise the result is null. Most callers use it at
    // once, so the names here have to follow those of the form.
    template<typename T> static T *child(QWidget &p, const char *name)
    {
        return p.findChild<T *>(QLatin1String(name));
    }
    // Takes raw field values, not shown ones: 25.00 at a scale of 100 is passed as 2500. Duration
    // and fast period are narrowed to 8 bits and the dead time to 16, so larger arguments would
    // wrap. The limits and the hysteresis are stored as given, which lets a row hold 40000.
    static ThresholdRecordExt rec(int high, int low, int hyst, int duration, int fast,
                                  int deadTime = 0, bool delta = false)
    {
        ThresholdRecordExt r;
        r.high = high;
        r.low = low;
        r.hysteresis = hyst;
        r.duration = quint8(duration);
        r.fastPeriod = quint8(fast);
        r.deadTime = quint16(deadTime);
        r.delta = delta;
        return r;
    }
};

// Fields are little-endian: c409 is 0x09c4, or 2500, and 0cfe is 0xfe0c, or -500 when read signed.
// High, low and hysteresis take two bytes each, duration and fast period one each, the dead time
// two and delta one, which makes 11. The spaces in some rows only group the digits, as fromHex
// skips them.
void TestThresholdCfg::recordCodec_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<ThresholdRecordExt>("record");

    // 25.00 / -5.00 / 0.50 at x100, 3 s, fast 10 min; dead time 120 min, delta.
    QTest::newRow("signed with negative low") << QByteArray::fromHex("c4090cfe3200030a780001") << true
                                              << rec(2500, -500, 50, 3, 10, 120, true);
    QTest::newRow("all negative") << QByteArray::fromHex("0cfe30f86400010000 0000") << true
                                  << rec(-500, -2000, 100, 1, 0);
    QTest::newRow("unsigned co2") << QByteArray::fromHex("409c9001 0a00 0a0f 4038 00") << false
                                  << rec(40000, 400, 10, 10, 15, 14400, false);
    // The same limit bytes as in the row above, read with the other sign: 40000 - 65536 is -25536.
    // The low limit of 400 has its top bit clear and reads the same both ways.
    QTest::newRow("high bit read signed") << QByteArray::fromHex("409c9001 0a00 0a0f 0000 00") << true
                                          << rec(-25536, 400, 10, 10, 15);
    QTest::newRow("disabled") << QByteArray(11, '\0') << true << rec(0, 0, 0, 0, 0);
}

// Runs each row in both directions, bytes to record and record to bytes. The three limits are
// compared one by one first, so that a failure shows the numbers; the comparison of whole records
// then covers the other fields.
void TestThresholdCfg::recordCodec()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, isSigned);
    QFETCH(ThresholdRecordExt, record);

    ThresholdRecordExt ext;
    QVERIFY(ThresholdRecordExt::fromBytes(bytes, &ext, isSigned));
    QCOMPARE(ext.high, record.high);
    QCOMPARE(ext.low, record.low);
    QCOMPARE(ext.hysteresis, record.hysteresis);
    QVERIFY(ext == record);
    QCOMPARE(record.toBytes(isSigned), bytes);

    // The 8-byte form is the same start.
    ThresholdRecord plain;
    QVERIFY(ThresholdRecord::fromBytes(bytes.left(8), &plain, isSigned));
    QVERIFY(plain == static_cast<const ThresholdRecord &>(record));
    QCOMPARE(plain.toBytes(isSigned), bytes.left(8));
}

// A plain record needs exactly 8 bytes and an extended one exactly 11. The sizes tried lie next to
// these, and each form is also given the length of the other.
void TestThresholdCfg::recordWrongSize()
{
    ThresholdRecord r;
    r.high = 77;
    for (int n : {0, 7, 9, 11}) {
        QVERIFY(!ThresholdRecord::fromBytes(QByteArray(n, '\x01'), &r));
        // A refused read leaves the target as it was, so a caller keeps its earlier values.
        QCOMPARE(r.high, 77);
    }
    ThresholdRecordExt e;
    for (int n : {0, 8, 10, 12})
        QVERIFY(!ThresholdRecordExt::fromBytes(QByteArray(n, '\x01'), &e));
    // Fields beyond 16 bits are clamped, never wrapped into the opposite sign.
    r.high = 40000;
    r.low = -40000;
    // Signed, 40000 stops at 32767 (ff7f) and -40000 at -32768 (0080). Unsigned, 40000 fits (409c)
    // and -40000 stops at 0.
    QCOMPARE(r.toBytes(true).left(4), QByteArray::fromHex("ff7f0080"));
    QCOMPARE(r.toBytes(false).left(4), QByteArray::fromHex("409c0000"));
}

// Many decimal values have no exact binary form: 2.3 * 100 gives 229.99999999999997, which plain
// truncation would turn into 229. The negative rows catch a rounding that adds 0.5 and truncates,
// as -229.99... would then end at -229.
void TestThresholdCfg::scaledRounding_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("field");
    QTest::newRow("2.3 x100") << 2.3 << 100.0 << 230;
    QTest::newRow("8.2 x100") << 8.2 << 100.0 << 820;
    QTest::newRow("1.15 x100") << 1.15 << 100.0 << 115;
    QTest::newRow("-2.3 x100") << -2.3 << 100.0 << -230;
    QTest::newRow("-8.2 x100") << -8.2 << 100.0 << -820;
    QTest::newRow("0.7 x10") << 0.7 << 10.0 << 7;
    QTest::newRow("4.35 x1000") << 4.35 << 1000.0 << 4350;
    QTest::newRow("count x1") << 1500.0 << 1.0 << 1500;
}

void TestThresholdCfg::scaledRounding()
{
    QFETCH(double, value);
    QFETCH(double, scale);
    QFETCH(int, field);
    QCOMPARE(ThresholdRecord::toScaled(value, scale), field);

    // And through the panel, as the user enters it.
    WdgThresholdCfg panel;
    configure(panel, {2, -300, 2000, 0.01});
    // The low limit lies 10 below the value and the range starts at -300, so every row gives a
    // valid pair. Duration 1 switches the threshold on.
    panel.setThreshold(value, value - 10, 0.01, 1, 0, false);
    QCOMPARE(panel.record(scale).high, field);
}

// A new panel has its threshold off. The boxes already show usable values, such as duration 1 and
// fast period 4, but the getters report 0 for both, since 0 stands for off in a record.
void TestThresholdCfg::initialState()
{
    WdgThresholdCfg panel;
    auto *hi = child<QDoubleSpinBox>(panel, "doubleSpinBox_HighThreshold");
    auto *lo = child<QDoubleSpinBox>(panel, "doubleSpinBox_LowThreshold");
    auto *hy = child<QDoubleSpinBox>(panel, "doubleSpinBox_HysteresisThreshold");
    QVERIFY(hi && lo && hy);
    QVERIFY(hi->inherits("QDoubleSpinBox") && hi->focusPolicy() == Qt::StrongFocus);
    QCOMPARE(hi->value(), 0.0);
    QCOMPARE(lo->value(), 0.0);
    QCOMPARE(hy->prefix(), QStringLiteral("+/- "));
    QVERIFY(!panel.isThresholdEnabled());
    QVERIFY(!panel.isExtended());
    QCOMPARE(child<QSpinBox>(panel, "spinBox_DurationThreshold")->value(), 1);
    QCOMPARE(child<QSpinBox>(panel, "spinBox_FastSampling")->value(), 4);
    QVERIFY(!child<QCheckBox>(panel, "checkBox_FastSampling")->isChecked());
    QVERIFY(!child<QSpinBox>(panel, "spinBox_FastSampling")->isEnabled());
    // isVisibleTo asks whether the widget would appear if the panel were shown. The panel is never
    // shown here, so isVisible would be false for every child and prove nothing.
    QVERIFY(!child<QCheckBox>(panel, "checkBox_Delta")->isVisibleTo(&panel));
    QVERIFY(!child<QCheckBox>(panel, "checkBox_Delta")->isEnabled());
    QVERIFY(!child<QSpinBox>(panel, "spinBox_DeadTime")->isVisibleTo(&panel));
    QCOMPARE(panel.duration(), 0);
    QCOMPARE(panel.fastSampling(), 0);

    // The fast spin box follows its check box, and is edited only while the threshold is
    // on: with the threshold off its period is not written.
    auto *fastCheck = child<QCheckBox>(panel, "checkBox_FastSampling");
    auto *fast = child<QSpinBox>(panel, "spinBox_FastSampling");
    auto *group = child<QGroupBox>(panel, "groupBox_threshold");
    // The fast box needs two conditions at once, its own check box and the group. The steps below
    // change one at a time, so that each is seen to disable it alone.
    fastCheck->setChecked(true);
    QVERIFY(!fast->isEnabled());
    group->setChecked(true);
    QVERIFY(fast->isEnabled());
    group->setChecked(false);
    QVERIFY(!fast->isEnabled());
    group->setChecked(true);
    fastCheck->setChecked(false);
    QVERIFY(!fast->isEnabled());
    // A checkable group box disables and enables its children itself. Switching it off and on must
    // not enable the fast box while its own check box is still clear.
    group->setChecked(false);
    group->setChecked(true);
    QVERIFY(!fast->isEnabled());
    fastCheck->setChecked(true);
    QVERIFY(fast->isEnabled());
}

// Each row gives the panel's settings, the record read, the value setRecord returns (0 when the
// limits are taken, -1 when they contradict each other), what the boxes show, and the record
// expected back. The scale links field and box: 2500 at 100 is shown as 25.00.
void TestThresholdCfg::recordsThroughPanel_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<ThresholdRecordExt>("in");
    QTest::addColumn<int>("result");
    QTest::addColumn<double>("shownHigh");
    QTest::addColumn<double>("shownLow");
    QTest::addColumn<int>("shownDuration");
    QTest::addColumn<ThresholdRecordExt>("out");
    QTest::addColumn<QString>("mark"); // what the mark names, empty when none

    const auto t = rec(2500, -500, 50, 3, 10);
    QTest::newRow("temperature") << 2 << -40.0 << 85.0 << 0.01 << 100.0 << false << t << 0 << 25.0 << -5.0 << 3 << t << QString();
    const auto neg = rec(-500, -2000, 100, 1, 5);
    QTest::newRow("negative limits") << 2 << -40.0 << 85.0 << 0.01 << 100.0 << false << neg << 0 << -5.0 << -20.0 << 1 << neg << QString();
    const auto r = rec(820, 230, 115, 2, 0);
    QTest::newRow("rounding 8.2 2.3 1.15") << 2 << -40.0 << 85.0 << 0.01 << 100.0 << false << r << 0 << 8.2 << 2.3 << 2 << r << QString();
    // One decimal shown for a x100 field: 23.45 cannot be shown, it goes back as read.
    const auto fine = rec(2345, 1234, 55, 4, 0);
    // Taken from the screen, the high limit would go back as 2340 rather than 2345. The label
    // under the group names the value the box cannot show in full.
    QTest::newRow("finer than shown") << 1 << -40.0 << 85.0 << 0.1 << 100.0 << false << fine << 0 << 23.4 << 12.3 << 4 << fine << QString("high 23.45 °C");
    const auto off = rec(3000, 1000, 100, 0, 0);
    // The duration box starts at 1, so it cannot show 0. The threshold is off instead and the
    // record still returns 0.
    QTest::newRow("duration 0 is off") << 2 << -40.0 << 85.0 << 0.01 << 100.0 << false << off << 0 << 30.0 << 10.0 << 1 << off << QString();
    const auto longDuration = rec(3000, 1000, 100, 15, 0);
    // The box stops at 10, the mark names the real 15, and 15 is what goes back.
    QTest::newRow("duration above 10 kept") << 2 << -40.0 << 85.0 << 0.01 << 100.0 << false << longDuration << 0 << 30.0 << 10.0 << 10 << longDuration << QString("duration 15");
    const auto above = rec(10000, 2000, 100, 2, 0);
    // 10000 / 100 is 100, above the configured 85. The box widens its range rather than cut a
    // limit held by the device, so there is nothing hidden and no mark.
    QTest::newRow("high above range widens") << 2 << -40.0 << 85.0 << 0.01 << 100.0 << false << above << 0 << 100.0 << 20.0 << 2 << above << QString();
    const auto below = rec(0, -5000, 100, 2, 0);
    QTest::newRow("low below range widens") << 2 << -40.0 << 85.0 << 0.01 << 100.0 << false << below << 0 << 0.0 << -50.0 << 2 << below << QString();
    // Limits that contradict each other cannot be shown; they go back as read.
    const auto bad = rec(10, 5, 3, 2, 0);
    // 5 + 3 is more than 10 - 3, so the hysteresis bands overlap and setRecord returns -1. The
    // limits on screen stay at the 1.0 and 0.0 they had, while the duration of 2 is taken all the
    // same.
    QTest::newRow("contradicting limits") << 1 << 0.0 << 100.0 << 0.5 << 1.0 << false << bad << -1 << 1.0 << 0.0 << 2 << bad << QString("high 10 °C, low 5 °C, hysteresis 3 °C");
    const auto co2 = rec(40000, 400, 50, 5, 0);
    // 40000 is past the configured maximum of 5000 and also past a signed 16-bit field; the panel
    // has to carry it through both.
    QTest::newRow("unsigned count") << 0 << 0.0 << 5000.0 << 1.0 << 1.0 << false << co2 << 0 << 40000.0 << 400.0 << 5 << co2 << QString();
    const auto ext = rec(2500, 1500, 100, 3, 0, 120, true);
    QTest::newRow("extended") << 2 << -40.0 << 85.0 << 0.01 << 100.0 << true << ext << 0 << 25.0 << 15.0 << 3 << ext << QString();
    const auto longDead = rec(2500, 1500, 100, 3, 0, 5000, false);
    QTest::newRow("dead time above form kept") << 2 << -40.0 << 85.0 << 0.01 << 100.0 << true << longDead << 0 << 25.0 << 15.0 << 3 << longDead << QString("dead time 5000 min");
    // Not extended: dead time and delta are neither shown nor returned.
    QTest::newRow("extended record, plain panel") << 2 << -40.0 << 85.0 << 0.01 << 100.0 << false << ext << 0 << 25.0 << 15.0 << 3 << rec(2500, 1500, 100, 3, 0) << QString();
}

void TestThresholdCfg::recordsThroughPanel()
{
    QFETCH(int, decimals);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, step);
    QFETCH(double, scale);
    QFETCH(bool, extended);
    QFETCH(ThresholdRecordExt, in);
    QFETCH(int, result);
    QFETCH(double, shownHigh);
    QFETCH(double, shownLow);
    QFETCH(int, shownDuration);
    QFETCH(ThresholdRecordExt, out);

    WdgThresholdCfg panel;
    configure(panel, {decimals, min, max, step});
    panel.setExtended(extended);
    QCOMPARE(panel.setRecord(in, scale), result);

    QCOMPARE(child<QDoubleSpinBox>(panel, "doubleSpinBox_HighThreshold")->value(), shownHigh);
    QCOMPARE(child<QDoubleSpinBox>(panel, "doubleSpinBox_LowThreshold")->value(), shownLow);
    QCOMPARE(child<QSpinBox>(panel, "spinBox_DurationThreshold")->value(), shownDuration);
    // Off is written as 0 in both fields: a duration of 0 clears the group, and a fast period of 0
    // clears its check box.
    QCOMPARE(panel.isThresholdEnabled(), in.duration != 0);
    QCOMPARE(child<QCheckBox>(panel, "checkBox_FastSampling")->isChecked(), in.fastPeriod != 0);

    const ThresholdRecordExt back = panel.recordExt(scale);
    QCOMPARE(back.high, out.high);
    QCOMPARE(back.low, out.low);
    QCOMPARE(back.hysteresis, out.hysteresis);
    QCOMPARE(back.duration, out.duration);
    QCOMPARE(back.fastPeriod, out.fastPeriod);
    QCOMPARE(back.deadTime, out.deadTime);
    QCOMPARE(back.delta, out.delta);
    // record and recordExt have to agree on the fields they share, so the plain form is compared
    // with the base part of the same expected record.
    QVERIFY(panel.record(scale) == static_cast<const ThresholdRecord &>(out));

    // What is written but not shown is named under the group.
    QFETCH(QString, mark);
    auto *label = child<QLabel>(panel, "label_kept");
    QCOMPARE(label->isVisibleTo(&panel), !mark.isEmpty());
    QCOMPARE(panel.hasHiddenValues(), !mark.isEmpty());
    QVERIFY2(label->text().contains(mark), qPrintable(label->text()));
}

void TestThresholdCfg::userEditReplacesKeptValues()
{
    WdgThresholdCfg panel;
    configure(panel, {1, -40, 85, 0.1});
    panel.setRecord(rec(2345, 1234, 55, 4, 0), 100);
    // The user changes the high limit: it and nothing else now comes from the screen.
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto *hi = child<QDoubleSpinBox>(panel, "doubleSpinBox_HighThreshold");
    hi->setFocus();
    // One step up from the shown 23.4. The expected field is worked out from the box, as the edit
    // starts from the rounded value on screen and not from the 23.45 that was read.
    QTest::keyClick(hi, Qt::Key_Up);
    const ThresholdRecord r = panel.record(100);
    QCOMPARE(r.high, qRound(hi->value() * 100));
    // The box shows 12.3, yet 1234 goes back, because an edit of the high limit releases the high
    // limit alone when the record's limits were valid.
    QCOMPARE(r.low, 1234);
    QCOMPARE(r.hysteresis, 55);

    // Contradicting limits stand or fall together.
    WdgThresholdCfg p2;
    configure(p2, {1, 0, 100, 0.5});
    // Gives the screen known limits first. The record below is refused, so 40, 20 and 2 stay in
    // the boxes while 10, 5 and 3 are held unseen.
    p2.setThreshold(40, 20, 2, 1, 0, false);
    QCOMPARE(p2.setRecord(rec(10, 5, 3, 2, 0), 1), -1);
    QCOMPARE(p2.record(1).high, 10);
    p2.setHigh(50);
    const ThresholdRecord after = p2.record(1);
    // One edit releases all three held limits. Keeping 5 and 3 beside the new 50 would write a
    // mixture the user never saw; 20 and 2 are what the screen shows.
    QCOMPARE(after.high, 50);
    QCOMPARE(after.low, 20);
    QCOMPARE(after.hysteresis, 2);
}

// Every row reads a record that the boxes cannot show in full, then edits the one widget named in
// control. The column out is the record expected after the edit, and markAfter says whether some
// value is still hidden then.
void TestThresholdCfg::keptUntilEdited_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<ThresholdRecordExt>("in");
    QTest::addColumn<QString>("control");
    QTest::addColumn<double>("value");
    QTest::addColumn<ThresholdRecordExt>("out");
    QTest::addColumn<bool>("markAfter");

    // Shown before each record: high 40, low 20, hysteresis 2.
    const auto bad = rec(10, 5, 3, 2, 0);
    // The edited limit and the two beside it come from the screen, giving 50, 20 and 2. The
    // duration of 2 comes from the record, as it was shown and not refused.
    QTest::newRow("contradicting, high edited")
        << 1 << 1.0 << false << bad << "doubleSpinBox_HighThreshold" << 50.0 << rec(50, 20, 2, 2, 0) << false;
    QTest::newRow("contradicting, low edited")
        << 1 << 1.0 << false << bad << "doubleSpinBox_LowThreshold" << 10.0 << rec(40, 10, 2, 2, 0) << false;
    QTest::newRow("contradicting, hysteresis edited")
        << 1 << 1.0 << false << bad << "doubleSpinBox_HysteresisThreshold" << 1.0 << rec(40, 20, 1, 2, 0) << false;
    // The limits stay as read while only the duration is edited.
    QTest::newRow("contradicting, duration edited")
        << 1 << 1.0 << false << bad << "spinBox_DurationThreshold" << 5.0 << rec(10, 5, 3, 5, 0) << true;
    QTest::newRow("duration 15, edited")
        << 1 << 1.0 << false << rec(30, 10, 1, 15, 0) << "spinBox_DurationThreshold" << 7.0 << rec(30, 10, 1, 7, 0) << false;
    // The fast box of a new panel stops at 10, so 15 is held until the user enters 8.
    QTest::newRow("fast period 15 above the maximum, edited")
        << 1 << 1.0 << false << rec(30, 10, 1, 2, 15) << "spinBox_FastSampling" << 8.0 << rec(30, 10, 1, 2, 8) << false;
    QTest::newRow("dead time above the form, edited")
        << 1 << 1.0 << true << rec(30, 10, 1, 2, 0, 5000) << "spinBox_DeadTime" << 100.0 << rec(30, 10, 1, 2, 0, 100) << false;
    // 23.45 does not fit one decimal and is held, while 12.0 and 0.5 are shown exactly. After the
    // edit no value is hidden, so the mark goes.
    QTest::newRow("finer than shown, high edited")
        << 1 << 100.0 << false << rec(2345, 1200, 50, 2, 0) << "doubleSpinBox_HighThreshold" << 25.0 << rec(2500, 1200, 50, 2, 0) << false;
}

void TestThresholdCfg::keptUntilEdited()
{
    QFETCH(int, decimals);
    QFETCH(double, scale);
    QFETCH(bool, extended);
    QFETCH(ThresholdRecordExt, in);
    QFETCH(QString, control);
    QFETCH(double, value);
    QFETCH(ThresholdRecordExt, out);
    QFETCH(bool, markAfter);

    WdgThresholdCfg panel;
    configure(panel, {decimals, 0, 100, 0.5});
    panel.setExtended(extended);
    // The refused rows leave these limits on screen, and their expected records count on them.
    QCOMPARE(panel.setThreshold(40, 20, 2, 1, 0, false), 0);
    panel.setRecord(in, scale);
    auto *mark = child<QLabel>(panel, "label_kept");
    QVERIFY(mark->isVisibleTo(&panel));
    QCOMPARE(mark->toolTip(), mark->text());
    // Read twice on purpose: taking the record from the panel must not use up the held values.
    QCOMPARE(panel.recordExt(scale).toBytes(), in.toBytes());
    QCOMPARE(panel.recordExt(scale).toBytes(), in.toBytes());
    // Enter in a box without an edit: Qt reports the value again, which is no edit.
    for (QAbstractSpinBox *box : panel.findChildren<QAbstractSpinBox *>()) {
        QTest::keyClick(box, Qt::Key_Return);
        // Compared after each box, so a failure shows which one gave up a held value. Hex text
        // keeps the difference readable.
        QCOMPARE(panel.recordExt(scale).toBytes().toHex(), in.toBytes().toHex());
    }

    // Looked up as a plain QWidget because a row may name an integer or a decimal box; the casts
    // below pick the right setter. The value column is a double for both kinds, hence the
    // conversion to int.
    QWidget *w = panel.findChild<QWidget *>(control);
    QVERIFY(w);
    if (auto *spin = qobject_cast<QSpinBox *>(w))
        spin->setValue(int(value));
    else if (auto *dspin = qobject_cast<QDoubleSpinBox *>(w))
        dspin->setValue(value);
    QCOMPARE(panel.recordExt(scale).toBytes(), out.toBytes());
    QCOMPARE(mark->isVisibleTo(&panel), markAfter);
}

// setThreshold accepts limits only if low + hysteresis does not pass high - hysteresis. A refused
// call returns -1 and leaves the boxes alone.
void TestThresholdCfg::setThresholdChecks()
{
    WdgThresholdCfg panel;
    configure(panel, {1, 0, 100, 0.5});
    QCOMPARE(panel.setThreshold(40, 20, 2, 0, 0, false), 0);
    // 5 + 3 > 10 - 3: the limits on screen stay as they were.
    QCOMPARE(panel.setThreshold(10, 5, 3, 0, 0, false), -1);
    QCOMPARE(child<QDoubleSpinBox>(panel, "doubleSpinBox_HighThreshold")->value(), 40.0);
    QCOMPARE(child<QDoubleSpinBox>(panel, "doubleSpinBox_LowThreshold")->value(), 20.0);
    // The exact limit of the rule: 5 + 2.5 equals 10 - 2.5, and equal bands are still accepted.
    QCOMPARE(panel.setThreshold(10, 5, 2.5, 1, 0, false), 0);
    QCOMPARE(panel.high(), 10.0);
    QCOMPARE(panel.low(), 5.0);
    QCOMPARE(panel.hysteresis(), 2.5);
    QVERIFY(panel.isThresholdEnabled());
}

void TestThresholdCfg::hysteresisCut_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("max");
    QTest::newRow("step 1") << 1.0 << 0 << 30.0 << 20.0 << 5.0;
    // Half the distance is a whole number of steps that floating point holds just under
    // it (fmod(5.0, 0.1) is 0.0999...): the hysteresis may still reach it.
    QTest::newRow("step 0.1") << 0.1 << 1 << 30.0 << 20.0 << 5.0;
    QTest::newRow("step 0.1, 3 / 1") << 0.1 << 1 << 3.0 << 1.0 << 1.0;
    // 0.3 - 0.1 comes out just below 0.2, so half of it lies just below 0.1. Cutting that to steps
    // without a tolerance would give 0.09.
    QTest::newRow("step 0.01") << 0.01 << 2 << 0.3 << 0.1 << 0.1;
    QTest::newRow("step 0.1, odd distance") << 0.1 << 1 << 30.1 << 20.0 << 5.0;
    QTest::newRow("step 0.5") << 0.5 << 1 << 10.0 << 0.0 << 5.0;
    QTest::newRow("step 0.5, between steps") << 0.5 << 1 << 10.5 << 0.0 << 5.0;
}

void TestThresholdCfg::hysteresisCut()
{
    QFETCH(double, step);
    QFETCH(int, decimals);
    QFETCH(double, high);
    QFETCH(double, low);
    QFETCH(double, max);

    WdgThresholdCfg panel;
    configure(panel, {decimals, -100, 100, step});
    // The hysteresis starts at one step, which fits under the expected maximum in every row, so
    // the call succeeds and the maximum can be read.
    QCOMPARE(panel.setThreshold(high, low, step, 1, 0, false), 0);
    QCOMPARE(child<QDoubleSpinBox>(panel, "doubleSpinBox_HysteresisThreshold")->maximum(), max);
}

// Limits and hysteresis typed as the user types them: a hysteresis of half the distance
// is taken, and a limit moved so that it is half the new distance again keeps it.
void TestThresholdCfg::hysteresisAtHalfTheDistanceTyped()
{
    WdgThresholdCfg panel;
    configure(panel, {1, -40, 125, 0.1});
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QCOMPARE(panel.setThreshold(30, 25, 1, 1, 0, false), 0);
    auto *hi = child<QDoubleSpinBox>(panel, "doubleSpinBox_HighThreshold");
    auto *lo = child<QDoubleSpinBox>(panel, "doubleSpinBox_LowThreshold");
    auto *hy = child<QDoubleSpinBox>(panel, "doubleSpinBox_HysteresisThreshold");
    // Selecting the text first makes the typed keys replace the old number instead of joining it,
    // and Return ends the edit as it would for a user.
    const auto type = [](QDoubleSpinBox *box, const char *text) {
        box->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QLatin1String(text));
        QTest::keyClick(box, Qt::Key_Return);
    };
    type(lo, "20");
    type(hy, "5");
    QCOMPARE(hy->value(), 5.0);
    QCOMPARE(panel.record(10).hysteresis, 50);
    // 8 apart: 4.0 fits, not just 3.9.
    type(hi, "28");
    // The distance shrinks from 10 to 8, so the maximum falls to 4.0 and pulls the typed
    // hysteresis of 5.0 down with it.
    QCOMPARE(hy->maximum(), 4.0);
    QCOMPARE(hy->value(), 4.0);
    QCOMPARE(panel.record(10).hysteresis, 40);
    type(lo, "22");
    type(hi, "28.2");
    // 28.2 - 22 is held just under 6.2, so half of it is just under 3.1. The maximum must still be
    // 3.1 and not 3.0.
    QCOMPARE(hy->maximum(), 3.1);
}

void TestThresholdCfg::linkedLimits()
{
    WdgThresholdCfg panel;
    configure(panel, {1, -40, 85, 0.5});
    auto *hi = child<QDoubleSpinBox>(panel, "doubleSpinBox_HighThreshold");
    auto *lo = child<QDoubleSpinBox>(panel, "doubleSpinBox_LowThreshold");
    auto *hy = child<QDoubleSpinBox>(panel, "doubleSpinBox_HysteresisThreshold");
    // Only the inner ends move with the other limit; the upper end of high and the lower end of
    // low stay at the configured range.
    QCOMPARE(hi->maximum(), 85.0);
    QCOMPARE(lo->minimum(), -40.0);
    QCOMPARE(hy->minimum(), 0.5);
    QCOMPARE(hi->singleStep(), 0.5);
    QCOMPARE(hi->suffix(), QStringLiteral(" °C"));

    panel.setHigh(30);
    // The two limits stay at least one step apart: 30 - 0.5 here, and 10 + 0.5 for the high limit
    // below.
    QCOMPARE(lo->maximum(), 29.5);
    panel.setLow(10);
    QCOMPARE(hi->minimum(), 10.5);
    QCOMPARE(hy->maximum(), 10.0);
    // The user cannot push the low limit past the high one.
    panel.setLow(50);
    QCOMPARE(lo->value(), 29.5);
    // At 30 and 29.5 half the distance is 0.25, less than one step of 0.5, so no step is left. The
    // maximum drops to 0 even though the box normally starts at 0.5.
    QCOMPARE(hy->maximum(), 0.0);
}

void TestThresholdCfg::durationAndFast()
{
    WdgThresholdCfg panel;
    configure(panel, {2, -40, 85, 0.01});
    // Duration 0 switches the group off and the box falls back to its least value of 1, so the
    // getter has to look at the group and not at the box alone.
    panel.setDuration(0);
    QVERIFY(!panel.isThresholdEnabled());
    QCOMPARE(child<QSpinBox>(panel, "spinBox_DurationThreshold")->value(), 1);
    QCOMPARE(panel.duration(), 0);
    panel.setDuration(7);
    QVERIFY(panel.isThresholdEnabled());
    QCOMPARE(panel.duration(), 7);

    // Hidden duration row still reports its value.
    panel.hideDuration();
    // Only the row is hidden here, not the panel. Hiding the panel itself reports the threshold as
    // off, as offOnlyWhenHiddenOnPurpose checks.
    QVERIFY(!child<QSpinBox>(panel, "spinBox_DurationThreshold")->isVisibleTo(&panel));
    QCOMPARE(panel.duration(), 7);

    panel.setFastSampling(6, true, Qt::Checked);
    QCOMPARE(panel.fastSampling(), 6);
    panel.setFastSamplingCheckState(Qt::Unchecked);
    // Clearing the check box reports 0 but leaves 6 in the box, so the user finds the period again
    // on checking it.
    QCOMPARE(panel.fastSampling(), 0);
    QCOMPARE(child<QSpinBox>(panel, "spinBox_FastSampling")->value(), 6);
    panel.setFastSampling(8, true, Qt::Checked);
    panel.setDuration(0);
    QCOMPARE(panel.fastSampling(), 0); // the whole threshold is off

    panel.setFastSamplingMax(3);
    // A maximum below the box's least value takes the minimum down too, which leaves 3 as the one
    // possible value.
    QCOMPARE(child<QSpinBox>(panel, "spinBox_FastSampling")->minimum(), 3);
    QCOMPARE(child<QSpinBox>(panel, "spinBox_FastSampling")->maximum(), 3);
}

void TestThresholdCfg::fastPeriodKeptUntilItFits()
{
    // The statement period arrives after the threshold: a fast period above the
    // form's maximum is kept, then shown once the maximum allows it.
    WdgThresholdCfg panel;
    configure(panel, {2, -40, 85, 0.01});
    panel.setRecord(rec(2500, 1000, 100, 2, 15), 100);
    auto *fast = child<QSpinBox>(panel, "spinBox_FastSampling");
    // The box can show 10 at most, while the getter already reports the 15 that was read.
    QCOMPARE(fast->value(), 10);
    QCOMPARE(panel.fastSampling(), 15);
    // Connected after the record is set, so it counts only what the changes of the maximum send.
    QSignalSpy spy(&panel, &WdgThresholdCfg::fastSamplingValueChanged);
    panel.setFastSamplingMax(60);
    QCOMPARE(fast->value(), 15);
    QCOMPARE(panel.fastSampling(), 15);
    // A statement period below it forces it down.
    panel.setFastSamplingMax(12);
    // Without the second argument a lower maximum counts as the user's statement period, so it
    // cuts the period that is reported and not just the one shown.
    QCOMPARE(panel.fastSampling(), 12);
    QCOMPARE(fast->value(), 12);
    // Neither is the user's choice of a period for the page's other panels.
    QCOMPARE(spy.count(), 0);
}

// A statement period shorter than the fast period's least value takes that value down
// with it; a longer one brings it back, so that the box never lets the user set a fast
// period that a page reading it would not show.
void TestThresholdCfg::fastMinimumComesBack()
{
    WdgThresholdCfg panel;
    configure(panel, {2, -40, 85, 0.01});
    auto *fast = child<QSpinBox>(panel, "spinBox_FastSampling");
    // Taken from the form rather than written here. The check that it is above 1 matters: with a
    // least value of 1, a maximum of 1 would not move it and the test would show nothing.
    const int least = fast->minimum();
    QVERIFY(least > 1);
    panel.setFastSamplingMax(1);
    QCOMPARE(fast->minimum(), 1);
    QCOMPARE(fast->maximum(), 1);
    panel.setFastSamplingMax(60);
    QCOMPARE(fast->minimum(), least);
    QCOMPARE(fast->maximum(), 60);
}

// The first two periods lie on either side of the largest signed byte and 255 is the largest the
// field holds, so a period held in too narrow a type would show up. The last row also takes the
// maximum down to 0.
void TestThresholdCfg::fastPeriodReadThenCut_data()
{
    QTest::addColumn<int>("fastRead");
    QTest::addColumn<int>("max");
    QTest::newRow("127 under 1") << 127 << 1;
    QTest::newRow("128 under 10") << 128 << 10;
    QTest::newRow("255 under 0") << 255 << 0;
}

void TestThresholdCfg::fastPeriodReadThenCut()
{
    // A fast period the spin box could show when read, cut by a statement period that
    // comes later in the same configuration, is written back as read.
    WdgThresholdCfg panel;
    configure(panel, {2, -40, 85, 0.01});
    // Opens the box to the whole byte, so the period is shown in full when read and is cut only
    // afterwards. Other tests cover a period that is too long at the moment of reading.
    panel.setFastSamplingMax(255);
    QFETCH(int, fastRead);
    QFETCH(int, max);
    panel.setRecord(rec(2500, 1000, 100, 2, quint8(fastRead)), 100);
    QCOMPARE(panel.fastSampling(), fastRead);
    // The second argument marks a maximum read from the device together with the record. The box
    // is cut, but the period read still goes back.
    panel.setFastSamplingMax(max, true);
    QCOMPARE(panel.fastSampling(), fastRead);
    QCOMPARE(int(panel.record(100).fastPeriod), fastRead);
}

void TestThresholdCfg::fastPeriodSharedBetweenPanels()
{
    QWidget page;
    auto *temperature = new WdgThresholdCfg(&page);
    auto *humidity = new WdgThresholdCfg(&page);
    const QList<WdgThresholdCfg *> panels{temperature, humidity};
    // What a page does with the signal.
    for (WdgThresholdCfg *p : panels) {
        p->setFastSamplingMax(60);
        // The list is captured by value and the connection belongs to the page, so the slot does
        // not depend on the local list. A panel also gets its own value back; with false as the
        // second argument its check box stays as it was.
        QObject::connect(p, &WdgThresholdCfg::fastSamplingValueChanged, &page, [panels](uint v) {
            for (WdgThresholdCfg *q : panels)
                q->setFastSampling(int(v), false, Qt::Unchecked);
        });
    }
    temperature->setFastSampling(20, true, Qt::Checked);
    QCOMPARE(child<QSpinBox>(*humidity, "spinBox_FastSampling")->value(), 20);
    QVERIFY(!child<QCheckBox>(*humidity, "checkBox_FastSampling")->isChecked());
    // Showing a record also announces its fast period, so the 30 reaches the other panel without
    // any user edit.
    humidity->setRecord(rec(8000, 2000, 100, 1, 30), 100);
    QCOMPARE(child<QSpinBox>(*temperature, "spinBox_FastSampling")->value(), 30);
    QCOMPARE(temperature->record(100).fastPeriod, quint8(0)); // group off
    QCOMPARE(humidity->record(100).fastPeriod, quint8(30));
}

void TestThresholdCfg::shorterStatementPeriodCutsOnlyWhatIsAbove()
{
    // What a page does: its panels share the fast period the user sets, and the statement
    // period is the maximum of each.
    QWidget page;
    auto *a = new WdgThresholdCfg(&page);
    auto *b = new WdgThresholdCfg(&page);
    const QList<WdgThresholdCfg *> panels{a, b};
    for (WdgThresholdCfg *p : panels) {
        configure(*p, {2, -40, 85, 0.01});
        p->setFastSamplingMax(20, true);
    }
    // Read before the page listens, as a page ignores the signal while it shows values.
    a->setRecord(rec(2500, 1000, 100, 1, 10), 100);
    // With the slot already connected, the 5 read here would also have been put into the first
    // panel and replaced its 10.
    b->setRecord(rec(6000, 3000, 200, 1, 5), 100);
    for (WdgThresholdCfg *p : panels) {
        QObject::connect(p, &WdgThresholdCfg::fastSamplingValueChanged, &page, [panels](uint v) {
            for (WdgThresholdCfg *q : panels)
                q->setFastSampling(int(v), false, Qt::Unchecked);
        });
    }
    for (WdgThresholdCfg *p : panels)
        p->setFastSamplingMax(8);
    QCOMPARE(a->record(100).fastPeriod, quint8(8));
    // The cut from 10 to 8 in the first panel must not be announced as a choice of period, or the
    // second would be raised from 5 to 8.
    QCOMPARE(b->record(100).fastPeriod, quint8(5));
    // A longer one gives back what the shorter one cut, up to it, and moves nothing else:
    // the statement period the user ends on decides.
    for (int max : {9, 30}) {
        for (WdgThresholdCfg *p : panels)
            p->setFastSamplingMax(max);
        // The 10 that was read outlives both cuts: a maximum of 9 gives min(9, 10) = 9, and 30
        // gives the full 10 again.
        QCOMPARE(a->record(100).fastPeriod, quint8(qMin(max, 10)));
        QCOMPARE(b->record(100).fastPeriod, quint8(5));
    }
    // Once the user sets the fast period, a longer statement period leaves it.
    for (WdgThresholdCfg *p : panels)
        p->setFastSamplingMax(8);
    // This goes out through the signal, so both panels take 6. It also replaces the remembered 10,
    // which is why the maximum of 30 below brings nothing back.
    child<QSpinBox>(*a, "spinBox_FastSampling")->setValue(6);
    for (WdgThresholdCfg *p : panels)
        p->setFastSamplingMax(30);
    QCOMPARE(a->record(100).fastPeriod, quint8(6));
    QCOMPARE(b->record(100).fastPeriod, quint8(6));
}

// Each row reads a fast period of 179 and then lowers the maximum to 21. With firstMax at 255 the
// box can show 179 at first; with 60 it is hidden from the start. A userValue of 0 means no edit,
// and written is the period the panel must report at the end.
void TestThresholdCfg::fastPeriodReadAboveTheStatementPeriod_data()
{
    QTest::addColumn<int>("firstMax");
    QTest::addColumn<int>("userValue");
    QTest::addColumn<bool>("keepRead");
    QTest::addColumn<int>("written");

    // The statement period read with the record: the device's pair goes back as read.
    QTest::newRow("read with its statement period") << 255 << 0 << true << 179;
    QTest::newRow("kept, then a lower one read") << 60 << 0 << true << 179;
    // The user's statement period brings it down; so does a read after a user's edit.
    QTest::newRow("statement period edited") << 255 << 0 << false << 21;
    // The user's 30 has replaced the 179, so there is no read value left to keep and the 30 is cut
    // to 21, even though keepRead is set.
    QTest::newRow("fast period edited, then read") << 255 << 30 << true << 21;
}

void TestThresholdCfg::fastPeriodReadAboveTheStatementPeriod()
{
    QFETCH(int, firstMax);
    QFETCH(int, userValue);
    QFETCH(bool, keepRead);

    WdgThresholdCfg panel;
    configure(panel, {2, -40, 85, 0.01});
    panel.setFastSamplingMax(firstMax);
    panel.setRecord(rec(2500, 1000, 100, 2, 179), 100);
    if (userValue)
        child<QSpinBox>(panel, "spinBox_FastSampling")->setValue(userValue);
    panel.setFastSamplingMax(21, keepRead);
    QCOMPARE(child<QSpinBox>(panel, "spinBox_FastSampling")->value(), 21);
    // QTEST compares with the column of that name in the current row, so written needs no QFETCH.
    QTEST(panel.fastSampling(), "written");
    // The box shows 21 in every row, so a value is hidden exactly when the panel reports another
    // period.
    QCOMPARE(panel.hasHiddenValues(), panel.fastSampling() != 21);
}

void TestThresholdCfg::extendedOnly()
{
    WdgThresholdCfg panel;
    configure(panel, {2, -40, 85, 0.01});
    panel.setExtended(true);
    // The last two arguments are the dead time in minutes and delta, which only an extended panel
    // shows and returns.
    panel.setThreshold(30, 10, 1, 2, 90, true);
    QCOMPARE(panel.deadTime(), 90);
    QVERIFY(panel.isDelta());
    QVERIFY(child<QSpinBox>(panel, "spinBox_DeadTime")->isEnabled());
    // The user unchecks the dead time: no dead time goes to the device.
    child<QCheckBox>(panel, "checkBox_deadTime")->setChecked(false);
    QVERIFY(!child<QSpinBox>(panel, "spinBox_DeadTime")->isEnabled());
    QCOMPARE(panel.deadTime(), 0);
    // A dead time of 0 shows as an unchecked box.
    panel.setThreshold(30, 10, 1, 2, 0, false);
    QVERIFY(!child<QCheckBox>(panel, "checkBox_deadTime")->isChecked());

    panel.setThreshold(30, 10, 1, 2, 45, true);
    // The boxes were just filled with 45 and delta, so the zeros below come from the mode and not
    // from empty boxes.
    panel.setExtended(false);
    QCOMPARE(panel.deadTime(), 0);
    QVERIFY(!panel.isDelta());
    QVERIFY(!child<QCheckBox>(panel, "checkBox_Delta")->isVisibleTo(&panel));
}

// The panel counts as off when the page hides it, its container or its tab. A window not yet
// shown, a hidden window and a tab that is merely not selected leave it on, since the user or the
// program can still reach the values there.
void TestThresholdCfg::offOnlyWhenHiddenOnPurpose_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<bool>("showPage");
    QTest::addColumn<bool>("on");
    QTest::newRow("page never shown") << "" << false << true;
    QTest::newRow("page on screen") << "" << true << true;
    QTest::newRow("page shown then hidden") << "window hidden" << true << true;
    QTest::newRow("panel hidden by the page") << "panel hidden" << true << false;
    QTest::newRow("panel hidden, page never shown") << "panel hidden" << false << false;
    QTest::newRow("hidden container, page never shown") << "container hidden" << false << false;
    QTest::newRow("tab not current") << "other tab" << true << true;
    QTest::newRow("tab not current, page never shown") << "other tab" << false << true;
    QTest::newRow("tab hidden by the page") << "tab hidden" << true << false;
}

void TestThresholdCfg::offOnlyWhenHiddenOnPurpose()
{
    QFETCH(QString, scenario);
    QFETCH(bool, showPage);
    QFETCH(bool, on);

    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    auto *container = new QWidget(&page);
    layout->addWidget(container);
    auto *tabs = new QTabWidget(&page);
    layout->addWidget(tabs);
    auto *first = new QWidget;
    auto *second = new QWidget;
    tabs->addTab(first, QStringLiteral("a"));
    tabs->addTab(second, QStringLiteral("b"));

    const bool onTab = scenario.contains(QLatin1String("tab"));
    // Only the tab scenarios put the panel in the second tab; the others put it in the plain
    // container.
    auto *panel = new WdgThresholdCfg(onTab ? second : container);
    (onTab ? new QVBoxLayout(second) : new QVBoxLayout(container))->addWidget(panel);
    configure(*panel, {2, -40, 85, 0.01});
    panel->setRecord(rec(2500, 1000, 100, 3, 10), 100);

    if (showPage) {
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
    }
    if (scenario == QLatin1String("window hidden"))
        page.hide();
    if (scenario == QLatin1String("panel hidden"))
        panel->hide();
    if (scenario == QLatin1String("container hidden"))
        container->hide();
    // Both kinds of tab scenario leave the first tab selected, so the panel is out of sight in
    // each. Only hiding the tab itself, below, may turn the threshold off.
    if (onTab)
        tabs->setCurrentIndex(0);
    if (scenario == QLatin1String("tab hidden"))
        tabs->setTabVisible(1, false);

    // duration and fastSampling follow the state of the panel, so they give 0 when it is hidden on
    // purpose, unlike record with the scale that was read.
    QCOMPARE(panel->duration(), on ? 3 : 0);
    QCOMPARE(panel->fastSampling(), on ? 10 : 0);
    // What the device holds goes back as read, shown or not; another scale is no
    // read record.
    QCOMPARE(panel->record(100).duration, quint8(3));
    QCOMPARE(panel->record(100).fastPeriod, quint8(10));
    // The held record belongs to a scale of 100. With 10 the fields are worked out from the panel,
    // and a hidden panel then gives a duration of 0.
    QCOMPARE(panel->record(10).duration, quint8(on ? 3 : 0));
    // Values the page set itself follow the panel's state.
    panel->setThreshold(20, 10, 1, 4, 0, false);
    // setThreshold replaces the record that was read, so even the scale of 100 now follows the
    // panel: 4 when on, 0 when hidden.
    QCOMPARE(panel->record(100).duration, quint8(on ? 4 : 0));
}

void TestThresholdCfg::neverShownPageKeepsThresholds()
{
    // Batch configuration builds pages it never shows; their thresholds must go out whole.
    ThresholdRecord r;
    // High 25.00, low -5.00, hysteresis 0.50, duration 3 and fast period 10. With no field at 0, a
    // threshold dropped because of visibility would change the bytes.
    QVERIFY(ThresholdRecord::fromBytes(QByteArray::fromHex("c4090cfe3200030a"), &r));
    QWidget page;
    auto *panel = new WdgThresholdCfg(&page);
    configure(*panel, {2, -40, 85, 0.01});
    QCOMPARE(panel->setRecord(r, 100), 0);
    QVERIFY(!page.isVisible());
    QCOMPARE(panel->record(100).toBytes(), QByteArray::fromHex("c4090cfe3200030a"));
}

// Generates main, which makes this file a test program of its own. The moc include is needed
// because the Q_OBJECT class is declared in a .cpp file. Tests run in the order of the slot
// declarations, so a body placed below still runs as the last one declared.
QTEST_MAIN(TestThresholdCfg)
#include "tst_thresholdcfg.moc"

// Enter without an edit still ends the edit and reaches the dialog's default button.
void TestThresholdCfg::enterWithoutEditReachesTheDialog()
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *panel = new WdgThresholdCfg(&dialog);
    layout->addWidget(panel);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    configure(*panel, {1, 0, 100, 0.5});
    // At a scale of 10 these are 30.0, 10.0 and 1.5, which the boxes show exactly, so the record
    // has no hidden values here.
    panel->setRecord(rec(300, 100, 15, 2, 0), 10);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *hysteresis = child<QDoubleSpinBox>(*panel, "doubleSpinBox_HysteresisThreshold");
    hysteresis->setFocus();
    QSignalSpy finished(hysteresis, &QAbstractSpinBox::editingFinished);
    QTest::keyClick(hysteresis, Qt::Key_Return);
    // At least one rather than exactly one: accepting closes the dialog, and a spin box may report
    // the end of editing again when it loses the focus or is hidden.
    QVERIFY(finished.count() >= 1);
    // The result of a new dialog is Rejected, so Accepted proves that the key went past the spin
    // box to the OK button.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(panel->recordExt(10).toBytes().toHex(), rec(300, 100, 15, 2, 0).toBytes().toHex());
}
