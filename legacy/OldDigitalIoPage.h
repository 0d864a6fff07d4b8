#ifndef OLDDIGITALIOPAGE_H
#define OLDDIGITALIOPAGE_H

#include <QObject>
#include <QString>

#include "legacy/OldPageCycle.h"
#include "legacy/OldPulsaFamily.h"

class MainWindowOld;
class QAbstractButton;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class Wdlora;
class Wdradio;

// The page of the old digital input/output device, with an 868 MHz radio
// (PULSX_PS_r20) or a LoRa radio (ORQ_PULSIO_LoRa). One image, three layouts
// chosen by the mode byte: slave, master (two inputs and a meter-reading period)
// and mirror (a pair of devices, one of them the master). The mode written is the
// current tab. The page can also make the device restore its factory set-up.
class OldDigitalIoPage : public QObject
{
    Q_OBJECT
public:
    enum class Radio { Mhz868, LoRa };

    OldDigitalIoPage(MainWindowOld *window, Radio radio);

    void enable(bool on);

private:
    // One tab's radio panel, whichever kind it is.
    struct Panel
    {
        Wdradio *mhz = nullptr;
        Wdlora *lora = nullptr;
        void load(int code, int channel, int modem, int remote) const;
        int code() const;
        int channel() const;
        void hideAddresses() const;
    };

    template<class T>
    T *widget(const char *prefix) const;

    void setUp();
    void decode(const quint8 *image);
    QString encode(quint8 *image);
    void write();
    void restore();

    void roleChanged(int index);

    void dropHeld();

    MainWindowOld *m_window;
    const Radio m_radio;
    const QString m_suffix;
    OldPageCycle::Page m_page;

    QTabWidget *m_tabs = nullptr;
    QPushButton *m_writeButton = nullptr;
    QPushButton *m_defaultButton = nullptr;
    QLabel *m_result = nullptr;
    Panel m_slavePanel, m_masterPanel, m_mirrorPanel;
    // Their device bytes go back as read until the user changes them.
    OldPulsa::HeldSpin m_slaveModem, m_slaveTimeout;
    OldPulsa::HeldSpin m_masterModem, m_masterRemote, m_masterTimeout;
    OldPulsa::HeldSpin m_mirrorModem, m_mirrorRemote, m_mirrorTimeout;
    QLabel *m_mirrorModemLabel = nullptr, *m_mirrorRemoteLabel = nullptr;
    // The mirror address the role read hides, holding the device's byte.
    OldPulsa::HeldSpin *m_hiddenAddress = nullptr;
    QComboBox *m_role = nullptr;
    OldPulsa::Period *m_period = nullptr;
    // The master's inputs; their counter labels never show.
    OldPulsa::Input *m_input1 = nullptr;
    OldPulsa::Input *m_input2 = nullptr;
    QLabel *m_count1 = nullptr, *m_count2 = nullptr;
    bool m_restoring = false;
};

#endif
