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
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    } else {
        // End goes past the suffix, Left back before it.
        QTest::keyClick(box, Qt::Key_End);
        if (!suffixOf(box).isEmpty())
            QTest::keyClick(box, Qt::Key_Left);
        for (int i = valueText(box).size(); i > 0; --i)
            QTest::keyClick(box, Qt::Key_Backspace);
    }
    QTest::keyClicks(box, text);
}

void setValue(QAbstractSpinBox *box, double v)
{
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
    clipboard->setText(was);
}

QList<double> targetsOf(const QAbstractSpinBox *box)
{
    const double min = minimumOf(box), max = maximumOf(box), now = valueOf(box);
    QList<double> out;
    const auto add = [&](double v) {
        if (!out.contains(v) && std::abs(v - now) > 1e-9 && v >= min && v <= max)
            out << v;
    };
    add(max);
    if (const auto *d = qobject_cast<const QDoubleSpinBox *>(box)) {
        const double scale = std::pow(10.0, d->decimals());
        add(std::round((min + (max - min) * 0.37) * scale) / scale);
    } else {
        add(std::floor(min + (max - min) * 0.37));
    }
    return out;
}

} // namespace KeyTyping
