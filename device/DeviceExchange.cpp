#include "device/DeviceExchange.h"

#include <QDeadlineTimer>

#include "device/OrqFrame.h"
#include "device/OrqObject.h"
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

QString DeviceExchange::outOfStepText()
{
    return tr("The device did not answer in time, and the tool can no longer tell which of its "
              "answers belongs to which request. It asked the device for its identity to put "
              "the link back in step, but the device did not give it back in time: nothing "
              "was sent. Please retry, or disconnect and reconnect your device.");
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
        qCWarning(lcProtocol) << "command" << command << "refused: the link is waiting for an answer";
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
            m_stepBackFailed = m_comm->isOpen();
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

bool DeviceExchange::stepBack()
{
    const QByteArray identity = m_comm->identityAnswer();
    const QByteArray size = m_comm->bufferSizeAnswer();
    if (identity.isEmpty() || size.isEmpty())
        return stepBackUnidentified();
    // The question: the identity, after the buffer size when a lost request was itself an
    // identity read (its late answer equals the question's). The questions of step-backs
    // that gave up are answered first, in order: all of them are awaited, within one
    // bound whatever their number, so that a try never costs more than the last.
    const bool withSize = m_comm->lostIdentityRead();
    const QByteArray pattern = (withSize ? size : QByteArray()) + identity;
    int owed = m_comm->stepBacksFailed() + 1;
    const quint32 bound = m_comm->lostWaitMs()
        + scaledWait(IdentityWaitMs) * quint32(withSize ? 2 : 1);
    qCDebug(lcProtocol) << "link out of step: asking the identity" << (withSize ? "after the buffer size" : "")
                        << "within" << bound << "ms";
    QPointer<DeviceExchange> self(this);
    if ((withSize && !writeFrame(3, nullptr, 0)) || !self || !m_comm)
        return false;
    const QByteArray question = identityRequestPayload();
    if (!writeFrame(5, question.constData(), quint32(question.size())) || !self || !m_comm)
        return false;
    const QDeadlineTimer until(qint64(bound), Qt::PreciseTimer);
    // What comes is dropped byte by byte until the answer's frames, whole and in a row:
    // a cut frame before them cannot hide them.
    QByteArray window = m_comm->stepBackSeen();
    int dropped = 0;
    while (owed > 0) {
        const qint64 left = until.remainingTime();
        if (left <= 0 || !m_comm->isOpen())
            break;
        quint8 byte = 0;
        int got = 0;
        {
            WaitFlag waiting(m_comm.data());
            got = m_comm->read(&byte, 1, int(left), false);
        }
        if (!self || !m_comm)
            return false;
        if (got != 1)
            break;
        window.append(char(byte));
        if (window.size() > pattern.size()) {
            window.remove(0, 1);
            ++dropped;
        }
        if (window == pattern) {
            --owed;
            window.clear();
        }
    }
    if (!m_comm->isOpen())
        return forgetClosedLink();
    if (owed > 0) {
        qCDebug(lcProtocol) << "step-back failed:" << owed << "answer(s) still to come";
        m_comm->setStepBackSeen(window);
        m_comm->setStepBacksFailed(owed);
        return false;
    }
    qCDebug(lcProtocol) << "link back in step;" << dropped << "bytes of lost answers dropped";
    m_comm->setInStep();
    return true;
}

bool DeviceExchange::stepBackUnidentified()
{
    // No page identified the device yet: the question is the buffer size and the identity,
    // whose answer, an identity record right behind a buffer size, no other request gets.
    // The questions of step-backs that gave up are answered first, in order: all of them
    // are awaited (a lost answer is never one of them: nothing asks the identity right
    // behind the buffer size while the link is out of step).
    int owed = m_comm->stepBacksFailed() + 1;
    const quint32 bound = m_comm->lostWaitMs() + scaledWait(IdentityWaitMs) * 2;
    qCDebug(lcProtocol) << "link out of step before any identity: asking it within" << bound << "ms";
    QPointer<DeviceExchange> self(this);
    if (!writeFrame(3, nullptr, 0) || !self || !m_comm)
        return false;
    const QByteArray question = identityRequestPayload();
    if (!writeFrame(5, question.constData(), quint32(question.size())) || !self || !m_comm)
        return false;
    const QDeadlineTimer until(qint64(bound), Qt::PreciseTimer);
    int run = 0;
    QByteArray sizeFrame;
    char frame[OrqResponse::MaxData];
    for (;;) {
        const qint64 left = until.remainingTime();
        if (left <= 0 || !m_comm->isOpen())
            break;
        quint8 status = 0;
        const int n = readFrame(&status, frame, OrqResponse::MaxData, quint32(left), false);
        if (!self || !m_comm)
            return false;
        if (n == 0 && status == 0)
            break;
        const QByteArray payload = n > 0 ? QByteArray(frame, n) : QByteArray();
        if (n >= 0 && status == 1 && run > 0 && answerFits(AnswerForm::Identity, payload, 0, 0)
            && --owed > 0) {
            run = 0;
            continue;
        }
        if (n >= 0 && status == 1 && run > 0 && owed == 0) {
            qCDebug(lcProtocol) << "link back in step: the device's identity learnt";
            m_comm->setInStep();
            m_comm->setBufferSizeAnswer(sizeFrame);
            m_comm->setIdentityAnswer(frameBytes(status, payload));
            return true;
        }
        if (n == 2 && status == 1) {
            ++run;
            sizeFrame = frameBytes(status, payload);
        } else {
            run = 0;
        }
    }
    if (!m_comm->isOpen())
        return forgetClosedLink();
    qCDebug(lcProtocol) << "step-back failed:" << owed << "answer(s) still to come";
    m_comm->setStepBacksFailed(owed);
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
        qCWarning(lcProtocol) << "read refused: the link is already waiting for an answer";
        return -1;
    }
    m_sentIdentity = m_comm->isPendingIdentity();
    const quint32 waitMs = scaledWait(timeoutMs);
    m_lastWaitMs = waitMs;
    QPointer<DeviceExchange> self(this);
    const int n = readFrame(status, buffer, maxLength, waitMs, dropLinkOnTimeout);
    if (!self || !m_comm)
        return n;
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
        qCWarning(lcProtocol) << "read refused: the link is already waiting for an answer";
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
    if (got != 4)
        return -1;
    const quint32 length = quint32(header[2]) | (quint32(header[3]) << 8);
    if (length > maxLength)
        return -1;
    if (header[0] != m_comm->linkType())
        return -1;
    *status = header[1];
    if (length == 0)
        return 0;
    const int payload = m_comm->read(reinterpret_cast<quint8 *>(buffer), int(length),
                                     int(timeoutMs), dropLinkOnTimeout);
    if (!self || payload != int(length)) {
        // A truncated answer must not look like a valid one to callers that read the status.
        *status = 0;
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
        OrqObject::Identity identity;
        return data.size() >= 6 && OrqObject::parseIdentity(data, &identity);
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
