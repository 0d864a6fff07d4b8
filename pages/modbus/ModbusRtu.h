#ifndef MODBUSRTU_H
#define MODBUSRTU_H

#include <QByteArray>
#include <QString>

// CRC-16/MODBUS (reflected polynomial 0xA001, initial 0xFFFF, no final inversion);
// 0xFFFF for no bytes.
quint16 crc16Modbus(const QByteArray &bytes);

// A Modbus RTU read request (functions 1 to 4): the address and quantity go out high
// byte first as stored, the CRC low byte first.
struct ModbusReadRequest
{
    quint8 slave = 1;
    quint8 function = 3;
    quint16 address = 0;
    quint16 quantity = 1;

    QByteArray toBytes() const;
};

// The answer to a register read, [slave][function][count][data][CRC lo][CRC hi], checked
// whole before anything of it is used.
struct ModbusReadAnswer
{
    enum Status { Ok, TooShort, BadCrc, BadSlave, BadFunction, BadCount, BadLength };

    // `registers` is the quantity asked for; data holds its 2 bytes per register.
    static ModbusReadAnswer check(const QByteArray &answer, quint8 slave, quint8 function,
                                  int registers);
    // What failed, for the diagnostic output.
    QString reason() const;

    Status status = TooShort;
    // The byte the check failed on, or the received CRC.
    int found = 0;
    QByteArray data;
};

#endif
