#ifndef OLDSTARTINGVALUES_H
#define OLDSTARTINGVALUES_H

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

// What the value controls of a page show before any device was read: each read
// starts from them, so a tab, role or panel the read does not load shows (and
// writes) nothing of an earlier device nor of edits made for it.
class OldStartingValues
{
public:
    // Takes what the controls inside these areas show now.
    void take(const QList<QWidget *> &areas);
    bool isTaken() const { return m_taken; }
    // Brings them back to it.
    void restore() const;

private:
    struct Value
    {
        QPointer<QWidget> control;
        QVariant value;
    };
    QList<Value> m_values;
    bool m_taken = false;
};

#endif
