#ifndef LEDZONERECORD_H
#define LEDZONERECORD_H

#include <QByteArray>

// The air-quality LED zones parameter: lower bounds of the CO2 zones in ppm,
// carried in units of 10 ppm. Firmware up to 0x106 has four zones (excellent,
// good, medium, bad); later firmware has no good zone.
class LedZoneRecord
{
public:
    enum Layout { FourZones, ThreeZones };

    static constexpr int Size = 4;
    static constexpr int LastFourZoneRevision = 0x106;

    static Layout layoutFor(int orqRev)
    {
        return orqRev > LastFourZoneRevision ? ThreeZones : FourZones;
    }

    LedZoneRecord() = default;
    LedZoneRecord(Layout layout, int goodLower, int mediumLower, int badLower)
        : layout(layout), goodLower(goodLower), mediumLower(mediumLower), badLower(badLower)
    {
    }

    // False, with `out` untouched, unless the record has exactly 4 bytes.
    static bool fromBytes(const QByteArray &record, Layout layout, LedZoneRecord *out);
    // Each bound divided by 10, the remainder dropped.
    QByteArray toBytes() const;

    bool operator==(const LedZoneRecord &o) const
    {
        return layout == o.layout && goodLower == o.goodLower && mediumLower == o.mediumLower
            && badLower == o.badLower;
    }
    bool operator!=(const LedZoneRecord &o) const { return !(*this == o); }

    Layout layout = FourZones;
    int goodLower = 0;   // not carried with three zones
    int mediumLower = 0;
    int badLower = 0;    // the 16-bit count times 10, kept in 16 bits as the device does
};

#endif
