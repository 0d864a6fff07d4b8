#ifndef UTCTIMEOFDAY_H
#define UTCTIMEOFDAY_H

#include <QDateTime>
#include <QTime>

#include <functional>

// A time of day that a device keeps in UTC and a page shows in local time.
//
// Both ways go by one offset, the one in force at the moment of the conversion, taken
// as a whole: a time shown and converted back with the same offset gives the device's
// time again on a day the clocks change as on any other, and a time the clocks skip or
// repeat today still names one real instant (never its local digits unconverted).
class UtcTimeOfDay
{
public:
    // The computer's time; tests give their own 'now'.
    using Clock = std::function<QDateTime()>;
    // An empty clock puts the computer's back.
    static void setClock(Clock clock);
    static QDateTime now();

    // How far local time is ahead of UTC now, in seconds.
    static int offsetNow();

    // Whole minutes; an invalid time stays invalid.
    static QTime toUtc(const QTime &local, int offsetSeconds);
    static QTime toLocal(const QTime &utc, int offsetSeconds);
};

#endif
