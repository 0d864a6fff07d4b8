#include "widgets/WdgThresholdBativCfg.h"

#include "ui_WdgThresholdBativCfg.h"
#include "link/LogCategories.h"
#include "widgets/PanelVisibility.h"
#include "widgets/RangeKeeper.h"
#include "widgets/EnterKeepsValue.h"
#include "widgets/ThresholdRecord.h"

#include <QPair>
#include <QPointer>
#include <QSignalBlocker>

#include <cmath>

namespace {
const int kMaxNibble = BativThresholdRecord::MaxNibble;
const int kFastLimit = 30; // minutes
const int kFastFloor = 4;  // minutes

} // namespace

WdgThresholdBativCfg::WdgThresholdBativCfg(QWidget *parent)
    : ThresholdPanel(parent), ui(new Ui::WdgThresholdBativCfg)
{
    ui->setupUi(this);
    EnterKeepsValue::install(this);
    m_limits.reset(new ThresholdLimits(ui->doubleSpinBox_HighThreshold,
                                       ui->doubleSpinBox_LowThreshold,
                                       ui->doubleSpinBox_HysteresisThreshold,
                                       ui->groupBox_threshold, ui->spinBox_DurationThreshold));
    m_limits->resetToZero();
    ui->spinBox_AvgSampling->setValue(1);
    ui->spinBox_AvgPeriod->setValue(0);
    ui->spinBox_FastSampling->setValue(0);

    connect(ui->spinBox_FastSampling, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &WdgThresholdBativCfg::on_fast_sampling_value_changed);
    connect(ui->spinBox_AvgPeriod, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &WdgThresholdBativCfg::on_avgPeriod_value_changed);
    connect(ui->spinBox_AvgSampling, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &WdgThresholdBativCfg::on_avgSampling_value_changed);

    connect(ui->doubleSpinBox_HysteresisThreshold,
            QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [this](double) { m_limits->hysteresisChanged(); });
    connect(ui->spinBox_DurationThreshold, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int) { m_limits->edited(ThresholdLimits::Duration); });
    connect(ui->groupBox_FastTx, &QGroupBox::toggled, this, [this](bool) { editedTx(); });
    // Whether a fast period kept while the threshold is off is written follows it too.
    connect(ui->groupBox_threshold, &QGroupBox::toggled, this, [this](bool) {
        if (!m_limits->isLoading())
            m_fastWhileOff.on = false;
    });
}

WdgThresholdBativCfg::~WdgThresholdBativCfg()
{
    delete ui;
}

// ---- Values in -----------------------------------------------------------------

int WdgThresholdBativCfg::setThreshold(double high, double low, double hysteresis, int duration)
{
    Loading loading(this);
    const int result = m_limits->setLimits(high, low, hysteresis, "probe threshold");
    m_limits->setDuration(duration);
    return result;
}

void WdgThresholdBativCfg::setFastTxMax(int m, bool keepRead)
{
    auto *fast = ui->spinBox_FastSampling;
    const int wanted = int(m_fastBeforeCut.orShown(m_heldTx.on ? m_heldTx.fast : fast->value()));
    // What the program moves here is no edit: neither the periods kept as read nor the
    // other probe's panel follow it.
    Loading loading(this);
    const QSignalBlocker quiet(this);
    fast->setMaximum(m);
    if (keepRead) {
        // The maximum comes with the values being read: a fast period above it stays.
        if (!m_heldTx.on && fast->value() != wanted)
            m_heldTx = {true, wanted, ui->spinBox_AvgSampling->value(),
                        ui->spinBox_AvgPeriod->value()};
        return;
    }
    // A shorter statement period brings the fast period down to it, and only a fast
    // period above it.
    if (wanted > m) {
        fast->setValue(m);
        if (m_heldTx.on)
            m_heldTx.fast = m;
        m_fastBeforeCut = {true, double(wanted)};
    } else if (m_fastBeforeCut.on) {
        fast->setValue(wanted);
        if (m_heldTx.on)
            m_heldTx.fast = wanted;
        m_fastBeforeCut.on = false;
    }
    if (m_fastWhileOff.on)
        m_fastWhileOff.value = qMin(m_fastWhileOffRead, double(m));
}

void WdgThresholdBativCfg::setFastTx(int fast, int sampling, int period, bool setCheck,
                                     int checked)
{
    if (setCheck)
        ui->groupBox_FastTx->setChecked(checked != 0);
    ui->spinBox_AvgSampling->setValue(sampling);
    ui->spinBox_AvgPeriod->setValue(period);
    ui->spinBox_FastSampling->setValue(fast);
    // These are the periods from now on, whatever the rules showed on the way.
    for (QSpinBox *spin : {ui->spinBox_AvgPeriod, ui->spinBox_FastSampling})
        RangeKeeper::of(spin)->forget();
}

void WdgThresholdBativCfg::keepFastTxOf(const WdgThresholdBativCfg &from)
{
    const QPair<QSpinBox *, QSpinBox *> pairs[] = {{ui->spinBox_AvgPeriod, from.ui->spinBox_AvgPeriod},
                                                   {ui->spinBox_FastSampling, from.ui->spinBox_FastSampling}};
    for (const auto &pair : pairs)
        RangeKeeper::of(pair.first)->keep(RangeKeeper::of(pair.second)->wanted());
}

void WdgThresholdBativCfg::setFastTxEnabled(bool on)
{
    ui->groupBox_FastTx->setChecked(on);
}

// ---- Values out ----------------------------------------------------------------

int WdgThresholdBativCfg::duration() const
{
    if (!isShownByPage(this) || !ui->groupBox_threshold->isChecked())
        return 0;
    return m_limits->duration();
}

int WdgThresholdBativCfg::fastTxPeriod() const
{
    if (!isShownByPage(this))
        return 0;
    // A fast period the device holds with its threshold off goes back as read.
    if (m_fastWhileOff.on && !ui->groupBox_threshold->isChecked())
        return int(m_fastWhileOff.value);
    if (!ui->groupBox_FastTx->isChecked() || !ui->groupBox_threshold->isChecked())
        return 0;
    return m_heldTx.on ? m_heldTx.fast : ui->spinBox_FastSampling->value();
}

int WdgThresholdBativCfg::avgPeriod() const
{
    return m_heldTx.on ? m_heldTx.period : ui->spinBox_AvgPeriod->value();
}

int WdgThresholdBativCfg::avgSampling() const
{
    return m_heldTx.on ? m_heldTx.sampling : ui->spinBox_AvgSampling->value();
}

// ---- Records -------------------------------------------------------------------

int WdgThresholdBativCfg::setRecord(const BativThresholdRecord &r)
{
    Loading loading(this);
    m_fastBeforeCut.on = false;
    m_fastWhileOffRead = r.fastPeriod;
    const double scale = BativThresholdRecord::Scale;
    const int result = setThreshold(r.high / scale, r.low / scale, r.hysteresis / scale,
                                    r.duration);
    if (r.fastPeriod != 0) {
        setFastTx(r.fastPeriod, r.avgSampling, r.avgPeriod, true, Qt::Checked);
        const bool shown = ui->spinBox_FastSampling->value() == r.fastPeriod
                           && ui->spinBox_AvgSampling->value() == r.avgSampling
                           && ui->spinBox_AvgPeriod->value() == r.avgPeriod;
        m_heldTx = {!shown, r.fastPeriod, r.avgSampling, r.avgPeriod};
        m_fastWhileOff.on = !ui->groupBox_threshold->isChecked();
        m_fastWhileOff.value = r.fastPeriod;
    } else {
        m_fastWhileOff.on = false;
        // Fast transmission off: the spin boxes stay as they were, the periods read
        // are still what goes back to the device.
        setFastTxEnabled(false);
        const bool shown = ui->spinBox_AvgSampling->value() == r.avgSampling
                           && ui->spinBox_AvgPeriod->value() == r.avgPeriod;
        m_heldTx = {!shown, 0, r.avgSampling, r.avgPeriod};
    }
    return result;
}

BativThresholdRecord WdgThresholdBativCfg::record() const
{
    const double scale = BativThresholdRecord::Scale;
    BativThresholdRecord r;
    r.high = qint16(qBound(-32768, ThresholdRecord::toScaled(high(), scale), 32767));
    r.low = qint16(qBound(-32768, ThresholdRecord::toScaled(low(), scale), 32767));
    r.hysteresis = qint16(qBound(-32768, ThresholdRecord::toScaled(hysteresis(), scale), 32767));
    r.duration = quint8(qBound(0, duration(), 255));
    r.fastPeriod = quint8(qBound(0, fastTxPeriod(), 255));
    r.avgPeriod = quint8(qBound(0, avgPeriod(), kMaxNibble));
    r.avgSampling = quint8(qBound(0, avgSampling(), kMaxNibble));
    return r;
}

// ---- Rules ---------------------------------------------------------------------

int WdgThresholdBativCfg::ppcm(int nbr1, int nbr2)
{
    if (nbr1 <= 0 || nbr2 <= 0)
        return 0;
    int c = qMax(nbr1, nbr2);
    while (c % nbr1 != 0 || c % nbr2 != 0)
        ++c;
    return c;
}

// The fast period's bounds follow the averaging period. An averaging period passed on the
// way to another (the 1 of 12 typed) leaves the fast period the user set as it was.
void WdgThresholdBativCfg::applyFastBounds(int a)
{
    if (a <= 0)
        return;
    const int max = 8 * a <= kFastLimit ? 8 * a : kFastLimit - (kFastLimit % a);
    const int min = a >= kFastFloor ? a : ((kFastFloor + a - 1) / a) * a;
    RangeKeeper::of(ui->spinBox_FastSampling)->setRange(min, max);
}

// Fast period within its bounds, stepped by the averaging period and cut down to a
// multiple of it: the one the user set, not one a period passed on the way left.
int WdgThresholdBativCfg::fitFastToPeriod(int a)
{
    applyFastBounds(a);
    auto *fast = ui->spinBox_FastSampling;
    fast->setSingleStep(a);
    RangeKeeper *keeper = RangeKeeper::of(fast);
    int f = int(keeper->wanted());
    f = a >= f ? a : f - (f % a);
    keeper->show(qBound(fast->minimum(), f, fast->maximum()));
    return fast->value();
}

void WdgThresholdBativCfg::on_fast_sampling_value_changed(int value)
{
    editedTx();
    const int s = ui->spinBox_AvgSampling->value();
    const int a = ui->spinBox_AvgPeriod->value();
    applyFastBounds(a);
    emit fastSamplingValueChanged(value, s, a);
}

void WdgThresholdBativCfg::on_avgPeriod_value_changed(int value)
{
    editedTx();
    const int f = value > 0 ? fitFastToPeriod(value) : ui->spinBox_FastSampling->value();
    const int s = ui->spinBox_AvgSampling->value();
    const int a = ui->spinBox_AvgPeriod->value();
    emit fastSamplingValueChanged(f, s, a);
}

void WdgThresholdBativCfg::on_avgSampling_value_changed(int value)
{
    editedTx();
    auto *avg = ui->spinBox_AvgPeriod;
    // From the averaging period the user set: one a sampling period passed on the way
    // raised comes back.
    RangeKeeper *keeper = RangeKeeper::of(avg);
    const int s = value;
    int a = int(keeper->wanted());
    const int p = 60 * a;
    if (s > 0 && s < p) {
        if (p % s != 0) {
            a = ppcm(p, s) / 60;
            // Four bits hold the averaging period: past 15, take the shortest period
            // that still holds whole sampling periods.
            if (a > kMaxNibble)
                a = ppcm(60, s) / 60;
            avg->setSingleStep(a);
            keeper->setMinimum(a);
        } else {
            int c = 60;
            while (c % s != 0)
                c += 60;
            avg->setSingleStep(c / 60);
            keeper->setMinimum(1);
        }
    }
    keeper->show(a);
    const int current = avg->value();
    if (current > 0)
        fitFastToPeriod(current);
    emit fastSamplingValueChanged(ui->spinBox_FastSampling->value(),
                                  ui->spinBox_AvgSampling->value(), current);
}

void WdgThresholdBativCfg::on_doubleSpinBox_HighThreshold_valueChanged(double arg1)
{
    m_limits->highChanged(arg1);
}

void WdgThresholdBativCfg::on_doubleSpinBox_LowThreshold_valueChanged(double arg1)
{
    m_limits->lowChanged(arg1);
}

// ---- Values kept as read -------------------------------------------------------

std::function<void()> WdgThresholdBativCfg::memory()
{
    const std::function<void()> limits = ThresholdPanel::memory();
    QPointer<WdgThresholdBativCfg> self(this);
    return [self, limits, heldTx = m_heldTx, fastWhileOff = m_fastWhileOff,
            fastBeforeCut = m_fastBeforeCut, fastWhileOffRead = m_fastWhileOffRead]() {
        if (!self)
            return;
        limits();
        self->m_heldTx = heldTx;
        self->m_fastWhileOff = fastWhileOff;
        self->m_fastBeforeCut = fastBeforeCut;
        self->m_fastWhileOffRead = fastWhileOffRead;
    };
}

void WdgThresholdBativCfg::editedTx()
{
    if (!m_limits->isLoading()) {
        m_heldTx.on = false;
        m_fastWhileOff.on = false;
        m_fastBeforeCut.on = false;
    }
}
