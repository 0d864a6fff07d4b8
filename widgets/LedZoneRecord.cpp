/*
 * Converts the CO2 zone bounds between ppm and a four-byte record: the layout decides what the
 * first two bytes mean, and the last two hold the bad bound, low byte first.
 */
#include "widgets/LedZoneRecord.h"

#include <QtGlobal>

namespace {

// The nearest ten: the box shows it once the edit ends.
quint8 tens8(int ppm)
{
    // Halves go up: 1004 gives 100, 1005 gives 101; from 2550 on the byte stays at 255.
    return quint8(qBound(0, (ppm + 5) / 10, 0xFF));
}

quint16 tens16(int ppm)
{
    return quint16(qBound(0, (ppm + 5) / 10, 0xFFFF));
}

} // namespace

bool LedZoneRecord::fromBytes(const QByteArray &record, Layout layout, LedZoneRecord *out)
{
    if (record.size() != Size || !out)
        return false;
    const auto b = [&record](int i) { return int(quint8(record.at(i))); };
    LedZoneRecord r;
    r.layout = layout;
    // The cast wraps at 65536: a count of 6554 is 65540 ppm and is kept as 4.
    r.badLower = quint16((b(3) * 256 + b(2)) * 10);
    if (layout == FourZones) {
        r.goodLower = b(0) * 10;
        r.mediumLower = b(1) * 10;
    } else {
        r.mediumLower = b(0) * 10;
    }
    *out = r;
    return true;
}

QByteArray LedZoneRecord::toBytes() const
{
    const quint16 bad = tens16(badLower);
    QByteArray out;
    if (layout == FourZones) {
        out.append(char(tens8(goodLower)));
        out.append(char(tens8(mediumLower)));
    } else {
        out.append(char(tens8(mediumLower)));
        out.append(char(0));
    }
    out.append(char(bad & 0xFF));
    out.append(char(bad >> 8));
    return out;
}
