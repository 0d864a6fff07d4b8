/*
 * Bridges a byte-stream emulator to HID reports. Request bytes are unpacked from each output
 * report and fed to the emulator, and its answer bytes are cut into input reports and queued for
 * the host.
 */
#include "support/HidEmulatorDevice.h"

#include "support/DeviceEmulator.h"

HidEmulatorDevice::HidEmulatorDevice(DeviceEmulator *emulator, quint16 vendorId,
                                     quint16 productId, QObject *parent)
    : FakeHidDevice(vendorId, productId, parent), m_emulator(emulator)
{
    connect(emulator, &DeviceEmulator::bytesReady, this, &HidEmulatorDevice::answer);
    connect(emulator, &DeviceEmulator::linkDropped, this, &FakeHidDevice::unplug);
}

QByteArray HidEmulatorDevice::inputReport(int n, const QByteArray &data) const
{
    QByteArray report(m_inputSize, '\0');
    if (m_inputSize > 0)
        report[0] = char(n);
    // Data that does not fit behind the count byte is dropped; unused bytes stay zero.
    for (int i = 0; i < data.size() && i + 1 < m_inputSize; ++i)
        report[i + 1] = data[i];
    return report;
}

int HidEmulatorDevice::outputReport(const QByteArray &report)
{
    const int n = report.size() >= 2 ? quint8(report[1]) : 0;
    if (report.size() != 9 || report[0] != '\0' || n < 1 || n > 7) {
        // The report is counted and discarded, yet its full size is returned, so the host sees a
        // successful write.
        ++m_malformed;
        return report.size();
    }
    if (m_emulator)
        m_emulator->feed(report.mid(2, n));
    return report.size();
}

void HidEmulatorDevice::answer(const QByteArray &bytes)
{
    // Sixteen answer bytes become three reports with counts 7, 7 and 2.
    for (int i = 0; i < bytes.size(); i += 7) {
        const QByteArray chunk = bytes.mid(i, 7);
        queueInput(inputReport(chunk.size(), chunk));
    }
}
