#ifndef ORQPYRAXD_H
#define ORQPYRAXD_H

#include "pages/common/OrqPage.h"

class QSpinBox;

namespace Ui {
class OrqPyraxD;
}

// Page of the two-probe digital temperature sensor (model 3), an older page without
// the shared setting panels: periodical or comfort-zone operation, thresholds in the
// probes' own code, offsets and deltas, keep-alive period, LoRaWAN pairing; live
// temperatures.
class OrqPyraxD : public OrqPage
{
    Q_OBJECT
public:
    using OrqPage::OrqPage;

    void getValues() override;

    // The probes' code: 1/16 °C, rounded to the nearest.
    static qint16 rawCode(double celsius);
    static double temperature(qint16 code);
    // A live temperature as shown, "None" for an absent probe.
    static QString temperatureText(qint16 code);

public slots:
    void on_spinBox_COV_SamplingPeriodH_valueChanged(int arg1);
    void on_toolBox_Type_releve_currentChanged(int index);
    void on_spinBox_COV_OutsidePeriodH_valueChanged(int arg1);
    void on_spinBox_COV_InsidePeriodH_valueChanged(int arg1);

protected:
    Setup setupForm() override;
    void registerParams() override;
    void decodeValue(const OrqParam &param) override;
    void readLiveValues() override;

private:
    void mirror(QSpinBox *from, QSpinBox *to);
    bool isComfort() const;
    void hideProbe2();

    Ui::OrqPyraxD *ui = nullptr;
    bool m_mirroring = false;
};

#endif
