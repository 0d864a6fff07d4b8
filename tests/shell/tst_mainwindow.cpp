#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QStatusBar>
#include <memory>

#include "ShellRig.h"
#include "app/MainWindow.h"
#include "legacy/MainWindowOld.h"
#include "support/ModalHelper.h"
#include "support/OldGenHidDevice.h"
#include "support/SettingsSandbox.h"
#include "tools/WdgDeviceUpdater.h"

// The main window's device poll and its states, driven through injected factories
// in front of emulated devices.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void plugAndUnplug_data();
    void plugAndUnplug();
    void startPageBeforeAnyDevice();
    void offlinePageWithDeviceWaiting_data();
    void offlinePageWithDeviceWaiting();
    void nestedTicksAskOnce();
    void waitingDeviceLeavesUnderQuestion_data();
    void waitingDeviceLeavesUnderQuestion();
    void blePick_data();
    void blePick();
    void updaterHandOverAndReturn();
    void updaterShortcut_data();
    void updaterShortcut();
    void actionTable_data();
    void actionTable();
    void unplugDuringOperationWithErrorBox_data();
    void unplugDuringOperationWithErrorBox();
    void applyAfterFailedFirstRead_data();
    void applyAfterFailedFirstRead();
    void busyPageIsNotTakenAway_data();
    void busyPageIsNotTakenAway();
    void oldGenerationWindowBuiltForAnOldDevice();
    void updateCheckWithoutAddress();

private:
    SettingsSandbox *m_settings = nullptr;
};

// The window's poll ticks every TickMs here; a check that nothing happens for a while
// waits a few ticks.
static constexpr int TickMs = 100;
static constexpr int QuietMs = 3 * TickMs;

static MainWindow::Factories quick(ShellRig &rig)
{
    MainWindow::Factories f = rig.factories();
    f.pollIntervalMs = TickMs;
    return f;
}

static const char *const PageActions[] = {
    "actionSave",   "actionSave_as",       "actionDefault",       "actionReload",
    "actionApply",  "actionImport_frames", "actionExport_frames", "actionNebTerminal",
    "actionUpdater"};

static QStringList enabledPageActions(MainWindow &w)
{
    QStringList on;
    for (const char *name : PageActions) {
        if (action(w, name)->isEnabled())
            on << QString::fromLatin1(name);
    }
    return on;
}

void TestMainWindow::init()
{
    m_settings = new SettingsSandbox;
}

void TestMainWindow::cleanup()
{
    delete m_settings;
    m_settings = nullptr;
    // Pages and frames go by deferred deletion.
    QTest::qWait(20);
}

void TestMainWindow::plugAndUnplug_data()
{
    QTest::addColumn<bool>("serialPort");
    QTest::newRow("USB HID") << false;
    QTest::newRow("USB serial") << true;
}

void TestMainWindow::plugAndUnplug()
{
    QFETCH(bool, serialPort);
    ShellRig rig;
    MainWindow w(nullptr, quick(rig));
    w.show();
    QPointer<QWidget> firstStart = w.centralWidget();
    QVERIFY(firstStart->inherits("WdgMain"));

    serialPort ? rig.plugSerial() : rig.plugHid();
    QVERIFY(waitCentral(w, "WdgOrq", 1500));
    auto *page = qobject_cast<RigPage *>(w.currentPage());
    QVERIFY(page);
    QVERIFY(!page->isOffline());
    QCOMPARE(w.waitingPage(), page);
    QCOMPARE(w.statusBar(), page->statusBar());
    // The configuration is read once and handed to the page.
    EmulatedDevice &device = serialPort ? rig.serial : rig.hid;
    QTRY_COMPARE(page->setValuesCalls, 1);
    QCOMPARE(device.sysRequests().count(QByteArray(1, '\x04')), 1);
    QCOMPARE(page->lastValues.size(), 1);
    // A wired link has no Close button.
    auto *close = w.centralWidget()->findChild<QPushButton *>(QStringLiteral("pushButton_close"));
    QVERIFY(close);
    QVERIFY(!close->isVisibleTo(w.centralWidget()));
    QTRY_COMPARE(enabledPageActions(w),
                 QStringList({"actionSave", "actionSave_as", "actionDefault", "actionReload",
                              "actionApply", "actionImport_frames", "actionExport_frames",
                              "actionNebTerminal"}));
    if (serialPort)
        QVERIFY(rig.hidCalls > 0); // HID is asked first, then the serial port

    // A shown page costs no device command per tick.
    QTest::qWait(50);
    const int requests = device.requests().size();
    QTest::qWait(QuietMs);
    QCOMPARE(device.requests().size(), requests);

    QPointer<RigPage> gone = page;
    QPointer<EmulatorComm> link = rig.links.last();
    serialPort ? rig.unplugSerial() : rig.unplugHid();
    QVERIFY(waitCentral(w, "WdgMain", 1500));
    QTRY_VERIFY(!firstStart); // a fresh start page
    QVERIFY(!w.currentPage());
    QVERIFY(!w.waitingPage());
    QTRY_VERIFY(!gone);
    QTRY_VERIFY(!link);
    QVERIFY(w.isPolling());
    QCOMPARE(enabledPageActions(w), QStringList());
    QVERIFY(action(w, "actionOpen")->isEnabled());
}

void TestMainWindow::startPageBeforeAnyDevice()
{
    ShellRig rig;
    MainWindow w(nullptr, quick(rig));
    QVERIFY(w.centralWidget()->inherits("WdgMain"));
    QVERIFY(w.isPolling());
    QCOMPARE(w.windowTitle(), QCoreApplication::applicationName());
    QCOMPARE(enabledPageActions(w), QStringList());
    // Each idle tick asks HID, then serial, then lets the old generation look, which
    // builds no window while no old device is there.
    QTRY_VERIFY(rig.serialCalls >= 2);
    QVERIFY(rig.hidCalls >= rig.serialCalls);
    QVERIFY(!w.oldGenerationWindow());
    QCOMPARE(w.centralWidget()->metaObject()->className(), "WdgMain");
}

void TestMainWindow::offlinePageWithDeviceWaiting_data()
{
    QTest::addColumn<bool>("load");
    QTest::newRow("Yes loads the device") << true;
    QTest::newRow("No keeps the offline page") << false;
}

void TestMainWindow::offlinePageWithDeviceWaiting()
{
    QFETCH(bool, load);
    ShellRig rig;
    MainWindow w(nullptr, quick(rig));
    w.show();
    w._onOrqPicked(8, 0, 0x105, 13); // a model without a shipped default configuration
    QVERIFY(waitCentral(w, "WdgOrqVirtual"));
    QPointer<OrqObject> offline = w.currentPage();
    QVERIFY(offline && offline->isOffline());
    QCOMPARE(enabledPageActions(w),
             QStringList({"actionSave", "actionSave_as", "actionImport_frames",
                          "actionExport_frames"}));

    // A serial device is not noticed while an offline page is open.
    rig.plugSerial();
    QTest::qWait(QuietMs);
    QCOMPARE(rig.serialCalls, 0);
    QCOMPARE(w.currentPage(), offline.data());

    ModalHelper modal;
    modal.answer(load ? QMessageBox::Yes : QMessageBox::No);
    rig.plugHid();
    QVERIFY(modal.waitForBoxes(1, 2000));
    QCOMPARE(modal.last().title, QStringLiteral("ORQ connected"));
    QCOMPARE(modal.last().text,
             QStringLiteral("Do you want load a ORQ and lose the last modification ?"));
    QCOMPARE(modal.last().icon, QMessageBox::Question);

    if (load) {
        QVERIFY(waitCentral(w, "WdgOrq", 1500));
        QTRY_VERIFY(!offline);
        QVERIFY(w.currentPage() && !w.currentPage()->isOffline());
        QCOMPARE(w.currentPage()->comm()->linkType(), quint8('u'));
        QCOMPARE(rig.hid.sysRequests().count(QByteArray(1, '\x04')), 1);
        return;
    }

    // No: the page stays, the device waits, and nobody asks again.
    QTest::qWait(QuietMs);
    QCOMPARE(modal.count(), 1);
    QCOMPARE(w.currentPage(), offline.data());
    QVERIFY(w.waitingPage() && w.waitingPage() != offline);
    QVERIFY(w.centralWidget()->inherits("WdgOrqVirtual"));

    // Unplugged meanwhile: the waiting page goes; plugged again: asked again.
    QPointer<OrqObject> waiting = w.waitingPage();
    rig.unplugHid();
    QTRY_VERIFY_WITH_TIMEOUT(!waiting, 1500);
    modal.answer(QMessageBox::No);
    rig.plugHid();
    QVERIFY(modal.waitForBoxes(2, 2000));

    // Closing the offline page opens the waiting device on the next tick.
    w._onWdgClose();
    QTRY_VERIFY(!offline);
    QVERIFY(waitCentral(w, "WdgOrq", 1500));
    QCOMPARE(w.currentPage(), w.waitingPage());
    QVERIFY(!w.currentPage()->isOffline());
    QCOMPARE(modal.count(), 2);
}

void TestMainWindow::nestedTicksAskOnce()
{
    ShellRig rig;
    MainWindow w(nullptr, quick(rig));
    w._onOrqPicked(8, 0, 0x105, 13); // a model without a shipped default configuration
    QVERIFY(waitCentral(w, "WdgOrqVirtual"));
    ModalHelper modal;
    // Keep the question open across several poll periods.
    modal.answerWith([](QWidget *box) {
        QTest::qWait(QuietMs);
        static_cast<QMessageBox *>(box)->button(QMessageBox::No)->click();
    });
    const int before = rig.hidCalls;
    rig.plugHid();
    QVERIFY(modal.waitForBoxes(1, 2000));
    QTest::qWait(QuietMs);
    QCOMPARE(modal.count(), 1);
    // No tick ran under the question.
    QCOMPARE(rig.hidCalls, before + 1);
}

void TestMainWindow::waitingDeviceLeavesUnderQuestion_data()
{
    QTest::addColumn<bool>("load");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

// The device that raised "ORQ connected" is unplugged while the question is open:
// whatever the answer, its dead page is never shown nor read.
void TestMainWindow::waitingDeviceLeavesUnderQuestion()
{
    QFETCH(bool, load);
    ShellRig rig;
    MainWindow w(nullptr, quick(rig));
    w.show();
    w._onOrqPicked(8, 0, 0x105, 13);
    QVERIFY(waitCentral(w, "WdgOrqVirtual"));
    QPointer<OrqObject> offline = w.currentPage();

    ModalHelper modal;
    modal.answerWith([&](QWidget *box) {
        rig.unplugHid();
        static_cast<QMessageBox *>(box)->button(load ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    rig.plugHid();
    QVERIFY(modal.waitForBoxes(1, 2000));
    QPointer<OrqObject> waiting = w.waitingPage();
    QTRY_VERIFY_WITH_TIMEOUT(!waiting, 1500);
    QTest::qWait(QuietMs);
    QCOMPARE(modal.texts(), QStringList{"Do you want load a ORQ and lose the last modification ?"});
    QCOMPARE(rig.hid.sysRequests().count(QByteArray(1, '\x04')), 0);
    QVERIFY(!w.waitingPage());
    if (load) {
        QVERIFY(!offline);
        QVERIFY(!w.currentPage());
        QVERIFY(w.centralWidget()->inherits("WdgMain"));
    } else {
        QCOMPARE(w.currentPage(), offline.data());
        QVERIFY(w.centralWidget()->inherits("WdgOrqVirtual"));
    }
}

void TestMainWindow::blePick_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("unreachable") << int(ShellRig::Ble::Unreachable);
    QTest::newRow("identifies") << int(ShellRig::Ble::Identifies);
    QTest::newRow("bootloader") << int(ShellRig::Ble::NeverIdentifies);
}

void TestMainWindow::blePick()
{
    QFETCH(int, mode);
    const QString address = QStringLiteral("01:23:45:67:89:AB");
    ShellRig rig;
    rig.bleMode = ShellRig::Ble(mode);
    MainWindow w(nullptr, quick(rig));
    w.show();
    QPointer<QWidget> firstStart = w.centralWidget();
    w._onOrqBlePicked(address);
    QCOMPARE(rig.bleCalls, 1);

    switch (rig.bleMode) {
    case ShellRig::Ble::Unreachable:
        QVERIFY(w.centralWidget()->inherits("WdgMain"));
        QTRY_VERIFY(!firstStart);
        QVERIFY(!w.currentPage());
        QVERIFY(w.isPolling());
        QVERIFY(rig.bleLinkAddresses.isEmpty());
        break;
    case ShellRig::Ble::Identifies: {
        QVERIFY(w.centralWidget()->inherits("WdgOrq"));
        QPointer<OrqObject> page = w.currentPage();
        QCOMPARE(page->comm()->linkType(), quint8('b'));
        auto *close = w.centralWidget()->findChild<QPushButton *>(QStringLiteral("pushButton_close"));
        QVERIFY(close && close->isVisibleTo(w.centralWidget()));
        // A second pick while a page is open does nothing.
        w._onOrqBlePicked(address);
        QCOMPARE(rig.bleCalls, 1);
        close->click();
        QVERIFY(waitCentral(w, "WdgMain"));
        QTRY_VERIFY(!page);
        QTRY_VERIFY(!rig.links.last());
        QVERIFY(w.isPolling());
        break;
    }
    case ShellRig::Ble::NeverIdentifies: {
        auto *updater = qobject_cast<WdgDeviceUpdater *>(w.centralWidget());
        QVERIFY(updater);
        QCOMPARE(rig.bleLinkAddresses, QStringList{address});
        QVERIFY(!w.isPolling());
        // The placeholder page that closing the updater releases.
        QPointer<OrqObject> placeholder = w.currentPage();
        QVERIFY(placeholder && placeholder->isOffline());
        QCOMPARE(placeholder->orqType(), 0);
        QCOMPARE(placeholder->orqRev(), -1);
        QPointer<EmulatorComm> link = rig.links.last();
        QCOMPARE(updater->device()->comm(), link.data());
        updater->findChild<QPushButton *>(QStringLiteral("pushButton_close"))->click();
        QVERIFY(waitCentral(w, "WdgMain"));
        QVERIFY(w.isPolling());
        QVERIFY(!w.currentPage());
        QTRY_VERIFY(!placeholder);
        QTRY_VERIFY(!link); // the updater took the link with it
        break;
    }
    }
}

void TestMainWindow::updaterHandOverAndReturn()
{
    ShellRig rig;
    rig.hid.setIdentity(33, 0x105, 5, 0x210, QByteArray::fromHex("0102030405060708"));
    rig.hid.setBootloaders(QByteArray::fromHex("42"));
    MainWindow w(nullptr, quick(rig));
    w.show();
    rig.plugHid();
    QVERIFY(waitCentral(w, "WdgOrq", 1500));
    QTRY_VERIFY(action(w, "actionUpdater")->isEnabled());
    QPointer<RigPage> page = qobject_cast<RigPage *>(w.currentPage());
    page->startLivePoll(1000);
    QPointer<EmulatorComm> link = rig.links.last();

    action(w, "actionUpdater")->trigger();
    auto *updater = qobject_cast<WdgDeviceUpdater *>(w.centralWidget());
    QVERIFY(updater);
    QVERIFY(!w.isPolling());
    QVERIFY(!w.currentPage());
    QVERIFY(!w.waitingPage());
    QVERIFY(!w.statusBar() || w.statusBar() != (page ? page->statusBar() : nullptr));
    QTRY_VERIFY(!page); // prepareUpdate ran before (checked below through the count)
    // The page went without closing the link: the updater's device owns it now.
    QVERIFY(link);
    QVERIFY(link->isOpen());
    QCOMPARE(updater->device()->comm(), link.data());
    QCOMPARE(updater->device()->orqType(), 33);
    QCOMPARE(updater->device()->orqRev(), 0x105);
    QCOMPARE(enabledPageActions(w), QStringList());
    // The poll stays stopped while the updater is shown.
    const int calls = rig.hidCalls;
    QTest::qWait(QuietMs);
    QCOMPARE(rig.hidCalls, calls);

    updater->findChild<QPushButton *>(QStringLiteral("pushButton_close"))->click();
    QVERIFY(waitCentral(w, "WdgMain"));
    QTRY_VERIFY(!link);
    QVERIFY(w.isPolling());
    // The device is still plugged in: the poll opens it again.
    rig.plugHid();
    QVERIFY(waitCentral(w, "WdgOrq", 1500));
}

void TestMainWindow::updaterShortcut_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("no page") << "none";
    QTest::newRow("offline page") << "offline";
    QTest::newRow("live page without bootloader") << "live";
}

void TestMainWindow::updaterShortcut()
{
    QFETCH(QString, state);
    ShellRig rig;
    MainWindow w(nullptr, quick(rig));
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));

    int prepared = -1;
    QPointer<RigPage> page;
    if (state == "offline") {
        w._onOrqPicked(8, 0, 0x105, 13); // a model without a shipped default configuration
        QVERIFY(waitCentral(w, "WdgOrqVirtual"));
    } else if (state == "live") {
        rig.plugHid();
        w.on_orqManager();
        QVERIFY(w.centralWidget()->inherits("WdgOrq"));
    }
    page = qobject_cast<RigPage *>(w.currentPage());
    QVERIFY(!action(w, "actionUpdater")->isEnabled());
    // Pressing the action's own shortcut does nothing while it is disabled.
    QTest::keyClick(&w, Qt::Key_U, Qt::ControlModifier);
    QTest::qWait(20);
    QVERIFY(!w.centralWidget()->inherits("WdgDeviceUpdater"));

    QTest::keyClick(&w, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    if (state == "none") {
        QTest::qWait(20);
        QVERIFY(w.centralWidget()->inherits("WdgMain"));
        QVERIFY(w.isPolling());
        return;
    }
    QVERIFY(waitCentral(w, "WdgDeviceUpdater"));
    auto *updater = qobject_cast<WdgDeviceUpdater *>(w.centralWidget());
    prepared = page ? page->prepareUpdateCalls : -1;
    QCOMPARE(prepared, 1);
    if (state == "offline")
        QVERIFY(!updater->device()->comm());
    else
        QVERIFY(updater->device()->comm());
    QVERIFY(!w.isPolling());
}

void TestMainWindow::actionTable_data()
{
    QTest::addColumn<QChar>("link");
    QTest::addColumn<int>("orqType");
    QTest::addColumn<QByteArray>("bootloaders");
    QTest::addColumn<bool>("uart");
    QTest::addColumn<bool>("terminalOn");
    QTest::addColumn<bool>("updaterOn");

    const QByteArray none;
    const QByteArray mainMicro = QByteArray::fromHex("43");
    const QByteArray radio = QByteArray::fromHex("21");
    const QByteArray bleMicro = QByteArray::fromHex("61");
    QTest::newRow("usb, no bootloader") << QChar('u') << 8 << none << true << true << false;
    QTest::newRow("usb, no terminal") << QChar('u') << 8 << none << false << false << false;
    QTest::newRow("usb, main micro, other model") << QChar('u') << 8 << mainMicro << true << true << false;
    QTest::newRow("usb, main micro, model 33") << QChar('u') << 33 << mainMicro << true << true << true;
    QTest::newRow("usb, main micro, model 30") << QChar('u') << 30 << mainMicro << false << false << true;
    QTest::newRow("usb, radio module only, model 33") << QChar('u') << 33 << radio << true << true << false;
    QTest::newRow("ble, radio module only") << QChar('b') << 8 << radio << true << true << true;
    QTest::newRow("ble, ble micro only") << QChar('b') << 8 << bleMicro << false << false << true;
    QTest::newRow("ble, no bootloader") << QChar('b') << 8 << none << true << true << false;
}

void TestMainWindow::actionTable()
{
    QFETCH(QChar, link);
    QFETCH(int, orqType);
    QFETCH(QByteArray, bootloaders);
    QFETCH(bool, uart);
    QFETCH(bool, terminalOn);
    QFETCH(bool, updaterOn);

    ShellRig rig;
    EmulatedDevice &device = link == 'b' ? rig.ble : rig.hid;
    device.setIdentity(orqType, 0x105, 5, 0x210, QByteArray::fromHex("0102030405060708"));
    device.setBootloaders(bootloaders);
    device.setUartAvailable(uart);
    MainWindow w(nullptr, quick(rig));
    if (link == 'b') {
        rig.bleMode = ShellRig::Ble::Identifies;
        w._onOrqBlePicked(QStringLiteral("01:23:45:67:89:AB"));
    } else {
        rig.plugHid();
        w.on_orqManager();
    }
    QVERIFY(w.centralWidget()->inherits("WdgOrq"));
    QVERIFY(action(w, "actionReload")->isEnabled());
    QCOMPARE(action(w, "actionNebTerminal")->isEnabled(), terminalOn);
    QCOMPARE(action(w, "actionUpdater")->isEnabled(), updaterOn);
    // The three bootloader queries (command 8) and the terminal test (commands 6
    // and 7), once each.
    QMap<int, int> asked;
    for (const auto &r : device.requests())
        ++asked[r.command];
    QCOMPARE(asked.value(8), 3);
    QCOMPARE(asked.value(6), 1);
    QCOMPARE(asked.value(7), 1);
    for (const char *name : {"actionSave", "actionSave_as", "actionDefault", "actionApply",
                             "actionImport_frames", "actionExport_frames", "actionOpen",
                             "actionRecent_Files", "actionAuto_Conf"})
        QVERIFY2(action(w, name)->isEnabled(), name);
}

void TestMainWindow::unplugDuringOperationWithErrorBox_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Apply") << "actionApply";
    QTest::newRow("Reload") << "actionReload";
    QTest::newRow("Default") << "actionDefault";
    QTest::newRow("Apply button of the frame") << "pushButton_apply";
    QTest::newRow("Reload button of the frame") << "pushButton_reload";
}

void TestMainWindow::unplugDuringOperationWithErrorBox()
{
    QFETCH(QString, command);
    ShellRig rig;
    MainWindow w(nullptr, quick(rig));
    w.show();
    rig.plugHid();
    w.on_orqManager();
    QVERIFY(w.centralWidget()->inherits("WdgOrq"));
    QVERIFY(action(w, "actionApply")->isEnabled());
    QPointer<OrqObject> page = w.currentPage();

    // The device refuses the next exchange: an error box opens, and while it is
    // open the device is unplugged and the poll keeps ticking.
    rig.hid.refuseRequest(0, 1);
    ModalHelper modal;
    bool pageAliveUnderBox = false;
    modal.answerWith([&](QWidget *box) {
        rig.unplugHid();
        QTest::qWait(QuietMs);
        pageAliveUnderBox = !page.isNull();
        static_cast<QMessageBox *>(box)->button(QMessageBox::Ok)->click();
    });
    if (command.startsWith(QLatin1String("action")))
        action(w, command.toLatin1().constData())->trigger();
    else
        w.centralWidget()->findChild<QPushButton *>(command)->click();
    QVERIFY(modal.count() >= 1);
    QVERIFY(pageAliveUnderBox);
    // Once the operation is over, the poll closes the dead page.
    QVERIFY(waitCentral(w, "WdgMain", 2000));
    QTRY_VERIFY(!page);
    QVERIFY(!w.currentPage());
    QCOMPARE(enabledPageActions(w), QStringList());
}

void TestMainWindow::applyAfterFailedFirstRead_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("fault");
    using F = DeviceEmulator::FrameFault;
    const QList<QPair<const char *, F>> faults{{"refusal", F::Refused},
                                               {"another command's frame", F::OtherCommand},
                                               {"another tag", F::OtherTag}};
    for (const char *command : {"actionApply", "pushButton_apply"}) {
        for (const auto &f : faults)
            QTest::addRow("%s, read cut by %s", command, f.first) << command << int(f.second);
    }
}

// A fresh page whose first read was cut short shows its own defaults: an untouched Apply
// must not write them over the device, and once a read succeeds Apply works as usual.
void TestMainWindow::applyAfterFailedFirstRead()
{
    QFETCH(QString, command);
    QFETCH(int, fault);
    ShellRig rig;
    rig.hid.setParam(13, QByteArray("0123456789ab"), true);
    rig.hid.setAnswerTag(0x21);
    rig.hid.setContinuationSize(4);
    rig.pageMade = [fault](RigPage *made, EmulatedDevice &device) {
        // The page's defaults differ from what the device holds.
        made->written = {OrqParam(3, quint8(1))};
        // The read's answer stops after a first frame that says more follows.
        device.faultResponseFrame(DeviceEmulator::FrameFault(fault), 1);
    };
    ModalHelper modal;
    MainWindow w(nullptr, quick(rig));
    w.show();
    rig.plugHid();
    w.on_orqManager();
    QVERIFY(w.centralWidget()->inherits("WdgOrq"));
    QPointer<RigPage> page = qobject_cast<RigPage *>(w.currentPage());
    QVERIFY(page);
    QVERIFY(modal.waitForBoxes(1));
    QStringList titles;
    for (const ModalHelper::Box &b : modal.boxes())
        titles << b.title;
    QVERIFY2(titles.contains(QLatin1String("Load configuration failed !")),
             qPrintable(titles.join(", ")));

    auto trigger = [&] {
        if (command.startsWith(QLatin1String("action")))
            action(w, command.toLatin1().constData())->trigger();
        else
            w.centralWidget()->findChild<QPushButton *>(command)->click();
    };
    QTest::qWait(20);
    modal.clear();
    const int requests = rig.hid.requests().size();
    trigger();
    QVERIFY(modal.waitForBoxes(1));
    QCOMPARE(modal.last().title, QString("Apply configuration refused !"));
    QCOMPARE(rig.hid.requests().size(), requests);
    QCOMPARE(rig.hid.param(3), QByteArray(1, '\x05'));

    // A good read: the page shows the device's values, and an untouched Apply changes nothing.
    modal.clear();
    action(w, "actionReload")->trigger();
    QVERIFY(page);
    QCOMPARE(modal.count(), 0);
    QCOMPARE(page->lastValues.size(), 2);
    page->written = page->lastValues;
    const QByteArray repeat = rig.hid.param(13);
    trigger();
    QTest::qWait(20);
    QCOMPARE(modal.count(), 0);
    QVERIFY(rig.hid.requests().size() > requests + 1);
    QCOMPARE(rig.hid.param(3), QByteArray(1, '\x05'));
    QCOMPARE(rig.hid.param(13), repeat);
}

void TestMainWindow::busyPageIsNotTakenAway_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Close button of a Bluetooth LE page") << "pushButton_close";
    QTest::newRow("Auto Conf") << "actionAuto_Conf";
    QTest::newRow("Updater") << "actionUpdater";
}

// An operation of the page waits in a nested event loop (an MQTT transfer, whose
// dialog the user may have closed) when the user asks for something that replaces the
// page: the page and its frame stay until the operation is over, then the same request
// works.
void TestMainWindow::busyPageIsNotTakenAway()
{
    QFETCH(QString, command);
    ShellRig rig;
    rig.hid.setIdentity(33, 0x105, 5, 0x210, QByteArray::fromHex("0102030405060708"));
    rig.hid.setBootloaders(QByteArray::fromHex("42"));
    MainWindow w(nullptr, quick(rig));
    w.show();
    const bool ble = command == "pushButton_close";
    if (ble) {
        rig.bleMode = ShellRig::Ble::Identifies;
        w._onOrqBlePicked(QStringLiteral("01:23:45:67:89:AB"));
    } else {
        rig.plugHid();
        QVERIFY(waitCentral(w, "WdgOrq", 1500));
        QTRY_VERIFY(action(w, "actionUpdater")->isEnabled());
    }
    QVERIFY(w.centralWidget()->inherits("WdgOrq"));
    QPointer<OrqObject> page = w.currentPage();
    QPointer<QWidget> frame = w.centralWidget();
    auto trigger = [&] {
        if (ble)
            frame->findChild<QPushButton *>(command)->click();
        else
            action(w, command.toLatin1().constData())->trigger();
    };
    {
        const OrqObject::BusyGuard busy(page);
        trigger();
        // What a nested event loop of the operation would do with deferred deletions.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(page);
        QVERIFY(frame);
        QCOMPARE(w.centralWidget(), frame.data());
        QCOMPARE(w.currentPage(), page.data());
    }
    trigger();
    QTRY_VERIFY(!page);
    QVERIFY(!w.centralWidget()->inherits("WdgOrq"));
}

void TestMainWindow::oldGenerationWindowBuiltForAnOldDevice()
{
    ShellRig rig;
    MainWindow w(nullptr, quick(rig));
    for (int tick = 0; tick < 3; ++tick)
        w.on_orqManager();
    QVERIFY(!w.oldGenerationWindow());

    // Built on the tick that finds the device, and shown at once.
    std::unique_ptr<OldGenHidDevice> device(new OldGenHidDevice(0x0244, 3));
    w.on_orqManager();
    QPointer<MainWindowOld> old = w.oldGenerationWindow();
    QVERIFY(old);
    QVERIFY(old->isConnected());
    QCOMPARE(w.centralWidget(), static_cast<QWidget *>(old));

    // Gone with its device.
    device.reset();
    w.on_orqManager();
    QVERIFY(w.centralWidget()->inherits("WdgMain"));
    QTRY_VERIFY(!old);
    w.on_orqManager();
    QVERIFY(!w.oldGenerationWindow());
}

// Without an update address the start-up check shows nothing and asks nobody; the
// menu's check says why there is no answer.
void TestMainWindow::updateCheckWithoutAddress()
{
    ShellRig rig;
    MainWindow::Factories factories = quick(rig);
    factories.updateUrl.clear();
    ModalHelper modal;
    MainWindow w(nullptr, factories);
    QTest::qWait(300);
    QCOMPARE(modal.count(), 0);

    QString shown;
    modal.answerWith([&shown](QWidget *dialog) {
        shown = dialog->findChild<QLabel *>(QStringLiteral("label"))->text();
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton_ok"))->click();
    });
    action(w, "actionCheck_for_updates")->trigger();
    QVERIFY(modal.waitForBoxes(1, 2000));
    QCOMPARE(modal.last().className, QStringLiteral("dlgUpdateChecker"));
    QCOMPARE(shown, QStringLiteral("No update address is configured."));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
