#include "pages/modbus/RsParameters.h"

#include <QComboBox>

#include "widgets/ItemCodes.h"

namespace {
using Code = ItemCodes::Entry;

// Written codes of each field, in the value's own bit positions.
const Code lineTypes[] = {{0, "RS232"}, {1, "RS485"}, {2, "SDI-12"}};
const Code bauds[] = {{0x00, "1200 bps"},  {0x10, "2400 bps"},  {0x20, "4800 bps"},
                      {0x30, "9600 bps"},  {0x40, "19200 bps"}, {0x50, "38400 bps"},
                      {0x60, "57600 bps"}, {0x70, "115200 bps"}};
const Code parities[] = {{0x0000, "None"}, {0x0100, "Odd"}, {0x0200, "Even"}};
const Code dataBits[] = {{0x0000, "7 bits"}, {0x1000, "8 bits"}};
const Code stopBits[] = {{0x4000, "1 stop bit"}, {0x8000, "2 stop bits"}};

// Each field's bits as the reader takes them: the baud rate reads bit 7 too and the data
// bits bit 13, so an edited field writes those as 0 and an unedited one keeps them.
const quint16 TypeMask = 0x000F;
const quint16 BaudMask = 0x00F0;
const quint16 ParityMask = 0x0300;
const quint16 DataMask = 0x3000;
const quint16 StopMask = 0xC000;
const quint16 FieldMasks[] = {TypeMask, BaudMask, ParityMask, DataMask, StopMask};

// The field as the combo shows it: its item's bits (0 for an item of no code), or the
// kept bits when the combo shows no item.
quint16 field(const QComboBox *combo, quint16 mask, quint16 keep)
{
    if (!combo || combo->currentIndex() < 0)
        return keep & mask;
    const int bits = ItemCodes::current(combo);
    return bits >= 0 ? quint16(bits) : 0;
}

void select(QComboBox *combo, quint16 bits)
{
    ItemCodes::select(combo, bits);
}
} // namespace

RsParameters::RsParameters(const Combos &combos, const char *context, int orqRev)
    : m_combos(combos), m_orqRev(orqRev)
{
    tag(combos, context);
}

void RsParameters::tag(const Combos &c, const char *context)
{
    ItemCodes::tag(c.type, lineTypes, context);
    ItemCodes::tag(c.baud, bauds, context);
    ItemCodes::tag(c.parity, parities, context);
    ItemCodes::tag(c.dataBits, dataBits, context);
    ItemCodes::tag(c.stopBits, stopBits, context);
}

quint16 RsParameters::encode(const Combos &c, quint16 keep)
{
    // Bits no field uses go back as they came.
    quint16 v = keep & quint16(~(TypeMask | BaudMask | ParityMask | DataMask | StopMask));
    v |= field(c.type, TypeMask, keep);
    v |= field(c.baud, BaudMask, keep);
    v |= field(c.parity, ParityMask, keep);
    v |= field(c.dataBits, DataMask, keep);
    v |= field(c.stopBits, StopMask, keep);
    return v;
}

void RsParameters::decode(quint16 v, const Combos &c, int orqRev)
{
    select(c.type, orqRev >= Rs485OnlyRev || (v & 0x3) == 1 ? lineTypes[1].code : lineTypes[0].code);

    // Rates 4 and 8 to 15 read as 19200 bps.
    const int baud = (v >> 4) & 0xF;
    select(c.baud, baud < 8 ? bauds[baud].code : bauds[4].code);

    const int parity = (v >> 8) & 0x3;
    select(c.parity, parities[parity < 3 ? parity : 0].code);
    select(c.dataBits, (v & 0x3000) ? dataBits[1].code : dataBits[0].code);
    select(c.stopBits, (v & StopMask) == 0x8000 ? stopBits[1].code : stopBits[0].code);
}

bool RsParameters::decode(const OrqParam &param)
{
    if (param.param() != Id || param.isBuf() || param.size() == 0)
        return false;
    const bool otherSize = param.size() != Size;
    if (otherSize && !m_keepOtherSizes)
        return false;
    const quint16 v =
        quint16(quint8(param.data().at(0)) | (param.size() > 1 ? quint8(param.data().at(1)) << 8 : 0));
    decode(v, m_combos, m_orqRev);
    m_heldBytes = otherSize ? param.data() : QByteArray();
    m_held = v;
    m_shown = encode(m_combos, v);
    m_holds = true;
    return true;
}

quint16 RsParameters::value() const
{
    const quint16 now = encode(m_combos, m_held);
    if (!m_holds)
        return now;
    // A field whose combo still shows what was read goes back as read; an edited one
    // as its combo shows it.
    quint16 v = now;
    for (quint16 mask : FieldMasks) {
        if ((now & mask) == (m_shown & mask))
            v = quint16((v & ~mask) | (m_held & mask));
    }
    return v;
}

OrqParam RsParameters::param() const
{
    // Of another size, the value goes back as read while no combo changed.
    if (m_holds && !m_heldBytes.isEmpty() && encode(m_combos, m_held) == m_shown)
        return OrqParam(Id, m_heldBytes);
    return OrqParam(Id, value());
}
