#include "legacy/radio/Wdlora.h"

#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStringList>

#include <utility>

#include "ui_Wdlora.h"

namespace {

const QStringList Rates{"183", "335", "610", "1120", "2511", "4464", "9114"};
constexpr int FirstFastRate = 4;
constexpr int RateChannel = 23;

bool isFast(int index)
{
    return index >= FirstFastRate;
}

} // namespace

Wdlora::Wdlora(QWidget *parent) : OldRadioPanel(parent), ui(new Ui::Wdlora)
{
    ui->setupUi(this);
    setAddressFields(ui->_labelModem, ui->_spinBoxModem, ui->_labelRemote, ui->_spinBoxRemote);
    formMinimum = ui->_spinBoxChannel->minimum();
    formMaximum = ui->_spinBoxChannel->maximum();
    ui->_comboBoxBaudrate->addItems(Rates);
    ui->_comboBoxBaudrate->setCurrentIndex(0);
    // Any other change of the channel is the user's.
    connect(ui->_spinBoxChannel, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] {
        if (!loading)
            heldChannel = -1;
        if (!rateRule)
            forgetChannel();
    });
}

Wdlora::~Wdlora()
{
    delete ui;
}

int Wdlora::minimumChannel(int baudrateIndex)
{
    return isFast(baudrateIndex) ? 2 : 1;
}

int Wdlora::maximumChannel(int baudrateIndex)
{
    return isFast(baudrateIndex) ? 26 : 29;
}

void Wdlora::setParameters(int baudrateIndex, int channel, int modemAddress, int remoteAddress)
{
    loading = true;
    forgetChannel();
    ui->_comboBoxBaudrate->setCurrentIndex(baudrateIndex);
    const int index = ui->_comboBoxBaudrate->currentIndex();
    heldIndex = index < 0 ? baudrateIndex : -1;
    // A load is no user step: the channel is judged as on a panel just built,
    // not against the range or the channel an earlier load or edit left.
    QSpinBox *box = ui->_spinBoxChannel;
    box->setRange(formMinimum, formMaximum);
    lastChannel = RateChannel;
    {
        const QSignalBlocker quiet(box);
        box->setValue(RateChannel);
    }
    ui->_labelMaxPower->setText(QStringLiteral("14dBm"));
    box->setValue(channel);
    // A channel outside the rate's range (a device's or the factory's) would be
    // written back as it is until the field is edited: bring it into the range.
    if (index >= 0) {
        const int inRange = qBound(minimumChannel(index), ui->_spinBoxChannel->value(),
                                   maximumChannel(index));
        if (inRange != ui->_spinBoxChannel->value())
            setChannel(inRange);
        ui->_spinBoxChannel->setRange(minimumChannel(index), maximumChannel(index));
    }
    // Shown within the rate's rules; the device's channel is what goes back.
    heldChannel = ui->_spinBoxChannel->value() == channel ? -1 : channel;
    // The next arrow step starts from what the load shows, as after the user's
    // own step to it.
    lastChannel = ui->_spinBoxChannel->value();
    ui->_spinBoxModem->setValue(modemAddress);
    ui->_spinBoxRemote->setValue(remoteAddress);
    forgetChannel();
    loading = false;
}

int Wdlora::baudrateIndex() const
{
    const int index = ui->_comboBoxBaudrate->currentIndex();
    return index < 0 && heldIndex >= 0 ? sentHeldRate(heldIndex) : index;
}

int Wdlora::channel() const
{
    return heldChannel >= 0 ? sentHeldChannel(heldChannel) : ui->_spinBoxChannel->value();
}

void Wdlora::on__comboBoxBaudrate_currentIndexChanged(int index)
{
    QSpinBox *box = ui->_spinBoxChannel;
    const int left = std::exchange(rateShown, index);
    // A rate passed on the way to another (an arrow step through the list) resets the
    // channel only while it is the one shown: back at the rate the channel was set
    // for, the channel comes back.
    if (!loading)
        keepChannel({left, box->value(), lastChannel, heldChannel, box->minimum(), box->maximum(), QString()});
    if (!loading) {
        heldIndex = -1;
        heldChannel = -1;
    }
    const QScopedValueRollback<bool> ruled(rateRule, true);
    // Not submitted to the channel rule: 23 lies in every rate's range.
    lastChannel = RateChannel;
    box->setValue(RateChannel);
    ui->_labelMaxPower->setText(QStringLiteral("14dBm"));
    const ChannelAtRate back = takeChannel(index);
    if (back.rate < 0)
        return;
    box->setRange(back.minimum, back.maximum);
    // Shown as it was, not taken for an arrow step from the channel reset.
    lastChannel = back.shown;
    box->setValue(back.shown);
    lastChannel = back.accepted;
    heldChannel = back.held;
}

void Wdlora::on__spinBoxChannel_valueChanged(int arg1)
{
    if (arg1 == lastChannel + 1 || arg1 == lastChannel - 1)
        applyChannelRule();
}

void Wdlora::on__spinBoxChannel_editingFinished()
{
    applyChannelRule();
}

void Wdlora::setChannel(int channel)
{
    // Accepted before it is shown, so the change it signals is not taken for a step.
    lastChannel = channel;
    ui->_spinBoxChannel->setValue(channel);
}

void Wdlora::applyChannelRule()
{
    const int index = ui->_comboBoxBaudrate->currentIndex();
    if (index < 0)
        return;
    int v = ui->_spinBoxChannel->value();
    if (isFast(index) && v != lastChannel) {
        // Anything but a single step up is taken as a step down.
        const bool up = v == lastChannel + 1;
        if (v < 20)
            v = up ? v + 1 : v - 1;
        else if (v <= 21)
            v = up ? 23 : 20;
        else if (v <= 23)
            v = up ? 26 : 20;
        else
            v = up ? 26 : 23;
    }
    const int low = minimumChannel(index);
    const int high = maximumChannel(index);
    setChannel(qBound(low, v, high));
    ui->_spinBoxChannel->setRange(low, high);
    ui->_labelMaxPower->setText(QStringLiteral("14dBm"));
}
