/*
 * Packs and unpacks the logging parameter in its two layouts. Samples and depth are stored less
 * one, and the period word comes last, low byte first.
 */
#include "widgets/DataLoggingRecord.h"

namespace {

// An empty record therefore reads as 1 sample, depth 1 and period word 0.
quint8 byteAt(const QByteArray &record, int i)
{
    return i < record.size() ? quint8(record.at(i)) : 0;
}

} // namespace

DataLoggingRecord DataLoggingRecord::fromBytes(const QByteArray &record, bool extended)
{
    DataLoggingRecord r;
    if (extended) {
        r.depth = byteAt(record, 0) + 1;
        r.samples = (byteAt(record, 2) << 8 | byteAt(record, 1)) + 1;
        r.periodWord = quint16(byteAt(record, 4) << 8 | byteAt(record, 3));
    } else {
        const quint8 b0 = byteAt(record, 0);
        // 0x23 gives 4 samples (3 + 1) and depth 3 (2 + 1).
        r.samples = (b0 & 7) + 1;
        r.depth = ((b0 >> 4) & 3) + 1;
        r.periodWord = quint16(byteAt(record, 2) << 8 | byteAt(record, 1));
    }
    return r;
}

QByteArray DataLoggingRecord::toBytes(bool extended) const
{
    QByteArray out;
    if (extended) {
        const quint16 s = quint16(samples - 1);
        out.append(char(quint8(depth - 1)));
        out.append(char(s & 0xFF));
        out.append(char(s >> 8));
    } else {
        // This form has room for 1 to 8 samples and a depth of 1 to 4; the masks keep each out of
        // the other's bits.
        out.append(char((((depth - 1) & 3) << 4) | ((samples - 1) & 7)));
    }
    out.append(char(periodWord & 0xFF));
    out.append(char(periodWord >> 8));
    return out;
}
