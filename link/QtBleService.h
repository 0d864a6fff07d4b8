/*
 * Declares the service wrapper through which callers name characteristics by 16-bit handle, so
 * they need none of Qt's characteristic objects.
 */
#ifndef QTBLESERVICE_H
#define QTBLESERVICE_H

#include "link/BleServiceBackend.h"

// A declaration is enough for a return type; the .cpp includes the full class.
class QLowEnergyCharacteristic;

// BleServiceBackend over a QLowEnergyService, which it owns.
class QtBleService : public BleServiceBackend
{
    Q_OBJECT
public:
    explicit QtBleService(QLowEnergyService *service);
    ~QtBleService() override;

    QBluetoothUuid serviceUuid() const override;
    QLowEnergyService::ServiceState state() const override;
    void discoverDetails() override;
    quint16 characteristicHandle(const QBluetoothUuid &uuid) const override;
    bool writeClientConfiguration(quint16 characteristic, const QByteArray &value) override;
    void writeWithoutResponse(quint16 characteristic, const QByteArray &value) override;

private:
    // Invalid when no characteristic has this handle.
    QLowEnergyCharacteristic characteristicAt(quint16 handle) const;

    QLowEnergyService *m_service;
};

#endif
