/*
 * Releases a held mode once the user picks a tab the page accepts or edits a control on the tab in
 * view.
 */
#include "legacy/OldUnshownMode.h"

#include <QTabWidget>

#include "legacy/OldEditWatch.h"

OldUnshownMode::OldUnshownMode(QTabWidget *tabs, QObject *parent) : QObject(parent)
{
    QList<QWidget *> pages;
    for (int i = 0; i < tabs->count(); ++i)
        pages << tabs->widget(i);
    m_edits = new OldEditWatch(pages, this);
    connect(m_edits, &OldEditWatch::edited, this, [this, tabs](QWidget *control) {
        if (tabs->currentWidget() && tabs->currentWidget()->isAncestorOf(control))
            drop();
    });
    // Clicking the tab already in view emits no currentChanged, so tabBarClicked catches that
    // choice.
    connect(tabs, &QTabWidget::tabBarClicked, this, &OldUnshownMode::chosen);
    connect(tabs, &QTabWidget::currentChanged, this, &OldUnshownMode::chosen);
}

void OldUnshownMode::chosen(int tab)
{
    // -1: a click beside the tabs, or no tab left.
    if (tab >= 0 && (!m_refused || !m_refused(tab)))
        drop();
}
