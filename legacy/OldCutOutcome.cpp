/*
 * Follows a partly sent request from its cut to a verdict. cut() keeps a snapshot of the
 * operation, answered() adds the reply and starts the timer, and the timer calls the idle callback
 * once the page is no longer busy. conclude() then judges the outcome and runs the after step, the
 * result label, the status and the then step, in that order.
 */
#include "legacy/OldCutOutcome.h"

#include <QTimer>

#include "legacy/OldPageCycle.h"
#include "link/LogCategories.h"

namespace {

// How often a page that waits to be idle looks again.
constexpr int IdleLookMs = 20;

} // namespace

OldCutOutcome::OldCutOutcome(QObject *parent, std::function<bool()> busy, std::function<void()> idle,
                             std::function<std::optional<QByteArray>(const Built &)> readBack,
                             std::function<void(const QString &)> status)
    : QObject(parent), m_busy(std::move(busy)), m_readBack(std::move(readBack)), m_status(std::move(status)),
      m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this, idle = std::move(idle)] {
        if (m_busy())
            m_timer->start(IdleLookMs);
        else
            idle();
    });
}

void OldCutOutcome::cut(int shown, int sent, Built built)
{
    forget();
    m_cut = true;
    m_shown = shown;
    m_sent = sent;
    m_built = std::move(built);
}

void OldCutOutcome::forget()
{
    m_timer->stop();
    m_cut = false;
    m_answered = false;
    m_known = false;
    m_reply.clear();
    m_built = Built();
}

void OldCutOutcome::answered(bool known, const QByteArray &reply)
{
    if (!m_cut)
        return;
    m_answered = true;
    m_known = known;
    m_reply = reply;
    // Even a zero delay waits for the event loop, so the idle callback never runs inside the
    // caller's exchange.
    m_timer->start(0);
}

void OldCutOutcome::conclude(int sent, int shown, bool idle)
{
    if (!m_cut || !m_answered)
        return;
    const bool later = sent != m_sent;
    bool known = m_known;
    // Byte 1 must be 0: a known reply of 00 05, or one shorter than two bytes, counts as refused.
    bool accepted = m_known && m_reply.size() > 1 && m_reply.at(1) == 0;
    if (!known && (later || !idle)) {
        if (later)
            forget();
        return;
    }
    const int cutShown = m_shown;
    const Built built = m_built;
    // Cleared before any callback runs, so a nested conclude() returns at once and a nested cut()
    // is not wiped afterwards.
    forget();
    QPointer<OldCutOutcome> alive(this);
    if (!known) {
        // Told by what the device holds, as the page reads it.
        const std::optional<QByteArray> held = m_readBack(built);
        if (!alive)
            return;
        // A missing read or differing sizes leave the outcome unknown; with `from` 2, bytes 0 and
        // 1 are not compared.
        if (held && !built.expected.isEmpty() && held->size() == built.expected.size()) {
            known = true;
            accepted = held->mid(built.from) == built.expected.mid(built.from);
        }
    }
    qCDebug(lcLegacy) << "cut command" << built.command << "went out whole; accepted:" << accepted << "known:" << known;
    const bool last = !later && idle;
    if (built.after)
        built.after(accepted, known, last);
    if (!alive)
        return;
    // A label that has moved on to another result keeps its text.
    if (built.result && shown == cutShown)
        built.result->setText(accepted ? QStringLiteral("OK")
                              : known  ? built.failedResult
                                       : OldPageCycle::unknownResult());
    m_status(OldPageCycle::cutAnsweredText(accepted, known));
    // The page takes edits again once this ends, with what follows the outcome done.
    if (built.then)
        built.then(accepted, known, last);
}
