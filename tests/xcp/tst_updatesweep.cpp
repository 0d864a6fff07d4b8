#include <QtTest>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "UpdateRecorder.h"
#include "support/XcpBench.h"
#include "tools/bootloader/Update.h"

using Boot = XcpBootloaderEmulator;
using Memory = QMap<quint32, quint8>;
Q_DECLARE_METATYPE(XcpBootloaderEmulator::Fault)

// A bootloader that fails once, at every command of an update, and images cut at
// every record: the update ends "done" with the image in the bootloader's memory
// byte for byte, each byte programmed once after its sector's erase, or with
// "[ERROR]" and what failed. Never done with other memory or without the
// bootloader's end of programming, never an end of programming before the image's
// last byte. Images go enciphered and in clear (read back after each segment). Flash
// held another image before, and the first segment has a sector of its own: a sector
// left unerased shows.
class TestUpdateSweep : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void faultAtEveryCommand_data() { faultRows(true); }
    void faultAtEveryCommand();
    void faultAtEveryCommandInClear_data() { faultRows(false); }
    void faultAtEveryCommandInClear() { faultAtEveryCommand(); }
    void cutImages_data();
    void cutImages();
    void twoFaults_data();
    void twoFaults();
    void lateInEraseThenFault_data() { lateThenFaultRows(true); }
    void lateInEraseThenFault() { twoFaults(); }
    void lateInProgrammingThenFault_data() { lateThenFaultRows(false); }
    void lateInProgrammingThenFault() { twoFaults(); }
    void threeFaults_data();
    void threeFaults();
    void stopAtEveryCommand_data();
    void stopAtEveryCommand();
    void stopWhileALostAnswerMayCome_data();
    void stopWhileALostAnswerMayCome();

private:
    // Runs one update of `path` against `bench`; its time goes to m_elapsed. `during`
    // is called with the job once it is built.
    std::unique_ptr<UpdateRecorder> update(XcpBench &bench, const QString &path,
                                           const std::function<void(Update *)> &during = {},
                                           bool enciphered = true);
    void faultRows(bool enciphered);
    void checkEnd(const UpdateRecorder &rec, const Boot &boot) { checkEnd(rec, boot, m_memory); }
    void checkEnd(const UpdateRecorder &rec, const Boot &boot, const Memory &image);
    // The user's stop, StopAfterMs after ask(), and what the bootloader had got by then.
    struct Stop
    {
        QPointer<Update> job;
        int sentAt = -1; // commands the bootloader had got
        bool endedBefore = false;
        QElapsedTimer since;
        void ask(const Boot &boot);
    };
    // Runs the image to its end with long answer time-outs; `stop` gets the job.
    std::unique_ptr<UpdateRecorder> updateToStop(XcpBench &bench, Stop *stop, bool enciphered);
    // A stop that came while the job waited: the job ended within the try under way.
    void checkStopped(const UpdateRecorder &rec, const Boot &boot, const Stop &stop);
    void twoFaultColumns();
    // An answer later than twice its time-out in the erase or the programming, then a
    // refusal, a loss or another late answer at a later command.
    void lateThenFaultRows(bool inErase);

    QTemporaryDir m_dir;
    QString m_image;
    QList<QByteArray> m_lines;
    Memory m_memory;
    // A whole file of its own that another file is joined to (as a bootloader and its
    // application are), and the bytes of both.
    QByteArray m_lead;
    Memory m_joinedMemory;
    // Commands of each kind in an update without faults, enciphered or in clear.
    QMap<bool, QMap<int, int>> m_counts;
    QMap<bool, QList<quint8>> m_codes; // and the commands in order
    qint64 m_elapsed = 0;
    struct
    {
        int kind = 0;
        int at = 0;
        Boot::Fault fault = Boot::Fault::None;
    } m_third;
    // The log has to say that the answers of a range were not all its commands' own.
    bool m_said = false;
};

namespace {
// Every answer time-out of the session, long enough that only the injected fault
// makes an answer miss it, and how late a late answer comes.
constexpr quint16 AnswerTimeoutMs = 150;
constexpr int LateMs = AnswerTimeoutMs + 50;
// Later than twice the time-out: it comes while a command sent after it waits.
constexpr int LaterMs = 2 * AnswerTimeoutMs + 100;
constexpr qint64 RunLimitMs = 8000;
// A stop comes this long into a wait of this long: it ends the wait, not the time-out.
constexpr int StopAfterMs = 100;
constexpr quint16 StopTimeoutMs = 1500;

QString dump(const Memory &memory) { return memoryRuns(memory); }

const struct
{
    const char *name;
    int kind;
} kinds[] = {{"CONNECT", Boot::Connect},
             {"GET_STATUS", Boot::GetStatus},
             {"GET_SEED", Boot::GetSeed},
             {"UNLOCK", Boot::Unlock},
             {"PROGRAM_START", Boot::ProgramStart},
             {"SET_MTA", Boot::SetMta},
             {"PROGRAM_CLEAR", Boot::ProgramClear},
             {"PROGRAM", Boot::Program},
             {"PROGRAM_MAX", Boot::ProgramMax},
             {"end of programming", Boot::EndOfProgramming},
             {"PROGRAM_RESET", Boot::ProgramReset},
             {"UPLOAD", Boot::Upload}};

const struct
{
    const char *name;
    Boot::Fault fault;
    int lateMs;
} faults[] = {{"refused", Boot::Fault::Refused, LateMs},
              {"answer lost", Boot::Fault::Lost, LateMs},
              {"answer late", Boot::Fault::Late, LateMs},
              {"answer later than twice its time-out", Boot::Fault::Late, LaterMs},
              {"link dropped", Boot::Fault::LinkDropped, LateMs},
              // An answer of the shape the command expects comes first: only what
              // follows shows it was no command's.
              {"refused, a stray answer ahead of the refusal", Boot::Fault::RefusedAfterStray,
               LateMs}};

// Rows of an image in clear say so; the others are of an enciphered one.
const char *clearPrefix(bool enciphered) { return enciphered ? "" : "in clear, "; }

bool triesLine(const QString &line)
{
    return line.startsWith("The bootloader does not answer: try ");
}

// Writes `blocks` as an S-record file by srec_cat, in records of 4 bytes with a count
// and an end record, and adds their bytes to `memory`.
bool srecCat(const QList<QPair<quint32, QByteArray>> &blocks, const QString &path,
             Memory *memory)
{
    QStringList args;
    for (int i = 0; i < blocks.size(); ++i) {
        const QString bin = path + QString(".%1.bin").arg(i);
        QFile f(bin);
        if (!f.open(QIODevice::WriteOnly) || f.write(blocks[i].second) != blocks[i].second.size())
            return false;
        f.close();
        args << bin << "-binary" << "-offset" << QString::number(blocks[i].first);
        for (int b = 0; b < blocks[i].second.size(); ++b)
            (*memory)[blocks[i].first + quint32(b)] = quint8(blocks[i].second.at(b));
    }
    args << "-o" << path << "-motorola" << "-obs=4" << "-address-length=2"
         << "-execution-start-address=" + QString::number(blocks.first().first);
    QProcess p;
    p.start("srec_cat", args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit
           && p.exitCode() == 0;
}

bool isDataRecord(const QByteArray &line)
{
    return line.size() > 2 && line.at(0) == 'S' && line.at(1) >= '1' && line.at(1) <= '3';
}
}

void TestUpdateSweep::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Three blocks in records of 4 bytes, with a count and an end record, by srec_cat.
    // With packets of 8 bytes every kind of command comes more than once or alone.
    m_image = m_dir.filePath("image.srec");
    QVERIFY(srecCat({{0x100, "0123456789AB"}, {0x200, "abcdefg"}, {0x300, "VWXYZ"}}, m_image,
                    &m_memory));
    const QString lead = m_dir.filePath("lead.srec");
    m_joinedMemory = m_memory;
    QVERIFY(srecCat({{0x20, "boot-part"}}, lead, &m_joinedMemory));
    QFile leadFile(lead);
    QVERIFY(leadFile.open(QIODevice::ReadOnly));
    m_lead = leadFile.readAll();
    QFile f(m_image);
    QVERIFY(f.open(QIODevice::ReadOnly));
    while (!f.atEnd())
        m_lines.append(f.readLine());
    QVERIFY(m_lines.first().startsWith("S0"));
    QVERIFY(m_lines.at(m_lines.size() - 2).startsWith("S5"));
    QVERIFY(m_lines.last().startsWith("S9"));

    // Without faults: done, and what each kind of command counts.
    for (bool enciphered : {true, false}) {
        XcpBench bench;
        bench.boot.locked = true;
        const auto rec = update(bench, m_image, {}, enciphered);
        QVERIFY(m_elapsed < RunLimitMs);
        QCOMPARE(rec->done, 1);
        QCOMPARE(dump(bench.boot.memory), dump(m_memory));
        QVERIFY(bench.boot.unerased.isEmpty());
        m_counts[enciphered] = bench.boot.kindCounts;
        m_codes[enciphered] = bench.boot.commandCodes();
        for (const auto &k : kinds)
            QVERIFY2((m_counts[enciphered].value(k.kind) > 0)
                         == (k.kind != Boot::Upload || !enciphered),
                     k.name);
        QVERIFY(m_counts[enciphered].value(Boot::ProgramMax) >= 3);
    }
}

std::unique_ptr<UpdateRecorder> TestUpdateSweep::update(XcpBench &bench, const QString &path,
                                                       const std::function<void(Update *)> &during,
                                                       bool enciphered)
{
    bench.boot.ctoPgmLen = 8;
    // Flash erases whole sectors: the first segment (and a joined file's) in one, the
    // second and third in the next.
    bench.boot.sectorSize = 0x200;
    bench.boot.fillSectorsOf(m_joinedMemory);
    if (bench.boot.lateMs == 0)
        bench.boot.lateMs = LateMs;
    auto *job = new Update(1, path, &bench.address, enciphered);
    job->setAnswerTimeouts(AnswerTimeoutMs, AnswerTimeoutMs, AnswerTimeoutMs, AnswerTimeoutMs);
    job->startRetryLimitMs = 2000;
    if (during)
        during(job);
    return UpdateRecorder::run(job, &m_elapsed);
}

void TestUpdateSweep::checkEnd(const UpdateRecorder &rec, const Boot &boot,
                               const Memory &image)
{
    QCOMPARE(rec.done + rec.abort, 1);
    QVERIFY(rec.events.last() == "done" || rec.events.last() == "abort");
    const QString log = rec.logs.join(" | ");
    if (rec.done) {
        QCOMPARE(dump(boot.memory), dump(image));
        QVERIFY2(!log.contains("[ERROR]"), qPrintable(log));
        QVERIFY(boot.programmingEnded);
    } else {
        // The error says what failed, in its own words or by the step it closes
        // (past the count of the tries that got no answer).
        int at = 0;
        while (at < rec.logs.size() && !rec.logs.at(at).contains("[ERROR]"))
            ++at;
        QVERIFY2(at < rec.logs.size(), qPrintable(log));
        int stepAt = at - 1;
        while (stepAt >= 0 && triesLine(rec.logs.at(stepAt)))
            --stepAt;
        const QString step = stepAt >= 0 ? rec.logs.at(stepAt) : QString();
        QVERIFY2(rec.logs.at(at) != "[ERROR]" || step.startsWith("Erasing ")
                     || step.startsWith("Programming "),
                 qPrintable(log));
    }
    if (boot.programmingEnded)
        QCOMPARE(dump(boot.memoryAtEnd), dump(image));
    QVERIFY(!boot.resetReceived || boot.programmingEnded);
    // Each byte is programmed once after its erase.
    QVERIFY2(boot.unerased.isEmpty(),
             qPrintable(QString("programmed unerased at %1").arg(boot.unerased.value(0), 0, 16)));
}

void TestUpdateSweep::faultRows(bool enciphered)
{
    QTest::addColumn<bool>("enciphered");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("at");
    QTest::addColumn<Boot::Fault>("fault");
    QTest::addColumn<int>("lateMs");

    for (const auto &k : kinds) {
        const int count = m_counts[enciphered].value(k.kind);
        if (count == 0)
            continue;
        QList<int> positions{0, count / 2, count - 1};
        // The first SET_MTA of the programming: the bootloader's address is still where
        // the last erase put it, in the last segment.
        if (k.kind == Boot::SetMta)
            positions.append(m_counts[enciphered].value(Boot::ProgramClear));
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
        for (int at : positions) {
            for (const auto &f : faults)
                QTest::addRow("%s %d of %d, %s", k.name, at + 1, count, f.name)
                    << enciphered << k.kind << at << f.fault << f.lateMs;
        }
    }
}

void TestUpdateSweep::faultAtEveryCommand()
{
    QFETCH(bool, enciphered);
    QFETCH(int, kind);
    QFETCH(int, at);
    QFETCH(Boot::Fault, fault);
    QFETCH(int, lateMs);

    XcpBench bench;
    bench.boot.locked = true;
    bench.boot.lateMs = lateMs;
    bench.boot.fault = fault;
    bench.boot.faultKind = kind;
    bench.boot.faultAt = at;
    const auto rec = update(bench, m_image, {}, enciphered);
    QVERIFY(m_elapsed < RunLimitMs);
    QVERIFY(bench.boot.faultInjected);
    checkEnd(*rec, bench.boot);
}

void TestUpdateSweep::twoFaultColumns()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("at");
    QTest::addColumn<Boot::Fault>("fault");
    QTest::addColumn<int>("thenKind");
    QTest::addColumn<int>("thenAt");
    QTest::addColumn<Boot::Fault>("then");
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<bool>("enciphered");
}

void TestUpdateSweep::twoFaults_data()
{
    twoFaultColumns();
    using F = Boot::Fault;
    const struct
    {
        const char *name;
        int kind, at;
        F fault;
        int thenKind, thenAt;
        F then;
    } cases[] = {
        {"PROGRAM_MAX late, next PROGRAM_MAX refused", Boot::ProgramMax, 0, F::Late,
         Boot::ProgramMax, 1, F::Refused},
        {"PROGRAM_MAX late, a later PROGRAM_MAX refused", Boot::ProgramMax, 0, F::Late,
         Boot::ProgramMax, 2, F::Refused},
        {"PROGRAM_MAX late, next PROGRAM refused", Boot::ProgramMax, 0, F::Late, Boot::Program,
         0, F::Refused},
        {"PROGRAM_MAX late, SET_MTA of its repeat lost", Boot::ProgramMax, 0, F::Late,
         Boot::SetMta, 0, F::Lost},
        {"PROGRAM_MAX lost, SET_MTA of its repeat late", Boot::ProgramMax, 0, F::Lost,
         Boot::SetMta, 0, F::Late},
        {"PROGRAM late, next SET_MTA refused", Boot::Program, 0, F::Late, Boot::SetMta, 0,
         F::Refused},
        {"PROGRAM_CLEAR late, next PROGRAM_CLEAR refused", Boot::ProgramClear, 0, F::Late,
         Boot::ProgramClear, 0, F::Refused},
        {"SET_MTA late, next PROGRAM_MAX refused", Boot::SetMta, 4, F::Late, Boot::ProgramMax,
         0, F::Refused},
        {"PROGRAM_CLEAR lost, the link dropped at the GET_STATUS after it", Boot::ProgramClear, 1,
         F::Lost, Boot::GetStatus, 0, F::LinkDropped},
        {"PROGRAM_MAX lost, the link dropped at the GET_STATUS after it", Boot::ProgramMax, 1,
         F::Lost, Boot::GetStatus, 0, F::LinkDropped},
    };
    for (bool enciphered : {true, false}) {
        for (const auto &c : cases)
            QTest::addRow("%s%s", clearPrefix(enciphered), c.name)
                << c.kind << c.at << c.fault << c.thenKind << c.thenAt << c.then << LateMs
                << enciphered;
    }
}

void TestUpdateSweep::lateThenFaultRows(bool inErase)
{
    twoFaultColumns();
    using F = Boot::Fault;
    const int erases = m_counts[true].value(Boot::ProgramClear);
    const struct
    {
        const char *name;
        int kind, at;
        bool inErase;
    } first[] = {{"PROGRAM_CLEAR", Boot::ProgramClear, 0, true},
                 {"SET_MTA", Boot::SetMta, erases + 1, false},
                 {"PROGRAM_MAX", Boot::ProgramMax, 0, false}};
    const struct
    {
        const char *name;
        int kind;
        bool afterErase; // comes after the erase only
    } later[] = {{"PROGRAM_CLEAR", Boot::ProgramClear, false},
                 {"PROGRAM_MAX", Boot::ProgramMax, true},
                 {"PROGRAM", Boot::Program, true},
                 {"end of programming", Boot::EndOfProgramming, true},
                 // The command that gets the exchange back in step after the late answer.
                 {"GET_STATUS", Boot::GetStatus, true}};
    const struct
    {
        const char *name;
        F fault;
    } thenFaults[] = {{"refused", F::Refused}, {"answer lost", F::Lost}, {"answer late", F::Late}};
    for (const auto &f : first) {
        if (f.inErase != inErase)
            continue;
        for (const auto &l : later) {
            if (!l.afterErase && !f.inErase)
                continue;
            // The next one of its own kind is its repeat: a later one is another command.
            const int thenAt = l.kind == f.kind ? 1 : 0;
            for (const auto &t : thenFaults) {
                for (bool enciphered : {true, false})
                    QTest::addRow("%s%s %d answer later than twice its time-out, a later %s %s",
                                  clearPrefix(enciphered), f.name, f.at + 1, l.name, t.name)
                        << f.kind << f.at << F::Late << l.kind << thenAt << t.fault << LaterMs
                        << enciphered;
            }
        }
    }
}

// A late answer, then a second fault while answers may still be on their way.
void TestUpdateSweep::twoFaults()
{
    QFETCH(int, kind);
    QFETCH(int, at);
    QFETCH(Boot::Fault, fault);
    QFETCH(int, thenKind);
    QFETCH(int, thenAt);
    QFETCH(Boot::Fault, then);
    QFETCH(int, lateMs);
    QFETCH(bool, enciphered);

    XcpBench bench;
    bench.boot.lateMs = lateMs;
    bench.boot.fault = fault;
    bench.boot.faultKind = kind;
    bench.boot.faultAt = at;
    bench.boot.then = then;
    bench.boot.thenKind = thenKind;
    bench.boot.thenAt = thenAt;
    bench.boot.thirdKind = m_third.kind;
    bench.boot.thirdAt = m_third.at;
    bench.boot.third = m_third.fault;
    // Each command takes a while, so answers behind a late one queue up after it.
    bench.boot.answerDelayMs = 5;
    const auto rec = update(bench, m_image, {}, enciphered);
    QVERIFY(m_elapsed < RunLimitMs);
    QVERIFY(bench.boot.faultInjected);
    // The second fault came too, unless the first one ended the update.
    QVERIFY(rec->abort || bench.boot.kindCountsAfterFault.value(thenKind) > thenAt);
    if (m_third.fault != Boot::Fault::None)
        QVERIFY(rec->abort || bench.boot.kindCountsAfterSecond.value(m_third.kind) > m_third.at);
    checkEnd(*rec, bench.boot);
    const QString log = rec->logs.join(" | ");
    if (m_said && rec->done)
        QVERIFY2(log.contains("were not its commands' own"), qPrintable(log));
}

void TestUpdateSweep::threeFaults_data()
{
    twoFaultColumns();
    QTest::addColumn<int>("thirdKind");
    QTest::addColumn<int>("thirdAt");
    QTest::addColumn<Boot::Fault>("third");
    QTest::addColumn<bool>("said");
    using F = Boot::Fault;
    // Later than the time-out of the command and the wait of the GET_STATUS after it:
    // that GET_STATUS is answered while the next one waits.
    constexpr int PastResyncMs = 4 * AnswerTimeoutMs;
    const struct
    {
        const char *name;
        int kind, at;
        F fault;
        int lateMs;
        int thenKind, thenAt;
        F then;
        int thirdKind, thirdAt;
        F third;
        bool said;
    } cases[] = {
        {"PROGRAM_MAX answered past two waits, a GET_STATUS refused, a later PROGRAM_MAX refused",
         Boot::ProgramMax, 0, F::Late, PastResyncMs, Boot::GetStatus, 1, F::Refused,
         Boot::ProgramMax, 1, F::Refused, false},
        {"PROGRAM_CLEAR answered past two waits, a GET_STATUS refused, a later PROGRAM_CLEAR "
         "refused",
         Boot::ProgramClear, 0, F::Late, PastResyncMs, Boot::GetStatus, 1, F::Refused,
         Boot::ProgramClear, 2, F::Refused, false},
        {"SET_MTA answered past two waits, a GET_STATUS refused, a later PROGRAM refused",
         Boot::SetMta, 4, F::Late, PastResyncMs, Boot::GetStatus, 1, F::Refused, Boot::Program,
         0, F::Refused, false},
        // Back in step by two GET_STATUS in a row: the copy of the first one's answer,
        // there before the second goes, would pass for the second one's answer, whose
        // own is lost.
        {"PROGRAM_CLEAR answer lost, the GET_STATUS after it answered twice at once, the "
         "next command's answer lost",
         Boot::ProgramClear, 1, F::Lost, LateMs, Boot::GetStatus, 0, F::DoubledAtOnce,
         Boot::AnyCommand, 0, F::Lost, true},
        {"SET_MTA answer lost, the GET_STATUS after it answered twice at once, the next "
         "command's answer lost",
         Boot::SetMta, 4, F::Lost, LateMs, Boot::GetStatus, 0, F::DoubledAtOnce,
         Boot::AnyCommand, 0, F::Lost, true},
        {"PROGRAM_MAX answer lost, the GET_STATUS after it answered twice at once, the next "
         "command's answer lost",
         Boot::ProgramMax, 1, F::Lost, LateMs, Boot::GetStatus, 0, F::DoubledAtOnce,
         Boot::AnyCommand, 0, F::Lost, true},
    };
    for (bool enciphered : {true, false}) {
        for (const auto &c : cases)
            QTest::addRow("%s%s", clearPrefix(enciphered), c.name)
                << c.kind << c.at << c.fault << c.thenKind << c.thenAt << c.then << c.lateMs
                << enciphered << c.thirdKind << c.thirdAt << c.third << c.said;
    }
}

// Three faults in one update, the second and third while answers may still be on
// their way.
void TestUpdateSweep::threeFaults()
{
    QFETCH(int, thirdKind);
    QFETCH(int, thirdAt);
    QFETCH(Boot::Fault, third);
    QFETCH(bool, said);
    m_third = {thirdKind, thirdAt, third};
    m_said = said;
    twoFaults();
    m_third = {};
    m_said = false;
}

void TestUpdateSweep::stopAtEveryCommand_data()
{
    QTest::addColumn<bool>("enciphered");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("lostKind"); // whose first answer goes missing before, or 0

    for (bool enciphered : {true, false}) {
        const char *how = clearPrefix(enciphered);
        const QList<quint8> &codes = m_codes[enciphered];
        for (const auto &k : kinds) {
            const int count = m_counts[enciphered].value(k.kind);
            for (int at : {0, count - 1}) {
                if (count == 0)
                    break;
                QTest::addRow("%s%s %d of %d", how, k.name, at + 1, count)
                    << enciphered << k.kind << at << 0;
                if (count == 1)
                    break;
            }
        }
        // The GET_STATUS that gets the exchange back in step after a missed answer.
        for (const auto &k : kinds) {
            if (k.kind == Boot::SetMta || k.kind == Boot::ProgramClear
                || k.kind == Boot::ProgramMax || (k.kind == Boot::Upload && !enciphered))
                QTest::addRow("%sGET_STATUS after the answer of %s 1 lost", how, k.name)
                    << enciphered << int(Boot::GetStatus)
                    << codes.mid(0, codes.indexOf(quint8(k.kind))).count(Boot::GetStatus)
                    << k.kind;
        }
    }
}

// The bootloader falls silent at a command and the user stops the update while it
// waits: the job ends within the try under way and sends nothing more.
void TestUpdateSweep::stopAtEveryCommand()
{
    QFETCH(bool, enciphered);
    QFETCH(int, kind);
    QFETCH(int, at);
    QFETCH(int, lostKind);

    XcpBench bench;
    bench.boot.locked = true;
    if (lostKind != 0) {
        bench.boot.fault = Boot::Fault::Lost;
        bench.boot.faultKind = lostKind;
    }
    Stop stop;
    int seen = 0;
    bool silent = false;
    bench.boot.script = [&](const QByteArray &command, QByteArray *answer) {
        answer->clear();
        if (silent)
            return true;
        if (Boot::kindOf(command) != kind || seen++ != at)
            return false;
        // Silent from here on; the stop comes while the command waits for its answer.
        silent = true;
        stop.ask(bench.boot);
        return true;
    };
    const auto rec = updateToStop(bench, &stop, enciphered);
    QVERIFY(m_elapsed < RunLimitMs);
    QCOMPARE(seen, at + 1);
    if (stop.sentAt < 0) {
        // The job needed no answer to end (PROGRAM_RESET): it ended done.
        QCOMPARE(rec->done, 1);
        checkEnd(*rec, bench.boot);
        return;
    }
    checkStopped(*rec, bench.boot, stop);
}

void TestUpdateSweep::Stop::ask(const Boot &boot)
{
    endedBefore = boot.programmingEnded;
    QTimer::singleShot(StopAfterMs, job.data(), [this, &boot]() {
        sentAt = boot.commands.size();
        since.start();
        job->cancelRequested = 1;
    });
}

std::unique_ptr<UpdateRecorder> TestUpdateSweep::updateToStop(XcpBench &bench, Stop *stop,
                                                             bool enciphered)
{
    return update(
        bench, m_image,
        [stop](Update *job) {
            stop->job = job;
            job->setAnswerTimeouts(StopTimeoutMs, StopTimeoutMs, StopTimeoutMs, StopTimeoutMs);
        },
        enciphered);
}

void TestUpdateSweep::checkStopped(const UpdateRecorder &rec, const Boot &boot, const Stop &stop)
{
    // Within the try under way: no command after the stop, no second wait, and the
    // step it cut is not reported done.
    QVERIFY(stop.sentAt >= 0);
    const qint64 stopMs = stop.since.elapsed();
    QCOMPARE(rec.abort, 1);
    QCOMPARE(rec.events.last(), QString("abort"));
    QCOMPARE(boot.commands.size(), stop.sentAt);
    QVERIFY2(stopMs < (StopTimeoutMs - StopAfterMs) / 2, qPrintable(QString::number(stopMs)));
    QVERIFY2(rec.logs.last() != "[OK]", qPrintable(rec.logs.join(" | ")));
    // No end of programming after the stop; one before it (the stop came while the
    // check after the end waited) only with the whole image.
    QCOMPARE(boot.programmingEnded, stop.endedBefore);
    if (stop.endedBefore)
        QCOMPARE(dump(boot.memoryAtEnd), dump(m_memory));
    QVERIFY(!boot.resetReceived);
}

void TestUpdateSweep::stopWhileALostAnswerMayCome_data()
{
    QTest::addColumn<bool>("enciphered");
    QTest::addColumn<int>("at");

    // The first two belong to the start, which is begun again from CONNECT.
    for (bool enciphered : {true, false}) {
        const int count = m_counts[enciphered].value(Boot::GetStatus);
        for (int at = 2; at < count; ++at)
            QTest::addRow("%sGET_STATUS %d of %d", clearPrefix(enciphered), at + 1, count)
                << enciphered << at;
    }
}

// A check's answer is lost; the GET_STATUS after it is answered, and the job waits a
// while for the lost one, which would come first. The user stops the update then.
void TestUpdateSweep::stopWhileALostAnswerMayCome()
{
    QFETCH(bool, enciphered);
    QFETCH(int, at);

    XcpBench bench;
    bench.boot.locked = true;
    bench.boot.fault = Boot::Fault::Lost;
    bench.boot.faultKind = Boot::GetStatus;
    bench.boot.faultAt = at;
    Stop stop;
    int statuses = 0;
    bench.boot.script = [&](const QByteArray &command, QByteArray *) {
        if (Boot::kindOf(command) == Boot::GetStatus && statuses++ == at + 1)
            stop.ask(bench.boot);
        return false;
    };
    const auto rec = updateToStop(bench, &stop, enciphered);
    QVERIFY(m_elapsed < RunLimitMs);
    QVERIFY(bench.boot.faultInjected);
    checkStopped(*rec, bench.boot, stop);
}

void TestUpdateSweep::cutImages_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("whole"); // every data record and the count record after them
    QTest::addColumn<bool>("joined"); // after a whole file of its own

    for (bool joined : {false, true}) {
        const QByteArray lead = joined ? m_lead : QByteArray();
        const char *after = joined ? "after a whole file, " : "";
        // Joined after the header and no data, the cut file is whole in itself.
        for (int keep = joined ? 2 : 0; keep <= m_lines.size(); ++keep) {
            QTest::addRow("%sfirst %d of %d lines", after, keep, m_lines.size())
                << lead + m_lines.mid(0, keep).join() << (keep >= m_lines.size() - 1) << joined;
        }
        for (int i = 0; i < m_lines.size(); ++i) {
            if (!isDataRecord(m_lines.at(i)))
                continue;
            QList<QByteArray> lines = m_lines;
            lines.removeAt(i);
            QTest::addRow("%sline %d lost", after, i + 1) << lead + lines.join() << false << joined;
        }
    }
}

void TestUpdateSweep::cutImages()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, whole);
    QFETCH(bool, joined);

    const QString path = m_dir.filePath("cut.srec");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    XcpBench bench;
    bench.boot.locked = true;
    const auto rec = update(bench, path);
    QVERIFY(m_elapsed < RunLimitMs);
    checkEnd(*rec, bench.boot, joined ? m_joinedMemory : m_memory);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(rec->done, whole ? 1 : 0);
    // An image with records missing fails before any Bluetooth LE activity.
    if (!whole)
        QCOMPARE(bench.backends, 0);
}

QTEST_MAIN(TestUpdateSweep)
#include "tst_updatesweep.moc"
