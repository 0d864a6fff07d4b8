#include "pages/rail/OrqQuiro.h"

#include "ui_OrqQuiro.h"

#include <QComboBox>
#include <QCoreApplication>

#include "widgets/ItemCodes.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgGeneralCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"

namespace {
enum Param : quint8 {
    FirstCalendar = 30,
    PilotWireModeParam = 37,
    CalendarDefaultMode = 38,
};

const int PollIntervalMs = 10000;
// LoRaWAN frames of 51 bytes from 1.0.7 on, at the full hourly rate from 1.0.0 on.
const int LargeFrameRev = 0x107;
const int MinRevFullRate = 0x100;
// LoRaWAN class C only.
const quint32 ClassChoice = 32;

struct ModeText
{
    quint8 code;
    const char *combo;    // text of the form's combos
    const char *schedule; // text of the schedule dialog; null: not offered there
};
const ModeText modeTexts[] = {
    {OrqQuiro::ModeCalendar, QT_TRANSLATE_NOOP("OrqQuiro", "Calendar"), nullptr},
    {OrqQuiro::ModeComfort, QT_TRANSLATE_NOOP("OrqQuiro", "Comfort"),
     QT_TRANSLATE_NOOP("OrqQuiro", "Comfort")},
    {OrqQuiro::ModeEco, QT_TRANSLATE_NOOP("OrqQuiro", "Eco"), QT_TRANSLATE_NOOP("OrqQuiro", "Eco")},
    {OrqQuiro::ModeFrostProtection, QT_TRANSLATE_NOOP("OrqQuiro", "Frost Protection"),
     QT_TRANSLATE_NOOP("OrqQuiro", "Frost protection")},
    {OrqQuiro::ModeOff, QT_TRANSLATE_NOOP("OrqQuiro", "Off"), QT_TRANSLATE_NOOP("OrqQuiro", "Off")},
    {OrqQuiro::ModeComfortMinus1, QT_TRANSLATE_NOOP("OrqQuiro", "Comfort -1°C"),
     QT_TRANSLATE_NOOP("OrqQuiro", "Comfort -1°C")},
    {OrqQuiro::ModeComfortMinus2, QT_TRANSLATE_NOOP("OrqQuiro", "Comfort -2°C"),
     QT_TRANSLATE_NOOP("OrqQuiro", "Comfort -2°C")},
};

QString trQuiro(const char *text)
{
    return QCoreApplication::translate("OrqQuiro", text);
}

// Gives a mode combo's items the codes of their texts.
void tagModes(QComboBox *combo)
{
    const int count = int(sizeof modeTexts / sizeof modeTexts[0]);
    ItemCodes::Entry entries[count];
    for (int i = 0; i < count; ++i)
        entries[i] = {modeTexts[i].code, modeTexts[i].combo};
    ItemCodes::tag(combo, entries, "OrqQuiro");
}

// A mode combo whose items carry their codes: codes first..last select their item; any
// other code shows no item and is written back as it was read. An item of no code in
// first..last writes `fallback`.
ParamBinding modeBinding(quint8 id, QComboBox *combo, quint8 first, quint8 last, quint8 fallback)
{
    return ParamBinding::codes(
        id, combo,
        [combo, first, last](quint8 code) {
            return code < first || code > last ? -1 : ItemCodes::itemOf(combo, code);
        },
        [combo, first, last, fallback](int index) {
            const int code = ItemCodes::codeAt(combo, index);
            return code >= first && code <= last ? code : int(fallback);
        });
}
} // namespace

OrqPage::Setup OrqQuiro::setupForm()
{
    ui = setUpForm<Ui::OrqQuiro>();
    setFirstProgram(FirstCalendar);
    tagModes(ui->comboBox_PilotWireMode);
    tagModes(ui->comboBox_PilotWireCalendarDefaultMode);
    connect(ui->comboBox_PilotWireMode, SIGNAL(currentIndexChanged(QString)), this,
            SLOT(on_pilotWireModeChanged(QString)));
    on_pilotWireModeChanged(ui->comboBox_PilotWireMode->currentText());

    Setup s = climateSetup();
    s.thresholds = tempHumThresholds(ui->wThresholdTemp, ui->wThresholdHum);
    s.classChoice = ClassChoice;
    s.lteOffered = offersLte(orqRev());
    s.minRevRepeat = 0;
    s.minRevLed = 0;
    s.largeFrameRev = LargeFrameRev;
    s.minRevFullRate = MinRevFullRate;
    s.extendedLoggingId = ClimateId::DataLoggingExtend;
    s.pollIntervalMs = PollIntervalMs;
    // The record of the cellular technology: a device carries it in chunks like the
    // normal one, and files keep it under its own name.
    s.standard = standardHead({Standard{Standard::DataLoggingExtend, ClimateId::DataLoggingExtend}})
                 + tempHumStandard(ui->wThresholdTemp, ui->wThresholdHum);
    s.standard << Standard(Standard::Led) << Standard(Standard::Own)
               << Standard(Standard::RepeatFrame);
    if (hasRadioTechnology())
        s.standard << Standard(Standard::RadioTechnology);
    return s;
}

void OrqQuiro::registerParams()
{
    registerCalendarPrograms();
    defineParam(PilotWireModeParam, tr("Pilot Wire Mode"), tr("Bad pilot wire configuration"),
                false);
    defineParam(CalendarDefaultMode, tr("Pilot Wire Calendar Default Mode"),
                tr("Bad pilot wire calendar configuration"), false);

    bindTemperatureCalibration(ClimateId::TemperatureOffset, ClimateId::TemperatureCoefficient,
                               ui->doubleSpinBox_sensor1Offset, ui->doubleSpinBox_sensor1Coef);
    bind(modeBinding(PilotWireModeParam, ui->comboBox_PilotWireMode, ModeCalendar,
                     ModeComfortMinus2, ModeComfort));
    bind(modeBinding(CalendarDefaultMode, ui->comboBox_PilotWireCalendarDefaultMode, ModeComfort,
                     ModeComfortMinus2, ModeFrostProtection));
}

// ---- Parameters to widgets -------------------------------------------------------------

void OrqQuiro::decodeValue(const OrqParam &param)
{
    decodeCalendarProgram(param);
}

// ---- Widgets to parameters -------------------------------------------------------------

void OrqQuiro::writeOwnParams()
{
    addParam(bound(PilotWireModeParam));
    addParam(bound(CalendarDefaultMode));
    writeCalendarPrograms();
}

// ---- Rules -----------------------------------------------------------------------------

void OrqQuiro::on_pilotWireModeChanged(const QString &)
{
    const bool calendar = ItemCodes::current(ui->comboBox_PilotWireMode) == ModeCalendar;
    ui->pushButton_cfgOutCalendar->setEnabled(calendar);
    ui->txt_PilotWireCalendarDefaultMode->setEnabled(calendar);
    ui->comboBox_PilotWireCalendarDefaultMode->setEnabled(calendar);
}

// ---- Schedule dialog -------------------------------------------------------------------

void OrqQuiro::on_pushButton_cfgOutCalendar_clicked()
{
    QVector<OutCalendarEntry> modes;
    for (const ModeText &m : modeTexts) {
        if (m.schedule)
            modes.append({trQuiro(m.schedule), m.code});
    }
    // The state at stop is not the user's to choose: it passes through unchanged.
    openCalendarDialog(tr("Schedule pilot wire mode"), modes, QString());
}

// ---- Live values -----------------------------------------------------------------------

void OrqQuiro::readLiveValues()
{
    readTemperatureHumidity(ui->label_lastTemp, ui->label_lastHum);
}
