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

class ExchangeScope
{
public:
    explicit ExchangeScope(const OldHidFrame::Exchange &exchange) : m_exchange(exchange)
    {
        *m_exchange.busy = true;
        *m_exchange.timedOut = false;
        m_exchange.timer->setTimerType(Qt::PreciseTimer);
        m_exchange.timer->start(m_exchange.timeoutMs);
        m_clock.start();
    }
    ~ExchangeScope()
    {
        m_exchange.timer->stop();
        *m_exchange.busy = false;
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

// Reports that no read took (a late reply) must not pass for the next answer.
void discardStaleInput(hid_device_ *device)
{
    unsigned char buffer[OldHidFrame::OutputReportSize];
    hid_set_nonblocking(device, 1);
    int dropped = 0;
    while (dropped < MaxStaleReports && hid_read(device, buffer, sizeof buffer) > 0)
        ++dropped;
    if (dropped)
        qCDebug(lcLegacy) << "discarded" << dropped << "unread reports";
}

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
    discardStaleInput(exchange.device);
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
        if (r < 0 && failed == FailedWrite::Stop)
            break;
        ++i;
        total += r;
        // The next report goes out from here: its report-number slot must be 0.
        image[ReportData * i] = 0;
        --remaining;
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
    while (remaining > 0 && !scope.expired()) {
        if (pumpEvents)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        unsigned char buffer[OutputReportSize];
        // Waits for a report, at most one slice.
        const int r = hid_read_timeout(exchange.device, buffer, sizeof buffer, scope.nextWaitMs());
        if (r == 0)
            continue;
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
    if (total != OutputReportSize * reportCount)
        qCDebug(lcLegacy) << "read of" << reportCount << "reports gave" << total << "bytes";
    return total;
}
