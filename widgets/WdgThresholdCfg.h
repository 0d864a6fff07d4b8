#ifndef WDGTHRESHOLDCFG_H
#define WDGTHRESHOLDCFG_H

#include "widgets/ThresholdPanel.h"
#include "widgets/ThresholdRecord.h"
#include "widgets/ThresholdRecordExt.h"

namespace Ui {
class WdgThresholdCfg;
}

// One alarm threshold of a measured quantity: high and low limits kept apart by
// the step, a hysteresis of at most half their distance, a duration, a fast
// transmission period and, extended, a dead time and the delta-mode flag.
// The page sets the scale once and copies records in and out; the panel talks
// to no device.
//
// A value the controls cannot show exactly (rounded by the decimals, clamped by a
// range, or a record whose limits contradict each other) is kept as read and
// given back by the getters until that control changes, so a read followed by an
// apply without edits writes back what was read. A mark under the group names
// what is written but not shown.
class WdgThresholdCfg : public ThresholdPanel
{
    Q_OBJECT
public:
    explicit WdgThresholdCfg(QWidget *parent = nullptr);
    ~WdgThresholdCfg() override;

    void setTitle(const QString &title);
    void setExtended(bool on);
    void hideDuration();
    void hideHysteresis();
    void hideLow();
    void showLow();
    void hideFastSampling();
    // `keepRead`: the maximum comes with the values being read, and a fast period read
    // above it stays as read; otherwise the period is brought down to it.
    void setFastSamplingMax(int m, bool keepRead = false);

    // 0 when taken. Limits beyond the range widen it; a record whose limits contradict
    // each other (low + hysteresis above high - hysteresis, or low above high) gives -1:
    // the limits shown stay as they were, the ones read are kept for writing back.
    int setThreshold(double high, double low, double hysteresis, int duration, quint32 deadTime,
                     bool delta);
    void setHigh(double v);
    void setLow(double v);
    void setHysteresis(double v);
    void setDuration(int d);
    void setFastSampling(int value, bool setCheck, Qt::CheckState state);
    void setFastSamplingCheckState(Qt::CheckState state);

    // 0 (threshold off) when the group is unchecked or the page hid the panel.
    int duration() const;
    // 0 when the fast period or the group is unchecked or the page hid the panel.
    int fastSampling() const;
    // 0 unless extended and the dead-time box is checked.
    int deadTime() const;
    bool isDelta() const;
    bool isThresholdEnabled() const;
    // Some value written is not the one shown (kept as read until edited).
    bool hasHiddenValues() const;

    // Records, with displayed value x scale rounded to the nearest integer. A panel
    // the page hid on purpose gives back the record it was last set with (at the same
    // scale): the page hides what this device cannot use, which is no reason to
    // switch off what the device holds.
    int setRecord(const ThresholdRecord &record, double scale);
    int setRecord(const ThresholdRecordExt &record, double scale);
    ThresholdRecord record(double scale) const;
    ThresholdRecordExt recordExt(double scale) const;

    bool isExtended() const { return extended; }

    std::function<void()> memory() override;

signals:
    void fastSamplingValueChanged(uint value);

public slots:
    void on_doubleSpinBox_HighThreshold_valueChanged(double arg1);
    void on_doubleSpinBox_LowThreshold_valueChanged(double arg1);
    void on_checkBox_Delta_clicked();

private:
    void on_fast_sampling_value_changed(int value);
    void edited(ThresholdLimits::Held &held);
    void updateKeptMark();
    bool isShown() const;
    // A limit or duration set after the read: the read record is history. The fast
    // period is not counted: pages share it between their panels.
    void dropReadRecord();

    Ui::WdgThresholdCfg *ui;
    bool extended = false;
    ThresholdLimits::Held m_heldFast;
    ThresholdLimits::Held m_heldDeadTime;
    // A fast period read while the threshold is off: no control shows it.
    ThresholdLimits::Held m_fastWhileOff;
    // The fast period shown is the one last read, not changed since.
    bool m_fastFromRecord = false;
    // The fast period's own least value: a shorter statement period takes it down for a
    // while, and it comes back with a longer one.
    int m_fastMin = 0;
    double m_fastWhileOffRead = 0;
    // The last record set, written back as it is while the page hides the panel.
    std::unique_ptr<ThresholdRecordExt> m_readRecord;
    double m_readScale = 0;
};

#endif
