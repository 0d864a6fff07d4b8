#ifndef WHEELGUARD_H
#define WHEELGUARD_H

#include <QObject>

class QWidget;

// Keeps the mouse wheel from changing a setting behind the user's back: a list, a
// value box, a slider or a tab strip that does not have the keyboard focus lets a
// wheel turn over it scroll the form around it instead, and the wheel never gives
// it the focus. Once the user gave it the focus (click or Tab) a plain control takes
// the wheel as usual. One guard serves every window of the application.
class WheelGuard : public QObject
{
public:
    // Idempotent; the guard lives as long as the application.
    static void install();
    // The controls whose value or current page a wheel turn changes.
    static bool guards(const QWidget *w);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WheelGuard(QObject *parent);
    static void takeNoWheelFocus(QWidget *w);
};

#endif
