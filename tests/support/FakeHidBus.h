#ifndef FAKEHIDBUS_H
#define FAKEHIDBUS_H

#include <QList>
#include <QString>

class FakeHidDevice;

// The fake hidapi: tests link its C functions (hid_open, hid_write,
// hid_read_timeout, ...) in place of the library. They reach the FakeHidDevice
// objects plugged in at the time. Reads that wait run the event loop, so
// emulator answers scheduled on timers can arrive; the wait ends on its
// time-out, on input, or when the device is unplugged.
class FakeHidBus
{
public:
    // Plugged devices, oldest first.
    static QList<FakeHidDevice *> devices();
    // Handles opened and not closed yet.
    static int openHandles();
    // Calls of the library functions since the last reset.
    static int readCalls();
    static int writeCalls();
    static int openCalls();
    static int enumerateCalls();
    static void resetCounters();
    // hid_open fails even when a device matches.
    static void setOpenFails(bool fails);
    // Bound of a read that would block without limit (hid_read in blocking mode).
    static void setBlockingReadLimitMs(int ms);
    // Off: a read that waits holds the thread without running the event loop, as
    // the library does (emulator answers on timers then cannot arrive meanwhile).
    static void setWaitsRunEventLoop(bool runs);
    // Whether plugging and unplugging tells the links' device watch, as the system
    // would (the default); off, only a test's own report does.
    static void setAnnouncesChanges(bool announces);
    // Handles answer the string queries from what they read at the open, also once
    // their device is gone (as the Linux hidraw backend does).
    static void setStringsCached(bool cached);
    // The next `count` enumerations fail: hid_enumerate returns null, as for none.
    static void failEnumerations(int count);
    // The next `count` reads of a plugged device fail once each (a wait the system
    // interrupted), the device staying there.
    static void failReads(int count);
    // Failures set by failReads that no read has met yet.
    static int readFailuresLeft();

    // For FakeHidDevice.
    static void attach(FakeHidDevice *device);
    static void detach(FakeHidDevice *device);
    static QString newPath();
};

#endif
