/*
 * Decodes an identity record by position: fixed fields first, then the optional parts announced by
 * bits of the type byte, with the identifier taking what is left. Fields are gathered in a local
 * record, so the caller's changes only on success.
 */
#include "device/IdentityRecord.h"

namespace {
int u16At(const QByteArray &b, int pos)
{
    return quint8(b[pos]) | (quint8(b[pos + 1]) << 8);
}
}

bool IdentityRecord::parse(const QByteArray &record, IdentityRecord *identity)
{
    if (record.size() < 6 || !identity)
        return false;
    IdentityRecord id;
    id.orqType = quint8(record[0]);
    id.orqRev = u16At(record, 1);
    id.nebType = quint8(record[3]);
    id.nebRev = u16At(record, 4);
    int pos = 6;
    if ((id.orqType & 0x80) && record.size() >= 9) {
        id.orqType &= 0x7F;
        id.nebBleType = quint8(record[6]);
        id.nebBleRev = u16At(record, 7);
        pos = 9;
    }
    const int rest = record.size() - pos;
    // For type 32 without the 0x40 bit, an odd remainder gives the sub-type away: 9 bytes left are
    // the sub-type and an 8-byte identifier.
    if ((id.orqType & 0x40) || (id.orqType == 32 && rest % 2 == 1)) {
        // The flag announces a sub-type byte the record does not hold.
        if (rest < 1)
            return false;
        id.orqSubType = quint8(record[pos]);
        ++pos;
    }
    id.identifier = record.mid(pos);
    // An identifier of nothing but FF bytes is handed on as empty.
    if (id.identifier.count('\xFF') == id.identifier.size())
        id.identifier.clear();
    *identity = id;
    return true;
}

bool IdentityRecord::parseAnswer(const QByteArray &answer, IdentityRecord *identity)
{
    // An acceptance: 06 and the record, or 07, the entry's two bytes and the record.
    if (answer.size() >= 2 && quint8(answer[0]) == 7)
        return parse(answer.mid(2), identity);
    return !answer.isEmpty() && quint8(answer[0]) == 6 && parse(answer.mid(1), identity);
}
