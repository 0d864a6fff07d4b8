#include <QtTest>
#include <QSpinBox>

#include <functional>
#include <memory>

#include "KeyboardKit.h"
#include "PageConfigs.h"
#include "device/OrqObject.h"
#include "support/FakeHidBus.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"
#include "support/UserInput.h"

// However Apply, Reload or Default configuration ends (the device refuses, cuts its answer,
// says nothing or leaves), the page takes edits again once it is over: no longer greyed,
// the keys reach the control the user was on, and a box the operation opened meanwhile
// could be answered. Pages in the main window, made by the program's own HID factory.
using namespace PageConfigs;
using namespace KeyboardKit;

class TestLockEnds : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyEnd_data();
    void everyEnd();
    void pageGreyedBeforeStaysGreyed();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

enum class Op { Apply, Reload, Restore };
enum class Fault { None, Silent, CutAnswer, Refused, RestoreRefused, Leaves };

// The ZENTAX on the radio module that switches between LoRaWAN and Sigfox, read.
bool openZentaX(LiveWindow &live)
{
    const int row = rowOf(25, 0x300, 14);
    if (row < 0 || !live.open(rowAt(row), deviceConfig(row)))
        return false;
    live.page->stopPoll();
    live.page->setReadWait(500);
    return true;
}

} // namespace

void TestLockEnds::initTestCase()
{
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestLockEnds::cleanupTestCase()
{
    boxes.reset();
    settings.reset();
}

void TestLockEnds::everyEnd_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("fault");
    const struct
    {
        const char *name;
        Op op;
    } ops[] = {{"apply", Op::Apply}, {"reload", Op::Reload}, {"default configuration", Op::Restore}};
    const struct
    {
        const char *name;
        Fault fault;
    } faults[] = {{"answered", Fault::None},         {"no answer", Fault::Silent},
                  {"cut answer", Fault::CutAnswer},  {"refused", Fault::Refused},
                  {"restore refused", Fault::RestoreRefused}, {"device leaves", Fault::Leaves}};
    for (const auto &o : ops) {
        for (const auto &f : faults) {
            if (f.fault == Fault::RestoreRefused && o.op != Op::Restore)
                continue;
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(o.name),
                                                                 QLatin1String(f.name))))
                << int(o.op) << int(f.fault);
        }
    }
}

void TestLockEnds::everyEnd()
{
    QFETCH(int, op);
    QFETCH(int, fault);
    LiveWindow live;
    QVERIFY(openZentaX(live));
    live.dev->markFactoryDefaults();
    auto *samples = live.page->findChild<QSpinBox *>(QStringLiteral("spinBox_NbSamples"));
    QVERIFY(samples);
    samples->setFocus();
    QTRY_COMPARE(live.window->focusWidget(), samples);

    EmulatedDevice &dev = *live.dev;
    switch (Fault(fault)) {
    case Fault::None:
        break;
    case Fault::Silent:
        dev.faults().silent = true;
        break;
    case Fault::CutAnswer:
        dev.faults().shortHeader = true;
        break;
    case Fault::Refused:
        dev.refuseRequest(0, 2);
        break;
    case Fault::RestoreRefused:
        dev.setRestoreAnswer(QByteArray(1, '\x01'));
        break;
    case Fault::Leaves:
        dev.faults().dropAfterRequests = 0;
        break;
    }
    boxes->clear();
    const char *action = Op(op) == Op::Apply ? "actionApply"
        : Op(op) == Op::Reload             ? "actionReload"
                                           : "actionDefault";
    live.action(action)->trigger();
    dev.clearFaults();

    QVERIFY(live.page);
    QVERIFY(live.page->isEnabled());
    QVERIFY(samples->isEnabled());
    QCOMPARE(live.window->focusWidget(), samples);
    const int was = samples->value();
    QTest::keyClick(samples, was > samples->minimum() ? Qt::Key_Down : Qt::Key_Up);
    QVERIFY(samples->value() != was);
}

void TestLockEnds::pageGreyedBeforeStaysGreyed()
{
    // The lock gives back the page's own state, not an enabled page, and leaves nothing
    // of its own behind: once its owner enables the page again, the user clicks into a
    // control and its keys step it.
    LiveWindow live;
    QVERIFY(openZentaX(live));
    auto *samples = live.page->findChild<QSpinBox *>(QStringLiteral("spinBox_NbSamples"));
    QVERIFY(samples);
    live.page->setEnabled(false);
    QCOMPARE(live.page->reload(), 0);
    QVERIFY(!live.page->isEnabled());
    QCOMPARE(live.page->apply(), 0);
    QVERIFY(!live.page->isEnabled());

    live.page->setEnabled(true);
    QVERIFY(samples->isEnabled());
    // In the text of the box, away from its arrows.
    UserInput::click(samples, QPoint(4, samples->height() / 2));
    QTRY_COMPARE(live.window->focusWidget(), samples);
    const int was = samples->value();
    QCOMPARE(UserInput::press(samples, was > samples->minimum() ? Qt::Key_Down : Qt::Key_Up),
             static_cast<QObject *>(samples));
    QVERIFY(samples->value() != was);
}

QTEST_MAIN(TestLockEnds)
#include "tst_lockends.moc"
