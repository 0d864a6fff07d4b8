/*
 * Sends requests as frames with a four-byte header over a Comm link, reads the answer frames, and
 * tells the link's pairing what is owed, lost or over. A request goes through sendRequest, which
 * first declares an unread answer lost, then runs the step-back if the link is out of step, and
 * only then writes. The answer is read with receiveRaw or receive, one frame a call, while the
 * status is 2. answerFits judges the collected bytes, and answerMisfit reports a failed check. The
 * pairing is reached through the Comm; this object keeps only the last wait, the identity flag and
 * the latest answer frames.
 */
#include "device/DeviceExchange.h"

#include "device/IdentityRecord.h"
#include "device/StepBack.h"
#include "device/OrqFrame.h"
#include "link/Comm.h"
#include "link/LogCategories.h"

#include <cmath>

namespace {
// One scale for the whole process, shared by every exchange. It is returned by reference so that
// setWaitScale can assign through it.
double &waitScale()
{
    static double scale = 1.0;
    return scale;
}
}

// The link is held by a QPointer and not owned: it turns null when the Comm is destroyed, so
// methods check it again after any call that may run an event loop.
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
    // The other device goes first: a retry would meet the same one, so the out of step text would
    // mislead. stepBack resets both flags on each run.
    if (m_otherDevice)
        return otherDeviceText();
    return outOfStepText(m_retryCanWork);
}

// sendRequest compares payloads with these exact bytes to recognise an identity read, so a change
// here changes what counts as one.
QByteArray DeviceExchange::identityRequestPayload()
{
    OrqFrame frame;
    OrqParam param(1, QByteArray(1, '\x02'));
    frame.addParam(param);
    return frame.data();
}

// The length goes low byte first: a payload of 300 bytes (0x012C) gives 2C 01. Only 16 bits are
// written, so the caller must keep the payload within MaxPayloadLength.
QByteArray DeviceExchange::frameOf(quint8 linkType, quint8 code, const QByteArray &payload)
{
    QByteArray frame;
    frame.reserve(payload.size() + 4);
    frame.append(char(linkType));
    frame.append(char(code));
    frame.append(char(payload.size() & 0xFF));
    frame.append(char((payload.size() >> 8) & 0xFF));
    frame.append(payload);
    return frame;
}

QByteArray DeviceExchange::frameBytes(quint8 status, const QByteArray &payload) const
{
    return frameOf(m_comm ? m_comm->linkType() : Comm::LinkUsb, status, payload);
}

void DeviceExchange::noteIdentified(const QByteArray &bufferSizeFrames,
                                    const QByteArray &identityFrames)
{
    // An empty identity would leave the step-back nothing to compare with, so what the link
    // already knows is kept.
    if (!m_comm || identityFrames.isEmpty())
        return;
    m_comm->pairing().identified(bufferSizeFrames, identityFrames);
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
    // Cleared before any early return, so that stepBackFailed() speaks of this call and not of an
    // earlier one.
    m_stepBackFailed = false;
    if (!m_comm)
        return 0;
    if (m_comm->pairing().isWaiting()) {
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
    // The step-back and the write may both run an event loop that deletes this object; `self` is
    // tested after each before a member is touched.
    QPointer<DeviceExchange> self(this);
    if (m_comm->pairing().isAnswerOwed()) {
        // The answer of the request before was never read: it comes ahead of this one's.
        qCDebug(lcProtocol) << "the answer of the request before was not read";
        // Set before noteLost, which hands this flag to the pairing as the kind of the lost
        // answer, not of the request about to go.
        m_sentIdentity = m_comm->pairing().isOwedIdentity();
        noteLost(scaledWait(IdentityWaitMs));
    }
    // A link that is not open skips the step-back and goes straight to the write, whose result
    // then decides.
    if (m_comm->pairing().isOutOfStep() && m_comm->isOpen()) {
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
    // An identity read sent through plain sendCommand has the form Any, so its payload is compared
    // too. fromRawData copies nothing, which is fine as the view ends with the comparison.
    m_sentIdentity = form == AnswerForm::Identity
        || (command == 5 && QByteArray::fromRawData(payload, int(length)) == identityRequestPayload());
    m_answerFrames.clear();
    m_answerFrameCount = 0;
    m_comm->pairing().requestSent(m_sentIdentity);
    // A default for answerMisfit, should it be called before a read has set the real wait.
    m_lastWaitMs = scaledWait(IdentityWaitMs);
    return int(length);
}

bool DeviceExchange::writeFrame(quint8 command, const char *payload, quint32 length)
{
    // Needs a live m_comm and a length already checked by sendRequest. The payload is only
    // borrowed here; frameOf copies it into the frame. A short write counts as a failure.
    QPointer<DeviceExchange> self(this);
    const QByteArray frame = frameOf(m_comm->linkType(), command,
                                     QByteArray::fromRawData(payload, int(length)));
    const int written = m_comm->write(reinterpret_cast<const quint8 *>(frame.constData()),
                                      frame.size());
    return self && m_comm && written == frame.size();
}

bool DeviceExchange::stepBack()
{
    m_retryCanWork = true;
    m_otherDevice = false;
    // Only the results that leave this object alive may set a member. The last three fall through
    // to a plain false, since after Gone `this` may no longer exist.
    switch (StepBack(m_comm, this).run()) {
    case StepBack::Result::InStep:
        return true;
    case StepBack::Result::WriteRefused:
        // The link takes no question: a retry cannot go either.
        m_retryCanWork = false;
        return false;
    case StepBack::Result::OtherDevice:
        m_otherDevice = true;
        return false;
    case StepBack::Result::NotAnswered:
    case StepBack::Result::Closed:
    case StepBack::Result::Gone:
        break;
    }
    return false;
}

// Compares the tail only: with a known answer of two frames and three collected, frames 2 and 3
// must match it. With no known identity nothing matches.
bool DeviceExchange::isIdentityAnswer(const QList<QByteArray> &frames) const
{
    const QList<QByteArray> identity = StepBack::splitFrames(m_comm->pairing().identityAnswer());
    return !identity.isEmpty() && frames.size() >= identity.size()
        && frames.mid(frames.size() - identity.size()) == identity;
}

void DeviceExchange::learnIdentity(const QList<QByteArray> &frames)
{
    // The device identified again, as it is now (a restart may have changed its
    // identifier, technology or revision): the step-back knows it from then on.
    const QList<QByteArray> known = StepBack::splitFrames(m_comm->pairing().identityAnswer());
    IdentityRecord record;
    const int most = StepBack::mostIdentityFrames(m_comm->pairing().identityAnswer());
    // Nothing is learned unless an identity is already known, the answer is no longer than one can
    // be, it parses as a record and it is of the same model. Otherwise another device could
    // replace the one the step-back looks for.
    if (known.isEmpty() || frames.size() > most
        || !IdentityRecord::parseAnswer(StepBack::recordOf(frames), &record)
        || !StepBack::sameModel(known, frames))
        return;
    QByteArray answer;
    for (const QByteArray &f : frames)
        answer.append(f);
    m_comm->pairing().identified(QByteArray(), answer);
}

void DeviceExchange::setWaitScale(double scale)
{
    // Zero, a negative scale and NaN all fail the comparison and give 1.0, so a wait is never
    // negative.
    waitScale() = scale > 0 ? scale : 1.0;
}

quint32 DeviceExchange::scaledWait(quint32 ms)
{
    // Rounded to the nearest millisecond, halves up: 5 ms at scale 0.5 gives 3. A tiny scale can
    // round a wait down to 0.
    return quint32(std::lround(double(ms) * waitScale()));
}

void DeviceExchange::noteLost(quint32 waitMs)
{
    if (!m_comm)
        return;
    // Also on a link that closed: opened again on the same port, it may still bring
    // that answer. A new connection forgets it.
    qCDebug(lcProtocol) << "answer lost: the link is out of step";
    m_comm->pairing().answerLost(waitMs, m_sentIdentity);
}

void DeviceExchange::answerMisfit()
{
    noteLost(m_lastWaitMs);
}

// Wraps readFrame with the pairing's bookkeeping. Returns the payload length, 0 for an empty frame
// or none at all, and -1 for a failure; with 0, a non-zero status tells that a frame did come.
int DeviceExchange::receiveRaw(quint8 *status, char *buffer, quint32 maxLength,
                               quint32 timeoutMs, bool dropLinkOnTimeout)
{
    if (!m_comm)
        return 0;
    *status = 0;
    if (m_comm->pairing().isWaiting()) {
        // Only a nested event loop gets here: the answer is another read's.
        qCDebug(lcProtocol) << "read refused: the link is already waiting for an answer";
        return -1;
    }
    // Taken from the pairing, which knows what the link owes, before the read: noteLost and the
    // identity checks below depend on it.
    m_sentIdentity = m_comm->pairing().isOwedIdentity();
    const quint32 waitMs = scaledWait(timeoutMs);
    m_lastWaitMs = waitMs;
    QPointer<DeviceExchange> self(this);
    const int n = readFrame(status, buffer, maxLength, waitMs, dropLinkOnTimeout);
    if (!self || !m_comm)
        return n;
    // Status 2 announces more frames and status 1 ends the answer; only these, with a payload, can
    // be part of an identity answer.
    if (n > 0 && (*status == 1 || *status == 2)) {
        m_answerFrames.append(frameBytes(*status, QByteArray(buffer, n)));
        ++m_answerFrameCount;
        // As many as the identity answer the link knows takes, which may be more.
        const int kept = StepBack::mostIdentityFrames(m_comm->pairing().identityAnswer());
        if (m_answerFrames.size() > kept)
            m_answerFrames.removeFirst();
    }
    const bool closed = n > 0 && *status == 1;
    if (closed && !m_sentIdentity && isIdentityAnswer(m_answerFrames)) {
        // The answer of a question that put the link back in step, come after another
        // answer was taken for it: never this request's.
        qCDebug(lcProtocol) << "an identity answer where another request's was awaited";
        m_answerFrames.clear();
        m_answerFrameCount = 0;
        *status = 0;
        noteLost(waitMs);
        return -1;
    }
    // The count is tested and not the list, which is trimmed: if at most 16 frames are kept, a
    // 20-frame answer leaves 16 in the list but a count of 20, and is not learned.
    if (closed && m_sentIdentity
        && m_answerFrameCount <= StepBack::mostIdentityFrames(m_comm->pairing().identityAnswer()))
        learnIdentity(m_answerFrames);
    if (n <= 0 || closed) {
        m_answerFrames.clear();
        m_answerFrameCount = 0;
    }
    // An empty frame with a non-zero status is not a loss: it goes to the branch below, which ends
    // the answer unless the status is 2.
    if (n < 0 || (n == 0 && *status == 0)) {
        *status = 0;
        // Nothing owed, nothing lost: a read with no request under way.
        if (m_comm->pairing().isAnswerOwed() || n < 0)
            noteLost(waitMs);
    } else if (*status != 2) {
        // The answer is over.
        m_comm->pairing().answerOver();
    }
    return n;
}

int DeviceExchange::readFrame(quint8 *status, char *buffer, quint32 maxLength,
                              quint32 timeoutMs, bool dropLinkOnTimeout)
{
    if (!m_comm)
        return 0;
    *status = 0;
    if (m_comm->pairing().isWaiting()) {
        qCDebug(lcProtocol) << "read refused: the link is already waiting for an answer";
        return -1;
    }
    QPointer<DeviceExchange> self(this);
    // Spans both reads, so a call made from an event loop within either finds the link waiting and
    // is refused.
    Comm::Waiting waiting(m_comm.data());
    quint8 header[4];
    const int got = m_comm->read(header, 4, int(timeoutMs), dropLinkOnTimeout);
    // The header is a local, so this return touches no member. Bytes that did arrive make it a
    // failure rather than a silence.
    if (!self || !m_comm)
        return got > 0 ? -1 : 0;
    if (got == 0)
        return 0;
    if (got != 4) {
        // The rest of this frame may still come: it starts no frame.
        m_comm->pairing().bytesUntold();
        return -1;
    }
    const quint32 length = quint32(header[2]) | (quint32(header[3]) << 8);
    // Tested before the payload is read, as `buffer` holds only maxLength bytes.
    if (length > maxLength || header[0] != m_comm->linkType()) {
        // What follows may be the rest of this frame: where the next one starts is not known.
        m_comm->pairing().bytesUntold();
        return -1;
    }
    *status = header[1];
    if (length == 0)
        return 0;
    // The payload gets the full timeout again, not what the header left of it, so one frame may
    // take up to two waits.
    const int payload = m_comm->read(reinterpret_cast<quint8 *>(buffer), int(length),
                                     int(timeoutMs), dropLinkOnTimeout);
    if (!self || payload != int(length)) {
        // A truncated answer must not look like a valid one to callers that read the status.
        *status = 0;
        // Its rest may still come, holding anything: it starts no frame.
        if (self && m_comm)
            m_comm->pairing().bytesUntold();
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
    // A failed read leaves the data empty as an empty frame does; the status, 0 on failure, tells
    // them apart.
    if (n > 0)
        response.data = QByteArray(buffer, n);
    return response;
}

// ---- Answer forms ------------------------------------------------------------------

QByteArray DeviceExchange::answerData(const QByteArray &collected)
{
    // Prefix 7 is followed by one more byte that is not data, prefix 6 by none: 07 01 AA gives AA,
    // and 06 AA gives AA too. A lone 07 or any other prefix gives nothing.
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
    // Only a single unbuffered SystemId entry is a sub-command with a form of its own; anything
    // else is answered as a write.
    if (pending.size() != 1 || pending.first().param() != OrqParam::SystemId || pending.first().isBuf())
        return AnswerForm::Bitmap;
    const QByteArray command = pending.first().data();
    if (command.isEmpty())
        return AnswerForm::Bitmap;
    // A known sub-command with extra bytes is no longer the plain question, so 02 gives Identity
    // but 02 00 gives Any. F0 is the exception, needing exactly one byte after it.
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
    // An empty answer takes prefix 0 and fits no form. A refusal, prefix 8, fits them all, as it
    // carries no data to check.
    const quint8 prefix = collected.isEmpty() ? 0 : quint8(collected[0]);
    if (prefix == 8)
        return true;
    if (prefix != 6 && prefix != 7)
        return false;
    // Drops what earlier frames brought, so the sizes below are this frame's alone.
    const QByteArray data = answerData(collected).mid(dataBefore);
    switch (form) {
    case AnswerForm::Any:
        return true;
    case AnswerForm::Bitmap:
        // Rounded up to whole bytes: 8 entries need 1 byte, 9 need 2.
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
