#include "pages/modbus/RsParameters.h"

#include <QComboBox>
#include <QCoreApplication>

namespace {
struct Code
{
    const char *text;
    quint16 bits;
};

// Written codes of each field, in the value's own bit positions.
const Code lineTypes[] = {{"RS232", 0}, {"RS485", 1}, {"SDI-12", 2}};
const Code bauds[] = {{"1200 bps", 0x00},  {"2400 bps", 0x10},  {"4800 bps", 0x20},
                      {"9600 bps", 0x30},  {"19200 bps", 0x40}, {"38400 bps", 0x50},
                      {"57600 bps", 0x60}, {"115200 bps", 0x70}};
const Code parities[] = {{"None", 0x0000}, {"Odd", 0x0100}, {"Even", 0x0200}};
const Code dataBits[] = {{"7 bits", 0x0000}, {"8 bits", 0x1000}};
const Code stopBits[] = {{"1 stop bit", 0x4000}, {"2 stop bits", 0x8000}};

// Each field's bits as the reader takes them: the baud rate reads bit 7 too and the data
// bits bit 13, so an edited field writes those as 0 and an unedited one keeps them.
const quint16 TypeMask = 0x000F;
const quint16 BaudMask = 0x00F0;
const quint16 ParityMask = 0x0300;
const quint16 DataMask = 0x3000;
const quint16 StopMask = 0xC000;
const quint16 FieldMasks[] = {TypeMask, BaudMask, ParityMask, DataMask, StopMask};

QString tr(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

// The field as the combo shows it: its text's code (0 for a text of no code), or the
// kept bits when the combo shows no item.
template<size_t N>
quint16 field(const QComboBox *combo, const Code (&codes)[N], const char *context, quint16 mask,
              quint16 keep)
{
    if (!combo || combo->currentIndex() < 0)
        return keep & mask;
    const QString text = combo->currentText();
    for (const Code &c : codes) {
        if (text == tr(context, c.text))
            return c.bits;
    }
    return 0;
}

void select(QComboBox *combo, const char *context, const char *text)
{
    if (combo)
        combo->setCurrentIndex(
            combo->findText(tr(context, text), Qt::MatchExactly | Qt::MatchCaseSensitive));
}
} // namespace

RsParameters::RsParameters(const Combos &combos, const char *context, int orqRev)
    : m_combos(combos), m_context(context), m_orqRev(orqRev)
{
}

quint16 RsParameters::encode(const Combos &c, const char *context, quint16 keep)
{
    // Bits no field uses go back as they came.
    quint16 v = keep & quint16(~(TypeMask | BaudMask | ParityMask | DataMask | StopMask));
    v |= field(c.type, lineTypes, context, TypeMask, keep);
    v |= field(c.baud, bauds, context, BaudMask, keep);
    v |= field(c.parity, parities, context, ParityMask, keep);
    v |= field(c.dataBits, dataBits, context, DataMask, keep);
    v |= field(c.stopBits, stopBits, context, StopMask, keep);
    return v;
}

void RsParameters::decode(quint16 v, const Combos &c, const char *context, int orqRev)
{
    if (orqRev >= Rs485OnlyRev || (v & 0x3) == 1)
        select(c.type, context, "RS485");
    else
        select(c.type, context, "RS232");

    // Rates 4 and 8 to 15 read as 19200 bps.
    const int baud = (v >> 4) & 0xF;
    select(c.baud, context, baud < 8 ? bauds[baud].text : "19200 bps");

    const int parity = (v >> 8) & 0x3;
    select(c.parity, context, parity == 1 ? "Odd" : parity == 2 ? "Even" : "None");
    select(c.dataBits, context, (v & 0x3000) ? "8 bits" : "7 bits");
    select(c.stopBits, context, (v & StopMask) == 0x8000 ? "2 stop bits" : "1 stop bit");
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
    decode(v, m_combos, m_context, m_orqRev);
    m_heldBytes = otherSize ? param.data() : QByteArray();
    m_held = v;
    m_shown = encode(m_combos, m_context, v);
    m_holds = true;
    return true;
}

quint16 RsParameters::value() const
{
    const quint16 now = encode(m_combos, m_context, m_held);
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
    if (m_holds && !m_heldBytes.isEmpty() && encode(m_combos, m_context, m_held) == m_shown)
        return OrqParam(Id, m_heldBytes);
    return OrqParam(Id, value());
}
