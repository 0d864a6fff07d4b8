/*
 * Records what the input controls under a set of widgets show and later puts those values back.
 * take() walks the descendants of each area and keeps a guarded pointer with a QVariant whose
 * layout depends on the control's type; restore() tests the types in the same order to unpack it.
 * Restoring before anything was taken does nothing, as the list is empty. Signals are not blocked,
 * so slots connected to a control run while it is restored.
 */
#include "legacy/OldStartingValues.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>

namespace {

// An invalid QVariant means there is nothing to keep, as for labels, frames and buttons that
// cannot be checked.
QVariant shown(QWidget *w)
{
    // A box's range with its value: another model's set-up may have narrowed it.
    if (auto *box = qobject_cast<QSpinBox *>(w))
        return QVariantList{box->minimum(), box->maximum(), box->value()};
    if (auto *box = qobject_cast<QDoubleSpinBox *>(w))
        return QVariantList{box->minimum(), box->maximum(), box->value()};
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentIndex();
    if (auto *slider = qobject_cast<QSlider *>(w))
        return slider->value();
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        // A spin box's or combo's own line edit follows its control.
        if (qobject_cast<QAbstractSpinBox *>(edit->parentWidget()) || qobject_cast<QComboBox *>(edit->parentWidget()))
            return QVariant();
        return edit->text();
    }
    if (auto *button = qobject_cast<QAbstractButton *>(w); button && button->isCheckable())
        return button->isChecked();
    if (auto *group = qobject_cast<QGroupBox *>(w); group && group->isCheckable())
        return group->isChecked();
    return QVariant();
}

} // namespace

void OldStartingValues::take(const QList<QWidget *> &areas)
{
    m_values.clear();
    // findChildren() searches recursively, so nested areas would yield the same control twice. An
    // area itself is not recorded, only what lies inside it.
    QList<QWidget *> seen;
    for (QWidget *area : areas) {
        if (!area)
            continue;
        for (QWidget *w : area->findChildren<QWidget *>()) {
            if (seen.contains(w))
                continue;
            seen << w;
            const QVariant value = shown(w);
            if (value.isValid())
                m_values << Value{w, value};
        }
    }
    m_taken = true;
}

void OldStartingValues::restore() const
{
    for (const Value &v : m_values) {
        QWidget *w = v.control;
        // The QPointer turns null once its control is destroyed.
        if (!w)
            continue;
        if (auto *box = qobject_cast<QSpinBox *>(w)) {
            const QVariantList range = v.value.toList();
            // The range goes first because setValue() clamps: with a box narrowed to 0..10, a
            // recorded 50 would come back as 10.
            box->setRange(range.at(0).toInt(), range.at(1).toInt());
            box->setValue(range.at(2).toInt());
        } else if (auto *box = qobject_cast<QDoubleSpinBox *>(w)) {
            const QVariantList range = v.value.toList();
            box->setRange(range.at(0).toDouble(), range.at(1).toDouble());
            box->setValue(range.at(2).toDouble());
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            // Items a read put in may have replaced the form's.
            if (v.value.toInt() < combo->count())
                combo->setCurrentIndex(v.value.toInt());
        } else if (auto *slider = qobject_cast<QSlider *>(w)) {
            slider->setValue(v.value.toInt());
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            edit->setText(v.value.toString());
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            // Checking a button, or leaving an unchecked one as it is, needs no change of
            // exclusivity; only unchecking a checked one goes on below.
            if (v.value.toBool() || !button->isChecked()) {
                button->setChecked(v.value.toBool());
                continue;
            }
            // An exclusive button does not uncheck alone; the form may start with
            // none of its group checked.
            QButtonGroup *group = button->group();
            const bool groupExclusive = group && group->exclusive();
            const bool autoExclusive = button->autoExclusive();
            if (groupExclusive)
                group->setExclusive(false);
            button->setAutoExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(autoExclusive);
            // Exclusivity returns only after the unchecking, and turning it on checks no button,
            // so the group may stay with none checked.
            if (groupExclusive)
                group->setExclusive(true);
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            group->setChecked(v.value.toBool());
        }
    }
}
