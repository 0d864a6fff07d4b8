#ifndef HID_H
#define HID_H

#include <QObject>

#include "legacy/OldHidFrame.h"

struct hid_device_;
class QTimer;

// Exchanger of the embedded page widgets: the window's exchange on the window's
// device handle, busy flag and link state, with its own timer and shorter
// time-outs.
class Hid : public QObject
{
    Q_OBJECT
public:
    static constexpr int WriteTimeoutMs = 1000;
    static constexpr int ReadTimeoutMs = 2000;

    Hid(QObject *parent, hid_device_ **device, bool *busy, OldHidFrame::Link *link, int *operations);
    ~Hid() override;

    // The window's state: an exchange or an operation runs (its isBusy()).
    bool isBusy() const { return *m_busy || *m_operations > 0; }
    // Each reply since the handle was opened answered its own request (see
    // MainWindowOld::linkInStep).
    bool inStep() const { return !m_link || !m_link->outOfStep; }
    // Reports that came for no request and were thrown away (see MainWindowOld::unreadReports).
    int unreadReports() const { return m_link ? m_link->unread : 0; }
    // Holds isBusy() from building a request to taking its reply.
    OldHidFrame::Operation operation() { return OldHidFrame::Operation(parent(), m_operations); }
    // See MainWindowOld::requestCut and MainWindowOld::whenCutAnswered.
    bool requestCut() const { return m_link && m_link->cutPending(); }
    int cutReportsTaken() const { return m_link ? m_link->cutTaken : 0; }
    void whenCutAnswered(QObject *receiver, std::function<void(bool known, const QByteArray &reply)> told)
    {
        if (m_link)
            m_link->whenCutAnswered(receiver, std::move(told));
    }

    // As the window's write: a report the device does not take ends the write,
    // and the rest of that request goes out before any other (a report of
    // another request would complete it in the device). mode 1 processes the
    // user's input while a reply still owed is waited for.
    int write(quint8 *image, quint8 reportCount, int mode = 0);
    // mode 1 processes pending events between polls.
    int read(quint8 *image, quint8 reportCount, int mode);

    // Shorter waits, for tests.
    void setTimeouts(int writeMs, int readMs);

public slots:
    void InCaseOfTimeout();

private:
    QTimer *m_timer;
    hid_device_ **m_device;
    bool *m_busy;
    OldHidFrame::Link *m_link;
    int *m_operations;
    bool m_timedOut = false;
    int m_writeTimeoutMs = WriteTimeoutMs;
    int m_readTimeoutMs = ReadTimeoutMs;
};

#endif
