#ifndef THRESHOLDLIMITS_H
#define THRESHOLDLIMITS_H

#include <QString>

#include <functional>

class QDoubleSpinBox;
class QGroupBox;
class QSpinBox;

// The limits part shared by the threshold panels: high and low kept apart by the
// step, a hysteresis of at most half their distance, and the duration whose group
// box switches the threshold on.
//
// Values the controls cannot show exactly are kept as read and given back until the
// user changes that control; limits that contradict each other are kept together.
class ThresholdLimits
{
public:
    // A value read that a control may not show exactly.
    struct Held
    {
        bool on = false;
        double value = 0;

        void hold(double wanted, double shown);
        double orShown(double shown) const { return on ? value : shown; }
    };

    enum Field { High, Low, Hysteresis, Duration, FieldCount };

    ThresholdLimits(QDoubleSpinBox *high, QDoubleSpinBox *low, QDoubleSpinBox *hysteresis,
                    QGroupBox *group, QSpinBox *duration);

    // Limits and hysteresis at 0 and the threshold off; false when the range does
    // not hold 0 and nothing changed.
    bool resetToZero();

    void setDecimals(int n);
    void setRange(double min, double max);
    // What the record's fields can hold, in displayed units: no limit reaches past it.
    void setRecordRange(double min, double max);
    void setStep(double s);
    void setUnit(const QString &unit);
    // Suffix of the three limit controls, the unit or a variant of it.
    void setSuffix(const QString &suffix);

    // 0 when taken; limits beyond the range widen it; contradicting limits give -1
    // and are kept for writing back. `what` names the panel in the warning.
    int setLimits(double high, double low, double hysteresis, const char *what);
    void setDuration(int d);

    double high() const;
    double low() const;
    double hysteresis() const;
    // The duration shown or kept, whatever the group box says.
    int duration() const;

    // Follow a limit the user moved: bounds of the other limit and of the hysteresis.
    void highChanged(double value);
    void lowChanged(double value);
    // The hysteresis box changed.
    void hysteresisChanged();

    // Marks a device copy in progress: value changes meanwhile are not the user's.
    void beginLoading() { ++m_loading; }
    void endLoading() { --m_loading; }
    bool isLoading() const { return m_loading > 0; }
    // The user changed a limits field: what was kept for it is dropped.
    void edited(Field f);
    // What is kept as read, taken and given back whole around a list shown on trial.
    struct Memory
    {
        Held held[FieldCount];
        Held heldBeforeCut[FieldCount];
        bool heldTogether = false;
    };
    Memory memory() const;
    void restore(const Memory &memory);
    // What is written in place of what the field shows, if anything.
    bool isHeld(Field f) const { return m_held[f].on; }
    double heldValue(Field f) const { return m_held[f].value; }
    // The limits read contradict each other and none of them is shown.
    bool limitsContradict() const { return m_heldTogether; }

    double step() const { return m_step; }
    int decimals() const { return m_decimals; }
    QString unit() const { return m_unit; }

    static bool sameValue(double a, double b);
    // `v` cut toward zero to a whole number of steps (none without a step), at `decimals`.
    static double cutToStep(double v, double step, int decimals);
    // Where the record holds the limits coarser than the boxes show them: `held` gives
    // the value written for a value shown, and each box shows it once its edit ends.
    void followWritten(const std::function<double(double)> &held);

private:
    void updateHysteresisMax();
    // A field's box changed: the user's edit, or the bound that follows another limit
    // moved it, which ends a value kept as read only once that bound leaves it out.
    void changed(Field f, const QDoubleSpinBox *spin);
    // Range ends, kept within what the record holds.
    void setMinimumOf(QDoubleSpinBox *spin, double v) const;
    void setMaximumOf(QDoubleSpinBox *spin, double v) const;

    QDoubleSpinBox *m_high;
    QDoubleSpinBox *m_low;
    QDoubleSpinBox *m_hysteresis;
    QGroupBox *m_group;
    QSpinBox *m_duration;

    QString m_unit;
    double m_step = 0;
    // The least hysteresis the limits leave room for.
    double m_hysteresisFloor = 0;
    int m_decimals = 0;
    double m_recordMin = -1e300;
    double m_recordMax = 1e300;
    Held m_held[FieldCount];
    // Values kept as read that a bound following another limit left out for now.
    Held m_heldBeforeCut[FieldCount];
    bool m_heldTogether = false;
    int m_loading = 0;
};

#endif
