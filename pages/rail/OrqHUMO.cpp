#include "pages/rail/OrqHUMO.h"

#include "ui_OrqHUMO.h"

#include <climits>

#include "link/LogCategories.h"
#include "pages/climate/TempHumLive.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgGeneralCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"

namespace {
enum Param : quint8 {
    LeakThreshold = 21,
    LeakMode = 22,
    CableLength = 23,
    AlarmDuration = 24,
    SignalSideResistance = 25,
    SensorSideResistance = 26,
    LinkCableResistance = 27,
    InternalResistance = 28,
    ThresholdCheckPeriod = 29,
    FloorThreshold = 30,
    AirThreshold = 31,
    DeltaThreshold = 32,
    SwitchProbes = 33,
    LeakDeadTime = 34,
};

enum Command : quint8 {
    LiveTension = 20,
    LiveTemperatures = 21,
};

const int PollIntervalMs = 3000;
const int MinRevRepeat = 260;
const int MinRevLed = 272;
// The tension threshold travels in whole millivolts, the temperatures in hundredths.
const double TensionScale = 1.0;
const double TemperatureScale = 100.0;
// Lineic and link cable resistances travel in hundredths of an ohm.
const double ResistanceScale = 100.0;
// The check period travels in tens of seconds.
const int CheckPeriodUnit = 10;
} // namespace

// ---- Set-up ------------------------------------------------------------------------------

OrqPage::Setup OrqHUMO::setupForm()
{
    ui = setUpForm<Ui::OrqHUMO>();
    const bool probes = hasProbes(orqRev());
    if (probes)
        ui->spinBox_check_period->setRange(60, 2520);

    Setup s = formPanels();
    // Each panel keeps its own fast transmission period. The titles are not translated.
    s.thresholds = {{ui->wThresholdVoltage, 0, 0.0, 5000.0, 1.0, QStringLiteral(" mV"),
                     QStringLiteral("Water Leak Threshold "), false}};
    if (probes) {
        const QString unit = QString::fromUtf8(" °C");
        s.thresholds << ThresholdSetup{ui->wThresholdTempFloor, 1, -40.0, 125.0, 0.1, unit,
                                       QStringLiteral("temperature 1 (Floor) Threshold "), false}
                     << ThresholdSetup{ui->wThresholdTempAir, 1, -40.0, 125.0, 0.1, unit,
                                       QStringLiteral("temperature 2 (Air) Threshold "), false}
                     << ThresholdSetup{
                            ui->wThresholdDeltaTemp, 1, -40.0, 125.0, 0.1, unit,
                            QStringLiteral("Delta temp (temperature 1 - temperature 2) Threshold "),
                            false};
    }
    // LoRaWAN class A only, local and compatibility modes, no LTE-M, no switching of
    // the radio technology; the panel knows the page's link.
    s.localModes = true;
    s.compatRepeater = true;
    s.loRaSigfoxSwitch = false;
    s.radioSeesOffline = false;
    s.technologySlots = false;
    s.minRevRepeat = MinRevRepeat;
    s.minRevLed = MinRevLed;
    // The tension, and from 1.1.0 the two temperatures.
    s.loggedWays = probes ? QList<quint32>{2, 2, 2} : QList<quint32>{2};
    // Small LoRaWAN frames at every revision, the full hourly rate from 1.0.0; a module
    // that switches technology gets the Sigfox limits only; no LTE-M record.
    s.largeFrameRev = INT_MAX;
    s.loRaWanBySwitch = false;
    s.pollIntervalMs = PollIntervalMs;

    // Every threshold record is laid over the one shown, whatever its index.
    const auto threshold = [](quint8 id, WdgThresholdCfg *panel, const QString &name,
                              double scale) {
        return standardThreshold(id, panel, name, scale);
    };
    s.standard = standardHead({
        ownParam(LeakMode),
        threshold(LeakThreshold, ui->wThresholdVoltage, tr("Water Leak Threshold"), TensionScale)
            .withError(tr("Invalid threshold")),
        ownParam(CableLength),
        {Standard::ThresholdCheckPeriod, ThresholdCheckPeriod},
        ownParam(AlarmDuration),
        ownParam(SensorSideResistance),
        ownParam(SignalSideResistance),
        ownParam(InternalResistance),
        ownParam(LinkCableResistance),
    });
    if (hasRepeatFrame(orqRev()))
        s.standard << Standard(Standard::RepeatFrame);
    if (hasDeadTime(orqRev()))
        s.standard << ownParam(LeakDeadTime);
    if (probes)
        s.standard << threshold(FloorThreshold, ui->wThresholdTempFloor,
                                tr("Floor temperature threshold"), TemperatureScale)
                          .withError(tr("Bad floor temperature threshold"))
                   << threshold(AirThreshold, ui->wThresholdTempAir, tr("Floor air threshold"),
                                TemperatureScale)
                          .withError(tr("Bad air temperature threshold"))
                   << threshold(DeltaThreshold, ui->wThresholdDeltaTemp,
                                tr("Delta temperature threshold"), TemperatureScale)
                          .withError(tr("Bad delta temperature threshold"))
                   << Standard(Standard::Led) << ownParam(SwitchProbes);
    return s;
}

void OrqHUMO::registerParams()
{
    const int rev = orqRev();
    defineParam(LeakMode, tr("Water Leak Mode"), tr("Invalid HUMO1 Mode"), false);
    defineParam(CableLength, tr("Cable lenght in cm"), tr("Incorrect cable lenght"), false);
    defineParam(AlarmDuration, tr("Alarm duration"), tr("Can't setup the alarm duration"), false);
    defineParam(SensorSideResistance, tr("Lineic resistance, sensors side"), tr("Incorrect Kd"),
                false);
    defineParam(SignalSideResistance, tr("Lineic resistance, signal side "), tr("Incorrect Ks"),
                false);
    defineParam(InternalResistance, tr("Internal resistance"), tr("Incorrect Ri"), false);
    defineParam(LinkCableResistance, tr("Link cable resistance "), tr("Incorrect Rl"), false);
    if (hasDeadTime(rev))
        defineParam(LeakDeadTime, tr("Leakage Dead Time timer"), tr("Bad Dead timer configuration"),
                    false);
    if (hasProbes(rev))
        defineParam(SwitchProbes, tr("Switch temperature probes"),
                    tr("Bad Switch probes configuration"), false);

    // A mode without item, a period, duration or resistance beyond its box is shown as
    // far as it can be and written back as read until it is changed.
    bind(ParamBinding::combo(LeakMode, ui->comboBox_mode));
    bind(ParamBinding::spin(CableLength, 2, ui->spinBox_cable_lenght));
    bind(ParamBinding::multiple(ThresholdCheckPeriod, 1, ui->spinBox_check_period,
                                CheckPeriodUnit));
    // 0 turns the buzzer off.
    bind(ParamBinding::switchedTime(AlarmDuration, 1, ui->groupBox_buzzer,
                                    ui->spinBox_alarm_duration));
    bind(ParamBinding::scaled(SensorSideResistance, 2, ui->doubleSpinBox_kd, ResistanceScale,
                              false));
    bind(ParamBinding::scaled(SignalSideResistance, 2, ui->doubleSpinBox_ks, ResistanceScale,
                              false));
    bind(ParamBinding::scaled(InternalResistance, 2, ui->doubleSpinBox_ri, 1.0, false));
    bind(ParamBinding::scaled(LinkCableResistance, 2, ui->doubleSpinBox_rl, ResistanceScale,
                              false));
    if (hasDeadTime(rev))
        bind(ParamBinding::spin(LeakDeadTime, 1, ui->spinBox_DeadTime));
    if (hasProbes(rev))
        bind(ParamBinding::check(SwitchProbes, ui->checkBox_switchProbes));
}

void OrqHUMO::hideControls()
{
    const int rev = orqRev();
    if (hasProbes(rev)) {
        // The probes' firmware has no buzzer and one mode.
        ui->groupBox_4->hide();
        ui->comboBox_mode->hide();
        ui->label_3->hide();
        ui->groupBox_buzzer->setChecked(false);
    } else {
        for (QWidget *w : {static_cast<QWidget *>(ui->wThresholdTempFloor),
                           static_cast<QWidget *>(ui->wThresholdTempAir),
                           static_cast<QWidget *>(ui->wThresholdDeltaTemp),
                           static_cast<QWidget *>(ui->label_tempFloor),
                           static_cast<QWidget *>(ui->label_lastTempFloor),
                           static_cast<QWidget *>(ui->label_tempAir),
                           static_cast<QWidget *>(ui->label_lastTempAir),
                           static_cast<QWidget *>(ui->label_switchProbes),
                           static_cast<QWidget *>(ui->checkBox_switchProbes)})
            w->hide();
        if (!hasDeadTime(rev)) {
            ui->label_DeadTime->hide();
            ui->spinBox_DeadTime->hide();
        }
    }
    // Distance settings are the factory's: never shown, still read and written.
    ui->groupBox_distance_settings->hide();
}

// ---- Parameters to widgets ---------------------------------------------------------------

void OrqHUMO::decodeValue(const OrqParam &param)
{
    // Bound values of another size, and parameters of later revisions.
    qCDebug(lcRail) << "water leak: parameter" << param.param() << "of" << param.size()
                    << "bytes ignored";
}

// ---- Live values -------------------------------------------------------------------------

void OrqHUMO::readLiveValues()
{
    // Both reads at every poll, whatever the revision: below 1.1.0 the temperature rows
    // are hidden.
    QByteArray data;
    Live result = readLive(LiveTension, 2, &data);
    if (result == Live::Gone)
        return;
    ui->label_lastVoltage->setText(
        result == Live::Ok
            ? QString::number(double(OrqParam(0, data).toU16()), 'g', 6) + QStringLiteral(" mV")
            : notAvailable());

    result = readLive(LiveTemperatures, 4, &data);
    if (result == Live::Gone)
        return;
    if (result != Live::Ok) {
        ui->label_lastTempFloor->setText(notAvailable());
        ui->label_lastTempAir->setText(notAvailable());
        return;
    }
    ui->label_lastTempFloor->setText(TempHumLive::temperature(data.left(2)));
    ui->label_lastTempAir->setText(TempHumLive::temperature(data.mid(2, 2)));
}
