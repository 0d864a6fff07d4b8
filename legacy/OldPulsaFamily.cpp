/*
 * Turns the configuration bytes of digital-input devices into form widgets and back. An Input
 * handles one half of the inputs byte, and a Period handles the two reading-time bytes with the
 * rule that ties its hour and minute combos together. Both are built on a page's widgets, then set
 * up, decoded from a read image and finally asked for the bytes to send. Period also holds the raw
 * bytes read, so that an untouched combo does not round what the device has.
 */
#include "legacy/OldPulsaFamily.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QSignalBlocker>

#include "legacy/OldPageCycle.h"

namespace OldPulsa {

namespace {

// value() compares the minute text with this string, so it is more than display. It stays above
// the minute lists, which copy it while file-scope objects are built in order of definition.
const QString Unset = QStringLiteral("--");

QStringList hourItems(int last)
{
    QStringList items{Unset};
    for (int h = 0; h <= last; ++h)
        items << QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0'));
    return items;
}

// Item i from 1 on stands for 10 * (i - 1) minutes, so item 4 is "30"; decode() and value() count
// on it.
const QStringList MinuteItems{Unset, "00", "10", "20", "30", "40", "50"};
const QStringList LinkedMinuteItems{Unset, "00", "10", "20", "30"};

// Hour and minute items of the linked pair.
constexpr int HourZero = 1;
constexpr int HourOne = 2;
constexpr int MinuteZero = 1;
constexpr int MinuteTen = 2;

} // namespace

void showEdge(QAbstractButton *button, int code)
{
    static const char *const pictures[] = {
        nullptr,
        ":/MainWindow/img/ORQ_PULSA/rising_edge_32px",
        ":/MainWindow/img/ORQ_PULSA/falling_edge_32px",
        ":/MainWindow/img/ORQ_PULSA/both_edges_32px",
    };
    const char *picture = code >= 1 && code <= 3 ? pictures[code] : nullptr;
    button->setIcon(picture ? QIcon(QLatin1String(picture) + QLatin1String(".png")) : QIcon());
}

void keepSlaveBytes(quint8 *image, const QByteArray &read)
{
    constexpr int RemoteAddress = 17;
    // The size test also covers the empty configuration left by a failed read. Bits 0 and 1 of the
    // options byte must be 0, the slave role, for anything to be copied.
    if (read.size() <= RemoteAddress || (quint8(read.at(Options)) & 3) != 0)
        return;
    for (int at : {int(PeriodMinutes), int(PeriodHours), RemoteAddress})
        image[at] = quint8(read.at(at));
}

QByteArray factorySlaveImage(int reports)
{
    QByteArray image(OldHidFrame::imageSize(reports), '\0');
    // 0xDD gives each input the half 0xD: in use, digital, edge code 3. The options byte stays 0
    // from the fill, which is the slave role.
    image[Inputs] = char(0xDD);
    image[14] = char(160); // channel, little-endian
    image[16] = 4;
    image[17] = 1;
    image[18] = 1;
    return image;
}

quint32 counter(const quint8 *image, int at)
{
    // Each byte is widened before its shift, because an int could not hold a top byte of 0x80 or
    // more shifted by 24. Bytes 10 27 00 00 in hexadecimal give 10000.
    return quint32(image[at]) | (quint32(image[at + 1]) << 8) | (quint32(image[at + 2]) << 16)
           | (quint32(image[at + 3]) << 24);
}

void showCounter(QLabel *label, quint32 value)
{
    label->setText(QString::number(value));
}

// ---------------------------------------------------------------------------

Input::Input(const Widgets &widgets, QObject *parent) : QObject(parent), m_w(widgets)
{
    // clicked fires for the user's clicks but not for setChecked(), which is why decode()
    // refreshes the dependent widgets itself.
    connect(m_w.box, &QGroupBox::clicked, this, &Input::enableWidgets);
    connect(m_w.digital, &QAbstractButton::clicked, this, [this] { showType(false); });
    connect(m_w.counter, &QAbstractButton::clicked, this, [this] { showType(true); });
    connect(m_w.edge, &QAbstractButton::clicked, this, [this] {
        m_edge = nextEdge(m_edge);
        showEdge(m_w.edge, m_edge);
    });
}

void Input::enableWidgets(bool inUse)
{
    for (QWidget *w : {static_cast<QWidget *>(m_w.digital), static_cast<QWidget *>(m_w.counter),
                       static_cast<QWidget *>(m_w.edge), m_w.counterView}) {
        if (w)
            w->setEnabled(inUse);
    }
}

void Input::showType(bool counter)
{
    m_w.edge->setVisible(!counter);
    if (m_w.counterView)
        m_w.counterView->setVisible(counter && m_w.viewFollowsType);
}

void Input::setUp(bool resetTypes)
{
    m_edge = 0;
    showEdge(m_w.edge, m_edge);
    if (resetTypes) {
        m_w.box->setChecked(false);
        m_w.box->setEnabled(true);
        m_w.digital->setChecked(true);
        m_w.counter->setChecked(false);
    }
    if (m_w.counterView && !m_w.viewFollowsType)
        m_w.counterView->hide();
    // The edge shows for the type checked now, not for an earlier device's.
    showType(m_w.counter->isChecked());
}

// With 0x7 the input is in use, a counter, with edge code 1; with 0xD it is in use, digital, with
// edge code 3.
void Input::decode(quint8 bits)
{
    const bool inUse = bits & 1;
    m_w.box->setChecked(inUse);
    enableWidgets(inUse);
    const bool counter = bits & 2;
    m_w.counter->setChecked(counter);
    m_w.digital->setChecked(!counter);
    showType(counter);
    decodeEdge(bits);
}

void Input::decodeEdge(quint8 bits)
{
    m_edge = (bits >> 2) & 3;
    showEdge(m_w.edge, m_edge);
}

// The edge code goes out even for a counter or an unused input, so hiding the edge button does not
// lose the device's code.
quint8 Input::encode() const
{
    return nibble(m_w.box->isChecked(), m_w.counter->isChecked(), m_edge);
}

// ---------------------------------------------------------------------------

Period::Period(QComboBox *hours, QComboBox *minutes, Rule rule, QObject *parent)
    : QObject(parent), m_hours(hours), m_minutes(minutes), m_rule(rule), m_heldHours(hours), m_heldMinutes(minutes)
{
    connect(m_hours, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &Period::hourChanged);
    if (m_rule == Rule::Linked)
        connect(m_minutes, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &Period::minuteChanged);
}

void Period::setUp()
{
    drop();
    const bool linked = m_rule == Rule::Linked;
    {
        // The linked rules would play with half-filled lists.
        QSignalBlocker hoursQuiet(linked ? m_hours : nullptr);
        QSignalBlocker minutesQuiet(linked ? m_minutes : nullptr);
        OldPageCycle::fillCombo(m_hours, hourItems(m_rule == Rule::Day ? 23 : 24), 10);
        OldPageCycle::fillCombo(m_minutes, linked ? LinkedMinuteItems : MinuteItems, linked ? 5 : 7);
    }
    if (!linked) {
        // Filling the hours may already have called hourChanged(), which returns early while the
        // minutes are not filled. This call applies the rule to the complete lists.
        hourChanged(m_hours->currentIndex());
        return;
    }
    // Into a valid pair: with the lists just filled this is 01 h 00 min.
    if (m_minutes->currentIndex() > MinuteZero) {
        const int minute = m_minutes->currentIndex();
        selectHour(HourZero);
        selectMinute(minute);
    } else {
        selectHour(HourOne);
    }
    if (m_hours->currentIndex() != HourZero) {
        const int hour = m_hours->currentIndex();
        selectMinute(MinuteZero);
        selectHour(hour);
    } else {
        selectMinute(MinuteTen);
    }
}

void Period::drop()
{
    m_heldHours.drop();
    m_heldMinutes.drop();
}

void Period::written(const QByteArray &image)
{
    if (image.size() <= PeriodHours) {
        drop();
        return;
    }
    m_heldHours.written(quint8(image.at(PeriodHours)));
    m_heldMinutes.written(quint8(image.at(PeriodMinutes)));
}

void Period::selectHour(int index)
{
    m_hours->setCurrentIndex(index);
}

void Period::selectMinute(int index)
{
    m_minutes->setCurrentIndex(index);
}

void Period::hourChanged(int index)
{
    // Each selection can re-enter the other handler. Picking "05" beside "10" sets the minutes to
    // "00", whose handler pulls the hour to "01"; the last call puts "05" back. The recursion ends
    // because a combo emits nothing when its index does not change.
    if (m_rule == Rule::Linked) {
        if (index < 0)
            return;
        if (index == HourZero) {
            selectMinute(MinuteTen);
        } else {
            selectMinute(MinuteZero);
            selectHour(index);
        }
        return;
    }
    if (m_minutes->count() < MinuteItems.size())
        return;
    // Items 1 to 6: "00" cannot follow hour "00", and hour "24" takes no minutes.
    const int lastHour = m_hours->count() - 1;
    // The texts change but the indexes do not. All six are rewritten, so that choosing "07" after
    // "24" brings "10" to "50" back.
    for (int i = 1; i < MinuteItems.size(); ++i) {
        QString text = MinuteItems.at(i);
        if (index == HourZero && i == 1)
            text = Unset;
        else if (m_rule == Rule::UpTo24 && index == lastHour && i > 1)
            text = Unset;
        m_minutes->setItemText(i, text);
    }
}

void Period::minuteChanged(int index)
{
    if (index < 0)
        return;
    // "--" and "00" lead to a whole hour, "01". Choosing "30" beside "05" instead moves the hour
    // to "00", whose handler sets "10", and the final call restores "30".
    if (index <= MinuteZero) {
        selectHour(HourOne);
    } else {
        selectHour(HourZero);
        selectMinute(index);
    }
}

void Period::decode(int hourByte, int minuteByte)
{
    // A byte no item shows leaves its combo without a current item.
    const int hour = hourByte + 1;
    selectHour(hour < m_hours->count() ? hour : -1);
    const int minute = minuteByte / 10 + 1;
    selectMinute(minute < m_minutes->count() ? minute : -1);
    // Held only after both selections, because under the linked rule selecting the minutes can
    // still move the hour.
    m_heldHours.hold(hourByte);
    m_heldMinutes.hold(minuteByte);
}

Period::Value Period::value() const
{
    Value out;
    const int hour = m_hours->currentIndex();
    const bool hourAsRead = m_heldHours.kept();
    // Hour byte 30 has no item, so the combo has no current item and 30 goes back as read. The
    // same empty combo without a kept byte counts as missing, like "--".
    if (hourAsRead && hour < 0)
        out.hours = quint8(m_heldHours.raw);
    else if (hour <= 0)
        out.hourMissing = true;
    else
        out.hours = quint8(hourAsRead ? m_heldHours.raw : hour - 1);

    const int minute = m_minutes->currentIndex();
    // A byte of 45 shows as "40" but returns 45 while untouched; once the user moves to "30", item
    // 4 gives 10 * 3 = 30.
    const bool minuteAsRead = m_heldMinutes.kept();
    // Minutes between two items go back as read even where hour "00" hides the "00" item.
    if (minuteAsRead && (minute < 0 || m_heldMinutes.raw % 10 != 0))
        out.minutes = quint8(m_heldMinutes.raw);
    else if (minute <= 0 || m_minutes->currentText() == Unset)
        out.minuteMissing = true;
    else
        out.minutes = quint8(minuteAsRead ? m_heldMinutes.raw : 10 * (minute - 1));
    return out;
}

QString Period::frenchRefusal(const Value &value)
{
    if (!value.hourMissing && !value.minuteMissing)
        return QString();
    QString text = QStringLiteral("CONFIGURATION INVALIDE.\n\n");
    if (value.hourMissing)
        text += QStringLiteral("\tChamp heure de relevé compteur non configuré.\n");
    if (value.minuteMissing)
        text += QStringLiteral("\tChamp minutes de relevé compteur non configuré.\n");
    return text + QStringLiteral("\nPour continuer, cliquez sur \"OK\", entrez une configuration valide\n")
           + QStringLiteral("et cliquez a nouveau sur \"Configurer\"\n");
}

QString Period::englishRefusal(const Value &value)
{
    if (!value.hourMissing && !value.minuteMissing)
        return QString();
    QString text = QStringLiteral("INVALID CONFIGURATION.\n\n")
                   + QStringLiteral("At least one time field of a sending is not configured.\n\n");
    if (value.hourMissing)
        text += QStringLiteral("\tMeter reading hour time is not set.\n");
    if (value.minuteMissing)
        text += QStringLiteral("\tMeter reading minute time is not set.\n");
    return text + QStringLiteral("\nTo continue, click \"OK\", enter a valid configuration\n")
           + QStringLiteral("and click again on \"Configurer\"\n");
}

} // namespace OldPulsa
