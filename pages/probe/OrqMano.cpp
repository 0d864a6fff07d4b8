#include "pages/probe/OrqMano.h"

#include "ui_OrqMano.h"

#include "link/LogCategories.h"
#include "pages/climate/ScaledThreshold.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgGeneralCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"


namespace {
enum Param : quint8 {
    KeepAlive = 3,
    RadioConfiguration = 4,
    RadioTechnology = 5,
    Timestamp = 11,
    RepeatFrame = 13,
    Led = 14,
    DataLogging = 20,
    PercentThreshold = 21,
    TemperatureThreshold = 22,
    TemperatureOffset = 24,
    TemperatureCoefficient = 25,
    VibrationDeadTime = 27,
    VibrationBounceTime = 28,
    ThresholdCheckPeriod = 29,
};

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
const double TemperatureScale = 100.0;
// The check period travels in tens of seconds.
const int CheckPeriodUnit = 10;
} // namespace

OrqMano::OrqMano(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
                 QWidget *parent)
    : OrqPage(orqType, orqSubType, orqRev, nebType, parent), ui(new Ui::OrqMano)
{
    init();
}

OrqMano::OrqMano(Comm *comm, QWidget *parent) : OrqPage(comm, parent), ui(new Ui::OrqMano)
{
    init();
}

OrqMano::~OrqMano()
{
    stopPoll();
    delete ui;
}

OrqPage::Setup OrqMano::setupForm()
{
    ui->setupUi(this);

    Setup s;
    s.general = ui->widgetGeneralCfg;
    s.radio = ui->widgetRadioCfg;
    s.logging = ui->widgetDataLoggingCfg;
    s.clock = ui->widgetTimeStamp;
    s.thresholds = {
        {ui->wThresholdPourcentage, 0, 0.0, 100.0, 1.0, QStringLiteral(" %"),
         tr("gauge Threshold (in %) ")},
        {ui->wThresholdTemp, 1, -40.0, 125.0, 0.1, QString::fromUtf8(" °C"),
         tr("temperature Threshold (in °C) ")},
    };
    s.classChoice = 16;
    s.localModes = orqRev() >= MinRevLocalModes;
    s.compatRepeater = false;
    s.lteOffered = false;
    s.loRaSigfoxSwitch = false;
    // The device takes a new technology without being restarted by the page.
    s.restartOnTechnologyChange = false;
    s.minRevRepeat = MinRevRepeat;
    s.minRevLed = MinRevLed;
    // Gauge value and temperature.
    s.loggedWays = {2, 2};
    // Full LoRaWAN frames at the full rate on every revision; no LTE-M record.
    s.largeFrameRev = 0;
    s.minRevFullRate = 0;
    s.lteBranch = false;
    s.extendedLoggingId = 0;
    s.pollIntervalMs = PollIntervalMs;
    return s;
}

void OrqMano::registerParams()
{
    const int rev = orqRev();
    defineParam(KeepAlive, tr("Keep alive"), tr("Can't set keep alive period"), false);
    defineParam(RadioConfiguration, tr("Radio Configuration"), tr("Bad Radio Configuration"), true);
    defineParam(Timestamp, tr("Timestamp"), tr("Can't enable or disable Timestamp"), false);
    defineParam(DataLogging, tr("Data logging"), tr("Bad data logging configuration"), true);
    defineParam(PercentThreshold, tr("Percent Threshold"), tr("Invalid percent threshold"), true);
    defineParam(RepeatFrame, tr("Repeat Unacquitted Frame"),
                tr("Bad repeat unacquitted frame configuration"), true);
    defineParam(ThresholdCheckPeriod, tr("Threshold check period"),
                tr("Bad period for threshold check"), false);
    if (hasRadioTechnology())
        defineParam(RadioTechnology, tr("Radio technology"), tr("Bad technology for radio"), false);
    if (hasTemperatureThreshold(rev))
        defineParam(TemperatureThreshold, tr("Temperature Threshold"),
                    tr("Invalid temperature threshold"), true);
    if (hasCalibration(rev)) {
        defineParam(TemperatureOffset, tr("Temperature Offset"),
                    tr("Bad Temperature offset configuration"), false);
        defineParam(TemperatureCoefficient, tr("Temperature coefficient"),
                    tr("Bad calibration coefficient values"), false);
        defineParam(VibrationBounceTime, tr("Vibration Bounce Time"),
                    tr("Bad bounce time for vibration sensor"), false);
        defineParam(VibrationDeadTime, tr("Vibration Dead Time"),
                    tr("Bad dead time for vibration sensor"), false);
        defineParam(Led, tr("LED activation"), tr("Bad Led activation configuration"), false);
    }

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
    if (!hasCalibration(orqRev())) {
        ui->vibration_groupBox->hide();
        ui->temperatureCalibration_groupBox->hide();
    }
}

// ---- Parameters to widgets -------------------------------------------------------------

void OrqMano::decodeValue(const OrqParam &param)
{
    const int rev = orqRev();
    switch (param.param()) {
    case KeepAlive:
        setKeepAliveCode(param);
        break;
    case RadioConfiguration:
        decodeRadioConfig(param);
        break;
    case Timestamp:
        if (isPlain(param, 1))
            ui->widgetGeneralCfg->setTimestampValue(param.toU8());
        break;
    case PercentThreshold:
        ScaledThreshold{PercentThreshold, ui->wThresholdPourcentage, percentScale(rev), true}
            .decode(param);
        break;
    case RepeatFrame:
        decodeRepeatFrame(param);
        break;
    case TemperatureThreshold:
        if (hasTemperatureThreshold(rev))
            ScaledThreshold{TemperatureThreshold, ui->wThresholdTemp, TemperatureScale, true}
                .decode(param);
        break;
    case Led:
        if (hasCalibration(rev) && isPlain(param, 1))
            ui->widgetGeneralCfg->setLedValue(param.toU8());
        break;
    default:
        break;
    }
}

// ---- Widgets to parameters -------------------------------------------------------------

void OrqMano::getValues()
{
    const int rev = orqRev();
    addParam(keepAliveCode());
    addParam(OrqParam(RadioConfiguration, ui->widgetRadioCfg->radioConfigBytes(), quint8(0)));
    addParam(OrqParam(Timestamp, quint8(ui->widgetGeneralCfg->timestampValue())));
    addParam(dataLoggingParam());
    addParam(ScaledThreshold{PercentThreshold, ui->wThresholdPourcentage, percentScale(rev), true}
                 .encode());
    addParam(repeatFrameParam(RepeatFrame));
    addParam(bound(ThresholdCheckPeriod));
    if (hasRadioTechnology())
        addParam(radioTechnologyParam());
    if (hasTemperatureThreshold(rev))
        addParam(ScaledThreshold{TemperatureThreshold, ui->wThresholdTemp, TemperatureScale, true}
                     .encode());
    if (hasCalibration(rev)) {
        addParam(bound(TemperatureOffset));
        addParam(bound(TemperatureCoefficient));
        addParam(bound(VibrationBounceTime));
        addParam(bound(VibrationDeadTime));
        addParam(OrqParam(Led, quint8(ui->widgetGeneralCfg->ledValue())));
    }
}

// ---- Live values -----------------------------------------------------------------------

void OrqMano::readLiveValues()
{
    QByteArray data;
    Live result = readLive(LiveGauge, 2, &data);
    if (result == Live::Gone)
        return;
    qint16 value = result == Live::Ok ? OrqParam(0, data).toI16() : InvalidReading;
    ui->label_Percent->setText(value == InvalidReading
                                   ? notAvailable()
                                   : QString::number(value / 10.0, 'g', 6) + QStringLiteral(" %"));

    result = readLive(LiveTemperature, 2, &data);
    if (result == Live::Gone)
        return;
    value = result == Live::Ok ? OrqParam(0, data).toI16() : InvalidReading;
    ui->label_temp->setText(value == InvalidReading
                                ? notAvailable()
                                : QString::number(value / 100.0, 'f', 1)
                                    + QString::fromUtf8(" °C"));
}
