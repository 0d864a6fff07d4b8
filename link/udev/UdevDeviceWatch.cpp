#include "link/udev/UdevDeviceWatch.h"

#ifdef Q_OS_LINUX

#include <libudev.h>

#include <cerrno>
#include <unistd.h>

#include "link/LogCategories.h"

std::unique_ptr<DeviceWatch> UdevDeviceWatch::create()
{
    // udev only sends to its monitors while its daemon runs.
    if (access("/run/udev/control", F_OK) != 0) {
        qCDebug(lcLink) << "udev is not running";
        return nullptr;
    }
    udev *context = udev_new();
    if (!context)
        return nullptr;
    udev_monitor *monitor = udev_monitor_new_from_netlink(context, "udev");
    if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor, "tty", nullptr) < 0
        || udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(monitor) < 0) {
        qCDebug(lcLink) << "no udev monitor";
        if (monitor)
            udev_monitor_unref(monitor);
        udev_unref(context);
        return nullptr;
    }
    return std::unique_ptr<DeviceWatch>(new UdevDeviceWatch(context, monitor));
}

UdevDeviceWatch::UdevDeviceWatch(udev *context, udev_monitor *monitor)
    : m_udev(context), m_monitor(monitor)
{
}

UdevDeviceWatch::~UdevDeviceWatch()
{
    udev_monitor_unref(m_monitor);
    udev_unref(m_udev);
}

bool UdevDeviceWatch::takeReports()
{
    bool any = false;
    // The monitor's socket does not block: each call takes one pending report.
    for (;;) {
        errno = 0;
        udev_device *device = udev_monitor_receive_device(m_monitor);
        if (!device)
            break;
        any = true;
        udev_device_unref(device);
    }
    // Anything but "nothing pending" (an overflow drops reports) counts as a change.
    if (errno != 0 && errno != EAGAIN && errno != EWOULDBLOCK)
        any = true;
    return any;
}

#endif
