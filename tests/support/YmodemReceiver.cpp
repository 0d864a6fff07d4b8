/*
 * Runs lrzsz's `rb` as a child process and joins its standard streams to a link: feed() writes to
 * its input, and its output leaves as toSender. The process works in a temporary directory, where
 * file() looks for the result. Its output arrives through the event loop, so waitFinished() keeps
 * a loop turning instead of blocking.
 */
#include "support/YmodemReceiver.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

#include "support/DeviceEmulator.h"
#include "support/EmulatorComm.h"
#include "support/EmulatorPty.h"

QString YmodemReceiver::program()
{
    // Debian installs lrzsz's receiver as rb; some systems prefix it.
    for (const char *name : {"rb", "lrb"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

YmodemReceiver::YmodemReceiver(QObject *parent) : QObject(parent)
{
    m_process.setWorkingDirectory(m_dir.path());
    connect(&m_process, &QProcess::readyReadStandardOutput, this, [this]() {
        const QByteArray bytes = m_process.readAllStandardOutput();
        m_out.append(bytes);
        emit toSender(bytes);
    });
    connect(&m_process, &QProcess::readyReadStandardError, this,
            [this]() { m_stderr.append(m_process.readAllStandardError()); });
}

YmodemReceiver::~YmodemReceiver()
{
    kill();
}

void YmodemReceiver::attach(EmulatorPty *pty)
{
    connect(pty, &EmulatorPty::bytesFromTool, this, &YmodemReceiver::feed);
    connect(this, &YmodemReceiver::toSender, pty, &EmulatorPty::writeToTool);
}

void YmodemReceiver::attach(EmulatorComm *comm)
{
    connect(comm, &EmulatorComm::written, this, &YmodemReceiver::feed);
    connect(this, &YmodemReceiver::toSender, comm, &EmulatorComm::inject);
}

bool YmodemReceiver::start()
{
    const QString rb = program();
    if (rb.isEmpty())
        return false;
    // Binary, quiet, and the shortest time-out rb allows (1 s between its 'C's).
    m_process.start(rb, {QStringLiteral("-b"), QStringLiteral("-q"), QStringLiteral("-t"),
                         QStringLiteral("10")});
    // Blocks for up to 3 s, and gives false when the process has not started by then.
    return m_process.waitForStarted(3000);
}

void YmodemReceiver::feed(const QByteArray &bytes)
{
    // Recorded even when rb is not running, in which case the bytes go no further.
    m_in.append(bytes);
    if (isRunning())
        m_process.write(bytes);
}

bool YmodemReceiver::waitFinished(int timeoutMs)
{
    // Keep the event loop turning: the bytes between rb and the tool travel on it.
    QDeadlineTimer deadline(timeoutMs);
    while (isRunning() && !deadline.hasExpired()) {
        QEventLoop loop;
        // Ends each turn after 10 ms, so that the process state and the deadline are looked at
        // again even when nothing happens.
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return !isRunning();
}

bool YmodemReceiver::hasExited()
{
    if (isRunning())
        m_process.waitForFinished(0);
    return !isRunning();
}

void YmodemReceiver::route(const QByteArray &bytes, DeviceEmulator *device)
{
    // The bytes that find rb ended go to the device themselves. rb must already be running when
    // the first bytes arrive after handOver(), or the flag is cleared at once.
    if (m_handedOver && hasExited())
        m_handedOver = false;
    if (m_handedOver)
        feed(bytes);
    else if (device)
        device->feed(bytes);
}

int YmodemReceiver::exitCode() const
{
    // A crash or a kill() has no exit code of its own, so it reads -1 like a process still
    // running.
    if (isRunning() || m_process.exitStatus() != QProcess::NormalExit)
        return -1;
    return m_process.exitCode();
}

void YmodemReceiver::kill()
{
    if (!isRunning())
        return;
    m_process.kill();
    m_process.waitForFinished(2000);
}

QByteArray YmodemReceiver::file() const
{
    QFile f(m_dir.filePath(QString::fromLatin1(FileName)));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}
