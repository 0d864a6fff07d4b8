#include "device/EditInProgress.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

void EditInProgress::finish(QWidget *form)
{
    QPointer<QWidget> field = QApplication::focusWidget();
    if (!form || !field || (field != form && !form->isAncestorOf(field)))
        return;
    // Out of the field and back into it: a field finishes its edit when it loses the
    // focus, and the user goes on where they were.
    field->clearFocus();
    if (field && field->isVisible() && field->isEnabled())
        field->setFocus(Qt::OtherFocusReason);
}
