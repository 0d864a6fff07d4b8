#ifndef OLDCUTOUTCOME_H
#define OLDCUTOUTCOME_H

#include <QByteArray>
#include <QObject>

#include <functional>
#include <optional>
#include <utility>

class QTimer;

// What a page knows of its operation whose request the device took only part of
// (see MainWindowOld::requestCut): which result and which request it was, and,
// once the rest of that request went out, what its reply said. The reply may be
// read within any exchange of the handle; the page concludes once it is idle.
class OldCutOutcome : public QObject
{
    Q_OBJECT
public:
    // What the page concludes from.
    struct Told
    {
        // The operation's result in the page's label.
        int shown = 0;
        // Another request of the page went out after the cut one.
        bool later = false;
        // The reply is surely the request's own and came whole; then whether it accepts.
        bool known = false;
        bool accepted = false;
    };

    // `busy`: the page may not exchange now; `idle`: called once it may, after
    // the reply was read.
    OldCutOutcome(QObject *parent, std::function<bool()> busy, std::function<void()> idle);

    // The request of the operation whose result is `shown`, the page's request
    // `sent`, was cut: what follows counts for it.
    void cut(int shown, int sent);
    void forget();
    bool isCut() const { return m_cut; }
    // The rest went out and its reply was read.
    void answered(bool known, const QByteArray &reply);
    // What to conclude now, the page's last request being `sent`: nothing before
    // the reply, nor while a reply that tells nothing waits for the page to be
    // idle to read the device (forgotten once another request went out, which
    // tells what the device holds). The outcome is taken: it is told once.
    std::optional<Told> take(int sent, bool idle);
    // As take(), with what the page keeps of the operation, which goes with it.
    template<class Kept>
    std::optional<std::pair<Told, Kept>> take(std::optional<Kept> &kept, int sent, bool idle)
    {
        if (!kept)
            return std::nullopt;
        const std::optional<Told> told = take(sent, idle);
        if (!told) {
            if (!m_cut)
                kept.reset();
            return std::nullopt;
        }
        std::pair<Told, Kept> out{*told, *kept};
        kept.reset();
        return out;
    }

private:
    std::function<bool()> m_busy;
    QTimer *m_timer;
    bool m_cut = false;
    int m_shown = 0;
    int m_sent = 0;
    bool m_answered = false;
    bool m_known = false;
    QByteArray m_reply;
};

#endif
