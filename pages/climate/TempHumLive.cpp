/*
 * Turns the raw bytes of a live reading into label text, with one shared decoder for both
 * quantities.
 */
#include "pages/climate/TempHumLive.h"

#include "pages/common/OrqPage.h"

namespace {
const qint16 NoValue = qint16(-32768);

bool hundredths(const QByteArray &reading, double *value)
{
    if (reading.size() != 2)
        return false;
    // Going through quint8 keeps a byte of 0x80 or more from spreading its sign over the other
    // one. Bytes 66 08 give 0x0866 = 2150, hence 21.5.
    const qint16 raw = qint16(quint16(quint8(reading.at(0))) | quint16(quint8(reading.at(1))) << 8);
    if (raw == NoValue)
        return false;
    *value = raw / 100.0;
    return true;
}
} // namespace

QString TempHumLive::temperature(const QByteArray &reading)
{
    double v = 0;
    return hundredths(reading, &v) ? QString::number(v, 'f', 1) + QString::fromUtf8(" °C")
                                   : OrqPage::notAvailable();
}

QString TempHumLive::humidity(const QByteArray &reading)
{
    double v = 0;
    return hundredths(reading, &v) ? QString::number(v, 'g', 4) + QStringLiteral(" %RH")
                                   : OrqPage::notAvailable();
}
