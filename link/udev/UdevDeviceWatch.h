#ifndef UDEVDEVICEWATCH_H
#define UDEVDEVICEWATCH_H

#include "link/DeviceWatch.h"

struct udev;
struct udev_monitor;

// Watches udev's reports on tty and hidraw devices. The monitor's socket is read
// without blocking when a link asks, so nothing wakes the program in between.
class UdevDeviceWatch : public DeviceWatch
{
public:
    // Null when udev does not run here (a container): its monitor would stay silent.
    static std::unique_ptr<DeviceWatch> create();
    ~UdevDeviceWatch() override;

protected:
    bool takeReports() override;

private:
    UdevDeviceWatch(udev *context, udev_monitor *monitor);

    udev *m_udev;
    udev_monitor *m_monitor;
};

#endif
