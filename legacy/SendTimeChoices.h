#ifndef SENDTIMECHOICES_H
#define SENDTIMECHOICES_H

#include <QList>
#include <QStringList>
#include <array>

class QComboBox;
class QWidget;

// The daily send times a page offers for its measurement period: a send time
// must fall on a measurement instant. Period indexes are those of the pages'
// period combos: 0 "--", 1 15 minutes, 2 30 minutes, 3 1 hour, 4 2 hours.
// Hour and minute index 0 is "--" (not set), except the single "00" minute of
// the 1 and 2 hour periods.
class SendTimeChoices
{
public:
    static constexpr int NoPeriod = 0;
    static constexpr int Minutes15 = 1;
    static constexpr int Minutes30 = 2;
    static constexpr int Hour1 = 3;
    static constexpr int Hours2 = 4;

    // The widgets of one page: the hour and minute combos of send times 1 to 3
    // and the frames that only make sense with a period.
    struct Combos
    {
        std::array<QComboBox *, 3> hours{};
        std::array<QComboBox *, 3> minutes{};
        QList<QWidget *> frames;
        // Without a period the frames are hidden; a page may leave them as they are.
        bool hideFramesWithoutPeriod = true;
    };

    static QStringList hourItems(int period);
    static QStringList minuteItems(int period);

    // Rebuilds the six combos for the period, each at index 0. The choices made
    // before are lost; the send-time check boxes are not touched.
    static void refill(const Combos &combos, int period);

    // A send time follows its check box: its hour and minute can be chosen only
    // while the box is checked, and go back to their first item when it is cleared.
    static void followBox(const Combos &combos, int row, bool checked);

    // Hour and minute of a combo index, -1 for "--".
    static int hourAt(int period, int index);
    static int minuteAt(int period, int index);
    // Combo index of a device's hour or minute, -1 when the list has no item for it
    // (a time off the period's grid).
    static int hourIndex(int period, int hour);
    static int minuteIndex(int period, int minute);
};

#endif
