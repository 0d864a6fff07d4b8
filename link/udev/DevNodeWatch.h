#ifndef DEVNODEWATCH_H
#define DEVNODEWATCH_H

#include "link/DeviceWatch.h"

// Where udev does not run, the kernel still adds and removes the device nodes in
// /dev (ttyUSB*, ttyACM*, hidraw*): one look at the folder's change time per
// question tells whether any came or went.
class DevNodeWatch : public DeviceWatch
{
public:
    // Null when there is no /dev to watch.
    static std::unique_ptr<DeviceWatch> create();

protected:
    bool takeReports() override;

private:
    DevNodeWatch() = default;
    bool readState(qint64 *seconds, qint64 *nanoseconds, quint64 *inode) const;

    qint64 m_seconds = 0;
    qint64 m_nanoseconds = 0;
    quint64 m_inode = 0;
};

#endif
