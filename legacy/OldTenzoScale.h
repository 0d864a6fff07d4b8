#ifndef OLDTENZOSCALE_H
#define OLDTENZOSCALE_H

#include <QtGlobal>

// The two-point calibration of the analog transmitters: Y1 at the low end of the
// signal (raw code `zero`), Y2 at the high end (raw code zero + span).
struct OldTenzoScale
{
    int span;
    int zero;
    double y1;
    double y2;

    static OldTenzoScale current(double y1, double y2) { return {47744, 11984, y1, y2}; }
    static OldTenzoScale voltage(double y1, double y2) { return {64240, 0, y1, y2}; }

    bool sameAs(const OldTenzoScale &o) const { return span == o.span && zero == o.zero && y1 == o.y1 && y2 == o.y2; }
    // Y1 equal to Y2 leaves no scale: nothing can be encoded.
    bool valid() const { return y1 != y2; }
    double step() const { return (y2 - y1) / span; }
    double value(int raw) const { return y1 + (raw - zero) * step(); }
    double offset(int raw) const { return raw * step(); }
    // Largest offset a signed 16-bit raw offset can carry.
    double offsetLimit() const;
    // Raw codes rounded to the nearest, so a value shown goes back to the code it
    // came from; -1 (threshold) or false (offset) when the result does not fit its field.
    int thresholdCode(double value) const;
    bool offsetCode(double value, qint16 *raw) const;
};

#endif
