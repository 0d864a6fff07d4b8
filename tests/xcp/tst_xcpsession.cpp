/*
 * Checks the bootloader session by the commands it sends. Each test builds an XcpBench, whose boot
 * member plays the bootloader, and sets the answers and faults it needs; it then calls the
 * BltSession functions and compares result codes, recorded commands and emulated memory. Those
 * functions take no handle and share one installed session, so initialisation must come first,
 * then a successful start, and range calls fail again after a stop. Several tests clear
 * boot.commands after the start, so that indexes count from the command under test.
 */
#include <QtTest>

#include "support/XcpBench.h"
#include "tools/bootloader/BltSession.h"
#include "tools/bootloader/XcpLoader.h"
#include "tools/bootloader/XcpProtect.h"

using Boot = XcpBootloaderEmulator;
using Codes = QList<quint8>;
using AnswerScript = std::function<bool(const QByteArray &, QByteArray *)>;
// QtTest keeps column values as metatypes, so types used in addColumn() and QFETCH have to be
// declared.
Q_DECLARE_METATYPE(AnswerScript)
Q_DECLARE_METATYPE(XcpBootloaderEmulator::Fault)

// The session facade and the XCP master against the emulated bootloader over the
// Bluetooth LE transport.
class TestXcpSession : public QObject
{
    Q_OBJECT
private slots:
    void startSequence_data();
    void startSequence();
    void connectAnswers_data();
    void connectAnswers();
    void byteOrder_data();
    void byteOrder();
    void writeChunks_data();
    void writeChunks();
    void repeatedCommands_data();
    void repeatedCommands();
    void stopEndsProgramming_data();
    void stopEndsProgramming();
    void failedStartEndsNoProgramming_data();
    void failedStartEndsNoProgramming();
    void startAnswerTwice_data();
    void startAnswerTwice();
    void checkInStep_data();
    void checkInStep();
    void moduleResetEndsNoProgramming();
    void repeatedPacketsGoToTheirAddress_data();
    void repeatedPacketsGoToTheirAddress();
    void encryptedAndConnectMode();
    void readData_data();
    void readData();
    void facadeGuards();
    void terminateDestroysTheConnection();
};

namespace {
// fromHex() skips characters that are not hex digits, so the spaces in some strings below have no
// effect.
QByteArray bytes(const char *hex) { return QByteArray::fromHex(hex); }

// A transform that runs but yields a wrong key, namely the seed itself. It returns true, so the
// session does send UNLOCK and the refusal comes from the bootloader.
bool wrongKey(quint8 length, const quint8 *seed, quint8 *key)
{
    for (int i = 0; i < length; ++i)
        key[i] = seed[i];
    return true;
}

// Answers one command code with fixed bytes.
AnswerScript answering(quint8 code, const QByteArray &answer)
{
    // The answer is captured by value because the script is called long after answering() has
    // returned.
    return [code, answer](const QByteArray &command, QByteArray *reply) {
        if (quint8(command.at(0)) != code)
            return false;
        *reply = answer;
        return true;
    };
}
}

void TestXcpSession::startSequence_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QByteArray>("seed");
    QTest::addColumn<int>("transform"); // 0 right, 1 wrong, 2 none
    QTest::addColumn<AnswerScript>("script");
    QTest::addColumn<Codes>("silent");
    // 0 is started, 1 failed and worth another try, 2 no key transform set, 3 still protected
    // after UNLOCK.
    QTest::addColumn<quint32>("result");
    // The complete list in sending order, so an extra command after the point of failure fails the
    // row too.
    QTest::addColumn<Codes>("codes");

    const AnswerScript none;
    // A start that succeeds ends with GET_STATUS: every answer was its command's own.
    QTest::newRow("unlocked: straight to PROGRAM_START")
        << false << bytes("11223344") << 0 << none << Codes{} << 0u
        << Codes{Boot::Connect, Boot::GetStatus, Boot::ProgramStart, Boot::GetStatus};
    QTest::newRow("locked: seed and key")
        << true << bytes("11223344") << 0 << none << Codes{} << 0u
        << Codes{Boot::Connect, Boot::GetStatus, Boot::GetSeed, Boot::Unlock, Boot::ProgramStart,
                 Boot::GetStatus};
    // A GET_SEED answer is at least 3 bytes long.
    QTest::newRow("locked with an empty seed: no UNLOCK")
        << true << QByteArray() << 0 << answering(Boot::GetSeed, bytes("ff0000")) << Codes{} << 0u
        << Codes{Boot::Connect, Boot::GetStatus, Boot::GetSeed, Boot::ProgramStart,
                 Boot::GetStatus};
    // UNLOCK has two bytes before the key, and the key is as long as the seed: 6 + 2 = 8 just
    // fills a command. The 7 bytes of the next row would need 9, so that start fails before
    // UNLOCK.
    QTest::newRow("seed of maxCto - 2 bytes") << true << bytes("010203040506") << 0 << none
                                              << Codes{} << 0u
                                              << Codes{Boot::Connect, Boot::GetStatus,
                                                       Boot::GetSeed, Boot::Unlock,
                                                       Boot::ProgramStart, Boot::GetStatus};
    QTest::newRow("seed longer than maxCto - 2") << true << bytes("01020304050607") << 0 << none
                                                 << Codes{} << 1u
                                                 << Codes{Boot::Connect, Boot::GetStatus,
                                                          Boot::GetSeed};
    // The second byte announces 5 seed bytes, but only one, 11, follows.
    QTest::newRow("seed length beyond the answer")
        << true << bytes("11223344") << 0 << answering(Boot::GetSeed, bytes("ff0511")) << Codes{}
        << 1u << Codes{Boot::Connect, Boot::GetStatus, Boot::GetSeed};
    QTest::newRow("key refused: still protected")
        << true << bytes("11223344") << 1 << none << Codes{} << 3u
        << Codes{Boot::Connect, Boot::GetStatus, Boot::GetSeed, Boot::Unlock};
    // With no transform there is no key to send, so the start ends after the seed and before
    // UNLOCK.
    QTest::newRow("no key transform: authentication unavailable")
        << true << bytes("11223344") << 2 << none << Codes{} << 2u
                                      << Codes{Boot::Connect, Boot::GetStatus, Boot::GetSeed};
    // Silence and an error answer to UNLOCK both give the same result as a refused key, 3, and
    // PROGRAM_START is not sent.
    QTest::newRow("UNLOCK unanswered") << true << bytes("11223344") << 0 << none
                                       << Codes{Boot::Unlock} << 3u
                                       << Codes{Boot::Connect, Boot::GetStatus, Boot::GetSeed,
                                                Boot::Unlock};
    QTest::newRow("UNLOCK answered with an error") << true << bytes("11223344") << 0
                                                   << answering(Boot::Unlock, bytes("fe22"))
                                                   << Codes{} << 3u
                                                   << Codes{Boot::Connect, Boot::GetStatus,
                                                            Boot::GetSeed, Boot::Unlock};
    // Another command's answer says nothing of the key: the start is tried again.
    QTest::newRow("UNLOCK answered as GET_SEED is")
        << true << bytes("11223344") << 0 << answering(Boot::Unlock, bytes("ff0411223344"))
        << Codes{} << 1u << Codes{Boot::Connect, Boot::GetStatus, Boot::GetSeed, Boot::Unlock};
    QTest::newRow("GET_STATUS unanswered") << false << QByteArray() << 0 << none
                                           << Codes{Boot::GetStatus} << 1u
                                           << Codes{Boot::Connect, Boot::GetStatus};
    QTest::newRow("PROGRAM_START unanswered")
        << false << QByteArray() << 0 << none << Codes{Boot::ProgramStart} << 1u
        << Codes{Boot::Connect, Boot::GetStatus, Boot::ProgramStart};
    // The fourth byte of the answer is the programming packet length. PROGRAM_MAX carries that
    // length minus 3 as data, as writeChunks_data() shows, so 3 would leave 0 bytes per packet and
    // 4 leaves 1.
    QTest::newRow("programming packet of 3 bytes refused")
        << false << QByteArray() << 0 << answering(Boot::ProgramStart, bytes("ff000003000000"))
        << Codes{} << 1u << Codes{Boot::Connect, Boot::GetStatus, Boot::ProgramStart};
    QTest::newRow("programming packet of 4 bytes accepted")
        << false << QByteArray() << 0 << answering(Boot::ProgramStart, bytes("ff000004000000"))
        << Codes{} << 0u
        << Codes{Boot::Connect, Boot::GetStatus, Boot::ProgramStart, Boot::GetStatus};

}

void TestXcpSession::startSequence()
{
    QFETCH(bool, locked);
    QFETCH(QByteArray, seed);
    QFETCH(int, transform);
    QFETCH(AnswerScript, script);
    QFETCH(Codes, silent);
    QFETCH(quint32, result);
    QFETCH(Codes, codes);

    XcpBench bench;
    bench.boot.locked = locked;
    bench.boot.seed = seed;
    bench.boot.script = script;
    // A silenced command is still recorded; it just gets no answer.
    for (quint8 c : silent)
        bench.boot.silent.insert(c);
    // The value 0 leaves the transform in place that is already set.
    if (transform == 1)
        XCPProtectSetKeyTransform(&wrongKey);
    else if (transform == 2)
        XCPProtectSetKeyTransform(nullptr);
    bench.initSession();

    QCOMPARE(BltSessionStart(), result);
    QCOMPARE(bench.boot.commandCodes(), codes);
    if (codes.contains(Boot::Unlock)) {
        // The comparison of the codes has passed, so an index into the expected list also fits the
        // recorded commands. A 4-byte seed must give a 6-byte UNLOCK whose second byte is 4.
        const QByteArray unlock = bench.boot.commands.at(codes.indexOf(Boot::Unlock));
        QCOMPARE(unlock.size(), seed.size() + 2);
        QCOMPARE(int(quint8(unlock.at(1))), seed.size());
    }
    // A start can succeed without UNLOCK, as with the empty seed, and then says nothing about the
    // lock.
    if (result == 0 && codes.contains(Boot::Unlock))
        QVERIFY(!bench.boot.locked);
}

void TestXcpSession::connectAnswers_data()
{
    QTest::addColumn<QByteArray>("answer"); // empty: none
    QTest::addColumn<quint32>("result");
    // Whether memory can be cleared afterwards, which needs a start that succeeded.
    QTest::addColumn<bool>("clears");

    // The fourth byte, 08, is maxCto. The fifth and sixth, 08 00, are maxDto with the low byte
    // first, so 8.
    QTest::newRow("accepted") << bytes("ff100008080001 01") << 0u << true;
    // A refusal of two bytes hands its error code on as the result: fe 20 gives 0x20.
    QTest::newRow("busy") << bytes("fe20") << 0x20u << false;
    QTest::newRow("image must be enciphered") << bytes("fe32") << 0x32u << false;
    QTest::newRow("authentication") << bytes("fe02") << 2u << false;
    // Handed on as it is, code 0 would read as success, so it gets a result of its own.
    QTest::newRow("error code 0 is a refusal") << bytes("fe00") << BltSessionConnectRefused
                                               << false;
    // 00 01 with the low byte first is 256, one more than a byte can hold. This size and the sizes
    // of 0 below make the whole answer unusable, hence 1.
    QTest::newRow("maxDto 256") << bytes("ff100008000101 01") << 1u << false;
    QTest::newRow("maxDto 0") << bytes("ff100008000001 01") << 1u << false;
    QTest::newRow("maxCto 0") << bytes("ff100000080001 01") << 1u << false;
    QTest::newRow("seven bytes") << bytes("ff1000080800 01") << 1u << false;
    // An error answer is exactly two bytes. The third makes it malformed, so its code 0x20 is not
    // handed on.
    QTest::newRow("error answer of three bytes") << bytes("fe2000") << 1u << false;
    QTest::newRow("no answer") << QByteArray() << 1u << false;
}

void TestXcpSession::connectAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(quint32, result);
    QFETCH(bool, clears);

    XcpBench bench;
    bench.boot.script = answering(Boot::Connect, answer);
    bench.initSession();
    QCOMPARE(BltSessionStart(), result);
    // A refused CONNECT is where the start ends.
    if (!clears)
        QCOMPARE(bench.boot.commandCodes(), Codes{Boot::Connect});
    // The same arguments work in the accepted row, so a failure here comes from the missing start.
    QCOMPARE(BltSessionClearMemory(0x1000, 16), clears ? 0u : 1u);
    // A failed CONNECT over Bluetooth LE keeps the link for the next attempt.
    QVERIFY(bench.fake);
    // By contrast, a start that fails after CONNECT closes the link;
    // failedStartEndsNoProgramming() sees a second connection in that case.
    QCOMPARE(bench.fake->state(), QLowEnergyController::DiscoveredState);
}

void TestXcpSession::byteOrder_data()
{
    QTest::addColumn<bool>("bigEndian");
    // f6 is followed by three zero bytes and the address, d1 by three zero bytes and the length.
    // 0x12345678 goes out as 78 56 34 12 or 12 34 56 78, and 0x1000 as 00 10 00 00 or 00 00 10 00.
    QTest::addColumn<QByteArray>("setMta");
    QTest::addColumn<QByteArray>("clear");

    QTest::newRow("little-endian") << false << bytes("f600000078563412")
                                   << bytes("d100000000100000");
    QTest::newRow("big-endian") << true << bytes("f600000012345678") << bytes("d100000000001000");
}

void TestXcpSession::byteOrder()
{
    QFETCH(bool, bigEndian);
    QFETCH(QByteArray, setMta);
    QFETCH(QByteArray, clear);

    XcpBench bench;
    // In XCP the slave states its byte order in the CONNECT answer; the master has to follow it
    // for addresses and lengths.
    bench.boot.bigEndian = bigEndian;
    bench.initSession();
    QCOMPARE(BltSessionStart(), 0u);
    bench.boot.commands.clear();
    QCOMPARE(BltSessionClearMemory(0x12345678, 0x1000), 0u);
    QCOMPARE(bench.boot.commands.at(0).toHex(), setMta.toHex());
    QCOMPARE(bench.boot.commands.at(1).toHex(), clear.toHex());
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(bench.boot.erased, (QList<QPair<quint32, quint32>>{{0x12345678, 0x1000}}));
}

void TestXcpSession::writeChunks_data()
{
    QTest::addColumn<int>("ctoPgmLen");
    QTest::addColumn<int>("length");
    // Data bytes per command in sending order. A full chunk is the packet length minus 3: 8 gives
    // 5, 4 gives 1, 255 gives 252. What is left over goes first as PROGRAM: 12 = 2 + 5 + 5 and 300
    // = 48 + 252. With nothing left over, as in 10 = 5 + 5, there is no PROGRAM; one of length 0
    // would mean the end of programming, as in stopEndsProgramming().
    QTest::addColumn<QList<int>>("chunks"); // negative: PROGRAM, positive: PROGRAM_MAX

    QTest::newRow("12 bytes, packet of 8") << 8 << 12 << QList<int>{-2, 5, 5};
    QTest::newRow("10 bytes, packet of 8") << 8 << 10 << QList<int>{5, 5};
    QTest::newRow("3 bytes, packet of 8") << 8 << 3 << QList<int>{-3};
    QTest::newRow("3 bytes, packet of 4") << 4 << 3 << QList<int>{1, 1, 1};
    QTest::newRow("300 bytes, packet of 255") << 255 << 300 << QList<int>{-48, 252};
}

void TestXcpSession::writeChunks()
{
    QFETCH(int, ctoPgmLen);
    QFETCH(int, length);
    QFETCH(QList<int>, chunks);

    XcpBench bench;
    bench.boot.ctoPgmLen = quint8(ctoPgmLen);
    bench.initSession();
    QCOMPARE(BltSessionStart(), 0u);
    QCOMPARE(int(BltSessionGetCtoLen()), ctoPgmLen);
    QByteArray data(length, '\0');
    // Neighbouring bytes differ and the values repeat only after 256 bytes, so a chunk written to
    // a wrong offset shows in the memory comparison.
    for (int i = 0; i < length; ++i)
        data[i] = char(i * 3 + 1);
    bench.boot.commands.clear();
    QCOMPARE(BltSessionWriteData(0x2000, quint32(length),
                                 reinterpret_cast<const quint8 *>(data.constData())),
             0u);

    // One SET_MTA, then the chunks; the bootloader advances the address itself.
    QCOMPARE(bench.boot.commands.size(), chunks.size() + 1);
    QCOMPARE(quint8(bench.boot.commands.first().at(0)), Boot::SetMta);
    for (int i = 0; i < chunks.size(); ++i) {
        const QByteArray c = bench.boot.commands.at(i + 1);
        if (chunks[i] < 0) {
            // PROGRAM has its code and a byte count before the data. PROGRAM_MAX has just the
            // code, its data size following from the packet length.
            QCOMPARE(quint8(c.at(0)), Boot::Program);
            QCOMPARE(int(quint8(c.at(1))), -chunks[i]);
            QCOMPARE(c.size(), -chunks[i] + 2);
        } else {
            QCOMPARE(quint8(c.at(0)), Boot::ProgramMax);
            QCOMPARE(c.size(), chunks[i] + 1);
        }
    }
    QCOMPARE(bench.boot.memoryAt(0x2000, length), data);
}

void TestXcpSession::repeatedCommands_data()
{
    QTest::addColumn<quint8>("code");
    // The limit is 20 tries in all: after 19 refusals the last try succeeds, while 20 refusals use
    // them up.
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("ok");

    QTest::newRow("SET_MTA refused 19 times") << Boot::SetMta << 19 << true;
    QTest::newRow("SET_MTA refused 20 times") << Boot::SetMta << 20 << false;
    QTest::newRow("PROGRAM_CLEAR refused 19 times") << Boot::ProgramClear << 19 << true;
    QTest::newRow("PROGRAM_CLEAR refused 20 times") << Boot::ProgramClear << 20 << false;
}

void TestXcpSession::repeatedCommands()
{
    QFETCH(quint8, code);
    QFETCH(int, failures);
    QFETCH(bool, ok);

    XcpBench bench;
    bench.initSession();
    QCOMPARE(BltSessionStart(), 0u);
    bench.boot.commands.clear();
    // The number of times the emulator refuses this code before answering normally. It is set
    // after the start, so the refusals fall on the clear alone.
    bench.boot.failures[code] = failures;
    QCOMPARE(BltSessionClearMemory(0x100, 0x10), ok ? 0u : 1u);
    // Both counts lead to 20 sendings: qMin(19 + 1, 20) and qMin(20 + 1, 20). If SET_MTA fails for
    // good, nothing may be erased, because the address would be wrong.
    QCOMPARE(bench.boot.commandCodes().count(code), qMin(failures + 1, 20));
    QCOMPARE(bench.boot.erased.size(), ok ? 1 : 0);
}

void TestXcpSession::stopEndsProgramming_data()
{
    QTest::addColumn<Codes>("silent");
    QTest::addColumn<Codes>("codes");

    // The end counts once GET_STATUS shows that its answer was its own.
    QTest::newRow("answered") << Codes{}
                              << Codes{Boot::Program, Boot::GetStatus, Boot::ProgramReset};
    QTest::newRow("PROGRAM_RESET unanswered")
        << Codes{Boot::ProgramReset} << Codes{Boot::Program, Boot::GetStatus, Boot::ProgramReset};
    // Each try after an unanswered one first gets back in step with the bootloader, and
    // a second GET_STATUS confirms it.
    Codes twenty{Boot::Program};
    // 19 rounds of three after the first PROGRAM make 20 PROGRAMs and 38 GET_STATUS. PROGRAM_RESET
    // is missing from the list because the end of programming was not confirmed.
    for (int i = 1; i < 20; ++i)
        twenty << Boot::GetStatus << Boot::GetStatus << Boot::Program;
    QTest::newRow("end of programming unanswered: no reset") << Codes{Boot::Program} << twenty;
}

void TestXcpSession::stopEndsProgramming()
{
    QFETCH(Codes, silent);
    QFETCH(Codes, codes);

    XcpBench bench;
    // The short answer time of 10 ms keeps the row with 20 unanswered tries quick.
    bench.initSession(10);
    QCOMPARE(BltSessionStart(), 0u);
    bench.boot.commands.clear();
    // Silenced after the start, which has to succeed for there to be programming to end.
    for (quint8 c : silent)
        bench.boot.silent.insert(c);
    BltSessionStop();
    QCOMPARE(bench.boot.commandCodes(), codes);
    // PROGRAM with a length of 0 carries no data and marks the end of programming.
    QCOMPARE(bench.boot.commands.first(), bytes("d000"));
    // The link is closed either way and the session no longer programs.
    QTRY_COMPARE(bench.fake->state(), QLowEnergyController::UnconnectedState);
    QCOMPARE(BltSessionClearMemory(0x100, 0x10), 1u);
    // A second stop sends nothing.
    bench.boot.commands.clear();
    BltSessionStop();
    QVERIFY(bench.boot.commands.isEmpty());
}

void TestXcpSession::failedStartEndsNoProgramming_data()
{
    QTest::addColumn<int>("kind");
    // The fault strikes once, which is why the second start in the test gets through.
    QTest::addColumn<Boot::Fault>("fault");
    QTest::addColumn<bool>("locked");

    QTest::newRow("GET_STATUS unanswered") << int(Boot::GetStatus) << Boot::Fault::Lost << false;
    QTest::newRow("GET_STATUS refused") << int(Boot::GetStatus) << Boot::Fault::Refused << false;
    QTest::newRow("GET_SEED unanswered") << int(Boot::GetSeed) << Boot::Fault::Lost << true;
    QTest::newRow("PROGRAM_START refused") << int(Boot::ProgramStart) << Boot::Fault::Refused
                                           << false;
    // The row begins locked, but UNLOCK has already succeeded when PROGRAM_START goes unanswered.
    // The second start therefore needs no GET_SEED, unlike in the GET_SEED row, where the lock is
    // still closed.
    QTest::newRow("PROGRAM_START unanswered") << int(Boot::ProgramStart) << Boot::Fault::Lost
                                              << true;
}

void TestXcpSession::failedStartEndsNoProgramming()
{
    QFETCH(int, kind);
    QFETCH(Boot::Fault, fault);
    QFETCH(bool, locked);

    XcpBench bench;
    bench.boot.locked = locked;
    bench.boot.fault = fault;
    bench.boot.faultKind = kind;
    bench.initSession();
    QCOMPARE(BltSessionStart(), 1u);
    // Marks where the second attempt's commands begin in the recording.
    const int first = bench.boot.commands.size();
    QCOMPARE(BltSessionStart(), 0u);
    // Nothing was programmed: the next attempt starts afresh, with no end of
    // programming and no reset before it.
    // An unlocked bootloader stays unlocked.
    const Codes again = kind == Boot::GetSeed
                            ? Codes{Boot::Connect, Boot::GetStatus, Boot::GetSeed, Boot::Unlock,
                                    Boot::ProgramStart, Boot::GetStatus}
                            : Codes{Boot::Connect, Boot::GetStatus, Boot::ProgramStart,
                                    Boot::GetStatus};
    QCOMPARE(bench.boot.commandCodes().mid(first), again);
    QVERIFY(!bench.boot.programmingEnded);
    QVERIFY(!bench.boot.resetReceived);
    // The failed attempt's link was closed, the next one connected again.
    QCOMPARE(bench.fake->connectCalls(), 2);
}

void TestXcpSession::startAnswerTwice_data()
{
    // Rows are named after the command code in hex. The test starts locked, so that GET_SEED and
    // UNLOCK take part.
    QTest::addColumn<int>("kind");
    for (int kind : {Boot::Connect, Boot::GetStatus, Boot::GetSeed, Boot::Unlock,
                     Boot::ProgramStart})
        QTest::addRow("%02x", kind) << kind;
}

// An answer of the start sent twice: what the start read may be another command's
// answer, so it fails (and is tried again), never with a word on the key.
void TestXcpSession::startAnswerTwice()
{
    QFETCH(int, kind);

    XcpBench bench;
    bench.boot.locked = true;
    bench.boot.fault = Boot::Fault::Doubled;
    bench.boot.faultKind = kind;
    bench.initSession();
    // The result is 1 and not 3, even when UNLOCK's answer is the doubled one: with a spare answer
    // about, a reply can no longer be matched to its command, so it does not prove the key wrong.
    QCOMPARE(BltSessionStart(), 1u);
    // Makes sure that the failure came from the doubled answer and not from something else in the
    // start.
    QVERIFY(bench.boot.faultInjected);
    const int first = bench.boot.commands.size();
    QCOMPARE(BltSessionStart(), 0u);
    const Codes again = bench.boot.commandCodes().mid(first);
    // Only both ends of the second attempt are fixed. Whether GET_SEED and UNLOCK lie between them
    // depends on how far the first attempt got with the lock.
    QCOMPARE(again.first(), Boot::Connect);
    QCOMPARE(again.mid(again.size() - 2), (Codes{Boot::ProgramStart, Boot::GetStatus}));
    QVERIFY(!bench.boot.locked);
    // The length must come from PROGRAM_START's own answer; a shifted answer would leave another
    // value here.
    QCOMPARE(int(BltSessionGetCtoLen()), int(bench.boot.ctoPgmLen));
    QVERIFY(!bench.boot.programmingEnded);
}

void TestXcpSession::checkInStep_data()
{
    QTest::addColumn<Boot::Fault>("fault");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("stray"); // an answer comes while no command waits
    // A refusal alone gives BltSessionRefusals; BltSessionInDoubt is for an answer that turned up
    // in excess, whether late, doubled or unasked for.
    QTest::addColumn<quint32>("result");

    using F = Boot::Fault;
    QTest::newRow("every answer its own") << F::None << 0 << false << BltSessionInStep;
    // Gone, and the way back in step drops nothing: every answer was its own.
    QTest::newRow("an answer lost") << F::Lost << int(Boot::ProgramClear) << false
                                    << BltSessionInStep;
    // Maybe its command's own refusal: in doubt, but no answer surely went astray.
    QTest::newRow("a refusal") << F::Refused << int(Boot::ProgramClear) << false
                               << BltSessionRefusals;
    QTest::newRow("an answer past its time") << F::Late << int(Boot::ProgramClear) << false
                                             << BltSessionInDoubt;
    QTest::newRow("an answer twice") << F::Doubled << int(Boot::ProgramClear) << false
                                     << BltSessionInDoubt;
    QTest::newRow("an answer of no command") << F::None << 0 << true << BltSessionInDoubt;
}

// What the check after a range says, and that the next range starts afresh.
void TestXcpSession::checkInStep()
{
    QFETCH(Boot::Fault, fault);
    QFETCH(int, kind);
    QFETCH(bool, stray);
    QFETCH(quint32, result);

    XcpBench bench;
    bench.boot.fault = fault;
    bench.boot.faultKind = kind;
    // The session waits 100 ms, so an answer delayed by 150 ms arrives about 50 ms after its
    // command was taken as unanswered.
    bench.boot.lateMs = 150;
    bench.initSession(100);
    QCOMPARE(BltSessionStart(), 0u);
    if (stray) {
        // 02 01 ff is a well-formed frame with a one-byte answer. The 20 ms of event processing
        // let it be queued before the next command goes out.
        bench.fake->notify(bytes("0201ff"));
        QTest::qWait(20);
    }
    // The clear succeeds in every row, since a lost, late or refused answer leads to a repeat.
    // What happened shows only in the check that follows.
    QCOMPARE(BltSessionClearMemory(0x100, 0x10), 0u);
    QCOMPARE(BltSessionCheckInStep(), result);
    // The fault is used up and the check has reset its findings, so an undisturbed range must read
    // as in step again.
    QCOMPARE(BltSessionClearMemory(0x100, 0x10), 0u);
    QCOMPARE(BltSessionCheckInStep(), BltSessionInStep);
}

void TestXcpSession::moduleResetEndsNoProgramming()
{
    XcpBench bench;
    bench.boot.fault = Boot::Fault::Refused;
    // With PROGRAM_START refused no programming has begun, so the module reset has none to end and
    // adds no XCP command.
    bench.boot.faultKind = Boot::ProgramStart;
    bench.initSession();
    QCOMPARE(BltSessionStart(), 1u);
    // The radio module restarts and drops the link.
    connect(bench.fake, &FakeBleBackend::valueWritten, this, [&bench](const QByteArray &v) {
        // Plays the module's restart: the link drops as soon as the reset text is written, which
        // gives moduleReset() the disconnection it can expect from a real one.
        if (v.contains("ATR"))
            bench.fake->dropLink();
    });
    // Called on the protocol itself, not through a BltSession function.
    QCOMPARE(XcpLoaderGetProtocol()->moduleReset(), 0u);
    QCOMPARE(bench.boot.commandCodes(),
             (Codes{Boot::Connect, Boot::GetStatus, Boot::ProgramStart}));
    // 05 counts four characters and a terminating zero. The zero is appended separately because
    // the size of 5 ends the array at the line feed. The second literal is split because A is a
    // hex digit and would otherwise become part of the \x05 escape.
    QCOMPARE(bench.boot.rawWrites,
             (QList<QByteArray>{QByteArray("\x05+++\n", 5) + '\0',
                                QByteArray("\x05" "ATR\n", 5) + '\0'}));
    QVERIFY(!bench.boot.programmingEnded);
}

void TestXcpSession::repeatedPacketsGoToTheirAddress_data()
{
    QTest::addColumn<int>("kind");
    // Which command of that kind gets the fault, counted from 0: for PROGRAM_MAX, 0 is the first
    // of four and 3 the last.
    QTest::addColumn<int>("at");
    QTest::addColumn<Boot::Fault>("fault");
    QTest::addColumn<bool>("perPacket"); // written one packet per call, as the job does

    // 22 bytes at 0x300 with packets of 8: PROGRAM with 2 bytes, then four PROGRAM_MAX.
    const struct
    {
        const char *name;
        int kind;
        int at;
    } packets[] = {{"PROGRAM", Boot::Program, 0},
                   {"first PROGRAM_MAX", Boot::ProgramMax, 0},
                   {"middle PROGRAM_MAX", Boot::ProgramMax, 2},
                   {"last PROGRAM_MAX", Boot::ProgramMax, 3}};
    const struct
    {
        const char *name;
        Boot::Fault fault;
    } faults[] = {{"answer lost", Boot::Fault::Lost},
                  {"answer late", Boot::Fault::Late},
                  {"refused", Boot::Fault::Refused}};
    // 4 packets, 3 faults and 2 ways of writing make 24 rows.
    for (const auto &p : packets) {
        for (const auto &f : faults) {
            for (bool perPacket : {false, true}) {
                QTest::addRow("%s, %s%s", p.name, f.name, perPacket ? ", one per call" : "")
                    << p.kind << p.at << f.fault << perPacket;
            }
        }
    }
}

// The bootloader advances its address when it writes a packet, even if the answer is then lost.
// The first PROGRAM_MAX fills 0x302 to 0x306; repeated blindly, it would land at 0x307 and shift
// the rest. A repeat therefore has to be aimed at the packet's own address again, also when the
// packet was the whole of a call.
void TestXcpSession::repeatedPacketsGoToTheirAddress()
{
    QFETCH(int, kind);
    QFETCH(int, at);
    QFETCH(Boot::Fault, fault);
    QFETCH(bool, perPacket);

    XcpBench bench;
    bench.boot.ctoPgmLen = 8;
    bench.boot.fault = fault;
    bench.boot.faultKind = kind;
    bench.boot.faultAt = at;
    // Long enough that only the injected fault makes an answer miss its time.
    bench.boot.lateMs = 150;
    bench.initSession(100);
    QCOMPARE(BltSessionStart(), 0u);
    QByteArray data(22, '\0');
    // 22 different values, 0x40 to 0x55, so a packet that is shifted or written twice shows.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(0x40 + i);
    const auto *bytes = reinterpret_cast<const quint8 *>(data.constData());
    if (perPacket) {
        // The same split that a single call makes of the 22 bytes: 2 + 4 * 5, beginning at 0, 2,
        // 7, 12 and 17.
        for (quint32 offset : {0u, 2u, 7u, 12u, 17u}) {
            const quint32 n = offset == 0 ? 2 : 5;
            QCOMPARE(BltSessionWriteData(0x300 + offset, n, bytes + offset), 0u);
        }
    } else {
        QCOMPARE(BltSessionWriteData(0x300, 22, bytes), 0u);
    }
    // Without this the row could pass with the fault never reached, for instance if the split
    // changed and at no longer matched a packet.
    QVERIFY(bench.boot.faultInjected);
    QCOMPARE(bench.boot.memoryAt(0x300, 22).toHex(), data.toHex());
    // The emulated memory holds the 22 bytes and nothing else, so no repeat wrote beyond the
    // range.
    QCOMPARE(bench.boot.memory.size(), 22);
}

void TestXcpSession::encryptedAndConnectMode()
{
    XcpBench bench;
    XcpSessionSettings s;
    s.connectMode = 3;
    s.encrypted = 1;
    // Initialised directly in place of initSession(), because the test needs its own settings.
    BltSessionInit(0, &s, 1, &bench.address);
    QCOMPARE(BltSessionStart(), 0u);
    // CONNECT's code ff is followed by the connect mode, 3, and the encrypted setting, 1.
    QCOMPARE(bench.boot.commands.first(), bytes("ff0301"));
}

void TestXcpSession::readData_data()
{
    QTest::addColumn<int>("maxDto");
    QTest::addColumn<int>("length");
    // Bytes asked for by each UPLOAD; its answer is one byte longer. 20 at maxDto 8 is 20 % 7 = 6,
    // then 7 and 7. For 12 the remainder of 5 would give an answer of 6 bytes, as long as
    // GET_STATUS's, so it is split into 4 and 1.
    QTest::addColumn<QList<int>>("chunks");

    // Chunks of maxDto - 1 bytes, the remainder first.
    QTest::newRow("20 bytes, maxDto 8") << 8 << 20 << QList<int>{6, 7, 7};
    // No answer as long as GET_STATUS's: it could pass for a check's.
    QTest::newRow("12 bytes, maxDto 8") << 8 << 12 << QList<int>{4, 1, 7};
    // maxDto 6 leaves room for 5 data bytes, but that is again an answer of 6 bytes, so the chunks
    // shrink to 4.
    QTest::newRow("12 bytes, maxDto 6") << 6 << 12 << QList<int>{4, 4, 4};
}

void TestXcpSession::readData()
{
    QFETCH(int, maxDto);
    QFETCH(int, length);
    QFETCH(QList<int>, chunks);

    XcpBench bench;
    bench.boot.maxDto = quint16(maxDto);
    // Twenty bytes cover the longest row. Each has its own value, so chunks put together in the
    // wrong order show.
    for (quint32 a = 0; a < 20; ++a)
        bench.boot.memory[0x300 + a] = quint8(0xA0 + a);
    bench.initSession();
    QCOMPARE(BltSessionStart(), 0u);
    bench.boot.commands.clear();
    QByteArray out(length, '\0');
    QCOMPARE(BltSessionReadData(0x300, quint32(length), reinterpret_cast<quint8 *>(out.data())),
             0u);
    QCOMPARE(out, bench.boot.memoryAt(0x300, length));
    QList<QByteArray> uploads;
    // UPLOAD holds its code and a byte count but no address: after the SET_MTA that mid(1) skips,
    // the bootloader moves on by itself.
    for (int n : chunks)
        uploads << QByteArray(1, char(Boot::Upload)) + char(n);
    QCOMPARE(bench.boot.commands.mid(1), uploads);

    // Refused: no bytes.
    bench.boot.failures[Boot::Upload] = 1;
    // A single refusal fails the read, whereas repeatedCommands() shows up to 20 tries for SET_MTA
    // and PROGRAM_CLEAR.
    QCOMPARE(BltSessionReadData(0x300, 4, reinterpret_cast<quint8 *>(out.data())), 1u);
}

void TestXcpSession::facadeGuards()
{
    XcpBench bench;
    // No session.
    QCOMPARE(BltSessionStart(), 1u);
    // With nothing installed, stop and terminate have to return without effect, and later calls
    // still fail with 1.
    BltSessionStop();
    BltSessionTerminate();
    QCOMPARE(BltSessionClearMemory(0, 16), 1u);

    // Neither protocol 1 nor missing settings install anything.
    XcpSessionSettings s;
    BltSessionInit(1, &s, 1, &bench.address);
    QCOMPARE(BltSessionStart(), 1u);
    BltSessionInit(0, nullptr, 1, &bench.address);
    QCOMPARE(BltSessionStart(), 1u);
    // No backend was ever built, so a rejected initialisation opens no connection.
    QCOMPARE(bench.backends, 0);

    // An unknown transport kind: no transport, no start.
    BltSessionInit(0, &s, 7, &bench.address);
    QCOMPARE(BltSessionStart(), 1u);
    // Clears away whatever the initialisation with the unknown transport left before a usable
    // session is installed.
    BltSessionTerminate();

    bench.initSession();
    QCOMPARE(BltSessionStart(), 0u);
    bench.boot.commands.clear();
    const quint8 data[4] = {1, 2, 3, 4};
    // The session is started, so these failures come from the arguments alone. An empty range or
    // missing data is refused before a command goes out, as the empty recording confirms.
    QCOMPARE(BltSessionClearMemory(0x100, 0), 1u);
    QCOMPARE(BltSessionWriteData(0x100, 0, data), 1u);
    QCOMPARE(BltSessionWriteData(0x100, 4, nullptr), 1u);
    QVERIFY(bench.boot.commands.isEmpty());
}

void TestXcpSession::terminateDestroysTheConnection()
{
    XcpBench bench;
    bench.initSession();
    QCOMPARE(BltSessionStart(), 0u);
    // Without this the null check after the terminate would also pass if a backend had never
    // existed.
    QVERIFY(bench.fake);
    BltSessionTerminate();
    // Null straight after the call, with no event processing in between: the backend is destroyed
    // inside BltSessionTerminate().
    QVERIFY(!bench.fake);
    // Nothing is left installed.
    QCOMPARE(BltSessionStart(), 1u);
    // Still the one from the first start: the failed start built no second backend.
    QCOMPARE(bench.backends, 1);
}

QTEST_MAIN(TestXcpSession)
#include "tst_xcpsession.moc"
