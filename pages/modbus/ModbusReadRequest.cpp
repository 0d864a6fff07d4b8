/*
 * Builds the eight bytes of a Modbus RTU read request and computes its CRC bit by bit, without a
 * table. ModbusReadAnswer::check() uses the same crc16() on answers.
 */
#include "pages/modbus/ModbusReadRequest.h"

QByteArray ModbusReadRequest::build(quint8 slave, quint8 function, quint16 address,
                                    quint16 quantity)
{
    QByteArray r;
    r.reserve(Size);
    r.append(char(slave));
    r.append(char(function));
    r.append(char(address >> 8));
    r.append(char(address & 0xFF));
    r.append(char(quantity >> 8));
    r.append(char(quantity & 0xFF));
    // Must be taken here, while r holds just the six bytes it covers.
    const quint16 crc = crc16(r);
    r.append(char(crc & 0xFF));
    r.append(char(crc >> 8));
    return r;
}

quint16 ModbusReadRequest::crc16(const QByteArray &bytes)
{
    quint16 crc = 0xFFFF;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}
