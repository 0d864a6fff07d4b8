/*
 * Loads S-record texts through BltFirmwareLoadFromFile() and compares the resulting segment list,
 * or the error and its line, with expected values. The list is one state shared by the loader,
 * FirmwareAddData(), FirmwareRemoveData() and save(), so init() and cleanup() bracket each row to
 * keep rows apart. A load returns 0 on success and 1 on failure, and BltFirmwareLastError() then
 * tells why and where. Inputs are either built line by line with record() or written by srec_cat,
 * which must be installed; it also reads back what save() writes.
 */
#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include "support/SRecordText.h"
#include "tools/bootloader/BltFirmware.h"
#include "tools/bootloader/SRecordParserS19.h"

// The firmware image: the segment list and the S-record reader, checked against
// srec_cat for real files.
class TestSRecord : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void srecCatImages_data();
    void srecCatImages();
    void listRules_data();
    void listRules();
    void brokenSrecCatImages_data();
    void brokenSrecCatImages();
    void damagedFiles_data();
    void damagedFiles();
    void removeSplitsSegments();
    void segmentAccessGuards();
    void saveReadBySrecCat_data();
    void saveReadBySrecCat();

private:
    QString write(const QString &name, const QByteArray &text);
    // Shared by all rows. File names are reused, and write() truncates what an earlier row left.
    QTemporaryDir m_dir;
};

namespace {
struct Segment
{
    quint32 base;
    QByteArray data;
};

// Takes a snapshot of the current list in index order, so a test can compare bases and data
// without going back to the firmware functions.
QList<Segment> segments()
{
    QList<Segment> list;
    for (quint32 i = 0; i < BltFirmwareGetSegmentCount(); ++i) {
        quint32 base = 0;
        quint32 length = 0;
        const quint8 *data = BltFirmwareGetSegment(i, &base, &length);
        // The QByteArray constructor copies the bytes, so a snapshot stays valid when the list is
        // changed or emptied later.
        list.append({base, QByteArray(reinterpret_cast<const char *>(data), int(length))});
    }
    return list;
}

// One record with its checksum; `checksumDelta` spoils it.
QByteArray record(char type, quint32 address, const QByteArray &data, int checksumDelta = 0)
{
    // The line feed is part of the result, so records can be joined with + into a file. Tests that
    // cut a record short must allow for that extra character.
    return sRecord(type, address, data, checksumDelta) + "\n";
}

// Gives the same bytes on every run: seed 1 starts 13, 20, 27. No value repeats within 256 bytes
// and another seed starts elsewhere, so shifted or swapped blocks show up in a comparison.
QByteArray pattern(int length, int seed)
{
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char((i * 7 + seed * 13) & 0xFF);
    return bytes;
}

// A program that cannot be started also ends in the failure branch, because waitForFinished() then
// returns false.
bool runSrecCat(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral("srec_cat"), arguments);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("srec_cat failed: %s", p.readAllStandardError().constData());
        return false;
    }
    return true;
}
}

// Ends the whole program if the file cannot be written in full, so no test goes on with a partial
// input.
QString TestSRecord::write(const QString &name, const QByteArray &text)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Number 0 chooses a parser that can load files; segmentAccessGuards() shows that nothing loads
// after number 1.
void TestSRecord::init()
{
    BltFirmwareInit(0);
}

// Terminating empties the segment list, so data added directly by one test does not reach the
// next. A test may already have terminated the module itself.
void TestSRecord::cleanup()
{
    BltFirmwareTerminate();
}

void TestSRecord::srecCatImages_data()
{
    QTest::addColumn<int>("addressLength");
    QTest::addColumn<quint32>("firstBase");
    QTest::addColumn<int>("firstSize");
    QTest::addColumn<quint32>("secondBase"); // 0: one block only
    QTest::addColumn<int>("secondSize");
    QTest::addColumn<int>("blockSize");

    // 1000 bytes are 62 records of 16 and a short one of 8. In the next row 4097 bytes are 128
    // records of 32 and a last one with a single byte.
    QTest::newRow("S1, one block") << 2 << 0x1000u << 1000 << 0u << 0 << 16;
    QTest::newRow("S2, 32-byte records") << 3 << 0x20000u << 4097 << 0u << 0 << 32;
    QTest::newRow("S3, large records") << 4 << 0x08000000u << 10000 << 0u << 0 << 250;
    QTest::newRow("S3, two blocks with a gap") << 4 << 0x08000000u << 300 << 0x08004000u << 77 << 16;
    QTest::newRow("S1, blocks that touch") << 2 << 0x100u << 64 << 0x140u << 64 << 20;
}

// srec_cat turns one or two binary blocks into an S-record file, which is then loaded with offset
// 0. How many segments must come back depends on where the second block starts.
void TestSRecord::srecCatImages()
{
    QFETCH(int, addressLength);
    QFETCH(quint32, firstBase);
    QFETCH(int, firstSize);
    QFETCH(quint32, secondBase);
    QFETCH(int, secondSize);
    QFETCH(int, blockSize);

    const QByteArray first = pattern(firstSize, 1);
    const QByteArray second = pattern(secondSize, 2);
    const QString a = write("a.bin", first);
    const QString b = write("b.bin", second);
    const QString out = m_dir.filePath("image.srec");
    QStringList args{a, "-binary", "-offset", QString::number(firstBase)};
    if (secondBase)
        args << b << "-binary" << "-offset" << QString::number(secondBase);
    args << "-o" << out << "-motorola" << QString("-address-length=%1").arg(addressLength)
         << QString("-obs=%1").arg(blockSize);
    QVERIFY(runSrecCat(args));

    QCOMPARE(BltFirmwareLoadFromFile(out.toUtf8().constData(), 0), 0u);
    const QList<Segment> got = segments();
    if (secondBase == 0) {
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].base, firstBase);
        QCOMPARE(got[0].data, first);
    } else if (secondBase == firstBase + quint32(firstSize)) {
        // Blocks that touch become one segment with joined data: 0x100 plus 64 bytes ends exactly
        // at 0x140.
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].base, firstBase);
        QCOMPARE(got[0].data, first + second);
    } else {
        // The first block ends at 0x08000000 + 300 = 0x0800012C, short of 0x08004000. The gap must
        // stay a gap and not be filled with bytes.
        QCOMPARE(got.size(), 2);
        QCOMPARE(got[0].base, firstBase);
        QCOMPARE(got[0].data, first);
        QCOMPARE(got[1].base, secondBase);
        QCOMPARE(got[1].data, second);
    }
}

// Each row gives the file text, an address offset and the segments expected after the load, in
// ascending order of base address.
void TestSRecord::listRules_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint32>("offset");
    QTest::addColumn<QList<quint32>>("bases");
    QTest::addColumn<QList<QByteArray>>("datas");

    const QByteArray p16 = pattern(16, 3);
    const QByteArray q16 = pattern(16, 4);
    // A complete file closes with an end record, or with a count record as srec_cat
    // writes it when it knows no start address.
    const QByteArray end = record('9', 0, {});

    // The record at 0x110 comes second but ends at 0x120, where the first begins, so both form one
    // segment from 0x110.
    QTest::newRow("descending records merge ascending")
        << record('1', 0x120, q16) + record('1', 0x110, p16) + end << 0u
        << QList<quint32>{0x110} << QList<QByteArray>{p16 + q16};
    QTest::newRow("the later record wins")
        << record('1', 0x200, p16) + record('1', 0x200, q16) + end << 0u
        << QList<quint32>{0x200} << QList<QByteArray>{q16};
    // 0x208 is 8 bytes into the segment, so bytes 8 to 11 are replaced and the old data goes on
    // from byte 12.
    QTest::newRow("a later record overwrites part of a segment")
        << record('1', 0x200, p16) + record('1', 0x208, q16.left(4)) + end << 0u
        << QList<quint32>{0x200} << QList<QByteArray>{p16.left(8) + q16.left(4) + p16.mid(12)};
    QTest::newRow("16 apart: one segment of 32")
        << record('2', 0x10000, p16) + record('2', 0x10010, q16) + end << 0u
        << QList<quint32>{0x10000} << QList<QByteArray>{p16 + q16};
    // The first record ends at 0x10010, which leaves 16 addresses without data before 0x10020.
    QTest::newRow("32 apart: two segments")
        << record('3', 0x10000, p16) + record('3', 0x10020, q16) + end << 0u
        << QList<quint32>{0x10000, 0x10020} << QList<QByteArray>{p16, q16};
    QTest::newRow("a record fills the gap between two segments")
        << record('1', 0x100, p16) + record('1', 0x120, q16) + record('1', 0x110, p16) + end
        << 0u
        << QList<quint32>{0x100} << QList<QByteArray>{p16 + p16 + q16};
    // The 32 bytes cover 0x108 to 0x127: the last 8 of the first segment, the gap of 16 and the
    // first 8 of the second. One segment of 8 + 32 + 8 = 48 bytes remains.
    QTest::newRow("a record across two segments")
        << record('1', 0x100, p16) + record('1', 0x120, q16) + record('1', 0x108, pattern(32, 9))
               + end
        << 0u << QList<quint32>{0x100}
        << QList<QByteArray>{p16.left(8) + pattern(32, 9) + q16.mid(8)};
    // toLower() changes the type letter as well, so a record starting with a small s must be read
    // too.
    QTest::newRow("lower case") << record('1', 0xABCD, p16).toLower() + end << 0u
                                << QList<quint32>{0xABCD} << QList<QByteArray>{p16};
    // The offset is added to every record address, so 0x10 becomes 0x08000010 and the two records
    // still touch.
    QTest::newRow("address offset") << record('1', 0x10, p16) + record('1', 0x20, q16) + end
                                    << 0x08000000u << QList<quint32>{0x08000010}
                                    << QList<QByteArray>{p16 + q16};
    // A count of 0 agrees with a file without data records. The load succeeds and leaves an empty
    // list.
    QTest::newRow("header, count and end records only")
        << record('0', 0, "hello") + record('5', 0, {}) + record('9', 0, {}) << 0u
        << QList<quint32>{} << QList<QByteArray>{};
    QTest::newRow("zero-length data records")
        << record('1', 0x10, {}) + record('3', 0x20, {}) + end << 0u << QList<quint32>{}
        << QList<QByteArray>{};
    // A count record carries its number in the address field. It counts data records only, so the
    // header is left out and the number is 2.
    QTest::newRow("count record closes the file")
        << record('0', 0, "hello") + record('1', 0x10, p16) + record('1', 0x20, q16)
               + record('5', 2, {})
        << 0u << QList<quint32>{0x10} << QList<QByteArray>{p16 + q16};
    QTest::newRow("24-bit count record closes the file")
        << record('2', 0x10000, p16) + record('6', 1, {}) << 0u << QList<quint32>{0x10000}
        << QList<QByteArray>{p16};
    QTest::newRow("end record before the count record")
        << record('1', 0x10, p16) + end + record('5', 1, {}) << 0u << QList<quint32>{0x10}
        << QList<QByteArray>{p16};
    // Counting starts again after an end record: each part says 1, although the whole file holds
    // two data records.
    QTest::newRow("joined files, each with its count and end")
        << record('1', 0x10, p16) + record('5', 1, {}) + end + record('1', 0x40, q16)
               + record('5', 1, {}) + end
        << 0u << QList<quint32>{0x10, 0x40} << QList<QByteArray>{p16, q16};
    // A file with no lines loads as an empty image, while one with just a header fails for lack of
    // an end record.
    QTest::newRow("empty file") << QByteArray() << 0u << QList<quint32>{} << QList<QByteArray>{};
    // In the S7 line the count 05 stands for four address bytes and the checksum, and 0xFF - 0x05
    // = 0xFA.
    QTest::newRow("CR LF, blank lines and records without data are skipped")
        << QByteArray("\r\n \t\r\n") + record('1', 0x40, p16).replace("\n", "\r\n")
               + "S70500000000FA\n" + record('9', 0, {})
        << 0u << QList<quint32>{0x40} << QList<QByteArray>{p16};
    QTest::newRow("lines ended by CR alone")
        << QByteArray(record('1', 0x40, p16) + record('1', 0x50, q16) + record('9', 0, {})).replace("\n", "\r")
        << 0u << QList<quint32>{0x40} << QList<QByteArray>{p16 + q16};
    QTest::newRow("last line without line feed") << record('1', 0x40, p16) + end.trimmed() << 0u
                                                 << QList<quint32>{0x40} << QList<QByteArray>{p16};
}

void TestSRecord::listRules()
{
    QFETCH(QByteArray, text);
    QFETCH(quint32, offset);
    QFETCH(QList<quint32>, bases);
    QFETCH(QList<QByteArray>, datas);

    const QString path = write("rules.srec", text);
    QCOMPARE(BltFirmwareLoadFromFile(path.toUtf8().constData(), offset), 0u);
    const QList<Segment> got = segments();
    // A failed comparison returns at once, so the loop below never indexes past the expected
    // lists.
    QCOMPARE(got.size(), bases.size());
    for (int i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].base, bases[i]);
        QCOMPARE(got[i].data.toHex(), datas[i].toHex());
    }
}

// Lines are counted from 1. A damaged record is reported at its own line, a wrong count at the
// count record, and a missing end at the last line of the file.
void TestSRecord::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("error");
    QTest::addColumn<quint32>("line");

    const QByteArray good = record('1', 0x100, pattern(16, 5));
    QTest::newRow("wrong checksum") << good + record('1', 0x110, pattern(16, 6), 1) + good
                                    << int(BltFirmwareError::BadChecksum) << 2u;
    QByteArray cut = record('1', 0x110, pattern(16, 6));
    // Takes off the line feed and four digits. The count byte still promises 19 bytes, but only 17
    // are left.
    cut.chop(5);
    QTest::newRow("record cut short") << good + cut + "\n" << int(BltFirmwareError::MalformedRecord)
                                      << 2u;
    QByteArray nonHex = record('1', 0x110, pattern(16, 6));
    // Index 12 is the first digit of the third data byte, as the data of an S1 record starts at
    // index 8.
    nonHex[12] = 'G';
    QTest::newRow("non-hex character") << nonHex << int(BltFirmwareError::MalformedRecord) << 1u;
    // An S1 record needs a count of at least 3, two address bytes and the checksum. The checksum
    // FD is right for this line, so the count alone is wrong.
    QTest::newRow("byte count below the address") << QByteArray("S1020000FD\n")
                                                  << int(BltFirmwareError::MalformedRecord) << 1u;
    QTest::newRow("nothing after the type") << good + "S3\n" << int(BltFirmwareError::MalformedRecord)
                                            << 2u;
    // Cut short, or records lost: the count or the end record says so.
    const QByteArray second = record('1', 0x110, pattern(16, 6));
    QTest::newRow("end record lost") << good + second << int(BltFirmwareError::MissingEnd) << 2u;
    QTest::newRow("header only") << record('0', 0, "hello") << int(BltFirmwareError::MissingEnd)
                                 << 1u;
    // The count of 1 is correct where it stands, but the record after it opens a new part that
    // nothing closes.
    QTest::newRow("data after the count record, no end record")
        << good + record('5', 1, {}) + second << int(BltFirmwareError::MissingEnd) << 3u;
    // Files joined one after the other (a bootloader and its application): the part
    // cut short has lost its own end record.
    QTest::newRow("joined files, the second cut short")
        << good + record('9', 0, {}) + second << int(BltFirmwareError::MissingEnd) << 3u;
    QTest::newRow("count says a record is missing")
        << good + record('5', 2, {}) + record('9', 0, {}) << int(BltFirmwareError::CountMismatch)
        << 2u;
    QTest::newRow("count says a record too few")
        << good + second + record('5', 1, {}) << int(BltFirmwareError::CountMismatch) << 3u;
}

// The damage column is a keyword that brokenSrecCatImages() turns into an edit; for the blank and
// the tab it is the very text put in front.
void TestSRecord::brokenSrecCatImages_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("error");

    const int malformed = int(BltFirmwareError::MalformedRecord);
    QTest::newRow("first character replaced") << "Q" << malformed;
    QTest::newRow("type replaced by a letter") << "type" << malformed;
    QTest::newRow("reserved type S4") << "S4" << malformed;
    QTest::newRow("indented by a blank") << " " << malformed;
    QTest::newRow("indented by a tab") << "\t" << malformed;
    QTest::newRow("characters after the checksum") << "tail" << malformed;
    QTest::newRow("last digit lost") << "cut" << malformed;
    QTest::newRow("text in place of the record") << "text" << malformed;
    // The line stays well-formed hex of the right length, so the checksum is the only thing that
    // can show the change.
    QTest::newRow("one data digit changed") << "digit" << int(BltFirmwareError::BadChecksum);
}

void TestSRecord::brokenSrecCatImages()
{
    // An srec_cat image with its third line broken: the load fails at that line,
    // it never loads with a hole.
    QFETCH(QString, damage);
    QFETCH(int, error);

    const QString bin = write("broken.bin", pattern(200, 4));
    const QString out = m_dir.filePath("broken.srec");
    // 200 bytes in records of 16 give 13 data records, so there is good data both before and after
    // the line that gets broken.
    QVERIFY(runSrecCat({bin, "-binary", "-offset", "0x1000", "-o", out, "-motorola", "-obs=16"}));
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = f.readAll().split('\n');
    f.close();
    QByteArray &line = lines[2];
    QVERIFY(line.startsWith("S1"));
    if (damage == "Q")
        line[0] = 'Q';
    else if (damage == "type")
        line[1] = 'X';
    else if (damage == "S4")
        line[1] = '4';
    else if (damage == " " || damage == "\t")
        line.prepend(damage.toLatin1());
    else if (damage == "tail")
        line.append("00");
    else if (damage == "cut")
        line.chop(1);
    else if (damage == "text")
        line = "Firmware 1.2";
    else if (damage == "digit")
        line[12] = line[12] == '0' ? '1' : '0';
    // join() puts back the line feeds that split() removed, so the chosen line is the only
    // difference from the srec_cat file.
    const QString path = write("broken-edited.srec", lines.join('\n'));

    QCOMPARE(BltFirmwareLoadFromFile(path.toUtf8().constData(), 0), 1u);
    quint32 at = 0;
    // The line number comes back through the pointer, and the call must follow the failed load
    // that it describes.
    QCOMPARE(int(BltFirmwareLastError(&at)), error);
    QCOMPARE(at, 3u);
}

// Each text must be refused as a whole: the return value is 1 even where good records stand before
// the damaged line.
void TestSRecord::damagedFiles()
{
    QFETCH(QByteArray, text);
    QFETCH(int, error);
    QFETCH(quint32, line);

    const QString path = write("damaged.srec", text);
    QCOMPARE(BltFirmwareLoadFromFile(path.toUtf8().constData(), 0), 1u);
    quint32 at = 0;
    QCOMPARE(int(BltFirmwareLastError(&at)), error);
    QCOMPARE(at, line);
}

// Works on the list directly, without a file. The addresses are decimal, so an offset into data is
// simply the address minus 1000.
void TestSRecord::removeSplitsSegments()
{
    const QByteArray data = pattern(100, 7);
    QVERIFY(FirmwareAddData(1000, 100, reinterpret_cast<const quint8 *>(data.constData())));
    // Takes out 1040 to 1059 from a segment covering 1000 to 1099, which leaves 40 bytes on each
    // side.
    QVERIFY(FirmwareRemoveData(1040, 20));
    QList<Segment> got = segments();
    QCOMPARE(got.size(), 2);
    QCOMPARE(got[0].base, 1000u);
    QCOMPARE(got[0].data, data.left(40));
    QCOMPARE(got[1].base, 1060u);
    QCOMPARE(got[1].data, data.mid(60));

    // Ranges outside or between the segments change nothing.
    QVERIFY(FirmwareRemoveData(0, 1000));
    QVERIFY(FirmwareRemoveData(1040, 20));
    QVERIFY(FirmwareRemoveData(1100, 50));
    QCOMPARE(segments().size(), 2);
    // A length of zero is refused, unlike a range that merely meets no data.
    QVERIFY(!FirmwareRemoveData(1000, 0));
    QVERIFY(!FirmwareAddData(1000, 0, reinterpret_cast<const quint8 *>(data.constData())));
    QVERIFY(!FirmwareAddData(1000, 10, nullptr));

    // A range over both segments and the gap leaves their outer parts.
    QVERIFY(FirmwareRemoveData(1020, 60));
    got = segments();
    QCOMPARE(got.size(), 2);
    QCOMPARE(got[0].data, data.left(20));
    QCOMPARE(got[1].base, 1080u);
    QCOMPARE(got[1].data, data.mid(80));

    // Data running past the 32-bit address space is refused.
    QVERIFY(!FirmwareAddData(0xFFFFFFF0u, 17, reinterpret_cast<const quint8 *>(data.constData())));
    // 16 bytes from 0xFFFFFFF0 end exactly at 0xFFFFFFFF, the last address, and are accepted. The
    // 17th byte above would have no address.
    QVERIFY(FirmwareAddData(0xFFFFFFF0u, 16, reinterpret_cast<const quint8 *>(data.constData())));
}

void TestSRecord::segmentAccessGuards()
{
    QCOMPARE(BltFirmwareLoadFromFile(nullptr, 0), 1u);
    QCOMPARE(BltFirmwareLoadFromFile(m_dir.filePath("missing.srec").toUtf8().constData(), 0), 1u);
    QCOMPARE(int(BltFirmwareLastError()), int(BltFirmwareError::NoFile));

    const QString path = write("one.srec", record('1', 0x10, pattern(8, 1)) + record('9', 0, {}));
    QCOMPARE(BltFirmwareLoadFromFile(path.toUtf8().constData(), 0), 0u);
    // A value that neither the base nor the length of this segment has, so the checks below show
    // that a refused call leaves both outputs untouched.
    quint32 base = 77;
    quint32 length = 77;
    // The file holds a single record and so gives one segment; index 1 is the first one out of
    // range.
    QVERIFY(!BltFirmwareGetSegment(1, &base, &length));
    QVERIFY(!BltFirmwareGetSegment(0, nullptr, &length));
    QVERIFY(!BltFirmwareGetSegment(0, &base, nullptr));
    QCOMPARE(base, 77u);
    QCOMPARE(length, 77u);

    // Without a parser nothing loads; terminate empties the list.
    BltFirmwareTerminate();
    QCOMPARE(BltFirmwareGetSegmentCount(), 0u);
    BltFirmwareInit(1);
    // The same path loaded with parser 0 above, so the parser number is the only reason for this
    // failure.
    QCOMPARE(BltFirmwareLoadFromFile(path.toUtf8().constData(), 0), 1u);
}

void TestSRecord::saveReadBySrecCat_data()
{
    QTest::addColumn<quint32>("base");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("dataType");
    QTest::addColumn<QByteArray>("endType");

    QTest::newRow("S1 and S9") << 0x1000u << 100 << QByteArray("S1") << QByteArray("S9");
    // 0xFFF0 + 70 = 0x10036 goes past 16 bits. The first record would still fit an S1 address, yet
    // S2 is expected there too, so the type follows the whole image and not the single record.
    QTest::newRow("S2 and S8") << 0xFFF0u << 70 << QByteArray("S2") << QByteArray("S8");
    QTest::newRow("S3 and S7") << 0x08000000u << 1000 << QByteArray("S3") << QByteArray("S7");
}

// Puts one segment into the list directly, saves it, looks at the text of the file and then lets
// srec_cat turn it back into a binary.
void TestSRecord::saveReadBySrecCat()
{
    QFETCH(quint32, base);
    QFETCH(int, size);
    QFETCH(QByteArray, dataType);
    QFETCH(QByteArray, endType);

    const QByteArray data = pattern(size, 8);
    QVERIFY(FirmwareAddData(base, quint32(size), reinterpret_cast<const quint8 *>(data.constData())));
    const QString saved = m_dir.filePath("saved.srec");
    QVERIFY(SRecordParserS19()->save(saved.toUtf8().constData()));

    QFile f(saved);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    QVERIFY(lines.first().startsWith("S0"));
    // The header text starts after the type, the count and a four-digit address, 8 characters in
    // all, and ends before the two checksum digits. It must be the file name without its folder.
    QCOMPARE(QByteArray::fromHex(lines.first().mid(8, lines.first().size() - 10)),
             QByteArray("saved.srec"));
    QVERIFY(lines.at(1).startsWith(dataType));
    // The file ends with a line feed, so the last item of the split is empty and the end record is
    // the one before it.
    QCOMPARE(lines.at(lines.size() - 2).left(2), endType);
    for (const QByteArray &line : lines) {
        if (line.startsWith(dataType))
            QVERIFY(quint8(QByteArray::fromHex(line.mid(2, 2)).at(0)) <= 32 + 5);
    }

    // srec_cat checks every checksum and gives back the bytes.
    const QString bin = m_dir.filePath("saved.bin");
    // Moves the image down to address 0, so that the binary holds the saved bytes alone.
    QVERIFY(runSrecCat({saved, "-motorola", "-offset", QString("-%1").arg(base), "-o", bin,
                        "-binary"}));
    QFile b(bin);
    QVERIFY(b.open(QIODevice::ReadOnly));
    QCOMPARE(b.readAll(), data);

    // Nothing to save, or no path.
    QVERIFY(!SRecordParserS19()->save(nullptr));
    // Empties the list while the path stays one that could be written before, so the refusal below
    // comes from the missing data. cleanup() terminates once more afterwards.
    BltFirmwareTerminate();
    QVERIFY(!SRecordParserS19()->save(saved.toUtf8().constData()));
}

QTEST_GUILESS_MAIN(TestSRecord)
#include "tst_srecord.moc"
