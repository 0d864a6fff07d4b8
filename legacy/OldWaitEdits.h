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
// itself changed meanwhile is not the user's and is not shown again.
class OldWaitEdits : public QObject
{
public:
    // Starts watching the user's input.
    explicit OldWaitEdits(const QList<QWidget *> &areas);
    ~OldWaitEdits() override;

    // The wait is over: what the controls the user changed show now.
    void end();
    // Shows again what end() took, where the page shows something else since.
    void showAgain();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Touched
    {
        QPointer<QWidget> control;
        QVariant before;
        QVariant after;
    };

    QWidget *controlOf(QObject *object) const;

    QList<QWidget *> m_areas;
    QList<Touched> m_touched;
    bool m_watching = true;
};

#endif
