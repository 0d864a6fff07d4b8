/*
 * Simulates the device end of a HID link. Host writes are recorded and passed to the subclass's
 * outputReport(), and queueInput() holds input until takeInput(). Plugging attaches the device to
 * the bus under a new session number and with an empty input queue.
 */
#include "support/FakeHidDevice.h"

#include "support/FakeHidBus.h"

FakeHidDevice::FakeHidDevice(quint16 vendorId, quint16 productId, QObject *parent)
    : QObject(parent), m_vendorId(vendorId), m_productId(productId)
{
    m_path = FakeHidBus::newPath();
    plug();
}

FakeHidDevice::~FakeHidDevice()
{
    unplug();
}

void FakeHidDevice::plug()
{
    if (m_plugged)
        return;
    m_plugged = true;
    ++m_session;
    m_input.clear();
    FakeHidBus::attach(this);
    emit plugChanged(true);
}

void FakeHidDevice::unplug()
{
    if (!m_plugged)
        return;
    m_plugged = false;
    m_input.clear();
    FakeHidBus::detach(this);
    emit plugChanged(false);
}

int FakeHidDevice::write(const QByteArray &report)
{
    m_output.append(report);
    // A planned failure does not reach outputReport(), though the report is recorded. With
    // failWritesAfter(2, -1, 1), two writes pass, the third returns -1, and m_writesLeft becomes
    // -1, so later ones pass.
    if (m_writesLeft == 0 && m_failTimes != 0) {
        if (m_failTimes > 0 && --m_failTimes == 0)
            m_writesLeft = -1;
        return m_failResult;
    }
    if (m_writesLeft > 0)
        --m_writesLeft;
    return outputReport(report);
}

void FakeHidDevice::queueInput(const QByteArray &report)
{
    if (!m_plugged)
        return;
    m_input.enqueue(report);
    emit inputQueued();
}

void FakeHidDevice::failWritesAfter(int reports, int result, int times)
{
    m_writesLeft = reports;
    m_failResult = result;
    m_failTimes = times;
}
