#include "widgets/EnterKeepsValue.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QSignalBlocker>

void EnterKeepsValue::install(QWidget *scope)
{
    static EnterKeepsValue *filter = new EnterKeepsValue(QCoreApplication::instance());
    QList<QAbstractSpinBox *> boxes = scope->findChildren<QAbstractSpinBox *>();
    if (auto *box = qobject_cast<QAbstractSpinBox *>(scope))
        boxes.append(box);
    for (QAbstractSpinBox *box : boxes) {
        box->removeEventFilter(filter);
        box->installEventFilter(filter);
    }
}

bool EnterKeepsValue::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    auto *box = qobject_cast<QAbstractSpinBox *>(watched);
    // With keyboard tracking, an acceptable text is the value already: nothing to take.
    if (!box || !box->keyboardTracking() || !box->hasAcceptableInput() || box->isReadOnly())
        return false;
    // What the box does on Enter (its text tidied, the key left to the dialog's default
    // button), without the signal of a value that did not change.
    {
        const QSignalBlocker quiet(box);
        static_cast<QObject *>(box)->event(event);
    }
    emit box->editingFinished();
    return true;
}
