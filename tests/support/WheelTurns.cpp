#include "WheelTurns.h"

#include <QApplication>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace WheelTurns {

void turn(QWidget *target, int angle)
{
    const QPointF pos = QPointF(target->rect().center());
    QWheelEvent event(pos, QPointF(target->mapToGlobal(pos.toPoint())), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    // sendEvent() would clear the flag again; QTest delivers its input the same way.
    qApp->notify(target, &event);
}

QStringList turnOverEvery(QWidget *page, int angle)
{
    QStringList tookFocus;
    QWidget *window = page->window();
    QPointer<QWidget> focus = window->focusWidget();
    QList<QPointer<QWidget>> widgets;
    for (QWidget *w : page->findChildren<QWidget *>())
        widgets << w;
    for (const QPointer<QWidget> &w : qAsConst(widgets)) {
        // A turn may hide what an earlier one showed, or delete it.
        if (!w || !w->isVisible())
            continue;
        turn(w, angle);
        if (window->focusWidget() != focus) {
            // The named control a part Qt builds inside it belongs to.
            QWidget *now = window->focusWidget();
            while (now && now->objectName().startsWith(QLatin1String("qt_")) && now->parentWidget())
                now = now->parentWidget();
            tookFocus << (now ? now->objectName() : QStringLiteral("(none)"));
            if (focus)
                focus->setFocus(Qt::OtherFocusReason);
        }
    }
    tookFocus.removeDuplicates();
    return tookFocus;
}

} // namespace WheelTurns
