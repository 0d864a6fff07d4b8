#ifndef XCPTRANSPORT_H
#define XCPTRANSPORT_H

#include <QString>
#include <QtGlobal>

class QObject;

// How often an answer wait looks at the user's stop.
constexpr int XcpStopCheckMs = 20;

// One XCP command or answer.
struct XcpPacket
{
    quint8 data[255];
    quint8 len;
};

// Operations of one bootloader transport; each drives one process-wide object
// that init creates and terminate destroys.
struct XcpTransport
{
    void (*init)(void *settings);
    void (*terminate)();
    bool (*connect)();
    void (*disconnect)();
    bool (*sendPacket)(const XcpPacket *command, XcpPacket *answer, quint16 timeoutMs);
    bool (*sendRaw)(const quint8 *bytes, quint32 length, quint32 waitMs);
    QObject *(*instance)();
    void (*setConnParams)(double interval, int latency, int supervisionTimeout);
    void (*waitDisconnect)(quint16 timeoutMs);
    // Why no connection can be made at all (no usable adapter, a port that cannot be
    // opened), or empty when trying again may help.
    QString (*unusableReason)();
    // Takes the next answer that arrives after the last one taken, without sending.
    bool (*receivePacket)(XcpPacket *answer, quint16 timeoutMs);
    // Answer waits also end once `*flag` is set (the user's stop); null for none.
    void (*setStopFlag)(const quint8 *flag);
    // Drops the answers that came and were not taken, and says how many there were
    // (on a byte stream: 1 for any bytes).
    int (*dropUnread)();
};

const XcpTransport *XcpTransportBle();
const XcpTransport *XcpTransportUart();

#endif
