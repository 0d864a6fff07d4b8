#include "tools/bootloader/XcpLoader.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <cstring>

#include "link/LogCategories.h"
#include "tools/bootloader/BltSession.h"
#include "tools/bootloader/XcpProtect.h"
#include "tools/bootloader/XcpTransport.h"

namespace {
constexpr quint8 CmdConnect = 0xFF;
constexpr quint8 CmdGetStatus = 0xFD;
constexpr quint8 CmdGetSeed = 0xF8;
constexpr quint8 CmdUnlock = 0xF7;
constexpr quint8 CmdSetMta = 0xF6;
constexpr quint8 CmdUpload = 0xF5;
constexpr quint8 CmdProgramStart = 0xD2;
constexpr quint8 CmdProgramClear = 0xD1;
constexpr quint8 CmdProgram = 0xD0;
constexpr quint8 CmdProgramReset = 0xCF;
constexpr quint8 CmdProgramMax = 0xC9;
constexpr quint8 PidResponse = 0xFF;
constexpr quint8 PidError = 0xFE;
constexpr quint8 ResourcePgm = 0x10;
constexpr int RepeatedTries = 20;
constexpr int StatusLength = 6; // GET_STATUS: no other command gets an answer this long
// A step-back whose GET_STATUS answer is not confirmed by the next is tried again,
// this often in all.
constexpr int ResyncRounds = 3;
// The end of programming is sent again while the check after it finds an answer that
// may have been another command's, this often in all.
constexpr int EndAttempts = 3;
constexpr quint16 ProgramResetTimeoutMs = 10;
// Left-over answers looked at one by one before the rest is dropped unread: a peer that
// keeps sending cannot hold the next command back.
constexpr int MaxLeftOversLooked = 64;
// PROGRAM and PROGRAM_MAX need room for at least one data byte.
constexpr quint8 MinCtoPgmLen = 4;

struct XcpMasterState
{
    bool connected = false;
    bool targetLittleEndian = true;
    quint8 maxCto = 0;
    quint8 ctoPgmLen = 0;
    quint16 maxDto = 0;
    // Every answer to the commands sent before the last one has arrived or never
    // will; otherwise an answer that comes may be an earlier command's.
    bool inStep = true;
    // Since the last check an answer came that could not be paired with its command
    // (left over, dropped on the way back in step, or of another shape): what was sent
    // since may not have done what its answer said.
    bool inDoubt = false;
    // Of those answers, one was not its command's own for sure: left over, dropped, or
    // of another shape than an error answer (which may be the command's own refusal).
    bool astray = false;
    // GET_STATUS commands whose answer has not come yet: every GET_STATUS answer looks
    // alike, and the bootloader answers in order, so the earlier ones come first.
    int statusOwed = 0;
};

XcpMasterState state;
XcpSessionSettings settings;

void setDefaults()
{
    settings = XcpSessionSettings();
}

void put32(quint8 *at, quint32 value)
{
    for (int i = 0; i < 4; ++i) {
        const int shift = state.targetLittleEndian ? 8 * i : 8 * (3 - i);
        at[i] = quint8(value >> shift);
    }
}

quint16 get16(const quint8 *at)
{
    return state.targetLittleEndian ? quint16(at[0] | at[1] << 8)
                                    : quint16(at[0] << 8 | at[1]);
}

bool isValid(const XcpPacket &answer, int length)
{
    return answer.len == length && answer.data[0] == PidResponse;
}

bool isRefusal(const XcpPacket &answer)
{
    return answer.len == 2 && answer.data[0] == PidError;
}

void countStatus(bool answered, const XcpPacket &answer)
{
    if (answered && isValid(answer, StatusLength) && state.statusOwed > 0)
        --state.statusOwed;
}

bool sendOnce(const XcpPacket &command, XcpPacket &answer, quint16 timeoutMs)
{
    if (!settings.transportTable || !settings.transportTable->sendPacket)
        return false;
    answer.len = 0;
    if (command.len > 0 && command.data[0] == CmdGetStatus)
        ++state.statusOwed;
    const bool answered = settings.transportTable->sendPacket(&command, &answer, timeoutMs);
    countStatus(answered, answer);
    return answered;
}

bool receiveOnce(XcpPacket &answer, quint16 timeoutMs)
{
    answer.len = 0;
    const bool answered = settings.transportTable->receivePacket
                          && settings.transportTable->receivePacket(&answer, timeoutMs);
    countStatus(answered, answer);
    return answered;
}

XcpPacket packet(std::initializer_list<quint8> bytes)
{
    XcpPacket p;
    p.len = 0;
    for (quint8 b : bytes)
        p.data[p.len++] = b;
    return p;
}

bool cancelled()
{
    return settings.cancelRequested && *settings.cancelRequested;
}

quint16 remainingMs(const QDeadlineTimer &deadline)
{
    return quint16(qBound<qint64>(0, deadline.remainingTime(), 0xFFFF));
}

// Answers that came while no command waited for one: none can be paired with a
// command. What was sent since the last check is in doubt, and the exchange is put
// back in step before the next command.
bool dropLeftOvers()
{
    const XcpTransport *transport = settings.transportTable;
    int n = 0;
    // While a GET_STATUS answer is owed, a left-over one settles it.
    XcpPacket answer;
    while (state.statusOwed > 0 && n < MaxLeftOversLooked && receiveOnce(answer, 0))
        ++n;
    n += transport && transport->dropUnread ? transport->dropUnread() : 0;
    if (n == 0)
        return false;
    qCDebug(lcTools, "XcpLoader: %d answers left over", n);
    state.inDoubt = true;
    state.astray = true;
    state.inStep = false;
    return true;
}

// GET_STATUS, and every answer up to its own dropped (each one puts what was sent
// since the last check in doubt). The answers still owed to earlier GET_STATUS
// commands come before its own: those are waited for too, each at most T1 after the
// one before, since a lost one never comes.
bool drainToStatus(quint16 windowMs)
{
    QDeadlineTimer deadline(windowMs, Qt::PreciseTimer);
    XcpPacket answer;
    bool answered = sendOnce(packet({CmdGetStatus}), answer, windowMs);
    bool seen = false;
    while (answered) {
        if (isValid(answer, StatusLength)) {
            seen = true;
            if (state.statusOwed == 0)
                break;
            deadline = QDeadlineTimer(settings.timeoutT1, Qt::PreciseTimer);
        } else {
            state.inDoubt = true;
            state.astray = true;
        }
        if (cancelled() || deadline.hasExpired())
            break;
        answered = receiveOnce(answer, remainingMs(deadline));
    }
    // After a stop the way back in step ends here: nothing more is sent.
    if (cancelled())
        return false;
    // After a GET_STATUS answer the line stayed quiet: the ones still owed were lost,
    // and the last one that came was this one's.
    if (seen)
        state.statusOwed = 0;
    return seen;
}

// Back in step after an answer that did not come in time or could not be paired:
// GET_STATUS, whose answer no other command gets, and every answer up to its own is
// dropped. The bootloader answers in the order of its commands, so once it is in,
// nothing sent before it can still come. A copy of an earlier GET_STATUS answer could
// pass for its own, so a second GET_STATUS has to be answered first. `windowMs`
// leaves the bootloader time to end the command it may still be working on.
bool resync(quint16 windowMs)
{
    state.inStep = false;
    for (int round = 0; round < ResyncRounds && !cancelled(); ++round) {
        dropLeftOvers();
        if (!drainToStatus(windowMs))
            break;
        const bool leftOver = dropLeftOvers();
        XcpPacket answer;
        const bool answered = sendOnce(packet({CmdGetStatus}), answer, settings.timeoutT1);
        if (answered && isValid(answer, StatusLength) && !leftOver) {
            state.inStep = true;
            break;
        }
        if (answered) {
            state.inDoubt = true;
            state.astray = true;
        }
    }
    qCDebug(lcTools, state.inStep ? "XcpLoader: back in step" : "XcpLoader: still out of step");
    return state.inStep;
}

enum class Try { Valid, Refused, Silent, Stopped };

// One try of a command whose valid answer is `length` bytes long. An answer is
// taken only in step, so that it is this command's; a try that gets none, or one of
// another shape or a refusal, leaves the exchange out of step until a resync.
Try tryOnce(const XcpPacket &command, XcpPacket &answer, quint16 timeoutMs, int length,
            int attempt, int tries)
{
    if (cancelled())
        return Try::Stopped;
    QElapsedTimer clock;
    clock.start();
    bool answered = false;
    dropLeftOvers();
    if (state.inStep || resync(quint16(qMin(0xFFFF, timeoutMs + settings.timeoutT1)))) {
        if (cancelled())
            return Try::Stopped;
        answered = sendOnce(command, answer, timeoutMs);
        if (answered && isValid(answer, length))
            return Try::Valid;
        // Even an error answer is no proof of step: it may be the refusal of an
        // earlier command whose own answer was taken by the one before, while this
        // command's answer is still to come. The next try starts from a resync, and
        // what was sent since the last check is in doubt.
        state.inStep = false;
        if (answered) {
            state.inDoubt = true;
            state.astray = state.astray || !isRefusal(answer);
        }
    }
    if (cancelled())
        return Try::Stopped;
    if (answered) {
        qCDebug(lcTools, "Not a valid response");
        return Try::Refused;
    }
    qCDebug(lcTools, "XcpLoader: no answer, try %d of %d", attempt, tries);
    // A link that failed at once is not a bootloader keeping silent.
    if (settings.noAnswer && clock.elapsed() >= timeoutMs / 2)
        settings.noAnswer(attempt, tries);
    return Try::Silent;
}

// Sends until a valid answer of `length` bytes arrives, `tries` sends at most.
bool sendChecked(const XcpPacket &command, XcpPacket &answer, quint16 timeoutMs, int length,
                 int tries)
{
    for (int i = 0; i < tries; ++i) {
        const Try result = tryOnce(command, answer, timeoutMs, length, i + 1, tries);
        if (result == Try::Valid)
            return true;
        if (result == Try::Stopped)
            return false;
    }
    return false;
}

// Every answer since the last check was its command's own when GET_STATUS is
// answered first and nothing since was left over, dropped or of another shape. The
// next range starts from here.
quint32 checkInStep(int tries)
{
    if (!settings.transportTable || !state.connected)
        return BltSessionNoAnswer;
    if (!settings.checkSteps)
        return BltSessionInStep;
    XcpPacket answer;
    if (!sendChecked(packet({CmdGetStatus}), answer, settings.timeoutT1, StatusLength, tries))
        return BltSessionNoAnswer;
    const quint32 result = !state.inDoubt ? BltSessionInStep
                           : state.astray ? BltSessionInDoubt
                                          : BltSessionRefusals;
    state.inDoubt = false;
    state.astray = false;
    if (result != BltSessionInStep)
        qCDebug(lcTools, "XcpLoader: answers since the last check in doubt");
    return result;
}

bool sendCmdSetMta(quint32 address)
{
    XcpPacket command = packet({CmdSetMta, 0, 0, 0});
    put32(command.data + 4, address);
    command.len = 8;
    XcpPacket answer;
    return sendChecked(command, answer, settings.timeoutT1, 1, RepeatedTries);
}

bool sendCmdProgramClear(quint32 length)
{
    XcpPacket command = packet({CmdProgramClear, 0, 0, 0});
    put32(command.data + 4, length);
    command.len = 8;
    XcpPacket answer;
    if (sendChecked(command, answer, settings.timeoutT4, 1, RepeatedTries)) {
        qCDebug(lcTools, "Valid response");
        return true;
    }
    qCDebug(lcTools, "XcpLoaderSendCmdProgramClear failed");
    return false;
}

XcpPacket programCommand(quint8 length, const quint8 *data)
{
    XcpPacket command = packet({CmdProgram, length});
    if (length > 0)
        memcpy(command.data + 2, data, length);
    command.len = quint8(length + 2);
    return command;
}

// PROGRAM without data: the end of the programming sequence.
bool sendCmdProgramEnd()
{
    XcpPacket answer;
    return sendChecked(programCommand(0, nullptr), answer, settings.timeoutT5, 1, RepeatedTries);
}

// Programs `length` bytes at `address`, where the bootloader's address already is:
// by PROGRAM_MAX for a full packet, by PROGRAM for a shorter one. The bootloader may
// have taken a packet whose answer was lost or late and moved its address on, so a
// packet is repeated only after its address was set again.
bool sendChunk(quint32 address, quint8 length, const quint8 *data)
{
    const quint8 full = quint8(state.ctoPgmLen - 3);
    XcpPacket command;
    if (length < full) {
        command = programCommand(length, data);
    } else {
        command = packet({CmdProgramMax});
        memcpy(command.data + 1, data, full);
        command.len = quint8(full + 1);
    }
    XcpPacket answer;
    for (int i = 0; i < RepeatedTries; ++i) {
        if (i > 0 && !sendCmdSetMta(address)) {
            qCDebug(lcTools, "XcpLoaderSendCmdSetMta failed");
            return false;
        }
        const Try result = tryOnce(command, answer, settings.timeoutT5, 1, i + 1, RepeatedTries);
        if (result == Try::Valid)
            return true;
        if (result == Try::Stopped)
            return false;
    }
    return false;
}

void init(const XcpSessionSettings *given)
{
    state = XcpMasterState();
    setDefaults();
    if (given)
        settings = *given;
    void *transportSettings = settings.transportSettings;
    settings.transportSettings = nullptr;
    if (settings.transportTable && settings.transportTable->init)
        settings.transportTable->init(transportSettings);
    if (settings.transportTable && settings.transportTable->setStopFlag)
        settings.transportTable->setStopFlag(settings.cancelRequested);
}

void terminate()
{
    if (settings.transportTable && settings.transportTable->terminate)
        settings.transportTable->terminate();
    setDefaults();
}

bool stop()
{
    if (!settings.transportTable || !state.connected)
        return true;
    // The end's answer counts once a check shows it was the end's own. In doubt the
    // bootloader may have refused the end while another command took the refusal:
    // it is sent again.
    bool ended = false;
    for (int i = 0; i < EndAttempts && !cancelled(); ++i) {
        if (!sendCmdProgramEnd())
            break;
        const quint32 check = checkInStep(RepeatedTries);
        ended = check == BltSessionInStep;
        if (check != BltSessionInDoubt && check != BltSessionRefusals)
            break;
        qCDebug(lcTools, "XcpLoader: end of programming in doubt, sent again");
    }
    if (ended) {
        XcpPacket answer;
        sendOnce(packet({CmdProgramReset}), answer, ProgramResetTimeoutMs);
    }
    if (settings.transportTable->disconnect)
        settings.transportTable->disconnect();
    state.connected = false;
    return ended;
}

// An earlier attempt that connected and then failed programmed nothing: its
// connection is closed, but no end of programming is sent (the bootloader would
// take it for a finished image and reset). A session that programmed was stopped.
void closeAttempt()
{
    if (!state.connected)
        return;
    if (settings.transportTable->disconnect)
        settings.transportTable->disconnect();
    state.connected = false;
}

quint32 start()
{
    if (!settings.transportTable)
        return 1;
    const XcpTransport *transport = settings.transportTable;
    closeAttempt();

    qCDebug(lcTools, "transport Connect");
    if (!transport->connect || !transport->connect()) {
        qCDebug(lcTools, "transport Connect error");
        if (transport->unusableReason && !transport->unusableReason().isEmpty())
            return BltSessionTransportUnusable;
        return 1;
    }

    qCDebug(lcTools, "XcpLoaderSendCmdConnect");
    quint32 result = 1;
    XcpPacket answer;
    // What an earlier attempt left is no answer of this one.
    if (transport->dropUnread)
        transport->dropUnread();
    state.inDoubt = false;
    state.astray = false;
    state.statusOwed = 0;
    if (sendOnce(packet({CmdConnect, settings.connectMode, settings.encrypted}), answer,
                 settings.timeoutT1)) {
        if (isValid(answer, 8)) {
            const bool little = (answer.data[2] & 0x01) == 0;
            const quint8 maxCto = answer.data[3];
            state.targetLittleEndian = little;
            const quint16 maxDto = get16(answer.data + 4);
            if (maxCto != 0 && maxDto >= 1 && maxDto <= 255) {
                state.maxCto = maxCto;
                state.ctoPgmLen = maxCto;
                state.maxDto = maxDto;
                state.connected = true;
                state.inStep = true;
                result = 0;
                qCDebug(lcTools, "XcpLoaderSendCmdConnect OK");
            }
        } else if (answer.len == 2 && answer.data[0] == PidError) {
            // Every error answer is a refusal; code 0 would read as success.
            result = answer.data[1] != 0 ? answer.data[1] : BltSessionConnectRefused;
        }
    }
    if (!state.connected) {
        if (settings.transportKind == 0 && transport->disconnect)
            transport->disconnect();
        return result;
    }

    qCDebug(lcTools, "XcpLoaderSendCmdGetStatus");
    // An answer left over puts the start in doubt: the check at its end says so.
    dropLeftOvers();
    if (!sendOnce(packet({CmdGetStatus}), answer, settings.timeoutT1)
        || !isValid(answer, StatusLength)) {
        qCDebug(lcTools, "XcpLoaderSendCmdGetStatus error");
        return 1;
    }
    if (answer.data[2] & ResourcePgm) {
        qCDebug(lcTools, "Protected Soft");
        quint8 privileges = 0;
        if (!XCP_GetAvailablePrivileges(&privileges)) {
            qCDebug(lcTools, "XCP_GetAvailablePrivileges error");
            return 2;
        }
        if (!(privileges & ResourcePgm))
            return 1;

        qCDebug(lcTools, "XcpLoaderSendCmdGetSeed");
        dropLeftOvers();
        const bool answered = sendOnce(packet({CmdGetSeed, 0x00, ResourcePgm}), answer,
                                       settings.timeoutT1);
        const bool seedOk = answered && answer.len >= 3 && answer.len <= state.maxCto
                            && answer.data[0] == PidResponse
                            && answer.data[1] <= state.maxCto - 2
                            && answer.data[1] <= answer.len - 2;
        if (!seedOk) {
            qCDebug(lcTools, "XcpLoaderSendCmdGetSeed error");
            return 1;
        }
        const quint8 seedLength = answer.data[1];
        if (seedLength > 0) {
            quint8 seed[255];
            memcpy(seed, answer.data + 2, seedLength);
            quint8 key[255];
            quint8 keyLength = 0;
            qCDebug(lcTools, "XCPProtectComputeKeyFromSeed");
            // Without the bootloader maker's transform no attempt can ever unlock it.
            if (!XCPProtectHasKeyTransform()) {
                qCDebug(lcTools, "XCPProtectComputeKeyFromSeed: no key transform");
                return 2;
            }
            if (!XCPProtectComputeKeyFromSeed(ResourcePgm, seedLength, seed, &keyLength, key)) {
                qCDebug(lcTools, "XCPProtectComputeKeyFromSeed error");
                return 1;
            }
            qCDebug(lcTools, "XcpLoaderSendCmdUnlock");
            if (keyLength == 0 || keyLength > state.maxCto - 2) {
                qCDebug(lcTools, "XcpLoaderSendCmdUnlock error");
                return 3;
            }
            XcpPacket command = packet({CmdUnlock, keyLength});
            memcpy(command.data + 2, key, keyLength);
            command.len = quint8(keyLength + 2);
            dropLeftOvers();
            const bool unlockAnswered = sendOnce(command, answer, settings.timeoutT1);
            // An answer of another shape is another command's: no word on the key.
            if (unlockAnswered && answer.len != 2) {
                qCDebug(lcTools, "XcpLoaderSendCmdUnlock: answer of another command");
                return 1;
            }
            if (!unlockAnswered || !isValid(answer, 2)) {
                qCDebug(lcTools, "XcpLoaderSendCmdUnlock error");
                return 3;
            }
            // Still protected: the bootloader rejected the key, and will again.
            if (answer.data[1] & ResourcePgm) {
                qCDebug(lcTools, "XcpLoaderSendCmdUnlock: key rejected");
                return 3;
            }
        }
    }

    qCDebug(lcTools, "XcpLoaderSendCmdProgramStart");
    dropLeftOvers();
    if (sendOnce(packet({CmdProgramStart}), answer, settings.timeoutT3) && isValid(answer, 7)
        && answer.data[3] >= MinCtoPgmLen) {
        state.ctoPgmLen = answer.data[3];
        // What the start read counts only when every answer was its command's own;
        // otherwise the start is tried again.
        if (checkInStep(1) != BltSessionInStep) {
            qCDebug(lcTools, "XcpLoaderSendCmdProgramStart: answers out of step");
            return 1;
        }
        return 0;
    }
    qCDebug(lcTools, "XcpLoaderSendCmdProgramStart error");
    return 1;
}

quint32 moduleReset()
{
    const XcpTransport *transport = settings.transportTable;
    if (!transport)
        return 1;
    closeAttempt();
    if (!transport->connect || !transport->connect())
        return 1;
    static const quint8 escape[5] = {'+', '+', '+', '\n', 0};
    static const quint8 reset[5] = {'A', 'T', 'R', '\n', 0};
    quint32 result = 0;
    if (!transport->sendRaw || !transport->sendRaw(escape, 5, settings.timeoutT7))
        result = 1;
    if (!transport->sendRaw || !transport->sendRaw(reset, 5, 0))
        result = 1;
    if (settings.transportKind == 0) {
        BltUtilTimeDelayMs(200);
        if (transport->disconnect)
            transport->disconnect();
    } else if (settings.transportKind == 1) {
        if (transport->waitDisconnect)
            transport->waitDisconnect(5000);
        BltUtilTimeDelayMs(100);
    }
    return result;
}

bool clearMemory(quint32 address, quint32 length)
{
    if (length == 0 || !settings.transportTable || !state.connected)
        return false;
    if (!sendCmdSetMta(address)) {
        qCDebug(lcTools, "XcpLoaderSendCmdSetMta failed");
        return false;
    }
    return sendCmdProgramClear(length);
}

bool writeData(quint32 address, quint32 length, const quint8 *data)
{
    if (!data || length == 0 || !settings.transportTable || !state.connected
        || state.ctoPgmLen < MinCtoPgmLen)
        return false;
    if (!sendCmdSetMta(address)) {
        qCDebug(lcTools, "XcpLoaderSendCmdSetMta failed");
        return false;
    }
    // The bootloader advances its address itself: the odd remainder goes first,
    // full chunks follow.
    const quint32 chunkMax = quint32(state.ctoPgmLen - 3);
    while (length > 0) {
        quint32 n = length % chunkMax;
        if (n == 0)
            n = chunkMax;
        if (!sendChunk(address, quint8(n), data))
            return false;
        address += n;
        data += n;
        length -= n;
    }
    return true;
}

bool readData(quint32 address, quint32 length, quint8 *data)
{
    if (!data || length == 0 || !settings.transportTable || !state.connected
        || state.maxDto < 2)
        return false;
    if (!sendCmdSetMta(address)) {
        qCDebug(lcTools, "XcpLoaderSendCmdSetMta failed");
        return false;
    }
    // An answer as long as GET_STATUS's could pass for a check's: no chunk gets one.
    quint32 chunkMax = quint32(state.maxDto - 1);
    if (chunkMax + 1 == StatusLength)
        --chunkMax;
    while (length > 0) {
        quint32 n = length % chunkMax;
        if (n == 0)
            n = chunkMax;
        if (n + 1 == StatusLength)
            --n;
        XcpPacket answer;
        if (tryOnce(packet({CmdUpload, quint8(n)}), answer, settings.timeoutT1, int(n + 1), 1, 1)
            != Try::Valid)
            return false;
        memcpy(data, answer.data + 1, n);
        data += n;
        length -= n;
    }
    return true;
}

void setConnParams(double interval, int latency, int supervisionTimeout)
{
    if (settings.transportTable && settings.transportTable->setConnParams)
        settings.transportTable->setConnParams(interval, latency, supervisionTimeout);
}

quint8 getCtoLen()
{
    return state.ctoPgmLen;
}

quint32 checkRange()
{
    return checkInStep(RepeatedTries);
}

const XcpLoaderProtocol protocol = {init,         terminate,   start,     moduleReset,
                                    stop,         clearMemory, writeData, readData,
                                    setConnParams, getCtoLen,  checkRange};
}

const XcpLoaderProtocol *XcpLoaderGetProtocol()
{
    return &protocol;
}
