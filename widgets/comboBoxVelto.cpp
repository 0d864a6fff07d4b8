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

QSize comboBoxVelto::minimumSizeHint() const
{
    // QComboBox's own minimum lets a layout short of room cut a choice to a few
    // letters ("Hau"), which may read as another choice.
    QSize size = QComboBox::minimumSizeHint();
    if (!isEditable())
        size.setWidth(qMax(size.width(), sizeHint().width()));
    return size;
}
