/*
 * Plays the bootloader's side of an XCP link: a framed write from the attached backend is
 * unwrapped and logged, may have a fault injected, is answered by the test's script or by
 * answer(), and the reply is framed and sent back on a delay. Commands work on a sparse byte map
 * through a running address that SetMta sets and that programming and uploads advance. Erased and
 * written addresses are tracked, so a test can see programming of bytes that were not erased
 * first.
 */
#include "support/XcpBootloaderEmulator.h"

#include "support/FakeBleBackend.h"

namespace {
const QByteArray ok(1, char(0xFF));
QByteArray error(quint8 code)
{
    QByteArray a;
    a.append(char(0xFE)).append(char(code));
    return a;
}
}

XcpBootloaderEmulator::XcpBootloaderEmulator()
{
    m_clock.start();
}
XcpBootloaderEmulator::~XcpBootloaderEmulator() = default;

void XcpBootloaderEmulator::attach(FakeBleBackend *backend)
{
    if (m_backend)
        disconnect(m_backend, nullptr, this, nullptr);
    m_backend = backend;
    m_connected = false;
    connect(backend, &FakeBleBackend::valueWritten, this, &XcpBootloaderEmulator::onWritten);
}

// Both sides share this: the session gets it as its key function and Unlock uses it to check. Seed
// byte 0x01 at index 1 gives (0x01 ^ 0x5A) + 1 = 0x5C.
bool XcpBootloaderEmulator::keyTransform(quint8 length, const quint8 *seed, quint8 *key)
{
    for (int i = 0; i < length; ++i)
        key[i] = quint8((seed[i] ^ 0x5A) + i);
    return true;
}

QByteArray XcpBootloaderEmulator::memoryAt(quint32 base, int length) const
{
    QByteArray bytes;
    for (int i = 0; i < length; ++i) {
        const auto it = memory.constFind(base + quint32(i));
        // An address never written, or erased since, reads as 0.
        bytes.append(it == memory.constEnd() ? char(0) : char(it.value()));
    }
    return bytes;
}

QList<quint8> XcpBootloaderEmulator::commandCodes() const
{
    QList<quint8> codes;
    for (const QByteArray &c : commands)
        codes.append(quint8(c.at(0)));
    return codes;
}

// The caller checks the length first, as at() needs four bytes from `at`. Bytes 00 10 00 08 read
// as 0x08001000, or as 0x00100008 when bigEndian.
quint32 XcpBootloaderEmulator::get32(const QByteArray &command, int at) const
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i) {
        const quint8 b = quint8(command.at(at + i));
        if (bigEndian)
            v = v << 8 | b;
        else
            v |= quint32(b) << (8 * i);
    }
    return v;
}

void XcpBootloaderEmulator::put16(QByteArray &bytes, quint16 value) const
{
    if (bigEndian)
        bytes.append(char(value >> 8)).append(char(value));
    else
        bytes.append(char(value)).append(char(value >> 8));
}

// A Program command with a count of zero gets a kind of its own, so a fault can hit the end of
// programming without counting data packets.
int XcpBootloaderEmulator::kindOf(const QByteArray &command)
{
    if (command.isEmpty())
        return -1;
    if (quint8(command.at(0)) == Program && command.size() >= 2 && command.at(1) == 0)
        return EndOfProgramming;
    return quint8(command.at(0));
}

void XcpBootloaderEmulator::onWritten(const QByteArray &value)
{
    // A frame is length + 1, length, then the command, so a two-byte command arrives behind 03 02.
    // Anything else is kept in rawWrites and gets no answer.
    const bool framed = value.size() >= 2 && quint8(value.at(0)) == quint8(value.at(1)) + 1
                        && value.size() == quint8(value.at(1)) + 2 && value.size() > 2;
    if (!framed) {
        rawWrites.append(value);
        return;
    }
    const QByteArray command = value.mid(2);
    commands.append(command);
    const int kind = kindOf(command);
    const int occurrence = kindCounts[kind]++;
    Fault now = kind == faultKind && occurrence == faultAt ? fault : Fault::None;
    // The later stages are tested in reverse order, third before second, and faultInjected is
    // updated last, so the command that suffers one fault is not counted towards the next.
    if (secondInjected && now == Fault::None
        && counted(kindCountsAfterSecond, thirdKind, kind, thirdAt))
        now = third;
    if (faultInjected && !secondInjected && now == Fault::None
        && counted(kindCountsAfterFault, thenKind, kind, thenAt)) {
        now = then;
        secondInjected = then != Fault::None;
    }
    faultInjected = faultInjected || now != Fault::None;
    // The command is logged but not carried out: memory stays as it was.
    if (now == Fault::LinkDropped) {
        if (m_backend)
            m_backend->dropLink();
        return;
    }
    QByteArray reply;
    if (now == Fault::Refused || now == Fault::RefusedAfterStray)
        reply = error(0x10);
    else if (!(script && script(command, &reply)))
        reply = answer(command);
    // A Lost answer is dropped only here, after the command took effect, so a repeated command
    // finds its effect already there.
    if (reply.isEmpty() || !m_backend || now == Fault::Lost)
        return;
    const auto framedAnswer = [](const QByteArray &bytes) {
        QByteArray notification;
        notification.append(char(bytes.size() + 1)).append(char(bytes.size())).append(bytes);
        return notification;
    };
    const QByteArray notification = framedAnswer(reply);
    const qint64 at = m_clock.elapsed();
    // One command at a time: each is taken up once the one before it was answered.
    const int delay = now == Fault::Late ? lateMs : answerDelayMs;
    const bool queued = m_lastAnswerAt >= at;
    // With the last answer due at 120, a command at 100 and a delay of 5 is answered at 125, 25 ms
    // from now; a zero delay still leaves 1 ms between them.
    m_lastAnswerAt = (queued ? m_lastAnswerAt : at) + qMax(delay, queued ? 1 : 0);
    if (now == Fault::DoubledAtOnce || now == Fault::RefusedAfterStray) {
        const QByteArray first = now == Fault::RefusedAfterStray ? framedAnswer(ok) : notification;
        m_backend->notifyLater(int(m_lastAnswerAt - at), QList<QByteArray>{first, notification});
        return;
    }
    m_backend->notifyLater(int(m_lastAnswerAt - at), notification);
    if (now == Fault::Doubled) {
        // Moving the mark on to the copy makes the next answer queue behind it.
        m_lastAnswerAt += qMax(1, copyMs);
        m_backend->notifyLater(int(m_lastAnswerAt - at), notification);
    }
}

bool XcpBootloaderEmulator::counted(QMap<int, int> &counts, int wanted, int kind, int at)
{
    if (wanted == AnyCommand)
        return counts[AnyCommand]++ == at;
    return kind == wanted && counts[kind]++ == at;
}

void XcpBootloaderEmulator::program(const QByteArray &bytes)
{
    // The same bytes at the same address, after SetMta went back, are a retry: they are neither
    // reported as unerased nor combined with what the first try left.
    const bool again = !m_lastPacket.isEmpty() && m_lastPacketAt == m_mta && m_lastPacket == bytes;
    m_lastPacket = bytes;
    m_lastPacketAt = m_mta;
    for (char c : bytes) {
        quint8 byte = quint8(c);
        if (!m_blank.remove(m_mta) && !again)
            unerased.append(m_mta);
        // Each bad write inverts the byte and uses up one count, so a later retry can succeed.
        if (badWrites.value(m_mta) > 0) {
            --badWrites[m_mta];
            byte = quint8(~byte);
        }
        // Programming clears bits, it never sets one.
        const auto it = memory.constFind(m_mta);
        // Existing 0xF0 programmed with 0x3C leaves 0x30.
        if (it != memory.constEnd() && !again)
            byte &= it.value();
        memory[m_mta++] = byte;
    }
}

void XcpBootloaderEmulator::fillSectorsOf(const QMap<quint32, quint8> &image)
{
    const quint32 sector = qMax<quint32>(1, sectorSize);
    for (auto it = image.constBegin(); it != image.constEnd(); ++it) {
        const quint32 base = it.key() - it.key() % sector;
        // Comparing the distance from base, not the end address, also stops correctly when the
        // sector ends at the top of the 32-bit range.
        for (quint32 a = base; a - base < sector; ++a) {
            memory[a] = 0;
            m_blank.remove(a);
        }
    }
}

QByteArray XcpBootloaderEmulator::answer(const QByteArray &command)
{
    const quint8 code = quint8(command.at(0));
    if (silent.contains(code))
        return {};
    if (failures.value(code) > 0) {
        failures[code] -= 1;
        return error(0x10);
    }
    switch (code) {
    case Connect: {
        if (!connectErrors.isEmpty())
            return error(connectErrors.takeFirst());
        m_connected = true;
        QByteArray a = ok;
        a.append(char(0x10)).append(char(bigEndian ? 0x01 : 0x00)).append(char(maxCto));
        put16(a, maxDto);
        a.append(char(1)).append(char(1));
        return a;
    }
    case GetStatus: {
        QByteArray a = ok;
        a.append(char(0)).append(char(locked ? 0x10 : 0x00)).append(char(0));
        put16(a, 0);
        return a;
    }
    case GetSeed: {
        QByteArray a = ok;
        a.append(char(seed.size())).append(seed);
        return a;
    }
    case Unlock: {
        const int length = command.size() > 1 ? quint8(command.at(1)) : -1;
        if (length != seed.size() || command.size() != length + 2)
            return error(0x22);
        QByteArray key(length, '\0');
        keyTransform(quint8(length), reinterpret_cast<const quint8 *>(seed.constData()),
                     reinterpret_cast<quint8 *>(key.data()));
        // A wrong key is still answered positively; the status byte shows that the lock remains.
        if (command.mid(2) == key)
            locked = false;
        QByteArray a = ok;
        a.append(char(locked ? 0x10 : 0x00));
        return a;
    }
    case ProgramStart: {
        // A bootloader that hands out an empty seed has nothing to unlock.
        if (locked && !seed.isEmpty())
            return error(0x25);
        QByteArray a = ok;
        a.append(char(0)).append(char(0)).append(char(ctoPgmLen)).append(char(0))
            .append(char(0)).append(char(0));
        return a;
    }
    case SetMta:
        if (command.size() != 8)
            return error(0x21);
        m_mta = get32(command, 4);
        return ok;
    case ProgramClear: {
        if (command.size() != 8)
            return error(0x21);
        quint32 from = m_mta;
        quint32 length = get32(command, 4);
        if (sectorSize > 0 && length > 0) {
            // Erasing covers whole sectors: 0x400 bytes from 0x8100 with sectorSize 0x400 become
            // 0x800 bytes from 0x8000. The 64-bit end keeps the sum from overflowing.
            const quint64 end = quint64(from) + length;
            from -= from % sectorSize;
            length = quint32((end + sectorSize - 1) / sectorSize * sectorSize - from);
        }
        erased.append({from, length});
        auto it = memory.lowerBound(from);
        while (it != memory.end() && it.key() - from < length)
            it = memory.erase(it);
        for (quint32 a = from; a - from < length; ++a)
            m_blank.insert(a);
        // After an erase the same packet is new programming, not a retry.
        m_lastPacket.clear();
        return ok;
    }
    case Program: {
        const int n = command.size() > 1 ? quint8(command.at(1)) : -1;
        if (n < 0 || command.size() != n + 2 || n + 2 > ctoPgmLen)
            return error(0x22);
        if (n == 0) {
            // Only the first end marker takes the snapshot, so later ones leave it unchanged.
            if (!programmingEnded)
                memoryAtEnd = memory;
            programmingEnded = true;
            return ok;
        }
        program(command.mid(2));
        return ok;
    }
    case ProgramMax: {
        if (command.size() != ctoPgmLen - 2)
            return error(0x22);
        program(command.mid(1));
        return ok;
    }
    case ProgramReset:
        resetReceived = true;
        return ok;
    case Upload: {
        const int n = command.size() > 1 ? quint8(command.at(1)) : 0;
        QByteArray a = ok;
        a.append(memoryAt(m_mta, n));
        // Consecutive uploads read on from where the last stopped.
        m_mta += quint32(n);
        return a;
    }
    default:
        return error(0x20);
    }
}
