#include "legacy/OldHidFrame.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QVector>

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
constexpr int LostAfterReadTimeouts = 3;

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
// what is there is thrown away. Before a request, a reply still owed that may
// yet come puts the link out of step: it comes ahead of the request's own, and
// the read of the request tells the two apart. False when the handle fails.
bool discardStaleInput(const OldHidFrame::Exchange &exchange, bool beforeRequest)
{
    OldHidFrame::Link *link = exchange.link;
    unsigned char buffer[OldHidFrame::OutputReportSize];
    hid_set_nonblocking(exchange.device, 1);
    int dropped = 0;
    bool alive = true;
    while (dropped < MaxStaleReports) {
        const int r = hid_read_timeout(exchange.device, buffer, sizeof buffer, 0);
        if (r < 0) {
            alive = false;
            markFailed(exchange);
            break;
        }
        if (r == 0)
            break;
        ++dropped;
        if (link && link->lateReports > 0)
            --link->lateReports;
    }
    if (link && beforeRequest) {
        link->outOfStep = OldHidFrame::awaitsLateReply(*link);
        if (!link->outOfStep) {
            link->lateReports = 0;
            link->owedSince.invalidate();
        }
    }
    if (dropped)
        qCDebug(lcLegacy) << "discarded" << dropped << "unread reports";
    return alive;
}

// One report as a read got it: its byte count (below 0: the read failed) and bytes.
struct Report
{
    int size = 0;
    unsigned char bytes[OldHidFrame::OutputReportSize] = {};
    // When it came, from the start of the read.
    qint64 atMs = 0;
};

} // namespace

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

int OldHidFrame::send(const Exchange &exchange, quint8 *image, int reportCount, FailedWrite failed)
{
    if (!image || !usable(exchange))
        return 0;
    ExchangeScope scope(exchange);
    discardStaleInput(exchange, true);
    if (exchange.link && exchange.link->outOfStep)
        qCDebug(lcLegacy) << exchange.link->lateReports << "late reports may still come ahead of the reply";
    int i = 0;
    int remaining = reportCount;
    int total = 0;
    while (remaining > 0 && !scope.expired()) {
        const int r = hid_write(exchange.device, image + ReportData * i, OutputReportSize);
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
        image[ReportData * i] = 0;
        --remaining;
    }
    if (exchange.link) {
        if (total == OutputReportSize * reportCount)
            exchange.link->requestSent.start();
        else
            exchange.link->requestSent.invalidate();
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
    QElapsedTimer reading;
    reading.start();
    Link *link = exchange.link;
    // The reports of a reply still owed to an earlier request come first, if at all.
    const int owed = link && link->outOfStep ? link->lateReports : 0;
    QVector<Report> reports;
    int remaining = reportCount;
    bool failedRead = false;
    // The longest pause between two reports of this reply, and when the last came.
    QElapsedTimer sinceReport;
    qint64 longestGap = 0;
    while (remaining > 0 && !scope.expired()) {
        if (pumpEvents)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        Report report;
        // Waits for a report, at most one slice.
        report.size = hid_read_timeout(exchange.device, report.bytes, sizeof report.bytes, scope.nextWaitMs());
        if (report.size == 0)
            continue;
        report.atMs = reading.elapsed();
        if (report.size < 0) {
            failedRead = true;
            markFailed(exchange);
        } else {
            if (sinceReport.isValid())
                longestGap = qMax(longestGap, sinceReport.elapsed());
            sinceReport.start();
        }
        reports.append(report);
        --remaining;
    }
    // Reports past the reply's last one, and the place of the first one of this reply.
    int extra = 0;
    int first = 0;
    if (remaining > 0 && !failedRead && link) {
        // The rest of this reply may still come, after what an earlier one owes:
        // the next request counts with it until it is lost.
        if (owed == 0 || !link->owedSince.isValid()) {
            link->lateReports = 0;
            link->owedSince = link->requestSent;
            const qint64 sinceRequest = link->requestSent.isValid() ? link->requestSent.elapsed() : 0;
            link->lostAt = QDeadlineTimer(qMax<qint64>(0, LostAfterReadTimeouts * exchange.timeoutMs - sinceRequest),
                                          Qt::PreciseTimer);
        }
        link->lateReports += remaining;
    } else if (remaining == 0 && !failedRead) {
        // A report past the last one (one sent twice): the reply is not the one asked.
        // The reports of a reply come at the device's pace: one more within twice the
        // longest pause between them belongs to it. A host held up reads reports that
        // waited for it without a pause between them, so the pace is also taken over
        // the whole reply, from its request.
        qint64 pace = longestGap;
        if (link && link->requestSent.isValid())
            pace = qMax(pace, link->requestSent.elapsed() / reportCount);
        const qint64 surplusMs = qMin<qint64>(2 * pace, MaxSurplusWaitMs);
        qint64 waitMs = surplusMs;
        // What came may be the reply an earlier request still owed, as late as it
        // was: this request's own then follows it as far behind as this request
        // went out after that one.
        if (owed > 0 && link->owedSince.isValid() && link->requestSent.isValid()) {
            const qint64 behind = link->owedSince.elapsed() - link->requestSent.elapsed();
            waitMs = qMax(waitMs, behind + behind / 4);
        }
        QElapsedTimer waited;
        waited.start();
        // At least one look, also for a report that is there already.
        do {
            // A long wait keeps the window live when the read may.
            if (pumpEvents)
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            Report report;
            report.size = hid_read_timeout(exchange.device, report.bytes, sizeof report.bytes,
                                           int(qBound<qint64>(0, waitMs - waited.elapsed(), WaitSliceMs)));
            if (report.size < 0) {
                markFailed(exchange);
                break;
            }
            if (report.size == 0)
                continue;
            report.atMs = reading.elapsed();
            reports.append(report);
            // Once the late reply is all in, this one's follows at the device's pace.
            if (++extra == owed)
                waitMs = waited.elapsed() + surplusMs;
        } while (extra <= owed && waited.elapsed() < waitMs);
        if (link) {
            link->outOfStep = false;
            link->lateReports = 0;
            link->owedSince.invalidate();
        }
        // The late reply and then this one's, whole: the reply is the last one,
        // when it came within this read's time.
        if (extra > 0 && extra == owed) {
            qCDebug(lcLegacy) << "a late reply of" << owed << "reports came ahead of the reply";
            if (reports.last().atMs > exchange.timeoutMs) {
                qCDebug(lcLegacy) << "the reply came after its time-out";
                return 0;
            }
            first = owed;
        } else if (extra > 0) {
            qCDebug(lcLegacy) << "reply of" << reportCount << "reports came with" << extra << "more: refused";
            return OutputReportSize * (reportCount + 1);
        }
    }
    int total = 0;
    for (int i = 0; i < reportCount && first + i < reports.size(); ++i) {
        const Report &report = reports.at(first + i);
        if (report.size > 0 && report.size <= ReportData) {
            // A short report fills only what it carried and leaves the total short.
            memcpy(image + ReportData * i + 1, report.bytes, size_t(report.size));
            total += 1 + report.size;
        } else if (report.size > ReportData) {
            // Longer than any report of this protocol: not an answer to use.
            qCDebug(lcLegacy) << "oversized report of" << report.size << "bytes ignored";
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
    return discardStaleInput(exchange, false);
}

bool OldHidFrame::awaitsLateReply(const Link &link)
{
    return link.lateReports > 0 && link.owedSince.isValid() && !link.lostAt.hasExpired();
}
