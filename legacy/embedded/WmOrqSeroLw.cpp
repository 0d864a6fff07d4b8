/*
 * Moves serial, Modbus, frame and radio settings between form controls and a byte image. A read
 * forgets the old bytes, resets the controls with applyDefaults(), then applies the answer and
 * keeps it. A write goes through build(), which lists the combo boxes without a current item; such
 * a field passes only if the kept fields call it untouched, otherwise a warning stops the write.
 * The toggled slots chain the frame rows and fix the serial framing, and they also run when code
 * changes a control, so the order of assignments matters.
 */
#include "legacy/embedded/WmOrqSeroLw.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "legacy/OldSerialChoices.h"
#include "legacy/OldUnshownMode.h"
#include "link/LogCategories.h"
#include "ui_WmOrqSeroLw.h"

using namespace OldSerialChoices;

namespace {

// Offsets into the image. A frame takes four bytes: device, register low byte, register high byte,
// length. Frame 3 therefore starts at 12 + 4 * 2 = 20, and the 24 bytes before Otaa have room for
// six frames.
enum : int {
    WorkingMode = 2,
    SerialStandard = 3,
    SerialRate = 4,
    DataBits = 5,
    Parity = 6,
    StopBits = 7,
    SlaveAddress = 8,
    StatementHour = 9,
    StatementMinutes = 10,
    ModbusTimeout = 11,
    FrameFields = 12,
    Otaa = 36,
    ModbusFunction = 37,
    BridgeMode = 38,
    SpreadingFactor = 39,
    CodingRate = 40,
    LocalChannel = 41,
    LocalModem = 42,
    LocalRemote = 43,
    // Information answer.
    Version = 2,
    DeviceEui = 4,
};

constexpr int ImageBytes = OldHidFrame::imageSize(WmOrqSeroLw::Reports);
constexpr int BridgeTab = 2;
constexpr int LocalLoRa = 1;
constexpr int FirstSpreadingFactor = 7;
constexpr int MinuteStep = 5;
// The Bridge tab's fields as the form starts: SF9, 4/6, channel 18, addresses 0 and 255.
constexpr int StartSpreadingFactor = 2;
constexpr int StartCodingRate = 1;
constexpr int StartChannel = 18;
constexpr int StartModem = 0;
constexpr int StartRemote = 255;

QStringList hourItems()
{
    QStringList items;
    for (int h = 0; h <= 23; ++h)
        items << QString::number(h);
    return items;
}

// The list starts at 5, not 0, so index i stands for 5 * (i + 1): index 2 is 15 minutes.
QStringList minuteItems()
{
    QStringList items;
    for (int m = MinuteStep; m <= 60; m += MinuteStep)
        items << QString::number(m);
    return items;
}

void fill(QComboBox *combo, const QStringList &items, int current)
{
    // The lists are filled again on each read, so the old items go first.
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(current);
}

// A device value no item shows leaves the list without a current item.
void select(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void selectText(QComboBox *combo, const QString &text)
{
    combo->setCurrentIndex(combo->findText(text));
}

} // namespace

WmOrqSeroLw::WmOrqSeroLw(QWidget *parent) : OldEmbeddedPage(Reports, parent), ui(new Ui::WmOrqSeroLw)
{
    ui->setupUi(this);
    // Connected by hand: the slot's name does not contain comboBox_BridgeMode, so the connection
    // by name in setupUi() does not pair them.
    connect(ui->comboBox_BridgeMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &WmOrqSeroLw::on_comboBox_currentIndexChanged);

    OldKeptFields &kept = keptFields();
    // Compares list positions, not device codes. A code without an item shows as -1 after the
    // read, and as long as the list stays at -1 the field counts as untouched, so the unknown code
    // is not lost.
    auto index = [&kept](const QComboBox *combo, int at) {
        kept.addField(at, 1, [combo] { return combo->currentIndex(); });
    };
    auto spin = [&kept](const QSpinBox *box, int at, int size) {
        kept.addField(at, size, [box] { return box->value(); });
    };
    auto check = [&kept](const QAbstractButton *button, int at) {
        kept.addField(at, 1, [button] { return button->isChecked(); });
    };
    const QTabWidget *tabs = ui->tabWidget;
    m_unshownMode = new OldUnshownMode(ui->tabWidget, this);
    // A mode no tab shows goes back until a tab is chosen or the one in view edited.
    const OldUnshownMode *unshown = m_unshownMode;
    // The held state is compared as well because an unknown mode leaves the Bridge tab in view:
    // the tab index alone would not change if the user then settled on that same tab.
    kept.addField(WorkingMode, 1, [tabs, unshown] { return QVariantList{tabs->currentIndex(), unshown->isHeld()}; });
    check(ui->radioButton_RS485, SerialStandard);
    index(ui->comboBox_baudrate, SerialRate);
    index(ui->comboBox_databit, DataBits);
    index(ui->comboBox_parity, Parity);
    index(ui->comboBox_stopbit, StopBits);
    spin(ui->spinBox_addressModemSlave, SlaveAddress, 1);
    index(ui->comboBox_Heur_Master, StatementHour);
    index(ui->comboBox_Min_Master, StatementMinutes);
    const QDoubleSpinBox *timeout = ui->doubleSpinBox_Timeout_Master;
    kept.addField(ModbusTimeout, 1, [timeout] { return timeout->value(); });
    for (int f = 1; f <= Frames; ++f) {
        const FrameRow row = frame(f);
        const int at = FrameFields + 4 * (f - 1);
        // Both controls share one byte. Byte 0 shows as unchecked with device 1, byte 1 as checked
        // with device 1, so the device box alone could not tell an edit between them.
        kept.addField(at, 1, [row] { return QVariantList{row.check->isChecked(), row.device->value()}; });
        spin(row.registers, at + 1, 2);
        spin(row.length, at + 3, 1);
    }
    check(ui->checkBox_otaa, Otaa);
    index(ui->comboBox_codeFunction, ModbusFunction);
    index(ui->comboBox_BridgeMode, BridgeMode);
    index(ui->comboBox_SF, SpreadingFactor);
    index(ui->comboBox_CR, CodingRate);
    spin(ui->spinBox_Channel, LocalChannel, 1);
    spin(ui->spinBox_Modem, LocalModem, 1);
    spin(ui->spinBox_Remote, LocalRemote, 1);
}

WmOrqSeroLw::~WmOrqSeroLw()
{
    delete ui;
}

WmOrqSeroLw::FrameRow WmOrqSeroLw::frame(int f) const
{
    const QString n = QString::number(f);
    return {findChild<QCheckBox *>(QStringLiteral("checkBox_Frame%1_Master").arg(n)),
            findChild<QSpinBox *>(QStringLiteral("spinBox_Device%1_Master").arg(n)),
            findChild<QSpinBox *>(QStringLiteral("spinBox_Register%1_Master").arg(n)),
            findChild<QSpinBox *>(QStringLiteral("spinBox_Length%1_Master").arg(n))};
}

QLabel *WmOrqSeroLw::resultLabel() const
{
    return ui->label_Resultat_configurer;
}

void WmOrqSeroLw::applyDefaults()
{
    // Done before the lists are filled, because a change here runs the RS232 slot, which selects
    // framing items; fill() then has the last word.
    ui->radioButton_RS232->setChecked(true);
    fill(ui->comboBox_baudrate, BaudItems, BaudItems.indexOf("19200"));
    fill(ui->comboBox_databit, DataBitItems, 1);
    // Hidden, but build() still reads it, so it needs its items and a selection like the visible
    // lists.
    ui->comboBox_databit->hide();
    fill(ui->comboBox_parity, ParityItems, 2);
    ui->comboBox_parity->hide();
    fill(ui->comboBox_stopbit, StopBitItems, 0);
    ui->comboBox_stopbit->hide();
    ui->spinBox_addressModemSlave->setRange(1, 240);
    ui->spinBox_addressModemSlave->setValue(1);
    ui->checkBox_otaa->setChecked(true);
    // No default: only the device's answer chooses the function.
    fill(ui->comboBox_codeFunction, FunctionItems, -1);
    fill(ui->comboBox_Heur_Master, hourItems(), 0);
    fill(ui->comboBox_Min_Master, minuteItems(), 0);
    QDoubleSpinBox *timeout = ui->doubleSpinBox_Timeout_Master;
    timeout->setRange(0.1, 25.0);
    timeout->setSingleStep(0.1);
    timeout->setValue(0.1);

    frame(1).check->setChecked(true);
    frame(2).check->setChecked(false);
    frame(2).check->setEnabled(true);
    // Unchecking a box that was on also runs its toggled slot. A box already off emits nothing, so
    // its state is set here explicitly.
    for (int f = 3; f <= Frames; ++f) {
        frame(f).check->setChecked(false);
        frame(f).check->setEnabled(false);
    }
    for (int f = 1; f <= Frames; ++f) {
        const FrameRow row = frame(f);
        // The device range starts at 1 because 0 in the image means that the frame is off.
        row.device->setRange(1, 255);
        row.device->setSingleStep(1);
        row.device->setValue(1);
        row.registers->setRange(0, 65535);
        row.registers->setSingleStep(1);
        row.registers->setValue(0);
        row.length->setRange(1, 16);
        row.length->setSingleStep(1);
        row.length->setValue(1);
        for (QWidget *w : {static_cast<QWidget *>(row.device), static_cast<QWidget *>(row.registers),
                           static_cast<QWidget *>(row.length)})
            w->setEnabled(f == 1);
    }

    // The tab, the bridge mode and the local radio start as the form does: nothing of
    // an earlier device stays in view.
    ui->tabWidget->setCurrentIndex(BridgeTab);
    ui->comboBox_BridgeMode->setCurrentIndex(0);
    ui->comboBox_SF->setCurrentIndex(StartSpreadingFactor);
    ui->comboBox_CR->setCurrentIndex(StartCodingRate);
    ui->spinBox_Channel->setValue(StartChannel);
    ui->spinBox_Modem->setValue(StartModem);
    ui->spinBox_Remote->setValue(StartRemote);
    // Set directly, since the index slot does not run when the bridge mode was already 0.
    ui->groupBox_LocalModeParam->setEnabled(false);
    ui->groupBox_LoRaWanParam->setEnabled(true);
}

void WmOrqSeroLw::readConfiguration()
{
    if (!link() || refusedBehindCut())
        return;
    // Forgotten before the defaults go in: after a failed read, nothing may be compared with bytes
    // of an earlier one.
    keptFields().forget();
    m_unshownMode->drop();
    applyDefaults();
    qCDebug(lcLegacy) << "*** Lecture de la configuration SEROLW ***";
    quint8 answer[ImageSize];
    // A refused request's answer carries no configuration, and a page that could not
    // read its device writes nothing until a read succeeds.
    const bool whole = readImage(answer);
    // Asked for whether or not the read succeeded. It uses its own buffer, so answer stays intact
    // for the steps below.
    getInfo();
    if (!whole) {
        ui->label_Resultat_configurer->setText(QStringLiteral("Echec"));
        return;
    }
    applyConfiguration(answer);
    // The hold has to come before keep(), which records isHeld() as part of the working mode
    // field. Held afterwards, the mode would at once count as edited.
    if (answer[WorkingMode] >= ui->tabWidget->count())
        m_unshownMode->hold();
    keptFields().keep(answer, ImageBytes);
}

void WmOrqSeroLw::applyConfiguration(const quint8 *image)
{
    if (image[WorkingMode] < ui->tabWidget->count())
        ui->tabWidget->setCurrentIndex(image[WorkingMode]);
    // Comes before the framing lists: switching to RS485 runs the RS232 slot, which selects 8N1,
    // and the device's own codes must replace that. A zero byte needs no step, as applyDefaults()
    // has already chosen RS232.
    if (image[SerialStandard] != 0)
        ui->radioButton_RS485->setChecked(true);
    select(ui->comboBox_baudrate, image[SerialRate]);
    select(ui->comboBox_databit, image[DataBits]);
    select(ui->comboBox_parity, image[Parity]);
    select(ui->comboBox_stopbit, image[StopBits]);
    ui->spinBox_addressModemSlave->setValue(image[SlaveAddress]);
    select(ui->comboBox_Heur_Master, image[StatementHour]);
    // Truncated toward zero: bytes 1 to 4 show "5", 0 shows nothing.
    select(ui->comboBox_Min_Master, (int(image[StatementMinutes]) - MinuteStep) / MinuteStep);
    // Tenths of a second: 23 shows as 2.3. Byte 0 is clamped to the box's minimum of 0.1.
    ui->doubleSpinBox_Timeout_Master->setValue(image[ModbusTimeout] / 10.0);
    // The rows have to be loaded upwards. Checking frame f makes frameToggled() uncheck frame f +
    // 1, which the next pass then sets from the image; going downwards would wipe the row just
    // loaded.
    for (int f = 1; f <= Frames; ++f) {
        const FrameRow row = frame(f);
        const int at = FrameFields + 4 * (f - 1);
        // Frame 1 is always on.
        row.check->setChecked(f == 1 || image[at] != 0);
        row.device->setValue(image[at]);
        row.registers->setValue(image[at + 1] | image[at + 2] << 8);
        row.length->setValue(image[at + 3]);
    }
    ui->checkBox_otaa->setChecked(image[Otaa] != 0);
    select(ui->comboBox_codeFunction, image[ModbusFunction]);
    select(ui->comboBox_BridgeMode, image[BridgeMode]);
    // Spreading factor 9 selects index 2. A byte of 5 gives -2, which select() turns into no
    // current item.
    select(ui->comboBox_SF, image[SpreadingFactor] - FirstSpreadingFactor);
    select(ui->comboBox_CR, image[CodingRate] - 1);
    ui->spinBox_Channel->setValue(image[LocalChannel]);
    ui->spinBox_Modem->setValue(image[LocalModem]);
    ui->spinBox_Remote->setValue(image[LocalRemote]);
    // An unknown bridge mode leaves index -1, which the index slot ignores, so the groups are set
    // here and count it as not local.
    const bool local = ui->comboBox_BridgeMode->currentIndex() == LocalLoRa;
    ui->groupBox_LocalModeParam->setEnabled(local);
    ui->groupBox_LoRaWanParam->setEnabled(!local);
}

void WmOrqSeroLw::build(quint8 *image, QList<QPair<int, QString>> &unset) const
{
    // Writes step * index + offset: minutes at index 2 become 5 * 2 + 5 = 15, and a spreading
    // factor at index 2 becomes 9. Without a current item the byte keeps what the caller put
    // there, and its offset and name go into unset for the caller to judge.
    auto index = [&unset, image](const QComboBox *combo, int at, int offset, int step, const char *name) {
        const int i = combo->currentIndex();
        if (i < 0) {
            unset.append({at, QString::fromLatin1(name)});
            return;
        }
        image[at] = quint8(step * i + offset);
    };
    const bool bridgeTab = ui->tabWidget->currentIndex() == BridgeTab;
    image[WorkingMode] = quint8(ui->tabWidget->currentIndex());
    image[SerialStandard] = ui->radioButton_RS485->isChecked() ? 1 : 0;
    index(ui->comboBox_baudrate, SerialRate, 0, 1, "Serial rate");
    index(ui->comboBox_databit, DataBits, 0, 1, "Data bits");
    index(ui->comboBox_parity, Parity, 0, 1, "Parity");
    index(ui->comboBox_stopbit, StopBits, 0, 1, "Stop bits");
    image[SlaveAddress] = quint8(ui->spinBox_addressModemSlave->value());
    index(ui->comboBox_Heur_Master, StatementHour, 0, 1, "Statement hour");
    index(ui->comboBox_Min_Master, StatementMinutes, MinuteStep, MinuteStep, "Statement minutes");
    // Rounded: 2.3 s is 23 tenths, not the 22 that truncation gives.
    image[ModbusTimeout] = quint8(qBound(1, qRound(ui->doubleSpinBox_Timeout_Master->value() * 10), 250));
    for (int f = 1; f <= Frames; ++f) {
        const FrameRow row = frame(f);
        const int at = FrameFields + 4 * (f - 1);
        const int registers = row.registers->value();
        // An unchecked frame goes out as device 0, whatever its device box shows, while its
        // register and length are still written.
        image[at] = row.check->isChecked() ? quint8(row.device->value()) : 0;
        image[at + 1] = quint8(registers & 0xFF);
        image[at + 2] = quint8(registers >> 8);
        image[at + 3] = quint8(row.length->value());
    }
    image[Otaa] = ui->checkBox_otaa->isChecked() ? 1 : 0;
    index(ui->comboBox_codeFunction, ModbusFunction, 0, 1, "Code function");
    // Off the Bridge tab the byte is 0 and the list is not consulted, so an empty bridge list does
    // not stop a write in another mode.
    if (bridgeTab)
        index(ui->comboBox_BridgeMode, BridgeMode, 0, 1, "Bridge Mode");
    else
        image[BridgeMode] = 0;
    index(ui->comboBox_SF, SpreadingFactor, FirstSpreadingFactor, 1, "Spreading Factor");
    index(ui->comboBox_CR, CodingRate, 1, 1, "Coding Rate");
    image[LocalChannel] = quint8(ui->spinBox_Channel->value());
    image[LocalModem] = quint8(ui->spinBox_Modem->value());
    image[LocalRemote] = quint8(ui->spinBox_Remote->value());
}

void WmOrqSeroLw::on_pushButton_Configurer_clicked()
{
    if (!link() || isOperating() || refusedBehindCut() || refusedUnread())
        return;
    qCDebug(lcLegacy) << "*** Sauvegarde de la configuration ***";
    quint8 image[ImageSize] = {};
    QList<QPair<int, QString>> unset;
    build(image, unset);
    QStringList missing;
    // The offset recorded by build() is the key for untouched(). A list that was already empty
    // after the read passes, while one that lost its item since then is reported by name.
    for (const auto &field : unset) {
        if (!keptFields().untouched(field.first))
            missing << field.second;
    }
    QLabel *result = ui->label_Resultat_configurer;
    if (!missing.isEmpty()) {
        // A list without a value would go out as a code the device never had.
        result->setText(QStringLiteral("Echec"));
        const QString text = QStringLiteral("Configuration not written: no value chosen for\n\t")
                             + missing.join(QStringLiteral("\n\t"));
        // One warning at a time: while it is open the page waits for it.
        if (m_refusal) {
            m_refusal->setText(text);
            m_refusal->raise();
            return;
        }
        m_refusal = new QMessageBox(QMessageBox::Warning, QStringLiteral("Configuration invalide"), text,
                                    QMessageBox::Ok, this);
        m_refusal->setTextFormat(Qt::PlainText);
        m_refusal->setModal(true);
        // The next click tests m_refusal, so it has to read as null once the box has deleted
        // itself.
        m_refusal->setAttribute(Qt::WA_DeleteOnClose);
        // show() returns at once even for a modal box; the return below is what keeps the image
        // from being sent.
        m_refusal->show();
        return;
    }
    writeConfiguration(image, result, ui->progressBar_Configurer,
                       {ui->pushButton_DefaultConfiguration, ui->pushButton_Configurer});
}

void WmOrqSeroLw::on_pushButton_DefaultConfiguration_clicked()
{
    restoreDefaults(ui->label_Resultat_configurer);
}

void WmOrqSeroLw::getInfo()
{
    if (!link())
        return;
    quint8 answer[ImageSize];
    // The information answer's acknowledge byte means nothing.
    if (!askAgreed(OldHidFrame::ReadMeasurement, answer))
        return;
    // Low byte first, in hundredths: bytes 123 and 0 give 123, shown as 1.23.
    const int version = answer[Version] | answer[Version + 1] << 8;
    quint64 eui = 0;
    // Starts from the last byte, so the first one ends up lowest: bytes 01 to 08 give
    // 0x0807060504030201, shown as 807060504030201 because the number is printed without leading
    // zeros.
    for (int i = 7; i >= 0; --i)
        eui = eui << 8 | answer[DeviceEui + i];
    if (statusBar()) {
        statusBar()->showMessage(QStringLiteral("sw:v") + QString::number(version / 100.0, 'f', 2)
                                 + QStringLiteral("    devEui:") + QString::number(eui, 16));
    }
}

// Keeps the checked frames in an unbroken run. The next box is unchecked in both directions but
// can be ticked only while this frame is on. With frames 2 to 4 on, unchecking 2 unchecks 3, whose
// own slot then unchecks 4, and so on until a box that is already off emits no signal.
void WmOrqSeroLw::frameToggled(int f, bool checked)
{
    const FrameRow row = frame(f);
    for (QWidget *w : {static_cast<QWidget *>(row.device), static_cast<QWidget *>(row.registers),
                       static_cast<QWidget *>(row.length)})
        w->setEnabled(checked);
    if (f < Frames) {
        // Switching a frame off switches off every frame after it.
        QCheckBox *next = frame(f + 1).check;
        next->setChecked(false);
        next->setEnabled(checked);
    }
    // A frame switched off and on again starts from device 1, register 0 and length 1, not from
    // its earlier values.
    if (!checked) {
        row.device->setValue(1);
        row.registers->setValue(0);
        row.length->setValue(1);
    }
}

// Checking the box again re-enters this slot with true, which returns at once, so there is no
// loop.
void WmOrqSeroLw::on_checkBox_Frame1_Master_toggled(bool checked)
{
    if (checked)
        return;
    // Frame 1 is always polled.
    ui->checkBox_Frame1_Master->setChecked(true);
    ui->checkBox_Frame2_Master->setEnabled(true);
}

void WmOrqSeroLw::on_checkBox_Frame2_Master_toggled(bool checked)
{
    frameToggled(2, checked);
}

void WmOrqSeroLw::on_checkBox_Frame3_Master_toggled(bool checked)
{
    frameToggled(3, checked);
}

void WmOrqSeroLw::on_checkBox_Frame4_Master_toggled(bool checked)
{
    frameToggled(4, checked);
}

void WmOrqSeroLw::on_checkBox_Frame5_Master_toggled(bool checked)
{
    frameToggled(5, checked);
}

void WmOrqSeroLw::on_checkBox_Frame6_Master_toggled(bool checked)
{
    frameToggled(6, checked);
}

// Runs when RS232 is switched on and when it is switched off. The items are found by text, so the
// choice does not depend on their position, and the disabled lists are still read by build().
void WmOrqSeroLw::on_radioButton_RS232_toggled(bool checked)
{
    Q_UNUSED(checked)
    // Either way the line is 8N1, and its framing is not the user's to choose.
    selectText(ui->comboBox_databit, QStringLiteral("8 bits"));
    selectText(ui->comboBox_parity, QStringLiteral("No parity"));
    selectText(ui->comboBox_stopbit, QStringLiteral("1 stop bit"));
    ui->comboBox_databit->setEnabled(false);
    ui->comboBox_parity->setEnabled(false);
    ui->comboBox_stopbit->setEnabled(false);
}

// Index -1 matches neither case and leaves both groups as they were.
void WmOrqSeroLw::on_comboBox_currentIndexChanged(int index)
{
    if (index == 0) {
        ui->groupBox_LocalModeParam->setEnabled(false);
        ui->groupBox_LoRaWanParam->setEnabled(true);
    } else if (index == LocalLoRa) {
        ui->groupBox_LocalModeParam->setEnabled(true);
        ui->groupBox_LoRaWanParam->setEnabled(false);
    }
}
