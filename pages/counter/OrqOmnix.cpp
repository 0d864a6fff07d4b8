/*
 * Page for a multi-input node with two generations and five sub-types: it trims one form to the
 * product and turns the controls into numbered device parameters and back. setupForm() fixes the
 * rows and the write order, hideControls() shapes the form by generation and afterSetUp() by
 * sub-type. The change slots of the mode combos and the sensor selector decide what is visible and
 * leave modeCodes and sensorSelection for updateDataLoggingWays(). The table writtenOrder tells
 * what a product writes and, through readIds(), what it reads. Inputs are decoded before the
 * analog thresholds, whose scale depends on the mode shown.
 */
#include "pages/counter/OrqOmnix.h"

#include "ui_OrqOmnix.h"

#include "link/LogCategories.h"
#include "widgets/ThresholdRecord.h"
#include "widgets/ThresholdRecordExt.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgGeneralCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdCfg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <climits>

namespace {
// Parameter ids as they travel to the device. Ids 24 and 25 have two meanings, told apart by the
// generation: see the aliases below and tookAsOwn().
enum Param : quint8 {
    Gps = 18,
    DataLoggingExtend = 19,
    Analog1Threshold = 21,
    Temperature0Threshold = 22,
    PowerOnTime = 23,
    // First generation: temperature offset and coefficient; then the calibration records.
    AnalogCalibration = 24,
    TemperatureCalibration = 25,
    Input1 = 26,
    Input2 = 27,
    InputBounceTime = 28,
    CountersThreshold = 29,
    ThresholdCheckPeriod = 30,
    VibrationBounceTime = 31,
    VibrationDeadTime = 32,
    Input3 = 33,
    Input4 = 34,
    InputDeadTime = 35,
    Analog2Threshold = 36,
    Temperature1Threshold = 37,
    Humidity0Threshold = 38,
    Humidity1Threshold = 39,
    SensorsActivation = 40,
};
// Same ids as the two calibration records, under the names the first generation needs. There each
// is a two-byte value bound to one spin box; on the second generation each is an eight-byte
// record.
const quint8 TemperatureOffset = AnalogCalibration;
const quint8 TemperatureCoefficient = TemperatureCalibration;
// Where the write orders place the inputs, which writeOwnParams() writes.
const quint8 Inputs = 0;

using S = OrqPage::Standard;
// The parameters the products write, in their order, with a column a product: sub-type 0
// of the first and of the second generation, then sub-types 1 to 5. 'x': written, 's':
// written where the radio module switches technology. Own: the page's inputs; Bound: one of its own parameters.
struct Written
{
    // Decides who encodes the entry: Own goes to writeOwnParams(), Bound to writeOwnParam(), and
    // the other kinds are left to the base page.
    S::Kind kind;
    quint8 id; // 0: the kind's fixed id
    const char *products;
};
// The row order is the write order, and order() picks one column: index 0 for the first
// generation, 1 for the second, sub-type + 1 otherwise, so sub-type 3 reads index 4. Each string
// needs seven characters, as index 6 is read for sub-type 5. The analog 2 threshold has two rows
// because sub-type 3 sends it right after analog 1, while the plain second generation sends it
// after the input dead time; no column marks both.
const Written writtenOrder[] = {
    {S::KeepAlive, 0, "xxxxxxx"},
    {S::RadioConfiguration, 0, "xxxxxxx"},
    {S::Timestamp, 0, "xxxxxxx"},
    {S::DataLogging, 0, "xxxxxxx"},
    {S::Bound, Analog1Threshold, "xx.xxx."},
    {S::Bound, Analog2Threshold, "....x.."},
    {S::RepeatFrame, 0, "xxxxxxx"},
    {S::ThresholdCheckPeriod, ThresholdCheckPeriod, "xx.xxxx"},
    {S::Bound, Temperature0Threshold, "xx.xxx."},
    {S::Own, Inputs, "xxxxxxx"},
    {S::Bound, InputBounceTime, "xxxxxxx"},
    {S::VibrationBounceTime, VibrationBounceTime, "xxxxxxx"},
    {S::VibrationDeadTime, VibrationDeadTime, "xxxxxxx"},
    {S::Led, 0, "xxxxxxx"},
    {S::RadioTechnology, 0, "ssxxxxx"},
    {S::Bound, TemperatureOffset, "x......"},
    {S::Bound, TemperatureCoefficient, "x......"},
    {S::Gps, Gps, ".xxxxxx"},
    {S::Bound, InputDeadTime, ".xxxxxx"},
    {S::Bound, Analog2Threshold, ".x....."},
    {S::Bound, Temperature1Threshold, ".x....."},
    {S::Bound, Humidity0Threshold, ".x.xxx."},
    {S::Bound, Humidity1Threshold, ".x....."},
    {S::Bound, SensorsActivation, ".x.xxxx"},
    {S::Bound, TemperatureCalibration, ".x.xxx."},
    {S::Bound, AnalogCalibration, ".x.xxx."},
    {S::Bound, PowerOnTime, ".x.xxx."},
};

// Entry i is the id of input i+1. The ids are not contiguous (26, 27, 33, 34), so an input id
// cannot be computed from the row index and has to be looked up here.
const quint8 InputIds[] = {Input1, Input2, Input3, Input4};
// Translation context of the item texts. It has to stay equal to the context named in the
// QT_TRANSLATE_NOOP entries below, or translate() finds no translation and returns the source
// text.
const char *const Context = "OrqOmnix";

// Commands of the live readings. Analog channel 0 belongs to input 1 and channel 1 to input 3,
// which readLiveValues() relies on to choose the unit.
enum Command : quint8 {
    LiveInputLevels = 20,
    LiveTemperature0 = 21,
    LiveHumidity0 = 22,
    LiveTemperature1 = 23,
    LiveHumidity1 = 24,
    LiveAnalog0 = 25,
    LiveAnalog1 = 26,
    LiveCounters = 27,
    LiveSensorPresence = 28,
};

// A live reading the sensor could not take.
const qint16 InvalidReading = qint16(-32768);

// Five seconds between two polls of the live values.
const int PollIntervalMs = 5000;

// Sensor presence and selection bits.
const quint8 InternalSht30 = 0x01;
const quint8 VibrationSensor = 0x02;
// These bits are numbered differently from the sensors activation parameter. Here the external
// sensor is 0x04 and vibration 0x02; in the parameter the external sensor is 0x02 and vibration
// 0x04. sensorSelection uses the bits given here, so a value must be mapped, not copied, between
// the two.
const quint8 ExternalSht30 = 0x04;

using InputByte = OrqNudra4::InputByte;

// The sensor selector's items carry the sensor bits of the sensors activation.
const ItemCodes::Entry NoSensor = {0, QT_TRANSLATE_NOOP("OrqOmnix", "Deactivated")};
const ItemCodes::Entry InternalSensor = {1, QT_TRANSLATE_NOOP("OrqOmnix", "Internal SHT30")};
const ItemCodes::Entry ExternalSensor = {2, QT_TRANSLATE_NOOP("OrqOmnix", "External SHT30")};
// Equals the internal code 1 combined with the external code 2, so an item's code can be written
// as the two low bits of the sensors activation.
const ItemCodes::Entry BothSensors = {3, QT_TRANSLATE_NOOP("OrqOmnix", "Internal and External SHT30")};

// Mode items the sub-types fill their combos with.
const ItemCodes::Entry DisableMode = {InputByte::ModeDisable, QT_TRANSLATE_NOOP("OrqOmnix", "Disable")};
// An analog code holds the mode in its low four bits and the kind in its high four: 0x06 | 0x10
// gives 0x16 here, 0x26 for volts and 0x46 for percent. The code is thus the whole configuration
// byte of such an input.
const ItemCodes::Entry Analog420Mode = {InputByte::ModeAnalog | InputByte::Analog4to20mA,
                                        QT_TRANSLATE_NOOP("OrqOmnix", "Analog 4-20 mA")};
const ItemCodes::Entry Analog010Mode = {InputByte::ModeAnalog | InputByte::Analog0to10V,
                                        QT_TRANSLATE_NOOP("OrqOmnix", "Analog 0-10 V")};
const ItemCodes::Entry Analog0100Mode = {InputByte::ModeAnalog | InputByte::Analog0to100Pct,
                                         QT_TRANSLATE_NOOP("OrqOmnix", "Analog 0-100 %")};
const ItemCodes::Entry Counter1Mode = {InputByte::ModeCounter1, QT_TRANSLATE_NOOP("OrqOmnix", "Counter 1")};
const ItemCodes::Entry Counter2Mode = {InputByte::ModeCounter2, QT_TRANSLATE_NOOP("OrqOmnix", "Counter 2")};
const ItemCodes::Entry Counter3Mode = {InputByte::ModeCounter3, QT_TRANSLATE_NOOP("OrqOmnix", "Counter 3")};
const ItemCodes::Entry Counter4Mode = {InputByte::ModeCounter4, QT_TRANSLATE_NOOP("OrqOmnix", "Counter 4")};
const ItemCodes::Entry EdgeMode = {InputByte::ModeEdge, QT_TRANSLATE_NOOP("OrqOmnix", "Edge")};
const ItemCodes::Entry WirecutMode = {InputByte::ModeWirecut, QT_TRANSLATE_NOOP("OrqOmnix", "Wirecut")};

// Tests the mode bits alone, so that each analog kind passes: 0x26 & 0x0F is 6, the analog mode. A
// combo that shows no item gives -1 and is not analog.
bool isAnalog(int code)
{
    return code >= 0 && (code & InputByte::ModeMask) == InputByte::ModeAnalog;
}
} // namespace

// The InputByte objects are no QObjects and have no parent to delete them, so the page owns them
// and frees them here.
OrqOmnix::~OrqOmnix()
{
    qDeleteAll(inputBytes);
}

// Fits the form to the sub-type. A sub-type outside 1 to 5 keeps the form of its generation, in
// line with writtenVariant(), which gives such a product the columns of sub-type 0.
void OrqOmnix::afterSetUp()
{
    switch (orqSubType()) {
    case 1:
        setupSubtype1();
        break;
    case 2:
        setupSubtype2();
        break;
    case 3:
        setupSubtype3();
        break;
    case 4:
        setupSubtype4();
        break;
    case 5:
        setupSubtype5();
        break;
    default:
        break;
    }
}

// ---- Set-up ------------------------------------------------------------------------

OrqPage::Setup OrqOmnix::setupForm()
{
    ui = setUpForm<Ui::OrqOmnix>();

    // Bounds the loops over the input rows and the inputs that are written. The sub-type set-up
    // may change it later, while the row lists keep the length they get here; loops therefore take
    // the smaller of the two.
    inputCount = isSecondGeneration() ? 4 : 2;
    // The first generation has no inputs 3 and 4.
    takeInputRows(ui, inputCount);
    // Cut to the same count as the rows, because one index addresses the combo, label and edit of
    // an input together.
    counterEdits = QList<QLineEdit *>{ui->counter1_SetValue, ui->counter2_SetValue,
                                      ui->counter3_SetValue, ui->counter4_SetValue}
                       .mid(0, inputCount);

    ui->spinBox_Bounce->setSuffix(tr(" ms"));
    ui->spinBox_Bounce->setMaximum(255);
    ui->spinBox_Bounce->setMinimum(5);
    ui->warning_hi_z->hide();

    for (int i = 0; i < inputCount; ++i) {
        // The string-based connection picks the overload that carries the item text. The slot
        // itself works from the item codes, which the InputByte objects created below give to the
        // items.
        connect(modeCombos[i], SIGNAL(currentIndexChanged(const QString &)), this,
                SLOT(_inputEventModeChanged(const QString &)));
        connect(pullCombos[i], SIGNAL(currentIndexChanged(const QString &)), this,
                SLOT(_inputPullChanged(const QString &)));
    }
    modeTexts.clear();

    for (int i = 0; i < modeCombos.size(); ++i)
        inputBytes << new OrqNudra4::InputByte(InputIds[i], modeCombos[i], pullCombos[i],
                                               triggerCombos[i], Context,
                                               OrqNudra4::InputByte::Rules::Omnix);
    // The selector's items from the form get the sensor codes, so that later code compares numbers
    // and does not depend on the language shown.
    const ItemCodes::Entry sensorItems[] = {NoSensor, InternalSensor, ExternalSensor, BothSensors};
    ItemCodes::tag(ui->SensorSelection_ComboBox, sensorItems, Context);
    // A sensors activation kept as read follows the selector once it changes.
    connect(ui->SensorSelection_ComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int) { heldSensors.on = false; });
    // QGroupBox::clicked comes from the user alone, not from setChecked(). Showing a device value
    // therefore leaves the held vibration bit in force, and only a click hands that bit over to
    // the check box.
    connect(ui->vibration_groupBox, &QGroupBox::clicked, this,
            [this]() { heldSensors.vibration = false; });

    Setup s = formPanels();
    // Titles stay untranslated; the fast period is shared in this order.
    const QString degrees = QString::fromUtf8(" °C");
    // Each row gives the panel, its decimals, lower and upper limit, step, unit and title. The two
    // analog panels start in percent; on the second generation the mode slot gives them the range
    // and unit of the kind chosen.
    s.thresholds = {
        {ui->wThresholdAnalog0, 2, 0.0, 100.0, 0.1, QStringLiteral(" %"),
         QStringLiteral("analog 1 Threshold (in %) ")},
        {ui->wThresholdAnalog1, 2, 0.0, 100.0, 0.1, QStringLiteral(" %"),
         QStringLiteral("analog 2 Threshold (in %) ")},
        {ui->wThresholdTemp0, 1, -40.0, 125.0, 0.1, degrees,
         QString::fromUtf8("Internal Temperature Threshold (in °C) ")},
        {ui->wThresholdTemp1, 1, -40.0, 125.0, 0.1, degrees,
         QString::fromUtf8("External Temperature Threshold (in °C) ")},
        {ui->wThresholdHum0, 1, 0.0, 100.0, 0.1, QStringLiteral(" %RH"),
         QStringLiteral("Internal Humidity Threshold (in %) ")},
        {ui->wThresholdHum1, 1, 0.0, 100.0, 0.1, QStringLiteral(" %RH"),
         QStringLiteral("External Humidity Threshold (in %) ")},
    };
    s.lteOffered = isSecondGeneration();
    s.connectLtemSignal = true;
    s.extendedLoggingId = DataLoggingExtend;
    // The poll starts after the sensor presence read, without a first read of its own.
    s.pollIntervalMs = 0;
    // Taken from the same table as readIds(), so the list registered here and the ids accepted in
    // decodeValue() follow one source.
    s.standard = order(writtenVariant());
    // Named whether the product writes them or not.
    if (!writtenIds().contains(ThresholdCheckPeriod))
        s.standard << registeredOnly(Standard::ThresholdCheckPeriod, ThresholdCheckPeriod);
    // Added after the table's entries, as the extended logging parameter has no row in
    // writtenOrder and exists on the second generation only.
    if (isSecondGeneration())
        s.standard << Standard{Standard::DataLoggingExtend, DataLoggingExtend};
    return s;
}

// Binds the controls, then names the parameters with their error texts. Both generations share the
// first block; after it the first generation names ids 24 and 25 as offset and coefficient and
// returns, so that the calibration names of the same ids are not defined on top of them.
void OrqOmnix::registerParams()
{
    bindControls();
    defineParam(Analog1Threshold, tr("Analog 1 Threshold"), tr("Invalid analog 1 threshold"), true);
    defineParam(Input1, tr("Input 1"), tr("The setting of input 1 is bad"), false);
    defineParam(Input2, tr("Input 2"), tr("The setting of input 2 is bad"), false);
    defineParam(InputBounceTime, tr("Input bounce time"), tr("The Value of Bounce time is bad"),
                false);
    defineParam(CountersThreshold, tr("Counters threshold"),
                tr("Bad counters threshold configuration"), true);
    defineParam(Temperature0Threshold, tr("Temperature 0 Threshold"),
                tr("Invalid temperature 0 threshold"), true);
    if (!isSecondGeneration()) {
        defineParam(TemperatureOffset, tr("Temperature 0 offset"),
                    tr("Bad temperature offset value"), false);
        defineParam(TemperatureCoefficient, tr("Temperature 0 coefficient"),
                    tr("Bad temperature coefficient value"), false);
        return;
    }
    defineParam(InputDeadTime, tr("Dead Time"), tr("Bad Dead time configuration"), false);
    defineParam(AnalogCalibration, tr("Analog calibration"), tr("Bad analog calibration values"),
                true);
    defineParam(TemperatureCalibration, tr("Temperature calibration"),
                tr("Bad temperature calibration values"), true);
    defineParam(Input3, tr("Input 3"), tr("The setting of input 3 is bad"), false);
    defineParam(Input4, tr("Input 4"), tr("The setting of input 4 is bad"), false);
    defineParam(Analog2Threshold, tr("Analog 2 Threshold"), tr("Invalid analog 2 threshold"), true);
    defineParam(Temperature1Threshold, tr("Temperature 1 Threshold"),
                tr("Invalid temperature 1 threshold"), true);
    defineParam(Humidity0Threshold, tr("Humidity 0 Threshold"), tr("Invalid humidity 0 threshold"),
                true);
    defineParam(Humidity1Threshold, tr("Humidity 1 Threshold"), tr("Invalid humidity 1 threshold"),
                true);
    defineParam(SensorsActivation, tr("Sensors activation"),
                tr("Invalid sensors activation threshold"), false);
    defineParam(PowerOnTime, tr("Power on time before measure"), tr("Invalid power on time value"),
                false);
}

// Shapes the form by generation, fills the sensor selector and starts the poll. It runs on the
// full form, and the sub-type set-up narrows further what is left here.
void OrqOmnix::hideControls()
{
    ui->widgetDataLoggingCfg->setCheckable(isSecondGeneration());

    // Revision shaping: the second generation shows thresholds, readings and
    // calibrations as inputs and sensors are chosen.
    if (isSecondGeneration()) {
        // All hidden at first: the slots of the mode combos and of the sensor selector show each
        // of them again when a matching input kind or sensor is chosen.
        for (QWidget *w : std::initializer_list<QWidget *>{
                 ui->wThresholdAnalog0, ui->wThresholdAnalog1, ui->wThresholdTemp0,
                 ui->wThresholdTemp1, ui->wThresholdHum0, ui->wThresholdHum1,
                 ui->label_Temperature0, ui->label_Temperature0_value, ui->label_Humidity0,
                 ui->label_Humidity0_value, ui->label_Temperature1, ui->label_Temperature1_value,
                 ui->label_Humidity1, ui->label_Humidity1_value, ui->label_Analog0,
                 ui->label_Analog0_value, ui->label_Analog1, ui->label_Analog1_value,
                 ui->temperatureCalibration_groupBox})
            w->hide();
    } else {
        for (QWidget *w : std::initializer_list<QWidget *>{
                 ui->wThresholdHum0, ui->wThresholdTemp1, ui->wThresholdHum1,
                 ui->wThresholdAnalog1, ui->analogCalibration_groupBox, ui->label_Humidity0,
                 ui->label_Humidity0_value, ui->label_Temperature1, ui->label_Temperature1_value,
                 ui->label_Humidity1, ui->label_Humidity1_value, ui->label_Analog1,
                 ui->label_Analog1_value})
            w->hide();
        // Items are removed by their translated text, so these strings have to match the texts in
        // the combos exactly. A string that differs leaves its item on offer.
        const QStringList analog = {tr("Analog 4-20 mA"), tr("Analog 0-10 V"), tr("Analog 0-100 %")};
        removeItems(ui->input1_EvtMode, analog);
        removeItems(ui->input2_EvtMode, analog + QStringList{tr("Counter 3"), tr("Counter 4")});
        for (int i = 0; i < 2; ++i) {
            removeItems(modeCombos[i], {tr("Wirecut")});
            removeItems(pullCombos[i], {tr("Hi-Z")});
        }
        // The first generation has no input dead time to write.
        ui->DeadTime_label->hide();
        ui->DeadTime_spinBox->hide();
    }

    // Sensor selector, then the poll.
    if (isSecondGeneration()) {
        // Nothing counts as present until readSensorPresence() has the device's answer; offline
        // the value stays 0 and is not consulted.
        sensorPresence = 0;
        ui->vibration_groupBox->hide();
    } else {
        // Inputs 3 and 4, and the power-on time, are neither read nor written by this
        // generation: nothing of them can be edited.
        for (QWidget *w : std::initializer_list<QWidget *>{
                 ui->input3_EvtMode, ui->input4_EvtMode, ui->input3_Pull, ui->input4_Pull,
                 ui->input3_TriggMode, ui->input4_TriggMode, ui->powerControl_groupBox})
            w->setEnabled(false);
    }
    QComboBox *selector = ui->SensorSelection_ComboBox;
    // Adds a translated item together with its code. An item added by text alone would carry no
    // code, and the sensor slot and the encoder would not recognise it.
    const auto add = [selector](const ItemCodes::Entry &e) {
        ItemCodes::add(selector, QCoreApplication::translate(Context, e.text), e.code);
    };
    // Without a device there is no presence to ask for, so each sensor is offered. The return also
    // keeps the poll from starting.
    if (isOffline()) {
        ui->vibration_groupBox->show();
        selector->setEnabled(true);
        add(InternalSensor);
        add(ExternalSensor);
        add(BothSensors);
        if (!isSecondGeneration()) {
            // The first generation has both sensors built in for good: the pair is selected and
            // the selector then disabled, which also tells decodeSensorsActivation() to leave the
            // selection alone.
            ItemCodes::select(selector, BothSensors.code);
            selector->setEnabled(false);
        }
        return;
    }
    if (!isSecondGeneration()) {
        selector->setEnabled(true);
        add(BothSensors);
        ItemCodes::select(selector, BothSensors.code);
        selector->setEnabled(false);
    } else {
        readSensorPresence();
    }
    startPoll(PollIntervalMs);
}

// With a failed presence read this gives 0x01 | 0x02 | 0x04, that is 0x07, in place of the stored
// byte. Callers that ask what may be chosen should use it rather than sensorPresence.
quint8 OrqOmnix::offeredSensors() const
{
    // Unknown is not absent: a sensor left out would have its thresholds written off
    // at the next apply.
    return presenceFailed ? quint8(InternalSht30 | VibrationSensor | ExternalSht30) : sensorPresence;
}

// Asks the device which sensors it has and adds the matching selector items. The answer is one
// byte of the presence bits: 0x01 offers the internal sensor alone, 0x05 offers internal, external
// and the pair, and 0x02 only shows the vibration box.
void OrqOmnix::readSensorPresence()
{
    const BusyGuard busy(this);
    QByteArray data;
    const Live result = readLive(LiveSensorPresence, 1, &data);
    if (result == Live::Gone)
        return;
    if (result == Live::Ok)
        sensorPresence = quint8(data.at(0));
    else
        qCWarning(lcCounter) << "no sensor presence read: every sensor offered";
    // Remembered for the life of the answer, because the mode slot asks offeredSensors() again
    // later and must not take a failed read for a device without sensors.
    presenceFailed = result != Live::Ok;
    const quint8 offered = offeredSensors();
    QComboBox *selector = ui->SensorSelection_ComboBox;
    const auto add = [selector](const ItemCodes::Entry &e) {
        ItemCodes::add(selector, QCoreApplication::translate(Context, e.text), e.code);
    };
    if (offered & InternalSht30) {
        selector->setEnabled(true);
        add(InternalSensor);
    }
    if (offered & VibrationSensor)
        ui->vibration_groupBox->show();
    if (offered & ExternalSht30) {
        selector->setEnabled(true);
        add(ExternalSensor);
    }
    // The pair needs both bits. It is added last, so the single sensors stand before it in the
    // list.
    if ((offered & InternalSht30) && (offered & ExternalSht30))
        add(BothSensors);
}

bool OrqOmnix::tookAsOwn(quint8 id, quint32 listRev) const
{
    // Parameters 24 and 25 are the temperature offset and coefficient of the first
    // generation, the analog and temperature calibrations of the second.
    if (id != AnalogCalibration && id != TemperatureCalibration)
        return true;
    // Compares the generation of the list with that of the page. A first-generation list shown on
    // a second-generation page has its ids 24 and 25 turned down, since two bytes of offset are no
    // eight-byte calibration record; the same holds the other way round.
    return (listRev >= quint32(SecondGeneration)) == isSecondGeneration();
}

// Ties the simple parameters to their controls. It uses readIds() and so depends on the generation
// and sub-type being known.
void OrqOmnix::bindControls()
{
    // Only what this product reads is bound; the rest is written from its controls.
    const QList<quint8> read = readIds();
    const auto bindRead = [this, &read](const ParamBinding &binding) {
        if (read.contains(binding.id()))
            bind(binding);
    };
    // A dead time is 32 bits, a bounce time 8: the spin boxes take all of them.
    ui->DeadTime_spinBox->setMaximum(INT_MAX);
    bindRead(ParamBinding::spin(PowerOnTime, 2, ui->spinBox_powerOnTime));
    bindRead(ParamBinding::spin(InputBounceTime, 1, ui->spinBox_Bounce));
    bindRead(ParamBinding::multiple(ThresholdCheckPeriod, 1, ui->spinBox_check_period, 10));
    bindRead(ParamBinding::switchedTime(VibrationBounceTime, 2, ui->vibration_groupBox,
                                        ui->bounceTimeSpinBox));
    bindRead(ParamBinding::spin(VibrationDeadTime, 2, ui->deadTimeSpinBox));
    bindRead(ParamBinding::spin(InputDeadTime, 4, ui->DeadTime_spinBox));
    if (isSecondGeneration()) {
        // Offsets and coefficients of both channels: one record each.
        for (quint8 id : {AnalogCalibration, TemperatureCalibration})
            bindRead(ParamBinding(
                         id, 8,
                         [this, id](const QByteArray &b) {
                             // Rebuilt as a parameter with index 0 because decodeCalibration()
                             // checks id, index and size itself and refuses any other index.
                             decodeCalibration(OrqParam(id, b, quint8(0)));
                         },
                         [this, id]() { return encodeCalibration(id).data(); },
                         id == AnalogCalibration ? ui->doubleSpinBox_analog0Offset
                                                 : ui->doubleSpinBox_temp0Offset)
                         .asRecord());
    } else {
        // The factors are those of the second generation's records: hundredths for an offset and
        // thousandths for a coefficient. An offset of 1.5 travels as 150, a coefficient of 1.5 as
        // 1500.
        bindRead(ParamBinding::scaled(TemperatureOffset, 2, ui->doubleSpinBox_temp0Offset, 100,
                                      true));
        bindRead(ParamBinding::scaled(TemperatureCoefficient, 2, ui->doubleSpinBox_temp0Coef, 1000,
                                      false));
    }
}

// ---- Sub-types ---------------------------------------------------------------------

QList<QWidget *> OrqOmnix::rowControls(int input) const
{
    switch (input) {
    case 0:
        return {ui->label_Input1, ui->input1_EvtMode, ui->input1_Pull, ui->input1_TriggMode,
                ui->input1_State, ui->counter1_State, ui->counter1_SetValue};
    case 1:
        return {ui->label_Input2, ui->input2_EvtMode, ui->input2_Pull, ui->input2_TriggMode,
                ui->input2_State, ui->counter2_State, ui->counter2_SetValue};
    case 2:
        return {ui->label_Input3, ui->input3_EvtMode, ui->input3_Pull, ui->input3_TriggMode,
                ui->input3_State, ui->counter3_State, ui->counter3_SetValue};
    case 3:
        return {ui->label_Input4, ui->input4_EvtMode, ui->input4_Pull, ui->input4_TriggMode,
                ui->input4_State, ui->counter4_State, ui->counter4_SetValue};
    default:
        return {};
    }
}

// Hides the row for the eye only. Whether the input is still written depends on inputCount, so a
// sub-type that drops an input has to set both.
void OrqOmnix::hideRow(int input)
{
    for (QWidget *w : rowControls(input))
        w->hide();
}

// Channel 0 is the analog channel of input 1, channel 1 that of input 3; a number other than 0 is
// taken as channel 1. The surrounding group box is shown and hidden separately by the callers.
void OrqOmnix::setAnalogCalibrationRowsVisible(int analog, bool visible)
{
    const QList<QWidget *> rows =
        analog == 0 ? QList<QWidget *>{ui->txt_offset_analog0, ui->doubleSpinBox_analog0Offset,
                                       ui->txt_coef_analog0, ui->doubleSpinBox_analog0Coef}
                    : QList<QWidget *>{ui->txt_offset_analog1, ui->doubleSpinBox_analog1Offset,
                                       ui->txt_coef_analog1, ui->doubleSpinBox_analog1Coef};
    for (QWidget *w : rows)
        w->setVisible(visible);
}

// Replaces the items of a combo. The entries bring their codes along, so the items need no tagging
// afterwards. The first entry matters: an empty QComboBox selects the first item it is given, so
// {NoSensor, InternalSensor} starts as "Deactivated".
void OrqOmnix::refill(QComboBox *combo, std::initializer_list<ItemCodes::Entry> items)
{
    // Clearing and filling emit the change signals, so the slots reshape the form as
    // for a user's choice.
    combo->clear();
    for (const ItemCodes::Entry &e : items)
        ItemCodes::add(combo, QCoreApplication::translate(Context, e.text), e.code);
}

// Four inputs without analog kinds in use, sensors or thresholds. What is hidden here matches the
// dots in the third column of writtenOrder: thresholds, calibrations, sensors activation and
// power-on time are not written.
void OrqOmnix::setupSubtype1()
{
    ui->widgetDataLoggingCfg->wayClear();
    inputCount = 4;
    setAnalogCalibrationRowsVisible(0, false);
    setAnalogCalibrationRowsVisible(1, false);
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->SensorSelection_label, ui->SensorSelection_ComboBox, ui->threshold_groupBox,
             ui->temperatureCalibration_groupBox, ui->analogCalibration_groupBox,
             ui->powerControl_groupBox, ui->realTime_groupBox})
        w->hide();
}

// Two inputs and the internal sensor. Only input 1 may be analog, so the second calibration
// channel is hidden and input 2 loses its analog kinds.
void OrqOmnix::setupSubtype2()
{
    ui->widgetDataLoggingCfg->wayClear();
    inputCount = 2;
    hideRow(2);
    hideRow(3);
    setAnalogCalibrationRowsVisible(1, false);
    refill(ui->SensorSelection_ComboBox, {NoSensor, InternalSensor});
    removeItems(ui->input2_EvtMode, {tr("Analog 4-20 mA"), tr("Analog 0-10 V"), tr("Analog 0-100 %")});
}

// Four inputs, of which 1 and 3 may be analog, and the internal sensor. Inputs 2 and 4 lose the
// analog items because neither has a threshold panel or a calibration channel.
void OrqOmnix::setupSubtype3()
{
    ui->widgetDataLoggingCfg->wayClear();
    inputCount = 4;
    refill(ui->SensorSelection_ComboBox, {NoSensor, InternalSensor});
    const QStringList analog = {tr("Analog 4-20 mA"), tr("Analog 0-10 V"), tr("Analog 0-100 %")};
    removeItems(ui->input2_EvtMode, analog);
    removeItems(ui->input4_EvtMode, analog);
    // Filled anew to give input 3 the three analog kinds as well. "Disable" comes first and is
    // therefore what the combo shows until a configuration is read.
    refill(ui->input3_EvtMode,
           {DisableMode, Analog420Mode, Analog010Mode, Analog0100Mode, Counter1Mode, Counter2Mode,
            Counter3Mode, Counter4Mode, EdgeMode, WirecutMode});
}

// One input that measures 0 to 10 V, the internal sensor and the extended thresholds.
void OrqOmnix::setupSubtype4()
{
    ui->widgetDataLoggingCfg->wayClear();
    inputCount = 1;
    hideRow(1);
    hideRow(2);
    hideRow(3);
    setAnalogCalibrationRowsVisible(1, false);
    // Hidden but not dropped: the bounce time, the input dead time and the power-on time are still
    // written for this sub-type, with the values their spin boxes hold.
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->label_5, ui->spinBox_Bounce, ui->pushButton_resetCounter,
             ui->powerControl_groupBox, ui->DeadTime_label, ui->DeadTime_spinBox})
        w->hide();
    refill(ui->SensorSelection_ComboBox, {NoSensor, InternalSensor});
    // With a single item the combo selects it at once, and the mode slot then sets the analog 1
    // panel to volts, from 0 to 10. thresholdScale() accordingly uses thousandths.
    refill(ui->input1_EvtMode, {Analog010Mode});
    useExtendedThresholds();
}

// One visible input, which is the form's input 2 and is therefore relabelled without a number.
void OrqOmnix::setupSubtype5()
{
    ui->widgetDataLoggingCfg->wayClear();
    // Two, though one row is shown: the loops run from index 0 and the input in use has index 1.
    // Input 1 is still encoded and written, from its hidden combos.
    inputCount = 2;
    hideRow(0);
    hideRow(2);
    hideRow(3);
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->threshold_groupBox, ui->powerControl_groupBox, ui->realTime_groupBox,
             ui->SensorSelection_label, ui->SensorSelection_ComboBox})
        w->hide();
    // The sensors activation is still written for this sub-type. With "Deactivated" as the only
    // item the sensor bits are 0, unless a value that the selector cannot show was read and is
    // held.
    refill(ui->SensorSelection_ComboBox, {NoSensor});
    refill(ui->input2_EvtMode, {Counter1Mode, EdgeMode});
    ui->label_Input2->setText(QStringLiteral("Input"));
    useExtendedThresholds();
}

// Sets the flag as well as the panels because both change slots call setExtended() with the flag;
// with the panels alone set, the next change of a mode or sensor would take it back. The flag also
// selects the record layout in encodeThreshold() and decodeThreshold().
void OrqOmnix::useExtendedThresholds()
{
    // The panels show their dead time and delta at once: a record read before any
    // input or sensor change would otherwise lose them on the next write.
    extendedThresholds = true;
    for (WdgThresholdCfg *panel : {ui->wThresholdAnalog0, ui->wThresholdAnalog1, ui->wThresholdTemp0,
                                   ui->wThresholdTemp1, ui->wThresholdHum0, ui->wThresholdHum1})
        panel->setExtended(true);
}

// ---- Slots -------------------------------------------------------------------------

void OrqOmnix::_inputEventModeChanged(const QString &text)
{
    // Every row starts shown; its mode then decides.
    for (int i = 0; i < qMin(inputCount, modeCombos.size()); ++i) {
        pullCombos[i]->show();
        triggerCombos[i]->show();
        levelLabels[i]->show();
        counterValueLabels[i]->show();
        counterEdits[i]->show();
    }
    // On the second generation the first analog channel shows only while input 1 is analog. The
    // first generation keeps its analog 1 threshold and reading on display, so they are left alone
    // there.
    if (isSecondGeneration()) {
        ui->analogCalibration_groupBox->hide();
        setAnalogCalibrationRowsVisible(0, false);
        ui->wThresholdAnalog0->hide();
        ui->label_Analog0->hide();
        ui->label_Analog0_value->hide();
    }
    // The second channel is hidden for both generations, and the loop below brings it back when
    // input 3 is analog.
    setAnalogCalibrationRowsVisible(1, false);
    ui->wThresholdAnalog1->hide();
    ui->label_Analog1->hide();
    ui->label_Analog1_value->hide();

    // Without a temperature sensor there is nothing to choose.
    if (isSecondGeneration() && !isOffline() && !(offeredSensors() & (InternalSht30 | ExternalSht30)))
        ui->SensorSelection_ComboBox->setEnabled(false);

    ui->wThresholdAnalog0->setExtended(extendedThresholds);
    ui->wThresholdAnalog1->setExtended(extendedThresholds);

    // sender() is the combo that fired the signal; the cast gives null for a sender of another
    // type. The other combos get the item it now shows greyed.
    InputByte::applyExclusiveItems(modeCombos, qobject_cast<QComboBox *>(sender()));

    // Both lists are rebuilt from scratch, one entry a row in use, since updateDataLoggingWays()
    // counts whatever modeCodes holds.
    modeTexts.clear();
    modeCodes.clear();
    for (int i = 0; i < qMin(inputCount, modeCombos.size()); ++i) {
        // -1 when the combo shows no item. Such a row matches none of the modes below and stays
        // visible, unless an analog byte kept as read hides it.
        const int code = InputByte::modeCode(modeCombos[i]);
        modeTexts << modeCombos[i]->currentText();
        modeCodes << code;
        if (InputByte::counterOf(modeCombos[i]) > 0) {
            counterValueLabels[i]->setEnabled(true);
            counterEdits[i]->setEnabled(true);
        }
        // An edge input reports changes and counts nothing, so its counter value and preset are
        // greyed but stay in place.
        if (code == InputByte::ModeEdge) {
            counterValueLabels[i]->setEnabled(false);
            counterEdits[i]->setEnabled(false);
        }
        // An analog input has no pull, edge, level or counter, because its high bits carry the
        // kind. Its row shrinks to the mode combo, and the calibration, reading and threshold of
        // its channel appear instead.
        if (isSecondGeneration() && isAnalog(code)) {
            pullCombos[i]->hide();
            triggerCombos[i]->hide();
            levelLabels[i]->hide();
            counterValueLabels[i]->hide();
            counterEdits[i]->hide();
            WdgThresholdCfg *panel = nullptr;
            QString which;
            // Row 0 feeds channel 0 and row 2 feeds channel 1. An analog input in another row gets
            // no panel and only opens the calibration box.
            if (i == 0) {
                setAnalogCalibrationRowsVisible(0, true);
                ui->label_Analog0->show();
                ui->label_Analog0_value->show();
                ui->wThresholdAnalog0->show();
                panel = ui->wThresholdAnalog0;
                which = QStringLiteral("analog 1");
            } else if (i == 2) {
                setAnalogCalibrationRowsVisible(1, true);
                ui->label_Analog1->show();
                ui->label_Analog1_value->show();
                ui->wThresholdAnalog1->show();
                panel = ui->wThresholdAnalog1;
                which = QStringLiteral("analog 2");
            }
            ui->analogCalibration_groupBox->show();
            // Range and unit have to agree with thresholdScale(), which reads the same combo. A
            // generic analog code matches none of the three kinds and leaves the panel with the
            // range it had.
            if (panel) {
                // Titles stay untranslated.
                if (code == Analog420Mode.code) {
                    panel->setTitle(which + QStringLiteral(" Threshold (in mA) "));
                    panel->setDecimals(2);
                    panel->setRange(4, 20);
                    panel->setStep(0.1);
                    panel->setUnit(QStringLiteral(" mA"));
                } else if (code == Analog010Mode.code) {
                    panel->setTitle(which + QStringLiteral(" Threshold (in V) "));
                    panel->setDecimals(2);
                    panel->setRange(0, 10);
                    panel->setStep(0.1);
                    panel->setUnit(QStringLiteral(" V"));
                } else if (code == Analog0100Mode.code) {
                    panel->setTitle(which + QStringLiteral(" Threshold (in %) "));
                    panel->setDecimals(2);
                    panel->setRange(0, 100);
                    panel->setStep(0.1);
                    panel->setUnit(QStringLiteral(" %"));
                }
            }
        }
        // These rows have nothing more to set or to show. A kept analog byte belongs here too: it
        // is written back whole, so a pull or edge chosen beside it would have no effect.
        if (code == InputByte::ModeDisable || code == InputByte::ModeWirecut || keepsAnalogByte(i)) {
            pullCombos[i]->hide();
            triggerCombos[i]->hide();
            levelLabels[i]->hide();
            counterValueLabels[i]->hide();
            counterEdits[i]->hide();
        }
    }
    // Last, because it works from the modeCodes that the loop has just filled.
    updateDataLoggingWays();
}

void OrqOmnix::on_SensorSelection_ComboBox_currentIndexChanged(int index)
{
    Q_UNUSED(index)
    for (WdgThresholdCfg *panel : {ui->wThresholdTemp0, ui->wThresholdHum0, ui->wThresholdTemp1,
                                   ui->wThresholdHum1})
        panel->setExtended(extendedThresholds);

    // The choice is taken by code and not by index, as the items on offer, and so their positions,
    // differ between products and with the sensors found.
    const int sensors = ItemCodes::current(ui->SensorSelection_ComboBox);
    const bool both = sensors == BothSensors.code;
    const bool internal = both || sensors == InternalSensor.code;
    const bool external = both || sensors == ExternalSensor.code;
    // The first generation's two fixed sensors: no humidity, nor the external sensor's
    // threshold and calibration.
    const bool full = !both || isSecondGeneration();
    // Each entry pairs widgets with the condition that shows them. The external temperature
    // reading stands apart from the other external widgets because the first generation shows it
    // without a threshold, calibration or humidity.
    const struct
    {
        QList<QWidget *> widgets;
        bool visible;
    } parts[] = {
        {{ui->wThresholdTemp0, ui->txt_offset_temp0, ui->doubleSpinBox_temp0Offset,
          ui->txt_coef_temp0, ui->doubleSpinBox_temp0Coef, ui->label_Temperature0,
          ui->label_Temperature0_value},
         internal},
        {{ui->wThresholdHum0, ui->label_Humidity0, ui->label_Humidity0_value}, internal && full},
        {{ui->label_Temperature1, ui->label_Temperature1_value}, external},
        {{ui->wThresholdTemp1, ui->wThresholdHum1, ui->txt_offset_temp1,
          ui->doubleSpinBox_temp1Offset, ui->txt_coef_temp1, ui->doubleSpinBox_temp1Coef,
          ui->label_Humidity1, ui->label_Humidity1_value},
         external && full},
        {{ui->temperatureCalibration_groupBox}, internal || external},
    };
    for (const auto &part : parts) {
        for (QWidget *w : part.widgets)
            w->setVisible(part.visible);
    }
    // Maps the choice to presence bits and leaves the others as they were. Choosing both gives
    // 0x01 | 0x04, that is 0x05, while the selector's own code for the pair is 3.
    sensorSelection = quint8((sensorSelection & ~(InternalSht30 | ExternalSht30))
                             | (internal ? InternalSht30 : 0) | (external ? ExternalSht30 : 0));
    updateDataLoggingWays();
}

// Tells the logging panel how many bytes each logged channel takes: two for an analog input, four
// for a counter, one for the edge inputs together and two readings of two bytes for a sensor.
// Counter 1, Edge, Edge and one analog input with the internal sensor give 4 + 1 + 2 + 2 + 2 = 11
// bytes. Disabled and wirecut inputs add nothing. It has to run after modeCodes or sensorSelection
// changes.
void OrqOmnix::updateDataLoggingWays()
{
    WdgDataLoggingCfg *logging = ui->widgetDataLoggingCfg;
    logging->wayClear();
    bool edgeLogged = false;
    for (int code : qAsConst(modeCodes)) {
        if (isAnalog(code)) {
            logging->wayAdd(2);
        } else if (code >= InputByte::ModeCounter1 && code <= InputByte::ModeCounter4) {
            logging->wayAdd(4);
        } else if (code == InputByte::ModeEdge && !edgeLogged) {
            // One byte holds every edge input.
            logging->wayAdd(1);
            edgeLogged = true;
        }
    }
    // Walks the presence bits, in which sensorSelection is kept. The two additions are the
    // temperature and the humidity of that sensor.
    for (quint8 sensor : {InternalSht30, ExternalSht30}) {
        if (sensorSelection & sensor) {
            logging->wayAdd(2);
            logging->wayAdd(2);
        }
    }
}

// Sends one preset for each row that counts, in row order. Rows with another mode and rows whose
// text is no valid counter value are passed over without a message, and the remaining rows are
// still sent.
void OrqOmnix::on_pushButton_resetCounter_clicked()
{
    if (!admitsAction())
        return;
    const BusyGuard busy(this);
    // setCounter() may let the page be destroyed before it returns. The guarded pointer turns null
    // then, and the loop ends before it touches a member again.
    QPointer<OrqOmnix> self(this);
    for (int r = 0; r < modeCombos.size(); ++r) {
        // The row presets the counter its input counts into.
        const int counter = InputByte::counterOf(modeCombos[r]);
        // An input may count into a counter with another number: input 3 in mode "Counter 1" with
        // 250 typed in its row presets counter 1, not counter 3.
        if (counter <= 0)
            continue;
        quint32 value = 0;
        if (!InputByte::parseCounterValue(counterEdits[r]->text(), &value))
            continue;
        setCounter(quint8(counter), value);
        if (!self)
            return;
    }
}

// ---- Live values -------------------------------------------------------------------

void OrqOmnix::readLiveValues()
{
    // Levels and counters come first. If the page was closed during that exchange, no label may be
    // touched any more, hence the early return.
    if (readInputsLive(LiveInputLevels, LiveCounters, inputCount, levelLabels, counterValueLabels)
        == Live::Gone)
        return;

    // A reading the sensor could not take, or that did not come, shows "N/A". False: the
    // page was closed while waiting.
    const auto read = [this](quint8 command, qint16 *value) {
        // A failed read yields the invalid marker yet returns true, so one sensor that does not
        // answer costs its own label and not the readings after it.
        QByteArray data;
        const Live result = readLive(command, 2, &data);
        *value = result == Live::Ok ? OrqParam(0, data).toI16() : InvalidReading;
        return result != Live::Gone;
    };
    const QString na = QStringLiteral("N/A");
    qint16 v = 0;

    const QString degrees = QString::fromUtf8(" °C");
    const struct
    {
        quint8 command;
        QLabel *label;
        QString unit;
    } climate[] = {{LiveTemperature0, ui->label_Temperature0_value, degrees},
                   {LiveHumidity0, ui->label_Humidity0_value, QStringLiteral(" %")},
                   {LiveTemperature1, ui->label_Temperature1_value, degrees},
                   {LiveHumidity1, ui->label_Humidity1_value, QStringLiteral(" %")}};
    for (const auto &r : climate) {
        if (!read(r.command, &v))
            return;
        // Climate readings travel in hundredths and are shown with one decimal: 2150 becomes "21.5
        // °C".
        r.label->setText(v == InvalidReading ? na : QString::number(v / 100.0, 'f', 1) + r.unit);
    }

    // The combo beside each label decides the unit of the raw value. Channel 1 follows input 3, as
    // in the mode slot.
    const struct
    {
        quint8 command;
        QLabel *label;
        QComboBox *mode;
    } analog[] = {{LiveAnalog0, ui->label_Analog0_value, ui->input1_EvtMode},
                  {LiveAnalog1, ui->label_Analog1_value, ui->input3_EvtMode}};
    for (const auto &a : analog) {
        if (!read(a.command, &v))
            return;
        // Read after the answer has come, so that the unit follows the mode shown when the label
        // is written. A raw 1250 shows as "12.50 mA", 5000 as "5.00 V" since volts travel in
        // thousandths, and 4550 as "45.50 %" for the other modes.
        const int mode = InputByte::modeCode(a.mode);
        if (v == InvalidReading)
            a.label->setText(na);
        else if (mode == Analog420Mode.code)
            a.label->setText(QString::number(v / 100.0, 'f', 2) + QStringLiteral(" mA"));
        else if (mode == Analog010Mode.code)
            a.label->setText(QString::number(v / 1000.0, 'f', 2) + QStringLiteral(" V"));
        else
            a.label->setText(QString::number(v / 100.0, 'f', 2) + QStringLiteral(" %"));
    }
}

// ---- Write and read orders -----------------------------------------------------------

QList<OrqPage::Standard> OrqOmnix::order(int variant) const
{
    // Column 0 or 1 for the generations of sub-type 0; a sub-type of 1 to 5 follows at its number
    // plus one. The variant has to come from writtenVariant() or stay within 0 to 5, as the column
    // is not checked against the string's length.
    const int column = variant == 0 ? (isSecondGeneration() ? 1 : 0) : variant + 1;
    QList<Standard> order;
    for (const Written &w : writtenOrder) {
        const char mark = w.products[column];
        // An 's' entry counts only where the product switches radio technology; a dot is skipped.
        // What is left keeps the order of the table.
        if (mark != 'x' && !(mark == 's' && hasRadioTechnology()))
            continue;
        // The repeat record travels whatever the technology.
        order << (w.kind == Standard::RepeatFrame
                      ? repeatFrame(Standard::AnyTechnology)
                      : Standard(w.kind, w.id != 0 ? w.id : Standard::fixedId(w.kind)));
    }
    return order;
}

// The variant used to choose a column. A sub-type outside 1 to 5, such as 0 or 7, becomes 0, and
// the generation then chooses between the first two columns.
int OrqOmnix::writtenVariant() const
{
    const int sub = orqSubType();
    return sub >= 1 && sub <= 5 ? sub : 0;
}

// The ids in write order. The four inputs are not listed one by one: a single placeholder entry
// stands for them, which decodeValue() has to expand.
QList<quint8> OrqOmnix::idsOf(int variant) const
{
    QList<quint8> ids;
    for (const Standard &s : order(variant))
        ids << s.id;
    return ids;
}

QList<quint8> OrqOmnix::writtenIds() const
{
    return idsOf(writtenVariant());
}

// For sub-type 1 this adds the threshold check period and the sensors activation, which it accepts
// when read although its own column does not write them. For the other products the ids read and
// written are the same.
QList<quint8> OrqOmnix::readIds() const
{
    // The PLEX4 reads what the PLEX1 writes.
    const int sub = writtenVariant();
    return idsOf(sub == 1 ? 5 : sub);
}

// ---- Widgets to parameters -----------------------------------------------------------

void OrqOmnix::writeOwnParams()
{
    // Only the inputs in use are written, in row order. The second bound matters where a sub-type
    // asks for more inputs than the generation has rows.
    for (int i = 0; i < qMin(inputCount, inputBytes.size()); ++i)
        addParam(encodeInput(i));
}

// Thresholds and the sensors activation are encoded by hand because their bytes depend on other
// state, such as the mode shown or the bits held; the remaining ids come from their bindings.
void OrqOmnix::writeOwnParam(quint8 id)
{
    if (thresholdPanel(id))
        addParam(encodeThreshold(id));
    else if (id == SensorsActivation)
        addParam(encodeSensorsActivation());
    else
        addParam(bound(id));
}

// Parameters count the analog channels from 1 and the panels from 0, so analog 1 maps to
// wThresholdAnalog0. The null result also serves as the test for "no threshold parameter" in
// writeOwnParam() and decodeThreshold().
WdgThresholdCfg *OrqOmnix::thresholdPanel(quint8 id) const
{
    switch (id) {
    case Analog1Threshold:
        return ui->wThresholdAnalog0;
    case Analog2Threshold:
        return ui->wThresholdAnalog1;
    case Temperature0Threshold:
        return ui->wThresholdTemp0;
    case Temperature1Threshold:
        return ui->wThresholdTemp1;
    case Humidity0Threshold:
        return ui->wThresholdHum0;
    case Humidity1Threshold:
        return ui->wThresholdHum1;
    default:
        return nullptr;
    }
}

double OrqOmnix::thresholdScale(quint8 id) const
{
    // Volts travel in thousandths, every other quantity in hundredths; the analog
    // thresholds follow what their input shows at that moment.
    const QComboBox *mode = id == Analog1Threshold   ? ui->input1_EvtMode
                            : id == Analog2Threshold ? ui->input3_EvtMode
                                                     : nullptr;
    // Read at each call and not stored: 5 V is written as 5000, but 12 mA as 1200. Encoding or
    // decoding an analog threshold while its combo shows another kind therefore gives a wrong
    // value, which is why setValues() takes care of the order.
    if (mode && InputByte::modeCode(mode) == Analog010Mode.code)
        return 1000.0;
    return 100.0;
}

OrqParam OrqOmnix::encodeThreshold(quint8 id) const
{
    const WdgThresholdCfg *panel = thresholdPanel(id);
    if (!panel)
        return OrqParam(id, QByteArray(), quint8(0));
    const double scale = thresholdScale(id);
    // The extended record adds a dead time and a delta to the plain one. The layout follows the
    // flag, so the panels must have been switched by useExtendedThresholds() for those two values
    // to be shown and edited.
    const QByteArray bytes = extendedThresholds ? panel->recordExt(scale).toBytes(true)
                                                : panel->record(scale).toBytes(true);
    return OrqParam(id, bytes, quint8(0));
}

// Builds the eight-byte record of both channels: offset and coefficient of channel 0, then those
// of channel 1, each 16 bits with the low byte first. Offsets go in hundredths, coefficients in
// thousandths. decodeCalibration() reads the same layout, so the two have to change together.
OrqParam OrqOmnix::encodeCalibration(quint8 id) const
{
    const bool analog = id == AnalogCalibration;
    const double offsetA = analog ? ui->doubleSpinBox_analog0Offset->value()
                                  : ui->doubleSpinBox_temp0Offset->value();
    const double coefA = analog ? ui->doubleSpinBox_analog0Coef->value()
                                : ui->doubleSpinBox_temp0Coef->value();
    const double offsetB = analog ? ui->doubleSpinBox_analog1Offset->value()
                                  : ui->doubleSpinBox_temp1Offset->value();
    const double coefB = analog ? ui->doubleSpinBox_analog1Coef->value()
                                : ui->doubleSpinBox_temp1Coef->value();
    QByteArray bytes;
    for (qint32 v : {ThresholdRecord::toScaled(offsetA, 100), ThresholdRecord::toScaled(coefA, 1000),
                     ThresholdRecord::toScaled(offsetB, 100), ThresholdRecord::toScaled(coefB, 1000)}) {
        // Low byte first. An offset of -0.5 becomes -50 and is sent as CE FF; a coefficient of 1.0
        // becomes 1000 and is sent as E8 03.
        bytes.append(char(v & 0xFF));
        bytes.append(char((v >> 8) & 0xFF));
    }
    return OrqParam(id, bytes, quint8(0));
}

OrqParam OrqOmnix::encodeInput(int input) const
{
    // An index without a row gives parameter 0 with byte 0 and not an access outside the list.
    if (input < 0 || input >= inputBytes.size())
        return OrqParam(quint8(0), quint8(0));
    return inputBytes[input]->encode();
}

quint8 OrqOmnix::shownSensorsActivation() const
{
    // "Deactivated", or no item: 0.
    const int sensors = ItemCodes::current(ui->SensorSelection_ComboBox);
    return sensors > 0 ? quint8(sensors) : 0;
}

// Puts the byte together from three parts: bits 0 and 1 for the sensors, bit 2 for vibration and
// bits 3 to 7 as read. After a read of 0x0D, choosing the external sensor gives 2 | 4 | 8, that is
// 0x0E: the vibration bit and bit 3 survive a change that did not concern them.
OrqParam OrqOmnix::encodeSensorsActivation() const
{
    // Each control writes its own bits; what was read stays where none was changed.
    const quint8 vibration = heldSensors.vibration ? quint8(heldSensors.value & 0x04)
                             : ui->vibration_groupBox->isChecked() ? 0x04
                                                                   : 0x00;
    const quint8 sensors = heldSensors.on ? quint8(heldSensors.value & 0x03) : shownSensorsActivation();
    // No control stands for these five bits. They are 0 until a value has been read.
    const quint8 unshown = heldSensors.read ? quint8(heldSensors.value & 0xF8) : 0;
    return OrqParam(SensorsActivation, quint8(sensors | vibration | unshown));
}

// ---- Parameters to widgets -----------------------------------------------------------

namespace {
// Signed 16-bit value, low byte first: CE FF gives -50. The casts to quint8 keep a byte above 0x7F
// from being sign-extended into the upper half. The caller has to make sure that two bytes exist
// at the offset.
qint16 i16At(const QByteArray &b, int offset)
{
    return qint16(quint16(quint8(b.at(offset))) | quint16(quint8(b.at(offset + 1))) << 8);
}

// Unsigned counterpart for the coefficients: 40000 stays 40000, which is 40.0 after scaling, where
// a signed read would give a negative number. The size has to be checked beforehand here too.
quint16 u16At(const QByteArray &b, int offset)
{
    return quint16(quint8(b.at(offset))) | quint16(quint8(b.at(offset + 1))) << 8;
}
} // namespace

void OrqOmnix::setValues(QList<OrqParam> &params)
{
    // The analog thresholds are scaled by their input's kind: the inputs of a list are
    // read first, or a threshold read before its input would be read in the wrong unit
    // and clipped.
    QList<OrqParam> ordered;
    // Two passes split the list into inputs and the rest. Within each part the original order
    // stays, so of two values for the same parameter the later one is still applied last.
    for (const OrqParam &p : qAsConst(params)) {
        if (std::find(std::begin(InputIds), std::end(InputIds), p.param()) != std::end(InputIds))
            ordered << p;
    }
    for (const OrqParam &p : qAsConst(params)) {
        if (std::find(std::begin(InputIds), std::end(InputIds), p.param()) == std::end(InputIds))
            ordered << p;
    }
    // An input that changes its kind without its threshold in the same list: the
    // threshold keeps the bytes it was to be written with, read again in the new unit.
    // They are the page's own, not what an earlier list held.
    const auto has = [&ordered](quint8 id) {
        return std::any_of(ordered.cbegin(), ordered.cend(),
                           [id](const OrqParam &p) { return p.param() == id; });
    };
    // Pairs each analog threshold with the input whose mode sets its scale.
    const struct
    {
        quint8 threshold;
        quint8 input;
    } analog[] = {{Analog1Threshold, InputIds[0]}, {Analog2Threshold, InputIds[2]}};
    QList<OrqParam> carried;
    // Has to run before the inputs are applied, because encodeThreshold() scales by the mode
    // shown. With 12 mA on the panel the bytes hold 1200; once the list has turned the input to
    // 0-10 V, the same bytes are shown as 1.2 V. Thresholds that the product does not write are
    // not carried.
    for (const auto &a : analog) {
        if (has(a.input) && !has(a.threshold) && writtenIds().contains(a.threshold))
            carried << encodeThreshold(a.threshold);
    }
    OrqPage::setValues(ordered);
    // Still part of showing the list: no shared period follows it as an edit.
    const auto showing = showingValues();
    for (const OrqParam &p : qAsConst(carried))
        decodeThreshold(p);
}

// Takes the parameters that have no simple binding. Ids that this product does not read are
// dropped silently, and a malformed value is logged and changes nothing on the form.
void OrqOmnix::decodeValue(const OrqParam &param)
{
    const quint8 id = param.param();
    const QList<quint8> known = readIds();
    bool isKnown = known.contains(id);
    // Expands the placeholder for the inputs: an input id counts as known only for a row in use,
    // so input 3 is ignored on a sub-type with two inputs.
    if (!isKnown && known.contains(Inputs)) {
        for (int i = 0; i < qMin(inputCount, inputBytes.size()); ++i)
            isKnown = isKnown || InputIds[i] == id;
    }
    if (!isKnown)
        return;

    // A value of another size than its layout is malformed: what is shown stays.
    bool malformed = false;
    switch (id) {
    case Analog1Threshold:
    case Temperature0Threshold:
    case Analog2Threshold:
    case Temperature1Threshold:
    case Humidity0Threshold:
    case Humidity1Threshold:
        malformed = decodeThreshold(param) < 0;
        break;
    case AnalogCalibration:
    case TemperatureCalibration:
        // The first generation's offset and coefficient are bound.
        malformed = decodeCalibration(param) < 0;
        break;
    case Input1:
    case Input2:
    case Input3:
    case Input4:
        malformed = !isPlain(param, 1);
        // An unknown analog kind is not malformed. The byte is kept for writing back, so it is
        // noted at debug level only.
        if (!malformed && decodeInput(param) < 0)
            qCDebug(lcCounter) << "input" << id << "of unknown analog kind kept as read";
        break;
    case SensorsActivation:
        malformed = decodeSensorsActivation(param) < 0;
        break;
    // A known id without a decoder of its own passes without a warning.
    default:
        break;
    }
    if (malformed)
        qCWarning(lcCounter) << "parameter" << id << "of" << param.size() << "bytes at index"
                             << param.index() << "ignored";
}

// Shows a threshold record on its panel and returns -1 for a foreign id, an index other than 0 or
// a wrong size. Success means that the layout was right, not that the panel accepted the limits.
int OrqOmnix::decodeThreshold(const OrqParam &param)
{
    WdgThresholdCfg *panel = thresholdPanel(param.param());
    if (!panel || param.index() != 0)
        return -1;
    const QByteArray &data = param.data();
    if (data.size() != ThresholdRecord::Size && data.size() != ThresholdRecordExt::Size)
        return -1;
    ThresholdRecordExt record;
    // Both sizes are accepted on both kinds of panel. An extended record on a plain panel is cut
    // to the plain part; a plain record on an extended panel fills that part and leaves the dead
    // time and delta as a new record has them.
    if (extendedThresholds && data.size() == ThresholdRecordExt::Size) {
        ThresholdRecordExt::fromBytes(data, &record, true);
    } else {
        // The dead time and delta of an 11-byte record count on extended panels only.
        ThresholdRecord base;
        ThresholdRecord::fromBytes(data.left(ThresholdRecord::Size), &base, true);
        // Assigns the base part alone, so the extended members of the record are not touched.
        static_cast<ThresholdRecord &>(record) = base;
    }
    // The panel's refusal of contradictory limits is its own business.
    panel->setRecord(record, thresholdScale(param.param()));
    return 0;
}

int OrqOmnix::decodeCalibration(const OrqParam &param)
{
    const quint8 id = param.param();
    // The size test protects the reads below, which go up to byte 7.
    if ((id != AnalogCalibration && id != TemperatureCalibration) || param.index() != 0
        || param.size() != 8)
        return -1;
    const QByteArray &b = param.data();
    const bool analog = id == AnalogCalibration;
    (analog ? ui->doubleSpinBox_analog0Offset : ui->doubleSpinBox_temp0Offset)
        ->setValue(i16At(b, 0) / 100.0);
    (analog ? ui->doubleSpinBox_analog0Coef : ui->doubleSpinBox_temp0Coef)
        ->setValue(u16At(b, 2) / 1000.0);
    (analog ? ui->doubleSpinBox_analog1Offset : ui->doubleSpinBox_temp1Offset)
        ->setValue(i16At(b, 4) / 100.0);
    (analog ? ui->doubleSpinBox_analog1Coef : ui->doubleSpinBox_temp1Coef)
        ->setValue(u16At(b, 6) / 1000.0);
    return 0;
}

// Finds the row by parameter id. -1 may mean that no row has the id or that the analog kind is
// unknown; decodeValue() has already checked the id and can read it as the latter.
int OrqOmnix::decodeInput(const OrqParam &param)
{
    for (int i = 0; i < inputBytes.size(); ++i) {
        if (inputBytes[i]->id() != param.param())
            continue;
        const int result = inputBytes[i]->decode(param.toU8());
        // The mode slot ran before the byte was kept: its row loses what it cannot write.
        if (i < qMin(inputCount, modeCombos.size()) && keepsAnalogByte(i)) {
            pullCombos[i]->hide();
            triggerCombos[i]->hide();
            levelLabels[i]->hide();
            counterValueLabels[i]->hide();
            counterEdits[i]->hide();
        }
        return result;
    }
    return -1;
}

// True when the mode combo shows no item and the input holds an analog byte as read.
// modeCombos.value() gives null outside the list, so the index operators after it are reached for
// existing rows only.
bool OrqOmnix::keepsAnalogByte(int input) const
{
    // A combo showing a mode is the user's choice, or a decoder's still under way.
    return input < inputBytes.size() && modeCombos.value(input)
           && modeCombos[input]->currentIndex() < 0 && inputBytes[input]->keepsAnalogByte();
}

int OrqOmnix::decodeSensorsActivation(const OrqParam &param)
{
    if (param.param() != SensorsActivation || !isPlain(param, 1))
        return -1;
    const quint8 value = param.toU8();
    QComboBox *selector = ui->SensorSelection_ComboBox;
    // isEnabledTo() looks at the selector and its parents below the page, so a page that is
    // disabled as a whole does not matter. The first generation's selector is disabled itself and
    // keeps its fixed pair.
    if (selector->isEnabledTo(this)) {
        // A choice this model does not offer shows no item: one left from before would
        // look chosen, and choosing it again would write nothing.
        const auto select = [selector](const ItemCodes::Entry &e) { ItemCodes::select(selector, e.code); };
        if (value & 0x01) {
            select(InternalSensor);
        } else if (value & 0x02) {
            select(ExternalSensor);
        } else {
            // No sensor chosen is shown whatever the vibration bit: a selection left from
            // an earlier read would stand for the device's.
            select(NoSensor);
            ui->vibration_groupBox->setChecked(value & 0x04);
        }
        // For 0x03 the internal sensor was selected above; the pair now replaces it.
        if ((value & 0x03) == 0x03)
            select(BothSensors);
    }
    // Kept after the selections, whose change signals drop what was held.
    heldSensors = {shownSensorsActivation() != (value & 0x03), value, true, true};
    // A sensor kept as read logs its channels all the same, shown or not: the frame
    // limits count them, as a page that shows it does.
    const quint8 written = heldSensors.on ? quint8(value & 0x03) : shownSensorsActivation();
    // Changes from activation bits to presence bits: 0x02 becomes 0x04 for the external sensor.
    const quint8 logged = quint8(((written & 0x01) ? InternalSht30 : 0) | ((written & 0x02) ? ExternalSht30 : 0));
    // The selector's slot may already have set these bits during the selections above, in which
    // case the logging channels are up to date and are not rebuilt.
    if ((sensorSelection & (InternalSht30 | ExternalSht30)) != logged) {
        sensorSelection = quint8((sensorSelection & ~(InternalSht30 | ExternalSht30)) | logged);
        updateDataLoggingWays();
    }
    return 0;
}
