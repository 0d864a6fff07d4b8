#ifndef BLESCANNER_H
#define BLESCANNER_H

#include <QBluetoothDeviceInfo>
#include <QObject>
#include <functional>

// Bluetooth LE discovery as the scan list sees it: start, stop, advertisements and
// the reason it could not run. QtBleScanner is the real one; tests feed a fake.
class BleScanner : public QObject
{
    Q_OBJECT
public:
    enum class Failure { NoAdapter, AdapterOff, Failed };
    using Maker = std::function<BleScanner *(QObject *parent)>;

    explicit BleScanner(QObject *parent = nullptr) : QObject(parent) {}

    // Discovery runs until stopped, or until `failed`.
    virtual void start() = 0;
    virtual void stop() = 0;

    // The scanner of the system, or the one a test installed.
    static BleScanner *create(QObject *parent);
    static void setMaker(Maker maker);

signals:
    void deviceDiscovered(const QBluetoothDeviceInfo &info);
    void failed(BleScanner::Failure failure);
};

#endif
