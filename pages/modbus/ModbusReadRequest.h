#ifndef MODBUSREADREQUEST_H
#define MODBUSREADREQUEST_H

#include <QByteArray>

// Modbus RTU read request (functions 1 to 4) as the gateways put it on their serial
// line: slave, function, address and quantity big-endian, then the CRC low byte first.
// The address goes out as stored, without the 1-based or 3xxxx/4xxxx numbering.
class ModbusReadRequest
{
public:
    static constexpr int Size = 8;

    static QByteArray build(quint8 slave, quint8 function, quint16 address, quint16 quantity);
    // CRC-16/MODBUS: reflected polynomial 0xA001, initial value 0xFFFF, no final XOR.
    static quint16 crc16(const QByteArray &bytes);
};

#endif
