#include "pages/modbus/WdgRailModTreeViewModbusFrameV2.h"

#include <QAction>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>

#include <limits>
#include <memory>

#include "app/LogCategories.h"
#include "device/OrqObject.h"
#include "pages/modbus/DlgRailModFrameV2.h"
#include "pages/modbus/ModbusFrameRules.h"
#include "pages/modbus/ModbusReadRequest.h"

namespace {

const int HeldRole = Qt::UserRole + 1;
const int ShownRole = Qt::UserRole + 2;

// The page the tree sits on counts as busy while one of the tree's boxes is open.
std::unique_ptr<OrqObject::BusyGuard> busyPage(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *page = qobject_cast<OrqObject *>(w))
            return std::make_unique<OrqObject::BusyGuard>(page);
    }
    return nullptr;
}

QStandardItem *cell(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

int numberOf(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

QString trTree(const char *text)
{
    return QCoreApplication::translate("WdgRailModTreeViewModbusFrameV2", text);
}

// Function texts of a watched register in a description: singular, unlike the
// dialog's items.
const char *const watchedFunctions[] = {
    QT_TRANSLATE_NOOP("WdgRailModTreeViewModbusFrameV2", "Read Coils (0x01)"),
    QT_TRANSLATE_NOOP("WdgRailModTreeViewModbusFrameV2", "Read Discrete Inputs (0x02)"),
    QT_TRANSLATE_NOOP("WdgRailModTreeViewModbusFrameV2", "Read Holding Register (0x03)"),
    QT_TRANSLATE_NOOP("WdgRailModTreeViewModbusFrameV2", "Read Input Register (0x04)"),
};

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
    : QTreeView(parent), m_readSlots(SlotCount)
{
    m_model.setHorizontalHeaderLabels({QStringLiteral("Radio header"),
                                       QStringLiteral("Function code"), QStringLiteral("@Device"),
                                       QStringLiteral("@Reg / @Bit"),
                                       QStringLiteral("Quantity Reg / Bit"),
                                       QStringLiteral("Low Threshold"),
                                       QStringLiteral("High Threshold")});
    setModel(&m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAlternatingRowColors(true);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(this, &QWidget::customContextMenuRequested, this,
            &WdgRailModTreeViewModbusFrameV2::onCustomContextMenuRequested);

    m_menu = new QMenu(this);
    auto makeAction = [this](const QString &text, const char *icon, const char *keys,
                             void (WdgRailModTreeViewModbusFrameV2::*slot)(bool)) {
        auto *action = new QAction(QIcon(QString::fromLatin1(icon)), text, this);
        action->setShortcut(QKeySequence::fromString(QString::fromLatin1(keys),
                                                     QKeySequence::PortableText));
        // Only while the tree has the focus: the keys are plain letters.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, slot);
        m_menu->addAction(action);
        addAction(action);
        return action;
    };
    m_actNewRadio = makeAction(tr("Add network and modbus frame"), ":/MainWindow/img/add", "a",
                               &WdgRailModTreeViewModbusFrameV2::onMenuNewRadioModbus);
    m_actEdit = makeAction(tr("Edit modbus frame"), ":/MainWindow/img/edit", "e",
                           &WdgRailModTreeViewModbusFrameV2::onMenuEditModbus);
    m_actNewModbus = makeAction(tr("Add modbus frame"), ":/MainWindow/img/add", "alt+a",
                                &WdgRailModTreeViewModbusFrameV2::onMenuNewModbus);
    m_actDelete = makeAction(tr("Delete frame"), ":/MainWindow/img/delete", "alt+d",
                             &WdgRailModTreeViewModbusFrameV2::onMenuDelete);
    m_menu->addSeparator();
    m_actTest = makeAction(tr("Test modbus frame (Debug Rs)"), ":/MainWindow/img/play", "t",
                           &WdgRailModTreeViewModbusFrameV2::onMenuTest);
}

WdgRailModTreeViewModbusFrameV2::~WdgRailModTreeViewModbusFrameV2()
{
    setModel(nullptr);
}

// ---- Counts and limits -------------------------------------------------------------------

float WdgRailModTreeViewModbusFrameV2::loadBudget() const
{
    return float(m_maxRadioPayload) / float(m_minPeriod > 0 ? m_minPeriod : 1);
}

int WdgRailModTreeViewModbusFrameV2::frameCount() const
{
    int n = 0;
    for (int r = 0; r < m_model.rowCount(); ++r)
        n += m_model.item(r, ColDescription)->rowCount();
    return n;
}

int WdgRailModTreeViewModbusFrameV2::radioFrameCount() const
{
    return m_model.rowCount();
}

QStringList WdgRailModTreeViewModbusFrameV2::cellsOf(const QStandardItem *radio, int child) const
{
    QStringList cells;
    for (int c = ColFunction; c < ColumnCount; ++c) {
        const QStandardItem *item = radio->child(child, c);
        cells << (item ? item->text() : QString());
    }
    return cells;
}

int WdgRailModTreeViewModbusFrameV2::childBytes(const QStandardItem *radio, int child) const
{
    const QStringList cells = cellsOf(radio, child);
    return ModbusFrameRules::dataBytes(DlgRailModFrameV2::functionCodeIndex(cells.at(0)),
                                       numberOf(cells.at(3)));
}

int WdgRailModTreeViewModbusFrameV2::radioPayloadBytes(int row, int exceptChild) const
{
    const QStandardItem *radio = m_model.item(row, ColDescription);
    int sum = 0;
    for (int k = 0; k < radio->rowCount(); ++k) {
        if (k != exceptChild)
            sum += childBytes(radio, k);
    }
    return sum == 0 ? 0 : sum + 2;
}

void WdgRailModTreeViewModbusFrameV2::updateLoad(int exceptRow, int exceptChild)
{
    float load = 0;
    for (int r = 0; r < m_model.rowCount(); ++r) {
        const FrameSendCondition c =
            parseRadioFrameText(m_model.item(r, ColDescription)->text());
        if (c.mode != FrameSendCondition::Periodic)
            continue;
        const int payload = radioPayloadBytes(r, r == exceptRow ? exceptChild : -1);
        const int period = c.hours * 60 + c.minutes;
        if (payload == 0)
            continue;
        // Only a device gives a period of 0: it counts as beyond any budget, so nothing
        // is added until it is edited or deleted.
        load += period > 0 ? float(payload) / float(period) : std::numeric_limits<float>::infinity();
    }
    m_load = load;
}

QStandardItem *WdgRailModTreeViewModbusFrameV2::radioItemOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    const QModelIndex top = index.parent().isValid() ? index.parent() : index;
    return m_model.item(top.row(), ColDescription);
}

int WdgRailModTreeViewModbusFrameV2::bytesLeft(const QModelIndex &index) const
{
    const int room = m_maxRadioPayload - 2;
    const QStandardItem *radio = radioItemOf(index);
    if (!radio)
        return room;
    int used = 0;
    for (int k = 0; k < radio->rowCount(); ++k)
        used += childBytes(radio, k);
    const int own = index.parent().isValid() ? childBytes(radio, index.row()) : 0;
    return room - used + own;
}

void WdgRailModTreeViewModbusFrameV2::updateByteUsed()
{
    for (int r = 0; r < m_model.rowCount(); ++r) {
        const QStandardItem *radio = m_model.item(r, ColDescription);
        int used = 0;
        for (int k = 0; k < radio->rowCount(); ++k)
            used += childBytes(radio, k);
        m_model.setItem(r, ColQuantity,
                        cell(tr("Byte used: ") + QString::number(used) + tr("/")
                             + QString::number(m_maxRadioPayload - 2)));
    }
}

// ---- Description text --------------------------------------------------------------------

QString WdgRailModTreeViewModbusFrameV2::radioFrameRow(const FrameSendCondition &c)
{
    const int mode = c.mode >= 0 && c.mode <= 2 ? c.mode : FrameSendCondition::Periodic;
    QString text = QStringLiteral("\n") + DlgRailModFrameV2::sendOptionText(mode)
                 + QStringLiteral(":\n");
    switch (mode) {
    case FrameSendCondition::Conditional: {
        const int f = c.function >= 0 && c.function < 4 ? c.function : 0;
        text += trTree(watchedFunctions[f]) + QLatin1Char('\n')
              + DlgRailModFrameV2::edgeText(c.edge) + QStringLiteral(" edge on bit ");
        if (ModbusFrameRules::isBitFunction(f))
            text += QString::number(c.address);
        else
            text += QString::number(c.bit) + QStringLiteral(" of Register ")
                  + QString::number(c.address);
        text += QStringLiteral(" Device ") + QString::number(c.device);
        break;
    }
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

FrameSendCondition WdgRailModTreeViewModbusFrameV2::parseRadioFrameText(const QString &text)
{
    FrameSendCondition c;
    c.mode = FrameSendCondition::Periodic;
    c.hours = 1;
    c.minutes = 0;
    c.time = QTime(0, 1, 0);
    auto has = [&text](const char *word) {
        return text.contains(trTree(word), Qt::CaseInsensitive);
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
            c.address = qMax(bit, 0);
        } else {
            c.address = qMax(firstNumber(text, QStringLiteral("Register (?<number>\\d+)"), group), 0);
            c.bit = qMax(bit, 0);
        }
        c.device = qMax(firstNumber(text, QStringLiteral("Device \\d+")), 0);
        break;
    }
    case FrameSendCondition::Scheduled: {
        const QStringList parts = text.split(QLatin1Char(':'));
        auto part = [&parts](int i) { return i < parts.size() ? numberOf(parts.at(i)) : 0; };
        int hour = 0;
        if (parts.size() > 1) {
            static const QRegularExpression digits(QStringLiteral("\\d+"));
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

int WdgRailModTreeViewModbusFrameV2::headerOf(const QString &description)
{
    return numberOf(description.section(QLatin1Char('\n'), 0, 0));
}

// ---- Records -----------------------------------------------------------------------------

ModbusFrameV2 WdgRailModTreeViewModbusFrameV2::frameOf(const QString &description,
                                                       const QStringList &cells,
                                                       bool continuation)
{
    ModbusFrameV2 f;
    f.header = headerOf(description);
    f.condition = parseRadioFrameText(description);
    f.continuation = continuation;
    f.functionIndex = DlgRailModFrameV2::functionCodeIndex(cells.value(0));
    f.slave = numberOf(cells.value(1));
    f.address = numberOf(cells.value(2));
    f.quantity = numberOf(cells.value(3));
    f.thresholds.hasLow = !cells.value(4).isEmpty();
    f.thresholds.low = numberOf(cells.value(4));
    f.thresholds.hasHigh = !cells.value(5).isEmpty();
    f.thresholds.high = numberOf(cells.value(5));
    return f;
}

QByteArray WdgRailModTreeViewModbusFrameV2::recordOf(const QStandardItem *radio, int child) const
{
    const QByteArray built = frameOf(radio->text(), cellsOf(radio, child), child > 0).toBytes();
    const QStandardItem *item = radio->child(child, ColFunction);
    // Bytes read that the row cannot show go back as they came until the row changes.
    if (item && item->data(HeldRole).isValid() && item->data(ShownRole).toByteArray() == built)
        return item->data(HeldRole).toByteArray();
    return built;
}

QList<OrqParam> WdgRailModTreeViewModbusFrameV2::toParams(quint8 idOffset, quint8 maxFrames) const
{
    QList<OrqParam> list;
    auto nextId = [&list, idOffset]() {
        return quint8((FirstFrameId + idOffset + list.size()) % 256);
    };
    if (m_asRead) {
        // Untouched since the read: every slot as it came, the ones no row shows too.
        for (int j = 0; j < int(maxFrames); ++j) {
            const QByteArray held = j < m_readSlots.size() ? m_readSlots.at(j) : QByteArray();
            list << OrqParam(nextId(), held.isEmpty() ? QByteArray(ModbusFrameV2::FillerSize, '\0')
                                                      : held,
                             quint8(0));
        }
        return list;
    }
    for (int r = 0; r < m_model.rowCount(); ++r) {
        const QStandardItem *radio = m_model.item(r, ColDescription);
        for (int k = 0; k < radio->rowCount(); ++k)
            list << OrqParam(nextId(), recordOf(radio, k), quint8(0));
    }
    while (list.size() < int(maxFrames))
        list << OrqParam(nextId(), QByteArray(ModbusFrameV2::FillerSize, '\0'), quint8(0));
    return list;
}

QList<QStandardItem *> WdgRailModTreeViewModbusFrameV2::frameRow(const QStringList &cells)
{
    QList<QStandardItem *> row{cell(QString())};
    for (const QString &text : cells)
        row << cell(text);
    return row;
}

QList<QStandardItem *> WdgRailModTreeViewModbusFrameV2::radioRow(const QString &description) const
{
    QList<QStandardItem *> row{cell(description)};
    for (int c = ColFunction; c < ColumnCount; ++c)
        row << cell(QString());
    return row;
}

void WdgRailModTreeViewModbusFrameV2::fromParams(const QList<OrqParam> &params)
{
    m_model.removeRows(0, m_model.rowCount());
    m_load = 0;
    m_problems.clear();
    emit nbFramChanged(0);

    QVector<QByteArray> records(SlotCount, QByteArray(ModbusFrameV2::Size, '\0'));
    QVector<int> extent(SlotCount, 0);
    for (const OrqParam &p : params) {
        const int slot = int(p.param()) - FirstFrameId;
        if (slot < 0 || slot >= SlotCount) {
            m_problems << tr("Parameter %1 is no Modbus frame and was ignored.").arg(p.param());
            continue;
        }
        QString problem;
        if (!ModbusFrameRules::placeChunk(&records[slot], ModbusFrameV2::Size, p, &problem))
            m_problems << problem;
        extent[slot] = qMax(extent[slot], qMin(int(p.index()) + p.size(), int(ModbusFrameV2::Size)));
    }
    for (const QString &problem : qAsConst(m_problems))
        qCWarning(lcModbus) << problem;
    for (int s = 0; s < SlotCount; ++s)
        m_readSlots[s] = records.at(s).left(extent.at(s));

    QStandardItem *open = nullptr;
    for (int s = 0; s < SlotCount; ++s) {
        const QByteArray &record = records.at(s);
        // Quantity 0 ends the table; what follows is not read.
        if (quint8(record.at(ModbusFrameV2::QuantityByte)) == 0)
            break;
        const ModbusFrameV2 f = ModbusFrameV2::fromBytes(record);
        if (f.continuation && !open) {
            qCDebug(lcModbus) << "frame" << s + 1 << "continues no radio frame: not shown";
            continue;
        }
        if (!f.continuation) {
            m_model.appendRow(radioRow(QString::number(f.header) + radioFrameRow(f.condition)));
            open = m_model.item(m_model.rowCount() - 1, ColDescription);
        }
        const QStringList cells = {
            DlgRailModFrameV2::functionCodeText(f.functionIndex), QString::number(f.slave),
            QString::number(f.address), QString::number(f.quantity),
            f.thresholds.hasLow ? QString::number(f.thresholds.low) : QString(),
            f.thresholds.hasHigh ? QString::number(f.thresholds.high) : QString()};
        open->appendRow(frameRow(cells));
        open->child(open->rowCount() - 1, ColFunction)->setData(m_readSlots.at(s), HeldRole);
        expand(open->index());
    }
    // What the rows give for each record as they are now.
    for (int r = 0; r < m_model.rowCount(); ++r) {
        QStandardItem *radio = m_model.item(r, ColDescription);
        for (int k = 0; k < radio->rowCount(); ++k)
            radio->child(k, ColFunction)
                ->setData(frameOf(radio->text(), cellsOf(radio, k), k > 0).toBytes(), ShownRole);
    }
    m_asRead = true;

    updateByteUsed();
    updateLoad(-1, -1);
    emit nbFramChanged(frameCount());
    header()->resizeSections(QHeaderView::ResizeToContents);
}

// ---- Operations --------------------------------------------------------------------------

void WdgRailModTreeViewModbusFrameV2::rowsChanged()
{
    m_asRead = false;
    updateByteUsed();
    updateLoad(-1, -1);
    emit nbFramChanged(frameCount());
    header()->resizeSections(QHeaderView::ResizeToContents);
}

void WdgRailModTreeViewModbusFrameV2::clearFrames()
{
    m_model.removeRows(0, m_model.rowCount());
    m_asRead = false;
    m_load = 0;
    emit nbFramChanged(frameCount());
}

void WdgRailModTreeViewModbusFrameV2::addRadioFrame()
{
    QPointer<WdgRailModTreeViewModbusFrameV2> self(this);
    onMenuNewRadioModbus(false);
    if (self)
        emit nbFramChanged(frameCount());
}

void WdgRailModTreeViewModbusFrameV2::information(const QString &title, const QString &text)
{
    const auto busy = busyPage(this);
    QMessageBox::information(this, title, text, QMessageBox::Ok);
}

bool WdgRailModTreeViewModbusFrameV2::acceptable(int quantity)
{
    if (quantity >= 1 && quantity <= 255)
        return true;
    // A quantity of 0 is the end of the table on the device: every frame after it
    // would be lost.
    const auto busy = busyPage(this);
    QMessageBox::warning(this, tr("Quantity out of range"),
                         tr("A Modbus frame reads 1 to 255 registers or bits; %1 cannot be "
                            "stored. Nothing was changed.")
                             .arg(quantity),
                         QMessageBox::Ok);
    return false;
}

void WdgRailModTreeViewModbusFrameV2::select(const QModelIndex &index)
{
    setCurrentIndex(index);
    scrollTo(index);
}

void WdgRailModTreeViewModbusFrameV2::setFrameCells(QStandardItem *radio, int child,
                                                    const QStringList &cells)
{
    for (int c = ColFunction; c < ColumnCount; ++c) {
        QStandardItem *item = radio->child(child, c);
        if (item)
            item->setText(cells.value(c - ColFunction));
    }
}

void WdgRailModTreeViewModbusFrameV2::onCustomContextMenuRequested(const QPoint &pos)
{
    const QList<QAction *> all = {m_actNewRadio, m_actEdit, m_actNewModbus, m_actDelete, m_actTest};
    for (QAction *a : all)
        a->setEnabled(false);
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
    QPointer<WdgRailModTreeViewModbusFrameV2> self(this);
    {
        const auto busy = busyPage(this);
        m_menu->exec(viewport()->mapToGlobal(pos));
    }
    if (!self)
        return;
    for (QAction *a : all)
        a->setEnabled(true);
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
    if (!(available > 0)) {
        information(tr("Maximum Load"),
                    tr("You can't add a new frame, maximum load capacity has been reached !"));
        return;
    }

    QPointer<WdgRailModTreeViewModbusFrameV2> self(this);
    DlgRailModFrameV2 dialog;
    dialog.setMaxBytes(m_maxRadioPayload - 2);
    dialog.setAvailableLoad(available, false);
    dialog.setMinPeriodMinutes(m_minPeriod);
    int result = QDialog::Rejected;
    {
        const auto busy = busyPage(this);
        result = dialog.exec();
    }
    if (!self || result != QDialog::Accepted || !acceptable(dialog.quantity()) || !self)
        return;

    m_model.appendRow(radioRow(QString::number(dialog.header()) + dialog.radioFrameText()));
    QStandardItem *radio = m_model.item(m_model.rowCount() - 1, ColDescription);
    radio->appendRow(frameRow({dialog.functionText(), QString::number(dialog.deviceAddress()),
                               QString::number(dialog.registerAddress()),
                               QString::number(dialog.quantity()), dialog.lowThresholdText(),
                               dialog.highThresholdText()}));
    expand(radio->index());
    select(radio->child(radio->rowCount() - 1, ColFunction)->index());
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
    const QPersistentModelIndex radioIndex(radio->index());
    const QString description = radio->text();
    DlgRailModFrameV2 dialog;
    dialog.setMaxBytes(room);
    dialog.setAvailableLoad(available, true);
    dialog.setFrame(headerOf(description), 2, 1, 0, 0, parseRadioFrameText(description),
                    FrameThresholds(), false);
    if (dialog.maxQuantity() == 0 || !(available > 0)) {
        information(tr("Maximum Load"),
                    tr("You can't add a new frame, maximum load capacity has been reached !"));
        return;
    }
    int result = QDialog::Rejected;
    {
        const auto busy = busyPage(this);
        result = dialog.exec();
    }
    if (!self || result != QDialog::Accepted || !acceptable(dialog.quantity()) || !self)
        return;
    // The rows are left alone while the dialog is open; should one have gone, the
    // frame has no place to go.
    radio = m_model.itemFromIndex(radioIndex);
    if (!radioIndex.isValid() || !radio || radio->text() != description)
        return;

    radio->appendRow(frameRow({dialog.functionText(), QString::number(dialog.deviceAddress()),
                               QString::number(dialog.registerAddress()),
                               QString::number(dialog.quantity()), dialog.lowThresholdText(),
                               dialog.highThresholdText()}));
    select(radio->child(radio->rowCount() - 1, ColFunction)->index());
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
    if (room < 0) {
        {
            const auto busy = busyPage(this);
            QMessageBox::warning(this, tr("Error configuration"),
                                 tr("The configuration of the frame is bad, ther are %1 too many "
                                    "regsiters ! The configuration from device is probably "
                                    "wrong. This frame will be delete.")
                                     .arg(-room),
                                 QMessageBox::Ok);
        }
        if (!self || !frameIndex.isValid())
            return;
        setCurrentIndex(frameIndex);
        onMenuDelete(false);
        return;
    }

    updateLoad(index.parent().row(), child);
    const float available = loadBudget() - m_load;
    const QString description = radio->text();
    const QStringList cells = cellsOf(radio, child);
    const ModbusFrameV2 f = frameOf(description, cells, child > 0);

    DlgRailModFrameV2 dialog;
    dialog.setMinPeriodMinutes(m_minPeriod);
    dialog.setMaxBytes(room);
    dialog.setAvailableLoad(available, radio->rowCount() > 1);
    dialog.setFrame(f.header, f.functionIndex, f.slave, f.address, f.quantity, f.condition,
                    f.thresholds, child == 0);
    int result = QDialog::Rejected;
    {
        const auto busy = busyPage(this);
        result = dialog.exec();
    }
    if (!self)
        return;
    radio = radioIndex.isValid() ? m_model.itemFromIndex(radioIndex) : nullptr;
    const bool rowsSame = radio && frameIndex.isValid() && frameIndex.row() == child
                       && radio->text() == description && cellsOf(radio, child) == cells;
    if (result != QDialog::Accepted || !rowsSame || !acceptable(dialog.quantity())) {
        if (self)
            updateLoad(-1, -1);
        return;
    }

    radio->setText(QString::number(dialog.header()) + dialog.radioFrameText());
    setFrameCells(radio, child,
                  {dialog.functionText(), QString::number(dialog.deviceAddress()),
                   QString::number(dialog.registerAddress()), QString::number(dialog.quantity()),
                   dialog.lowThresholdText(), dialog.highThresholdText()});
    rowsChanged();
}

void WdgRailModTreeViewModbusFrameV2::onMenuDelete(bool)
{
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return;
    if (index.parent().isValid()) {
        QStandardItem *radio = radioItemOf(index);
        radio->removeRow(index.row());
        if (radio->rowCount() == 0)
            m_model.removeRow(radio->row());
    } else {
        m_model.removeRow(index.row());
    }
    rowsChanged();
}

void WdgRailModTreeViewModbusFrameV2::onMenuTest(bool)
{
    const QModelIndex index = currentIndex();
    if (!index.isValid() || !index.parent().isValid())
        return;
    const QStringList cells = cellsOf(radioItemOf(index), index.row());
    const int function = DlgRailModFrameV2::functionCodeIndex(cells.at(0)) + 1;
    emit testModbusFrame(ModbusReadRequest::build(quint8(numberOf(cells.at(1))), quint8(function),
                                                  quint16(numberOf(cells.at(2))),
                                                  quint16(numberOf(cells.at(3)))));
}
