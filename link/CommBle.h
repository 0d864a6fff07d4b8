#ifndef COMMBLE_H
#define COMMBLE_H

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
#include <QByteArray>
#include <QList>
#include <QLowEnergyConnectionParameters>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <functional>

#include "link/Comm.h"

class BleBackend;
class BleServiceBackend;

// GATT service and characteristic of the device's byte stream (both directions).
constexpr char bleServiceUuid[] = "{363d74d3-2442-4edc-9a0f-003eb4f4a9e6}";
constexpr char bleCharacteristicUuid[] = "{363d74d4-2442-4edc-9a0f-003eb4f4a9e6}";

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
    bool waitConnected();
    bool discoverServices();
    bool discoverCharacteristics();
    bool discoverServiceDetails();
    void forgetServices();
    bool isUsable() const;
    bool carriesData() const;
    // Runs a local event loop until `done` holds (true) or `limitMs` passed
    // (false). `done` is checked first, so a wake-up raised before is never lost.
    bool waitUntil(const std::function<bool()> &done, int limitMs);

    void onError(QLowEnergyController::Error error);
    void onStateChanged(QLowEnergyController::ControllerState state);
    void onServiceDiscovered(const QBluetoothUuid &uuid);
    void onDiscoveryFinished();
    void onConnectionUpdated(const QLowEnergyConnectionParameters &parameters);

    QBluetoothAddress m_address;
    QBluetoothDeviceInfo m_device;
    BleBackend *m_controller;
    QLowEnergyConnectionParameters m_connectionParameters;
    BleServiceBackend *m_service = nullptr;
    quint16 m_txCharacteristic = 0;
    quint16 m_rxCharacteristic = 0;
    bool m_notificationsRequested = false;
    bool m_charDiscoveryEnded = false;
    QList<BleServiceBackend *> m_foundServices;
    QByteArray m_rxBuffer;
    bool m_connected = false;
    const int m_waitLimitMs;
    // Event counters: a wait compares them with the value it started from.
    quint32 m_errors = 0;
    quint32 m_serviceErrors = 0;
    quint32 m_notifications = 0;
    quint32 m_bleErrors = 0;
};

#endif
