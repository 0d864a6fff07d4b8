#ifndef DEVICEEMULATOR_H
#define DEVICEEMULATOR_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <functional>

// Device side of the command protocol. Parses request frames
// [link type][command][length LE16][payload] and answers through the handler
// registered for the command. Answers leave through bytesReady() on the event
// loop, so any transport (in-process link, pseudo-terminal, fake hidapi) can
// carry them. Misbehaviour is switched on through faults().
class DeviceEmulator : public QObject
{
    Q_OBJECT
public:
    struct Frame
    {
        quint8 status = 1;
        QByteArray payload;
    };
    struct Request
    {
        quint8 linkType = 0;
        quint8 command = 0;
        QByteArray payload;
    };
    // Returns the response frames of one request; none means no answer at all.
    using Handler = std::function<QList<Frame>(const Request &)>;

    // What goes wrong with one response frame: it is lost, cut in the middle (in its
    // header when it has no payload), sent late,
    // replaced by the answer to another command, by a frame of the other link type, by a
    // refusal (device error 4), or its acknowledgement carries another tag, or the command
    // is not acknowledged (status 255, no payload). The frames of that answer after it are
    // not sent (Late: they are sent late too). Repeated: the frame goes twice in a row,
    // and the rest of the answer after it. RefusedLate: a refusal (device error 4) takes
    // its place, sent late.
    enum class FrameFault { None, Lost, Cut, Late, OtherCommand, OtherLink, Refused, OtherTag,
                            Unacknowledged, Repeated, RefusedLate };

    // One answer of the slow relay: it goes `delayMs` after the later of its request's
    // arrival and the answer before it, whole, cut in the middle, twice, or not at all.
    // `afterNextRequest`: counted from the next request's arrival instead, so that it comes
    // only once the host gave up its wait, however late the host runs.
    struct RelayAnswer
    {
        enum Kind { Whole, Cut, Twice, None };
        int delayMs = 0;
        Kind kind = Whole;
        bool afterNextRequest = false;
    };

    struct Faults
    {
        bool silent = false;          // parse requests, answer nothing
        int delayMs = 0;              // before the first byte of an answer
        int splitChunk = 0;           // >0: answer in chunks of this size...
        int splitGapMs = 0;           // ...with this gap between them
        bool shortHeader = false;     // send only the first 2 header bytes
        int oversizeLength = -1;      // >=0: announce this length, send the real payload
        bool foreignLinkType = false; // echo another link type
        int dropAfterRequests = -1;   // >=0: drop the link when this many more requests came
        FrameFault frameFault = FrameFault::None; // set with faultResponseFrame()
        qint64 frameFaultAt = -1;
        int lateMs = 0;
        bool inOrder = false;         // no answer overtakes one sent before it (a late one)
        // The slow relay: each request answered takes the first of these, strictly in
        // order; once they are spent, answers go as usual (in order).
        QList<RelayAnswer> relay;
        // The payload of the other command's answer (status 1) that OtherCommand sends.
        QByteArray otherAnswer = QByteArray::fromHex("8000");
    };

    explicit DeviceEmulator(quint8 linkType = 'u', QObject *parent = nullptr);

    quint8 linkType() const { return m_linkType; }
    void setLinkType(quint8 t) { m_linkType = t; }

    void setHandler(quint8 command, Handler handler);
    void removeHandler(quint8 command);
    bool hasHandler(quint8 command) const { return m_handlers.contains(command); }
    Handler handler(quint8 command) const { return m_handlers.value(command); }

    Faults &faults() { return m_faults; }
    // `fault` hits the response frame `ahead` frames from now (0: the next one sent);
    // a late one comes `lateMs` after its time.
    void faultResponseFrame(FrameFault fault, int ahead, int lateMs = 0);
    void clearFaults() { m_faults = Faults(); }

    // Bytes written by the tool. Whole frames are answered; a partial frame waits.
    void feed(const QByteArray &bytes);
    // Sends bytes as they stand, bypassing handlers and faults except the delay.
    void sendRaw(const QByteArray &bytes);
    // Breaks the link now.
    void dropLink();
    bool isDropped() const { return m_dropped; }
    // The link came back (a new transport attached).
    void reconnect();

    const QList<Request> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    int pendingAnswers() const { return m_pending; }

    static QByteArray encodeFrame(quint8 linkType, quint8 status, const QByteArray &payload);

signals:
    void bytesReady(const QByteArray &bytes);
    void linkDropped();
    void requestReceived(quint8 command);

private:
    void answer(const Request &request);
    void schedule(const QByteArray &bytes, int delayMs);
    void relayAnswer(const QList<Frame> &frames);

    quint8 m_linkType;
    QMap<quint8, Handler> m_handlers;
    Faults m_faults;
    QByteArray m_input;
    QList<Request> m_requests;
    bool m_dropped = false;
    int m_pending = 0;
    quint64 m_generation = 0;
    qint64 m_framesSent = 0;
    QElapsedTimer m_clock;
    qint64 m_lastDueMs = 0;
    // A relay answer that waits for the next request, and its delay from it.
    QByteArray m_heldAnswer;
    int m_heldDelayMs = 0;
};

#endif
