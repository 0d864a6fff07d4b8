/*
 * Puts fakes beneath the bootloader session: each backend the Ble factory makes is attached to
 * boot, and the session computes its keys with the emulator's own transform.
 */
#include "support/XcpBench.h"

#include "link/CommBle.h"
#include "tools/bootloader/Ble.h"
#include "tools/bootloader/BltSession.h"
#include "tools/bootloader/XcpProtect.h"

XcpBench::XcpBench(int waitUnitMs)
{
    behaviour.services = {QBluetoothUuid(QBluetoothUuid::GenericAccess),
                          QBluetoothUuid(QString::fromLatin1(bleServiceUuid))};
    behaviour.eventDelayMs = 1;
    Ble::setBackendFactory([this](const QBluetoothDeviceInfo &) {
        auto *f = new FakeBleBackend;
        // Copied as each connection is made, so a change to behaviour reaches later backends only.
        f->behaviour() = behaviour;
        boot.attach(f);
        fake = f;
        ++backends;
        return f;
    }, waitUnitMs);
    XCPProtectSetKeyTransform(&XcpBootloaderEmulator::keyTransform);
}

XcpBench::~XcpBench()
{
    // The session ends first, and the factory must go because its lambda holds this.
    BltSessionTerminate();
    Ble::setBackendFactory({});
    XCPProtectSetKeyTransform(nullptr);
}

void XcpBench::initSession(quint16 timeoutMs)
{
    XcpSessionSettings s;
    s.timeoutT1 = s.timeoutT3 = s.timeoutT4 = s.timeoutT5 = timeoutMs;
    BltSessionInit(0, &s, 1, &address);
}
