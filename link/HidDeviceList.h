#ifndef HIDDEVICELIST_H
#define HIDDEVICELIST_H

#include <QByteArray>

// The system's HID devices, listed again only when the device watch says that one
// came or went; a look for a device that is not there costs nothing then.
class HidDeviceList
{
public:
    enum Presence {
        Absent,
        Listed,
        // The list came back empty: the library says the same when it could not
        // read it, so that tells nothing of one device.
        Unknown
    };

    // Path of the first device with these identifiers, empty when there is none.
    static QByteArray firstPath(quint16 vendorId, quint16 productId);
    // Whether a device with these identifiers is listed at that path.
    static Presence presence(const QByteArray &path, quint16 vendorId, quint16 productId);
    // Counts the times the list was read: a device listed at the same path after a
    // change may be another one.
    static quint64 readings();
    // The reading since which the path is listed without a break, 0 when it is not.
    static quint64 listedSince(const QByteArray &path);
    // Whether a device is listed at this path; true when the list came back empty,
    // which tells nothing of one device.
    static bool listed(const QByteArray &path);
};

#endif
