/*
 * An event filter, owned by the widget, waits for its first paint event, queues a copy of the work
 * with a zero timer and removes itself, so later paints do not queue it again.
 */
#include "app/AfterFirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

void AfterFirstPaint::run(QWidget *widget, std::function<void()> work)
{
    new AfterFirstPaint(widget, std::move(work));
}

AfterFirstPaint::AfterFirstPaint(QWidget *widget, std::function<void()> work)
    : QObject(widget), m_work(std::move(work))
{
    widget->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // After the paint is on screen; the widget's death cancels it.
        QTimer::singleShot(0, watched, m_work);
        deleteLater();
    }
    return QObject::eventFilter(watched, event);
}
