/*
 * Hands the panel's scale settings on to m_limits, which must exist before any of these calls.
 */
#include "widgets/ThresholdPanel.h"

#include <QPointer>

ThresholdPanel::~ThresholdPanel() = default;

std::function<void()> ThresholdPanel::memory()
{
    const ThresholdLimits::Memory limits = m_limits->memory();
    // The returned function may be called after the panel is gone; the pointer is then null and
    // nothing is restored.
    QPointer<ThresholdPanel> self(this);
    return [self, limits]() {
        if (self)
            self->m_limits->restore(limits);
    };
}

void ThresholdPanel::setDecimals(int n)
{
    m_limits->setDecimals(n);
}

void ThresholdPanel::setRange(double min, double max)
{
    m_limits->setRange(min, max);
}

void ThresholdPanel::setStep(double s)
{
    m_limits->setStep(s);
}

void ThresholdPanel::setRecordRange(double min, double max)
{
    m_limits->setRecordRange(min, max);
}

void ThresholdPanel::setUnit(const QString &unit)
{
    m_limits->setUnit(unit);
}
