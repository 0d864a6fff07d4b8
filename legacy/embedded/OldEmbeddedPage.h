#ifndef OLDEMBEDDEDPAGE_H
#define OLDEMBEDDEDPAGE_H

#include <QList>
#include <QPointer>
#include <QStatusBar>
#include <QWidget>

#include "legacy/Hid.h"
#include "legacy/OldHidFrame.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// What the page widgets of the window share: they exchange with their device
// themselves, through the window's Hid exchanger, in images of a fixed number of
// reports. A page without a link makes no exchange.
class OldEmbeddedPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ImageSize = OldHidFrame::imageSize(OldHidFrame::MaxReports);

    ~OldEmbeddedPage() override;

    bool isAttached() const { return !m_link.isNull(); }
    // An exchange of this page is under way (a write waits for its acknowledgement).
    bool isOperating() const { return m_operating; }

protected:
    OldEmbeddedPage(int reports, QWidget *parent);

    void setLink(Hid *link, QStatusBar *bar);
    Hid *link() const { return m_link; }
    QStatusBar *statusBar() const { return m_statusBar; }
    int reports() const { return m_reports; }
    // Bytes a whole exchange moves each way.
    int exchangeBytes() const { return OldHidFrame::OutputReportSize * m_reports; }

    // Sends the request of `command` (every other byte 0) and reads the answer
    // without processing events; true when the answer came whole.
    bool ask(quint8 command, quint8 *answer);

    // Writes `image` and reads the acknowledgement with events processed, the
    // progress bar moving meanwhile and the action buttons disabled throughout.
    // The result label says "OK" only for a whole acknowledgement that accepts.
    bool writeConfiguration(const quint8 *image, QLabel *result, QProgressBar *bar, const QList<QPushButton *> &buttons);
    // Asks the device for its defaults; true when it accepted. A refusal or a
    // short answer shows "Echec".
    bool restoreDefaults(QLabel *result);

    // Called when an operation of this page ends; a page's timer that gave way
    // to it starts again here.
    virtual void operationEnded() {}

    QTimer *progressTimer() const { return m_progressTimer; }

protected slots:
    void SetprogressBarConfigurer();

private:
    const int m_reports;
    QPointer<Hid> m_link;
    // The main window may take the status bar as its own and delete it.
    QPointer<QStatusBar> m_statusBar;
    QTimer *m_progressTimer;
    QPointer<QProgressBar> m_progressBar;
    bool m_operating = false;
};

#endif
