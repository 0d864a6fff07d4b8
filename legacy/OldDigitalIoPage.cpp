#include "legacy/OldDigitalIoPage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "legacy/MainWindowOld.h"
#include "legacy/OldSensorCodes.h"
#include "legacy/forms/MainWindowOldForm.h"
#include "legacy/radio/OldRadioPanel.h"
#include "legacy/radio/Wdradio.h"
#include "link/LogCategories.h"

using OldSensorCodes::word;

namespace {

enum : int {
    Mode = 10,
    Inputs = 11,
    Minutes = 12,
    Hours = 13,
    Channel = 14,
    RadioCode = 16,
    RemoteAddress = 17,
    ModemAddress = 18,
    Timeout = 19,
};

enum Tab : int { SlaveTab = 0, MasterTab = 1, MirrorTab = 2 };

constexpr int Reports = 3;
constexpr quint8 SlaveInputs = 0xDD;

// Factory radio of the master and mirror panels: 9600 bit/s (index 4 on LoRa), channel 160.
constexpr int FactoryCode = 4;
constexpr int FactoryChannel = 160;

} // namespace

template<class T>
T *OldDigitalIoPage::widget(const char *prefix) const
{
    const QString name = QLatin1String(prefix) + m_suffix;
    T *w = m_window->findChild<T *>(name);
    if (!w)
        qCWarning(lcLegacy) << "form has no" << name;
    Q_ASSERT(w);
    return w;
}

OldDigitalIoPage::OldDigitalIoPage(MainWindowOld *window, Radio radio)
    : OldModelPage(window, Live::None), m_radio(radio),
      m_suffix(radio == Radio::Mhz868 ? QStringLiteral("PULSX_PS_r20") : QStringLiteral("ORQ_PULSIO_LoRa"))
{
    m_tabs = widget<QTabWidget>("tabWidget_");
    m_writeButton = widget<QPushButton>("pushButton_Configurer_");
    m_defaultButton = widget<QPushButton>("pushButton_DefaultConfiguration_");
    m_result = widget<QLabel>("label_Resultat_configurer_");
    m_slavePanel = widget<OldRadioPanel>("widget_radioParameter_Slave_");
    m_masterPanel = widget<OldRadioPanel>("widget_radioParameter_Master_");
    m_mirrorPanel = widget<OldRadioPanel>("widget_radioParameter_Mirror_");
    m_slaveModem.box = widget<QSpinBox>("spinBox_adressModem_Slave_");
    m_slaveTimeout.box = widget<QSpinBox>("spinBox_TimeOut_Slave_");
    m_masterModem.box = widget<QSpinBox>("spinBox_adressModem_Master_");
    m_masterRemote.box = widget<QSpinBox>("spinBox_adressRemote_Master_");
    m_masterTimeout.box = widget<QSpinBox>("spinBox_TimeOut_Master_");
    m_mirrorModem.box = widget<QSpinBox>("spinBox_adressModem_Mirror_");
    m_mirrorRemote.box = widget<QSpinBox>("spinBox_adressRemote_Mirror_");
    m_mirrorTimeout.box = widget<QSpinBox>("spinBox_TimeOut_Mirror_");
    m_mirrorModemLabel = widget<QLabel>("label_adressModem_Mirror_");
    m_mirrorRemoteLabel = widget<QLabel>("label_adressRemote_Mirror_");
    m_role = widget<QComboBox>("comboBox_operatingMode_Mirror_");
    m_period = new OldPulsa::Period(widget<QComboBox>("comboBox_heures_releve_compteur_Master_"),
                                    widget<QComboBox>("comboBox_minutes_releve_compteur_Master_"),
                                    OldPulsa::Period::Rule::UpTo24, this);
    m_count1 = widget<QLabel>("label_index_compteur1_Master_");
    m_count2 = widget<QLabel>("label_index_compteur2_Master_");
    m_input1 = new OldPulsa::Input({widget<QGroupBox>("groupBox_Entree1_Master_"),
                                    widget<QRadioButton>("radioButton_Entree_numerique1_Master_"),
                                    widget<QRadioButton>("radioButton_Compteur1_Master_"),
                                    widget<QPushButton>("pushButton_Front_entree_numerique1_Master_"), m_count1, false},
                                   this);
    m_input2 = new OldPulsa::Input({widget<QGroupBox>("groupBox_Entree2_Master_"),
                                    widget<QRadioButton>("radioButton_Entree_numerique2_Master_"),
                                    widget<QRadioButton>("radioButton_Compteur2_Master_"),
                                    widget<QPushButton>("pushButton_Front_entree_numerique2_Master_"), m_count2, false},
                                   this);

    connect(m_writeButton, &QPushButton::clicked, this, &OldDigitalIoPage::write);
    connect(m_defaultButton, &QPushButton::clicked, this, &OldDigitalIoPage::restore);
    connect(m_role, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &OldDigitalIoPage::roleChanged);

    Ui::MainWindowOld *f = window->form();
    m_page.place(widget<QWidget>("page_"), Reports,
                 {m_tabs, radio == Radio::Mhz868 ? static_cast<QWidget *>(f->frame_Configurer_PULSX_PS_r20)
                                                 : static_cast<QWidget *>(f->frame_Configurer_ORQ_PULSIO_LoRa)},
                 widget<QProgressBar>("progressBar_Configurer_"), m_writeButton, m_result);
    m_page.progressIntervalMs = radio == Radio::Mhz868 ? 30 : 50;
    m_page.measurementIntervalMs = 0;
    m_page.invalidTitle = QStringLiteral("Invalid configuration");
    m_page.written = [this](bool accepted) {
        if (!accepted)
            return;
        const QByteArray &sent = m_window->pageCycle()->configuration();
        for (OldHeldSpin *held : {&m_slaveModem, &m_masterModem, &m_mirrorModem})
            held->written(quint8(sent.at(ModemAddress)));
        for (OldHeldSpin *held : {&m_masterRemote, &m_mirrorRemote})
            held->written(quint8(sent.at(RemoteAddress)));
        for (OldHeldSpin *held : {&m_slaveTimeout, &m_masterTimeout, &m_mirrorTimeout})
            held->written(quint8(sent.at(Timeout)));
        m_period->written(sent);
        // The mirror role the write was built for hides an address as a read of
        // the bytes sent does; a tab or role the user picked while it waited
        // stands as picked, with what it brought into view.
        const int sentMode = quint8(sent.at(Mode)) & 3;
        if (m_tabs->currentIndex() == MirrorTab && sentMode == 2 + qMax(0, m_role->currentIndex()))
            hideUnusedAddress(quint8(sent.at(sentMode == 3 ? ModemAddress : RemoteAddress)));
    };
}

void OldDigitalIoPage::enable(bool on)
{
    if (on)
        qCDebug(lcLegacy) << "/*** Lecture de la configuration ***/";
    OldModelPage::enable(on);
}

void OldDigitalIoPage::setUp()
{
    // Both edge buttons start at the rising edge.
    for (OldPulsa::Input *input : {m_input1, m_input2}) {
        input->setUp(false);
        input->decodeEdge(OldPulsa::nibble(false, false, 1));
    }

    m_slaveModem.box->setRange(1, 240);
    for (QSpinBox *box : {m_masterModem.box, m_mirrorModem.box, m_masterRemote.box, m_mirrorRemote.box})
        box->setRange(0, 240);
    for (QSpinBox *box : {m_slaveTimeout.box, m_masterTimeout.box, m_mirrorTimeout.box})
        box->setRange(0, 10);
    for (OldRadioPanel *panel : {m_slavePanel, m_masterPanel, m_mirrorPanel})
        panel->hideAddressFields(true, true);

    OldPageCycle::fillCombo(m_role, {QStringLiteral("Slave mirror"), QStringLiteral("Master mirror")}, 2);
    m_mirrorRemote.box->setValue(0);
    roleChanged(0);
    m_mirrorPanel->hideAddressFields(true, true);

    m_period->setUp();

    m_writeButton->setEnabled(true);
    m_defaultButton->setEnabled(true);
    dropHeld();
}

void OldDigitalIoPage::dropHeld()
{
    for (OldHeldSpin *held : {&m_slaveModem, &m_slaveTimeout, &m_masterModem, &m_masterRemote,
                                     &m_masterTimeout, &m_mirrorModem, &m_mirrorRemote, &m_mirrorTimeout})
        held->drop();
    m_hiddenAddress = nullptr;
    m_period->drop();
}

void OldDigitalIoPage::decode(const quint8 *image)
{
    // A value beyond a box's range goes back as read.
    dropHeld();

    // Shown whatever the mode.
    m_period->decode(image[Hours], image[Minutes]);

    const int channel = word(image, Channel);
    switch (image[Mode] & 3) {
    case 0:
        m_tabs->setCurrentIndex(SlaveTab);
        m_slaveModem.show(image[ModemAddress]);
        m_slaveTimeout.show(image[Timeout]);
        m_slavePanel->setParameters(image[RadioCode], channel, image[ModemAddress], image[RemoteAddress]);
        break;
    case 1:
        m_tabs->setCurrentIndex(MasterTab);
        m_masterRemote.show(image[RemoteAddress]);
        m_masterModem.show(image[ModemAddress]);
        m_masterTimeout.show(image[Timeout]);
        m_masterPanel->setParameters(image[RadioCode], channel, image[ModemAddress], image[RemoteAddress]);
        m_input1->decode(image[Inputs] & 0x0F);
        m_input2->decode(image[Inputs] >> 4);
        break;
    default: {
        m_tabs->setCurrentIndex(MirrorTab);
        m_mirrorRemote.show(image[RemoteAddress]);
        m_mirrorModem.show(image[ModemAddress]);
        m_mirrorTimeout.show(image[Timeout]);
        m_mirrorPanel->setParameters(image[RadioCode], channel, image[ModemAddress], image[RemoteAddress]);
        const bool masterMirror = (image[Mode] & 3) == 3;
        m_role->setCurrentIndex(masterMirror ? 1 : 0);
        roleChanged(m_role->currentIndex());
        hideUnusedAddress(masterMirror ? image[ModemAddress] : image[RemoteAddress]);
        m_mirrorPanel->hideAddressFields(true, true);
        break;
    }
    }
}

OldHeldSpin &OldDigitalIoPage::hiddenAddress()
{
    return m_role->currentIndex() == 1 ? m_mirrorModem : m_mirrorRemote;
}

void OldDigitalIoPage::hideUnusedAddress(quint8 device)
{
    // The address the role does not use shows 0, hidden; the device's byte still
    // goes back unless the user sets that address. After a write the device holds
    // the byte sent, so the page is left as a read of it leaves it.
    OldHeldSpin &unused = hiddenAddress();
    unused.box->setValue(0);
    unused.hold(device);
    m_hiddenAddress = &unused;
}

quint8 OldDigitalIoPage::compatibilityBit(int rateCode) const
{
    // A LoRa rate index is no 868 MHz rate code, whatever its value: a LoRa
    // device has no compatibility mode.
    return m_radio == Radio::Mhz868 ? Wdradio::compatibilityBit(rateCode) : 0;
}

void OldDigitalIoPage::roleChanged(int index)
{
    const bool slaveMirror = index == 0;
    m_mirrorModem.box->setVisible(slaveMirror);
    m_mirrorModemLabel->setVisible(slaveMirror);
    m_mirrorRemote.box->setVisible(!slaveMirror);
    m_mirrorRemoteLabel->setVisible(!slaveMirror);
    // The device's byte stood only for an address the role hid: once in view,
    // what the box shows is what is written.
    if (m_hiddenAddress && !m_hiddenAddress->box->isHidden()) {
        m_hiddenAddress->drop();
        m_hiddenAddress = nullptr;
    }
}

QString OldDigitalIoPage::encode(quint8 *image)
{
    OldPulsa::Period::Value period;
    bool rateRefused = false;
    switch (m_tabs->currentIndex()) {
    case SlaveTab:
        image[Mode] = 0;
        image[Inputs] = SlaveInputs;
        OldPulsa::keepSlaveBytes(image, m_window->pageCycle()->configuration());
        image[ModemAddress] = m_slaveModem.byte();
        image[Timeout] = m_slaveTimeout.byte();
        image[Mode] |= compatibilityBit(m_slavePanel->putRate(image, RadioCode, Channel));
        break;
    case MasterTab: {
        image[Mode] = 1;
        period = m_period->value();
        image[Hours] = period.hours;
        image[Minutes] = period.minutes;
        image[Mode] |= compatibilityBit(m_masterPanel->putRate(image, RadioCode, Channel));
        image[RemoteAddress] = m_masterRemote.byte();
        image[ModemAddress] = m_masterModem.byte();
        image[Timeout] = m_masterTimeout.byte();
        image[Inputs] = quint8(m_input1->encode() | (m_input2->encode() << 4));
        break;
    }
    case MirrorTab: {
        image[Mode] = quint8(2 + qMax(0, m_role->currentIndex()));
        image[RemoteAddress] = m_mirrorRemote.byte();
        image[ModemAddress] = m_mirrorModem.byte();
        const int code = m_mirrorPanel->putRate(image, RadioCode, Channel);
        // The mirror link runs only at the middle rates.
        if (m_radio == Radio::Mhz868)
            rateRefused = code < 2 || code > 5;
        else
            rateRefused = code < 2 || code > 6;
        image[Timeout] = m_mirrorTimeout.byte();
        break;
    }
    default:
        break;
    }
    // Bits of the mode byte no control shows go back as read (on 868 MHz bit 5
    // is the compatibility rate's, which the panel sets).
    const QByteArray &read = m_window->pageCycle()->configuration();
    if (read.size() > Mode)
        image[Mode] |= quint8(read.at(Mode)) & (m_radio == Radio::Mhz868 ? 0xDC : 0xFC);

    if (!period.hourMissing && !period.minuteMissing && !rateRefused)
        return QString();
    QString text = QStringLiteral("INVALID CONFIGURATION.\n\n");
    if (m_radio == Radio::Mhz868)
        text += QStringLiteral("Warning\n\n");
    if (period.hourMissing)
        text += QStringLiteral("\tMeter reading hour time is not set.\n");
    if (period.minuteMissing)
        text += QStringLiteral("\tMeter reading minute time is not set.\n");
    if (rateRefused)
        text += m_radio == Radio::Mhz868 ? QStringLiteral("\t1200,38400,57600,115200 is not available\n")
                                         : QStringLiteral("\tDatarate 183bps and 335bps are not available\n");
    return text + QStringLiteral("\nTo continue, click \"OK\", enter a valid configuration\n")
           + QStringLiteral("and click again on \"Write\"\n");
}

void OldDigitalIoPage::write()
{
    // One exchange at a time: the restore waits for the write's answer.
    besideExchange(m_defaultButton, [this] { m_window->pageCycle()->write(); });
}

void OldDigitalIoPage::restore()
{
    OldPageCycle::Command command;
    command.command = OldHidFrame::RestoreDefaults;
    command.button = m_defaultButton;
    command.withClock = false;
    command.factory = OldPulsa::factorySlaveImage(Reports);
    command.done = [this](bool accepted) { restored(accepted); };
    besideExchange(m_writeButton, [this, command] { m_window->pageCycle()->run(command); });
}

void OldDigitalIoPage::besideExchange(QPushButton *other, const std::function<void()> &exchange)
{
    if (m_window->pageCycle()->isBusy())
        return;
    QPointer<OldDigitalIoPage> alive(this);
    other->setEnabled(false);
    exchange();
    // The exchange processed events: the window may have gone meanwhile.
    if (alive)
        other->setEnabled(true);
}

void OldDigitalIoPage::restored(bool accepted)
{
    if (!accepted) {
        qCDebug(lcLegacy) << "restore not acknowledged";
        return;
    }
    // What the device now holds; the slave radio, the tab, the inputs and the
    // meter-reading period keep what they show.
    dropHeld();
    m_slaveModem.box->setValue(1);
    m_slaveTimeout.box->setValue(0);
    m_count1->setText(QStringLiteral("0"));
    m_count2->setText(QStringLiteral("0"));
    m_masterPanel->setParameters(FactoryCode, FactoryChannel, 1, 1);
    m_masterRemote.box->setValue(1);
    m_masterModem.box->setValue(1);
    m_masterTimeout.box->setValue(0);
    m_role->setCurrentIndex(0);
    m_mirrorRemote.box->setValue(1);
    m_mirrorModem.box->setValue(1);
    m_mirrorTimeout.box->setValue(0);
    m_mirrorPanel->setParameters(FactoryCode, FactoryChannel, 1, 1);
    m_mirrorPanel->hideAddressFields(true, true);
    // The page's factory values, not the device's: what is shown is what a write sends.
    m_masterPanel->dropHeld();
    m_mirrorPanel->dropHeld();
    // The slave panel keeps what it shows, not a channel of the image read before;
    // a rate it does not show goes back as the device now holds it.
    m_slavePanel->dropHeldChannel();
    m_slavePanel->replaceHeldRate(FactoryCode);
}
