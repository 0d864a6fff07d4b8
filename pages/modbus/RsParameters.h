#ifndef RSPARAMETERS_H
#define RSPARAMETERS_H

#include <QtGlobal>

#include "device/OrqParam.h"

class QComboBox;

// The serial line of the Modbus gateways and of the hub (parameter 10), two bytes
// little-endian: line type in bits 0-3 and baud rate in bits 4-6 of byte 0; parity in
// bits 0-1, data bits in bit 4 and stop bits in bits 6-7 of byte 1. The combos' items
// get their field's bits from their texts, translated in the page's context, as the
// page is built; each page's combos decide which texts it offers.
//
// An instance holds a value read: each field is written back as read until its combo is
// changed, and a field whose combo has no item for what was read keeps its bits even
// then.
class RsParameters
{
public:
    struct Combos
    {
        QComboBox *type = nullptr;
        QComboBox *baud = nullptr;
        QComboBox *dataBits = nullptr;
        QComboBox *parity = nullptr;
        QComboBox *stopBits = nullptr;
    };

    static constexpr quint8 Id = 10;
    static constexpr int Size = 2;
    // From this revision on the line type always reads as RS485.
    static constexpr int Rs485OnlyRev = 802;

    // Tags the combos.
    RsParameters(const Combos &combos, const char *context, int orqRev);

    // Gives the combos' items the bits of their texts.
    static void tag(const Combos &combos, const char *context);
    // The combos' value; fields without a current item, and bits no field uses, take
    // theirs from `keep`. An item of no code writes 0 in its field.
    static quint16 encode(const Combos &combos, quint16 keep = 0);
    static void decode(quint16 value, const Combos &combos, int orqRev);

    // Shows parameter 10 of exactly two plain bytes; false, with nothing changed, for
    // anything else (see keepingOtherSizes()).
    bool decode(const OrqParam &param);
    // Takes a plain value of another size too: shown as far as its two first bytes go
    // (missing ones 0) and written back as read until a combo is changed.
    void keepingOtherSizes() { m_keepOtherSizes = true; }
    quint16 value() const;
    OrqParam param() const;

private:
    Combos m_combos;
    int m_orqRev;
    bool m_keepOtherSizes = false;
    bool m_holds = false;
    // The bytes read, when of another size than the field's.
    QByteArray m_heldBytes;
    quint16 m_held = 0;
    quint16 m_shown = 0;
};

#endif
