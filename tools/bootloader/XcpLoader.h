#ifndef XCPLOADER_H
#define XCPLOADER_H

#include <QtGlobal>

#include "tools/bootloader/XcpSessionSettings.h"

// Operations of one bootloader protocol.
struct XcpLoaderProtocol
{
    void (*init)(const XcpSessionSettings *settings);
    void (*terminate)();
    quint32 (*start)();
    quint32 (*moduleReset)();
    // False when a programming sequence was open and the bootloader did not confirm
    // its end.
    bool (*stop)();
    bool (*clearMemory)(quint32 address, quint32 length);
    bool (*writeData)(quint32 address, quint32 length, const quint8 *data);
    bool (*readData)(quint32 address, quint32 length, quint8 *data);
    void (*setConnParams)(double interval, int latency, int supervisionTimeout);
    quint8 (*getCtoLen)();
    // Whether every answer since the last check was its command's own (a result of
    // BltSessionCheckInStep); the next range starts from here.
    quint32 (*checkInStep)();
};

// The XCP master: the host side of the bootloader's XCP subset.
const XcpLoaderProtocol *XcpLoaderGetProtocol();

#endif
