#include "legacy/OldSensorCodes.h"

#include <QLCDNumber>

#include <cmath>

namespace OldSensorCodes {

double temperature(quint16 code)
{
    return code * 175.72 / 65536 - 46.85;
}

double humidity(quint16 code)
{
    return code * 125.0 / 65536 - 6;
}

int temperatureCode(double celsius)
{
    const double code = std::trunc((celsius + 46.85) * 65536 / 175.72);
    return code >= 0 && code <= 65535 ? int(code) : -1;
}

void display(QLCDNumber *lcd, double value)
{
    int digits = std::fabs(value) < 10 ? 4 : 5;
    if (value < 0)
        ++digits;
    lcd->setDigitCount(digits);
    lcd->display(value);
}

} // namespace OldSensorCodes
