#ifndef OLDHELDVALUE_H
#define OLDHELDVALUE_H

#include <QDoubleSpinBox>
#include <QtGlobal>

#include <limits>

// A device field behind a spin box: the raw value read is written back as long
// as the box still shows what the read put there, so a read followed by a write
// changes nothing the user did not touch (rounding to the box's decimals, a
// range that clamped the value).
struct OldHeldValue
{
    QDoubleSpinBox *spin = nullptr;
    int raw = 0;
    double shown = std::numeric_limits<double>::quiet_NaN();

    void hold(int rawValue)
    {
        raw = rawValue;
        shown = spin->value();
    }
    void drop() { shown = std::numeric_limits<double>::quiet_NaN(); }
    bool kept() const { return spin->value() == shown; }
    // After an accepted write: a box that no longer showed the value read sent its
    // own, which the device now holds; going back to the old one is an edit.
    void written()
    {
        if (!kept())
            drop();
    }
};

#endif
