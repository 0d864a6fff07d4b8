#include "widgets/doubleSpinBoxVelto.h"

#include <QWheelEvent>

doubleSpinBoxVelto::doubleSpinBoxVelto(QWidget *parent) : QDoubleSpinBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void doubleSpinBoxVelto::wheelEvent(QWheelEvent *event)
{
    // Let the form around the control scroll instead.
    event->ignore();
}
