#ifndef USERINPUT_H
#define USERINPUT_H

// The user's mouse and keys on a form, delivered as the window system delivers them:
// spontaneous events through the application (which gives the focus as the policies say,
// tries shortcuts and hands what a widget does not take to its parents), keys to the
// widget that has the keyboard. A widget that takes nothing makes no warning.

#include <QKeySequence>
#include <QPoint>
#include <QString>

class QObject;
class QWidget;

namespace UserInput {

// A press and a release of the left button at `pos` (the middle where null) of `target`.
void click(QWidget *target, QPoint pos = QPoint());
// Where a click edits the control: the arrow of a spin box (up, or down at its top), the
// box of a check box, radio button or checkable group; the middle elsewhere.
QPoint editPoint(QWidget *control);
// The widget a key goes to in the window of `w`: the keyboard grabber, an open popup's
// focus, else the focus widget of the window; the window itself when nothing has focus.
QWidget *keyReceiver(QWidget *w);
// A press and a release of `key` where keys go in the window of `w`.
void key(QWidget *w, int key, const QString &text = QString());
// A press and a release of `key` with `modifiers` as the window system delivers them to
// the window of `w` (to an open popup first): the application tries shortcuts and
// mnemonics, then gives the key to whatever has the keyboard there. What took the press
// first: the widget it was given to, or the object whose shortcut it matched; null when
// nothing did.
QObject *press(QWidget *w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The keys of `keys` pressed one after the other as press() does; what took the last.
QObject *press(QWidget *w, const QKeySequence &keys);
// A click on the tab of `tabs` at `index`, or on the item button of a tool box.
void pickTab(QWidget *tabsOrToolBox, int index);
// Closes what a click opened (a combo box's list) by Escape; the window of `w` is the
// active one again, as the window system makes it once a popup is gone.
void closePopups(QWidget *w);

} // namespace UserInput

#endif
