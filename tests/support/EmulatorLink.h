#ifndef EMULATORLINK_H
#define EMULATORLINK_H

#include <QString>
#include <QStringList>
#include <memory>

class Comm;
class DeviceEmulator;
class EmulatorPty;
class HidEmulatorDevice;

// The program's own link to an emulated device, over one of the transports a device
// is reached by: "serial" (the serial link on a pseudo-terminal), "hid" (the HID link
// on the fake hidapi) or "ble" (the Bluetooth LE link on the fake backend). The
// emulator speaks the transport's link type (linkTypeOf). The link is opened; comm()
// is null when that failed.
class EmulatorLink
{
public:
    EmulatorLink(DeviceEmulator *device, const QString &transport);
    ~EmulatorLink();
    EmulatorLink(const EmulatorLink &) = delete;
    EmulatorLink &operator=(const EmulatorLink &) = delete;

    static QStringList transports() { return {"serial", "hid", "ble"}; }
    static quint8 linkTypeOf(const QString &transport);

    Comm *comm() const { return m_comm.get(); }
    // Waits until the answers the emulator still owes have arrived (late ones too), so
    // that the next request's write discards what no read took.
    void settle();
    // The device leaves and comes back, and the link opens again: a new connection where
    // nothing sent before is answered. False where the transport cannot (serial).
    bool reconnect();
    // The device on the fake HID bus; null on the other transports.
    HidEmulatorDevice *hidDevice() const { return m_hid.get(); }

private:
    DeviceEmulator *m_device;
    std::unique_ptr<EmulatorPty> m_pty;
    std::unique_ptr<HidEmulatorDevice> m_hid;
    std::unique_ptr<Comm> m_comm;
};

#endif
