/*
 * Drives the air-quality page in three ways: built offline for a chosen revision and radio module,
 * plugged to an emulated device, and filled from a saved file. The usual path is a loop: load()
 * feeds parameter records to the page, controls are checked or edited, and writtenData() gives the
 * bytes the page would send, compared as hex. The emulated device and message-box helper are made
 * anew for every run of a test, while the time zone and the page's clock belong to the whole
 * process and are put back in cleanup().
 */
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QToolBox>
#include <QTranslator>

#include <memory>
#include <time.h>

#include "catalogue/OrqList.h"
#include "pages/climate/OrqZentaAir.h"
#include "pages/common/UtcTimeOfDay.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"
#include "widgets/wdgAQLedTholdCfg.h"

// The air-quality page: parameters by firmware revision and radio module, byte layouts
// (thresholds, LED zones, night mode), its form rules, live values, the CO2
// calibration, and the page against an emulated device.
class TestZentaAir : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls these three by name: initTestCase() once before the tests, init() and
    // cleanup() around every test function and, for a table-driven one, around each of its rows.
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test finds a table by its name: the slot that ends in _data fills the rows, and the slot
    // without the suffix then runs once for each row. Renaming one of a pair without the other
    // breaks the link.
    void registry_data();
    void registry();
    void encode_data();
    void encode();
    void thresholdRecords_data();
    void thresholdRecords();
    void unshownValuesWrittenBack_data();
    void unshownValuesWrittenBack();
    void malformedValuesIgnored_data();
    void malformedValuesIgnored();
    void sensorBits();
    void checkPeriod_data();
    void checkPeriod();
    void ledZones_data();
    void ledZones();
    void nightMode_data();
    void nightMode();
    void gatedParametersIgnored();
    void frenchTexts();

    void loggingLimits_data();
    void loggingLimits();
    void sensorBoxes();
    void samplingRangeWithSelfCalibration();
    void readPeriodBeyondSelfCalibrationLimit_data();
    void readPeriodBeyondSelfCalibrationLimit();
    void loadAppliesSamplingRangeAtTheEnd();
    void statementPeriodLimitsCheckPeriod();
    void checkPeriodWithItsStatementPeriod_data();
    void checkPeriodWithItsStatementPeriod();
    void userPeriodOverKeptRecordBoundsCheckPeriod();
    void revisionControls_data();
    void revisionControls();
    void nightModeBoxEnablesTimes();
    void nightModeKeptWhateverTheDate_data();
    void nightModeKeptWhateverTheDate();
    void nightModeEditInChangedHour_data();
    void nightModeEditInChangedHour();
    void nightModeBothWaysEveryDay_data();
    void nightModeBothWaysEveryDay();
    void nightModeEditMovesItsFieldOnly_data();
    void nightModeEditMovesItsFieldOnly();
    void nightModeTypedBackAfterClockChange();

    void plugReadEditApply();
    void readThenApplyChangesNothing();
    void calibration_data();
    void calibration();
    void liveValues_data();
    void liveValues();
    void liveValuesWhatever();
    void offlinePageSilent();
    void saveAndLoad();

private:
    // Made in init() and deleted in cleanup(). A page is a local variable of the test, so it is
    // gone before the device it may be plugged to.
    EmulatedDevice *dev = nullptr;
    // Records the message boxes that open and answers them. A new one for each run means that
    // count() starts from zero.
    ModalHelper *boxes = nullptr;
};

namespace {

using PageKit::child;
using PageKit::countCommands;
using PageKit::fileParams;
using PageKit::hex;
using PageKit::load;
using PageKit::written;
using PageKit::writtenData;
using PageKit::writtenIds;

// The environment alone is not enough: tzset() makes the C library take the new TZ, so that the
// next local-time conversion uses it. The setting lasts for the whole process until cleanup() goes
// back to UTC.
void setTimeZone(const char *tz)
{
    qputenv("TZ", tz);
    tzset();
}

// Zones whose clocks change, as POSIX rules (the same on every machine, with or without
// a zone database): Paris, New York, Lord Howe (half an hour) and Chatham (at 02:45).
const char *const Paris = "CET-1CEST,M3.5.0,M10.5.0/3";
// In a POSIX rule the offset is what must be added to local time to get UTC, so west is positive:
// EST5 is UTC-5. M3.2.0 is the second Sunday of March and M11.1.0 the first Sunday of November,
// both at 02:00 local time, the hour used when none is given.
const char *const NewYork = "EST5EDT,M3.2.0,M11.1.0";
// Standard time is 10:30 ahead of UTC and summer time 11:00, so a change moves the clocks by 30
// minutes. Code that takes a change for a whole hour shows up here.
const char *const LordHowe = "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0";
// Both the offset and the hour of the change have a 45-minute part: 12:45 ahead, 13:45 in summer,
// with the change at 02:45 in September and back at 03:45 in April.
const char *const Chatham = "<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45";

// The computer's time from now on.
void setNow(const QDateTime &now)
{
    // The lambda holds its own copy of the moment, so the clock stands still until the next
    // setNow(). cleanup() passes an empty function to take it away.
    UtcTimeOfDay::setClock([now]() { return now; });
}

// A moment given in UTC, so that it does not depend on the zone a test has set.
QDateTime utc(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// A page without a link to a device, for the tests on bytes and form rules. 22 is the same type
// number that fillDevice() gives the emulated device, and revisions are written one hex digit a
// part: 0x109 is 1.0.9.
std::unique_ptr<OrqZentaAir> offline(int rev, int neb)
{
    return OrqPage::create<OrqZentaAir>(22, 0, quint32(rev), quint32(neb));
}

// Builds a record of the kind the page has registered for this id: a buffered parameter takes a
// third constructor argument, a plain one does not. With the right kind given, a test on malformed
// data differs from a good record by its bytes alone.
OrqParam entry(OrqZentaAir *page, quint8 id, const QByteArray &bytes)
{
    return page->isParamBuffered(id) ? OrqParam(id, bytes, 0) : OrqParam(id, bytes);
}

// Gives the device one full set of parameters that fits its revision and radio module. Numbers of
// two bytes have the low byte first: d204 is 0x04d2, or 1234 m of altitude. In parameter 20,
// 013c00 is the number of samples less one, then the minutes: 2 samples and 60 minutes. The third
// argument, true, goes with the buffered parameters.
void fillDevice(EmulatedDevice *dev, int rev, int neb)
{
    dev->setIdentity(22, rev, neb, 0x0102, hex("0102030405060708"));
    dev->setParam(3, hex("05"));
    dev->setParam(4, hex("00"), true);
    dev->setParam(11, hex("00"));
    dev->setParam(20, hex("013c00"), true);
    dev->setParam(21, hex("0b"));
    dev->setParam(22, hex("b80be803640002" "00"), true);
    dev->setParam(23, hex("701720032c0105" "0a"), true);
    dev->setParam(24, hex("ceff"));
    dev->setParam(25, hex("e903"));
    dev->setParam(26, hex("f401640005000a" "00"), true);
    dev->setParam(27, hex("0c"));
    dev->setParam(28, hex("01"));
    dev->setParam(29, hex("d204"));
    dev->setParam(30, hex("d007e803640003" "00"), true);
    // The page's own revision rules decide what the device holds, so the two agree at any
    // revision. The fixed tables of registry_data() and revisionControls_data() are what check
    // those rules.
    if (OrqZentaAir::hasLedZonesAndNightMode(rev)) {
        dev->setParam(31, hex("50008c00"));
        dev->setParam(32, hex("00200006ff"), true);
    }
    if (OrqZentaAir::hasVibration(rev)) {
        dev->setParam(33, hex("0000"));
        dev->setParam(34, hex("0000"));
    }
    if (OrqZentaAir::hasSelfCalibration(rev))
        dev->setParam(35, hex("01"));
    // Parameter 5 depends on the radio module and not on the revision: the registry rows expect it
    // with 13 and 14 and not with 3, 4 or 5.
    if (neb == 13 || neb == 14)
        dev->setParam(5, hex("01"));
    if (OrqZentaAir::hasLedAndRepeat(rev)) {
        dev->setParam(14, hex("01"));
        dev->setParam(13, hex("0205"), true);
    }
    // Live answers are raw: 0x0960 is 2400 hundredths, shown as 24.0 °C, 0x1388 is 5000, shown as
    // 50 %RH, and the last two are whole units, VOC index 100 and 800 ppm.
    dev->setLiveValue(20, hex("6009"));
    dev->setLiveValue(21, hex("8813"));
    dev->setLiveValue(23, hex("6400"));
    dev->setLiveValue(24, hex("2003"));
}

// Connects a page to the emulated device. The device must be filled first, and a test that needs a
// certain date must set the clock first, because the page reads the parameters here.
std::unique_ptr<OrqZentaAir> plug(EmulatedDevice *dev)
{
    return PageKit::plug<OrqZentaAir>(dev);
}

// The upper bound of the hours box is where the self-calibration limit on the statement period can
// be seen: 255 without the limit.
int hourMaximum(QObject *page)
{
    return child<QSpinBox>(page, "spinBox_StatemenPeriodH")->maximum();
}

// Sets the period as a user does, in two boxes: 90 becomes 1 h and 30 min. The hours change first,
// so the page passes through a period in between: from 120 to 90 it goes by way of 60.
void setStatementPeriod(QObject *page, int minutes)
{
    child<QSpinBox>(page, "spinBox_StatemenPeriodH")->setValue(minutes / 60);
    child<QSpinBox>(page, "spinBox_StatemenPeriodM")->setValue(minutes % 60);
}

} // namespace

// Fixes the zone before the first page is built, so that results do not depend on the machine's
// own zone.
void TestZentaAir::initTestCase()
{
    setTimeZone("UTC");
}

void TestZentaAir::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

// Runs also after a failed check, which leaves the test function early. That is why the clock and
// the zone are put back here and not at the end of the tests that change them.
void TestZentaAir::cleanup()
{
    delete boxes;
    delete dev;
    UtcTimeOfDay::setClock({});
    setTimeZone("UTC");
}

// ---- Revisions and radio modules ------------------------------------------------------

void TestZentaAir::registry_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::addColumn<QList<int>>("registered");
    QTest::addColumn<QList<int>>("order");

    const QList<int> base = {3, 4, 11, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
    // The same ids as base in the order of writing, where 29 comes before 27 and 28. Parameters 33
    // and 34, known from 1.0.8, are in the registered lists and never in these, since the page
    // does not write them.
    const QList<int> order = {3, 4, 11, 20, 21, 22, 23, 24, 25, 26, 29, 27, 28, 30};
    QTest::newRow("0.0.1 LoRaWAN") << 0x001 << 5 << base << order;
    QTest::newRow("0.F.F Sigfox") << 0x0FF << 3 << base << order;
    QTest::newRow("1.0.0 Sigfox bidir") << 0x100 << 4 << base + QList<int>{31, 32}
                                        << order + QList<int>{31, 32};
    QTest::newRow("1.0.7 XEV") << 0x107 << 13 << base + QList<int>{31, 32, 5}
                               << order + QList<int>{31, 32, 5};
    QTest::newRow("1.0.8 LoRaWAN") << 0x108 << 5 << base + QList<int>{31, 32, 33, 34}
                                   << order + QList<int>{31, 32};
    QTest::newRow("1.0.9 XEV") << 0x109 << 13 << base + QList<int>{31, 32, 33, 34, 35, 5}
                               << order + QList<int>{31, 32, 35, 5};
    QTest::newRow("1.0.9 Sigfox") << 0x109 << 3 << base + QList<int>{31, 32, 33, 34, 35}
                                  << order + QList<int>{31, 32, 35};
    QTest::newRow("2.0.0") << 0x200 << 14 << base + QList<int>{31, 32, 33, 34, 35, 5, 14, 13}
                           << order + QList<int>{31, 32, 35, 5, 14, 13};
    // LED and repeat come with the revision, whatever the radio module.
    QTest::newRow("2.0.0 LoRaWAN") << 0x200 << 5 << base + QList<int>{31, 32, 33, 34, 35, 14, 13}
                                   << order + QList<int>{31, 32, 35, 14, 13};
}

void TestZentaAir::registry()
{
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(QList<int>, registered);
    QFETCH(QList<int>, order);

    auto page = offline(rev, neb);
    QList<int> ids;
    for (quint8 id : page->paramNames().keys())
        ids << id;
    // The ids come from the page in ascending order, while a row appends the later ones at its end
    // (35, then 5), so the expected list is sorted. The order list is compared as it stands,
    // because there the order is what is tested.
    std::sort(registered.begin(), registered.end());
    QCOMPARE(ids, registered);
    QCOMPARE(writtenIds(page.get()), order);
    for (int id : order)
        QVERIFY2(page->isParamDefined(quint8(id)), qPrintable(QString::number(id)));

    QCOMPARE(page->paramName(21), QStringLiteral("Enabled Sensors"));
    QCOMPARE(page->paramName(29), QStringLiteral("Altitude Compensation for CO2"));
    QCOMPARE(page->paramErrorText(28), QStringLiteral("Bad configuration of AQ LED indicator"));
    QCOMPARE(page->paramErrorText(30), QStringLiteral("Bad CO2 threshold configuration"));
    // Whether a parameter is buffered decides how its record is built, in entry() and in the
    // records written out by hand with a third argument of 0.
    for (int id : {4, 20, 22, 23, 26, 30})
        QVERIFY(page->isParamBuffered(quint8(id)));
    for (int id : {3, 11, 21, 24, 25, 27, 28, 29})
        QVERIFY(!page->isParamBuffered(quint8(id)));
    if (page->isParamDefined(31)) {
        QVERIFY(!page->isParamBuffered(31));
        QVERIFY(page->isParamBuffered(32));
        QCOMPARE(page->paramName(32), QStringLiteral("Night Mode"));
    }
    // The general panel shows the LED row and the alarm-acknowledgement group where the
    // page writes them.
    QCOMPARE(!child<QWidget>(page.get(), "comboBox_Led")->isHidden(), page->isParamDefined(14));
    // isHidden() tells whether the widget itself was hidden, which works on a page that was never
    // shown; isVisible() would be false for the whole page here.
    if (!page->isParamDefined(13))
        QVERIFY(child<QWidget>(page.get(), "groupBox_ack")->isHidden());
}

// ---- Byte layouts -------------------------------------------------------------------

void TestZentaAir::encode_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    // 1234 is 0x04d2, sent low byte first as d2 04. In the next row 9000, the box's maximum, is
    // 0x2328 and goes as 28 23.
    QTest::newRow("altitude") << "spinbox_SCD4xAltitude" << 1234.0 << 29 << hex("d204");
    QTest::newRow("altitude maximum") << "spinbox_SCD4xAltitude" << 9000.0 << 29 << hex("2823");
}

void TestZentaAir::encode()
{
    QFETCH(QString, widget);
    QFETCH(double, value);
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto page = offline(0x109, 5);
    // The control is reached by its name and its "value" property, so that one body can serve any
    // kind of spin box. Both the lookup and setProperty() are checked, or a misspelt name in the
    // table would crash or pass in silence.
    QObject *w = page->findChild<QObject *>(widget);
    QVERIFY(w);
    QVERIFY(w->setProperty("value", value));
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), bytes.toHex());
    // Read back, the control shows the value again.
    load(page.get(), {entry(page.get(), quint8(id), bytes)});
    QCOMPARE(w->property("value").toDouble(), value);
}

void TestZentaAir::thresholdRecords_data()
{
    // A record has eight bytes: high, low and hysteresis of two bytes each with the low byte
    // first, then one byte for the duration and one for fast sampling.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("hysteresis");
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("fast");

    // Temperature and humidity are signed hundredths; VOC index and CO2 unsigned units.
    QTest::newRow("temperature") << 22 << "wThresholdTemp" << hex("b80be803640002" "00")
                                 << 30.0 << 10.0 << 1.0 << 2 << 0;
    // The low threshold f0d8 is 0xd8f0, which is -10000 as a signed number, so -100.00. Read as
    // unsigned it would be 555.36.
    QTest::newRow("negative temperature") << 22 << "wThresholdTemp" << hex("f401f0d8320001" "00")
                                          << 5.0 << -100.0 << 0.5 << 1 << 0;
    QTest::newRow("humidity") << 23 << "wThresholdHum" << hex("701720032c0105" "0a")
                              << 60.0 << 8.0 << 3.0 << 5 << 10;
    // 409c is 0x9c40, or 40000, above what a signed 16-bit number can hold. Taken as signed it
    // would come out as -25536.
    QTest::newRow("CO2 40000") << 30 << "wThresholdCo2" << hex("409cd007640003" "00")
                               << 40000.0 << 2000.0 << 100.0 << 3 << 0;
    QTest::newRow("VOC") << 26 << "wThresholdVoc" << hex("f401640005000a" "00")
                         << 500.0 << 100.0 << 5.0 << 10 << 0;
    // 0c80 is 0x800c, or 32780, just past the signed limit of 32767. A signed reading would give
    // -32756.
    QTest::newRow("VOC beyond 32767") << 26 << "wThresholdVoc" << hex("0c80640005000a" "00")
                                      << 32780.0 << 100.0 << 5.0 << 10 << 0;
}

void TestZentaAir::thresholdRecords()
{
    QFETCH(int, id);
    QFETCH(QString, panel);
    QFETCH(QByteArray, record);
    QFETCH(double, high);
    QFETCH(double, low);
    QFETCH(double, hysteresis);
    QFETCH(int, duration);
    QFETCH(int, fast);

    auto page = offline(0x200, 14);
    setStatementPeriod(page.get(), 60);
    load(page.get(), {OrqParam(quint8(id), record, 0)});
    auto *p = child<WdgThresholdCfg>(page.get(), qPrintable(panel));
    QCOMPARE(p->high(), high);
    QCOMPARE(p->low(), low);
    QCOMPARE(p->hysteresis(), hysteresis);
    QCOMPARE(p->duration(), duration);
    QCOMPARE(p->fastSampling(), fast);
    // Written back the same, whichever tool-box page is on top.
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), record.toHex());
    // Turning through the items checks that the bytes do not depend on which panel is on top. The
    // page is not shown yet, so at this point none of its controls is visible.
    auto *toolBox = child<QToolBox>(page.get(), "toolBox");
    for (int i = 0; i < toolBox->count(); ++i) {
        toolBox->setCurrentIndex(i);
        QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), record.toHex());
    }
    // The same turn again with the window on screen: now the current item's controls are visible
    // and those of the other items are not. A write that asked isVisible() would give different
    // bytes in one of the two passes.
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    for (int i = 0; i < toolBox->count(); ++i) {
        toolBox->setCurrentIndex(i);
        QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), record.toHex());
    }
}

void TestZentaAir::unshownValuesWrittenBack_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    // Values that no control can show go back to the device as they came.
    QTest::newRow("self-calibration every month") << 35 << hex("03");
    // A code with no meaning for the page must still survive a read and a write, or applying an
    // unrelated edit would change the device's self-calibration.
    QTest::newRow("self-calibration unknown") << 35 << hex("05");
    QTest::newRow("self-calibration 255") << 35 << hex("ff");
    QTest::newRow("sensors CO2 only") << 21 << hex("08");
    QTest::newRow("LED indicator") << 28 << hex("01");
}

void TestZentaAir::unshownValuesWrittenBack()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto page = offline(0x200, 14);
    // entry() picks the plain or the buffered form, so the row needs the id and the bytes alone.
    load(page.get(), {entry(page.get(), quint8(id), bytes)});
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), bytes.toHex());
}

void TestZentaAir::malformedValuesIgnored_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    // One byte too many, nine where a threshold record has eight. The rows after it are too short,
    // too long or empty against sizes of two bytes for 24 and 29, one for 21, 27 and 35, four for
    // 31 and five for 32.
    QTest::newRow("long threshold") << 22 << hex("b80be80364000200ff");
    QTest::newRow("short offset") << 24 << hex("ce");
    QTest::newRow("long altitude") << 29 << hex("d20400");
    QTest::newRow("empty sensors") << 21 << QByteArray();
    QTest::newRow("two-byte check period") << 27 << hex("0600");
    QTest::newRow("short LED zones") << 31 << hex("50008c");
    QTest::newRow("long LED zones") << 31 << hex("50008c0000");
    QTest::newRow("short night mode") << 32 << hex("00190003");
    QTest::newRow("two-byte self-calibration") << 35 << hex("0100");
}

void TestZentaAir::malformedValuesIgnored()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    // A value of the wrong size is malformed: what the page shows stays.
    auto page = offline(0x200, 14);
    // A long statement period leaves room for the check period loaded next, 0c, which is 12 times
    // 10 seconds, or two minutes.
    setStatementPeriod(page.get(), 120);
    load(page.get(), {OrqParam(30, hex("409cd00764000300"), 0), OrqParam(22, hex("b80be80364000200"), 0),
                      OrqParam(24, hex("7b00")), OrqParam(29, hex("e803")), OrqParam(21, hex("03")),
                      OrqParam(27, hex("0c")), OrqParam(31, hex("50008c00")),
                      OrqParam(32, hex("3015000599"), 0), OrqParam(35, hex("02"))});
    // The whole list is compared and not just the parameter under test, so a malformed value that
    // upsets another control is noticed too. The flag byte 99 of the night mode matters here: it
    // survives only if the bytes kept from the good record are still in place.
    const QList<OrqParam> before = written(page.get());
    load(page.get(), {entry(page.get(), quint8(id), bytes)});
    QCOMPARE(written(page.get()), before);
}

void TestZentaAir::sensorBits()
{
    auto page = offline(0x109, 5);
    // As built, the three boxes are checked: 0x01 for temperature and humidity, 0x02 for air
    // quality and 0x08 for CO2 make 0x0b.
    QCOMPARE(writtenData(page.get(), 21).toHex(), QByteArray("0b"));
    // Bit 0x04 names no sensor: only the temperature and humidity box is checked, and
    // the bit goes back as read, also once a box changes.
    load(page.get(), {OrqParam(21, hex("05"))});
    QVERIFY(child<QCheckBox>(page.get(), "sensorThEnabled")->isChecked());
    QVERIFY(!child<QCheckBox>(page.get(), "sensorAQEnabled")->isChecked());
    QVERIFY(!child<QCheckBox>(page.get(), "sensorCO2Enabled")->isChecked());
    QCOMPARE(writtenData(page.get(), 21).toHex(), QByteArray("05"));
    // 0x05 plus the air-quality bit 0x02 gives 0x07: the box changes its own bit and leaves the
    // unnamed 0x04 alone.
    child<QCheckBox>(page.get(), "sensorAQEnabled")->setChecked(true);
    QCOMPARE(writtenData(page.get(), 21).toHex(), QByteArray("07"));
    child<QCheckBox>(page.get(), "sensorAQEnabled")->setChecked(false);
    // 0x0a does not have the unnamed bit, so the 0x04 kept from the record before must go. Kept
    // bits belong to the last value read; left over, they would make 0x0e.
    load(page.get(), {OrqParam(21, hex("0a"))});
    QCOMPARE(writtenData(page.get(), 21).toHex(), QByteArray("0a"));
}

void TestZentaAir::checkPeriod_data()
{
    QTest::addColumn<int>("statement");
    QTest::addColumn<QByteArray>("byte");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QByteArray>("writtenBack");

    // The byte counts steps of ten seconds: 06 is 60 seconds. The largest, ff, is 255 steps, 2550
    // seconds or 42 min 30 s, which just fits under the 43-minute statement period of the next
    // row.
    QTest::newRow("one minute") << 60 << hex("06") << 1 << 0 << hex("06");
    QTest::newRow("largest") << 43 << hex("ff") << 42 << 30 << hex("ff");
    QTest::newRow("largest, long statement") << 120 << hex("ff") << 42 << 30 << hex("ff");
    QTest::newRow("two and a half minutes") << 10 << hex("0f") << 2 << 30 << hex("0f");
    QTest::newRow("zero") << 10 << hex("00") << 0 << 0 << hex("00");
    // A check period beyond the statement period is shown as the device holds it.
    QTest::newRow("beyond the statement") << 30 << hex("ff") << 42 << 30 << hex("ff");
}

void TestZentaAir::checkPeriod()
{
    QFETCH(int, statement);
    QFETCH(QByteArray, byte);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(QByteArray, writtenBack);

    auto page = offline(0x109, 5);
    // The statement period comes first because it bounds the check period. With 30 minutes set,
    // the last row shows that a value read from the device is not cut to that bound.
    setStatementPeriod(page.get(), statement);
    load(page.get(), {OrqParam(27, byte)});
    QCOMPARE(child<QSpinBox>(page.get(), "tholdCheck_minutes")->value(), minutes);
    QCOMPARE(child<QSpinBox>(page.get(), "tholdCheck_seconds")->value(), seconds);
    QCOMPARE(writtenData(page.get(), 27).toHex(), writtenBack.toHex());
}

void TestZentaAir::ledZones_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QList<int>>("lowerBounds"); // good (four zones only), medium, bad

    // Three zones, from 1.0.7: two numbers of two bytes in tens of ppm. 5000 is 80, so 800 ppm,
    // and 8c00 is 140, so 1400 ppm. In the next row 9f0f is 0x0f9f, or 3999, so 39990 ppm.
    QTest::newRow("three zones") << 0x107 << hex("50008c00") << QList<int>{800, 1400};
    QTest::newRow("three zones, large") << 0x200 << hex("64009f0f") << QList<int>{1000, 39990};
    // Four zones, up to 1.0.6: one byte for good, one for medium and two for bad. 3c is 60, 5a is
    // 90 and 8c00 is 140, so 600, 900 and 1400 ppm. Both layouts have four bytes, so the size
    // cannot tell them apart: the revision must.
    QTest::newRow("four zones") << 0x106 << hex("3c5a8c00") << QList<int>{600, 900, 1400};
    QTest::newRow("four zones, 1.0.0") << 0x100 << hex("285a7800") << QList<int>{400, 900, 1200};
}

void TestZentaAir::ledZones()
{
    QFETCH(int, rev);
    QFETCH(QByteArray, record);
    QFETCH(QList<int>, lowerBounds);

    auto page = offline(rev, 5);
    load(page.get(), {OrqParam(31, record)});
    auto *zones = child<wdgAQLedTholdCfg>(page.get(), "wdgAqLedTholdCfg");
    QCOMPARE(child<QSpinBox>(zones, "spinBox_badlower")->value(), lowerBounds.last());
    // The list ends with medium and bad in both layouts, so counting from its end works for two
    // bounds as for three. The good bound exists in four zones only, and its box is hidden
    // otherwise.
    QCOMPARE(child<QSpinBox>(zones, "spinBox_mediumLower")->value(), lowerBounds.at(lowerBounds.size() - 2));
    if (lowerBounds.size() == 3)
        QCOMPARE(child<QSpinBox>(zones, "spinBox_goodLower")->value(), lowerBounds.first());
    QCOMPARE(child<QWidget>(zones, "spinBox_goodLower")->isHidden(), lowerBounds.size() == 2);
    QCOMPARE(writtenData(page.get(), 31).toHex(), record.toHex());
}

void TestZentaAir::nightMode_data()
{
    // A record is minutes then hours of the start, the same for the stop, and a flag byte. The
    // time digits are read as written in hex: 3021 is 21:30. The device keeps UTC and the page
    // shows local time.
    QTest::addColumn<QByteArray>("tz");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QTime>("stop");
    QTest::addColumn<bool>("on");

    // POSIX zones: "UTC-1" is one hour ahead of UTC.
    QTest::newRow("UTC+1, on") << QByteArray("UTC-1") << hex("0019000399") << QTime(20, 0)
                               << QTime(4, 0) << true;
    QTest::newRow("UTC, off") << QByteArray("UTC") << hex("3021450600") << QTime(21, 30)
                              << QTime(6, 45) << false;
    // The start, 01:00 UTC, falls on the evening before in local time: 5 h 30 earlier is 19:30.
    // The stop, 09:59, becomes 04:29. A subtraction that did not wrap at midnight would fail here.
    QTest::newRow("UTC-5:30, across midnight")
        << QByteArray("UTC+5:30") << hex("0001590900") << QTime(19, 30) << QTime(4, 29) << false;
    // The wrap in the other direction: 23:15 UTC plus two hours is 01:15. The flag 80 reads as on,
    // as does 99 in the first row.
    QTest::newRow("UTC+2") << QByteArray("UTC-2") << hex("1523592380") << QTime(1, 15)
                           << QTime(1, 59) << true;
}

void TestZentaAir::nightMode()
{
    QFETCH(QByteArray, tz);
    QFETCH(QByteArray, record);
    QFETCH(QTime, start);
    QFETCH(QTime, stop);
    QFETCH(bool, on);

    // Set before the page is built, so that nothing in the page has yet worked with the UTC zone
    // of the other tests.
    setTimeZone(tz.constData());
    auto page = offline(0x109, 5);
    load(page.get(), {OrqParam(32, record, 0)});
    QCOMPARE(child<QTimeEdit>(page.get(), "timeEdit_startNightMode")->time(), start);
    QCOMPARE(child<QTimeEdit>(page.get(), "timeEdit_stopNightMode")->time(), stop);
    QCOMPARE(child<QCheckBox>(page.get(), "checkBox_nightMode")->isChecked(), on);
    // Untouched, the record goes back as it came, flag byte included.
    QCOMPARE(writtenData(page.get(), 32).toHex(), record.toHex());
    // A switch from the user writes the flag byte as 0xFF or 0x00, the times as shown.
    child<QCheckBox>(page.get(), "checkBox_nightMode")->click();
    // The user's switch replaces the flag byte, even an odd one: 99 becomes 00, not 66. The four
    // time bytes stay as they were read.
    QByteArray expected = record;
    expected[4] = char(on ? 0x00 : 0xFF);
    QCOMPARE(writtenData(page.get(), 32).toHex(), expected.toHex());
}

void TestZentaAir::gatedParametersIgnored()
{
    // Below 1.0.0 the LED zones and the night mode are not the device's: a file that
    // holds them changes nothing.
    auto page = offline(0x0FF, 5);
    auto *zones = child<wdgAQLedTholdCfg>(page.get(), "wdgAqLedTholdCfg");
    // The values before the load are the reference. The start in the ignored record, 19:00,
    // differs from the 20:00 the page starts with, so a record let through would be seen.
    const QByteArray zonesBefore = zones->toBytes();
    const QTime startBefore = child<QTimeEdit>(page.get(), "timeEdit_startNightMode")->time();
    load(page.get(), {OrqParam(31, hex("3c5a8c00")), OrqParam(32, hex("0019000399"), 0),
                      OrqParam(35, hex("02")), OrqParam(14, hex("01")), OrqParam(13, hex("0303"), 0)});
    QCOMPARE(zones->toBytes().toHex(), zonesBefore.toHex());
    QCOMPARE(child<QTimeEdit>(page.get(), "timeEdit_startNightMode")->time(), startBefore);
    QVERIFY(!child<QCheckBox>(page.get(), "checkBox_nightMode")->isChecked());
    QCOMPARE(child<QComboBox>(page.get(), "comboBox_ASC")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(page.get(), "comboBox_Led")->currentIndex(), 0);

    // 1.0.8: no self-calibration yet.
    auto older = offline(0x108, 5);
    // Self-calibration comes with 1.0.9. Index 0 is the entry for no self-calibration, so a code
    // 02 that got through would move the combo.
    load(older.get(), {OrqParam(35, hex("02"))});
    QCOMPARE(child<QComboBox>(older.get(), "comboBox_ASC")->currentIndex(), 0);
}

void TestZentaAir::frenchTexts()
{
    // The translator is in place before the page is built, so that the page looks up its texts in
    // French from the start. It is declared before the page too, and so outlives it.
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    QCoreApplication::installTranslator(&french);
    auto page = offline(0x200, 14);
    QCOMPARE(child<QToolBox>(page.get(), "toolBox")->itemText(1),
             QString::fromUtf8("Configuration de la qualité de l'air"));
    QCOMPARE(page->paramName(30), QStringLiteral("Seuil de CO2"));
    QCOMPARE(child<QSpinBox>(page.get(), "spinbox_SCD4xAltitude")->suffix(),
             QString::fromUtf8(" mètres"));

    // Choices travel as codes, not as texts: the French interface writes what it read,
    // and the self-calibration rule still knows "Desactivated".
    const QList<OrqParam> config = {OrqParam(3, hex("07")), OrqParam(11, hex("01")),
                                    OrqParam(14, hex("01")), OrqParam(35, hex("00"))};
    load(page.get(), config);
    for (const OrqParam &p : config)
        QCOMPARE(writtenData(page.get(), p.param()).toHex(), p.data().toHex());
    // 255 means that the one-hour-a-sample limit is not in force. A rule that compared the shown
    // text with the English word would take the French entry for an active self-calibration and
    // lower this maximum.
    QCOMPARE(hourMaximum(page.get()), 255);
    // Taken out so that the tests that follow find the English texts they compare with.
    QCoreApplication::removeTranslator(&french);
}

// ---- Form rules ---------------------------------------------------------------------

void TestZentaAir::loggingLimits_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::addColumn<bool>("timestamp");
    // The largest history depth that still fits a frame. It grows from 2 to 3 at 1.0.9 and, in
    // these rows, does not depend on the radio module or the timestamp.
    QTest::addColumn<int>("depthMax"); // with 6 samples

    // LoRaWAN frames of 36 bytes (32 with the timestamp) below 1.0.9, 51 (47) from it.
    QTest::newRow("LoRaWAN 1.0.8") << 0x108 << 5 << false << 2;
    QTest::newRow("LoRaWAN 1.0.8 timestamp") << 0x108 << 5 << true << 2;
    QTest::newRow("LoRaWAN 1.0.9") << 0x109 << 5 << false << 3;
    QTest::newRow("LoRaWAN 1.0.9 timestamp") << 0x109 << 5 << true << 3;
    QTest::newRow("XEV 1.0.7") << 0x107 << 13 << false << 2;
    QTest::newRow("XEV 1.0.9") << 0x109 << 13 << false << 3;
    QTest::newRow("2.0.0") << 0x200 << 14 << true << 3;
}

void TestZentaAir::loggingLimits()
{
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(bool, timestamp);
    QFETCH(int, depthMax);

    auto page = offline(rev, neb);
    load(page.get(), {OrqParam(11, quint8(timestamp ? 1 : 0))});
    // The depth goes to 1 before the samples go to 6. One deep fits in every row, whose limits are
    // 2 or 3, so the maximum is read from a pair that the frame can hold.
    child<QSpinBox>(page.get(), "spinBox_DepthHistoric")->setValue(1);
    child<QSpinBox>(page.get(), "spinBox_NbSamples")->setValue(6);
    QCOMPARE(child<QSpinBox>(page.get(), "spinBox_DepthHistoric")->maximum(), depthMax);
}

void TestZentaAir::sensorBoxes()
{
    auto page = offline(0x109, 5);
    auto *logging = child<WdgDataLoggingCfg>(page.get(), "widgetDataLoggingCfg");
    auto *co2 = child<QCheckBox>(page.get(), "sensorCO2Enabled");
    auto *aq = child<QCheckBox>(page.get(), "sensorAQEnabled");
    auto *th = child<QCheckBox>(page.get(), "sensorThEnabled");
    // frameCount() is the gauge for how many ways the logging panel counts. It is compared with
    // itself and not with fixed numbers, so the test rests on ways coming and going and not on the
    // frame arithmetic.
    const int fourWays = logging->frameCount(4, 3);

    co2->setChecked(false);
    for (const char *name : {"wThresholdCo2", "AqLedIndicator", "wdgAqLedTholdCfg",
                             "spinbox_SCD4xAltitude", "label_CO2_value", "txt_aqLed"})
        QVERIFY2(!child<QWidget>(page.get(), name)->isEnabled(), name);
    // The calibration and self-calibration rows keep their state.
    QVERIFY(child<QWidget>(page.get(), "Clibr_button")->isEnabled());
    QVERIFY(child<QWidget>(page.get(), "comboBox_ASC")->isEnabled());
    const int threeWays = logging->frameCount(4, 3);
    QVERIFY(threeWays < fourWays);
    // Each sensor box removes its own ways once.
    co2->setChecked(true);
    QCOMPARE(logging->frameCount(4, 3), fourWays);
    // Air quality off gives the same count as CO2 off did, as the two boxes stand for one way
    // each. Temperature and humidity share a box, which is why the count falls further once that
    // box is off.
    aq->setChecked(false);
    QVERIFY(!child<QWidget>(page.get(), "wThresholdVoc")->isEnabled());
    QCOMPARE(logging->frameCount(4, 3), threeWays);
    th->setChecked(false);
    QVERIFY(logging->frameCount(4, 3) < threeWays);
    for (const char *name : {"wThresholdTemp", "wThresholdHum", "doubleSpinBox_sensor1Offset",
                             "doubleSpinBox_sensor1Coef", "label_lastTemp", "txt_tempCalib"})
        QVERIFY2(!child<QWidget>(page.get(), name)->isEnabled(), name);
    th->setChecked(true);
    aq->setChecked(true);
    QCOMPARE(logging->frameCount(4, 3), fourWays);
    QVERIFY(child<QWidget>(page.get(), "wThresholdTemp")->isEnabled());
    QVERIFY(child<QWidget>(page.get(), "wdgAqLedTholdCfg")->isEnabled());

    // Below 1.0.0 the LED zones stay disabled whatever the CO2 box.
    auto old = offline(0x0FF, 5);
    // Off and on again makes the page run its enabling rule. The CO2 box brings the LED indicator
    // back, but the revision still holds the zones disabled.
    child<QCheckBox>(old.get(), "sensorCO2Enabled")->setChecked(false);
    child<QCheckBox>(old.get(), "sensorCO2Enabled")->setChecked(true);
    QVERIFY(child<QWidget>(old.get(), "AqLedIndicator")->isEnabled());
    QVERIFY(!child<QWidget>(old.get(), "wdgAqLedTholdCfg")->isEnabled());
}

void TestZentaAir::samplingRangeWithSelfCalibration()
{
    auto page = offline(0x109, 5);
    auto *asc = child<QComboBox>(page.get(), "comboBox_ASC");
    auto *co2 = child<QCheckBox>(page.get(), "sensorCO2Enabled");
    // With the self-calibration off, the number of samples does not limit the period. The value 4
    // is set now so that the limit that follows, 4 hours, can be told from the 2 hours after it.
    child<QSpinBox>(page.get(), "spinBox_NbSamples")->setValue(4);
    QCOMPARE(hourMaximum(page.get()), 255);

    // Self-calibration on: at most one hour a sample.
    asc->setCurrentIndex(1);
    QCOMPARE(hourMaximum(page.get()), 4);
    child<QSpinBox>(page.get(), "spinBox_NbSamples")->setValue(2);
    QCOMPARE(hourMaximum(page.get()), 2);
    // The limit needs both the self-calibration and the CO2 sensor. Without the sensor it is
    // lifted, whatever the combo says.
    co2->setChecked(false);
    QCOMPARE(hourMaximum(page.get()), 255);
    // The samples change while the limit is lifted. When the sensor comes back the bound must be
    // worked out from the 4 samples of now; a remembered one would still be 2.
    child<QSpinBox>(page.get(), "spinBox_NbSamples")->setValue(4);
    co2->setChecked(true);
    QCOMPARE(hourMaximum(page.get()), 4);
    asc->setCurrentIndex(0);
    QCOMPARE(hourMaximum(page.get()), 255);
}

void TestZentaAir::loadAppliesSamplingRangeAtTheEnd()
{
    auto page = offline(0x109, 5);
    // Self-calibration every week, 4 samples every 5 hours: taken whole while loading,
    // then held to the 4-hour limit.
    load(page.get(), {OrqParam(35, hex("01")), OrqParam(21, hex("0b")),
                      OrqParam(20, hex("032c01"), 0)});
    QCOMPARE(child<QSpinBox>(page.get(), "spinBox_NbSamples")->value(), 4);
    QCOMPARE(hourMaximum(page.get()), 4);
    auto *logging = child<WdgDataLoggingCfg>(page.get(), "widgetDataLoggingCfg");
    // 032c01 is 3, so 4 samples, and 0x012c, so 300 minutes. Four samples allow 4 hours, and the
    // panel shows 240 minutes where the device has 300. The shown period and the bytes kept for
    // writing are two separate things.
    QCOMPARE(int(logging->statementPeriodMinutes()), 240);
    // What the device holds goes back as read until the user edits the period.
    QCOMPARE(writtenData(page.get(), 20).toHex(), QByteArray("032c01"));
    // From the first edit on, the panel decides: 4 samples are still 03, and 120 minutes are 7800.
    setStatementPeriod(page.get(), 120);
    QCOMPARE(writtenData(page.get(), 20).toHex(), QByteArray("037800"));
}

void TestZentaAir::readPeriodBeyondSelfCalibrationLimit_data()
{
    // The first byte 00 is one sample. 7f00 is 127 minutes, ff00 is 255 and 1401 is 0x0114, or
    // 276. The three are above the 60 minutes allowed, so what the panel shows cannot be what the
    // device holds.
    QTest::addColumn<QByteArray>("logging");
    // One sample: at most an hour while the CO2 self-calibration runs.
    QTest::newRow("127 min") << hex("007f00");
    QTest::newRow("255 min") << hex("00ff00");
    QTest::newRow("276 min") << hex("001401");
}

void TestZentaAir::readPeriodBeyondSelfCalibrationLimit()
{
    QFETCH(QByteArray, logging);
    auto page = offline(0x109, 5);
    load(page.get(), {OrqParam(35, hex("02")), OrqParam(20, logging, 0)});
    QCOMPARE(writtenData(page.get(), 20).toHex(), logging.toHex());
    // Read again over itself, as a second read of the same device.
    load(page.get(), {OrqParam(35, hex("02")), OrqParam(20, logging, 0)});
    QCOMPARE(writtenData(page.get(), 20).toHex(), logging.toHex());
}

void TestZentaAir::statementPeriodLimitsCheckPeriod()
{
    auto page = offline(0x109, 5);
    auto *minutes = child<QSpinBox>(page.get(), "tholdCheck_minutes");
    auto *seconds = child<QSpinBox>(page.get(), "tholdCheck_seconds");
    QVERIFY(!child<QGroupBox>(page.get(), "groupBox_4")->isEnabled());
    // The check period has to stay below the statement period, so the minutes stop at 89 for a
    // period of 90.
    setStatementPeriod(page.get(), 90);
    QCOMPARE(minutes->maximum(), 89);
    // With a period of one minute there are no whole minutes left, and the longest check period is
    // 59 seconds. In steps of ten seconds that is written as 5, rounded down; rounding up would
    // give 60 seconds, the statement period itself.
    setStatementPeriod(page.get(), 1);
    QCOMPARE(int(child<WdgDataLoggingCfg>(page.get(), "widgetDataLoggingCfg")->statementPeriodMinutes()), 1);
    QCOMPARE(minutes->maximum(), 0);
    QCOMPARE(seconds->value(), 59);
    QCOMPARE(writtenData(page.get(), 27).toHex(), QByteArray("05"));
}

void TestZentaAir::checkPeriodWithItsStatementPeriod_data()
{
    QTest::addColumn<bool>("checkFirst");
    QTest::newRow("check period first") << true;
    QTest::newRow("statement period first") << false;
}

void TestZentaAir::checkPeriodWithItsStatementPeriod()
{
    QFETCH(bool, checkFirst);
    // A page showing 10 minutes takes a file of 60 minutes and a check every 15.
    auto page = offline(0x109, 5);
    // With 10 minutes on show, the bound for the check period is under 10 minutes. If it were
    // applied as each record arrives, the 15 minutes would be cut when they come first. 5a is 90
    // steps of ten seconds, 900 seconds or 15 minutes.
    setStatementPeriod(page.get(), 10);
    const OrqParam check(27, hex("5a"));
    const OrqParam logging(20, hex("003c00"), 0);
    // Both orders must end the same, so the bound may not depend on which record the list or the
    // file has first.
    load(page.get(), checkFirst ? QList<OrqParam>{check, logging} : QList<OrqParam>{logging, check});
    QCOMPARE(int(child<WdgDataLoggingCfg>(page.get(), "widgetDataLoggingCfg")->statementPeriodMinutes()), 60);
    QCOMPARE(child<QSpinBox>(page.get(), "tholdCheck_minutes")->value(), 15);
    QCOMPARE(child<QSpinBox>(page.get(), "tholdCheck_seconds")->value(), 0);
    QCOMPARE(writtenData(page.get(), 27).toHex(), QByteArray("5a"));
}

// A logging record the panel cannot show goes back as read, and the check period read
// with it too; a statement period the user sets ends both, and the check period stays
// below it.
void TestZentaAir::userPeriodOverKeptRecordBoundsCheckPeriod()
{
    auto page = offline(0x109, 5);
    // The statement period read is 0 minutes, below any check period. 86 is 134 steps, 1340
    // seconds or 22 min 20 s, and is kept as read while nobody edits.
    load(page.get(), {OrqParam(20, hex("000000"), 0), OrqParam(27, hex("86"))});
    QCOMPARE(writtenData(page.get(), 27).toHex(), QByteArray("86"));
    auto *minutes = child<QSpinBox>(page.get(), "spinBox_StatemenPeriodM");
    // The hours are set even though they may be 0 already, so the edit that counts is the 13
    // minutes. From then on the statement period is the user's and bounds the check period.
    child<QSpinBox>(page.get(), "spinBox_StatemenPeriodH")->setValue(0);
    minutes->setValue(13);
    QCOMPARE(int(child<WdgDataLoggingCfg>(page.get(), "widgetDataLoggingCfg")->statementPeriodMinutes()), 13);
    // 22 min 20 s read: 12 min 20 s, the longest below 13 min with the seconds read.
    QCOMPARE(child<QSpinBox>(page.get(), "tholdCheck_minutes")->value(), 12);
    // 12 min 20 s is 740 seconds, or 74 steps of ten: 4a.
    QCOMPARE(writtenData(page.get(), 27).toHex(), QByteArray("4a"));
}

void TestZentaAir::revisionControls_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<bool>("zonesEnabled");
    QTest::addColumn<bool>("nightBox");
    QTest::addColumn<bool>("calibration");
    QTest::addColumn<bool>("selfCalibration");

    // The rows stand on both sides of the steps: zones and night mode from 1.0.0, calibration from
    // 1.0.6, self-calibration from 1.0.9.
    QTest::newRow("0.F.F") << 0x0FF << false << false << false << false;
    QTest::newRow("1.0.0") << 0x100 << true << true << false << false;
    QTest::newRow("1.0.5") << 0x105 << true << true << false << false;
    QTest::newRow("1.0.6") << 0x106 << true << true << true << false;
    QTest::newRow("1.0.8") << 0x108 << true << true << true << false;
    QTest::newRow("1.0.9") << 0x109 << true << true << true << true;
    QTest::newRow("2.0.0") << 0x200 << true << true << true << true;
}

void TestZentaAir::revisionControls()
{
    QFETCH(int, rev);
    QFETCH(bool, zonesEnabled);
    QFETCH(bool, nightBox);
    QFETCH(bool, calibration);
    QFETCH(bool, selfCalibration);

    auto page = offline(rev, 5);
    QCOMPARE(child<QToolBox>(page.get(), "toolBox")->currentIndex(), 1);
    // The two ways of refusing differ: the LED zones stay on show but disabled, while the
    // night-mode box and the calibration rows are hidden.
    QCOMPARE(child<QWidget>(page.get(), "wdgAqLedTholdCfg")->isEnabled(), zonesEnabled);
    QCOMPARE(!child<QWidget>(page.get(), "checkBox_nightMode")->isHidden(), nightBox);
    QCOMPARE(!child<QWidget>(page.get(), "label_nightMode")->isHidden(), nightBox);
    // The night-mode times stay on show.
    QVERIFY(!child<QWidget>(page.get(), "timeEdit_startNightMode")->isHidden());
    for (const char *name : {"Clibr_button", "txt_Co2Calibr", "spinbox_SCD4xTragetCalibr"})
        QCOMPARE(!child<QWidget>(page.get(), name)->isHidden(), calibration);
    for (const char *name : {"label_ASC", "comboBox_ASC"})
        QCOMPARE(!child<QWidget>(page.get(), name)->isHidden(), selfCalibration);
    // The page writes parameter 35 exactly where its combo is on show, so that the user can see
    // whatever is sent.
    QCOMPARE(writtenIds(page.get()).contains(35), selfCalibration);
    auto *altitude = child<QSpinBox>(page.get(), "spinbox_SCD4xAltitude");
    QCOMPARE(altitude->maximum(), 9000);
    QCOMPARE(altitude->suffix(), QStringLiteral(" meters"));
}

void TestZentaAir::nightModeBoxEnablesTimes()
{
    auto page = offline(0x109, 5);
    auto *box = child<QCheckBox>(page.get(), "checkBox_nightMode");
    auto *start = child<QTimeEdit>(page.get(), "timeEdit_startNightMode");
    auto *stop = child<QTimeEdit>(page.get(), "timeEdit_stopNightMode");
    QCOMPARE(start->time(), QTime(20, 0));
    QCOMPARE(stop->time(), QTime(4, 0));
    // Enabled as built, although the box is unchecked; a record with night mode off
    // changes no state of the box, so the times stay enabled.
    QVERIFY(!box->isChecked());
    QVERIFY(start->isEnabled() && stop->isEnabled());
    // The box is unchecked already, and unchecking it again emits no signal. The slot that
    // disables the times does not run.
    load(page.get(), {OrqParam(32, hex("0020000600"), 0)});
    QVERIFY(start->isEnabled());
    // Checked and then unchecked, the box does change state, and now the times are disabled.
    box->setChecked(true);
    box->setChecked(false);
    QVERIFY(!start->isEnabled() && !stop->isEnabled());
    // This record turns the night mode on, so the box changes and enables the times again without
    // a click. The flag 80 is enough for that; it need not be ff.
    load(page.get(), {OrqParam(32, hex("0020000680"), 0)});
    QVERIFY(box->isChecked());
    QVERIFY(start->isEnabled() && stop->isEnabled());
}

void TestZentaAir::nightModeKeptWhateverTheDate_data()
{
    QTest::addColumn<QByteArray>("tz");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QDateTime>("readAt");
    QTest::addColumn<QDateTime>("applyAt");
    QTest::addColumn<bool>("switchOver");

    // Read on a Friday evening, applied on the Monday after the clocks changed.
    QTest::newRow("Paris, spring") << QByteArray(Paris) << hex("00220005ff") << utc(2026, 3, 27, 18)
                                   << utc(2026, 3, 30, 7) << false;
    // 21:00 UTC is 23:00 in Paris while summer time runs. On the Monday after the change, 23:00
    // converted afresh would be 22:00 UTC, so a page that rebuilt the bytes from its controls
    // would move the start by an hour.
    QTest::newRow("Paris, autumn") << QByteArray(Paris) << hex("00210004ff") << utc(2026, 10, 23, 17)
                                   << utc(2026, 10, 26, 8) << false;
    QTest::newRow("New York, spring") << QByteArray(NewYork) << hex("00030011ff") << utc(2026, 3, 6, 23)
                                      << utc(2026, 3, 9, 13) << false;
    // The change is half an hour here, so a record converted afresh would differ in its minutes
    // and not in its hours.
    QTest::newRow("Lord Howe, autumn") << QByteArray(LordHowe) << hex("00120019ff")
                                       << utc(2026, 4, 3, 8) << utc(2026, 4, 5, 22) << false;
    // 9999 forms no time, so it cannot be rebuilt from a control at all. It must come back from
    // the bytes that were read.
    QTest::newRow("Paris, spring, start no time") << QByteArray(Paris) << hex("99990005ff")
                                                  << utc(2026, 3, 27, 18) << utc(2026, 3, 30, 7) << false;
    QTest::newRow("Paris, spring, switched off") << QByteArray(Paris) << hex("00220005ff")
                                                 << utc(2026, 3, 27, 18) << utc(2026, 3, 30, 7) << true;
    // Around a change, at an hour whose UTC date is not the local one, the user only
    // switches the night mode off.
    QTest::newRow("New York, Saturday 20:00") << QByteArray(NewYork) << hex("00030011ff")
                                              << utc(2026, 3, 8, 1) << utc(2026, 3, 8, 1) << true;
    QTest::newRow("Paris, Sunday 00:30") << QByteArray(Paris) << hex("00210004ff")
                                         << utc(2026, 3, 28, 23, 30) << utc(2026, 3, 28, 23, 30) << true;
    QTest::newRow("Chatham, Sunday 00:45") << QByteArray(Chatham) << hex("00100017ff")
                                           << utc(2026, 4, 4, 11) << utc(2026, 4, 4, 11) << true;
    QTest::newRow("Lord Howe, Sunday 00:30") << QByteArray(LordHowe) << hex("00120019ff")
                                             << utc(2026, 4, 4, 13, 30) << utc(2026, 4, 4, 13, 30) << true;
    // The flag starts at 00 here and the user turns the night mode on, two days after the read and
    // after the change. The times must not follow the switch.
    QTest::newRow("Lord Howe, switched on") << QByteArray(LordHowe) << hex("0012001900")
                                            << utc(2026, 4, 4, 13, 30) << utc(2026, 4, 6, 13, 30) << true;
}

void TestZentaAir::nightModeKeptWhateverTheDate()
{
    QFETCH(QByteArray, tz);
    QFETCH(QByteArray, record);
    QFETCH(QDateTime, readAt);
    QFETCH(QDateTime, applyAt);
    QFETCH(bool, switchOver);

    // A time nobody edited goes back as the device's bytes; the switch moves byte 4 only.
    setTimeZone(tz.constData());
    fillDevice(dev, 0x109, 5);
    // The record goes to the device and the clock to the moment of reading before the page is
    // plugged, since the plug is when the times are converted for display.
    dev->setParam(32, record, true);
    setNow(readAt);
    auto page = plug(dev);
    // Moves the clock with the page still open, like a window left open over the weekend. Nothing
    // is read again in between.
    setNow(applyAt);
    auto *box = child<QCheckBox>(page.get(), "checkBox_nightMode");
    if (switchOver)
        box->click();
    // The expected record is the one read, with the flag byte replaced if the user switched. The
    // four time bytes are expected unchanged in every row.
    QByteArray expected = record;
    if (switchOver)
        expected[4] = char(box->isChecked() ? 0xFF : 0x00);
    QCOMPARE(writtenData(page.get(), 32).toHex(), expected.toHex());
    QCOMPARE(page->apply(), 0);
    QCOMPARE(dev->param(32).toHex(), expected.toHex());
    // Once more, a week later: the page's new reading is what it wrote.
    setNow(applyAt.addDays(7));
    QCOMPARE(page->apply(), 0);
    QCOMPARE(dev->param(32).toHex(), expected.toHex());
    QCOMPARE(boxes->count(), 0);
}

void TestZentaAir::nightModeEditInChangedHour_data()
{
    QTest::addColumn<QByteArray>("tz");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QByteArray>("startBytes");

    // A start the clocks skip today, converted with the offset in force at the apply:
    // before or after the change.
    QTest::newRow("Paris 02:30, at 01:00") << QByteArray(Paris) << utc(2026, 3, 29, 0) << QTime(2, 30)
                                           << hex("3001");
    // After the change Paris is two hours ahead, so 02:30 is 00:30 UTC. At 01:00, before it, the
    // offset is one hour and the same typed time is 01:30 UTC.
    QTest::newRow("Paris 02:30, at 10:00") << QByteArray(Paris) << utc(2026, 3, 29, 8) << QTime(2, 30)
                                           << hex("3000");
    // After the change New York is four hours behind, so 02:30 is 06:30 UTC; with the five hours
    // of the row below it is 07:30.
    QTest::newRow("New York 02:30, at 10:00") << QByteArray(NewYork) << utc(2026, 3, 8, 14)
                                              << QTime(2, 30) << hex("3006");
    QTest::newRow("New York 02:30, at 01:00") << QByteArray(NewYork) << utc(2026, 3, 8, 6)
                                              << QTime(2, 30) << hex("3007");
    // The moment is 10:00 local time, already 13:45 ahead of UTC. 03:00 less 13:45 is 13:15 on the
    // day before, so 1513.
    QTest::newRow("Chatham 03:00") << QByteArray(Chatham) << utc(2026, 9, 26, 20, 15) << QTime(3, 0)
                                   << hex("1513");
    // At 10:00 local time the offset is 11 hours: 02:15 less 11:00 is 15:15 on the day before.
    QTest::newRow("Lord Howe 02:15") << QByteArray(LordHowe) << utc(2026, 10, 3, 23) << QTime(2, 15)
                                     << hex("1515");
    // One the clocks repeat: the instant of the offset in force.
    QTest::newRow("Paris 02:30 twice, at 01:00") << QByteArray(Paris) << utc(2026, 10, 24, 23)
                                                 << QTime(2, 30) << hex("3000");
    // The second 02:30 of that night is in winter time, one hour ahead, hence 01:30 UTC. The row
    // above, still in summer time, gives 00:30.
    QTest::newRow("Paris 02:30 twice, at 10:00") << QByteArray(Paris) << utc(2026, 10, 25, 9)
                                                 << QTime(2, 30) << hex("3001");
}

void TestZentaAir::nightModeEditInChangedHour()
{
    QFETCH(QByteArray, tz);
    QFETCH(QDateTime, now);
    QFETCH(QTime, start);
    QFETCH(QByteArray, startBytes);

    setTimeZone(tz.constData());
    setNow(now);
    fillDevice(dev, 0x109, 5);
    dev->setParam(32, hex("00220005ff"), true);
    auto page = plug(dev);
    // Typed as a user types it, hours then minutes.
    auto *edit = child<QTimeEdit>(page.get(), "timeEdit_startNightMode");
    // The item with the night-mode times must be on top and the window exposed, or the edit could
    // not take the focus and the keys.
    child<QToolBox>(page.get(), "toolBox")->setCurrentIndex(2);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    edit->setFocus();
    // The typing starts in the hours section; once two digits are in, the edit moves on to the
    // minutes. The page therefore sees the start with new hours and old minutes on the way, which
    // must not disturb the stop. Tab ends the entry.
    edit->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(edit, start.toString(QStringLiteral("HHmm")));
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(edit->time(), start);
    QCOMPARE(page->apply(), 0);
    // The stop the user left stays the device's.
    QCOMPARE(dev->param(32).toHex(), (startBytes + hex("0005ff")).toHex());
    // What the device took reads back as the time the user set, and goes again as is.
    QCOMPARE(edit->time(), start);
    // The start just written is now the device's own. Applying again with no edit in between must
    // send those bytes and not convert the time once more.
    dev->clearWrites();
    QCOMPARE(page->apply(), 0);
    QCOMPARE(dev->param(32).toHex(), (startBytes + hex("0005ff")).toHex());
    QCOMPARE(boxes->count(), 0);
}

void TestZentaAir::nightModeBothWaysEveryDay_data()
{
    QTest::addColumn<QByteArray>("tz");
    QTest::newRow("Paris") << QByteArray(Paris);
    QTest::newRow("New York") << QByteArray(NewYork);
    QTest::newRow("Lord Howe") << QByteArray(LordHowe);
    QTest::newRow("Chatham") << QByteArray(Chatham);
}

void TestZentaAir::nightModeBothWaysEveryDay()
{
    QFETCH(QByteArray, tz);

    // Every day of a year, at hours on both sides of the UTC midnight: a record read is
    // shown and goes back as read; a time the user sets goes as the UTC time that reads
    // back as it, the same moment.
    setTimeZone(tz.constData());
    auto page = offline(0x109, 5);
    auto *start = child<QTimeEdit>(page.get(), "timeEdit_startNightMode");
    auto *stop = child<QTimeEdit>(page.get(), "timeEdit_stopNightMode");
    // 2026 has both changes of every zone in the table. The loop covers 366 days, one more than
    // the year has.
    const QDateTime first = utc(2026, 1, 1, 0);
    // Steps of five hours share no factor with 24, so 24 steps in a row meet all 24 hours of the
    // day, in five days. Both sides of midnight UTC come up throughout the year.
    for (int hours = 0; hours < 366 * 24; hours += 5) {
        const QDateTime now = first.addSecs(qint64(hours) * 3600);
        setNow(now);
        // The offset in force at the clock's moment, summer time included. It comes from Qt and
        // not from the page, so it is an independent reference.
        const int offset = now.toLocalTime().offsetFromUtc();
        // The device's times move with the day so that each hour of the UTC day shows.
        const int minute = (hours / 5) % 60;
        // Step 13, for example, gives a start of 13:13 and a stop of 22:46. The stop lies nine
        // hours on, and its minutes run the other way, so the two times cannot be mixed up
        // unnoticed.
        const QTime deviceStart((hours / 5) % 24, minute);
        const QTime deviceStop((hours / 5 + 9) % 24, 59 - minute);
        const QByteArray record = OrqZentaAir::nightModeBytes(deviceStart, deviceStop, true);
        load(page.get(), {OrqParam(32, record, 0)});
        const QString at = now.toString(Qt::ISODate) + " " + record.toHex();
        // QTime::addSecs() wraps at midnight, as the page must: 23:23 UTC is shown as 00:23 in
        // Paris in winter.
        QVERIFY2(start->time() == deviceStart.addSecs(offset), qPrintable(at));
        QVERIFY2(stop->time() == deviceStop.addSecs(offset), qPrintable(at));
        QVERIFY2(writtenData(page.get(), 32) == record, qPrintable(at));

        // Between 1 h and 1 h 59 before the shown time, so it is a change in every round. With a
        // shown start of 14:13 at minute 13, the user sets 13:00.
        const QTime typed = start->time().addSecs(-3600 - 60 * minute);
        start->setTime(typed);
        const QByteArray sent = writtenData(page.get(), 32);
        // Bytes 2 to 4 are the stop and the flag. Editing the start must leave them as read.
        QVERIFY2(sent.mid(2) == record.mid(2), qPrintable(at));
        load(page.get(), {OrqParam(32, sent, 0)});
        // Closes the loop: the bytes sent for a typed time must show that same time when read at
        // the same moment, and then go back unchanged.
        QVERIFY2(start->time() == typed, qPrintable(at + " " + sent.toHex()));
        QVERIFY2(writtenData(page.get(), 32) == sent, qPrintable(at + " " + sent.toHex()));
    }
}

void TestZentaAir::nightModeEditMovesItsFieldOnly_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QByteArray>("expected");

    // Paris in winter, one hour ahead: a start set to 23:00 is 22:00 UTC, a stop set to
    // 06:05 is 05:05.
    QTest::newRow("start no time, switched off") << hex("99990005ff") << "switch" << hex("9999000500");
    // 6022 is 22 hours and 60 minutes, which is no time although its digits are decimal. The
    // switch turns the flag into ff and leaves the start as it is.
    QTest::newRow("60 minutes, switched on") << hex("6022000500") << "switch" << hex("60220005ff");
    QTest::newRow("hour 24, stop set") << hex("00240005ff") << "stop" << hex("00240505ff");
    QTest::newRow("stop ff, start set") << hex("0021ffffff") << "start" << hex("0022ffffff");
    QTest::newRow("flag 01, start set") << hex("0021000501") << "start" << hex("0022000501");
    QTest::newRow("flag 80, stop set") << hex("0021000580") << "stop" << hex("0021050580");
    // The click gives ff, so 7f was read as off, where 80 and 99 read as on. Just as in the other
    // rows, the flag is kept byte for byte until somebody uses the switch.
    QTest::newRow("flag 7f, switched on") << hex("002100057f") << "switch" << hex("00210005ff");
}

void TestZentaAir::nightModeEditMovesItsFieldOnly()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, edit);
    QFETCH(QByteArray, expected);

    // What the user did not touch, a time its digits do not form or the switch byte's
    // value, goes back as read; the control edited writes its own bytes only.
    setTimeZone(Paris);
    setNow(utc(2026, 1, 15, 12));
    auto page = offline(0x109, 5);
    load(page.get(), {OrqParam(32, record, 0)});
    // Checked before the edit too, so that a difference found later comes from the edit and not
    // from the load.
    QCOMPARE(writtenData(page.get(), 32).toHex(), record.toHex());
    if (edit == "switch")
        child<QCheckBox>(page.get(), "checkBox_nightMode")->click();
    else if (edit == "start")
        child<QTimeEdit>(page.get(), "timeEdit_startNightMode")->setTime(QTime(23, 0));
    else
        child<QTimeEdit>(page.get(), "timeEdit_stopNightMode")->setTime(QTime(6, 5));
    QCOMPARE(writtenData(page.get(), 32).toHex(), expected.toHex());
    // Read again as written, it goes back as it came.
    load(page.get(), {OrqParam(32, expected, 0)});
    QCOMPARE(writtenData(page.get(), 32).toHex(), expected.toHex());
}

void TestZentaAir::nightModeTypedBackAfterClockChange()
{
    // Read on the Friday before summer time, 23:00 and 06:00 in Paris; on the Monday the
    // user types another start, then the one shown again, and sets the stop: the start
    // goes back as the device's bytes, the stop as 07:30 in summer time.
    setTimeZone(Paris);
    fillDevice(dev, 0x109, 5);
    dev->setParam(32, hex("00220005ff"), true);
    setNow(utc(2026, 3, 27, 18));
    auto page = plug(dev);
    setNow(utc(2026, 3, 30, 7));
    child<QToolBox>(page.get(), "toolBox")->setCurrentIndex(2);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    auto *start = child<QTimeEdit>(page.get(), "timeEdit_startNightMode");
    auto *stop = child<QTimeEdit>(page.get(), "timeEdit_stopNightMode");
    QCOMPARE(start->time(), QTime(23, 0));
    // Types a time as a user does, digit by digit from the hours on, and leaves the field with
    // Tab. The item that holds the edit must be on top and the window exposed.
    const auto type = [](QTimeEdit *edit, const char *digits) {
        edit->setFocus();
        edit->setSelectedSection(QDateTimeEdit::HourSection);
        QTest::keyClicks(edit, QString::fromLatin1(digits));
        QTest::keyClick(edit, Qt::Key_Tab);
    };
    type(start, "2145");
    QCOMPARE(start->time(), QTime(21, 45));
    // The time on show again is the one that was read. Converted afresh in summer time it would be
    // 21:00 UTC, 0021; the page must find that it matches the reading and send the device's 0022.
    type(start, "2300");
    // The stop is a real change and takes the offset of the day: 07:30 less two hours is 05:30, so
    // 3005.
    type(stop, "0730");
    QCOMPARE(stop->time(), QTime(7, 30));
    QCOMPARE(page->apply(), 0);
    QCOMPARE(dev->param(32).toHex(), QByteArray("00223005ff"));
    QCOMPARE(boxes->count(), 0);
}

// ---- Against the emulated device ----------------------------------------------------

void TestZentaAir::plugReadEditApply()
{
    // Revision 2.0.0 with module 14 brings the largest set of parameters, so the plug reads every
    // kind of record that fillDevice() can give.
    fillDevice(dev, 0x200, 14);
    dev->setSub33Refused(true);
    auto page = plug(dev);
    QCOMPARE(page->orqType(), 22);
    // The device could switch between LoRaWAN and Sigfox; this page keeps to the
    // technology of the record it read.
    QVERIFY(page->loRaSigfoxSwitchAllowed());
    QCOMPARE(child<QComboBox>(page.get(), "comboBoxRadioMode")->findText(QStringLiteral("Sigfox")), -1);
    // First live reading, taken at once.
    QCOMPARE(child<QLabel>(page.get(), "label_lastTemp")->text(), QString::fromUtf8("24.0 °C"));
    QCOMPARE(child<QLabel>(page.get(), "label_lastHum")->text(), QStringLiteral("50 %RH"));
    QCOMPARE(child<QLabel>(page.get(), "label_voc_index")->text(), QStringLiteral("100"));
    QCOMPARE(child<QLabel>(page.get(), "label_CO2_value")->text(), QStringLiteral("800 ppm"));

    QCOMPARE(child<QSpinBox>(page.get(), "spinbox_SCD4xAltitude")->value(), 1234);
    QCOMPARE(child<QComboBox>(page.get(), "comboBox_ASC")->currentIndex(), 1);
    QVERIFY(child<QCheckBox>(page.get(), "AqLedIndicator")->isChecked());
    QVERIFY(child<QCheckBox>(page.get(), "checkBox_nightMode")->isChecked());
    QCOMPARE(child<WdgThresholdCfg>(page.get(), "wThresholdCo2")->high(), 2000.0);
    QCOMPARE(child<QSpinBox>(page.get(), "spinBox_repeatNb")->value(), 2);

    // Three edits of different kinds go out in one apply. 350 is 0x015e, so 5e01, and 35000 is
    // 0x88b8, so b888, a value above the signed range. Air quality off takes 0x02 out of 0x0b and
    // leaves 09.
    child<QSpinBox>(page.get(), "spinbox_SCD4xAltitude")->setValue(350);
    child<WdgThresholdCfg>(page.get(), "wThresholdCo2")->setHigh(35000);
    child<QCheckBox>(page.get(), "sensorAQEnabled")->setChecked(false);
    QCOMPARE(page->apply(), 0);
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(dev->param(29).toHex(), QByteArray("5e01"));
    QCOMPARE(dev->param(30).left(2).toHex(), QByteArray("b888"));
    QCOMPARE(dev->param(21).toHex(), QByteArray("09"));
    QCOMPARE(dev->restartCount(), 0);
}

void TestZentaAir::readThenApplyChangesNothing()
{
    fillDevice(dev, 0x200, 14);
    dev->setParam(3, hex("04"));  // every 10 minutes: no item in the combo
    dev->setParam(35, hex("07")); // a self-calibration period the page does not know
    dev->setParam(11, hex("01"));
    auto page = plug(dev);
    // A copy of all that the device holds, parameters 33 and 34 included, which the page does not
    // write. The comparison at the end is with the device and not with what the page shows.
    QMap<quint8, QByteArray> before;
    for (quint8 id : dev->paramIds())
        before[id] = dev->param(id);
    // Cleared so that the check on writes() counts the apply alone. Without that check, a page
    // that sent nothing would pass as one that changes nothing.
    dev->clearWrites();
    // Whichever tool-box item is on top.
    child<QToolBox>(page.get(), "toolBox")->setCurrentIndex(2);
    QCOMPARE(page->apply(), 0);
    QVERIFY(!dev->writes().isEmpty());
    for (quint8 id : dev->paramIds())
        QCOMPARE(QString::number(id) + ":" + dev->param(id).toHex(),
                 QString::number(id) + ":" + before.value(id).toHex());
    QCOMPARE(dev->restartCount(), 0);
}

void TestZentaAir::calibration_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("sent"); // empty: nothing sent

    // The request is the code 11 and the target with its low byte first: 400 is 0x0190, so 9001,
    // and 5000 is 0x1388, so 8813.
    QTest::newRow("400 ppm") << 400 << int(QMessageBox::Ok) << hex("119001");
    QTest::newRow("5000 ppm") << 5000 << int(QMessageBox::Ok) << hex("118813");
    QTest::newRow("cancelled") << 400 << int(QMessageBox::Cancel) << QByteArray();
    QTest::newRow("closed") << 400 << -1 << QByteArray();
}

void TestZentaAir::calibration()
{
    QFETCH(int, target);
    QFETCH(int, answer);
    QFETCH(QByteArray, sent);

    fillDevice(dev, 0x109, 5);
    // The answer must be ready before the button is pressed. The request itself is looked at
    // afterwards, in the device's list.
    dev->setSysHandler(0x11, [](const QByteArray &) { return EmulatedDevice::SysAnswer::ok(); });
    auto page = plug(dev);
    child<QSpinBox>(page.get(), "spinbox_SCD4xTragetCalibr")->setValue(target);
    // Requests already made while plugging are left out by counting from here.
    const int before = dev->sysRequests().size();
    // The answer is prepared before the click, since click() comes back only when the message box
    // is gone. With -1 no answer is prepared, and the box is closed without a choice.
    if (answer >= 0)
        boxes->answer(QMessageBox::StandardButton(answer));
    child<QPushButton>(page.get(), "Clibr_button")->click();
    // Exactly one box, the warning: a calibration that goes through adds no second message.
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QStringLiteral("Calibration Warning"));
    QCOMPARE(boxes->last().icon, QMessageBox::Warning);
    QVERIFY(boxes->last().text.contains(QStringLiteral("sensor must be powered on")));
    const QList<QByteArray> requests = dev->sysRequests().mid(before);
    if (sent.isEmpty()) {
        QVERIFY(requests.isEmpty());
    } else {
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().toHex(), sent.toHex());
    }
}

void TestZentaAir::liveValues_data()
{
    QTest::addColumn<quint8>("status");
    QTest::addColumn<QByteArray>("temperature");
    QTest::addColumn<QByteArray>("humidity");
    QTest::addColumn<QByteArray>("voc");
    QTest::addColumn<QByteArray>("co2");
    QTest::addColumn<QStringList>("texts");

    const QString degrees = QString::fromUtf8(" °C");
    // 38ff is 0xff38, or -200 as a signed number, so -2.0 °C. The VOC index and the CO2 are
    // unsigned: ffff is 65535 and 409c is 40000.
    QTest::newRow("values") << quint8(1) << hex("38ff") << hex("8813") << hex("ffff") << hex("409c")
                            << QStringList{"-2.0" + degrees, "50 %RH", "65535", "40000 ppm"};
    // No reading is taken for invalid on this page.
    QTest::newRow("0x8000") << quint8(1) << hex("0080") << hex("d711") << hex("0080") << hex("0000")
                            << QStringList{"-327.7" + degrees, "45.67 %RH", "32768", "0 ppm"};
    // A status other than 1 makes the answer unusable even when its bytes look right, since they
    // would be part of a value that is not complete.
    QTest::newRow("more follows") << quint8(2) << hex("38ff") << hex("8813") << hex("ffff")
                                  << hex("409c") << QStringList{"N/A", "N/A", "N/A", "N/A"};
    QTest::newRow("one byte") << quint8(1) << hex("38") << hex("88") << hex("ff") << hex("40")
                              << QStringList{"N/A", "N/A", "N/A", "N/A"};
    // Three bytes where two are expected. The row shows that one bad answer does not stop or blank
    // the other three readings.
    QTest::newRow("only the VOC index wrong") << quint8(1) << hex("38ff") << hex("8813")
                                              << hex("ffff00") << hex("409c")
                                              << QStringList{"-2.0" + degrees, "50 %RH", "N/A",
                                                             "40000 ppm"};
}

void TestZentaAir::liveValues()
{
    QFETCH(quint8, status);
    QFETCH(QByteArray, temperature);
    QFETCH(QByteArray, humidity);
    QFETCH(QByteArray, voc);
    QFETCH(QByteArray, co2);
    QFETCH(QStringList, texts);

    fillDevice(dev, 0x109, 5);
    // The plug takes a first reading with the normal values. The handlers below replace the
    // answers afterwards, so every label has a value that must change.
    auto page = plug(dev);
    const QList<QPair<quint8, QByteArray>> answers = {
        {20, temperature}, {21, humidity}, {23, voc}, {24, co2}};
    for (const auto &a : answers) {
        const QByteArray data = a.second;
        // The VOC row has a status of its own only in its own case.
        const quint8 s = status;
        // Captured by value: the handler is kept and runs in updateValues(), when the variables of
        // this round of the loop are gone.
        dev->setHandler(a.first, [=](const DeviceEmulator::Request &) {
            return QList<DeviceEmulator::Frame>{{s, data}};
        });
    }
    page->updateValues();
    QCOMPARE(child<QLabel>(page.get(), "label_lastTemp")->text(), texts.at(0));
    QCOMPARE(child<QLabel>(page.get(), "label_lastHum")->text(), texts.at(1));
    QCOMPARE(child<QLabel>(page.get(), "label_voc_index")->text(), texts.at(2));
    QCOMPARE(child<QLabel>(page.get(), "label_CO2_value")->text(), texts.at(3));
    // An answer with a wrong size or status is still an answer, so the link counts as good.
    QVERIFY(page->isLinkOk());
}

void TestZentaAir::liveValuesWhatever()
{
    // All four are read in order, whatever the sensor boxes, and paused while the
    // radio panel holds the link.
    fillDevice(dev, 0x109, 5);
    auto page = plug(dev);
    for (const char *name : {"sensorThEnabled", "sensorAQEnabled", "sensorCO2Enabled"})
        child<QCheckBox>(page.get(), name)->setChecked(false);
    // Drops the requests of the plug, so that the list holds one round of live values.
    dev->clearRequests();
    page->updateValues();
    QList<int> commands;
    for (const auto &r : dev->requests())
        commands << r.command;
    QCOMPARE(commands, QList<int>({20, 21, 23, 24}));

    auto *radio = child<WdgRadioCfg>(page.get(), "widgetRadioCfg");
    // The test sends the radio panel's own signal in its place. While it is on, updateValues()
    // must not reach the device at all, and once it is off the full round of four comes back.
    emit radio->preventOrqCommunications(true);
    dev->clearRequests();
    page->updateValues();
    QVERIFY(dev->requests().isEmpty());
    emit radio->preventOrqCommunications(false);
    page->updateValues();
    QCOMPARE(dev->requests().size(), 4);
}

void TestZentaAir::offlinePageSilent()
{
    auto page = offline(0x200, 14);
    QVERIFY(page->isOffline());
    // With no device there is nothing to read, and the label keeps the dashes it was built with
    // instead of turning to N/A.
    page->updateValues();
    QCOMPARE(child<QLabel>(page.get(), "label_CO2_value")->text(), QStringLiteral("--"));
    // Even confirmed, the calibration has no device to go to. One box is expected, the warning,
    // and no second one about a failure.
    boxes->answer(QMessageBox::Ok);
    child<QPushButton>(page.get(), "Clibr_button")->click();
    QCOMPARE(boxes->count(), 1);
}

// ---- Configuration files ------------------------------------------------------------

void TestZentaAir::saveAndLoad()
{
    fillDevice(dev, 0x200, 14);
    auto page = plug(dev);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("zentaair.oqf"));
    QFile file(path);
    QCOMPARE(page->saveToFile(&file), 0);

    // The file is read as JSON, apart from the page's own loader, so a mistake made the same way
    // in saving and loading would still show. Each entry stands under the parameter's name and
    // holds its id and its bytes in hex.
    const QJsonObject params = fileParams(path);
    const QList<OrqParam> saved = written(page.get());
    QCOMPARE(params.size(), saved.size());
    for (const OrqParam &p : saved) {
        const QJsonObject e = params.value(page->paramName(p.param())).toObject();
        QCOMPARE(e.value(QStringLiteral("param")).toInt(), int(p.param()));
        QCOMPARE(e.value(QStringLiteral("data")).toString(), QString::fromLatin1(p.data().toHex()));
    }

    child<QSpinBox>(page.get(), "spinbox_SCD4xAltitude")->setValue(10);
    child<QCheckBox>(page.get(), "sensorCO2Enabled")->setChecked(false);
    child<QComboBox>(page.get(), "comboBox_ASC")->setCurrentIndex(4);
    child<QTimeEdit>(page.get(), "timeEdit_stopNightMode")->setTime(QTime(7, 0));
    // Makes sure the edits really changed what would be written; otherwise the load below would
    // prove nothing.
    QVERIFY(written(page.get()) != saved);
    QFile again(path);
    // The loader returns how many parameters it took, and that must be the full number saved. The
    // night-mode stop set to 07:00 goes too: a loaded record replaces the user's edit.
    QCOMPARE(page->loadFromFile(&again, false), saved.size());
    QCOMPARE(written(page.get()), saved);
    QCOMPARE(boxes->count(), 0);

    // The same file in a page that never saw the device must give the same bytes, so nothing
    // needed is left behind in the first page.
    auto copy = offline(0x200, 14);
    QFile third(path);
    QCOMPARE(copy->loadFromFile(&third, false), saved.size());
    QCOMPARE(written(copy.get()), saved);
}

// Creates the application object, which widgets need, and runs the slots. The class is declared in
// a .cpp file, so the moc output has to be included below, after the class.
QTEST_MAIN(TestZentaAir)
#include "tst_zentaair.moc"
