/*
 * Converts a threshold between its fields and its fixed 9-byte form. Both directions use the same
 * offsets, so a change of layout has to be made in both.
 */
#include "widgets/BativThresholdRecord.h"

#include <QtGlobal>

namespace {
// Going through quint16 keeps the two's complement bits of a negative value: -550 is 0xFDDA and is
// stored as DA FD.
void put16(QByteArray &b, int offset, qint16 v)
{
    b[offset] = char(quint16(v) & 0xFF);
    b[offset + 1] = char((quint16(v) >> 8) & 0xFF);
}

qint16 get16(const QByteArray &b, int offset)
{
    return qint16(quint16(quint8(b.at(offset)) | (quint16(quint8(b.at(offset + 1))) << 8)));
}
} // namespace

QByteArray BativThresholdRecord::toBytes() const
{
    QByteArray b(Size, '\0');
    put16(b, 0, high);
    put16(b, 2, low);
    put16(b, 4, hysteresis);
    b[6] = char(duration);
    b[7] = char(fastPeriod);
    const quint8 avg = qMin<quint8>(avgPeriod, MaxNibble);
    const quint8 sampling = qMin<quint8>(avgSampling, MaxNibble);
    // An averaging period of 10 with a sampling period of 20 gives 0xAF, the 20 being capped at
    // 15.
    b[8] = char((avg << 4) | sampling);
    return b;
}

bool BativThresholdRecord::fromBytes(const QByteArray &bytes, BativThresholdRecord *out)
{
    if (!out || bytes.size() != Size)
        return false;
    out->high = get16(bytes, 0);
    out->low = get16(bytes, 2);
    out->hysteresis = get16(bytes, 4);
    out->duration = quint8(bytes.at(6));
    out->fastPeriod = quint8(bytes.at(7));
    out->avgPeriod = quint8(bytes.at(8)) >> 4;
    out->avgSampling = quint8(bytes.at(8)) & 0x0F;
    return true;
}
