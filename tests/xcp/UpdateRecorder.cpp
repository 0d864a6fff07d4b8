/*
 * Records an update job's signals in separate lists and counters and also in one common list that
 * keeps their order across kinds, and prints a memory map as text for comparison.
 */
#include "UpdateRecorder.h"

#include <QElapsedTimer>

#include "tools/bootloader/Update.h"

UpdateRecorder::UpdateRecorder(Update *job)
{
    QObject::connect(job, &Update::printDialog, [this](const QString &t) {
        logs.append(t);
        events.append("log:" + t);
    });
    QObject::connect(job, &Update::updateProgressBar, [this](int v) {
        progress.append(v);
        events.append(QString("progress:%1").arg(v));
    });
    QObject::connect(job, &Update::updateDone, [this]() {
        ++done;
        events.append("done");
    });
    QObject::connect(job, &Update::updateAbort, [this]() {
        ++abort;
        events.append("abort");
    });
}

std::unique_ptr<UpdateRecorder> UpdateRecorder::run(Update *job, qint64 *elapsedMs)
{
    auto recorder = std::make_unique<UpdateRecorder>(job);
    // Connected after the recorder's own slots, and Qt calls slots in connection order: the last
    // signal is recorded before the job goes. The job must therefore be on the heap and not be
    // used after run().
    QObject::connect(job, &Update::updateDone, [job]() { delete job; });
    QObject::connect(job, &Update::updateAbort, [job]() { delete job; });
    QElapsedTimer clock;
    clock.start();
    job->run();
    *elapsedMs = clock.elapsed();
    return recorder;
}

QString memoryRuns(const QMap<quint32, quint8> &memory)
{
    QStringList runs;
    quint32 next = 0;
    for (auto it = memory.constBegin(); it != memory.constEnd(); ++it) {
        // The map iterates by rising address, so a gap starts a new run: 01 at 0x100, ab at 0x101
        // and 05 at 0x200 give "100:01ab 200:05". The isEmpty() test covers a first byte at
        // address 0, which equals the initial next.
        if (runs.isEmpty() || it.key() != next)
            runs.append(QString::number(it.key(), 16) + ':');
        runs.last() += QString("%1").arg(it.value(), 2, 16, QLatin1Char('0'));
        next = it.key() + 1;
    }
    return runs.join(' ');
}
