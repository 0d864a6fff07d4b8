#include "pages/climate/OrqZentaX.h"

#include "ui_OrqZentaX.h"

#include "link/LogCategories.h"
#include "pages/climate/TempHumLive.h"
#include "pages/climate/TempHumThreshold.h"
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
    Gps = 19,
    DataLogging = 20,
    DataLoggingExtend = 21,
    TemperatureThreshold = 22,
    HumidityThreshold = 23,
    TemperatureOffset = 24,
    TemperatureCoefficient = 25,
    ThresholdCheckPeriod = 27,
    VibrationBounceTime = 28,
    VibrationDeadTime = 29,
};

enum Command : quint8 {
    LiveTemperature = 20,
    LiveHumidity = 21,
};

const int PollIntervalMs = 10000;
// LoRaWAN frames of 51 bytes from 1.0.7 on.
const int LargeFrameRev = 0x107;
const int MinRevRepeat = 0x220;
const int MinRevLed = 0x108;
} // namespace

OrqZentaX::OrqZentaX(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
                     QWidget *parent)
    : OrqPage(orqType, orqSubType, orqRev, nebType, parent), ui(new Ui::OrqZentaX)
{
    init();
}

OrqZentaX::OrqZentaX(Comm *comm, QWidget *parent) : OrqPage(comm, parent), ui(new Ui::OrqZentaX)
{
    init();
}

OrqZentaX::~OrqZentaX()
{
    stopPoll();
    delete ui;
}

OrqPage::Setup OrqZentaX::setupForm()
{
    ui->setupUi(this);

    Setup s;
    s.general = ui->widgetGeneralCfg;
    s.radio = ui->widgetRadioCfg;
    s.logging = ui->widgetDataLoggingCfg;
    s.clock = ui->widgetTimeStamp;
    s.thresholds = {
        {ui->wThresholdTemp, 1, -40.0, 125.0, 0.1, QString::fromUtf8(" °C"), QString()},
        {ui->wThresholdHum, 1, 0.0, 100.0, 0.1, QStringLiteral(" %RH"), QString()},
    };
    s.classChoice = 16;
    s.localModes = true;
    s.compatRepeater = true;
    s.lteOffered = hasLteGeneration(orqRev());
    s.connectLtemSignal = false;
    s.minRevRepeat = MinRevRepeat;
    s.minRevLed = MinRevLed;
    s.loggedWays = {2, 2};
    s.largeFrameRev = LargeFrameRev;
    s.lteBranch = true;
    s.extendedLoggingId = DataLoggingExtend;
    s.pollIntervalMs = PollIntervalMs;
    return s;
}

void OrqZentaX::registerParams()
{
    const int rev = orqRev();
    defineParam(KeepAlive, tr("Keep alive"), tr("Can't set keep alive period"), false);
    defineParam(RadioConfiguration, tr("Radio Configuration"), tr("Bad Radio Configuration"), true);
    defineParam(Timestamp, tr("Timestamp"), tr("Can't enable or disable Timestamp"), false);
    defineParam(DataLogging, tr("Data logging"), tr("Bad data logging configuration"), true);
    defineParam(TemperatureThreshold, tr("Temperature threshold"),
                tr("Bad threshold configuration"), true);
    defineParam(HumidityThreshold, tr("Humidity threshold"), tr("Bad threshold configuration"),
                true);
    defineParam(TemperatureOffset, tr("Temperature Offset"),
                tr("Bad Temperature offset configuration"), false);
    defineParam(TemperatureCoefficient, tr("Temperature coefficient"),
                tr("Bad calibration coefficient values"), false);
    defineParam(ThresholdCheckPeriod, tr("Threshold check period"),
                tr("Bad period for threshold check"), false);
    if (hasRadioTechnology())
        defineParam(RadioTechnology, tr("Radio technology"), tr("Bad technology for radio"), false);
    if (hasVibration(rev)) {
        defineParam(VibrationBounceTime, tr("Vibration Bounce Time"),
                    tr("Bad bounce time for vibration sensor"), false);
        defineParam(VibrationDeadTime, tr("Vibration Dead Time"),
                    tr("Bad dead time for vibration sensor"), false);
    }
    if (hasLed(rev))
        defineParam(Led, tr("LED activation"), tr("Bad Led activation configuration"), false);
    if (hasLteGeneration(rev)) {
        defineParam(DataLoggingExtend, tr("Data logging extend"),
                    tr("Bad data logging extend configuration"), true);
        defineParam(Gps, tr("GPS Activated"), tr("Bad GPS Activated"), false);
        bind(gpsBinding(Gps));
    }
    if (hasRepeat(nebType(), rev))
        defineParam(RepeatFrame, tr("Repeat Unacquitted Frame"),
                    tr("Bad repeat unacquitted frame configuration"), true);

    bindTemperatureCalibration(TemperatureOffset, TemperatureCoefficient,
                               ui->doubleSpinBox_sensor1Offset, ui->doubleSpinBox_sensor1Coef);
    if (hasVibration(rev))
        bindVibration(VibrationBounceTime, VibrationDeadTime, ui->vibration_groupBox,
                      ui->bounceTimeSpinBox, ui->deadTimeSpinBox);
}

void OrqZentaX::hideControls()
{
    if (!hasVibration(orqRev()))
        ui->vibration_groupBox->hide();
    if (hasLteGeneration(orqRev()) && extendedLogging)
        ui->widgetDataLoggingCfg->setEveryDayVisible(true);
}

// ---- Parameters to widgets -------------------------------------------------------------

void OrqZentaX::decodeValue(const OrqParam &param)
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
    case TemperatureThreshold:
        TempHumThreshold::decode(TemperatureThreshold, param, ui->wThresholdTemp);
        break;
    case HumidityThreshold:
        TempHumThreshold::decode(HumidityThreshold, param, ui->wThresholdHum);
        break;
    case Led:
        if (hasLed(rev) && isPlain(param, 1))
            ui->widgetGeneralCfg->setLedValue(param.toU8());
        break;
    case RepeatFrame:
        if (hasRepeat(nebType(), rev) && currentTechnology == XEV_TYPE_LORAWAN)
            decodeRepeatFrame(param);
        break;
    default:
        break;
    }
}

// ---- Widgets to parameters -------------------------------------------------------------

void OrqZentaX::getValues()
{
    const int rev = orqRev();
    addParam(keepAliveCode());
    addParam(OrqParam(RadioConfiguration, ui->widgetRadioCfg->radioConfigBytes(), quint8(0)));
    addParam(OrqParam(Timestamp, quint8(ui->widgetGeneralCfg->timestampValue())));
    addParam(dataLoggingParam());
    addParam(TempHumThreshold::encode(TemperatureThreshold, ui->wThresholdTemp));
    addParam(TempHumThreshold::encode(HumidityThreshold, ui->wThresholdHum));
    addParam(bound(TemperatureOffset));
    addParam(bound(TemperatureCoefficient));
    if (hasRadioTechnology())
        addParam(radioTechnologyParam());
    if (hasVibration(rev)) {
        addParam(bound(VibrationBounceTime));
        addParam(bound(VibrationDeadTime));
    }
    if (hasLed(rev))
        addParam(OrqParam(Led, quint8(ui->widgetGeneralCfg->ledValue())));
    if (hasLteGeneration(rev))
        addParam(bound(Gps));
    if (hasRepeat(nebType(), rev) && currentTechnology == XEV_TYPE_LORAWAN)
        addParam(repeatFrameParam(RepeatFrame));
}

// ---- Live values -----------------------------------------------------------------------

void OrqZentaX::readLiveValues()
{
    QByteArray data;
    if (readLive(LiveTemperature, 2, &data) == Live::Gone)
        return;
    ui->label_lastTemp->setText(TempHumLive::temperature(data));
    if (readLive(LiveHumidity, 2, &data) == Live::Gone)
        return;
    ui->label_lastHum->setText(TempHumLive::humidity(data));
}
