#ifndef BLTSESSION_H
#define BLTSESSION_H

#include <QString>
#include <QtGlobal>

#include "tools/bootloader/XcpSessionSettings.h"

// The bootloader session: one process-wide protocol (the XCP master) over one
// transport. Results are 0 for success and 1 for failure unless stated.

// protocol 0 = XCP; transportKind 0 = UART (transportSettings -> UartSettings),
// 1 = Bluetooth LE (transportSettings -> QString address).
void BltSessionInit(quint32 protocol, const XcpSessionSettings *settings,
                    quint32 transportKind, void *transportSettings);
// 0 ready to program, 1 failure or no answer, 2 authentication unavailable,
// 3 unlock failed, or the error code of the bootloader's answer to CONNECT
// (BltSessionConnectRefused for the code 0, which would read as success).
quint32 BltSessionStart();
constexpr quint32 BltSessionConnectRefused = 0x100;
// The transport can reach no device at all (BltSessionTransportError tells why).
constexpr quint32 BltSessionTransportUnusable = 0x101;
QString BltSessionTransportError();
// 1 when the bootloader did not confirm the end of programming.
quint32 BltSessionStop();
void BltSessionTerminate();
quint32 BltSessionClearMemory(quint32 address, quint32 length);
quint32 BltSessionWriteData(quint32 address, quint32 length, const quint8 *data);
// 1 when the bootloader did not hand the bytes over (it may refuse to).
quint32 BltSessionReadData(quint32 address, quint32 length, quint8 *data);
// Every answer since the last check was its command's own: BltSessionInStep. The
// bootloader did not answer the check: BltSessionNoAnswer. An answer since then could
// not be paired with its command, so what was sent since may not have done what its
// answer said: BltSessionInDoubt. In doubt as much, but only error answers put it
// there (each may have been its command's own refusal), no answer that was surely
// another command's: BltSessionRefusals. The exchange is in step again after the last three whenever the
// bootloader answers.
constexpr quint32 BltSessionInStep = 0;
constexpr quint32 BltSessionNoAnswer = 1;
constexpr quint32 BltSessionInDoubt = 2;
constexpr quint32 BltSessionRefusals = 3;
quint32 BltSessionCheckInStep();
quint8 BltSessionGetCtoLen();

// Busy wait on the wall clock.
void BltUtilTimeDelayMs(quint32 milliseconds);

#endif
