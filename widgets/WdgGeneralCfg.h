#ifndef WDGGENERALCFG_H
#define WDGGENERALCFG_H

#include <QByteArray>
#include <QWidget>

#include "widgets/RepeatFrameRecord.h"

namespace Ui {
class WdgGeneralCfg;
}
class QComboBox;

// Settings most device pages share: keep-alive period, timestamp, LED flashing and
// the repeat of unacknowledged alarms. The page fills it and reads it back; the
// panel never talks to the device.
class WdgGeneralCfg : public QWidget
{
    Q_OBJECT
public:
    explicit WdgGeneralCfg(QWidget *parent = nullptr);
    ~WdgGeneralCfg() override;

    // Hides what the device lacks; minimum revisions of 0 mean always, 65535 never.
    void setDevice(int nebType, int orqRev, int minRevRepeat, int minRevLed);
    // WdgRadioXevType_t value: the repeat group exists for LoRaWAN (1) only.
    void setRadioTechnology(int technology);

    QString keepAliveText() const;
    int keepAliveIndex(const QString &text) const;
    void setKeepAliveIndex(int index);
    QString timestampText() const;
    int timestampIndex(const QString &text) const;
    void setTimestampIndex(int index);
    QString ledText() const;
    int ledIndex(const QString &text) const;
    void setLedIndex(int index);

    // Device values. A value the combo has no item for is kept as read and given
    // back unchanged until the user picks an item, so reading then applying never
    // changes the device. -1 when the value has no text (it is still kept).
    int setKeepAliveCode(quint8 code);
    quint8 keepAliveCode() const;
    int setTimestampValue(quint8 value);
    quint8 timestampValue() const;
    int setLedValue(quint8 value);
    quint8 ledValue() const;

    QByteArray repeatFrameBytes() const;
    int setRepeatFrameBytes(const QByteArray &record);
    RepeatFrameRecord repeatFrameRecord() const;

    bool isRepeatAvailable() const { return repeatAvailable; }

public slots:
    void on_spinBox_repeatNb_valueChanged(int value);
    void on_spinBox_repeatPeriod_valueChanged(int value);

private:
    struct Held
    {
        bool on = false;
        quint8 value = 0;
    };
    void refreshRepeat();
    int setSwitchValue(QComboBox *combo, Held &held, quint8 value);
    quint8 switchValue(const QComboBox *combo, const Held &held) const;
    void setHeldKeepAlive(bool on, quint8 code);

    Ui::WdgGeneralCfg *ui;
    bool repeatAvailable = true;
    Held m_keepAlive;
    Held m_timestamp;
    Held m_led;
};

#endif
