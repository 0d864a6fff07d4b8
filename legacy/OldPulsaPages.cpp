/*
 * Connects the digital-input model pages to the window's page cycle. Each constructor binds the
 * form's widgets, sets the handler for a write's outcome and wires the buttons; setUp() gives
 * starting values, decode() shows an image read from the device, and encode() builds the bytes to
 * send or returns a refusal text. Writes, counter resets and restores all run through the cycle,
 * which reports back whether the device accepted. After an accepted write the pages compare the
 * bytes they hold with the cycle's configuration(), and some encode() paths copy settings from it
 * that no visible widget carries.
 */
#include "legacy/OldPulsaPages.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "legacy/MainWindowOld.h"
#include "legacy/OldUnshownMode.h"
#include "legacy/forms/MainWindowOldForm.h"
#include "legacy/radio/Wdradio.h"

using namespace OldPulsa;

namespace {

// The English pages' write refusal.
const QString EnglishInvalidTitle = QStringLiteral("Invalid configuration");

} // namespace

// ---------------------------------------------------------------------------
// PULSA and PULSA_r2x

OldPulsaPage::OldPulsaPage(MainWindowOld *window, Model model)
    : OldModelPage(window, Live::None), m_model(model)
{
    Ui::MainWindowOld *f = window->form();
    const bool r2x = model == Model::PulsaR2x;
    Input::Widgets one, two;
    if (r2x) {
        one = {f->groupBox_Entree1_PULSA_r2x, f->radioButton_Entree_numerique1_PULSA_r2x,
               f->radioButton_Compteur1_PULSA_r2x, f->pushButton_Front_entree_numerique1_PULSA_r2x,
               f->label_index_compteur1_PULSA_r2x, true};
        two = {f->groupBox_Entree2_PULSA_r2x, f->radioButton_Entree_numerique2_PULSA_r2x,
               f->radioButton_Compteur2_PULSA_r2x, f->pushButton_Front_entree_numerique2_PULSA_r2x,
               f->label_index_compteur2_PULSA_r2x, true};
        m_period = new Period(f->comboBox_heures_releve_compteur_PULSA_r2x,
                              f->comboBox_minutes_releve_compteur_PULSA_r2x, Period::Rule::UpTo24, this);
        m_cut = f->checkBox_Cut_PULSA_r2x;
        // These two members follow the bit, not the choice: the first button sends bit 7 of the
        // options byte, the second clears it. Here the first is the Desactivee button; on the
        // other model it is Tous_les_5_jours.
        m_keepAliveSet = f->radioButton_Desactivee_PULSA_r2x;
        m_keepAliveClear = f->radioButton_Tous_les_jours_PULSA_r2x;
        m_resetButton = f->pushButton_RAZ_PULSA_r2x;
        // Only this model has counter labels. The other methods test m_counter1 alone before
        // touching both, so the two must be set together.
        m_counter1 = f->label_index_compteur1_PULSA_r2x;
        m_counter2 = f->label_index_compteur2_PULSA_r2x;
        // Its header draws its own logo where the window's would go: the set-up
        // hides the window's and the enabling leaves it hidden.
        m_page.place(f->page_ORQ_PULSA_r2x, 3, {f->frame_Configurer_PULSA_r2x, f->frame_Parametres_PULSA_r2x},
                     f->progressBar_Configurer_PULSA_r2x, f->pushButton_Configurer_PULSA_r2x,
                     f->label_Resultat_configurer_PULSA_r2x);
        m_page.invalidTitle = EnglishInvalidTitle;
        // At 15 ms a step the bar reaches 100 in about 1.5 s, against 3 s at the default 30 ms.
        m_page.progressIntervalMs = 15;
    } else {
        // The oldest page never shows its counter-index spin boxes.
        one = {f->groupBox_Entree1_PULSA, f->radioButton_Entree_numerique1_PULSA, f->radioButton_Compteur1_PULSA,
               f->pushButton_Front_entree_numerique1_PULSA, f->spinBox_index_compteur1_PULSA, false};
        two = {f->groupBox_Entree2_PULSA, f->radioButton_Entree_numerique2_PULSA, f->radioButton_Compteur2_PULSA,
               f->pushButton_Front_entree_numerique2_PULSA, f->spinBox_index_compteur2_PULSA, false};
        m_period = new Period(f->comboBox_heures_releve_compteur_PULSA, f->comboBox_minutes_releve_compteur_PULSA,
                              Period::Rule::Day, this);
        m_cut = f->checkBox_Cut_PULSA;
        m_keepAliveSet = f->radioButton_Tous_les_5_jours_PULSA;
        m_keepAliveClear = f->radioButton_Tous_les_jours_PULSA;
        m_resetButton = f->pushButton_RAZ_PULSA;
        m_page.place(f->page_ORQ_PULSA, 2, {f->frame_Configurer_PULSA, f->frame_Parametres_PULSA},
                     f->progressBar_Configurer_PULSA, f->pushButton_Configurer_PULSA,
                     f->label_Resultat_configurer_PULSA);
    }
    m_page.hidesLogo = false;
    m_input1 = new Input(one, this);
    m_input2 = new Input(two, this);
    // After an accepted write configuration() is the image just sent, so the period compares its
    // held bytes with what the device now has. After a refusal or failure they stay as read, ready
    // for another try.
    m_page.written = [this](bool accepted) {
        if (accepted)
            m_period->written(m_window->pageCycle()->configuration());
    };
    connect(m_page.writeButton, &QAbstractButton::clicked, window->pageCycle(), &OldPageCycle::write);
    connect(m_resetButton, &QAbstractButton::clicked, this, &OldPulsaPage::reset);
}

QString OldPulsaPage::encode(quint8 *image)
{
    return encode(image, m_model == Model::PulsaR2x);
}

void OldPulsaPage::setUp()
{
    if (m_model == Model::PulsaR2x)
        m_window->form()->label_Logo->hide();
    m_input1->setUp(true);
    m_input2->setUp(true);
    m_period->setUp();
    m_keepAliveClear->setChecked(false);
    m_keepAliveSet->setChecked(true);
    m_page.writeButton->setEnabled(true);
    m_resetButton->setEnabled(true);
    if (m_counter1) {
        m_counter1->setText(QStringLiteral("0"));
        m_counter2->setText(QStringLiteral("0"));
    }
}

// An options byte of 0x40 checks the cut box and the button that clears bit 7. An inputs byte of
// 0x7D splits into 0xD for input 1 (in use, digital, edge code 3) and 0x7 for input 2 (in use,
// counter, edge code 1).
void OldPulsaPage::decode(const quint8 *image)
{
    m_cut->setChecked(image[Options] & CableBreakBit);
    const bool bit7 = image[Options] & KeepAliveBit;
    m_keepAliveSet->setChecked(bit7);
    m_keepAliveClear->setChecked(!bit7);
    m_input1->decode(image[Inputs] & 0x0F);
    m_input2->decode(image[Inputs] >> 4);
    m_period->decode(image[PeriodHours], image[PeriodMinutes]);
    if (m_counter1) {
        showCounter(m_counter1, counter(image, 14));
        showCounter(m_counter2, counter(image, 18));
    }
}

QString OldPulsaPage::encode(quint8 *image, bool english)
{
    // The period is checked before any byte is set, so a refused image keeps the content it came
    // with.
    const Period::Value period = m_period->value();
    const QString refusal = english ? Period::englishRefusal(period) : Period::frenchRefusal(period);
    if (!refusal.isEmpty())
        return refusal;
    image[PeriodHours] = period.hours;
    image[PeriodMinutes] = period.minutes;
    image[Inputs] = quint8(m_input1->encode() | (m_input2->encode() << 4));
    image[Options] = quint8((m_cut->isChecked() ? CableBreakBit : 0) | (m_keepAliveSet->isChecked() ? KeepAliveBit : 0));
    return QString();
}

// A counter reset sends the configuration fields along with its command, so an unset reading time
// refuses it just as it refuses a write. The labels go to 0 only once the device accepts, without
// reading the counters again.
void OldPulsaPage::reset()
{
    OldPageCycle::Command command;
    command.command = OldHidFrame::ResetCounters;
    command.button = m_resetButton;
    // The reset always speaks French.
    command.encode = [this](quint8 *image) { return encode(image, false); };
    command.done = [this](bool accepted) {
        if (accepted && m_counter1) {
            m_counter1->setText(QStringLiteral("0"));
            m_counter2->setText(QStringLiteral("0"));
        }
    };
    m_window->pageCycle()->run(command);
}

// ---------------------------------------------------------------------------
// PULSA4_r2x

namespace {

// Any of the radio bits, 3 to 5, together with bit 2 makes decode() offer a join mode. Bit 0 has
// two meanings: the ABP choice while a join mode is shown, the hidden local-radio option
// otherwise.
constexpr quint8 JoinModeBit = 0x01;
constexpr quint8 LoRaWanBit = 0x04;
constexpr quint8 RadioBits = 0x38;

} // namespace

OldPulsa4Page::OldPulsa4Page(MainWindowOld *window) : OldModelPage(window, Live::None)
{
    Ui::MainWindowOld *f = window->form();
    m_period = new Period(f->comboBox_heures_releve_compteur_PULSA4_r2x, f->comboBox_minutes_releve_compteur_PULSA4_r2x,
                          Period::Rule::Linked, this);
    m_page.place(f->page_ORQ_PULSA4_r2x, 3, {f->frame_Configurer_PULSA4_r2x, f->frame_Parametres_PULSA4_r2x},
                 f->progressBar_Configurer_PULSA4_r2x, f->pushButton_Configurer_PULSA4_r2x,
                 f->label_Resultat_configurer_PULSA4_r2x);
    m_page.invalidTitle = EnglishInvalidTitle;
    m_page.written = [this](bool accepted) {
        if (accepted)
            m_period->written(m_window->pageCycle()->configuration());
    };
    connect(m_page.writeButton, &QAbstractButton::clicked, window->pageCycle(), &OldPageCycle::write);

    // The form pointer is copied into the lambda, since the local f is gone by the time the button
    // is clicked.
    connect(f->pushButton_RAZ_PULSA4_r2x, &QAbstractButton::clicked, this, [this, f] {
        OldPageCycle::Command command;
        command.command = OldHidFrame::ResetCounters;
        command.button = f->pushButton_RAZ_PULSA4_r2x;
        command.encode = [this](quint8 *image) { return encode(image, true); };
        command.done = [f](bool accepted) {
            if (accepted) {
                f->label_index_compteur1_PULSA4_r2x->setText(QStringLiteral("0"));
                f->label_index_compteur2_PULSA4_r2x->setText(QStringLiteral("0"));
            }
        };
        m_window->pageCycle()->run(command);
    });
    // Inputs 1 and 2 go with counter labels and inputs 3 and 4 with edge buttons, so the buttons
    // numbered 1 and 2 set the edges of inputs 3 and 4. These connections react to the user's
    // clicks; decode() enables the same pairs itself.
    const struct
    {
        QGroupBox *box;
        QWidget *follower;
    } boxes[] = {
        {f->groupBox_Entree1_PULSA4_r2x, f->label_index_compteur1_PULSA4_r2x},
        {f->groupBox_Entree2_PULSA4_r2x, f->label_index_compteur2_PULSA4_r2x},
        {f->groupBox_Entree3_PULSA4_r2x, f->pushButton_Front_entree_numerique1_PULSA4_r2x},
        {f->groupBox_Entree4_PULSA4_r2x, f->pushButton_Front_entree_numerique2_PULSA4_r2x},
    };
    for (const auto &b : boxes)
        connect(b.box, &QGroupBox::clicked, b.follower, &QWidget::setEnabled);
    connect(f->pushButton_Front_entree_numerique1_PULSA4_r2x, &QAbstractButton::clicked, this, [this, f] {
        m_edge1 = nextEdge(m_edge1);
        showEdge(f->pushButton_Front_entree_numerique1_PULSA4_r2x, m_edge1);
    });
    connect(f->pushButton_Front_entree_numerique2_PULSA4_r2x, &QAbstractButton::clicked, this, [this, f] {
        m_edge2 = nextEdge(m_edge2);
        showEdge(f->pushButton_Front_entree_numerique2_PULSA4_r2x, m_edge2);
    });
}

QString OldPulsa4Page::encode(quint8 *image)
{
    // The flag has the opposite sense of the one in OldPulsaPage: here false gives the English
    // text.
    return encode(image, false);
}

void OldPulsa4Page::setUp()
{
    Ui::MainWindowOld *f = m_window->form();
    // The edge codes and the join flag live outside the widgets, so they are cleared here along
    // with the pictures; otherwise those of an earlier device would last until the next decode().
    m_edge1 = 0;
    m_edge2 = 0;
    m_joinMode = false;
    showEdge(f->pushButton_Front_entree_numerique1_PULSA4_r2x, 0);
    showEdge(f->pushButton_Front_entree_numerique2_PULSA4_r2x, 0);
    for (QGroupBox *box : {f->groupBox_Entree1_PULSA4_r2x, f->groupBox_Entree2_PULSA4_r2x,
                           f->groupBox_Entree3_PULSA4_r2x, f->groupBox_Entree4_PULSA4_r2x}) {
        box->setChecked(false);
        box->setEnabled(true);
    }
    f->label_index_compteur1_PULSA4_r2x->setText(QStringLiteral("0"));
    f->label_index_compteur2_PULSA4_r2x->setText(QStringLiteral("0"));
    m_period->setUp();
    f->radioButton_Tous_les_jours_PULSA4_r2x->setChecked(false);
    f->radioButton_Desactivee_PULSA4_r2x->setChecked(true);
    f->pushButton_Configurer_PULSA4_r2x->setEnabled(true);
    f->pushButton_RAZ_PULSA4_r2x->setEnabled(true);
}

void OldPulsa4Page::decode(const quint8 *image)
{
    Ui::MainWindowOld *f = m_window->form();
    const quint8 options = image[Options];
    f->checkBox_Cut_PULSA4_r2x->setChecked(options & CableBreakBit);
    f->radioButton_Desactivee_PULSA4_r2x->setChecked(options & KeepAliveBit);
    f->radioButton_Tous_les_jours_PULSA4_r2x->setChecked(!(options & KeepAliveBit));

    QComboBox *join = f->comboBox_lorawan_joinMode_PULSA4_r2x;
    QCheckBox *local = f->checkBox_radio_local_PULSA4_r2x;
    local->hide();
    // The counter reset sends bit 0 from the hidden local-radio option whatever the
    // mode: it holds this device's bit, never an earlier device's or the form's.
    local->setChecked(options & JoinModeBit);
    // 0x0D has radio bit 0x08 and bit 2, so a join mode is shown and bit 0 selects ABP. 0x09 lacks
    // bit 2, so its bit 0 stays with the local-radio option.
    m_joinMode = (options & RadioBits) && (options & LoRaWanBit);
    if (m_joinMode) {
        OldPageCycle::fillCombo(join, {QStringLiteral("Join mode : OTAA"), QStringLiteral("Join mode : ABP")}, 2);
        join->setCurrentIndex(options & JoinModeBit);
        join->show();
    } else {
        // Without a join mode, bit 0 is the hidden local-radio option: it keeps
        // the device's value. A join choice left from another device or from the
        // form is not this device's and would be written as one.
        join->hide();
        local->setText(QStringLiteral("With local radio transmission"));
    }

    // Each half of the byte joins two inputs, 1 and 3 in the low half, 2 and 4 in the high one,
    // with an edge code above them. With 0x57, inputs 1, 2 and 3 are in use, input 4 is not, and
    // both edge codes are 1.
    const quint8 inputs = image[Inputs];
    const struct
    {
        QGroupBox *box;
        QWidget *follower;
        int bit;
    } boxes[] = {
        {f->groupBox_Entree1_PULSA4_r2x, f->label_index_compteur1_PULSA4_r2x, 0},
        {f->groupBox_Entree3_PULSA4_r2x, f->pushButton_Front_entree_numerique1_PULSA4_r2x, 1},
        {f->groupBox_Entree2_PULSA4_r2x, f->label_index_compteur2_PULSA4_r2x, 4},
        {f->groupBox_Entree4_PULSA4_r2x, f->pushButton_Front_entree_numerique2_PULSA4_r2x, 5},
    };
    for (const auto &b : boxes) {
        const bool on = inputs & (1 << b.bit);
        b.box->setChecked(on);
        b.follower->setEnabled(on);
    }
    m_edge1 = (inputs >> 2) & 3;
    m_edge2 = (inputs >> 6) & 3;
    showEdge(f->pushButton_Front_entree_numerique1_PULSA4_r2x, m_edge1);
    showEdge(f->pushButton_Front_entree_numerique2_PULSA4_r2x, m_edge2);

    m_period->decode(image[PeriodHours], image[PeriodMinutes]);
    showCounter(f->label_index_compteur1_PULSA4_r2x, counter(image, 14));
    showCounter(f->label_index_compteur2_PULSA4_r2x, counter(image, 18));
}

QString OldPulsa4Page::encode(quint8 *image, bool reset)
{
    Ui::MainWindowOld *f = m_window->form();
    const Period::Value period = m_period->value();
    const QString refusal = reset ? Period::frenchRefusal(period) : Period::englishRefusal(period);
    if (!refusal.isEmpty())
        return refusal;
    image[PeriodHours] = period.hours;
    image[PeriodMinutes] = period.minutes;
    // The boxes go in as 1 and 3, then 2 and 4, the order in which decode() takes them out. The
    // second bit of a half is another input's use here, not a counter choice as in Input.
    image[Inputs] = quint8(nibble(f->groupBox_Entree1_PULSA4_r2x->isChecked(), f->groupBox_Entree3_PULSA4_r2x->isChecked(), m_edge1)
                           | (nibble(f->groupBox_Entree2_PULSA4_r2x->isChecked(),
                                     f->groupBox_Entree4_PULSA4_r2x->isChecked(), m_edge2)
                              << 4));
    quint8 options = quint8((f->checkBox_Cut_PULSA4_r2x->isChecked() ? CableBreakBit : 0)
                            | (f->radioButton_Desactivee_PULSA4_r2x->isChecked() ? KeepAliveBit : 0));
    QComboBox *join = f->comboBox_lorawan_joinMode_PULSA4_r2x;
    const bool local = f->checkBox_radio_local_PULSA4_r2x->isChecked();
    if (reset) {
        // The reset carries neither the radio bits nor the join mode.
        options |= local ? JoinModeBit : 0;
    } else {
        // The radio bits as the configuration read reported them, not from
        // whatever answer came last (an acknowledge has none).
        const QByteArray &read = m_window->pageCycle()->configuration();
        // configuration() is empty after a failed read, hence the size test. After an accepted
        // write it is the image sent, which carries the same radio bits, so repeated writes keep
        // them.
        if (read.size() > Options)
            options |= quint8(read.at(Options)) & RadioBits;
        // Shown by this device's answer, not by the form or an earlier device.
        if (m_joinMode)
            options |= LoRaWanBit | (join->currentIndex() == 1 ? JoinModeBit : 0);
        else
            options |= local ? JoinModeBit : 0;
    }
    // A device read as 0x0D and switched to OTAA sends 0x08 from the read and 0x04 for the join
    // mode, 0x0C in all; with the cut box checked it is 0x4C.
    image[Options] = options;
    return QString();
}

// ---------------------------------------------------------------------------
// PULSA2_868_r_10

namespace {

// The channel takes two bytes, 14 and 15, low byte first, and each counter takes four. Bytes 10 to
// 19 are the settings encode() can send back unchanged; the counters after them are left out.
enum : int {
    Channel = 14,
    RadioCode = 16,
    RemoteAddress = 17,
    ModemAddress = 18,
    LastConfigurationByte = 19,
    Counter1 = 20,
    Counter2 = 24,
};

// A tab's index is also its role number in bits 0 and 1 of the options byte, and decode() and
// encode() use one for the other. Reordering the tabs on the form would change the role sent.
constexpr int SlaveTab = 0;
constexpr int MasterTab = 1;
constexpr quint8 SlaveInputs = 0xDD;

struct FactoryRadio
{
    int code;
    int channel;
    int modem;
    int remote;
};
// These repeat the radio and address bytes of factorySlaveImage(). Change one and the other must
// follow, or after a restore the page shows values that differ from the image recorded for the
// device.
constexpr FactoryRadio Factory{4, 160, 1, 1};
// Shown in the master tab after a restore, although the factory image, a slave's, holds modem
// address 1.
constexpr int FactoryMasterModem = 2;

// Adds its bit to the options byte with an OR, so the caller must set the role there first; a
// plain assignment afterwards would erase the bit.
void putRadio(quint8 *image, const Wdradio *radio)
{
    image[Options] |= Wdradio::compatibilityBit(radio->putRate(image, RadioCode, Channel));
}

} // namespace

OldPulsa868Page::OldPulsa868Page(MainWindowOld *window) : OldModelPage(window, Live::None)
{
    Ui::MainWindowOld *f = window->form();
    m_input1 = new Input({f->groupBox_Entree1_Master_PULSA2_868_r_10, f->radioButton_Entree_numerique1_Master_PULSA2_868_r_10,
                          f->radioButton_Compteur1_Master_PULSA2_868_r_10,
                          f->pushButton_Front_entree_numerique1_Master_PULSA2_868_r_10,
                          f->label_index_compteur1_Master_PULSA2_868_r_10, true},
                         this);
    m_input2 = new Input({f->groupBox_Entree2_Master_PULSA2_868_r_10, f->radioButton_Entree_numerique2_Master_PULSA2_868_r_10,
                          f->radioButton_Compteur2_Master_PULSA2_868_r_10,
                          f->pushButton_Front_entree_numerique2_Master_PULSA2_868_r_10,
                          f->label_index_compteur2_Master_PULSA2_868_r_10, true},
                         this);
    m_period = new Period(f->comboBox_heures_releve_compteur_Master_PULSA2_868_r_10,
                          f->comboBox_minutes_releve_compteur_Master_PULSA2_868_r_10, Period::Rule::UpTo24, this);
    m_slaveModem.box = f->spinBox_adressModem_Slave_PULSA2_868_r_10;
    m_masterModem.box = f->spinBox_adressModem_Master_PULSA2_868_r_10;
    m_masterRemote.box = f->spinBox_adressRemote_Master_PULSA2_868_r_10;

    m_page.place(f->page_PULSA2_868_r_10, 4, {f->tabWidget_PULSA2_868_r_10, f->frame_Configurer_PULSA2_868_r_10},
                 f->progressBar_Configurer_PULSA2_868_r_10, f->pushButton_Configurer_PULSA2_868_r_10,
                 f->label_Resultat_configurer_PULSA2_868_r_10);
    m_page.invalidTitle = EnglishInvalidTitle;
    m_page.written = [this](bool accepted) {
        if (!accepted)
            return;
        // Both tabs share the modem address in byte 18, so both modem fields are told of it,
        // whichever tab was sent.
        const QByteArray &sent = m_window->pageCycle()->configuration();
        m_slaveModem.written(quint8(sent.at(ModemAddress)));
        m_masterModem.written(quint8(sent.at(ModemAddress)));
        m_masterRemote.written(quint8(sent.at(RemoteAddress)));
        m_period->written(sent);
    };
    connect(m_page.writeButton, &QAbstractButton::clicked, window->pageCycle(), &OldPageCycle::write);
    connect(f->pushButton_DefaultConfiguration_PULSA2_868_r_10, &QAbstractButton::clicked, this, [this, f] {
        // The command has no encode function, so no field can refuse a restore and the request
        // carries only its command. Once accepted, the factory image becomes the cycle's
        // configuration(), from which a later slave write takes its time and remote address bytes.
        OldPageCycle::Command command;
        command.command = OldHidFrame::RestoreDefaults;
        command.button = f->pushButton_DefaultConfiguration_PULSA2_868_r_10;
        command.withClock = false;
        command.factory = factorySlaveImage(m_page.reports);
        command.done = [this](bool accepted) { restored(accepted); };
        m_window->pageCycle()->run(command);
    });
    m_unshownRole = new OldUnshownMode(f->tabWidget_PULSA2_868_r_10, this);
}

// After this the address and time fields send what their widgets show, and the settings of a role
// without a tab are no longer sent back whole.
void OldPulsa868Page::dropHeld()
{
    for (OldHeldSpin *held : {&m_slaveModem, &m_masterModem, &m_masterRemote})
        held->drop();
    m_period->drop();
    m_unshownRole->drop();
}

void OldPulsa868Page::setUp()
{
    Ui::MainWindowOld *f = m_window->form();
    m_input1->setUp(false);
    m_input2->setUp(false);
    // QSpinBox clamps to its range, so a modem byte of 250 cannot appear as itself in either
    // field; decode() hands the raw byte to the held field.
    f->spinBox_adressModem_Slave_PULSA2_868_r_10->setRange(1, 240);
    f->spinBox_adressModem_Master_PULSA2_868_r_10->setRange(0, 240);
    f->spinBox_adressRemote_Master_PULSA2_868_r_10->setRange(0, 254);
    f->widget_radioParameter_Slave_PULSA2_868_r_10->hideAddressFields(true, true);
    f->widget_radioParameter_Master_PULSA2_868_r_10->hideAddressFields(true, true);
    m_period->setUp();
    // Input::setUp() may have just shown these labels for an input set as a counter, so the hiding
    // comes after it. Decoding on the master tab shows them again for counters.
    f->label_index_compteur1_Master_PULSA2_868_r_10->hide();
    f->label_index_compteur2_Master_PULSA2_868_r_10->hide();
    f->pushButton_Configurer_PULSA2_868_r_10->setEnabled(true);
    f->pushButton_DefaultConfiguration_PULSA2_868_r_10->setEnabled(true);
    dropHeld();
}

void OldPulsa868Page::decode(const quint8 *image)
{
    Ui::MainWindowOld *f = m_window->form();
    OldPageCycle::setStyleSheet(f->tabWidget_PULSA2_868_r_10, QStringLiteral("QTabWidget,QTabWidget::pane,QTabBar"));
    // The period is decoded for every role, so its bytes are held even when the slave tab is in
    // view.
    m_period->decode(image[PeriodHours], image[PeriodMinutes]);
    const int channel = image[Channel] | (image[Channel + 1] << 8);
    const int role = image[Options] & 3;
    QTabWidget *tabs = f->tabWidget_PULSA2_868_r_10;
    if (role == SlaveTab || role == MasterTab)
        tabs->setCurrentIndex(role);
    // No tab shows roles 2 and 3: the tab in view shows this device's bytes, so
    // that an edit there moves only what the user changed.
    switch (tabs->currentIndex()) {
    case SlaveTab:
        f->widget_radioParameter_Slave_PULSA2_868_r_10->setParameters(image[RadioCode], channel, image[ModemAddress],
                                                                      image[RemoteAddress]);
        m_slaveModem.show(image[ModemAddress]);
        break;
    case MasterTab:
        m_masterRemote.show(image[RemoteAddress]);
        m_masterModem.show(image[ModemAddress]);
        f->widget_radioParameter_Master_PULSA2_868_r_10->setParameters(image[RadioCode], channel, image[ModemAddress],
                                                                       image[RemoteAddress]);
        m_input1->decode(image[Inputs] & 0x0F);
        m_input2->decode(image[Inputs] >> 4);
        // For roles 2 and 3 the counter labels keep their text: bytes 20 to 27 are taken as
        // counters only from a master.
        if (role == MasterTab) {
            showCounter(f->label_index_compteur1_Master_PULSA2_868_r_10, counter(image, Counter1));
            showCounter(f->label_index_compteur2_Master_PULSA2_868_r_10, counter(image, Counter2));
        }
        break;
    default:
        break;
    }
    if (role == SlaveTab || role == MasterTab)
        return;
    // With the slave tab in view the switch decoded no input, so the edge codes of role 3 are
    // taken here.
    if (role == 3) {
        m_input1->decodeEdge(image[Inputs] & 0x0F);
        m_input2->decodeEdge(image[Inputs] >> 4);
    }
    // The device's settings go back as read until the user picks a tab or edits
    // the one in view.
    m_unshownRole->hold();
}

QString OldPulsa868Page::encode(quint8 *image)
{
    Ui::MainWindowOld *f = m_window->form();
    const QByteArray &read = m_window->pageCycle()->configuration();
    // Nothing edited since the read: the device's settings go back as they are.
    if (m_unshownRole->isHeld() && read.size() > LastConfigurationByte) {
        // The copy covers the options, inputs, time, radio and address bytes, 10 to 19 inclusive.
        // The reading time is not checked, so a value the widgets cannot express still goes back.
        for (int at = Options; at <= LastConfigurationByte; ++at)
            image[at] = quint8(read.at(at));
        return QString();
    }
    // Anything but the master tab is written as a slave, and the reading time is not checked. A
    // device read as a master and written as a slave gets 0 for the time and remote address,
    // because keepSlaveBytes() then copies nothing.
    if (f->tabWidget_PULSA2_868_r_10->currentIndex() != MasterTab) {
        image[Options] = 0;
        image[Inputs] = SlaveInputs;
        keepSlaveBytes(image, read);
        image[ModemAddress] = m_slaveModem.byte();
        putRadio(image, f->widget_radioParameter_Slave_PULSA2_868_r_10);
        return QString();
    }
    const Period::Value period = m_period->value();
    const QString refusal = Period::englishRefusal(period);
    if (!refusal.isEmpty())
        return refusal;
    image[Options] = MasterTab;
    image[RemoteAddress] = m_masterRemote.byte();
    image[ModemAddress] = m_masterModem.byte();
    putRadio(image, f->widget_radioParameter_Master_PULSA2_868_r_10);
    image[PeriodHours] = period.hours;
    image[PeriodMinutes] = period.minutes;
    image[Inputs] = quint8(m_input1->encode() | (m_input2->encode() << 4));
    return QString();
}

void OldPulsa868Page::restored(bool accepted)
{
    if (!accepted)
        return;
    Ui::MainWindowOld *f = m_window->form();
    // The factory values, shown as the next write will send them.
    for (Wdradio *radio : {f->widget_radioParameter_Slave_PULSA2_868_r_10, f->widget_radioParameter_Master_PULSA2_868_r_10})
        radio->setParameters(Factory.code, Factory.channel, Factory.modem, Factory.remote);
    // Bytes read before the restore must not win over the values set below, so the holds end
    // first.
    dropHeld();
    f->spinBox_adressModem_Slave_PULSA2_868_r_10->setValue(Factory.modem);
    f->label_index_compteur1_Master_PULSA2_868_r_10->setText(QStringLiteral("0"));
    f->label_index_compteur2_Master_PULSA2_868_r_10->setText(QStringLiteral("0"));
    f->spinBox_adressRemote_Master_PULSA2_868_r_10->setValue(Factory.remote);
    f->spinBox_adressModem_Master_PULSA2_868_r_10->setValue(FactoryMasterModem);
}
