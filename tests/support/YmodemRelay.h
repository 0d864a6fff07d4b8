#ifndef YMODEMRELAY_H
#define YMODEMRELAY_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QTimer>

#include "support/PacedBytes.h"

class EmulatorPty;
class YmodemBootloader;
class YmodemReceiver;

// The line between the tool's serial port and a YMODEM receiver, at a serial line's
// pace both ways, where it goes wrong on purpose: the first copy of one data block
// arrives spoilt, and a stray control byte comes back to the tool as soon as it has
// written the first copy of another frame (ahead of the receiver's own answer).
//
//   YmodemRelay line(115200);
//   line.connectEnds(&pty, &rb);
//   line.strayAfter(2, 0x15);  // a NAK right after block 2
//   line.spoil(3);             // block 3 comes damaged once
class YmodemRelay : public QObject
{
    Q_OBJECT
public:
    // Frame keys: a block by its number (0 the header), or the first end of file.
    static constexpr int EndOfFile = -1;
    static constexpr int Nobody = -2;

    explicit YmodemRelay(int baud, QObject *parent = nullptr);

    void connectEnds(EmulatorPty *pty, YmodemReceiver *rb);
    void connectEnds(EmulatorPty *pty, YmodemBootloader *receiver);
    void strayAfter(int frame, char byte) { strayAfter(frame, QByteArray(1, byte)); }
    // Several bytes at once (two strays back to back).
    void strayAfter(int frame, const QByteArray &bytes)
    {
        m_strayAfter = frame;
        m_stray = bytes;
    }
    // A receiver slow to write blocks of 1024 bytes: its answers to them (and what it
    // says while such a block is the last it got) go on the line this much later.
    void delayBlockAnswers(int ms) { m_answerDelayMs = ms; }
    void spoil(int block) { m_spoil = block; }
    // Whether the line did what it was asked.
    bool strayed() const { return m_strayDone; }
    bool spoilt() const { return m_spoilDone; }

public slots:
    void fromTool(const QByteArray &bytes);
    void fromReceiver(const QByteArray &bytes);

signals:
    void toReceiver(const QByteArray &bytes);
    void toTool(const QByteArray &bytes);

private:
    void enqueue(PacedBytes &queue, const QByteArray &bytes);
    void pump();
    // Follows the tool's frames as it writes them; spoils and strays on the way.
    QByteArray pass(QByteArray bytes);

    int m_baud;
    QElapsedTimer m_clock;
    QTimer m_pacer;
    PacedBytes m_inbound;
    PacedBytes m_outbound;
    QByteArray m_frame;
    int m_frameLength = 0;
    QSet<int> m_framesSeen;
    int m_strayAfter = Nobody;
    QByteArray m_stray;
    int m_answerDelayMs = 0;
    bool m_lastWasBlock = false;
    int m_spoil = Nobody;
    bool m_strayDone = false;
    bool m_spoilDone = false;
};

#endif
