/*
 * Forwards bootloader session calls to one process-wide XCP protocol table, after joining it to a
 * UART or Bluetooth LE transport. BltSessionInit has to come first, since it sets the pointers the
 * other session calls test; BltSessionTerminate clears them again. The protocol's true or false
 * becomes 0 or 1 here, while start and step-check codes pass through unchanged.
 */
#include "tools/bootloader/BltSession.h"

#include <QElapsedTimer>

#include "tools/bootloader/Uart.h"
#include "tools/bootloader/XcpLoader.h"
#include "tools/bootloader/XcpTransport.h"

namespace {
const XcpLoaderProtocol *protocol = nullptr;
const XcpTransport *transport = nullptr;
// The UART transport keeps its own copy of the caller's settings.
UartSettings uartSettings;
}

void BltSessionInit(quint32 protocolType, const XcpSessionSettings *settings,
                    quint32 transportKind, void *transportSettings)
{
    if (protocolType != 0 || !settings)
        return;
    // The job's time-outs, mode and key; the transport is the one picked here.
    XcpSessionSettings s = *settings;
    // Cleared so that a table or settings pointer left in the caller's struct cannot outlive the
    // choice made by transportKind.
    s.transportTable = nullptr;
    s.transportSettings = nullptr;
    s.transportKind = transportKind;
    if (transportKind == 0) {
        uartSettings = transportSettings ? *static_cast<UartSettings *>(transportSettings)
                                         : UartSettings();
        s.transportTable = XcpTransportUart();
        // Points at the static copy, which stays valid after this call returns; the Bluetooth
        // branch hands on the caller's own pointer.
        s.transportSettings = &uartSettings;
    } else if (transportKind == 1) {
        s.transportTable = XcpTransportBle();
        s.transportSettings = transportSettings;
    }
    transport = s.transportTable;
    protocol = XcpLoaderGetProtocol();
    protocol->init(&s);
}

quint32 BltSessionStart()
{
    return protocol ? protocol->start() : 1;
}

quint32 BltSessionStop()
{
    // With no session there is nothing to stop, which counts as success, whereas BltSessionStart
    // returns 1.
    return !protocol || protocol->stop() ? 0 : 1;
}

void BltSessionTerminate()
{
    if (protocol)
        protocol->terminate();
    protocol = nullptr;
    transport = nullptr;
}

QString BltSessionTransportError()
{
    // A transport may leave unusableReason null; the text is then empty.
    return protocol && transport && transport->unusableReason ? transport->unusableReason()
                                                              : QString();
}

quint32 BltSessionClearMemory(quint32 address, quint32 length)
{
    if (length == 0 || !protocol)
        return 1;
    return protocol->clearMemory(address, length) ? 0 : 1;
}

quint32 BltSessionWriteData(quint32 address, quint32 length, const quint8 *data)
{
    if (length == 0 || !data || !protocol)
        return 1;
    return protocol->writeData(address, length, data) ? 0 : 1;
}

quint32 BltSessionReadData(quint32 address, quint32 length, quint8 *data)
{
    if (length == 0 || !data || !protocol)
        return 1;
    return protocol->readData(address, length, data) ? 0 : 1;
}

quint32 BltSessionCheckInStep()
{
    return protocol ? protocol->checkInStep() : BltSessionNoAnswer;
}

quint8 BltSessionGetCtoLen()
{
    return protocol ? protocol->getCtoLen() : 0;
}

void BltUtilTimeDelayMs(quint32 milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // Spins without running an event loop, so this thread's queued Qt events wait until the delay
    // ends.
    while (quint64(clock.elapsed()) < milliseconds) {
    }
}
