#include "support/WaitingDevice.h"

#include "catalogue/OrqFactory.h"
#include "device/OrqFrame.h"
#include "support/FakeHidBus.h"
#include "support/HidEmulatorDevice.h"

namespace {
// The first data byte of parameter 1 in a command-5 request: its system sub-command.
// -1 for a write, -2 for anything but a well-formed command-5 request.
int subCommandOf(const DeviceEmulator::Request &r)
{
    OrqFrame frame;
    QList<OrqParam> entries;
    if (r.command != 5 || frame.setFrame(r.payload) <= 0 || frame.toParams(&entries) <= 0)
        return -2;
    if (entries.first().param() != 1)
        return -1;
    return entries.first().data().isEmpty() ? -2 : quint8(entries.first().data().at(0));
}
} // namespace

WaitingDevice::WaitingDevice(int orqType, int orqRev, int nebType, int orqSubType,
                             const QList<OrqParam> &store,
                             const std::function<void(EmulatedDevice &)> &prepare)
{
    dev.setIdentity(orqType, orqRev, nebType, 0x210, QByteArray::fromHex("0102030405060708"),
                    orqSubType);
    // Both LoRaWAN and Sigfox offered where the model allows the switch.
    dev.setSub33Refused(true);
    for (int command = 20; command <= 34; ++command)
        dev.setLiveValue(quint8(command), QByteArray(4, '\0'));
    for (const OrqParam &p : store)
        dev.setParam(p.param(), p.data(), p.isBuf());
    if (prepare)
        prepare(dev);
    // The bus holds the thread in its reads as the library does: the user's input comes
    // where the link turns the event loop between the slices of its wait.
    FakeHidBus::setWaitsRunEventLoop(false);
    m_plug.reset(new HidEmulatorDevice(&dev));
    page.reset(connectUsbHid(nullptr, nullptr));
    if (page)
        page->reload();
}

WaitingDevice::~WaitingDevice()
{
    m_late.disarm();
    page.reset();
    m_plug.reset();
    FakeHidBus::setWaitsRunEventLoop(true);
}

bool WaitingDevice::isApply(const DeviceEmulator::Request &r)
{
    return subCommandOf(r) == -1;
}

bool WaitingDevice::isRead(const DeviceEmulator::Request &r)
{
    return subCommandOf(r) == 0x04;
}

bool WaitingDevice::isRestore(const DeviceEmulator::Request &r)
{
    return subCommandOf(r) == 0x03;
}

bool WaitingDevice::isLive(const DeviceEmulator::Request &r)
{
    return r.command >= 20 && r.command <= 34;
}
