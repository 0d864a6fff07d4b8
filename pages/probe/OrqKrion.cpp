#include "pages/probe/OrqKrion.h"

#include "ui_OrqKrion.h"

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
    DataLoggingExtended = 18,
    DataLogging = 20,
    Temperature1Threshold = 21,
    Temperature2Threshold = 22,
    Humidity1Threshold = 23,
    Humidity2Threshold = 24,
    SensorsEnabled = 25,
    Offset = 26,
    Coefficient = 27,
    Inertia = 28,
    ThresholdCheckPeriod = 29,
    VibrationBounceTime = 30,
    VibrationDeadTime = 31,
};

enum Command : quint8 {
    LiveTemperature = 20,
    LiveHumidity = 21,
};

const int PollIntervalMs = 10000;
const qint16 InvalidReading = qint16(-32768);
const quint8 FixedCheckPeriod = 12;
const int MinRevRepeat = 0x210;
const int MinRevLed = 0x200;
const int MinRevLte = 0x210;
const int LargeFrameRev = 0x110;
const double Scale = 100.0;
const quint8 DigitalBit = 0x01;
const quint8 VirtualBit = 0x10;
const int MinInertia = 2;
const int MaxInertia = 10;
// Live answers before 2.0.0 carry the virtual sensor's reading after the digital one.
const int FirstGenerationAnswer = 8;
} // namespace

double OrqKrion::VirtualWindow::push(double reading, int n)
{
    n = qMax(n, 1);
    while (m_readings.size() > n)
        m_readings.removeFirst();
    if (m_readings.size() < n) {
        m_readings.append(reading);
        return reading;
    }
    double sum = 0;
    for (double r : qAsConst(m_readings))
        sum += r;
    m_readings.removeFirst();
    m_readings.append(reading);
    return sum / n;
}

OrqKrion::OrqKrion(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
                   QWidget *parent)
    : OrqPage(orqType, orqSubType, orqRev, nebType, parent), ui(new Ui::OrqKrion)
{
    init();
}

OrqKrion::OrqKrion(Comm *comm, QWidget *parent) : OrqPage(comm, parent), ui(new Ui::OrqKrion)
{
    init();
}

OrqKrion::~OrqKrion()
{
    stopPoll();
    delete ui;
}

OrqPage::Setup OrqKrion::setupForm()
{
    ui->setupUi(this);

    const QString degrees = QString::fromUtf8(" °C");
    const QString percent = QStringLiteral(" %RH");
    Setup s;
    s.general = ui->widgetGeneralCfg;
    s.radio = ui->widgetRadioCfg;
    s.logging = ui->widgetDataLoggingCfg;
    s.clock = ui->widgetTimeStamp;
    s.thresholds = {
        {ui->wThresholdTemp1, 1, -100.0, 100.0, 0.1, degrees, QString()},
        {ui->wThresholdTemp2, 1, -100.0, 100.0, 0.1, degrees, QString()},
        {ui->wThresholdHum1, 1, 0.0, 100.0, 0.1, percent, QString()},
        {ui->wThresholdHum2, 1, 0.0, 100.0, 0.1, percent, QString()},
    };
    s.classChoice = 16;
    s.localModes = true;
    s.compatRepeater = true;
    s.lteOffered = orqRev() >= MinRevLte;
    s.loRaSigfoxSwitch = false;
    s.connectLtemSignal = true;
    s.technologySlots = true;
    s.restartOnTechnologyChange = true;
    s.minRevRepeat = MinRevRepeat;
    s.minRevLed = MinRevLed;
    s.largeFrameRev = LargeFrameRev;
    s.minRevFullRate = 0x100;
    s.lteBranch = true;
    s.extendedLoggingId = DataLoggingExtended;
    s.loRaWanKeepsExtended = true;
    s.everyDayAlwaysShown = orqRev() >= MinRevLte;
    s.pollIntervalMs = PollIntervalMs;
    return s;
}

void OrqKrion::registerParams()
{
    const int rev = orqRev();
    // The calibration became plain values with 2.0.0.
    const bool buffered = !isSecondGeneration(rev);
    defineParam(KeepAlive, tr("Keep alive"), tr("Can't set keep alive period"), false);
    defineParam(RadioConfiguration, tr("Radio Configuration"), tr("Bad Radio Configuration"), true);
    defineParam(Timestamp, tr("Timestamp"), tr("Can't enable or disable Timestamp"), false);
    defineParam(DataLogging, tr("Data logging"), tr("Bad data logging configuration"), true);
    // The extended record of LTE-M: named, so that files keep it and refusals say so.
    if (hasRadioTechnology())
        defineParam(DataLoggingExtended, tr("Data logging extend"),
                    tr("Bad data logging extend configuration"), true);
    defineParam(SensorsEnabled, tr("Number of sensor"), tr("Bad number of sensor configuration"),
                false);
    defineParam(Offset, tr("Sensors Offset"), tr("Bad Sensors offset configuration"), buffered);
    defineParam(Coefficient, tr("Sensors calibration coefficient"),
                tr("Bad calibration coefficient values"), buffered);
    defineParam(Temperature1Threshold, tr("Sensor 1 tempreature threshold"),
                tr("Bad threshold configuration"), true);
    defineParam(Temperature2Threshold, tr("Sensor 2 tempreature threshold"),
                tr("Bad threshold configuration"), true);
    defineParam(Humidity1Threshold, tr("Sensor 1 humidity threshold"),
                tr("Bad threshold configuration"), true);
    defineParam(Humidity2Threshold, tr("Sensor 2 humidity threshold"),
                tr("Bad threshold configuration"), true);
    defineParam(Inertia, tr("Virtual Sensor Inertia"), tr("Can't set Virtual sensor inertia"),
                false);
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
    if (isSecondGeneration(rev))
        defineParam(Led, tr("LED activation"), tr("Bad Led activation configuration"), false);
    if (hasRepeat())
        defineParam(RepeatFrame, tr("Repeat Unacquitted Frame"),
                    tr("Bad repeat unacquitted frame configuration"), true);

    QCheckBox *digital = ui->sensor1Enabled;
    QCheckBox *virtualSensor = ui->sensor2Enabled;
    bind(ParamBinding(
        SensorsEnabled, 1,
        [digital, virtualSensor](const QByteArray &b) {
            digital->setChecked(quint8(b.at(0)) & DigitalBit);
            virtualSensor->setChecked(quint8(b.at(0)) & VirtualBit);
        },
        [digital, virtualSensor]() {
            return QByteArray(1, char((digital->isChecked() ? DigitalBit : 0)
                                      | (virtualSensor->isChecked() ? VirtualBit : 0)));
        },
        digital));

    const ParamBinding offset =
        ParamBinding::scaled(Offset, 2, ui->doubleSpinBox_sensor1Offset, 100, true);
    const ParamBinding coefficient =
        ParamBinding::scaled(Coefficient, 2, ui->doubleSpinBox_sensor1Coef, 1000, false);
    bind(buffered ? offset.asRecord() : offset);
    bind(buffered ? coefficient.asRecord() : coefficient);

    // N is kept within what the page averages; another byte goes back as read.
    QSpinBox *inertia = ui->spinBoxInertie;
    bind(ParamBinding(
        Inertia, 1,
        [inertia](const QByteArray &b) {
            inertia->setValue(qBound(MinInertia, int(qint8(b.at(0))), MaxInertia));
        },
        [inertia]() { return ParamBinding::fieldBytes(inertia->value(), 1); }, inertia));

    if (hasVibration(rev))
        bindVibration(VibrationBounceTime, VibrationDeadTime, ui->vibration_groupBox,
                      ui->bounceTimeSpinBox, ui->deadTimeSpinBox);

    // Both sensors start disabled; their checks add their logged ways.
    ui->sensor1Enabled->setChecked(false);
    ui->sensor2Enabled->setChecked(false);
    m_temperatureWindow.clear();
    m_humidityWindow.clear();
}

void OrqKrion::hideControls()
{
    const int rev = orqRev();
    if (!hasVibration(rev))
        ui->vibration_groupBox->hide();
    if (rev >= MinRevLte)
        ui->widgetDataLoggingCfg->setEveryDayVisible(true);
    on_spinBoxInertie_valueChanged(ui->spinBoxInertie->value());
}

// ---- Parameters to widgets -------------------------------------------------------------

void OrqKrion::decodeValue(const OrqParam &param)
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
    case Temperature1Threshold:
        ScaledThreshold{Temperature1Threshold, ui->wThresholdTemp1, Scale, true}.decode(param);
        break;
    case Temperature2Threshold:
        ScaledThreshold{Temperature2Threshold, ui->wThresholdTemp2, Scale, true}.decode(param);
        break;
    case Humidity1Threshold:
        ScaledThreshold{Humidity1Threshold, ui->wThresholdHum1, Scale, true}.decode(param);
        break;
    case Humidity2Threshold:
        ScaledThreshold{Humidity2Threshold, ui->wThresholdHum2, Scale, true}.decode(param);
        break;
    case Led:
        if (isSecondGeneration(rev) && isPlain(param, 1))
            ui->widgetGeneralCfg->setLedValue(param.toU8());
        break;
    case RepeatFrame:
        if (hasRepeat())
            decodeRepeatFrame(param);
        break;
    default:
        // The threshold check period is fixed.
        break;
    }
}

// ---- Widgets to parameters -------------------------------------------------------------

void OrqKrion::getValues()
{
    const int rev = orqRev();
    addParam(keepAliveCode());
    addParam(OrqParam(RadioConfiguration, ui->widgetRadioCfg->radioConfigBytes(), quint8(0)));
    addParam(OrqParam(Timestamp, quint8(ui->widgetGeneralCfg->timestampValue())));
    addParam(dataLoggingParam());
    addParam(bound(SensorsEnabled));
    addParam(ScaledThreshold{Temperature1Threshold, ui->wThresholdTemp1, Scale, true}.encode());
    addParam(ScaledThreshold{Temperature2Threshold, ui->wThresholdTemp2, Scale, true}.encode());
    addParam(ScaledThreshold{Humidity1Threshold, ui->wThresholdHum1, Scale, true}.encode());
    addParam(ScaledThreshold{Humidity2Threshold, ui->wThresholdHum2, Scale, true}.encode());
    addParam(bound(Inertia));
    addParam(bound(Offset));
    addParam(bound(Coefficient));
    addParam(OrqParam(ThresholdCheckPeriod, FixedCheckPeriod));
    if (hasRadioTechnology())
        addParam(radioTechnologyParam());
    if (hasVibration(rev)) {
        addParam(bound(VibrationBounceTime));
        addParam(bound(VibrationDeadTime));
    }
    if (isSecondGeneration(rev))
        addParam(OrqParam(Led, quint8(ui->widgetGeneralCfg->ledValue())));
    // The repeat of unacknowledged frames is a LoRaWAN setting.
    if (hasRepeat() && currentRadioTechnology() == XEV_TYPE_LORAWAN)
        addParam(repeatFrameParam(RepeatFrame));
}

// ---- Slots -------------------------------------------------------------------------------

void OrqKrion::on_sensor1Enabled_stateChanged()
{
    const bool on = ui->sensor1Enabled->isChecked();
    const bool firstGeneration = !isSecondGeneration(orqRev());
    ui->wThresholdTemp1->setEnabled(on);
    ui->wThresholdHum1->setEnabled(on);
    if (firstGeneration) {
        // The virtual sensor averages the digital one: it needs it.
        for (QWidget *w : {static_cast<QWidget *>(ui->label_lastTemp1),
                           static_cast<QWidget *>(ui->label_lastHum1),
                           static_cast<QWidget *>(ui->doubleSpinBox_sensor1Offset),
                           static_cast<QWidget *>(ui->doubleSpinBox_sensor1Coef),
                           static_cast<QWidget *>(ui->sensor2Enabled)})
            w->setEnabled(on);
        const bool virtualOn = on && ui->sensor2Enabled->isChecked();
        for (QWidget *w : {static_cast<QWidget *>(ui->wThresholdTemp2),
                           static_cast<QWidget *>(ui->wThresholdHum2),
                           static_cast<QWidget *>(ui->label_lastTemp2),
                           static_cast<QWidget *>(ui->label_lastHum2)})
            w->setEnabled(virtualOn);
    }
    WdgDataLoggingCfg *logging = ui->widgetDataLoggingCfg;
    if (on) {
        logging->wayAdd(2);
        logging->wayAdd(2);
    } else {
        logging->wayRemove(2);
        logging->wayRemove(2);
        if (firstGeneration)
            ui->sensor2Enabled->setChecked(false);
    }
}

void OrqKrion::on_sensor2Enabled_stateChanged()
{
    const bool on = ui->sensor2Enabled->isChecked();
    ui->wThresholdTemp2->setEnabled(on);
    ui->wThresholdHum2->setEnabled(on);
    if (!isSecondGeneration(orqRev())) {
        ui->label_lastTemp2->setEnabled(on);
        ui->label_lastHum2->setEnabled(on);
    }
    WdgDataLoggingCfg *logging = ui->widgetDataLoggingCfg;
    if (on) {
        logging->wayAdd(2);
        logging->wayAdd(2);
    } else {
        logging->wayRemove(2);
        logging->wayRemove(2);
    }
}

void OrqKrion::on_spinBoxInertie_valueChanged(int arg1)
{
    ui->labelRecap->setText(
        tr("The Virtual Temperature is calculated using the average of the last %1 Digital Value.")
            .arg(arg1));
}

// ---- Live values -----------------------------------------------------------------------

bool OrqKrion::readQuantity(quint8 command, QLabel *digital, QLabel *virtualLabel,
                            VirtualWindow &window, bool isTemperature)
{
    const bool firstGeneration = !isSecondGeneration(orqRev());
    const QString unit = isTemperature ? QString::fromUtf8(" °C") : QStringLiteral(" %RH");
    const auto text = [&](double v, bool mean) {
        if (isTemperature && mean)
            return QString::number(v, 'f', 1) + unit;
        return QString::number(v, 'g', 4) + unit;
    };

    QByteArray data;
    const Live result = readLive(command, firstGeneration ? FirstGenerationAnswer : 2, &data);
    if (result == Live::Gone)
        return false;
    if (!firstGeneration)
        virtualLabel->clear();
    if (result != Live::Ok) {
        digital->setText(notAvailable());
        if (firstGeneration)
            virtualLabel->setText(notAvailable());
        return true;
    }
    const qint16 reading = qint16(ParamBinding::fieldValue(data.left(2), true));
    digital->setText(reading == InvalidReading
                         ? notAvailable()
                         : (isTemperature ? QString::number(reading / Scale, 'f', 1) + unit
                                          : text(reading / Scale, false)));
    if (firstGeneration) {
        const qint16 raw = qint16(ParamBinding::fieldValue(data.mid(2, 2), true));
        if (raw == InvalidReading) {
            // No reading: it never enters the window.
            virtualLabel->setText(notAvailable());
        } else {
            const int n = ui->spinBoxInertie->value();
            const bool full = window.count() >= n;
            virtualLabel->setText(text(window.push(raw / Scale, n), full));
        }
    }
    return true;
}

void OrqKrion::readLiveValues()
{
    if (!readQuantity(LiveTemperature, ui->label_lastTemp1, ui->label_lastTemp2,
                      m_temperatureWindow, true))
        return;
    readQuantity(LiveHumidity, ui->label_lastHum1, ui->label_lastHum2, m_humidityWindow, false);
}
