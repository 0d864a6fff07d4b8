/*
 * Puts one process-wide Uart object behind the same function table as the Bluetooth LE transport,
 * so that session code can use either. The object lives from init to terminate, and a repeated
 * init replaces it.
 */
#include "tools/bootloader/Uart.h"
#include "tools/bootloader/XcpTransport.h"

namespace {
Uart *uart = nullptr;

void init(void *settings)
{
    delete uart;
    const UartSettings *s = static_cast<const UartSettings *>(settings);
    // Null settings fall back to a default-constructed UartSettings.
    uart = new Uart(s ? *s : UartSettings());
}

void terminate()
{
    delete uart;
    uart = nullptr;
}

bool connectPort() { return uart && uart->open(); }

void disconnectPort()
{
    if (uart)
        uart->close();
}

bool sendPacket(const XcpPacket *command, XcpPacket *answer, quint16 timeoutMs)
{
    return uart && uart->sendPacket(command, answer, timeoutMs);
}

bool sendRaw(const quint8 *bytes, quint32 length, quint32 waitMs)
{
    return uart && uart->sendRaw(bytes, length, waitMs);
}

bool receivePacket(XcpPacket *answer, quint16 timeoutMs)
{
    return uart && uart->receivePacket(answer, timeoutMs);
}

void setStopFlag(const quint8 *flag)
{
    if (uart)
        uart->setStopFlag(flag);
}

int dropUnread() { return uart ? uart->dropUnread() : 0; }

QObject *instance() { return uart; }

// A serial line has no such parameters; the empty body fills the table's slot, so callers need no
// null check.
void setConnParams(double, int, int) {}

// Returns at once, without using up the timeout.
void waitDisconnect(quint16) {}

// A port that cannot be opened stays so: trying again would only hide why.
QString unusableReason()
{
    // Before init the reason is empty too, although connectPort then returns false.
    return uart ? uart->openError() : QString();
}

const XcpTransport table = {init,    terminate, connectPort,   disconnectPort, sendPacket,
                            sendRaw, instance,  setConnParams, waitDisconnect, unusableReason,
                            receivePacket, setStopFlag, dropUnread};
}

const XcpTransport *XcpTransportUart()
{
    return &table;
}
