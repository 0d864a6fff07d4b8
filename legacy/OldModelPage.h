#ifndef OLDMODELPAGE_H
#define OLDMODELPAGE_H

#include <QObject>
#include <QString>

#include "legacy/OldPageCycle.h"

class MainWindowOld;

// An old-generation model page as the window's page cycle runs it. A page fills
// in where it sits on the form (m_page.place) and what differs from the cycle's
// defaults; its set-up, decode, encode and, when it has a live value, its
// measurement are the cycle's hooks.
class OldModelPage : public QObject
{
    Q_OBJECT
public:
    enum class Live { None, Measured };

    // Enabling with true sets the page up, reads it and makes it current.
    virtual void enable(bool on);

protected:
    OldModelPage(MainWindowOld *window, Live live);

    virtual void setUp() = 0;
    virtual void decode(const quint8 *image) = 0;
    // Fills a write image; the text of the warning that refuses it, or empty.
    virtual QString encode(quint8 *image) = 0;
    virtual void showMeasurement(const quint8 *image);

    MainWindowOld *m_window;
    OldPageCycle::Page m_page;
};

#endif
