/*
 * Drives a WdgSensorWayCfg panel through its child widgets, found by object name, and checks how
 * the chosen mode, the two periods and the threshold limits act on each other. Each test builds
 * its own panel, so no state passes between them. Both periods are split into an hour box and a
 * minute box, and the range of a minute box moves with the hour beside it.
 */
#include <QtTest>

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>

#include "widgets/WdgSensorWayCfg.h"

// The sensor channel panel: one mode always chosen, sampling within the statement.
class TestSensorWay : public QObject
{
    Q_OBJECT
private slots:
    void modes();
    void periods();
    void thresholdLimits();
};

namespace {

// Stops the whole run when no child has this type and name, so callers use the pointer without a
// null check.
template<typename T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

// Puts both ends in one string, so that one failed comparison shows the whole range.
QString range(const QSpinBox *spin)
{
    return QStringLiteral("%1..%2").arg(spin->minimum()).arg(spin->maximum());
}

} // namespace

void TestSensorWay::modes()
{
    WdgSensorWayCfg panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto *periodical = child<QPushButton>(&panel, "pushButton_Periodical");
    auto *logging = child<QPushButton>(&panel, "pushButton_DataLogging");
    auto *saver = child<QPushButton>(&panel, "pushButton_EnergySaver");
    auto *sampling = child<QSpinBox>(&panel, "spinBox_SamplingPeriodH");
    auto *high = child<QDoubleSpinBox>(&panel, "doubleSpinBox_HighThreshold");
    auto *statement = child<QSpinBox>(&panel, "spinBox_StatemenPeriodH");

    QVERIFY(periodical->isChecked());
    QVERIFY(!sampling->isEnabled());
    QVERIFY(!high->isEnabled());

    QTest::mouseClick(saver, Qt::LeftButton);
    QVERIFY(saver->isChecked());
    QVERIFY(!periodical->isChecked());
    QVERIFY(sampling->isEnabled());
    QVERIFY(high->isEnabled());
    QVERIFY(statement->isEnabled());

    // Unchecking the only checked mode leaves it checked.
    QTest::mouseClick(saver, Qt::LeftButton);
    QVERIFY(saver->isChecked());
    QVERIFY(sampling->isEnabled());

    QTest::mouseClick(logging, Qt::LeftButton);
    QVERIFY(logging->isChecked());
    QVERIFY(!saver->isChecked());
    QVERIFY(!sampling->isEnabled());
    QVERIFY(statement->isEnabled());
    QCOMPARE(int(periodical->isChecked()) + int(logging->isChecked()) + int(saver->isChecked()), 1);
}

void TestSensorWay::periods()
{
    WdgSensorWayCfg panel;
    panel.setStatementPeriodRange(10, 1440);
    panel.setMinSamplingPeriod(5);
    auto *statementH = child<QSpinBox>(&panel, "spinBox_StatemenPeriodH");
    auto *statementM = child<QSpinBox>(&panel, "spinBox_StatemenPeriodM");
    auto *samplingH = child<QSpinBox>(&panel, "spinBox_SamplingPeriodH");
    auto *samplingM = child<QSpinBox>(&panel, "spinBox_SamplingPeriodM");

    QCOMPARE(range(statementH), QStringLiteral("0..24"));
    // With the hour at 0 the minute box alone has to hold the minimum of 10 minutes; from 1 hour
    // on it may go down to 0.
    QCOMPARE(range(statementM), QStringLiteral("10..59"));

    statementH->setValue(1);
    statementM->setValue(30);
    QCOMPARE(range(statementM), QStringLiteral("0..59"));
    QCOMPARE(range(samplingH), QStringLiteral("0..1"));
    QCOMPARE(range(samplingM), QStringLiteral("5..59"));
    samplingH->setValue(1);
    // The statement is 1 h 30, so next to a sampling hour of 1 only 30 minutes are left.
    QCOMPARE(range(samplingM), QStringLiteral("0..30"));
    samplingM->setValue(30);

    // A shorter statement pulls the sampling period down with it.
    statementM->setValue(10);
    // The statement is now 1 h 10: the sampling hour still fits and only its minutes fall, from 30
    // to 10.
    QCOMPARE(samplingM->value(), 10);
    statementH->setValue(0);
    QCOMPARE(statementM->value(), 10);
    QCOMPARE(range(samplingH), QStringLiteral("0..0"));
    QCOMPARE(range(samplingM), QStringLiteral("5..10"));

    // The maximum of 1440 minutes allows 24 h and 0 minutes only.
    statementH->setValue(24);
    QCOMPARE(range(statementM), QStringLiteral("0..0"));
    QCOMPARE(statementM->value(), 0);
    QCOMPARE(range(samplingH), QStringLiteral("0..24"));
}

void TestSensorWay::thresholdLimits()
{
    WdgSensorWayCfg panel;
    panel.setStep(0.5);
    auto *high = child<QDoubleSpinBox>(&panel, "doubleSpinBox_HighThreshold");
    auto *low = child<QDoubleSpinBox>(&panel, "doubleSpinBox_LowThreshold");
    auto *hyst = child<QDoubleSpinBox>(&panel, "doubleSpinBox_Hysteresis");

    high->setValue(30);
    // The limits stay two steps apart: 30 - 2 * 0.5 is 29, and below 20.4 + 1.0 is 21.4.
    QCOMPARE(low->maximum(), 29.0);
    low->setValue(20.4);
    QCOMPARE(high->minimum(), 21.4);
    // Not cut to a multiple of the step.
    QCOMPARE(hyst->maximum(), 4.8); // (30 - 20.4) / 2, not 4.5
    low->setValue(40);
    // 40 is above the maximum of 29 that the high limit sets, so the box stops there.
    QCOMPARE(low->value(), 29.0);
}

QTEST_MAIN(TestSensorWay)
#include "tst_sensorway.moc"
