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
    // The time-out counts from here: the exchange's own, or another wait's.
    void restart() { restart(m_exchange.timeoutMs); }
    void restart(int timeoutMs)
    {
        m_timeoutMs = timeoutMs;
        *m_exchange.timedOut = false;
        m_exchange.timer->setTimerType(Qt::PreciseTimer);
        m_exchange.timer->start(m_timeoutMs);
        m_clock.start();
    }
    // The timer's slot only runs while events are processed, so the elapsed time
    // bounds the waits that process none.
    bool expired() const { return *m_exchange.timedOut || m_clock.hasExpired(m_timeoutMs); }
    int timeoutMs() const { return m_timeoutMs; }
    // The next wait: a slice, never past the time-out.
    int nextWaitMs() const { return int(qBound<qint64>(0, m_timeoutMs - m_clock.elapsed(), WaitSliceMs)); }

private:
    const OldHidFrame::Exchange &m_exchange;
    int m_timeoutMs = 0;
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

// A write that fails may be the library's own time-out on a device that stays
// (the report did not reach it), or a device that left.
bool deviceGone(const OldHidFrame::Exchange &exchange)
{
    wchar_t text[64];
    return hid_get_manufacturer_string(exchange.device, text, 64) < 0;
}

// What a write does with a report the device does not take.
enum class Refused { TryAgain, Stop };

// Sends reports from..to-1 of `request`, report i from bytes 8i..8i+8; once one is
// taken, the next one's report-number slot becomes 0 (in `image` too, when given).
// A report hid_write does not take (0, or -1 while the device stays) did not reach
// the device: it is tried again, paced, until the wait of `scope` ends, or the
// write stops there. A device gone stops it at once. Returns the reports taken
// and adds their byte counts to `total`.
int putReports(const OldHidFrame::Exchange &exchange, const ExchangeScope &scope, quint8 *request, int from, int to,
               Refused refused, bool pumpEvents, int *total, quint8 *image = nullptr)
{
    int i = from;
    while (i < to) {
        const int r = hid_write(exchange.device, request + OldHidFrame::ReportData * i, OldHidFrame::OutputReportSize);
        if (r > 0) {
            *total += r;
            ++i;
            // The next report goes out from here: its report-number slot must be 0.
            request[OldHidFrame::ReportData * i] = 0;
            if (image)
                image[OldHidFrame::ReportData * i] = 0;
            continue;
        }
        if (r < 0 && deviceGone(exchange)) {
            markFailed(exchange);
            break;
        }
        if (refused == Refused::Stop || scope.expired())
            break;
        // Tried again a little later, the window painting and its timers running meanwhile.
        QCoreApplication::processEvents(pumpEvents ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(ulong(scope.nextWaitMs()));
    }
    return i - from;
}

// Keeps what went out of a request the device did not take whole: only its rest
// may complete it.
void keepCut(OldHidFrame::Link *link, const quint8 *request, int reports, int taken)
{
    link->cut = QByteArray(reinterpret_cast<const char *>(request), OldHidFrame::imageSize(reports));
    link->cutReports = reports;
    link->cutTaken = taken;
    link->cutAnswered = nullptr;
    qCDebug(lcLegacy) << "request" << link->cutCommand() << "cut: the device took" << taken << "of" << reports
                      << "reports";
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
bool resyncHeld(const OldHidFrame::Exchange &exchange, const ExchangeScope &scope, bool pumpEvents)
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
    int total = 0;
    const int sent = putReports(exchange, scope, request, 0, reports, Refused::TryAgain, pumpEvents, &total);
    if (sent < reports) {
        if (sent > 0)
            keepCut(link, request, reports, sent);
        return false;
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

// OldHidFrame::collect within an exchange that holds the busy flag, its wait counted by `scope`.
int collectHeld(const OldHidFrame::Exchange &exchange, const ExchangeScope &scope, quint8 *image, int reportCount,
                bool pumpEvents)
{
    constexpr int OutputReportSize = OldHidFrame::OutputReportSize;
    constexpr int ReportData = OldHidFrame::ReportData;
    int i = 0;
    int remaining = reportCount;
    int total = 0;
    bool failedRead = false;
    // The longest pause between two reports of this reply, and when the last came.
    QElapsedTimer sinceReport;
    qint64 longestGap = 0;
    while (remaining > 0) {
        // Past the wait, only what came meanwhile is taken: a host held up past it
        // (a loaded machine) does not make a reply that came whole look cut.
        const bool over = scope.expired();
        // An exchange that processes no events of the user's leaves them for later, but
        // the window paints and its timers run between slices.
        if (!over)
            QCoreApplication::processEvents(pumpEvents ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        unsigned char buffer[OutputReportSize];
        // Waits for a report, at most one slice.
        const int r = hid_read_timeout(exchange.device, buffer, sizeof buffer, over ? 0 : scope.nextWaitMs());
        if (r == 0) {
            if (over)
                break;
            continue;
        }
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
    OldHidFrame::Link *link = exchange.link;
    if (remaining == 0 && !failedRead && link && link->lastCommand != OldHidFrame::ReadIdentity && !link->identity.isEmpty()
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
        if (link->lastCommand == OldHidFrame::ReadIdentity)
            ++link->identitiesOwed;
        // What came of it may be the start of an identity block.
        for (int got = 0; got < i && got < reportCount; ++got)
            link->observe(image + ReportData * got + 1, ReportData);
        const qint64 sinceRequest = link->requestSent.isValid() ? link->requestSent.elapsed() : 0;
        link->lostAt = QDeadlineTimer(qMax<qint64>(0, LostAfterReadTimeouts * scope.timeoutMs() - sinceRequest),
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


// Sends the rest of the cut request and reads its reply (see OldHidFrame::send),
// within an exchange that holds the busy flag. True once the device holds it whole.
bool finishCutHeld(const OldHidFrame::Exchange &exchange, ExchangeScope &scope, Refused refused, bool pumpEvents,
                   bool readReply)
{
    OldHidFrame::Link *link = exchange.link;
    const int reports = link->cutReports;
    int total = 0;
    link->cutTaken += putReports(exchange, scope, reinterpret_cast<quint8 *>(link->cut.data()), link->cutTaken,
                                 reports, refused, pumpEvents, &total);
    if (link->cutTaken < reports) {
        qCDebug(lcLegacy) << "cut request: the device holds" << link->cutTaken << "of its" << reports << "reports";
        return false;
    }
    const quint8 command = link->cutCommand();
    const auto told = std::move(link->cutAnswered);
    link->cutAnswered = nullptr;
    link->cut.clear();
    link->cutReports = 0;
    link->cutTaken = 0;
    link->lastCommand = command;
    link->requestSent.start();
    qCDebug(lcLegacy) << "the rest of cut request" << command << "went out";
    if (!readReply)
        return true;
    if (link->outOfStep && link->canResync()) {
        // Its reply is one more that the step-back takes before its own.
        if (command == OldHidFrame::ReadIdentity)
            ++link->identitiesOwed;
        if (told)
            told(false, QByteArray());
        return true;
    }
    const bool inStep = !link->outOfStep;
    quint8 reply[OldHidFrame::imageSize(OldHidFrame::MaxReports)] = {};
    scope.restart(link->replyWaitMs);
    const bool whole = collectHeld(exchange, scope, reply, reports, pumpEvents) == OldHidFrame::OutputReportSize * reports;
    if (told)
        told(whole && inStep && !link->outOfStep,
             QByteArray(reinterpret_cast<const char *>(reply), OldHidFrame::imageSize(reports)));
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

int OldHidFrame::send(const Exchange &exchange, quint8 *image, int reportCount, bool pumpEvents)
{
    if (!image || !usable(exchange) || reportCount < 0 || reportCount > MaxReports)
        return 0;
    ExchangeScope scope(exchange);
    // The request as its operation built it: the wait below lets timers and
    // slots run, and what they do to the caller's image does not go out.
    quint8 request[imageSize(MaxReports)];
    memcpy(request, image, size_t(imageSize(reportCount)));
    Link *link = exchange.link;
    if (link && link->cutPending()) {
        // The device holds part of an earlier request and takes the next reports as
        // its rest: only that rest may go out.
        discardStaleInput(exchange, true, pumpEvents);
        if (!finishCutHeld(exchange, scope, Refused::TryAgain, pumpEvents, true)) {
            qCDebug(lcLegacy) << "request not sent: the device has not taken the rest of a cut request";
            return 0;
        }
        scope.restart();
    }
    if (link && link->outOfStep && link->canResync()) {
        // Which report answers what is unknown: nothing goes out before the
        // handle is back in step.
        if (!resyncHeld(exchange, scope, pumpEvents)) {
            qCDebug(lcLegacy) << "request not sent: the handle is out of step";
            return 0;
        }
    } else {
        discardStaleInput(exchange, true, pumpEvents);
    }
    // A request never goes out while an earlier reply may still come (the
    // handle failed meanwhile): that reply would be taken for its answer.
    if (link && awaitsLateReply(*link)) {
        qCDebug(lcLegacy) << "request not sent:" << link->lateReports << "late reports still owed";
        return 0;
    }
    // The wait for a late reply is not this request's time.
    scope.restart();
    int total = 0;
    const int taken = putReports(exchange, scope, request, 0, reportCount, Refused::TryAgain, pumpEvents, &total, image);
    if (link) {
        link->lastCommand = request[1];
        if (taken == reportCount) {
            link->requestSent.start();
        } else {
            link->requestSent.invalidate();
            if (taken > 0)
                keepCut(link, request, reportCount, taken);
        }
    }
    if (taken != reportCount)
        qCDebug(lcLegacy) << "write of" << reportCount << "reports moved" << total << "bytes";
    return total;
}

bool OldHidFrame::finishCut(const Exchange &exchange, bool readReply)
{
    Link *link = exchange.link;
    // A reply still owed would pass for the rest's: the next request waits for it first.
    if (!link || !link->cutPending() || awaitsLateReply(*link) || !usable(exchange))
        return false;
    ExchangeScope scope(exchange);
    if (readReply)
        discardStaleInput(exchange, false, false);
    return finishCutHeld(exchange, scope, Refused::Stop, false, readReply);
}

int OldHidFrame::collect(const Exchange &exchange, quint8 *image, int reportCount, bool pumpEvents)
{
    if (!image || !usable(exchange))
        return 0;
    ExchangeScope scope(exchange);
    return collectHeld(exchange, scope, image, reportCount, pumpEvents);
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
