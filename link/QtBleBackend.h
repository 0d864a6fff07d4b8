/*
 * Declares the backend that carries out BleBackend's calls on one device, chosen at construction
 * and kept for the object's life.
 */
#ifndef QTBLEBACKEND_H
#define QTBLEBACKEND_H

#include <QBluetoothDeviceInfo>

#include "link/BleBackend.h"

// BleBackend over a QLowEnergyController (central role), which it owns.
class QtBleBackend : public BleBackend
{
    Q_OBJECT
public:
    explicit QtBleBackend(const QBluetoothDeviceInfo &device);
    ~QtBleBackend() override;

    QLowEnergyController::ControllerState state() const override;
    void connectToDevice() override;
    void disconnectFromDevice() override;
    void discoverServices() override;
    // Null when the controller makes no service object for the UUID.
    BleServiceBackend *createServiceObject(const QBluetoothUuid &uuid) override;
    void requestConnectionUpdate(const QLowEnergyConnectionParameters &parameters) override;
    bool adapterOff() const override;

private:
    // Set once in the constructor, deleted in the destructor.
    QLowEnergyController *m_controller;
};

#endif
