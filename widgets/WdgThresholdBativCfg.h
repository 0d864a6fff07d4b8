#ifndef WDGTHRESHOLDBATIVCFG_H
#define WDGTHRESHOLDBATIVCFG_H

#include "widgets/BativThresholdRecord.h"
#include "widgets/ThresholdPanel.h"

namespace Ui {
class WdgThresholdBativCfg;
}

// Threshold of one probe of the two-probe temperature sensor: the limits of the
// threshold panel plus how the device watches them: fast transmission period,
// sampling period and averaging period, kept consistent with each other (the
// averaging period is a whole number of sampling periods, the fast period a whole
// number of averaging periods). Sampling and averaging stay within 1..15, the
// four bits each has in the record.
//
// Values the controls cannot show exactly are kept as read and written back until
// the user changes them, as in WdgThresholdCfg.
class WdgThresholdBativCfg : public ThresholdPanel
{
    Q_OBJECT
public:
    explicit WdgThresholdBativCfg(QWidget *parent = nullptr);
    ~WdgThresholdBativCfg() override;

    // 0 when taken; limits beyond the range widen it; contradicting limits give -1
    // and are kept for writing back.
    int setThreshold(double high, double low, double hysteresis, int duration);
    // `keepRead`: the maximum comes with the values being read, and a fast period read
    // above it stays as read; otherwise the period is brought down to it.
    void setFastTxMax(int m, bool keepRead = false);
    void setFastTx(int fast, int sampling, int period, bool setCheck, int checked);
    // After setFastTx with the periods `from` shows: what `from` keeps for the way back
    // (a fast period an averaging period passed on the way cut) is kept here too.
    void keepFastTxOf(const WdgThresholdBativCfg &from);
    void setFastTxEnabled(bool on);

    int duration() const;
    int fastTxPeriod() const;
    int avgPeriod() const;
    int avgSampling() const;

    int setRecord(const BativThresholdRecord &record);
    BativThresholdRecord record() const;

    std::function<void()> memory() override;

signals:
    void fastSamplingValueChanged(int txPeriod, int avgSampling, int avgPeriod);

public slots:
    void on_doubleSpinBox_HighThreshold_valueChanged(double arg1);
    void on_doubleSpinBox_LowThreshold_valueChanged(double arg1);
    int ppcm(int nbr1, int nbr2);

private:
    struct HeldTx
    {
        bool on = false;
        int fast = 0;
        int sampling = 0;
        int period = 0;
    };
    void on_fast_sampling_value_changed(int value);
    void on_avgSampling_value_changed(int value);
    void on_avgPeriod_value_changed(int value);
    void applyFastBounds(int avgPeriod);
    int fitFastToPeriod(int avgPeriod);
    void editedTx();

    Ui::WdgThresholdBativCfg *ui;
    HeldTx m_heldTx;
    // A fast period read while the threshold is off: no control shows it.
    ThresholdLimits::Held m_fastWhileOff;
    // The fast periods as read or last set by the user, before a statement period cut
    // them: the statement period the user ends on decides, not one passed on the way.
    ThresholdLimits::Held m_fastBeforeCut;
    double m_fastWhileOffRead = 0;
};

#endif
