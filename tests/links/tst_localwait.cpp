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

    QTest::newRow("condition held before") << "before" << true << true;
    QTest::newRow("watched object signals once it holds") << "watched" << true << true;
    // Nothing tells the wait: it sees the condition only at its limit.
    QTest::newRow("only an unwatched object signals") << "unwatched" << true << false;
    QTest::newRow("condition never holds") << "never" << false << false;
}

void TestLocalWait::ends()
{
    QFETCH(QString, event);
    QFETCH(bool, result);
    QFETCH(bool, early);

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
