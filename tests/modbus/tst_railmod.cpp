/*
 * Exercises the gateway's frame tree, its frame dialog and its page at three depths: the tree
 * alone, a page with no device, and a page plugged to an emulated gateway. The data throughout is
 * the 6-byte record: function code with bit 7 marking a frame that continues the radio frame
 * before it, slave, register address low byte first, radio header, quantity. Tests bring records
 * in through parameters, a file or the emulator's store, edit rows, then compare the bytes that go
 * back. Answers to modal windows are queued in the ModalHelper before the call that opens them.
 * Revision 821 decides the layout: from it on, frames live at ids 15 to 63; below it they start at
 * 30 and 32 of them are written.
 */
#include <QtTest>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTranslator>

#include <memory>

#include "FitCheck.h"
#include "catalogue/OrqList.h"
#include "pages/modbus/DlgRailModFrame.h"
#include "pages/modbus/OrqRailMod.h"
#include "pages/modbus/WdgRailModTreeViewModbusFrame.h"
#include "support/EmulatedDevice.h"
#include "support/ModalHelper.h"
#include "support/ModbusRtuServer.h"
#include "support/EmulatorComm.h"
#include "support/PageKit.h"
#include "tools/WdgUartTerm.h"

using namespace PageKit;

// Lets the _data functions use QList<OrqParam> as a column type and QFETCH take it out again. The
// macro has to stand at global scope, ahead of the first use of the type as a metatype.
Q_DECLARE_METATYPE(QList<OrqParam>)

// The first-generation Modbus gateway: the 6-byte frame records, the frame tree and
// its dialog with their limits, the page's registrations, radio limits and
// statistics, and the page against an emulated gateway whose serial line reaches a
// real Modbus slave.
class TestRailMod : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls these two by name around each test function, and around each row where a _data
    // function supplies rows, so a row cannot see what the one before it left behind.
    void init();
    void cleanup();

    // Qt Test finds the tests through the private slots. A slot named like a test plus _data fills
    // the table for it, and the test body then runs once for each row.
    void records();
    void fromParams_data();
    void fromParams();
    void untouchedTableGoesBackAsRead();
    void editedRecordTakesItsFunction();
    void dialogLimits_data();
    void dialogLimits();
    void sigfoxRadioFrameFull();
    void bufferWarning();
    void overfullFrameFromDevice();
    void acceptedAsShownChangesNothing_data();
    void acceptedAsShownChangesNothing();
    void otherLayoutGoesToOwnIds_data();
    void otherLayoutGoesToOwnIds();
    void emptyChunkLeavesSlot_data();
    void emptyChunkLeavesSlot();

    void registry_data();
    void registry();
    void radioLimits_data();
    void radioLimits();
    void statistics_data();
    void statistics();
    void lineType_data();
    void lineType();
    void periodAndTimeout();
    void keptCodes();
    void frenchTexts();
    void frenchFitsMinimumSize();
    void shippedDefaults_data();
    void shippedDefaults();

    void plugReadEditApply();
    void readThenApplyChangesNothing();
    void saveAndLoad();
    void testRequestReachesSlave();
    void deleteAllAsks();
    void savedFileReopens_data();
    void savedFileReopens();
    void terminalPollsFromStart();
    void terminalKeepsPolling_data();
    void terminalKeepsPolling();
    void offlineTestSaysSo();
    void fileRoundTrips_data();
    void fileRoundTrips();
    void framesPastTheLayoutFromDevice();
    void editedTableStaysInLayout_data();
    void editedTableStaysInLayout();

private:
    // Owned by the test object: init() makes both and cleanup() deletes both. Writes, queued
    // answers and recorded boxes therefore start empty in each row, and the counts the tests
    // compare need no baseline.
    EmulatedDevice *dev = nullptr;
    ModalHelper *boxes = nullptr;
};

namespace {

// Function texts as the untranslated dialog shows them. fillDialog() looks them up in the combo
// with findText(), so they have to match to the letter; a text that is not found gives index -1
// and leaves the combo with no selection.
const char *const Coils = "Read Coils (0x01)";
const char *const Holding = "Read Holding Registers (0x03)";
const char *const Input = "Read Input Registers (0x04)";

// Frame parameters of slots 0.. from records; the rest empty.
QList<OrqParam> frameParams(const QList<QByteArray> &records, int firstId = 15, int count = 49)
{
    // Slots past the given records get six zero bytes, so the list describes a whole table. With
    // the defaults, two records give ids 15 and 16 their data and ids 17 to 63 zeros. The last
    // argument is the byte offset of the chunk in its record, 0 here.
    QList<OrqParam> list;
    for (int i = 0; i < count; ++i)
        list << OrqParam(quint8(firstId + i), i < records.size() ? records.at(i) : QByteArray(6, '\0'),
                         quint8(0));
    return list;
}

QByteArray dataOf(const QList<OrqParam> &list, quint8 id)
{
    for (const OrqParam &p : list) {
        if (p.param() == id)
            return p.data();
    }
    // A marker rather than an empty array: an id that was not written must not be mistaken for one
    // written with empty or zero data. It is longer than, and unlike, the records it is compared
    // with.
    return QByteArray("<none>");
}

struct Tree
{
    // The defaults are the limits that the page tests expect of a LoRaWAN page at revision 828: 51
    // bytes of payload, 49 Modbus frames and 60 radio frames an hour. They are set before a test
    // loads records, so the limits apply from the first load on.
    explicit Tree(int payload = 51, int frames = 49, int radioFrames = 60)
    {
        view.setMaxRadioPayload(payload);
        view.setMaxFrames(frames);
        view.setMaxRadioFrames(radioFrames);
    }
    QModelIndex radio(int r) const { return view.model()->index(r, 0); }
    // Modbus frames are the children of a radio row. Columns 1 to 4 hold function, device, address
    // and quantity, so column 1 is the default for merely selecting a frame.
    QModelIndex frame(int r, int k, int column = 1) const
    {
        return view.model()->index(k, column, radio(r));
    }
    QString text(const QModelIndex &i) const { return view.model()->data(i).toString(); }
    int frames(int r) const { return view.model()->rowCount(radio(r)); }

    WdgRailModTreeViewModbusFrame view;
};

// The rows of a tree: a radio frame as "header:function,device,address,quantity;...".
QStringList rowsOf(const WdgRailModTreeViewModbusFrame &view)
{
    // Reads through the model, not the widget, so the result does not depend on which rows are
    // expanded or visible. A radio row without children would show as its header and a bare colon.
    const QAbstractItemModel *m = view.model();
    QStringList shown;
    for (int r = 0; r < m->rowCount(); ++r) {
        const QModelIndex radio = m->index(r, 0);
        QStringList frames;
        for (int k = 0; k < m->rowCount(radio); ++k) {
            QStringList cells;
            for (int c = 1; c <= 4; ++c)
                cells << m->index(k, c, radio).data().toString();
            frames << cells.join(QLatin1Char(','));
        }
        shown << radio.data().toString() + QLatin1Char(':') + frames.join(QLatin1Char(';'));
    }
    return shown;
}

// Fills the frame dialog and accepts it.
ModalHelper::Action fillDialog(const QString &function, int quantity, int header = -1)
{
    // The values are captured by copy because the action runs later, when the dialog opens, and by
    // then the caller's arguments are gone. A header of -1 leaves the spin as the dialog set it.
    return [function, quantity, header](QWidget *w) {
        auto *combo = w->findChild<QComboBox *>(QStringLiteral("comboBox_CodeFunction"));
        // The function comes before the quantity, since the largest quantity depends on it. With
        // 10 free bytes, 80 fits as coils, but entered while registers are selected it would be
        // clamped to 5.
        combo->setCurrentIndex(combo->findText(function));
        if (header >= 0)
            w->findChild<QSpinBox *>(QStringLiteral("spinBox_Header"))->setValue(header);
        w->findChild<QSpinBox *>(QStringLiteral("spinBox_Lenght"))->setValue(quantity);
        static_cast<QDialog *>(w)->accept();
    };
}

std::unique_ptr<OrqRailMod> offline(int rev = 0x337, int neb = 5)
{
    // No communication object is passed, so the page has only the identity given here: type 6,
    // sub-type 0, and the revision and radio type that decide its parameters and limits. The
    // default revision 0x337 is 823.
    return OrqPage::create<OrqRailMod>(6, 0, quint32(rev), quint32(neb));
}

WdgRailModTreeViewModbusFrame *treeOf(QObject *page)
{
    return child<WdgRailModTreeViewModbusFrame>(page, "treeView_MmP1");
}

QString current(QObject *page, const char *combo)
{
    return child<QComboBox>(page, combo)->currentText();
}

void setPeriod(QObject *page, int minutes)
{
    // Minutes first: the hours then set the minutes' range.
    child<QSpinBox>(page, "spinBox_MmSp1M")->setValue(minutes % 60);
    // The hours move the range of the minutes in both directions: at hour 0 the minutes cannot go
    // below the page's minimum period, and at 672 hours they are held at 0.
    child<QSpinBox>(page, "spinBox_MmSp1H")->setValue(minutes / 60);
    // The first attempt may have been clamped under the old hours. For 120 minutes on a page at
    // hour 0 with a 10 minute minimum, the 0 is held at 10; with the hours now at 2, setting it
    // again gives 2 h 00 and not 2 h 10.
    child<QSpinBox>(page, "spinBox_MmSp1M")->setValue(minutes % 60);
}

QList<quint8> frameIds(int rev)
{
    QList<quint8> ids;
    // 821 is the revision where the frame table moves from id 30 to id 15. The list has 49 ids in
    // either case, so below 821 it runs from 30 to 78, past the 32 ids the page writes.
    const int first = rev >= 821 ? 15 : 30;
    for (int i = 0; i < 49; ++i)
        ids << quint8(first + i);
    return ids;
}

void fillDevice(EmulatedDevice *dev, int rev = 0x337, const QList<QByteArray> &records = {})
{
    // Gives the emulated gateway a full configuration for a read. Values are low byte first:
    // parameter 13, e803, is 1000 ms and parameter 14, 1e00, is 30 minutes. Tests that need other
    // values set them again after this call.
    dev->setIdentity(6, rev, 5, 0x0102, hex("0102030405060708"));
    dev->setParam(2, hex("00000000"));
    dev->setParam(3, hex("0b"));
    dev->setParam(10, hex("3122"));
    dev->setParam(11, hex("00"));
    dev->setParam(13, hex("e803"));
    dev->setParam(14, hex("1e00"));
    // Parameter 4 is registered by the page from revision 823 on, so an older gateway is not given
    // it. It and the frames are set with true, matching the ids the page reports as buffered.
    if (rev >= 823)
        dev->setParam(4, hex("00"), true);
    // The ids are filled to the end of the 49 even when few records are given, so a page that
    // reads a slot gets six zeros and not a refusal.
    const QList<quint8> ids = frameIds(rev);
    for (int i = 0; i < ids.size(); ++i)
        dev->setParam(ids.at(i), i < records.size() ? records.at(i) : QByteArray(6, '\0'), true);
}

// Three frames in two radio frames. Header 7 carries 2 coils at slave 17 from address 16 and,
// continuing it, 2 holding registers at slave 2 from 100; header 9 carries 1 input register at
// slave 3. The tests' figures of 3 Modbus and 2 radio frames come from here.
const QList<QByteArray> threeFrames = {hex("011110000702"), hex("830264000702"),
                                       hex("040300000901")};

// Tree, limits, statistics line and warning of a page, as one text.
QStringList pageState(OrqRailMod *page)
{
    // One comparable value for what a user would see, so two pages can be compared in a single
    // QCOMPARE. The tree rows come first, which lets callers cut them off with mid(). The warning
    // is read with isHidden() because isVisible() is false for any child of a window that has not
    // been shown.
    WdgRailModTreeViewModbusFrame *tree = treeOf(page);
    return rowsOf(*tree)
        << QStringLiteral("%1 frames, %2 radio frames, %3 bytes, %4 min")
               .arg(tree->maxFrames())
               .arg(tree->maxRadioFrames())
               .arg(tree->maxRadioPayload())
               .arg(page->minPeriod())
        << child<QLabel>(page, "label_MmP1RadioLoad")->text()
        << (child<QLabel>(page, "label_Warning")->isHidden() ? QStringLiteral("no warning")
                                                             : QStringLiteral("warning"));
}

} // namespace

void TestRailMod::init()
{
    // A fresh emulator and helper for each row. The page itself is made by the test, since its
    // revision and radio type vary.
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

void TestRailMod::cleanup()
{
    // Runs after the test function has returned, also when a check failed and returned early.
    // Pages held in local pointers are destroyed by then, so a plugged page does not outlive its
    // emulator.
    delete boxes;
    delete dev;
}

// ---- Records and tree --------------------------------------------------------------------

void TestRailMod::records()
{
    Tree t;
    // Two radio frames, headers 7 and 9: coils 10 at device 1 from 0x0010 and holding
    // registers 2 at device 2 from 100; input register 1 at device 3 from 0; and a
    // fourth radio frame that is deleted, so that the rows are written as they are.
    QList<QByteArray> records = {hex("01011000070a"), hex("830264000702"), hex("040300000901"),
                                 hex("03010000 0b01")};
    t.view.fromParams(frameParams(records));
    // Four records give three radio rows, headers 7, 9 and 11: bit 7 of 0x83 puts the second
    // record under header 7 beside the first.
    QCOMPARE(t.view.radioFrameCount(), 3);
    QCOMPARE(t.text(t.frame(0, 0)), QString::fromLatin1(Coils));
    QCOMPARE(t.text(t.frame(0, 1, 3)), QStringLiteral("100"));
    // Ten coils need 2 bytes and two registers 4, so 6 are used. The space is the payload of 51
    // less two bytes; with a payload of 12 the tests see 10.
    QCOMPARE(t.text(t.radio(0).siblingAtColumn(4)), QStringLiteral("Byte used: 6/49"));
    // Row 2 is header 11, read from slot 3. Deleting it makes the table count as changed, so what
    // follows tests the encoding from the rows and not the copy of what was read. Slot 3 then has
    // to come back as zeros.
    t.view.setCurrentIndex(t.radio(2));
    t.view.onDelete();

    // The first argument is the offset from id 15 and the second the number of slots: 0 and 49
    // give ids 15 to 63.
    const QList<OrqParam> from821 = t.view.toParams(0, 49);
    QCOMPARE(from821.size(), 49);
    QCOMPARE(from821.at(0).param(), 15);
    QCOMPARE(from821.at(0).data().toHex(), QByteArray("01011000070a"));
    QCOMPARE(from821.at(1).data().toHex(), QByteArray("830264000702"));
    QCOMPARE(from821.at(2).data().toHex(), QByteArray("040300000901"));
    QCOMPARE(from821.at(3).param(), 18);
    QCOMPARE(from821.at(3).data(), QByteArray(6, '\0'));
    QCOMPARE(from821.last().param(), 63);
    for (const OrqParam &p : from821)
        QVERIFY(p.isBuf() && p.index() == 0);

    // The layout below revision 821: offset 15 makes the first id 30, and 32 slots end at 61.
    const QList<OrqParam> before821 = t.view.toParams(15, 32);
    QCOMPARE(before821.size(), 32);
    QCOMPARE(before821.first().param(), 30);
    QCOMPARE(before821.last().param(), 61);
    // Never cut: more frames than the count gives one parameter a frame.
    QCOMPARE(t.view.toParams(0, 2).size(), 3);
}

void TestRailMod::fromParams_data()
{
    QTest::addColumn<QList<OrqParam>>("params");
    QTest::addColumn<QStringList>("rows"); // a radio frame: "header:function,device,address,quantity;..."

    // A slot whose quantity is 0 closes the radio frame. The 0x83 record after it has nothing to
    // continue, so it gets no row.
    QTest::newRow("empty slot ends, orphan dropped")
        << frameParams({hex("010100000501"), QByteArray(6, '\0'), hex("830102000501")})
        << QStringList{"5:Read Coils (0x01),1,0,1"};
    // The empty slot does not end the table. The last record continues header 6 although its own
    // header byte is 0: for a continuation the header of the radio frame counts. Address bytes 00
    // 01 read as 256, low byte first.
    QTest::newRow("table goes on after an empty slot")
        << frameParams({hex("010100000501"), QByteArray(6, '\0'), hex("030200010602"), hex("840300000001")})
        << QStringList{"5:Read Coils (0x01),1,0,1", "6:Read Holding Registers (0x03),2,256,2;Read Input Registers (0x04),3,0,1"};
    QTest::newRow("orphan first")
        << frameParams({hex("830102000501"), hex("020100000501")})
        << QStringList{"5:Read Discrete Inputs (0x02),1,0,1"};
    // Code 7 has no entry of its own and shows as holding registers. The other bytes decode as
    // usual: 0x11 is slave 17, 2c01 is address 300 and 0c is header 12.
    QTest::newRow("function 7 reads as holding")
        << frameParams({hex("07112c010c03")}) << QStringList{"12:Read Holding Registers (0x03),17,300,3"};
    // The slot is the id less 15, so the last two ids of the 49 land in slots 47 and 48, and a
    // table may begin this far in.
    QTest::newRow("slots 47 and 48 from ids 62, 63")
        << QList<OrqParam>{OrqParam(62, hex("040100000101"), quint8(0)), OrqParam(63, hex("840200000101"), quint8(0))}
        << QStringList{"1:Read Input Registers (0x04),1,0,1;Read Input Registers (0x04),2,0,1"};
    // The second chunk starts at byte 2, so the record becomes 03 01 0a 00 02 04: header 2,
    // holding registers, slave 1, address 10, quantity 4.
    QTest::newRow("chunks laid over the record")
        << QList<OrqParam>{OrqParam(15, hex("0301"), quint8(0)), OrqParam(15, hex("0a000204"), quint8(2))}
        << QStringList{"2:Read Holding Registers (0x03),1,10,4"};
    QTest::newRow("nothing") << QList<OrqParam>{} << QStringList{};
}

void TestRailMod::fromParams()
{
    QFETCH(QList<OrqParam>, params);
    QFETCH(QStringList, rows);
    Tree t;
    QSignalSpy changed(&t.view, SIGNAL(nbFramChanged(int)));
    // A first table gives the second load something to replace; without it, rows left over from an
    // earlier load would go unnoticed. The spy is emptied so that only the load under test is
    // counted.
    t.view.fromParams(frameParams({hex("010100000101")}));
    changed.clear();
    t.view.fromParams(params);
    QCOMPARE(rowsOf(t.view), rows);
    // A load signals twice: 0 when the old table is dropped, then the new number of frames.
    // Listeners therefore see a moment with no frames. For the row with no parameters both values
    // are 0.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.first().at(0).toInt(), 0);
    QCOMPARE(changed.last().at(0).toInt(), t.view.frameCount());
    QVERIFY(t.view.lastProblems().isEmpty());
}

void TestRailMod::untouchedTableGoesBackAsRead()
{
    Tree t;
    // A skipped slot holding bytes, an orphan continuation, a function code of 7 and
    // a continuation carrying another header: all go back as they came.
    const QList<QByteArray> records = {hex("070100000501"), hex("83020000ff01"), hex("010000000000"),
                                       hex("830102000501"), hex("040100000901")};
    // Loaded at ids 30 to 61 and asked back with offset 15, which is the same layout; that is what
    // lets the slots without a row return unchanged.
    t.view.fromParams(frameParams(records, 30, 32));
    // Slots 0, 1 and 4 have rows. Slot 2 is skipped for its quantity of 0, and slot 3 is a
    // continuation with no radio frame open.
    QCOMPARE(t.view.frameCount(), 3);
    QList<OrqParam> out = t.view.toParams(15, 32);
    for (int i = 0; i < records.size(); ++i)
        QCOMPARE(out.at(i).data().toHex(), records.at(i).toHex());
    QCOMPARE(out.at(0).param(), 30);

    // Once the rows change, untouched frames still give what was read.
    t.view.setCurrentIndex(t.radio(1));
    // Removes the radio frame with header 9, read from slot 4. From here on the table is written
    // from its rows.
    t.view.onDelete();
    out = t.view.toParams(15, 32);
    // The two remaining rows still hold their read bytes, so function 7 and the odd header ff
    // survive. Slot 2 had no row, so its leading 01 is gone and the slot is zero.
    QCOMPARE(out.at(0).data().toHex(), QByteArray("070100000501"));
    QCOMPARE(out.at(1).data().toHex(), QByteArray("83020000ff01"));
    QCOMPARE(out.at(2).data(), QByteArray(6, '\0'));

    // A chunk beyond its record is refused and told; the record does not grow.
    t.view.fromParams({OrqParam(15, hex("0102"), quint8(5))});
    QCOMPARE(t.view.lastProblems().size(), 1);
    QCOMPARE(t.view.toParams(0, 1).at(0).data().size(), 6);
}

void TestRailMod::editedRecordTakesItsFunction()
{
    Tree t;
    t.view.fromParams(frameParams({hex("07112c010c03")}));
    // Accepted as shown, the row has not changed: it keeps what was read.
    t.view.setCurrentIndex(t.frame(0, 0));
    // The action is queued first: onEditModbus() opens a modal dialog and does not return before
    // it is closed.
    boxes->answerWith([](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
    t.view.onEditModbus();
    QCOMPARE(boxes->last().className, QStringLiteral("DlgRailModFrame"));
    QCOMPARE(t.view.toParams(0, 1).at(0).data().toHex(), QByteArray("07112c010c03"));
    // Edited, it is written from the row, with the function it shows.
    boxes->answerWith(fillDialog(QString::fromLatin1(Holding), 2));
    t.view.onEditModbus();
    QCOMPARE(boxes->count(), 2);
    QCOMPARE(t.view.toParams(0, 1).at(0).data().toHex(), QByteArray("03112c010c02"));
}

void TestRailMod::dialogLimits_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("most");
    // Registers take two bytes each, so 10 bytes hold 5 and 49 hold 24, the odd byte staying
    // unused.
    QTest::newRow("Sigfox registers") << QString::fromLatin1(Holding) << 10 << 5;
    QTest::newRow("Sigfox coils") << QString::fromLatin1(Coils) << 10 << 80;
    QTest::newRow("LoRaWAN 828 registers") << QString::fromLatin1(Input) << 49 << 24;
    // 49 bytes could carry 392 coils, but the quantity is a single byte in the record, so 255 is
    // the most.
    QTest::newRow("LoRaWAN coils capped") << QString::fromLatin1(Coils) << 49 << 255;
    // A register does not fit in one byte, so the most is 0, the case where the OK button has to
    // be off.
    QTest::newRow("one byte, registers") << QString::fromLatin1(Holding) << 1 << 0;
    QTest::newRow("one byte, coils") << QString::fromLatin1(Coils) << 1 << 8;
}

void TestRailMod::dialogLimits()
{
    QFETCH(QString, function);
    QFETCH(int, bytes);
    QFETCH(int, most);
    DlgRailModFrame dialog;
    dialog.setMaxBytes(unsigned(bytes));
    // Asks for a quantity of 255 on purpose: the dialog has to bring it down to the most that
    // fits. The byte limit is set before the frame, since it is what the quantity is held to.
    dialog.setFrame(4, DlgRailModFrame::functionCodeIndex(function), 1, 0, 255, false);
    QCOMPARE(dialog.functionText(), function);
    QCOMPARE(dialog.maxQuantity(), most);
    QCOMPARE(dialog.quantity(), most);
    QVERIFY(!dialog.findChild<QSpinBox *>(QStringLiteral("spinBox_Header"))->isEnabled());
    QPushButton *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    // With no quantity that fits, nothing can be stored.
    QCOMPARE(ok->isEnabled(), most > 0);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label_Quantity"))->text(),
             function == QLatin1String(Coils) ? QStringLiteral("Quantity of Coils")
             : function == QLatin1String(Input) ? QStringLiteral("Quantity of Input Registers")
                                                : QStringLiteral("Quantity of Holding Registers"));
    // A text that matches no function falls back to index 2, holding registers, the same function
    // an unknown code is shown as. The valid indexes are 0 to 3, so 4 gives an empty text.
    QCOMPARE(DlgRailModFrame::functionCodeIndex(QString()), 2);
    QCOMPARE(DlgRailModFrame::functionCodeText(4), QString());
}

void TestRailMod::sigfoxRadioFrameFull()
{
    // A Sigfox payload of 12 leaves 10 bytes, and five registers use them up, so there is no room
    // for another frame in this radio frame.
    Tree t(12);
    t.view.fromParams(frameParams({hex("030100000105")}));
    t.view.setCurrentIndex(t.frame(0, 0));
    t.view.onNewModbus();
    QCOMPARE(boxes->last().title, QStringLiteral("Radio frame is full"));
    // Its own bytes count as free when the only frame is edited.
    int most = -1;
    // The dialog's answer is read out through a reference and the dialog is then rejected, leaving
    // the table as it was. If no dialog opened, most would stay at -1 and the check would fail.
    boxes->answerWith([&most](QWidget *w) {
        most = static_cast<DlgRailModFrame *>(w)->maxQuantity();
        static_cast<QDialog *>(w)->reject();
    });
    t.view.onEditModbus();
    QCOMPARE(most, 5);
    // A new radio frame with coils.
    boxes->answerWith(fillDialog(QString::fromLatin1(Coils), 80, 3));
    t.view.onNewRadioModbus();
    QCOMPARE(t.view.radioFrameCount(), 2);
    QCOMPARE(t.text(t.frame(1, 0, 4)), QStringLiteral("80"));
    QCOMPARE(t.view.toParams(0, 2).at(1).data().toHex(), QByteArray("010100000350"));
    // The radio-frame limit.
    t.view.setMaxRadioFrames(2);
    t.view.onNewRadioModbus();
    QCOMPARE(boxes->last().title, QStringLiteral("Too Radio frames"));
    // Now both limits are reached at once, and the box for the Modbus frames appears: that limit
    // is tested before the one for radio frames.
    t.view.setMaxFrames(2);
    t.view.onNewRadioModbus();
    QCOMPARE(boxes->last().title, QStringLiteral("Too Modbus frames"));
    // Both radio frames are also full at this point, yet the count is reported first. The title
    // differs from the one before only in the case of its m.
    t.view.onNewModbus();
    QCOMPARE(boxes->last().title, QStringLiteral("Too modbus frames"));
    QCOMPARE(t.view.frameCount(), 2);
}

void TestRailMod::bufferWarning()
{
    Tree t;
    // Nine radio frames of 24 registers and one of 23 registers and a coil: 509 bytes.
    QList<QByteArray> records;
    for (int i = 0; i < 9; ++i)
        records << hex("030100000118");
    records << hex("030100000117") << hex("810100000101");
    t.view.fromParams(frameParams(records));
    // 9 times 24 registers are 432 bytes, 23 registers 46 and the coil 1, together 479; ten radio
    // frames add 3 each, 30, which makes 509.
    QCOMPARE(t.view.bufferBytes(), 509);

    // One coil in a new radio frame: 1 + 3 + 509 is over 512; No shows the dialog again.
    int again = -1;
    // Answers are used up in the order queued: the filled dialog, No to the warning, then the
    // dialog that comes back.
    boxes->answerWith(fillDialog(QString::fromLatin1(Coils), 1));
    boxes->answer(QMessageBox::No);
    // Quantity and function index are folded into one number: 1 means quantity 1 and index 0,
    // coils, so the entries made before the warning are still in the dialog.
    boxes->answerWith([&again](QWidget *w) {
        again = w->findChild<QSpinBox *>(QStringLiteral("spinBox_Lenght"))->value()
              + 1000 * w->findChild<QComboBox *>(QStringLiteral("comboBox_CodeFunction"))->currentIndex();
        static_cast<QDialog *>(w)->reject();
    });
    t.view.onNewRadioModbus();
    QCOMPARE(again, 1);
    // Index 0 is the frame dialog and index 1 the warning that followed it.
    QCOMPARE(boxes->boxes().at(1).title, QStringLiteral("Too data for internal buffer"));
    QVERIFY(boxes->boxes().at(1).text.endsWith(QLatin1String("error.\n\n Are you sure to continue ?")));
    QVERIFY(boxes->boxes().at(1).text.contains(QLatin1String("for your ORQ.")));
    QCOMPARE(t.view.radioFrameCount(), 10);
    // Yes stores it all the same.
    boxes->answerWith(fillDialog(QString::fromLatin1(Coils), 1));
    boxes->answer(QMessageBox::Yes);
    t.view.onNewRadioModbus();
    QCOMPARE(t.view.radioFrameCount(), 11);
    // 509 plus 1 byte of coil and 3 for the new radio frame. The limit of 512 is a question to the
    // user and not a bar, so the table is allowed past it.
    QCOMPARE(t.view.bufferBytes(), 513);
}

void TestRailMod::overfullFrameFromDevice()
{
    Tree t(12);
    // 6 and 5 registers in one Sigfox radio frame: 22 bytes of 10.
    t.view.fromParams(frameParams({hex("030100000106"), hex("830100000105")}));
    QCOMPARE(t.text(t.radio(0).siblingAtColumn(4)), QStringLiteral("Byte used: 22/10"));
    // The frame of 5 registers is chosen. The other one alone needs 12 of the 10 bytes, hence 2
    // too many, and no quantity could make the chosen frame fit. The edit ends with that frame
    // removed, leaving one.
    t.view.setCurrentIndex(t.frame(0, 1));
    t.view.onEditModbus();
    QCOMPARE(boxes->last().title, QStringLiteral("Error configuration"));
    QVERIFY2(boxes->last().text.contains(QLatin1String("ther are 2 too many")), qPrintable(boxes->last().text));
    QCOMPARE(t.view.frameCount(), 1);
    // The shortcut of the test on a radio row does nothing.
    QSignalSpy tested(&t.view, SIGNAL(testModbusFrame(QByteArray)));
    t.view.setCurrentIndex(t.radio(0));
    t.view.onTest();
    QCOMPARE(tested.size(), 0);
    t.view.setCurrentIndex(t.frame(0, 0));
    t.view.onTest();
    QCOMPARE(tested.size(), 1);
    // The request as sent on the serial line: slave 1, function 3, address 0 and quantity 6 high
    // byte first, unlike the record's low byte first address, then the CRC with its low byte
    // first.
    QCOMPARE(tested.first().at(0).toByteArray().toHex(), QByteArray("010300000006c5c8"));
}

void TestRailMod::acceptedAsShownChangesNothing_data()
{
    QTest::addColumn<QByteArray>("record");
    // Slave addresses outside the dialog's 1 to 254.
    QTest::newRow("slave 0") << hex("030000000501");
    QTest::newRow("slave 255") << hex("03ff00000501");
}

void TestRailMod::acceptedAsShownChangesNothing()
{
    QFETCH(QByteArray, record);
    Tree t;
    t.view.fromParams(frameParams({record}));
    // The frame dialog opened and accepted as it shows the frame.
    boxes->answerWith([](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
    t.view.setCurrentIndex(t.frame(0, 0));
    t.view.onEditModbus();
    // Makes sure the dialog did open; otherwise the unchanged record would prove nothing.
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(t.view.toParams(0, 49).at(0).data().toHex(), record.toHex());
}

void TestRailMod::otherLayoutGoesToOwnIds_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("fileFirst");
    QTest::addColumn<QList<QByteArray>>("records");
    QTest::addColumn<QList<QByteArray>>("expected"); // the first frame parameters written

    // A skipped slot holding bytes and an orphan continuation: only a table of the
    // page's own layout gives them back.
    const QList<QByteArray> odd = {hex("070100000501"), hex("010000000000"), hex("830102000501")};
    // 820 is revision 3.3.4, 821 is 3.3.5 and 828 is 3.3.C, so 820 and 828 stand on either side of
    // the change of layout.
    QTest::newRow("3.3.4 page, 3.3.5 file") << 820 << 15 << threeFrames << threeFrames;
    QTest::newRow("3.3.5 page, 3.3.4 file") << 828 << 30 << threeFrames << threeFrames;
    // Read from the other layout, the table is written from its rows. The frame with function 7
    // has a row and keeps its bytes; the slot with quantity 0 and the orphan have none and become
    // zeros.
    QTest::newRow("3.3.4 page, 3.3.5 file, odd slots")
        << 820 << 15 << odd << QList<QByteArray>{hex("070100000501"), QByteArray(6, '\0')};
    QTest::newRow("3.3.5 page, 3.3.4 file, odd slots")
        << 828 << 30 << odd << QList<QByteArray>{hex("070100000501"), QByteArray(6, '\0')};
    QTest::newRow("3.3.4 page, own layout") << 820 << 30 << odd << odd;
    QTest::newRow("3.3.5 page, own layout") << 828 << 15 << odd << odd;
}

void TestRailMod::otherLayoutGoesToOwnIds()
{
    QFETCH(int, rev);
    QFETCH(int, fileFirst);
    QFETCH(QList<QByteArray>, records);
    QFETCH(QList<QByteArray>, expected);
    auto page = offline(rev, 5);
    // The file's layout sets how many slots it brings: 49 from id 15 or 32 from id 30. It is
    // independent of the page's own.
    load(page.get(), frameParams(records, fileFirst, fileFirst == 15 ? 49 : 32));
    QVERIFY(treeOf(page.get())->frameCount() > 0);

    const int first = rev >= 821 ? 15 : 30;
    const int count = rev >= 821 ? 49 : 32;
    const QList<OrqParam> out = written(page.get());
    QList<QByteArray> frames;
    // An own id the page failed to write turns up here as the hex of the marker from dataOf(),
    // which matches no expected record.
    for (int i = 0; i < count; ++i)
        frames << dataOf(out, quint8(first + i)).toHex();
    QList<QByteArray> wanted;
    for (int i = 0; i < count; ++i)
        wanted << (i < expected.size() ? expected.at(i) : QByteArray(6, '\0')).toHex();
    QCOMPARE(frames, wanted);
    // No frame written outside the page's own ids.
    for (int id = 15; id <= 63; ++id) {
        if (id < first || id >= first + count)
            QCOMPARE(dataOf(out, quint8(id)), QByteArray("<none>"));
    }
}

void TestRailMod::emptyChunkLeavesSlot_data()
{
    QTest::addColumn<QList<OrqParam>>("params");
    QTest::addColumn<QByteArray>("slot0"); // what the first frame parameter goes back as

    // An empty chunk brings no bytes, so it must not make the slot count as read. The slot goes
    // back as six zeros like one that was never received.
    QTest::newRow("empty chunk alone") << QList<OrqParam>{OrqParam(15, QByteArray(), quint8(3))}
                                       << QByteArray(6, '\0');
    // The two bytes received stay two. Padding the record up to offset 4 for an empty chunk would
    // turn a partial record into one with made-up zeros.
    QTest::newRow("empty chunk after data")
        << QList<OrqParam>{OrqParam(15, hex("0301"), quint8(0)), OrqParam(15, QByteArray(), quint8(4))}
        << hex("0301");
    // Offset 9 lies wholly outside the 6 bytes. Such a chunk must neither be stored nor stretch
    // the record up to its offset.
    QTest::newRow("chunk wholly past, after data")
        << QList<OrqParam>{OrqParam(15, hex("0301"), quint8(0)), OrqParam(15, hex("0102"), quint8(9))}
        << hex("0301");
}

void TestRailMod::emptyChunkLeavesSlot()
{
    QFETCH(QList<OrqParam>, params);
    QFETCH(QByteArray, slot0);
    Tree t;
    t.view.fromParams(params);
    QCOMPARE(t.view.toParams(0, 1).at(0).data().toHex(), slot0.toHex());
}

// ---- Page --------------------------------------------------------------------------------

void TestRailMod::registry_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::addColumn<QList<int>>("order");
    auto frames = [](int first, int n) {
        QList<int> l;
        for (int i = 0; i < n; ++i)
            l << first + i;
        return l;
    };
    // 0x31F is 799, one below the 800 from which parameter 3 exists, so the list goes from 2
    // straight to 10.
    QTest::newRow("3.1.F Sigfox") << 0x31F << 3 << (QList<int>{2, 10, 13, 14} + frames(30, 32));
    QTest::newRow("3.3.4 LoRaWAN") << 820 << 5 << (QList<int>{2, 3, 10, 13, 14} + frames(30, 32));
    QTest::newRow("3.3.5 LoRaWAN") << 821 << 5 << (QList<int>{2, 3, 10, 13, 14} + frames(15, 49));
    QTest::newRow("3.3.6 LoRaWAN") << 822 << 5 << (QList<int>{2, 3, 10, 13, 14} + frames(15, 49));
    // Revision 823 adds parameter 4, and on LoRaWAN also 11, which is written last, after the
    // frames. The order is compared as well as the set of ids.
    QTest::newRow("3.3.7 LoRaWAN") << 823 << 5 << (QList<int>{2, 3, 4, 10, 13, 14} + frames(15, 49) + QList<int>{11});
    QTest::newRow("3.3.7 Sigfox") << 823 << 11 << (QList<int>{2, 3, 4, 10, 13, 14} + frames(15, 49));
    // Radio type 9 has no frame limits, so the page writes no frame parameters although it still
    // registers them.
    QTest::newRow("radio 9: no frames") << 823 << 9 << QList<int>{2, 3, 4, 10, 13, 14};
}

void TestRailMod::registry()
{
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(QList<int>, order);
    auto page = offline(rev, neb);
    QList<int> written;
    // The local list hides the helper of the same name that the using-directive brings in, so the
    // call has to be qualified.
    for (const OrqParam &p : PageKit::written(page.get()))
        written << p.param();
    QCOMPARE(written, order);
    QCOMPARE(writtenData(page.get(), 2).toHex(), QByteArray("00000000"));

    // All 49 frame parameters are registered, whatever is written.
    const int first = rev >= 821 ? 15 : 30;
    // The offset counted from id 15: 0 from revision 821 on, 15 below. It is the number the tree's
    // toParams() takes as its first argument.
    QCOMPARE(page->frameIdOffset(), quint8(first - 15));
    QCOMPARE(page->paramName(quint8(first)), QStringLiteral("Modbus master frame 1"));
    // Slot 49 is id 63 or 78. Below revision 821 the page writes 32 slots, yet the names and
    // errors go up to 78, so a frame read beyond the 32 can still be named.
    QCOMPARE(page->paramErrorText(quint8(first + 48)), QStringLiteral("Bad configuration of frame 49"));
    QVERIFY(page->isParamBuffered(quint8(first + 48)));
    QCOMPARE(page->paramName(2), QStringLiteral("Date"));
    QCOMPARE(page->paramErrorText(2), QStringLiteral("Can't set unix timestamp"));
    QCOMPARE(page->paramName(11), QStringLiteral("Network parameters"));
    QCOMPARE(page->paramName(14), QStringLiteral("Modbus master statement period 1"));
    QCOMPARE(page->paramNames().contains(4), rev >= 823);
    if (rev >= 823)
        QVERIFY(page->isParamBuffered(4));

    // Widgets follow the same thresholds as the parameters: the keep-alive from 800, the radio
    // group from 823. The pairing combo shows on any LoRaWAN page but can be changed only from
    // 823, where parameter 11 is written.
    QCOMPARE(child<QComboBox>(page.get(), "comboBox_KeepAlive")->isHidden(), rev < 800);
    QCOMPARE(child<QGroupBox>(page.get(), "RadioCfgGroupBox")->isHidden(), rev < 823);
    auto *pairing = child<QComboBox>(page.get(), "comboBox_PairingMethod");
    QCOMPARE(pairing->isHidden(), neb != 5);
    QCOMPARE(pairing->isEnabled(), neb == 5 && rev >= 823);
    // The serial terminal needs a device, so its group is off on an offline page; a plugged page
    // has it enabled.
    QVERIFY(!child<QGroupBox>(page.get(), "groupBoxDebugRs")->isEnabled());
    // A new page: 19200 8N1, 0.1 s, one hour.
    QCOMPARE(writtenData(page.get(), 13).toHex(), QByteArray("6400"));
    QCOMPARE(writtenData(page.get(), 14).toHex(), QByteArray("3c00"));
}

void TestRailMod::radioLimits_data()
{
    QTest::addColumn<int>("neb");
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("perHour");
    QTest::addColumn<int>("payload");
    QTest::addColumn<int>("frames");
    QTest::newRow("Sigfox 3") << 3 << 800 << 6 << 12 << 32;
    QTest::newRow("Sigfox 4") << 4 << 821 << 6 << 12 << 49;
    QTest::newRow("Sigfox 11") << 11 << 828 << 6 << 12 << 49;
    // The hourly rate changes at 823 and the payload at 828, independently of each other, so the
    // rows sit on both sides of each step.
    QTest::newRow("LoRaWAN 822") << 5 << 822 << 15 << 36 << 49;
    QTest::newRow("LoRaWAN 823") << 5 << 823 << 60 << 36 << 49;
    QTest::newRow("LoRaWAN 827") << 5 << 827 << 60 << 36 << 49;
    QTest::newRow("LoRaWAN 828") << 5 << 828 << 60 << 51 << 49;
    QTest::newRow("radio 9") << 9 << 828 << 0 << 0 << 0;
    QTest::newRow("radio 14") << 14 << 800 << 0 << 0 << 0;
}

void TestRailMod::radioLimits()
{
    QFETCH(int, neb);
    QFETCH(int, rev);
    QFETCH(int, perHour);
    QFETCH(int, payload);
    QFETCH(int, frames);
    auto page = offline(rev, neb);
    QCOMPARE(int(page->maxRadioFramesPerHour()), perHour);
    QCOMPARE(treeOf(page.get())->maxRadioPayload(), payload);
    QCOMPARE(int(page->maxFrames()), frames);
    QCOMPARE(treeOf(page.get())->maxFrames(), frames);
}

void TestRailMod::statistics_data()
{
    QTest::addColumn<int>("neb");
    QTest::addColumn<int>("rev");
    QTest::addColumn<QList<QByteArray>>("records");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minPeriod");
    QTest::addColumn<bool>("warning");

    // With no radio frames allowed there is nothing to divide by, and the load is given as 100%
    // without a warning.
    QTest::newRow("radio 9") << 9 << 823 << QList<QByteArray>{} << 60
                             << " Modbus Frames: 0/0, Radio Frames: 0/0, Radio Load: 100%" << 10 << false;
    QTest::newRow("Sigfox, 10 min") << 3 << 823 << QList<QByteArray>{hex("030100000101")} << 10
                                    << " Modbus Frames: 1/49, Radio Frames: 1/1, Radio Load: 100%" << 10 << false;
    // Six radio frames an hour would allow 12 in two hours, but the hourly figure is the ceiling,
    // so the line says 1/6. Percentages are cut, not rounded: 16.7 shows as 16.
    QTest::newRow("Sigfox, 120 min") << 3 << 823 << QList<QByteArray>{hex("030100000101")} << 120
                                     << " Modbus Frames: 1/49, Radio Frames: 1/6, Radio Load: 16%" << 10 << false;
    QTest::newRow("LoRaWAN 825, 10 min") << 5 << 825 << threeFrames << 10
                                         << " Modbus Frames: 3/49, Radio Frames: 2/10, Radio Load: 20%" << 2 << true;
    // The same table and period as the row before; only the revision differs, 828 against 825, and
    // the warning goes off. At 6 minutes it is back.
    QTest::newRow("LoRaWAN 828, 10 min") << 5 << 828 << threeFrames << 10
                                         << " Modbus Frames: 3/49, Radio Frames: 2/10, Radio Load: 20%" << 2 << false;
    QTest::newRow("LoRaWAN 828, 6 min") << 5 << 828 << threeFrames << 6
                                        << " Modbus Frames: 3/49, Radio Frames: 2/6, Radio Load: 33%" << 2 << true;
    QTest::newRow("LoRaWAN 823, none, 1 min") << 5 << 823 << QList<QByteArray>{} << 1
                                              << " Modbus Frames: 0/49, Radio Frames: 0/1, Radio Load: 0%" << 1 << false;
    // Two hours at 15 an hour still allow 15 radio frames, and 2 of 15 cut to a whole number is
    // 13%.
    QTest::newRow("LoRaWAN 822, 2 h") << 5 << 822 << threeFrames << 120
                                      << " Modbus Frames: 3/49, Radio Frames: 2/15, Radio Load: 13%" << 10 << false;
}

void TestRailMod::statistics()
{
    QFETCH(int, neb);
    QFETCH(int, rev);
    QFETCH(QList<QByteArray>, records);
    QFETCH(int, period);
    QFETCH(QString, text);
    QFETCH(int, minPeriod);
    QFETCH(bool, warning);
    auto page = offline(rev, neb);
    // The records go in before the period because the shortest period depends on them: at 60 radio
    // frames an hour, two radio frames need 2 minutes.
    load(page.get(), frameParams(records));
    setPeriod(page.get(), period);
    QCOMPARE(writtenData(page.get(), 14), ParamBinding::fieldBytes(period, 2));
    QCOMPARE(child<QLabel>(page.get(), "label_MmP1RadioLoad")->text(), text);
    QCOMPARE(int(page->minPeriod()), minPeriod);
    QCOMPARE(!child<QLabel>(page.get(), "label_Warning")->isHidden(), warning);
    QCOMPARE(child<QSpinBox>(page.get(), "spinBox_MmSp1H")->minimum(), minPeriod / 60);
    // The period cannot go below the minimum.
    setPeriod(page.get(), 0);
    QCOMPARE(child<QSpinBox>(page.get(), "spinBox_MmSp1M")->value(), minPeriod % 60);
}

void TestRailMod::lineType_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("free");
    QTest::newRow("801 RS232") << 801 << hex("4010") << "RS232" << true;
    QTest::newRow("801 RS485") << 801 << hex("4110") << "RS485" << true;
    // From revision 802 the line shows as RS485 whatever the device holds, and from 803 the combo
    // is locked too.
    QTest::newRow("802 RS232 reads RS485") << 802 << hex("4010") << "RS485" << true;
    QTest::newRow("803 forced") << 803 << hex("4010") << "RS485" << false;
}

void TestRailMod::lineType()
{
    QFETCH(int, rev);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QFETCH(bool, free);
    auto page = offline(rev, 5);
    load(page.get(), {OrqParam(10, bytes)});
    QCOMPARE(current(page.get(), "comboBox_RsType"), shown);
    QCOMPARE(child<QComboBox>(page.get(), "comboBox_RsType")->isEnabled(), free);
    // The rate is the same in each row, which shows that forcing the line type leaves the other
    // fields alone.
    QCOMPARE(current(page.get(), "comboBox_RsBaudrate"), QStringLiteral("19200 bps"));
    // Untouched, it goes back as read.
    QCOMPARE(writtenData(page.get(), 10).toHex(), bytes.toHex());
    // The right bytes under the wrong id: the decoder checks that it was given parameter 10 and
    // refuses with -1.
    QCOMPARE(page->decodeRsParameters(OrqParam(11, bytes)), -1);
}

void TestRailMod::periodAndTimeout()
{
    auto page = offline(828, 5);
    auto *hours = child<QSpinBox>(page.get(), "spinBox_MmSp1H");
    auto *minutes = child<QSpinBox>(page.get(), "spinBox_MmSp1M");
    // 125 minutes split into 2 h and 5 min. The timeout is held in milliseconds: 32300 is 0x7e2c,
    // written 2c 7e and shown as 32.3 s.
    load(page.get(), {OrqParam(14, quint16(125)), OrqParam(13, quint16(32300))});
    QCOMPARE(hours->value(), 2);
    QCOMPARE(minutes->value(), 5);
    QCOMPARE(child<QDoubleSpinBox>(page.get(), "doubleSpinBox_TimeoutMaster")->value(), 32.3);
    QCOMPARE(writtenData(page.get(), 13).toHex(), QByteArray("2c7e"));
    // The longest period: 672 h and no minutes.
    hours->setValue(672);
    QCOMPARE(minutes->maximum(), 0);
    QCOMPARE(writtenData(page.get(), 14).toHex(), QByteArray("809d"));
    // One hour less and the minutes are free again up to 59, so the cap is lifted as well as set.
    hours->setValue(671);
    QCOMPARE(minutes->maximum(), 59);
    // A period the spins cannot show goes back as read.
    load(page.get(), {OrqParam(14, quint16(0xFFFF))});
    QCOMPARE(writtenData(page.get(), 14).toHex(), QByteArray("ffff"));
}

void TestRailMod::keptCodes()
{
    auto page = offline(823, 5);
    // Codes 4 and 7 have no item in their combos. The page has to remember them beside the combo,
    // or an apply would replace them with whatever item is shown.
    load(page.get(), {OrqParam(3, quint8(4)), OrqParam(11, quint8(7))});
    QCOMPARE(writtenData(page.get(), 3).toHex(), QByteArray("04"));
    QCOMPARE(writtenData(page.get(), 11).toHex(), QByteArray("07"));
    // Loading a code that has an item must drop the remembered one; otherwise 04 and 07 would
    // still be written.
    load(page.get(), {OrqParam(3, quint8(13)), OrqParam(11, quint8(0))});
    QCOMPARE(current(page.get(), "comboBox_KeepAlive"), QStringLiteral("Once every 2 days"));
    QCOMPARE(current(page.get(), "comboBox_PairingMethod"),
             QStringLiteral("ABP - Activation By Personalization"));
    QCOMPARE(page->keepAliveCode().data().toHex(), QByteArray("0d"));
    QCOMPARE(page->setKeepAliveCode(OrqParam(3, quint8(6))), 0);
    QCOMPARE(current(page.get(), "comboBox_KeepAlive"), QStringLiteral("Once every day"));
    // A parameter with another id is refused, even though 6 is a valid code, and the combo is left
    // as it was.
    QCOMPARE(page->setKeepAliveCode(OrqParam(4, quint8(6))), -1);
}

void TestRailMod::frenchTexts()
{
    // Declared outside the inner block so that it outlives the page, whose texts are looked up
    // through it. The block ends the page's life before the translator is removed.
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    QCoreApplication::installTranslator(&french);
    {
        auto page = offline(828, 5);
        QCOMPARE(child<QGroupBox>(page.get(), "groupBox_2")->title(), QStringLiteral("Autres paramètres"));
        QCOMPARE(page->paramName(15), QStringLiteral("Trame maître Modbus 1"));
        // Parameters are keyed by name in a saved file, so two names translated alike would make
        // one overwrite the other there. The set has the same size as the list only if the names
        // differ.
        const QList<QString> names = page->paramNames().values();
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        QVERIFY(child<QLabel>(page.get(), "label_MmP1RadioLoad")->text().startsWith(QStringLiteral(" Trames Modbus : ")));
        // The codecs go by translated texts: every code travels unchanged.
        const QList<OrqParam> config = {OrqParam(3, quint8(13)), OrqParam(10, hex("7191")),
                                        OrqParam(11, quint8(1))};
        load(page.get(), config);
        for (const OrqParam &p : config)
            QCOMPARE(writtenData(page.get(), p.param()).toHex(), p.data().toHex());
        // A function chosen in the dialog keeps its code under the translation.
        Tree t;
        // Text to index and back has to be the identity in each language, since the dialog stores
        // the function by way of its text. Index 0 and index 3 are the two ends of the list.
        QCOMPARE(DlgRailModFrame::functionCodeIndex(DlgRailModFrame::functionCodeText(0)), 0);
        QCOMPARE(DlgRailModFrame::functionCodeIndex(DlgRailModFrame::functionCodeText(3)), 3);
        t.view.fromParams(frameParams({hex("040100000101")}));
        boxes->answerWith([](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
        t.view.setCurrentIndex(t.frame(0, 0));
        t.view.onEditModbus();
        QCOMPARE(t.view.toParams(0, 1).at(0).data().toHex(), QByteArray("040100000101"));
    }
    QCoreApplication::removeTranslator(&french);
}

void TestRailMod::frenchFitsMinimumSize()
{
    FitCheck::FrenchFrame french;
    // release() takes the page out of the unique_ptr, so this function no longer deletes it when
    // it returns.
    auto *page = OrqPage::create<OrqRailMod>(6, 0, 828, 5).release();
    QVERIFY(french.show(page));
    // The frames and the period are set before settle(), so the layout that is measured already
    // holds the statistics line with its real figures.
    load(page, frameParams(threeFrames));
    setPeriod(page, 10);
    french.settle();
    // Findings are collected and compared once at the end, so one run names each text that does
    // not fit and not just the first.
    QStringList cut;
    for (const char *name : {"comboBox_KeepAlive", "comboBox_PairingMethod"})
        cut << FitCheck::cutItems(child<QComboBox>(page, name));
    cut << FitCheck::brokenLines(child<QLabel>(page, "label_MmP1RadioLoad"));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

void TestRailMod::shippedDefaults_data()
{
    // The revision is what defaultConfig() is asked for: 0x320 is 800 and 0x300 is 768, on either
    // side of the threshold for parameter 3.
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::newRow("SFU 3.2.0") << 0x320 << 3;
    QTest::newRow("SFD 3.2.0") << 0x320 << 4;
    QTest::newRow("LW 3.2.0") << 0x300 << 5;
}

void TestRailMod::shippedDefaults()
{
    QFETCH(int, rev);
    QFETCH(int, neb);
    const QString path = OrqList::instance()->defaultConfig(6, rev, quint32(neb));
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const QJsonObject params = fileParams(path);
    auto page = offline(rev, neb);
    const QList<OrqParam> defaults = written(page.get());
    // Equal sizes here, together with the lookup by name below, mean that the file has neither a
    // missing nor an extra parameter.
    QCOMPARE(params.size(), defaults.size());
    for (const OrqParam &p : defaults) {
        // Entries are found by the name the page gives the parameter. A renamed parameter
        // therefore fails here as an empty object, whose param reads as 0.
        const QJsonObject e = params.value(page->paramName(p.param())).toObject();
        QCOMPARE(e.value(QStringLiteral("param")).toInt(), int(p.param()));
        QCOMPARE(e.value(QStringLiteral("data")).toString(), QString::fromLatin1(p.data().toHex()));
    }
    // Loaded, the file gives the page's defaults again.
    QFile file(path);
    auto copy = offline(rev, neb);
    // loadFromFile() returns the number of parameters it took, so an equal count means none was
    // skipped.
    QCOMPARE(copy->loadFromFile(&file, false), defaults.size());
    QCOMPARE(written(copy.get()), defaults);
}

// ---- Against the emulated gateway --------------------------------------------------------

void TestRailMod::plugReadEditApply()
{
    // The expectations below follow from this: 30 minutes at 60 radio frames an hour allow 30, and
    // 2 of 30 is 6.67, shown as 6%.
    fillDevice(dev, 825, threeFrames);
    auto page = plug<OrqRailMod>(dev);
    QCOMPARE(page->orqType(), 6);
    QVERIFY(child<QGroupBox>(page.get(), "groupBoxDebugRs")->isEnabled());
    QCOMPARE(current(page.get(), "comboBox_KeepAlive"), QStringLiteral("Once every 4 hours"));
    QCOMPARE(current(page.get(), "comboBox_RsBaudrate"), QStringLiteral("9600 bps"));
    QCOMPARE(current(page.get(), "comboBox_RsParity"), QStringLiteral("Even"));
    QCOMPARE(child<QSpinBox>(page.get(), "spinBox_MmSp1M")->value(), 30);
    auto *tree = treeOf(page.get());
    QCOMPARE(tree->frameCount(), 3);
    QCOMPARE(tree->radioFrameCount(), 2);
    QCOMPARE(child<QLabel>(page.get(), "label_MmP1RadioLoad")->text(),
             QStringLiteral(" Modbus Frames: 3/49, Radio Frames: 2/30, Radio Load: 6%"));

    child<QComboBox>(page.get(), "comboBox_RsBaudrate")->setCurrentText(QStringLiteral("57600 bps"));
    child<QDoubleSpinBox>(page.get(), "doubleSpinBox_TimeoutMaster")->setValue(2.5);
    child<QComboBox>(page.get(), "comboBox_PairingMethod")->setCurrentIndex(1);
    // Deletes the whole radio frame with header 7 and so two Modbus frames. The third one moves up
    // from id 17 to id 15, and the slots behind it are cleared.
    tree->setCurrentIndex(tree->model()->index(0, 0));
    tree->onDelete();
    // Forgets the writes made while plugging in, so what is recorded from here on belongs to the
    // apply.
    dev->clearWrites();
    QCOMPARE(page->apply(), 0);
    // The rate edited, the line's other fields as the device held them.
    QCOMPARE(dev->param(10).toHex(), QByteArray("6122"));
    // 2.5 s are 2500 ms, 0x09c4, low byte first.
    QCOMPARE(dev->param(13).toHex(), QByteArray("c409"));
    QCOMPARE(dev->param(11).toHex(), QByteArray("01"));
    QCOMPARE(dev->param(15).toHex(), QByteArray("040300000901"));
    QCOMPARE(dev->param(16), QByteArray(6, '\0'));
    QCOMPARE(dev->param(3).toHex(), QByteArray("0b"));
    QCOMPARE(dev->restartCount(), 0);
    QCOMPARE(boxes->count(), 0);
}

void TestRailMod::readThenApplyChangesNothing()
{
    // Below 821 the frames live at 30..; a skipped slot with bytes, an orphan and a
    // function code the rows cannot show, codes without items, serial bits no combo
    // shows and a period below what the radio frames allow.
    const QList<QByteArray> records = {hex("070100000501"), hex("010000000000"), hex("830102000501"),
                                       hex("040100000901"), hex("840200000701")};
    // Each of these values is one that the widgets cannot reproduce, so any that is written from a
    // widget shows up as a change in the store.
    fillDevice(dev, 820, records);
    // Replaces the radio type from fillDevice() by 4, a Sigfox radio, whose shortest period is 10
    // minutes; the 5 minutes set below are under it.
    dev->setIdentity(6, 820, 4, 0x0102, hex("0102030405060708"));
    dev->setParam(3, hex("04"));
    dev->setParam(10, hex("f1c3"));
    dev->setParam(14, hex("0500"));
    // 62 is the first id after 30 plus 32 slots. It holds a complete frame, so leaving it out has
    // to be told to the user.
    dev->setParam(62, hex("040100000101"), true);
    auto page = plug<OrqRailMod>(dev);
    // The frame at 62 lies past the 32 the page writes: told, not shown, not written.
    QCOMPARE(treeOf(page.get())->frameCount(), 3);
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QStringLiteral("Modbus frames"));
    boxes->clear();
    const QMap<quint8, QByteArray> before = deviceStore(dev);
    dev->clearWrites();
    QCOMPARE(page->apply(), 0);
    // The page must really have written. An apply that sends nothing would leave the store
    // unchanged too and pass for the wrong reason.
    QVERIFY(!dev->writes().isEmpty());
    const QMap<quint8, QByteArray> after = deviceStore(dev);
    // The id is put in front of the data on both sides, so a failure message says which parameter
    // changed.
    for (quint8 id : before.keys())
        QCOMPARE(QString::number(id) + ":" + after.value(id).toHex(),
                 QString::number(id) + ":" + before.value(id).toHex());
    QCOMPARE(boxes->count(), 0);
}

void TestRailMod::saveAndLoad()
{
    fillDevice(dev, 828, threeFrames);
    auto page = plug<OrqRailMod>(dev);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("railmod.oqf"));
    QFile file(path);
    QCOMPARE(page->saveToFile(&file), 0);
    const QList<OrqParam> saved = written(page.get());
    const QJsonObject params = fileParams(path);
    QCOMPARE(params.size(), saved.size());
    // Name number 2 is slot 1, so its id is 16 in the layout that starts at 15.
    const QJsonObject frame = params.value(QStringLiteral("Modbus master frame 2")).toObject();
    QCOMPARE(frame.value(QStringLiteral("param")).toInt(), 16);
    QCOMPARE(frame.value(QStringLiteral("data")).toString(), QStringLiteral("830264000702"));

    auto *tree = treeOf(page.get());
    // Table and rate are spoilt on purpose, and the check after them confirms it, so that the load
    // has something to restore.
    tree->clearFrames();
    child<QComboBox>(page.get(), "comboBox_RsBaudrate")->setCurrentIndex(0);
    QVERIFY(written(page.get()) != saved);
    QFile again(path);
    // A second QFile on the same path, so that nothing of the first one's state can help the load.
    QCOMPARE(page->loadFromFile(&again, false), saved.size());
    QCOMPARE(written(page.get()), saved);
    QCOMPARE(tree->frameCount(), 3);
    QCOMPARE(dataOf(saved, 17).toHex(), QByteArray("040300000901"));
    QCOMPARE(boxes->count(), 0);
}

void TestRailMod::testRequestReachesSlave()
{
    // A real Modbus slave with address 2, the device of the second frame. It is declared before
    // the page, so the page is destroyed first and makes no request through the reference held by
    // the responder.
    ModbusRtuServer server(2);
    QVERIFY2(server.isValid(), qPrintable(server.errorString()));
    server.setHoldingRegister(100, 0x1234);
    server.setHoldingRegister(101, 0x5678);
    dev->setFieldBusResponder([&server](const QByteArray &bytes) { return server.exchange(bytes); });
    fillDevice(dev, 828, threeFrames);
    auto page = plug<OrqRailMod>(dev);
    child<QDoubleSpinBox>(page.get(), "doubleSpinBox_TimeoutMaster")->setValue(2.0);

    auto *tree = treeOf(page.get());
    // Row 1 under radio row 0: holding registers 2 from address 100 at slave 2, the two registers
    // set above.
    tree->setCurrentIndex(tree->model()->index(1, 1, tree->model()->index(0, 0)));
    tree->onTest();
    QCOMPARE(dev->fieldBusSent().size(), 1);
    // The first six bytes are slave, function, address and quantity, high byte first. The CRC
    // after them is left to the slave to check.
    QCOMPARE(dev->fieldBusSent().at(0).left(6).toHex(), QByteArray("020300640002"));
    // The slave checks the request's CRC; its answer comes back through command 11.
    auto *terminal = child<QTextBrowser>(page.get(), "textBrowser");
    // Slave 2, function 3, 4 data bytes, then both registers. The answer arrives by polling, so
    // the text is waited for and not read at once.
    QTRY_VERIFY_WITH_TIMEOUT(terminal->toPlainText().contains(QLatin1String("[Rx] -> [02][03][04][12345678]")), 5000);
    QVERIFY(!terminal->toPlainText().contains(QLatin1String("Timeout")));
}

void TestRailMod::deleteAllAsks()
{
    fillDevice(dev, 828, threeFrames);
    auto page = plug<OrqRailMod>(dev);
    auto *tree = treeOf(page.get());
    boxes->answer(QMessageBox::No);
    // The slot is invoked by name through the meta-object, which takes the same path as the
    // button. It returns only after the box has been answered, so the answer is queued before.
    QMetaObject::invokeMethod(page.get(), "on_pushButton_MmDeleteFrameP1_clicked");
    QCOMPARE(boxes->last().title, QStringLiteral("Delete all frames"));
    QCOMPARE(boxes->last().text, QStringLiteral("Are you sure to delete all frames ?"));
    QCOMPARE(tree->frameCount(), 3);
    boxes->answer(QMessageBox::Yes);
    QMetaObject::invokeMethod(page.get(), "on_pushButton_MmDeleteFrameP1_clicked");
    QCOMPARE(tree->frameCount(), 0);
    QCOMPARE(child<QLabel>(page.get(), "label_MmP1RadioLoad")->text(),
             QStringLiteral(" Modbus Frames: 0/49, Radio Frames: 0/30, Radio Load: 0%"));
    // With an empty table the button has nothing to confirm. The recorded boxes are cleared first
    // so that the count shows whether one opened.
    boxes->clear();
    QMetaObject::invokeMethod(page.get(), "on_pushButton_MmDeleteFrameP1_clicked");
    QCOMPARE(boxes->count(), 0);
}

void TestRailMod::savedFileReopens_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("openRev");
    QTest::newRow("3.3.C") << 828 << 828;
    QTest::newRow("3.3.4") << 820 << 820;
    QTest::newRow("3.3.C file on 3.3.4") << 828 << 820;
    QTest::newRow("3.3.4 file on 3.3.C") << 820 << 828;
}

void TestRailMod::savedFileReopens()
{
    QFETCH(int, rev);
    QFETCH(int, openRev);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto state = pageState;
    auto save = [&dir](OrqRailMod *page, const QString &name) {
        QFile file(dir.filePath(name));
        return page->saveToFile(&file);
    };

    auto page = offline(rev, 5);
    load(page.get(), frameParams(threeFrames, rev >= 821 ? 15 : 30, rev >= 821 ? 49 : 32));
    setPeriod(page.get(), 40);
    const QStringList before = state(page.get());
    QCOMPARE(save(page.get(), QStringLiteral("first.oqf")), 0);

    auto copy = offline(openRev, 5);
    QFile first(dir.filePath(QStringLiteral("first.oqf")));
    QVERIFY(copy->loadFromFile(&first, false) > 0);
    const QStringList opened = state(copy.get());
    // The first two entries are the radio rows, which must agree between any two revisions. The
    // limits after them depend on the revision, so the full state is compared only when both pages
    // have the same one.
    QCOMPARE(opened.mid(0, 2), before.mid(0, 2));
    if (openRev == rev)
        QCOMPARE(opened, before);

    // Saved again by the page that opened it, the file reopens as it was shown.
    QCOMPARE(save(copy.get(), QStringLiteral("second.oqf")), 0);
    // A third page compared with the second, not the first: saving must preserve what the second
    // page showed, limits of its own revision included.
    auto third = offline(openRev, 5);
    QFile second(dir.filePath(QStringLiteral("second.oqf")));
    QVERIFY(third->loadFromFile(&second, false) > 0);
    QCOMPARE(state(third.get()), opened);
}

void TestRailMod::terminalPollsFromStart()
{
    fillDevice(dev, 828, threeFrames);
    auto *comm = new EmulatorComm(dev);
    QVERIFY(comm->open());
    // No read yet: the terminal polls the serial line from the page's start, at its
    // own interval.
    const auto made = OrqPage::create<OrqRailMod>(comm);
    OrqRailMod &page = *made;
    auto *terminal = child<WdgUartTerm>(&page, "wdgUartTerm_DebugRs");
    QVERIFY(terminal->isPolling());
    QCOMPARE(terminal->pollInterval(), quint32(500));
    // Command 11 is the one that fetches what came in on the serial line, so its appearance in the
    // emulator is proof that the timer really reaches the device.
    QTRY_VERIFY_WITH_TIMEOUT(countCommands(dev, 11) > 0, 5000);
    QCOMPARE(boxes->count(), 0);
}

void TestRailMod::terminalKeepsPolling_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("save to file") << "save";
    QTest::newRow("apply that fails") << "apply";
    QTest::newRow("restore of defaults that fails") << "restore";
    QTest::newRow("read") << "read";
}

void TestRailMod::terminalKeepsPolling()
{
    QFETCH(QString, action);
    fillDevice(dev, 828, threeFrames);
    auto page = plug<OrqRailMod>(dev);
    // Waits until polling is seen to run before anything is done, so that the final check is about
    // resuming and not about a late start.
    QTRY_VERIFY_WITH_TIMEOUT(countCommands(dev, 11) > 0, 5000);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (action == QLatin1String("save")) {
        QFile file(dir.filePath(QStringLiteral("railmod.oqf")));
        QCOMPARE(page->saveToFile(&file), 0);
    } else if (action == QLatin1String("apply")) {
        // The refusal makes the apply fail partway. The point is the path out of a failed
        // exchange, which must start the terminal again just like a successful one.
        dev->refuseRequest(0, 3);
        QCOMPARE(page->apply(), -1);
        QVERIFY(boxes->count() > 0);
    } else if (action == QLatin1String("restore")) {
        dev->setSysHandler(0x03, [](const QByteArray &) { return EmulatedDevice::SysAnswer::refuse(5); });
        page->restoreDefaults();
        QVERIFY(boxes->count() > 0);
    } else {
        QCOMPARE(page->reload(), 0);
    }
    // The terminal runs whenever the page is live: after the exchange it polls again.
    const int polls = countCommands(dev, 11);
    QTRY_VERIFY_WITH_TIMEOUT(countCommands(dev, 11) > polls, 5000);
}

void TestRailMod::offlineTestSaysSo()
{
    auto page = offline(828, 5);
    load(page.get(), frameParams(threeFrames));
    auto *tree = treeOf(page.get());
    tree->setCurrentIndex(tree->model()->index(0, 1, tree->model()->index(0, 0)));
    // The request has nowhere to go on an offline page, so the page has to say so in its status.
    // The emulator exists but is not connected, and it must have seen no command 10.
    tree->onTest();
    QVERIFY2(status(page.get()).contains(QLatin1String("No device connected")),
             qPrintable(status(page.get())));
    QCOMPARE(countCommands(dev, 10), 0);
}

namespace {

// Frame k of a table: holding register k at device k + 1, two Modbus frames a radio
// frame, header = the radio frame's number.
QByteArray tableRecord(int k)
{
    // For k = 3 this is 83 04 03 00 01 01: function index 2 is holding registers, the odd k sets
    // bit 7, slave 4, address 3, header 1, quantity 1. Slave and address differ for each k, so a
    // shifted or swapped slot is noticed.
    return WdgRailModTreeViewModbusFrame::record(2, k % 2 == 1, k + 1, k, k / 2, 1);
}

// A configuration file of a first-generation gateway holding `frames` frames in the
// layout that starts at `first` (15 from 3.3.5 on, 30 before). Tables of more frames
// than the layout has go on past it, as earlier versions of this tool wrote them.
QString writeRecords(const QString &path, int first, const QList<QByteArray> &records)
{
    // A table is padded with empty slots to the size of its layout, as a saved file has it, but a
    // longer one is not cut: 34 records from id 30 go on to id 63.
    const int padded = first == 15 ? 49 : 32;
    QJsonObject params;
    for (int k = 0; k < qMax(records.size(), padded); ++k) {
        QJsonObject entry;
        const QByteArray data = k < records.size() ? records.at(k) : QByteArray(6, '\0');
        entry.insert(QStringLiteral("data"), QString::fromLatin1(data.toHex()));
        entry.insert(QStringLiteral("index"), 0);
        entry.insert(QStringLiteral("isBuf"), true);
        entry.insert(QStringLiteral("param"), first + k);
        // The name counts from 1 and depends on the slot alone, while the id depends on the
        // layout. The same name therefore stands for id 15 in one file and id 30 in the other.
        params.insert(QStringLiteral("Modbus master frame %1").arg(k + 1), entry);
    }
    QJsonObject orq;
    orq.insert(QStringLiteral("orqType"), 6);
    orq.insert(QStringLiteral("orqSubType"), 0);
    // The revision written must agree with the layout: 828 for ids from 15, 820 for ids from 30.
    orq.insert(QStringLiteral("orqRev"), first == 15 ? 828 : 820);
    orq.insert(QStringLiteral("nebType"), 5);
    orq.insert(QStringLiteral("nebRev"), 0);
    QJsonObject root;
    root.insert(QStringLiteral("orq"), orq);
    root.insert(QStringLiteral("params"), params);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(QJsonDocument(root).toJson());
    return path;
}

QString writeTable(const QString &path, int first, int frames)
{
    QList<QByteArray> records;
    for (int k = 0; k < frames; ++k)
        records << tableRecord(k);
    return writeRecords(path, first, records);
}

// The frame parameters a page writes: the page's own ids only, each one's record.
QList<QByteArray> writtenFrames(OrqRailMod *page, int pageFirst, int limit)
{
    const QList<OrqParam> out = written(page);
    QList<QByteArray> frames;
    for (const OrqParam &p : out) {
        // 15 to 78 spans both layouts together, 15 to 63 and 30 to 78, so a frame written under
        // the other layout's id is caught as well.
        if (p.param() < 15 || p.param() > 78)
            continue;
        // An id outside the page's own is kept as a readable entry. The list then differs from the
        // expected one, and the failure shows the id.
        if (p.param() < pageFirst || p.param() >= pageFirst + limit)
            frames << "outside " + QByteArray::number(p.param());
        else
            frames << p.data().toHex();
    }
    return frames;
}

} // namespace

void TestRailMod::fileRoundTrips_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("fileFirst");
    QTest::addColumn<int>("frames");
    for (int rev : {820, 828}) {
        for (int first : {15, 30}) {
            // 32 fills the smaller layout exactly, 34 is past it by one radio frame, and 49 fills
            // the larger one; 0 and 1 are the small ends.
            for (int frames : {0, 1, 32, 34, 49}) {
                const QString name = QStringLiteral("%1 page, %2 layout, %3 frames")
                                         .arg(rev == 820 ? QStringLiteral("3.3.4") : QStringLiteral("3.3.C"))
                                         .arg(first)
                                         .arg(frames);
                QTest::newRow(qPrintable(name)) << rev << first << frames;
            }
        }
    }
}

void TestRailMod::fileRoundTrips()
{
    QFETCH(int, rev);
    QFETCH(int, fileFirst);
    QFETCH(int, frames);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const int pageFirst = rev >= 821 ? 15 : 30;
    const int limit = rev >= 821 ? 49 : 32;
    // The expected number of frames: the first ones up to the page's limit, 32 out of 34 for
    // revision 820.
    const int shown = qMin(frames, limit);

    auto page = offline(rev, 5);
    QFile file(writeTable(dir.filePath(QStringLiteral("table.oqf")), fileFirst, frames));
    // The unknown parameters of a file of the other layout are told as well.
    auto framesTold = [this]() {
        QStringList told;
        // Picks out the boxes about frames by title and then clears the record, so each call
        // answers for what happened since the last one.
        for (const auto &box : boxes->boxes()) {
            if (box.title == QLatin1String("Modbus frames"))
                told << box.text;
        }
        boxes->clear();
        return told;
    };
    QVERIFY(page->loadFromFile(&file, false) > 0);
    // What the page cannot write it says when it reads the table, before any write.
    const QStringList told = framesTold();
    // One box for the whole table, not one for each frame left out, and none when the table fits,
    // as 34 frames do at revision 828.
    QCOMPARE(told.size(), frames > limit ? 1 : 0);
    if (frames > limit)
        QVERIFY2(told.first().contains(QStringLiteral("takes %1").arg(limit)),
                 qPrintable(told.first()));

    // The page shows what it writes: the table's first frames, at its own ids.
    QCOMPARE(treeOf(page.get())->frameCount(), shown);
    QList<QByteArray> expected;
    for (int k = 0; k < limit; ++k)
        expected << (k < shown ? tableRecord(k) : QByteArray(6, '\0')).toHex();
    QCOMPARE(writtenFrames(page.get(), pageFirst, limit), expected);
    const QStringList before = pageState(page.get());

    // Saved and reopened by a page of the same layout: the same frames, limits and
    // warning. Frames of the page's own layout that it does not write stay in the file,
    // and are told again; those of the other layout are not the page's to keep.
    QFile saved(dir.filePath(QStringLiteral("saved.oqf")));
    QCOMPARE(page->saveToFile(&saved), 0);
    // Saving is quiet: what cannot be written was already told at the load.
    QCOMPARE(framesTold(), QStringList());
    auto again = offline(rev, 5);
    QFile reopened(dir.filePath(QStringLiteral("saved.oqf")));
    QVERIFY(again->loadFromFile(&reopened, false) > 0);
    const QStringList toldAgain = framesTold();
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(toldAgain, fileFirst == pageFirst ? told : QStringList());
    QCOMPARE(pageState(again.get()), before);
    QCOMPARE(writtenFrames(again.get(), pageFirst, limit), expected);

    // Opened by a page of the other layout: its first frames, told when it cannot
    // write them all.
    const int otherRev = rev >= 821 ? 820 : 828;
    const int otherLimit = otherRev >= 821 ? 49 : 32;
    auto other = offline(otherRev, 5);
    QFile crossed(dir.filePath(QStringLiteral("saved.oqf")));
    QVERIFY(other->loadFromFile(&crossed, false) > 0);
    // How many frames the saved file holds. A page keeps surplus frames of its own layout in the
    // file; from the other layout only the shown ones were saved.
    const int savedFrames = fileFirst == pageFirst ? frames : shown;
    QCOMPARE(treeOf(other.get())->frameCount(), qMin(savedFrames, otherLimit));
    QCOMPARE(framesTold().size(), savedFrames > otherLimit ? 1 : 0);
    // Two Modbus frames make a radio row, so half the shared number of frames is the number of
    // complete rows. With 34 against a limit of 32, 16 rows are compared; a row cut in half at the
    // limit is left out.
    QCOMPARE(rowsOf(*treeOf(other.get())).mid(0, qMin(shown, otherLimit) / 2),
             pageState(page.get()).mid(0, qMin(shown, otherLimit) / 2));
}

void TestRailMod::framesPastTheLayoutFromDevice()
{
    // A 3.3.4 gateway answering frames at 62 and 63, past the 32 the page writes.
    fillDevice(dev, 820, threeFrames);
    dev->setParam(62, hex("040100000101"), true);
    dev->setParam(63, hex("840200000101"), true);
    auto page = plug<OrqRailMod>(dev);
    // The box comes out of the read, so the test waits for it before looking at its text. Both ids
    // have to be named in it.
    QVERIFY(boxes->waitForBoxes(1));
    QCOMPARE(boxes->last().title, QStringLiteral("Modbus frames"));
    QVERIFY2(boxes->last().text.contains(QLatin1String("62, 63")), qPrintable(boxes->last().text));
    // Shown is what is written; the device keeps what the page does not write.
    QCOMPARE(treeOf(page.get())->frameCount(), 3);
    dev->clearWrites();
    QCOMPARE(page->apply(), 0);
    // 61 is the last id the page may write at this revision. The check after the loop makes sure
    // the frame at 62 is still in the device.
    for (const OrqParam &p : dev->writes())
        QVERIFY2(p.param() < 62, qPrintable(QString::number(p.param())));
    QCOMPARE(dev->param(62).toHex(), QByteArray("040100000101"));
}

void TestRailMod::editedTableStaysInLayout_data()
{
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("tableFirst"); // 0: the page's own table, read from the gateway
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("gap");       // an empty slot after the first radio frame
    QTest::addColumn<bool>("add");       // else the last Modbus frame is deleted
    for (int rev : {820, 828}) {
        for (int first : {0, 15, 30}) {
            // 31, 32 and 33 lie around the smaller limit, and 34 and 49 go further. Together with
            // revision, source, gap and action this gives 144 rows.
            for (int frames : {0, 1, 31, 32, 33, 34, 49}) {
                for (bool gap : {false, true}) {
                    for (bool add : {false, true}) {
                        // The gap is put in front of frame 2, after the first radio frame, so it
                        // takes at least 3 frames for there to be one.
                        if (frames < 3 && gap)
                            continue;
                        const QString name = QStringLiteral("%1 page, %2, %3 frames%4, %5")
                                                 .arg(rev == 820 ? QStringLiteral("3.3.4")
                                                                 : QStringLiteral("3.3.C"))
                                                 .arg(first == 0 ? QStringLiteral("from the gateway")
                                                                 : QStringLiteral("file from %1").arg(first))
                                                 .arg(frames)
                                                 .arg(gap ? QStringLiteral(" and a gap") : QString())
                                                 .arg(add ? QStringLiteral("add") : QStringLiteral("delete"));
                        QTest::newRow(qPrintable(name)) << rev << first << frames << gap << add;
                    }
                }
            }
        }
    }
}

void TestRailMod::editedTableStaysInLayout()
{
    QFETCH(int, rev);
    QFETCH(int, tableFirst);
    QFETCH(int, frames);
    QFETCH(bool, gap);
    QFETCH(bool, add);
    const int pageFirst = rev >= 821 ? 15 : 30;
    const int limit = rev >= 821 ? 49 : 32;

    // The table's records: frame k at slot k, one slot further on past a gap.
    QList<QByteArray> records;
    // With a gap, frame 2 and those after it are one slot further on. 49 frames then need 50
    // slots, one more than the larger layout has.
    for (int k = 0; k < frames; ++k) {
        if (gap && k == 2)
            records << QByteArray(6, '\0');
        records << tableRecord(k);
    }
    // Starts with an empty table and a period of 30 minutes. The page is plugged first, and the
    // table under test comes in afterwards by a reload or from a file.
    fillDevice(dev, rev);
    auto page = plug<OrqRailMod>(dev);
    if (tableFirst == 0) {
        // Stops after 49 slots, so below revision 821 the gateway holds frames up to id 78, well
        // past the 32 the page takes.
        for (int i = 0; i < records.size() && i < 49; ++i)
            dev->setParam(quint8(pageFirst + i), records.at(i), true);
        QCOMPARE(page->reload(), 0);
    } else {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = writeRecords(dir.filePath(QStringLiteral("table.oqf")), tableFirst, records);
        QFile in(path);
        QVERIFY(page->loadFromFile(&in, false) > 0);
    }

    // The frames the page shows: as many as its layout has, in table order.
    QList<QByteArray> shown;
    // In the page's own layout the slots past its limit are not read for rows. From the other one
    // up to 49 slots are gone through until the limit of frames is reached. At revision 820, 33
    // frames with a gap give 31 rows from the own layout, where the gap uses up a slot, and 32
    // from the other.
    const int ownSlots = tableFirst == 0 || tableFirst == pageFirst ? limit : 49;
    for (int i = 0; i < records.size() && i < ownSlots && shown.size() < limit; ++i) {
        // Byte 5 is the quantity, and 0 marks an empty slot, which has no row.
        if (records.at(i).at(5) != 0)
            shown << records.at(i);
    }
    auto *tree = treeOf(page.get());
    QCOMPARE(tree->frameCount(), shown.size());
    boxes->clear();

    bool edited = false;
    if (add) {
        // Adding needs room under both limits. The one for radio frames follows from the period,
        // so it can be reached while slots are still free.
        const bool room = tree->frameCount() < limit && tree->radioFrameCount() < tree->maxRadioFrames();
        edited = room;
        // The answer is queued only when the dialog is going to open. Otherwise the action would
        // be handed the message box, which has none of the dialog's fields. Header 200 cannot
        // occur in the table, whose headers go up to 24.
        if (room)
            boxes->answerWith(fillDialog(QString::fromLatin1(Holding), 1, 200));
        QMetaObject::invokeMethod(page.get(), "on_pushButton_MmAddFrameP1_clicked");
        if (room)
            shown << WdgRailModTreeViewModbusFrame::record(2, false, 1, 0, 200, 1);
        else
            QCOMPARE(boxes->count(), 1);
        boxes->clear();
    } else if (tree->frameCount() > 0) {
        // The last child of the last radio row is the last frame of the table, so the expected
        // list just loses its last entry, whether or not that was the only frame of its radio
        // frame.
        const QModelIndex last = tree->model()->index(tree->radioFrameCount() - 1, 0);
        tree->setCurrentIndex(tree->model()->index(tree->model()->rowCount(last) - 1, 1, last));
        tree->onDelete();
        shown.removeLast();
        edited = true;
    }
    QCOMPARE(tree->frameCount(), shown.size());

    // The store is taken after the edit and before the apply: an edit alone does not write to the
    // gateway.
    const QMap<quint8, QByteArray> before = deviceStore(dev);
    dev->clearWrites();
    // Frames of the file past those the page writes are not written: the apply names
    // them, as the load said it would leave them. A table of the other layout is written
    // from its rows, but for what lies past the last frame parameter (78).
    QList<quint8> unwritten;
    // The gateway's own table, with tableFirst 0, leaves the list empty. For a file of the page's
    // layout, k is the slot: 34 frames at revision 820 leave ids 62 and 63. For the other layout,
    // only a 50th record from id 30, at 79, is past the end.
    for (int k = 0; tableFirst != 0 && k < records.size(); ++k) {
        if (tableFirst == pageFirst ? k >= limit : tableFirst + k > 78)
            unwritten << quint8(tableFirst + k);
    }
    // -1 does not mean that nothing was written. The rest of the configuration goes out, and
    // lastApplyUnwritten() names what was left, which the checks below rely on.
    QCOMPARE(page->apply(), unwritten.isEmpty() ? 0 : -1);
    QCOMPARE(page->lastApplyUnwritten(), unwritten);
    for (const OrqParam &p : dev->writes()) {
        if (p.param() >= 15 && p.param() <= 78)
            QVERIFY2(p.param() >= pageFirst && p.param() < pageFirst + limit,
                     qPrintable(QStringLiteral("frame parameter %1 written").arg(p.param())));
    }
    const QMap<quint8, QByteArray> after = deviceStore(dev);
    for (quint8 id : before.keys()) {
        // Starts from the value before the apply, which is right for parameters outside the frames
        // and for an untouched table read from the gateway.
        QByteArray expected = before.value(id);
        // A table loaded from a file may ask for a longer period than the gateway's.
        if (id == 14 && tableFirst != 0)
            continue;
        // Untouched, a table read from the gateway goes back as read, gaps included.
        const int slot = id - pageFirst;
        // Ids below the table give a negative slot and ids past the layout one at or above the
        // limit; both keep the expectation of no change. A table that was not edited still occurs:
        // an add without room, or a delete on an empty table.
        if (slot >= 0 && slot < limit) {
            // Frames as the rows give them once edited, or from a table of the other
            // layout; else the table's slots as they came.
            if (edited || (tableFirst != 0 && tableFirst != pageFirst))
                expected = slot < shown.size() ? shown.at(slot) : QByteArray(6, '\0');
            else if (tableFirst != 0)
                expected = slot < records.size() ? records.at(slot) : QByteArray(6, '\0');
        }
        QCOMPARE(QString::number(id) + ":" + after.value(id).toHex(),
                 QString::number(id) + ":" + expected.toHex());
    }
    // The apply shows one box for the frames it left out, however many there are, and none when
    // the whole table was written.
    QCOMPARE(boxes->count(), unwritten.isEmpty() ? 0 : 1);
    if (!unwritten.isEmpty())
        QCOMPARE(boxes->last().title, QStringLiteral("Apply configuration uncompleted !"));
}

// Supplies main() with the application object the widgets need. The class with Q_OBJECT is defined
// in a .cpp, so its generated moc code has to be included here, after the class.
QTEST_MAIN(TestRailMod)
#include "tst_railmod.moc"
