#ifndef DATALOGGINGRECORD_H
#define DATALOGGINGRECORD_H

#include <QByteArray>
#include <QtGlobal>

// The data-logging parameter: statement period word, samples per statement and
// depth of historic. Normal form 3 bytes, extended form (LTE-M) 5 bytes.
class DataLoggingRecord
{
public:
    // Bits of the period word above the 14-bit period (or every-day hour).
    static constexpr quint16 PeriodMask = 0x3FFF;
    static constexpr quint16 OffBit = 0x4000;
    static constexpr quint16 EveryDayBit = 0x8000;

    static constexpr int NormalSize = 3;
    static constexpr int ExtendedSize = 5;

    DataLoggingRecord() = default;
    DataLoggingRecord(quint16 periodWord, int samples, int depth)
        : periodWord(periodWord), samples(samples), depth(depth)
    {
    }

    // Bytes past the end of a short record read as 0, extra bytes are ignored.
    static DataLoggingRecord fromBytes(const QByteArray &record, bool extended);
    QByteArray toBytes(bool extended) const;

    quint16 period() const { return periodWord & PeriodMask; }
    bool isEveryDay() const { return (periodWord & EveryDayBit) != 0; }
    bool isOff() const { return (periodWord & OffBit) != 0; }

    bool operator==(const DataLoggingRecord &o) const
    {
        return periodWord == o.periodWord && samples == o.samples && depth == o.depth;
    }
    bool operator!=(const DataLoggingRecord &o) const { return !(*this == o); }

    quint16 periodWord = 0;
    int samples = 0;
    int depth = 0;
};

#endif
