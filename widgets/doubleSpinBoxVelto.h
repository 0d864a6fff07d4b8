#ifndef DOUBLESPINBOXVELTO_H
#define DOUBLESPINBOXVELTO_H

#include <QDoubleSpinBox>

// QDoubleSpinBox that the mouse wheel never changes and that takes focus by Tab or click only.
class doubleSpinBoxVelto : public QDoubleSpinBox
{
public:
    explicit doubleSpinBoxVelto(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};

#endif
