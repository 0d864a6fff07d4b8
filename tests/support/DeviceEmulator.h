#ifndef DEVICEEMULATOR_H
#define DEVICEEMULATOR_H

#include <QByteArray>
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
    };

    explicit DeviceEmulator(quint8 linkType = 'u', QObject *parent = nullptr);

    quint8 linkType() const { return m_linkType; }
    void setLinkType(quint8 t) { m_linkType = t; }

    void setHandler(quint8 command, Handler handler);
    void removeHandler(quint8 command);
    bool hasHandler(quint8 command) const { return m_handlers.contains(command); }

    Faults &faults() { return m_faults; }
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

    quint8 m_linkType;
    QMap<quint8, Handler> m_handlers;
    Faults m_faults;
    QByteArray m_input;
    QList<Request> m_requests;
    bool m_dropped = false;
    int m_pending = 0;
    quint64 m_generation = 0;
};

#endif
