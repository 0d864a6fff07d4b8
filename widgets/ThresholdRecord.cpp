/*
 * Packs alarm limits into a fixed 8-byte form and unpacks them. Both ways go through one pair of
 * common steps and one pair of 16-bit helpers, so an offset changed in the encoding must be
 * changed in the decoding too. The bytes do not say whether they are signed: the caller has to
 * pass the same choice both ways.
 */
#include "widgets/ThresholdRecord.h"

#include <QtGlobal>
#include <cmath>

void ThresholdRecord::put16(QByteArray &b, int offset, qint32 value, bool isSigned)
{
    // Clamped before the split: a signed 40000 is stored as 32767, where its low 16 bits alone
    // would read back as -25536.
    const qint32 v = isSigned ? qBound(-32768, value, 32767) : qBound(0, value, 65535);
    b[offset] = char(v & 0xFF);
    b[offset + 1] = char((v >> 8) & 0xFF);
}

qint32 ThresholdRecord::get16(const QByteArray &b, int offset, bool isSigned)
{
    // Through quint8 first, as a negative char would sign-extend over the other byte: FE FF gives
    // 65534, or -2 when signed.
    const quint16 u = quint16(quint8(b.at(offset)) | (quint16(quint8(b.at(offset + 1))) << 8));
    return isSigned ? qint32(qint16(u)) : qint32(u);
}

void ThresholdRecord::encodeCommon(QByteArray &b, bool isSigned) const
{
    put16(b, 0, high, isSigned);
    put16(b, 2, low, isSigned);
    put16(b, 4, hysteresis, isSigned);
    b[6] = char(duration);
    b[7] = char(fastPeriod);
}

void ThresholdRecord::decodeCommon(const QByteArray &b, bool isSigned)
{
    high = get16(b, 0, isSigned);
    low = get16(b, 2, isSigned);
    hysteresis = get16(b, 4, isSigned);
    duration = quint8(b.at(6));
    fastPeriod = quint8(b.at(7));
}

QByteArray ThresholdRecord::toBytes(bool isSigned) const
{
    QByteArray b(Size, '\0');
    encodeCommon(b, isSigned);
    return b;
}

bool ThresholdRecord::fromBytes(const QByteArray &bytes, ThresholdRecord *out, bool isSigned)
{
    if (!out || bytes.size() != Size)
        return false;
    out->decodeCommon(bytes, isSigned);
    return true;
}

ThresholdRecord ThresholdRecord::read(const QByteArray &bytes, bool isSigned)
{
    QByteArray b = bytes.left(Size);
    b.append(QByteArray(Size - b.size(), '\0'));
    ThresholdRecord r;
    r.decodeCommon(b, isSigned);
    return r;
}

qint32 ThresholdRecord::toScaled(double value, double scale)
{
    // Doubles carry 2.3 as 2.2999..., so a plain cast would lose one unit.
    const double v = std::round(value * scale);
    // True for NaN alone, which has no integer to convert to.
    if (!(v == v))
        return 0;
    return qint32(qBound(-2147483648.0, v, 2147483647.0));
}

double ThresholdRecord::fromScaled(qint32 field, double scale)
{
    return scale != 0 ? double(field) / scale : 0.0;
}
