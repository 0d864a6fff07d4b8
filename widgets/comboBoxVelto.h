#ifndef COMBOBOXVELTO_H
#define COMBOBOXVELTO_H

#include <QComboBox>

// QComboBox that the mouse wheel never changes and that takes focus by Tab or click only,
// and that a layout short of room never makes narrower than its items' texts.
class comboBoxVelto : public QComboBox
{
public:
    explicit comboBoxVelto(QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void wheelEvent(QWheelEvent *event) override;
};

#endif
