/*
 * Translates one sensor's configuration image to and from the widgets of its page, and shows its
 * live readings. The constructor binds widgets to helpers and hooks; setUp() then resets them,
 * decode() fills them from an image, and encode() turns them back into bytes or returns a refusal
 * text. Thresholds and offset are kept twice, as the value in the box and as the raw code in an
 * OldHeld, because a box may round or clamp what the device holds. Send times, statement time and
 * period go through OldSendTimes, which is given the offset of the same flag byte that this code
 * edits.
 */
#include "legacy/OldZentaR10Page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLCDNumber>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBox>

#include "legacy/MainWindowOld.h"
#include "legacy/OldSendTimes.h"
#include "legacy/OldSensorCodes.h"
#include "legacy/forms/MainWindowOldForm.h"

using namespace OldSensorCodes;

namespace {

enum : int {
    FirstSendMinute = 15,
    StatementMinutes = 21,
};

constexpr quint8 PeriodicBit = 0x08;
// Both decode() and encode() tie this bit to the "5 jours" radio button: set means that button is
// checked, clear means the "Tous les jours" one. The two methods must agree, or an unchanged page
// would write back a different setting.
constexpr quint8 EveryDayBit = 0x80;
// Sensor codes per degree Celsius.
constexpr int OffsetSteps = 373;

// Indexed by the error bit numbers of OldSendTimes::encode(), so the order and the count of eight
// are fixed: bits 0 to 5 are hour and minute of the three send times, bits 6 and 7 those of the
// statement. Bit 3, for example, names the minutes of time 2. The accents need the strings to be
// read as UTF-8.
const char *const ErrorLines[] = {
    "\tHour field     n°1 non configuré.\n",          "\tChamp minutes de l'heure n°1 non configuré.\n",
    "\tHour field     n°2 non configured.\n",         "\tChamp minutes de l'heure n°2 non configuré.\n",
    "\tHour field     de l'heure n°3 non configuré.\n", "\tChamp minutes de l'heure n°3 non configuré.\n",
    "\tChamp heure de relevé non configuré.\n",       "\tChamp minutes de relevé non configuré.\n",
};

} // namespace

OldZentaR10Page::OldZentaR10Page(MainWindowOld *window) : OldModelPage(window, Live::Measured)
{
    Ui::MainWindowOld *f = window->form();
    OldSendTimes::Widgets w;
    w.period = f->comboBox_Periode_mesure_ZENTA_r10;
    w.boxes = {f->checkBox_envoi_T1_ZENTA_r10, f->checkBox_envoi_T2_ZENTA_r10, f->checkBox_envoi_T3_ZENTA_r10};
    w.combos.hours = {f->comboBox_heures_T1_ZENTA_r10, f->comboBox_heures_T2_ZENTA_r10,
                      f->comboBox_heures_T3_ZENTA_r10};
    w.combos.minutes = {f->comboBox_minutes_T1_ZENTA_r10, f->comboBox_minutes_T2_ZENTA_r10,
                        f->comboBox_minutes_T3_ZENTA_r10};
    w.combos.frames = {f->frame_Parametres_ZENTA_r10, f->frame_Configurer_ZENTA_r10};
    w.statementHours = f->comboBox_heures_releve_ZENTA_r10;
    w.statementMinutes = f->comboBox_minutes_releve_ZENTA_r10;
    m_sendTimes = new OldSendTimes(w, {Flags, FirstSendMinute, StatementMinutes}, this);
    m_heldLow.box = f->doubleSpinBox_Seuil_bas_ZENTA_r10;
    m_heldHigh.box = f->doubleSpinBox_Seuil_haut_ZENTA_r10;
    m_heldOffset.box = f->doubleSpinBox_Offset_ZENTA_r10;

    OldSensorCodes::coupleThresholds(f->doubleSpinBox_Seuil_bas_ZENTA_r10, f->doubleSpinBox_Seuil_haut_ZENTA_r10,
                                     this);
    connect(f->pushButton_Configurer_ZENTA_r10, &QPushButton::clicked, window->pageCycle(), &OldPageCycle::write);

    m_page.place(f->page_ORQ_ZENTA_r10, 3, {f->frame_Configurer_ZENTA_r10, f->frame_Parametres_ZENTA_r10},
                 f->progressBar_Configurer_ZENTA_r10, f->pushButton_Configurer_ZENTA_r10,
                 f->label_Resultat_configurer_ZENTA_r10);
    // After an accepted write the held codes are taken from the configuration bytes rather than
    // from the boxes, so the next encode() starts from the codes the device now has. A refused
    // write leaves the held codes as they were.
    m_page.written = [this](bool accepted) {
        if (!accepted)
            return;
        const QByteArray &sent = m_window->pageCycle()->configuration();
        const auto *bytes = reinterpret_cast<const quint8 *>(sent.constData());
        m_heldLow.written(word(bytes, LowThreshold));
        m_heldHigh.written(word(bytes, HighThreshold));
        m_heldOffset.written(qint8(bytes[Offset]));
        m_sendTimes->written(sent);
    };
}

void OldZentaR10Page::setUp()
{
    Ui::MainWindowOld *f = m_window->form();
    m_sendTimes->setUp();
    f->radioButton_Tous_les_jours_ZENTA_r10->setChecked(false);
    f->radioButton_Tous_les_5_jours_ZENTA_r10->setChecked(true);
    // The limits leave 2 °C between the thresholds at both ends: low can reach 68 when high is at
    // 70, and high can go down to -18 when low is at -20.
    f->doubleSpinBox_Seuil_bas_ZENTA_r10->setMinimum(-20.0);
    f->doubleSpinBox_Seuil_haut_ZENTA_r10->setMaximum(70.0);
    f->doubleSpinBox_Seuil_haut_ZENTA_r10->setMinimum(-18.0);
    f->doubleSpinBox_Seuil_bas_ZENTA_r10->setMaximum(68.0);
    for (QWidget *w : std::initializer_list<QWidget *>{f->lcdNumber_Temperature_ZENTA_r10, f->lcdNumber_Humidity_ZENTA_r10,
                                                       f->label_Temperature_ZENTA_r10, f->label_Humidity_ZENTA_r10})
        w->hide();
    f->doubleSpinBox_Offset_ZENTA_r10->setMaximum(0.3);
    f->doubleSpinBox_Offset_ZENTA_r10->setMinimum(-0.3);
    f->pushButton_Configurer_ZENTA_r10->setEnabled(false);
    // Raw codes held from a previous device must not end up in the image of the next one; decode()
    // holds new ones.
    for (OldHeld<QDoubleSpinBox> *held : {&m_heldLow, &m_heldHigh, &m_heldOffset})
        held->drop();
}

void OldZentaR10Page::decode(const quint8 *image)
{
    Ui::MainWindowOld *f = m_window->form();
    const quint8 flags = image[Flags];
    m_sendTimes->decode(image);
    OldSensorCodes::showThresholds(image, LowThreshold, HighThreshold, m_heldLow, m_heldHigh);
    const bool everyDay = flags & 0x80;
    f->radioButton_Tous_les_5_jours_ZENTA_r10->setChecked(everyDay);
    f->radioButton_Tous_les_jours_ZENTA_r10->setChecked(!everyDay);
    f->toolBox_Type_releve_ZENTA_r10->setCurrentWidget((flags & PeriodicBit) ? f->page_periodique_ZENTA_r10
                                                                             : f->page_depassement_seuil_ZENTA_r10);
    // The byte is signed and counts steps of 1/373 °C. A byte of 127 would be about 0.34 °C, which
    // the box clamps to 0.3, so the raw byte is held as well and is not lost when the user changes
    // something else.
    f->doubleSpinBox_Offset_ZENTA_r10->setValue(qint8(image[Offset]) / double(OffsetSteps));
    m_heldOffset.hold(qint8(image[Offset]));
}

// setUp() hides the reading widgets, so they first appear here, once there is a value to show.
// Both readings are 16-bit sensor codes, at bytes 2 and 4 of the measurement image.
void OldZentaR10Page::showMeasurement(const quint8 *image)
{
    Ui::MainWindowOld *f = m_window->form();
    const double t = OldSensorCodes::temperature(word(image, 2));
    const double rh = OldSensorCodes::humidity(word(image, 4));
    OldSensorCodes::display(f->lcdNumber_Temperature_ZENTA_r10, t);
    f->lcdNumber_Temperature_ZENTA_r10->show();
    f->label_Temperature_ZENTA_r10->show();
    OldSensorCodes::display(f->lcdNumber_Humidity_ZENTA_r10, rh);
    // A device without humidity sensor reads a negative humidity.
    const bool humidity = rh >= 0;
    f->lcdNumber_Humidity_ZENTA_r10->setVisible(humidity);
    f->label_Humidity_ZENTA_r10->setVisible(humidity);
    f->label_ZENTA_r10_Title->setText(humidity ? QStringLiteral("Velto Orbiq\nTemperature and Humidity SF8")
                                               : QStringLiteral("Velto Orbiq\nTemperature SF8"));
}

// Returns an empty string when the image is complete, otherwise the text that explains the
// refusal. Problems are collected before returning, so one message can name several fields. On a
// refusal OldSendTimes may already have written to the image, while the flags, thresholds and
// offset below are not yet set.
QString OldZentaR10Page::encode(quint8 *image)
{
    Ui::MainWindowOld *f = m_window->form();
    const int period = m_sendTimes->period();
    const int errors = m_sendTimes->encode(image);
    QString lines;
    bool refused = period <= SendTimeChoices::NoPeriod || errors != 0;
    if (period <= SendTimeChoices::NoPeriod)
        lines += QStringLiteral("\tSampling period non configuré.\n");
    // Only the fields of the mode shown are named; those of the other mode
    // refuse the write all the same.
    const bool periodic = f->toolBox_Type_releve_ZENTA_r10->currentWidget() == f->page_periodique_ZENTA_r10;
    const int listed = periodic ? OldSendTimes::StatementErrors : OldSendTimes::SendTimeErrors;
    for (int bit = 0; bit < 8; ++bit) {
        if (errors & listed & (1 << bit))
            lines += QString::fromUtf8(ErrorLines[bit]);
    }
    const int low = OldSensorCodes::temperatureCode(m_heldLow);
    const int high = OldSensorCodes::temperatureCode(m_heldHigh);
    // A negative code marks a threshold that has no sensor code. It has to be caught here, because
    // the later cast to quint16 would turn -1 into 65535.
    if (low < 0 || high < 0) {
        lines += QStringLiteral("\tThreshold out of the sensor's range.\n");
        refused = true;
    }
    if (refused) {
        return QStringLiteral("INVALID CONFIGURATION.\n\n")
               + QStringLiteral("At least one time field of a temperature sending is not configured :\n\n") + lines
               + QStringLiteral("\nPour continuer, cliquez sur \"OK\", entrez une configuration valide\n")
               + QStringLiteral("et cliquez a nouveau sur \"Configurer\"\n");
    }

    // The two low bits hold the period less one, so period 1 is stored as 0 and period 4 as 3.
    // From here on flags are added with OR, which keeps what OldSendTimes put in the byte but
    // clears nothing: the bits must be zero on entry.
    image[Flags] |= quint8((period - 1) & 3);
    if (f->radioButton_Tous_les_5_jours_ZENTA_r10->isChecked())
        image[Flags] |= EveryDayBit;
    if (f->toolBox_Type_releve_ZENTA_r10->currentWidget() == f->page_periodique_ZENTA_r10)
        image[Flags] |= PeriodicBit;
    putWord(image, LowThreshold, quint16(low));
    putWord(image, HighThreshold, quint16(high));
    // Rounded to the nearest step: 0.3 °C is 112 steps, not 111.
    const int offset = m_heldOffset.value(qRound(f->doubleSpinBox_Offset_ZENTA_r10->value() * OffsetSteps));
    // The bound comes before the narrowing cast, since a value such as 130 would otherwise wrap to
    // -126 and reverse the sign of the offset.
    image[Offset] = quint8(qint8(qBound(-128, offset, 127)));
    return QString();
}
