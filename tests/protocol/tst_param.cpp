/*
 * Checks how parameter values turn into frame bytes and back. The tables pair a value with its
 * exact bytes, and the tests run them through OrqFrame in both directions: addParam packs a
 * parameter under a size budget and moves a buffered one forward, while setFrame accepts or
 * rejects raw bytes that toParams then splits into parameters again. The last test ties both ends
 * together by packing whole lists into several frames and merging what comes out. The expected
 * bytes are written out by hand, so a matching mistake in encoder and decoder still shows up.
 */
#include <QtTest>

#include "device/OrqFrame.h"
#include "device/OrqParam.h"

// Test tables keep their cells by metatype, so a type must be declared before addColumn or QFETCH
// can use it.
Q_DECLARE_METATYPE(OrqParam)
Q_DECLARE_METATYPE(QList<OrqParam>)

namespace QTest {
// QCOMPARE calls this to print both values when they differ. It frees the text with delete[], so
// the result must come from qstrdup and not point into a temporary.
template<>
char *toString(const OrqParam &p)
{
    return qstrdup(QStringLiteral("%1 %2@%3 [%4]")
                       .arg(p.param())
                       .arg(p.isBuf() ? "buffered" : "plain")
                       .arg(p.index())
                       .arg(QString::fromLatin1(p.data().toHex(' ')))
                       .toLatin1()
                       .constData());
}
}

// The parameter value type and its frame encoding.
class TestParam : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls a slot's _data partner first, then the slot once per row; the pairing rests on
    // the names alone.
    void readers_data();
    void readers();
    void chunkOperations();
    void encode_data();
    void encode();
    void encodeIntoPartlyFilledFrame();
    void decode_data();
    void decode();
    void mergeChunks_data();
    void mergeChunks();
    void setFrame_data();
    void setFrame();
    void configuration_data();
    void configuration();
    void roundTrip();
};

// fromHex skips characters that are not hex digits, which lets the tables put spaces between
// entries.
static QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

// Counts upward and wraps after 0xFF, so a lost or swapped chunk changes the bytes:
// bytesFrom(0xB0, 10) gives b0 to b9.
static QByteArray bytesFrom(int first, int count)
{
    QByteArray b;
    for (int i = 0; i < count; ++i)
        b.append(char((first + i) & 0xFF));
    return b;
}

// Passing an index, even 0, is what makes the parameter buffered; the constructor without one
// makes a plain parameter.
static OrqParam buf(quint8 id, const QByteArray &data, quint8 index = 0)
{
    return OrqParam(id, data, index);
}

// The number readers answer for a plain value of exactly their own width and give 0 for anything
// else, including a buffered value of the right size.
void TestParam::readers_data()
{
    QTest::addColumn<OrqParam>("param");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("isBuf");
    QTest::addColumn<uint>("u8");
    QTest::addColumn<uint>("u16");
    QTest::addColumn<int>("i16");
    QTest::addColumn<uint>("u32");

    QTest::newRow("default") << OrqParam() << QByteArray() << false << 0u << 0u << 0 << 0u;
    QTest::newRow("byte") << OrqParam(5, quint8(0xC8)) << hex("c8") << false << 0xC8u << 0u << 0 << 0u;
    // Values are held low byte first: 0x1234 becomes 34 12 and reads back as 4660.
    QTest::newRow("u16") << OrqParam(5, quint16(0x1234)) << hex("3412") << false << 0u << 0x1234u << 4660 << 0u;
    // The same two bytes serve both 16-bit readers: fe ff is 0xFFFE unsigned and -2 signed.
    QTest::newRow("u16 negative") << OrqParam(5, quint16(0xFFFE)) << hex("feff") << false << 0u << 0xFFFEu << -2 << 0u;
    QTest::newRow("u32") << OrqParam(5, quint32(0x89ABCDEF)) << hex("efcdab89") << false << 0u << 0u << 0 << 0x89ABCDEFu;
    QTest::newRow("three bytes") << OrqParam(5, hex("010203")) << hex("010203") << false << 0u << 0u << 0 << 0u;
    QTest::newRow("raw bytes") << OrqParam(5, "\x01\x02", quint8(2)) << hex("0102") << false << 0u << 0x0201u << 0x0201 << 0u;
    QTest::newRow("buffered two bytes") << buf(5, hex("3412")) << hex("3412") << true << 0u << 0u << 0 << 0u;
    // With raw bytes the third argument is the length and the fourth the index, and it is the
    // fourth that makes the value buffered.
    QTest::newRow("buffered raw") << OrqParam(5, "\x01\x02\x03\x04", quint8(4), quint8(9)) << hex("01020304") << true << 0u << 0u << 0 << 0u;
}

void TestParam::readers()
{
    QFETCH(OrqParam, param);
    QFETCH(QByteArray, data);
    QFETCH(bool, isBuf);

    QCOMPARE(param.data(), data);
    QCOMPARE(param.size(), data.size());
    QCOMPARE(param.isBuf(), isBuf);
    QTEST(uint(param.toU8()), "u8");
    QTEST(uint(param.toU16()), "u16");
    QTEST(int(param.toI16()), "i16");
    QTEST(uint(param.toU32()), "u32");
    if (!data.isEmpty())
        QCOMPARE(QByteArray(param.constData(), param.size()), data);

    const OrqParam copy(param);
    QVERIFY(copy == param);
}

// Covers the two operations that change a parameter in place: toBuf turns plain data into a chunk,
// and takeChunk cuts bytes off the front of a chunk.
void TestParam::chunkOperations()
{
    // toBuf moves the first data byte into the index: 07 aa bb becomes index 7 with aa bb left.
    OrqParam p(7, hex("07aabb"));
    p.toBuf();
    QVERIFY(p.isBuf());
    QCOMPARE(int(p.index()), 7);
    QCOMPARE(p.data(), hex("aabb"));
    // A second call must change nothing, or aa would be taken as the index and lost from the data.
    p.toBuf();
    QCOMPARE(int(p.index()), 7);
    QCOMPARE(p.data(), hex("aabb"));

    // Without data there is no byte to take the index from, so it stays 0.
    OrqParam empty(7, QByteArray());
    empty.toBuf();
    QVERIFY(empty.isBuf());
    QCOMPARE(int(empty.index()), 0);

    OrqParam b = buf(9, hex("0102030405"));
    // Taking bytes moves the index by the same amount, so the rest still knows its place in the
    // whole value.
    QCOMPARE(b.takeChunk(3), hex("010203"));
    QCOMPARE(int(b.index()), 3);
    QCOMPARE(b.data(), hex("0405"));
    // Asking for more than the 2 bytes left gives nothing and leaves the parameter as it was, not
    // a short chunk.
    QCOMPARE(b.takeChunk(3), QByteArray());
    QCOMPARE(int(b.index()), 3);
    QCOMPARE(b.size(), 2);

    // A plain value has no index to move, so it cannot be taken apart.
    OrqParam plain(9, hex("0102030405"));
    QCOMPARE(plain.takeChunk(2), QByteArray());
    QCOMPARE(plain.size(), 5);
}

// "placed" counts data bytes without header, length or index. The last two columns show the
// parameter after the call: a buffered one has moved past what was written, a plain one is
// unchanged.
void TestParam::encode_data()
{
    QTest::addColumn<quint32>("budget");
    QTest::addColumn<OrqParam>("param");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("placed");
    QTest::addColumn<int>("indexAfter");
    QTest::addColumn<int>("sizeAfter");

    const quint32 none = OrqFrame::NoBudget;
    const QByteArray ten = hex("b0b1b2b3b4b5b6b7b8b9");
    // The header byte holds the id in its low six bits and the size form in the top two: 00 for
    // one byte, 01 for two, 10 for four, 11 for a length byte that follows. Id 20 with two bytes
    // is 0x40 + 20 = 0x54.
    QTest::newRow("plain 1 byte") << none << OrqParam(3, quint8(0x0A)) << hex("030a") << 1 << 0 << 1;
    QTest::newRow("plain 2 bytes") << none << OrqParam(20, hex("3412")) << hex("543412") << 2 << 0 << 2;
    QTest::newRow("plain 4 bytes") << none << OrqParam(33, hex("01020304")) << hex("a101020304") << 4 << 0 << 4;
    QTest::newRow("plain 3 bytes") << none << OrqParam(4, hex("010203")) << hex("c403010203") << 3 << 0 << 3;
    QTest::newRow("system sub-command") << none << OrqParam(1, quint8(0x33)) << hex("0133") << 1 << 0 << 1;
    // 255 is the most the length byte can state.
    QTest::newRow("plain 255 bytes") << none << OrqParam(2, QByteArray(255, 'x')) << hex("c2ff") + QByteArray(255, 'x') << 255 << 0 << 255;
    // The result is 0 although two bytes were written, so a caller has to compare frame sizes to
    // tell this from an entry that did not fit.
    QTest::newRow("plain without data") << none << OrqParam(4, QByteArray()) << hex("c400") << 0 << 0 << 0;
    // The index travels as the first payload byte and counts in the length: 03 covers 00 aa bb.
    QTest::newRow("buffered with room") << none << buf(13, hex("aabb")) << hex("cd0300aabb") << 2 << 2 << 0;
    // With no data the index is the whole payload, which fits the one-byte form.
    QTest::newRow("buffered without data") << none << buf(13, QByteArray(), 6) << hex("0d06") << 0 << 6 << 0;
    // Header, length and index use 3 of the 8 bytes, leaving 5 for data; index and size both end
    // at 5.
    QTest::newRow("budget 8, first chunk") << 8u << buf(13, ten) << hex("cd0600b0b1b2b3b4") << 5 << 5 << 5;
    QTest::newRow("budget 8, second chunk") << 8u << buf(13, hex("b5b6b7b8b9"), 5) << hex("cd0605b5b6b7b8b9") << 5 << 10 << 0;
    // Header and index would fit, but without room for a data byte nothing is written and the
    // parameter stays whole.
    QTest::newRow("budget 2") << 2u << buf(13, ten) << QByteArray() << 0 << 0 << 10;
    QTest::newRow("budget 3") << 3u << buf(13, ten) << hex("4d00b0") << 1 << 1 << 9;
    // The long form would need all 4 bytes to carry one data byte; the short form carries the same
    // in 3, so a byte stays free.
    QTest::newRow("budget 4") << 4u << buf(13, ten) << hex("4d00b0") << 1 << 1 << 9;
    QTest::newRow("budget 5") << 5u << buf(13, ten) << hex("8d00b0b1b2") << 3 << 3 << 7;
    // Both forms carry 3 data bytes here, and the short one saves the length byte. From budget 7
    // on the long form carries more.
    QTest::newRow("budget 6") << 6u << buf(13, ten) << hex("8d00b0b1b2") << 3 << 3 << 7;
    QTest::newRow("budget 7") << 7u << buf(13, ten) << hex("cd0500b0b1b2b3") << 4 << 4 << 6;
    QTest::newRow("last byte at budget 3") << 3u << buf(13, hex("b9"), 9) << hex("4d09b9") << 1 << 10 << 0;
    // The entry needs 5 bytes, and a plain value is not split, so it is left for a roomier frame:
    // 0, not Refused.
    QTest::newRow("plain too big for budget") << 4u << OrqParam(3, quint32(1)) << QByteArray() << 0 << 0 << 4;
    QTest::newRow("plain fits budget exactly") << 5u << OrqParam(3, quint32(1)) << hex("8301000000") << 4 << 0 << 4;
    // Chunks stay within 254 bytes however large the budget.
    QTest::newRow("chunk capped at 254") << none << buf(13, QByteArray(256, 'c'))
                                         << hex("cdff00") + QByteArray(254, 'c') << 254 << 254 << 2;
    // The two bytes fill offsets 254 and 255. The next index would be 256, which comes back as 0
    // in 8 bits.
    QTest::newRow("buffered last offset 255") << none << buf(13, hex("0102"), 254) << hex("cd03fe0102") << 2 << 0 << 0;
    // What the entry format cannot carry is refused, never misencoded.
    QTest::newRow("id 64 refused") << none << OrqParam(64, quint8(1)) << QByteArray() << int(OrqFrame::Refused) << 0 << 1;
    // Ids need to fit six bits, so 63 is the highest.
    QTest::newRow("id 255 buffered refused") << none << buf(255, hex("01")) << QByteArray() << int(OrqFrame::Refused) << 0 << 1;
    QTest::newRow("plain 256 bytes refused") << none << OrqParam(2, QByteArray(256, 'x')) << QByteArray() << int(OrqFrame::Refused) << 0 << 256;
    // Refused at once, before a first chunk goes out, because the last byte would sit at offset
    // 256.
    QTest::newRow("buffered beyond offset 255 refused") << none << buf(13, QByteArray(257, 'x')) << QByteArray() << int(OrqFrame::Refused) << 0 << 257;
    // The limit is index plus size: 200 + 57 = 257 is one more than the 256 offsets an index byte
    // can name.
    QTest::newRow("buffered index 200 + 57 refused") << none << buf(13, QByteArray(57, 'x'), 200) << QByteArray() << int(OrqFrame::Refused) << 200 << 57;
}

// addParam changes the parameter it is given, so the columns about its later state are checked
// after the call.
void TestParam::encode()
{
    QFETCH(quint32, budget);
    QFETCH(OrqParam, param);
    QFETCH(QByteArray, frame);

    OrqFrame f(budget);
    QCOMPARE(f.maxSize(), budget);
    QTEST(f.addParam(param), "placed");
    QCOMPARE(f.data(), frame);
    QCOMPARE(f.size(), frame.size());
    QCOMPARE(f.toHex(), QString::fromLatin1(frame.toHex()));
    QTEST(int(param.index()), "indexAfter");
    QTEST(param.size(), "sizeAfter");

    // Clearing drops the bytes but keeps the budget, which pack() relies on when it reuses one
    // frame.
    f.clear();
    QCOMPARE(f.size(), 0);
    QCOMPARE(f.maxSize(), budget);
}

void TestParam::encodeIntoPartlyFilledFrame()
{
    // The room left, not the budget, sizes a chunk.
    OrqFrame f(10);
    OrqParam a(3, quint8(1));
    QCOMPARE(f.addParam(a), 1);
    OrqParam b = buf(13, bytesFrom(0xB0, 10));
    QCOMPARE(f.addParam(b), 5); // room 8: header, length, index and 5 bytes
    QCOMPARE(f.toHex(), QStringLiteral("0301cd0600b0b1b2b3b4"));
    // The frame is full at 10 bytes, and a call that places nothing must not move the index.
    QCOMPARE(f.addParam(b), 0);
    QCOMPARE(int(b.index()), 5);

    // Room 4 takes one byte and leaves one byte free.
    OrqFrame g(6);
    OrqParam c(3, quint8(1));
    g.addParam(c);
    QCOMPARE(g.addParam(b), 1);
    QCOMPARE(g.toHex(), QStringLiteral("03014d05b5"));
    OrqParam d(4, quint8(2));
    // Even the smallest entry takes 2 bytes, and one is left.
    QCOMPARE(g.addParam(d), 0);
}

// A "result" of -1 means malformed, 0 means nothing to take in, and a positive number is the count
// toParams returns.
void TestParam::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("buffered13");
    QTest::addColumn<bool>("merge");
    QTest::addColumn<int>("result");
    QTest::addColumn<QList<OrqParam>>("params");

    using L = QList<OrqParam>;
    QTest::newRow("two plain") << hex("030a543412") << false << false << 2
                               << L{OrqParam(3, hex("0a")), OrqParam(20, hex("3412"))};
    QTest::newRow("four and three bytes") << hex("a101020304c403010203") << false << false << 2
                                          << L{OrqParam(33, hex("01020304")), OrqParam(4, hex("010203"))};
    QTest::newRow("empty") << QByteArray() << false << false << 0 << L{};
    QTest::newRow("single byte") << hex("03") << false << false << 0 << L{};
    QTest::newRow("lone trailing byte") << hex("030a05") << false << false << 1 << L{OrqParam(3, hex("0a"))};
    QTest::newRow("long header length 0") << hex("c400") << false << false << 1 << L{OrqParam(4, QByteArray())};
    // Header 54 promises two data bytes and one follows, which is an error and not a shorter
    // value.
    QTest::newRow("one data byte short") << hex("5434") << false << false << -1 << L{};
    QTest::newRow("truncated after a good entry") << hex("030aa10102") << false << false << -1 << L{};
    QTest::newRow("length past the end") << hex("c4050102") << false << false << -1 << L{};
    // c4 is the very last byte, so it counts as a lone trailing byte and is ignored, unlike a
    // header followed by too little data.
    QTest::newRow("length byte missing data") << hex("030ac4") << false << false << 1 << L{OrqParam(3, hex("0a"))};
    QTest::newRow("length 255 one short") << hex("c2ff") + QByteArray(254, 'x') << false << false << -1 << L{};
    QTest::newRow("buffered chunk") << hex("cd0300aabb") << true << false << 1 << L{buf(13, hex("aabb"))};
    // The bytes do not tell buffered from plain; the id map does. Without 13 in it, the index byte
    // 00 stays part of the data.
    QTest::newRow("buffered chunk not marked") << hex("cd0300aabb") << false << false << 1 << L{OrqParam(13, hex("00aabb"))};
    QTest::newRow("buffered short header") << hex("4d07b0") << true << false << 1 << L{buf(13, hex("b0"), 7)};
    // The later value of 3 replaces the earlier one and moves behind 20. A replacement adds
    // nothing to the count, so three entries give 2.
    QTest::newRow("two values of 3 merged") << hex("030114050302") << false << true << 2
                                            << L{OrqParam(20, hex("05")), OrqParam(3, hex("02"))};
    QTest::newRow("two values of 3 kept") << hex("03010302") << false << false << 2
                                          << L{OrqParam(3, hex("01")), OrqParam(3, hex("02"))};
}

void TestParam::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, buffered13);
    QFETCH(bool, merge);
    QFETCH(int, result);

    // Malformed data never becomes a frame's data: setFrame reports it and keeps the old.
    OrqFrame frame;
    OrqParam old(2, quint8(9));
    frame.addParam(old);
    const int set = frame.setFrame(bytes);
    if (result < 0) {
        QCOMPARE(set, -1);
        QCOMPARE(frame.data(), hex("0209"));
        return;
    }
    // The return value is the number of bytes taken in, and a lone trailing byte is part of it.
    QCOMPARE(set, result > 0 ? bytes.size() : 0);
    if (result == 0)
        return;

    QMap<quint8, bool> ids;
    if (buffered13)
        ids[13] = true;
    // An entry already in the list shows that toParams appends and leaves unrelated entries alone,
    // and that its count leaves them out.
    QList<OrqParam> out{OrqParam(60, quint8(1))};
    QCOMPARE(frame.toParams(&out, &ids, merge), result);
    QCOMPARE(out.takeFirst(), OrqParam(60, quint8(1)));
    QTEST(out, "params");
}

// "results" holds one count per frame: a chunk that joins an entry already in the list counts 0,
// one that stands apart counts 1.
void TestParam::mergeChunks_data()
{
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<QList<int>>("results");
    QTest::addColumn<QList<OrqParam>>("params");

    using L = QList<OrqParam>;
    using F = QList<QByteArray>;
    using R = QList<int>;
    QTest::newRow("budget-8 split") << F{hex("cd0600b0b1b2b3b4"), hex("cd0605b5b6b7b8b9")} << R{1, 0}
                                    << L{buf(13, hex("b0b1b2b3b4b5b6b7b8b9"))};
    QTest::newRow("reverse order") << F{hex("cd0605b5b6b7b8b9"), hex("cd0600b0b1b2b3b4")} << R{1, 0}
                                   << L{buf(13, hex("b0b1b2b3b4b5b6b7b8b9"))};
    // A newer chunk overwrites what it covers; the value keeps its length.
    QTest::newRow("overlap overwrites") << F{hex("cd0400aabbcc"), hex("cd0401112233")} << R{1, 0}
                                        << L{buf(13, hex("aa112233"))};
    // The one byte at index 2 replaces a2 and leaves both sides as they were.
    QTest::newRow("overlap inside") << F{hex("cd0600a0a1a2a3a4"), hex("4d02ff")} << R{1, 0}
                                    << L{buf(13, hex("a0a1ffa3a4"))};
    // The first chunk ends at offset 1 and the second starts at 5, so joining them would invent
    // bytes 2 to 4.
    QTest::newRow("gap stays apart") << F{hex("cd0300aabb"), hex("cd0305ccdd")} << R{1, 1}
                                     << L{buf(13, hex("aabb")), buf(13, hex("ccdd"), 5)};
    // The last chunk fills offsets 2 and 3 and so links both entries. The list shrinks from two to
    // one, yet the count is 0, not negative.
    QTest::newRow("middle chunk joins both") << F{hex("cd0300aabb"), hex("cd0304eeff"), hex("cd0302ccdd")} << R{1, 1, 0}
                                             << L{buf(13, hex("aabbccddeeff"))};
    QTest::newRow("other ids untouched") << F{hex("cd0300aabb030a"), hex("cd0302ccdd0309")} << R{2, 0}
                                         << L{buf(13, hex("aabbccdd")), OrqParam(3, hex("09"))};
}

void TestParam::mergeChunks()
{
    QFETCH(QList<QByteArray>, frames);
    QFETCH(QList<int>, results);

    const QMap<quint8, bool> ids{{13, true}};
    QList<OrqParam> out;
    // The list is carried from frame to frame, as merging works against what earlier frames left
    // in it.
    for (int i = 0; i < frames.size(); ++i) {
        OrqFrame f;
        QVERIFY(f.setFrame(frames[i]) > 0);
        QCOMPARE(f.toParams(&out, &ids, true), results[i]);
    }
    // Joined chunks end up after the entries they did not touch.
    QList<OrqParam> sorted = out;
    // Higher ids come first, then lower indexes, which is the order the expected lists are written
    // in.
    std::sort(sorted.begin(), sorted.end(), [](const OrqParam &a, const OrqParam &b) {
        return a.param() != b.param() ? a.param() > b.param() : a.index() < b.index();
    });
    QTEST(sorted, "params");
}

void TestParam::setFrame_data()
{
    QTest::addColumn<quint32>("budget");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");

    QTest::newRow("valid") << OrqFrame::NoBudget << hex("030a543412") << 5;
    QTest::newRow("empty") << OrqFrame::NoBudget << QByteArray() << 0;
    QTest::newRow("only a trailing byte") << OrqFrame::NoBudget << hex("03") << 0;
    QTest::newRow("malformed") << OrqFrame::NoBudget << hex("5434") << -1;
    QTest::newRow("an entry cut after a whole one") << OrqFrame::NoBudget << hex("03075434") << -1;
    // A frame over its budget gives 0 like an empty one, not the -1 of malformed bytes.
    QTest::newRow("over budget") << 4u << hex("030a543412") << 0;
    QTest::newRow("exactly the budget") << 5u << hex("030a543412") << 5;
}

// The frame starts with one entry, so each row that is not taken in also proves that the earlier
// bytes survive.
void TestParam::setFrame()
{
    QFETCH(quint32, budget);
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);

    OrqFrame f(budget);
    OrqParam old(2, quint8(9));
    QCOMPARE(f.addParam(old), 1);
    QCOMPARE(f.setFrame(bytes), result);
    QCOMPARE(f.data(), result > 0 ? bytes : hex("0209"));
}

void TestParam::configuration_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("whole");

    // The reader knows 3 and 28 as plain, 4 and 13 as buffered; 40 it does not know.
    QTest::newRow("every parameter once") << hex("0307 c4030001 02 0b01 5c1e00") << true;
    QTest::newRow("chunks that meet") << hex("4d0001 cd03010203 0307") << true;
    // Neither order nor a gap matters: offsets 5 and 6 come before 0 and 1, and nothing repeats.
    QTest::newRow("chunks apart, tail first") << hex("cd03050506 cd03000001") << true;
    // Read as chunks the two payloads cover offsets 0 to 1 and 2 to 3, so an id may come twice as
    // long as its parts differ.
    QTest::newRow("an unknown id in chunks") << hex("e8030001 02 e8030202 03") << true;
    QTest::newRow("a plain parameter twice") << hex("0307 5c1e00 0300") << false;
    QTest::newRow("a plain parameter twice, same value") << hex("0307 0307") << false;
    QTest::newRow("the same chunk twice") << hex("c4030001 02 0307 c4030001 02") << false;
    QTest::newRow("chunks at one offset") << hex("c4030001 02 4400 09") << false;
    // The first chunk covers offsets 0 to 2 and the second starts at 2; one shared offset is
    // enough to fail, even with the same byte 03 there.
    QTest::newRow("overlapping chunks") << hex("cd0400010203 cd03020304") << false;
    QTest::newRow("an unknown id's chunk twice") << hex("e8030001 02 e8030001 02") << false;
    QTest::newRow("an empty chunk twice") << hex("cd00 cd00") << false;
    QTest::newRow("a system parameter") << hex("0307 0102") << false;
    QTest::newRow("a lone byte after the entries") << hex("0307 0b01 5c") << false;
    // The first of three continuation frames of 6 bytes sent twice: entries split across
    // frames decode shifted.
    QTest::newRow("a continuation frame twice")
        << hex("0307c4030001 0307c4030001 020b010e015c 1e005d2c01") << false;
    // Frames of 7 bytes end between entries: a frame sent twice only repeats entries.
    QTest::newRow("a continuation frame twice, in whole entries")
        << hex("0307c403000102 0307c403000102 0b010e015c1e00 5d2c01") << false;
    // Ids 11, 14 and 28 come twice while 3 and 4 come once, so a repeat has to be noticed for ids
    // outside the map too.
    QTest::newRow("the middle continuation frame twice, in whole entries")
        << hex("0307c403000102 0b010e015c1e00 0b010e015c1e00 5d2c01") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

// What no device sends in its configuration is not one: every byte in an entry, nothing
// twice, no system parameter. Every row decodes as a frame (bytes that do not are
// setFrame's rows), so the check alone tells.
void TestParam::configuration()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, whole);

    // The value says whether the id is buffered; an id missing from the map is unknown, which by
    // itself does not fail the check.
    const QMap<quint8, bool> known{{3, false}, {4, true}, {13, true}, {28, false}};
    OrqFrame f;
    // Shifted rows pass here as well: the 6-byte frame sent twice reads as 0307, c403000103, 07c4,
    // 0300, 0102 and so on, where 3 comes twice and system id 1 turns up.
    QCOMPARE(f.setFrame(bytes), bytes.size());
    QCOMPARE(f.data(), bytes);
    QCOMPARE(f.isConfiguration(known), whole);
}

// Packs a list as the exchange does: each frame takes, in list order, whatever fits.
static QList<QByteArray> pack(QList<OrqParam> list, quint32 budget, QList<quint8> *refused)
{
    QList<QByteArray> frames;
    OrqFrame frame(budget);
    while (!list.isEmpty()) {
        frame.clear();
        int i = 0;
        while (i < list.size()) {
            // The size before the call tells whether an entry was written, since addParam also
            // returns 0 for one without data.
            const int before = frame.size();
            const int r = frame.addParam(list[i]);
            // A refused entry would fit no later frame either, so it leaves the list; i stays, as
            // the next entry has moved into its place.
            if (r == OrqFrame::Refused) {
                refused->append(list.takeAt(i).param());
                continue;
            }
            // No room for this one now: it waits for the next frame while smaller entries behind
            // it may still fill this one.
            if (frame.size() == before) {
                ++i;
                continue;
            }
            // Data left over means another try at the same entry, which ends when the frame stops
            // growing. A chunk used up is removed below, or it would be written again as a bare
            // index.
            if (list[i].isBuf() && list[i].size() > 0)
                continue;
            list.removeAt(i);
        }
        // An empty frame means no remaining entry fits this budget, and going on would loop
        // forever.
        if (frame.size() == 0)
            break;
        // An empty result makes the caller's check fail.
        if (frame.size() > int(budget))
            return {};
        frames.append(frame.data());
    }
    return frames;
}

void TestParam::roundTrip()
{
    const QMap<quint8, bool> ids{{13, true}, {40, true}};
    // 3 bytes is the least that moves a buffered value on: header, index and one data byte.
    for (quint32 budget = 3; budget <= 64; ++budget) {
        // Sizes run past 256, so both sides of the limit for buffered values are met.
        for (int n = 0; n <= 300; ++n) {
            const QByteArray value = bytesFrom(n, n);
            QList<OrqParam> list;
            list << OrqParam(3, quint8(n)) << buf(13, value) << OrqParam(20, quint16(n));
            // A plain value must fit one frame, so it is cut to the budget less header and length
            // byte: 6 bytes at budget 8.
            const int plain = qMin<int>(n, int(budget) - 2);
            if (plain >= 0 && budget >= 4)
                list << OrqParam(50, value.left(plain));
            list << buf(40, value.left(3));

            QList<quint8> refused;
            const QList<QByteArray> frames = pack(list, budget, &refused);
            QVERIFY2(!frames.isEmpty(), qPrintable(QStringLiteral("budget %1 size %2").arg(budget).arg(n)));

            QList<OrqParam> decoded;
            // All frames decode into one list with merging on, so chunks spread over several
            // frames grow back into one value.
            for (const QByteArray &bytes : frames) {
                OrqFrame f(budget);
                QVERIFY(f.setFrame(bytes) == bytes.size());
                QVERIFY(f.toParams(&decoded, &ids, true) >= 0);
            }

            // Compared by id because packing and merging both change the order of the list.
            QMap<quint8, OrqParam> expected;
            for (const OrqParam &p : list) {
                if (OrqFrame::isEncodable(p))
                    expected.insert(p.param(), p);
            }
            // From index 0 the offsets hold 256 bytes, so 13 is refused from size 257 on, and no
            // other id is.
            QCOMPARE(refused, n > 256 ? QList<quint8>{13} : QList<quint8>{});
            QMap<quint8, OrqParam> got;
            for (const OrqParam &p : decoded) {
                // An id seen twice means its chunks were not joined; inserting it would hide the
                // first one.
                QVERIFY2(!got.contains(p.param()),
                         qPrintable(QStringLiteral("budget %1 size %2 id %3 split").arg(budget).arg(n).arg(p.param())));
                got.insert(p.param(), p);
            }
            // The narrower comparisons name the id set or the bytes that differ; QFAIL catches a
            // difference they do not show.
            if (got != expected) {
                qWarning() << "budget" << budget << "size" << n;
                QCOMPARE(got.keys(), expected.keys());
                for (quint8 id : expected.keys())
                    QCOMPARE(got.value(id).data().toHex(), expected.value(id).data().toHex());
                QFAIL("round trip");
            }
        }
    }
}

// The .moc include below is needed because the Q_OBJECT class is defined in a source file, not a
// header.
QTEST_MAIN(TestParam)
#include "tst_param.moc"
