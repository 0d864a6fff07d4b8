/*
 * Remembers the value a spin box should hold while a range or a rule makes it show another. A
 * range change reads the wanted value first, changes the box under a Moving guard, then settles it
 * as near that value as the new range allows. A value change or typing outside the guard reaches
 * changedByOthers, which drops the memory. The memory also counts only while the box still shows
 * m_shown.
 */
#include "widgets/RangeKeeper.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace {

bool same(double a, double b)
{
    // The tolerance is absolute up to 1 and grows with `a` beyond it: 1e-6 at 1000.
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(a));
}

// Marks the keeper's own changes of its box.
class Moving
{
public:
    // A count, not a flag, so that guards can nest: setting the box runs slots that may move the
    // same box again.
    explicit Moving(int &count) : m_count(count) { ++m_count; }
    ~Moving() { --m_count; }
    Moving(const Moving &) = delete;
    Moving &operator=(const Moving &) = delete;

private:
    int &m_count;
};

} // namespace

RangeKeeper::RangeKeeper(QAbstractSpinBox *box, QSpinBox *spin, QDoubleSpinBox *spinDouble)
    : QObject(box), m_spin(spin), m_double(spinDouble)
{
    if (m_spin)
        connect(m_spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
                &RangeKeeper::changedByOthers);
    else
        connect(m_double, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                &RangeKeeper::changedByOthers);
    // Typing in the box is the user's, whatever the value becomes.
    if (auto *edit = box->findChild<QLineEdit *>())
        connect(edit, &QLineEdit::textEdited, this, &RangeKeeper::changedByOthers);
}

RangeKeeper *RangeKeeper::of(QSpinBox *spin)
{
    if (auto *k = spin->findChild<RangeKeeper *>(QString(), Qt::FindDirectChildrenOnly))
        return k;
    return new RangeKeeper(spin, spin, nullptr);
}

RangeKeeper *RangeKeeper::of(QDoubleSpinBox *spin)
{
    if (auto *k = spin->findChild<RangeKeeper *>(QString(), Qt::FindDirectChildrenOnly))
        return k;
    return new RangeKeeper(spin, nullptr, spin);
}

void RangeKeeper::forgetWithin(const QObject *scope)
{
    for (RangeKeeper *k : scope->findChildren<RangeKeeper *>())
        k->forget();
}

RangeKeeper::Memory RangeKeeper::memoryWithin(const QObject *scope)
{
    Memory memory;
    for (RangeKeeper *k : scope->findChildren<RangeKeeper *>())
        memory.m_held.append({k, k->m_kept, k->m_wanted, k->m_shown});
    return memory;
}

void RangeKeeper::restore(const Memory &memory)
{
    for (const Memory::Held &held : memory.m_held) {
        RangeKeeper *k = held.keeper;
        // The pointer is null once the keeper has gone with its box since the memory was taken.
        if (!k)
            continue;
        // A box that shows something else now keeps nothing of then.
        if (!held.kept || !same(k->value(), held.shown)) {
            // Nothing kept then means nothing kept now; if a value was kept then but the box has
            // moved on, the keeper's present state stays.
            k->m_kept = held.kept && k->m_kept;
            continue;
        }
        k->m_kept = held.kept;
        k->m_wanted = held.wanted;
        k->m_shown = held.shown;
    }
}

double RangeKeeper::value() const
{
    return m_spin ? m_spin->value() : m_double->value();
}

void RangeKeeper::setValue(double v)
{
    if (m_spin)
        m_spin->setValue(int(std::lround(v)));
    else
        m_double->setValue(v);
}

double RangeKeeper::minimum() const
{
    return m_spin ? m_spin->minimum() : m_double->minimum();
}

double RangeKeeper::maximum() const
{
    return m_spin ? m_spin->maximum() : m_double->maximum();
}

bool RangeKeeper::isKept() const
{
    // A box set to another value without a signal shows what is to be kept.
    return m_kept && same(value(), m_shown);
}

double RangeKeeper::wanted() const
{
    return isKept() ? m_wanted : value();
}

void RangeKeeper::changedByOthers()
{
    if (m_moving == 0)
        m_kept = false;
}

void RangeKeeper::settle(double wanted)
{
    // As near the value kept as the range allows, wherever the way there left the box.
    const double nearest = std::min(std::max(wanted, minimum()), maximum());
    if (!same(value(), nearest)) {
        const Moving moving(m_moving);
        setValue(nearest);
    }
    m_kept = !same(value(), wanted);
    m_wanted = wanted;
    m_shown = value();
}

void RangeKeeper::setRange(double min, double max)
{
    // Read before the range changes, because the box clamps its value at once. With 50 shown, a
    // range of 0 to 30 shows 30 and keeps 50; a later range of 0 to 59 brings 50 back.
    const double w = wanted();
    {
        const Moving moving(m_moving);
        if (m_spin)
            m_spin->setRange(int(std::lround(min)), int(std::lround(max)));
        else
            m_double->setRange(min, max);
    }
    settle(w);
}

void RangeKeeper::setMinimum(double min)
{
    // A minimum above the maximum takes the maximum along: 20 on a range of 0 to 10 gives 20 to
    // 20.
    setRange(min, std::max(min, maximum()));
}

void RangeKeeper::setMaximum(double max)
{
    setRange(std::min(minimum(), max), max);
}

void RangeKeeper::show(double v)
{
    const double w = wanted();
    {
        const Moving moving(m_moving);
        setValue(v);
    }
    // Compared with what the box shows after its own clamping and rounding, so showing the wanted
    // value itself leaves nothing kept.
    m_kept = !same(value(), w);
    m_wanted = w;
    m_shown = value();
}

void RangeKeeper::keep(double v)
{
    m_kept = !same(value(), v);
    m_wanted = v;
    m_shown = value();
}

void RangeKeeper::putBack()
{
    if (isKept())
        settle(m_wanted);
    else
        m_kept = false;
}
