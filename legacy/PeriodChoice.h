#ifndef PERIODCHOICE_H
#define PERIODCHOICE_H

#include <QtGlobal>
#include <array>

class QComboBox;

// One choice of a period combo and its two-byte device encoding: `first` goes
// into the higher-numbered byte of the field, `second` into the lower one, and
// together they make the period in minutes.
struct PeriodChoice
{
    const char *label;
    int first;
    int second;

    // Gives the combo the seven labels in order, index 0 selected.
    static void fill(QComboBox *combo);
    // Writes the row's pair into image[lowByte] and image[highByte]; an index
    // outside the table writes row 0.
    static void encode(int row, quint8 *image, int lowByte, int highByte);
    // The first row whose pair matches the two bytes; row 0 when none does.
    static int decode(quint8 high, quint8 low);
};

extern const std::array<PeriodChoice, 7> periodChoices;

#endif
