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
    void rangesThereAndBack_data();
    void rangesThereAndBack();
    void otherChangesEndTheKeptValue_data();
    void otherChangesEndTheKeptValue();
    void ruleShowsAnotherValue();
    void valueHeldBackByTheRange();
    void forgetWithin();
    void decimals();
};

namespace {

// "max:N", "min:N", "range:A-B".
void applyStep(RangeKeeper *keeper, const QString &step)
{
    const QString v = step.section(QLatin1Char(':'), 1);
    if (step.startsWith(QLatin1String("max:")))
        keeper->setMaximum(v.toDouble());
    else if (step.startsWith(QLatin1String("min:")))
        keeper->setMinimum(v.toDouble());
    else
        keeper->setRange(v.section(QLatin1Char('-'), 0, 0).toDouble(), v.section(QLatin1Char('-'), 1).toDouble());
}

} // namespace

void TestRangeKeeper::rangesThereAndBack_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("shown"); // after each step
    QTest::addColumn<bool>("kept");        // at the end
    // The box starts at 30 in 0..59.
    QTest::newRow("cut, then put back") << QStringList{"max:10", "max:59"} << QList<int>{10, 30} << false;
    QTest::newRow("as near as each range allows")
        << QStringList{"max:10", "max:20", "max:40"} << QList<int>{10, 20, 30} << false;
    QTest::newRow("a minimum, there and back") << QStringList{"min:40", "min:0"} << QList<int>{40, 30} << false;
    QTest::newRow("cut both ways") << QStringList{"range:40-50", "range:0-20", "range:0-59"}
                                   << QList<int>{40, 20, 30} << false;
    QTest::newRow("still cut") << QStringList{"max:10", "max:25"} << QList<int>{10, 25} << true;
    QTest::newRow("a range that holds it") << QStringList{"max:45"} << QList<int>{30} << false;
}

void TestRangeKeeper::rangesThereAndBack()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, shown);
    QFETCH(bool, kept);
    QSpinBox box;
    box.setRange(0, 59);
    box.setValue(30);
    RangeKeeper *keeper = RangeKeeper::of(&box);
    QCOMPARE(RangeKeeper::of(&box), keeper);
    for (int i = 0; i < steps.size(); ++i) {
        applyStep(keeper, steps.at(i));
        QCOMPARE(box.value(), shown.at(i));
    }
    QCOMPARE(keeper->isKept(), kept);
    QCOMPARE(keeper->wanted(), 30.0);
}

void TestRangeKeeper::otherChangesEndTheKeptValue_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("end");
    // Cut from 30 to 10, then the change, then a range that would hold 30.
    QTest::newRow("the user's arrow step") << "arrow" << 9;
    QTest::newRow("the same value typed") << "typed" << 10;
    QTest::newRow("another value set") << "set" << 5;
    QTest::newRow("another value set without a signal") << "silent" << 7;
    QTest::newRow("forgotten (a read)") << "forget" << 10;
}

void TestRangeKeeper::otherChangesEndTheKeptValue()
{
    QFETCH(QString, change);
    QFETCH(int, end);
    QSpinBox box;
    box.setRange(0, 59);
    box.setValue(30);
    RangeKeeper *keeper = RangeKeeper::of(&box);
    keeper->setMaximum(10);
    QCOMPARE(box.value(), 10);
    if (change == QLatin1String("arrow")) {
        QTest::keyClick(&box, Qt::Key_Down);
    } else if (change == QLatin1String("typed")) {
        QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&box, QStringLiteral("10"));
    } else if (change == QLatin1String("set")) {
        box.setValue(5);
    } else if (change == QLatin1String("silent")) {
        const QSignalBlocker quiet(&box);
        box.setValue(7);
    } else {
        keeper->forget();
    }
    QVERIFY(!keeper->isKept());
    keeper->setMaximum(59);
    QCOMPARE(box.value(), end);
}

void TestRangeKeeper::ruleShowsAnotherValue()
{
    QSpinBox box;
    box.setRange(0, 59);
    box.setValue(30);
    RangeKeeper *keeper = RangeKeeper::of(&box);
    keeper->show(59);
    QCOMPARE(box.value(), 59);
    QVERIFY(keeper->isKept());
    keeper->putBack();
    QCOMPARE(box.value(), 30);
    QVERIFY(!keeper->isKept());
    // Nothing kept: putting back changes nothing.
    box.setValue(12);
    keeper->putBack();
    QCOMPARE(box.value(), 12);
}

void TestRangeKeeper::valueHeldBackByTheRange()
{
    QSpinBox box;
    box.setRange(0, 10);
    box.setValue(10);
    RangeKeeper *keeper = RangeKeeper::of(&box);
    // A value read beyond the range: shown as far as it goes, then wholly.
    keeper->keep(25);
    QCOMPARE(keeper->wanted(), 25.0);
    keeper->setMaximum(20);
    QCOMPARE(box.value(), 20);
    keeper->setMaximum(59);
    QCOMPARE(box.value(), 25);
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
