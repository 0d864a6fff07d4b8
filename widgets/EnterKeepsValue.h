#ifndef ENTERKEEPSVALUE_H
#define ENTERKEEPSVALUE_H

#include <QObject>

class QWidget;

// Enter in a spin box whose text holds the value it already has: Qt reports the value as
// changed all the same, which a box that keeps a value read (one it cannot show exactly)
// would take for the user's edit. Here Enter ends the edit and changes nothing.
class EnterKeepsValue : public QObject
{
    Q_OBJECT
public:
    // Every spin box within `scope`, and `scope` itself if it is one.
    static void install(QWidget *scope);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit EnterKeepsValue(QObject *parent) : QObject(parent) {}
};

#endif
