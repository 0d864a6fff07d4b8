/*
 * Checks a settings page by pushing parameter bytes in at one end and comparing the widgets, and
 * the bytes the page would write, at the other. Offline tests build a page with offline(), feed it
 * with load() and read it back through written(); live tests fill the emulated device, plug a page
 * onto it and compare the device's stored parameters or the system requests it logged. The page is
 * a local of the test body, so it is gone before cleanup() deletes the device it talks to. Order
 * matters in the live tests: the device is filled before the plug, the poll is stopped before
 * requests are counted, and a message box gets its answer before the click or choice that opens
 * it.
 */
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>

#include <memory>

#include "catalogue/OrqList.h"
#include "pages/rail/OrqRailDio16.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "widgets/dlgOutCalendarCfg.h"
#include "widgets/wdgOutCalendar.h"

// Makes OrqParam usable as a test data column: calendars_data() hands whole parameters, chunk
// offset included, to calendars() through addColumn and QFETCH.
Q_DECLARE_METATYPE(OrqParam)

// The DIN-rail digital I/O page: its parameters by model, revision and radio module,
// the input byte and the other codecs, the rules of its form, and its actions and
// live values against an emulated device.
class TestRailDio16 : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test does not run these two as tests; it calls them around each test, and again around
    // each data row, so no row sees the device or the boxes of the row before it.
    void init();
    void cleanup();

    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row.
    // Renaming one of the two breaks the pair, and QFETCH then finds no data.
    void registry_data();
    void registry();
    void inputByte_data();
    void inputByte();
    void encodeInput_data();
    void encodeInput();
    void eventModeItems_data();
    void eventModeItems();
    void settings_data();
    void settings();
    void calendars_data();
    void calendars();
    void offsetWritten_data();
    void offsetWritten();

    void counterQuestion_data();
    void counterQuestion();
    void questionDuringSetValues();
    void readOverEarlierModes_data();
    void readOverEarlierModes();
    void mirrorQuestion();
    void sigfoxMinimumPeriod_data();
    void sigfoxMinimumPeriod();
    void periodWarning();
    void minimumFollowsEventModes();
    void oldRevisionPeriodBounds();
    void visibility_data();
    void visibility();
    void scheduleDialog_data();
    void scheduleDialog();

    void readEditApply();
    void readThenApplyChangesNothing();
    void actions_data();
    void actions();
    void actionsInLiveWait_data();
    void actionsInLiveWait();
    void outputsNotTaken_data();
    void outputsNotTaken();
    void outputsAnswerLost();
    void outputStates_data();
    void outputStates();
    void liveValues_data();
    void liveValues();
    void noTickDuringAction();
    void recordsBehindIndexWrittenBack();
    void offlinePage();
    void saveAndLoad();
    void familyDefaults_data();
    void familyDefaults();

private:
    // Owned by this object through init() and cleanup(); both are null outside a test.
    EmulatedDevice *dev = nullptr;
    ModalHelper *boxes = nullptr;
};

namespace {

using PageKit::countCommands;
using PageKit::hex;
using PageKit::load;
using PageKit::written;
using PageKit::writtenIds;

// Builds a page with no device behind it. The revision is hexadecimal by digit, so 0x156 is 1.5.6,
// and the radio module defaults to 5, the LoRaWAN one in the rows below.
std::unique_ptr<OrqRailDio16> offline(int type, int rev, int neb = 5)
{
    auto page = OrqPage::create<OrqRailDio16>(quint32(type), 0, quint32(rev), quint32(neb));
    OrqList::instance()->describe(page.get());
    return page;
}

OrqParam writtenParam(OrqObject *page, quint8 id)
{
    for (const OrqParam &p : written(page)) {
        if (p.param() == id)
            return p;
    }
    return OrqParam(0, QByteArray("<none>"));
}

QByteArray writtenData(OrqObject *page, quint8 id)
{
    return writtenParam(page, id).data();
}

// A missing name or a wrong widget type ends the whole test program through qFatal, not just the
// current test, so callers use the result without a null check. The search is recursive and works
// on dialogs as well as on pages.
template<typename T>
T *child(QObject *page, const QString &name)
{
    T *w = page->findChild<T *>(name);
    if (!w)
        qFatal("no child %s", qPrintable(name));
    return w;
}

// The numbers of the output boxes ticked, in order ("13": Out 1 and Out 3).
QString checkedOutputs(QObject *page)
{
    // All eight boxes are read whatever the model, since the form holds them even where the model
    // has fewer outputs; a box that is hidden but ticked would therefore show up here.
    QString now;
    for (int n = 1; n <= 8; ++n) {
        if (child<QCheckBox>(page, QStringLiteral("checkBox_out%1").arg(n))->isChecked())
            now += QString::number(n);
    }
    return now;
}

// Inputs count from 1 in the widget names, while their parameter ids start at 10: input n is
// parameter 9 + n.
QComboBox *eventCombo(QObject *page, int n)
{
    return child<QComboBox>(page, QStringLiteral("comboBox_EventIn_%1").arg(n));
}

// Selects by text, so a test does not depend on item positions, which differ by model and input.
// QVERIFY2 returns from this helper only: after a missing text the calling test is marked failed
// but still runs on.
void choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
}

// Both ends are included: range(34, 40) gives the seven calendar ids. The list is empty when to is
// below from.
QList<int> range(int from, int to)
{
    QList<int> l;
    for (int i = from; i <= to; ++i)
        l << i;
    return l;
}

// A RAILD44 (or another model) as a device holds it.
void fillDevice(EmulatedDevice *dev, int type, int rev, int neb)
{
    // The identity comes first and decides, with the model's variant, which of the parameters
    // below the device holds. The type must be one of this page's family: variant() gives null for
    // others, and v is used unchecked.
    dev->setIdentity(type, rev, neb, 0x0102, hex("0102030405060708"));
    const OrqRailDio16::Variant *v = OrqRailDio16::variant(type);
    dev->setParam(2, hex("00e1f505"));
    dev->setParam(3, hex("0f"));
    // Input 1 starts as 0x43, which is mode 3 (Counter 1), pull up, rising edge. The others start
    // as 0xC0: mode 0 (Disable), pull up, both edges.
    for (int n = 1; n <= v->inputs; ++n)
        dev->setParam(quint8(9 + n), QByteArray(1, char(n == 1 ? 0x43 : 0xC0)));
    // 0xFA is a bounce time of 250 ms. Next come the statement period, 7d00 read low byte first as
    // 125 minutes or 2 h 05, the temperature offset, 0xF6 as the signed byte -10 or -1.0 °C, and
    // the pairing method.
    dev->setParam(30, hex("fa"));
    dev->setParam(31, hex("7d00"));
    dev->setParam(32, hex("f6"));
    dev->setParam(33, hex("01"));
    // From 1.5.4 on, the calendars and the radio record travel in chunks; the flag passed to
    // setParam must agree with the revision, or page and device would not speak of these records
    // in the same form.
    const bool chunks = OrqRailDio16::carriesChunks(rev);
    if (OrqRailDio16::hasCalendars(rev)) {
        // A model without outputs has no calendars even at a revision that knows them, but it
        // still has parameter 41, which is why that one is set outside this block.
        if (v->outputs > 0) {
            // Only the second calendar, parameter 35, is filled. Its first twelve bits, 0x1E0, are
            // a start at minute 480, and its fourth byte, 0x7F, ticks all seven weekdays; tests
            // look for these values after a read.
            for (int k = 0; k < 7; ++k)
                dev->setParam(quint8(34 + k), k == 1 ? hex("1e04387f0103") : hex("000000000000"), chunks);
        }
        dev->setParam(41, hex("01"));
    }
    if (OrqRailDio16::hasRadioPanel(rev))
        dev->setParam(4, hex("00"), chunks);
    if (OrqRailDio16::hasTransmissionNumber(rev))
        dev->setParam(42, hex("03"));
    // These are the requests that change something: 0x0A resets the counters, 0x10 sets the
    // outputs, 0x12 and 0x13 send a positive and a negative pulse. They are accepted with an empty
    // answer; a test that needs a refusal replaces the handler.
    for (quint8 sub : {quint8(0x0A), quint8(0x10), quint8(0x12), quint8(0x13)})
        dev->setSysHandler(sub, [](const QByteArray &) { return EmulatedDevice::SysAnswer::ok(); });
    // 0x20 asks for the output states: bit 0 is Out 1, so 0x05 means Out 1 and Out 3 are on.
    dev->setSysHandler(0x20, [](const QByteArray &) { return EmulatedDevice::SysAnswer::ok(hex("05")); });
    // Live values are little-endian 32-bit words: 0x00005BCC is 23500 thousandths, shown as 23.5
    // °C; then input 1 up and all others down, then counters 1 and 2 at 1 and 2.
    dev->setLiveValue(20, hex("cc5b0000"));
    dev->setLiveValue(21, hex("01000000"));
    dev->setLiveValue(22, hex("0100000002000000"));
}

std::unique_ptr<OrqRailDio16> plug(EmulatedDevice *dev)
{
    return PageKit::plug<OrqRailDio16>(dev);
}

// A live page of model `model`, its poll stopped, on a device whose outputs read `outputs`.
std::unique_ptr<OrqRailDio16> plugHolding(EmulatedDevice *dev, int model, const QByteArray &outputs)
{
    // The 0x20 handler has to be replaced between filling and plugging: fillDevice() installs its
    // own answer of 0x05, and the page reads the states while it is being plugged.
    fillDevice(dev, model, 0x156, 5);
    dev->setSysHandler(0x20, [outputs](const QByteArray &) { return EmulatedDevice::SysAnswer::ok(outputs); });
    auto page = plug(dev);
    // With the poll running, live requests would come between the ones a test provokes and
    // compares.
    page->stopPoll();
    return page;
}

// Every exchange wait shortened while it lives: a device that does not answer costs a
// tenth of its time.
struct ShortWaits
{
    // The scale is global to every exchange, so the destructor puts it back even when a failing
    // QCOMPARE returns early from the test; otherwise all later tests would run with waits too
    // short for a delayed answer.
    ShortWaits() { DeviceExchange::setWaitScale(0.1); }
    ~ShortWaits() { DeviceExchange::setWaitScale(1); }
};

// A logged request begins with its sub-command byte, which is what is compared here. The handlers
// given to setSysHandler get only the bytes after it.
QList<QByteArray> sysRequests(EmulatedDevice *dev, quint8 sub)
{
    QList<QByteArray> out;
    for (const QByteArray &r : dev->sysRequests()) {
        if (!r.isEmpty() && quint8(r.at(0)) == sub)
            out << r;
    }
    return out;
}

} // namespace

void TestRailDio16::init()
{
    // Runs before each data row, so requests, stored parameters, injected faults and box counts
    // all start afresh.
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

void TestRailDio16::cleanup()
{
    // Qt Test calls this after a failed test too, so nothing leaks into the next one. The test's
    // page, a local, has already been destroyed by then and cannot reach the deleted device.
    delete boxes;
    delete dev;
}

// ---- Parameters by model, revision and radio module -----------------------------------

void TestRailDio16::registry_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::addColumn<QList<int>>("registered");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<QList<int>>("buffered");

    // The seven outputs calendars, parameters 34 to 40. A row gives the ids the page knows, the
    // sequence it writes them in, and those that go out in chunks.
    const QList<int> cal = range(34, 40);
    // With radio modules 3, 4 and 11 the pairing method, 33, stays registered but is missing from
    // the written order. The inputs are written after the general settings even though their ids
    // are lower.
    QTest::newRow("RAILD160 1.0.0 sigfox") << 9 << 0x100 << 3 << QList<int>{2, 3} + range(10, 25) + range(30, 33)
                                           << QList<int>{2, 3, 30, 31, 32} + range(10, 25) << QList<int>{};
    QTest::newRow("RAILD160 1.1.0 lorawan") << 9 << 0x110 << 5 << QList<int>{2, 3} + range(10, 25) + range(30, 33)
                                            << QList<int>{2, 3, 30, 31, 32, 33} + range(10, 25) << QList<int>{};
    QTest::newRow("RAILD160 1.4.0 lorawan, no outputs")
        << 9 << 0x140 << 5 << QList<int>{2, 3} + range(10, 25) + range(30, 33) + QList<int>{41}
        << QList<int>{2, 3, 30, 31, 32, 33} + range(10, 25) + QList<int>{41} << QList<int>{};
    QTest::newRow("RAILD80 1.2.0 sigfox") << 11 << 0x120 << 4 << QList<int>{2, 3} + range(10, 17) + range(30, 33)
                                          << QList<int>{2, 3, 30, 31, 32} + range(10, 17) << QList<int>{};
    // On models 12 and 13 the temperature offset, 32, is the parameter known but not written;
    // models 14, 15 and 17 below leave it out in the same way, and only 9 and 11 write it.
    QTest::newRow("RAILDIO16-GPS 1.2.2") << 12 << 0x122 << 5 << QList<int>{2, 3} + range(10, 25) + range(30, 33)
                                         << QList<int>{2, 3, 30, 31, 33} + range(10, 25) << QList<int>{};
    QTest::newRow("RAILDIO8-GPS 1.2.2") << 13 << 0x122 << 5 << QList<int>{2, 3} + range(10, 17) + range(30, 33)
                                        << QList<int>{2, 3, 30, 31, 33} + range(10, 17) << QList<int>{};
    QTest::newRow("RAILD44 1.3.0 sigfox") << 14 << 0x130 << 3 << QList<int>{2, 3} + range(10, 13) + range(30, 33)
                                          << QList<int>{2, 3, 30, 31} + range(10, 13) << QList<int>{};
    // Calendars and the shock alarm setting, 41, arrive with 1.4.0. The RAILD160 row above has the
    // same revision and gets 41 without the calendars, having no outputs to schedule.
    QTest::newRow("RAILD44 1.4.0 lorawan")
        << 14 << 0x140 << 5 << QList<int>{2, 3} + range(10, 13) + range(30, 33) + cal + QList<int>{41}
        << QList<int>{2, 3, 30, 31, 33} + range(10, 13) + cal + QList<int>{41} << QList<int>{};
    QTest::newRow("RAILD44 1.5.0 lorawan, plain records")
        << 14 << 0x150 << 5 << QList<int>{2, 3, 4} + range(10, 13) + range(30, 33) + cal + QList<int>{41}
        << QList<int>{2, 3, 30, 31, 33} + range(10, 13) + cal + QList<int>{41, 4} << QList<int>{};
    // Same ids and same order as at 1.5.0; only the form changes. The calendars and the radio
    // record, 4, are buffered from 1.5.4 on, and nothing else is.
    QTest::newRow("RAILD44 1.5.4 lorawan, chunks")
        << 14 << 0x154 << 5 << QList<int>{2, 3, 4} + range(10, 13) + range(30, 33) + cal + QList<int>{41}
        << QList<int>{2, 3, 30, 31, 33} + range(10, 13) + cal + QList<int>{41, 4} << cal + QList<int>{4};
    // 1.6.0 adds the number of transmissions, 42. The radio record is written after 41 and before
    // 42, not in id order.
    QTest::newRow("RAILD88 1.6.0 sigfox worldwide")
        << 15 << 0x160 << 11 << QList<int>{2, 3, 4} + range(10, 17) + range(30, 33) + cal + QList<int>{41, 42}
        << QList<int>{2, 3, 30, 31} + range(10, 17) + cal + QList<int>{41, 4, 42} << cal + QList<int>{4};
    QTest::newRow("RAILD21 1.3.3 sigfox") << 17 << 0x133 << 3 << QList<int>{2, 3, 10, 11} + range(30, 33)
                                          << QList<int>{2, 3, 30, 31, 10, 11} << QList<int>{};
    QTest::newRow("RAILD21 1.5.6 lorawan")
        << 17 << 0x156 << 5 << QList<int>{2, 3, 4, 10, 11} + range(30, 33) + cal + QList<int>{41}
        << QList<int>{2, 3, 30, 31, 33, 10, 11} + cal + QList<int>{41, 4} << cal + QList<int>{4};
}

void TestRailDio16::registry()
{
    QFETCH(int, type);
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(QList<int>, registered);
    QFETCH(QList<int>, order);
    QFETCH(QList<int>, buffered);

    // The page is only created, not loaded, so the lists depend on model, revision and radio
    // module alone.
    auto page = offline(type, rev, neb);
    QList<int> ids;
    QList<int> bufIds;
    for (quint8 id : page->paramNames().keys()) {
        ids << id;
        if (page->isParamBuffered(id))
            bufIds << id;
    }
    // QCOMPARE on lists looks at the order too. The buffered column puts 4 behind the calendars
    // while the page's ids are compared in ascending order, so both expected lists are sorted
    // first.
    std::sort(registered.begin(), registered.end());
    std::sort(buffered.begin(), buffered.end());
    QCOMPARE(ids, registered);
    QCOMPARE(bufIds, buffered);
    // This list is not sorted: the sequence in which the page writes its parameters is itself
    // under test.
    QCOMPARE(writtenIds(page.get()), order);
    // The written parameters have to carry the same chunk flag as the registry announces; a
    // mismatch would send a record in the wrong form.
    for (const OrqParam &p : written(page.get()))
        QCOMPARE(p.isBuf(), buffered.contains(p.param()));
    // A calendar a model does not have must have no name at all. Where it exists, error texts
    // number the calendars from 1, so parameter 35 is n°2; the pairing method is registered
    // without an error text.
    QCOMPARE(page->paramName(34).isEmpty(), !registered.contains(34));
    if (registered.contains(35))
        QCOMPARE(page->paramErrorText(35), QString::fromUtf8("Setting for the Outputs Calendar n°2"));
    QCOMPARE(page->paramErrorText(33), QString());
    QCOMPARE(page->paramName(10), QStringLiteral("Input 1"));
}

void TestRailDio16::inputByte_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("pull");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<int>("writtenBack");
    QTest::addColumn<QString>("pick");
    QTest::addColumn<int>("pickedMode");

    // The combos start at "Disable", "Up", "Rising/Falling"; a field without item shows none.
    QTest::newRow("counter 1, down, rising") << 14 << 0x140 << 2 << 0x63 << "Counter 1" << "Down" << "Rising" << 0x63 << "Edge" << 2;
    QTest::newRow("edge, falling") << 14 << 0x140 << 1 << 0x82 << "Edge" << "Up" << "Falling" << 0x82 << "Edge" << 2;
    QTest::newRow("edge if In1 on input 2") << 14 << 0x140 << 2 << 0xC1 << "Edge if In1 is Up" << "Up"
                                            << "Rising/Falling" << 0xC1 << "Edge" << 2;
    // 0x55 splits into 0x40, Rising, and mode 0x15, the condition on In16, which is beyond the
    // counters and therefore not derivable from an input number by a simple offset.
    QTest::newRow("edge if In16 on input 3 of 16") << 9 << 0x140 << 3 << 0x55 << "Edge if In16 is Up" << "Up"
                                                   << "Rising" << 0x55 << "Edge" << 2;
    // Mirror is mode 0x16 and is offered on the two-input model. The two top bits are clear here,
    // so the trigger box shows nothing, and those bits must still come back as zero.
    QTest::newRow("mirror on RAILD21") << 17 << 0x140 << 2 << 0x16 << "Mirror" << "Up" << "" << 0x16 << "Mirror" << 0x16;
    // Values the combos cannot show are written back as the device holds them; any item
    // then chosen, the one sharing bits with the value included, writes its own code.
    QTest::newRow("mode 23 on RAILD21") << 17 << 0x140 << 2 << 0x17 << "" << "Up" << "" << 0x17 << "Mirror" << 0x16;
    QTest::newRow("mode 30 on RAILD21") << 17 << 0x140 << 1 << 0x5E << "" << "Up" << "Rising" << 0x5E << "Mirror" << 0x16;
    QTest::newRow("mirror on four inputs") << 14 << 0x140 << 2 << 0x17 << "" << "Up" << "" << 0x17 << "Edge" << 2;
    QTest::newRow("mode 26 shows no mode") << 14 << 0x140 << 2 << 0xBA << "" << "Down" << "Falling" << 0xBA << "Edge" << 2;
    QTest::newRow("counter 3 without trigger on RAILD21") << 17 << 0x140 << 2 << 0x05 << "" << "Up"
                                                          << "" << 0x05 << "Edge" << 2;
    // Counters start at mode 3, so 0xC7 is mode 7, Counter 5. Counters 5 to 8 have an item on the
    // sixteen-input model from 1.2.0 on; before that, and on four inputs, the same byte shows no
    // mode but survives.
    QTest::newRow("counter 5 before 1.2.0") << 9 << 0x110 << 2 << 0xC7 << "" << "Up" << "Rising/Falling" << 0xC7 << "Edge" << 2;
    QTest::newRow("counter 5 on four inputs") << 14 << 0x140 << 2 << 0xC7 << "" << "Up" << "Rising/Falling" << 0xC7 << "Edge" << 2;
    QTest::newRow("counter 5 on sixteen inputs") << 9 << 0x120 << 2 << 0xC7 << "Counter 5" << "Up"
                                                 << "Rising/Falling" << 0xC7 << "Edge" << 2;
    // Input 1 cannot depend on itself, so this mode, valid on input 2 above, has no item here and
    // is kept as a raw byte.
    QTest::newRow("edge if In1 on input 1") << 14 << 0x140 << 1 << 0xC1 << "" << "Up" << "Rising/Falling" << 0xC1 << "Edge" << 2;
    QTest::newRow("counter 16") << 9 << 0x140 << 4 << 0xD2 << "" << "Up" << "Rising/Falling" << 0xD2 << "Edge" << 2;
}

void TestRailDio16::inputByte()
{
    QFETCH(int, type);
    QFETCH(int, rev);
    QFETCH(int, input);
    QFETCH(int, byte);
    QFETCH(QString, mode);
    QFETCH(QString, pull);
    QFETCH(QString, trigger);
    QFETCH(int, writtenBack);
    QFETCH(QString, pick);
    QFETCH(int, pickedMode);

    auto page = offline(type, rev);
    // The value goes in as a configuration would bring it, not through the combos, so bytes that
    // no combination of items can produce are tested too.
    load(page.get(), {OrqParam(quint8(9 + input), quint8(byte))});
    QCOMPARE(eventCombo(page.get(), input)->currentText(), mode);
    QCOMPARE(child<QComboBox>(page.get(), QStringLiteral("comboBox_pullIn_%1").arg(input))->currentText(), pull);
    QCOMPARE(child<QComboBox>(page.get(), QStringLiteral("comboBox_triggerIn_%1").arg(input))->currentText(),
             trigger);
    // Comes before any user choice: a page that rebuilt the byte from its combos would lose a
    // mode, or the missing trigger bits, that they cannot show.
    QCOMPARE(int(quint8(writtenData(page.get(), quint8(9 + input)).at(0))), writtenBack);

    // Once the user picks a mode, the byte is what the combos show.
    choose(eventCombo(page.get(), input), pick);
    // Only the mode bits are compared, since this step is about the chosen mode; the pull and
    // trigger bits are masked off.
    QCOMPARE(int(quint8(writtenData(page.get(), quint8(9 + input)).at(0))) & 0x1F, pickedMode);
    QCOMPARE(boxes->count(), 0);
}

void TestRailDio16::encodeInput_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("pull");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<int>("byte");

    QTest::newRow("disable") << 1 << "Disable" << "Up" << "Rising/Falling" << 0xC0;
    // Mode 1, plus 0x20 for Down, plus 0x40 for Rising, gives 0x61.
    QTest::newRow("edge if In1") << 2 << "Edge if In1 is Up" << "Down" << "Rising" << 0x61;
    // The conditions on In8, In9 and In16 have the codes 0x13, 0x14 and 0x15, to which Up adds
    // nothing and Falling adds 0x80: 0x93, 0x94 and 0x95.
    QTest::newRow("edge if In8") << 3 << "Edge if In8 is Up" << "Up" << "Falling" << 0x93;
    QTest::newRow("edge if In9") << 3 << "Edge if In9 is Up" << "Up" << "Falling" << 0x94;
    QTest::newRow("edge if In16") << 3 << "Edge if In16 is Up" << "Up" << "Falling" << 0x95;
    // Counter 8 is mode 10; with 0x20 for Down and 0xC0 for both edges that makes 0xEA. Input 16
    // also shows that the last input is still in range.
    QTest::newRow("counter 8") << 16 << "Counter 8" << "Down" << "Rising/Falling" << 0xEA;
}

void TestRailDio16::encodeInput()
{
    QFETCH(int, input);
    QFETCH(QString, mode);
    QFETCH(QString, pull);
    QFETCH(QString, trigger);
    QFETCH(int, byte);

    // Sixteen inputs at 1.5.6, so that each mode named in the rows has its item on the input
    // concerned.
    auto page = offline(9, 0x156);
    choose(eventCombo(page.get(), input), mode);
    choose(child<QComboBox>(page.get(), QStringLiteral("comboBox_pullIn_%1").arg(input)), pull);
    choose(child<QComboBox>(page.get(), QStringLiteral("comboBox_triggerIn_%1").arg(input)), trigger);
    QCOMPARE(int(page->encodeInputConfig(input)), byte);
    // Inputs run from 1 to 16. Outside that range encoding yields 0 and decoding -1, without
    // touching a widget; a 0 alone is thus no proof that the input existed.
    QCOMPARE(int(page->encodeInputConfig(0)), 0);
    QCOMPARE(int(page->encodeInputConfig(17)), 0);
    QCOMPARE(page->decodeInputConfig(0xC0, 17), -1);
}

void TestRailDio16::eventModeItems_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("input");
    QTest::addColumn<QStringList>("items");

    // Input 1 is not offered "Edge if In1 is Up", and the two-input model has only two counters
    // but adds Mirror.
    QTest::newRow("RAILD21 input 1") << 17 << 0x156 << 1
                                     << QStringList{"Disable", "Edge", "Counter 1", "Counter 2", "Mirror"};
    QTest::newRow("RAILD44 input 2") << 14 << 0x156 << 2
                                     << QStringList{"Disable", "Edge if In1 is Up", "Edge", "Counter 1",
                                                    "Counter 2", "Counter 3", "Counter 4"};
    QTest::newRow("RAILD88 input 8") << 15 << 0x156 << 8
                                     << QStringList{"Disable", "Edge if In1 is Up", "Edge", "Counter 1",
                                                    "Counter 2", "Counter 3", "Counter 4", "Counter 5",
                                                    "Counter 6", "Counter 7", "Counter 8"};
    // The conditions stand before plain "Edge", although its code, 2, is lower than 0x13 to 0x15.
    // An item's position is therefore not its code, and input 9 finds no condition on In9 in its
    // list.
    QTest::newRow("RAILD160 1.1.0 input 9") << 9 << 0x110 << 9
                                            << QStringList{"Disable", "Edge if In1 is Up", "Edge if In8 is Up",
                                                           "Edge if In16 is Up", "Edge", "Counter 1",
                                                           "Counter 2", "Counter 3", "Counter 4"};
}

void TestRailDio16::eventModeItems()
{
    QFETCH(int, type);
    QFETCH(int, rev);
    QFETCH(int, input);
    QFETCH(QStringList, items);

    auto page = offline(type, rev);
    QStringList shown;
    QComboBox *combo = eventCombo(page.get(), input);
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    QCOMPARE(shown, items);
    // Mode 0 has to be the selection of a new page, as the other tests rely on unused inputs
    // occupying neither a counter nor the mirror mode.
    QCOMPARE(combo->currentText(), QStringLiteral("Disable"));
}

void TestRailDio16::settings_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("writtenBack");

    QTest::newRow("keep alive 5") << 14 << 0x156 << 3 << hex("05") << "comboBox_KeepAlive" << "Once every hours"
                                  << hex("05");
    QTest::newRow("keep alive 15") << 14 << 0x156 << 3 << hex("0f") << "comboBox_KeepAlive" << "Once every 4 days"
                                   << hex("0f");
    // Keep-alive codes 4 and 9 have no item: the box goes blank rather than to a neighbour, and
    // the code is written back unchanged.
    QTest::newRow("keep alive 4 kept") << 14 << 0x156 << 3 << hex("04") << "comboBox_KeepAlive" << "" << hex("04");
    QTest::newRow("keep alive 9 kept") << 14 << 0x156 << 3 << hex("09") << "comboBox_KeepAlive" << ""
                                       << hex("09");
    // One parameter feeds two boxes: 7d00 is 125 minutes, low byte first, shown as 2 in the hours
    // and 5 in the minutes. This row and the next check one box each.
    QTest::newRow("period 125") << 14 << 0x156 << 31 << hex("7d00") << "spinBox_StatemenPeriodH" << "2"
                                << hex("7d00");
    QTest::newRow("period 125, minutes") << 14 << 0x156 << 31 << hex("7d00") << "spinBox_StatemenPeriodM" << "5"
                                         << hex("7d00");
    // Before the longer range, the maximum is 255 minutes, so 300 is shown as 4 h 15. The stored
    // 300 is still written back, because the boxes were clamped by the page and not edited by the
    // user.
    QTest::newRow("period 300 on 1.2.3, hours") << 9 << 0x123 << 31 << hex("2c01") << "spinBox_StatemenPeriodH"
                                                << "4" << hex("2c01");
    QTest::newRow("period 300 on 1.2.3, minutes") << 9 << 0x123 << 31 << hex("2c01")
                                                  << "spinBox_StatemenPeriodM" << "15" << hex("2c01");
    // A signed byte in tenths of a degree: 0xF6 is -10, hence -1.0. The row uses model 9 because
    // models 14, 15 and 17 do not write this parameter.
    QTest::newRow("offset -1.0") << 9 << 0x156 << 32 << hex("f6") << "doubleSpinBox_TmpOffset" << QString::fromUtf8("-1.0 °C")
                                 << hex("f6");
    QTest::newRow("pairing ABP") << 9 << 0x156 << 33 << hex("00") << "comboBox_PairingMethod"
                                 << "ABP - Activation By Personalization" << hex("00");
    QTest::newRow("pairing 2 kept") << 9 << 0x156 << 33 << hex("02") << "comboBox_PairingMethod" << ""
                                    << hex("02");
    QTest::newRow("shock off") << 14 << 0x156 << 41 << hex("00") << "comboBox_ShocAlrmEN" << "Disable" << hex("00");
    QTest::newRow("shock 7 kept") << 14 << 0x156 << 41 << hex("07") << "comboBox_ShocAlrmEN" << ""
                                  << hex("07");
    QTest::newRow("bounce") << 14 << 0x156 << 30 << hex("0a") << "spinBox_BounceTime" << "10 ms" << hex("0a");
    // Parameter 42 needs 1.6.0; at 1.5.6, which the other rows use, the page would not know it.
    QTest::newRow("transmissions") << 14 << 0x160 << 42 << hex("05") << "spinBox_NbTrans" << "5" << hex("05");
}

void TestRailDio16::settings()
{
    QFETCH(int, type);
    QFETCH(int, rev);
    QFETCH(int, id);
    QFETCH(QByteArray, value);
    QFETCH(QString, widget);
    QFETCH(QString, shown);
    QFETCH(QByteArray, writtenBack);

    auto page = offline(type, rev);
    load(page.get(), {OrqParam(quint8(id), value)});
    // Fetched as a plain QWidget because the rows name combos as well as spin boxes; the casts
    // below pick the right text. A spin box's text() includes its suffix, hence "10 ms" and not
    // "10".
    QWidget *w = child<QWidget>(page.get(), widget);
    QString text;
    if (auto *combo = qobject_cast<QComboBox *>(w))
        text = combo->currentText();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
        text = spin->text();
    QCOMPARE(text, shown);
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), writtenBack.toHex());
}

void TestRailDio16::calendars_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<OrqParam>("param");
    QTest::addColumn<QByteArray>("program2");

    // The third value of the parameter is the chunk's offset in the six-byte record. At 0 with six
    // bytes, the chunk is the whole record.
    QTest::newRow("chunk at 0") << 0x154 << OrqParam(35, hex("1e04387f0103"), quint8(0)) << hex("1e04387f0103");
    // One byte at offset 3 replaces just the weekdays; the bytes around it keep their former
    // value, which is zero on a new page.
    QTest::newRow("weekdays chunk") << 0x154 << OrqParam(35, hex("1f"), quint8(3)) << hex("0000001f0000");
    // Seven bytes for a six-byte record: the leading 00 is the index and has to be dropped, or
    // each field would be read one byte too early. A file holds the six bytes alone, and both
    // forms must end in the same program.
    QTest::newRow("plain behind its index byte") << 0x150 << OrqParam(35, hex("001e04387f0103"))
                                                 << hex("1e04387f0103");
    QTest::newRow("plain record from a file") << 0x150 << OrqParam(35, hex("1e04387f0103"))
                                              << hex("1e04387f0103");
    QTest::newRow("short plain keeps the rest") << 0x150 << OrqParam(35, hex("1e04")) << hex("1e0400000000");
    // Offset 9 lies beyond the six bytes, so the chunk is ignored whole instead of being written
    // past the record's end.
    QTest::newRow("chunk past the record") << 0x154 << OrqParam(35, hex("01"), quint8(9)) << hex("000000000000");
}

void TestRailDio16::calendars()
{
    QFETCH(int, rev);
    QFETCH(OrqParam, param);
    QFETCH(QByteArray, program2);

    auto page = offline(14, rev);
    load(page.get(), {param});
    // Programs count from 0 and parameters from 34, so parameter 35 is program(1), the one users
    // see as number 2.
    QCOMPARE(CalendarProgramRecord::toBytes(page->programs().program(1)).toHex(), program2.toHex());
    const OrqParam out = writtenParam(page.get(), 35);
    QCOMPARE(out.data().toHex(), program2.toHex());
    QCOMPARE(out.isBuf(), rev >= 0x154);
    // The radio record the same way.
    const OrqParam radio = writtenParam(page.get(), 4);
    QCOMPARE(radio.isBuf(), rev >= 0x154);
}

void TestRailDio16::offsetWritten_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("offset");
    QTest::addColumn<QByteArray>("byte");

    // The box's degrees become a signed byte of tenths: -2.5 is -25, 0xE7; 2.3 is 23, 0x17; -10.0
    // is -100, 0x9C.
    QTest::newRow("RAILD160 -2.5") << 9 << -2.5 << hex("e7");
    QTest::newRow("RAILD80 2.3") << 11 << 2.3 << hex("17");
    QTest::newRow("RAILD80 -10.0") << 11 << -10.0 << hex("9c");
    QTest::newRow("RAILD44 shows, does not write") << 14 << 1.5 << QByteArray("<none>");
    QTest::newRow("RAILD88 shows, does not write") << 15 << 1.5 << QByteArray("<none>");
    QTest::newRow("RAILD21 shows, does not write") << 17 << 1.5 << QByteArray("<none>");
}

void TestRailDio16::offsetWritten()
{
    QFETCH(int, type);
    QFETCH(double, offset);
    QFETCH(QByteArray, byte);

    auto page = offline(type, 0x156);
    auto *spin = child<QDoubleSpinBox>(page.get(), "doubleSpinBox_TmpOffset");
    // An offset the page never writes cannot be edited.
    QCOMPARE(spin->isEnabled(), byte != "<none>");
    // setValue() works on a disabled box too, so for models 14, 15 and 17 this checks that even a
    // changed offset stays out of what is written.
    spin->setValue(offset);
    const QByteArray written = writtenData(page.get(), 32);
    QCOMPARE(written == "<none>" ? written : written.toHex(), byte == "<none>" ? byte : byte.toHex());
}

// ---- Form rules ------------------------------------------------------------------------

void TestRailDio16::counterQuestion_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestRailDio16::counterQuestion()
{
    QFETCH(bool, yes);

    auto page = offline(14, 0x156);
    choose(eventCombo(page.get(), 1), "Counter 2");
    QCOMPARE(child<QLabel>(page.get(), "label_CounterTrigged_2")->text(), QStringLiteral("In1"));
    // The answer is set before the choice that opens the question, since the box is modal and
    // choose() does not return until it is closed.
    boxes->answer(yes ? QMessageBox::Yes : QMessageBox::No);
    choose(eventCombo(page.get(), 3), "Counter 2");
    // Exactly one question: putting the losing input back to "Disable" changes a combo as well,
    // and that change must not ask again.
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QStringLiteral("Counter already used"));
    QCOMPARE(boxes->last().text,
             QStringLiteral("The Counter 2 is already used by In1.\nDo you want disable In1 ?"));
    // Yes frees the counter by disabling the earlier input; No leaves it alone and sends the new
    // input to "Disable". In both cases the counter ends with one owner, the one its label names.
    QCOMPARE(eventCombo(page.get(), 1)->currentText(), QString(yes ? "Disable" : "Counter 2"));
    QCOMPARE(eventCombo(page.get(), 3)->currentText(), QString(yes ? "Counter 2" : "Disable"));
    QCOMPARE(child<QLabel>(page.get(), "label_CounterTrigged_2")->text(), QString(yes ? "In3" : "In1"));
    QCOMPARE(child<QLabel>(page.get(), "label_CounterTrigged_1")->text(), QStringLiteral("None"));
}

void TestRailDio16::questionDuringSetValues()
{
    // Two inputs on one counter in a configuration: the question comes while it is read,
    // and the answer is what gets written.
    auto page = offline(14, 0x156);
    boxes->answer(QMessageBox::No);
    // 0xC4 is mode 4, Counter 2, on both edges. Input 1 takes the counter first, so input 2 is the
    // one that asks.
    load(page.get(), {OrqParam(10, quint8(0xC4)), OrqParam(11, quint8(0xC4))});
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QStringLiteral("Counter already used"));
    QCOMPARE(eventCombo(page.get(), 2)->currentText(), QStringLiteral("Disable"));
    QCOMPARE(writtenData(page.get(), 10).toHex(), QByteArray("c4"));
    // Input 2 is written as 0xC0, not as the 0xC4 it was given: the answer counts as an edit, so
    // the rule that keeps an untouched byte no longer applies. Pull and trigger bits stay.
    QCOMPARE(writtenData(page.get(), 11).toHex(), QByteArray("c0"));
}

void TestRailDio16::readOverEarlierModes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("shown");
    QTest::addColumn<QByteArray>("read");
    // Bytes of inputs 1, 2, 3...: first shown on the page, then read over them.
    QTest::newRow("counter moves to an earlier input") << 14 << hex("c0c0c4") << hex("c4c0c5");
    // 0xD8 is mode 24, which has no item. Input 1 must give up Counter 2 although its combo has
    // nothing new to show, so that input 3 can take it.
    QTest::newRow("mode without item over a counter") << 14 << hex("c4c0c0") << hex("d8c0c4");
    QTest::newRow("counter moves, sixteen inputs") << 9 << hex("c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c9")
                                                   << hex("c9c0c0c0c0c0c0c0c0c0c0c0c0c0c0c4");
    // 0xD6 is Mirror on both edges, moving from input 2 to input 1 as input 2 becomes a plain
    // Edge, 0xC2. Mirror allows one input at a time, so it needs the same care as the counters.
    QTest::newRow("mirror moves to the first input") << 17 << hex("c0d6") << hex("d6c2");
}

void TestRailDio16::readOverEarlierModes()
{
    // A device that holds each counter once is read without a question, whatever the
    // page showed before: the modes about to be replaced are no conflict.
    QFETCH(int, type);
    QFETCH(QByteArray, shown);
    QFETCH(QByteArray, read);
    auto page = offline(type, 0x156);
    auto inputs = [](const QByteArray &bytes) {
        QList<OrqParam> l;
        for (int i = 0; i < bytes.size(); ++i)
            l << OrqParam(quint8(10 + i), quint8(bytes.at(i)));
        return l;
    };
    load(page.get(), inputs(shown));
    // The first load must be quiet as well, or the count after the second one would prove nothing.
    QCOMPARE(boxes->count(), 0);
    load(page.get(), inputs(read));
    QVERIFY2(boxes->count() == 0, qPrintable(boxes->texts().join(QLatin1String(" | "))));
    QByteArray out;
    for (int i = 0; i < read.size(); ++i)
        out += writtenData(page.get(), quint8(10 + i));
    QCOMPARE(out.toHex(), read.toHex());
}

void TestRailDio16::mirrorQuestion()
{
    auto page = offline(17, 0x156);
    choose(eventCombo(page.get(), 1), "Mirror");
    boxes->answer(QMessageBox::Yes);
    // The same exchange as for a counter, but the mode as a whole is exclusive: with Yes, input 1
    // drops to "Disable" and input 2 keeps Mirror.
    choose(eventCombo(page.get(), 2), "Mirror");
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QStringLiteral("Mirror mode already used"));
    QCOMPARE(boxes->last().text,
             QStringLiteral("In1 is already used in mirror mode.\nDo you want disable In1 ?"));
    QCOMPARE(eventCombo(page.get(), 1)->currentText(), QStringLiteral("Disable"));
    QCOMPARE(eventCombo(page.get(), 2)->currentText(), QStringLiteral("Mirror"));
}

void TestRailDio16::sigfoxMinimumPeriod_data()
{
    QTest::addColumn<QStringList>("modes");
    QTest::addColumn<int>("minimum");

    // The minimum goes by which counters are in use, not by how many: Counter 1 alone leaves it at
    // 10 minutes, Counter 2 alone makes it 20.
    QTest::newRow("none") << QStringList{} << 10;
    QTest::newRow("counter 1") << QStringList{"Counter 1"} << 10;
    QTest::newRow("counter 2") << QStringList{"Counter 2"} << 20;
    QTest::newRow("counters 2 and 5") << QStringList{"Counter 2", "Counter 5"} << 30;
    QTest::newRow("counters 3, 6, 8") << QStringList{"Counter 3", "Counter 6", "Counter 8"} << 40;
}

void TestRailDio16::sigfoxMinimumPeriod()
{
    QFETCH(QStringList, modes);
    QFETCH(int, minimum);

    auto page = offline(15, 0x156, 3);
    for (int i = 0; i < modes.size(); ++i)
        choose(eventCombo(page.get(), i + 1), modes.at(i));
    // An input in plain Edge mode is added to each row to show that, with this radio module, it
    // does not change the minimum the counters set.
    choose(eventCombo(page.get(), 8), "Edge");
    QCOMPARE(page->minStatementPeriod(), minimum);
    auto *hours = child<QSpinBox>(page.get(), "spinBox_StatemenPeriodH");
    auto *minutes = child<QSpinBox>(page.get(), "spinBox_StatemenPeriodM");
    // The minute box can only carry the minimum when the hours are 0, so the hours are set first.
    // All minima here are below 60, which leaves the hours' own minimum at 0.
    hours->setValue(0);
    QCOMPARE(minutes->minimum(), minimum % 60);
    QCOMPARE(hours->minimum(), minimum / 60);
    QCOMPARE(boxes->count(), 0);
}

void TestRailDio16::periodWarning()
{
    auto page = offline(14, 0x156, 5);
    // The hard minimum is 1 minute here, while the warning starts higher: 3 minutes is accepted
    // but warned about, 4 is not.
    QCOMPARE(page->minStatementPeriod(), 1);
    auto *hours = child<QSpinBox>(page.get(), "spinBox_StatemenPeriodH");
    auto *minutes = child<QSpinBox>(page.get(), "spinBox_StatemenPeriodM");
    auto *warning = child<QLabel>(page.get(), "label_warning");
    // isVisibleTo() asks whether the label would appear if the page were shown. The page is not
    // shown in this test, so isVisible() would be false in every case.
    QVERIFY(!warning->isVisibleTo(page.get()));
    hours->setValue(0);
    minutes->setValue(3);
    QVERIFY(warning->isVisibleTo(page.get()));
    QVERIFY(warning->text().contains(QStringLiteral("configuration. Never use")));
    minutes->setValue(4);
    QVERIFY(!warning->isVisibleTo(page.get()));
    // Before 1.5.6 the minimum stays 10.
    auto old = offline(14, 0x154, 5);
    QCOMPARE(old->minStatementPeriod(), 10);
}

void TestRailDio16::minimumFollowsEventModes()
{
    // Radio module 11 instead of 3: here the minimum depends on an Edge input. Loading 0xC2 on
    // input 1, Edge on both edges, takes it from 10 to 1, so it has to be worked out again after a
    // load and not just after a click.
    auto page = offline(14, 0x156, 11);
    QCOMPARE(page->minStatementPeriod(), 10);
    load(page.get(), {OrqParam(10, quint8(0xC2))});
    QCOMPARE(page->minStatementPeriod(), 1);
}

void TestRailDio16::oldRevisionPeriodBounds()
{
    auto page = offline(9, 0x123, 3);
    auto *hours = child<QSpinBox>(page.get(), "spinBox_StatemenPeriodH");
    auto *minutes = child<QSpinBox>(page.get(), "spinBox_StatemenPeriodM");
    // 255 minutes are 4 h 15, so the hours stop at 4, and at 4 hours the minutes stop at 15.
    QCOMPARE(page->maxStatementPeriod(), 255);
    QCOMPARE(hours->maximum(), 4);
    hours->setValue(4);
    QCOMPARE(minutes->maximum(), 15);
    // Back at 0 h every minute count is offered again.
    hours->setValue(0);
    minutes->setValue(30);
    QCOMPARE(minutes->value(), 30);
}

void TestRailDio16::visibility_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("disabled");

    // A name may stand in two columns: the calendar button is visible but disabled at 1.3.3, since
    // the model has outputs while calendars come with 1.4.0. The counter and output groups are
    // disabled because no device is connected.
    QTest::newRow("RAILD21 1.3.3 sigfox")
        << 17 << 0x133 << 3
        << QStringList{"comboBox_EventIn_2", "label_in2", "checkBox_out1", "pushButton_cfgOutCalendar",
                       "comboBox_pullIn_1", "label_temperature", "doubleSpinBox_TmpOffset", "groupBox_testOutputs"}
        << QStringList{"comboBox_EventIn_3", "label_in3", "label_level_in_3", "checkBox_out2",
                       "widget_counters5To8", "label_counter3", "label_CounterTrigged_4", "label_NbTrans",
                       "label_PairingMethod", "comboBox_PairingMethod", "pushButton_Impulse",
                       "RadioCfgGroupBox", "label_warning"}
        << QStringList{"comboBox_ShocAlrmEN", "pushButton_cfgOutCalendar", "groupBox_CounterView",
                       "groupBox_testOutputs", "label_level_in_1"};
    QTest::newRow("RAILD44 1.5.0 lorawan")
        << 14 << 0x150 << 5
        << QStringList{"checkBox_out4", "label_counter4", "comboBox_PairingMethod", "pushButton_Impulse",
                       "RadioCfgGroupBox", "widgetRadioCfg", "comboBox_pullIn_4", "pushButton_cfgOutCalendar"}
        << QStringList{"checkBox_out5", "comboBox_EventIn_5", "widget_counters5To8", "spinBox_NbTrans"}
        << QStringList{"groupBox_CounterView"};
    // The models without outputs hide the output group and the calendar button altogether rather
    // than disabling them; the temperature widgets are hidden here too.
    QTest::newRow("RAILDIO16-GPS 1.2.2 lorawan")
        << 12 << 0x122 << 5
        << QStringList{"comboBox_EventIn_16", "widget_counters5To8", "comboBox_pullIn_16", "comboBox_PairingMethod"}
        << QStringList{"groupBox_testOutputs", "pushButton_cfgOutCalendar", "label_temp", "label_temperature",
                       "doubleSpinBox_TmpOffset", "line_tmp1", "RadioCfgGroupBox"}
        << QStringList{"comboBox_ShocAlrmEN", "label_ShockAlrmEN"};
    // At 1.1.0 the pull boxes and counters 5 to 8 are hidden even on sixteen inputs; the GPS row
    // above, at 1.2.2, shows both.
    QTest::newRow("RAILD160 1.1.0 sigfox")
        << 9 << 0x110 << 4
        << QStringList{"comboBox_EventIn_16", "label_temperature"}
        << QStringList{"comboBox_pullIn_1", "label_pull1", "label_pull2", "widget_counters5To8",
                       "groupBox_testOutputs", "label_PairingMethod"}
        << QStringList{"comboBox_ShocAlrmEN"};
}

void TestRailDio16::visibility()
{
    QFETCH(int, type);
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, disabled);

    auto page = offline(type, rev, neb);
    // Visibility is taken relative to the page, as it is not on screen. isEnabled() is also false
    // for a widget whose parent is disabled, so a label inside a disabled group counts as
    // disabled.
    for (const QString &name : shown)
        QVERIFY2(child<QWidget>(page.get(), name)->isVisibleTo(page.get()), qPrintable(name));
    for (const QString &name : hidden)
        QVERIFY2(!child<QWidget>(page.get(), name)->isVisibleTo(page.get()), qPrintable(name));
    for (const QString &name : disabled)
        QVERIFY2(!child<QWidget>(page.get(), name)->isEnabled(), qPrintable(name));    // The form's pictures are among the resources.
    auto *trigger = child<QComboBox>(page.get(), "comboBox_triggerIn_1");
    for (int i = 0; i < trigger->count(); ++i)
        QVERIFY(!trigger->itemIcon(i).isNull());
    QVERIFY(!child<QPushButton>(page.get(), "pushButton_cfgOutCalendar")->icon().isNull());
}

void TestRailDio16::scheduleDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("Ok") << true;
    QTest::newRow("Cancel") << false;
}

void TestRailDio16::scheduleDialog()
{
    QFETCH(bool, accept);

    auto page = offline(14, 0x156);
    load(page.get(), {OrqParam(35, hex("1e04387f0103"), quint8(0))});
    QString title;
    int outputs = 0;
    bool multi = false;
    // The callback runs while click() below is still inside the dialog, so it must close the
    // dialog itself with accept() or reject(), or the click would not return.
    boxes->answerWith([&](QWidget *w) {
        auto *d = qobject_cast<dlgOutCalendarCfg *>(w);
        QVERIFY(d);
        title = d->windowTitle();
        outputs = d->findChild<QListWidget *>(QStringLiteral("listWidget_State1"))->count();
        // Program number 2 is program(1), the one loaded above. Moving on to 3 after the edit
        // checks that the change to 2 is kept when the dialog switches programs.
        child<QSpinBox>(d, "spinBox_prgmID")->setValue(2);
        auto *days = child<QListWidget>(d, "listWidget_weekdays");
        days->item(0)->setCheckState(Qt::Unchecked);
        child<QSpinBox>(d, "spinBox_prgmID")->setValue(3);
        multi = true;
        if (accept)
            d->accept();
        else
            d->reject();
    });
    child<QPushButton>(page.get(), "pushButton_cfgOutCalendar")->click();
    // A QVERIFY in the callback leaves only the callback. This flag shows that the dialog opened
    // and that the edits were all made.
    QVERIFY(multi);
    QCOMPARE(title, QStringLiteral("Schedule outputs"));
    // All eight outputs are offered on a four-output model.
    QCOMPARE(outputs, 8);
    // Unticking the first weekday clears bit 0, so 0x7F becomes 0x7E. After Cancel neither the
    // program nor the written record may show the edit made in the dialog.
    QCOMPARE(int(page->programs().program(1).days), accept ? 0x7E : 0x7F);
    QCOMPARE(writtenData(page.get(), 35).toHex(), QByteArray(accept ? "1e04387e0103" : "1e04387f0103"));
}

// ---- Against the emulated device -------------------------------------------------------

void TestRailDio16::readEditApply()
{
    fillDevice(dev, 14, 0x156, 5);
    auto page = plug(dev);
    QCOMPARE(page->inputCount(), 4);
    QCOMPARE(eventCombo(page.get(), 1)->currentText(), QStringLiteral("Counter 1"));
    QCOMPARE(child<QSpinBox>(page.get(), "spinBox_StatemenPeriodH")->value(), 2);
    QCOMPARE(child<QComboBox>(page.get(), "comboBox_KeepAlive")->currentText(),
             QStringLiteral("Once every 4 days"));
    QCOMPARE(page->programs().program(1).start, quint16(480));

    // The edits touch one input and one setting, so the checks after apply() can tell changed
    // parameters from those that must arrive untouched.
    choose(eventCombo(page.get(), 2), "Edge");
    child<QSpinBox>(page.get(), "spinBox_BounceTime")->setValue(20);
    QCOMPARE(page->apply(), 0);
    // Input 2 was 0xC0; choosing Edge replaces the mode bits with 2 and keeps both edges, giving
    // 0xC2. 0x14 is the 20 ms bounce time.
    QCOMPARE(dev->param(11).toHex(), QByteArray("c2"));
    QCOMPARE(dev->param(30).toHex(), QByteArray("14"));
    QCOMPARE(dev->param(10).toHex(), QByteArray("43"));
    QCOMPARE(dev->param(35).toHex(), QByteArray("1e04387f0103"));
    // The clock is the computer's.
    const quint32 now = quint32(QDateTime::currentSecsSinceEpoch());
    const QByteArray date = dev->param(2);
    QCOMPARE(date.size(), 4);
    const quint32 sent = quint32(quint8(date[0])) | quint32(quint8(date[1])) << 8
                         | quint32(quint8(date[2])) << 16 | quint32(quint8(date[3])) << 24;
    QVERIFY(sent + 5 >= now && sent <= now + 5);
    // The output states are read again after the apply.
    QVERIFY(sysRequests(dev, 0x20).size() >= 2);
    QCOMPARE(boxes->count(), 0);
}

void TestRailDio16::readThenApplyChangesNothing()
{
    fillDevice(dev, 17, 0x156, 5);
    // These values have no place in the form: a keep-alive and a shock setting without item, an
    // input mode without item, and a period of 0, which is below the minimum. A page that saved
    // what its widgets show would change them on the device.
    dev->setParam(3, hex("04"));  // no item for it
    dev->setParam(10, hex("1a")); // a mode without item, no trigger bits
    dev->setParam(31, hex("0000"));
    dev->setParam(41, hex("05"));
    auto page = plug(dev);
    // Taken from the device after the read and before the apply, and compared for each parameter
    // it holds, so one the page should not have touched is covered too.
    QMap<quint8, QByteArray> before;
    for (quint8 id : dev->paramIds())
        before[id] = dev->param(id);
    dev->clearWrites();
    QCOMPARE(page->apply(), 0);
    // Without this check the comparison below would also pass if apply() had sent nothing.
    QVERIFY(!dev->writes().isEmpty());
    for (quint8 id : dev->paramIds()) {
        if (id == 2) // the clock
            continue;
        // The id is put in front of the value so that a failure names the parameter.
        QCOMPARE(QString::number(id) + ":" + dev->param(id).toHex(),
                 QString::number(id) + ":" + before.value(id).toHex());
    }
    QCOMPARE(boxes->count(), 0);
}

void TestRailDio16::actions_data()
{
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("checkedAfter");

    // The whole output byte is sent, not the one changed bit: Out 1 is already on, so ticking Out
    // 2 sends 0x03.
    QTest::newRow("click Out2") << "1" << "checkBox_out2" << hex("1003") << "12";
    // 0x0F covers the model's four outputs and no more, although the form has eight boxes.
    QTest::newRow("all on") << "" << "pushButton_outsAllOn" << hex("100f") << "1234";
    QTest::newRow("all off") << "13" << "pushButton_outAllOff" << hex("1000") << "";
    // A positive pulse goes to the outputs that are off: with Out 1 on, the mask is 0x0E. A
    // negative one goes to those that are on, mask 0x01. The length 1000 follows low byte first as
    // e803, and the boxes stay as they are.
    QTest::newRow("positive pulse") << "1" << "positive" << hex("120ee803") << "1";
    QTest::newRow("negative pulse") << "1" << "negative" << hex("1301e803") << "1";
    QTest::newRow("reset counters") << "" << "pushButton_resetCounter" << hex("0aff00000000") << "";
}

void TestRailDio16::actions()
{
    QFETCH(QString, checked);
    QFETCH(QString, action);
    QFETCH(QByteArray, request);
    QFETCH(QString, checkedAfter);

    auto page = plugHolding(dev, 14, hex("00"));
    for (int n = 1; n <= 8; ++n)
        child<QCheckBox>(page.get(), QStringLiteral("checkBox_out%1").arg(n))
            ->setChecked(checked.contains(QString::number(n)));
    // Counted after the boxes are prepared, so the plug and the preparation do not mix with the
    // single request expected from the action.
    const int sysBefore = dev->sysRequests().size();
    if (action == "positive" || action == "negative") {
        child<QComboBox>(page.get(), "comboBox_ImpulseState")->setCurrentIndex(action == "positive" ? 0 : 1);
        child<QSpinBox>(page.get(), "spinBox_ImpulseTime")->setValue(1000);
        child<QPushButton>(page.get(), "pushButton_Impulse")->click();
    } else {
        child<QAbstractButton>(page.get(), action)->click();
    }
    const QList<QByteArray> sent = dev->sysRequests().mid(sysBefore);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().toHex(), request.toHex());
    QCOMPARE(checkedOutputs(page.get()), checkedAfter);
    QCOMPARE(boxes->count(), 0);
}

void TestRailDio16::actionsInLiveWait_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("request"); // what the same action sends once the wait ended
    QTest::addColumn<QString>("checkedAfter");

    // At the second attempt the page sends what it would have sent without the wait; the refused
    // attempt must leave neither a tick nor a queued request behind.
    QTest::newRow("click Out1") << "checkBox_out1" << hex("1001") << "1";
    // The keyboard reaches a button by press and release events rather than by click(), so it is
    // tried separately against the refusal.
    QTest::newRow("Space on Out1") << "space checkBox_out1" << hex("1001") << "1";
    QTest::newRow("all on") << "pushButton_outsAllOn" << hex("100f") << "1234";
    QTest::newRow("Space on all on") << "space pushButton_outsAllOn" << hex("100f") << "1234";
    QTest::newRow("all off") << "pushButton_outAllOff" << hex("1000") << "";
    // No output is on, so the pulse goes to all four, mask 0x0F, with the length box left at its
    // initial 1.
    QTest::newRow("pulse") << "pushButton_Impulse" << hex("120f0100") << "";
    QTest::newRow("reset counters") << "pushButton_resetCounter" << hex("0aff00000000") << "";
}

// The user acts while the live poll waits for the device: the action is refused and
// said so, its boxes show what the device holds; once the wait ended it goes out.
void TestRailDio16::actionsInLiveWait()
{
    QFETCH(QString, action);
    QFETCH(QByteArray, request);
    QFETCH(QString, checkedAfter);

    auto page = plugHolding(dev, 14, hex("00"));
    auto act = [&]() {
        const bool space = action.startsWith(QLatin1String("space "));
        auto *button = child<QAbstractButton>(page.get(), space ? action.mid(6) : action);
        if (space)
            QTest::keyClick(button, Qt::Key_Space);
        else
            button->click();
    };
    auto checkedNow = [&]() { return checkedOutputs(page.get()); };

    const int sysBefore = dev->sysRequests().size();
    // updateValues() waits for the delayed answer while still running events, so the timer at 100
    // ms fires inside that wait. Message and boxes are recorded there, because both may have
    // changed once the wait is over.
    dev->faults().delayMs = 400;
    QString said;
    QString shownInWait;
    bool acted = false;
    QTimer::singleShot(100, page.get(), [&]() {
        acted = true;
        act();
        said = page->statusBar()->currentMessage();
        shownInWait = checkedNow();
    });
    page->updateValues();
    dev->faults().delayMs = 0;
    // If the timer had not fired during the wait, the empty request list below would mean nothing.
    QVERIFY(acted);
    QCOMPARE(dev->sysRequests().mid(sysBefore), QList<QByteArray>());
    QCOMPARE(said, OrqObject::refusedWord());
    // A click ticks its box before the page can refuse it, so the page has to untick it again
    // during the wait, not only at the next read.
    QCOMPARE(shownInWait, QString());
    QCOMPARE(checkedNow(), QString());

    act();
    QCOMPARE(dev->sysRequests().mid(sysBefore), QList<QByteArray>{request});
    QCOMPARE(checkedNow(), checkedAfter);
    QCOMPARE(boxes->count(), 0);
}

void TestRailDio16::outputsNotTaken_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("silent"); // else the device refuses the write

    QTest::newRow("Out2 refused") << "checkBox_out2" << false;
    QTest::newRow("all on refused") << "pushButton_outsAllOn" << false;
    QTest::newRow("all off refused") << "pushButton_outAllOff" << false;
    QTest::newRow("Out1 unanswered") << "checkBox_out1" << true;
}

// A write of the outputs the device refuses or never answers: the boxes show what it
// held; a refusal is said.
void TestRailDio16::outputsNotTaken()
{
    QFETCH(QString, action);
    QFETCH(bool, silent);

    auto page = plugHolding(dev, 14, hex("01"));
    QCOMPARE(checkedOutputs(page.get()), QStringLiteral("1"));
    // A silent device does not answer a read of the states either, so the page has to fall back on
    // the states it last knew. With a refusal just the write, 0x10, fails and reading still works.
    if (silent)
        dev->faults().silent = true;
    else
        dev->setSysHandler(0x10, [](const QByteArray &) { return EmulatedDevice::SysAnswer::refuse(2); });
    boxes->answer(QMessageBox::Ok);
    boxes->clear();
    {
        const ShortWaits shortWaits;
        child<QAbstractButton>(page.get(), action)->click();
    }
    dev->faults().silent = false;
    QCOMPARE(checkedOutputs(page.get()), QStringLiteral("1"));
    // A message is required for a refusal only; in the unanswered case this test makes no demand
    // on it.
    if (!silent)
        QVERIFY(boxes->count() >= 1);
}

// The device takes a write of the outputs but its answer is lost: the boxes show what
// the device then holds, not what it held before.
void TestRailDio16::outputsAnswerLost()
{
    // The handlers capture this by reference. It is declared before the page and so outlives it,
    // whatever the page still sends while being destroyed.
    quint8 held = 0x01;
    auto page = plugHolding(dev, 14, hex("01"));
    dev->setSysHandler(0x20, [&held](const QByteArray &) {
        return EmulatedDevice::SysAnswer::ok(QByteArray(1, char(held)));
    });
    // The argument starts after the sub-command, so its first byte is the output mask.
    dev->setSysHandler(0x10, [&held](const QByteArray &args) {
        held = quint8(args.at(0));
        return EmulatedDevice::SysAnswer::ok(QByteArray());
    });
    QCOMPARE(checkedOutputs(page.get()), QStringLiteral("1"));
    // The answer to the next request is dropped after the device has carried it out. The click on
    // Out 2 sends 0x03 and the device takes it; going back to the earlier 0x01 would show a state
    // that no longer exists.
    dev->faultResponseFrame(DeviceEmulator::FrameFault::Lost, 0);
    boxes->clear();
    const ShortWaits shortWaits;
    child<QAbstractButton>(page.get(), "checkBox_out2")->click();
    QCOMPARE(int(held), 0x03);
    QCOMPARE(checkedOutputs(page.get()), QStringLiteral("12"));
}

void TestRailDio16::outputStates_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("checked");
    QTest::newRow("0x05") << hex("05") << "13";
    // The states fit one byte even on the eight-output model. An answer of any other length is
    // dropped whole, so the 0x02 read at the plug, Out 2, stays on display.
    QTest::newRow("two bytes change nothing") << hex("0503") << "2";
    QTest::newRow("nothing changes nothing") << QByteArray() << "2";
}

void TestRailDio16::outputStates()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, checked);

    auto page = plugHolding(dev, 15, hex("02"));
    dev->setSysHandler(0x20, [answer](const QByteArray &) { return EmulatedDevice::SysAnswer::ok(answer); });
    const int sysBefore = dev->sysRequests().size();
    page->readOutputStates();
    // One request without arguments: reading the states must not write the outputs.
    QCOMPARE(dev->sysRequests().mid(sysBefore), QList<QByteArray>{hex("20")});
    QCOMPARE(checkedOutputs(page.get()), checked);
}

void TestRailDio16::liveValues_data()
{
    QTest::addColumn<QByteArray>("levels");
    QTest::addColumn<QByteArray>("counters");
    QTest::addColumn<QByteArray>("temperature");
    QTest::addColumn<QString>("level1");
    QTest::addColumn<QString>("level16");
    QTest::addColumn<QStringList>("counterTexts");
    QTest::addColumn<QString>("temperatureText");

    const QString deg = QString::fromUtf8("°C");
    // Levels are one bit per input, low byte first. Counters are unsigned 32-bit words, so
    // ffffffff is 4294967295 and not -1; the fourth is absent from the answer and stays at 0.
    QTest::newRow("values") << hex("01000000") << hex("0100000002000000ffffffff") << hex("cc5b0000") << "Up"
                            << "Down" << QStringList{"1", "2", "4294967295", "0"} << "23.5" + deg;
    // 0x8000 is bit 15, input 16. 60f0ffff is -4000 thousandths, shown as -4 without decimals. The
    // answer carries nine counters, one more than the form's eight, and the surplus must do no
    // harm.
    QTest::newRow("negative temperature") << hex("00800000") << hex("0500000006000000070000000800000009000000"
                                                                   "0a0000000b0000000c0000000d000000")
                                          << hex("60f0ffff") << "Down" << "Up"
                                          << QStringList{"5", "6", "7", "8"} << "-4" + deg;
    // The device's values at the start: input 1 up, counters 1 and 2 at 1 and 2.
    QTest::newRow("short answers") << hex("000000") << hex("050000000600") << hex("cc5b") << "Up" << "Down"
                                   << QStringList{"1", "2", "0", "0"} << "N/A";
    // A single counter word updates Counter 1 and leaves Counter 2 at the 2 it had. 0x5BA0 is
    // 23456, which keeps all three decimals.
    QTest::newRow("thousandths") << hex("ffff0000") << hex("00000000") << hex("a05b0000") << "Up" << "Up"
                                 << QStringList{"0", "2", "0", "0"} << "23.456" + deg;
}

void TestRailDio16::liveValues()
{
    QFETCH(QByteArray, levels);
    QFETCH(QByteArray, counters);
    QFETCH(QByteArray, temperature);
    QFETCH(QString, level1);
    QFETCH(QString, level16);
    QFETCH(QStringList, counterTexts);
    QFETCH(QString, temperatureText);

    fillDevice(dev, 9, 0x156, 5);
    auto page = plug(dev);
    // The new values are set after the poll has stopped, so the one updateValues() call below is
    // what brings them to the form.
    page->stopPoll();
    dev->setLiveValue(21, levels);
    dev->setLiveValue(22, counters);
    dev->setLiveValue(20, temperature);
    page->updateValues();
    QCOMPARE(child<QLabel>(page.get(), "label_level_in_1")->text(), level1);
    QCOMPARE(child<QLabel>(page.get(), "label_level_in_16")->text(), level16);
    for (int i = 0; i < counterTexts.size(); ++i)
        QCOMPARE(child<QLabel>(page.get(), QStringLiteral("label_counterValue_%1").arg(i + 1))->text(),
                 counterTexts.at(i));
    QCOMPARE(child<QLabel>(page.get(), "label_temperature")->text(), temperatureText);
    QVERIFY(page->isLinkOk());
}

void TestRailDio16::noTickDuringAction()
{
    // The 500 ms poll must not send while an action waits for its answer.
    fillDevice(dev, 14, 0x156, 5);
    auto page = plug(dev);
    // First shows that the poll is running; with a stopped one the test would pass without proving
    // anything.
    QTRY_VERIFY_WITH_TIMEOUT(countCommands(dev, 21) > 0, 5000);
    dev->faults().delayMs = 1000;
    dev->clearRequests();
    QElapsedTimer timer;
    timer.start();
    // click() returns when the answer has come, about a second later. That is longer than one 500
    // ms period, so a tick is sure to fall due in between; the elapsed check confirms the wait was
    // that long.
    child<QPushButton>(page.get(), "pushButton_resetCounter")->click();
    QVERIFY(timer.elapsed() >= 900);
    QCOMPARE(dev->requests().size(), 1);
    QCOMPARE(int(dev->requests().first().command), 5);
    dev->faults().delayMs = 0;
    QCOMPARE(boxes->count(), 0);
}

void TestRailDio16::offlinePage()
{
    auto page = offline(14, 0x156);
    // Without a device this has to return without a message box, leaving the temperature at "N/A".
    page->updateValues();
    QCOMPARE(child<QLabel>(page.get(), "label_temperature")->text(), QStringLiteral("N/A"));
    QVERIFY(!child<QGroupBox>(page.get(), "groupBox_CounterView")->isEnabled());
    QVERIFY(!child<QGroupBox>(page.get(), "groupBox_testOutputs")->isEnabled());
    // The button sits idle on an offline page: clicking it must neither send nor complain.
    child<QPushButton>(page.get(), "pushButton_resetCounter")->click();
    QCOMPARE(boxes->count(), 0);
}

void TestRailDio16::saveAndLoad()
{
    fillDevice(dev, 14, 0x150, 5);
    auto page = plug(dev);
    page->stopPoll();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("raild44.oqf"));
    QFile file(path);
    QCOMPARE(page->saveToFile(&file), 0);
    QList<OrqParam> saved = written(page.get());
    // The clock is the first parameter written and is taken from the current time, so it would
    // differ between saving and comparing.
    saved.removeFirst(); // the clock

    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject params =
        QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("params")).toObject();
    file.close();
    // The file stores parameters under their names, not their ids; changing a name would keep
    // existing files from being read back.
    QVERIFY(params.contains(QStringLiteral("Outputs Calendar 2")));
    QVERIFY(params.contains(QStringLiteral("Input 4")));

    // The page is edited after the save, so loading has to overwrite real differences. The fresh
    // copy shows that the file alone is enough.
    choose(eventCombo(page.get(), 3), "Edge");
    child<QSpinBox>(page.get(), "spinBox_BounceTime")->setValue(50);
    auto copy = offline(14, 0x150);
    for (OrqRailDio16 *p : {page.get(), copy.get()}) {
        // A new QFile for each page, so the second load starts at the beginning of the file.
        QFile again(path);
        QVERIFY(p->loadFromFile(&again, false) > 0);
        QList<OrqParam> now = written(p);
        now.removeFirst();
        QCOMPARE(now, saved);
    }
    QCOMPARE(boxes->count(), 0);
}

void TestRailDio16::familyDefaults_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    const OrqList *list = OrqList::instance();
    // The rows come from the catalogue, so a model added there is tested without a change here.
    // Rows of other families are skipped because variant() knows no such type, and each is opened
    // at its lowest revision.
    for (int i = 0; i < list->count(); ++i) {
        const int type = int(list->orqTypeAt(i));
        if (!OrqRailDio16::variant(type))
            continue;
        QTest::newRow(qPrintable(QStringLiteral("%1 rev %2 radio %3")
                                     .arg(type)
                                     .arg(list->minRevAt(i), 0, 16)
                                     .arg(list->nebTypeAt(i))))
            << type << list->minRevAt(i) << int(list->nebTypeAt(i));
    }
}

void TestRailDio16::familyDefaults()
{
    // Every row of the family opens offline with its default file: 250 ms bounce
    // time, a statement every hour, a keep-alive every 4 days, OTAA pairing, no
    // temperature offset and the shock alarm on.
    QFETCH(int, type);
    QFETCH(int, rev);
    QFETCH(int, neb);
    auto page = offline(type, rev, neb);
    page->loadDefaultConfig();
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(page->statusBar()->currentMessage(),
             QStringLiteral("Load configuration from 'default', has succeeded !"));
    QCOMPARE(child<QSpinBox>(page.get(), "spinBox_BounceTime")->value(), 250);
    QCOMPARE(child<QSpinBox>(page.get(), "spinBox_StatemenPeriodH")->value(), 1);
    QCOMPARE(child<QSpinBox>(page.get(), "spinBox_StatemenPeriodM")->value(), 0);
    QCOMPARE(child<QComboBox>(page.get(), "comboBox_KeepAlive")->currentText(),
             QStringLiteral("Once every 4 days"));
    QCOMPARE(child<QDoubleSpinBox>(page.get(), "doubleSpinBox_TmpOffset")->value(), 0.0);
    // The pairing method is compared for the LoRaWAN module only, and the shock alarm below only
    // at revisions that have it; elsewhere these boxes stand for nothing the page writes.
    if (neb == 5)
        QCOMPARE(child<QComboBox>(page.get(), "comboBox_PairingMethod")->currentText(),
                 QStringLiteral("OTAA - Over The Air Activation"));
    if (OrqRailDio16::hasCalendars(rev))
        QCOMPARE(child<QComboBox>(page.get(), "comboBox_ShocAlrmEN")->currentText(),
                 QStringLiteral("Enable"));
    // Each input is expected as 0xC0: disabled, pull up, both edges.
    for (int n = 1; n <= page->inputCount(); ++n)
        QCOMPARE(writtenData(page.get(), quint8(9 + n)).toHex(), QByteArray("c0"));
}

void TestRailDio16::recordsBehindIndexWrittenBack()
{
    // Below 1.5.4 the device sends its radio record and calendars behind their chunk index:
    // read so, they are what the page writes back, and an Apply sends them as read.
    const int rev = 0x150;
    fillDevice(dev, 14, rev, 5);
    QVERIFY(!OrqRailDio16::carriesChunks(rev));
    QVERIFY(OrqRailDio16::hasCalendars(rev) && OrqRailDio16::hasRadioPanel(rev));
    // Set after fillDevice(), which stores both records without an index. The extra leading 00 is
    // the index; the radio record proper is 810200.
    dev->setParam(4, hex("00810200"));
    dev->setParam(35, hex("001e04387f0103"));
    auto page = plug(dev);
    // Makes sure the longer records were accepted when read. Otherwise the page might write
    // defaults, and the comparison would fail for another reason.
    QVERIFY(page->knowsParam(4));
    QVERIFY(page->knowsParam(35));
    boxes->clear();
    QCOMPARE(page->apply(), 0);
    QCOMPARE(boxes->texts(), QStringList());
    // The device ends up with the records without their index, the form in which the page writes
    // at this revision: one byte shorter than read, with the same content.
    QCOMPARE(dev->param(4).toHex(), QByteArray("810200"));
    QCOMPARE(dev->param(35).toHex(), QByteArray("1e04387f0103"));
}

QTEST_MAIN(TestRailDio16)
#include "tst_raildio16.moc"
