#include <QtTest>
#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QSpinBox>

#include "widgets/RangeKeeper.h"

// A spin box whose range follows another control: what a range cuts comes back, as near
// as each range allows and wholly once one holds it; the user's value, or a read's, is
// the one kept from then on.
class TestRangeKeeper : public QObject
{
    Q_OBJECT
private slots:
    void steps_data();
    void steps();
    void forgetWithin();
    void decimals();
};

namespace {

// A range: "max:N", "min:N", "range:A-B". The keeper: "show:N", "keep:N", "putBack",
// "forget". Others: "down" (the user's arrow step), "type:N" (typed over the selected
// text), "set:N", "silent:N" (set without a signal).
void applyStep(QSpinBox *box, RangeKeeper *keeper, const QString &step)
{
    const QString v = step.section(QLatin1Char(':'), 1);
    const int n = v.toInt();
    if (step.startsWith(QLatin1String("max:"))) {
        keeper->setMaximum(v.toDouble());
    } else if (step.startsWith(QLatin1String("min:"))) {
        keeper->setMinimum(v.toDouble());
    } else if (step.startsWith(QLatin1String("range:"))) {
        keeper->setRange(v.section(QLatin1Char('-'), 0, 0).toDouble(), v.section(QLatin1Char('-'), 1).toDouble());
    } else if (step.startsWith(QLatin1String("show:"))) {
        keeper->show(n);
    } else if (step.startsWith(QLatin1String("keep:"))) {
        keeper->keep(n);
    } else if (step == QLatin1String("putBack")) {
        keeper->putBack();
    } else if (step == QLatin1String("forget")) {
        keeper->forget();
    } else if (step == QLatin1String("down")) {
        QTest::keyClick(box, Qt::Key_Down);
    } else if (step.startsWith(QLatin1String("type:"))) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, v);
    } else if (step.startsWith(QLatin1String("set:"))) {
        box->setValue(n);
    } else if (step.startsWith(QLatin1String("silent:"))) {
        const QSignalBlocker quiet(box);
        box->setValue(n);
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

// "N" the box shows, "N keeps W" where the keeper keeps another value.
QString stateOf(const QSpinBox &box, const RangeKeeper *keeper)
{
    const QString shown = QString::number(box.value());
    return keeper->isKept() ? shown + QStringLiteral(" keeps ") + QString::number(keeper->wanted()) : shown;
}

} // namespace

void TestRangeKeeper::steps_data()
{
    QTest::addColumn<int>("start");        // the box's value in 0..`most`, before the keeper
    QTest::addColumn<int>("most");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("after"); // the state after each step

    // Ranges there and back: what a range cuts comes back, as near as each range allows
    // and wholly once one holds it.
    QTest::newRow("cut, then put back") << 30 << 59 << QStringList{"max:10", "max:59"}
                                        << QStringList{"10 keeps 30", "30"};
    QTest::newRow("as near as each range allows")
        << 30 << 59 << QStringList{"max:10", "max:20", "max:40"} << QStringList{"10 keeps 30", "20 keeps 30", "30"};
    QTest::newRow("a minimum, there and back") << 30 << 59 << QStringList{"min:40", "min:0"}
                                               << QStringList{"40 keeps 30", "30"};
    QTest::newRow("cut both ways") << 30 << 59 << QStringList{"range:40-50", "range:0-20", "range:0-59"}
                                   << QStringList{"40 keeps 30", "20 keeps 30", "30"};
    QTest::newRow("still cut") << 30 << 59 << QStringList{"max:10", "max:25"} << QStringList{"10 keeps 30", "25 keeps 30"};
    QTest::newRow("a range that holds it") << 30 << 59 << QStringList{"max:45"} << QStringList{"30"};

    // Any other change of the box ends the value kept: cut from 30 to 10, then the
    // change, then a range that would hold 30.
    QTest::newRow("the user's arrow step") << 30 << 59 << QStringList{"max:10", "down", "max:59"}
                                           << QStringList{"10 keeps 30", "9", "9"};
    QTest::newRow("the same value typed") << 30 << 59 << QStringList{"max:10", "type:10", "max:59"}
                                          << QStringList{"10 keeps 30", "10", "10"};
    QTest::newRow("another value set") << 30 << 59 << QStringList{"max:10", "set:5", "max:59"}
                                       << QStringList{"10 keeps 30", "5", "5"};
    QTest::newRow("another value set without a signal") << 30 << 59 << QStringList{"max:10", "silent:7", "max:59"}
                                                         << QStringList{"10 keeps 30", "7", "7"};
    QTest::newRow("forgotten (a read)") << 30 << 59 << QStringList{"max:10", "forget", "max:59"}
                                        << QStringList{"10 keeps 30", "10", "10"};

    // A rule shows another value for a while and puts the one kept back; with nothing
    // kept, putting back changes nothing.
    QTest::newRow("a rule shows another value") << 30 << 59 << QStringList{"show:59", "putBack", "set:12", "putBack"}
                                                << QStringList{"59 keeps 30", "30", "12", "12"};
    // A value read beyond the range: shown as far as it goes, then wholly.
    QTest::newRow("a value held back by the range") << 10 << 10 << QStringList{"keep:25", "max:20", "max:59"}
                                                    << QStringList{"10 keeps 25", "20 keeps 25", "25"};
}

void TestRangeKeeper::steps()
{
    QFETCH(int, start);
    QFETCH(int, most);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, after);
    QCOMPARE(after.size(), steps.size());
    QSpinBox box;
    box.setRange(0, most);
    box.setValue(start);
    RangeKeeper *keeper = RangeKeeper::of(&box);
    QCOMPARE(RangeKeeper::of(&box), keeper);
    for (int i = 0; i < steps.size(); ++i) {
        applyStep(&box, keeper, steps.at(i));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(stateOf(box, keeper), after.at(i));
        // Nothing kept: the value wanted is the one shown.
        if (!keeper->isKept())
            QCOMPARE(keeper->wanted(), double(box.value()));
    }
}

void TestRangeKeeper::forgetWithin()
{
    QWidget form;
    auto *a = new QSpinBox(&form);
    auto *b = new QDoubleSpinBox(&form);
    a->setRange(0, 59);
    a->setValue(30);
    b->setRange(0, 59);
    b->setValue(40);
    RangeKeeper::of(a)->setMaximum(10);
    RangeKeeper::of(b)->setMaximum(10);
    RangeKeeper::forgetWithin(&form);
    RangeKeeper::of(a)->setMaximum(59);
    RangeKeeper::of(b)->setMaximum(59);
    QCOMPARE(a->value(), 10);
    QCOMPARE(b->value(), 10.0);
}

void TestRangeKeeper::decimals()
{
    QDoubleSpinBox box;
    box.setDecimals(1);
    box.setRange(0, 100);
    box.setValue(12.3);
    RangeKeeper *keeper = RangeKeeper::of(&box);
    QSignalSpy changes(&box, QOverload<double>::of(&QDoubleSpinBox::valueChanged));
    keeper->setMaximum(0.5);
    QCOMPARE(box.value(), 0.5);
    keeper->setMaximum(100);
    QCOMPARE(box.value(), 12.3);
    // The cut and the way back, each once, as any change of the box.
    QCOMPARE(changes.count(), 2);
}

QTEST_MAIN(TestRangeKeeper)
#include "tst_rangekeeper.moc"
