/*
 * Puts an emulator behind a pseudo-terminal that a program can open like a serial port. Bytes read
 * from the master go to toDevice(), and answers come back through toTool() into m_out, which
 * writeMaster() empties as far as the kernel accepts. When m_lineBaud is above zero, both
 * directions first wait in paced queues that pump() releases by the clock. An m_master of -1 means
 * there is no terminal.
 */
#include "support/EmulatorPty.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include "support/DeviceEmulator.h"

EmulatorPty::EmulatorPty(DeviceEmulator *emulator, QObject *parent)
    : QObject(parent), m_emulator(emulator)
{
    m_clock.start();
    m_pacer.setTimerType(Qt::PreciseTimer);
    m_pacer.setInterval(1);
    connect(&m_pacer, &QTimer::timeout, this, &EmulatorPty::pump);

    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return;
    // The slave can be opened only after both calls succeed.
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        ::close(m_master);
        m_master = -1;
        return;
    }
    m_slaveName = QString::fromLocal8Bit(ptsname(m_master));
    // onMasterReadable() reads until nothing is left; on a blocking descriptor that last read
    // would stall the event loop.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);

    // Holding the slave open keeps the master readable after the tool closes
    // its port; raw settings keep the line from echoing before the tool opens it.
    m_slaveHold = ::open(m_slaveName.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (m_slaveHold >= 0) {
        termios tio;
        if (tcgetattr(m_slaveHold, &tio) == 0) {
            cfmakeraw(&tio);
            tcsetattr(m_slaveHold, TCSANOW, &tio);
        }
    }

    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &EmulatorPty::onMasterReadable);
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    // A terminal with room is always writable, so this notifier would fire without pause;
    // writeMaster() turns it on only while bytes are left over.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &EmulatorPty::writeMaster);

    if (emulator) {
        connect(emulator, &DeviceEmulator::bytesReady, this, &EmulatorPty::toTool);
        connect(emulator, &DeviceEmulator::linkDropped, this, &EmulatorPty::hangUp);
    }
}

EmulatorPty::~EmulatorPty()
{
    hangUp();
}

void EmulatorPty::hangUp()
{
    // Runs on a dropped link and again from the destructor; the reset members make the second run
    // harmless. The notifiers go before the descriptor they watch is closed.
    m_pacer.stop();
    delete m_readNotifier;
    m_readNotifier = nullptr;
    delete m_writeNotifier;
    m_writeNotifier = nullptr;
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
    if (m_slaveHold >= 0)
        ::close(m_slaveHold);
    m_slaveHold = -1;
}

int EmulatorPty::lineSpeed() const
{
    // Terminal settings belong to the terminal, not to one descriptor, so the held slave shows
    // what the tool has set. The result is -1 without a terminal and 0 for a speed not listed.
    termios tio;
    if (m_slaveHold < 0 || tcgetattr(m_slaveHold, &tio) != 0)
        return -1;
    switch (cfgetospeed(&tio)) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
    }
}

bool EmulatorPty::isRaw8N1() const
{
    termios tio;
    if (m_slaveHold < 0 || tcgetattr(m_slaveHold, &tio) != 0)
        return false;
    return (tio.c_cflag & CSIZE) == CS8 && !(tio.c_cflag & PARENB) && !(tio.c_cflag & CSTOPB)
        && !(tio.c_lflag & (ICANON | ECHO));
}

bool EmulatorPty::isIdle() const
{
    // Covers both paced queues and the unwritten rest, but not bytes the kernel already holds for
    // the tool.
    return m_inbound.isEmpty() && m_outbound.isEmpty() && m_out.isEmpty();
}

void EmulatorPty::onMasterReadable()
{
    char chunk[512];
    for (;;) {
        const ssize_t n = ::read(m_master, chunk, sizeof chunk);
        if (n > 0) {
            const QByteArray bytes(chunk, int(n));
            m_received.append(bytes);
            emit bytesFromTool(bytes);
            if (m_lineBaud > 0)
                enqueue(m_inbound, bytes);
            else
                toDevice(bytes);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A lasting error would make the notifier fire again and again. It can be null here,
        // because a link dropped while the bytes were handled has run hangUp().
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && m_readNotifier)
            m_readNotifier->setEnabled(false);
        return;
    }
}

void EmulatorPty::toDevice(const QByteArray &bytes)
{
    if (m_emulator)
        m_emulator->feed(bytes);
}

void EmulatorPty::toTool(const QByteArray &bytes)
{
    if (m_master < 0)
        return;
    if (m_lineBaud > 0) {
        enqueue(m_outbound, bytes);
        return;
    }
    m_out.append(bytes);
    writeMaster();
}

void EmulatorPty::writeToTool(const QByteArray &bytes)
{
    // Skips the pacing, so these bytes overtake answers still waiting in m_outbound.
    m_out.append(bytes);
    writeMaster();
}

void EmulatorPty::enqueue(PacedBytes &queue, const QByteArray &bytes)
{
    // The timer runs only while something is queued; pump() stops it when both queues are empty.
    queue.append(bytes, m_lineBaud, m_clock.nsecsElapsed());
    if (!m_pacer.isActive())
        m_pacer.start();
}

void EmulatorPty::pump()
{
    const QByteArray inbound = m_inbound.takeDue(m_clock.nsecsElapsed());
    if (!inbound.isEmpty())
        toDevice(inbound);
    // Taken after the inbound bytes were delivered, which may have queued an answer or closed the
    // master; hence the check on m_master.
    const QByteArray outbound = m_outbound.takeDue(m_clock.nsecsElapsed());
    if (!outbound.isEmpty() && m_master >= 0) {
        m_out.append(outbound);
        writeMaster();
    }
    // Tested last, so an answer queued during this tick keeps the timer running.
    if (m_inbound.isEmpty() && m_outbound.isEmpty())
        m_pacer.stop();
}

void EmulatorPty::writeMaster()
{
    while (!m_out.isEmpty() && m_master >= 0) {
        const ssize_t n = ::write(m_master, m_out.constData(), size_t(m_out.size()));
        if (n > 0) {
            m_out.remove(0, int(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Usually the terminal is full. The unwritten rest stays in m_out, in order, and the write
        // notifier resumes here when there is room.
        break;
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_out.isEmpty());
}
