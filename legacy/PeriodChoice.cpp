/*
 * Converts between the rows of a period combo and the two-byte pairs of the device, with one
 * constant table behind the filling, the writing and the lookup.
 */
#include "legacy/PeriodChoice.h"

#include <QComboBox>

// Keep the rows in ascending order: their numbers serve as combo indices and are compared as
// durations. A byte ends at 255, so longer periods are split: 6h is 120 + 240 = 360 minutes.
const std::array<PeriodChoice, 7> periodChoices = {{
    {"10min", 0, 10},
    {"30min", 0, 30},
    {"1h", 0, 60},
    {"2h", 0, 120},
    {"4h", 0, 240},
    {"6h", 120, 240},
    {"8h", 240, 240},
}};

void PeriodChoice::fill(QComboBox *combo)
{
    const int rows = int(periodChoices.size());
    combo->clear();
    combo->setMaxCount(rows);
    combo->setMaxVisibleItems(rows);
    for (const PeriodChoice &choice : periodChoices)
        combo->addItem(QString::fromLatin1(choice.label));
    combo->setCurrentIndex(0);
}

void PeriodChoice::encode(int row, quint8 *image, int lowByte, int highByte)
{
    const PeriodChoice &choice = periodChoices.at(row >= 0 && row < int(periodChoices.size()) ? size_t(row) : 0);
    image[highByte] = quint8(choice.first & 0xFF);
    image[lowByte] = quint8(choice.second & 0xFF);
}

int PeriodChoice::decode(quint8 high, quint8 low)
{
    for (size_t row = 0; row < periodChoices.size(); ++row) {
        if (periodChoices[row].first == high && periodChoices[row].second == low)
            return int(row);
    }
    return 0;
}
