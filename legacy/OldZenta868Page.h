#ifndef OLDZENTA868PAGE_H
#define OLDZENTA868PAGE_H

#include <QObject>
#include <QString>

#include "legacy/OldHeldValue.h"
#include "legacy/OldModelPage.h"

class MainWindowOld;
class OldUnshownMode;
class QComboBox;
class QSpinBox;

// The page of the old temperature and humidity sensor with an 868 MHz radio:
// the mode as the current tab (a slave sends only the clock; a master also its
// offset, statement period, radio channel and rate, modem and remote address)
// and the live temperature and humidity.
class OldZenta868Page : public OldModelPage
{
    Q_OBJECT
public:
    explicit OldZenta868Page(MainWindowOld *window);

    void enable(bool on) override;

private:
    // A device byte behind a combo or spin box: written back as read while the
    // control still shows what the read left there, also when it could not show
    // the byte itself.
    struct HeldByte
    {
        int raw = 0;
        int shown = -1;
        bool held = false;
    };

    void setUp() override;
    void decode(const quint8 *image) override;
    void showMeasurement(const quint8 *image) override;
    QString encode(quint8 *image) override;

    OldHeldValue m_heldOffset;
    HeldByte m_hours, m_minutes, m_modem, m_remote;
    // The device's mode when no tab shows it.
    OldUnshownMode *m_unshown = nullptr;
};

#endif
