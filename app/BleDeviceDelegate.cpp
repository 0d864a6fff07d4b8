#include "app/BleDeviceDelegate.h"

#include <QApplication>
#include <QLayout>
#include <QPainter>
#include <QPixmap>

#include "app/WdgBleDevice.h"

BleDeviceDelegate::BleDeviceDelegate(QObject *parent)
    : QStyledItemDelegate(parent), m_row(std::make_unique<WdgBleDevice>())
{
    // A window's layout keeps it at least as large as the longest row drawn before:
    // each row is laid out in its own place, however narrow, as a row widget would be.
    m_row->layout()->setSizeConstraint(QLayout::SetNoConstraint);
}

BleDeviceDelegate::~BleDeviceDelegate() = default;

WdgBleDevice *BleDeviceDelegate::showRow(const QString &name, const QString &address, qint16 rssi,
                                         const QString &advertisedName) const
{
    m_row->setName(name);
    m_row->setAddress(address);
    m_row->setRssi(rssi);
    m_row->setImage(advertisedName);
    // Never shown, its labels do not tell the layouts that their texts changed: all
    // of them are laid out again, so that the row's size is that of these texts.
    m_row->layout()->invalidate();
    m_row->layout()->activate();
    return m_row.get();
}

WdgBleDevice *BleDeviceDelegate::showRow(const QModelIndex &index) const
{
    return showRow(index.data(Qt::DisplayRole).toString(), index.data(AddressRole).toString(),
                   qint16(index.data(RssiRole).toInt()), index.data(AdvertisedNameRole).toString());
}

void BleDeviceDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    // The item's background, selection and focus as the style draws them; the row's
    // picture and texts on top.
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    item.text.clear();
    item.features &= ~QStyleOptionViewItem::HasDisplay;
    const QWidget *view = option.widget;
    QStyle *style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);

    WdgBleDevice *row = showRow(index);
    row->resize(option.rect.size());
    // Laid out for this row's texts and size, as a row widget of its own would be.
    row->layout()->invalidate();
    row->layout()->activate();
    // Through a picture of its own: drawn straight into a view, a widget lands where
    // the view sits in its window.
    const qreal ratio = painter->device()->devicePixelRatioF();
    QPixmap picture(option.rect.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    row->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    painter->drawPixmap(option.rect.topLeft(), picture);
}
