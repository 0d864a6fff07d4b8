#include "legacy/OldDigitalIoPage.h"

#include "legacy/OldPulsaFamily.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <cstring>

#include "app/LogCategories.h"
#include "legacy/MainWindowOld.h"
#include "legacy/OldSensorCodes.h"
#include "legacy/forms/MainWindowOldForm.h"
#include "legacy/radio/Wdlora.h"
#include "legacy/radio/Wdradio.h"

using OldSensorCodes::putWord;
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
constexpr int Complete = OldHidFrame::OutputReportSize * Reports;
constexpr quint8 SlaveInputs = 0xDD;
constexpr quint8 CompatibilityBit = 0x20;
// Codes 9 and up are the 868 MHz panel's compatibility rates.
constexpr int FirstCompatibilityCode = 9;
constexpr int RestoreProgressMs = 30;
constexpr int MaxHour = 24;

// Factory radio of the master and mirror panels: 9600 bit/s (index 4 on LoRa), channel 160.
constexpr int FactoryCode = 4;
constexpr int FactoryChannel = 160;

const QString Unset = QStringLiteral("--");
const QStringList MinuteItems{Unset, "00", "10", "20", "30", "40", "50"};

QStringList hourItems()
{
    QStringList items{Unset};
    for (int h = 0; h <= MaxHour; ++h)
        items << QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0'));
    return items;
}

} // namespace

void OldDigitalIoPage::Panel::load(int code, int channel, int modem, int remote) const
{
    if (mhz)
        mhz->setParameters(code, channel, modem, remote);
    else
        lora->setParameters(code, channel, modem, remote);
}

int OldDigitalIoPage::Panel::code() const
{
    return mhz ? mhz->radioCode() : lora->baudrateIndex();
}

int OldDigitalIoPage::Panel::channel() const
{
    return mhz ? mhz->channel() : lora->channel();
}

void OldDigitalIoPage::Panel::hideAddresses() const
{
    if (mhz)
        mhz->hideAddressFields(true, true);
    else
        lora->hideAddressFields(true, true);
}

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
    : QObject(window), m_window(window), m_radio(radio),
      m_suffix(radio == Radio::Mhz868 ? QStringLiteral("PULSX_PS_r20") : QStringLiteral("ORQ_PULSIO_LoRa"))
{
    m_tabs = widget<QTabWidget>("tabWidget_");
    m_writeButton = widget<QPushButton>("pushButton_Configurer_");
    m_defaultButton = widget<QPushButton>("pushButton_DefaultConfiguration_");
    m_result = widget<QLabel>("label_Resultat_configurer_");
    Panel *panels[] = {&m_slavePanel, &m_masterPanel, &m_mirrorPanel};
    const char *panelNames[] = {"widget_radioParameter_Slave_", "widget_radioParameter_Master_",
                                "widget_radioParameter_Mirror_"};
    for (int i = 0; i < 3; ++i) {
        if (radio == Radio::Mhz868)
            panels[i]->mhz = widget<Wdradio>(panelNames[i]);
        else
            panels[i]->lora = widget<Wdlora>(panelNames[i]);
    }
    m_slaveModem = widget<QSpinBox>("spinBox_adressModem_Slave_");
    m_slaveTimeout = widget<QSpinBox>("spinBox_TimeOut_Slave_");
    m_masterModem = widget<QSpinBox>("spinBox_adressModem_Master_");
    m_masterRemote = widget<QSpinBox>("spinBox_adressRemote_Master_");
    m_masterTimeout = widget<QSpinBox>("spinBox_TimeOut_Master_");
    m_mirrorModem = widget<QSpinBox>("spinBox_adressModem_Mirror_");
    m_mirrorRemote = widget<QSpinBox>("spinBox_adressRemote_Mirror_");
    m_mirrorTimeout = widget<QSpinBox>("spinBox_TimeOut_Mirror_");
    m_mirrorModemLabel = widget<QLabel>("label_adressModem_Mirror_");
    m_mirrorRemoteLabel = widget<QLabel>("label_adressRemote_Mirror_");
    m_role = widget<QComboBox>("comboBox_operatingMode_Mirror_");
    m_hours = widget<QComboBox>("comboBox_heures_releve_compteur_Master_");
    m_minutes = widget<QComboBox>("comboBox_minutes_releve_compteur_Master_");
    m_input1 = {widget<QGroupBox>("groupBox_Entree1_Master_"),
                widget<QRadioButton>("radioButton_Entree_numerique1_Master_"),
                widget<QRadioButton>("radioButton_Compteur1_Master_"),
                widget<QPushButton>("pushButton_Front_entree_numerique1_Master_"),
                widget<QLabel>("label_index_compteur1_Master_")};
    m_input2 = {widget<QGroupBox>("groupBox_Entree2_Master_"),
                widget<QRadioButton>("radioButton_Entree_numerique2_Master_"),
                widget<QRadioButton>("radioButton_Compteur2_Master_"),
                widget<QPushButton>("pushButton_Front_entree_numerique2_Master_"),
                widget<QLabel>("label_index_compteur2_Master_")};
    QSpinBox *spins[] = {m_slaveModem,    m_slaveTimeout, m_masterModem,  m_masterRemote,
                         m_masterTimeout, m_mirrorModem,  m_mirrorRemote, m_mirrorTimeout};
    for (int i = 0; i < 8; ++i)
        m_heldSpins[i].control = spins[i];
    m_heldHours.control = m_hours;
    m_heldMinutes.control = m_minutes;

    connect(m_writeButton, &QPushButton::clicked, this, &OldDigitalIoPage::write);
    connect(m_defaultButton, &QPushButton::clicked, this, &OldDigitalIoPage::restore);
    connect(m_hours, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &OldDigitalIoPage::hourChanged);
    connect(m_role, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &OldDigitalIoPage::roleChanged);
    for (int n : {1, 2}) {
        const Input &input = n == 1 ? m_input1 : m_input2;
        connect(input.edge, &QPushButton::clicked, this, [this, n] { nextEdge(n); });
        connect(input.group, &QGroupBox::clicked, this, [this, n](bool on) { inputEnabled(n == 1 ? m_input1 : m_input2, on); });
        connect(input.digital, &QRadioButton::clicked, input.edge, &QWidget::show);
        connect(input.counter, &QRadioButton::clicked, input.edge, &QWidget::hide);
    }

    Ui::MainWindowOld *f = window->form();
    m_page.page = widget<QWidget>("page_");
    m_page.reports = Reports;
    m_page.frames = {m_tabs, radio == Radio::Mhz868 ? static_cast<QWidget *>(f->frame_Configurer_PULSX_PS_r20)
                                                    : static_cast<QWidget *>(f->frame_Configurer_ORQ_PULSIO_LoRa)};
    m_page.progressBar = widget<QProgressBar>("progressBar_Configurer_");
    m_page.writeButton = m_writeButton;
    m_page.resultLabel = m_result;
    m_page.progressIntervalMs = radio == Radio::Mhz868 ? 30 : 50;
    m_page.measurementIntervalMs = 0;
    m_page.invalidTitle = QStringLiteral("Invalid configuration");
    m_page.invalidResult = QStringLiteral("Invalide");
    m_page.failedResult = QStringLiteral("Echec");
    m_page.setUp = [this] { setUp(); };
    m_page.decode = [this](const quint8 *image) { decode(image); };
    m_page.encode = [this](quint8 *image) { return encode(image); };
}

void OldDigitalIoPage::enable(bool on)
{
    if (on)
        qCDebug(lcLegacy) << "/*** Lecture de la configuration ***/";
    m_window->pageCycle()->enable(m_page, on);
}

void OldDigitalIoPage::setUp()
{
    m_edge1 = 0;
    m_edge2 = 0;
    nextEdge(1);
    nextEdge(2);

    m_slaveModem->setRange(1, 240);
    for (QSpinBox *box : {m_masterModem, m_mirrorModem, m_masterRemote, m_mirrorRemote})
        box->setRange(0, 240);
    for (QSpinBox *box : {m_slaveTimeout, m_masterTimeout, m_mirrorTimeout})
        box->setRange(0, 10);
    for (const Panel *panel : {&m_slavePanel, &m_masterPanel, &m_mirrorPanel})
        panel->hideAddresses();

    OldPageCycle::fillCombo(m_role, {QStringLiteral("Slave mirror"), QStringLiteral("Master mirror")}, 2);
    m_mirrorRemote->setValue(0);
    roleChanged(0);
    m_mirrorPanel.hideAddresses();

    OldPageCycle::fillCombo(m_hours, hourItems(), 10);
    OldPageCycle::fillCombo(m_minutes, MinuteItems, 7);

    m_input1.count->hide();
    m_input2.count->hide();
    m_writeButton->setEnabled(true);
    m_defaultButton->setEnabled(true);
    dropHeld();
}

void OldDigitalIoPage::dropHeld()
{
    for (HeldByte &held : m_heldSpins)
        held.held = false;
    m_heldHours.held = false;
    m_heldMinutes.held = false;
}

void OldDigitalIoPage::hold(QSpinBox *box, int raw)
{
    for (HeldByte &h : m_heldSpins) {
        if (h.control == box) {
            h.raw = raw;
            h.shown = box->value();
            h.held = true;
        }
    }
}

void OldDigitalIoPage::hold(HeldByte &held, QComboBox *combo, int raw)
{
    held.raw = raw;
    held.shown = combo->currentIndex();
    held.held = true;
}

bool OldDigitalIoPage::kept(const HeldByte &held)
{
    if (!held.held)
        return false;
    if (auto *box = qobject_cast<QSpinBox *>(held.control))
        return box->value() == held.shown;
    return static_cast<QComboBox *>(held.control)->currentIndex() == held.shown;
}

void OldDigitalIoPage::decode(const quint8 *image)
{
    dropHeld();
    auto setSpin = [this](QSpinBox *box, int raw) {
        box->setValue(raw);
        // A value beyond the box's range goes back as read.
        hold(box, raw);
    };

    // Shown whatever the mode. A byte no item shows exactly goes back as read
    // until the user picks an item.
    const int hour = image[Hours];
    m_hours->setCurrentIndex(hour <= MaxHour ? hour + 1 : -1);
    if (hour > MaxHour)
        hold(m_heldHours, m_hours, hour);
    const int minute = image[Minutes];
    m_minutes->setCurrentIndex(minute < 60 ? minute / 10 + 1 : -1);
    if (minute % 10 != 0 || minute >= 60)
        hold(m_heldMinutes, m_minutes, minute);

    const int channel = word(image, Channel);
    switch (image[Mode] & 3) {
    case 0:
        m_tabs->setCurrentIndex(SlaveTab);
        setSpin(m_slaveModem, image[ModemAddress]);
        setSpin(m_slaveTimeout, image[Timeout]);
        m_slavePanel.load(image[RadioCode], channel, image[ModemAddress], image[RemoteAddress]);
        break;
    case 1:
        m_tabs->setCurrentIndex(MasterTab);
        setSpin(m_masterRemote, image[RemoteAddress]);
        setSpin(m_masterModem, image[ModemAddress]);
        setSpin(m_masterTimeout, image[Timeout]);
        m_masterPanel.load(image[RadioCode], channel, image[ModemAddress], image[RemoteAddress]);
        showInput(m_input1, image[Inputs] & 0x0F);
        showInput(m_input2, image[Inputs] >> 4);
        m_input1.count->hide();
        m_input2.count->hide();
        break;
    default: {
        m_tabs->setCurrentIndex(MirrorTab);
        setSpin(m_mirrorRemote, image[RemoteAddress]);
        setSpin(m_mirrorModem, image[ModemAddress]);
        setSpin(m_mirrorTimeout, image[Timeout]);
        m_mirrorPanel.load(image[RadioCode], channel, image[ModemAddress], image[RemoteAddress]);
        const bool masterMirror = (image[Mode] & 3) == 3;
        m_role->setCurrentIndex(masterMirror ? 1 : 0);
        // The address the role does not use shows 0, hidden; the device's byte
        // still goes back unless the user sets that address.
        QSpinBox *unused = masterMirror ? m_mirrorModem : m_mirrorRemote;
        unused->setValue(0);
        hold(unused, masterMirror ? image[ModemAddress] : image[RemoteAddress]);
        roleChanged(m_role->currentIndex());
        m_mirrorPanel.hideAddresses();
        break;
    }
    }
}

void OldDigitalIoPage::showInput(const Input &input, quint8 bits)
{
    const bool on = bits & 1;
    input.group->setChecked(on);
    inputEnabled(input, on);
    const bool counter = bits & 2;
    input.counter->setChecked(counter);
    input.digital->setChecked(!counter);
    input.edge->setVisible(!counter);
    // One before the code, then the button's own step, which also sets the icon.
    const int n = &input == &m_input1 ? 1 : 2;
    (n == 1 ? m_edge1 : m_edge2) = ((bits >> 2) & 3) - 1;
    nextEdge(n);
}

void OldDigitalIoPage::inputEnabled(const Input &input, bool on)
{
    input.digital->setEnabled(on);
    input.counter->setEnabled(on);
    input.edge->setEnabled(on);
}

void OldDigitalIoPage::nextEdge(int input)
{
    int &code = input == 1 ? m_edge1 : m_edge2;
    code = OldPulsa::nextEdge(code);
    setEdgeIcon(input);
}

void OldDigitalIoPage::setEdgeIcon(int input)
{
    OldPulsa::showEdge((input == 1 ? m_input1 : m_input2).edge, edgeCode(input));
}

void OldDigitalIoPage::hourChanged(int index)
{
    QStringList texts{"00", "10", "20", "30", "40", "50"};
    if (index == 1)
        texts[0] = Unset;
    else if (index == MaxHour + 1)
        texts = QStringList{"00", Unset, Unset, Unset, Unset, Unset};
    for (int i = 0; i < texts.size() && i + 1 < m_minutes->count(); ++i)
        m_minutes->setItemText(i + 1, texts.at(i));
}

void OldDigitalIoPage::roleChanged(int index)
{
    const bool slaveMirror = index == 0;
    m_mirrorModem->setVisible(slaveMirror);
    m_mirrorModemLabel->setVisible(slaveMirror);
    m_mirrorRemote->setVisible(!slaveMirror);
    m_mirrorRemoteLabel->setVisible(!slaveMirror);
}

QString OldDigitalIoPage::encode(quint8 *image)
{
    auto spinByte = [this](QSpinBox *box) {
        for (const HeldByte &held : m_heldSpins) {
            if (held.control == box && kept(held))
                return quint8(held.raw);
        }
        return quint8(box->value());
    };
    auto radio = [image](const Panel &panel) {
        const int code = panel.code();
        image[RadioCode] = quint8(code);
        putWord(image, Channel, quint16(panel.channel()));
        return code;
    };

    bool hourMissing = false;
    bool minuteMissing = false;
    bool rateRefused = false;
    switch (m_tabs->currentIndex()) {
    case SlaveTab:
        image[Mode] = 0;
        image[Inputs] = SlaveInputs;
        image[ModemAddress] = spinByte(m_slaveModem);
        image[Timeout] = spinByte(m_slaveTimeout);
        if (radio(m_slavePanel) >= FirstCompatibilityCode)
            image[Mode] |= CompatibilityBit;
        break;
    case MasterTab: {
        image[Mode] = 1;
        if (kept(m_heldHours))
            image[Hours] = quint8(m_heldHours.raw);
        else if (m_hours->currentIndex() <= 0)
            hourMissing = true;
        else
            image[Hours] = quint8(m_hours->currentIndex() - 1);
        if (kept(m_heldMinutes))
            image[Minutes] = quint8(m_heldMinutes.raw);
        else if (m_minutes->currentIndex() <= 0 || m_minutes->currentText() == Unset)
            minuteMissing = true;
        else
            image[Minutes] = quint8(m_minutes->currentIndex() * 10 - 10);
        if (radio(m_masterPanel) >= FirstCompatibilityCode)
            image[Mode] |= CompatibilityBit;
        image[RemoteAddress] = spinByte(m_masterRemote);
        image[ModemAddress] = spinByte(m_masterModem);
        image[Timeout] = spinByte(m_masterTimeout);
        const int inputs = (m_input1.group->isChecked() ? 0x01 : 0) | (m_input1.counter->isChecked() ? 0x02 : 0)
                           | (m_edge1 * 4) | (m_input2.group->isChecked() ? 0x10 : 0)
                           | (m_input2.counter->isChecked() ? 0x20 : 0) | (m_edge2 * 64);
        image[Inputs] = quint8(inputs & 0xFF);
        break;
    }
    case MirrorTab: {
        image[Mode] = quint8(2 + qMax(0, m_role->currentIndex()));
        image[RemoteAddress] = spinByte(m_mirrorRemote);
        image[ModemAddress] = spinByte(m_mirrorModem);
        const int code = radio(m_mirrorPanel);
        // The mirror link runs only at the middle rates.
        if (m_radio == Radio::Mhz868)
            rateRefused = code < 2 || code > 5;
        else
            rateRefused = code < 2 || code > 6;
        image[Timeout] = spinByte(m_mirrorTimeout);
        break;
    }
    default:
        break;
    }

    if (!hourMissing && !minuteMissing && !rateRefused)
        return QString();
    QString text = QStringLiteral("INVALID CONFIGURATION.\n\n");
    if (m_radio == Radio::Mhz868)
        text += QStringLiteral("Warning\n\n");
    if (hourMissing)
        text += QStringLiteral("\tMeter reading hour time is not set.\n");
    if (minuteMissing)
        text += QStringLiteral("\tMeter reading minute time is not set.\n");
    if (rateRefused)
        text += m_radio == Radio::Mhz868 ? QStringLiteral("\t1200,38400,57600,115200 is not available\n")
                                         : QStringLiteral("\tDatarate 183bps and 335bps are not available\n");
    return text + QStringLiteral("\nTo continue, click \"OK\", enter a valid configuration\n")
           + QStringLiteral("and click again on \"Write\"\n");
}

void OldDigitalIoPage::write()
{
    OldPageCycle *cycle = m_window->pageCycle();
    if (m_restoring || cycle->isBusy())
        return;
    // One exchange at a time: the restore waits for the write's answer.
    QPointer<OldDigitalIoPage> alive(this);
    m_defaultButton->setEnabled(false);
    cycle->write();
    if (!alive)
        return;
    m_defaultButton->setEnabled(true);
}

void OldDigitalIoPage::restore()
{
    OldPageCycle *cycle = m_window->pageCycle();
    if (m_restoring || cycle->isBusy())
        return;
    m_restoring = true;
    QPointer<OldDigitalIoPage> alive(this);
    quint8 *transmit = m_window->transmitImage();
    memset(transmit, 0, MainWindowOld::ImageSize);
    transmit[1] = OldHidFrame::RestoreDefaults;
    m_defaultButton->setEnabled(false);
    m_writeButton->setEnabled(false);
    m_result->setText(QStringLiteral("Configuration..."));

    const int sent = m_window->writeHidFrame(transmit, Reports);
    if (QTimer *progress = cycle->progressTimer())
        progress->start(RestoreProgressMs);
    int received = 0;
    if (sent == Complete)
        received = m_window->readHidFrame(m_window->receiveImage(), Reports, 1);
    // The read processed events: the window may have gone meanwhile.
    if (!alive)
        return;
    if (QTimer *progress = cycle->progressTimer())
        progress->stop();
    m_page.progressBar->setValue(0);

    const bool accepted = received == Complete && m_window->receiveImage()[1] == 0;
    if (accepted) {
        // What the device now holds; the slave radio, the tab, the inputs and the
        // meter-reading period keep what they show.
        dropHeld();
        m_slaveModem->setValue(1);
        m_slaveTimeout->setValue(0);
        m_input1.count->setText(QStringLiteral("0"));
        m_input2.count->setText(QStringLiteral("0"));
        m_masterPanel.load(FactoryCode, FactoryChannel, 1, 1);
        m_masterRemote->setValue(1);
        m_masterModem->setValue(1);
        m_masterTimeout->setValue(0);
        m_role->setCurrentIndex(0);
        m_mirrorRemote->setValue(1);
        m_mirrorModem->setValue(1);
        m_mirrorTimeout->setValue(0);
        m_mirrorPanel.load(FactoryCode, FactoryChannel, 1, 1);
        m_mirrorPanel.hideAddresses();
    } else {
        qCDebug(lcLegacy) << "restore not acknowledged: sent" << sent << "received" << received;
    }
    m_result->setText(accepted ? QStringLiteral("OK") : QStringLiteral("Echec"));
    m_defaultButton->setEnabled(true);
    m_writeButton->setEnabled(true);
    m_restoring = false;
}
