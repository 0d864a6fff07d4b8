#include <QtTest>

#include "support/ModbusRtuServer.h"

// The Modbus RTU peer the gateway and hub suites talk to: a real libmodbus slave
// answers well-formed requests and stays silent on bad ones.
class TestModbusPeer : public QObject
{
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
};

void TestModbusPeer::answers_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("read holding 0") << QByteArray::fromHex("010300000001840a") << QByteArray::fromHex("0103021234b533");
    QTest::newRow("bad crc") << QByteArray::fromHex("010300000001840b") << QByteArray();
    QTest::newRow("other slave") << QByteArray::fromHex("0203000000018439") << QByteArray();
}

void TestModbusPeer::answers()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    ModbusRtuServer server(1);
    QVERIFY2(server.isValid(), qPrintable(server.errorString()));
    server.setHoldingRegister(0, 0x1234);
    QCOMPARE(server.exchange(request, answer.isEmpty() ? 400 : 1500), answer);
}

QTEST_GUILESS_MAIN(TestModbusPeer)
#include "tst_modbuspeer.moc"
