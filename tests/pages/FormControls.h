#pragma once

// The value controls of a page's form as a user reaches them: found by their place on
// the page, brought forward, edited and read back. Shared by the sweeps over every row.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QComboBox;
class QWidget;

namespace FormControls {

// Combo boxes, spin boxes, check boxes, radio buttons and checkable groups.
bool isValueControl(const QWidget *w);
// Controls of the page's own window, not the inner parts of a composite widget.
bool belongsToForm(const QWidget *w, const QWidget *page);
// A control's place on the page, the same on every page of the row.
QString pathOf(const QWidget *w, const QWidget *page);
QWidget *atPath(QWidget *page, const QString &path);
// The named widgets from the page down to a control: what a report calls it.
QString nameOf(const QWidget *w, const QWidget *page);
// Controls whose value a command sends, never a parameter.
bool isOperated(const QWidget *w);
// The paths of every value control a user can edit on the page.
QStringList controlPaths(QWidget *page);
// What the control shows.
QString shown(const QWidget *w);
// The tab widgets and tool boxes the control lies in, each with the index of the page
// that holds it, outermost first.
QList<QPair<QWidget *, int>> placesOf(QWidget *w, QWidget *page);
// Brings forward the tabs and tool-box items the control lies in, as the user's clicks
// on them would.
void reach(QWidget *w, QWidget *page);
// The page's own buttons that send a command to the device: outputs, pulses, counters,
// the clock's adjust, the CO2 calibration, a register read, the hub's deny-list clear,
// the MQTT settings.
QList<QAbstractButton *> actionButtons(QWidget *page);
// Picks an item as the user does, the one already shown included.
void activate(QComboBox *c, int index);
bool itemEnabled(const QComboBox *c, int i);

} // namespace FormControls
