#include "UpdateRecorder.h"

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
