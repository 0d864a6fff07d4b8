#ifndef OLDDIGITALIOPAGE_H
#define OLDDIGITALIOPAGE_H

#include <QObject>
#include <QString>

#include "legacy/OldPageCycle.h"

class MainWindowOld;
class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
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

    // Edge code of an input (0 none, 1 rising, 2 falling, 3 both).
    int edgeCode(int input) const { return input == 1 ? m_edge1 : m_edge2; }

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

    // One input of the master tab.
    struct Input
    {
        QGroupBox *group = nullptr;
        QRadioButton *digital = nullptr;
        QRadioButton *counter = nullptr;
        QPushButton *edge = nullptr;
        QLabel *count = nullptr;
    };

    // A device byte behind a spin box or combo: written back as read while the
    // control still shows what the read left there, when the control could not
    // show the byte itself.
    struct HeldByte
    {
        QWidget *control = nullptr;
        int raw = 0;
        int shown = 0;
        bool held = false;
    };

    template<class T>
    T *widget(const char *prefix) const;

    void setUp();
    void decode(const quint8 *image);
    QString encode(quint8 *image);
    void write();
    void restore();

    void hourChanged(int index);
    void roleChanged(int index);
    void nextEdge(int input);
    void setEdgeIcon(int input);
    void inputEnabled(const Input &input, bool on);
    void showInput(const Input &input, quint8 bits);

    void hold(QSpinBox *box, int raw);
    void hold(HeldByte &held, QComboBox *combo, int raw);
    // The byte a control stands for: the device's while the control is untouched.
    static bool kept(const HeldByte &held);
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
    QSpinBox *m_slaveModem = nullptr, *m_slaveTimeout = nullptr;
    QSpinBox *m_masterModem = nullptr, *m_masterRemote = nullptr, *m_masterTimeout = nullptr;
    QSpinBox *m_mirrorModem = nullptr, *m_mirrorRemote = nullptr, *m_mirrorTimeout = nullptr;
    QLabel *m_mirrorModemLabel = nullptr, *m_mirrorRemoteLabel = nullptr;
    QComboBox *m_role = nullptr;
    QComboBox *m_hours = nullptr, *m_minutes = nullptr;
    Input m_input1, m_input2;

    int m_edge1 = 0;
    int m_edge2 = 0;
    HeldByte m_heldHours, m_heldMinutes;
    HeldByte m_heldSpins[8];
    bool m_restoring = false;
};

#endif
