#ifndef EMULATEDMODEM_H
#define EMULATEDMODEM_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>

class DeviceEmulator;

// A cellular modem behind the emulated device: command 0xF2 prepares it, command 6
// feeds its serial port and command 7 returns what it sent back, a few bytes per
// poll. It speaks the AT file-system commands (AT, AT+CFSINIT, AT+CFSTERM,
// AT+CFSGFIS, AT+CFSRFILE, AT+CFSDFILE, AT+CFSWFILE) over a small in-memory file
// system, and can install staged MQTT files on system sub-command 0xF0.
class EmulatedModem : public QObject
{
    Q_OBJECT
public:
    struct Behaviour
    {
        int outputChunk = 16;       // bytes handed out per command-7 poll
        QList<int> outputPattern;   // when set, the bytes per poll cycle through these
        int latencyPolls = 1;       // empty polls before each answer starts
        int ignoredPings = 0;       // this many "AT" get no answer
        bool initAnswersError = false;
        bool silent = false;        // the modem never answers
        bool answerEnter = true;    // the device answers command 0xF2
        QByteArray omitOkAfter;     // answers to commands starting so lack their final OK
        int readLengthDelta = 0;    // added to the length that +CFSRFILE announces
        int pauseBeforeResult = 0;  // empty polls between an answer's body and its OK/ERROR
        bool refuseDelete = false;  // AT+CFSDFILE answers ERROR and keeps the file
        int readDataDelta = 0;      // bytes added to (or cut from the end of) +CFSRFILE data
        int presenceErrors = 0;     // this many AT+CFSGFIS answer ERROR, the file there or not
        int deviceBuffer = 0;       // >0: longer command-6 frames are refused (status 255)
    };

    explicit EmulatedModem(DeviceEmulator *device, QObject *parent = nullptr);

    Behaviour &behaviour() { return m_behaviour; }
    QMap<QByteArray, QByteArray> &files() { return m_files; }

    // Answers system sub-command 0xF0 (command 5): installs "buffer<name>" as <name>
    // and reports the bits of `failMask` that were asked for. A non-empty `answer`
    // replaces the answer data.
    void enableInstall(quint8 failMask = 0, const QByteArray &answer = QByteArray());

    // AT command lines received (without their carriage return).
    const QList<QByteArray> &commands() const { return m_commands; }
    QList<QByteArray> commandsStartingWith(const QByteArray &prefix) const;
    // Payload sizes of the command-6 frames that carried file data.
    const QList<int> &dataPieces() const { return m_pieces; }
    // Install masks received.
    const QList<quint8> &installs() const { return m_installs; }
    int enterCount() const { return m_enterCount; }
    int uartFrames() const { return m_uartFrames; }
    void clearLog();

private:
    void feed(const QByteArray &bytes);
    void run(const QByteArray &line);
    void answer(const QByteArray &text, const QByteArray &line);
    QByteArray poll();

    DeviceEmulator *m_device;
    Behaviour m_behaviour;
    QMap<QByteArray, QByteArray> m_files;
    QByteArray m_line;
    // Answer parts still to hand out, each after its count of empty polls.
    struct Part
    {
        int emptyPolls;
        QByteArray bytes;
    };
    QList<Part> m_output;
    QByteArray m_downloadName;
    int m_downloadLeft = 0;
    QByteArray m_downloadCommand;
    QList<QByteArray> m_commands;
    QList<int> m_pieces;
    QList<quint8> m_installs;
    int m_enterCount = 0;
    int m_uartFrames = 0;
    int m_pollsWithBytes = 0;
};

#endif
