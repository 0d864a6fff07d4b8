#ifndef OLDPULSAPAGES_H
#define OLDPULSAPAGES_H

#include <QObject>
#include <QString>

#include "legacy/OldModelPage.h"
#include "legacy/OldHeldValue.h"
#include "legacy/OldPulsaFamily.h"

class MainWindowOld;
class OldUnshownMode;
class QAbstractButton;
class QLabel;

// The two-input digital-input pages PULSA (French, no counters shown) and
// PULSA_r2x (English, counters shown, hours up to 24): options, inputs and
// meter-reading period, the write and the counter reset.
class OldPulsaPage : public OldModelPage
{
    Q_OBJECT
public:
    enum class Model { Pulsa, PulsaR2x };

    OldPulsaPage(MainWindowOld *window, Model model);

private:
    void setUp() override;
    void decode(const quint8 *image) override;
    QString encode(quint8 *image) override;
    QString encode(quint8 *image, bool english);
    void reset();

    Model m_model;
    OldPulsa::Input *m_input1 = nullptr;
    OldPulsa::Input *m_input2 = nullptr;
    OldPulsa::Period *m_period = nullptr;
    QAbstractButton *m_cut = nullptr;
    // Checked when bit 7 of the options is set, and its partner.
    QAbstractButton *m_keepAliveSet = nullptr;
    QAbstractButton *m_keepAliveClear = nullptr;
    QAbstractButton *m_resetButton = nullptr;
    QLabel *m_counter1 = nullptr;
    QLabel *m_counter2 = nullptr;
};

// The four-input page PULSA4_r2x: two counters and two digital inputs switched
// on by their group boxes, the LoRaWAN join mode when the device has one, and a
// period of 10 to 30 minutes or whole hours.
class OldPulsa4Page : public OldModelPage
{
    Q_OBJECT
public:
    explicit OldPulsa4Page(MainWindowOld *window);

private:
    void setUp() override;
    void decode(const quint8 *image) override;
    QString encode(quint8 *image) override;
    QString encode(quint8 *image, bool reset);

    OldPulsa::Period *m_period = nullptr;
    int m_edge1 = 0;
    int m_edge2 = 0;
    // The last read reported a LoRaWAN join mode.
    bool m_joinMode = false;
};

// The two-input page with an 868 MHz radio, PULSA2_868_r_10: a slave that only
// relays its inputs, or a master with inputs, period, counters and addresses;
// "Default" restores the factory configuration.
class OldPulsa868Page : public OldModelPage
{
    Q_OBJECT
public:
    explicit OldPulsa868Page(MainWindowOld *window);

private:
    void setUp() override;
    void decode(const quint8 *image) override;
    QString encode(quint8 *image) override;
    void restored(bool accepted);
    void dropHeld();

    OldPulsa::Input *m_input1 = nullptr;
    OldPulsa::Input *m_input2 = nullptr;
    OldPulsa::Period *m_period = nullptr;
    OldHeldSpin m_slaveModem;
    OldHeldSpin m_masterModem;
    OldHeldSpin m_masterRemote;
    // The device's role when no tab shows it (2 or 3).
    OldUnshownMode *m_unshownRole = nullptr;
};

#endif
