/*
 * Carries bytes both ways between the tool and a receiver through two paced queues, which pump()
 * empties every millisecond while either holds something. Bytes from the tool first go through
 * pass(), which follows the frames in them, however they are split over calls, to damage one byte
 * or send a stray answer back. What pass() has seen also decides whether fromReceiver() delays an
 * answer.
 */
#include "support/YmodemRelay.h"

#include "support/EmulatorPty.h"
#include "support/YmodemBootloader.h"
#include "support/YmodemReceiver.h"

namespace {
constexpr char Soh = 0x01;
constexpr char Stx = 0x02;
constexpr char Eot = 0x04;
// The data byte a spoilt copy carries wrong.
constexpr int SpoiltOffset = 3 + 10;
}

YmodemRelay::YmodemRelay(int baud, QObject *parent)
    : QObject(parent), m_baud(baud)
{
    m_clock.start();
    m_pacer.setTimerType(Qt::PreciseTimer);
    m_pacer.setInterval(1);
    connect(&m_pacer, &QTimer::timeout, this, &YmodemRelay::pump);
}

void YmodemRelay::connectEnds(EmulatorPty *pty, YmodemReceiver *rb)
{
    connect(pty, &EmulatorPty::bytesFromTool, this, &YmodemRelay::fromTool);
    connect(this, &YmodemRelay::toReceiver, rb, &YmodemReceiver::feed);
    connect(rb, &YmodemReceiver::toSender, this, &YmodemRelay::fromReceiver);
    connect(this, &YmodemRelay::toTool, pty, &EmulatorPty::writeToTool);
}

void YmodemRelay::connectEnds(EmulatorPty *pty, YmodemBootloader *receiver)
{
    connect(pty, &EmulatorPty::bytesFromTool, this, &YmodemRelay::fromTool);
    connect(this, &YmodemRelay::toReceiver, receiver, &YmodemBootloader::feed);
    connect(receiver, &YmodemBootloader::toSender, this, &YmodemRelay::fromReceiver);
    connect(this, &YmodemRelay::toTool, pty, &EmulatorPty::writeToTool);
}

void YmodemRelay::fromTool(const QByteArray &bytes)
{
    enqueue(m_inbound, pass(bytes));
}

void YmodemRelay::fromReceiver(const QByteArray &bytes)
{
    // m_lastWasBlock tells of the last frame the tool has written, which may still be queued on
    // its way to the receiver.
    if (m_answerDelayMs > 0 && m_lastWasBlock) {
        QTimer::singleShot(m_answerDelayMs, Qt::PreciseTimer, this,
                           [this, bytes]() { enqueue(m_outbound, bytes); });
        return;
    }
    enqueue(m_outbound, bytes);
}

void YmodemRelay::enqueue(PacedBytes &queue, const QByteArray &bytes)
{
    queue.append(bytes, m_baud, m_clock.nsecsElapsed());
    if (!m_pacer.isActive())
        m_pacer.start();
}

void YmodemRelay::pump()
{
    const QByteArray inbound = m_inbound.takeDue(m_clock.nsecsElapsed());
    if (!inbound.isEmpty())
        emit toReceiver(inbound);
    const QByteArray outbound = m_outbound.takeDue(m_clock.nsecsElapsed());
    if (!outbound.isEmpty())
        emit toTool(outbound);
    // enqueue() starts the timer again with the next bytes.
    if (m_inbound.isEmpty() && m_outbound.isEmpty())
        m_pacer.stop();
}

QByteArray YmodemRelay::pass(QByteArray bytes)
{
    for (int i = 0; i < bytes.size(); ++i) {
        if (m_frame.isEmpty()) {
            const char first = bytes.at(i);
            // The first byte fixes the length: 133 or 1029 for a block, and 1 for anything else,
            // so a control byte is a complete frame by itself.
            m_frameLength = first == Soh ? 128 + 5 : first == Stx ? 1024 + 5 : 1;
        }
        // The first copy of the block to spoil, once its number has gone by.
        if (m_frame.size() == SpoiltOffset && m_frameLength > 1 && !m_spoilDone
            && quint8(m_frame.at(1)) == m_spoil && !m_framesSeen.contains(m_spoil)) {
            // The XOR changes the byte whatever its value (0x00 becomes 0x5A), so the block's CRC
            // no longer fits. The block number has already passed untouched.
            bytes[i] = char(bytes.at(i) ^ 0x5A);
            m_spoilDone = true;
        }
        m_frame.append(bytes.at(i));
        if (m_frame.size() < m_frameLength)
            continue;
        int key = Nobody;
        if (m_frameLength > 1)
            key = quint8(m_frame.at(1));
        else if (m_frame.at(0) == Eot)
            key = EndOfFile;
        // The test for Nobody keeps other single bytes from matching a relay with no stray set.
        // Keys are 8-bit block numbers: block 259 has key 3 and counts as another copy of block 3.
        if (key != Nobody && key == m_strayAfter && !m_framesSeen.contains(key) && !m_strayDone) {
            // As soon as the tool has written the frame: ahead of whatever the receiver
            // answers to it, while the frame is still on its way.
            enqueue(m_outbound, m_stray);
            m_strayDone = true;
        }
        if (key != Nobody)
            m_framesSeen.insert(key);
        // A block of 128 bytes or a control byte clears this, so the answers that follow are not
        // delayed.
        m_lastWasBlock = m_frameLength == 1024 + 5;
        m_frame.clear();
    }
    return bytes;
}
