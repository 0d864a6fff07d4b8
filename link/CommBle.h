#ifndef COMMBLE_H
#define COMMBLE_H

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
#include <QByteArray>
#include <QLowEnergyService>
#include <functional>

#include "link/BleGattSession.h"
#include "link/Comm.h"

class BleBackend;

// Link to a device over Bluetooth LE. The tool is the GATT central: it writes
// [n][n bytes] without response and the device answers by notifications of the
// same form on one characteristic. Every wait runs a local event loop.
class CommBle : public Comm
{
    Q_OBJECT
public:
    static constexpr int WaitLimitMs = 10000;
    static constexpr int MaxWrite = 254;

    explicit CommBle(const QString &address);
    // Takes over `backend` (the real controller when null); tests pass a fake and
    // a short limit for the connection and discovery waits.
    CommBle(const QString &address, BleBackend *backend, int waitLimitMs = WaitLimitMs);
    ~CommBle() override;

    bool open() override;
    bool isOpen() override;
    int close() override;
    int read(quint8 *buffer, int length, int timeoutMs, bool dropLinkOnTimeout) override;
    int write(const quint8 *buffer, int length) override;
    void waitDisconnect(quint16 timeoutMs) override;
    void setConnectionInterval(double minimumMs, double maximumMs) override;
    QString bleAddress() const override;
    int maxWrite() const override { return MaxWrite; }

signals:
    void ConnectionCompletedSignal();
    void ServiceDiscoveringEndSignal();
    void CharDiscoveringEndSignal();
    void DisconnectSignal();
    void BleNotificationReceivedSignal();
    void BleErrorSignal();

public slots:
    void ServiceDetailsDiscovered(QLowEnergyService::ServiceState state);
    void BleChangeCharacteristic(quint16 characteristic, const QByteArray &value);
    void CancelConnection();

private:
    bool connectDevice();
    bool waitConnected(quint32 errorsBefore);
    bool discoverServices();
    bool discoverCharacteristics();
    bool discoverServiceDetails();
    bool isUsable() const;
    bool carriesData() const;
    bool waitUntil(const std::function<bool()> &done, int limitMs);

    void onConnected();
    void onDisconnected();
    void onServiceSeen(const QBluetoothUuid &uuid, bool isDeviceService);

    QBluetoothAddress m_address;
    QBluetoothDeviceInfo m_device;
    BleGattSession m_session;
    QByteArray m_rxBuffer;
    const int m_waitLimitMs;
    // Event counters: a wait compares them with the value it started from.
    quint32 m_notifications = 0;
    quint32 m_bleErrors = 0;
};

#endif
