#ifndef WDRADIO_H
#define WDRADIO_H

#include "legacy/radio/OldRadioPanel.h"

namespace Ui {
class Wdradio;
}

// The 868 MHz radio of an old-generation device: rate, channel, modem and remote
// address, and the maximum power the channel allows. It keeps the channel on the
// channels the rate may use, and has a compatibility mode for NEB modems. It never
// talks to the device: the page loads it from its image and takes the values back.
class Wdradio : public OldRadioPanel
{
    Q_OBJECT
public:
    explicit Wdradio(QWidget *parent = nullptr);
    ~Wdradio() override;

    // Loads the device's radio bytes. A rate code that no entry shows is kept as
    // read and given back by radioCode() until the user picks a rate; so is a
    // channel the load shows otherwise (beyond the field, or moved off a channel
    // the rate may not use) until the user edits the channel.
    void setParameters(int radioCode, int channel, int modemAddress, int remoteAddress) override;
    // Entry index + 1 (normal and reduced lists), + 10 in compatibility mode.
    int radioCode() const;
    // The devices' mode bit for a compatibility rate (codes 9 and up); 0 for the others.
    static quint8 compatibilityBit(int radioCode) { return radioCode >= 9 ? 0x20 : 0; }
    int rateCode() const override { return radioCode(); }
    int channel() const override;
    void dropHeldChannel() override { heldChannel = -1; }
    void dropHeldRate() override { heldCode = -1; }
    void replaceHeldRate(int rateCode) override
    {
        if (heldCode >= 0)
            heldCode = rateCode;
    }
    // The four rates of the repeater, without the compatibility mode.
    void setReducedBaudrates(bool reduced);
    // Disabling also leaves the compatibility mode.
    void setCompatibilityEnabled(bool enabled);

    // The maximum transmit power in dBm of a channel at a rate code (1 to 8), or
    // -1 when the rate may not use that channel.
    static int maxPowerDbm(int channel, int rateCode);

private slots:
    void on__checkBoxCompatibility_toggled(bool checked);
    void on__comboBoxBaudrate_currentIndexChanged(int index);
    void on__spinBoxChannel_editingFinished();
    void on__spinBoxChannel_valueChanged(int arg1);

private:
    void setRates(const QStringList &rates);
    void checkChannel();
    void setPowerLabel(int power);

    Ui::Wdradio *ui;
    // The channel accepted last: tells arrow steps from typed values and gives
    // the direction in which a channel the rate may not use is moved.
    int lastChannel = 522;
    // The channel field's range as built, before any mode narrowed it.
    int formMinimum = 0;
    int formMaximum = 0;
    // Device values the controls cannot show, -1 once the user edited the control.
    int heldCode = -1;
    int heldChannel = -1;
    // The page chose the four rates of the repeater.
    bool reducedRates = false;
    bool loading = false;
    // The entry whose channel the field shows, and the rate change's own reset or
    // restore of the channel under way (no channel of the user's).
    int rateShown = -1;
    bool rateRule = false;
};

#endif
