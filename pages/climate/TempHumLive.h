#ifndef TEMPHUMLIVE_H
#define TEMPHUMLIVE_H

#include <QByteArray>
#include <QString>

// Live temperature and humidity of the sensor pages: a signed 16-bit little-endian
// reading in hundredths, 0x8000 when the sensor has no value.
class TempHumLive
{
public:
    // "21.5 °C": one decimal; "N/A" for anything but a 2-byte reading with a value.
    static QString temperature(const QByteArray &reading);
    // "45.67 %RH", "100 %RH": at most four significant digits.
    static QString humidity(const QByteArray &reading);
};

#endif
