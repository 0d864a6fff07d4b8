/*
 * Records the values of the input controls below a widget, works out which differ between two
 * recordings, and sets them again. A caller takes one recording with of() before a change and one
 * after, calls changedIn() on the earlier with the later, and replays the result. valueOf()
 * decides for all of them what counts as a control and which type its value has, so replay() must
 * handle the same classes.
 */
#include "device/ControlStates.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

QVariant ControlStates::valueOf(QWidget *control)
{
    if (auto *c = qobject_cast<QComboBox *>(control))
        return c->currentIndex();
    if (auto *s = qobject_cast<QSpinBox *>(control))
        return s->value();
    if (auto *d = qobject_cast<QDoubleSpinBox *>(control))
        return d->value();
    if (auto *t = qobject_cast<QDateTimeEdit *>(control))
        return t->dateTime();
    // A plain push button holds no state; the invalid QVariant keeps it out of the recording.
    if (auto *b = qobject_cast<QAbstractButton *>(control))
        return b->isCheckable() ? QVariant(b->isChecked()) : QVariant();
    if (auto *g = qobject_cast<QGroupBox *>(control))
        return g->isCheckable() ? QVariant(g->isChecked()) : QVariant();
    // The line of a spin box or a combo is theirs.
    if (auto *l = qobject_cast<QLineEdit *>(control)) {
        QWidget *owner = l->parentWidget();
        if (!qobject_cast<QAbstractSpinBox *>(owner) && !qobject_cast<QComboBox *>(owner))
            return l->text();
    }
    return {};
}

ControlStates ControlStates::of(QWidget *scope)
{
    ControlStates states;
    if (!scope)
        return states;
    // The search covers nested children at every depth, but not scope itself.
    for (QWidget *w : scope->findChildren<QWidget *>()) {
        const QVariant value = valueOf(w);
        if (value.isValid())
            states.m_states.append({w, value});
    }
    return states;
}

ControlStates ControlStates::changedIn(const ControlStates &later) const
{
    ControlStates changed;
    for (const State &s : later.m_states) {
        if (!s.control)
            continue;
        const auto before = std::find_if(m_states.cbegin(), m_states.cend(),
                                         [&s](const State &e) { return e.control == s.control; });
        // A control missing from the earlier recording counts as changed. With A=1, B=5 before and
        // A=1, B=7, C=0 later, the result is B=7, C=0; controls found only in the earlier one are
        // dropped.
        if (before == m_states.cend() || before->value != s.value)
            changed.m_states.append(s);
    }
    return changed;
}

void ControlStates::replay() const
{
    for (const State &s : m_states) {
        // A control gone meanwhile is left. Set as a form sets it: what follows a value
        // follows, and nothing that only a user's click starts (a command to the device).
        QWidget *w = s.control;
        // The current value is read at this control's turn, so one already brought to its value by
        // a control set before it is not set twice.
        if (!w || valueOf(w) == s.value)
            continue;
        if (auto *c = qobject_cast<QComboBox *>(w))
            c->setCurrentIndex(s.value.toInt());
        else if (auto *sp = qobject_cast<QSpinBox *>(w))
            sp->setValue(s.value.toInt());
        else if (auto *d = qobject_cast<QDoubleSpinBox *>(w))
            d->setValue(s.value.toDouble());
        else if (auto *t = qobject_cast<QDateTimeEdit *>(w))
            t->setDateTime(s.value.toDateTime());
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            b->setChecked(s.value.toBool());
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            g->setChecked(s.value.toBool());
        else if (auto *l = qobject_cast<QLineEdit *>(w))
            l->setText(s.value.toString());
    }
}
