#ifndef XCPSESSIONSETTINGS_H
#define XCPSESSIONSETTINGS_H

#include <QString>
#include <QtGlobal>
#include <functional>

struct XcpTransport;

// Settings of one bootloader session: filled by the update job, completed by
// BltSessionInit with the transport it picks.
struct XcpSessionSettings
{
    quint16 timeoutT1 = 200;    // CONNECT, GET_STATUS, GET_SEED, UNLOCK, SET_MTA, UPLOAD
    quint16 timeoutT3 = 2000;   // PROGRAM_START
    quint16 timeoutT4 = 10000;  // PROGRAM_CLEAR
    quint16 timeoutT5 = 10000;  // PROGRAM, PROGRAM_MAX
    quint16 timeoutT6 = 2000;   // carried and shown only
    quint16 timeoutT7 = 200;    // pause after the first text of the radio-module reset
    quint8 connectMode = 0;
    quint8 encrypted = 0;       // third CONNECT byte: the image is enciphered
    QString seedKeyFile;        // null when none
    const XcpTransport *transportTable = nullptr;
    void *transportSettings = nullptr;
    quint32 transportKind = 0;  // 0 UART, 1 Bluetooth LE
    // The job's stop: once set, no command is tried again.
    const quint8 *cancelRequested = nullptr;
    // Told of each try of a command that got no answer (try from 1, tries in all).
    std::function<void(int attempt, int tries)> noAnswer;
    // The checks that every answer was its command's own, and the read-back; only a
    // measure of what they cost turns them off.
    bool checkSteps = true;
};

#endif
