#ifndef KEYTYPING_H
#define KEYTYPING_H

// A value typed into a spin box as a user types it: the focus in the box, the old value
// selected or erased key by key, the new one one key at a time, and no Enter.

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractSpinBox;

namespace KeyTyping {

// The text a user types for `v`: no prefix, suffix or group separators.
QString textOf(const QAbstractSpinBox *box, double v);
// The value the box shows, without prefix and suffix.
QString valueText(const QAbstractSpinBox *box);
double valueOf(const QAbstractSpinBox *box);
// `selectAll`: Ctrl+A then the text; otherwise the cursor after the value and the value
// erased by Backspace first, which passes its shorter forms.
void typeInto(QAbstractSpinBox *box, const QString &text, bool selectAll = true);
// The value in one step, as a program sets it (no editingFinished).
void setValue(QAbstractSpinBox *box, double v);
// The text entered at once, the value selected and the text pasted over it: the value
// the keys end on without those they pass.
void pasteInto(QAbstractSpinBox *box, const QString &text);
// Values a user types: the largest, and one between the ends with several digits, each
// other than the one shown.
QList<double> targetsOf(const QAbstractSpinBox *box);
// Texts a user types that the box's field may not hold as typed: its bounds, values
// between its steps, and one with a digit more than the box shows.
QStringList offGridTexts(const QAbstractSpinBox *box);

} // namespace KeyTyping

#endif
