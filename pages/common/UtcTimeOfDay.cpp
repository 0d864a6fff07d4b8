/*
 * Shifts a time of day between UTC and local time by an offset the caller passes in, cut to whole
 * minutes, and takes the present moment from a replaceable clock.
 */
#include "pages/common/UtcTimeOfDay.h"

namespace {
UtcTimeOfDay::Clock &givenClock()
{
    static UtcTimeOfDay::Clock c;
    return c;
}

QTime wholeMinutes(const QTime &t)
{
    return t.isValid() ? QTime(t.hour(), t.minute()) : QTime();
}
} // namespace

void UtcTimeOfDay::setClock(Clock c)
{
    givenClock() = std::move(c);
}

QDateTime UtcTimeOfDay::now()
{
    return givenClock() ? givenClock()() : QDateTime::currentDateTime();
}

int UtcTimeOfDay::offsetNow()
{
    return now().toLocalTime().offsetFromUtc();
}

QTime UtcTimeOfDay::toUtc(const QTime &local, int offsetSeconds)
{
    // QTime wraps at midnight: 00:30 local at offset 3600 gives 23:30.
    return wholeMinutes(local.addSecs(-offsetSeconds));
}

QTime UtcTimeOfDay::toLocal(const QTime &utc, int offsetSeconds)
{
    return wholeMinutes(utc.addSecs(offsetSeconds));
}
