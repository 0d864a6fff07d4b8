/*
 * Runs Qt tests on a sensor configuration page, both offline, where values are loaded directly,
 * and against an emulated device that answers its reads and records its writes. Tests build a page
 * for a revision and radio module, feed it raw parameter bytes, drive its widgets, then compare
 * the bytes it would write with the expected ones. Device tests fill the emulator first, because
 * the page reads its configuration while it is being plugged in. Each test gets a fresh emulator
 * and a fresh message box helper, so no state passes from one test or data row to the next.
 */
#include <QtTest>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

#include "app/MainWindow.h"
#include "app/WdgPickOrqDevice.h"
#include "catalogue/OrqFactory.h"
#include "catalogue/OrqList.h"
#include "pages/climate/OrqZentaX.h"
#include "support/OfflineFactories.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "support/SettingsSandbox.h"
#include "widgets/WdgThresholdCfg.h"

// The temperature and humidity page: parameters by firmware revision and radio module,
// byte layouts, the data-logging limits, and the page against an emulated device.
class TestZentaX : public QObject
{
    Q_OBJECT
private slots:
    // QtTest finds these slots by name: init and cleanup run around each test function and each
    // data row, and a slot ending in _data fills the table for the slot of the same name. Renaming
    // one of a pair breaks the link without a compile error.
    void init();
    void cleanup();

    void registry_data();
    void registry();
    void malformedValuesIgnored_data();
    void malformedValuesIgnored();
    void chunksJoined();
    void loggingLimits_data();
    void loggingLimits();
    void timestampComboChangesLimits();
    void lteSwitchesLoggingRecord();
    void fastPeriodShared();
    void frenchTexts();

    void plugReadEditApply();
    void readThenApplyChangesNothing();
    void technologyRestart();
    void technologyReadBeforeRadioRecord();
    void fileTechnologyDoesNotHideChange();
    void lteLoadSendsPreparation();
    void liveValues_data();
    void liveValues();
    void livePausedForModemTransfers();
    void offlinePageSilent();

    void saveAndLoad();
    void openOfflineFromPicker();

private:
    // Valid only between init() and cleanup(). Pages in the tests are local objects, so they are
    // destroyed when the test function returns, before cleanup() deletes the device they talk to.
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

// Builds a page with no device behind it, so nothing is read and the widgets keep their initial
// state until load() is called. The caller owns the page.
std::unique_ptr<OrqZentaX> offline(int rev, int neb)
{
    return OrqPage::create<OrqZentaX>(25, 0, quint32(rev), quint32(neb));
}

// A device of model 25 with a plausible configuration for its revision and radio.
void fillDevice(EmulatedDevice *dev, int rev, int neb)
{
    // Multi-byte numbers in the values below are little-endian. Optional parameters are added only
    // where the revision or radio has them, using the page's own predicates, so the emulator holds
    // no parameter that the page does not know.
    dev->setIdentity(25, rev, neb, 0x0102, hex("0102030405060708"));
    dev->setParam(3, hex("05"));
    // The trailing true is given for 4, 20, 22 and 23, which registry() expects the page to treat
    // as buffered, and left out for plain values such as 24.
    dev->setParam(4, hex("00"), true);
    dev->setParam(11, hex("00"));
    dev->setParam(20, hex("003c00"), true);
    // High, low and hysteresis in hundredths, then duration and fast period: b80b is 3000 or 30.0,
    // e803 is 1000 or 10.0, 6400 is 100 or 1.0, then 02 and 00. The humidity record that follows
    // ends in 0a, a fast period of 10, so a test can tell the two panels apart.
    dev->setParam(22, hex("b80be803640002" "00"), true);
    dev->setParam(23, hex("701720032c0105" "0a"), true);
    // Signed hundredths: ceff is 0xffce, -50, shown as an offset of -0.5. The coefficient in 25 is
    // in thousandths: e903 is 1001, shown as 1.001.
    dev->setParam(24, hex("ceff"));
    dev->setParam(25, hex("e903"));
    dev->setParam(27, hex("0a00"));
    // The technology parameter exists only for these two radio modules. 01 is LoRaWAN, 00 Sigfox
    // and 02 LTE-M, as the technology tests below check.
    if (neb == 13 || neb == 14)
        dev->setParam(5, hex("01"));
    if (OrqZentaX::hasVibration(rev)) {
        // f401 is a bounce time of 500 and 1e00 a dead time of 30. A bounce time other than zero
        // is what makes the page show the vibration group as checked.
        dev->setParam(28, hex("f401"));
        dev->setParam(29, hex("1e00"));
    }
    if (OrqZentaX::hasLed(rev))
        dev->setParam(14, hex("01"));
    if (OrqZentaX::hasLteGeneration(rev)) {
        dev->setParam(19, hex("00"));
        dev->setParam(21, hex("0000003c00"), true);
    }
    if (OrqZentaX::hasRepeat(neb, rev))
        dev->setParam(13, hex("030a"), true);
    // Live values have their own numbering: 20 and 21 here are temperature and humidity, unrelated
    // to parameters 20 and 21 set above. 6009 is 2400, shown as 24.0 °C, and 8813 is 5000, shown
    // as 50 %RH.
    dev->setLiveValue(20, hex("6009"));
    dev->setLiveValue(21, hex("8813"));
}

// Live page on the emulated device, identified and read as the main window does.
std::unique_ptr<OrqZentaX> plug(EmulatedDevice *dev)
{
    return PageKit::plug<OrqZentaX>(dev);
}

} // namespace

void TestZentaX::init()
{
    // Created anew for each data row as well, so writes, restarts and box counts start from zero
    // and can be compared with exact numbers.
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

void TestZentaX::cleanup()
{
    // Also runs after a failed test, so a QCOMPARE that returns early from a test leaks neither
    // object.
    delete boxes;
    delete dev;
}

// ---- Revisions and radio modules ------------------------------------------------------

void TestZentaX::registry_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    // "registered" holds the parameters the page has names for, "order" those it writes, in
    // writing order. 27 is registered but not written. 21 is registered with the LTE generation
    // but missing from "order", because a new page starts outside LTE-M and writes 20 instead.
    QTest::addColumn<QList<int>>("registered");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<bool>("vibration");
    QTest::addColumn<bool>("lte");

    const QList<int> base = {3, 4, 11, 20, 22, 23, 24, 25, 27};
    const QList<int> baseOrder = {3, 4, 11, 20, 22, 23, 24, 25};
    QTest::newRow("1.0.0 LoRaWAN") << 0x100 << 5 << base << baseOrder << false << false;
    QTest::newRow("1.0.0 Sigfox") << 0x100 << 3 << base << baseOrder << false << false;
    // Rows sit on both sides of each revision limit: vibration (28, 29) starts at 1.0.1, the LED
    // (14) at 1.0.8, and the repeat parameter (13) at 2.2.0 for radio 14 only.
    QTest::newRow("1.0.1 Sigfox bidir") << 0x101 << 4 << base + QList<int>{28, 29}
                                        << baseOrder + QList<int>{28, 29} << true << false;
    QTest::newRow("1.0.7 XEV") << 0x107 << 13 << base + QList<int>{5, 28, 29}
                               << baseOrder + QList<int>{5, 28, 29} << true << false;
    QTest::newRow("1.0.8 LoRaWAN") << 0x108 << 5 << base + QList<int>{28, 29, 14}
                                   << baseOrder + QList<int>{28, 29, 14} << true << false;
    QTest::newRow("2.0.0") << 0x200 << 14 << base + QList<int>{5, 28, 29, 14}
                           << baseOrder + QList<int>{5, 28, 29, 14} << true << false;
    QTest::newRow("2.1.F") << 0x21F << 14 << base + QList<int>{5, 28, 29, 14}
                           << baseOrder + QList<int>{5, 28, 29, 14} << true << false;
    QTest::newRow("2.2.0") << 0x220 << 14 << base + QList<int>{5, 28, 29, 14, 13}
                           << baseOrder + QList<int>{5, 28, 29, 14, 13} << true << false;
    QTest::newRow("2.3.0") << 0x230 << 14 << base + QList<int>{5, 28, 29, 14, 21, 19, 13}
                           << baseOrder + QList<int>{5, 28, 29, 14, 19, 13} << true << true;
    // The LTE generation is a closed range: 2.F.F still has it and 3.0.0 does not, so a plain
    // "2.3.0 or later" check would fail the 3.0.0 row.
    QTest::newRow("2.F.F") << 0x2FF << 14 << base + QList<int>{5, 28, 29, 14, 21, 19, 13}
                           << baseOrder + QList<int>{5, 28, 29, 14, 19, 13} << true << true;
    QTest::newRow("3.0.0") << 0x300 << 14 << base + QList<int>{5, 28, 29, 14, 13}
                           << baseOrder + QList<int>{5, 28, 29, 14, 13} << true << false;
    QTest::newRow("2.3.0 XEV") << 0x230 << 13 << base + QList<int>{5, 28, 29, 14, 21, 19}
                               << baseOrder + QList<int>{5, 28, 29, 14, 19} << true << true;
    QTest::newRow("2.3.0 LoRaWAN") << 0x230 << 5 << base + QList<int>{28, 29, 14, 21, 19}
                                   << baseOrder + QList<int>{28, 29, 14, 19} << true << true;
}

void TestZentaX::registry()
{
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(QList<int>, registered);
    QFETCH(QList<int>, order);
    QFETCH(bool, vibration);
    QFETCH(bool, lte);

    auto page = offline(rev, neb);
    QList<int> ids;
    for (quint8 id : page->paramNames().keys())
        ids << id;
    // Only the registered list is sorted, to match the ascending keys it is compared with. The
    // written list is compared as it stands, since its order is part of what is tested.
    std::sort(registered.begin(), registered.end());
    QCOMPARE(ids, registered);
    QCOMPARE(writtenIds(page.get()), order);
    // Every written parameter has a name in files and apply reports.
    for (int id : order)
        QVERIFY2(page->isParamDefined(quint8(id)), qPrintable(QString::number(id)));

    // isHidden() rather than isVisible(): the page is never shown, so isVisible() would be false
    // for every group, whereas isHidden() tells whether the page hid this one itself.
    QCOMPARE(!child<QGroupBox>(page.get(), "vibration_groupBox")->isHidden(), vibration);
    QCOMPARE(modeItems(page.get()).contains(QStringLiteral("LTEM / NB-IOT")), lte);
    QCOMPARE(page->paramName(3), QStringLiteral("Keep alive"));
    QCOMPARE(page->paramName(22), QStringLiteral("Temperature threshold"));
    QCOMPARE(page->paramErrorText(27), QStringLiteral("Bad period for threshold check"));
    QVERIFY(page->isParamBuffered(4) && page->isParamBuffered(20) && page->isParamBuffered(22)
            && page->isParamBuffered(23) && !page->isParamBuffered(24));
}

// ---- Byte layouts -------------------------------------------------------------------

void TestZentaX::malformedValuesIgnored_data()
{
    // Each row has one parameter with too few or too many bytes. For example, 24 needs two bytes,
    // and "ce" alone must not be read as an offset.
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("long threshold") << 22 << hex("b80be80364000205ff");
    QTest::newRow("short offset") << 24 << hex("ce");
    QTest::newRow("long coefficient") << 25 << hex("e90300");
    QTest::newRow("empty keep alive") << 3 << QByteArray();
    QTest::newRow("two-byte timestamp") << 11 << hex("0100");
    QTest::newRow("short bounce time") << 28 << hex("00");
}

void TestZentaX::malformedValuesIgnored()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    // A value of the wrong size is malformed: what the page shows stays, rather than
    // turning into 0 (threshold off, zero calibration).
    auto page = offline(0x108, 5);
    // Gives the parameters under test known values that are not the defaults, so that a fallback
    // to zero or to a default would show up in the comparison below.
    load(page.get(), {OrqParam(22, hex("b80be80364000205"), 0), OrqParam(3, hex("06")),
                      OrqParam(11, hex("01")), OrqParam(24, hex("7b00")), OrqParam(25, hex("e803")),
                      OrqParam(28, hex("f401"))});
    // The whole written list is compared, not just the parameter under test, so a malformed value
    // that disturbs another field is caught too.
    const QList<OrqParam> before = written(page.get());
    const bool buffered = page->isParamBuffered(quint8(id));
    // Buffered parameters arrive as chunks with an offset, so they are built with offset 0. The
    // others take the form without an offset.
    load(page.get(), {buffered ? OrqParam(quint8(id), bytes, 0) : OrqParam(quint8(id), bytes)});
    QCOMPARE(written(page.get()), before);
}

void TestZentaX::chunksJoined()
{
    // A threshold read in two chunks is shown whole.
    auto page = offline(0x108, 5);
    // The cut after 5 bytes falls inside the hysteresis (64 | 00), and another parameter arrives
    // between the two chunks. Neither half can be decoded alone, so the page has to hold the first
    // until offset 5 arrives.
    const QByteArray record = hex("b80be803640002" "05");
    load(page.get(), {OrqParam(22, record.left(5), 0), OrqParam(3, hex("05")),
                      OrqParam(22, record.mid(5), 5)});
    QCOMPARE(writtenData(page.get(), 22).toHex(), record.toHex());
    auto *panel = child<WdgThresholdCfg>(page.get(), "wThresholdTemp");
    QCOMPARE(panel->high(), 30.0);
    QCOMPARE(panel->low(), 10.0);
    QCOMPARE(panel->hysteresis(), 1.0);
    QCOMPARE(panel->duration(), 2);
    QCOMPARE(panel->fastSampling(), 5);
}

// ---- Data-logging limits ------------------------------------------------------------

void TestZentaX::loggingLimits_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("timestamp");
    // The timestamp takes 4 bytes, which is two samples of 2 bytes: the maximum falls from 4 to 2
    // on Sigfox and from 250 to 248 on LTE-M. The LoRaWAN rows stay at 8 throughout, so there only
    // the depth shows the larger payload, 2 below 1.0.7 and 3 from it.
    QTest::addColumn<int>("samplesMax"); // with a depth of 1
    QTest::addColumn<int>("depthMax");   // with 6 samples

    // Sigfox 12 bytes (8 with the timestamp), LoRaWAN 36/32 below 1.0.7 and 51/47 from
    // it, LTE-M 512/508 in the extended record.
    QTest::newRow("Sigfox") << 0x108 << 3 << "" << false << 4 << 1;
    QTest::newRow("Sigfox timestamp") << 0x108 << 3 << "" << true << 2 << 1;
    QTest::newRow("Sigfox world wide") << 0x108 << 11 << "" << true << 2 << 1;
    QTest::newRow("LoRaWAN 1.0.6") << 0x106 << 5 << "" << false << 8 << 2;
    QTest::newRow("LoRaWAN 1.0.7") << 0x107 << 5 << "" << false << 8 << 3;
    QTest::newRow("LoRaWAN 1.0.7 timestamp") << 0x107 << 5 << "" << true << 8 << 3;
    QTest::newRow("LoRaWAN 1.0.6 timestamp") << 0x106 << 5 << "" << true << 8 << 2;
    QTest::newRow("XEV LoRaWAN") << 0x230 << 14 << "LoRaWAN" << false << 8 << 3;
    QTest::newRow("XEV Sigfox") << 0x230 << 14 << "Sigfox" << false << 4 << 1;
    QTest::newRow("XEV Sigfox timestamp") << 0x230 << 14 << "Sigfox" << true << 2 << 1;
    QTest::newRow("XEV LTE-M") << 0x230 << 14 << "LTEM / NB-IOT" << false << 250 << 42;
    QTest::newRow("XEV LTE-M timestamp") << 0x230 << 14 << "LTEM / NB-IOT" << true << 248 << 41;
}

void TestZentaX::loggingLimits()
{
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(QString, mode);
    QFETCH(bool, timestamp);
    QFETCH(int, samplesMax);
    QFETCH(int, depthMax);

    auto page = offline(rev, neb);
    // An empty mode keeps the technology the page starts with; those rows use radio modules 3, 5
    // and 11, where no mode is selected.
    if (!mode.isEmpty())
        selectMode(page.get(), mode);
    // The timestamp of a loaded configuration counts as much as one chosen by hand.
    load(page.get(), {OrqParam(11, quint8(timestamp ? 1 : 0))});

    auto *samples = child<QSpinBox>(page.get(), "spinBox_NbSamples");
    auto *depth = child<QSpinBox>(page.get(), "spinBox_DepthHistoric");
    // The two limits depend on each other, so the depth is fixed at 1 before the sample maximum is
    // read, and the samples are set before the depth maximum is read.
    depth->setValue(1);
    QCOMPARE(samples->maximum(), samplesMax);
    // QSpinBox clamps to its maximum, so on Sigfox this sets 4 samples, or 2 with the timestamp,
    // and the expected depth of 1 is for that count rather than for 6.
    samples->setValue(6);
    QCOMPARE(depth->maximum(), depthMax);
}

void TestZentaX::timestampComboChangesLimits()
{
    auto page = offline(0x108, 3);
    auto *samples = child<QSpinBox>(page.get(), "spinBox_NbSamples");
    child<QSpinBox>(page.get(), "spinBox_DepthHistoric")->setValue(1);
    QCOMPARE(samples->maximum(), 4);

    auto *combo = child<QComboBox>(page.get(), "comboBox_Timestamp");
    // Sets a known starting point for the key presses. Keys are used because QComboBox emits
    // activated for a user's choice but not for setCurrentIndex, so this goes the way a user does.
    combo->setCurrentIndex(0);
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), QStringLiteral("Enable"));
    QCOMPARE(samples->maximum(), 2);
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(samples->maximum(), 4);
}

void TestZentaX::lteSwitchesLoggingRecord()
{
    auto page = offline(0x230, 14);
    QVERIFY(!page->isExtendedLogging());
    QCOMPARE(writtenIds(page.get()).count(20), 1);

    selectMode(page.get(), QStringLiteral("LTEM / NB-IOT"));
    QVERIFY(page->isExtendedLogging());
    // The two logging records exclude each other: 21, with 5 bytes, replaces 20, with 3 bytes,
    // while LTE-M is selected. Writing both would send two logging configurations in one apply.
    QList<int> ids = writtenIds(page.get());
    QVERIFY(ids.contains(21) && !ids.contains(20));
    QCOMPARE(writtenData(page.get(), 21).size(), 5);
    QVERIFY(!child<QWidget>(page.get(), "checkBox_everyDay")->isHidden());
    QCOMPARE(writtenData(page.get(), 5).toHex(), QByteArray("02"));

    // An extended record read in LTE-M shows on the panel.
    load(page.get(), {OrqParam(21, hex("0209001e00"), 0)});
    QCOMPARE(writtenData(page.get(), 21).toHex(), QByteArray("0209001e00"));

    selectMode(page.get(), QStringLiteral("LoRaWAN"));
    QVERIFY(!page->isExtendedLogging());
    // Going back must undo the whole switch: the record written, the extended flag and the extra
    // widget, or an LTE-M choice would linger in a LoRaWAN configuration.
    ids = writtenIds(page.get());
    QVERIFY(ids.contains(20) && !ids.contains(21));
    QVERIFY(child<QWidget>(page.get(), "checkBox_everyDay")->isHidden());
}

void TestZentaX::fastPeriodShared()
{
    auto page = offline(0x108, 5);
    auto *temp = child<WdgThresholdCfg>(page.get(), "wThresholdTemp");
    auto *hum = child<WdgThresholdCfg>(page.get(), "wThresholdHum");
    auto *tempFast = temp->findChild<QSpinBox *>(QStringLiteral("spinBox_FastSampling"));
    auto *humFast = hum->findChild<QSpinBox *>(QStringLiteral("spinBox_FastSampling"));
    QVERIFY(tempFast && humFast);

    // The fast period follows the statement period and is the same on both panels.
    child<QSpinBox>(page.get(), "spinBox_StatemenPeriodH")->setValue(2);
    child<QSpinBox>(page.get(), "spinBox_StatemenPeriodM")->setValue(0);
    // The limit is the statement period in minutes: 2 h 0 min gives 120. Both panels must follow
    // it, and a value entered on one is copied to the other, as 15 is below.
    QCOMPARE(tempFast->maximum(), 120);
    QCOMPARE(humFast->maximum(), 120);
    tempFast->setValue(15);
    QCOMPARE(humFast->value(), 15);
}

void TestZentaX::frenchTexts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    // Installed before the page is built, because the page takes its texts from the translator in
    // place at that time. It is removed at the end so that later tests, which compare English
    // texts, are not affected.
    QCoreApplication::installTranslator(&french);
    auto page = offline(0x108, 5);
    QCOMPARE(child<QLabel>(page.get(), "label_Sensor")->text(),
             QString::fromUtf8("Capteur de température et d'humidité"));
    QCOMPARE(page->paramName(22), QString::fromUtf8("Seuil de température"));
    QCOMPARE(OrqPage::notAvailable(), QStringLiteral("N/D"));

    // Choices travel as codes, not as texts: the French interface writes what it read.
    const QList<OrqParam> config = {OrqParam(3, hex("07")), OrqParam(11, hex("01")),
                                    OrqParam(14, hex("01"))};
    load(page.get(), config);
    QCOMPARE(child<QComboBox>(page.get(), "comboBox_Timestamp")->currentIndex(), 1);
    for (const OrqParam &p : config)
        QCOMPARE(writtenData(page.get(), p.param()).toHex(), p.data().toHex());
    QCoreApplication::removeTranslator(&french);
}

// ---- Against the emulated device ------------------------------------------------------

void TestZentaX::plugReadEditApply()
{
    fillDevice(dev, 0x220, 14);
    auto page = plug(dev);
    QCOMPARE(page->orqType(), 25);
    QCOMPARE(page->orqRev(), 0x220);
    QCOMPARE(page->nebType(), 14);
    // The device clock was set while the page was built.
    bool clockSet = false;
    // The clock request is recognised by its shape alone, code 8 followed by four bytes. The time
    // itself is not compared, since it changes from run to run.
    for (const QByteArray &r : dev->sysRequests())
        clockSet = clockSet || (r.size() == 5 && r.at(0) == 8);
    QVERIFY(clockSet);
    // First live reading, taken at once.
    QCOMPARE(child<QLabel>(page.get(), "label_lastTemp")->text(), QString::fromUtf8("24.0 °C"));
    QCOMPARE(child<QLabel>(page.get(), "label_lastHum")->text(), QStringLiteral("50 %RH"));

    // What was read is shown.
    QCOMPARE(child<QDoubleSpinBox>(page.get(), "doubleSpinBox_sensor1Offset")->value(), -0.5);
    QCOMPARE(child<QDoubleSpinBox>(page.get(), "doubleSpinBox_sensor1Coef")->value(), 1.001);
    QCOMPARE(child<QSpinBox>(page.get(), "bounceTimeSpinBox")->value(), 500);
    QVERIFY(child<QGroupBox>(page.get(), "vibration_groupBox")->isChecked());
    QCOMPARE(child<QSpinBox>(page.get(), "deadTimeSpinBox")->value(), 30);
    QCOMPARE(child<QComboBox>(page.get(), "comboBox_KeepAlive")->currentText(),
             QStringLiteral("Once every hour"));
    QCOMPARE(child<QComboBox>(page.get(), "comboBox_Led")->currentText(), QStringLiteral("Enable"));
    auto *temp = child<WdgThresholdCfg>(page.get(), "wThresholdTemp");
    QCOMPARE(temp->high(), 30.0);
    QCOMPARE(temp->duration(), 2);
    // A read shows each panel's own stored fast period, 0 here and 10 for humidity, even though
    // editing one panel sets both.
    QCOMPARE(temp->fastSampling(), 0);
    QCOMPARE(child<WdgThresholdCfg>(page.get(), "wThresholdHum")->fastSampling(), 10);
    QCOMPARE(child<QSpinBox>(page.get(), "spinBox_repeatNb")->value(), 3);

    // Edit and apply.
    child<QDoubleSpinBox>(page.get(), "doubleSpinBox_sensor1Offset")->setValue(0.29);
    child<QGroupBox>(page.get(), "vibration_groupBox")->setChecked(false);
    temp->setHigh(31.2);
    // apply() returns 0 on success. The box count after it makes sure that no message was raised
    // along the way.
    QCOMPARE(page->apply(), 0);
    QCOMPARE(boxes->count(), 0);
    // 0.29 becomes 29, or 1d00. In binary floating point 0.29 * 100 falls just below 29, so
    // truncating instead of rounding would write 1c00.
    QCOMPARE(dev->param(24).toHex(), QByteArray("1d00"));
    // Unchecking the vibration group is stored as a bounce time of zero; there is no separate
    // on/off parameter.
    QCOMPARE(dev->param(28).toHex(), QByteArray("0000"));
    QCOMPARE(dev->param(22).left(2).toHex(), QByteArray("300c")); // 3120, not 3119
    QCOMPARE(dev->restartCount(), 0);
}

void TestZentaX::readThenApplyChangesNothing()
{
    fillDevice(dev, 0x230, 14);
    // Both values have no matching choice in the page, which must keep the raw byte and write it
    // back. Falling back to the first item would change the device without any edit by the user.
    dev->setParam(3, hex("04"));  // every 10 minutes: no item in the combo
    dev->setParam(14, hex("02")); // a LED value the page does not know
    auto page = plug(dev);
    QMap<quint8, QByteArray> before;
    for (quint8 id : dev->paramIds())
        before[id] = dev->param(id);
    // Drops whatever was written while plugging in, so the check that writes exist proves that
    // this apply really wrote. Without that check, an apply that did nothing would pass.
    dev->clearWrites();
    QCOMPARE(page->apply(), 0);
    QVERIFY(!dev->writes().isEmpty());
    for (quint8 id : dev->paramIds())
        QCOMPARE(QString::number(id) + ":" + dev->param(id).toHex(),
                 QString::number(id) + ":" + before.value(id).toHex());
    QCOMPARE(dev->restartCount(), 0);
}

void TestZentaX::technologyRestart()
{
    fillDevice(dev, 0x220, 14);
    // Set before plugging in, so that the answer is in place when the page works out which
    // technologies to offer.
    dev->setSub33Refused(true); // LoRaWAN and Sigfox both offered
    auto page = plug(dev);
    QCOMPARE(page->deviceRadioTechnology(), 1);

    selectMode(page.get(), QStringLiteral("Sigfox"));
    QCOMPARE(page->apply(), 0);
    QCOMPARE(dev->param(5).toHex(), QByteArray("00"));
    QCOMPARE(dev->restartCount(), 1);
    // The page must take over the new technology after a successful apply. If it kept the old 1,
    // the second apply below would see a change again and restart the device once more.
    QCOMPARE(page->deviceRadioTechnology(), 0);

    // The device runs Sigfox now: another apply restarts nothing.
    QCOMPARE(page->apply(), 0);
    QCOMPARE(dev->restartCount(), 1);
    QCOMPARE(boxes->count(), 0);
}

void TestZentaX::technologyReadBeforeRadioRecord()
{
    // The device lists the radio record (4) before the technology (5); the record must
    // still be read as a Sigfox one, or the next apply would switch the device.
    fillDevice(dev, 0x220, 14);
    // Replaces the LoRaWAN set by fillDevice() with Sigfox. The page starts out in LoRaWAN, so a
    // page that ignored this value would write 01 back and restart the device.
    dev->setParam(5, hex("00"));
    dev->setParam(4, hex("00"), true);
    auto page = plug(dev);
    QCOMPARE(child<QComboBox>(page.get(), "comboBoxRadioMode")->currentText(),
             QStringLiteral("Sigfox"));
    QCOMPARE(page->currentRadioTechnology(), 0);
    QCOMPARE(writtenData(page.get(), 5).toHex(), QByteArray("00"));
    QCOMPARE(page->apply(), 0);
    QCOMPARE(dev->param(5).toHex(), QByteArray("00"));
    QCOMPARE(dev->restartCount(), 0);
}

void TestZentaX::fileTechnologyDoesNotHideChange()
{
    // A configuration loaded from elsewhere with another technology: its apply still
    // changes what the device runs, so the device restarts.
    fillDevice(dev, 0x220, 14);
    dev->setSub33Refused(true);
    auto page = plug(dev);
    load(page.get(), {OrqParam(5, quint8(0)), OrqParam(4, hex("00"), 0)});
    // What the device runs and what the page shows are kept apart: loading Sigfox changes the page
    // to 0 but leaves this at 1. The restart depends on that difference, so loading must not
    // overwrite it.
    QCOMPARE(page->deviceRadioTechnology(), 1);
    QCOMPARE(page->apply(), 0);
    QCOMPARE(dev->restartCount(), 1);
}

void TestZentaX::lteLoadSendsPreparation()
{
    fillDevice(dev, 0x230, 14);
    dev->setParam(5, hex("02"));
    auto page = plug(dev);
    QCOMPARE(child<QComboBox>(page.get(), "comboBoxRadioMode")->currentText(),
             QStringLiteral("LTEM / NB-IOT"));
    QVERIFY(page->isExtendedLogging());
    // Exactly one preparation command for the whole load: none would leave it unsent, and more
    // would mean that it is repeated as further parameters arrive.
    QCOMPARE(countCommands(dev, 0xF2), 1);
    QCOMPARE(writtenData(page.get(), 21).toHex(), QByteArray("0000003c00"));
    // The device holds both logging records, but the page writes only the one that matches the
    // technology it read.
    QVERIFY(!writtenIds(page.get()).contains(20));
}

void TestZentaX::liveValues_data()
{
    QTest::addColumn<quint8>("status");
    QTest::addColumn<QByteArray>("temperature");
    QTest::addColumn<QByteArray>("humidity");
    QTest::addColumn<QString>("tempText");
    QTest::addColumn<QString>("humText");

    const QString degrees = QString::fromUtf8(" °C");
    QTest::newRow("values") << quint8(1) << hex("6009") << hex("8813") << "24.0" + degrees << "50 %RH";
    // e6fb is -1050, shown as -10.5, and d711 is 4567, shown as 45.67. Temperature keeps one
    // decimal even when it is zero, while humidity drops trailing zeros, as in 50 and 100.
    QTest::newRow("negative, rounded")
        << quint8(1) << hex("e6fb") << hex("d711") << "-10.5" + degrees << "45.67 %RH";
    QTest::newRow("full humidity") << quint8(1) << hex("0000") << hex("1027") << "0.0" + degrees
                                   << "100 %RH";
    // 0080 is 0x8000, the lowest signed 16-bit number, which marks an invalid measurement. It
    // affects only its own label; the other value is still shown.
    QTest::newRow("invalid temperature") << quint8(1) << hex("0080") << hex("8813") << "N/A"
                                         << "50 %RH";
    QTest::newRow("invalid humidity") << quint8(1) << hex("6009") << hex("0080") << "24.0" + degrees
                                      << "N/A";
    // Status 2 announces another frame that never comes, so the answer is incomplete and its bytes
    // must not be shown, although they would decode to valid numbers.
    QTest::newRow("more follows") << quint8(2) << hex("6009") << hex("8813") << "N/A" << "N/A";
    QTest::newRow("one byte") << quint8(1) << hex("60") << hex("88") << "N/A" << "N/A";
    QTest::newRow("three bytes") << quint8(1) << hex("600900") << hex("881300") << "N/A" << "N/A";
    QTest::newRow("empty") << quint8(1) << QByteArray() << QByteArray() << "N/A" << "N/A";
}

void TestZentaX::liveValues()
{
    QFETCH(quint8, status);
    QFETCH(QByteArray, temperature);
    QFETCH(QByteArray, humidity);
    QFETCH(QString, tempText);
    QFETCH(QString, humText);

    fillDevice(dev, 0x108, 5);
    auto page = plug(dev);
    // Installed after plugging in, so the labels already show 24.0 °C and 50 %RH, and a bad answer
    // has to replace them with N/A. The captures are copies because the device, and the handlers
    // with it, outlives this function's variables.
    dev->setHandler(20, [=](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{status, temperature}};
    });
    dev->setHandler(21, [=](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{status, humidity}};
    });
    page->updateValues();
    QCOMPARE(child<QLabel>(page.get(), "label_lastTemp")->text(), tempText);
    QCOMPARE(child<QLabel>(page.get(), "label_lastHum")->text(), humText);
    // A bad value is not a lost link: the device did answer, so the page must stay connected in
    // every row.
    QVERIFY(page->isLinkOk());
}

void TestZentaX::livePausedForModemTransfers()
{
    fillDevice(dev, 0x230, 14);
    auto page = plug(dev);
    checkLivePausedForModem(dev, page.get(), {20, 21}, {20, 21});
}

void TestZentaX::offlinePageSilent()
{
    auto page = offline(0x230, 14);
    QVERIFY(page->isOffline());
    page->updateValues();
    // On a connected page LTE-M goes with a preparation command; offline the choice must raise no
    // message box. The labels keep "--", meaning nothing was ever read, unlike the N/A of a failed
    // reading.
    selectMode(page.get(), QStringLiteral("LTEM / NB-IOT"));
    QCOMPARE(child<QLabel>(page.get(), "label_lastTemp")->text(), QStringLiteral("--"));
    QCOMPARE(child<QLabel>(page.get(), "label_lastHum")->text(), QStringLiteral("--"));
    QCOMPARE(boxes->count(), 0);
}

// ---- Configuration files ------------------------------------------------------------

void TestZentaX::saveAndLoad()
{
    fillDevice(dev, 0x230, 14);
    auto page = plug(dev);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("zentax.oqf"));
    QFile file(path);
    QCOMPARE(page->saveToFile(&file), 0);

    // Every written parameter is in the file under its name, whole.
    const QJsonObject params = fileParams(path);
    const QList<OrqParam> saved = written(page.get());
    // The file is keyed by parameter name, so two parameters sharing a name would merge into one
    // entry and make these sizes differ.
    QCOMPARE(params.size(), saved.size());
    for (const OrqParam &p : saved) {
        const QJsonObject entry = params.value(page->paramName(p.param())).toObject();
        QCOMPARE(entry.value(QStringLiteral("param")).toInt(), int(p.param()));
        QCOMPARE(entry.value(QStringLiteral("data")).toString(), QString::fromLatin1(p.data().toHex()));
        QCOMPARE(entry.value(QStringLiteral("isBuf")).toBool(), page->isParamBuffered(p.param()));
    }

    // Edits are undone by loading the file back.
    child<QDoubleSpinBox>(page.get(), "doubleSpinBox_sensor1Offset")->setValue(3.5);
    child<WdgThresholdCfg>(page.get(), "wThresholdHum")->setHigh(75.0);
    child<QGroupBox>(page.get(), "vibration_groupBox")->setChecked(false);
    // Makes sure that the edits really changed the written values; otherwise the comparison after
    // loading would prove nothing.
    QVERIFY(written(page.get()) != saved);
    QFile again(path);
    // loadFromFile() returns the number of parameters taken from the file, so a skipped entry
    // shows up here.
    QCOMPARE(page->loadFromFile(&again, false), saved.size());
    QCOMPARE(written(page.get()), saved);
    QCOMPARE(boxes->count(), 0);

    // An offline page of the model reads the same configuration.
    auto copy = offline(0x230, 14);
    // This page has never seen the device, so any value it shares with the saved list must have
    // come from the file or from its defaults.
    QFile third(path);
    QCOMPARE(copy->loadFromFile(&third, false), saved.size());
    QCOMPARE(written(copy.get()), saved);
}

void TestZentaX::openOfflineFromPicker()
{
    // Declared before the window so that it is destroyed after it, and the window's use of
    // settings stays inside the sandbox for its whole life.
    SettingsSandbox settings;
    MainWindow::Factories factories = offlineFactories();
    // Points the update check at the local machine, so that the test does not depend on a server
    // or the network.
    factories.updateUrl = QStringLiteral("http://127.0.0.1:1/updates.json");
    MainWindow window(nullptr, factories);

    WdgPickOrqDevice *card = nullptr;
    for (WdgPickOrqDevice *c : window.findChildren<WdgPickOrqDevice *>())
        card = c->orqType() == 25 ? c : card;
    QVERIFY(card);
    auto *tech = child<QComboBox>(card, "comboBox_technologies");
    auto *version = child<QComboBox>(card, "comboBox_version");
    // findText() returns -1 when the text is missing, which leaves the combo without a selection,
    // so the check on the next line stops the test here rather than at a wrong page later.
    tech->setCurrentIndex(tech->findText(OrqObject::technologyName(14)));
    QVERIFY(tech->currentIndex() >= 0);
    version->setCurrentIndex(
        version->findText(QString::fromUtf8("\u2265 2.3.0"), Qt::MatchStartsWith));
    QVERIFY(version->currentIndex() >= 0);
    child<QPushButton>(card, "pushButton_OpenOrq")->click();

    // The offline page of the pick, with the model's default configuration.
    auto *page = qobject_cast<OrqZentaX *>(window.currentPage());
    QVERIFY(page);
    QVERIFY(page->isOffline());
    QCOMPARE(page->orqRev(), 0x230);
    QCOMPARE(page->nebType(), 14);
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(status(page), QStringLiteral("Load configuration from 'default', has succeeded !"));
    QCOMPARE(child<QDoubleSpinBox>(page, "doubleSpinBox_sensor1Coef")->value(), 1.0);
    QCOMPARE(child<QComboBox>(page, "comboBoxRadioMode")->currentText(), QStringLiteral("LoRaWAN"));
    // The extended record is known to the page even while LoRaWAN is selected, because it depends
    // on the revision and not on the current mode.
    QVERIFY(page->isParamDefined(21));
}

// The macro creates a QApplication, which widgets need. The class is declared in this source file,
// so its moc output has to be included after it; without that include the program does not link.
QTEST_MAIN(TestZentaX)
#include "tst_zentax.moc"
