// The time of a whole XCP update on the emulated bootloader, with the checks that
// every answer was its command's own (GET_STATUS after each segment's erase and
// programming and after the end of programming) and the read-back of an image sent in
// clear, against the same update without them. Each command takes the given time in
// the bootloader, as a Bluetooth LE round trip does.
//
//   bench_xcp_checks [image bytes] [answer delay ms] [rounds]   (default 2000 2 3)

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

#include "support/SRecordText.h"
#include "support/XcpBench.h"
#include "tools/bootloader/Update.h"

namespace {
// Two segments, three quarters of the bytes in the first.
QByteArray image(int size)
{
    QByteArray text;
    const int first = size * 3 / 4;
    for (int at = 0; at < size; at += 16) {
        const int n = qMin(16, size - at);
        QByteArray data(n, '\0');
        for (int i = 0; i < n; ++i)
            data[i] = char((at + i) * 13 + 7);
        const quint32 base = at < first ? 0x08000000u + quint32(at)
                                        : 0x08010000u + quint32(at - first);
        text += sRecord('3', base, data) + "\n";
    }
    return text + "S70500000000FA\n";
}

// Milliseconds of one update, or -1 when it did not end done with the image.
qint64 run(const QString &path, int delayMs, bool checks, bool enciphered, int *commands)
{
    XcpBench bench;
    bench.boot.answerDelayMs = delayMs;
    bench.boot.ctoPgmLen = 8;
    auto *job = new Update(1, path, &bench.address, enciphered);
    job->setStepChecks(checks);
    bool done = false;
    QObject::connect(job, &Update::updateDone, [&done, job]() {
        done = true;
        job->deleteLater();
    });
    QObject::connect(job, &Update::updateAbort, job, &QObject::deleteLater);
    QElapsedTimer clock;
    clock.start();
    job->run();
    const qint64 ms = clock.elapsed();
    *commands = bench.boot.commands.size();
    return done ? ms : -1;
}
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*.debug=false"));
    const int size = argc > 1 ? qMax(16, QByteArray(argv[1]).toInt()) : 2000;
    const int delayMs = argc > 2 ? qMax(0, QByteArray(argv[2]).toInt()) : 2;
    const int rounds = argc > 3 ? qMax(1, QByteArray(argv[3]).toInt()) : 3;
    QTextStream out(stdout);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString path = dir.filePath("image.srec");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(image(size)) < 0)
        return 1;
    f.close();

    out << "image of " << size << " bytes in 2 segments, packets of 8 bytes, each command "
        << delayMs << " ms; median of " << rounds << " rounds\n";
    out << qSetFieldWidth(34) << Qt::left << "" << qSetFieldWidth(20) << "without checks"
        << "with checks" << qSetFieldWidth(0) << "ratio\n";
    bool failed = false;
    for (bool enciphered : {true, false}) {
        qint64 median[2] = {};
        int commands[2] = {};
        for (bool checks : {false, true}) {
            QList<qint64> times;
            for (int r = 0; r < rounds; ++r)
                times << run(path, delayMs, checks, enciphered, &commands[checks]);
            std::sort(times.begin(), times.end());
            failed = failed || times.first() < 0;
            median[checks] = times.at(times.size() / 2);
        }
        const QString label = enciphered ? "enciphered (answers checked)"
                                         : "in clear (checked and read back)";
        auto cell = [&](bool checks) {
            return QString("%1 ms, %2 cmds").arg(median[checks]).arg(commands[checks]);
        };
        out << qSetFieldWidth(34) << label << qSetFieldWidth(20) << cell(false) << cell(true)
            << qSetFieldWidth(0)
            << QString::number(double(median[1]) / double(qMax<qint64>(1, median[0])), 'f', 2)
            << "\n";
        out.flush();
    }
    if (failed)
        out << "an update did not end done with the image\n";
    return failed ? 1 : 0;
}
