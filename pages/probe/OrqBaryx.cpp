/*
 * Fills in the probe page for two temperature channels and one pressure channel. Setup creates the
 * form and describes the threshold panels, registration ties the sensor and input parameters to
 * their widgets, and the check box slots make each sensor's widgets follow its state. Setup and
 * registration both derive the late-parameter flag from the device revision, so they agree on the
 * layout. Live polling decodes one combined measurement reply, then hands over to the shared input
 * reading.
 */
#include "pages/probe/OrqBaryx.h"

#include "ui_OrqBaryx.h"

#include "link/LogCategories.h"
#include "pages/probe/ProbeRecords.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgGeneralCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"

namespace {
enum Command : quint8 {
    LiveMeasures = 32,
};

// Later than the 0x100 limit of hasLateParams: revision 0x105 has the late parameters but is below
// this one.
const int MinRevLargeFrames = 0x109;
const double TemperatureScale = 100.0;
const int ThresholdSize = 8;
} // namespace

OrqPage::Setup OrqBaryx::setupForm()
{
    // Has to come first: ui is null until this call, and everything below dereferences it.
    Setup s = setupProbeForm(ui);
    // No sensor, hence no logged channel, until the configuration enables one.
    ui->temperature1Enabled->setChecked(false);
    ui->temperature2Enabled->setChecked(false);
    ui->pressureEnabled->setChecked(false);
    const QString degrees = QString::fromUtf8(" °C");
    // Each row gives the panel, decimals, lowest and highest value, step and unit, so pressure is
    // entered in whole pascals and temperature in tenths of a degree.
    s.thresholds = {
        {ui->wThreshold_temperature1, 1, -100.0, 100.0, 0.1, degrees},
        {ui->wThreshold_temperature2, 1, -100.0, 100.0, 0.1, degrees},
        {ui->wThreshold_pressure, 0, -1000.0, 1000.0, 1.0, QStringLiteral(" Pa")},
    };
    const bool late = hasLateParams(orqRev());
    setProbePanels(s, late, MinRevLargeFrames);
    s.standard = probeStandard(
        late, ui->wThreshold_temperature1, ui->wThreshold_temperature2, ThresholdSize,
        // Pascals, unscaled.
        {standardThreshold(PressureThreshold, ui->wThreshold_pressure, tr("Pressure Threshold"), 1.0,
                           true, tr("Pressure Bad threshold configuration"))});
    return s;
}

void OrqBaryx::registerParams()
{
    const bool late = hasLateParams(orqRev());
    defineProbeParams(late);

    using namespace ProbeRecords;
    // One byte holds all three checks, one bit each: temperature 1 and pressure without
    // temperature 2 make 0x09.
    bind(enableByte(NumberOfSensor, {{0x01, ui->temperature1Enabled},
                                     {0x08, ui->pressureEnabled},
                                     {0x10, ui->temperature2Enabled}}));
    bind(rtdType(RtdType, ui->comboBox_rtdType1, ui->comboBox_rtdType2));
    // Each entry names either a decimal or an integer spin box and leaves the other null. Offsets
    // are signed; the coefficients below are not.
    bind(calibration(SensorsOffset,
                     {{ui->doubleSpinBox_temperature1Offset, nullptr, TemperatureScale, true},
                      {ui->doubleSpinBox_temperature2Offset, nullptr, TemperatureScale, true},
                      {nullptr, ui->spinBox_pressureOffset, 1.0, true}}));
    bind(calibration(SensorsCoefficient, {{ui->doubleSpinBox_temperature1Coef, nullptr, 1000.0, false},
                                          {ui->doubleSpinBox_temperature2Coef, nullptr, 1000.0, false},
                                          {ui->doubleSpinBox_pressureCoef, nullptr, 1000.0, false}}));
    bindProbeInput(ui, late);
}

void OrqBaryx::hideControls()
{
    resetInputView();
}

// ---- Slots -----------------------------------------------------------------------------

void OrqBaryx::on_temperature1Enabled_stateChanged()
{
    // Probe 1's type, threshold, calibration and live label follow its check as one group, so a
    // new widget for this probe belongs in this list.
    followSensor(ui->temperature1Enabled->isChecked(),
                 {ui->label_rtdType1, ui->comboBox_rtdType1, ui->wThreshold_temperature1,
                  ui->label_temperature1Offset, ui->doubleSpinBox_temperature1Offset,
                  ui->label_temperature1Coef, ui->doubleSpinBox_temperature1Coef,
                  ui->label_lastTemperature1},
                 2);
}

void OrqBaryx::on_temperature2Enabled_stateChanged()
{
    followSensor(ui->temperature2Enabled->isChecked(),
                 {ui->label_rtdType2, ui->comboBox_rtdType2, ui->wThreshold_temperature2,
                  ui->label_temperature2Offset, ui->doubleSpinBox_temperature2Offset,
                  ui->label_temperature2Coef, ui->doubleSpinBox_temperature2Coef,
                  ui->label_lastTemperature2},
                 2);
}

void OrqBaryx::on_pressureEnabled_stateChanged()
{
    // The pressure is not logged.
    followSensor(ui->pressureEnabled->isChecked(),
                 {ui->wThreshold_pressure, ui->label_pressureOffset, ui->spinBox_pressureOffset,
                  ui->label_pressureCoef, ui->doubleSpinBox_pressureCoef, ui->label_lastPressure},
                 0);
}

// ---- Live values -----------------------------------------------------------------------

void OrqBaryx::readLiveValues()
{
    QByteArray data;
    // The six bytes are three signed 16-bit fields: temperature 1 at 0, temperature 2 at 2,
    // pressure at 4.
    const Live measures = readLive(LiveMeasures, 6, &data);
    // Gone ends the poll before any widget is touched. Any other result but Ok leaves the last
    // values shown and still reads the input.
    if (measures == Live::Gone)
        return;
    if (measures == Live::Ok) {
        QLabel *temperatures[] = {ui->label_lastTemperature1, ui->label_lastTemperature2};
        for (int i = 0; i < 2; ++i) {
            const qint16 raw = qint16(ParamBinding::fieldValue(data.mid(2 * i, 2), true));
            temperatures[i]->setText(temperatureText(raw));
        }
        // The sign matters because pressure can be negative: a raw 0xFFFF shows as -1 Pa. The
        // fault code is compared after this conversion.
        const qint16 pressure = qint16(ParamBinding::fieldValue(data.mid(4, 2), true));
        ui->label_lastPressure->setText(pressure == ProbeRecords::FaultCode
                                            ? tr("ERROR")
                                            : QString::number(pressure) + QStringLiteral(" Pa"));
    }

    readInputValues();
}
