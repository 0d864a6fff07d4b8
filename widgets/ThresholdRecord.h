#ifndef THRESHOLDRECORD_H
#define THRESHOLDRECORD_H

#include <QByteArray>

// Alarm threshold of one measured quantity, 8 bytes:
// high, low, hysteresis (16-bit LE, displayed value x the page's scale),
// duration (0 = threshold off) and fast transmission period in minutes (0 = off).
// Quantities that are never negative use the 16-bit fields unsigned.
class ThresholdRecord
{
public:
    enum { Size = 8 };

    qint32 high = 0;
    qint32 low = 0;
    qint32 hysteresis = 0;
    quint8 duration = 0;
    quint8 fastPeriod = 0;

    // Values outside the 16-bit range of the chosen signedness are clamped.
    QByteArray toBytes(bool isSigned = true) const;
    // False, and nothing changed, unless the value has exactly Size bytes.
    static bool fromBytes(const QByteArray &bytes, ThresholdRecord *out, bool isSigned = true);
    // The record that `bytes` hold: bytes missing from a short record read as 0, bytes
    // past the record are not read.
    static ThresholdRecord read(const QByteArray &bytes, bool isSigned = true);

    // Displayed value to field, rounded to the nearest integer: 2.3 at x100 is 230.
    static qint32 toScaled(double value, double scale);
    static double fromScaled(qint32 field, double scale);

    bool operator==(const ThresholdRecord &o) const
    {
        return high == o.high && low == o.low && hysteresis == o.hysteresis
            && duration == o.duration && fastPeriod == o.fastPeriod;
    }

protected:
    static void put16(QByteArray &b, int offset, qint32 value, bool isSigned);
    static qint32 get16(const QByteArray &b, int offset, bool isSigned);
    void encodeCommon(QByteArray &b, bool isSigned) const;
    void decodeCommon(const QByteArray &b, bool isSigned);
};

#endif
