#ifndef OLDSENSORCODES_H
#define OLDSENSORCODES_H

#include <QtGlobal>

class QLCDNumber;

// Codes of the old temperature and humidity sensors (the published SHT2x
// conversions, applied to the whole 16-bit code) and the way their pages show a
// value.
namespace OldSensorCodes {

double temperature(quint16 code);
double humidity(quint16 code);
// The code of a temperature, truncated toward zero; -1 when it falls outside 16 bits.
int temperatureCode(double celsius);

// Little-endian 16-bit field of an image.
inline quint16 word(const quint8 *image, int at)
{
    return quint16(image[at] | (image[at + 1] << 8));
}
inline void putWord(quint8 *image, int at, quint16 value)
{
    image[at] = quint8(value & 0xFF);
    image[at + 1] = quint8(value >> 8);
}

// Shows a temperature or humidity: 4 digits below 10 in magnitude, else 5, one
// more when negative.
void display(QLCDNumber *lcd, double value);

} // namespace OldSensorCodes

#endif
