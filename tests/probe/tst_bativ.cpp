/*
 * Exercises the page class OrqBativ by loading raw parameter bytes or editing its widgets, then
 * comparing the bytes the page would write. The first tests work on an unplugged page built by
 * page(); the later ones fill an emulated device, plug a page into it and check what is read,
 * shown, sent and stored. Multi-byte numbers in the hex strings are little endian, so a00f is
 * 4000. The device and the modal box helper are members made new for each test run, while the
 * pages are locals of the test functions.
 */
#include <QtTest>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTranslator>

#include "pages/probe/OrqBativ.h"
#include "support/ModalHelper.h"
#include "catalogue/OrqList.h"
#include "support/PageKit.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgThresholdBativCfg.h"

using namespace PageKit;

// The two-probe counter page: its threshold record, the linked threshold panels, the
// probe records, the input modes, the counter reset, and the page against an
// emulated device.
class TestBativ : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init() before and cleanup() after each test function, once per data row, so no
    // row sees the device state of another.
    void init();
    void cleanup();

    // A slot ending in _data supplies the rows for the slot of the same name without the suffix;
    // QtTest finds both by name, so they must be renamed together.
    void registry_data();
    void registry();
    void thresholdRecord_data();
    void thresholdRecord();
    void thresholdOff();
    void recordsShownAsRead();
    void averagingWithinNibbles();
    void linkedPanels();
    void typedAveragingKeepsSharedFast_data();
    void typedAveragingKeepsSharedFast();
    void probeRecords_data();
    void probeRecords();
    void unshownValuesWrittenBack_data();
    void unshownValuesWrittenBack();
    void standardValuesWithoutPanel_data();
    void standardValuesWithoutPanel();
    void eventModes();
    void frenchTexts();

    void plugReadEditApply();
    void readThenApplyChangesNothing();
    void liveValues_data();
    void liveValues();
    void resetCounter();
    void saveAndLoad();

private:
    // Created in init() and deleted in cleanup(). A page is a local of the test, so it is gone
    // before the device it was plugged into.
    EmulatedDevice *dev = nullptr;
    // Its count() lets a test assert that an action raised no message box.
    ModalHelper *boxes = nullptr;
};

namespace {

// Used for both the offline page and the identity of the emulated device, so the two agree.
const int Model = 37;

// The default neb of 13 matches the one in the identity set by fillDevice(); registry() also
// passes 5, for which the page has no parameter 5.
std::unique_ptr<OrqBativ> page(int neb = 13)
{
    return offline<OrqBativ>(Model, 0x100, neb);
}

// Gives the device a complete, valid configuration. Tests that need another value overwrite it
// after this call and before plugging the page, because the page reads the device when it is
// plugged.
void fillDevice(EmulatedDevice *dev)
{
    dev->setIdentity(Model, 0x100, 13, 0x0102, hex("0102030405060708"));
    dev->setParam(3, hex("06"));
    // The extra true goes with parameters such as 21 and 25, which registry() expects to be
    // buffered; 27, which it expects not to be, goes without.
    dev->setParam(4, hex("10"), true);
    dev->setParam(5, hex("01"));
    dev->setParam(11, hex("01"));
    dev->setParam(14, hex("01"));
    dev->setParam(20, hex("003c00"), true);
    // Limits and hysteresis are in hundredths: 4000, 0 and 500 give 40.00, 0.00 and 5.00. Then
    // come duration 1, fast period 10, and 0x21 for averaging 2 and sampling 1.
    dev->setParam(21, hex("a00f0000f401010a21"), true);
    dev->setParam(22, hex("e803f4ff3200020000"), true);
    dev->setParam(23, hex("11"));
    dev->setParam(24, hex("21"));
    // Signed hundredths, one per probe: 0x001d is 29, so 0.29, and 0xfff6 is -10, so -0.10.
    dev->setParam(25, hex("1d00f6ff"), true);
    // Thousandths, one per probe: 0x03e9 is 1001, so 1.001, and 0x03e8 is 1000, so 1.000.
    dev->setParam(26, hex("e903e803"), true);
    // The mode is in the low bits (2), the pull in bits 4 and 5 (1) and the edge in bits 6 and 7
    // (1), which together make 0x52.
    dev->setParam(27, hex("52")); // counter, pull up, rising
    dev->setParam(28, hex("14"));
    dev->setParam(29, hex("0c"));
    // The first probe's 0x8000 is shown as ERROR rather than as a temperature; the second's 0x04d2
    // is 1234 hundredths.
    dev->setLiveValue(32, hex("0080d204"));
    dev->setLiveValue(34, hex("01"));
    // 0x00003039 is 12345, the count that liveValues() expects in counter mode.
    dev->setLiveValue(33, hex("39300000"));
}

} // namespace

void TestBativ::init()
{
    // Built even for the offline tests, which leave it unused.
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

void TestBativ::cleanup()
{
    delete boxes;
    delete dev;
}

void TestBativ::registry_data()
{
    QTest::addColumn<int>("neb");
    QTest::addColumn<QList<int>>("order");

    // This is the order of writing, not of the ids: 23, which enables the probes, goes before
    // their threshold records 21 and 22.
    const QList<int> order = {3, 4, 11, 20, 23, 21, 22, 24, 25, 26, 27, 28, 29};
    // The + binds tighter than <<, so 5 is appended to the list and is written last.
    QTest::newRow("XEV") << 13 << order + QList<int>{5};
    QTest::newRow("LoRaWAN") << 5 << order;
}

void TestBativ::registry()
{
    QFETCH(int, neb);
    QFETCH(QList<int>, order);

    auto p = page(neb);
    // Compared unsorted, so a parameter moved within the write sequence fails here even if the set
    // of ids is unchanged.
    QCOMPARE(writtenIds(p.get()), order);
    // The LED is registered but never written.
    QList<int> registered = order + QList<int>{14};
    // registeredIds() is compared with ascending ids, unlike the write order above.
    std::sort(registered.begin(), registered.end());
    QCOMPARE(registeredIds(p.get()), registered);
    QCOMPARE(writtenData(p.get(), 29).toHex(), QByteArray("0c"));
    QCOMPARE(p->paramErrorText(22), QStringLiteral("Sensor2 (Way 1) Bad threshold configuration"));
    QVERIFY(p->isParamBuffered(25) && p->isParamBuffered(21) && !p->isParamBuffered(27));
    // isHidden() reads the widget's own state; isVisible() would also depend on the parent window
    // being shown, which this test does not do.
    QVERIFY(child<QGroupBox>(p.get(), "groupBox_counterView")->isHidden());
    QCOMPARE(child<QLabel>(p.get(), "label_inLevel")->text(), QStringLiteral("N/A"));
    QVERIFY(!child<QCheckBox>(p.get(), "sensor1Enabled")->isChecked());
}

void TestBativ::thresholdRecord_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("hysteresis");
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("fast");
    QTest::addColumn<int>("averaging");
    QTest::addColumn<int>("sampling");

    // The last byte holds averaging in its high nibble and sampling in its low one, so 0x21 gives
    // 2 and 1.
    QTest::newRow("default of probe 1") << hex("a00f0000f401010a21") << 40.0 << 0.0 << 5.0 << 1
                                        << 10 << 2 << 1;
    // 0xfff4 is -12 as a signed 16-bit value, hence the low limit of -0.12.
    QTest::newRow("negative") << hex("e803f4ff32000304" "41") << 10.0 << -0.12 << 0.5 << 3 << 4
                              << 4 << 1;
    // Both nibbles at 15 are the largest values the byte can hold. The low limit 0xfc18 is -1000,
    // so -10.0.
    QTest::newRow("averaging 15, sampling 15") << hex("e80318fc6400050f" "ff") << 10.0 << -10.0
                                               << 1.0 << 5 << 15 << 15 << 15;
}

void TestBativ::thresholdRecord()
{
    QFETCH(QByteArray, bytes);
    QFETCH(double, high);
    QFETCH(double, low);
    QFETCH(double, hysteresis);
    QFETCH(int, duration);
    QFETCH(int, fast);
    QFETCH(int, averaging);
    QFETCH(int, sampling);

    auto p = page();
    child<QCheckBox>(p.get(), "sensor1Enabled")->setChecked(true);
    load(p.get(), {OrqParam(21, bytes, quint8(0))});
    auto *panel = child<WdgThresholdBativCfg>(p.get(), "wThreshold1");
    // QCOMPARE compares doubles with a small relative tolerance, so the division by 100 need not
    // be exact.
    QCOMPARE(panel->high(), high);
    QCOMPARE(panel->low(), low);
    QCOMPARE(panel->hysteresis(), hysteresis);
    QCOMPARE(panel->duration(), duration);
    QCOMPARE(panel->fastTxPeriod(), fast);
    QCOMPARE(panel->avgPeriod(), averaging);
    QCOMPARE(panel->avgSampling(), sampling);
    // Writing the record back untouched must give the same nine bytes, so reading and packing are
    // checked against each other.
    QCOMPARE(writtenData(p.get(), 21).toHex(), bytes.toHex());
}

void TestBativ::thresholdOff()
{
    auto p = page();
    // Sets averaging 2 and sampling 1 first, so that the next record has something it could
    // wrongly overwrite.
    load(p.get(), {OrqParam(21, hex("a00f0000f401010a21"), quint8(0))});
    auto *panel = child<WdgThresholdBativCfg>(p.get(), "wThreshold1");
    // A record without fast transmission leaves the averaging as it was.
    load(p.get(), {OrqParam(21, hex("a00f0000f401020000"), quint8(0))});
    QCOMPARE(panel->fastTxPeriod(), 0);
    QCOMPARE(panel->findChild<QSpinBox *>(QStringLiteral("spinBox_AvgPeriod"))->value(), 2);
    QCOMPARE(panel->findChild<QSpinBox *>(QStringLiteral("spinBox_AvgSampling"))->value(), 1);
    // The spin boxes still hold 2 and 1, yet the last byte is written as 00, as it was read.
    QCOMPARE(writtenData(p.get(), 21).toHex(), QByteArray("a00f0000f401020000"));
    // A short record is malformed: nothing changes.
    load(p.get(), {OrqParam(21, hex("a00f0000f40102"), quint8(0))});
    QCOMPARE(writtenData(p.get(), 21).toHex(), QByteArray("a00f0000f401020000"));
}

void TestBativ::recordsShownAsRead()
{
    // Each probe's record shows as read, whichever comes first: the link between the
    // panels is for the user's edits.
    auto p = page();
    // The two records differ in fast period (10 and 4), averaging (2 and 4) and sampling (1 and
    // 3), the values the link shares. If loading 21 triggered the link, it would replace those of
    // 22.
    const QByteArray first = hex("a00f0000f401010a21");
    const QByteArray second = hex("e803f4ff3200020443");
    load(p.get(), {OrqParam(22, second, quint8(0)), OrqParam(21, first, quint8(0))});
    QCOMPARE(writtenData(p.get(), 21).toHex(), first.toHex());
    QCOMPARE(writtenData(p.get(), 22).toHex(), second.toHex());
}

void TestBativ::averagingWithinNibbles()
{
    // Averaging and sampling each hold 4 bits: the panel never offers more.
    auto p = page();
    auto *panel = child<WdgThresholdBativCfg>(p.get(), "wThreshold1");
    for (const char *name : {"spinBox_AvgSampling", "spinBox_AvgPeriod"}) {
        auto *spin = panel->findChild<QSpinBox *>(QString::fromLatin1(name));
        QVERIFY(spin);
        QVERIFY(spin->maximum() <= 15);
        // QSpinBox clamps 30 to its maximum, so the record is packed from the largest value the
        // user can enter.
        spin->setValue(30);
    }
    const QByteArray record = writtenData(p.get(), 21);
    QCOMPARE(record.size(), 9);
    // The cast to quint8 matters: where char is signed, a byte such as 0xff would otherwise shift
    // to -1 instead of 15.
    QCOMPARE(quint8(record.at(8)) >> 4, panel->avgPeriod());
    QCOMPARE(quint8(record.at(8)) & 0x0F, panel->avgSampling());
}

void TestBativ::linkedPanels()
{
    auto p = page();
    auto *first = child<WdgThresholdBativCfg>(p.get(), "wThreshold1");
    auto *second = child<WdgThresholdBativCfg>(p.get(), "wThreshold2");
    // Called on the first panel only; whatever the second one shows afterwards has come through
    // the link.
    first->setFastTx(12, 3, 4, true, Qt::Checked);
    QCOMPARE(second->avgSampling(), first->avgSampling());
    QCOMPARE(second->avgPeriod(), first->avgPeriod());
    auto *fast = second->findChild<QSpinBox *>(QStringLiteral("spinBox_FastSampling"));
    QVERIFY(fast);
    QCOMPARE(fast->value(), first->findChild<QSpinBox *>(QStringLiteral("spinBox_FastSampling"))->value());
    // The statement period caps the fast period of both.
    child<QSpinBox>(p.get(), "spinBox_StatemenPeriodH")->setValue(0);
    // With the hours at 0 the statement period is 20 minutes, so neither panel may offer a fast
    // period above 20.
    child<QSpinBox>(p.get(), "spinBox_StatemenPeriodM")->setValue(20);
    QCOMPARE(fast->maximum(),
             first->findChild<QSpinBox *>(QStringLiteral("spinBox_FastSampling"))->maximum());
    QVERIFY(fast->maximum() <= 20);
}

// Both probes read a fast period of 24 min over an averaging of 3 min. The user types
// another averaging period into one panel: the periods passed on the way (the 1 of 12)
// cut the fast period only while they last, in the panel typed into and in the other one
// that shares its periods.
void TestBativ::typedAveragingKeepsSharedFast_data()
{
    QTest::addColumn<QStringList>("typed"); // "panel=value", each ended by Enter
    QTest::addColumn<int>("avg");
    QTest::addColumn<int>("fast");
    QTest::addColumn<QByteArray>("avgByte");
    // Typing 12 passes through 1, which allows a fast period of only 8. The final 12 must bring
    // back 24, not leave 8. The byte c1 is averaging 12 with sampling 1.
    QTest::newRow("probe 1, 12") << QStringList{"wThreshold1=12"} << 12 << 24 << hex("c1");
    QTest::newRow("probe 2, 12") << QStringList{"wThreshold2=12"} << 12 << 24 << hex("c1");
    // 24 is not a multiple of 10, so the fast period settles at 20. With averaging 1, in the next
    // row, it stays at 8.
    QTest::newRow("probe 1, 10") << QStringList{"wThreshold1=10"} << 10 << 20 << hex("a1");
    QTest::newRow("probe 2, 1") << QStringList{"wThreshold2=1"} << 1 << 8 << hex("11");
    // The period cut in both panels comes back in both, whichever the user types into.
    QTest::newRow("probe 1, 1, then probe 2, 3")
        << QStringList{"wThreshold1=1", "wThreshold2=3"} << 3 << 24 << hex("31");
    QTest::newRow("probe 2, 1, then probe 1, 6")
        << QStringList{"wThreshold2=1", "wThreshold1=6"} << 6 << 24 << hex("61");
    QTest::newRow("probe 1, 1, then probe 2, 12")
        << QStringList{"wThreshold1=1", "wThreshold2=12"} << 12 << 24 << hex("c1");
}

void TestBativ::typedAveragingKeepsSharedFast()
{
    QFETCH(QStringList, typed);
    QFETCH(int, avg);
    QFETCH(int, fast);
    QFETCH(QByteArray, avgByte);
    auto p = page();
    // 25 and 20 degrees, hysteresis 0.5, 1 min; fast 24 min, averaging 3 min sampled each minute.
    const QByteArray record = hex("c409d0073200011831");
    // Parameter 23 goes first to enable both probes, since the averaging boxes must be enabled to
    // be typed into.
    load(p.get(), {OrqParam(23, hex("11")), OrqParam(21, record, quint8(0)), OrqParam(22, record, quint8(0))});
    QCOMPARE(writtenData(p.get(), 21).toHex(), record.toHex());
    p->show();
    QApplication::setActiveWindow(p.get());
    // Key events depend on focus, and focus needs an active window, so the typing waits for
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(p.get()));
    for (const QString &step : typed) {
        // A step such as "wThreshold1=12" is split at the equals sign. The pointer from
        // qPrintable() is valid only until the end of this full expression, so it must not be kept
        // in a variable.
        auto *box = child<WdgThresholdBativCfg>(p.get(), qPrintable(step.section(QLatin1Char('='), 0, 0)))
                        ->findChild<QSpinBox *>(QStringLiteral("spinBox_AvgPeriod"));
        QVERIFY(box && box->isEnabled());
        box->setFocus();
        // Selects the old number, so the typed digits replace it instead of being added to it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, step.section(QLatin1Char('='), 1));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->value(), step.section(QLatin1Char('='), 1).toInt());
    }
    // Both panels are checked, whichever was typed into, because the averaging and fast periods
    // are shared.
    for (const char *name : {"wThreshold1", "wThreshold2"}) {
        auto *other = child<WdgThresholdBativCfg>(p.get(), name);
        QCOMPARE(other->findChild<QSpinBox *>(QStringLiteral("spinBox_FastSampling"))->value(), fast);
        QCOMPARE(other->avgPeriod(), avg);
    }
    for (quint8 id : {21, 22}) {
        const QByteArray written = writtenData(p.get(), id);
        // The first seven bytes hold the limits, hysteresis and duration, which the typing must
        // leave alone; byte 7 is the fast period and byte 8 the averaging and sampling.
        QCOMPARE(written.left(7).toHex(), record.left(7).toHex());
        QCOMPARE(int(quint8(written.at(7))), fast);
        QCOMPARE(written.mid(8).toHex(), avgByte.toHex());
    }
}

void TestBativ::probeRecords_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    // Scaled values are rounded to the nearest integer.
    QTest::newRow("offset 1 0.29") << "doubleSpinBox_sensor1Offset" << 0.29 << 25 << hex("1d000000");
    // -250 is 0xff06, stored as 06ff in the second half; the first probe's half stays 0.
    QTest::newRow("offset 2 -2.5") << "doubleSpinBox_sensor2Offset" << -2.5 << 25 << hex("000006ff");
    QTest::newRow("coefficient 1 1.001") << "doubleSpinBox_sensor1Coef" << 1.001 << 26 << hex("e903e803");
    QTest::newRow("coefficient 2 0.5") << "doubleSpinBox_sensor2Coef" << 0.5 << 26 << hex("e803f401");
    QTest::newRow("bounce 255") << "spinBox_Bounce" << 255.0 << 28 << hex("ff");
}

void TestBativ::probeRecords()
{
    QFETCH(QString, widget);
    QFETCH(double, value);
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto p = page();
    // Setting the value through the property system lets one test drive both QDoubleSpinBox and
    // QSpinBox.
    child<QWidget>(p.get(), qPrintable(widget))->setProperty("value", value);
    QCOMPARE(writtenData(p.get(), quint8(id)).toHex(), bytes.toHex());
    // A second page is used so that the value read back can only come from the bytes, not from the
    // edit above.
    auto copy = page();
    load(copy.get(), {asRegistered(copy.get(), quint8(id), bytes)});
    QCOMPARE(child<QWidget>(copy.get(), qPrintable(widget))->property("value").toDouble(), value);
}

void TestBativ::unshownValuesWrittenBack_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    // The rows hold values that the widgets cannot represent in full. A page that rebuilt the
    // bytes from its widgets alone would alter the device's configuration on a mere read and
    // apply.
    QTest::newRow("probes, spare bits") << 23 << hex("f3");
    QTest::newRow("RTD types unknown") << 24 << hex("03");
    QTest::newRow("RTD types mixed") << 24 << hex("21");
    QTest::newRow("input mode unknown") << 27 << hex("07");
    QTest::newRow("input edge falling pull down") << 27 << hex("a1");
    // 0x5a is 0x52 with bit 3 set as well: the mode is still 2, and the extra bit must survive.
    QTest::newRow("input spare bit") << 27 << hex("5a");
    QTest::newRow("bounce 7") << 28 << hex("07");
    // 0x7fff and 0x8000 are the extremes of a signed 16-bit value, 327.67 and -327.68 in
    // hundredths.
    QTest::newRow("offsets beyond") << 25 << hex("ff7f0080");
    // Here the averaging byte 11 is kept although the duration is 0, and so is the fast period of
    // 1.
    QTest::newRow("threshold off, fast period") << 21 << hex("140000000a00000111");
    QTest::newRow("threshold, fast period below 4") << 22 << hex("a00f0000f4010102ff");
}

void TestBativ::unshownValuesWrittenBack()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto p = page();
    load(p.get(), {asRegistered(p.get(), quint8(id), bytes)});
    QCOMPARE(writtenData(p.get(), quint8(id)).toHex(), bytes.toHex());
}

// The page has no general panel: an LED setting, which it does not show, and a keep
// alive or timestamp of the wrong size change nothing.
void TestBativ::standardValuesWithoutPanel_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("keep alive of 2 bytes") << 3 << hex("0f00");
    QTest::newRow("timestamp of 2 bytes") << 11 << hex("0100");
    QTest::newRow("LED") << 14 << hex("01");
    QTest::newRow("LED of 2 bytes") << 14 << hex("0101");
    QTest::newRow("timestamp chunk") << 11 << hex("01");
}

void TestBativ::standardValuesWithoutPanel()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto p = page();
    const QList<OrqParam> before = written(p.get());
    // The row name picks the constructor: a tag ending in "chunk" passes a third argument of 1. A
    // renamed or new row must follow this rule.
    const OrqParam param = QByteArray(QTest::currentDataTag()).endsWith("chunk")
                               ? OrqParam(quint8(id), bytes, quint8(1))
                               : OrqParam(quint8(id), bytes);
    load(p.get(), {param});
    const QList<OrqParam> after = written(p.get());
    // Checked before the loop, since QCOMPARE leaves the function on failure and the loop indexes
    // both lists. The LED is not written, so its rows show that the other values stay as they
    // were.
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i)
        QCOMPARE(after.at(i).data().toHex(), before.at(i).data().toHex());
}

void TestBativ::eventModes()
{
    auto p = page();
    auto *mode = child<QComboBox>(p.get(), "comboBox_eventMode");
    auto *counter = child<QGroupBox>(p.get(), "groupBox_counterView");
    auto *logging = child<WdgDataLoggingCfg>(p.get(), "widgetDataLoggingCfg");
    // Ways show in the 36-byte frames one sample takes next to a 30-byte way.
    logging->wayAdd(30);
    QCOMPARE(logging->frameCount(1, 1), 1);
    mode->setCurrentIndex(OrqBativ::ModeEdge); // + 1 byte
    QVERIFY(counter->isHidden());
    QCOMPARE(logging->frameCount(1, 1), 1);
    mode->setCurrentIndex(OrqBativ::ModeCounter); // 4 bytes instead
    QVERIFY(!counter->isHidden());
    QCOMPARE(logging->frameCount(1, 1), 2);
    // The count returns to 1 only if leaving the counter mode also takes its four bytes out again.
    mode->setCurrentIndex(OrqBativ::ModeDisable);
    QVERIFY(counter->isHidden());
    QCOMPARE(logging->frameCount(1, 1), 1);
    // The input byte read selects the mode too.
    load(p.get(), {OrqParam(27, hex("52"))});
    QCOMPARE(mode->currentIndex(), int(OrqBativ::ModeCounter));
    QCOMPARE(child<QComboBox>(p.get(), "comboBox_pull")->currentText(), QStringLiteral("Up"));
    QCOMPARE(child<QComboBox>(p.get(), "comboBox_trigger")->currentText(), QStringLiteral("Rising"));
    QVERIFY(!counter->isHidden());
}

void TestBativ::frenchTexts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    // Installed before the page is built, so that the texts set during construction are already
    // translated.
    QCoreApplication::installTranslator(&french);
    auto p = page();
    QCOMPARE(child<QGroupBox>(p.get(), "groupBox_counterView")->title(), QStringLiteral("Vue du compteur"));
    const QList<QString> names = p->paramNames().values();
    // A set drops duplicates, so equal sizes prove that no two parameters share a translated name.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    // The bytes must come back the same under translated texts, so the conversion cannot depend on
    // the English wording.
    load(p.get(), {OrqParam(3, hex("07")), OrqParam(27, hex("a1"))});
    QCOMPARE(writtenData(p.get(), 3).toHex(), QByteArray("07"));
    QCOMPARE(writtenData(p.get(), 27).toHex(), QByteArray("a1"));
    QCoreApplication::removeTranslator(&french);
}

// ---- Against the emulated device ------------------------------------------------------

void TestBativ::plugReadEditApply()
{
    fillDevice(dev);
    auto p = plug<OrqBativ>(dev);
    QVERIFY(child<QCheckBox>(p.get(), "sensor1Enabled")->isChecked());
    QVERIFY(child<QCheckBox>(p.get(), "sensor2Enabled")->isChecked());
    QCOMPARE(child<QComboBox>(p.get(), "comboBox_rtdType1")->currentText(), QStringLiteral("PT100"));
    QCOMPARE(child<QComboBox>(p.get(), "comboBox_rtdType2")->currentText(), QStringLiteral("PT1000"));
    QCOMPARE(child<QDoubleSpinBox>(p.get(), "doubleSpinBox_sensor1Offset")->value(), 0.29);
    QCOMPARE(child<QDoubleSpinBox>(p.get(), "doubleSpinBox_sensor2Offset")->value(), -0.1);
    QCOMPARE(child<QComboBox>(p.get(), "comboBox_KeepAlive")->currentText(), QStringLiteral("Once every day"));
    QCOMPARE(child<QSpinBox>(p.get(), "spinBox_Bounce")->value(), 20);
    QVERIFY(!child<QGroupBox>(p.get(), "groupBox_counterView")->isHidden());

    // 1.5 is stored as 1500, or 0x05dc, and the first probe's 1001 stays in front of it, giving
    // e903dc05.
    child<QDoubleSpinBox>(p.get(), "doubleSpinBox_sensor2Coef")->setValue(1.5);
    // Index 2 changes only the top two bits of the input byte, from 01 to 10, so 0x52 becomes 0x92
    // with mode and pull kept.
    child<QComboBox>(p.get(), "comboBox_trigger")->setCurrentIndex(2);
    QCOMPARE(p->apply(), 0);
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(dev->param(26).toHex(), QByteArray("e903dc05"));
    QCOMPARE(dev->param(27).toHex(), QByteArray("92"));
    // The LED is registered but not written, so the device keeps its own value.
    QCOMPARE(dev->param(14).toHex(), QByteArray("01"));
    QCOMPARE(dev->restartCount(), 0);
}

void TestBativ::readThenApplyChangesNothing()
{
    fillDevice(dev);
    // These overrides replace values set by fillDevice() and must be in place before plug() reads
    // the device.
    dev->setParam(3, hex("04"));
    dev->setParam(24, hex("33"));
    dev->setParam(28, hex("07"));
    auto p = plug<OrqBativ>(dev);
    const auto before = deviceStore(dev);
    dev->clearWrites();
    QCOMPARE(p->apply(), 0);
    // Without this check, an apply() that wrote nothing at all would also leave the store
    // unchanged and pass.
    QVERIFY(!dev->writes().isEmpty());
    QCOMPARE(deviceStore(dev), before);
}

void TestBativ::liveValues_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("temperatures");
    QTest::addColumn<QString>("probe1");
    QTest::addColumn<QString>("probe2");
    QTest::addColumn<QList<int>>("commands");
    QTest::addColumn<QString>("counter");

    const QString deg = QString::fromUtf8(" °C");
    // 0x8000 gives ERROR, and 0x1234 is 4660 hundredths, shown as 46.6 with one decimal. Counter
    // mode is the only row that asks for command 33.
    QTest::newRow("counter") << hex("52") << hex("00803412") << "ERROR" << "46.6" + deg
                             << QList<int>{32, 34, 33} << "12345";
    // The device still offers 12345 for command 33, but edge mode does not ask for it, so the
    // counter stays at 0.
    QTest::newRow("edge") << hex("51") << hex("d204f6ff") << "12.3" + deg << "-0.1" + deg
                          << QList<int>{32, 34} << "0";
    // Two bytes are too few for two temperatures, so both labels show dashes.
    QTest::newRow("disable") << hex("50") << hex("0000") << "--" << "--" << QList<int>{32}
                             << "0";
}

void TestBativ::liveValues()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, temperatures);
    QFETCH(QString, probe1);
    QFETCH(QString, probe2);
    QFETCH(QList<int>, commands);
    QFETCH(QString, counter);

    fillDevice(dev);
    dev->setParam(27, input);
    dev->setLiveValue(32, temperatures);
    auto p = plug<OrqBativ>(dev);
    // Drops the requests made while plugging, so the list below holds only those of
    // updateValues(), in the order sent.
    dev->clearRequests();
    p->updateValues();
    QList<int> sent;
    for (const auto &r : dev->requests())
        sent << r.command;
    QCOMPARE(sent, commands);
    QCOMPARE(child<QLabel>(p.get(), "label_lastTemp1")->text(), probe1);
    QCOMPARE(child<QLabel>(p.get(), "label_lastTemp2")->text(), probe2);
    QCOMPARE(child<QLineEdit>(p.get(), "text_CounterValue")->text(), counter);
    // The input level is requested by command 34, so its label is checked only in the rows that
    // send it.
    if (commands.contains(34))
        QCOMPARE(child<QLabel>(p.get(), "label_inLevel")->text(), QStringLiteral("Up"));
}

void TestBativ::resetCounter()
{
    fillDevice(dev);
    // The handler must be set before the click, so that the reset is answered with success and no
    // box is raised.
    dev->setSysHandler(0x11, [](const QByteArray &) { return EmulatedDevice::SysAnswer::ok(); });
    auto p = plug<OrqBativ>(dev);
    // Plugging may already have sent system requests, so the click is measured as a difference of
    // exactly one.
    const int before = dev->sysRequests().size();
    QTest::mouseClick(child<QPushButton>(p.get(), "pushButton_resetCounter"), Qt::LeftButton);
    QCOMPARE(dev->sysRequests().size(), before + 1);
    QCOMPARE(dev->sysRequests().last().toHex(), QByteArray("110100000000"));
    QCOMPARE(boxes->count(), 0);
}

void TestBativ::saveAndLoad()
{
    fillDevice(dev);
    auto p = plug<OrqBativ>(dev);
    // The directory and the saved file are removed when this local goes out of scope, also after a
    // failed check.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bativ.oqf"));
    QFile file(path);
    QCOMPARE(p->saveToFile(&file), 0);
    QCOMPARE(differsFromFile(p.get(), path), QStringList());
    const QList<OrqParam> saved = written(p.get());
    // The edits change the offsets and the enabled probes, so the comparison after loading fails
    // if the file does not restore them.
    child<QDoubleSpinBox>(p.get(), "doubleSpinBox_sensor1Offset")->setValue(4);
    child<QCheckBox>(p.get(), "sensor2Enabled")->setChecked(false);
    QFile again(path);
    // loadFromFile() returns the number of parameters loaded, whereas saveToFile() returns 0 on
    // success.
    QCOMPARE(p->loadFromFile(&again, false), saved.size());
    QCOMPARE(written(p.get()), saved);
    // An unplugged page with default values shows that the file alone carries the whole
    // configuration, with nothing taken from the device.
    auto copy = page();
    QFile third(path);
    QCOMPARE(copy->loadFromFile(&third, false), saved.size());
    QCOMPARE(written(copy.get()), saved);
}

// Supplies main() with the application object the widgets need. The class is declared in a source
// file, so its moc output has to be included after it.
QTEST_MAIN(TestBativ)
#include "tst_bativ.moc"
