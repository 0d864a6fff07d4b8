#ifndef OLDZENTA868PAGE_H
#define OLDZENTA868PAGE_H

#include <QObject>
#include <QString>

#include "legacy/OldHeldValue.h"
#include "legacy/OldModelPage.h"

class MainWindowOld;
class OldUnshownMode;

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
    void setUp() override;
    void decode(const quint8 *image) override;
    void showMeasurement(const quint8 *image) override;
    QString encode(quint8 *image) override;

    OldHeld<QDoubleSpinBox> m_heldOffset;
    // The statement bytes, also when no item shows them, and the addresses.
    OldHeld<QComboBox> m_hours, m_minutes;
    OldHeldSpin m_modem, m_remote;
    // The device's mode when no tab shows it.
    OldUnshownMode *m_unshown = nullptr;
};

#endif
