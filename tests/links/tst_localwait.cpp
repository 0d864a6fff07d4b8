#include <QtTest>

#include "link/LocalWait.h"

// The local wait that the Bluetooth LE links run their connection sequences in.
class Pinger : public QObject
{
    Q_OBJECT
signals:
    void ping(int value);
};

class TestLocalWait : public QObject
{
    Q_OBJECT
private slots:
    void ends_data();
    void ends();
    void nullSenderPassedOver();
    void ownerDeletedInsideWait_data();
    void ownerDeletedInsideWait();
};

void TestLocalWait::ends_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("early"); // ended well before its limit
    QTest::addColumn<int>("checkEveryMs");

    QTest::newRow("condition held before") << "before" << true << true << 0;
    QTest::newRow("watched object signals once it holds") << "watched" << true << true << 0;
    // Nothing tells the wait: it sees the condition only at its limit, or on its tick.
    QTest::newRow("only an unwatched object signals") << "unwatched" << true << false << 0;
    QTest::newRow("only an unwatched object signals, checked on a tick")
        << "unwatched" << true << true << 10;
    QTest::newRow("condition never holds") << "never" << false << false << 0;
    QTest::newRow("condition never holds, checked on a tick") << "never" << false << false << 10;
}

void TestLocalWait::ends()
{
    QFETCH(QString, event);
    QFETCH(bool, result);
    QFETCH(bool, early);
    QFETCH(int, checkEveryMs);

    const int limitMs = early ? 10000 : 300;
    Pinger watched;
    Pinger unwatched;
    bool holds = event == "before";
    if (event == "watched" || event == "unwatched") {
        Pinger *sender = event == "watched" ? &watched : &unwatched;
        QTimer::singleShot(20, sender, [&holds, sender]() {
            holds = true;
            emit sender->ping(1);
        });
    }
    LocalWait wait;
    wait.wakeOn(&watched);
    wait.checkEvery(checkEveryMs);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(wait.until([&holds]() { return holds; }, limitMs), result);
    if (early)
        QVERIFY(clock.elapsed() < limitMs);
    else
        QVERIFY(clock.elapsed() >= limitMs - 1);
}

void TestLocalWait::nullSenderPassedOver()
{
    LocalWait wait;
    wait.wakeOn(nullptr);
    QVERIFY(!wait.until([]() { return false; }, 0));
}

void TestLocalWait::ownerDeletedInsideWait_data()
{
    QTest::addColumn<int>("checkEveryMs");
    QTest::newRow("woken by signals only") << 0;
    QTest::newRow("checked on a tick") << 10;
}

// What the wait runs deletes the object its condition reads: the wait ends at once
// and never asks the condition again.
void TestLocalWait::ownerDeletedInsideWait()
{
    QFETCH(int, checkEveryMs);
    auto *owner = new Pinger;
    int asked = 0;
    int askedWhenGone = -1;
    QTimer::singleShot(30, [&]() {
        askedWhenGone = asked;
        delete owner;
    });
    LocalWait wait;
    wait.wakeOn(owner);
    wait.endsWith(owner);
    wait.checkEvery(checkEveryMs);
    QElapsedTimer clock;
    clock.start();
    const bool held = wait.until([&]() {
        ++asked;
        return owner->objectName() == QLatin1String("never");
    }, 5000);
    QVERIFY(!held);
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(askedWhenGone >= 1);
    QCOMPARE(asked, askedWhenGone);

    // An owner gone before the wait: it ends at once, the condition never asked.
    auto *gone = new Pinger;
    LocalWait late;
    late.endsWith(gone);
    delete gone;
    asked = 0;
    QVERIFY(!late.until([&]() { return ++asked > 0; }, 5000));
    QCOMPARE(asked, 0);
}

QTEST_MAIN(TestLocalWait)
#include "tst_localwait.moc"
