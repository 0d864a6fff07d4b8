#ifndef COMBOBOXVELTO_H
#define COMBOBOXVELTO_H

#include <QComboBox>

// QComboBox that the mouse wheel never changes and that takes focus by Tab or click only.
class comboBoxVelto : public QComboBox
{
public:
    explicit comboBoxVelto(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};

#endif
