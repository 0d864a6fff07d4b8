/*
 * Tests the OrqMano page from raw bytes to widgets and back, first offline and then against an
 * emulated device. The usual path is to build a page for a revision and a radio, load parameters
 * or set widgets, and compare the bytes the page would write. The device tests depend on an order:
 * fillDevice, then plug, which reads the configuration and takes a live reading, then edits, apply
 * or another poll. Percent values are in tenths from 1.0.1 on, temperatures in hundredths and the
 * check period in steps of ten seconds, all low byte first.
 */
#include <QtTest>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

#include "catalogue/OrqList.h"
#include "pages/probe/OrqMano.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"

// The gauge page: parameters by firmware revision and radio module, byte layouts, the
// data-logging limits, and the page against an emulated device.
class TestMano : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function and each data row, so rows cannot see what earlier ones
    // stored in the emulator.
    void init();
    void cleanup();

    // The _data ending ties a table to its test. Each column is fetched by name and type, so a
    // change in one function must be made in the other.
    void registry_data();
    void registry();
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void percentThresholdByRevision_data();
    void percentThresholdByRevision();
    void malformedValuesIgnored_data();
    void malformedValuesIgnored();
    void vibrationOff();
    void loggingLimits_data();
    void loggingLimits();
    void timestampComboChangesLimits();
    void fastPeriodShared();
    void frenchTexts();

    void plugReadEditApply();
    void readThenApplyChangesNothing();
    void liveValues_data();
    void liveValues();
    void livePausedForModemTransfers();
    void offlinePageSilent();

    void saveAndLoad();

private:
    // Created in init and deleted in cleanup. The boxes object is what lets a test check that the
    // page opened no message box, through a count of 0.
    EmulatedDevice *dev = nullptr;
    ModalHelper *boxes = nullptr;
};

namespace {

using PageKit::checkLivePausedForModem;
using PageKit::child;
using PageKit::countCommands;
using PageKit::fileParams;
using PageKit::hex;
using PageKit::load;
using PageKit::modeItems;
using PageKit::selectMode;
using PageKit::status;
using PageKit::written;
using PageKit::writtenData;
using PageKit::writtenIds;

// Creates a page without a device, for model 29. The tests that use it decide everything through
// the revision and the radio number.
std::unique_ptr<OrqMano> offline(int rev, int neb)
{
    return OrqPage::create<OrqMano>(29, 0, quint32(rev), quint32(neb));
}

// A gauge of the given revision and radio with a plausible configuration.
void fillDevice(EmulatedDevice *dev, int rev, int neb)
{
    // Uses the same model number, 29, as the offline pages, so bytes captured from one kind of
    // page mean the same to the other.
    dev->setIdentity(29, rev, neb, 0x0102, hex("0102030405060708"));
    dev->setParam(3, hex("05"));
    dev->setParam(4, hex("00"), true);
    dev->setParam(11, hex("00"));
    dev->setParam(20, hex("003c00"), true);
    // Percent threshold in tenths: 2003 is 800, or 80.0, c800 is 20.0 and 3200 is 5.0, then a
    // duration of 3 and no fast period. This scale holds from 1.0.1 on; on 1.0.0 the same bytes
    // would count as whole percent, so callers use 1.0.1 or later.
    dev->setParam(21, hex("2003c800320003" "00"), true);
    dev->setParam(13, hex("030a"), true);
    dev->setParam(29, hex("3c"));
    if (neb == 13 || neb == 14)
        dev->setParam(5, hex("01"));
    // Temperature threshold in hundredths: b80b is 30.00, e803 is 10.00 and 6400 is 1.00. The last
    // byte, 05, is a fast period that the plug test expects to find on the panel.
    if (OrqMano::hasTemperatureThreshold(rev))
        dev->setParam(22, hex("b80be803640002" "05"), true);
    if (OrqMano::hasCalibration(rev)) {
        // Offset -250 hundredths, or -2.5, and coefficient 1001 thousandths, or 1.001. The
        // vibration times are plain numbers: f401 is a bounce time of 500 and a005 a dead time of
        // 1440.
        dev->setParam(24, hex("06ff"));
        dev->setParam(25, hex("e903"));
        dev->setParam(28, hex("f401"));
        dev->setParam(27, hex("a005"));
        dev->setParam(14, hex("01"));
    }
    // First live readings: 0b02 is 523, shown as 52.3 %, and 2e09 is 2350, shown as 23.5 °C. They
    // are set before plugging because the page polls at once.
    dev->setLiveValue(20, hex("0b02"));
    dev->setLiveValue(21, hex("2e09"));
}

// Live page on the emulated device, identified and read as the main window does.
std::unique_ptr<OrqMano> plug(EmulatedDevice *dev)
{
    return PageKit::plug<OrqMano>(dev);
}

} // namespace

// Creates the helper for message boxes before a page exists, so it is in place from the first
// moment a page could open one.
void TestMano::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

// Pages are held by unique_ptr inside the test functions, so they are destroyed before this runs
// and never outlive the device.
void TestMano::cleanup()
{
    delete boxes;
    delete dev;
}

// ---- Revisions and radio modules ------------------------------------------------------

void TestMano::registry_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<bool>("temperature");
    QTest::addColumn<bool>("calibration");
    QTest::addColumn<bool>("localModes");

    // Order of writing for the parameters that each tested revision has. The temperature threshold
    // is added from 1.0.1 on, the group called late from 2.0.0 on, and 5 comes in between for the
    // radios that can change technology.
    const QList<int> base = {3, 4, 11, 20, 21, 13, 29};
    const QList<int> late = {24, 25, 28, 27, 14};
    QTest::newRow("1.0.0 Sigfox") << 0x100 << 3 << base << false << false << false;
    QTest::newRow("1.0.0 LoRaWAN") << 0x100 << 5 << base << false << false << false;
    QTest::newRow("1.0.1 LoRaWAN") << 0x101 << 5 << base + QList<int>{22} << true << false << false;
    QTest::newRow("1.F.F Sigfox bidir") << 0x1FF << 4 << base + QList<int>{22} << true << false
                                        << false;
    QTest::newRow("2.0.0 XEV") << 0x200 << 14 << base + QList<int>{5, 22} + late << true << true
                               << false;
    QTest::newRow("2.0.0 XEV 13") << 0x200 << 13 << base + QList<int>{5, 22} + late << true << true
                                  << false;
    // The one row with local modes: 2.0.1 on a LoRaWAN module. The 2.0.0 rows beside it show that
    // having calibration is not enough.
    QTest::newRow("2.0.1 LoRaWAN") << 0x201 << 5 << base + QList<int>{22} + late << true << true
                                   << true;
}

void TestMano::registry()
{
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(QList<int>, order);
    QFETCH(bool, temperature);
    QFETCH(bool, calibration);
    QFETCH(bool, localModes);

    auto page = offline(rev, neb);
    QList<int> ids;
    for (quint8 id : page->paramNames().keys())
        ids << id;
    QList<int> registered = order;
    std::sort(registered.begin(), registered.end());
    // Registered ids are compared in ascending order, written ids in the order of the table.
    // Moving a parameter in the page breaks just the second check.
    QCOMPARE(ids, registered);
    QCOMPARE(writtenIds(page.get()), order);

    // isHidden reports the widget's own flag. The page is never shown, so isVisible would be false
    // for each child and prove nothing.
    QCOMPARE(!child<QWidget>(page.get(), "wThresholdTemp")->isHidden(), temperature);
    QCOMPARE(!child<QGroupBox>(page.get(), "vibration_groupBox")->isHidden(), calibration);
    QCOMPARE(!child<QGroupBox>(page.get(), "temperatureCalibration_groupBox")->isHidden(),
             calibration);
    QCOMPARE(modeItems(page.get()).contains(QStringLiteral("Mode Local (LoRa P2P)")), localModes);
    QVERIFY(!modeItems(page.get()).contains(QStringLiteral("LTEM / NB-IOT")));
    QVERIFY(!modeItems(page.get()).contains(QStringLiteral("Mode Compat Lora/LoraWan Repeater")));

    // Dead time and bounce time keep their own ids and names.
    QCOMPARE(page->paramName(21), QStringLiteral("Percent Threshold"));
    QCOMPARE(page->paramErrorText(29), QStringLiteral("Bad period for threshold check"));
    if (calibration) {
        QCOMPARE(page->paramName(27), QStringLiteral("Vibration Dead Time"));
        QCOMPARE(page->paramName(28), QStringLiteral("Vibration Bounce Time"));
    }
    // The form matters when tests build parameters by hand: a buffered one is made with a third
    // argument, a plain one without it.
    QVERIFY(page->isParamBuffered(4) && page->isParamBuffered(13) && page->isParamBuffered(20)
            && page->isParamBuffered(21) && !page->isParamBuffered(29));
    QVERIFY(!page->isParamDefined(19) && !page->isParamDefined(1));
}

// ---- Byte layouts -------------------------------------------------------------------

void TestMano::encode_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    // The period is stored in steps of ten seconds: 600 / 10 = 60, which is 3c, and 1800 / 10 =
    // 180, which is b4.
    QTest::newRow("check period 600 s") << "spinBox_check_period" << 600.0 << 29 << hex("3c");
    QTest::newRow("check period 1800 s") << "spinBox_check_period" << 1800.0 << 29 << hex("b4");
}

// Sets a widget and checks the resulting bytes. New rows need just the widget name, a value, the
// id and the bytes.
void TestMano::encode()
{
    QFETCH(QString, widget);
    QFETCH(double, value);
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto page = offline(0x200, 14);
    // Going through the property value lets one test serve QSpinBox and QDoubleSpinBox alike. Qt
    // converts the double to an integer where the property is one.
    child<QWidget>(page.get(), qPrintable(widget))->setProperty("value", value);
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), bytes.toHex());
}

void TestMano::decode_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<double>("value");

    QTest::newRow("check period") << 29 << hex("3c") << "spinBox_check_period" << 600.0;
    // Values beyond a spin box widen it: shown as the device holds them.
    QTest::newRow("check period 0") << 29 << hex("00") << "spinBox_check_period" << 0.0;
    // The largest byte, 255, stands for 2550 seconds. Were the value cut to the normal range of
    // the spin box, the next apply would change the device.
    QTest::newRow("check period beyond") << 29 << hex("ff") << "spinBox_check_period" << 2550.0;
}

void TestMano::decode()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, widget);
    QFETCH(double, value);

    auto page = offline(0x200, 14);
    load(page.get(), {OrqParam(quint8(id), bytes)});
    QCOMPARE(child<QWidget>(page.get(), qPrintable(widget))->property("value").toDouble(), value);
}

void TestMano::percentThresholdByRevision_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<QByteArray>("bytes");

    // Whole percent before 1.0.1, tenths of a percent from it on.
    QTest::newRow("1.0.0") << 0x100 << hex("5000140005000300");
    QTest::newRow("1.0.1") << 0x101 << hex("2003c80032000300");
    QTest::newRow("2.0.0") << 0x200 << hex("2003c80032000300");
}

// Writes the threshold from one page and reads it in another of the same revision. Checking both
// directions matters: two scales that were wrong in the same way would agree with each other, but
// not with the bytes of the table.
void TestMano::percentThresholdByRevision()
{
    QFETCH(int, rev);
    QFETCH(QByteArray, bytes);

    auto page = offline(rev, rev >= 0x200 ? 14 : 5);
    auto *panel = child<WdgThresholdCfg>(page.get(), "wThresholdPourcentage");
    QVERIFY(panel->setThreshold(80, 20, 5, 3, 0, false) == 0);
    // With fast sampling unchecked the last byte is 00, which the second page has to read back as
    // a fast period of 0.
    panel->setFastSamplingCheckState(Qt::Unchecked);
    QCOMPARE(writtenData(page.get(), 21).toHex(), bytes.toHex());

    auto copy = offline(rev, rev >= 0x200 ? 14 : 5);
    load(copy.get(), {OrqParam(21, bytes, 0)});
    auto *read = child<WdgThresholdCfg>(copy.get(), "wThresholdPourcentage");
    QCOMPARE(read->high(), 80.0);
    QCOMPARE(read->low(), 20.0);
    QCOMPARE(read->hysteresis(), 5.0);
    QCOMPARE(read->duration(), 3);
    QCOMPARE(read->fastSampling(), 0);
    // Writing what was read must give the same eight bytes, so converting to percent and back
    // loses nothing.
    QCOMPARE(writtenData(copy.get(), 21).toHex(), bytes.toHex());
}

void TestMano::malformedValuesIgnored_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    // Each row has one byte too many or too few for its parameter, or none. The threshold, for
    // instance, takes eight bytes and gets nine.
    QTest::newRow("long threshold") << 22 << hex("b80be80364000205ff");
    QTest::newRow("short offset") << 24 << hex("06");
    QTest::newRow("long coefficient") << 25 << hex("e90300");
    QTest::newRow("empty keep alive") << 3 << QByteArray();
    QTest::newRow("two-byte timestamp") << 11 << hex("0100");
    QTest::newRow("two-byte check period") << 29 << hex("3c00");
    QTest::newRow("short dead time") << 27 << hex("05");
}

void TestMano::malformedValuesIgnored()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    // A value of the wrong size is malformed: what the page shows stays, rather than
    // turning into 0 (threshold off, zero calibration, timestamp off).
    auto page = offline(0x200, 14);
    // Starts from known values other than zero, so a parameter wrongly reset to 0 would show up in
    // the comparison.
    load(page.get(), {OrqParam(21, hex("2003c80032000300"), 0), OrqParam(3, hex("06")),
                      OrqParam(22, hex("b80be80364000205"), 0), OrqParam(11, hex("01")),
                      OrqParam(24, hex("7b00")), OrqParam(25, hex("e803")),
                      OrqParam(27, hex("a005")), OrqParam(29, hex("06"))});
    const QList<OrqParam> before = written(page.get());
    const bool buffered = page->isParamBuffered(quint8(id));
    // The malformed value is sent in the form the page registers for that id, so its size is the
    // one thing wrong with it. In the other form it might be refused for a different reason.
    load(page.get(), {buffered ? OrqParam(quint8(id), bytes, 0) : OrqParam(quint8(id), bytes)});
    QCOMPARE(written(page.get()), before);
}

void TestMano::vibrationOff()
{
    auto page = offline(0x200, 14);
    auto *group = child<QGroupBox>(page.get(), "vibration_groupBox");
    auto *bounce = child<QSpinBox>(page.get(), "bounceTimeSpinBox");
    QVERIFY(group->isChecked());
    // 2c01 is 300. The value is loaded first so that there is a bounce time to remember when
    // detection is switched off.
    load(page.get(), {OrqParam(28, hex("2c01"))});
    QCOMPARE(bounce->value(), 300);

    // 0 switches detection off and keeps the bounce time shown.
    load(page.get(), {OrqParam(28, hex("0000"))});
    QVERIFY(!group->isChecked());
    QCOMPARE(bounce->value(), 300);
    QCOMPARE(writtenData(page.get(), 28).toHex(), QByteArray("0000"));
    // Checking the group again writes the 300 that stayed in the spin box, so switching off and on
    // loses no setting.
    group->setChecked(true);
    QCOMPARE(writtenData(page.get(), 28).toHex(), QByteArray("2c01"));
}

// ---- Data-logging limits ------------------------------------------------------------

void TestMano::loggingLimits_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("timestamp");
    QTest::addColumn<int>("samplesMax"); // with a depth of 1
    QTest::addColumn<int>("probeFrames");  // frames of one sample with a 40-byte way added

    // Sigfox 12 bytes (8 with the timestamp); LoRaWAN 51 (47) on every revision.
    QTest::newRow("Sigfox") << 0x100 << 3 << "" << false << 4 << 0;
    QTest::newRow("Sigfox timestamp") << 0x100 << 3 << "" << true << 2 << 0;
    QTest::newRow("Sigfox world wide") << 0x200 << 11 << "" << false << 4 << 0;
    // On LoRaWAN the maximum number of samples is 8 with and without the timestamp, so it cannot
    // tell 51 bytes from 47. The 40-byte way can: with its sample byte and the frame byte it takes
    // 42, leaving 9 or just 5 for the page's own ways, hence one frame or two.
    QTest::newRow("LoRaWAN 1.0.0") << 0x100 << 5 << "" << false << 8 << 1;
    QTest::newRow("LoRaWAN 1.0.0 timestamp") << 0x100 << 5 << "" << true << 8 << 2;
    QTest::newRow("XEV LoRaWAN") << 0x200 << 14 << "LoRaWAN" << false << 8 << 1;
    QTest::newRow("XEV LoRaWAN timestamp") << 0x200 << 14 << "LoRaWAN" << true << 8 << 2;
    // A 40-byte way is larger than a whole Sigfox frame, so the count is 0, not a higher number of
    // frames.
    QTest::newRow("XEV Sigfox") << 0x200 << 13 << "Sigfox" << false << 4 << 0;
}

void TestMano::loggingLimits()
{
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(QString, mode);
    QFETCH(bool, timestamp);
    QFETCH(int, samplesMax);
    QFETCH(int, probeFrames);

    auto page = offline(rev, neb);
    // An empty mode keeps the one the page starts with, as the modules of those rows have a single
    // technology.
    if (!mode.isEmpty())
        selectMode(page.get(), mode);
    load(page.get(), {OrqParam(11, quint8(timestamp ? 1 : 0))});

    auto *samples = child<QSpinBox>(page.get(), "spinBox_NbSamples");
    // The depth is set before the maximum is read, because the table gives the maxima for a depth
    // of 1.
    child<QSpinBox>(page.get(), "spinBox_DepthHistoric")->setValue(1);
    QCOMPARE(samples->maximum(), samplesMax);
    auto *logging = child<WdgDataLoggingCfg>(page.get(), "widgetDataLoggingCfg");
    logging->wayAdd(40);
    QCOMPARE(logging->frameCount(1, 1), probeFrames);
    QVERIFY(!page->isExtendedLogging());
    // The normal logging record is written exactly once and is not replaced by an extended one in
    // these modes.
    QCOMPARE(writtenIds(page.get()).count(20), 1);
}

// Here the timestamp changes through the combo box instead of a loaded parameter. The limits have
// to follow in both directions, so the test goes to Enable and back.
void TestMano::timestampComboChangesLimits()
{
    auto page = offline(0x200, 5);
    auto *logging = child<WdgDataLoggingCfg>(page.get(), "widgetDataLoggingCfg");
    logging->wayAdd(40);
    QCOMPARE(logging->frameCount(1, 1), 1);

    // Enabling the timestamp takes 4 bytes: 51 down to 47.
    auto *combo = child<QComboBox>(page.get(), "comboBox_Timestamp");
    combo->setCurrentIndex(0);
    // The key acts like a user and emits activated along with the index change. Starting from
    // index 0 makes one step enough.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), QStringLiteral("Enable"));
    QCOMPARE(logging->frameCount(1, 1), 2);
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(logging->frameCount(1, 1), 1);
}

void TestMano::fastPeriodShared()
{
    auto page = offline(0x200, 14);
    auto *gauge = child<WdgThresholdCfg>(page.get(), "wThresholdPourcentage");
    auto *temp = child<WdgThresholdCfg>(page.get(), "wThresholdTemp");
    // Both panels contain a spin box with this same name, so each is searched for inside its own
    // panel and not from the page.
    auto *gaugeFast = gauge->findChild<QSpinBox *>(QStringLiteral("spinBox_FastSampling"));
    auto *tempFast = temp->findChild<QSpinBox *>(QStringLiteral("spinBox_FastSampling"));
    QVERIFY(gaugeFast && tempFast);

    // The fast period follows the statement period and is the same on both panels.
    child<QSpinBox>(page.get(), "spinBox_StatemenPeriodH")->setValue(1);
    child<QSpinBox>(page.get(), "spinBox_StatemenPeriodM")->setValue(30);
    QCOMPARE(gaugeFast->maximum(), 90);
    QCOMPARE(tempFast->maximum(), 90);
    // Set on the temperature panel and read on the gauge panel, which shows that the value is
    // passed over and not just the limit.
    tempFast->setValue(20);
    QCOMPARE(gaugeFast->value(), 20);

    // The panels keep their own settings.
    QCOMPARE(gauge->decimals(), 0);
    QCOMPARE(temp->decimals(), 1);
    QCOMPARE(gauge->unit(), QStringLiteral(" %"));
    QCOMPARE(temp->unit(), QString::fromUtf8(" °C"));
}

// Checks that the language changes what is shown but not what is stored. The translator goes in
// before the page is created and comes out at the end, so later tests compare English texts again.
void TestMano::frenchTexts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    QCoreApplication::installTranslator(&french);
    auto page = offline(0x200, 14);
    QCOMPARE(child<QGroupBox>(page.get(), "vibration_groupBox")->title(),
             QStringLiteral("Vibration"));
    QCOMPARE(child<QGroupBox>(page.get(), "groupBox_3")->title(),
             QString::fromUtf8("Mesure en temps réel"));
    QCOMPARE(page->paramName(21), QStringLiteral("Seuil de pourcentage"));

    // Every name keys its parameter in a file: they stay apart in French too.
    const QList<QString> names = page->paramNames().values();
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());

    // Choices travel as codes, not as texts.
    const QList<OrqParam> config = {OrqParam(3, hex("07")), OrqParam(11, hex("01")),
                                    OrqParam(14, hex("01"))};
    load(page.get(), config);
    for (const OrqParam &p : config)
        QCOMPARE(writtenData(page.get(), p.param()).toHex(), p.data().toHex());
    QCoreApplication::removeTranslator(&french);
}

// ---- Against the emulated device ------------------------------------------------------

void TestMano::plugReadEditApply()
{
    fillDevice(dev, 0x200, 14);
    auto page = plug(dev);
    QCOMPARE(page->orqType(), 29);
    QCOMPARE(page->orqRev(), 0x200);
    // The device clock was set while the page was built.
    bool clockSet = false;
    for (const QByteArray &r : dev->sysRequests())
        clockSet = clockSet || (r.size() == 5 && r.at(0) == 8);
    QVERIFY(clockSet);
    // First live reading, taken at once.
    QCOMPARE(child<QLabel>(page.get(), "label_Percent")->text(), QStringLiteral("52.3 %"));
    QCOMPARE(child<QLabel>(page.get(), "label_temp")->text(), QString::fromUtf8("23.5 °C"));

    // What was read is shown.
    auto *gauge = child<WdgThresholdCfg>(page.get(), "wThresholdPourcentage");
    QCOMPARE(gauge->high(), 80.0);
    QCOMPARE(gauge->low(), 20.0);
    QCOMPARE(gauge->duration(), 3);
    QCOMPARE(child<WdgThresholdCfg>(page.get(), "wThresholdTemp")->fastSampling(), 5);
    // 3c is 60 steps of ten seconds.
    QCOMPARE(child<QSpinBox>(page.get(), "spinBox_check_period")->value(), 600);
    QCOMPARE(child<QDoubleSpinBox>(page.get(), "doubleSpinBox_sensor1Offset")->value(), -2.5);
    QCOMPARE(child<QDoubleSpinBox>(page.get(), "doubleSpinBox_sensor1Coef")->value(), 1.001);
    QCOMPARE(child<QSpinBox>(page.get(), "bounceTimeSpinBox")->value(), 500);
    QCOMPARE(child<QSpinBox>(page.get(), "deadTimeSpinBox")->value(), 1440);
    QCOMPARE(child<QComboBox>(page.get(), "comboBox_KeepAlive")->currentText(),
             QStringLiteral("Once every hour"));
    QCOMPARE(child<QComboBox>(page.get(), "comboBox_Led")->currentText(), QStringLiteral("Enable"));
    QCOMPARE(child<QSpinBox>(page.get(), "spinBox_repeatNb")->value(), 3);

    // Edit and apply.
    child<QSpinBox>(page.get(), "spinBox_check_period")->setValue(120);
    child<QGroupBox>(page.get(), "vibration_groupBox")->setChecked(false);
    gauge->setHigh(90);
    QCOMPARE(page->apply(), 0);
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(dev->param(29).toHex(), QByteArray("0c"));
    QCOMPARE(dev->param(28).toHex(), QByteArray("0000"));
    QCOMPARE(dev->param(21).left(2).toHex(), QByteArray("8403"));
    // None of the edits touches the technology, so the device keeps running.
    QCOMPARE(dev->restartCount(), 0);
}

void TestMano::readThenApplyChangesNothing()
{
    fillDevice(dev, 0x200, 14);
    dev->setParam(3, hex("04"));  // every 10 minutes: no item in the combo
    dev->setParam(11, hex("02")); // a timestamp value the page does not know
    auto page = plug(dev);
    // Taken after plugging, so what the page itself does to the device while connecting is part of
    // the starting point.
    QMap<quint8, QByteArray> before;
    for (quint8 id : dev->paramIds())
        before[id] = dev->param(id);
    // Drops the writes recorded so far. The check after apply then proves that the page really
    // wrote, and that unchanged values do not come from an apply that did nothing.
    dev->clearWrites();
    QCOMPARE(page->apply(), 0);
    QVERIFY(!dev->writes().isEmpty());
    // The id is put in front of the bytes so that a failure names the parameter and not just two
    // differing strings.
    for (quint8 id : dev->paramIds())
        QCOMPARE(QString::number(id) + ":" + dev->param(id).toHex(),
                 QString::number(id) + ":" + before.value(id).toHex());
    QCOMPARE(dev->restartCount(), 0);
}

void TestMano::liveValues_data()
{
    QTest::addColumn<quint8>("status");
    QTest::addColumn<QByteArray>("gauge");
    QTest::addColumn<QByteArray>("temperature");
    QTest::addColumn<QString>("gaugeText");
    QTest::addColumn<QString>("tempText");

    const QString degrees = QString::fromUtf8(" °C");
    QTest::newRow("values") << quint8(1) << hex("0b02") << hex("2e09") << "52.3 %"
                            << "23.5" + degrees;
    // f6ff is -10 tenths, shown as -1 %, and e6fb is -1050 hundredths, shown as -10.5 °C. The
    // percentage drops a zero after the point, while the temperature keeps one decimal, as 0.0 in
    // the next row shows.
    QTest::newRow("negative") << quint8(1) << hex("f6ff") << hex("e6fb") << "-1 %"
                              << "-10.5" + degrees;
    QTest::newRow("full") << quint8(1) << hex("e803") << hex("0000") << "100 %" << "0.0" + degrees;
    // 0080 is 0x8000, the lowest 16-bit number, and marks a missing reading. It must not be shown
    // as -3276.8 %.
    QTest::newRow("no reading") << quint8(1) << hex("0080") << hex("0080") << "N/A" << "N/A";
    // The same bytes as in the first row, with status 2 instead of 1: an answer that is only a
    // part is not shown, even if the part looks complete.
    QTest::newRow("more follows") << quint8(2) << hex("0b02") << hex("2e09") << "N/A" << "N/A";
    QTest::newRow("one byte") << quint8(1) << hex("0b") << hex("2e") << "N/A" << "N/A";
    QTest::newRow("three bytes") << quint8(1) << hex("0b0200") << hex("2e0900") << "N/A" << "N/A";
}

// Plugs normally and then replaces the answers, so the labels already hold good values and N/A has
// to overwrite them.
void TestMano::liveValues()
{
    QFETCH(quint8, status);
    QFETCH(QByteArray, gauge);
    QFETCH(QByteArray, temperature);
    QFETCH(QString, gaugeText);
    QFETCH(QString, tempText);

    fillDevice(dev, 0x101, 5);
    auto page = plug(dev);
    // The handlers stay in the device until cleanup, after this function has returned. They
    // therefore copy the status and the bytes; references to these locals would dangle.
    dev->setHandler(20, [=](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{status, gauge}};
    });
    dev->setHandler(21, [=](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{status, temperature}};
    });
    page->updateValues();
    QCOMPARE(child<QLabel>(page.get(), "label_Percent")->text(), gaugeText);
    QCOMPARE(child<QLabel>(page.get(), "label_temp")->text(), tempText);
    // A reading that cannot be used is not a lost connection: the link stays good in each row,
    // including those that show N/A.
    QVERIFY(page->isLinkOk());
}

void TestMano::livePausedForModemTransfers()
{
    fillDevice(dev, 0x200, 14);
    auto page = plug(dev);
    // 20 and 21 are the two live readings of this page, the ones fillDevice gives values for.
    checkLivePausedForModem(dev, page.get(), {20, 21}, {20, 21});
}

// With no device to ask, neither a poll nor a change of mode may alter the live labels or open a
// box; both labels keep their dash.
void TestMano::offlinePageSilent()
{
    auto page = offline(0x200, 14);
    QVERIFY(page->isOffline());
    page->updateValues();
    selectMode(page.get(), QStringLiteral("Sigfox"));
    QCOMPARE(child<QLabel>(page.get(), "label_Percent")->text(), QStringLiteral("-"));
    QCOMPARE(child<QLabel>(page.get(), "label_temp")->text(), QStringLiteral("-"));
    QCOMPARE(boxes->count(), 0);
}

// ---- Configuration files ------------------------------------------------------------

void TestMano::saveAndLoad()
{
    fillDevice(dev, 0x200, 14);
    auto page = plug(dev);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("mano.oqf"));
    // Each save or load gets its own QFile on the same path, so no open state or position carries
    // over from the step before.
    QFile file(path);
    QCOMPARE(page->saveToFile(&file), 0);

    const QJsonObject params = fileParams(path);
    const QList<OrqParam> saved = written(page.get());
    // Keys in a JSON object are unique, so equal sizes also show that no two parameters share a
    // name.
    QCOMPARE(params.size(), saved.size());
    for (const OrqParam &p : saved) {
        const QJsonObject entry = params.value(page->paramName(p.param())).toObject();
        QCOMPARE(entry.value(QStringLiteral("param")).toInt(), int(p.param()));
        QCOMPARE(entry.value(QStringLiteral("data")).toString(), QString::fromLatin1(p.data().toHex()));
    }

    // Edits are undone by loading the file back.
    child<QDoubleSpinBox>(page.get(), "doubleSpinBox_sensor1Offset")->setValue(3.5);
    child<WdgThresholdCfg>(page.get(), "wThresholdPourcentage")->setHigh(60);
    child<QSpinBox>(page.get(), "deadTimeSpinBox")->setValue(5);
    // Makes sure the edits really changed something; otherwise the comparison after loading would
    // pass without testing anything.
    QVERIFY(written(page.get()) != saved);
    QFile again(path);
    // The return value is the number of parameters taken over, here each one that was saved.
    QCOMPARE(page->loadFromFile(&again, false), saved.size());
    QCOMPARE(written(page.get()), saved);
    QCOMPARE(boxes->count(), 0);

    // An offline page of the model reads the same configuration.
    auto copy = offline(0x200, 14);
    QFile third(path);
    QCOMPARE(copy->loadFromFile(&third, false), saved.size());
    QCOMPARE(written(copy.get()), saved);
}

// Provides main and the application object for the widgets. The moc output follows because the
// class with Q_OBJECT is declared in this .cpp and not in a header.
QTEST_MAIN(TestMano)
#include "tst_mano.moc"
