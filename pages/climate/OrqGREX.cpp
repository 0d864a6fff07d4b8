/*
 * Describes one device page to its base class and polls three live readings. setupForm() comes
 * first, because it creates the form that the other methods reach through ui; registerParams()
 * then names the page's own parameters and ties them to widgets. Those bindings carry bytes both
 * ways, and codes the timestamp and interface combos lack leave them without a selection.
 * readLiveValues() runs apart from the bindings and uses just the thermocouple check box to decide
 * what to ask for.
 */
#include "pages/climate/OrqGREX.h"

#include "ui_OrqGREX.h"

#include <algorithm>
#include <iterator>

#include "link/LogCategories.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"


namespace {
enum Param : quint8 {
    Timestamp = 11,
    CurrentThreshold = 23,
    VBatThreshold = 26,
    BlePeriod = 28,
    CurrentCoefficient = 29,
    CurrentOffset = 30,
    SpireResistance = 31,
    ThermocoupleState = 58,
    SendingInterface = 59,
};

// Codes handed to readLive(), not parameter ids: they never appear in the lists or bindings below.
enum Command : quint8 {
    LiveTemperature = 20,
    LiveCurrent = 21,
    LiveVBat = 22,
};

// Sending interfaces, by item of the interface combo.
const quint8 InterfaceLoRaWanAndBle = 0x11;
const quint8 InterfaceLoRaWanOnly = 0x01;

const int PollIntervalMs = 10000;
} // namespace

OrqPage::Setup OrqGREX::setupForm()
{
    ui = setUpForm<Ui::OrqGREX>();

    // A choice of the user replaces a device value the combo could not show.
    connect(ui->comboBox_Timestamp, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { m_heldTimestamp = -1; });

    Setup s = formPanels();
    s.thresholds = {
        {ui->wThresholdTemp, 1, -40.0, 125.0, 0.1, QString::fromUtf8(" °C"), QString()},
        {ui->wThresholdCurrent, 2, 0.0, 100.0, 0.01, QStringLiteral(" A"), QString()},
        // The battery threshold keeps its own fast transmission period.
        {ui->wThresholdVBat, 1, 3.0, 4.8, 0.1, QStringLiteral(" V"), QString(), false},
    };
    s.localModes = true;
    s.compatRepeater = true;
    s.radioSeesOffline = false;
    s.loRaSigfoxSwitch = false;
    s.technologySlots = false;
    s.loggedWays = {2, 2};
    // The full hourly rate on every revision.
    s.minRevFullRate = 0;
    s.pollIntervalMs = PollIntervalMs;

    // No general panel: the keep-alive period is only named, the timestamp is the
    // page's own combo (bound in registerParams()).
    Standard radio(Standard::RadioConfiguration);
    // The file key of the radio record is spelt this way.
    radio.name = tr("Radio Conifuration");
    // The ownParam() entries get their names and bindings in registerParams() under the same ids,
    // so a new parameter of this page has to be added in both places.
    s.standard = {
        registeredOnly(Standard::KeepAlive, Standard::fixedId(Standard::KeepAlive)),
        radio,
        Standard::Timestamp,
        Standard::DataLogging,
        standardThreshold(ClimateId::TemperatureThreshold, ui->wThresholdTemp,
                          tr("Temperature threshold")),
        standardThreshold(CurrentThreshold, ui->wThresholdCurrent, tr("Current threshold")),
        standardThreshold(VBatThreshold, ui->wThresholdVBat, tr("VBat threshold"),
                          1000),
        {Standard::TemperatureOffset, ClimateId::TemperatureOffset},
        {Standard::TemperatureCoefficient, ClimateId::TemperatureCoefficient},
        ownParam(CurrentCoefficient),
        ownParam(CurrentOffset),
        ownParam(SpireResistance),
        ownParam(ThermocoupleState),
        ownParam(SendingInterface),
        registeredOnly(Standard::ThresholdCheckPeriod, ClimateId::ThresholdCheckPeriod),
    };
    if (hasRadioTechnology())
        s.standard << Standard(Standard::RadioTechnology);
    return s;
}

void OrqGREX::registerParams()
{
    defineParam(ThermocoupleState, tr("Thermocouple state"), tr("Bad thermocouple state"), false);
    defineParam(BlePeriod, tr("Ble period"), tr("Bad Ble period"), false);
    defineParam(CurrentCoefficient, tr("Current coefficient"), tr("Bad Current coefficient"), false);
    defineParam(CurrentOffset, tr("Current offset"), tr("Bad Current offset"), false);
    defineParam(SpireResistance, tr("Couple Spire/Resistance"), tr("Bad Couple Spire/Resistance"),
                false);
    defineParam(SendingInterface, tr("Sending Interface"), tr("Bad Sending Interface"), false);

    // A code the combo has no item for is kept (timestampValue()) and goes back as read.
    QComboBox *timestamp = ui->comboBox_Timestamp;
    // The write side goes through timestampValue() instead of reading the combo, since index -1
    // alone could not tell which code the device had sent.
    bind(ParamBinding(
        Timestamp, 1,
        [this, timestamp](const QByteArray &b) {
            // Codes 0 and 1 are also the item indexes. A code of 5 sets m_heldTimestamp to 5 and
            // the index to -1. setCurrentIndex() does not emit activated, so the handler in
            // setupForm() does not drop the code just held.
            const quint8 v = quint8(b.at(0));
            m_heldTimestamp = v <= 1 ? -1 : v;
            // A code without item shows none, so no item passes for the device's choice.
            timestamp->setCurrentIndex(v <= 1 ? int(v) : -1);
        },
        [this]() { return QByteArray(1, char(timestampValue())); }, timestamp));

    bindTemperatureCalibration(ClimateId::TemperatureOffset, ClimateId::TemperatureCoefficient,
                               ui->doubleSpinBox_sensor1Offset, ui->doubleSpinBox_sensor1Coef);
    // Both travel as two bytes in thousandths: 1.25 in the spin box stands for 1250.
    bind(ParamBinding::scaled(CurrentCoefficient, 2, ui->doubleSpinBox_currentCoef, 1000, false));
    bind(ParamBinding::scaled(CurrentOffset, 2, ui->doubleSpinBox_currentOffset, 1000, true));

    bind(ParamBinding::combo(SpireResistance, ui->comboBox_Spire));
    bind(ParamBinding::check(ThermocoupleState, ui->checkBox_temp));
    // Items of the sending interface, in their order.
    static const quint8 interfaces[] = {InterfaceLoRaWanAndBle, InterfaceLoRaWanOnly};
    QComboBox *itf = ui->comboBox_itf;
    // The table is static because both lambdas run after this method has returned; they use it
    // without capturing it. Its order must match the items of the combo in the form, as the
    // position is the item index.
    bind(ParamBinding(
        SendingInterface, 1,
        [itf](const QByteArray &b) {
            // 0x01 is found at position 1 and selects item 1. A byte outside the table makes
            // find() return end, which becomes index -1.
            const quint8 *end = std::end(interfaces);
            const quint8 *at = std::find(std::begin(interfaces), end, quint8(b.at(0)));
            itf->setCurrentIndex(at == end ? -1 : int(at - std::begin(interfaces)));
        },
        [itf]() {
            // With no item selected the result is an empty array, so no code is made up for an
            // interface the combo could not show.
            const int index = itf->currentIndex();
            return index >= 0 && index < int(std::size(interfaces))
                       ? QByteArray(1, char(interfaces[index]))
                       : QByteArray();
        },
        itf));
}

void OrqGREX::hideControls()
{
    ui->groupBox_VBatThr->hide();
}

// A held code such as 5 counts as off; code 1 alone is on.
bool OrqGREX::timestampOn() const
{
    return timestampValue() == 1;
}

quint8 OrqGREX::timestampValue() const
{
    // The held code wins over the combo, which shows no item at that time. With nothing held,
    // index 1 gives 1, and index 0 or -1 gives 0.
    if (m_heldTimestamp >= 0)
        return quint8(m_heldTimestamp);
    return ui->comboBox_Timestamp->currentIndex() == 1 ? 1 : 0;
}


// ---- Slots and live values -------------------------------------------------------------

void OrqGREX::on_checkBox_temp_stateChanged(int arg1)
{
    // Qt connects this slot through its name, on_object_signal, so renaming the check box or the
    // slot breaks the link. arg1 is a Qt::CheckState, in which 0 is unchecked.
    ui->groupBox_4->setEnabled(arg1 != 0);
}

// Gone ends the whole poll at once, before another widget is touched. Any other failure marks just
// its own reading as not available, and the next one is still asked for.
void OrqGREX::readLiveValues()
{
    QByteArray data;
    if (ui->checkBox_temp->isChecked()) {
        // Undoes the disabling done by an earlier poll that found the box unchecked.
        ui->temperature->setEnabled(true);
        const Live result = readLive(LiveTemperature, 2, &data);
        if (result == Live::Gone)
            return;
        // Signed hundredths of a degree: 2137 shows as 21.4 and -200 as -2.0. Read as unsigned,
        // -200 would become 65336 and show as 653.4.
        ui->temperature->setText(result == Live::Ok
                                     ? QString::number(OrqParam(0, data).toI16() / 100.0, 'f', 1)
                                         + QString::fromUtf8(" °C")
                                     : notAvailable());
    } else {
        ui->temperature->setText(QStringLiteral("Thermocouple Disable"));
        ui->temperature->setEnabled(false);
    }

    // data is shared by the three reads and may still hold the previous bytes, so it is parsed on
    // Ok only.
    Live result = readLive(LiveCurrent, 2, &data);
    if (result == Live::Gone)
        return;
    // Unsigned hundredths of an ampere with four significant digits: 1234 shows as 12.34 and 12346
    // as 123.5.
    ui->current->setText(result == Live::Ok
                             ? QString::number(OrqParam(0, data).toU16() / 100.0, 'g', 4)
                                 + QStringLiteral(" A")
                             : notAvailable());

    result = readLive(LiveVBat, 2, &data);
    if (result == Live::Gone)
        return;
    // Already in millivolts, hence no division, while the threshold panel works in volts: 3600
    // here compares with 3.6 there.
    ui->vbat->setText(result == Live::Ok
                          ? QString::number(OrqParam(0, data).toU16(), 'g', 4)
                              + QStringLiteral(" mV")
                          : notAvailable());
}
