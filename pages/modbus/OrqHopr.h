#ifndef ORQHOPR_H
#define ORQHOPR_H

#include "pages/common/OrqPage.h"

namespace Ui {
class OrqHopr;
}

// Page of the LoRaWAN relay (model 38): vibration wake-up, keep-alive, timestamp, LED
// and the device clock. No radio panel, no data logging, no live values.
class OrqHopr : public OrqPage
{
    Q_OBJECT
public:
    using OrqPage::OrqPage;

protected:
    Setup setupForm() override;
    void registerParams() override;

private:
    Ui::OrqHopr *ui = nullptr;
};

#endif
