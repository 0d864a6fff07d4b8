#ifndef ORQGREX_H
#define ORQGREX_H

#include "pages/common/OrqPage.h"

namespace Ui {
class OrqGREX;
}

// Page of the current sensor (model 28): a current transformer with its burden, an
// optional thermocouple and the battery voltage, their thresholds and calibrations,
// the sending interfaces and the live readings.
class OrqGREX : public OrqPage
{
    Q_OBJECT
public:
    using OrqPage::OrqPage;

public slots:
    void on_checkBox_temp_stateChanged(int arg1);

protected:
    Setup setupForm() override;
    void registerParams() override;
    void hideControls() override;
    void readLiveValues() override;
    bool timestampOn() const override;

private:
    quint8 timestampValue() const;

    Ui::OrqGREX *ui = nullptr;
    // A timestamp code the combo has no item for, written back as read until the user
    // picks an item; -1 when none is held.
    int m_heldTimestamp = -1;
};

#endif
