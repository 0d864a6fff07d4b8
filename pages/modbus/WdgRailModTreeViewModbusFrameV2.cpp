/*
 * Edits radio frames that carry a send condition and reads with optional thresholds, and keeps
 * periodic traffic within a load budget. The condition lives in the radio row as text:
 * radioFrameRow writes it, parseRadioFrameText reads it back, and frameAt combines it with a
 * read's cells to build the record. m_load holds the summed load of the periodic frames and has to
 * match the rows before a handler works out what is still available. The edit handler takes its
 * own read out of that sum for a while, then updates the cells or restores the sum.
 */
#include "pages/modbus/WdgRailModTreeViewModbusFrameV2.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>

#include <limits>
#include <memory>

#include "device/OrqObject.h"
#include "link/LogCategories.h"
#include "pages/modbus/DlgRailModFrameV2.h"
#include "pages/modbus/ModbusFrameRules.h"

namespace {

// Has to be the same string as the context in the QT_TRANSLATE_NOOP marks, or the lookup finds no
// translation and returns the source text.
const char *const Context = "WdgRailModTreeViewModbusFrameV2";

QString trText(const char *text)
{
    return QCoreApplication::translate(Context, text);
}

using ModbusFrameRules::numberOf;

// Function texts of a watched register in a description: singular, unlike the
// dialog's items.
const char *const watchedFunctions[] = {
    QT_TRANSLATE_NOOP("WdgRailModTreeViewModbusFrameV2", "Read Coils (0x01)"),
    QT_TRANSLATE_NOOP("WdgRailModTreeViewModbusFrameV2", "Read Discrete Inputs (0x02)"),
    QT_TRANSLATE_NOOP("WdgRailModTreeViewModbusFrameV2", "Read Holding Register (0x03)"),
    QT_TRANSLATE_NOOP("WdgRailModTreeViewModbusFrameV2", "Read Input Register (0x04)"),
};

// Finds the pattern, then takes the first run of digits inside the match or the named group:
// "\\d+H" on "12H 30Min" gives 12. The result -1 means no match, which lets callers tell a missing
// number from a written 0.
int firstNumber(const QString &text, const QString &pattern, const QString &group = QString())
{
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
    if (!m.hasMatch())
        return -1;
    const QString captured = group.isEmpty() ? m.captured(0) : m.captured(group);
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    return numberOf(digits.match(captured).captured(0));
}

} // namespace

WdgRailModTreeViewModbusFrameV2::WdgRailModTreeViewModbusFrameV2(QWidget *parent)
    : ModbusFrameTreeView(Context,
                          {QStringLiteral("Radio header"), QStringLiteral("Function code"),
                           QStringLiteral("@Device"), QStringLiteral("@Reg / @Bit"),
                           QStringLiteral("Quantity Reg / Bit"), QStringLiteral("Low Threshold"),
                           QStringLiteral("High Threshold")},
                          ModbusFrameV2::Size, ModbusFrameV2::FillerSize, parent)
{
}

// ---- Counts and limits -------------------------------------------------------------------

float WdgRailModTreeViewModbusFrameV2::loadBudget() const
{
    // Bytes per minute: a payload limit of 51 and a shortest period of 10 minutes allow 5.1. A
    // period of 0 or less counts as 1, which avoids a division by zero.
    return float(m_maxRadioPayload) / float(m_minPeriod > 0 ? m_minPeriod : 1);
}

// Sums the reads of one radio row, leaving out exceptChild when it names one; -1 leaves out none.
int WdgRailModTreeViewModbusFrameV2::radioPayloadBytes(int row, int exceptChild) const
{
    const int sum = radioBytes(m_model.item(row, ColHeader), exceptChild);
    // The 2 extra bytes count only when there is something to send: reads of 10 and 20 bytes give
    // 32, but a row whose single read is left out gives 0.
    return sum == 0 ? 0 : sum + 2;
}

// Adds payload divided by period over the periodic frames: 32 bytes every 1 h 20 min add 32 / 80 =
// 0.4. Conditional and scheduled frames add nothing. The two arguments leave one read out, as the
// edit handler needs; -1 matches no row.
void WdgRailModTreeViewModbusFrameV2::updateLoad(int exceptRow, int exceptChild)
{
    float load = 0;
    for (int r = 0; r < m_model.rowCount(); ++r) {
        const FrameSendCondition c = conditionOf(m_model.item(r, ColHeader));
        if (c.mode != FrameSendCondition::Periodic)
            continue;
        const int payload = radioPayloadBytes(r, r == exceptRow ? exceptChild : -1);
        const int period = c.hours * 60 + c.minutes;
        // Tested before the period, so a frame with period 0 whose single read is being edited
        // adds nothing, rather than infinity, and the dialog can still open for it.
        if (payload == 0)
            continue;
        // Only a device gives a period of 0: it counts as beyond any budget, so nothing
        // is added until it is edited or deleted.
        load += period > 0 ? float(payload) / float(period) : std::numeric_limits<float>::infinity();
    }
    m_load = load;
}

// ---- Description text --------------------------------------------------------------------

QString WdgRailModTreeViewModbusFrameV2::radioFrameRow(const FrameSendCondition &c)
{
    // A mode outside 0 to 2 is described as periodic.
    const int mode = c.mode >= 0 && c.mode <= 2 ? c.mode : FrameSendCondition::Periodic;
    // The leading newline separates the description from the header number it is appended to, so
    // the first line of the cell is the header alone. parseRadioFrameText finds the parts by their
    // words, so a change of wording here has to be made there too.
    QString text = QStringLiteral("\n") + DlgRailModFrameV2::sendOptionText(mode)
                 + QStringLiteral(":\n");
    switch (mode) {
    case FrameSendCondition::Conditional: {
        const int f = c.function >= 0 && c.function < 4 ? c.function : 0;
        text += trText(watchedFunctions[f]) + QLatin1Char('\n')
              + DlgRailModFrameV2::edgeText(c.edge) + QStringLiteral(" edge on bit ");
        // For a bit function the address is the bit: "bit 12 Device 3". For a register function
        // both are written: "bit 4 of Register 100 Device 3".
        if (ModbusFrameRules::isBitFunction(f))
            text += QString::number(c.address);
        else
            text += QString::number(c.bit) + QStringLiteral(" of Register ")
                  + QString::number(c.address);
        text += QStringLiteral(" Device ") + QString::number(c.device);
        break;
    }
    // The colons of the time matter: the parser splits the whole text on them.
    case FrameSendCondition::Scheduled:
        text += DlgRailModFrameV2::frequencyText(c.frequency) + QStringLiteral(" at ")
              + c.time.toString(QStringLiteral("hh:mm:ss"));
        break;
    default:
        text += QString::number(c.hours) + QStringLiteral("H ") + QString::number(c.minutes)
              + QStringLiteral("Min");
        break;
    }
    return text;
}

// Searches the text for translated words, ignoring case, and for numbers next to fixed ones. What
// it does not find keeps a default, so text without a known mode gives a periodic send every hour.
FrameSendCondition WdgRailModTreeViewModbusFrameV2::parseRadioFrameText(const QString &text)
{
    FrameSendCondition c;
    c.mode = FrameSendCondition::Periodic;
    c.hours = 1;
    c.minutes = 0;
    c.time = QTime(0, 1, 0);
    auto has = [&text](const char *word) {
        return text.contains(trText(word), Qt::CaseInsensitive);
    };

    if (has(QT_TRANSLATE_NOOP("WdgRailModTreeViewModbusFrameV2", "Periodic")))
        c.mode = FrameSendCondition::Periodic;
    else if (has(QT_TRANSLATE_NOOP("WdgRailModTreeViewModbusFrameV2", "Conditional")))
        c.mode = FrameSendCondition::Conditional;
    else if (has(QT_TRANSLATE_NOOP("WdgRailModTreeViewModbusFrameV2", "Scheduled")))
        c.mode = FrameSendCondition::Scheduled;

    switch (c.mode) {
    case FrameSendCondition::Periodic: {
        const int h = firstNumber(text, QStringLiteral("\\d+H"));
        const int m = firstNumber(text, QStringLiteral("\\d+Min"));
        // A missing hour part means 1, whereas a written "0H" stays 0, so "0H 30Min" is half an
        // hour.
        c.hours = h < 0 ? 1 : h;
        c.minutes = m < 0 ? 0 : m;
        break;
    }
    case FrameSendCondition::Conditional: {
        if (has(QT_TRANSLATE_NOOP("WdgRailModTreeViewModbusFrameV2", "Read Coils")))
            c.function = 0;
        else if (has(QT_TRANSLATE_NOOP("WdgRailModTreeViewModbusFrameV2", "Read Discrete Inputs")))
            c.function = 1;
        else if (has(QT_TRANSLATE_NOOP("WdgRailModTreeViewModbusFrameV2", "Holding Register")))
            c.function = 2;
        else if (has(QT_TRANSLATE_NOOP("WdgRailModTreeViewModbusFrameV2", "Input Register")))
            c.function = 3;
        else
            c.function = 0;
        // The combined wording is tested first because it contains "Rising" as well, and the next
        // test would take it for a single edge.
        if (has(QT_TRANSLATE_NOOP("WdgRailModTreeViewModbusFrameV2", "Rising/Falling")))
            c.edge = FrameSendCondition::BothEdges;
        else if (has(QT_TRANSLATE_NOOP("WdgRailModTreeViewModbusFrameV2", "Rising")))
            c.edge = FrameSendCondition::Rising;
        else if (has(QT_TRANSLATE_NOOP("WdgRailModTreeViewModbusFrameV2", "Falling")))
            c.edge = FrameSendCondition::Falling;
        else
            c.edge = FrameSendCondition::Rising;
        const QString group = QStringLiteral("number");
        const int bit = firstNumber(text, QStringLiteral("bit (?<number>\\d+)"), group);
        if (ModbusFrameRules::isBitFunction(c.function)) {
            // The number after "bit" is the address here, the reverse of what radioFrameRow writes
            // for bit functions. qMax turns the -1 of a missing number into 0.
            c.address = qMax(bit, 0);
        } else {
            // The digits must follow "Register " directly, so "Read Holding Register (0x03)"
            // earlier in the text does not match and "of Register 100" does.
            c.address = qMax(firstNumber(text, QStringLiteral("Register (?<number>\\d+)"), group), 0);
            c.bit = qMax(bit, 0);
        }
        c.device = qMax(firstNumber(text, QStringLiteral("Device \\d+")), 0);
        break;
    }
    case FrameSendCondition::Scheduled: {
        // With a time of 08:30:15, the colon after the mode makes part 1 hold the frequency, "at"
        // and 08; parts 2 and 3 are then 30 and 15.
        const QStringList parts = text.split(QLatin1Char(':'));
        auto part = [&parts](int i) { return i < parts.size() ? numberOf(parts.at(i)) : 0; };
        int hour = 0;
        if (parts.size() > 1) {
            static const QRegularExpression digits(QStringLiteral("\\d+"));
            // The hour shares its part with the frequency words, so the digits are picked out
            // first. Parts that are missing count as 0.
            hour = numberOf(digits.match(parts.at(1)).captured(0));
        }
        c.time = QTime(hour, part(2), part(3));
        if (has(QT_TRANSLATE_NOOP("WdgRailModTreeViewModbusFrameV2", "Every day")))
            c.frequency = FrameSendCondition::EveryDay;
        else if (has(QT_TRANSLATE_NOOP("WdgRailModTreeViewModbusFrameV2", "Every hour")))
            c.frequency = FrameSendCondition::EveryHour;
        else
            c.frequency = FrameSendCondition::EveryDay;
        break;
    }
    default:
        break;
    }
    return c;
}

// Takes the first line of the cell: "7" followed by a newline and the description gives 7.
int WdgRailModTreeViewModbusFrameV2::headerOf(const QString &description)
{
    return numberOf(description.section(QLatin1Char('\n'), 0, 0));
}

// ---- Records -----------------------------------------------------------------------------

QVariant WdgRailModTreeViewModbusFrameV2::meaningOf(int column, const QString &text) const
{
    // The header column means a whole send condition; the other columns are left to the base
    // class.
    if (column == ColHeader)
        return QVariant::fromValue(parseRadioFrameText(text));
    return ModbusFrameTreeView::meaningOf(column, text);
}

// Uses the meaning kept with the cell instead of parsing the text at this point. value() gives a
// default condition if the variant holds none.
FrameSendCondition WdgRailModTreeViewModbusFrameV2::conditionOf(const QStandardItem *radio) const
{
    return meaningAt(radio, ColHeader).value<FrameSendCondition>();
}

// Gathers one read from three places: header and condition from the radio row, the continuation
// flag from the child's position, the rest from its cells.
ModbusFrameV2 WdgRailModTreeViewModbusFrameV2::frameAt(const QStandardItem *radio, int child) const
{
    const QStringList cells = cellsOf(radio, child);
    ModbusFrameV2 f;
    f.header = headerOf(radio->text());
    f.condition = conditionOf(radio);
    f.continuation = child > 0;
    f.functionIndex = functionAt(radio, child);
    f.slave = numberOf(cells.value(1));
    f.address = numberOf(cells.value(2));
    f.quantity = numberOf(cells.value(3));
    // An empty cell means no threshold, and the flag records that, so a threshold of 0 stays
    // distinct from none.
    f.thresholds.hasLow = !cells.value(4).isEmpty();
    f.thresholds.low = numberOf(cells.value(4));
    f.thresholds.hasHigh = !cells.value(5).isEmpty();
    f.thresholds.high = numberOf(cells.value(5));
    return f;
}

void WdgRailModTreeViewModbusFrameV2::fromParams(const QList<OrqParam> &params)
{
    m_model.removeRows(0, m_model.rowCount());
    // The old load belongs to rows that are gone by now.
    m_load = 0;
    m_problems.clear();
    emit nbFramChanged(0);

    const QVector<QByteArray> records = readSlots(params, &m_problems);
    QStandardItem *open = nullptr;
    for (int s = 0; s < SlotCount; ++s) {
        const QByteArray &record = records.at(s);
        // Quantity 0 ends the table; what follows is not read.
        if (quint8(record.at(ModbusFrameV2::QuantityByte)) == 0)
            break;
        const ModbusFrameV2 f = ModbusFrameV2::fromBytes(record);
        // Nothing resets the open frame in this loop, so a continuation can be dropped only ahead
        // of the first radio frame.
        if (f.continuation && !open) {
            qCDebug(lcModbus) << "frame" << s + 1 << "continues no radio frame: not shown";
            continue;
        }
        // Header and condition are shown from the record that starts the radio frame; those in its
        // continuations are not displayed.
        if (!f.continuation) {
            m_model.appendRow(radioRow(QString::number(f.header) + radioFrameRow(f.condition)));
            open = m_model.item(m_model.rowCount() - 1, ColHeader);
        }
        // Same six cells in the same order as cellsOf and frameAt. A missing threshold becomes an
        // empty cell.
        const QStringList cells = {
            DlgRailModFrameV2::functionCodeText(f.functionIndex), QString::number(f.slave),
            QString::number(f.address), QString::number(f.quantity),
            f.thresholds.hasLow ? QString::number(f.thresholds.low) : QString(),
            f.thresholds.hasHigh ? QString::number(f.thresholds.high) : QString()};
        open->appendRow(frameRow(cells));
        holdSlot(open, s);
        expand(open->index());
    }
    rowsRead();
}

int WdgRailModTreeViewModbusFrameV2::functionIndexOf(const QString &text) const
{
    return DlgRailModFrameV2::functionCodeIndex(text);
}

QByteArray WdgRailModTreeViewModbusFrameV2::builtRecord(const QStandardItem *radio, int child) const
{
    return frameAt(radio, child).toBytes();
}

// Compares the record built now with the one built when the row was read (shown). If the condition
// bytes agree, those of the device's own record (held) replace them; the other bytes come from the
// new record.
QByteArray WdgRailModTreeViewModbusFrameV2::keptAsRead(const QByteArray &held,
                                                       const QByteArray &shown,
                                                       const QByteArray &built) const
{
    // The send condition (mode and mode data) as read, bytes the description cannot
    // carry included, while the row gives the condition it gave at the read and stays
    // in its place in the radio frame.
    const int at = 6;
    const int size = 5;
    // Bit 7 of byte 0 tells a continuation from a first read. If the first read is deleted and the
    // next takes its place, the bit changes and the built condition is used.
    const bool samePlace = (quint8(built.at(0)) & 0x80) == (shown.isEmpty() ? 0 : quint8(shown.at(0)) & 0x80);
    // The held record must reach through byte 10, or the slice put back would be shorter than the
    // one replaced and the record would shrink.
    if (!samePlace || held.size() < at + size || built.mid(at, size) != shown.mid(at, size))
        return built;
    QByteArray kept = built;
    kept.replace(at, size, held.mid(at, size));
    return kept;
}

// Recomputes the load with no read left out, which also ends the partial sum set up by an edit.
void WdgRailModTreeViewModbusFrameV2::rowsUpdated()
{
    updateLoad(-1, -1);
}

QStringList WdgRailModTreeViewModbusFrameV2::cellsOf(const DlgRailModFrameV2 &dialog)
{
    // frameAt reads these by position, and the edit compares them by index, so the order must not
    // change on one side alone.
    return {dialog.functionText(), QString::number(dialog.deviceAddress()),
            QString::number(dialog.registerAddress()), QString::number(dialog.quantity()),
            dialog.lowThresholdText(), dialog.highThresholdText()};
}

// Shows a message on refusal, which runs an event loop: the tree may be gone when this returns
// false, and callers check for that.
bool WdgRailModTreeViewModbusFrameV2::acceptable(int quantity)
{
    if (quantity >= 1 && quantity <= 255)
        return true;
    // A quantity of 0 is the end of the table on the device: every frame after it
    // would be lost.
    const auto busy = busyPage();
    QMessageBox::warning(this, tr("Quantity out of range"),
                         tr("A Modbus frame reads 1 to 255 registers or bits; %1 cannot be "
                            "stored. Nothing was changed.")
                             .arg(quantity),
                         QMessageBox::Ok);
    return false;
}

void WdgRailModTreeViewModbusFrameV2::onMenuNewRadioModbus(bool)
{
    if (frameCount() >= m_maxFrames) {
        information(tr("Too many Modbus frames"),
                    tr("You can't add a new frame, maximum number of Modbus frame has been "
                       "reached !"));
        return;
    }
    const float available = loadBudget() - m_load;
    // A frame with period 0 makes the load infinite and the available share minus infinity, so it
    // is refused here too.
    if (!(available > 0)) {
        information(tr("Maximum Load"),
                    tr("You can't add a new frame, maximum load capacity has been reached !"));
        return;
    }

    QPointer<WdgRailModTreeViewModbusFrameV2> self(this);
    DlgRailModFrameV2 dialog;
    // The 2 bytes taken off are those radioPayloadBytes adds to the sum of the reads.
    dialog.setMaxBytes(m_maxRadioPayload - 2);
    dialog.setAvailableLoad(available, false);
    dialog.setMinPeriodMinutes(m_minPeriod);
    int result = QDialog::Rejected;
    {
        const auto busy = busyPage();
        result = dialog.exec();
    }
    // The order counts: the tree is tested before a member is called, and again last because
    // acceptable may have opened a message box.
    if (!self || result != QDialog::Accepted || !acceptable(dialog.quantity()) || !self)
        return;

    // The header number has to be followed by a newline, since headerOf takes the text up to the
    // first one.
    appendRadioFrame(QString::number(dialog.header()) + dialog.radioFrameText(), cellsOf(dialog));
    rowsChanged();
}

void WdgRailModTreeViewModbusFrameV2::onMenuNewModbus(bool)
{
    const float available = loadBudget() - m_load;
    if (frameCount() >= m_maxFrames) {
        information(tr("Too modbus frames"),
                    tr("You can't add a new frame, number of maximum frame as reached !"));
        return;
    }
    QStandardItem *radio = radioItemOf(currentIndex());
    if (!radio)
        return;
    const int room = bytesLeft(radio->index());
    if (room <= 0) {
        information(tr("Radio frame is full"),
                    tr("You can't add a new frame, number of maximum accumulate register of "
                       "radio frame as reached !"));
        return;
    }

    QPointer<WdgRailModTreeViewModbusFrameV2> self(this);
    // The item pointer may dangle once the dialog has run; the persistent index turns invalid if
    // the row is removed.
    const QPersistentModelIndex radioIndex(radio->index());
    const QString description = radio->text();
    DlgRailModFrameV2 dialog;
    dialog.setMaxBytes(room);
    dialog.setAvailableLoad(available, true);
    // Starts with function index 2, device 1, address 0, quantity 0 and no thresholds, under the
    // radio frame's present header and condition.
    dialog.setFrame(headerOf(description), 2, 1, 0, 0, conditionOf(radio), FrameThresholds(),
                    false);
    // Asked after setFrame, because the quantity that still fits depends on the limits and the
    // radio frame given to the dialog.
    if (dialog.maxQuantity() == 0 || !(available > 0)) {
        information(tr("Maximum Load"),
                    tr("You can't add a new frame, maximum load capacity has been reached !"));
        return;
    }
    int result = QDialog::Rejected;
    {
        const auto busy = busyPage();
        result = dialog.exec();
    }
    if (!self || result != QDialog::Accepted || !acceptable(dialog.quantity()) || !self)
        return;
    // The rows are left alone while the dialog is open; should one have gone, the
    // frame has no place to go.
    radio = m_model.itemFromIndex(radioIndex);
    if (!radioIndex.isValid() || !radio || radio->text() != description)
        return;

    appendFrame(radio, cellsOf(dialog));
    rowsChanged();
}

void WdgRailModTreeViewModbusFrameV2::onMenuEditModbus(bool)
{
    const QModelIndex index = currentIndex();
    if (!index.isValid() || !index.parent().isValid())
        return;
    QStandardItem *radio = radioItemOf(index);
    const int child = index.row();
    const int room = bytesLeft(index);
    const QPersistentModelIndex frameIndex(index);
    const QPersistentModelIndex radioIndex(radio->index());
    QPointer<WdgRailModTreeViewModbusFrameV2> self(this);
    // Comes before the load is changed, so this return has no sum to restore.
    if (dropOverfull(index, room))
        return;

    // Leaves the edited read out of m_load, so its own share counts as available to the new
    // version. From here on, leaving without a change has to put the full sum back.
    updateLoad(index.parent().row(), child);
    const float available = loadBudget() - m_load;
    const QString description = radio->text();
    const QStringList cells = cellsOf(radio, child);
    const ModbusFrameV2 f = frameAt(radio, child);

    DlgRailModFrameV2 dialog;
    dialog.setMinPeriodMinutes(m_minPeriod);
    dialog.setMaxBytes(room);
    // The flag is true when the radio frame holds other reads besides this one; adding to an
    // existing frame passes true and a new radio frame false.
    dialog.setAvailableLoad(available, radio->rowCount() > 1);
    dialog.setFrame(f.header, f.functionIndex, f.slave, f.address, f.quantity, f.condition,
                    f.thresholds, child == 0);
    // The radio frame as the dialog shows it, which may not be as it was read (a period
    // beyond 48 h, watched device 0, a scheduled send, the hour of an hourly send). The
    // condition is compared by what its text says: the catalogue may change meanwhile.
    const auto shownCondition = [&dialog]() { return parseRadioFrameText(dialog.radioFrameText()); };
    // Header, condition and cells are noted after setFrame and before exec. They are the baseline
    // against which the user's own changes are told from adjustments made by the dialog.
    const int headerShown = dialog.header();
    const FrameSendCondition conditionShown = shownCondition();
    const QStringList cellsShown = cellsOf(dialog);
    int result = QDialog::Rejected;
    {
        const auto busy = busyPage();
        result = dialog.exec();
    }
    if (!self)
        return;
    radio = radioIndex.isValid() ? m_model.itemFromIndex(radioIndex) : nullptr;
    // The row has to be the same read with the same text, or the result would overwrite something
    // else. The index tests come before cellsOf, which uses the row.
    const bool rowsSame = radio && frameIndex.isValid() && frameIndex.row() == child
                       && radio->text() == description && cellsOf(radio, child) == cells;
    // acceptable comes last, so its message appears only for a confirmed dialog whose row is still
    // there. Its box can outlive the tree, hence the test of self before the sum is restored.
    if (result != QDialog::Accepted || !rowsSame || !acceptable(dialog.quantity())) {
        if (self)
            updateLoad(-1, -1);
        return;
    }

    // The header and the send condition each change only when the user changed that
    // one in the dialog: a new header leaves a condition the dialog cannot show as read.
    const int newline = description.indexOf(QLatin1Char('\n'));
    const QString headerText = dialog.header() != headerShown
                                   ? QString::number(dialog.header())
                                   : description.left(newline < 0 ? description.size() : newline);
    // Compares two parses of the dialog's text, one from before exec and one from now, so the
    // result does not depend on how the stored description was worded.
    const bool conditionEdited = shownCondition() != conditionShown;
    const QString conditionText = conditionEdited ? dialog.radioFrameText()
                                  : newline < 0   ? QString()
                                                  : description.mid(newline);
    // A condition kept keeps what it stood for.
    if (headerText + conditionText != description)
        setCell(radio, ColHeader, headerText + conditionText,
                conditionEdited ? QVariant() : meaningAt(radio, ColHeader));
    // Likewise each cell: what the dialog brought into its ranges stays as read.
    QStringList edited = cellsOf(dialog);
    // A stored quantity of 200 shown as 120 keeps 200 unless the user picks another value; a cell
    // that differs from what was first shown takes the dialog's text.
    for (int i = 0; i < edited.size(); ++i) {
        if (edited.at(i) == cellsShown.value(i))
            edited[i] = cells.value(i);
    }
    setFrameCells(radio, child, edited);
    // Called after both the radio cell and the read's cells are written, so the change is reported
    // once, with the row complete.
    rowsChanged();
}
