#ifndef UPDATE_H
#define UPDATE_H

#include <QString>

#include "tools/FirmwareJob.h"
#include "tools/bootloader/XcpSessionSettings.h"

// Programs one S-record image into a "BootVelto" bootloader over an XCP session.
// Built without parent for one start click. Only one job may run at a time: the
// session and the image are process-wide.
class Update : public FirmwareJob
{
    Q_OBJECT
public:
    // transport: 0 UART (transportSettings -> UartSettings), 1 Bluetooth LE
    // (transportSettings -> QString address, alive for the whole run).
    Update(int transport, const QString &firmwarePath, void *transportSettings,
           bool encrypted);
    ~Update() override;

    // Set by the owner while run() waits to stop the update at the next step.
    quint8 cancelRequested = 0;
    // How long the session start is tried again while the bootloader does not
    // answer or reports itself busy.
    int startRetryLimitMs = 60000;
    // The answer time-outs of the session's commands (T1, T3, T4 and T5).
    void setAnswerTimeouts(quint16 t1, quint16 t3, quint16 t4, quint16 t5);

    // Reads and checks the image (the first steps of run).
    bool prepare() override;

public slots:
    // The whole update; the image is read first unless prepare() already did.
    void run();

private:
    int loadFirmware();
    int startSession();
    int programSegments();
    void finish(bool failed);

    QString firmwarePath;
    int transport;
    void *transportSettings;
    XcpSessionSettings settings;
    bool m_prepared = false;
};

#endif
