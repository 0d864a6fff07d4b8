#ifndef ORQZENTAB_H
#define ORQZENTAB_H

#include "pages/common/OrqPage.h"

namespace Ui {
class OrqZENTAB;
}

// Page of the temperature, humidity and brightness sensor (model 35): thresholds and
// calibration of the three quantities, data logging and their live values.
class OrqZENTAB : public OrqPage
{
    Q_OBJECT
public:
    using OrqPage::OrqPage;

protected:
    void writeOwnParams() override;
    Setup setupForm() override;
    void registerParams() override;
    void hideControls() override;
    void decodeValue(const OrqParam &param) override;
    void readLiveValues() override;

private:
    Ui::OrqZENTAB *ui = nullptr;
};

#endif
