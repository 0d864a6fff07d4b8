#ifndef LOGGEDONCE_H
#define LOGGEDONCE_H

#include <QtGlobal>

// The poll asks the same questions twice a second: a fact that holds tick after tick
// (no device, a port that will not open) is logged when it first holds, and again
// only once it has changed. Cheap enough to ask on every tick, debug output or not.
class LoggedOnce
{
public:
    // What a fact is about.
    static quint64 hidDevice(quint16 vendorId, quint16 productId)
    {
        return (quint64(1) << 32) | (quint32(vendorId) << 16) | productId;
    }
    static quint64 serialPort() { return quint64(2) << 32; }

    // True when `state` is not the one last given for `subject` (or none was).
    static bool isNew(quint64 subject, uint state);
};

#endif
