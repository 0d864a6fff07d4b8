#include "link/HidDeviceList.h"

#include <QVector>

#include <hidapi/hidapi.h>

#include "link/DeviceWatch.h"

namespace {
struct Entry
{
    quint16 vendorId;
    quint16 productId;
    QByteArray path;
};

struct Listing
{
    QVector<Entry> entries;
    quint64 seen = 0;
};

const QVector<Entry> &entries()
{
    static Listing listing;
    if (DeviceWatch::isStale(&listing.seen)) {
        listing.entries.clear();
        hid_device_info *all = hid_enumerate(0, 0);
        for (const hid_device_info *d = all; d; d = d->next) {
            if (d->path)
                listing.entries.append({d->vendor_id, d->product_id, QByteArray(d->path)});
        }
        hid_free_enumeration(all);
    }
    return listing.entries;
}
}

QByteArray HidDeviceList::firstPath(quint16 vendorId, quint16 productId)
{
    for (const Entry &e : entries()) {
        if (e.vendorId == vendorId && e.productId == productId)
            return e.path;
    }
    return QByteArray();
}

bool HidDeviceList::listed(const QByteArray &path)
{
    for (const Entry &e : entries()) {
        if (e.path == path)
            return true;
    }
    return false;
}
