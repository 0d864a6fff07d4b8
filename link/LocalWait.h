#ifndef LOCALWAIT_H
#define LOCALWAIT_H

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QVector>
#include <functional>

// A local event loop that runs until a condition holds or a time limit passes. The
// condition is checked first, and again whenever an object the wait watches emits
// one of its signals, so a wake-up raised before the wait began is never lost.
class LocalWait : public QObject
{
    Q_OBJECT
public:
    LocalWait();
    ~LocalWait() override;

    // Every signal `sender` declares wakes the wait (QObject's own ones excepted);
    // a null sender is passed over.
    void wakeOn(const QObject *sender);
    // The wait ends at once, false, when `owner` goes: what it runs may delete the
    // object `done` reads, and `done` is then never called again.
    void endsWith(const QObject *owner);
    // True when `done` holds by the end; false when the limit passed first or an
    // owner went.
    bool until(const std::function<bool()> &done, int limitMs);
    // Also checks `done` every `ms`, for a condition that no signal announces.
    void checkEvery(int ms) { m_checkEveryMs = ms; }

private slots:
    void check();

private:
    bool ownerGone() const;


    QEventLoop m_loop;
    std::function<bool()> m_done;
    int m_checkEveryMs = 0;
    QVector<QPointer<const QObject>> m_owners;
};

#endif
