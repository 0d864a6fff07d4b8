/*
 * Shows one alarm threshold in spin boxes and check boxes and turns it back into a record. Values
 * arrive through setRecord or setThreshold under a Loading guard, which tells the change handlers
 * that the program, not the user, is moving the controls. What a control cannot show goes into a
 * Held value beside it; the getters prefer that value, and the first real change of the control
 * drops it. record and recordExt are built from those getters, except that a panel hidden by the
 * page returns the record it was last given. After a change to held values or to the boxes that
 * decide what is written, updateKeptMark rebuilds the label naming what is written but not shown.
 */
#include "widgets/WdgThresholdCfg.h"

#include "ui_WdgThresholdCfg.h"
#include "link/LogCategories.h"
#include "widgets/PanelVisibility.h"
#include "widgets/RangeKeeper.h"
#include "widgets/EnterKeepsValue.h"

#include <QPointer>
#include <QSignalBlocker>
#include <QStringList>

#include <cmath>

WdgThresholdCfg::WdgThresholdCfg(QWidget *parent) : ThresholdPanel(parent), ui(new Ui::WdgThresholdCfg)
{
    ui->setupUi(this);
    EnterKeepsValue::install(this);
    // setupUi has already connected the on_..._valueChanged slots by name, and they use m_limits
    // without a check, so neither limit box may change before this object exists.
    m_limits.reset(new ThresholdLimits(ui->doubleSpinBox_HighThreshold,
                                       ui->doubleSpinBox_LowThreshold,
                                       ui->doubleSpinBox_HysteresisThreshold,
                                       ui->groupBox_threshold, ui->spinBox_DurationThreshold));

    ui->spinBox_DeadTime->hide();
    ui->checkBox_Delta->hide();
    ui->checkBox_deadTime->hide();

    if (m_limits->resetToZero()) {
        ui->spinBox_DeadTime->setValue(0);
        ui->checkBox_deadTime->setChecked(false);
        ui->spinBox_DeadTime->setEnabled(false);
        ui->checkBox_Delta->setChecked(false);
    }
    ui->checkBox_FastSampling->setChecked(false);
    ui->spinBox_FastSampling->setValue(0);
    // Taken before setFastSamplingMax can lower the box's minimum, so that the original one can be
    // put back later.
    m_fastMin = ui->spinBox_FastSampling->minimum();

    // The fast period is edited only while it is written: its check box and the threshold
    // both on. The group box enables all its children when checked, this runs after it.
    const auto enableFast = [this] {
        ui->spinBox_FastSampling->setEnabled(ui->checkBox_FastSampling->isChecked()
                                             && ui->groupBox_threshold->isChecked());
    };
    connect(ui->checkBox_FastSampling, &QCheckBox::toggled, this, enableFast);
    connect(ui->groupBox_threshold, &QGroupBox::toggled, this, enableFast);
    connect(ui->checkBox_deadTime, &QCheckBox::toggled, ui->spinBox_DeadTime, &QWidget::setEnabled);
    connect(ui->spinBox_FastSampling, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &WdgThresholdCfg::on_fast_sampling_value_changed);

    connect(ui->doubleSpinBox_HysteresisThreshold,
            QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [this](double) {
                m_limits->hysteresisChanged();
                updateKeptMark();
            });
    connect(ui->spinBox_DurationThreshold, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int) {
                m_limits->edited(ThresholdLimits::Duration);
                updateKeptMark();
            });
    // A new number in the box replaces a dead time kept as read. During loading, edited leaves the
    // kept one alone.
    connect(ui->spinBox_DeadTime, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int) { edited(m_heldDeadTime); });

    // Whether a kept value is written follows these boxes too.
    ui->label_kept->hide();
    connect(ui->groupBox_threshold, &QGroupBox::toggled, this,
            [this](bool) { edited(m_fastWhileOff); });
    connect(ui->checkBox_FastSampling, &QCheckBox::toggled, this,
            [this](bool) { edited(m_fastWhileOff); });
    // This box only refreshes the mark and does not drop the held dead time: unchecking makes
    // deadTime() return 0, and checking again brings the value read back as long as the spin box
    // has not changed.
    connect(ui->checkBox_deadTime, &QCheckBox::toggled, this, &WdgThresholdCfg::updateKeptMark);
}

WdgThresholdCfg::~WdgThresholdCfg()
{
    delete ui;
}

// ---- Configuration -------------------------------------------------------------

void WdgThresholdCfg::setTitle(const QString &title)
{
    ui->groupBox_threshold->setTitle(title);
}

void WdgThresholdCfg::setExtended(bool on)
{
    // deadTime() and isDelta() depend on this flag, so a held dead time can start or stop being
    // written here, and the mark has to be rebuilt.
    extended = on;
    ui->spinBox_DeadTime->setVisible(on);
    ui->checkBox_Delta->setVisible(on);
    ui->checkBox_deadTime->setVisible(on);
    updateKeptMark();
}

void WdgThresholdCfg::hideDuration()
{
    // Only the look changes: duration() tests whether the whole panel is shown, not this box, so
    // its value is still written.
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
    // The check box keeps its state while hidden, and fastSampling() still goes by it.
    ui->checkBox_FastSampling->hide();
    ui->spinBox_FastSampling->hide();
}

void WdgThresholdCfg::setFastSamplingMax(int m, bool keepRead)
{
    // The record holds the period in one byte, however long the statement period.
    m = qMin(m, 255);
    auto *fast = ui->spinBox_FastSampling;
    RangeKeeper *keeper = RangeKeeper::of(fast);
    // A period read beyond the box is the one to show as far as the maximum allows.
    if (m_heldFast.on)
        keeper->keep(m_heldFast.value);
    // Read before the range changes, because the new range may move the number in the box. With 60
    // wanted and a maximum of 30, the box can show no more than 30, but the comparison below still
    // needs the 60.
    const double wanted = keeper->wanted();
    const bool keep = keepRead && m_fastFromRecord;
    // What the program moves here is no edit: neither the panel's kept value nor the
    // shared period the page hands on to its other panels follows it.
    Loading loading(this);
    // This blocks the panel's own signals, not those of the spin box:
    // on_fast_sampling_value_changed still runs, sees that loading is on and keeps the held
    // values, and its fastSamplingValueChanged goes nowhere.
    const QSignalBlocker quiet(this);
    // The minimum gives way when the maximum falls below it; otherwise the range would be
    // inverted.
    keeper->setRange(qMin(m_fastMin, m), m);
    if (keep) {
        // With 60 read and a maximum of 30, the box shows at most 30 while 60 stays held, so
        // fastSampling() still returns 60.
        m_heldFast.hold(wanted, fast->value());
    } else {
        // A shorter statement period brings the fast period down to it, and only a
        // fast period above it; the statement period the user ends on decides, not
        // one passed on the way.
        if (wanted > m) {
            // From here the shortened period in the box is what gets written. It no longer counts
            // as read, so a later call with keepRead set does not hold it either.
            m_heldFast.on = false;
            m_fastFromRecord = false;
        } else {
            m_heldFast.hold(wanted, fast->value());
        }
        // No control shows this period, so it is cut here by hand, from the value read rather than
        // from the last cut: 60 read becomes 30 under a maximum of 30, and 60 again under 120.
        if (m_fastWhileOff.on)
            m_fastWhileOff.value = qMin(m_fastWhileOffRead, double(m));
    }
    updateKeptMark();
}

// ---- Values in -----------------------------------------------------------------

int WdgThresholdCfg::setThreshold(double high, double low, double hysteresis, int duration,
                                  quint32 deadTime, bool delta)
{
    // Reset directly, because dropReadRecord does nothing while loading. setRecord therefore
    // stores its record only after this call returns.
    m_readRecord.reset();
    Loading loading(this);
    const int result = m_limits->setLimits(high, low, hysteresis, "threshold");
    setDuration(duration);

    // Capped at the largest int so that a huge unsigned value cannot turn negative: 0xFFFFFFFF is
    // entered as 2147483647, not as -1.
    ui->spinBox_DeadTime->setValue(int(qMin<quint32>(deadTime, 0x7FFFFFFF)));
    ui->checkBox_deadTime->setChecked(deadTime != 0);
    // Set directly as well, since toggled is not emitted when the box already had this state, and
    // checking the group box enables the spin box whatever the dead time is.
    ui->spinBox_DeadTime->setEnabled(deadTime != 0);
    // Comes after setValue because it needs the number the box really took, which its range may
    // have clamped.
    m_heldDeadTime.hold(double(deadTime), ui->spinBox_DeadTime->value());

    ui->checkBox_Delta->setChecked(delta);
    updateKeptMark();
    return result;
}

void WdgThresholdCfg::setHigh(double v)
{
    dropReadRecord();
    ui->doubleSpinBox_HighThreshold->setValue(v);
    // The box emits no valueChanged when it already shows v, for instance as the rounded form of a
    // held limit. This call releases the held limit in that case too; setLow and setHysteresis do
    // the same.
    m_limits->edited(ThresholdLimits::High);
    updateKeptMark();
}

void WdgThresholdCfg::setLow(double v)
{
    dropReadRecord();
    ui->doubleSpinBox_LowThreshold->setValue(v);
    m_limits->edited(ThresholdLimits::Low);
    updateKeptMark();
}

void WdgThresholdCfg::setHysteresis(double v)
{
    dropReadRecord();
    ui->doubleSpinBox_HysteresisThreshold->setValue(v);
    m_limits->edited(ThresholdLimits::Hysteresis);
    updateKeptMark();
}

void WdgThresholdCfg::setDuration(int d)
{
    // Has no effect when setThreshold calls this while loading; a call from outside makes the read
    // record obsolete.
    dropReadRecord();
    m_limits->setDuration(d);
}

void WdgThresholdCfg::setFastSampling(int value, bool setCheck, Qt::CheckState state)
{
    if (setCheck)
        ui->checkBox_FastSampling->setCheckState(state);
    ui->spinBox_FastSampling->setValue(value);
    // A period another panel gives is this panel's too, also when the box showed it
    // already in place of one kept as read.
    if (!m_limits->isLoading() && ui->spinBox_FastSampling->value() == value) {
        m_fastFromRecord = false;
        // The range keeper may still want an older period, which the next change of the maximum
        // would bring back over this one.
        RangeKeeper::of(ui->spinBox_FastSampling)->forget();
        edited(m_heldFast);
    }
}

void WdgThresholdCfg::setFastSamplingCheckState(Qt::CheckState state)
{
    ui->checkBox_FastSampling->setCheckState(state);
}

// ---- Values out ----------------------------------------------------------------

bool WdgThresholdCfg::isShown() const
{
    return isShownByPage(this);
}

int WdgThresholdCfg::duration() const
{
    if (!isShown() || !ui->groupBox_threshold->isChecked())
        return 0;
    return m_limits->duration();
}

int WdgThresholdCfg::fastSampling() const
{
    if (!isShown())
        return 0;
    // A fast period the device holds with its threshold off goes back as read.
    if (m_fastWhileOff.on && !ui->groupBox_threshold->isChecked())
        return int(m_fastWhileOff.value);
    // Has to follow the test above: with the group unchecked this returns 0, and a fast period
    // read with the threshold off would be lost on the way back.
    if (!ui->checkBox_FastSampling->isChecked() || !ui->groupBox_threshold->isChecked())
        return 0;
    return int(m_heldFast.orShown(ui->spinBox_FastSampling->value()));
}

int WdgThresholdCfg::deadTime() const
{
    // An unchecked dead-time box means no dead time, whatever the disabled spin box holds.
    if (!extended || !ui->checkBox_deadTime->isChecked())
        return 0;
    return int(m_heldDeadTime.orShown(ui->spinBox_DeadTime->value()));
}

bool WdgThresholdCfg::isDelta() const
{
    // A box left checked counts for nothing once the panel is no longer extended.
    return extended && ui->checkBox_Delta->isChecked();
}

bool WdgThresholdCfg::isThresholdEnabled() const
{
    // Tells the state of the group box alone; unlike duration(), it ignores whether the page hid
    // the panel.
    return ui->groupBox_threshold->isChecked();
}

// ---- Records -------------------------------------------------------------------

int WdgThresholdCfg::setRecord(const ThresholdRecord &record, double scale)
{
    ThresholdRecordExt ext;
    // Assigning through the base reference copies just the basic fields; dead time and delta keep
    // the values a new ThresholdRecordExt has.
    static_cast<ThresholdRecord &>(ext) = record;
    return setRecord(ext, scale);
}

int WdgThresholdCfg::setRecord(const ThresholdRecordExt &record, double scale)
{
    // A zero scale is refused before anything is changed, with the same -1 that contradicting
    // limits give.
    if (scale == 0)
        return -1;
    // Covers the whole read, not just setThreshold: without it the fast-period steps below would
    // count as edits and drop the values being kept.
    Loading loading(this);
    const int result = setThreshold(ThresholdRecord::fromScaled(record.high, scale),
                                    ThresholdRecord::fromScaled(record.low, scale),
                                    ThresholdRecord::fromScaled(record.hysteresis, scale),
                                    record.duration, record.deadTime, record.delta);
    // Must follow setThreshold, which discards the stored record.
    m_readRecord = std::make_unique<ThresholdRecordExt>(record);
    m_readScale = scale;
    m_fastFromRecord = record.fastPeriod != 0;
    RangeKeeper::of(ui->spinBox_FastSampling)->forget();
    m_fastWhileOffRead = record.fastPeriod;
    if (record.fastPeriod != 0) {
        setFastSampling(record.fastPeriod, true, Qt::Checked);
        m_heldFast.hold(record.fastPeriod, ui->spinBox_FastSampling->value());
        // Relies on setThreshold having already set the group box. With a period of 20 read and
        // the group unchecked, fastSampling() returns 20 until one of the two boxes is toggled.
        m_fastWhileOff.on = !ui->groupBox_threshold->isChecked();
        m_fastWhileOff.value = record.fastPeriod;
    } else {
        m_fastWhileOff.on = false;
        setFastSamplingCheckState(Qt::Unchecked);
        m_heldFast.on = false;
    }
    updateKeptMark();
    return result;
}

std::function<void()> WdgThresholdCfg::memory()
{
    const std::function<void()> limits = ThresholdPanel::memory();
    // Copied into a shared pointer because std::function needs a copyable callable, which a
    // captured unique_ptr would prevent. The copy also stays as it is when the panel later drops
    // its own record.
    const std::shared_ptr<ThresholdRecordExt> read =
        m_readRecord ? std::make_shared<ThresholdRecordExt>(*m_readRecord) : nullptr;
    QPointer<WdgThresholdCfg> self(this);
    return [self, limits, read, readScale = m_readScale, heldFast = m_heldFast,
            heldDeadTime = m_heldDeadTime, fastWhileOff = m_fastWhileOff,
            fastFromRecord = m_fastFromRecord, fastWhileOffRead = m_fastWhileOffRead]() {
        // The function may be called after the panel is gone; the QPointer is null by then.
        if (!self)
            return;
        limits();
        // Puts back the kept values alone, not the numbers in the controls, and gives the panel a
        // fresh copy so that the same snapshot can be applied again.
        self->m_readRecord.reset(read ? new ThresholdRecordExt(*read) : nullptr);
        self->m_readScale = readScale;
        self->m_heldFast = heldFast;
        self->m_heldDeadTime = heldDeadTime;
        self->m_fastWhileOff = fastWhileOff;
        self->m_fastFromRecord = fastFromRecord;
        self->m_fastWhileOffRead = fastWhileOffRead;
        self->updateKeptMark();
    };
}

void WdgThresholdCfg::dropReadRecord()
{
    if (!m_limits->isLoading())
        m_readRecord.reset();
}

ThresholdRecord WdgThresholdCfg::record(double scale) const
{
    // The stored integers fit only the scale they were read with; at another scale the record is
    // computed from the getters.
    if (m_readRecord && scale == m_readScale && !isShown())
        return *m_readRecord;
    ThresholdRecord r;
    r.high = ThresholdRecord::toScaled(high(), scale);
    r.low = ThresholdRecord::toScaled(low(), scale);
    r.hysteresis = ThresholdRecord::toScaled(hysteresis(), scale);
    // Clamped before narrowing to a byte: a duration of 300 becomes 255, where a bare cast would
    // give 44.
    r.duration = quint8(qBound(0, duration(), 255));
    r.fastPeriod = quint8(qBound(0, fastSampling(), 255));
    return r;
}

ThresholdRecordExt WdgThresholdCfg::recordExt(double scale) const
{
    // Tested here although record() does the same, because record() returns only the basic part
    // and the stored dead time and delta would be lost. Past this point the test has failed, so
    // the call below computes its values.
    if (m_readRecord && scale == m_readScale && !isShown())
        return *m_readRecord;
    ThresholdRecordExt r;
    static_cast<ThresholdRecord &>(r) = record(scale);
    // Bounded to 16 bits: 70000 is written as 65535 instead of wrapping to 4464.
    r.deadTime = quint16(qBound(0, deadTime(), 65535));
    r.delta = isDelta();
    return r;
}

// ---- Rules ---------------------------------------------------------------------

void WdgThresholdCfg::on_doubleSpinBox_HighThreshold_valueChanged(double arg1)
{
    m_limits->highChanged(arg1);
    // Follows highChanged, since the mark reads which limits are still held after the change.
    updateKeptMark();
}

void WdgThresholdCfg::on_doubleSpinBox_LowThreshold_valueChanged(double arg1)
{
    m_limits->lowChanged(arg1);
    updateKeptMark();
}

void WdgThresholdCfg::on_checkBox_Delta_clicked()
{
    const QString unit = m_limits->unit();
    m_limits->setSuffix((ui->checkBox_Delta->isChecked() && extended)
                            ? QStringLiteral(" ") + QChar(0x0394) + unit
                            : unit);
}

void WdgThresholdCfg::on_fast_sampling_value_changed(int value)
{
    // A period set while a record is loading still counts as read, which setFastSamplingMax relies
    // on when keepRead is set.
    if (!m_limits->isLoading())
        m_fastFromRecord = false;
    edited(m_heldFast);
    emit fastSamplingValueChanged(uint(value));
}

// ---- Values kept as read -------------------------------------------------------

void WdgThresholdCfg::edited(ThresholdLimits::Held &held)
{
    if (!m_limits->isLoading())
        held.on = false;
    updateKeptMark();
}

bool WdgThresholdCfg::hasHiddenValues() const
{
    // Tests the text, not the visibility, because the label is also invisible whenever the panel
    // or its page is. updateKeptMark must therefore clear the text when nothing is held.
    return !ui->label_kept->text().isEmpty();
}

void WdgThresholdCfg::updateKeptMark()
{
    const QString unit = m_limits->unit();
    // Not tied to the decimals of the spin box: a held 21.125 is written out in full even where
    // the box rounds it.
    auto shown = [&unit](double v) { return QString::number(v) + unit; };
    QStringList items;
    if (m_limits->limitsContradict()) {
        // Contradicting limits are named together as one item, so the single limits are listed
        // only in the other branch.
        items << tr("limits that contradict each other (high %1, low %2, hysteresis %3)")
                     .arg(shown(high()), shown(low()), shown(hysteresis()));
    } else {
        if (m_limits->isHeld(ThresholdLimits::High))
            items << tr("high %1").arg(shown(high()));
        if (m_limits->isHeld(ThresholdLimits::Low))
            items << tr("low %1").arg(shown(low()));
        if (m_limits->isHeld(ThresholdLimits::Hysteresis))
            items << tr("hysteresis %1").arg(shown(hysteresis()));
    }
    // The others only while they are written.
    if (m_limits->isHeld(ThresholdLimits::Duration) && duration() != 0)
        items << tr("duration %1").arg(duration());
    // Either kind of held period counts, but the getter decides: it returns 0 when the period will
    // not be written, and then nothing is listed.
    if ((m_heldFast.on || m_fastWhileOff.on) && fastSampling() != 0)
        items << tr("fast TX period %1 min").arg(fastSampling());
    if (m_heldDeadTime.on && deadTime() != 0)
        items << tr("dead time %1 min").arg(deadTime());

    if (items.isEmpty()) {
        ui->label_kept->clear();
        ui->label_kept->hide();
    } else {
        ui->label_kept->setText(tr("The device holds %1, which this panel cannot show. It is "
                                   "written back unchanged until you edit it.")
                                    .arg(items.join(QStringLiteral(", "))));
        ui->label_kept->show();
    }
    ui->label_kept->setToolTip(ui->label_kept->text());
}
