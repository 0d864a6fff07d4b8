#ifndef EDITFREEZE_H
#define EDITFREEZE_H

#include <QList>
#include <QObject>
#include <QPointer>

class InputShield;
class QWidget;

// Some areas of a window that take no edit while at least one operation holds them:
// greyed, and shielded from mouse, keys, wheel and shortcuts (a disabled checkable group
// box still takes a key). Holds nest. When the last one lets go, the areas come back as
// they were and the focus goes back to the control that had it, unless the user put it
// somewhere else meanwhile. The boxes an operation opens take input as ever.
class EditFreeze : public QObject
{
public:
    explicit EditFreeze(QObject *parent = nullptr);
    ~EditFreeze() override;

    // Holds the freeze for as long as it lives. The first hold takes the areas; the
    // ones within it only count.
    class Hold
    {
    public:
        Hold(EditFreeze *freeze, const QList<QWidget *> &areas);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        QPointer<EditFreeze> m_freeze;
    };

    bool isHeld() const { return m_holds > 0; }

private:
    void freeze(const QList<QWidget *> &areas);
    void thaw();
    bool within(const QWidget *widget) const;

    struct Area
    {
        QPointer<QWidget> widget;
        bool disabledBefore = false;
        InputShield *shield = nullptr;
    };
    int m_holds = 0;
    QList<Area> m_areas;
    QPointer<QWidget> m_focus;
    // Where the focus went as the areas greyed: no choice of the user's.
    QPointer<QWidget> m_displaced;
};

#endif
