#ifndef OLDUNSHOWNMODE_H
#define OLDUNSHOWNMODE_H

#include <QObject>

#include <functional>

class OldEditWatch;
class QTabWidget;

// A device mode that no tab of a page shows. Once a read holds one, the device's
// bytes go back as read until the user chooses a tab, even the one in view, or
// edits a control of the tab in view: from then on the write sends the mode of
// that tab. A page loading its controls calls hold() only once it is done.
class OldUnshownMode : public QObject
{
    Q_OBJECT
public:
    OldUnshownMode(QTabWidget *tabs, QObject *parent);

    // A tab the page refuses to show: clicking it is no choice of a tab.
    void setRefusal(std::function<bool(int tab)> refused) { m_refused = std::move(refused); }

    void hold() { m_held = true; }
    void drop() { m_held = false; }
    bool isHeld() const { return m_held; }

    // Blocked while the device, not the user, changes controls on the tabs.
    OldEditWatch *edits() const { return m_edits; }

private:
    void chosen(int tab);

    OldEditWatch *m_edits;
    std::function<bool(int tab)> m_refused;
    bool m_held = false;
};

#endif
