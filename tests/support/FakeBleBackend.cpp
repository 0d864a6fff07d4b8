/*
 * Plays the controller end of a BLE connection from a script: the behaviour settings decide how
 * connecting, discovery and closing go, and the outcome is emitted as signals. Delayed steps run
 * through later(), which ties them to the session they were scheduled in, so a disconnect or a
 * dropped link cancels what is still pending. Services handed out are tracked by weak pointers,
 * and incoming values go to the newest one whose details are discovered. With an emulator
 * attached, written values lose their length byte before they are fed to it, and its answers are
 * cut up and given one.
 */
#include "support/FakeBleBackend.h"

#include <QTimer>

#include "link/CommBle.h"
#include "support/DeviceEmulator.h"
#include "support/FakeBleService.h"

FakeBleBackend::FakeBleBackend()
{
    // Another service comes ahead of the link service, so by default discovery reports one that
    // has to be passed over.
    m_behaviour.services = {QBluetoothUuid(QBluetoothUuid::GenericAccess),
                            QBluetoothUuid(QString::fromLatin1(bleServiceUuid))};
}

FakeBleBackend::~FakeBleBackend() = default;

void FakeBleBackend::setState(QLowEnergyController::ControllerState state)
{
    if (m_state == state)
        return;
    // Stored before the signal, so a slot that asks state() or calls back into the backend sees
    // the new state.
    m_state = state;
    emit stateChanged(state);
}

void FakeBleBackend::later(int delayMs, const std::function<void()> &f)
{
    // Captured when the step is scheduled: one scheduled in session 3 does nothing if the counter
    // has reached 4 when its timer fires.
    const quint64 session = m_session;
    QPointer<FakeBleBackend> self(this);
    QTimer::singleShot(delayMs, this, [self, session, f]() {
        if (self && self->m_session == session)
            f();
    });
}

void FakeBleBackend::connectToDevice()
{
    ++m_connectCalls;
    if (m_state != QLowEnergyController::UnconnectedState)
        return;
    switch (m_behaviour.connect) {
    case Connect::NoAdapter:
        // As Qt does without an adapter: the error comes from inside the call.
        emit errorOccurred(QLowEnergyController::InvalidBluetoothAdapterError);
        return;
    case Connect::AdapterOff:
        // As Qt's BlueZ backend does with an adapter switched off.
        emit errorOccurred(QLowEnergyController::ConnectionError);
        return;
    case Connect::AtOnce:
        // Both changes are emitted before connectToDevice() returns, so the caller's slots run
        // inside its own call.
        setState(QLowEnergyController::ConnectingState);
        setState(QLowEnergyController::ConnectedState);
        return;
    case Connect::Succeeds:
        setState(QLowEnergyController::ConnectingState);
        later(m_behaviour.eventDelayMs, [this]() {
            if (m_state == QLowEnergyController::ConnectingState)
                setState(QLowEnergyController::ConnectedState);
        });
        return;
    case Connect::Fails:
        setState(QLowEnergyController::ConnectingState);
        later(m_behaviour.eventDelayMs, [this]() {
            // The error goes out while the state is still connecting; the unconnected state
            // follows it.
            emit errorOccurred(QLowEnergyController::ConnectionError);
            setState(QLowEnergyController::UnconnectedState);
        });
        return;
    case Connect::Never:
        setState(QLowEnergyController::ConnectingState);
        return;
    }
}

void FakeBleBackend::disconnectFromDevice()
{
    ++m_disconnectCalls;
    if (m_state == QLowEnergyController::UnconnectedState)
        return;
    // Raised first, so pending connect and discovery steps die, while the closing step scheduled
    // below belongs to the new session and still runs.
    ++m_session;
    setState(QLowEnergyController::ClosingState);
    for (const QPointer<FakeBleService> &s : qAsConst(m_services)) {
        if (s)
            s->setState(QLowEnergyService::InvalidService);
    }
    // Otherwise the state stays at closing, for testing a close that does not finish by itself.
    if (m_behaviour.closeCompletes) {
        later(m_behaviour.eventDelayMs,
              [this]() { setState(QLowEnergyController::UnconnectedState); });
    }
}

void FakeBleBackend::dropLink()
{
    if (m_state == QLowEnergyController::UnconnectedState)
        return;
    // Unlike a disconnect there is no closing state and no delay: services turn invalid, then the
    // controller is unconnected, all inside this call.
    ++m_session;
    for (const QPointer<FakeBleService> &s : qAsConst(m_services)) {
        if (s)
            s->setState(QLowEnergyService::InvalidService);
    }
    setState(QLowEnergyController::UnconnectedState);
}

void FakeBleBackend::discoverServices()
{
    if (m_state != QLowEnergyController::ConnectedState)
        return;
    setState(QLowEnergyController::DiscoveringState);
    later(m_behaviour.eventDelayMs, [this]() {
        for (const QBluetoothUuid &uuid : qAsConst(m_behaviour.services)) {
            // A slot of serviceDiscovered may disconnect. The session was checked only before this
            // step began, so the state is checked again for each service.
            if (m_state != QLowEnergyController::DiscoveringState)
                return;
            emit serviceDiscovered(uuid);
        }
        if (m_behaviour.discoveryEnds && m_state == QLowEnergyController::DiscoveringState) {
            setState(QLowEnergyController::DiscoveredState);
            emit discoveryFinished();
        }
    });
}

BleServiceBackend *FakeBleBackend::createServiceObject(const QBluetoothUuid &uuid)
{
    if (!m_behaviour.services.contains(uuid))
        return nullptr;
    auto *service = new FakeBleService(this, uuid);
    // Only a weak pointer is kept: the list does not keep the service alive, and its entry turns
    // null when the service is deleted.
    m_services.append(service);
    return service;
}

void FakeBleBackend::requestConnectionUpdate(const QLowEnergyConnectionParameters &parameters)
{
    m_updates.append(parameters);
    later(m_behaviour.eventDelayMs, [this, parameters]() { emit connectionUpdated(parameters); });
}

int FakeBleBackend::liveServices() const
{
    int n = 0;
    for (const QPointer<FakeBleService> &s : m_services)
        n += s ? 1 : 0;
    return n;
}

FakeBleService *FakeBleBackend::linkService() const
{
    // Searched from the newest back, so a service made later wins over an older one that is also
    // discovered.
    for (int i = m_services.size() - 1; i >= 0; --i) {
        FakeBleService *s = m_services.at(i);
        if (s && s->state() == QLowEnergyService::ServiceDiscovered)
            return s;
    }
    return nullptr;
}

void FakeBleBackend::notify(const QByteArray &value, quint16 characteristic)
{
    // Without a service in the discovered state the value is dropped.
    if (FakeBleService *s = linkService())
        s->deliver(characteristic, value);
}

void FakeBleBackend::notifyLater(int delayMs, const QByteArray &value, quint16 characteristic)
{
    later(delayMs, [this, value, characteristic]() { notify(value, characteristic); });
}

void FakeBleBackend::notifyLater(int delayMs, const QList<QByteArray> &values,
                                 quint16 characteristic)
{
    later(delayMs, [this, values, characteristic]() {
        for (const QByteArray &value : values)
            notify(value, characteristic);
    });
}

void FakeBleBackend::serviceWrote(const QByteArray &value)
{
    m_writes.append(value);
    emit valueWritten(value);
    if (!m_emulator || value.isEmpty())
        return;
    // The first byte counts the payload: 03 41 42 43 feeds 41 42 43. Bytes past the count are
    // ignored, and mid() copes with a value shorter than its count.
    const int n = quint8(value.at(0));
    m_emulator->feed(value.mid(1, n));
}

void FakeBleBackend::attach(DeviceEmulator *emulator)
{
    m_emulator = emulator;
    connect(emulator, &DeviceEmulator::bytesReady, this, [this](const QByteArray &bytes) {
        // The length must fit the one-byte prefix, and a step of 0 would never end the loop. With
        // 19, an answer of 45 bytes goes out as 19, 19 and 7, each with its length in front.
        const int step = qBound(1, m_behaviour.notifyPayload, 255);
        for (int i = 0; i < bytes.size(); i += step) {
            const QByteArray chunk = bytes.mid(i, step);
            notify(char(chunk.size()) + chunk);
        }
    });
    connect(emulator, &DeviceEmulator::linkDropped, this, &FakeBleBackend::dropLink);
}
