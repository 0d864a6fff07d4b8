#ifndef OLDSENSORCODES_H
#define OLDSENSORCODES_H

#include <QtGlobal>

#include "legacy/OldHeldValue.h"

class QDoubleSpinBox;
class QLCDNumber;
class QObject;

// Codes of the old temperature and humidity sensors (the published SHT2x
// conversions, applied to the whole 16-bit code) and the way their pages show a
// value.
namespace OldSensorCodes {

// Where the old temperature sensors keep their flags, thresholds and offset in their
// configuration image.
enum ImageByte : int {
    Flags = 10,
    LowThreshold = 11,
    HighThreshold = 13,
    Offset = 23,
};

double temperature(quint16 code);
double humidity(quint16 code);
// The code of a temperature, truncated toward zero; -1 when it falls outside 16 bits.
int temperatureCode(double celsius);
// The code of a threshold as read while its box shows what the read put there, else
// the code of what it shows.
int temperatureCode(const OldHeld<QDoubleSpinBox> &held);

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

// Shows the low and high temperature thresholds of an image and holds their codes.
void showThresholds(const quint8 *image, int lowByte, int highByte, OldHeld<QDoubleSpinBox> &low,
                    OldHeld<QDoubleSpinBox> &high);
// Keeps the high threshold at least 2 °C above the low one as either moves.
void coupleThresholds(QDoubleSpinBox *low, QDoubleSpinBox *high, QObject *context);

} // namespace OldSensorCodes

#endif
