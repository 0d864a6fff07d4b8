#ifndef XCPBOOTLOADEREMULATOR_H
#define XCPBOOTLOADEREMULATOR_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <functional>

class FakeBleBackend;

// The device bootloader's side of the XCP subset, behind a FakeBleBackend:
// packets [n + 1][n][XCP bytes] written by the central are answered by
// notifications of the same form. It keeps the flash bytes and the erased ranges,
// flags a byte programmed where it was not blank, and can be told to stay silent,
// refuse, or answer oddly.
class XcpBootloaderEmulator : public QObject
{
    Q_OBJECT
public:
    static constexpr quint8 Connect = 0xFF, GetStatus = 0xFD, GetSeed = 0xF8, Unlock = 0xF7,
                            SetMta = 0xF6, Upload = 0xF5, ProgramStart = 0xD2,
                            ProgramClear = 0xD1, Program = 0xD0, ProgramReset = 0xCF,
                            ProgramMax = 0xC9;

    XcpBootloaderEmulator();
    ~XcpBootloaderEmulator() override;

    // Carries this bootloader's packets over `backend` (a fresh one per session).
    void attach(FakeBleBackend *backend);
    FakeBleBackend *backend() const { return m_backend; }

    // The seed-to-key transform this bootloader expects (a test stand-in).
    static bool keyTransform(quint8 length, const quint8 *seed, quint8 *key);

    // Behaviour.
    bool bigEndian = false;
    quint8 maxCto = 8;
    quint16 maxDto = 8;
    quint8 ctoPgmLen = 8;       // PROGRAM_START answer byte 3
    bool locked = false;
    // Flash erases whole sectors: PROGRAM_CLEAR empties every sector its range touches
    // (0: exactly the range).
    quint32 sectorSize = 0;
    // Flash that held another image before: every sector holding a byte of `image`
    // starts with all its bytes 0, so a byte programmed there unerased reads 0.
    void fillSectorsOf(const QMap<quint32, quint8> &image);
    QByteArray seed = QByteArray::fromHex("11223344");
    QList<quint8> connectErrors; // CONNECT answered [FE, code] once per entry, then accepted
    QSet<quint8> silent;         // commands never answered
    QMap<quint8, int> failures;  // command -> number of times answered [FE, 0x10] first
    int answerDelayMs = 0;       // how long each command takes, one after the other
    // One fault on one command: the `faultAt`-th (from 0) command of kind `faultKind`
    // (see kindOf) is refused without being carried out, carried out with its answer
    // lost, sent `lateMs` late, sent twice (the copy `copyMs` after it, and the
    // answers of later commands after the copy), sent twice at once (both copies there
    // before the next command can go), refused with a stray answer [FF] (no command's)
    // ahead of the refusal, or drops the link before it is carried out.
    enum class Fault { None, Refused, Lost, Late, LinkDropped, Doubled, DoubledAtOnce,
                       RefusedAfterStray };
    static constexpr int EndOfProgramming = 0x100; // PROGRAM without data
    // As a kind of the second or third fault: every command counts, whatever its kind.
    static constexpr int AnyCommand = -2;
    static int kindOf(const QByteArray &command);
    Fault fault = Fault::None;
    int faultKind = 0;
    int faultAt = 0;
    int lateMs = 0;
    int copyMs = 3;
    // A second fault, on the `thenAt`-th command of kind `thenKind` sent after the
    // first fault was injected.
    Fault then = Fault::None;
    int thenKind = 0;
    int thenAt = 0;
    // A third one, counted in the same way from the second.
    Fault third = Fault::None;
    int thirdKind = 0;
    int thirdAt = 0;
    // Address -> how many more times a byte programmed there is kept wrong (inverted).
    QMap<quint32, int> badWrites;
    // Answers a command in place of the bootloader when it returns true (an empty
    // answer stays unanswered).
    std::function<bool(const QByteArray &command, QByteArray *answer)> script;

    // What happened.
    QList<QByteArray> commands;      // every XCP command, in order
    QList<QByteArray> rawWrites;     // values that were not XCP packets
    QList<QPair<quint32, quint32>> erased;
    QMap<quint32, quint8> memory;
    QMap<int, int> kindCounts;       // commands per kind
    QMap<int, int> kindCountsAfterFault; // AnyCommand counts every command
    QMap<int, int> kindCountsAfterSecond;
    bool faultInjected = false;
    bool secondInjected = false;
    // Addresses programmed while they were not blank: never erased, or programmed
    // since their last erase. The packet just programmed, sent again at its address
    // (the retry of a packet whose answer went missing), only rewrites its bytes. An
    // erase empties its range: a byte not programmed again after it is missing from
    // `memory`. A byte programmed over another keeps the bits both have.
    QList<quint32> unerased;
    bool programmingEnded = false;
    QMap<quint32, quint8> memoryAtEnd; // the memory at the first end of programming
    bool resetReceived = false;

    QByteArray memoryAt(quint32 base, int length) const;
    QList<quint8> commandCodes() const;

private:
    void onWritten(const QByteArray &value);
    QByteArray answer(const QByteArray &command);
    // Whether `kind` is the `at`-th command of `wanted` counted in `counts`.
    static bool counted(QMap<int, int> &counts, int wanted, int kind, int at);
    quint32 get32(const QByteArray &command, int at) const;
    void program(const QByteArray &bytes);
    void put16(QByteArray &bytes, quint16 value) const;

    QPointer<FakeBleBackend> m_backend;
    // Answers leave in the order of their commands: a late one holds back the rest.
    QElapsedTimer m_clock;
    qint64 m_lastAnswerAt = 0;
    quint32 m_mta = 0;
    bool m_connected = false;
    QSet<quint32> m_blank; // erased, and not programmed since
    // The last packet programmed since the last erase, and where.
    QByteArray m_lastPacket;
    quint32 m_lastPacketAt = 0;
};

#endif
