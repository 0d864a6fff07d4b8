/*
 * Tests the nine-byte threshold record and the panel that edits it. Records are built with rec(),
 * pushed in with setRecord() and read back with record(), and must survive byte for byte, even
 * where the panel cannot show them exactly. Other tests set the spin boxes directly and check how
 * sampling, averaging and fast periods adjust one another: sampling fixes which averaging periods
 * are possible, and averaging fixes the bounds and step of the fast period. The last ones cover
 * two panels linked by signal, and what a panel reports while hidden or switched off.
 */
#include <QtTest>

#include <QApplication>
#include <QGroupBox>
#include <QSpinBox>

#include "widgets/BativThresholdRecord.h"
#include "widgets/WdgThresholdBativCfg.h"

// Lets a record travel in a QVariant, which addColumn() and QFETCH need. It must stand at global
// scope, ahead of the first use of the type in a table.
Q_DECLARE_METATYPE(BativThresholdRecord)

// The probe threshold panel of the two-probe sensor: its record, the rules tying
// the fast, sampling and averaging periods, and the four-bit limit of the last two.
class TestBativThreshold : public QObject
{
    Q_OBJECT
private slots:
    void recordCodec_data();
    void recordCodec();
    void recordNeverOverflowsItsNibbles();
    void initialState();
    void fastBounds_data();
    void fastBounds();
    void fastCutToAveragingPeriod();
    void averagingOnTheWayKeepsFast_data();
    void averagingOnTheWayKeepsFast();
    void samplingRule_data();
    void samplingRule();
    void averagingAlwaysFitsFourBits();
    void recordsThroughPanel_data();
    void recordsThroughPanel();
    // Runs over the same rows as recordsThroughPanel(); the result and fastChecked columns are
    // simply not fetched.
    void enterKeepsRead_data() { recordsThroughPanel_data(); }
    void enterKeepsRead();
    void probesShareTheirPeriods();
    void hiddenPanelIsOff();
    void fastKeptWhileOffUntilEdited_data();
    void fastKeptWhileOffUntilEdited();

private:
    static void configure(WdgThresholdBativCfg &p)
    {
        // What the two-probe page gives both panels.
        p.setDecimals(1);
        // The panel works in whole degrees with one decimal, while records count hundredths: 2500
        // in a record is 25.0 on screen. The range here therefore corresponds to -10000 to 10000
        // in a record.
        p.setRange(-100, 100);
        p.setStep(0.1);
        p.setUnit(QStringLiteral(" °C"));
    }
    // Searches by object name through all levels of children and returns null for an unknown name,
    // which the callers do not check.
    static QSpinBox *spin(QWidget &p, const char *name)
    {
        return p.findChild<QSpinBox *>(QLatin1String(name));
    }
    // Mind the order: averaging period first, then sampling. The fastSamplingValueChanged signal
    // and setFastTx() take sampling first. Values are narrowed by plain casts, so limits must fit
    // 16 signed bits and periods 0 to 255.
    static BativThresholdRecord rec(int high, int low, int hyst, int duration, int fast,
                                    int avgPeriod, int sampling)
    {
        BativThresholdRecord r;
        r.high = qint16(high);
        r.low = qint16(low);
        r.hysteresis = qint16(hyst);
        r.duration = quint8(duration);
        r.fastPeriod = quint8(fast);
        r.avgPeriod = quint8(avgPeriod);
        r.avgSampling = quint8(sampling);
        return r;
    }
};

void TestBativThreshold::recordCodec_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<BativThresholdRecord>("record");
    // The 16-bit fields are little-endian: c4 09 is 0x09C4, or 2500. The last byte holds two
    // values, averaging period in the high nibble and sampling in the low one, so 2a means 2 min
    // and 10 s.
    QTest::newRow("25.00 / 5.00 / 0.50, fast 10, 2 min of 10 s")
        << QByteArray::fromHex("c409f4013200020a2a") << rec(2500, 500, 50, 2, 10, 2, 10);
    // Limits are signed: 0c fe is 0xFE0C, which as two's complement is -500.
    QTest::newRow("negative limits") << QByteArray::fromHex("0cfe3cf60a00010000")
                                     << rec(-500, -2500, 10, 1, 0, 0, 0);
    QTest::newRow("both nibbles full") << QByteArray::fromHex("000000000000000cff")
                                       << rec(0, 0, 0, 0, 12, 15, 15);
}

void TestBativThreshold::recordCodec()
{
    QFETCH(QByteArray, bytes);
    QFETCH(BativThresholdRecord, record);
    BativThresholdRecord r;
    QVERIFY(BativThresholdRecord::fromBytes(bytes, &r));
    QVERIFY(r == record);
    // Encoding starts from the expected record and not from the decoded one, so matching errors in
    // the two directions cannot cancel out.
    QCOMPARE(record.toBytes(), bytes);
}

void TestBativThreshold::recordNeverOverflowsItsNibbles()
{
    BativThresholdRecord r = rec(0, 0, 0, 1, 10, 22, 33);
    // 22 and 33 are each held at 15, giving 0xFF. Merely masking to four bits would give 6 and 1,
    // so 0x61, and quietly store other periods.
    QCOMPARE(quint8(r.toBytes().at(8)), quint8(0xFF));
    r.avgPeriod = 16;
    r.avgSampling = 1;
    // Again the limit acts on each half alone: 16 becomes 15, while the 1 beside it is untouched.
    QCOMPARE(quint8(r.toBytes().at(8)), quint8(0xF1));
    // Only nine bytes make a record. For an empty, shorter or longer array fromBytes() returns
    // false and leaves the target as it was.
    for (int n : {0, 8, 10}) {
        BativThresholdRecord x = rec(1, 2, 3, 4, 5, 6, 7);
        QVERIFY(!BativThresholdRecord::fromBytes(QByteArray(n, '\x11'), &x));
        QVERIFY(x == rec(1, 2, 3, 4, 5, 6, 7));
    }
}

void TestBativThreshold::initialState()
{
    WdgThresholdBativCfg panel;
    QVERIFY(!panel.findChild<QGroupBox *>(QStringLiteral("groupBox_threshold"))->isChecked());
    QVERIFY(panel.findChild<QGroupBox *>(QStringLiteral("groupBox_FastTx"))->isChecked());
    QCOMPARE(spin(panel, "spinBox_DurationThreshold")->value(), 1);
    QCOMPARE(spin(panel, "spinBox_FastSampling")->value(), 4);
    QCOMPARE(spin(panel, "spinBox_FastSampling")->minimum(), 4);
    QCOMPARE(spin(panel, "spinBox_FastSampling")->maximum(), 30);
    QCOMPARE(spin(panel, "spinBox_AvgSampling")->value(), 1);
    QCOMPARE(spin(panel, "spinBox_AvgPeriod")->value(), 1);
    QCOMPARE(spin(panel, "spinBox_AvgSampling")->maximum(), 15);
    QCOMPARE(spin(panel, "spinBox_AvgPeriod")->maximum(), 15);
    // The getters report what is in force, not what the boxes show: with the threshold group
    // unchecked both give 0, although the boxes hold 1 and 4 and the fast group is checked.
    QCOMPARE(panel.duration(), 0);
    QCOMPARE(panel.fastTxPeriod(), 0);
    // Least common multiple, 0 if an argument is 0. The pair 120 and 7 is the case of 2 minutes
    // sampled every 7 s: they first meet at 840 s, or 14 minutes.
    QCOMPARE(panel.ppcm(4, 6), 12);
    QCOMPARE(panel.ppcm(120, 7), 840);
    QCOMPARE(panel.ppcm(0, 7), 0);
}

void TestBativThreshold::fastBounds_data()
{
    QTest::addColumn<int>("avg");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    // The minimum is the smallest multiple of the averaging period that reaches 4. The maximum is
    // the largest multiple that exceeds neither 30 nor eight averaging periods. For 3 min that
    // gives 6 and 24; for 4 min eight periods would be 32, so the maximum is 28.
    const int mins[] = {4, 4, 6, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const int maxs[] = {8, 16, 24, 28, 30, 30, 28, 24, 27, 30, 22, 24, 26, 28, 30};
    for (int a = 1; a <= 15; ++a)
        QTest::addRow("avg %d", a) << a << mins[a - 1] << maxs[a - 1];
}

void TestBativThreshold::fastBounds()
{
    QFETCH(int, avg);
    QFETCH(int, min);
    QFETCH(int, max);
    WdgThresholdBativCfg panel;
    // Sampling 1 s: every averaging period holds whole sampling periods.
    spin(panel, "spinBox_AvgPeriod")->setValue(avg == 1 ? 2 : 1);
    spin(panel, "spinBox_AvgPeriod")->setValue(avg);
    QSpinBox *fast = spin(panel, "spinBox_FastSampling");
    QCOMPARE(fast->minimum(), min);
    QCOMPARE(fast->maximum(), max);
    QCOMPARE(fast->singleStep(), avg);
    QCOMPARE(fast->value() % avg, 0);
}

void TestBativThreshold::fastCutToAveragingPeriod()
{
    WdgThresholdBativCfg panel;
    QSignalSpy spy(&panel, &WdgThresholdBativCfg::fastSamplingValueChanged);
    spin(panel, "spinBox_AvgPeriod")->setValue(5);
    spin(panel, "spinBox_FastSampling")->setValue(20);
    spin(panel, "spinBox_AvgPeriod")->setValue(3);
    QSpinBox *fast = spin(panel, "spinBox_FastSampling");
    // 20 is no multiple of 3, so it drops to the next lower one, 18, which also lies within the
    // new bounds of 6 to 24.
    QCOMPARE(fast->value(), 18);
    QCOMPARE(fast->minimum(), 6);
    QCOMPARE(fast->maximum(), 24);
    QCOMPARE(fast->singleStep(), 3);
    QVERIFY(!spy.isEmpty());
    const QList<QVariant> last = spy.last();
    // Arguments of the signal: fast period, sampling, averaging period.
    QCOMPARE(last.at(0).toInt(), 18);
    QCOMPARE(last.at(1).toInt(), 1);
    QCOMPARE(last.at(2).toInt(), 3);
}

// Fast 24 min over an averaging period of 3 min. The periods the user passes on the way
// to another (the 1 of 12 typed, arrow steps) leave the fast period as set: only the
// averaging period the user ends on cuts it.
void TestBativThreshold::averagingOnTheWayKeepsFast_data()
{
    QTest::addColumn<QStringList>("keys"); // "type:N", "up", "down"
    QTest::addColumn<int>("avg");
    QTest::addColumn<int>("fast");
    QTest::newRow("12 typed") << QStringList{"type:12"} << 12 << 24;
    // 24 is not a multiple of 10, so it is cut to 20. In the row above it is twice 12 and stays.
    QTest::newRow("10 typed") << QStringList{"type:10"} << 10 << 20;
    QTest::newRow("down to 1 and back") << QStringList{"down", "down", "up", "up"} << 3 << 24;
    // With an averaging period of 1 the fast period may be at most 8. The rows that only pass
    // through 1, or leave it again for 3, must still end at 24, so the value set earlier has to be
    // remembered.
    QTest::newRow("1 typed") << QStringList{"type:1"} << 1 << 8;
    QTest::newRow("1 typed, then 3") << QStringList{"type:1", "type:3"} << 3 << 24;
}

void TestBativThreshold::averagingOnTheWayKeepsFast()
{
    QFETCH(QStringList, keys);
    QFETCH(int, avg);
    QFETCH(int, fast);
    WdgThresholdBativCfg panel;
    configure(panel);
    // Both groups must be on: the averaging box would otherwise not accept keys, and
    // fastTxPeriod() would report 0 at the end.
    panel.findChild<QGroupBox *>(QStringLiteral("groupBox_threshold"))->setChecked(true);
    panel.setFastTxEnabled(true);
    QSpinBox *a = spin(panel, "spinBox_AvgPeriod");
    QSpinBox *f = spin(panel, "spinBox_FastSampling");
    a->setValue(3);
    f->setValue(24);
    QCOMPARE(f->value(), 24);
    panel.show();
    // Keyboard focus exists only in an active window, so the panel is shown and activated before
    // setFocus().
    QApplication::setActiveWindow(&panel);
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    QVERIFY(a->isEnabled());
    a->setFocus();
    for (const QString &k : keys) {
        if (k.startsWith(QLatin1String("type:"))) {
            // Selecting everything first makes the typed digits replace the old value. They arrive
            // one at a time, so "12" passes through 1 on its way, and Return marks the end of the
            // edit.
            QTest::keyClick(a, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(a, k.mid(5));
            QTest::keyClick(a, Qt::Key_Return);
        } else {
            QTest::keyClick(a, k == QLatin1String("up") ? Qt::Key_Up : Qt::Key_Down);
        }
    }
    QCOMPARE(a->value(), avg);
    QCOMPARE(f->value(), fast);
    QCOMPARE(panel.fastTxPeriod(), fast);
    QCOMPARE(int(panel.record().avgPeriod), avg);
}

void TestBativThreshold::samplingRule_data()
{
    QTest::addColumn<int>("startAvg");
    QTest::addColumn<int>("sampling");
    QTest::addColumn<int>("avg");
    QTest::addColumn<int>("avgStep");
    QTest::addColumn<int>("avgMin");

    // The averaging period has to hold a whole number of samples. 60 s and 7 s first meet at 420
    // s, hence 7 minutes; with 8 s it is 120 s, hence 2, and with 10 s one minute already fits.
    QTest::newRow("1 min, 7 s") << 1 << 7 << 7 << 7 << 7;
    QTest::newRow("1 min, 8 s") << 1 << 8 << 2 << 2 << 2;
    QTest::newRow("1 min, 9 s") << 1 << 9 << 3 << 3 << 3;
    QTest::newRow("1 min, 10 s") << 1 << 10 << 1 << 1 << 1;
    // The search starts from the period already set: 120 s and 7 s meet at 840 s, so 14 minutes is
    // chosen although 7 would do.
    QTest::newRow("2 min, 7 s") << 2 << 7 << 14 << 14 << 14;
    QTest::newRow("2 min, 8 s") << 2 << 8 << 2 << 2 << 1;
    // 22 and 33 minutes do not fit four bits: the shortest period of whole
    // 11-second samples (11 minutes) is taken instead.
    QTest::newRow("2 min, 11 s") << 2 << 11 << 11 << 11 << 11;
    QTest::newRow("3 min, 11 s") << 3 << 11 << 11 << 11 << 11;
}

void TestBativThreshold::samplingRule()
{
    QFETCH(int, startAvg);
    QFETCH(int, sampling);
    QFETCH(int, avg);
    QFETCH(int, avgStep);
    QFETCH(int, avgMin);

    WdgThresholdBativCfg panel;
    spin(panel, "spinBox_AvgPeriod")->setValue(startAvg);
    // Order matters: the starting period is set first, since the change of sampling is what
    // adjusts it.
    spin(panel, "spinBox_AvgSampling")->setValue(sampling);
    QSpinBox *a = spin(panel, "spinBox_AvgPeriod");
    QCOMPARE(a->value(), avg);
    QCOMPARE(a->singleStep(), avgStep);
    QCOMPARE(a->minimum(), avgMin);
    QCOMPARE(panel.avgPeriod(), avg);
    QCOMPARE(panel.avgSampling(), sampling);
    const int fast = spin(panel, "spinBox_FastSampling")->value();
    // The adjusted averaging period must carry through to the fast period as well, which stays a
    // multiple of it.
    QCOMPARE(fast % avg, 0);
}

void TestBativThreshold::averagingAlwaysFitsFourBits()
{
    for (int a = 1; a <= 15; ++a) {
        for (int s = 1; s <= 15; ++s) {
            // A fresh panel for each pair keeps bounds left by one combination from influencing
            // the next. The messages name the pair, as there are no data rows to do so.
            WdgThresholdBativCfg panel;
            spin(panel, "spinBox_AvgPeriod")->setValue(a);
            spin(panel, "spinBox_AvgSampling")->setValue(s);
            const int avg = panel.avgPeriod();
            QVERIFY2(avg >= 1 && avg <= 15, qPrintable(QStringLiteral("a=%1 s=%2 -> %3").arg(a).arg(s).arg(avg)));
            QVERIFY2((60 * avg) % s == 0, qPrintable(QStringLiteral("a=%1 s=%2 -> %3").arg(a).arg(s).arg(avg)));
            const BativThresholdRecord r = panel.record();
            QCOMPARE(int(r.avgPeriod), avg);
            // It is always the averaging period that gives way; the sampling chosen is kept as
            // set.
            QCOMPARE(int(r.avgSampling), s);
        }
    }
}

// In each row the record expected back equals the one put in, so whatever the panel rounds, widens
// or refuses must not change the bytes.
void TestBativThreshold::recordsThroughPanel_data()
{
    QTest::addColumn<BativThresholdRecord>("in");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("fastChecked");
    QTest::addColumn<BativThresholdRecord>("out");

    const auto r = rec(2500, 500, 50, 2, 10, 2, 10);
    QTest::newRow("plain") << r << 0 << true << r;
    const auto neg = rec(-500, -2500, 100, 1, 8, 1, 15);
    QTest::newRow("negative limits") << neg << 0 << true << neg;
    // 8.2 and 2.3 have no exact binary form, and times 100 they land just under 820 and 230.
    // Truncating on the way back would give 819 and 229, so the result has to be rounded.
    const auto rounding = rec(820, 230, 110, 3, 12, 3, 12);
    QTest::newRow("rounding 8.2 2.3") << rounding << 0 << true << rounding;
    // One decimal on screen: 23.45 goes back as read.
    const auto fine = rec(2345, -1234, 55, 3, 12, 3, 12);
    QTest::newRow("finer than shown") << fine << 0 << true << fine;
    // Fast transmission off: the periods of byte 8 still go back as read.
    const auto off = rec(2500, 500, 50, 2, 0, 2, 5);
    QTest::newRow("fast off keeps byte 8") << off << 0 << false << off;
    // 150.00 and -120.00 lie outside the range set by configure(). The range has to grow to take
    // them, since clamping would write back 100.00 and -100.00.
    const auto widened = rec(15000, -12000, 100, 2, 10, 2, 10);
    QTest::newRow("limits beyond range widen") << widened << 0 << true << widened;
    // The limits are 5.00 apart with a hysteresis of 3.00. setRecord() reports this with -1, yet
    // the record is still taken over and returned unchanged.
    const auto bad = rec(1000, 500, 300, 2, 10, 2, 10);
    QTest::newRow("contradicting limits") << bad << -1 << true << bad;
    // Periods that break the rules (0 s sampling) cannot be shown; nothing is changed on apply.
    const auto odd = rec(2500, 500, 50, 2, 10, 2, 0);
    QTest::newRow("zero sampling kept") << odd << 0 << true << odd;
    // Threshold off: the fast period no control shows still goes back as read.
    const auto durationOff = rec(2500, 500, 50, 0, 10, 2, 10);
    QTest::newRow("duration off keeps the fast period") << durationOff << 0 << true << durationOff;
}

void TestBativThreshold::recordsThroughPanel()
{
    QFETCH(BativThresholdRecord, in);
    QFETCH(int, result);
    QFETCH(bool, fastChecked);
    QFETCH(BativThresholdRecord, out);

    WdgThresholdBativCfg panel;
    configure(panel);
    QCOMPARE(panel.setRecord(in), result);
    QCOMPARE(panel.findChild<QGroupBox *>(QStringLiteral("groupBox_FastTx"))->isChecked(), fastChecked);
    const BativThresholdRecord back = panel.record();
    // Single fields come first so that a failure names the one that differs; the byte compare at
    // the end covers the encoding.
    QCOMPARE(back.high, out.high);
    QCOMPARE(back.low, out.low);
    QCOMPARE(back.hysteresis, out.hysteresis);
    QCOMPARE(back.duration, out.duration);
    QCOMPARE(back.fastPeriod, out.fastPeriod);
    QCOMPARE(back.avgPeriod, out.avgPeriod);
    QCOMPARE(back.avgSampling, out.avgSampling);
    QCOMPARE(back.toBytes(), out.toBytes());
}

// Enter in each box without an edit: Qt reports the value again, which is no edit, and
// what was kept as read goes back as read.
void TestBativThreshold::enterKeepsRead()
{
    QFETCH(BativThresholdRecord, in);
    QFETCH(BativThresholdRecord, out);

    WdgThresholdBativCfg panel;
    configure(panel);
    panel.setRecord(in);
    // The abstract base class catches integer and decimal boxes alike. Comparing after each key
    // press points to the box that caused a change, and hex text keeps the failure message
    // readable.
    for (QAbstractSpinBox *box : panel.findChildren<QAbstractSpinBox *>()) {
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(panel.record().toBytes().toHex(), out.toBytes().toHex());
    }
}

void TestBativThreshold::probesShareTheirPeriods()
{
    QWidget page;
    auto *probe1 = new WdgThresholdBativCfg(&page);
    auto *probe2 = new WdgThresholdBativCfg(&page);
    const QList<WdgThresholdBativCfg *> probes{probe1, probe2};
    for (WdgThresholdBativCfg *p : probes) {
        configure(*p);
        // Each panel sends its periods to both, itself included. This settles only because
        // setFastTx() does not signal again once the values agree; otherwise the two would call
        // each other without end.
        QObject::connect(p, &WdgThresholdBativCfg::fastSamplingValueChanged, &page,
                         [probes](int tx, int s, int a) {
                             for (WdgThresholdBativCfg *q : probes)
                                 q->setFastTx(tx, s, a, false, 0);
                         });
    }
    probe1->setRecord(rec(2500, 500, 50, 2, 12, 3, 10));
    QCOMPARE(probe2->avgPeriod(), 3);
    QCOMPARE(probe2->avgSampling(), 10);
    QCOMPARE(spin(*probe2, "spinBox_FastSampling")->value(), 12);

    // By the rule in samplingRule_data(), 3 min with 7 s would need 21 minutes, which is over 15,
    // so 7 is taken. The 28 set further down is the highest fast period allowed for 7 minutes.
    spin(*probe2, "spinBox_AvgSampling")->setValue(7);
    QCOMPARE(probe1->avgSampling(), 7);
    QCOMPARE(probe1->avgPeriod(), probe2->avgPeriod());
    QCOMPARE(spin(*probe1, "spinBox_FastSampling")->value(),
             spin(*probe2, "spinBox_FastSampling")->value());
    spin(*probe1, "spinBox_FastSampling")->setValue(28);
    QCOMPARE(spin(*probe2, "spinBox_FastSampling")->value(),
             spin(*probe1, "spinBox_FastSampling")->value());
}

void TestBativThreshold::hiddenPanelIsOff()
{
    QWidget page;
    auto *probe = new WdgThresholdBativCfg(&page);
    configure(*probe);
    probe->setRecord(rec(2500, 500, 50, 2, 10, 2, 10));
    // Never shown: the threshold is on.
    QCOMPARE(probe->duration(), 2);
    QCOMPARE(probe->fastTxPeriod(), 10);
    // An explicit hide() switches the panel off, while a panel whose page was never shown still
    // counts as on. A test of isVisible() could not tell these apart, as it is false in both
    // cases. Averaging and sampling are reported either way.
    probe->hide();
    QCOMPARE(probe->duration(), 0);
    QCOMPARE(probe->fastTxPeriod(), 0);
    QCOMPARE(probe->avgPeriod(), 2);
    QCOMPARE(probe->avgSampling(), 10);
}

void TestBativThreshold::fastKeptWhileOffUntilEdited_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("fast");
    // Switching the threshold on shows the period read; switching fast transmission
    // off writes none.
    QTest::newRow("threshold switched on") << QStringLiteral("threshold") << 10;
    QTest::newRow("fast transmission switched off") << QStringLiteral("fast") << 0;
}

void TestBativThreshold::fastKeptWhileOffUntilEdited()
{
    QFETCH(QString, edit);
    QFETCH(int, fast);
    WdgThresholdBativCfg panel;
    configure(panel);
    // Duration 0 loads the threshold as off. The fast period of 10 is not in force then, but it is
    // kept and written back, as the 0a in the bytes below shows.
    panel.setRecord(rec(2500, 1000, 100, 0, 10, 2, 1));
    QCOMPARE(panel.record().toBytes(), QByteArray::fromHex("c409e8036400000a21"));
    auto *threshold = panel.findChild<QGroupBox *>(QStringLiteral("groupBox_threshold"));
    auto *fastTx = panel.findChild<QGroupBox *>(QStringLiteral("groupBox_FastTx"));
    if (edit == QLatin1String("threshold")) {
        threshold->setChecked(true);
    } else {
        fastTx->setChecked(false);
    }
    // Checking the threshold brings the kept 10 into force. Unchecking fast transmission is an
    // edit by the user, so the kept value no longer applies and 0 is reported.
    QCOMPARE(panel.fastTxPeriod(), fast);
}

// Defines main() for this test, so the file builds into a program of its own.
QTEST_MAIN(TestBativThreshold)
#include "tst_bativthreshold.moc"
