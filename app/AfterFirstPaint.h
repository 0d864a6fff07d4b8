#ifndef AFTERFIRSTPAINT_H
#define AFTERFIRSTPAINT_H

#include <QObject>
#include <functional>

class QWidget;

// Runs work once a widget has been drawn for the first time, from the event loop,
// so that what the first window does not need never delays it.
class AfterFirstPaint : public QObject
{
    Q_OBJECT
public:
    static void run(QWidget *widget, std::function<void()> work);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AfterFirstPaint(QWidget *widget, std::function<void()> work);

    std::function<void()> m_work;
};

#endif
