/*
 * Runs the configuration page of a device with one input, one counter and one output on a form
 * laid out for four of each. setupForm collects the numbered widgets into lists and registerParams
 * binds parameters to them; setValues merges the pieces of the threshold record before the base
 * class hands values out, and decodeValue takes those without a binding. Values the controls
 * cannot express are held as read and written back until the user changes their control. The
 * function of input 1 drives the rest: it decides which counter panels show, what is logged and
 * how live values are displayed.
 */
#include "pages/rail/OrqAgrel.h"

#include "ui_OrqAgrel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include "link/LogCategories.h"
#include "widgets/ItemCodes.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgGeneralCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"
#include "widgets/dlgOutCalendarCfg.h"

#include <cmath>

namespace {
// The names starting with First are bases of a run: inputs take 22 to 25, calendars 33 to 39,
// maximum volumes 41 to 44 and pulse factors 45 to 48. An id added inside a run would collide with
// it.
enum Param : quint8 {
    RadioTechnology = 5,
    DataLoggingExtended = 19,
    CountersThreshold = 21,
    FirstInput = 22,
    InputBounceTime = 26,
    ThresholdPeriod = 27,
    ThresholdDeadTime = 28,
    CloseAssociatedOutput = 29,
    VibrationBounceTime = 31,
    VibrationDeadTime = 32,
    FirstCalendar = 33,
    SensorActivation = 40,
    FirstMaxVolume = 41,
    FirstPulseFactor = 45,
};

// Commands of the live poll: readLiveValues expects 1 byte for the levels and 16 for the counters.
enum Command : quint8 {
    LiveLevels = 32,
    LiveCounters = 33,
};

const int PollIntervalMs = 2000;
const int MinRevRepeat = 0x106;
// No revision of this device has the LED row.
const int MinRevLed = 0xFFFF;
// The rows of the form and of the parameter runs, not what the device has: setupForm hides rows 2
// to 4.
const int Count = 4;
// The threshold check period travels in tenths of a minute.
const int PeriodUnitsPerMinute = 6;
// The vibration sensor's bit in the SensorActivation byte; the other bits are preserved.
const quint8 VibrationBit = 0x04;
const int MaxVolume = 65535;
const int MaxPulseFactor = 1000;

// Must equal the context in the QT_TRANSLATE_NOOP entries below, or the translated item texts
// would not be found.
const char *const Context = "OrqAgrel";
// Function codes 0 to 6 by their item texts.
const ItemCodes::Entry functionTexts[] = {
    {0, QT_TRANSLATE_NOOP("OrqAgrel", "Disable")},
    {1, QT_TRANSLATE_NOOP("OrqAgrel", "Edge (without alarm)")},
    {2, QT_TRANSLATE_NOOP("OrqAgrel", "Edge (with alarm)")},
    {3, QT_TRANSLATE_NOOP("OrqAgrel", "Counter 1")},
    {4, QT_TRANSLATE_NOOP("OrqAgrel", "Counter 2")},
    {5, QT_TRANSLATE_NOOP("OrqAgrel", "Counter 3")},
    {6, QT_TRANSLATE_NOOP("OrqAgrel", "Counter 4")},
};

// The bits of the pull and trigger items.
const ItemCodes::Entry pullTexts[] = {
    {0x10, QT_TRANSLATE_NOOP("OrqAgrel", "Up")},
    {0x20, QT_TRANSLATE_NOOP("OrqAgrel", "Down")},
};
const ItemCodes::Entry triggerTexts[] = {
    {0xC0, QT_TRANSLATE_NOOP("OrqAgrel", "Rising/falling")},
    {0x40, QT_TRANSLATE_NOOP("OrqAgrel", "Rising")},
    {0x80, QT_TRANSLATE_NOOP("OrqAgrel", "Falling")},
};

// The counter (1 to 4) a function code counts into, 0 for none.
int counterOf(int function)
{
    // A code outside the four counters, also a negative one for a combo without item, gives 0, so
    // callers can test for > 0.
    return function >= OrqAgrel::FunctionCounter1 && function < OrqAgrel::FunctionCounter1 + 4
               ? function - OrqAgrel::FunctionCounter1 + 1
               : 0;
}

bool isEdge(int function)
{
    return function == OrqAgrel::FunctionEdge || function == OrqAgrel::FunctionEdgeAlarm;
}

// A counter preset: an unsigned 32-bit decimal number.
class CounterValueValidator : public QValidator
{
public:
    explicit CounterValueValidator(QObject *parent) : QValidator(parent) {}

    // Empty text is only Intermediate, so that the field can be cleared while typing.
    // QChar::isDigit also accepts digits of other scripts, hence the ASCII test. 4294967295 is
    // accepted, 4294967296 fails in toUInt and the last digit is refused.
    State validate(QString &input, int &) const override
    {
        if (input.isEmpty())
            return Intermediate;
        for (const QChar c : qAsConst(input)) {
            if (!c.isDigit() || c.unicode() > 0x7F)
                return Invalid;
        }
        bool ok = false;
        input.toUInt(&ok, 10);
        return ok ? Acceptable : Invalid;
    }
};

// Low byte first: 0x34 0x12 reads as 0x1234. `at + 1` must lie inside `b`, so callers check the
// size or rely on a binding of fixed size.
quint16 u16(const QByteArray &b, int at)
{
    return quint16(quint8(b.at(at)) | quint8(b.at(at + 1)) << 8);
}

// Writes in place, so `b` must already reach `at + 1`. Bits above the lower 16 are dropped;
// callers limit the value first.
void putU16(QByteArray &b, int at, quint32 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

QByteArray le16(quint32 v)
{
    QByteArray b(2, '\0');
    putU16(b, 0, v);
    return b;
}

// A flow rate as the record holds it: tenths, cut toward zero and limited to 16 bits.
quint32 recordRate(double rate)
{
    // Rounded to a whole number before the division: 127.6 becomes 128 and then 12, which is shown
    // again as 120. A negative rate ends as 0.
    const qint64 whole = qRound64(rate);
    return quint32(qBound<qint64>(0, whole / 10, 0xFFFF));
}

// A number field's value: an unsigned decimal number limited to 16 bits, 0 when empty.
quint32 fieldNumber(const QLineEdit *edit)
{
    // 70000 is cut to 65535. Text toUInt cannot read, also a number beyond 32 bits, gives 0.
    bool ok = false;
    const uint v = edit->text().toUInt(&ok, 10);
    return ok ? qMin<uint>(v, 0xFFFF) : 0;
}

} // namespace

// ---- Set-up ------------------------------------------------------------------------------

OrqPage::Setup OrqAgrel::setupForm()
{
    // The form comes first: the lists below are filled by looking up its widgets by name.
    ui = setUpForm<Ui::OrqAgrel>();
    m_programs = CalendarPrograms(FirstCalendar);
    // Until a record is read, the slots after counter 1's are zeros, so thresholdBytes has the
    // full record size from the start.
    m_thresholdOthers = QByteArray(ThresholdRecordSize - ThresholdSlotSize, '\0');

    // Index n in these lists stands for the widget numbered n + 1. The other methods rely on all
    // lists having Count entries in the same order.
    modeCombos = numberedChildren<QComboBox>(QStringLiteral("input%1_EvtMode"), Count);
    pullCombos = numberedChildren<QComboBox>(QStringLiteral("input%1_Pull"), Count);
    triggerCombos = numberedChildren<QComboBox>(QStringLiteral("input%1_TriggMode"), Count);
    outputCombos = numberedChildren<QComboBox>(QStringLiteral("input%1_associatedOut"), Count);
    pulseFactorEdits = numberedChildren<QLineEdit>(QStringLiteral("lineEdit_pulsefactor_input%1"), Count);
    levelLabels = numberedChildren<QLabel>(QStringLiteral("input%1_State"), Count);
    inputLabels = numberedChildren<QLabel>(QStringLiteral("label_Input%1"), Count);
    counterValueLabels = numberedChildren<QLabel>(QStringLiteral("counter%1_State"), Count);
    counterSourceLabels = numberedChildren<QLabel>(QStringLiteral("counter%1_Trigg"), Count);
    thresholdPanels = numberedChildren<WdgThresholdCfg>(QStringLiteral("wdgThreshold%1"), Count);
    thresholdLabels = numberedChildren<QLabel>(QStringLiteral("label_cnt%1Threshold"), Count);
    closeOutputBoxes = numberedChildren<QCheckBox>(QStringLiteral("checkBox_closeAssociatedOutput%1"), Count);
    maxVolumeEdits = numberedChildren<QLineEdit>(QStringLiteral("lineEdit_output%1_agrel_vol"), Count);
    outputStateLabels = numberedChildren<QLabel>(QStringLiteral("label_output%1_state"), Count);
    for (int n = 0; n < Count; ++n) {
        // From here on items are found by code, not by position, so input 1 can offer fewer
        // functions than the table. inputWord and showInputWord depend on these tags.
        ItemCodes::tag(modeCombos[n], functionTexts, Context);
        ItemCodes::tag(pullCombos[n], pullTexts, Context);
        ItemCodes::tag(triggerCombos[n], triggerTexts, Context);
    }

    // Each validator is a child of its edit and is deleted with it. Validators limit typing only:
    // setText from a binding still shows a larger value read from the device.
    for (QLineEdit *edit : qAsConst(maxVolumeEdits))
        edit->setValidator(new QIntValidator(0, MaxVolume, edit));
    for (QLineEdit *edit : qAsConst(pulseFactorEdits))
        edit->setValidator(new QIntValidator(0, MaxPulseFactor, edit));
    // A preset is an unsigned 32-bit number: "-1" must not reach the device as 4294967295.
    for (QLineEdit *edit : {ui->counter1_SetValue, ui->counter2_SetValue, ui->counter3_SetValue,
                            ui->counter4_SetValue})
        edit->setValidator(new CounterValueValidator(edit));

    ui->spinBox_Bounce->setSuffix(QStringLiteral(" ms"));
    ui->spinBox_Bounce->setMaximum(255);
    ui->spinBox_Bounce->setMinimum(5);

    // Only input 1 gets the full rule; it ends in followCounting, so input 1 needs no second
    // connection.
    connect(ui->input1_EvtMode, SIGNAL(currentIndexChanged(const QString &)), this,
            SLOT(_inputEventModeChanged(const QString &)));
    // Inputs 2 to 4 have no rule of their own; their fields follow their mode all the same.
    for (int n = 1; n < Count; ++n)
        connect(modeCombos[n], QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &OrqAgrel::followCounting);
    // pressed() carries no index, so each button has a small slot that passes its own to
    // on_toggleOutput.
    connect(ui->pushButton_toggleOutput1, SIGNAL(pressed()), this, SLOT(on_toggleOutput1()));
    connect(ui->pushButton_toggleOutput2, SIGNAL(pressed()), this, SLOT(on_toggleOutput2()));
    connect(ui->pushButton_toggleOutput3, SIGNAL(pressed()), this, SLOT(on_toggleOutput3()));
    connect(ui->pushButton_toggleOutput4, SIGNAL(pressed()), this, SLOT(on_toggleOutput4()));

    // The device has one input, one counter and one output.
    for (int i = 1; i < Count; ++i) {
        // Hidden, not removed: the parameters of inputs 2 to 4 stay bound to these widgets, which
        // go on holding their values.
        for (QWidget *w : QList<QWidget *>{inputLabels[i], modeCombos[i], pullCombos[i],
                                           triggerCombos[i], outputCombos[i], levelLabels[i],
                                           pulseFactorEdits[i], counterValueLabels[i],
                                           counterSourceLabels[i], thresholdLabels[i],
                                           thresholdPanels[i], closeOutputBoxes[i],
                                           maxVolumeEdits[i], outputStateLabels[i]})
            w->hide();
    }
    // These have no list of their own and are hidden one by one.
    for (QWidget *w : QList<QWidget *>{ui->label_counter2View, ui->label_counter3View,
                                       ui->label_counter4View, ui->counter2_SetValue,
                                       ui->counter3_SetValue, ui->counter4_SetValue, ui->output2,
                                       ui->output3, ui->output4, ui->pushButton_toggleOutput2,
                                       ui->pushButton_toggleOutput3, ui->pushButton_toggleOutput4})
        w->hide();
    counterValueLabels[0]->setText(notAvailable());
    counterSourceLabels[0]->setText(notAvailable());
    // No level is known before the first poll, and an offline page never polls.
    for (QLabel *l : qAsConst(levelLabels))
        l->setText(notAvailable());

    // Counter 1's flow-rate threshold: high and low only, within what the record holds
    // (a tenth of the rate in 16 bits); shown once input 1 counts.
    WdgThresholdCfg *panel = ui->wdgThreshold1;
    // The parts hidden here have no value of their own in the record: thresholdBytes takes the two
    // limits and the enabled state only.
    panel->hideDuration();
    panel->hideHysteresis();
    panel->hideFastSampling();
    panel->setRange(0, ThresholdMax);
    panel->setDuration(0);
    panel->hide();
    ui->label_cnt1Threshold->hide();

    Setup s = formPanels();
    // LoRaWAN class A, local and compatibility modes, no cellular item, no switching.
    s.localModes = true;
    s.compatRepeater = true;
    s.loRaSigfoxSwitch = false;
    s.radioSeesOffline = false;
    s.connectLtemSignal = true;
    // The device restarts by itself after a change of technology.
    s.restartOnTechnologyChange = false;
    s.minRevRepeat = MinRevRepeat;
    s.minRevLed = MinRevLed;
    // Large LoRaWAN frames at the full hourly rate on every revision; no Sigfox limits
    // for the switching radio module.
    s.largeFrameRev = EveryRevision;
    s.minRevFullRate = EveryRevision;
    s.sigfoxBySwitch = false;
    s.lteBranch = true;
    s.extendedLoggingId = DataLoggingExtended;
    s.pollIntervalMs = PollIntervalMs;
    // Standard::Own marks the place of the parameters that writeOwnParams adds. Entries made with
    // registeredOnly are not written from this list.
    s.standard = standardHead({
        // The record of the cellular technology: a device carries it in chunks like the
        // normal one, and files keep it under its own name.
        registeredOnly(Standard::DataLoggingExtend, DataLoggingExtended),
        ownParam(FirstInput),
        ownParam(FirstPulseFactor),
        ownParam(CountersThreshold),
        ownParam(InputBounceTime),
        {Standard::ThresholdCheckPeriod, ThresholdPeriod},
        ownParam(ThresholdDeadTime),
        // The repeat record is written whatever the technology.
        repeatFrame(Standard::AnyTechnology),
        Standard::RadioTechnology,
        Standard::Led,
        Standard::Own,
        // Written with the sensor activation, among the page's own.
        registeredOnly(Standard::VibrationBounceTime, VibrationBounceTime),
        registeredOnly(Standard::VibrationDeadTime, VibrationDeadTime),
    });
    return s;
}

// Serves the 16-bit volumes and pulse factors, low byte first. An empty field writes 0.
void OrqAgrel::bindNumberField(quint8 id, QLineEdit *edit)
{
    bind(ParamBinding(
        id, 2, [edit](const QByteArray &b) { edit->setText(QString::number(u16(b, 0))); },
        [edit]() { return le16(fieldNumber(edit)); }, edit));
}

void OrqAgrel::registerParams()
{
    // Every id gets its name and error text here, also those of the hidden rows; the bindings
    // follow further down.
    defineParam(CountersThreshold, tr("Counters threshold"),
                tr("Bad counters threshold configuration"), true);
    defineParam(FirstInput, tr("Input 1"), tr("The setting of input 1 is bad"), false);
    defineParam(FirstInput + 1, tr("Input 2"), tr("The setting of input 2 is bad"), false);
    defineParam(FirstInput + 2, tr("Input 3"), tr("The setting of input 3 is bad"), false);
    defineParam(FirstInput + 3, tr("Input 4"), tr("The setting of input 4 is bad"), false);
    defineParam(InputBounceTime, tr("Input bounce time"), tr("The Value of Bounce time is bad"),
                false);
    defineParam(ThresholdDeadTime, tr("Threshold dead time"), tr("Bad threshold dead time"), false);
    defineParam(CloseAssociatedOutput, tr("Close associated output parameter"),
                tr("Bad close associated output"), false);
    defineParam(FirstCalendar, tr("Outputs Calendar 1"), tr("Setting for the Outputs Calendar n°1"),
                true);
    defineParam(FirstCalendar + 1, tr("Outputs Calendar 2"),
                tr("Setting for the Outputs Calendar n°2"), true);
    defineParam(FirstCalendar + 2, tr("Outputs Calendar 3"),
                tr("Setting for the Outputs Calendar n°3"), true);
    defineParam(FirstCalendar + 3, tr("Outputs Calendar 4"),
                tr("Setting for the Outputs Calendar n°4"), true);
    defineParam(FirstCalendar + 4, tr("Outputs Calendar 5"),
                tr("Setting for the Outputs Calendar n°5"), true);
    defineParam(FirstCalendar + 5, tr("Outputs Calendar 6"),
                tr("Setting for the Outputs Calendar n°6"), true);
    defineParam(FirstCalendar + 6, tr("Outputs Calendar 7"),
                tr("Setting for the Outputs Calendar n°7"), true);
    defineParam(SensorActivation, tr("Sensor Activation"), tr("Bad Sensor Activation"), false);
    defineParam(FirstMaxVolume, tr("Max volume for output 1"), tr("Bad max volume for output 1"),
                false);
    defineParam(FirstMaxVolume + 1, tr("Max volume for output 2"), tr("Bad max volume for output 2"),
                false);
    defineParam(FirstMaxVolume + 2, tr("Max volume for output 3"), tr("Bad max volume for output 3"),
                false);
    defineParam(FirstMaxVolume + 3, tr("Max volume for output 4"), tr("Bad max volume for output 4"),
                false);
    defineParam(FirstPulseFactor, tr("Pulse factor for input 1"), tr("Bad pulse factor for input 1"),
                false);
    defineParam(FirstPulseFactor + 1, tr("Pulse factor for input 2"),
                tr("Bad pulse factor for input 2"), false);
    defineParam(FirstPulseFactor + 2, tr("Pulse factor for input 3"),
                tr("Bad pulse factor for input 3"), false);
    defineParam(FirstPulseFactor + 3, tr("Pulse factor for input 4"),
                tr("Bad pulse factor for input 4"), false);

    // What the controls cannot show (a function, pull or output code without item, bits
    // no field uses) goes back as read until the user changes the input.
    for (int n = 0; n < Count; ++n)
        bind(ParamBinding(
            quint8(FirstInput + n), 2,
            [this, n](const QByteArray &b) { showInputWord(n, u16(b, 0)); },
            [this, n]() { return le16(writtenInputWord(n)); }, modeCombos[n]));
    // Bound as a record because it can arrive in chunks; setValues joins these before the binding
    // sees them. The widget covers the first slot only, thresholdBytes appends the rest.
    bind(ParamBinding(
             CountersThreshold, ThresholdRecordSize,
             [this](const QByteArray &b) { showThreshold(b); }, [this]() { return thresholdBytes(); },
             ui->wdgThreshold1)
             .asRecord());

    bind(ParamBinding::bounceTime(InputBounceTime, ui->spinBox_Bounce));

    QSpinBox *period = ui->spinBox_thrPeriod;
    // Six units of the byte make a minute: 30 shows as 5, and 32 shows as 5 too. On writing, 42
    // minutes give 252; from 43 on the product passes 255 and is capped there.
    bind(ParamBinding(
        ThresholdPeriod, 1,
        [this, period](const QByteArray &b) {
            ParamBinding::showInSpin(period, quint8(b.at(0)) / PeriodUnitsPerMinute);
            // Called directly, so that the label does not depend on the spin box signalling a
            // change.
            updateInhibitionLabel();
        },
        [period]() {
            return ParamBinding::fieldBytes(qBound(0, period->value() * PeriodUnitsPerMinute, 0xFF), 1);
        },
        period));
    QSpinBox *deadTime = ui->spinBox_thrDeadTime;
    // Counts threshold check periods, not minutes; updateInhibitionLabel shows the product.
    bind(ParamBinding(
        ThresholdDeadTime, 1,
        [this, deadTime](const QByteArray &b) {
            ParamBinding::showInSpin(deadTime, quint8(b.at(0)));
            updateInhibitionLabel();
        },
        [deadTime]() { return ParamBinding::fieldBytes(deadTime->value(), 1); }, deadTime));

    // Bits 0 to 3 belong to the boxes, bits 4 to 7 are kept in m_closeOthers. 0xA1 ticks the first
    // box; unticking it writes 0xA0. Before anything is read, the upper bits are whatever
    // m_closeOthers starts with.
    bind(ParamBinding(
        CloseAssociatedOutput, 1,
        [this](const QByteArray &b) {
            const quint8 mask = quint8(b.at(0));
            for (int n = 0; n < Count; ++n)
                closeOutputBoxes[n]->setChecked((mask >> n) & 1);
            m_closeOthers = mask & 0xF0;
        },
        [this]() {
            quint8 mask = m_closeOthers;
            for (int n = 0; n < Count; ++n)
                mask |= closeOutputBoxes[n]->isChecked() ? quint8(1u << n) : 0;
            return QByteArray(1, char(mask));
        },
        ui->checkBox_closeAssociatedOutput1));

    // Only the dead time of the vibration group is bound. Its bounce time and the sensor
    // activation share one check box, so decodeVibration and the two vibration encoders treat them
    // together.
    bind(ParamBinding::spin(VibrationDeadTime, 2, ui->deadTimeSpinBox));
    for (int n = 0; n < Count; ++n) {
        bindNumberField(quint8(FirstMaxVolume + n), maxVolumeEdits[n]);
        bindNumberField(quint8(FirstPulseFactor + n), pulseFactorEdits[n]);
    }
}

void OrqAgrel::hideControls()
{
    // followCounting is needed here because the fields must match the modes even if no mode has
    // signalled a change yet.
    ui->toolBox_2->setCurrentWidget(ui->counters_view);
    followCounting();
}

// ---- Codecs ------------------------------------------------------------------------------

quint16 OrqAgrel::inputWord(int n) const
{
    // Builds the word from what the combos show, without regard to the word read; writtenInputWord
    // adds that. An index out of range gives 0.
    if (n < 0 || n >= Count)
        return 0;
    // An item without code, or no item, gives 0 in its field.
    quint16 word = 0;
    // The item codes already stand at their bit positions, so they are combined without shifting.
    // Counter 1 (3), Up (0x10), Rising (0x40) and output 1 (0x0100) give 0x0153.
    for (const QComboBox *combo : {modeCombos[n], pullCombos[n], triggerCombos[n]}) {
        const int code = ItemCodes::current(combo);
        // Skips a missing code as well: a negative number cast to 16 bits would set bits of every
        // field.
        if (code > 0)
            word |= quint16(code);
    }
    const int output = outputCombos[n]->currentIndex();
    // The item index is the output number and goes to the high byte; item 0 leaves that field 0.
    if (output >= 1 && output <= 4)
        word |= quint16(output << 8);
    return word;
}

// The word to send: the word read, with only those fields replaced whose combo shows another item
// than right after reading. Before any reading it is simply what the combos show.
quint16 OrqAgrel::writtenInputWord(int n) const
{
    const quint16 shown = inputWord(n);
    if (n < 0 || n >= Count || !m_heldInputs[n].on)
        return shown;
    const HeldWord &held = m_heldInputs[n];
    // Masks, combos and the held items use one order: function, pull, trigger, output.
    // showInputWord stores the items in it and followCounting picks the output as item 3, so a
    // change of order has to be made in all three places.
    const quint16 masks[] = {FunctionMask, PullMask, TriggerMask, OutputMask};
    const QComboBox *combos[] = {modeCombos[n], pullCombos[n], triggerCombos[n], outputCombos[n]};
    quint16 word = held.word;
    for (int f = 0; f < 4; ++f) {
        // With 0x0553 held, output 5 has no item and shows none. Changing only the pull to Down
        // gives 0x0563: the output number survives although the page cannot show it.
        if (combos[f]->currentIndex() != held.items[f])
            word = quint16((word & ~masks[f]) | (shown & masks[f]));
    }
    return word;
}

// Goes through the binding, so it gives the same bytes as a normal write. An index out of range
// yields a placeholder with id 0.
OrqParam OrqAgrel::encodeInput(int n) const
{
    if (n < 0 || n >= Count)
        return OrqParam(0, quint8(0));
    return bound(quint8(FirstInput + n));
}

void OrqAgrel::showInputWord(int n, quint16 word)
{
    // Selecting the mode runs the connected slots, and the page may be gone when they return; no
    // member may be touched before the check.
    QPointer<OrqAgrel> self(this);
    const int function = word & FunctionMask;
    // Input 1 offers only counter 1: another counter leaves the combo without item.
    // A field no item stands for shows none: an item left from before would look
    // chosen, and taking it again would write nothing.
    ItemCodes::select(modeCombos[n], function);
    if (!self)
        return;
    // Fields are selected by their masked bits in place, as the item codes are stored unshifted.
    ItemCodes::select(pullCombos[n], word & PullMask);
    ItemCodes::select(triggerCombos[n], word & TriggerMask);
    const int output = (word & OutputMask) >> 8;
    // Index 0 to 4 is the output number itself; a higher number has no item and clears the combo.
    outputCombos[n]->setCurrentIndex(output <= 4 ? output : -1);
    // Stored last, from what the combos really show, since that is what writtenInputWord compares
    // with. The slots run by the mode change above still saw the former word, which is why
    // setValues calls followCounting once more at the end.
    m_heldInputs[n] = {true, word,
                       {modeCombos[n]->currentIndex(), pullCombos[n]->currentIndex(),
                        triggerCombos[n]->currentIndex(), outputCombos[n]->currentIndex()}};
}

int OrqAgrel::decodeInput(const OrqParam &param)
{
    // The id minus the base gives the row; a smaller id gives a negative number and is refused
    // like one past the last input.
    const int n = param.param() - FirstInput;
    if (n < 0 || n >= Count)
        return -1;
    // Anything but a plain value of two bytes is ignored, so the word held and the combos stay as
    // they were.
    if (!isPlain(param, 2)) {
        qCWarning(lcRail) << "input" << n + 1 << "setting of" << param.size() << "bytes ignored";
        return -1;
    }
    showInputWord(n, u16(param.data(), 0));
    return 0;
}

// Builds counter 1's slot from the panel and appends the other slots as read. A high limit of 250
// is stored as 25 in bytes 0 and 1, the low one goes to bytes 2 and 3, and byte 4 is the enable
// flag.
QByteArray OrqAgrel::thresholdBytes() const
{
    QByteArray record(ThresholdSlotSize, '\0');
    const WdgThresholdCfg *panel = ui->wdgThreshold1;
    // A disabled threshold leaves the whole slot zero, limits included.
    if (panel->isThresholdEnabled()) {
        putU16(record, 0, recordRate(panel->high()));
        putU16(record, 2, recordRate(panel->low()));
        record[4] = 1;
    }
    return record + m_thresholdOthers;
}

OrqParam OrqAgrel::encodeCountersThreshold() const
{
    return bound(CountersThreshold);
}

void OrqAgrel::showThreshold(const QByteArray &record)
{
    // Keeps everything behind the first slot for thresholdBytes. `record` has to hold at least the
    // five bytes read below.
    m_thresholdOthers = record.mid(ThresholdSlotSize);
    // The reverse of recordRate: 25 is shown as 250. The units digit is lost in the record, so a
    // rate of 128 comes back as 120.
    const double high = double(u16(record, 0)) * 10;
    const double low = double(u16(record, 2)) * 10;
    // Limits that contradict each other are kept by the panel as read.
    ui->wdgThreshold1->setThreshold(high, low, 0, quint8(record.at(4)), 0, false);
}

// Takes a whole or partial record. It is laid over the current one, so bytes it does not carry
// keep their value. Empty data and other ids return -1.
int OrqAgrel::decodeCountersThreshold(const OrqParam &param)
{
    if (param.param() != CountersThreshold || param.data().isEmpty())
        return -1;
    showThreshold(laidOverThreshold(encodeCountersThreshold().data(), param));
    return 0;
}

QByteArray OrqAgrel::laidOverThreshold(const QByteArray &record, const OrqParam &param)
{
    // Bytes past the record are no slot of this device: left out.
    return mergeBuffered(OrqParam(CountersThreshold, record), param).left(ThresholdRecordSize);
}

// Returns 0 when m_programs took the parameter, -1 otherwise, like the other decoders.
int OrqAgrel::decodeCalendarProgram(const OrqParam &param)
{
    return m_programs.decode(param) ? 0 : -1;
}

// ---- Parameters --------------------------------------------------------------------------

void OrqAgrel::setValues(QList<OrqParam> &params)
{
    // The threshold record's entries (chunks, a short or plain record) are laid over
    // the record held, in list order, and taken as one whole record.
    QList<OrqParam> list;
    // `record` collects the threshold pieces; `at` is the place of their single entry in `list`,
    // -1 as long as none was met.
    QByteArray record;
    int at = -1;
    for (const OrqParam &p : qAsConst(params)) {
        // Everything else passes through in its order, also an empty threshold entry, which has no
        // bytes to merge.
        if (p.param() != CountersThreshold || p.data().isEmpty()) {
            list << p;
            continue;
        }
        if (at < 0) {
            at = list.size();
            // The first piece starts from the record the page would write now, so pieces that do
            // not cover it all leave the remaining bytes as they are. Pushing `p` only reserves
            // the place; the merged record replaces it after the loop.
            record = bound(CountersThreshold).data();
            list << p;
        }
        record = laidOverThreshold(record, p);
    }
    if (at >= 0)
        list[at] = OrqParam(CountersThreshold, record, quint8(0));
    // Cleared before the values are handed out and set by decodeVibration, so a load without
    // vibration values leaves the remembered state below alone.
    m_vibrationRead = false;
    // Gets the merged copy; the caller's `params` is not altered.
    OrqPage::setValues(list);
    // The words read say which inputs count.
    followCounting();
    if (m_vibrationRead) {
        // Taken only after all values are in: the bounce time and the activation both set this
        // box, and the later one decides. The encoders compare with this final state to tell
        // whether the user changed something.
        m_vibrationShownChecked = ui->vibration_groupBox->isChecked();
        m_vibrationShownBounce = ui->bounceTimeSpinBox->value();
    }
}

// Sorts the remaining values by id: radio technology, the two vibration values, then the calendar
// ids. What nobody takes is only logged.
void OrqAgrel::decodeValue(const OrqParam &param)
{
    const quint8 id = param.param();
    switch (id) {
    case RadioTechnology:
        // A radio module that does not switch technology: shown, not remembered.
        if (isPlain(param, 1))
            ui->widgetRadioCfg->setRadioTechnology(param.toU8());
        return;
    case VibrationBounceTime:
    case SensorActivation:
        decodeVibration(param);
        return;
    default:
        break;
    }
    // The calendar ids are asked from m_programs rather than listed as cases, so their range is
    // kept in one place.
    if (m_programs.owns(id)) {
        decodeCalendarProgram(param);
        return;
    }
    qCDebug(lcRail) << "parameter" << id << "of" << param.size() << "bytes not taken";
}

// Shows one of the two vibration values and keeps its raw form for writing back. A value of the
// wrong size changes nothing, not even m_vibrationRead.
void OrqAgrel::decodeVibration(const OrqParam &param)
{
    const bool bounce = param.param() == VibrationBounceTime;
    if (!isPlain(param, bounce ? 2 : 1)) {
        qCWarning(lcRail) << "vibration parameter" << param.param() << "of" << param.size()
                          << "bytes ignored";
        return;
    }
    // A bounce time of 0 means that vibration is off. The spin box then keeps its number, so that
    // ticking the box again offers a usable time.
    if (bounce) {
        const quint16 ms = u16(param.data(), 0);
        if (ms != 0)
            ParamBinding::showInSpin(ui->bounceTimeSpinBox, ms);
        ui->vibration_groupBox->setChecked(ms != 0);
        m_vibrationBounceRead = param.data();
    } else {
        ui->vibration_groupBox->setChecked(param.toU8() & VibrationBit);
        m_sensorActivationRead = param.toU8();
    }
    // Tells setValues to record the box and the bounce time as shown.
    m_vibrationRead = true;
}

// Returns the bytes read as long as neither the box nor the time has changed. If 0 ms was read and
// the activation bit then ticked the box, an untouched page writes 0 again and not the number left
// in the spin box.
OrqParam OrqAgrel::vibrationBounceParam() const
{
    const bool on = ui->vibration_groupBox->isChecked();
    const int ms = ui->bounceTimeSpinBox->value();
    if (!m_vibrationBounceRead.isEmpty() && on == m_vibrationShownChecked
        && ms == m_vibrationShownBounce)
        return OrqParam(VibrationBounceTime, m_vibrationBounceRead);
    // Switched off is written as a time of 0.
    return OrqParam(VibrationBounceTime, le16(on ? quint32(ms) : 0));
}

OrqParam OrqAgrel::sensorActivationParam() const
{
    const bool on = ui->vibration_groupBox->isChecked();
    // A negative m_sensorActivationRead stands for nothing read; then only the vibration bit is
    // written.
    if (m_sensorActivationRead >= 0 && on == m_vibrationShownChecked)
        return OrqParam(SensorActivation, quint8(m_sensorActivationRead));
    // Other sensors' bits stay as read.
    const quint8 others = m_sensorActivationRead >= 0 ? quint8(m_sensorActivationRead & ~VibrationBit) : 0;
    // With 0x05 read, unticking the box clears 0x04 and writes 0x01.
    return OrqParam(SensorActivation, quint8(others | (on ? VibrationBit : 0)));
}

void OrqAgrel::writeOwnParams()
{
    // Calendar programs are numbered from 1 here, unlike the rows of the form.
    for (int k = 1; k <= CalendarPrograms::Count; ++k)
        addParam(m_programs.encode(k, true));
    // Only output 1's volume is written, as the device has a single output; those of outputs 2 to
    // 4 are bound but not sent from here.
    addParam(bound(FirstMaxVolume));
    addParam(bound(CloseAssociatedOutput));
    // Bounce time and activation take the same check box into account, so a change of it reaches
    // the device in both.
    addParam(vibrationBounceParam());
    addParam(bound(VibrationDeadTime));
    addParam(sensorActivationParam());
}

// ---- Rules -------------------------------------------------------------------------------

void OrqAgrel::releaseCounter()
{
    // m_counterInUse is 1 to 4, or 0 for none, which makes k -1 and ends the method. It is reset
    // first, so a second call does nothing.
    const int k = m_counterInUse - 1;
    m_counterInUse = 0;
    if (k < 0 || k >= Count)
        return;
    thresholdPanels[k]->hide();
    thresholdLabels[k]->hide();
    thresholdPanels[k]->setDuration(0);
    closeOutputBoxes[k]->hide();
    counterSourceLabels[k]->setText(notAvailable());
    counterValueLabels[k]->setText(notAvailable());
}

// Reacts to the function of input 1. The text passed in is ignored: the item's code is read from
// the combo, which does not depend on the language.
void OrqAgrel::_inputEventModeChanged(const QString &)
{
    // Before the new counter is shown: otherwise switching from one counter to another would leave
    // both panels visible.
    releaseCounter();
    const int function = ItemCodes::current(ui->input1_EvtMode);
    if (counterOf(function) > 0) {
        const int k = counterOf(function);
        if (k >= 1 && k <= Count) {
            // Remembered for releaseCounter, which can no longer ask the combo for the previous
            // function.
            m_counterInUse = quint8(k);
            thresholdPanels[k - 1]->show();
            thresholdLabels[k - 1]->show();
            closeOutputBoxes[k - 1]->show();
            counterSourceLabels[k - 1]->setText(ui->label_Input1->text());
        }
    }
    // After the counter is settled, since the output and pulse factor fields of the input depend
    // on the same function.
    followCounting();

    // A counting input logs its volume; an edge input one byte, without data logging.
    WdgDataLoggingCfg *logging = ui->widgetDataLoggingCfg;
    // Starts from an empty, disabled panel each time, so channels do not add up over repeated mode
    // changes. Disable ends here, with no channel.
    logging->setEnabled(false);
    logging->wayClear();
    if (counterOf(function) > 0) {
        // Four bytes a sample, the size of the 32-bit volume.
        logging->wayAdd(4);
        logging->setEnabled(true);
    } else if (isEdge(function)) {
        logging->wayAdd(1);
    }
}

// Enables the output and pulse factor of each counting input and puts those of the others back to
// what was read. Called after a mode change, after a load and when the page is first arranged.
void OrqAgrel::followCounting()
{
    for (int n = 0; n < Count; ++n) {
        // Judged by the word that would be written, not by the combo: if input 1 was read with
        // Counter 2, its combo shows no item, yet the input counts and its fields stay enabled.
        const bool counts = counterOf(writtenInputWord(n) & FunctionMask) > 0;
        outputCombos[n]->setEnabled(counts);
        pulseFactorEdits[n]->setEnabled(counts);
        if (counts)
            continue;
        // A greyed field shows and writes what the device holds, whatever was typed in it
        // while the input counted.
        reshowBound(quint8(FirstPulseFactor + n));
        const HeldWord &held = m_heldInputs[n];
        // Item 3 of the held ones is the output. Showing it again makes writtenInputWord treat the
        // field as unchanged, so the output bits go back as read.
        if (held.on && outputCombos[n]->currentIndex() != held.items[3])
            outputCombos[n]->setCurrentIndex(held.items[3]);
    }
}

// The dead time is a number of check periods: a period of 10 minutes and a dead time of 3 give
// "(30 min)".
void OrqAgrel::updateInhibitionLabel()
{
    ui->label_thrDeadTimeMin->setText(
        tr("(%1 min)").arg(ui->spinBox_thrPeriod->value() * ui->spinBox_thrDeadTime->value()));
}

// setupForm has no connect() for this slot; its name follows Qt's on_object_signal pattern and has
// to match the spin box's name.
void OrqAgrel::on_spinBox_thrPeriod_valueChanged(int)
{
    updateInhibitionLabel();
}

void OrqAgrel::on_spinBox_thrDeadTime_valueChanged(int)
{
    updateInhibitionLabel();
}

// ---- Schedule dialog ---------------------------------------------------------------------

void OrqAgrel::on_pushButton_cfgOutCalendar_clicked()
{
    // One output, numbered 1, is offered although the form has four rows.
    const QVector<OutCalendarEntry> outputs{{tr("Output 1"), 1}};
    dlgOutCalendarCfg *dialog = m_programs.createDialog(this, tr("Output schedule"), outputs, false,
                                                        tr("Valves to open"), QString());
    // Stored before the dialog runs, because outCalendarDialog_closed falls back on it.
    m_dialog = dialog;
    execCalendarDialog(dialog);
}

void OrqAgrel::outCalendarDialog_closed(int result)
{
    // The sender is used when it is the dialog; when the slot is called another way, sender()
    // gives no dialog and the stored one stands in.
    auto *dialog = qobject_cast<dlgOutCalendarCfg *>(sender());
    m_programs.dialogClosed(dialog ? dialog : m_dialog.data(), result);
}

// ---- Actions -----------------------------------------------------------------------------

void OrqAgrel::on_toggleOutput1()
{
    on_toggleOutput(0);
}

void OrqAgrel::on_toggleOutput2()
{
    on_toggleOutput(1);
}

void OrqAgrel::on_toggleOutput3()
{
    on_toggleOutput(2);
}

void OrqAgrel::on_toggleOutput4()
{
    on_toggleOutput(3);
}

// Switches one output by sending the mask of all of them, so the others have to be carried along
// from m_outputMask. Does nothing offline or while the page admits no action.
void OrqAgrel::on_toggleOutput(quint8 outputIndex)
{
    if (outputIndex >= Count || isOffline() || !admitsAction())
        return;
    const quint8 bit = quint8(1u << outputIndex);
    // The direction follows the text the user sees. A label without a known state does not contain
    // "Opened", so the first press asks for opening.
    const bool opened =
        outputStateLabels[outputIndex]->text().contains(QLatin1String("Opened"), Qt::CaseInsensitive);
    // With only output 1 open the mask is 1: pressing its button sends 0, pressing that of output
    // 2 would send 3.
    const quint8 mask = opened ? quint8(m_outputMask & ~bit) : quint8(m_outputMask | bit);
    // The page may be closed during the exchange, so `self` is checked before any member is used.
    QPointer<OrqAgrel> self(this);
    setOutputs(mask);
    // What the device took is the base of the next toggle, before any poll.
    if (self && lastExchangeTaken())
        showOutputs(mask);
}

void OrqAgrel::showOutputs(quint8 mask)
{
    m_outputMask = mask;
    // The two words are not translated because on_toggleOutput searches the label for "Opened";
    // changing them here would break the toggle.
    for (int n = 0; n < Count; ++n)
        outputStateLabels[n]->setText((m_outputMask >> n) & 1 ? QStringLiteral("Opened")
                                                               : QStringLiteral("Closed"));
}

// Sends each counter whose field holds a number its new value, one command after the other.
void OrqAgrel::on_pushButton_resetCounter_clicked()
{
    if (isOffline() || !admitsAction())
        return;
    const QLineEdit *fields[] = {ui->counter1_SetValue, ui->counter2_SetValue,
                                 ui->counter3_SetValue, ui->counter4_SetValue};
    // Lives until the method returns and so spans all the commands, not just the first.
    const BusyGuard busy(this);
    QPointer<OrqAgrel> self(this);
    for (int n = 1; n <= Count; ++n) {
        bool ok = false;
        // An empty field fails the conversion and is passed over; a typed 0 is a valid preset and
        // is sent.
        const quint32 value = fields[n - 1]->text().toUInt(&ok, 10);
        // A field without an unsigned number leaves its counter alone.
        if (!ok)
            continue;
        // Counters are numbered from 1 in the command, the fields from 0. The page may be closed
        // during the exchange, hence the check before the next round.
        setCounter(quint8(n), value);
        if (!self)
            return;
    }
}

// ---- Live values -------------------------------------------------------------------------

void OrqAgrel::readLiveValues()
{
    // Three reads in a row: levels, counters, outputs. The page can be closed during each, so
    // every result is checked before a widget is touched.
    QPointer<OrqAgrel> self(this);
    QByteArray data;
    Live result = readLive(LiveLevels, 1, &data);
    if (result == Live::Gone)
        return;
    if (result == Live::Ok) {
        // The level means something only for an edge function; a counting or disabled input shows
        // it as not available. Bit 0 is input 1.
        const bool edge = isEdge(ItemCodes::current(ui->input1_EvtMode));
        ui->input1_State->setText(!edge ? notAvailable()
                                        : (quint8(data.at(0)) & 1) ? tr("Up") : tr("Down"));
    } else {
        // A failed level read clears the levels, as an old one could be taken for current. A
        // failed counter read below leaves the last volume in place.
        for (QLabel *l : qAsConst(levelLabels))
            l->setText(notAvailable());
    }

    result = readLive(LiveCounters, 16, &data);
    if (result == Live::Gone)
        return;
    if (result == Live::Ok) {
        // Only the first 4 of the 16 bytes are used, the value of the first counter, as the device
        // has one.
        const quint32 volume = OrqParam(0, data.left(4)).toU32();
        // Without a counting function k is 0 and the first label says not available, even though a
        // value was read.
        const int k = counterOf(ItemCodes::current(ui->input1_EvtMode));
        if (k >= 1 && k <= Count)
            counterValueLabels[k - 1]->setText(QString::number(volume));
        else
            counterValueLabels[0]->setText(notAvailable());
    }

    const QByteArray outputs = readOutputs();
    // readOutputs returns only data, so `self` has to tell whether the page still exists. A reply
    // of another size leaves the states and the mask of the next toggle unchanged.
    if (!self || outputs.size() != 1)
        return;
    showOutputs(quint8(outputs.at(0)));
}
