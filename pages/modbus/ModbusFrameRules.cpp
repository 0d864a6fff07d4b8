#include "pages/modbus/ModbusFrameRules.h"

#include <QCoreApplication>

#include "device/OrqParam.h"

namespace ModbusFrameRules {

bool isBitFunction(int functionIndex)
{
    return functionIndex == 0 || functionIndex == 1;
}

int dataBytes(int functionIndex, int quantity)
{
    if (quantity <= 0)
        return 0;
    return isBitFunction(functionIndex) ? (quantity + 7) / 8 : 2 * quantity;
}

int quantityLimit(int functionIndex, int bytes)
{
    if (bytes <= 0)
        return 0;
    return isBitFunction(functionIndex) ? qMin(8 * bytes, 255) : bytes / 2;
}

int functionIndexOfByte(quint8 byte0)
{
    const int code = byte0 & 0x07;
    return code >= 1 && code <= 4 ? code - 1 : 2;
}

bool placeChunk(QByteArray *record, int size, const OrqParam &param, QString *problem)
{
    if (record->size() < size)
        record->append(QByteArray(size - record->size(), '\0'));
    const int start = param.index();
    const QByteArray &bytes = param.data();
    int placed = 0;
    for (int i = 0; i < bytes.size() && start + i < size; ++i, ++placed)
        (*record)[start + i] = bytes.at(i);
    if (placed == bytes.size())
        return true;
    if (problem)
        *problem = QCoreApplication::translate(
                       "ModbusFrameRules",
                       "Parameter %1: %2 of its %3 bytes at offset %4 lie beyond its %5-byte "
                       "record and were ignored.")
                       .arg(param.param())
                       .arg(bytes.size() - placed)
                       .arg(bytes.size())
                       .arg(start)
                       .arg(size);
    return false;
}

} // namespace ModbusFrameRules
