/*
 * Puts the retry count in byte 0 and the period in byte 1, and checks the length before reading
 * either back.
 */
#include "widgets/RepeatFrameRecord.h"

QByteArray RepeatFrameRecord::toBytes() const
{
    QByteArray b(Size, '\0');
    b[0] = char(retries);
    b[1] = char(periodMinutes);
    return b;
}

RepeatFrameRecord RepeatFrameRecord::fromBytes(const QByteArray &bytes)
{
    RepeatFrameRecord r;
    if (bytes.size() > 0)
        r.retries = quint8(bytes.at(0));
    if (bytes.size() > 1)
        r.periodMinutes = quint8(bytes.at(1));
    return r;
}
