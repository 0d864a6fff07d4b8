#ifndef LOOPGAPMETER_H
#define LOOPGAPMETER_H

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// The longest time the event loop went without running a short timer, from start() on:
// how long the window would have stayed unpainted and deaf to clicks.
class LoopGapMeter : public QObject
{
    Q_OBJECT
public:
    explicit LoopGapMeter(int tickMs = 5);

    void start();
    void stop();
    // The longest gap so far, counting the one still open.
    qint64 longestGapMs() const;
    int ticks() const { return m_ticks; }

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
    int m_ticks = 0;
};

#endif
