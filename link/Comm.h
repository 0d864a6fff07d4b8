#ifndef COMM_H
#define COMM_H

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>

// Abstract byte link to the one connected device. Carries raw bytes only; the
// link type is the first byte of every device frame ('u' wired, 'b' Bluetooth LE).
class Comm : public QObject
{
    Q_OBJECT
public:
    static constexpr quint8 LinkUsb = 'u';
    static constexpr quint8 LinkBle = 'b';
    // The largest device frame: 4 bytes of header and 1024 of data.
    static constexpr int MaxFrameBytes = 1028;
    // Input that no read has taken yet: the frame being read and the next one.
    static constexpr int MaxQueuedInput = 2 * MaxFrameBytes;

    explicit Comm(quint8 linkType);
    ~Comm() override;

    quint8 linkType() const { return m_linkType; }

    virtual bool open() = 0;
    virtual bool isOpen() = 0;
    virtual int close() = 0;
    // Places exactly `length` bytes into `buffer`; fewer on time-out (those are
    // consumed), -1 when the link is closed or broken. Extra bytes stay queued.
    virtual int read(quint8 *buffer, int length, int timeoutMs, bool dropLinkOnTimeout) = 0;
    virtual int write(const quint8 *buffer, int length) = 0;
    virtual void waitDisconnect(quint16 timeoutMs);
    virtual void setConnectionInterval(double minimumMs, double maximumMs);
    virtual void setBaudRate(int baud);
    virtual int baudRate();
    // Bluetooth LE address of the device at the other end; empty when the link has none.
    virtual QString bleAddress() const;
    // The most bytes one write takes; a request frame must never be larger.
    virtual int maxWrite() const;

    // An answer the device still owes: the wait of a request (`command`) ended without it
    // while the link stayed open. Whoever sends next on this link first waits for it until
    // `until`, so that it is never taken for the answer to the next request.
    void oweAnswer(const QDeadlineTimer &until, quint8 command)
    {
        m_answerOwed = true;
        m_owedUntil = until;
        m_owedCommand = command;
    }
    bool owesAnswer() const { return m_answerOwed; }
    QDeadlineTimer owedUntil() const { return m_owedUntil; }
    quint8 owedCommand() const { return m_owedCommand; }
    void clearOwedAnswer() { m_answerOwed = false; }
    // An owed answer never came. After two in a row the device has stopped answering,
    // and until it answers again a request that goes unanswered owes nothing more; one
    // alone may be a lost answer, with the next request's still on its way.
    void missOwedAnswer() { ++m_owedMissed; }
    void peerAnswered() { m_owedMissed = 0; }
    bool isPeerSilent() const { return m_owedMissed >= 2; }
    // A request went unanswered while the device was silent and owes nothing: the first
    // answer after it may be that request's, not the one then waiting.
    void leaveAnswerUnawaited() { m_answerUnawaited = true; }
    bool isAnswerUnawaited() const { return m_answerUnawaited; }
    void clearAnswerUnawaited() { m_answerUnawaited = false; }
    // An owed answer was awaited as long as its request's wait and did not come: it may
    // still come first, right before the answer to the next request.
    void setOwedOverdue(bool overdue) { m_owedOverdue = overdue; }
    bool isOwedOverdue() const { return m_owedOverdue; }

protected:
    // Appends what arrived to the input no read has taken yet, up to MaxQueuedInput;
    // a device that keeps sending loses the overflow.
    static void queueInput(QByteArray &queue, const char *data, int size);

private:
    const quint8 m_linkType;
    bool m_answerOwed = false;
    int m_owedMissed = 0;
    bool m_answerUnawaited = false;
    bool m_owedOverdue = false;
    QDeadlineTimer m_owedUntil;
    quint8 m_owedCommand = 0;
};

#endif
