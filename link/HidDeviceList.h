#ifndef HIDDEVICELIST_H
#define HIDDEVICELIST_H

#include <QByteArray>

// The system's HID devices, listed again only when the device watch says that one
// came or went; a look for a device that is not there costs nothing then.
class HidDeviceList
{
public:
    // Path of the first device with these identifiers, empty when there is none.
    static QByteArray firstPath(quint16 vendorId, quint16 productId);
    // Whether a device is listed at this path.
    static bool listed(const QByteArray &path);
};

#endif
