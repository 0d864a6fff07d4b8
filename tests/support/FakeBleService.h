/*
 * Declares a scripted GATT service that works as a pair with its backend: the backend sets its
 * state and delivers notifications through it, and the service hands writes back. Its state starts
 * at discovery required, so discoverDetails() has to come before handles can be looked up.
 */
#ifndef FAKEBLESERVICE_H
#define FAKEBLESERVICE_H

#include <QPointer>

#include "link/BleServiceBackend.h"

class FakeBleBackend;

// One service of FakeBleBackend: the link characteristic (with or without its
// client configuration descriptor) and one unrelated characteristic.
class FakeBleService : public BleServiceBackend
{
    Q_OBJECT
public:
    FakeBleService(FakeBleBackend *backend, const QBluetoothUuid &uuid);
    ~FakeBleService() override;

    QBluetoothUuid serviceUuid() const override { return m_uuid; }
    QLowEnergyService::ServiceState state() const override { return m_state; }
    void discoverDetails() override;
    quint16 characteristicHandle(const QBluetoothUuid &uuid) const override;
    bool writeClientConfiguration(quint16 characteristic, const QByteArray &value) override;
    void writeWithoutResponse(quint16 characteristic, const QByteArray &value) override;

    void setState(QLowEnergyService::ServiceState state);
    void raiseError(QLowEnergyService::ServiceError error) { emit errorOccurred(error); }
    // Emits in whatever state the service is; the backend picks a discovered one before calling.
    void deliver(quint16 characteristic, const QByteArray &value)
    {
        emit characteristicChanged(characteristic, value);
    }

private:
    // Weak, since the service may outlive the backend; the methods that use it check it first.
    QPointer<FakeBleBackend> m_backend;
    QBluetoothUuid m_uuid;
    QLowEnergyService::ServiceState m_state = QLowEnergyService::DiscoveryRequired;
};

#endif
