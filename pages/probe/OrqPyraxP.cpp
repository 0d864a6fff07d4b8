/*
 * Fits the page of a resistance-probe sensor to the firmware revision of the connected device. The
 * revision decides the size of the threshold records and of the live answer, which parameters
 * exist and which controls are hidden, so setupForm(), registerParams() and hideControls() must
 * all draw on the same revision tests. The digital input is left to ProbeInputPage, whose helpers
 * these methods call with the page's own widgets.
 */
#include "pages/probe/OrqPyraxP.h"

#include "ui_OrqPyraxP.h"

#include "link/LogCategories.h"
#include "pages/probe/ProbeRecords.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgGeneralCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"

namespace {
enum Command : quint8 {
    LiveTemperatures = 32,
};

// Revisions hold one hex digit per part, so 0x106 is 1.0.6, just as 0x110 is 1.1.0.
const int MinRevLargeFrames = 0x106;
const int MinRevShortLive = 0x106;
const double TemperatureScale = 100.0;
} // namespace

// The size does not simply grow with the revision: 0x105 answers 8 bytes, 0x106 answers 4 and
// 0x110 answers 6. In each case the two temperatures fill the first four.
int OrqPyraxP::liveTemperatureSize(int orqRev)
{
    if (orqRev < MinRevShortLive)
        return 8;
    return hasLateParams(orqRev) ? 6 : 4;
}

int OrqPyraxP::thresholdSize() const
{
    // The threshold record has one more byte from 0x101 on; hideControls() hides the fast sampling
    // controls below that revision.
    return hasFastTransmission(orqRev()) ? 8 : 7;
}

OrqPage::Setup OrqPyraxP::setupForm()
{
    Setup s = setupProbeForm(ui);
    // No probe, hence no logged channel, until the configuration enables one.
    ui->sensor1Enabled->setChecked(false);
    ui->sensor2Enabled->setChecked(false);
    const QString degrees = QString::fromUtf8(" °C");
    s.thresholds = {
        {ui->wThreshold1, 1, -100.0, 100.0, 0.1, degrees},
        {ui->wThreshold2, 1, -100.0, 100.0, 0.1, degrees},
    };
    const bool late = hasLateParams(orqRev());
    setProbePanels(s, late, MinRevLargeFrames);
    s.standard = probeStandard(late, ui->wThreshold1, ui->wThreshold2, thresholdSize());
    return s;
}

void OrqPyraxP::registerParams()
{
    const bool late = hasLateParams(orqRev());
    defineProbeParams(late);
    // Known to the device; this page leaves it as it is.
    if (late)
        defineParam(PressureThreshold, tr("Pressure Threshold"),
                    tr("Pressure Bad threshold configuration"), true);

    using namespace ProbeRecords;
    // Each probe has its own bit in one byte, so both enabled make 0x11.
    bind(enableByte(NumberOfSensor, {{0x01, ui->sensor1Enabled}, {0x10, ui->sensor2Enabled}}));
    bind(rtdType(RtdType, ui->comboBox_rtdType1, ui->comboBox_rtdType2));
    // Offsets are stored in hundredths, 1.25 as 125, and the coefficients below in thousandths,
    // 1.005 as 1005.
    bind(calibration(SensorsOffset, {{ui->doubleSpinBox_sensor1Offset, nullptr, TemperatureScale, true},
                                     {ui->doubleSpinBox_sensor2Offset, nullptr, TemperatureScale, true}}));
    bind(calibration(SensorsCoefficient, {{ui->doubleSpinBox_sensor1Coef, nullptr, 1000.0, false},
                                          {ui->doubleSpinBox_sensor2Coef, nullptr, 1000.0, false}}));
    bindProbeInput(ui, late);
}

void OrqPyraxP::hideControls()
{
    if (!hasFastTransmission(orqRev())) {
        ui->wThreshold1->hideFastSampling();
        ui->wThreshold2->hideFastSampling();
    }
    resetInputView();
}

// ---- Slots -----------------------------------------------------------------------------

void OrqPyraxP::on_sensor1Enabled_stateChanged()
{
    // The closing 2 is the number of bytes the probe logs per sample.
    followSensor(ui->sensor1Enabled->isChecked(),
                 {ui->label_rtdType1, ui->comboBox_rtdType1, ui->wThreshold1,
                  ui->label_sensor1Offset, ui->doubleSpinBox_sensor1Offset, ui->label_sensor1Coef,
                  ui->doubleSpinBox_sensor1Coef, ui->label_lastTemp1},
                 2);
}

void OrqPyraxP::on_sensor2Enabled_stateChanged()
{
    followSensor(ui->sensor2Enabled->isChecked(),
                 {ui->label_rtdType2, ui->comboBox_rtdType2, ui->wThreshold2,
                  ui->label_sensor2Offset, ui->doubleSpinBox_sensor2Offset, ui->label_sensor2Coef,
                  ui->doubleSpinBox_sensor2Coef, ui->label_lastTemp2},
                 2);
}

// ---- Live values -----------------------------------------------------------------------

void OrqPyraxP::readLiveValues()
{
    QByteArray data;
    const Live temperatures = readLive(LiveTemperatures, liveTemperatureSize(orqRev()), &data);
    if (temperatures == Live::Gone)
        return;
    // A failed read leaves the last temperatures on show and does not keep the input from being
    // read below.
    if (temperatures == Live::Ok) {
        // Further bytes of the longer answers are not shown.
        QLabel *labels[] = {ui->label_lastTemp1, ui->label_lastTemp2};
        for (int i = 0; i < 2; ++i) {
            // Probe 1 is in bytes 0 and 1, probe 2 in bytes 2 and 3, both signed; the inherited
            // temperatureText() turns the fault code into an error text.
            const qint16 raw = qint16(ParamBinding::fieldValue(data.mid(2 * i, 2), true));
            labels[i]->setText(temperatureText(raw));
        }
    }

    readInputValues();
}
