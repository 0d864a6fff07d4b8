#include "legacy/OldHidFrame.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <hidapi/hidapi.h>

#include <cstring>

#include "legacy/MainWindowOld.h"
#include "link/LogCategories.h"

namespace {

// Bound of the reports thrown away before a request: more than any reply holds.
constexpr int MaxStaleReports = 64;
// Longest single wait for a report or for a stalled write, so that pumped events and
// the time-out are seen often enough.
constexpr int WaitSliceMs = 20;
// Longest look for a report past the last one of a reply.
constexpr int MaxSurplusWaitMs = 500;
// A reply still owed this many read time-outs after its request counts as lost.
constexpr int LostAfterReadTimeouts = 4;

class ExchangeScope
{
public:
    explicit ExchangeScope(const OldHidFrame::Exchange &exchange) : m_exchange(exchange)
    {
        *m_exchange.busy = true;
        restart();
    }
    ~ExchangeScope()
    {
        m_exchange.timer->stop();
        *m_exchange.busy = false;
    }
    // The time-out counts from here.
    void restart()
    {
        *m_exchange.timedOut = false;
        m_exchange.timer->setTimerType(Qt::PreciseTimer);
        m_exchange.timer->start(m_exchange.timeoutMs);
        m_clock.start();
    }
    // The timer's slot only runs while events are processed, so the elapsed time
    // bounds the waits that process none.
    bool expired() const { return *m_exchange.timedOut || m_clock.hasExpired(m_exchange.timeoutMs); }
    // The next wait: a slice, never past the time-out.
    int nextWaitMs() const
    {
        return int(qBound<qint64>(0, m_exchange.timeoutMs - m_clock.elapsed(), WaitSliceMs));
    }

private:
    const OldHidFrame::Exchange &m_exchange;
    QElapsedTimer m_clock;
};

bool usable(const OldHidFrame::Exchange &exchange)
{
    if (!exchange.device || !exchange.busy || !exchange.timedOut || !exchange.timer)
        return false;
    // Exchanges never interleave: one started from a slot run by a pumped read
    // would mix its reports with the running one's.
    if (*exchange.busy) {
        qCDebug(lcLegacy) << "exchange refused: another one is running";
        return false;
    }
    return true;
}

void markFailed(const OldHidFrame::Exchange &exchange)
{
    if (exchange.link)
        exchange.link->failed = true;
}

// Reports that no read took (a late reply) must not pass for the next answer:
// what is there is thrown away. Before a request, a reply an earlier read missed
// may still come and would be taken for the request's: it is waited for until it
// is in or counts as lost, the window going on meanwhile (the user's input too
// when the exchange lets it). False when the handle fails.
bool discardStaleInput(const OldHidFrame::Exchange &exchange, bool beforeRequest, bool pumpEvents)
{
    OldHidFrame::Link *link = exchange.link;
    unsigned char buffer[OldHidFrame::OutputReportSize];
    hid_set_nonblocking(exchange.device, 1);
    int dropped = 0;
    bool alive = true;
    bool told = false;
    while (dropped < MaxStaleReports) {
        const bool owed = beforeRequest && link && OldHidFrame::awaitsLateReply(*link);
        int waitMs = 0;
        if (owed) {
            if (!told)
                qCDebug(lcLegacy) << "waiting for" << link->lateReports << "late reports before the request";
            told = true;
            // An exchange that processes no events of the user's leaves them
            // for later, but the window paints and its timers run.
            QCoreApplication::processEvents(pumpEvents ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
            waitMs = int(qBound<qint64>(0, link->lostAt.remainingTime(), WaitSliceMs));
        }
        const int r = hid_read_timeout(exchange.device, buffer, sizeof buffer, waitMs);
        if (r < 0) {
            alive = false;
            markFailed(exchange);
            break;
        }
        if (r == 0) {
            if (owed)
                continue;
            break;
        }
        ++dropped;
        if (link) {
            ++link->unread;
            link->observe(buffer, r);
            if (link->lateReports > 0)
                --link->lateReports;
        }
    }
    // Lost: what it still owes is not waited for again.
    if (link && beforeRequest && !OldHidFrame::awaitsLateReply(*link))
        link->lateReports = 0;
    if (dropped)
        qCDebug(lcLegacy) << "discarded" << dropped << "unread reports";
    return alive;
}

// Puts an out-of-step handle back in step with the identity request (see
// OldHidFrame::send), within an exchange that holds the busy flag.
bool resyncHeld(const OldHidFrame::Exchange &exchange, bool pumpEvents)
{
    OldHidFrame::Link *link = exchange.link;
    const int reports = link->identity.size() / OldHidFrame::ReportData;
    unsigned char buffer[OldHidFrame::OutputReportSize];
    hid_set_nonblocking(exchange.device, 1);
    // What came already may hold an identity block owed.
    for (int n = 0; n < MaxStaleReports; ++n) {
        const int r = hid_read_timeout(exchange.device, buffer, sizeof buffer, 0);
        if (r < 0) {
            markFailed(exchange);
            return false;
        }
        if (r == 0)
            break;
        ++link->unread;
        link->observe(buffer, r);
        if (link->lateReports > 0)
            --link->lateReports;
    }
    quint8 request[OldHidFrame::imageSize(OldHidFrame::MaxReports)] = {};
    request[1] = OldHidFrame::ReadIdentity;
    QElapsedTimer writing;
    writing.start();
    for (int i = 0; i < reports;) {
        const int r = hid_write(exchange.device, request + OldHidFrame::ReportData * i, OldHidFrame::OutputReportSize);
        if (r < 0) {
            markFailed(exchange);
            return false;
        }
        if (r == 0) {
            if (writing.hasExpired(exchange.timeoutMs))
                return false;
            QThread::msleep(ulong(WaitSliceMs));
            continue;
        }
        ++i;
    }
    link->lastCommand = OldHidFrame::ReadIdentity;
    ++link->identitiesOwed;
    // Every report is taken until the last identity block owed has passed: the
    // replies of earlier requests come before it, whatever their pace.
    QElapsedTimer quiet;
    quiet.start();
    int taken = 0;
    // The last report taken since the request ended an identity block.
    bool blockLast = false;
    // A reply an earlier read missed is waited for as long as before any request.
    const auto waiting = [link, &quiet] {
        return !quiet.hasExpired(link->replyWaitMs) || OldHidFrame::awaitsLateReply(*link);
    };
    while (link->identitiesOwed > 0 && taken < MaxStaleReports) {
        if (!waiting()) {
            // A request the device never got is never answered, and each block is
            // like any other: an identity block followed by a quiet line is the
            // last reply owed, whichever request it answers. The line stays quiet
            // otherwise, and the next request asks again.
            if (blockLast) {
                qCDebug(lcLegacy) << "identity block, then a quiet line:" << link->identitiesOwed
                                  << "identity requests taken as never answered";
                link->identitiesOwed = 0;
            }
            break;
        }
        QCoreApplication::processEvents(pumpEvents ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        const int waitMs = int(qBound<qint64>(0, qMax(link->replyWaitMs - quiet.elapsed(),
                                                      OldHidFrame::awaitsLateReply(*link) ? link->lostAt.remainingTime() : 0),
                                              WaitSliceMs));
        const int r = hid_read_timeout(exchange.device, buffer, sizeof buffer, waitMs);
        if (r < 0) {
            markFailed(exchange);
            return false;
        }
        if (r == 0)
            continue;
        ++taken;
        ++link->unread;
        blockLast = link->observe(buffer, r);
        if (link->lateReports > 0)
            --link->lateReports;
        quiet.restart();
    }
    if (link->identitiesOwed > 0) {
        qCDebug(lcLegacy) << "handle not back in step:" << link->identitiesOwed << "identity replies missing";
        return false;
    }
    link->outOfStep = false;
    link->lateReports = 0;
    link->recent.clear();
    qCDebug(lcLegacy) << "handle back in step after" << taken << "reports";
    return true;
}

} // namespace

bool OldHidFrame::Link::observe(const unsigned char *report, int size)
{
    if (!outOfStep || identity.isEmpty())
        return false;
    // A report of another size belongs to no identity block.
    if (size != ReportData) {
        recent.clear();
        return false;
    }
    recent.append(reinterpret_cast<const char *>(report), ReportData);
    if (recent.size() > identity.size())
        recent.remove(0, recent.size() - identity.size());
    if (recent != identity)
        return false;
    if (identitiesOwed > 0)
        --identitiesOwed;
    recent.clear();
    return true;
}

void OldHidFrame::putClock(quint8 *image, const QDateTime &localTime)
{
    const QDate date = localTime.date();
    const QTime time = localTime.time();
    image[2] = MainWindowOld::binToBcd(quint8(date.year() - 2000));
    image[3] = 0;
    image[4] = MainWindowOld::binToBcd(quint8(date.day()));
    image[5] = MainWindowOld::binToBcd(quint8(date.month()));
    image[6] = MainWindowOld::binToBcd(quint8(time.hour()));
    image[7] = MainWindowOld::binToBcd(quint8(date.dayOfWeek() - 1));
    image[8] = MainWindowOld::binToBcd(quint8(time.second()));
    image[9] = MainWindowOld::binToBcd(quint8(time.minute()));
}

int OldHidFrame::send(const Exchange &exchange, quint8 *image, int reportCount, FailedWrite failed,
                      bool pumpEvents)
{
    if (!image || !usable(exchange) || reportCount < 0 || reportCount > MaxReports)
        return 0;
    ExchangeScope scope(exchange);
    // The request as its operation built it: the wait below lets timers and
    // slots run, and what they do to the caller's image does not go out.
    quint8 request[imageSize(MaxReports)];
    memcpy(request, image, size_t(imageSize(reportCount)));
    Link *link = exchange.link;
    if (link && link->outOfStep && link->canResync()) {
        // Which report answers what is unknown: nothing goes out before the
        // handle is back in step.
        if (!resyncHeld(exchange, pumpEvents)) {
            qCDebug(lcLegacy) << "request not sent: the handle is out of step";
            return 0;
        }
    } else {
        discardStaleInput(exchange, true, pumpEvents);
    }
    // A request never goes out while an earlier reply may still come (the
    // handle failed meanwhile): that reply would be taken for its answer.
    if (exchange.link && awaitsLateReply(*exchange.link)) {
        qCDebug(lcLegacy) << "request not sent:" << exchange.link->lateReports << "late reports still owed";
        return 0;
    }
    // The wait for a late reply is not this request's time.
    scope.restart();
    int i = 0;
    int remaining = reportCount;
    int total = 0;
    while (remaining > 0 && !scope.expired()) {
        const int r = hid_write(exchange.device, request + ReportData * i, OutputReportSize);
        if (r == 0) {
            // The device took nothing: try again a little later rather than at once.
            QThread::msleep(ulong(scope.nextWaitMs()));
            continue;
        }
        if (r < 0) {
            markFailed(exchange);
            if (failed == FailedWrite::Stop)
                break;
        }
        ++i;
        total += r;
        // The next report goes out from here: its report-number slot must be 0.
        request[ReportData * i] = 0;
        image[ReportData * i] = 0;
        --remaining;
    }
    if (link) {
        link->lastCommand = request[1];
        if (total == OutputReportSize * reportCount) {
            link->requestSent.start();
        } else {
            link->requestSent.invalidate();
            // Only some reports of a request went out: what the device makes of the next one is unknown.
            if (total > 0)
                link->outOfStep = true;
        }
    }
    if (total != OutputReportSize * reportCount)
        qCDebug(lcLegacy) << "write of" << reportCount << "reports moved" << total << "bytes";
    return total;
}

int OldHidFrame::collect(const Exchange &exchange, quint8 *image, int reportCount, bool pumpEvents)
{
    if (!image || !usable(exchange))
        return 0;
    ExchangeScope scope(exchange);
    int i = 0;
    int remaining = reportCount;
    int total = 0;
    bool failedRead = false;
    // The longest pause between two reports of this reply, and when the last came.
    QElapsedTimer sinceReport;
    qint64 longestGap = 0;
    while (remaining > 0 && !scope.expired()) {
        // An exchange that processes no events of the user's leaves them for later, but
        // the window paints and its timers run between slices.
        QCoreApplication::processEvents(pumpEvents ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        unsigned char buffer[OutputReportSize];
        // Waits for a report, at most one slice.
        const int r = hid_read_timeout(exchange.device, buffer, sizeof buffer, scope.nextWaitMs());
        if (r == 0)
            continue;
        if (r < 0) {
            failedRead = true;
            markFailed(exchange);
        } else {
            if (sinceReport.isValid())
                longestGap = qMax(longestGap, sinceReport.elapsed());
            sinceReport.start();
        }
        if (r > 0 && r <= ReportData) {
            // A short report fills only what it carried and leaves the total short.
            memcpy(image + ReportData * i + 1, buffer, size_t(r));
            total += 1 + r;
        } else if (r > ReportData) {
            // Longer than any report of this protocol: not an answer to use.
            qCDebug(lcLegacy) << "oversized report of" << r << "bytes ignored";
        }
        ++i;
        --remaining;
    }
    Link *link = exchange.link;
    if (remaining == 0 && !failedRead && link && link->lastCommand != ReadIdentity && !link->identity.isEmpty()
        && link->identity == QByteArray(reinterpret_cast<const char *>(image) + 1, ReportData * reportCount)) {
        // The block of an identity request answered long after its wait, once the
        // handle was taken back in step: this request's reply is still to come.
        qCDebug(lcLegacy) << "identity block as the reply to command" << link->lastCommand << "refused";
        link->outOfStep = true;
        return 0;
    }
    if (remaining > 0 && !failedRead && link) {
        // The rest of this reply may still come: no request goes out before it is
        // in, or before it counts as lost, a few read time-outs after its request.
        // Reports still owed by an earlier reply stay owed too.
        link->lateReports += remaining;
        link->outOfStep = true;
        if (link->lastCommand == ReadIdentity)
            ++link->identitiesOwed;
        // What came of it may be the start of an identity block.
        for (int got = 0; got < i && got < reportCount; ++got)
            link->observe(image + ReportData * got + 1, ReportData);
        const qint64 sinceRequest = link->requestSent.isValid() ? link->requestSent.elapsed() : 0;
        link->lostAt = QDeadlineTimer(qMax<qint64>(0, LostAfterReadTimeouts * exchange.timeoutMs - sinceRequest),
                                      Qt::PreciseTimer);
    } else if (remaining == 0 && !failedRead) {
        // A report past the last one (one sent twice): the reply is not the one asked.
        // The reports of a reply come at the device's pace: one more within twice the
        // longest pause between them belongs to it. A host held up reads reports that
        // waited for it without a pause between them, so the pace is also taken over
        // the whole reply, from its request.
        qint64 pace = longestGap;
        if (link && link->requestSent.isValid())
            pace = qMax(pace, link->requestSent.elapsed() / reportCount);
        unsigned char buffer[OutputReportSize];
        const int waitMs = int(qMin<qint64>(2 * pace, MaxSurplusWaitMs));
        const int r = hid_read_timeout(exchange.device, buffer, sizeof buffer, waitMs);
        if (r > 0) {
            qCDebug(lcLegacy) << "reply of" << reportCount << "reports came with one more: refused";
            if (link)
                link->outOfStep = true;
            return OutputReportSize * (reportCount + 1);
        } else if (r < 0) {
            markFailed(exchange);
        }
    }
    if (total != OutputReportSize * reportCount)
        qCDebug(lcLegacy) << "read of" << reportCount << "reports gave" << total << "bytes";
    return total;
}

bool OldHidFrame::drainIdle(const Exchange &exchange)
{
    if (!exchange.device)
        return false;
    return discardStaleInput(exchange, false, false);
}

bool OldHidFrame::awaitsLateReply(const Link &link)
{
    return link.lateReports > 0 && !link.lostAt.hasExpired();
}
