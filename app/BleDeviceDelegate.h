#ifndef BLEDEVICEDELEGATE_H
#define BLEDEVICEDELEGATE_H

#include <QStyledItemDelegate>

#include <memory>

class WdgBleDevice;

// Paints the rows of the Bluetooth LE scan list through one row widget shared by all
// of them: a list of many advertisers costs an item per row, not a widget.
class BleDeviceDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // What an item holds besides its shown name (Qt::DisplayRole).
    enum Role {
        AddressRole = Qt::UserRole + 1, // the address text
        RssiRole,                       // the signal strength
        AdvertisedNameRole,             // the name the picture is chosen from
    };

    explicit BleDeviceDelegate(QObject *parent = nullptr);
    ~BleDeviceDelegate() override;

    // The row widget showing that row, as it is painted.
    WdgBleDevice *showRow(const QString &name, const QString &address, qint16 rssi,
                          const QString &advertisedName) const;
    WdgBleDevice *showRow(const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    // Never shown: a window of its own, so that drawing it lays out nothing else.
    std::unique_ptr<WdgBleDevice> m_row;
};

#endif
