#ifndef SHOWNASWRITTEN_H
#define SHOWNASWRITTEN_H

#include <functional>

class QDoubleSpinBox;
class QSpinBox;

// A value box whose field is coarser than what the box lets the user type (a count of
// 10 s shown in seconds, a packed mantissa): once an edit ends (Enter, leaving the box,
// or a command that finishes the edit in progress), the box shows what its bytes will
// hold, so what the user sees before a write is what a read gives back after it.
// A value the field holds as it is stays as it is: a value read and shown never moves.
class ShownAsWritten
{
public:
    // `held`: the value the field holds for a value of the box.
    static void follow(QSpinBox *spin, std::function<int(int)> held);
    static void follow(QDoubleSpinBox *spin, std::function<double(double)> held);
    // The nearest multiple of `factor` within [0, fieldMax x factor].
    static int nearestMultiple(int value, int factor, int fieldMax);
};

#endif
