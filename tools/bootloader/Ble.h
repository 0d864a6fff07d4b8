#ifndef BLE_H
#define BLE_H

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
#include <QByteArray>
#include <QList>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QObject>
#include <functional>

#include "link/BleGattSession.h"
#include "tools/bootloader/XcpTransport.h"

class BleBackend;

// The Bluetooth LE connection of an XCP session: its own central connection to the
// device, packets [n + 1][n][XCP bytes] written without response and answered by
// notifications of the same characteristic. Every wait runs a local event loop.
class Ble : public QObject
{
    Q_OBJECT
public:
    using BackendFactory = std::function<BleBackend *(const QBluetoothDeviceInfo &device)>;

    explicit Ble(const QString &address);
    ~Ble() override;

    // Tests put a scripted controller in place of Qt's and shorten the one-second
    // unit of the connection and discovery waits. An empty factory restores Qt's.
    static void setBackendFactory(const BackendFactory &factory, int waitUnitMs = 1000);

    bool connectDevice();
    void disconnectDevice();
    // Writes the command and takes the first notification that comes after the write.
    bool sendPacket(const XcpPacket *command, XcpPacket *answer, quint16 timeoutMs);
    // Takes the next notification not taken yet, waiting for it when none is there.
    bool receivePacket(XcpPacket *answer, quint16 timeoutMs);
    // Drops the notifications that came and were not taken; how many there were.
    int dropUnread();
    // An answer wait ends early once `*flag` is set.
    void setStopFlag(const quint8 *flag) { stopFlag = flag; }
    bool stopped() const { return stopFlag && *stopFlag; }
    bool sendRaw(const quint8 *bytes, quint32 length, quint32 waitMs);
    void setConnParams(double interval, int latency, int supervisionTimeout);
    void waitDisconnect(quint16 timeoutMs);

    bool isConnected() const { return session.isConnected(); }
    QString lastError() const { return lastErrorText; }
    // The last attempt found no usable Bluetooth adapter: no attempt can succeed.
    bool adapterUnusable() const
    {
        return lastErrorCode == int(QLowEnergyController::InvalidBluetoothAdapterError)
               || lastErrorAdapterOff;
    }

signals:
    void printStatus(const QString &text);
    void actionFinished(bool status);
    void connectionCompleted();
    void disconnectionSignal();
    void BleNotificationReceived();
    void BleError();
    void ReceiveReady(const char *buffer, int len);
    void ConnectionCompletedSignal();
    void ServiceDiscoveringEndSignal();
    void CharDiscoveringEndSignal();

public slots:
    void serviceDetailsDiscovered(QLowEnergyService::ServiceState state);
    void BleChangeCharacteristic(quint16 characteristic, const QByteArray &value);

private:
    static BleBackend *createBackend(const QBluetoothDeviceInfo &device);
    bool tryConnect();
    bool waitConnected();
    int discoverServices();
    int scanCharacteristics();
    int discoverServiceDetails();
    // Runs a local event loop until `done` holds, `ms` passed or a stop came; true
    // when `done` or the stop ended it. `done` is checked first, so an event raised before is not lost.
    bool waitFor(int ms, const std::function<bool()> &done);
    // Waits for a notification not taken yet and takes the first one as the answer.
    bool waitAnswer(XcpPacket *answer, quint16 timeoutMs);

    void onConnected(bool wasConnected);
    void onDisconnected();
    void onError(QLowEnergyController::Error error);

    QBluetoothAddress address;
    QBluetoothDeviceInfo deviceInfo;
    BleGattSession session;
    QString lastErrorText;
    int lastErrorCode = 0;
    // Qt reports an adapter switched off as a connection error.
    bool lastErrorAdapterOff = false;
    quint8 rxBuffer[256] = {};
    // Notifications not taken yet, oldest first: each is some command's answer, so
    // none is lost unseen while no command waits.
    QList<QByteArray> unread;
    int dropped = 0; // not taken: gone to make room, or unreadable
    const quint8 *stopFlag = nullptr;
    const int waitUnitMs;
};

#endif
