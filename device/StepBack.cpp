#include "device/StepBack.h"

#include "device/DeviceExchange.h"
#include "device/IdentityRecord.h"
#include "device/OrqResponse.h"
#include "link/Comm.h"
#include "link/LogCategories.h"

StepBack::StepBack(Comm *comm, QObject *owner)
    : m_comm(comm), m_owner(owner)
{
    const LinkPairing &p = pairing();
    // Byte for byte the answers the device last identified with; any buffer size and
    // identity record when it never did (the identity is then learnt).
    m_identity = splitFrames(p.identityAnswer());
    m_size = splitFrames(p.bufferSizeAnswer());
    m_known = !m_identity.isEmpty() && !m_size.isEmpty();
    if (!m_known) {
        m_identity.clear();
        m_size.clear();
    }
    m_identityWait = DeviceExchange::scaledWait(DeviceExchange::IdentityWaitMs);
    m_quiet = qMax(p.lostWaitMs(), m_identityWait);
    m_carried = pairing().takeCarried();
}

StepBack::Result StepBack::run()
{
    const bool untold = pairing().framesUnknown();
    const quint32 bound = boundOf(sizes() + (untold ? 1 : 0)) + (untold ? m_quiet : 0);
    m_until = QDeadlineTimer(qint64(bound), Qt::PreciseTimer);
    qCDebug(lcProtocol) << "link out of step: putting it back within" << bound << "ms";

    // Where frames start is not known (the link opened again, bytes were dropped), what
    // is queued may start inside a frame: the question out is asked again after a quiet
    // line instead.
    if (pairing().isQuestionInDoubt() && !pairing().framesUnknown()) {
        if (const auto end = takeLateAnswer())
            return *end;
    }
    for (;;) {
        if (pairing().framesUnknown()) {
            if (const auto end = findFrameStart())
                return *end;
        }
        if (!pairing().isQuestionOut()) {
            if (const auto end = ask())
                return *end;
        }
        if (const auto end = awaitAnswer())
            return *end;
    }
}

// ---- The steps of a try -----------------------------------------------------------------

std::optional<StepBack::Result> StepBack::takeLateAnswer()
{
    // The question out may never have reached the device. Its answer, when it came
    // meanwhile, is taken as it stands; otherwise it is asked again, in a form no answer
    // of it can pass for.
    const Read read = readAnswer(QDeadlineTimer(0), true);
    if (read == Read::AskAgain) {
        m_askedForForm = true;
        pairing().askAgain(DeviceExchange::MaxExtraSizes, true);
        return std::nullopt;
    }
    if (read != Read::Missed)
        return resultOf(read);
    if (!pairing().framesUnknown() && !midFrame()) {
        qCDebug(lcProtocol) << "step-back: the question out is asked again";
        pairing().askAgain(DeviceExchange::MaxExtraSizes);
    }
    return std::nullopt;
}

std::optional<StepBack::Result> StepBack::findFrameStart()
{
    // Where frames start is not known: everything is dropped until the line is quiet. An
    // answer to the question out may be among it, or still come.
    if (pairing().isQuestionOut())
        pairing().askAgain(DeviceExchange::MaxExtraSizes);
    m_carried.clear();
    const int quiet = awaitQuietLine();
    if (!alive())
        return Result::Gone;
    if (quiet < 0)
        return closed();
    if (quiet == 0) {
        qCDebug(lcProtocol) << "step-back failed: the line never went quiet";
        return Result::NotAnswered;
    }
    pairing().lineQuiet();
    return std::nullopt;
}

std::optional<StepBack::Result> StepBack::ask()
{
    const int n = sizes();
    const bool around = delimited();
    qCDebug(lcProtocol) << "asking the identity after" << n << "buffer size(s)"
                        << (around ? "and the identity" : "");
    const QByteArray question = DeviceExchange::identityRequestPayload();
    // From its first byte on, the device may answer it.
    pairing().questionSent();
    if (around && !write(5, question))
        return writeFailed();
    for (int i = 0; i < n; ++i) {
        if (!write(3, QByteArray()))
            return writeFailed();
    }
    if (!write(5, question))
        return writeFailed();
    // The try's first question gets its own wait. One that asks an identity the link does
    // not know once more gets an identity wait: the device just answered, and a late
    // answer that took that form must not stretch the try by a whole question. One asked
    // again after a frame that was cut or could not be a frame waits what is left: a
    // device that answers every question so would keep the try going for ever.
    if (!m_asked || m_answeredJustNow) {
        const quint32 own = m_answeredJustNow ? m_identityWait : boundOf(n);
        m_until = qMax(m_until, QDeadlineTimer(qint64(own), Qt::PreciseTimer));
    }
    m_asked = true;
    m_answeredJustNow = false;
    return std::nullopt;
}

std::optional<StepBack::Result> StepBack::awaitAnswer()
{
    const Read read = readAnswer(m_until, false);
    if (read == Read::AskAgain) {
        // Once a try: the question with the identity at both ends goes at once.
        pairing().askAgain(DeviceExchange::MaxExtraSizes, true);
        if (m_askedForForm)
            return Result::NotAnswered;
        m_askedForForm = true;
        m_answeredJustNow = true;
        return std::nullopt;
    }
    if (read != Read::Missed)
        return resultOf(read);
    LinkPairing &p = pairing();
    if (!p.framesUnknown() && p.isQuestionOut()) {
        // Its wait ended. On a quiet line the question may never have reached the device:
        // the next try asks again unless its answer came meanwhile.
        p.questionWaitPassed(midFrame(), m_identityWait);
        p.carry(m_carried);
        return Result::NotAnswered;
    }
    // A frame was cut or could not be a frame: again while the bound lasts.
    if (m_until.hasExpired()) {
        p.carry(m_carried);
        return Result::NotAnswered;
    }
    return std::nullopt;
}

// ---- Reading the answer -----------------------------------------------------------------

StepBack::Read StepBack::readAnswer(const QDeadlineTimer &until, bool queuedOnly)
{
    // Once a question was asked again, an answer counts only when nothing follows it for
    // an identity wait: answers of earlier questions, cut short or late, may make up its
    // form, and then its own follows.
    const quint32 confirm = pairing().wasAskedAgain() ? m_identityWait : 0;
    const Read read = readFrames(until, queuedOnly, confirm);
    if (alive() && read == Read::Missed)
        m_carried = pairing().takeCarried();
    return read;
}

StepBack::Read StepBack::readFrames(const QDeadlineTimer &until, bool queuedOnly,
                                    quint32 confirmMs)
{
    const int n = sizes();
    const bool around = delimited();
    const int identities = around ? 2 : 1;
    // The frames of the answer as the link knows it, and of any identity record.
    const int window = qMax(n * m_size.size() + identities * m_identity.size(),
                            n + identities * DeviceExchange::MaxIdentityFrames);
    // The last whole frames read (at most the answer's), and the frame being read.
    QList<QByteArray> recent;
    QByteArray frame;
    int dropped = 0;
    QDeadlineTimer limit = until;
    // The last whole frames are the answer, and what follows them has to be awaited.
    Match matched = Match::None;
    // The last identity answer's frames and the buffer size answer before it.
    QList<QByteArray> answer;
    QByteArray sizeFrame;
    quint32 confirm = 0;
    QDeadlineTimer confirmed;
    const auto keepUndecided = [&]() {
        // What was read goes on in the next read.
        QByteArray undecided;
        for (const QByteArray &f : qAsConst(recent))
            undecided.append(f);
        pairing().carry(undecided + frame);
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
            matched = match(recent, n, around, &answer, &sizeFrame);
            // An identity other than the one the link knows may be a late answer of
            // another request that takes its form: it counts only as the last thing the
            // device sends, and then only in a question with the identity at both ends.
            // So does any answer once a question was asked again.
            confirm = matched == Match::Form ? qMax(confirmMs, m_identityWait) : confirmMs;
            if (matched != Match::None && confirm == 0)
                return answered(matched, around, answer, sizeFrame, dropped);
            if (matched != Match::None)
                confirmed = QDeadlineTimer(qint64(confirm), Qt::PreciseTimer);
            continue;
        }
        if (matched != Match::None && !frame.isEmpty()) {
            // More came: the frames taken were not the answer, which may follow at once. A
            // device that keeps sending gets one wait past the bound, no more.
            limit = qMax(limit, qMin(QDeadlineTimer(qint64(confirm), Qt::PreciseTimer),
                                     until + qint64(confirm)));
            matched = Match::None;
        }
        qint64 left = queuedOnly ? 0 : limit.remainingTime();
        if (matched != Match::None) {
            left = confirmed.remainingTime();
            if (left <= 0 && m_carried.isEmpty())
                return answered(matched, around, answer, sizeFrame, dropped);
        }
        if (left <= 0 && m_carried.isEmpty() && !queuedOnly && matched == Match::None) {
            keepUndecided();
            qCDebug(lcProtocol) << "step-back failed: its answer did not come within the bound";
            return Read::Missed;
        }
        quint8 byte = 0;
        int got = 0;
        const qint64 waitMs = qBound(qint64(0), left, qint64(m_quiet));
        if (!m_carried.isEmpty()) {
            byte = quint8(m_carried.at(0));
            m_carried.remove(0, 1);
            got = 1;
        } else {
            Comm::Waiting waiting(m_comm.data());
            got = m_comm->read(&byte, 1, int(waitMs), false);
            if (alive() && got > 0)
                pairing().heard();
        }
        if (!alive())
            return Read::Gone;
        if (got < 0 && !m_comm->isOpen())
            return Read::Closed;
        if (got < 0) {
            // The link lost bytes on the way.
            pairing().bytesUntold();
            return Read::Missed;
        }
        if (got == 0 && queuedOnly && matched == Match::None) {
            keepUndecided();
            return Read::Missed;
        }
        if (got == 0) {
            if (frame.isEmpty() || waitMs < qint64(m_quiet))
                continue;
            // The frame's bytes stopped for a whole quiet: it is cut, and the next byte
            // starts a frame. Its bytes may have held the question's answer.
            qCDebug(lcProtocol) << "step-back: a frame was cut";
            pairing().askAgain(DeviceExchange::MaxExtraSizes);
            return Read::Missed;
        }
        frame.append(char(byte));
        if (frame.size() == 4
            && (quint8(frame[0]) != m_comm->linkType()
                || (quint8(frame[2]) | (quint8(frame[3]) << 8)) > OrqResponse::MaxData)) {
            // Not the start of a frame of this link: frames cannot be told apart from here.
            qCDebug(lcProtocol) << "step-back: bytes that start no frame";
            pairing().bytesUntold();
            return Read::Missed;
        }
    }
}

StepBack::Match StepBack::match(const QList<QByteArray> &recent, int sizes, bool delimited,
                                QList<QByteArray> *answer, QByteArray *sizeFrame) const
{
    if (m_known) {
        QList<QByteArray> known;
        if (delimited)
            known.append(m_identity);
        for (int i = 0; i < sizes; ++i)
            known.append(m_size);
        known.append(m_identity);
        if (recent.size() >= known.size() && recent.mid(recent.size() - known.size()) == known)
            return Match::Known;
    }
    // Whole frames in a row of the answer's form: buffer size answers and an identity
    // answer, which the device may give otherwise than the link knows it.
    // A device that answers in small frames may take more than usual, as the link knows.
    const int start = identityAnswerStart(
        recent, mostIdentityFrames(pairing().identityAnswer()));
    if (start < 0)
        return Match::None;
    const QList<QByteArray> record = recent.mid(start);
    int at = start;
    for (int i = 0; i < sizes; ++i) {
        if (--at < 0)
            return Match::None;
        const QByteArray &f = recent.at(at);
        if (quint8(f[1]) != 1 || f.size() != 4 + 2)
            return Match::None;
    }
    // Both identity answers of a delimited question are the same device's, frame for frame.
    if (delimited && (at < record.size() || recent.mid(at - record.size(), record.size()) != record))
        return Match::None;
    *answer = record;
    *sizeFrame = sizes > 0 ? recent.at(start - 1) : QByteArray();
    return m_known ? Match::Form : Match::Learnt;
}

int StepBack::identityAnswerStart(const QList<QByteArray> &recent, int most)
{
    const int end = recent.size();
    if (end < 1 || quint8(recent.at(end - 1)[1]) != 1)
        return -1;
    int first = end - 1;
    while (first > 0 && end - first < most
           && quint8(recent.at(first - 1)[1]) == 2)
        --first;
    IdentityRecord record;
    for (int start = first; start < end; ++start) {
        if (IdentityRecord::parseAnswer(recordOf(recent.mid(start, end - start)), &record))
            return start;
    }
    return -1;
}

StepBack::Read StepBack::answered(Match how, bool delimited, const QList<QByteArray> &answer,
                                  const QByteArray &sizeFrame, int dropped)
{
    if (how == Match::Form && !delimited) {
        // A late answer of another request may take the form of an identity record: only
        // a question with the identity at both ends tells the device's own.
        qCDebug(lcProtocol) << "step-back: an identity the link does not know; asking again";
        return Read::AskAgain;
    }
    if (how != Match::Known) {
        if (m_known && !sameModel(m_identity, answer)) {
            qCDebug(lcProtocol) << "step-back: another device answers on the link";
            return Read::OtherDevice;
        }
        // The device came back as it is now: its identity is what the link knows.
        QByteArray frames;
        for (const QByteArray &f : answer)
            frames.append(f);
        pairing().identified(sizeFrame, frames);
    }
    qCDebug(lcProtocol) << "link back in step;" << dropped << "bytes of lost answers dropped";
    pairing().questionAnswered();
    return Read::Answered;
}

int StepBack::awaitQuietLine()
{
    int dropped = 0;
    for (;;) {
        if (m_until.remainingTime() < qint64(m_quiet))
            return 0;
        quint8 byte = 0;
        int got = 0;
        {
            Comm::Waiting waiting(m_comm.data());
            got = m_comm->read(&byte, 1, int(m_quiet), false);
        }
        if (!alive() || (got < 0 && !m_comm->isOpen()))
            return -1;
        if (got == 0) {
            qCDebug(lcProtocol) << "line quiet after" << dropped << "bytes dropped";
            return 1;
        }
        if (got > 0)
            ++dropped;
    }
}

// ---- Ends ---------------------------------------------------------------------------------

StepBack::Result StepBack::resultOf(Read read)
{
    switch (read) {
    case Read::Answered:
        return Result::InStep;
    case Read::Closed:
        return closed();
    case Read::OtherDevice:
        // Nothing of that device is the page's: the link stays out of step, so each request
        // asks again first and none goes to it. The frames taken may also have been a late
        // answer that took the form of another model's identity, with the question's own
        // still to come: the next question is asked in a form that answer cannot pass for.
        pairing().askAgain(DeviceExchange::MaxExtraSizes);
        return Result::OtherDevice;
    case Read::Gone:
        return Result::Gone;
    case Read::Missed:
    case Read::AskAgain:
        break;
    }
    return Result::NotAnswered;
}

StepBack::Result StepBack::closed()
{
    qCDebug(lcProtocol) << "link closed during the step-back";
    pairing().linkClosed();
    return Result::Closed;
}

StepBack::Result StepBack::writeFailed()
{
    if (!alive())
        return Result::Gone;
    if (!m_comm->isOpen())
        return closed();
    return Result::WriteRefused;
}

bool StepBack::write(quint8 command, const QByteArray &payload)
{
    const QByteArray frame = DeviceExchange::frameOf(m_comm->linkType(), command, payload);
    const int written = m_comm->write(reinterpret_cast<const quint8 *>(frame.constData()),
                                      frame.size());
    return alive() && written == frame.size();
}

// ---- Small things -------------------------------------------------------------------------

bool StepBack::alive() const
{
    return m_owner && m_comm;
}

LinkPairing &StepBack::pairing() const
{
    return m_comm->pairing();
}

int StepBack::sizes() const
{
    return pairing().questionSizes(m_known);
}

bool StepBack::delimited() const
{
    return pairing().questionDelimited();
}

quint32 StepBack::boundOf(int sizes) const
{
    return pairing().lostWaitMs()
        + m_identityWait * quint32(sizes + 1 + (delimited() ? 1 : 0));
}

bool StepBack::midFrame() const
{
    return !m_carried.isEmpty() && splitFrames(m_carried).isEmpty();
}

QList<QByteArray> StepBack::splitFrames(const QByteArray &bytes)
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

int StepBack::mostIdentityFrames(const QByteArray &identityAnswer)
{
    return qMax(int(DeviceExchange::MaxIdentityFrames), int(splitFrames(identityAnswer).size()));
}

QByteArray StepBack::recordOf(const QList<QByteArray> &frames)
{
    // As the exchange collects it: a continuation repeats the acknowledgement prefix (06,
    // or 07 and its tag), which is dropped.
    QByteArray collected;
    for (int i = 0; i < frames.size(); ++i) {
        const QByteArray payload = frames.at(i).mid(4);
        if (i == 0) {
            collected = payload;
        } else if (collected.size() >= 2 && quint8(collected[0]) == 7) {
            if (payload.size() < 2 || payload.left(2) != collected.left(2))
                return QByteArray();
            collected.append(payload.mid(2));
        } else if (!collected.isEmpty() && quint8(collected[0]) == 6) {
            if (payload.size() < 2 || quint8(payload[0]) != 6)
                return QByteArray();
            collected.append(payload.mid(1));
        } else {
            return QByteArray();
        }
    }
    return collected;
}

bool StepBack::sameModel(const QList<QByteArray> &known, const QList<QByteArray> &frames)
{
    IdentityRecord before;
    IdentityRecord now;
    // A record the link knows but cannot read tells no model apart.
    if (!IdentityRecord::parseAnswer(recordOf(known), &before))
        return true;
    return IdentityRecord::parseAnswer(recordOf(frames), &now) && now.sameModel(before);
}
