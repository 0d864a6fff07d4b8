#ifndef MODALHELPER_H
#define MODALHELPER_H

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QTimer>
#include <functional>

// Answers modal boxes and dialogs as they open and records what they said.
// Queue answers with answer(); with none queued a box gets its default or
// escape button and a dialog is rejected.
class ModalHelper : public QObject
{
    Q_OBJECT
public:
    struct Box
    {
        QString className;
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };
    using Action = std::function<void(QWidget *)>;

    explicit ModalHelper(QObject *parent = nullptr);
    ~ModalHelper() override;

    void answer(QMessageBox::StandardButton button);
    void answerWith(Action action);

    const QList<Box> &boxes() const { return m_boxes; }
    int count() const { return m_boxes.size(); }
    Box last() const { return m_boxes.isEmpty() ? Box() : m_boxes.last(); }
    QStringList texts() const;
    void clear() { m_boxes.clear(); }
    // Spins the event loop until `n` boxes were seen or the time ran out.
    bool waitForBoxes(int n, int timeoutMs = 5000);

private:
    void poll();

    QTimer m_timer;
    QList<Action> m_actions;
    QList<Box> m_boxes;
    QWidget *m_handling = nullptr;
};

#endif
