#include "legacy/OldTenzoPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QPixmap>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBox>

#include <cmath>
#include <cstring>
#include <utility>

#include "legacy/MainWindowOld.h"
#include "legacy/OldSendTimes.h"
#include "legacy/OldSensorCodes.h"
#include "legacy/forms/MainWindowOldForm.h"
#include "link/LogCategories.h"
#include "widgets/RangeKeeper.h"

using OldSensorCodes::putWord;
using OldSensorCodes::word;

namespace {

constexpr quint16 CurrentProduct = 0x0222;
// Beyond any threshold a calibration of 16-bit codes gives.
constexpr double WideLimit = 1e6;

// Image positions (byte 1 is the command or acknowledge).
enum : int {
    Flags = 10,
    Inputs = 11,
    LowThreshold = 12,
    HighThreshold = 14,
    FirstSendMinute = 16,
    StatementMinutes = 22,
    Offset = 24,
    Y1 = 26,
    Y2 = 28,
    Unit = 30,
    UnitBytes = 5,
};

constexpr quint8 PeriodicBit = 0x08;
constexpr quint8 SignalCurrentBit = 0x04;
constexpr quint8 EveryFiveDaysBit = 0x80;
// The second generation has no digital inputs: it always gets this byte.
constexpr quint8 R20Inputs = 0xDD;

const char *const EdgeIcons[] = {nullptr, ":/MainWindow/img/ORQ_TENZO/rising_edge_64px",
                                 ":/MainWindow/img/ORQ_TENZO/falling_edge_64px",
                                 ":/MainWindow/img/ORQ_TENZO/both_edges_64px"};

const char *const TabStyle =
    "QTabWidget,QTabWidget::pane,QTabBar { background: transparent; border: 1px; color: rgb(190, 190, 190); }";

qint16 signedWord(const quint8 *image, int at)
{
    return qint16(word(image, at));
}

// The unit field of the image, all its bytes: what follows the first zero byte
// goes back too while the unit is not edited.
QByteArray unitBytes(const quint8 *image)
{
    return QByteArray(reinterpret_cast<const char *>(image + Unit), UnitBytes);
}

// The unit text of a field: up to its first zero byte.
QString unitText(const QByteArray &field)
{
    const int end = field.indexOf('\0');
    return QString::fromLatin1(end < 0 ? field : field.left(end));
}

// The warning's line for each field left unset, in the order of the error bits.
const char *const SendTimeLines[] = {
    "\tChamp heure     de l'heure n°1 non configuré.\n", "\tChamp minutes de l'heure n°1 non configuré.\n",
    "\tChamp heure     de l'heure n°2 non configuré.\n", "\tChamp minutes de l'heure n°2 non configuré.\n",
    "\tChamp heure     de l'heure n°3 non configuré.\n", "\tChamp minutes de l'heure n°3 non configuré.\n",
    "\tChamp heure de relevé non configuré.\n",           "\tChamp minutes de relevé non configuré.\n",
};

// The code of a threshold or offset value under `s`; false when it has none.
bool codeOf(const OldTenzoScale &s, bool offset, double value, int *code)
{
    if (!offset) {
        *code = s.thresholdCode(value);
        return *code >= 0;
    }
    qint16 raw = 0;
    const bool fits = s.offsetCode(value, &raw);
    *code = raw;
    return fits;
}

} // namespace

OldTenzoPage::OldTenzoPage(MainWindowOld *window, Generation generation)
    : OldModelPage(window, Live::Measured), m_generation(generation)
{
    Ui::MainWindowOld *f = window->form();
    OldSendTimes::Widgets w;
    if (generation == Generation::Tenzo) {
        m_y1 = f->doubleSpinBox_Y1_TENZO;
        m_y2 = f->doubleSpinBox_Y2_TENZO;
        m_low = f->doubleSpinBox_Seuil_bas_TENZO;
        m_high = f->doubleSpinBox_Seuil_haut_TENZO;
        m_offset = f->doubleSpinBox_Offset_TENZO;
        m_unit = f->lineEdit_Unite_TENZO;
        m_unitLabels = {f->label_Unite_1_TENZO, f->label_Unite_2_TENZO, f->label_Unite_3_TENZO,
                        f->label_Unite_4_TENZO, f->label_Unite_5_TENZO, f->label_Value_bas_TENZO,
                        f->label_Value_haut_TENZO};
        m_x1 = f->label_X1_TENZO;
        m_x2 = f->label_X2_TENZO;
        m_resolution = f->label_Calc_Resolution_TENZO;
        m_lcd = f->lcdNumber_Value_TENZO;
        m_lcdUnit = f->label_Unite_4_TENZO;
        w.period = f->comboBox_Periode_mesure_TENZO;
        w.boxes = {f->checkBox_envoi_T1_TENZO, f->checkBox_envoi_T2_TENZO, f->checkBox_envoi_T3_TENZO};
        w.combos.hours = {f->comboBox_heures_T1_TENZO, f->comboBox_heures_T2_TENZO, f->comboBox_heures_T3_TENZO};
        w.combos.minutes = {f->comboBox_minutes_T1_TENZO, f->comboBox_minutes_T2_TENZO,
                            f->comboBox_minutes_T3_TENZO};
        w.combos.frames = {f->frame_Parametres_TENZO, f->frame_Configurer_TENZO};
        w.statementHours = f->comboBox_heures_releve_TENZO;
        w.statementMinutes = f->comboBox_minutes_releve_TENZO;
        connect(f->horizontalSlider_Type_releve_TENZO, &QSlider::valueChanged, this,
                &OldTenzoPage::showReportingType);
        connect(f->pushButton_Front_entree_numerique1_TENZO, &QPushButton::clicked, this,
                [this] { setEdge(1, m_edges[0] == 3 ? 1 : m_edges[0] + 1); });
        connect(f->pushButton_Front_entree_numerique2_TENZO, &QPushButton::clicked, this,
                [this] { setEdge(2, m_edges[1] == 3 ? 1 : m_edges[1] + 1); });
        connect(f->pushButton_Configurer_TENZO, &QPushButton::clicked, window->pageCycle(), &OldPageCycle::write);
        m_page.place(f->page_ORQ_TENZO, 5,
                     {f->frame_Configurer_TENZO, f->frame_Parametres_TENZO, f->frame_Etalonnage_TENZO},
                     f->progressBar_Configurer_TENZO, f->pushButton_Configurer_TENZO,
                     f->label_Resultat_configurer_TENZO);
    } else {
        m_y1 = f->doubleSpinBox_Y1_TENZO_r20;
        m_y2 = f->doubleSpinBox_Y2_TENZO_r20;
        m_low = f->doubleSpinBox_Seuil_bas_TENZO_r20;
        m_high = f->doubleSpinBox_Seuil_haut_TENZO_r20;
        m_offset = f->doubleSpinBox_Offset_TENZO_r20;
        m_unit = f->lineEdit_Unite_TENZO_r20;
        // The device keeps its unit in Latin-1 bytes, and a zero byte ends it: a
        // character they cannot carry is refused as it is typed.
        m_unit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[\\x{01}-\\x{FF}]*")), m_unit));
        m_unitLabels = {f->label_Unite_1_TENZO_r20, f->label_Unite_2_TENZO_r20, f->label_Unite_3_TENZO_r20,
                        f->label_Unite_4_TENZO_r20, f->label_Value_bas_TENZO_r20, f->label_Value_haut_TENZO_r20};
        m_x1 = f->label_X1_TENZO_r20;
        m_x2 = f->label_X2_TENZO_r20;
        m_lcd = f->lcdNumber_Value_TENZO_r20;
        m_lcdUnit = f->label_Unite_4_TENZO_r20;
        m_signal = f->comboBox_Analog_TENZO_r20;
        w.period = f->comboBox_Periode_mesure_TENZO_r20;
        w.boxes = {f->checkBox_envoi_T1_TENZO_r20, f->checkBox_envoi_T2_TENZO_r20, f->checkBox_envoi_T3_TENZO_r20};
        w.combos.hours = {f->comboBox_heures_T1_TENZO_r20, f->comboBox_heures_T2_TENZO_r20,
                          f->comboBox_heures_T3_TENZO_r20};
        w.combos.minutes = {f->comboBox_minutes_T1_TENZO_r20, f->comboBox_minutes_T2_TENZO_r20,
                            f->comboBox_minutes_T3_TENZO_r20};
        w.combos.frames = {f->frame_Parametres_TENZO_r20, f->frame_Configurer_TENZO_r20};
        w.combos.hideFramesWithoutPeriod = false;
        w.statementHours = f->comboBox_heures_releve_TENZO_r20;
        w.statementMinutes = f->comboBox_minutes_releve_TENZO_r20;
        connect(m_signal, QOverload<int>::of(&QComboBox::activated), this, &OldTenzoPage::signalTypeChanged);
        connect(f->pushButton_Configurer_TENZO_r20, &QPushButton::clicked, window->pageCycle(),
                &OldPageCycle::write);
        m_page.place(f->page_ORQ_TENZO_r20, 5, {f->frame_Configurer_TENZO_r20, f->frame_Parametres_TENZO_r20},
                     f->progressBar_Configurer_TENZO_r20, f->pushButton_Configurer_TENZO_r20,
                     f->label_Resultat_configurer_TENZO_r20);
    }
    m_sendTimes = new OldSendTimes(w, {Flags, FirstSendMinute, StatementMinutes}, this);
    m_heldY1.box = m_y1;
    m_heldY2.box = m_y2;
    m_heldLow.box = m_low;
    m_heldHigh.box = m_high;
    m_heldOffset.box = m_offset;
    m_page.written = [this](bool accepted) { written(accepted); };
    // Device text is shown as it is, never as markup.
    for (QLabel *label : qAsConst(m_unitLabels))
        label->setTextFormat(Qt::PlainText);

    // The thresholds stay apart, and inside the calibration; a threshold passed on the
    // way to another (a digit typed) moves the other one only while it lasts.
    connect(m_low, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [this](double v) { RangeKeeper::of(m_high)->setMinimum(v + 0.1); });
    connect(m_high, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [this](double v) { RangeKeeper::of(m_low)->setMaximum(v - 0.1); });
    m_shownY[0] = m_y1->value();
    m_shownY[1] = m_y2->value();
    // A threshold the new limits clamp is the page's move, not the user's. Return
    // re-sends the value shown: only a new value moves the limits.
    connect(m_y1, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this](double v) {
        if (v == std::exchange(m_shownY[0], v))
            return;
        const bool byUser = !m_showing;
        const QScopedValueRollback<bool> showing(m_showing, true);
        m_low->setMinimum(v);
        m_high->setMinimum(v);
        yChanged();
        if (byUser)
            showWanted();
    });
    connect(m_y2, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this](double v) {
        if (v == std::exchange(m_shownY[1], v))
            return;
        const bool byUser = !m_showing;
        const QScopedValueRollback<bool> showing(m_showing, true);
        m_low->setMaximum(v);
        m_high->setMaximum(v);
        yChanged();
        if (byUser)
            showWanted();
    });
    // A step snaps at once; typed text when the user is done with it.
    m_snapped[0].box = m_low;
    m_snapped[1].box = m_high;
    m_snapped[2].box = m_offset;
    m_snapped[2].offset = true;
    m_snapped[0].held = &m_heldLow;
    m_snapped[1].held = &m_heldHigh;
    m_snapped[2].held = &m_heldOffset;
    for (Snapped &field : m_snapped) {
        connect(field.box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                [this, &field] { snap(field, true); });
        connect(field.box, &QAbstractSpinBox::editingFinished, this, [this, &field] { snap(field, false); });
    }
    connect(m_unit, &QLineEdit::textChanged, this, &OldTenzoPage::showUnit);
}

bool OldTenzoPage::current() const
{
    if (m_generation == Generation::Tenzo)
        return m_window->productId() == CurrentProduct;
    return m_signal->currentIndex() == 1;
}

OldTenzoScale OldTenzoPage::scaleOf(double y1, double y2) const
{
    return current() ? OldTenzoScale::current(y1, y2) : OldTenzoScale::voltage(y1, y2);
}

void OldTenzoPage::setUp()
{
    const QScopedValueRollback<bool> showing(m_showing, true);
    Ui::MainWindowOld *f = m_window->form();
    m_edges[0] = m_edges[1] = 0;
    m_sendTimes->setUp();
    if (m_generation == Generation::Tenzo) {
        f->frame_Periode_mesure_TENZO->hide();
        f->radioButton_Tous_les_jours_TENZO->setChecked(false);
        f->radioButton_Tous_les_5_jours_TENZO->setChecked(true);
        m_unit->setInputMask(QStringLiteral("AAAA"));
        OldPageCycle::setStyleSheet(f->tabWidget, QLatin1String(TabStyle));
    } else {
        OldPageCycle::fillCombo(m_signal, {QStringLiteral("Voltage"), QStringLiteral("Current")}, 2);
    }
    resetThresholds();
    m_lcd->hide();
    m_lcdUnit->hide();
    m_page.writeButton->setEnabled(false);
    if (m_generation == Generation::Tenzo) {
        const bool cur = current();
        m_x1->setText(cur ? QStringLiteral("pour I = 4mA") : QStringLiteral("pour U = 0V"));
        m_x2->setText(cur ? QStringLiteral("pour I = 20mA") : QStringLiteral("pour U = 10V"));
    }
    for (OldHeld<QDoubleSpinBox> *held : {&m_heldY1, &m_heldY2, &m_heldLow, &m_heldHigh, &m_heldOffset})
        held->drop();
    for (Snapped &field : m_snapped)
        field.wanted = std::numeric_limits<double>::quiet_NaN();
    m_heldUnit.clear();
    m_shownUnit.clear();
}

void OldTenzoPage::yChanged()
{
    // The calibration a write sends: the boxes may show Y clamped.
    const OldTenzoScale s = writtenScale();
    if (m_resolution)
        // Signed: a falling scale (Y2 below Y1) has a negative step.
        m_resolution->setText(QString::number(s.step(), 'f', 4));
    // The second generation moves only the threshold limits.
    if (m_generation == Generation::Tenzo)
        setOffsetRange(s);
}

void OldTenzoPage::setOffsetRange(const OldTenzoScale &scale)
{
    const double limit = scale.offsetLimit();
    m_offset->setRange(-limit, limit);
}

void OldTenzoPage::decode(const quint8 *image)
{
    const QScopedValueRollback<bool> showing(m_showing, true);
    Ui::MainWindowOld *f = m_window->form();
    const quint8 flags = image[Flags];
    qCDebug(lcLegacy).nospace() << "TENZO image: ack 0x" << Qt::hex << int(image[1]) << " Config " << Qt::dec << int(flags)
                                << " ValueThL " << word(image, LowThreshold) << " ValueThH "
                                << word(image, HighThreshold) << " ValueOffset " << signedWord(image, Offset)
                                << " ValueMin " << signedWord(image, Y1) << " ValueMax " << signedWord(image, Y2);

    if (m_generation == Generation::TenzoR20) {
        m_signal->setCurrentIndex((flags & SignalCurrentBit) ? 1 : 0);
        m_x1->setText(current() ? QStringLiteral("pour I = 4mA") : QStringLiteral("pour U = 0V"));
        m_x2->setText(current() ? QStringLiteral("pour I = 20mA") : QStringLiteral("pour U = 10V"));
    }
    showCalibration(image);

    m_sendTimes->decode(image);
    if (m_generation == Generation::Tenzo) {
        const bool fiveDays = flags & EveryFiveDaysBit;
        f->radioButton_Tous_les_5_jours_TENZO->setChecked(fiveDays);
        f->radioButton_Tous_les_jours_TENZO->setChecked(!fiveDays);
        f->horizontalSlider_Type_releve_TENZO->setValue((flags & PeriodicBit) ? 1 : 0);
        showReportingType(f->horizontalSlider_Type_releve_TENZO->value());
        f->groupBox_Entree1_TENZO->setChecked(image[Inputs] & 0x01);
        setEdge(1, (image[Inputs] >> 2) & 3);
        f->groupBox_Entree2_TENZO->setChecked(image[Inputs] & 0x10);
        setEdge(2, (image[Inputs] >> 6) & 3);
    } else {
        f->toolBox_Type_releve_TENZO_r20->setCurrentWidget((flags & PeriodicBit) ? f->page_periodique_TENZO_r20
                                                                                 : f->page_depassement_seuil_TENZO_r20);
    }

    m_heldUnit = unitBytes(image);
    m_unit->setText(unitText(m_heldUnit));
    m_shownUnit = m_unit->text();
    showUnit(m_unit->text());
}

void OldTenzoPage::resetThresholds()
{
    const QScopedValueRollback<bool> showing(m_showing, true);
    // From any limits an earlier image left (a write shows what it sent again).
    for (QDoubleSpinBox *threshold : {m_low, m_high})
        threshold->setRange(-WideLimit, WideLimit);
    m_low->setMinimum(-35);
    m_high->setMaximum(120);
    m_low->setValue(19.5);
    m_high->setValue(24.5);
    m_high->setMinimum(m_low->value() + 2.0);
    m_low->setMaximum(m_high->value() - 2.0);
}

void OldTenzoPage::showCalibration(const quint8 *image)
{
    const QScopedValueRollback<bool> showing(m_showing, true);
    const double y1 = signedWord(image, Y1) / 10.0;
    const double y2 = signedWord(image, Y2) / 10.0;
    for (QDoubleSpinBox *threshold : {m_high, m_low}) {
        threshold->setMaximum(y2);
        threshold->setMinimum(y1);
    }
    // The limits follow what Y1 and Y2 show, also when they show it already (a
    // write shows what it sent again).
    m_y2->setValue(y2);
    m_low->setMaximum(m_y2->value());
    m_high->setMaximum(m_y2->value());
    m_y1->setValue(y1);
    m_low->setMinimum(m_y1->value());
    m_high->setMinimum(m_y1->value());
    m_heldY1.hold(signedWord(image, Y1));
    m_heldY2.hold(signedWord(image, Y2));
    yChanged();
    m_high->setMaximum(y2);
    m_low->setMaximum(y2);
    decodeScaled(image);
}

void OldTenzoPage::decodeScaled(const quint8 *image)
{
    const QScopedValueRollback<bool> showing(m_showing, true);
    // The image's own calibration, which the boxes may have clamped.
    const OldTenzoScale s = scaleOf(signedWord(image, Y1) / 10.0, signedWord(image, Y2) / 10.0);
    m_heldScale = s;
    m_high->setValue(s.value(word(image, HighThreshold)));
    m_low->setValue(s.value(word(image, LowThreshold)));
    // The thresholds read are the ones to keep, whatever the bounds cut on the way.
    RangeKeeper::of(m_high)->forget();
    RangeKeeper::of(m_low)->forget();
    setOffsetRange(s);
    m_offset->setValue(s.offset(signedWord(image, Offset)));
    m_heldHigh.hold(word(image, HighThreshold));
    m_heldLow.hold(word(image, LowThreshold));
    m_heldOffset.hold(signedWord(image, Offset));
    const int codes[] = {int(word(image, LowThreshold)), int(word(image, HighThreshold)), signedWord(image, Offset)};
    for (int i = 0; i < 3; ++i) {
        m_snapped[i].last = m_snapped[i].box->value();
        m_snapped[i].code = codes[i];
        m_snapped[i].known = true;
        m_snapped[i].typed = false;
        m_snapped[i].touched = false;
        m_snapped[i].wanted = m_snapped[i].last;
    }
}

void OldTenzoPage::showWanted()
{
    const QScopedValueRollback<bool> showing(m_showing, true);
    const bool sameScale = writtenScale().sameAs(m_heldScale);
    // A box the limits clamped for a while, also while a Y value was being typed,
    // shows its value again once they allow it. Twice: a threshold may wait for
    // the other one to make room.
    for (int pass = 0; pass < 2; ++pass) {
        for (Snapped &field : m_snapped) {
            if (std::isnan(field.wanted) || field.box->value() == field.wanted)
                continue;
            field.box->setValue(field.wanted);
            field.last = field.box->value();
            if (!field.touched) {
                field.known = sameScale && field.held->kept();
                field.code = field.held->raw;
            }
        }
    }
}

OldTenzoScale OldTenzoPage::writtenScale() const
{
    const int y1 = m_heldY1.value(qRound(m_y1->value() * 10));
    const int y2 = m_heldY2.value(qRound(m_y2->value() * 10));
    return scaleOf(qint16(y1) / 10.0, qint16(y2) / 10.0);
}

bool OldTenzoPage::scaledCode(const OldHeld<QDoubleSpinBox> &held, bool offset, const OldTenzoScale &s, int *code) const
{
    if (held.kept() && s.sameAs(m_heldScale)) {
        *code = held.raw;
        return true;
    }
    // A new calibration keeps the field's value in the scale's units, taken from its
    // code rather than from the box, which shows it rounded.
    double value = held.box->value();
    if (held.kept())
        value = offset ? m_heldScale.offset(held.raw) : m_heldScale.value(held.raw);
    return codeOf(s, offset, value, code);
}

void OldTenzoPage::snap(Snapped &field, bool stepped)
{
    QDoubleSpinBox *box = field.box;
    // Leaving a box nothing was typed into, or Return on it, changes nothing.
    if ((!stepped && !field.typed) || (stepped && box->value() == field.last))
        return;
    const double previous = field.last;
    const double v = box->value();
    field.last = v;
    const bool known = field.known;
    field.known = false;
    field.typed = false;
    if (m_showing)
        return;
    field.touched = true;
    // Text being typed is not shown formatted yet: it is snapped when typing ends.
    if (stepped && box->text() != box->prefix() + box->textFromValue(v) + box->suffix()) {
        field.typed = true;
        return;
    }
    field.wanted = v;
    const OldTenzoScale s = writtenScale();
    if (!s.valid())
        return;
    const double factor = std::pow(10.0, box->decimals());
    const auto shown = [factor](double x) { return std::round(x * factor) / factor; };
    const auto decoded = [&](int code) { return field.offset ? s.offset(code) : s.value(code); };
    const auto nearest = [&](double x, int *code) { return codeOf(s, field.offset, x, code); };
    int code = 0;
    if (!nearest(v, &code))
        return;
    // A step to a value no code shows goes from the code the box stood for, not
    // from its rounded value, so the opposite step comes back to that code.
    const bool fromCode = shown(decoded(code)) != v && stepped && known && v != previous
                          && shown(decoded(field.code)) == previous;
    if (fromCode && !nearest(decoded(field.code) + (v - previous), &code))
        return;
    // A step the nearest code would undo goes on to the next code that way.
    if (fromCode && code == field.code)
        code += ((v > previous) == (s.step() > 0)) ? 1 : -1;
    if (shown(decoded(code)) != v) {
        const QScopedValueRollback<bool> showing(m_showing, true);
        box->setValue(decoded(code));
        field.last = box->value();
        field.wanted = field.last;
    }
    field.code = code;
    field.known = shown(decoded(code)) == field.last;
}

void OldTenzoPage::written(bool accepted)
{
    const QByteArray &image = m_window->pageCycle()->configuration();
    if (!accepted || image.size() < Unit + UnitBytes)
        return;
    // The device holds what was sent: the boxes show it as a read of it does, and
    // later writes keep those bytes, not the ones read.
    const auto *bytes = reinterpret_cast<const quint8 *>(image.constData());
    // In the signal type the write was built for: one the user picked while it
    // waited then rescales what a read of it shows, as it does after a read.
    const int picked = m_signal ? m_signal->currentIndex() : -1;
    if (picked != m_builtSignal) {
        const QSignalBlocker quiet(m_signal);
        m_signal->setCurrentIndex(m_builtSignal);
    }
    resetThresholds();
    showCalibration(bytes);
    if (picked != m_builtSignal) {
        {
            const QSignalBlocker quiet(m_signal);
            m_signal->setCurrentIndex(picked);
        }
        signalTypeChanged(picked);
    }
    m_heldUnit = unitBytes(bytes);
    // What the box showed when the write was built: an edit made while it waited
    // is not in those bytes.
    m_shownUnit = m_builtUnit;
    m_sendTimes->written(image);
}

void OldTenzoPage::signalTypeChanged(int index)
{
    m_x1->setText(index == 1 ? QStringLiteral("pour I = 4mA") : QStringLiteral("pour U = 0V"));
    m_x2->setText(index == 1 ? QStringLiteral("pour I = 20mA") : QStringLiteral("pour U = 10V"));
    // The configuration read, not the receive image, which later answers overwrite.
    const QByteArray &read = m_window->pageCycle()->configuration();
    if (read.size() >= Unit + UnitBytes)
        decodeScaled(reinterpret_cast<const quint8 *>(read.constData()));
}

void OldTenzoPage::showMeasurement(const quint8 *image)
{
    const int raw = word(image, 2);
    qCDebug(lcLegacy) << "  dataValue =" << raw;
    // The calibration the page holds: the Y boxes may show it clamped.
    const double value = writtenScale().value(raw);
    m_lcd->setDigitCount(value < 0 ? 6 : 5);
    m_lcd->display(value);
    if (m_lcd->isHidden()) {
        m_lcd->show();
        m_lcdUnit->show();
    }
}

void OldTenzoPage::showUnit(const QString &unit)
{
    for (QLabel *label : qAsConst(m_unitLabels))
        label->setText(unit);
}

void OldTenzoPage::showReportingType(int type)
{
    Ui::MainWindowOld *f = m_window->form();
    if (type == 0) {
        f->stackedWidget_Type_releve_TENZO->setCurrentWidget(f->page_depassement_seuil_TENZO);
        f->frame_Periode_mesure_TENZO->show();
    } else if (type == 1) {
        f->stackedWidget_Type_releve_TENZO->setCurrentWidget(f->page_periodique_TENZO);
        f->frame_Periode_mesure_TENZO->hide();
    }
}

void OldTenzoPage::setEdge(int input, int type)
{
    Ui::MainWindowOld *f = m_window->form();
    m_edges[input - 1] = type & 3;
    QPushButton *button =
        input == 1 ? f->pushButton_Front_entree_numerique1_TENZO : f->pushButton_Front_entree_numerique2_TENZO;
    const char *icon = EdgeIcons[type & 3];
    // The names carry no suffix: the image reader finds the file behind it.
    button->setIcon(icon ? QIcon(QPixmap(QLatin1String(icon))) : QIcon());
}

QString OldTenzoPage::encode(quint8 *image)
{
    Ui::MainWindowOld *f = m_window->form();
    QStringList lines;
    const bool r20 = m_generation == Generation::TenzoR20;
    const int period = m_sendTimes->period();
    bool refused = period <= SendTimeChoices::NoPeriod;
    // The second generation's warning names no field.
    if (refused && !r20)
        lines << QStringLiteral("\tChamp période d'échantillonnage non configuré.\n");
    const int errors = m_sendTimes->encode(image);
    refused = refused || errors != 0;
    // Errors of the reporting type not shown refuse too, with no line of their own.
    const bool periodic = f->horizontalSlider_Type_releve_TENZO->value() == 1;
    const int listed = r20 ? 0 : periodic ? OldSendTimes::StatementErrors : OldSendTimes::SendTimeErrors;
    for (int bit = 0; bit < 8; ++bit) {
        if (errors & listed & (1 << bit))
            lines << QString::fromUtf8(SendTimeLines[bit]);
    }

    // Untouched fields go back as read; edited ones, or all under a new
    // calibration, are encoded with the scale the write sends.
    const OldTenzoScale s = writtenScale();
    const bool sameScale = s.sameAs(m_heldScale);
    const bool allKept = sameScale && m_heldLow.kept() && m_heldHigh.kept() && m_heldOffset.kept();
    int low = m_heldLow.raw;
    int high = m_heldHigh.raw;
    int offsetCode = m_heldOffset.raw;
    if (!s.valid() && !allKept) {
        lines << QStringLiteral("\tValeur minimum et valeur maximum identiques.\n");
        refused = true;
    } else {
        const bool lowFits = scaledCode(m_heldLow, false, s, &low);
        const bool highFits = scaledCode(m_heldHigh, false, s, &high);
        if (!lowFits || !highFits) {
            lines << QStringLiteral("\tSeuils hors de l'échelle de mesure.\n");
            refused = true;
        }
        if (!scaledCode(m_heldOffset, true, s, &offsetCode)) {
            lines << QStringLiteral("\tOffset hors de l'échelle de mesure.\n");
            refused = true;
        }
    }
    const qint16 offset = qint16(offsetCode);

    if (refused) {
        return QStringLiteral("CONFIGURATION INVALIDE.\n\n")
               + (r20 ? QStringLiteral("Au moins un champ horaire d'un des 3 envois de temprature possible n'est pas "
                                       "configur :\n\n")
                      : QStringLiteral("Au moins un champ horaire d'un des 3 envois de température possible n'est pas "
                                       "configuré :\n\n"))
               + lines.join(QString())
               + QStringLiteral("\nPour continuer, cliquez sur \"OK\", entrez une configuration valide\n")
               + (r20 ? QStringLiteral("et cliquez a nouveau sur \"Configurer\"\n")
                      : QStringLiteral("et cliquez à nouveau sur \"Configurer\"\n"));
    }

    image[Flags] |= quint8((period - 1) & 3);
    if (m_generation == Generation::Tenzo) {
        if (f->radioButton_Tous_les_5_jours_TENZO->isChecked())
            image[Flags] |= EveryFiveDaysBit;
        if (f->horizontalSlider_Type_releve_TENZO->value() == 1)
            image[Flags] |= PeriodicBit;
        image[Inputs] = quint8((f->groupBox_Entree1_TENZO->isChecked() ? 1 : 0) + 4 * m_edges[0]
                               + (f->groupBox_Entree2_TENZO->isChecked() ? 16 : 0) + 64 * m_edges[1]);
    } else {
        if (f->toolBox_Type_releve_TENZO_r20->currentWidget() == f->page_periodique_TENZO_r20)
            image[Flags] |= PeriodicBit;
        if (m_signal->currentIndex() == 1)
            image[Flags] |= SignalCurrentBit;
        image[Inputs] = R20Inputs;
    }
    putWord(image, LowThreshold, quint16(low));
    putWord(image, HighThreshold, quint16(high));
    putWord(image, Offset, quint16(offset));
    const int y1 = m_heldY1.value(qRound(m_y1->value() * 10));
    const int y2 = m_heldY2.value(qRound(m_y2->value() * 10));
    putWord(image, Y1, quint16(qint16(y1)));
    putWord(image, Y2, quint16(qint16(y2)));
    qCDebug(lcLegacy).nospace() << "  ValueThL       : 0x" << Qt::hex << low << "  ValueThH       : 0x" << high
                                << "  ValueMin       : 0x" << quint16(y1) << "  ValueMax       : 0x" << quint16(y2);

    // An unchanged unit goes back byte for byte, also what the input mask could not show.
    m_builtUnit = m_unit->text();
    m_builtSignal = m_signal ? m_signal->currentIndex() : -1;
    const QByteArray unit = m_builtUnit == m_shownUnit ? m_heldUnit : m_builtUnit.toLatin1().left(4);
    // An edited unit ends with its zero byte; the rest of the field stays 0.
    memcpy(image + Unit, unit.constData(), size_t(qMin(unit.size(), int(UnitBytes))));
    return QString();
}
