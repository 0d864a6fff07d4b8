#include "legacy/OldCutOutcome.h"

#include <QTimer>

namespace {

// How often a page that waits to be idle looks again.
constexpr int IdleLookMs = 20;

} // namespace

OldCutOutcome::OldCutOutcome(QObject *parent, std::function<bool()> busy, std::function<void()> idle)
    : QObject(parent), m_busy(std::move(busy)), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this, idle = std::move(idle)] {
        if (m_busy())
            m_timer->start(IdleLookMs);
        else
            idle();
    });
}

void OldCutOutcome::cut(int shown, int sent)
{
    forget();
    m_cut = true;
    m_shown = shown;
    m_sent = sent;
}

void OldCutOutcome::forget()
{
    m_timer->stop();
    m_cut = false;
    m_answered = false;
    m_known = false;
    m_reply.clear();
}

void OldCutOutcome::answered(bool known, const QByteArray &reply)
{
    if (!m_cut)
        return;
    m_answered = true;
    m_known = known;
    m_reply = reply;
    m_timer->start(0);
}

std::optional<OldCutOutcome::Told> OldCutOutcome::take(int sent, bool idle)
{
    if (!m_cut || !m_answered)
        return std::nullopt;
    Told told;
    told.shown = m_shown;
    told.later = sent != m_sent;
    told.known = m_known;
    told.accepted = m_known && m_reply.size() > 1 && m_reply.at(1) == 0;
    if (!told.known && (told.later || !idle)) {
        if (told.later)
            forget();
        return std::nullopt;
    }
    forget();
    return told;
}
