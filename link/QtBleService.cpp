/*
 * Exposes one Qt GATT service by characteristic handles instead of Qt's objects. A caller runs
 * discoverDetails(), looks a handle up by UUID, then writes or subscribes with it; each write
 * finds the characteristic again in the service's current list. Until details are discovered that
 * list holds nothing to find, so lookups fail.
 */
#include "link/QtBleService.h"

#include <QLowEnergyCharacteristic>
#include <QLowEnergyDescriptor>

QtBleService::QtBleService(QLowEnergyService *service)
    : m_service(service)
{
    connect(m_service, &QLowEnergyService::stateChanged, this, &BleServiceBackend::stateChanged);
    // The value's source is passed on as its handle, the same number characteristicHandle() gives.
    connect(m_service, &QLowEnergyService::characteristicChanged, this,
            [this](const QLowEnergyCharacteristic &c, const QByteArray &value) {
                emit characteristicChanged(c.handle(), value);
            });
    connect(m_service, QOverload<QLowEnergyService::ServiceError>::of(&QLowEnergyService::error),
            this, &BleServiceBackend::errorOccurred);
}

QtBleService::~QtBleService()
{
    delete m_service;
}

QBluetoothUuid QtBleService::serviceUuid() const
{
    return m_service->serviceUuid();
}

QLowEnergyService::ServiceState QtBleService::state() const
{
    return m_service->state();
}

void QtBleService::discoverDetails()
{
    m_service->discoverDetails();
}

quint16 QtBleService::characteristicHandle(const QBluetoothUuid &uuid) const
{
    const QList<QLowEnergyCharacteristic> all = m_service->characteristics();
    for (const QLowEnergyCharacteristic &c : all) {
        if (c.isValid() && c.uuid() == uuid)
            return c.handle();
    }
    // Zero is no valid attribute handle, so it can stand for not found.
    return 0;
}

QLowEnergyCharacteristic QtBleService::characteristicAt(quint16 handle) const
{
    const QList<QLowEnergyCharacteristic> all = m_service->characteristics();
    for (const QLowEnergyCharacteristic &c : all) {
        if (c.isValid() && c.handle() == handle)
            return c;
    }
    // A default-constructed characteristic is invalid, which is what both writers test for.
    return QLowEnergyCharacteristic();
}

bool QtBleService::writeClientConfiguration(quint16 characteristic, const QByteArray &value)
{
    const QLowEnergyCharacteristic c = characteristicAt(characteristic);
    if (!c.isValid())
        return false;
    const QLowEnergyDescriptor cccd =
        c.descriptor(QBluetoothUuid(QBluetoothUuid::ClientCharacteristicConfiguration));
    if (!cccd.isValid())
        return false;
    // True means only that the write was handed over; a failure comes later through errorOccurred.
    m_service->writeDescriptor(cccd, value);
    return true;
}

void QtBleService::writeWithoutResponse(quint16 characteristic, const QByteArray &value)
{
    const QLowEnergyCharacteristic c = characteristicAt(characteristic);
    // An unknown handle writes nothing, and the caller is not told.
    if (c.isValid())
        m_service->writeCharacteristic(c, value, QLowEnergyService::WriteWithoutResponse);
}
