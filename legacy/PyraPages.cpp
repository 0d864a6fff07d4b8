// The temperature pages of the old window: PYRA, PYRA_r20, PYRA2D_r10 and PYRA_868.
#include "legacy/MainWindowOld.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLCDNumber>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>
#include <QToolBox>

#include <array>
#include <cmath>

#include "legacy/OldHeldValue.h"
#include "legacy/OldPageCycle.h"
#include "legacy/OldSensorCodes.h"
#include "legacy/OldUnshownMode.h"
#include "legacy/SendTimeChoices.h"
#include "legacy/forms/MainWindowOldForm.h"
#include "legacy/radio/Wdradio.h"
#include "link/LogCategories.h"
#include "widgets/RangeKeeper.h"

namespace {

const QString Unset = QStringLiteral("--");
constexpr int PyraReports = 3;
constexpr int Pyra2dReports = 5;
constexpr int Pyra868Reports = 4;
constexpr int Pyra868MeasurementMs = 6000;
// Device numbers per °C.
constexpr int Pyra2dScale = 16;
constexpr int Pyra868OffsetScale = 8;

qint16 signed16(const quint8 *image, int at)
{
    return qint16(quint16(image[at] | (image[at + 1] << 8)));
}

// A scaled value of the image shown in a spin box. The device's own number is
// written back until the box shows something else, so a value the box cannot
// show exactly (7/16 °C shown as 0.4) survives a read and a write.
struct ScaledField : OldHeld<QDoubleSpinBox>
{
    ScaledField() = default;
    // `at`: the field's place in the image, a signed byte or a signed 16-bit word.
    ScaledField(QDoubleSpinBox *control, int valueScale, int at, bool word)
        : OldHeld(control), scale(valueScale), place(at), isWord(word)
    {
    }

    int scale = 1;
    int place = -1;
    bool isWord = true;
    // What the box shows when its maximum allows, and whether the maximum holds it back.
    double wanted = 0.0;
    bool pinned = false;

    void load(int number) { show(double(number) / scale, number); }
    // The box shows `wanted`, as far as its range lets it, for this device number.
    void show(double wantedValue, int number)
    {
        wanted = wantedValue;
        box->setValue(wanted);
        // What the range held back is this field's to give back, as far as it may.
        RangeKeeper::of(box)->forget();
        hold(number);
        pinned = wanted > box->value() && box->textFromValue(box->value()) == box->textFromValue(box->maximum());
    }
    int value() const { return OldHeld::value(int(std::lround(box->value() * scale))); }
    // After an accepted write of `image`: the number read stays only where it was sent.
    void written(const QByteArray &image)
    {
        if (place < 0 || image.size() < place + 2) {
            drop();
            return;
        }
        const auto *bytes = reinterpret_cast<const quint8 *>(image.constData());
        OldHeld::written(isWord ? signed16(bytes, place) : qint8(bytes[place]));
    }
    // The maximum moved: a value it held back comes as near as the new one lets it,
    // as a read of the same number with this maximum shows it.
    void maximumMoved()
    {
        if (pinned && kept())
            show(wanted, raw);
    }
};


void put16(quint8 *image, int at, int value)
{
    const auto v = quint16(qint16(value));
    image[at] = quint8(v & 0xFF);
    image[at + 1] = quint8(v >> 8);
}

void put8(quint8 *image, int at, int value)
{
    image[at] = quint8(qint8(qBound(-128, value, 127)));
}

// A box in tenths over a number in eighths: 0.7 °C has no number of its own,
// and the nearest one reads back as 0.8. A value no number shows moves on to
// the next one that does, in the direction of the change, so the box shows
// what a write sends.
const char *const LastValue = "orqLastValue";

void showOnlyNumbers(QDoubleSpinBox *box, int scale, QObject *context)
{
    box->setProperty(LastValue, box->value());
    QObject::connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), context, [box, scale](double v) {
        const double last = box->property(LastValue).toDouble();
        box->setProperty(LastValue, v);
        if (box->textFromValue(double(std::lround(v * scale)) / scale) == box->textFromValue(v))
            return;
        box->setValue((v > last ? std::ceil(v * scale) : std::floor(v * scale)) / scale);
    });
}

// The send times T1 to T3 of a page: the flag bits 4 to 6 of byte 10 and a
// minute byte followed by its hour byte for each.
struct SendTimes
{
    QComboBox *period = nullptr;
    std::array<QCheckBox *, 3> boxes{};
    SendTimeChoices::Combos combos;
    int firstMinuteByte = 0;

    int minuteByte(int n) const { return firstMinuteByte + 2 * n; }
    int hourByte(int n) const { return firstMinuteByte + 2 * n + 1; }
};

// The send-time lists follow the period, and each time its box.
void connectSendTimes(const SendTimes &w, QObject *context)
{
    QObject::connect(w.period, QOverload<int>::of(&QComboBox::currentIndexChanged), context,
                     [combos = w.combos](int index) { SendTimeChoices::refill(combos, index); });
    for (int n = 0; n < 3; ++n)
        QObject::connect(w.boxes[size_t(n)], &QCheckBox::clicked, context,
                         [w, n](bool checked) { SendTimeChoices::followBox(w.combos, n, checked); });
}

void loadSendTimes(const SendTimes &w, const quint8 *image)
{
    const int period = w.period->currentIndex();
    for (int n = 0; n < 3; ++n) {
        const bool on = image[10] & (0x10 << n);
        w.boxes[size_t(n)]->setChecked(on);
        if (on) {
            // A time off the period's grid selects nothing, rather than a
            // neighbouring time written back in its place.
            w.combos.hours[size_t(n)]->setCurrentIndex(
                SendTimeChoices::hourIndex(period, MainWindowOld::bcdToBin(image[w.hourByte(n)])));
            w.combos.minutes[size_t(n)]->setCurrentIndex(
                SendTimeChoices::minuteIndex(period, MainWindowOld::bcdToBin(image[w.minuteByte(n)])));
        }
        SendTimeChoices::followBox(w.combos, n, on);
    }
}

// Faults of send time n: bit 2n its hour, bit 2n + 1 its minute.
using Faults = quint32;

// Fills the send-time bits and bytes. A field of a send time in use that is not
// set is a fault, whichever mode is shown: the write would send a time nobody chose.
Faults storeSendTimes(const SendTimes &w, quint8 *image, const QByteArray &kept)
{
    auto keep = [&](int at) { image[at] = at < kept.size() ? quint8(kept.at(at)) : 0; };
    const int period = w.period->currentIndex();
    const bool needsMinute = period == SendTimeChoices::Minutes15 || period == SendTimeChoices::Minutes30;
    Faults faults = 0;
    for (int n = 0; n < 3; ++n) {
        if (!w.boxes[size_t(n)]->isChecked()) {
            // Off: no control shows its time, which stays as the device has it.
            keep(w.hourByte(n));
            keep(w.minuteByte(n));
            continue;
        }
        image[10] |= quint8(0x10 << n);
        // No item: a time off the period's grid that the read left there, which
        // goes back as the device holds it until the user picks one.
        const int hourIndex = w.combos.hours[size_t(n)]->currentIndex();
        const int hour = SendTimeChoices::hourAt(period, hourIndex);
        if (hourIndex < 0)
            keep(w.hourByte(n));
        else if (hour >= 0)
            image[w.hourByte(n)] = MainWindowOld::binToBcd(quint8(hour));
        else
            faults |= 1u << (2 * n);
        const int index = w.combos.minutes[size_t(n)]->currentIndex();
        const bool set = index > 0 || (index == 0 && !needsMinute);
        const int minute = set ? SendTimeChoices::minuteAt(period, index) : -1;
        if (index < 0)
            keep(w.minuteByte(n));
        else if (minute >= 0)
            image[w.minuteByte(n)] = MainWindowOld::binToBcd(quint8(minute));
        else if (needsMinute)
            faults |= 2u << (2 * n);
        else
            keep(w.minuteByte(n));
    }
    return faults;
}

// The statement period of the pages whose hours byte is the index - 1 and whose
// minutes byte is 10 x (index - 1).
struct Statement
{
    QComboBox *hours = nullptr;
    QComboBox *minutes = nullptr;
    int minuteByte = 21;
    int hourByte = 22;
};

// The device byte a statement combo could not show, held on the combo itself
// until the user picks an item (the combo then has a current item again).
const char *const HeldByte = "orqHeldByte";

void loadStatement(const Statement &w, const quint8 *image)
{
    // Bytes no item shows leave the combo without a current item, and go back as read.
    const int hours = image[w.hourByte];
    w.hours->setCurrentIndex(hours < w.hours->count() - 1 ? hours + 1 : -1);
    w.hours->setProperty(HeldByte, hours);
    const int minutes = image[w.minuteByte];
    const bool onGrid = minutes % 10 == 0 && minutes / 10 + 1 < w.minutes->count();
    w.minutes->setCurrentIndex(onGrid ? minutes / 10 + 1 : -1);
    w.minutes->setProperty(HeldByte, minutes);
}

// A set-up starts from nothing the last device left.
void forgetHeldStatement(QComboBox *hours, QComboBox *minutes)
{
    hours->setProperty(HeldByte, QVariant());
    minutes->setProperty(HeldByte, QVariant());
}

// Bit 0 the hours, bit 1 the minutes; checked whichever mode is shown.
Faults storeStatement(const Statement &w, quint8 *image)
{
    Faults faults = 0;
    const int hours = w.hours->currentIndex();
    if (hours < 0 && w.hours->property(HeldByte).isValid())
        image[w.hourByte] = quint8(w.hours->property(HeldByte).toInt());
    else if (hours > 0)
        image[w.hourByte] = quint8(hours - 1);
    else
        faults |= 1;
    const int minutes = w.minutes->currentIndex();
    if (minutes < 0 && w.minutes->property(HeldByte).isValid())
        image[w.minuteByte] = quint8(w.minutes->property(HeldByte).toInt());
    else if (minutes > 0 && w.minutes->currentText() != Unset)
        image[w.minuteByte] = quint8(10 * minutes - 10);
    else
        faults |= 2;
    return faults;
}

QStringList twoDigitItems(int first, int last)
{
    QStringList items{Unset};
    for (int i = first; i <= last; ++i)
        items << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return items;
}

const QStringList PeriodItems{Unset, QStringLiteral("15 minutes"), QStringLiteral("30 minutes"),
                              QStringLiteral("1 heure"), QStringLiteral("2 heures")};
const QStringList StatementMinuteItems{Unset, "00", "10", "20", "30", "40", "50"};

// Texts of the warning that refuses a write.
const char *const FrenchHeader[] = {
    "CONFIGURATION INVALIDE.\n\n",
    "Au moins un champ horaire d'un des 3 envois de température possible n'est pas configuré :\n\n"};
const char *const EnglishHeader[] = {"INVALID CONFIGURATION.\n\n",
                                     "At least one time field of a temperature sending is not configured :\n\n"};
const char *const Closing[] = {"\nPour continuer, cliquez sur \"OK\", entrez une configuration valide\n",
                               "et cliquez a nouveau sur \"Configurer\"\n"};
const char *const PyraSendTimeLines[] = {
    "\tChamp heure     de l'heure n°1 non configuré.\n", "\tChamp minutes de l'heure n°1 non configuré.\n",
    "\tChamp heure     de l'heure n°2 non configuré.\n", "\tChamp minutes de l'heure n°2 non configuré.\n",
    "\tChamp heure     de l'heure n°3 non configuré.\n", "\tChamp minutes de l'heure n°3 non configuré.\n"};
const char *const NewerSendTimeLines[] = {
    "\tHour field     n°1 non configuré.\n",           "\tChamp minutes de l'heure n°1 non configuré.\n",
    "\tHour field     n°2 non configured.\n",          "\tChamp minutes de l'heure n°2 non configuré.\n",
    "\tHour field     de l'heure n°3 non configuré.\n", "\tChamp minutes de l'heure n°3 non configuré.\n"};
const char *const StatementLines[] = {"\tChamp heure de relevé non configuré.\n",
                                      "\tChamp minutes de relevé non configuré.\n"};

// The warning lists the faults of the mode shown; the other mode's faults
// refuse the write all the same, with no line of their own.
template<size_t N>
QString refusal(const char *const (&header)[2], const char *const (&lines)[N], Faults faults)
{
    QString text = QString::fromUtf8(header[0]) + QString::fromUtf8(header[1]);
    for (size_t i = 0; i < N; ++i)
        if (faults & (1u << i))
            text += QString::fromUtf8(lines[i]);
    return text + QString::fromUtf8(Closing[0]) + QString::fromUtf8(Closing[1]);
}

void showTemperature(QLCDNumber *display, QLabel *unit, double t)
{
    int digits = std::fabs(t) < 10 ? 3 : std::fabs(t) < 100 ? 4 : 5;
    if (t < 0)
        ++digits;
    display->setDigitCount(digits);
    display->display(t);
    display->show();
    unit->show();
}

void setUpThresholds(QDoubleSpinBox *low, QDoubleSpinBox *high, double lowest, double highest, double step = 0.0)
{
    low->setMinimum(lowest);
    high->setMaximum(highest);
    // Out of an earlier device's bounds first, or they would clamp the values below.
    low->setMaximum(highest - 2.0);
    high->setMinimum(lowest + 2.0);
    if (step > 0) {
        low->setSingleStep(step);
        high->setSingleStep(step);
    }
    low->setValue(19.5);
    high->setValue(24.5);
    high->setMinimum(lowest + 2.0);
    low->setMaximum(highest - 2.0);
}

} // namespace

// What the temperature pages keep between their read and their write.
struct PyraPagesState : QObject
{
    using QObject::QObject;
    ScaledField low, high, offset;
    ScaledField low2, high2, offset2;
    // PYRA2D_r10: the options byte of the configuration read.
    quint8 options = 0;
    // PYRA_868: the radio panel and the addresses of the master tab.
    Wdradio *radio = nullptr;
    OldHeldSpin modem, remote;
    // PYRA_868: the device's mode when no tab shows it.
    OldUnshownMode *unshownMode = nullptr;

    void forget()
    {
        for (ScaledField *f : {&low, &high, &offset, &low2, &high2, &offset2})
            f->drop();
        modem.drop();
        remote.drop();
    }
    // After an accepted write of `image` (PYRA_868: modem address 28, remote 27).
    void written(bool accepted, const QByteArray &image)
    {
        if (!accepted)
            return;
        for (ScaledField *f : {&low, &high, &offset, &low2, &high2, &offset2})
            f->written(image);
        if (image.size() <= 28) {
            modem.drop();
            remote.drop();
            return;
        }
        modem.written(quint8(image.at(28)));
        remote.written(quint8(image.at(27)));
    }
    // The high threshold beside `box` moved, and with it the box's maximum.
    void lowMaximumMoved(const QDoubleSpinBox *box)
    {
        for (ScaledField *f : {&low, &low2})
            if (f->box == box)
                f->maximumMoved();
    }
};

PyraPagesState *MainWindowOld::pyra()
{
    if (!m_pyra)
        m_pyra = new PyraPagesState(this);
    return m_pyra;
}

// ---------------------------------------------------------- PYRA and PYRA_r20

namespace {

// PYRA and PYRA_r20 share their image and their rules; they differ in the mode
// switch (slider or tool box), the offset's scale, the measurement and the
// language of the warning.
struct PyraWidgets
{
    QWidget *page = nullptr;
    QProgressBar *progressBar = nullptr;
    QPushButton *writeButton = nullptr;
    QLabel *resultLabel = nullptr;
    SendTimes times;
    Statement statement;
    // Flags bit 7 set, clear.
    QRadioButton *keepAliveSet = nullptr;
    QRadioButton *keepAliveClear = nullptr;
    QDoubleSpinBox *low = nullptr;
    QDoubleSpinBox *high = nullptr;
    QDoubleSpinBox *offset = nullptr;
    QLCDNumber *display = nullptr;
    QLabel *unit = nullptr;
    int offsetScale = 1;
    double offsetLimit = 0.0;
    std::function<bool()> periodic;
    std::function<void(bool)> setPeriodic;
    std::function<double(const quint8 *)> temperature;
    const char *const (*header)[2] = nullptr;
    const char *const (*sendTimeLines)[6] = nullptr;
};

SendTimes sendTimes(QComboBox *period, std::array<QCheckBox *, 3> boxes, std::array<QComboBox *, 3> hours,
                    std::array<QComboBox *, 3> minutes, QList<QWidget *> frames, int firstMinuteByte)
{
    SendTimes w;
    w.period = period;
    w.boxes = boxes;
    w.combos.hours = hours;
    w.combos.minutes = minutes;
    w.combos.frames = std::move(frames);
    w.firstMinuteByte = firstMinuteByte;
    return w;
}

PyraWidgets pyraWidgets(Ui::MainWindowOld *f)
{
    PyraWidgets w;
    w.page = f->page_ORQ_PYRA;
    w.progressBar = f->progressBar_Configurer_PYRA;
    w.writeButton = f->pushButton_Configurer_PYRA;
    w.resultLabel = f->label_Resultat_configurer_PYRA;
    w.times = sendTimes(f->comboBox_Periode_mesure_PYRA,
                        {f->checkBox_envoi_T1_PYRA, f->checkBox_envoi_T2_PYRA, f->checkBox_envoi_T3_PYRA},
                        {f->comboBox_heures_T1_PYRA, f->comboBox_heures_T2_PYRA, f->comboBox_heures_T3_PYRA},
                        {f->comboBox_minutes_T1_PYRA, f->comboBox_minutes_T2_PYRA, f->comboBox_minutes_T3_PYRA},
                        {f->frame_Configurer_PYRA, f->frame_Parametres_PYRA}, 15);
    w.statement = {f->comboBox_heures_releve_PYRA, f->comboBox_minutes_releve_PYRA};
    w.keepAliveSet = f->radioButton_Tous_les_5_jours_PYRA;
    w.keepAliveClear = f->radioButton_Tous_les_jours_PYRA;
    w.low = f->doubleSpinBox_Seuil_bas_PYRA;
    w.high = f->doubleSpinBox_Seuil_haut_PYRA;
    w.offset = f->doubleSpinBox_Offset_PYRA;
    w.display = f->lcdNumber_Temperature_PYRA;
    w.unit = f->label_Temperature_PYRA;
    w.offsetScale = 32;
    w.offsetLimit = 3.9;
    w.periodic = [f] { return f->horizontalSlider_Type_releve_PYRA->value() == 1; };
    w.setPeriodic = [f](bool on) { f->horizontalSlider_Type_releve_PYRA->setValue(on ? 1 : 0); };
    w.temperature = [](const quint8 *image) {
        // A 14-bit two's complement number in 1/32 °C.
        const int raw = (image[2] | (image[3] << 8)) & 0x3FFF;
        qCDebug(lcLegacy) << "  dataTemperature =" << raw;
        return (raw & 0x2000 ? raw - 16384 : raw) / 32.0;
    };
    w.header = &FrenchHeader;
    w.sendTimeLines = &PyraSendTimeLines;
    return w;
}

PyraWidgets pyraR20Widgets(Ui::MainWindowOld *f)
{
    PyraWidgets w;
    w.page = f->page_ORQ_PYRA_r20;
    w.progressBar = f->progressBar_Configurer_PYRA_r20;
    w.writeButton = f->pushButton_Configurer_PYRA_r20;
    w.resultLabel = f->label_Resultat_configurer_PYRA_r20;
    w.times = sendTimes(
        f->comboBox_Periode_mesure_PYRA_r20,
        {f->checkBox_envoi_T1_PYRA_r20, f->checkBox_envoi_T2_PYRA_r20, f->checkBox_envoi_T3_PYRA_r20},
        {f->comboBox_heures_T1_PYRA_r20, f->comboBox_heures_T2_PYRA_r20, f->comboBox_heures_T3_PYRA_r20},
        {f->comboBox_minutes_T1_PYRA_r20, f->comboBox_minutes_T2_PYRA_r20, f->comboBox_minutes_T3_PYRA_r20},
        {f->frame_Configurer_PYRA_r20, f->frame_Parametres_PYRA_r20}, 15);
    w.statement = {f->comboBox_heures_releve_PYRA_r20, f->comboBox_minutes_releve_PYRA_r20};
    w.keepAliveSet = f->radioButton_Tous_les_5_jours_PYRA_r20;
    w.keepAliveClear = f->radioButton_Tous_les_jours_PYRA_r20;
    w.low = f->doubleSpinBox_Seuil_bas_PYRA_r20;
    w.high = f->doubleSpinBox_Seuil_haut_PYRA_r20;
    w.offset = f->doubleSpinBox_Offset_PYRA_r20;
    w.display = f->lcdNumber_Temperature_PYRA_r20;
    w.unit = f->label_Temperature_PYRA_r20;
    w.offsetScale = 8;
    w.offsetLimit = 15.9;
    w.periodic = [f] { return f->toolBox_Type_releve_PYRA_r20->currentWidget() == f->page_periodique_PYRA_r20; };
    w.setPeriodic = [f](bool on) {
        f->toolBox_Type_releve_PYRA_r20->setCurrentWidget(on ? f->page_periodique_PYRA_r20
                                                             : f->page_depassement_seuil_PYRA_r20);
    };
    w.temperature = [](const quint8 *image) {
        const int raw = image[2] | (image[3] << 8);
        qCDebug(lcLegacy) << "  dataTemperature =" << raw;
        return (raw - 2073) * 0.125;
    };
    w.header = &EnglishHeader;
    w.sendTimeLines = &NewerSendTimeLines;
    return w;
}

void setUpPyra(const PyraWidgets &w, PyraPagesState *s)
{
    OldPageCycle::fillCombo(w.times.period, PeriodItems, 5);
    for (int n = 0; n < 3; ++n) {
        w.times.boxes[size_t(n)]->setChecked(false);
        SendTimeChoices::followBox(w.times.combos, n, false);
    }
    OldPageCycle::fillCombo(w.statement.hours, twoDigitItems(0, 23), 10);
    OldPageCycle::fillCombo(w.statement.minutes, StatementMinuteItems, 7);
    forgetHeldStatement(w.statement.hours, w.statement.minutes);
    w.keepAliveClear->setChecked(false);
    w.keepAliveSet->setChecked(true);
    // Before the thresholds move: a low one an earlier device held back would follow.
    s->forget();
    setUpThresholds(w.low, w.high, -35.0, 120.0);
    w.writeButton->setEnabled(false);
    w.display->hide();
    w.unit->hide();
    w.offset->setRange(-w.offsetLimit, w.offsetLimit);
    s->low = {w.low, 128, 11, true};
    s->high = {w.high, 128, 13, true};
    s->offset = {w.offset, w.offsetScale, 23, false};
}

OldPageCycle::Page pyraPage(const PyraWidgets &w, PyraPagesState *s, OldPageCycle *cycle)
{
    OldPageCycle::Page page;
    page.place(w.page, PyraReports, w.times.combos.frames, w.progressBar, w.writeButton, w.resultLabel);
    page.decode = [w, s](const quint8 *image) {
        w.times.period->setCurrentIndex((image[10] & 3) + 1);
        // Also when the index did not change: the send-time lists follow the period.
        SendTimeChoices::refill(w.times.combos, w.times.period->currentIndex());
        s->high.load(signed16(image, 13));
        s->low.load(signed16(image, 11));
        loadSendTimes(w.times, image);
        const bool keepAlive = image[10] & 0x80;
        w.keepAliveSet->setChecked(keepAlive);
        w.keepAliveClear->setChecked(!keepAlive);
        w.setPeriodic(image[10] & 0x08);
        loadStatement(w.statement, image);
        s->offset.load(qint8(image[23]));
    };
    page.showMeasurement = [w](const quint8 *image) { showTemperature(w.display, w.unit, w.temperature(image)); };
    page.written = [s, cycle](bool accepted) { s->written(accepted, cycle->configuration()); };
    page.encode = [w, s, cycle](quint8 *image) {
        const QByteArray &kept = cycle->configuration();
        const bool periodic = w.periodic();
        const Faults times = storeSendTimes(w.times, image, kept);
        const Faults statement = storeStatement(w.statement, image);
        if (times || statement)
            return periodic ? refusal(*w.header, StatementLines, statement)
                            : refusal(*w.header, *w.sendTimeLines, times);
        image[10] |= quint8((w.times.period->currentIndex() - 1) & 3);
        if (w.keepAliveSet->isChecked())
            image[10] |= 0x80;
        if (periodic)
            image[10] |= 0x08;
        put16(image, 11, s->low.value());
        put16(image, 13, s->high.value());
        put8(image, 23, s->offset.value());
        return QString();
    };
    return page;
}

} // namespace

void MainWindowOld::initPagePYRA()
{
    ui->frame_Periode_mesure_PYRA->hide();
    setUpPyra(pyraWidgets(ui), pyra());
}

void MainWindowOld::EnablePagePYRA(bool enable)
{
    OldPageCycle::Page page = pyraPage(pyraWidgets(ui), pyra(), m_cycle);
    page.setUp = [this] { initPagePYRA(); };
    m_cycle->enable(page, enable);
    if (!enable)
        return;
    ui->lcdNumber_Temperature_PYRA->setEnabled(true);
    // Also after a failed read: the sampling period must stay reachable.
    on_horizontalSlider_Type_releve_PYRA_valueChanged(ui->horizontalSlider_Type_releve_PYRA->value());
}

void MainWindowOld::on_horizontalSlider_Type_releve_PYRA_valueChanged(int value)
{
    if (value == 0) {
        ui->stackedWidget_Type_releve_PYRA->setCurrentWidget(ui->page_depassement_seuil_PYRA);
        ui->frame_Periode_mesure_PYRA->show();
    } else if (value == 1) {
        ui->stackedWidget_Type_releve_PYRA->setCurrentWidget(ui->page_periodique_PYRA);
        ui->frame_Periode_mesure_PYRA->hide();
    }
}

void MainWindowOld::on_comboBox_heures_releve_PYRA_currentIndexChanged(int index)
{
    // No statement period of 0 h 00 min: with "00" hours the "00" minutes read "--".
    if (ui->comboBox_minutes_releve_PYRA->count() > 1)
        ui->comboBox_minutes_releve_PYRA->setItemText(1, index == 1 ? Unset : QStringLiteral("00"));
}

void MainWindowOld::initPagePYRA_r20()
{
    setUpPyra(pyraR20Widgets(ui), pyra());
}

void MainWindowOld::EnablePagePYRA_r20(bool enable)
{
    OldPageCycle::Page page = pyraPage(pyraR20Widgets(ui), pyra(), m_cycle);
    page.setUp = [this] { initPagePYRA_r20(); };
    m_cycle->enable(page, enable);
    if (enable)
        ui->lcdNumber_Temperature_PYRA_r20->setEnabled(true);
}

void MainWindowOld::on_comboBox_heures_releve_PYRA_r20_currentIndexChanged(int index)
{
    QComboBox *minutes = ui->comboBox_minutes_releve_PYRA_r20;
    const QStringList texts{index == 1 ? Unset : QStringLiteral("00"), "10", "20", "30", "40", "50"};
    for (int i = 0; i < texts.size() && i + 1 < minutes->count(); ++i)
        minutes->setItemText(i + 1, texts.at(i));
}

// ----------------------------------------------------------------- PYRA2D_r10

namespace {

SendTimes pyra2dSendTimes(Ui::MainWindowOld *f)
{
    return sendTimes(
        f->comboBox_Periode_mesure_PYRA2D_r10,
        {f->checkBox_envoi_T1_PYRA2D_r10, f->checkBox_envoi_T2_PYRA2D_r10, f->checkBox_envoi_T3_PYRA2D_r10},
        {f->comboBox_heures_T1_PYRA2D_r10, f->comboBox_heures_T2_PYRA2D_r10, f->comboBox_heures_T3_PYRA2D_r10},
        {f->comboBox_minutes_T1_PYRA2D_r10, f->comboBox_minutes_T2_PYRA2D_r10, f->comboBox_minutes_T3_PYRA2D_r10},
        {f->frame_Configurer_PYRA2D_r10, f->frame_Parametres_PYRA2D_r10}, 19);
}

// The options byte without the join-mode bit equal to 2: the low thresholds stay
// in both modes.
bool keepsLowRows(quint8 options)
{
    return (options & 0x7F) == 2;
}

} // namespace

void MainWindowOld::initPagePYRA2D_r10()
{
    Ui::MainWindowOld *f = ui;
    OldPageCycle::fillCombo(f->comboBox_Periode_mesure_PYRA2D_r10, PeriodItems, 5);
    for (QCheckBox *box :
         {f->checkBox_envoi_T1_PYRA2D_r10, f->checkBox_envoi_T2_PYRA2D_r10, f->checkBox_envoi_T3_PYRA2D_r10})
        box->setChecked(false);
    const SendTimes w = pyra2dSendTimes(f);
    for (int n = 0; n < 3; ++n)
        SendTimeChoices::followBox(w.combos, n, false);
    {
        // Filled without the two slots that keep hours and minutes apart.
        const QSignalBlocker hours(f->comboBox_heures_releve_PYRA2D_r10);
        const QSignalBlocker minutes(f->comboBox_minutes_releve_PYRA2D_r10);
        OldPageCycle::fillCombo(f->comboBox_heures_releve_PYRA2D_r10, twoDigitItems(0, 24), 10);
        OldPageCycle::fillCombo(f->comboBox_minutes_releve_PYRA2D_r10, {Unset, "00", "10", "20", "30"}, 5);
        // "--" is never chosen: the period is whole hours or a few minutes.
        f->comboBox_minutes_releve_PYRA2D_r10->setItemData(0, 0, Qt::UserRole - 1);
    }
    // The two rules give 1 h 00 min.
    on_comboBox_minutes_releve_PYRA2D_r10_currentIndexChanged(0);
    on_comboBox_heures_releve_PYRA2D_r10_currentIndexChanged(f->comboBox_heures_releve_PYRA2D_r10->currentIndex());
    // Shown only for a device that announces the choice.
    f->comboBox_lorawan_joinMode_PYRA2D_r10->hide();
    f->radioButton_Tous_les_jours_PYRA2D_r10->setChecked(false);
    f->radioButton_Tous_les_5_jours_PYRA2D_r10->setChecked(true);
    // Before the thresholds move: a low one an earlier device held back would follow.
    PyraPagesState *s = pyra();
    s->forget();
    setUpThresholds(f->doubleSpinBox_Seuil_bas_S1_PYRA2D_r10, f->doubleSpinBox_Seuil_haut_S1_PYRA2D_r10, -55.0, 125.0,
                    0.5);
    setUpThresholds(f->doubleSpinBox_Seuil_bas_S2_PYRA2D_r10, f->doubleSpinBox_Seuil_haut_S2_PYRA2D_r10, -55.0, 125.0,
                    0.5);
    f->label_Resultat_configurer_PYRA2D_r10->clear();
    f->pushButton_Configurer_PYRA2D_r10->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{
             f->lcdNumber_Temperature_S1_PYRA2D_r10, f->lcdNumber_Temperature_S2_PYRA2D_r10,
             f->label_Temperature_S1_PYRA2D_r10, f->label_Temperature_S2_PYRA2D_r10})
        w->hide();
    for (QDoubleSpinBox *offset : {f->doubleSpinBox_Offset_S1_PYRA2D_r10, f->doubleSpinBox_Offset_S2_PYRA2D_r10}) {
        offset->setRange(-2.0, 2.0);
        offset->setSingleStep(0.5);
    }
    s->options = 0;
    s->low = {f->doubleSpinBox_Seuil_bas_S1_PYRA2D_r10, Pyra2dScale, 11, true};
    s->high = {f->doubleSpinBox_Seuil_haut_S1_PYRA2D_r10, Pyra2dScale, 13, true};
    s->offset = {f->doubleSpinBox_Offset_S1_PYRA2D_r10, Pyra2dScale, 27, false};
    s->low2 = {f->doubleSpinBox_Seuil_bas_S2_PYRA2D_r10, Pyra2dScale, 15, true};
    s->high2 = {f->doubleSpinBox_Seuil_haut_S2_PYRA2D_r10, Pyra2dScale, 17, true};
    s->offset2 = {f->doubleSpinBox_Offset_S2_PYRA2D_r10, Pyra2dScale, 28, false};
}

void MainWindowOld::EnablePagePYRA2D_r10(bool enable)
{
    Ui::MainWindowOld *f = ui;
    OldPageCycle::Page page;
    page.place(f->page_ORQ_PYRA2D_r10, Pyra2dReports, {f->frame_Configurer_PYRA2D_r10, f->frame_Parametres_PYRA2D_r10},
               f->progressBar_Configurer_PYRA2D_r10, f->pushButton_Configurer_PYRA2D_r10,
               f->label_Resultat_configurer_PYRA2D_r10);
    // Measured at the enabling and after every write, never on a timer.
    page.measurementIntervalMs = 0;
    page.setUp = [this] { initPagePYRA2D_r10(); };
    page.written = [this](bool accepted) { pyra()->written(accepted, m_cycle->configuration()); };
    page.decode = [this, f](const quint8 *image) {
        PyraPagesState *s = pyra();
        s->options = image[29];
        f->comboBox_Periode_mesure_PYRA2D_r10->setCurrentIndex((image[10] & 3) + 1);
        // Also when the index did not change: the send-time lists follow the period.
        SendTimeChoices::refill(pyra2dSendTimes(f).combos, f->comboBox_Periode_mesure_PYRA2D_r10->currentIndex());
        s->high.load(signed16(image, 13));
        s->low.load(signed16(image, 11));
        s->high2.load(signed16(image, 17));
        s->low2.load(signed16(image, 15));
        loadSendTimes(pyra2dSendTimes(f), image);
        const bool everyDay = image[10] & 0x80;
        f->radioButton_Tous_les_5_jours_PYRA2D_r10->setChecked(everyDay);
        f->radioButton_Tous_les_jours_PYRA2D_r10->setChecked(!everyDay);
        QComboBox *join = f->comboBox_lorawan_joinMode_PYRA2D_r10;
        if (s->options & 0x40) {
            join->setMaxVisibleItems(2);
            OldPageCycle::fillCombo(join, {QStringLiteral("Join mode : OTAA"), QStringLiteral("Join mode : ABP")});
            join->setCurrentIndex((s->options & 0x80) ? 1 : 0);
            join->show();
        } else {
            join->hide();
        }
        QToolBox *mode = f->toolBox_Type_releve_PYRA2D_r10;
        const int modeIndex = (image[10] & 0x08) ? 1 : 0;
        {
            // The page's own rule for the low thresholds follows below.
            const QSignalBlocker blocker(mode);
            mode->setCurrentIndex(modeIndex);
        }
        on_toolBox_Type_releve_PYRA2D_r10_currentChanged(modeIndex);
        // A device in periodic mode keeps the low thresholds the page hides.
        if (modeIndex == 1 && !keepsLowRows(s->options)) {
            s->low.show(0.0, signed16(image, 11));
            s->low2.show(0.0, signed16(image, 15));
        }
        const int hours = image[26];
        const int minutes = image[25];
        const bool hoursShown = hours <= 24;
        const bool minutesShown = minutes % 10 == 0 && minutes <= 30;
        QComboBox *hoursCombo = f->comboBox_heures_releve_PYRA2D_r10;
        QComboBox *minutesCombo = f->comboBox_minutes_releve_PYRA2D_r10;
        if (hoursShown)
            hoursCombo->setCurrentIndex(hours + 1);
        if (minutesShown)
            minutesCombo->setCurrentIndex(minutes / 10 + 1);
        // A byte no item shows is not set, not replaced by the other combo's rule.
        const QSignalBlocker hoursBlocker(hoursCombo);
        const QSignalBlocker minutesBlocker(minutesCombo);
        if (!hoursShown)
            hoursCombo->setCurrentIndex(-1);
        if (!minutesShown)
            minutesCombo->setCurrentIndex(-1);
        s->offset.load(qint8(image[27]));
        f->lcdNumber_Temperature_S1_PYRA2D_r10->setEnabled(true);
        s->offset2.load(qint8(image[28]));
        f->lcdNumber_Temperature_S2_PYRA2D_r10->setEnabled(true);
    };
    page.showMeasurement = [f](const quint8 *image) {
        const double t1 = signed16(image, 2) / 16.0;
        const double t2 = signed16(image, 4) / 16.0;
        qCDebug(lcLegacy) << "  dataTemperature =" << (image[2] | (image[3] << 8));
        qCDebug(lcLegacy) << "  dataTemperature =" << (image[4] | (image[5] << 8));
        showTemperature(f->lcdNumber_Temperature_S1_PYRA2D_r10, f->label_Temperature_S1_PYRA2D_r10, t1);
        const bool second = t2 > -125.0;
        if (second) {
            showTemperature(f->lcdNumber_Temperature_S2_PYRA2D_r10, f->label_Temperature_S2_PYRA2D_r10, t2);
            f->label_PYRA2D_r10_Title->setText(QStringLiteral("Velto Orbiq\n2 Digital Temperature"));
        } else {
            f->label_PYRA2D_r10_Title->setText(QStringLiteral("Velto Orbiq\n1 Digital Temperature"));
            f->lcdNumber_Temperature_S2_PYRA2D_r10->hide();
            f->label_Temperature_S2_PYRA2D_r10->hide();
        }
        f->groupBox_seuilsTemperature_S2_PYRA2D_r10->setVisible(second);
        f->label_Offset_S2_PYRA2D_r10_2->setVisible(second);
    };
    page.encode = [this, f](quint8 *image) {
        PyraPagesState *s = pyra();
        const QByteArray &kept = m_cycle->configuration();
        const bool periodic = f->toolBox_Type_releve_PYRA2D_r10->currentIndex() == 1;
        // The device's option bits, from its configuration read.
        image[29] = s->options;
        const Faults times = storeSendTimes(pyra2dSendTimes(f), image, kept);
        Faults statement = 0;
        QComboBox *hours = f->comboBox_heures_releve_PYRA2D_r10;
        QComboBox *minutes = f->comboBox_minutes_releve_PYRA2D_r10;
        if (hours->currentIndex() > 0)
            image[26] = quint8(hours->currentText().toInt());
        else
            statement |= 1;
        if (minutes->currentIndex() > 0 && minutes->currentText() != Unset)
            image[25] = quint8(minutes->currentText().toInt());
        else
            statement |= 2;
        if (times || statement)
            return periodic ? refusal(EnglishHeader, StatementLines, statement)
                            : refusal(EnglishHeader, NewerSendTimeLines, times);
        image[10] |= quint8((f->comboBox_Periode_mesure_PYRA2D_r10->currentIndex() - 1) & 3);
        if (f->radioButton_Tous_les_5_jours_PYRA2D_r10->isChecked())
            image[10] |= 0x80;
        put16(image, 11, s->low.value());
        put16(image, 13, s->high.value());
        put16(image, 15, s->low2.value());
        put16(image, 17, s->high2.value());
        put8(image, 27, s->offset.value());
        put8(image, 28, s->offset2.value());
        if (f->comboBox_lorawan_joinMode_PYRA2D_r10->isVisibleTo(f->page_ORQ_PYRA2D_r10)) {
            image[29] |= 0x40;
            const int join = f->comboBox_lorawan_joinMode_PYRA2D_r10->currentIndex();
            if (join == 1)
                image[29] |= 0x80;
            else if (join == 0)
                image[29] &= quint8(~0x80);
        }
        if (periodic)
            image[10] |= 0x08;
        return QString();
    };
    m_cycle->enable(page, enable);
    if (enable)
        TemperatureMeasurementPYRA2D_r10();
}

void MainWindowOld::TemperatureMeasurementPYRA2D_r10()
{
    m_cycle->measure();
}

// Whole hours with 00 minutes, or 0 hours with 10, 20 or 30 minutes. A combo set
// to the index it has signals nothing, so each slot runs once per change.
void MainWindowOld::on_comboBox_heures_releve_PYRA2D_r10_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    if (index == 1) {
        ui->comboBox_minutes_releve_PYRA2D_r10->setCurrentIndex(2);
    } else {
        ui->comboBox_minutes_releve_PYRA2D_r10->setCurrentIndex(1);
        ui->comboBox_heures_releve_PYRA2D_r10->setCurrentIndex(index);
    }
}

void MainWindowOld::on_comboBox_minutes_releve_PYRA2D_r10_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    if (index <= 1) {
        ui->comboBox_heures_releve_PYRA2D_r10->setCurrentIndex(2);
    } else {
        ui->comboBox_heures_releve_PYRA2D_r10->setCurrentIndex(1);
        ui->comboBox_minutes_releve_PYRA2D_r10->setCurrentIndex(index);
    }
}

void MainWindowOld::on_toolBox_Type_releve_PYRA2D_r10_currentChanged(int index)
{
    Ui::MainWindowOld *f = ui;
    PyraPagesState *s = pyra();
    const std::initializer_list<QWidget *> boxesAndCaptions{
        f->doubleSpinBox_Seuil_bas_S1_PYRA2D_r10, f->label_Seuil_bas_S1_PYRA2D_r10,
        f->doubleSpinBox_Seuil_bas_S2_PYRA2D_r10, f->label_Seuil_bas_S2_PYRA2D_r10};
    if (keepsLowRows(s->options)) {
        for (QWidget *w : boxesAndCaptions)
            w->show();
        return;
    }
    const bool shown = index == 0;
    for (QWidget *w : boxesAndCaptions)
        w->setVisible(shown);
    f->label_C_bas_S1_PYRA2D_r10->setVisible(shown);
    f->label_C_bas_S2_PYRA2D_r10->setVisible(shown);
    const QByteArray &read = m_cycle->configuration();
    if (!shown) {
        // Hidden, they keep what the device has, as after a read in periodic mode.
        if (read.size() > 16) {
            const auto *image = reinterpret_cast<const quint8 *>(read.constData());
            s->low.show(0.0, signed16(image, 11));
            s->low2.show(0.0, signed16(image, 15));
        } else {
            f->doubleSpinBox_Seuil_bas_S1_PYRA2D_r10->setValue(0.0);
            f->doubleSpinBox_Seuil_bas_S2_PYRA2D_r10->setValue(0.0);
        }
        return;
    }
    // Back from the configuration read, not from whatever the last reply held.
    if (read.size() > 16) {
        const auto *image = reinterpret_cast<const quint8 *>(read.constData());
        s->low.load(signed16(image, 11));
        s->low2.load(signed16(image, 15));
    }
}

void MainWindowOld::on_pushButton_Configurer_PYRA2D_r10_clicked()
{
    m_cycle->write();
    // Whatever the write gave, refused included.
    TemperatureMeasurementPYRA2D_r10();
}

void MainWindowOld::connectPyraPages()
{
    const auto couple = [this](QDoubleSpinBox *low, QDoubleSpinBox *high) {
        OldSensorCodes::coupleThresholds(low, high, this);
        // After the coupling has moved the low threshold's maximum.
        connect(high, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                [this, low] { pyra()->lowMaximumMoved(low); });
    };
    for (const PyraWidgets &w : {pyraWidgets(ui), pyraR20Widgets(ui)}) {
        connectSendTimes(w.times, this);
        couple(w.low, w.high);
        showOnlyNumbers(w.offset, w.offsetScale, this);
        connect(w.writeButton, &QPushButton::clicked, m_cycle, &OldPageCycle::write);
    }
    connectSendTimes(pyra2dSendTimes(ui), this);
    couple(ui->doubleSpinBox_Seuil_bas_S1_PYRA2D_r10, ui->doubleSpinBox_Seuil_haut_S1_PYRA2D_r10);
    couple(ui->doubleSpinBox_Seuil_bas_S2_PYRA2D_r10, ui->doubleSpinBox_Seuil_haut_S2_PYRA2D_r10);
    showOnlyNumbers(ui->doubleSpinBox_Offset_S1_PYRA2D_r10, Pyra2dScale, this);
    showOnlyNumbers(ui->doubleSpinBox_Offset_S2_PYRA2D_r10, Pyra2dScale, this);
    showOnlyNumbers(ui->doubleSpinBox_Offset_Master_PYRA_868, Pyra868OffsetScale, this);
}

// ------------------------------------------------------------------- PYRA_868

void MainWindowOld::initPagePYRA_868()
{
    Ui::MainWindowOld *f = ui;
    OldPageCycle::fillCombo(f->comboBox_heures_releve_Master_PYRA_868, twoDigitItems(0, 23), 10);
    OldPageCycle::fillCombo(f->comboBox_minutes_releve_Master_PYRA_868, StatementMinuteItems, 7);
    forgetHeldStatement(f->comboBox_heures_releve_Master_PYRA_868, f->comboBox_minutes_releve_Master_PYRA_868);
    f->pushButton_Configurer_PYRA_868->setEnabled(true);
    f->lcdNumber_Temperature_PYRA_868->hide();
    f->label_Temperature_PYRA_868->hide();
    f->doubleSpinBox_Offset_Master_PYRA_868->setRange(-15.9, 15.9);
    f->spinBox_adressModem_Master_PYRA_868->setRange(0, 240);
    f->spinBox_adressRemote_Master_PYRA_868->setRange(0, 240);
    PyraPagesState *s = pyra();
    s->forget();
    s->offset = {f->doubleSpinBox_Offset_Master_PYRA_868, Pyra868OffsetScale, 23, false};
    s->radio = f->widget_radioParameter_Master_PYRA_868;
    s->modem = OldHeldSpin(f->spinBox_adressModem_Master_PYRA_868);
    s->remote = OldHeldSpin(f->spinBox_adressRemote_Master_PYRA_868);
    if (!s->unshownMode)
        s->unshownMode = new OldUnshownMode(f->tabWidget_PYRA_868, s);
    s->unshownMode->drop();
}

void MainWindowOld::EnablePagePYRA_868(bool enable)
{
    Ui::MainWindowOld *f = ui;
    OldPageCycle::Page page;
    page.place(f->page_ORQ_PYRA_868, Pyra868Reports, {f->frame_Configurer_PYRA_868, f->frame_Parametres_PYRA_868},
               f->progressBar_Configurer_PYRA_868, f->pushButton_Configurer_PYRA_868,
               f->label_Resultat_configurer_PYRA_868);
    page.hidesLogo = false;
    page.setUp = [this] { initPagePYRA_868(); };
    page.written = [this](bool accepted) { pyra()->written(accepted, m_cycle->configuration()); };
    page.decode = [this, f](const quint8 *image) {
        PyraPagesState *s = pyra();
        s->unshownMode->drop();
        switch (image[10] & 3) {
        case 0:
            f->tabWidget_PYRA_868->setCurrentWidget(f->tab_SlavePYRA_868);
            break;
        case 1:
            f->tabWidget_PYRA_868->setCurrentWidget(f->tab_MasterPYRA_868);
            break;
        default:
            // Modes 2 and 3 are not known: the tab stays, and the device's image
            // goes back as read unless the user picks a tab or edits the one in
            // view. The master fields still show this device's bytes, so that an
            // edit moves only what the user changed.
            break;
        }
        if ((image[10] & 3) == 0)
            return;
        loadStatement({f->comboBox_heures_releve_Master_PYRA_868, f->comboBox_minutes_releve_Master_PYRA_868}, image);
        s->offset.load(qint8(image[23]));
        s->modem.show(image[28]);
        s->remote.show(image[27]);
        s->radio->setParameters(image[26], image[24] | (image[25] << 8), image[28], image[27]);
        s->radio->hideAddressFields(true, true);
        if ((image[10] & 3) != 1)
            s->unshownMode->hold();
    };
    page.showMeasurement = [f](const quint8 *image) {
        const int raw = image[2] | (image[3] << 8);
        qCDebug(lcLegacy) << "  dataTemperature =" << raw;
        showTemperature(f->lcdNumber_Temperature_PYRA_868, f->label_Temperature_PYRA_868, (raw - 2073) * 0.125);
    };
    page.encode = [this, f](quint8 *image) {
        PyraPagesState *s = pyra();
        const QByteArray &kept = m_cycle->configuration();
        if (s->unshownMode->isHeld() && kept.size() > 32) {
            for (int at = 10; at <= 32; ++at)
                image[at] = quint8(kept.at(at));
            return QString();
        }
        const QWidget *tab = f->tabWidget_PYRA_868->currentWidget();
        if (tab == f->tab_SlavePYRA_868) {
            image[10] = 0;
            return QString();
        }
        if (tab != f->tab_MasterPYRA_868)
            return QString();
        const Faults statement = storeStatement(
            {f->comboBox_heures_releve_Master_PYRA_868, f->comboBox_minutes_releve_Master_PYRA_868}, image);
        if (statement)
            return refusal(EnglishHeader, StatementLines, statement);
        image[10] = 1;
        put8(image, 23, s->offset.value());
        image[28] = s->modem.byte();
        image[27] = s->remote.byte();
        image[10] |= Wdradio::compatibilityBit(s->radio->putRate(image, 26, 24));
        return QString();
    };
    m_cycle->enable(page, enable);
    if (!enable)
        return;
    f->lcdNumber_Temperature_PYRA_868->setEnabled(true);
    f->label_Logo->show();
    // The first tick after 2 s, then one every 6 s.
    if (QTimer *timer = m_cycle->measurementTimer())
        connect(timer, &QTimer::timeout, timer, [timer] { timer->start(Pyra868MeasurementMs); });
}

void MainWindowOld::on_pushButton_Configurer_PYRA_868_clicked()
{
    m_cycle->write();
    QTimer *timer = m_cycle->measurementTimer();
    if (ui->label_Resultat_configurer_PYRA_868->text() != QLatin1String("OK") || !timer)
        return;
    // Accepted: the temperature at once, the next tick 6 s later.
    m_cycle->measure();
    timer->start(Pyra868MeasurementMs);
}
