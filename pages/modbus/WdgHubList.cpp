/*
 * Keeps the allow and deny lists in two item models and reports changes of the allow list through
 * signals. Devices enter it either at a given slot through setAllowDevice(), or as text through
 * addToAllowList(), which checks the text and appends a row. The row is the device's slot: the
 * index shown and the Modbus start address are both derived from it, so removing a row means
 * renumbering those after it. onClicked() brings the buttons in line with the model.
 */
#include "pages/modbus/WdgHubList.h"
#include "ui_WdgHubList.h"

#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <set>

namespace {
// The deny model uses the first two columns only.
enum AllowColumn { ColIndex, ColId, ColStart };
// Start addresses are kRegisters apart: row 0 starts at 30011, row 2 at 30045 and row 31 at 30538.
constexpr int kFirstRegister = 30011;
constexpr int kRegisters = 17;

// Eight upper-case digits, as addToAllowList() stores them, because duplicates are found by
// comparing text: 0x1A2B becomes "00001A2B".
QString idText(quint32 id)
{
    return QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0')).toUpper();
}

void setupView(QTreeView *view, QStandardItemModel *model)
{
    // Setting the model also creates the selection model that onClicked() reads.
    view->setModel(model);
    // Editing in place would change an id without any check or signal.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // viewportEntered(), which refreshes the buttons, is emitted only with mouse tracking on.
    view->setMouseTracking(true);
    view->setAlternatingRowColors(true);
    view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}
} // namespace

WdgHubList::WdgHubList(QWidget *parent)
    : QWidget(parent), ui(new Ui::WdgHubList), m_allowModel(new QStandardItemModel(this)),
      m_denyModel(new QStandardItemModel(this)), m_menu(new QMenu(this))
{
    ui->setupUi(this);
    m_allowModel->setHorizontalHeaderLabels({QStringLiteral("Index"),
                                             QStringLiteral("Identifiant (last 4 bytes)"),
                                             QStringLiteral("Start address in Modbus Table")});
    m_denyModel->setHorizontalHeaderLabels(
        {QStringLiteral("Index"), QStringLiteral("Identifiant (last 4 bytes)")});
    setupView(ui->treeView_Device, m_allowModel);
    setupView(ui->treeView_DenyDevice, m_denyModel);
    ui->pushButton_Remove->hide();

    m_actionAdd = m_menu->addAction(QIcon(QStringLiteral(":/MainWindow/img/add")), tr("Add new Device"));
    m_actionAdd->setShortcut(QKeySequence(QStringLiteral("ctrl+a")));
    // These string-based connections are resolved at run time: after renaming a slot the code
    // still compiles, but the control does nothing.
    connect(m_actionAdd, SIGNAL(triggered(bool)), this, SLOT(onMenuAddDevice(bool)));
    m_menu->addSeparator();
    m_actionRemoveAll = m_menu->addAction(QIcon(QStringLiteral(":/MainWindow/img/clear")),
                                          tr("Remove all Device"));
    m_actionRemoveAll->setShortcut(QKeySequence(QStringLiteral("ctrl+alt+d")));
    connect(m_actionRemoveAll, SIGNAL(triggered(bool)), this, SLOT(onMenuRemoveAllDevice(bool)));

    connect(ui->treeView_Device, SIGNAL(customContextMenuRequested(const QPoint)), this,
            SLOT(onCustomContextMenuRequested(const QPoint)));
    connect(ui->treeView_Device, SIGNAL(viewportEntered()), this, SLOT(onClicked()));
    connect(ui->pushButton_Add, SIGNAL(clicked(bool)), this, SLOT(onMenuAddDevice(bool)));
    connect(ui->pushButton_Remove, SIGNAL(clicked(bool)), this, SLOT(onMenuRemoveDevice(bool)));
    connect(ui->pushButton_RemoveAll, SIGNAL(clicked(bool)), this, SLOT(onMenuRemoveAllDevice(bool)));
    connect(ui->pushButton_RemoveAllBlack, SIGNAL(clicked(bool)), this, SLOT(onClearBlackList(bool)));
}

WdgHubList::~WdgHubList()
{
    delete ui;
}

void WdgHubList::setAllowTitle(const QString &title)
{
    // The tab is found by its page widget, so the order of the tabs does not matter.
    ui->tabWidget->setTabText(ui->tabWidget->indexOf(ui->allow_list), title);
}

void WdgHubList::setDenyTitle(const QString &title)
{
    ui->tabWidget->setTabText(ui->tabWidget->indexOf(ui->deny_list), title);
}

// setItem() enlarges the model when the row lies past its end: setting row 4 of an empty list
// leaves rows 0 to 3 without cells. The model owns the items and deletes those it replaces.
void WdgHubList::setAllowRow(int row, const QString &id)
{
    m_allowModel->setItem(row, ColIndex, new QStandardItem(QString::number(row + 1)));
    m_allowModel->setItem(row, ColId, new QStandardItem(id));
    m_allowModel->setItem(row, ColStart, new QStandardItem(QString::number(kFirstRegister + kRegisters * row)));
    setAllowTitle(QStringLiteral("Allow List (%1)").arg(row + 1));
}

void WdgHubList::addDevice(QString id)
{
    // The -1 tells the receiver that the device was appended rather than put at a given slot.
    if (addToAllowList(id))
        emit deviceCreated(id.toUpper(), -1, false);
}

// Each refusal shows a message and leaves the list as it was. No signal is sent from here: the
// callers emit deviceCreated() themselves, each with its own update flag.
bool WdgHubList::addToAllowList(QString id)
{
    // Anchored on the whole text: "$" alone would let a trailing newline through.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-F]{8}")),
                                            QRegularExpression::CaseInsensitiveOption);
    if (!pattern.match(id).hasMatch()) {
        QMessageBox::warning(this, tr("Add New Id"), tr("The ID should be a 4 bytes hexa number"),
                             QMessageBox::Close);
        return false;
    }
    // Ids are compared in upper case, so "abcdef01" is refused when "ABCDEF01" is already listed.
    const QString upper = id.toUpper();
    for (int r = 0; r < m_allowModel->rowCount(); ++r) {
        const QStandardItem *item = m_allowModel->item(r, ColId);
        if (item && item->text() == upper) {
            QMessageBox::warning(this, tr("Add New Id"),
                                 tr("This ID ") + upper.rightJustified(8, QLatin1Char('0'))
                                     + tr(" already exist"),
                                 QMessageBox::Close);
            return false;
        }
    }
    // Gap rows count towards the limit too, since a new device goes after the last row.
    if (m_allowModel->rowCount() >= maxDevices()) {
        QMessageBox::warning(this, tr("Add New Id"),
                             tr("Can't have more than ") + QString::number(maxDevices()) + tr(" ID"),
                             QMessageBox::Close);
        return false;
    }
    setAllowRow(m_allowModel->rowCount(), upper);
    onClicked();
    return true;
}

// Returns 0 for a slot without a device, which includes a row past the end.
quint32 WdgHubList::deviceId(quint8 row) const
{
    // Gap rows (a later slot set first) have no cells and hold no device.
    const QStandardItem *item = m_allowModel->item(row, ColId);
    if (!item)
        return 0;
    bool ok = false;
    const quint32 id = item->text().toUInt(&ok, 16);
    return ok ? id : 0;
}

void WdgHubList::setAllowDevice(quint32 id, quint8 row)
{
    // An id of 0 marks an empty slot; it is skipped and does not clear the row.
    if (id == 0 || row >= maxDevices())
        return;
    setAllowRow(row, idText(id));
    onClicked();
    // The signal carries the id without padding and in lower case: 0x1A2B goes out as "1a2b"
    // although the cell shows "00001A2B".
    emit deviceCreated(QString::number(id, 16), row, false);
}

// Fills a slot silently: unlike the allow list, no signal reports it.
void WdgHubList::setDenyDevice(quint32 id, quint8 row)
{
    if (id == 0 || row >= maxDevices())
        return;
    m_denyModel->setItem(row, ColIndex, new QStandardItem(QString::number(row + 1)));
    m_denyModel->setItem(row, ColId, new QStandardItem(idText(id)));
    setDenyTitle(QStringLiteral("Deny List (%1)").arg(row + 1));
}

void WdgHubList::onCustomContextMenuRequested(QPoint pos)
{
    const int rows = m_allowModel->rowCount();
    m_actionAdd->setEnabled(rows < maxDevices());
    m_actionRemoveAll->setEnabled(rows > 0);
    // The position is relative to the viewport, not to the view with its header. exec() returns
    // once the menu has closed, so the refresh below sees what the chosen action did.
    m_menu->exec(ui->treeView_Device->viewport()->mapToGlobal(pos));
    onClicked();
}

// Works everything out from the current state, so it can be called after any change, however
// often.
void WdgHubList::onClicked()
{
    const int rows = m_allowModel->rowCount();
    ui->pushButton_Add->setEnabled(rows < maxDevices());
    ui->pushButton_RemoveAll->setEnabled(rows > 0);
    ui->pushButton_Remove->setEnabled(ui->treeView_Device->selectionModel()->hasSelection());
}

void WdgHubList::onMenuAddDevice(bool)
{
    QString text;
    for (;;) {
        bool ok = false;
        // The last text is offered again, so a refused id can be corrected instead of retyped.
        // Only an accepted id or a cancel ends the loop.
        text = QInputDialog::getText(this, tr("Add New Id"), tr("ID (4 last HEX bytes):"),
                                     QLineEdit::Normal, text, &ok);
        if (!ok)
            return;
        if (addToAllowList(text)) {
            emit deviceCreated(text.toUpper(), -1, true);
            return;
        }
    }
}

void WdgHubList::onMenuRemoveDevice(bool)
{
    // A selected row yields one index per column; the set reduces them to one entry per row, in
    // ascending order.
    std::set<int> rows;
    for (const QModelIndex &index : ui->treeView_Device->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    QByteArray removed;
    // From the bottom up, so that a removal does not shift the rows still to go. The signal lists
    // the former row numbers in that order: with rows 1 and 3 selected it carries 3, then 1.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        m_allowModel->removeRow(*it);
        removed.append(char(*it));
    }
    // The remaining devices move up and get new addresses: after that removal, former row 4 is row
    // 2 and its start goes from 30079 to 30045. Gap rows stay without cells.
    for (int r = 0; r < m_allowModel->rowCount(); ++r) {
        if (!m_allowModel->item(r, ColId))
            continue;
        m_allowModel->setItem(r, ColIndex, new QStandardItem(QString::number(r + 1)));
        m_allowModel->setItem(r, ColStart, new QStandardItem(QString::number(kFirstRegister + kRegisters * r)));
    }
    emit deviceDeleted(removed);
}

void WdgHubList::onMenuRemoveAllDevice(bool)
{
    // Removing the rows keeps the column headers, which clear() would drop as well.
    m_allowModel->removeRows(0, m_allowModel->rowCount());
    setAllowTitle(QStringLiteral("Allow List"));
    emit deviceAllDeleted();
}

void WdgHubList::onClearBlackList(bool)
{
    m_denyModel->removeRows(0, m_denyModel->rowCount());
    setDenyTitle(QStringLiteral("Deny List"));
    emit clearBlackList();
}
