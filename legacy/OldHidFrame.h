#ifndef OLDHIDFRAME_H
#define OLDHIDFRAME_H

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

    // What one exchange works with: the handle, the owner's flags and time-out timer.
    struct Exchange
    {
        hid_device_ *device = nullptr;
        bool *busy = nullptr;
        bool *timedOut = nullptr;
        QTimer *timer = nullptr;
        int timeoutMs = 0;
    };

    enum class FailedWrite { Stop, CountAndGoOn };

    // Sends reportCount reports from image bytes 8i..8i+8; returns the sum of the
    // byte counts hid_write gave. Returns 0 without sending while another
    // exchange runs or without a device.
    static int send(const Exchange &exchange, quint8 *image, int reportCount, FailedWrite failed);
    // Collects reportCount reports into image bytes 1..8N; returns the sum of
    // 1 + bytes over the reports that delivered. Same refusals as send().
    static int collect(const Exchange &exchange, quint8 *image, int reportCount, bool pumpEvents);
};

#endif
