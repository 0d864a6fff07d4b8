/*
 * Moves a gateway's settings between form controls and a byte image, and separately shows its
 * version and identifier in the status bar. A read goes through applyConfiguration() and then
 * stores the bytes in the kept fields; a write goes through markDuplicates() and build() before
 * writeConfiguration() gets the image. The status bar part runs from a single-shot timer through
 * Update(), which steps aside while the link is in use and is started again by operationEnded().
 */
#include "legacy/embedded/WmOrqHopr.h"

#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include "legacy/radio/Wdradio.h"
#include "link/LogCategories.h"
#include "ui_WmOrqHopr.h"

namespace {

// Offsets into the image. Channel takes two bytes, high byte first, and Identifiers holds four
// bytes a device, so device 3 starts at 8 + 4 * 2 = 16. In the information answer SigfoxId is four
// bytes, low byte first.
enum : int {
    RadioCode = 2,
    Channel = 3,
    ModemAddress = 5,
    FramesPerDay = 6,
    Mode = 7,
    Identifiers = 8,
    // Information answer.
    SigfoxId = 2,
    VersionText = 7,
};

constexpr int Devices = 6;
constexpr int IdentifierBytes = 4;
constexpr int ImageBytes = OldHidFrame::imageSize(WmOrqHopr::Reports);
constexpr quint8 SigfoxMode = 1;
// Each mode's radio, as the gateway's firmware expects it after a switch.
constexpr int ModbusRate = 1;
constexpr int ModbusChannel = 522;
constexpr int SfxRate = 2;
constexpr int SfxChannel = 29;

const QString LsbStyle = QStringLiteral("font: 8pt \"MS Shell Dlg 2\";");
const QString DuplicateStyle = QStringLiteral("background-color: orange; font: 8pt \"MS Shell Dlg 2\";");

} // namespace

WmOrqHopr::WmOrqHopr(QWidget *parent) : OldEmbeddedPage(Reports, parent), ui(new Ui::WmOrqHopr)
{
    ui->setupUi(this);
    ui->widget_radioParameter->hideAddressFields(true, true);
    ui->widget_radioParameter->setReducedBaudrates(true);
    m_informationTimer.setSingleShot(true);
    // A coarse timer may fire up to 5 % early: the delay is the device's to keep.
    m_informationTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_informationTimer, &QTimer::timeout, this, &WmOrqHopr::Update);

    OldKeptFields &kept = keptFields();
    const Wdradio *radio = ui->widget_radioParameter;
    // Rate and channel form one field of three bytes: changing either makes both count as edited.
    kept.addField(RadioCode, 3, [radio] { return QVariantList{radio->radioCode(), radio->channel()}; });
    const QSpinBox *modem = ui->spinBox_adressModem;
    kept.addField(ModemAddress, 1, [modem] { return modem->value(); });
    const QSpinBox *frames = ui->spinBox_maxFrame;
    kept.addField(FramesPerDay, 1, [frames] { return frames->value(); });
    const QGroupBox *group868 = ui->groupBox_868;
    kept.addField(Mode, 1, [group868] { return group868->isChecked(); });
    for (int k = 1; k <= Devices; ++k) {
        for (int j = 0; j < IdentifierBytes; ++j) {
            const QSpinBox *box = identifierByte(k, j);
            kept.addField(Identifiers + IdentifierBytes * (k - 1) + j, 1, [box] { return box->value(); });
        }
    }
}

WmOrqHopr::~WmOrqHopr()
{
    delete ui;
}

// Finds a box by name: device 3, byte 0 gives spinBox_id30. Devices count from 1 and bytes from 0,
// and callers use the result without a null check, so the form needs a box for each pair.
QSpinBox *WmOrqHopr::identifierByte(int device, int byte) const
{
    return findChild<QSpinBox *>(QStringLiteral("spinBox_id%1%2").arg(device).arg(byte));
}

QLabel *WmOrqHopr::resultLabel() const
{
    return ui->label_Resultat_configurer_ORQ_HOPR_r00;
}

void WmOrqHopr::attached()
{
    m_informationFailures = 0;
    m_informationTimer.start(InformationDelayMs);
}

void WmOrqHopr::detached()
{
    m_informationTimer.stop();
    // A flag left set would make a later operationEnded() start the timer ahead of the delay that
    // attached() sets.
    m_informationDeferred = false;
}

void WmOrqHopr::readConfiguration()
{
    if (!link() || refusedBehindCut())
        return;
    qCDebug(lcLegacy) << "*** Lecture de la configuration ORQ-GW ***";
    quint8 answer[ImageSize];
    // A refused request's answer carries no configuration.
    if (readImage(answer)) {
        applyConfiguration(answer);
        // Has to follow applyConfiguration(): this overload records what the controls show at this
        // moment, clamped values included, and later edits are judged against that.
        keptFields().keep(answer, ImageBytes);
    } else {
        ui->label_Resultat_configurer_ORQ_HOPR_r00->setText(QStringLiteral("Echec"));
    }
    // A wait begun by attached() is left to run its full delay; otherwise the request follows soon
    // after control is back in the event loop.
    if (!m_informationTimer.isActive())
        m_informationTimer.start(1);
}

void WmOrqHopr::applyConfiguration(const quint8 *image)
{
    if (image[Mode] != 0) {
        // The radio bytes mean nothing in this mode: the panel shows the mode's own.
        enableSfx();
    } else {
        // Comes first because it loads the mode's own rate and channel, which the device's values
        // then replace. Bytes 2 and 10 give channel 2 * 256 + 10 = 522.
        enableModbus();
        ui->widget_radioParameter->setParameters(image[RadioCode], image[Channel] * 256 + image[Channel + 1], 0, 255);
    }
    // The Sigfox frames box stands above both modes: it shows the device's value
    // in either, not what an earlier device left there. So does the modem address,
    // which a switch to 868 mode brings into view with the byte a write sends.
    ui->spinBox_maxFrame->setValue(image[FramesPerDay]);
    ui->spinBox_adressModem->setValue(image[ModemAddress]);
    for (int k = 1; k <= Devices; ++k) {
        for (int j = 0; j < IdentifierBytes; ++j) {
            QSpinBox *box = identifierByte(k, j);
            // The range is set first, since a spin box clamps a new value to its range.
            box->setRange(0, 255);
            box->setValue(image[Identifiers + IdentifierBytes * (k - 1) + j]);
        }
        identifierByte(k, IdentifierBytes - 1)->setStyleSheet(LsbStyle);
    }
}

// Mirror of applyConfiguration(): channel 522 goes out as 2 and 10. Bytes outside 2 to 31 are left
// as the caller set them.
void WmOrqHopr::build(quint8 *image) const
{
    const Wdradio *radio = ui->widget_radioParameter;
    const int channel = radio->channel();
    image[RadioCode] = quint8(radio->radioCode());
    image[Channel] = quint8(channel >> 8);
    image[Channel + 1] = quint8(channel & 0xFF);
    image[ModemAddress] = quint8(ui->spinBox_adressModem->value());
    image[FramesPerDay] = quint8(ui->spinBox_maxFrame->value());
    image[Mode] = ui->groupBox_868->isChecked() ? 0 : SigfoxMode;
    for (int k = 1; k <= Devices; ++k) {
        for (int j = 0; j < IdentifierBytes; ++j)
            image[Identifiers + IdentifierBytes * (k - 1) + j] = quint8(identifierByte(k, j)->value());
    }
}

// Compares the last identifier byte of each pair of devices and colours both boxes on a match; a
// last byte of 0 never matches. If devices 1, 2 and 4 share the value 18, the pairs 1-2, 1-4 and
// 2-4 match and three boxes turn orange, with a single warning.
bool WmOrqHopr::markDuplicates()
{
    for (int k = 1; k <= Devices; ++k)
        identifierByte(k, IdentifierBytes - 1)->setStyleSheet(LsbStyle);
    bool warned = false;
    for (int i = 1; i <= Devices; ++i) {
        QSpinBox *first = identifierByte(i, IdentifierBytes - 1);
        for (int j = i + 1; j <= Devices; ++j) {
            QSpinBox *second = identifierByte(j, IdentifierBytes - 1);
            if (first->value() == 0 || first->value() != second->value())
                continue;
            first->setStyleSheet(DuplicateStyle);
            second->setStyleSheet(DuplicateStyle);
            if (warned)
                continue;
            warned = true;
            // Only a warning: the configuration is written all the same.
            auto *box = new QMessageBox(QMessageBox::Warning, QString(), QStringLiteral("Several ORQ has the same LSB!"),
                                        QMessageBox::NoButton, this);
            box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            box->setTextFormat(Qt::PlainText);
            box->setModal(false);
            box->setAttribute(Qt::WA_DeleteOnClose);
            // show() returns at once, so the write goes ahead with the warning still open; the box
            // deletes itself when closed.
            box->show();
        }
    }
    return warned;
}

void WmOrqHopr::on_pushButton_Configurer_ORQ_HOPR_r00_clicked()
{
    if (!link() || isOperating() || refusedBehindCut())
        return;
    markDuplicates();
    qCDebug(lcLegacy) << "*** Sauvegarde de la configuration ORQ-GW ***";
    quint8 image[ImageSize] = {};
    build(image);
    writeConfiguration(image, ui->label_Resultat_configurer_ORQ_HOPR_r00, ui->progressBar_Configurer,
                       {ui->pushButton_DefaultConfiguration_ORQ_HOPR_r00, ui->pushButton_Configurer_ORQ_HOPR_r00});
}

void WmOrqHopr::on_pushButton_DefaultConfiguration_ORQ_HOPR_r00_clicked()
{
    restoreDefaults(ui->label_Resultat_configurer_ORQ_HOPR_r00);
}

void WmOrqHopr::Update()
{
    if (!link())
        return;
    m_informationTimer.stop();
    if (isOperating() || link()->isBusy()) {
        // Its turn comes again once the running exchange is over.
        m_informationDeferred = true;
        return;
    }
    quint8 answer[ImageSize];
    // The information answer's acknowledge byte means nothing: only a short
    // answer is a failure, tried again a few times.
    if (!askAgreed(OldHidFrame::ReadMeasurement, answer)) {
        // Failures one and two start another wait; the third leaves the timer stopped.
        if (++m_informationFailures < InformationTries)
            m_informationTimer.start(InformationDelayMs);
        return;
    }
    m_informationFailures = 0;
    // Low byte first: 78 56 34 12 in hex reads as 0x12345678. The casts come before the shifts so
    // that a top byte of 0x80 or more does not shift into the sign bit of an int.
    const quint32 id = quint32(answer[SigfoxId]) | quint32(answer[SigfoxId + 1]) << 8
                       | quint32(answer[SigfoxId + 2]) << 16 | quint32(answer[SigfoxId + 3]) << 24;
    // Device text, shown as it is but without what cannot be printed.
    QString version;
    for (int i = VersionText; i < ImageBytes && answer[i] != 0; ++i) {
        const QChar c = QChar::fromLatin1(char(answer[i]));
        if (c.isPrint())
            version += c;
    }
    qCDebug(lcLegacy).noquote() << "Sigfox id:" << QString::number(id, 16);
    qCDebug(lcLegacy).noquote() << "Version:" << version;
    if (statusBar()) {
        const QString idText = id == 0xFFFFFFFFu ? QStringLiteral("None!") : QString::number(id, 16);
        statusBar()->showMessage(QStringLiteral("sw:v") + version + QStringLiteral("    Id sfx:") + idText);
    }
}

void WmOrqHopr::operationEnded()
{
    if (m_informationDeferred && link()) {
        // Cleared before the restart, because Update() sets it again if it still finds the link in
        // use. Going through the timer lets the ending operation return first.
        m_informationDeferred = false;
        m_informationTimer.start(1);
    }
}

// setChecked() on a group box emits toggled() but not clicked(), so the two clicked slots do not
// call each other. The panel's rate and channel are replaced by the mode's own.
void WmOrqHopr::enableModbus()
{
    ui->groupBox_sf8->setChecked(false);
    ui->groupBox_868->setChecked(true);
    ui->widget_radioParameter->setParameters(ModbusRate, ModbusChannel, 0, 255);
}

void WmOrqHopr::enableSfx()
{
    ui->groupBox_868->setChecked(false);
    ui->groupBox_sf8->setChecked(true);
    ui->widget_radioParameter->setParameters(SfxRate, SfxChannel, 0, 255);
}

// Unchecking one box selects the other mode, so the two boxes behave as a pair.
void WmOrqHopr::on_groupBox_868_clicked(bool checked)
{
    if (checked)
        enableModbus();
    else
        enableSfx();
}

void WmOrqHopr::on_groupBox_sf8_clicked(bool checked)
{
    if (checked)
        enableSfx();
    else
        enableModbus();
}
