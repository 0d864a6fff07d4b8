#include "pages/climate/OrqZENTAB.h"

#include "ui_OrqZENTAB.h"

#include "link/LogCategories.h"
#include "pages/climate/BrightnessThreshold.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgGeneralCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"


namespace {
enum Param : quint8 {
    BrightnessThresholdId = 30,
    BrightnessOffset = 31,
    BrightnessCoefficient = 32,
};

enum Command : quint8 {
    LiveBrightness = 24,
};

// A live brightness the sensor could not take.
const quint32 InvalidBrightness = 0xFFFF;
const int PollIntervalMs = 10000;
// LoRaWAN frames of 51 bytes from 1.0.7 on.
const int LargeFrameRev = 0x107;
const int MinRevRepeat = 0x100;
const int MinRevLed = 0x100;
} // namespace

OrqPage::Setup OrqZENTAB::setupForm()
{
    ui = setUpForm<Ui::OrqZENTAB>();

    Setup s = climateSetup();
    s.thresholds = tempHumThresholds(ui->wThresholdTemp, ui->wThresholdHum);
    // The brightness panel keeps its own fast transmission period.
    s.thresholds.append(
        {ui->wThresholdLux, 1, 0.0, 83865.6, 0.01, QStringLiteral(" lux"), QString(), false});
    s.lteOffered = false;
    s.minRevRepeat = MinRevRepeat;
    s.minRevLed = MinRevLed;
    s.loggedWays = {2, 2, 2};
    s.largeFrameRev = LargeFrameRev;
    s.extendedLoggingId = ClimateId::DataLoggingExtend;
    s.pollIntervalMs = PollIntervalMs;
    s.standard = standardHead(tempHumStandard(ui->wThresholdTemp, ui->wThresholdHum));
    s.standard << Standard(Standard::RadioTechnology)
               << Standard{Standard::VibrationBounceTime, ClimateId::VibrationBounceTime}
               << Standard{Standard::VibrationDeadTime, ClimateId::VibrationDeadTime}
               << Standard(Standard::Led) << Standard(Standard::RepeatFrame);
    return s;
}

void OrqZENTAB::registerParams()
{
    defineParam(BrightnessThresholdId, tr("Brightness threshold"),
                tr("Bad threshold configuration"), true);
    defineParam(BrightnessOffset, tr("Brightness Offset"),
                tr("Bad Brightness offset configuration"), false);
    defineParam(BrightnessCoefficient, tr("Brightness coefficient"),
                tr("Bad calibration coefficient values"), false);

    bindTemperatureCalibration(ClimateId::TemperatureOffset, ClimateId::TemperatureCoefficient,
                               ui->doubleSpinBox_sensor1Offset, ui->doubleSpinBox_sensor1Coef);
    bindVibration(ClimateId::VibrationBounceTime, ClimateId::VibrationDeadTime,
                  ui->vibration_groupBox, ui->bounceTimeSpinBox, ui->deadTimeSpinBox);
    // Several words pack one brightness (a zero mantissa under any exponent, a
    // mantissa that a smaller exponent could carry): untouched, the words go back as read.
    WdgThresholdCfg *lux = ui->wThresholdLux;
    lux->followWritten(&BrightnessThreshold::held);
    bind(ParamBinding(
             BrightnessThresholdId, 8,
             [lux](const QByteArray &b) {
                 BrightnessThreshold::decode(BrightnessThresholdId,
                                             OrqParam(BrightnessThresholdId, b, quint8(0)), lux);
             },
             [lux]() { return BrightnessThreshold::encode(BrightnessThresholdId, lux).data(); }, lux)
             .asRecord());
    bind(ParamBinding::scaled(BrightnessOffset, 4, ui->doubleSpinBox_luxOffset, 100, false));
    // Two decimals show no thousandths: the binding keeps what they cannot show.
    bind(ParamBinding::scaled(BrightnessCoefficient, 2, ui->doubleSpinBox_luxCoef, 1000, false));
}

void OrqZENTAB::hideControls()
{
    // The sensor has no vibration detection; its parameters still travel as read.
    ui->vibration_groupBox->hide();
}

// ---- Parameters to widgets -------------------------------------------------------------

void OrqZENTAB::decodeValue(const OrqParam &param)
{
    // A brightness record the binding could not take whole.
    if (param.param() == BrightnessThresholdId)
        BrightnessThreshold::decode(BrightnessThresholdId, param, ui->wThresholdLux);
}

// ---- Widgets to parameters -------------------------------------------------------------

void OrqZENTAB::writeOwnParams()
{
    addParam(bound(BrightnessThresholdId));
    addParam(bound(BrightnessOffset));
    addParam(bound(BrightnessCoefficient));
}

// ---- Live values -----------------------------------------------------------------------

void OrqZENTAB::readLiveValues()
{
    if (!readTemperatureHumidity(ui->label_lastTemp, ui->label_lastHum))
        return;
    QByteArray data;
    const Live result = readLive(LiveBrightness, 4, &data);
    if (result == Live::Gone)
        return;
    const quint32 lux = result == Live::Ok ? OrqParam(0, data).toU32() : InvalidBrightness;
    ui->label_lastLux->setText(lux == InvalidBrightness
                                   ? notAvailable()
                                   : QString::number(lux / 100.0, 'g', 4)
                                       + QStringLiteral(" Lux"));
}
