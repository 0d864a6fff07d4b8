#ifndef FAKEDEVICEWATCH_H
#define FAKEDEVICEWATCH_H

#include "link/DeviceWatch.h"

// Stands in for udev: a test reports that a device came or went, and counts how
// often the links asked.
class FakeDeviceWatch : public DeviceWatch
{
public:
    // Installs a new fake as the links' watch and returns it (owned by the links).
    static FakeDeviceWatch *install();

    void report() { m_pending = true; }
    int looks() const { return m_looks; }

protected:
    bool takeReports() override;

private:
    bool m_pending = false;
    int m_looks = 0;
};

#endif
