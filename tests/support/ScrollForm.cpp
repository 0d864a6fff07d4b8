/*
 * Stacks the control, a line edit and 2000 pixels of spacing in a 300 by 200 scroll area.
 */
#include "support/ScrollForm.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

ScrollForm::ScrollForm()
    : m_content(new QWidget), m_layout(new QVBoxLayout(m_content))
{
}

void ScrollForm::place(QWidget *placed, QWidget *shown)
{
    control = placed;
    m_layout->addWidget(shown ? shown : placed);
    other = new QLineEdit(m_content);
    m_layout->addWidget(other);
    m_layout->addSpacing(2000);
    // The scroll area owns the content from here.
    area.setWidget(m_content);
    area.setWidgetResizable(true);
    area.resize(300, 200);
    // Comes last, as the bar clamps to its range.
    area.verticalScrollBar()->setValue(10);
}

int ScrollForm::scrolled() const
{
    return area.verticalScrollBar()->value();
}
