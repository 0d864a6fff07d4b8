#ifndef WAITINGDEVICE_H
#define WAITINGDEVICE_H

#include <QObject>

#include <functional>
#include <memory>

#include "device/OrqObject.h"
#include "support/EmulatedDevice.h"
#include "support/LateAnswer.h"

class HidEmulatorDevice;

// A device of a catalogue identity on the fake HID bus, read by the page the program's
// own HID factory makes for it. The user acts while that page waits: the next request a
// test names is answered late, and the test's act runs as the user's input does, from
// the event loop the link turns during its wait.
//
//   WaitingDevice d(25, 0x300, 14, store);
//   d.actDuring(WaitingDevice::isApply, [&] { ...edit a control... });
//   d.page->apply();
class WaitingDevice : public QObject
{
    Q_OBJECT
public:
    // The device holds `store` (buffered values from index 0); its live commands answer
    // zeros. `page` stays null when the factory made none.
    // `prepare`, when given, sets the device up further before the page is made.
    WaitingDevice(int orqType, int orqRev, int nebType, int orqSubType,
                  const QList<OrqParam> &store,
                  const std::function<void(EmulatedDevice &)> &prepare = nullptr);
    ~WaitingDevice() override;

    using Which = LateAnswer::Which;
    // The next request `which` takes is answered `lateMs` late, `act` running meanwhile.
    void actDuring(Which which, std::function<void()> act, int lateMs = 150)
    {
        m_late.arm(std::move(which), std::move(act), lateMs);
    }
    // Whether the last act ran.
    bool acted() const { return m_late.acted(); }

    // The waits a user acts in: a write of the configuration, a read of it, the factory
    // values restored, a live poll's command.
    static bool isApply(const DeviceEmulator::Request &r);
    static bool isRead(const DeviceEmulator::Request &r);
    static bool isRestore(const DeviceEmulator::Request &r);
    static bool isLive(const DeviceEmulator::Request &r);

    EmulatedDevice dev{'u'};
    std::unique_ptr<OrqObject> page;

private:
    std::unique_ptr<HidEmulatorDevice> m_plug;
    LateAnswer m_late{&dev};
};

#endif
