#ifndef EMULATORCOMM_H
#define EMULATORCOMM_H

#include <QByteArray>
#include <QList>
#include <QPointer>

#include "link/Comm.h"

class DeviceEmulator;

// In-process link in front of a DeviceEmulator. Answers arrive through the event
// loop, so a read really runs a nested event loop as the serial and BLE links do.
// Without an emulator it is a plain byte pipe fed with inject().
class EmulatorComm : public Comm
{
    Q_OBJECT
public:
    explicit EmulatorComm(DeviceEmulator *emulator = nullptr, quint8 linkType = 'u');
    ~EmulatorComm() override;

    bool open() override;
    bool isOpen() override { return m_open; }
    int close() override;
    int read(quint8 *buffer, int length, int timeoutMs, bool dropLinkOnTimeout) override;
    int write(const quint8 *buffer, int length) override;

    // Test controls.
    QString bleAddress() const override { return m_bleAddress; }
    void setBleAddress(const QString &address) { m_bleAddress = address; }
    void inject(const QByteArray &bytes);
    void setOpenFails(bool fails) { m_openFails = fails; }
    void setWriteFails(bool fails) { m_writeFails = fails; }
    QByteArray pending() const { return m_rx; }
    const QList<QByteArray> &writes() const { return m_writes; }
    void clearWrites() { m_writes.clear(); }
    static int liveCount() { return s_live; }

signals:
    void incoming();
    // Every buffer the tool wrote.
    void written(const QByteArray &bytes);

private:
    QPointer<DeviceEmulator> m_emulator;
    QByteArray m_rx;
    QList<QByteArray> m_writes;
    bool m_open = false;
    bool m_opened = false;
    bool m_broken = false;
    bool m_openFails = false;
    bool m_writeFails = false;
    QString m_bleAddress;
    static int s_live;
};

#endif
