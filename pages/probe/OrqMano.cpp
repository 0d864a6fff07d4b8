/*
 * Describes, binds and polls the form of a sensor that reports a gauge percentage and a
 * temperature. Two revision steps shape it: 0x101 adds the temperature threshold and finer gauge
 * limits, and 0x200 adds calibration, vibration settings and the LED. setupForm lists the
 * parameters for the revision and sets ui, which registerParams and hideControls then use under
 * the same tests. readLiveValues works apart from these settings and polls the two quantities one
 * after the other.
 */
#include "pages/probe/OrqMano.h"

#include "ui_OrqMano.h"

#include "link/LogCategories.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgGeneralCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"


namespace {
enum Param : quint8 {
    PercentThreshold = 21,
    TemperatureThreshold = 22,
    TemperatureOffset = 24,
    TemperatureCoefficient = 25,
    VibrationDeadTime = 27,
    VibrationBounceTime = 28,
    ThresholdCheckPeriod = 29,
};

// These numbers are separate from the parameter ids: 21 is the live temperature here and the gauge
// threshold above.
enum Command : quint8 {
    LiveGauge = 20,
    LiveTemperature = 21,
};

// A live reading the sensor could not take.
const qint16 InvalidReading = qint16(-32768);
const int PollIntervalMs = 3000;
const int MinRevRepeat = 0x100;
const int MinRevLed = 0x200;
// The local radio modes came with 2.0.1.
const int MinRevLocalModes = 0x201;
// Scale of the temperature threshold limits: 21.5 °C is held as 2150.
const double TemperatureScale = 100.0;
// The check period travels in tens of seconds.
const int CheckPeriodUnit = 10;
} // namespace

OrqPage::Setup OrqMano::setupForm()
{
    ui = setUpForm<Ui::OrqMano>();

    Setup s = formPanels();
    s.thresholds = {
        {ui->wThresholdPourcentage, 0, 0.0, 100.0, 1.0, QStringLiteral(" %"),
         tr("gauge Threshold (in %) ")},
        {ui->wThresholdTemp, 1, -40.0, 125.0, 0.1, QString::fromUtf8(" °C"),
         tr("temperature Threshold (in °C) ")},
    };
    s.localModes = orqRev() >= MinRevLocalModes;
    s.loRaSigfoxSwitch = false;
    // The device takes a new technology without being restarted by the page.
    s.restartOnTechnologyChange = false;
    s.minRevRepeat = MinRevRepeat;
    s.minRevLed = MinRevLed;
    // Gauge value and temperature.
    s.loggedWays = {2, 2};
    // The full rate on every revision.
    s.minRevFullRate = 0;
    s.pollIntervalMs = PollIntervalMs;

    const int rev = orqRev();
    // percentScale makes the limits follow the revision: 45 % is held as 450 from 0x101 on and as
    // 45 at 0x100.
    s.standard = standardHead({
        standardThreshold(PercentThreshold, ui->wThresholdPourcentage, tr("Percent Threshold"),
                          percentScale(rev), true, tr("Invalid percent threshold")),
        // Whatever the technology.
        repeatFrame(Standard::AnyTechnology),
        {Standard::ThresholdCheckPeriod, ThresholdCheckPeriod},
    });
    if (hasRadioTechnology())
        s.standard << Standard(Standard::RadioTechnology);
    if (hasTemperatureThreshold(rev))
        s.standard << standardThreshold(TemperatureThreshold, ui->wThresholdTemp,
                                        tr("Temperature Threshold"), TemperatureScale, true,
                                        tr("Invalid temperature threshold"));
    // registerParams binds the calibration and vibration ids under this same test, and
    // hideControls hides their group boxes when it fails. The LED entry relies on MinRevLed being
    // 0x200 as well.
    if (hasCalibration(rev))
        s.standard << Standard{Standard::TemperatureOffset, TemperatureOffset}
                   << Standard{Standard::TemperatureCoefficient, TemperatureCoefficient}
                   << Standard{Standard::VibrationBounceTime, VibrationBounceTime}
                   << Standard{Standard::VibrationDeadTime, VibrationDeadTime}
                   << Standard(Standard::Led);
    return s;
}

void OrqMano::registerParams()
{
    const int rev = orqRev();
    // The field is one byte in units of ten seconds, so 60 s in the spin box travels as 6.
    bind(ParamBinding::multiple(ThresholdCheckPeriod, 1, ui->spinBox_check_period,
                                CheckPeriodUnit));
    if (hasCalibration(rev)) {
        bindTemperatureCalibration(TemperatureOffset, TemperatureCoefficient,
                                   ui->doubleSpinBox_sensor1Offset, ui->doubleSpinBox_sensor1Coef);
        bindVibration(VibrationBounceTime, VibrationDeadTime, ui->vibration_groupBox,
                      ui->bounceTimeSpinBox, ui->deadTimeSpinBox);
    }
}

void OrqMano::hideControls()
{
    if (!hasTemperatureThreshold(orqRev()))
        ui->wThresholdTemp->hide();
    // Below 0x200 these boxes have no bindings behind them, so edits made there would reach no
    // parameter.
    if (!hasCalibration(orqRev())) {
        ui->vibration_groupBox->hide();
        ui->temperatureCalibration_groupBox->hide();
    }
}

// ---- Live values -----------------------------------------------------------------------

void OrqMano::readLiveValues()
{
    QByteArray data;
    Live result = readLive(LiveGauge, 2, &data);
    if (result == Live::Gone)
        return;
    // A failed read is turned into the invalid marker, so both cases end in the same "not
    // available" text. OrqParam serves here just to decode the two bytes, so its id of 0 has no
    // meaning.
    qint16 value = result == Live::Ok ? OrqParam(0, data).toI16() : InvalidReading;
    // The live gauge comes in tenths on all revisions, unlike the threshold limits: 455 shows as
    // 45.5 %.
    ui->label_Percent->setText(value == InvalidReading
                                   ? notAvailable()
                                   : QString::number(value / 10.0, 'g', 6) + QStringLiteral(" %"));

    // The temperature is still asked for after a failed gauge read; only Live::Gone ends the round
    // early.
    result = readLive(LiveTemperature, 2, &data);
    if (result == Live::Gone)
        return;
    value = result == Live::Ok ? OrqParam(0, data).toI16() : InvalidReading;
    // Hundredths rounded to one decimal: 2156 shows as 21.6 °C.
    ui->label_temp->setText(value == InvalidReading
                                ? notAvailable()
                                : QString::number(value / 100.0, 'f', 1)
                                    + QString::fromUtf8(" °C"));
}
