#include "link/CommBle.h"

#include "link/BleBackend.h"
#include "link/BleServiceBackend.h"
#include "link/LocalWait.h"
#include "link/LogCategories.h"
#include "link/QtBleBackend.h"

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

constexpr int ReadSlices = 10;
}

CommBle::CommBle(const QString &address)
    : CommBle(address, nullptr)
{
}

CommBle::CommBle(const QString &address, BleBackend *backend, int waitLimitMs)
    : Comm(LinkBle),
      m_address(address),
      m_device(m_address, QStringLiteral("bluenrg"), 0),
      m_controller(backend ? backend : new QtBleBackend(m_device)),
      m_waitLimitMs(waitLimitMs)
{
    connect(m_controller, &BleBackend::errorOccurred, this, &CommBle::onError);
    connect(m_controller, &BleBackend::stateChanged, this, &CommBle::onStateChanged);
    connect(m_controller, &BleBackend::serviceDiscovered, this, &CommBle::onServiceDiscovered);
    connect(m_controller, &BleBackend::discoveryFinished, this, &CommBle::onDiscoveryFinished);
    connect(m_controller, &BleBackend::connectionUpdated, this, &CommBle::onConnectionUpdated);
    connect(this, &CommBle::BleErrorSignal, this, [this]() { ++m_bleErrors; });
}

CommBle::~CommBle()
{
    // Released without a nested event loop: the controller finishes the
    // disconnection on its own when it goes away.
    disconnect(m_controller, nullptr, this, nullptr);
    if (m_connected)
        m_controller->disconnectFromDevice();
    forgetServices();
    delete m_controller;
}

bool CommBle::isUsable() const
{
    return m_connected && m_service && m_rxCharacteristic != 0 && m_notificationsRequested;
}

bool CommBle::carriesData() const
{
    const QLowEnergyController::ControllerState state = m_controller->state();
    return state == QLowEnergyController::ConnectedState
           || state == QLowEnergyController::DiscoveredState;
}

bool CommBle::waitUntil(const std::function<bool()> &done, int limitMs)
{
    LocalWait wait;
    wait.wakeOn(this);
    wait.wakeOn(m_controller);
    wait.wakeOn(m_service);
    return wait.until(done, limitMs);
}

// ---- Connection sequence -------------------------------------------------------

bool CommBle::open()
{
    if (isUsable())
        return true;
    if (!connectDevice())
        return false;
    m_connectionParameters.setLatency(10);
    qCDebug(lcLink, "Start Services and Characteristics discovering");
    if (m_connected) {
        forgetServices();
        if (discoverServices()) {
            if (discoverCharacteristics())
                return true;
            qCDebug(lcLink, "ScanChar failed");
            close();
            return false;
        }
    }
    qCDebug(lcLink, "ScanServices failed");
    close();
    return false;
}

bool CommBle::connectDevice()
{
    qCDebug(lcLink, "Trying to connect to device %s ...", qPrintable(m_address.toString()));
    m_errors = 0;
    m_controller->connectToDevice();
    return waitConnected();
}

bool CommBle::waitConnected()
{
    if (m_connected)
        return true;
    // An error ends the wait as well; the controller may report it from inside
    // the connect call already.
    waitUntil([this]() {
        return m_controller->state() != QLowEnergyController::ConnectingState || m_errors != 0;
    }, m_waitLimitMs);
    if (m_controller->state() == QLowEnergyController::ConnectingState) {
        CancelConnection();
        waitUntil([this]() {
            return m_controller->state() != QLowEnergyController::ConnectingState;
        }, m_waitLimitMs);
    }
    if (m_controller->state() == QLowEnergyController::ConnectedState) {
        qCDebug(lcLink, "Connection Completed");
        return true;
    }
    qCDebug(lcLink, "Connection Failed");
    return false;
}

bool CommBle::discoverServices()
{
    if (!m_connected)
        return false;
    m_controller->discoverServices();
    const bool ended = waitUntil([this]() {
        return m_controller->state() != QLowEnergyController::DiscoveringState;
    }, m_waitLimitMs);
    if (!ended)
        qCDebug(lcLink, "Service Discovering Timeout");
    if (m_controller->state() == QLowEnergyController::DiscoveredState) {
        qCDebug(lcLink, "Service Discovering Completed");
        return true;
    }
    qCDebug(lcLink, "Service Discovering Failed");
    return false;
}

bool CommBle::discoverCharacteristics()
{
    if (!m_connected)
        return false;
    bool ok = false;
    if (m_foundServices.size() == 1) {
        m_service = m_foundServices.first();
        qCDebug(lcLink, "Start Char discovering for service: %s",
                qPrintable(m_service->serviceUuid().toString()));
        connect(m_service, &BleServiceBackend::stateChanged, this,
                &CommBle::ServiceDetailsDiscovered, Qt::UniqueConnection);
        connect(m_service, &BleServiceBackend::characteristicChanged, this,
                &CommBle::BleChangeCharacteristic, Qt::UniqueConnection);
        connect(m_service, &BleServiceBackend::errorOccurred, this,
                [this]() { ++m_serviceErrors; });
        ok = discoverServiceDetails();
    }
    qCDebug(lcLink, "Service number : %d", int(m_foundServices.size()));
    return ok;
}

bool CommBle::discoverServiceDetails()
{
    if (!m_connected || !m_service)
        return false;
    m_charDiscoveryEnded = false;
    m_txCharacteristic = m_rxCharacteristic = 0;
    m_notificationsRequested = false;
    const quint32 errors = m_serviceErrors;
    m_service->discoverDetails();
    // Bounded, and ended by a dropped link, an invalid service or a service error.
    const bool ended = waitUntil([this, errors]() {
        return m_charDiscoveryEnded || !m_connected || !m_service
               || m_service->state() != QLowEnergyService::DiscoveringServices
               || m_serviceErrors != errors;
    }, m_waitLimitMs);
    if (!ended)
        qCDebug(lcLink, "Char Discovering Timeout");
    if (m_service && m_service->state() == QLowEnergyService::ServiceDiscovered
        && m_rxCharacteristic != 0 && m_notificationsRequested) {
        qCDebug(lcLink, "Char Discovering Completed");
        return true;
    }
    qCDebug(lcLink, "Char Discovering Failed");
    return false;
}

void CommBle::forgetServices()
{
    m_service = nullptr;
    m_txCharacteristic = m_rxCharacteristic = 0;
    m_notificationsRequested = false;
    const QList<BleServiceBackend *> services = m_foundServices;
    m_foundServices.clear();
    for (BleServiceBackend *service : services) {
        disconnect(service, nullptr, this, nullptr);
        delete service;
    }
}

// ---- Service and controller events ---------------------------------------------

void CommBle::ServiceDetailsDiscovered(QLowEnergyService::ServiceState state)
{
    qCDebug(lcLink, "Service State change : %d", int(state));
    if (state != QLowEnergyService::ServiceDiscovered)
        return;
    qCDebug(lcLink, "All Char discovered");
    if (!m_service || m_service->serviceUuid() != serviceUuid())
        return;
    const quint16 characteristic = m_service->characteristicHandle(characteristicUuid());
    m_txCharacteristic = m_rxCharacteristic = characteristic;
    if (characteristic == 0) {
        qCDebug(lcLink, "Characteristic %s not found", bleCharacteristicUuid);
    } else if (m_service->writeClientConfiguration(characteristic, QByteArray::fromHex("0100"))) {
        m_notificationsRequested = true;
    } else {
        qCDebug(lcLink, "Client characteristic configuration descriptor not found");
    }
    m_charDiscoveryEnded = true;
    emit CharDiscoveringEndSignal();
}

void CommBle::BleChangeCharacteristic(quint16 characteristic, const QByteArray &value)
{
    if (characteristic == 0 || characteristic != m_rxCharacteristic)
        return;
    const int n = value.isEmpty() ? 0 : quint8(value.at(0));
    const int available = qMax(0, value.size() - 1);
    if (available < n) {
        qCDebug(lcLink, "BLE packet received: invalid information of size(%d bytes)", n);
        return;
    }
    queueInput(m_rxBuffer, value.constData() + 1, n);
    ++m_notifications;
    emit BleNotificationReceivedSignal();
}

void CommBle::CancelConnection()
{
    if (m_controller->state() == QLowEnergyController::ConnectingState)
        m_controller->disconnectFromDevice();
}

void CommBle::onError(QLowEnergyController::Error error)
{
    qCDebug(lcLink, "Error %d during, please connect again", int(error));
    ++m_errors;
    emit ConnectionCompletedSignal();
}

void CommBle::onStateChanged(QLowEnergyController::ControllerState state)
{
    if (state == QLowEnergyController::UnconnectedState) {
        qCDebug(lcLink, "device %s disconnected", qPrintable(m_address.toString()));
        m_connected = false;
        emit DisconnectSignal();
    } else if (state == QLowEnergyController::ConnectedState) {
        qCDebug(lcLink, "device %s connected", qPrintable(m_address.toString()));
        m_connected = true;
        emit ConnectionCompletedSignal();
    }
}

void CommBle::onServiceDiscovered(const QBluetoothUuid &uuid)
{
    if (uuid != serviceUuid()) {
        qCDebug(lcLink, "service : %s found (Not VELTO one)", qPrintable(uuid.toString()));
        return;
    }
    qCDebug(lcLink, "service : %s found (VELTO one)", qPrintable(uuid.toString()));
    if (BleServiceBackend *service = m_controller->createServiceObject(uuid))
        m_foundServices.append(service);
    emit ServiceDiscoveringEndSignal();
}

void CommBle::onDiscoveryFinished()
{
    emit ServiceDiscoveringEndSignal();
}

void CommBle::onConnectionUpdated(const QLowEnergyConnectionParameters &parameters)
{
    qCDebug(lcLink, "New Connection param request receive. Update Connection Param %f",
            parameters.minimumInterval());
    m_connectionParameters = parameters;
}

// ---- Link operations -------------------------------------------------------------

bool CommBle::isOpen()
{
    return m_connected;
}

int CommBle::close()
{
    if (m_connected) {
        m_controller->disconnectFromDevice();
        waitUntil([this]() {
            return m_controller->state() != QLowEnergyController::ClosingState;
        }, m_waitLimitMs);
    }
    forgetServices();
    return 0;
}

int CommBle::read(quint8 *buffer, int length, int timeoutMs, bool dropLinkOnTimeout)
{
    Q_UNUSED(dropLinkOnTimeout)
    if (length <= 0)
        return 0;
    const int slice = qMax(0, timeoutMs) / ReadSlices;
    int gathered = 0;
    for (;;) {
        const int take = qMin(length - gathered, int(m_rxBuffer.size()));
        if (take > 0) {
            memcpy(buffer + gathered, m_rxBuffer.constData(), size_t(take));
            m_rxBuffer.remove(0, take);
            gathered += take;
        }
        if (gathered == length)
            return length;

        bool arrived = false;
        for (int i = 0; i < ReadSlices && !arrived; ++i) {
            if (!carriesData())
                return -1;
            const quint32 seen = m_notifications;
            waitUntil([this, seen]() { return m_notifications != seen || !carriesData(); }, slice);
            if (!carriesData())
                return -1;
            arrived = !m_rxBuffer.isEmpty();
        }
        if (!arrived) {
            qCDebug(lcLink, "Reception Timeout");
            return gathered;
        }
    }
}

int CommBle::write(const quint8 *buffer, int length)
{
    // The next read must see only the answer to this write.
    m_rxBuffer.clear();
    if (quint32(length) > quint32(MaxWrite)) {
        qCDebug(lcLink, "Please do not write more than 250 bytes in BLE (have to debug this)");
        return -1;
    }
    if (!m_service)
        return -1;
    // A dropped link or a missing characteristic cannot take the bytes.
    if (!m_connected || m_txCharacteristic == 0)
        return -1;
    QByteArray value;
    value.reserve(length + 1);
    value.append(char(length));
    if (length > 0)
        value.append(reinterpret_cast<const char *>(buffer), length);
    m_service->writeWithoutResponse(m_txCharacteristic, value);
    return length;
}

void CommBle::waitDisconnect(quint16 timeoutMs)
{
    if (!m_connected)
        return;
    const quint32 errors = m_bleErrors;
    const bool ended = waitUntil([this, errors]() {
        return !m_connected || m_bleErrors != errors;
    }, timeoutMs);
    if (!ended)
        qCDebug(lcLink, "Disconnect Signal receive timeout");
    if (m_controller->state() != QLowEnergyController::ClosingState)
        qCDebug(lcLink, "Disconnect Signal received");
    close();
}

void CommBle::setConnectionInterval(double minimumMs, double maximumMs)
{
    m_connectionParameters.setIntervalRange(minimumMs, maximumMs);
    m_controller->requestConnectionUpdate(m_connectionParameters);
}

QString CommBle::bleAddress() const
{
    return m_address.toString();
}
