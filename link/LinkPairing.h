#ifndef LINKPAIRING_H
#define LINKPAIRING_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QtGlobal>

// How the answers on one link are paired with their requests. The device answers in
// order, and its answers carry neither the command nor a sequence number, so an answer is
// a request's only when it comes whole within that request's wait. Shared by every object
// that sends on the link (a page, its probes, the terminal, the batch tool); knows nothing
// of what the requests ask.
//
// States:
//   in step            nothing is owed; the next byte starts the next answer.
//   an answer owed     a request went and its answer is not over yet.
//   out of step        a request's answer did not come whole within its wait (or was not
//                      of its form): whatever comes next may be that answer. Before any
//                      other request goes, the exchange asks a question no other request is
//                      answered with (the identity record, after buffer sizes) and drops
//                      every whole frame until that question's answer comes.
//   a question out     the question went and its answer has not come; no other question
//                      goes while it may still come.
//   a question in doubt  its wait passed on a quiet line: it may never have reached the
//                      device (busy restarting, a damaged frame). The next try takes its
//                      answer if it came meanwhile (where frames start is known), or asks
//                      again in a form none of the earlier answers can pass for.
//   frames not known   bytes were dropped, or a read stopped inside what it could not take
//                      for a frame: where the next frame starts is not known, and the
//                      step-back waits for a quiet line first (on a link in step, the next
//                      request's write drops the input instead).
//
// Transitions, named for what happens: requestSent, answerOver, answerLost, questionSent,
// questionAnswered, questionWaitPassed, askAgain, bytesUntold, lineQuiet, linkClosed,
// newConnection, reopened, identified, forget.
class LinkPairing
{
public:
    // ---- Requests --------------------------------------------------------------------
    // A request went (`identity`: an identity read). A request that goes while one is
    // still owed leaves the owed one's answer unread: the link is then out of step.
    void requestSent(bool identity);
    // The answer owed is over (whole, or taken as far as its reader wanted).
    void answerOver() { m_answerOwed = m_owedIdentity = false; }
    bool isAnswerOwed() const { return m_answerOwed; }
    bool isOwedIdentity() const { return m_answerOwed && m_owedIdentity; }
    // A request's answer did not come whole within its wait `waitMs`, or was not of its
    // form: the link is out of step.
    void answerLost(quint32 waitMs, bool identityRead);
    bool isOutOfStep() const { return m_outOfStep; }
    // The longest wait of the requests lost since the link was last in step.
    quint32 lostWaitMs() const { return m_lostWaitMs; }
    // One of them was itself an identity read: its late answer equals the question's.
    bool lostIdentityRead() const { return m_lostIdentityRead; }

    // A read waits for an answer on this link: no other request may go meanwhile, from
    // whichever object a nested event loop reaches.
    void setWaiting(bool waiting) { m_waiting = waiting; }
    bool isWaiting() const { return m_waiting; }

    // ---- The question that puts the link back in step --------------------------------
    // What the next question asks: `sizes` buffer sizes, then the identity; after the
    // identity too when `delimited` (a question asked again while an earlier one's answer
    // may still come: its buffer sizes are then counted between two identity answers).
    int questionSizes(bool identityKnown) const;
    bool questionDelimited() const { return m_extraSizes > 0; }
    // The question went: from its first byte on the device may answer it.
    void questionSent();
    bool isQuestionOut() const { return m_questionOut; }
    // Its answer came: the link is in step, and nothing of before is owed.
    void questionAnswered() { backInStep(); }
    // The link closed during a step-back: the bytes it left undecided went with the input.
    // Opened again on the same port, it may still bring the question's answer: the link
    // stays out of step, and where frames start is not known (reopened), so the next try
    // waits for a quiet line and asks again in a form that answer cannot pass for. A new
    // connection forgets it all.
    void linkClosed();
    // Its wait passed. On a quiet line (nothing heard for `quietMs`, no frame under way)
    // it may never have reached the device.
    void questionWaitPassed(bool frameUnderWay, qint64 quietMs);
    bool isQuestionInDoubt() const { return m_questionOut && m_questionInDoubt; }
    // The question out is not awaited any more though its answer may still come: the
    // next one asks one buffer size more, so that its whole answer can never be that one.
    // Past `maxExtra` the forms start afresh, and the wait after an answer tells them
    // apart; `delimited`: the next one has the identity at both ends even then.
    void askAgain(int maxExtra, bool delimited = false);
    // A question was asked again since the link was last in step: answers of earlier ones
    // may still come, whole or cut.
    bool wasAskedAgain() const { return m_askedAgain; }

    // The line was heard: a question went, or a step-back read a byte.
    void heard() { m_heard.start(); }
    // How long the line has been quiet since it was last heard; -1 when it was not since
    // the link was last in step.
    qint64 quietForMs() const { return m_heard.isValid() ? m_heard.elapsed() : -1; }

    // Bytes a step-back read and left undecided when its bound ended (the last whole
    // frames, which may begin its answer, and the start of a frame): the next one reads
    // them first.
    void carry(const QByteArray &bytes) { m_carried = bytes; }
    QByteArray takeCarried();

    // ---- Where frames start ----------------------------------------------------------
    // Bytes were dropped, or a read stopped inside what it could not take for a frame.
    void bytesUntold() { m_framesUnknown = true; }
    // The line went quiet: what comes next starts a frame.
    void lineQuiet() { m_framesUnknown = false; }
    bool framesUnknown() const { return m_framesUnknown; }
    // Asked by a write before its bytes go: whether it drops the input no read took. On a
    // link in step that input is no request's and goes; on a link out of step it stays for
    // the step-back.
    bool dropsInputOnWrite();

    // ---- Connections -----------------------------------------------------------------
    // Nothing sent before can be answered on the link any more: nothing is owed.
    void newConnection();
    // The link opened again on the same port: what an earlier connection left unread is
    // gone with its input, but an answer still owed may come on this one.
    void reopened();

    // ---- The device's identity -------------------------------------------------------
    // The device identified (again), as it is now: its buffer size and identity answers, as
    // their frames came, are what the question's answer is known by.
    void identified(const QByteArray &bufferSizeFrames, const QByteArray &identityFrames);
    QByteArray identityAnswer() const { return m_identityAnswer; }
    QByteArray bufferSizeAnswer() const { return m_bufferSizeAnswer; }
    // The device left its firmware for its bootloader: what it answers from now on starts
    // anew, and the firmware it comes back with may identify itself otherwise.
    void forget();

private:
    void backInStep();

    bool m_answerOwed = false;
    bool m_owedIdentity = false;
    bool m_outOfStep = false;
    quint32 m_lostWaitMs = 0;
    bool m_lostIdentityRead = false;
    bool m_waiting = false;
    bool m_questionOut = false;
    bool m_questionInDoubt = false;
    bool m_askedAgain = false;
    int m_extraSizes = 0;
    QElapsedTimer m_heard;
    QByteArray m_carried;
    bool m_framesUnknown = false;
    QByteArray m_identityAnswer;
    QByteArray m_bufferSizeAnswer;
};

#endif
