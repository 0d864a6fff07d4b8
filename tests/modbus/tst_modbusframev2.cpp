/*
 * Drives the Modbus frame table through three layers: the codec that turns a frame into bytes, the
 * dialog that edits one frame, and the tree that groups frames under radio rows. A typical test
 * writes records as hex, loads them with fromParams(), acts on the rows or on the dialog, then
 * compares the bytes that toParams() gives back. Operations that open a modal box block until it
 * closes, so the answer is registered with ModalHelper before the call. Rows selected with
 * setCurrentIndex() decide what onEditModbus(), onNewModbus(), onDelete() and onTest() work on, so
 * the selection comes first too.
 */
#include <QtTest>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTranslator>

#include <limits>

#include "pages/modbus/DlgRailModFrameV2.h"
#include "pages/modbus/ModbusFrameV2.h"
#include "pages/modbus/ModbusReadRequest.h"
#include "pages/modbus/WdgRailModTreeViewModbusFrameV2.h"
#include "support/Catalogues.h"
#include "support/ModalHelper.h"
#include "support/ModbusRtuServer.h"

// QTest::addColumn needs a registered meta type, and emptyChunkLeavesSlot_data() has a column
// holding whole parameter lists.
Q_DECLARE_METATYPE(QList<OrqParam>)

// The frame table of the second-generation Modbus gateway: its 16-byte records, the
// description text of a radio frame, the frame dialog's limits, the tree's operations
// and limits, and the read requests it builds, checked by a real Modbus slave.
class TestModbusFrameV2 : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around each data row, not just around each function, so
    // the boxes counted in one row never leak into the next.
    void init();
    void cleanup();

    // Qt Test pairs a function with its table by name: the rows for X come from the slot X_data,
    // so renaming one means renaming the other.
    void readRequest_data();
    void readRequest();
    void peerAnswersTreeRequests_data();
    void peerAnswersTreeRequests();

    void recordCodec_data();
    void recordCodec();
    void recordReading_data();
    void recordReading();

    void textRoundTrip_data();
    void textRoundTrip();
    void dialogTextParsesBack_data();
    void dialogTextParsesBack();

    void dialogQuantityLimit_data();
    void dialogQuantityLimit();
    void dialogThresholds();
    void dialogSchedule();
    void dialogPeriodOnTheWay_data();
    void dialogPeriodOnTheWay();

    void toParamsEmpty();
    void toParamsGroups();
    void fromParamsTable_data();
    void fromParamsTable();
    void chunksBeyondRecordIgnored();
    void readTableWrittenBackAsRead();
    void editedFrameWrittenFromRows();
    void editKeepsRadioFrameAsRead_data();
    void editKeepsRadioFrameAsRead();
    void editAfterCatalogueChangeKeepsRadioFrame_data();
    void editAfterCatalogueChangeKeepsRadioFrame();
    void acceptedUntouchedChangesNothing_data();
    void acceptedUntouchedChangesNothing();
    void acceptedAfterCatalogueChangeChangesNothing_data();
    void acceptedAfterCatalogueChangeChangesNothing();
    void emptyChunkLeavesSlot_data();
    void emptyChunkLeavesSlot();
    void tooLongRadioFrame();
    void addRefusals();
    void addThroughDialog();
    void quantityZeroNeverStored();
    void loadCountsPeriodicOnly();
    void deleteLastFrameRemovesRadioFrame();

private:
    // `catalogue`: installed while the dialog is open.
    void editKeepsRadioFrameAsRead(const QString &catalogue);
    // This overload and the one above stand outside the slots section, so Qt Test does not run
    // them as tests of their own. The slots of the same name and the catalogue-change slots call
    // them, and QFETCH inside them reads the row of the calling test.
    void acceptedUntouchedChangesNothing(const QString &catalogue);

    // Created in init() and deleted in cleanup(); count() and last() therefore start from nothing
    // in each row.
    ModalHelper *boxes = nullptr;
};

namespace {

// The literals passed in are often split, as in "03010000" "0101"; the compiler joins the pieces,
// and the gap just marks where address ends and header begins.
QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

// fn slave addr(LE) header qty | mode m7 m8 m9 m10 | flags low(LE) high(LE)
QByteArray record(const char *head, const char *mode, const char *thresholds = "0000000000")
{
    // Six head bytes, five mode bytes and five threshold bytes make the 16. For example "03116b00"
    // "0003" is function 3, slave 17, address 0x006b = 107, header 0 and quantity 3. Bit 7 of the
    // first byte marks a continuation, so 83 is function 3 again but joined to the radio frame of
    // the record before it. The default thresholds have both flags clear.
    return hex(head) + hex(mode) + hex(thresholds);
}

// Gives the records consecutive parameter ids starting at 15, the id of the first frame slot, each
// as one chunk at byte offset 0. The record at position i is thus the one that Tree::data(i) reads
// back.
QList<OrqParam> params(const QList<QByteArray> &records)
{
    QList<OrqParam> list;
    for (int i = 0; i < records.size(); ++i)
        list << OrqParam(quint8(15 + i), records.at(i), quint8(0));
    return list;
}

// A tree view with its limits already set, plus shortcuts to its rows and to what it would write.
// The limits must be in place before frames are loaded or edited, since the load budget and the
// byte room are computed from them.
struct Tree
{
    WdgRailModTreeViewModbusFrameV2 view;
    // The budget is the payload divided by the minimum period, so the defaults allow 51 bytes a
    // minute, while Tree(12, 10) allows 1.2.
    Tree(int payload = 51, int minPeriod = 1)
    {
        view.setMaxFrames(49);
        view.setMaxRadioPayload(payload);
        view.setMinPeriod(minPeriod);
    }
    QStandardItemModel *model() { return qobject_cast<QStandardItemModel *>(view.model()); }
    // Modbus frames hang under column 0 of their radio row, so the parent index is taken there
    // whichever column is asked for.
    QModelIndex frame(int radio, int child, int column = 1)
    {
        return model()->index(child, column, model()->index(radio, 0));
    }
    QString text(int radio, int child, int column) { return frame(radio, child, column).data().toString(); }
    QString radioText(int radio, int column = 0) { return model()->index(radio, column).data().toString(); }
    // Runs a full toParams() at each call, so it shows the table as it would be written at that
    // moment and not a stored copy.
    QByteArray data(int i) { return view.toParams(0, 49).at(i).data(); }
};

// Finds a control by its object name in the dialog's form. A missing name ends the whole run
// through qFatal, because a null pointer would otherwise crash later with no hint of which control
// was renamed.
template<typename T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

// The mode is not set here: a default FrameSendCondition is expected to be periodic, and the codec
// rows confirm it with a mode byte of 00.
FrameSendCondition periodic(int h, int m)
{
    FrameSendCondition c;
    c.hours = h;
    c.minutes = m;
    return c;
}

// The function is an index from 0, so 2 means function code 3. For coils and discrete inputs (0
// and 1) the address already names the bit, and the callers pass bit 0; another value would not
// survive a round trip.
FrameSendCondition conditional(int function, int device, int address, int bit, int edge)
{
    FrameSendCondition c;
    c.mode = FrameSendCondition::Conditional;
    c.function = function;
    c.device = device;
    c.address = address;
    c.bit = bit;
    c.edge = edge;
    return c;
}

// Frequency 0 is daily and 1 is hourly.
FrameSendCondition scheduled(int frequency, const QTime &time)
{
    FrameSendCondition c;
    c.mode = FrameSendCondition::Scheduled;
    c.frequency = frequency;
    c.time = time;
    return c;
}

} // namespace

void TestModbusFrameV2::init()
{
    boxes = new ModalHelper;
}

void TestModbusFrameV2::cleanup()
{
    delete boxes;
}

// ---- Read requests ---------------------------------------------------------------------

void TestModbusFrameV2::readRequest_data()
{
    QTest::addColumn<int>("slave");
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<QByteArray>("request");
    // On the wire, address and quantity go high byte first and the CRC low byte first: 30011 is 75
    // 3B in the last row. The frame records store the same address the other way round, low byte
    // first, so the two layouts must not be mixed.
    QTest::newRow("holding 0 x10") << 1 << 3 << 0 << 10 << hex("01030000000AC5CD");
    QTest::newRow("slave 17") << 17 << 3 << 107 << 3 << hex("1103006B00037687");
    QTest::newRow("hub block") << 1 << 3 << 30011 << 17 << hex("0103753B0011EE07");
}

void TestModbusFrameV2::readRequest()
{
    QFETCH(int, slave);
    QFETCH(int, function);
    QFETCH(int, address);
    QFETCH(int, quantity);
    QFETCH(QByteArray, request);
    // Compared as hex text so that a failure prints readable bytes.
    QCOMPARE(ModbusReadRequest::build(quint8(slave), quint8(function), quint16(address),
                                      quint16(quantity)).toHex(),
             request.toHex());
}

void TestModbusFrameV2::peerAnswersTreeRequests_data()
{
    QTest::addColumn<QByteArray>("rec");
    QTest::addColumn<QByteArray>("data");
    // The slave holds registers 107.. = 1234 5678 9abc, input register 300 = 0042,
    // coils 17..26 = 1011001110, discrete inputs 0..2 = 110.
    QTest::newRow("holding registers") << record("03116b00" "0003", "0001000000") << hex("123456789abc");
    QTest::newRow("input register") << record("04112c01" "0001", "0001000000") << hex("0042");
    // Coils are packed with the first one in the lowest bit: 1,0,1,1,0,0,1,1 gives 0xCD, and the
    // remaining 1,0 gives 0x01 in a second byte padded with zeros.
    QTest::newRow("coils") << record("01111100" "000a", "0001000000") << hex("cd01");
    QTest::newRow("discrete inputs") << record("02110000" "0003", "0001000000") << hex("03");
}

void TestModbusFrameV2::peerAnswersTreeRequests()
{
    QFETCH(QByteArray, rec);
    QFETCH(QByteArray, data);
    // The peer answers as slave 17, which is the 0x11 in the second byte of the records.
    ModbusRtuServer server(17);
    QVERIFY2(server.isValid(), qPrintable(server.errorString()));
    server.setHoldingRegister(107, 0x1234);
    server.setHoldingRegister(108, 0x5678);
    server.setHoldingRegister(109, 0x9abc);
    server.setInputRegister(300, 0x0042);
    const bool coils[] = {1, 0, 1, 1, 0, 0, 1, 1, 1, 0};
    for (int i = 0; i < 10; ++i)
        server.setCoil(17 + i, coils[i]);
    server.setDiscreteInput(0, true);
    server.setDiscreteInput(1, true);

    Tree t;
    t.view.fromParams(params({rec}));
    QSignalSpy spy(&t.view, &WdgRailModTreeViewModbusFrameV2::testModbusFrame);
    t.view.setCurrentIndex(t.frame(0, 0));
    t.view.onTest();
    QCOMPARE(spy.count(), 1);
    const QByteArray request = spy.at(0).at(0).toByteArray();
    // One byte each for slave and function, two each for address, quantity and CRC.
    QCOMPARE(request.size(), 8);

    const QByteArray answer = server.exchange(request);
    QVERIFY2(!answer.isEmpty(), "the slave refused the request");
    // [slave][function][count][data][CRC]: the slave's own CRC closes it.
    QCOMPARE(answer.left(3).toHex(), (request.left(2) + char(data.size())).toHex());
    // The three bytes skipped are slave, function and byte count, already matched just above. That
    // match also rules out an exception reply, which would carry the function code with its top
    // bit set.
    QCOMPARE(answer.mid(3, data.size()).toHex(), data.toHex());
    // The exact size proves that nothing follows the two CRC bytes.
    QCOMPARE(answer.size(), 3 + data.size() + 2);

    // A radio row is no request.
    t.view.setCurrentIndex(t.model()->index(0, 0));
    t.view.onTest();
    QCOMPARE(spy.count(), 1);
}

// ---- Records ---------------------------------------------------------------------------

void TestModbusFrameV2::recordCodec_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<bool>("continuation");
    QTest::addColumn<int>("header");
    QTest::addColumn<FrameSendCondition>("condition");
    QTest::addColumn<int>("low");  // -1: off
    QTest::addColumn<int>("high"); // -1: off
    QTest::addColumn<QByteArray>("bytes");

    // Mode byte 00, then hours and minutes: 01 1e is 1 h 30 min. The two last mode bytes are
    // unused and written as zero.
    QTest::newRow("periodic 1h30") << 2 << false << 12 << periodic(1, 30) << -1 << -1
                                   << record("03052800" "0c" "04", "00011e0000");
    // The continuation flag turns function byte 04 into 84. Hours are a plain byte and do not roll
    // over at 24: 30 is stored as 1e.
    QTest::newRow("periodic 30h continued") << 3 << true << 7 << periodic(30, 0) << -1 << -1
                                            << record("84052800" "07" "04", "001e000000");
    // After mode 01 come the watched device, a packed byte and the address, low byte first. The
    // packed 0x37 holds the bit number 3 in its high nibble, the edge 01 in bits 2 and 3, and the
    // function 11 in the two lowest bits.
    QTest::newRow("rising bit 3 of register 40") << 2 << false << 0 << conditional(2, 5, 40, 3, 0) << -1 << -1
                                                 << record("03052800" "00" "04", "0105372800");
    // Code 4 does not fit in two bits and is kept as 00, so 0xf8 reads as bit 15, edge bits 10 for
    // falling, function bits 00 for input registers.
    QTest::newRow("falling input register") << 2 << false << 0 << conditional(3, 9, 0x1234, 15, 1) << -1 << -1
                                            << record("03052800" "00" "04", "0109f83412");
    // Edge index 2 is stored as 11 and coils as 01, giving 0x0d. The stored edge is the index plus
    // one, which leaves 00 as a value the codec does not write.
    QTest::newRow("both edges of coil 17") << 0 << false << 0 << conditional(0, 2, 17, 0, 2) << -1 << -1
                                           << record("01052800" "00" "04", "01020d1100");
    QTest::newRow("discrete input") << 1 << false << 0 << conditional(1, 2, 1, 0, 0) << -1 << -1
                                    << record("02052800" "00" "04", "0102060100");
    // The time goes seconds, minutes, hours after the frequency byte, so 00:05:30 is 1e 05 00.
    QTest::newRow("every hour at 00:05:30") << 2 << false << 0 << scheduled(1, QTime(0, 5, 30)) << -1 << -1
                                            << record("03052800" "00" "04", "02011e0500");
    QTest::newRow("every day at 23:59:01") << 2 << false << 0 << scheduled(0, QTime(23, 59, 1)) << -1 << -1
                                           << record("03052800" "00" "04", "0200013b17");
    // Flag bit 0 switches on the low threshold and bit 1 the high one, hence 03 for both. 100 is
    // written 64 00, low byte first, and 65535 is an allowed value that does not mean off.
    QTest::newRow("thresholds") << 3 << false << 1 << periodic(0, 10) << 100 << 65535
                                << record("04052800" "01" "04", "00000a0000", "036400ffff");
    // A threshold that is off is written as zero with its flag clear.
    QTest::newRow("low only") << 2 << false << 1 << periodic(0, 10) << 7 << -1
                              << record("03052800" "01" "04", "00000a0000", "010700" "0000");
}

void TestModbusFrameV2::recordCodec()
{
    QFETCH(int, function);
    QFETCH(bool, continuation);
    QFETCH(int, header);
    QFETCH(FrameSendCondition, condition);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(QByteArray, bytes);
    ModbusFrameV2 f;
    f.functionIndex = function;
    f.continuation = continuation;
    f.slave = 5;
    f.address = 40;
    f.header = header;
    f.quantity = 4;
    f.condition = condition;
    // The table writes -1 for off, because 0 is a threshold that may be set; qMax keeps the -1 out
    // of the value itself.
    f.thresholds.hasLow = low >= 0;
    f.thresholds.low = qMax(low, 0);
    f.thresholds.hasHigh = high >= 0;
    f.thresholds.high = qMax(high, 0);
    QCOMPARE(f.toBytes().toHex(), bytes.toHex());

    // Decoding is checked twice: encoding again must give the same bytes, which covers the
    // thresholds and the plain fields, and the condition, function and continuation are compared
    // directly.
    const ModbusFrameV2 back = ModbusFrameV2::fromBytes(bytes);
    QCOMPARE(back.toBytes().toHex(), bytes.toHex());
    QVERIFY(back.condition == condition);
    QCOMPARE(back.functionIndex, function);
    QCOMPARE(back.continuation, continuation);
}

void TestModbusFrameV2::recordReading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("edge");
    QTest::addColumn<int>("watched");
    QTest::addColumn<bool>("hasHigh");

    // Function bits that name none of the codes 1 to 4 read as holding registers, index 2, so a
    // frame always has a function the dialog can show. In the 87 row further down, the
    // continuation bit is set too and does not disturb this.
    QTest::newRow("function bits 0") << record("00010000" "0001", "0001000000") << 2 << 0 << 1 << 0 << 0 << false;
    QTest::newRow("function bits 5") << record("05010000" "0001", "0001000000") << 2 << 0 << 1 << 0 << 0 << false;
    QTest::newRow("function bits 7") << record("87010000" "0001", "0001000000") << 2 << 0 << 1 << 0 << 0 << false;
    // Mode bits 11 fall back to periodic, and the following bytes are then read as a period: 2 h
    // here.
    QTest::newRow("mode bits 11") << record("03010000" "0001", "0302050000") << 2 << 0 << 2 << 0 << 0 << false;
    // Edge bits 00 read as a rising edge. The information that they were 00 is lost in the decoded
    // frame, which is why the tree keeps the bytes as read.
    QTest::newRow("edge bits 00") << record("03010000" "0001", "0101000000") << 2 << 1 << 1 << 0 << 3 << false;
    QTest::newRow("watched 00 input") << record("03010000" "0001", "0101080000") << 2 << 1 << 1 << 1 << 3 << false;
    // 0xf5 carries 15 in the bit nibble, but its function bits 01 say coils, so the nibble is
    // dropped and the bit reads 0.
    QTest::newRow("watched 01 coils") << record("03010000" "0001", "0101f50000") << 2 << 1 << 1 << 0 << 0 << false;
    QTest::newRow("high FF FF on") << record("03010000" "0001", "0001000000", "020000ffff") << 2 << 0 << 1 << 0 << 0 << true;
    // The flag alone decides: without it the FF FF is ignored and the threshold reads as 0.
    QTest::newRow("high FF FF off") << record("03010000" "0001", "0001000000", "000000ffff") << 2 << 0 << 1 << 0 << 0 << false;
}

void TestModbusFrameV2::recordReading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, function);
    QFETCH(int, mode);
    QFETCH(int, hours);
    QFETCH(int, edge);
    QFETCH(int, watched);
    QFETCH(bool, hasHigh);
    const ModbusFrameV2 f = ModbusFrameV2::fromBytes(bytes);
    QCOMPARE(f.functionIndex, function);
    QCOMPARE(f.condition.mode, mode);
    // One of hours and watched has no meaning in each mode; the table fills it with a placeholder
    // that is not compared.
    if (mode == 0)
        QCOMPARE(f.condition.hours, hours);
    else
        QCOMPARE(f.condition.function, watched);
    QCOMPARE(f.condition.edge, edge);
    QCOMPARE(f.thresholds.hasHigh, hasHigh);
    QCOMPARE(f.thresholds.high, hasHigh ? 65535 : 0);
    if (QByteArray(QTest::currentDataTag()) == "watched 01 coils")
        QCOMPARE(f.condition.bit, 0); // no bit number for coils
}

// ---- Description text ------------------------------------------------------------------

void TestModbusFrameV2::textRoundTrip_data()
{
    // A round trip under both languages is needed because the parser works on the translated
    // description, not on stored numbers.
    QTest::addColumn<bool>("french");
    QTest::addColumn<FrameSendCondition>("condition");
    for (bool french : {false, true}) {
        const QString lang = french ? QStringLiteral("fr ") : QStringLiteral("en ");
        auto row = [&](const char *name, const FrameSendCondition &c) {
            QTest::newRow(qPrintable(lang + QLatin1String(name))) << french << c;
        };
        row("1H 30Min", periodic(1, 30));
        row("0H 10Min", periodic(0, 10));
        row("30H 0Min", periodic(30, 0));
        // The two bytes can hold 255 each, far beyond what the dialog offers, and the text must
        // still carry them.
        row("255H 255Min", periodic(255, 255));
        row("rising coil 17 device 2", conditional(0, 2, 17, 0, 0));
        row("falling discrete input 65535", conditional(1, 255, 65535, 0, 1));
        row("both edges bit 15 holding", conditional(2, 5, 40, 15, 2));
        row("falling bit 0 input register", conditional(3, 1, 0, 0, 1));
        row("rising bit 7 input register 300", conditional(3, 17, 300, 7, 0));
        row("every day 23:59:59", scheduled(0, QTime(23, 59, 59)));
        row("every hour 00:05:30", scheduled(1, QTime(0, 5, 30)));
        row("every day midnight", scheduled(0, QTime(0, 0, 0)));
    }
}

void TestModbusFrameV2::textRoundTrip()
{
    QFETCH(bool, french);
    QFETCH(FrameSendCondition, condition);
    QTranslator translator;
    if (french) {
        QVERIFY(translator.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
        QCoreApplication::installTranslator(&translator);
    }
    const QString row = WdgRailModTreeViewModbusFrameV2::radioFrameRow(condition);
    // Guards the French rows: were the catalogue loaded but empty, the text would stay English and
    // the round trip would pass without proving a thing.
    if (french)
        QVERIFY2(!row.contains(QLatin1String("send")), qPrintable(row));
    // The parser expects the radio frame number ahead of the description, here 12. It runs while
    // the translator is still installed, since it must recognise the same translated words the
    // text was built from.
    const FrameSendCondition back = WdgRailModTreeViewModbusFrameV2::parseRadioFrameText(
        QStringLiteral("12") + row);
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(back == condition, qPrintable(row));
}

void TestModbusFrameV2::dialogTextParsesBack_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<FrameSendCondition>("condition");
    QTest::addColumn<QString>("english");
    for (bool french : {false, true}) {
        const QString lang = french ? QStringLiteral("fr ") : QStringLiteral("en ");
        QTest::newRow(qPrintable(lang + "periodic")) << french << periodic(1, 30)
            << "\nPeriodic send:\n1H 30Min";
        QTest::newRow(qPrintable(lang + "holding")) << french << conditional(2, 5, 40, 3, 0)
            << "\nConditional send:\nRead Holding Registers (0x03)\nRising edge on bit 3 of Register 40 Device 5";
        // For coils and discrete inputs the text gives the address as the bit, so "bit 17" is
        // address 17 and no register is named. The parser has to put it back in the address and
        // leave the bit at 0.
        QTest::newRow(qPrintable(lang + "coil")) << french << conditional(0, 2, 17, 0, 0)
            << "\nConditional send:\nRead Coils (0x01)\nRising edge on bit 17 Device 2";
        QTest::newRow(qPrintable(lang + "falling discrete")) << french << conditional(1, 3, 9, 0, 1)
            << "\nConditional send:\nRead Discrete Inputs (0x02)\nFalling edge on bit 9 Device 3";
        QTest::newRow(qPrintable(lang + "every hour")) << french << scheduled(1, QTime(0, 25, 10))
            << "\nScheduled send:\nEvery hour at 00:25:10";
    }
}

void TestModbusFrameV2::dialogTextParsesBack()
{
    QFETCH(bool, french);
    QFETCH(FrameSendCondition, condition);
    QFETCH(QString, english);
    QTranslator translator;
    if (french) {
        QVERIFY(translator.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
        QCoreApplication::installTranslator(&translator);
    }
    DlgRailModFrameV2 dialog;
    dialog.setFrame(12, 2, 1, 0, 1, condition, FrameThresholds(), true);
    // The dialog builds its own description, so it is fed to the tree's parser here to prove that
    // both agree on the format.
    const QString text = dialog.radioFrameText();
    if (!french)
        QCOMPARE(text, english);
    else
        QVERIFY2(text != english, qPrintable(text));
    const FrameSendCondition back =
        WdgRailModTreeViewModbusFrameV2::parseRadioFrameText(QStringLiteral("12") + text);
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(back == condition, qPrintable(text));
}

// ---- Dialog ----------------------------------------------------------------------------

void TestModbusFrameV2::dialogQuantityLimit_data()
{
    QTest::addColumn<float>("available");
    QTest::addColumn<bool>("headerCounted");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("limit");

    // The room is the smaller of maxBytes and the load times the period. Here 51 bytes a minute
    // over 1 minute, less 2 for the radio frame itself, leaves 49 bytes; a register takes two, so
    // 24 fit and one byte is left over.
    QTest::newRow("LoRaWAN 1 min registers") << 51.0f << false << 49 << 0 << 1 << 2 << 0 << 24;
    // Coils take one bit: 49 bytes would hold 392, but the quantity is a single byte in the record
    // and stops at 255.
    QTest::newRow("LoRaWAN 1 min coils") << 51.0f << false << 49 << 0 << 1 << 0 << 0 << 255;
    QTest::newRow("LoRaWAN 10 min") << 51.0f << false << 49 << 0 << 10 << 2 << 0 << 24;
    // 1.2 × 10 minutes is 12 bytes, less 2 is 10, which is 5 registers. One hour would give 72,
    // and then the 10 bytes of maxBytes decide.
    QTest::newRow("Sigfox 10 min") << 1.2f << false << 10 << 0 << 10 << 3 << 0 << 5;
    QTest::newRow("Sigfox 1 h") << 1.2f << false << 10 << 1 << 0 << 2 << 0 << 5;
    // 0.2 × 10 minutes is 2 bytes, and the radio frame's own 2 bytes use them up, so no register
    // fits and OK is disabled.
    QTest::newRow("load at 2 per period") << 0.2f << false << 49 << 0 << 10 << 2 << 0 << 0;
    // When other Modbus frames already share the radio frame, its 2 bytes are paid for, so the
    // same load leaves room for one register.
    QTest::newRow("header counted") << 0.2f << true << 49 << 0 << 10 << 2 << 0 << 1;
    // Same numbers as two rows above but with the 2 bytes not taken off: the room is 0.2 × 10 = 2
    // bytes, one register.
    QTest::newRow("conditional uses the period") << 0.2f << false << 49 << 0 << 10 << 2 << 1 << 1;
    QTest::newRow("one byte, registers") << 51.0f << true << 1 << 1 << 0 << 2 << 0 << 0;
    QTest::newRow("one byte, coils") << 51.0f << true << 1 << 1 << 0 << 0 << 0 << 8;
    // 22.76 B/min over 48 h is beyond 16 bits: the room saturates, it does not wrap.
    QTest::newRow("48 h not wrapped") << 22.76f << false << 49 << 48 << 0 << 2 << 0 << 24;
    // Loads beyond any integer: bounded before they are converted.
    QTest::newRow("huge load") << 1e30f << true << 49 << 1 << 0 << 2 << 0 << 24;
    // A radio frame of period 0 from a device leaves a load that cannot be computed.
    QTest::newRow("load not computable") << -std::numeric_limits<float>::infinity() << true << 49
                                         << 1 << 0 << 2 << 0 << 0;
    // Comparisons with NaN are false, so a plain range check would let it through to the integer
    // conversion. The expected limit is 0: with an unknown load nothing may be added.
    QTest::newRow("load not a number") << std::numeric_limits<float>::quiet_NaN() << true << 49
                                       << 1 << 0 << 2 << 0 << 0;
}

void TestModbusFrameV2::dialogQuantityLimit()
{
    QFETCH(float, available);
    QFETCH(bool, headerCounted);
    QFETCH(int, maxBytes);
    QFETCH(int, hours);
    QFETCH(int, minutes);
    QFETCH(int, function);
    QFETCH(int, mode);
    QFETCH(int, limit);
    DlgRailModFrameV2 dialog;
    dialog.setMaxBytes(maxBytes);
    dialog.setAvailableLoad(available, headerCounted);
    dialog.setMinPeriodMinutes(1);
    // Built as periodic and then switched, so that the hours and minutes are also set in the
    // conditional row.
    FrameSendCondition c = periodic(hours, minutes);
    c.mode = mode;
    dialog.setFrame(0, function, 1, 0, 1, c, FrameThresholds(), true);
    QCOMPARE(dialog.maxQuantity(), limit);
    QPushButton *ok = child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok);
    // A limit of 0 also becomes the spin box maximum, and the disabled OK is what keeps such a
    // frame from being accepted by a user.
    QCOMPARE(ok->isEnabled(), limit > 0);
    QCOMPARE(child<QSpinBox>(&dialog, "spinBox_Lenght")->maximum(), limit);
}

void TestModbusFrameV2::dialogThresholds()
{
    DlgRailModFrameV2 dialog;
    auto *group = child<QGroupBox>(&dialog, "groupBox_thr");
    QCOMPARE(group->title(), QStringLiteral("Threshold parameter"));
    dialog.setMaxBytes(49);
    dialog.setAvailableLoad(51, true);
    FrameThresholds th;
    th.hasHigh = th.hasLow = true;
    th.high = 100;
    th.low = 200;
    dialog.setFrame(0, 3, 1, 300, 1, periodic(1, 0), th, true);
    // isHidden() and not isVisible(): the dialog is never shown here, so its children would not
    // count as visible in any case.
    QVERIFY(!group->isHidden());
    QCOMPARE(group->title(), QStringLiteral("Register 300 thresold parameter"));
    // Low follows high when both are on.
    QCOMPARE(dialog.highThresholdText(), QStringLiteral("100"));
    QCOMPARE(dialog.lowThresholdText(), QStringLiteral("100"));
    // The low control is bounded by the high value, which is how the 200 given above came down to
    // 100.
    QCOMPARE(child<QSpinBox>(&dialog, "spinBox_thrLow")->maximum(), 100);

    // Thresholds apply to a single register. With two, the group disappears and both texts become
    // empty, so nothing hidden is stored.
    child<QSpinBox>(&dialog, "spinBox_Lenght")->setValue(2);
    QVERIFY(group->isHidden());
    QCOMPARE(dialog.highThresholdText(), QString());
    QCOMPARE(dialog.lowThresholdText(), QString());
}

void TestModbusFrameV2::dialogSchedule()
{
    DlgRailModFrameV2 dialog;
    dialog.setMaxBytes(49);
    dialog.setAvailableLoad(51, true);
    dialog.setFrame(0, 2, 1, 0, 1, scheduled(0, QTime(13, 25, 10)), FrameThresholds(), true);
    QCOMPARE(dialog.radioFrameText(), QStringLiteral("\nScheduled send:\nEvery day at 13:25:10"));
    // An hourly send uses minutes and seconds, so the 13 is dropped from the text and written as
    // 00.
    child<QComboBox>(&dialog, "comboBox_timeFreq")->setCurrentIndex(1);
    QCOMPARE(dialog.radioFrameText(), QStringLiteral("\nScheduled send:\nEvery hour at 00:25:10"));

    // 48 hours exactly; at the minimum hours the minutes keep their minimum.
    dialog.setMinPeriodMinutes(10);
    auto *h = child<QSpinBox>(&dialog, "spinBox_H");
    auto *m = child<QSpinBox>(&dialog, "spinBox_Min");
    // 48 h is the longest period, so no minute may be added to it.
    h->setValue(48);
    QCOMPARE(m->maximum(), 0);
    // With 0 hours the minutes alone make the period, and they may not go below the minimum of 10.
    // From 2 h on, 0 minutes is fine again.
    h->setValue(0);
    QCOMPARE(m->minimum(), 10);
    h->setValue(2);
    QCOMPARE(m->minimum(), 0);
}

// A period of 5 h 15 min and 10 registers read, with room for one register each 20 min
// of period. The hours passed on the way to others (the 1 of 12 typed, arrow steps to
// 0 h or 48 h and back) leave the minutes and the quantity as they were; the hours the
// user ends on cut them.
void TestModbusFrameV2::dialogPeriodOnTheWay_data()
{
    QTest::addColumn<QStringList>("keys"); // "type:N", "up", "down"
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("quantity");
    // Typing 12 passes through 1 h 15, which has room for just 3 registers. The final 12 h 15 has
    // room for far more, so the 10 must still be there.
    QTest::newRow("12 typed") << QStringList{"type:12"} << 12 << 15 << 10;
    // 75 minutes at 0.1 bytes a minute is 7.5 bytes, so 3 registers.
    QTest::newRow("1 typed") << QStringList{"type:1"} << 1 << 15 << 3;
    // The Return after 1 does not discard the earlier quantity: once 6 h gives room again, 10
    // comes back.
    QTest::newRow("1 typed, then 6") << QStringList{"type:1", "type:6"} << 6 << 15 << 10;
    QTest::newRow("down to 0 h and back") << QStringList{"type:1", "down", "up", "type:5"} << 5 << 15 << 10;
    // At 0 h the minutes rise from 15 to the minimum of 30, and 30 minutes give 3 bytes, one
    // register.
    QTest::newRow("0 h typed") << QStringList{"type:0"} << 0 << 30 << 1;
    // 48 h forces the minutes to 0 on the way, and they return to 15 at 47 h.
    QTest::newRow("up to 48 h and back") << QStringList{"type:47", "up", "down"} << 47 << 15 << 10;
}

void TestModbusFrameV2::dialogPeriodOnTheWay()
{
    QFETCH(QStringList, keys);
    QFETCH(int, hours);
    QFETCH(int, minutes);
    QFETCH(int, quantity);
    DlgRailModFrameV2 dialog;
    dialog.setMaxBytes(49);
    // Two bytes, one register, each 20 minutes.
    dialog.setAvailableLoad(0.1f, true);
    dialog.setMinPeriodMinutes(30);
    dialog.setFrame(0, 2, 1, 0, 10, periodic(5, 15), FrameThresholds(), true);
    auto *h = child<QSpinBox>(&dialog, "spinBox_H");
    auto *m = child<QSpinBox>(&dialog, "spinBox_Min");
    auto *q = child<QSpinBox>(&dialog, "spinBox_Lenght");
    // The start values must be intact before any key is sent: 315 minutes give 31 bytes, so 10
    // registers fit uncut.
    QCOMPARE(m->value(), 15);
    QCOMPARE(q->value(), 10);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Key events and focus changes depend on an active window, so the test waits for it before
    // giving focus to the hours.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    h->setFocus();
    for (const QString &k : keys) {
        if (k.startsWith(QLatin1String("type:"))) {
            // Selecting the old text first makes the digits replace it. keyClicks() then sends
            // them one by one, which creates the intermediate hours, and Return ends the entry.
            // The mid(5) removes "type:".
            QTest::keyClick(h, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(h, k.mid(5));
            QTest::keyClick(h, Qt::Key_Return);
        } else {
            QTest::keyClick(h, k == QLatin1String("up") ? Qt::Key_Up : Qt::Key_Down);
        }
    }
    QCOMPARE(h->value(), hours);
    QCOMPARE(m->value(), minutes);
    QCOMPARE(q->value(), quantity);
}

// ---- Tree and parameters ---------------------------------------------------------------

void TestModbusFrameV2::toParamsEmpty()
{
    Tree t;
    const QList<OrqParam> list = t.view.toParams(0, 49);
    QCOMPARE(list.size(), 49);
    for (int i = 0; i < 49; ++i) {
        QCOMPARE(int(list.at(i).param()), 15 + i);
        QVERIFY(list.at(i).isBuf());
        QCOMPARE(int(list.at(i).index()), 0);
        // A slot that was never read goes out as 14 zero bytes, two fewer than a full record.
        QCOMPARE(list.at(i).data(), QByteArray(14, '\0'));
    }
}

void TestModbusFrameV2::toParamsGroups()
{
    Tree t;
    // One radio frame of three reads, then one of one read, which is deleted: the rows
    // are written from their texts.
    t.view.fromParams(params({record("03010000" "0902", "00011e0000"),
                              record("84020a00" "0901", "00011e0000", "0105000000"),
                              record("81030b00" "090a", "00011e0000"),
                              record("03040000" "0501", "0000050000")}));
    // The second and third records have the continuation bit, so four records give two radio rows
    // with three and one Modbus frames.
    QCOMPARE(t.view.radioFrameCount(), 2);
    // Selecting the radio row deletes it together with its Modbus frame.
    t.view.setCurrentIndex(t.model()->index(1, 0));
    t.view.onDelete();
    const QList<OrqParam> list = t.view.toParams(0, 49);
    QCOMPARE(list.size(), 49);
    QCOMPARE(list.at(0).data().toHex(), record("03010000" "0902", "00011e0000").toHex());
    QCOMPARE(list.at(1).data().toHex(), record("84020a00" "0901", "00011e0000", "0105000000").toHex());
    QCOMPARE(list.at(2).data().toHex(), record("81030b00" "090a", "00011e0000").toHex());
    // The slot that held the deleted frame is cleared like the unused ones, so the device does not
    // keep the old frame.
    for (int i = 3; i < 49; ++i) {
        QCOMPARE(int(list.at(i).param()), 15 + i);
        QCOMPARE(list.at(i).data(), QByteArray(14, '\0'));
    }
    // Another offset moves every id.
    QCOMPARE(int(t.view.toParams(15, 49).at(0).param()), 30);
}

void TestModbusFrameV2::fromParamsTable_data()
{
    QTest::addColumn<QList<QByteArray>>("records");
    QTest::addColumn<QStringList>("radios");   // column 0 of each radio row
    QTest::addColumn<QList<int>>("children"); // Modbus frames per radio row

    // These are the building blocks of the tables: a starts radio frame 1 every hour, c starts
    // radio frame 2 every 5 minutes, and b is a continuation that joins whichever radio frame
    // precedes it.
    const QByteArray a = record("03010000" "0101", "0001000000");
    const QByteArray b = record("83020000" "0101", "0001000000");
    const QByteArray c = record("03030000" "0201", "0000050000");
    const QByteArray empty(16, '\0');
    // An empty slot ends the table, even as the first one, so the valid frame behind it is not
    // shown.
    QTest::newRow("first slot empty") << QList<QByteArray>{empty, a} << QStringList() << QList<int>();
    QTest::newRow("stops at the first empty slot")
        << QList<QByteArray>{a, b, c, b, empty, a, b, c}
        << QStringList{"1\nPeriodic send:\n1H 0Min", "2\nPeriodic send:\n0H 5Min"} << QList<int>{2, 2};
    QTest::newRow("leading continuation dropped")
        << QList<QByteArray>{b, b, c, b}
        << QStringList{"2\nPeriodic send:\n0H 5Min"} << QList<int>{2};
}

void TestModbusFrameV2::fromParamsTable()
{
    QFETCH(QList<QByteArray>, records);
    QFETCH(QStringList, radios);
    QFETCH(QList<int>, children);
    Tree t;
    QSignalSpy spy(&t.view, &WdgRailModTreeViewModbusFrameV2::nbFramChanged);
    t.view.fromParams(params(records));
    QStringList shown;
    QList<int> counts;
    for (int r = 0; r < t.view.radioFrameCount(); ++r) {
        shown << t.radioText(r);
        counts << t.model()->item(r, 0)->rowCount();
    }
    QCOMPARE(shown, radios);
    QCOMPARE(counts, children);
    // Loading clears the table first and announces 0, then announces the final count. Both signals
    // come even when nothing is loaded, so listeners are never left with an old number.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    QCOMPARE(spy.at(1).at(0).toInt(), t.view.frameCount());
    QVERIFY(t.view.lastProblems().isEmpty());
}

void TestModbusFrameV2::chunksBeyondRecordIgnored()
{
    Tree t;
    const QByteArray a = record("03010000" "0102", "0001000000");
    // Frame 1 in two chunks; frame 2 with a chunk past its record and one across its end.
    t.view.fromParams({OrqParam(15, a.left(8), 0), OrqParam(15, a.mid(8), 8),
                       OrqParam(16, a, 0), OrqParam(16, hex("ffff"), 16),
                       OrqParam(16, hex("0203ffff"), 14), OrqParam(70, a, 0)});
    // The three are the chunk at offset 16, the one at 14 that runs two bytes past the end, and id
    // 70, beyond the last slot's 63. Problems are reported, but the frames that could be read are
    // still loaded.
    QCOMPARE(t.view.lastProblems().size(), 3);
    QCOMPARE(t.view.frameCount(), 2);
    // The bytes inside the record are taken, nothing lands beyond it.
    QCOMPARE(t.data(0).toHex(), a.toHex());
    // The chunk at offset 14 overwrites the last two bytes of the record with 02 03; its ff ff is
    // dropped.
    QCOMPARE(t.data(1).toHex(), (a.left(14) + hex("0203")).toHex());
}

void TestModbusFrameV2::readTableWrittenBackAsRead()
{
    Tree t;
    // What the rows cannot show: a function code 7, an edge 00, a threshold FF FF with
    // its flag clear, a continuation's own header and mode, bits of unused mode data,
    // a record that continues nothing and frames after the end of the table.
    const QList<QByteArray> records = {
        record("87010000" "0101", "0001000000"),
        record("03010000" "0101", "0101000900", "000000ffff"),
        record("83020000" "0901", "0203050607"),
        record("03030000" "0201", "00000500ff"),
        QByteArray(16, '\0'),
        record("03040000" "0301", "0000050000"),
    };
    QList<OrqParam> list = params(records);
    list << OrqParam(40, hex("0102030405060708090a0b0c0d0e"), 0); // a 14-byte slot
    t.view.fromParams(list);
    // The leading continuation gets no row and the empty slot stops the reading, which leaves
    // records 1 to 3. The rest is kept as bytes without being shown.
    QCOMPARE(t.view.frameCount(), 3);
    const QList<OrqParam> out = t.view.toParams(0, 49);
    QCOMPARE(out.size(), 49);
    // Position i is parameter id 15 + i, so id 40 is found at 25. The slot number is put in front
    // of both sides so that a failure names it.
    for (int i = 0; i < 49; ++i) {
        const QByteArray expected = i < records.size() ? records.at(i)
                                    : i == 25 ? hex("0102030405060708090a0b0c0d0e")
                                              : QByteArray(14, '\0');
        QCOMPARE(QString::number(i) + ": " + out.at(i).data().toHex(),
                 QString::number(i) + ": " + expected.toHex());
    }
}

void TestModbusFrameV2::editedFrameWrittenFromRows()
{
    Tree t;
    // Neither the zero packed byte nor the high threshold without its flag can be expressed by a
    // row, so this record would come back changed if it were rebuilt from its texts.
    const QByteArray kept = record("03010000" "0101", "0101000900", "000000ffff");
    t.view.fromParams(params({kept, record("03020000" "0501", "0001000000")}));
    // The second frame is edited: the dialog's quantity becomes 2.
    boxes->answerWith([](QWidget *w) {
        child<QSpinBox>(w, "spinBox_Lenght")->setValue(2);
        static_cast<QDialog *>(w)->accept();
    });
    t.view.setCurrentIndex(t.frame(1, 0));
    t.view.onEditModbus();
    // Column 4 of a Modbus row is the quantity.
    QCOMPARE(t.text(1, 0, 4), QStringLiteral("2"));
    // The untouched frame keeps what was read; the edited one is written from its row.
    QCOMPARE(t.data(0).toHex(), kept.toHex());
    // Just the quantity byte differs from what was read, 01 to 02.
    QCOMPARE(t.data(1).toHex(), record("03020000" "0502", "0001000000").toHex());
    QCOMPARE(t.data(2), QByteArray(14, '\0'));
}

void TestModbusFrameV2::editKeepsRadioFrameAsRead_data()
{
    QTest::addColumn<QList<QByteArray>>("records");
    // Changing the quantity makes sure the edit is a real one: the edited record has to be written
    // anew, while the condition bytes must come from what was read.
    QTest::addColumn<int>("edited");   // the Modbus frame whose quantity becomes 2
    QTest::addColumn<int>("hours");    // -1: the period is left as the dialog shows it
    QTest::addColumn<int>("header");   // -1: the header is left as the dialog shows it
    QTest::addColumn<QList<QByteArray>>("expected");

    // Periodic every 100 h: beyond the dialog's 48 h.
    const QList<QByteArray> long100 = {record("03010000" "0101", "0064000000"),
                                       record("83020000" "0101", "0064000000")};
    // Only the edited record's quantity moves. The 0x64 hours must survive even though the
    // dialog's control cannot hold 100.
    QTest::newRow("100 h, second frame")
        << long100 << 1 << -1 << -1
        << QList<QByteArray>{long100.at(0), record("83020000" "0102", "0064000000")};
    QTest::newRow("100 h, first frame")
        << long100 << 0 << -1 << -1
        << QList<QByteArray>{record("03010000" "0102", "0064000000"), long100.at(1)};
    // The period belongs to the radio frame, so a changed one is written to both records, not just
    // to the one that was opened.
    QTest::newRow("100 h, period edited")
        << long100 << 0 << 2 << -1
        << QList<QByteArray>{record("03010000" "0102", "0002000000"),
                             record("83020000" "0101", "0002000000")};
    // Conditional on watched device 0, below the dialog's 1.
    const QList<QByteArray> device0 = {record("03010000" "0101", "0100070a00"),
                                       record("83020000" "0101", "0100070a00")};
    QTest::newRow("watched device 0")
        << device0 << 1 << -1 << -1
        << QList<QByteArray>{device0.at(0), record("83020000" "0102", "0100070a00")};
    // Scheduled: the dialog offers no such send option.
    const QList<QByteArray> daily = {record("03010000" "0101", "0200050a0b"),
                                     record("83020000" "0101", "0200050a0b")};
    QTest::newRow("scheduled")
        << daily << 1 << -1 << -1 << QList<QByteArray>{daily.at(0), record("83020000" "0102", "0200050a0b")};

    // Only the header of the radio frame edited: what the dialog cannot show stays.
    QTest::newRow("100 h, header edited")
        << long100 << 0 << -1 << 9
        << QList<QByteArray>{record("03010000" "0902", "0064000000"),
                             record("83020000" "0901", "0064000000")};
    // Header and condition are separate decisions: the new header 9 goes to both records, but
    // device 0 stays because the condition was not touched.
    QTest::newRow("watched device 0, header edited")
        << device0 << 0 << -1 << 9
        << QList<QByteArray>{record("03010000" "0902", "0100070a00"),
                             record("83020000" "0901", "0100070a00")};
    QTest::newRow("scheduled, header edited")
        << daily << 0 << -1 << 9
        << QList<QByteArray>{record("03010000" "0902", "0200050a0b"),
                             record("83020000" "0901", "0200050a0b")};
    // Every hour at 05:10:20: the dialog shows minutes and seconds only.
    const QList<QByteArray> hourly = {record("03010000" "0101", "0201140a05"),
                                      record("83020000" "0101", "0201140a05")};
    // 14 0a 05 is 20 s, 10 min, hour 5. The hour must not be lost, although the hourly text prints
    // it as 00 in the dialog.
    QTest::newRow("every hour, second frame")
        << hourly << 1 << -1 << -1
        << QList<QByteArray>{hourly.at(0), record("83020000" "0102", "0201140a05")};
    QTest::newRow("every hour, header edited")
        << hourly << 0 << -1 << 9
        << QList<QByteArray>{record("03010000" "0902", "0201140a05"),
                             record("83020000" "0901", "0201140a05")};

    // Condition bytes the description cannot carry: spare bits of the mode byte, mode
    // data the period does not use, a frequency byte 2, edge bits 00, an hour 25.
    struct Odd
    {
        const char *name;
        const char *mode;
    };
    const Odd odd[] = {{"spare mode bits", "0401000000"},
                       {"unused period bytes", "0001000a0b"},
                       {"frequency byte 2", "0202140a05"},
                       {"edge bits 00", "0105010a00"},
                       {"hour 25", "0200000019"}};
    // Each oddity is tried with the second frame edited and with the header edited, since the
    // first keeps the radio row and the second rewrites it.
    for (const Odd &o : odd) {
        const QList<QByteArray> read = {record("03010000" "0101", o.mode),
                                        record("83020000" "0101", o.mode)};
        QTest::newRow(qPrintable(QStringLiteral("%1, second frame").arg(QLatin1String(o.name))))
            << read << 1 << -1 << -1
            << QList<QByteArray>{read.at(0), record("83020000" "0102", o.mode)};
        QTest::newRow(qPrintable(QStringLiteral("%1, header edited").arg(QLatin1String(o.name))))
            << read << 0 << -1 << 9
            << QList<QByteArray>{record("03010000" "0902", o.mode), record("83020000" "0901", o.mode)};
    }
}

void TestModbusFrameV2::editAfterCatalogueChangeKeepsRadioFrame_data()
{
    // Qt Test looks up the table by the name of the test, so this slot fills the same rows for the
    // second test.
    editKeepsRadioFrameAsRead_data();
}

// The same, with another catalogue installed while the dialog is open (the system's
// locale changed): the description then reads otherwise, but the condition is the same.
void TestModbusFrameV2::editAfterCatalogueChangeKeepsRadioFrame()
{
    editKeepsRadioFrameAsRead(QStringLiteral("shifted"));
}

void TestModbusFrameV2::editKeepsRadioFrameAsRead()
{
    editKeepsRadioFrameAsRead(QString());
}

void TestModbusFrameV2::editKeepsRadioFrameAsRead(const QString &catalogue)
{
    QFETCH(QList<QByteArray>, records);
    QFETCH(int, edited);
    QFETCH(int, hours);
    QFETCH(int, header);
    QFETCH(QList<QByteArray>, expected);
    Tree t;
    t.view.fromParams(params(records));
    // Taken before the edit, to compare the text after the radio frame number.
    const QString description = t.radioText(0);
    Catalogues catalogues;
    boxes->answerWith([hours, header, catalogue, &catalogues](QWidget *w) {
        child<QSpinBox>(w, "spinBox_Lenght")->setValue(2);
        if (hours >= 0)
            child<QSpinBox>(w, "spinBox_H")->setValue(hours);
        // Optional edits come after the quantity, and a -1 leaves the control alone so that the
        // dialog's own value is what gets accepted.
        if (header >= 0)
            child<QSpinBox>(w, "spinBox_Header")->setValue(header);
        // Switched after the edits and right before accept(), so the dialog was filled under one
        // language and is read back under another. A comparison of description texts would then
        // see a change that nobody made.
        catalogues.use(catalogue);
        static_cast<QDialog *>(w)->accept();
    });
    t.view.setCurrentIndex(t.frame(0, edited));
    t.view.onEditModbus();
    // Restored before the checks, so that the rows are read under the catalogue they were loaded
    // with.
    catalogues.use(QString());
    QCOMPARE(t.text(0, edited, 4), QStringLiteral("2"));
    // With another period or language the description is expected to differ, so it is compared in
    // the plain cases alone.
    if (hours < 0 && catalogue.isEmpty())
        QCOMPARE(t.radioText(0).section(QLatin1Char('\n'), 1),
                 description.section(QLatin1Char('\n'), 1));
    // The first line of the radio text is the header.
    if (header >= 0)
        QCOMPARE(t.radioText(0).section(QLatin1Char('\n'), 0, 0), QString::number(header));
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(QString::number(i) + ": " + t.data(i).toHex(),
                 QString::number(i) + ": " + expected.at(i).toHex());
}

void TestModbusFrameV2::acceptedUntouchedChangesNothing_data()
{
    QTest::addColumn<QList<QByteArray>>("records");
    QTest::addColumn<int>("radio"); // the radio frame whose first Modbus frame is opened

    // Values the dialog's controls would bring into their ranges or rules.
    QTest::newRow("slave 0") << QList<QByteArray>{record("03000000" "0101", "0001000000")} << 0;
    QTest::newRow("thresholds on two registers")
        << QList<QByteArray>{record("03010000" "0102", "0001000000", "0301000200")} << 0;
    // Low is 5 and high is 1. The dialog would lower the low one to 1 when it opens, and that must
    // not count as an edit.
    QTest::newRow("high threshold below low")
        << QList<QByteArray>{record("03010000" "0101", "0001000000", "0305000100")} << 0;
    // 24 registers every minute beside 24 every 10 minutes: more than the load allows.
    QTest::newRow("quantity above the load")
        << QList<QByteArray>{record("03010000" "0118", "00000a0000"),
                             record("03020000" "0218", "0000010000")}
        << 1;
    QTest::newRow("spare mode bits")
        << QList<QByteArray>{record("03010000" "0101", "0401000000")} << 0;
}

void TestModbusFrameV2::acceptedUntouchedChangesNothing()
{
    acceptedUntouchedChangesNothing(QString());
}

void TestModbusFrameV2::acceptedAfterCatalogueChangeChangesNothing_data()
{
    acceptedUntouchedChangesNothing_data();
}

// The same, with another catalogue installed while the dialog is open.
void TestModbusFrameV2::acceptedAfterCatalogueChangeChangesNothing()
{
    acceptedUntouchedChangesNothing(QStringLiteral("shifted"));
}

void TestModbusFrameV2::acceptedUntouchedChangesNothing(const QString &catalogue)
{
    QFETCH(QList<QByteArray>, records);
    QFETCH(int, radio);
    // The load row sums to 50 / 10 + 50 / 1 = 55 bytes a minute under a budget of 51, each frame
    // being 48 data bytes and 2 for the radio frame.
    Tree t;
    t.view.fromParams(params(records));
    const QString description = t.radioText(radio);
    // Opened and accepted as shown.
    Catalogues catalogues;
    boxes->answerWith([catalogue, &catalogues](QWidget *w) {
        catalogues.use(catalogue);
        static_cast<QDialog *>(w)->accept();
    });
    t.view.setCurrentIndex(t.frame(radio, 0));
    t.view.onEditModbus();
    catalogues.use(QString());
    // Exactly one box: the dialog itself, with no error message after it.
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(t.radioText(radio), description);
    for (int i = 0; i < records.size(); ++i)
        QCOMPARE(QString::number(i) + ": " + t.data(i).toHex(),
                 QString::number(i) + ": " + records.at(i).toHex());
}

void TestModbusFrameV2::emptyChunkLeavesSlot_data()
{
    QTest::addColumn<QList<OrqParam>>("params");
    QTest::addColumn<QByteArray>("slot0"); // what the first frame parameter goes back as

    // The last row keeps just the 8 bytes received: an empty chunk at offset 12 must not stretch
    // the slot to 12 bytes.
    const QByteArray a = record("03010000" "0101", "0001000000");
    QTest::newRow("empty chunk alone") << QList<OrqParam>{OrqParam(15, QByteArray(), quint8(5))}
                                       << QByteArray(14, '\0');
    QTest::newRow("chunk wholly past alone") << QList<OrqParam>{OrqParam(15, hex("0102"), quint8(16))}
                                             << QByteArray(14, '\0');
    QTest::newRow("empty chunk after data")
        << QList<OrqParam>{OrqParam(15, a.left(8), quint8(0)), OrqParam(15, QByteArray(), quint8(12))}
        << a.left(8);
}

void TestModbusFrameV2::emptyChunkLeavesSlot()
{
    QFETCH(QList<OrqParam>, params);
    QFETCH(QByteArray, slot0);
    Tree t;
    t.view.fromParams(params);
    QCOMPARE(t.data(0).toHex(), slot0.toHex());
}

void TestModbusFrameV2::tooLongRadioFrame()
{
    Tree t;
    // 50 and 10 data bytes in one radio frame under a payload of 51.
    t.view.fromParams(params({record("03010000" "0119", "0001000000"),
                              record("83010000" "0105", "0001000000")}));
    // 25 registers are 50 bytes and 5 more are 10. The 49 is the payload of 51 less the radio
    // frame's 2 bytes.
    QCOMPARE(t.radioText(0, 4), QStringLiteral("Byte used: 60/49"));

    int limit = -1;
    boxes->answerWith([&limit](QWidget *w) {
        limit = static_cast<DlgRailModFrameV2 *>(w)->maxQuantity();
        static_cast<QDialog *>(w)->reject();
    });
    t.view.setCurrentIndex(t.frame(0, 0));
    t.view.onEditModbus();
    // The limit is what the other frame leaves free: 49 - 10 = 39 bytes, so 19 registers.
    QCOMPARE(limit, 39 / 2);

    // For the second frame the other one already takes 50 of 49 bytes, one too many, so no
    // quantity is possible. The edit ends in a message and this frame is removed, leaving the
    // first.
    t.view.setCurrentIndex(t.frame(0, 1));
    t.view.onEditModbus();
    QCOMPARE(boxes->last().title, QStringLiteral("Error configuration"));
    QVERIFY2(boxes->last().text.contains(QLatin1String("there are 1 too many")) || boxes->last().text.contains(QLatin1String("ther are 1 too many")),
             qPrintable(boxes->last().text));
    QCOMPARE(t.view.frameCount(), 1);
    QCOMPARE(t.radioText(0, 4), QStringLiteral("Byte used: 50/49"));
}

void TestModbusFrameV2::addRefusals()
{
    Tree t;
    // 24 registers and 1 coil every minute: the radio frame is full, the load at 51.
    const QList<OrqParam> full = params({record("03010000" "0118", "0000010000"),
                                         record("81010000" "0101", "0000010000")});
    // 48 bytes of registers and 1 byte for the coil fill the 49, and with the radio frame's 2
    // bytes the load is 51 a minute, exactly the budget.
    t.view.fromParams(full);
    t.view.setCurrentIndex(t.frame(0, 0));
    t.view.onNewModbus();
    QCOMPARE(boxes->last().title, QStringLiteral("Radio frame is full"));
    t.view.onNewRadioModbus();
    QCOMPARE(boxes->last().title, QStringLiteral("Maximum Load"));
    // 50 bytes a minute of 51: the dialog opens.
    t.view.fromParams(params({record("03010000" "0118", "0000010000")}));
    // Cleared so that the count below covers this operation alone.
    boxes->clear();
    t.view.onNewRadioModbus();
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().className, QStringLiteral("DlgRailModFrameV2"));
    // The frame limit.
    t.view.fromParams(full);
    // The same table is also full in bytes and in load, yet the message shown is the one about the
    // number of frames.
    t.view.setMaxFrames(2);
    t.view.onNewRadioModbus();
    QCOMPARE(boxes->last().title, QStringLiteral("Too many Modbus frames"));
    t.view.setCurrentIndex(t.frame(0, 0));
    t.view.onNewModbus();
    QCOMPARE(boxes->last().title, QStringLiteral("Too modbus frames"));
    QCOMPARE(t.view.frameCount(), 2);
}

void TestModbusFrameV2::addThroughDialog()
{
    Tree t;
    QSignalSpy spy(&t.view, &WdgRailModTreeViewModbusFrameV2::nbFramChanged);
    // The quantity is set last, because its maximum depends on the function and the period chosen
    // before it.
    boxes->answerWith([](QWidget *w) {
        child<QSpinBox>(w, "spinBox_Header")->setValue(12);
        child<QComboBox>(w, "comboBox_CodeFunction")->setCurrentIndex(3);
        child<QSpinBox>(w, "spinBox_Device")->setValue(17);
        child<QSpinBox>(w, "spinBox_Register")->setValue(300);
        child<QSpinBox>(w, "spinBox_H")->setValue(0);
        child<QSpinBox>(w, "spinBox_Min")->setValue(10);
        child<QSpinBox>(w, "spinBox_Lenght")->setValue(2);
        static_cast<QDialog *>(w)->accept();
    });
    t.view.addRadioFrame();
    QCOMPARE(t.view.frameCount(), 1);
    QCOMPARE(t.radioText(0), QStringLiteral("12\nPeriodic send:\n0H 10Min"));
    QCOMPARE(t.text(0, 0, 1), QStringLiteral("Read Input Registers (0x04)"));
    QCOMPARE(t.radioText(0, 4), QStringLiteral("Byte used: 4/49"));
    // Two registers are 4 bytes, plus 2 for the radio frame, over 10 minutes.
    QCOMPARE(t.view.load(), 0.6f);
    // Address 300 is 0x012c, stored 2c 01, and function index 3 becomes code 04.
    QCOMPARE(t.data(0).toHex(), record("04112c01" "0c02", "00000a0000").toHex());
    // The number of signals is left open; what matters is that the last one carries the final
    // count.
    QVERIFY(spy.count() >= 2);
    QCOMPARE(spy.last().at(0).toInt(), 1);

    // Cancel changes nothing.
    boxes->answerWith([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    t.view.setCurrentIndex(t.frame(0, 0));
    t.view.onNewModbus();
    QCOMPARE(t.view.frameCount(), 1);
}

void TestModbusFrameV2::quantityZeroNeverStored()
{
    Tree t;
    t.view.fromParams(params({record("03010000" "0101", "0001000000")}));
    // Room for one byte: no register fits. Should OK be forced, nothing is stored.
    t.view.setMaxRadioPayload(3);
    boxes->answerWith([](QWidget *w) {
        QCOMPARE(static_cast<DlgRailModFrameV2 *>(w)->maxQuantity(), 0);
        QVERIFY(!child<QDialogButtonBox>(w, "buttonBox")->button(QDialogButtonBox::Ok)->isEnabled());
        // accept() is called directly and so bypasses the disabled OK button; the tree has to
        // check the quantity again after the dialog closes.
        static_cast<QDialog *>(w)->accept();
    });
    const QList<OrqParam> before = t.view.toParams(0, 49);
    t.view.setCurrentIndex(t.frame(0, 0));
    t.view.onEditModbus();
    // The first box is the dialog and the second the refusal.
    QVERIFY(boxes->waitForBoxes(2));
    QCOMPARE(boxes->last().title, QStringLiteral("Quantity out of range"));
    QCOMPARE(t.view.toParams(0, 49), before);
}

void TestModbusFrameV2::loadCountsPeriodicOnly()
{
    Tree t(12, 10);
    // 12 bytes over a minimum period of 10 minutes.
    QCOMPARE(t.view.loadBudget(), 1.2f);
    t.view.fromParams(params({record("03010000" "0102", "00000a0000"),
                              record("03010000" "0201", "0101000900"),
                              record("03010000" "0301", "02001e0500")}));
    // The 6 bytes over 10 minutes come from the first record alone; the conditional and the
    // scheduled ones have no period to divide by and add nothing.
    QCOMPARE(t.view.load(), 0.6f);
    t.view.fromParams(params({record("03010000" "0201", "0101000900"),
                              record("03010000" "0301", "02001e0500")}));
    QCOMPARE(t.view.load(), 0.0f);
    // A period of 0 from a device is beyond every budget.
    t.view.fromParams(params({record("03010000" "0101", "0000000000")}));
    // Written as a negated comparison so that it also holds for infinity and NaN, which a division
    // by a zero period can give.
    QVERIFY(!(t.view.load() < 1000.0f));
    t.view.onNewRadioModbus();
    QCOMPARE(boxes->last().title, QStringLiteral("Maximum Load"));
}

void TestModbusFrameV2::deleteLastFrameRemovesRadioFrame()
{
    Tree t;
    t.view.fromParams(params({record("03010000" "0101", "0001000000")}));
    t.view.setCurrentIndex(t.frame(0, 0));
    t.view.onDelete();
    // A radio frame without Modbus frames would have nothing to send, so its row goes with its
    // last child.
    QCOMPARE(t.view.radioFrameCount(), 0);
    QCOMPARE(t.view.load(), 0.0f);
    // Clearing a tree that is already empty must work too and leave the load at zero.
    t.view.clearFrames();
    QCOMPARE(t.view.load(), 0.0f);
}

// Supplies main() with the application object the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TestModbusFrameV2)
#include "tst_modbusframev2.moc"
