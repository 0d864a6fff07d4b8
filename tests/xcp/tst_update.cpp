/*
 * Runs firmware updates against an emulated bootloader behind a fake Bluetooth backend and checks
 * the log, the progress, the closing signal and the emulated memory. A typical test writes an
 * S-record file, sets faults and limits on an XcpBench, calls the job's run() and then reads the
 * UpdateRecorder and the bench. Faults have to be in place before run(), because it returns when
 * the job has ended; whatever happens during a run comes from timers, slots on the job's signals
 * or the emulator's script. The tests share a temporary directory and a two-block image prepared
 * once before the first test; bench, job and recorder are new in each run. Expected texts are
 * compared literally, so a reworded message in the job fails here.
 */
#include <QtTest>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>

#include "UpdateRecorder.h"
#include "support/SRecordText.h"
#include "support/XcpBench.h"
#include "tools/bootloader/Update.h"
#include "tools/bootloader/XcpProtect.h"

using Boot = XcpBootloaderEmulator;
using Codes = QList<quint8>;
using Recorder = UpdateRecorder;

// Lets the two enums travel through QVariant, which addColumn and QFETCH use for the table
// columns. The macro has to stand at global scope and before the first column of that type.
Q_DECLARE_METATYPE(FakeBleBackend::Connect)
Q_DECLARE_METATYPE(XcpBootloaderEmulator::Fault)

// The XCP update job from the S-record file to the emulated bootloader.
class TestUpdate : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before the first test, and a failed check in it skips the tests, which
    // matters to successfulUpdate: it needs the image made here.
    void initTestCase();
    void successfulUpdate();
    void chunksFollowThePacketLength();
    // A slot with the suffix _data fills the table for its namesake, which then runs once for each
    // row. QFETCH finds a column by its name and exact type, so both must be changed together.
    void readBack_data();
    void readBack();
    void readBackInDoubt_data();
    void readBackInDoubt();
    void readBackAfterFailedReads_data();
    void readBackAfterFailedReads();
    void redoInASharedSector_data();
    void redoInASharedSector();
    void settingsDump_data();
    void settingsDump();
    void loadFailures_data();
    void loadFailures();
    void startFailures_data();
    void startFailures();
    void busyBootloaderIsRetried();
    void retriesAreBounded();
    void cancelStopsTheRetries();
    void transferFailures_data();
    void transferFailures();
    void silentBootloaderIsCounted_data();
    void silentBootloaderIsCounted();
    void silentBootloaderInFrench();
    void stopWhileConnecting_data();
    void stopWhileConnecting();
    void endOfProgrammingNotConfirmed_data();
    void endOfProgrammingNotConfirmed();
    void noBluetoothAdapter_data();
    void noBluetoothAdapter();
    void noAddress_data();
    void noAddress();

private:
    // Creates or replaces the file `name` in m_dir and returns its full path. Tests reuse names
    // such as ok.srec, so a path holds what the latest call wrote.
    QString write(const QString &name, const QByteArray &text);
    // An update of `first` at 0x100 and `second` at 0x200, run to its end.
    std::unique_ptr<Recorder> twoSegments(XcpBench &bench, const QByteArray &first,
                                          const QByteArray &second, bool encrypted);
    // Lives as long as the test object and is deleted with it. Files from earlier tests stay until
    // then, so a test that needs a file to be absent must pick a name that no call of write()
    // uses.
    QTemporaryDir m_dir;
    // Path of the srec_cat image, set by initTestCase and read by successfulUpdate.
    QString m_image;
    // The bytes that went into the image, kept to compare with the emulated memory after the
    // update.
    QByteArray m_first;
    QByteArray m_second;
};

namespace {
// The bases are 0x4000 = 16384 bytes apart and the first block has 10000, so 6384 unused bytes lie
// between the blocks and the loader must report two segments.
constexpr quint32 FirstBase = 0x08000000;
constexpr quint32 SecondBase = 0x08004000;

// Makes test data in which a shifted or swapped chunk shows. Steps of 11 modulo 256 visit every
// byte value before repeating, as 11 is odd, and the seed moves the start by 5: pattern(16, 1)
// begins 5, 16, 27.
QByteArray pattern(int length, int seed)
{
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char((i * 11 + seed * 5) & 0xFF);
    return bytes;
}

// One S1 line. S1 carries a 16-bit address, so this suits small addresses such as 0x100 but not
// FirstBase, for which the image comes from srec_cat. A checksumDelta other than 0 spoils the
// checksum.
QByteArray record(quint32 address, const QByteArray &data, int checksumDelta = 0)
{
    return sRecord('1', address, data, checksumDelta) + "\n";
}

// Hands the seed back as the key and reports success. The job therefore believes it has a key and
// sends it, and the refusal has to come from the bootloader; a return of false would test another
// path.
bool wrongKey(quint8 length, const quint8 *seed, quint8 *key)
{
    for (int i = 0; i < length; ++i)
        key[i] = seed[i];
    return true;
}

// The end record that a complete file closes with.
const QByteArray endRecord = "S9030000FC\n";

// The settings dump expected as the second log entry, with 1 or 0 for %1. It is compared whole, so
// a changed default timeout fails both successfulUpdate and settingsDump.
const QString dumpDefaults = QStringLiteral(
    "Timeout T1 : 200\nTimeout T3 : 2000\nTimeout T4 : 10000\nTimeout T5 : 10000\n"
    "Timeout T7 : 2000\nseedKeyFile : \nConnect Mode : 0\nEncrypted : %1\n");
}

// Opening with WriteOnly truncates, so an older file of the same name leaves nothing behind. The
// QFile closes, and so flushes, when the function returns, before the caller can hand the path to
// a job. Empty text is fine: 0 bytes written equal a size of 0.
QString TestUpdate::write(const QString &name, const QByteArray &text)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    // A file that could not be written would make tests fail, or pass, for the wrong reason, so
    // the whole run is aborted. QVERIFY is no use here: it returns without a value and this
    // function must return a path.
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The gap between the two records makes them two ranges, erased, programmed and read back one
// after the other. `first` has to stay shorter than 256 bytes, or it would run into 0x200. The
// caller sets the faults on the bench beforehand and keeps the bench, whose address the job points
// to.
std::unique_ptr<Recorder> TestUpdate::twoSegments(XcpBench &bench, const QByteArray &first,
                                                  const QByteArray &second, bool encrypted)
{
    const QString path =
        write("two.srec", record(0x100, first) + record(0x200, second) + endRecord);
    auto *job = new Update(1, path, &bench.address, encrypted);
    // The defaults in dumpDefaults go up to 10000. With 100, a test that loses answers on purpose
    // ends soon.
    job->setAnswerTimeouts(100, 100, 100, 100);
    // Recorder::run wants somewhere to put the duration; nobody here reads it.
    qint64 elapsed = 0;
    return Recorder::run(job, &elapsed);
}

void TestUpdate::initTestCase()
{
    // A two-block image made by srec_cat.
    m_first = pattern(10000, 1);
    m_second = pattern(100, 2);
    const QString a = write("a.bin", m_first);
    const QString b = write("b.bin", m_second);
    m_image = m_dir.filePath("image.srec");
    QProcess p;
    // srec_cat has to be found on the PATH. Each -offset moves the binary file before it from
    // address 0 to its base, and a four-byte address length is needed for 0x08000000. The job is
    // thus also tested on records that sRecord did not write.
    p.start("srec_cat", {a, "-binary", "-offset", QString::number(FirstBase), b, "-binary",
                         "-offset", QString::number(SecondBase), "-o", m_image, "-motorola",
                         "-address-length=4"});
    // False if the program could not be started as well as after 10 seconds. The exit code means
    // something only once the process has finished, hence this order.
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
}

// The whole way without faults: a locked bootloader, an enciphered image and two blocks, checked
// in the log, the erase steps, the progress and the memory.
void TestUpdate::successfulUpdate()
{
    XcpBench bench;
    bench.boot.locked = true;
    // Larger than the 8 used for small images. At 8 a chunk holds 5 data bytes, and the first
    // block alone would take 2000 chunks.
    bench.boot.ctoPgmLen = 200;
    // On the heap because the slot below deletes it. Once run() has returned, `job` dangles and
    // only the recorder and the bench may be read.
    auto *job = new Update(1, m_image, &bench.address, true);
    Recorder rec(job);
    // The receiver may delete the job in the slot of its last signal.
    QObject::connect(job, &Update::updateDone, [job]() { delete job; });
    job->run();

    QCOMPARE(rec.done, 1);
    QCOMPARE(rec.abort, 0);
    QCOMPARE(rec.events.last(), QString("done"));
    QCOMPARE(rec.progress.last(), 0);
    // The log opens with a start line, the settings and an empty entry. steps() below begins after
    // these three, at the loading of the file.
    QCOMPARE(rec.logs.mid(0, 3),
             (QStringList{"Start Update\n", dumpDefaults.arg(1), QString()}));
    QCOMPARE(rec.steps(),
             (QStringList{"Loading firmware data from file...[OK]",
                          "Number of Segments: 2\nBase memory address: 0x08000000\n"
                          "Total data size: 10100 bytes\n",
                          "Connecting to target bootloader...", "[OK]",
                          "Erasing 10000 bytes starting at 0x08000000...", "[OK]",
                          "Erasing 100 bytes starting at 0x08004000...", "[OK]",
                          "Programming 10000 bytes starting at 0x08000000...", "[OK]",
                          "Programming 100 bytes starting at 0x08004000...", "[OK]",
                          "Finishing programming session...[OK]"}));

    // Erase steps of at most 4096 bytes, with their progress.
    QCOMPARE(bench.boot.erased,
             (QList<QPair<quint32, quint32>>{{FirstBase, 4096},
                                             {FirstBase + 4096, 4096},
                                             {FirstBase + 8192, 1808},
                                             {SecondBase, 100}}));
    // Progress is the share done, rounded down: 4096 of 10000 bytes give 40, 8192 give 81, and the
    // last 1808 bring it to 100. The position in `events` also proves the order: text, progress,
    // then [OK].
    const int eraseText = rec.events.indexOf("log:Erasing 10000 bytes starting at 0x08000000...");
    QCOMPARE(rec.events.mid(eraseText + 1, 4),
             (QStringList{"progress:40", "progress:81", "progress:100", "log:[OK]"}));
    // The bar goes back to 0 just before the text of the new step.
    QCOMPARE(rec.events.at(eraseText - 1), QString("progress:0"));

    QCOMPARE(bench.boot.memoryAt(FirstBase, m_first.size()), m_first);
    QCOMPARE(bench.boot.memoryAt(SecondBase, m_second.size()), m_second);
    // Equal totals mean that nothing was written outside the two blocks, for instance as filler in
    // the gap between them.
    QCOMPARE(bench.boot.memory.size(), m_first.size() + m_second.size());
    QVERIFY(bench.boot.programmingEnded);
    QVERIFY(bench.boot.resetReceived);
    // The first packet is CONNECT, code 0xff, with the connect mode 0 that the settings dump
    // shows.
    QCOMPARE(bench.boot.commands.first(), QByteArray::fromHex("ff0001"));
    // The session is over: its connection is gone.
    QVERIFY(!bench.fake);
}

// A packet length of 8 leaves 5 data bytes for a chunk, so 23 bytes go as four PROGRAM_MAX of 5
// and one PROGRAM with the remaining 3. Each chunk has its own SET_MTA before it. The last PROGRAM
// in the list carries no data: it ends the programming sequence.
void TestUpdate::chunksFollowThePacketLength()
{
    XcpBench bench;
    bench.boot.ctoPgmLen = 8;
    const QByteArray data = pattern(23, 3);
    const QString path = write("small.srec", record(0x100, data) + endRecord);
    Update job(1, path, &bench.address, true);
    Recorder rec(&job);
    job.run();
    QCOMPARE(rec.done, 1);

    Codes codes = bench.boot.commandCodes();
    // Drops the connection and unlocking commands. 23 bytes need a single erase step, so the
    // compared list starts right after it; a second PROGRAM_CLEAR would show up in the list and
    // fail the test.
    codes = codes.mid(codes.indexOf(Boot::ProgramClear) + 1);
    // GET_STATUS after the erase, after the programming and after its end: every answer
    // was its command's own.
    QCOMPARE(codes, (Codes{Boot::GetStatus, Boot::SetMta, Boot::ProgramMax, Boot::SetMta,
                           Boot::ProgramMax, Boot::SetMta, Boot::ProgramMax, Boot::SetMta,
                           Boot::ProgramMax, Boot::SetMta, Boot::Program, Boot::GetStatus,
                           Boot::Program, Boot::GetStatus, Boot::ProgramReset}));
    QCOMPARE(bench.boot.memoryAt(0x100, 23), data);
    // The first 0 starts the programming bar. After it come 5, 10, 15 and 20 of 23 bytes, rounded
    // down to 21, 43, 65 and 86, then 100 at the end and 0 when the job closes.
    QCOMPARE(rec.progress.mid(rec.progress.size() - 7),
             (QList<int>{0, 21, 43, 65, 86, 100, 0}));
}

// The rows cross what the job may read with what it finds. The 4 UPLOADs of the refused row are
// two ranges with two reads each, every read ending at its first refusal. 100 bad writes are more
// than the job ever tries, so that byte never comes right.
void TestUpdate::readBack_data()
{
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<bool>("uploadRefused");
    QTest::addColumn<int>("badWrites"); // how often a byte of the first segment goes wrong
    QTest::addColumn<bool>("done");
    QTest::addColumn<int>("uploads");   // UPLOAD commands sent, -1: some

    // Two segments of 16 bytes; the first is programmed again after a bad byte.
    QTest::newRow("in clear: read back") << false << false << 0 << true << -1;
    // The bootloader deciphers it: its bytes are not the file's.
    QTest::newRow("enciphered: not read back") << true << false << 0 << true << 0;
    // Tried twice for each range.
    QTest::newRow("in clear, UPLOAD refused: the checks alone") << false << true << 0 << true << 4;
    QTest::newRow("in clear, a byte kept wrong once: programmed again")
        << false << false << 1 << true << -1;
    QTest::newRow("in clear, a byte kept wrong every time: failed")
        << false << false << 100 << false << -1;
}

// The programmed bytes read back where the bootloader allows it, and compared with
// the image.
void TestUpdate::readBack()
{
    QFETCH(bool, encrypted);
    QFETCH(bool, uploadRefused);
    QFETCH(int, badWrites);
    QFETCH(bool, done);
    QFETCH(int, uploads);

    XcpBench bench;
    bench.boot.ctoPgmLen = 8;
    // More refusals than the run sends UPLOADs, so none gets through.
    if (uploadRefused)
        bench.boot.failures[Boot::Upload] = 100;
    // Offset 5 is the first byte of the second 5-byte chunk of the first segment. A count of 0
    // leaves the byte alone.
    bench.boot.badWrites[0x105] = badWrites;
    const QByteArray first = pattern(16, 4);
    const QByteArray second = pattern(16, 5);
    const auto rec = twoSegments(bench, first, second, encrypted);

    QCOMPARE(rec->done, done ? 1 : 0);
    const int sent = bench.boot.commandCodes().count(Boot::Upload);
    if (uploads >= 0)
        QCOMPARE(sent, uploads);
    else
        QVERIFY(sent > 0);
    const QString again = QStringLiteral("The device holds other bytes than the image: erasing "
                                         "and programming this range again...");
    // A range is programmed again at most twice. One bad write gives one such line and a good
    // second pass; with 100 bad writes the line comes twice, and the third bad result ends the
    // job.
    QCOMPARE(rec->logs.count(again), qMin(badWrites, 2));
    if (done) {
        QCOMPARE(bench.boot.memoryAt(0x100, 16).toHex(), first.toHex());
        QCOMPARE(bench.boot.memoryAt(0x200, 16).toHex(), second.toHex());
        QCOMPARE(rec->logs.last(), QStringLiteral("Finishing programming session...[OK]"));
    } else {
        QCOMPARE(rec->logs.last(), QStringLiteral("[ERROR] The device does not hold the image."));
        // An image known to be wrong must not be closed as complete, so the end of programming is
        // not sent.
        QVERIFY(!bench.boot.programmingEnded);
    }
    QVERIFY(bench.boot.unerased.isEmpty());
}

// In the first three rows a later read runs undisturbed, finds the byte kept wrong and names that
// as the reason. In the last row all three reads are disturbed, so the range is programmed again
// on doubt alone, with the other text.
void TestUpdate::readBackInDoubt_data()
{
    using F = Boot::Fault;
    QTest::addColumn<QList<F>>("faults"); // on the second UPLOAD of the reads in turn
    QTest::addColumn<bool>("firstRefused"); // the first UPLOAD of the first read refused
    QTest::addColumn<QString>("again");

    const QString otherBytes = QStringLiteral("The device holds other bytes than the image: "
                                              "erasing and programming this range again...");
    const QString astray = QStringLiteral("Some answers of the bootloader were not its "
                                          "commands' own: erasing and programming this range "
                                          "again...");
    QTest::newRow("one read astray") << QList<F>{F::Doubled} << false << otherBytes;
    // Neither read is a refusal: the bootloader does hand its memory over.
    QTest::newRow("two reads astray") << QList<F>{F::Doubled, F::Doubled} << false << otherBytes;
    QTest::newRow("a refusal, then a read astray") << QList<F>{F::Doubled} << true << otherBytes;
    QTest::newRow("three reads astray: the range is in doubt")
        << QList<F>{F::Doubled, F::Doubled, F::Doubled} << false << astray;
}

// A read whose answers went astray says nothing of the memory, even where the bytes
// it got are the image's: every chunk of this segment is alike, so an answer taken for
// the next UPLOAD's reads as right while the byte kept wrong is never seen. Nor does it
// say the bootloader will not hand its memory over.
void TestUpdate::readBackInDoubt()
{
    using F = Boot::Fault;
    // The faults are laid out so that each disturbed read is hit on its second UPLOAD, whose
    // surplus answer can pass for the third one's.
    QFETCH(QList<F>, faults);
    QFETCH(bool, firstRefused);
    QFETCH(QString, again);

    XcpBench bench;
    bench.boot.ctoPgmLen = 8;
    // UPLOADs of 2, 7 and 7 bytes: the copy of the second's answer goes to the third,
    // or is left over before it.
    QList<QPair<F, int>> steps; // fault, its UPLOAD counted from the fault before
    if (firstRefused)
        steps.append({F::Refused, 0});
    // Counts the UPLOADs to let pass since the fault before. The first fault passes the read's
    // 2-byte UPLOAD; a refusal before it ended its own read at once, so the count is the same. A
    // later fault passes two: the third UPLOAD of the disturbed read and the first of the next.
    for (int i = 0; i < faults.size(); ++i)
        steps.append({faults.at(i), i == 0 ? 1 : 2});
    // The emulator has three fault slots, and the arrays below have as many entries. A fourth step
    // would write past their ends.
    QVERIFY(steps.size() <= 3);
    // Three parallel arrays that address the slots by index: slot 0 is the first fault, slot 1 the
    // one after it, slot 2 the last.
    F *fault[] = {&bench.boot.fault, &bench.boot.then, &bench.boot.third};
    int *kind[] = {&bench.boot.faultKind, &bench.boot.thenKind, &bench.boot.thirdKind};
    int *at[] = {&bench.boot.faultAt, &bench.boot.thenAt, &bench.boot.thirdAt};
    for (int i = 0; i < steps.size(); ++i) {
        *fault[i] = steps.at(i).first;
        *kind[i] = Boot::Upload;
        *at[i] = steps.at(i).second;
    }
    // Offset 12 lies in the third UPLOAD, which covers offsets 9 to 15 after the 2 and 7 bytes
    // before it. That is the one whose answer the doubled second answer can stand in for.
    bench.boot.badWrites[0x10c] = 1;
    // Equal bytes make a misplaced answer look right, which pattern() would not.
    const QByteArray data(16, char(0x55));
    const QString path = write("alike.srec", record(0x100, data) + endRecord);
    Update job(1, path, &bench.address, false);
    job.setAnswerTimeouts(100, 100, 100, 100);
    Recorder rec(&job);
    job.run();

    // Without this check a job that sent too few UPLOADs to reach the fault could pass untested.
    QVERIFY(bench.boot.faultInjected);
    QCOMPARE(rec.done, 1);
    QCOMPARE(bench.boot.memoryAt(0x100, 16).toHex(), data.toHex());
    QCOMPARE(rec.logs.count(again), 1);
    QCOMPARE(rec.logs.last(), QStringLiteral("Finishing programming session...[OK]"));
    QVERIFY(bench.boot.unerased.isEmpty());
}

// Lost answers and refusals in turn. Either one ends its read, so the next UPLOAD sent is the
// first of the second read, where the second fault waits.
void TestUpdate::readBackAfterFailedReads_data()
{
    using F = Boot::Fault;
    QTest::addColumn<F>("first");  // on the first UPLOAD of the first segment's first read
    QTest::addColumn<F>("second"); // on the first UPLOAD of its second read

    QTest::newRow("two answers lost") << F::Lost << F::Lost;
    QTest::newRow("two refusals") << F::Refused << F::Refused;
    QTest::newRow("a refusal, then an answer lost") << F::Refused << F::Lost;
}

// Two reads of one range that fail say nothing of the next range: a bootloader that
// handed nothing over there may hand the next one over, and a byte kept wrong there
// is seen.
void TestUpdate::readBackAfterFailedReads()
{
    using F = Boot::Fault;
    QFETCH(F, first);
    QFETCH(F, second);

    XcpBench bench;
    bench.boot.ctoPgmLen = 8;
    // Both faults are used up on the range at 0x100, which therefore stays unread. The range at
    // 0x200 meets a bootloader that answers normally.
    bench.boot.fault = first;
    bench.boot.faultKind = Boot::Upload;
    bench.boot.then = second;
    bench.boot.thenKind = Boot::Upload;
    // In the second segment, so that it is found only if the job still reads that range after
    // giving up on the first.
    bench.boot.badWrites[0x205] = 1;
    const QByteArray first16 = pattern(16, 6);
    const QByteArray second16 = pattern(16, 7);
    const auto rec = twoSegments(bench, first16, second16, false);

    // Proves that both reads of the first range failed as planned.
    QVERIFY(bench.boot.secondInjected);
    QCOMPARE(rec->done, 1);
    QCOMPARE(bench.boot.memoryAt(0x100, 16).toHex(), first16.toHex());
    QCOMPARE(bench.boot.memoryAt(0x200, 16).toHex(), second16.toHex());
    // Exactly one repeat: the bad byte in the second range was seen, and the unread first range
    // was not programmed again for its failed reads.
    QCOMPARE(rec->logs.count(QStringLiteral("The device holds other bytes than the image: "
                                            "erasing and programming this range again...")),
             1);
    QCOMPARE(rec->logs.last(), QStringLiteral("Finishing programming session...[OK]"));
    QVERIFY(bench.boot.unerased.isEmpty());
}

// Two ways into the repeat: a byte found wrong by reading back, and answers that no longer fit
// their commands. The second way also works for an enciphered image, which is never read back.
void TestUpdate::redoInASharedSector_data()
{
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<int>("badWrites");  // a byte of the second segment kept wrong
    QTest::addColumn<Boot::Fault>("fault"); // on its first PROGRAM_MAX, then one refused

    QTest::newRow("in clear, a byte read back wrong") << false << 1 << Boot::Fault::None;
    QTest::newRow("enciphered, an answer twice and a refusal")
        << true << 0 << Boot::Fault::Doubled;
    QTest::newRow("in clear, an answer twice and a refusal") << false << 0 << Boot::Fault::Doubled;
}

// Flash erases whole sectors: the second segment programmed again after a doubt
// takes the first one's bytes in their shared sector with its erase.
void TestUpdate::redoInASharedSector()
{
    QFETCH(bool, encrypted);
    QFETCH(int, badWrites);
    QFETCH(Boot::Fault, fault);

    XcpBench bench;
    bench.boot.ctoPgmLen = 8;
    // 0x100 and 0x200 both lie in the sector from 0x0000 to 0x0fff, so an erase for the second
    // segment wipes the first one too.
    bench.boot.sectorSize = 4096;
    bench.boot.badWrites[0x205] = badWrites;
    // Row one leaves the fault slots alone; its repeat comes from the bad byte at 0x205.
    if (fault != Boot::Fault::None) {
        bench.boot.fault = fault;
        bench.boot.faultKind = Boot::ProgramMax;
        // Sixteen bytes are three PROGRAM_MAX of 5 and a PROGRAM with 1. Passing three puts the
        // fault on the second segment's first PROGRAM_MAX.
        bench.boot.faultAt = 3; // the first segment takes three
        bench.boot.then = Boot::Fault::Refused;
        bench.boot.thenKind = Boot::ProgramMax;
        // Nothing passes in between: the very next PROGRAM_MAX is refused.
        bench.boot.thenAt = 0;
    }
    const QByteArray first = pattern(16, 6);
    const QByteArray second = pattern(16, 7);
    const auto rec = twoSegments(bench, first, second, encrypted);

    QCOMPARE(rec->done, 1);
    // The reason given differs from row to row, but each of the repeat messages contains this
    // word.
    QVERIFY(rec->logs.join(" | ").contains("again"));
    // The check this test is about: the first segment was already complete when the shared sector
    // was erased again, so the job has to write it back as well.
    QCOMPARE(bench.boot.memoryAt(0x100, 16).toHex(), first.toHex());
    QCOMPARE(bench.boot.memoryAt(0x200, 16).toHex(), second.toHex());
    QCOMPARE(bench.boot.memory.size(), 32);
    QCOMPARE(bench.boot.memoryAtEnd, bench.boot.memory);
    QVERIFY(bench.boot.unerased.isEmpty());
}

void TestUpdate::settingsDump_data()
{
    QTest::addColumn<bool>("encrypted");
    QTest::newRow("enciphered image") << true;
    QTest::newRow("plain image") << false;
}

// The dump is logged before the file is looked at, so an empty file is enough and the job ends
// without a connection.
void TestUpdate::settingsDump()
{
    QFETCH(bool, encrypted);
    XcpBench bench;
    const QString path = write("empty.srec", QByteArray());
    Update job(1, path, &bench.address, encrypted);
    Recorder rec(&job);
    job.run();
    QCOMPARE(rec.logs.at(1), dumpDefaults.arg(encrypted ? 1 : 0));
}

void TestUpdate::loadFailures_data()
{
    QTest::addColumn<QByteArray>("text"); // null: no file
    QTest::addColumn<QString>("log");

    // Valid records, but none with data, so there is nothing to program.
    QTest::newRow("header, count and end records only")
        << QByteArray("S00600004844521B\nS5030000FC\nS9030000FC\n")
        << "Loading firmware data from file...[ERROR]";
    // A file cut short, or one that lost a record, is never programmed.
    const QByteArray three = record(0x100, pattern(16, 1)) + record(0x110, pattern(16, 2))
                             + record(0x120, pattern(16, 3));
    const QString cut = "[ERROR] The firmware file has no end record after its data: it is cut "
                        "short.";
    // The search starts at 2 to pass the first record's own S1 and finds the start of the second.
    // The letter S is no hex digit, so it cannot match inside the data.
    QTest::newRow("last lines and end record lost") << three.left(three.indexOf("S1", 2)) << cut;
    // The count of 2 is right for the two records before it. The data record after it is what
    // still needs an end record.
    QTest::newRow("end record lost after a count record and a data record")
        << three.left(three.lastIndexOf("S1")) + "S5030002FA\n" + record(0x120, pattern(16, 3))
        << cut;
    QTest::newRow("count record says a record is missing")
        << three.left(three.lastIndexOf("S1")) + "S5030003F9\nS9030000FC\n"
        << "[ERROR] The record count on line 3 of the firmware file does not match its data "
           "records: records are missing.";
    QTest::newRow("count record without data records")
        << QByteArray("S00600004844521B\nS5030001FB\nS9030000FC\n")
        << "[ERROR] The record count on line 2 of the firmware file does not match its data "
           "records: records are missing.";
    // A null array, which loadFailures tells apart from an empty one by isNull().
    QTest::newRow("no file") << QByteArray() << "[ERROR] The firmware file cannot be read.";
    QTest::newRow("wrong checksum")
        << record(0x100, pattern(16, 1)) + record(0x110, pattern(16, 2), 1)
        << "[ERROR] Wrong checksum on line 2 of the firmware file.";
    // The whole line has 42 characters and its length field announces 19 bytes. The 20 characters
    // kept hold 8 of them.
    QTest::newRow("record cut short") << record(0x100, pattern(16, 1)).left(20) + "\n"
                                      << "[ERROR] Damaged record on line 1 of the firmware file.";
}

void TestUpdate::loadFailures()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, log);

    XcpBench bench;
    const QString path = text.isNull() ? m_dir.filePath("missing.srec") : write("bad.srec", text);
    Update job(1, path, &bench.address, true);
    Recorder rec(&job);
    job.run();
    // The error is the sole step, so the job went no further than the file.
    QCOMPARE(rec.steps(), QStringList{log});
    QCOMPARE(rec.abort, 1);
    QCOMPARE(rec.done, 0);
    QCOMPARE(rec.events.mid(rec.events.size() - 2), (QStringList{"progress:0", "abort"}));
    // No connection was attempted.
    QCOMPARE(bench.backends, 0);
}

// connectErrors holds the error codes that answer CONNECT, in turn. With an empty list CONNECT
// succeeds and the outcome rests on the unlocking, that is on the key transform and on whether
// UNLOCK is answered.
void TestUpdate::startFailures_data()
{
    QTest::addColumn<QList<quint8>>("connectErrors");
    QTest::addColumn<bool>("unlockSilent");
    QTest::addColumn<int>("transform"); // 0 right, 1 wrong, 2 none
    QTest::addColumn<QString>("log");

    QTest::newRow("authentication") << QList<quint8>{2} << false << 0
                                    << "[ERROR] (Authentification failed. Need -sk option.)";
    // Silence after UNLOCK is reported with the same text as a rejected key.
    QTest::newRow("key refused") << QList<quint8>{} << true << 0
                                 << "[ERROR] Wrong seednkey Lib. Bootloader has rejected the key.";
    QTest::newRow("image must be enciphered")
        << QList<quint8>{0x32} << false << 0
        << "[ERROR] The provided firmware needs to be an encrypted one.";
    // Said at once and not tried again: the bootloader would reject the key again.
    QTest::newRow("key rejected: still locked")
        << QList<quint8>{} << false << 1
        << "[ERROR] Wrong seednkey Lib. Bootloader has rejected the key.";
    QTest::newRow("other error code") << QList<quint8>{0x25} << false << 0
                                      << "[ERROR] The bootloader refused the connection.";
    // Neither is worth trying again: the job ends at the first answer.
    QTest::newRow("locked, no key transform")
        << QList<quint8>{} << false << 2
        << "[ERROR] The bootloader is locked and this tool cannot unlock it.";
    QTest::newRow("CONNECT refused with error code 0")
        << QList<quint8>{0} << false << 0 << "[ERROR] The bootloader refused the connection.";
}

void TestUpdate::startFailures()
{
    QFETCH(QList<quint8>, connectErrors);
    QFETCH(bool, unlockSilent);
    QFETCH(int, transform);
    QFETCH(QString, log);

    XcpBench bench;
    // Set after the bench is built. For 0 the transform is left as it is, which gives the right
    // key.
    if (transform == 1)
        XCPProtectSetKeyTransform(&wrongKey);
    else if (transform == 2)
        XCPProtectSetKeyTransform(nullptr);
    bench.boot.connectErrors = connectErrors;
    bench.boot.locked = true;
    if (unlockSilent)
        bench.boot.silent.insert(Boot::Unlock);
    const QString path = write("ok.srec", record(0x100, pattern(16, 1)) + endRecord);
    Update job(1, path, &bench.address, true);
    // Leaves time for further tries to show in the CONNECT count below, yet keeps a failing run
    // short.
    job.startRetryLimitMs = 1000;
    Recorder rec(&job);
    job.run();

    const QStringList expected{"Loading firmware data from file...[OK]",
                               "Number of Segments: 1\nBase memory address: 0x00000100\n"
                               "Total data size: 16 bytes\n",
                               "Connecting to target bootloader...", log};
    QCOMPARE(rec.steps(), expected);
    QCOMPARE(rec.abort, 1);
    // The point shared by these rows: such an answer is final, so there is no second CONNECT.
    QCOMPARE(bench.boot.commandCodes().count(Boot::Connect), 1);
    QCOMPARE(rec.progress.last(), 0);
    QVERIFY(bench.boot.erased.isEmpty());
    // No stop: the bootloader gets neither the end of programming nor a reset.
    QVERIFY(!bench.boot.programmingEnded);
    QVERIFY(!bench.boot.resetReceived);
    QVERIFY(!bench.fake);
}

// Three refusals with a code that the job tries again, then success: four CONNECTs in all. Unlike
// the codes in startFailures, this one leaves no error in the log.
void TestUpdate::busyBootloaderIsRetried()
{
    XcpBench bench;
    bench.boot.connectErrors = {0x20, 0x20, 0x20};
    const QString path = write("ok.srec", record(0x100, pattern(16, 1)) + endRecord);
    Update job(1, path, &bench.address, true);
    Recorder rec(&job);
    QElapsedTimer clock;
    clock.start();
    job.run();
    QCOMPARE(rec.done, 1);
    QCOMPARE(bench.boot.commandCodes().count(Boot::Connect), 4);
    // Three waits lie between the four tries, at least 100 ms each on average, so the job does not
    // flood the bootloader.
    QVERIFY(clock.elapsed() >= 300);
    QVERIFY(!rec.logs.join("|").contains("[ERROR]"));
}

// More refusals than could be used up in the limit, so the end has to come from the time limit and
// not from a CONNECT that succeeds.
void TestUpdate::retriesAreBounded()
{
    XcpBench bench;
    for (int i = 0; i < 1000; ++i)
        bench.boot.connectErrors.append(0x20);
    const QString path = write("ok.srec", record(0x100, pattern(16, 1)) + endRecord);
    Update job(1, path, &bench.address, true);
    job.startRetryLimitMs = 400;
    Recorder rec(&job);
    QElapsedTimer clock;
    clock.start();
    job.run();
    // Well above the limit of 400 ms, to leave room for a slow machine.
    QVERIFY(clock.elapsed() < 2000);
    QCOMPARE(rec.abort, 1);
    QCOMPARE(rec.steps().last(), QString("[ERROR] The bootloader did not answer in time."));
    // The job kept trying until the limit and did not give up at the first refusal.
    QVERIFY(bench.boot.commandCodes().count(Boot::Connect) >= 3);
}

void TestUpdate::cancelStopsTheRetries()
{
    XcpBench bench;
    bench.boot.connectErrors = QList<quint8>() << 0x20 << 0x20 << 0x20 << 0x20 << 0x20 << 0x20
                                               << 0x20 << 0x20 << 0x20 << 0x20;
    const QString path = write("ok.srec", record(0x100, pattern(16, 1)) + endRecord);
    Update job(1, path, &bench.address, true);
    Recorder rec(&job);
    // The timer fires on this thread while run() is still on the stack, so this works because the
    // job handles events during its waits.
    QTimer::singleShot(250, &job, [&job]() { job.cancelRequested = 1; });
    job.run();
    QCOMPARE(rec.abort, 1);
    // A stop is no error: the connecting text stays the last step, without an [ERROR] after it.
    QCOMPARE(rec.steps().last(), QString("Connecting to target bootloader..."));
    // Fewer tries than there were refusals prepared, so the job stopped before it could get
    // through.
    QVERIFY(bench.boot.commandCodes().count(Boot::Connect) < 10);
    QVERIFY(bench.boot.erased.isEmpty());
    QCOMPARE(rec.progress.last(), 0);
}

void TestUpdate::transferFailures_data()
{
    QTest::addColumn<int>("failing"); // command refused 20 times, or 0: link dropped
    QTest::addColumn<QString>("text");

    QTest::newRow("erase refused") << int(Boot::ProgramClear)
                                   << "Erasing 32 bytes starting at 0x00000100...";
    QTest::newRow("programming refused") << int(Boot::ProgramMax)
                                         << "Programming 32 bytes starting at 0x00000100...";
    QTest::newRow("link dropped while programming") << 0
                                                    << "Programming 32 bytes starting at 0x00000100...";
}

void TestUpdate::transferFailures()
{
    QFETCH(int, failing);
    QFETCH(QString, text);

    XcpBench bench;
    bench.boot.ctoPgmLen = 8;
    // Twenty refusals are enough to make the job give up on the step.
    if (failing)
        bench.boot.failures[quint8(failing)] = 20;
    else
        bench.boot.script = [&bench](const QByteArray &command, QByteArray *) {
            // Two chunks of 5 bytes are stored when the third PROGRAM_MAX arrives, so the link
            // breaks in the middle of the range. True tells the emulator that the script has dealt
            // with the command; false leaves the command to it.
            if (quint8(command.at(0)) == Boot::ProgramMax && bench.boot.memory.size() >= 10) {
                bench.fake->dropLink();
                return true;
            }
            return false;
        };
    // 0x100 + 16 = 0x110, so the records adjoin and form one range, hence the 32 bytes in the
    // expected texts.
    const QString path = write("two.srec", record(0x100, pattern(16, 1))
                                               + record(0x110, pattern(16, 2)) + endRecord);
    Update job(1, path, &bench.address, true);
    Recorder rec(&job);
    QElapsedTimer clock;
    clock.start();
    job.run();
    QVERIFY(clock.elapsed() < 3000);
    QCOMPARE(rec.abort, 1);
    // The failed step is closed by a bare [ERROR], and nothing is logged after it.
    QCOMPARE(rec.steps().mid(rec.steps().size() - 2), (QStringList{text, "[ERROR]"}));
    QCOMPARE(rec.events.last(), QString("abort"));
    QCOMPARE(rec.progress.last(), 0);
    QVERIFY(!bench.boot.programmingEnded);
    QVERIFY(!bench.fake);
}

void TestUpdate::silentBootloaderIsCounted_data()
{
    QTest::addColumn<int>("silent");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("stopAfter"); // tries counted before the user stops, or 0

    const QString erase = "Erasing 16 bytes starting at 0x00000100...";
    const QString program = "Programming 16 bytes starting at 0x00000100...";
    // Each command is tested twice, once until the job gives up and once with a stop at the third
    // try. The suffix keeps the row names apart.
    for (int stopAfter : {0, 3}) {
        const char *end = stopAfter ? ", stopped" : "";
        QTest::addRow("PROGRAM_CLEAR%s", end) << int(Boot::ProgramClear) << erase << stopAfter;
        QTest::addRow("PROGRAM_MAX%s", end) << int(Boot::ProgramMax) << program << stopAfter;
        QTest::addRow("PROGRAM%s", end) << int(Boot::Program) << program << stopAfter;
    }
}

// While the bootloader keeps silent the log says so try by try, and a stop ends the
// job within the try under way.
void TestUpdate::silentBootloaderIsCounted()
{
    QFETCH(int, silent);
    QFETCH(QString, step);
    QFETCH(int, stopAfter);

    XcpBench bench;
    bench.boot.ctoPgmLen = 8;
    // Silent on the data packets only: the end of programming is answered.
    bench.boot.script = [silent](const QByteArray &command, QByteArray *answer) {
        // Data and the end of programming share the PROGRAM code, so the code alone is not enough
        // and kindOf() has to tell them apart.
        if (quint8(command.at(0)) != silent || Boot::kindOf(command) == Boot::EndOfProgramming)
            return false;
        // An empty answer with true means that nothing is sent back.
        answer->clear();
        return true;
    };
    const QString path = write("one.srec", record(0x100, pattern(16, 1)) + endRecord);
    Update job(1, path, &bench.address, true);
    job.setAnswerTimeouts(40, 40, 40, 40);
    Recorder rec(&job);
    // With stopAfter 0 this reads "try 0 of 20", which is never logged as the count starts at 1,
    // so no stop takes place.
    const QString stopAt = QString("The bootloader does not answer: try %1 of 20.").arg(stopAfter);
    // Stops from inside the log signal, which ties the stop to a certain try instead of to a time.
    connect(&job, &Update::printDialog, &job, [&job, stopAt](const QString &text) {
        if (text == stopAt)
            job.cancelRequested = 1;
    });
    QElapsedTimer clock;
    clock.start();
    job.run();
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(rec.abort, 1);

    const QStringList steps = rec.steps();
    const int at = steps.indexOf(step);
    QVERIFY2(at >= 0, qPrintable(steps.join(" | ")));
    QStringList expected{step};
    const int tries = stopAfter ? stopAfter : 20;
    for (int i = 1; i <= tries; ++i)
        expected << QString("The bootloader does not answer: try %1 of 20.").arg(i);
    // Giving up ends with [ERROR]; a stop ends with the last counted try.
    if (!stopAfter)
        expected << "[ERROR]";
    QCOMPARE(steps.mid(at), expected);
    // One command sent for each counted try, and none after the stop.
    QCOMPARE(bench.boot.commandCodes().count(quint8(silent)), tries);
    QVERIFY(!bench.boot.programmingEnded);
}

void TestUpdate::silentBootloaderInFrench()
{
    QTranslator fr;
    // The catalogue comes from the Qt resources, so it has to be built into the test program.
    QVERIFY(fr.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    QCoreApplication::installTranslator(&fr);
    XcpBench bench;
    bench.boot.silent.insert(Boot::ProgramClear);
    const QString path = write("one.srec", record(0x100, pattern(16, 1)) + endRecord);
    Update job(1, path, &bench.address, true);
    // Twenty tries at 20 keep the test short although it waits for the last one.
    job.setAnswerTimeouts(20, 20, 20, 20);
    Recorder rec(&job);
    job.run();
    // Taken out as soon as the run is over, because the other tests compare the English texts.
    QCoreApplication::removeTranslator(&fr);
    QCOMPARE(rec.abort, 1);
    QVERIFY2(rec.logs.contains(QStringLiteral("Le bootloader ne répond pas : essai 20 sur 20.")),
             qPrintable(rec.logs.join(" | ")));
}

void TestUpdate::stopWhileConnecting_data()
{
    QTest::addColumn<FakeBleBackend::Connect>("connect");
    QTest::addColumn<bool>("discoveryEnds");

    QTest::newRow("connection never made") << FakeBleBackend::Connect::Never << true;
    QTest::newRow("services never discovered") << FakeBleBackend::Connect::Succeeds << false;
}

// The Bluetooth LE connection waits in steps of a second, tens of them: a stop ends
// them at once.
void TestUpdate::stopWhileConnecting()
{
    QFETCH(FakeBleBackend::Connect, connect);
    QFETCH(bool, discoveryEnds);

    XcpBench bench(1000);
    bench.behaviour.connect = connect;
    bench.behaviour.discoveryEnds = discoveryEnds;
    const QString path = write("one.srec", record(0x100, pattern(16, 1)) + endRecord);
    Update job(1, path, &bench.address, true);
    Recorder rec(&job);
    // Started by the stop itself, so the time measured does not include the 300 ms before it.
    QElapsedTimer sinceStop;
    QTimer::singleShot(300, &job, [&job, &sinceStop]() {
        sinceStop.start();
        job.cancelRequested = 1;
    });
    job.run();
    QCOMPARE(rec.abort, 1);
    // Invalid if the timer never fired, for instance because the job had ended by itself before
    // the stop. The elapsed time below would then mean nothing.
    QVERIFY(sinceStop.isValid());
    QVERIFY2(sinceStop.elapsed() < 900, qPrintable(QString::number(sinceStop.elapsed())));
    QCOMPARE(rec.steps().last(), QString("Connecting to target bootloader..."));
    // The stop came before the link was usable, so not even CONNECT was sent.
    QVERIFY(bench.boot.commands.isEmpty());
}

void TestUpdate::endOfProgrammingNotConfirmed_data()
{
    QTest::addColumn<bool>("dropLink"); // or the end refused with an error

    QTest::newRow("end refused") << false;
    QTest::newRow("link dropped before the answer") << true;
}

// The data goes over whole and only the last confirmation is missing. The job must then report a
// failure, since it cannot know whether the device closed the sequence.
void TestUpdate::endOfProgrammingNotConfirmed()
{
    QFETCH(bool, dropLink);

    XcpBench bench;
    bench.boot.script = [&bench, dropLink](const QByteArray &command, QByteArray *answer) {
        // PROGRAM without data: the end of the programming sequence.
        if (command != QByteArray::fromHex("d000"))
            return false;
        // Either the link goes before an answer, or the answer is an XCP error packet, which
        // starts with 0xfe.
        if (dropLink)
            bench.fake->dropLink();
        else
            *answer = QByteArray::fromHex("fe10");
        return true;
    };
    const QString path = write("ok.srec", record(0x100, pattern(16, 1)) + endRecord);
    Update job(1, path, &bench.address, true);
    Recorder rec(&job);
    QElapsedTimer clock;
    clock.start();
    job.run();
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(rec.done, 0);
    QCOMPARE(rec.abort, 1);
    QCOMPARE(rec.events.last(), QString("abort"));
    // Text and error form one log entry here, unlike the erase and programming steps, where
    // [ERROR] is an entry of its own.
    QCOMPARE(rec.steps().last(),
             QString("Finishing programming session...[ERROR] The device did not confirm the end "
                     "of programming."));
    QVERIFY(!rec.logs.join("|").contains("Finishing programming session...[OK]"));
    // The image itself went over whole.
    QCOMPARE(bench.boot.memoryAt(0x100, 16), pattern(16, 1));
    // The reset belongs after a confirmed end, as in successfulUpdate, so it must not be sent
    // here.
    QVERIFY(!bench.boot.resetReceived);
}

void TestUpdate::noBluetoothAdapter_data()
{
    QTest::addColumn<FakeBleBackend::Connect>("adapter");
    QTest::newRow("missing") << FakeBleBackend::Connect::NoAdapter;
    QTest::newRow("switched off") << FakeBleBackend::Connect::AdapterOff;
}

void TestUpdate::noBluetoothAdapter()
{
    QFETCH(FakeBleBackend::Connect, adapter);
    XcpBench bench;
    bench.behaviour.connect = adapter;
    const QString path = write("ok.srec", record(0x100, pattern(16, 1)) + endRecord);
    Update job(1, path, &bench.address, true);
    // Long enough for retries to show, short enough for a test that fails.
    job.startRetryLimitMs = 3000;
    Recorder rec(&job);
    QElapsedTimer clock;
    clock.start();
    job.run();
    // Said at once, and not tried again: no answer can come without an adapter.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(rec.abort, 1);
    // Skips the two entries about the loaded file: these failures come after a good load.
    QCOMPARE(rec.steps().mid(2),
             (QStringList{"Connecting to target bootloader...",
                          "[ERROR] No usable Bluetooth adapter: Bluetooth is missing or switched "
                          "off on this computer."}));
    // The message for a bootloader that stays silent would send the user looking in the wrong
    // place.
    QVERIFY(!rec.logs.join("|").contains("did not answer in time"));
    QVERIFY(bench.boot.commands.isEmpty());
}

// For the null pointer row the address column is not used.
void TestUpdate::noAddress_data()
{
    QTest::addColumn<bool>("nullPointer");
    QTest::addColumn<QString>("address");
    QTest::newRow("empty address") << false << QString();
    QTest::newRow("not an address") << false << QString("bluenrg");
    QTest::newRow("no address text") << true << QString();
}

void TestUpdate::noAddress()
{
    QFETCH(bool, nullPointer);
    QFETCH(QString, address);

    XcpBench bench;
    const QString path = write("ok.srec", record(0x100, pattern(16, 1)) + endRecord);
    // The job gets a pointer to the text and not the text itself, so having no pointer is a case
    // of its own beside an empty or unusable address.
    Update job(1, path, nullPointer ? nullptr : &address, true);
    Recorder rec(&job);
    job.run();
    QCOMPARE(rec.abort, 1);
    QCOMPARE(rec.steps().mid(2), (QStringList{"Connecting to target bootloader...",
                                              "[ERROR] No Bluetooth LE address for the device."}));
    // The address is turned down before a backend is created, though after the file was loaded.
    QCOMPARE(bench.backends, 0);
}

// Makes main() with an application object and runs the private slots in the order of their
// declaration. The include below is needed because a class with Q_OBJECT stands in this source
// file and not in a header.
QTEST_MAIN(TestUpdate)
#include "tst_update.moc"
