/*
 * Checks a clock panel widget from outside: the bytes of its static payload builders are compared
 * with expected ones, and its child widgets are looked up by object name to read their texts and
 * ranges. Tests that need a panel build their own, so no state passes between them. The offline
 * case drives the panel by direct calls and by a click through its signal, then looks for traces
 * in the page's params, the label and the tick.
 */
#include <QtTest>

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "device/OrqObject.h"
#include "widgets/WdgTimeStamp.h"

// The clock panel: its payloads, its guard on pages without a link and its tick.
class TestTimeStamp : public QObject
{
    Q_OBJECT
private slots:
    void payloads_data();
    void payloads();
    void form();
    void offlinePageSendsNothing();
    void tickNeedsARead();
};

void TestTimeStamp::payloads_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("read") << WdgTimeStamp::readPayload() << QByteArray::fromHex("08");
    // The offset follows the 08 byte as 16-bit two's complement, low byte first: -5 is 0xFFFB, so
    // fb ff.
    QTest::newRow("adjust -5") << WdgTimeStamp::adjustPayload(-5) << QByteArray::fromHex("08fbff");
    QTest::newRow("adjust +99") << WdgTimeStamp::adjustPayload(99) << QByteArray::fromHex("086300");
    QTest::newRow("adjust -99") << WdgTimeStamp::adjustPayload(-99) << QByteArray::fromHex("089dff");
    QTest::newRow("adjust 0") << WdgTimeStamp::adjustPayload(0) << QByteArray::fromHex("080000");
    QTest::newRow("set 0x12345678") << WdgTimeStamp::setPayload(0x12345678) << QByteArray::fromHex("0878563412");
    QTest::newRow("set last u32 second") << WdgTimeStamp::setPayload(0xFFFFFFFFLL) << QByteArray::fromHex("08ffffffff");
    // Past 2106 the low 32 bits go out.
    QTest::newRow("set beyond u32") << WdgTimeStamp::setPayload(0x100000001LL) << QByteArray::fromHex("0801000000");
}

void TestTimeStamp::payloads()
{
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, expected);
    QCOMPARE(payload, expected);
}

void TestTimeStamp::form()
{
    WdgTimeStamp panel;
    auto *label = panel.findChild<QLabel *>(QStringLiteral("timeStampLabel"));
    auto *spin = panel.findChild<QSpinBox *>(QStringLiteral("adjustSpinBox"));
    auto *button = panel.findChild<QPushButton *>(QStringLiteral("adjsutButton"));
    // Stops here if a lookup by object name came back null, before the pointers are used.
    QVERIFY(label && spin && button);
    QCOMPARE(label->text(), QStringLiteral("No Date"));
    QCOMPARE(spin->minimum(), -99);
    QCOMPARE(spin->maximum(), 99);
    QCOMPARE(spin->value(), 0);
    // inherits() compares class names as text, so no header of that class is needed.
    QVERIFY(spin->inherits("spinboxVelto"));
    QCOMPARE(button->text(), QStringLiteral("Date Offset (in sec)"));
    QVERIFY(!panel.isTicking());
}

void TestTimeStamp::offlinePageSendsNothing()
{
    OrqObject page(10, 0, 0x100, 1);
    auto *panel = new WdgTimeStamp(&page);
    bool clockAsked = false;
    // Notes whether the panel asks for the time at all: a guard placed after the clock read would
    // set the flag.
    panel->setClock([&clockAsked]() {
        clockAsked = true;
        return qint64(0);
    });
    QObject::connect(panel, &WdgTimeStamp::_adjustDateSignal, &page,
                     [panel, &page]() { panel->adjustDate(&page); });
    QSignalSpy spy(panel, &WdgTimeStamp::_adjustDateSignal);

    panel->setDateNow(&page);
    panel->readDate(&page);
    panel->setDateNow(nullptr);
    QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("adjsutButton")), Qt::LeftButton);
    // One signal proves that the click reached the button; without it the empty params below could
    // come from a missed click.
    QCOMPARE(spy.count(), 1);
    QVERIFY(!clockAsked);
    QVERIFY(page.params().isEmpty());
    QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("timeStampLabel"))->text(),
             QStringLiteral("No Date"));
    QVERIFY(!panel->isTicking());
    QVERIFY(!panel->shownDateTime().isValid());
}

void TestTimeStamp::tickNeedsARead()
{
    WdgTimeStamp panel;
    // The slot is called directly, so the test does not wait for a timer.
    panel._onUpdateDateTimeout();
    QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("timeStampLabel"))->text(),
             QStringLiteral("No Date"));
}

QTEST_MAIN(TestTimeStamp)
#include "tst_timestamp.moc"
