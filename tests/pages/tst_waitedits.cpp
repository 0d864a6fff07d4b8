#include <QtTest>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

#include <memory>

#include "device/OrqObject.h"
#include "pages/common/OrqPage.h"
#include "PageConfigs.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"
#include "support/WaitingDevice.h"
#include "widgets/WdgRadioCfg.h"

// What the user edits while a page waits for its device (an Apply, a Reload, the factory
// values restored) stays an edit: the operation records what went out or came in, never
// what the controls show when it ends, and the next Apply writes the edit. The ZENTAX on
// the radio module that switches between LoRaWAN and Sigfox, made by the HID factory.
using namespace PageConfigs;

class TestWaitEdits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void technologyPickedDuringWait_data();
    void technologyPickedDuringWait();
    void statementStepDuringWait_data();
    void statementStepDuringWait();
    void technologyThereAndBackAfterWait_data();
    void technologyThereAndBackAfterWait();
    void fieldEditOverOtherReading_data();
    void fieldEditOverOtherReading();
    void editOfRefusedValueStays();
    void loggingSwitchOverOtherReading_data();
    void loggingSwitchOverOtherReading();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

const quint8 Technology = 5;
const quint8 Logging = 20;

enum class Wait { Apply, Reload, Restore };

// A ZENTAX on radio module 14 holding the row's defaults with `values` over them.
std::unique_ptr<WaitingDevice> zentax(const QMap<quint8, QByteArray> &values)
{
    const int row = rowOf(25, 0x300, 14);
    if (row < 0)
        return nullptr;
    Config c = deviceConfig(row);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        c[it.key()] = OrqParam(it.key(), it.value(), quint8(0));
    c[Technology] = OrqParam(Technology, values.value(Technology));
    auto d = std::make_unique<WaitingDevice>(25, 0x300, 14, -1, c.values());
    // What the factory values restore is what the device holds.
    d->dev.markFactoryDefaults();
    return d;
}

// Runs the wait, the user acting in it; false when it failed.
bool runWait(WaitingDevice *d, Wait wait, const std::function<void()> &act)
{
    switch (wait) {
    case Wait::Apply:
        d->actDuring(WaitingDevice::isApply, act);
        return d->page->apply() == 0 && d->acted();
    case Wait::Reload:
        d->actDuring(WaitingDevice::isRead, act);
        return d->page->reload() == 0 && d->acted();
    case Wait::Restore:
        d->actDuring(WaitingDevice::isRestore, act);
        d->page->restoreDefaults();
        return d->acted();
    }
    return false;
}

void pickAsUser(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    QTest::keyClick(combo, Qt::Key_F4);
    QAbstractItemView *view = combo->view();
    view->setCurrentIndex(combo->model()->index(index, combo->modelColumn()));
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(combo->currentText(), text);
}

void addWaits()
{
    QTest::addColumn<int>("wait");
    QTest::newRow("apply") << int(Wait::Apply);
    QTest::newRow("reload") << int(Wait::Reload);
    QTest::newRow("default configuration") << int(Wait::Restore);
}

} // namespace

void TestWaitEdits::initTestCase()
{
    // The user's acts run inside the waits: on a loaded machine they must not outlast them.
    DeviceExchange::setWaitScale(4);
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestWaitEdits::cleanupTestCase()
{
    DeviceExchange::setWaitScale(1);
    boxes.reset();
    settings.reset();
}

void TestWaitEdits::technologyPickedDuringWait_data()
{
    addWaits();
}

void TestWaitEdits::technologyPickedDuringWait()
{
    // On LoRaWAN, the user picks Sigfox while the page waits. The wait records what went
    // out or came in (LoRaWAN, no restart); the pick is the next Apply's, which writes
    // Sigfox and restarts the device once.
    QFETCH(int, wait);
    auto d = zentax({{Technology, QByteArray(1, '\1')}});
    QVERIFY(d && d->page);
    auto *page = qobject_cast<OrqPage *>(d->page.get());
    QVERIFY(page);
    QCOMPARE(page->deviceRadioTechnology(), 1);
    auto *combo = page->findChild<QComboBox *>(QStringLiteral("comboBoxRadioMode"));
    QVERIFY(combo);

    boxes->clear();
    QVERIFY(runWait(d.get(), Wait(wait), [combo]() { pickAsUser(combo, QStringLiteral("Sigfox")); }));
    QCOMPARE(d->dev.param(Technology).toHex(), QByteArray("01"));
    QCOMPARE(d->dev.restartCount(), 0);
    QCOMPARE(page->deviceRadioTechnology(), 1);
    QCOMPARE(combo->currentText(), QStringLiteral("Sigfox"));

    QCOMPARE(page->apply(), 0);
    QCOMPARE(d->dev.param(Technology).toHex(), QByteArray("00"));
    QCOMPARE(d->dev.restartCount(), 1);
    QCOMPARE(page->deviceRadioTechnology(), 0);
    QCOMPARE(boxes->texts(), QStringList());
}

void TestWaitEdits::statementStepDuringWait_data()
{
    addWaits();
}

void TestWaitEdits::statementStepDuringWait()
{
    // On Sigfox, a statement period of 1 h 05. While the page waits the user steps the
    // hours to 0: the minutes show 10, the least 0 h allows, and 05 is kept to give back.
    // Once the wait is over the step is still an edit: written as such by an Apply, and
    // stepped back it gives 1 h 05 again, which an Apply writes.
    QFETCH(int, wait);
    auto d = zentax({{Technology, QByteArray(1, '\0')}, {Logging, QByteArray::fromHex("004100")}});
    QVERIFY(d && d->page);
    auto *hours = d->page->findChild<QSpinBox *>(QStringLiteral("spinBox_StatemenPeriodH"));
    auto *minutes = d->page->findChild<QSpinBox *>(QStringLiteral("spinBox_StatemenPeriodM"));
    QVERIFY(hours && minutes);
    QCOMPARE(hours->value(), 1);
    QCOMPARE(minutes->value(), 5);

    QVERIFY(runWait(d.get(), Wait(wait), [hours]() {
        hours->setFocus();
        QTest::keyClick(hours, Qt::Key_Down);
    }));
    QCOMPARE(d->dev.param(Logging).toHex(), QByteArray("004100"));
    QCOMPARE(hours->value(), 0);
    QCOMPARE(minutes->value(), 10);

    // Stepped back: what the device holds, kept through the wait.
    hours->setFocus();
    QTest::keyClick(hours, Qt::Key_Up);
    QCOMPARE(minutes->value(), 5);
    QCOMPARE(d->page->apply(), 0);
    QCOMPARE(d->dev.param(Logging).toHex(), QByteArray("004100"));

    // The step again, written.
    QTest::keyClick(hours, Qt::Key_Down);
    QCOMPARE(d->page->apply(), 0);
    QCOMPARE(d->dev.param(Logging).toHex(), QByteArray("000a00"));
}

void TestWaitEdits::technologyThereAndBackAfterWait_data()
{
    addWaits();
}

void TestWaitEdits::technologyThereAndBackAfterWait()
{
    // On LoRaWAN, 8 samples a statement: Sigfox's frames hold fewer. The user picks Sigfox
    // while the page waits, and LoRaWAN again once the wait is over: the samples the Sigfox
    // limits cut come back, and an Apply changes nothing on the device.
    QFETCH(int, wait);
    const QByteArray record = QByteArray::fromHex("073c00");
    auto d = zentax({{Technology, QByteArray(1, '\1')}, {Logging, record}});
    QVERIFY(d && d->page);
    auto *combo = d->page->findChild<QComboBox *>(QStringLiteral("comboBoxRadioMode"));
    auto *samples = d->page->findChild<QSpinBox *>(QStringLiteral("spinBox_NbSamples"));
    QVERIFY(combo && samples);
    QCOMPARE(samples->value(), 8);

    QVERIFY(runWait(d.get(), Wait(wait), [combo]() { pickAsUser(combo, QStringLiteral("Sigfox")); }));
    QVERIFY(samples->value() < 8);
    pickAsUser(combo, QStringLiteral("LoRaWAN"));
    QCOMPARE(samples->value(), 8);
    QCOMPARE(d->page->apply(), 0);
    QCOMPARE(d->dev.param(Logging).toHex(), record.toHex());
    QCOMPARE(d->dev.param(Technology).toHex(), QByteArray("01"));
    QCOMPARE(d->dev.restartCount(), 0);
}

void TestWaitEdits::fieldEditOverOtherReading_data()
{
    QTest::addColumn<int>("wait");
    QTest::newRow("reload") << int(Wait::Reload);
    QTest::newRow("default configuration") << int(Wait::Restore);
}

void TestWaitEdits::fieldEditOverOtherReading()
{
    // The page shows 8 samples a statement every hour; the wait reads 1 sample every
    // 15 minutes (the factory values restored, or a device changed behind the page). The
    // user steps the hours while the page waits: the hours are the user's, the minutes and
    // the samples what the device holds, and an Apply writes just that.
    QFETCH(int, wait);
    auto d = zentax({{Technology, QByteArray(1, '\1')}, {Logging, QByteArray::fromHex("000f00")}});
    QVERIFY(d && d->page);
    d->dev.setParam(Logging, QByteArray::fromHex("073c00"), true);
    QCOMPARE(d->page->reload(), 0);
    auto *hours = d->page->findChild<QSpinBox *>(QStringLiteral("spinBox_StatemenPeriodH"));
    auto *minutes = d->page->findChild<QSpinBox *>(QStringLiteral("spinBox_StatemenPeriodM"));
    auto *samples = d->page->findChild<QSpinBox *>(QStringLiteral("spinBox_NbSamples"));
    QVERIFY(hours && minutes && samples);
    QCOMPARE(hours->value(), 1);
    QCOMPARE(samples->value(), 8);
    if (Wait(wait) == Wait::Reload)
        d->dev.setParam(Logging, QByteArray::fromHex("000f00"), true);

    QVERIFY(runWait(d.get(), Wait(wait), [hours]() {
        hours->setFocus();
        QTest::keyClick(hours, Qt::Key_Up);
    }));
    QCOMPARE(d->dev.param(Logging).toHex(), QByteArray("000f00"));
    QCOMPARE(hours->value(), 2);
    QCOMPARE(minutes->value(), 15);
    QCOMPARE(samples->value(), 1);
    QCOMPARE(d->page->apply(), 0);
    QCOMPARE(d->dev.param(Logging).toHex(), QByteArray("008700"));
}

void TestWaitEdits::editOfRefusedValueStays()
{
    // The device refuses the data-logging record of an apply; the user steps the hours
    // while it waits. The record is no reading of the device: it stays the user's edit,
    // and once the device takes it again an Apply writes it.
    auto d = zentax({{Technology, QByteArray(1, '\1')}, {Logging, QByteArray::fromHex("073c00")}});
    QVERIFY(d && d->page);
    auto *hours = d->page->findChild<QSpinBox *>(QStringLiteral("spinBox_StatemenPeriodH"));
    auto *samples = d->page->findChild<QSpinBox *>(QStringLiteral("spinBox_NbSamples"));
    QVERIFY(hours && samples);
    samples->setFocus();
    QTest::keyClick(samples, Qt::Key_Down);
    QCOMPARE(samples->value(), 7);
    d->dev.refuseParam(Logging);
    boxes->clear();
    d->actDuring(WaitingDevice::isApply, [hours]() {
        hours->setFocus();
        QTest::keyClick(hours, Qt::Key_Up);
    });
    QCOMPARE(d->page->apply(), -1);
    QVERIFY(d->acted());
    QCOMPARE(d->dev.param(Logging).toHex(), QByteArray("073c00"));
    QCOMPARE(hours->value(), 2);
    QCOMPARE(samples->value(), 7);
    d->dev.refuseParam(Logging, false);
    boxes->clear();
    QCOMPARE(d->page->apply(), 0);
    QCOMPARE(d->dev.param(Logging).toHex(), QByteArray("067800"));
}

void TestWaitEdits::loggingSwitchOverOtherReading_data()
{
    QTest::addColumn<int>("wait");
    QTest::addColumn<QByteArray>("shown");
    QTest::addColumn<bool>("kept");
    QTest::newRow("reload, record shown") << int(Wait::Reload) << QByteArray("073c00") << false;
    QTest::newRow("default configuration, record shown")
        << int(Wait::Restore) << QByteArray("073c00") << false;
    QTest::newRow("reload, record kept as read") << int(Wait::Reload) << QByteArray("ff3c00") << true;
    QTest::newRow("default configuration, record kept as read")
        << int(Wait::Restore) << QByteArray("ff3c00") << true;
}

void TestWaitEdits::loggingSwitchOverOtherReading()
{
    // A VIZO shows a data-logging record (one it may only keep as read); the wait reads
    // another one, 1 sample every 15 minutes. The user switches logging off while the page
    // waits: the record written is the one read with the switch's bit, nothing of the
    // record the page showed before.
    QFETCH(int, wait);
    QFETCH(QByteArray, shown);
    QFETCH(bool, kept);
    const int row = rowOf(39, 0x100, 14);
    QVERIFY(row >= 0);
    Config c = deviceConfig(row);
    c[Logging] = OrqParam(Logging, QByteArray::fromHex("000f00"), quint8(0));
    WaitingDevice d(39, 0x100, 14, -1, c.values());
    d.dev.markFactoryDefaults();
    QVERIFY(d.page);
    d.dev.setParam(Logging, QByteArray::fromHex(shown), true);
    QCOMPARE(d.page->reload(), 0);
    auto *enabled = d.page->findChild<QGroupBox *>(QStringLiteral("groupBox_enabled"));
    QVERIFY(enabled && enabled->isCheckable() && enabled->isChecked());
    auto *keptMark = d.page->findChild<QLabel *>(QStringLiteral("label_kept"));
    QVERIFY(keptMark);
    QCOMPARE(keptMark->isVisibleTo(d.page.get()), kept);
    if (Wait(wait) == Wait::Reload)
        d.dev.setParam(Logging, QByteArray::fromHex("000f00"), true);

    d.actDuring(Wait(wait) == Wait::Reload ? WaitingDevice::isRead : WaitingDevice::isRestore,
                [enabled]() { enabled->setChecked(false); });
    if (Wait(wait) == Wait::Reload)
        QCOMPARE(d.page->reload(), 0);
    else
        d.page->restoreDefaults();
    QVERIFY(d.acted());
    QCOMPARE(d.dev.param(Logging).toHex(), QByteArray("000f00"));
    QVERIFY(!enabled->isChecked());
    boxes->clear();
    QCOMPARE(d.page->apply(), 0);
    QCOMPARE(d.dev.param(Logging).toHex(), QByteArray("000f40"));
}

QTEST_MAIN(TestWaitEdits)
#include "tst_waitedits.moc"
