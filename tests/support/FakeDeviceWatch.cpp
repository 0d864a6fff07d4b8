/*
 * Tells whoever looks whether something was reported since the last look; several reports in
 * between count as one.
 */
#include "support/FakeDeviceWatch.h"

FakeDeviceWatch *FakeDeviceWatch::install()
{
    auto *watch = new FakeDeviceWatch;
    DeviceWatch::install(std::unique_ptr<DeviceWatch>(watch));
    return watch;
}

bool FakeDeviceWatch::takeReports()
{
    ++m_looks;
    const bool pending = m_pending;
    m_pending = false;
    return pending;
}
