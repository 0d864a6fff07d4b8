#ifndef FAKEBLEBACKEND_H
#define FAKEBLEBACKEND_H

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <functional>

#include "link/BleBackend.h"

class DeviceEmulator;
class FakeBleService;

// Scriptable GATT peripheral in place of QLowEnergyController. Events come
// through the event loop (after `eventDelayMs`) unless a behaviour says
// otherwise. Attached to a DeviceEmulator it carries its frames: values written
// by the link are fed to the emulator, answers come back as notifications.
class FakeBleBackend : public BleBackend
{
    Q_OBJECT
public:
    static constexpr quint16 LinkHandle = 0x0012;
    static constexpr quint16 OtherHandle = 0x0020;

    enum class Connect { Succeeds, Fails, Never, AtOnce, NoAdapter, AdapterOff };
    enum class Details { Complete, Never, Invalidate, Error };

    struct Behaviour
    {
        Connect connect = Connect::Succeeds;
        QList<QBluetoothUuid> services;   // reported by discovery, in order
        bool discoveryEnds = true;
        Details details = Details::Complete;
        bool hasCharacteristic = true;
        bool hasClientConfig = true;
        bool closeCompletes = true;
        int eventDelayMs = 2;
        int notifyPayload = 19;           // payload bytes per notification (ATT MTU 23)
    };

    FakeBleBackend();
    ~FakeBleBackend() override;

    Behaviour &behaviour() { return m_behaviour; }

    QLowEnergyController::ControllerState state() const override { return m_state; }
    bool adapterOff() const override { return m_behaviour.connect == Connect::AdapterOff; }
    void connectToDevice() override;
    void disconnectFromDevice() override;
    void discoverServices() override;
    BleServiceBackend *createServiceObject(const QBluetoothUuid &uuid) override;
    void requestConnectionUpdate(const QLowEnergyConnectionParameters &parameters) override;

    // Peer side.
    void attach(DeviceEmulator *emulator);
    void notify(const QByteArray &value, quint16 characteristic = LinkHandle);
    void notifyLater(int delayMs, const QByteArray &value, quint16 characteristic = LinkHandle);
    // Several notifications in one event: all are there before the link can act on one.
    void notifyLater(int delayMs, const QList<QByteArray> &values,
                     quint16 characteristic = LinkHandle);
    void dropLink();

    // What the link did.
    int connectCalls() const { return m_connectCalls; }
    int disconnectCalls() const { return m_disconnectCalls; }
    const QList<QByteArray> &writes() const { return m_writes; }
    const QList<QByteArray> &clientConfigWrites() const { return m_clientConfigWrites; }
    const QList<QLowEnergyConnectionParameters> &connectionUpdates() const { return m_updates; }
    int liveServices() const;

    // Used by FakeBleService.
    void serviceWrote(const QByteArray &value);
    void clientConfigWritten(const QByteArray &value) { m_clientConfigWrites.append(value); }

signals:
    // Every value the central wrote to the link characteristic.
    void valueWritten(const QByteArray &value);

private:
    void setState(QLowEnergyController::ControllerState state);
    void later(int delayMs, const std::function<void()> &f);
    FakeBleService *linkService() const;

    Behaviour m_behaviour;
    QLowEnergyController::ControllerState m_state = QLowEnergyController::UnconnectedState;
    QList<QPointer<FakeBleService>> m_services;
    QPointer<DeviceEmulator> m_emulator;
    QList<QByteArray> m_writes;
    QList<QByteArray> m_clientConfigWrites;
    QList<QLowEnergyConnectionParameters> m_updates;
    int m_connectCalls = 0;
    int m_disconnectCalls = 0;
    quint64 m_session = 0; // events of an earlier connection never arrive
};

#endif
