#ifndef BLEGATTSESSION_H
#define BLEGATTSESSION_H

#include <QBluetoothUuid>
#include <QByteArray>
#include <QList>
#include <QLowEnergyConnectionParameters>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QObject>
#include <functional>

class BleBackend;
class BleServiceBackend;

// GATT service and characteristic of the device's byte stream (both directions).
constexpr char bleServiceUuid[] = "{363d74d3-2442-4edc-9a0f-003eb4f4a9e6}";
constexpr char bleCharacteristicUuid[] = "{363d74d4-2442-4edc-9a0f-003eb4f4a9e6}";

// The GATT central mechanics of one connection to a device: the controller's
// events, the connected flag, the device's service objects, the stream
// characteristic with its notifications, and the connection parameters the
// device asked for. How long to wait and what counts as success is the owner's.
class BleGattSession : public QObject
{
    Q_OBJECT
public:
    // Takes over `controller`.
    explicit BleGattSession(BleBackend *controller);
    ~BleGattSession() override;

    BleBackend *controller() const { return m_controller; }
    bool isConnected() const { return m_connected; }
    // The link is taken as down at once, before the controller says so.
    void markDisconnected() { m_connected = false; }
    // Leaves without a nested event loop: no more controller events, the
    // device's link dropped if up, the service objects deleted.
    void release();

    quint32 errors() const { return m_errors; }
    quint32 serviceErrors() const { return m_serviceErrors; }

    const QList<BleServiceBackend *> &foundServices() const { return m_foundServices; }
    void forgetServices();
    // Takes the device's service when it was found exactly once, and listens to it.
    BleServiceBackend *pickService();
    BleServiceBackend *service() const { return m_service; }
    // Starts the details discovery of the picked service afresh.
    void discoverDetails();
    // At the end of the details discovery: finds the stream characteristic and
    // asks for its notifications (client configuration 01 00). False when the
    // picked service is not the device's.
    bool takeCharacteristic();
    bool detailsEnded() const { return m_detailsEnded; }
    quint16 characteristic() const { return m_characteristic; }
    bool notificationsRequested() const { return m_notificationsRequested; }
    bool isStream(quint16 characteristic) const
    {
        return characteristic != 0 && characteristic == m_characteristic;
    }
    // Written without response on the stream characteristic.
    void write(const QByteArray &value);

    QLowEnergyConnectionParameters &connectionParameters() { return m_connectionParameters; }
    void requestConnectionUpdate();

    // Runs a local event loop until `done` holds (true) or `limitMs` passed
    // (false); any signal of `owner`, the session, the controller or the picked
    // service checks again. `done` is checked first, so a wake-up raised before
    // is never lost.
    // `checkEveryMs` also checks `done` on a tick, for a condition no signal announces.
    bool waitUntil(const QObject *owner, const std::function<bool()> &done, int limitMs,
                   int checkEveryMs = 0);

signals:
    // Each time the controller reports the connection; `wasConnected` when the
    // session already took the link as up.
    void connected(bool wasConnected);
    void disconnected();
    void controllerError(QLowEnergyController::Error error);
    // Every service discovery reports; the device's one is kept as a service object.
    void serviceSeen(const QBluetoothUuid &uuid, bool isDeviceService);
    void discoveryFinished();
    void connectionParametersUpdated(const QLowEnergyConnectionParameters &parameters);
    // Of the picked service only.
    void serviceStateChanged(QLowEnergyService::ServiceState state);
    void characteristicChanged(quint16 characteristic, const QByteArray &value);

private:
    void onStateChanged(QLowEnergyController::ControllerState state);
    void onError(QLowEnergyController::Error error);
    void onServiceDiscovered(const QBluetoothUuid &uuid);
    void onConnectionUpdated(const QLowEnergyConnectionParameters &parameters);
    void onServiceError();

    BleBackend *m_controller;
    bool m_connected = false;
    QList<BleServiceBackend *> m_foundServices;
    BleServiceBackend *m_service = nullptr;
    quint16 m_characteristic = 0;
    bool m_notificationsRequested = false;
    bool m_detailsEnded = false;
    QLowEnergyConnectionParameters m_connectionParameters;
    // Event counters: a wait compares them with the value it started from.
    quint32 m_errors = 0;
    quint32 m_serviceErrors = 0;
};

#endif
