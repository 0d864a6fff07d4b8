/*
 * Shows frames as top-level rows of a tree, with their decoded parameters as child rows, and turns
 * menu choices into signals that carry no data. The frames themselves sit in a list beside the
 * model: top-level row i stands for list entry i, and selectedFrames() relies on this to turn a
 * selection back into frames. addFrame() extends both sides, clearFrames() empties both, and
 * removeFrames() edits the list and rebuilds the rows from it. Column widths are worked out again
 * after frames are added or expanded.
 */
#include "tools/WdgTreeViewFrame.h"

#include <QAction>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>

namespace {
QIcon icon(const char *path)
{
    return QIcon(QString::fromLatin1(path));
}

// The menu owns the returned action. A null shortcut leaves the action without keys; a given one
// is read as portable text, so "ctrl+d" is understood whatever the user's language.
QAction *menuAction(QMenu *menu, const QString &text, const char *iconPath, const char *shortcut)
{
    QAction *action = menu->addAction(icon(iconPath), text);
    if (shortcut)
        action->setShortcut(QKeySequence::fromString(QString::fromLatin1(shortcut),
                                                     QKeySequence::PortableText));
    return action;
}
} // namespace

WdgTreeViewFrame::WdgTreeViewFrame(QWidget *parent)
    : QTreeView(parent), model(new QStandardItemModel(this))
{
    model->setHorizontalHeaderLabels({QStringLiteral("Frames"), QStringLiteral("Parameter"),
                                      QStringLiteral("Value")});
    setModel(model);
    // Read-only: an edited text would no longer match the frame kept in frameList.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAlternatingRowColors(true);
    header()->resizeSections(QHeaderView::ResizeToContents);

    menu = new QMenu(this);
    actionImport = menuAction(menu, tr("Import frames from clipboard"), ":/MainWindow/img/import",
                              "ctrl+v");
    actionExportSelected = menuAction(menu, tr("Export selected frames to clipboard"),
                                      ":/MainWindow/img/export", "ctrl+c");
    actionExportAll = menuAction(menu, tr("Export all frames to clipboard"),
                                 ":/MainWindow/img/export", nullptr);
    menu->addSeparator();
    actionRemoveSelected = menuAction(menu, tr("Remove selected frames"),
                                      ":/MainWindow/img/delete", "ctrl+d");
    actionRemoveAll = menuAction(menu, tr("Remove all frames"), ":/MainWindow/img/delete",
                                 "ctrl+alt+d");
    connect(actionImport, &QAction::triggered, this, &WdgTreeViewFrame::onMenuImportFromClipboard);
    connect(actionExportSelected, &QAction::triggered, this,
            &WdgTreeViewFrame::onMenuExportToClipboard);
    connect(actionExportAll, &QAction::triggered, this,
            &WdgTreeViewFrame::onMenuExportAllToClipboard);
    connect(actionRemoveSelected, &QAction::triggered, this, &WdgTreeViewFrame::onMenuRemoveFrames);
    connect(actionRemoveAll, &QAction::triggered, this, &WdgTreeViewFrame::onMenuRemoveAllFrames);

    // Their shortcuts work without the menu being opened.
    addAction(actionExportSelected);
    addAction(actionRemoveSelected);

    connect(this, &QWidget::customContextMenuRequested, this,
            &WdgTreeViewFrame::onCustomContextMenuRequested);
    // A frame opened by its arrow shows its parameters whole, as "expand" does. Sized
    // once the tree is laid out: expanding all frames signals from inside that layout.
    connect(this, &QTreeView::expanded, this, [this] {
        // Frames expanded before the event loop runs again share one queued sizing: the first
        // signal sets the flag, the later ones return here.
        if (sizingQueued)
            return;
        sizingQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the sizing, so that a later expansion can queue a new one.
                sizingQueued = false;
                sizeColumns();
            },
            Qt::QueuedConnection);
    });
}

QString WdgTreeViewFrame::hexText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QString WdgTreeViewFrame::paramText(const OrqParam &param, const QMap<quint8, QString> &names)
{
    // With a name on record, parameter 12 reads "12 - Level"; without one it reads just "12".
    QString text = QString::number(param.param());
    const auto it = names.constFind(param.param());
    if (it != names.constEnd())
        text += QStringLiteral(" - ") + it.value();
    return text;
}

QString WdgTreeViewFrame::valueText(const OrqParam &param)
{
    // The chunk with index 2 holding bytes 0A and FF reads "[2] 0AFF"; the same bytes in a
    // parameter that is not buffered read "0AFF".
    if (param.isBuf())
        return QStringLiteral("[%1] ").arg(param.index()) + hexText(param.data());
    return hexText(param.data());
}

void WdgTreeViewFrame::addFrame(const OrqFrame &frame, QMap<quint8, QString> names,
                                QMap<quint8, bool> bufferedIds)
{
    frameList.append(frame);
    // The top-level row holds the whole frame as hexadecimal in column 0. The child rows leave
    // that column empty and fill the other two, so frame bytes and parameters never share a
    // column.
    auto *row = new QStandardItem(hexText(frame.data()));
    model->appendRow({row, new QStandardItem, new QStandardItem});

    QList<OrqParam> params;
    frame.toParams(&params, &bufferedIds, false);
    for (const OrqParam &param : params)
        row->appendRow({new QStandardItem, new QStandardItem(paramText(param, names)),
                        new QStandardItem(valueText(param))});
    sizeColumns();
}

QVector<OrqFrame> WdgTreeViewFrame::selectedFrames() const
{
    QVector<OrqFrame> out;
    // Selection order, not row order: the user decides what comes first.
    const QModelIndexList indexes = selectionModel()->selectedIndexes();
    for (const QModelIndex &index : indexes) {
        // A selected row yields an index per column, so counting column 0 alone gives a frame
        // once. Child rows are skipped because their row number counts within their parent and
        // would pick the wrong entry of frameList.
        if (index.column() != 0 || index.parent().isValid())
            continue;
        if (index.row() < frameList.size())
            out.append(frameList.at(index.row()));
    }
    return out;
}

// Frames are matched by their bytes, and each one passed in takes out at most one entry, the first
// that matches. From A, B, A, removing A leaves B, A; a frame that is not in the list is ignored.
void WdgTreeViewFrame::removeFrames(QVector<OrqFrame> frames, QMap<quint8, QString> names,
                                    QMap<quint8, bool> bufferedIds)
{
    for (const OrqFrame &frame : frames) {
        for (int i = 0; i < frameList.size(); ++i) {
            if (frameList.at(i).data() == frame.data()) {
                frameList.removeAt(i);
                break;
            }
        }
    }
    // A copy is needed: clearFrames() empties frameList, and addFrame() then fills it again along
    // with the rows. The rebuilt rows start collapsed.
    const QVector<OrqFrame> remaining = frameList;
    clearFrames();
    for (const OrqFrame &frame : remaining)
        addFrame(frame, names, bufferedIds);
}

void WdgTreeViewFrame::clearFrames()
{
    frameList.clear();
    // Removing the rows keeps the header labels, which clearing the whole model would drop.
    model->removeRows(0, model->rowCount());
}

void WdgTreeViewFrame::setImportActionVisible(bool visible)
{
    actionImport->setVisible(visible);
}

void WdgTreeViewFrame::setExportActionsVisible(bool visible)
{
    actionExportSelected->setVisible(visible);
    actionExportAll->setVisible(visible);
}

void WdgTreeViewFrame::expandFrames()
{
    expandAll();
    sizeColumns();
}

void WdgTreeViewFrame::sizeColumns()
{
    header()->resizeSections(QHeaderView::ResizeToContents);
    // The narrowing below measures the viewport, so it waits until the view is shown; until then
    // the columns keep their content widths.
    if (!isVisible())
        return;
    // A frame's bytes may be far wider than the view: the frame column gives up the
    // room its parameters and values need, so they show without scrolling sideways.
    const auto needed = [this](int column) {
        return qMax(sizeHintForColumn(column), header()->sectionSizeHint(column));
    };
    int room = viewport()->width();
    // Room for a vertical scroll bar is set aside while it is hidden, so its appearance later does
    // not cover the values.
    if (!verticalScrollBar()->isVisibleTo(this))
        room -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    // Everything fits, so the content widths set above stand.
    if (needed(0) + needed(1) + needed(2) <= room)
        return;
    const int least = header()->sectionSizeHint(0);
    header()->resizeSection(1, needed(1));
    // With 400 pixels of room and needs of 600, 80 and 100, the frame column gets 400 - 80 - 100 =
    // 220. It never goes below the width of its own header, even if the columns then overflow the
    // view.
    header()->resizeSection(0, qMax(room - needed(1) - needed(2), least));
    // The last column may keep more than its contents need.
    const int excess = header()->length() - room;
    // Continuing that example, a last column left at 130 makes the header 430 long, so the excess
    // of 30 comes off the frame column, which ends at 190.
    if (excess > 0)
        header()->resizeSection(0, qMax(header()->sectionSize(0) - excess, least));
}

void WdgTreeViewFrame::collapseFrames()
{
    collapseAll();
}

void WdgTreeViewFrame::selectAll()
{
    QTreeView::selectAll();
}

void WdgTreeViewFrame::onCustomContextMenuRequested(const QPoint pos)
{
    // Start from disabled and enable what the current state allows: the selected-frame actions
    // need a selected top-level row, since a selected parameter does not count, and exporting all
    // needs a non-empty list.
    actionExportSelected->setEnabled(false);
    actionExportAll->setEnabled(false);
    actionRemoveSelected->setEnabled(false);
    if (!selectedFrames().isEmpty()) {
        actionExportSelected->setEnabled(true);
        actionRemoveSelected->setEnabled(true);
    }
    if (!frameList.isEmpty())
        actionExportAll->setEnabled(true);
    // Blocks until the menu closes; a chosen action has run its slot by then, so enabling the
    // actions again afterwards does not affect the choice.
    menu->exec(viewport()->mapToGlobal(pos));
    // The view's own shortcuts go through the same actions.
    actionExportSelected->setEnabled(true);
    actionExportAll->setEnabled(true);
    actionRemoveSelected->setEnabled(true);
}

void WdgTreeViewFrame::onMenuImportFromClipboard(bool)
{
    emit onImportFramesFromClipboard();
}

void WdgTreeViewFrame::onMenuExportToClipboard(bool)
{
    emit onExportSelectedFramesToClipboard();
}

void WdgTreeViewFrame::onMenuExportAllToClipboard(bool)
{
    // Exporting all reuses the signal for selected frames, so the selection must be widened before
    // it is emitted. The user's earlier selection is not restored.
    selectAll();
    emit onExportSelectedFramesToClipboard();
}

void WdgTreeViewFrame::onMenuRemoveFrames(bool)
{
    emit onRemoveSelectedFrames();
}

void WdgTreeViewFrame::onMenuRemoveAllFrames(bool)
{
    emit onRemoveAllFrames();
}
