#include "app/WdgScanBle.h"

#include <QBluetoothAddress>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>

#include "app/AfterFirstPaint.h"
#include "app/BleDeviceDelegate.h"
#include "app/WdgBleDevice.h"
#include "ui_WdgScanBle.h"

namespace {
bool contains(const QString &name, const char *marker)
{
    return name.contains(QLatin1String(marker), Qt::CaseInsensitive);
}

// A device of the family (configurable) or a radio-module advertiser.
bool isListed(const QString &name)
{
    return contains(name, "orq") || contains(name, "zqv") || contains(name, "neb_ble");
}

bool isConfigurable(const QString &name)
{
    return contains(name, "orq") || contains(name, "zqv");
}
}

WdgScanBle::WdgScanBle(QWidget *parent)
    : QWidget(parent), ui(new Ui::WdgScanBle), m_scanner(BleScanner::create(this))
{
    ui->setupUi(this);
    // Rows are painted, not widgets; all are of one size, so a new one does not make
    // the list ask every other row for its size again.
    m_rows = new BleDeviceDelegate(ui->listWidget_scannedDevices);
    ui->listWidget_scannedDevices->setItemDelegate(m_rows);
    ui->listWidget_scannedDevices->setUniformItemSizes(true);

    // A click on the row already selected changes no selection, yet offers Connect again.
    connect(ui->listWidget_scannedDevices, &QListWidget::itemClicked, this,
            &WdgScanBle::onSelectionChanged);
    // The press before the double-click selected the row under the mouse.
    connect(ui->listWidget_scannedDevices, &QListWidget::itemDoubleClicked, this,
            &WdgScanBle::_onOrqBleConnect);
    connect(ui->listWidget_scannedDevices->selectionModel(), &QItemSelectionModel::selectionChanged,
            this, &WdgScanBle::onSelectionChanged);
    ui->listWidget_scannedDevices->installEventFilter(this);
    connect(ui->bleConnectButton, &QPushButton::clicked, this, &WdgScanBle::_onOrqBleConnect);
    connect(ui->button_refreshBleScan, &QPushButton::clicked, this,
            &WdgScanBle::_onRefreshBleScan);
    connect(m_scanner, &BleScanner::deviceDiscovered, this, &WdgScanBle::_onBleDeviceDiscovered);
    connect(m_scanner, &BleScanner::failed, this, &WdgScanBle::onScanFailed);

    ui->bleConnectButton->setText(tr("Connect"));
    ui->bleConnectButton->setEnabled(false);
    ui->button_refreshBleScan->setText(tr("Refresh Bluetooth scan"));

    // Asking the system for its adapter takes a while: the window shows first.
    ui->bleConnectButton->setText(tr("Scanning ..."));
    AfterFirstPaint::run(this, [this] { startDiscovery(); });
}

WdgScanBle::~WdgScanBle()
{
    m_scanner->stop();
    delete ui;
}

void WdgScanBle::startDiscovery()
{
    ui->bleConnectButton->setText(tr("Scanning ..."));
    ui->bleConnectButton->setEnabled(false);
    // May fail at once, and then says so.
    m_scanner->start();
}

void WdgScanBle::onScanFailed(BleScanner::Failure failure)
{
    if (m_connecting)
        return;
    // Nothing will come: the list must not look as if it were still searching.
    m_scanner->stop();
    switch (failure) {
    case BleScanner::Failure::NoAdapter:
        ui->bleConnectButton->setText(tr("No Bluetooth adapter"));
        break;
    case BleScanner::Failure::AdapterOff:
        ui->bleConnectButton->setText(tr("Bluetooth is off"));
        break;
    case BleScanner::Failure::Failed:
        ui->bleConnectButton->setText(tr("Bluetooth scan failed"));
        break;
    }
    ui->bleConnectButton->setEnabled(false);
}

void WdgScanBle::setRow(QListWidgetItem *item, const QString &name, const QString &address,
                        qint16 rssi, const QString &advertisedName)
{
    item->setData(Qt::DisplayRole, name);
    item->setData(BleDeviceDelegate::AddressRole, address);
    item->setData(BleDeviceDelegate::RssiRole, int(rssi));
    item->setData(BleDeviceDelegate::AdvertisedNameRole, advertisedName);
    item->setSizeHint(m_rows->showRow(name, address, rssi, advertisedName)->sizeHint());
}

void WdgScanBle::_onBleDeviceDiscovered(const QBluetoothDeviceInfo &info)
{
    if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
        return;
    if (info.rssi() == 0)
        return;
    const QString name = info.name();
    if (!isListed(name))
        return;

    // Equal addresses are equal texts.
    const quint64 address = info.address().toUInt64();
    const auto known = m_rowOfAddress.constFind(address);
    if (known != m_rowOfAddress.constEnd()) {
        const int i = *known;
        QListWidgetItem *item = ui->listWidget_scannedDevices->item(i);
        if (QString::compare(name, m_records.at(i).name(), Qt::CaseInsensitive) == 0) {
            if (info.rssi() != m_records.at(i).rssi()) {
                if (item)
                    item->setData(BleDeviceDelegate::RssiRole, int(info.rssi()));
                m_records[i].setRssi(info.rssi());
            }
        } else {
            // The new name as advertised and its picture; the strength shown stays.
            if (item)
                setRow(item, name, item->data(BleDeviceDelegate::AddressRole).toString(),
                       qint16(item->data(BleDeviceDelegate::RssiRole).toInt()), name);
            m_records[i] = info;
        }
        return;
    }

    // Filled before it joins the list, which then lays it out once.
    auto *item = new QListWidgetItem;
    setRow(item, contains(name, "zqv") ? QStringLiteral("ORQ/GREX ") + name.right(8) : name,
           info.address().toString(), info.rssi(), name);
    ui->listWidget_scannedDevices->addItem(item);
    m_rowOfAddress.insert(address, m_records.size());
    m_records.append(info);
}

int WdgScanBle::selectedRow() const
{
    const QModelIndexList rows = ui->listWidget_scannedDevices->selectionModel()->selectedRows();
    if (rows.size() != 1)
        return -1;
    const int row = rows.first().row();
    return row >= 0 && row < m_records.size() ? row : -1;
}

void WdgScanBle::onSelectionChanged()
{
    if (m_connecting) {
        // Nothing is picked while a connection is in progress.
        if (ui->listWidget_scannedDevices->selectionModel()->hasSelection())
            ui->listWidget_scannedDevices->clearSelection();
        return;
    }
    if (selectedRow() < 0)
        return;
    ui->bleConnectButton->setEnabled(true);
    ui->bleConnectButton->setText(tr("Connect"));
}

bool WdgScanBle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->listWidget_scannedDevices && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            _onOrqBleConnect();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WdgScanBle::_onOrqBleConnect()
{
    // One pick at a time: the Connecting state ends with Refresh or the list.
    if (m_connecting)
        return;
    const int row = selectedRow();
    if (row < 0)
        return;
    m_scanner->stop();
    m_connecting = true;
    ui->bleConnectButton->setText(tr("Connection In progress ..."));
    ui->bleConnectButton->setEnabled(false);
    ui->button_refreshBleScan->setEnabled(false);
    const QBluetoothDeviceInfo record = m_records.at(row);
    const QString address = record.address().toString();
    // The receiver connects inside the emission, and may replace the start page
    // meanwhile: once it returns, only what is still there is touched.
    QPointer<WdgScanBle> self(this);
    m_picking = true;
    if (isConfigurable(record.name()))
        emit OnOrqBlePicked(address);
    else
        emit OnNebBlePicked(address);
    if (!self)
        return;
    m_picking = false;
    ui->button_refreshBleScan->setEnabled(true);
}

void WdgScanBle::_onRefreshBleScan()
{
    // Not under the connection of a pick still in progress: its rows stay.
    if (m_picking)
        return;
    m_scanner->stop();
    m_records.clear();
    m_rowOfAddress.clear();
    m_connecting = false;
    ui->listWidget_scannedDevices->clear();
    startDiscovery();
}
