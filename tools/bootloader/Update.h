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
    // The checks that every answer was its command's own, and the read-back of an
    // image sent in clear; off only to measure what they cost.
    void setStepChecks(bool on) { settings.checkSteps = on; }

    // Reads and checks the image (the first steps of run).
    bool prepare() override;

public slots:
    // The whole update; the image is read first unless prepare() already did.
    void run();

private:
    int loadFirmware();
    int startSession();
    int programSegments();
    // Programs every segment in turn; 2 when the image has to be erased and programmed
    // again.
    int programPass(int attempt);
    // Each returns 0 when done, 1 on a failure already said, 2 when the range has to
    // be done again (the answers since the last check could not all be paired, or the
    // device holds other bytes).
    int eraseRange(quint32 base, quint32 length, bool showProgress);
    int programRange(quint32 base, quint32 length, const quint8 *data, quint32 chunkMax);
    int checkRange(int attempt, const QString &again);
    int inDoubt(int attempt, const QString &again);
    QString programAgainText() const;
    int readBack(quint32 base, quint32 length, const quint8 *data, int attempt);
    void finish(bool failed);

    QString firmwarePath;
    int transport;
    void *transportSettings;
    XcpSessionSettings settings;
    bool m_prepared = false;
};

#endif
