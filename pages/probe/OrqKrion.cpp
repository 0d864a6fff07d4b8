/*
 * Builds the settings form for a digital temperature and humidity sensor and the virtual sensor
 * derived from it, binds the form to device parameters and shows the live readings. The firmware
 * revision decides what is listed, bound and visible, so setupForm, registerParams and
 * hideControls have to test it alike. setupForm comes first, because it sets ui, which the
 * binding, hiding and live methods use. While polling, readLiveValues takes temperature and then
 * humidity through readQuantity. Before 2.0.0 that method also feeds one averaging window per
 * quantity, whose length N is the inertia spin box's value, the same one bound to a device
 * parameter.
 */
#include "pages/probe/OrqKrion.h"

#include "ui_OrqKrion.h"

#include "link/LogCategories.h"
#include "pages/probe/ProbeRecords.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgGeneralCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"

namespace {
enum Param : quint8 {
    DataLoggingExtended = 18,
    Temperature1Threshold = 21,
    Temperature2Threshold = 22,
    Humidity1Threshold = 23,
    Humidity2Threshold = 24,
    SensorsEnabled = 25,
    Offset = 26,
    Coefficient = 27,
    Inertia = 28,
    ThresholdCheckPeriod = 29,
    VibrationBounceTime = 30,
    VibrationDeadTime = 31,
};

// Live commands are numbered apart from the parameters: 21 asks for the live humidity here and is
// the first temperature threshold above.
enum Command : quint8 {
    LiveTemperature = 20,
    LiveHumidity = 21,
};

const int PollIntervalMs = 10000;
// The lowest 16-bit value marks a missing reading. It has to be compared before scaling, or it
// would show as -327.68.
const qint16 InvalidReading = qint16(-32768);
const quint8 FixedCheckPeriod = 12;
// A revision holds one version digit per hex digit, so 2.1.0 is 0x210 and a plain integer
// comparison follows the version order.
const int MinRevRepeat = 0x210;
const int MinRevLed = 0x200;
const int MinRevLte = 0x210;
const int LargeFrameRev = 0x110;
const double Scale = 100.0;
const quint8 DigitalBit = 0x01;
const quint8 VirtualBit = 0x10;
// Limits of N, applied when the byte read from the device is shown in the spin box.
const int MinInertia = 2;
const int MaxInertia = 10;
// Live answers before 2.0.0 carry the virtual sensor's reading after the digital one.
const int FirstGenerationAnswer = 8;
} // namespace

// Stores a reading and returns the value to show for it. With n = 3, the readings 10, 20 and 30
// come back unchanged; 40 then returns (10 + 20 + 30) / 3 = 20 and leaves 20, 30 and 40 held.
double OrqKrion::VirtualWindow::push(double reading, int n)
{
    // With n = 0 the code below would divide by zero and remove an item from an empty list.
    n = qMax(n, 1);
    // When N goes from 5 to 2, the three oldest readings go and the two left are averaged at once.
    // When N grows, readings pass through unaveraged again until the window is full.
    while (m_readings.size() > n)
        m_readings.removeFirst();
    if (m_readings.size() < n) {
        m_readings.append(reading);
        return reading;
    }
    double sum = 0;
    for (double r : qAsConst(m_readings))
        sum += r;
    // The sum is already taken, so the new reading counts from the next call on.
    m_readings.removeFirst();
    m_readings.append(reading);
    return sum / n;
}

OrqPage::Setup OrqKrion::setupForm()
{
    // The form has to exist before the tables below, which store pointers to its widgets.
    ui = setUpForm<Ui::OrqKrion>();

    const QString degrees = QString::fromUtf8(" °C");
    const QString percent = QStringLiteral(" %RH");
    Setup s = formPanels();
    s.thresholds = {
        {ui->wThresholdTemp1, 1, -100.0, 100.0, 0.1, degrees, QString()},
        {ui->wThresholdTemp2, 1, -100.0, 100.0, 0.1, degrees, QString()},
        {ui->wThresholdHum1, 1, 0.0, 100.0, 0.1, percent, QString()},
        {ui->wThresholdHum2, 1, 0.0, 100.0, 0.1, percent, QString()},
    };
    s.localModes = true;
    s.compatRepeater = true;
    s.lteOffered = orqRev() >= MinRevLte;
    s.loRaSigfoxSwitch = false;
    s.connectLtemSignal = true;
    s.minRevRepeat = MinRevRepeat;
    s.minRevLed = MinRevLed;
    s.largeFrameRev = LargeFrameRev;
    s.minRevFullRate = 0x100;
    s.lteBranch = true;
    s.extendedLoggingId = DataLoggingExtended;
    s.loRaWanKeepsExtended = true;
    // hideControls shows the every-day choice under the same revision test, so the two have to
    // change together.
    s.everyDayAlwaysShown = orqRev() >= MinRevLte;
    s.pollIntervalMs = PollIntervalMs;

    const int rev = orqRev();
    s.standard = standardHead({
        ownParam(SensorsEnabled),
        standardThreshold(Temperature1Threshold, ui->wThresholdTemp1,
                          tr("Sensor 1 tempreature threshold")),
        standardThreshold(Temperature2Threshold, ui->wThresholdTemp2,
                          tr("Sensor 2 tempreature threshold")),
        standardThreshold(Humidity1Threshold, ui->wThresholdHum1, tr("Sensor 1 humidity threshold")),
        standardThreshold(Humidity2Threshold, ui->wThresholdHum2, tr("Sensor 2 humidity threshold")),
        ownParam(Inertia),
        ownParam(Offset),
        ownParam(Coefficient),
        // Named for files and refusals; the page writes its fixed value.
        registeredOnly(Standard::ThresholdCheckPeriod, ThresholdCheckPeriod),
        Standard::Own,
    });
    if (hasRadioTechnology())
        s.standard << Standard(Standard::RadioTechnology);
    // This list, the bindings in registerParams and the group box in hideControls all depend on
    // hasVibration. At 1.0.6 (0x106) vibration is left out of all three.
    if (hasVibration(rev))
        s.standard << Standard{Standard::VibrationBounceTime, VibrationBounceTime}
                   << Standard{Standard::VibrationDeadTime, VibrationDeadTime};
    // isSecondGeneration and MinRevLed both stand at 0x200; if one moves, the other has to follow.
    if (isSecondGeneration(rev))
        s.standard << Standard(Standard::Led);
    // Shown as read whatever the technology; a LoRaWAN setting, written under LoRaWAN.
    if (hasRepeat())
        s.standard << repeatFrame(Standard::WrittenUnderLoRaWan);
    // The extended record of LTE-M: named, so that files keep it and refusals say so.
    if (hasRadioTechnology())
        s.standard << registeredOnly(Standard::DataLoggingExtend, DataLoggingExtended);
    return s;
}

void OrqKrion::registerParams()
{
    // The calibration became plain values with 2.0.0.
    const bool buffered = !isSecondGeneration(orqRev());
    defineParam(SensorsEnabled, tr("Number of sensor"), tr("Bad number of sensor configuration"),
                false);
    // The same flag picks the record form of the two bindings below, so definition and binding
    // have to stay in agreement.
    defineParam(Offset, tr("Sensors Offset"), tr("Bad Sensors offset configuration"), buffered);
    defineParam(Coefficient, tr("Sensors calibration coefficient"),
                tr("Bad calibration coefficient values"), buffered);
    defineParam(Inertia, tr("Virtual Sensor Inertia"), tr("Can't set Virtual sensor inertia"),
                false);

    // Both sensors share one byte through separate bits: digital alone is 0x01, virtual alone
    // 0x10, both together 0x11.
    bind(ProbeRecords::enableByte(SensorsEnabled, {{DigitalBit, ui->sensor1Enabled},
                                                   {VirtualBit, ui->sensor2Enabled}}));

    // The offset travels in hundredths and the coefficient in thousandths: 1.25 becomes 125, and
    // 1.050 becomes 1050.
    const ParamBinding offset =
        ParamBinding::scaled(Offset, 2, ui->doubleSpinBox_sensor1Offset, 100, true);
    const ParamBinding coefficient =
        ParamBinding::scaled(Coefficient, 2, ui->doubleSpinBox_sensor1Coef, 1000, false);
    bind(buffered ? offset.asRecord() : offset);
    bind(buffered ? coefficient.asRecord() : coefficient);

    // N is kept within what the page averages; another byte goes back as read.
    QSpinBox *inertia = ui->spinBoxInertie;
    bind(ParamBinding(
        Inertia, 1,
        [inertia](const QByteArray &b) {
            // The byte is taken as signed before the limits apply: 1 shows as 2, 12 as 10, and
            // 200, which turns into -56, as 2.
            inertia->setValue(qBound(MinInertia, int(qint8(b.at(0))), MaxInertia));
        },
        [inertia]() { return ParamBinding::fieldBytes(inertia->value(), 1); }, inertia));

    if (hasVibration(orqRev()))
        bindVibration(VibrationBounceTime, VibrationDeadTime, ui->vibration_groupBox,
                      ui->bounceTimeSpinBox, ui->deadTimeSpinBox);

    // Both sensors start disabled; their checks add their logged ways.
    ui->sensor1Enabled->setChecked(false);
    ui->sensor2Enabled->setChecked(false);
    // An average must not mix in readings taken before this registration.
    m_temperatureWindow.clear();
    m_humidityWindow.clear();
}

void OrqKrion::hideControls()
{
    const int rev = orqRev();
    if (!hasVibration(rev))
        ui->vibration_groupBox->hide();
    // The device has no GPS setting to write.
    ui->widgetRadioCfg->setGpsOffered(false);
    if (rev >= MinRevLte)
        ui->widgetDataLoggingCfg->setEveryDayVisible(true);
    // Called directly because the spin box signals only a change of value; otherwise the sentence
    // would keep the form's text until N changes.
    on_spinBoxInertie_valueChanged(ui->spinBoxInertie->value());
}

// ---- Widgets to parameters -------------------------------------------------------------

void OrqKrion::writeOwnParams()
{
    // The threshold check period is fixed.
    addParam(OrqParam(ThresholdCheckPeriod, FixedCheckPeriod));
}

// ---- Slots -------------------------------------------------------------------------------

namespace {
// A sensor logs its temperature and its humidity, two bytes each.
void followLoggedWays(WdgDataLoggingCfg *logging, bool on)
{
    // The calls pass a size and no sensor, so the panel's count stays right only if a sensor's
    // removals match its earlier additions.
    for (int i = 0; i < 2; ++i) {
        if (on)
            logging->wayAdd(2);
        else
            logging->wayRemove(2);
    }
}
} // namespace

void OrqKrion::on_sensor1Enabled_stateChanged()
{
    const bool on = ui->sensor1Enabled->isChecked();
    const bool firstGeneration = !isSecondGeneration(orqRev());
    ui->wThresholdTemp1->setEnabled(on);
    ui->wThresholdHum1->setEnabled(on);
    if (firstGeneration) {
        // The virtual sensor averages the digital one: it needs it.
        for (QWidget *w : {static_cast<QWidget *>(ui->label_lastTemp1),
                           static_cast<QWidget *>(ui->label_lastHum1),
                           static_cast<QWidget *>(ui->doubleSpinBox_sensor1Offset),
                           static_cast<QWidget *>(ui->doubleSpinBox_sensor1Coef),
                           static_cast<QWidget *>(ui->sensor2Enabled)})
            w->setEnabled(on);
        const bool virtualOn = on && ui->sensor2Enabled->isChecked();
        for (QWidget *w : {static_cast<QWidget *>(ui->wThresholdTemp2),
                           static_cast<QWidget *>(ui->wThresholdHum2),
                           static_cast<QWidget *>(ui->label_lastTemp2),
                           static_cast<QWidget *>(ui->label_lastHum2)})
            w->setEnabled(virtualOn);
    }
    followLoggedWays(ui->widgetDataLoggingCfg, on);
    // Unticking the virtual sensor runs its own slot, which removes its ways too: with both
    // sensors on, four ways drop to two above and to none here.
    if (!on && firstGeneration)
        ui->sensor2Enabled->setChecked(false);
}

void OrqKrion::on_sensor2Enabled_stateChanged()
{
    const bool on = ui->sensor2Enabled->isChecked();
    ui->wThresholdTemp2->setEnabled(on);
    ui->wThresholdHum2->setEnabled(on);
    if (!isSecondGeneration(orqRev())) {
        ui->label_lastTemp2->setEnabled(on);
        ui->label_lastHum2->setEnabled(on);
    }
    followLoggedWays(ui->widgetDataLoggingCfg, on);
}

void OrqKrion::on_spinBoxInertie_valueChanged(int arg1)
{
    ui->labelRecap->setText(
        tr("The Virtual Temperature is calculated using the average of the last %1 Digital Value.")
            .arg(arg1));
}

// ---- Live values -----------------------------------------------------------------------

bool OrqKrion::readQuantity(quint8 command, QLabel *digital, QLabel *virtualLabel,
                            VirtualWindow &window, bool isTemperature)
{
    // Before 2.0.0 one answer serves both labels: bytes 0 and 1 hold the digital reading, bytes 2
    // and 3 the one to be averaged. Later devices are asked for two bytes, which fill the digital
    // label alone.
    const bool firstGeneration = !isSecondGeneration(orqRev());
    const QString unit = isTemperature ? QString::fromUtf8(" °C") : QStringLiteral(" %RH");
    // A temperature mean is rounded to one decimal, while other values keep four significant
    // digits: 21.37 stays 21.37 as a plain reading and becomes 21.4 as a mean.
    const auto text = [&](double v, bool mean) {
        if (isTemperature && mean)
            return QString::number(v, 'f', 1) + unit;
        return QString::number(v, 'g', 4) + unit;
    };

    QByteArray data;
    const Live result = readLive(command, firstGeneration ? FirstGenerationAnswer : 2, &data);
    // This returns before a label is touched, and false makes readLiveValues skip the humidity.
    if (result == Live::Gone)
        return false;
    if (!firstGeneration)
        virtualLabel->clear();
    // A failed read leaves the window as it was, so averaging resumes with the readings already
    // held.
    if (result != Live::Ok) {
        digital->setText(notAvailable());
        if (firstGeneration)
            virtualLabel->setText(notAvailable());
        return true;
    }
    const qint16 reading = qint16(ParamBinding::fieldValue(data.left(2), true));
    digital->setText(reading == InvalidReading
                         ? notAvailable()
                         : (isTemperature ? QString::number(reading / Scale, 'f', 1) + unit
                                          : text(reading / Scale, false)));
    if (firstGeneration) {
        const qint16 raw = qint16(ParamBinding::fieldValue(data.mid(2, 2), true));
        if (raw == InvalidReading) {
            // No reading: it never enters the window.
            virtualLabel->setText(notAvailable());
        } else {
            const int n = ui->spinBoxInertie->value();
            // Tested before push, which may itself fill the window. With N = 3 and two readings
            // held, push returns the plain reading although three are held afterwards, so it must
            // not be formatted as a mean.
            const bool full = window.count() >= n;
            virtualLabel->setText(text(window.push(raw / Scale, n), full));
        }
    }
    return true;
}

void OrqKrion::readLiveValues()
{
    if (!readQuantity(LiveTemperature, ui->label_lastTemp1, ui->label_lastTemp2,
                      m_temperatureWindow, true))
        return;
    readQuantity(LiveHumidity, ui->label_lastHum1, ui->label_lastHum2, m_humidityWindow, false);
}
