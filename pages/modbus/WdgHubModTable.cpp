/*
 * Shows a hub's register table as a tree: row 0 holds the product count, and a later row holds a
 * device with its 17 registers as child rows. The creation and deletion slots add and remove
 * device rows and keep m_deviceCount in step, while updateDevice fills in values for a device that
 * already has its row. The type number found in the data block picks the names and units of the
 * last nine registers, and decodeValue turns raw bytes plus a unit key into text. Device indexes
 * are zero-based, one less than the model row, so row arithmetic and addresses depend on row 0
 * staying in place.
 */
#include "pages/modbus/WdgHubModTable.h"

#include <QGridLayout>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>

namespace {
// The order matches the header labels and the cells of each appended row. ColCount has to stay
// last, because the loops over columns use it as their bound.
enum Column { ColDevice, ColAddr, ColName, ColValue, ColDecoded, ColCount };
// Eight header registers plus the nine of kFieldCount make 17, and the type tables are indexed
// with k - kHeaderRegisters, so these numbers change together. The class header repeats 30011 and
// 17 as literals in registerAddress and registerCount.
constexpr int kRegisters = 17;
constexpr int kHeaderRegisters = 8;
// Child k of model row r has address 30011 + 17 * (r - 1) + k: the first device covers 30011 to
// 30027 and the second starts at 30028.
constexpr int kFirstRegister = 30011;
} // namespace

// Indexed by register number, so the order here is the register order. Entry 4, "Type", is the
// register updateDevice looks at to choose among the tables below.
const WdgHubModTable::FieldRow WdgHubModTable::headerFields[8] = {
    {"Device (MSB)", "NA", ""},
    {"Device (LSB)", "NA", ""},
    {"Battery Life ", "NA", " mV"},
    {"Version", "NA", "Version"},
    {"Type", "NA", "Type"},
    {"Timer", "NA", " min"},
    {"RSSI", "NA", " dBm"},
    {"Reserved", "NA", ""},
};

const WdgHubModTable::FieldRow WdgHubModTable::typeFields16[kFieldCount] = {
    {"Distance", "NA", " mm"},
    {"Reserved", "NA", ""}, {"Reserved", "NA", ""}, {"Reserved", "NA", ""}, {"Reserved", "NA", ""},
    {"Reserved", "NA", ""}, {"Reserved", "NA", ""}, {"Reserved", "NA", ""}, {"Reserved", "NA", ""},
};

// The literal is split before the C because C is a hex digit: in one piece it would be read as
// part of the \xb0 escape.
const WdgHubModTable::FieldRow WdgHubModTable::typeFields18[kFieldCount] = {
    {"Temperature 1", "NA", " \xc2\xb0" "C"},
    {"Temperature 2", "NA", " \xc2\xb0" "C"},
    {"Counter (MSB)", "NA", "int"},
    {"Counter (LSB)", "NA", "int"},
    {"Input state", "NA", "int"},
    {"Reserved", "NA", "NA"}, {"Reserved", "NA", "NA"}, {"Reserved", "NA", "NA"}, {"Reserved", "NA", "NA"},
};

// Registers are decoded one at a time, so the two halves of a counter are not joined: 65537 shows
// as 1 in the MSB row and 1 in the LSB row.
const WdgHubModTable::FieldRow WdgHubModTable::typeFields19[kFieldCount] = {
    {"Counter 1 (MSB)", "NA", "int"},
    {"Counter 1 (LSB)", "NA", "int"},
    {"Counter 2 (MSB)", "NA", "int"},
    {"Counter 2 (LSB)", "NA", "int"},
    {"Counter 3 (MSB)", "NA", "int"},
    {"Counter 3 (LSB)", "NA", "int"},
    {"Counter 4 (MSB)", "NA", "int"},
    {"Counter 4 (LSB)", "NA", "int"},
    {"Input state", "NA", "int"},
};

const WdgHubModTable::FieldRow WdgHubModTable::typeFields21[kFieldCount] = {
    {"Physical temperature", "NA", " \xc2\xb0" "C"},
    {"Physical humidity", "NA", " %RH"},
    {"Inertal temperature", "NA", " \xc2\xb0" "C"},
    {"Inertial humidity", "NA", " %RH"},
    {"Reserved", "NA", ""}, {"Reserved", "NA", ""}, {"Reserved", "NA", ""}, {"Reserved", "NA", ""},
    {"Reserved", "NA", ""},
};

const WdgHubModTable::FieldRow WdgHubModTable::typeFields22[kFieldCount] = {
    {"Temperature", "NA", " \xc2\xb0" "C"},
    {"Humidity", "NA", " %RH"},
    {"CO2", "NA", " ppm"},
    {"COV", "NA", "int"},
    {"Reserved", "NA", ""}, {"Reserved", "NA", ""}, {"Reserved", "NA", ""}, {"Reserved", "NA", ""},
    {"Reserved", "NA", ""},
};

const WdgHubModTable::FieldRow WdgHubModTable::typeFields24[kFieldCount] = {
    {"Cable voltage", "NA", " mV"},
    {"Leak  detection flag", "NA", "int"},
    {"Reserved", "NA", ""}, {"Reserved", "NA", ""}, {"Reserved", "NA", ""}, {"Reserved", "NA", ""},
    {"Reserved", "NA", ""}, {"Reserved", "NA", ""}, {"Reserved", "NA", ""},
};

const WdgHubModTable::FieldRow WdgHubModTable::typeFields25[kFieldCount] = {
    {"Temperature", "NA", " \xc2\xb0" "C"},
    {"Humidity", "NA", " %RH"},
    {"Reserved", "NA", ""}, {"Reserved", "NA", ""}, {"Reserved", "NA", ""}, {"Reserved", "NA", ""},
    {"Reserved", "NA", ""}, {"Reserved", "NA", ""}, {"Reserved", "NA", ""},
};

const WdgHubModTable::FieldRow WdgHubModTable::typeFields26[kFieldCount] = {
    {"Temperature 1", "NA", " \xc2\xb0" "C"},
    {"Temperature 2", "NA", " \xc2\xb0" "C"},
    {"Counter (MSB)", "NA", "int"},
    {"Counter (LSB)", "NA", "int"},
    {"Input state", "NA", "int"},
    {"Pressure", "NA", " Pa"},
    {"Reserved", "NA", ""}, {"Reserved", "NA", ""}, {"Reserved", "NA", ""},
};

const WdgHubModTable::FieldRow WdgHubModTable::genericFields[kFieldCount] = {
    {"Data 1", "NA", ""}, {"Data 2", "NA", ""}, {"Data 3", "NA", ""},
    {"Data 4", "NA", ""}, {"Data 5", "NA", ""}, {"Data 6", "NA", ""},
    {"Data 7", "NA", ""}, {"Data 8", "NA", ""}, {"Data 9", "NA", ""},
};

WdgHubModTable::WdgHubModTable(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WdgHubModTable"));
    resize(400, 300);
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    treeView_ModTable = new QTreeView(this);
    treeView_ModTable->setObjectName(QStringLiteral("treeView_ModTable"));
    gridLayout->addWidget(treeView_ModTable, 0, 0);

    // A view does not own its model, so the widget is made the parent and deletes it.
    m_model = new QStandardItemModel(this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Index - Device"),
                                        QStringLiteral("Register Addr"),
                                        QStringLiteral("Parameter"), QStringLiteral("Value"),
                                        QStringLiteral("Decoded Value")});
    treeView_ModTable->setModel(m_model);
    treeView_ModTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeView_ModTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    treeView_ModTable->setAlternatingRowColors(true);

    // The count row must exist before any device: showCount writes into it, deviceItem refuses it
    // and onDeletedAll leaves it standing.
    m_model->appendRow({new QStandardItem(tr("NA")), new QStandardItem(QStringLiteral("30001")),
                        new QStandardItem(tr("Nb Product")), new QStandardItem(tr("NA")),
                        new QStandardItem(tr("NA"))});
    for (int c = 0; c < ColCount; ++c)
        treeView_ModTable->resizeColumnToContents(c);
}

void WdgHubModTable::fitColumnsLater()
{
    // Measuring a column reads every row: a whole list read adds its devices one by one,
    // and fitting after each would measure the table once per device.
    if (m_fitPending)
        return;
    m_fitPending = true;
    // A zero timeout fires once control is back in the event loop, after the current run of calls.
    // With the widget as context, the callback is dropped if the widget is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_fitPending = false;
        for (int c = 0; c < ColCount; ++c)
            treeView_ModTable->resizeColumnToContents(c);
    });
}

QString WdgHubModTable::unitKey(const FieldRow &row)
{
    return QString::fromUtf8(row.unitKey);
}

// Whichever table comes back has kFieldCount rows, so the caller may index 0 to 8 without a check.
// Unlisted numbers get the generic "Data n" names.
const WdgHubModTable::FieldRow *WdgHubModTable::fieldsForModel(quint8 model)
{
    switch (model) {
    case 16: return typeFields16;
    case 18: return typeFields18;
    case 19: return typeFields19;
    case 21: return typeFields21;
    case 22: return typeFields22;
    case 24: return typeFields24;
    case 25: return typeFields25;
    case 26: return typeFields26;
    default: return genericFields;
    }
}

// The key selects both the scaling and the suffix. A key without a branch here, such as "Version",
// gives an empty string.
QString WdgHubModTable::decodeValue(const QByteArray &reg, const QString &unitKey)
{
    // Tested before the size, so an empty key gives a dash even when the register is short.
    if (unitKey.isEmpty())
        return QStringLiteral("-");
    if (reg.size() < 2)
        return QString();
    // High byte first: 08 66 is 2150, shown as 21.5 with a temperature or humidity key.
    const quint16 v = quint16((quint8(reg.at(0)) << 8) | quint8(reg.at(1)));
    // The same bits read as signed, for quantities that go below zero: FF38 becomes -200, so -2
    // degrees, and FFB0 becomes -80 dBm.
    const qint16 s = qint16(v);

    if (unitKey == QString::fromUtf8(" \xc2\xb0" "C"))
        return QString::number(s / 100.0, 'g', 6) + unitKey;
    if (unitKey == QLatin1String(" %RH"))
        return QString::number(v / 100.0, 'g', 6) + unitKey;
    if (unitKey == QLatin1String(" Pa") || unitKey == QLatin1String(" ppm")
        || unitKey == QLatin1String(" mV") || unitKey == QLatin1String(" mm")
        || unitKey == QLatin1String(" min"))
        return QString::number(v) + unitKey;
    if (unitKey == QLatin1String(" dBm"))
        return QString::number(s) + unitKey;
    if (unitKey == QLatin1String("int"))
        return QString::number(v);
    // These numbers match the cases in fieldsForModel; a new type needs an entry in both places.
    if (unitKey == QLatin1String("Type")) {
        switch (v) {
        case 16: return QStringLiteral("NIVO");
        case 18: return QStringLiteral("PYRAxP");
        case 19: return QStringLiteral("NUDRA4");
        case 21: return QStringLiteral("KRION");
        case 22: return QStringLiteral("ZENTAAIR");
        case 24: return QStringLiteral("HUMO");
        case 25: return QStringLiteral("ZENTAX");
        case 26: return QStringLiteral("BARYXP");
        default: return QStringLiteral("Unknown");
        }
    }
    return QString();
}

QStandardItem *WdgHubModTable::deviceItem(int row) const
{
    if (row < 1 || row >= m_model->rowCount())
        return nullptr;
    QStandardItem *item = m_model->item(row, ColDevice);
    // Requiring the full set of children lets callers address children 0 to 16 without further
    // checks.
    if (!item || item->rowCount() < kRegisters)
        return nullptr;
    return item;
}

void WdgHubModTable::showCount(bool withDecoded)
{
    // The Value column is hexadecimal and the Decoded column decimal: 18 devices show as "12" and
    // "18". setItem deletes the item it replaces.
    m_model->setItem(0, ColValue, new QStandardItem(QString::number(m_deviceCount, 16)));
    if (withDecoded)
        m_model->setItem(0, ColDecoded, new QStandardItem(QString::number(m_deviceCount)));
}

// A negative rowIndex appends. Otherwise the device goes to rowIndex + 1, so index 4 in an empty
// table lands in row 5 and leaves rows 1 to 4 as gaps. A slot already taken is left alone, with no
// signal.
void WdgHubModTable::onCreatedDevice(QString Id, int rowIndex, bool isUpdateNeeded)
{
    const int row = rowIndex < 0 ? m_model->rowCount() : rowIndex + 1;
    // A gap row left by a device set at a later slot has no cells yet: it is filled here.
    if (row < m_model->rowCount() && m_model->item(row, ColDevice))
        return;
    // The counter is a quint8: one more device after 255 would wrap it to 0.
    if (m_deviceCount == 0xFF)
        return;
    ++m_deviceCount;

    // Short ids are padded with zeros: "1A2B" in row 3 gives "3-00001A2B". renumberRows relies on
    // the dash to find the id again.
    auto *device = new QStandardItem(
        QStringLiteral("%1-%2").arg(row).arg(Id.rightJustified(8, QLatin1Char('0'))));
    // The device's type is not known yet, so the last nine registers start with generic names
    // until updateDevice replaces them.
    for (int k = 0; k < kRegisters; ++k) {
        const FieldRow &f = k < kHeaderRegisters ? headerFields[k]
                                                 : genericFields[k - kHeaderRegisters];
        device->appendRow({new QStandardItem(),
                           new QStandardItem(QString::number(kFirstRegister + kRegisters * (row - 1) + k)),
                           new QStandardItem(QString::fromUtf8(f.name)),
                           new QStandardItem(QString::fromUtf8(f.value)), new QStandardItem()});
    }
    const QList<QStandardItem *> cells{device, new QStandardItem(), new QStandardItem(),
                                       new QStandardItem(), new QStandardItem()};
    // setItem fills a gap row in place without shifting later devices, and grows the model when
    // the row lies past its end.
    for (int c = 0; c < ColCount; ++c)
        m_model->setItem(row, c, cells.at(c));

    treeView_ModTable->expandAll();
    showCount(true);
    fitColumnsLater();
    if (isUpdateNeeded)
        emit updateConf();
}

void WdgHubModTable::onDeletedDevice(QByteArray arr)
{
    for (char b : arr) {
        // The cast matters where char is signed: byte 0x80 has to mean index 128, row 129, and not
        // a negative row.
        const int row = quint8(b) + 1;
        if (row >= m_model->rowCount())
            continue;
        // Gap rows hold no device and do not count.
        if (m_model->item(row, ColDevice) && m_deviceCount > 0)
            --m_deviceCount;
        // Later rows move up by one, and the next byte is applied to the shortened table: indexes
        // 3 then 1 remove rows 4 and 2.
        m_model->removeRow(row);
    }
    showCount(true);
    // Needed after removals, since both the label and the register addresses are derived from the
    // row position.
    renumberRows();
    emit updateConf();
}

void WdgHubModTable::onDeletedAll()
{
    // Every row after the count, gap rows included.
    if (m_model->rowCount() > 1)
        m_model->removeRows(1, m_model->rowCount() - 1);
    m_deviceCount = 0;
    m_model->setItem(0, ColValue, new QStandardItem(QStringLiteral("0")));
    emit updateConf();
}

// Rebuilds labels and addresses from the current positions. Gap rows are skipped but still take up
// a number, so addresses keep following the slot.
void WdgHubModTable::renumberRows()
{
    for (int n = 1; n < m_model->rowCount(); ++n) {
        QStandardItem *device = deviceItem(n);
        if (!device)
            continue;
        const QString text = device->text();
        // Keeps what follows the last dash: "3-00001A2B" moved to row 2 becomes "2-00001A2B".
        const QString id = text.mid(text.lastIndexOf(QLatin1Char('-')) + 1);
        device->setText(QStringLiteral("%1-%2").arg(n).arg(id));
        for (int k = 0; k < kRegisters; ++k)
            device->setChild(k, ColAddr,
                             new QStandardItem(QString::number(kFirstRegister + kRegisters * (n - 1) + k)));
    }
}

void WdgHubModTable::updateDevice(quint8 index, const QByteArray &data)
{
    QStandardItem *device = deviceItem(int(index) + 1);
    if (!device)
        return;
    // Byte 9 is the low byte of register 4, the type. A block too short to hold it ends before
    // register 8, so the fallback table is then not reached.
    const FieldRow *fields = fieldsForModel(data.size() > 9 ? quint8(data.at(9)) : 0);
    for (int k = 0; k < kRegisters; ++k) {
        // A short block leaves the registers it does not carry as they were.
        if (2 * k + 1 >= data.size())
            break;
        // Two bytes per register, 34 for a full block; an odd last byte is ignored by the test
        // above.
        const QByteArray reg = data.mid(2 * k, 2);
        const quint16 v = quint16((quint8(reg.at(0)) << 8) | quint8(reg.at(1)));
        QString key;
        if (k < kHeaderRegisters) {
            key = unitKey(headerFields[k]);
        } else {
            const FieldRow &f = fields[k - kHeaderRegisters];
            key = unitKey(f);
            device->setChild(k, ColName, new QStandardItem(QString::fromUtf8(f.name)));
        }
        // The raw value is padded to four hex digits: 255 shows as "00ff".
        device->setChild(k, ColValue,
                         new QStandardItem(QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0'))));
        device->setChild(k, ColDecoded, new QStandardItem(decodeValue(reg, key)));
    }
}
