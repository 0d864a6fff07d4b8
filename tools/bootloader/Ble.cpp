#include "tools/bootloader/Ble.h"

#include <cstring>

#include "link/BleBackend.h"
#include "link/BleServiceBackend.h"
#include "link/CommBle.h"
#include "link/LocalWait.h"
#include "link/LogCategories.h"
#include "link/QtBleBackend.h"

// The bootloader answers on the same service and characteristic as the device.
const QString xcpBleServiceUuid = QString::fromLatin1(bleServiceUuid);
const QString xcpBleCharacteristicUuid = QString::fromLatin1(bleCharacteristicUuid);

namespace {
constexpr int ConnectAttempts = 3;
constexpr int ConnectWaits = 30;
constexpr int ServiceWaits = 5;
constexpr int DetailWaits = 10;
constexpr int MaxRawLength = 248;

Ble::BackendFactory &backendFactory()
{
    static Ble::BackendFactory factory;
    return factory;
}
int defaultWaitUnitMs = 1000;
}

void Ble::setBackendFactory(const BackendFactory &factory, int waitUnitMs)
{
    backendFactory() = factory;
    defaultWaitUnitMs = factory ? waitUnitMs : 1000;
}

Ble::Ble(const QString &addressText)
    : address(addressText), waitUnitMs(defaultWaitUnitMs)
{
    setup();
}

Ble::~Ble()
{
    if (controller)
        disconnect(controller, nullptr, this, nullptr);
    forgetServices();
    delete controller;
}

void Ble::setup()
{
    service = nullptr;
    characteristic = 0;
    services.clear();
    lastErrorText.clear();
    lastErrorCode = 0;
    connected = false;
    memset(rxBuffer, 0, sizeof rxBuffer);
    rxLength = 0;

    deviceInfo = QBluetoothDeviceInfo(address, QStringLiteral("bluenrg"), 0);
    controller = backendFactory() ? backendFactory()(deviceInfo) : new QtBleBackend(deviceInfo);
    connParams = QLowEnergyConnectionParameters();
    qCDebug(lcTools, "Ble_Connect");
    connect(controller, &BleBackend::stateChanged, this, &Ble::onStateChanged);
    connect(controller, &BleBackend::errorOccurred, this, &Ble::onError);
    connect(controller, &BleBackend::serviceDiscovered, this, &Ble::onServiceDiscovered);
    connect(controller, &BleBackend::discoveryFinished, this, &Ble::onDiscoveryFinished);
    connect(controller, &BleBackend::connectionUpdated, this, &Ble::onConnectionUpdated);
}

bool Ble::waitFor(int ms, const std::function<bool()> &done)
{
    LocalWait wait;
    wait.wakeOn(this);
    wait.wakeOn(controller);
    return wait.until(done, ms);
}

// ---- Connection ------------------------------------------------------------------

bool Ble::connectDevice()
{
    if (connected)
        return true;
    bool ok = false;
    for (int i = 0; i < ConnectAttempts && !ok; ++i)
        ok = tryConnect();
    if (!ok) {
        qCDebug(lcTools, "Connect failed");
        return false;
    }
    qCDebug(lcTools, "Start Services and Characteristics discovering");
    if (!controller || !connected) {
        qCDebug(lcTools, "ScanServices failed");
        return false;
    }
    forgetServices();
    if (discoverServices() != 1) {
        qCDebug(lcTools, "ScanServices failed");
        disconnectDevice();
        return false;
    }
    if (scanCharacteristics() == 1)
        return true;
    qCDebug(lcTools, "ScanChar failed");
    if (connected) {
        connected = false;
        controller->disconnectFromDevice();
    }
    return false;
}

bool Ble::tryConnect()
{
    if (!controller)
        return false;
    // A connection being closed must end before a new one can start.
    if (controller->state() == QLowEnergyController::ClosingState) {
        waitFor(waitUnitMs, [this]() {
            return controller->state() != QLowEnergyController::ClosingState;
        });
    }
    lastErrorCode = 0;
    const QString text = QStringLiteral("Trying to connect device : %1 ...").arg(address.toString());
    qCDebug(lcTools, "%s", qPrintable(text));
    emit printStatus(text);
    controller->connectToDevice();
    return waitConnected();
}

bool Ble::waitConnected()
{
    if (connected)
        return true;
    for (int i = 0;; ++i) {
        if (connected && controller->state() == QLowEnergyController::ConnectedState) {
            qCDebug(lcTools, "Connection Completed.");
            return true;
        }
        if (lastErrorCode != 0) {
            qCDebug(lcTools, "Error %d in Connection", lastErrorCode);
            return false;
        }
        // The controller gave the attempt up without an error.
        if (controller->state() == QLowEnergyController::UnconnectedState)
            return false;
        if (i == ConnectWaits)
            break;
        waitFor(waitUnitMs, [this]() {
            return connected || lastErrorCode != 0
                   || controller->state() == QLowEnergyController::UnconnectedState;
        });
    }
    if (controller->state() == QLowEnergyController::ConnectingState)
        controller->disconnectFromDevice();
    qCDebug(lcTools, "Connection Timeout reached");
    return false;
}

int Ble::discoverServices()
{
    if (!controller || !connected)
        return 0;
    controller->discoverServices();
    for (int i = 0; i < ServiceWaits; ++i) {
        if (waitFor(waitUnitMs, [this]() {
                return controller->state() == QLowEnergyController::DiscoveredState || !connected;
            }))
            break;
    }
    if (controller->state() == QLowEnergyController::DiscoveredState)
        qCDebug(lcTools, "Service Discovering End");
    else
        qCDebug(lcTools, "Service Discovering Timeout");
    return 1;
}

int Ble::scanCharacteristics()
{
    if (!controller || !connected || services.size() != 1)
        return 0;
    service = services.first();
    qCDebug(lcTools, "Start Char discovering for service: %s",
            qPrintable(service->serviceUuid().toString()));
    connect(service, &BleServiceBackend::stateChanged, this, &Ble::serviceDetailsDiscovered,
            Qt::UniqueConnection);
    connect(service, &BleServiceBackend::characteristicChanged, this,
            &Ble::BleChangeCharacteristic, Qt::UniqueConnection);
    return discoverServiceDetails();
}

int Ble::discoverServiceDetails()
{
    if (!controller || !connected || !service)
        return 0;
    charDiscoveryEnded = false;
    service->discoverDetails();
    for (int i = 0; i < DetailWaits; ++i) {
        waitFor(waitUnitMs, [this]() { return charDiscoveryEnded || !connected; });
        if (charDiscoveryEnded) {
            qCDebug(lcTools, "Char Discovering End");
            return 1;
        }
        if (!connected)
            break;
    }
    qCDebug(lcTools, "Char Discovering Timeout");
    return 0;
}

void Ble::forgetServices()
{
    service = nullptr;
    characteristic = 0;
    const QList<BleServiceBackend *> kept = services;
    services.clear();
    for (BleServiceBackend *s : kept) {
        disconnect(s, nullptr, this, nullptr);
        delete s;
    }
}

void Ble::serviceDetailsDiscovered(QLowEnergyService::ServiceState state)
{
    if (state != QLowEnergyService::ServiceDiscovered)
        return;
    qCDebug(lcTools, "All Char discovered");
    if (!service || service->serviceUuid().toString() != xcpBleServiceUuid)
        return;
    characteristic = service->characteristicHandle(QBluetoothUuid(xcpBleCharacteristicUuid));
    // Notifications on: the client characteristic configuration descriptor gets 01 00.
    if (characteristic != 0)
        service->writeClientConfiguration(characteristic, QByteArray::fromHex("0100"));
    charDiscoveryEnded = true;
    emit CharDiscoveringEndSignal();
}

void Ble::BleChangeCharacteristic(quint16 handle, const QByteArray &value)
{
    if (handle == 0 || handle != characteristic)
        return;
    memset(rxBuffer, 0, sizeof rxBuffer);
    rxLength = qMin(int(sizeof rxBuffer), int(value.size()));
    memcpy(rxBuffer, value.constData(), size_t(rxLength));
    emit ReceiveReady(reinterpret_cast<const char *>(rxBuffer) + 1, rxBuffer[0]);
    ++notifications;
    emit BleNotificationReceived();
}

// ---- Packets ---------------------------------------------------------------------

bool Ble::sendPacket(const XcpPacket *command, XcpPacket *answer, quint16 timeoutMs)
{
    if (!connected) {
        qCDebug(lcTools, "Connection lost");
        return false;
    }
    // n + 1 has to fit its byte.
    if (!command || !answer || !service || characteristic == 0 || command->len > 254)
        return false;
    QByteArray value;
    value.append(char(command->len + 1));
    value.append(char(command->len));
    value.append(reinterpret_cast<const char *>(command->data), command->len);
    const quint32 seen = notifications;
    service->writeWithoutResponse(characteristic, value);

    waitFor(timeoutMs, [this, seen]() { return notifications != seen || !connected; });
    if (notifications == seen) {
        qCDebug(lcTools, connected ? "Recepion Timeout" : "Connection lost");
        return false;
    }
    // The two length bytes have to agree with each other and with what arrived.
    const int n = rxBuffer[1];
    if (rxLength < 2 || rxBuffer[0] != n + 1 || n > 254 || n > rxLength - 2) {
        qCDebug(lcTools, "Invalid packet received");
        return false;
    }
    answer->len = quint8(n);
    memcpy(answer->data, rxBuffer + 2, size_t(n));
    qCDebug(lcTools, "reception OK");
    return true;
}

bool Ble::sendRaw(const quint8 *bytes, quint32 length, quint32 waitMs)
{
    if (length >= MaxRawLength || (!bytes && length > 0))
        return false;
    if (!service || characteristic == 0)
        return false;
    QByteArray value;
    value.append(char(length));
    value.append(reinterpret_cast<const char *>(bytes), int(length));
    service->writeWithoutResponse(characteristic, value);
    if (waitMs > 0)
        waitFor(int(waitMs), []() { return false; });
    return true;
}

void Ble::disconnectDevice()
{
    if (connected && controller) {
        connected = false;
        controller->disconnectFromDevice();
    }
}

void Ble::setConnParams(double interval, int latency, int supervisionTimeout)
{
    if (!controller)
        return;
    connParams.setSupervisionTimeout(supervisionTimeout);
    connParams.setIntervalRange(interval, interval);
    connParams.setLatency(latency);
    controller->requestConnectionUpdate(connParams);
}

void Ble::waitDisconnect(quint16 timeoutMs)
{
    bool ended = !connected;
    if (!ended) {
        bool signalled = false;
        QMetaObject::Connection a = connect(this, &Ble::disconnectionSignal, this,
                                            [&signalled]() { signalled = true; });
        QMetaObject::Connection b = connect(this, &Ble::BleError, this,
                                            [&signalled]() { signalled = true; });
        ended = waitFor(timeoutMs, [&signalled]() { return signalled; });
        disconnect(a);
        disconnect(b);
    }
    qCDebug(lcTools, ended ? "Disconnect Signal received" : "Disconnect Signal receive timeout");
}

// ---- Controller events -----------------------------------------------------------

void Ble::onStateChanged(QLowEnergyController::ControllerState state)
{
    if (state == QLowEnergyController::ConnectedState && !connected)
        onConnected();
    else if (state == QLowEnergyController::UnconnectedState)
        onDisconnected();
}

void Ble::onConnected()
{
    emit printStatus(QStringLiteral("Connection to device : %1 OK, Scanning Services ...")
                         .arg(address.toString()));
    connected = true;
    emit ConnectionCompletedSignal();
}

void Ble::onDisconnected()
{
    const QString text = QStringLiteral("device : %1 disconnected").arg(address.toString());
    emit printStatus(text);
    qCDebug(lcTools, "%s", qPrintable(text));
    connected = false;
    emit disconnectionSignal();
}

void Ble::onError(QLowEnergyController::Error error)
{
    const QString text =
        QStringLiteral("Error %1 during connection, please connect again").arg(int(error));
    qCDebug(lcTools, "%s", qPrintable(text));
    emit printStatus(text);
    emit BleError();
    lastErrorText = text;
    lastErrorCode = int(error);
    ++errors;
    emit ConnectionCompletedSignal();
}

void Ble::onServiceDiscovered(const QBluetoothUuid &uuid)
{
    if (uuid.toString() == xcpBleServiceUuid) {
        if (BleServiceBackend *s = controller->createServiceObject(uuid))
            services.append(s);
        emit ServiceDiscoveringEndSignal();
    }
}

void Ble::onDiscoveryFinished()
{
    emit ServiceDiscoveringEndSignal();
}

void Ble::onConnectionUpdated(const QLowEnergyConnectionParameters &parameters)
{
    qCDebug(lcTools, "New Connection param request receive. Update Connection Param %f",
            parameters.minimumInterval());
    connParams = parameters;
}
