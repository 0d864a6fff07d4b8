/*
 * Acts as one GATT service whose answers depend on its state and on the backend's behaviour
 * settings. Detail discovery moves it from required through discovering to the scripted end, and
 * handles and writes work only once it is discovered. Values and client configurations written are
 * passed to the backend, which records them.
 */
#include "support/FakeBleService.h"

#include <QTimer>

#include "link/CommBle.h"
#include "support/FakeBleBackend.h"

FakeBleService::FakeBleService(FakeBleBackend *backend, const QBluetoothUuid &uuid)
    : m_backend(backend), m_uuid(uuid)
{
}

FakeBleService::~FakeBleService() = default;

void FakeBleService::setState(QLowEnergyService::ServiceState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void FakeBleService::discoverDetails()
{
    if (!m_backend || m_state == QLowEnergyService::InvalidService) {
        emit errorOccurred(QLowEnergyService::OperationError);
        return;
    }
    if (m_state != QLowEnergyService::DiscoveryRequired)
        return;
    // Entered inside the call, as Qt does.
    setState(QLowEnergyService::DiscoveringServices);
    // Read at the call, so changing the setting during the delay does not affect a discovery
    // already under way.
    const FakeBleBackend::Details details = m_backend->behaviour().details;
    QPointer<FakeBleService> self(this);
    QTimer::singleShot(m_backend->behaviour().eventDelayMs, this, [self, details]() {
        // The backend may have invalidated the service during the delay, and a late result must
        // not bring it back.
        if (!self || self->m_state != QLowEnergyService::DiscoveringServices)
            return;
        switch (details) {
        case FakeBleBackend::Details::Complete:
            self->setState(QLowEnergyService::ServiceDiscovered);
            break;
        case FakeBleBackend::Details::Invalidate:
            self->setState(QLowEnergyService::InvalidService);
            break;
        case FakeBleBackend::Details::Error:
            // The state stays at discovering: only the error is reported.
            self->raiseError(QLowEnergyService::UnknownError);
            break;
        case FakeBleBackend::Details::Never:
            break;
        }
    });
}

quint16 FakeBleService::characteristicHandle(const QBluetoothUuid &uuid) const
{
    if (!m_backend || m_state != QLowEnergyService::ServiceDiscovered)
        return 0;
    // A handle of 0 means not found, also before the details are discovered.
    if (uuid == QBluetoothUuid(QString::fromLatin1(bleCharacteristicUuid)))
        return m_backend->behaviour().hasCharacteristic ? FakeBleBackend::LinkHandle : 0;
    if (uuid == QBluetoothUuid(QBluetoothUuid::DeviceName))
        return FakeBleBackend::OtherHandle;
    return 0;
}

bool FakeBleService::writeClientConfiguration(quint16 characteristic, const QByteArray &value)
{
    // Without the characteristic or its descriptor nothing is recorded, and the caller learns it
    // from the result.
    if (!m_backend || characteristic != FakeBleBackend::LinkHandle
        || !m_backend->behaviour().hasCharacteristic || !m_backend->behaviour().hasClientConfig)
        return false;
    m_backend->clientConfigWritten(value);
    return true;
}

void FakeBleService::writeWithoutResponse(quint16 characteristic, const QByteArray &value)
{
    // Dropped without a signal; the caller is not told.
    if (!m_backend || m_state != QLowEnergyService::ServiceDiscovered
        || characteristic != FakeBleBackend::LinkHandle)
        return;
    m_backend->serviceWrote(value);
}
