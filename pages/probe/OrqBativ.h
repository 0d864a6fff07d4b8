#ifndef ORQBATIV_H
#define ORQBATIV_H

#include "pages/common/OrqPage.h"

class WdgThresholdBativCfg;

namespace Ui {
class OrqBativ;
}

// Page of the two-probe temperature sensor with one digital input (model 37): the
// probes' types, calibrations and averaging thresholds, the input's event mode and
// counter, data logging and the live temperatures, input level and counter.
class OrqBativ : public OrqPage
{
    Q_OBJECT
public:
    using OrqPage::OrqPage;

    // Event modes of the input, as the first bits of its configuration byte.
    enum EventMode { ModeDisable = 0, ModeEdge = 1, ModeCounter = 2 };

public slots:
    void on_sensor1Enabled_stateChanged();
    void on_sensor2Enabled_stateChanged();
    void _inputEventModeChanged(const QString &text);
    void on_pushButton_resetCounter_clicked();
    void on_statementPeriodChanged() override;

protected:
    Setup setupForm() override;
    void registerParams() override;
    void hideControls() override;
    void decodeValue(const OrqParam &param) override;
    void writeOwnParams() override;
    void readLiveValues() override;
    bool timestampOn() const override;

private:
    void enableProbe(int probe, bool on);
    int eventMode() const;
    // Periods the user set in one probe's panel, given to the other one.
    void shareFastTx(WdgThresholdBativCfg *from, int txPeriod, int avgSampling, int avgPeriod);

    Ui::OrqBativ *ui = nullptr;
    QString m_previousEventMode;
    bool m_sharingFastTx = false;
};

#endif
