#ifndef OLDHIDFRAME_H
#define OLDHIDFRAME_H

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QtGlobal>

#include <functional>

struct hid_device_;
class QDateTime;
class QObject;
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
    // of the handle: the reports of a reply that did not come in time, which the
    // next request waits for and drains, and whether the handle failed.
    struct Link
    {
        int lateReports = 0;
        // Past it, the reply still owed counts as lost and is no longer waited for.
        QDeadlineTimer lostAt;
        // A write or read on the handle failed since the last detection step: the
        // device is gone, was plugged again, or the call failed once; the step tells.
        bool failed = false;
        // When the last request went out whole: its reply's pace is measured from it.
        QElapsedTimer requestSent;
        // A reply did not come whole within its read (or came with a report too
        // many): which report answers which request is no longer known. Only a
        // reply no other request gets puts the handle back in step.
        bool outOfStep = false;
        // The identity block (bytes 1 to 8N) of a device that answers the identity
        // request, as read while in step; empty when none is known. Its request is
        // the one that puts the handle back in step.
        QByteArray identity;
        // Identity requests whose block has not come. Each may still come, or
        // never: a request the device did not get (busy restarting, or dropped as
        // damaged) is never answered.
        int identitiesOwed = 0;
        // The last reports taken while out of step, to see an identity block pass.
        QByteArray recent;
        // The command of the last request sent.
        quint8 lastCommand = 0;
        // How long the reply to the request that puts the handle in step is waited
        // for, from the request and from each report that comes.
        int replyWaitMs = 3000;
        // Reports thrown away unread, having come for no request. Out of step, a
        // reply taken may be an earlier request's and its own one of these: a read
        // back confirms what such a reply said only when none came in between.
        int unread = 0;
        // A request the device took only some reports of (hid_write took no more
        // before its wait ended). The device keeps them and takes the next reports
        // as the rest of that request, so nothing but the rest of the same request
        // goes out until it is whole. Empty when no request is cut.
        QByteArray cut;
        int cutReports = 0;
        int cutTaken = 0;
        // Told once the rest of the cut request went out and its reply was read:
        // whether that reply is surely the request's own and came whole, and the
        // reply (image bytes 0 to 8N). Set by the operation whose request was cut.
        std::function<void(bool known, const QByteArray &reply)> cutAnswered;

        // Takes a report that came while out of step: an identity block owed is in.
        // True when the report ended an identity block.
        bool observe(const unsigned char *report, int size);
        // A device that answers the identity request can be put back in step.
        bool canResync() const { return !identity.isEmpty(); }
        bool cutPending() const { return cutTaken > 0 && cutTaken < cutReports; }
        quint8 cutCommand() const { return cut.size() > 1 ? quint8(cut.at(1)) : 0; }
        // cutAnswered, for as long as `receiver` lives.
        void whenCutAnswered(QObject *receiver, std::function<void(bool known, const QByteArray &reply)> told)
        {
            cutAnswered = [alive = QPointer<QObject>(receiver), told = std::move(told)](bool known,
                                                                                         const QByteArray &reply) {
                if (alive)
                    told(known, reply);
            };
        }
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

    // Held from building a request to taking its reply (or the last reply of a
    // sequence): the owner tells an exchange runs, so no timer, tick or slot that
    // runs meanwhile builds or starts a request of its own. Ends with its owner.
    class Operation
    {
    public:
        Operation(QObject *owner, int *depth) : m_owner(owner), m_depth(depth) { ++*m_depth; }
        ~Operation()
        {
            if (m_owner)
                --*m_depth;
        }
        Operation(Operation &&other) noexcept : m_owner(other.m_owner), m_depth(other.m_depth)
        {
            other.m_owner = nullptr;
        }
        Operation(const Operation &) = delete;
        Operation &operator=(const Operation &) = delete;
        Operation &operator=(Operation &&) = delete;

    private:
        QPointer<QObject> m_owner;
        int *m_depth;
    };

    // Sends reportCount reports from image bytes 8i..8i+8, as the image is on
    // entry: nothing that runs while the request waits changes what goes out.
    // Returns the sum of the byte counts hid_write gave. A report hid_write does
    // not take (0, or -1 while the device is still there) is tried again until
    // the write's wait ends; the write stops there, or where the device is gone,
    // and what went out of the request is kept as cut (Link::cut). While a
    // request is cut, its rest goes out first and its reply is read; nothing of
    // this request goes out until that rest is taken whole. Returns 0 without
    // sending while another exchange runs or without a device. What came for nobody is drained first,
    // and a reply an earlier read missed is waited for until it is in or counts
    // as lost, a few read time-outs after its request: no request goes out ahead
    // of it. A handle out of step whose device answers the identity request is
    // put back in step first: the identity request goes out and every report is
    // taken until the identity blocks of every identity request still owed and
    // of this one have come, or until the line is quiet for a reply wait right
    // after an identity block that came after the request (an earlier request may
    // never have reached the device). Otherwise nothing is sent, and the next
    // request asks again. Meanwhile the window paints and its timers run; with pumpEvents the
    // user's input is processed too (the user's operations, whose reply is read
    // so as well).
    static int send(const Exchange &exchange, quint8 *image, int reportCount, bool pumpEvents = false);
    // Sends the rest of a cut request, each report once, and with `readReply`
    // reads its reply as send() does; true once the device holds it whole. For a
    // look between exchanges and before the handle is let go.
    static bool finishCut(const Exchange &exchange, bool readReply);
    // Collects reportCount reports into image bytes 1..8N (past the wait, those
    // already in are still taken: a host held up is no late device); returns the sum of
    // 1 + bytes over the reports that delivered, or 9 x (reportCount + 1) when a
    // report follows the last one (a reply longer than asked is no answer). A
    // reply cut short leaves the reports it still owes to the next send. The
    // identity block answers only the identity request: for another it is an
    // earlier request's late reply, no answer, and the handle is out of step. Same
    // refusals as send().
    static int collect(const Exchange &exchange, quint8 *image, int reportCount, bool pumpEvents);
    // Between exchanges: drops the reports that arrived for nobody, without
    // waiting; false when the handle fails (its device left).
    static bool drainIdle(const Exchange &exchange);
    // A reply that came too late may still arrive (it is not lost yet).
    static bool awaitsLateReply(const Link &link);
};

#endif
