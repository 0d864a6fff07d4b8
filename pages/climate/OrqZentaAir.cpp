#include "pages/climate/OrqZentaAir.h"

#include "ui_OrqZentaAir.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>

#include "link/LogCategories.h"
#include "pages/common/UtcTimeOfDay.h"
#include "widgets/RangeKeeper.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgGeneralCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"
#include "widgets/wdgAQLedTholdCfg.h"

#include <limits>

namespace {
enum Param : quint8 {
    EnabledSensors = 21,
    VocThreshold = 26,
    AqLedIndicator = 28,
    Co2Altitude = 29,
    Co2Threshold = 30,
    LedZones = 31,
    NightMode = 32,
    VibrationBounceTime = 33,
    VibrationDeadTime = 34,
    AscPeriod = 35,
};

enum Command : quint8 {
    LiveTemperature = 20,
    LiveHumidity = 21,
    LiveVocIndex = 23,
    LiveCo2 = 24,
};

// Bits of the enabled sensors.
const quint8 SensorTempHum = 0x01;
const quint8 SensorVoc = 0x02;
const quint8 SensorCo2 = 0x08;

const int NightModeSize = 5;
const int PollIntervalMs = 2000;
// LoRaWAN frames of 51 bytes from 1.0.9 on.
const int LargeFrameRev = 0x109;
// The threshold check period counts periods of 10 seconds.
const int CheckPeriodUnit = 10;

quint8 toBcd(int n)
{
    return quint8((n / 10) * 16 + n % 10);
}

int fromBcd(quint8 b)
{
    return (b >> 4) * 10 + (b & 0x0F);
}
} // namespace

OrqPage::Setup OrqZentaAir::setupForm()
{
    ui = setUpForm<Ui::OrqZentaAir>();

    Setup s = formPanels();
    const QString noUnit;
    s.thresholds = {
        {ui->wThresholdTemp, 1, -40.0, 125.0, 0.1, QString::fromUtf8(" °C"), QString()},
        {ui->wThresholdHum, 1, 0.0, 100.0, 0.1, QStringLiteral(" %RH"), QString()},
        {ui->wThresholdVoc, ui->wThresholdVoc->decimals(), 0.0, 500.0, 1.0,
         ui->wThresholdVoc->unit(), QString()},
        {ui->wThresholdCo2, 0, 0.0, 40000.0, 1.0, QStringLiteral(" ppm"), QString()},
    };
    s.localModes = true;
    s.compatRepeater = true;
    s.loRaSigfoxSwitch = false;
    s.technologySlots = false;
    // The general panel shows all its rows from the revision that writes the LED and
    // repeat records; before it, it hides their controls.
    const int rev = orqRev();
    s.identifyGeneral = !hasLedAndRepeat(rev);
    s.minRevRepeat = std::numeric_limits<int>::max();
    s.minRevLed = std::numeric_limits<int>::max();
    s.loggedWays = {2, 2, 2, 2};
    s.largeFrameRev = LargeFrameRev;
    s.pollIntervalMs = PollIntervalMs;

    s.standard = standardHead({
        ownParam(EnabledSensors),
        standardThreshold(ClimateId::TemperatureThreshold, ui->wThresholdTemp,
                          tr("Temperature threshold")),
        standardThreshold(ClimateId::HumidityThreshold, ui->wThresholdHum,
                          tr("Humidity threshold")),
        {Standard::TemperatureOffset, ClimateId::TemperatureOffset},
        {Standard::TemperatureCoefficient, ClimateId::TemperatureCoefficient},
        standardThreshold(VocThreshold, ui->wThresholdVoc, tr("VOC Index Threshold"),
                          1, false),
        ownParam(Co2Altitude),
        {Standard::ThresholdCheckPeriod, ClimateId::ThresholdCheckPeriod},
        ownParam(AqLedIndicator),
        standardThreshold(Co2Threshold, ui->wThresholdCo2, tr("CO2 Threshold"),
                          1, false)
            .withError(tr("Bad CO2 threshold configuration")),
    });
    if (hasLedZonesAndNightMode(rev))
        s.standard << ownParam(LedZones) << ownParam(NightMode);
    // Named for files and refusals; the page has no control for them.
    if (hasVibration(rev))
        s.standard << registeredOnly(Standard::VibrationBounceTime, VibrationBounceTime)
                   << registeredOnly(Standard::VibrationDeadTime, VibrationDeadTime);
    if (hasSelfCalibration(rev))
        s.standard << ownParam(AscPeriod);
    if (hasRadioTechnology())
        s.standard << Standard(Standard::RadioTechnology);
    if (hasLedAndRepeat(rev))
        s.standard << Standard(Standard::Led) << Standard(Standard::RepeatFrame);

    // The statement period range follows the samples and the CO2 self-calibration.
    connect(ui->widgetDataLoggingCfg, &WdgDataLoggingCfg::numberOfSampleChanged, this,
            &OrqZentaAir::on_numberOfSampleChanged);
    connect(ui->comboBox_ASC, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OrqZentaAir::on_numberOfSampleChanged);
    return s;
}

void OrqZentaAir::registerParams()
{
    const int rev = orqRev();
    defineParam(EnabledSensors, tr("Enabled Sensors"), tr("Bad configuration"), false);
    defineParam(Co2Altitude, tr("Altitude Compensation for CO2"),
                tr("Bad configuration of the altitude compensation"), false);
    defineParam(AqLedIndicator, tr("Air quality LED indicator"),
                tr("Bad configuration of AQ LED indicator"), false);
    if (hasLedZonesAndNightMode(rev)) {
        defineParam(LedZones, tr("Air quality LED zones"), tr("Bad configuration"), false);
        defineParam(NightMode, tr("Night Mode"), tr("Bad night mode configuration"), true);
    }
    if (hasSelfCalibration(rev))
        defineParam(AscPeriod, tr("ASC Period"), tr("Bad ASC Period"), false);

    // One box a sensor; bits without a box are kept as read.
    const QList<QPair<QCheckBox *, quint8>> sensors = {{ui->sensorThEnabled, SensorTempHum},
                                                       {ui->sensorAQEnabled, SensorVoc},
                                                       {ui->sensorCO2Enabled, SensorCo2}};
    bind(ParamBinding(
        EnabledSensors, 1,
        [sensors](const QByteArray &b) {
            // Each box runs its slot when its state changes.
            for (const auto &s : sensors)
                s.first->setChecked(quint8(b.at(0)) & s.second);
        },
        [sensors]() {
            quint8 bits = 0;
            for (const auto &s : sensors)
                bits |= s.first->isChecked() ? s.second : 0;
            return QByteArray(1, char(bits));
        },
        ui->sensorThEnabled)
             .ownsBits(QByteArray(1, char(SensorTempHum | SensorVoc | SensorCo2))));
    bindTemperatureCalibration(ClimateId::TemperatureOffset, ClimateId::TemperatureCoefficient,
                               ui->doubleSpinBox_sensor1Offset, ui->doubleSpinBox_sensor1Coef);
    bind(ParamBinding::spin(Co2Altitude, 2, ui->spinbox_SCD4xAltitude));
    bind(ParamBinding::check(AqLedIndicator, ui->AqLedIndicator));
    if (hasSelfCalibration(rev))
        bind(ParamBinding::combo(AscPeriod, ui->comboBox_ASC));
    if (hasLedZonesAndNightMode(rev)) {
        // Zones the widget refuses go back as read.
        wdgAQLedTholdCfg *zones = ui->wdgAqLedTholdCfg;
        bind(ParamBinding(
            LedZones, 4, [zones](const QByteArray &b) { zones->fromBytes(b); },
            [zones]() { return zones->toBytes(); }, zones));
        // A start or stop that is no time, and the flag byte's other bits, go back as read.
        bind(ParamBinding(
                 NightMode, NightModeSize,
                 [this](const QByteArray &b) { decodeNightMode(OrqParam(NightMode, b, quint8(0))); },
                 [this]() { return nightModeParam().data(); }, ui->checkBox_nightMode)
                 .asRecord());
    }
    // Minutes and seconds of a count of 10 s; the minutes follow the statement period,
    // which comes later in a configuration: the binding shows the count again then.
    QSpinBox *minutes = ui->tholdCheck_minutes;
    QSpinBox *seconds = ui->tholdCheck_seconds;
    bind(ParamBinding(
        ClimateId::ThresholdCheckPeriod, 1,
        [minutes, seconds](const QByteArray &b) {
            const int total = quint8(b.at(0)) * CheckPeriodUnit;
            // What the device holds is shown, even beyond the statement period.
            minutes->setMaximum(qMax(minutes->maximum(), total / 60));
            minutes->setValue(total / 60);
            seconds->setValue(total % 60);
            RangeKeeper::of(minutes)->forget();
            RangeKeeper::of(seconds)->forget();
        },
        [minutes, seconds]() {
            const int total = minutes->value() * 60 + seconds->value();
            return ParamBinding::fieldBytes(total / CheckPeriodUnit, 1);
        },
        minutes));
}

void OrqZentaAir::hideControls()
{
    ui->spinbox_SCD4xAltitude->setMaximum(9000);
    ui->spinbox_SCD4xAltitude->setSuffix(tr(" meters"));
    ui->toolBox->setCurrentIndex(1);
    ui->wdgAqLedTholdCfg->setDevice(this);

    const int rev = orqRev();
    if (!hasLedZonesAndNightMode(rev)) {
        ui->wdgAqLedTholdCfg->setEnabled(false);
        ui->checkBox_nightMode->hide();
        ui->label_nightMode->hide();
    }
    if (!hasCalibration(rev)) {
        ui->Clibr_button->hide();
        ui->txt_Co2Calibr->hide();
        ui->spinbox_SCD4xTragetCalibr->hide();
    }
    if (!hasSelfCalibration(rev)) {
        ui->label_ASC->hide();
        ui->comboBox_ASC->hide();
    }
}

// ---- Night mode ------------------------------------------------------------------------

QByteArray OrqZentaAir::nightModeBytes(const QTime &utcStart, const QTime &utcStop, bool on)
{
    QByteArray b;
    b.append(char(toBcd(utcStart.minute())));
    b.append(char(toBcd(utcStart.hour())));
    b.append(char(toBcd(utcStop.minute())));
    b.append(char(toBcd(utcStop.hour())));
    b.append(char(on ? 0xFF : 0x00));
    return b;
}

bool OrqZentaAir::fromNightModeBytes(const QByteArray &record, QTime *utcStart, QTime *utcStop,
                                     bool *on)
{
    if (record.size() != NightModeSize)
        return false;
    const auto time = [&record](int minuteByte) {
        return QTime(fromBcd(quint8(record.at(minuteByte + 1))), fromBcd(quint8(record.at(minuteByte))), 0);
    };
    *utcStart = time(0);
    *utcStop = time(2);
    *on = (quint8(record.at(4)) & 0x80) != 0;
    return true;
}

int OrqZentaAir::decodeNightMode(const OrqParam &param)
{
    if (param.param() != NightMode)
        return -1;
    QTime start;
    QTime stop;
    bool on = false;
    if (param.index() != 0 || !fromNightModeBytes(param.data(), &start, &stop, &on)) {
        qCWarning(lcClimate) << "night mode of" << param.size() << "bytes at index"
                             << param.index() << "ignored";
        return -1;
    }
    ui->checkBox_nightMode->setChecked(on);
    const int offset = UtcTimeOfDay::offsetNow();
    const QTime utc[] = {start, stop};
    QTimeEdit *const edits[] = {ui->timeEdit_startNightMode, ui->timeEdit_stopNightMode};
    const char *const names[] = {"start", "stop"};
    for (int i = 0; i < 2; ++i) {
        // A time the digits do not form leaves its control as it was.
        if (utc[i].isValid())
            edits[i]->setTime(UtcTimeOfDay::toLocal(utc[i], offset));
        else
            qCWarning(lcClimate) << "night mode" << names[i]
                                 << "is no time:" << param.data().mid(2 * i, 2).toHex();
        m_nightShown[i] = edits[i]->time();
    }
    m_nightShownOffset = offset;
    m_nightShownOn = on;
    m_nightRead = param.data();
    return 0;
}

OrqParam OrqZentaAir::nightModeParam() const
{
    // A time shown and left converts back with the offset it was shown with, so it goes
    // back as the device's time whatever the day; an edited one with today's.
    const int offset = UtcTimeOfDay::offsetNow();
    const auto toUtc = [this, offset](const QTimeEdit *edit, int i) {
        const QTime t = edit->time();
        return UtcTimeOfDay::toUtc(t, t == m_nightShown[i] ? m_nightShownOffset : offset);
    };
    const bool on = ui->checkBox_nightMode->isChecked();
    QByteArray b = nightModeBytes(toUtc(ui->timeEdit_startNightMode, 0),
                                  toUtc(ui->timeEdit_stopNightMode, 1), on);
    // Once the user changed one of them, the start, stop and switch left alone go back
    // as the device's bytes: a time its digits do not form, a switch byte of other bits.
    const bool edited[] = {ui->timeEdit_startNightMode->time() != m_nightShown[0],
                           ui->timeEdit_stopNightMode->time() != m_nightShown[1],
                           on != m_nightShownOn};
    if (m_nightRead.size() == NightModeSize && (edited[0] || edited[1] || edited[2])) {
        for (int i = 0; i < 2; ++i) {
            if (!edited[i])
                b.replace(2 * i, 2, m_nightRead.mid(2 * i, 2));
        }
        if (!edited[2])
            b[4] = m_nightRead.at(4);
    }
    return OrqParam(NightMode, b, quint8(0));
}

// ---- Parameters to widgets -------------------------------------------------------------

void OrqZentaAir::setValues(QList<OrqParam> &params)
{
    const auto showing = showingValues();
    loadingValues = true;
    OrqPage::setValues(params);
    loadingValues = false;
    applySamplingRange();
    // The limit is for the user's edits: a period the device holds beyond it is shown
    // cut and written back as read. The controls end as the limit left them, so the
    // page has nothing to follow.
    WdgDataLoggingCfg *logging = ui->widgetDataLoggingCfg;
    const QSignalBlocker quiet(logging);
    const bool e = isExtendedLogging();
    logging->setValues(logging->decodedPeriod(e), logging->decodedSamples(e),
                       logging->decodedDepth(e), e);
}

void OrqZentaAir::decodeValue(const OrqParam &param)
{
    // A night-mode record its binding could not take.
    if (param.param() == NightMode && hasLedZonesAndNightMode(orqRev()))
        decodeNightMode(param);
}

// ---- Slots -----------------------------------------------------------------------------

void OrqZentaAir::applySamplingRange()
{
    // With the CO2 self-calibration on, one statement may span at most one hour a sample.
    WdgDataLoggingCfg *logging = ui->widgetDataLoggingCfg;
    const bool selfCalibrating = ui->comboBox_ASC->currentIndex() != 0;
    if (ui->sensorCO2Enabled->isChecked() && selfCalibrating && !loadingValues)
        logging->setPeriodRange(1, quint32(logging->nbSamples()) * 60);
    else
        logging->setPeriodRange(1, 15300);
}

void OrqZentaAir::on_sensorThEnabled_stateChanged()
{
    const bool on = ui->sensorThEnabled->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(ui->wThresholdTemp),
                       static_cast<QWidget *>(ui->wThresholdHum),
                       static_cast<QWidget *>(ui->label_lastTemp),
                       static_cast<QWidget *>(ui->txt_lastTemp),
                       static_cast<QWidget *>(ui->label_lastHum),
                       static_cast<QWidget *>(ui->txt_lastHum),
                       static_cast<QWidget *>(ui->txt_tempCalib),
                       static_cast<QWidget *>(ui->doubleSpinBox_sensor1Coef),
                       static_cast<QWidget *>(ui->txt_coef),
                       static_cast<QWidget *>(ui->doubleSpinBox_sensor1Offset),
                       static_cast<QWidget *>(ui->txt_offset)})
        w->setEnabled(on);
    // Temperature and humidity: two logged ways.
    for (int i = 0; i < 2; ++i) {
        if (on)
            ui->widgetDataLoggingCfg->wayAdd(2);
        else
            ui->widgetDataLoggingCfg->wayRemove(2);
    }
}

void OrqZentaAir::on_sensorAQEnabled_stateChanged()
{
    const bool on = ui->sensorAQEnabled->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(ui->label_voc_index),
                       static_cast<QWidget *>(ui->wThresholdVoc),
                       static_cast<QWidget *>(ui->txt_vocIndex)})
        w->setEnabled(on);
    if (on)
        ui->widgetDataLoggingCfg->wayAdd(2);
    else
        ui->widgetDataLoggingCfg->wayRemove(2);
}

void OrqZentaAir::on_sensorCO2Enabled_stateChanged()
{
    const bool on = ui->sensorCO2Enabled->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(ui->label_CO2_value),
                       static_cast<QWidget *>(ui->wThresholdCo2),
                       static_cast<QWidget *>(ui->spinbox_SCD4xAltitude),
                       static_cast<QWidget *>(ui->AqLedIndicator),
                       static_cast<QWidget *>(ui->txt_Co2AltComp),
                       static_cast<QWidget *>(ui->txt_Co2_value),
                       static_cast<QWidget *>(ui->txt_aqLed)})
        w->setEnabled(on);
    ui->wdgAqLedTholdCfg->setEnabled(on && hasLedZonesAndNightMode(orqRev()));
    if (on)
        ui->widgetDataLoggingCfg->wayAdd(2);
    else
        ui->widgetDataLoggingCfg->wayRemove(2);
    applySamplingRange();
}

void OrqZentaAir::on_statementPeriodChanged()
{
    OrqPage::on_statementPeriodChanged();
    // Thresholds are checked more often than the device reports.
    const int minutes = int(ui->widgetDataLoggingCfg->statementPeriodMinutes());
    // A period passed on the way to another (a digit typed, an arrow step) cuts the
    // check period only while it lasts.
    const auto bound = [this, minutes]() {
        RangeKeeper::of(ui->tholdCheck_minutes)->setMaximum(minutes - 1);
        RangeKeeper *seconds = RangeKeeper::of(ui->tholdCheck_seconds);
        if (minutes == 1)
            seconds->show(59);
        else
            seconds->putBack();
    };
    // A period the panel shows while it writes the device's record back is no new
    // statement period: the check period read with it stays written.
    if (ui->widgetDataLoggingCfg->holdsPeriodRead())
        followRule(ClimateId::ThresholdCheckPeriod, bound);
    else
        bound();
}

void OrqZentaAir::on_numberOfSampleChanged()
{
    applySamplingRange();
}

void OrqZentaAir::on_checkBox_nightMode_stateChanged(int state)
{
    const bool on = state == Qt::Checked;
    ui->timeEdit_startNightMode->setEnabled(on);
    ui->timeEdit_stopNightMode->setEnabled(on);
}

void OrqZentaAir::on_Clibr_button_clicked()
{
    if (!admitsAction())
        return;
    BusyGuard busy(this);
    QPointer<OrqZentaAir> self(this);
    // No parent: the box stands on its own over the main window.
    QMessageBox box(QMessageBox::Warning, tr("Calibration Warning"),
                    QStringLiteral("<h4>To perform a good calibration, sensor must be powered on "
                                   "during more than 3 minutes in the stable calibration target "
                                   "CO2 concentration</h4><p>"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    box.setInformativeText(tr("Do you still want to perform the calibration ?"));
    box.setDefaultButton(QMessageBox::Cancel);
    const int answer = box.exec();
    if (!self || answer != QMessageBox::Ok)
        return;
    const quint16 target = quint16(ui->spinbox_SCD4xTragetCalibr->value());
    qCDebug(lcClimate) << "CO2 calibration at" << target << "ppm";
    calibrateCo2(target);
}

// ---- Live values -----------------------------------------------------------------------

void OrqZentaAir::readLiveValues()
{
    struct Reading
    {
        quint8 command;
        QLabel *label;
        bool isSigned;
        double divisor;
        char format;
        int precision;
        QString unit;
    };
    const Reading readings[] = {
        {LiveTemperature, ui->label_lastTemp, true, 100.0, 'f', 1, QString::fromUtf8(" °C")},
        {LiveHumidity, ui->label_lastHum, true, 100.0, 'g', 4, QStringLiteral(" %RH")},
        {LiveVocIndex, ui->label_voc_index, false, 1.0, 'g', 5, QString()},
        {LiveCo2, ui->label_CO2_value, false, 1.0, 'g', 5, QStringLiteral(" ppm")},
    };
    // Each reading stands on its own: a failed one shows "N/A" only in its label.
    for (const Reading &r : readings) {
        QByteArray data;
        const Live result = readLive(r.command, 2, &data);
        if (result == Live::Gone)
            return;
        if (result != Live::Ok) {
            r.label->setText(notAvailable());
            continue;
        }
        const OrqParam value(0, data);
        const double v = (r.isSigned ? double(value.toI16()) : double(value.toU16())) / r.divisor;
        r.label->setText(QString::number(v, r.format, r.precision) + r.unit);
    }
}
