#ifndef OLDHIDFRAME_H
#define OLDHIDFRAME_H

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QtGlobal>

struct hid_device_;
class QDateTime;
class QTimer;

// The exchange image of the old device generation: byte 0 is the report-number
// slot, then N reports of 8 data bytes. Byte 1 is the command of a request and
// the acknowledge of a reply. Also holds the report loops that both the window
// and the Hid exchanger run, so the two keep the same wire behaviour.
class OldHidFrame
{
public:
    static constexpr quint16 VendorId = 0x04D8;
    static constexpr int ReportData = 8;
    static constexpr int OutputReportSize = 9;
    static constexpr int MaxReports = 6;
    static constexpr int imageSize(int reports) { return 1 + ReportData * reports; }

    enum Command : quint8 {
        WriteConfiguration = 1,
        ReadConfiguration = 2,
        ReadMeasurement = 3,
        ResetCounters = 4,
        RestoreDefaults = 5,
        ReadIdentity = 6,
    };

    // Writes the device clock (bytes 2 to 9, BCD) from a local date and time.
    static void putClock(quint8 *image, const QDateTime &localTime);

    // What a handle's exchanges leave for the next one, shared by every exchanger
    // of the handle: the reports of replies that did not come in time, which may
    // still come ahead of the next reply, and whether the handle failed.
    struct Link
    {
        // Reports that replies to earlier requests still owe.
        int lateReports = 0;
        // A write or read on the handle failed: the device is gone or was plugged again.
        bool failed = false;
        // When the last request went out whole: its reply's pace is measured from it.
        QElapsedTimer requestSent;
        // When the request of the oldest reply still owed went out, and when that
        // reply counts as lost.
        QElapsedTimer owedSince;
        QDeadlineTimer lostAt;
        // The last request went out while an earlier reply was still owed: the
        // first reply to come may be that one.
        bool outOfStep = false;
    };

    // What one exchange works with: the handle, the owner's flags and time-out timer.
    struct Exchange
    {
        hid_device_ *device = nullptr;
        bool *busy = nullptr;
        bool *timedOut = nullptr;
        QTimer *timer = nullptr;
        int timeoutMs = 0;
        Link *link = nullptr;
    };

    enum class FailedWrite { Stop, CountAndGoOn };

    // Sends reportCount reports from image bytes 8i..8i+8; returns the sum of the
    // byte counts hid_write gave. Returns 0 without sending while another
    // exchange runs or without a device. What came for nobody is drained first;
    // a reply still owed may come after the request.
    static int send(const Exchange &exchange, quint8 *image, int reportCount, FailedWrite failed);
    // Collects reportCount reports into image bytes 1..8N; returns the sum of
    // 1 + bytes over the reports that delivered, or 9 x (reportCount + 1) when a
    // report follows the last one (a reply longer than asked is no answer). A
    // reply still owed to an earlier request, as late as it is, may come first:
    // whole and followed by this one's, it is passed over; otherwise this reply
    // is taken only with nothing behind it for as long as this request went out
    // after that one. A reply cut short leaves the reports it still owes to the
    // next request. Same refusals as send().
    static int collect(const Exchange &exchange, quint8 *image, int reportCount, bool pumpEvents);
    // Between exchanges: drops the reports that arrived for nobody, without
    // waiting; false when the handle fails (its device left).
    static bool drainIdle(const Exchange &exchange);
    // A reply that came too late may still arrive (it is not lost yet).
    static bool awaitsLateReply(const Link &link);
};

#endif
