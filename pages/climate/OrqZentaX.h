#ifndef ORQZENTAX_H
#define ORQZENTAX_H

#include "pages/common/OrqPage.h"

namespace Ui {
class OrqZentaX;
}

// Page of the temperature and humidity sensor (model 25): thresholds, calibration,
// vibration detection, data logging and the live temperature and humidity.
class OrqZentaX : public OrqPage
{
    Q_OBJECT
public:
    using OrqPage::OrqPage;

    // Firmware revisions that change the page.
    static bool hasVibration(int orqRev) { return orqRev >= 0x101; }
    static bool hasLed(int orqRev) { return orqRev >= 0x108; }
    static bool hasLteGeneration(int orqRev) { return orqRev >= 0x230 && orqRev <= 0x2FF; }
    static bool hasRepeat(int nebType, int orqRev) { return nebType == 14 && orqRev >= 0x220; }

protected:
    Setup setupForm() override;
    void registerParams() override;
    void hideControls() override;
    void readLiveValues() override;

private:
    Ui::OrqZentaX *ui = nullptr;
};

#endif
