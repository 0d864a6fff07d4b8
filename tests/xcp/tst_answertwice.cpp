#include <QtTest>

#include <QTemporaryDir>
#include <memory>

#include "UpdateRecorder.h"
#include "support/XcpBench.h"
#include "support/SRecordText.h"
#include "support/TestShard.h"
#include "tools/bootloader/Update.h"

using Boot = XcpBootloaderEmulator;
using Memory = QMap<quint32, quint8>;
Q_DECLARE_METATYPE(XcpBootloaderEmulator::Fault)

// The bootloader sends one command's answer twice, the copy a few milliseconds after
// it, and later refuses a command or loses its answer: at every command of an update
// in turn, then at every command after it. Every answer of the programming is one
// byte, so from the copy on each command may take the answer of the one before. The
// update ends "done" with the image in the bootloader's memory, each byte programmed
// once after its sector's erase, or with "[ERROR]" and what failed; never done with
// other memory, never an end of programming before the image is whole, never done
// without it. Flash held another image before, and each segment has a sector of its
// own, so a sector left unerased shows.
//
// A copy sent at once with its answer is there before the next command goes: it is a
// left-over, never the next command's answer. When the answer after it is lost,
// answers taken one step late would all have the shape expected (UPLOADs of one length
// in clear): only the left-over found before the next command shows the shift, and the
// log says the range is done again.
class TestAnswerTwice : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sweep_data();
    void sweep();

private:
    std::unique_ptr<UpdateRecorder> update(XcpBench &bench, bool enciphered);

    QTemporaryDir m_dir;
    QString m_image;
    Memory m_memory;
    // The commands of an update without faults, an image enciphered or in clear (read
    // back after it is programmed).
    QMap<bool, QList<QByteArray>> m_commands;
    qint64 m_elapsed = 0;
};

namespace {
// Long enough that only a fault makes an answer miss it.
constexpr quint16 AnswerTimeoutMs = 80;
constexpr qint64 RunLimitMs = 15000;

QString dump(const Memory &memory) { return memoryRuns(memory); }

// S1 records of at most 8 data bytes, and an end record.
QByteArray srecord(const QList<QPair<quint16, QByteArray>> &blocks, Memory *memory)
{
    QByteArray text;
    for (const auto &block : blocks) {
        for (int at = 0; at < block.second.size(); at += 8) {
            text += sRecord('1', quint32(block.first + at), block.second.mid(at, 8)) + "\n";
        }
        for (int i = 0; i < block.second.size(); ++i)
            (*memory)[block.first + quint32(i)] = quint8(block.second.at(i));
    }
    return text + "S9030000FC\n";
}

// The commands of an erase or programming range, checked by the range's own check.
bool isWrite(int kind)
{
    return kind == Boot::ProgramClear || kind == Boot::Program || kind == Boot::ProgramMax;
}

QString name(const QByteArray &command)
{
    switch (Boot::kindOf(command)) {
    case Boot::Connect: return QStringLiteral("CONNECT");
    case Boot::GetStatus: return QStringLiteral("GET_STATUS");
    case Boot::GetSeed: return QStringLiteral("GET_SEED");
    case Boot::Unlock: return QStringLiteral("UNLOCK");
    case Boot::ProgramStart: return QStringLiteral("PROGRAM_START");
    case Boot::SetMta: return QStringLiteral("SET_MTA");
    case Boot::ProgramClear: return QStringLiteral("PROGRAM_CLEAR");
    case Boot::Program: return QStringLiteral("PROGRAM");
    case Boot::ProgramMax: return QStringLiteral("PROGRAM_MAX");
    case Boot::EndOfProgramming: return QStringLiteral("end of programming");
    case Boot::ProgramReset: return QStringLiteral("PROGRAM_RESET");
    case Boot::Upload: return QStringLiteral("UPLOAD");
    default: return QStringLiteral("other");
    }
}
}

void TestAnswerTwice::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Two segments, each in a sector of its own; with packets of 8 bytes the first
    // takes PROGRAM_MAX twice and PROGRAM once, the second PROGRAM once.
    m_image = m_dir.filePath("image.srec");
    QFile f(m_image);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(srecord({{0x100, "0123456789AB"}, {0x200, "wxyz"}}, &m_memory));
    f.close();

    for (bool enciphered : {true, false}) {
        XcpBench bench;
        bench.boot.locked = true;
        const auto rec = update(bench, enciphered);
        QCOMPARE(rec->done, 1);
        QCOMPARE(dump(bench.boot.memory), dump(m_memory));
        QVERIFY(bench.boot.unerased.isEmpty());
        m_commands[enciphered] = bench.boot.commands;
        const QList<quint8> codes = bench.boot.commandCodes();
        QCOMPARE(codes.contains(Boot::Upload), !enciphered);
        for (quint8 code : {Boot::GetSeed, Boot::Unlock, Boot::ProgramClear, Boot::Program,
                            Boot::ProgramMax, Boot::ProgramReset})
            QVERIFY(codes.contains(code));
    }
}

std::unique_ptr<UpdateRecorder> TestAnswerTwice::update(XcpBench &bench, bool enciphered)
{
    bench.boot.ctoPgmLen = 8;
    // Answers of 4 bytes: the first segment is read back by UPLOADs of 3 bytes each.
    bench.boot.maxDto = 4;
    bench.boot.sectorSize = 0x100;
    bench.boot.fillSectorsOf(m_memory);
    auto *job = new Update(1, m_image, &bench.address, enciphered);
    job->setAnswerTimeouts(AnswerTimeoutMs, AnswerTimeoutMs, AnswerTimeoutMs, AnswerTimeoutMs);
    job->startRetryLimitMs = 3000;
    return UpdateRecorder::run(job, &m_elapsed);
}

void TestAnswerTwice::sweep_data()
{
    QTest::addColumn<bool>("enciphered");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("at");
    QTest::addColumn<Boot::Fault>("twice");
    QTest::addColumn<Boot::Fault>("then");
    QTest::addColumn<int>("after"); // the later command, counted from the next one
    // The copy, left over, comes before the check of an erase or programming range: the
    // log says that range is done again.
    QTest::addColumn<bool>("said");

    int ordinal = 0;
    for (bool enciphered : {true, false}) {
        const QList<QByteArray> &commands = m_commands[enciphered];
        QMap<int, int> seen;
        for (int i = 0; i < commands.size(); ++i) {
            const int kind = Boot::kindOf(commands.at(i));
            const int at = seen[kind]++;
            const QString twice = QString("%1, %2 (%3 %4) answered twice")
                                      .arg(enciphered ? "enciphered" : "in clear")
                                      .arg(i + 1)
                                      .arg(name(commands.at(i)))
                                      .arg(at + 1);
            if (inShard(ordinal++))
                QTest::newRow(qPrintable(twice)) << enciphered << kind << at
                                                 << Boot::Fault::Doubled << Boot::Fault::None
                                                 << 0 << false;
            for (int after = 1; i + after < commands.size(); ++after) {
                for (Boot::Fault then : {Boot::Fault::Refused, Boot::Fault::Lost}) {
                    if (!inShard(ordinal++))
                        continue;
                    QTest::addRow("%s, the %d. command after it %s", qPrintable(twice), after,
                                  then == Boot::Fault::Refused ? "refused" : "with its answer lost")
                        << enciphered << kind << at << Boot::Fault::Doubled << then << after
                        << false;
                }
            }
            const int next = i + 1 < commands.size() ? Boot::kindOf(commands.at(i + 1)) : -1;
            const bool said = isWrite(kind) || (kind == Boot::SetMta && isWrite(next));
            for (int after = 0; after <= 2 && i + after < commands.size(); ++after) {
                if (!inShard(ordinal++))
                    continue;
                const Boot::Fault then = after == 0 ? Boot::Fault::None : Boot::Fault::Lost;
                QTest::addRow("%s at once%s", qPrintable(twice),
                              after == 0 ? ""
                                         : qPrintable(QString(", the %1. command after it with "
                                                              "its answer lost")
                                                          .arg(after)))
                    << enciphered << kind << at << Boot::Fault::DoubledAtOnce << then << after
                    << said;
            }
        }
    }
}

void TestAnswerTwice::sweep()
{
    QFETCH(bool, enciphered);
    QFETCH(int, kind);
    QFETCH(int, at);
    QFETCH(Boot::Fault, twice);
    QFETCH(Boot::Fault, then);
    QFETCH(int, after);
    QFETCH(bool, said);

    XcpBench bench;
    bench.boot.locked = true;
    bench.boot.fault = twice;
    bench.boot.faultKind = kind;
    bench.boot.faultAt = at;
    bench.boot.then = then;
    bench.boot.thenKind = Boot::AnyCommand;
    bench.boot.thenAt = after - 1;
    const auto rec = update(bench, enciphered);
    QVERIFY2(m_elapsed < RunLimitMs, qPrintable(QString::number(m_elapsed)));
    QVERIFY(bench.boot.faultInjected);
    QVERIFY(rec->abort || then == Boot::Fault::None || bench.boot.secondInjected);

    QCOMPARE(rec->done + rec->abort, 1);
    QVERIFY(rec->events.last() == "done" || rec->events.last() == "abort");
    const QString log = rec->logs.join(" | ");
    if (rec->done) {
        QCOMPARE(dump(bench.boot.memory), dump(m_memory));
        QVERIFY2(!log.contains("[ERROR]"), qPrintable(log));
        QCOMPARE(rec->logs.last(), QStringLiteral("Finishing programming session...[OK]"));
        QVERIFY(bench.boot.programmingEnded);
    } else {
        QVERIFY2(log.contains("[ERROR]"), qPrintable(log));
        QVERIFY2(!log.contains("Finishing programming session...[OK]"), qPrintable(log));
    }
    // No end of programming before the image is whole; each byte programmed once after
    // its erase; a reset only after the end.
    if (bench.boot.programmingEnded)
        QCOMPARE(dump(bench.boot.memoryAtEnd), dump(m_memory));
    QVERIFY2(bench.boot.unerased.isEmpty(),
             qPrintable(QString("programmed unerased at %1")
                            .arg(bench.boot.unerased.value(0), 0, 16)));
    QVERIFY(!bench.boot.resetReceived || bench.boot.programmingEnded);
    if (twice == Boot::Fault::DoubledAtOnce) {
        // Nothing was programmed wrong: a read that finds other bytes took an answer
        // that was not its own.
        QVERIFY2(!log.contains("The device holds other bytes"), qPrintable(log));
        if (said && rec->done)
            QVERIFY2(log.contains("were not its commands' own"), qPrintable(log));
    }
}

QTEST_MAIN(TestAnswerTwice)
#include "tst_answertwice.moc"
