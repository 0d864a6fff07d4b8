#include "widgets/ThresholdLimits.h"

#include "link/LogCategories.h"
#include "widgets/RangeKeeper.h"
#include "widgets/ShownAsWritten.h"

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace {
// Range ends that reach past a value, at the spin box's decimals.
double floorTo(double v, int decimals)
{
    const double f = std::pow(10.0, decimals);
    return std::floor(v * f + 1e-9) / f;
}

double ceilTo(double v, int decimals)
{
    const double f = std::pow(10.0, decimals);
    return std::ceil(v * f - 1e-9) / f;
}
} // namespace

double ThresholdLimits::cutToStep(double v, double step, int decimals)
{
    // Counted in steps, so that a value that is a whole number of steps (5.0 in steps of
    // 0.1, which floating point holds as 49.999... steps) keeps its last one.
    const double f = std::pow(10.0, decimals);
    if (step > 0) {
        const double steps = v / step;
        const double whole = v >= 0 ? std::floor(steps + 1e-9) : std::ceil(steps - 1e-9);
        v = whole * step;
    }
    // At the decimals shown, toward zero as well.
    const double at = v * f;
    return (v >= 0 ? std::floor(at + 1e-9) : std::ceil(at - 1e-9)) / f;
}

void ThresholdLimits::followWritten(const std::function<double(double)> &held)
{
    for (QDoubleSpinBox *spin : {m_high, m_low, m_hysteresis})
        ShownAsWritten::follow(spin, held);
}

bool ThresholdLimits::sameValue(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a));
}

void ThresholdLimits::Held::hold(double wanted, double shown)
{
    on = !sameValue(wanted, shown);
    value = wanted;
}

ThresholdLimits::ThresholdLimits(QDoubleSpinBox *high, QDoubleSpinBox *low,
                                 QDoubleSpinBox *hysteresis, QGroupBox *group, QSpinBox *duration)
    : m_high(high), m_low(low), m_hysteresis(hysteresis), m_group(group), m_duration(duration)
{
}

bool ThresholdLimits::resetToZero()
{
    if (m_low->minimum() > 0 || m_high->maximum() < 0)
        return false;
    m_high->setMinimum(0);
    m_high->setValue(0);
    m_low->setMaximum(0);
    m_low->setValue(0);
    m_hysteresis->setValue(0);
    m_group->setChecked(false);
    m_duration->setValue(1);
    return true;
}

void ThresholdLimits::setDecimals(int n)
{
    m_decimals = n;
    m_high->setDecimals(n);
    m_low->setDecimals(n);
    m_hysteresis->setDecimals(n);
}

void ThresholdLimits::setRange(double min, double max)
{
    setMaximumOf(m_high, max);
    setMinimumOf(m_low, min);
}

void ThresholdLimits::setRecordRange(double min, double max)
{
    m_recordMin = min;
    m_recordMax = max;
    for (QDoubleSpinBox *spin : {m_high, m_low, m_hysteresis}) {
        setMinimumOf(spin, spin->minimum());
        setMaximumOf(spin, spin->maximum());
    }
}

// Each limit's range follows the others: a value a range cuts on the way (a limit typed
// digit by digit) comes back once the range holds it again.
void ThresholdLimits::setMinimumOf(QDoubleSpinBox *spin, double v) const
{
    // Cut to the decimals shown, toward the inside of the record.
    RangeKeeper::of(spin)->setMinimum(qMin(qMax(v, ceilTo(m_recordMin, m_decimals)), m_recordMax));
}

void ThresholdLimits::setMaximumOf(QDoubleSpinBox *spin, double v) const
{
    RangeKeeper::of(spin)->setMaximum(qMax(qMin(v, floorTo(m_recordMax, m_decimals)), m_recordMin));
}

void ThresholdLimits::setStep(double s)
{
    m_step = s;
    m_high->setSingleStep(s);
    m_low->setSingleStep(s);
    m_hysteresis->setSingleStep(s);
    m_hysteresisFloor = s;
    setMinimumOf(m_hysteresis, s);
    setMinimumOf(m_high, m_low->value() + 2 * s);
    setMaximumOf(m_low, m_high->value() - 2 * s);
}

void ThresholdLimits::setUnit(const QString &unit)
{
    m_unit = unit;
    setSuffix(unit);
}

void ThresholdLimits::setSuffix(const QString &suffix)
{
    m_low->setSuffix(suffix);
    m_high->setSuffix(suffix);
    m_hysteresis->setSuffix(suffix);
}

int ThresholdLimits::setLimits(double high, double low, double hysteresis, const char *what)
{
    beginLoading();
    int result = 0;
    // What the last read kept ends here.
    m_held[High].on = m_held[Low].on = m_held[Hysteresis].on = false;
    for (Held &cut : m_heldBeforeCut)
        cut.on = false;
    for (QDoubleSpinBox *spin : {m_high, m_low, m_hysteresis})
        RangeKeeper::of(spin)->forget();
    // A hysteresis below zero (kept as read, never shown) does not let the limits cross.
    const double apart = qMax(hysteresis, 0.0);
    if (low + apart > high - apart) {
        // These limits cannot be shown; keep them for writing back until the user
        // edits a limit.
        qCWarning(lcWidgets) << what << "limits contradict each other: high" << high << "low"
                             << low << "hysteresis" << hysteresis;
        m_held[High] = {true, high};
        m_held[Low] = {true, low};
        m_held[Hysteresis] = {true, hysteresis};
        m_heldTogether = true;
        result = -1;
    } else {
        // The device may hold limits beyond the page's range: show them.
        if (low < m_low->minimum())
            setMinimumOf(m_low, floorTo(low, m_decimals));
        if (high > m_high->maximum())
            setMaximumOf(m_high, ceilTo(high, m_decimals));
        setMinimumOf(m_high, low + apart);
        m_high->setValue(high);
        setMaximumOf(m_low, high - apart);
        m_low->setValue(low);
        m_hysteresis->setValue(hysteresis);
        // The limits read are the ones to keep, also where a range cut on the way left
        // the value the read then set.
        for (QDoubleSpinBox *spin : {m_high, m_low, m_hysteresis})
            RangeKeeper::of(spin)->forget();
        m_heldTogether = false;
        m_held[High].hold(high, m_high->value());
        m_held[Low].hold(low, m_low->value());
        m_held[Hysteresis].hold(hysteresis, m_hysteresis->value());
        // Limits kept as read are what is written: the hysteresis follows them.
        updateHysteresisMax();
        m_held[Hysteresis].hold(hysteresis, m_hysteresis->value());
    }
    endLoading();
    return result;
}

void ThresholdLimits::setDuration(int d)
{
    beginLoading();
    m_group->setChecked(d != 0);
    m_duration->setValue(d != 0 ? d : 1);
    if (d != 0)
        m_held[Duration].hold(d, m_duration->value());
    else
        m_held[Duration].on = false;
    endLoading();
}

double ThresholdLimits::high() const
{
    return m_held[High].orShown(m_high->value());
}

double ThresholdLimits::low() const
{
    return m_held[Low].orShown(m_low->value());
}

double ThresholdLimits::hysteresis() const
{
    return m_held[Hysteresis].orShown(m_hysteresis->value());
}

int ThresholdLimits::duration() const
{
    return int(m_held[Duration].orShown(m_duration->value()));
}

void ThresholdLimits::updateHysteresisMax()
{
    // Half the distance of the limits written, which may be kept as read past what
    // their controls show.
    const double m = m_heldTogether ? (m_high->value() - m_low->value()) / 2.0
                                    : (high() - low()) / 2.0;
    const double max = cutToStep(m, m_step, m_decimals);
    // Limits closer than the least hysteresis take the minimum down with the maximum for
    // a while; it comes back up with them.
    const double floor = qMin(qMax(m_hysteresisFloor, ceilTo(m_recordMin, m_decimals)), m_recordMax);
    RangeKeeper::of(m_hysteresis)
        ->setRange(qMin(floor, max), qMax(qMin(max, floorTo(m_recordMax, m_decimals)), m_recordMin));
}

void ThresholdLimits::changed(Field f, const QDoubleSpinBox *spin)
{
    if (!RangeKeeper::of(const_cast<QDoubleSpinBox *>(spin))->isMoving()) {
        m_heldBeforeCut[f].on = false;
        edited(f);
        return;
    }
    // The bound that follows another limit: the high limit's minimum, the maximum of the
    // others. A value kept as read goes with it as the value shown does: out while the
    // bound leaves it out, back once it holds it again.
    const auto outside = [f, spin](double v) {
        return f == High ? v < spin->minimum() : v > spin->maximum();
    };
    if (m_held[f].on && outside(m_held[f].value)) {
        const Held cut = m_held[f];
        const bool alone = !m_heldTogether;
        edited(f);
        if (alone)
            m_heldBeforeCut[f] = cut;
    } else if (!m_held[f].on && m_heldBeforeCut[f].on && !outside(m_heldBeforeCut[f].value)) {
        m_held[f] = m_heldBeforeCut[f];
        m_heldBeforeCut[f].on = false;
    }
}

void ThresholdLimits::hysteresisChanged()
{
    changed(Hysteresis, m_hysteresis);
}

void ThresholdLimits::highChanged(double value)
{
    changed(High, m_high);
    setMaximumOf(m_low, value - m_step);
    updateHysteresisMax();
}

void ThresholdLimits::lowChanged(double value)
{
    changed(Low, m_low);
    setMinimumOf(m_high, value + m_step);
    updateHysteresisMax();
}

void ThresholdLimits::edited(Field f)
{
    if (isLoading())
        return;
    if (m_heldTogether && f != Duration) {
        // Limits read together stand or fall together.
        m_held[High].on = m_held[Low].on = m_held[Hysteresis].on = false;
        m_heldTogether = false;
    }
    m_held[f].on = false;
    m_heldBeforeCut[f].on = false;
}

ThresholdLimits::Memory ThresholdLimits::memory() const
{
    Memory m;
    for (int f = 0; f < FieldCount; ++f) {
        m.held[f] = m_held[f];
        m.heldBeforeCut[f] = m_heldBeforeCut[f];
    }
    m.heldTogether = m_heldTogether;
    return m;
}

void ThresholdLimits::restore(const Memory &memory)
{
    for (int f = 0; f < FieldCount; ++f) {
        m_held[f] = memory.held[f];
        m_heldBeforeCut[f] = memory.heldBeforeCut[f];
    }
    m_heldTogether = memory.heldTogether;
}
