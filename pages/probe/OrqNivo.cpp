/*
 * Sets up a level sensor's form, links its fields to device parameters and turns the live distance
 * into a label and a filling bar. setupForm sets ui, registerParams binds the fields the revision
 * has, and writeOwnParams collects those same bindings, so the revision tests in both must match.
 * A successful poll stores the level in m_lastLevel, and updateFillingBar redraws from it, also
 * when a tank depth is edited between polls. The viewer part of the toolbox is open only while the
 * latest finished read succeeded.
 */
#include "pages/probe/OrqNivo.h"

#include "ui_OrqNivo.h"

#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"

#include <climits>

namespace {
// DetectionThreshold1 is the first of six consecutive ids, 24 to 29, reached by adding the zone
// index. MaxDistance at 30 follows directly, so a seventh zone would collide with it.
enum Param : quint8 {
    LevelThreshold = 21,
    LevelOffset = 22,
    ThresholdCheckPeriod = 23,
    DetectionThreshold1 = 24,
    MaxDistance = 30,
};

const quint8 LiveLevel = 20;
const int PollIntervalMs = 2000;
const int DetectionZones = 6;
// The device checks its threshold at a fixed period.
const quint8 FixedCheckPeriod = 12;
// Whole centimetres, never negative.
const double LevelScale = 1.0;
const int RangeMax = 500;
const int AmplitudeMax = 0xFFFF;

// Positions of the toolbox pages as passed to setItemEnabled and setCurrentIndex; they have to
// follow the order of the pages in the form.
enum NivoItem { ThresholdItem = 0, ViewerItem = 1, DetectionItem = 2 };
} // namespace

// The detection zones belong to the revisions 1.0.0 to 1.1.F, the maximum distance to
// 1.0.9 to 1.1.F.
bool OrqNivo::hasDetection(int orqRev)
{
    return orqRev >= 0x100 && orqRev < 0x120;
}

bool OrqNivo::hasMaxDistance(int orqRev)
{
    // This range lies inside that of hasDetection, so a device with a maximum distance also has
    // the detection zones.
    return orqRev >= 0x109 && orqRev < 0x120;
}

bool OrqNivo::levelInMillimetres(int orqRev)
{
    return orqRev >= 0x106;
}

OrqPage::Setup OrqNivo::setupForm()
{
    ui = setUpForm<Ui::OrqNivo>();

    Setup s = formPanels();
    s.thresholds = {{ui->widget_Threshold, 0, 20.0, 500.0, 1.0, QStringLiteral(" cm"),
                     tr("Level Threshold")}};
    s.localModes = true;
    s.compatRepeater = true;
    s.loRaSigfoxSwitch = false;
    s.technologySlots = false;
    s.restartOnTechnologyChange = false;
    s.loggedWays = {2};
    // LoRaWAN limits for LoRaWAN modules only; small frames on every revision.
    s.loRaWanBySwitch = false;
    s.largeFrameRev = INT_MAX;
    s.minRevFullRate = 0x100;
    s.pollIntervalMs = PollIntervalMs;
    // Keep alive and timestamp have combos of the page's own; the check period is fixed.
    const Standard timestamp =
        Standard(Standard::Timestamp).withError(tr("Can't eanble or disable Timestamp"));
    const Standard threshold =
        standardThreshold(LevelThreshold, ui->widget_Threshold, tr("Sensor1 (Way 0) Threshold"),
                          LevelScale, false, tr("Sensor1 (Way 0) Bad threshold configuration"));
    s.standard = {
        Standard::KeepAlive,
        Standard::RadioConfiguration,
        timestamp,
        Standard::DataLogging,
        threshold,
        registeredOnly(Standard::ThresholdCheckPeriod, ThresholdCheckPeriod),
        Standard::Own,
    };
    return s;
}

void OrqNivo::registerParams()
{
    const int rev = orqRev();
    defineParam(LevelOffset, tr("Sensor1 offset"), tr("Can't set keep sensor1 offset"), false);
    // Ids count from 0 and the texts from 1: i = 2 defines id 26 as detection threshold 3. The
    // last argument goes with the asRecord() bindings made below for the same ids.
    if (hasDetection(rev)) {
        for (int i = 0; i < DetectionZones; ++i)
            defineParam(quint8(DetectionThreshold1 + i),
                        tr("sensor's detection threshold %1").arg(i + 1),
                        tr("Can't set detection threshold %1").arg(i + 1), true);
    }
    if (hasMaxDistance(rev))
        defineParam(MaxDistance, tr("Sensor max distance"), tr("Can't set sensor max distance"),
                    false);

    // The keep-alive and timestamp ids come from Standard, not from the enum above, because just
    // their combos belong to this page.
    bind(ParamBinding::keepAlive(Standard::fixedId(Standard::KeepAlive), ui->comboBox_KeepAlive));
    bind(ParamBinding::combo(Standard::fixedId(Standard::Timestamp), ui->comboBox_Timestamp));
    bind(ParamBinding::spin(LevelOffset, 1, ui->spinBox_LevelOffset, true));
    if (hasMaxDistance(rev))
        bind(ParamBinding::spin(MaxDistance, 2, ui->spinBox_maxDistance));

    if (hasDetection(rev)) {
        // Entry i is the far end of zone i + 1 and so the start of the zone after it. Both lists
        // need DetectionZones entries, since the binding loop indexes them up to that count.
        m_rangeSpins = {ui->tof_range_1, ui->tof_range_2, ui->tof_range_3,
                        ui->tof_range_4, ui->tof_range_5, ui->tof_range_6};
        m_amplitudeSpins = {ui->tof_ampl_1, ui->tof_ampl_2, ui->tof_ampl_3,
                            ui->tof_ampl_4, ui->tof_ampl_5, ui->tof_ampl_6};
        // The maximum has to be raised before a value is set, because a spin box cuts a larger
        // value down to its maximum.
        for (QSpinBox *spin : qAsConst(m_rangeSpins))
            spin->setMaximum(RangeMax);
        // The amplitude is an unsigned 16-bit field.
        for (QSpinBox *spin : qAsConst(m_amplitudeSpins))
            spin->setMaximum(AmplitudeMax);
        m_rangeSpins.last()->setValue(RangeMax);
        // The last end is shown but not sent: the records below use the first five ends as the
        // starts of zones 2 to 6.
        m_rangeSpins.last()->setEnabled(false);

        // Zone i starts where the zone before ends; the last zone ends at the fixed 500 cm.
        for (int i = 0; i < DetectionZones; ++i) {
            // The first zone has no start field. Its start is skipped on reading and encoded as 0,
            // while the second zone (i = 1) uses the first range spin box.
            QSpinBox *start = i > 0 ? m_rangeSpins.at(i - 1) : nullptr;
            QSpinBox *amplitude = m_amplitudeSpins.at(i);
            // A record is four bytes: the zone's start in the first two, its amplitude in the last
            // two. The lambdas capture the pointers by value because start and amplitude are
            // locals of one loop pass and the binding outlives it.
            bind(ParamBinding(
                     quint8(DetectionThreshold1 + i), 4,
                     [start, amplitude](const QByteArray &b) {
                         if (start)
                             start->setValue(int(ParamBinding::fieldValue(b.left(2), false)));
                         amplitude->setValue(int(ParamBinding::fieldValue(b.mid(2, 2), false)));
                     },
                     [start, amplitude]() {
                         return ParamBinding::fieldBytes(start ? start->value() : 0, 2)
                                + ParamBinding::fieldBytes(amplitude->value(), 2);
                     },
                     amplitude)
                     .asRecord());
        }
    }
}

void OrqNivo::hideControls()
{
    const int rev = orqRev();
    ui->widget_Threshold->setThreshold(500, 20, 10, 1, 0, false);
    if (!hasDetection(rev))
        ui->toolbox_nivo->setItemEnabled(DetectionItem, false);
    if (!hasMaxDistance(rev)) {
        ui->label_maxDistance->hide();
        ui->spinBox_maxDistance->hide();
    }
    // The range has to be set before the bar is updated, because a progress bar ignores a value
    // outside its range.
    ui->progressBarFillingRate->setRange(ui->spinBoxDepthOfTankMin->value(),
                                         ui->spinBoxDepthOfTankMax->value());
    updateFillingBar();
    ui->toolbox_nivo->setCurrentIndex(ThresholdItem);
    // Nothing to view before a level came in.
    ui->toolbox_nivo->setItemEnabled(ViewerItem, false);
}

bool OrqNivo::timestampOn() const
{
    return ui->comboBox_Timestamp->currentIndex() == 1;
}

// ---- Widgets to parameters -------------------------------------------------------------

void OrqNivo::writeOwnParams()
{
    // The threshold check period is fixed: what a file or device holds is not shown.
    const int rev = orqRev();
    addParam(bound(LevelOffset));
    addParam(OrqParam(ThresholdCheckPeriod, FixedCheckPeriod));
    // bound() needs a binding under the id, so these tests have to stay the same as those around
    // bind() in registerParams.
    if (hasDetection(rev)) {
        for (int i = 0; i < DetectionZones; ++i)
            addParam(bound(quint8(DetectionThreshold1 + i)));
    }
    if (hasMaxDistance(rev))
        addParam(bound(MaxDistance));
}

// ---- Live values -----------------------------------------------------------------------

void OrqNivo::readLiveValues()
{
    QByteArray data;
    const Live result = readLive(LiveLevel, 2, &data);
    if (result == Live::Gone)
        return;
    // m_lastLevel keeps the last good level here, so the bar would still show an old filling;
    // closing the viewer item keeps it from being taken for a current one.
    if (result != Live::Ok) {
        ui->label_lastLevelMesured->setText(notAvailable());
        updateFillingBar();
        ui->toolbox_nivo->setItemEnabled(ViewerItem, false);
        return;
    }
    const quint16 raw = quint16(ParamBinding::fieldValue(data, false));
    // A raw 1234 is 123.4 cm from 1.0.6 on; before that a raw 123 is already 123 cm.
    const float level = levelInMillimetres(orqRev()) ? float(raw) / 10.0f : float(raw);
    ui->label_lastLevelMesured->setText(QString::number(double(level), 'g', 6)
                                        + QStringLiteral(" cm"));
    // The bar works in whole centimetres like the depth boxes, so 123.4 is cut to 123 while the
    // label keeps the decimal.
    m_lastLevel = quint16(level);
    updateFillingBar();
    ui->toolbox_nivo->setItemEnabled(ViewerItem, true);
}

void OrqNivo::updateFillingBar()
{
    const int min = ui->spinBoxDepthOfTankMin->value();
    // The depth boxes can be edited past each other, so the limits are sorted before qBound, which
    // expects the lower one first.
    const int max = ui->spinBoxDepthOfTankMax->value();
    // A smaller distance is a fuller tank; levels beyond the depths show at the nearer end.
    const int level = qBound(qMin(min, max), int(m_lastLevel), qMax(min, max));
    // Mirrors the level within the range. With depths 20 and 200, a level of 50 gives 170, a level
    // of 20 gives 200 (full) and a level of 200 gives 20 (empty).
    ui->progressBarFillingRate->setValue(max - level + min);
}

void OrqNivo::on_spinBoxDepthOfTankMin_valueChanged(int arg1)
{
    // The bar's limit moves first, so that the value computed from the new depth is accepted.
    ui->progressBarFillingRate->setMinimum(arg1);
    updateFillingBar();
}

void OrqNivo::on_spinBoxDepthOfTankMax_valueChanged(int arg1)
{
    // As for the minimum, the limit comes before the value. The stored level is used again, so the
    // bar follows the edit without waiting for the next poll.
    ui->progressBarFillingRate->setMaximum(arg1);
    updateFillingBar();
}
