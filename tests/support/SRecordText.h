#ifndef SRECORDTEXT_H
#define SRECORDTEXT_H

#include <QByteArray>
#include <QtGlobal>

// One S-record of `type` ('0' to '9') with its count and checksum, in upper-case
// hexadecimal, without a line end; `checksumDelta` spoils the checksum.
QByteArray sRecord(char type, quint32 address, const QByteArray &data, int checksumDelta = 0);

#endif
