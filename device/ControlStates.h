#ifndef CONTROLSTATES_H
#define CONTROLSTATES_H

#include <QPointer>
#include <QVariant>
#include <QVector>
#include <QWidget>

// What each value control within a form shows: a combo's item, a spin box's value, a
// checkable button's or group's state, a line's text.
class ControlStates
{
public:
    static ControlStates of(QWidget *scope);
    // The controls of `later` that show something else than they did here.
    ControlStates changedIn(const ControlStates &later) const;
    bool isEmpty() const { return m_states.isEmpty(); }
    int size() const { return m_states.size(); }
    // Each control shows what it showed here again, in form order.
    void replay() const;

private:
    struct State
    {
        QPointer<QWidget> control;
        QVariant value;
    };
    static QVariant valueOf(QWidget *control);
    QVector<State> m_states;
};

#endif
