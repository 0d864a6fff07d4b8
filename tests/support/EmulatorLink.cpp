/*
 * Pairs one of the program's link classes with the emulated transport beneath it. The transport
 * end is set up first, because the link opens against it at once, and a failed open leaves m_comm
 * null as the only sign. An unknown transport name also leaves it null.
 */
#include "support/EmulatorLink.h"

#include "support/EmulatedDevice.h"

#include <QElapsedTimer>
#include <QTest>

#include "link/CommBle.h"
#include "link/CommSerial.h"
#include "link/CommUsbHid.h"
#include "support/DeviceEmulator.h"
#include "support/EmulatorPty.h"
#include "support/FakeBleBackend.h"
#include "support/HidEmulatorDevice.h"

EmulatorLink::EmulatorLink(DeviceEmulator *device, const QString &transport) : m_device(device)
{
    if (transport == "serial") {
        m_pty = std::make_unique<EmulatorPty>(device);
        if (m_pty->isValid()) {
            m_comm = std::make_unique<CommSerial>(m_pty->slaveName());
            if (!m_comm->open())
                m_comm.reset();
        }
    } else if (transport == "hid") {
        m_hid = std::make_unique<HidEmulatorDevice>(device);
        auto *usb = new CommUsbHid;
        m_comm.reset(usb);
        if (!usb->open(HidEmulatorDevice::DefaultVendor, HidEmulatorDevice::DefaultProduct))
            m_comm.reset();
    } else if (transport == "ble") {
        auto *fake = new FakeBleBackend;
        fake->attach(device);
        m_comm = std::make_unique<CommBle>(QStringLiteral("C0:FF:EE:00:00:01"), fake, 300);
        if (!m_comm->open())
            m_comm.reset();
    }
    EmulatedDevice::teachIdentityOf(device, m_comm.get());
}

EmulatorLink::~EmulatorLink()
{
    // The link goes before the transport it runs on, so its peer still exists while it shuts down.
    m_comm.reset();
    m_hid.reset();
    m_pty.reset();
}

quint8 EmulatorLink::linkTypeOf(const QString &transport)
{
    return transport == "ble" ? 'b' : 'u';
}

void EmulatorLink::settle()
{
    QElapsedTimer clock;
    clock.start();
    // Waiting runs the event loop, which lets the answers move. It gives up after 3 seconds, and
    // the last 30 ms let bytes already sent reach the link.
    while ((m_device->pendingAnswers() > 0 || (m_pty && !m_pty->isIdle()))
           && clock.elapsed() < 3000)
        QTest::qWait(10);
    QTest::qWait(30);
}

bool EmulatorLink::reconnect()
{
    if (!m_comm || m_pty)
        return false;
    if (m_hid) {
        // The link has to notice the loss before the device returns.
        m_hid->unplug();
        // As the window's poll would: the device is seen gone.
        if (m_comm->isOpen())
            return false;
        m_hid->plug();
    } else {
        m_device->dropLink();
        m_device->reconnect();
    }
    return m_comm->open();
}
