/*
 * Drives spin boxes through simulated keys or the clipboard and works out values worth entering.
 * targetsOf() and offGridTexts() derive them from the box's range, decimals and step, while
 * textOf() formats them in the box's own locale. Typing relies on valueText() to know how many
 * characters to erase.
 */
#include "support/KeyTyping.h"

#include <QClipboard>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QSpinBox>
#include <QTest>

#include <cmath>

namespace KeyTyping {

namespace {

QString suffixOf(const QAbstractSpinBox *box)
{
    if (const auto *d = qobject_cast<const QDoubleSpinBox *>(box))
        return d->suffix();
    if (const auto *s = qobject_cast<const QSpinBox *>(box))
        return s->suffix();
    return QString();
}

// The box must be a QSpinBox or a QDoubleSpinBox, since the second cast is used without a null
// check; the same holds for maximumOf(), valueOf() and setValue().
double minimumOf(const QAbstractSpinBox *box)
{
    if (const auto *s = qobject_cast<const QSpinBox *>(box))
        return s->minimum();
    return qobject_cast<const QDoubleSpinBox *>(box)->minimum();
}

double maximumOf(const QAbstractSpinBox *box)
{
    if (const auto *s = qobject_cast<const QSpinBox *>(box))
        return s->maximum();
    return qobject_cast<const QDoubleSpinBox *>(box)->maximum();
}

} // namespace

QString textOf(const QAbstractSpinBox *box, double v)
{
    // The locale's separators are removed because a user types 1234.5, not 1,234.5; the decimal
    // sign stays the locale's own.
    if (const auto *d = qobject_cast<const QDoubleSpinBox *>(box))
        return d->locale().toString(v, 'f', d->decimals()).remove(d->locale().groupSeparator());
    return box->locale().toString(qint64(qRound64(v))).remove(box->locale().groupSeparator());
}

QString valueText(const QAbstractSpinBox *box)
{
    if (const auto *d = qobject_cast<const QDoubleSpinBox *>(box))
        return d->cleanText();
    if (const auto *s = qobject_cast<const QSpinBox *>(box))
        return s->cleanText();
    return box->text();
}

double valueOf(const QAbstractSpinBox *box)
{
    if (const auto *s = qobject_cast<const QSpinBox *>(box))
        return s->value();
    return qobject_cast<const QDoubleSpinBox *>(box)->value();
}

void typeInto(QAbstractSpinBox *box, const QString &text, bool selectAll)
{
    box->setFocus(Qt::OtherFocusReason);
    if (selectAll) {
        // With everything selected, the first typed character replaces the old value.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    } else {
        // End goes past the suffix, Left back before it.
        QTest::keyClick(box, Qt::Key_End);
        if (!suffixOf(box).isEmpty())
            QTest::keyClick(box, Qt::Key_Left);
        // The length is read once, before the first Backspace, so the shrinking text does not
        // shorten the loop.
        for (int i = valueText(box).size(); i > 0; --i)
            QTest::keyClick(box, Qt::Key_Backspace);
    }
    QTest::keyClicks(box, text);
}

void setValue(QAbstractSpinBox *box, double v)
{
    // A whole-number box gets the nearest integer, with halves rounded away from zero: 2.5 becomes
    // 3.
    if (auto *s = qobject_cast<QSpinBox *>(box))
        s->setValue(int(std::lround(v)));
    else
        qobject_cast<QDoubleSpinBox *>(box)->setValue(v);
}

void pasteInto(QAbstractSpinBox *box, const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString was = clipboard->text();
    clipboard->setText(text);
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // The earlier text goes back only after the paste key has been handled, or the box would
    // receive the old text.
    clipboard->setText(was);
}

QList<double> targetsOf(const QAbstractSpinBox *box)
{
    const double min = minimumOf(box), max = maximumOf(box), now = valueOf(box);
    QList<double> out;
    const auto add = [&](double v) {
        // Skips repeats, values out of range and the value already shown, which would be no
        // change. The list can therefore hold fewer than two entries, or none when minimum and
        // maximum are equal.
        if (!out.contains(v) && std::abs(v - now) > 1e-9 && v >= min && v <= max)
            out << v;
    };
    add(max);
    if (const auto *d = qobject_cast<const QDoubleSpinBox *>(box)) {
        const double scale = std::pow(10.0, d->decimals());
        // Rounds to the decimals the box shows: a range of 0 to 5 with two decimals gives 1.85.
        add(std::round((min + (max - min) * 0.37) * scale) / scale);
    } else {
        add(std::floor(min + (max - min) * 0.37));
    }
    return out;
}

QStringList offGridTexts(const QAbstractSpinBox *box)
{
    const auto *d = qobject_cast<const QDoubleSpinBox *>(box);
    const double min = minimumOf(box), max = maximumOf(box);
    const double step = d ? d->singleStep() : qobject_cast<const QSpinBox *>(box)->singleStep();
    // The smallest difference the box can show: 0.01 with two decimals, 1 for whole numbers.
    const double unit = d ? std::pow(10.0, -d->decimals()) : 1.0;
    const auto at = [unit](double v) { return std::round(v / unit) * unit; };
    QList<double> values{min, max};
    // A step of about one unit has no showable value between its steps, so the other branch takes
    // a plain inner value. The factor 1.5 keeps floating-point error from deciding this.
    if (step > unit * 1.5) {
        // Just past a step, half-way between two, and just under the top.
        const double base = min + step * std::floor((max - min) * 0.37 / step);
        // With a range of 0 to 10, step 0.5 and two decimals, base is 3.5 and the values are 3.65,
        // 3.75 and 9.85. qMax keeps the offset at one unit or more when 0.3 of a step rounds to
        // zero.
        values << at(base + qMax(unit, at(step * 0.3))) << at(base + step * 0.5)
               << at(max - qMax(unit, at(step * 0.3)));
    } else {
        values << at(min + (max - min) * 0.37);
    }
    QStringList texts;
    for (double v : values) {
        const QString text = textOf(box, v);
        // Comparing texts, not doubles, merges values that differ only by rounding error.
        if (v >= min && v <= max && !texts.contains(text))
            texts << text;
    }
    // The box takes what it can of a digit past its decimals.
    if (d)
        texts << textOf(box, at(min + (max - min) * 0.61))
                     + (d->decimals() > 0 ? QStringLiteral("7") : QStringLiteral(".7"));
    return texts;
}

} // namespace KeyTyping
