#ifndef EMULATORPTY_H
#define EMULATORPTY_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>

#include "support/PacedBytes.h"

class DeviceEmulator;
class QSocketNotifier;

// A pseudo-terminal pair with the emulator on the master side. The tool opens
// slaveName() as its serial port. Optionally the far end paces bytes in both
// directions as a serial line of a given speed would (10 bits a byte). A dropped
// emulator link hangs the line up.
class EmulatorPty : public QObject
{
    Q_OBJECT
public:
    explicit EmulatorPty(DeviceEmulator *emulator, QObject *parent = nullptr);
    ~EmulatorPty() override;

    bool isValid() const { return m_master >= 0; }
    QString slaveName() const { return m_slaveName; }

    // 0: bytes pass as fast as the pty takes them.
    void setLineBaud(int baud) { m_lineBaud = baud; }
    int lineBaud() const { return m_lineBaud; }

    // Line settings as the tool left them.
    int lineSpeed() const;
    bool isRaw8N1() const;

    // Every byte the tool wrote, in order.
    QByteArray received() const { return m_received; }
    void clearReceived() { m_received.clear(); }
    // Bytes on their way to the tool or to the emulator.
    bool isIdle() const;

    // Writes straight into the line, past the emulator and the pacing.
    void writeToTool(const QByteArray &bytes);
    // Closes the master side: the tool's port sees the line vanish.
    void hangUp();

signals:
    // Every chunk the tool wrote, as it leaves the pty.
    void bytesFromTool(const QByteArray &bytes);

private:
    void onMasterReadable();
    void toDevice(const QByteArray &bytes);
    void toTool(const QByteArray &bytes);
    void enqueue(PacedBytes &queue, const QByteArray &bytes);
    void pump();
    void writeMaster();

    QPointer<DeviceEmulator> m_emulator;
    int m_master = -1;
    int m_slaveHold = -1;
    QString m_slaveName;
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    QByteArray m_out; // due for the tool, not taken by the pty yet
    QByteArray m_received;
    int m_lineBaud = 0;
    QElapsedTimer m_clock;
    QTimer m_pacer;
    PacedBytes m_inbound;
    PacedBytes m_outbound;
};

#endif
