#include "pages/rail/OrqQuiro.h"

#include "ui_OrqQuiro.h"

#include <QComboBox>
#include <QCoreApplication>

#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgGeneralCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"
#include "widgets/dlgOutCalendarCfg.h"

namespace {
enum Param : quint8 {
    DataLoggingExtend = 21,
    TemperatureThreshold = 22,
    HumidityThreshold = 23,
    TemperatureOffset = 24,
    TemperatureCoefficient = 25,
    ThresholdCheckPeriod = 27,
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

// A mode combo matched by text: codes first..last select the item of their text, others
// leave the combo as it is; the combo's text gives its code, `fallback` when no label
// matches. A code the combo does not show is written back as it was read.
ParamBinding modeBinding(quint8 id, QComboBox *combo, quint8 first, quint8 last, quint8 fallback)
{
    return ParamBinding(
        id, 1,
        [combo, first, last](const QByteArray &b) {
            const quint8 code = quint8(b.at(0));
            if (code < first || code > last)
                return;
            combo->setCurrentIndex(combo->findText(trQuiro(modeTexts[code].combo),
                                                   Qt::MatchExactly | Qt::MatchCaseSensitive));
        },
        [combo, first, last, fallback]() {
            const QString text = combo->currentText();
            for (quint8 code = first; code <= last; ++code) {
                if (text == trQuiro(modeTexts[code].combo))
                    return QByteArray(1, char(code));
            }
            return QByteArray(1, char(fallback));
        },
        combo);
}
} // namespace

OrqQuiro::OrqQuiro(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
                   QWidget *parent)
    : OrqPage(orqType, orqSubType, orqRev, nebType, parent), ui(new Ui::OrqQuiro),
      m_programs(FirstCalendar)
{
    init();
}

OrqQuiro::OrqQuiro(Comm *comm, QWidget *parent)
    : OrqPage(comm, parent), ui(new Ui::OrqQuiro), m_programs(FirstCalendar)
{
    init();
}

OrqQuiro::~OrqQuiro()
{
    stopPoll();
    delete ui;
}

OrqPage::Setup OrqQuiro::setupForm()
{
    ui->setupUi(this);
    connect(ui->comboBox_PilotWireMode, SIGNAL(currentIndexChanged(QString)), this,
            SLOT(on_pilotWireModeChanged(QString)));
    on_pilotWireModeChanged(ui->comboBox_PilotWireMode->currentText());

    Setup s = formPanels();
    s.thresholds = {
        {ui->wThresholdTemp, 1, -40.0, 125.0, 0.1, QString::fromUtf8(" °C"), QString()},
        {ui->wThresholdHum, 1, 0.0, 100.0, 0.1, QStringLiteral(" %RH"), QString()},
    };
    s.classChoice = ClassChoice;
    s.localModes = true;
    s.compatRepeater = true;
    s.lteOffered = offersLte(orqRev());
    s.connectLtemSignal = true;
    s.minRevRepeat = 0;
    s.minRevLed = 0;
    s.loggedWays = {2, 2};
    s.largeFrameRev = LargeFrameRev;
    s.minRevFullRate = MinRevFullRate;
    s.lteBranch = true;
    s.extendedLoggingId = DataLoggingExtend;
    s.pollIntervalMs = PollIntervalMs;
    s.standard = standardHead({
        // The record of the cellular technology: a device carries it in chunks like the
        // normal one, and files keep it under its own name.
        {Standard::DataLoggingExtend, DataLoggingExtend},
        standardThreshold(TemperatureThreshold, ui->wThresholdTemp, tr("Temperature threshold")),
        standardThreshold(HumidityThreshold, ui->wThresholdHum, tr("Humidity threshold")),
        {Standard::TemperatureOffset, TemperatureOffset},
        {Standard::TemperatureCoefficient, TemperatureCoefficient},
        registeredOnly(Standard::ThresholdCheckPeriod, ThresholdCheckPeriod),
        Standard::Led,
        Standard::Own,
        Standard::RepeatFrame,
    });
    if (hasRadioTechnology())
        s.standard << Standard(Standard::RadioTechnology);
    return s;
}

void OrqQuiro::registerParams()
{
    for (int n = 1; n <= CalendarPrograms::Count; ++n)
        defineParam(quint8(FirstCalendar + n - 1), tr("Calendar program %1").arg(n),
                    tr("Bad calendar program %1").arg(n), true);
    defineParam(PilotWireModeParam, tr("Pilot Wire Mode"), tr("Bad pilot wire configuration"),
                false);
    defineParam(CalendarDefaultMode, tr("Pilot Wire Calendar Default Mode"),
                tr("Bad pilot wire calendar configuration"), false);

    bindTemperatureCalibration(TemperatureOffset, TemperatureCoefficient,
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

OrqParam OrqQuiro::encodeCalendarProgram(int number) const
{
    return m_programs.encode(number, true);
}

int OrqQuiro::decodeCalendarProgram(const OrqParam &param)
{
    return m_programs.decode(param) ? 0 : -1;
}

// ---- Widgets to parameters -------------------------------------------------------------

void OrqQuiro::writeOwnParams()
{
    addParam(bound(PilotWireModeParam));
    addParam(bound(CalendarDefaultMode));
    for (int n = 1; n <= CalendarPrograms::Count; ++n)
        addParam(encodeCalendarProgram(n));
}

// ---- Rules -----------------------------------------------------------------------------

void OrqQuiro::on_pilotWireModeChanged(const QString &)
{
    const bool calendar = ui->comboBox_PilotWireMode->currentText() == trQuiro(modeTexts[0].combo);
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
    dlgOutCalendarCfg *dialog = m_programs.createDialog(
        this, tr("Schedule pilot wire mode"), modes, false, tr("Mode inside program range"),
        QString());
    m_dialog = dialog;
    execCalendarDialog(dialog);
}

void OrqQuiro::outCalendarDialog_closed(int result)
{
    auto *dialog = qobject_cast<dlgOutCalendarCfg *>(sender());
    m_programs.dialogClosed(dialog ? dialog : m_dialog.data(), result);
}

// ---- Live values -----------------------------------------------------------------------

void OrqQuiro::readLiveValues()
{
    readTemperatureHumidity(ui->label_lastTemp, ui->label_lastHum);
}
