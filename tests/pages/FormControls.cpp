/*
 * Finds the editable controls of a page and lets a test address, read and work them. controlPaths
 * filters the page's widgets through isValueControl, belongsToForm and isOperated and turns the
 * rest into path strings; atPath resolves such a string on another page with the same widget tree,
 * where a pointer would be of no use. The widget found can then be brought forward with reach,
 * read with shown and, for a combo box, set with activate. Nothing is remembered between calls, so
 * results follow the widgets as they stand at that moment.
 */
#include "FormControls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolBox>

#include <algorithm>

namespace FormControls {

namespace {

// Compared by exact object name in isOperated, which makes controlPaths leave these out. Renaming
// such a widget in a form puts it back among the edited controls without any error.
const char *const operated[] = {
    "adjustSpinBox",               // the seconds the clock's adjust button sends
    "spinbox_SCD4xTragetCalibr",   // the CO2 level the calibration button sends
    "comboBox_type",               // how the debug terminal shows what it receives
    "spinBoxDepthOfTankMin",       // the scale of the live filling bar
    "spinBoxDepthOfTankMax",
};

const char *const actionNames[] = {
    "checkBox_out1", "pushButton_outsAllOn", "pushButton_outAllOff", "pushButton_Impulse",
    "pushButton_resetCounter", "pushButton_toggleOutput1", "Clibr_button", "adjsutButton",
    "pushButton", "pushButton_RemoveAllBlack", "pushButton_MQTTConfig",
};

} // namespace

bool isValueControl(const QWidget *w)
{
    if (qobject_cast<const QComboBox *>(w) || qobject_cast<const QSpinBox *>(w)
        || qobject_cast<const QDoubleSpinBox *>(w) || qobject_cast<const QCheckBox *>(w)
        || qobject_cast<const QRadioButton *>(w))
        return true;
    // A group box carries a value through its title's check mark, so a plain one is mere
    // decoration here.
    const auto *group = qobject_cast<const QGroupBox *>(w);
    return group && group->isCheckable();
}

bool belongsToForm(const QWidget *w, const QWidget *page)
{
    // A dialog parented to the page is a window of its own and drops out here. Qt gives its
    // internal helper widgets names that begin with "qt_".
    if (w->window() != page->window() || w->objectName().startsWith(QLatin1String("qt_")))
        return false;
    // The walk starts at the parent, so a combo box or spin box on the form passes while anything
    // nested inside one is refused, such as the year box of a calendar.
    for (const QWidget *a = w->parentWidget(); a && a != page; a = a->parentWidget()) {
        if (qobject_cast<const QCalendarWidget *>(a) || qobject_cast<const QAbstractItemView *>(a)
            || qobject_cast<const QAbstractSpinBox *>(a) || qobject_cast<const QComboBox *>(a))
            return false;
    }
    return true;
}

// Builds one "class:name:index" part per object, from the page's child down to the control. The
// index tells apart siblings of the same class and name: the second unnamed spin box under a
// parent gives "QSpinBox::1".
QString pathOf(const QWidget *w, const QWidget *page)
{
    QStringList parts;
    for (const QObject *o = w; o && o != page; o = o->parent()) {
        const QObject *parent = o->parent();
        int index = 0;
        if (parent) {
            for (const QObject *sibling : parent->children()) {
                if (sibling == o)
                    break;
                if (sibling->objectName() == o->objectName()
                    && sibling->metaObject() == o->metaObject())
                    ++index;
            }
        }
        parts.prepend(QStringLiteral("%1:%2:%3")
                          .arg(QLatin1String(o->metaObject()->className()), o->objectName())
                          .arg(index));
    }
    return parts.join(QLatin1Char('/'));
}

// Reverses pathOf by descending one child per part, and gives null as soon as a part has no match.
// Class and object names must be free of ':' and '/', or a part no longer splits into three
// fields.
QWidget *atPath(QWidget *page, const QString &path)
{
    QObject *o = page;
    for (const QString &part : path.split(QLatin1Char('/'))) {
        const QStringList f = part.split(QLatin1Char(':'));
        if (!o || f.size() != 3)
            return nullptr;
        QObject *found = nullptr;
        int index = f.at(2).toInt();
        for (QObject *c : o->children()) {
            // The index is tested last, so it counts down on matching children alone: with index 1
            // the first match is passed over and the second taken.
            if (QLatin1String(c->metaObject()->className()) == f.at(0) && c->objectName() == f.at(1)
                && index-- == 0) {
                found = c;
                break;
            }
        }
        o = found;
    }
    return qobject_cast<QWidget *>(o);
}

QString nameOf(const QWidget *w, const QWidget *page)
{
    QStringList names;
    for (const QWidget *a = w; a && a != page; a = a->parentWidget()) {
        if (!a->objectName().isEmpty() && !a->objectName().startsWith(QLatin1String("qt_")))
            names.prepend(a->objectName());
    }
    return names.join(QLatin1Char('/'));
}

bool isOperated(const QWidget *w)
{
    return std::any_of(std::begin(operated), std::end(operated),
                       [w](const char *name) { return w->objectName() == QLatin1String(name); });
}

QStringList controlPaths(QWidget *page)
{
    QStringList paths;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (isValueControl(w) && belongsToForm(w, page) && !isOperated(w))
            paths << pathOf(w, page);
    }
    return paths;
}

// A combo box's text is quoted, so an empty selection reads "" and stays distinct from the empty
// string given for a null or unsupported widget. A double box keeps its own decimals: 1.5 with two
// decimals reads 1.50.
QString shown(const QWidget *w)
{
    if (const auto *c = qobject_cast<const QComboBox *>(w))
        return QStringLiteral("\"%1\"").arg(c->currentText());
    if (const auto *s = qobject_cast<const QSpinBox *>(w))
        return QString::number(s->value());
    if (const auto *s = qobject_cast<const QDoubleSpinBox *>(w))
        return QString::number(s->value(), 'f', s->decimals());
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    if (const auto *g = qobject_cast<const QGroupBox *>(w))
        return g->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    return QString();
}

QList<QPair<QWidget *, int>> placesOf(QWidget *w, QWidget *page)
{
    QList<QPair<QWidget *, int>> steps;
    for (QWidget *a = w; a && a != page; a = a->parentWidget()) {
        // Qt puts a stacked widget between a tab widget and its pages, so the direct parent is not
        // enough. indexOf gives -1 for any widget but the page itself, which leaves one step per
        // container.
        for (QWidget *up = a->parentWidget(); up && up != page; up = up->parentWidget()) {
            if (auto *tabs = qobject_cast<QTabWidget *>(up)) {
                const int i = tabs->indexOf(a);
                if (i >= 0)
                    steps.prepend(qMakePair<QWidget *, int>(tabs, i));
            } else if (auto *box = qobject_cast<QToolBox *>(up)) {
                const int i = box->indexOf(a);
                if (i >= 0)
                    steps.prepend(qMakePair<QWidget *, int>(box, i));
            }
        }
    }
    return steps;
}

// Works from the outermost container inwards. A disabled tab or item is left alone, as a click on
// it would do nothing, so the control may still be hidden afterwards.
void reach(QWidget *w, QWidget *page)
{
    for (const auto &s : placesOf(w, page)) {
        if (auto *tabs = qobject_cast<QTabWidget *>(s.first)) {
            if (tabs->isTabEnabled(s.second))
                tabs->setCurrentIndex(s.second);
        } else if (auto *box = qobject_cast<QToolBox *>(s.first)) {
            if (box->isItemEnabled(s.second))
                box->setCurrentIndex(s.second);
        }
    }
}

QList<QAbstractButton *> actionButtons(QWidget *page)
{
    QList<QAbstractButton *> found;
    for (const char *name : actionNames)
        found << page->findChildren<QAbstractButton *>(QLatin1String(name));
    return found;
}

void activate(QComboBox *c, int index)
{
    // setCurrentIndex signals a change of index but not a user's choice, and stays silent when the
    // index is already current. The activated signals are therefore emitted by hand, in both the
    // index and the text forms, to reach slots connected to either.
    c->setCurrentIndex(index);
    emit c->activated(index);
    emit c->textActivated(c->itemText(index));
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    emit c->activated(c->itemText(index));
    QT_WARNING_POP
}

bool itemEnabled(const QComboBox *c, int i)
{
    const auto *model = qobject_cast<const QStandardItemModel *>(c->model());
    // An item can be disabled here through a QStandardItemModel; with another model, or a row
    // without an item, the entry counts as enabled.
    return !model || !model->item(i) || model->item(i)->isEnabled();
}

} // namespace FormControls
