/*
 * Tests the OrqGREX page in two settings: offline, handed its parameters directly, and plugged to
 * an emulated device. Offline, load puts bytes into the controls and writtenData takes out what
 * the page would write, so the pair checks a conversion both ways. Plugged, fillDevice has to come
 * before plug, since the page reads the device while it is built; updateValues then fetches the
 * live values and apply writes the configuration. Through many of the tests runs one rule: a code
 * the page cannot show goes back exactly as it was read.
 */
#include <QtTest>
#include <QCheckBox>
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
#include "pages/climate/OrqGREX.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "widgets/WdgThresholdCfg.h"

// The current sensor page: its parameters, byte layouts and combos, the thermocouple
// switch, the data-logging limits, live values, and the page against an emulated device.
class TestGrex : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init and cleanup around each test function and each data row, so no device
    // state passes from one to the next.
    void init();
    void cleanup();

    void registry_data();
    void registry();
    void values_data();
    void values();
    void unshownValuesWrittenBack_data();
    void unshownValuesWrittenBack();
    void malformedValuesIgnored_data();
    void malformedValuesIgnored();
    void thresholds();
    void batteryThresholdKeepsItsFastPeriod();
    void interfaceCombo();
    void thermocoupleSwitch();
    void noControlParametersIgnored();
    void loggingLimits_data();
    void loggingLimits();
    void timestampComboChangesLimits();
    void unknownTimestampShowsNoItem();
    void frenchTexts();

    void plugReadEditApply();
    void readThenApplyChangesNothing();
    void technologyStaysWithTheRecord();
    void liveValues_data();
    void liveValues();
    void thermocoupleOffNotRead();
    void offlinePageSilent();
    void saveAndLoad();

private:
    // Created in init and deleted in cleanup. The pages are local unique_ptrs in the tests, so
    // they are gone before the device they talk to.
    EmulatedDevice *dev = nullptr;
    ModalHelper *boxes = nullptr;
};

namespace {

using PageKit::child;
using PageKit::countCommands;
using PageKit::fileParams;
using PageKit::hex;
using PageKit::load;
using PageKit::selectMode;
using PageKit::written;
using PageKit::writtenData;
using PageKit::writtenIds;

// A page with no device behind it. The defaults are the keys of the one catalogue row for model
// 28: revision 1.0.0 and module 14.
std::unique_ptr<OrqGREX> offline(int rev = 0x100, int neb = 14)
{
    return OrqPage::create<OrqGREX>(28, 0, quint32(rev), quint32(neb));
}

OrqParam entry(OrqGREX *page, quint8 id, const QByteArray &bytes)
{
    // A buffered parameter takes an index as third argument, here 0; a plain one is built without.
    // The page itself tells which kind an id is, so the data tables need only id and bytes.
    return page->isParamBuffered(id) ? OrqParam(id, bytes, 0) : OrqParam(id, bytes);
}

// Numbers go low byte first. The parameters set with true are the five that registry expects to be
// buffered: 4, 20, 22, 23 and 26.
void fillDevice(EmulatedDevice *dev)
{
    dev->setIdentity(28, 0x100, 14, 0x0102, hex("0102030405060708"));
    dev->setParam(3, hex("05"));
    dev->setParam(4, hex("00"), true);
    dev->setParam(5, hex("01"));
    dev->setParam(11, hex("01"));
    dev->setParam(20, hex("003c00"), true);
    dev->setParam(22, hex("b80be803640002" "00"), true);
    // 2000, 100 and 50 in hundredths: high 20.0, low 1.0, hysteresis 0.5. Then come a duration of
    // 1 and a fast period of 5.
    dev->setParam(23, hex("d007640032000105"), true);
    dev->setParam(26, hex("6810b80b640000" "00"), true);
    // 0xFFCE is -50 as a signed 16-bit number, an offset of -0.5 in hundredths.
    dev->setParam(24, hex("ceff"));
    dev->setParam(25, hex("e903"));
    dev->setParam(27, hex("0a"));
    dev->setParam(28, hex("3c"));
    dev->setParam(29, hex("f203"));
    dev->setParam(30, hex("e204"));
    dev->setParam(31, hex("02"));
    dev->setParam(58, hex("01"));
    dev->setParam(59, hex("01"));
    // 2400, 500 and 4048, which plugReadEditApply expects to see as 24.0 °C, 5 A and 4048 mV.
    dev->setLiveValue(20, hex("6009"));
    dev->setLiveValue(21, hex("f401"));
    dev->setLiveValue(22, hex("d00f"));
}

std::unique_ptr<OrqGREX> plug(EmulatedDevice *dev)
{
    return PageKit::plug<OrqGREX>(dev);
}

} // namespace

void TestGrex::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

void TestGrex::cleanup()
{
    delete boxes;
    delete dev;
}

// ---- Parameters ---------------------------------------------------------------------

void TestGrex::registry_data()
{
    QTest::addColumn<int>("neb");
    QTest::addColumn<QList<int>>("registered");
    QTest::addColumn<QList<int>>("order");

    // 3, 27 and 28 are registered but missing from the order below: the page knows these
    // parameters and has no control to write them from.
    const QList<int> base = {3, 4, 11, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 58, 59};
    // Not sorted: this is the sequence in which the page writes, with 26 between 23 and 24.
    const QList<int> order = {4, 11, 20, 22, 23, 26, 24, 25, 29, 30, 31, 58, 59};
    // Parameter 5 belongs to modules 14 and 13 but not to module 5, and it is written last.
    QTest::newRow("LoRaWAN / Sigfox module") << 14 << base + QList<int>{5} << order + QList<int>{5};
    QTest::newRow("XEV module") << 13 << base + QList<int>{5} << order + QList<int>{5};
    QTest::newRow("LoRaWAN module") << 5 << base << order;
}

void TestGrex::registry()
{
    QFETCH(int, neb);
    QFETCH(QList<int>, registered);
    QFETCH(QList<int>, order);

    auto page = offline(0x100, neb);
    QList<int> ids;
    for (quint8 id : page->paramNames().keys())
        ids << id;
    // base + {5} leaves the 5 at the end, while the ids taken from the page are compared in
    // ascending order.
    std::sort(registered.begin(), registered.end());
    QCOMPARE(ids, registered);
    QCOMPARE(writtenIds(page.get()), order);
    // The name in this spelling is also a key in the saved files, as saveAndLoad shows, so
    // changing it changes what the files hold.
    QCOMPARE(page->paramName(4), QStringLiteral("Radio Conifuration"));
    QCOMPARE(page->paramName(23), QStringLiteral("Current threshold"));
    QCOMPARE(page->paramName(26), QStringLiteral("VBat threshold"));
    QCOMPARE(page->paramName(59), QStringLiteral("Sending Interface"));
    QCOMPARE(page->paramErrorText(31), QStringLiteral("Bad Couple Spire/Resistance"));
    for (const OrqParam &p : written(page.get()))
        QCOMPARE(p.isBuf(), QList<int>({4, 20, 22, 23, 26}).contains(p.param()));
}

void TestGrex::values_data()
{
    // Parameter 24 counts hundredths, the other three thousandths: 1.25 becomes 1250, which is
    // 0x04E2 and is written as e204. Offsets are signed, while the coefficient of 65.535 needs the
    // full unsigned range.
    QTest::addColumn<QString>("widget");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    // Products are rounded to the nearest integer.
    QTest::newRow("current offset 1.25") << "doubleSpinBox_currentOffset" << 1.25 << 30 << hex("e204");
    QTest::newRow("current offset -0.5") << "doubleSpinBox_currentOffset" << -0.5 << 30 << hex("0cfe");
    QTest::newRow("current offset -5") << "doubleSpinBox_currentOffset" << -5.0 << 30 << hex("78ec");
    QTest::newRow("current coefficient") << "doubleSpinBox_currentCoef" << 1.011 << 29 << hex("f303");
    QTest::newRow("current coefficient 0.9") << "doubleSpinBox_currentCoef" << 0.9 << 29 << hex("8403");
    // 0.29 times 100 is a little under 29 in binary floating point. Cutting off the fraction would
    // give 28, so this row proves the rounding.
    QTest::newRow("temperature offset 0.29") << "doubleSpinBox_sensor1Offset" << 0.29 << 24 << hex("1d00");
    QTest::newRow("temperature offset -10") << "doubleSpinBox_sensor1Offset" << -10.0 << 24 << hex("18fc");
    QTest::newRow("temperature coefficient") << "doubleSpinBox_sensor1Coef" << 1.001 << 25 << hex("e903");
    // The largest coefficient that 16 bits carry.
    QTest::newRow("temperature coefficient maximum") << "doubleSpinBox_sensor1Coef" << 65.535 << 25
                                                     << hex("ffff");
}

// Goes both ways with one row of data: number to bytes through what the page writes, then bytes to
// number through a load.
void TestGrex::values()
{
    QFETCH(QString, widget);
    QFETCH(double, value);
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto page = offline();
    auto *spin = child<QDoubleSpinBox>(page.get(), qPrintable(widget));
    spin->setValue(value);
    // A spin box clamps to its range and rounds to its decimals, so a value it cannot hold is
    // noticed here and not as a puzzling difference in the bytes.
    QCOMPARE(spin->value(), value);
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), bytes.toHex());
    // Moves the box off the value, so that the load has to bring it back. Left where it was, the
    // box would pass even if the load did nothing.
    spin->setValue(spin->minimum());
    load(page.get(), {OrqParam(quint8(id), bytes)});
    QCOMPARE(spin->value(), value);
    // Nothing larger than 16 bits can be entered.
    QVERIFY(spin->maximum() * (id == 24 ? 100 : 1000) <= 65535.0);
}

void TestGrex::unshownValuesWrittenBack_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("coil and burden") << 31 << hex("04");
    // Codes without an item in the combo have to survive a read and a write just as the known ones
    // do.
    QTest::newRow("coil and burden unknown") << 31 << hex("05");
    QTest::newRow("interface LoRaWAN only") << 59 << hex("01");
    QTest::newRow("interface both") << 59 << hex("11");
    QTest::newRow("interface unknown") << 59 << hex("02");
    QTest::newRow("thermocouple on") << 58 << hex("01");
}

void TestGrex::unshownValuesWrittenBack()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto page = offline();
    load(page.get(), {entry(page.get(), quint8(id), bytes)});
    // Compared as hex text, so that a failure shows readable bytes.
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), bytes.toHex());
}

void TestGrex::malformedValuesIgnored_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    // Seven bytes where the threshold has eight; the one left out is the fast period.
    QTest::newRow("short threshold") << 23 << hex("d0076400320001");
    QTest::newRow("two-byte interface") << 59 << hex("0100");
    QTest::newRow("short current offset") << 30 << hex("e2");
    // There is no first byte to read here, so the length has to be checked before the value is
    // touched.
    QTest::newRow("empty coil") << 31 << QByteArray();
    QTest::newRow("two-byte timestamp") << 11 << hex("0100");
}

void TestGrex::malformedValuesIgnored()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto page = offline();
    // Known values go in first. The interface starts as 11, for example, so after loading 01 a
    // page that went back to its default would be noticed.
    load(page.get(), {OrqParam(23, hex("d007640032000100"), 0), OrqParam(59, hex("01")),
                      OrqParam(30, hex("e204")), OrqParam(31, hex("03")), OrqParam(11, hex("01"))});
    const QList<OrqParam> before = written(page.get());
    load(page.get(), {entry(page.get(), quint8(id), bytes)});
    // Compares the full list, since a malformed value must not disturb the other parameters
    // either.
    QCOMPARE(written(page.get()), before);
}

void TestGrex::thresholds()
{
    auto page = offline();
    auto *current = child<WdgThresholdCfg>(page.get(), "wThresholdCurrent");
    load(page.get(), {OrqParam(23, hex("d007640032000100"), 0)});
    QCOMPARE(current->high(), 20.0);
    QCOMPARE(current->low(), 1.0);
    QCOMPARE(current->hysteresis(), 0.5);
    QCOMPARE(current->duration(), 1);
    current->setHigh(12.35);
    // 12.35 is 1235 hundredths, 0x04D3, low byte first. The high limit fills the first two bytes,
    // so left(2) picks it out alone.
    QCOMPARE(writtenData(page.get(), 23).left(2).toHex(), QByteArray("d304"));
}

void TestGrex::batteryThresholdKeepsItsFastPeriod()
{
    auto page = offline();
    auto *vbat = child<WdgThresholdCfg>(page.get(), "wThresholdVBat");
    auto *current = child<WdgThresholdCfg>(page.get(), "wThresholdCurrent");
    // Both thresholds use the same widget class, whose inner controls have the same names, so each
    // control is searched for inside its own widget and not on the whole page.
    auto *currentFast = current->findChild<QSpinBox *>(QStringLiteral("spinBox_FastSampling"));
    auto *currentFastBox = current->findChild<QCheckBox *>(QStringLiteral("checkBox_FastSampling"));
    auto *vbatFast = vbat->findChild<QSpinBox *>(QStringLiteral("spinBox_FastSampling"));
    auto *vbatFastBox = vbat->findChild<QCheckBox *>(QStringLiteral("checkBox_FastSampling"));
    QVERIFY(currentFast && currentFastBox && vbatFast && vbatFastBox);
    // Taken before the load, to show further down that the battery's period does not land in the
    // box of the current threshold.
    const int currentBefore = currentFast->value();

    // 4.2 V high, 3.0 V low, 0.1 V hysteresis, fast transmission every 5 minutes.
    load(page.get(), {OrqParam(26, hex("6810b80b64000105"), 0)});
    // The battery threshold counts thousandths, 0x1068 being 4200, where the current threshold
    // with the same byte layout counts hundredths.
    QCOMPARE(vbat->high(), 4.2);
    QCOMPARE(vbat->low(), 3.0);
    // A fast period other than 0 ticks the box; the 5 is the last byte of the value.
    QVERIFY(vbatFastBox->isChecked());
    QCOMPARE(vbatFast->value(), 5);
    QCOMPARE(currentFast->value(), currentBefore);
    QVERIFY(!currentFastBox->isChecked());

    // The page hides the battery threshold: what the device holds goes back as read.
    QVERIFY(child<QGroupBox>(page.get(), "groupBox_VBatThr")->isHidden());
    QCOMPARE(writtenData(page.get(), 26).toHex(), QByteArray("6810b80b64000105"));
}

void TestGrex::interfaceCombo()
{
    auto page = offline();
    auto *itf = child<QComboBox>(page.get(), "comboBox_itf");
    // A new page stands on the first item, which is written as 11, and the second is written as
    // 01. The index is not the byte here, unlike in the coil combo below.
    QCOMPARE(itf->currentIndex(), 0);
    QCOMPARE(writtenData(page.get(), 59).toHex(), QByteArray("11"));
    load(page.get(), {OrqParam(59, hex("01"))});
    QCOMPARE(itf->currentText(), QStringLiteral("LoRaWAN only"));

    // An unknown interface shows no item and goes back as read until the user picks
    // an item.
    load(page.get(), {OrqParam(59, hex("02"))});
    // QComboBox uses -1 for no selection. No index stands for this byte, so the page has to
    // remember it apart from the combo.
    QCOMPARE(itf->currentIndex(), -1);
    QCOMPARE(writtenData(page.get(), 59).toHex(), QByteArray("02"));
    // The user picks the first item.
    itf->setCurrentIndex(0);
    QCOMPARE(writtenData(page.get(), 59).toHex(), QByteArray("11"));

    // An unknown coil shows nothing and goes back as read.
    auto *spire = child<QComboBox>(page.get(), "comboBox_Spire");
    load(page.get(), {OrqParam(31, hex("07"))});
    QCOMPARE(spire->currentIndex(), -1);
    QCOMPARE(writtenData(page.get(), 31).toHex(), QByteArray("07"));
    // For the coil the index is the byte itself: item 2 is written as 02.
    spire->setCurrentIndex(2);
    QCOMPARE(writtenData(page.get(), 31).toHex(), QByteArray("02"));
    QCOMPARE(spire->currentText(), QStringLiteral("580 Spires / 8.66 Ohms"));
}

void TestGrex::thermocoupleSwitch()
{
    auto page = offline();
    auto *box = child<QCheckBox>(page.get(), "checkBox_temp");
    auto *group = child<QGroupBox>(page.get(), "groupBox_4");
    // The box starts off while its group is enabled: the group reacts to a change of the box, not
    // to the state it starts in.
    QVERIFY(!box->isChecked());
    QVERIFY(group->isEnabled());
    // Off as the page starts: nothing changes.
    load(page.get(), {OrqParam(58, hex("00"))});
    QVERIFY(!box->isChecked());
    QVERIFY(group->isEnabled());
    QCOMPARE(writtenData(page.get(), 58).toHex(), QByteArray("00"));

    // 02 is neither of the plain codes 00 and 01 and still shows as on.
    load(page.get(), {OrqParam(58, hex("02"))});
    QVERIFY(box->isChecked());
    QVERIFY(group->isEnabled());
    // Shown on, written back as read until the box changes.
    QCOMPARE(writtenData(page.get(), 58).toHex(), QByteArray("02"));
    // From here on the user's choice replaces the remembered 02, and the byte is made from the box
    // again.
    box->setChecked(false);
    QVERIFY(!group->isEnabled());
    QCOMPARE(writtenData(page.get(), 58).toHex(), QByteArray("00"));
}

void TestGrex::noControlParametersIgnored()
{
    auto page = offline();
    const QList<OrqParam> before = written(page.get());
    // The page takes these without complaint, but they must leave no trace: neither in the values
    // it writes nor as extra entries among them.
    load(page.get(), {OrqParam(3, hex("07")), OrqParam(27, hex("0a")), OrqParam(28, hex("3c"))});
    QCOMPARE(written(page.get()), before);
    for (int id : {3, 27, 28})
        QVERIFY(!writtenIds(page.get()).contains(id));
}

// ---- Data-logging limits ------------------------------------------------------------

void TestGrex::loggingLimits_data()
{
    QTest::addColumn<int>("neb");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("timestamp");
    QTest::addColumn<int>("samplesMax"); // with a depth of 1
    QTest::addColumn<int>("depthMax");   // with 6 samples

    // LoRaWAN 51 bytes (47 with the timestamp) at 60 frames an hour on every revision;
    // Sigfox 12 (8) at 6.
    QTest::newRow("LoRaWAN") << 14 << "LoRaWAN" << false << 8 << 3;
    // The four bytes of the timestamp do not move these two limits on LoRaWAN, while on Sigfox,
    // below, they bring the samples down from 4 to 2.
    QTest::newRow("LoRaWAN timestamp") << 14 << "LoRaWAN" << true << 8 << 3;
    // The empty mode tells the test to select none for this module.
    QTest::newRow("LoRaWAN module") << 5 << "" << false << 8 << 3;
    QTest::newRow("Sigfox") << 14 << "Sigfox" << false << 4 << 1;
    QTest::newRow("Sigfox timestamp") << 14 << "Sigfox" << true << 2 << 1;
}

void TestGrex::loggingLimits()
{
    QFETCH(int, neb);
    QFETCH(QString, mode);
    QFETCH(bool, timestamp);
    QFETCH(int, samplesMax);
    QFETCH(int, depthMax);

    // A revision below 1.0.0 changes nothing on this model.
    auto page = offline(0x0FF, neb);
    if (!mode.isEmpty())
        selectMode(page.get(), mode);
    // Loaded after the mode is chosen, so that both are in place before a limit is read.
    load(page.get(), {OrqParam(11, quint8(timestamp ? 1 : 0))});

    auto *samples = child<QSpinBox>(page.get(), "spinBox_NbSamples");
    auto *depth = child<QSpinBox>(page.get(), "spinBox_DepthHistoric");
    // The two limits depend on each other, so one box is set before the maximum of the other is
    // read.
    depth->setValue(1);
    QCOMPARE(samples->maximum(), samplesMax);
    // A spin box holds a larger value to its maximum, so the Sigfox rows read the depth limit with
    // 4 samples, or with 2 when the timestamp is on.
    samples->setValue(6);
    QCOMPARE(depth->maximum(), depthMax);
}

void TestGrex::timestampComboChangesLimits()
{
    auto page = offline();
    selectMode(page.get(), QStringLiteral("Sigfox"));
    auto *samples = child<QSpinBox>(page.get(), "spinBox_NbSamples");
    child<QSpinBox>(page.get(), "spinBox_DepthHistoric")->setValue(1);
    QCOMPARE(samples->maximum(), 4);

    auto *combo = child<QComboBox>(page.get(), "comboBox_Timestamp");
    // A key press changes the combo as a user would and sends activated, which setCurrentIndex
    // does not.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), QStringLiteral("Enable"));
    QCOMPARE(samples->maximum(), 2);
    QCOMPARE(writtenData(page.get(), 11).toHex(), QByteArray("01"));
    QTest::keyClick(combo, Qt::Key_Up);
    // Back on the first item the limit has to widen again, not just shrink once.
    QCOMPARE(samples->maximum(), 4);
}

void TestGrex::unknownTimestampShowsNoItem()
{
    // A timestamp code the combo has no item for shows none and goes back as read: no
    // item the user could pick back passes for it.
    auto page = offline();
    auto *combo = child<QComboBox>(page.get(), "comboBox_Timestamp");
    // 01 goes in first, so that a combo which kept its old item on meeting an unknown code would
    // still show one and be caught.
    load(page.get(), {OrqParam(11, hex("01"))});
    load(page.get(), {OrqParam(11, hex("bc"))});
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(writtenData(page.get(), 11).toHex(), QByteArray("bc"));
    combo->setCurrentIndex(0);
    // setCurrentIndex does not send activated, so the signal that goes with a user's pick is sent
    // by hand.
    emit combo->activated(0);
    QCOMPARE(writtenData(page.get(), 11).toHex(), QByteArray("00"));
    // Another unknown code after the pick: the combo has to let go of the item it now shows.
    load(page.get(), {OrqParam(11, hex("02"))});
    QCOMPARE(combo->currentIndex(), -1);
}

void TestGrex::frenchTexts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    // Installed before the page is built, so that its names and combo items are made with French
    // in place.
    QCoreApplication::installTranslator(&french);
    auto page = offline();
    QCOMPARE(page->paramName(23), QStringLiteral("Seuil de courant"));
    QCOMPARE(child<QComboBox>(page.get(), "comboBox_itf")->itemText(1), QStringLiteral("LoRaWAN seul"));
    const QList<OrqParam> config = {OrqParam(11, hex("01")), OrqParam(59, hex("01")),
                                    OrqParam(31, hex("03"))};
    load(page.get(), config);
    // The bytes must not depend on the words shown: with translated items the same codes have to
    // come back.
    for (const OrqParam &p : config)
        QCOMPARE(writtenData(page.get(), p.param()).toHex(), p.data().toHex());
    // Other tests compare English texts and would fail with French left installed.
    QCoreApplication::removeTranslator(&french);
}

// ---- Against the emulated device ----------------------------------------------------

void TestGrex::plugReadEditApply()
{
    fillDevice(dev);
    auto page = plug(dev);
    QCOMPARE(page->orqType(), 28);
    // Read while the page was built, before the configuration told the thermocouple on.
    QCOMPARE(child<QLabel>(page.get(), "temperature")->text(), QStringLiteral("Thermocouple Disable"));
    // By now the page knows that parameter 58 is 01, so this round asks for the temperature as
    // well.
    page->updateValues();
    QCOMPARE(child<QLabel>(page.get(), "temperature")->text(), QString::fromUtf8("24.0 °C"));
    QCOMPARE(child<QLabel>(page.get(), "current")->text(), QStringLiteral("5 A"));
    QCOMPARE(child<QLabel>(page.get(), "vbat")->text(), QStringLiteral("4048 mV"));

    QCOMPARE(child<QDoubleSpinBox>(page.get(), "doubleSpinBox_currentOffset")->value(), 1.25);
    // 0x03F2 is 1010 thousandths.
    QCOMPARE(child<QDoubleSpinBox>(page.get(), "doubleSpinBox_currentCoef")->value(), 1.01);
    QCOMPARE(child<QComboBox>(page.get(), "comboBox_Spire")->currentIndex(), 2);
    QCOMPARE(child<QComboBox>(page.get(), "comboBox_itf")->currentIndex(), 1);
    QCOMPARE(child<QComboBox>(page.get(), "comboBox_Timestamp")->currentIndex(), 1);
    QVERIFY(child<QCheckBox>(page.get(), "checkBox_temp")->isChecked());
    QCOMPARE(child<WdgThresholdCfg>(page.get(), "wThresholdCurrent")->fastSampling(), 5);

    // Two edits of different kinds, a scaled number and a combo index. -0.5 becomes -500, which is
    // 0xFE0C and arrives at the device as 0cfe.
    child<QDoubleSpinBox>(page.get(), "doubleSpinBox_currentOffset")->setValue(-0.5);
    child<QComboBox>(page.get(), "comboBox_Spire")->setCurrentIndex(4);
    QCOMPARE(page->apply(), 0);
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(dev->param(30).toHex(), QByteArray("0cfe"));
    QCOMPARE(dev->param(31).toHex(), QByteArray("04"));
    // Parameters without a control keep their device values.
    QCOMPARE(dev->param(3).toHex(), QByteArray("05"));
    QCOMPARE(dev->param(28).toHex(), QByteArray("3c"));
}

void TestGrex::readThenApplyChangesNothing()
{
    fillDevice(dev);
    // Three codes without a combo item, the hardest case for a page that writes from its controls.
    dev->setParam(11, hex("02"));
    dev->setParam(59, hex("03"));
    dev->setParam(31, hex("09"));
    auto page = plug(dev);
    QMap<quint8, QByteArray> before;
    for (quint8 id : dev->paramIds())
        before[id] = dev->param(id);
    // Clears the record, so that the writes looked at below come from apply alone.
    dev->clearWrites();
    QCOMPARE(page->apply(), 0);
    // An apply that wrote nothing would leave the device unchanged too, and the comparison below
    // would prove nothing.
    QVERIFY(!dev->writes().isEmpty());
    // The id is put on both sides of the comparison, so that a failure names the parameter.
    for (quint8 id : dev->paramIds())
        QCOMPARE(QString::number(id) + ":" + dev->param(id).toHex(),
                 QString::number(id) + ":" + before.value(id).toHex());
    QCOMPARE(dev->restartCount(), 0);
}

void TestGrex::technologyStaysWithTheRecord()
{
    // The device could switch between LoRaWAN and Sigfox, but this page keeps to the
    // technology of the record it read.
    fillDevice(dev);
    dev->setSub33Refused(true);
    auto page = plug(dev);
    // The switch is allowed for this device, so the absence of a Sigfox item below is not
    // explained by a missing permission.
    QVERIFY(page->loRaSigfoxSwitchAllowed());
    auto *combo = child<QComboBox>(page.get(), "comboBoxRadioMode");
    QCOMPARE(combo->currentText(), QStringLiteral("LoRaWAN"));
    QCOMPARE(combo->findText(QStringLiteral("Sigfox")), -1);
    QCOMPARE(page->apply(), 0);
    QCOMPARE(dev->restartCount(), 0);
}

void TestGrex::liveValues_data()
{
    QTest::addColumn<quint8>("status");
    QTest::addColumn<QByteArray>("temperature");
    QTest::addColumn<QByteArray>("current");
    QTest::addColumn<QByteArray>("vbat");
    QTest::addColumn<QString>("tempText");
    QTest::addColumn<QString>("currentText");
    QTest::addColumn<QString>("vbatText");

    const QString degrees = QString::fromUtf8(" °C");
    // 0xFF38 is read as signed, -200, and shown as -2.0. 0x8000 is read as unsigned, 32768, and
    // 327.68 is shown as 327.7; as a signed number it would be negative.
    QTest::newRow("values") << quint8(1) << hex("38ff") << hex("0080") << hex("d00f")
                            << "-2.0" + degrees << "327.7 A" << "4048 mV";
    QTest::newRow("small") << quint8(1) << hex("0000") << hex("0100") << hex("0000")
                           << "0.0" + degrees << "0.01 A" << "0 mV";
    // The bytes are those of the first row, so the status of 2 alone is what makes the page refuse
    // them.
    QTest::newRow("more follows") << quint8(2) << hex("38ff") << hex("0080") << hex("d00f")
                                  << "N/A" << "N/A" << "N/A";
    QTest::newRow("one byte") << quint8(1) << hex("38") << hex("00") << hex("d0") << "N/A"
                              << "N/A" << "N/A";
    // Exactly two bytes are wanted: a longer answer is refused like a shorter one, and not cut to
    // size.
    QTest::newRow("three bytes") << quint8(1) << hex("38ff00") << hex("008000") << hex("d00f00")
                                 << "N/A" << "N/A" << "N/A";
}

void TestGrex::liveValues()
{
    QFETCH(quint8, status);
    QFETCH(QByteArray, temperature);
    QFETCH(QByteArray, current);
    QFETCH(QByteArray, vbat);
    QFETCH(QString, tempText);
    QFETCH(QString, currentText);
    QFETCH(QString, vbatText);

    fillDevice(dev);
    auto page = plug(dev);
    // The handlers are set after plug, so the page is built on good answers and only updateValues
    // meets these.
    const QList<QPair<quint8, QByteArray>> answers = {{20, temperature}, {21, current}, {22, vbat}};
    for (const auto &a : answers) {
        const QByteArray data = a.second;
        // Captured by copy: the handler runs later, inside updateValues, when the data of this
        // turn of the loop no longer exists.
        dev->setHandler(a.first, [=](const DeviceEmulator::Request &) {
            return QList<DeviceEmulator::Frame>{{status, data}};
        });
    }
    page->updateValues();
    QCOMPARE(child<QLabel>(page.get(), "temperature")->text(), tempText);
    QCOMPARE(child<QLabel>(page.get(), "current")->text(), currentText);
    QCOMPARE(child<QLabel>(page.get(), "vbat")->text(), vbatText);
    // An answer that cannot be used is not a broken link, so the page must stay connected in the
    // N/A rows too.
    QVERIFY(page->isLinkOk());
}

void TestGrex::thermocoupleOffNotRead()
{
    fillDevice(dev);
    dev->setParam(58, hex("00"));
    auto page = plug(dev);
    // Building the page has already sent requests; only those of updateValues are to be counted.
    dev->clearRequests();
    page->updateValues();
    // Command 20 is the temperature. With the thermocouple off it is not sent at all, while
    // current and battery voltage are asked for once each.
    QCOMPARE(countCommands(dev, 20), 0);
    QCOMPARE(countCommands(dev, 21), 1);
    QCOMPARE(countCommands(dev, 22), 1);
    auto *label = child<QLabel>(page.get(), "temperature");
    QCOMPARE(label->text(), QStringLiteral("Thermocouple Disable"));
    QVERIFY(!label->isEnabled());

    // Only the box changes and nothing is applied: the device still holds 00, so the page has to
    // go by the box.
    child<QCheckBox>(page.get(), "checkBox_temp")->setChecked(true);
    page->updateValues();
    QCOMPARE(countCommands(dev, 20), 1);
    QCOMPARE(label->text(), QString::fromUtf8("24.0 °C"));
    QVERIFY(label->isEnabled());
}

void TestGrex::offlinePageSilent()
{
    auto page = offline();
    QVERIFY(page->isOffline());
    // Without a device this must neither ask nor complain: the labels keep their dashes and no
    // message box opens.
    page->updateValues();
    QCOMPARE(child<QLabel>(page.get(), "current")->text(), QStringLiteral("--"));
    QCOMPARE(child<QLabel>(page.get(), "temperature")->text(), QStringLiteral("--"));
    QCOMPARE(boxes->count(), 0);
}

// ---- Configuration files ------------------------------------------------------------

void TestGrex::saveAndLoad()
{
    fillDevice(dev);
    auto page = plug(dev);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("grex.oqf"));
    QFile file(path);
    // The page is handed a QFile that has not been opened. The loads below use new QFile objects
    // on the same path.
    QCOMPARE(page->saveToFile(&file), 0);
    const QJsonObject params = fileParams(path);
    const QList<OrqParam> saved = written(page.get());
    // The file keys its entries by parameter name, so two parameters with the same name would
    // leave it one entry short.
    QCOMPARE(params.size(), saved.size());
    QVERIFY(params.contains(QStringLiteral("Radio Conifuration")));

    child<QDoubleSpinBox>(page.get(), "doubleSpinBox_currentCoef")->setValue(0.95);
    child<QComboBox>(page.get(), "comboBox_itf")->setCurrentIndex(0);
    // Proves that the edits changed something; otherwise the load below could do nothing and still
    // pass.
    QVERIFY(written(page.get()) != saved);
    QFile again(path);
    // The result is the number of parameters taken from the file, here the whole set.
    QCOMPARE(page->loadFromFile(&again, false), saved.size());
    QCOMPARE(written(page.get()), saved);

    // A page that has never seen the device: the file alone must be enough to rebuild the
    // configuration.
    auto copy = offline();
    QFile third(path);
    QCOMPARE(copy->loadFromFile(&third, false), saved.size());
    QCOMPARE(written(copy.get()), saved);
    QCOMPARE(boxes->count(), 0);
}

// Creates the application object, without which no widget of the page could be built.
QTEST_MAIN(TestGrex)
#include "tst_grex.moc"
