#ifndef HIDEMULATORDEVICE_H
#define HIDEMULATORDEVICE_H

#include <QPointer>

#include "support/FakeHidDevice.h"

class DeviceEmulator;

// A current-generation device on the fake HID bus: output reports
// [0][n][7 bytes] carry request bytes to the emulator, its answers come back as
// input reports [n][7 bytes]. A dropped emulator link unplugs the device.
class HidEmulatorDevice : public FakeHidDevice
{
    Q_OBJECT
public:
    static constexpr quint16 DefaultVendor = 0x04D8;
    static constexpr quint16 DefaultProduct = 0x0240;

    explicit HidEmulatorDevice(DeviceEmulator *emulator, quint16 vendorId = DefaultVendor,
                               quint16 productId = DefaultProduct, QObject *parent = nullptr);

    // Size of the input reports built from answers (8 on a sound device).
    void setInputReportSize(int size) { m_inputSize = size; }
    // Output reports that did not follow [0][1..7][7 bytes].
    int malformedReports() const { return m_malformed; }
    // Builds one input report [n][data][padding] of the current size.
    QByteArray inputReport(int n, const QByteArray &data) const;

protected:
    int outputReport(const QByteArray &report) override;

private:
    void answer(const QByteArray &bytes);

    QPointer<DeviceEmulator> m_emulator;
    int m_inputSize = 8;
    int m_malformed = 0;
};

#endif
