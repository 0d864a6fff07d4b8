/*
 * A repeating timer restarts a stopwatch at each tick and keeps the longest time measured. While
 * it runs, the gap still open counts too.
 */
#include "support/LoopGapMeter.h"

LoopGapMeter::LoopGapMeter(int tickMs)
{
    m_timer.setInterval(tickMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &LoopGapMeter::tick);
}

void LoopGapMeter::start()
{
    m_longest = 0;
    m_ticks = 0;
    m_sinceTick.start();
    m_timer.start();
}

void LoopGapMeter::stop()
{
    if (m_timer.isActive())
        m_longest = qMax(m_longest, m_sinceTick.elapsed());
    m_timer.stop();
}

qint64 LoopGapMeter::longestGapMs() const
{
    return m_timer.isActive() ? qMax(m_longest, m_sinceTick.elapsed()) : m_longest;
}

void LoopGapMeter::tick()
{
    // The timer's own interval is included, so an idle loop reads about tickMs, not zero.
    m_longest = qMax(m_longest, m_sinceTick.restart());
    ++m_ticks;
}
