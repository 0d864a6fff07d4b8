/*
 * Drives an OrqRailHub page in two ways: offline, by loading parameters and comparing the bytes it
 * would write back, and plugged into an emulated device. In the plugged tests a poll cycle goes
 * from the page to the emulated device, whose hub handler passes the request to a libmodbus slave
 * and hands its answer back, sometimes spoilt on the way. Qt Test calls init and cleanup around
 * each test function and data row, so the device and the dialog helper are new each time. A
 * plugged test fills the device and sets its hub handler first, then creates the page, because
 * creating it reads the parameters and starts the poll. Counts of requests and writes are taken as
 * differences, or after clearWrites, since that first read leaves traffic of its own.
 */
#include <QtTest>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QComboBox>
#include <QInputDialog>
#include <QJsonObject>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeView>

#include <functional>
#include <memory>

#include "catalogue/OrqList.h"
#include "pages/modbus/ModbusRtu.h"
#include "pages/modbus/OrqRailHub.h"
#include "pages/modbus/RsParameters.h"
#include "pages/modbus/WdgHubList.h"
#include "pages/modbus/WdgHubModTable.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/ModalHelper.h"
#include "support/ModbusRtuServer.h"
#include "support/PageKit.h"

// An answer of the Modbus slave as the hub passes it on, spoilt.
using HubFault = std::function<QByteArray(const QByteArray &)>;
// Lets a HubFault travel in a QVariant, which is how addColumn and QFETCH carry the lambdas of
// pollSkipsBadAnswers_data to the test.
Q_DECLARE_METATYPE(HubFault)

// The hub page: its Modbus requests and answer checks, the serial-line codec, its
// parameters, and the register poll against an emulated hub whose Modbus answers come
// from a real libmodbus RTU slave.
class TestRailHub : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // parameters or write records left by another.
    void init();
    void cleanup();

    // Qt Test finds the tests among the private slots by name. A slot ending in _data runs first
    // and fills the table for its namesake, which then runs once per row.
    void readRequest_data();
    void readRequest();
    void requestAcceptedByLibmodbus();
    void answerCheck_data();
    void answerCheck();
    void rsDecode_data();
    void rsDecode();
    void rsEdits_data();
    void rsEdits();

    void registry();
    void form();
    void writtenOrder();
    void pollFollowsLoadsAndApplies();
    void allowListFromConfiguration();
    void denyListFromConfiguration();
    void frenchTexts();

    void pollKnownAndNewProducts();
    void pollSkipsBadAnswers_data();
    void pollSkipsBadAnswers();
    void pollWithoutProducts();
    void denyListStopsAtZero();
    void denyListShortAnswer();
    void userApplyWaitsForCycle();
    void clearDenyList();
    void hubControlsDuringApply_data();
    void hubControlsDuringApply();
    void refusedProductWarnedOnce();
    void deviceErrorShownOnce();
    void tickSkippedWhileBusy();
    void readThenApplyChangesNothing();
    void refusedApplyKeepsPolling();
    void pollSlaveAddress_data();
    void pollSlaveAddress();
    void offlineEditsKept();
    void saveAndLoad();
    void defaultConfig();
    void listEditAfterFailedRead_data();
    void listEditAfterFailedRead();
    void removeAllWhileNewProductAnswers();
    void otherSizesGoBackAsRead_data();
    void otherSizesGoBackAsRead();

private:
    // Owned by the fixture, from init to cleanup. Pages created by a test are locals of that test
    // and are gone before cleanup deletes the device.
    EmulatedDevice *dev = nullptr;
    // Answers and records the modal boxes the page opens. It may be null at cleanup:
    // tickSkippedWhileBusy deletes it early to keep a box open.
    ModalHelper *boxes = nullptr;
};

using namespace PageKit;

namespace {

// A page without a device behind it. The third argument is the hub's revision, which rsDecode
// varies; 1 keeps the older reading of the serial type.
std::unique_ptr<OrqRailHub> offline()
{
    return OrqPage::create<OrqRailHub>(30, 0, 1, 14);
}

WdgHubList *hubList(QObject *page) { return child<WdgHubList>(page, "wdg_List"); }

// The user adds a device through the list's menu, typing `id`.
void addDevice(ModalHelper *boxes, QObject *page, const QString &id)
{
    // The answer has to be in place before the menu action runs, because the input dialog is modal
    // and the call below returns after it is closed. A failing QVERIFY in here leaves the lambda,
    // not the test.
    boxes->answerWith([id](QWidget *w) {
        auto *dialog = qobject_cast<QInputDialog *>(w);
        QVERIFY(dialog);
        dialog->setTextValue(id);
        dialog->accept();
    });
    hubList(page)->onMenuAddDevice();
}
WdgHubModTable *table(QObject *page) { return child<WdgHubModTable>(page, "wdg_ModTable"); }

// Cell of child row k of device row n of the register table.
QString registerCell(QObject *page, int n, int k, int column)
{
    auto *view = child<QTreeView>(table(page), "treeView_ModTable");
    auto *model = qobject_cast<QStandardItemModel *>(view->model());
    const QStandardItem *device = model ? model->item(n, 0) : nullptr;
    const QStandardItem *cell = device ? device->child(k, column) : nullptr;
    return cell ? cell->text() : QStringLiteral("<none>");
}
// Columns of a child row: the raw register as text, such as "0007" or "NA" before a read, and next
// to it the meaning, such as "21.5 °C".
const int ValueColumn = 3;
const int DecodedColumn = 4;

// Counts the rows that hold an entry in column 1. The model's own row count would not do, as rows
// without data there must not count as denied devices.
int denyRows(QObject *page)
{
    auto *view = child<QTreeView>(hubList(page), "treeView_DenyDevice");
    int rows = 0;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        rows += view->model()->index(r, 1).data().isValid() ? 1 : 0;
    return rows;
}

// The order type, baud rate, data bits, parity, stop bits is shared with comboTexts and with the
// combo column of rsEdits_data; all three must change together.
RsParameters::Combos combos(QObject *page)
{
    return {child<QComboBox>(page, "comboBox_RsType"), child<QComboBox>(page, "comboBox_RsBaudrate"),
            child<QComboBox>(page, "comboBox_RsDatabit"), child<QComboBox>(page, "comboBox_RsParity"),
            child<QComboBox>(page, "comboBox_RsStopbit")};
}

QStringList comboTexts(QObject *page)
{
    const RsParameters::Combos c = combos(page);
    return {c.type->currentText(), c.baud->currentText(), c.dataBits->currentText(),
            c.parity->currentText(), c.stopBits->currentText()};
}

// Appends the CRC low byte first, as Modbus RTU sends it: the request 01 03 00 00 00 0a has the
// CRC 0xCDC5 and ends in c5 cd. A spoilt frame gets a valid CRC this way, so that a later check
// has to catch it.
QByteArray withCrc(QByteArray frame)
{
    const quint16 crc = ModbusReadRequest::crc16(frame);
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    return frame;
}

// Products of the hub: identifier, model number and one value, in the slave's registers.
struct Product
{
    // Spread over two registers, high word first: 0x0012ABCD becomes 0x0012 and 0xABCD.
    quint32 id;
    // Decides how the table shows register 8: 0x0866 reads as 21.5 °C under model 0x16, while 300
    // under model 0x13 stays a plain number.
    quint16 model;
    quint16 first; // register 8
};

// Writes one register block per product, at the address the page itself computes for index i, the
// first being 30011. Register 6 holds a signed value: -90 is stored as 0xFFA6 and the page shows
// it as -90 dBm.
void putProducts(ModbusRtuServer *server, const QList<Product> &products)
{
    for (int i = 0; i < products.size(); ++i) {
        const int base = WdgHubModTable::registerAddress(i);
        const Product &p = products.at(i);
        server->setHoldingRegister(base + 0, quint16(p.id >> 16));
        server->setHoldingRegister(base + 1, quint16(p.id & 0xFFFF));
        server->setHoldingRegister(base + 2, 3600);
        server->setHoldingRegister(base + 4, p.model);
        server->setHoldingRegister(base + 6, quint16(-90));
        server->setHoldingRegister(base + 8, p.first);
    }
}

// A hub of the given slave address and allow list, read as the main window does.
void fillHub(EmulatedDevice *dev, quint8 slave, const QList<quint32> &allow)
{
    // The same type 30, revision 1 and last argument 14 that offline() uses, so both kinds of page
    // work under the same rules.
    dev->setIdentity(30, 1, 14, 0x0102, hex("0102030405060708"));
    dev->setParam(10, hex("3150"));
    // Taken from an untouched offline page, so the radio record is one the page can read. The flag
    // marks it as a buffered record, the kind that registry expects for parameter 4 alone.
    dev->setParam(4, writtenData(offline().get(), 4), true);
    dev->setParam(47, QByteArray(1, char(slave)));
    // Slots 15 to 46 are all set, with 0 past the end of the list. A 0 inside the given list stays
    // where it is and leaves an empty slot between filled ones.
    for (int r = 0; r < 32; ++r)
        dev->setParam(quint8(15 + r), OrqParam(0, quint32(r < allow.size() ? allow.at(r) : 0)).data());
    // The twelve deny slots start empty; a test that needs entries sets them after this call.
    for (quint8 id = 48; id <= 59; ++id)
        dev->setParam(id, QByteArray(4, '\0'));
}

// Parameters the device received, each once (a record may come in chunks).
int writtenIdCount(const EmulatedDevice *dev)
{
    // A set, because a record sent in chunks appears several times among the writes under one
    // identifier. A whole configuration gives 35: 32 list slots, the radio record, the slave
    // address and the serial line.
    QSet<quint8> ids;
    for (const OrqParam &p : dev->writes())
        ids.insert(p.param());
    return ids.size();
}

// Counts system requests by their first byte. The tests use 0x04 for reading a deny slot, 0x11 for
// the command that a poll cycle sends once, and 0x12 for clearing the deny list. Empty requests
// are passed over, as at(0) needs a byte.
int sysCount(const EmulatedDevice *dev, quint8 sub)
{
    int n = 0;
    for (const QByteArray &r : dev->sysRequests())
        n += !r.isEmpty() && quint8(r.at(0)) == sub ? 1 : 0;
    return n;
}

} // namespace

void TestRailHub::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

void TestRailHub::cleanup()
{
    // Deleting a null pointer does nothing, so this also works after a test that has already
    // removed the helper.
    delete boxes;
    boxes = nullptr;
    delete dev;
}

// ---- Modbus requests and answers -------------------------------------------------------

void TestRailHub::readRequest_data()
{
    QTest::addColumn<int>("slave");
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("10 holding registers") << 1 << 3 << 0 << 10 << hex("01030000000ac5cd");
    QTest::newRow("slave 17") << 17 << 3 << 0x6B << 3 << hex("1103006b00037687");
    // The block of the first product: address 30011 is 0x753b and 17 registers are 0x0011, both
    // high byte first. pollKnownAndNewProducts expects the very same bytes on the wire.
    QTest::newRow("hub block 0") << 1 << 3 << 30011 << 17 << hex("0103753b0011ee07");
}

void TestRailHub::readRequest()
{
    QFETCH(int, slave);
    QFETCH(int, function);
    QFETCH(int, address);
    QFETCH(int, quantity);
    QFETCH(QByteArray, bytes);
    QCOMPARE(ModbusReadRequest::build(quint8(slave), quint8(function), quint16(address),
                                      quint16(quantity))
                 .toHex(),
             bytes.toHex());
    // With no bytes to work on, the CRC keeps its start value.
    QCOMPARE(ModbusReadRequest::crc16(QByteArray()), quint16(0xFFFF));
}

void TestRailHub::requestAcceptedByLibmodbus()
{
    // The slave takes the page's request and its answer passes the page's checks.
    ModbusRtuServer server(1);
    QVERIFY2(server.isValid(), qPrintable(server.errorString()));
    putProducts(&server, {{0x0012ABCD, 0x16, 0x0866}});
    const QByteArray answer = server.exchange(ModbusReadRequest::build(1, 3, 30011, 17));
    // Three header bytes, 17 registers of two bytes and two CRC bytes make 39.
    QCOMPARE(answer.size(), 39);
    const ModbusReadAnswer read = ModbusReadAnswer::check(answer, 1, 3, 17);
    QCOMPARE(read.status, ModbusReadAnswer::Ok);
    // The answer's data starts at register 0 of the block, so register n lies at byte 2n: the
    // identifier fills bytes 0 to 3 and register 8 starts at byte 16.
    QCOMPARE(read.data.left(4).toHex(), QByteArray("0012abcd"));
    QCOMPARE(read.data.mid(16, 2).toHex(), QByteArray("0866"));
}

void TestRailHub::answerCheck_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("status");

    // 34 bytes are the 17 registers the check asks for, hence the byte count 0x22 in the headers
    // below.
    const QByteArray data(34, '\x11');
    const QByteArray good = withCrc(hex("010322") + data);
    QByteArray flipped = good;
    // Byte 38 is the last of the 39, the high byte of the CRC. Header and data stay right, so
    // nothing but the CRC can fail.
    flipped[38] = char(flipped[38] ^ 0x01);
    QTest::newRow("good") << good << int(ModbusReadAnswer::Ok);
    QTest::newRow("crc") << flipped << int(ModbusReadAnswer::BadCrc);
    QTest::newRow("slave") << withCrc(hex("020322") + data) << int(ModbusReadAnswer::BadSlave);
    // An exception answer carries the function with its top bit set, 0x83 for 3, and one code
    // byte. It is only five bytes long, yet it has to be reported by its function and not by its
    // length.
    QTest::newRow("exception") << withCrc(hex("018302")) << int(ModbusReadAnswer::BadFunction);
    QTest::newRow("function 4") << withCrc(hex("010422") + data) << int(ModbusReadAnswer::BadFunction);
    // Consistent in itself, as it says 32 bytes and carries 32, but the request for 17 registers
    // needs 34.
    QTest::newRow("byte count") << withCrc(hex("010320") + data.left(32)) << int(ModbusReadAnswer::BadCount);
    // A count that promises more than the answer carries: never read past its end.
    QTest::newRow("short") << withCrc(hex("010322") + data.left(10)) << int(ModbusReadAnswer::BadLength);
    // One byte more than the count announces. The CRC covers it and is valid, so the length check
    // has to notice it.
    QTest::newRow("long") << withCrc(hex("010322") + data + hex("00")) << int(ModbusReadAnswer::BadLength);
    // Shorter than the smallest answer, which has five bytes; there is no room for header, one
    // byte and CRC, so it is turned down before the CRC is looked at.
    QTest::newRow("four bytes") << hex("01032211") << int(ModbusReadAnswer::TooShort);
    QTest::newRow("empty") << QByteArray() << int(ModbusReadAnswer::TooShort);
}

void TestRailHub::answerCheck()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, status);
    const ModbusReadAnswer read = ModbusReadAnswer::check(answer, 1, 3, 17);
    QCOMPARE(int(read.status), status);
    // A rejected answer hands out no data at all, so a caller cannot pick up half a block. The
    // reason text is empty for a good answer and filled for the others.
    QCOMPARE(read.data.size(), status == ModbusReadAnswer::Ok ? 34 : 0);
    QCOMPARE(read.reason().isEmpty(), status == ModbusReadAnswer::Ok);
}

// ---- Serial line -------------------------------------------------------------------------

void TestRailHub::rsDecode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rev");
    QTest::addColumn<QStringList>("shown");

    // In 41 50 the high digit 4 of the first byte is the rate, 19200, and the low digit 1 the
    // type, RS485. In the second byte the top two bits are the stop bits, bit 4 stands for 8 data
    // bits and the lowest bits are the parity.
    QTest::newRow("19200 8N1") << hex("4150") << 1
                               << QStringList{"RS485", "19200 bps", "8 bits", "None", "1 stop bit"};
    // 31 82: rate 3 is 9600. 0x82 is 10 for two stop bits, bit 4 clear for 7 data bits, and parity
    // 2, which is even.
    QTest::newRow("9600 7E2") << hex("3182") << 1
                              << QStringList{"RS485", "9600 bps", "7 bits", "Even", "2 stop bits"};
    // Texts the hub's combos lack: no item shown.
    QTest::newRow("RS232") << hex("0050") << 1
                           << QStringList{"", "1200 bps", "8 bits", "None", "1 stop bit"};
    // Type 2 has no item in the combo, which therefore shows nothing. The other four fields are
    // still decoded from the same two bytes.
    QTest::newRow("SDI-12") << hex("2250") << 1
                            << QStringList{"", "4800 bps", "8 bits", "None", "1 stop bit"};
    // The same bytes as the "RS232" row, but from revision 802 on a type of 0 is shown as RS485.
    QTest::newRow("RS232 from 802") << hex("0050") << 802
                                    << QStringList{"RS485", "1200 bps", "8 bits", "None", "1 stop bit"};
    // A known rate that the hub's list lacks leaves the combo blank, whereas the unknown rate 15
    // of the next row is shown as 19200.
    QTest::newRow("57600") << hex("6150") << 1
                           << QStringList{"RS485", "", "8 bits", "None", "1 stop bit"};
    QTest::newRow("rate 15") << hex("f150") << 1
                             << QStringList{"RS485", "19200 bps", "8 bits", "None", "1 stop bit"};
    // 0xe3 has stop bits 3, bit 5 set with bit 4 clear, and parity 3. None of these has a meaning
    // here, and the page shows 1 stop bit, 8 bits and no parity instead.
    QTest::newRow("parity 3, bit 5, stop bits 3") << hex("01e3") << 1
                                                  << QStringList{"RS485", "1200 bps", "8 bits", "None", "1 stop bit"};
}

void TestRailHub::rsDecode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, rev);
    QFETCH(QStringList, shown);

    // Created here instead of through offline(), since the revision changes from row to row.
    const auto made = OrqPage::create<OrqRailHub>(30, 0, quint32(rev), 14);
    OrqRailHub &page = *made;
    load(&page, {OrqParam(10, bytes)});
    QCOMPARE(comboTexts(&page), shown);
    // Untouched, it goes back as read.
    QCOMPARE(writtenData(&page, 10).toHex(), bytes.toHex());
    // The encoder is asked directly as well. Both ways must give the bytes that were read, even
    // where a combo shows nothing or a substitute.
    QCOMPARE(page.encodeRsParameters().data().toHex(), bytes.toHex());
}

void TestRailHub::rsEdits_data()
{
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<int>("combo"); // type, baud, data bits, parity, stop bits
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");

    // Only the field of the edited combo may change: the rate digit goes from 4 to 3 and turns 41
    // into 31, while the type digit 1 and the second byte stay.
    QTest::newRow("9600") << hex("4150") << 1 << "9600 bps" << hex("3150");
    QTest::newRow("even") << hex("4150") << 3 << "Even" << hex("4152");
    QTest::newRow("7 bits") << hex("4150") << 2 << "7 bits" << hex("4140");
    // One stop bit is 01 in the top two bits and two are 10, so 0x50 becomes 0x90 and bit 4, the 8
    // data bits, is kept.
    QTest::newRow("2 stop bits") << hex("4150") << 4 << "2 stop bits" << hex("4190");
    // A field without an item keeps its bits when another one is edited.
    QTest::newRow("RS232 kept") << hex("0050") << 1 << "9600 bps" << hex("3050");
    // The combo shows no rate here, yet rate 6 stays in the first byte; the edit sets parity 1 and
    // turns 50 into 51.
    QTest::newRow("57600 kept") << hex("6150") << 3 << "Odd" << hex("6151");
    // Choosing an item replaces even a value that had none: the type digit goes from 0 to 1.
    QTest::newRow("RS232 set to RS485") << hex("0050") << 0 << "RS485" << hex("0150");
}

void TestRailHub::rsEdits()
{
    QFETCH(QByteArray, read);
    QFETCH(int, combo);
    QFETCH(QString, text);
    QFETCH(QByteArray, written);

    auto page = offline();
    load(page.get(), {OrqParam(10, read)});
    const RsParameters::Combos c = combos(page.get());
    // Indexed by the combo column of the table, so the order has to follow the comment there.
    QComboBox *box[] = {c.type, c.baud, c.dataBits, c.parity, c.stopBits};
    box[combo]->setCurrentIndex(box[combo]->findText(text));
    // findText gives -1 for a text the combo lacks, which would clear the selection. This check
    // stops the test there, before the written bytes are compared.
    QCOMPARE(box[combo]->currentText(), text);
    QCOMPARE(writtenData(page.get(), 10).toHex(), written.toHex());
}

// ---- Parameters ----------------------------------------------------------------------------

void TestRailHub::registry()
{
    auto page = offline();
    const QMap<quint8, QString> names = page->paramNames();
    // 32 allow slots from 15 to 46, 12 deny slots from 48 to 59, and the three single parameters
    // 4, 10 and 47.
    QCOMPARE(names.size(), 47);
    QCOMPARE(page->paramName(10), QStringLiteral("RS parameters"));
    QCOMPARE(page->paramName(4), QStringLiteral("Radio parameters"));
    QCOMPARE(page->paramName(47), QStringLiteral("Modbus slave address"));
    QCOMPARE(page->paramName(15), QStringLiteral("Concentrated device 1"));
    // The number in the name is the identifier less 14 for the allow list, and less 47 for the
    // deny list, so 59 is denied device 12.
    QCOMPARE(page->paramName(46), QStringLiteral("Concentrated device 32"));
    QCOMPARE(page->paramErrorText(46), QStringLiteral("Bad configuration for concentrated device 32"));
    QCOMPARE(page->paramName(48), QStringLiteral("Denied device 1"));
    QCOMPARE(page->paramErrorText(59), QStringLiteral("Bad configuration for denied device 12"));
    for (quint8 id : names.keys())
        QCOMPARE(page->isParamBuffered(id), id == 4);
}

void TestRailHub::form()
{
    auto page = offline();
    auto *tabs = child<QTabWidget>(page.get(), "tabWidget");
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Serial parameters"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Modbus parameters"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("Radio parameters"));
    // The state of a page that has loaded nothing. writtenOrder finds the same choice as the bytes
    // 01 50.
    QCOMPARE(comboTexts(page.get()),
             (QStringList{"RS485", "1200 bps", "8 bits", "None", "1 stop bit"}));
    QCOMPARE(combos(page.get()).baud->count(), 6);
    auto *slave = child<QSpinBox>(page.get(), "spinBox_modbusAddr");
    // The box cannot show 0, although a hub may hold it; pollSlaveAddress checks that a stored 0
    // still goes back as 0.
    QCOMPARE(qMakePair(slave->minimum(), slave->maximum()), qMakePair(1, 255));
    QVERIFY(!page->isPolling());
}

void TestRailHub::writtenOrder()
{
    auto page = offline();
    // The second argument is the row. Rows 0 and 2 are filled and row 1 is left out, to show that
    // a gap is kept and the list does not close up.
    hubList(page.get())->setAllowDevice(0x0012ABCD, 0);
    hubList(page.get())->setAllowDevice(0x11223344, 2);
    child<QSpinBox>(page.get(), "spinBox_modbusAddr")->setValue(200);

    // The 32 slots, the radio record, the slave address, the serial line; a slot without
    // a row is written as 0; the deny list never.
    const QList<OrqParam> out = written(page.get());
    QCOMPARE(out.size(), 35);
    for (int r = 0; r < 32; ++r)
        QCOMPARE(out.at(r).param(), quint8(15 + r));
    // List entries are written low byte first, so 0x0012ABCD gives cd ab 12 00. In the Modbus
    // registers the same identifier stands high word first.
    QCOMPARE(out.at(0).data().toHex(), QByteArray("cdab1200"));
    QCOMPARE(out.at(1).data().toHex(), QByteArray("00000000"));
    QCOMPARE(out.at(2).data().toHex(), QByteArray("44332211"));
    QCOMPARE(out.at(31).data().toHex(), QByteArray("00000000"));
    QCOMPARE(out.at(32).param(), quint8(4));
    // The radio record is the buffered one and, as it is sent whole here, starts at index 0.
    QVERIFY(out.at(32).isBuf());
    QCOMPARE(out.at(32).index(), quint8(0));
    QCOMPARE(out.at(33), OrqParam(47, hex("c8")));
    QCOMPARE(out.at(34), OrqParam(10, hex("0150")));
}

void TestRailHub::pollFollowsLoadsAndApplies()
{
    // Loading starts the poll, also with nothing to load; writing stops it.
    auto page = offline();
    const QList<OrqParam> before = written(page.get());
    load(page.get(), {});
    QVERIFY(page->isPolling());
    QCOMPARE(page->pollPeriod(), 10000);
    // Collecting the values to write is what stops the poll, as the next check shows. An empty
    // load must have left those values as they were.
    QCOMPARE(written(page.get()), before);
    QVERIFY(!page->isPolling());
    load(page.get(), {});
    // The page's own signals are emitted by hand, so that each effect on the poll is seen without
    // a device: the start of a device read stops it and the end of an apply starts it.
    emit page->cfgLoadFromDevice();
    QVERIFY(!page->isPolling());
    emit page->cfgApplyToDeviceEnd();
    QVERIFY(page->isPolling());
}

void TestRailHub::allowListFromConfiguration()
{
    auto page = offline();
    WdgHubList *list = hubList(page.get());
    // Slot 16 is missing from the load, so row 1 has to stay empty: a device's row follows from
    // its identifier, 15 for row 0 and 17 for row 2.
    load(page.get(), {OrqParam(15, quint32(0x0012ABCD)), OrqParam(17, quint32(0x11223344)),
                      OrqParam(47, quint8(9))});
    QCOMPARE(list->deviceId(0), quint32(0x0012ABCD));
    QCOMPARE(list->deviceId(1), quint32(0));
    QCOMPARE(list->deviceId(2), quint32(0x11223344));
    // Filled rows count, not the highest one: two devices sit in rows 0 and 2.
    QCOMPARE(table(page.get())->deviceCount(), quint8(2));
    QCOMPARE(child<QSpinBox>(page.get(), "spinBox_modbusAddr")->value(), 9);

    // A configuration with the first slot empty empties its row.
    load(page.get(), {OrqParam(15, quint32(0)), OrqParam(17, quint32(0x11223344))});
    QCOMPARE(list->deviceId(0), quint32(0));
    QCOMPARE(list->deviceId(2), quint32(0x11223344));
    QCOMPARE(table(page.get())->deviceCount(), quint8(1));
    QCOMPARE(writtenData(page.get(), 15).toHex(), QByteArray("00000000"));
    QCOMPARE(writtenData(page.get(), 17).toHex(), QByteArray("44332211"));
    // Showing a configuration applies nothing.
    QCOMPARE(boxes->count(), 0);
}

void TestRailHub::denyListFromConfiguration()
{
    auto page = offline();
    // The third entry has one byte where an identifier needs four, so it gives no row.
    load(page.get(), {OrqParam(48, quint32(0xA1)), OrqParam(49, quint32(0xA2)), OrqParam(50, hex("01"))});
    QCOMPARE(denyRows(page.get()), 2);
    // The deny list is read from the hub but is not part of what the page writes, so no identifier
    // from 48 up may appear.
    for (const OrqParam &p : written(page.get()))
        QVERIFY(p.param() < 48);
}

void TestRailHub::frenchTexts()
{
    QTranslator french;
    // The translator is installed before the page is created, so that the page's texts are looked
    // up in French from the start.
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    QCoreApplication::installTranslator(&french);
    auto page = offline();
    auto *tabs = child<QTabWidget>(page.get(), "tabWidget");
    QCOMPARE(tabs->tabText(0), QString::fromUtf8("Paramètres série"));
    QCOMPARE(page->paramName(15), QString::fromUtf8("Équipement concentré 1"));
    const QList<QString> names = page->paramNames().values();
    // The names have to differ in translation too, because a saved file uses them as keys; two
    // equal names would leave one entry for two parameters.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());

    // The serial line is read and written through the translated texts.
    load(page.get(), {OrqParam(10, hex("3182"))});
    // Parity 2 in 31 82. Choosing index 1 instead writes parity 1, so decoding and encoding must
    // not depend on the English texts.
    QCOMPARE(combos(page.get()).parity->currentText(), QStringLiteral("Paire"));
    combos(page.get()).parity->setCurrentIndex(1);
    QCOMPARE(writtenData(page.get(), 10).toHex(), QByteArray("3181"));
    QCoreApplication::removeTranslator(&french);
}

// ---- Register poll against the emulated hub ------------------------------------------------

void TestRailHub::pollKnownAndNewProducts()
{
    ModbusRtuServer server(1);
    QVERIFY2(server.isValid(), qPrintable(server.errorString()));
    // Five products for an allow list of three. The last two are unknown to the page, and the last
    // one has a model number the page has no name for.
    putProducts(&server, {{0xA1, 0x16, 0x0866}, {0xA2, 0x12, 0xFF38}, {0xA3, 0x13, 300},
                          {0xB4, 0x16, 0x1388}, {0xB5, 0x42, 7}});
    fillHub(dev, 1, {0xA1, 0xA2, 0xA3});
    // The handler plays the radio hub's Modbus side. The number given with it matches the products
    // written above, and the cycle sends that many requests.
    dev->emulateHub([&server](const QByteArray &r) { return server.exchange(r); }, 5);
    auto page = plug<OrqRailHub>(dev);
    QVERIFY(page->isPolling());
    QCOMPARE(table(page.get())->deviceCount(), quint8(3));
    // The device's write record is emptied, so that the isEmpty checks below speak for the poll
    // alone.
    dev->clearWrites();

    page->updateValues();
    QCOMPARE(dev->hubRequests().size(), 5);
    QCOMPARE(dev->hubRequests().first().toHex(), QByteArray("0103753b0011ee07"));
    // Known rows are read; new products join the lists without an apply.
    QCOMPARE(registerCell(page.get(), 1, 8, DecodedColumn), QString::fromUtf8("21.5 °C"));
    QCOMPARE(registerCell(page.get(), 1, 4, DecodedColumn), QStringLiteral("ZENTAAIR"));
    // 0xFF38 is -200 as a signed number, in hundredths of a degree -2 °C; 0x0866 in the first row
    // is 2150 and gives 21.5 °C.
    QCOMPARE(registerCell(page.get(), 2, 8, DecodedColumn), QString::fromUtf8("-2 °C"));
    QCOMPARE(registerCell(page.get(), 3, 8, DecodedColumn), QStringLiteral("300"));
    QCOMPARE(registerCell(page.get(), 3, 6, DecodedColumn), QStringLiteral("-90 dBm"));
    // New products take the next free rows, 3 and 4, in the order the hub reports them.
    QCOMPARE(hubList(page.get())->deviceId(3), quint32(0xB4));
    QCOMPARE(hubList(page.get())->deviceId(4), quint32(0xB5));
    QCOMPARE(table(page.get())->deviceCount(), quint8(5));
    // The cycle that finds a product only adds its row. Its registers are shown from the next
    // cycle on.
    QCOMPARE(registerCell(page.get(), 4, 8, ValueColumn), QStringLiteral("NA"));
    QVERIFY(dev->writes().isEmpty());

    // The next cycle reads them as known rows.
    page->updateValues();
    // 0x1388 is 5000, again in hundredths of a degree.
    QCOMPARE(registerCell(page.get(), 4, 8, DecodedColumn), QString::fromUtf8("50 °C"));
    QCOMPARE(registerCell(page.get(), 5, 4, DecodedColumn), QStringLiteral("Unknown"));
    // An unknown model still shows its raw registers as four hexadecimal digits.
    QCOMPARE(registerCell(page.get(), 5, 8, ValueColumn), QStringLiteral("0007"));
    QCOMPARE(table(page.get())->deviceCount(), quint8(5));
    QVERIFY(dev->writes().isEmpty());
    QCOMPARE(boxes->count(), 0);
}

void TestRailHub::pollSkipsBadAnswers_data()
{
    QTest::addColumn<HubFault>("fault");

    QTest::newRow("crc") << HubFault([](QByteArray a) {
        // One bit of the last CRC byte is flipped, and the CRC is left wrong on purpose. The rows
        // below that change header or length compute a new one.
        a[a.size() - 1] = char(a.at(a.size() - 1) ^ 0x40);
        return a;
    });
    QTest::newRow("slave") << HubFault([](QByteArray a) {
        // The answer comes from slave 2 while slave 1 was asked. The old CRC is cut off and a
        // valid one added, so the address is the one thing wrong.
        a[0] = 2;
        return withCrc(a.left(a.size() - 2));
    });
    QTest::newRow("byte count") << HubFault([](QByteArray a) {
        // The count becomes 32 and the last four bytes go, one register and the CRC. What remains
        // is 3 + 32 bytes, a sound frame for 16 registers instead of 17.
        a[2] = 0x20;
        return withCrc(a.left(a.size() - 4));
    });
    QTest::newRow("exception") << HubFault([](QByteArray) { return withCrc(hex("018302")); });
    // The count says 34 bytes; the answer carries 10 with a valid CRC.
    QTest::newRow("short") << HubFault([](QByteArray a) { return withCrc(a.left(13)); });
    // Four bytes are too few for an answer, and no CRC is added.
    QTest::newRow("four bytes") << HubFault([](QByteArray a) { return a.left(4); });
}

void TestRailHub::pollSkipsBadAnswers()
{
    QFETCH(HubFault, fault);

    ModbusRtuServer server(1);
    QVERIFY2(server.isValid(), qPrintable(server.errorString()));
    putProducts(&server, {{0xA1, 0x16, 0x0866}, {0xA2, 0x16, 0x0866}, {0xA3, 0x16, 0x0866}});
    fillHub(dev, 1, {0xA1, 0xA2, 0xA3});
    // Only the block of the second product is spoilt, so the rows before and after it show whether
    // the cycle goes on.
    const quint16 second = WdgHubModTable::registerAddress(1);
    // The handler refers to locals of this test. The page, which triggers it, is declared after
    // them and so is destroyed first.
    dev->emulateHub(
        [&](const QByteArray &r) {
            const QByteArray answer = server.exchange(r);
            // The start address stands in bytes 2 and 3 of the request, high byte first: 75 3b is
            // 30011.
            const quint16 address = quint16((quint8(r.at(2)) << 8) | quint8(r.at(3)));
            return address == second ? fault(answer) : answer;
        },
        3);
    auto page = plug<OrqRailHub>(dev);
    // Taken after plug, because the first read may already have asked for deny slots; the check
    // below uses the difference.
    const int denyReads = sysCount(dev, 0x04);
    page->updateValues();
    // The product is skipped, the others are read, the deny list too.
    QCOMPARE(registerCell(page.get(), 1, 8, DecodedColumn), QString::fromUtf8("21.5 °C"));
    QCOMPARE(registerCell(page.get(), 2, 8, ValueColumn), QStringLiteral("NA"));
    QCOMPARE(registerCell(page.get(), 2, 0, ValueColumn), QStringLiteral("NA"));
    QCOMPARE(registerCell(page.get(), 3, 8, DecodedColumn), QString::fromUtf8("21.5 °C"));
    // A product whose answer is bad keeps its row in the table; it only shows no values.
    QCOMPARE(table(page.get())->deviceCount(), quint8(3));
    QCOMPARE(sysCount(dev, 0x04) - denyReads, 1); // the first slot is empty
    QCOMPARE(boxes->count(), 0);
}

void TestRailHub::pollWithoutProducts()
{
    fillHub(dev, 1, {});
    dev->setParam(48, OrqParam(0, quint32(0xC1)).data());
    // No handler is needed when the hub reports no products, as the cycle then sends no Modbus
    // request.
    dev->emulateHub(nullptr, 0);
    auto page = plug<OrqRailHub>(dev);
    QCOMPARE(denyRows(page.get()), 1);
    // Changed in the device behind the page's back. The second row can only come from the cycle
    // reading the deny list again.
    dev->setParam(49, OrqParam(0, quint32(0xC2)).data());
    page->updateValues();
    QVERIFY(dev->hubRequests().isEmpty());
    QCOMPARE(denyRows(page.get()), 2);
}

void TestRailHub::denyListStopsAtZero()
{
    fillHub(dev, 1, {});
    dev->setParam(48, OrqParam(0, quint32(0xC1)).data());
    dev->setParam(49, OrqParam(0, quint32(0xC2)).data());
    // Placed after the empty slot 50, so a reader that did not stop at 0 would find it.
    dev->setParam(51, OrqParam(0, quint32(0xC4)).data());
    dev->emulateHub(nullptr, 0);
    auto page = plug<OrqRailHub>(dev);
    const int before = sysCount(dev, 0x04);
    page->updateValues();
    // 48, 49 and 50, which is empty: 51 is never asked.
    QCOMPARE(sysCount(dev, 0x04) - before, 3);
    // 0x04 is the read and 0x32 is 50, the slot whose 0 ended the reading.
    QCOMPARE(dev->sysRequests().last().toHex(), QByteArray("0432"));

    // Every slot filled: twelve reads, no more.
    for (quint8 id = 48; id <= 59; ++id)
        dev->setParam(id, OrqParam(0, quint32(0xD0 + id)).data());
    const int full = sysCount(dev, 0x04);
    page->updateValues();
    QCOMPARE(sysCount(dev, 0x04) - full, 12);
    // With no empty slot to end it, the reading stops at the list's own size, 48 to 59.
    QCOMPARE(denyRows(page.get()), 12);
}

void TestRailHub::denyListShortAnswer()
{
    fillHub(dev, 1, {});
    dev->emulateHub(nullptr, 0);
    auto page = plug<OrqRailHub>(dev);
    // Set after plug, so that only the cycle's reads get these answers.
    dev->setSysHandler(0x04, [](const QByteArray &args) {
        // The first slot answers with two bytes after the leading c2, where an entry has four.
        // Later slots would answer in full, so going on would show as more than one read.
        if (args.size() == 1 && quint8(args.at(0)) == 48)
            return EmulatedDevice::SysAnswer::ok(hex("c2aabb"));
        return EmulatedDevice::SysAnswer::ok(hex("c2aabbccdd"));
    });
    const int before = sysCount(dev, 0x04);
    page->updateValues();
    // A short entry ends the reading; nothing of it is shown.
    QCOMPARE(sysCount(dev, 0x04) - before, 1);
    QCOMPARE(denyRows(page.get()), 0);
    QCOMPARE(boxes->count(), 0);
}

void TestRailHub::userApplyWaitsForCycle()
{
    ModbusRtuServer server(1);
    QVERIFY2(server.isValid(), qPrintable(server.errorString()));
    putProducts(&server, {{0xA1, 0x16, 0x0866}, {0xA2, 0x16, 0x0866}});
    fillHub(dev, 1, {0xA1, 0xA2});
    // Null until plug has returned, so that requests made before then do not trigger the edit.
    QPointer<OrqRailHub> page;
    // -1 means the edit has not happened yet. It makes the handler act once, and the later
    // comparison with 0 also proves that it did act.
    int writesDuringCycle = -1;
    dev->emulateHub(
        [&](const QByteArray &r) {
            // The user edits the allow list while the cycle waits for the hub.
            if (page && writesDuringCycle < 0) {
                // Asks for an apply in the middle of an exchange. Writing at once would mix
                // parameter writes into the cycle that is waiting for its answer.
                page->onUpdateConf();
                writesDuringCycle = dev->writes().size();
            }
            return server.exchange(r);
        },
        2);
    auto owner = plug<OrqRailHub>(dev);
    page = owner.get();
    dev->clearWrites();
    page->updateValues();
    QCOMPARE(writesDuringCycle, 0);
    // The apply ran once the cycle let go of the link, and restarted the poll.
    QCOMPARE(writtenIdCount(dev), 35);
    // Two products were due, but one request was sent: the waiting apply ends the cycle before the
    // second product.
    QCOMPARE(dev->hubRequests().size(), 1);
    QVERIFY(page->isPolling());
    QCOMPARE(boxes->count(), 0);
}

void TestRailHub::clearDenyList()
{
    fillHub(dev, 1, {});
    dev->setParam(48, OrqParam(0, quint32(0xC1)).data());
    dev->emulateHub(nullptr, 0);
    auto page = plug<OrqRailHub>(dev);
    QCOMPARE(denyRows(page.get()), 1);
    // Asked while a cycle waits: sent once the cycle is over, never in its middle.
    int clearsDuringCycle = -1;
    // The handler answers the command that opens the cycle, so the button is clicked while the
    // page waits for that answer.
    dev->setSysHandler(0x11, [&](const QByteArray &) {
        child<QPushButton>(hubList(page.get()), "pushButton_RemoveAllBlack")->click();
        clearsDuringCycle = sysCount(dev, 0x12);
        return EmulatedDevice::SysAnswer::ok(hex("00"));
    });
    page->updateValues();
    QCOMPARE(clearsDuringCycle, 0);
    // The clear was kept and sent after the cycle, and just once. The device's slot 48 is then 0
    // and the page's rows are gone.
    QCOMPARE(sysCount(dev, 0x12), 1);
    QCOMPARE(denyRows(page.get()), 0);
    QCOMPARE(dev->param(48).toHex(), QByteArray("00000000"));

    // Outside a cycle it goes at once.
    hubList(page.get())->onClearBlackList();
    // One more than before: without a cycle under way, the call sends the command directly.
    QCOMPARE(sysCount(dev, 0x12), 2);
    QCOMPARE(boxes->count(), 0);
}

void TestRailHub::hubControlsDuringApply_data()
{
    QTest::addColumn<bool>("clear"); // else an allow-list edit
    QTest::newRow("deny list cleared") << true;
    QTest::newRow("allow list edited") << false;
}

// Asked while the page's Apply waits for the device: the page takes no input, so nothing
// of it goes out, in the wait or after it, and the lists stay as they were.
void TestRailHub::hubControlsDuringApply()
{
    QFETCH(bool, clear);
    fillHub(dev, 1, {});
    dev->setParam(48, OrqParam(0, quint32(0xC1)).data());
    dev->emulateHub(nullptr, 0);
    auto page = plug<OrqRailHub>(dev);
    // A cycle falling into the wait would send requests of its own and blur the counts.
    page->stopPoll();
    QCOMPARE(denyRows(page.get()), 1);
    const QByteArray allowed = dev->param(15);
    dev->clearWrites();
    // Holds the device's answer back for 400 ms. The timer below fires after 100 ms, inside that
    // wait, and takes the delay away for the rest of the apply.
    dev->faults().delayMs = 400;
    int clearsInWait = -1;
    bool greyed = false;
    // A dialog that opened would get a device to add.
    boxes->answerWith([](QWidget *w) {
        if (auto *dialog = qobject_cast<QInputDialog *>(w)) {
            dialog->setTextValue(QStringLiteral("000000B7"));
            dialog->accept();
        }
    });
    QTimer::singleShot(100, page.get(), [&]() {
        dev->faults().delayMs = 0;
        auto *button = child<QPushButton>(hubList(page.get()),
                                          clear ? "pushButton_RemoveAllBlack" : "pushButton_Add");
        // Starts as false, so the check after the apply also proves that the timer fired while the
        // page was waiting.
        greyed = !button->isEnabled();
        QTest::mouseClick(button, Qt::LeftButton);
        clearsInWait = sysCount(dev, 0x12);
    });
    QCOMPARE(page->apply(), 0);
    QVERIFY(greyed);
    QCOMPARE(clearsInWait, 0);
    const int writesAfterApply = dev->writes().size();
    QVERIFY(writesAfterApply > 0);
    // Runs one poll tick by hand. An action kept back during the apply would be sent now, so the
    // counts after it must not have moved.
    QMetaObject::invokeMethod(page.get(), "onPollTick");
    QCOMPARE(sysCount(dev, 0x12), 0);
    QCOMPARE(dev->writes().size(), writesAfterApply);
    QCOMPARE(denyRows(page.get()), 1);
    QCOMPARE(dev->param(48).toHex(), OrqParam(0, quint32(0xC1)).data().toHex());
    QCOMPARE(dev->param(15).toHex(), allowed.toHex());
    QCOMPARE(boxes->count(), 0);
}

void TestRailHub::refusedProductWarnedOnce()
{
    ModbusRtuServer server(1);
    QVERIFY2(server.isValid(), qPrintable(server.errorString()));
    // The hub reports a second product that the list already holds.
    putProducts(&server, {{0xA1, 0x16, 0x0866}, {0xA1, 0x16, 0x0866}});
    fillHub(dev, 1, {0xA1});
    dev->emulateHub([&server](const QByteArray &r) { return server.exchange(r); }, 2);
    auto page = plug<OrqRailHub>(dev);
    page->updateValues();
    // The first cycle warns about the product that is already in the list, naming its identifier
    // with eight hexadecimal digits.
    QVERIFY(boxes->waitForBoxes(1));
    QVERIFY(boxes->last().text.contains(QStringLiteral("000000A1")));
    page->updateValues();
    page->updateValues();
    // Three cycles of two products. The refused product is still asked for each time; only its
    // warning is not repeated.
    QCOMPARE(dev->hubRequests().size(), 6);
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(table(page.get())->deviceCount(), quint8(1));

    // After the user emptied the list the product is taken again.
    hubList(page.get())->onMenuRemoveAllDevice();
    page->updateValues();
    QCOMPARE(table(page.get())->deviceCount(), quint8(1));
}

void TestRailHub::deviceErrorShownOnce()
{
    fillHub(dev, 1, {});
    dev->emulateHub(nullptr, 0);
    auto page = plug<OrqRailHub>(dev);
    // The device refuses the command that opens a cycle. It is set after plug, so the page's first
    // read goes through.
    dev->setSysHandler(0x11, [](const QByteArray &) { return EmulatedDevice::SysAnswer::refuse(4); });
    page->updateValues();
    page->updateValues();
    page->updateValues();
    // A failure does not stop the polling: each of the three cycles tries again, and just the
    // first opens a box.
    QCOMPARE(sysCount(dev, 0x11), 3);
    QCOMPARE(boxes->count(), 1);
    QVERIFY(boxes->last().text.contains(QStringLiteral("Can't run command")));

    // Once a cycle went through, the next failure is shown again.
    dev->setSysHandler(0x11, [](const QByteArray &) { return EmulatedDevice::SysAnswer::ok(hex("00")); });
    page->updateValues();
    dev->setSysHandler(0x11, [](const QByteArray &) { return EmulatedDevice::SysAnswer::refuse(4); });
    page->updateValues();
    // The good cycle in between clears the memory of the shown error, so the same failure opens a
    // second box.
    QCOMPARE(boxes->count(), 2);
}

void TestRailHub::tickSkippedWhileBusy()
{
    fillHub(dev, 1, {});
    dev->emulateHub(nullptr, 0);
    auto page = plug<OrqRailHub>(dev);
    // 20 ms in place of 10 s, so the 150 ms waits below span several ticks and an unchanged count
    // means something.
    page->setPollPeriod(20);
    QTRY_VERIFY(sysCount(dev, 0x11) >= 1);

    // While the page holds the link (an exchange, a box of its own) no tick polls.
    {
        // Marks the page as busy until the end of this block; the poll must take up again once the
        // guard is gone.
        const OrqObject::BusyGuard busy(page.get());
        const int before = sysCount(dev, 0x11);
        QTest::qWait(150);
        QCOMPARE(sysCount(dev, 0x11), before);
    }
    QTRY_VERIFY(sysCount(dev, 0x11) >= 2);

    // Nor under a box the user has to answer.
    delete boxes;
    // The helper would answer the box below and close it. The null pointer keeps cleanup from
    // deleting the helper twice.
    boxes = nullptr;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("?"),
                    QMessageBox::Ok);
    // open() returns at once, unlike exec(), so the test itself can wait and count while the box
    // is up.
    box.open();
    QTRY_VERIFY(QApplication::activeModalWidget() == &box);
    const int before = sysCount(dev, 0x11);
    QTest::qWait(150);
    QCOMPARE(sysCount(dev, 0x11), before);
    box.close();
    QTRY_VERIFY(sysCount(dev, 0x11) > before);

    // Writing the configuration stops it for good.
    page->clearParams();
    // Collects the values as an apply does, without sending them. That alone stops the poll.
    page->getValues();
    const int stopped = sysCount(dev, 0x11);
    QTest::qWait(100);
    QCOMPARE(sysCount(dev, 0x11), stopped);
}

void TestRailHub::readThenApplyChangesNothing()
{
    // Values the form cannot hold as they are: a slave address of 0, below the spin box's minimum
    // of 1, and an empty slot between two filled ones.
    fillHub(dev, 0, {0x0012ABCD, 0, 0x11223344});
    dev->setParam(10, hex("e3f7")); // RS232, 115200, every odd bit set
    dev->setParam(48, OrqParam(0, quint32(0xC1)).data());
    dev->emulateHub(nullptr, 0);
    auto page = plug<OrqRailHub>(dev);
    QMap<quint8, QByteArray> before;
    for (quint8 id : dev->paramIds())
        before[id] = dev->param(id);
    dev->clearWrites();
    QCOMPARE(page->apply(), 0);
    QCOMPARE(writtenIdCount(dev), 35);
    // Compares what the device holds after the write with the copy taken before it. The identifier
    // is put in front of the bytes so that a failure names the parameter.
    for (quint8 id : dev->paramIds())
        QCOMPARE(QString::number(id) + ":" + dev->param(id).toHex(),
                 QString::number(id) + ":" + before.value(id).toHex());
    QCOMPARE(dev->restartCount(), 0);
    QCOMPARE(boxes->count(), 0);
}

// A read that gave only parameters the page does not write: the Apply is refused, and
// the hub's poll, which a write stops, goes on.
void TestRailHub::refusedApplyKeepsPolling()
{
    dev->setIdentity(30, 1, 14, 0x0102, hex("0102030405060708"));
    // The one parameter the device holds is none of those the page writes, so after the read the
    // page has no configuration of the hub to send back.
    dev->setParam(62, hex("01"));
    dev->emulateHub(nullptr, 0);
    auto page = plug<OrqRailHub>(dev);
    QVERIFY(page->isPolling());
    dev->clearWrites();
    QCOMPARE(page->apply(), -1);
    QVERIFY(dev->writes().isEmpty());
    QVERIFY(page->isPolling());
}

void TestRailHub::pollSlaveAddress_data()
{
    // Stored is what the hub holds, asked is the address in the request. Modbus slaves have
    // addresses 1 to 247, so 0 is asked as 1 and 248 as 247.
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("asked");
    QTest::newRow("broadcast 0") << 0 << 1;
    QTest::newRow("248") << 248 << 247;
    QTest::newRow("7") << 7 << 7;
}

void TestRailHub::pollSlaveAddress()
{
    QFETCH(int, stored);
    QFETCH(int, asked);
    // The slave listens on the expected address alone and stays silent for others, so a row with
    // values proves that the address was right.
    ModbusRtuServer server(asked);
    QVERIFY2(server.isValid(), qPrintable(server.errorString()));
    putProducts(&server, {{0xA1, 0x16, 0x0866}});
    fillHub(dev, quint8(stored), {0xA1});
    dev->emulateHub([&server](const QByteArray &r) { return server.exchange(r); }, 1);
    auto page = plug<OrqRailHub>(dev);
    page->updateValues();
    QCOMPARE(dev->hubRequests().size(), 1);
    QCOMPARE(int(quint8(dev->hubRequests().first().at(0))), asked);
    // The slave answered: its row is read.
    QCOMPARE(registerCell(page.get(), 1, 8, DecodedColumn), QString::fromUtf8("21.5 °C"));
    // The address goes back as the hub holds it.
    dev->clearWrites();
    QCOMPARE(page->apply(), 0);
    // Limiting the address is for the poll only: a stored 0 or 248 must be written back unchanged.
    QCOMPARE(int(quint8(dev->param(47).at(0))), stored);
    QCOMPARE(boxes->count(), 0);
}

void TestRailHub::offlineEditsKept()
{
    auto page = offline();
    addDevice(boxes, page.get(), QStringLiteral("12ABCDEF"));
    // The input dialog was the only box: nothing was applied.
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(hubList(page.get())->deviceId(0), quint32(0x12ABCDEF));
    QCOMPARE(table(page.get())->deviceCount(), quint8(1));
    // The edit is kept in the page and goes out with the next write, although no device was there
    // to apply it to.
    QCOMPARE(writtenData(page.get(), 15), OrqParam(0, quint32(0x12ABCDEF)).data());
    // Emptying the deny list asks no device either.
    child<QPushButton>(hubList(page.get()), "pushButton_RemoveAllBlack")->click();
    QCOMPARE(boxes->count(), 1);
}

void TestRailHub::saveAndLoad()
{
    fillHub(dev, 7, {0x0012ABCD, 0x11223344});
    dev->setParam(10, hex("3182"));
    dev->emulateHub(nullptr, 0);
    auto page = plug<OrqRailHub>(dev);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("hub.oqf"));
    QFile file(path);
    QCOMPARE(page->saveToFile(&file), 0);
    // Saving collects the values in the same way as an apply, and so stops the poll too.
    QVERIFY(!page->isPolling());
    const QList<OrqParam> saved = written(page.get());
    const QJsonObject params = fileParams(path);
    // The file holds one entry per written parameter, keyed by its name, with the identifier and
    // the data as hexadecimal text.
    QCOMPARE(params.size(), saved.size());
    for (const OrqParam &p : saved) {
        const QJsonObject entry = params.value(page->paramName(p.param())).toObject();
        QCOMPARE(entry.value(QStringLiteral("param")).toInt(), int(p.param()));
        QCOMPARE(entry.value(QStringLiteral("data")).toString(), QString::fromLatin1(p.data().toHex()));
    }

    auto copy = offline();
    QFile again(path);
    // Gives the number of parameters taken from the file, so a skipped entry would show here. The
    // copy must then write the same list in the same order.
    QCOMPARE(copy->loadFromFile(&again, false), saved.size());
    QCOMPARE(written(copy.get()), saved);
    QCOMPARE(hubList(copy.get())->deviceId(1), quint32(0x11223344));
    QCOMPARE(boxes->count(), 0);
}

void TestRailHub::defaultConfig()
{
    const QString resource = QStringLiteral(":/orq/configs/RAILHUB/RAILHUB-0.0.1.oqf");
    QCOMPARE(OrqList::instance()->defaultConfig(30, 1, 14), resource);
    QVERIFY(QFile::exists(resource));
    const QJsonObject params = fileParams(resource);
    auto page = offline();
    const QList<OrqParam> defaults = written(page.get());
    // The shipped file and a fresh page's own values have to agree in number and in each byte;
    // changing a default on one side alone fails here.
    QCOMPARE(params.size(), defaults.size());
    for (const OrqParam &p : defaults) {
        const QJsonObject entry = params.value(page->paramName(p.param())).toObject();
        QCOMPARE(QString::number(p.param()) + ":" + entry.value(QStringLiteral("data")).toString(),
                 QString::number(p.param()) + ":" + QString::fromLatin1(p.data().toHex()));
    }
    OrqList::instance()->describe(page.get());
    page->loadDefaultConfig();
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(written(page.get()), defaults);
    // The default channel is one of the plan's: the channel list shows it.
    auto *channel = page->findChild<QComboBox *>(QStringLiteral("comboBoxRadioChannel"));
    QVERIFY(channel);
    // The index is -1 when the stored channel matches no item of the list.
    QVERIFY(channel->currentIndex() >= 0);
    QVERIFY(channel->currentText().startsWith(QStringLiteral("Channel 1 ")));
}

// A list edit applies at once; on a page whose read failed it writes nothing, says so,
// and leaves the hub's line, address, radio and list as they were.
void TestRailHub::listEditAfterFailedRead_data()
{
    // Stored as an int, which needs no metatype declaration, and cast back to FrameFault in the
    // test.
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("removeAll");
    using F = DeviceEmulator::FrameFault;
    const QList<QPair<const char *, F>> faults{
        {"read refused", F::Refused}, {"read unanswered", F::Lost}, {"read cut short", F::OtherCommand}};
    for (const auto &f : faults) {
        QTest::addRow("%s, device added", f.first) << int(f.second) << false;
        QTest::addRow("%s, remove all", f.first) << int(f.second) << true;
    }
}

void TestRailHub::listEditAfterFailedRead()
{
    QFETCH(int, fault);
    QFETCH(bool, removeAll);
    fillHub(dev, 7, {0xA1, 0xA2});
    // The serial line, like the slave address 7, differs from what an unread page holds, 01 50 for
    // the line. Writing the page's own values over the hub's would therefore show.
    dev->setParam(10, hex("3182"));
    dev->setParam(4, hex("720300"), true);
    dev->emulateHub(nullptr, 0);
    // Built by hand instead of with plug, because the faults have to be in place before the first
    // read.
    auto *comm = new EmulatorComm(dev);
    QVERIFY(comm->open());
    auto page = OrqPage::create<OrqRailHub>(comm);
    OrqList::instance()->describe(page.get());
    // An unanswered read waits less than the page's 2 s; the reads that get their
    // answer keep the whole wait.
    const quint32 readWait = page->readWait();
    page->setReadWait(300);
    const auto f = DeviceEmulator::FrameFault(fault);
    if (f == DeviceEmulator::FrameFault::OtherCommand) {
        // The answer stops after a first frame that says more follows.
        dev->setContinuationSize(6);
        // Frame 1 is the second one: the first arrives intact and announces more. The other faults
        // strike frame 0, the whole answer.
        dev->faultResponseFrame(f, 1);
    } else {
        dev->faultResponseFrame(f, 0);
    }
    QCOMPARE(page->reload(), -1);
    // The wait, the frame size and the faults are put back before going on, so that the second
    // reload meets a normal device.
    page->setReadWait(readWait);
    dev->setContinuationSize(0);
    dev->clearFaults();
    const QMap<quint8, QByteArray> before = deviceStore(dev);
    dev->clearWrites();
    // Drops what the failed read showed, so that the box found below belongs to the edit.
    boxes->clear();

    if (removeAll) {
        hubList(page.get())->onMenuRemoveAllDevice();
    } else {
        addDevice(boxes, page.get(), QStringLiteral("000000B7"));
    }
    QVERIFY(dev->writes().isEmpty());
    // The whole store is compared besides the write record, so any change in the device is caught.
    QCOMPARE(deviceStore(dev), before);
    QVERIFY(boxes->waitForBoxes(1));
    QCOMPARE(boxes->last().title, QStringLiteral("Apply configuration refused !"));
    QCOMPARE(status(page.get()), QStringLiteral("Apply configuration to ORQ, has failed !"));

    // Once read, the same edit writes the hub's own values with the edit laid over them.
    QCOMPARE(page->reload(), 0);
    hubList(page.get())->onMenuRemoveAllDevice();
    // The two slots that held A1 and A2 are emptied. The serial line, address and radio record
    // below keep the hub's values, which the page knows now that a read has succeeded.
    QCOMPARE(dev->param(15).toHex(), QByteArray("00000000"));
    QCOMPARE(dev->param(16).toHex(), QByteArray("00000000"));
    QCOMPARE(dev->param(10).toHex(), QByteArray("3182"));
    QCOMPARE(dev->param(47).toHex(), QByteArray("07"));
    QCOMPARE(dev->param(4).toHex(), QByteArray("720300"));
}

// "Remove all" clicked while the hub answers about a product the page does not list yet:
// the hub gets the empty list the user asked for, not that product.
void TestRailHub::removeAllWhileNewProductAnswers()
{
    ModbusRtuServer server(1);
    QVERIFY2(server.isValid(), qPrintable(server.errorString()));
    // Three products with two in the allow list; the third, 0xA4, is the one the cycle would add.
    putProducts(&server, {{0xA1, 0x16, 0x0866}, {0xA2, 0x16, 0x0866}, {0xA4, 0x16, 0x0866}});
    fillHub(dev, 1, {0xA1, 0xA2});
    QPointer<OrqRailHub> page;
    const quint16 third = WdgHubModTable::registerAddress(2);
    dev->emulateHub(
        [&](const QByteArray &r) {
            const quint16 address = quint16((quint8(r.at(2)) << 8) | quint8(r.at(3)));
            // The request for the third block is the moment of the click. The answer with the new
            // product reaches the page only afterwards and must not refill the list.
            if (page && address == third)
                hubList(page)->onMenuRemoveAllDevice();
            return server.exchange(r);
        },
        3);
    auto owner = plug<OrqRailHub>(dev);
    page = owner.get();
    dev->clearWrites();
    page->updateValues();
    QVERIFY(!dev->writes().isEmpty());
    // All 32 slots are checked, since a late product could have landed in any free row.
    for (quint8 id = 15; id <= 46; ++id)
        QCOMPARE(QString::number(id) + ":" + dev->param(id).toHex(), QString::number(id) + ":00000000");
    QCOMPARE(hubList(page)->deviceId(0), quint32(0));
    QCOMPARE(table(page)->deviceCount(), quint8(0));
    QCOMPARE(boxes->count(), 0);
}

// Values the hub gives in another size than the page's field go back as the hub gave
// them when a list edit writes the configuration.
void TestRailHub::otherSizesGoBackAsRead_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("stored");
    // Rows 0 and 1 are taken by A1 and A2, so the added device goes to row 2, which is parameter
    // 17. A slot of an odd size must still keep its row.
    QTest::addColumn<int>("addedRow");
    QTest::newRow("slave address of two bytes") << 47 << hex("0700") << 2;
    QTest::newRow("serial line of three bytes") << 10 << hex("318200") << 2;
    QTest::newRow("serial line of one byte") << 10 << hex("31") << 2;
    QTest::newRow("list slot of two bytes") << 16 << hex("a200") << 2;
    QTest::newRow("list slot of five bytes") << 16 << hex("a2000000ff") << 2;
}

void TestRailHub::otherSizesGoBackAsRead()
{
    QFETCH(int, id);
    QFETCH(QByteArray, stored);
    QFETCH(int, addedRow);
    fillHub(dev, 7, {0xA1, 0xA2});
    dev->setParam(10, hex("3182"));
    // Replaces the value that fillHub stored, before the page reads it.
    dev->setParam(quint8(id), stored);
    dev->emulateHub(nullptr, 0);
    auto page = plug<OrqRailHub>(dev);
    // 07 00 is read low byte first and shows as 7, though the page's own field has one byte.
    if (id == 47)
        QCOMPARE(child<QSpinBox>(page.get(), "spinBox_modbusAddr")->value(), 7);
    dev->clearWrites();
    addDevice(boxes, page.get(), QStringLiteral("000000B7"));
    QCOMPARE(writtenIdCount(dev), 35);
    QCOMPARE(dev->param(quint8(id)).toHex(), stored.toHex());
    // The new device is written in the usual four bytes, next to the odd-sized value that goes
    // back untouched.
    QCOMPARE(dev->param(quint8(15 + addedRow)).toHex(), QByteArray("b7000000"));
    QCOMPARE(boxes->count(), 1);

    // An edit of that very value writes it in the field's own size.
    if (id == 47) {
        // An edit ends the keeping of the bytes as read: 07 00 becomes the single byte 09.
        child<QSpinBox>(page.get(), "spinBox_modbusAddr")->setValue(9);
        QCOMPARE(writtenData(page.get(), 47).toHex(), QByteArray("09"));
    } else if (id == 10) {
        auto *parity = child<QComboBox>(page.get(), "comboBox_RsParity");
        // Picks an index other than the current one, since selecting the same item again would be
        // no edit.
        parity->setCurrentIndex(parity->currentIndex() == 1 ? 2 : 1);
        QCOMPARE(writtenData(page.get(), 10).size(), 2);
    } else if (id == 16) {
        hubList(page.get())->onMenuRemoveAllDevice();
        // Emptying the list writes the slot as four zero bytes, whatever size it was read in.
        QCOMPARE(dev->param(16).toHex(), QByteArray("00000000"));
    }
}

// Runs the tests under a QApplication, which the widgets of the page need. The include after it
// brings in the meta-object code for the class, as that is declared in a source file.
QTEST_MAIN(TestRailHub)
#include "tst_railhub.moc"
