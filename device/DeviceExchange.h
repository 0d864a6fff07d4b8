#ifndef DEVICEEXCHANGE_H
#define DEVICEEXCHANGE_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include "device/OrqParam.h"
#include "device/OrqResponse.h"

class Comm;

// Requests to one device and the answers that belong to them. The device answers in
// order, and its answers carry neither the command nor a sequence number: an answer is
// the request's when it comes whole within that request's wait. One that does not (none,
// cut, or not of the form the request asks for) leaves the link out of step, and before
// any other request goes on it the exchange puts it back in step (stepBack): an answer is
// never taken for a request by its timing or its form alone.
// A nested event loop may delete the owner meanwhile: every call returns as soon as this
// object is gone.
class DeviceExchange : public QObject
{
    Q_OBJECT
public:
    // A device streaming continuation frames must not hold a request for ever.
    static constexpr int MaxContinuationFrames = 1024;
    // The 16-bit length field of a request frame.
    static constexpr int MaxPayloadLength = 0xFFFF;
    // How long the step-back awaits the identity record, beside the lost request's wait.
    static constexpr quint32 IdentityWaitMs = 2000;
    // Buffer size questions the step-back adds at most, one each time a question is asked
    // again while its answer may still come. Past it the questions start afresh.
    static constexpr int MaxExtraSizes = 4;
    // The most frames an identity answer takes: its record is a few tens of bytes, which
    // a device may still send in continuation frames of a few bytes each.
    static constexpr int MaxIdentityFrames = 16;

    DeviceExchange(Comm *comm, QObject *parent);
    ~DeviceExchange() override;

    Comm *comm() const;

    // What the answer to a command 5 request holds, by what the request asks.
    enum class AnswerForm {
        Any,           // no form of its own
        Bitmap,        // a write: one bit per entry of the frame
        Identity,      // an identity record
        Configuration, // every parameter, as one frame
        Word,          // 2 bytes
        Time,          // 4 bytes, or more: the first four are the time
        Byte           // 1 byte
    };

    // One request frame; the payload length, -1 when it did not go out. On a link out of
    // step the step-back runs first; when it fails the request does not go and
    // stepBackFailed() tells so (outOfStepText() says it to the user).
    int sendCommand(quint8 command, const char *payload, quint32 length);
    int sendCommand(quint8 command, const QByteArray &payload);
    // sendCommand for a command 5 request whose answer has `form`.
    int sendRequest(quint8 command, const char *payload, quint32 length, AnswerForm form);
    // The last sendCommand did not go: the link could not be put back in step.
    bool stepBackFailed() const { return m_stepBackFailed; }
    // The user-visible error of a request that could not go for that; whether a retry can
    // put the link back in step.
    static QString outOfStepText(bool retryCanWork = true);
    // The user-visible error of a request refused because a device of another model
    // answers on the link.
    static QString otherDeviceText();
    // outOfStepText (or otherDeviceText) for the last step-back that failed.
    QString stepBackFailedText() const;

    // One frame of the answer to the request just sent, as it comes. None within the
    // wait, or a cut one, on a link still open leaves the link out of step.
    int receiveRaw(quint8 *status, char *buffer, quint32 maxLength, quint32 timeoutMs,
                   bool dropLinkOnTimeout);
    OrqResponse receive(quint32 timeoutMs, bool dropLinkOnTimeout);
    // The caller's check of its request's answer failed (it is not of the request's form,
    // or it stopped short): the pairing is no longer known and the link is out of step.
    void answerMisfit();

    // The page identified the device: the buffer size and identity answers, as their
    // frames came, are what the step-back takes as its answer on this link.
    void noteIdentified(const QByteArray &bufferSizeFrames, const QByteArray &identityFrames);
    // The frame bytes an answer of `status` carrying `payload` has on this link.
    QByteArray frameBytes(quint8 status, const QByteArray &payload) const;
    // A frame of a link: its type, the command or status, the payload's length and itself.
    static QByteArray frameOf(quint8 linkType, quint8 code, const QByteArray &payload);
    // The request frame of an identity read (command 5, system sub-command 2).
    static QByteArray identityRequestPayload();

    // Every wait for a device's answer lasts `scale` times the time its caller gives.
    static void setWaitScale(double scale);
    static quint32 scaledWait(quint32 ms);

    static AnswerForm answerFormOf(const QList<OrqParam> &pending);
    // Whether the collected answer of a request frame is that frame's own: an acceptance
    // of the form the request asks for, or a refusal. `collected` holds it after what the
    // frames before collected (`dataBefore` bytes of data). A configuration is checked
    // whole against the ids the page knows (`knownIds`: id -> buffered).
    static bool answerFits(AnswerForm form, const QByteArray &collected, int dataBefore,
                           int entries, const QMap<quint8, bool> &knownIds = {});
    // Answer data held by a collected answer, without its acknowledgement prefix.
    static QByteArray answerData(const QByteArray &collected);
    static int answerDataLength(const QByteArray &collected);

private:
    // Writes one request frame as it stands.
    bool writeFrame(quint8 command, const char *payload, quint32 length);
    // Puts a link out of step back in step (see StepBack). False when it is not.
    bool stepBack();
    // Whether the last frames of an answer are the identity answer the link knows.
    bool isIdentityAnswer(const QList<QByteArray> &frames) const;
    // An identity read's answer, its frames whole within their wait: what the link knows
    // of a device of the same model.
    void learnIdentity(const QList<QByteArray> &frames);
    // One frame as it comes, with the wait as it stands.
    int readFrame(quint8 *status, char *buffer, quint32 maxLength, quint32 waitMs,
                  bool dropLinkOnTimeout);
    // The request just sent lost its answer (`waitMs` was its wait).
    void noteLost(quint32 waitMs);

    QPointer<Comm> m_comm;
    // The last request sent was an identity read.
    bool m_sentIdentity = false;
    // The last frames of the answer being read (at most an identity answer's), and how
    // many it has had.
    QList<QByteArray> m_answerFrames;
    int m_answerFrameCount = 0;
    bool m_stepBackFailed = false;
    bool m_retryCanWork = true;
    // The last step-back that failed was answered by a device of another model.
    bool m_otherDevice = false;
    quint32 m_lastWaitMs = 0;
};

#endif
