#ifndef ORQPYRAXP_H
#define ORQPYRAXP_H

#include "pages/probe/ProbeInputPage.h"

namespace Ui {
class OrqPyraxP;
}

// Page of the resistance-probe sensor (model 18): two PT100/PT1000 probes with their
// calibration and thresholds, a digital input that reports edges or counts pulses
// (with a counter the user can set) and, from 1.1.0, a vibration detector; live
// temperatures, input level and counter.
class OrqPyraxP : public ProbeInputPage
{
    Q_OBJECT
public:
    using ProbeInputPage::ProbeInputPage;

    // Firmware revisions that change the page.
    static bool hasFastTransmission(int orqRev) { return orqRev >= 0x101; }
    static bool hasLateParams(int orqRev) { return orqRev >= 0x110; }
    // Bytes of the live temperatures answer.
    static int liveTemperatureSize(int orqRev);

public slots:
    void on_sensor1Enabled_stateChanged();
    void on_sensor2Enabled_stateChanged();

protected:
    Setup setupForm() override;
    void registerParams() override;
    void hideControls() override;
    void readLiveValues() override;

private:
    int thresholdSize() const;

    Ui::OrqPyraxP *ui = nullptr;
};

#endif
