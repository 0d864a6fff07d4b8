#ifndef OLDWAITEDITS_H
#define OLDWAITEDITS_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

class QWidget;

// What the user changes on some areas of a page while a write waits for its
// answer: the controls typed into or clicked (a tab too) that show something
// else once the answer came. A page that shows the device's configuration again
// then shows these again: they are the user's, for the next write. What the page
// itself changed meanwhile is not shown again, but where a limit holds an edit
// back: then the controls the page's rules moved with the user's edits (a
// threshold that made room for the other) show again as the wait left them.
class OldWaitEdits : public QObject
{
public:
    // Takes what the controls show and starts watching the user's input.
    explicit OldWaitEdits(const QList<QWidget *> &areas);
    ~OldWaitEdits() override;

    // The wait is over: what the controls show now.
    void end();
    // Shows again what end() took of the controls the user changed, where the
    // page shows something else since.
    void showAgain();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Shown
    {
        QPointer<QWidget> control;
        QVariant before;
        QVariant after;
    };

    QWidget *controlOf(QObject *object) const;

    // A watch may outlive the page it watches (the rest of a cut request waits).
    QList<QPointer<QWidget>> m_areas;
    // Every control of the areas; once the wait is over, those the user touched
    // first, in the order of the touches.
    QList<Shown> m_shown;
    QList<QPointer<QWidget>> m_touched;
    bool m_watching = true;
};

#endif
