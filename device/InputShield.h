#ifndef INPUTSHIELD_H
#define INPUTSHIELD_H

#include <QObject>
#include <QPointer>

class QWidget;

// Keeps the user's input away from a widget and everything within it, for as long as it
// lives: mouse, keys, wheel, touch, shortcuts. The windows the widget opens (a box of the
// operation under way) take input as ever. A disabled widget alone does not do: some
// (a checkable group box) still take a key given to them.
class InputShield : public QObject
{
public:
    explicit InputShield(QWidget *scope);
    ~InputShield() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_scope;
};

#endif
