/*
 * Drives the settings page of a presence detector: the form is filled from device parameters,
 * written back to them, and refreshed with live readings. setupForm builds the form and returns
 * the options the base page works with, while registerParams ties parameter ids to widgets. Bound
 * values then pass through their bindings in both directions, and decodeValue takes the product
 * type and the calendar programs. The presence mode steers the page through the code its combo
 * item carries, not its text, and that code decides whether the schedule dialog can be opened.
 */
#include "pages/rail/OrqVIZO.h"

#include "ui_OrqVIZO.h"

#include <QComboBox>
#include <QCoreApplication>

#include "link/LogCategories.h"
#include "widgets/ItemCodes.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgGeneralCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"

namespace {
// The seven programs take consecutive ids from FirstCalendar, so program 7 is 30 + 6 = 36 and the
// next free id is AlarmDeadTime. Moving either one can make the ranges overlap.
enum Param : quint8 {
    FirstCalendar = 30,
    AlarmDeadTime = 37,
    PeriodsWithoutPresence = 38,
    PresenceModeParam = 39,
    ProductType = 40,
};

// Live commands are numbered apart from the parameter ids above.
enum Command : quint8 {
    LiveCounter = 22,
};

const int PollIntervalMs = 10000;
const int LargeFrameRev = 0x107;
const int MinRevFullRate = 0x100;
// The repeat group from 1.0.0 on; no revision shows the LED row.
const int MinRevRepeat = 256;
const int MinRevLed = 65535;
// LoRaWAN class A only.
const quint32 ClassChoice = 16;

// Items of the mode combo, by code.
const ItemCodes::Entry modeTexts[] = {
    {OrqVIZO::ModeDisabled, QT_TRANSLATE_NOOP("OrqVIZO", "Disabled")},
    {1, QT_TRANSLATE_NOOP("OrqVIZO", "Alarm")},
    {2, QT_TRANSLATE_NOOP("OrqVIZO", "Counter")},
    {3, QT_TRANSLATE_NOOP("OrqVIZO", "Mixed")},
    {OrqVIZO::ModeCalendar, QT_TRANSLATE_NOOP("OrqVIZO", "Calendar")},
};
// Doubles as the upper bound of the valid codes, which holds only while the codes run from 0
// without a gap: 4 is accepted, 5 is not.
const int ModeCount = int(sizeof modeTexts / sizeof modeTexts[0]);

// States of a program in the schedule dialog, by code.
const char *const scheduleTexts[] = {
    QT_TRANSLATE_NOOP("OrqVIZO", "Deactivated"), QT_TRANSLATE_NOOP("OrqVIZO", "Alarm"),
    QT_TRANSLATE_NOOP("OrqVIZO", "Counter"),     QT_TRANSLATE_NOOP("OrqVIZO", "Mixed"),
};

struct Product
{
    quint8 code;
    const char *name; // not translated
};
const Product products[] = {
    {1, "ORQ-VIZO360-I"}, {2, "ORQ-VIZO90-I"}, {3, "ORQ-VIZO180-O"},
    {4, "ORQ-VIZO90-O"},  {5, "ORQ-QBAR30"},   {6, "ORQ-QBAR100"},
};

// The context has to match the one in the QT_TRANSLATE_NOOP marks, or the lookup returns the
// English source text.
QString trVizo(const char *text)
{
    return QCoreApplication::translate("OrqVIZO", text);
}

// The mode combo, whose items carry their codes: a code the combo has no item for shows
// "Disabled" and goes back to the device as it was read until the user picks a mode.
ParamBinding modeBinding(quint8 id, QComboBox *combo)
{
    return ParamBinding(
        id, 1,
        [combo](const QByteArray &b) {
            // Without the cast, a byte such as 200 would be negative where char is signed and
            // would pass the comparison with ModeCount.
            const quint8 code = quint8(b.at(0));
            ItemCodes::select(combo, code < ModeCount ? code : OrqVIZO::ModeDisabled);
        },
        [combo]() {
            // A negative code means that no coded item is selected, and is written as 0.
            const int code = ItemCodes::current(combo);
            return QByteArray(1, char(code >= 0 ? code : OrqVIZO::ModeDisabled));
        },
        combo);
}
} // namespace

// Searches the table by code: 5 gives "ORQ-QBAR30", while 0 or 7 falls through to the translated
// fallback.
QString OrqVIZO::productName(quint8 code)
{
    for (const Product &p : products) {
        if (p.code == code)
            return QString::fromLatin1(p.name);
    }
    return tr("Unknown product");
}

OrqPage::Setup OrqVIZO::setupForm()
{
    ui = setUpForm<Ui::OrqVIZO>();
    setFirstProgram(FirstCalendar);
    // The codes must be on the items before the mode slot first runs, since it reads the code of
    // the current item.
    ItemCodes::tag(ui->comboBoxVizoMode, modeTexts, "OrqVIZO");
    connect(ui->comboBoxVizoMode, SIGNAL(currentIndexChanged(QString)), this,
            SLOT(on_presenceModeChanged(QString)));
    // Connecting emits nothing for the item already selected, so this call gives the schedule
    // button its initial state.
    on_presenceModeChanged(ui->comboBoxVizoMode->currentText());
    ui->widgetDataLoggingCfg->setCheckable(true);

    // Starts from the shared climate options; the assignments below must follow, as they replace
    // individual values.
    Setup s = climateSetup();
    s.thresholds = tempHumThresholds(ui->wThresholdTemp, ui->wThresholdHum);
    s.classChoice = ClassChoice;
    s.lteOffered = false;
    // The device takes a new technology without a restart from the page.
    s.restartOnTechnologyChange = false;
    s.minRevRepeat = MinRevRepeat;
    s.minRevLed = MinRevLed;
    s.largeFrameRev = LargeFrameRev;
    s.minRevFullRate = MinRevFullRate;
    s.pollIntervalMs = PollIntervalMs;
    s.standard = standardHead(tempHumStandard(ui->wThresholdTemp, ui->wThresholdHum));
    if (hasRadioTechnology())
        s.standard << Standard(Standard::RadioTechnology);
    s.standard << Standard{Standard::VibrationBounceTime, ClimateId::VibrationBounceTime}
               << Standard{Standard::VibrationDeadTime, ClimateId::VibrationDeadTime}
               << Standard(Standard::Own) << Standard(Standard::RepeatFrame);
    return s;
}

void OrqVIZO::registerParams()
{
    registerCalendarPrograms();
    defineParam(AlarmDeadTime, tr("Dead time alarm"), tr("Bad dead time alarm"), false);
    defineParam(PeriodsWithoutPresence,
                tr("Number of sampling periods without presence detection before reactivating "
                   "alarms"),
                tr("Invalid number of periods without presence detection"), false);
    defineParam(PresenceModeParam, tr("Presence detection mode"),
                tr("Invalid presence detection mode"), false);
    defineParam(ProductType, tr("Type of VIZO"), tr("Inexistent VIZO type"), false);

    // These two calls and the three below cover the editable values. ProductType gets no binding
    // because it is only displayed, through decodeValue.
    bindTemperatureCalibration(ClimateId::TemperatureOffset, ClimateId::TemperatureCoefficient,
                               ui->doubleSpinBox_sensor1Offset, ui->doubleSpinBox_sensor1Coef);
    bindVibration(ClimateId::VibrationBounceTime, ClimateId::VibrationDeadTime,
                  ui->vibration_groupBox, ui->bounceTimeSpinBox, ui->deadTimeSpinBox);
    bind(ParamBinding::spin(AlarmDeadTime, 2, ui->spinBox_vizoDeadTime));
    bind(ParamBinding::spin(PeriodsWithoutPresence, 1, ui->spinBox_vizoZeroNbr));
    bind(modeBinding(PresenceModeParam, ui->comboBoxVizoMode));
}

// ---- Parameters to widgets -------------------------------------------------------------

void OrqVIZO::decodeValue(const OrqParam &param)
{
    const quint8 id = param.param();
    switch (id) {
    case ProductType:
        // The length is checked before toU8; a value that fails leaves the label as it was and is
        // only logged.
        if (isPlain(param, 1))
            ui->textProductType->setText(productName(param.toU8()));
        else
            qCWarning(lcRail) << "product type of" << param.size() << "bytes ignored";
        break;
    default:
        decodeCalendarProgram(param);
        break;
    }
}

// ---- Widgets to parameters -------------------------------------------------------------

void OrqVIZO::writeOwnParams()
{
    // Each id read through bound() here needs its binding from registerParams.
    addParam(bound(AlarmDeadTime));
    addParam(bound(PeriodsWithoutPresence));
    addParam(bound(PresenceModeParam));
    writeCalendarPrograms();
}

// ---- Rules -----------------------------------------------------------------------------

void OrqVIZO::on_presenceModeChanged(const QString &)
{
    // A code unknown to the combo is shown as "Disabled", so it also turns the button off.
    ui->pushButton_cfgOutCalendar->setEnabled(ItemCodes::current(ui->comboBoxVizoMode) == ModeCalendar);
}

// ---- Schedule dialog -------------------------------------------------------------------

void OrqVIZO::on_pushButton_cfgOutCalendar_clicked()
{
    QVector<OutCalendarEntry> modes;
    // The index is the state code stored in a program, so reordering scheduleTexts would change
    // the meaning of saved programs. Calendar, code 4, is not offered: a program selects one of
    // the fixed modes.
    for (int code = 0; code < int(sizeof scheduleTexts / sizeof scheduleTexts[0]); ++code)
        modes.append({trVizo(scheduleTexts[code]), quint8(code)});
    openCalendarDialog(tr("Schedule presence mode"), modes, tr("Mode outside program range"));
}

// ---- Live values -----------------------------------------------------------------------

void OrqVIZO::readLiveValues()
{
    // Stops here when the first reading reports false, so the counter is not requested.
    if (!readTemperatureHumidity(ui->label_lastTemp, ui->label_lastHum))
        return;
    QByteArray data;
    // After Gone no widget may be touched. Other failures continue, and the size test below then
    // shows the value as not available.
    if (readLive(LiveCounter, 4, &data) == Live::Gone)
        return;
    // The temporary parameter, with a placeholder id of 0, serves only to decode the four bytes
    // the way parameters are decoded.
    ui->label_lastCounter->setText(data.size() == 4 ? QString::number(OrqParam(0, data).toU32())
                                                    : notAvailable());
}
