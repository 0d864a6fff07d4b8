#ifndef WDGSCANBLE_H
#define WDGSCANBLE_H

#include <QBluetoothDeviceInfo>
#include <QHash>
#include <QList>
#include <QWidget>

#include "link/BleScanner.h"

class BleDeviceDelegate;
class QEvent;
class QListWidgetItem;

namespace Ui {
class WdgScanBle;
}

// Bluetooth LE scan list of the start page. Lists the family's advertisers and
// hands the picked address on; it never connects itself.
class WdgScanBle : public QWidget
{
    Q_OBJECT
public:
    explicit WdgScanBle(QWidget *parent = nullptr);
    ~WdgScanBle() override;

signals:
    void OnOrqBlePicked(const QString &address);
    void OnNebBlePicked(const QString &address);

private slots:
    void _onBleDeviceDiscovered(const QBluetoothDeviceInfo &info);
    void _onOrqBleConnect();
    void _onRefreshBleScan();

protected:
    // Enter on the list connects, as the Connect button does.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startDiscovery();
    void onScanFailed(BleScanner::Failure failure);
    // The row the list shows as selected, -1 when none: what the user sees is what
    // Connect, Enter and a double-click open, whether a click, the arrow keys or a
    // drag put the highlight there.
    int selectedRow() const;
    void onSelectionChanged();
    // What a row shows: its name, address, strength and the name its picture comes from.
    void setRow(QListWidgetItem *item, const QString &name, const QString &address, qint16 rssi,
                const QString &advertisedName);

    Ui::WdgScanBle *ui;
    BleScanner *m_scanner;
    BleDeviceDelegate *m_rows;
    // One record per row, in the same order.
    QList<QBluetoothDeviceInfo> m_records;
    // The row of each address: an advertisement finds its row at once, however many.
    QHash<quint64, int> m_rowOfAddress;
    bool m_connecting = false;
    // The pick's emission is on the stack: its connection runs in a nested event loop
    // and the list it came from must stay as it is.
    bool m_picking = false;
};

#endif
