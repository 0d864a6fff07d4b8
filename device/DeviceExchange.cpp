#include "device/DeviceExchange.h"

#include <QDeadlineTimer>

#include "device/OrqFrame.h"
#include "device/OrqObject.h"
#include "link/Comm.h"
#include "link/LogCategories.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {
// An answer that did not come within its wait is still awaited before the next request
// goes, for this many times that wait. A slow device (a flash write) can answer that late
// and alone, well before the next request's answer: a shorter wait would take it for that
// request's. The window keeps running meanwhile.
constexpr int OwedWaitFactor = 3;
// After a silence, what comes is dropped until the link is quiet for a whole wait, for at
// most this many waits.
constexpr int QuietDrainFactor = 3;
// How long the first answer after an overdue one is watched for another right behind it,
// at most, and as a share of the request's wait.
constexpr quint32 TrailWatchMs = 250;
constexpr quint32 TrailWatchShare = 4;
// Answers of earlier requests dropped at most ahead of a request's own.
constexpr int MaxTrailingAnswers = 2;

double &waitScale()
{
    static double scale = 1.0;
    return scale;
}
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

int DeviceExchange::sendCommand(quint8 command, const char *payload, quint32 length)
{
    return sendRequest(command, payload, length, AnswerForm::Any, 0, 0);
}

int DeviceExchange::sendRequest(quint8 command, const char *payload, quint32 length,
                                AnswerForm form, int entries, quint32 timeoutMs)
{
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
    keepUnsettledOwed();
    const bool passOwed = owedNeverTakenFor(form, entries)
        || queryTellsOwedApart(command, length, form);
    if (!passOwed)
        awaitOwedAnswer();
    if (!self || !m_comm)
        return -1;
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
    if (!self || !m_comm)
        return -1;
    if (written != frame.size())
        return -1;
    m_sentCommand = command;
    m_sentForm = form;
    m_sentEntries = entries;
    if (passOwed) {
        qCDebug(lcProtocol) << "command" << command
                            << "sent ahead of an owed answer that cannot be taken for its own";
        const qint64 wait = qint64(scaledWait(timeoutMs));
        m_comm->setAnswerAhead({command, int(form), entries,
                                QDeadlineTimer(wait * (1 + OwedWaitFactor), Qt::PreciseTimer)});
    }
    return int(length);
}

bool DeviceExchange::queryTellsOwedApart(quint8 command, quint32 length, AnswerForm form) const
{
    // The bootloader list and the terminal test answer with bytes of their own, never an
    // acknowledged record nor a frame saying more follows: the owed answer of a parameter
    // request with a known form is told apart from theirs as it comes.
    if (form != AnswerForm::Any || length != 0 || (command != 6 && command != 8))
        return false;
    if (!m_comm || m_comm->owedAnswers().size() != 1 || m_comm->isOwedOverdue()
        || m_comm->isAnswerUnawaited() || m_comm->hasAnswerAhead())
        return false;
    const Comm::OwedAnswer &owed = m_comm->owedAnswers().first();
    return owed.command == 5 && AnswerForm(owed.shape) != AnswerForm::Any;
}

bool DeviceExchange::formsOverlap(AnswerForm a, int entriesA, AnswerForm b, int entriesB)
{
    // The data lengths an answer of each form can have.
    const auto lengths = [](AnswerForm form, int entries) -> std::pair<int, int> {
        constexpr int Open = std::numeric_limits<int>::max();
        switch (form) {
        case AnswerForm::Bitmap:
            if (entries > 0)
                return {(entries + 7) / 8, (entries + 7) / 8};
            break;
        case AnswerForm::Identity: return {6, Open};
        // At least one entry of two bytes: an empty configuration fits no form.
        case AnswerForm::Configuration: return {2, Open};
        case AnswerForm::Word: return {2, 2};
        case AnswerForm::Time: return {4, Open};
        case AnswerForm::Byte: return {1, 1};
        case AnswerForm::Any: break;
        }
        return {0, Open};
    };
    const auto la = lengths(a, entriesA);
    const auto lb = lengths(b, entriesB);
    return la.first <= lb.second && lb.first <= la.second;
}

bool DeviceExchange::owedNeverTakenFor(AnswerForm form, int entries) const
{
    // One answer owed, of a form the request's answer never has; after an overdue or an
    // unawaited answer, what comes may be of any earlier request.
    if (!m_comm || m_comm->owedAnswers().size() != 1 || m_comm->isOwedOverdue()
        || m_comm->isAnswerUnawaited() || m_comm->hasAnswerAhead())
        return false;
    const Comm::OwedAnswer &owed = m_comm->owedAnswers().first();
    const auto owedForm = AnswerForm(owed.shape);
    if (owedForm == AnswerForm::Any || form == AnswerForm::Any)
        return false;
    return !formsOverlap(owedForm, owed.entries, form, entries);
}

void DeviceExchange::keepUnsettledOwed()
{
    // A request went ahead of an owed answer and its caller is gone before telling its
    // answer apart: both may still come, of any form.
    if (!m_comm || !m_comm->hasAnswerAhead())
        return;
    Comm::OwedAnswer request = m_comm->answerAheadOf();
    request.shape = int(AnswerForm::Any);
    m_comm->clearAnswerAhead();
    m_comm->oweAnswer(request);
}

bool DeviceExchange::isAheadOfOwed() const
{
    return m_comm && m_comm->hasAnswerAhead() && m_comm->owesAnswer();
}

void DeviceExchange::owedAnswerCame()
{
    if (!m_comm || !m_comm->hasAnswerAhead())
        return;
    m_comm->clearAnswerAhead();
    m_comm->dropFirstOwedAnswer();
}

void DeviceExchange::answerSettled(bool own)
{
    if (!m_comm || !m_comm->hasAnswerAhead())
        return;
    const Comm::OwedAnswer request = m_comm->answerAheadOf();
    m_comm->clearAnswerAhead();
    m_comm->clearOwedAnswer();
    if (own || !m_comm->isOpen())
        return;
    // A refusal, or no acceptance, may be the earlier request's: this one's answer may
    // still come, and is owed in its place. Nothing shifts by one.
    qCDebug(lcProtocol) << "answer of a request sent ahead of an owed one not told apart:"
                           " its own is owed";
    m_comm->oweAnswer(request);
}

void DeviceExchange::setWaitScale(double scale)
{
    waitScale() = scale > 0 ? scale : 1.0;
}

quint32 DeviceExchange::scaledWait(quint32 ms)
{
    return quint32(std::lround(double(ms) * waitScale()));
}

void DeviceExchange::noteUnanswered(quint32 waitMs)
{
    if (!m_comm)
        return;
    // An answer owed ahead of this request may still come too, before this one's.
    m_comm->clearAnswerAhead();
    if (!m_comm->isOpen())
        return;
    if (m_comm->isPeerSilent()) {
        m_comm->leaveAnswerUnawaited();
        return;
    }
    m_comm->oweAnswer({m_sentCommand, int(m_sentForm), m_sentEntries,
                       QDeadlineTimer(qint64(waitMs) * OwedWaitFactor, Qt::PreciseTimer)});
}

void DeviceExchange::awaitOwedAnswer()
{
    if (!m_comm || !m_comm->owesAnswer())
        return;
    int owed = m_comm->owedAnswers().size();
    const QDeadlineTimer until = m_comm->owedAnswers().last().until;
    m_comm->clearOwedAnswer();
    QPointer<DeviceExchange> self(this);
    char buffer[OrqResponse::MaxData];
    // Whole answers go, continuation frames included.
    for (int n = 0; n <= MaxContinuationFrames * owed; ++n) {
        const qint64 left = until.remainingTime();
        if (left <= 0 || !m_comm || !m_comm->isOpen())
            return;
        quint8 status = 0;
        const int got = readFrame(&status, buffer, OrqResponse::MaxData, quint32(left), false);
        if (!self)
            return;
        if (got == 0 && status == 0) {
            qCDebug(lcProtocol) << "the answer of an earlier request never came";
            if (m_comm) {
                m_comm->missOwedAnswer();
                m_comm->setOwedOverdue(true);
            }
            return;
        }
        qCDebug(lcProtocol) << "late answer of an earlier request dropped: status" << status;
        if (got < 0)
            return;
        if (status != 2 && --owed == 0)
            return;
    }
}

int DeviceExchange::receiveRaw(quint8 *status, char *buffer, quint32 maxLength,
                               quint32 timeoutMs, bool dropLinkOnTimeout)
{
    quint32 waitMs = scaledWait(timeoutMs);
    if (m_comm && m_comm->hasAnswerAhead() && m_comm->owesAnswer() && m_sentCommand != 5)
        return receiveQueryAnswer(status, buffer, maxLength, waitMs, dropLinkOnTimeout);
    if (m_comm && m_comm->hasAnswerAhead() && m_comm->owesAnswer()) {
        // The device answers in order: this request's answer comes after the one owed
        // ahead of it, which may still come as late as it would have been awaited.
        const qint64 owedLeft = m_comm->owedAnswers().first().until.remainingTime();
        waitMs += quint32(qMax(qint64(0), owedLeft));
    }
    QPointer<DeviceExchange> self(this);
    const int n = readFrame(status, buffer, maxLength, waitMs, dropLinkOnTimeout);
    if (!self || !m_comm)
        return n;
    const bool overdue = m_comm->isOwedOverdue();
    m_comm->setOwedOverdue(false);
    if (n == 0 && *status == 0)
        return n;
    if (!m_comm->isAnswerUnawaited())
        return overdue && n >= 0 && *status != 2
            ? lastOfRun(status, buffer, maxLength, n, waitMs) : n;
    // The device answers again after requests that gave up on it owed nothing: this may
    // be one of theirs, with more behind it. All that comes until the link is quiet for a
    // whole wait goes, and this request has no answer.
    m_comm->clearAnswerUnawaited();
    qCDebug(lcProtocol) << "first answer after a silence dropped: status" << *status;
    const QDeadlineTimer until(qint64(waitMs) * QuietDrainFactor, Qt::PreciseTimer);
    char dropped[OrqResponse::MaxData];
    while (m_comm && m_comm->isOpen()) {
        const qint64 left = until.remainingTime();
        if (left <= 0)
            break;
        quint8 droppedStatus = 0;
        const int got = readFrame(&droppedStatus, dropped, OrqResponse::MaxData,
                                  quint32(qMin(left, qint64(waitMs))), false);
        if (!self)
            return -1;
        if (got == 0 && droppedStatus == 0)
            break;
    }
    *status = 0;
    return 0;
}

int DeviceExchange::receiveQueryAnswer(quint8 *status, char *buffer, quint32 maxLength,
                                       quint32 waitMs, bool dropLinkOnTimeout)
{
    QPointer<DeviceExchange> self(this);
    const Comm::OwedAnswer owed = m_comm->owedAnswers().first();
    // The device answers in order: this request's answer comes after the owed one, which
    // may still come as late as it would have been awaited.
    const qint64 owedLeft = qMax(qint64(0), owed.until.remainingTime());
    const QDeadlineTimer until(qint64(waitMs) + owedLeft, Qt::PreciseTimer);
    Comm::OwedAnswer request = m_comm->answerAheadOf();
    request.until = until;
    m_comm->setAnswerAhead(request);
    *status = 0;
    bool owedCame = false;
    bool inOwed = false;
    // A frame either answer may be, until what comes right behind it tells whose it is.
    bool held = false;
    quint8 heldStatus = 0;
    QByteArray heldPayload;
    QDeadlineTimer heldUntil;
    bool heldIsOwn = false;
    const quint32 watch = qBound(quint32(1), waitMs / TrailWatchShare, TrailWatchMs);
    char frame[OrqResponse::MaxData];
    for (int n = 0; n <= MaxContinuationFrames + 1; ++n) {
        const qint64 left = (held && !heldIsOwn ? heldUntil : until).remainingTime();
        if (left <= 0)
            break;
        quint8 frameStatus = 0;
        // Behind a held answer, silence drops nothing: the request was answered.
        const int got = readFrame(&frameStatus, frame, OrqResponse::MaxData, quint32(left),
                                  dropLinkOnTimeout && !held);
        if (!self || !m_comm)
            return got > 0 ? -1 : 0;
        if (got == 0 && frameStatus == 0)
            break;
        if (got < 0) {
            // Neither answer can be told any more: the request's own may still come.
            answerSettled(false);
            *status = 0;
            return -1;
        }
        const QByteArray payload(frame, got);
        const quint8 prefix = got > 0 ? quint8(frame[0]) : 0;
        // Frames saying more follows, and accepted records of the owed form, are the owed
        // answer's, behind a held frame too: the held one is then the query's, never the
        // record behind it.
        const bool ofOwedForm = frameStatus == 2
            || (frameStatus == 1 && prefix != 8
                && answerFits(AnswerForm(owed.shape), payload, 0, owed.entries));
        const bool owedBehindHeld = held && !owedCame && ofOwedForm;
        const bool owedFrame = inOwed || owedBehindHeld || (!owedCame && !held && ofOwedForm);
        if (owedFrame) {
            qCDebug(lcProtocol) << "owed answer of an earlier request dropped: status"
                                << frameStatus;
            inOwed = frameStatus == 2;
            if (!owedCame) {
                owedCame = true;
                m_comm->dropFirstOwedAnswer();
            }
            heldIsOwn = heldIsOwn || owedBehindHeld;
            if (heldIsOwn && !inOwed)
                break;
            continue;
        }
        // "Not acknowledged", a refusal, nothing, or an acknowledgement of another form:
        // either answer's. When another comes right behind it, it was the owed one's.
        const bool eitherAnswer = (frameStatus == 255 && got == 0)
            || (frameStatus == 1 && (got == 0 || prefix == 6 || prefix == 7 || prefix == 8));
        if (eitherAnswer && !owedCame && !held) {
            held = true;
            heldStatus = frameStatus;
            heldPayload = payload;
            heldUntil = QDeadlineTimer(qMin(qint64(watch), until.remainingTime()),
                                       Qt::PreciseTimer);
            continue;
        }
        if (held)
            qCDebug(lcProtocol) << "owed answer of an earlier request dropped: status"
                                << heldStatus;
        // The device answers in order: an owed answer that has not come before this one
        // never will.
        m_comm->clearAnswerAhead();
        m_comm->clearOwedAnswer();
        if (quint32(got) > maxLength) {
            *status = 0;
            return -1;
        }
        if (got > 0)
            memcpy(buffer, frame, size_t(got));
        *status = frameStatus;
        return got;
    }
    if (held) {
        // Nothing right behind it, or the owed answer behind it: this request's. Should it
        // have been the owed one's,
        // this request's own answer is late and comes first, right before the next
        // request's, which is watched for another behind it: awaiting it before the next
        // request would add a whole wait to every device that answers so. A parameter
        // request is never answered without a payload, which is a query's plain answer.
        m_comm->clearAnswerAhead();
        m_comm->clearOwedAnswer();
        if (!heldIsOwn && m_comm->isOpen() && (heldStatus != 1 || !heldPayload.isEmpty()))
            m_comm->setOwedOverdue(true);
        if (quint32(heldPayload.size()) > maxLength)
            return -1;
        if (!heldPayload.isEmpty())
            memcpy(buffer, heldPayload.constData(), size_t(heldPayload.size()));
        *status = heldStatus;
        return heldPayload.size();
    }
    if (owedCame) {
        // Only the owed answer came: this request's is owed as any other.
        m_comm->clearAnswerAhead();
    }
    return 0;
}

int DeviceExchange::lastOfRun(quint8 *status, char *buffer, quint32 maxLength, int n,
                              quint32 waitMs)
{
    QPointer<DeviceExchange> self(this);
    const quint32 watch = qBound(quint32(1), waitMs / TrailWatchShare, TrailWatchMs);
    const quint32 room = qMin(maxLength, quint32(OrqResponse::MaxData));
    char next[OrqResponse::MaxData];
    for (int k = 0; k < MaxTrailingAnswers; ++k) {
        quint8 nextStatus = 0;
        const int got = readFrame(&nextStatus, next, room, watch, false);
        if (!self)
            return -1;
        if (got == 0 && nextStatus == 0)
            return n;
        qCDebug(lcProtocol) << "answer of an earlier request dropped: another came right behind it";
        if (got < 0) {
            *status = 0;
            return -1;
        }
        *status = nextStatus;
        memcpy(buffer, next, size_t(got));
        n = got;
        // Continuation frames follow: they are the caller's to read.
        if (nextStatus == 2)
            return n;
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
    // The link outlives this object, which a nested event loop may delete; the flag is
    // the link's, so that no other object sends on it meanwhile.
    QPointer<DeviceExchange> self(this);
    struct WaitFlag
    {
        QPointer<Comm> link;
        explicit WaitFlag(Comm *c) : link(c) { link->setWaiting(true); }
        ~WaitFlag()
        {
            if (link)
                link->setWaiting(false);
        }
    } waiting(m_comm.data());
    quint8 header[4];
    const int got = m_comm->read(header, 4, int(timeoutMs), dropLinkOnTimeout);
    if (!self || !m_comm)
        return got > 0 ? -1 : 0;
    if (got == 0)
        return 0;
    m_comm->peerAnswered();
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
    QPointer<DeviceExchange> self(this);
    const int n = receiveRaw(&response.status, buffer, OrqResponse::MaxData, timeoutMs,
                             dropLinkOnTimeout);
    if (n > 0)
        response.data = QByteArray(buffer, n);
    else if (self && n == 0 && response.status == 0)
        noteUnanswered(scaledWait(timeoutMs));
    return response;
}

int DeviceExchange::receiveAnswer(quint8 *status, char *buffer, quint32 maxLength,
                                  quint32 timeoutMs, bool dropLinkOnTimeout)
{
    QPointer<DeviceExchange> self(this);
    const int n = receiveRaw(status, buffer, maxLength, timeoutMs, dropLinkOnTimeout);
    // The next request's write would drop an answer still on its way, or the answer
    // would be taken for the next request's: wait for it once more.
    if (!self || n != 0 || *status != 0 || !m_comm || !m_comm->isOpen())
        return n;
    qCDebug(lcProtocol) << "answer late: waiting" << timeoutMs << "ms more";
    const int again = receiveRaw(status, buffer, maxLength, timeoutMs, dropLinkOnTimeout);
    if (self && again == 0 && *status == 0)
        noteUnanswered(scaledWait(timeoutMs));
    return again;
}

bool DeviceExchange::takeOwedAnswer(std::initializer_list<quint8> commands)
{
    if (!m_comm || m_comm->owedAnswers().size() != 1 || m_comm->hasAnswerAhead())
        return false;
    const quint8 owed = m_comm->owedAnswers().first().command;
    if (std::find(commands.begin(), commands.end(), owed) == commands.end())
        return false;
    m_comm->clearOwedAnswer();
    return true;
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
    if (pending.size() != 1 || pending.first().param() != 1 || pending.first().isBuf())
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
                                int entries)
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
        // Every byte in an entry: a lone byte after them is not of a configuration.
        OrqFrame frame;
        QList<OrqParam> decoded;
        int used = 0;
        return frame.setFrame(data) > 0 && frame.toParams(&decoded, nullptr, false, &used) > 0
               && used == data.size();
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
