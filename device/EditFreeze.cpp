#include "device/EditFreeze.h"

#include <QWidget>

#include <utility>

#include "device/InputShield.h"

EditFreeze::EditFreeze(QObject *parent) : QObject(parent) {}

EditFreeze::~EditFreeze()
{
    for (const Area &area : qAsConst(m_areas))
        delete area.shield;
}

EditFreeze::Hold::Hold(EditFreeze *freeze, const QList<QWidget *> &areas) : m_freeze(freeze)
{
    if (m_freeze && m_freeze->m_holds++ == 0)
        m_freeze->freeze(areas);
}

EditFreeze::Hold::~Hold()
{
    if (m_freeze && --m_freeze->m_holds == 0)
        m_freeze->thaw();
}

bool EditFreeze::within(const QWidget *widget) const
{
    for (const Area &area : m_areas) {
        if (area.widget && (widget == area.widget || area.widget->isAncestorOf(widget)))
            return true;
    }
    return false;
}

void EditFreeze::freeze(const QList<QWidget *> &areas)
{
    for (QWidget *widget : areas) {
        if (widget)
            m_areas.append(Area{widget, widget->testAttribute(Qt::WA_ForceDisabled), nullptr});
    }
    if (m_areas.isEmpty())
        return;
    QWidget *window = m_areas.first().widget->window();
    // The control with the focus loses it as its area greys: it gets it back at the end.
    QWidget *focus = window->focusWidget();
    m_focus = focus && within(focus) ? focus : nullptr;
    for (Area &area : m_areas) {
        // A window the area owns (a box an operation opened) greys with its parent, but
        // it is no edit of the page: it stays as it was. A control's popup is the page's.
        QList<QWidget *> owned;
        for (QWidget *child : area.widget->findChildren<QWidget *>()) {
            if (child->isWindow() && child->windowType() != Qt::Popup && child->isEnabled())
                owned << child;
        }
        area.widget->setEnabled(false);
        for (QWidget *box : qAsConst(owned))
            box->setEnabled(true);
        area.shield = new InputShield(area.widget);
    }
    m_displaced = m_focus ? window->focusWidget() : nullptr;
}

void EditFreeze::thaw()
{
    const QList<Area> areas = std::exchange(m_areas, {});
    for (const Area &area : areas) {
        delete area.shield;
        if (area.widget)
            area.widget->setEnabled(!area.disabledBefore);
    }
    const QPointer<QWidget> focus = std::exchange(m_focus, nullptr);
    const QPointer<QWidget> displaced = std::exchange(m_displaced, nullptr);
    if (!focus || !focus->isVisibleTo(focus->window()) || !focus->isEnabled())
        return;
    // Unless the user has put it somewhere else meanwhile.
    QWidget *now = focus->window()->focusWidget();
    bool inAreas = false;
    for (const Area &area : areas) {
        if (area.widget && now && (now == area.widget || area.widget->isAncestorOf(now)))
            inAreas = true;
    }
    if (!now || now == displaced || inAreas)
        focus->setFocus(Qt::OtherFocusReason);
}
