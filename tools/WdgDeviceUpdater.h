#ifndef WDGDEVICEUPDATER_H
#define WDGDEVICEUPDATER_H

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "device/OrqObject.h"

class Comm;
class FirmwareJob;
class QLabel;
class QLineEdit;
class QPushButton;
class Update;
class YmodemUpdate;

namespace Ui {
class WdgDeviceUpdater;
}

// Firmware updater view. It takes over the device link: its first device object
// is its child and owns the link, so the link goes when the view is deleted.
// Shows, for the device's main micro, radio module and Bluetooth LE micro, the
// bootloader each reports and the firmware it runs, and updates the main micro
// (YMODEM over the link, or XCP over Bluetooth LE) or the Bluetooth LE micro (XCP).
class WdgDeviceUpdater : public QWidget
{
    Q_OBJECT
public:
    // Device whose identity is known already (the link is null for an offline page).
    // bleAddress, the address last picked in the main window, is not used: the
    // bootloader is reached at the address of this view's own link.
    WdgDeviceUpdater(Comm *link, quint32 orqType, quint32 orqSubType, quint32 orqRev,
                     quint32 nebType, qint32 nebRev, quint32 nebBleType, qint32 nebBleRev,
                     QString *bleAddress, QWidget *parent = nullptr);
    // Bluetooth LE device in its bootloader, or a radio-module advertiser; the link
    // is new and not yet opened.
    WdgDeviceUpdater(Comm *link, QString *bleAddress, QWidget *parent = nullptr);
    ~WdgDeviceUpdater() override;

    // The device object of the last identification.
    OrqObject *device() const { return m_device; }
    // A start of a row is under way: its job, and the waits before and after it.
    bool isRunning() const { return m_running > 0; }
    // How long the restarting device gets after an update of the main micro: the
    // pause after a YMODEM transfer on a wired link, and the one before the link
    // opens again (tests shorten them).
    void setRestartPauses(unsigned long ymodemMs, unsigned long reopenMs)
    {
        m_ymodemRestartMs = ymodemMs;
        m_reopenPauseMs = reopenMs;
    }

    // Update targets (command 8 tags) and bootloader kinds.
    enum UpdateTarget : quint32 { TargetOrq = 0x40, TargetNeb = 0x20, TargetNebBle = 0x60 };
    enum BootloaderKind : quint32 { KindUnknown = 0, KindDs30 = 1, KindYmodem = 2, KindXcp = 3 };

signals:
    void close();

private slots:
    void _selectFirmwareOrq();
    void _selectFirmwareNeb();
    void _selectFirmwareNebBle();
    void _startUpdateOrq();
    void _startUpdateNeb();
    void _startUpdateNebBle();
    void _stopUpdate(int microType);
    void _endUpdateNebBle();
    void _endUpdateOrq();
    void _abortUpdateNebBle();
    void _abortUpdateOrq();
    void on_pushButton_close_clicked();

private:
    // Marks a start as under way for as long as it lives; a close asked meanwhile
    // comes once the last one has returned.
    class Running
    {
    public:
        explicit Running(WdgDeviceUpdater *view);
        ~Running();
        Running(const Running &) = delete;
        Running &operator=(const Running &) = delete;

    private:
        QPointer<WdgDeviceUpdater> m_view;
    };

    void setupForm();
    void init();
    void showOrqTarget(quint32 kind);
    void showNebTarget(quint32 kind);
    void showNebBleTarget(quint32 kind);
    void showTarget(quint32 tag, quint32 kind, QWidget *row, QLabel *label, QPushButton *select,
                    QPushButton *start, const QString &family, const QString &name,
                    const QString &version);
    void selectFirmware(QLineEdit *path, QPushButton *select, QPushButton *start);
    bool reopen();
    bool takeDeviceAddress();
    Comm *link() const;
    void log(const QString &text);
    // The kind the device reported for `target`; unknown when it reported none.
    quint32 descriptorKind(quint32 target) const;
    // Stop icon (running) or play icon on the start button of `target`; the other
    // rows' start buttons are disabled while it runs and enabled after.
    void showRunning(quint32 target, bool running);
    void connectJob(FirmwareJob *job, bool mainMicro);
    void runJob(QObject *job, bool force);
    void releaseJobs();
    // The reopen check of the start and end slots, which tell when it fails. False
    // also when the view went meanwhile.
    bool reopenOrTell();
    // Gives the device time to drop the link; false when the view went meanwhile.
    bool waitLinkDrop();
    // Lets `ms` pass with the window alive; false when the view went meanwhile.
    bool pause(unsigned long ms);
    // The XCP job of a row, connected and its file checked; null when it cannot start.
    Update *prepareXcpJob(const QString &path, bool mainMicro);
    // Command 8 sends the micro of `target` to its bootloader; with `waitDrop` the
    // link then gets time to drop. False when the view went meanwhile (`job` with it).
    bool enterBootloader(quint32 target, bool waitDrop, QObject *job);
    // After an update the device restarts: waits for the link to drop, pauses and
    // opens it again. False when the view went or the link did not open (the row is
    // then abandoned, ready for a new start).
    bool reconnectAfterUpdate(unsigned long pauseMs, const char *retryLog, quint32 target);
    // A failed update: every start button usable again, the jobs go.
    void abandon(quint32 target);
    // A finished update: the row can start again, the view identifies the device
    // anew and the jobs go.
    void finishUpdate(quint32 target, const char *initLog);

    Ui::WdgDeviceUpdater *ui;
    // The first device object (child, owns the link) and the one of the last init.
    QPointer<OrqObject> m_linkOwner;
    QPointer<OrqObject> m_device;
    // Bluetooth LE address of the link's device, for the running XCP job.
    QString m_deviceAddress;
    QList<QPair<quint32, quint32>> descriptors;
    quint32 mainKind = 0;
    bool waitAfterEnter = false;
    unsigned long m_ymodemRestartMs = 5000;
    unsigned long m_reopenPauseMs = 3000;
    QPointer<Update> xcpJob;
    QPointer<YmodemUpdate> ymodemJob;
    // Starts on the stack: closing waits for them to return.
    int m_running = 0;
    bool m_closeRequested = false;
};

#endif
