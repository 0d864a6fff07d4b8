/*
 * Turns displayed values back into raw codes, the inverse of value() and offset() in the header;
 * equal Y1 and Y2 or a code outside 16 bits is refused.
 */
#include "legacy/OldTenzoScale.h"

#include <cmath>

double OldTenzoScale::offsetLimit() const
{
    return std::fabs(y2 - y1) * 32767 / span;
}

int OldTenzoScale::thresholdCode(double value) const
{
    if (!valid())
        return -1;
    const double raw = std::round((value - y1) * span / (y2 - y1) + zero);
    return raw >= 0 && raw <= 65535 ? int(raw) : -1;
}

bool OldTenzoScale::offsetCode(double value, qint16 *raw) const
{
    if (!valid())
        return false;
    const double code = std::round(value * span / (y2 - y1));
    // Negated so that NaN is refused too.
    if (!(code >= -32768 && code <= 32767))
        return false;
    *raw = qint16(code);
    return true;
}
