#include "support/SRecordText.h"

QByteArray sRecordLine(int addressBytes, quint32 address, const QByteArray &data,
                       const char *lineEnd)
{
    QByteArray bytes;
    bytes.append(char(data.size() + addressBytes + 1));
    for (int i = addressBytes - 1; i >= 0; --i)
        bytes.append(char(address >> (8 * i)));
    bytes.append(data);
    quint8 sum = 0;
    for (char b : qAsConst(bytes))
        sum = quint8(sum + quint8(b));
    bytes.append(char(~sum));
    return 'S' + QByteArray::number(addressBytes - 1) + bytes.toHex().toUpper() + lineEnd;
}
