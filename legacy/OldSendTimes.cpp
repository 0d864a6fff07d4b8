/*
 * Carries a scheduling block between a device image and the controls that show it. A read sets the
 * period first, because the send-time lists depend on it, then the three daily times and the
 * statement period. Values the lists cannot show are kept as raw bytes, so that a later write can
 * return them unchanged until the user picks something else. Encoding fills the caller's image and
 * reports unset fields as a bit mask, and after an accepted write the sent bytes become the new
 * device state for unchecked rows.
 */
#include "legacy/OldSendTimes.h"

#include <QCheckBox>
#include <QComboBox>

#include "legacy/MainWindowOld.h"
#include "legacy/OldPageCycle.h"

namespace {

// Doubles as a marker: encode() compares the minute combo's text with it, so the lists must use
// this same string.
const QString Unset = QStringLiteral("--");

QStringList periodItems()
{
    return {Unset, QStringLiteral("15 minutes"), QStringLiteral("30 minutes"), QStringLiteral("1 heure"),
            QStringLiteral("2 heures")};
}

// The index is the hour plus one, since "--" takes index 0: 07 h sits at index 8.
QStringList statementHourItems()
{
    QStringList items{Unset};
    for (int hour = 0; hour < 24; ++hour)
        items << QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
    return items;
}

// The index is the minutes divided by ten, plus one: 30 sits at index 4, and encode() turns it
// back with 10 * (4 - 1).
QStringList statementMinuteItems()
{
    return {Unset, QStringLiteral("00"), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
            QStringLiteral("40"), QStringLiteral("50")};
}

// The index of a device value, or -1 when the combo has no such item.
int indexIn(const QComboBox *combo, int index)
{
    return index >= 0 && index < combo->count() ? index : -1;
}

} // namespace

OldSendTimes::OldSendTimes(const Widgets &widgets, const Layout &layout, QObject *parent)
    : QObject(parent), m_w(widgets), m_layout(layout)
{
    for (size_t row = 0; row < 3; ++row) {
        m_heldHours[row].box = m_w.combos.hours[row];
        m_heldMinutes[row].box = m_w.combos.minutes[row];
    }
    // The clicked and activated signals come from the user alone, so decode() can set these
    // controls without losing held values, but it has to call followBox itself.
    connect(m_w.period, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &OldSendTimes::refill);
    for (int row = 0; row < 3; ++row)
        connect(m_w.boxes[size_t(row)], &QCheckBox::clicked, this,
                [this, row](bool checked) { SendTimeChoices::followBox(m_w.combos, row, checked); });
    connect(m_w.statementHours, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OldSendTimes::statementHoursChanged);
    // A user's choice ends what was held for the combo.
    connect(m_w.statementHours, QOverload<int>::of(&QComboBox::activated), this,
            [this] { m_heldStatementHours = -1; });
    connect(m_w.statementMinutes, QOverload<int>::of(&QComboBox::activated), this,
            [this] { m_heldStatementMinutes = -1; });
}

void OldSendTimes::setUp()
{
    // Until a decode, an unchecked row encodes as two zero bytes.
    m_deviceBytes = {};
    m_heldStatementHours = -1;
    m_heldStatementMinutes = -1;
    for (size_t row = 0; row < 3; ++row) {
        m_heldHours[row].drop();
        m_heldMinutes[row].drop();
    }
    OldPageCycle::fillCombo(m_w.period, periodItems(), 5);
    for (int row = 0; row < 3; ++row) {
        m_w.boxes[size_t(row)]->setChecked(false);
        SendTimeChoices::followBox(m_w.combos, row, false);
    }
    OldPageCycle::fillCombo(m_w.statementHours, statementHourItems(), 10);
    OldPageCycle::fillCombo(m_w.statementMinutes, statementMinuteItems(), 7);
}

int OldSendTimes::period() const
{
    return m_w.period->currentIndex();
}

void OldSendTimes::refill(int period)
{
    // New lists: an index held from the read means another time now ("00" of
    // an hourly period is "--" of a 15 min one).
    for (size_t row = 0; row < 3; ++row) {
        m_heldHours[row].drop();
        m_heldMinutes[row].drop();
    }
    SendTimeChoices::refill(m_w.combos, period);
}

// Only the text of index 1 changes, not the selection, which is why encode() has to test the text
// as well as the index. The count check covers a minute list not filled yet, as setUp() fills the
// hours first.
void OldSendTimes::statementHoursChanged(int index)
{
    // At 00 h the first minute item reads "--": a period of 00 h 00 cannot be written.
    if (m_w.statementMinutes->count() > 1)
        m_w.statementMinutes->setItemText(1, index == 1 ? Unset : QStringLiteral("00"));
}

void OldSendTimes::decode(const quint8 *image)
{
    const quint8 flags = image[m_layout.flags];
    // Bits 0-1 count from 0 while index 0 is "--": flags 0x52 give index 3, "1 heure", and bits 4
    // and 6 put send times 1 and 3 in use.
    m_w.period->setCurrentIndex((flags & 3) + 1);
    // Also when the index did not change: the lists must be this period's.
    refill(period());
    const int p = period();
    for (int row = 0; row < 3; ++row) {
        const bool used = flags & (0x10 << row);
        // Saved for unused rows too, because encode() returns these bytes when the box is
        // unchecked.
        m_deviceBytes[size_t(row)] = {image[m_layout.firstSendMinute + 2 * row],
                                      image[m_layout.firstSendMinute + 2 * row + 1]};
        m_w.boxes[size_t(row)]->setChecked(used);
        OldHeld<QComboBox> &hour = m_heldHours[size_t(row)];
        OldHeld<QComboBox> &minute = m_heldMinutes[size_t(row)];
        hour.drop();
        minute.drop();
        if (used) {
            const int at = m_layout.firstSendMinute + 2 * row;
            // A time off the period's grid shows no item; the device's bytes go
            // back until the user picks one.
            hour.box->setCurrentIndex(SendTimeChoices::hourIndex(p, MainWindowOld::bcdToBin(image[at + 1])));
            // Held after the index is set, since the byte stands only while the combo shows what
            // the read left there.
            hour.hold(image[at + 1]);
            minute.box->setCurrentIndex(SendTimeChoices::minuteIndex(p, MainWindowOld::bcdToBin(image[at])));
            minute.hold(image[at]);
        }
        SendTimeChoices::followBox(m_w.combos, row, used);
    }
    const quint8 hours = image[m_layout.statementMinutes + 1];
    const quint8 minutes = image[m_layout.statementMinutes];
    const int hourIndex = indexIn(m_w.statementHours, hours + 1);
    // 35 is no multiple of ten and 60 would need index 7 of a seven-item list, so both give -1 and
    // are held as raw bytes below.
    const int minuteIndex = minutes % 10 == 0 ? indexIn(m_w.statementMinutes, minutes / 10 + 1) : -1;
    m_w.statementHours->setCurrentIndex(hourIndex);
    m_w.statementMinutes->setCurrentIndex(minuteIndex);
    m_heldStatementHours = hourIndex < 0 ? hours : -1;
    m_heldStatementMinutes = minuteIndex < 0 ? minutes : -1;
}

// Leaves the period bits to the caller and only ever sets send-time bits, so the flags byte must
// arrive with bits 4-6 clear. A field reported as unset leaves its image byte untouched.
int OldSendTimes::encode(quint8 *image) const
{
    int errors = 0;
    const int p = period();
    for (int row = 0; row < 3; ++row) {
        const int at = m_layout.firstSendMinute + 2 * row;
        if (!m_w.boxes[size_t(row)]->isChecked()) {
            image[at] = m_deviceBytes[size_t(row)][0];
            image[at + 1] = m_deviceBytes[size_t(row)][1];
            continue;
        }
        image[m_layout.flags] |= quint8(0x10 << row);
        const OldHeld<QComboBox> &heldHour = m_heldHours[size_t(row)];
        const OldHeld<QComboBox> &heldMinute = m_heldMinutes[size_t(row)];
        const int hour = SendTimeChoices::hourAt(p, m_w.combos.hours[size_t(row)]->currentIndex());
        // A held byte goes first, as its combo may show no item. Each row has two error bits,
        // hence the shift: row 1 turns Hour1 (bit 0) into Hour2 (bit 2).
        if (heldHour.kept())
            image[at + 1] = quint8(heldHour.raw);
        else if (hour < 0)
            errors |= Hour1 << (2 * row);
        else
            image[at + 1] = MainWindowOld::binToBcd(quint8(hour));
        const int minute = SendTimeChoices::minuteAt(p, m_w.combos.minutes[size_t(row)]->currentIndex());
        if (heldMinute.kept())
            image[at] = quint8(heldMinute.raw);
        else if (minute < 0)
            errors |= Minutes1 << (2 * row);
        else
            image[at] = MainWindowOld::binToBcd(quint8(minute));
    }

    const int hourIndex = m_w.statementHours->currentIndex();
    // Index -1 with a held byte is a device value the list lacks, whereas index 0 is a "--" and
    // counts as unset.
    if (hourIndex < 0 && m_heldStatementHours >= 0)
        image[m_layout.statementMinutes + 1] = quint8(m_heldStatementHours);
    else if (hourIndex <= 0)
        errors |= StatementHours;
    else
        image[m_layout.statementMinutes + 1] = quint8(hourIndex - 1);
    const int minuteIndex = m_w.statementMinutes->currentIndex();
    if (minuteIndex < 0 && m_heldStatementMinutes >= 0)
        image[m_layout.statementMinutes] = quint8(m_heldStatementMinutes);
    else if (minuteIndex < 0 || m_w.statementMinutes->currentText() == Unset)
        errors |= StatementMinutes;
    else
        image[m_layout.statementMinutes] = quint8(10 * (minuteIndex - 1));
    return errors;
}

// Without this, unchecking a row after a write would send back the bytes of the last read instead
// of those just stored. Rows beyond the end of a short image keep their old bytes.
void OldSendTimes::written(const QByteArray &sent)
{
    for (int row = 0; row < 3; ++row) {
        const int at = m_layout.firstSendMinute + 2 * row;
        if (at + 1 < sent.size())
            m_deviceBytes[size_t(row)] = {quint8(sent.at(at)), quint8(sent.at(at + 1))};
    }
}
