#ifndef FIRMWAREJOB_H
#define FIRMWAREJOB_H

#include <QObject>
#include <QString>

// One firmware transfer started from the updater, whatever its bootloader: what it
// tells while it runs and how it ends. Its run is synchronous and emits updateDone or
// updateAbort as its very last act, so a receiver may delete the job there.
class FirmwareJob : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Reads and checks the image, so that a device is only sent to its bootloader for
    // a file that can be sent. A failure ends the job as its run would: updateAbort is
    // its last act.
    virtual bool prepare() = 0;

signals:
    void printDialog(const QString &text);
    void updateProgressBar(int value);
    void updateDone();
    void updateAbort();
};

#endif
