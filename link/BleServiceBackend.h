#ifndef BLESERVICEBACKEND_H
#define BLESERVICEBACKEND_H

#include <QBluetoothUuid>
#include <QByteArray>
#include <QLowEnergyService>
#include <QObject>

// One remote GATT service as the Bluetooth LE link sees it. Characteristics are
// named by their attribute handle; 0 is no characteristic.
class BleServiceBackend : public QObject
{
    Q_OBJECT
public:
    BleServiceBackend();
    ~BleServiceBackend() override;

    virtual QBluetoothUuid serviceUuid() const = 0;
    virtual QLowEnergyService::ServiceState state() const = 0;
    virtual void discoverDetails() = 0;
    // Handle of the first characteristic with this UUID, 0 when there is none.
    virtual quint16 characteristicHandle(const QBluetoothUuid &uuid) const = 0;
    // Writes the characteristic's client characteristic configuration descriptor
    // (not awaited); false when the characteristic has no such descriptor.
    virtual bool writeClientConfiguration(quint16 characteristic, const QByteArray &value) = 0;
    virtual void writeWithoutResponse(quint16 characteristic, const QByteArray &value) = 0;

signals:
    void stateChanged(QLowEnergyService::ServiceState state);
    void characteristicChanged(quint16 characteristic, const QByteArray &value);
    void errorOccurred(QLowEnergyService::ServiceError error);
};

#endif
