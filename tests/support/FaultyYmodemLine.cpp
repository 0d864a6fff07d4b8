#include "support/FaultyYmodemLine.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include "link/CommSerial.h"
#include "support/EmulatorPty.h"
#include "support/YmodemBootloader.h"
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
    YmodemBootloader bootloader;
    // Once the sender has switched the line's speed (which empties its input).
    if (m_bootloader) {
        bootloader.setEndOfFileAnswerMs(m_endOfFileAnswerMs);
        m_relay.connectEnds(&pty, &bootloader);
        QTimer::singleShot(300, &bootloader, [&bootloader]() { bootloader.start(); });
    } else {
        m_relay.connectEnds(&pty, &rb);
        QTimer::singleShot(300, &rb, [&rb]() { rb.start(); });
    }

    YmodemUpdate job(&port, path);
    QObject::connect(&job, &YmodemUpdate::printDialog, [&](const QString &t) { o.log << t; });
    QObject::connect(&job, &YmodemUpdate::updateDone, [&]() { ++o.done; });
    QObject::connect(&job, &YmodemUpdate::updateAbort, [&]() { ++o.aborted; });
    job.run(false);

    if (m_bootloader) {
        // The closing block's answer may still be on its way.
        QDeadlineTimer deadline(o.done ? 2000 : 0);
        while (!bootloader.hasEnded() && !deadline.hasExpired()) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
        o.receiverExit = bootloader.hasEnded() ? 0 : -1;
        o.received = bootloader.file();
        o.receiverErrors = bootloader.fault().toUtf8();
        return o;
    }
    // A receiver that got the whole batch ends at once; one left waiting is stopped.
    rb.waitFinished(o.done ? 5000 : 200);
    o.receiverExit = rb.exitCode();
    rb.kill();
    o.received = rb.file();
    o.receiverErrors = rb.errorOutput();
    return o;
}
