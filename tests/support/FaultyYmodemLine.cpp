#include "support/FaultyYmodemLine.h"

#include <QTimer>

#include "link/CommSerial.h"
#include "support/EmulatorPty.h"
#include "support/YmodemReceiver.h"
#include "tools/YmodemUpdate.h"

FaultyYmodemLine::Outcome FaultyYmodemLine::send(const QString &path)
{
    Outcome o;
    EmulatorPty pty(nullptr);
    if (!pty.isValid())
        return o;
    CommSerial port(pty.slaveName());
    if (!port.open())
        return o;
    YmodemReceiver rb;
    m_relay.connectEnds(&pty, &rb);
    // Once the sender has switched the line's speed (which empties its input).
    QTimer::singleShot(300, &rb, [&rb]() { rb.start(); });

    YmodemUpdate job(&port, path);
    QObject::connect(&job, &YmodemUpdate::printDialog, [&](const QString &t) { o.log << t; });
    QObject::connect(&job, &YmodemUpdate::updateDone, [&]() { ++o.done; });
    QObject::connect(&job, &YmodemUpdate::updateAbort, [&]() { ++o.aborted; });
    job.run(false);

    // A receiver that got the whole batch ends at once; one left waiting is stopped.
    rb.waitFinished(o.done ? 5000 : 200);
    o.receiverExit = rb.exitCode();
    rb.kill();
    o.received = rb.file();
    o.receiverErrors = rb.errorOutput();
    return o;
}
