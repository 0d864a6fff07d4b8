#ifndef ORQBARYX_H
#define ORQBARYX_H

#include "pages/probe/ProbeInputPage.h"

namespace Ui {
class OrqBaryx;
}

// Page of the pressure and temperature sensor (model 26): two PT100/PT1000 probes and a
// pressure sensor with their calibration and thresholds, a vibration detector, a digital
// input that reports edges or counts pulses (with a counter the user can set); live
// temperatures, pressure, input level and counter.
class OrqBaryx : public ProbeInputPage
{
    Q_OBJECT
public:
    using ProbeInputPage::ProbeInputPage;

    // Firmware revisions that change the page.
    static bool hasLateParams(int orqRev) { return orqRev >= 0x100; }

public slots:
    void on_temperature1Enabled_stateChanged();
    void on_temperature2Enabled_stateChanged();
    void on_pressureEnabled_stateChanged();

protected:
    Setup setupForm() override;
    void registerParams() override;
    void hideControls() override;
    void readLiveValues() override;

private:
    Ui::OrqBaryx *ui = nullptr;
};

#endif
