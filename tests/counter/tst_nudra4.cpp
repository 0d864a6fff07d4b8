/*
 * Exercises the OrqNudra4 page from two sides. The form checks build it with offline(), drive it
 * through its named child widgets or through load(), and compare the parameters it would write.
 * The live checks fill an EmulatedDevice with fillDevice(), attach the page with plug(), and
 * compare labels, requests or the parameters left in the device. The device has to be filled
 * before plug(), which reads it, and handlers that bend an answer are installed afterwards so that
 * this first read goes through undisturbed. A rule checked throughout is that bytes the form
 * cannot show are still written back as they were read.
 */
#include <QtTest>
#include <climits>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QToolBox>
#include <QTranslator>

#include <memory>

#include "catalogue/OrqList.h"
#include "pages/counter/OrqNudra4.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgThresholdCfg.h"

// The four-input counter page: parameters by firmware revision and radio module, the
// input bytes and counter thresholds through its form, the rules that keep inputs,
// counters, thresholds and data logging together, and the page against a device.
class TestNudra4 : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after every data row, not once per slot, so the
    // rows of one table share neither device state nor counted message boxes.
    void init();
    void cleanup();

    // Qt Test pairs a slot with the one of the same name ending in _data: that one fills the
    // table, then the test runs once per row. Renaming one of the two without the other breaks the
    // pair, and QFETCH then finds no data.
    void registry_data();
    void registry();
    void formByRevision();
    void inputBytes_data();
    void inputBytes();
    void counterTakenAndGivenUp();
    void counterPassedOnTheWay();
    void loggingWays_data();
    void loggingWays();
    void thresholdModeByRevision();
    void thresholdRecord_data();
    void thresholdRecord();
    void frequencyThresholdFitsSixteenBits();
    void inputsReadBeforeThresholds();
    void settings_data();
    void settings();
    void hiZWarning();
    void repeatByRevision_data();
    void repeatByRevision();
    void lteSwitchesLoggingRecord();
    void frenchTexts();

    void liveLevels_data();
    void liveLevels();
    void liveCounters_data();
    void liveCounters();
    void setCounters();
    void readThenApplyChangesNothing_data();
    void readThenApplyChangesNothing();
    void offlinePageSilent();
    void saveAndLoad_data();
    void saveAndLoad();

private:
    // Both objects are owned here from init() to cleanup(). The pages are locals of the test
    // functions, so they are destroyed before cleanup() deletes the device they were plugged into.
    EmulatedDevice *dev = nullptr;
    ModalHelper *boxes = nullptr;
};

namespace {

using PageKit::hex;
using PageKit::load;
using PageKit::written;
using PageKit::writtenData;
using PageKit::writtenIds;

// Builds a page with no device behind it. The 19 is the same number fillDevice() puts into the
// identity of the emulated device, so offline and plugged pages are of the same kind.
std::unique_ptr<OrqNudra4> offline(int rev, int neb)
{
    return OrqPage::create<OrqNudra4>(19, 0, quint32(rev), quint32(neb));
}

// Looks a widget up by object name and type. A missing one aborts the whole run through qFatal, so
// callers use the result without a null check; where a widget may rightly be absent, findChild is
// called directly instead.
template<typename T>
T *child(QObject *page, const QString &name)
{
    T *w = page->findChild<T *>(name);
    if (!w)
        qFatal("no child %s", qPrintable(name));
    return w;
}

// Inputs are numbered from 1 here, as in the widget names, whereas encodeInput() counts from 0.
QComboBox *mode(QObject *page, int input)
{
    return child<QComboBox>(page, QStringLiteral("input%1_EvtMode").arg(input));
}

void choose(QComboBox *combo, const QString &text)
{
    // The match is exact and case sensitive so that an item merely resembling the text is not
    // picked. A text that is missing gives -1 and fails the check, but QVERIFY2 returns from this
    // helper only: the calling test carries on, already marked as failed.
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
}

// Tells whether the user could pick the item. The page keeps a taken counter in the list and only
// disables its item, which shows in the enabled flag of the QStandardItemModel a QComboBox uses by
// default. The text must exist in the list, since the item found is dereferenced unchecked.
bool selectable(QComboBox *combo, const QString &text)
{
    auto *model = qobject_cast<QStandardItemModel *>(combo->model());
    return model->item(combo->findText(text))->isEnabled();
}

QStringList itemTexts(QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// What the data-logging panel counts with, compared against a panel given `ways`.
bool sameWays(QWidget *page, const QList<quint32> &ways, quint32 frameSize)
{
    // The ways are compared by their effect: a reference panel gets the expected widths and the
    // same frame size, and both panels then have to arrive at the same frame counts.
    WdgDataLoggingCfg reference;
    reference.setMaxFrameSize(frameSize);
    for (quint32 w : ways)
        reference.wayAdd(w);
    auto *logging = child<WdgDataLoggingCfg>(page, "widgetDataLoggingCfg");
    // Two different sets of ways can agree on one combination of samples and depth, so 32
    // combinations are tried and a single mismatch is enough to tell them apart.
    for (int samples = 1; samples <= 8; ++samples) {
        for (int depth = 1; depth <= 4; ++depth) {
            if (logging->frameCount(samples, depth) != reference.frameCount(samples, depth))
                return false;
        }
    }
    return true;
}

// Gives the device a full set of parameters for the revision and radio module, matching the ids
// the registry table lists. Tests that need other values override single parameters after this
// call and before plug().
void fillDevice(EmulatedDevice *dev, int rev, int neb)
{
    dev->setIdentity(19, rev, neb, 0x0102, hex("0102030405060708"));
    dev->setParam(3, hex("05"));
    dev->setParam(4, hex("00"), true);
    dev->setParam(11, hex("00"));
    dev->setParam(20, hex("003c00"), true);
    // Decoded as the input tests do it, input 1 feeds counter 1 (0x52), input 2 is an edge input
    // (0x61), input 3 feeds counter 3 (0xa4) and input 4 is disabled (0x00).
    dev->setParam(22, hex("52"));
    dev->setParam(23, hex("61"));
    dev->setParam(24, hex("a4"));
    dev->setParam(25, hex("00"));
    dev->setParam(26, hex("0c"));
    dev->setParam(13, hex("030a"), true);
    if (neb == 13 || neb == 14)
        dev->setParam(5, hex("01"));
    if (!OrqNudra4::isNewDevice(rev)) {
        // Four slots of five bytes, one per counter. Counter 1 has a counter threshold of
        // 1,000,000 (40420f00, little-endian, then 01), counter 2 a frequency threshold of 1000
        // high and 100 low (e803, 6400, then 02), and counters 3 and 4 are off because their last
        // byte is 00, counter 4 still carrying the value 10.
        dev->setParam(21, hex("40420f0001" "e803640002" "0000000000" "0a00000000"), true);
        dev->setParam(27, hex("0c"));
    } else {
        dev->setParam(19, hex("0000003c00"), true);
        dev->setParam(18, hex("00"));
        dev->setParam(14, hex("01"));
        dev->setParam(33, hex("10270000"));
        dev->setParam(31, hex("9600"));
        dev->setParam(32, hex("1e00"));
    }
    // One level bit per input, lowest bit first: 0x05 sets bits 0 and 2, so inputs 1 and 3 are up.
    dev->setLiveValue(32, hex("05"));
    // Four little-endian 32-bit counts, one per display row, here 1, 2, 3 and 4.
    dev->setLiveValue(33, hex("01000000" "02000000" "03000000" "04000000"));
    dev->setSysHandler(0x11, [](const QByteArray &) { return EmulatedDevice::SysAnswer::ok(); });
}

std::unique_ptr<OrqNudra4> plug(EmulatedDevice *dev)
{
    return PageKit::plug<OrqNudra4>(dev);
}

// Picks the counter-setting requests out of the system requests the device has received, in the
// order they arrived. The list grows over a test, so callers remember its size beforehand and look
// only at what was added.
QList<QByteArray> counterSets(EmulatedDevice *dev)
{
    QList<QByteArray> sets;
    for (const QByteArray &r : dev->sysRequests()) {
        // The emptiness test has to come first, because at(0) is not allowed on an empty byte
        // array.
        if (!r.isEmpty() && quint8(r.at(0)) == 0x11)
            sets << r;
    }
    return sets;
}

} // namespace

void TestNudra4::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

void TestNudra4::cleanup()
{
    // Deleted in the reverse order of their creation in init().
    delete boxes;
    delete dev;
}

// ---- Revisions and radio modules ------------------------------------------------------

void TestNudra4::registry_data()
{
    // "registered" lists the ids the page has a name for and may stand in any order; "order" lists
    // the ids it writes, in the exact sequence. An id in the first list only is known but not
    // written: parameter 27 at 1.0.3, for example, or parameter 13 before 1.0.6.
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::addColumn<QList<int>>("registered");
    QTest::addColumn<QList<int>>("order");

    const QList<int> base = {3, 4, 11, 20, 22, 23, 24, 25, 26, 13};
    const QList<int> old = base + QList<int>{21, 27};
    QTest::newRow("1.0.0 Sigfox") << 0x1 << 3 << old << QList<int>{3, 4, 11, 20, 22, 23, 24, 25, 21, 26};
    QTest::newRow("1.0.3 LoRaWAN") << 0x103 << 5 << old << QList<int>{3, 4, 11, 20, 22, 23, 24, 25, 21, 26};
    QTest::newRow("1.0.4 LoRaWAN") << 0x104 << 5 << old << QList<int>{3, 4, 11, 20, 22, 23, 24, 25, 21, 26, 27};
    // Decimal 300 is 0x12C, so it lies between 0x106 and 0x200: still an old device, but one that
    // already writes the repeat record 13.
    QTest::newRow("revision 300") << 300 << 5 << old
                                  << QList<int>{3, 4, 11, 20, 22, 23, 24, 25, 21, 26, 27, 13};
    QTest::newRow("revision 300 XEV") << 300 << 13 << old + QList<int>{5}
                                      << QList<int>{3, 4, 11, 20, 22, 23, 24, 25, 21, 26, 27, 13, 5};
    // Parameter 19 is registered but missing from the write order, because the page writes either
    // 19 or 20 and takes 20 until the radio is switched to LTE.
    QTest::newRow("2.0.0") << 0x200 << 14 << base + QList<int>{5, 19, 18, 14, 33, 31, 32}
                           << QList<int>{3, 4, 11, 20, 22, 23, 24, 25, 26, 13, 5, 14, 18, 33, 31, 32};
}

void TestNudra4::registry()
{
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(QList<int>, registered);
    QFETCH(QList<int>, order);

    auto page = offline(rev, neb);
    QList<int> ids;
    for (quint8 id : page->paramNames().keys())
        ids << id;
    // The ids come from the page in ascending order, so the expected list is sorted before the
    // comparison. The write order is compared exactly as listed, since there the sequence itself
    // is under test.
    std::sort(registered.begin(), registered.end());
    QCOMPARE(ids, registered);
    QCOMPARE(writtenIds(page.get()), order);
    for (int id : order)
        QVERIFY2(page->isParamDefined(quint8(id)), qPrintable(QString::number(id)));
    QCOMPARE(page->paramName(22), QStringLiteral("Input 1"));
    QCOMPARE(page->paramErrorText(26), QStringLiteral("The Value of Bounce time is bad"));
    QVERIFY(page->isParamBuffered(4) && page->isParamBuffered(13) && !page->isParamBuffered(22));
    if (!OrqNudra4::isNewDevice(rev)) {
        QCOMPARE(page->paramName(21), QStringLiteral("Counters threshold"));
        QVERIFY(page->isParamBuffered(21));
        // Four counters at five bytes each. The whole record is written even when no input uses a
        // counter.
        QCOMPARE(writtenData(page.get(), 21).size(), 20);
    }
}

void TestNudra4::formByRevision()
{
    auto old = offline(300, 5);
    QCOMPARE(itemTexts(mode(old.get(), 1)), (QStringList{"Disable", "Counter 1", "Edge"}));
    // On old devices input 1 offers only counter 1, and the other inputs offer counters 2 to 4, so
    // counter 1 cannot be chosen here. New devices offer every counter on every input.
    QCOMPARE(itemTexts(mode(old.get(), 3)),
             (QStringList{"Disable", "Counter 2", "Counter 3", "Counter 4", "Edge"}));
    QCOMPARE(itemTexts(child<QComboBox>(old.get(), "input2_Pull")), (QStringList{"Up", "Down"}));
    // The page is not shown in these tests, so isVisible() would be false for everything.
    // isHidden() tells whether the widget itself was hidden explicitly, and isVisibleTo(page)
    // whether it would appear if the page did.
    QVERIFY(child<QGroupBox>(old.get(), "vibration_groupBox")->isHidden());
    QVERIFY(child<QSpinBox>(old.get(), "DeadTime_spinBox")->isHidden());
    QCOMPARE(child<QToolBox>(old.get(), "toolBox_2")->count(), 2);
    QCOMPARE(child<QSpinBox>(old.get(), "spinBox_Bounce")->minimum(), 5);
    QCOMPARE(child<QSpinBox>(old.get(), "spinBox_Bounce")->maximum(), 255);
    QCOMPARE(child<QSpinBox>(old.get(), "spinBox_Bounce")->suffix(), QStringLiteral(" ms"));
    for (int n = 1; n <= 4; ++n) {
        QVERIFY(child<WdgThresholdCfg>(old.get(), QStringLiteral("wdgThreshold%1").arg(n))->isHidden());
        QCOMPARE(child<QLabel>(old.get(), QStringLiteral("counter%1_State").arg(n))->text(),
                 QStringLiteral("N/A"));
        QCOMPARE(child<QLabel>(old.get(), QStringLiteral("counter%1_Trigg").arg(n))->text(),
                 QStringLiteral("N/A"));
        QCOMPARE(child<QLabel>(old.get(), QStringLiteral("input%1_State").arg(n))->text(),
                 QStringLiteral("TextLabel"));
    }
    QVERIFY(child<QLabel>(old.get(), "warning_hi_z")->isHidden());

    auto fresh = offline(0x200, 14);
    QCOMPARE(itemTexts(mode(fresh.get(), 1)),
             (QStringList{"Disable", "Counter 1", "Counter 2", "Counter 3", "Counter 4", "Edge", "Wirecut"}));
    QCOMPARE(itemTexts(child<QComboBox>(fresh.get(), "input4_Pull")), (QStringList{"Up", "Down", "Hi-Z"}));
    QVERIFY(!child<QGroupBox>(fresh.get(), "vibration_groupBox")->isHidden());
    QVERIFY(!child<QSpinBox>(fresh.get(), "DeadTime_spinBox")->isHidden());
    auto *box = child<QToolBox>(fresh.get(), "toolBox_2");
    QCOMPARE(box->count(), 1);
    QCOMPARE(box->currentWidget()->objectName(), QStringLiteral("counters_view"));
    // Widgets released with deleteLater() stay in the object tree until their deferred delete is
    // handled, which does not happen by itself inside a test function. Without this line findChild
    // could still return threshold panels that are already on their way out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!fresh->findChild<WdgThresholdCfg *>());
    // Choosing a counter on a new device touches no threshold.
    choose(mode(fresh.get(), 2), "Counter 4");
    QCOMPARE(child<QLabel>(fresh.get(), "counter4_Trigg")->text(), QStringLiteral("Input 2"));
}

// ---- Input bytes ----------------------------------------------------------------------

void TestNudra4::inputBytes_data()
{
    // An input byte packs three fields: mode in bits 0 to 3, pull in bits 4 and 5, trigger in bits
    // 6 and 7. Thus 0x52 is mode 2 (Counter 1), pull 1 (Up) and trigger 1 (Rising), while 0xA1 is
    // mode 1 (Edge), pull 2 (Down) and trigger 2 (Falling).
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("byte");
    QTest::addColumn<QStringList>("shown"); // mode, pull, trigger

    QTest::newRow("counter 1 up rising") << 300 << 22 << 0x52 << QStringList{"Counter 1", "Up", "Rising"};
    QTest::newRow("edge down falling") << 300 << 25 << 0xA1 << QStringList{"Edge", "Down", "Falling"};
    QTest::newRow("old: counter 1 not on input 2") << 300 << 23 << 0x52 << QStringList{"", "Up", "Rising"};
    QTest::newRow("old: no wirecut") << 300 << 24 << 0x57 << QStringList{"", "Up", "Rising"};
    // Pull bits of 0 mean Hi-Z, an item old devices lack, so the pull box stays empty; trigger
    // bits of 0 have no item on either generation.
    QTest::newRow("old: no hi-z") << 300 << 24 << 0x00 << QStringList{"Disable", "", ""};
    // A field without an item shows none: what is shown is what is written.
    QTest::newRow("wirecut, pull 0x30, no edge") << 0x200 << 24 << 0x37 << QStringList{"Wirecut", "", ""};
    QTest::newRow("analog byte") << 0x200 << 24 << 0x16 << QStringList{"", "Up", ""};
    // 0xEF splits into mode 15, which has no item, pull 2 (Down) and trigger 3 (Rising/falling).
    // One unknown field does not keep the others from being shown.
    QTest::newRow("unassigned mode") << 0x200 << 23 << 0xEF << QStringList{"", "Down", "Rising/falling"};
    QTest::newRow("hi-z") << 0x200 << 23 << 0x83 << QStringList{"Counter 2", "Hi-Z", "Falling"};
}

void TestNudra4::inputBytes()
{
    QFETCH(int, rev);
    QFETCH(int, id);
    QFETCH(int, byte);
    QFETCH(QStringList, shown);

    auto page = offline(rev, 5);
    load(page.get(), {OrqParam(quint8(id), quint8(byte))});
    // Parameters 22 to 25 belong to inputs 1 to 4.
    const int input = id - 21;
    QCOMPARE(mode(page.get(), input)->currentText(), shown[0]);
    QCOMPARE(child<QComboBox>(page.get(), QStringLiteral("input%1_Pull").arg(input))->currentText(), shown[1]);
    QCOMPARE(child<QComboBox>(page.get(), QStringLiteral("input%1_TriggMode").arg(input))->currentText(), shown[2]);
    // Written back as read, even where the form could not show it.
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), QByteArray(1, char(byte)).toHex());
    QCOMPARE(page->encodeInput(input - 1), OrqParam(quint8(id), quint8(byte)));

    // Malformed input parameters change nothing.
    load(page.get(), {OrqParam(quint8(id), hex("5200")), OrqParam(quint8(id), hex("01"), 0)});
    // The first of the two carried two bytes where an input has one; the second came as a chunk
    // with an offset, although input parameters are not buffered. The byte loaded before has to
    // survive both.
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), QByteArray(1, char(byte)).toHex());
    // Parameter 26 is no input, so decoding it reports -1. In the other direction index 4 lies
    // past the last input, and encoding it gives the empty parameter with id 0.
    QCOMPARE(page->decodeInput(OrqParam(26, quint8(1))), -1);
    QCOMPARE(page->encodeInput(4), OrqParam(0, quint8(0)));
}

// Follows counter 3 through one use: taking it shows its threshold widgets, names the input beside
// it, blocks it for the other inputs and adds a logging way; giving it up undoes each of these and
// switches the threshold off.
void TestNudra4::counterTakenAndGivenUp()
{
    auto page = offline(300, 5);
    auto *panel = child<WdgThresholdCfg>(page.get(), "wdgThreshold3");
    auto *input3 = mode(page.get(), 3);

    choose(input3, "Counter 3");
    QVERIFY(panel->isVisibleTo(page.get()));
    QVERIFY(child<QLabel>(page.get(), "label_cnt3Threshold")->isVisibleTo(page.get()));
    QVERIFY(child<QComboBox>(page.get(), "comboBox_chooseCnt3Thr")->isVisibleTo(page.get()));
    QCOMPARE(child<QLabel>(page.get(), "counter3_Trigg")->text(), QStringLiteral("Input 3"));
    QVERIFY(!selectable(mode(page.get(), 2), "Counter 3"));
    QVERIFY(!selectable(mode(page.get(), 4), "Counter 3"));
    // The input that holds the counter must still find its own item enabled, or its current choice
    // would appear as one it may not make.
    QVERIFY(selectable(input3, "Counter 3"));
    QVERIFY(sameWays(page.get(), {4}, 51));

    // The threshold of a taken counter is set and written with it.
    load(page.get(), {OrqParam(21, hex("0000000000" "0000000000" "e803000001" "0000000000"), 0)});
    QVERIFY(panel->isThresholdEnabled());
    // Slot n starts at byte 5 * (n - 1), so counter 3 occupies bytes 10 to 14. The value e8030000
    // is 1000 and the closing 01 marks a counter threshold that is on.
    QCOMPARE(writtenData(page.get(), 21).mid(10, 5).toHex(), QByteArray("e803000001"));

    choose(input3, "Edge");
    QVERIFY(!panel->isVisibleTo(page.get()));
    QVERIFY(!panel->isThresholdEnabled());
    // Only the closing byte drops to 00. The limit of 1000 stays in the record, so switching a
    // threshold off does not lose its value.
    QCOMPARE(writtenData(page.get(), 21).mid(10, 5).toHex(), QByteArray("e803000000"));
    QCOMPARE(child<QLabel>(page.get(), "counter3_Trigg")->text(), QStringLiteral("N/A"));
    QCOMPARE(child<QLabel>(page.get(), "counter3_State")->text(), QStringLiteral("N/A"));
    QVERIFY(selectable(mode(page.get(), 2), "Counter 3"));
    // Input 3 is now an edge input, so the 4-byte way of the counter is replaced by the 1-byte way
    // edges use.
    QVERIFY(sameWays(page.get(), {1}, 51));
}

// A counter an input takes on the way to another item (the arrow keys pass it) and gives
// up untouched keeps its threshold as read; one whose threshold the user set while
// taken is switched off when given up.
void TestNudra4::counterPassedOnTheWay()
{
    auto page = offline(300, 5);
    const QByteArray read = hex("0000000000" "0000000000" "e803000001" "0000000000");
    load(page.get(), {OrqParam(21, read, 0)});
    auto *input3 = mode(page.get(), 3);
    // The test needs a starting item other than Counter 3; otherwise the first choice below would
    // change nothing and the counter would not be taken at all.
    QVERIFY(input3->currentText() != QStringLiteral("Counter 3"));
    const QString before = input3->currentText();

    choose(input3, "Counter 3");
    choose(input3, "Counter 4");
    // Input 3 has already left counter 3 at this point, yet its slot still ends in 01, because
    // nobody touched the threshold while the counter was held.
    QCOMPARE(writtenData(page.get(), 21).mid(10, 5).toHex(), QByteArray("e803000001"));
    choose(input3, before);
    QCOMPARE(writtenData(page.get(), 21).toHex(), read.toHex());

    choose(input3, "Counter 3");
    auto *panel = child<WdgThresholdCfg>(page.get(), "wdgThreshold3");
    // This edit is what makes the difference to the pass above: 2000 is d0070000 in the record,
    // and giving the counter up afterwards keeps that value but clears the closing byte.
    panel->setHigh(2000);
    choose(input3, before);
    QCOMPARE(writtenData(page.get(), 21).mid(10, 5).toHex(), QByteArray("d007000000"));
}

void TestNudra4::loggingWays_data()
{
    // Each counter in use adds a way of 4, while edge inputs together share a single way of 1, so
    // Edge, Counter 2, Edge, Counter 4 comes to 1, 4, 4. On new devices the logging panel is
    // enabled only once some input counts; on old ones edges alone are enough.
    QTest::addColumn<int>("rev");
    QTest::addColumn<QStringList>("modes");
    QTest::addColumn<QList<quint32>>("ways");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("two edges") << 300 << QStringList{"Edge", "Edge", "Disable", "Disable"}
                               << QList<quint32>{1} << true;
    QTest::newRow("two counters") << 300 << QStringList{"Counter 1", "Disable", "Counter 3", "Disable"}
                                  << QList<quint32>{4, 4} << true;
    QTest::newRow("counters and edges") << 300 << QStringList{"Edge", "Counter 2", "Edge", "Counter 4"}
                                        << QList<quint32>{1, 4, 4} << true;
    QTest::newRow("new, no counter") << 0x200 << QStringList{"Edge", "Disable", "Wirecut", "Edge"}
                                     << QList<quint32>{1} << false;
    QTest::newRow("new, one counter") << 0x200 << QStringList{"Edge", "Disable", "Counter 1", "Disable"}
                                      << QList<quint32>{1, 4} << true;
}

void TestNudra4::loggingWays()
{
    QFETCH(int, rev);
    QFETCH(QStringList, modes);
    QFETCH(QList<quint32>, ways);
    QFETCH(bool, enabled);

    auto page = offline(rev, 5);
    for (int i = 0; i < 4; ++i) {
        if (mode(page.get(), i + 1)->currentText() != modes[i])
            choose(mode(page.get(), i + 1), modes[i]);
    }
    QVERIFY(sameWays(page.get(), ways, 51));
    QCOMPARE(child<WdgDataLoggingCfg>(page.get(), "widgetDataLoggingCfg")->isEnabled(), enabled);
}

void TestNudra4::thresholdModeByRevision()
{
    // The frequency threshold exists from 1.0.6 to 1.F.F.
    for (int rev : {0x105, 0x106, 0x200}) {
        auto page = offline(rev, 5);
        choose(mode(page.get(), 2), "Counter 2");
        // Looked up without child(), because a new device may have no such box at all and child()
        // would abort the run. For this test an absent box counts the same as a hidden one.
        auto *combo = page->findChild<QComboBox *>(QStringLiteral("comboBox_chooseCnt2Thr"));
        const bool shown = combo && combo->isVisibleTo(page.get());
        QCOMPARE(shown, rev == 0x106);
    }
}

void TestNudra4::thresholdRecord_data()
{
    // The closing byte of a slot selects the reading of the four before it: with 01 they are one
    // 32-bit limit, with 02 a 16-bit high limit followed by a 16-bit low one, and with 00 the
    // threshold is off. So e8036400 with 02 gives 1000 and 100, and 40420f00 with 01 gives
    // 1,000,000.
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("modeIndex");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("low");
    QTest::addColumn<QByteArray>("writtenBack");

    QTest::newRow("counter threshold") << hex("40420f0001") << true << 0 << 1000000.0 << 0.0 << hex("40420f0001");
    QTest::newRow("frequency threshold") << hex("e803640002") << true << 1 << 1000.0 << 100.0 << hex("e803640002");
    QTest::newRow("off, value kept") << hex("a086010000") << false << 0 << 100000.0 << 0.0 << hex("a086010000");
    QTest::newRow("4,000,000") << hex("00093d0001") << true << 0 << 4000000.0 << 0.0 << hex("00093d0001");
    QTest::newRow("5,000,000") << hex("404b4c0001") << true << 0 << 5000000.0 << 0.0 << hex("404b4c0001");
    // The largest 32-bit value; a double holds it exactly, so the panel can return it without
    // rounding.
    QTest::newRow("32-bit top") << hex("ffffffff01") << true << 0 << 4294967295.0 << 0.0 << hex("ffffffff01");
}

void TestNudra4::thresholdRecord()
{
    QFETCH(QByteArray, slot);
    QFETCH(bool, enabled);
    QFETCH(int, modeIndex);
    QFETCH(double, high);
    QFETCH(double, low);
    QFETCH(QByteArray, writtenBack);

    auto page = offline(0x106, 5);
    auto *panel = child<WdgThresholdCfg>(page.get(), "wdgThreshold2");
    auto *combo = child<QComboBox>(page.get(), "comboBox_chooseCnt2Thr");
    // A counter earlier in frequency mode: a slot in counter mode takes it back.
    if (slot.at(4) == 1)
        combo->setCurrentIndex(1);
    // Five zero bytes come first so that the slot under test lands on counter 2, and ten follow to
    // complete the 20-byte record. No input has taken counter 2 here, which shows that a threshold
    // is kept regardless.
    load(page.get(), {OrqParam(21, QByteArray(5, '\0') + slot + QByteArray(10, '\0'), 0)});
    QCOMPARE(panel->isThresholdEnabled(), enabled);
    // An off slot does not say which of the two modes it was in, so the mode box is not checked
    // for it.
    if (slot.at(4) != 0)
        QCOMPARE(combo->currentIndex(), modeIndex);
    QCOMPARE(panel->high(), high);
    QCOMPARE(panel->low(), low);
    QCOMPARE(writtenData(page.get(), 21).mid(5, 5).toHex(), writtenBack.toHex());

    // A chunk replaces the bytes it carries; what lies past the record is ignored.
    load(page.get(), {OrqParam(21, hex("0a00000001" "ffff"), 15)});
    const QByteArray record = writtenData(page.get(), 21);
    // The chunk put seven bytes at offset 15, reaching byte 22. Five of them fill the slot of
    // counter 4 and the last two fall beyond the 20-byte record, which must not grow; the slot of
    // counter 2 stays as it was.
    QCOMPARE(record.size(), 20);
    QCOMPARE(record.mid(15).toHex(), QByteArray("0a00000001"));
    QCOMPARE(record.mid(5, 5).toHex(), writtenBack.toHex());
    QCOMPARE(page->decodeCountersThreshold(OrqParam(22, quint8(0))), -1);
}

void TestNudra4::frequencyThresholdFitsSixteenBits()
{
    auto page = offline(0x106, 5);
    choose(mode(page.get(), 1), "Counter 1");
    auto *panel = child<WdgThresholdCfg>(page.get(), "wdgThreshold1");
    panel->setDuration(1);
    panel->setHigh(70000);
    // 70000 is 0x11170, stored as 70110100. It needs more than 16 bits, which a counter threshold
    // has room for.
    QCOMPARE(writtenData(page.get(), 21).left(5).toHex(), QByteArray("7011010001"));
    // In frequency mode the panel offers no more than 16 bits can carry.
    child<QComboBox>(page.get(), "comboBox_chooseCnt1Thr")->setCurrentIndex(1);
    panel->setHigh(70000);
    panel->setLow(500);
    // The request for 70000 ends at 65535, the top of the 16-bit field. The record then reads ffff
    // for the high limit, f401 for the low limit of 500 and 02 for frequency mode.
    QCOMPARE(panel->high(), 65535.0);
    QCOMPARE(writtenData(page.get(), 21).left(5).toHex(), QByteArray("fffff40102"));
}

void TestNudra4::inputsReadBeforeThresholds()
{
    // Input 2 counts into counter 2; a configuration moves counter 2 to input 3 and sets
    // its threshold. Listed before the inputs (as in files, by name), the threshold
    // still stays on.
    auto page = offline(300, 5);
    choose(mode(page.get(), 2), "Counter 2");
    // The low digits assign the counters: 0x44 puts input 2 on counter 3, 0x43 puts input 3 on
    // counter 2. Applied in list order, the threshold would be set while input 2 still held
    // counter 2 and be switched off when that input let go, so the page has to take in the inputs
    // first.
    load(page.get(), {OrqParam(21, hex("0000000000" "e803000001" "0000000000" "0000000000"), 0),
                      OrqParam(23, hex("44")), OrqParam(24, hex("43"))});
    QCOMPARE(mode(page.get(), 2)->currentText(), QStringLiteral("Counter 3"));
    QCOMPARE(mode(page.get(), 3)->currentText(), QStringLiteral("Counter 2"));
    auto *panel = child<WdgThresholdCfg>(page.get(), "wdgThreshold2");
    QVERIFY(panel->isThresholdEnabled());
    QVERIFY(panel->isVisibleTo(page.get()));
    QCOMPARE(writtenData(page.get(), 21).mid(5, 5).toHex(), QByteArray("e803000001"));
    QCOMPARE(child<QLabel>(page.get(), "counter2_Trigg")->text(), QStringLiteral("Input 3"));
}

void TestNudra4::settings_data()
{
    // Each row loads one parameter, names the widget and the Qt property that should reflect it,
    // and gives the bytes expected back. Multi-byte values are little-endian: 80510100 is 0x15180,
    // or 86400.
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("writtenBack");

    QTest::newRow("bounce 12") << 26 << hex("0c") << "spinBox_Bounce" << "value" << QVariant(12) << hex("0c");
    QTest::newRow("bounce 7 below the spin box") << 26 << hex("07") << "spinBox_Bounce" << "value" << QVariant(7) << hex("07");
    QTest::newRow("vibration 150") << 31 << hex("9600") << "vibration_groupBox" << "checked" << QVariant(true) << hex("9600");
    QTest::newRow("vibration off") << 31 << hex("0000") << "vibration_groupBox" << "checked" << QVariant(false) << hex("0000");
    // The group stays checked as built, with the shortest bounce: 0 would be the sensor off.
    QTest::newRow("malformed vibration ignored") << 31 << hex("96") << "vibration_groupBox" << "checked" << QVariant(true) << hex("0100");
    QTest::newRow("dead time") << 33 << hex("80510100") << "DeadTime_spinBox" << "value" << QVariant(86400) << hex("80510100");
    // A spin box holds a signed int, so 4294967295 can only appear as INT_MAX. Writing back what
    // the box shows would alter the parameter, hence the check that the bytes read are kept.
    QTest::newRow("dead time beyond the spin box") << 33 << hex("ffffffff") << "DeadTime_spinBox" << "value" << QVariant(INT_MAX) << hex("ffffffff");
    // 0x15190 is 86416. It still fits an int, so the box shows the true value even though it lies
    // above its usual range, instead of cutting it down.
    QTest::newRow("dead time above its range") << 33 << hex("90510100") << "DeadTime_spinBox" << "value" << QVariant(86416) << hex("90510100");
    QTest::newRow("vibration dead time") << 32 << hex("1e00") << "deadTimeSpinBox" << "value" << QVariant(30) << hex("1e00");
    QTest::newRow("gps") << 18 << hex("01") << "checkBox_GPS" << "checked" << QVariant(true) << hex("01");
    QTest::newRow("led") << 14 << hex("01") << "comboBox_Led" << "currentText" << QVariant("Enable") << hex("01");
    // Only byte 1 of the repeat record arrives, so the period becomes 30 while byte 0, the number
    // of repeats, keeps the 3 the page was built with: 03 1e.
    QTest::newRow("repeat chunk") << 13 << hex("1e") << "spinBox_repeatPeriod" << "value" << QVariant(30) << hex("031e");
}

void TestNudra4::settings()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, widget);
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, writtenBack);

    auto page = offline(0x200, 14);
    const bool buffered = page->isParamBuffered(quint8(id));
    // Buffered parameters travel as chunks with an offset, the others as whole values, and the
    // page expects the matching form. The repeat record is loaded from offset 1 to cover a chunk
    // that does not start at the beginning.
    load(page.get(), {buffered ? OrqParam(quint8(id), bytes, quint8(id == 13 ? 1 : 0))
                               : OrqParam(quint8(id), bytes)});
    QObject *w = page->findChild<QObject *>(widget);
    QVERIFY2(w, qPrintable(widget));
    // Reading by property name lets one test serve spin boxes, check boxes, group boxes and combo
    // boxes alike.
    QCOMPARE(w->property(qPrintable(property)), value);
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), writtenBack.toHex());
}

void TestNudra4::repeatByRevision_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::addColumn<int>("technology");
    QTest::addColumn<int>("retries");
    QTest::addColumn<QByteArray>("writtenBack");

    // Before 1.0.6 the repeat record is named only: neither shown nor written.
    QTest::newRow("1.0.5") << 0x105 << 5 << int(XEV_TYPE_LORAWAN) << 3 << QByteArray("<none>");
    QTest::newRow("1.0.6") << 0x106 << 5 << int(XEV_TYPE_LORAWAN) << 2 << hex("0214");
    QTest::newRow("2.0.0 under Sigfox") << 0x200 << 14 << int(XEV_TYPE_SIGFOX) << 2 << hex("0214");
}

void TestNudra4::repeatByRevision()
{
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(int, technology);
    QFETCH(int, retries);
    QFETCH(QByteArray, writtenBack);

    auto page = offline(rev, neb);
    QCOMPARE(page->paramName(13), QStringLiteral("Repeat Unacquitted Frame"));
    // The radio technology is loaded together with the repeat record, so that the last row shows
    // the record is kept under Sigfox as well.
    load(page.get(), {OrqParam(5, quint8(technology)), OrqParam(13, hex("0214"), quint8(0))});
    QCOMPARE(page->currentRadioTechnology(), technology);
    QCOMPARE(child<QSpinBox>(page.get(), "spinBox_repeatNb")->value(), retries);
    QCOMPARE(writtenData(page.get(), 13), writtenBack);
}

void TestNudra4::hiZWarning()
{
    auto page = offline(0x200, 14);
    auto *warning = child<QLabel>(page.get(), "warning_hi_z");
    choose(child<QComboBox>(page.get(), "input3_Pull"), "Hi-Z");
    QVERIFY(!warning->isHidden());
    choose(child<QComboBox>(page.get(), "input1_Pull"), "Hi-Z");
    choose(child<QComboBox>(page.get(), "input3_Pull"), "Down");
    // Input 1 went to Hi-Z before input 3 left it, so one input is still there. The warning
    // depends on all the inputs together; judged by the last box changed alone, it would disappear
    // here.
    QVERIFY(!warning->isHidden());
    choose(child<QComboBox>(page.get(), "input1_Pull"), "Up");
    QVERIFY(warning->isHidden());
}

// Switching the radio to LTE replaces logging record 20 by the five-byte record 19, and switching
// back restores 20. The two are alternatives, so a write list must contain exactly one of them.
void TestNudra4::lteSwitchesLoggingRecord()
{
    auto page = offline(0x200, 14);
    auto *radio = child<QComboBox>(page.get(), "comboBoxRadioMode");
    QVERIFY(writtenIds(page.get()).contains(20));
    choose(radio, "LTEM / NB-IOT");
    QVERIFY(page->isExtendedLogging());
    const QList<int> ids = writtenIds(page.get());
    QVERIFY(ids.contains(19) && !ids.contains(20));
    QCOMPARE(writtenData(page.get(), 19).size(), 5);
    QCOMPARE(writtenData(page.get(), 5).toHex(), QByteArray("02"));
    load(page.get(), {OrqParam(19, hex("0209001e00"), 0)});
    QCOMPARE(writtenData(page.get(), 19).toHex(), QByteArray("0209001e00"));
    choose(radio, "LoRaWAN");
    QVERIFY(!page->isExtendedLogging());
    QVERIFY(writtenIds(page.get()).contains(20));
}

void TestNudra4::frenchTexts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    QCoreApplication::installTranslator(&french);
    // Created after the translator is installed, because the page takes the texts of its items and
    // parameter names from whatever language is active.
    auto page = offline(0x200, 14);
    QCOMPARE(page->paramName(22), QStringLiteral("Entrée 1"));
    QCOMPARE(mode(page.get(), 2)->itemText(2), QStringLiteral("Compteur 2"));
    // Inputs travel as codes, whatever the language of their items.
    load(page.get(), {OrqParam(23, quint8(0x83)), OrqParam(24, quint8(0x57))});
    // 0x83 is mode 3, Counter 2, and has to be found by its code: searching the list for the
    // English text would find nothing here.
    QCOMPARE(mode(page.get(), 2)->currentText(), QStringLiteral("Compteur 2"));
    QCOMPARE(child<QLabel>(page.get(), "counter2_Trigg")->text(), QStringLiteral("Entrée 2"));
    QCOMPARE(writtenData(page.get(), 23).toHex(), QByteArray("83"));
    QCOMPARE(writtenData(page.get(), 24).toHex(), QByteArray("57"));
    choose(mode(page.get(), 2), QStringLiteral("Front"));
    // Choosing "Front" sets the mode to 1 and leaves the upper digit alone, so 0x83 becomes 0x81
    // with pull and trigger unchanged.
    QCOMPARE(writtenData(page.get(), 23).toHex(), QByteArray("81"));
    // The translator is application-wide, so it has to go before the next test, which compares
    // English texts.
    QCoreApplication::removeTranslator(&french);
}

// ---- Against the emulated device ------------------------------------------------------

void TestNudra4::liveLevels_data()
{
    // The status is the one the answer frame carries: 1 closes an answer, 2 announces more. Levels
    // are taken only from a complete answer of exactly one byte; otherwise every input shows N/A.
    QTest::addColumn<quint8>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("texts");

    // Inputs: 1 "Edge", 2 "Counter 2", 3 "Edge", 4 "Disable".
    QTest::newRow("0x05") << quint8(1) << hex("05") << QStringList{"Up", "N/A", "Up", "N/A"};
    // Bit 0 is set and bit 2 clear, so input 1 is up and input 3 down. Inputs 2 and 4 stay N/A
    // whatever their bits say, since one counts and the other is disabled.
    QTest::newRow("0x01") << quint8(1) << hex("01") << QStringList{"Up", "N/A", "Down", "N/A"};
    QTest::newRow("0x00") << quint8(1) << hex("00") << QStringList{"Down", "N/A", "Down", "N/A"};
    QTest::newRow("two bytes") << quint8(1) << hex("0505") << QStringList{"N/A", "N/A", "N/A", "N/A"};
    QTest::newRow("empty") << quint8(1) << QByteArray() << QStringList{"N/A", "N/A", "N/A", "N/A"};
    QTest::newRow("more follows") << quint8(2) << hex("05") << QStringList{"N/A", "N/A", "N/A", "N/A"};
}

void TestNudra4::liveLevels()
{
    QFETCH(quint8, status);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, texts);

    fillDevice(dev, 0x200, 14);
    dev->setParam(22, hex("c1"));
    dev->setParam(23, hex("c3"));
    dev->setParam(24, hex("c1"));
    dev->setParam(25, hex("c0"));
    auto page = plug(dev);
    // Installed after plug(), so only the update below receives the prepared answer. The lambda
    // copies status and answer, because the device may call it later from its own code.
    dev->setHandler(32, [=](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{status, answer}};
    });
    page->updateValues();
    QStringList shown;
    for (int i = 1; i <= 4; ++i)
        shown << child<QLabel>(page.get(), QStringLiteral("input%1_State").arg(i))->text();
    QCOMPARE(shown, texts);
    // An answer of the wrong length or one left incomplete does not count as a lost link.
    QVERIFY(page->isLinkOk());
}

void TestNudra4::liveCounters_data()
{
    QTest::addColumn<QByteArray>("inputs"); // bytes of parameters 22 to 25
    QTest::addColumn<quint8>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("texts");

    // Little-endian 32-bit counts in slot order: 1, 1000, 4294967295 and 16. The third is the
    // unsigned maximum, which would show as -1 if it were treated as signed.
    const QByteArray values = hex("01000000" "e8030000" "ffffffff" "10000000");
    QTest::newRow("each its counter") << hex("52030405") << quint8(1) << values
                                      << QStringList{"1", "1000", "4294967295", "16"};
    // Input 2 drives counter 3 and input 3 counts nothing: slot 1 shows in row 2.
    QTest::newRow("by position") << hex("52040105") << quint8(1) << values
                                 << QStringList{"1", "1000", "N/A", "16"};
    // Input 2 only watches edges (0x01), so row 2 shows N/A and the 1000 in its slot is dropped.
    QTest::newRow("edge input") << hex("52010405") << quint8(1) << values
                                << QStringList{"1", "N/A", "4294967295", "16"};
    QTest::newRow("fifteen bytes kept") << hex("52030405") << quint8(1) << values.left(15)
                                        << QStringList{"5", "6", "7", "8"};
    QTest::newRow("more follows kept") << hex("52030405") << quint8(2) << values
                                       << QStringList{"5", "6", "7", "8"};
}

void TestNudra4::liveCounters()
{
    QFETCH(QByteArray, inputs);
    QFETCH(quint8, status);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, texts);

    fillDevice(dev, 0x200, 14);
    for (int i = 0; i < 4; ++i)
        dev->setParam(quint8(22 + i), inputs.mid(i, 1));
    dev->setLiveValue(33, hex("05000000" "06000000" "07000000" "08000000"));
    auto page = plug(dev);
    // This first update puts 5, 6, 7 and 8 on the page. Rows with an unusable answer expect
    // exactly these texts afterwards, so without it they could not tell kept values from missing
    // ones.
    page->updateValues();
    dev->setHandler(33, [=](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{status, answer}};
    });
    page->updateValues();
    QStringList shown;
    for (int i = 1; i <= 4; ++i)
        shown << child<QLabel>(page.get(), QStringLiteral("counter%1_State").arg(i))->text();
    QCOMPARE(shown, texts);
}

void TestNudra4::setCounters()
{
    fillDevice(dev, 0x200, 14);
    auto page = plug(dev);
    // One valid number, an empty field, a text that is no number and the 32-bit maximum. Only the
    // first and the last can be sent, so one click gives two requests.
    const QStringList texts = {"10", "", "abc", "4294967295"};
    for (int n = 1; n <= 4; ++n)
        child<QLineEdit>(page.get(), QStringLiteral("counter%1_SetValue").arg(n))->setText(texts[n - 1]);
    const int before = counterSets(dev).size();
    QTest::mouseClick(child<QPushButton>(page.get(), "pushButton_resetCounter"), Qt::LeftButton);
    const QList<QByteArray> sets = counterSets(dev).mid(before);
    QCOMPARE(sets.size(), 2);
    // A request is the code 0x11, the number of the counter and its new value in four
    // little-endian bytes. The second byte is a plain number, not a bit mask: counter 4 is sent as
    // 04.
    QCOMPARE(sets[0].toHex(), QByteArray("11010a000000"));
    QCOMPARE(sets[1].toHex(), QByteArray("1104ffffffff"));
    // Each request went alone.
    QCOMPARE(dev->writes().size(), 0);

    // One more than 32 bits can hold. Together with the empty field and the "abc" left from
    // before, no field has a usable number, so the click sends nothing and opens no box.
    child<QLineEdit>(page.get(), "counter1_SetValue")->setText("4294967296");
    child<QLineEdit>(page.get(), "counter4_SetValue")->clear();
    QTest::mouseClick(child<QPushButton>(page.get(), "pushButton_resetCounter"), Qt::LeftButton);
    QCOMPARE(counterSets(dev).size(), before + 2);
    QCOMPARE(boxes->count(), 0);

    // A refusal is told by the exchange itself.
    dev->setSysHandler(0x11, [](const QByteArray &) { return EmulatedDevice::SysAnswer::refuse(3); });
    child<QLineEdit>(page.get(), "counter2_SetValue")->setText("7");
    QTest::mouseClick(child<QPushButton>(page.get(), "pushButton_resetCounter"), Qt::LeftButton);
    // Counter 2 is the only field with a number that fits, so a single request is refused and a
    // single box appears.
    QCOMPARE(boxes->count(), 1);
}

void TestNudra4::readThenApplyChangesNothing_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");

    QTest::newRow("1.0.6 LoRaWAN") << 0x106 << 5;
    QTest::newRow("1.0.9 XEV") << 0x109 << 13;
    QTest::newRow("2.0.0") << 0x200 << 14;
}

// Reads a device and applies the page without touching it, then compares every device parameter
// with its earlier value. The three overrides hold values the form has no item for, so a page that
// wrote back only what it shows would be caught here.
void TestNudra4::readThenApplyChangesNothing()
{
    QFETCH(int, rev);
    QFETCH(int, neb);

    fillDevice(dev, rev, neb);
    dev->setParam(23, hex("3a")); // unassigned mode, pull 0x30
    dev->setParam(25, hex("07")); // wirecut, which old devices cannot show
    dev->setParam(3, hex("04"));  // every 10 minutes: no item
    auto page = plug(dev);
    // Confirms that the device was really read, since the byte 0x52 puts input 1 on counter 1.
    // Without this, an apply from an unread form might go unnoticed.
    QCOMPARE(mode(page.get(), 1)->currentText(), QStringLiteral("Counter 1"));
    QMap<quint8, QByteArray> before;
    for (quint8 id : dev->paramIds())
        before[id] = dev->param(id);
    // The list is emptied so that the check after apply() proves parameters were actually sent; an
    // apply that wrote nothing would also leave the device unchanged.
    dev->clearWrites();
    QCOMPARE(page->apply(), 0);
    QVERIFY(!dev->writes().isEmpty());
    // The id is put in front of the bytes so that a failure names the parameter concerned.
    for (quint8 id : dev->paramIds())
        QCOMPARE(QString::number(id) + ":" + dev->param(id).toHex(),
                 QString::number(id) + ":" + before.value(id).toHex());
    QCOMPARE(dev->restartCount(), 0);
    QCOMPARE(boxes->count(), 0);
}

void TestNudra4::offlinePageSilent()
{
    auto page = offline(0x200, 14);
    page->updateValues();
    // This is the text the label was built with. Without a device the update must leave the labels
    // alone, and open no box either.
    QCOMPARE(child<QLabel>(page.get(), "input1_State")->text(), QStringLiteral("TextLabel"));
    QCOMPARE(child<QLabel>(page.get(), "counter1_State")->text(), QStringLiteral("N/A"));
    QCOMPARE(boxes->count(), 0);
}

void TestNudra4::saveAndLoad_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    const QStringList oldKeys = {"Counters threshold", "Threshold check period"};
    const QStringList newKeys = {"Data logging extend", "GPS Activated", "LED activation",
                                 "Dead Time", "Vibration Bounce Time", "Vibration Dead Time"};
    QTest::newRow("1.0.6") << 0x106 << 5 << oldKeys << newKeys;
    // The first key, "Data logging extend", is left out of the expected ones because this page
    // writes the normal logging record; the row does not require it to be absent either.
    QTest::newRow("2.0.0") << 0x200 << 14 << QStringList(newKeys.mid(1)) << oldKeys;
}

void TestNudra4::saveAndLoad()
{
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    fillDevice(dev, rev, neb);
    auto page = plug(dev);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("nudra4.oqf"));
    QFile file(path);
    QCOMPARE(page->saveToFile(&file), 0);
    QFile read(path);
    QVERIFY(read.open(QIODevice::ReadOnly));
    const QJsonObject params =
        QJsonDocument::fromJson(read.readAll()).object().value(QStringLiteral("params")).toObject();
    for (const QString &key : present)
        QVERIFY2(params.contains(key), qPrintable(key));
    for (const QString &key : absent)
        QVERIFY2(!params.contains(key), qPrintable(key));

    // Taken before the edits, this list is the yardstick both for the page after reloading and for
    // the fresh copy below.
    const QList<OrqParam> saved = written(page.get());
    // Undo edits by loading the file back: inputs, thresholds and all.
    choose(mode(page.get(), 1), "Edge");
    // The edits reach beyond the widgets touched: moving input 1 off Counter 1 also gives that
    // counter up, so on the old device the file has to bring back its threshold along with the
    // input.
    choose(mode(page.get(), 2), "Disable");
    child<QSpinBox>(page.get(), "spinBox_Bounce")->setValue(99);
    // Makes sure the edits changed something; otherwise the comparison after loading would prove
    // nothing.
    QVERIFY(written(page.get()) != saved);
    QFile again(path);
    // The load returns the number of parameters it took over, which must equal the number the page
    // writes, so no entry of the file was skipped.
    QCOMPARE(page->loadFromFile(&again, false), saved.size());
    QCOMPARE(written(page.get()), saved);

    // A page that has not seen the device must reach the same parameters from the file alone,
    // which shows that the file carries everything the page writes.
    auto copy = offline(rev, neb);
    QFile third(path);
    QCOMPARE(copy->loadFromFile(&third, false), saved.size());
    QCOMPARE(written(copy.get()), saved);
    QCOMPARE(boxes->count(), 0);
}

// Creates the application object the widgets need and runs the slots. The moc output is included
// below because the Q_OBJECT class is declared in a source file instead of a header.
QTEST_MAIN(TestNudra4)
#include "tst_nudra4.moc"
