/*
 * Runs the settings page of a family of digital input/output devices whose input and output counts
 * come from a table keyed by device type. Set-up fills the combos with coded items, registration
 * ties parameters to widgets, and decoding and encoding then move values between the two. An input
 * byte read from the device is kept beside the combo items it produced, so fields left alone are
 * written back bit for bit. Changing an event mode settles conflicts between inputs, then
 * refreshes the counter labels and the shortest statement period. Question boxes and device
 * exchanges can outlive the page, hence the QPointer checks before members are touched again.
 */
#include "pages/rail/OrqRailDio16.h"

#include "ui_OrqRailDio16.h"

#include <algorithm>
#include <iterator>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QSignalBlocker>

#include "link/LogCategories.h"
#include "pages/common/ComboCodes.h"
#include "widgets/ItemCodes.h"
#include "widgets/RangeKeeper.h"
#include "widgets/dlgOutCalendarCfg.h"

namespace {
// Input n is parameter FirstInput + n - 1, so sixteen inputs take ids 10 to 25. The calendar
// programs start at 34 in the same way and must end before ShockAlarm at 41.
enum Param : quint8 {
    Date = 2,
    KeepAlive = 3,
    RadioConfiguration = 4,
    FirstInput = 10,
    BounceTime = 30,
    StatementPeriod = 31,
    TemperatureOffset = 32,
    NetworkParameters = 33,
    FirstCalendar = 34,
    ShockAlarm = 41,
    TransmissionNumber = 42,
};

// Codes sent by live() without payload; readLiveValues checks the length of each answer before
// using it.
enum Command : quint8 {
    LiveTemperature = 20,
    LiveInputs = 21,
    LiveCounters = 22,
};

const int PollIntervalMs = 500;
const quint32 LiveTimeoutMs = 2000;
// These are the sizes of the form's numbered widget lists, not of a given device. Counts in the
// variants table must stay within them, since loops index the lists by either bound.
const int MaxInputs = 16;
const int MaxCounters = 8;
const int MaxOutputs = 8;
// An input's setting is one byte: bits 0 to 4 the mode, bit 5 the pull, bits 6 and 7 the trigger.
// The three masks cover the byte without overlap, which lets inputParam replace one field and keep
// the others.
const quint8 ModeMask = 0x1F;
const quint8 PullDown = 0x20;
const quint8 TriggerMask = 0xC0;

// A type absent from this table has no Variant. Some rules test type numbers directly
// (hideControls and decodeInputConfig), so a new row means looking at those too.
const OrqRailDio16::Variant variants[] = {
    // orqType, inputs, outputs, offset written, no temperature
    {9, 16, 0, true, false},  // RAILD160
    {11, 8, 0, true, false},  // RAILD80
    {12, 16, 0, false, true}, // RAILDIO16-GPS
    {13, 8, 0, false, true},  // RAILDIO8-GPS
    {14, 4, 4, false, false}, // RAILD44
    {15, 8, 8, false, false}, // RAILD88
    {17, 2, 1, false, false}, // RAILD21
};

// Event modes by code; codes 3 to 18 are the counters.
const char *const EdgeIfIn1 = QT_TRANSLATE_NOOP("OrqRailDio16", "Edge if In1 is Up");
// These untranslated texts double as keys: eventModeItems returns them and setupForm finds their
// codes in modeItems. Translation happens when the combo item is added.
const char *const EdgeIfIn8 = QT_TRANSLATE_NOOP("OrqRailDio16", "Edge if In8 is Up");
const char *const EdgeIfIn9 = QT_TRANSLATE_NOOP("OrqRailDio16", "Edge if In9 is Up");
const char *const EdgeIfIn16 = QT_TRANSLATE_NOOP("OrqRailDio16", "Edge if In16 is Up");
const char *const Disable = QT_TRANSLATE_NOOP("OrqRailDio16", "Disable");
const char *const Edge = QT_TRANSLATE_NOOP("OrqRailDio16", "Edge");
const char *const Mirror = QT_TRANSLATE_NOOP("OrqRailDio16", "Mirror");
// The number is filled in after translation, so one translated text serves whatever counter is
// shown.
const char *const CounterN = QT_TRANSLATE_NOOP("OrqRailDio16", "Counter %1");

// The page's own texts: code 5 reads "Once every hours"; code 4 has no item.
const ComboCodes::Entry keepAliveTexts[] = {
    {0, QT_TRANSLATE_NOOP("OrqRailDio16", "Disable")},
    {4, QT_TRANSLATE_NOOP("OrqRailDio16", "Once every 10 mins")},
    {5, QT_TRANSLATE_NOOP("OrqRailDio16", "Once every hours")},
    {6, QT_TRANSLATE_NOOP("OrqRailDio16", "Once every day")},
    {7, QT_TRANSLATE_NOOP("OrqRailDio16", "Once every week")},
    {8, QT_TRANSLATE_NOOP("OrqRailDio16", "Once every month (30 days)")},
    {10, QT_TRANSLATE_NOOP("OrqRailDio16", "Once every 2 hours")},
    {11, QT_TRANSLATE_NOOP("OrqRailDio16", "Once every 4 hours")},
    {12, QT_TRANSLATE_NOOP("OrqRailDio16", "Once every 8 hours")},
    {13, QT_TRANSLATE_NOOP("OrqRailDio16", "Once every 2 days")},
    {14, QT_TRANSLATE_NOOP("OrqRailDio16", "Once every 3 days")},
    {15, QT_TRANSLATE_NOOP("OrqRailDio16", "Once every 4 days")},
};
// The binding, keepAliveCode and setKeepAliveCode share this table, so reading and writing agree
// on which item stands for which code.
const ComboCodes keepAliveCodes(keepAliveTexts, "OrqRailDio16");

// The event-mode items other than the counters, by code.
const ItemCodes::Entry modeItems[] = {
    {OrqRailDio16::ModeDisable, Disable},       {OrqRailDio16::ModeEdgeIfIn1, EdgeIfIn1},
    {OrqRailDio16::ModeEdge, Edge},             {OrqRailDio16::ModeEdgeIfIn8, EdgeIfIn8},
    {OrqRailDio16::ModeEdgeIfIn9, EdgeIfIn9},   {OrqRailDio16::ModeEdgeIfIn16, EdgeIfIn16},
    {OrqRailDio16::ModeMirror, Mirror},
};
// The bits of the pull and trigger items.
const ItemCodes::Entry pullItems[] = {
    {0x00, QT_TRANSLATE_NOOP("OrqRailDio16", "Up")},
    {PullDown, QT_TRANSLATE_NOOP("OrqRailDio16", "Down")},
};
// Trigger bits of 0 have no item here; an input read with them shows an empty trigger combo.
const ItemCodes::Entry triggerItems[] = {
    {0x40, QT_TRANSLATE_NOOP("OrqRailDio16", "Rising")},
    {0x80, QT_TRANSLATE_NOOP("OrqRailDio16", "Falling")},
    {0xC0, QT_TRANSLATE_NOOP("OrqRailDio16", "Rising/Falling")},
};

// Covers sixteen codes, 3 to 18, although eventModeItems offers eight counters at most. A missing
// item gives a negative mode and is rejected.
bool isCounterMode(int mode)
{
    return mode >= OrqRailDio16::ModeCounter1 && mode < OrqRailDio16::ModeCounter1 + 16;
}

// Differs from WarningMinutes by one extra space before "Never". The source text is the lookup
// key, so each of the two needs its own translation entry.
const char *const WarningHours = QT_TRANSLATE_NOOP(
    "OrqRailDio16",
    "WARNING : configuration will force product to desactivate ADR. Spreading factor will be "
    "fixed to SF9. Product range will be decrease using this configuration.  Never use such "
    "configuration with operated network. Only private network is advised");
const char *const WarningMinutes = QT_TRANSLATE_NOOP(
    "OrqRailDio16",
    "WARNING : configuration will force product to desactivate ADR. Spreading factor will be "
    "fixed to SF9. Product range will be decrease using this configuration. Never use such "
    "configuration with operated network. Only private network is advised");

// The context must match the one given to QT_TRANSLATE_NOOP above; with another one the lookup
// fails and the English source text is returned.
QString trRail(const char *text)
{
    return QCoreApplication::translate("OrqRailDio16", text);
}

QString counterText(int counter)
{
    return trRail(CounterN).arg(counter);
}

// Reads four bytes, lowest first: 10 27 00 00 (hex) gives 0x2710, or 10000. The caller must make
// sure that at + 3 is inside the array.
quint32 u32(const QByteArray &b, int at)
{
    // The step through quint8 matters where char is signed: a byte of 0x80 or more would otherwise
    // be sign-extended and set the higher bits.
    return quint32(quint8(b.at(at))) | quint32(quint8(b.at(at + 1))) << 8
           | quint32(quint8(b.at(at + 2))) << 16 | quint32(quint8(b.at(at + 3))) << 24;
}
} // namespace

// The result points into the static table, so it stays valid and is not to be deleted. It is null
// for an unknown type, which callers have to test.
const OrqRailDio16::Variant *OrqRailDio16::variant(int orqType)
{
    for (const Variant &v : variants) {
        if (v.orqType == orqType)
            return &v;
    }
    return nullptr;
}

// Lists the modes offered to input n, untranslated and in combo order. An input is not offered an
// edge conditioned on itself. Input 1 of a two-input device gets Disable, Edge, Counter 1, Counter
// 2 and Mirror.
QStringList OrqRailDio16::eventModeItems(int n, int inputCount, int orqRev)
{
    QStringList items{QString::fromLatin1(Disable)};
    if (n != 1)
        items << QString::fromLatin1(EdgeIfIn1);
    if (inputCount >= 8 && n != 8)
        items << QString::fromLatin1(EdgeIfIn8);
    if (inputCount >= 9 && n != 9)
        items << QString::fromLatin1(EdgeIfIn9);
    if (inputCount >= 16 && n != 16)
        items << QString::fromLatin1(EdgeIfIn16);
    items << QString::fromLatin1(Edge);
    items << QStringLiteral("Counter 1") << QStringLiteral("Counter 2");
    // Mirror and counters 3 and 4 exclude each other: a device with fewer than three inputs gets
    // the first, larger ones get the counters.
    if (inputCount < 3)
        items << QString::fromLatin1(Mirror);
    else
        items << QStringLiteral("Counter 3") << QStringLiteral("Counter 4");
    if (hasPulls(orqRev) && inputCount >= 8) {
        for (int c = 5; c <= 8; ++c)
            items << QStringLiteral("Counter %1").arg(c);
    }
    return items;
}

// Returns the shortest period in minutes for the counters in use. Counter 1 is covered by the base
// of 10, counter 2 adds 10, and each pair 3/4, 5/6, 7/8 adds 10 once, whether one or both are
// used. Counters 1, 3 and 4 give 20; counters 2 and 5 give 30; the maximum is 50.
int OrqRailDio16::sigfoxMinPeriod(const QList<int> &used)
{
    int m = used.contains(2) ? 20 : 10;
    if (used.contains(3) || used.contains(4))
        m += 10;
    if (used.contains(5) || used.contains(6))
        m += 10;
    if (used.contains(7) || used.contains(8))
        m += 10;
    return m;
}

// ---- Set-up ------------------------------------------------------------------------------

OrqPage::Setup OrqRailDio16::setupForm()
{
    ui = setUpForm<Ui::OrqRailDio16>();
    m_programs = CalendarPrograms(FirstCalendar);
    // For an unknown type the two counts keep the values the members already had.
    if (const Variant *v = variant(orqType())) {
        m_inputCount = v->inputs;
        m_outputCount = v->outputs;
    }

    // Widgets are found by object name, so renaming one in the form breaks the lookup. Index i in
    // these lists belongs to number i + 1 on the form, and widgets the device lacks are in the
    // lists too.
    eventCombos = numberedChildren<QComboBox>(QStringLiteral("comboBox_EventIn_%1"), MaxInputs);
    pullCombos = numberedChildren<QComboBox>(QStringLiteral("comboBox_pullIn_%1"), MaxInputs);
    triggerCombos = numberedChildren<QComboBox>(QStringLiteral("comboBox_triggerIn_%1"), MaxInputs);
    levelLabels = numberedChildren<QLabel>(QStringLiteral("label_level_in_%1"), MaxInputs);
    inputLabels = numberedChildren<QLabel>(QStringLiteral("label_in%1"), MaxInputs);
    counterValueLabels = numberedChildren<QLabel>(QStringLiteral("label_counterValue_%1"), MaxCounters);
    counterSourceLabels =
        numberedChildren<QLabel>(QStringLiteral("label_CounterTrigged_%1"), MaxCounters);
    outputBoxes = numberedChildren<QCheckBox>(QStringLiteral("checkBox_out%1"), MaxOutputs);

    for (int i = 0; i < MaxInputs; ++i) {
        QComboBox *combo = eventCombos.at(i);
        for (const QString &item : eventModeItems(i + 1, m_inputCount, orqRev())) {
            // A counter's code is worked out from its number instead of being looked up: "Counter
            // 5" yields 5 and so the code ModeCounter1 + 4, which is 7.
            if (item.startsWith(QLatin1String("Counter "))) {
                const int counter = item.mid(8).toInt();
                ItemCodes::add(combo, counterText(counter), ModeCounter1 + counter - 1);
                continue;
            }
            for (const ItemCodes::Entry &e : modeItems) {
                if (item == QLatin1String(e.text))
                    ItemCodes::add(combo, trRail(e.text), e.code);
            }
        }
        // Disable, the first item, is selected before the signal is connected, so filling the
        // combo does not start the event-mode rules.
        combo->setCurrentIndex(0);
        ItemCodes::tag(pullCombos.at(i), pullItems, "OrqRailDio16");
        ItemCodes::tag(triggerCombos.at(i), triggerItems, "OrqRailDio16");
        connect(combo, SIGNAL(currentIndexChanged(const QString &)), this,
                SLOT(_onEventInChanged(const QString &)));
    }

    // With a limit of 255 minutes the hours box stops at 255 / 60 = 4, and the hours slot then
    // limits the minutes to 15.
    if (orqRev() <= 0x123)
        m_maxStatementPeriod = 255;
    ui->spinBox_StatemenPeriodH->setMaximum(m_maxStatementPeriod / 60);

    // released is not emitted by setChecked, so showing a state read from the device does not send
    // it back as a command.
    for (QCheckBox *box : qAsConst(outputBoxes))
        connect(box, SIGNAL(released()), this, SLOT(_onTestOutputsUpdate()));
    connect(ui->pushButton_Impulse, SIGNAL(clicked()), this, SLOT(onPulseButtonClicked()));

    Setup s;
    // The radio panel comes with 1.5.0; no general, logging or clock panel.
    s.radio = hasRadioPanel(orqRev()) ? ui->widgetRadioCfg : nullptr;
    s.classChoice = 32;
    s.localModes = true;
    s.compatRepeater = true;
    s.loRaSigfoxSwitch = false;
    s.radioSeesOffline = false;
    s.technologySlots = false;
    s.identifyGeneral = false;
    s.pollIntervalMs = PollIntervalMs;
    return s;
}

// Definitions depend on the revision and the variant, while the bindings below are made in every
// case. getValues has to write under conditions no wider than these, or it would send a parameter
// that was not defined.
void OrqRailDio16::registerParams()
{
    const int rev = orqRev();
    defineParam(Date, tr("Date"), tr("Can't set unix timestamp"), false);
    defineParam(KeepAlive, tr("Keep alive"), tr("Can't set keep alive"), false);
    for (int n = 1; n <= m_inputCount; ++n)
        defineParam(quint8(FirstInput + n - 1), tr("Input %1").arg(n),
                    tr("The setting of input %1 is bad").arg(n), false);
    defineParam(BounceTime, tr("Inputs bounce time filter"), tr("Out of range"), false);
    defineParam(StatementPeriod, tr("Statement period"), tr("Can't set the period"), false);
    defineParam(TemperatureOffset, tr("Temperature offset"), tr("Out of range"), false);
    defineParam(NetworkParameters, tr("Network parameters"), QString(), false);
    // The chunk flag comes from carriesChunks both here and in getValues, so a program is declared
    // and encoded in the same form.
    if (hasCalendars(rev) && m_outputCount > 0) {
        for (int k = 1; k <= CalendarPrograms::Count; ++k)
            defineParam(quint8(FirstCalendar + k - 1), tr("Outputs Calendar %1").arg(k),
                        tr("Setting for the Outputs Calendar n°%1").arg(k), carriesChunks(rev));
    }
    if (hasCalendars(rev))
        defineParam(ShockAlarm, tr("Shock Alarm"), tr("Setting for the shock alarm frame"), false);
    if (hasRadioPanel(rev))
        defineParam(RadioConfiguration, tr("Radio Configuration"), tr("Bad Radio Configuration"),
                    carriesChunks(rev));
    if (hasTransmissionNumber(rev))
        defineParam(TransmissionNumber, tr("Transmission Number"),
                    tr("Bad Transmission Number setting"), false);

    bind(keepAliveCodes.binding(KeepAlive, ui->comboBox_KeepAlive));
    bind(ParamBinding::spin(BounceTime, 1, ui->spinBox_BounceTime));
    // Two boxes share one 16-bit number of minutes: 135 is shown as 2 h 15 min and written back as
    // 2 * 60 + 15.
    QSpinBox *hours = ui->spinBox_StatemenPeriodH;
    QSpinBox *minutes = ui->spinBox_StatemenPeriodM;
    bind(ParamBinding(
        StatementPeriod, 2,
        [hours, minutes](const QByteArray &b) {
            const int v = int(ParamBinding::fieldValue(b, false));
            // Hours go first because their slot resets the range of the minutes; minutes set
            // earlier could be cut by the range of the old hour.
            hours->setValue(v / 60);
            // The remainder is taken from the hours the box accepted, not from v / 60. If 400
            // arrives while hours stop at 4, the remainder is 160, which the minutes box then cuts
            // to its own maximum.
            minutes->setValue((v - 60 * hours->value()) & 0xFFFF);
            // What the device holds is what stays, whatever a range cut on the way.
            RangeKeeper::of(hours)->forget();
            RangeKeeper::of(minutes)->forget();
        },
        [hours, minutes]() {
            return ParamBinding::fieldBytes(hours->value() * 60 + minutes->value(), 2);
        },
        minutes));
    bind(ParamBinding::scaled(TemperatureOffset, 1, ui->doubleSpinBox_TmpOffset, 10, true));
    bind(ParamBinding::combo(NetworkParameters, ui->comboBox_PairingMethod));
    // 1 "Enable" (first item), 0 "Disable"; other codes show no item.
    bind(ParamBinding::codes(
        ShockAlarm, ui->comboBox_ShocAlrmEN, [](quint8 code) { return code <= 1 ? 1 - code : -1; },
        [](int item) { return item <= 1 ? 1 - item : -1; }));
    bind(ParamBinding::spin(TransmissionNumber, 1, ui->spinBox_NbTrans));
}

// Fits the form to the variant, revision and connection. Hidden widgets stay in the lists and keep
// their values, so loops up to MaxInputs or MaxOutputs still read them.
void OrqRailDio16::hideControls()
{
    const int rev = orqRev();
    const int type = orqType();
    if (rev < 0x120 || m_inputCount <= 4)
        ui->widget_counters5To8->hide();
    // Two-input variants are offered Mirror in place of counters 3 and 4, so these labels would
    // have nothing to show.
    if (m_inputCount <= 2) {
        for (QWidget *w : QList<QWidget *>{ui->label_counter3, ui->label_counter4,
                           ui->label_counterValue_3, ui->label_counterValue_4,
                           ui->label_CounterTrigged_3, ui->label_CounterTrigged_4})
            w->hide();
    }
    for (int i = m_inputCount; i < MaxInputs; ++i) {
        eventCombos.at(i)->hide();
        pullCombos.at(i)->hide();
        triggerCombos.at(i)->hide();
        levelLabels.at(i)->hide();
        inputLabels.at(i)->hide();
    }
    if (m_outputCount == 0) {
        ui->groupBox_testOutputs->hide();
        ui->pushButton_cfgOutCalendar->hide();
    }
    for (int i = m_outputCount; i < MaxOutputs; ++i)
        outputBoxes.at(i)->hide();
    // These are the two types marked in the variants table as having no temperature.
    if (type == 12 || type == 13) {
        for (QWidget *w : QList<QWidget *>{ui->line_tmp1, ui->line_tmp2, ui->label_temp,
                           ui->label_temperature, ui->label_tempOffset,
                           ui->doubleSpinBox_TmpOffset})
            w->hide();
    }
    // A variant that never writes the offset shows it without letting it be edited.
    if (const Variant *v = variant(type))
        ui->doubleSpinBox_TmpOffset->setEnabled(v->writesOffset);
    // Hiding does not take the pull out of the input byte: a byte read from the device keeps bit 5
    // as long as the combo's item stays the same.
    if (!hasPulls(rev)) {
        ui->label_pull1->hide();
        ui->label_pull2->hide();
        for (QComboBox *c : qAsConst(pullCombos))
            c->hide();
    }
    if (!hasTransmissionNumber(rev)) {
        ui->label_NbTrans->hide();
        ui->spinBox_NbTrans->hide();
    }
    if (nebType() != 5) {
        ui->label_PairingMethod->hide();
        ui->comboBox_PairingMethod->hide();
    } else {
        // updateMinPeriod sets the same bound, but it is called from the event-mode slot; without
        // this line the bound would wait for the first change of a mode.
        setMinStatementPeriod(rev < 0x156 ? 10 : 1);
    }
    if (isOffline()) {
        ui->groupBox_CounterView->setEnabled(false);
        ui->groupBox_testOutputs->setEnabled(false);
        ui->label_actualLevel1->setEnabled(false);
        ui->label_actualLevel2->setEnabled(false);
        for (QLabel *l : qAsConst(levelLabels))
            l->setEnabled(false);
    }
    if (type == 12 || type == 13 || !hasCalendars(rev)) {
        ui->label_ShockAlrmEN->setEnabled(false);
        ui->comboBox_ShocAlrmEN->setEnabled(false);
    }
    if (!hasCalendars(rev))
        ui->pushButton_cfgOutCalendar->setEnabled(false);
    // The same revision test decides in setupForm whether the radio panel is handed over and in
    // getValues whether its record is written.
    if (!hasRadioPanel(rev)) {
        ui->comboBox_ImpulseState->hide();
        ui->spinBox_ImpulseTime->hide();
        ui->label_impulseTime->hide();
        ui->pushButton_Impulse->hide();
        ui->RadioCfgGroupBox->hide();
        ui->widgetRadioCfg->hide();
    }
    ui->label_warning->hide();

    if (m_outputCount > 0)
        readOutputStates();
    connect(this, SIGNAL(cfgApplyToDeviceEnd()), this, SLOT(on_cfgApplyToDeviceEnd()));
}

// ---- Codecs ------------------------------------------------------------------------------

quint8 OrqRailDio16::encodeInputConfig(int n) const
{
    // Packs what the three combos show into one byte. Counter 1 (3) with pull Down (0x20) and
    // trigger Falling (0x80) gives 0xA3. Bytes to be written go through inputParam, which also
    // respects what the device held.
    if (n < 1 || n > MaxInputs)
        return 0;
    // An item without code, or no item, gives 0 in its field.
    const int mode = ItemCodes::current(eventCombos.at(n - 1));
    // The mode is not masked here, so item codes have to fit in the five bits of ModeMask; a
    // larger one would run into the pull bit.
    quint8 value = mode >= 0 ? quint8(mode) : 0;
    if (ItemCodes::current(pullCombos.at(n - 1)) == PullDown)
        value |= PullDown;
    const int trigger = ItemCodes::current(triggerCombos.at(n - 1));
    if (trigger > 0)
        value |= quint8(trigger);
    return value;
}

// Takes the byte apart in the reverse way of encodeInputConfig: 0xA3 selects Counter 1, Down and
// Falling. Returns 0 when shown, and -1 when n is out of range for the type or the page was
// deleted meanwhile; after -1 the caller must not assume the combos match the byte.
int OrqRailDio16::decodeInputConfig(quint8 value, int n)
{
    const int type = orqType();
    const int last = type == 11 || type == 13 ? 8 : MaxInputs;
    if (n < 1 || n > last)
        return -1;
    QPointer<OrqRailDio16> self(this);
    const quint8 mode = value & ModeMask;
    // Only the mirror code itself is "Mirror": a mode sharing its bits would be shown as
    // it and written back as another. A mode without item shows nothing, as a code the
    // combo does not offer does; the mode of an earlier read would stand for it and could
    // clash with the other inputs. The byte is written back as read.
    ItemCodes::select(eventCombos.at(n - 1), mode <= ModeEdgeIfIn16 || mode == ModeMirror ? mode : -1);
    // The event-mode rules may have asked a question: the page may be gone.
    if (!self)
        return -1;
    ItemCodes::select(pullCombos.at(n - 1), value & PullDown);
    // No trigger item: one left from before would look chosen, and taking it again would
    // write nothing.
    ItemCodes::select(triggerCombos.at(n - 1), value & TriggerMask);
    return 0;
}

quint8 OrqRailDio16::keepAliveCode() const
{
    return keepAliveCodes.currentCode(ui->comboBox_KeepAlive);
}

// The return value of -1 reports a code the table does not know; the combo has been changed by
// then, to no item.
int OrqRailDio16::setKeepAliveCode(quint8 code)
{
    // A code without item shows none: an item left from before would look chosen.
    ui->comboBox_KeepAlive->setCurrentIndex(keepAliveCodes.itemOf(ui->comboBox_KeepAlive, code));
    return keepAliveCodes.knows(code) ? 0 : -1;
}

// Has to run after the combos were set from the byte: the recorded indexes are the baseline by
// which inputParam later tells a changed field from an untouched one.
OrqRailDio16::HeldInput OrqRailDio16::heldInput(int n, quint8 byte) const
{
    HeldInput held;
    held.on = true;
    held.byte = byte;
    held.items[HeldInput::Mode] = eventCombos.at(n - 1)->currentIndex();
    held.items[HeldInput::Pull] = pullCombos.at(n - 1)->currentIndex();
    held.items[HeldInput::Trigger] = triggerCombos.at(n - 1)->currentIndex();
    return held;
}

// Starts from the byte the device held and replaces just the fields whose combo moved. With 0x23
// read, the trigger bits are 0 and show no item; untouched, 0x23 is written back. Choosing Rising
// gives (0x23 & ~0xC0) | 0x40 = 0x63.
OrqParam OrqRailDio16::inputParam(int n) const
{
    const quint8 shown = encodeInputConfig(n);
    const HeldInput &held = m_held[n - 1];
    // Nothing has been read for this input, so there are no bits to preserve and the combos alone
    // decide.
    if (!held.on)
        return OrqParam(quint8(FirstInput + n - 1), shown);
    const quint8 masks[HeldInput::FieldCount] = {ModeMask, PullDown, TriggerMask};
    const QComboBox *combos[HeldInput::FieldCount] = {eventCombos.at(n - 1), pullCombos.at(n - 1),
                                                      triggerCombos.at(n - 1)};
    quint8 byte = held.byte;
    for (int f = 0; f < HeldInput::FieldCount; ++f) {
        if (combos[f]->currentIndex() != held.items[f])
            byte = quint8((byte & ~masks[f]) | (shown & masks[f]));
    }
    return OrqParam(quint8(FirstInput + n - 1), byte);
}

// ---- Parameters --------------------------------------------------------------------------

void OrqRailDio16::setValues(QList<OrqParam> &params)
{
    // An input's mode about to be replaced by the list is no conflict for the inputs
    // shown before it; only modes the device really shares are questioned.
    for (const OrqParam &p : params) {
        const int n = p.param() - FirstInput + 1;
        // The two flags end at different times: the pending one falls when its input is decoded,
        // the listed one lasts for the whole list. askExclusive needs both, to pass over modes
        // about to be replaced and inputs the list does not mention.
        if (n >= 1 && n <= MaxInputs && isPlain(p, 1))
            m_pendingInput[n - 1] = m_listedInput[n - 1] = true;
    }
    // Decoding can open a question box, whose event loop may see the page deleted. The flags are
    // members and must not be cleared in that case.
    QPointer<OrqRailDio16> self(this);
    OrqPage::setValues(params);
    if (!self)
        return;
    // Clears what decoding left behind; a pending flag that stayed set would exempt its input from
    // later conflict questions.
    std::fill(std::begin(m_pendingInput), std::end(m_pendingInput), false);
    std::fill(std::begin(m_listedInput), std::end(m_listedInput), false);
}

// Handles the parameters that need more than a simple binding: input bytes, calendar programs and
// the radio record. Ids outside these three groups fall through without effect.
void OrqRailDio16::decodeValue(const OrqParam &param)
{
    const quint8 id = param.param();
    if (id >= FirstInput && id < FirstInput + MaxInputs) {
        const int n = id - FirstInput + 1;
        // Cleared before the length check, because an input whose setting is ignored keeps its
        // present mode and must count in conflicts again.
        m_pendingInput[n - 1] = false;
        if (!isPlain(param, 1)) {
            qCWarning(lcRail) << "input" << n << "setting of" << param.size() << "bytes ignored";
            return;
        }
        QPointer<OrqRailDio16> self(this);
        // Reset before decoding, since askExclusive may set it while the mode is being selected
        // just below.
        m_movedByQuestion[n - 1] = false;
        const quint8 byte = param.toU8();
        if (decodeInputConfig(byte, n) != 0 || !self)
            return;
        // This replaces the whole record, including a Changed mark that askExclusive may have set
        // during the decode; the flag tested next puts that mark back.
        m_held[n - 1] = heldInput(n, byte);
        // An answer to a question is the user's choice of a mode: it is written as shown.
        if (m_movedByQuestion[n - 1])
            m_held[n - 1].items[HeldInput::Mode] = HeldInput::Changed;
        return;
    }
    if (m_programs.owns(id)) {
        decodeCalendar(param);
        return;
    }
    if (id == RadioConfiguration) {
        decodeRadio(param);
        return;
    }
    // The date is the device's clock; anything else is not this page's.
}

// Returns the record without its leading index byte when there is one, otherwise the parameter as
// it came. Chunked values are left alone.
OrqParam OrqRailDio16::asTaken(const OrqParam &read) const
{
    // A device below 1.5.4 sends a record behind its chunk index as a plain value;
    // files and frames carry the record alone.
    const quint8 id = read.param();
    // A program record has a fixed size, so exactly one byte more is enough to recognise the
    // index. The radio record has no such length test and is judged by revision, with at least two
    // bytes needed.
    const bool calendar = id >= FirstCalendar && id < FirstCalendar + CalendarPrograms::Count
                          && read.size() == CalendarProgramRecord::Size + 1;
    const bool radio = id == RadioConfiguration && !carriesChunks(orqRev()) && read.size() > 1;
    if (read.isBuf() || !(calendar || radio))
        return read;
    return OrqParam(id, read.data().mid(1));
}

// Records from files can take this path too: one of exactly the record size has no index and
// passes unchanged.
void OrqRailDio16::decodeCalendar(const OrqParam &param)
{
    m_programs.decode(asTaken(param));
}

void OrqRailDio16::decodeRadio(const OrqParam &param)
{
    if (!hasRadioPanel(orqRev()))
        return;
    // The source has to be checked because a radio record from a file carries no index; stripping
    // it there would lose its first real byte.
    if (!param.isBuf() && !carriesChunks(orqRev()) && valuesFromDevice()) {
        // A single byte would be the index alone, leaving an empty record to decode.
        if (param.size() > 1)
            decodeRadioConfig(asTaken(param));
        else
            qCWarning(lcRail) << "radio record of" << param.size() << "bytes ignored";
        return;
    }
    decodeRadioConfig(param);
}

// Collects the parameters this variant and revision take. Sending one outside its condition would
// address something the device was not registered for, so the tests here and in registerParams
// have to change together.
void OrqRailDio16::getValues()
{
    const int rev = orqRev();
    // Takes the computer's clock at the moment of writing, in Unix seconds, so the date read from
    // the device is never sent back.
    addParam(Date, quint32(QDateTime::currentSecsSinceEpoch()));
    addParam(bound(KeepAlive));
    addParam(bound(BounceTime));
    addParam(bound(StatementPeriod));
    if (const Variant *v = variant(orqType())) {
        if (v->writesOffset)
            addParam(bound(TemperatureOffset));
    }
    if (rev >= 0x110 && nebType() == 5)
        addParam(bound(NetworkParameters));
    for (int n = 1; n <= m_inputCount; ++n)
        addParam(inputParam(n));
    if (hasCalendars(rev)) {
        if (m_outputCount > 0) {
            for (int k = 1; k <= CalendarPrograms::Count; ++k)
                addParam(m_programs.encode(k, carriesChunks(rev)));
        }
        addParam(bound(ShockAlarm));
    }
    if (hasRadioPanel(rev)) {
        const QByteArray radio = ui->widgetRadioCfg->radioConfigBytes();
        addParam(carriesChunks(rev) ? OrqParam(RadioConfiguration, radio, quint8(0))
                                    : OrqParam(RadioConfiguration, radio));
    }
    if (hasTransmissionNumber(rev))
        addParam(bound(TransmissionNumber));
}

// ---- Event-mode rules --------------------------------------------------------------------

int OrqRailDio16::inputOf(const QObject *combo) const
{
    // Turns a combo into its input number, counted from 1; 0 means the object is not an event
    // combo, and callers must not use it as an index.
    for (int i = 0; i < eventCombos.size(); ++i) {
        if (eventCombos.at(i) == combo)
            return i + 1;
    }
    return 0;
}

// Settles conflicts first, then derives the counter labels and the minimum period from the modes
// that remain. Called without a signal from an event combo, it skips the question and just
// refreshes the derived values.
void OrqRailDio16::_onEventInChanged(const QString &text)
{
    QPointer<OrqRailDio16> self(this);
    auto *sender = qobject_cast<QComboBox *>(this->sender());
    if (sender && inputOf(sender) > 0)
        askExclusive(sender, text);
    if (!self)
        return;
    QList<int> used;
    updateCounterSources(&used);
    updateMinPeriod(used);
}

// Keeps a counter, or the mirror mode, on one input at a time. Other modes may be shared freely
// and return at once. Yes disables the input that had the mode, No disables the one just changed.
void OrqRailDio16::askExclusive(QComboBox *sender, const QString &text)
{
    QPointer<OrqRailDio16> self(this);
    const int mode = ItemCodes::current(sender);
    const bool counter = isCounterMode(mode);
    const bool mirror = mode == ModeMirror;
    if (!counter && !mirror)
        return;
    for (int k = 1; k <= MaxInputs; ++k) {
        QComboBox *other = eventCombos.at(k - 1);
        // Passed over are the combo itself, inputs with another mode, inputs whose value is still
        // to come from the list, and, while values are being shown, inputs the list does not
        // contain.
        if (other == sender || ItemCodes::current(other) != mode || m_pendingInput[k - 1]
            || (isShowingValues() && !m_listedInput[k - 1]))
            continue;
        const QString title = counter ? tr("Counter already used") : tr("Mirror mode already used");
        const QString question =
            counter ? tr("The ") + text + tr(" is already used by In") + QString::number(k)
                          + QStringLiteral(".\n") + tr("Do you want disable In")
                          + QString::number(k) + QStringLiteral(" ?")
                    : tr("In") + QString::number(k) + tr(" is already used in mirror mode")
                          + QStringLiteral(".\n") + tr("Do you want disable In")
                          + QString::number(k) + QStringLiteral(" ?");
        int answer = QMessageBox::No;
        {
            const BusyGuard busy(this);
            QMessageBox box(QMessageBox::Question, title, question,
                            QMessageBox::Yes | QMessageBox::No, this);
            box.setTextFormat(Qt::PlainText);
            answer = box.exec();
        }
        if (!self)
            return;
        QComboBox *moved = answer == QMessageBox::Yes ? other : sender;
        const int n = inputOf(moved);
        // Two marks are needed for two moments: the flag survives if this input is being decoded
        // right now and its record is about to be replaced, while the mark in m_held serves an
        // input decoded earlier.
        m_movedByQuestion[n - 1] = true;
        m_held[n - 1].items[HeldInput::Mode] = HeldInput::Changed;
        // Selecting Disable runs _onEventInChanged again, nested in this call. That run asks
        // nothing, since Disable is not exclusive, and the outer run refreshes labels and period
        // once more afterwards.
        ItemCodes::select(moved, ModeDisable);
        if (!self || mirror)
            return;
    }
}

// Labels are reset to "None" before being filled, so a counter no longer chosen does not keep its
// old input. The counters found are added to the caller's list without repeats.
void OrqRailDio16::updateCounterSources(QList<int> *used)
{
    for (QLabel *l : qAsConst(counterSourceLabels))
        l->setText(tr("None"));
    for (int i = 0; i < MaxInputs; ++i) {
        // Counter 3 has code 5, and 5 - 3 + 1 gives 3. Disable or no item gives a number below 1
        // and is filtered out by the range test.
        const int c = ItemCodes::current(eventCombos.at(i)) - ModeCounter1 + 1;
        if (c >= 1 && c <= MaxCounters) {
            counterSourceLabels.at(c - 1)->setText(tr("In") + QString::number(i + 1));
            if (!used->contains(c))
                used->append(c);
        }
    }
}

// Device kinds 3 and 4 have a bound that grows with the counters in use; for the others it depends
// on the revision alone.
void OrqRailDio16::updateMinPeriod(const QList<int> &used)
{
    const int neb = nebType();
    if (neb == 3 || neb == 4)
        setMinStatementPeriod(sigfoxMinPeriod(used));
    else
        setMinStatementPeriod(orqRev() < 0x156 ? 10 : 1);
}

void OrqRailDio16::setMinStatementPeriod(int minutes)
{
    // Stored because the hours slot needs it again whenever the hours return to 0.
    m_minStatementPeriod = minutes;
    // A period the new bound cuts is no edit: the device's stays written until the user
    // sets one.
    followRule(StatementPeriod, [this, minutes]() {
        // With a bound of 20 the minutes start at 20 while the hours are 0 and at 0 from one hour
        // on, since the hours then satisfy the bound by themselves.
        RangeKeeper::of(ui->spinBox_StatemenPeriodM)
            ->setMinimum(ui->spinBox_StatemenPeriodH->value() == 0 ? minutes % 60 : 0);
        RangeKeeper::of(ui->spinBox_StatemenPeriodH)->setMinimum(minutes / 60);
    });
}

// Keeps hours and minutes together within the allowed period. With a maximum of 255, 4 hours leave
// 255 - 240 = 15 minutes; with 0 hours the limit is 59 and the lower bound applies to the minutes.
void OrqRailDio16::on_spinBox_StatemenPeriodH_valueChanged(int hours)
{
    // Hours passed on the way to others leave the minutes as they were.
    const int max = qMin(hours != 0 ? m_maxStatementPeriod - 60 * hours : m_maxStatementPeriod, 59);
    RangeKeeper::of(ui->spinBox_StatemenPeriodM)
        ->setRange(hours != 0 ? 0 : m_minStatementPeriod % 60, max);
    RangeKeeper::of(ui->spinBox_StatemenPeriodH)->setMinimum(m_minStatementPeriod / 60);
    warningRule(WarningHours);
}

void OrqRailDio16::on_spinBox_StatemenPeriodM_valueChanged(int)
{
    warningRule(WarningMinutes);
}

// Shows the warning for periods under four minutes: 0 h 3 min shows it, 0 h 4 min hides it. Both
// period slots end here, so it follows a change of either box.
void OrqRailDio16::warningRule(const char *text)
{
    if (ui->spinBox_StatemenPeriodH->value() == 0 && ui->spinBox_StatemenPeriodM->value() < 4) {
        ui->label_warning->setText(trRail(text));
        ui->label_warning->show();
    } else {
        ui->label_warning->hide();
    }
}

// ---- Schedule dialog ---------------------------------------------------------------------

void OrqRailDio16::on_pushButton_cfgOutCalendar_clicked()
{
    QVector<OutCalendarEntry> outputs;
    // Each entry carries one bit, in the same order as checkedMask: Out 1 is 0x01 and Out 4 is
    // 0x08.
    for (int n = 1; n <= MaxOutputs; ++n)
        outputs.append({tr("Out %1").arg(n), quint8(1u << (n - 1))});
    dlgOutCalendarCfg *dialog =
        m_programs.createDialog(this, tr("Schedule outputs"), outputs, true,
                                tr("Output to activate"), tr("Output to deactivate"));
    // Stored before the dialog runs, because outCalendarDialog_closed falls back on it when the
    // sender is not the dialog.
    m_dialog = dialog;
    execCalendarDialog(dialog);
}

void OrqRailDio16::outCalendarDialog_closed(int result)
{
    auto *dialog = qobject_cast<dlgOutCalendarCfg *>(sender());
    m_programs.dialogClosed(dialog ? dialog : m_dialog.data(), result);
}

// ---- Actions -----------------------------------------------------------------------------

quint8 OrqRailDio16::checkedMask(int count) const
{
    // Bit i stands for output i + 1, so Out 1 and Out 3 checked give 0x05. The bound of MaxOutputs
    // keeps the shift inside the eight bits.
    quint8 mask = 0;
    for (int i = 0; i < count && i < MaxOutputs; ++i) {
        if (outputBoxes.at(i)->isChecked())
            mask |= quint8(1u << i);
    }
    return mask;
}

// Sets the boxes from m_heldOutputs with their signals blocked, so a display update is not taken
// for an action of the user.
void OrqRailDio16::showHeldOutputs()
{
    for (int i = 0; i < MaxOutputs; ++i) {
        const QSignalBlocker quiet(outputBoxes.at(i));
        outputBoxes.at(i)->setChecked((m_heldOutputs >> i) & 1);
    }
}

// Takes the wanted state of the outputs as a mask. The boxes may already show the wish, but
// m_heldOutputs changes only once the device has confirmed it or was read again.
void OrqRailDio16::sendOutputs(quint8 mask)
{
    // The boxes show what the device holds: what it took, or what it had.
    if (admitsAction()) {
        QPointer<OrqRailDio16> self(this);
        setOutputs(mask);
        if (!self)
            return;
        // Has to be asked directly after setOutputs: readOutputStates makes another exchange, and
        // the answer would then be about that one.
        if (lastExchangeTaken()) {
            m_heldOutputs = mask;
        } else {
            // An answer lost on its way leaves the device with either mask: it is asked.
            readOutputStates();
            if (!self)
                return;
        }
    }
    // Also reached when the action was not admitted; the box the user clicked then goes back to
    // the held state.
    showHeldOutputs();
}

// A check box has already toggled when it emits released, so the mask read here contains the new
// wish.
void OrqRailDio16::_onTestOutputsUpdate()
{
    sendOutputs(checkedMask(MaxOutputs));
}

// Four outputs give (1 << 4) - 1 = 0x0F. Bits above the device's outputs are passed on as their
// boxes have them.
void OrqRailDio16::on_pushButton_outsAllOn_clicked()
{
    sendOutputs(quint8(checkedMask(MaxOutputs) | ((1u << m_outputCount) - 1)));
}

void OrqRailDio16::on_pushButton_outAllOff_clicked()
{
    sendOutputs(quint8(checkedMask(MaxOutputs) & ~((1u << m_outputCount) - 1)));
}

void OrqRailDio16::onPulseButtonClicked()
{
    if (!admitsAction())
        return;
    const bool positive = ui->comboBox_ImpulseState->currentIndex() == 0;
    // Limited to the outputs the device has, so hidden boxes cannot add a pulse. With four outputs
    // and Out 1 on, a positive pulse goes to 0x0F & ~0x01 = 0x0E and a negative one to 0x01.
    const quint8 checked = checkedMask(m_outputCount);
    const quint8 all = quint8((1u << m_outputCount) - 1);
    // A positive pulse goes to the outputs that are off, a negative one to those on.
    const quint8 mask = positive ? quint8(all & ~checked) : checked;
    const quint16 duration = quint16(ui->spinBox_ImpulseTime->value());
    pulseOutputs(mask, duration, positive);
}

void OrqRailDio16::on_pushButton_resetCounter_clicked()
{
    if (!admitsAction())
        return;
    resetCounters();
}

// An answer that is not exactly one byte long leaves both m_heldOutputs and the boxes as they
// were.
void OrqRailDio16::readOutputStates()
{
    QPointer<OrqRailDio16> self(this);
    const QByteArray answer = readOutputs();
    if (!self || answer.size() != 1)
        return;
    m_heldOutputs = quint8(answer.at(0));
    showHeldOutputs();
}

// Reads the outputs again after settings were applied, so that the boxes do not rest on a state
// from before.
void OrqRailDio16::on_cfgApplyToDeviceEnd()
{
    readOutputStates();
}

// ---- Live values -------------------------------------------------------------------------

bool OrqRailDio16::live(quint8 command, QByteArray *data, bool *gone)
{
    // Returns true for an answer of status 1 and hands over its data; the length is for the caller
    // to check. On failure data is empty, and gone tells a failed exchange from a deleted page.
    QPointer<OrqRailDio16> self(this);
    data->clear();
    *gone = false;
    if (deviceExchange()->sendCommand(command, QByteArray()) < 0)
        return false;
    const OrqResponse answer = deviceExchange()->receive(LiveTimeoutMs, true);
    // Both output pointers belong to the caller, so they can still be written here, but no member
    // can.
    if (!self) {
        *gone = true;
        return false;
    }
    if (answer.status != 1)
        return false;
    *data = answer.data;
    return true;
}

// Runs three exchanges in turn and stops as soon as the page is gone. A failed read of inputs or
// counters leaves the last values standing, while a failed temperature read replaces the value
// with the not-available text.
void OrqRailDio16::readLiveValues()
{
    QByteArray data;
    bool gone = false;
    if (live(LiveInputs, &data, &gone) && data.size() == 4) {
        const quint32 mask = u32(data, 0);
        for (int i = 0; i < MaxInputs; ++i)
            levelLabels.at(i)->setText((mask >> i) & 1 ? tr("Up") : tr("Down"));
    }
    if (gone)
        return;
    // The answer must be a whole number of 32-bit counters, at least one: 6 bytes are rejected, 32
    // bytes fill eight labels, and anything beyond eight counters is dropped.
    if (live(LiveCounters, &data, &gone) && data.size() >= 4 && data.size() % 4 == 0) {
        const int count = qMin(MaxCounters, data.size() / 4);
        for (int i = 0; i < count; ++i)
            counterValueLabels.at(i)->setText(QString::number(u32(data, 4 * i)));
    }
    if (gone)
        return;
    if (live(LiveTemperature, &data, &gone) && data.size() == 4) {
        // The value is signed thousandths of a degree: 0xFFFFEB7E is -5250 and shows as -5.25°C.
        // Read as unsigned, temperatures below zero would turn into huge numbers.
        const qint32 milli = qint32(u32(data, 0));
        ui->label_temperature->setText(
            QString::number(double(float(milli) / 1000.0f), 'g', 6) + QStringLiteral("°C"));
    } else if (!gone) {
        // The test of gone protects the label, which is deleted together with the page.
        ui->label_temperature->setText(notAvailable());
    }
}
