/*
 * Runs the counter page in two settings: offline, where parameters are handed in with load() and
 * read back with written(), and plugged, where the page talks to an EmulatedDevice. Plugged tests
 * first prepare the device with fillDevice(), then call plug(), which already reads the parameters
 * and live values; later steps look at the requests and writes the device recorded. The input mode
 * links most of the tests, as it decides the logged way, whether logging is enabled and which live
 * command is sent. The device and the message box helper are made anew for each test row.
 */
#include <QtTest>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

#include "pages/counter/OrqNudra1.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "widgets/WdgDataLoggingCfg.h"

// The one-input counter page: parameters by firmware revision, its input byte, the
// logged channel and live reading that follow the input mode, and the counter preset,
// against an emulated device.
class TestNudra1 : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around every test function and, for tests with data,
    // around every row, so no device state or box count carries over.
    void init();
    void cleanup();

    void registry_data();
    void registry();
    void repeatUnderEveryTechnology();
    void form();
    void inputByte_data();
    void inputByte();
    void settings_data();
    void settings();
    void modeSwitch_data();
    void modeSwitch();
    void lteSwitchesLoggingRecord();
    void frenchTexts();

    void liveValues_data();
    void liveValues();
    void resetCounter_data();
    void resetCounter();
    void resetCounterRefusesTypos_data();
    void resetCounterRefusesTypos();
    void laterIdsIgnored();
    void readThenApplyChangesNothing();
    void offlinePageSilent();
    void saveAndLoad();

private:
    // Both are created in init() and deleted in cleanup(); they are valid only while a test runs.
    EmulatedDevice *dev = nullptr;
    ModalHelper *boxes = nullptr;
};

namespace {

using PageKit::countCommands;
using PageKit::hex;
using PageKit::load;
using PageKit::written;
using PageKit::writtenData;
using PageKit::writtenIds;

// An offline page of the given revision. The 31 and 14 are the same values that fillDevice() gives
// the device, so offline and plugged pages stand for the same kind of device.
std::unique_ptr<OrqNudra1> offline(int rev)
{
    return OrqPage::create<OrqNudra1>(31, 0, quint32(rev), 14);
}

// Finds a child by object name and type and never returns null: a missing name ends the whole test
// program through qFatal(), so callers can use the result at once.
template<typename T>
T *child(QObject *page, const QString &name)
{
    T *w = page->findChild<T *>(name);
    if (!w)
        qFatal("no child %s", qPrintable(name));
    return w;
}

// Selects as a user would, with the combo's change signals reaching the page. A failed QVERIFY2
// returns from this helper alone; the calling test goes on, already marked as failed, with the old
// selection.
void choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
}

// The channels of the logging widget are compared by their effect: a second widget gets the
// expected ways and frame size, and both must give the same frame count for 1 to 8 samples and
// depths 1 to 4. The frame size has to match too, since it enters the counts.
bool sameWays(QWidget *page, const QList<quint32> &ways, quint32 frameSize = 51)
{
    WdgDataLoggingCfg reference;
    reference.setMaxFrameSize(frameSize);
    for (quint32 w : ways)
        reference.wayAdd(w);
    auto *logging = child<WdgDataLoggingCfg>(page, "widgetDataLoggingCfg");
    for (int samples = 1; samples <= 8; ++samples) {
        for (int depth = 1; depth <= 4; ++depth) {
            if (logging->frameCount(samples, depth) != reference.frameCount(samples, depth))
                return false;
        }
    }
    return true;
}

// Has to run before plug(), as the page reads the device while it is being plugged. A test that
// needs another value overwrites it with setParam() between the two calls.
void fillDevice(EmulatedDevice *dev, int rev)
{
    dev->setIdentity(31, rev, 14, 0x0102, hex("0102030405060708"));
    dev->setParam(3, hex("05"));
    dev->setParam(4, hex("00"), true);
    dev->setParam(11, hex("00"));
    dev->setParam(20, hex("003c00"), true);
    dev->setParam(27, hex("0a"));
    dev->setParam(5, hex("01"));
    dev->setParam(28, hex("0000"));
    dev->setParam(29, hex("0a00"));
    dev->setParam(14, hex("01"));
    dev->setParam(13, hex("030a"), true);
    // 0x52 is mode 2 with pull 1 and edge 1, so a plugged page starts on "Counter", "Up" and
    // "Rising".
    dev->setParam(30, hex("52"));
    dev->setParam(31, hex("14"));
    // Parameters of later revisions are added only where the revision has them, following the
    // page's own predicates, so the device and the page agree on what exists.
    if (OrqNudra1::hasLteGeneration(rev)) {
        dev->setParam(21, hex("0000003c00"), true);
        dev->setParam(19, hex("00"));
    }
    if (OrqNudra1::hasCounterCommand(rev)) {
        dev->setParam(22, hex("07"));
        dev->setParam(32, hex("0102"));
        dev->setParam(41, hex("01"), true);
    }
    // The two counter commands answer differently, 42 for command 22 and 43 for command 27, so the
    // label alone shows which one the page used. Command numbers and parameter ids are separate:
    // parameter 22 above is not this reading.
    dev->setLiveValue(22, hex("2a000000"));
    dev->setLiveValue(27, hex("2b000000"));
    dev->setLiveValue(23, hex("01"));
    // Requests starting with 0x11 set the counter. They are answered with success, so that
    // resetCounter() can expect no message box.
    dev->setSysHandler(0x11, [](const QByteArray &) { return EmulatedDevice::SysAnswer::ok(); });
}

std::unique_ptr<OrqNudra1> plug(EmulatedDevice *dev)
{
    return PageKit::plug<OrqNudra1>(dev);
}

// Picks the counter set requests out of the recorded system requests. The empty check comes first
// because at(0) needs at least one byte.
QList<QByteArray> counterSets(EmulatedDevice *dev)
{
    QList<QByteArray> sets;
    for (const QByteArray &r : dev->sysRequests()) {
        if (!r.isEmpty() && quint8(r.at(0)) == 0x11)
            sets << r;
    }
    return sets;
}

} // namespace

void TestNudra1::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

// The pages are local to the test functions and so are gone before the device they talk to is
// deleted here.
void TestNudra1::cleanup()
{
    delete boxes;
    delete dev;
}

// ---- Revisions ------------------------------------------------------------------------

void TestNudra1::registry_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<QList<int>>("registered");
    QTest::addColumn<QList<int>>("order");

    // Id 27 is registered but missing from the write order below, so it is known to the page but
    // not written.
    const QList<int> base = {3, 4, 11, 20, 27, 5, 28, 29, 14, 13, 30, 31};
    const QList<int> order = {3, 4, 11, 20, 5, 28, 29, 14, 13, 30, 31};
    // Revision 1.2.0 registers these ids as well, but its write order gains none of them. Id 21 is
    // left out of the order too, because it takes the place of 20 only under LTE.
    const QList<int> later = {41, 42, 44, 32, 45, 47, 33, 34, 35, 36, 37, 39, 40, 23, 22};
    QTest::newRow("1.0.0") << 0x100 << base << order;
    // The revision is kept as hexadecimal digits, so 0x10F is the last value before 0x110 and must
    // still behave like 1.0.0.
    QTest::newRow("1.0.F") << 0x10F << base << order;
    QTest::newRow("1.1.0") << 0x110 << base + QList<int>{21, 19} << order + QList<int>{19};
    QTest::newRow("1.2.0") << 0x120 << base + QList<int>{21, 19} + later << order + QList<int>{19};
}

void TestNudra1::registry()
{
    QFETCH(int, rev);
    QFETCH(QList<int>, registered);
    QFETCH(QList<int>, order);

    auto page = offline(rev);
    QList<int> ids;
    for (quint8 id : page->paramNames().keys())
        ids << id;
    // Only the set of registered ids is compared here, so the expected list is sorted to match
    // ascending ids. The write order is compared unsorted, since the sequence itself is under
    // test.
    std::sort(registered.begin(), registered.end());
    QCOMPARE(ids, registered);
    QCOMPARE(writtenIds(page.get()), order);
    QCOMPARE(page->paramName(30), QStringLiteral("Input"));
    QCOMPARE(page->paramErrorText(30), QStringLiteral("The setting of inputis bad"));
    if (OrqNudra1::hasCounterCommand(rev)) {
        QCOMPARE(page->paramName(22), QStringLiteral("Data logging extend"));
        QVERIFY(page->isParamBuffered(45));
    }
}

void TestNudra1::repeatUnderEveryTechnology()
{
    // The repeat record is shown and written back under Sigfox too.
    auto page = offline(0x120);
    // The radio parameter comes before the repeat record, so the record is taken in with Sigfox
    // already selected. Its first byte, 0x02, is the repeat number checked below.
    load(page.get(), {OrqParam(5, quint8(XEV_TYPE_SIGFOX)), OrqParam(13, hex("0214"), quint8(0))});
    QCOMPARE(page->currentRadioTechnology(), int(XEV_TYPE_SIGFOX));
    QCOMPARE(child<QSpinBox>(page.get(), "spinBox_repeatNb")->value(), 2);
    QCOMPARE(writtenData(page.get(), 13).toHex(), QByteArray("0214"));
}

void TestNudra1::form()
{
    auto page = offline(0x110);
    // isHidden() tells whether a widget was hidden explicitly. It works on a page that is not on
    // screen, where isVisible() would be false for every child.
    QVERIFY(child<QGroupBox>(page.get(), "vibration_groupBox")->isHidden());
    auto *mode = child<QComboBox>(page.get(), "input_EvtMode");
    QCOMPARE(mode->currentText(), QStringLiteral("Counter"));
    QCOMPARE(child<QComboBox>(page.get(), "input_Pull")->count(), 2);
    QCOMPARE(child<QLabel>(page.get(), "txtCountIn")->text(), QStringLiteral("last Counter value"));
    QCOMPARE(child<QLabel>(page.get(), "label_lastCountIn")->text(), QStringLiteral("--"));
    QCOMPARE(child<QLineEdit>(page.get(), "text_CounterValue")->text(), QStringLiteral("0"));
    // The bounce time is one byte.
    QCOMPARE(child<QSpinBox>(page.get(), "spinBox_Bounce")->maximum(), 255);
    // The page starts on "Counter", which logs one way of 4; modeSwitch() shows that "Edge"
    // changes it to 1.
    QVERIFY(sameWays(page.get(), {4}));
    QVERIFY(!child<QWidget>(page.get(), "checkBox_everyDay")->isHidden());
    // The temporary page lives until the end of the full expression, which is long enough for the
    // check on its child.
    QVERIFY(child<QWidget>(offline(0x100).get(), "checkBox_everyDay")->isHidden());
}

// ---- Parameters ---------------------------------------------------------------------

void TestNudra1::inputByte_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<QStringList>("shown");

    // The combos start on "Edge", "Down" and "Falling".
    QTest::newRow("counter up rising") << 0x52 << QStringList{"Counter", "Up", "Rising"};
    // A field without an item shows none: what is shown is what is written.
    QTest::newRow("edge, pull 0x30") << 0x31 << QStringList{"Edge", "", ""};
    QTest::newRow("mode 3") << 0x03 << QStringList{"", "", ""};
    QTest::newRow("both edges") << 0xD2 << QStringList{"Counter", "Up", "Rising/falling"};
    // 0x82 has pull 0, which the larger counter pages show as "Hi-Z". This page has no such item,
    // so the pull combo is empty while mode 2 and edge 2 are shown normally.
    QTest::newRow("no hi-z item") << 0x82 << QStringList{"Counter", "", "Falling"};
}

void TestNudra1::inputByte()
{
    QFETCH(int, byte);
    QFETCH(QStringList, shown);

    auto page = offline(0x120);
    // The three starting selections make sure that an empty text in a row comes from decoding and
    // not from a combo that was empty before.
    choose(child<QComboBox>(page.get(), "input_EvtMode"), "Edge");
    choose(child<QComboBox>(page.get(), "input_Pull"), "Down");
    choose(child<QComboBox>(page.get(), "input_TriggMode"), "Falling");
    load(page.get(), {OrqParam(30, quint8(byte))});
    QCOMPARE(child<QComboBox>(page.get(), "input_EvtMode")->currentText(), shown[0]);
    QCOMPARE(child<QComboBox>(page.get(), "input_Pull")->currentText(), shown[1]);
    QCOMPARE(child<QComboBox>(page.get(), "input_TriggMode")->currentText(), shown[2]);
    // What the combos cannot show goes back as read.
    QCOMPARE(writtenData(page.get(), 30).toHex(), QByteArray(1, char(byte)).toHex());
}

void TestNudra1::settings_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("bounce 20") << 31 << hex("14") << "spinBox_Bounce" << "value" << QVariant(20);
    QTest::newRow("bounce 5") << 31 << hex("05") << "spinBox_Bounce" << "value" << QVariant(5);
    QTest::newRow("bounce 150") << 31 << hex("96") << "spinBox_Bounce" << "value" << QVariant(150);
    // The two bytes are least significant first, so 96 00 is 150. A value other than zero checks
    // the group box, and the settings test also requires the 150 itself to be written back, not
    // just an on or off state.
    QTest::newRow("vibration 150") << 28 << hex("9600") << "vibration_groupBox" << "checked" << QVariant(true);
    QTest::newRow("vibration off") << 28 << hex("0000") << "vibration_groupBox" << "checked" << QVariant(false);
    QTest::newRow("vibration dead time") << 29 << hex("1e00") << "deadTimeSpinBox" << "value" << QVariant(30);
    QTest::newRow("gps") << 19 << hex("01") << "checkBox_GPS" << "checked" << QVariant(true);
}

void TestNudra1::settings()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, widget);
    QFETCH(QString, property);
    QFETCH(QVariant, value);

    // Revision 1.2.0 is used because the rows include parameter 19, which the 1.0 revisions do not
    // register.
    auto page = offline(0x120);
    load(page.get(), {OrqParam(quint8(id), bytes)});
    // Looked up as a plain QObject and read through its property name, so one test body serves
    // spin boxes, check boxes and group boxes.
    QObject *w = page->findChild<QObject *>(widget);
    QVERIFY2(w, qPrintable(widget));
    QCOMPARE(w->property(qPrintable(property)), value);
    // Shown as it is, written back as it was.
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), bytes.toHex());
}

void TestNudra1::modeSwitch_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("counterCommand");
    QTest::addColumn<quint32>("frameSize");

    // LoRaWAN frames of 36 bytes before 1.0.7.
    QTest::newRow("1.0.0") << 0x100 << 22 << 36u;
    QTest::newRow("1.1.0") << 0x110 << 22 << 51u;
    // From this row the counter is read with command 27 instead of 22. The test relies on the
    // device answering 43 there and 42 in the other rows.
    QTest::newRow("1.2.0") << 0x120 << 27 << 51u;
}

void TestNudra1::modeSwitch()
{
    QFETCH(int, rev);
    QFETCH(int, counterCommand);
    QFETCH(quint32, frameSize);

    fillDevice(dev, rev);
    auto page = plug(dev);
    auto *live = child<QLabel>(page.get(), "label_lastCountIn");
    auto *logging = child<WdgDataLoggingCfg>(page.get(), "widgetDataLoggingCfg");
    // plug() has already read the live value, so the label is filled before the first
    // updateValues() of this test.
    QCOMPARE(live->text(), QString::number(counterCommand == 22 ? 42 : 43));

    choose(child<QComboBox>(page.get(), "input_EvtMode"), "Edge");
    QVERIFY(sameWays(page.get(), {1}, frameSize));
    // In "Edge" mode the logging settings are disabled, although the way is still switched to 1.
    QVERIFY(!logging->isEnabled());
    QCOMPARE(child<QLabel>(page.get(), "txtCountIn")->text(), QStringLiteral("last Input value"));
    // Changing the mode may itself send requests, so the record is emptied first. The counts below
    // then belong to this single updateValues().
    dev->clearRequests();
    page->updateValues();
    QCOMPARE(countCommands(dev, 23), 1);
    QCOMPARE(countCommands(dev, quint8(counterCommand)), 0);
    QCOMPARE(live->text(), QStringLiteral("1"));

    // Switching back must restore the way, the logging settings and the command, which shows that
    // the first switch left nothing behind.
    choose(child<QComboBox>(page.get(), "input_EvtMode"), "Counter");
    QVERIFY(sameWays(page.get(), {4}, frameSize));
    QVERIFY(logging->isEnabled());
    dev->clearRequests();
    page->updateValues();
    QCOMPARE(countCommands(dev, quint8(counterCommand)), 1);
    QCOMPARE(countCommands(dev, 23), 0);
}

// Records 20 and 21 exclude each other in what is written: LTE writes the five-byte record 21, the
// other radio used here writes 20. Writing both, or the wrong one, would leave the logging
// settings in a record that does not belong to the radio.
void TestNudra1::lteSwitchesLoggingRecord()
{
    auto page = offline(0x120);
    auto *radio = child<QComboBox>(page.get(), "comboBoxRadioMode");
    QVERIFY(writtenIds(page.get()).contains(20));
    choose(radio, "LTEM / NB-IOT");
    QVERIFY(page->isExtendedLogging());
    const QList<int> ids = writtenIds(page.get());
    QVERIFY(ids.contains(21) && !ids.contains(20));
    QCOMPARE(writtenData(page.get(), 21).size(), 5);
    QCOMPARE(writtenData(page.get(), 5).toHex(), QByteArray("02"));
    // The five bytes must come back unchanged, so a record read under LTE keeps its leading bytes
    // as well as the part the shorter record also has.
    load(page.get(), {OrqParam(21, hex("0209001e00"), 0)});
    QCOMPARE(writtenData(page.get(), 21).toHex(), QByteArray("0209001e00"));
    choose(radio, "LoRaWAN");
    QVERIFY(!page->isExtendedLogging());
    QVERIFY(writtenIds(page.get()).contains(20));
}

void TestNudra1::frenchTexts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    // Installed before the page is made, so that its item texts and parameter names are French
    // from the start.
    QCoreApplication::installTranslator(&french);
    auto page = offline(0x120);
    auto *mode = child<QComboBox>(page.get(), "input_EvtMode");
    QCOMPARE(mode->currentText(), QStringLiteral("Compteur"));
    QCOMPARE(page->paramName(30), QStringLiteral("Entrée"));
    // 0x91 is mode 1 with pull 1 and edge 2. The mode must be recognised by something other than
    // its displayed text, here "Front", or the reading and the logged way would stay on the
    // counter.
    load(page.get(), {OrqParam(30, quint8(0x91))});
    QCOMPARE(mode->currentText(), QStringLiteral("Front"));
    // The live reading is chosen by the untranslated text.
    QCOMPARE(child<QLabel>(page.get(), "txtCountIn")->text(), QStringLiteral("last Input value"));
    QCOMPARE(writtenData(page.get(), 30).toHex(), QByteArray("91"));
    QVERIFY(sameWays(page.get(), {1}));
    // The following tests look for English texts, so the translator must not stay installed.
    QCoreApplication::removeTranslator(&french);
}

// ---- Against the emulated device ----------------------------------------------------

void TestNudra1::liveValues_data()
{
    QTest::addColumn<int>("byte"); // the input byte on the device
    QTest::addColumn<quint8>("command");
    QTest::addColumn<quint8>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("text");

    QTest::newRow("counter 1") << 0x52 << quint8(27) << quint8(1) << hex("01000000") << "1";
    QTest::newRow("counter largest") << 0x52 << quint8(27) << quint8(1) << hex("ffffffff") << "4294967295";
    // A counter answer must be exactly four bytes and an input answer exactly one. Other lengths
    // show "N/A" rather than a number made from part of the data.
    QTest::newRow("counter three bytes") << 0x52 << quint8(27) << quint8(1) << hex("010000") << "N/A";
    // The four bytes alone would be a valid count of 1, but status 2 announces more data, so the
    // answer is not taken as complete.
    QTest::newRow("counter more follows") << 0x52 << quint8(27) << quint8(2) << hex("01000000") << "N/A";
    QTest::newRow("input 1") << 0x51 << quint8(23) << quint8(1) << hex("01") << "1";
    QTest::newRow("input 0") << 0x51 << quint8(23) << quint8(1) << hex("00") << "0";
    QTest::newRow("input two bytes") << 0x51 << quint8(23) << quint8(1) << hex("0100") << "N/A";
}

void TestNudra1::liveValues()
{
    QFETCH(int, byte);
    QFETCH(quint8, command);
    QFETCH(quint8, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, text);

    fillDevice(dev, 0x120);
    // Set before plug(), because the mode read there decides which command updateValues() sends.
    dev->setParam(30, QByteArray(1, char(byte)));
    auto page = plug(dev);
    // The handler is stored in the device, which outlives this function's variables until
    // cleanup(), so it captures status and answer by value. It is set after plug() and therefore
    // answers only the later update.
    dev->setHandler(command, [=](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{status, answer}};
    });
    page->updateValues();
    QCOMPARE(child<QLabel>(page.get(), "label_lastCountIn")->text(), text);
    // An answer that cannot be shown still counts as an answer, so the link must not be reported
    // as lost.
    QVERIFY(page->isLinkOk());
}

void TestNudra1::resetCounter_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("request");

    QTest::newRow("1.0.0") << 0x100 << "1000" << hex("11e8030000");
    QTest::newRow("1.1.0") << 0x110 << "1000" << hex("11e8030000");
    // Only the 1.2.0 row has the counter number 01 after 0x11; the 1.2.1 row goes back to the
    // short form. The value is four bytes, least significant first: 1000 is 0x3E8, sent as e8 03
    // 00 00.
    QTest::newRow("1.2.0") << 0x120 << "1000" << hex("1101e8030000");
    QTest::newRow("1.2.1") << 0x121 << "1000" << hex("11e8030000");
    // Zero is a valid value and must be sent; it is not treated like an empty field.
    QTest::newRow("zero") << 0x120 << "0" << hex("110100000000");
    QTest::newRow("largest") << 0x100 << "4294967295" << hex("11ffffffff");
}

void TestNudra1::resetCounter()
{
    QFETCH(int, rev);
    QFETCH(QString, value);
    QFETCH(QByteArray, request);

    fillDevice(dev, rev);
    auto page = plug(dev);
    child<QLineEdit>(page.get(), "text_CounterValue")->setText(value);
    QTest::mouseClick(child<QPushButton>(page.get(), "pushButton_resetCounter"), Qt::LeftButton);
    const QList<QByteArray> sets = counterSets(dev);
    // The count is checked before the first entry is used, and it also shows that one click sends
    // one request.
    QCOMPARE(sets.size(), 1);
    QCOMPARE(sets[0].toHex(), request.toHex());
    QCOMPARE(boxes->count(), 0);
}

void TestNudra1::resetCounterRefusesTypos_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("letters") << "abc";
    QTest::newRow("empty") << "";
    QTest::newRow("too large") << "4294967296";
    QTest::newRow("negative") << "-5";
}

void TestNudra1::resetCounterRefusesTypos()
{
    QFETCH(QString, value);

    // A text that is not a counter value would zero the device's counter: it is refused.
    fillDevice(dev, 0x120);
    auto page = plug(dev);
    // setText() stores the text even if a validator on the field would stop it from being typed,
    // so the check made on the click is what gets tested.
    child<QLineEdit>(page.get(), "text_CounterValue")->setText(value);
    QTest::mouseClick(child<QPushButton>(page.get(), "pushButton_resetCounter"), Qt::LeftButton);
    QCOMPARE(counterSets(dev).size(), 0);
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().text,
             QStringLiteral("The counter value must be a whole number from 0 to 4294967295."));
}

void TestNudra1::laterIdsIgnored()
{
    fillDevice(dev, 0x120);
    auto page = plug(dev);
    const QList<OrqParam> before = written(page.get());
    // These ids are registered for 1.2.0, but values arriving for them must neither alter a
    // setting the page writes nor add a parameter to the written list.
    load(page.get(), {OrqParam(22, hex("05")), OrqParam(23, hex("05")), OrqParam(32, hex("0102")),
                      OrqParam(47, hex("09"), 0)});
    QCOMPARE(written(page.get()), before);
    for (int id : writtenIds(page.get()))
        QVERIFY(id != 22 && id != 23 && (id < 32 || id > 47));
}

void TestNudra1::readThenApplyChangesNothing()
{
    fillDevice(dev, 0x120);
    // Mode 3 leaves the mode combo empty, so an unchanged result shows that the byte is returned
    // as read and not rebuilt from the combos.
    dev->setParam(30, hex("03")); // a mode the page has no item for
    dev->setParam(3, hex("04"));
    auto page = plug(dev);
    QMap<quint8, QByteArray> before;
    for (quint8 id : dev->paramIds())
        before[id] = dev->param(id);
    dev->clearWrites();
    QCOMPARE(page->apply(), 0);
    // Without this check, an apply() that wrote nothing would also leave the device unchanged and
    // pass.
    QVERIFY(!dev->writes().isEmpty());
    for (quint8 id : dev->paramIds())
        QCOMPARE(QString::number(id) + ":" + dev->param(id).toHex(),
                 QString::number(id) + ":" + before.value(id).toHex());
    QCOMPARE(boxes->count(), 0);
}

// With no device there is nothing to read: neither a direct update nor the one a mode change may
// cause can alter the "--" or bring up a message.
void TestNudra1::offlinePageSilent()
{
    auto page = offline(0x120);
    page->updateValues();
    choose(child<QComboBox>(page.get(), "input_EvtMode"), "Edge");
    QCOMPARE(child<QLabel>(page.get(), "label_lastCountIn")->text(), QStringLiteral("--"));
    QCOMPARE(boxes->count(), 0);
}

void TestNudra1::saveAndLoad()
{
    fillDevice(dev, 0x120);
    dev->setParam(30, hex("91"));
    auto page = plug(dev);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("nudra1.oqf"));
    // The file is handed over unopened, and each later pass uses a new QFile on the same path, so
    // none depends on the open state or position left by the one before.
    QFile file(path);
    QCOMPARE(page->saveToFile(&file), 0);
    const QList<OrqParam> saved = written(page.get());

    choose(child<QComboBox>(page.get(), "input_EvtMode"), "Counter");
    child<QSpinBox>(page.get(), "spinBox_Bounce")->setValue(50);
    // Confirms that the two edits really changed the written parameters; otherwise loading could
    // appear to restore them without doing anything.
    QVERIFY(written(page.get()) != saved);
    QFile again(path);
    QCOMPARE(page->loadFromFile(&again, false), saved.size());
    QCOMPARE(written(page.get()), saved);
    // The byte 0x91 in the file selects "Edge" again, and the logged way has to follow a loaded
    // mode just as it follows a chosen one.
    QVERIFY(sameWays(page.get(), {1}));

    // An offline page that never saw the device must reach the same parameters, so everything
    // needed is in the file and not left over in the first page.
    auto copy = offline(0x120);
    QFile third(path);
    QCOMPARE(copy->loadFromFile(&third, false), saved.size());
    QCOMPARE(written(copy.get()), saved);
    QCOMPARE(boxes->count(), 0);
}

QTEST_MAIN(TestNudra1)
#include "tst_nudra1.moc"
