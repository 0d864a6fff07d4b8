#ifndef COMM_H
#define COMM_H

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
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
    // while the link stayed open. `shape` and `entries` tell what the answer holds, as the
    // exchange names it (0: anything). Whoever sends next on this link first waits for the
    // answers owed until the last one's `until`, so that none is taken for the answer to
    // the next request, unless the next request's answer can never be mistaken for it.
    struct OwedAnswer
    {
        quint8 command = 0;
        int shape = 0;
        int entries = 0;
        QDeadlineTimer until;
    };
    void oweAnswer(const OwedAnswer &answer) { m_owed.append(answer); }
    bool owesAnswer() const { return !m_owed.isEmpty(); }
    // In the order the device sends them.
    const QList<OwedAnswer> &owedAnswers() const { return m_owed; }
    void clearOwedAnswer() { m_owed.clear(); }
    // The first answer owed came.
    void dropFirstOwedAnswer()
    {
        if (!m_owed.isEmpty())
            m_owed.removeFirst();
    }
    // The request under way went out without waiting for the answer owed ahead of it:
    // until its own answer is told apart, that one may still come first.
    void setAnswerAhead(const OwedAnswer &request)
    {
        m_aheadOf = request;
        m_answerAhead = true;
    }
    bool hasAnswerAhead() const { return m_answerAhead; }
    OwedAnswer answerAheadOf() const { return m_aheadOf; }
    void clearAnswerAhead() { m_answerAhead = false; }
    // A read waits for an answer on this link: no other request may go meanwhile, from
    // whichever object a nested event loop reaches.
    void setWaiting(bool waiting) { m_waiting = waiting; }
    bool isWaiting() const { return m_waiting; }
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
    // An earlier request's answer may still come first, right before the answer to the
    // next request: an owed answer awaited as long as its request's wait did not come, or
    // the frame taken for a query's answer may have been the owed one's.
    void setOwedOverdue(bool overdue) { m_owedOverdue = overdue; }
    bool isOwedOverdue() const { return m_owedOverdue; }

protected:
    // Appends what arrived to the input no read has taken yet, up to MaxQueuedInput;
    // a device that keeps sending loses the overflow.
    static void queueInput(QByteArray &queue, const char *data, int size);

private:
    const quint8 m_linkType;
    QList<OwedAnswer> m_owed;
    bool m_answerAhead = false;
    OwedAnswer m_aheadOf;
    bool m_waiting = false;
    int m_owedMissed = 0;
    bool m_answerUnawaited = false;
    bool m_owedOverdue = false;
};

#endif
