#ifndef HEXTEXT_H
#define HEXTEXT_H

#include <QByteArray>
#include <QLatin1String>
#include <QString>

// Hexadecimal text to bytes, strictly: QByteArray::fromHex skips any character it
// does not know and takes an odd digit alone, so a lost digit or a letter O would
// give other bytes instead of an error.
class HexText
{
public:
    // True, with the bytes in *out, when `text` holds only hexadecimal digits, an
    // even count of them, and characters of `blanks` anywhere between them, which
    // are skipped. *out is left as it was otherwise.
    static bool decode(const QString &text, QByteArray *out,
                       QLatin1String blanks = QLatin1String(""));
    // Value of one hexadecimal digit, -1 for any other character.
    static int digitValue(ushort c);
};

#endif
