/*
 * Runs the data-logging panel and its record type through Qt Test, comparing the bytes, spin box
 * ranges, texts and return values they give with literal expectations. Most tests build a fresh
 * panel, give it limits and ways through setUp(), then load a record with load() or edit the child
 * widgets, and read the outcome back from toBytes() and from children found by object name. Ways
 * and limits come before the record, because what the form can show of a record depends on them.
 * The table-driven tests take their rows from the slot of the same name ending in _data. No panel
 * outlives its test function or row, so rows can be added or reordered freely.
 */
#include <QtTest>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTranslator>

#include "widgets/DataLoggingRecord.h"
#include "widgets/KeptRecord.h"
#include "widgets/WdgDataLoggingCfg.h"

// The data-logging panel: limits per radio budget, record forms, summary texts.
class TestDataLogging : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void records_data();
    void records();
    void edges_data();
    void edges();
    void constructionState();
    void everyDayRecordLoads();
    void keptUntilEdited_data();
    void keptUntilEdited();
    void keptRecordFollowsItsForm();
    void userEditsRecompute();
    void hoursOnTheWayKeepMinutes_data();
    void hoursOnTheWayKeepMinutes();
    void everyDayBox();
    void checkableGroup();
    void waysChangeTheSummary();
    void frenchTexts();
};

namespace {

// Keeps expected bytes readable in the order they are stored: "003c00" becomes the three bytes 00,
// 3c, 00.
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

// The four messages are compared in full with the summary label, so a change of wording in the
// panel has to be repeated here.
const char *const FrameError = "Err: Didn't have number of frame, probably the maximum bytes in "
                               "frames is too small. Call setMaxFrameSize()";
const char *const FrameSizeError = "Err: The maximum bytes in frames is null. Call setMaxFrameSize()";
const char *const FramesByHourError =
    "Err: The maximum frames by hours is null. Call setMaxFramesByHour()";
const char *const WayError = "Err: Didn't have way. Call wayAdd()";

// Builds the expected summary sentence. The arguments follow the order of the placeholders: the
// sampling interval comes before the depth, and the statement period and frame count come last.
// Thus summary(1, 3, 0, 3, 20, 2, 0, 10, 1) reads 3 samples, one each 3 min 20 s, depth 2, sent at
// 10 minutes in 1 frame.
QString summary(int ways, int samples, int h, int m, int s, int depth, int ph, int pm, int frames)
{
    return QStringLiteral("%1 way of %2 sample(s), sampling at %3h, %4m and %5s with a historic "
                          "depth %6 will be send every at %7h and %8m in %9 frame(s).")
        .arg(ways)
        .arg(samples)
        .arg(h)
        .arg(m)
        .arg(s)
        .arg(depth)
        .arg(ph)
        .arg(pm)
        .arg(frames);
}

// Joins both ends of a spin box range into one string, such as "10..59", so that a failed
// comparison shows the two limits together.
QString range(const QSpinBox *spin)
{
    return QStringLiteral("%1..%2").arg(spin->minimum()).arg(spin->maximum());
}

// Finds a widget by its object name and type, so renaming a widget in the form breaks the tests at
// run time, not at compile time. A missing child aborts the whole run: QVERIFY expands to a plain
// return and can't be used in a function that returns a pointer.
template<typename T>
T *child(QWidget *panel, const char *name)
{
    T *w = panel->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

// The set-up a page makes for its radio, then the channels it logs.
void setUp(WdgDataLoggingCfg &panel, quint32 frameSize, quint32 maxFph, quint32 fph,
           const QList<int> &ways, bool extended)
{
    panel.setExtended(extended);
    panel.setMaxFrameSize(frameSize);
    panel.setMaxFramesByHour(maxFph, fph);
    panel.setPeriodRange(1, 15300);
    // wayAdd() adds to the ways already there, so a second setUp() with an empty list repeats the
    // limits without changing the ways.
    for (int w : ways)
        panel.wayAdd(quint32(w));
}

// Loads a record the way a page does after reading its parameters.
int load(WdgDataLoggingCfg &panel, const QByteArray &record, bool extended)
{
    // Decoding and showing are two steps: fromBytes() stores the values for one form, and
    // setValues() puts them in the widgets. The same extended flag must go to each call, as the
    // decoded values of the other form are separate. The result is 0 when the form accepts the
    // values and -1 when it raises or refuses one.
    panel.fromBytes(record, extended);
    return panel.setValues(panel.decodedPeriod(extended), panel.decodedSamples(extended),
                           panel.decodedDepth(extended), extended);
}

} // namespace

// Qt Test calls this slot before the others, so the list type is registered before edges_data()
// makes a column of it.
void TestDataLogging::initTestCase()
{
    qRegisterMetaType<QList<int>>();
}

// Rows hold the bytes, the values they decode to and the bytes written back. The last two bytes
// are the period word, low byte first, with bit 15 for every-day mode and bit 14 for logging off.
// Sample and depth fields store the value less one.
void TestDataLogging::records_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QByteArray>("encoded");

    QTest::newRow("60 minutes") << hex("003c00") << false << 0x3C << 1 << 1 << hex("003c00");
    // 0x12 has 2 in bits 0 to 2, giving 3 samples, and 1 in bits 4 and 5, giving depth 2.
    QTest::newRow("3 samples depth 2") << hex("120a00") << false << 10 << 3 << 2 << hex("120a00");
    QTest::newRow("every day at 6") << hex("000680") << false << 0x8006 << 1 << 1 << hex("000680");
    // The largest values of the normal form. The word 0x7FFF is the off bit 0x4000 plus a period
    // of 0x3FFF, and the decoded word keeps the mode bits.
    QTest::newRow("8 samples depth 4, off") << hex("37ff7f") << false << 0x7FFF << 8 << 4 << hex("37ff7f");
    // Bits 3, 6 and 7 carry nothing and are written as 0.
    QTest::newRow("spare bits") << hex("c80a00") << false << 10 << 1 << 1 << hex("000a00");
    // The extended form has one byte for the depth, two for the samples and two for the period.
    QTest::newRow("extended 253/253") << hex("fcfc003c00") << true << 60 << 253 << 253 << hex("fcfc003c00");
    // The sample bytes ff 01 are 0x01FF, or 511, which stands for 512 samples.
    QTest::newRow("extended samples above 255") << hex("00ff010a00") << true << 10 << 512 << 1 << hex("00ff010a00");
    // A short record never reads past its end: missing bytes are 0.
    QTest::newRow("empty normal") << QByteArray() << false << 0 << 1 << 1 << hex("000000");
    // The only byte, 0x21, still counts: 1 in the low bits is 2 samples, 2 in bits 4 and 5 is
    // depth 3. The missing period reads as 0.
    QTest::newRow("short normal") << hex("21") << false << 0 << 2 << 3 << hex("210000");
    QTest::newRow("short extended") << hex("0203") << true << 0 << 4 << 3 << hex("0203000000");
    // Bytes after the third are ignored and are not written back.
    QTest::newRow("long normal") << hex("000a00ffff") << false << 10 << 1 << 1 << hex("000a00");
}

void TestDataLogging::records()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, extended);
    QFETCH(int, period);
    QFETCH(int, samples);
    QFETCH(int, depth);
    QFETCH(QByteArray, encoded);

    const DataLoggingRecord r = DataLoggingRecord::fromBytes(bytes, extended);
    // QCOMPARE needs the same type on both sides, hence the casts to int here and the 0u further
    // down.
    QCOMPARE(int(r.periodWord), period);
    QCOMPARE(r.samples, samples);
    QCOMPARE(r.depth, depth);
    QCOMPARE(r.toBytes(extended), encoded);

    // The panel keeps what it decoded per form, apart from the other form.
    WdgDataLoggingCfg panel;
    // 0 means nothing decoded yet. It can't be mistaken for a value read from a record, since a
    // stored 0 already stands for 1 sample.
    QCOMPARE(panel.decodedSamples(extended), 0);
    panel.fromBytes(bytes, extended);
    QCOMPARE(int(panel.decodedPeriod(extended)), period);
    QCOMPARE(panel.decodedSamples(extended), samples);
    QCOMPARE(panel.decodedDepth(extended), depth);
    QCOMPARE(panel.decodedSamples(!extended), 0);
    QCOMPARE(panel.decodedDepth(!extended), 0);
    QCOMPARE(panel.decodedPeriod(!extended), 0u);
}

// Each row is a radio budget, a set of ways and a record, followed by what the panel must show and
// write. Limits depend on the budget and also on the values in force, so one radio can give
// different ranges from row to row.
void TestDataLogging::edges_data()
{
    QTest::addColumn<quint32>("frameSize");
    QTest::addColumn<quint32>("maxFph");
    QTest::addColumn<quint32>("fph");
    QTest::addColumn<QList<int>>("ways");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<QByteArray>("record"); // empty: nothing loaded
    // What load() returns; it is not compared in a row whose record is empty. It is independent of
    // the kept column: a refused record is not kept if the form would write the same bytes anyway,
    // and an accepted one is kept if the form would lose a bit of it.
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<int>("samplesMax");
    QTest::addColumn<int>("depthMax");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<bool>("kept"); // the record goes back as read, with a mark

    const QList<int> one{2};
    const QList<int> two{2, 2};
    const QString sigfox10 = summary(1, 1, 0, 10, 0, 1, 0, 10, 1);

    // Sigfox without timestamp: 12 bytes, 6 frames an hour.
    QTest::newRow("sigfox, one way")
        << 12u << 6u << 0u << one << false << false << hex("000a00") << 0 << "0..255"
        << "10..59" << 4 << 4 << sigfox10 << hex("000a00") << false << false;
    // Two frames a statement out of 6 an hour allow 3 statements an hour, hence the minimum of 20
    // minutes. The 20 minutes split over 2 samples give the 10 minutes in the summary.
    QTest::newRow("sigfox, two ways of 2 samples need 2 frames")
        << 12u << 6u << 0u << two << false << false << hex("011400") << 0 << "0..255"
        << "20..59" << 4 << 2 << summary(2, 2, 0, 10, 0, 1, 0, 20, 2) << hex("011400") << false << false;
    // What the form cannot show goes back as read until the user edits the panel.
    QTest::newRow("sigfox, a period below the fastest is shown raised")
        << 12u << 6u << 0u << two << false << false << hex("010a00") << -1 << "0..255"
        << "20..59" << 4 << 2 << summary(2, 2, 0, 10, 0, 1, 0, 20, 2) << hex("010a00") << false << true;
    QTest::newRow("sigfox, 5 min")
        << 12u << 6u << 0u << one << false << false << hex("000500") << -1 << "0..255"
        << "10..59" << 4 << 4 << sigfox10 << hex("000500") << false << true;
    // With one way, this frame takes 4 samples at depth 1 or depth 4 at 1 sample, but not 4
    // samples at depth 2.
    QTest::newRow("sigfox, 4 samples depth 2 refused")
        << 12u << 6u << 0u << one << false << false << hex("130a00") << -1 << "0..255"
        << "10..59" << 4 << 4 << sigfox10 << hex("130a00") << false << true;
    // The refusal covers the whole record: its 60 minutes would be allowed, yet the form stands at
    // 10 minutes.
    QTest::newRow("sigfox, 4 samples depth 2, 60 min refused")
        << 12u << 6u << 0u << one << false << false << hex("133c00") << -1 << "0..255"
        << "10..59" << 4 << 4 << sigfox10 << hex("133c00") << false << true;
    QTest::newRow("frame too small for the way")
        << 3u << 6u << 0u << one << false << false << hex("000a00") << -1 << "0..255"
        << "10..59" << 8 << 4 << QString(FrameError) << hex("000a00") << false << false;
    // While the frame size or the frames per hour are null, the hours stop at 168. In the other
    // rows the upper limit of 15300 minutes gives 255. The result is -1, but the form writes the
    // same bytes as the record, so nothing needs keeping.
    QTest::newRow("no frame size")
        << 0u << 6u << 0u << one << false << false << hex("000a00") << -1 << "0..168"
        << "10..59" << 8 << 4 << QString(FrameSizeError) << hex("000a00") << false << false;
    QTest::newRow("no way")
        << 12u << 6u << 0u << QList<int>() << false << false << hex("000a00") << 0 << "0..255"
        << "10..59" << 8 << 4 << QString(WayError) << hex("000a00") << false << false;

    // LoRaWAN later firmware: 51 bytes, 15 frames an hour, 60 from revision 0x100.
    QTest::newRow("lorawan 60/h, 3 min warns")
        << 51u << 15u << 60u << one << false << false << hex("000300") << 0 << "0..255"
        << "1..59" << 8 << 4 << summary(1, 1, 0, 3, 0, 1, 0, 3, 1) << hex("000300") << true << false;
    // At 4 minutes there are 60 / 4 = 15 statements an hour, which just meets the figure of 15.
    // The 3 minutes of the row above make 20 and raise the warning, although 60 an hour are
    // allowed.
    QTest::newRow("lorawan 60/h, 4 min does not")
        << 51u << 15u << 60u << one << false << false << hex("000400") << 0 << "0..255"
        << "1..59" << 8 << 4 << summary(1, 1, 0, 4, 0, 1, 0, 4, 1) << hex("000400") << false << false;
    // With 0 as the third figure, 15 frames an hour is the hard limit: 60 / 15 gives at least 4
    // minutes, so 3 is raised instead of drawing a warning.
    QTest::newRow("lorawan 15/h, 3 min shown as 4")
        << 51u << 15u << 0u << one << false << false << hex("000300") << -1 << "0..255"
        << "4..59" << 8 << 4 << summary(1, 1, 0, 4, 0, 1, 0, 4, 1) << hex("000300") << false << true;
    // 10 minutes are 600 s, and over 3 samples that is 200 s, shown as 3 min 20 s.
    QTest::newRow("lorawan, 3 samples depth 2")
        << 51u << 15u << 60u << one << false << false << hex("120a00") << 0 << "0..255"
        << "1..59" << 8 << 4 << summary(1, 3, 0, 3, 20, 2, 0, 10, 1) << hex("120a00") << false << false;
    // From one hour up the minutes can go down to 0, as the hours alone already exceed the least
    // period.
    QTest::newRow("lorawan, one hour")
        << 51u << 15u << 60u << one << false << false << hex("003c00") << 0 << "0..255"
        << "0..59" << 8 << 4 << summary(1, 1, 1, 0, 0, 1, 1, 0, 1) << hex("003c00") << false << false;

    // Every-day mode and the off bit.
    QTest::newRow("every day at 6")
        << 12u << 6u << 0u << one << false << false << hex("000680") << 0 << "0..255"
        << "10..59" << 4 << 4 << sigfox10 << hex("000680") << false << false;
    // 24 is past the last hour the form can show, so the record is kept with its every-day bit and
    // hour untouched.
    QTest::newRow("every day at 24 is not shown")
        << 12u << 6u << 0u << one << false << false << hex("001880") << -1 << "0..255"
        << "10..59" << 4 << 4 << sigfox10 << hex("001880") << false << true;
    // The unchecked group stands for the off bit 0x4000, so the form can write this record itself
    // and nothing is kept.
    QTest::newRow("checkable, logging off")
        << 12u << 6u << 0u << one << false << true << hex("000a40") << 0 << "0..255"
        << "10..59" << 4 << 4 << sigfox10 << hex("000a40") << false << false;
    QTest::newRow("checkable, logging on")
        << 12u << 6u << 0u << one << false << true << hex("000a00") << 0 << "0..255"
        << "10..59" << 4 << 4 << sigfox10 << hex("000a00") << false << false;
    // Accepted with 0, yet kept: without a switch the form would write 003c00 and turn logging on.
    QTest::newRow("logging off, panel without switch")
        << 12u << 6u << 0u << one << false << false << hex("003c40") << 0 << "0..255"
        << "0..59" << 4 << 4 << summary(1, 1, 1, 0, 0, 1, 1, 0, 1) << hex("003c40") << false << true;
    QTest::newRow("spare bits")
        << 12u << 6u << 0u << one << false << false << hex("c80a00") << 0 << "0..255"
        << "10..59" << 4 << 4 << sigfox10 << hex("c80a00") << false << true;
    // A record of another length is malformed: the form's values are written.
    QTest::newRow("short record")
        << 12u << 6u << 0u << one << false << false << hex("003c") << 0 << "0..255"
        << "0..59" << 4 << 4 << summary(1, 1, 1, 0, 0, 1, 1, 0, 1) << hex("003c00") << false << false;

    // LTE-M: 512 bytes, extended record.
    QTest::newRow("lte-m after lorawan")
        << 512u << 15u << 60u << one << true << false << hex("0000000a00") << 0 << "0..255"
        << "1..59" << 250 << 252 << summary(1, 1, 0, 10, 0, 1, 0, 10, 1) << hex("0000000a00")
        << false << false;
    // Each value limits the other: 2 samples leave 252 / 2 = 126 as the greatest depth, and depth
    // 100 leaves room for 2 samples.
    QTest::newRow("lte-m, depth 100 of 2 samples")
        << 512u << 15u << 60u << one << true << false << hex("6301003c00") << 0 << "0..255"
        << "0..59" << 2 << 126 << summary(1, 2, 0, 30, 0, 100, 1, 0, 1) << hex("6301003c00")
        << false << false;
    QTest::newRow("lte-m, 512 samples refused")
        << 512u << 15u << 60u << one << true << false << hex("00ff010a00") << -1 << "0..255"
        << "1..59" << 250 << 252 << summary(1, 1, 0, 1, 0, 1, 0, 1, 1) << hex("00ff010a00")
        << true << true;
    QTest::newRow("lte-m first: no frames per hour")
        << 512u << 0u << 0u << one << true << false << QByteArray() << 0 << "0..168"
        << "10..59" << 250 << 252 << QString(FramesByHourError) << hex("0000000a00") << false << false;
}

// Applies one row and compares the panel with it, then repeats the set-up to see that the bytes
// hold.
void TestDataLogging::edges()
{
    QFETCH(quint32, frameSize);
    QFETCH(quint32, maxFph);
    QFETCH(quint32, fph);
    QFETCH(QList<int>, ways);
    QFETCH(bool, extended);
    QFETCH(bool, checkable);
    QFETCH(QByteArray, record);
    QFETCH(int, result);

    WdgDataLoggingCfg panel;
    panel.setCheckable(checkable);
    setUp(panel, frameSize, maxFph, fph, ways, extended);
    if (!record.isEmpty())
        QCOMPARE(load(panel, record, extended), result);

    // QTEST takes the expected value from the named column of the current row, so these columns
    // need no QFETCH.
    QTEST(range(child<QSpinBox>(&panel, "spinBox_StatemenPeriodH")), "hours");
    QTEST(range(child<QSpinBox>(&panel, "spinBox_StatemenPeriodM")), "minutes");
    QTEST(child<QSpinBox>(&panel, "spinBox_NbSamples")->maximum(), "samplesMax");
    QTEST(child<QSpinBox>(&panel, "spinBox_DepthHistoric")->maximum(), "depthMax");
    QTEST(child<QLabel>(&panel, "label_abstract")->text(), "summary");
    QTEST(panel.toBytes(), "bytes");
    QTEST(!child<QLabel>(&panel, "label_warning")->isHidden(), "warning");
    QTEST(panel.isRecordKept(), "kept");
    auto *mark = child<QLabel>(&panel, "label_kept");
    // The panel is never shown here, so isVisible() would be false whatever the state.
    // isVisibleTo() tells whether the mark would appear once the panel is.
    QTEST(mark->isVisibleTo(&panel), "kept");
    if (panel.isRecordKept())
        QVERIFY2(mark->text().contains(KeptRecord::hexText(record)), qPrintable(mark->text()));
    // The set-up a page repeats (radio or timestamp change) is not an edit.
    setUp(panel, frameSize, maxFph, fph, {}, extended);
    QTEST(panel.toBytes(), "bytes");
}

// Fixes the state before any set-up: with no frame size the summary is an error, while toBytes()
// already gives a valid record of 10 minutes, 1 sample and depth 1.
void TestDataLogging::constructionState()
{
    WdgDataLoggingCfg panel;
    QCOMPARE(child<QLabel>(&panel, "label_abstract")->text(), QString(FrameSizeError));
    QVERIFY(child<QLabel>(&panel, "label_warning")->isHidden());
    QVERIFY(child<QCheckBox>(&panel, "checkBox_everyDay")->isHidden());
    QVERIFY(child<QSpinBox>(&panel, "spinBox_EveryDay_Hour")->isHidden());
    auto *group = child<QGroupBox>(&panel, "groupBox_enabled");
    QVERIFY(!group->isCheckable());
    QVERIFY(group->title().isEmpty());
    QCOMPARE(panel.statementPeriodMinutes(), 10u);
    QCOMPARE(panel.nbSamples(), 1);
    // Computed texts have no leading zeros, as in "1h 30m 0s"; this padded one stands until a
    // sampling period is worked out.
    QCOMPARE(child<QLabel>(&panel, "label_samplingPeriod")->text(), QStringLiteral("00h 00m 00s"));
    QCOMPARE(panel.toBytes(), hex("000a00"));
}

// Loads an every-day record and then a plain one into the same panel, since the second must undo
// the mode the first switched on. The hour box and the statement boxes are enabled in turn.
void TestDataLogging::everyDayRecordLoads()
{
    WdgDataLoggingCfg panel;
    setUp(panel, 12, 6, 0, {2}, false);
    panel.setEveryDayVisible(true);
    auto *box = child<QCheckBox>(&panel, "checkBox_everyDay");
    auto *hour = child<QSpinBox>(&panel, "spinBox_EveryDay_Hour");
    auto *hours = child<QSpinBox>(&panel, "spinBox_StatemenPeriodH");
    auto *minutes = child<QSpinBox>(&panel, "spinBox_StatemenPeriodM");
    QVERIFY(!box->isHidden());
    QVERIFY(!hour->isEnabled());

    QCOMPARE(load(panel, hex("000680"), false), 0);
    QVERIFY(box->isChecked());
    QCOMPARE(hour->value(), 6);
    QVERIFY(hour->isEnabled());
    QVERIFY(!hours->isEnabled());
    QVERIFY(!minutes->isEnabled());

    // A plain period brings the statement spin boxes back.
    QCOMPARE(load(panel, hex("004b00"), false), 0);
    QVERIFY(!box->isChecked());
    QVERIFY(!hour->isEnabled());
    QVERIFY(hours->isEnabled());
    QCOMPARE(hours->value(), 1);
    QCOMPARE(minutes->value(), 15);
}

// Each row loads a record the form can't reproduce, changes one control and gives the bytes
// expected after it. An edit writes all that the form shows, not the old record with one field
// replaced. The value must differ from the one shown, as Qt reports no change otherwise.
void TestDataLogging::keptUntilEdited_data()
{
    QTest::addColumn<quint32>("frameSize");
    QTest::addColumn<quint32>("maxFph");
    QTest::addColumn<quint32>("fph");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("edited");

    // Sigfox: 10 minutes at least; LTE-M: extended record.
    QTest::newRow("5 min, minutes edited")
        << 12u << 6u << 0u << false << false << hex("000500") << "spinBox_StatemenPeriodM" << 30
        << hex("001e00");
    // The period also changes, from 60 to 10 minutes: the refused record never reached the form,
    // so the edit writes the form's own 10.
    QTest::newRow("4 samples depth 2 at 60 min, samples edited")
        << 12u << 6u << 0u << false << false << hex("133c00") << "spinBox_NbSamples" << 2
        << hex("010a00");
    // 0x10 is depth 2. The off bit is lost with the edit, because the form has no switch to hold
    // it.
    QTest::newRow("logging off without switch, depth edited")
        << 12u << 6u << 0u << false << false << hex("003c40") << "spinBox_DepthHistoric" << 2
        << hex("103c00");
    // Only the hour was out of range: the every-day mode did reach the form, so the edited record
    // still has bit 15 set.
    QTest::newRow("every day at 24, hour edited")
        << 12u << 6u << 0u << false << false << hex("001880") << "spinBox_EveryDay_Hour" << 5
        << hex("000580");
    // 0x3fff is 16383 minutes, above the limit of 15300. After the edit the form stands at 2 h 0
    // min, or 0x78.
    QTest::newRow("period above the range, hours edited")
        << 12u << 6u << 0u << false << false << hex("00ff3f") << "spinBox_StatemenPeriodH" << 2
        << hex("007800");
    // The minutes shown stay at 10, so 1 h makes 70 minutes, or 0x46, and the spare bits are gone.
    QTest::newRow("spare bits, hours edited")
        << 12u << 6u << 0u << false << false << hex("c80a00") << "spinBox_StatemenPeriodH" << 1
        << hex("004600");
    // The on/off switch moves its own bit: the period the panel cannot show stays kept.
    QTest::newRow("off with 5 min, switched on")
        << 12u << 6u << 0u << false << true << hex("000540") << "groupBox_enabled" << 1
        << hex("000500");
    // The 512 samples and the 10 minutes were refused, so the edit writes 1 sample and the 1
    // minute the form stands at.
    QTest::newRow("lte-m, 512 samples, depth edited")
        << 512u << 15u << 60u << true << false << hex("00ff010a00") << "spinBox_DepthHistoric" << 2
        << hex("0100000100");
}

// Checks that a kept record survives reading and Enter keys, then that one real edit ends it,
// except for the on/off switch.
void TestDataLogging::keptUntilEdited()
{
    QFETCH(quint32, frameSize);
    QFETCH(quint32, maxFph);
    QFETCH(quint32, fph);
    QFETCH(bool, extended);
    QFETCH(bool, checkable);
    QFETCH(QByteArray, record);
    QFETCH(QString, control);
    QFETCH(int, value);
    QFETCH(QByteArray, edited);

    WdgDataLoggingCfg panel;
    panel.setCheckable(checkable);
    setUp(panel, frameSize, maxFph, fph, {2}, extended);
    load(panel, record, extended);
    auto *mark = child<QLabel>(&panel, "label_kept");
    QVERIFY(panel.isRecordKept());
    QVERIFY(mark->isVisibleTo(&panel));
    QVERIFY2(mark->text().contains(KeptRecord::hexText(record)), qPrintable(mark->text()));
    QCOMPARE(mark->toolTip(), mark->text());
    QCOMPARE(panel.toBytes(), record);
    // Read twice on purpose: toBytes() must not use up the kept record.
    QCOMPARE(panel.toBytes(), record);
    // Enter in a box without an edit: Qt reports the value again, which is no edit.
    for (QAbstractSpinBox *box : panel.findChildren<QAbstractSpinBox *>()) {
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(panel.toBytes().toHex(), record.toHex());
    }
    QVERIFY(panel.isRecordKept());

    // Looked up as a plain QWidget because the control is a spin box in some rows and the group
    // box in another; the casts below choose how to change it.
    QWidget *w = panel.findChild<QWidget *>(control);
    QVERIFY(w);
    if (auto *spin = qobject_cast<QSpinBox *>(w))
        spin->setValue(value);
    else if (auto *group = qobject_cast<QGroupBox *>(w))
        group->setChecked(value != 0);
    QCOMPARE(panel.toBytes(), edited);
    // The switch only moves bit 14 of the kept record, 000540 to 000500, so the record and its
    // mark stay.
    const bool switchOnly = qobject_cast<QGroupBox *>(w) != nullptr;
    QCOMPARE(panel.isRecordKept(), switchOnly);
    QCOMPARE(mark->isVisibleTo(&panel), switchOnly);
}

// Moves between the two forms with a record kept for one of them: the other form writes its own
// values, and coming back finds the record and its mark again.
void TestDataLogging::keptRecordFollowsItsForm()
{
    WdgDataLoggingCfg panel;
    setUp(panel, 12, 6, 0, {2}, false);
    auto *mark = child<QLabel>(&panel, "label_kept");
    QCOMPARE(load(panel, hex("000500"), false), -1);
    QCOMPARE(panel.toBytes(), hex("000500"));

    // The record read in the normal form says nothing of the extended one.
    panel.setExtended(true);
    QCOMPARE(panel.toBytes(), hex("0000000a00"));
    QVERIFY(!mark->isVisibleTo(&panel));
    panel.setExtended(false);
    QCOMPARE(panel.toBytes(), hex("000500"));
    QVERIFY(mark->isVisibleTo(&panel));

    // A record the form shows replaces the kept one.
    QCOMPARE(load(panel, hex("001e00"), false), 0);
    QCOMPARE(panel.toBytes(), hex("001e00"));
    QVERIFY(!mark->isVisibleTo(&panel));
}

// Follows the chain of limits after edits made through setValue(), which emits the same change
// signals as typing.
void TestDataLogging::userEditsRecompute()
{
    WdgDataLoggingCfg panel;
    setUp(panel, 12, 6, 0, {2}, false);
    QSignalSpy periodSpy(&panel, &WdgDataLoggingCfg::statementPeriodChanged);
    QSignalSpy samplesSpy(&panel, &WdgDataLoggingCfg::numberOfSampleChanged);
    auto *hours = child<QSpinBox>(&panel, "spinBox_StatemenPeriodH");
    auto *minutes = child<QSpinBox>(&panel, "spinBox_StatemenPeriodM");
    auto *samples = child<QSpinBox>(&panel, "spinBox_NbSamples");
    auto *depth = child<QSpinBox>(&panel, "spinBox_DepthHistoric");

    // At the top hour the minutes close to 0; below it they open to 0..59, and the
    // minutes the top hour cut come back.
    minutes->setValue(30);
    // 255 hours are 15300 minutes, the whole range, so no minute can be added.
    hours->setValue(255);
    QCOMPARE(range(minutes), QStringLiteral("0..0"));
    QCOMPARE(panel.statementPeriodMinutes(), 15300u);
    hours->setValue(1);
    QCOMPARE(range(minutes), QStringLiteral("0..59"));
    QCOMPARE(minutes->value(), 30);
    QVERIFY(periodSpy.count() >= 3);
    QCOMPARE(child<QLabel>(&panel, "label_samplingPeriod")->text(), QStringLiteral("1h 30m 0s"));

    // More samples lower the depth limit, which moves the depth, which lowers the
    // samples limit in turn.
    depth->setValue(4);
    QCOMPARE(samples->maximum(), 1);
    samples->setMaximum(8); // as a wider budget would
    samples->setValue(2);
    // Raising the maximum left the value at 1, so only the step to 2 is reported, however often
    // the limits were worked out after it.
    QCOMPARE(samplesSpy.count(), 1);
    QCOMPARE(depth->maximum(), 2);
    QCOMPARE(depth->value(), 2);
    QCOMPARE(samples->maximum(), 2);
    QCOMPARE(child<QLabel>(&panel, "label_samplingPeriod")->text(), QStringLiteral("0h 45m 0s"));
    // 0x11 is 2 samples at depth 2, and 0x5a is the 90 minutes set above.
    QCOMPARE(panel.toBytes(), hex("115a00"));
}

// The least period is 1 h 30 min, so at 1 h the minutes start at 30. Hours the user passes
// on the way to others (the 1 of 12 typed, arrow steps down and back) leave the minutes
// as read; hours the user ends on raise them.
void TestDataLogging::hoursOnTheWayKeepMinutes_data()
{
    QTest::addColumn<QStringList>("keys"); // "type:N", "up", "down", "enter"
    QTest::addColumn<int>("period");
    QTest::newRow("12 typed over 10") << QStringList{"type:12"} << 12 * 60 + 15;
    QTest::newRow("14 typed over 10") << QStringList{"type:14", "enter"} << 14 * 60 + 15;
    // Passes through 1 h, where the minutes rise to 30, and must still end on 3 h 15 min.
    QTest::newRow("down to 1 h and back") << QStringList{"type:2", "down", "up", "up"} << 3 * 60 + 15;
    QTest::newRow("1 h typed") << QStringList{"type:1", "enter"} << 1 * 60 + 30;
    // Even after Enter at 1 h, where 30 was in force, later hours bring back the 15 read from the
    // record.
    QTest::newRow("1 h typed, then 5") << QStringList{"type:1", "enter", "type:5", "enter"} << 5 * 60 + 15;
}

// Sends real key presses, since setValue() would skip the values in between, such as the 1 on the
// way to 12.
void TestDataLogging::hoursOnTheWayKeepMinutes()
{
    QFETCH(QStringList, keys);
    QFETCH(int, period);
    WdgDataLoggingCfg panel;
    setUp(panel, 12, 6, 0, {2}, false);
    panel.setPeriodRange(90, 15300);
    QCOMPARE(load(panel, DataLoggingRecord(10 * 60 + 15, 1, 1).toBytes(false), false), 0);
    panel.show();
    // Key presses need the focus, and the hours box can only have it in an active window.
    QApplication::setActiveWindow(&panel);
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    auto *hours = child<QSpinBox>(&panel, "spinBox_StatemenPeriodH");
    auto *minutes = child<QSpinBox>(&panel, "spinBox_StatemenPeriodM");
    QCOMPARE(minutes->value(), 15);
    hours->setFocus();
    for (const QString &k : keys) {
        if (k.startsWith(QLatin1String("type:"))) {
            // Selects the old text first, so that the typed digits replace it instead of adding to
            // it.
            QTest::keyClick(hours, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(hours, k.mid(5));
        } else {
            // Any step other than "up" or "down" presses Return, so a misspelt key in a row is not
            // reported.
            QTest::keyClick(hours, k == QLatin1String("up")     ? Qt::Key_Up
                                   : k == QLatin1String("down") ? Qt::Key_Down
                                                                : Qt::Key_Return);
        }
    }
    QCOMPARE(int(panel.statementPeriodMinutes()), period);
    // The expected bytes come from the record type itself, whose layout records() checks against
    // literal bytes.
    QCOMPARE(panel.toBytes(), DataLoggingRecord(quint16(period), 1, 1).toBytes(false));
}

// Drives the box with real mouse clicks, which need the panel on screen.
void TestDataLogging::everyDayBox()
{
    WdgDataLoggingCfg panel;
    setUp(panel, 512, 15, 60, {2}, true);
    panel.setEveryDayVisible(true);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto *box = child<QCheckBox>(&panel, "checkBox_everyDay");
    auto *hour = child<QSpinBox>(&panel, "spinBox_EveryDay_Hour");
    auto *hours = child<QSpinBox>(&panel, "spinBox_StatemenPeriodH");

    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->isChecked());
    QVERIFY(hour->isEnabled());
    QVERIFY(!hours->isEnabled());
    hour->setValue(22);
    // 0x8016 is the every-day bit with hour 22.
    QCOMPARE(panel.toBytes(), hex("0000001680"));

    // Hidden, the checked box still keeps the mode in force.
    panel.setEveryDayVisible(false);
    QVERIFY(box->isHidden());
    QCOMPARE(panel.toBytes(), hex("0000001680"));

    panel.setEveryDayVisible(true);
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    QVERIFY(!hour->isEnabled());
    QVERIFY(hours->isEnabled());
    // Only the period word is compared: with the mode off it returns to the form's 1 minute, the
    // least at 60 frames an hour.
    QCOMPARE(panel.toBytes().mid(3), hex("0100"));
}

// Taking the switch away also drops its effect: the group was unchecked, yet the last record is
// written with logging on.
void TestDataLogging::checkableGroup()
{
    WdgDataLoggingCfg panel;
    setUp(panel, 12, 6, 0, {2}, false);
    auto *group = child<QGroupBox>(&panel, "groupBox_enabled");
    panel.setCheckable(true);
    QVERIFY(group->isCheckable());
    QVERIFY(group->isChecked());
    QCOMPARE(group->title(), QStringLiteral("Enabled"));
    QCOMPARE(panel.toBytes(), hex("000a00"));
    group->setChecked(false);
    QCOMPARE(panel.toBytes(), hex("000a40"));
    panel.setCheckable(false);
    QVERIFY(group->title().isEmpty());
    QCOMPARE(panel.toBytes(), hex("000a00"));
}

// Adding ways can raise the shown period, and removing them only widens the range.
void TestDataLogging::waysChangeTheSummary()
{
    WdgDataLoggingCfg panel;
    setUp(panel, 12, 6, 0, {2, 4}, false);
    auto *abstract = child<QLabel>(&panel, "label_abstract");
    // Ways of 3 and 5 bytes with one sample fill 8 of 11 bytes: one frame.
    QCOMPARE(abstract->text(), summary(2, 1, 0, 10, 0, 1, 0, 10, 1));
    QCOMPARE(child<QSpinBox>(&panel, "spinBox_DepthHistoric")->maximum(), 2);
    // A third way needs a second frame: 3 statements an hour, 20 minutes apart.
    panel.wayAdd(4);
    // The third way brings the total to 3 + 5 + 5 = 13 bytes, more than the 11 one frame holds.
    // Two frames out of 6 an hour give the 20 minutes.
    QCOMPARE(abstract->text(), summary(3, 1, 0, 20, 0, 1, 0, 20, 2));
    QCOMPARE(range(child<QSpinBox>(&panel, "spinBox_StatemenPeriodM")), QStringLiteral("20..59"));
    panel.wayRemove(4);
    panel.wayRemove(7); // no way of that size
    // The least period falls back to 10 minutes, but the 20 already in the form stay. The size 7
    // matches no way and changes nothing.
    QCOMPARE(abstract->text(), summary(2, 1, 0, 20, 0, 1, 0, 20, 1));
    QCOMPARE(range(child<QSpinBox>(&panel, "spinBox_StatemenPeriodM")), QStringLiteral("10..59"));
    panel.wayClear();
    QCOMPARE(abstract->text(), QString(WayError));
}

void TestDataLogging::frenchTexts()
{
    QTranslator fr;
    QVERIFY(fr.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    // Installed before the panel is built, because the texts are looked up during construction.
    // They stay French in this panel after the translator is removed, which is what the checks
    // read.
    QCoreApplication::installTranslator(&fr);
    WdgDataLoggingCfg panel;
    QCoreApplication::removeTranslator(&fr);
    QCOMPARE(child<QLabel>(&panel, "label_7")->text(), QStringLiteral("Nombre d'échantillons"));
    QCOMPARE(child<QLabel>(&panel, "label_abstract")->text(),
             QStringLiteral("Err : le nombre maximal d'octets par trame est nul. Appelez "
                            "setMaxFrameSize()"));
}

// Creates the QApplication that widgets need and runs the slots. The moc output is included after
// it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestDataLogging)
#include "tst_datalogging.moc"
