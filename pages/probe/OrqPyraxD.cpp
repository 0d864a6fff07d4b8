/*
 * Ties the settings form of a two-probe temperature sensor to the device's numbered parameters.
 * registerParams() gives each parameter but Date a binding that both fills its widgets and reads
 * them back, so getValues() only has to collect the bound values. The bindings hold widgets of the
 * form, so setupForm() has to run first. The sampling period has one editor per operating mode;
 * mirror() keeps the two equal, with m_mirroring as their shared guard. Live temperatures bypass
 * the parameters: readLiveValues() fetches them and writes the labels directly.
 */
#include "pages/probe/OrqPyraxD.h"

#include "ui_OrqPyraxD.h"

#include "link/LogCategories.h"
#include "widgets/RangeKeeper.h"
#include "widgets/ThresholdRecord.h"

namespace {
// Parameter numbers shared by defineParam(), the bindings and getValues(); changing a value
// addresses another setting of the device.
enum Param : quint8 {
    Date = 2,
    KeepAlive = 3,
    OperatingMode = 10,
    LowThreshold1 = 11,
    HighThreshold1 = 12,
    SamplingPeriod = 13,
    Offset1 = 14,
    Pairing = 15,
    Delta1 = 16,
    OutsideStatementPeriod = 17,
    InsideStatementPeriod = 18,
    LowThreshold2 = 19,
    HighThreshold2 = 20,
    Offset2 = 21,
    Delta2 = 22,
};

// A command for readLive(), numbered apart from Param, where 20 is HighThreshold2.
const quint8 LiveTemperatures = 20;
const int PollIntervalMs = 2000;
// Codes per °C of the probes.
const double CodesPerDegree = 16.0;
const quint8 ModePeriodical = 0;
const quint8 ModeComfort = 1;
const quint8 PairingAbp = 0;
const quint8 PairingOtaa = 1;
// A period of zero hours is at least this many minutes.
const int MinMinutesAlone = 10;

// Keep-alive codes in the order of the combo's items.
const quint8 KeepAliveItems[] = {0, 4, 5, 10, 11, 12, 6, 13, 14, 15, 7, 8};

// Returns the position of a device code in the table: code 5 gives item 2, code 6 gives item 6. A
// code without an item, such as 9, gives -1. registerParams() indexes the same table for the way
// back.
int keepAliveItem(quint8 code)
{
    for (int i = 0; i < int(sizeof KeepAliveItems); ++i) {
        if (KeepAliveItems[i] == code)
            return i;
    }
    return -1;
}

// Minutes in an hour spin and a minute spin: the hours first, as they set the minutes'
// minimum.
ParamBinding periodBinding(quint8 id, const std::function<QSpinBox *()> &hours,
                           const std::function<QSpinBox *()> &minutes)
{
    // The functions are called at each read and write, so one binding can serve an editor that
    // changes with the mode. Only the last argument is resolved here, once.
    return ParamBinding(
        id, 2,
        [hours, minutes](const QByteArray &b) {
            const int v = int(ParamBinding::fieldValue(b, false));
            hours()->setValue(v / 60);
            // With v = 125 the hours show 2 and the minutes get 125 - 120 = 5. The remainder
            // starts from what the hours spin accepted, not from v % 60, so hours cut by its
            // maximum pass to the minutes as far as their range allows.
            minutes()->setValue(v - 60 * hours()->value());
            // What the device holds is what stays, whatever a range cut on the way.
            RangeKeeper::of(hours())->forget();
            RangeKeeper::of(minutes())->forget();
        },
        [hours, minutes]() {
            return ParamBinding::fieldBytes((hours()->value() * 60 + minutes()->value()) & 0xFFFF, 2);
        },
        hours());
}

ParamBinding rawCodeBinding(quint8 id, QDoubleSpinBox *spin)
{
    return ParamBinding(
        id, 2,
        [spin](const QByteArray &b) {
            ParamBinding::showInSpin(spin, OrqPyraxD::temperature(qint16(ParamBinding::fieldValue(b, true))));
        },
        [spin]() { return ParamBinding::fieldBytes(OrqPyraxD::rawCode(spin->value()), 2); }, spin);
}
} // namespace

qint16 OrqPyraxD::rawCode(double celsius)
{
    // 25.3 °C times 16 is 404.8, hence code 405. The bound comes before the narrowing to 16 bits,
    // where a larger value would wrap: 3000 °C gives 48000 and is held at 32767.
    return qint16(qBound(-32768, ThresholdRecord::toScaled(celsius, CodesPerDegree), 32767));
}

double OrqPyraxD::temperature(qint16 code)
{
    // 625 / 10000 is 1/16, so code 405 gives 25.3125; dividing by a double keeps the fraction.
    return code * 625 / 10000.0;
}

QString OrqPyraxD::temperatureText(qint16 code)
{
    // The lowest code marks an absent probe and must be caught before the conversion, which would
    // show it as -2048 °C.
    if (code == qint16(-32768))
        return tr("None");
    return QString::number(double(float(code * 625) / 10000.0f), 'g', 6) + QString::fromUtf8(" °C");
}

OrqPage::Setup OrqPyraxD::setupForm()
{
    ui = setUpForm<Ui::OrqPyraxD>();
    // The two sampling editors show one period; an editor that cannot hold a value the
    // other shows keeps its own rather than cutting the other's.
    mirror(ui->spinBox_COV_SamplingPeriodH, ui->spinBox_PER_SamplingPeriodH);
    mirror(ui->spinBox_PER_SamplingPeriodH, ui->spinBox_COV_SamplingPeriodH);
    mirror(ui->spinBox_COV_SamplingPeriodM, ui->spinBox_PER_SamplingPeriodM);
    mirror(ui->spinBox_PER_SamplingPeriodM, ui->spinBox_COV_SamplingPeriodM);
    ui->groupBox_LW_Pairing->setVisible(nebType() == 5);
    // Called by hand so that the delta fields match the page the form opens on, without waiting
    // for a change of page.
    on_toolBox_Type_releve_currentChanged(ui->toolBox_Type_releve->currentIndex());

    Setup s;
    s.pollIntervalMs = PollIntervalMs;
    return s;
}

// Copies each new value of one spin box to another. The flag is common to all the connections made
// here, so while one copy runs no other starts, and the target's own signal cannot bounce the
// value back.
void OrqPyraxD::mirror(QSpinBox *from, QSpinBox *to)
{
    connect(from, QOverload<int>::of(&QSpinBox::valueChanged), this, [this, to](int value) {
        if (m_mirroring)
            return;
        m_mirroring = true;
        to->setValue(value);
        m_mirroring = false;
    });
}

void OrqPyraxD::registerParams()
{
    defineParam(Date, tr("Date"), tr("Can't set unix timestamp"), false);
    defineParam(KeepAlive, tr("Keep alive"), tr("Can't set keep alive"), false);
    defineParam(Delta1, tr("Temperature Delta s1"), QString(), false);
    defineParam(Delta2, tr("Temperature Delta s2"), QString(), false);
    defineParam(OperatingMode, tr("Operating mode"), QString(), false);
    defineParam(LowThreshold1, tr("Temperature low threshold s1"), QString(), false);
    defineParam(LowThreshold2, tr("Temperature low threshold s2"), QString(), false);
    defineParam(HighThreshold1, tr("Temperature high threshold s1"), QString(), false);
    defineParam(HighThreshold2, tr("Temperature high threshold s2"), QString(), false);
    defineParam(OutsideStatementPeriod, tr("Statement Period outside COV (in minutes)"), QString(),
                false);
    defineParam(SamplingPeriod, tr("Sampling Period (in minutes)"), QString(), false);
    defineParam(Offset1, tr("Temperature offset s1"), QString(), false);
    defineParam(Offset2, tr("Temperature offset s2"), QString(), false);
    defineParam(Pairing, tr("LoRaWAN Pairing"), QString(), false);
    defineParam(InsideStatementPeriod, tr("Max Statement Period inside COV (in minutes)"),
                QString(), false);

    bind(ParamBinding::codes(KeepAlive, ui->comboBox_keep_alive, keepAliveItem, [](int item) {
        return item >= 0 && item < int(sizeof KeepAliveItems) ? int(KeepAliveItems[item]) : -1;
    }));
    // One byte at a scale of 10: a delta of 2.5 is stored as 25.
    bind(ParamBinding::scaled(Delta1, 1, ui->doubleSpinBox_delta_S1, 10, false));
    bind(ParamBinding::scaled(Delta2, 1, ui->doubleSpinBox_delta_S2, 10, false));
    QToolBox *mode = ui->toolBox_Type_releve;
    QWidget *comfort = ui->page_comfort;
    QWidget *periodical = ui->page_periodique;
    bind(ParamBinding(
        OperatingMode, 1,
        [mode, comfort, periodical](const QByteArray &b) {
            // Any byte other than ModeComfort selects the periodical page, so a mode of 7 would be
            // written back as 0.
            mode->setCurrentWidget(quint8(b.at(0)) == ModeComfort ? comfort : periodical);
        },
        [mode, comfort]() {
            return QByteArray(1, char(mode->currentWidget() == comfort ? ModeComfort : ModePeriodical));
        },
        mode));
    bind(rawCodeBinding(LowThreshold1, ui->doubleSpinBox_Seuil_bas_S1));
    bind(rawCodeBinding(LowThreshold2, ui->doubleSpinBox_Seuil_bas_S2));
    bind(rawCodeBinding(HighThreshold1, ui->doubleSpinBox_Seuil_haut_S1));
    bind(rawCodeBinding(HighThreshold2, ui->doubleSpinBox_Seuil_haut_S2));
    bind(periodBinding(
        OutsideStatementPeriod, [this]() { return ui->spinBox_COV_OutsidePeriodH; },
        [this]() { return ui->spinBox_COV_OutsidePeriodM; }));
    bind(periodBinding(
        InsideStatementPeriod, [this]() { return ui->spinBox_COV_InsidePeriodH; },
        [this]() { return ui->spinBox_COV_InsidePeriodM; }));
    // The sampling editor of the mode shown.
    bind(periodBinding(
        SamplingPeriod,
        [this]() {
            // Decided at each call by the page then shown; mirror() carries the value on to the
            // other editor.
            return isComfort() ? ui->spinBox_COV_SamplingPeriodH : ui->spinBox_PER_SamplingPeriodH;
        },
        [this]() {
            return isComfort() ? ui->spinBox_COV_SamplingPeriodM : ui->spinBox_PER_SamplingPeriodM;
        }));
    bind(ParamBinding::scaled(Offset1, 1, ui->doubleSpinBox_Offset_S1, 10, true));
    bind(ParamBinding::scaled(Offset2, 1, ui->doubleSpinBox_Offset_S2, 10, true));
    QRadioButton *otaa = ui->radioButton_OTAA;
    QRadioButton *abp = ui->radioButton_ABP;
    bind(ParamBinding(
        Pairing, 1,
        [otaa, abp](const QByteArray &b) {
            // A byte that is neither code leaves both buttons as they are. On the way back,
            // whatever is not OTAA is written as ABP.
            if (quint8(b.at(0)) == PairingOtaa)
                otaa->setChecked(true);
            else if (quint8(b.at(0)) == PairingAbp)
                abp->setChecked(true);
        },
        [otaa]() { return QByteArray(1, char(otaa->isChecked() ? PairingOtaa : PairingAbp)); },
        otaa));
}

bool OrqPyraxD::isComfort() const
{
    return ui->toolBox_Type_releve->currentWidget() == ui->page_comfort;
}

// ---- Parameters to widgets -------------------------------------------------------------

void OrqPyraxD::decodeValue(const OrqParam &param)
{
    // The date is never read back; what the bindings refused is of the wrong size.
    if (param.param() != Date)
        qCWarning(lcProbe) << "parameter" << param.param() << "of" << param.size()
                           << "bytes ignored";
}

// ---- Widgets to parameters -------------------------------------------------------------

void OrqPyraxD::getValues()
{
    // The device keeps its own clock.
    addParam(OrqParam(Date, quint32(0)));
    for (quint8 id : {KeepAlive, Delta1, Delta2, OperatingMode, LowThreshold1, LowThreshold2,
                      HighThreshold1, HighThreshold2, OutsideStatementPeriod,
                      InsideStatementPeriod, SamplingPeriod, Offset1, Offset2, Pairing})
        addParam(bound(id));
}

// ---- Slots -----------------------------------------------------------------------------

// Hours passed on the way to others leave the minutes as they were.
void OrqPyraxD::on_spinBox_COV_SamplingPeriodH_valueChanged(int arg1)
{
    // Zero hours demand at least 10 minutes: stepping from 1 h 5 min down to 0 h raises the
    // minutes to 10, while any other hour allows 0 minutes.
    const int minimum = arg1 == 0 ? MinMinutesAlone : 0;
    // Both minute editors are set here, because with m_mirroring on a change in one does not reach
    // the other. The periodical hours need no slot of their own: mirror() passes their changes to
    // the comfort hours, which end up here.
    RangeKeeper::of(ui->spinBox_COV_SamplingPeriodM)->setMinimum(minimum);
    RangeKeeper::of(ui->spinBox_PER_SamplingPeriodM)->setMinimum(minimum);
}

void OrqPyraxD::on_toolBox_Type_releve_currentChanged(int index)
{
    // The deltas can be edited on any page but the first. The test goes by position, unlike
    // isComfort(), so it depends on the order of the pages in the form.
    ui->doubleSpinBox_delta_S1->setEnabled(index != 0);
    ui->doubleSpinBox_delta_S2->setEnabled(index != 0);
}

void OrqPyraxD::on_spinBox_COV_OutsidePeriodH_valueChanged(int arg1)
{
    RangeKeeper::of(ui->spinBox_COV_OutsidePeriodM)->setMinimum(arg1 == 0 ? MinMinutesAlone : 0);
}

void OrqPyraxD::on_spinBox_COV_InsidePeriodH_valueChanged(int arg1)
{
    RangeKeeper::of(ui->spinBox_COV_InsidePeriodM)->setMinimum(arg1 == 0 ? MinMinutesAlone : 0);
}

// ---- Live values -----------------------------------------------------------------------

void OrqPyraxD::hideProbe2()
{
    // The casts give the list a single element type, without which it could not be deduced.
    // Nothing in this class shows these widgets again.
    for (QWidget *w : {static_cast<QWidget *>(ui->doubleSpinBox_Offset_S2),
                       static_cast<QWidget *>(ui->doubleSpinBox_Seuil_bas_S2),
                       static_cast<QWidget *>(ui->doubleSpinBox_Seuil_haut_S2),
                       static_cast<QWidget *>(ui->doubleSpinBox_delta_S2),
                       static_cast<QWidget *>(ui->label_Sensor1),
                       static_cast<QWidget *>(ui->label_Sensor2),
                       static_cast<QWidget *>(ui->label_temperature_S2)})
        w->hide();
}

void OrqPyraxD::readLiveValues()
{
    QByteArray data;
    const Live result = readLive(LiveTemperatures, 4, &data);
    // The page may not have outlived the exchange, so no member is touched on this path.
    if (result == Live::Gone)
        return;
    // Any other failure replaces the old readings, so that a stale temperature is not taken for a
    // current one.
    if (result != Live::Ok) {
        ui->label_temperature_S1->setText(notAvailable());
        ui->label_temperature_S2->setText(notAvailable());
        return;
    }
    // Two signed bytes per probe, the first probe's in front: 0xFFF8 is -8 and reads -0.5 °C.
    const qint16 probe1 = qint16(ParamBinding::fieldValue(data.left(2), true));
    const qint16 probe2 = qint16(ParamBinding::fieldValue(data.mid(2, 2), true));
    ui->label_temperature_S1->setText(temperatureText(probe1));
    ui->label_temperature_S2->setText(temperatureText(probe2));
    // The device has no second probe.
    if (probe2 == qint16(-32768))
        hideProbe2();
}
