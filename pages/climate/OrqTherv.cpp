/*
 * Sets up a page whose visible controls depend on what the device reports. setupForm() creates the
 * form the other methods use and lists thresholds and parameters, and registerParams() binds
 * calibration and vibration to their widgets. On a live page hideControls() then queries the
 * probes and keeps the answer in probeMask. The periodic readings do not consult that mask.
 */
#include "pages/climate/OrqTherv.h"

#include "ui_OrqTherv.h"

#include "link/LogCategories.h"
#include "pages/climate/TempHumLive.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgGeneralCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"


namespace {
enum Param : quint8 {
    Gps = 19,
    PullUpThreshold = 22,
    PullDownThreshold = 23,
};

// Command codes and parameter ids are separate numberings: 22 is ProbePresence here and
// PullUpThreshold above, so the two enums must not be mixed.
enum Command : quint8 {
    LivePullUp = 20,
    LivePullDown = 21,
    ProbePresence = 22,
};

const quint8 PullUpProbe = 0x01;
const quint8 PullDownProbe = 0x02;
const int PollIntervalMs = 10000;
// LoRaWAN frames of 51 bytes from 1.0.7 on.
const int LargeFrameRev = 0x107;
// Revisions hold one hex digit per part, as in 0x107 for 1.0.7, so this is 2.2.0 and the next one
// 1.0.8.
const int MinRevRepeat = 0x220;
const int MinRevLed = 0x108;
} // namespace

OrqPage::Setup OrqTherv::setupForm()
{
    ui = setUpForm<Ui::OrqTherv>();

    Setup s = climateSetup();
    s.thresholds = {
        {ui->wThresholdTempPullUp, 1, -40.0, 125.0, 0.1, QString::fromUtf8(" °C"),
         tr("Temperature pull up Threshold (in °C) ")},
        {ui->wThresholdTempPullDown, 1, -40.0, 125.0, 0.1, QString::fromUtf8(" °C"),
         tr("Temperature pull down Threshold (in °C) ")},
    };
    s.lteOffered = true;
    s.loRaSigfoxSwitch = false;
    s.minRevRepeat = MinRevRepeat;
    s.minRevLed = MinRevLed;
    s.largeFrameRev = LargeFrameRev;
    s.extendedLoggingId = ClimateId::DataLoggingExtend;
    s.pollIntervalMs = PollIntervalMs;
    s.standard = standardHead({
        standardThreshold(PullUpThreshold, ui->wThresholdTempPullUp, tr("Temperature PullUp threshold")),
        standardThreshold(PullDownThreshold, ui->wThresholdTempPullDown,
                          tr("Temperature PullDown threshold")),
        {Standard::TemperatureOffset, ClimateId::TemperatureOffset},
        {Standard::TemperatureCoefficient, ClimateId::TemperatureCoefficient},
        Standard::RadioTechnology,
        {Standard::VibrationBounceTime, ClimateId::VibrationBounceTime},
        {Standard::VibrationDeadTime, ClimateId::VibrationDeadTime},
        Standard::Led,
        {Standard::Gps, Gps},
        Standard::RepeatFrame,
        // Named for files and refusals; the page does not write it.
        registeredOnly(Standard::ThresholdCheckPeriod, ClimateId::ThresholdCheckPeriod),
        {Standard::DataLoggingExtend, ClimateId::DataLoggingExtend},
    });
    return s;
}

void OrqTherv::registerParams()
{
    bindTemperatureCalibration(ClimateId::TemperatureOffset, ClimateId::TemperatureCoefficient,
                               ui->doubleSpinBox_sensor1Offset, ui->doubleSpinBox_sensor1Coef);
    bindVibration(ClimateId::VibrationBounceTime, ClimateId::VibrationDeadTime,
                  ui->vibration_groupBox, ui->bounceTimeSpinBox, ui->deadTimeSpinBox);
}

void OrqTherv::hideControls()
{
    if (extendedLogging)
        ui->widgetDataLoggingCfg->setEveryDayVisible(true);
    // Cleared before the query, so a failed one leaves 0. An offline page has no device to ask and
    // keeps the controls of both probes.
    probeMask = 0;
    if (!isOffline())
        readProbes();
}

void OrqTherv::readProbes()
{
    const BusyGuard busy(this);
    QByteArray data;
    const Live result = readLive(ProbePresence, 1, &data);
    // Checked apart from the other failures because on Gone the method leaves without doing
    // anything more.
    if (result == Live::Gone)
        return;
    if (result != Live::Ok) {
        // Unknown is not absent: hiding a probe would switch its threshold off at the
        // next apply.
        qCWarning(lcClimate) << "probe presence not read: the controls of both probes stay";
        return;
    }
    // Reached on Ok only, with the one byte asked for. A mask of 0x03 hides nothing, 0x02 hides
    // the pull-up controls and 0x00 those of both probes.
    probeMask = quint8(data.at(0));
    // Lets a caller tell a mask of 0 that means no probe fitted from one that means no answer yet.
    m_probesKnown = true;
    // A hidden panel writes its threshold as off.
    if (!(probeMask & PullUpProbe)) {
        ui->wThresholdTempPullUp->hide();
        ui->txt_lastTempPullUp->hide();
        ui->label_lastTempPullUp->hide();
    }
    if (!(probeMask & PullDownProbe)) {
        ui->wThresholdTempPullDown->hide();
        ui->txt_lastTempPullDown->hide();
        ui->label_lastTempPullDown->hide();
    }
}

// ---- Live values -----------------------------------------------------------------------

void OrqTherv::readLiveValues()
{
    // Both probes are read whatever the device said about them.
    const struct
    {
        quint8 command;
        QLabel *label;
    } reads[] = {{LivePullUp, ui->label_lastTempPullUp}, {LivePullDown, ui->label_lastTempPullDown}};
    for (const auto &probe : reads) {
        // Declared inside the loop so the bytes of the first probe cannot pass for a reading of
        // the second.
        QByteArray data;
        // Only Gone stops the loop. After any other failure temperature() still receives data, and
        // the second probe is still read.
        if (readLive(probe.command, 2, &data) == Live::Gone)
            return;
        // Setting the text does not show a label that readProbes() has hidden, so an absent probe
        // stays out of sight.
        probe.label->setText(TempHumLive::temperature(data));
    }
}
