/*
 * Parses the request bytes that a transport feeds in and emits the answer bytes from timers.
 * feed() cuts whole frames off the input, logs them and passes them to answer(), which runs the
 * registered handler and bends its frames as the active faults say; a planned relay answer goes
 * through relayAnswer() instead. Answer bytes end in schedule(), which keeps the due times and the
 * pending count. A drop raises the generation number, so that timers started before it deliver
 * nothing.
 */
#include "support/DeviceEmulator.h"

#include <QPointer>
#include <QTimer>

DeviceEmulator::DeviceEmulator(quint8 linkType, QObject *parent)
    : QObject(parent), m_linkType(linkType)
{
    m_clock.start();
}

void DeviceEmulator::setHandler(quint8 command, Handler handler)
{
    m_handlers[command] = std::move(handler);
}

void DeviceEmulator::removeHandler(quint8 command)
{
    m_handlers.remove(command);
}

// The length goes low byte first: a payload of 300 bytes gives 2C 01. The field has 16 bits, so a
// payload must stay under 65536 bytes.
QByteArray DeviceEmulator::encodeFrame(quint8 linkType, quint8 status, const QByteArray &payload)
{
    QByteArray out;
    out.append(char(linkType));
    out.append(char(status));
    out.append(char(payload.size() & 0xFF));
    out.append(char((payload.size() >> 8) & 0xFF));
    out.append(payload);
    return out;
}

void DeviceEmulator::feed(const QByteArray &bytes)
{
    if (m_dropped)
        return;
    m_input.append(bytes);
    while (m_input.size() >= 4) {
        // Low byte first: 05 01 means 261 payload bytes. The casts keep a byte above 7F from
        // turning negative where char is signed.
        const int length = quint8(m_input[2]) | (quint8(m_input[3]) << 8);
        if (m_input.size() < 4 + length)
            break;
        Request request;
        request.linkType = quint8(m_input[0]);
        request.command = quint8(m_input[1]);
        request.payload = m_input.mid(4, length);
        m_input.remove(0, 4 + length);
        m_requests.append(request);
        emit requestReceived(request.command);
        // An answer held back by relayAnswer() waited for this arrival, whatever its command, and
        // its delay starts now.
        if (!m_heldAnswer.isEmpty()) {
            // Ahead of this request's own answer.
            schedule(m_heldAnswer, m_heldDelayMs);
            m_heldAnswer.clear();
        }

        // With 2, two more requests are handled and the third drops the link unanswered. The count
        // then stays at 0, so after reconnect() the next request drops the link again until the
        // fault is changed.
        if (m_faults.dropAfterRequests >= 0) {
            if (m_faults.dropAfterRequests == 0) {
                dropLink();
                return;
            }
            --m_faults.dropAfterRequests;
        }
        answer(request);
    }
}

void DeviceEmulator::answer(const Request &request)
{
    // Such a request is in the log already, but it runs no handler and uses up no relay entry.
    if (m_faults.silent || request.linkType != m_linkType)
        return;
    const auto it = m_handlers.constFind(request.command);
    if (it == m_handlers.constEnd())
        return;
    const QList<Frame> frames = (*it)(request);
    // The handler has run by now, so its side effects stay even when the relay loses the answer.
    // Relayed frames skip the faults below and do not count in m_framesSent.
    if (!m_faults.relay.isEmpty()) {
        relayAnswer(frames);
        return;
    }
    QByteArray bytes;
    QByteArray late;
    for (const Frame &f : frames) {
        QByteArray frame = encodeFrame(m_faults.foreignLinkType ? quint8(m_linkType ^ 0x20)
                                                                : m_linkType,
                                       f.status, f.payload);
        if (m_faults.oversizeLength >= 0) {
            frame[2] = char(m_faults.oversizeLength & 0xFF);
            frame[3] = char((m_faults.oversizeLength >> 8) & 0xFF);
        }
        if (m_faults.shortHeader)
            frame = frame.left(2);
        // The fault is cleared as it strikes, so it hits one frame. Earlier frames of the answer
        // still go. Lost matches none of the branches, adds nothing and ends at the break, which
        // leaves out the rest.
        if (m_framesSent++ == m_faults.frameFaultAt) {
            const FrameFault fault = m_faults.frameFault;
            m_faults.frameFault = FrameFault::None;
            m_faults.frameFaultAt = -1;
            if (fault == FrameFault::Late) {
                // Once late holds something, the frames that follow join it and so keep their
                // order.
                late = frame;
                continue;
            }
            if (fault == FrameFault::RefusedLate) {
                late = encodeFrame(m_linkType, 1, QByteArray::fromHex("0804"));
                break;
            }
            if (fault == FrameFault::Repeated) {
                (late.isEmpty() ? bytes : late).append(frame + frame);
                continue;
            }
            if (fault == FrameFault::Cut)
                // A frame without payload is cut inside its header.
                bytes.append(frame.left(frame.size() > 4 ? 4 + (frame.size() - 4) / 2 : 2));
            else if (fault == FrameFault::OtherCommand)
                bytes.append(encodeFrame(m_linkType, 1, m_faults.otherAnswer));
            else if (fault == FrameFault::OtherLink)
                bytes.append(char(m_linkType == 'u' ? 'b' : 'u') + frame.mid(1));
            else if (fault == FrameFault::Unacknowledged)
                bytes.append(encodeFrame(m_linkType, 255, QByteArray()));
            else if (fault == FrameFault::Refused)
                bytes.append(encodeFrame(m_linkType, 1, QByteArray::fromHex("0804")));
            else if (fault == FrameFault::OtherTag) {
                QByteArray payload = f.payload;
                if (payload.size() >= 2)
                    payload[1] = char(~quint8(payload[1]));
                bytes.append(encodeFrame(m_linkType, f.status, payload));
            }
            break;
        }
        (late.isEmpty() ? bytes : late).append(frame);
    }
    // What goes at its time first: in order, a late frame would otherwise hold back the
    // frames before it.
    if (m_faults.splitChunk > 0) {
        // Ten bytes with chunk 4, delay 5 and gap 2 go as 4, 4 and 2 bytes after 5, 7 and 9 ms.
        int delay = m_faults.delayMs;
        for (int i = 0; i < bytes.size(); i += m_faults.splitChunk) {
            schedule(bytes.mid(i, m_faults.splitChunk), delay);
            delay += m_faults.splitGapMs;
        }
    } else if (!bytes.isEmpty()) {
        schedule(bytes, m_faults.delayMs);
    }
    if (!late.isEmpty())
        schedule(late, m_faults.delayMs + m_faults.lateMs);
}

void DeviceEmulator::relayAnswer(const QList<Frame> &frames)
{
    // Taken off the list for None too: a lost answer uses up its turn.
    const RelayAnswer planned = m_faults.relay.takeFirst();
    QByteArray bytes;
    for (const Frame &f : frames)
        bytes.append(encodeFrame(m_linkType, f.status, f.payload));
    switch (planned.kind) {
    case RelayAnswer::Whole: break;
    case RelayAnswer::Cut: bytes = bytes.left(qMax(2, bytes.size() / 2)); break;
    case RelayAnswer::Twice: bytes += bytes; break;
    case RelayAnswer::None: return;
    }
    if (bytes.isEmpty())
        return;
    // Every answer after it waits behind it.
    m_faults.inOrder = true;
    if (planned.afterNextRequest) {
        m_heldAnswer = bytes;
        m_heldDelayMs = planned.delayMs;
        return;
    }
    // With 100 ms on the clock, an answer still pending for 250 and a delay of 50, this one is due
    // at 300, so schedule() gets 200.
    const qint64 now = m_clock.elapsed();
    const qint64 from = m_pending > 0 ? qMax(now, m_lastDueMs) : now;
    schedule(bytes, int(from + planned.delayMs - now));
}

void DeviceEmulator::faultResponseFrame(FrameFault fault, int ahead, int lateMs)
{
    m_faults.frameFault = fault;
    // A frame number counted from 0: after 7 frames, ahead 1 waits for number 8. A second call
    // replaces a fault that has not struck yet.
    m_faults.frameFaultAt = m_framesSent + ahead;
    m_faults.lateMs = lateMs;
}

void DeviceEmulator::sendRaw(const QByteArray &bytes)
{
    schedule(bytes, m_faults.delayMs);
}

void DeviceEmulator::schedule(const QByteArray &bytes, int delayMs)
{
    const qint64 now = m_clock.elapsed();
    qint64 due = now + delayMs;
    // A millisecond after the one before: timers due together may fire in any order.
    if (m_faults.inOrder && m_pending > 0)
        due = qMax(due, m_lastDueMs + 1);
    m_lastDueMs = qMax(m_lastDueMs, due);
    delayMs = int(due - now);
    ++m_pending;
    // reconnect() clears m_dropped but leaves the generation as it is, so bytes from before a drop
    // stay off the new connection.
    const quint64 generation = m_generation;
    QPointer<DeviceEmulator> self(this);
    // Precise: a coarse timer may fire after a shorter one started later.
    QTimer::singleShot(delayMs, Qt::PreciseTimer, this, [self, bytes, generation]() {
        if (!self)
            return;
        // Counted down before the drop check, so that cancelled answers leave the pending count
        // too.
        --self->m_pending;
        // Answers scheduled before a drop never arrive.
        if (self->m_dropped || generation != self->m_generation)
            return;
        emit self->bytesReady(bytes);
    });
}

void DeviceEmulator::dropLink()
{
    if (m_dropped)
        return;
    // Set before the signal goes out: a slot that calls dropLink() again returns at once.
    m_dropped = true;
    ++m_generation;
    m_input.clear();
    m_heldAnswer.clear();
    emit linkDropped();
}

void DeviceEmulator::reconnect()
{
    m_dropped = false;
    m_input.clear();
}
