/*
 * Lists parameters as flat rows and lets the user pick which of them to put into frames. Row i of
 * the model stands for entry i of paramList; addParams() appends to both, and the other changes go
 * through setParams(), which empties both and adds again. The menu slots emit a signal without
 * data, so the receiver has to read the choice through selectedParams().
 */
#include "tools/WdgTreeViewParams.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>

#include "tools/WdgTreeViewFrame.h"

WdgTreeViewParams::WdgTreeViewParams(QWidget *parent)
    : QTreeView(parent), model(new QStandardItemModel(this))
{
    model->setHorizontalHeaderLabels({QStringLiteral("Parameters"), QStringLiteral("Value")});
    setModel(model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAlternatingRowColors(true);
    // The rows have no children, so no space is kept for expand arrows.
    setRootIsDecorated(false);
    header()->resizeSections(QHeaderView::ResizeToContents);

    menu = new QMenu(this);
    const QIcon add(QStringLiteral(":/MainWindow/img/add"));
    actionAddSelected = menu->addAction(add, tr("Add selected parameters to frames"));
    actionAddAll = menu->addAction(add, tr("Add all parameters to frames"));
    connect(actionAddSelected, &QAction::triggered, this,
            &WdgTreeViewParams::onMenuSelectedParamsToFrames);
    connect(actionAddAll, &QAction::triggered, this, &WdgTreeViewParams::onMenuAllParamsToFrames);
    addAction(actionAddSelected);

    connect(this, &QWidget::customContextMenuRequested, this,
            &WdgTreeViewParams::onCustomContextMenuRequested);
}

void WdgTreeViewParams::addParams(QVector<OrqParam> params, QMap<quint8, QString> names)
{
    for (const OrqParam &param : params)
        model->appendRow({new QStandardItem(WdgTreeViewFrame::paramText(param, names)),
                          new QStandardItem(WdgTreeViewFrame::valueText(param))});
    paramList += params;
    header()->resizeSections(QHeaderView::ResizeToContents);
}

void WdgTreeViewParams::setParams(QVector<OrqParam> params, QMap<quint8, QString> names)
{
    // Rows and list are emptied together, as addParams() only appends; leftovers on one side would
    // shift every later row against its entry.
    model->removeRows(0, model->rowCount());
    paramList.clear();
    addParams(params, names);
}

void WdgTreeViewParams::removeParams(QVector<OrqParam> params, QMap<quint8, QString> names)
{
    // By the whole entry, not by its number: two chunks of one buffered parameter
    // are two entries, and only the one that went into a frame may leave.
    for (const OrqParam &param : params) {
        // Takes out the first equal entry only: from P, Q, P, removing P once leaves Q, P. An
        // entry that is not found is skipped.
        const int i = paramList.indexOf(param);
        if (i >= 0)
            paramList.removeAt(i);
    }
    const QVector<OrqParam> remaining = paramList;
    setParams(remaining, names);
}

QVector<OrqParam> WdgTreeViewParams::selectedParams() const
{
    QVector<OrqParam> out;
    const QModelIndexList indexes = selectionModel()->selectedIndexes();
    for (const QModelIndex &index : indexes) {
        // One index per selected row passes, the one in column 0; without this test a parameter
        // would be returned once per column. The result follows the order of the selection, not of
        // the rows.
        if (index.column() == 0 && index.row() < paramList.size())
            out.append(paramList.at(index.row()));
    }
    return out;
}

void WdgTreeViewParams::onCustomContextMenuRequested(const QPoint pos)
{
    actionAddSelected->setEnabled(false);
    actionAddAll->setEnabled(false);
    if (!paramList.isEmpty())
        actionAddAll->setEnabled(true);
    // Depends on the click landing on a row; over the empty area below the rows just the "all"
    // action can be offered.
    if (indexAt(pos).isValid())
        actionAddSelected->setEnabled(true);
    menu->exec(viewport()->mapToGlobal(pos));
    actionAddSelected->setEnabled(true);
    actionAddAll->setEnabled(true);
}

void WdgTreeViewParams::onMenuSelectedParamsToFrames(bool)
{
    emit onSelectedParamsToFrames();
}

void WdgTreeViewParams::onMenuAllParamsToFrames(bool)
{
    // Must come before the signal, whose receiver sees nothing but the selection. The rows stay
    // selected afterwards.
    selectAll();
    emit onSelectedParamsToFrames();
}
