/*
 * Shows radio frames as top-level rows with their Modbus reads as children, and turns these rows
 * into device parameters and back. On a read, readSlots() gathers the chunks into records, rows
 * are appended and tied to their slots by holdSlot(), and rowsRead() then takes a snapshot of what
 * each row would write. toParams() returns the slots as they came while m_asRead is set, and
 * otherwise builds them from the rows. Edits must therefore end in rowsChanged() or
 * writeFromRows(), which clear that flag. Message boxes and the menu run nested event loops, so
 * code after them checks that the view still exists.
 */
#include "pages/modbus/ModbusFrameTreeView.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>

#include "link/LogCategories.h"
#include "pages/modbus/ModbusFrameRules.h"
#include "pages/modbus/ModbusReadRequest.h"

namespace {

// On a frame's function cell: the bytes its slot held when read. Rows that were not read lack it,
// and recordOf() tells them apart by that.
const int HeldRole = Qt::UserRole + 1;
// On the same cell: the record the row produced right after the read, the baseline for noticing a
// later change.
const int ShownRole = Qt::UserRole + 2;
// What a cell's text stands for, such as a function index, so that it need not be worked out again
// from translated text.
const int MeaningRole = Qt::UserRole + 3;

} // namespace

ModbusFrameTreeView::ModbusFrameTreeView(const char *context, const QStringList &headers,
                                         int recordSize, int fillerSize, QWidget *parent)
    : QTreeView(parent), m_context(context), m_recordSize(recordSize), m_fillerSize(fillerSize),
      m_readSlots(SlotCount)
{
    // The labels also set the model's column count, which the loops that build and read rows run
    // up to.
    m_model.setHorizontalHeaderLabels(headers);
    setModel(&m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAlternatingRowColors(true);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(this, &QWidget::customContextMenuRequested, this,
            &ModbusFrameTreeView::onCustomContextMenuRequested);

    m_menu = new QMenu(this);
    auto makeAction = [this](const char *text, const char *icon, const char *keys,
                             void (ModbusFrameTreeView::*slot)(bool)) {
        auto *action = new QAction(QIcon(QString::fromLatin1(icon)), trTree(text), this);
        action->setShortcut(QKeySequence::fromString(QString::fromLatin1(keys),
                                                     QKeySequence::PortableText));
        // Only while the tree has the focus: the keys are plain letters.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, slot);
        m_menu->addAction(action);
        // The action belongs to the view as well as to the menu, so that its shortcut works while
        // the menu is closed.
        addAction(action);
        return action;
    };
    m_actNewRadio = makeAction(QT_TR_NOOP("Add network and modbus frame"), ":/MainWindow/img/add",
                               "a", &ModbusFrameTreeView::onMenuNewRadioModbus);
    m_actEdit = makeAction(QT_TR_NOOP("Edit modbus frame"), ":/MainWindow/img/edit", "e",
                           &ModbusFrameTreeView::onMenuEditModbus);
    m_actNewModbus = makeAction(QT_TR_NOOP("Add modbus frame"), ":/MainWindow/img/add", "alt+a",
                                &ModbusFrameTreeView::onMenuNewModbus);
    m_actDelete = makeAction(QT_TR_NOOP("Delete frame"), ":/MainWindow/img/delete", "alt+d",
                             &ModbusFrameTreeView::onMenuDelete);
    m_menu->addSeparator();
    m_actTest = makeAction(QT_TR_NOOP("Test modbus frame (Debug Rs)"), ":/MainWindow/img/play",
                           "t", &ModbusFrameTreeView::onMenuTest);
}

ModbusFrameTreeView::~ModbusFrameTreeView()
{
    // m_model is a member and is destroyed before the QTreeView base, so the view lets go of it
    // first.
    setModel(nullptr);
}

QString ModbusFrameTreeView::trTree(const char *text) const
{
    return QCoreApplication::translate(m_context, text);
}

QStandardItem *ModbusFrameTreeView::cell(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

int ModbusFrameTreeView::numberOf(const QString &text)
{
    return ModbusFrameRules::numberOf(text);
}

// Only a function cell with text has a meaning here; other cells give an invalid QVariant, which
// callers take as none.
QVariant ModbusFrameTreeView::meaningOf(int column, const QString &text) const
{
    return column == ColFunction && !text.isEmpty() ? QVariant(functionIndexOf(text)) : QVariant();
}

// The stored meaning wins over the text; the text is interpreted only when nothing was stored.
QVariant ModbusFrameTreeView::meaningAt(const QStandardItem *item, int column) const
{
    if (!item)
        return QVariant();
    const QVariant kept = item->data(MeaningRole);
    return kept.isValid() ? kept : meaningOf(column, item->text());
}

void ModbusFrameTreeView::setCell(QStandardItem *item, int column, const QString &text,
                                  const QVariant &meaning) const
{
    item->setText(text);
    // Without a given meaning it is derived from the new text, so a meaning left from the previous
    // text cannot survive.
    item->setData(meaning.isValid() ? meaning : meaningOf(column, text), MeaningRole);
}

// A missing or empty function cell counts as whatever functionIndexOf() makes of an empty text, so
// callers get an index in any case.
int ModbusFrameTreeView::functionAt(const QStandardItem *radio, int child) const
{
    const QStandardItem *item = radio ? radio->child(child, ColFunction) : nullptr;
    const QVariant function = meaningAt(item, ColFunction);
    return function.isValid() ? function.toInt() : functionIndexOf(QString());
}

// Searches from this widget up through its parents for the nearest OrqObject and returns null when
// there is none. Callers keep the guard in a local variable for as long as a message box or menu
// is open.
std::unique_ptr<OrqObject::BusyGuard> ModbusFrameTreeView::busyPage()
{
    for (QWidget *w = this; w; w = w->parentWidget()) {
        if (auto *page = qobject_cast<OrqObject *>(w))
            return std::make_unique<OrqObject::BusyGuard>(page);
    }
    return nullptr;
}

// ---- Counts and bytes --------------------------------------------------------------------

int ModbusFrameTreeView::frameCount() const
{
    int n = 0;
    // Modbus frames are children of the item in ColHeader, so its row count is the number of reads
    // in that radio frame.
    for (int r = 0; r < m_model.rowCount(); ++r)
        n += m_model.item(r, ColHeader)->rowCount();
    return n;
}

int ModbusFrameTreeView::radioFrameCount() const
{
    return m_model.rowCount();
}

// The list starts at ColFunction, so position 0 is the function and position 3 the quantity used
// by childBytes(). A missing cell becomes an empty text to keep the positions aligned.
QStringList ModbusFrameTreeView::cellsOf(const QStandardItem *radio, int child) const
{
    QStringList cells;
    for (int c = ColFunction; c < m_model.columnCount(); ++c) {
        const QStandardItem *item = radio->child(child, c);
        cells << (item ? item->text() : QString());
    }
    return cells;
}

int ModbusFrameTreeView::childBytes(const QStandardItem *radio, int child) const
{
    const QStringList cells = cellsOf(radio, child);
    return ModbusFrameRules::dataBytes(functionAt(radio, child), numberOf(cells.value(3)));
}

// `exceptChild` leaves one read out of the sum; -1 matches no row and counts them all.
int ModbusFrameTreeView::radioBytes(const QStandardItem *radio, int exceptChild) const
{
    int used = 0;
    for (int k = 0; k < radio->rowCount(); ++k) {
        if (k != exceptChild)
            used += childBytes(radio, k);
    }
    return used;
}

// Accepts an index in any column of a radio frame or of one of its reads and leads to the
// ColHeader item, the one that owns the children.
QStandardItem *ModbusFrameTreeView::radioItemOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    const QModelIndex top = index.parent().isValid() ? index.parent() : index;
    return m_model.item(top.row(), ColHeader);
}

// A read's own bytes are left out, so the result is what that read may grow to. With a payload of
// 50 the room is 48; if the reads take 20 and 4 bytes, the radio row has 24 left and the second
// read 28. An invalid index gets the full room, as for a new radio frame.
int ModbusFrameTreeView::bytesLeft(const QModelIndex &index) const
{
    const int room = m_maxRadioPayload - 2;
    const QStandardItem *radio = radioItemOf(index);
    if (!radio)
        return room;
    return room - radioBytes(radio, index.parent().isValid() ? index.row() : -1);
}

void ModbusFrameTreeView::updateByteUsed()
{
    for (int r = 0; r < m_model.rowCount(); ++r) {
        const int used = radioBytes(m_model.item(r, ColHeader));
        // setItem() deletes the cell it replaces. The reads hang from the ColHeader item and are
        // not affected.
        m_model.setItem(r, ColQuantity,
                        cell(trTree(QT_TR_NOOP("Byte used: ")) + QString::number(used)
                             + trTree(QT_TR_NOOP("/")) + QString::number(m_maxRadioPayload - 2)));
    }
}

// ---- Rows --------------------------------------------------------------------------------

QList<QStandardItem *> ModbusFrameTreeView::frameRow(const QStringList &cells) const
{
    QList<QStandardItem *> row{cell(QString())};
    for (int c = ColFunction; c < m_model.columnCount(); ++c) {
        row << cell(QString());
        setCell(row.last(), c, cells.value(c - ColFunction));
    }
    return row;
}

QList<QStandardItem *> ModbusFrameTreeView::radioRow(const QString &text) const
{
    QList<QStandardItem *> row{cell(QString())};
    setCell(row.first(), ColHeader, text);
    for (int c = ColFunction; c < m_model.columnCount(); ++c)
        row << cell(QString());
    return row;
}

// Cells whose text stays the same are skipped and so keep their stored meaning, which setCell()
// would otherwise derive anew from the text.
void ModbusFrameTreeView::setFrameCells(QStandardItem *radio, int child, const QStringList &cells)
{
    for (int c = ColFunction; c < m_model.columnCount(); ++c) {
        QStandardItem *item = radio->child(child, c);
        if (item && item->text() != cells.value(c - ColFunction))
            setCell(item, c, cells.value(c - ColFunction));
    }
}

// Byte totals, the frame count signal and m_asRead are not touched here; rowsChanged() or
// rowsRead() brings them up to date once the rows are in place.
QStandardItem *ModbusFrameTreeView::appendRadioFrame(const QString &text, const QStringList &cells)
{
    m_model.appendRow(radioRow(text));
    QStandardItem *radio = m_model.item(m_model.rowCount() - 1, ColHeader);
    radio->appendRow(frameRow(cells));
    expand(radio->index());
    select(radio->child(radio->rowCount() - 1, ColFunction)->index());
    return radio;
}

void ModbusFrameTreeView::appendFrame(QStandardItem *radio, const QStringList &cells)
{
    radio->appendRow(frameRow(cells));
    select(radio->child(radio->rowCount() - 1, ColFunction)->index());
}

void ModbusFrameTreeView::select(const QModelIndex &index)
{
    setCurrentIndex(index);
    scrollTo(index);
}

void ModbusFrameTreeView::information(const QString &title, const QString &text)
{
    const auto busy = busyPage();
    QMessageBox::information(this, title, text, QMessageBox::Ok);
}

// Returns true when the read was too large, even if the view was destroyed while the message was
// open, so a caller must not assume the view still exists. A room of -3 is reported as 3 too many.
bool ModbusFrameTreeView::dropOverfull(const QModelIndex &index, int room)
{
    if (room >= 0)
        return false;
    // Rows can move or vanish while the message box runs; a persistent index follows its row and
    // turns invalid if the row is removed.
    const QPersistentModelIndex frameIndex(index);
    QPointer<ModbusFrameTreeView> self(this);
    {
        const auto busy = busyPage();
        QMessageBox::warning(this, trTree(QT_TR_NOOP("Error configuration")),
                             trTree(QT_TR_NOOP("The configuration of the frame is bad, ther are %1 "
                                               "too many regsiters ! The configuration from "
                                               "device is probably wrong. This frame will be "
                                               "delete."))
                                 .arg(-room),
                             QMessageBox::Ok);
    }
    if (self && frameIndex.isValid()) {
        // onMenuDelete() removes the current row, so the frame has to be made current first.
        setCurrentIndex(frameIndex);
        onMenuDelete(false);
    }
    return true;
}

void ModbusFrameTreeView::rowsChanged()
{
    // From here on toParams() builds from the rows instead of repeating the slots as read.
    m_asRead = false;
    updateByteUsed();
    rowsUpdated();
    emit nbFramChanged(frameCount());
    header()->resizeSections(QHeaderView::ResizeToContents);
}

void ModbusFrameTreeView::clearFrames()
{
    m_model.removeRows(0, m_model.rowCount());
    rowsChanged();
}

// Counts reads across radio frames from the top: with 3 and 4 reads and a count of 5, the first
// keeps 3, the second 2, and 2 is returned. If nothing had to go, rowsChanged() is not called and
// m_asRead keeps its value.
int ModbusFrameTreeView::keepFirstFrames(int count)
{
    int kept = 0;
    int removed = 0;
    for (int r = 0; r < m_model.rowCount();) {
        QStandardItem *radio = m_model.item(r, ColHeader);
        const int keep = qBound(0, count - kept, radio->rowCount());
        removed += radio->rowCount() - keep;
        radio->removeRows(keep, radio->rowCount() - keep);
        kept += keep;
        // An emptied radio frame goes too. The next one then moves up to row r, so r advances only
        // when the row stays.
        if (radio->rowCount() == 0)
            m_model.removeRow(r);
        else
            ++r;
    }
    if (removed > 0)
        rowsChanged();
    return removed;
}

// For callers that want the records built from rows that have not changed since the read.
void ModbusFrameTreeView::writeFromRows()
{
    m_asRead = false;
}

void ModbusFrameTreeView::addRadioFrame()
{
    // The slot may return after the view has been destroyed, so the signal is sent only if it is
    // still there.
    QPointer<ModbusFrameTreeView> self(this);
    onMenuNewRadioModbus(false);
    if (self)
        emit nbFramChanged(frameCount());
}

// ---- Records -----------------------------------------------------------------------------

QVector<QByteArray> ModbusFrameTreeView::readSlots(const QList<OrqParam> &params,
                                                   QStringList *problems)
{
    QVector<QByteArray> records(SlotCount, QByteArray(m_recordSize, '\0'));
    QVector<int> extent(SlotCount, 0);
    for (const OrqParam &p : params) {
        const int slot = int(p.param()) - FirstFrameId;
        if (slot < 0 || slot >= SlotCount) {
            *problems << trTree(QT_TR_NOOP("Parameter %1 is no Modbus frame and was ignored."))
                             .arg(p.param());
            continue;
        }
        QString problem;
        if (!ModbusFrameRules::placeChunk(&records[slot], m_recordSize, p, &problem))
            *problems << problem;
        // Only bytes laid into the record count: an empty chunk, or one wholly past the
        // record, leaves the slot as it was.
        const int end = qMin(int(p.index()) + p.size(), m_recordSize);
        if (end > int(p.index()))
            extent[slot] = qMax(extent[slot], end);
    }
    for (const QString &problem : qAsConst(*problems))
        qCWarning(lcModbus) << problem;
    // Each slot is overwritten, so one that got no bytes this time becomes empty and toParams()
    // puts the filler in its place.
    for (int s = 0; s < SlotCount; ++s)
        m_readSlots[s] = records.at(s).left(extent.at(s));
    return records;
}

// Marks the radio frame's last read, so it has to be called after that read is appended and before
// the next one is.
void ModbusFrameTreeView::holdSlot(QStandardItem *radio, int slot)
{
    radio->child(radio->rowCount() - 1, ColFunction)->setData(m_readSlots.value(slot), HeldRole);
}

// Call it once the rows of a read are complete: a row changed before this point would have the
// change taken into its baseline.
void ModbusFrameTreeView::rowsRead()
{
    // What the rows give for each record as they are now.
    for (int r = 0; r < m_model.rowCount(); ++r) {
        QStandardItem *radio = m_model.item(r, ColHeader);
        for (int k = 0; k < radio->rowCount(); ++k)
            radio->child(k, ColFunction)->setData(builtRecord(radio, k), ShownRole);
    }
    updateByteUsed();
    rowsUpdated();
    m_asRead = true;
    emit nbFramChanged(frameCount());
    header()->resizeSections(QHeaderView::ResizeToContents);
}

// A row that still builds the same record as at the read returns the held bytes, including any the
// columns do not show. Once the two differ, keptAsRead() decides what is kept; a row without held
// bytes returns what it builds.
QByteArray ModbusFrameTreeView::recordOf(const QStandardItem *radio, int child) const
{
    const QByteArray built = builtRecord(radio, child);
    const QStandardItem *item = radio->child(child, ColFunction);
    // Bytes read that the row cannot show go back as they came until the row changes.
    if (!item || !item->data(HeldRole).isValid())
        return built;
    const QByteArray shown = item->data(ShownRole).toByteArray();
    const QByteArray held = item->data(HeldRole).toByteArray();
    return shown == built ? held : keptAsRead(held, shown, built);
}

// Keeps nothing of the held bytes: a changed row is written purely as built.
QByteArray ModbusFrameTreeView::keptAsRead(const QByteArray &, const QByteArray &,
                                           const QByteArray &built) const
{
    return built;
}

// Parameters get consecutive ids from FirstFrameId + idOffset. When built from rows, `count` pads
// the list but does not cut it: 3 reads with a count of 10 give 3 records and 7 fillers, which put
// zeros in the slots behind the last read.
QList<OrqParam> ModbusFrameTreeView::toParams(quint8 idOffset, quint8 count) const
{
    QList<OrqParam> list;
    // The id follows from the list's length, so it moves on only when a parameter is appended and
    // stays the same when asked for twice in between.
    auto nextId = [&list, idOffset]() {
        return quint8((FirstFrameId + idOffset + list.size()) % 256);
    };
    const QByteArray filler(m_fillerSize, '\0');
    if (m_asRead) {
        // Untouched since the read: every slot as it came, the ones no row shows too.
        while (list.size() < int(count)) {
            // An offset outside the slots gives an empty array here, and the filler is used for it
            // as for an empty slot.
            const QByteArray held = m_readSlots.value(nextId() - FirstFrameId);
            list << OrqParam(nextId(), held.isEmpty() ? filler : held, quint8(0));
        }
        return list;
    }
    for (int r = 0; r < m_model.rowCount(); ++r) {
        const QStandardItem *radio = m_model.item(r, ColHeader);
        for (int k = 0; k < radio->rowCount(); ++k)
            list << OrqParam(nextId(), recordOf(radio, k), quint8(0));
    }
    while (list.size() < int(count))
        list << OrqParam(nextId(), filler, quint8(0));
    return list;
}

// ---- Menu --------------------------------------------------------------------------------

void ModbusFrameTreeView::onCustomContextMenuRequested(const QPoint &pos)
{
    const QList<QAction *> all = {m_actNewRadio, m_actEdit, m_actNewModbus, m_actDelete, m_actTest};
    for (QAction *a : all)
        a->setEnabled(false);
    // The limit counts Modbus reads over all radio frames, so at the limit neither kind of frame
    // can be added.
    const bool room = frameCount() < m_maxFrames;
    m_actNewRadio->setEnabled(room);
    const QModelIndex index = indexAt(pos);
    if (index.isValid()) {
        const bool isFrame = index.parent().isValid();
        m_actEdit->setEnabled(isFrame);
        m_actNewModbus->setEnabled(room);
        m_actDelete->setEnabled(true);
        m_actTest->setEnabled(isFrame);
    }
    QPointer<ModbusFrameTreeView> self(this);
    {
        // The chosen action's slot runs before exec() returns and may itself open a dialog, hence
        // the check on `self` afterwards.
        const auto busy = busyPage();
        m_menu->exec(viewport()->mapToGlobal(pos));
    }
    if (!self)
        return;
    // A disabled action ignores its shortcut, so all are enabled again once the menu has closed.
    // The slots therefore check the current row themselves.
    for (QAction *a : all)
        a->setEnabled(true);
}

void ModbusFrameTreeView::onMenuDelete(bool)
{
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return;
    if (index.parent().isValid()) {
        // The item is fetched before the removal because `index` no longer refers to the read
        // afterwards.
        QStandardItem *radio = radioItemOf(index);
        radio->removeRow(index.row());
        // A radio frame is not kept without reads, so deleting its last read deletes it as well.
        if (radio->rowCount() == 0)
            m_model.removeRow(radio->row());
    } else {
        m_model.removeRow(index.row());
    }
    rowsChanged();
}

void ModbusFrameTreeView::onMenuTest(bool)
{
    const QModelIndex index = currentIndex();
    // The shortcut can arrive with a radio row or nothing selected, and neither describes a read.
    if (!index.isValid() || !index.parent().isValid())
        return;
    const QStringList cells = cellsOf(radioItemOf(index), index.row());
    // The function code is the index plus one: index 2 is sent as code 3.
    const int function = functionAt(radioItemOf(index), index.row()) + 1;
    emit testModbusFrame(ModbusReadRequest::build(quint8(numberOf(cells.value(1))),
                                                  quint8(function),
                                                  quint16(numberOf(cells.value(2))),
                                                  quint16(numberOf(cells.value(3)))));
}
