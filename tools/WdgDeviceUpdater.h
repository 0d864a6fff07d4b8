#ifndef WDGDEVICEUPDATER_H
#define WDGDEVICEUPDATER_H

#include <QPointer>
#include <QString>
#include <QWidget>

class Comm;
class OrqObject;

namespace Ui {
class WdgDeviceUpdater;
}

// Firmware updater view. It takes over the device link: its own device object
// owns the link, so the link is closed when the view is deleted.
class WdgDeviceUpdater : public QWidget
{
    Q_OBJECT
public:
    // Device whose identity is known already (the link is null for an offline page).
    WdgDeviceUpdater(Comm *link, quint32 orqType, quint32 orqSubType, quint32 orqRev,
                     quint32 nebType, qint32 nebRev, quint32 nebBleType, qint32 nebBleRev,
                     QString *bleAddress, QWidget *parent = nullptr);
    // Bluetooth LE device in its bootloader, or a radio-module advertiser; the link
    // is new and not yet opened.
    WdgDeviceUpdater(Comm *link, QString *bleAddress, QWidget *parent = nullptr);
    ~WdgDeviceUpdater() override;

    OrqObject *device() const { return m_device; }

signals:
    void close();

private slots:
    void on_pushButton_close_clicked();

private:
    Ui::WdgDeviceUpdater *ui;
    QPointer<OrqObject> m_device;
    QString *m_bleAddress;
};

#endif
