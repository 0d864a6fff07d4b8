/*
 * Swallows input meant for one widget and its descendants through a filter on the application
 * object, which sees an event before its target does; returning true ends the delivery. The filter
 * is in place from construction to destruction.
 */
#include "device/InputShield.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

InputShield::InputShield(QWidget *scope) : m_scope(scope)
{
    QCoreApplication::instance()->installEventFilter(this);
}

InputShield::~InputShield()
{
    // The application object may be gone already at shutdown.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool InputShield::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        break;
    default:
        // Other events, such as paint and timer events, pass, so the shielded widget keeps drawing
        // itself.
        return false;
    }
    if (!m_scope || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    // isAncestorOf stops at a window: the boxes the page opens are not within it.
    return w == m_scope || m_scope->isAncestorOf(w);
}
