/*
 * Caches the enumeration of HID devices and answers lookups by identifiers or path from it. The
 * lookups go through currentEntries, which enumerates again when DeviceWatch calls the list stale,
 * or once per look while it is empty. Readings are numbered, so a caller can tell whether a path
 * stayed listed between two of them.
 */
#include "link/HidDeviceList.h"

#include <QHash>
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
    // An empty list may be a failed one: it is read again at the next look.
    quint64 emptyAtLook = 0;
    quint64 readings = 0;
    QHash<QByteArray, quint64> since;
};

Listing &listing()
{
    static Listing current;
    return current;
}

const QVector<Entry> &currentEntries()
{
    Listing &l = listing();
    const bool stale = DeviceWatch::isStale(&l.seen);
    if (stale || (l.entries.isEmpty() && l.emptyAtLook != DeviceWatch::look())) {
        l.entries.clear();
        hid_device_info *all = hid_enumerate(0, 0);
        for (const hid_device_info *d = all; d; d = d->next) {
            if (d->path)
                l.entries.append({d->vendor_id, d->product_id, QByteArray(d->path)});
        }
        hid_free_enumeration(all);
        l.emptyAtLook = DeviceWatch::look();
        ++l.readings;
        // A path still listed keeps its number, a new one gets this reading's: seen at 3, missing
        // at 4 and back at 5, it has 5. An empty reading drops all numbers.
        QHash<QByteArray, quint64> since;
        for (const Entry &e : qAsConst(l.entries))
            since.insert(e.path, l.since.value(e.path, l.readings));
        l.since.swap(since);
    }
    return l.entries;
}
} // namespace

QByteArray HidDeviceList::firstPath(quint16 vendorId, quint16 productId)
{
    for (const Entry &e : currentEntries()) {
        if (e.vendorId == vendorId && e.productId == productId)
            return e.path;
    }
    return QByteArray();
}

HidDeviceList::Presence HidDeviceList::presence(const QByteArray &path, quint16 vendorId,
                                                quint16 productId)
{
    const QVector<Entry> &entries = currentEntries();
    if (entries.isEmpty())
        return Unknown;
    for (const Entry &e : entries) {
        // The path under other identifiers belongs to another device, so the one asked for is
        // absent.
        if (e.path == path)
            return e.vendorId == vendorId && e.productId == productId ? Listed : Absent;
    }
    return Absent;
}

quint64 HidDeviceList::readings()
{
    // Does not refresh the list: the number is that of the last reading made by a lookup.
    return listing().readings;
}

quint64 HidDeviceList::listedSince(const QByteArray &path)
{
    currentEntries();
    return listing().since.value(path, 0);
}

bool HidDeviceList::listed(const QByteArray &path)
{
    const QVector<Entry> &entries = currentEntries();
    // An empty list proves nothing, so the path still counts as listed.
    if (entries.isEmpty())
        return true;
    for (const Entry &e : entries) {
        if (e.path == path)
            return true;
    }
    return false;
}
