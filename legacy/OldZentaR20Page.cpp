/*
 * Translates a sensor's configuration image to and from its page, with an identity request ahead
 * of the configuration read. That request sets m_radio and m_identity, which decode() uses for the
 * status text and the pairing group, and encode() uses m_radio again to decide who owns the
 * pairing bit. Values the widgets cannot show survive a write: OldHeld keeps raw codes, and period
 * pairs or settings of the other mode are copied from the configuration last read. An accepted
 * write triggers a new read, so the page ends up showing what the device reports.
 */
#include "legacy/OldZentaR20Page.h"

#include <QComboBox>
#include <QDate>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QLCDNumber>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTime>
#include <QToolBox>

#include "legacy/MainWindowOld.h"
#include "legacy/OldSensorCodes.h"
#include "legacy/PeriodChoice.h"
#include "legacy/forms/MainWindowOldForm.h"
#include "link/LogCategories.h"

using namespace OldSensorCodes;

namespace {

// Offsets into two different answers share this enum: the first three belong to the configuration
// image, the rest to the identity answer. The same number can therefore mean two things, as 21
// does for StatementLow and Revision.
enum : int {
    StatementLow = 21, // outside the comfort zone; its first number follows
    Delta = 24,
    SamplingLow = 25,  // the first number follows
    // Identity answer.
    SigfoxFlags = 2,
    LoRaWanFlags = 3,
    Identifier = 4,
    SigfoxIdBytes = 8,
    LoRaWanIdBytes = 16,
    Revision = 21,
    RevisionBytes = 16,
    Version = 37,
    VersionBytes = 3,
};

constexpr quint8 PeriodicBit = 0x08;
constexpr quint8 OtaaBit = 0x40;
// Tied to the "5 jours" radio button in both decode() and encode(): set means checked.
constexpr quint8 EveryFourDaysBit = 0x80;
// One set bit of this mask in the identity's SigfoxFlags byte is enough to count as Sigfox, and
// this test comes before the LoRaWAN one.
constexpr quint8 SigfoxMask = 0xD0;

// A text field of the identity answer: up to its first zero byte, never past its bytes.
QString field(const quint8 *image, int at, int bytes)
{
    // Copies the full width before looking for the zero byte, so the buffer must hold at + bytes
    // bytes even when the text is shorter. The version field reaches furthest: 37 + 3 means an
    // identity of at least 40 bytes.
    const QByteArray raw(reinterpret_cast<const char *>(image + at), bytes);
    const int end = raw.indexOf('\0');
    return QString::fromLatin1(end < 0 ? raw : raw.left(end));
}

} // namespace

OldZentaR20Page::OldZentaR20Page(MainWindowOld *window) : OldModelPage(window, Live::Measured)
{
    Ui::MainWindowOld *f = window->form();
    m_heldLow.box = f->doubleSpinBox_Seuil_bas_ZENTA_r20;
    m_heldHigh.box = f->doubleSpinBox_Seuil_haut_ZENTA_r20;
    m_heldOffset.box = f->doubleSpinBox_Offset_ZENTA_r20;
    m_heldDelta.box = f->doubleSpinBox_delta_ZENTA_r20;

    OldSensorCodes::coupleThresholds(f->doubleSpinBox_Seuil_bas_ZENTA_r20, f->doubleSpinBox_Seuil_haut_ZENTA_r20,
                                     this);
    connect(f->toolBox_Type_releve_ZENTA_r20, &QToolBox::currentChanged, this, &OldZentaR20Page::showMode);
    connect(f->pushButton_Configurer_ZENTA_r20, &QPushButton::clicked, window->pageCycle(), &OldPageCycle::write);
    // A QLabel guesses the format of its text by default; plain text keeps a string that looks
    // like markup from being rendered as such.
    for (QLabel *label : {f->label_17, f->label_ZENTA_r20_Title})
        label->setTextFormat(Qt::PlainText);

    m_page.place(f->page_ORQ_ZENTA_r20, 5, {f->frame_Configurer_ZENTA_r20, f->frame_Parametres_ZENTA_r20},
                 f->progressBar_Configurer_ZENTA_r20, f->pushButton_Configurer_ZENTA_r20,
                 f->label_Resultat_configurer_ZENTA_r20);
    m_page.invalidTitle = QStringLiteral("Invalid configuration");
    m_page.invalidResult = QStringLiteral("Invalid");
    m_page.failedResult = QStringLiteral("Failed");
    // Has to run before decode(), which reads the m_radio and m_identity set here.
    m_page.beforeRead = [this] { readIdentity(); };
    // Only a write the device took is read back: after a failure the user's edits stay.
    m_page.written = [this](bool accepted) {
        if (accepted)
            m_window->pageCycle()->readConfiguration();
    };
}

void OldZentaR20Page::setUp()
{
    Ui::MainWindowOld *f = m_window->form();
    f->groupBox_LW_Pairing_ZENTA_r20_2->hide();
    // The three combos get the same rows in the same order, so an index in one of them is a row of
    // periodChoices. encode() relies on this when it compares two combos and when it writes the
    // pairs.
    for (QComboBox *combo : {f->comboBox_periodic_minutes_releve_ZENTA_r20, f->comboBox_minutes_sampling_ZENTA_r20,
                             f->comboBox_minutes_releve_over_ZENTA_r20})
        PeriodChoice::fill(combo);
    // In tenths of a degree this covers bytes 3 to 100; a device byte outside that range survives
    // through m_heldDelta.
    f->doubleSpinBox_delta_ZENTA_r20->setRange(0.3, 10.0);
    f->radioButton_Tous_les_jours_ZENTA_r20->setChecked(false);
    f->radioButton_Tous_les_5_jours_ZENTA_r20->setChecked(true);
    f->doubleSpinBox_Seuil_bas_ZENTA_r20->setMinimum(-20.0);
    f->doubleSpinBox_Seuil_haut_ZENTA_r20->setMaximum(70.0);
    f->doubleSpinBox_Seuil_bas_ZENTA_r20->setValue(16.5);
    f->doubleSpinBox_Seuil_haut_ZENTA_r20->setValue(26.5);
    f->doubleSpinBox_Seuil_haut_ZENTA_r20->setMinimum(-18.0);
    f->doubleSpinBox_Seuil_bas_ZENTA_r20->setMaximum(68.0);
    f->pushButton_Configurer_ZENTA_r20->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{f->lcdNumber_Temperature_ZENTA_r20, f->lcdNumber_Humidity_ZENTA_r20,
                                                       f->label_Temperature_ZENTA_r20, f->label_Humidity_ZENTA_r20})
        w->hide();
    f->doubleSpinBox_Offset_ZENTA_r20->setRange(-2.0, 2.0);
    if (m_window->statusBar())
        m_window->statusBar()->showMessage(QString());
    // Forgets the identity of the previous device, so its radio type cannot decide the pairing bit
    // of the next one.
    m_radio = Radio::Unknown;
    m_identity.clear();
    for (OldHeld<QDoubleSpinBox> *held : {&m_heldLow, &m_heldHigh, &m_heldOffset, &m_heldDelta})
        held->drop();
}

// Unlike PeriodChoice::decode(), an unknown pair is reported as -1 instead of row 0, so that it is
// not mistaken for 10 minutes. The pair (120, 240) gives row 5, "6h", while (0, 45) gives -1.
int OldZentaR20Page::periodIndex(quint8 high, quint8 low)
{
    for (size_t row = 0; row < periodChoices.size(); ++row) {
        if (periodChoices[row].first == high && periodChoices[row].second == low)
            return int(row);
    }
    return -1;
}

// Sigfox is tested first and wins if both radios are flagged; with neither the text is just "NC".
// The version gets a dot after its first character, so "123" is shown as V1.23.
QString OldZentaR20Page::identityText(const quint8 *identity)
{
    const bool sigfox = identity[SigfoxFlags] & SigfoxMask;
    const bool lora = !sigfox && (identity[LoRaWanFlags] & 1);
    if (!sigfox && !lora)
        return QStringLiteral("NC");
    const QString version = field(identity, Version, VersionBytes);
    QString text = QStringLiteral("ORQ-ZENTA V") + version.left(1) + QLatin1Char('.') + version.mid(1)
                   + QStringLiteral(" | NEB Rev : ") + field(identity, Revision, RevisionBytes);
    if (sigfox)
        return text + QStringLiteral(" | Sigfox Id : ") + field(identity, Identifier, SigfoxIdBytes);
    // The device sends the identifier's byte pairs last first.
    const QString id = field(identity, Identifier, LoRaWanIdBytes);
    QString shown;
    // The reversal needs the full 16 characters, and field() returns fewer if it meets a zero
    // byte. Pairs are swapped but the two characters within a pair keep their order:
    // "0011223344556677" becomes "7766554433221100".
    if (id.size() == LoRaWanIdBytes) {
        for (int pair = 7; pair >= 0; --pair)
            shown += id.mid(2 * pair, 2);
    } else {
        shown = QStringLiteral("N/A");
    }
    return text + QStringLiteral(" | LoraWan Id : ") + shown;
}

// On failure the radio becomes Unknown, which hides the pairing group in decode() and makes
// encode() send the pairing bit back as read. The two radio tests here repeat those of
// identityText() and must stay in step with them, or the status text and the pairing group would
// disagree.
void OldZentaR20Page::readIdentity()
{
    if (!m_window->pageCycle()->request(OldHidFrame::ReadIdentity)) {
        qCDebug(lcLegacy) << "ZENTA_r20 identity read failed";
        m_radio = Radio::Unknown;
        m_identity = tr("Identity not read");
        return;
    }
    const quint8 *identity = m_window->receiveImage();
    if (identity[SigfoxFlags] & SigfoxMask)
        m_radio = Radio::Sigfox;
    else if (identity[LoRaWanFlags] & 1)
        m_radio = Radio::LoRaWan;
    else
        m_radio = Radio::None;
    m_identity = identityText(identity);
}

// An index of -1 leaves the combo without a selection, which writePeriod() later takes as the sign
// to keep the device's own pair.
void OldZentaR20Page::showPeriod(QComboBox *combo, const quint8 *image, int lowByte)
{
    combo->setCurrentIndex(periodIndex(image[lowByte + 1], image[lowByte]));
}

void OldZentaR20Page::writePeriod(const QComboBox *combo, quint8 *image, int lowByte) const
{
    if (combo->currentIndex() >= 0) {
        PeriodChoice::encode(combo->currentIndex(), image, lowByte, lowByte + 1);
        return;
    }
    // A pair no row has stays as the device gave it.
    const QByteArray &read = m_window->pageCycle()->configuration();
    // The size test covers both bytes of the pair; if the configuration is too short, the image is
    // left untouched here.
    if (read.size() > lowByte + 1) {
        image[lowByte] = quint8(read.at(lowByte));
        image[lowByte + 1] = quint8(read.at(lowByte + 1));
    }
}

void OldZentaR20Page::decode(const quint8 *image)
{
    Ui::MainWindowOld *f = m_window->form();
    // The fields are BCD, so a year byte of 0x24 stands for 2024. They are not stored in calendar
    // order: day and month are at 4 and 5, seconds and minutes at 8 and 9. An invalid date or time
    // formats as an empty string.
    const QDate date(2000 + MainWindowOld::bcdToBin(image[2]), MainWindowOld::bcdToBin(image[5]),
                     MainWindowOld::bcdToBin(image[4]));
    const QTime time(MainWindowOld::bcdToBin(image[6]), MainWindowOld::bcdToBin(image[9]),
                     MainWindowOld::bcdToBin(image[8]));
    const QString status = m_identity + QStringLiteral(" | Last setup : ") + date.toString(QStringLiteral("dd.MM.yyyy"))
                           + QLatin1Char(' ') + time.toString(QStringLiteral("hh:mm"));
    if (m_window->statusBar())
        m_window->statusBar()->showMessage(status);

    const quint8 flags = image[Flags];
    f->toolBox_Type_releve_ZENTA_r20->setCurrentWidget((flags & PeriodicBit) ? f->page_periodique_ZENTA_r20
                                                                             : f->page_comfort);
    // Both modes show what the device holds, whichever it runs: the mode the user
    // picks shows the values its write sends. The sampling period is the periodic one.
    showPeriod(f->comboBox_periodic_minutes_releve_ZENTA_r20, image, SamplingLow);
    showPeriod(f->comboBox_minutes_sampling_ZENTA_r20, image, SamplingLow);
    showPeriod(f->comboBox_minutes_releve_over_ZENTA_r20, image, StatementLow);
    f->doubleSpinBox_delta_ZENTA_r20->setValue(image[Delta] / 10.0);
    m_heldDelta.hold(image[Delta]);
    // Called directly because QToolBox emits currentChanged only when the page really changes,
    // which it does not if the device runs the mode already shown.
    showMode();
    const bool fourDays = flags & EveryFourDaysBit;
    f->radioButton_Tous_les_5_jours_ZENTA_r20->setChecked(fourDays);
    f->radioButton_Tous_les_jours_ZENTA_r20->setChecked(!fourDays);
    OldSensorCodes::showThresholds(image, LowThreshold, HighThreshold, m_heldLow, m_heldHigh);
    // A signed byte in tenths of a degree: 0xEC is -20, shown as -2.0 °C. The box stops at ±2.0,
    // so the raw byte is held too.
    f->doubleSpinBox_Offset_ZENTA_r20->setValue(qint8(image[Offset]) / 10.0);
    m_heldOffset.hold(qint8(image[Offset]));
    f->groupBox_LW_Pairing_ZENTA_r20_2->setVisible(m_radio == Radio::LoRaWan);
    if (m_radio == Radio::LoRaWan) {
        f->radioButton_LW_OTAA_ZENTA_r20_2->setChecked(flags & OtaaBit);
        f->radioButton_LW_ABP_ZENTA_r20_2->setChecked(!(flags & OtaaBit));
    }
}

// The delta box and its labels lie outside the mode pages' own switching, so their visibility is
// set here from the current page.
void OldZentaR20Page::showMode()
{
    Ui::MainWindowOld *f = m_window->form();
    const bool saver = f->toolBox_Type_releve_ZENTA_r20->currentWidget() != f->page_periodique_ZENTA_r20;
    for (QWidget *w : std::initializer_list<QWidget *>{f->doubleSpinBox_delta_ZENTA_r20, f->label_Seuil_haut_ZENTA_r20_2,
                                                       f->label_Seuil_haut_ZENTA_r20_3, f->label_C_haut_ZENTA_r20_2})
        w->setVisible(saver);
}

void OldZentaR20Page::showMeasurement(const quint8 *image)
{
    Ui::MainWindowOld *f = m_window->form();
    OldSensorCodes::display(f->lcdNumber_Temperature_ZENTA_r20, OldSensorCodes::temperature(word(image, 2)));
    f->lcdNumber_Temperature_ZENTA_r20->show();
    f->label_Temperature_ZENTA_r20->show();
    const double rh = OldSensorCodes::humidity(word(image, 4));
    OldSensorCodes::display(f->lcdNumber_Humidity_ZENTA_r20, rh);
    f->lcdNumber_Humidity_ZENTA_r20->setVisible(rh >= 0);
    f->label_Humidity_ZENTA_r20->setVisible(rh >= 0);
}

QString OldZentaR20Page::encode(quint8 *image)
{
    Ui::MainWindowOld *f = m_window->form();
    const QByteArray &read = m_window->pageCycle()->configuration();
    // Gives 0 for a byte beyond the end of the configuration, so encode() also works when nothing
    // has been read.
    const auto readByte = [&read](int at) { return read.size() > at ? quint8(read.at(at)) : quint8(0); };
    if (f->toolBox_Type_releve_ZENTA_r20->currentWidget() == f->page_periodique_ZENTA_r20) {
        writePeriod(f->comboBox_periodic_minutes_releve_ZENTA_r20, image, SamplingLow);
        image[Flags] |= PeriodicBit;
        // The energy-saver settings the page does not show stay as the device has them.
        image[StatementLow] = readByte(StatementLow);
        image[StatementLow + 1] = readByte(StatementLow + 1);
        image[Delta] = readByte(Delta);
    } else {
        const int sampling = f->comboBox_minutes_sampling_ZENTA_r20->currentIndex();
        const int statement = f->comboBox_minutes_releve_over_ZENTA_r20->currentIndex();
        // Rows can be compared instead of minutes because the table runs from short to long.
        // Sampling "2h" (row 3) with statement "1h" (row 2) is refused, equal rows pass. A combo
        // at -1 has no row to compare, so the test is skipped and writePeriod() keeps the device's
        // pair.
        if (sampling >= 0 && statement >= 0 && statement < sampling)
            return QStringLiteral("INVALID CONFIGURATION.\r\n\r\nSampling period must be less or equal than "
                                  "Statement period.");
        writePeriod(f->comboBox_minutes_sampling_ZENTA_r20, image, SamplingLow);
        writePeriod(f->comboBox_minutes_releve_over_ZENTA_r20, image, StatementLow);
        // A delta the box cannot show goes back as read only to a device running
        // this mode; the mode picked on a periodical device writes the delta shown.
        const int delta = qBound(0, qRound(f->doubleSpinBox_delta_ZENTA_r20->value() * 10), 255);
        image[Delta] = quint8((readByte(Flags) & PeriodicBit) ? delta : m_heldDelta.value(delta));
    }
    const int low = OldSensorCodes::temperatureCode(m_heldLow);
    const int high = OldSensorCodes::temperatureCode(m_heldHigh);
    // Must precede putWord() below, where a negative code would be cast to a large quint16.
    if (low < 0 || high < 0)
        return QStringLiteral("INVALID CONFIGURATION.\r\n\r\nThreshold out of the sensor's range.");

    if (f->radioButton_Tous_les_5_jours_ZENTA_r20->isChecked())
        image[Flags] |= EveryFourDaysBit;
    // Choosing ABP writes nothing, so the bit must already be clear in the image passed in; flags
    // are added here with OR and not removed.
    if (m_radio == Radio::LoRaWan) {
        if (f->radioButton_LW_OTAA_ZENTA_r20_2->isChecked())
            image[Flags] |= OtaaBit;
    } else {
        // No pairing choice shown (another module, or none known): the bit goes back as read.
        image[Flags] |= readByte(Flags) & OtaaBit;
    }
    putWord(image, LowThreshold, quint16(low));
    putWord(image, HighThreshold, quint16(high));
    const int offset = m_heldOffset.value(qRound(f->doubleSpinBox_Offset_ZENTA_r20->value() * 10));
    image[Offset] = quint8(qint8(qBound(-128, offset, 127)));
    return QString();
}
