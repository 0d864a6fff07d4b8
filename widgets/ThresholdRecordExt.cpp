/*
 * Adds a 16-bit little-endian number and a flag byte behind the 8 common ones; Size means 11 here,
 * hiding the base's 8, so buffer and length check cover the longer form.
 */
#include "widgets/ThresholdRecordExt.h"

QByteArray ThresholdRecordExt::toBytes(bool isSigned) const
{
    QByteArray b(Size, '\0');
    encodeCommon(b, isSigned);
    b[8] = char(deadTime & 0xFF);
    b[9] = char((deadTime >> 8) & 0xFF);
    b[10] = char(delta ? 1 : 0);
    return b;
}

bool ThresholdRecordExt::fromBytes(const QByteArray &bytes, ThresholdRecordExt *out,
                                   bool isSigned)
{
    if (!out || bytes.size() != Size)
        return false;
    out->decodeCommon(bytes, isSigned);
    out->deadTime = quint16(quint8(bytes.at(8)) | (quint16(quint8(bytes.at(9))) << 8));
    out->delta = bytes.at(10) != 0;
    return true;
}
