#ifndef UPDATERECORDER_H
#define UPDATERECORDER_H

#include <QList>
#include <QStringList>

class Update;

// Everything an update job emitted, in order.
class UpdateRecorder
{
public:
    explicit UpdateRecorder(Update *job);

    // The entries after the settings dump and the transport line.
    QStringList steps() const { return logs.mid(3); }

    QStringList events;
    QStringList logs;
    QList<int> progress;
    int done = 0;
    int abort = 0;
};

#endif
