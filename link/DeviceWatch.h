#ifndef DEVICEWATCH_H
#define DEVICEWATCH_H

#include <QtGlobal>
#include <memory>

// Tells the links when the lists of serial ports and HID devices may have changed,
// so that they read those lists again only then: reading them costs thousands of
// file opens, and the poll would do it twice a second. On Linux udev reports the
// changes, or else the device nodes in /dev; where nothing reports them, the lists
// are read each time they are needed.
class DeviceWatch
{
public:
    // While one lives (a poll tick), the system's reports are taken once and serve
    // every list and identifier looked up; rounds nest.
    class Round
    {
    public:
        Round();
        ~Round();
        Round(const Round &) = delete;
        Round &operator=(const Round &) = delete;
    };

    virtual ~DeviceWatch() = default;

    // True when a list read at `*seen` (0: never read) may be out of date; `*seen`
    // then takes the current state, to be kept with the list read now.
    static bool isStale(quint64 *seen);
    // Number of the current look at the system's reports (one a round): a list that
    // could not be read is read again at the next look, not at each lookup.
    static quint64 look();
    // A port or device came or went (for what the system does not report itself).
    static void changed();
    // Replaces the system's watch; null reads the lists each time.
    static void install(std::unique_ptr<DeviceWatch> watch);

protected:
    // Takes the reports the system has pending: true when one tells of a port or
    // device that came or went, or when reports may have been lost.
    virtual bool takeReports() = 0;

private:
    static DeviceWatch *current();
};

#endif
