#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>

#include <algorithm>
#include <memory>

#include "app/MainWindow.h"
#include "catalogue/OrqFactory.h"
#include "device/DeviceExchange.h"
#include "device/OrqFrame.h"
#include "device/OrqObject.h"
#include "link/Comm.h"
#include "pages/common/OrqPage.h"
#include "pages/modbus/OrqHopr.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorPty.h"
#include "support/FakeBleBackend.h"
#include "support/FakeHidBus.h"
#include "support/FileChooserStub.h"
#include "support/HidEmulatorDevice.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"
#include "support/StillRelay.h"
#include "support/TestShard.h"
#include "tools/wdgAutoCfg.h"

// Every sequence of device requests the program runs without a box between, over USB
// HID, Bluetooth LE and the serial port (where its link stays open), with the device
// answering in order but each answer in turn late by 1.1, 1.5 or 3 times its wait, sent
// twice, replaced by the answer of another command, or refused late: the device ends holding what it
// held plus what the user set, the page shows only what its device answered to its own
// request, and no success is reported from another request's answer.
// Real main window, page factories and batch tool; every device wait shortened alike.
class TestBackToBack : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void openPage_data();
    void openPage();
    void batchTool_data();
    void batchTool();
    void reloadThenApply_data();
    void reloadThenApply();
    void defaultsThenReadBack_data();
    void defaultsThenReadBack();
    void clockButton_data();
    void clockButton();
    void livePoll_data();
    void livePoll();
    void leavesWhileAnswerOwed_data();
    void leavesWhileAnswerOwed();
    void firstReadLostThenActions_data();
    void firstReadLostThenActions();
    void slowRelay_data();
    void slowRelay();
    void continuationFrames_data();
    void continuationFrames();
    void readNotOfTheDevice_data();
    void readNotOfTheDevice();
    void questionLostThenReload_data();
    void questionLostThenReload();
    void otherModelAnswers_data();
    void otherModelAnswers();

private:
    SettingsSandbox *m_settings = nullptr;
    ModalHelper *m_boxes = nullptr;
};

namespace {

// Every device wait lasts this share of its time in the product.
constexpr double WaitScale = 0.1;

QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

enum class Road { Hid, Ble, Serial };
const char *roadName(Road road)
{
    return road == Road::Hid ? "hid" : road == Road::Ble ? "ble" : "serial";
}

// What goes wrong with one answer.
enum class Fault { Late110, Late150, Late200, Repeated, OtherCommand, RefusedLate, None };
const char *faultName(Fault fault)
{
    switch (fault) {
    case Fault::Late110: return "late 1.1x";
    case Fault::Late150: return "late 1.5x";
    case Fault::Late200: return "late 2x";
    case Fault::Repeated: return "sent twice";
    case Fault::OtherCommand: return "another command's";
    case Fault::RefusedLate: return "refused late 1.5x";
    case Fault::None: return "clean";
    }
    return "";
}

// What a request asks, as the device sees it.
enum class Ask {
    Size, Identity, Probe33, Version, SetClock, ReadClock, AdjustClock, ReadAll, Write,
    Defaults, Bootloaders, UartTx, UartRx, Live, Other
};

const char *askName(Ask ask)
{
    static const char *const names[] = {"buffer size", "identity", "probe 0x33", "version",
                                        "set clock", "read clock", "adjust clock", "read all",
                                        "write", "defaults", "bootloaders", "terminal 6",
                                        "terminal 7", "live value", "other"};
    return names[int(ask)];
}

Ask askOf(const DeviceEmulator::Request &r)
{
    switch (r.command) {
    case 3: return Ask::Size;
    case 6: return Ask::UartTx;
    case 7: return Ask::UartRx;
    case 8: return Ask::Bootloaders;
    case 5: break;
    default: return r.command >= 20 && r.command <= 34 ? Ask::Live : Ask::Other;
    }
    QList<OrqParam> params;
    OrqFrame frame;
    frame.setFrame(r.payload);
    frame.toParams(&params);
    if (params.size() != 1 || params.first().param() != 1)
        return Ask::Write;
    const QByteArray d = params.first().data();
    if (d.isEmpty())
        return Ask::Other;
    switch (quint8(d[0])) {
    case 0x02: return Ask::Identity;
    case 0x03: return Ask::Defaults;
    case 0x04: return Ask::ReadAll;
    case 0x07: return Ask::Version;
    case 0x33: return Ask::Probe33;
    case 0x08:
        return d.size() == 1 ? Ask::ReadClock : d.size() == 3 ? Ask::AdjustClock : Ask::SetClock;
    default: return Ask::Other;
    }
}

// The wait the program gives a request, before shortening.
int nominalWait(Ask ask)
{
    return ask == Ask::Size || ask == Ask::Defaults ? 8000 : 2000;
}

// Reads that drop a serial link when their wait ends.
bool dropsSerialLink(Ask ask)
{
    return ask == Ask::Size || ask == Ask::Probe33 || ask == Ask::Bootloaders
        || ask == Ask::UartTx || ask == Ask::UartRx || ask == Ask::Live;
}

bool applies(Fault fault, Ask ask, Road road)
{
    switch (fault) {
    case Fault::Late110:
    case Fault::Late150:
    case Fault::Late200:
    case Fault::RefusedLate:
        return road != Road::Serial || !dropsSerialLink(ask);
    case Fault::OtherCommand:
        // Answers that carry a form: command 5's acknowledgement, the buffer size, a
        // live value of its length.
        return ask != Ask::Bootloaders && ask != Ask::UartTx && ask != Ask::UartRx;
    default:
        return true;
    }
}

// The answer of another command that takes the place of a request's own.
QByteArray otherAnswer(Ask ask)
{
    // A clock read gets a version; everything else the clock's 06 5d 3c 00 68, which
    // as a frame is parameter 29 = 3c00 and a lone byte.
    return ask == Ask::ReadClock ? hex("062001") : hex("065d3c0068");
}

// A climate sensor with live temperature and humidity.
void fillSensor(EmulatedDevice &dev)
{
    dev.setIdentity(25, 0x230, 14, 0x0102, hex("0102030405060709"));
    const QMap<quint8, const char *> settings{
        {3, "05"}, {4, "00"}, {5, "01"}, {11, "00"}, {13, "030a"}, {14, "01"}, {19, "00"},
        {20, "003c00"}, {21, "0000003c00"}, {22, "0000000000000000"},
        {23, "0000000000000000"}, {24, "ceff"}, {25, "e903"}, {27, "0a00"}, {28, "f401"},
        {29, "1e00"}};
    for (auto s = settings.cbegin(); s != settings.cend(); ++s)
        dev.setParam(s.key(), hex(s.value()),
                     s.key() == 4 || s.key() == 13 || (s.key() >= 20 && s.key() <= 23));
    dev.setLiveValue(20, hex("6009"));
    dev.setLiveValue(21, hex("1a13"));
}

QString storeText(const EmulatedDevice &dev)
{
    QStringList out;
    for (quint8 id : dev.paramIds())
        out << QStringLiteral("%1=%2").arg(id).arg(QString::fromLatin1(dev.param(id).toHex()));
    return out.join(QLatin1Char(' '));
}

// The store as the device holds it, with parameter `id` as `value`.
QString storeTextWith(const EmulatedDevice &dev, quint8 id, const QByteArray &value)
{
    QStringList out;
    for (quint8 each : dev.paramIds())
        out << QStringLiteral("%1=%2").arg(each).arg(
            QString::fromLatin1((each == id ? value : dev.param(each)).toHex()));
    return out.join(QLatin1Char(' '));
}

EmulatedDevice *bleTarget = nullptr;
const char BleAddress[] = "C0:FF:EE:00:00:01";

// A device on one road, with its answers' faults.
class Rig
{
public:
    Rig(Road road, void (*fill)(EmulatedDevice &)) : road(road), dev(road == Road::Ble ? 'b' : 'u')
    {
        fill(dev);
        // Late as a device is late: what it answers afterwards waits behind.
        dev.faults().inOrder = true;
    }
    ~Rig()
    {
        disarm();
        bleTarget = nullptr;
    }

    // The `at`-th request from now (0: the next) gets `fault` on its answer.
    void arm(int at, Fault fault)
    {
        disarm();
        asks.clear();
        auto count = std::make_shared<int>(0);
        m_armed = QObject::connect(&dev, &DeviceEmulator::requestReceived, &dev,
                                   [this, count, at, fault](quint8) {
            const Ask ask = askOf(dev.requests().last());
            asks << ask;
            if ((*count)++ != at)
                return;
            const int wait = int(DeviceExchange::scaledWait(quint32(nominalWait(ask))));
            switch (fault) {
            case Fault::Late110:
                dev.faultResponseFrame(DeviceEmulator::FrameFault::Late, 0, wait * 11 / 10);
                break;
            case Fault::Late150:
                dev.faultResponseFrame(DeviceEmulator::FrameFault::Late, 0, wait * 3 / 2);
                break;
            case Fault::Late200:
                dev.faultResponseFrame(DeviceEmulator::FrameFault::Late, 0, wait * 2);
                break;
            case Fault::Repeated:
                dev.faultResponseFrame(DeviceEmulator::FrameFault::Repeated, 0);
                break;
            case Fault::OtherCommand:
                dev.faults().otherAnswer = otherAnswer(ask);
                dev.faultResponseFrame(DeviceEmulator::FrameFault::OtherCommand, 0);
                break;
            case Fault::RefusedLate:
                dev.faultResponseFrame(DeviceEmulator::FrameFault::RefusedLate, 0, wait * 3 / 2);
                break;
            case Fault::None:
                break;
            }
        });
    }
    void disarm()
    {
        QObject::disconnect(m_armed);
        m_armed = QMetaObject::Connection();
    }

    // Plugs the device in: the USB roads' next tick finds it, a Bluetooth LE pick
    // opens it at once.
    void plug(MainWindow &window)
    {
        switch (road) {
        case Road::Hid:
            hid.reset(new HidEmulatorDevice(&dev));
            window.on_orqManager();
            return;
        case Road::Serial:
            pty.reset(new EmulatorPty(&dev));
            window.on_orqManager();
            return;
        case Road::Ble:
            bleTarget = &dev;
            window._onOrqBlePicked(QString::fromLatin1(BleAddress));
            return;
        }
    }
    void unplug()
    {
        hid.reset();
        pty.reset();
        dev.dropLink();
    }

    // Until the device has answered everything, late answers too, and nothing was asked
    // of it for a while.
    bool settle()
    {
        QElapsedTimer clock;
        clock.start();
        int requests = -1;
        QElapsedTimer quiet;
        while (clock.elapsed() < 30000) {
            if (requests != dev.requests().size() || dev.pendingAnswers() > 0
                || (pty && !pty->isIdle())) {
                requests = dev.requests().size();
                quiet.start();
            } else if (quiet.elapsed() > 80) {
                return true;
            }
            QTest::qWait(10);
        }
        return false;
    }

    Road road;
    EmulatedDevice dev;
    std::unique_ptr<HidEmulatorDevice> hid;
    std::unique_ptr<EmulatorPty> pty;
    // What each request since arm() asked.
    QList<Ask> asks;

private:
    QMetaObject::Connection m_armed;
};

std::unique_ptr<MainWindow> newWindow()
{
    MainWindow::Factories factories;
    factories.updateUrl = QStringLiteral("http://127.0.0.1:1/updates.json");
    return std::make_unique<MainWindow>(nullptr, factories);
}

QAction *action(MainWindow &w, const char *name)
{
    auto *a = w.findChild<QAction *>(QString::fromLatin1(name));
    if (!a)
        qFatal("no action %s", name);
    return a;
}

// Opens the device's page in the window, ticking the poll until a page is shown and the
// device rests (a page that loses its link is closed and the device found again).
bool openOn(MainWindow &window, Rig &rig)
{
    rig.plug(window);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000) {
        if (!window.currentPage() && rig.road != Road::Ble)
            window.on_orqManager();
        if (rig.settle() && window.currentPage() && window.currentPage()->isLinkOk())
            return true;
    }
    return false;
}

// The clock panel shows nothing, or the relay's time, counted on since it was read.
bool clockShowsDevice(OrqObject *page, QString *why)
{
    const QString text = page->findChild<QLabel *>("timeStampLabel")->text();
    if (text == QStringLiteral("No Date"))
        return true;
    const QDateTime shown = QDateTime::fromString(text, Qt::TextDate);
    const qint64 delta = shown.isValid() ? shown.toSecsSinceEpoch() - qint64(StillRelay::Time) : -1;
    *why = QStringLiteral("the clock shows %1, the device %2")
               .arg(text, QDateTime::fromSecsSinceEpoch(StillRelay::Time).toString(Qt::TextDate));
    return delta >= 0 && delta <= 60;
}

// An Apply with no edit after the sequence writes back only what the device holds (or
// is refused: the page knows nothing of it).
void untouchedApplyChangesNothing(MainWindow &window, Rig &rig)
{
    const QString before = storeText(rig.dev);
    rig.disarm();
    action(window, "actionApply")->trigger();
    QVERIFY(rig.settle());
    QCOMPARE(storeText(rig.dev), before);
}

// Rows: each request of the sequence in turn, with each fault that applies on the road.
void addRows(const QList<Road> &roads, const QList<Ask> &sequence)
{
    QTest::addColumn<int>("road");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("fault");
    static int ordinal = 0;
    for (Road road : roads) {
        if (inShard(ordinal++))
            QTest::addRow("%s, %s", roadName(road), faultName(Fault::None))
                << int(road) << -1 << int(Fault::None);
        for (int k = 0; k < sequence.size(); ++k) {
            for (Fault fault : {Fault::Late110, Fault::Late150, Fault::Late200, Fault::Repeated,
                                Fault::OtherCommand, Fault::RefusedLate}) {
                if (!applies(fault, sequence.at(k), road))
                    continue;
                if (inShard(ordinal++))
                    QTest::addRow("%s, answer %d (%s) %s", roadName(road), k,
                                  askName(sequence.at(k)), faultName(fault))
                        << int(road) << k << int(fault);
            }
        }
    }
}

// A clean run makes exactly the planned requests, so that each row's fault hits the
// request its name says. (A faulted run may ask again after its fault.)
void checkSequence(const Rig &rig, int at, const QList<Ask> &sequence)
{
    if (at >= 0)
        return;
    QStringList seen;
    QStringList planned;
    for (Ask ask : rig.asks)
        seen << askName(ask);
    for (Ask ask : sequence)
        planned << askName(ask);
    QCOMPARE(seen.join(", "), planned.join(", "));
}

int column(const char *name)
{
    return *static_cast<int *>(QTest::qData(name, qMetaTypeId<int>()));
}

// One row: the device on its road and a main window; the row's fault is armed by arm().
class Session
{
public:
    explicit Session(void (*fill)(EmulatedDevice &))
        : rig(Road(column("road")), fill), at(column("at")), fault(Fault(column("fault")))
    {
        if (rig.road == Road::Serial)
            setSerialPortNameProvider([this]() { return rig.pty ? rig.pty->slaveName() : QString(); });
        window = newWindow();
        window->show();
    }
    ~Session()
    {
        window.reset();
        rig.unplug();
    }

    // Opens the device's page (the sequence, when armed before).
    bool open()
    {
        if (!openOn(*window, rig))
            return false;
        page = window->currentPage();
        return page;
    }
    void arm() { rig.arm(at, fault); }
    // Once the device rests: the sequence went as planned up to the fault.
    void ended(const QList<Ask> &sequence)
    {
        QVERIFY(rig.settle());
        checkSequence(rig, at, sequence);
    }

    Rig rig;
    const int at;
    const Fault fault;
    std::unique_ptr<MainWindow> window;
    QPointer<OrqObject> page;
};

const QList<Ask> identification{Ask::Size, Ask::Identity, Ask::Probe33, Ask::Version};
// The factory's temporary object and the page identify the device; the page sets and
// reads the clock.
const QList<Ask> relayMade = identification + identification + QList<Ask>{Ask::SetClock, Ask::ReadClock};

} // namespace

void TestBackToBack::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Test Configurator"));
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*.debug=false"));
    DeviceExchange::setWaitScale(WaitScale);
    setBleBackendMaker([]() {
        auto *backend = new FakeBleBackend;
        if (bleTarget)
            backend->attach(bleTarget);
        return backend;
    });
}

void TestBackToBack::cleanupTestCase()
{
    setBleBackendMaker(nullptr);
    DeviceExchange::setWaitScale(1);
}

void TestBackToBack::init()
{
    m_settings = new SettingsSandbox;
    m_boxes = new ModalHelper;
}

void TestBackToBack::cleanup()
{
    // Back to the bus's default, that every other row's emulated answers need.
    FakeHidBus::setWaitsRunEventLoop(true);
    setSerialPortNameProvider(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete m_boxes;
    m_boxes = nullptr;
    delete m_settings;
    m_settings = nullptr;
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

// ---- Opening a page --------------------------------------------------------------------

namespace {
// The main window opens the page, reads the configuration and asks which bootloaders
// and whether the terminal are there.
const QList<Ask> openSequence = relayMade
    + QList<Ask>{Ask::ReadAll, Ask::Bootloaders, Ask::Bootloaders, Ask::Bootloaders, Ask::UartTx,
                 Ask::UartRx};
}

void TestBackToBack::openPage_data()
{
    addRows({Road::Hid, Road::Ble, Road::Serial}, openSequence);
}

void TestBackToBack::openPage()
{
    Session s(StillRelay::fill);
    const QString before = storeText(s.rig.dev);
    s.arm();
    const bool opened = s.open();
    if (!opened || !qobject_cast<OrqHopr *>(s.page.data())) {
        // Two waits late is inside the step-back's bound, which a loaded machine may still
        // miss: the next request then does not go, and the device is not identified, with a
        // clear error; nothing is written.
        QVERIFY(s.fault == Fault::Late200);
        QVERIFY(m_boxes->texts().contains(DeviceExchange::outOfStepText()));
        QVERIFY(!opened || !s.page->knowsDevice());
        QVERIFY(s.rig.settle());
        QCOMPARE(storeText(s.rig.dev), before);
        QVERIFY(s.rig.dev.writes().isEmpty());
        return;
    }
    checkSequence(s.rig, s.at, openSequence);
    QVERIFY(qobject_cast<OrqHopr *>(s.page.data()));
    QCOMPARE(s.page->title(), OrqObject::buildTitle(38, 0, 0x100, 14, 0x0102, hex("0102030405060708")));
    QCOMPARE(storeText(s.rig.dev), before);
    QVERIFY(s.rig.dev.writes().isEmpty());
    QString why;
    QVERIFY2(clockShowsDevice(s.page, &why), qPrintable(why));
    // The device has no bootloader: another request's answer is no list of them.
    QVERIFY(!action(*s.window, "actionUpdater")->isEnabled());
    // A read that said it succeeded read the device.
    if (s.page->statusBar()->currentMessage().contains("has succeeded"))
        QVERIFY(s.page->knowsDevice());
    untouchedApplyChangesNothing(*s.window, s.rig);
}

// ---- The batch tool -------------------------------------------------------------------

namespace {
const QList<Ask> batchSequence = relayMade + QList<Ask>{Ask::ReadAll, Ask::Write, Ask::SetClock};

// Serves the relay on USB HID with the batch tool and a file that sets its keep-alive to
// 02 (`arm` runs just before the relay is plugged): the tool's lines once it wrote one and
// the relay rests.
QStringList serveWithBatchTool(Rig &rig, const std::function<void()> &arm)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("relay.oqf");
    if (!StillRelay::writeKeepAliveFile(path))
        return {};
    FileChooserStub files;
    wdgAutoCfg tool;
    tool.show();
    files.answer(path);
    tool.findChild<QToolButton *>("toolButton_selectFile")->click();
    const auto lines = [&tool]() {
        return tool.findChild<QTextBrowser *>("textBrowser")
            ->toPlainText()
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    arm();
    rig.hid.reset(new HidEmulatorDevice(&rig.dev));
    if (!QTest::qWaitFor([&lines]() { return !lines().isEmpty(); }, 30000) || !rig.settle())
        return {};
    return lines();
}
}

void TestBackToBack::batchTool_data()
{
    addRows({Road::Hid}, batchSequence);
}

void TestBackToBack::batchTool()
{
    QFETCH(int, at);
    QFETCH(int, fault);
    Rig rig(Road::Hid, StillRelay::fill);
    const QString before = storeText(rig.dev);
    QString loaded = before;
    loaded.replace(QStringLiteral("3=07"), QStringLiteral("3=02"));

    const QStringList lines = serveWithBatchTool(rig, [&]() { rig.arm(at, Fault(fault)); });
    QCOMPARE(lines.size(), 1);
    checkSequence(rig, at, batchSequence);
    const QString line = lines.first();
    const QString store = storeText(rig.dev);
    // Failed, the device may hold the file or not; successful, it holds the file.
    if (line.endsWith(" - successful"))
        QCOMPARE(store, loaded);
    else
        QVERIFY2(store == loaded || store == before, qPrintable(store + " / " + line));
    rig.unplug();
    QTRY_COMPARE(FakeHidBus::openHandles(), 0);
}

// ---- Reload, an edit, Apply -----------------------------------------------------------

namespace {
const QList<Ask> reloadApplySequence{Ask::ReadAll, Ask::Write, Ask::SetClock};

}

void TestBackToBack::reloadThenApply_data()
{
    addRows({Road::Hid, Road::Ble, Road::Serial}, reloadApplySequence);
}

void TestBackToBack::reloadThenApply()
{
    Session s(StillRelay::fill);
    QVERIFY(s.open());
    const QString before = storeText(s.rig.dev);
    QString edited = before;
    edited.replace(QStringLiteral("29=2c01"), QStringLiteral("29=c201"));

    s.arm();
    action(*s.window, "actionReload")->trigger();
    QVERIFY(s.page);
    s.page->findChild<QSpinBox *>("deadTimeSpinBox")->setValue(450);
    action(*s.window, "actionApply")->trigger();
    QVERIFY(s.page);
    const QString status = s.page->statusBar()->currentMessage();
    s.ended(reloadApplySequence);
    const QString store = storeText(s.rig.dev);
    if (status.contains("has succeeded"))
        QCOMPARE(store, edited);
    else
        QVERIFY2(store == edited || store == before, qPrintable(store + " / " + status));
    untouchedApplyChangesNothing(*s.window, s.rig);
}

// ---- Default configuration and its read-back -----------------------------------------

namespace {
// Gives the relay factory values other than those it holds; their store as text, empty
// when the relay no longer holds what it held.
QString markOtherDefaults(EmulatedDevice &dev)
{
    const QString held = storeText(dev);
    const QMap<quint8, QByteArray> values{{3, dev.param(3)}, {28, dev.param(28)}, {29, dev.param(29)}};
    dev.setParam(3, hex("06"));
    dev.setParam(28, hex("0a00"));
    dev.setParam(29, hex("3c00"));
    dev.markFactoryDefaults();
    const QString defaults = storeText(dev);
    for (auto v = values.cbegin(); v != values.cend(); ++v)
        dev.setParam(v.key(), v.value());
    return held == storeText(dev) ? defaults : QString();
}
}

void TestBackToBack::defaultsThenReadBack_data()
{
    addRows({Road::Hid, Road::Ble, Road::Serial}, {Ask::Defaults, Ask::ReadAll});
}

void TestBackToBack::defaultsThenReadBack()
{
    Session s(StillRelay::fill);
    QVERIFY(s.open());
    EmulatedDevice &dev = s.rig.dev;
    const QString defaults = markOtherDefaults(dev);
    QVERIFY(!defaults.isEmpty());

    s.arm();
    action(*s.window, "actionDefault")->trigger();
    QVERIFY(s.page);
    const QString status = s.page->statusBar()->currentMessage();
    s.ended({Ask::Defaults, Ask::ReadAll});
    QCOMPARE(storeText(dev), defaults);
    if (status.contains("has succeeded"))
        QVERIFY(s.page->knowsDevice());
    untouchedApplyChangesNothing(*s.window, s.rig);
}

// ---- The clock panel's button ----------------------------------------------------------

void TestBackToBack::clockButton_data()
{
    addRows({Road::Hid, Road::Ble, Road::Serial}, {Ask::AdjustClock, Ask::ReadClock});
}

void TestBackToBack::clockButton()
{
    Session s(StillRelay::fill);
    QVERIFY(s.open());
    s.arm();
    s.page->findChild<QSpinBox *>("adjustSpinBox")->setValue(30);
    s.page->findChild<QPushButton *>("adjsutButton")->click();
    QVERIFY(s.page);
    s.ended({Ask::AdjustClock, Ask::ReadClock});
    QVERIFY(s.rig.dev.sysRequests().contains(hex("081e00")));
    QString why;
    QVERIFY2(clockShowsDevice(s.page, &why), qPrintable(why));
    untouchedApplyChangesNothing(*s.window, s.rig);
}

// ---- Live values, then a read ------------------------------------------------------------

void TestBackToBack::livePoll_data()
{
    addRows({Road::Hid, Road::Ble, Road::Serial}, {Ask::Live, Ask::Live, Ask::ReadAll});
}

void TestBackToBack::livePoll()
{
    Session s(fillSensor);
    QVERIFY(s.open());
    // The page's own poll would come at any time: this test polls.
    s.page->stopPoll();
    QVERIFY(s.rig.settle());
    auto *temperature = s.page->findChild<QLabel *>("label_lastTemp");
    auto *humidity = s.page->findChild<QLabel *>("label_lastHum");
    temperature->clear();
    humidity->clear();

    s.arm();
    s.page->updateValues();
    QVERIFY(s.page);
    action(*s.window, "actionReload")->trigger();
    s.ended({Ask::Live, Ask::Live, Ask::ReadAll});
    const QString na = OrqPage::notAvailable();
    QVERIFY2(temperature->text() == QString::fromUtf8("24.0 °C") || temperature->text() == na,
             qPrintable(temperature->text()));
    QVERIFY2(humidity->text() == QStringLiteral("48.9 %RH") || humidity->text() == na,
             qPrintable(humidity->text()));
    untouchedApplyChangesNothing(*s.window, s.rig);
}

// ---- A device that leaves while an answer is owed -----------------------------------------

void TestBackToBack::leavesWhileAnswerOwed_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("atRest");
    int ordinal = 0;
    bool any = false;
    for (Road road : {Road::Hid, Road::Ble, Road::Serial}) {
        for (bool atRest : {true, false}) {
            if (!inShard(ordinal++))
                continue;
            any = true;
            QTest::addRow("%s, %s", roadName(road),
                          atRest ? "at rest" : "while the owed answer is awaited")
                << int(road) << -1 << int(Fault::None) << atRest;
        }
    }
    if (!any)
        QSKIP("no row in this shard");
}

// A read goes unanswered, so the next request first awaits its answer: the device leaves
// before that request, or while it waits. The wait ends at once, and the window's next
// tick closes the page.
void TestBackToBack::leavesWhileAnswerOwed()
{
    QFETCH(bool, atRest);
    // The unplug comes while a HID read waits, as the system's would.
    FakeHidBus::setWaitsRunEventLoop(true);
    Session s(fillSensor);
    QVERIFY(s.open());
    s.page->stopPoll();
    QVERIFY(s.rig.settle());
    s.rig.dev.faults().silent = true;
    action(*s.window, "actionReload")->trigger();
    QVERIFY(s.page);
    QVERIFY(s.page->isLinkOk());
    if (atRest)
        s.rig.unplug();
    else
        QTimer::singleShot(30, [&s]() { s.rig.unplug(); });
    QElapsedTimer clock;
    clock.start();
    s.page->updateValues();
    // The owed answer would be awaited three read waits (600 ms); the room below that is
    // for a loaded machine.
    QVERIFY2(clock.elapsed() < 450, qPrintable(QString::number(clock.elapsed())));
    s.window->on_orqManager();
    QVERIFY(!s.page || s.window->currentPage() != s.page);
}

// ---- The first read lost, then the window's questions ----------------------------------

void TestBackToBack::firstReadLostThenActions_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QByteArray>("bootloaders"); // empty: the list is not acknowledged
    QTest::addColumn<int>("readLateMs");         // -1: never answered
    int ordinal = 0;
    bool any = false;
    for (Road road : {Road::Hid, Road::Ble, Road::Serial}) {
        for (const char *list : {"234161", ""}) {
            for (int late : {-1, 300}) {
                if (!inShard(ordinal++))
                    continue;
                any = true;
                QTest::addRow("%s, %s, read %s", roadName(road),
                              *list ? "several targets" : "list not acknowledged",
                              late < 0 ? "lost" : "late 1.5x")
                    << int(road) << -1 << int(Fault::None) << hex(list) << late;
            }
        }
    }
    if (!any)
        QSKIP("no row in this shard");
}

// The page's first read goes unanswered or is answered late, then the window asks for the
// bootloaders and the terminal: the updater and terminal actions are enabled as the
// device's own answers say, and the next Reload reads the device.
void TestBackToBack::firstReadLostThenActions()
{
    QFETCH(QByteArray, bootloaders);
    QFETCH(int, readLateMs);
    bool hit = false;
    Session s(fillSensor);
    s.rig.dev.faults().inOrder = true;
    s.rig.dev.setUartAvailable(!bootloaders.isEmpty());
    if (bootloaders.isEmpty())
        s.rig.dev.setHandler(8, [](const DeviceEmulator::Request &) {
            return QList<DeviceEmulator::Frame>{{255, QByteArray()}};
        });
    else
        s.rig.dev.setBootloaders(bootloaders);
    QObject::connect(&s.rig.dev, &DeviceEmulator::requestReceived, &s.rig.dev, [&](quint8) {
        if (hit || askOf(s.rig.dev.requests().last()) != Ask::ReadAll)
            return;
        hit = true;
        if (readLateMs < 0)
            s.rig.dev.faultResponseFrame(DeviceEmulator::FrameFault::Lost, 0);
        else
            s.rig.dev.faultResponseFrame(DeviceEmulator::FrameFault::Late, 0,
                                         int(DeviceExchange::scaledWait(quint32(readLateMs * 10))));
    });
    QVERIFY(s.open());
    QVERIFY(hit);
    QVERIFY(!s.page->knowsDevice());
    QVERIFY(!s.page->statusBar()->currentMessage().contains("has succeeded"));
    // Only a list of the device's own opens the updater, and on the wired links only for
    // the models it updates.
    QCOMPARE(action(*s.window, "actionUpdater")->isEnabled(),
             !bootloaders.isEmpty() && s.rig.road == Road::Ble);
    QCOMPARE(action(*s.window, "actionNebTerminal")->isEnabled(), !bootloaders.isEmpty());
    action(*s.window, "actionReload")->trigger();
    QVERIFY(s.rig.settle());
    QVERIFY(s.page);
    QVERIFY(s.page->knowsDevice());
    QVERIFY(s.page->statusBar()->currentMessage().contains("has succeeded"));
    untouchedApplyChangesNothing(*s.window, s.rig);
}

// ---- A relay that answers in order, but slowly -------------------------------------------

namespace {
// Answers the requests of the kinds planned, in turn, each that long after it may go (its
// request's arrival, or the answer before it); Ask::Other stands for any request.
class SlowPlan
{
public:
    SlowPlan(EmulatedDevice &dev, const QList<QPair<Ask, int>> &plan) : m_plan(plan)
    {
        m_watch = QObject::connect(&dev, &DeviceEmulator::requestReceived, &dev, [this, &dev](quint8) {
            const Ask ask = askOf(dev.requests().last());
            if (m_plan.isEmpty() || (m_plan.first().first != Ask::Other && m_plan.first().first != ask))
                return;
            dev.faults().relay.append({m_plan.takeFirst().second, DeviceEmulator::RelayAnswer::Whole});
        });
    }
    ~SlowPlan() { QObject::disconnect(m_watch); }
    bool spent() const { return m_plan.isEmpty(); }

private:
    QList<QPair<Ask, int>> m_plan;
    QMetaObject::Connection m_watch;
};

// 300 ms past four waits of the request (its own, and three more that a next request
// could spend awaiting it), shortened alike.
int longPast(Ask ask)
{
    return int(DeviceExchange::scaledWait(quint32(nominalWait(ask)) * 4 + 300));
}
// Half a request's wait: a second of the product's 2 s, slower than any short watch for an
// answer right behind another.
const int HalfSecond = int(DeviceExchange::scaledWait(1000));

QStringList titlesOf(const ModalHelper &boxes)
{
    QStringList titles;
    for (const ModalHelper::Box &b : boxes.boxes())
        titles << b.title;
    return titles;
}
}

void TestBackToBack::slowRelay_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("scenario");
    int ordinal = 0;
    bool any = false;
    for (Road road : {Road::Hid, Road::Ble, Road::Serial}) {
        for (const char *scenario : {"apply late, edit refused", "clock late, reload",
                                     "apply late, defaults refused", "read lost, reload"}) {
            if (!inShard(ordinal++))
                continue;
            any = true;
            QTest::addRow("%s, %s", roadName(road), scenario)
                << int(road) << -1 << int(Fault::None) << QString(scenario);
        }
    }
    if (!any)
        QSKIP("no row in this shard");
}

// The relay answers a request just after its wait ended, and the next one half a second
// later, well inside that one's wait: nothing the relay answered to one request is taken
// for another's, whatever the timing; the relay holds what the user set and nothing else.
void TestBackToBack::slowRelay()
{
    QFETCH(QString, scenario);
    Session s(StillRelay::fill);
    QVERIFY(s.open());
    EmulatedDevice &dev = s.rig.dev;
    const QString held = storeText(dev);
    QStatusBar *status = s.page->statusBar();
    m_boxes->clear();

    if (scenario == "apply late, edit refused") {
        SlowPlan plan(dev, {{Ask::Write, longPast(Ask::Write)}, {Ask::Other, HalfSecond}});
        action(*s.window, "actionApply")->trigger();
        QVERIFY(s.page);
        QVERIFY(!status->currentMessage().contains("has succeeded"));
        dev.refuseParam(29);
        s.page->findChild<QSpinBox *>("deadTimeSpinBox")->setValue(450);
        action(*s.window, "actionApply")->trigger();
        QVERIFY(s.page);
        QVERIFY2(!status->currentMessage().contains("has succeeded"), qPrintable(status->currentMessage()));
        QVERIFY(s.rig.settle());
        QCOMPARE(dev.param(29), hex("2c01"));
        QCOMPARE(storeText(dev), held);
        // Refused, or not sent at all while the link could not be put back in step.
        QVERIFY2(titlesOf(*m_boxes).contains("Apply configuration failed")
                     || m_boxes->texts().contains(DeviceExchange::outOfStepText()),
                 qPrintable(titlesOf(*m_boxes).join(", ")));
        // Still refused: the Apply below writes the edit again, and the relay keeps 2c01.
    } else if (scenario == "clock late, reload") {
        // The clock reads 03 05 0e 68: as a configuration, keep-alive 05 and LED 68.
        dev.setSysHandler(0x08, [](const QByteArray &args) {
            return EmulatedDevice::SysAnswer::ok(args.isEmpty() ? hex("03050e68") : QByteArray());
        });
        SlowPlan plan(dev, {{Ask::AdjustClock, 0}, {Ask::ReadClock, longPast(Ask::ReadClock)},
                            {Ask::Other, HalfSecond}});
        s.page->findChild<QSpinBox *>("adjustSpinBox")->setValue(30);
        s.page->findChild<QPushButton *>("adjsutButton")->click();
        QVERIFY(s.page);
        action(*s.window, "actionReload")->trigger();
        QVERIFY(s.page);
        QVERIFY(s.rig.settle());
        // A read that says it succeeded read the relay's own configuration.
        if (status->currentMessage().contains("has succeeded"))
            QVERIFY(s.page->knowsDevice());
    } else if (scenario == "apply late, defaults refused") {
        // This relay cannot restore its defaults: it says so, half a second later.
        dev.setRestoreAnswer(hex("01"));
        SlowPlan plan(dev, {{Ask::Write, longPast(Ask::Write)}, {Ask::Other, HalfSecond},
                            {Ask::Defaults, HalfSecond}});
        action(*s.window, "actionApply")->trigger();
        QVERIFY(s.page);
        action(*s.window, "actionDefault")->trigger();
        QVERIFY(s.page);
        QVERIFY2(!status->currentMessage().contains("has succeeded"), qPrintable(status->currentMessage()));
        QVERIFY(s.rig.settle());
        QCOMPARE(storeText(dev), held);
        QVERIFY2(titlesOf(*m_boxes).contains("Default configuration failed !")
                     || m_boxes->texts().contains(DeviceExchange::outOfStepText()),
                 qPrintable(titlesOf(*m_boxes).join(", ")));
    } else {
        // The read's answer never comes; the next Reload, on a relay that answers at once,
        // costs its own time and one question to put the link back in step.
        dev.faults().inOrder = true;
        bool lost = false;
        QObject::connect(&dev, &DeviceEmulator::requestReceived, &dev, [&](quint8) {
            if (!lost && askOf(dev.requests().last()) == Ask::ReadAll) {
                lost = true;
                dev.faultResponseFrame(DeviceEmulator::FrameFault::Lost, 0);
            }
        });
        action(*s.window, "actionReload")->trigger();
        QVERIFY(s.page);
        QVERIFY(lost);
        QVERIFY(!status->currentMessage().contains("has succeeded"));
        QElapsedTimer clock;
        clock.start();
        action(*s.window, "actionReload")->trigger();
        const qint64 spent = clock.elapsed();
        QVERIFY(s.page);
        QVERIFY2(status->currentMessage().contains("has succeeded"), qPrintable(status->currentMessage()));
        // Well under one wait of the read: no wait stands in for the lost answer.
        QVERIFY2(spent < qint64(DeviceExchange::scaledWait(2000)), qPrintable(QString::number(spent)));
        QVERIFY(s.page->knowsDevice());
    }
    untouchedApplyChangesNothing(*s.window, s.rig);
}

// ---- A configuration answered in continuation frames ----------------------------------

namespace {
// The relay with a 12-byte buffer: it answers in continuation frames of 6 data bytes, its
// configuration in three.
void fillChunkedRelay(EmulatedDevice &dev)
{
    StillRelay::fill(dev);
    dev.setBufferSize(12);
    dev.setContinuationSize(6);
}

// The relay answering in continuation frames of 7 data bytes, which end between its
// entries: a frame sent twice only repeats entries, with nothing else wrong in the answer.
void fillRelayInWholeEntries(EmulatedDevice &dev)
{
    StillRelay::fill(dev);
    dev.setBufferSize(14);
    dev.setContinuationSize(7);
}

// What happens to one continuation frame of the read's answer. Stopped: its header comes
// in time, its data (the identity answer's frames) only after twice the wait; LateStopped:
// its header comes after twice the wait and its data a quarter of a wait later, so that
// the step-back reads that frame whole.
enum class FrameCase { Lost, Cut, LateInside, LatePast, Twice, Stopped, LateStopped, TwiceWhole };
const char *frameCaseName(FrameCase c)
{
    static const char *const names[] = {
        "lost", "cut", "late inside its wait", "late past its wait", "sent twice",
        "stopped after its header, its data the identity answer",
        "late, stopped after its header, its data the identity answer",
        "sent twice in whole entries"};
    return names[int(c)];
}

// The identity answer's frames as the device sends them.
QByteArray identityAnswerBytes(const EmulatedDevice &dev)
{
    QByteArray bytes;
    for (const DeviceEmulator::Frame &f : dev.acceptedAnswer(dev.identity()))
        bytes += DeviceEmulator::encodeFrame(dev.linkType(), f.status, f.payload);
    return bytes;
}

// Answers the configuration read about to be answered itself: its frames before `frame`,
// then that frame's header `headerMs` from now and, `pauseMs` after it, its data: the
// identity answer. Nothing of the answer comes after it.
void stopAfterHeader(EmulatedDevice &dev, int frame, int headerMs, int pauseMs)
{
    const QList<DeviceEmulator::Frame> frames = dev.acceptedAnswer(dev.encodeStore());
    const QByteArray stopped = DeviceEmulator::encodeFrame(dev.linkType(), 2, identityAnswerBytes(dev));
    const auto sendAt = [&dev](const QByteArray &bytes, int delayMs) {
        const int usual = dev.faults().delayMs;
        dev.faults().delayMs = usual + delayMs;
        dev.sendRaw(bytes);
        dev.faults().delayMs = usual;
    };
    dev.silenceRequest(0);
    for (int i = 0; i < frame; ++i)
        sendAt(DeviceEmulator::encodeFrame(dev.linkType(), frames.at(i).status, frames.at(i).payload), 0);
    sendAt(stopped.left(4), headerMs);
    sendAt(stopped.mid(4), headerMs + pauseMs);
}

// A page that says it read the relay shows what the relay holds; one that says the read
// failed knows nothing of it.
void wordMatchesDevice(OrqObject *page, const EmulatedDevice &dev, const ModalHelper &boxes)
{
    const QString status = page->statusBar()->currentMessage();
    if (status.contains("has succeeded")) {
        for (quint8 id : dev.paramIds())
            QVERIFY2(page->knowsParam(id), qPrintable(QString::number(id)));
        const QByteArray deadTime = dev.param(29);
        QCOMPARE(page->findChild<QSpinBox *>("deadTimeSpinBox")->value(),
                 int(quint8(deadTime[0]) | quint8(deadTime[1]) << 8));
    } else {
        QVERIFY2(status.contains("has failed"), qPrintable(status));
        QVERIFY(!page->knowsDevice());
        QVERIFY(titlesOf(boxes).contains("Load configuration failed !")
                || boxes.texts().contains(DeviceExchange::outOfStepText()));
    }
}
// The next Reload reads the relay: the link is back in step.
void reloadReadsDevice(Session &s, ModalHelper &boxes)
{
    action(*s.window, "actionReload")->trigger();
    QVERIFY(s.page);
    QVERIFY(s.rig.settle());
    QVERIFY2(s.page->statusBar()->currentMessage().contains("has succeeded"),
             qPrintable(s.page->statusBar()->currentMessage()));
    wordMatchesDevice(s.page, s.rig.dev, boxes);
}
}

void TestBackToBack::continuationFrames_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("defaults");
    QTest::addColumn<int>("frame"); // -1: none
    QTest::addColumn<int>("frameCase");
    static int ordinal = 0;
    bool any = false;
    for (Road road : {Road::Hid, Road::Ble, Road::Serial}) {
        for (bool defaults : {false, true}) {
            for (int frame = -1; frame < 3; ++frame) {
                for (FrameCase c : {FrameCase::Lost, FrameCase::Cut, FrameCase::LateInside,
                                    FrameCase::LatePast, FrameCase::Twice, FrameCase::Stopped,
                                    FrameCase::LateStopped, FrameCase::TwiceWhole}) {
                    if (frame < 0 && c != FrameCase::Lost)
                        continue;
                    // The last frame sent twice is the "sent twice" row's.
                    if (c == FrameCase::TwiceWhole && frame == 2)
                        continue;
                    if (!inShard(ordinal++))
                        continue;
                    any = true;
                    QTest::addRow("%s, %s, %s", roadName(road),
                                  defaults ? "default configuration" : "reload",
                                  frame < 0 ? "clean"
                                            : qPrintable(QStringLiteral("frame %1 %2").arg(frame).arg(
                                                  frameCaseName(c))))
                        << int(road) << -1 << int(Fault::None) << defaults << frame << int(c);
                }
            }
        }
    }
    if (!any)
        QSKIP("no row in this shard");
}

// Reload, or Default configuration and its read-back, on a relay that answers its
// configuration in three continuation frames, each in turn lost, cut, late, sent twice or
// stopped after its header with the identity answer as its data: the window says it read
// the relay only when it shows what the relay holds, an Apply with no edit changes nothing,
// and the next Reload reads the relay (the step-back takes no frame inside another's data
// for its answer).
void TestBackToBack::continuationFrames()
{
    QFETCH(bool, defaults);
    QFETCH(int, frame);
    QFETCH(int, frameCase);
    const FrameCase c = FrameCase(frameCase);
    Session s(c == FrameCase::TwiceWhole ? fillRelayInWholeEntries : fillChunkedRelay);
    QVERIFY(s.open());
    EmulatedDevice &dev = s.rig.dev;
    QCOMPARE(dev.acceptedAnswer(dev.encodeStore()).size(), 3);
    if (c == FrameCase::TwiceWhole) {
        // Frames 0 and 1 end between entries; no system parameter, no byte outside an
        // entry: sent twice, they break only the rule that nothing comes twice.
        QCOMPARE(dev.encodeStore(), hex("0307c403000102 0b010e015c1e00 5d2c01"));
    }
    const QString held = storeText(dev);
    const QString restored = markOtherDefaults(dev);
    QVERIFY(!restored.isEmpty());
    m_boxes->clear();

    bool hit = false;
    QObject::connect(&dev, &DeviceEmulator::requestReceived, &dev, [&](quint8) {
        if (hit || frame < 0 || askOf(dev.requests().last()) != Ask::ReadAll)
            return;
        hit = true;
        const int wait = int(DeviceExchange::scaledWait(2000));
        switch (c) {
        case FrameCase::Lost: dev.faultResponseFrame(DeviceEmulator::FrameFault::Lost, frame); break;
        case FrameCase::Cut: dev.faultResponseFrame(DeviceEmulator::FrameFault::Cut, frame); break;
        case FrameCase::LateInside:
            dev.faultResponseFrame(DeviceEmulator::FrameFault::Late, frame, wait / 4);
            break;
        case FrameCase::LatePast:
            // Past its wait even when a loaded machine reads the frame before it late.
            dev.faultResponseFrame(DeviceEmulator::FrameFault::Late, frame, wait * 2);
            break;
        case FrameCase::Twice:
        case FrameCase::TwiceWhole:
            dev.faultResponseFrame(DeviceEmulator::FrameFault::Repeated, frame);
            break;
        case FrameCase::Stopped: stopAfterHeader(dev, frame, 0, wait * 2); break;
        case FrameCase::LateStopped: stopAfterHeader(dev, frame, wait * 2, wait / 4); break;
        }
    });
    action(*s.window, defaults ? "actionDefault" : "actionReload")->trigger();
    QVERIFY(s.page);
    QVERIFY(s.rig.settle());
    QCOMPARE(hit, frame >= 0);
    QCOMPARE(storeText(dev), defaults ? restored : held);
    wordMatchesDevice(s.page, dev, *m_boxes);
    // Only the last frame sent twice, or a frame late inside its wait, leaves the answer
    // whole; a timing on a loaded machine may still fail the latter.
    const bool whole = frame < 0 || (c == FrameCase::Twice && frame == 2);
    const bool succeeded = s.page->statusBar()->currentMessage().contains("has succeeded");
    if (c != FrameCase::LateInside)
        QCOMPARE(succeeded, whole);
    untouchedApplyChangesNothing(*s.window, s.rig);

    m_boxes->clear();
    reloadReadsDevice(s, *m_boxes);
}

void TestBackToBack::readNotOfTheDevice_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("after"); // what follows the relay's own entries
    const QList<QPair<const char *, QByteArray>> answers{
        {"keep-alive twice", hex("0300")},
        {"a chunk twice", hex("c403000909")},
        {"a system parameter", hex("0102")},
        {"an entry cut", hex("5c1e")}};
    static int ordinal = 0;
    bool any = false;
    for (Road road : {Road::Hid, Road::Ble, Road::Serial}) {
        for (const char *operation : {"reload", "default configuration", "batch tool"}) {
            // The batch tool serves USB HID devices.
            if (QByteArray(operation) == "batch tool" && road != Road::Hid)
                continue;
            for (const auto &answer : answers) {
                if (!inShard(ordinal++))
                    continue;
                any = true;
                QTest::addRow("%s, %s, %s", roadName(road), operation, answer.first)
                    << int(road) << -1 << int(Fault::None) << QString(operation) << answer.second;
            }
        }
    }
    if (!any)
        QSKIP("no row in this shard");
}

// A configuration read whose answer repeats an entry, holds a system parameter or stops
// inside an entry, answered in continuation frames: the read fails with the clear error,
// the page knows nothing of it, nothing is written, and the next read reads the relay.
void TestBackToBack::readNotOfTheDevice()
{
    QFETCH(int, road);
    QFETCH(QString, operation);
    QFETCH(QByteArray, after);
    const auto misread = std::make_shared<bool>(false);
    const auto answerOnce = [misread, after](EmulatedDevice &dev) {
        dev.setSysHandler(0x04, [&dev, misread, after](const QByteArray &args) {
            if (!args.isEmpty() || *misread)
                return EmulatedDevice::SysAnswer::ok(dev.encodeStore());
            *misread = true;
            return EmulatedDevice::SysAnswer::ok(dev.encodeStore() + after);
        });
    };

    if (operation == "batch tool") {
        Rig rig(Road(road), fillChunkedRelay);
        const QString before = storeText(rig.dev);
        const QStringList lines = serveWithBatchTool(rig, [&]() { answerOnce(rig.dev); });
        QCOMPARE(lines.size(), 1);
        QVERIFY(*misread);
        QVERIFY2(lines.first().endsWith(" - failed"), qPrintable(lines.first()));
        QCOMPARE(storeText(rig.dev), before);
        QVERIFY(rig.dev.writes().isEmpty());
        rig.unplug();
        QTRY_COMPARE(FakeHidBus::openHandles(), 0);
        return;
    }

    Session s(fillChunkedRelay);
    QVERIFY(s.open());
    EmulatedDevice &dev = s.rig.dev;
    const QString held = storeText(dev);
    const QString restored = markOtherDefaults(dev);
    QVERIFY(!restored.isEmpty());
    answerOnce(dev);
    m_boxes->clear();
    const bool defaults = operation == "default configuration";
    action(*s.window, defaults ? "actionDefault" : "actionReload")->trigger();
    QVERIFY(s.page);
    QVERIFY(s.rig.settle());
    QVERIFY(*misread);
    QCOMPARE(storeText(dev), defaults ? restored : held);
    QVERIFY2(s.page->statusBar()->currentMessage().contains("has failed"),
             qPrintable(s.page->statusBar()->currentMessage()));
    QVERIFY(titlesOf(*m_boxes).contains("Load configuration failed !"));
    QVERIFY(!s.page->knowsDevice());
    // The link is out of step: the next request is preceded by the question that puts it
    // back in step.
    QVERIFY(s.page->deviceExchange()->comm()->pairing().isOutOfStep());
    dev.clearWrites();
    untouchedApplyChangesNothing(*s.window, s.rig);
    QVERIFY(dev.writes().isEmpty());

    m_boxes->clear();
    reloadReadsDevice(s, *m_boxes);
}

// ---- A question that puts the link back in step, lost on its way ----------------------

namespace {
// Why the device leaves requests unanswered: it restores its defaults and starts again
// for a while after answering Default configuration, without leaving the bus; or it
// drops one read and then the identity question as damaged frames.
// Or: an Apply that changes the radio technology restarts it, and it is busy starting
// again; or it answers that restart and then drops a read. At the restart (or the
// restore) it may take another identity, as a radio module that changes technology does.
enum class Cause { RestartAfterDefaults, Damaged, RestartAfterTechnology, TechnologyThenReadLost };

const char *causeName(Cause cause)
{
    switch (cause) {
    case Cause::RestartAfterDefaults: return "restarting after defaults";
    case Cause::Damaged: return "read and question damaged";
    case Cause::RestartAfterTechnology: return "restarting after a change of technology";
    case Cause::TechnologyThenReadLost: return "technology changed, then a read lost";
    }
    return "";
}

bool isRestart(const DeviceEmulator::Request &r)
{
    OrqFrame restart;
    OrqParam command(1, QByteArray(1, '\x01'));
    restart.addParam(command);
    return r.command == 5 && r.payload == restart.data();
}

QComboBox *radioMode(OrqObject *page)
{
    return page->findChild<QComboBox *>(QStringLiteral("comboBoxRadioMode"));
}

// The sensor, whose radio module offers LoRaWAN and Sigfox.
void fillSwitchingSensor(EmulatedDevice &dev)
{
    fillSensor(dev);
    dev.setSub33Refused(true);
}

// The sensor's identity once it runs Sigfox: a 4-byte identifier.
const QByteArray SigfoxIdentity
    = EmulatedDevice::identityRecord(25, 0x230, 14, 0x0102, hex("0a0b0c0d"));

bool isIdentityQuestion(const DeviceEmulator::Request &r)
{
    return r.command == 5 && r.payload == DeviceExchange::identityRequestPayload();
}
}

void TestBackToBack::questionLostThenReload_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("cause");
    QTest::addColumn<bool>("newIdentity");
    static int ordinal = 0;
    bool any = false;
    for (Road road : {Road::Hid, Road::Ble, Road::Serial})
        for (Cause cause : {Cause::RestartAfterDefaults, Cause::Damaged,
                            Cause::RestartAfterTechnology, Cause::TechnologyThenReadLost})
            for (bool newIdentity : {false, true}) {
                if (newIdentity && cause == Cause::Damaged)
                    continue;
                if (!inShard(ordinal++))
                    continue;
                any = true;
                QTest::addRow("%s, %s%s", roadName(road), causeName(cause),
                              newIdentity ? ", then another identity" : "")
                    << int(road) << -1 << int(Fault::None) << int(cause) << newIdentity;
            }
    if (!any)
        QSKIP("no row in this shard");
}

// A climate sensor's page; the device leaves a read and then the question that puts the
// link back in step unanswered, or is busy restarting after Default configuration or a
// change of technology, and may come back with another identifier. Each Reload while it
// does says what to do; the first Reload once it answers again reads it and says so, and
// an Apply with no edit after it changes nothing on the device.
void TestBackToBack::questionLostThenReload()
{
    QFETCH(int, cause);
    QFETCH(bool, newIdentity);
    const Cause why = Cause(cause);
    const bool technology = why == Cause::RestartAfterTechnology || why == Cause::TechnologyThenReadLost;
    Session s(technology ? fillSwitchingSensor : fillSensor);
    QVERIFY(s.open());
    s.page->stopPoll();
    QVERIFY(s.rig.settle());
    EmulatedDevice &dev = s.rig.dev;
    QString expected = storeText(dev);
    // Whether the device leaves the request that just came unanswered.
    std::function<bool(const DeviceEmulator::Request &)> loses;
    int questions = 0;
    bool readDropped = false;
    // A restart lasts until two Reloads met it: the device counts the Reloads whose
    // requests it lost while restarting.
    const bool restart = why == Cause::RestartAfterDefaults || why == Cause::RestartAfterTechnology;
    bool busy = false;
    bool reloading = false;
    int reloadsMet = 0;
    bool metThisReload = false;
    const auto startsAgain = [&]() {
        if (newIdentity)
            dev.setIdentity(SigfoxIdentity);
    };
    const auto losesWhileBusy = [&]() {
        if (busy && reloading && !metThisReload) {
            metThisReload = true;
            ++reloadsMet;
        }
        return busy;
    };
    if (why == Cause::RestartAfterDefaults) {
        expected = markOtherDefaults(dev);
        QVERIFY(!expected.isEmpty());
        loses = [&](const DeviceEmulator::Request &r) {
            if (askOf(r) == Ask::Defaults) {
                startsAgain();
                busy = true;
                return false;
            }
            return losesWhileBusy();
        };
    } else if (why == Cause::RestartAfterTechnology) {
        // The device restarts, and the restart's own answer is lost with the rest while it
        // starts again.
        loses = [&](const DeviceEmulator::Request &r) {
            if (isRestart(r)) {
                dev.handler(5)(r);
                startsAgain();
                busy = true;
            }
            return losesWhileBusy();
        };
    } else if (why == Cause::TechnologyThenReadLost) {
        loses = [&](const DeviceEmulator::Request &r) {
            if (isRestart(r))
                startsAgain();
            if (askOf(r) == Ask::ReadAll && dev.restartCount() > 0 && !readDropped) {
                readDropped = true;
                return true;
            }
            return false;
        };
    } else {
        loses = [&](const DeviceEmulator::Request &r) {
            if (askOf(r) == Ask::ReadAll && !readDropped) {
                readDropped = true;
                return true;
            }
            return isIdentityQuestion(r) && ++questions == 1;
        };
    }
    QObject::connect(&dev, &DeviceEmulator::requestReceived, &dev,
                     [&](quint8) { dev.faults().silent = loses(dev.requests().last()); });

    QStatusBar *status = s.page->statusBar();
    if (why == Cause::RestartAfterDefaults) {
        action(*s.window, "actionDefault")->trigger();
        QVERIFY(s.page);
        QVERIFY2(status->currentMessage().contains("has failed"), qPrintable(status->currentMessage()));
    }
    if (technology) {
        QComboBox *mode = radioMode(s.page);
        QVERIFY(mode);
        const int sigfox = mode->findText(QStringLiteral("Sigfox"));
        QVERIFY(sigfox >= 0);
        // What the user set: Sigfox, and nothing else.
        expected = storeTextWith(dev, 5, hex("00"));
        mode->setCurrentIndex(sigfox);
        action(*s.window, "actionApply")->trigger();
        QVERIFY(s.page);
        QCOMPARE(dev.restartCount(), 1);
        QCOMPARE(storeText(dev), expected);
    }
    // Reloads while the device leaves its questions unanswered.
    int failed = 0;
    for (;;) {
        bool quiet = !busy;
        if (why == Cause::Damaged)
            quiet = questions >= 1;
        else if (why == Cause::TechnologyThenReadLost)
            quiet = readDropped;
        if (quiet)
            break;
        QVERIFY(failed < 20);
        m_boxes->clear();
        reloading = true;
        metThisReload = false;
        action(*s.window, "actionReload")->trigger();
        reloading = false;
        QVERIFY(s.page);
        if (restart) {
            QVERIFY(metThisReload);
            // Started again, it answers everything at once.
            busy = reloadsMet < 2;
        }
        QVERIFY2(status->currentMessage().contains("has failed"), qPrintable(status->currentMessage()));
        const QStringList texts = m_boxes->texts();
        QVERIFY2(texts.size() == 1, qPrintable(texts.join(" | ")));
        // The read the device drops fails as a read; every other Reload as a question.
        const bool readLost = failed == 0
            && (why == Cause::Damaged || why == Cause::TechnologyThenReadLost);
        QVERIFY2(texts.first() == DeviceExchange::outOfStepText(true) || readLost,
                 qPrintable(texts.join(" | ")));
        ++failed;
    }
    QVERIFY(failed > 0);
    // The device answers everything at once from now on: the first Reload reads it.
    const int before = dev.requests().size();
    m_boxes->clear();
    action(*s.window, "actionReload")->trigger();
    QVERIFY(s.page);
    QVERIFY2(status->currentMessage().contains("has succeeded"),
             qPrintable(status->currentMessage() + " | " + m_boxes->texts().join(" | ")));
    QVERIFY(m_boxes->texts().isEmpty());
    QVERIFY(dev.requests().size() > before);
    QVERIFY(s.page->knowsDevice());
    QVERIFY(s.rig.settle());
    QCOMPARE(storeText(dev), expected);
    if (technology)
        QCOMPARE(radioMode(s.page)->currentText(), QStringLiteral("Sigfox"));
    // The link knows the device as it answers now.
    QCOMPARE(s.page->deviceExchange()->comm()->pairing().identityAnswer(),
             DeviceEmulator::encodeFrame(dev.linkType(), 1, QByteArray(1, '\x06') + dev.identity()));
    untouchedApplyChangesNothing(*s.window, s.rig);
    QVERIFY2(status->currentMessage().contains("has succeeded"), qPrintable(status->currentMessage()));
    QCOMPARE(dev.restartCount(), technology ? 1 : 0);
}

void TestBackToBack::otherModelAnswers_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("fault");
    static int ordinal = 0;
    if (!inShard(ordinal++))
        QSKIP("no row in this shard");
    QTest::addRow("serial") << int(Road::Serial) << -1 << int(Fault::None);
}

namespace {
// What the page's value controls show.
QStringList shownValues(const QWidget *page)
{
    QStringList shown;
    for (const auto *box : page->findChildren<QAbstractSpinBox *>())
        shown << box->objectName() + "=" + box->text();
    for (const auto *combo : page->findChildren<QComboBox *>())
        shown << combo->objectName() + "=" + combo->currentText();
    return shown;
}
}

// A serial adapter stays plugged while the sensor behind it, a clock adjustment's answer
// owed, is swapped for a device of another model. The page still knows what its sensor
// holds, so its Apply goes as far as the link, which asks who answers first: no Reload
// shows a value of the other device, no Apply writes to it, and each says that another
// device answers and to reconnect.
void TestBackToBack::otherModelAnswers()
{
    Session s(fillSensor);
    QVERIFY(s.open());
    s.page->stopPoll();
    QVERIFY(s.rig.settle());
    EmulatedDevice &dev = s.rig.dev;
    const QStringList shown = shownValues(s.page);
    // A clock adjustment whose answer is lost: meanwhile another device takes the sensor's
    // place, a pulse counter, every value of its own.
    dev.silenceRequest(0);
    bool swapped = false;
    QObject::connect(&dev, &DeviceEmulator::requestReceived, &dev, [&](quint8) {
        if (swapped)
            return;
        swapped = true;
        dev.setIdentity(EmulatedDevice::identityRecord(33, 0x100, 14, 0x0102,
                                                       hex("1112131415161718")));
        for (quint8 id : dev.paramIds())
            dev.setParam(id, QByteArray(dev.param(id).size(), '\x07'));
    });
    auto *adjust = s.page->findChild<QPushButton *>("adjsutButton");
    QVERIFY(adjust);
    adjust->click();
    QVERIFY(s.page);
    QVERIFY(swapped);
    QVERIFY(s.rig.settle());
    QVERIFY(s.page->deviceExchange()->comm()->pairing().isOutOfStep());
    QVERIFY(s.page->knowsDevice());
    const QString held = storeText(dev);
    dev.clearWrites();
    // Applies first: a Reload that fails leaves the page knowing nothing, and an Apply then
    // stops at the page.
    for (const char *name : {"actionApply", "actionApply", "actionReload"}) {
        QVERIFY(s.page->knowsDevice() || QByteArray(name) == "actionReload");
        m_boxes->clear();
        const auto questionsSoFar = [&dev]() {
            return std::count_if(dev.requests().cbegin(), dev.requests().cend(),
                                 isIdentityQuestion);
        };
        const auto questionsBefore = questionsSoFar();
        action(*s.window, name)->trigger();
        QVERIFY(s.page);
        QVERIFY(s.rig.settle());
        // Each went as far as the link: it asked who answers.
        QVERIFY2(questionsSoFar() > questionsBefore, name);
        QVERIFY2(m_boxes->texts().contains(DeviceExchange::otherDeviceText()),
                 qPrintable(QString::fromLatin1(name) + ": " + m_boxes->texts().join(" | ")));
        QVERIFY2(s.page->statusBar()->currentMessage().contains("has failed"),
                 qPrintable(s.page->statusBar()->currentMessage()));
        QVERIFY(dev.writes().isEmpty());
        QCOMPARE(storeText(dev), held);
        QCOMPARE(shownValues(s.page), shown);
    }
}

QTEST_MAIN(TestBackToBack)
#include "tst_backtoback.moc"
