#ifndef OLDRADIOPANEL_H
#define OLDRADIOPANEL_H

#include <QString>
#include <QWidget>

#include <utility>

class QLabel;
class QSpinBox;

// What the old generation's radio panels share: the device's rate code and
// channel in and out, and the modem and remote address fields a page may hide.
class OldRadioPanel : public QWidget
{
    Q_OBJECT
public:
    virtual void setParameters(int rateCode, int channel, int modemAddress, int remoteAddress) = 0;
    // The rate as the device's byte holds it.
    virtual int rateCode() const = 0;
    virtual int channel() const = 0;
    // Values a page sets itself, not a device's: what the panel shows is what it
    // gives back, also where a load moved a value.
    void dropHeld()
    {
        dropHeldRate();
        dropHeldChannel();
        forgetChannel();
    }
    // The channel alone: what the field shows is what goes back.
    virtual void dropHeldChannel() = 0;
    virtual void dropHeldRate() = 0;
    // Before a write's image is built: no held value has gone out yet.
    void beginWrite() { m_sentHeldRate = m_sentHeldChannel = false; }
    // The held values the image just built sent.
    struct Sent
    {
        bool rate = false;
        bool channel = false;
    };
    Sent sentHeld() const { return Sent{m_sentHeldRate, m_sentHeldChannel}; }
    // After an accepted write that sent `sent`: a held value stays only if that write
    // sent it; the device now holds what another panel, or none, put in its place.
    void written(Sent sent);
    // A write that changes the device goes out: the radio it sends is the ground the
    // keys start from, also those pressed while its answer is awaited, so a rate left
    // before it is no way back. A refused or unanswered write gives that way back
    // again, also past rates passed meanwhile, unless the user set a channel.
    void writeGoesOut() { m_channelBeforeWrite = std::exchange(m_channelKept, ChannelAtRate()); }
    void writeAnswered(bool accepted)
    {
        if (!accepted && m_channelBeforeWrite.rate >= 0)
            m_channelKept = m_channelBeforeWrite;
        m_channelBeforeWrite = ChannelAtRate();
    }
    // A rate held without an entry showing it becomes `rateCode`, the one the
    // device now holds (after a restore); a rate the panel shows stays.
    virtual void replaceHeldRate(int rateCode) = 0;
    // Puts the rate code and the channel (low byte first) into a device image;
    // returns the code.
    int putRate(quint8 *image, int codeAt, int channelAt) const;
    int modemAddress() const;
    int remoteAddress() const;

    void hideAddressFields(bool hideModem, bool hideRemote);

    // A rate change resets the channel; a rate passed on the way to another gives it
    // back once the list returns to the rate it was set at. The channel set otherwise
    // (the user, a load, a mode): nothing to give back.
    void forgetChannel()
    {
        m_channelKept = ChannelAtRate();
        m_channelBeforeWrite = ChannelAtRate();
    }

protected:
    explicit OldRadioPanel(QWidget *parent);

    // The address fields of the panel's form, once it is built.
    void setAddressFields(QLabel *modemLabel, QSpinBox *modem, QLabel *remoteLabel, QSpinBox *remote);
    // The channel field as a rate left it: what it showed, the channel last accepted,
    // the device's channel it stood for (-1: none), its range and its power text.
    struct ChannelAtRate
    {
        int rate = -1;
        int shown = 0;
        int accepted = 0;
        int held = -1;
        int minimum = 0;
        int maximum = 0;
        QString power;
    };
    // A rate change is about to reset the channel. The channel of the rate left is kept
    // for the way back, unless one is kept already: that rate was passed on the way.
    void keepChannel(const ChannelAtRate &left)
    {
        if (m_channelKept.rate < 0)
            m_channelKept = left;
    }
    // Back at the rate whose channel is kept: the channel to show again, no longer kept
    // (rate -1 for another rate).
    ChannelAtRate takeChannel(int rate);
    // A held value given back for a write.
    int sentHeldRate(int code) const
    {
        m_sentHeldRate = true;
        return code;
    }
    int sentHeldChannel(int channel) const
    {
        m_sentHeldChannel = true;
        return channel;
    }

private:
    QLabel *m_modemLabel = nullptr;
    QSpinBox *m_modem = nullptr;
    QLabel *m_remoteLabel = nullptr;
    QSpinBox *m_remote = nullptr;
    mutable bool m_sentHeldRate = false;
    mutable bool m_sentHeldChannel = false;
    ChannelAtRate m_channelKept;
    // The way back set aside while a write waits for its answer.
    ChannelAtRate m_channelBeforeWrite;
};

#endif
