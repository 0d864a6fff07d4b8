#ifndef OLDHELDVALUE_H
#define OLDHELDVALUE_H

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QtGlobal>

#include <cmath>

// What a control shows, as a held value compares it. A double box counts in its
// last decimal: steps of 0.1 add up to a double other than the one a read put
// there, yet the box shows the same.
inline qint64 oldShownBy(const QDoubleSpinBox *box)
{
    return qRound64(box->value() * std::pow(10.0, box->decimals()));
}
inline qint64 oldShownBy(const QSpinBox *box)
{
    return box->value();
}
inline qint64 oldShownBy(const QComboBox *box)
{
    return box->currentIndex();
}

// A device value behind a control: the raw value read is written back as long
// as the control still shows what the read left there, so a read followed by a
// write changes nothing the user did not touch (rounding to the box's decimals,
// a range that clamped the value, a byte no item shows).
template<typename Box>
struct OldHeld
{
    OldHeld() = default;
    explicit OldHeld(Box *control) : box(control) {}

    Box *box = nullptr;
    int raw = 0;
    qint64 shown = 0;
    bool held = false;

    // Holds the value against what the control shows now.
    void hold(int rawValue)
    {
        raw = rawValue;
        shown = oldShownBy(box);
        held = true;
    }
    void drop() { held = false; }
    bool kept() const { return held && oldShownBy(box) == shown; }
    // The value read while kept, else the control's own.
    int value(int own) const { return kept() ? raw : own; }
    // After an accepted write of `sent` in the control's place: the device holds
    // what was sent. The value read stays only where the write sent it; where a
    // control no longer showed it, or another tab's control wrote the place, the
    // page writes what the control shows from now on.
    void written(int sent)
    {
        if (!kept() || sent != raw)
            drop();
    }
};

// A device byte in a spin box whose range may be narrower than the byte's.
struct OldHeldSpin : OldHeld<QSpinBox>
{
    using OldHeld::OldHeld;

    // Shows the byte and holds it.
    void show(int rawValue)
    {
        box->setValue(rawValue);
        hold(rawValue);
    }
    quint8 byte() const { return quint8(value(box->value())); }
};

#endif
