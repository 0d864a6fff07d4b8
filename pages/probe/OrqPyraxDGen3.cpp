#include "pages/probe/OrqPyraxDGen3.h"

#include "ui_OrqPyraxDGen3.h"

#include <climits>

#include "widgets/WdgDataLoggingCfg.h"

namespace {
// Bytes a probe logs per sample.
const quint32 ProbeWay = 2;
} // namespace

OrqPage::Setup OrqPyraxDGen3::setupForm()
{
    ui = setUpForm<Ui::OrqPyraxDGen3>();
    // Probes start off, without a logged channel.
    for (QWidget *w : {static_cast<QWidget *>(ui->label_sensor1Offset),
                       static_cast<QWidget *>(ui->doubleSpinBox_sensor1Offset),
                       static_cast<QWidget *>(ui->label_sensor2Offset),
                       static_cast<QWidget *>(ui->doubleSpinBox_sensor2Offset)})
        w->setEnabled(false);

    Setup s = formPanels();
    // LoRaWAN frames of 36 bytes at 15 an hour, on every revision.
    s.largeFrameRev = INT_MAX;
    s.minRevFullRate = INT_MAX;
    return s;
}

bool OrqPyraxDGen3::timestampOn() const
{
    // "Enable", the second item.
    return ui->comboBox_Timestamp->currentIndex() == 1;
}

void OrqPyraxDGen3::on_sensor1Enabled_stateChanged()
{
    followSensor(ui->sensor1Enabled->isChecked(),
                 {ui->label_sensor1Offset, ui->doubleSpinBox_sensor1Offset}, ProbeWay);
}

void OrqPyraxDGen3::on_sensor2Enabled_stateChanged()
{
    followSensor(ui->sensor2Enabled->isChecked(),
                 {ui->label_sensor2Offset, ui->doubleSpinBox_sensor2Offset}, ProbeWay);
}
