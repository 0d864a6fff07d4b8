/*
 * Receives one file over YMODEM as a state machine driven by the bytes passed to feed() and by
 * three timers. take() cuts the collected input into frames and checks them; frame() and
 * endOfFile() then move the state from header through data to closing. Answers go through say(),
 * which queues them with a due time so that they leave in order. Ended and Cancelled are final:
 * input is ignored from then on. start() sends the first call without resetting the state, so an
 * object serves a single transfer.
 */
#include "support/YmodemBootloader.h"

namespace {
constexpr char Soh = 0x01;
constexpr char Stx = 0x02;
constexpr char Eot = 0x04;
constexpr char Ack = 0x06;
constexpr char Nak = 0x15;
constexpr char Cancel = 0x18;
constexpr char Ready = 'C';
constexpr int CallIntervalMs = 1000;
constexpr int MaxCalls = 10;
// A frame that stops coming for this long is dropped and refused.
constexpr int FrameGapMs = 1000;

// CRC-16 with polynomial 0x1021, starting at 0, highest bit first. The single byte 0x01 enters as
// 0x0100, reaches 0x8000 after seven shifts, and the eighth shift gives 0x1021.
quint16 crc16(const QByteArray &data)
{
    quint16 crc = 0;
    for (const char c : data) {
        crc ^= quint16(quint8(c)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}
}

YmodemBootloader::YmodemBootloader(QObject *parent) : QObject(parent)
{
    m_clock.start();
    m_call.setSingleShot(true);
    connect(&m_call, &QTimer::timeout, this, &YmodemBootloader::callAgain);
    m_frameWait.setSingleShot(true);
    connect(&m_frameWait, &QTimer::timeout, this, [this] {
        if (m_input.isEmpty() || m_state == State::Ended || m_state == State::Cancelled)
            return;
        // The partial frame goes as a whole: left in place, its bytes would be completed by the
        // start of the block sent again.
        m_input.clear();
        say(QByteArray(1, Nak));
    });
    m_outTimer.setSingleShot(true);
    m_outTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_outTimer, &QTimer::timeout, this, &YmodemBootloader::sendDue);
}

void YmodemBootloader::start()
{
    m_calls = 1;
    say(QByteArray(1, Ready));
    m_call.start(CallIntervalMs);
}

void YmodemBootloader::callAgain()
{
    // The call already sent by start() or endOfFile() counts as the first, so at most nine more go
    // out from here.
    if ((m_state != State::Header && m_state != State::Closing) || m_calls >= MaxCalls)
        return;
    ++m_calls;
    say(QByteArray(1, Ready));
    m_call.start(CallIntervalMs);
}

void YmodemBootloader::feed(const QByteArray &bytes)
{
    if (m_state == State::Ended || m_state == State::Cancelled)
        return;
    m_input.append(bytes);
    take();
    // Each feed() that leaves a partial frame restarts the wait, so it measures silence and not
    // the length of a frame.
    if (m_input.isEmpty() || m_state == State::Ended || m_state == State::Cancelled)
        m_frameWait.stop();
    else
        m_frameWait.start(FrameGapMs);
}

void YmodemBootloader::take()
{
    while (!m_input.isEmpty() && m_state != State::Ended && m_state != State::Cancelled) {
        const char first = m_input.at(0);
        if (first == Eot) {
            m_input.remove(0, 1);
            endOfFile();
            continue;
        }
        if (first != Soh && first != Stx) {
            // Noise between frames.
            m_input.remove(0, 1);
            continue;
        }
        const int field = first == Soh ? 128 : 1024;
        // Five bytes surround the data: start byte, number, complement and two of CRC, so 133 or
        // 1029 in all. An incomplete frame stays in m_input for the next feed().
        if (m_input.size() < field + 5)
            return;
        const QByteArray block = m_input.left(field + 5);
        m_input.remove(0, field + 5);
        const auto number = quint8(block.at(1));
        const QByteArray data = block.mid(3, field);
        const quint16 crc = quint16(quint8(block.at(field + 3)) << 8 | quint8(block.at(field + 4)));
        // The number and its complement must add up to 0xFF: block 3 comes with 0xFC.
        if (quint8(number + quint8(block.at(2))) != 0xFF || crc16(data) != crc) {
            say(QByteArray(1, Nak));
            continue;
        }
        frame(number, data);
    }
}

void YmodemBootloader::frame(quint8 number, const QByteArray &data)
{
    switch (m_state) {
    case State::Header: {
        if (number != 0) {
            say(QByteArray(1, Nak));
            return;
        }
        const int nameEnd = data.indexOf('\0');
        if (nameEnd <= 0) {
            cancel(QStringLiteral("a closing block before any file"));
            return;
        }
        const int sizeEnd = data.indexOf('\0', nameEnd + 1);
        bool ok = false;
        // The size is the decimal text up to the first space. Text that is no number gives -1, and
        // endOfFile() then cuts nothing.
        m_size = data.mid(nameEnd + 1, sizeEnd - nameEnd - 1).split(' ').value(0).toLongLong(&ok);
        if (!ok)
            m_size = -1;
        m_call.stop();
        m_state = State::Data;
        m_expected = 1;
        say(QByteArray(1, Ack) + Ready);
        return;
    }
    case State::Data:
        if (number == m_expected) {
            m_file.append(data);
            // An 8-bit count, so that it follows the block numbers from 255 back to 0.
            ++m_expected;
            say(QByteArray(1, Ack));
        } else if (number == 0 && m_expected == 1) {
            // The header again: its answer did not come through.
            say(QByteArray(1, Ack) + Ready);
        } else if (number == quint8(m_expected - 1)) {
            // A copy of the block just taken.
            say(QByteArray(1, Ack));
        } else {
            cancel(QStringLiteral("block %1 while block %2 was due").arg(number).arg(m_expected));
        }
        return;
    case State::Closing:
        if (number == 0 && data.at(0) == '\0') {
            m_call.stop();
            m_state = State::Ended;
            say(QByteArray(1, Ack));
        } else {
            cancel(QStringLiteral("block %1 after the end of file").arg(number));
        }
        return;
    case State::Ended:
    case State::Cancelled:
        return;
    }
}

void YmodemBootloader::endOfFile()
{
    if (m_state != State::Data) {
        cancel(m_state == State::Closing ? QStringLiteral("an end of file after the end of file was taken")
                                         : QStringLiteral("an end of file before any header"));
        return;
    }
    if (!m_endRefused) {
        m_endRefused = true;
        say(QByteArray(1, Nak), m_endOfFileAnswerMs);
        return;
    }
    // Removes the padding of the last block: 1500 bytes sent as two blocks of 1024 arrive as 2048
    // and are cut to 1500.
    if (m_size >= 0 && m_file.size() > m_size)
        m_file.truncate(int(m_size));
    m_state = State::Closing;
    say(QByteArray(1, Ack), m_endOfFileAnswerMs);
    // Given no delay of its own, yet it cannot overtake the delayed Ack: say() moves it to the
    // Ack's due time.
    say(QByteArray(1, Ready));
    m_calls = 1;
    m_call.start(m_endOfFileAnswerMs + CallIntervalMs);
}

void YmodemBootloader::cancel(const QString &why)
{
    m_fault = why;
    m_state = State::Cancelled;
    m_call.stop();
    say(QByteArray(2, Cancel));
}

void YmodemBootloader::say(const QByteArray &bytes, int delayMs)
{
    qint64 due = m_clock.elapsed() + delayMs;
    if (!m_outbox.isEmpty())
        due = qMax(due, m_outbox.last().first);
    m_outbox.append({due, bytes});
    sendDue();
}

void YmodemBootloader::sendDue()
{
    // An answer that is due leaves inside the call to say(). It is taken off the queue before the
    // signal goes out, so a slot that feeds more bytes cannot send it twice.
    while (!m_outbox.isEmpty() && m_outbox.first().first <= m_clock.elapsed())
        emit toSender(m_outbox.takeFirst().second);
    if (!m_outbox.isEmpty())
        m_outTimer.start(int(qMax<qint64>(0, m_outbox.first().first - m_clock.elapsed())));
}
