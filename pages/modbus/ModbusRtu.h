#ifndef MODBUSRTU_H
#define MODBUSRTU_H

#include <QByteArray>
#include <QString>

#include "pages/modbus/ModbusReadRequest.h"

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
