#ifndef ORQHUMO_H
#define ORQHUMO_H

#include "pages/common/OrqPage.h"

namespace Ui {
class OrqHUMO;
}

// Page of the water-leak detector (model 24): electrode or cable mode, the leak
// threshold on the measured tension, its check period, the buzzer, the cable's
// distance settings, from 1.1.0 the floor and air temperature probes with their
// thresholds, and the live cable tension and temperatures.
class OrqHUMO : public OrqPage
{
    Q_OBJECT
public:
    using OrqPage::OrqPage;

    // Firmware revisions that change the page (1.0.4, 1.0.8 and 1.1.0); a revision not
    // read (-1) lies below them all.
    static bool hasRepeatFrame(int orqRev) { return orqRev >= 260; }
    static bool hasDeadTime(int orqRev) { return orqRev >= 264; }
    static bool hasProbes(int orqRev) { return orqRev >= 272; }

protected:
    Setup setupForm() override;
    void registerParams() override;
    void hideControls() override;
    void decodeValue(const OrqParam &param) override;
    void readLiveValues() override;

private:
    Ui::OrqHUMO *ui = nullptr;
};

#endif
