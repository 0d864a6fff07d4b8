/*
 * Checks an eight-byte record at three levels: ThresholdRecord alone, a ScaledThreshold over a
 * WdgThresholdCfg panel, and whole offline pages. The panel and page tests share one table of
 * cases and the same two steps: load a known record, then lay the case's bytes over it and compare
 * what is written back. The known record must go in first, because a chunk's result depends on the
 * bytes already shown. Comparisons are made on hex text, so a failure prints readable bytes.
 */
#include <QtTest>

#include <memory>

#include "catalogue/OrqFactory.h"
#include "device/OrqObject.h"
#include "pages/climate/ScaledThreshold.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "support/SettingsSandbox.h"
#include "widgets/ThresholdRecord.h"
#include "widgets/WdgThresholdCfg.h"

using namespace PageKit;

// The threshold record as every sensor page reads it: bytes missing from a short
// record read as 0, nothing past the record is read, a chunk at another index is laid
// over the record shown, and a whole record goes back byte for byte.
class TestThresholdRecord : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void readPadsAndCuts_data();
    void readPadsAndCuts();
    void decoder_data();
    void decoder();
    void everyPage_data();
    void everyPage();

private:
    // Both helpers exist from initTestCase to cleanupTestCase, so every data row runs with them in
    // place.
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

// High 30.00, low 10.00, hysteresis 1.00 at x100, duration 2, fast period 5.
const char *const Held = "b80be80364000205";

// The cases every decoder takes, over a panel holding Held: the parameter's bytes and
// index, and the record written afterwards.
struct Case
{
    const char *name;
    QByteArray bytes;
    // Offset of the first byte of bytes within the record, not a row number.
    int index;
    QByteArray expected;
};

// Multi-byte fields are little-endian: d007 is 0x07d0, 2000, which is 20.00 at x100. The empty
// rows expect Held unchanged, unlike an empty read in readPadsAndCuts, which gives eight zeros.
QList<Case> recordCases()
{
    // A short record at index 0 clears its missing tail, while a chunk at another index keeps the
    // bytes around it. At 2, d007 replaces only e803, so low goes from 10.00 to 20.00. At 7 just
    // one byte fits: 06 replaces the fast period 05 and ffff is dropped. At 8 nothing fits.
    return {
        {"exact", hex("d007f4013200030a"), 0, hex("d007f4013200030a")},
        {"short: no fast period", hex("d007f401320003"), 0, hex("d007f40132000300")},
        {"short: no duration", hex("d007f4013200"), 0, hex("d007f40132000000")},
        {"over-long", hex("d007f4013200030aff01"), 0, hex("d007f4013200030a")},
        {"empty", QByteArray(), 0, hex(Held)},
        {"chunk at 2", hex("d007"), 2, hex("b80bd00764000205")},
        {"chunk at 6", hex("0304"), 6, hex("b80be80364000304")},
        {"chunk past the end", hex("0607ff"), 6, hex("b80be80364000607")},
        {"chunk at 7", hex("06ffff"), 7, hex("b80be80364000206")},
        {"chunk at 8", hex("01"), 8, hex(Held)},
        {"empty chunk", QByteArray(), 3, hex(Held)},
    };
}

// QTest fills columns in the order they are added, so rows must stream bytes, index and expected
// in this order.
void recordColumns()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("expected");
}

OrqParam buffered(quint8 id, const QByteArray &bytes, int index)
{
    return OrqParam(id, bytes, quint8(index));
}

} // namespace

void TestThresholdRecord::initTestCase()
{
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestThresholdRecord::cleanupTestCase()
{
    // Torn down in the reverse of the order they were made.
    boxes.reset();
    settings.reset();
}

void TestThresholdRecord::readPadsAndCuts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<QByteArray>("record");

    // 60f0 is 0xf060: -4000 when signed, 61536 when unsigned. Both readings must give back the
    // same two bytes.
    QTest::newRow("exact") << hex("60f0e803640002ff") << true << hex("60f0e803640002ff");
    QTest::newRow("exact, unsigned") << hex("60f0e803640002ff") << false << hex("60f0e803640002ff");
    QTest::newRow("none") << QByteArray() << true << hex("0000000000000000");
    QTest::newRow("one byte") << hex("60") << true << hex("6000000000000000");
    QTest::newRow("seven bytes") << hex("60f0e803640002") << true << hex("60f0e80364000200");
    QTest::newRow("nine bytes") << hex("60f0e803640002ffaa") << true << hex("60f0e803640002ff");
}

void TestThresholdRecord::readPadsAndCuts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, isSigned);
    QFETCH(QByteArray, record);

    // The same isSigned goes to both directions, so this tests the round trip and not the number
    // in between.
    QCOMPARE(ThresholdRecord::read(bytes, isSigned).toBytes(isSigned).toHex(), record.toHex());
}

void TestThresholdRecord::decoder_data()
{
    recordColumns();
    for (const Case &c : recordCases())
        QTest::newRow(c.name) << c.bytes << c.index << c.expected;
}

void TestThresholdRecord::decoder()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, index);
    QFETCH(QByteArray, expected);

    WdgThresholdCfg panel;
    // The record passes through the panel, so its decimals and limits are set before the first
    // decode, wide enough for the cases' values, such as 30.00 and a fast period of 10.
    panel.setDecimals(2);
    panel.setRange(-100, 100);
    panel.setFastSamplingMax(60);
    const ScaledThreshold t{21, &panel, 100, true};
    // decode answers 0 for a parameter with its own id, here 21, and -1 for another.
    QCOMPARE(t.decode(buffered(21, hex(Held), 0)), 0);
    // Held is already hex text in lower case, as toHex writes it, so it is compared without
    // decoding.
    QCOMPARE(t.encode().data().toHex(), QByteArray(Held));

    t.decode(buffered(21, bytes, index));
    QCOMPARE(t.encode().data().toHex(), expected.toHex());
    // Another id changes nothing.
    QCOMPARE(t.decode(buffered(22, hex("0000000000000000"), 0)), -1);
    QCOMPARE(t.encode().data().toHex(), expected.toHex());
}

void TestThresholdRecord::everyPage_data()
{
    QTest::addColumn<int>("orqType");
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::addColumn<int>("id");
    // Added after the four page columns, to match the order in which the rows are streamed below.
    recordColumns();

    struct PageCase
    {
        const char *name;
        int orqType;
        int rev;
        int neb;
        int id;
    };
    // A threshold of each page that reads its records through the decoder.
    const PageCase pages[] = {
        {"16 level", 16, 0x200, 5, 21},
        {"21 cold room", 21, 0x200, 5, 21},
        {"22 air quality", 22, 0x200, 14, 22},
        {"24 water leak", 24, 272, 3, 21},
        {"25 temperature humidity", 25, 0x200, 5, 22},
        {"26 pressure", 26, 0x110, 14, 30},
        {"28 current", 28, 0x100, 14, 22},
        {"29 gauge", 29, 0x200, 14, 22},
        {"34 temperature", 34, 0x100, 14, 22},
        {"35 brightness", 35, 0x100, 14, 22},
        {"39 presence", 39, 0x100, 14, 22},
        {"40 pilot wire", 40, 0x100, 14, 22},
    };
    // Twelve pages by eleven cases give 132 rows, each named after both, such as "26 pressure,
    // chunk at 7".
    for (const PageCase &p : pages) {
        for (const Case &c : recordCases())
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(p.name, c.name)))
                << p.orqType << p.rev << p.neb << p.id << c.bytes << c.index << c.expected;
    }
}

void TestThresholdRecord::everyPage()
{
    QFETCH(int, orqType);
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(int, index);
    QFETCH(QByteArray, expected);

    std::unique_ptr<OrqObject> page(
        createOfflinePage(nullptr, quint32(orqType), 0, quint32(rev), quint32(neb)));
    // A null page would crash the load that follows, so the row stops here.
    QVERIFY(page);
    load(page.get(), {buffered(quint8(id), hex(Held), 0)});
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), QByteArray(Held));
    // Goes into the same page as the first load, since the chunk cases need Held still shown
    // there.
    load(page.get(), {buffered(quint8(id), bytes, index)});
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), expected.toHex());
}

// The moc include has to follow the class, because Q_OBJECT is used in a .cpp.
QTEST_MAIN(TestThresholdRecord)
#include "tst_thresholdrecord.moc"
