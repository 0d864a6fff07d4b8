#ifndef OLDEDITWATCH_H
#define OLDEDITWATCH_H

#include <QList>
#include <QObject>

class QWidget;

// Tells when a control inside some areas of a page changes: a spin box's value,
// a combo's entry, a check or radio button, a checkable group box, a plain
// button's click. A page that loads values either listens only afterwards or
// blocks the watch's signals meanwhile, so what it shows is not taken for an edit.
class OldEditWatch : public QObject
{
    Q_OBJECT
public:
    OldEditWatch(const QList<QWidget *> &areas, QObject *parent);

signals:
    void edited(QWidget *control);

private:
    void watch(QWidget *control);
};

#endif
