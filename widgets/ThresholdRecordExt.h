#ifndef THRESHOLDRECORDEXT_H
#define THRESHOLDRECORDEXT_H

#include "widgets/ThresholdRecord.h"

// Extended threshold, 11 bytes: the 8 bytes of ThresholdRecord, then the dead time
// (16-bit LE, minutes) and the delta-mode byte (1 = the limits are deltas).
class ThresholdRecordExt : public ThresholdRecord
{
public:
    enum { Size = 11 };

    quint16 deadTime = 0;
    bool delta = false;

    QByteArray toBytes(bool isSigned = true) const;
    // False, and nothing changed, unless the value has exactly Size bytes.
    static bool fromBytes(const QByteArray &bytes, ThresholdRecordExt *out, bool isSigned = true);

    bool operator==(const ThresholdRecordExt &o) const
    {
        return ThresholdRecord::operator==(o) && deadTime == o.deadTime && delta == o.delta;
    }
};

#endif
