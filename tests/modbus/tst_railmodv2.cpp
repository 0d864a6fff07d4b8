/*
 * Tests the settings page of a gateway twice over: as an offline page fed with raw parameter
 * bytes, and as a page connected to an emulated device. Most tests follow one path: load() gives
 * the page parameters, choose() or a tree call edits it, and written() collects what the page
 * would send, which is compared byte by byte. The connected tests go through plug(), which reads
 * the emulated device that fillDevice() has filled beforehand, and then look at the device's store
 * and its request log. The device and the message-box helper are shared through two members that
 * are made anew for each test run.
 */
#include <QtTest>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTranslator>

#include <memory>

#include "FitCheck.h"
#include "catalogue/OrqFactory.h"
#include "pages/modbus/OrqRailModV2.h"
#include "pages/modbus/WdgRailModTreeViewModbusFrameV2.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "support/ModbusRtuServer.h"
#include "tools/WdgUartTerm.h"

// QTest::addColumn needs a metatype for its column type; payloadFollowsChoice_data() has a column
// of this list type.
Q_DECLARE_METATYPE(QList<OrqParam>)

// The page of the second-generation Modbus gateway: its parameters, the serial-line
// codec, the time-out, the statistics line, values it cannot show, French texts, and
// the page against an emulated gateway whose serial line reaches a real Modbus slave.
class TestRailModV2 : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around each test function and, where there is a _data
    // function, around each of its rows. A function named x_data() supplies the rows of x(), so
    // the two names must change together.
    void init();
    void cleanup();

    void registry();
    void rsDecode_data();
    void rsDecode();
    void rsEncode_data();
    void rsEncode();
    void rsFieldEdit_data();
    void rsFieldEdit();
    void stopBitsFollowParity_data();
    void stopBitsFollowParity();
    void timeout_data();
    void timeout();
    void keepAlive_data();
    void keepAlive();
    void extendedSizeKept();
    void statistics_data();
    void statistics();
    void technologyAndExtendedSizeSetPayload();
    void payloadFollowsChoice_data();
    void payloadFollowsChoice();
    void zeroPeriodStatistics_data();
    void zeroPeriodStatistics();
    void frenchTexts();
    void frenchFitsMinimumSize();

    void plugReadEditApply();
    void readThenApplyChangesNothing();
    void saveAndLoad();
    void savedFileReopens_data();
    void savedFileReopens();
    void testRequestReachesSlave();
    void terminalPollsOnceRead_data();
    void terminalPollsOnceRead();
    void badFrameChunkFromDevice();
    void deleteAllAsks();
    void offlineTestSendsNothing();

private:
    // Made in init() and deleted in cleanup(), so requests, writes and counted boxes never carry
    // over from one row to the next.
    EmulatedDevice *dev = nullptr;
    ModalHelper *boxes = nullptr;
};

namespace {

// Adjacent literals such as "03116b00" "0c03" are joined before the call, so the gaps in the test
// data are there for the reader and add no bytes.
QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

// A page without a link. The default revision 0x400 is 1024 in decimal, so it falls under the
// "from 802" rule of rsDecode_data(), whose own limits are written in decimal.
std::unique_ptr<OrqRailModV2> offline(int rev = 0x400)
{
    return OrqPage::create<OrqRailModV2>(33, 0, quint32(rev), 14);
}

// What the page would send now, in the order getValues() produces it. The list is cleared first,
// so a second call in the same test does not see the parameters of the first.
QList<OrqParam> written(OrqRailModV2 *page)
{
    page->clearParams();
    page->getValues();
    return page->params();
}

QByteArray writtenData(OrqRailModV2 *page, quint8 id)
{
    for (const OrqParam &p : written(page)) {
        if (p.param() == id)
            return p.data();
    }
    return QByteArray("<none>");
}

// Works on a local copy, so the caller's list can be loaded again or compared afterwards, whatever
// setValues() does with its argument.
void load(OrqRailModV2 *page, const QList<OrqParam> &params)
{
    QList<OrqParam> list = params;
    page->setValues(list);
}

// Finds a widget by object name at any depth under the page. A wrong name ends the whole test
// program through qFatal(), because callers use the result at once and would otherwise follow a
// null pointer.
template<typename T>
T *child(QObject *page, const char *name)
{
    T *w = page->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

QString current(QObject *page, const char *combo)
{
    return child<QComboBox>(page, combo)->currentText();
}

// Selects an item by its exact visible text, so the text must be in the language the page was
// built with. QVERIFY2 leaves just this helper when the text is missing: the test is marked
// failed, but its caller carries on. Setting the index from code emits currentIndexChanged if the
// index differs, but not activated, which rsFieldEdit() has to emit itself.
void choose(QObject *page, const char *combo, const QString &text)
{
    auto *c = child<QComboBox>(page, combo);
    const int index = c->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    c->setCurrentIndex(index);
}

// Builds one 16-byte frame record: 6 bytes of head, 5 of mode and 5 zero bytes. In "03116b00"
// "0c03", 03 is the Modbus function, 11 the slave (17), 6b00 the address with its low byte first
// (107), and the last byte the count (3). In the mode "00000a0000" the third byte is the period in
// minutes (10). A first byte with 0x80 set, such as 84 or 83, puts the frame in the same radio
// frame as the one before it.
QByteArray frameRecord(const char *head, const char *mode)
{
    return hex(head) + hex(mode) + hex("0000000000");
}

// The whole table of 49 frames, as parameters 15 to 63. Slots past the given records are filled
// with zeros, so loading the list also empties frames left from an earlier load. The last
// constructor argument is the offset inside the record, 0 here since each record is given whole.
QList<OrqParam> frames(const QList<QByteArray> &records)
{
    QList<OrqParam> list;
    for (int i = 0; i < 49; ++i)
        list << OrqParam(quint8(15 + i), i < records.size() ? records.at(i) : QByteArray(16, '\0'),
                         quint8(0));
    return list;
}

void fillDevice(EmulatedDevice *dev)
{
    dev->setIdentity(33, 0x400, 14, 0x0102, hex("0102030405060708"));
    dev->setParam(3, hex("0b"));
    dev->setParam(4, hex("00"), true);
    dev->setParam(5, hex("01"));
    dev->setParam(10, hex("3152"));
    dev->setParam(11, hex("00"));
    dev->setParam(13, hex("e803"));
    // 17 is the slave in both records: the first reads 3 registers from 107, the second 1 register
    // from 0x012c, which is 300. testRequestReachesSlave() depends on the first one.
    const QList<QByteArray> records = {frameRecord("03116b00" "0c03", "00000a0000"),
                                       frameRecord("84112c01" "0c01", "00000a0000")};
    for (int i = 0; i < 49; ++i)
        dev->setParam(quint8(15 + i), i < records.size() ? records.at(i) : QByteArray(16, '\0'), true);
}

// Opens a link to the emulated device, builds the page on it and reads the device once, so the
// page returned already shows the device's values. The requests of that read are in the device's
// log by then.
std::unique_ptr<OrqRailModV2> plug(EmulatedDevice *dev)
{
    auto *comm = new EmulatorComm(dev);
    if (!comm->open())
        qFatal("emulated link did not open");
    auto page = OrqPage::create<OrqRailModV2>(comm);
    page->reload();
    return page;
}

// Counts the logged requests that carry a given command, from the creation of the device on. Tests
// that look for new traffic therefore compare two counts.
int countCommands(EmulatedDevice *dev, quint8 command)
{
    int n = 0;
    for (const auto &r : dev->requests())
        n += r.command == command ? 1 : 0;
    return n;
}

} // namespace

void TestRailModV2::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

// Pages are local to the test functions, so they are gone before the device they talk to is
// deleted here.
void TestRailModV2::cleanup()
{
    delete boxes;
    delete dev;
}

// ---- Parameters ------------------------------------------------------------------------

void TestRailModV2::registry()
{
    auto page = offline();
    QList<quint8> ids = {3, 4, 5, 10, 11, 13};
    for (int i = 15; i <= 63; ++i)
        ids << quint8(i);
    // The six single parameters and the 49 frames, 55 ids in all; ids such as 12 and 14 must not
    // appear.
    QCOMPARE(page->paramNames().keys(), ids);
    // Parameter 4 holds its second registration.
    QCOMPARE(page->paramName(4), QStringLiteral("Radio Configuration"));
    QCOMPARE(page->paramErrorText(4), QStringLiteral("Bad Radio Configuration"));
    QVERIFY(page->isParamBuffered(4));
    // Parameter 13 is registered without an error text, which must come back as an empty string.
    QCOMPARE(page->paramErrorText(13), QString());
    QCOMPARE(page->paramName(15), QStringLiteral("Modbus master frame 1"));
    QCOMPARE(page->paramErrorText(63), QStringLiteral("Bad configuration of frame 49"));
    QVERIFY(page->isParamBuffered(63));
    QVERIFY(!page->isParamBuffered(10));

    // The order of writing is not the order of the ids: 5 comes after 10, 13 and 11, just before
    // the frames. badFrameChunkFromDevice() relies on the first six entries being the parameters
    // outside the frame table.
    QList<int> order;
    for (const OrqParam &p : written(page.get()))
        order << p.param();
    QList<int> expected = {3, 4, 10, 13, 11, 5};
    for (int i = 15; i <= 63; ++i)
        expected << i;
    QCOMPARE(order, expected);
    // A new page: RS485 19200 8N1, the keep-alive every 4 days, 0.1 s.
    QCOMPARE(writtenData(page.get(), 10).toHex(), QByteArray("4150"));
    QCOMPARE(writtenData(page.get(), 3).toHex(), QByteArray("0f"));
    QCOMPARE(writtenData(page.get(), 13).toHex(), QByteArray("6400"));
    // Without a device, the line type cannot be chosen and the serial debug group is off;
    // plugReadEditApply() checks that the group is on once a device is there.
    QVERIFY(!child<QComboBox>(page.get(), "comboBox_RsType")->isEnabled());
    QVERIFY(!child<QGroupBox>(page.get(), "groupBoxDebugRs")->isEnabled());
}

void TestRailModV2::rsDecode_data()
{
    // Byte 0 holds the rate in its high four bits and the line type in its low ones. Byte 1 holds
    // the parity in bits 0 and 1, the data bits in 4 and 5 and the stop bits in 6 and 7. So 7191
    // is rate 7 (115200), type 1 (RS485), then 0x91 = 0x80 + 0x10 + 0x01: 2 stop bits, 8 data
    // bits, odd. Codes without a meaning of their own fall back to 19200 bps, no parity and 1 stop
    // bit.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rev");
    QTest::addColumn<QStringList>("shown"); // type, baud, data, parity, stop
    QTest::newRow("41 50") << hex("4150") << 0x400 << QStringList{"RS485", "19200 bps", "8 bits", "None", "1 stop bit"};
    QTest::newRow("40 00 before 802") << hex("4000") << 801 << QStringList{"RS232", "19200 bps", "7 bits", "None", "1 stop bit"};
    QTest::newRow("40 00 from 802") << hex("4000") << 802 << QStringList{"RS485", "19200 bps", "7 bits", "None", "1 stop bit"};
    QTest::newRow("line bits 01 of 0101") << hex("0500") << 801 << QStringList{"RS485", "1200 bps", "7 bits", "None", "1 stop bit"};
    QTest::newRow("115200 odd 2 stop") << hex("7191") << 0x400 << QStringList{"RS485", "115200 bps", "8 bits", "Odd", "2 stop bits"};
    QTest::newRow("9600 even, data bit 5") << hex("3122") << 0x400 << QStringList{"RS485", "9600 bps", "8 bits", "Even", "1 stop bit"};
    QTest::newRow("baud 8") << hex("8100") << 0x400 << QStringList{"RS485", "19200 bps", "7 bits", "None", "1 stop bit"};
    QTest::newRow("baud 15, parity 3, stop c0") << hex("f1c3") << 0x400 << QStringList{"RS485", "19200 bps", "7 bits", "None", "1 stop bit"};
}

void TestRailModV2::rsDecode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, rev);
    QFETCH(QStringList, shown);
    auto page = offline(rev);
    load(page.get(), {OrqParam(10, bytes)});
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    QCOMPARE((QStringList{current(page.get(), "comboBox_RsType"), current(page.get(), "comboBox_RsBaudrate"),
                          current(page.get(), "comboBox_RsDatabit"), current(page.get(), "comboBox_RsParity"),
                          current(page.get(), "comboBox_RsStopbit")}),
             shown);
    // Untouched, the value goes back as it came.
    QCOMPARE(writtenData(page.get(), 10).toHex(), bytes.toHex());
    // Malformed sizes change nothing.
    load(page.get(), {OrqParam(10, hex("ff"))});
    // The record is two bytes long: one byte and three bytes are both ignored, and the value
    // loaded before stays.
    load(page.get(), {OrqParam(10, hex("ffffff"))});
    QCOMPARE(writtenData(page.get(), 10).toHex(), bytes.toHex());
    // Well-formed bytes under another parameter's id are refused with -1.
    QCOMPARE(page->decodeRsParameters(OrqParam(11, hex("4150"))), -1);
}

void TestRailModV2::rsEncode_data()
{
    QTest::addColumn<QStringList>("chosen"); // baud, data, parity, stop
    QTest::addColumn<QByteArray>("bytes");
    // The first row is 0x41 (rate 4, RS485) and 0x50 (0x40 for 1 stop bit, 0x10 for 8 data bits,
    // no parity). In the third, 0x82 is 0x80 for 2 stop bits and 2 for even parity, with no bit
    // set for 7 data bits.
    QTest::newRow("19200 8N1") << QStringList{"19200 bps", "8 bits", "None", "1 stop bit"} << hex("4150");
    QTest::newRow("1200 8 odd") << QStringList{"1200 bps", "8 bits", "Odd", "1 stop bit"} << hex("0151");
    QTest::newRow("115200 7 even 2") << QStringList{"115200 bps", "7 bits", "Even", "2 stop bits"} << hex("7182");
    QTest::newRow("9600 7N2") << QStringList{"9600 bps", "7 bits", "None", "2 stop bits"} << hex("3180");
}

void TestRailModV2::rsEncode()
{
    QFETCH(QStringList, chosen);
    QFETCH(QByteArray, bytes);
    auto page = offline();
    choose(page.get(), "comboBox_RsBaudrate", chosen.at(0));
    // Parity and data bits are set before the stop bits, since they decide whether the stop bits
    // can be chosen at all. Where that combo is locked, as for 8 bits with odd parity or 7 bits
    // without parity, the bytes must show the value the page forced.
    choose(page.get(), "comboBox_RsParity", chosen.at(2));
    choose(page.get(), "comboBox_RsDatabit", chosen.at(1));
    auto *stop = child<QComboBox>(page.get(), "comboBox_RsStopbit");
    if (stop->isEnabled())
        choose(page.get(), "comboBox_RsStopbit", chosen.at(3));
    QCOMPARE(writtenData(page.get(), 10).toHex(), bytes.toHex());
    QCOMPARE(page->encodeRsParameters().data().toHex(), bytes.toHex());
}

void TestRailModV2::stopBitsFollowParity_data()
{
    QTest::addColumn<QString>("parity");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<bool>("free");
    // Counting the start bit, the allowed characters have 10 or 11 bits. 7 bits without parity
    // would give 9 with one stop bit, so 2 are forced; 8 bits with parity would give 12 with two,
    // so 1 is forced. 8 bits without parity and 7 bits with parity fit either way and leave the
    // choice free.
    QTest::newRow("None 7") << "None" << "7 bits" << "2 stop bits" << false;
    QTest::newRow("Odd 8") << "Odd" << "8 bits" << "1 stop bit" << false;
    QTest::newRow("Even 8") << "Even" << "8 bits" << "1 stop bit" << false;
    QTest::newRow("None 8") << "None" << "8 bits" << "" << true;
    QTest::newRow("Even 7") << "Even" << "7 bits" << "" << true;
}

void TestRailModV2::stopBitsFollowParity()
{
    QFETCH(QString, parity);
    QFETCH(QString, data);
    QFETCH(QString, stop);
    QFETCH(bool, free);
    auto page = offline();
    // From the opposite corner, so that every rule has to act.
    choose(page.get(), "comboBox_RsParity", parity == "None" ? "Odd" : "None");
    // For the row "None 7" the page goes through odd with 8 bits, which locks the combo on 1 stop
    // bit, then to no parity with 8 bits, which frees it, and last to 7 bits, which must lock it
    // on 2.
    choose(page.get(), "comboBox_RsDatabit", data == "7 bits" ? "8 bits" : "7 bits");
    choose(page.get(), "comboBox_RsParity", parity);
    choose(page.get(), "comboBox_RsDatabit", data);
    auto *combo = child<QComboBox>(page.get(), "comboBox_RsStopbit");
    QCOMPARE(combo->isEnabled(), free);
    if (!free)
        QCOMPARE(combo->currentText(), stop);
}

void TestRailModV2::timeout_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QByteArray>("bytes");
    // The value travels as milliseconds in 16 bits, low byte first: 32.3 s is 32300 = 0x7e2c,
    // written 2c7e. 65.0 s is 65000 = 0xfde8, close to the 65535 that two bytes can hold. Numbers
    // such as 32.3 and 2.9 have no exact binary form, so a conversion that cuts instead of
    // rounding could come out 1 ms short.
    QTest::newRow("32.3 s") << 32.3 << hex("2c7e");
    QTest::newRow("0.1 s") << 0.1 << hex("6400");
    QTest::newRow("65.0 s") << 65.0 << hex("e8fd");
    QTest::newRow("2.9 s") << 2.9 << hex("540b");
}

void TestRailModV2::timeout()
{
    QFETCH(double, seconds);
    QFETCH(QByteArray, bytes);
    auto page = offline();
    auto *spin = child<QDoubleSpinBox>(page.get(), "doubleSpinBox_TimeoutMaster");
    spin->setValue(seconds);
    QCOMPARE(writtenData(page.get(), 13).toHex(), bytes.toHex());
    // Moves the box away from the expected value, so that the load below has to bring it back and
    // cannot pass by leaving things as they were.
    spin->setValue(1.0);
    load(page.get(), {OrqParam(13, bytes)});
    QCOMPARE(spin->value(), seconds);
    QCOMPARE(writtenData(page.get(), 13).toHex(), bytes.toHex());
}

void TestRailModV2::keepAlive_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("shown"); // empty: no item
    QTest::newRow("0") << 0 << "Disable";
    // The codes do not grow with the period: 5 is an hour, 11 is 4 hours, 6 is a day. An item's
    // position in the combo therefore cannot stand in for its code.
    QTest::newRow("5") << 5 << "Once every hours";
    QTest::newRow("11") << 11 << "Once every 4 hours";
    QTest::newRow("6") << 6 << "Once every day";
    QTest::newRow("8") << 8 << "Once every month (30 days)";
    QTest::newRow("4") << 4 << "";
    QTest::newRow("9") << 9 << "";
    QTest::newRow("16") << 16 << "";
    QTest::newRow("255") << 255 << "";
}

// After a device whose period has an item, one whose code has none: the combo never shows
// an item that would write something else, and every item chosen writes its code, the
// one shown before as well.
void TestRailModV2::keepAlive()
{
    QFETCH(int, code);
    QFETCH(QString, shown);
    auto page = offline();
    auto *combo = child<QComboBox>(page.get(), "comboBox_KeepAlive");
    // Starts from a code that has an item, so that a code without one has a selection to clear; a
    // combo left on "Once every week" would show a wrong period.
    load(page.get(), {OrqParam(3, quint8(7))});
    QCOMPARE(combo->currentText(), QStringLiteral("Once every week"));
    load(page.get(), {OrqParam(3, quint8(code))});
    QCOMPARE(combo->currentText(), shown);
    QCOMPARE(combo->currentIndex() < 0, shown.isEmpty());
    // The return value says whether the code has an item: 0 if so, -1 if the combo was left
    // without a selection.
    QCOMPARE(page->setKeepAliveCode(OrqParam(3, quint8(code))), shown.isEmpty() ? -1 : 0);
    // A code without item goes back as read until an item is chosen.
    QCOMPARE(writtenData(page.get(), 3), QByteArray(1, char(code)));
    for (const auto &item : {qMakePair(QStringLiteral("Once every week"), QByteArray("07")),
                             qMakePair(QStringLiteral("Once every 4 days"), QByteArray("0f")),
                             qMakePair(QStringLiteral("Once every day"), QByteArray("06"))}) {
        // The code is loaded again in each round, so each item is chosen right after a read and
        // not after the item of the round before. For a code such as 4, that means from an empty
        // selection.
        load(page.get(), {OrqParam(3, quint8(code))});
        choose(page.get(), "comboBox_KeepAlive", item.first);
        QCOMPARE(writtenData(page.get(), 3).toHex(), item.second);
    }
}

void TestRailModV2::extendedSizeKept()
{
    auto page = offline();
    auto *tree = child<WdgRailModTreeViewModbusFrameV2>(page.get(), "treeView_MmP1");
    load(page.get(), {OrqParam(11, quint8(1))});
    // The combo's texts speak of 113 and 49 bytes, the tree's limits are 115 and 51: the limit
    // includes the two bytes that each radio frame uses besides its data.
    QCOMPARE(tree->maxRadioPayload(), 115);
    QCOMPARE(writtenData(page.get(), 11).toHex(), QByteArray("01"));
    // A code without item: no selection, written back as read, never as 255.
    load(page.get(), {OrqParam(11, quint8(5))});
    QCOMPARE(child<QComboBox>(page.get(), "comboBox_ExtendedSize")->currentIndex(), -1);
    QCOMPARE(writtenData(page.get(), 11).toHex(), QByteArray("05"));
    choose(page.get(), "comboBox_ExtendedSize", "Desactivated (49 Bytes of payload)");
    QCOMPARE(writtenData(page.get(), 11).toHex(), QByteArray("00"));
    QCOMPARE(tree->maxRadioPayload(), 51);
}

void TestRailModV2::statistics_data()
{
    QTest::addColumn<bool>("sigfox");
    QTest::addColumn<QList<QByteArray>>("records");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warning");

    // A radio frame counts 2 bytes plus 2 for each register, so 24 registers make 50. Percentages
    // and loads are cut, not rounded: 12.5 / 51 is 24.5 % and shows 24%; adding 4 bytes every 15
    // minutes gives 12.766, shown as 12.76. The warning starts above a quarter of the payload, 51
    // / 4 = 12.75, which falls between these two rows.
    QTest::newRow("new page") << false << QList<QByteArray>{}
                              << " Modbus Frames: 0/49, Radio Load: 0%" << false;
    // 24 registers every 4 minutes: 50 / 4 = 12.5 B/min.
    QTest::newRow("LoRaWAN 12.5") << false << QList<QByteArray>{frameRecord("03010000" "0118", "0000040000")}
        << " Modbus Frames: 1/49, Radio Load: 24%\n(12.5 / 51 bytes per min  available) " << false;
    // And 1 register every 15 minutes: 12.77 B/min.
    QTest::newRow("LoRaWAN above 12.75")
        << false << QList<QByteArray>{frameRecord("03010000" "0118", "0000040000"), frameRecord("03010000" "0201", "00000f0000")}
        << " Modbus Frames: 2/49, Radio Load: 25%\n(12.76 / 51 bytes per min  available) " << true;
    // The first mode byte 01 marks a frame sent on a condition. It counts as a frame but has no
    // period, so it adds nothing to the load.
    QTest::newRow("conditional only") << false << QList<QByteArray>{frameRecord("03010000" "0118", "0101000000")}
        << " Modbus Frames: 1/49, Radio Load: 0%\n(0 / 51 bytes per min  available) " << false;
    // 2 registers every 10 minutes: 6 / 10 = 0.6 B/min.
    QTest::newRow("Sigfox 0.6") << true << QList<QByteArray>{frameRecord("03010000" "0102", "00000a0000")}
        << " Modbus Frames: 1/49, Radio Load: 50%\n(36 / 72 bytes per hour available) " << false;
    // With no frames at all the line stays short: the second part, with the bytes available, is
    // left out.
    QTest::newRow("Sigfox none") << true << QList<QByteArray>{}
        << " Modbus Frames: 0/49, Radio Load: 0%" << false;
}

void TestRailModV2::statistics()
{
    QFETCH(bool, sigfox);
    QFETCH(QList<QByteArray>, records);
    QFETCH(QString, text);
    QFETCH(bool, warning);
    auto page = offline();
    if (sigfox) {
        choose(page.get(), "comboBoxRadioMode", "Sigfox");
        QCOMPARE(child<WdgRailModTreeViewModbusFrameV2>(page.get(), "treeView_MmP1")->maxRadioPayload(), 12);
        // isHidden() tells whether the widget itself was hidden. isVisible() would be of no use
        // here, as it is false for all children of a page that is not on screen.
        QVERIFY(child<QComboBox>(page.get(), "comboBox_ExtendedSize")->isHidden());
    }
    // For an empty page nothing is loaded, not even a table of empty frames, so the text checked
    // is the one the page sets up by itself.
    if (!records.isEmpty())
        load(page.get(), frames(records));
    QCOMPARE(child<QLabel>(page.get(), "label_MmP1RadioLoad")->text(), text);
    QCOMPARE(!child<QLabel>(page.get(), "label_Warning")->isHidden(), warning);

    if (!sigfox && !records.isEmpty()) {
        // The extended payload always warns.
        choose(page.get(), "comboBox_ExtendedSize", "Activated (113 Bytes of payload)");
        QVERIFY(!child<QLabel>(page.get(), "label_Warning")->isHidden());
    }
}

void TestRailModV2::technologyAndExtendedSizeSetPayload()
{
    auto page = offline();
    auto *tree = child<WdgRailModTreeViewModbusFrameV2>(page.get(), "treeView_MmP1");
    choose(page.get(), "comboBox_ExtendedSize", "Activated (113 Bytes of payload)");
    QCOMPARE(tree->maxRadioPayload(), 115);
    choose(page.get(), "comboBoxRadioMode", "Sigfox");
    QCOMPARE(tree->maxRadioPayload(), 12);
    // The two limits go together: one radio frame every 10 minutes makes 6 in an hour, one every
    // minute makes 60. With Sigfox's 12 bytes, 6 an hour give the 72 bytes per hour of the
    // statistics line.
    QCOMPARE(tree->minPeriod(), 10);
    QCOMPARE(page->loadBudget(), 6);
    // Back to LoRaWAN, the payload follows the extended size it still shows.
    choose(page.get(), "comboBoxRadioMode", "LoRaWAN");
    QCOMPARE(tree->maxRadioPayload(), 115);
    QCOMPARE(tree->minPeriod(), 1);
    QCOMPARE(page->loadBudget(), 60);
    choose(page.get(), "comboBox_ExtendedSize", "Desactivated (49 Bytes of payload)");
    QCOMPARE(tree->maxRadioPayload(), 51);
}

void TestRailModV2::payloadFollowsChoice_data()
{
    QTest::addColumn<QList<OrqParam>>("config"); // in the order it arrives
    QTest::addColumn<int>("payload");
    QTest::addColumn<QString>("budget");

    // The radio records of each technology, as a page writes them.
    auto radio = [](const char *mode) {
        // The bytes come from a page on which the technology was chosen, not from literals, so the
        // rows hold just what a real choice writes in parameters 4 and 5.
        auto page = offline();
        choose(page.get(), "comboBoxRadioMode", QString::fromLatin1(mode));
        return QList<OrqParam>{OrqParam(4, writtenData(page.get(), 4), quint8(0)),
                               OrqParam(5, writtenData(page.get(), 5))};
    };
    const QList<OrqParam> lora = radio("LoRaWAN");
    const QList<OrqParam> sigfox = radio("Sigfox");
    const QList<OrqParam> extended{OrqParam(11, quint8(1))};
    const QList<OrqParam> normal{OrqParam(11, quint8(0))};
    // A file brings its keys sorted: the extended size before the radio.
    QTest::newRow("extended, then LoRaWAN") << extended + lora << 115
                                            << "/ 115 bytes per min  available) ";
    QTest::newRow("normal, then LoRaWAN") << normal + lora << 51 << "/ 51 bytes per min  available) ";
    QTest::newRow("extended, then Sigfox") << extended + sigfox << 12
                                           << "/ 72 bytes per hour available) ";
    // A device gives them by id: the radio first.
    QTest::newRow("LoRaWAN, then extended") << lora + extended << 115
                                            << "/ 115 bytes per min  available) ";
    QTest::newRow("Sigfox, then extended") << sigfox + extended << 12
                                           << "/ 72 bytes per hour available) ";
}

void TestRailModV2::payloadFollowsChoice()
{
    QFETCH(QList<OrqParam>, config);
    QFETCH(int, payload);
    QFETCH(QString, budget);
    auto page = offline();
    auto *tree = child<WdgRailModTreeViewModbusFrameV2>(page.get(), "treeView_MmP1");
    // The single frame is needed for the checks below: without one the tree has no radio row to
    // read and the statistics line has no second part.
    load(page.get(), config + frames({frameRecord("03010000" "0101", "00000a0000")}));
    QCOMPARE(tree->maxRadioPayload(), payload);
    // Column 4 of a radio row gives the bytes used by the data, without the two bytes of overhead
    // on either side. One register uses 2, out of 49, 113 or 10 for limits of 51, 115 and 12.
    QCOMPARE(tree->model()->index(0, 4).data().toString(),
             QStringLiteral("Byte used: 2/%1").arg(payload - 2));
    const QString line = child<QLabel>(page.get(), "label_MmP1RadioLoad")->text();
    QVERIFY2(line.endsWith(budget), qPrintable(line));
}

void TestRailModV2::zeroPeriodStatistics_data()
{
    QTest::addColumn<bool>("sigfox");
    QTest::addColumn<bool>("warning");
    // A period of zero has no finite load, so the page cannot compare it with a limit: it warns
    // under LoRaWAN and shows no warning under Sigfox.
    QTest::newRow("LoRaWAN") << false << true;
    QTest::newRow("Sigfox") << true << false;
}

void TestRailModV2::zeroPeriodStatistics()
{
    QFETCH(bool, sigfox);
    QFETCH(bool, warning);
    auto page = offline();
    if (sigfox)
        choose(page.get(), "comboBoxRadioMode", "Sigfox");
    // A periodic radio frame of 0 H 0 Min, as only a device gives it.
    load(page.get(), frames({frameRecord("03010000" "0101", "0000000000"),
                             frameRecord("83010000" "0101", "0000000000")}));
    QCOMPARE(child<QLabel>(page.get(), "label_MmP1RadioLoad")->text(),
             QStringLiteral(" Modbus Frames: 2/49, Radio Load: cannot be computed\n"
                            "(a periodic radio frame is sent every 0H 0Min) "));
    QCOMPARE(!child<QLabel>(page.get(), "label_Warning")->isHidden(), warning);
    // Nothing can be added to it; the dialog is never shown.
    auto *tree = child<WdgRailModTreeViewModbusFrameV2>(page.get(), "treeView_MmP1");
    // Selects the first Modbus frame inside the first radio frame; a child index is built from its
    // radio row as parent. onNewModbus() works from this selection.
    tree->setCurrentIndex(tree->model()->index(0, 1, tree->model()->index(0, 0)));
    tree->onNewModbus();
    QCOMPARE(boxes->last().title, QStringLiteral("Maximum Load"));
    // One box in total: the refusal is not followed by a second message or by the dialog for a new
    // frame.
    QCOMPARE(boxes->count(), 1);
}

void TestRailModV2::frenchTexts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    // Installed before the page is built, because the page takes its texts from the translator in
    // place at that moment. It is removed at the end, so that later tests find the English texts
    // they search for.
    QCoreApplication::installTranslator(&french);
    auto page = offline();
    QCOMPARE(child<QGroupBox>(page.get(), "groupBox_serialParameters")->title(),
             QString::fromUtf8("Paramètres série"));
    QCOMPARE(page->paramName(15), QStringLiteral("Trame maître Modbus 1"));
    const QList<QString> names = page->paramNames().values();
    // The saved file uses these names as keys, as saveAndLoad() shows. Two parameters translated
    // to the same name would share one key and one of them would be lost.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());

    // The codecs go by translated texts: every code travels unchanged.
    const QList<OrqParam> config = {OrqParam(3, quint8(13)), OrqParam(10, hex("7191")),
                                    OrqParam(11, quint8(1))};
    load(page.get(), config);
    QCOMPARE(current(page.get(), "comboBox_RsParity"), QStringLiteral("Impaire"));
    for (const OrqParam &p : config)
        QCOMPARE(writtenData(page.get(), p.param()).toHex(), p.data().toHex());
    // The value read was 7191, with 2 stop bits. Choosing even parity changes the parity bits from
    // 1 to 2 and also moves the stop bits from 0x80 to 0x40, which turns 0x91 into 0x52.
    choose(page.get(), "comboBox_RsParity", QStringLiteral("Paire"));
    // Even with 8 data bits takes one stop bit.
    QCOMPARE(writtenData(page.get(), 10).toHex(), QByteArray("7152"));
    QCoreApplication::removeTranslator(&french);
}

void TestRailModV2::frenchFitsMinimumSize()
{
    FitCheck::FrenchFrame french;
    auto *page = OrqPage::create<OrqRailModV2>(33, 0, 0x400, 14).release();
    // The page is measured while shown in its frame, and settle() comes after the load, so that
    // the line is checked with the two-part text and not with the short one of an empty page.
    QVERIFY(french.show(page));
    // 24 registers every 4 minutes: a load of 24 %.
    load(page, frames({frameRecord("03010000" "0118", "0000040000")}));
    french.settle();
    auto *line = child<QLabel>(page, "label_MmP1RadioLoad");
    QVERIFY2(line->text().contains(QStringLiteral("24%")), qPrintable(line->text()));
    QStringList cut = FitCheck::brokenLines(line);
    // A combo shows one item at a time, so the items of these two are checked as a whole and not
    // just the current one.
    for (const char *name : {"comboBox_KeepAlive", "comboBox_ExtendedSize"})
        cut << FitCheck::cutItems(child<QComboBox>(page, name));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

// ---- Against the emulated gateway --------------------------------------------------------

void TestRailModV2::plugReadEditApply()
{
    fillDevice(dev);
    auto page = plug(dev);
    QCOMPARE(page->orqType(), 33);
    QVERIFY(child<QGroupBox>(page.get(), "groupBoxDebugRs")->isEnabled());
    QCOMPARE(current(page.get(), "comboBox_KeepAlive"), QStringLiteral("Once every 4 hours"));
    QCOMPARE(current(page.get(), "comboBox_RsBaudrate"), QStringLiteral("9600 bps"));
    QCOMPARE(current(page.get(), "comboBox_RsParity"), QStringLiteral("Even"));
    QCOMPARE(child<QDoubleSpinBox>(page.get(), "doubleSpinBox_TimeoutMaster")->value(), 1.0);
    auto *tree = child<WdgRailModTreeViewModbusFrameV2>(page.get(), "treeView_MmP1");
    // Two Modbus frames but one radio frame, since the second record starts with 0x84. Together
    // they hold 4 registers, so 2 + 8 = 10 bytes every 10 minutes: 1 byte per minute, and 1 / 51
    // is cut to 1%.
    QCOMPARE(tree->frameCount(), 2);
    QCOMPARE(tree->radioFrameCount(), 1);
    QCOMPARE(child<QLabel>(page.get(), "label_MmP1RadioLoad")->text(),
             QStringLiteral(" Modbus Frames: 2/49, Radio Load: 1%\n(1 / 51 bytes per min  available) "));

    choose(page.get(), "comboBox_RsBaudrate", "57600 bps");
    child<QDoubleSpinBox>(page.get(), "doubleSpinBox_TimeoutMaster")->setValue(32.3);
    // Index (0, 0) without a parent is the radio frame itself, not one of the Modbus frames in it.
    tree->setCurrentIndex(tree->model()->index(0, 0));
    tree->onDelete();
    // Forgets earlier writes, so that the log holds just those of apply().
    dev->clearWrites();
    QCOMPARE(page->apply(), 0);
    // Just the rate changed, from 3 (9600) to 6 (57600): the line type in byte 0 and the whole of
    // byte 1 stay as the device gave them.
    QCOMPARE(dev->param(10).toHex(), QByteArray("6152"));
    QCOMPARE(dev->param(13).toHex(), QByteArray("2c7e"));
    QCOMPARE(dev->param(15).left(14), QByteArray(14, '\0'));
    QCOMPARE(dev->param(3).toHex(), QByteArray("0b"));
    QCOMPARE(dev->restartCount(), 0);
    QCOMPARE(boxes->count(), 0);
}

void TestRailModV2::readThenApplyChangesNothing()
{
    // The values set after this call replace some of the defaults with ones the page cannot
    // display. The page must keep what it read for them, because an apply also writes parameters
    // nobody edited.
    fillDevice(dev);
    dev->setParam(3, hex("04"));  // no item in the page's combo
    dev->setParam(11, hex("07")); // no item either
    dev->setParam(10, hex("f1c3")); // baud, parity and stop codes the combos cannot show
    // A frame the rows cannot show whole, and one after the end of the table.
    dev->setParam(17, frameRecord("87020000" "0101", "0103f00900"), true);
    // Parameter 18, the fourth frame, stays all zeros and so ends the table; this one is the fifth
    // and lies behind that gap.
    dev->setParam(19, frameRecord("03050000" "0101", "0000050000"), true);
    auto page = plug(dev);
    const QMap<quint8, QByteArray> before = PageKit::deviceStore(dev);
    dev->clearWrites();
    QCOMPARE(page->apply(), 0);
    // Makes sure that apply() really wrote something; a page that sent nothing would pass the
    // comparison below without proving anything.
    QVERIFY(!dev->writes().isEmpty());
    const QMap<quint8, QByteArray> after = PageKit::deviceStore(dev);
    // The id is put in front of the data so that a failure names the parameter that changed.
    for (quint8 id : before.keys())
        QCOMPARE(QString::number(id) + ":" + after.value(id).toHex(),
                 QString::number(id) + ":" + before.value(id).toHex());
    QCOMPARE(boxes->count(), 0);
}

void TestRailModV2::saveAndLoad()
{
    fillDevice(dev);
    auto page = plug(dev);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("railmod.oqf"));
    QFile file(path);
    QCOMPARE(page->saveToFile(&file), 0);
    const QList<OrqParam> saved = written(page.get());

    QFile check(path);
    QVERIFY(check.open(QIODevice::ReadOnly));
    const QJsonObject params =
        QJsonDocument::fromJson(check.readAll()).object().value(QStringLiteral("params")).toObject();
    // One entry for each parameter written, stored under its name; an equal count shows that no
    // two names met. Each entry carries the id and the data in hex, here those of parameter 16,
    // the second frame.
    QCOMPARE(params.size(), saved.size());
    const QJsonObject frame = params.value(QStringLiteral("Modbus master frame 2")).toObject();
    QCOMPARE(frame.value(QStringLiteral("param")).toInt(), 16);
    QCOMPARE(frame.value(QStringLiteral("data")).toString(),
             QString::fromLatin1(frameRecord("84112c01" "0c01", "00000a0000").toHex()));

    // The page is changed in both the serial line and the frame table, and the check below proves
    // that it differs, so that the load has something to restore.
    choose(page.get(), "comboBox_RsBaudrate", "1200 bps");
    auto *tree = child<WdgRailModTreeViewModbusFrameV2>(page.get(), "treeView_MmP1");
    tree->clearFrames();
    QVERIFY(written(page.get()) != saved);
    QFile again(path);
    QCOMPARE(page->loadFromFile(&again, false), saved.size());
    QCOMPARE(written(page.get()), saved);
    QCOMPARE(tree->frameCount(), 2);

    // The same file must also fill a page that has never seen a device.
    auto copy = offline();
    QFile third(path);
    QCOMPARE(copy->loadFromFile(&third, false), saved.size());
    QCOMPARE(written(copy.get()), saved);
    QCOMPARE(boxes->count(), 0);
}

void TestRailModV2::savedFileReopens_data()
{
    QTest::addColumn<QString>("technology");
    QTest::addColumn<QString>("extended");
    QTest::newRow("LoRaWAN, extended") << "LoRaWAN" << "Activated (113 Bytes of payload)";
    QTest::newRow("LoRaWAN, normal") << "LoRaWAN" << "Desactivated (49 Bytes of payload)";
    QTest::newRow("Sigfox, extended chosen before") << "Sigfox" << "Activated (113 Bytes of payload)";
}

void TestRailModV2::savedFileReopens()
{
    QFETCH(QString, technology);
    QFETCH(QString, extended);
    // Tree, limits and statistics line of a page, as one text.
    auto state = [](OrqRailModV2 *page) {
        auto *tree = child<WdgRailModTreeViewModbusFrameV2>(page, "treeView_MmP1");
        const QAbstractItemModel *m = tree->model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex radio = m->index(r, 0);
            out << radio.data().toString() + QLatin1Char('|') + m->index(r, 4).data().toString();
            for (int k = 0; k < m->rowCount(radio); ++k) {
                QStringList cells;
                for (int c = 1; c < m->columnCount(); ++c)
                    cells << m->index(k, c, radio).data().toString();
                out << cells.join(QLatin1Char(','));
            }
        }
        return out << QStringLiteral("%1 bytes, %2 min, load %3")
                          .arg(tree->maxRadioPayload())
                          .arg(tree->minPeriod())
                          .arg(double(tree->load()))
                   << child<QLabel>(page, "label_MmP1RadioLoad")->text()
                   << (child<QLabel>(page, "label_Warning")->isHidden() ? "no warning" : "warning");
    };
    auto page = offline();
    // The extended size is set before the technology, because Sigfox hides its combo. In the third
    // row the file thus holds an extended size that must not raise the 12-byte limit when it is
    // opened again.
    choose(page.get(), "comboBox_ExtendedSize", extended);
    choose(page.get(), "comboBoxRadioMode", technology);
    // The first two records share a radio frame: 4 registers and 1 register make 2 + 10 = 12
    // bytes, exactly the limit of Sigfox, and 0x14 is 20 minutes, above its shortest period of 10.
    // The third starts its own radio frame and is sent on a condition.
    load(page.get(), frames({frameRecord("03010000" "0104", "0000140000"),
                             frameRecord("84020000" "0101", "0000140000"),
                             frameRecord("01030000" "0210", "0101000900")}));
    const QStringList before = state(page.get());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("railmod.oqf")));
    QCOMPARE(page->saveToFile(&file), 0);

    auto copy = offline();
    QFile again(dir.filePath(QStringLiteral("railmod.oqf")));
    QCOMPARE(copy->loadFromFile(&again, false), written(page.get()).size());
    QCOMPARE(state(copy.get()), before);
    QCOMPARE(written(copy.get()), written(page.get()));
    QCOMPARE(boxes->count(), 0);
}

void TestRailModV2::testRequestReachesSlave()
{
    // Slave 17 is 0x11, the one addressed by the first record of fillDevice(), and registers 107
    // to 109 are the three it reads. The server is declared before the page and so outlives it, as
    // the responder below keeps a reference to it.
    ModbusRtuServer server(17);
    QVERIFY2(server.isValid(), qPrintable(server.errorString()));
    server.setHoldingRegister(107, 0x1234);
    server.setHoldingRegister(108, 0x5678);
    server.setHoldingRegister(109, 0x9abc);
    dev->setFieldBusResponder([&server](const QByteArray &bytes) { return server.exchange(bytes); });
    fillDevice(dev);
    auto page = plug(dev);
    child<QDoubleSpinBox>(page.get(), "doubleSpinBox_TimeoutMaster")->setValue(2.0);

    auto *tree = child<WdgRailModTreeViewModbusFrameV2>(page.get(), "treeView_MmP1");
    tree->setCurrentIndex(tree->model()->index(0, 1, tree->model()->index(0, 0)));
    tree->onTest();
    QCOMPARE(dev->fieldBusSent().size(), 1);
    // The record becomes a Modbus RTU request: slave 11, function 03, address 006b and count 0003,
    // now with the high byte first, then the two CRC bytes. The record itself stores the address
    // the other way round, as 6b00.
    QCOMPARE(dev->fieldBusSent().at(0).toHex(), QByteArray("1103006b00037687"));
    // The slave's answer comes back through command 11 into the terminal.
    auto *terminal = child<QTextBrowser>(page.get(), "textBrowser");
    // The answer is slave, function, a byte count of 6 and the three registers. It shows up after
    // a later poll of the line, so the test waits; 5 s leave room for more than one poll at the
    // usual 2 s.
    QTRY_VERIFY_WITH_TIMEOUT(terminal->toPlainText().contains(QLatin1String("[Rx] -> [11][03][06][123456789abc]")), 5000);
    QVERIFY(!terminal->toPlainText().contains(QLatin1String("Timeout")));
}

void TestRailModV2::terminalPollsOnceRead_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("save to file") << "save";
    QTest::newRow("apply that fails") << "apply";
    QTest::newRow("restore of defaults that fails") << "restore";
    QTest::newRow("read") << "read";
}

void TestRailModV2::terminalPollsOnceRead()
{
    QFETCH(QString, action);
    fillDevice(dev);
    auto page = plug(dev);
    // Started by the read: the line is polled every 2 s; after the first poll, sooner.
    child<WdgUartTerm>(page.get(), "wdgUartTerm_DebugRs")->setPollInterval(200);
    // A first poll has to be seen before the action, to show that polling was running and that the
    // action is what could have stopped it.
    QTRY_VERIFY_WITH_TIMEOUT(countCommands(dev, 11) > 0, 5000);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (action == QLatin1String("save")) {
        QFile file(dir.filePath(QStringLiteral("railmodv2.oqf")));
        QCOMPARE(page->saveToFile(&file), 0);
    } else if (action == QLatin1String("apply")) {
        // The refusal makes apply() fail with -1, the case in which a page that resumes polling
        // just on success would stay silent.
        dev->refuseRequest(0, 3);
        QCOMPARE(page->apply(), -1);
    } else if (action == QLatin1String("restore")) {
        dev->setSysHandler(0x03, [](const QByteArray &) { return EmulatedDevice::SysAnswer::refuse(5); });
        page->restoreDefaults();
    } else {
        QCOMPARE(page->reload(), 0);
    }
    // Whatever the exchange gave, the terminal polls again afterwards.
    const int polls = countCommands(dev, 11);
    // The count was taken after the action, so polls made during it do not help: at least one new
    // request must follow.
    QTRY_VERIFY_WITH_TIMEOUT(countCommands(dev, 11) > polls, 6000);
}

void TestRailModV2::badFrameChunkFromDevice()
{
    fillDevice(dev);
    auto page = plug(dev);
    const QList<OrqParam> before = written(page.get());
    // A chunk of frame 1 at an offset past its record: reported, nothing changes.
    load(page.get(), {OrqParam(15, hex("0102"), 20)});
    QVERIFY(boxes->waitForBoxes(1));
    QCOMPARE(boxes->last().title, QStringLiteral("Modbus frames"));
    QVERIFY2(boxes->last().text.contains(QLatin1String("offset 20")), qPrintable(boxes->last().text));
    // The first six entries are the parameters outside the frame table, in the order that
    // registry() checks.
    QList<OrqParam> after = written(page.get());
    QCOMPARE(after.mid(0, 6), before.mid(0, 6));
}

void TestRailModV2::deleteAllAsks()
{
    fillDevice(dev);
    auto page = plug(dev);
    auto *tree = child<WdgRailModTreeViewModbusFrameV2>(page.get(), "treeView_MmP1");
    // The answer is given beforehand, because the call below returns after the question has been
    // closed. The slot is called by its name, as a string: renaming it would compile and fail here
    // at run time.
    boxes->answer(QMessageBox::No);
    QMetaObject::invokeMethod(page.get(), "on_pushButton_MmDeleteFrameP1_clicked");
    QCOMPARE(boxes->last().title, QStringLiteral("Delete all frames"));
    QCOMPARE(tree->frameCount(), 2);
    boxes->answer(QMessageBox::Yes);
    QMetaObject::invokeMethod(page.get(), "on_pushButton_MmDeleteFrameP1_clicked");
    QCOMPARE(tree->frameCount(), 0);
    QCOMPARE(child<QLabel>(page.get(), "label_MmP1RadioLoad")->text(),
             QStringLiteral(" Modbus Frames: 0/49, Radio Load: 0%"));
    // Nothing to delete: nothing asked.
    boxes->clear();
    QMetaObject::invokeMethod(page.get(), "on_pushButton_MmDeleteFrameP1_clicked");
    QCOMPARE(boxes->count(), 0);
}

void TestRailModV2::offlineTestSendsNothing()
{
    auto page = offline();
    // The same record and the same selection as in testRequestReachesSlave(), but on a page
    // without a link: onTest() must come back without showing a message.
    load(page.get(), frames({frameRecord("03116b00" "0c03", "00000a0000")}));
    auto *tree = child<WdgRailModTreeViewModbusFrameV2>(page.get(), "treeView_MmP1");
    tree->setCurrentIndex(tree->model()->index(0, 1, tree->model()->index(0, 0)));
    tree->onTest();
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(countCommands(dev, 10), 0);
}

// An edit of one serial combo writes that field as the combo shows it, so that a new
// read shows the edit, and leaves the other fields as read. Both gateway generations
// share the record.
void TestRailModV2::rsFieldEdit_data()
{
    QTest::addColumn<int>("orqType");
    QTest::addColumn<int>("rev");
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");

    // Both revisions, 0x337 (823) and 0x400 (1024), are above the 802 limit of rsDecode_data(), so
    // the line type decodes in the same way for both.
    for (const auto &model : {qMakePair(6, 0x337), qMakePair(33, 0x400)}) {
        const QString name = QString::number(model.first);
        // Rates 8 to 15 read as 19200 bps: bit 7 goes with an edit of the rate.
        QTest::newRow(qPrintable(name + " rate from code 12")) << model.first << model.second
            << QByteArray::fromHex("c141") << "comboBox_RsBaudrate" << "1200 bps" << QByteArray::fromHex("0141");
        // Bit 5 of byte 1 reads as 8 data bits: it goes with an edit of the data bits.
        QTest::newRow(qPrintable(name + " 7 data bits from bit 5")) << model.first << model.second
            << QByteArray::fromHex("4161") << "comboBox_RsDatabit" << "7 bits" << QByteArray::fromHex("4141");
        // In c141 the rate code is 12, which the combo shows as 19200 bps. An edit of the parity
        // must change just the last bits, 41 to 42, and not replace the code 12 by the 4 that the
        // shown text stands for.
        QTest::newRow(qPrintable(name + " parity keeps the rate read")) << model.first << model.second
            << QByteArray::fromHex("c141") << "comboBox_RsParity" << "Even" << QByteArray::fromHex("c142");
    }
}

void TestRailModV2::rsFieldEdit()
{
    QFETCH(int, orqType);
    QFETCH(int, rev);
    QFETCH(QByteArray, read);
    QFETCH(QString, combo);
    QFETCH(QString, text);
    QFETCH(QByteArray, written);

    std::unique_ptr<OrqObject> page(
        createOfflinePage(nullptr, quint32(orqType), 0, quint32(rev), orqType == 33 ? 14 : 5));
    QVERIFY(page);
    PageKit::load(page.get(), {OrqParam(10, read)});
    QCOMPARE(PageKit::writtenData(page.get(), 10).toHex(), read.toHex());
    auto *c = child<QComboBox>(page.get(), qPrintable(combo));
    c->setCurrentIndex(c->findText(text));
    // Qt emits activated when a user picks an item, not when code sets the index. It is emitted by
    // hand so that a page that listens to this signal sees the change as a user's edit.
    emit c->activated(c->currentIndex());
    QCOMPARE(PageKit::writtenData(page.get(), 10).toHex(), written.toHex());

    std::unique_ptr<OrqObject> again(
        createOfflinePage(nullptr, quint32(orqType), 0, quint32(rev), orqType == 33 ? 14 : 5));
    // A new page, with no memory of the bytes read before, must show the text that was chosen when
    // it gets just the bytes written.
    PageKit::load(again.get(), {OrqParam(10, written)});
    QCOMPARE(child<QComboBox>(again.get(), qPrintable(combo))->currentText(), text);
}

// With Qt Widgets in use this main creates a QApplication, which the pages need for their widgets.
// The moc output is included below because the Q_OBJECT class is declared in a source file and not
// in a header.
QTEST_MAIN(TestRailModV2)
#include "tst_railmodv2.moc"
