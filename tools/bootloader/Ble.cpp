/*
 * Turns the event-driven GATT session into blocking calls: connect, discover, send a packet and
 * await its answer. Each wait hands session.waitUntil() a condition, and the slots at the end of
 * the file, called by session signals, set the error fields and pass the news on as signals.
 * Notifications go into the unread list, from which sendPacket() and receivePacket() take the
 * oldest first. connectDevice() has to succeed before packets can go, because sending needs the
 * service and characteristic that its discovery selects.
 */
#include "tools/bootloader/Ble.h"

#include <cstring>

#include "link/BleBackend.h"
#include "link/BleServiceBackend.h"
#include "link/LogCategories.h"
#include "link/QtBleBackend.h"

namespace {
constexpr int ConnectAttempts = 3;
// The three counts below are in units of waitUnitMs. At 1000 ms a connection attempt gets up to
// about 30 s, and ConnectAttempts allows three such attempts.
constexpr int ConnectWaits = 30;
constexpr int ServiceWaits = 5;
constexpr int DetailWaits = 10;
// The first refused length, not the longest allowed: 247 bytes pass, which with the length byte in
// front make a value of 248.
constexpr int MaxRawLength = 248;
constexpr int MaxUnread = 64;

Ble::BackendFactory &backendFactory()
{
    // Built on first use, so a caller running during static initialisation still finds a
    // constructed object. It starts empty, which createBackend() takes as a request for the Qt
    // backend.
    static Ble::BackendFactory factory;
    return factory;
}
int defaultWaitUnitMs = 1000;
}

// Affects only objects built afterwards, since the constructor creates the backend and copies the
// wait unit. An empty factory brings back both defaults, and waitUnitMs is then ignored.
void Ble::setBackendFactory(const BackendFactory &factory, int waitUnitMs)
{
    backendFactory() = factory;
    defaultWaitUnitMs = factory ? waitUnitMs : 1000;
}

// Creating the backend reads deviceInfo, which in turn reads address. Members are initialised in
// the order the class declares them, not in the order of this list, so address, deviceInfo and
// session must stay declared in that order.
Ble::Ble(const QString &addressText)
    : address(addressText),
      deviceInfo(address, QStringLiteral("bluenrg"), 0),
      session(createBackend(deviceInfo)),
      waitUnitMs(defaultWaitUnitMs)
{
    qCDebug(lcTools, "Ble_Connect");
    connect(&session, &BleGattSession::connected, this, &Ble::onConnected);
    connect(&session, &BleGattSession::disconnected, this, &Ble::onDisconnected);
    connect(&session, &BleGattSession::controllerError, this, &Ble::onError);
    // The same signal is emitted when the device's service is seen and when discovery finishes, so
    // one discovery can emit it more than once.
    connect(&session, &BleGattSession::serviceSeen, this,
            [this](const QBluetoothUuid &, bool isDeviceService) {
                if (isDeviceService)
                    emit ServiceDiscoveringEndSignal();
            });
    connect(&session, &BleGattSession::discoveryFinished, this,
            &Ble::ServiceDiscoveringEndSignal);
    connect(&session, &BleGattSession::connectionParametersUpdated, this,
            [](const QLowEnergyConnectionParameters &parameters) {
                qCDebug(lcTools,
                        "New Connection param request receive. Update Connection Param %f",
                        parameters.minimumInterval());
            });
    connect(&session, &BleGattSession::serviceStateChanged, this,
            &Ble::serviceDetailsDiscovered);
    connect(&session, &BleGattSession::characteristicChanged, this,
            &Ble::BleChangeCharacteristic);
}

Ble::~Ble() = default;

BleBackend *Ble::createBackend(const QBluetoothDeviceInfo &device)
{
    return backendFactory() ? backendFactory()(device) : new QtBleBackend(device);
}

// With a stop flag set, the condition also holds once a stop is requested, so a true result does
// not prove that done() was met. Callers look at the state again after the wait.
bool Ble::waitFor(int ms, const std::function<bool()> &done)
{
    if (!stopFlag)
        return session.waitUntil(this, done, ms);
    // A stop is a field the owner sets: no signal tells it, a tick looks.
    return session.waitUntil(this, [this, &done]() { return done() || stopped(); }, ms,
                             XcpStopCheckMs);
}

// ---- Connection ------------------------------------------------------------------

bool Ble::connectDevice()
{
    // A link that is already up is accepted as it stands, without a new discovery.
    if (isConnected())
        return true;
    bool ok = false;
    for (int i = 0; i < ConnectAttempts && !ok && !stopped(); ++i)
        ok = tryConnect();
    if (!ok) {
        qCDebug(lcTools, "Connect failed");
        return false;
    }
    qCDebug(lcTools, "Start Services and Characteristics discovering");
    if (!isConnected()) {
        qCDebug(lcTools, "ScanServices failed");
        return false;
    }
    session.forgetServices();
    if (discoverServices() != 1) {
        qCDebug(lcTools, "ScanServices failed");
        disconnectDevice();
        return false;
    }
    if (scanCharacteristics() == 1)
        return true;
    qCDebug(lcTools, "ScanChar failed");
    // The link is closed on failure because the test at the top of this method would otherwise
    // report success on the next call, with no characteristic to talk to.
    disconnectDevice();
    return false;
}

bool Ble::tryConnect()
{
    BleBackend *controller = session.controller();
    // A connection being closed must end before a new one can start.
    if (controller->state() == QLowEnergyController::ClosingState) {
        waitFor(waitUnitMs, [controller]() {
            return controller->state() != QLowEnergyController::ClosingState;
        });
    }
    // Must be cleared before the attempt: waitConnected() takes a nonzero code as this attempt's
    // failure, so a leftover one would end it at once.
    lastErrorCode = 0;
    lastErrorAdapterOff = false;
    // A new connection starts in step: nothing of an earlier one is an answer on it.
    dropUnread();
    const QString text = QStringLiteral("Trying to connect device : %1 ...").arg(address.toString());
    qCDebug(lcTools, "%s", qPrintable(text));
    emit printStatus(text);
    controller->connectToDevice();
    return waitConnected();
}

bool Ble::waitConnected()
{
    if (isConnected())
        return true;
    BleBackend *controller = session.controller();
    // The tests come before the wait, so what the last wait brought is still looked at: i runs
    // from 0 to 30, giving up to 31 rounds of tests around 30 waits.
    for (int i = 0;; ++i) {
        if (isConnected() && controller->state() == QLowEnergyController::ConnectedState) {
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
        if (i == ConnectWaits || stopped())
            break;
        waitFor(waitUnitMs, [this, controller]() {
            return isConnected() || lastErrorCode != 0
                   || controller->state() == QLowEnergyController::UnconnectedState;
        });
    }
    // An attempt still under way is called off here, so that the next one does not start on top of
    // it; tryConnect() then waits for the closing state to pass.
    if (controller->state() == QLowEnergyController::ConnectingState)
        controller->disconnectFromDevice();
    qCDebug(lcTools, "Connection Timeout reached");
    return false;
}

int Ble::discoverServices()
{
    if (!isConnected())
        return 0;
    BleBackend *controller = session.controller();
    controller->discoverServices();
    for (int i = 0; i < ServiceWaits && !stopped(); ++i) {
        // A lost link also ends the wait, so the remaining units are not spent on a discovery that
        // can no longer finish.
        if (waitFor(waitUnitMs, [this, controller]() {
                return controller->state() == QLowEnergyController::DiscoveredState
                       || !isConnected();
            }))
            break;
    }
    if (controller->state() == QLowEnergyController::DiscoveredState)
        qCDebug(lcTools, "Service Discovering End");
    else
        qCDebug(lcTools, "Service Discovering Timeout");
    // Also returned after a time-out or a lost link. The outcome is decided in
    // scanCharacteristics(), which returns 0 when the link is down or no service can be picked.
    return 1;
}

int Ble::scanCharacteristics()
{
    if (!isConnected())
        return 0;
    BleServiceBackend *service = session.pickService();
    if (!service)
        return 0;
    qCDebug(lcTools, "Start Char discovering for service: %s",
            qPrintable(service->serviceUuid().toString()));
    return discoverServiceDetails();
}

int Ble::discoverServiceDetails()
{
    if (!isConnected() || !session.service())
        return 0;
    session.discoverDetails();
    for (int i = 0; i < DetailWaits && !stopped(); ++i) {
        waitFor(waitUnitMs, [this]() { return session.detailsEnded() || !isConnected(); });
        // Tested before the link, so details that ended count as a success even if the connection
        // dropped during the same wait.
        if (session.detailsEnded()) {
            qCDebug(lcTools, "Char Discovering End");
            return 1;
        }
        if (!isConnected())
            break;
    }
    qCDebug(lcTools, "Char Discovering Timeout");
    return 0;
}

void Ble::serviceDetailsDiscovered(QLowEnergyService::ServiceState state)
{
    if (state != QLowEnergyService::ServiceDiscovered)
        return;
    qCDebug(lcTools, "All Char discovered");
    // The signal goes out only when the session accepts a characteristic from the discovered
    // service.
    if (!session.takeCharacteristic())
        return;
    emit CharDiscoveringEndSignal();
}

void Ble::BleChangeCharacteristic(quint16 handle, const QByteArray &value)
{
    if (!session.isStream(handle))
        return;
    // Cleared first, so that a short value is not followed by the remains of a longer earlier one.
    memset(rxBuffer, 0, sizeof rxBuffer);
    const int length = qMin(int(sizeof rxBuffer), int(value.size()));
    memcpy(rxBuffer, value.constData(), size_t(length));
    emit ReceiveReady(reinterpret_cast<const char *>(rxBuffer) + 1, rxBuffer[0]);
    // A peer that floods would only grow the list: past this many, the oldest go,
    // still counted as not taken.
    if (unread.size() >= MaxUnread) {
        unread.removeFirst();
        ++dropped;
    }
    // The queued value is cut to the size of rxBuffer, and it is queued before the signal below,
    // so a directly connected slot already finds it in the list.
    unread.append(value.left(length));
    emit BleNotificationReceived();
}

// ---- Packets ---------------------------------------------------------------------

bool Ble::sendPacket(const XcpPacket *command, XcpPacket *answer, quint16 timeoutMs)
{
    if (!isConnected()) {
        qCDebug(lcTools, "Connection lost");
        return false;
    }
    // n + 1 has to fit its byte.
    if (!command || !answer || !session.service() || session.characteristic() == 0
        || command->len > 254)
        return false;
    // The value is n + 1, n, then the n data bytes: three data bytes go out as 4, 3 and the data,
    // five bytes in all. With len at 254 the first byte reaches 255, its limit.
    QByteArray value;
    value.append(char(command->len + 1));
    value.append(char(command->len));
    value.append(reinterpret_cast<const char *>(command->data), command->len);
    // What came before the write is not this command's answer; a caller that counts
    // such answers drops them itself first.
    dropUnread();
    session.write(value);
    return waitAnswer(answer, timeoutMs);
}

bool Ble::receivePacket(XcpPacket *answer, quint16 timeoutMs)
{
    if (!answer || !isConnected())
        return false;
    // Nothing is dropped here, unlike in sendPacket(): an answer already waiting in the list is
    // returned without a wait.
    return waitAnswer(answer, timeoutMs);
}

// Returns how many answers nobody took and starts the count afresh. Two values in the list and one
// rejected by waitAnswer() give 3. sendPacket() ignores the result, so a caller that needs the
// number must call this before sending.
int Ble::dropUnread()
{
    const int n = unread.size() + dropped;
    unread.clear();
    dropped = 0;
    return n;
}

bool Ble::waitAnswer(XcpPacket *answer, quint16 timeoutMs)
{
    if (unread.isEmpty())
        waitFor(timeoutMs, [this]() { return !unread.isEmpty() || !isConnected(); });
    if (unread.isEmpty()) {
        qCDebug(lcTools, isConnected() ? "Recepion Timeout" : "Connection lost");
        return false;
    }
    const QByteArray value = unread.takeFirst();
    const auto *bytes = reinterpret_cast<const quint8 *>(value.constData());
    // The two length bytes have to agree with each other and with what arrived.
    const int n = value.size() >= 2 ? bytes[1] : 0;
    // A value of 4, 3 and three data bytes passes: n is 3, the first byte is n + 1, and 5 - 2
    // bytes are there. Bytes beyond n are ignored; fewer than n make the packet invalid.
    if (value.size() < 2 || bytes[0] != n + 1 || n > 254 || n > value.size() - 2) {
        qCDebug(lcTools, "Invalid packet received");
        // Still an answer the exchange cannot pair: the next drop counts it.
        ++dropped;
        return false;
    }
    answer->len = quint8(n);
    memcpy(answer->data, bytes + 2, size_t(n));
    qCDebug(lcTools, "reception OK");
    return true;
}

// Puts a single length byte in front, where sendPacket() puts two, and neither drops unread values
// nor takes an answer. True means that the value was handed to the session, not that the peer
// received it.
bool Ble::sendRaw(const quint8 *bytes, quint32 length, quint32 waitMs)
{
    if (length >= MaxRawLength || (!bytes && length > 0))
        return false;
    if (!session.service() || session.characteristic() == 0)
        return false;
    QByteArray value;
    value.append(char(length));
    value.append(reinterpret_cast<const char *>(bytes), int(length));
    session.write(value);
    // The condition is never met, so this is a plain pause of waitMs that only a stop can cut
    // short.
    if (waitMs > 0)
        waitFor(int(waitMs), []() { return false; });
    return true;
}

void Ble::disconnectDevice()
{
    if (isConnected()) {
        // Marked before the controller is told, so whatever the closing triggers already finds the
        // session marked. The method does not wait for the link to close.
        session.markDisconnected();
        session.controller()->disconnectFromDevice();
    }
}

void Ble::setConnParams(double interval, int latency, int supervisionTimeout)
{
    QLowEnergyConnectionParameters &parameters = session.connectionParameters();
    parameters.setSupervisionTimeout(supervisionTimeout);
    // The same value as minimum and maximum asks for one fixed interval. Qt takes it and the
    // supervision timeout in milliseconds.
    parameters.setIntervalRange(interval, interval);
    parameters.setLatency(latency);
    session.requestConnectionUpdate();
}

void Ble::waitDisconnect(quint16 timeoutMs)
{
    bool ended = !isConnected();
    if (!ended) {
        bool signalled = false;
        QMetaObject::Connection a = connect(this, &Ble::disconnectionSignal, this,
                                            [&signalled]() { signalled = true; });
        QMetaObject::Connection b = connect(this, &Ble::BleError, this,
                                            [&signalled]() { signalled = true; });
        ended = waitFor(timeoutMs, [&signalled]() { return signalled; });
        // Both lambdas hold a reference to the local signalled, so they must be disconnected
        // before it goes out of scope; a later signal would write to a dead variable.
        disconnect(a);
        disconnect(b);
    }
    qCDebug(lcTools, ended ? "Disconnect Signal received" : "Disconnect Signal receive timeout");
}

// ---- Controller events -----------------------------------------------------------

void Ble::onConnected(bool wasConnected)
{
    // Only the change from unconnected to connected is announced; a repeated report stays silent.
    if (wasConnected)
        return;
    emit printStatus(QStringLiteral("Connection to device : %1 OK, Scanning Services ...")
                         .arg(address.toString()));
    emit ConnectionCompletedSignal();
}

void Ble::onDisconnected()
{
    const QString text = QStringLiteral("device : %1 disconnected").arg(address.toString());
    emit printStatus(text);
    qCDebug(lcTools, "%s", qPrintable(text));
    emit disconnectionSignal();
}

// The error fields are set after BleError and before ConnectionCompletedSignal, so a slot called
// directly by the former still reads the earlier values. ConnectionCompletedSignal therefore marks
// the end of an attempt, failed or not.
void Ble::onError(QLowEnergyController::Error error)
{
    const QString text =
        QStringLiteral("Error %1 during connection, please connect again").arg(int(error));
    qCDebug(lcTools, "%s", qPrintable(text));
    emit printStatus(text);
    emit BleError();
    lastErrorText = text;
    lastErrorCode = int(error);
    lastErrorAdapterOff = error == QLowEnergyController::ConnectionError && session.controller()
                          && session.controller()->adapterOff();
    // Replaces only the stored text; printStatus has already carried the general one with the
    // error number.
    if (adapterUnusable())
        lastErrorText = tr("No usable Bluetooth adapter: Bluetooth is missing or switched off on "
                           "this computer.");
    emit ConnectionCompletedSignal();
}
