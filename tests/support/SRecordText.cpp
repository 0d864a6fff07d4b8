/*
 * Assembles the record in binary, then prints it as hexadecimal.
 */
#include "support/SRecordText.h"

QByteArray sRecord(char type, quint32 address, const QByteArray &data, int checksumDelta)
{
    const int addressBytes = type == '0' || type == '1' || type == '5' || type == '9' ? 2
                             : type == '2' || type == '6' || type == '8'               ? 3
                                                                                        : 4;
    QByteArray bytes;
    // The count includes the checksum: type 1 with 4 data bytes gives 2 + 4 + 1 = 7.
    bytes.append(char(addressBytes + data.size() + 1));
    for (int i = addressBytes - 1; i >= 0; --i)
        bytes.append(char(address >> (8 * i)));
    bytes.append(data);
    quint8 sum = 0;
    for (char b : qAsConst(bytes))
        sum = quint8(sum + quint8(b));
    // Inverted low byte of the sum: 03 00 00 gives FC.
    bytes.append(char(quint8(~sum) + checksumDelta));
    return "S" + QByteArray(1, type) + bytes.toHex().toUpper();
}
