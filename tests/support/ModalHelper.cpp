/*
 * Polls for the active modal widget every 10 ms, which works while a box blocks its caller because
 * the box runs its own event loop. Each widget found is recorded first and then closed by the next
 * queued action, or by a fallback when none is queued.
 */
#include "support/ModalHelper.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

ModalHelper::ModalHelper(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalHelper::poll);
    m_timer.start();
}

ModalHelper::~ModalHelper() = default;

void ModalHelper::answer(QMessageBox::StandardButton button)
{
    m_actions.append([button](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            if (QAbstractButton *b = box->button(button)) {
                b->click();
                return;
            }
            // A box lacking the requested button is still closed, with that button's code as its
            // result.
            box->done(button);
        } else if (auto *dlg = qobject_cast<QDialog *>(w)) {
            // A plain dialog has no standard buttons to look up, so the four affirmative ones
            // accept it and others reject it.
            const bool accept = button == QMessageBox::Ok || button == QMessageBox::Yes
                || button == QMessageBox::Open || button == QMessageBox::Save;
            accept ? dlg->accept() : dlg->reject();
        }
    });
}

void ModalHelper::answerWith(Action action)
{
    m_actions.append(std::move(action));
}

QStringList ModalHelper::texts() const
{
    QStringList out;
    for (const Box &b : m_boxes)
        out << b.text;
    return out;
}

void ModalHelper::poll()
{
    QWidget *w = QApplication::activeModalWidget();
    if (!w || w == m_handling)
        return;
    // An action may run an event loop itself; this mark keeps nested polls from handling the same
    // widget twice.
    m_handling = w;
    Box box;
    box.className = QString::fromLatin1(w->metaObject()->className());
    box.title = w->windowTitle();
    if (auto *mb = qobject_cast<QMessageBox *>(w)) {
        box.text = mb->text();
        box.icon = mb->icon();
    }
    m_boxes.append(box);

    Action action;
    // Taken off the queue before it runs, so a second dialog opened by the action gets the
    // following answer.
    if (!m_actions.isEmpty())
        action = m_actions.takeFirst();
    if (action) {
        action(w);
    } else if (auto *mb = qobject_cast<QMessageBox *>(w)) {
        // Escape comes first, so an unexpected question is cancelled rather than confirmed where
        // the box allows it.
        QAbstractButton *b = mb->escapeButton();
        if (!b)
            b = mb->defaultButton();
        if (b)
            b->click();
        else
            mb->done(QMessageBox::Cancel);
    } else if (auto *dlg = qobject_cast<QDialog *>(w)) {
        dlg->reject();
    } else {
        w->close();
    }
    m_handling = nullptr;
}

bool ModalHelper::waitForBoxes(int n, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (m_boxes.size() < n && t.elapsed() < timeoutMs)
        QTest::qWait(10);
    // Boxes count from when they are recorded, which is just before they are answered.
    return m_boxes.size() >= n;
}
