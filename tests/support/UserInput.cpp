/*
 * Builds mouse and key events, marks them spontaneous and hands them to QApplication::notify(), so
 * a form under test reacts as it does to real input. click() and key() choose the receiving widget
 * themselves; press() instead goes through the window with QTest::keyClick, so shortcuts are tried
 * too, and a temporary application filter notes what took the key. pickTab() and closePopups() are
 * built on the same delivery. Because handlers run inside each call and may delete widgets or open
 * popups, the receiver is held in a QPointer or looked up again between press and release.
 */
#include "UserInput.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBox>
#include <QWindow>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

namespace UserInput {

namespace {

void deliver(QWidget *target, QEvent *event)
{
    QSpontaneKeyEvent::setSpontaneous(event);
    // sendEvent() would clear the flag again; QTest delivers its input the same way.
    qApp->notify(target, event);
}

// Sees first what an input event reaches: installed last, it is asked before every
// other application filter (one that swallows the event included).
class PressWitness : public QObject
{
public:
    PressWitness() { qApp->installEventFilter(this); }
    ~PressWitness() override { qApp->removeEventFilter(this); }
    QPointer<QObject> took;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the first taker counts: a key ignored by its widget is offered to the parents as
        // further KeyPress events.
        if (took)
            return false;
        // The window system's key goes to the window first, which hands it on to a widget.
        // The presses of the modifiers before the key are not the key.
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Shift:
            case Qt::Key_Control:
            case Qt::Key_Alt:
            case Qt::Key_Meta:
                break;
            default:
                took = watched;
            }
        } else if (event->type() == QEvent::Shortcut) {
            // A matched shortcut uses up the key, so no widget gets a KeyPress and this event is
            // the only trace.
            took = watched;
        }
        return false;
    }
};

QWindow *keyWindow(QWidget *w)
{
    QWidget *popup = QApplication::activePopupWidget();
    QWidget *top = popup ? popup : w->window();
    // winId() forces the native window into being; without it windowHandle() may be null for a
    // widget not yet shown.
    top->winId();
    return top->windowHandle();
}

bool atTop(const QAbstractSpinBox *box)
{
    if (const auto *i = qobject_cast<const QSpinBox *>(box))
        return i->value() >= i->maximum();
    if (const auto *f = qobject_cast<const QDoubleSpinBox *>(box))
        return f->value() >= f->maximum();
    // Other spin boxes, such as date edits, count as not at the top, so editPoint() picks their up
    // arrow.
    return false;
}

} // namespace

void click(QWidget *target, QPoint pos)
{
    // QPoint() is (0, 0), so a click on the exact top-left pixel cannot be asked for.
    if (pos.isNull())
        pos = target->rect().center();
    // Taken before the press, since the press may move or delete the target; the release is mapped
    // back from this same screen point.
    const QPoint global = target->mapToGlobal(pos);
    QPointer<QWidget> alive(target);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    deliver(target, &press);
    // A press may open a popup that takes the release, or close what held the target.
    QWidget *to = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : alive.data();
    if (!to)
        return;
    const QPoint local = to->mapFromGlobal(global);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    deliver(to, &release);
}

QPoint editPoint(QWidget *control)
{
    QStyle *style = control->style();
    if (auto *box = qobject_cast<QAbstractSpinBox *>(control)) {
        QStyleOptionSpinBox opt;
        opt.initFrom(box);
        // The rectangles depend on the symbols and frame set here, so they are copied from the box
        // itself.
        opt.buttonSymbols = box->buttonSymbols();
        opt.frame = box->hasFrame();
        opt.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField
                          | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        opt.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        // At the maximum the up arrow may change nothing, so the down arrow is used.
        const auto part = atTop(box) ? QStyle::SC_SpinBoxDown : QStyle::SC_SpinBoxUp;
        return style->subControlRect(QStyle::CC_SpinBox, &opt, part, box).center();
    }
    if (auto *check = qobject_cast<QCheckBox *>(control)) {
        QStyleOptionButton opt;
        opt.initFrom(check);
        return style->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, check).center();
    }
    if (auto *radio = qobject_cast<QRadioButton *>(control)) {
        QStyleOptionButton opt;
        opt.initFrom(radio);
        return style->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, radio).center();
    }
    if (auto *group = qobject_cast<QGroupBox *>(control)) {
        QStyleOptionGroupBox opt;
        opt.initFrom(group);
        opt.text = group->title();
        opt.lineWidth = 1;
        opt.textAlignment = group->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxCheckBox
                          | QStyle::SC_GroupBoxLabel;
        if (group->isFlat())
            opt.features |= QStyleOptionFrame::Flat;
        return style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxCheckBox, group)
            .center();
    }
    return control->rect().center();
}

QWidget *keyReceiver(QWidget *w)
{
    if (QWidget *grabber = QWidget::keyboardGrabber())
        return grabber;
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    QWidget *window = w->window();
    return window->focusWidget() ? window->focusWidget() : window;
}

void key(QWidget *w, int key, const QString &text)
{
    // Found once, so the release goes to the widget that had the press even when the press moves
    // the focus.
    QPointer<QWidget> to(keyReceiver(w));
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    deliver(to, &press);
    if (!to)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    deliver(to, &release);
}

QObject *press(QWidget *w, int key, Qt::KeyboardModifiers modifiers)
{
    QWindow *window = keyWindow(w);
    // Lives for this call alone, so its filter sees just this key.
    PressWitness witness;
    QTest::keyClick(window, Qt::Key(key), modifiers);
    return witness.took.data();
}

QObject *press(QWidget *w, const QKeySequence &keys)
{
    QObject *took = nullptr;
    for (int i = 0; i < keys.count(); ++i) {
        // One int holds key and modifiers: Ctrl+S is 0x04000053, split into key 0x53 and modifier
        // 0x04000000.
        const int k = keys[i];
        took = press(w, k & ~int(Qt::KeyboardModifierMask),
                     Qt::KeyboardModifiers(k & int(Qt::KeyboardModifierMask)));
    }
    return took;
}

void pickTab(QWidget *tabsOrToolBox, int index)
{
    if (auto *tabs = qobject_cast<QTabWidget *>(tabsOrToolBox)) {
        QTabBar *bar = tabs->tabBar();
        click(bar, bar->tabRect(index).center());
    } else if (auto *box = qobject_cast<QToolBox *>(tabsOrToolBox)) {
        // The item buttons come in the order of the items.
        int k = 0;
        for (QAbstractButton *b : box->findChildren<QAbstractButton *>(QStringLiteral("qt_toolbox_toolboxbutton"),
                                                                   Qt::FindDirectChildrenOnly)) {
            // An index past the last button runs through the loop and clicks nothing.
            if (k++ == index) {
                click(b);
                return;
            }
        }
    }
}

void closePopups(QWidget *w)
{
    // Popups can be stacked, so each round closes the topmost; the limit of four ends the loop if
    // one refuses to go.
    for (int i = 0; i < 4 && QApplication::activePopupWidget(); ++i) {
        QWidget *popup = QApplication::activePopupWidget();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        deliver(popup->focusWidget() ? popup->focusWidget() : popup, &esc);
        // Escape may be ignored by the popup, so one still active is closed outright.
        if (QApplication::activePopupWidget() == popup)
            popup->close();
    }
    if (QApplication::activeWindow() != w->window())
        QApplication::setActiveWindow(w->window());
}

} // namespace UserInput
