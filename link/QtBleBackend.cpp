/*
 * Drives one BLE device through a Qt controller: calls are passed straight on, and the
 * controller's signals are re-emitted as the base class's own. Connecting and discovery finish
 * later, so their results come through those signals, not from the calls. Services are wrapped one
 * at a time, on request.
 */
#include "link/QtBleBackend.h"

#include <QBluetoothLocalDevice>

#include "link/QtBleService.h"

QtBleBackend::QtBleBackend(const QBluetoothDeviceInfo &device)
    : m_controller(QLowEnergyController::createCentral(device))
{
    connect(m_controller, &QLowEnergyController::stateChanged, this, &BleBackend::stateChanged);
    // In this class error names both a getter and a signal, so the overload must be picked.
    connect(m_controller,
            QOverload<QLowEnergyController::Error>::of(&QLowEnergyController::error), this,
            &BleBackend::errorOccurred);
    connect(m_controller, &QLowEnergyController::serviceDiscovered, this,
            &BleBackend::serviceDiscovered);
    connect(m_controller, &QLowEnergyController::discoveryFinished, this,
            &BleBackend::discoveryFinished);
    connect(m_controller, &QLowEnergyController::connectionUpdated, this,
            &BleBackend::connectionUpdated);
}

QtBleBackend::~QtBleBackend()
{
    // Created without a parent, so no parent object would free it.
    delete m_controller;
}

QLowEnergyController::ControllerState QtBleBackend::state() const
{
    return m_controller->state();
}

void QtBleBackend::connectToDevice()
{
    m_controller->connectToDevice();
}

void QtBleBackend::disconnectFromDevice()
{
    m_controller->disconnectFromDevice();
}

void QtBleBackend::discoverServices()
{
    m_controller->discoverServices();
}

BleServiceBackend *QtBleBackend::createServiceObject(const QBluetoothUuid &uuid)
{
    QLowEnergyService *service = m_controller->createServiceObject(uuid, nullptr);
    // The service has no parent either: its wrapper deletes it. No pointer to the wrapper is kept
    // here.
    return service ? new QtBleService(service) : nullptr;
}

void QtBleBackend::requestConnectionUpdate(const QLowEnergyConnectionParameters &parameters)
{
    m_controller->requestConnectionUpdate(parameters);
}

bool QtBleBackend::adapterOff() const
{
    // Without an adapter the local device is invalid and reports itself powered off.
    return QBluetoothLocalDevice().hostMode() == QBluetoothLocalDevice::HostPoweredOff;
}
