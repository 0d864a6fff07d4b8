/*
 * Converts between a measurement period, the item texts of the hour and minute combos, and the
 * times those items stand for. refill() puts the lists in the widgets, while the lookups work out
 * the same layout by arithmetic, so both must change together. No state is kept here: a lookup
 * needs the period the combos were last filled for.
 */
#include "legacy/SendTimeChoices.h"

#include <QComboBox>
#include <QWidget>

namespace {

const QString Unset = QStringLiteral("--");

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Minutes of an hour on the period's grid, "--" first where the minute can be unset.
QStringList minuteGrid(int step)
{
    QStringList items{Unset};
    for (int minute = 0; minute < 60; minute += step)
        items << twoDigits(minute);
    return items;
}

bool knownPeriod(int period)
{
    return period >= SendTimeChoices::Minutes15 && period <= SendTimeChoices::Hours2;
}

} // namespace

QStringList SendTimeChoices::hourItems(int period)
{
    if (period == NoPeriod)
        return {Unset};
    QStringList items{Unset, twoDigits(0)};
    // An unknown period keeps "--" and "00" here, while minuteItems() gives it no item at all.
    if (!knownPeriod(period))
        return items;
    const int step = period == Hours2 ? 2 : 1;
    // Starts at step because "00" is already in: two hours give "--", 00, 02 up to 22, 13 items.
    for (int hour = step; hour < 24; hour += step)
        items << twoDigits(hour);
    return items;
}

QStringList SendTimeChoices::minuteItems(int period)
{
    switch (period) {
    case NoPeriod:
        return {Unset};
    case Minutes15:
        return minuteGrid(15);
    case Minutes30:
        return minuteGrid(30);
    case Hour1:
    case Hours2:
        return {twoDigits(0)};
    default:
        return {};
    }
}

void SendTimeChoices::followBox(const Combos &combos, int row, bool checked)
{
    // row indexes the arrays unchecked, so it must be 0 to 2.
    QComboBox *hour = combos.hours[size_t(row)];
    QComboBox *minute = combos.minutes[size_t(row)];
    if (!checked) {
        hour->setCurrentIndex(0);
        minute->setCurrentIndex(0);
    }
    hour->setEnabled(checked);
    minute->setEnabled(checked);
}

void SendTimeChoices::refill(const Combos &combos, int period)
{
    for (int i = 0; i < 3; ++i) {
        combos.hours[size_t(i)]->clear();
        combos.minutes[size_t(i)]->clear();
    }
    const QStringList hours = hourItems(period);
    const QStringList minutes = minuteItems(period);
    for (QComboBox *combo : combos.hours)
        combo->addItems(hours);
    for (QComboBox *combo : combos.minutes)
        combo->addItems(minutes);
    for (int i = 0; i < 3; ++i) {
        combos.hours[size_t(i)]->setCurrentIndex(0);
        combos.minutes[size_t(i)]->setCurrentIndex(0);
    }
    // The flag only spares the frames from being hidden: a period still shows them.
    if (period == NoPeriod && !combos.hideFramesWithoutPeriod)
        return;
    for (QWidget *frame : combos.frames)
        frame->setVisible(period != NoPeriod);
}

int SendTimeChoices::hourAt(int period, int index)
{
    if (index <= 0 || !knownPeriod(period))
        return -1;
    // Index 0 is "--", so midnight is index 1; with two hours, index 4 gives 6.
    return period == Hours2 ? 2 * index - 2 : index - 1;
}

int SendTimeChoices::minuteAt(int period, int index)
{
    switch (period) {
    case Minutes15:
        return index > 0 ? 15 * index - 15 : -1;
    case Minutes30:
        return index > 0 ? 30 * index - 30 : -1;
    case Hour1:
    case Hours2:
        // The single "00" sits at index 0, so the index is ignored.
        return 0;
    default:
        return -1;
    }
}

int SendTimeChoices::hourIndex(int period, int hour)
{
    if (!knownPeriod(period) || hour < 0)
        return -1;
    // Division rounds down, so hour 7 with two hours lands on index 4, which reads back as 6 and
    // is rejected. The size test stops hour 24, since hourAt() has no upper limit.
    const int index = period == Hours2 ? (hour + 2) / 2 : hour + 1;
    // A time between two items has none: it is no neighbour's.
    return index < hourItems(period).size() && hourAt(period, index) == hour ? index : -1;
}

int SendTimeChoices::minuteIndex(int period, int minute)
{
    if (!knownPeriod(period) || minute < 0)
        return -1;
    // Stays 0 for the hour periods, where only minute 0 reads back equal.
    int index = 0;
    if (period == Minutes15)
        index = minute / 15 + 1;
    else if (period == Minutes30)
        index = minute / 30 + 1;
    return index < minuteItems(period).size() && minuteAt(period, index) == minute ? index : -1;
}
