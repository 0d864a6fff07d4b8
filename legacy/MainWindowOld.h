#ifndef MAINWINDOWOLD_H
#define MAINWINDOWOLD_H

#include <QPointer>
#include <QStatusBar>
#include <QWidget>

#include "legacy/OldHidFrame.h"

class Hid;
class OldDigitalIoPage;
class OldEmbeddedPage;
class OldPageCycle;
class OldSeroPage;
class OldPulsa4Page;
class OldPulsa868Page;
class OldPulsaPage;
struct PyraPagesState;
class OldTenzoPage;
class OldZenta868Page;
class OldZentaR10Page;
class OldZentaR20Page;
class QTimer;

namespace Ui {
class MainWindowOld;
}

// Window of the older device generation, driven by the main window's poll: each
// tick runs one detection step, which enables the page of the device found or
// goes back to the connection page when it leaves. The window has no poll timer
// of its own.
class MainWindowOld : public QWidget
{
    Q_OBJECT
public:
    static constexpr int WriteTimeoutMs = 2000;
    static constexpr int ReadTimeoutMs = 3000;
    // The window's pages exchange at most 5 reports.
    static constexpr int ImageSize = OldHidFrame::imageSize(5);
    // Detection steps in a row whose look at a handle that failed fails too, after
    // which a fresh handle tells whether the device was plugged again unannounced
    // (its old handle dead).
    static constexpr int DeadHandleTicks = 4;
    // The current generation's HID product: opened and closed again, never served.
    static constexpr quint16 ProbeOnlyProductId = 0x0240;

    explicit MainWindowOld(QWidget *parent = nullptr);
    ~MainWindowOld() override;

    // Whether a device of the old generation is listed, told without the window:
    // building it is a pause the main window makes only for a device. The probe-only
    // product is opened and closed again, as in a detection step.
    static bool devicePlugged();

    bool isConnected() const { return m_productId != 0; }
    quint32 productId() const { return m_productId; }
    QStatusBar *statusBar() const { return m_statusBar; }
    Ui::MainWindowOld *form() const { return ui; }
    OldPageCycle *pageCycle() const { return m_cycle; }
    // An exchange with the device runs: one write or read, a request from its
    // building to its reply, or a write and its warning box. Every periodic
    // request of the window, its detection and the main window's poll wait.
    bool isBusy() const;
    // Holds isBusy() from building a request to taking its reply.
    OldHidFrame::Operation operation() { return OldHidFrame::Operation(this, &m_operations); }
    void showConnectPage();

    // Sends reportCount reports of image; 9 x reportCount when all went out.
    // A reply an earlier read missed is waited for first; pumpEvents 1 processes
    // the user's input meanwhile (the user's operations, whose reply is read so).
    int writeHidFrame(quint8 *image, quint8 reportCount, int pumpEvents = 0);
    // Collects reportCount reports into image; 9 x reportCount when the reply is
    // complete. pumpEvents 1 processes pending events between polls.
    int readHidFrame(quint8 *image, quint8 reportCount, int pumpEvents);
    // A reply an earlier exchange missed may still come (what came is drained
    // first, without waiting): a request now would wait for it.
    bool replyOwed();
    // Each reply since the handle was opened answered its own request; false once
    // one did not come whole within its read, until the handle is put back in step.
    bool linkInStep() const { return !m_link.outOfStep; }
    // Reports that came for no request and were thrown away, since the handle was opened.
    int unreadReports() const { return m_link.unread; }
    // The device took only some reports of a request and waits for the rest of it
    // (OldHidFrame::Link::cut), which goes out before any other request.
    bool requestCut() const { return m_link.cutPending(); }
    int cutReportsTaken() const { return m_link.cutTaken; }
    // Tells `told` once the rest of the cut request went out and its reply was read.
    void whenCutAnswered(QObject *receiver, std::function<void(bool known, const QByteArray &reply)> told)
    {
        m_link.whenCutAnswered(receiver, std::move(told));
    }
    // The identity block (bytes 1 to 8N) of a device that answers the identity
    // request, read while in step: later kept to put the handle back in step.
    void keepIdentity(const quint8 *image, int reportCount);
    const QByteArray &linkIdentity() const { return m_link.identity; }
    quint8 *transmitImage() { return m_transmit; }
    // Shorter waits for tests: the window's exchanges and the embedded pages'
    // exchanger end after these.
    void setExchangeTimeouts(int writeMs, int readMs);
    quint8 *receiveImage() { return m_receive; }

    static quint8 binToBcd(quint8 value) { return quint8((value / 10) * 16 + value % 10); }
    static int bcdToBin(quint8 value) { return (value >> 4) * 10 + (value & 15); }

public slots:
    // One detection step: latch an old device that appeared, or let go of one that left.
    void Connexion();
    void InCaseOfTimeout();
    void delay(int millisecondsToWait);

    // Model pages: true when their device is latched, false when it leaves.
    void EnablePageTENZO(bool enable);
    void EnablePageTENZO_r20(bool enable);
    void EnablePageZENTA_r10(bool enable);
    void EnablePageZENTA_r20(bool enable);
    void EnablePageZENTA_868(bool enable);
    void EnablePageORQ_SERO_r00(bool enable);
    // Temperature pages (PyraPages.cpp).
    void EnablePagePYRA(bool enable);
    void EnablePagePYRA_r20(bool enable);
    void EnablePagePYRA2D_r10(bool enable);
    void EnablePagePYRA_868(bool enable);
    // Digital-input pages.
    void EnablePagePULSA(bool enable);
    void EnablePagePULSA_r2x(bool enable);
    void EnablePagePULSA4_r2x(bool enable);
    void EnablePagePULSA2_868_r_10(bool enable);
    // Digital input/output pages (OldDigitalIoPage).
    void EnablePagePULSX_PS_r20(bool enable);
    void EnablePageORQ_PULSIO_LoRa(bool enable);
    // Pages that exchange with their device themselves.
    void EnablePageORQ_HOPR_r00(bool enable);
    void EnablePageORQ_SEROLW_r00(bool enable);

private slots:
    void on_horizontalSlider_Type_releve_PYRA_valueChanged(int value);
    void on_comboBox_heures_releve_PYRA_currentIndexChanged(int index);

    void on_comboBox_heures_releve_PYRA_r20_currentIndexChanged(int index);

    void on_comboBox_heures_releve_PYRA2D_r10_currentIndexChanged(int index);
    void on_comboBox_minutes_releve_PYRA2D_r10_currentIndexChanged(int index);
    void on_toolBox_Type_releve_PYRA2D_r10_currentChanged(int index);
    void on_pushButton_Configurer_PYRA2D_r10_clicked();

    void on_pushButton_Configurer_PYRA_868_clicked();

protected:
    // Exchange state, shared with the Hid exchanger through pointers.
    hid_device_ *m_device = nullptr;
    // What the handle's exchanges left: a late reply still owed, a failure.
    OldHidFrame::Link m_link;
    bool m_busy = false;
    // Operations under way (OldHidFrame::Operation), shared with the Hid exchanger.
    int m_operations = 0;
    bool m_timedOut = false;
    QTimer *m_timeoutTimer = nullptr;
    quint8 m_transmit[ImageSize] = {};
    quint8 m_receive[ImageSize] = {};
    Hid *m_hid = nullptr;

private:
    // One old model: its product identifier, its page and the slot that enables it
    // (none yet: the page shows its placeholder).
    struct Model
    {
        quint16 productId;
        const char *page;
        void (MainWindowOld::*enable)(bool);
    };
    static const Model Models[];

    // The temperature pages' set-ups and images.
    void initPagePYRA();
    void initPagePYRA_r20();
    void initPagePYRA2D_r10();
    void initPagePYRA_868();
    void TemperatureMeasurementPYRA2D_r10();
    PyraPagesState *pyra();
    // What the temperature pages' controls follow on their own.
    void connectPyraPages();

    bool devicePresent();
    // The handle answers its strings and the device is listed at the path opened.
    bool handleListed() const;
    static hid_device_ *openListed(quint32 productId, QByteArray *path = nullptr);
    void forgetDevice();
    // A handle opened now at the device's path reads without failing.
    bool freshHandleReads() const;
    // A fresh handle: nothing owed, in step, no identity known.
    void resetLink();
    // The window goes while its device stays and waits for the rest of a cut
    // request: the next window on the device's path sends that rest first.
    void keepRest();
    void takeKeptRest();
    void enableModel(quint32 productId, bool enable);
    void enableEmbeddedPage(OldEmbeddedPage *widget, QWidget *stackPage, bool enable);

    Ui::MainWindowOld *ui = nullptr;
    // The main window may install the status bar as its own and delete it.
    QPointer<QStatusBar> m_statusBar;
    quint32 m_productId = 0;
    // Where the latched device was opened, and the device lists as they stood then.
    QByteArray m_devicePath;
    quint64 m_listsSeen = 0;
    bool m_pageEnabled = false;
    // Detection steps in a row that found the failed handle failing still.
    int m_failedTicks = 0;
    int m_writeTimeoutMs = WriteTimeoutMs;
    int m_readTimeoutMs = ReadTimeoutMs;
    OldPageCycle *m_cycle = nullptr;
    PyraPagesState *m_pyra = nullptr;
    OldTenzoPage *m_tenzo = nullptr;
    OldTenzoPage *m_tenzoR20 = nullptr;
    OldZentaR10Page *m_zentaR10 = nullptr;
    OldZentaR20Page *m_zentaR20 = nullptr;
    OldZenta868Page *m_zenta868 = nullptr;
    OldSeroPage *m_sero = nullptr;
    OldPulsaPage *m_pulsa = nullptr;
    OldPulsaPage *m_pulsaR2x = nullptr;
    OldPulsa4Page *m_pulsa4 = nullptr;
    OldPulsa868Page *m_pulsa868 = nullptr;
    OldDigitalIoPage *m_pulsx = nullptr;
    OldDigitalIoPage *m_pulsio = nullptr;
};

#endif
