#include "widgets/toolBoxVelto.h"

#include <QEvent>
#include <QScrollArea>

namespace {

// The scroll area QToolBox wraps each item in.
QScrollArea *areaOf(QWidget *item)
{
    QWidget *viewport = item ? item->parentWidget() : nullptr;
    return viewport ? qobject_cast<QScrollArea *>(viewport->parentWidget()) : nullptr;
}

QSize neededSize(const QWidget *item)
{
    return item->minimumSizeHint().expandedTo(item->minimumSize());
}

} // namespace

toolBoxVelto::toolBoxVelto(QWidget *parent) : QToolBox(parent)
{
}

void toolBoxVelto::itemInserted(int index)
{
    QToolBox::itemInserted(index);
    if (QWidget *item = widget(index))
        item->installEventFilter(this);
    fitItems();
}

void toolBoxVelto::itemRemoved(int index)
{
    QToolBox::itemRemoved(index);
    fitItems();
}

bool toolBoxVelto::eventFilter(QObject *watched, QEvent *event)
{
    // An item's layout changed what it needs (a group shown, a longer text).
    if (event->type() == QEvent::LayoutRequest && watched->isWidgetType())
        fitItems();
    return QToolBox::eventFilter(watched, event);
}

void toolBoxVelto::fitItems()
{
    int width = 0;
    for (int i = 0; i < count(); ++i)
        width = qMax(width, neededSize(widget(i)).width());
    for (int i = 0; i < count(); ++i) {
        QScrollArea *area = areaOf(widget(i));
        if (!area)
            continue;
        // The area has no frame: its viewport is the item's whole room. A text that
        // wraps needs most height at the narrowest width.
        QWidget *item = widget(i);
        int height = neededSize(item).height();
        if (item->hasHeightForWidth())
            height = qMax(height, item->heightForWidth(width));
        const QSize size(width, height);
        if (area->minimumSize() != size)
            area->setMinimumSize(size);
    }
}
