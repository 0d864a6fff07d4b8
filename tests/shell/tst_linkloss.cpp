#include <QtTest>

#include <QAction>
#include <QStatusBar>
#include <memory>

#include "ShellRig.h"
#include "app/MainWindow.h"
#include "catalogue/OrqFactory.h"
#include "catalogue/OrqList.h"
#include "device/OrqObject.h"
#include "link/DeviceWatch.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorPty.h"
#include "support/FakeBleBackend.h"
#include "support/FakeDeviceWatch.h"
#include "support/FakeHidBus.h"
#include "support/HidEmulatorDevice.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"

// A device that leaves, over the links the program really uses: the serial port
// (a pseudo-terminal at 9600 baud), USB HID (the fake hidapi, its handles answering
// string queries from their cache as Linux hidraw does) and Bluetooth LE (the
// scripted peripheral). Pulled at rest, while its first read or a later one waits,
// or while an apply waits: the next poll tick closes its page, and a device of
// another model plugged in afterwards gets a page of its own.
class TestLinkLoss : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void deviceLeaves_data();
    void deviceLeaves();
    void waitingDeviceLeaves();
    void hidDeviceOutlastsPassingFaults_data();
    void hidDeviceOutlastsPassingFaults();
    void hidDevicesOfOneModel_data();
    void hidDevicesOfOneModel();
    void hidApplyWriteFails_data();
    void hidApplyWriteFails();

private:
    enum Road { Hid, Serial, Ble };

    // Plugs the device in on the road: the USB roads' next tick finds it, a
    // Bluetooth LE pick opens it at once.
    void plug(Road road, EmulatedDevice *device, MainWindow &window, const char *address);

    std::unique_ptr<HidEmulatorDevice> hid;
    std::unique_ptr<EmulatorPty> pty;
    EmulatedDevice *bleTarget = nullptr;
    ModalHelper *boxes = nullptr;
    SettingsSandbox *settings = nullptr;
};

namespace {
const int NebRev = 0x210;

QByteArray identifier(char tag)
{
    return QByteArray("\x01\x02\x03\x04\x05\x06\x07", 7) + tag;
}

QString className(const QObject *o)
{
    return o ? QString::fromLatin1(o->metaObject()->className()) : QString();
}

// A model: its identity and the page class it gets.
struct Model
{
    int orqType;
    int orqRev;
    int nebType;
    const char *page;
};

// A device as a page reads it: identity, settings for an apply to write back, and
// the live values the pages read as they are built.
void fill(EmulatedDevice &dev, const Model &model, char tag)
{
    dev.setIdentity(model.orqType, model.orqRev, model.nebType, NebRev, identifier(tag));
    dev.setParam(3, QByteArray::fromHex("05"));
    dev.setParam(5, QByteArray::fromHex("01"));
    dev.setParam(13, QByteArray::fromHex("030a"), true);
    dev.setParam(24, QByteArray::fromHex("ceff"));
    dev.setParam(25, QByteArray::fromHex("e903"));
    for (quint8 command = 20; command <= 34; ++command)
        dev.setLiveValue(command, QByteArray(2, '\0'));
    dev.setLiveValue(28, QByteArray(1, '\0'));
}

// A sensor holding every setting of its model, so that an apply of what was read is
// taken whole; returns the settings.
QMap<quint8, QByteArray> fillSensor(EmulatedDevice &dev, char tag, const char *param3)
{
    fill(dev, {25, 0x230, 14, "OrqZentaX"}, tag);
    const QMap<quint8, const char *> settings{
        {3, param3}, {4, "00"}, {11, "00"}, {14, "01"}, {19, "00"}, {20, "003c00"},
        {21, "0000003c00"}, {22, "0000000000000000"}, {23, "0000000000000000"},
        {27, "0a00"}, {28, "f401"}, {29, "1e00"}};
    for (auto s = settings.cbegin(); s != settings.cend(); ++s)
        dev.setParam(s.key(), QByteArray::fromHex(s.value()),
                     s.key() == 4 || (s.key() >= 20 && s.key() <= 23));
    QMap<quint8, QByteArray> held;
    for (quint8 id : {3, 4, 5, 11, 13, 14, 19, 20, 21, 22, 23, 24, 25, 27, 28, 29})
        held[id] = dev.param(id);
    return held;
}

// The first catalogue row of the model gives its revision and radio module.
Model catalogueModel(int orqType, const char *page)
{
    const OrqList *list = OrqList::instance();
    for (int r = 0; r < list->count(); ++r) {
        if (int(list->orqTypeAt(r)) == orqType)
            return {orqType, list->minRevAt(r), int(list->nebTypeAt(r)), page};
    }
    qFatal("model %d is not in the catalogue", orqType);
    return {};
}

const char FirstAddress[] = "C0:FF:EE:00:00:01";
const char SecondAddress[] = "C0:FF:EE:00:00:02";

// A main window whose update check asks an address nobody answers.
std::unique_ptr<MainWindow> newWindow()
{
    MainWindow::Factories factories;
    factories.updateUrl = QStringLiteral("http://127.0.0.1:1/updates.json");
    return std::make_unique<MainWindow>(nullptr, factories);
}

} // namespace

void TestLinkLoss::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Test Configurator"));
    // Identifications and reads would drown the report.
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*.debug=false"));
}

void TestLinkLoss::init()
{
    settings = new SettingsSandbox;
    boxes = new ModalHelper;
    // As udev does, the system tells of each plug: the device lists are read again
    // only then.
    FakeDeviceWatch::install();
    FakeHidBus::setAnnouncesChanges(true);
    FakeHidBus::setStringsCached(true);
    setSerialPortNameProvider([this]() { return pty && pty->isValid() ? pty->slaveName() : QString(); });
    setBleBackendMaker([this]() {
        auto *backend = new FakeBleBackend;
        if (bleTarget)
            backend->attach(bleTarget);
        return backend;
    });
}

void TestLinkLoss::cleanup()
{
    setBleBackendMaker(nullptr);
    setSerialPortNameProvider(nullptr);
    FakeHidBus::setStringsCached(false);
    FakeHidBus::failEnumerations(0);
    FakeHidBus::failReads(0);
    DeviceWatch::install(nullptr);
    hid.reset();
    pty.reset();
    bleTarget = nullptr;
    delete boxes;
    boxes = nullptr;
    delete settings;
    settings = nullptr;
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

void TestLinkLoss::plug(Road road, EmulatedDevice *device, MainWindow &window, const char *address)
{
    switch (road) {
    case Hid:
        hid.reset(new HidEmulatorDevice(device));
        window.on_orqManager();
        return;
    case Serial:
        pty.reset(new EmulatorPty(device));
        pty->setLineBaud(9600);
        window.on_orqManager();
        return;
    case Ble:
        bleTarget = device;
        window._onOrqBlePicked(QString::fromLatin1(address));
        return;
    }
}

void TestLinkLoss::deviceLeaves_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<QString>("moment");

    const char *roadNames[] = {"hid", "serial", "ble"};
    for (Road road : {Serial, Hid, Ble}) {
        for (const char *moment : {"at rest", "first read", "reload", "apply"})
            QTest::addRow("%s: %s", roadNames[road], moment) << int(road) << QString::fromLatin1(moment);
    }
}

void TestLinkLoss::deviceLeaves()
{
    QFETCH(int, road);
    QFETCH(QString, moment);

    const quint8 linkType = road == Ble ? 'b' : 'u';
    EmulatedDevice first(linkType);
    EmulatedDevice second(linkType);
    const Model sensor{25, 0x230, 14, "OrqZentaX"};
    const Model other = catalogueModel(26, "OrqBaryx");
    fill(first, sensor, 'a');
    fill(second, other, 'b');

    // Pulled as its configuration is read: the read's request goes unanswered.
    const auto pullOnRead = [](EmulatedDevice &dev) {
        dev.setSysHandler(4, [&dev](const QByteArray &) {
            dev.dropLink();
            return EmulatedDevice::SysAnswer::none();
        });
    };

    std::unique_ptr<MainWindow> owner = newWindow();
    MainWindow &window = *owner;
    window.show();

    if (moment == "first read")
        pullOnRead(first);
    plug(Road(road), &first, window, FirstAddress);
    QPointer<OrqObject> page = window.currentPage();
    QCOMPARE(className(page), QString::fromLatin1(sensor.page));
    QCOMPARE(page->title(), OrqObject::buildTitle(25, 0, 0x230, 14, NebRev, identifier('a')));
    QCOMPARE(first.isDropped(), moment == "first read");

    const int requests = first.requests().size();
    if (moment == "at rest") {
        QVERIFY(page->isLinkOk());
        first.dropLink();
    } else if (moment == "reload") {
        pullOnRead(first);
        action(window, "actionReload")->trigger();
    } else if (moment == "apply") {
        first.faults().dropAfterRequests = 0;
        action(window, "actionApply")->trigger();
    }
    QVERIFY(first.isDropped());
    if (moment == "reload" || moment == "apply")
        QCOMPARE(first.requests().size(), requests + 1);
    QVERIFY(page);

    // The system tells the link (a serial port's hang-up comes through the event
    // loop); the poll's next tick then closes the page.
    QTRY_VERIFY_WITH_TIMEOUT(!page || !page->isLinkOk(), 3000);
    window.on_orqManager();
    QVERIFY(!window.currentPage());
    QVERIFY(!window.waitingPage());
    QVERIFY(window.centralWidget()->inherits("WdgMain"));
    QTRY_VERIFY(!page);
    QCOMPARE(first.requests().size(), requests + (moment == "reload" || moment == "apply" ? 1 : 0));

    // Another model, plugged in afterwards, gets its own page.
    plug(Road(road), &second, window, SecondAddress);
    page = window.currentPage();
    QCOMPARE(className(page), QString::fromLatin1(other.page));
    QCOMPARE(page->title(), OrqObject::buildTitle(quint32(other.orqType), 0, other.orqRev,
                                                  quint32(other.nebType), NebRev, identifier('b')));
    QVERIFY(page->isLinkOk());
    QVERIFY(window.centralWidget()->inherits("WdgOrq"));
    QCOMPARE(second.sysRequests().count(QByteArray(1, '\x04')), 1);

    owner.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A USB HID device waits behind an offline page (the user said No to loading it), then
// leaves: the next tick drops its page, and the device plugged in next is offered.
void TestLinkLoss::waitingDeviceLeaves()
{
    EmulatedDevice first('u');
    EmulatedDevice second('u');
    const Model other = catalogueModel(26, "OrqBaryx");
    fill(first, {25, 0x230, 14, "OrqZentaX"}, 'a');
    fill(second, other, 'b');

    std::unique_ptr<MainWindow> owner = newWindow();
    MainWindow &window = *owner;
    window._onOrqPicked(25, 0, 0x230, 14);
    QPointer<OrqObject> offline = window.currentPage();
    QVERIFY(offline && offline->isOffline());

    boxes->answer(QMessageBox::No);
    plug(Hid, &first, window, nullptr);
    QCOMPARE(boxes->count(), 1);
    QPointer<OrqObject> waiting = window.waitingPage();
    QCOMPARE(className(waiting), QStringLiteral("OrqZentaX"));

    first.dropLink();
    window.on_orqManager();
    QVERIFY(!window.waitingPage());
    QCOMPARE(window.currentPage(), offline.data());
    QTRY_VERIFY(!waiting);

    boxes->answer(QMessageBox::Yes);
    plug(Hid, &second, window, nullptr);
    QCOMPARE(boxes->count(), 2);
    QCOMPARE(boxes->last().title, QStringLiteral("ORQ connected"));
    window.on_orqManager();
    QCOMPARE(className(window.currentPage()), QString::fromLatin1(other.page));
    QVERIFY(!window.currentPage()->isOffline());
    QTRY_VERIFY(!offline);

    owner.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestLinkLoss::hidDeviceOutlastsPassingFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("ticks"); // poll ticks the fault lasts

    // The library fails to list the devices after the system reported a change
    // (another device came): nothing tells the device left.
    QTest::newRow("listing fails once, page open") << "listing" << 1;
    QTest::newRow("listing fails three ticks, page open") << "listing" << 3;
    QTest::newRow("listing fails once as the device comes") << "listing on plug" << 1;
    QTest::newRow("listing fails three ticks as the device comes") << "listing on plug" << 3;
    // One call of the library fails, the device staying there: the operation fails.
    QTest::newRow("a read fails once during Reload") << "read" << 1;
    QTest::newRow("a write fails once during Apply") << "write" << 1;
    QTest::newRow("a read fails once during the live poll") << "live" << 1;
}

// A present USB HID device keeps its page through a fault that passes: the user's
// page is neither dropped nor left without its device, and the next apply writes
// what the device held.
void TestLinkLoss::hidDeviceOutlastsPassingFaults()
{
    QFETCH(QString, fault);
    QFETCH(int, ticks);

    EmulatedDevice dev('u');
    const QMap<quint8, QByteArray> held = fillSensor(dev, 'a', "05");

    std::unique_ptr<MainWindow> owner = newWindow();
    MainWindow &window = *owner;
    window.show();

    if (fault == "listing on plug") {
        FakeHidBus::failEnumerations(ticks);
        plug(Hid, &dev, window, nullptr);
        for (int tick = 1; tick < ticks; ++tick)
            window.on_orqManager();
        QVERIFY(!window.currentPage());
        // The device is there: the next tick lists it again and opens its page.
        window.on_orqManager();
        QCOMPARE(className(window.currentPage()), QStringLiteral("OrqZentaX"));
        QCOMPARE(dev.sysRequests().count(QByteArray(1, '\x04')), 1);
    } else {
        plug(Hid, &dev, window, nullptr);
        QPointer<OrqObject> page = window.currentPage();
        QCOMPARE(className(page), QStringLiteral("OrqZentaX"));
        if (fault == "listing") {
            FakeHidBus::failEnumerations(ticks);
            DeviceWatch::changed();
        } else if (fault == "read") {
            FakeHidBus::failReads(1);
            action(window, "actionReload")->trigger();
        } else if (fault == "live") {
            FakeHidBus::failReads(1);
            QVERIFY(QMetaObject::invokeMethod(page, "onPollTick"));
        } else {
            hid->failWritesAfter(0);
            action(window, "actionApply")->trigger();
            hid->failWritesAfter(-1);
        }
        if (fault == "read" || fault == "write")
            QVERIFY2(!window.statusBar()->currentMessage().contains("succeeded"),
                     qPrintable(window.statusBar()->currentMessage()));
        for (int tick = 0; tick <= ticks; ++tick) {
            window.on_orqManager();
            QCOMPARE(window.currentPage(), page.data());
            QVERIFY(page->isLinkOk());
        }
    }

    // A failed Reload leaves the page knowing nothing of its device: the user reads again.
    if (fault == "read")
        action(window, "actionReload")->trigger();
    action(window, "actionApply")->trigger();
    QVERIFY2(window.statusBar()->currentMessage().contains("has succeeded"),
             qPrintable(window.statusBar()->currentMessage() + boxes->texts().join("; ")));
    for (auto h = held.cbegin(); h != held.cend(); ++h)
        QCOMPARE(dev.param(h.key()).toHex(), h.value().toHex());

    owner.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestLinkLoss::hidDevicesOfOneModel_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<char>("shown"); // whose page shows after it, or 0 for none

    QTest::newRow("the other leaves") << "other leaves" << 'a';
    QTest::newRow("the shown one leaves, the other stays") << "shown leaves" << 'b';
    // Out and back in between two ticks: the page's handle is dead. Listed after the
    // other now, it waits for that one to leave.
    QTest::newRow("the shown one comes back at its path") << "shown replugged" << 'b';
    QTest::newRow("the other leaves, the shown one comes back at its path")
        << "alone replugged" << 'a';
    QTest::newRow("the other leaves, the shown one comes back at another path")
        << "alone moved" << 'a';
    QTest::newRow("both leave") << "both leave" << '\0';
}

// Two sensors of one model on USB HID, holding different values: after one leaves or
// comes back, the page shown is a live one of a device that is there, holding that
// device's values, and an apply writes each device nothing but its own values.
void TestLinkLoss::hidDevicesOfOneModel()
{
    QFETCH(QString, step);
    QFETCH(char, shown);

    EmulatedDevice a('u');
    EmulatedDevice b('u');
    const QMap<quint8, QByteArray> heldA = fillSensor(a, 'a', "05");
    const QMap<quint8, QByteArray> heldB = fillSensor(b, 'b', "07");

    std::unique_ptr<MainWindow> owner = newWindow();
    MainWindow &window = *owner;
    window.show();

    plug(Hid, &a, window, nullptr);
    std::unique_ptr<HidEmulatorDevice> other(new HidEmulatorDevice(&b));
    QPointer<OrqObject> page = window.currentPage();
    QCOMPARE(page->title(), OrqObject::buildTitle(25, 0, 0x230, 14, NebRev, identifier('a')));

    if (step == "other leaves") {
        other->unplug();
    } else if (step == "shown leaves") {
        hid->unplug();
    } else if (step == "alone moved") {
        other->unplug();
        window.on_orqManager();
        QCOMPARE(window.currentPage(), page.data());
        hid.reset(new HidEmulatorDevice(&a));
    } else if (step.endsWith("replugged")) {
        if (step == "alone replugged") {
            other->unplug();
            window.on_orqManager();
            QCOMPARE(window.currentPage(), page.data());
        }
        hid->unplug();
        hid->plug();
    } else {
        hid->unplug();
        other->unplug();
    }
    // A page closed on one tick, the device's page comes on the next.
    for (int tick = 0; tick < 2; ++tick)
        window.on_orqManager();
    if (!shown) {
        QVERIFY(!window.currentPage());
        owner.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return;
    }
    page = window.currentPage();
    QVERIFY(page);
    QVERIFY(page->isLinkOk());
    QCOMPARE(page->title(), OrqObject::buildTitle(25, 0, 0x230, 14, NebRev, identifier(shown)));

    const int writesA = a.writes().size();
    const int writesB = b.writes().size();
    action(window, "actionApply")->trigger();
    QVERIFY2(window.statusBar()->currentMessage().contains("has succeeded"),
             qPrintable(window.statusBar()->currentMessage() + boxes->texts().join("; ")));
    QCOMPARE(a.writes().size() > writesA, shown == 'a');
    QCOMPARE(b.writes().size() > writesB, shown == 'b');
    for (auto h = heldA.cbegin(); h != heldA.cend(); ++h)
        QCOMPARE(a.param(h.key()).toHex(), h.value().toHex());
    for (auto h = heldB.cbegin(); h != heldB.cend(); ++h)
        QCOMPARE(b.param(h.key()).toHex(), h.value().toHex());

    owner.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// An apply whose USB HID output report fails, at each report in turn: once (sent
// again, the apply goes through whole), or until the apply ends. Then the apply says
// it failed and the device holds what it held; the page stays, and a device holding a
// frame whose end never came is sent nothing more: what it read next would complete
// that frame with other bytes.
void TestLinkLoss::hidApplyWriteFails_data()
{
    QTest::addColumn<int>("failing"); // the report, -1 each in turn
    QTest::addColumn<int>("times");   // -1: until the apply ends

    QTest::newRow("once, at each report") << -1 << 1;
    QTest::newRow("to the end, from the first report") << 0 << -1;
    QTest::newRow("to the end, from the second report") << 1 << -1;
    QTest::newRow("to the end, from the frame's last report") << 1000 << -1;
}

void TestLinkLoss::hidApplyWriteFails()
{
    QFETCH(int, failing);
    QFETCH(int, times);

    EmulatedDevice dev('u');
    const QMap<quint8, QByteArray> held = fillSensor(dev, 'a', "05");

    std::unique_ptr<MainWindow> owner = newWindow();
    MainWindow &window = *owner;
    window.show();
    plug(Hid, &dev, window, nullptr);
    QPointer<OrqObject> page = window.currentPage();
    QVERIFY(page);

    const auto holds = [&]() {
        for (auto h = held.cbegin(); h != held.cend(); ++h) {
            if (dev.param(h.key()) != h.value())
                return false;
        }
        return true;
    };
    // Applies and tells whether it said it succeeded; the device holds its values.
    const auto apply = [&]() {
        window.statusBar()->clearMessage();
        action(window, "actionApply")->trigger();
        if (!holds())
            return QStringLiteral("changed");
        return window.statusBar()->currentMessage().contains("has succeeded")
            ? QStringLiteral("succeeded")
            : QStringLiteral("failed");
    };
    const int before = hid->outputReports().size();
    const int earlier = dev.requests().size();
    QCOMPARE(apply(), QStringLiteral("succeeded"));
    const int reports = hid->outputReports().size() - before;
    // The configuration's own frame comes first (the clock may follow).
    const int frameReports = (4 + dev.requests().at(earlier).payload.size() + 6) / 7;
    QVERIFY(frameReports > 1);

    const int first = failing < 0 ? 0 : qMin(failing, frameReports - 1);
    const int last = failing < 0 ? reports - 1 : first;
    for (int report = first; report <= last; ++report) {
        const int requests = dev.requests().size();
        hid->failWritesAfter(report, -1, times);
        const QString result = apply();
        hid->failWritesAfter(-1);
        window.on_orqManager();
        QVERIFY(page);
        QCOMPARE(window.currentPage(), page.data());
        if (times > 0) {
            QCOMPARE(result, QStringLiteral("succeeded"));
            continue;
        }
        QCOMPARE(result, QStringLiteral("failed"));
        QCOMPARE(dev.requests().size(), requests);
        // Past the first report the device waits for the frame's end: nothing more goes.
        const int sent = hid->outputReports().size();
        QCOMPARE(apply(), report == 0 ? QStringLiteral("succeeded") : QStringLiteral("failed"));
        QCOMPARE(hid->outputReports().size() == sent, report > 0);
        QCOMPARE(dev.requests().size() > requests, report == 0);
        if (report == 0)
            continue;

        // The user closes the page; the poll finds the device again, and sends it nothing
        // until it has left.
        window._onWdgClose();
        QElapsedTimer ticks;
        ticks.start();
        for (int tick = 0; tick < 2; ++tick)
            window.on_orqManager();
        // A request that cannot go is not waited for.
        QVERIFY2(ticks.elapsed() < 4000, qPrintable(QString::number(ticks.elapsed())));
        QVERIFY(!window.currentPage());
        QVERIFY(holds());
        QCOMPARE(hid->outputReports().size(), sent);
        QCOMPARE(dev.requests().size(), requests);
        // Plugged again, it starts afresh.
        hid->unplug();
        window.on_orqManager();
        dev.reconnect();
        hid->plug();
        window.on_orqManager();
        page = window.currentPage();
        QVERIFY(page);
        QCOMPARE(apply(), QStringLiteral("succeeded"));
    }

    owner.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestLinkLoss)
#include "tst_linkloss.moc"
