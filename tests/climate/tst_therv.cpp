/*
 * Runs the two-probe page both without a device and plugged into an emulated one. Offline tests
 * build a page, load raw parameter bytes and compare what the widgets show and what the page would
 * write back. Device tests fill the emulator first, plug the page so that it reads its parameters
 * and live values, then check widgets, written parameters and counted commands. Changes to the
 * emulator must come before plug() when they concern what the page reads on connection, and after
 * it when only a later refresh should see them.
 */
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

#include "pages/climate/OrqTherv.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "widgets/WdgThresholdCfg.h"

// The two-probe temperature page: its parameters, the probes the device reports, the
// LTE-M data-logging record and the page against an emulated device.
class TestTherv : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls these two around each test function, and around each row of a data-driven one,
    // so a row never sees parameters or handlers set by another.
    void init();
    void cleanup();

    // A slot ending in _data only fills the table; Qt Test runs the slot of the same name once per
    // row, and QFETCH picks the columns by name and type.
    void registry();
    void offsetLimits_data();
    void offsetLimits();
    void unshownValuesWrittenBack_data();
    void unshownValuesWrittenBack();
    void fastPeriodShared();
    void frenchTexts();

    void probes_data();
    void probes();
    void noLoRaSigfoxSwitch();
    void lteLoadSendsPreparation();
    void plugReadEditApply();
    void readThenApplyChangesNothing();
    void liveValues_data();
    void liveValues();
    void saveAndLoad();

private:
    // Both are created in init() and deleted in cleanup(). Pages are locals of the test functions,
    // so they are gone before the device they talk to is deleted, even when a failed check returns
    // early.
    EmulatedDevice *dev = nullptr;
    ModalHelper *boxes = nullptr;
};

namespace {

using PageKit::child;
using PageKit::countCommands;
using PageKit::hex;
using PageKit::load;
using PageKit::modeItems;
using PageKit::written;
using PageKit::writtenData;
using PageKit::writtenIds;

// Uses the same 34, 0x100 and 14 that fillDevice() gives the emulated device, so offline and
// plugged tests concern the same kind of page.
std::unique_ptr<OrqTherv> offline()
{
    return OrqPage::create<OrqTherv>(34, 0, 0x100, 14);
}

// Three little-endian 16-bit values in hundredths of a degree, then one byte of minutes and one
// for the fast period. Here b80b is 0x0bb8 = 3000, so 30.00 °C; in the record below 7017 is 0x1770
// = 6000, so 60.00 °C, and the final 0a is 10.
const char *const PullUpRecord = "b80be80364000200";   // 30, 10, 1 °C; 2 min
const char *const PullDownRecord = "701720032c01050a"; // 60, 8, 3 °C; 5 min; fast 10

// Parameters and live values are numbered separately: parameter 22 is the pull-up threshold
// record, while live value 22 is the probe mask, with bit 0 for pull-up and bit 1 for pull-down.
// The default mask 03 reports both. Tests rely on these exact bytes, for example ceff in parameter
// 24, which is -50 and shows as an offset of -0.5. A test needing another value sets it again
// after this call.
void fillDevice(EmulatedDevice *dev, const QByteArray &mask = hex("03"))
{
    dev->setIdentity(34, 0x100, 14, 0x0102, hex("0102030405060708"));
    dev->setParam(3, hex("06"));
    dev->setParam(4, hex("00"), true);
    dev->setParam(5, hex("01"));
    dev->setParam(11, hex("00"));
    dev->setParam(13, hex("0000"), true);
    dev->setParam(14, hex("00"));
    dev->setParam(19, hex("01"));
    dev->setParam(20, hex("003c00"), true);
    dev->setParam(21, hex("0000003c00"), true);
    dev->setParam(22, hex(PullUpRecord), true);
    dev->setParam(23, hex(PullDownRecord), true);
    dev->setParam(24, hex("ceff"));
    dev->setParam(25, hex("e903"));
    dev->setParam(27, hex("0a00"));
    dev->setParam(28, hex("f401"));
    dev->setParam(29, hex("1e00"));
    // Live temperatures are signed little-endian hundredths: 6009 is 0x0960 = 2400, shown as 24.0
    // °C, and e6fb is 0xfbe6 = -1050, shown as -10.5 °C.
    dev->setLiveValue(20, hex("6009"));
    dev->setLiveValue(21, hex("e6fb"));
    dev->setLiveValue(22, mask);
}

std::unique_ptr<OrqTherv> plug(EmulatedDevice *dev)
{
    return PageKit::plug<OrqTherv>(dev);
}

} // namespace

void TestTherv::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

void TestTherv::cleanup()
{
    delete boxes;
    delete dev;
}

void TestTherv::registry()
{
    auto page = offline();
    QList<int> ids;
    for (quint8 id : page->paramNames().keys())
        ids << id;
    // The list is wrapped in parentheses because the preprocessor would otherwise split the macro
    // arguments at its commas.
    QCOMPARE(ids, (QList<int>{3, 4, 5, 11, 13, 14, 19, 20, 21, 22, 23, 24, 25, 27, 28, 29}));
    // The order of writing is part of the check and is not ascending: 5 comes after 25, and 13 is
    // last. 21 and 27 are known to the page but not written here; lteLoadSendsPreparation() covers
    // the mode in which 21 is.
    QCOMPARE(writtenIds(page.get()),
             (QList<int>{3, 4, 11, 20, 22, 23, 24, 25, 5, 28, 29, 14, 19, 13}));
    QCOMPARE(page->paramName(22), QStringLiteral("Temperature PullUp threshold"));
    QCOMPARE(page->paramName(23), QStringLiteral("Temperature PullDown threshold"));
    QVERIFY(page->isParamBuffered(21) && page->isParamBuffered(22) && !page->isParamBuffered(19));

    // isHidden() tells whether the widget itself was hidden, so it gives a useful answer even if
    // the page's window is not on screen, where isVisible() would be false.
    QVERIFY(!child<QGroupBox>(page.get(), "vibration_groupBox")->isHidden());
    QVERIFY(modeItems(page.get()).contains(QStringLiteral("LTEM / NB-IOT")));
    QCOMPARE(child<QGroupBox>(child<QWidget>(page.get(), "wThresholdTempPullUp"),
                              "groupBox_threshold")->title(),
             QString::fromUtf8("Temperature pull up Threshold (in °C) "));
    QCOMPARE(child<QGroupBox>(child<QWidget>(page.get(), "wThresholdTempPullDown"),
                              "groupBox_threshold")->title(),
             QString::fromUtf8("Temperature pull down Threshold (in °C) "));
    // An offline page asks nothing and hides no probe.
    QVERIFY(!page->probesKnown());
    QVERIFY(!child<QWidget>(page.get(), "wThresholdTempPullUp")->isHidden());
    QVERIFY(!child<QWidget>(page.get(), "wThresholdTempPullDown")->isHidden());
}

void TestTherv::offsetLimits_data()
{
    QTest::addColumn<QByteArray>("device");
    QTest::addColumn<double>("shown");
    QTest::addColumn<QByteArray>("writtenBack");

    // The offset is a signed little-endian count of hundredths: 18fc is 0xfc18 = -1000, so -10.00.
    QTest::newRow("-10.00") << hex("18fc") << -10.0 << hex("18fc");
    // Beyond the spin box: shown and written back as the device holds it.
    QTest::newRow("-12.00") << hex("50fb") << -12.0 << hex("50fb");
    QTest::newRow("10.00") << hex("e803") << 10.0 << hex("e803");
    // Catches a conversion that truncates: -0.29 * 100 is slightly above -29 in binary floating
    // point, so cutting it off would give -28 (e4ff) instead of -29 (e3ff).
    QTest::newRow("-0.29") << hex("e3ff") << -0.29 << hex("e3ff");
}

void TestTherv::offsetLimits()
{
    QFETCH(QByteArray, device);
    QFETCH(double, shown);
    QFETCH(QByteArray, writtenBack);

    auto page = offline();
    load(page.get(), {OrqParam(24, device)});
    QCOMPARE(child<QDoubleSpinBox>(page.get(), "doubleSpinBox_sensor1Offset")->value(), shown);
    QCOMPARE(writtenData(page.get(), 24).toHex(), writtenBack.toHex());
}

void TestTherv::unshownValuesWrittenBack_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("gps on") << 19 << hex("01");
}

void TestTherv::unshownValuesWrittenBack()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto page = offline();
    const bool buffered = page->isParamBuffered(quint8(id));
    // A buffered parameter is built with an index, 0 here, and a plain one without. Choosing by
    // isParamBuffered() lets a new row use either kind; 19 is plain.
    load(page.get(), {buffered ? OrqParam(quint8(id), bytes, 0) : OrqParam(quint8(id), bytes)});
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), bytes.toHex());
}

void TestTherv::fastPeriodShared()
{
    auto page = offline();
    // Both threshold panels contain a spin box of this name, so the search starts from the named
    // panel rather than from the page. qFatal() stops the run on a missing box, since QVERIFY
    // returns without a value and cannot be used in a lambda that returns a pointer.
    auto fast = [&](const char *panel) {
        auto *spin = child<QWidget>(page.get(), panel)
                         ->findChild<QSpinBox *>(QStringLiteral("spinBox_FastSampling"));
        if (!spin)
            qFatal("no fast period in %s", panel);
        return spin;
    };
    // The fast period may not exceed the statement period: 1 h 30 min gives a maximum of 90
    // minutes in both panels.
    child<QSpinBox>(page.get(), "spinBox_StatemenPeriodH")->setValue(1);
    child<QSpinBox>(page.get(), "spinBox_StatemenPeriodM")->setValue(30);
    QCOMPARE(fast("wThresholdTempPullUp")->maximum(), 90);
    QCOMPARE(fast("wThresholdTempPullDown")->maximum(), 90);
    // Setting one panel must carry over to the other, as both edit a single fast period.
    fast("wThresholdTempPullDown")->setValue(20);
    QCOMPARE(fast("wThresholdTempPullUp")->value(), 20);
}

void TestTherv::frenchTexts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    // The translator goes in before the page is built, so that texts set during construction come
    // out in French, and it stays until the last check because paramName() is also compared in
    // French.
    QCoreApplication::installTranslator(&french);
    auto page = offline();
    QCOMPARE(child<QLabel>(page.get(), "txt_lastTempPullDown")->text(),
             QString::fromUtf8("dernière T°C mesurée (pull-down)"));
    QCOMPARE(child<QGroupBox>(child<QWidget>(page.get(), "wThresholdTempPullUp"),
                              "groupBox_threshold")->title(),
             QString::fromUtf8("Seuil de température pull-up (en °C) "));
    QCOMPARE(page->paramName(23), QString::fromUtf8("Seuil de température (pull-down)"));
    QCoreApplication::removeTranslator(&french);
}

// ---- Against the emulated device ------------------------------------------------------

void TestTherv::probes_data()
{
    QTest::addColumn<quint8>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("pullUp");
    QTest::addColumn<bool>("pullDown");
    QTest::addColumn<bool>("known");

    QTest::newRow("both") << quint8(1) << hex("03") << true << true << true;
    QTest::newRow("pull-up only") << quint8(1) << hex("01") << true << false << true;
    QTest::newRow("pull-down only") << quint8(1) << hex("02") << false << true << true;
    QTest::newRow("none") << quint8(1) << hex("00") << false << false << true;
    // fd is 11111101 in binary: bit 0 is set and bit 1 clear, so only the pull-up probe counts as
    // present.
    QTest::newRow("other bits ignored") << quint8(1) << hex("fd") << true << false << true;
    // An answer that says nothing hides nothing: unknown is not absent.
    QTest::newRow("two bytes") << quint8(1) << hex("0100") << true << true << false;
    QTest::newRow("empty") << quint8(1) << QByteArray() << true << true << false;
    // The mask is a valid single byte here, but status 2 announces a further frame, so the answer
    // is not taken as complete and both probes stay shown.
    QTest::newRow("more follows") << quint8(2) << hex("01") << true << true << false;
}

void TestTherv::probes()
{
    QFETCH(quint8, status);
    QFETCH(QByteArray, answer);
    QFETCH(bool, pullUp);
    QFETCH(bool, pullDown);
    QFETCH(bool, known);

    fillDevice(dev);
    // Replaces the mask from fillDevice() and must precede plug(), which asks for it once. The
    // capture is by value because the handler is kept by the device, which outlives this
    // function's locals.
    dev->setHandler(22, [=](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{status, answer}};
    });
    auto page = plug(dev);
    QCOMPARE(countCommands(dev, 22), 1);
    QCOMPARE(page->probesKnown(), known);
    for (const char *name : {"wThresholdTempPullUp", "txt_lastTempPullUp", "label_lastTempPullUp"})
        QCOMPARE(!child<QWidget>(page.get(), name)->isHidden(), pullUp);
    for (const char *name : {"wThresholdTempPullDown", "txt_lastTempPullDown", "label_lastTempPullDown"})
        QCOMPARE(!child<QWidget>(page.get(), name)->isHidden(), pullDown);

    // The threshold of a missing probe goes back as the device holds it, as a present one.
    QCOMPARE(page->apply(), 0);
    QCOMPARE(dev->param(22).toHex(), QByteArray(PullUpRecord));
    QCOMPARE(dev->param(23).toHex(), QByteArray(PullDownRecord));
    // Both probes are read live whatever the answer.
    dev->clearRequests();
    // Plugging already reads the temperatures, so the request log was emptied first and the counts
    // below belong to this refresh alone.
    page->updateValues();
    QCOMPARE(countCommands(dev, 20), 1);
    QCOMPARE(countCommands(dev, 21), 1);
}

void TestTherv::noLoRaSigfoxSwitch()
{
    // Even a device that allows the switch keeps the technology it runs.
    fillDevice(dev);
    dev->setSub33Refused(true);
    auto page = plug(dev);
    QVERIFY(page->loRaSigfoxSwitchAllowed());
    const QStringList modes = modeItems(page.get());
    QVERIFY(modes.contains(QStringLiteral("LoRaWAN")));
    // The page reports the switch as allowed, yet the list of modes still lacks Sigfox; both
    // checks are needed to show that the permission alone does not add it.
    QVERIFY(!modes.contains(QStringLiteral("Sigfox")));
    QVERIFY(!modes.contains(QStringLiteral("LTEM / NB-IOT")));
}

void TestTherv::lteLoadSendsPreparation()
{
    fillDevice(dev);
    // Overrides the 01 from fillDevice() before plugging, so the page comes up in LTE-M mode
    // straight from the read.
    dev->setParam(5, hex("02"));
    auto page = plug(dev);
    QCOMPARE(child<QComboBox>(page.get(), "comboBoxRadioMode")->currentText(),
             QStringLiteral("LTEM / NB-IOT"));
    QVERIFY(page->isExtendedLogging());
    // Once from the radio panel's signal, once from the data-logging limits.
    QCOMPARE(countCommands(dev, 0xF2), 2);
    // In this mode the logging record 21 is written, with the device's bytes unchanged, while 20
    // and 13 drop out; offline, registry() expects the reverse.
    QCOMPARE(writtenData(page.get(), 21).toHex(), QByteArray("0000003c00"));
    const QList<int> ids = writtenIds(page.get());
    QVERIFY(!ids.contains(20) && !ids.contains(13));
    QVERIFY(!child<QWidget>(page.get(), "checkBox_everyDay")->isHidden());
}

void TestTherv::plugReadEditApply()
{
    fillDevice(dev);
    auto page = plug(dev);
    QCOMPARE(page->orqType(), 34);
    QCOMPARE(page->probes(), quint8(3));
    QCOMPARE(child<QLabel>(page.get(), "label_lastTempPullUp")->text(), QString::fromUtf8("24.0 °C"));
    QCOMPARE(child<QLabel>(page.get(), "label_lastTempPullDown")->text(),
             QString::fromUtf8("-10.5 °C"));
    QCOMPARE(child<WdgThresholdCfg>(page.get(), "wThresholdTempPullUp")->high(), 30.0);
    QCOMPARE(child<WdgThresholdCfg>(page.get(), "wThresholdTempPullDown")->fastSampling(), 10);
    QCOMPARE(child<QDoubleSpinBox>(page.get(), "doubleSpinBox_sensor1Offset")->value(), -0.5);
    QVERIFY(child<QCheckBox>(page.get(), "checkBox_GPS")->isChecked());

    // Three edits of different encodings. -10.0 becomes -1000, stored as 18fc; 61.2 becomes 6120 =
    // 0x17e8, stored as e817 in the first two bytes of the record; 45 is 0x2d, stored as 2d00 with
    // no scaling.
    child<QDoubleSpinBox>(page.get(), "doubleSpinBox_sensor1Offset")->setValue(-10.0);
    child<WdgThresholdCfg>(page.get(), "wThresholdTempPullDown")->setHigh(61.2);
    child<QSpinBox>(page.get(), "deadTimeSpinBox")->setValue(45);
    QCOMPARE(page->apply(), 0);
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(dev->param(24).toHex(), QByteArray("18fc"));
    QCOMPARE(dev->param(23).left(2).toHex(), QByteArray("e817"));
    QCOMPARE(dev->param(29).toHex(), QByteArray("2d00"));
    QCOMPARE(dev->restartCount(), 0);
}

void TestTherv::readThenApplyChangesNothing()
{
    fillDevice(dev);
    dev->setParam(3, hex("04"));
    auto page = plug(dev);
    QMap<quint8, QByteArray> before;
    // The snapshot is taken after plug(), so the comparison covers what apply() alone does to the
    // device.
    for (quint8 id : dev->paramIds())
        before[id] = dev->param(id);
    dev->clearWrites();
    QCOMPARE(page->apply(), 0);
    // Without this check the test would also pass if apply() wrote nothing at all.
    QVERIFY(!dev->writes().isEmpty());
    // The id is put in front of the bytes so that a failure message tells which parameter changed.
    for (quint8 id : dev->paramIds())
        QCOMPARE(QString::number(id) + ":" + dev->param(id).toHex(),
                 QString::number(id) + ":" + before.value(id).toHex());
    QCOMPARE(dev->restartCount(), 0);
}

void TestTherv::liveValues_data()
{
    QTest::addColumn<quint8>("status");
    QTest::addColumn<QByteArray>("pullUp");
    QTest::addColumn<QByteArray>("pullDown");
    QTest::addColumn<QString>("pullUpText");
    QTest::addColumn<QString>("pullDownText");

    const QString degrees = QString::fromUtf8(" °C");
    QTest::newRow("values") << quint8(1) << hex("6009") << hex("e6fb") << "24.0" + degrees
                            << "-10.5" + degrees;
    // 0080 is 0x8000, the lowest signed 16-bit value, and must show as N/A rather than -327.7 °C.
    // The other probe keeps its reading: 1a04 is 0x041a = 1050, so 10.5 °C.
    QTest::newRow("invalid pull-up") << quint8(1) << hex("0080") << hex("1a04") << "N/A"
                                     << "10.5" + degrees;
    QTest::newRow("invalid pull-down") << quint8(1) << hex("6009") << hex("0080") << "24.0" + degrees
                                       << "N/A";
    QTest::newRow("one byte") << quint8(1) << hex("60") << hex("e6") << "N/A" << "N/A";
    QTest::newRow("more follows") << quint8(2) << hex("6009") << hex("e6fb") << "N/A" << "N/A";
}

void TestTherv::liveValues()
{
    QFETCH(quint8, status);
    QFETCH(QByteArray, pullUp);
    QFETCH(QByteArray, pullDown);
    QFETCH(QString, pullUpText);
    QFETCH(QString, pullDownText);

    fillDevice(dev);
    auto page = plug(dev);
    // Installed after plug(), so the labels already hold 24.0 and -10.5 from the first read. The
    // N/A rows thus also prove that a bad answer clears an old reading.
    dev->setHandler(20, [=](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{status, pullUp}};
    });
    dev->setHandler(21, [=](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{status, pullDown}};
    });
    page->updateValues();
    QCOMPARE(child<QLabel>(page.get(), "label_lastTempPullUp")->text(), pullUpText);
    QCOMPARE(child<QLabel>(page.get(), "label_lastTempPullDown")->text(), pullDownText);
    // An unusable answer is still an answer: the link must stay good even when both labels show
    // N/A.
    QVERIFY(page->isLinkOk());
}

void TestTherv::saveAndLoad()
{
    fillDevice(dev);
    auto page = plug(dev);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("therv.oqf"));
    QFile file(path);
    QCOMPARE(page->saveToFile(&file), 0);
    const QList<OrqParam> saved = written(page.get());

    child<WdgThresholdCfg>(page.get(), "wThresholdTempPullUp")->setHigh(50.0);
    child<QGroupBox>(page.get(), "vibration_groupBox")->setChecked(false);
    // Makes sure the two edits changed what would be written; otherwise the reload below would
    // prove nothing.
    QVERIFY(written(page.get()) != saved);
    QFile again(path);
    // The returned count must equal the number of parameters written at saving time, so a skipped
    // entry is noticed. A new QFile is used for each pass, so no open state or position carries
    // over from the one before.
    QCOMPARE(page->loadFromFile(&again, false), saved.size());
    QCOMPARE(written(page.get()), saved);

    // A page that never met the device must end up with the same parameters, which shows that the
    // file alone carries them.
    auto copy = offline();
    QFile third(path);
    QCOMPARE(copy->loadFromFile(&third, false), saved.size());
    QCOMPARE(written(copy.get()), saved);
    QCOMPARE(boxes->count(), 0);
}

// Provides main() with the application object that widgets need. The .moc include below is
// required because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_MAIN(TestTherv)
#include "tst_therv.moc"
