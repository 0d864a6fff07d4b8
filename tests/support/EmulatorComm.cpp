/*
 * Passes bytes between a caller and an emulator through one receive buffer. write() feeds the
 * request to the emulator, bytesReady brings the answer to inject(), and read() takes it from
 * m_rx. incoming() wakes a waiting read() both for new bytes and for a dropped link, so the state
 * must be updated before it is emitted. Reads and writes return -1 until open() has succeeded.
 */
#include "support/EmulatorComm.h"

#include "support/EmulatedDevice.h"

#include <QEventLoop>
#include <QTimer>

#include "support/DeviceEmulator.h"

int EmulatorComm::s_live = 0;

EmulatorComm::EmulatorComm(DeviceEmulator *emulator, quint8 linkType)
    : Comm(emulator ? emulator->linkType() : linkType), m_emulator(emulator)
{
    ++s_live;
    if (emulator) {
        connect(emulator, &DeviceEmulator::bytesReady, this, &EmulatorComm::inject);
        connect(emulator, &DeviceEmulator::linkDropped, this, [this]() {
            m_broken = true;
            m_open = false;
            emit incoming();
        });
    }
}

EmulatorComm::~EmulatorComm()
{
    --s_live;
}

bool EmulatorComm::open()
{
    if (m_openFails || (m_emulator && m_emulator->isDropped()))
        return false;
    // A link the device dropped comes back as a new connection.
    connectionOpened(!m_opened || m_broken);
    // Set only after connectionOpened() has used the old values: it gets true on the first open
    // and after a drop, false after a plain close().
    m_opened = true;
    m_open = true;
    m_broken = false;
    EmulatedDevice::teachIdentityOf(m_emulator.data(), this);
    return true;
}

int EmulatorComm::close()
{
    if (!m_open)
        return -1;
    m_open = false;
    return 0;
}

void EmulatorComm::inject(const QByteArray &bytes)
{
    m_rx.append(bytes);
    emit incoming();
}

int EmulatorComm::read(quint8 *buffer, int length, int timeoutMs, bool dropLinkOnTimeout)
{
    if (!m_open)
        return -1;
    if (length <= 0)
        return 0;
    if (m_rx.size() < length) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(this, &EmulatorComm::incoming, &loop, [&]() {
            // A partial answer does not end the wait. If 5 of 8 bytes arrive before the timeout,
            // read() returns 5.
            if (m_rx.size() >= length || !m_open)
                loop.quit();
        });
        timer.start(timeoutMs);
        loop.exec();
    }
    // A link lost during the wait gives -1 even when some bytes had already arrived.
    if (!m_open)
        return -1;
    const int n = qMin(length, m_rx.size());
    memcpy(buffer, m_rx.constData(), size_t(n));
    m_rx.remove(0, n);
    if (n < length && dropLinkOnTimeout)
        m_open = false;
    return n;
}

int EmulatorComm::write(const quint8 *buffer, int length)
{
    if (!m_open || m_writeFails)
        return -1;
    // An answer nobody read must never pass for the answer to this request.
    if (dropsInputOnWrite())
        m_rx.clear();
    const QByteArray bytes(reinterpret_cast<const char *>(buffer), length);
    m_writes.append(bytes);
    if (m_emulator)
        m_emulator->feed(bytes);
    emit written(bytes);
    return length;
}
