#ifndef BATIVTHRESHOLDRECORD_H
#define BATIVTHRESHOLDRECORD_H

#include <QByteArray>

// Threshold of one probe of the two-probe temperature sensor, 9 bytes:
// high, low, hysteresis (signed 16-bit LE, degrees x 100), duration (0 = off),
// fast transmission period in minutes (0 = off), then one byte holding the
// averaging period in minutes (bits 7-4) and the sampling period in seconds (bits 3-0).
class BativThresholdRecord
{
public:
    enum { Size = 9, Scale = 100, MaxNibble = 15 };

    qint16 high = 0;
    qint16 low = 0;
    qint16 hysteresis = 0;
    quint8 duration = 0;
    quint8 fastPeriod = 0;
    quint8 avgPeriod = 0;   // minutes, 0..15
    quint8 avgSampling = 0; // seconds, 0..15

    // The two periods never spill into each other: each is capped at 15.
    QByteArray toBytes() const;
    // False, and nothing changed, unless the value has exactly Size bytes.
    static bool fromBytes(const QByteArray &bytes, BativThresholdRecord *out);

    bool operator==(const BativThresholdRecord &o) const
    {
        return high == o.high && low == o.low && hysteresis == o.hysteresis
            && duration == o.duration && fastPeriod == o.fastPeriod
            && avgPeriod == o.avgPeriod && avgSampling == o.avgSampling;
    }
};

#endif
