#ifndef OLDEMBEDDEDPAGE_H
#define OLDEMBEDDEDPAGE_H

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QVector>
#include <QStatusBar>
#include <QWidget>

#include "legacy/Hid.h"
#include "legacy/OldCutOutcome.h"
#include "legacy/OldHidFrame.h"
#include "legacy/embedded/OldKeptFields.h"

#include <optional>

class EditFreeze;
class OldRadioPanel;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// What the page widgets of the window share: they exchange with their device
// themselves, through the window's Hid exchanger, in images of a fixed number of
// reports. A page without a link makes no exchange. The fields of the last image
// read or written go back as they were while their controls are left alone.
class OldEmbeddedPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ImageSize = OldHidFrame::imageSize(OldHidFrame::MaxReports);

    ~OldEmbeddedPage() override;

    bool isAttached() const { return !m_link.isNull(); }
    // An exchange of this page is under way (a write waits for its acknowledgement).
    bool isOperating() const { return m_operating; }

    // Reads the configuration into the page's controls.
    virtual void readConfiguration() = 0;

    // Reads the configuration at once, from an empty result label.
    void attachDevice(Hid *link, QStatusBar *bar);
    // The device left: no exchange follows.
    void detachDevice();

protected:
    OldEmbeddedPage(int reports, QWidget *parent);

    virtual QLabel *resultLabel() const = 0;
    // The page's own steps once attached and read, and once detached.
    virtual void attached() {}
    virtual void detached() {}

    // No link: what was read is forgotten with the device.
    void setLink(Hid *link, QStatusBar *bar);
    Hid *link() const { return m_link; }
    QStatusBar *statusBar() const { return m_statusBar; }
    int reports() const { return m_reports; }
    // Bytes a whole exchange moves each way.
    int exchangeBytes() const { return OldHidFrame::OutputReportSize * m_reports; }
    int imageBytes() const { return OldHidFrame::imageSize(m_reports); }
    // The page's fields, added once by its constructor and kept by each read.
    OldKeptFields &keptFields() { return m_kept; }
    const OldKeptFields &keptFields() const { return m_kept; }

    // Sends the request of `command` (every other byte 0) and reads the answer
    // without processing events; true when the answer came whole.
    bool ask(quint8 command, quint8 *answer);

    // As ask(); while the handle is out of step, a second request must get the
    // same answer (for reads only: the request goes out twice).
    bool askAgreed(quint8 command, quint8 *answer);
    // As ask(), and true only when the answer also accepts: a refusal carries no data.
    bool askAccepted(quint8 command, quint8 *answer) { return ask(command, answer) && answer[1] == 0; }
    // The configuration read: until one succeeds, what the page shows may be an
    // earlier device's, and no configuration is written.
    bool readImage(quint8 *answer);
    // The last read failed: says so in a box and gives true, nothing to be sent.
    bool refusedUnread();
    // The device still waits for the rest of a cut request: an operation started
    // now is refused before it changes anything, and the page says so.
    bool refusedBehindCut();

    // Writes the configuration built in `image`, its untouched fields as kept,
    // and reads the acknowledgement with events processed, the progress bar
    // moving meanwhile and the action buttons disabled throughout. The result
    // label says "OK" only for a whole acknowledgement that accepts; what was
    // accepted is kept as the device's.
    bool writeConfiguration(const quint8 *image, QLabel *result, QProgressBar *bar, const QList<QPushButton *> &buttons);
    // Asks the device for its defaults and reads them once it accepted. A
    // refusal or a short answer shows "Echec". Nothing without a link or while
    // an operation runs.
    void restoreDefaults(QLabel *result);

    // Called when an operation of this page ends; a page's timer that gave way
    // to it starts again here.
    virtual void operationEnded() {}

    QTimer *progressTimer() const { return m_progressTimer; }

protected slots:
    void SetprogressBarConfigurer();

private:
    // ask() within an operation already held; `written` gets what the write moved.
    bool exchange(quint8 command, quint8 *answer, bool pumpEvents, int *written = nullptr);
    // After a write or restore's request went out: the result, and what is kept
    // of a request the device took only part of.
    void showSent(QLabel *result, bool accepted, int written, OldCutOutcome::Built cut);
    // The request of `written` bytes went out cut.
    bool isCut(int written) const;
    // The after-write steps of an answered write, with what it sent and what the
    // controls showed then.
    void writeAnswered(const QByteArray &image, const QVector<QVariant> &shown,
                       const QList<QPointer<OldRadioPanel>> &panels, bool accepted);
    // As OldPageCycle's: concludes a cut write or restore whose rest went out.
    void concludeCut(bool idle);
    void showStatus(const QString &text);

    const int m_reports;
    QPointer<Hid> m_link;
    // The main window may take the status bar as its own and delete it.
    QPointer<QStatusBar> m_statusBar;
    QTimer *m_progressTimer;
    // The page while an operation holds it.
    EditFreeze *m_freeze;
    QPointer<QProgressBar> m_progressBar;
    bool m_operating = false;
    bool m_unread = false;
    OldKeptFields m_kept;
    OldCutOutcome *m_cutOutcome;
    int m_sent = 0;
    int m_results = 0;
    int m_shown = 0;
};

#endif
