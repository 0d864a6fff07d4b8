#ifndef UPDATERECORDER_H
#define UPDATERECORDER_H

#include <QList>
#include <QMap>
#include <QStringList>
#include <memory>

class Update;

// Everything an update job emitted, in order.
class UpdateRecorder
{
public:
    explicit UpdateRecorder(Update *job);

    // Runs `job` to its end, recorded; the receiver of its last signal deletes it, as
    // the updater does. Its time goes to `elapsedMs`.
    static std::unique_ptr<UpdateRecorder> run(Update *job, qint64 *elapsedMs);

    // The entries after the settings dump and the transport line.
    QStringList steps() const { return logs.mid(3); }

    QStringList events;
    QStringList logs;
    QList<int> progress;
    int done = 0;
    int abort = 0;
};

// A bootloader's memory as contiguous runs "address:bytes", so that a difference reads.
QString memoryRuns(const QMap<quint32, quint8> &memory);

#endif
