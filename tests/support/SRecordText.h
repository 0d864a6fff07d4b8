#ifndef SRECORDTEXT_H
#define SRECORDTEXT_H

#include <QByteArray>
#include <QtGlobal>

// One S-record data line (S1, S2 or S3 by `addressBytes` 2, 3 or 4) with its count
// and checksum, in upper-case hexadecimal, ended by `lineEnd`.
QByteArray sRecordLine(int addressBytes, quint32 address, const QByteArray &data,
                       const char *lineEnd = "\n");

#endif
