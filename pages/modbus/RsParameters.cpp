#include "pages/modbus/RsParameters.h"

#include <QCoreApplication>

#include <iterator>

namespace {

struct Code
{
    int code;
    const char *text;
};

const Code lineTypes[] = {
    {0, QT_TRANSLATE_NOOP("OrqRailModV2", "RS232")},
    {1, QT_TRANSLATE_NOOP("OrqRailModV2", "RS485")},
    {2, QT_TRANSLATE_NOOP("OrqRailModV2", "SDI-12")},
};
const Code baudRates[] = {
    {0, QT_TRANSLATE_NOOP("OrqRailModV2", "1200 bps")},
    {1, QT_TRANSLATE_NOOP("OrqRailModV2", "2400 bps")},
    {2, QT_TRANSLATE_NOOP("OrqRailModV2", "4800 bps")},
    {3, QT_TRANSLATE_NOOP("OrqRailModV2", "9600 bps")},
    {4, QT_TRANSLATE_NOOP("OrqRailModV2", "19200 bps")},
    {5, QT_TRANSLATE_NOOP("OrqRailModV2", "38400 bps")},
    {6, QT_TRANSLATE_NOOP("OrqRailModV2", "57600 bps")},
    {7, QT_TRANSLATE_NOOP("OrqRailModV2", "115200 bps")},
};
const Code parities[] = {
    {0, QT_TRANSLATE_NOOP("OrqRailModV2", "None")},
    {1, QT_TRANSLATE_NOOP("OrqRailModV2", "Odd")},
    {2, QT_TRANSLATE_NOOP("OrqRailModV2", "Even")},
};
const Code dataBits[] = {
    {0x00, QT_TRANSLATE_NOOP("OrqRailModV2", "7 bits")},
    {0x10, QT_TRANSLATE_NOOP("OrqRailModV2", "8 bits")},
};
const Code stopBits[] = {
    {0x40, QT_TRANSLATE_NOOP("OrqRailModV2", "1 stop bit")},
    {0x80, QT_TRANSLATE_NOOP("OrqRailModV2", "2 stop bits")},
};

const int DefaultBaud = 4; // 19200 bps

template<size_t N>
int codeOf(const Code (&table)[N], const QString &shown, const char *context)
{
    for (const Code &c : table) {
        if (shown == QCoreApplication::translate(context, c.text))
            return c.code;
    }
    return 0;
}

template<size_t N>
QString textOf(const Code (&table)[N], int code, const char *context)
{
    for (const Code &c : table) {
        if (c.code == code)
            return QCoreApplication::translate(context, c.text);
    }
    return QString();
}

} // namespace

quint16 RsParameters::encode(const Texts &texts, const char *context)
{
    const int line = codeOf(lineTypes, texts.lineType, context) & 0x0F;
    const int baud = codeOf(baudRates, texts.baudRate, context) & 0x07;
    const int parity = codeOf(parities, texts.parity, context) & 0x03;
    const int data = codeOf(dataBits, texts.dataBits, context);
    const int stop = codeOf(stopBits, texts.stopBits, context);
    const int low = line | (baud << 4);
    const int high = parity | data | stop;
    return quint16(low | (high << 8));
}

RsParameters::Texts RsParameters::decode(quint16 value, int orqRev, const char *context)
{
    const int low = value & 0xFF;
    const int high = value >> 8;
    Texts t;
    t.lineType = textOf(lineTypes, orqRev >= Rs485OnlyRev || (low & 0x03) == 1 ? 1 : 0, context);
    const int baud = low >> 4;
    t.baudRate = textOf(baudRates, baud <= 7 ? baud : DefaultBaud, context);
    const int parity = high & 0x03;
    t.parity = textOf(parities, parity == 3 ? 0 : parity, context);
    t.dataBits = textOf(dataBits, (high & 0x30) ? 0x10 : 0x00, context);
    t.stopBits = textOf(stopBits, (high & 0xC0) == 0x80 ? 0x80 : 0x40, context);
    return t;
}

QByteArray RsParameters::toBytes(quint16 value)
{
    QByteArray b(Size, '\0');
    b[0] = char(value & 0xFF);
    b[1] = char(value >> 8);
    return b;
}

bool RsParameters::fromBytes(const QByteArray &bytes, quint16 *value)
{
    if (bytes.size() != Size)
        return false;
    *value = quint16(quint8(bytes.at(0)) | (quint8(bytes.at(1)) << 8));
    return true;
}
