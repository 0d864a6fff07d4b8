#ifndef STEPBACK_H
#define STEPBACK_H

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QPointer>

#include <optional>

class Comm;
class LinkPairing;
class QObject;

// One try to put a link out of step back in step. It asks the device a question no other
// request is answered with (the identity record, after buffer sizes) and drops every whole
// frame until the frames of that question's answer come, whole, in a row and last. What
// the try learns, and what it leaves for the next one (a question out or in doubt, bytes
// undecided), stays in the link's pairing.
class StepBack
{
public:
    enum class Result {
        InStep,       // the question's answer came
        NotAnswered,  // not within the try's bound: the next request tries again
        WriteRefused, // the link takes no question: a retry cannot go either
        Closed,       // the link closed: nothing of before is awaited any more
        OtherDevice,  // a device of another model answered
        Gone          // the exchange or the link was deleted meanwhile
    };

    // `owner`: the exchange that runs the try; once it is gone nothing more is done.
    StepBack(Comm *comm, QObject *owner);
    Result run();

    // The frames of an answer as stored, one by one; empty when they are not whole.
    // The most frames an identity answer may take on a link that knows `identityAnswer`:
    // the usual most, or as many as the device took before.
    static int mostIdentityFrames(const QByteArray &identityAnswer);
    static QList<QByteArray> splitFrames(const QByteArray &bytes);
    // Whether an identity answer frame is of the model of the identity frames the link
    // knows (any model when the link knows none it can read).
    static bool sameModel(const QList<QByteArray> &known, const QList<QByteArray> &frames);
    // The answer data that the frames of one answer carry, as the exchange collects it;
    // empty when they are not of one answer.
    static QByteArray recordOf(const QList<QByteArray> &frames);

private:
    // How the last whole frames are the question's answer. Known: byte for byte the
    // answers the link knows. Form: of their form, with an identity record the link does
    // not know (the device came back otherwise, or another one answers). Learnt: of their
    // form, on a link that knows no identity.
    enum class Match { None, Known, Form, Learnt };
    // AskAgain: an identity the link does not know answered a question without the
    // identity at both ends, which a late answer of another request may pass for.
    enum class Read { Answered, Missed, Closed, OtherDevice, AskAgain, Gone };

    bool alive() const;
    LinkPairing &pairing() const;
    int sizes() const;
    bool delimited() const;
    // A question's own wait: the lost answers before its answer, then each of its frames.
    quint32 boundOf(int sizes) const;
    // The bytes carried stop inside a frame.
    bool midFrame() const;

    // The steps of a try: each ends it with its result, or lets the next one go on.
    std::optional<Result> takeLateAnswer();
    std::optional<Result> findFrameStart();
    std::optional<Result> ask();
    std::optional<Result> awaitAnswer();

    // Reads whole frames until the question's answer; `queuedOnly`: what already came,
    // with no wait. What is left undecided is carried.
    Read readAnswer(const QDeadlineTimer &until, bool queuedOnly);
    // `confirmMs` > 0: the answer counts once nothing followed it for that long.
    Read readFrames(const QDeadlineTimer &until, bool queuedOnly, quint32 confirmMs);
    // For Form and Learnt, `answer` gets the frames of the last identity answer and
    // `sizeFrame` the buffer size answer before it.
    Match match(const QList<QByteArray> &recent, int sizes, bool delimited,
                QList<QByteArray> *answer, QByteArray *sizeFrame) const;
    // Where the identity answer that ends `recent` starts (the most continuation frames
    // first, `most` frames at most); -1 when no run of its frames holds an identity record.
    static int identityAnswerStart(const QList<QByteArray> &recent, int most);
    Read answered(Match how, bool delimited, const QList<QByteArray> &answer,
                  const QByteArray &sizeFrame, int dropped);
    // Drops what comes until nothing did for the quiet: 1 then, 0 not before the bound,
    // -1 the link closed.
    int awaitQuietLine();

    Result resultOf(Read read);
    Result closed();
    Result writeFailed();
    bool write(quint8 command, const QByteArray &payload);

    QPointer<Comm> m_comm;
    QPointer<QObject> m_owner;
    QList<QByteArray> m_identity;
    QList<QByteArray> m_size;
    bool m_known = false;
    quint32 m_identityWait = 0;
    // A frame whose bytes stop for as long as a lost request's wait is cut: the rule its
    // own read applied. What comes after that quiet starts a frame.
    quint32 m_quiet = 0;
    QByteArray m_carried;
    QDeadlineTimer m_until;
    // An identity the link does not know was asked again, in a form that tells, this try;
    // that question waits an identity wait.
    bool m_askedForForm = false;
    bool m_answeredJustNow = false;
    // A question went this try.
    bool m_asked = false;
};

#endif
