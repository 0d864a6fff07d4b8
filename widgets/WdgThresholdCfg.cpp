#include "widgets/WdgThresholdCfg.h"

#include "ui_WdgThresholdCfg.h"
#include "app/LogCategories.h"
#include "widgets/PanelVisibility.h"

#include <cmath>

// Marks setter calls that copy device values in, so that the value changes they
// cause are not taken for the user's edits.
class WdgThresholdCfg::Loading
{
public:
    explicit Loading(WdgThresholdCfg *panel) : m_panel(panel) { ++m_panel->m_loading; }
    ~Loading() { --m_panel->m_loading; }

private:
    WdgThresholdCfg *m_panel;
};

namespace {
bool sameValue(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a));
}

// Range ends that reach past a value, at the spin box's decimals.
double floorTo(double v, int decimals)
{
    const double f = std::pow(10.0, decimals);
    return std::floor(v * f + 1e-9) / f;
}

double ceilTo(double v, int decimals)
{
    const double f = std::pow(10.0, decimals);
    return std::ceil(v * f - 1e-9) / f;
}
} // namespace

WdgThresholdCfg::WdgThresholdCfg(QWidget *parent) : QWidget(parent), ui(new Ui::WdgThresholdCfg)
{
    ui->setupUi(this);

    ui->spinBox_DeadTime->hide();
    ui->checkBox_Delta->hide();
    ui->checkBox_deadTime->hide();

    auto *hi = ui->doubleSpinBox_HighThreshold;
    auto *lo = ui->doubleSpinBox_LowThreshold;
    if (lo->minimum() <= 0 && hi->maximum() >= 0) {
        hi->setMinimum(0);
        hi->setValue(0);
        lo->setMaximum(0);
        lo->setValue(0);
        ui->doubleSpinBox_HysteresisThreshold->setValue(0);
        ui->groupBox_threshold->setChecked(false);
        ui->spinBox_DurationThreshold->setValue(1);
        ui->spinBox_DeadTime->setValue(0);
        ui->checkBox_deadTime->setChecked(false);
        ui->spinBox_DeadTime->setEnabled(false);
        ui->checkBox_Delta->setChecked(false);
    }
    ui->checkBox_FastSampling->setChecked(false);
    ui->spinBox_FastSampling->setValue(0);

    connect(ui->checkBox_FastSampling, &QCheckBox::toggled, ui->spinBox_FastSampling,
            &QWidget::setEnabled);
    connect(ui->checkBox_deadTime, &QCheckBox::toggled, ui->spinBox_DeadTime, &QWidget::setEnabled);
    connect(ui->spinBox_FastSampling, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &WdgThresholdCfg::on_fast_sampling_value_changed);

    connect(ui->doubleSpinBox_HysteresisThreshold,
            QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [this](double) { edited(Hysteresis); });
    connect(ui->spinBox_DurationThreshold, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int) { edited(Duration); });
    connect(ui->spinBox_DeadTime, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int) { edited(DeadTime); });
}

WdgThresholdCfg::~WdgThresholdCfg()
{
    delete ui;
}

// ---- Configuration -------------------------------------------------------------

void WdgThresholdCfg::setDecimals(int n)
{
    m_decimals = n;
    ui->doubleSpinBox_HighThreshold->setDecimals(n);
    ui->doubleSpinBox_LowThreshold->setDecimals(n);
    ui->doubleSpinBox_HysteresisThreshold->setDecimals(n);
}

void WdgThresholdCfg::setRange(double min, double max)
{
    ui->doubleSpinBox_HighThreshold->setMaximum(max);
    ui->doubleSpinBox_LowThreshold->setMinimum(min);
}

void WdgThresholdCfg::setStep(double s)
{
    m_step = s;
    ui->doubleSpinBox_HighThreshold->setSingleStep(s);
    ui->doubleSpinBox_LowThreshold->setSingleStep(s);
    ui->doubleSpinBox_HysteresisThreshold->setSingleStep(s);
    ui->doubleSpinBox_HysteresisThreshold->setMinimum(s);
    ui->doubleSpinBox_HighThreshold->setMinimum(ui->doubleSpinBox_LowThreshold->value() + 2 * s);
    ui->doubleSpinBox_LowThreshold->setMaximum(ui->doubleSpinBox_HighThreshold->value() - 2 * s);
}

void WdgThresholdCfg::setUnit(const QString &unit)
{
    m_unit = unit;
    ui->doubleSpinBox_LowThreshold->setSuffix(unit);
    ui->doubleSpinBox_HighThreshold->setSuffix(unit);
    ui->doubleSpinBox_HysteresisThreshold->setSuffix(unit);
}

void WdgThresholdCfg::setTitle(const QString &title)
{
    ui->groupBox_threshold->setTitle(title);
}

void WdgThresholdCfg::setExtended(bool on)
{
    extended = on;
    ui->spinBox_DeadTime->setVisible(on);
    ui->checkBox_Delta->setVisible(on);
    ui->checkBox_deadTime->setVisible(on);
}

void WdgThresholdCfg::hideDuration()
{
    ui->spinBox_DurationThreshold->hide();
    ui->label_DurationThreshold->hide();
}

void WdgThresholdCfg::hideHysteresis()
{
    ui->doubleSpinBox_HysteresisThreshold->hide();
    ui->label_HysteresisThreshold->hide();
}

void WdgThresholdCfg::hideLow()
{
    ui->doubleSpinBox_LowThreshold->hide();
    ui->label_LowThreshold->hide();
}

void WdgThresholdCfg::showLow()
{
    ui->doubleSpinBox_LowThreshold->show();
    ui->label_LowThreshold->show();
}

void WdgThresholdCfg::hideFastSampling()
{
    ui->checkBox_FastSampling->hide();
    ui->spinBox_FastSampling->hide();
}

void WdgThresholdCfg::setFastSamplingMax(int m)
{
    auto *fast = ui->spinBox_FastSampling;
    fast->setMaximum(m);
    // A period kept because the old maximum was too low is shown once it fits.
    const Held &held = m_held[Fast];
    if (held.on && held.value >= fast->minimum() && held.value <= fast->maximum()) {
        Loading loading(this);
        fast->setValue(int(held.value));
        holdIfNotShown(Fast, held.value, fast->value());
    }
}

// ---- Values in -----------------------------------------------------------------

int WdgThresholdCfg::setThreshold(double high, double low, double hysteresis, int duration,
                                  quint32 deadTime, bool delta)
{
    Loading loading(this);
    auto *hi = ui->doubleSpinBox_HighThreshold;
    auto *lo = ui->doubleSpinBox_LowThreshold;
    auto *hy = ui->doubleSpinBox_HysteresisThreshold;

    int result = 0;
    if (low + hysteresis > high - hysteresis) {
        // These limits cannot be shown; keep them for writing back until the user
        // edits a limit.
        qCWarning(lcWidgets) << "threshold limits contradict each other: high" << high << "low"
                             << low << "hysteresis" << hysteresis;
        m_held[High] = {true, high};
        m_held[Low] = {true, low};
        m_held[Hysteresis] = {true, hysteresis};
        m_limitsHeldTogether = true;
        result = -1;
    } else {
        // The device may hold limits beyond the page's range: show them.
        if (low < lo->minimum())
            lo->setMinimum(floorTo(low, m_decimals));
        if (high > hi->maximum())
            hi->setMaximum(ceilTo(high, m_decimals));
        hi->setMinimum(low + hysteresis);
        hi->setValue(high);
        lo->setMaximum(high - hysteresis);
        lo->setValue(low);
        hy->setValue(hysteresis);
        m_limitsHeldTogether = false;
        holdIfNotShown(High, high, hi->value());
        holdIfNotShown(Low, low, lo->value());
        holdIfNotShown(Hysteresis, hysteresis, hy->value());
    }

    setDuration(duration);

    ui->spinBox_DeadTime->setValue(int(qMin<quint32>(deadTime, 0x7FFFFFFF)));
    ui->checkBox_deadTime->setChecked(deadTime != 0);
    ui->spinBox_DeadTime->setEnabled(deadTime != 0);
    holdIfNotShown(DeadTime, double(deadTime), ui->spinBox_DeadTime->value());

    ui->checkBox_Delta->setChecked(delta);
    return result;
}

void WdgThresholdCfg::setHigh(double v)
{
    ui->doubleSpinBox_HighThreshold->setValue(v);
    edited(High);
}

void WdgThresholdCfg::setLow(double v)
{
    ui->doubleSpinBox_LowThreshold->setValue(v);
    edited(Low);
}

void WdgThresholdCfg::setHysteresis(double v)
{
    ui->doubleSpinBox_HysteresisThreshold->setValue(v);
    edited(Hysteresis);
}

void WdgThresholdCfg::setDuration(int d)
{
    Loading loading(this);
    ui->groupBox_threshold->setChecked(d != 0);
    ui->spinBox_DurationThreshold->setValue(d != 0 ? d : 1);
    if (d != 0)
        holdIfNotShown(Duration, d, ui->spinBox_DurationThreshold->value());
    else
        m_held[Duration].on = false;
}

void WdgThresholdCfg::setFastSampling(int value, bool setCheck, Qt::CheckState state)
{
    if (setCheck)
        ui->checkBox_FastSampling->setCheckState(state);
    ui->spinBox_FastSampling->setValue(value);
}

void WdgThresholdCfg::setFastSamplingCheckState(Qt::CheckState state)
{
    ui->checkBox_FastSampling->setCheckState(state);
}

// ---- Values out ----------------------------------------------------------------

double WdgThresholdCfg::heldOr(Field f, double shown) const
{
    return m_held[f].on ? m_held[f].value : shown;
}

bool WdgThresholdCfg::isShown() const
{
    return isShownByPage(this);
}

double WdgThresholdCfg::high() const
{
    return heldOr(High, ui->doubleSpinBox_HighThreshold->value());
}

double WdgThresholdCfg::low() const
{
    return heldOr(Low, ui->doubleSpinBox_LowThreshold->value());
}

double WdgThresholdCfg::hysteresis() const
{
    return heldOr(Hysteresis, ui->doubleSpinBox_HysteresisThreshold->value());
}

int WdgThresholdCfg::duration() const
{
    if (!isShown() || !ui->groupBox_threshold->isChecked())
        return 0;
    return int(heldOr(Duration, ui->spinBox_DurationThreshold->value()));
}

int WdgThresholdCfg::fastSampling() const
{
    if (!isShown() || !ui->checkBox_FastSampling->isChecked()
        || !ui->groupBox_threshold->isChecked())
        return 0;
    return int(heldOr(Fast, ui->spinBox_FastSampling->value()));
}

int WdgThresholdCfg::deadTime() const
{
    // An unchecked dead-time box means no dead time, whatever the disabled spin box holds.
    if (!extended || !ui->checkBox_deadTime->isChecked())
        return 0;
    return int(heldOr(DeadTime, ui->spinBox_DeadTime->value()));
}

bool WdgThresholdCfg::isDelta() const
{
    return extended && ui->checkBox_Delta->isChecked();
}

bool WdgThresholdCfg::isThresholdEnabled() const
{
    return ui->groupBox_threshold->isChecked();
}

// ---- Records -------------------------------------------------------------------

int WdgThresholdCfg::setRecord(const ThresholdRecord &record, double scale)
{
    ThresholdRecordExt ext;
    static_cast<ThresholdRecord &>(ext) = record;
    return setRecord(ext, scale);
}

int WdgThresholdCfg::setRecord(const ThresholdRecordExt &record, double scale)
{
    if (scale == 0)
        return -1;
    Loading loading(this);
    const int result = setThreshold(ThresholdRecord::fromScaled(record.high, scale),
                                    ThresholdRecord::fromScaled(record.low, scale),
                                    ThresholdRecord::fromScaled(record.hysteresis, scale),
                                    record.duration, record.deadTime, record.delta);
    if (record.fastPeriod != 0) {
        setFastSampling(record.fastPeriod, true, Qt::Checked);
        holdIfNotShown(Fast, record.fastPeriod, ui->spinBox_FastSampling->value());
    } else {
        setFastSamplingCheckState(Qt::Unchecked);
        m_held[Fast].on = false;
    }
    return result;
}

ThresholdRecord WdgThresholdCfg::record(double scale) const
{
    ThresholdRecord r;
    r.high = ThresholdRecord::toScaled(high(), scale);
    r.low = ThresholdRecord::toScaled(low(), scale);
    r.hysteresis = ThresholdRecord::toScaled(hysteresis(), scale);
    r.duration = quint8(qBound(0, duration(), 255));
    r.fastPeriod = quint8(qBound(0, fastSampling(), 255));
    return r;
}

ThresholdRecordExt WdgThresholdCfg::recordExt(double scale) const
{
    ThresholdRecordExt r;
    static_cast<ThresholdRecord &>(r) = record(scale);
    r.deadTime = quint16(qBound(0, deadTime(), 65535));
    r.delta = isDelta();
    return r;
}

// ---- Rules ---------------------------------------------------------------------

void WdgThresholdCfg::updateHysteresisMax()
{
    const double m = (ui->doubleSpinBox_HighThreshold->value()
                      - ui->doubleSpinBox_LowThreshold->value())
                     / 2.0;
    // Cut toward zero to a multiple of the step; without a step there is nothing to cut to.
    const double max = m_step > 0 ? m - std::fmod(m, m_step) : m;
    ui->doubleSpinBox_HysteresisThreshold->setMaximum(max);
}

void WdgThresholdCfg::on_doubleSpinBox_HighThreshold_valueChanged(double arg1)
{
    ui->doubleSpinBox_LowThreshold->setMaximum(arg1 - m_step);
    updateHysteresisMax();
    edited(High);
}

void WdgThresholdCfg::on_doubleSpinBox_LowThreshold_valueChanged(double arg1)
{
    ui->doubleSpinBox_HighThreshold->setMinimum(arg1 + m_step);
    updateHysteresisMax();
    edited(Low);
}

void WdgThresholdCfg::on_checkBox_Delta_clicked()
{
    const QString suffix = (ui->checkBox_Delta->isChecked() && extended)
                               ? QStringLiteral(" ") + QChar(0x0394) + m_unit
                               : m_unit;
    ui->doubleSpinBox_LowThreshold->setSuffix(suffix);
    ui->doubleSpinBox_HighThreshold->setSuffix(suffix);
    ui->doubleSpinBox_HysteresisThreshold->setSuffix(suffix);
}

void WdgThresholdCfg::on_fast_sampling_value_changed(int value)
{
    edited(Fast);
    emit fastSamplingValueChanged(uint(value));
}

// ---- Values kept as read -------------------------------------------------------

void WdgThresholdCfg::edited(Field f)
{
    if (m_loading)
        return;
    if (m_limitsHeldTogether && (f == High || f == Low || f == Hysteresis)) {
        // Limits read together stand or fall together.
        m_held[High].on = m_held[Low].on = m_held[Hysteresis].on = false;
        m_limitsHeldTogether = false;
    }
    m_held[f].on = false;
}

void WdgThresholdCfg::holdIfNotShown(Field f, double wanted, double shown)
{
    m_held[f].on = !sameValue(wanted, shown);
    m_held[f].value = wanted;
}
