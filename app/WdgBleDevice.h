#ifndef WDGBLEDEVICE_H
#define WDGBLEDEVICE_H

#include <QWidget>

namespace Ui {
class WdgBleDevice;
}

// One row of the Bluetooth LE scan list: picture, advertised name, address and
// signal strength.
class WdgBleDevice : public QWidget
{
    Q_OBJECT
public:
    explicit WdgBleDevice(QWidget *parent = nullptr);
    ~WdgBleDevice() override;

    void setName(const QString &name);
    void setAddress(const QString &address);
    void setRssi(qint16 rssi);
    // Picture chosen from the advertised name.
    void setImage(const QString &advertisedName);

    QString imagePath() const { return m_imagePath; }
    // Resource path of the picture for an advertised name.
    static QString imagePathFor(const QString &advertisedName);

private:
    Ui::WdgBleDevice *ui;
    QString m_imagePath;
};

#endif
