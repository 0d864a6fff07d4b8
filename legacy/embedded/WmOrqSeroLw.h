#ifndef WMORQSEROLW_H
#define WMORQSEROLW_H

#include <QList>
#include <QPair>
#include <QString>

#include "legacy/embedded/OldEmbeddedPage.h"

namespace Ui {
class WmOrqSeroLw;
}
class OldUnshownMode;
class QCheckBox;
class QComboBox;
class QMessageBox;
class QSpinBox;

// The page of the bridge between an RS232/RS485 line and LoRaWAN (six-report
// images): the serial line, OTAA, and one of three working modes by its tab
// (Master polls up to six Modbus read frames, Slave has its own address, Bridge
// goes to LoRaWAN or to local LoRa), the device's defaults, and its firmware
// version and device EUI.
class WmOrqSeroLw : public OldEmbeddedPage
{
    Q_OBJECT
public:
    static constexpr int Reports = 6;
    static constexpr int Frames = 6;

    explicit WmOrqSeroLw(QWidget *parent = nullptr);
    ~WmOrqSeroLw() override;

    void readConfiguration() override;

    // The bridge mode's choice (not bound by name: no object is called comboBox).
    void on_comboBox_currentIndexChanged(int index);

public slots:
    void getInfo();

private slots:
    void on_pushButton_Configurer_clicked();
    void on_pushButton_DefaultConfiguration_clicked();
    void on_checkBox_Frame1_Master_toggled(bool checked);
    void on_checkBox_Frame2_Master_toggled(bool checked);
    void on_checkBox_Frame3_Master_toggled(bool checked);
    void on_checkBox_Frame4_Master_toggled(bool checked);
    void on_checkBox_Frame5_Master_toggled(bool checked);
    void on_checkBox_Frame6_Master_toggled(bool checked);
    void on_radioButton_RS232_toggled(bool checked);

protected:
    QLabel *resultLabel() const override;

private:
    struct FrameRow
    {
        QCheckBox *check;
        QSpinBox *device;
        QSpinBox *registers;
        QSpinBox *length;
    };
    FrameRow frame(int f) const;
    void frameToggled(int f, bool checked);
    void applyDefaults();
    void applyConfiguration(const quint8 *image);
    // Builds the image; the names of the lists that have no value chosen go to `unset`.
    void build(quint8 *image, QList<QPair<int, QString>> &unset) const;

    Ui::WmOrqSeroLw *ui;
    // The warning of a refused write while it is open.
    QPointer<QMessageBox> m_refusal;
    // The device's working mode when no tab shows it.
    OldUnshownMode *m_unshownMode = nullptr;
};

#endif
