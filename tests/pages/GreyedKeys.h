#pragma once

// The user's keys on a page during a wait, pressed as the window system delivers them:
// shortcuts and mnemonics first, then to whatever has the keyboard in the window, the
// page greyed or not. Every press is counted and must reach something, so a step of keys
// cannot pass by pressing nothing; while the page is greyed none may reach the page.
// Shared by the sweeps of this folder that act during waits.

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QStringList>
#include <QWidget>

#include "FormControls.h"
#include "support/UserInput.h"

namespace GreyedKeys {

// Whether `o` is the page or lies in it: a widget of it, or an action or shortcut that
// one of its widgets owns.
inline bool onPage(const QObject *o, const QWidget *page)
{
    for (; o && page; o = o->parent()) {
        if (o->isWidgetType()) {
            const auto *w = static_cast<const QWidget *>(o);
            return w == page || page->isAncestorOf(w);
        }
    }
    return false;
}

// Which way a step moves the widget: up, or down where up goes nowhere.
inline bool goesUp(const QWidget *w)
{
    if (const auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentIndex() == c->count() - 1;
    if (const auto *s = qobject_cast<const QSpinBox *>(w))
        return s->value() < s->maximum();
    if (const auto *f = qobject_cast<const QDoubleSpinBox *>(w))
        return f->value() < f->maximum();
    return true;
}

struct Keys
{
    QPointer<QWidget> page;
    // The page takes no input: no key may reach it.
    bool greyed = false;
    int pressed = 0;
    QStringList faults;

    QString nameOfTaker(const QObject *o) const
    {
        if (o->isWidgetType() && onPage(o, page))
            return FormControls::nameOf(static_cast<const QWidget *>(o), page);
        const QString cls = QString::fromLatin1(o->metaObject()->className());
        return o->objectName().isEmpty() ? cls : QStringLiteral("%1 %2").arg(cls, o->objectName());
    }

    // One press; what took it, null when the page is gone.
    QObject *press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        if (!page)
            return nullptr;
        ++pressed;
        const QString what = QKeySequence(key | int(modifiers)).toString();
        const QPointer<QObject> took = UserInput::press(page, key, modifiers);
        if (!took)
            faults << QStringLiteral("%1 reached nothing").arg(what);
        else if (greyed && page && onPage(took, page))
            faults << QStringLiteral("%1 reached %2 on the greyed page").arg(what, nameOfTaker(took));
        return took;
    }

    // The key of a step on a control of `w`'s kind: Space on a button or a group, a digit
    // in a typed field, an arrow elsewhere.
    QObject *stepOf(const QWidget *w)
    {
        if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QGroupBox *>(w))
            return press(Qt::Key_Space);
        if (qobject_cast<const QLineEdit *>(w))
            return press(Qt::Key_7);
        return press(goesUp(w) ? Qt::Key_Up : Qt::Key_Down);
    }

    // The keys of a step on whatever has the keyboard, whatever it is.
    void everyStep()
    {
        for (int key : {Qt::Key_Space, Qt::Key_Up, Qt::Key_Down, Qt::Key_7})
            press(key);
    }

    // The keys that press `b` without its focus: its mnemonic and its shortcut.
    void mnemonicAndShortcut(const QAbstractButton *b)
    {
        const QKeySequence mnemonic = QKeySequence::mnemonic(b->text());
        for (const QKeySequence &seq : {mnemonic, b->shortcut()}) {
            for (int i = 0; i < seq.count(); ++i)
                press(seq[i] & ~int(Qt::KeyboardModifierMask),
                      Qt::KeyboardModifiers(seq[i] & int(Qt::KeyboardModifierMask)));
        }
    }

    // Tab round the window until the keyboard comes round again, then Backtab, `after`
    // run after each. "Tab put the keyboard on name" for each time it went onto the
    // greyed page. The round over, the keyboard is put back where it was before it (on
    // the greyed page: nowhere), so that what the lock does with it at its end is still
    // seen: the frame's own buttons around the page take it, and keep it.
    template<typename After>
    QStringList tabRound(After after)
    {
        QStringList onto;
        if (!page)
            return onto;
        const QPointer<QWidget> window = page->window();
        const QPointer<QWidget> before = window->focusWidget();
        const auto tab = [&](int key) -> QWidget * {
            if (!page)
                return nullptr;
            press(key);
            QWidget *to = page ? page->window()->focusWidget() : nullptr;
            if (greyed && to && onPage(to, page))
                onto << QStringLiteral("%1 put the keyboard on %2")
                            .arg(QKeySequence(key).toString(), FormControls::nameOf(to, page));
            after();
            return to;
        };
        QWidget *first = tab(Qt::Key_Tab);
        for (int i = 0; i < 64 && page; ++i) {
            if (tab(Qt::Key_Tab) == first)
                break;
        }
        tab(Qt::Key_Backtab);
        if (window && window->focusWidget() != before) {
            if (before)
                before->setFocus(Qt::OtherFocusReason);
            else if (QWidget *f = window->focusWidget())
                f->clearFocus();
        }
        return onto;
    }
};

} // namespace GreyedKeys
