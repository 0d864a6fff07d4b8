/*
 * Checks a Modbus read answer against the request it should belong to and puts a failure into
 * words. check() stops at the first mismatch and leaves the offending value in found; data is
 * filled only when every test passes. reason() builds its text from status and found alone.
 */
#include "pages/modbus/ModbusRtu.h"

ModbusReadAnswer ModbusReadAnswer::check(const QByteArray &answer, quint8 slave, quint8 function,
                                         int registers)
{
    ModbusReadAnswer a;
    // The answer carries this in one byte, so more than 127 registers can never match.
    const int count = 2 * registers;
    // Slave, function, count and CRC are read below: nothing shorter is an answer.
    if (answer.size() < 5) {
        a.status = TooShort;
        a.found = answer.size();
        return a;
    }
    const int n = answer.size();
    // Low byte first: an answer ending in CD C5 carries the CRC 0xC5CD.
    const quint16 received = quint16(quint8(answer.at(n - 2)) | (quint8(answer.at(n - 1)) << 8));
    if (ModbusReadRequest::crc16(answer.left(n - 2)) != received) {
        a.status = BadCrc;
        a.found = received;
    } else if (quint8(answer.at(0)) != slave) {
        a.status = BadSlave;
        a.found = quint8(answer.at(0));
    } else if (quint8(answer.at(1)) != function) {
        // An exception answer (function | 0x80) lands here too.
        a.status = BadFunction;
        a.found = quint8(answer.at(1));
    } else if (quint8(answer.at(2)) != count) {
        a.status = BadCount;
        a.found = quint8(answer.at(2));
    } else if (n != 3 + count + 2) {
        // For 2 registers the count is 4 and the whole answer 9 bytes; this also rejects extra
        // bytes under a matching CRC.
        a.status = BadLength;
        a.found = n;
    } else {
        a.status = Ok;
        a.data = answer.mid(3, count);
    }
    return a;
}

QString ModbusReadAnswer::reason() const
{
    switch (status) {
    case Ok:
        return QString();
    case TooShort:
        return QStringLiteral("TOO SHORT : %1 bytes").arg(found);
    case BadCrc:
        return QStringLiteral("BAD CRC : %1").arg(found, 4, 16, QLatin1Char('0'));
    case BadSlave:
        return QStringLiteral("BAD SLAVE ADDR : %1").arg(found);
    case BadFunction:
        return QStringLiteral("BAD FUNCTION : %1").arg(found, 2, 16, QLatin1Char('0'));
    case BadCount:
        return QStringLiteral("BAD REG SIZE : %1").arg(found);
    case BadLength:
        return QStringLiteral("BAD LENGTH : %1 bytes").arg(found);
    }
    return QString();
}
