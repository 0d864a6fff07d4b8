#ifndef OLDDIGITALIOPAGE_H
#define OLDDIGITALIOPAGE_H

#include <QObject>
#include <QString>
#include <functional>

#include "legacy/OldModelPage.h"
#include "legacy/OldHeldValue.h"
#include "legacy/OldPulsaFamily.h"

class MainWindowOld;
class QAbstractButton;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class OldRadioPanel;

// The page of the old digital input/output device, with an 868 MHz radio
// (PULSX_PS_r20) or a LoRa radio (ORQ_PULSIO_LoRa). One image, three layouts
// chosen by the mode byte: slave, master (two inputs and a meter-reading period)
// and mirror (a pair of devices, one of them the master). The mode written is the
// current tab. The page can also make the device restore its factory set-up.
class OldDigitalIoPage : public OldModelPage
{
    Q_OBJECT
public:
    enum class Radio { Mhz868, LoRa };

    OldDigitalIoPage(MainWindowOld *window, Radio radio);

    void enable(bool on) override;

private:
    template<class T>
    T *widget(const char *prefix) const;

    void setUp() override;
    void decode(const quint8 *image) override;
    QString encode(quint8 *image) override;
    void write();
    void restore();
    void restored(bool accepted);
    // Runs an exchange of the page with its other button disabled meanwhile.
    void besideExchange(QPushButton *other, const std::function<void()> &exchange);

    void roleChanged(int index);
    // The mirror address the current role does not use.
    OldHeldSpin &hiddenAddress();
    // Shows it as 0, hidden, holding the device's byte.
    void hideUnusedAddress(quint8 device);
    // The mode byte's compatibility bit for the rate written.
    quint8 compatibilityBit(int rateCode) const;

    void dropHeld();

    const Radio m_radio;
    const QString m_suffix;

    QTabWidget *m_tabs = nullptr;
    QPushButton *m_writeButton = nullptr;
    QPushButton *m_defaultButton = nullptr;
    QLabel *m_result = nullptr;
    // One a tab, whichever kind the radio is.
    OldRadioPanel *m_slavePanel = nullptr, *m_masterPanel = nullptr, *m_mirrorPanel = nullptr;
    // Their device bytes go back as read until the user changes them.
    OldHeldSpin m_slaveModem, m_slaveTimeout;
    OldHeldSpin m_masterModem, m_masterRemote, m_masterTimeout;
    OldHeldSpin m_mirrorModem, m_mirrorRemote, m_mirrorTimeout;
    QLabel *m_mirrorModemLabel = nullptr, *m_mirrorRemoteLabel = nullptr;
    // The mirror address the role read hides, holding the device's byte.
    OldHeldSpin *m_hiddenAddress = nullptr;
    QComboBox *m_role = nullptr;
    OldPulsa::Period *m_period = nullptr;
    // The master's inputs; their counter labels never show.
    OldPulsa::Input *m_input1 = nullptr;
    OldPulsa::Input *m_input2 = nullptr;
    QLabel *m_count1 = nullptr, *m_count2 = nullptr;
};

#endif
