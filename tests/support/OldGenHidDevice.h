#ifndef OLDGENHIDDEVICE_H
#define OLDGENHIDDEVICE_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QSet>
#include <QTimer>

#include "support/FakeHidDevice.h"

// An old-generation device on the fake HID bus. It takes requests of a fixed
// number of reports ([0][8 data bytes] each) and answers with as many 8-byte
// reports. Images are indexed like the host's: byte 0 the report-number slot,
// byte 1 command or acknowledge, then data up to byte 8N.
//   1 stores the request as its configuration, 2 answers it, 3 answers the
//   measurement (or information) block, 4 counts a counter reset, 5 restores the
//   default configuration, 6 answers the identity block.
class OldGenHidDevice : public FakeHidDevice
{
    Q_OBJECT
public:
    static constexpr quint16 Vendor = 0x04D8;

    OldGenHidDevice(quint16 productId, int reports, QObject *parent = nullptr);
    ~OldGenHidDevice() override;

    int reports() const { return m_reports; }
    int imageSize() const { return 1 + 8 * m_reports; }

    // Device content, as whole images (missing bytes are 0, extra ones dropped).
    void setConfiguration(const QByteArray &image) { m_configuration = fit(image); }
    QByteArray configuration() const { return m_configuration; }
    void setDefaultConfiguration(const QByteArray &image) { m_default = fit(image); }
    void setMeasurement(const QByteArray &image) { m_measurement = fit(image); }
    void setIdentity(const QByteArray &image) { m_identity = fit(image); }
    // Byte 1 of the replies to a command (0 accepted).
    void setAcknowledge(quint8 command, quint8 code) { m_acks[command] = code; }
    // A write or restore whose acknowledge refuses it leaves the configuration as it
    // was, as a firmware that checks a request before taking it does.
    void setRefusalKeepsConfiguration(bool keeps) { m_refusalKeeps = keeps; }

    // What the host sent: every complete request image, oldest first.
    const QList<QByteArray> &requests() const { return m_requests; }
    QByteArray lastRequest() const { return m_requests.isEmpty() ? QByteArray() : m_requests.last(); }
    int counterResets() const { return m_resets; }
    // Reply reports still to be sent (late or held ones).
    int repliesDue() const { return m_outbox.size() + m_held.size(); }
    // Output reports that were not 9 bytes with report number 0.
    int malformedReports() const { return m_malformed; }

    // Faults. Silence: requests are taken, nothing comes back.
    void setSilent(bool silent) { m_silent = silent; }
    // Requests of this command are taken and never answered.
    void setSilentFor(quint8 command) { m_silentCommands.insert(command); }
    // Only the first `count` reply reports are sent (-1: all).
    void setReplyReports(int count) { m_replyReports = count; }
    // As setReplyReports, for the replies to one command only.
    void setReplyReportsFor(quint8 command, int count) { m_replyReportsFor[command] = count; }
    // Sizes of the reply reports in order (short or oversized ones); empty: 8 each.
    void setReplyReportSizes(const QList<int> &sizes) { m_sizes = sizes; }
    // Reply reports come one every `ms` instead of at once.
    void setReplyInterval(int ms) { m_interval = ms; }
    // The next `replies` replies (-1: every one) start `ms` after their request.
    // Replies keep the order of their requests: one never overtakes a late one.
    void setReplyDelay(int ms, int replies = -1)
    {
        m_delay = ms;
        m_delayedReplies = replies;
    }
    // The next replies start these many ms after their request, one entry a
    // reply in order, before any delay set above; they keep their order too.
    void setReplyDelays(const QList<int> &ms) { m_delays = ms; }
    // Replies carry their report `index` twice in a row (-1: none).
    void repeatReplyReport(int index) { m_repeated = index; }
    // As repeatReplyReport, for the replies to one command only.
    void repeatReplyReportFor(quint8 command, int index) { m_repeatedFor[command] = index; }
    // The next reply is sent whole once more, each report once, `ms` after its
    // last report (-1: none).
    void sendReplyAgain(int ms) { m_againMs = ms; }
    // The reply to the next request answered is held back and goes out with the
    // reply `later` replies after it, just before (at once, whatever that reply's
    // delay) or just after that one: a late answer that comes around the answer to
    // a later request.
    void holdNextReply(int later, bool before)
    {
        m_holdFor = later;
        m_holdBefore = before;
    }
    // The next reply to `command` is held back until the host, having taken a report
    // since that request, looks for more and finds nothing: it comes whole just after
    // that look (a reply it took for the request's is then followed by the request's
    // own), ahead of any later reply; at the latest `latestMs` after the request.
    void holdReplyUntilLookedPast(quint8 command, int latestMs)
    {
        m_lookHoldCommand = command;
        m_holdLatestMs = latestMs;
    }
    // A read ended with nothing to take.
    void readFoundNothing() override;
    // Busy in the middle of the next request, as the firmware may be: once it holds
    // `taken` reports of a request it takes none for `ms` (each output report then
    // gives `refusal`: 0, or -1 as the library's own time-out gives), then takes
    // reports again and keeps those it held: the next ones it takes make up that
    // request, whichever request they belong to.
    void busyMidRequest(int taken, int ms, int refusal = 0)
    {
        m_busyAfter = taken;
        m_busyMs = ms;
        m_busyRefusal = refusal;
        m_busySince.invalidate();
    }
    bool isBusyMidRequest() const { return m_busySince.isValid() && !m_busySince.hasExpired(m_busyMs); }
    // Reports held of a request not complete yet.
    int heldReports() const { return m_pending.size() / 8; }
    // Output reports refused while busy.
    int refusedReports() const { return m_refused; }
    // Unplugged on the `n`th output report of a request (that write fails).
    void unplugOnRequestReport(int n) { m_unplugOnRequest = n; }
    // Unplugged once the host has had the first `n` reply reports.
    void unplugAfterReplyReports(int n) { m_unplugAfterReply = n; }

signals:
    // A request was taken whose answer, by a fault set above, never comes (or
    // not all of it).
    void leftUnanswered(quint8 command);

protected:
    int outputReport(const QByteArray &report) override;

private:
    QByteArray fit(const QByteArray &image) const;
    QByteArray answer(const QByteArray &request);
    void deliver(const QByteArray &reply, quint8 command);
    // Sends the reports of the outbox that are due, in order.
    void sendDue();
    void unplugOnceTaken();
    // The held reply goes, in order with what is still to be sent.
    void releaseHeld();
    QByteArray replyReport(const QByteArray &reply, int index) const;

    const int m_reports;
    bool m_refusalKeeps = false;
    QByteArray m_configuration;
    QByteArray m_default;
    QByteArray m_measurement;
    QByteArray m_identity;
    QMap<quint8, quint8> m_acks;
    QByteArray m_pending;
    QList<QByteArray> m_requests;
    int m_resets = 0;
    int m_malformed = 0;
    bool m_silent = false;
    QSet<quint8> m_silentCommands;
    int m_replyReports = -1;
    QMap<quint8, int> m_replyReportsFor;
    QList<int> m_sizes;
    int m_interval = 0;
    int m_delay = 0;
    int m_delayedReplies = -1;
    QList<int> m_delays;
    int m_repeated = -1;
    QMap<quint8, int> m_repeatedFor;
    int m_againMs = -1;
    QElapsedTimer m_clock;
    // Reply reports not sent yet, each with when it goes out, in order.
    struct Outgoing
    {
        qint64 dueMs;
        QByteArray report;
    };
    QList<Outgoing> m_outbox;
    QTimer *m_outTimer = nullptr;
    // The reply held back (holdNextReply), and the replies still to go before it is released.
    int m_holdFor = 0;
    bool m_holdBefore = true;
    QList<QByteArray> m_held;
    int m_heldCountdown = 0;
    // The reply held back until the host looked past it (holdReplyUntilLookedPast).
    quint8 m_lookHoldCommand = 0;
    int m_holdLatestMs = 0;
    QList<QByteArray> m_lookHeld;
    int m_takenAtHold = 0;
    QTimer *m_holdTimer = nullptr;
    int m_unplugOnRequest = 0;
    int m_unplugAfterReply = -1;
    int m_busyAfter = 0;
    int m_busyMs = 0;
    int m_busyRefusal = 0;
    QElapsedTimer m_busySince;
    int m_refused = 0;
};

#endif
