#include "widgets/WheelGuard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>

WheelGuard::WheelGuard(QObject *parent) : QObject(parent) {}

void WheelGuard::install()
{
    static QPointer<WheelGuard> guard;
    if (guard || !qApp)
        return;
    guard = new WheelGuard(qApp);
    qApp->installEventFilter(guard);
    // Widgets polished before the guard came.
    for (QWidget *w : QApplication::allWidgets())
        takeNoWheelFocus(w);
}

bool WheelGuard::guards(const QWidget *w)
{
    // A scroll bar's value is no setting: it scrolls.
    return qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QTabBar *>(w)
        || (qobject_cast<const QAbstractSlider *>(w) && !qobject_cast<const QScrollBar *>(w));
}

void WheelGuard::takeNoWheelFocus(QWidget *w)
{
    // Qt gives the focus to a wheel focus control before the wheel event reaches it.
    if (guards(w) && w->focusPolicy() == Qt::WheelFocus)
        w->setFocusPolicy(Qt::StrongFocus);
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Wheel && type != QEvent::Polish)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    if (type == QEvent::Polish) {
        takeNoWheelFocus(w);
        return false;
    }
    if (!guards(w) || w->hasFocus())
        return false;
    // Ignored, the turn goes on to the parents: the form scrolls.
    event->ignore();
    return true;
}
