#include "legacy/radio/Wdradio.h"

#include <QLabel>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStringList>

#include <array>
#include <utility>

#include "ui_Wdradio.h"

namespace {

const QStringList NormalRates{"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
const QStringList ReducedRates{"1200", "4800", "19200", "57600"};
const QStringList CompatibilityRates{"19200", "9600"};

constexpr int Channels = 560;
constexpr int NormalChannel = 522;
constexpr int CompatibilityChannel = 14;
constexpr int CompatibilityCodeBase = 10;

// Channel spacing s and offset o of a rate code, in bands A and C and in band B.
struct Spacing
{
    int s;
    int o;
};
struct RateGrid
{
    Spacing outer;
    Spacing middle;
};
constexpr std::array<RateGrid, 8> Grids{{
    {{1, 0}, {1, 0}},    // 1: 1200
    {{1, 0}, {1, 0}},    // 2: 2400
    {{1, 0}, {1, 0}},    // 3: 4800
    {{2, 0}, {2, 0}},    // 4: 9600
    {{3, 1}, {3, 1}},    // 5: 19200
    {{4, 0}, {2, 4}},    // 6: 38400
    {{6, -1}, {5, 0}},   // 7: 57600
    {{16, -8}, {10, 0}}, // 8: 115200
}};

// Band B: 21 dBm next to its edges, 23 a little further in, 27 in the middle.
int middleBandPower(int p, int r)
{
    if (p < 3 || r < 3)
        return 21;
    if (p < 5 || r < 5)
        return 23;
    return 27;
}

} // namespace

Wdradio::Wdradio(QWidget *parent) : OldRadioPanel(parent), ui(new Ui::Wdradio)
{
    ui->setupUi(this);
    setAddressFields(ui->_labelModem, ui->_spinBoxModem, ui->_labelRemote, ui->_spinBoxRemote);
    formMinimum = ui->_spinBoxChannel->minimum();
    formMaximum = ui->_spinBoxChannel->maximum();
    setRates(NormalRates);
    // Any other change of the channel is the user's.
    connect(ui->_spinBoxChannel, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] {
        if (!loading)
            heldChannel = -1;
        if (!rateRule)
            forgetChannel();
    });
}

Wdradio::~Wdradio()
{
    delete ui;
}

int Wdradio::maxPowerDbm(int channel, int rateCode)
{
    if (channel < 0 || channel >= Channels || rateCode < 1 || rateCode > int(Grids.size()))
        return -1;
    const RateGrid &grid = Grids[size_t(rateCode - 1)];
    int first = 0;
    int next = 512;
    Spacing spacing = grid.outer;
    if (channel >= 532) {
        first = 532;
        next = Channels;
    } else if (channel >= 512) {
        first = 512;
        next = 532;
        spacing = grid.middle;
    }
    const int p = channel - first;
    const int r = next - channel;
    // The first channel of a band is never usable.
    if (p < 1)
        return -1;
    const int h = (spacing.s + spacing.o) / 2;
    if (p < h || r < h)
        return -1;
    const int fromOffset = p - spacing.o;
    if (fromOffset < 0 || fromOffset % spacing.s != 0)
        return -1;
    return first == 512 ? middleBandPower(p, r) : 14;
}

void Wdradio::setRates(const QStringList &rates)
{
    // Clearing and filling moves the current entry, which runs the rate slot; a new
    // list has no rate to come back to.
    forgetChannel();
    rateShown = -1;
    ui->_comboBoxBaudrate->clear();
    ui->_comboBoxBaudrate->addItems(rates);
    ui->_comboBoxBaudrate->setCurrentIndex(0);
    forgetChannel();
}

void Wdradio::setParameters(int radioCode, int channel, int modemAddress, int remoteAddress)
{
    loading = true;
    forgetChannel();
    ui->_checkBoxCompatibility->setChecked(false);
    if (radioCode >= 9) {
        ui->_checkBoxCompatibility->setChecked(true);
        ui->_comboBoxBaudrate->setCurrentIndex(radioCode - CompatibilityCodeBase);
    } else {
        ui->_comboBoxBaudrate->setCurrentIndex(radioCode - 1);
    }
    // No entry for this code: the device's code stays until a rate is chosen.
    heldCode = ui->_comboBoxBaudrate->currentIndex() < 0 ? radioCode : -1;
    QSpinBox *channelBox = ui->_spinBoxChannel;
    // A load is no user step: the channel is judged as on a panel just built,
    // whatever an earlier load or edit left accepted.
    const bool compatible = ui->_checkBoxCompatibility->isChecked();
    if (!compatible)
        channelBox->setRange(formMinimum, formMaximum);
    lastChannel = compatible ? CompatibilityChannel : NormalChannel;
    {
        const QSignalBlocker quiet(channelBox);
        channelBox->setValue(lastChannel);
    }
    ui->_labelMaxPower->setText(QStringLiteral("14|27dBm"));
    channelBox->setValue(channel);
    // A channel beyond the field's range, or one the rate may not use moved on
    // like a step, is shown otherwise: the device's channel is what goes back.
    heldChannel = channelBox->value() == channel ? -1 : channel;
    // The next arrow step starts from what the load shows, as after the user's
    // own step to it.
    lastChannel = channelBox->value();
    ui->_spinBoxModem->setValue(modemAddress);
    ui->_spinBoxRemote->setValue(remoteAddress);
    forgetChannel();
    loading = false;
}

int Wdradio::radioCode() const
{
    const int index = ui->_comboBoxBaudrate->currentIndex();
    if (index < 0 && heldCode >= 0)
        return sentHeldRate(heldCode);
    return ui->_checkBoxCompatibility->isChecked() ? index + CompatibilityCodeBase : index + 1;
}

int Wdradio::channel() const
{
    return heldChannel >= 0 ? sentHeldChannel(heldChannel) : ui->_spinBoxChannel->value();
}

void Wdradio::setReducedBaudrates(bool reduced)
{
    reducedRates = reduced;
    setRates(reduced ? ReducedRates : NormalRates);
    ui->_checkBoxCompatibility->setHidden(reduced);
    ui->line->setHidden(reduced);
}

void Wdradio::setCompatibilityEnabled(bool enabled)
{
    ui->_checkBoxCompatibility->setEnabled(enabled);
    if (!enabled)
        ui->_checkBoxCompatibility->setChecked(false);
}

void Wdradio::on__checkBoxCompatibility_toggled(bool checked)
{
    // The mode sets its own channel.
    forgetChannel();
    QSpinBox *channel = ui->_spinBoxChannel;
    if (checked) {
        // Accepted before it is shown, so the change it signals is not taken for a step.
        lastChannel = CompatibilityChannel;
        channel->setRange(0, 15);
        channel->setValue(CompatibilityChannel);
        ui->_labelMaxPower->setText(QStringLiteral("14|27dBm"));
        ui->_comboBoxBaudrate->clear();
        ui->_comboBoxBaudrate->addItems(CompatibilityRates);
        ui->_comboBoxBaudrate->setCurrentIndex(1);
        ui->_spinBoxModem->setValue(0);
        ui->_spinBoxRemote->setValue(255);
    } else {
        lastChannel = NormalChannel;
        channel->setRange(1, Channels - 1);
        channel->setValue(NormalChannel);
        ui->_labelMaxPower->setText(QStringLiteral("14|27dBm"));
        // Back to the page's own list: a reduced panel that a device's code put in
        // compatibility mode never offers the rates it leaves out.
        setRates(reducedRates ? ReducedRates : NormalRates);
    }
    ui->_spinBoxModem->setEnabled(!checked);
    ui->_spinBoxRemote->setEnabled(!checked);
}

void Wdradio::on__comboBoxBaudrate_currentIndexChanged(int index)
{
    if (!loading)
        heldCode = -1;
    const int left = std::exchange(rateShown, index);
    if (ui->_checkBoxCompatibility->isChecked())
        return;
    QSpinBox *box = ui->_spinBoxChannel;
    QLabel *power = ui->_labelMaxPower;
    // A rate passed on the way to another (an arrow step through the list) resets the
    // channel only while it is the one shown: back at the rate the channel was set
    // for, the channel comes back.
    if (!loading)
        keepChannel({left, box->value(), lastChannel, heldChannel, box->minimum(), box->maximum(), power->text()});
    const QScopedValueRollback<bool> ruled(rateRule, true);
    lastChannel = NormalChannel;
    box->setValue(NormalChannel);
    power->setText(QStringLiteral("14|27dBm"));
    const ChannelAtRate back = takeChannel(index);
    if (back.rate < 0)
        return;
    // Shown as it was, not taken for an arrow step from the channel reset.
    lastChannel = back.shown;
    box->setValue(back.shown);
    lastChannel = back.accepted;
    heldChannel = back.held;
    power->setText(back.power);
}

void Wdradio::on__spinBoxChannel_editingFinished()
{
    // Leaving the field as it was accepted is no edit: a channel the device holds that
    // the rate may not use stays the device's until the user changes it.
    const int v = ui->_spinBoxChannel->value();
    if (!ui->_checkBoxCompatibility->isChecked() && v == lastChannel
        && maxPowerDbm(v, ui->_comboBoxBaudrate->currentIndex() + 1) < 0)
        return;
    checkChannel();
}

void Wdradio::on__spinBoxChannel_valueChanged(int arg1)
{
    // Typed values wait for the end of the edit; a single arrow step is checked now.
    if (arg1 == lastChannel + 1 || arg1 == lastChannel - 1)
        checkChannel();
}

void Wdradio::setPowerLabel(int power)
{
    ui->_labelMaxPower->setText(power == 14 ? QStringLiteral("14dBm")
                                            : QString::asprintf("14|%ddBm", power));
}

void Wdradio::checkChannel()
{
    int v = ui->_spinBoxChannel->value();
    if (ui->_checkBoxCompatibility->isChecked()) {
        ui->_labelMaxPower->setText(v < 13 ? QStringLiteral("14dBm") : QStringLiteral("14|27dBm"));
        lastChannel = v;
        return;
    }
    const int code = ui->_comboBoxBaudrate->currentIndex() + 1;
    int power = maxPowerDbm(v, code);
    // A rate the list does not show (a device's unknown code) has no grid to
    // search: the channel stays as it is.
    if (code < 1) {
        lastChannel = v;
        return;
    }
    int direction;
    if (v == lastChannel + 1)
        direction = 1;
    else if (v == lastChannel - 1)
        direction = -1;
    else
        direction = v < lastChannel ? 1 : -1;
    const int typed = v;
    // Ends: channel 522 is usable at every rate.
    while (power == -1) {
        v += direction;
        if (v <= 0)
            v = Channels - 1;
        else if (v >= Channels)
            v = 1;
        power = maxPowerDbm(v, code);
    }
    if (v != typed)
        ui->_spinBoxChannel->setValue(v);
    setPowerLabel(power);
    lastChannel = v;
}
