#ifndef SPINBOXVELTO_H
#define SPINBOXVELTO_H

#include <QSpinBox>

// QSpinBox that the mouse wheel never changes and that takes focus by Tab or click only.
class spinboxVelto : public QSpinBox
{
    Q_OBJECT
public:
    explicit spinboxVelto(QWidget *parent = nullptr, int value = 0);

protected:
    void wheelEvent(QWheelEvent *event) override;
};

#endif
