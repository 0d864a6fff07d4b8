#ifndef OLDCUTOUTCOME_H
#define OLDCUTOUTCOME_H

#include <QByteArray>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "device/EditFreeze.h"

class QTimer;

// What a page knows of its operation whose request the device took only part of
// (see MainWindowOld::requestCut): which result and which request it was, what it
// built and sent, and, once the rest of that request went out, what its reply said.
// The reply may be read within any exchange of the handle; the page concludes once
// it is idle, the same way for the window's pages and the embedded ones.
class OldCutOutcome : public QObject
{
    Q_OBJECT
public:
    // What the cut operation built, taken when its request was cut: nothing the
    // page does later changes what its conclusion works with.
    struct Built
    {
        quint8 command = 0;
        // What the device holds once it did the request, compared from byte `from`
        // on when a read back tells; empty: not known.
        QByteArray expected;
        int from = 2;
        QPointer<QLabel> result;
        QString failedResult;
        // The after-write steps with what the request sent, before the result shows,
        // and what follows once it shows. `last`: no other request of the page went
        // out since and the page is idle.
        std::function<void(bool accepted, bool known, bool last)> after;
        std::function<void(bool accepted, bool known, bool last)> then;
        // The page takes no edit until the outcome shows: what it shows then is what
        // the device holds, or what the user set for a Write the device refused.
        std::shared_ptr<EditFreeze::Hold> hold;
    };

    // `busy`: the page may not exchange now. `readBack`: the page's read of what the
    // device holds (none when it could not read; the page may be gone after it).
    // `status`: the page's account of the outcome.
    OldCutOutcome(QObject *parent, std::function<bool()> busy, std::function<void()> idle,
                  std::function<std::optional<QByteArray>(const Built &)> readBack,
                  std::function<void(const QString &)> status);

    // The request of the operation whose result is `shown`, the page's request
    // `sent`, was cut: what follows counts for it.
    void cut(int shown, int sent, Built built);
    void forget();
    bool isCut() const { return m_cut; }
    // The rest went out and its reply was read.
    void answered(bool known, const QByteArray &reply);
    // Concludes once the reply was read, the page's last request being `sent` and
    // its label showing result `shown`: nothing before the reply, nor while a reply
    // that tells nothing waits for the page to be idle to read the device
    // (forgotten once another request went out, which tells what the device holds).
    // Told once.
    void conclude(int sent, int shown, bool idle);

private:
    std::function<bool()> m_busy;
    std::function<std::optional<QByteArray>(const Built &)> m_readBack;
    std::function<void(const QString &)> m_status;
    QTimer *m_timer;
    bool m_cut = false;
    int m_shown = 0;
    int m_sent = 0;
    bool m_answered = false;
    bool m_known = false;
    QByteArray m_reply;
    Built m_built;
};

#endif
