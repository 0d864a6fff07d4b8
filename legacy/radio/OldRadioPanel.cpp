/*
 * Keeps the channel of a rate for the way back and puts rate and channel into a device image, with
 * the values supplied by the derived panel. A write goes through beginWrite(), putRate() and
 * sentHeld(), then written() once accepted.
 */
#include "legacy/radio/OldRadioPanel.h"

#include <QLabel>
#include <QSpinBox>

#include <utility>

#include "legacy/OldSensorCodes.h"

OldRadioPanel::OldRadioPanel(QWidget *parent) : QWidget(parent)
{
}

// The address getters and hideAddressFields() dereference these pointers, which are null until
// this call.
void OldRadioPanel::setAddressFields(QLabel *modemLabel, QSpinBox *modem, QLabel *remoteLabel, QSpinBox *remote)
{
    m_modemLabel = modemLabel;
    m_modem = modem;
    m_remoteLabel = remoteLabel;
    m_remote = remote;
}

void OldRadioPanel::written(Sent sent)
{
    if (!sent.rate)
        dropHeldRate();
    if (!sent.channel)
        dropHeldChannel();
}

// Rate -1 also marks an empty slot, so a negative rate is turned away before the comparison.
OldRadioPanel::ChannelAtRate OldRadioPanel::takeChannel(int rate)
{
    if (rate < 0 || m_channelKept.rate != rate)
        return ChannelAtRate();
    return std::exchange(m_channelKept, ChannelAtRate());
}

// Reading the two values also marks held ones as sent.
int OldRadioPanel::putRate(quint8 *image, int codeAt, int channelAt) const
{
    const int code = rateCode();
    image[codeAt] = quint8(code);
    OldSensorCodes::putWord(image, channelAt, quint16(channel()));
    return code;
}

int OldRadioPanel::modemAddress() const
{
    return m_modem->value();
}

int OldRadioPanel::remoteAddress() const
{
    return m_remote->value();
}

void OldRadioPanel::hideAddressFields(bool hideModem, bool hideRemote)
{
    m_modemLabel->setHidden(hideModem);
    m_modem->setHidden(hideModem);
    m_remoteLabel->setHidden(hideRemote);
    m_remote->setHidden(hideRemote);
}
