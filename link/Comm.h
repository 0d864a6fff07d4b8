#ifndef COMM_H
#define COMM_H

#include <QByteArray>
#include <QElapsedTimer>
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

    // The pairing of requests and answers on this link. The device answers in order; a
    // request whose answer did not come whole within its wait, on a link still open, puts
    // the link out of step: whatever comes next may be that answer. Before any other
    // request goes, the exchange puts it back in step with a question no other request is
    // answered with (see DeviceExchange::stepBack). Shared by every object that sends on
    // this link: a page, its probes, the terminal, the batch tool.
    // A link out of step keeps its input on write: what came late belongs to the step-back.
    void setOutOfStep(quint32 lostWaitMs, bool lostIdentityRead)
    {
        m_outOfStep = true;
        m_lostWaitMs = qMax(m_lostWaitMs, lostWaitMs);
        m_lostIdentityRead = m_lostIdentityRead || lostIdentityRead;
    }
    bool isOutOfStep() const { return m_outOfStep; }
    // The longest wait of the requests lost since the link was last in step.
    quint32 lostWaitMs() const { return m_lostWaitMs; }
    // One of those requests was itself an identity read: its late answer is equal to the
    // step-back's.
    bool lostIdentityRead() const { return m_lostIdentityRead; }
    void setInStep()
    {
        m_outOfStep = false;
        m_lostWaitMs = 0;
        m_lostIdentityRead = false;
        m_questionOut = false;
        m_questionInDoubt = false;
        m_askedAgain = false;
        m_heard.invalidate();
        m_extraSizes = 0;
        m_carried.clear();
        m_boundaryLost = false;
    }
    // The device left its firmware for its bootloader: what it answers from now on starts
    // anew, and the firmware it comes back with may identify itself otherwise.
    void forgetPairing()
    {
        newConnection();
        m_identityAnswer.clear();
        m_bufferSizeAnswer.clear();
    }
    // Nothing sent before can be answered on the link any more: nothing is owed.
    void newConnection()
    {
        setInStep();
        setAnswerPending(false);
    }
    // A step-back question went and its answer has not come yet: it comes after every
    // answer before it, and no other question goes while it may still come.
    bool isQuestionOut() const { return m_questionOut; }
    void setQuestionOut(bool out)
    {
        m_questionOut = out;
        m_questionInDoubt = false;
    }
    // The question out's wait ended on a quiet line: it may never have reached the device
    // (busy restarting, or the frame damaged on the way), and its answer may never come.
    bool isQuestionInDoubt() const { return m_questionOut && m_questionInDoubt; }
    void setQuestionInDoubt(bool doubt) { m_questionInDoubt = doubt; }
    // A question was asked again since the link was last in step: answers of earlier ones
    // may still come, whole or cut.
    void setAskedAgain() { m_askedAgain = true; }
    bool wasAskedAgain() const { return m_askedAgain; }
    // The line was heard: a step-back question went, or a step-back read a byte.
    void markHeard() { m_heard.start(); }
    // How long the line has been quiet since it was last heard; -1 when it was not since
    // the link was last in step. A question whose wait ended after a quiet of an identity
    // wait is in doubt.
    qint64 quietForMs() const { return m_heard.isValid() ? m_heard.elapsed() : -1; }
    // Buffer size questions the next step-back question asks before the identity beyond the
    // usual: one more each time a question out is asked again while its answer may still
    // come, or may have been in bytes dropped.
    int extraSizes() const { return m_extraSizes; }
    void setExtraSizes(int extra) { m_extraSizes = extra; }
    // Bytes a step-back read and left undecided when its bound ended (the last whole
    // frames, which may begin its answer, and the start of a frame): the next one reads
    // them first.
    void setCarried(const QByteArray &bytes) { m_carried = bytes; }
    QByteArray takeCarried()
    {
        QByteArray bytes;
        bytes.swap(m_carried);
        return bytes;
    }
    // Bytes of the input were dropped, or a read stopped inside what it could not take for
    // a frame: where the next frame starts is not known.
    void setBoundaryLost(bool lost) { m_boundaryLost = lost; }
    bool isBoundaryLost() const { return m_boundaryLost; }
    // The identity record the page identified, as the device answered it (the answer data
    // with its acknowledgement prefix), and the buffer size answer before it: the
    // step-back takes only an answer equal to them byte for byte.
    void setIdentityAnswer(const QByteArray &answer) { m_identityAnswer = answer; }
    QByteArray identityAnswer() const { return m_identityAnswer; }
    void setBufferSizeAnswer(const QByteArray &answer) { m_bufferSizeAnswer = answer; }
    QByteArray bufferSizeAnswer() const { return m_bufferSizeAnswer; }
    // A request went out on this link and its answer is not over yet (`identity`: it was an
    // identity read). A request that goes while one is still pending leaves the pending
    // one's answer unread: the link is then out of step.
    void setAnswerPending(bool pending, bool identity = false)
    {
        m_answerPending = pending;
        m_pendingIdentity = pending && identity;
    }
    bool isAnswerPending() const { return m_answerPending; }
    bool isPendingIdentity() const { return m_pendingIdentity; }
    // A read waits for an answer on this link: no other request may go meanwhile, from
    // whichever object a nested event loop reaches.
    void setWaiting(bool waiting) { m_waiting = waiting; }
    bool isWaiting() const { return m_waiting; }

protected:
    // Appends what arrived to the input no read has taken yet, up to MaxQueuedInput;
    // a device that keeps sending loses the overflow.
    void queueInput(QByteArray &queue, const char *data, int size);
    // The link opened: `fresh` when nothing sent on an earlier connection can arrive on
    // this one. Otherwise what the earlier one left unread is gone with its input.
    void connectionOpened(bool fresh);
    // Asked by a write before its bytes go: whether it drops the input no read took. On a
    // link in step that input is no request's and goes; on a link out of step it stays for
    // the step-back.
    bool dropsInputOnWrite();

private:
    const quint8 m_linkType;
    bool m_outOfStep = false;
    quint32 m_lostWaitMs = 0;
    bool m_lostIdentityRead = false;
    bool m_questionOut = false;
    bool m_questionInDoubt = false;
    bool m_askedAgain = false;
    QElapsedTimer m_heard;
    int m_extraSizes = 0;
    QByteArray m_carried;
    bool m_boundaryLost = false;
    QByteArray m_identityAnswer;
    QByteArray m_bufferSizeAnswer;
    bool m_answerPending = false;
    bool m_pendingIdentity = false;
    bool m_waiting = false;
};

#endif
