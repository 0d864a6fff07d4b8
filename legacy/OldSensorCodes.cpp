#include "legacy/OldSensorCodes.h"

#include <QDoubleSpinBox>
#include <QLCDNumber>

#include <cmath>

#include "widgets/RangeKeeper.h"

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

int temperatureCode(const OldHeld<QDoubleSpinBox> &held)
{
    return held.value(temperatureCode(held.box->value()));
}

void showThresholds(const quint8 *image, int lowByte, int highByte, OldHeld<QDoubleSpinBox> &low,
                    OldHeld<QDoubleSpinBox> &high)
{
    // Both shown before either is held: the second one moves the first one's bounds.
    high.box->setValue(temperature(word(image, highByte)));
    low.box->setValue(temperature(word(image, lowByte)));
    // The thresholds read are the ones to keep, whatever the bounds cut on the way.
    RangeKeeper::of(high.box)->forget();
    RangeKeeper::of(low.box)->forget();
    high.hold(word(image, highByte));
    low.hold(word(image, lowByte));
}

void coupleThresholds(QDoubleSpinBox *low, QDoubleSpinBox *high, QObject *context)
{
    // A threshold passed on the way to another (a digit typed) moves the other one only
    // while it lasts.
    QObject::connect(low, QOverload<double>::of(&QDoubleSpinBox::valueChanged), context,
                     [high](double v) { RangeKeeper::of(high)->setMinimum(v + 2.0); });
    QObject::connect(high, QOverload<double>::of(&QDoubleSpinBox::valueChanged), context,
                     [low](double v) { RangeKeeper::of(low)->setMaximum(v - 2.0); });
}

} // namespace OldSensorCodes
