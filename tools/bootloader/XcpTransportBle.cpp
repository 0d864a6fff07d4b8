/*
 * Puts one process-wide Ble object behind a table of plain functions, so that a caller can drive
 * the link without knowing the class. init has to come first: before it and after terminate, calls
 * with a result give false, 0, null or an empty string, and the others do nothing.
 */
#include "tools/bootloader/Ble.h"
#include "tools/bootloader/XcpTransport.h"

namespace {
Ble *ble = nullptr;

void init(void *settings)
{
    delete ble;
    const QString *address = static_cast<const QString *>(settings);
    // The void pointer carries no type, so the caller must pass a QString or null; null gives an
    // empty address.
    ble = new Ble(address ? *address : QString());
}

void terminate()
{
    if (!ble)
        return;
    ble->disconnectDevice();
    delete ble;
    ble = nullptr;
}

bool connectDevice() { return ble && ble->connectDevice(); }

void disconnectDevice()
{
    if (ble)
        ble->disconnectDevice();
}

bool sendPacket(const XcpPacket *command, XcpPacket *answer, quint16 timeoutMs)
{
    return ble && ble->sendPacket(command, answer, timeoutMs);
}

bool sendRaw(const quint8 *bytes, quint32 length, quint32 waitMs)
{
    return ble && ble->sendRaw(bytes, length, waitMs);
}

bool receivePacket(XcpPacket *answer, quint16 timeoutMs)
{
    return ble && ble->receivePacket(answer, timeoutMs);
}

void setStopFlag(const quint8 *flag)
{
    if (ble)
        ble->setStopFlag(flag);
}

int dropUnread() { return ble ? ble->dropUnread() : 0; }

// Still owned here: the pointer dangles after terminate or another init.
QObject *instance() { return ble; }

void setConnParams(double interval, int latency, int supervisionTimeout)
{
    if (ble)
        ble->setConnParams(interval, latency, supervisionTimeout);
}

void waitDisconnect(quint16 timeoutMs)
{
    if (ble)
        ble->waitDisconnect(timeoutMs);
}

QString unusableReason()
{
    return ble && ble->adapterUnusable() ? ble->lastError() : QString();
}

// Filled by position, so the order must follow XcpTransport; terminate and disconnect share a
// signature, and swapping them would still compile.
const XcpTransport table = {init,     terminate, connectDevice, disconnectDevice, sendPacket,
                            sendRaw,  instance,  setConnParams, waitDisconnect,   unusableReason,
                            receivePacket, setStopFlag, dropUnread};
}

const XcpTransport *XcpTransportBle()
{
    return &table;
}
