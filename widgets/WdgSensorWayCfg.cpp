/*
 * Keeps the form of one sensor channel consistent while the user edits it. Three mode buttons act
 * as an exclusive group, and the choice enables or greys the sampling and threshold controls. Each
 * edit of a period or threshold flows through a slot that narrows the ranges of the boxes
 * depending on it: statement hours bound statement minutes, the whole statement period bounds the
 * sampling period, and the two thresholds bound each other and the hysteresis. The embedding
 * page's limits are stored in members and pushed through the same update methods.
 */
#include "widgets/WdgSensorWayCfg.h"

#include "ui_WdgSensorWayCfg.h"
#include "widgets/RangeKeeper.h"
#include "widgets/EnterKeepsValue.h"
#include "widgets/ThresholdLimits.h"

WdgSensorWayCfg::WdgSensorWayCfg(QWidget *parent)
    : QWidget(parent), ui(new Ui::WdgSensorWayCfg)
{
    // Also connects the on_..._... slots by object name, so renaming a widget in the form or a
    // slot here silently breaks the link.
    ui->setupUi(this);
    EnterKeepsValue::install(this);
    // Sampling and threshold only matter when the channel saves energy: it then
    // samples on its own and reports on the threshold.
    m_energySaverControls = {ui->spinBox_SamplingPeriodH, ui->spinBox_SamplingPeriodM,
                             ui->doubleSpinBox_HighThreshold, ui->doubleSpinBox_LowThreshold,
                             ui->doubleSpinBox_Hysteresis, ui->label_SamplingPeriod,
                             ui->line_Threshold, ui->label_Threshold, ui->label_High,
                             ui->label_Low, ui->label_Hysteresis, ui->label_Duration,
                             ui->spinBox_Duration, ui->label_Delta, ui->doubleSpinBox_Delta};
    // The form's initial check state was set before the slots were connected, so the controls are
    // matched to it by hand.
    const bool saver = ui->pushButton_EnergySaver->isChecked();
    for (QWidget *w : qAsConst(m_energySaverControls))
        w->setEnabled(saver);

    updateStatementLimits();
    updateSamplingLimits();
    setStep(m_step);
}

WdgSensorWayCfg::~WdgSensorWayCfg()
{
    delete ui;
}

// Keeps the thresholds at least two steps apart: with a step of 0.1 and High at 8.0, Low can reach
// 7.8 at most.
void WdgSensorWayCfg::setStep(double step)
{
    m_step = step;
    RangeKeeper::of(ui->doubleSpinBox_LowThreshold)
        ->setMaximum(ui->doubleSpinBox_HighThreshold->value() - 2 * m_step);
    RangeKeeper::of(ui->doubleSpinBox_HighThreshold)
        ->setMinimum(ui->doubleSpinBox_LowThreshold->value() + 2 * m_step);
    updateHysteresisMax();
}

void WdgSensorWayCfg::setStatementPeriodRange(quint32 minMinutes, quint32 maxMinutes)
{
    m_minStatement = minMinutes;
    m_maxStatement = maxMinutes;
    // The statement limits go first, because the sampling limits are computed from the statement
    // boxes' values.
    updateStatementLimits();
    updateSamplingLimits();
}

void WdgSensorWayCfg::setMinSamplingPeriod(quint32 minutes)
{
    m_minSampling = minutes;
    updateSamplingLimits();
}

void WdgSensorWayCfg::on_pushButton_Periodical_toggled(bool checked)
{
    modeToggled(ui->pushButton_Periodical, checked);
}

void WdgSensorWayCfg::on_pushButton_DataLogging_toggled(bool checked)
{
    modeToggled(ui->pushButton_DataLogging, checked);
}

void WdgSensorWayCfg::on_pushButton_EnergySaver_toggled(bool checked)
{
    modeToggled(ui->pushButton_EnergySaver, checked);
}

void WdgSensorWayCfg::modeToggled(QPushButton *button, bool checked)
{
    QPushButton *const buttons[] = {ui->pushButton_Periodical, ui->pushButton_DataLogging,
                                    ui->pushButton_EnergySaver};
    if (!checked) {
        // One mode always stays chosen.
        bool other = false;
        for (QPushButton *b : buttons)
            other = other || (b != button && b->isChecked());
        // Checking the button again re-enters this method with checked true, which leaves the mode
        // as it was.
        if (!other)
            button->setChecked(true);
        return;
    }
    for (QPushButton *b : buttons) {
        // Each button released here re-enters with checked false, finds the new button checked and
        // returns at once.
        if (b != button)
            b->setChecked(false);
    }
    const bool saver = button == ui->pushButton_EnergySaver;
    for (QWidget *w : qAsConst(m_energySaverControls))
        w->setEnabled(saver);
}

void WdgSensorWayCfg::on_doubleSpinBox_HighThreshold_valueChanged(double arg1)
{
    RangeKeeper::of(ui->doubleSpinBox_LowThreshold)->setMaximum(arg1 - 2 * m_step);
    updateHysteresisMax();
}

void WdgSensorWayCfg::on_doubleSpinBox_LowThreshold_valueChanged(double arg1)
{
    RangeKeeper::of(ui->doubleSpinBox_HighThreshold)->setMinimum(arg1 + 2 * m_step);
    updateHysteresisMax();
}

void WdgSensorWayCfg::on_spinBox_StatemenPeriodH_valueChanged(int)
{
    updateStatementLimits();
    updateSamplingLimits();
}

void WdgSensorWayCfg::on_spinBox_StatemenPeriodM_valueChanged(int)
{
    // Statement minutes bound no other statement box, so only the sampling limits follow.
    updateSamplingLimits();
}

void WdgSensorWayCfg::on_spinBox_SamplingPeriodH_valueChanged(int)
{
    updateSamplingLimits();
}

// Each range follows other boxes: a value one passed on the way cuts comes back once the
// range holds it again.
void WdgSensorWayCfg::updateStatementLimits()
{
    const int minH = int(m_minStatement / 60);
    const int maxH = int(m_maxStatement / 60);
    RangeKeeper::of(ui->spinBox_StatemenPeriodH)->setRange(minH, maxH);
    const int hours = ui->spinBox_StatemenPeriodH->value();
    // The minutes are restricted only in the first and last hour: a range of 10 to 15300 minutes
    // gives 0 h 10 to 255 h 0.
    RangeKeeper::of(ui->spinBox_StatemenPeriodM)
        ->setRange(hours == minH ? int(m_minStatement % 60) : 0,
                   hours == maxH ? int(m_maxStatement % 60) : 59);
}

// The statement period t is the upper bound: with t = 90 and a minimum of 1, hour 0 allows minutes
// 1 to 59 and hour 1 allows 0 to 30.
void WdgSensorWayCfg::updateSamplingLimits()
{
    const int t = ui->spinBox_StatemenPeriodH->value() * 60 + ui->spinBox_StatemenPeriodM->value();
    const int minH = int(m_minSampling / 60);
    RangeKeeper::of(ui->spinBox_SamplingPeriodH)->setRange(minH, t / 60);
    // Read after the hour range is set, since that may have changed the hour that decides the
    // minute range.
    const int hours = ui->spinBox_SamplingPeriodH->value();
    RangeKeeper::of(ui->spinBox_SamplingPeriodM)
        ->setRange(hours == minH ? int(m_minSampling % 60) : 0,
                   hours == t / 60 ? t - (t / 60) * 60 : 59);
}

void WdgSensorWayCfg::updateHysteresisMax()
{
    // Half the distance, not a multiple of the arrow step; cut to the decimals shown, which
    // the box would round up.
    RangeKeeper::of(ui->doubleSpinBox_Hysteresis)
        ->setMaximum(ThresholdLimits::cutToStep(
            (ui->doubleSpinBox_HighThreshold->value() - ui->doubleSpinBox_LowThreshold->value()) / 2,
            0, ui->doubleSpinBox_Hysteresis->decimals()));
}
