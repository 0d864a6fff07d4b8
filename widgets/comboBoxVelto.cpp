#include "widgets/comboBoxVelto.h"

#include <QWheelEvent>

comboBoxVelto::comboBoxVelto(QWidget *parent) : QComboBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void comboBoxVelto::wheelEvent(QWheelEvent *event)
{
    // Let the form around the control scroll instead.
    event->ignore();
}
