#include "legacy/OldWaitEdits.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBox>

#include <algorithm>

namespace {

// The property holding what a control the user edits shows: an entry, a value, a
// text, a check, a tab; none for other widgets.
const char *shownProperty(const QWidget *w)
{
    if (qobject_cast<const QComboBox *>(w) || qobject_cast<const QTabWidget *>(w)
        || qobject_cast<const QToolBox *>(w))
        return "currentIndex";
    if (qobject_cast<const QSpinBox *>(w) || qobject_cast<const QDoubleSpinBox *>(w)
        || qobject_cast<const QAbstractSlider *>(w))
        return "value";
    if (qobject_cast<const QLineEdit *>(w))
        return "text";
    if (auto *group = qobject_cast<const QGroupBox *>(w))
        return group->isCheckable() ? "checked" : nullptr;
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->isCheckable() ? "checked" : nullptr;
    return nullptr;
}

QVariant shownBy(const QWidget *w)
{
    const char *property = shownProperty(w);
    return property ? w->property(property) : QVariant();
}

void show(QWidget *w, const QVariant &shown)
{
    if (const char *property = shownProperty(w))
        w->setProperty(property, shown);
}

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

} // namespace

OldWaitEdits::OldWaitEdits(const QList<QWidget *> &areas)
{
    for (QWidget *area : areas) {
        m_areas.append(area);
        for (QWidget *w : QList<QWidget *>{area} + area->findChildren<QWidget *>()) {
            // A part Qt builds inside a control, or a bar of a scroll area.
            if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            const QVariant shown = shownBy(w);
            if (shown.isValid())
                m_shown.append({w, shown, QVariant()});
        }
    }
    qApp->installEventFilter(this);
}

OldWaitEdits::~OldWaitEdits()
{
    if (m_watching)
        qApp->removeEventFilter(this);
}

QWidget *OldWaitEdits::controlOf(QObject *object) const
{
    // The control a part Qt builds inside it belongs to (a spin box's line edit,
    // a list's popup, a tab bar).
    for (QWidget *w = qobject_cast<QWidget *>(object); w; w = w->parentWidget()) {
        if (w->objectName().startsWith(QLatin1String("qt_")) || !shownBy(w).isValid())
            continue;
        for (const QPointer<QWidget> &area : m_areas) {
            if (area && (area == w || area->isAncestorOf(w)))
                return w;
        }
        return nullptr;
    }
    return nullptr;
}

bool OldWaitEdits::eventFilter(QObject *watched, QEvent *event)
{
    if (m_watching && isInput(event->type())) {
        QWidget *control = controlOf(watched);
        if (control && !m_touched.contains(control))
            m_touched.append(control);
    }
    return QObject::eventFilter(watched, event);
}

void OldWaitEdits::end()
{
    if (m_watching)
        qApp->removeEventFilter(this);
    m_watching = false;
    for (Shown &s : m_shown)
        s.after = s.control ? shownBy(s.control) : QVariant();
    // The user's own edits first: a control a rule moved with one follows it.
    std::stable_sort(m_shown.begin(), m_shown.end(), [this](const Shown &a, const Shown &b) {
        const int ai = m_touched.indexOf(a.control);
        const int bi = m_touched.indexOf(b.control);
        return (ai < 0 ? m_touched.size() : ai) < (bi < 0 ? m_touched.size() : bi);
    });
}

void OldWaitEdits::showAgain()
{
    const auto showsOtherwise = [](const Shown &s) {
        return s.control && s.after.isValid() && s.after != s.before && shownBy(s.control) != s.after;
    };
    // Again and again: an entry may refill a list shown before it, a limit may
    // hold a value back until the control it follows shows its own.
    for (int pass = 0; pass < 3; ++pass) {
        bool heldBack = false;
        for (const Shown &s : qAsConst(m_shown)) {
            if (!m_touched.contains(s.control) || !showsOtherwise(s))
                continue;
            show(s.control, s.after);
            heldBack = heldBack || shownBy(s.control) != s.after;
        }
        if (!heldBack)
            return;
        // An edit a limit holds back: the controls the page's rules moved with
        // the user's edits, as the wait left them, make room for it.
        for (const Shown &s : qAsConst(m_shown)) {
            if (!m_touched.contains(s.control) && showsOtherwise(s))
                show(s.control, s.after);
        }
    }
}
