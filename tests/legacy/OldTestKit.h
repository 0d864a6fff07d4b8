#ifndef OLDTESTKIT_H
#define OLDTESTKIT_H

#include <QComboBox>
#include <QStringList>
#include <QWidget>

// A widget of the old window's form, by its object name.
template<class T = QWidget>
T *formWidget(const QWidget *window, const char *name)
{
    T *w = window->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

inline QStringList comboItems(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

#endif
