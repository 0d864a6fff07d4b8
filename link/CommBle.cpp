/*
 * Carries the device's byte stream over Bluetooth LE notifications and writes without response,
 * leaving the GATT steps to a BleGattSession. open() connects, discovers services, then discovers
 * the chosen service's details, which also requests notifications; each step starts a call and
 * waits in a local event loop with a time limit. Arriving packets go to m_rxBuffer, where read()
 * takes them. Packets in both directions begin with one byte that counts the data bytes after it.
 * A wait may run code that deletes the link, so a QPointer is tested before members are touched
 * again.
 */
#include "link/CommBle.h"

#include <QPointer>

#include "link/BleBackend.h"
#include "link/BleServiceBackend.h"
#include "link/LogCategories.h"
#include "link/QtBleBackend.h"

namespace {
// read() splits its time limit into this many waits and looks at the link before each.
constexpr int ReadSlices = 10;
}

CommBle::CommBle(const QString &address)
    : CommBle(address, nullptr)
{
}

// m_session is built from m_device and m_device from m_address, so the class must declare them in
// that order. The session takes over a backend passed in and deletes it.
CommBle::CommBle(const QString &address, BleBackend *backend, int waitLimitMs)
    : Comm(LinkBle),
      m_address(address),
      m_device(m_address, QStringLiteral("bluenrg"), 0),
      m_session(backend ? backend : new QtBleBackend(m_device)),
      m_waitLimitMs(waitLimitMs)
{
    // An error raises the completed signal too, so that signal means the attempt has ended, not
    // that it succeeded.
    connect(&m_session, &BleGattSession::controllerError, this,
            [this](QLowEnergyController::Error error) {
                qCDebug(lcLink, "Error %d during, please connect again", int(error));
                emit ConnectionCompletedSignal();
            });
    connect(&m_session, &BleGattSession::connected, this, &CommBle::onConnected);
    connect(&m_session, &BleGattSession::disconnected, this, &CommBle::onDisconnected);
    connect(&m_session, &BleGattSession::serviceSeen, this, &CommBle::onServiceSeen);
    connect(&m_session, &BleGattSession::discoveryFinished, this,
            &CommBle::ServiceDiscoveringEndSignal);
    connect(&m_session, &BleGattSession::connectionParametersUpdated, this,
            [](const QLowEnergyConnectionParameters &parameters) {
                qCDebug(lcLink,
                        "New Connection param request receive. Update Connection Param %f",
                        parameters.minimumInterval());
            });
    connect(&m_session, &BleGattSession::serviceStateChanged, this,
            &CommBle::ServiceDetailsDiscovered);
    connect(&m_session, &BleGattSession::characteristicChanged, this,
            &CommBle::BleChangeCharacteristic);
    // waitDisconnect() compares this count with the one it started from to notice an error during
    // its wait.
    connect(this, &CommBle::BleErrorSignal, this, [this]() { ++m_bleErrors; });
}

CommBle::~CommBle()
{
    // Released without a nested event loop: the controller finishes the
    // disconnection on its own when it goes away.
    m_session.release();
}

bool CommBle::isUsable() const
{
    // True once the last step of open() has taken effect; isOpen() asks for the connection alone.
    return m_session.isConnected() && m_session.service() && m_session.characteristic() != 0
           && m_session.notificationsRequested();
}

bool CommBle::carriesData() const
{
    // Asks the controller itself, not the session's flag. A link that is closing or still
    // discovering does not count.
    const QLowEnergyController::ControllerState state = m_session.controller()->state();
    return state == QLowEnergyController::ConnectedState
           || state == QLowEnergyController::DiscoveredState;
}

bool CommBle::waitUntil(const std::function<bool()> &done, int limitMs)
{
    return m_session.waitUntil(this, done, limitMs);
}

// ---- Connection sequence -------------------------------------------------------

bool CommBle::open()
{
    // A usable link is kept as it is: its queued input and its pairing are not reset.
    if (isUsable())
        return true;
    // What the waits run may delete this link.
    QPointer<CommBle> self(this);
    if (!connectDevice() || !self)
        return false;
    // This changes the stored parameters and sends nothing; the latency goes out with the next
    // setConnectionInterval(), unless an update from the controller has replaced them by then.
    m_session.connectionParameters().setLatency(10);
    qCDebug(lcLink, "Start Services and Characteristics discovering");
    if (m_session.isConnected()) {
        // Service objects left from an earlier connection would add to the new ones, and
        // pickService() accepts exactly one.
        m_session.forgetServices();
        const bool found = discoverServices();
        if (!self)
            return false;
        if (found) {
            const bool ready = discoverCharacteristics();
            if (!self)
                return false;
            if (ready) {
                // Notifications belong to their connection: nothing sent on an earlier
                // one is answered on this one.
                m_rxBuffer.clear();
                pairing().newConnection();
                return true;
            }
            qCDebug(lcLink, "ScanChar failed");
            // The link is up but not usable here; closing it lets the next open() start from the
            // beginning.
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
    // Taken before the call, so an error raised inside it already makes a difference to the wait.
    const quint32 errors = m_session.errors();
    m_session.controller()->connectToDevice();
    return waitConnected(errors);
}

bool CommBle::waitConnected(quint32 errorsBefore)
{
    if (m_session.isConnected())
        return true;
    BleBackend *controller = m_session.controller();
    QPointer<CommBle> self(this);
    // An error ends the wait as well; the controller may report it from inside
    // the connect call already.
    waitUntil([this, controller, errorsBefore]() {
        return controller->state() != QLowEnergyController::ConnectingState
               || m_session.errors() != errorsBefore;
    }, m_waitLimitMs);
    if (!self)
        return false;
    // Still connecting after the limit or an error: the attempt is cancelled and given the same
    // limit again to settle. With a limit of 5000 ms the whole call can thus take about 10
    // seconds.
    if (controller->state() == QLowEnergyController::ConnectingState) {
        CancelConnection();
        waitUntil([controller]() {
            return controller->state() != QLowEnergyController::ConnectingState;
        }, m_waitLimitMs);
        if (!self)
            return false;
    }
    // The final state decides, so an error that leaves the controller connected still counts as
    // success.
    if (controller->state() == QLowEnergyController::ConnectedState) {
        qCDebug(lcLink, "Connection Completed");
        return true;
    }
    qCDebug(lcLink, "Connection Failed");
    return false;
}

bool CommBle::discoverServices()
{
    if (!m_session.isConnected())
        return false;
    BleBackend *controller = m_session.controller();
    controller->discoverServices();
    QPointer<CommBle> self(this);
    const bool ended = waitUntil([controller]() {
        // A dropped link leaves this state as well, so it ends the wait without using up the
        // limit.
        return controller->state() != QLowEnergyController::DiscoveringState;
    }, m_waitLimitMs);
    if (!self)
        return false;
    if (!ended)
        qCDebug(lcLink, "Service Discovering Timeout");
    // This state says that the search is complete, not that the device's service was found;
    // pickService() settles that later.
    if (controller->state() == QLowEnergyController::DiscoveredState) {
        qCDebug(lcLink, "Service Discovering Completed");
        return true;
    }
    qCDebug(lcLink, "Service Discovering Failed");
    return false;
}

bool CommBle::discoverCharacteristics()
{
    if (!m_session.isConnected())
        return false;
    // Stays false when the device's service was found not at all or more than once.
    bool ok = false;
    if (BleServiceBackend *service = m_session.pickService()) {
        qCDebug(lcLink, "Start Char discovering for service: %s",
                qPrintable(service->serviceUuid().toString()));
        QPointer<CommBle> self(this);
        ok = discoverServiceDetails();
        if (!self)
            return false;
    }
    qCDebug(lcLink, "Service number : %d", int(m_session.foundServices().size()));
    return ok;
}

bool CommBle::discoverServiceDetails()
{
    if (!m_session.isConnected() || !m_session.service())
        return false;
    // Read before the discovery starts, so an error raised inside that call ends the wait at once.
    const quint32 errors = m_session.serviceErrors();
    m_session.discoverDetails();
    QPointer<CommBle> self(this);
    // Bounded, and ended by a dropped link, an invalid service or a service error.
    const bool ended = waitUntil([this, errors]() {
        // The null test must stand before state(), because code run by the wait can call
        // forgetServices() and clear the service.
        return m_session.detailsEnded() || !m_session.isConnected() || !m_session.service()
               || m_session.service()->state() != QLowEnergyService::DiscoveringServices
               || m_session.serviceErrors() != errors;
    }, m_waitLimitMs);
    if (!self)
        return false;
    if (!ended)
        qCDebug(lcLink, "Char Discovering Timeout");
    // The service state alone is not enough: a discovered service may lack the stream
    // characteristic or its descriptor, and read() would then get no data.
    if (m_session.service() && m_session.service()->state() == QLowEnergyService::ServiceDiscovered
        && m_session.characteristic() != 0 && m_session.notificationsRequested()) {
        qCDebug(lcLink, "Char Discovering Completed");
        return true;
    }
    qCDebug(lcLink, "Char Discovering Failed");
    return false;
}

// ---- Service and controller events ---------------------------------------------

void CommBle::ServiceDetailsDiscovered(QLowEnergyService::ServiceState state)
{
    qCDebug(lcLink, "Service State change : %d", int(state));
    if (state != QLowEnergyService::ServiceDiscovered)
        return;
    qCDebug(lcLink, "All Char discovered");
    // When the picked service is not the device's, no end signal is sent; the wait in
    // discoverServiceDetails() then ends because the service has left its discovering state.
    if (!m_session.takeCharacteristic())
        return;
    if (m_session.characteristic() == 0)
        qCDebug(lcLink, "Characteristic %s not found", bleCharacteristicUuid);
    else if (!m_session.notificationsRequested())
        qCDebug(lcLink, "Client characteristic configuration descriptor not found");
    // Sent even when the characteristic or descriptor was not found: it marks the end, not
    // success.
    emit CharDiscoveringEndSignal();
}

void CommBle::BleChangeCharacteristic(quint16 characteristic, const QByteArray &value)
{
    if (!m_session.isStream(characteristic))
        return;
    // The first byte is the data count, read as unsigned so that 128 and above do not turn
    // negative. For 03 41 42 43 the count is 3 and 3 bytes are available, so they are queued; 03
    // 41 has one available and is dropped whole. Bytes beyond the count are ignored.
    const int n = value.isEmpty() ? 0 : quint8(value.at(0));
    const int available = qMax(0, value.size() - 1);
    if (available < n) {
        qCDebug(lcLink, "BLE packet received: invalid information of size(%d bytes)", n);
        return;
    }
    queueInput(m_rxBuffer, value.constData() + 1, n);
    // Raised before the signal that wakes a waiting read(), which compares this count. A packet
    // with a zero count raises it too, though it adds no data.
    ++m_notifications;
    emit BleNotificationReceivedSignal();
}

void CommBle::CancelConnection()
{
    BleBackend *controller = m_session.controller();
    // The state is tested again so that a connection completed in the meantime is not dropped.
    if (controller->state() == QLowEnergyController::ConnectingState)
        controller->disconnectFromDevice();
}

void CommBle::onConnected()
{
    qCDebug(lcLink, "device %s connected", qPrintable(m_address.toString()));
    emit ConnectionCompletedSignal();
}

void CommBle::onDisconnected()
{
    qCDebug(lcLink, "device %s disconnected", qPrintable(m_address.toString()));
    emit DisconnectSignal();
}

void CommBle::onServiceSeen(const QBluetoothUuid &uuid, bool isDeviceService)
{
    if (!isDeviceService) {
        qCDebug(lcLink, "service : %s found (Not VELTO one)", qPrintable(uuid.toString()));
        return;
    }
    qCDebug(lcLink, "service : %s found (VELTO one)", qPrintable(uuid.toString()));
    // The end of the whole discovery raises this signal as well, so one search can send it more
    // than once.
    emit ServiceDiscoveringEndSignal();
}

// ---- Link operations -------------------------------------------------------------

bool CommBle::isOpen()
{
    return m_session.isConnected();
}

int CommBle::close()
{
    // A link already down has nothing to wait for, but its service objects are still deleted
    // below.
    if (m_session.isConnected()) {
        BleBackend *controller = m_session.controller();
        controller->disconnectFromDevice();
        QPointer<CommBle> self(this);
        waitUntil([controller]() {
            return controller->state() != QLowEnergyController::ClosingState;
        }, m_waitLimitMs);
        if (!self)
            return 0;
    }
    // Done even if the closing timed out. From here isUsable() is false and write() returns -1,
    // while queued input stays until open() or a write clears it.
    m_session.forgetServices();
    return 0;
}

int CommBle::read(quint8 *buffer, int length, int timeoutMs, bool dropLinkOnTimeout)
{
    Q_UNUSED(dropLinkOnTimeout)
    if (length <= 0)
        return 0;
    // A time limit of 1000 ms gives ten waits of 100 ms; below 10 ms the division gives waits of 0
    // ms. The ten waits start again after data arrives, so the limit bounds the silence between
    // packets, not the whole read.
    const int slice = qMax(0, timeoutMs) / ReadSlices;
    int gathered = 0;
    for (;;) {
        // Queued bytes are taken before the link is checked, so a dropped link still delivers what
        // it had received. For a length of 10 and two packets of 6, the first pass takes 6, the
        // second 4, and 2 stay queued.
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
            // Remembered before the wait, so a notification that arrives during it shows as a
            // changed count.
            const quint32 seen = m_notifications;
            // What the wait runs may delete this link.
            QPointer<CommBle> self(this);
            waitUntil([this, seen]() { return m_notifications != seen || !carriesData(); }, slice);
            // The pointer must be tested first, since carriesData() uses members. The -1 replaces
            // the count even if some bytes are already in the buffer.
            if (!self || !carriesData())
                return -1;
            // Looks at the queue instead of the notification count, because an empty packet brings
            // nothing to read.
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
    if (dropsInputOnWrite())
        m_rxBuffer.clear();
    // The unsigned comparison also refuses a negative length: -1 becomes 4294967295.
    if (quint32(length) > quint32(MaxWrite)) {
        qCDebug(lcLink, "Please do not write more than 250 bytes in BLE (have to debug this)");
        return -1;
    }
    if (!m_session.service())
        return -1;
    // A dropped link or a missing characteristic cannot take the bytes.
    if (!m_session.isConnected() || m_session.characteristic() == 0)
        return -1;
    QByteArray value;
    value.reserve(length + 1);
    // The count has one byte, so MaxWrite must not exceed 255. Data 10 20 30 goes out as 03 10 20
    // 30, and a length of 0 sends a single 00.
    value.append(char(length));
    if (length > 0)
        value.append(reinterpret_cast<const char *>(buffer), length);
    m_session.write(value);
    // Means that the bytes were handed over; a write without response brings no confirmation from
    // the device.
    return length;
}

void CommBle::waitDisconnect(quint16 timeoutMs)
{
    if (!m_session.isConnected())
        return;
    const quint32 errors = m_bleErrors;
    QPointer<CommBle> self(this);
    const bool ended = waitUntil([this, errors]() {
        return !m_session.isConnected() || m_bleErrors != errors;
    }, timeoutMs);
    if (!self)
        return;
    if (!ended)
        qCDebug(lcLink, "Disconnect Signal receive timeout");
    if (m_session.controller()->state() != QLowEnergyController::ClosingState)
        qCDebug(lcLink, "Disconnect Signal received");
    // Runs after a time-out too, so a device that did not drop the link has it dropped from this
    // side. If the link is already down, this just clears the services.
    close();
}

void CommBle::setConnectionInterval(double minimumMs, double maximumMs)
{
    // The range is put into the stored parameters, so the request also carries the latency kept
    // there.
    m_session.connectionParameters().setIntervalRange(minimumMs, maximumMs);
    m_session.requestConnectionUpdate();
}

QString CommBle::bleAddress() const
{
    return m_address.toString();
}
