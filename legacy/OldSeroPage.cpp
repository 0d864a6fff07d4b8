#include "legacy/OldSeroPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include <array>
#include <initializer_list>

#include "legacy/MainWindowOld.h"
#include "legacy/OldEditWatch.h"
#include "legacy/OldSerialChoices.h"
#include "legacy/OldUnshownMode.h"
#include "legacy/forms/MainWindowOldForm.h"
#include "legacy/radio/Wdradio.h"
#include "link/LogCategories.h"

using namespace OldSerialChoices;

namespace {

enum : int {
    ModeByte = 2,
    LastByte = 40,
    // Slave.
    SlaveAddress = 3,
    SlaveInterface = 4,
    SlaveBaud = 5,
    SlaveRadioCode = 6,
    SlaveChannel = 7,
    SlaveRemote = 12,
    // Bridge.
    BridgeMode = 3,
    BridgeInterface = 4,
    BridgeBaud = 5,
    BridgeRadioCode = 6,
    BridgeChannel = 7,
    BridgeModem = 11,
    BridgeRemote = 12,
    BridgeEnergy = 13,
    BridgeDataBits = 14,
    BridgeParity = 15,
    BridgeStopBits = 16,
    // Master.
    MasterInterface = 3,
    MasterBaud = 4,
    MasterHours = 5,
    MasterMinutes = 6,
    MasterTimeout = 7,
    FirstFrame = 8,
    MasterFunction = 32,
    // Firmware information.
    SigfoxId = 2,
    VersionText = 7,
};

constexpr int Frames = 6;
constexpr int FrameBytes = 4;
// The baud-rate code of the first list entry.
constexpr int BaudCodeBase = 2;
constexpr int DefaultBaudIndex = 2;
constexpr quint8 SevenDataBits = 7;
constexpr quint8 OddParity = 1;
constexpr quint8 EvenParity = 3;
constexpr quint8 TwoStopBits = 2;
// The firmware versions that open a feature, compared as the device's 32-bit floats.
constexpr float EnergySavingVersion = 1.5f;
constexpr float MasterVersion = 1.6f;
constexpr float RS232FormatVersion = 1.9f;
constexpr float FunctionVersion = 2.3f;
constexpr float RS485ParityVersion = 2.4f;
constexpr quint32 NoSigfoxId = 0xFFFFFFFF;

constexpr int MasterTab = 0;
constexpr int SlaveTab = 1;
constexpr int BridgeTab = 2;

constexpr int EightBits = 1;
constexpr int NoParity = 2;
constexpr int OneStopBit = 0;

int modeOfTab(int tab)
{
    return tab == SlaveTab ? OldSeroPage::Slave : tab == BridgeTab ? OldSeroPage::Bridge : OldSeroPage::Master;
}

// Empties a combo and fills it, at most maxCount entries of which visible show at once.
void fill(QComboBox *combo, const QStringList &items, int maxCount, int visible, int index)
{
    combo->clear();
    combo->setMaxCount(maxCount);
    if (visible > 0)
        combo->setMaxVisibleItems(visible);
    combo->addItems(items);
    combo->setCurrentIndex(index);
}

// A device byte selects its entry, or none when the list has no such entry.
void select(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// Which of some exclusive buttons is checked, as its position; the count when none.
int checkedOf(std::initializer_list<const QAbstractButton *> buttons)
{
    int i = 0;
    for (const QAbstractButton *b : buttons) {
        if (b->isChecked())
            return i;
        ++i;
    }
    return i;
}

struct FrameRow
{
    QCheckBox *check;
    QSpinBox *device;
    QSpinBox *registerNumber;
    QSpinBox *length;
};

std::array<FrameRow, Frames> frameRows(Ui::MainWindowOld *f)
{
    return {{
        {f->checkBox_Frame1_Master_ORQ_SERO_r00, f->spinBox_Device1_Master_ORQ_SERO_r00,
         f->spinBox_Register1_Master_ORQ_SERO_r00, f->spinBox_Length1_Master_ORQ_SERO_r00},
        {f->checkBox_Frame2_Master_ORQ_SERO_r00, f->spinBox_Device2_Master_ORQ_SERO_r00,
         f->spinBox_Register2_Master_ORQ_SERO_r00, f->spinBox_Length2_Master_ORQ_SERO_r00},
        {f->checkBox_Frame3_Master_ORQ_SERO_r00, f->spinBox_Device3_Master_ORQ_SERO_r00,
         f->spinBox_Register3_Master_ORQ_SERO_r00, f->spinBox_Length3_Master_ORQ_SERO_r00},
        {f->checkBox_Frame4_Master_ORQ_SERO_r00, f->spinBox_Device4_Master_ORQ_SERO_r00,
         f->spinBox_Register4_Master_ORQ_SERO_r00, f->spinBox_Length4_Master_ORQ_SERO_r00},
        {f->checkBox_Frame5_Master_ORQ_SERO_r00, f->spinBox_Device5_Master_ORQ_SERO_r00,
         f->spinBox_Register5_Master_ORQ_SERO_r00, f->spinBox_Length5_Master_ORQ_SERO_r00},
        {f->checkBox_Frame6_Master_ORQ_SERO_r00, f->spinBox_Device6_Master_ORQ_SERO_r00,
         f->spinBox_Register6_Master_ORQ_SERO_r00, f->spinBox_Length6_Master_ORQ_SERO_r00},
    }};
}

} // namespace

OldSeroPage::OldSeroPage(MainWindowOld *window) : OldModelPage(window, Live::None)
{
    Ui::MainWindowOld *f = window->form();
    m_page.place(f->page_ORQ_SERO_r00, Reports, {f->tabWidget_ORQ_SERO_r00}, f->progressBar_Configurer_ORQ_SERO_r00,
                 f->pushButton_Configurer_ORQ_SERO_r00, f->label_Resultat_configurer_ORQ_SERO_r00);
    m_page.clock = false;
    // After an accepted write a field that sent its controls' value, not the
    // bytes read, holds nothing the device holds: it is the mode the write was
    // built from that counts, not the tab the user went to while it waited.
    m_page.written = [this](bool accepted) {
        if (!accepted || m_builtMode < 0)
            return;
        for (Field &field : m_fields[m_builtMode]) {
            if (!field.sentHeld)
                field.held = false;
        }
    };

    connect(f->pushButton_Configurer_ORQ_SERO_r00, &QPushButton::clicked, this, &OldSeroPage::write);
    connect(f->pushButton_DefaultConfiguration_ORQ_SERO_r00, &QPushButton::clicked, this,
            &OldSeroPage::restoreDefaults);
    connect(f->tabWidget_ORQ_SERO_r00, &QTabWidget::currentChanged, this, &OldSeroPage::tabChanged);
    m_unshownMode = new OldUnshownMode(f->tabWidget_ORQ_SERO_r00, this);
    m_unshownMode->setRefusal([this](int tab) { return tab == MasterTab && !m_masterAllowed; });
    connect(f->radioButton_RS232_Bridge_ORQ_SERO_r00, &QRadioButton::toggled, this,
            &OldSeroPage::rs232BridgeToggled);
    connect(f->comboBox_databit_Bridge_ORQ_SERO_r00, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OldSeroPage::dataBitsChanged);
    const auto rows = frameRows(f);
    for (int n = 0; n < Frames; ++n)
        connect(rows[size_t(n)].check, &QCheckBox::toggled, this, [this, n](bool on) { frameToggled(n + 1, on); });
    // Energy saving keeps the radio out of the NEB compatibility mode; a click only,
    // the read sets the check box itself.
    Wdradio *bridgeRadio = f->wdradio_Bridge_ORQ_SERO_r00;
    connect(f->radioButton_mod_low_power_disable_Bridge_ORQ_SERO_r00, &QRadioButton::clicked, this,
            [bridgeRadio] { bridgeRadio->setCompatibilityEnabled(true); });
    for (QRadioButton *saving : {f->radioButton_mod_low_power_master_Bridge_ORQ_SERO_r00,
                                 f->radioButton_mod_low_power_slave_Bridge_ORQ_SERO_r00})
        connect(saving, &QRadioButton::clicked, this, [bridgeRadio] { bridgeRadio->setCompatibilityEnabled(false); });

    buildFields();
}

void OldSeroPage::buildFields()
{
    Ui::MainWindowOld *f = m_window->form();
    auto spin = [](QSpinBox *box) { return [box] { return box->value(); }; };
    auto index = [](QComboBox *combo) { return [combo] { return combo->currentIndex(); }; };
    auto serial = [](QRadioButton *rs232, QRadioButton *rs485) {
        return Field{0, 1, [rs232, rs485] { return checkedOf({rs232, rs485}); },
                     [rs232] { return rs232->isChecked() ? 0 : 1; }};
    };
    auto baud = [index](QComboBox *combo) {
        return Field{0, 1, index(combo), [combo] { return qMax(0, combo->currentIndex()) + BaudCodeBase; }};
    };
    auto at = [](int byte, Field field) {
        field.at = byte;
        return field;
    };

    QSpinBox *address = f->spinBox_addressModem_Slave_ORQ_SERO_r00;
    m_fields[Slave] = {
        {SlaveAddress, 1, spin(address), spin(address)},
        at(SlaveInterface, serial(f->radioButton_RS232_Slave_ORQ_SERO_r00, f->radioButton_RS485_Slave_ORQ_SERO_r00)),
        at(SlaveBaud, baud(f->comboBox_baudrate_Slave_ORQ_SERO_r00)),
    };

    QRadioButton *sigfox = f->radioButton_modeSigfox_Bridge_ORQ_SERO_r00;
    QRadioButton *local = f->radioButton_modeLocal_Bridge_ORQ_SERO_r00;
    QRadioButton *advanced = f->radioButton_modeLocal_Bridge_Advancd_ORQ_SERO_r00;
    QRadioButton *disable = f->radioButton_mod_low_power_disable_Bridge_ORQ_SERO_r00;
    QRadioButton *master = f->radioButton_mod_low_power_master_Bridge_ORQ_SERO_r00;
    QRadioButton *slave = f->radioButton_mod_low_power_slave_Bridge_ORQ_SERO_r00;
    QComboBox *dataBits = f->comboBox_databit_Bridge_ORQ_SERO_r00;
    QComboBox *parity = f->comboBox_parity_Bridge_ORQ_SERO_r00;
    QComboBox *stopBits = f->comboBox_stopbit_Bridge_ORQ_SERO_r00;
    m_fields[Bridge] = {
        {BridgeMode, 1, [=] { return checkedOf({sigfox, local, advanced}); },
         [=] { return local->isChecked() ? 1 : advanced->isChecked() ? 2 : 0; }},
        at(BridgeInterface, serial(f->radioButton_RS232_Bridge_ORQ_SERO_r00, f->radioButton_RS485_Bridge_ORQ_SERO_r00)),
        at(BridgeBaud, baud(f->comboBox_baudrate_Bridge_ORQ_SERO_r00)),
        // The master code is 2 although "Master" stands before "Slave".
        {BridgeEnergy, 1, [=] { return checkedOf({disable, master, slave}); },
         [=] { return disable->isChecked() ? 0 : master->isChecked() ? 2 : slave->isChecked() ? 1 : 0; }},
        {BridgeDataBits, 1, index(dataBits), [dataBits] { return dataBits->currentIndex() == 0 ? SevenDataBits : 0; }},
        // The list changes with the data bits: its length is part of what it shows.
        {BridgeParity, 1, [parity] { return parity->currentIndex() + 100 * parity->count(); },
         [parity] {
             const int i = parity->currentIndex();
             return i == 0 ? OddParity : i == 1 ? EvenParity : 0;
         }},
        {BridgeStopBits, 1, index(stopBits), [stopBits] { return stopBits->currentIndex() == 1 ? TwoStopBits : 1; }},
    };

    QComboBox *hours = f->comboBox_Heur_Master_ORQ_SERO_r00;
    QComboBox *minutes = f->comboBox_Min_Master_ORQ_SERO_r00;
    QDoubleSpinBox *timeout = f->doubleSpinBox_Timeout_Master_ORQ_SERO_r00;
    QComboBox *function = f->comboBox_codeFunction_Master_ORQ_SERO_r00;
    // Tenths of a second, rounded: 2.3 s is 23.
    auto tenths = [timeout] { return qRound(timeout->value() * 10.0); };
    m_fields[Master] = {
        at(MasterInterface, serial(f->radioButton_RS232_Master_ORQ_SERO_r00, f->radioButton_RS485_Master_ORQ_SERO_r00)),
        at(MasterBaud, baud(f->comboBox_baudrate_Master_ORQ_SERO_r00)),
        {MasterHours, 1, index(hours), [hours] { return qMax(0, hours->currentIndex()); }},
        {MasterMinutes, 1, index(minutes), [minutes] { return (qMax(0, minutes->currentIndex()) + 1) * 10; }},
        {MasterTimeout, 1, tenths, tenths},
        {MasterFunction, 1, index(function), [function] { return qMax(0, function->currentIndex()); }},
    };
    const auto rows = frameRows(f);
    for (int n = 0; n < Frames; ++n) {
        const FrameRow row = rows[size_t(n)];
        const int first = FirstFrame + FrameBytes * n;
        // A frame not in use sends device 0.
        auto device = [row] { return row.check->isChecked() ? row.device->value() : 0; };
        m_fields[Master] << Field{first, 1, device, device}
                         << Field{first + 1, 2, spin(row.registerNumber), spin(row.registerNumber)}
                         << Field{first + 3, 1, spin(row.length), spin(row.length)};
    }
}

void OldSeroPage::enable(bool on)
{
    Ui::MainWindowOld *f = m_window->form();
    if (!on) {
        m_masterAllowed = false;
        if (m_infoTimer) {
            m_infoTimer->stop();
            m_infoTimer->deleteLater();
        }
        m_infoTimer = nullptr;
        OldModelPage::enable(false);
        f->label_Logo->show();
        return;
    }
    qCDebug(lcLegacy) << "reading the SERO configuration";
    OldModelPage::enable(true);
}

void OldSeroPage::setUp()
{
    Ui::MainWindowOld *f = m_window->form();
    m_masterAllowed = false;
    m_unshownMode->drop();
    m_read.clear();
    for (QList<Field> &fields : m_fields) {
        for (Field &field : fields)
            field.held = false;
    }
    f->tabWidget_ORQ_SERO_r00->hide();
    f->label_Logo->hide();

    // The radio panels start again as built: nothing of an earlier read stays in them.
    for (Wdradio *radio : {f->wdradio_Slave_ORQ_SERO_r00, f->wdradio_Bridge_ORQ_SERO_r00})
        radio->setParameters(1, 522, 0, 255);

    // Slave.
    f->radioButton_RS232_Slave_ORQ_SERO_r00->setChecked(true);
    m_version = 0;
    f->spinBox_addressModem_Slave_ORQ_SERO_r00->setRange(1, 240);
    f->spinBox_addressModem_Slave_ORQ_SERO_r00->setValue(1);
    fill(f->comboBox_baudrate_Slave_ORQ_SERO_r00, BaudItems, BaudItems.size(), 4, DefaultBaudIndex);
    f->wdradio_Slave_ORQ_SERO_r00->hideAddressFields(true, true);

    // Master.
    f->radioButton_RS232_Master_ORQ_SERO_r00->setChecked(true);
    fill(f->comboBox_baudrate_Master_ORQ_SERO_r00, BaudItems, BaudItems.size(), 4, DefaultBaudIndex);
    QStringList hours;
    for (int h = 0; h <= 23; ++h)
        hours << QString::number(h);
    fill(f->comboBox_Heur_Master_ORQ_SERO_r00, hours, 25, 6, 0);
    fill(f->comboBox_Min_Master_ORQ_SERO_r00, {"10", "20", "30", "40", "50", "60"}, 6, 6, 0);
    QDoubleSpinBox *timeout = f->doubleSpinBox_Timeout_Master_ORQ_SERO_r00;
    timeout->setRange(0.1, 25.0);
    timeout->setSingleStep(0.1);
    timeout->setValue(0.1);

    // Frames: the check boxes first, since unchecking one resets the next.
    const auto rows = frameRows(f);
    rows[0].check->setChecked(true);
    for (int n = 1; n < Frames; ++n)
        rows[size_t(n)].check->setChecked(false);
    rows[1].check->setEnabled(true);
    for (int n = 2; n < Frames; ++n)
        rows[size_t(n)].check->setEnabled(false);
    for (int n = 0; n < Frames; ++n) {
        const FrameRow &row = rows[size_t(n)];
        row.device->setRange(1, 255);
        row.device->setValue(1);
        row.registerNumber->setRange(0, 65535);
        row.registerNumber->setValue(0);
        row.length->setRange(1, 4);
        row.length->setValue(1);
        for (QSpinBox *box : {row.device, row.registerNumber, row.length}) {
            box->setSingleStep(1);
            box->setEnabled(n == 0);
        }
    }
    fill(f->comboBox_codeFunction_Master_ORQ_SERO_r00, FunctionItems, FunctionItems.size(), -1, 0);
    f->comboBox_codeFunction_Master_ORQ_SERO_r00->setEnabled(false);
    m_formatAllowed = false;

    // Bridge. Filling the data bits rebuilds the parity list: the end state is what counts.
    f->radioButton_RS232_Bridge_ORQ_SERO_r00->setChecked(true);
    f->radioButton_modeLocal_Bridge_ORQ_SERO_r00->setChecked(true);
    // No energy saving, as a write from this tab sends it until a read shows another.
    f->radioButton_mod_low_power_disable_Bridge_ORQ_SERO_r00->setChecked(true);
    fill(f->comboBox_baudrate_Bridge_ORQ_SERO_r00, BaudItems, BaudItems.size(), 4, DefaultBaudIndex);
    fill(f->comboBox_databit_Bridge_ORQ_SERO_r00, DataBitItems, DataBitItems.size(), -1, EightBits);
    fill(f->comboBox_parity_Bridge_ORQ_SERO_r00, ParityItems, ParityItems.size(), -1, NoParity);
    fill(f->comboBox_stopbit_Bridge_ORQ_SERO_r00, StopBitItems, StopBitItems.size(), -1, OneStopBit);

    m_lastTab = f->tabWidget_ORQ_SERO_r00->currentIndex();
    f->label_Resultat_configurer_ORQ_SERO_r00->clear();
    f->progressBar_Configurer_ORQ_SERO_r00->setValue(0);
    f->wdradio_Bridge_ORQ_SERO_r00->setCompatibilityEnabled(true);
    f->pushButton_Configurer_ORQ_SERO_r00->setEnabled(true);
    f->pushButton_DefaultConfiguration_ORQ_SERO_r00->setEnabled(true);

    f->radioButton_modeSigfox_Bridge_ORQ_SERO_r00->setEnabled(false);
    f->comboBox_databit_Bridge_ORQ_SERO_r00->setEnabled(false);
    f->comboBox_parity_Bridge_ORQ_SERO_r00->setEnabled(false);
    f->comboBox_stopbit_Bridge_ORQ_SERO_r00->setEnabled(false);
    f->groupBox_3_lowPoweMod_ORQ_SERO_r00->setEnabled(false);

    if (m_infoTimer) {
        m_infoTimer->stop();
        m_infoTimer->deleteLater();
    }
    m_infoTimer = new QTimer(this);
    m_infoTimer->setTimerType(Qt::PreciseTimer);
    connect(m_infoTimer, &QTimer::timeout, this, &OldSeroPage::readInformation);
    m_infoTimer->start(InformationIntervalMs);
}

void OldSeroPage::decode(const quint8 *image)
{
    Ui::MainWindowOld *f = m_window->form();
    QTabWidget *tabs = f->tabWidget_ORQ_SERO_r00;
    const int mode = image[ModeByte];
    m_read = m_window->pageCycle()->configuration();
    switch (mode) {
    case Slave:
        tabs->setCurrentIndex(SlaveTab);
        break;
    case Bridge:
        tabs->setCurrentIndex(BridgeTab);
        break;
    case Master:
        m_masterAllowed = true;
        tabs->setCurrentIndex(MasterTab);
        break;
    default: {
        // A mode no tab shows: the device's image goes back as read unless the
        // user picks a tab or edits the one in view. That tab still shows this
        // device's bytes, so that an edit moves only what the user changed.
        qCDebug(lcLegacy) << "SERO operating mode" << mode << "has no tab";
        const int shown = modeOfTab(tabs->currentIndex());
        decodeLayout(shown, image);
        holdFields(shown);
        m_unshownMode->hold();
        return;
    }
    }
    decodeLayout(mode, image);
    holdFields(mode);
    m_lastTab = tabs->currentIndex();
}

void OldSeroPage::decodeLayout(int mode, const quint8 *image)
{
    Ui::MainWindowOld *f = m_window->form();
    switch (mode) {
    case Slave: {
        f->spinBox_addressModem_Slave_ORQ_SERO_r00->setValue(image[SlaveAddress]);
        select(f->comboBox_baudrate_Slave_ORQ_SERO_r00, image[SlaveBaud] - BaudCodeBase);
        if (image[SlaveInterface] == 0)
            f->radioButton_RS232_Slave_ORQ_SERO_r00->setChecked(true);
        else
            f->radioButton_RS485_Slave_ORQ_SERO_r00->setChecked(true);
        f->wdradio_Slave_ORQ_SERO_r00->setParameters(image[SlaveRadioCode],
                                                     image[SlaveChannel] * 256 + image[SlaveChannel + 1], 0, 255);
        break;
    }
    case Bridge: {
        m_formatAllowed = false;
        QRadioButton *sigfox = f->radioButton_modeSigfox_Bridge_ORQ_SERO_r00;
        Wdradio *radio = f->wdradio_Bridge_ORQ_SERO_r00;
        sigfox->setEnabled(false);
        switch (image[BridgeMode]) {
        case 0:
            sigfox->setChecked(true);
            sigfox->setEnabled(true);
            radio->setCompatibilityEnabled(true);
            break;
        case 1:
            f->radioButton_modeLocal_Bridge_ORQ_SERO_r00->setChecked(true);
            radio->setCompatibilityEnabled(false);
            break;
        case 2:
            f->radioButton_modeLocal_Bridge_Advancd_ORQ_SERO_r00->setChecked(true);
            radio->setCompatibilityEnabled(false);
            break;
        default:
            break;
        }
        switch (image[BridgeEnergy]) {
        case 0:
            f->radioButton_mod_low_power_disable_Bridge_ORQ_SERO_r00->setChecked(true);
            radio->setCompatibilityEnabled(true);
            break;
        case 2:
            f->radioButton_mod_low_power_master_Bridge_ORQ_SERO_r00->setChecked(true);
            f->groupBox_3_lowPoweMod_ORQ_SERO_r00->setEnabled(true);
            break;
        case 1:
            f->radioButton_mod_low_power_slave_Bridge_ORQ_SERO_r00->setChecked(true);
            f->groupBox_3_lowPoweMod_ORQ_SERO_r00->setEnabled(true);
            break;
        default:
            break;
        }
        if (image[BridgeInterface] == 0)
            f->radioButton_RS232_Bridge_ORQ_SERO_r00->setChecked(true);
        else
            f->radioButton_RS485_Bridge_ORQ_SERO_r00->setChecked(true);
        select(f->comboBox_baudrate_Bridge_ORQ_SERO_r00, image[BridgeBaud] - BaudCodeBase);
        // The data bits first: they rebuild the parity list.
        f->comboBox_databit_Bridge_ORQ_SERO_r00->setCurrentIndex(image[BridgeDataBits] == SevenDataBits ? 0 : 1);
        const quint8 parity = image[BridgeParity];
        select(f->comboBox_parity_Bridge_ORQ_SERO_r00, parity == OddParity ? 0 : parity == EvenParity ? 1 : 2);
        f->comboBox_stopbit_Bridge_ORQ_SERO_r00->setCurrentIndex(image[BridgeStopBits] == TwoStopBits ? 1 : 0);
        radio->setParameters(image[BridgeRadioCode], image[BridgeChannel] * 256 + image[BridgeChannel + 1],
                             image[BridgeModem], image[BridgeRemote]);
        break;
    }
    case Master: {
        f->comboBox_codeFunction_Master_ORQ_SERO_r00->setCurrentIndex(image[MasterFunction] & 1);
        if (image[MasterInterface] == 0)
            f->radioButton_RS232_Master_ORQ_SERO_r00->setChecked(true);
        else
            f->radioButton_RS485_Master_ORQ_SERO_r00->setChecked(true);
        select(f->comboBox_baudrate_Master_ORQ_SERO_r00, image[MasterBaud] - BaudCodeBase);
        select(f->comboBox_Heur_Master_ORQ_SERO_r00, image[MasterHours]);
        // Bytes 0 to 9 give -1: no entry.
        select(f->comboBox_Min_Master_ORQ_SERO_r00, image[MasterMinutes] / 10 - 1);
        f->doubleSpinBox_Timeout_Master_ORQ_SERO_r00->setValue(image[MasterTimeout] / 10.0);
        // In ascending order: each check box runs the frame chain.
        const auto rows = frameRows(f);
        for (int n = 0; n < Frames; ++n) {
            const FrameRow &row = rows[size_t(n)];
            const int b = FirstFrame + FrameBytes * n;
            if (n > 0)
                row.check->setChecked(image[b] != 0);
            if (n == 0 || image[b] != 0)
                row.device->setValue(image[b]);
            row.registerNumber->setValue(image[b + 1] + 256 * image[b + 2]);
            row.length->setValue(image[b + 3]);
        }
        break;
    }
    default:
        break;
    }
}

void OldSeroPage::holdFields(int mode)
{
    for (Field &field : m_fields[mode]) {
        field.shown = field.shows();
        field.held = true;
    }
}

QString OldSeroPage::encode(quint8 *image)
{
    Ui::MainWindowOld *f = m_window->form();
    const QByteArray &kept = m_window->pageCycle()->configuration();
    m_builtMode = -1;
    if (m_unshownMode->isHeld() && kept.size() > LastByte) {
        for (int at = ModeByte; at <= LastByte; ++at)
            image[at] = quint8(kept.at(at));
        return QString();
    }
    const int mode = modeOfTab(f->tabWidget_ORQ_SERO_r00->currentIndex());
    m_builtMode = mode;
    image[ModeByte] = quint8(mode);
    for (Field &field : m_fields[mode]) {
        field.sentHeld = field.held && field.shows() == field.shown && m_read.size() >= field.at + field.width;
        if (field.sentHeld) {
            for (int i = 0; i < field.width; ++i)
                image[field.at + i] = quint8(m_read.at(field.at + i));
            continue;
        }
        const int value = field.value();
        image[field.at] = quint8(value & 0xFF);
        if (field.width == 2)
            image[field.at + 1] = quint8((value >> 8) & 0xFF);
    }

    // The radio panel keeps the device's rate code and channel it cannot show.
    const Wdradio *radio = nullptr;
    int code = ModeByte;
    switch (mode) {
    case Slave:
        radio = f->wdradio_Slave_ORQ_SERO_r00;
        code = SlaveRadioCode;
        // The slave's radio has no addresses: the device wants 0 and 255 here.
        image[SlaveRemote] = 255;
        break;
    case Bridge:
        radio = f->wdradio_Bridge_ORQ_SERO_r00;
        code = BridgeRadioCode;
        image[BridgeModem] = quint8(radio->modemAddress());
        image[BridgeRemote] = quint8(radio->remoteAddress());
        break;
    default:
        break;
    }
    if (radio) {
        image[code] = quint8(radio->radioCode());
        // The only big-endian field of the image.
        const int channel = radio->channel();
        image[code + 1] = quint8((channel >> 8) & 0xFF);
        image[code + 2] = quint8(channel & 0xFF);
    }
    return QString();
}

void OldSeroPage::write()
{
    // One exchange at a time: a click during the information read waits for its end,
    // unless the device still waits for the rest of a cut request: then it is refused
    // now, not sent once that rest is answered.
    if (m_informing) {
        if (!m_window->pageCycle()->refusedBehindCut()) {
            m_pendingWrite = true;
            m_clickedHold = m_window->pageCycle()->holdEdits();
        }
        return;
    }
    Ui::MainWindowOld *f = m_window->form();
    // One exchange at a time: no restore while the write waits for its answer.
    QPushButton *restore = f->pushButton_DefaultConfiguration_ORQ_SERO_r00;
    const bool restoreEnabled = restore->isEnabled();
    restore->setEnabled(false);
    QPointer<OldSeroPage> alive(this);
    m_window->pageCycle()->write();
    if (alive)
        restore->setEnabled(restoreEnabled);
}

void OldSeroPage::restoreDefaults()
{
    OldPageCycle *cycle = m_window->pageCycle();
    if (m_informing) {
        if (!cycle->refusedBehindCut()) {
            m_pendingRestore = true;
            m_clickedHold = cycle->holdEdits();
        }
        return;
    }
    // One exchange at a time: a write waits for its answer, or a request for a late reply.
    if (m_window->isBusy())
        return;
    // The page does not know the defaults: once the device took the restore it is
    // read again, as after attaching. Out of step, the acknowledge may be an
    // earlier request's: no restore is claimed and what the device holds is read.
    OldPageCycle::Command command;
    command.command = OldHidFrame::RestoreDefaults;
    command.button = m_window->form()->pushButton_DefaultConfiguration_ORQ_SERO_r00;
    command.withClock = false;
    command.done = [this](bool accepted) {
        if (accepted)
            enable(true);
    };
    cycle->run(command);
}

void OldSeroPage::readInformation()
{
    OldPageCycle *cycle = m_window->pageCycle();
    // A write waits for its answer, another request for its reply or a late one,
    // or this read runs already: the next tick tries again.
    if (m_window->isBusy() || m_informing)
        return;
    m_informing = true;
    QPointer<OldSeroPage> alive(this);
    // A device that never answers must not freeze the window: events go on
    // while the answer is awaited, within the read's time-out.
    const bool answered = cycle->requestAgreed(OldHidFrame::ReadMeasurement, true);
    if (!alive)
        return;
    m_informing = false;
    if (answered)
        showInformation(m_window->receiveImage());
    // Clicks that came meanwhile, once this read is over.
    if (m_pendingWrite || m_pendingRestore) {
        QTimer::singleShot(0, this, [this] {
            const bool restore = m_pendingRestore;
            const bool write = m_pendingWrite;
            m_pendingRestore = m_pendingWrite = false;
            // Let go once the operations took their own holds and ended.
            const std::shared_ptr<EditFreeze::Hold> clicked = std::move(m_clickedHold);
            if (write)
                this->write();
            if (restore)
                restoreDefaults();
        });
    }
}

void OldSeroPage::showInformation(const quint8 *image)
{
    Ui::MainWindowOld *f = m_window->form();
    // What the device tells changes controls; that is no edit of the user's.
    const QSignalBlocker quiet(m_unshownMode->edits());

    const quint32 id = quint32(image[SigfoxId]) | quint32(image[SigfoxId + 1]) << 8
                       | quint32(image[SigfoxId + 2]) << 16 | quint32(image[SigfoxId + 3]) << 24;
    const bool idValid = id != 0 && id != NoSigfoxId;
    if (idValid)
        f->radioButton_modeSigfox_Bridge_ORQ_SERO_r00->setEnabled(true);

    if (m_infoTimer) {
        m_infoTimer->stop();
        m_infoTimer->deleteLater();
    }
    m_infoTimer = nullptr;

    // The text ends at its first zero byte, at the latest with the image.
    QByteArray text;
    for (int at = VersionText; at <= LastByte && image[at] != 0; ++at)
        text.append(char(image[at]));
    const QString versionText = QString::fromLatin1(text);
    qCDebug(lcLegacy) << "Sigfox id:" << QString::number(id, 16) << "version:" << versionText;

    bool ok = false;
    m_version = versionText.toFloat(&ok);
    if (!ok)
        m_version = 0;

    QString status = QStringLiteral("sw:v") + versionText;
    if (idValid)
        status += QStringLiteral(" Sigfox id: 0x") + QString::number(id, 16);
    if (m_window->statusBar())
        m_window->statusBar()->showMessage(status);

    f->groupBox_3_lowPoweMod_ORQ_SERO_r00->setEnabled(ok && m_version >= EnergySavingVersion);
    m_masterAllowed = ok && m_version >= MasterVersion && id != 0;
    m_formatAllowed = ok && m_version >= MasterVersion;
    if (ok && m_version >= RS232FormatVersion && f->radioButton_RS232_Bridge_ORQ_SERO_r00->isChecked()) {
        bridgeFormat(true, true);
    } else if (ok && m_version >= RS485ParityVersion && f->radioButton_RS485_Bridge_ORQ_SERO_r00->isChecked()) {
        // Eight data bits rebuild the parity list; the parity chosen stays, and
        // one the device holds still goes back as read.
        QComboBox *parity = f->comboBox_parity_Bridge_ORQ_SERO_r00;
        Field *parityField = nullptr;
        for (Field &field : m_fields[Bridge]) {
            if (field.at == BridgeParity)
                parityField = &field;
        }
        const bool parityKept = parityField && parityField->held && parityField->shows() == parityField->shown;
        const int parityIndex = parity->currentIndex();
        f->comboBox_databit_Bridge_ORQ_SERO_r00->setCurrentIndex(EightBits);
        f->comboBox_stopbit_Bridge_ORQ_SERO_r00->setCurrentIndex(OneStopBit);
        // Odd and even sit at the same places in both lists.
        parity->setCurrentIndex(parityIndex);
        if (parityKept)
            parityField->shown = parityField->shows();
        bridgeFormat(false, true);
    } else {
        fixBridgeFormat();
        bridgeFormat(false, false);
    }
    if (ok && m_version >= FunctionVersion)
        f->comboBox_codeFunction_Master_ORQ_SERO_r00->setEnabled(true);
}

void OldSeroPage::bridgeFormat(bool dataAndStop, bool parity)
{
    Ui::MainWindowOld *f = m_window->form();
    f->comboBox_databit_Bridge_ORQ_SERO_r00->setEnabled(dataAndStop);
    f->comboBox_parity_Bridge_ORQ_SERO_r00->setEnabled(parity);
    f->comboBox_stopbit_Bridge_ORQ_SERO_r00->setEnabled(dataAndStop);
}

void OldSeroPage::fixBridgeFormat()
{
    Ui::MainWindowOld *f = m_window->form();
    f->comboBox_databit_Bridge_ORQ_SERO_r00->setCurrentIndex(EightBits);
    f->comboBox_parity_Bridge_ORQ_SERO_r00->setCurrentIndex(NoParity);
    f->comboBox_stopbit_Bridge_ORQ_SERO_r00->setCurrentIndex(OneStopBit);
}

void OldSeroPage::tabChanged(int index)
{
    QTabWidget *tabs = m_window->form()->tabWidget_ORQ_SERO_r00;
    if (index == MasterTab && !m_masterAllowed) {
        // Going back runs this again with the tab accepted last; a refused
        // choice is no choice, and a mode no tab shows is still kept.
        const bool held = m_unshownMode->isHeld();
        tabs->setCurrentIndex(m_lastTab);
        if (held)
            m_unshownMode->hold();
        auto *box = new QMessageBox(m_window);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setIcon(QMessageBox::NoIcon);
        box->setWindowTitle(QString());
        box->setTextFormat(Qt::PlainText);
        box->setText(QStringLiteral("The master mode is not suported by your ORQ!"));
        box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box->setModal(true);
        box->show();
        return;
    }
    m_lastTab = tabs->currentIndex();
}

void OldSeroPage::rs232BridgeToggled(bool checked)
{
    if (checked && m_formatAllowed) {
        bridgeFormat(true, true);
        return;
    }
    fixBridgeFormat();
    // This rule compares the stored version widened to double: 2.4 passes.
    bridgeFormat(false, double(m_version) >= 2.4);
}

void OldSeroPage::dataBitsChanged(int index)
{
    QComboBox *parity = m_window->form()->comboBox_parity_Bridge_ORQ_SERO_r00;
    // Seven data bits always go with a parity bit.
    if (index != 0)
        fill(parity, ParityItems, ParityItems.size(), -1, NoParity);
    else
        fill(parity, ParityItems.mid(0, 2), 2, -1, 0);
}

void OldSeroPage::frameToggled(int frame, bool checked)
{
    const auto rows = frameRows(m_window->form());
    const FrameRow &row = rows[size_t(frame - 1)];
    if (frame == 1) {
        // Frame 1 is always in use.
        if (!checked) {
            row.check->setChecked(true);
            rows[1].check->setEnabled(true);
        }
        return;
    }
    for (QSpinBox *box : {row.device, row.registerNumber, row.length})
        box->setEnabled(checked);
    if (frame < Frames) {
        // Unchecking the next frame runs its own rule: every later frame is cleared.
        QCheckBox *next = rows[size_t(frame)].check;
        next->setChecked(false);
        next->setEnabled(checked);
    }
    if (!checked) {
        row.device->setValue(1);
        row.registerNumber->setValue(0);
        row.length->setValue(1);
    }
}
