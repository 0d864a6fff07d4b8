#include "device/DeviceExchange.h"

#include <QDeadlineTimer>

#include "device/IdentityRecord.h"
#include "device/OrqFrame.h"
#include "link/Comm.h"
#include "link/LogCategories.h"

#include <cmath>

namespace {
double &waitScale()
{
    static double scale = 1.0;
    return scale;
}

// Marks the link as waiting for an answer while it lives: no other object sends on it
// meanwhile, whichever a nested event loop reaches. The link outlives the exchange.
struct WaitFlag
{
    QPointer<Comm> link;
    explicit WaitFlag(Comm *c) : link(c) { link->setWaiting(true); }
    ~WaitFlag()
    {
        if (link)
            link->setWaiting(false);
    }
    WaitFlag(const WaitFlag &) = delete;
    WaitFlag &operator=(const WaitFlag &) = delete;
};
}

DeviceExchange::DeviceExchange(Comm *comm, QObject *parent)
    : QObject(parent), m_comm(comm)
{
}

DeviceExchange::~DeviceExchange() = default;

Comm *DeviceExchange::comm() const
{
    return m_comm.data();
}

QString DeviceExchange::outOfStepText(bool retryCanWork)
{
    if (!retryCanWork)
        return tr("The device did not answer in time, and the tool can no longer tell which of "
                  "its answers belongs to which request: nothing was sent. Please disconnect "
                  "and reconnect your device.");
    return tr("The device did not answer in time, and the tool can no longer tell which of its "
              "answers belongs to which request. It asked the device for its identity to put "
              "the link back in step, but the device did not give it back in time: nothing "
              "was sent. Please retry, or disconnect and reconnect your device.");
}

QString DeviceExchange::otherDeviceText()
{
    return tr("Another device answers on this link: it is not the device this page was "
              "opened for, and nothing was sent to it. Please disconnect and reconnect your "
              "device.");
}

QString DeviceExchange::stepBackFailedText() const
{
    if (m_otherDevice)
        return otherDeviceText();
    return outOfStepText(m_retryCanWork);
}

QByteArray DeviceExchange::identityRequestPayload()
{
    OrqFrame frame;
    OrqParam param(1, QByteArray(1, '\x02'));
    frame.addParam(param);
    return frame.data();
}

QByteArray DeviceExchange::frameBytes(quint8 status, const QByteArray &payload) const
{
    QByteArray frame;
    frame.append(char(m_comm ? m_comm->linkType() : Comm::LinkUsb));
    frame.append(char(status));
    frame.append(char(payload.size() & 0xFF));
    frame.append(char((payload.size() >> 8) & 0xFF));
    frame.append(payload);
    return frame;
}

void DeviceExchange::noteIdentified(const QByteArray &bufferSizeFrames,
                                    const QByteArray &identityFrames)
{
    if (!m_comm || identityFrames.isEmpty())
        return;
    m_comm->setBufferSizeAnswer(bufferSizeFrames);
    m_comm->setIdentityAnswer(identityFrames);
}

int DeviceExchange::sendCommand(quint8 command, const char *payload, quint32 length)
{
    return sendRequest(command, payload, length, AnswerForm::Any);
}

int DeviceExchange::sendCommand(quint8 command, const QByteArray &payload)
{
    return sendCommand(command, payload.constData(), quint32(payload.size()));
}

int DeviceExchange::sendRequest(quint8 command, const char *payload, quint32 length,
                                AnswerForm form)
{
    m_stepBackFailed = false;
    if (!m_comm)
        return 0;
    if (m_comm->isWaiting()) {
        // Only a nested event loop gets here: another request would steal the awaited answer.
        qCDebug(lcProtocol) << "command" << command << "refused: the link is waiting for an answer";
        return -1;
    }
    if (length > quint32(MaxPayloadLength)) {
        // The length field would wrap and the device would take the rest for requests.
        qCDebug(lcProtocol) << "command" << command << "refused: payload of" << length
                            << "bytes does not fit a frame";
        return -1;
    }
    QPointer<DeviceExchange> self(this);
    if (m_comm->isAnswerPending()) {
        // The answer of the request before was never read: it comes ahead of this one's.
        qCDebug(lcProtocol) << "the answer of the request before was not read";
        m_sentIdentity = m_comm->isPendingIdentity();
        noteLost(scaledWait(IdentityWaitMs));
    }
    if (m_comm->isOutOfStep() && m_comm->isOpen()) {
        const bool inStep = stepBack();
        if (!self || !m_comm)
            return -1;
        if (!inStep) {
            // The link stays out of step: the next request tries again.
            m_stepBackFailed = m_comm->isOpen() || !m_retryCanWork;
            qCDebug(lcProtocol) << "command" << command
                                << "not sent: the link could not be put back in step";
            return -1;
        }
    }
    if (!writeFrame(command, payload, length) || !self)
        return -1;
    m_sentIdentity = form == AnswerForm::Identity
        || (command == 5 && QByteArray::fromRawData(payload, int(length)) == identityRequestPayload());
    m_comm->setAnswerPending(true, m_sentIdentity);
    m_lastWaitMs = scaledWait(IdentityWaitMs);
    return int(length);
}

bool DeviceExchange::writeFrame(quint8 command, const char *payload, quint32 length)
{
    QPointer<DeviceExchange> self(this);
    QByteArray frame;
    frame.reserve(int(length) + 4);
    frame.append(char(m_comm->linkType()));
    frame.append(char(command));
    frame.append(char(length & 0xFF));
    frame.append(char((length >> 8) & 0xFF));
    if (length)
        frame.append(payload, int(length));
    const int written = m_comm->write(reinterpret_cast<const quint8 *>(frame.constData()),
                                      frame.size());
    return self && m_comm && written == frame.size();
}

QList<QByteArray> DeviceExchange::splitFrames(const QByteArray &bytes) const
{
    QList<QByteArray> frames;
    int at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 4)
            return {};
        const int length = quint8(bytes[at + 2]) | (quint8(bytes[at + 3]) << 8);
        if (bytes.size() - at < 4 + length)
            return {};
        frames.append(bytes.mid(at, 4 + length));
        at += 4 + length;
    }
    return frames;
}

bool DeviceExchange::stepBack()
{
    m_retryCanWork = true;
    m_otherDevice = false;
    // The answer that puts the link back in step: `sizes` buffer size answers, then the
    // identity (after the identity when delimited), as whole frames in a row. Byte for byte the ones the page identified; any
    // buffer size and identity record when no page did (the identity is then learnt).
    const QList<QByteArray> identity = splitFrames(m_comm->identityAnswer());
    const QList<QByteArray> size = splitFrames(m_comm->bufferSizeAnswer());
    const bool known = !identity.isEmpty() && !size.isEmpty();
    const quint32 identityWait = scaledWait(IdentityWaitMs);
    // A frame whose bytes stop for as long as a lost request's wait is cut: the rule its
    // own read applied. What comes after that quiet starts a frame.
    const quint32 quiet = qMax(m_comm->lostWaitMs(), identityWait);
    QPointer<DeviceExchange> self(this);
    QByteArray carried = m_comm->takeCarried();
    const auto sizesNow = [&]() {
        return (known ? (m_comm->lostIdentityRead() ? 1 : 0) : 1) + m_comm->extraSizes();
    };
    // A question asked while an earlier one's answer may still come starts with the
    // identity too: its buffer sizes are then counted between two identity answers, and a
    // run of them that an earlier question's dropped frame lengthened cannot pass for it.
    const auto delimited = [&]() { return m_comm->extraSizes() > 0; };
    // A question's own wait: the lost answers before its answer, then each of its frames.
    const auto boundOf = [&](int sizes) {
        return m_comm->lostWaitMs() + identityWait * quint32(sizes + 1 + (delimited() ? 1 : 0));
    };
    const auto readAnswer = [&](const QDeadlineTimer &limit, bool queuedOnly) {
        // Once a question was asked again, an answer counts only when nothing follows it
        // for an identity wait: answers of earlier questions, cut short or late, may make
        // up its form, and then its own follows.
        const quint32 confirm = m_comm->wasAskedAgain() ? identityWait : 0;
        const int read = readStepBackAnswer(&carried, known ? identity : QList<QByteArray>(),
                                            known ? size : QList<QByteArray>(), sizesNow(),
                                            delimited(), quiet, limit, queuedOnly, confirm);
        if (self && m_comm && read == 0)
            carried = m_comm->takeCarried();
        return read;
    };
    const quint32 bound = boundOf(sizesNow() + (m_comm->isBoundaryLost() ? 1 : 0))
        + (m_comm->isBoundaryLost() ? quiet : 0);
    QDeadlineTimer until(qint64(bound), Qt::PreciseTimer);
    qCDebug(lcProtocol) << "link out of step: putting it back within" << bound << "ms";

    if (m_comm->isQuestionInDoubt()) {
        // The question out may never have reached the device. Its answer, when it came
        // meanwhile, is taken as it stands; otherwise it is asked again, in a form no
        // answer of it can pass for.
        const int read = readAnswer(QDeadlineTimer(0), true);
        if (!self || !m_comm)
            return false;
        if (read == StepBackOtherDevice)
            return otherDevice();
        if (read > 0)
            return true;
        if (read < 0)
            return forgetClosedLink();
        const bool midFrame = !carried.isEmpty() && splitFrames(carried).isEmpty();
        if (!m_comm->isBoundaryLost() && !midFrame) {
            qCDebug(lcProtocol) << "step-back: the question out is asked again";
            askAgain();
        }
    }

    for (;;) {
        if (m_comm->isBoundaryLost()) {
            // Where frames start is not known: everything is dropped until the line is
            // quiet. An answer to the question out may be among it, or still come.
            if (m_comm->isQuestionOut())
                askAgain();
            carried.clear();
            const int quietLine = awaitQuietLine(quiet, until);
            if (!self || !m_comm)
                return false;
            if (quietLine < 0)
                return forgetClosedLink();
            if (quietLine == 0) {
                qCDebug(lcProtocol) << "step-back failed: the line never went quiet";
                return false;
            }
            m_comm->setBoundaryLost(false);
        }
        const int sizes = sizesNow();
        if (!m_comm->isQuestionOut()) {
            qCDebug(lcProtocol) << "asking the identity after" << sizes << "buffer size(s)"
                                << (delimited() ? "and the identity" : "");
            const QByteArray question = identityRequestPayload();
            // From its first byte on, the device may answer it.
            m_comm->setQuestionOut(true);
            m_comm->markHeard();
            if (delimited() && !writeFrame(5, question.constData(), quint32(question.size())))
                return self && m_comm && writeFailed();
            for (int i = 0; i < sizes; ++i) {
                if (!writeFrame(3, nullptr, 0))
                    return self && m_comm && writeFailed();
            }
            if (!writeFrame(5, question.constData(), quint32(question.size())))
                return self && m_comm && writeFailed();
            // A question asked again gets its own wait.
            until = qMax(until, QDeadlineTimer(qint64(boundOf(sizes)), Qt::PreciseTimer));
        }
        const int read = readAnswer(until, false);
        if (!self || !m_comm)
            return false;
        if (read == StepBackOtherDevice)
            return otherDevice();
        if (read > 0)
            return true;
        if (read < 0)
            return forgetClosedLink();
        if (!m_comm->isBoundaryLost() && m_comm->isQuestionOut()) {
            // Its wait ended. On a quiet line the question may never have reached the
            // device: the next try asks again unless its answer came meanwhile.
            const bool midFrame = !carried.isEmpty() && splitFrames(carried).isEmpty();
            m_comm->setQuestionInDoubt(!midFrame && m_comm->quietForMs() >= qint64(identityWait));
            m_comm->setCarried(carried);
            return false;
        }
        // A frame was cut or could not be a frame: again while the bound lasts.
        if (until.hasExpired()) {
            m_comm->setCarried(carried);
            return false;
        }
    }
}

void DeviceExchange::askAgain()
{
    m_comm->setQuestionOut(false);
    // Its answer may still come: the next question asks one buffer size more, so that
    // its whole answer can never be that one. Past the widest form the questions start
    // afresh, and the wait for what follows an answer tells them apart.
    m_comm->setAskedAgain();
    m_comm->setExtraSizes(m_comm->extraSizes() < MaxExtraSizes ? m_comm->extraSizes() + 1 : 0);
}

int DeviceExchange::readStepBackAnswer(QByteArray *carried, const QList<QByteArray> &identity,
                                       const QList<QByteArray> &size, int sizes, bool delimited,
                                       quint32 quietMs, const QDeadlineTimer &until,
                                       bool queuedOnly, quint32 confirmMs)
{
    const int identities = delimited ? 2 : 1;
    // The frames of the answer as the link knows it, and of any identity record.
    const int window = qMax(sizes * size.size() + identities * identity.size(),
                            sizes + identities);
    QPointer<DeviceExchange> self(this);
    // The last whole frames read (at most the answer's), and the frame being read.
    QList<QByteArray> recent;
    QByteArray frame;
    int dropped = 0;
    QDeadlineTimer limit = until;
    // The last whole frames are the answer, and what follows them has to be awaited.
    StepBackMatch matched = StepBackMatch::None;
    quint32 confirm = 0;
    QDeadlineTimer confirmed;
    const auto inStep = [&]() {
        if (matched != StepBackMatch::Known) {
            const QByteArray record = recent.last();
            if (!identity.isEmpty() && !sameModel(identity, record)) {
                qCDebug(lcProtocol) << "step-back: another device answers on the link";
                return StepBackOtherDevice;
            }
            // The device came back as it is now: its identity is what the link knows.
            if (sizes > 0)
                m_comm->setBufferSizeAnswer(recent.at(recent.size() - 2));
            m_comm->setIdentityAnswer(record);
        }
        qCDebug(lcProtocol) << "link back in step;" << dropped << "bytes of lost answers dropped";
        m_comm->setInStep();
        return 1;
    };
    for (;;) {
        const int length = frame.size() < 4
            ? -1 : int(quint8(frame[2]) | (quint8(frame[3]) << 8));
        if (length >= 0 && frame.size() == 4 + length) {
            recent.append(frame);
            frame.clear();
            if (recent.size() > window) {
                dropped += recent.first().size();
                recent.removeFirst();
            }
            matched = matchStepBack(recent, identity, size, sizes, delimited);
            // An identity other than the one the link knows may be a late answer of
            // another request that takes its form: it counts only as the last thing the
            // device sends. So does any answer once a question was asked again, since
            // answers of earlier questions, cut or late, may have taken its form.
            confirm = matched == StepBackMatch::Form
                ? qMax(confirmMs, scaledWait(IdentityWaitMs)) : confirmMs;
            if (matched != StepBackMatch::None && confirm == 0)
                return inStep();
            if (matched != StepBackMatch::None)
                confirmed = QDeadlineTimer(qint64(confirm), Qt::PreciseTimer);
            continue;
        }
        if (matched != StepBackMatch::None && !frame.isEmpty()) {
            // More came: the frames taken were not the answer, which may follow at once.
            limit = qMax(limit, QDeadlineTimer(qint64(confirm), Qt::PreciseTimer));
            matched = StepBackMatch::None;
        }
        qint64 left = queuedOnly ? 0 : limit.remainingTime();
        if (matched != StepBackMatch::None) {
            left = confirmed.remainingTime();
            if (left <= 0 && carried->isEmpty())
                return inStep();
        }
        const auto keepUndecided = [&]() {
            // What was read goes on in the next read.
            QByteArray undecided;
            for (const QByteArray &f : qAsConst(recent))
                undecided.append(f);
            m_comm->setCarried(undecided + frame);
        };
        if (left <= 0 && carried->isEmpty() && !queuedOnly && matched == StepBackMatch::None) {
            keepUndecided();
            qCDebug(lcProtocol) << "step-back failed: its answer did not come within the bound";
            return 0;
        }
        quint8 byte = 0;
        int got = 0;
        const qint64 waitMs = qBound(qint64(0), left, qint64(quietMs));
        if (!carried->isEmpty()) {
            byte = quint8(carried->at(0));
            carried->remove(0, 1);
            got = 1;
        } else {
            WaitFlag waiting(m_comm.data());
            got = m_comm->read(&byte, 1, int(waitMs), false);
            if (self && m_comm && got > 0)
                m_comm->markHeard();
        }
        if (!self || !m_comm)
            return -1;
        if (got < 0 && !m_comm->isOpen())
            return -1;
        if (got < 0) {
            // The link lost bytes on the way.
            m_comm->setBoundaryLost(true);
            return 0;
        }
        if (got == 0 && queuedOnly && matched == StepBackMatch::None) {
            keepUndecided();
            return 0;
        }
        if (got == 0) {
            if (frame.isEmpty() || waitMs < qint64(quietMs))
                continue;
            // The frame's bytes stopped for a whole quiet: it is cut, and the next byte
            // starts a frame. Its bytes may have held the question's answer.
            qCDebug(lcProtocol) << "step-back: a frame was cut";
            askAgain();
            return 0;
        }
        frame.append(char(byte));
        if (frame.size() == 4
            && (quint8(frame[0]) != m_comm->linkType()
                || (quint8(frame[2]) | (quint8(frame[3]) << 8)) > OrqResponse::MaxData)) {
            // Not the start of a frame of this link: frames cannot be told apart from here.
            qCDebug(lcProtocol) << "step-back: bytes that start no frame";
            m_comm->setBoundaryLost(true);
            return 0;
        }
    }
}

bool DeviceExchange::isIdentityAnswer(quint8 status, const QByteArray &payload) const
{
    const QByteArray identity = m_comm->identityAnswer();
    return !identity.isEmpty() && splitFrames(identity).size() == 1
        && frameBytes(status, payload) == identity;
}

DeviceExchange::StepBackMatch DeviceExchange::matchStepBack(const QList<QByteArray> &recent,
                                                           const QList<QByteArray> &identity,
                                                           const QList<QByteArray> &size,
                                                           int sizes, bool delimited)
{
    if (!identity.isEmpty()) {
        QList<QByteArray> answer;
        if (delimited)
            answer.append(identity);
        for (int i = 0; i < sizes; ++i)
            answer.append(size);
        answer.append(identity);
        if (recent.size() >= answer.size() && recent.mid(recent.size() - answer.size()) == answer)
            return StepBackMatch::Known;
    }
    // Whole frames in a row of the answer's form: buffer size answers and an identity
    // record, which the device may give otherwise than the link knows it.
    const int frames = sizes + (delimited ? 2 : 1);
    if (recent.size() < frames)
        return StepBackMatch::None;
    const QList<QByteArray> tail = recent.mid(recent.size() - frames);
    IdentityRecord record;
    for (int i = 0; i < tail.size(); ++i) {
        const QByteArray &f = tail.at(i);
        if (quint8(f[1]) != 1)
            return StepBackMatch::None;
        const QByteArray payload = f.mid(4);
        const bool isRecord = i == tail.size() - 1 || (delimited && i == 0);
        if (isRecord ? !IdentityRecord::parseAnswer(payload, &record) : payload.size() != 2)
            return StepBackMatch::None;
    }
    // Both identity answers of a delimited question are the same device's.
    if (delimited && tail.first() != tail.last())
        return StepBackMatch::None;
    return identity.isEmpty() ? StepBackMatch::Learnt : StepBackMatch::Form;
}

QByteArray DeviceExchange::recordOf(const QList<QByteArray> &frames)
{
    // The answer data as the frames carry it: after the first, a frame of an answer
    // begun with 07 repeats its two-byte entry header.
    QByteArray collected;
    for (const QByteArray &f : frames) {
        const QByteArray payload = f.mid(4);
        if (collected.size() >= 2 && quint8(collected[0]) == 7)
            collected.append(payload.mid(2));
        else
            collected.append(payload);
    }
    return collected;
}

bool DeviceExchange::sameModel(const QList<QByteArray> &known, const QByteArray &frame)
{
    IdentityRecord before;
    IdentityRecord now;
    // A record the link knows but cannot read tells no model apart.
    if (!IdentityRecord::parseAnswer(recordOf(known), &before))
        return true;
    return IdentityRecord::parseAnswer(frame.mid(4), &now) && now.sameModel(before);
}

int DeviceExchange::awaitQuietLine(quint32 quietMs, const QDeadlineTimer &until)
{
    QPointer<DeviceExchange> self(this);
    int dropped = 0;
    for (;;) {
        const qint64 left = until.remainingTime();
        if (left < qint64(quietMs))
            return 0;
        quint8 byte = 0;
        int got = 0;
        {
            WaitFlag waiting(m_comm.data());
            got = m_comm->read(&byte, 1, int(quietMs), false);
        }
        if (!self || !m_comm || (got < 0 && !m_comm->isOpen()))
            return -1;
        if (got == 0) {
            qCDebug(lcProtocol) << "line quiet after" << dropped << "bytes dropped";
            return 1;
        }
        if (got > 0) {
            ++dropped;
            m_comm->markHeard();
        }
    }
}

void DeviceExchange::learnIdentity(const QByteArray &frame)
{
    // The device identified again, as it is now (a restart may have changed its
    // identifier, technology or revision): the step-back knows it from then on.
    const QList<QByteArray> known = splitFrames(m_comm->identityAnswer());
    IdentityRecord record;
    if (!known.isEmpty() && IdentityRecord::parseAnswer(frame.mid(4), &record)
        && sameModel(known, frame))
        m_comm->setIdentityAnswer(frame);
}

bool DeviceExchange::otherDevice()
{
    // Nothing of that device is the page's: the link stays out of step, so each request
    // asks again first and none goes to it. The frames taken may also have been a late
    // answer that took the form of another model's identity, with the question's own
    // still to come: the next question is asked in a form that answer cannot pass for.
    m_otherDevice = true;
    askAgain();
    return false;
}

bool DeviceExchange::writeFailed()
{
    if (m_comm && !m_comm->isOpen())
        return forgetClosedLink();
    // The link takes no request: a retry cannot go either.
    m_retryCanWork = false;
    return false;
}

bool DeviceExchange::forgetClosedLink()
{
    // A closed link never brings the answers still to come: once open again, nothing of
    // before is awaited.
    qCDebug(lcProtocol) << "link closed during the step-back";
    m_comm->setInStep();
    return false;
}

void DeviceExchange::setWaitScale(double scale)
{
    waitScale() = scale > 0 ? scale : 1.0;
}

quint32 DeviceExchange::scaledWait(quint32 ms)
{
    return quint32(std::lround(double(ms) * waitScale()));
}

void DeviceExchange::noteLost(quint32 waitMs)
{
    if (!m_comm)
        return;
    m_comm->setAnswerPending(false);
    if (!m_comm->isOpen())
        return;
    qCDebug(lcProtocol) << "answer lost: the link is out of step";
    m_comm->setOutOfStep(waitMs, m_sentIdentity);
}

void DeviceExchange::answerMisfit()
{
    noteLost(m_lastWaitMs);
}

int DeviceExchange::receiveRaw(quint8 *status, char *buffer, quint32 maxLength,
                               quint32 timeoutMs, bool dropLinkOnTimeout)
{
    if (!m_comm)
        return 0;
    *status = 0;
    if (m_comm->isWaiting()) {
        // Only a nested event loop gets here: the answer is another read's.
        qCDebug(lcProtocol) << "read refused: the link is already waiting for an answer";
        return -1;
    }
    m_sentIdentity = m_comm->isPendingIdentity();
    const quint32 waitMs = scaledWait(timeoutMs);
    m_lastWaitMs = waitMs;
    QPointer<DeviceExchange> self(this);
    const int n = readFrame(status, buffer, maxLength, waitMs, dropLinkOnTimeout);
    if (!self || !m_comm)
        return n;
    if (n > 0 && !m_sentIdentity && isIdentityAnswer(*status, QByteArray::fromRawData(buffer, n))) {
        // The answer of a question that put the link back in step, come after another
        // answer was taken for it: never this request's.
        qCDebug(lcProtocol) << "an identity answer where another request's was awaited";
        *status = 0;
        noteLost(waitMs);
        return -1;
    }
    if (n > 0 && m_sentIdentity && *status == 1)
        learnIdentity(frameBytes(*status, QByteArray(buffer, n)));
    if (n < 0 || (n == 0 && *status == 0)) {
        *status = 0;
        // Nothing owed, nothing lost: a read with no request under way.
        if (m_comm->isAnswerPending() || n < 0)
            noteLost(waitMs);
    } else if (*status != 2) {
        // The answer is over.
        m_comm->setAnswerPending(false);
    }
    return n;
}

int DeviceExchange::readFrame(quint8 *status, char *buffer, quint32 maxLength,
                              quint32 timeoutMs, bool dropLinkOnTimeout)
{
    if (!m_comm)
        return 0;
    *status = 0;
    if (m_comm->isWaiting()) {
        qCDebug(lcProtocol) << "read refused: the link is already waiting for an answer";
        return -1;
    }
    QPointer<DeviceExchange> self(this);
    WaitFlag waiting(m_comm.data());
    quint8 header[4];
    const int got = m_comm->read(header, 4, int(timeoutMs), dropLinkOnTimeout);
    if (!self || !m_comm)
        return got > 0 ? -1 : 0;
    if (got == 0)
        return 0;
    if (got != 4) {
        // The rest of this frame may still come: it starts no frame.
        m_comm->setBoundaryLost(true);
        return -1;
    }
    const quint32 length = quint32(header[2]) | (quint32(header[3]) << 8);
    if (length > maxLength || header[0] != m_comm->linkType()) {
        // What follows may be the rest of this frame: where the next one starts is not known.
        m_comm->setBoundaryLost(true);
        return -1;
    }
    *status = header[1];
    if (length == 0)
        return 0;
    const int payload = m_comm->read(reinterpret_cast<quint8 *>(buffer), int(length),
                                     int(timeoutMs), dropLinkOnTimeout);
    if (!self || payload != int(length)) {
        // A truncated answer must not look like a valid one to callers that read the status.
        *status = 0;
        // Its rest may still come, holding anything: it starts no frame.
        if (self && m_comm)
            m_comm->setBoundaryLost(true);
        return -1;
    }
    return int(length);
}

OrqResponse DeviceExchange::receive(quint32 timeoutMs, bool dropLinkOnTimeout)
{
    OrqResponse response;
    char buffer[OrqResponse::MaxData];
    const int n = receiveRaw(&response.status, buffer, OrqResponse::MaxData, timeoutMs,
                             dropLinkOnTimeout);
    if (n > 0)
        response.data = QByteArray(buffer, n);
    return response;
}

// ---- Answer forms ------------------------------------------------------------------

QByteArray DeviceExchange::answerData(const QByteArray &collected)
{
    if (collected.size() >= 2 && quint8(collected[0]) == 7)
        return collected.mid(2);
    if (!collected.isEmpty() && quint8(collected[0]) == 6)
        return collected.mid(1);
    return QByteArray();
}

int DeviceExchange::answerDataLength(const QByteArray &collected)
{
    return answerData(collected).size();
}

DeviceExchange::AnswerForm DeviceExchange::answerFormOf(const QList<OrqParam> &pending)
{
    if (pending.size() != 1 || pending.first().param() != OrqParam::SystemId || pending.first().isBuf())
        return AnswerForm::Bitmap;
    const QByteArray command = pending.first().data();
    if (command.isEmpty())
        return AnswerForm::Bitmap;
    const bool alone = command.size() == 1;
    switch (quint8(command[0])) {
    case 0x02: return alone ? AnswerForm::Identity : AnswerForm::Any;
    case 0x03: return alone ? AnswerForm::Byte : AnswerForm::Any;
    case 0x04: return alone ? AnswerForm::Configuration : AnswerForm::Any;
    case 0x07: return alone ? AnswerForm::Word : AnswerForm::Any;
    case 0x08: return alone ? AnswerForm::Time : AnswerForm::Any;
    case 0xF0: return command.size() == 2 ? AnswerForm::Byte : AnswerForm::Any;
    default: return AnswerForm::Any;
    }
}

bool DeviceExchange::answerFits(AnswerForm form, const QByteArray &collected, int dataBefore,
                                int entries, const QMap<quint8, bool> &knownIds)
{
    const quint8 prefix = collected.isEmpty() ? 0 : quint8(collected[0]);
    if (prefix == 8)
        return true;
    if (prefix != 6 && prefix != 7)
        return false;
    const QByteArray data = answerData(collected).mid(dataBefore);
    switch (form) {
    case AnswerForm::Any:
        return true;
    case AnswerForm::Bitmap:
        return data.size() == (entries + 7) / 8;
    case AnswerForm::Identity: {
        IdentityRecord identity;
        return IdentityRecord::parse(data, &identity);
    }
    case AnswerForm::Configuration: {
        // A continuation frame sent twice may still decode: what no device sends tells it.
        OrqFrame frame;
        return frame.setFrame(data) > 0 && frame.isConfiguration(knownIds);
    }
    case AnswerForm::Word:
        return data.size() == 2;
    case AnswerForm::Time:
        return data.size() >= 4;
    case AnswerForm::Byte:
        return data.size() == 1;
    }
    return true;
}
