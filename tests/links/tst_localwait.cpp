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

QTEST_MAIN(TestLocalWait)
#include "tst_localwait.moc"
