/*
 * Funnels the different change signals of the controls under some page areas into one signal,
 * edited(), which carries the control. The constructor connects them once, so a control added
 * later goes unnoticed.
 */
#include "legacy/OldEditWatch.h"

#include "widgets/EnterKeepsValue.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QSpinBox>

OldEditWatch::OldEditWatch(const QList<QWidget *> &areas, QObject *parent) : QObject(parent)
{
    for (QWidget *area : areas) {
        // The search goes down through nested children but leaves out the area itself. Overlapping
        // areas would connect a control twice.
        const QList<QWidget *> controls = area->findChildren<QWidget *>();
        for (QWidget *control : controls)
            watch(control);
    }
}

void OldEditWatch::watch(QWidget *control)
{
    // With the watch as context, the connections end when either it or the control is destroyed,
    // so the captured pointer does not outlive its control.
    auto tell = [this, control] { emit edited(control); };
    if (qobject_cast<QAbstractSpinBox *>(control))
        EnterKeepsValue::install(control);
    if (auto *spin = qobject_cast<QSpinBox *>(control)) {
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this, tell);
    } else if (auto *real = qobject_cast<QDoubleSpinBox *>(control)) {
        connect(real, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, tell);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // Changes made by code count too: filling an empty combo can move its index from -1 to 0.
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, tell);
    } else if (auto *group = qobject_cast<QGroupBox *>(control)) {
        if (group->isCheckable())
            connect(group, &QGroupBox::toggled, this, tell);
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        // An edge button has no state of its own: its click is the edit.
        if (button->isCheckable())
            connect(button, &QAbstractButton::toggled, this, tell);
        else
            connect(button, &QAbstractButton::clicked, this, tell);
    }
}
