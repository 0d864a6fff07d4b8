#include "pages/probe/OrqBativ.h"

#include "ui_OrqBativ.h"

#include <QScopedValueRollback>

#include "link/LogCategories.h"
#include "pages/probe/ProbeRecords.h"
#include "widgets/BativThresholdRecord.h"
#include "widgets/ThresholdRecord.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgRadioCfg.h"
#include "widgets/WdgThresholdBativCfg.h"

namespace {
enum Param : quint8 {
    Probe1Threshold = 21,
    Probe2Threshold = 22,
    ProbesEnabled = 23,
    RtdTypes = 24,
    ProbeOffsets = 25,
    ProbeCoefficients = 26,
    Input1 = 27,
    InputBounceTime = 28,
    ThresholdCheckPeriod = 29,
};

enum Command : quint8 {
    LiveTemperatures = 32,
    LiveCounter = 33,
    LiveInputLevel = 34,
};

const int PollIntervalMs = 5000;
const quint8 FixedCheckPeriod = 12;
const int LargeFrameRev = 0x106;
const quint8 CounterNumber = 1;

// Bits of the probe enable byte.
const quint8 Probe1Bit = 0x01;
const quint8 Probe2Bit = 0x10;

// Two scaled 16-bit fields of a 4-byte record, one per probe.
ParamBinding probePair(quint8 id, QDoubleSpinBox *first, QDoubleSpinBox *second, double scale,
                       bool isSigned)
{
    const auto show = [scale, isSigned](QDoubleSpinBox *spin, const QByteArray &b) {
        const double v = double(ParamBinding::fieldValue(b, isSigned)) / scale;
        spin->setRange(qMin(spin->minimum(), v), qMax(spin->maximum(), v));
        spin->setValue(v);
    };
    return ParamBinding(
               id, 4,
               [=](const QByteArray &b) {
                   show(first, b.left(2));
                   show(second, b.mid(2, 2));
               },
               [=]() {
                   return ParamBinding::fieldBytes(ThresholdRecord::toScaled(first->value(), scale), 2)
                          + ParamBinding::fieldBytes(ThresholdRecord::toScaled(second->value(), scale), 2);
               },
               first)
        .asRecord();
}
} // namespace

OrqPage::Setup OrqBativ::setupForm()
{
    ui = setUpForm<Ui::OrqBativ>();

    Setup s = formPanels();
    s.localModes = true;
    s.compatRepeater = true;
    s.radioSeesOffline = false;
    s.loRaSigfoxSwitch = false;
    s.technologySlots = false;
    s.restartOnTechnologyChange = false;
    s.largeFrameRev = LargeFrameRev;
    s.minRevFullRate = 0x100;
    s.pollIntervalMs = PollIntervalMs;
    // Keep alive and timestamp have combos of the page's own. The LED is not shown, the
    // check period fixed.
    s.standard = standardHead({
        Standard::Own,
        registeredOnly(Standard::ThresholdCheckPeriod, ThresholdCheckPeriod),
        registeredOnly(Standard::Led, Standard::fixedId(Standard::Led)),
    });
    if (hasRadioTechnology())
        s.standard << Standard(Standard::RadioTechnology);

    for (WdgThresholdBativCfg *panel : {ui->wThreshold1, ui->wThreshold2}) {
        panel->setDecimals(1);
        panel->setRange(-100, 100);
        panel->setStep(0.1);
        panel->setUnit(QString::fromUtf8(" °C"));
        // Both probes share one fast transmission period and one averaging.
        connect(panel, &WdgThresholdBativCfg::fastSamplingValueChanged, this,
                [this, panel](int txPeriod, int avgSampling, int avgPeriod) {
                    shareFastTx(panel, txPeriod, avgSampling, avgPeriod);
                });
    }
    m_previousEventMode = ui->comboBox_eventMode->itemText(ModeDisable);
    connect(ui->comboBox_eventMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int) { _inputEventModeChanged(ui->comboBox_eventMode->currentText()); });
    return s;
}

void OrqBativ::registerParams()
{
    defineParam(Probe1Threshold, tr("Sensor1 (Way 0) Threshold"),
                tr("Sensor1 (Way 0) Bad threshold configuration"), true);
    defineParam(Probe2Threshold, tr("Sensor2 (Way 1) Threshold"),
                tr("Sensor2 (Way 1) Bad threshold configuration"), true);
    defineParam(ProbesEnabled, tr("Number of sensor"), tr("Bad number of sensor configuration"),
                false);
    defineParam(RtdTypes, tr("Sensors RTD type"), tr("Bad RTD type configuration"), false);
    defineParam(ProbeOffsets, tr("Sensors Offset"), tr("Bad Sensors offset configuration"), true);
    defineParam(ProbeCoefficients, tr("Sensors calibration coefficient"),
                tr("Bad calibration coefficient values"), true);
    defineParam(Input1, tr("Input 1"), tr("The setting of input 1 is bad"), false);
    defineParam(InputBounceTime, tr("Input bounce time"), tr("The Value of Bounce time is bad"),
                false);

    bind(ParamBinding::keepAlive(Standard::fixedId(Standard::KeepAlive), ui->comboBox_KeepAlive));
    bind(ParamBinding::combo(Standard::fixedId(Standard::Timestamp), ui->comboBox_Timestamp));

    // A record the panel cannot show as it is (a fast period with the threshold off)
    // goes back as read until the panel is edited.
    for (WdgThresholdBativCfg *panel : {ui->wThreshold1, ui->wThreshold2}) {
        const quint8 id = panel == ui->wThreshold1 ? Probe1Threshold : Probe2Threshold;
        bind(ParamBinding(
                 id, BativThresholdRecord::Size,
                 [panel](const QByteArray &b) {
                     BativThresholdRecord record;
                     if (!BativThresholdRecord::fromBytes(b, &record))
                         return;
                     panel->setRecord(record);
                 },
                 [panel]() { return panel->record().toBytes(); }, panel)
                 .asRecord());
    }

    bind(ProbeRecords::enableByte(ProbesEnabled, {{Probe1Bit, ui->sensor1Enabled},
                                                  {Probe2Bit, ui->sensor2Enabled}}));

    bind(ProbeRecords::rtdType(RtdTypes, ui->comboBox_rtdType1, ui->comboBox_rtdType2));

    bind(probePair(ProbeOffsets, ui->doubleSpinBox_sensor1Offset, ui->doubleSpinBox_sensor2Offset,
                   100, true));
    bind(probePair(ProbeCoefficients, ui->doubleSpinBox_sensor1Coef,
                   ui->doubleSpinBox_sensor2Coef, 1000, false));

    bind(ProbeRecords::inputConfig(Input1, ui->comboBox_eventMode, ui->comboBox_pull,
                                   ui->comboBox_trigger));

    bind(ParamBinding::bounceTime(InputBounceTime, ui->spinBox_Bounce));

    // The probes start disabled; their checks enable them and add their logged ways.
    ui->sensor1Enabled->setChecked(false);
    ui->sensor2Enabled->setChecked(false);
}

void OrqBativ::hideControls()
{
    ui->groupBox_counterView->hide();
    ui->label_inLevel->setText(notAvailable());
}

bool OrqBativ::timestampOn() const
{
    return ui->comboBox_Timestamp->currentIndex() == 1;
}

// ---- Parameters to widgets -------------------------------------------------------------

void OrqBativ::decodeValue(const OrqParam &param)
{
    switch (param.param()) {
    case Probe1Threshold:
    case Probe2Threshold:
        // A short or misplaced record would switch the threshold off: keep what is shown.
        qCWarning(lcProbe) << "threshold" << param.param() << "of" << param.size()
                           << "bytes at index" << param.index() << "ignored";
        break;
    default:
        // The LED and the fixed check period are not shown.
        break;
    }
}

// ---- Widgets to parameters -------------------------------------------------------------

void OrqBativ::writeOwnParams()
{
    addParam(bound(ProbesEnabled));
    addParam(bound(Probe1Threshold));
    addParam(bound(Probe2Threshold));
    addParam(bound(RtdTypes));
    addParam(bound(ProbeOffsets));
    addParam(bound(ProbeCoefficients));
    addParam(bound(Input1));
    addParam(bound(InputBounceTime));
    addParam(OrqParam(ThresholdCheckPeriod, FixedCheckPeriod));
}

// ---- Slots -------------------------------------------------------------------------------

void OrqBativ::enableProbe(int probe, bool on)
{
    const QList<QWidget *> widgets =
        probe == 1 ? QList<QWidget *>{ui->label_rtdType1, ui->comboBox_rtdType1, ui->wThreshold1,
                                      ui->label_sensor1Offset, ui->doubleSpinBox_sensor1Offset,
                                      ui->label_sensor1Coef, ui->doubleSpinBox_sensor1Coef,
                                      ui->label_lastTemp1}
                   : QList<QWidget *>{ui->label_rtdType2, ui->comboBox_rtdType2, ui->wThreshold2,
                                      ui->label_sensor2Offset, ui->doubleSpinBox_sensor2Offset,
                                      ui->label_sensor2Coef, ui->doubleSpinBox_sensor2Coef,
                                      ui->label_lastTemp2};
    followSensor(on, widgets, 2);
}

void OrqBativ::on_sensor1Enabled_stateChanged()
{
    enableProbe(1, ui->sensor1Enabled->isChecked());
}

void OrqBativ::on_sensor2Enabled_stateChanged()
{
    enableProbe(2, ui->sensor2Enabled->isChecked());
}

int OrqBativ::eventMode() const
{
    return ui->comboBox_eventMode->currentIndex();
}

void OrqBativ::_inputEventModeChanged(const QString &text)
{
    ProbeRecords::followEventMode(text, ui->comboBox_eventMode, ui->widgetDataLoggingCfg,
                                  ui->groupBox_counterView, &m_previousEventMode);
}

void OrqBativ::on_pushButton_resetCounter_clicked()
{
    if (!admitsAction())
        return;
    // The next poll shows the new count.
    setCounter(CounterNumber, quint32(0));
}

void OrqBativ::on_statementPeriodChanged()
{
    const int minutes = int(ui->widgetDataLoggingCfg->statementPeriodMinutes());
    // A period the panel shows while the record goes out as read, or that new limits
    // moved, is no new statement period: the fast periods read stay.
    const bool keepRead = isShowingValues() || ui->widgetDataLoggingCfg->holdsPeriodRead();
    ui->wThreshold1->setFastTxMax(minutes, keepRead);
    ui->wThreshold2->setFastTxMax(minutes, keepRead);
}

void OrqBativ::shareFastTx(WdgThresholdBativCfg *from, int txPeriod, int avgSampling, int avgPeriod)
{
    // A record read shows as read: it is not pushed into the other panel. What the other
    // panel's rules do with the periods it takes is no change of the user's to share back.
    if (isShowingValues() || m_sharingFastTx)
        return;
    const QScopedValueRollback<bool> sharing(m_sharingFastTx, true);
    // The panel the user changes keeps what its own rules hold for the way back (a fast
    // period an averaging period passed on the way cut), and the other one takes it.
    for (WdgThresholdBativCfg *panel : {ui->wThreshold1, ui->wThreshold2}) {
        if (panel == from)
            continue;
        panel->setFastTx(txPeriod, avgSampling, avgPeriod, false, Qt::Unchecked);
        panel->keepFastTxOf(*from);
    }
}

// ---- Live values -----------------------------------------------------------------------

void OrqBativ::readLiveValues()
{
    QByteArray data;
    Live result = readLive(LiveTemperatures, 4, &data);
    if (result == Live::Gone)
        return;
    if (result == Live::Ok) {
        const auto show = [](QLabel *label, qint16 raw) {
            label->setText(raw == ProbeRecords::FaultCode ? tr("ERROR")
                                                          : ProbeRecords::temperatureText(raw));
        };
        show(ui->label_lastTemp1, qint16(ParamBinding::fieldValue(data.left(2), true)));
        show(ui->label_lastTemp2, qint16(ParamBinding::fieldValue(data.mid(2, 2), true)));
    }

    if (eventMode() == ModeDisable)
        return;
    result = readLive(LiveInputLevel, 1, &data);
    if (result == Live::Gone)
        return;
    if (result == Live::Ok)
        ui->label_inLevel->setText(data.at(0) != 0 ? tr("Up") : tr("Down"));

    if (eventMode() != ModeCounter)
        return;
    result = readLive(LiveCounter, 4, &data);
    if (result == Live::Gone)
        return;
    if (result == Live::Ok)
        ui->text_CounterValue->setText(QString::number(ParamBinding::fieldValue(data, false)));
}
