#ifndef OLDSERIALCHOICES_H
#define OLDSERIALCHOICES_H

#include <QStringList>

// The serial line and Modbus function items of the old serial bridge's pages, in the
// order of the codes the device stores.
namespace OldSerialChoices {

inline const QStringList BaudItems{"4800", "9600", "19200", "38400", "57600", "115200"};
inline const QStringList DataBitItems{"7 bits", "8 bits"};
inline const QStringList ParityItems{"Odd parity", "Even parity", "No parity"};
inline const QStringList StopBitItems{"1 stop bit", "2 stop bits"};
inline const QStringList FunctionItems{"Read Holding Registers (0x03)", "Read Inputs Registers (0x04)"};

} // namespace OldSerialChoices

#endif
