#ifndef XCPBENCH_H
#define XCPBENCH_H

#include <QPointer>
#include <QString>

#include "support/FakeBleBackend.h"
#include "support/XcpBootloaderEmulator.h"

// A bootloader session's surroundings: every Bluetooth LE connection the session
// makes reaches the emulated bootloader, and the bootloader's key transform is
// installed. Undone on destruction.
class XcpBench
{
public:
    explicit XcpBench(int waitUnitMs = 10);
    ~XcpBench();

    // A session over Bluetooth LE with every answer time-out set to `timeoutMs`.
    void initSession(quint16 timeoutMs = 40);

    XcpBootloaderEmulator boot;
    FakeBleBackend::Behaviour behaviour;
    QPointer<FakeBleBackend> fake;
    QString address = QStringLiteral("C0:FF:EE:00:00:02");
    int backends = 0;
};

#endif
