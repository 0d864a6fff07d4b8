#ifndef ORQPYRAXDGEN3_H
#define ORQPYRAXDGEN3_H

#include "pages/common/OrqPage.h"

namespace Ui {
class OrqPyraxDGen3;
}

// A third generation of the digital probe page: the probes switched on and off with
// their logged channels, the timestamp with the data-logging limits it implies, and the
// device clock. No catalogue row opens it yet; it has no parameters of its own.
class OrqPyraxDGen3 : public OrqPage
{
    Q_OBJECT
public:
    using OrqPage::OrqPage;

public slots:
    void on_sensor1Enabled_stateChanged();
    void on_sensor2Enabled_stateChanged();

protected:
    Setup setupForm() override;
    bool timestampOn() const override;

private:
    Ui::OrqPyraxDGen3 *ui = nullptr;
};

#endif
