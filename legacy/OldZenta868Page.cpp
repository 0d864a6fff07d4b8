/*
 * Shows a device image on a slave and a master tab and builds the image back from them. decode()
 * fills the controls and holds the raw bytes behind them, so that encode() can send back a byte
 * its control cannot show exactly. Once the device accepts a write, the held bytes become those
 * just sent. A mode that neither tab stands for is held by m_unshown, and encode() then copies the
 * configuration through instead of reading the controls. setUp() clears all these holds.
 */
#include "legacy/OldZenta868Page.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLCDNumber>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <initializer_list>

#include "legacy/MainWindowOld.h"
#include "legacy/OldSensorCodes.h"
#include "legacy/OldUnshownMode.h"
#include "legacy/forms/MainWindowOldForm.h"
#include "legacy/radio/Wdradio.h"

using OldSensorCodes::word;

namespace {

// Byte positions in the image. LastByte closes the range encode() copies back for a held mode.
enum : int {
    Mode = 10,
    StatementMinutes = 21,
    StatementHours = 22,
    Offset = 23,
    Channel = 24,
    RadioCode = 26,
    RemoteAddress = 27,
    ModemAddress = 28,
    LastByte = 32,
};

constexpr int Reports = 4;
constexpr quint8 Master = 1;
// Sensor codes per degree Celsius.
constexpr int OffsetSteps = 373;
// decode() selects the tab by widget but encode() compares its index, so the master tab must stay
// second in the form.
constexpr int MasterTab = 1;

const QString Unset = QStringLiteral("--");

// The unset entry comes first, so hour h sits at index h + 1: 23 is at index 24. decode() and
// encode() both rely on this shift.
QStringList hourItems()
{
    QStringList items{Unset};
    for (int h = 0; h <= 23; ++h)
        items << QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0'));
    return items;
}

// Index i stands for 10 * (i - 1) minutes, so "30" at index 4 gives 30; encode() computes it from
// the position, not from the text.
const QStringList MinuteItems{Unset, "00", "10", "20", "30", "40", "50"};

} // namespace

OldZenta868Page::OldZenta868Page(MainWindowOld *window) : OldModelPage(window, Live::Measured)
{
    Ui::MainWindowOld *f = window->form();
    m_heldOffset.box = f->doubleSpinBox_Offset_Master_ZENTA_868;
    m_hours.box = f->comboBox_heures_releve_Master_ZENTA_868;
    m_minutes.box = f->comboBox_minutes_releve_Master_ZENTA_868;
    m_modem.box = f->spinBox_adressModem_Master_ZENTA_868;
    m_remote.box = f->spinBox_adressRemote_Master_ZENTA_868;
    m_unshown = new OldUnshownMode(f->tabWidget_ZENTA_868, this);
    connect(f->pushButton_Configurer_ZENTA_868, &QPushButton::clicked, window->pageCycle(), &OldPageCycle::write);

    m_page.place(f->page_ORQ_ZENTA_868, Reports, {f->frame_Configurer_ZENTA_868, f->frame_Parametres_ZENTA_868},
                 f->progressBar_Configurer_ZENTA_868, f->pushButton_Configurer_ZENTA_868,
                 f->label_Resultat_configurer_ZENTA_868);
    m_page.hidesLogo = false;
    // After a refusal the holds keep their former values, since the device did not take the new
    // bytes.
    m_page.written = [this](bool accepted) {
        if (!accepted)
            return;
        const QByteArray &sent = m_window->pageCycle()->configuration();
        // The offset is a signed byte, so it goes through qint8 to keep negative values; the other
        // fields are unsigned.
        m_heldOffset.written(qint8(sent.at(Offset)));
        m_hours.written(quint8(sent.at(StatementHours)));
        m_minutes.written(quint8(sent.at(StatementMinutes)));
        m_modem.written(quint8(sent.at(ModemAddress)));
        m_remote.written(quint8(sent.at(RemoteAddress)));
    };
}

void OldZenta868Page::enable(bool on)
{
    OldModelPage::enable(on);
    if (on) {
        Ui::MainWindowOld *f = m_window->form();
        f->lcdNumber_Temperature_ZENTA_868->setEnabled(true);
        f->lcdNumber_Humidity_ZENTA_868->setEnabled(true);
        // The set-up leaves the logo alone; the page shows it once read.
        f->label_Logo->show();
    }
}

void OldZenta868Page::setUp()
{
    Ui::MainWindowOld *f = m_window->form();
    OldPageCycle::fillCombo(f->comboBox_heures_releve_Master_ZENTA_868, hourItems(), 10);
    OldPageCycle::fillCombo(f->comboBox_minutes_releve_Master_ZENTA_868, MinuteItems, 7);
    f->pushButton_Configurer_ZENTA_868->setEnabled(true);
    for (QWidget *w : {static_cast<QWidget *>(f->lcdNumber_Temperature_ZENTA_868),
                       static_cast<QWidget *>(f->lcdNumber_Humidity_ZENTA_868),
                       static_cast<QWidget *>(f->label_Temperature_ZENTA_868),
                       static_cast<QWidget *>(f->label_Humidity_ZENTA_868)})
        w->hide();
    // At 373 codes per degree, 0.3 gives 112 codes, which fits a signed byte. A device may hold up
    // to -128, about -0.343, which the box clamps; the held code preserves it.
    f->doubleSpinBox_Offset_Master_ZENTA_868->setRange(-0.3, 0.3);
    f->spinBox_adressModem_Master_ZENTA_868->setRange(0, 240);
    f->spinBox_adressRemote_Master_ZENTA_868->setRange(0, 240);
    m_heldOffset.drop();
    m_hours.drop();
    m_minutes.drop();
    m_modem.drop();
    m_remote.drop();
    m_unshown->drop();
}

void OldZenta868Page::decode(const quint8 *image)
{
    Ui::MainWindowOld *f = m_window->form();
    // A hold left from an earlier image must not outlive it: encode() would ignore the tabs for a
    // device in slave or master mode.
    m_unshown->drop();
    // Only the low two bits choose the mode; other bits of this byte, such as a compatibility bit,
    // must not affect the tab.
    switch (image[Mode] & 3) {
    case 0:
        // Slave mode returns here, so the master controls and their holds stay as they were.
        f->tabWidget_ZENTA_868->setCurrentWidget(f->tab_SlaveZENTA_868);
        return;
    case Master:
        f->tabWidget_ZENTA_868->setCurrentWidget(f->tab_MasterZENTA_868);
        break;
    default:
        // A mode no tab shows: the tab stays, and the device's image goes back
        // as read unless the user picks a tab or edits the one in view. The
        // master fields still show this device's bytes, so that an edit moves
        // only what the user changed.
        break;
    }

    // A byte no item shows leaves its combo without a current item.
    QComboBox *hours = f->comboBox_heures_releve_Master_ZENTA_868;
    const int hour = image[StatementHours];
    // Hour 23 selects index 24 of 25; hour 24 would need index 25 and selects nothing. The held
    // byte still carries it to encode().
    hours->setCurrentIndex(hour + 1 < hours->count() ? hour + 1 : -1);
    m_hours.hold(hour);
    QComboBox *minutes = f->comboBox_minutes_releve_Master_ZENTA_868;
    const int minute = image[StatementMinutes];
    // Only whole tens up to 50 have an item: 30 selects index 4, while 35 and 60 select none.
    minutes->setCurrentIndex(minute % 10 == 0 && minute / 10 + 1 < minutes->count() ? minute / 10 + 1 : -1);
    m_minutes.hold(minute);

    f->doubleSpinBox_Offset_Master_ZENTA_868->setValue(qint8(image[Offset]) / double(OffsetSteps));
    m_heldOffset.hold(qint8(image[Offset]));
    m_modem.show(image[ModemAddress]);
    m_remote.show(image[RemoteAddress]);

    Wdradio *radio = f->widget_radioParameter_Master_ZENTA_868;
    radio->setParameters(image[RadioCode], word(image, Channel), image[ModemAddress], image[RemoteAddress]);
    // encode() takes both addresses from the page's own spin boxes, so the radio widget's address
    // fields are not offered as well.
    radio->hideAddressFields(true, true);
    // Comes last because the control changes above could otherwise drop the hold.
    if ((image[Mode] & 3) != Master)
        m_unshown->hold();
}

void OldZenta868Page::showMeasurement(const quint8 *image)
{
    Ui::MainWindowOld *f = m_window->form();
    OldSensorCodes::display(f->lcdNumber_Temperature_ZENTA_868, OldSensorCodes::temperature(word(image, 2)));
    OldSensorCodes::display(f->lcdNumber_Humidity_ZENTA_868, OldSensorCodes::humidity(word(image, 4)));
    // setUp() hides these four, so no reading is in view before a measurement has been decoded.
    for (QWidget *w : {static_cast<QWidget *>(f->lcdNumber_Temperature_ZENTA_868),
                       static_cast<QWidget *>(f->lcdNumber_Humidity_ZENTA_868),
                       static_cast<QWidget *>(f->label_Temperature_ZENTA_868),
                       static_cast<QWidget *>(f->label_Humidity_ZENTA_868)})
        w->show();
}

// Returns an empty string once the image is filled, or the text explaining why the settings cannot
// be sent.
QString OldZenta868Page::encode(quint8 *image)
{
    Ui::MainWindowOld *f = m_window->form();
    const int tab = f->tabWidget_ZENTA_868->currentIndex();
    const QByteArray &kept = m_window->pageCycle()->configuration();
    // A configuration too short to reach the modem address cannot be copied back; the tab in view
    // then decides.
    if (m_unshown->isHeld() && kept.size() > ModemAddress) {
        // The mode the device has and no tab shows: its settings go back untouched.
        for (int at = Mode; at <= LastByte && at < kept.size(); ++at)
            image[at] = quint8(kept.at(at));
        return QString();
    }
    // Slave mode needs only the mode byte; the master fields of the image are left untouched.
    if (tab != MasterTab) {
        image[Mode] = 0;
        return QString();
    }

    QComboBox *hours = f->comboBox_heures_releve_Master_ZENTA_868;
    QComboBox *minutes = f->comboBox_minutes_releve_Master_ZENTA_868;
    // 00 h 00 is a valid period on this device.
    bool hoursMissing = false;
    // No current item with a held byte means the device's hour has no entry, so it returns as
    // read. Index 0 is the unset entry and counts as missing, as does no selection without a held
    // byte. Index 1 is hour 0.
    if (m_hours.kept() && hours->currentIndex() < 0)
        image[StatementHours] = quint8(m_hours.raw);
    else if (hours->currentIndex() <= 0)
        hoursMissing = true;
    else
        image[StatementHours] = quint8(hours->currentIndex() - 1);
    bool minutesMissing = false;
    // Same rule as the hours: a held 35 with no item selected goes back as 35, while choosing "--"
    // is refused.
    if (m_minutes.kept() && minutes->currentIndex() < 0)
        image[StatementMinutes] = quint8(m_minutes.raw);
    else if (minutes->currentIndex() <= 0 || minutes->currentText() == Unset)
        minutesMissing = true;
    else
        image[StatementMinutes] = quint8(10 * (minutes->currentIndex() - 1));
    // Both fields are checked before returning, so one message can name both.
    if (hoursMissing || minutesMissing) {
        QString text = QStringLiteral("INVALID CONFIGURATION.\n\n")
                       + QStringLiteral("At least one time field of a temperature sending is not configured :\n\n");
        if (hoursMissing)
            text += QStringLiteral("\tChamp heure de relevé non configuré.\n");
        if (minutesMissing)
            text += QStringLiteral("\tChamp minutes de relevé non configuré.\n");
        return text + QStringLiteral("\nPour continuer, cliquez sur \"OK\", entrez une configuration valide\n")
               + QStringLiteral("et cliquez à nouveau sur \"Configurer\"\n");
    }

    // Assigned before the radio settings are written, because the compatibility bit is added to
    // this byte at the end; assigning later would erase it.
    image[Mode] = Master;
    // Rounded to the nearest step: 0.3 °C is 112 steps, not 111.
    const int offset = m_heldOffset.value(qRound(f->doubleSpinBox_Offset_Master_ZENTA_868->value() * OffsetSteps));
    // The bound keeps the code within a signed byte before the cast, which would otherwise wrap:
    // 130 would become -126.
    image[Offset] = quint8(qint8(qBound(-128, offset, 127)));
    image[ModemAddress] = m_modem.byte();
    image[RemoteAddress] = m_remote.byte();
    const Wdradio *radio = f->widget_radioParameter_Master_ZENTA_868;
    image[Mode] |= Wdradio::compatibilityBit(radio->putRate(image, RadioCode, Channel));
    return QString();
}
