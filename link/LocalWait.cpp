/*
 * Blocks the caller in a nested event loop while other events keep running, until a condition, a
 * limit or a vanished owner ends it. Senders and owners are set up first, then until() is called;
 * signals reach check(), which quits the loop. Connections outlast one wait, so a later until()
 * uses them too.
 */
#include "link/LocalWait.h"

#include <QMetaMethod>
#include <QTimer>

LocalWait::LocalWait() = default;

LocalWait::~LocalWait() = default;

void LocalWait::wakeOn(const QObject *sender)
{
    if (!sender)
        return;
    // Connected by QMetaMethod, since the sender's signals are known only at run time; check()
    // takes no arguments, so any signal's signature fits.
    const QMetaMethod wake = metaObject()->method(metaObject()->indexOfSlot("check()"));
    const QMetaObject *meta = sender->metaObject();
    // destroyed() and objectNameChanged() say nothing of what a wait waits for.
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal)
            connect(sender, method, this, wake);
    }
}

void LocalWait::endsWith(const QObject *owner)
{
    if (!owner)
        return;
    m_owners.append(owner);
    connect(owner, &QObject::destroyed, &m_loop, &QEventLoop::quit);
}

bool LocalWait::ownerGone() const
{
    for (const QPointer<const QObject> &owner : m_owners) {
        if (!owner)
            return true;
    }
    return false;
}

bool LocalWait::until(const std::function<bool()> &done, int limitMs)
{
    if (ownerGone())
        return false;
    if (done())
        return true;
    m_done = done;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    bool timedOut = false;
    connect(&timer, &QTimer::timeout, &m_loop, [this, &timedOut]() {
        timedOut = true;
        m_loop.quit();
    });
    timer.start(qMax(0, limitMs));
    QTimer tick;
    if (m_checkEveryMs > 0) {
        connect(&tick, &QTimer::timeout, this, &LocalWait::check);
        tick.start(m_checkEveryMs);
    }
    m_loop.exec();
    // A signal arriving after the wait must not call a condition whose captured locals may be
    // gone.
    m_done = nullptr;
    if (ownerGone())
        return false;
    // A condition that came true just as the limit passed still counts.
    return !timedOut || done();
}

void LocalWait::check()
{
    if (ownerGone()) {
        m_loop.quit();
        return;
    }
    if (m_done && m_done())
        m_loop.quit();
}
