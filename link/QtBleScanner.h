#ifndef QTBLESCANNER_H
#define QTBLESCANNER_H

#include <QBluetoothDeviceDiscoveryAgent>

#include "link/BleScanner.h"

// Discovery through Qt's agent, built on the first start: building it asks the
// system for its adapters, which the first window must not wait for.
class QtBleScanner : public BleScanner
{
    Q_OBJECT
public:
    explicit QtBleScanner(QObject *parent = nullptr);
    ~QtBleScanner() override;

    void start() override;
    void stop() override;

private:
    void onError(QBluetoothDeviceDiscoveryAgent::Error error);

    QBluetoothDeviceDiscoveryAgent *m_agent = nullptr;
};

#endif
