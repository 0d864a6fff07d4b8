/*
 * Holds what the pages with two probes and a digital input have in common: their parameter
 * definitions, the list of standard records, the panel settings and the live input. A derived page
 * hands over its input widgets once through setInputForm(); the other input methods reach them
 * through m_input, so that call has to come first. The flag for late parameters shapes the
 * definitions, the record list and the panels alike, and must be the same in all three calls. Live
 * polling reads the level and the counter only as far as the chosen event mode uses them.
 */
#include "pages/probe/ProbeInputPage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "link/LogCategories.h"
#include "pages/probe/ProbeRecords.h"
#include "widgets/WdgDataLoggingCfg.h"

#include <limits>

namespace {
enum Command : quint8 {
    LiveCounter = 33,
    LiveInputLevel = 34,
};
// The counter is set by writing a record to this parameter, not by a command like the live reads.
const quint8 SystemParam = 1;
const quint32 CounterSetTimeoutMs = 2000;
} // namespace

void ProbeInputPage::setInputForm(const InputForm &form)
{
    // The form is copied into the page because the connection below outlives the argument; its
    // lambda captures only the page and reads m_input.
    m_input = form;
    // Set before the signal is connected, so the first change of mode already has a previous one
    // to refer to.
    previousEventMode = form.eventMode->itemText(ProbeRecords::EventDisable);
    connect(form.eventMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { _inputEventModeChanged(m_input.eventMode->itemText(index)); });
}

// Builds the list of records in a fixed order: the head with the sensor count and both thresholds,
// the caller's additions, the probe and input records, then those that depend on the radio or the
// revision. With late false and no radio choice the list ends at the threshold check period.
QList<OrqPage::Standard> ProbeInputPage::probeStandard(bool late, WdgThresholdCfg *sensor1,
                                                        WdgThresholdCfg *sensor2,
                                                        int thresholdSize,
                                                        const QList<Standard> &more) const
{
    QList<Standard> s = standardHead({
        ownParam(NumberOfSensor),
        keptThreshold(Sensor1Threshold, sensor1, thresholdSize, tr("Sensor1 (Way 0) Threshold"),
                      tr("Sensor1 (Way 0) Bad threshold configuration")),
        keptThreshold(Sensor2Threshold, sensor2, thresholdSize, tr("Sensor2 (Way 1) Threshold"),
                      tr("Sensor2 (Way 1) Bad threshold configuration")),
    });
    s << more;
    s << ownParam(RtdType) << ownParam(SensorsOffset)
      << ownParam(SensorsCoefficient) << ownParam(Input1)
      << ownParam(InputBounceTime)
      << Standard{Standard::ThresholdCheckPeriod, ThresholdCheckPeriod};
    if (hasRadioTechnology())
        s << Standard(Standard::RadioTechnology);
    if (late)
        // These pages do not follow the technology for the repeat record.
        s << repeatFrame(Standard::AnyTechnology) << Standard(Standard::Led)
          << Standard{Standard::Gps, GpsActivated}
          << Standard{Standard::VibrationBounceTime, VibrationBounceTime}
          << Standard{Standard::VibrationDeadTime, VibrationDeadTime}
          << ownParam(DeadTime);
    // The extended record is written whenever the radio is LTE-M, which a multi-radio
    // module of any revision can be.
    if (late || hasRadioTechnology())
        s << registeredOnly(Standard::DataLoggingExtend, DataLoggingExtended);
    return s;
}

void ProbeInputPage::defineProbeParams(bool late)
{
    defineParam(NumberOfSensor, tr("Number of sensor"), tr("Bad number of sensor configuration"),
                false);
    defineParam(RtdType, tr("Sensors RTD type"), tr("Bad RTD type configuration"), false);
    defineParam(SensorsOffset, tr("Sensors Offset"), tr("Bad Sensors offset configuration"), true);
    defineParam(SensorsCoefficient, tr("Sensors calibration coefficient"),
                tr("Bad calibration coefficient values"), true);
    defineParam(Input1, tr("Input 1"), tr("The setting of input 1 is bad"), false);
    defineParam(InputBounceTime, tr("Input bounce time"), tr("The Value of Bounce time is bad"),
                false);
    // DeadTime is defined under the same condition that puts it in the list of probeStandard().
    if (late) {
        defineParam(DeadTime, tr("Dead Time"), tr("Bad Dead time configuration"), false);
        // Known to the device; the pages leave it as it is.
        defineParam(PowerOnTime, tr("Power on time before measure"),
                    tr("Invalid power on time value"), false);
    }
}

void ProbeInputPage::decodeValue(const OrqParam &param)
{
    // Reached by parameters that no binding took; they are logged and change nothing on the page.
    qCDebug(lcProbe) << "parameter" << param.param() << "of" << param.size() << "bytes ignored";
}

void ProbeInputPage::resetInputView()
{
    // The counter stays out of sight until followEventMode() is given a mode, and the level has no
    // reading yet.
    m_input.counterView->hide();
    m_input.level->setText(notAvailable());
}

void ProbeInputPage::_inputEventModeChanged(const QString &text)
{
    // Without a logging panel there is nothing to adjust, so changes of mode are ignored.
    // previousEventMode goes in by address, which lets the helper compare with the last mode and
    // store the new one.
    if (setup().logging)
        ProbeRecords::followEventMode(text, m_input.eventMode, setup().logging,
                                      m_input.counterView, &previousEventMode);
}

void ProbeInputPage::on_pushButton_resetCounter_clicked()
{
    if (!admitsAction())
        return;
    quint32 value = 0;
    const QString text = m_input.counterEdit->text();
    // The text is checked before anything is sent: 4294967295 is the largest 32-bit count, so
    // 4294967296 is refused with a warning and the device is left alone.
    if (!ProbeRecords::parseCounter(text, &value)) {
        showWarning(tr("Counter"),
                    tr("\"%1\" is not a counter value: enter a whole number from 0 to 4294967295.")
                        .arg(text));
        return;
    }
    qCDebug(lcProbe) << "setting counter 1 to" << value;
    // Empties the parameter list first, so that the exchange carries the counter record alone and
    // no settings left from an earlier one.
    clearParams();
    addParam(SystemParam, ProbeRecords::counterSetData(value));
    exchange(nullptr, CounterSetTimeoutMs, true, false);
}

// Returns false only when the page is gone, in which case the caller must not touch it either. A
// read that merely fails leaves the old text in place and still returns true.
bool ProbeInputPage::readInputValues()
{
    QByteArray data;
    const int mode = m_input.eventMode->currentIndex();
    // The index is -1 when nothing is selected, which must not count as an active input.
    if (mode != ProbeRecords::EventDisable && mode >= 0) {
        const Live level = readLive(LiveInputLevel, 1, &data);
        if (level == Live::Gone)
            return false;
        if (level == Live::Ok)
            m_input.level->setText(data.at(0) != 0 ? tr("Up") : tr("Down"));
    }
    // The mode is read afresh instead of taken from the variable above, as it may have changed
    // during the level exchange.
    if (m_input.eventMode->currentIndex() == ProbeRecords::EventCounter) {
        const Live counter = readLive(LiveCounter, 4, &data);
        if (counter == Live::Gone)
            return false;
        // The live count has its own label: the field beside it keeps what the user types.
        if (counter == Live::Ok)
            m_input.counter->setText(
                QString::number(quint32(ParamBinding::fieldValue(data, false))));
    }
    return true;
}

QString ProbeInputPage::temperatureText(qint16 raw)
{
    // The fault code is tested first, since as a number it would pass for a temperature.
    return raw == ProbeRecords::FaultCode ? tr("ERROR") : ProbeRecords::temperatureText(raw);
}

// Fills in the panel settings and leaves the thresholds and the record list of the setup to the
// caller.
void ProbeInputPage::setProbePanels(Setup &s, bool lateParams, int largeFrameRev)
{
    s.classChoice = 16;
    s.localModes = true;
    s.compatRepeater = true;
    s.lteOffered = false;
    s.loRaSigfoxSwitch = lateParams;
    s.loRaSigfoxSwitchByRevision = true;
    // The device takes a new technology by itself.
    s.technologySlots = false;
    // With the late parameters the general panel shows all its rows (the repeat record
    // is written whatever the technology); before them the page writes neither the LED
    // nor the repeat record, and the panel hides their controls.
    s.identifyGeneral = !lateParams;
    // No revision reaches this limit, so the repeat and LED controls are never brought in by
    // revision alone.
    s.minRevRepeat = std::numeric_limits<int>::max();
    s.minRevLed = std::numeric_limits<int>::max();
    s.largeFrameRev = largeFrameRev;
    s.minRevFullRate = 0x100;
    s.lteBranch = true;
    // The same record that probeStandard() lists for extended logging; the two must name one id.
    s.extendedLoggingId = DataLoggingExtended;
    s.pollIntervalMs = 2000;
}
