/*
 * Moves a box, once its edit ends, to the value `held` gives for it. The box is also the
 * connection's context, so the lambda never outlives the pointer it holds.
 */
#include "widgets/ShownAsWritten.h"

#include <QDoubleSpinBox>
#include <QSpinBox>

void ShownAsWritten::follow(QSpinBox *spin, std::function<int(int)> held)
{
    QObject::connect(spin, &QAbstractSpinBox::editingFinished, spin, [spin, held] {
        const int v = held(spin->value());
        if (v != spin->value())
            spin->setValue(v);
    });
}

void ShownAsWritten::follow(QDoubleSpinBox *spin, std::function<double(double)> held)
{
    QObject::connect(spin, &QAbstractSpinBox::editingFinished, spin, [spin, held] {
        // The box rounds to its decimals: what differs only past them is the same.
        const double v = spin->valueFromText(spin->textFromValue(held(spin->value())));
        if (v != spin->value())
            spin->setValue(v);
    });
}

int ShownAsWritten::nearestMultiple(int value, int factor, int fieldMax)
{
    if (factor <= 1)
        return value;
    // Halves of an even factor go up: with factor 10, 25 gives 30, or 20 if fieldMax is 2.
    // Negative values give 0.
    const int n = value <= 0 ? 0 : (value + factor / 2) / factor;
    return qMin(n, fieldMax) * factor;
}
