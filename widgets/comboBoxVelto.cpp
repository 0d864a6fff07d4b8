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
    // A form that gives the list a minimum length of its own has chosen to cut it.
    QSize size = QComboBox::minimumSizeHint();
    if (!isEditable() && minimumContentsLength() == 0)
        size.setWidth(qMax(size.width(), sizeHint().width()));
    return size;
}
