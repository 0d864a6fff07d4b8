#ifndef ORQMANO_H
#define ORQMANO_H

#include "pages/common/OrqPage.h"

namespace Ui {
class OrqMano;
}

// Page of the gauge sensor (model 29): gauge and temperature thresholds, their check
// period, temperature calibration, vibration detection, data logging and the live
// gauge value and temperature.
class OrqMano : public OrqPage
{
    Q_OBJECT
public:
    using OrqPage::OrqPage;

    // Firmware revisions that change the page.
    static bool hasTemperatureThreshold(int orqRev) { return orqRev >= 0x101; }
    static bool hasCalibration(int orqRev) { return orqRev >= 0x200; }
    // Gauge threshold limits in tenths of a percent from 1.0.1 on, whole percent before.
    static double percentScale(int orqRev) { return orqRev >= 0x101 ? 10.0 : 1.0; }

protected:
    Setup setupForm() override;
    void registerParams() override;
    void hideControls() override;
    void readLiveValues() override;

private:
    Ui::OrqMano *ui = nullptr;
};

#endif
