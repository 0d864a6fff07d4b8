#ifndef RSPARAMETERS_H
#define RSPARAMETERS_H

#include <QByteArray>
#include <QString>

// Serial-line settings of the Modbus gateways and of the hub (parameter 10): a 16-bit
// little-endian value.
//   byte 0: bits 0-3 line type (0 RS232, 1 RS485, 2 SDI-12), bits 4-6 baud-rate index
//   byte 1: bits 0-1 parity (0 none, 1 odd, 2 even), bit 4 eight data bits,
//           bits 6-7 stop bits (0x40 one, 0x80 two)
// Each page shows the fields in combos of its own; the codec goes by their displayed
// texts, translated in that page's context, and compares them exactly.
class RsParameters
{
public:
    // Field texts as the combos of a page show them.
    struct Texts
    {
        QString lineType;
        QString baudRate;
        QString dataBits;
        QString parity;
        QString stopBits;
    };

    // From this firmware revision (3.2.2) the gateways have an RS485 line only.
    static constexpr int Rs485OnlyRev = 802;
    static constexpr int Size = 2;

    // Texts not in the tables write zero in their field.
    static quint16 encode(const Texts &texts, const char *context);
    // The texts a value shows on a device of that revision.
    static Texts decode(quint16 value, int orqRev, const char *context);

    static QByteArray toBytes(quint16 value);
    // False unless exactly two bytes.
    static bool fromBytes(const QByteArray &bytes, quint16 *value);
};

#endif
