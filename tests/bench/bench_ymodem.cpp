// The YMODEM transfer of the tool against lrzsz's own sender (`sz --ymodem -k`), each to
// rb over the same line paced at 115200 baud, with the time the bytes alone take on
// that line. Times run from rb's start to its end, so both include rb's own waits.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "link/CommSerial.h"
#include "support/EmulatorPty.h"
#include "support/YmodemReceiver.h"
#include "support/YmodemRelay.h"
#include "tools/YmodemUpdate.h"

namespace {
constexpr int Baud = 115200;

QByteArray image(int size)
{
    QByteArray bytes(size, '\0');
    quint32 x = 0x2545F491u;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = char(x);
    }
    return bytes;
}

// Milliseconds from rb's start to its end, -1 when the file did not arrive whole.
qint64 ours(const QString &path, const QByteArray &content)
{
    EmulatorPty pty(nullptr);
    CommSerial port(pty.slaveName());
    if (!pty.isValid() || !port.open())
        return -1;
    YmodemReceiver rb;
    YmodemRelay line(Baud);
    line.connectEnds(&pty, &rb);
    QElapsedTimer clock;
    // Once the sender has switched the line's speed (which empties its input).
    QTimer::singleShot(300, &rb, [&]() {
        clock.start();
        rb.start();
    });
    YmodemUpdate job(&port, path);
    job.run(false);
    if (!rb.waitFinished(10000) || rb.exitCode() != 0 || rb.file() != content)
        return -1;
    return clock.elapsed();
}

qint64 lrzsz(const QString &sz, const QString &path, const QByteArray &content)
{
    YmodemReceiver rb;
    YmodemRelay line(Baud);
    QProcess sender;
    QObject::connect(&sender, &QProcess::readyReadStandardOutput, &line,
                     [&]() { line.fromTool(sender.readAllStandardOutput()); });
    QObject::connect(&line, &YmodemRelay::toTool, &sender,
                     [&](const QByteArray &bytes) { sender.write(bytes); });
    QObject::connect(&line, &YmodemRelay::toReceiver, &rb, &YmodemReceiver::feed);
    QObject::connect(&rb, &YmodemReceiver::toSender, &line, &YmodemRelay::fromReceiver);
    QElapsedTimer clock;
    clock.start();
    if (!rb.start())
        return -1;
    sender.start(sz, {QStringLiteral("--ymodem"), QStringLiteral("-k"), QStringLiteral("-q"), path});
    if (!sender.waitForStarted(3000))
        return -1;
    if (!rb.waitFinished(60000) || rb.exitCode() != 0 || rb.file() != content)
        return -1;
    const qint64 ms = clock.elapsed();
    sender.waitForFinished(3000);
    return ms;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString sz = QStandardPaths::findExecutable(QStringLiteral("sz"));
    if (YmodemReceiver::program().isEmpty() || sz.isEmpty()) {
        std::fprintf(stderr, "lrzsz's rb and sz are needed\n");
        return 1;
    }
    QList<int> sizes = {3000, 65536};
    if (argc > 1)
        sizes = {QByteArray(argv[1]).toInt()};
    const int rounds = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 1;
    QTemporaryDir dir;
    std::printf("%10s %12s %12s %8s %12s\n", "bytes", "tool ms", "sz -k ms", "ratio", "line ms");
    for (const int size : sizes) {
        const QByteArray content = image(size);
        // sz sends the file under its own name: the one rb is looked at for.
        const QString path = dir.filePath(QString::fromLatin1(YmodemReceiver::FileName));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != size)
            return 1;
        f.close();
        for (int r = 0; r < rounds; ++r) {
            const qint64 tool = ours(path, content);
            const qint64 theirs = lrzsz(sz, path, content);
            // Every block's 5 bytes of framing, padding to its size, the header and the
            // closing block, at 10 bits a byte.
            const int blocks = (size + 1023) / 1024;
            const qint64 lineMs = qint64(blocks * 1029 + 2 * 133) * 10 * 1000 / Baud;
            std::printf("%10d %12lld %12lld %8.2f %12lld\n", size, static_cast<long long>(tool),
                        static_cast<long long>(theirs),
                        theirs > 0 && tool > 0 ? double(tool) / double(theirs) : 0.0,
                        static_cast<long long>(lineMs));
        }
    }
    return 0;
}
