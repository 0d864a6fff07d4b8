#ifndef STILLRELAY_H
#define STILLRELAY_H

#include <QString>
#include <QtGlobal>

class EmulatedDevice;

// A relay (model 38, radio-module type 14) whose clock stands still: it acknowledges a
// set or an adjustment and reads StillRelay::Time, answered 06 5d 3c 00 68, which as a
// parameter frame is parameter 29 = 3c00 and a lone byte. The relay holds 29 = 2c01.
namespace StillRelay {
constexpr quint32 Time = 0x68003c5d;

void fill(EmulatedDevice &dev);
// Writes a configuration file for the relay that sets its keep-alive (3) to 02 alone.
bool writeKeepAliveFile(const QString &path);
}

#endif
