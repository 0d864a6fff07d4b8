/*
 * Runs one data row per page class whose offline form contains a WdgTimeStamp. Each run loads an
 * emulated device with the values an offline page of that row would write, connects a real page to
 * it through a pseudo-terminal, and reloads. It then types -5, clicks the button and compares the
 * system requests and stored parameters from before and after. The settings sandbox and the modal
 * helper are shared by all runs.
 */
#include <QtTest>
#include <QPushButton>
#include <QSpinBox>

#include <memory>

#include "catalogue/OrqFactory.h"
#include "catalogue/OrqList.h"
#include "device/OrqObject.h"
#include "PageConfigs.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorPty.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"
#include "widgets/WdgTimeStamp.h"

// The clock panel's adjust button on every page class that embeds the panel: read over
// the serial link, the page shifts the device's clock by the seconds the user typed,
// then reads it back, and writes no parameter.
using namespace PageConfigs;

class TestClockButton : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void adjustShiftsTheDeviceClock_data();
    void adjustShiftsTheDeviceClock();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

void TestClockButton::initTestCase()
{
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestClockButton::cleanupTestCase()
{
    boxes.reset();
    settings.reset();
}

void TestClockButton::adjustShiftsTheDeviceClock_data()
{
    // The last catalogue row of each page class with a clock panel.
    QTest::addColumn<int>("row");
    // Rows are visited in ascending order, so a later row of the same class overwrites the earlier
    // one. Rows without an offline page are skipped.
    QMap<QString, int> lastOfClass;
    const OrqList *list = OrqList::instance();
    for (int i = 0; i < list->count(); ++i) {
        auto page = offlinePage(rowAt(i));
        if (page && page->findChild<WdgTimeStamp *>())
            lastOfClass[QString::fromLatin1(page->metaObject()->className())] = i;
    }
    for (auto c = lastOfClass.begin(); c != lastOfClass.end(); ++c)
        QTest::newRow(qPrintable(c.key() + QLatin1Char(' ') + tagOf(rowAt(c.value())))) << c.value();
}

void TestClockButton::adjustShiftsTheDeviceClock()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    Config base;
    {
        auto page = offlinePage(r);
        base = whole(written(page.get()));
        // Defaults go in last, so they win over what the blank page writes for the same parameter.
        for (const OrqParam &p : defaults(row, page.get()))
            base[p.param()] = p;
    }
    EmulatedDevice dev('u');
    dev.setIdentity(int(r.orqType), int(r.orqRev), int(r.nebType), 0x210,
                    QByteArray::fromHex("0102030405060708"),
                    r.orqSubType != 0 ? int(r.orqSubType) : -1);
    for (quint8 command = 20; command <= 34; ++command)
        dev.setLiveValue(command, QByteArray(2, '\0'));
    for (const OrqParam &p : qAsConst(base))
        dev.setParam(p.param(), p.data(), p.isBuf());

    EmulatorPty pty(&dev);
    QVERIFY(pty.isValid());
    // The lambda holds pty by reference, so the provider is cleared right after connecting, before
    // pty can go out of scope.
    setSerialPortNameProvider([&pty]() { return pty.slaveName(); });
    std::unique_ptr<OrqObject> page(connectSerial(nullptr, nullptr));
    setSerialPortNameProvider(nullptr);
    QVERIFY(page);
    QCOMPARE(page->reload(), 0);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));

    auto *clock = page->findChild<WdgTimeStamp *>();
    QVERIFY(clock);
    // Object names must match exactly; a rename in the widget makes the QVERIFY below fail.
    auto *seconds = clock->findChild<QSpinBox *>(QStringLiteral("adjustSpinBox"));
    auto *button = clock->findChild<QPushButton *>(QStringLiteral("adjsutButton"));
    QVERIFY(seconds && button);
    seconds->setFocus();
    // With the old text selected, the typed -5 replaces it instead of being added to it.
    seconds->selectAll();
    QTest::keyClicks(seconds, QStringLiteral("-5"));
    QTest::keyClick(seconds, Qt::Key_Enter);
    QCOMPARE(seconds->value(), -5);

    // The reload may already have logged requests; only those past this count belong to the click.
    const int before = dev.sysRequests().size();
    const QMap<quint8, QByteArray> store = [&dev] {
        QMap<quint8, QByteArray> s;
        for (quint8 id : dev.paramIds())
            s[id] = dev.param(id);
        return s;
    }();
    QTest::mouseClick(button, Qt::LeftButton);
    const QList<QByteArray> sent = dev.sysRequests().mid(before);
    // The shift travels as a signed 16-bit number, low byte first: -5 is 0xFFFB, hence fb ff after
    // the command byte 08. The bare 08 is the read back.
    QCOMPARE(sent, (QList<QByteArray>{QByteArray::fromHex("08fbff"), QByteArray::fromHex("08")}));
    for (auto s = store.begin(); s != store.end(); ++s)
        QCOMPARE(dev.param(s.key()).toHex(), s.value().toHex());
    // A message box during any step since the helper was last cleared would raise this count.
    QCOMPARE(boxes->count(), 0);
}

QTEST_MAIN(TestClockButton)
#include "tst_clockbutton.moc"
