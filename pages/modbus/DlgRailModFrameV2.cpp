/*
 * Edits one Modbus read together with the send condition of its radio frame (periodic, conditional
 * or scheduled) and optional high and low thresholds for a single register. The caller first gives
 * the limits (bytes left, load per minute, shortest period), then the values through setFrame(),
 * and reads the result from the getters and radioFrameText(). Changes of function or period lead
 * to updateQuantityLimit(), which turns them into the largest quantity and the state of OK. The
 * combos work by item codes, so the translated texts are for display, and RangeKeeper applies the
 * ranges that depend on other controls.
 */
#include "pages/modbus/DlgRailModFrameV2.h"
#include "ui_DlgRailModFrameV2.h"

#include <QPushButton>
#include <QSpinBox>

#include <cmath>

#include "pages/modbus/ModbusFrameRules.h"
#include "widgets/ItemCodes.h"
#include "widgets/RangeKeeper.h"

namespace {

// The items of the send option, edge and frequency combos by their codes.
const ItemCodes::Entry sendOptions[] = {
    {FrameSendCondition::Periodic, QT_TRANSLATE_NOOP("DlgRailModFrameV2", "Periodic send")},
    {FrameSendCondition::Conditional, QT_TRANSLATE_NOOP("DlgRailModFrameV2", "Conditional send")},
    {FrameSendCondition::Scheduled, QT_TRANSLATE_NOOP("DlgRailModFrameV2", "Scheduled send")},
};
const ItemCodes::Entry edges[] = {
    {FrameSendCondition::Rising, QT_TRANSLATE_NOOP("DlgRailModFrameV2", "Rising")},
    {FrameSendCondition::Falling, QT_TRANSLATE_NOOP("DlgRailModFrameV2", "Falling")},
    {FrameSendCondition::BothEdges, QT_TRANSLATE_NOOP("DlgRailModFrameV2", "Rising/Falling")},
};
const ItemCodes::Entry frequencies[] = {
    {FrameSendCondition::EveryDay, QT_TRANSLATE_NOOP("DlgRailModFrameV2", "Every day")},
    {FrameSendCondition::EveryHour, QT_TRANSLATE_NOOP("DlgRailModFrameV2", "Every hour")},
};

// Looks the text up at each call, so the result follows the translator installed now and not the
// one present when the dialog was built.
QString trDlg(const char *text)
{
    return QCoreApplication::translate("DlgRailModFrameV2", text);
}

bool containsWord(const QString &text, const char *word)
{
    return text.contains(trDlg(word), Qt::CaseInsensitive);
}

} // namespace

DlgRailModFrameV2::DlgRailModFrameV2(QWidget *parent)
    : QDialog(parent), ui(new Ui::DlgRailModFrameV2)
{
    ui->setupUi(this);
    // The items carry their codes, which the dialog gives back.
    ModbusFrameRules::tagFunctions(ui->comboBox_CodeFunction, "DlgRailModFrameV2");
    ModbusFrameRules::tagFunctions(ui->comboBox_conditionFcnt, "DlgRailModFrameV2");
    ItemCodes::tag(ui->comboBox_sendOption, sendOptions, "DlgRailModFrameV2");
    ItemCodes::tag(ui->comboBox_trigger, edges, "DlgRailModFrameV2");
    ItemCodes::tag(ui->comboBox_timeFreq, frequencies, "DlgRailModFrameV2");
    // Single shot and restarted by each change of visibility, so several changes in a row end in
    // one resize, made after control has returned to the event loop.
    m_resizeTimer.setSingleShot(true);
    m_resizeTimer.setInterval(1);
    connect(&m_resizeTimer, &QTimer::timeout, this, &DlgRailModFrameV2::onTimerEllapsed);
    ui->spinBox_H->setMinimum(0);
    ui->spinBox_H->setValue(1);
    ui->spinBox_Min->setValue(0);
    // The slots ignore the index passed and read the combos. Called by hand, they bring the
    // visible groups and the bit range in line with the first selection even if no change was
    // signalled.
    on_comboBox_sendOption_currentIndexChanged(0);
    on_comboBox_conditionFcnt_currentIndexChanged(0);
}

DlgRailModFrameV2::~DlgRailModFrameV2()
{
    delete ui;
}

// ---- Texts -------------------------------------------------------------------------------

int DlgRailModFrameV2::functionCodeIndex(const QString &text)
{
    return ModbusFrameRules::functionIndexOfText(text, "DlgRailModFrameV2");
}

QString DlgRailModFrameV2::functionCodeText(int index)
{
    return ModbusFrameRules::functionText(index, "DlgRailModFrameV2");
}

// Finds the option whose translated name occurs anywhere in the text, ignoring case, so a longer
// text such as the one from radioFrameText() works too. A text naming no option gives 0.
int DlgRailModFrameV2::sendOptionIndex(const QString &text)
{
    for (const ItemCodes::Entry &e : sendOptions) {
        if (containsWord(text, e.text))
            return e.code;
    }
    return 0;
}

QString DlgRailModFrameV2::sendOptionText(int mode)
{
    // The code doubles as the row in the table, here and in the two functions below, so table
    // order and FrameSendCondition codes must agree. A code outside the table gives an empty text.
    return mode >= 0 && mode < 3 ? trDlg(sendOptions[mode].text) : QString();
}

QString DlgRailModFrameV2::edgeText(int edge)
{
    return edge >= 0 && edge < 3 ? trDlg(edges[edge].text) : QString();
}

QString DlgRailModFrameV2::frequencyText(int frequency)
{
    return frequency >= 0 && frequency < 2 ? trDlg(frequencies[frequency].text) : QString();
}

// ---- Set by the tree ---------------------------------------------------------------------

void DlgRailModFrameV2::setMaxBytes(int bytes)
{
    // Negative room is raised to 0 before the conversion; -1 would otherwise become 4294967295 and
    // lift the limit.
    m_maxBytes = quint32(qMax(bytes, 0));
    updateQuantityLimit();
}

// Takes the load still free in bytes per minute, and whether the radio frame's header is already
// part of the load in use. If it is not, updateQuantityLimit() sets the header bytes aside for a
// periodic frame.
void DlgRailModFrameV2::setAvailableLoad(float bytesPerMinute, bool headerCounted)
{
    m_availableLoad = bytesPerMinute;
    m_headerCounted = headerCounted;
    updateQuantityLimit();
}

// Sets the shortest period the spins accept. A new frame (null condition) or a conditional one has
// no period of its own to keep, so the spins go to a default; periodic and scheduled ones keep
// what they show, within the new range.
void DlgRailModFrameV2::setMinPeriodMinutes(int minutes, const FrameSendCondition *condition)
{
    const int m = qMax(minutes, 0);
    m_minHours = quint32(m / 60);
    RangeKeeper::of(ui->spinBox_H)->setMinimum(int(m_minHours));
    const bool resetPeriod = !condition || condition->mode == FrameSendCondition::Conditional;
    if (m < 60) {
        // With a minimum of 20, the hours may go down to 0 and the minutes then start at 20; the
        // default shown is 1 hour 0 minutes, which is above that.
        m_minMinutes = quint32(m % 60);
        if (resetPeriod) {
            ui->spinBox_H->setValue(1);
            ui->spinBox_Min->setValue(0);
        }
    } else {
        m_minMinutes = 0;
        if (resetPeriod) {
            ui->spinBox_H->setValue(int(m_minHours));
            ui->spinBox_Min->setValue(0);
        }
    }
    // The hours may not have changed, in which case no signal applies the new minimum to the
    // minutes; the direct call does, for the hours of the given condition.
    if (!resetPeriod)
        on_spinBox_H_valueChanged(condition->hours);
    RangeKeeper::forgetWithin(this);
}

// Loads a frame into the controls. The order matters, as many values set the range of a later one.
// The limits must be in place beforehand: a quantity above the current maximum is cut, and
// forgetWithin() at the end drops the value that was cut.
void DlgRailModFrameV2::setFrame(int header, int functionIndex, int device, int address,
                                 int quantity, const FrameSendCondition &condition,
                                 const FrameThresholds &thresholds, bool firstOfRadioFrame)
{
    ui->spinBox_Header->setEnabled(firstOfRadioFrame);
    ui->comboBox_sendOption->setEnabled(firstOfRadioFrame);
    ui->groupBox_periodic->setEnabled(firstOfRadioFrame);
    ui->groupBox_condition->setEnabled(firstOfRadioFrame);

    ItemCodes::select(ui->comboBox_CodeFunction, functionIndex);
    // Called directly because selecting the function already shown signals nothing, yet label and
    // limit must fit it.
    on_comboBox_CodeFunction_currentTextChanged(ui->comboBox_CodeFunction->currentText());

    ui->spinBox_Header->setValue(header);
    ui->spinBox_Device->setValue(device);
    ui->spinBox_Register->setValue(address);

    ItemCodes::select(ui->comboBox_sendOption, condition.mode);

    // Hours first: they set the minutes' minimum.
    ui->spinBox_H->setValue(condition.hours);
    ui->spinBox_Min->setValue(condition.minutes);
    // Follows function and period, since both decide the maximum: at 0.5 bytes per minute, 10
    // minutes leave room for 5 bytes and 64 minutes for 32, before any header bytes.
    ui->spinBox_Lenght->setValue(quantity);

    // Comes before the bit value, because the slot of this combo sets that spin's maximum: a coil
    // address of 300 would be cut to 15 under the range for registers. An unknown function leaves
    // the combo empty.
    ui->comboBox_conditionFcnt->setCurrentIndex(
        condition.function >= 0 && condition.function < 4 ? condition.function : -1);
    // Coils and inputs have no bit within a register, so their address itself goes into the bit
    // spin and the register spin stays out of use.
    if (ModbusFrameRules::isBitFunction(condition.function)) {
        ui->spinBox_conditionBit->setValue(condition.address);
    } else {
        ui->spinBox_conditionRegister->setValue(condition.address);
        ui->spinBox_conditionBit->setValue(condition.bit);
    }
    ui->spinBox_conditionDevice->setValue(condition.device);

    ItemCodes::select(ui->comboBox_trigger, condition.edge);

    ui->timeEdit->setTime(condition.time);
    ui->comboBox_timeFreq->setCurrentIndex(
        condition.frequency >= 0 && condition.frequency < 2 ? condition.frequency : -1);

    // Checked only after function, register and quantity are set: their changes run
    // updateThresholdBox(), which unchecks both groups unless the read is one register.
    ui->groupBox_thrHigh->setChecked(thresholds.hasHigh);
    ui->groupBox_thrLow->setChecked(thresholds.hasLow);
    ui->spinBox_thrHigh->setValue(thresholds.high);
    // setValue() does not emit editingFinished, so the slots are called by hand. With high 100 and
    // low 40, the low spin's maximum becomes 100, then the high spin's minimum 40.
    on_spinBox_thrHigh_editingFinished();
    ui->spinBox_thrLow->setValue(thresholds.low);
    on_spinBox_thrLow_editingFinished();
    // The frame's own values stay, whatever a range cut on the way.
    RangeKeeper::forgetWithin(this);
}

// ---- Read by the tree --------------------------------------------------------------------

int DlgRailModFrameV2::header() const
{
    return ui->spinBox_Header->value();
}

int DlgRailModFrameV2::deviceAddress() const
{
    return ui->spinBox_Device->value();
}

int DlgRailModFrameV2::registerAddress() const
{
    return ui->spinBox_Register->value();
}

int DlgRailModFrameV2::quantity() const
{
    return ui->spinBox_Lenght->value();
}

int DlgRailModFrameV2::functionIndex() const
{
    return ModbusFrameRules::functionShown(ui->comboBox_CodeFunction);
}

QString DlgRailModFrameV2::functionText() const
{
    return functionCodeText(functionIndex());
}

QString DlgRailModFrameV2::highThresholdText() const
{
    // An empty text means no threshold, which keeps it apart from a threshold of 0.
    return ui->groupBox_thrHigh->isChecked() ? QString::number(ui->spinBox_thrHigh->value())
                                              : QString();
}

QString DlgRailModFrameV2::lowThresholdText() const
{
    return ui->groupBox_thrLow->isChecked() ? QString::number(ui->spinBox_thrLow->value())
                                             : QString();
}

bool DlgRailModFrameV2::conditionOnRegister() const
{
    const int function = ItemCodes::current(ui->comboBox_conditionFcnt);
    // No selection counts as not on a register, so the register controls hide and the text leaves
    // the register out.
    return function >= 0 && !ModbusFrameRules::isBitFunction(function);
}

int DlgRailModFrameV2::sendOption() const
{
    const int mode = ItemCodes::current(ui->comboBox_sendOption);
    // A combo showing nothing reads as periodic, so texts and limits have a valid mode to work
    // with.
    return mode >= 0 ? mode : FrameSendCondition::Periodic;
}

// Builds the option's name on one line and its details below, for example "Rising edge on bit 3 of
// Register 40 Device 1" under the name of the condition's function.
QString DlgRailModFrameV2::radioFrameText() const
{
    // Texts of the catalogue installed now, whatever the one that filled the combos.
    const int mode = sendOption();
    QString text = QStringLiteral("\n") + sendOptionText(mode) + QStringLiteral(":\n");
    switch (mode) {
    case FrameSendCondition::Conditional:
        text += functionCodeText(ItemCodes::current(ui->comboBox_conditionFcnt)) + QLatin1Char('\n')
              + edgeText(ItemCodes::current(ui->comboBox_trigger)) + QStringLiteral(" edge on bit ")
              + QString::number(ui->spinBox_conditionBit->value());
        if (conditionOnRegister())
            text += QStringLiteral(" of Register ")
                  + QString::number(ui->spinBox_conditionRegister->value());
        text += QStringLiteral(" Device ") + QString::number(ui->spinBox_conditionDevice->value());
        break;
    case FrameSendCondition::Scheduled:
        text += frequencyText(ItemCodes::current(ui->comboBox_timeFreq)) + QStringLiteral(" at ")
              + ui->timeEdit->time().toString(QStringLiteral("hh:mm:ss"));
        break;
    default:
        text += ui->spinBox_H->text() + QStringLiteral("H ") + ui->spinBox_Min->text()
              + QStringLiteral("Min");
        break;
    }
    return text;
}

// ---- Limits ------------------------------------------------------------------------------

void DlgRailModFrameV2::updateQuantityLimit()
{
    // The quantity has two bounds: the bytes the free load allows over one period, and the bytes
    // left in the radio frame. The smaller one goes to ModbusFrameRules, which turns it into a
    // count for the function.
    const int f = functionIndex();
    const quint32 period = quint32(quint16(ui->spinBox_H->value())) * 60
                         + quint32(ui->spinBox_Min->value());
    const quint16 p = quint16(period);

    double bytes = 0;
    // A period of 0 is handled apart, since the header's share below divides by it.
    if (p == 0) {
        bytes = 0;
    } else if (!m_headerCounted && sendOption() == FrameSendCondition::Periodic) {
        // A new periodic radio frame also sends its two header bytes every period.
        const double t = 2.0 / p;
        // With 0.5 bytes per minute and a period of 64 minutes, the header takes 2 / 64 = 0.03125,
        // leaving 0.46875 * 64 = 30 bytes instead of 32. A header that uses up the load leaves
        // none.
        bytes = t >= m_availableLoad ? 0 : (m_availableLoad - t) * p;
    } else {
        bytes = double(float(p) * m_availableLoad);
    }
    // Bounded before the conversion: a load that cannot be computed (a period of 0
    // read from a device) leaves no room, a long period at most 0xFFFF bytes.
    const quint32 room =
        std::isfinite(bytes) && bytes > 0 ? quint32(std::trunc(qMin(bytes, 65535.0))) : 0;
    // With room for 30 bytes by load but 20 left in the radio frame, 20 counts.
    const int b = int(qMin(room, m_maxBytes));

    m_maxQuantity = quint32(ModbusFrameRules::quantityLimit(f, b));
    if (QPushButton *ok = ui->buttonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(m_maxQuantity > 0);
    // A period or function passed on the way leaves the quantity as it was; with no room
    // the spin shows 0.
    const int most = int(m_maxQuantity);
    RangeKeeper::of(ui->spinBox_Lenght)->setRange(qMin(1, most), most);
}

void DlgRailModFrameV2::updateThresholdBox()
{
    const int f = functionIndex();
    // Thresholds compare one register's value, so the box is offered for a quantity of 1 and a
    // function that reads registers.
    if (ui->spinBox_Lenght->value() == 1 && !ModbusFrameRules::isBitFunction(f)) {
        ui->groupBox_thr->show();
        ui->groupBox_thr->setTitle(QStringLiteral("Register ")
                                   + QString::number(ui->spinBox_Register->value())
                                   + QStringLiteral(" thresold parameter"));
    } else {
        // Unchecked as well as hidden, because the threshold getters look at the check marks and
        // would otherwise return values the user no longer sees.
        ui->groupBox_thrHigh->setChecked(false);
        ui->groupBox_thrLow->setChecked(false);
        ui->groupBox_thr->hide();
    }
    m_resizeTimer.start();
}

// ---- Slots -------------------------------------------------------------------------------

void DlgRailModFrameV2::on_checkBox_hexDevice_stateChanged(int arg1)
{
    // The slot gets Qt's check state as an int; whatever differs from Unchecked turns hexadecimal
    // on, here and in the slots below.
    ModbusFrameRules::showHex(ui->spinBox_Device, arg1 != Qt::Unchecked);
}

void DlgRailModFrameV2::on_checkBox_HexRegister_stateChanged(int arg1)
{
    ModbusFrameRules::showHex(ui->spinBox_Register, arg1 != Qt::Unchecked);
}

void DlgRailModFrameV2::on_checkBox_HexHeader_stateChanged(int arg1)
{
    ModbusFrameRules::showHex(ui->spinBox_Header, arg1 != Qt::Unchecked);
}

void DlgRailModFrameV2::on_checkBox_conditionBit_stateChanged(int arg1)
{
    ModbusFrameRules::showHex(ui->spinBox_conditionBit, arg1 != Qt::Unchecked);
}

void DlgRailModFrameV2::on_checkBox_conditionDevice_stateChanged(int arg1)
{
    ModbusFrameRules::showHex(ui->spinBox_conditionDevice, arg1 != Qt::Unchecked);
}

void DlgRailModFrameV2::on_checkBox_conditionRegister_stateChanged(int arg1)
{
    ModbusFrameRules::showHex(ui->spinBox_conditionRegister, arg1 != Qt::Unchecked);
}

void DlgRailModFrameV2::on_checkBox_thrHighHex_stateChanged(int arg1)
{
    ModbusFrameRules::showHex(ui->spinBox_thrHigh, arg1 != Qt::Unchecked);
}

void DlgRailModFrameV2::on_checkBox_thrLowHex_stateChanged(int arg1)
{
    ModbusFrameRules::showHex(ui->spinBox_thrLow, arg1 != Qt::Unchecked);
}

void DlgRailModFrameV2::on_comboBox_CodeFunction_currentTextChanged(const QString &)
{
    ui->label_Quantity->setText(ModbusFrameRules::quantityLabel(functionIndex(), "DlgRailModFrameV2"));
    updateQuantityLimit();
}

// Works beside the text slot of the same combo: that one renews label and limit, this one decides
// whether thresholds apply to the new function.
void DlgRailModFrameV2::on_comboBox_CodeFunction_currentIndexChanged(int)
{
    updateThresholdBox();
}

void DlgRailModFrameV2::on_comboBox_sendOption_currentIndexChanged(int)
{
    const int mode = ItemCodes::current(ui->comboBox_sendOption);
    // With no item selected, the groups stay as they are.
    if (mode < 0)
        return;
    const bool periodic = mode == FrameSendCondition::Periodic;
    const bool conditional = mode == FrameSendCondition::Conditional;
    const bool scheduled = mode == FrameSendCondition::Scheduled;
    ui->groupBox_periodic->setVisible(periodic);
    ui->groupBox_condition->setVisible(conditional);
    ui->groupBox_programmation->setVisible(scheduled);
    m_resizeTimer.start();
}

void DlgRailModFrameV2::on_comboBox_conditionFcnt_currentIndexChanged(int)
{
    const bool onRegister = conditionOnRegister();
    ui->label_conditionRegister->setVisible(onRegister);
    ui->spinBox_conditionRegister->setVisible(onRegister);
    ui->checkBox_conditionRegister->setVisible(onRegister);
    // A bit of the register, or the coil or input address itself.
    RangeKeeper::of(ui->spinBox_conditionBit)->setMaximum(onRegister ? 15 : 65535);
}

void DlgRailModFrameV2::on_comboBox_timeFreq_currentIndexChanged(int)
{
    const int frequency = ItemCodes::current(ui->comboBox_timeFreq);
    if (frequency == FrameSendCondition::EveryDay) {
        ui->label_timeEdit->setText(QStringLiteral("Sending time (hh:mm:ss)"));
        ui->timeEdit->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    } else if (frequency == FrameSendCondition::EveryHour) {
        ui->label_timeEdit->setText(QStringLiteral("Sending time (mm:ss)"));
        ui->timeEdit->setDisplayFormat(QStringLiteral("mm:ss"));
        // The hour is no longer shown, so it is cleared too: 14:25:10 becomes 00:25:10, and no
        // hidden hour reaches the time read back.
        const QTime t = ui->timeEdit->time();
        ui->timeEdit->setTime(QTime(0, t.minute(), t.second()));
    }
}

void DlgRailModFrameV2::on_spinBox_H_valueChanged(int arg1)
{
    // Hours passed on the way to others leave the minutes as they were.
    RangeKeeper *minutes = RangeKeeper::of(ui->spinBox_Min);
    if (arg1 < 48) {
        // The minutes' minimum binds only at the lowest hour: for a shortest period of 20 minutes
        // they run from 20 to 59 at 0 hours, and from 0 to 59 at 1 hour.
        if (quint32(arg1) == m_minHours || arg1 == 0)
            minutes->setRange(int(m_minMinutes), 59);
        else
            minutes->setRange(0, 59);
    } else {
        // 48 hours exactly.
        minutes->setMaximum(0);
    }
    updateQuantityLimit();
}

void DlgRailModFrameV2::on_spinBox_Min_valueChanged(int)
{
    updateQuantityLimit();
}

void DlgRailModFrameV2::on_spinBox_Lenght_valueChanged(int)
{
    updateThresholdBox();
}

void DlgRailModFrameV2::on_spinBox_Register_valueChanged(int)
{
    updateThresholdBox();
}

void DlgRailModFrameV2::onTimerEllapsed()
{
    // Fits the window to the groups now visible; without it, hiding a group would leave its space
    // empty.
    resize(sizeHint());
}

void DlgRailModFrameV2::on_spinBox_thrHigh_editingFinished()
{
    // The two limits bind each other only while both thresholds are in use; a single one keeps the
    // range it has.
    if (!ui->groupBox_thrHigh->isChecked() || !ui->groupBox_thrLow->isChecked())
        return;
    // The low threshold follows down to the high one, and comes back up with it.
    RangeKeeper::of(ui->spinBox_thrLow)->setMaximum(ui->spinBox_thrHigh->value());
}

void DlgRailModFrameV2::on_spinBox_thrLow_editingFinished()
{
    if (!ui->groupBox_thrHigh->isChecked() || !ui->groupBox_thrLow->isChecked())
        return;
    // The counterpart of the slot above: the high threshold cannot go below the low one, so high
    // stays at or above low from either side.
    RangeKeeper::of(ui->spinBox_thrHigh)->setMinimum(ui->spinBox_thrLow->value());
}
