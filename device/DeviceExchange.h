#ifndef DEVICEEXCHANGE_H
#define DEVICEEXCHANGE_H

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <initializer_list>

#include "device/OrqParam.h"
#include "device/OrqResponse.h"

class Comm;

// Requests to one device and the answers that belong to them: the request frames, the
// waits, the answers a link still owes an earlier request, and the forms an answer must
// have to be taken for a request's. A nested event loop may delete the owner meanwhile:
// every call returns as soon as this object is gone.
class DeviceExchange : public QObject
{
    Q_OBJECT
public:
    // A device streaming continuation frames must not hold a request for ever.
    static constexpr int MaxContinuationFrames = 1024;
    // The 16-bit length field of a request frame.
    static constexpr int MaxPayloadLength = 0xFFFF;

    DeviceExchange(Comm *comm, QObject *parent);
    ~DeviceExchange() override;

    Comm *comm() const;

    // One request frame; the payload length, -1 when it did not go out.
    int sendCommand(quint8 command, const char *payload, quint32 length);
    // One frame, as it comes: an answer that does not come is not awaited before the next
    // request (for a request that may go unanswered).
    int receiveRaw(quint8 *status, char *buffer, quint32 maxLength, quint32 timeoutMs,
                   bool dropLinkOnTimeout);
    // The answer to the request just sent: one that does not come within the wait on a
    // link still open is awaited before the next request goes, and dropped.
    OrqResponse receive(quint32 timeoutMs, bool dropLinkOnTimeout);
    // receiveRaw for the answer to the request just sent, which stays that request's when
    // it is late: on a link still open it is awaited as long again before the caller
    // sends anything else, and then, as receive's, before the next request.
    int receiveAnswer(quint8 *status, char *buffer, quint32 maxLength, quint32 timeoutMs,
                      bool dropLinkOnTimeout);
    // The answer the link still owes an earlier request of one of these commands becomes
    // the caller's, to be read after its next request instead of awaited and dropped
    // before it: true when one was.
    bool takeOwedAnswer(std::initializer_list<quint8> commands);

    // Every wait for a device's answer lasts `scale` times the time its caller gives.
    static void setWaitScale(double scale);
    static quint32 scaledWait(quint32 ms);

    // What the answer to a command 5 request holds, by what the request asks.
    enum class AnswerForm {
        Any,           // not used by the caller
        Bitmap,        // a write: one bit per entry of the frame
        Identity,      // an identity record
        Configuration, // every parameter, as one frame
        Word,          // 2 bytes
        Time,          // 4 bytes, or more: the first four are the time
        Byte           // 1 byte
    };
    static AnswerForm answerFormOf(const QList<OrqParam> &pending);
    // Whether an answer of one form can ever be taken for one of the other.
    static bool formsOverlap(AnswerForm a, int entriesA, AnswerForm b, int entriesB);
    // Whether the answer that closed a request frame can be that frame's: an acceptance of
    // the form the request asks for, or a refusal. `collected` holds it after what the
    // frames before collected (`dataBefore` bytes of data).
    static bool answerFits(AnswerForm form, const QByteArray &collected, int dataBefore,
                           int entries);
    // sendCommand for a request whose answer has `form` (`entries` for a write) and is
    // awaited `timeoutMs`: an answer owed by an earlier request that can never be taken
    // for this one's is not awaited before it goes. The caller refuses it should it come
    // (owedAnswerCame), then tells whether it took the request's own (answerSettled).
    int sendRequest(quint8 command, const char *payload, quint32 length, AnswerForm form,
                    int entries, quint32 timeoutMs);
    // The request just sent went ahead of an owed answer that has not come yet.
    bool isAheadOfOwed() const;
    // An answer that does not fit the request just sent came and was dropped.
    void owedAnswerCame();
    // The request's answer is over: `own` when an acceptance of its form was taken.
    void answerSettled(bool own);
    // Answer data held by a collected answer, without its acknowledgement prefix.
    static QByteArray answerData(const QByteArray &collected);
    static int answerDataLength(const QByteArray &collected);

private:
    // receiveRaw with the wait as it stands.
    int readFrame(quint8 *status, char *buffer, quint32 maxLength, quint32 waitMs,
                  bool dropLinkOnTimeout);
    // The answer `n` bytes long just read for a request that followed an overdue owed
    // answer may be that one: when another frame comes right behind it, that one is the
    // request's. The device answers in order, so the last of such a run is the request's.
    int lastOfRun(quint8 *status, char *buffer, quint32 maxLength, int n, quint32 waitMs);
    // The request just sent got no answer within `waitMs` on a link still open: its answer
    // may still come, and the next request first waits for it.
    void noteUnanswered(quint32 waitMs);
    // Waits for the answers the device still owes earlier requests, and drops them.
    void awaitOwedAnswer();

    // A query whose answer the owed answer of a parameter request is told apart from by
    // its frames: sent at once, read with receiveQueryAnswer.
    bool queryTellsOwedApart(quint8 command, quint32 length, AnswerForm form) const;
    // receiveRaw for such a query: the owed answer's frames, should they come first, are
    // dropped, and the first frame that is not the owed answer's is the query's. A frame
    // either answer may be is the owed one's when another comes right behind it.
    int receiveQueryAnswer(quint8 *status, char *buffer, quint32 maxLength, quint32 waitMs,
                           bool dropLinkOnTimeout);
    // Whether the answer the link owes can never be taken for a request of this form.
    bool owedNeverTakenFor(AnswerForm form, int entries) const;
    // A request sent ahead of an owed answer whose caller never settled it.
    void keepUnsettledOwed();

    QPointer<Comm> m_comm;
    // The last request sent, and the form of its answer.
    quint8 m_sentCommand = 0;
    AnswerForm m_sentForm = AnswerForm::Any;
    int m_sentEntries = 0;
};

#endif
