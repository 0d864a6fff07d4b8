/*
 * Edits a table of Modbus reads grouped under radio frames and converts between that table and
 * 6-byte records. fromParams rebuilds the rows from the records, and builtRecord goes the other
 * way, taking the continuation bit from a read's position. The menu handlers check the limits, run
 * the dialog through runDialog, write the cells and finish with rowsChanged. A dialog runs its own
 * event loop, in which rows or the widget itself can go away, so the handlers that work on
 * existing rows look them up again afterwards.
 */
#include "pages/modbus/WdgRailModTreeViewModbusFrame.h"

#include <QMessageBox>
#include <QPointer>

#include "link/LogCategories.h"
#include "pages/modbus/DlgRailModFrame.h"
#include "pages/modbus/ModbusFrameRules.h"

namespace {

const char *const Context = "WdgRailModTreeViewModbusFrame";
const quint8 Continuation = 0x80;
const int QuantityByte = 5;
// Counted once per radio row by bufferBytes, and added by hand in onMenuNewRadioModbus for the row
// that is not in the table yet.
const int RadioFrameOverhead = 3;

} // namespace

WdgRailModTreeViewModbusFrame::WdgRailModTreeViewModbusFrame(QWidget *parent)
    : ModbusFrameTreeView(Context,
                          {QStringLiteral("Radio header"), QStringLiteral("Function code"),
                           QStringLiteral("@Device"), QStringLiteral("@Reg / @Bit"),
                           QStringLiteral("Quantity Reg / Bit")},
                          RecordSize, RecordSize, parent)
{
}

int WdgRailModTreeViewModbusFrame::functionIndexOf(const QString &text) const
{
    return DlgRailModFrame::functionCodeIndex(text);
}

// Two radio frames whose reads take 10 and 20 bytes give 30 + 2 * 3 = 36.
int WdgRailModTreeViewModbusFrame::bufferBytes() const
{
    int bytes = 0;
    for (int r = 0; r < m_model.rowCount(); ++r)
        bytes += radioBytes(m_model.item(r, ColHeader));
    return bytes + RadioFrameOverhead * m_model.rowCount();
}

// ---- Records -----------------------------------------------------------------------------

QByteArray WdgRailModTreeViewModbusFrame::record(int functionIndex, bool continuation, int device,
                                                 int registerAddress, int header, int quantity)
{
    // The function index is zero-based and stored as the code, one higher: index 2, continuation,
    // device 5, address 0x1234, header 7 and quantity 10 give 83 05 34 12 07 0A.
    QByteArray r(RecordSize, '\0');
    r[0] = char(quint8(functionIndex + 1) | (continuation ? Continuation : 0));
    r[1] = char(quint8(device));
    r[2] = char(quint8(registerAddress));
    r[3] = char(quint8(registerAddress >> 8));
    r[4] = char(quint8(header));
    r[QuantityByte] = char(quint8(quantity));
    return r;
}

// The cells are read in the order the dialog version of cellsOf writes them. Continuation comes
// from the position, so a read that becomes the first child starts the radio frame.
QByteArray WdgRailModTreeViewModbusFrame::builtRecord(const QStandardItem *radio, int child) const
{
    const QStringList cells = cellsOf(radio, child);
    return record(functionAt(radio, child), child > 0, numberOf(cells.value(1)),
                  numberOf(cells.value(2)), numberOf(radio->text()), numberOf(cells.value(3)));
}

void WdgRailModTreeViewModbusFrame::fromParams(const QList<OrqParam> &params)
{
    // Rows and problems of the previous load go first, so a second call does not add to them.
    m_model.removeRows(0, m_model.rowCount());
    m_problems.clear();
    emit nbFramChanged(0);

    const QVector<QByteArray> records = readSlots(params, &m_problems);
    QStandardItem *open = nullptr;
    for (int s = 0; s < SlotCount; ++s) {
        const QByteArray &r = records.at(s);
        // An empty record closes the radio frame; the table goes on after it.
        if (quint8(r.at(QuantityByte)) == 0) {
            // With records start, empty, continuation, the third finds no open radio frame and is
            // dropped, although a radio row exists above it.
            open = nullptr;
            continue;
        }
        const bool continuation = (quint8(r.at(0)) & Continuation) != 0;
        if (continuation && !open) {
            qCDebug(lcModbus) << "frame" << s + 1 << "continues no radio frame: not shown";
            continue;
        }
        // The header shown is that of the starting record; byte 4 of a continuation is not looked
        // at.
        if (!continuation) {
            m_model.appendRow(radioRow(QString::number(quint8(r.at(4)))));
            open = m_model.item(m_model.rowCount() - 1, ColHeader);
        }
        // Low byte first: 34 12 gives 4660. Without the quint8 casts a byte from 0x80 up could
        // turn negative and spoil the address.
        const int address = quint8(r.at(2)) | (quint8(r.at(3)) << 8);
        open->appendRow(frameRow(
            {DlgRailModFrame::functionCodeText(ModbusFrameRules::functionIndexOfByte(quint8(r.at(0)))),
             QString::number(quint8(r.at(1))), QString::number(address),
             QString::number(quint8(r.at(QuantityByte)))}));
        holdSlot(open, s);
        expand(open->index());
    }
    rowsRead();
}

// ---- Operations --------------------------------------------------------------------------

QStringList WdgRailModTreeViewModbusFrame::cellsOf(const DlgRailModFrame &dialog)
{
    // The order is fixed: builtRecord reads device, address and quantity as cells 1, 2 and 3, and
    // the edit compares cells by index.
    return {dialog.functionText(), QString::number(dialog.deviceAddress()),
            QString::number(dialog.registerAddress()), QString::number(dialog.quantity())};
}

bool WdgRailModTreeViewModbusFrame::runDialog(DlgRailModFrame *dialog, int othersBytes)
{
    // exec runs a nested event loop, during which the tree can be deleted. The pointer is tested
    // before any member is touched again.
    QPointer<WdgRailModTreeViewModbusFrame> self(this);
    for (;;) {
        int result = QDialog::Rejected;
        {
            const auto busy = busyPage();
            result = dialog->exec();
        }
        if (!self || result != QDialog::Accepted)
            return false;
        // A quantity of 0 would be stored as an empty record, which closes the radio frame when
        // read back.
        if (dialog->quantity() < 1)
            return false;
        // The limit itself is allowed: 500 bytes of others plus 12 make 512 and pass, while 13
        // bring up the warning.
        if (othersBytes + dialog->payloadBytes() <= BufferSize)
            return true;
        QMessageBox::StandardButton answer = QMessageBox::No;
        {
            const auto busy = busyPage();
            answer = QMessageBox::warning(
                this, trTree(QT_TR_NOOP("Too data for internal buffer")),
                trTree(QT_TR_NOOP("With the new Modbus frame, there are too much data to deal "
                                  "for your %1. If you continue, there is probability to get "
                                  "error."))
                        .arg(QStringLiteral("ORQ"))
                    + QStringLiteral("\n\n") + trTree(QT_TR_NOOP(" Are you sure to continue ?")),
                QMessageBox::Yes | QMessageBox::No);
        }
        if (!self)
            return false;
        // Yes accepts the excess. No goes round the loop and shows the same dialog object again,
        // so the user can lower the quantity.
        if (answer != QMessageBox::No)
            return true;
    }
}

void WdgRailModTreeViewModbusFrame::onMenuNewRadioModbus(bool)
{
    // A new radio frame arrives with its first read, so it has to pass the limit on Modbus frames
    // as well as the one on radio frames.
    if (frameCount() >= m_maxFrames) {
        information(trTree(QT_TR_NOOP("Too Modbus frames")),
                    trTree(QT_TR_NOOP("You can't add a new frame, number of maximum of Modbus "
                                      "frame as reached !")));
        return;
    }
    // The limit is 0 until setMaxRadioFrames is called, and 0 refuses each new radio frame.
    if (radioFrameCount() >= m_maxRadioFrames) {
        information(trTree(QT_TR_NOOP("Too Radio frames")),
                    trTree(QT_TR_NOOP("You can't add a new frame, number of maximum of radio "
                                      "frame as reached !")));
        return;
    }
    DlgRailModFrame dialog;
    // The clamp comes before the conversion: a payload limit of 1 would give -1, which as unsigned
    // is a huge allowance.
    dialog.setMaxBytes(unsigned(qMax(m_maxRadioPayload - 2, 0)));
    // The new radio row is not part of bufferBytes yet, so its 3 bytes are added here.
    if (!runDialog(&dialog, bufferBytes() + RadioFrameOverhead))
        return;
    appendRadioFrame(QString::number(dialog.header()), cellsOf(dialog));
    rowsChanged();
}

void WdgRailModTreeViewModbusFrame::onMenuNewModbus(bool)
{
    if (frameCount() >= m_maxFrames) {
        information(trTree(QT_TR_NOOP("Too modbus frames")),
                    trTree(QT_TR_NOOP("You can't add a new frame, number of maximum frame as "
                                      "reached !")));
        return;
    }
    QStandardItem *radio = radioItemOf(currentIndex());
    if (!radio)
        return;
    const int left = bytesLeft(radio->index());
    if (left <= 0) {
        information(trTree(QT_TR_NOOP("Radio frame is full")),
                    trTree(QT_TR_NOOP("You can't add a new frame, number of maximum accumulate "
                                      "register of radio frame as reached !")));
        return;
    }
    // The item pointer would dangle if the row were removed while the dialog is open; a persistent
    // index follows the row and turns invalid instead.
    const QPersistentModelIndex radioIndex(radio->index());
    const int rows = radio->rowCount();
    DlgRailModFrame dialog;
    dialog.setMaxBytes(unsigned(left));
    // Index 2 is function code 3. The last argument is false because this read is never the first
    // of its radio frame.
    dialog.setFrame(numberOf(radio->text()), 2, 1, 0, 0, false);
    // No overhead is added, as the radio row already exists and is counted.
    if (!runDialog(&dialog, bufferBytes()))
        return;
    // Should the rows have changed while the dialog was open, the frame has no place.
    radio = radioIndex.isValid() ? m_model.itemFromIndex(radioIndex) : nullptr;
    if (!radio || radio->rowCount() != rows)
        return;
    appendFrame(radio, cellsOf(dialog));
    rowsChanged();
}

void WdgRailModTreeViewModbusFrame::onMenuEditModbus(bool)
{
    const QModelIndex index = currentIndex();
    // Reads have a parent and radio rows do not, so a radio row cannot be edited through this
    // action.
    if (!index.isValid() || !index.parent().isValid())
        return;
    QStandardItem *radio = radioItemOf(index);
    const int child = index.row();
    const QStringList cells = cellsOf(radio, child);
    const int left = bytesLeft(index);
    if (dropOverfull(index, left))
        return;

    const QPersistentModelIndex frameIndex(index);
    const QPersistentModelIndex radioIndex(radio->index());
    const QString header = radio->text();
    DlgRailModFrame dialog;
    dialog.setMaxBytes(unsigned(left));
    dialog.setFrame(numberOf(header), functionAt(radio, child), numberOf(cells.value(1)),
                    numberOf(cells.value(2)), numberOf(cells.value(3)), child == 0);
    // What the dialog's controls brought into their ranges is no edit of the user's.
    const QStringList cellsShown = cellsOf(dialog);
    // The argument is computed before the dialog opens, so it takes off the read as first shown.
    // With 200 bytes in use and a read of 20, the others hold 180; an edit to 30 is then judged as
    // 210.
    if (!runDialog(&dialog, bufferBytes() - dialog.payloadBytes()))
        return;
    radio = radioIndex.isValid() ? m_model.itemFromIndex(radioIndex) : nullptr;
    // Position, header and cells must be as they were, or the edit could land on another read. The
    // validity tests come first, because the later ones use the row.
    if (!radio || !frameIndex.isValid() || frameIndex.row() != child || radio->text() != header
        || cellsOf(radio, child) != cells)
        return;
    // The header belongs to the whole radio frame, and the change is taken from its first read.
    if (child == 0)
        radio->setText(QString::number(dialog.header()));
    QStringList edited = cellsOf(dialog);
    // If a stored quantity of 200 is shown as 120 because of the dialog's range and the user
    // leaves it, the cell keeps 200.
    for (int i = 0; i < edited.size(); ++i) {
        if (edited.at(i) == cellsShown.value(i))
            edited[i] = cells.value(i);
    }
    setFrameCells(radio, child, edited);
    rowsChanged();
}
