/*
 * Turns hexadecimal text into bytes by pairing digits, handing the result over only once the whole
 * text has passed.
 */
#include "device/HexText.h"

#include <cstring>

int HexText::digitValue(ushort c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool HexText::decode(const QString &text, QByteArray *out, QLatin1String blanks)
{
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    int high = -1;
    for (const QChar ch : text) {
        // memchr compares single bytes: without the 0x80 test, U+0120 would pass for a blank 0x20.
        if (ch.unicode() < 0x80 && std::memchr(blanks.data(), ch.unicode(), size_t(blanks.size())))
            continue;
        const int value = digitValue(ch.unicode());
        if (value < 0)
            return false;
        if (high < 0) {
            high = value;
        } else {
            bytes.append(char(high << 4 | value));
            high = -1;
        }
    }
    // A high digit still waiting means an odd count, so "A1B" is refused.
    if (high >= 0)
        return false;
    *out = bytes;
    return true;
}
