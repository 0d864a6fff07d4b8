/*
 * Turns the controller's events into a connected flag, service objects and error counters, and
 * passes them on as signals. Discovery fills m_foundServices, pickService() chooses from it,
 * discoverDetails() starts the search inside the chosen service, and takeCharacteristic() must
 * follow at its end before write() has a handle to use. forgetServices() clears the choice and the
 * handle again, so a new connection starts from an empty list.
 */
#include "link/BleGattSession.h"

#include "link/BleBackend.h"
#include "link/BleServiceBackend.h"
#include "link/LocalWait.h"

namespace {
const QBluetoothUuid &serviceUuid()
{
    static const QBluetoothUuid uuid(QString::fromLatin1(bleServiceUuid));
    return uuid;
}

const QBluetoothUuid &characteristicUuid()
{
    static const QBluetoothUuid uuid(QString::fromLatin1(bleCharacteristicUuid));
    return uuid;
}
}

BleGattSession::BleGattSession(BleBackend *controller)
    : m_controller(controller)
{
    connect(m_controller, &BleBackend::stateChanged, this, &BleGattSession::onStateChanged);
    connect(m_controller, &BleBackend::errorOccurred, this, &BleGattSession::onError);
    connect(m_controller, &BleBackend::serviceDiscovered, this,
            &BleGattSession::onServiceDiscovered);
    connect(m_controller, &BleBackend::discoveryFinished, this,
            &BleGattSession::discoveryFinished);
    connect(m_controller, &BleBackend::connectionUpdated, this,
            &BleGattSession::onConnectionUpdated);
}

BleGattSession::~BleGattSession()
{
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    forgetServices();
    delete m_controller;
}

void BleGattSession::release()
{
    // The signals are cut before the disconnect call, so nothing it reports reaches this session
    // or its owner.
    disconnect(m_controller, nullptr, this, nullptr);
    if (m_connected)
        m_controller->disconnectFromDevice();
    forgetServices();
}

void BleGattSession::forgetServices()
{
    m_service = nullptr;
    m_characteristic = 0;
    m_notificationsRequested = false;
    // The members are cleared and a copy is walked, so code that a delete sets off finds no
    // pointer to a service being destroyed.
    const QList<BleServiceBackend *> services = m_foundServices;
    m_foundServices.clear();
    for (BleServiceBackend *service : services) {
        disconnect(service, nullptr, this, nullptr);
        delete service;
    }
}

BleServiceBackend *BleGattSession::pickService()
{
    // With none or two found the choice would be a guess: null is returned and m_service stays as
    // it was.
    if (m_foundServices.size() != 1)
        return nullptr;
    m_service = m_foundServices.first();
    // Unique connections keep a second pick of the same service from delivering its signals twice.
    connect(m_service, &BleServiceBackend::stateChanged, this,
            &BleGattSession::serviceStateChanged, Qt::UniqueConnection);
    connect(m_service, &BleServiceBackend::characteristicChanged, this,
            &BleGattSession::characteristicChanged, Qt::UniqueConnection);
    connect(m_service, &BleServiceBackend::errorOccurred, this, &BleGattSession::onServiceError,
            Qt::UniqueConnection);
    return m_service;
}

void BleGattSession::discoverDetails()
{
    // Reset before the call, so that a result reported from inside it is not wiped afterwards.
    m_detailsEnded = false;
    m_characteristic = 0;
    m_notificationsRequested = false;
    m_service->discoverDetails();
}

bool BleGattSession::takeCharacteristic()
{
    if (!m_service || m_service->serviceUuid() != serviceUuid())
        return false;
    m_characteristic = m_service->characteristicHandle(characteristicUuid());
    // Without a handle the descriptor write is skipped and the flag is false. The bytes 01 00 are
    // the value 1 in little-endian order, the bit that turns notifications on.
    m_notificationsRequested =
        m_characteristic != 0
        && m_service->writeClientConfiguration(m_characteristic, QByteArray::fromHex("0100"));
    // Set even when the characteristic or its descriptor is absent, so the caller must also look
    // at characteristic() and notificationsRequested().
    m_detailsEnded = true;
    return true;
}

void BleGattSession::write(const QByteArray &value)
{
    // Needs a picked service; CommBle::write() tests for it first.
    m_service->writeWithoutResponse(m_characteristic, value);
}

void BleGattSession::requestConnectionUpdate()
{
    m_controller->requestConnectionUpdate(m_connectionParameters);
}

bool BleGattSession::waitUntil(const QObject *owner, const std::function<bool()> &done,
                               int limitMs, int checkEveryMs)
{
    LocalWait wait;
    wait.checkEvery(checkEveryMs);
    wait.wakeOn(owner);
    wait.wakeOn(this);
    wait.wakeOn(m_controller);
    wait.wakeOn(m_service);
    wait.endsWith(owner);
    wait.endsWith(this);
    return wait.until(done, limitMs);
}

void BleGattSession::onStateChanged(QLowEnergyController::ControllerState state)
{
    // Other states, such as discovering, leave the flag alone. It is updated before the signal, so
    // slots that ask isConnected() get the new value.
    if (state == QLowEnergyController::UnconnectedState) {
        m_connected = false;
        emit disconnected();
    } else if (state == QLowEnergyController::ConnectedState) {
        const bool was = m_connected;
        m_connected = true;
        emit connected(was);
    }
}

void BleGattSession::onError(QLowEnergyController::Error error)
{
    // Counted before the signal, so a wait that compares counts sees the error whichever slot runs
    // first.
    ++m_errors;
    emit controllerError(error);
}

void BleGattSession::onServiceDiscovered(const QBluetoothUuid &uuid)
{
    const bool isDeviceService = uuid == serviceUuid();
    if (isDeviceService) {
        if (BleServiceBackend *service = m_controller->createServiceObject(uuid))
            m_foundServices.append(service);
    }
    emit serviceSeen(uuid, isDeviceService);
}

void BleGattSession::onConnectionUpdated(const QLowEnergyConnectionParameters &parameters)
{
    m_connectionParameters = parameters;
    emit connectionParametersUpdated(parameters);
}

void BleGattSession::onServiceError()
{
    ++m_serviceErrors;
}
