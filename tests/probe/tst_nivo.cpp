/*
 * Checks the level page OrqNivo in two ways: offline, by setting its widgets or loading parameter
 * records and comparing the bytes it would write, and plugged into an emulated device, by reading,
 * editing and applying. Qt Test runs init and cleanup around each test and each data row, so
 * device contents and the box counter do not carry over. Parameters travel as raw little-endian
 * bytes under numeric ids, and which ids exist depends on the firmware revision. Much of the suite
 * guards one rule: a value the widgets cannot show is written back as it was read. In the plugged
 * tests the device is filled before the page is plugged, since plugging is what reads it.
 */
#include <QtTest>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBox>
#include <QTranslator>

#include "pages/probe/OrqNivo.h"
#include "support/ModalHelper.h"
#include "catalogue/OrqList.h"
#include "support/PageKit.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgThresholdCfg.h"

using namespace PageKit;

// The level page: parameters by firmware revision, the detection zones, the live
// level and its filling bar, and the page against an emulated device.
class TestNivo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // Qt Test pairs each _data slot with the slot of the same name without the suffix: the first
    // fills a table, the second runs once per row and takes its columns with QFETCH.
    void registry_data();
    void registry();
    void detectionRecords();
    void amplitudeLimits();
    void encode_data();
    void encode();
    void keepAlive_data();
    void keepAlive();
    void checkPeriodFixed();
    void fastPeriodReadWithShorterStatement_data();
    void fastPeriodReadWithShorterStatement();
    void loggingLimits_data();
    void loggingLimits();
    void fillingBar_data();
    void fillingBar();
    void frenchTexts();

    void plugReadEditApply();
    void readThenApplyChangesNothing();
    void liveLevel_data();
    void liveLevel();
    void saveAndLoad();

private:
    // Made anew in init and deleted in cleanup, so a test may change parameters or handlers
    // without restoring them.
    EmulatedDevice *dev = nullptr;
    ModalHelper *boxes = nullptr;
};

namespace {

// Used both for offline pages and for the emulated device's identity, so the two kinds of test
// exercise the same model.
const int Model = 16;

// An offline page for the given revision, written as one hex digit per part: 0x109 is 1.0.9. The
// default neb of 5 is the one the LoRaWAN rows of loggingLimits use; the Sigfox rows pass 3 or 4.
std::unique_ptr<OrqNivo> page(int rev, int neb = 5)
{
    return offline<OrqNivo>(Model, rev, neb);
}

// Gives the device a full set of parameters for the revision. Call it before plug, and put a
// test's own overrides between the two, or the page will have read the old values.
void fillDevice(EmulatedDevice *dev, int rev)
{
    dev->setIdentity(Model, rev, 5, 0x0102, hex("0102030405060708"));
    dev->setParam(3, hex("05"));
    dev->setParam(4, hex("10"), true);
    dev->setParam(11, hex("00"));
    dev->setParam(20, hex("003c00"), true);
    dev->setParam(21, hex("2c0132000a000200"), true);
    dev->setParam(22, hex("fb"));
    dev->setParam(23, hex("0c"));
    // Zone ids 24 to 29 exist only on revisions with detection. Each record is two 16-bit
    // little-endian numbers, the start of the zone in cm and its amplitude: 32001400 is 0x0032 =
    // 50 and 0x0014 = 20.
    if (OrqNivo::hasDetection(rev)) {
        const char *zones[] = {"00000a00", "32001400", "64001e00", "96002800", "c8003200", "fa003c00"};
        for (int i = 0; i < 6; ++i)
            dev->setParam(quint8(24 + i), hex(zones[i]), true);
    }
    if (OrqNivo::hasMaxDistance(rev))
        dev->setParam(30, hex("d007"));
    // Live value 20 is separate from parameter 20 set above: one is a two-byte level, the other a
    // three-byte setting. 2c01 is 300, which the page takes as cm or mm according to the revision.
    dev->setLiveValue(20, hex("2c01"));
}

} // namespace

void TestNivo::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

void TestNivo::cleanup()
{
    // The pages are locals of the test functions, so they are already destroyed here and the
    // device outlives each page plugged into it.
    delete boxes;
    delete dev;
}

void TestNivo::registry_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<bool>("detection");
    QTest::addColumn<bool>("maxDistance");

    const QList<int> base = {3, 4, 11, 20, 21, 22, 23};
    const QList<int> zones = {24, 25, 26, 27, 28, 29};
    // The rows sit on both sides of each change: zones appear between 0.F.F and 1.0.0, the maximum
    // distance between 1.0.8 and 1.0.9, and both are gone again at 1.2.0. A new revision limit
    // needs a row on each side of it.
    QTest::newRow("0.0.1") << 0x1 << base << false << false;
    QTest::newRow("0.F.F") << 0xFF << base << false << false;
    QTest::newRow("1.0.0") << 0x100 << base + zones << true << false;
    QTest::newRow("1.0.8") << 0x108 << base + zones << true << false;
    QTest::newRow("1.0.9") << 0x109 << base + zones + QList<int>{30} << true << true;
    QTest::newRow("1.1.F") << 0x11F << base + zones + QList<int>{30} << true << true;
    QTest::newRow("1.2.0") << 0x120 << base << false << false;
}

void TestNivo::registry()
{
    QFETCH(int, rev);
    QFETCH(QList<int>, order);
    QFETCH(bool, detection);
    QFETCH(bool, maxDistance);

    auto p = page(rev);
    QList<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // The registered ids are compared in sorted order, the written ids in the exact sequence the
    // page sends them.
    QCOMPARE(registeredIds(p.get()), sorted);
    QCOMPARE(writtenIds(p.get()), order);
    auto *toolbox = child<QToolBox>(p.get(), "toolbox_nivo");
    QCOMPARE(toolbox->isItemEnabled(2), detection);
    QCOMPARE(toolbox->currentIndex(), 0);
    // Nothing to view offline.
    QVERIFY(!toolbox->isItemEnabled(1));
    // isHidden tells whether the widget itself was hidden; isVisible would also be false merely
    // because the page has not been shown.
    QCOMPARE(!child<QSpinBox>(p.get(), "spinBox_maxDistance")->isHidden(), maxDistance);
    QCOMPARE(p->paramErrorText(11), QStringLiteral("Can't eanble or disable Timestamp"));
    // Zone names count from 1 while ids start at 24, so id 26 is threshold 3.
    if (detection)
        QCOMPARE(p->paramName(26), QStringLiteral("sensor's detection threshold 3"));
}

// The spin boxes hold where each zone ends, the records where each zone starts. The start of zone
// n + 1 is therefore the end of zone n: tof_range_1 = 50 ends up in record 25 as 3200, and record
// 24 starts at 0.
void TestNivo::detectionRecords()
{
    auto p = page(0x109);
    const int ranges[] = {50, 100, 150, 200, 250};
    for (int i = 0; i < 5; ++i)
        child<QSpinBox>(p.get(), qPrintable(QStringLiteral("tof_range_%1").arg(i + 1)))->setValue(ranges[i]);
    for (int i = 0; i < 6; ++i)
        child<QSpinBox>(p.get(), qPrintable(QStringLiteral("tof_ampl_%1").arg(i + 1)))->setValue(10 * (i + 1));
    const QByteArray expected[] = {hex("00000a00"), hex("32001400"), hex("64001e00"),
                                   hex("96002800"), hex("c8003200"), hex("fa003c00")};
    for (int i = 0; i < 6; ++i) {
        const OrqParam w = writtenParam(p.get(), quint8(24 + i));
        QVERIFY(w.isBuf());
        QCOMPARE(w.data().toHex(), expected[i].toHex());
    }
    // The last zone ends at the fixed 500 cm, which no record carries.
    auto *last = child<QSpinBox>(p.get(), "tof_range_6");
    QCOMPARE(last->value(), 500);
    QVERIFY(!last->isEnabled());

    // Read back on another page.
    auto copy = page(0x109);
    // The opposite direction: the start in record 25 must fill tof_range_1, and so on up to record
    // 29 and tof_range_5. Writing again must then give the same bytes.
    QList<OrqParam> records;
    for (int i = 0; i < 6; ++i)
        records << OrqParam(quint8(24 + i), expected[i], quint8(0));
    load(copy.get(), records);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(child<QSpinBox>(copy.get(), qPrintable(QStringLiteral("tof_range_%1").arg(i + 1)))->value(), ranges[i]);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(writtenData(copy.get(), quint8(24 + i)).toHex(), expected[i].toHex());

    // A first zone that does not start at 0 is written back as read.
    load(copy.get(), {OrqParam(24, hex("05000a00"), quint8(0))});
    QCOMPARE(writtenData(copy.get(), 24).toHex(), QByteArray("05000a00"));
}

void TestNivo::amplitudeLimits()
{
    // The amplitude is 16 bits: 65535 at most, written as it is.
    auto p = page(0x100);
    auto *ampl = child<QSpinBox>(p.get(), "tof_ampl_2");
    QCOMPARE(ampl->maximum(), 65535);
    QCOMPARE(child<QSpinBox>(p.get(), "tof_range_1")->maximum(), 500);
    // QSpinBox clamps 70000 to its maximum, 65535, hence ffff. The start stays 0000 because
    // tof_range_1 has not been touched.
    ampl->setValue(70000);
    QCOMPARE(writtenData(p.get(), 25).toHex(), QByteArray("0000ffff"));
    // e803 is a start of 1000 cm, beyond the spin box limit of 500. The amplitude is shown, while
    // the start must come back as 1000 and not as the clamped 500.
    load(p.get(), {OrqParam(25, hex("e803ffff"), quint8(0))});
    QCOMPARE(ampl->value(), 65535);
    QCOMPARE(writtenData(p.get(), 25).toHex(), QByteArray("e803ffff"));
}

void TestNivo::encode_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    // The offset is one signed byte, so -5 is fb, which is 256 - 5 = 251. The distance takes two
    // bytes, low byte first: 5000 is 0x1388, written 8813.
    QTest::newRow("offset -5") << "spinBox_LevelOffset" << -5 << 22 << hex("fb");
    QTest::newRow("offset 20") << "spinBox_LevelOffset" << 20 << 22 << hex("14");
    QTest::newRow("max distance") << "spinBox_maxDistance" << 5000 << 30 << hex("8813");
}

void TestNivo::encode()
{
    QFETCH(QString, widget);
    QFETCH(int, value);
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto p = page(0x109);
    auto *spin = child<QSpinBox>(p.get(), qPrintable(widget));
    spin->setValue(value);
    QCOMPARE(writtenData(p.get(), quint8(id)).toHex(), bytes.toHex());
    // Loads the same bytes into a second page, so that an error made alike in the widget and the
    // bytes of the first page cannot hide.
    auto copy = page(0x109);
    load(copy.get(), {asRegistered(copy.get(), quint8(id), bytes)});
    QCOMPARE(child<QSpinBox>(copy.get(), qPrintable(widget))->value(), value);

    // The level threshold in whole centimetres.
    auto *threshold = child<WdgThresholdCfg>(p.get(), "widget_Threshold");
    // The bytes follow the arguments: 300 is 2c01, 50 is 3200, 10 is 0a00, then 02. The last byte
    // is the fast period, 00 with fast sampling unchecked.
    QCOMPARE(threshold->setThreshold(300, 50, 10, 2, 0, false), 0);
    threshold->setFastSamplingCheckState(Qt::Unchecked);
    QCOMPARE(writtenData(p.get(), 21).toHex(), QByteArray("2c0132000a000200"));
}

void TestNivo::keepAlive_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("hourly") << hex("05") << "Once every hours";
    QTest::newRow("4 days") << hex("0f") << "Once every 4 days";
    QTest::newRow("disable") << hex("00") << "Disable";
    // No item: none shown, the code goes back as read.
    QTest::newRow("10 minutes") << hex("04") << "";
    QTest::newRow("unknown") << hex("09") << "";
}

void TestNivo::keepAlive()
{
    QFETCH(QByteArray, code);
    QFETCH(QString, text);

    auto p = page(0x100);
    auto *combo = child<QComboBox>(p.get(), "comboBox_KeepAlive");
    // What a fresh page shows before anything is loaded.
    QCOMPARE(combo->currentText(), QStringLiteral("Once every 4 days"));
    load(p.get(), {OrqParam(3, code)});
    QCOMPARE(combo->currentText(), text);
    QCOMPARE(writtenData(p.get(), 3).toHex(), code.toHex());
    // A choice of the user replaces it.
    combo->setCurrentIndex(2);
    QCOMPARE(writtenData(p.get(), 3).toHex(), QByteArray("0a"));
}

// Parameter 23 is written as 0c whatever was read: loading 1e leaves no trace. This is the
// exception to writing values back as read.
void TestNivo::checkPeriodFixed()
{
    auto p = page(0x100);
    QCOMPARE(writtenData(p.get(), 23).toHex(), QByteArray("0c"));
    load(p.get(), {OrqParam(23, hex("1e"))});
    QCOMPARE(writtenData(p.get(), 23).toHex(), QByteArray("0c"));
}

void TestNivo::fastPeriodReadWithShorterStatement_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<QByteArray>("logging");
    QTest::addColumn<QByteArray>("threshold");
    // The statement period the same read brings is shorter than the fast period.
    QTest::newRow("127 min, statement 1 min") << 0x100 << hex("800100") << hex("f40114000a00017f");
    QTest::newRow("128 min, statement 10 min") << 0x120 << hex("000a00") << hex("f40114000a000180");
    QTest::newRow("255 min, no statement period") << 0x109 << hex("000000") << hex("f40114000a0001ff");
}

void TestNivo::fastPeriodReadWithShorterStatement()
{
    QFETCH(int, rev);
    QFETCH(QByteArray, logging);
    QFETCH(QByteArray, threshold);
    auto p = page(rev);
    // An earlier read left a statement period that the fast period fits under.
    load(p.get(), {OrqParam(20, hex("00ff00"), quint8(0))});
    // Both records come in one load, as in a real read, with the shorter statement period first.
    // The fast period must not be cut down to it, nor to the 255 minutes left from the load
    // before.
    load(p.get(), {OrqParam(20, logging, quint8(0)), OrqParam(21, threshold, quint8(0))});
    QCOMPARE(writtenData(p.get(), 21).toHex(), threshold.toHex());
}

void TestNivo::loggingLimits_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::addColumn<bool>("timestamp");
    QTest::addColumn<int>("way");    // bytes of a way added to the level's 2
    QTest::addColumn<int>("frames"); // of one sample

    // LoRaWAN frames of 36 bytes, 32 with the timestamp; Sigfox 12 and 8. One sample
    // takes a byte more than its ways, and a frame one byte of its own.
    QTest::newRow("LoRaWAN") << 0x109 << 5 << false << 31 << 1;
    QTest::newRow("LoRaWAN timestamp") << 0x109 << 5 << true << 31 << 0;
    QTest::newRow("LoRaWAN timestamp fits") << 0x109 << 5 << true << 27 << 1;
    QTest::newRow("Sigfox") << 0x100 << 3 << false << 7 << 1;
    QTest::newRow("Sigfox timestamp") << 0x100 << 4 << true << 4 << 2;
}

void TestNivo::loggingLimits()
{
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(bool, timestamp);
    QFETCH(int, way);
    QFETCH(int, frames);

    auto p = page(rev, neb);
    // The timestamp setting is loaded first because it decides the frame size that the logging
    // widget counts with.
    load(p.get(), {OrqParam(11, quint8(timestamp ? 1 : 0))});
    auto *logging = child<WdgDataLoggingCfg>(p.get(), "widgetDataLoggingCfg");
    logging->wayAdd(quint32(way));
    QCOMPARE(logging->frameCount(1, 1), frames);
}

void TestNivo::fillingBar_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("bar");

    // A smaller distance is a fuller tank; beyond the depths, the nearer end.
    QTest::newRow("120 cm") << hex("7800") << 400;
    QTest::newRow("at min") << hex("1400") << 500;
    QTest::newRow("at max") << hex("f401") << 20;
    QTest::newRow("above max") << hex("5802") << 20;
    QTest::newRow("below min") << hex("0500") << 500;
}

void TestNivo::fillingBar()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, bar);

    // Revision 1.0.0 reports the level in centimetres, so the answers are compared with the depths
    // directly. From 1.0.6 on the same bytes would mean millimetres.
    fillDevice(dev, 0x100);
    // Replaces the level set by fillDevice, and has to come before plug, which already reads it.
    dev->setLiveValue(20, answer);
    auto p = plug<OrqNivo>(dev);
    auto *progress = child<QProgressBar>(p.get(), "progressBarFillingRate");
    QCOMPARE(progress->minimum(), 20);
    QCOMPARE(progress->maximum(), 500);
    QCOMPARE(progress->value(), bar);
}

void TestNivo::frenchTexts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    // Installed before the page is built, so that its texts are looked up in French from the
    // start.
    QCoreApplication::installTranslator(&french);
    auto p = page(0x109);
    QCOMPARE(child<QToolBox>(p.get(), "toolbox_nivo")->itemText(1), QStringLiteral("Visualisation du niveau"));
    QCOMPARE(p->paramName(30), QStringLiteral("Distance maximale du capteur"));
    const QList<QString> names = p->paramNames().values();
    // A set drops duplicates, so equal sizes mean that no two parameters share a translated name.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    // Codes travel as codes whatever the language.
    load(p.get(), {OrqParam(3, hex("0d")), OrqParam(11, hex("01"))});
    QCOMPARE(writtenData(p.get(), 3).toHex(), QByteArray("0d"));
    QCOMPARE(writtenData(p.get(), 11).toHex(), QByteArray("01"));
    QCoreApplication::removeTranslator(&french);
}

// ---- Against the emulated device ------------------------------------------------------

void TestNivo::plugReadEditApply()
{
    fillDevice(dev, 0x109);
    auto p = plug<OrqNivo>(dev);
    // The raw level is 300, in millimetres at this revision, hence 30 cm.
    QCOMPARE(child<QLabel>(p.get(), "label_lastLevelMesured")->text(), QStringLiteral("30 cm"));
    QCOMPARE(child<QComboBox>(p.get(), "comboBox_KeepAlive")->currentText(),
             QStringLiteral("Once every hours"));
    QCOMPARE(child<QSpinBox>(p.get(), "spinBox_LevelOffset")->value(), -5);
    QCOMPARE(child<QSpinBox>(p.get(), "spinBox_maxDistance")->value(), 2000);
    // Comes from record 27, the start of zone 4: 9600 is 150.
    QCOMPARE(child<QSpinBox>(p.get(), "tof_range_3")->value(), 150);
    QCOMPARE(child<QSpinBox>(p.get(), "tof_ampl_6")->value(), 60);
    QCOMPARE(child<WdgThresholdCfg>(p.get(), "widget_Threshold")->high(), 300.0);

    child<QSpinBox>(p.get(), "tof_range_1")->setValue(70);
    child<QSpinBox>(p.get(), "spinBox_LevelOffset")->setValue(3);
    QCOMPARE(p->apply(), 0);
    QCOMPARE(boxes->count(), 0);
    // Moving the end of zone 1 to 70 (0x46) changes the start in record 25 and keeps its amplitude
    // of 20. Record 24 stays as it was, since it holds the start of zone 1 and not its end.
    QCOMPARE(dev->param(25).toHex(), QByteArray("46001400"));
    QCOMPARE(dev->param(22).toHex(), QByteArray("03"));
    QCOMPARE(dev->param(24).toHex(), QByteArray("00000a00"));
}

// Applying an unedited page must leave the device as it was, even with values the widgets cannot
// show: a keep-alive code with no item, a timestamp code other than 0 or 1, and a zone start of
// 600 cm.
void TestNivo::readThenApplyChangesNothing()
{
    fillDevice(dev, 0x109);
    dev->setParam(3, hex("04"));
    dev->setParam(11, hex("02"));
    dev->setParam(27, hex("5802ffff"), true); // a zone start beyond the spin box
    auto p = plug<OrqNivo>(dev);
    const auto before = deviceStore(dev);
    // Clears the record of writes so that the later check sees those of apply alone. Without that
    // check the test would also pass if apply wrote nothing.
    dev->clearWrites();
    QCOMPARE(p->apply(), 0);
    QVERIFY(!dev->writes().isEmpty());
    QCOMPARE(deviceStore(dev), before);
}

void TestNivo::liveLevel_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<quint8>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("level");

    QTest::newRow("centimetres") << 0x105 << quint8(1) << hex("2c01") << "300 cm" << 300;
    // Up to 1.0.5 the raw value is in centimetres, from 1.0.6 in millimetres: 300 reads as 300 cm
    // or 30 cm. The label keeps the tenth, so 301 shows 30.1 cm, while lastLevel is a whole
    // number, 30.
    QTest::newRow("millimetres") << 0x106 << quint8(1) << hex("2c01") << "30 cm" << 30;
    QTest::newRow("millimetres, tenth") << 0x106 << quint8(1) << hex("2d01") << "30.1 cm" << 30;
    // The level is accepted only as one complete two-byte answer. Other lengths, or status 2, give
    // N/A and a level of 0.
    QTest::newRow("one byte") << 0x106 << quint8(1) << hex("2d") << "N/A" << 0;
    QTest::newRow("three bytes") << 0x106 << quint8(1) << hex("2d0100") << "N/A" << 0;
    QTest::newRow("more follows") << 0x106 << quint8(2) << hex("2d01") << "N/A" << 0;
}

void TestNivo::liveLevel()
{
    QFETCH(int, rev);
    QFETCH(quint8, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, text);
    QFETCH(int, level);

    fillDevice(dev, rev);
    // Answers requests for value 20 with a single frame of the row's status and bytes, in place of
    // the level from fillDevice. The row's values are captured by copy.
    dev->setHandler(20, [=](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{status, answer}};
    });
    auto p = plug<OrqNivo>(dev);
    p->updateValues();
    QCOMPARE(child<QLabel>(p.get(), "label_lastLevelMesured")->text(), text);
    QCOMPARE(p->lastLevel(), level);
    // The level view opens only when there is a level to show. An unusable answer closes it but
    // does not count as a broken link, as the next check requires.
    QCOMPARE(child<QToolBox>(p.get(), "toolbox_nivo")->isItemEnabled(1), text != "N/A");
    QVERIFY(p->isLinkOk());
}

void TestNivo::saveAndLoad()
{
    fillDevice(dev, 0x109);
    auto p = plug<OrqNivo>(dev);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nivo.oqf"));
    QFile file(path);
    QCOMPARE(p->saveToFile(&file), 0);
    QCOMPARE(differsFromFile(p.get(), path), QStringList());

    const QList<OrqParam> saved = written(p.get());
    // Moves two values away from the saved ones, so that the load has something to restore and
    // cannot pass by doing nothing.
    child<QSpinBox>(p.get(), "tof_ampl_1")->setValue(999);
    child<QSpinBox>(p.get(), "spinBox_maxDistance")->setValue(600);
    QFile again(path);
    // The return value is the number of parameters loaded, so it must equal the number the page
    // writes.
    QCOMPARE(p->loadFromFile(&again, false), saved.size());
    QCOMPARE(written(p.get()), saved);

    // A page that never saw the device must end up with the same parameters from the file alone.
    auto copy = page(0x109);
    QFile third(path);
    QCOMPARE(copy->loadFromFile(&third, false), saved.size());
    QCOMPARE(written(copy.get()), saved);
    QCOMPARE(boxes->count(), 0);
}

// Supplies main with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestNivo)
#include "tst_nivo.moc"
