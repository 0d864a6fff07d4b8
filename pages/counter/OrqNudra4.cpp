/*
 * Shows and writes the settings of a device with four inputs and reads its counters live.
 * InputByte, which the one-input page uses too, turns one configuration byte into three combos and
 * back, and holds a field the combos cannot show until they change. The page's slots tie a counter
 * to the input that chose it and set threshold panels, labels and logging ways from that. Older
 * devices also have a 20-byte threshold record, rebuilt from the panels and compared slot by slot
 * with what was read. setValues puts the input parameters first, because a mode change can reset a
 * threshold.
 */
#include "pages/counter/OrqNudra4.h"

#include <QComboBox>
#include <QGroupBox>
#include <QCoreApplication>
#include <QLabel>
#include <QStandardItemModel>
#include <QLineEdit>

#include "ui_OrqNudra4.h"

#include "link/LogCategories.h"
#include "widgets/ItemCodes.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgGeneralCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"

#include <algorithm>
#include <cmath>

namespace {
// System sub-command that presets a counter.
const quint8 SubCommandCounterSet = 0x11;
// Four counters of four bytes each.
const int CounterAnswerSize = 16;

// Items that one input at a time may show.
const char *const ExclusiveItems[] = {
    QT_TRANSLATE_NOOP("OrqNudra4", "Counter 1"), QT_TRANSLATE_NOOP("OrqNudra4", "Counter 2"),
    QT_TRANSLATE_NOOP("OrqNudra4", "Counter 3"), QT_TRANSLATE_NOOP("OrqNudra4", "Counter 4"),
    QT_TRANSLATE_NOOP("OrqNudra4", "Wirecut"),
};

const char *const AnalogWord = "Analog";
} // namespace

// ---- Input configuration byte ----------------------------------------------------------

OrqNudra4::InputByte::InputByte(quint8 id, QComboBox *mode, QComboBox *pull, QComboBox *trigger,
                                const char *context, Rules rules)
    : m_id(id), m_mode(mode), m_pull(pull), m_trigger(trigger), m_rules(rules)
{
    tagItems(mode, pull, trigger, context, rules);
    // Any change of a combo, the user's or a later decoding's, drops what it held.
    const auto drop = [this](QComboBox *combo, Held *held) {
        // The inner lambda keeps a pointer into this object, so an InputByte must stay at one
        // address while it is connected; the pages hold theirs by unique_ptr.
        if (combo)
            m_connections << QObject::connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged),
                                              combo, [held](int) { held->on = false; });
    };
    drop(m_mode, &m_heldMode);
    drop(m_pull, &m_heldPull);
    drop(m_trigger, &m_heldEdge);
}

// The combos are the context of these connections and can outlive this object. Without the
// disconnect a later index change would write through a dangling Held pointer.
OrqNudra4::InputByte::~InputByte()
{
    for (const QMetaObject::Connection &c : qAsConst(m_connections))
        QObject::disconnect(c);
}

// Gives the item text of a mode code, or null where the rules have no item for it. tagItems and
// decode both ask here, so the codes put on the items and the codes decode tries to select agree.
const char *OrqNudra4::InputByte::modeText(quint8 mode, Rules rules)
{
    if (rules == Rules::Nudra1) {
        switch (mode) {
        case ModeEdge:
            return QT_TRANSLATE_NOOP("OrqNudra1", "Edge");
        case ModeCounter1:
            return QT_TRANSLATE_NOOP("OrqNudra1", "Counter");
        default:
            return nullptr;
        }
    }
    switch (mode) {
    case ModeDisable:
        return QT_TRANSLATE_NOOP("OrqNudra4", "Disable");
    case ModeEdge:
        return QT_TRANSLATE_NOOP("OrqNudra4", "Edge");
    case ModeCounter1:
    case ModeCounter2:
    case ModeCounter3:
    case ModeCounter4:
        // The subtraction needs the four counter codes to be consecutive and the table to begin
        // with the counters: ModeCounter3 gives index 2, the text of counter 3. Wirecut follows
        // them at index 4.
        return ExclusiveItems[mode - ModeCounter1];
    case ModeAnalog:
        return rules == Rules::Omnix ? AnalogWord : nullptr;
    case ModeWirecut:
        return ExclusiveItems[4];
    default:
        return nullptr;
    }
}

// Null marks a pull code without an item; decode then empties the combo instead of leaving an
// older pull on show.
const char *OrqNudra4::InputByte::pullText(quint8 pull)
{
    switch (pull) {
    case PullUp:
        return QT_TRANSLATE_NOOP("OrqNudra4", "Up");
    case PullDown:
        return QT_TRANSLATE_NOOP("OrqNudra4", "Down");
    case PullHiZ:
        return QT_TRANSLATE_NOOP("OrqNudra4", "Hi-Z");
    default:
        return nullptr;
    }
}

// EdgeNone has no text: decode empties the combo for it and edgeOf turns the empty combo back into
// EdgeNone, so it comes through a read and a write without being held.
const char *OrqNudra4::InputByte::edgeText(quint8 edge)
{
    switch (edge) {
    case EdgeRising:
        return QT_TRANSLATE_NOOP("OrqNudra4", "Rising");
    case EdgeFalling:
        return QT_TRANSLATE_NOOP("OrqNudra4", "Falling");
    case EdgeBoth:
        return QT_TRANSLATE_NOOP("OrqNudra4", "Rising/falling");
    default:
        return nullptr;
    }
}

const char *OrqNudra4::InputByte::kindText(quint8 kind)
{
    switch (kind) {
    case Analog4to20mA:
        return "Analog 4-20 mA";
    case Analog0to10V:
        return "Analog 0-10 V";
    case Analog0to100Pct:
        return "Analog 0-100 %";
    default:
        return nullptr;
    }
}

void OrqNudra4::InputByte::tagItems(QComboBox *mode, QComboBox *pull, QComboBox *trigger,
                                    const char *context, Rules rules)
{
    QVector<ItemCodes::Entry> modes;
    for (quint8 m = ModeDisable; m <= ModeWirecut; ++m) {
        if (const char *text = modeText(m, rules))
            modes.append({m, text});
    }
    // The code of these items is mode and kind together, so one selection settles the whole byte.
    if (rules == Rules::Omnix) {
        for (quint8 kind : {Analog4to20mA, Analog0to10V, Analog0to100Pct})
            modes.append({ModeAnalog | kind, kindText(kind)});
    }
    ItemCodes::tag(mode, modes.constData(), modes.size(), context);
    const ItemCodes::Entry pulls[] = {{PullUp, pullText(PullUp)},
                                      {PullDown, pullText(PullDown)},
                                      {PullHiZ, pullText(PullHiZ)}};
    ItemCodes::tag(pull, pulls, context);
    const ItemCodes::Entry edges[] = {{EdgeBoth, edgeText(EdgeBoth)},
                                      {EdgeRising, edgeText(EdgeRising)},
                                      {EdgeFalling, edgeText(EdgeFalling)}};
    ItemCodes::tag(trigger, edges, context);
}

int OrqNudra4::InputByte::modeCode(const QComboBox *mode)
{
    return ItemCodes::current(mode);
}

// An empty combo still has to give a field that can be written, and counts as Disable. Callers
// that must tell an empty combo from a chosen Disable use modeCode, which passes the negative code
// on.
quint8 OrqNudra4::InputByte::modeOf(const QComboBox *mode)
{
    const int code = ItemCodes::current(mode);
    return code >= 0 ? quint8(code) : quint8(ModeDisable);
}

// An empty combo counts as Hi-Z. On older devices, where hideControls removes that item, a Hi-Z
// field therefore comes back unchanged through the empty combo.
quint8 OrqNudra4::InputByte::pullOf(const QComboBox *pull)
{
    const int code = ItemCodes::current(pull);
    return code >= 0 ? quint8(code) : quint8(PullHiZ);
}

quint8 OrqNudra4::InputByte::edgeOf(const QComboBox *trigger)
{
    const int code = ItemCodes::current(trigger);
    return code >= 0 ? quint8(code) : quint8(EdgeNone);
}

// Counts from 1, with 0 for no counter: ModeCounter2 gives 2, Edge or an empty combo gives 0. The
// page subtracts 1 to index its lists.
int OrqNudra4::InputByte::counterOf(const QComboBox *mode)
{
    const int code = ItemCodes::current(mode);
    return code >= ModeCounter1 && code <= ModeCounter4 ? code - ModeCounter1 + 1 : 0;
}

// Joins the fields, taking each from its hold while that is on and from the combo otherwise. The
// mode bit that the one-input rules do not show is added back even after the user has picked
// another mode.
quint8 OrqNudra4::InputByte::value() const
{
    const quint8 mode = m_heldMode.on ? m_heldMode.value : quint8(modeOf(m_mode) | m_unshownMode);
    // An analog byte is whole: its upper bits are the kind, not pull and edge.
    if (m_rules == Rules::Omnix && (mode & ModeMask) == ModeAnalog)
        return mode;
    const quint8 pull = m_heldPull.on ? m_heldPull.value : pullOf(m_pull);
    const quint8 edge = m_heldEdge.on ? m_heldEdge.value : edgeOf(m_trigger);
    return quint8(mode | pull | edge);
}

OrqParam OrqNudra4::InputByte::encode() const
{
    return OrqParam(m_id, value());
}

// Selects the items for the fields of the byte, then holds what the combos could not take. Returns
// -1 only for an analog kind without an item; encode still gives that byte back until a combo
// changes.
int OrqNudra4::InputByte::decode(quint8 byte)
{
    int result = 0;
    const quint8 mode = byte & ModeMask;
    const quint8 pull = byte & PullMask;
    const quint8 edge = byte & EdgeMask;

    if (m_rules == Rules::Omnix && mode == ModeAnalog) {
        // The generic item, where there is one, then the kind's. An item the combo does
        // not hold (removed for older firmware) leaves it empty.
        ItemCodes::select(m_mode, ModeAnalog);
        if (kindText(byte & KindMask))
            ItemCodes::select(m_mode, byte);
        else
            result = -1;
        // An analog byte has no pull or edge. The holds are cleared by hand because these two
        // combos are not touched here, so no signal would drop what an earlier byte left.
        m_heldPull.on = false;
        m_heldEdge.on = false;
        holdWhereNotShown(byte);
        return result;
    }

    // A field without an item shows none: what the combos show is what is written.
    // The one-input monitor reads bits 0-2 of the mode.
    const quint8 shownMode = m_rules == Rules::Nudra1 ? byte & 0x07 : mode;
    // Under the one-input rules, a byte whose low four bits are 9 looks for the item of code 1 (9
    // & 0x07), and the 8 is kept in m_unshownMode below.
    ItemCodes::select(m_mode, modeText(shownMode, m_rules) ? shownMode : -1);
    ItemCodes::select(m_pull, pullText(pull) ? pull : -1);
    ItemCodes::select(m_trigger, edgeText(edge) ? edge : -1);

    holdWhereNotShown(byte);
    return result;
}

void OrqNudra4::InputByte::holdWhereNotShown(quint8 byte)
{
    // Kept after the selections above, whose change signals drop what was held.
    const bool analog = m_rules == Rules::Omnix && (byte & ModeMask) == ModeAnalog;
    const quint8 mode = analog ? byte : quint8(byte & ModeMask);
    // The one-input monitor shows bits 0-2 of the mode only.
    m_unshownMode = m_rules == Rules::Nudra1 ? quint8(byte & 0x08) : 0;
    const quint8 shownMode = quint8(modeOf(m_mode) | m_unshownMode);
    // Compares what the combo would give back with what was read. When they are equal the combo
    // alone carries the field; when they differ the hold is on until the next index change of that
    // combo.
    m_heldMode = {shownMode != mode, mode};
    if (analog)
        return;
    const quint8 pull = byte & PullMask;
    m_heldPull = {pullOf(m_pull) != pull, pull};
    const quint8 edge = byte & EdgeMask;
    m_heldEdge = {edgeOf(m_trigger) != edge, edge};
    if (m_heldMode.on || m_heldPull.on || m_heldEdge.on)
        qCDebug(lcCounter) << "input" << m_id << "byte" << Qt::hex << byte
                           << "kept as read where the combos cannot show it";
}

// Keeps each counter, and Wirecut, to one input: the sender's new choice is disabled in the other
// combos, and a code that no combo shows any more is enabled in all of them. If input 2 goes from
// Counter 3 to Edge, Counter 3 can be picked again everywhere.
void OrqNudra4::InputByte::applyExclusiveItems(const QList<QComboBox *> &modeCombos,
                                               const QComboBox *sender)
{
    const auto setSelectable = [](QComboBox *combo, int code, bool on) {
        // Single items can be disabled only through the QStandardItemModel that a QComboBox has by
        // default. A combo without the item, such as one removed for an older device, is passed
        // over.
        const int index = ItemCodes::itemOf(combo, code);
        auto *model = qobject_cast<QStandardItemModel *>(combo->model());
        if (index < 0 || !model || !model->item(index))
            return;
        model->item(index)->setEnabled(on);
    };

    const int chosen = ItemCodes::current(sender);
    for (int code : {ModeCounter1, ModeCounter2, ModeCounter3, ModeCounter4, ModeWirecut}) {
        if (chosen == code) {
            for (QComboBox *combo : modeCombos) {
                if (combo && combo != sender)
                    setSelectable(combo, code, false);
            }
            continue;
        }
        bool shown = false;
        for (QComboBox *combo : modeCombos)
            shown = shown || (combo && ItemCodes::current(combo) == code);
        // Another input still uses this code, so its items stay as they are.
        if (shown)
            continue;
        for (QComboBox *combo : modeCombos) {
            if (combo)
                setSelectable(combo, code, true);
        }
    }
}

bool OrqNudra4::InputByte::showCounters(const QByteArray &answer,
                                        const QList<QComboBox *> &modeCombos,
                                        const QList<QLabel *> &labels, const QString &na)
{
    // An answer of another size leaves the labels with their last texts.
    if (answer.size() != CounterAnswerSize)
        return false;
    const int positions = qMin(qMin(modeCombos.size(), labels.size()), CounterAnswerSize / 4);
    for (int k = 0; k < positions; ++k) {
        if (!labels[k])
            continue;
        const int n = modeCombos[k] ? counterOf(modeCombos[k]) : 0;
        if (n < 1 || n > labels.size()) {
            labels[k]->setText(na);
            continue;
        }
        // The lowest byte comes first, and the quint8 casts keep a negative char from filling the
        // upper bits: E8 03 00 00 gives 1000.
        const quint32 v = quint32(quint8(answer[4 * k])) | quint32(quint8(answer[4 * k + 1])) << 8
                          | quint32(quint8(answer[4 * k + 2])) << 16
                          | quint32(quint8(answer[4 * k + 3])) << 24;
        labels[k]->setText(QString::number(v));
    }
    return true;
}

// Builds six bytes: the sub-command, the counter number, then the value with its lowest byte
// first. Setting counter 2 to 1000 gives 11 02 E8 03 00 00 in hexadecimal.
QByteArray OrqNudra4::InputByte::counterSetRequest(quint8 counter, quint32 value)
{
    QByteArray data;
    data.append(char(SubCommandCounterSet));
    data.append(char(counter));
    for (int i = 0; i < 4; ++i)
        data.append(char((value >> (8 * i)) & 0xFF));
    return data;
}

// Base 10 is fixed so that 010 means ten. Empty text, -1 and 4294967296 fail, and *value then
// keeps what it had.
bool OrqNudra4::InputByte::parseCounterValue(const QString &text, quint32 *value)
{
    bool ok = false;
    const uint v = text.toUInt(&ok, 10);
    if (ok && value)
        *value = v;
    return ok;
}

// ---- Page ------------------------------------------------------------------------------

namespace {
enum Param : quint8 {
    Gps = 18,
    DataLoggingExtend = 19,
    CountersThreshold = 21,
    // The four input ids must stay consecutive: writeOwnParam takes id - Input1 as the index, and
    // setValues and decodeValue test for the range Input1 to Input4.
    Input1 = 22,
    Input2 = 23,
    Input3 = 24,
    Input4 = 25,
    InputBounceTime = 26,
    ThresholdCheckPeriod = 27,
    VibrationBounceTime = 31,
    VibrationDeadTime = 32,
    DeadTime = 33,
};

enum Command : quint8 {
    LiveLevels = 32,
    LiveCounters = 33,
};

const char *const Context = "OrqNudra4";
const quint8 ThresholdCheckPeriodValue = 12;
const int ThresholdRecordSize = 20;
// Bytes 0 to 3 of a slot carry the threshold, byte 4 one of the Slot modes below.
const int ThresholdSlotSize = 5;
// A counter threshold travels in 32 bits.
const double CounterThresholdMax = 4294967295.0;
// A frequency threshold travels in 16 bits.
const double FrequencyThresholdMax = 65535;
const quint8 SlotOff = 0;
const quint8 SlotCounter = 1;
const quint8 SlotFrequency = 2;

// Limits before the cast, since a double outside the range of quint32 has no defined conversion:
// -3 gives 0, 2.5 gives 3 and 5000000000 gives 4294967295.
quint32 roundedCount(double v)
{
    return v <= 0 ? 0 : quint32(std::min(std::llround(v), 0xFFFFFFFFLL));
}

void putU16(QByteArray &b, int at, quint32 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

quint32 getU16(const QByteArray &b, int at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8;
}
} // namespace

OrqPage::Setup OrqNudra4::setupForm()
{
    ui = setUpForm<Ui::OrqNudra4>();

    // Comes first because the InputBytes, the connections and the label texts below all index the
    // lists it fills.
    takeInputRows(ui, 4);
    counterInputLabels = {ui->counter1_Trigg, ui->counter2_Trigg, ui->counter3_Trigg,
                          ui->counter4_Trigg};
    thresholdPanels = {ui->wdgThreshold1, ui->wdgThreshold2, ui->wdgThreshold3, ui->wdgThreshold4};
    thresholdLabels = {ui->label_cnt1Threshold, ui->label_cnt2Threshold, ui->label_cnt3Threshold,
                       ui->label_cnt4Threshold};
    thresholdModeCombos = {ui->comboBox_chooseCnt1Thr, ui->comboBox_chooseCnt2Thr,
                           ui->comboBox_chooseCnt3Thr, ui->comboBox_chooseCnt4Thr};
    const quint8 ids[] = {Input1, Input2, Input3, Input4};
    // Each InputByte connects to its combos before the page does. Slots run in the order they were
    // connected, so the hold is already dropped when the page's slot sees a change.
    for (int i = 0; i < 4; ++i)
        m_inputs.push_back(std::make_unique<InputByte>(ids[i], modeCombos[i], pullCombos[i],
                                                       triggerCombos[i], Context,
                                                       InputByte::Rules::Nudra4));

    ui->spinBox_Bounce->setSuffix(QStringLiteral(" ms"));
    ui->spinBox_Bounce->setMaximum(255);
    // This bounds what the user can enter. A device value below 5 still shows, because the spin
    // binding widens the range for it.
    ui->spinBox_Bounce->setMinimum(5);
    ui->warning_hi_z->hide();

    for (int i = 0; i < 4; ++i) {
        connect(modeCombos[i], SIGNAL(currentIndexChanged(const QString &)), this,
                SLOT(_inputEventModeChanged(const QString &)));
        connect(pullCombos[i], SIGNAL(currentIndexChanged(const QString &)), this,
                SLOT(_inputPullChanged(const QString &)));
        connect(thresholdModeCombos[i], SIGNAL(currentIndexChanged(const QString &)), this,
                SLOT(_thrModeChanged(const QString &)));
        counterValueLabels[i]->setText(notAvailable());
        counterInputLabels[i]->setText(notAvailable());
        // The record keeps a counter's threshold mode only while its threshold is on.
        auto *on = thresholdPanels[i]
                       ? thresholdPanels[i]->findChild<QGroupBox *>(QStringLiteral("groupBox_threshold"))
                       : nullptr;
        if (on) {
            // toggled comes only with a change, so the present state is copied once before the
            // connection follows it.
            thresholdModeCombos[i]->setEnabled(on->isChecked());
            connect(on, &QGroupBox::toggled, thresholdModeCombos[i], &QComboBox::setEnabled);
        }
    }
    updateThresholdWidgets();

    Setup s = formPanels();
    s.localModes = true;
    s.compatRepeater = true;
    s.lteOffered = isNew();
    s.loRaSigfoxSwitch = isNew();
    s.connectLtemSignal = true;
    s.minRevRepeat = 0x106;
    s.minRevLed = 0x200;
    // LoRaWAN frames of 51 bytes from 1.0.9 on.
    s.largeFrameRev = 0x109;
    s.lteBranch = true;
    s.extendedLoggingId = DataLoggingExtend;
    s.pollIntervalMs = 2000;

    // The repeat record travels whatever the technology, from 1.0.6 on.
    QList<Standard> rest = {ownParam(Input1), ownParam(Input2),
                            ownParam(Input3), ownParam(Input4)};
    // registerParams binds the threshold record under the same test. The two have to stay in step,
    // since writeOwnParam asks bound() for the listed id.
    if (!isNew())
        rest << ownParam(CountersThreshold);
    rest << ownParam(InputBounceTime);
    if (!isNew())
        rest << registeredOnly(Standard::ThresholdCheckPeriod, ThresholdCheckPeriod)
             << ownParam(ThresholdCheckPeriod);
    rest << (hasRepeat(orqRev()) ? repeatFrame(Standard::AnyTechnology)
                                 : registeredOnly(Standard::RepeatFrame,
                                                  Standard::fixedId(Standard::RepeatFrame)));
    if (hasRadioTechnology())
        rest << Standard(Standard::RadioTechnology);
    if (isNew())
        rest << Standard(Standard::Led) << Standard{Standard::Gps, Gps}
             << ownParam(DeadTime)
             << Standard{Standard::VibrationBounceTime, VibrationBounceTime}
             << Standard{Standard::VibrationDeadTime, VibrationDeadTime}
             << Standard{Standard::DataLoggingExtend, DataLoggingExtend};
    s.standard = standardHead(rest);
    return s;
}

void OrqNudra4::registerParams()
{
    defineParam(Input1, tr("Input 1"), tr("The setting of input 1 is bad"), false);
    defineParam(Input2, tr("Input 2"), tr("The setting of input 2 is bad"), false);
    defineParam(Input3, tr("Input 3"), tr("The setting of input 3 is bad"), false);
    defineParam(Input4, tr("Input 4"), tr("The setting of input 4 is bad"), false);
    defineParam(InputBounceTime, tr("Input bounce time"), tr("The Value of Bounce time is bad"),
                false);
    bind(ParamBinding::spin(InputBounceTime, 1, ui->spinBox_Bounce));
    if (!isNew()) {
        defineParam(CountersThreshold, tr("Counters threshold"),
                    tr("Bad counters threshold configuration"), true);
        // A slot the panels cannot show (a mode without item) goes back as read.
        bind(ParamBinding(
                 CountersThreshold, ThresholdRecordSize,
                 [this](const QByteArray &b) {
                     // The binding hands over the whole record, so index 0 replaces all four
                     // slots. The decoding also notes what the panels give back, which lets the
                     // reading function below return untouched slots as they were read after an
                     // edit of another slot.
                     decodeCountersThreshold(OrqParam(CountersThreshold, b, quint8(0)));
                 },
                 [this]() { return encodeCountersThreshold().data(); }, ui->wdgThreshold1)
                 .asRecord());
        // Dead time and vibration are for newer devices only, as in the list that setupForm makes.
        return;
    }
    defineParam(DeadTime, tr("Dead Time"), tr("Bad Dead time configuration"), false);
    bind(ParamBinding::spin(DeadTime, 4, ui->DeadTime_spinBox));
    bindVibration(VibrationBounceTime, VibrationDeadTime, ui->vibration_groupBox,
                  ui->bounceTimeSpinBox, ui->deadTimeSpinBox);
}

// Brings the panels to a plain counter threshold: no low limit, the full 32-bit range, and hidden
// until an input takes the counter.
void OrqNudra4::updateThresholdWidgets()
{
    for (int n = 0; n < 4; ++n) {
        WdgThresholdCfg *panel = thresholdPanels.value(n);
        if (!panel)
            continue;
        panel->hideLow();
        panel->hideDuration();
        panel->hideHysteresis();
        panel->hideFastSampling();
        panel->setRange(0, CounterThresholdMax);
        panel->setDuration(0);
        setThresholdShown(n + 1, false);
    }
}

// Takes the counter's number from 1. QList::value gives a null pointer for an index outside the
// list, so a number out of range changes nothing.
void OrqNudra4::setThresholdShown(int counter, bool shown)
{
    const int n = counter - 1;
    if (WdgThresholdCfg *panel = thresholdPanels.value(n))
        panel->setVisible(shown);
    if (QLabel *label = thresholdLabels.value(n))
        label->setVisible(shown);
    // The frequency threshold exists from 1.0.6 on.
    if (QComboBox *combo = thresholdModeCombos.value(n))
        combo->setVisible(shown && hasFrequencyThreshold(orqRev()));
}

void OrqNudra4::hideControls()
{
    if (!hasFrequencyThreshold(orqRev())) {
        for (QComboBox *combo : qAsConst(thresholdModeCombos)) {
            if (combo)
                combo->hide();
        }
    }

    if (!isNew()) {
        ui->DeadTime_label->hide();
        ui->DeadTime_spinBox->hide();
        ui->vibration_groupBox->hide();
        // A byte read later with a removed code finds no item, yet goes back as read: the hold of
        // its InputByte keeps it, or the empty combo already stands for that code, as with Hi-Z.
        for (QComboBox *combo : qAsConst(modeCombos))
            removeItems(combo, {tr("Wirecut")});
        for (QComboBox *combo : qAsConst(pullCombos))
            removeItems(combo, {tr("Hi-Z")});
        // Counter 1 belongs to input 1, counters 2 to 4 to inputs 2 to 4.
        removeItems(modeCombos[0], {tr("Counter 2"), tr("Counter 3"), tr("Counter 4")});
        for (int i = 1; i < 4; ++i)
            removeItems(modeCombos[i], {tr("Counter 1")});
        return;
    }

    // Another page is made current before the threshold page goes. QToolBox::removeItem does not
    // delete the widget, hence the deleteLater below, which acts once control is back in the event
    // loop.
    ui->toolBox_2->setCurrentWidget(ui->counters_view);
    const int index = ui->toolBox_2->indexOf(ui->counters_threshold);
    if (index >= 0)
        ui->toolBox_2->removeItem(index);
    ui->counters_threshold->deleteLater();
    if (extendedLogging)
        ui->widgetDataLoggingCfg->setEveryDayVisible(true);
    ui->DeadTime_label->show();
    ui->DeadTime_spinBox->show();
}

// ---- Input modes -----------------------------------------------------------------------

void OrqNudra4::_inputEventModeChanged(const QString &)
{
    // sender() tells which input changed, so this works only when run by a signal; a direct call
    // finds no index and returns.
    auto *combo = qobject_cast<QComboBox *>(sender());
    const int k = modeCombos.indexOf(combo);
    if (k < 0)
        return;

    InputByte::applyExclusiveItems(modeCombos, combo);

    // The combo already shows the new mode; counterOfInput still has the old counter. When input 2
    // goes from Counter 2 to Counter 3, counter 2 loses its panel and labels here, and counter 3
    // gets the name of input 2 below.
    if (counterOfInput[k] != 0)
        releaseCounter(counterOfInput[k]);
    counterOfInput[k] = 0;
    {
        const int n = InputByte::counterOf(combo) - 1;
        if (n >= 0 && n < 4) {
            // When the user takes the counter, its slot is noted as the panels give it now, for
            // releaseCounter to compare. Nothing is noted while values are being shown, so a
            // counter taken that way counts as touched when it is released.
            counterOfInput[k] = quint8(n + 1);
            // The items are exclusive: the counter was free. A configuration shown
            // decides its thresholds itself.
            if (!isShowingValues())
                m_slotWhenTaken[n] =
                    builtCountersThreshold().mid(ThresholdSlotSize * n, ThresholdSlotSize);
            if (!isNew())
                setThresholdShown(n + 1, true);
            counterInputLabels[n]->setText(inputLabels[k]->text());
        }
    }
    updateLoggingWays();
}

// Undoes what taking the counter set up. If its slot still equals the one noted at that moment,
// the threshold stays as it was, so passing over a counter in the combo changes no setting. With
// an edited slot, or none noted, the panel's duration is set to 0.
void OrqNudra4::releaseCounter(int counter)
{
    const int n = counter - 1;
    if (n < 0 || n >= 4)
        return;
    const QByteArray taken = m_slotWhenTaken[n];
    m_slotWhenTaken[n].clear();
    if (!isNew()) {
        const bool untouched =
            !taken.isEmpty()
            && builtCountersThreshold().mid(ThresholdSlotSize * n, ThresholdSlotSize) == taken;
        setThresholdShown(counter, false);
        if (WdgThresholdCfg *panel = thresholdPanels.value(n); panel && !untouched)
            panel->setDuration(0);
    }
    counterInputLabels[n]->setText(notAvailable());
    counterValueLabels[n]->setText(notAvailable());
}

void OrqNudra4::updateLoggingWays()
{
    // Each counting input logs 4 bytes a sample, all edge inputs together one byte; a
    // new device logs only while an input counts.
    WdgDataLoggingCfg *logging = ui->widgetDataLoggingCfg;
    if (isNew())
        logging->setEnabled(false);
    // The ways are rebuilt from nothing at each change, so none can be left over from an earlier
    // mode. Inputs on Counter 1, Edge, Edge and Counter 2 add 4, 1 and 4.
    logging->wayClear();
    bool edgeWay = false;
    for (QComboBox *combo : qAsConst(modeCombos)) {
        if (InputByte::counterOf(combo) > 0) {
            logging->wayAdd(4);
            if (isNew())
                logging->setEnabled(true);
        } else if (InputByte::modeCode(combo) == InputByte::ModeEdge && !edgeWay) {
            logging->wayAdd(1);
            edgeWay = true;
        }
    }
}

// Goes over all four counters without asking which combo changed; setting an unchanged one again
// gives the same result. A frequency has a low and a high limit of 16 bits each, a counter one
// limit of 32 bits.
void OrqNudra4::_thrModeChanged(const QString &)
{
    for (int n = 0; n < 4; ++n) {
        WdgThresholdCfg *panel = thresholdPanels.value(n);
        QComboBox *combo = thresholdModeCombos.value(n);
        if (!panel || !combo)
            continue;
        const bool frequency = combo->currentIndex() != 0;
        if (frequency)
            panel->showLow();
        else
            panel->hideLow();
        panel->setRange(0, frequency ? FrequencyThresholdMax : CounterThresholdMax);
    }
}

// ---- Parameters ------------------------------------------------------------------------

OrqParam OrqNudra4::encodeInput(int index) const
{
    // An index outside the list gives parameter 0 with value 0 instead of reading past the end.
    if (index < 0 || index >= int(m_inputs.size()))
        return OrqParam(0, quint8(0));
    return m_inputs[size_t(index)]->encode();
}

// Finds the input by the parameter's id. -1 means an unknown id or a wrong size, with the combos
// unchanged; 0 means the byte was taken, even where part of it could only be held.
int OrqNudra4::decodeInput(const OrqParam &param)
{
    for (const auto &input : m_inputs) {
        if (input->id() != param.param())
            continue;
        if (!isPlain(param, 1)) {
            qCWarning(lcCounter) << "input parameter" << param.param() << "of" << param.size()
                                 << "bytes ignored";
            return -1;
        }
        input->decode(param.toU8());
        return 0;
    }
    return -1;
}

OrqParam OrqNudra4::encodeCountersThreshold() const
{
    // A slot no control of its counter changed keeps what was read, a mode without
    // choice included, whatever another counter's edit rebuilds.
    QByteArray record = builtCountersThreshold();
    // Both copies have 20 bytes only after a record was decoded; before that the panels' own
    // record is used. A slot read with mode 7 is rebuilt with another mode byte, but as long as
    // the rebuilt slot equals the noted one, the 7 is put back.
    if (m_thresholdRead.size() == ThresholdRecordSize && m_thresholdShown.size() == ThresholdRecordSize) {
        for (int s = 0; s < ThresholdRecordSize; s += ThresholdSlotSize) {
            if (record.mid(s, ThresholdSlotSize) == m_thresholdShown.mid(s, ThresholdSlotSize))
                record.replace(s, ThresholdSlotSize, m_thresholdRead.mid(s, ThresholdSlotSize));
        }
    }
    return OrqParam(CountersThreshold, record, quint8(0));
}

// Builds the record from the panels alone, without regard to what was read. A counter threshold of
// 100000 gives A0 86 01 00 and mode 1; a frequency with high 500 and low 100 gives F4 01 64 00 and
// mode 2. A threshold that is off keeps its number, with mode 0.
QByteArray OrqNudra4::builtCountersThreshold() const
{
    QByteArray record(ThresholdRecordSize, '\0');
    for (int n = 0; n < 4; ++n) {
        const WdgThresholdCfg *panel = thresholdPanels.value(n);
        if (!panel)
            continue;
        const int s = ThresholdSlotSize * n;
        const quint32 h = roundedCount(panel->high());
        const quint32 l = roundedCount(panel->low());
        putU16(record, s, h & 0xFFFF);
        putU16(record, s + 2, h >> 16);
        record[s + 4] = char(panel->isThresholdEnabled() ? SlotCounter : SlotOff);
        const QComboBox *combo = thresholdModeCombos.value(n);
        if (panel->isThresholdEnabled() && combo && combo->currentIndex() == 1) {
            record[s + 4] = char(SlotFrequency);
            // The limits are capped, not cut, to 16 bits: 70000 becomes 65535, where the low half
            // alone would be 4464.
            putU16(record, s, std::min<quint32>(h, 0xFFFF));
            putU16(record, s + 2, std::min<quint32>(l, 0xFFFF));
        }
    }
    return record;
}

int OrqNudra4::decodeCountersThreshold(const OrqParam &param)
{
    if (param.param() != CountersThreshold)
        return -1;
    // A chunk replaces the bytes it carries; bytes past the record are ignored.
    QByteArray record = encodeCountersThreshold().data();
    const QByteArray chunk = param.data();
    for (int i = 0; i < chunk.size(); ++i) {
        // Five bytes at index 10 replace the slot of counter 3; the other slots stay as encoded
        // above.
        const int at = int(param.index()) + i;
        if (at < ThresholdRecordSize)
            record[at] = chunk[i];
    }
    for (int n = 0; n < 4; ++n) {
        WdgThresholdCfg *panel = thresholdPanels.value(n);
        if (!panel)
            continue;
        const int s = ThresholdSlotSize * n;
        // The inverse of the two halves built above: A0 86 01 00 gives 0x86A0 and 0x0001 << 16,
        // together 100000.
        const quint32 v = getU16(record, s) | getU16(record, s + 2) << 16;
        const quint8 m = quint8(record[s + 4]);
        // The mode byte goes in as the panel's duration, whose control is hidden. When the record
        // is built, only isThresholdEnabled is asked, so the exact byte survives in
        // m_thresholdRead alone.
        panel->setDuration(m);
        double high = v;
        double low = 0;
        QComboBox *combo = thresholdModeCombos.value(n);
        if (m == SlotFrequency) {
            // A changed index runs _thrModeChanged, which sets the range and the low limit to suit
            // the mode. That has to come before setHigh and setLow.
            if (combo)
                combo->setCurrentIndex(1);
            high = getU16(record, s);
            low = getU16(record, s + 2);
        } else if (m == SlotCounter && combo) {
            // For an off or unknown mode the combo keeps its choice, and the four bytes are shown
            // as one 32-bit number.
            combo->setCurrentIndex(0);
        }
        panel->setHigh(high);
        panel->setLow(low);
        // A low above the previous high held the high back: set it again.
        if (panel->high() != high)
            panel->setHigh(high);
    }
    // Must follow the whole loop: the second copy is what all the panels give back for this
    // record, and encodeCountersThreshold takes any later difference from it as an edit.
    m_thresholdRead = record;
    m_thresholdShown = builtCountersThreshold();
    return 0;
}

// Passes the inputs on first, with the order otherwise kept: ids 21, 22, 26 become 22, 21, 26.
// Decoding an input can release a counter and reset its threshold, so the threshold record has to
// come afterwards to have the last word. The noted slots belong to the former values and are
// dropped.
void OrqNudra4::setValues(QList<OrqParam> &params)
{
    for (QByteArray &slot : m_slotWhenTaken)
        slot.clear();
    QList<OrqParam> ordered;
    for (const OrqParam &p : qAsConst(params)) {
        if (p.param() >= Input1 && p.param() <= Input4)
            ordered << p;
    }
    for (const OrqParam &p : qAsConst(params)) {
        if (p.param() < Input1 || p.param() > Input4)
            ordered << p;
    }
    OrqPage::setValues(ordered);
}

void OrqNudra4::decodeValue(const OrqParam &param)
{
    // The threshold check period is written as a fixed value, never read.
    if (param.param() >= Input1 && param.param() <= Input4)
        decodeInput(param);
}

void OrqNudra4::writeOwnParam(quint8 id)
{
    // Inputs have their own encoder, and the other ids a binding, except the check period, which
    // is a constant and is left out for revisions without it.
    if (id >= Input1 && id <= Input4)
        addParam(encodeInput(id - Input1));
    else if (id != ThresholdCheckPeriod)
        addParam(bound(id));
    else if (hasThresholdCheckPeriod(orqRev()))
        addParam(OrqParam(ThresholdCheckPeriod, ThresholdCheckPeriodValue));
}

// ---- Live values and counters ----------------------------------------------------------

void OrqNudra4::readLiveValues()
{
    // Nothing follows this call, so a page closed during the wait needs no check here.
    readInputsLive(LiveLevels, LiveCounters, 4, levelLabels, counterValueLabels);
}

void OrqNudra4::on_pushButton_resetCounter_clicked()
{
    if (!admitsAction())
        return;
    const QLineEdit *fields[] = {ui->counter1_SetValue, ui->counter2_SetValue,
                                 ui->counter3_SetValue, ui->counter4_SetValue};
    const BusyGuard busy(this);
    // setCounter can wait for the device, and the page may be closed meanwhile. The pointer then
    // turns null, and the loop must end before it touches the fields or this object again.
    QPointer<OrqNudra4> self(this);
    for (int n = 1; n <= 4; ++n) {
        quint32 value = 0;
        // A field without an unsigned number leaves its counter alone.
        if (!InputByte::parseCounterValue(fields[n - 1]->text(), &value))
            continue;
        setCounter(quint8(n), value);
        if (!self)
            return;
    }
}
