/*
 * Keeps one generation number that grows when a port or device may have come or gone. A caller
 * holds the number its list was read at, and isStale compares the two after taking the watch's
 * pending reports. Without a watch each check answers stale.
 */
#include "link/DeviceWatch.h"

#ifdef Q_OS_LINUX
#include "link/udev/DevNodeWatch.h"
#include "link/udev/UdevDeviceWatch.h"
#endif

namespace {
// Starts above the 0 of a list never read.
quint64 generation = 1;
quint64 looks = 0;
bool installed = false;
int roundDepth = 0;
bool takenThisRound = false;
std::unique_ptr<DeviceWatch> &watch()
{
    static std::unique_ptr<DeviceWatch> w;
    return w;
}
}

DeviceWatch *DeviceWatch::current()
{
    if (!installed) {
        installed = true;
#ifdef Q_OS_LINUX
        watch() = UdevDeviceWatch::create();
        // Without udev (a container, a minimal system) the device nodes still tell.
        if (!watch())
            watch() = DevNodeWatch::create();
#endif
    }
    return watch().get();
}

bool DeviceWatch::isStale(quint64 *seen)
{
    DeviceWatch *w = current();
    if (!w) {
        *seen = 0;
        return true;
    }
    // Inside a round only the first check takes the reports; later ones just compare numbers, so
    // several lists can see the same change.
    if (roundDepth == 0 || !takenThisRound) {
        ++looks;
        if (w->takeReports())
            ++generation;
        takenThisRound = roundDepth > 0;
    }
    if (*seen == generation)
        return false;
    *seen = generation;
    return true;
}

quint64 DeviceWatch::look()
{
    return looks;
}

DeviceWatch::Round::Round()
{
    ++roundDepth;
}

DeviceWatch::Round::~Round()
{
    if (--roundDepth == 0)
        takenThisRound = false;
}

void DeviceWatch::changed()
{
    ++generation;
}

void DeviceWatch::install(std::unique_ptr<DeviceWatch> w)
{
    installed = true;
    watch() = std::move(w);
    // A watch installed in mid-round is still asked in that round.
    takenThisRound = false;
    ++generation;
}
