#ifndef FAULTYYMODEMLINE_H
#define FAULTYYMODEMLINE_H

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "support/YmodemRelay.h"

// The tool's YMODEM sender on a serial link at 115200 baud to lrzsz's rb (or to a
// bootloader's receiver), the line between them at its own pace and going wrong
// where the relay is told to.
//
//   FaultyYmodemLine line;
//   line.relay().strayAfter(2, 0x15);
//   line.relay().spoil(3);
//   const FaultyYmodemLine::Outcome o = line.send(path);
class FaultyYmodemLine
{
public:
    static constexpr int Baud = 115200;

    struct Outcome
    {
        QStringList log;
        int done = 0;
        int aborted = 0;
        int receiverExit = -1; // -1: the receiver had not ended on its own
        QByteArray received;   // what the receiver took
        QByteArray receiverErrors;
    };

    FaultyYmodemLine() : m_relay(Baud) {}
    YmodemRelay &relay() { return m_relay; }
    // The far end is a YmodemBootloader that answers each end of file this much later,
    // not rb.
    void toBootloader(int endOfFileAnswerMs)
    {
        m_bootloader = true;
        m_endOfFileAnswerMs = endOfFileAnswerMs;
    }
    // Runs the whole transfer; rb is stopped once the sender has given up.
    Outcome send(const QString &path);

private:
    Outcome sendToBootloader(const QString &path);

    YmodemRelay m_relay;
    bool m_bootloader = false;
    int m_endOfFileAnswerMs = 0;
};

#endif
