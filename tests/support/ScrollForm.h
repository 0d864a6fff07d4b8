#ifndef SCROLLFORM_H
#define SCROLLFORM_H

#include <QScrollArea>

class QLineEdit;
class QVBoxLayout;

// A form taller than its scroll area, scrolled a little: one control at the top, a line
// edit that can hold the focus instead, and room to scroll both ways.
class ScrollForm
{
public:
    ScrollForm();

    // The control, made with content() as its parent; `shown` is what the form lays out
    // when that is not the control itself (a tab bar's tab widget).
    void place(QWidget *control, QWidget *shown = nullptr);
    QWidget *content() const { return m_content; }
    int scrolled() const;

    QScrollArea area;
    QWidget *control = nullptr;
    QLineEdit *other = nullptr;

private:
    QWidget *m_content = nullptr;
    QVBoxLayout *m_layout = nullptr;
};

#endif
