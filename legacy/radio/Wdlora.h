#ifndef WDLORA_H
#define WDLORA_H

#include "legacy/radio/OldRadioPanel.h"

namespace Ui {
class Wdlora;
}

// The LoRa radio of an old-generation device: air data rate, channel, modem and
// remote address. It keeps the channel within the rate's range and, at the four
// fastest rates, on their coarser grid above channel 20. It never talks to the
// device: the page loads it from its image and takes the values back.
class Wdlora : public OldRadioPanel
{
    Q_OBJECT
public:
    explicit Wdlora(QWidget *parent = nullptr);
    ~Wdlora() override;

    // Loads the device's radio values; the channel shown is brought into the
    // rate's range. A rate index that no entry shows is kept as read and given
    // back by baudrateIndex() until the user picks a rate; a channel the load
    // shows otherwise is given back by channel() until the user edits it.
    void setParameters(int baudrateIndex, int channel, int modemAddress, int remoteAddress) override;
    int baudrateIndex() const;
    int rateCode() const override { return baudrateIndex(); }
    int channel() const override;
    void dropHeldChannel() override { heldChannel = -1; }
    void dropHeldRate() override { heldIndex = -1; }
    void replaceHeldRate(int rateCode) override
    {
        if (heldIndex >= 0)
            heldIndex = rateCode;
    }

    // Channel range of a rate index: 1..29 at the slow rates, 2..26 at the fast ones.
    static int minimumChannel(int baudrateIndex);
    static int maximumChannel(int baudrateIndex);

private slots:
    void on__comboBoxBaudrate_currentIndexChanged(int index);
    void on__spinBoxChannel_valueChanged(int arg1);
    void on__spinBoxChannel_editingFinished();

private:
    void applyChannelRule();
    void setChannel(int channel);

    Ui::Wdlora *ui;
    // The channel accepted last: tells an upward arrow step from anything else.
    int lastChannel = 522;
    // The channel field's range as built, before any rate narrowed it.
    int formMinimum = 0;
    int formMaximum = 0;
    int heldIndex = -1;
    int heldChannel = -1;
    bool loading = false;
    // The rate whose channel the field shows, and the rate change's own reset or
    // restore of the channel under way (no channel of the user's).
    int rateShown = -1;
    bool rateRule = false;
};

#endif
