#ifndef WHEELTURNS_H
#define WHEELTURNS_H

// The mouse wheel as a user turns it over a form whose focus lies elsewhere.

#include <QStringList>

class QWidget;

namespace WheelTurns {

// One turn of `angle` (120 is one notch away from the user) over the middle of
// `target`, delivered as the window system delivers it: the application gives the
// focus as the policies say and hands a turn nobody takes to the parents.
void turn(QWidget *target, int angle);

// One turn over every widget `page` shows, one after the other, the focus left
// where it was: the names of the widgets a turn gave the focus to (it is put back).
QStringList turnOverEvery(QWidget *page, int angle);

} // namespace WheelTurns

#endif
