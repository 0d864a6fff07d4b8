/*
 * Tells the shared logic in OrqPage what this sensor has and leaves the reading and writing of
 * parameters to it. OrqPage::init() calls setupForm() first, then registerParams(), then
 * hideControls(); updateValues() ends in readLiveValues() for the live labels. The firmware
 * revision decides the optional parts, and hasVibration() has to gate the parameter list, the
 * bindings and the group box alike.
 */
#include "pages/climate/OrqZentaX.h"

#include "ui_OrqZentaX.h"

#include "link/LogCategories.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgGeneralCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"


namespace {
enum Param : quint8 {
    Gps = 19,
};

const int PollIntervalMs = 10000;
// LoRaWAN frames of 51 bytes from 1.0.7 on.
const int LargeFrameRev = 0x107;
const int MinRevRepeat = 0x220;
const int MinRevLed = 0x108;
} // namespace

OrqPage::Setup OrqZentaX::setupForm()
{
    ui = setUpForm<Ui::OrqZentaX>();

    Setup s = climateSetup();
    s.thresholds = tempHumThresholds(ui->wThresholdTemp, ui->wThresholdHum);
    s.lteOffered = hasLteGeneration(orqRev());
    // Cellular picks still reach _LTEMSelected(), through applyLoggingLimits() and
    // followTechnology().
    s.connectLtemSignal = false;
    s.minRevRepeat = MinRevRepeat;
    s.minRevLed = MinRevLed;
    s.largeFrameRev = LargeFrameRev;
    s.extendedLoggingId = ClimateId::DataLoggingExtend;
    s.pollIntervalMs = PollIntervalMs;

    const int rev = orqRev();
    // writeStandardParams() walks this list from front to back, so the order of appending is the
    // order of writing.
    s.standard = standardHead(tempHumStandard(ui->wThresholdTemp, ui->wThresholdHum));
    if (hasRadioTechnology())
        s.standard << Standard(Standard::RadioTechnology);
    // These two rely on the bindings made in registerParams(): without one, bound() would give an
    // empty value to write.
    if (hasVibration(rev))
        s.standard << Standard{Standard::VibrationBounceTime, ClimateId::VibrationBounceTime}
                   << Standard{Standard::VibrationDeadTime, ClimateId::VibrationDeadTime};
    if (hasLed(rev))
        s.standard << Standard(Standard::Led);
    // The DataLoggingExtend entry only registers the id; dataLoggingParam() picks that id itself
    // while extendedLogging is on.
    if (hasLteGeneration(rev))
        s.standard << Standard{Standard::DataLoggingExtend, ClimateId::DataLoggingExtend}
                   << Standard{Standard::Gps, Gps};
    if (hasRepeat(nebType(), rev))
        s.standard << Standard(Standard::RepeatFrame);
    return s;
}

void OrqZentaX::registerParams()
{
    const int rev = orqRev();
    bindTemperatureCalibration(ClimateId::TemperatureOffset, ClimateId::TemperatureCoefficient,
                               ui->doubleSpinBox_sensor1Offset, ui->doubleSpinBox_sensor1Coef);
    if (hasVibration(rev))
        bindVibration(ClimateId::VibrationBounceTime, ClimateId::VibrationDeadTime,
                      ui->vibration_groupBox, ui->bounceTimeSpinBox, ui->deadTimeSpinBox);
}

void OrqZentaX::hideControls()
{
    if (!hasVibration(orqRev()))
        ui->vibration_groupBox->hide();
    // init() applies the logging limits before this hook, so extendedLogging already fits the
    // starting technology.
    if (hasLteGeneration(orqRev()) && extendedLogging)
        ui->widgetDataLoggingCfg->setEveryDayVisible(true);
}

// ---- Live values -----------------------------------------------------------------------

void OrqZentaX::readLiveValues()
{
    readTemperatureHumidity(ui->label_lastTemp, ui->label_lastHum);
}
