#include "widgets/spinboxVelto.h"

#include <QWheelEvent>

spinboxVelto::spinboxVelto(QWidget *parent, int value) : QSpinBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setValue(value);
}

void spinboxVelto::wheelEvent(QWheelEvent *event)
{
    // Let the form around the control scroll instead.
    event->ignore();
}
