#ifndef BLEBACKEND_H
#define BLEBACKEND_H

#include <QBluetoothUuid>
#include <QLowEnergyConnectionParameters>
#include <QLowEnergyController>
#include <QObject>

class BleServiceBackend;

// The GATT central as the Bluetooth LE link sees it: the few controller calls and
// events it uses. QtBleBackend is the real one; tests feed events through a fake.
class BleBackend : public QObject
{
    Q_OBJECT
public:
    BleBackend();
    ~BleBackend() override;

    virtual QLowEnergyController::ControllerState state() const = 0;
    virtual void connectToDevice() = 0;
    virtual void disconnectFromDevice() = 0;
    virtual void discoverServices() = 0;
    // A new service object owned by the caller, or null when the controller does
    // not know the service.
    virtual BleServiceBackend *createServiceObject(const QBluetoothUuid &uuid) = 0;
    virtual void requestConnectionUpdate(const QLowEnergyConnectionParameters &parameters) = 0;
    // The computer's Bluetooth adapter is missing or switched off.
    virtual bool adapterOff() const { return false; }

signals:
    void stateChanged(QLowEnergyController::ControllerState state);
    void errorOccurred(QLowEnergyController::Error error);
    void serviceDiscovered(const QBluetoothUuid &uuid);
    void discoveryFinished();
    void connectionUpdated(const QLowEnergyConnectionParameters &parameters);
};

#endif
