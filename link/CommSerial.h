#ifndef COMMSERIAL_H
#define COMMSERIAL_H

#include <QByteArray>
#include <QString>

#include "link/Comm.h"

class QSerialPort;

// Link to a device behind a USB serial bridge. Received bytes are buffered here
// and reads wait for them in a local event loop, so the interface stays live.
class CommSerial : public Comm
{
    Q_OBJECT
public:
    static constexpr quint16 VendorId = 0x0403;
    static constexpr quint16 ProductId = 0x6015;
    static constexpr int DefaultBaud = 9600;

    // Finds the device's port by its USB identifiers on every open.
    CommSerial();
    // Opens the named port instead (a path or a system port name).
    explicit CommSerial(const QString &portName);
    ~CommSerial() override;

    bool open() override;
    bool isOpen() override { return m_open; }
    int close() override;
    int read(quint8 *buffer, int length, int timeoutMs, bool dropLinkOnTimeout) override;
    int write(const quint8 *buffer, int length) override;
    void setBaudRate(int baud) override;
    int baudRate() override;

    // Whether a port with these USB identifiers is the device's bridge.
    static bool isDevicePort(bool hasVendorIdentifier, quint16 vendorId, quint16 productId);

signals:
    void serialReadSignal();

public slots:
    void onReadyRead();

private:
    QString findDevicePort() const;
    void releasePort();

    QString m_portName;
    QSerialPort *m_port = nullptr;
    QByteArray m_rx;
    bool m_open = false;
    bool m_drop = true;
    // Opened once already; the port went away since.
    bool m_opened = false;
    bool m_portLost = false;
};

#endif
