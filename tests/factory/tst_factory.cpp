#include <QtTest>

#include <QBluetoothLocalDevice>
#include <QPushButton>
#include <QSerialPortInfo>
#include <memory>

#include "app/MainWindow.h"
#include "catalogue/OrqFactory.h"
#include "catalogue/OrqList.h"
#include "device/OrqObject.h"
#include "link/CommSerial.h"
#include "link/CommUsbHid.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorPty.h"
#include "support/FakeDeviceWatch.h"
#include "support/FakeBleBackend.h"
#include "support/FakeHidBus.h"
#include "support/HidEmulatorDevice.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"

// The page factories: which page a device or an identity gets, over each link.
class TestFactory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void offlineEveryRow_data();
    void offlineEveryRow();
    void offlineIdentities_data();
    void offlineIdentities();
    void offlineUnnamedModelsGetNoPage();

    void liveIdentities_data();
    void liveIdentities();
    void secondIdentificationFails_data();
    void secondIdentificationFails();
    void nothingPluggedFailsFast();
    void realPortsAndAdapterFailFast();
    void deviceListsReadOnChange_data();
    void deviceListsReadOnChange();
    void pollSeesReportedDevicesWithinOneTick();
    void idleTicksAreQuiet();

    void hidProbeCount();
    void hidLinkStaysWithThePage();
    void serialFlag();
    void bleThreeAttempts_data();
    void bleThreeAttempts();
    void bleRecoversOnALaterAttempt();
    void nestedCallsFindNoDevice();

private:
    enum Road { Hid, Serial, Ble };
    // Plugs the emulated device in on one road; HID under `pair` (0 to 2).
    bool plug(Road road, int pair = 0);
    OrqObject *connect(Road road, bool *flag);

    EmulatedDevice *dev = nullptr;
    HidEmulatorDevice *hid = nullptr;
    EmulatorPty *pty = nullptr;
    QPointer<FakeBleBackend> fake;
    FakeBleBackend::Behaviour bleBehaviour;
    int bleLinks = 0;
    int bleConnections = 0;
    ModalHelper *boxes = nullptr;
};

static const char appName[] = "Test Configurator";
static const char appVersion[] = "5.6.4";
static const QByteArray identifier = QByteArray::fromHex("0102030405060708");
static const char bleAddress[] = "C0:FF:EE:00:00:01";

struct HidPair
{
    quint16 vendor;
    quint16 product;
};
static const HidPair hidPairs[] = {{0x04D8, 0x0240}, {0x0483, 0xA236}, {0x0403, 0x6015}};

// The page class of every model number that has catalogue rows.
static QString classOf(int orqType)
{
    static const QMap<int, QString> table{
        {3, "OrqPyraxD"},     {6, "OrqRailMod"},    {8, "OrqZenta"},      {9, "OrqRailDio16"},
        {11, "OrqRailDio16"}, {12, "OrqRailDio16"}, {13, "OrqRailDio16"}, {14, "OrqRailDio16"},
        {15, "OrqRailDio16"}, {17, "OrqRailDio16"}, {16, "OrqNivo"},      {18, "OrqPyraxP"},
        {19, "OrqNudra4"},    {21, "OrqKrion"},     {22, "OrqZentaAir"},  {24, "OrqHUMO"},
        {25, "OrqZentaX"},    {26, "OrqBaryx"},     {28, "OrqGREX"},      {29, "OrqMano"},
        {30, "OrqRailHub"},   {31, "OrqNudra1"},    {32, "OrqOmnix"},     {96, "OrqOmnix"},
        {33, "OrqRailModV2"}, {34, "OrqTherv"},     {35, "OrqZENTAB"},    {37, "OrqBativ"},
        {38, "OrqHopr"},      {39, "OrqVIZO"},      {40, "OrqQuiro"},     {41, "OrqAgrel"},
    };
    return table.value(orqType);
}

// Another kind of HID device (a keyboard): it keeps the system's list from being empty.
class OtherHidDevice : public FakeHidDevice
{
public:
    OtherHidDevice() : FakeHidDevice(0x046D, 0xC31C) {}

protected:
    int outputReport(const QByteArray &) override { return -1; }
};

static QString className(const QObject *o)
{
    return o ? QString::fromLatin1(o->metaObject()->className()) : QString();
}

static QString usbUnknownText(const QString &title)
{
    return QStringLiteral("The device connected is no recognized of '%1' in version %2. There is "
                          "probably a newer version.\nPlease, disconnect your ORQ and upgrade you "
                          "version!\n\n%3")
        .arg(appName, appVersion, title);
}

static QString bleUnknownText(const QString &title)
{
    return QStringLiteral("The device connected is not recognized in the current version of this "
                          "software (version %1). There is probably a newer version available.\n"
                          "Please, disconnect your ORQ and update this software!\n\n%2")
        .arg(appVersion, title);
}

static QString titleOf(int orqType, int orqSubType, int orqRev, int nebType, int nebRev)
{
    return OrqObject::buildTitle(quint32(orqType), quint32(orqSubType), orqRev, quint32(nebType),
                                 nebRev, identifier);
}

// The factory hands each page what the catalogue says of its device: the fields of a
// row of its own model, sub-type and radio module (model 96 offered offline as 32), or
// of the lookup's row when its sub-type has none.
static void compareCatalogue(const OrqObject *page)
{
    const OrqList *list = OrqList::instance();
    const quint32 type = quint32(page->orqType());
    const quint32 neb = quint32(page->nebType());
    QVERIFY(!page->description().isEmpty());
    bool own = false;
    bool same = false;
    for (int r = 0; r < list->count(); ++r) {
        const bool model = list->orqTypeAt(r) == type
                           || (page->isOffline() && type == 32 && list->orqTypeAt(r) == 96);
        if (!model || list->orqSubTypeAt(r) != quint32(page->orqSubType()) || list->nebTypeAt(r) != neb)
            continue;
        own = true;
        same = same
               || (page->description() == list->descriptionAt(r) && page->imagePath() == list->imageAt(r)
                   && page->catalogueEntry().defaultConfig == list->defaultConfigAt(r));
    }
    if (own) {
        QVERIFY(same);
        return;
    }
    QCOMPARE(page->description(), list->description(type, page->orqRev(), neb));
    QCOMPARE(page->imagePath(), list->image(type, page->orqRev(), neb));
    QCOMPARE(page->catalogueEntry().defaultConfig, list->defaultConfig(type, page->orqRev(), neb));
}

static int pagesAlive()
{
    int n = 0;
    for (QWidget *w : QApplication::allWidgets())
        n += qobject_cast<OrqObject *>(w) ? 1 : 0;
    return n;
}

// Identity answers of a device, one per identity request, in a cycle; an empty
// record is refused.
static void scriptIdentities(EmulatedDevice *dev, const QList<QByteArray> &records)
{
    auto count = std::make_shared<int>(0);
    dev->setSysHandler(2, [count, records](const QByteArray &) {
        const QByteArray r = records.at(*count % records.size());
        ++*count;
        return r.isEmpty() ? EmulatedDevice::SysAnswer::refuse(4) : EmulatedDevice::SysAnswer::ok(r);
    });
}

void TestFactory::initTestCase()
{
    QCoreApplication::setApplicationName(appName);
    QCoreApplication::setApplicationVersion(appVersion);
    // Hundreds of identifications: their link and protocol traces would drown the report.
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*.debug=false"));
    QVERIFY(OrqList::instance()->count() > 0);
}

void TestFactory::init()
{
    dev = new EmulatedDevice('u');
    // Live pages read their measurements once as they are built; a device that left
    // them unanswered would be dropped as silent.
    for (quint8 command = 20; command <= 34; ++command)
        dev->setLiveValue(command, QByteArray(2, '\0'));
    // The multi-input node asks which sensors it has as it is built.
    dev->setLiveValue(28, QByteArray(1, '\0'));
    boxes = new ModalHelper;
    bleBehaviour = FakeBleBackend().behaviour();
    bleLinks = 0;
    bleConnections = 0;
    setBleBackendMaker([this]() {
        auto *f = new FakeBleBackend;
        f->behaviour() = bleBehaviour;
        f->attach(dev);
        QObject::connect(f, &BleBackend::stateChanged, f, [this](QLowEnergyController::ControllerState s) {
            bleConnections += s == QLowEnergyController::ConnectedState ? 1 : 0;
        });
        fake = f;
        ++bleLinks;
        return f;
    });
    setSerialPortNameProvider([this]() { return pty ? pty->slaveName() : QString(); });
    // Nothing plugged: the HID probe count starts from 0.
    bool flag = true;
    QVERIFY(!connectUsbHid(nullptr, &flag));
    QVERIFY(!flag);
}

void TestFactory::cleanup()
{
    setBleBackendMaker(nullptr);
    setSerialPortNameProvider(nullptr);
    delete boxes;
    delete hid;
    hid = nullptr;
    delete pty;
    pty = nullptr;
    delete dev;
    // Back to reading the device lists on every look, the fake bus telling of its plugs.
    DeviceWatch::install(nullptr);
    FakeHidBus::setAnnouncesChanges(true);
    QCOMPARE(FakeHidBus::openHandles(), 0);
    QCOMPARE(pagesAlive(), 0);
}

bool TestFactory::plug(Road road, int pair)
{
    switch (road) {
    case Hid:
        hid = new HidEmulatorDevice(dev, hidPairs[pair].vendor, hidPairs[pair].product);
        return true;
    case Serial:
        pty = new EmulatorPty(dev);
        return pty->isValid();
    case Ble:
        dev->setLinkType('b');
        return true;
    }
    return false;
}

OrqObject *TestFactory::connect(Road road, bool *flag)
{
    switch (road) {
    case Hid:
        return connectUsbHid(nullptr, flag);
    case Serial:
        return connectSerial(nullptr, flag);
    case Ble:
        return connectBle(QString::fromLatin1(bleAddress), flag, nullptr);
    }
    return nullptr;
}

// ---- Device lists ------------------------------------------------------------------

void TestFactory::deviceListsReadOnChange_data()
{
    QTest::addColumn<bool>("watched");
    QTest::addColumn<bool>("reportEachLook");
    QTest::addColumn<bool>("keyboard"); // another HID device is listed
    QTest::addColumn<int>("lists");

    // Four looks of the HID factory, three identifier pairs each; one look at the
    // system's reports serves the three.
    QTest::newRow("nothing reports changes: listed on every lookup") << false << false << true << 12;
    QTest::newRow("quiet system: listed once") << true << false << true << 1;
    QTest::newRow("a change before each look: listed once a look") << true << true << true << 4;
    // The library says the same when it could not read the list.
    QTest::newRow("quiet system, nothing listed: listed once a look") << true << false << false << 4;
}

void TestFactory::deviceListsReadOnChange()
{
    QFETCH(bool, watched);
    QFETCH(bool, reportEachLook);
    QFETCH(bool, keyboard);
    QFETCH(int, lists);

    std::unique_ptr<OtherHidDevice> other(keyboard ? new OtherHidDevice : nullptr);
    FakeDeviceWatch *watch = watched ? FakeDeviceWatch::install() : nullptr;
    if (!watched)
        DeviceWatch::install(nullptr);
    FakeHidBus::resetCounters();
    for (int look = 0; look < 4; ++look) {
        if (watch && reportEachLook)
            watch->report();
        bool flag = true;
        QVERIFY(!connectUsbHid(nullptr, &flag));
        QVERIFY(!flag);
    }
    QCOMPARE(FakeHidBus::enumerateCalls(), lists);
    QCOMPARE(FakeHidBus::openCalls(), 0);
    if (watch)
        QCOMPARE(watch->looks(), 4);
}

void TestFactory::pollSeesReportedDevicesWithinOneTick()
{
    SettingsSandbox settings;
    OtherHidDevice keyboard;
    FakeDeviceWatch *watch = FakeDeviceWatch::install();
    // Only the watch tells of plugs, as udev would.
    FakeHidBus::setAnnouncesChanges(false);
    dev->setIdentity(25, 0x200, 14, 0x210, identifier);

    MainWindow::Factories factories;
    factories.updateUrl = QStringLiteral("http://127.0.0.1:1/updates.json");
    std::unique_ptr<MainWindow> window(new MainWindow(nullptr, factories));
    FakeHidBus::resetCounters();
    window->on_orqManager();
    QCOMPARE(FakeHidBus::enumerateCalls(), 1);
    // Every identifier of both generations and the serial ports: one look a tick.
    const int looks = watch->looks();
    for (int tick = 0; tick < 5; ++tick)
        window->on_orqManager();
    QCOMPARE(watch->looks(), looks + 5);
    QCOMPARE(FakeHidBus::enumerateCalls(), 1);
    QCOMPARE(FakeHidBus::openCalls(), 0);
    // No old device: the old generation's window is not built to find that out.
    QVERIFY(!window->oldGenerationWindow());

    // A device the system has not reported yet is not looked for.
    QVERIFY(plug(Hid));
    window->on_orqManager();
    QVERIFY(!window->currentPage());

    watch->report();
    window->on_orqManager();
    QCOMPARE(className(window->currentPage()), QString("OrqZentaX"));
    QCOMPARE(FakeHidBus::enumerateCalls(), 2);
    // While the page is open its link asks whether its device is still listed: one
    // look at the system's reports a tick, the list is not read again.
    const int looksWithPage = watch->looks();
    for (int tick = 0; tick < 5; ++tick)
        window->on_orqManager();
    QVERIFY(window->currentPage());
    QCOMPARE(watch->looks(), looksWithPage + 5);
    QCOMPARE(FakeHidBus::enumerateCalls(), 2);

    // Leaving is seen by the page's own link on the next tick, report or not.
    hid->unplug();
    window->on_orqManager();
    QVERIFY(!window->currentPage());
    QCOMPARE(className(window->centralWidget()), QString("WdgMain"));

    watch->report();
    window->on_orqManager();
    window->on_orqManager();
    QVERIFY(!window->currentPage());
    QCOMPARE(FakeHidBus::enumerateCalls(), 3);

    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {
QStringList caught;
QtMessageHandler chained = nullptr;
void catchMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    caught << QStringLiteral("%1: %2").arg(QLatin1String(context.category), text);
    chained(type, context, text);
}
} // namespace

// Left on the start page with nothing plugged, the tool prints nothing; with debug
// output turned on, each absent device is told once, and again once it came and went.
void TestFactory::idleTicksAreQuiet()
{
    SettingsSandbox settings;
    MainWindow::Factories factories;
    factories.updateUrl = QStringLiteral("http://127.0.0.1:1/updates.json");
    std::unique_ptr<MainWindow> window(new MainWindow(nullptr, factories));
    caught.clear();
    chained = qInstallMessageHandler(catchMessage);
    const auto restore = qScopeGuard([] {
        qInstallMessageHandler(chained);
        QLoggingCategory::setFilterRules(QStringLiteral("orq.*.debug=false"));
    });

    // The categories' own default, as a user starting the tool gets it.
    QLoggingCategory::setFilterRules(QString());
    for (int tick = 0; tick < 4; ++tick)
        window->on_orqManager();
    QCOMPARE(caught, QStringList());

    QLoggingCategory::setFilterRules(QStringLiteral("orq.*.debug=true"));
    for (int tick = 0; tick < 4; ++tick)
        window->on_orqManager();
    const QString absent = QStringLiteral("orq.link: No HID device 4d8 240");
    QVERIFY2(caught.count(absent) <= 1, qPrintable(caught.join('\n')));
    QVERIFY2(caught.removeDuplicates() == 0, qPrintable(caught.join('\n')));

    // Found, then gone: the absence is news again, once.
    QVERIFY(plug(Hid, 0));
    CommUsbHid link;
    QVERIFY(link.open(hidPairs[0].vendor, hidPairs[0].product));
    link.close();
    delete hid;
    hid = nullptr;
    caught.clear();
    for (int tick = 0; tick < 4; ++tick)
        window->on_orqManager();
    QCOMPARE(caught.count(absent), 1);
    QVERIFY2(caught.removeDuplicates() == 0, qPrintable(caught.join('\n')));

    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- Offline ---------------------------------------------------------------------

void TestFactory::offlineEveryRow_data()
{
    QTest::addColumn<int>("orqType");
    QTest::addColumn<int>("orqSubType");
    QTest::addColumn<int>("minRev");
    QTest::addColumn<int>("nebType");

    const OrqList *list = OrqList::instance();
    for (int i = 0; i < list->count(); ++i)
        QTest::addRow("row %d: %u/%u/0x%x/%u", i, list->orqTypeAt(i), list->orqSubTypeAt(i),
                      list->minRevAt(i), list->nebTypeAt(i))
            << int(list->orqTypeAt(i)) << int(list->orqSubTypeAt(i)) << list->minRevAt(i)
            << int(list->nebTypeAt(i));
}

void TestFactory::offlineEveryRow()
{
    QFETCH(int, orqType);
    QFETCH(int, orqSubType);
    QFETCH(int, minRev);
    QFETCH(int, nebType);

    // Model 96 exists offline only as model 32.
    const int asType = orqType == 96 ? 32 : orqType;
    QWidget parent;
    for (int rev : {minRev, minRev + 0x10}) {
        std::unique_ptr<OrqObject> page(createOfflinePage(&parent, quint32(asType),
                                                          quint32(orqSubType), quint32(rev),
                                                          quint32(nebType)));
        QVERIFY(page);
        QCOMPARE(className(page.get()), classOf(orqType));
        QCOMPARE(page->parentWidget(), &parent);
        QVERIFY(page->isOffline());
        QCOMPARE(page->orqType(), asType);
        QCOMPARE(page->orqSubType(), orqSubType);
        QCOMPARE(page->orqRev(), rev);
        QCOMPARE(page->nebType(), nebType);
        compareCatalogue(page.get());
    }
    if (orqType == 96)
        QVERIFY(!createOfflinePage(&parent, 96, quint32(orqSubType), quint32(minRev),
                                   quint32(nebType)));
    QCOMPARE(boxes->count(), 0);
}

void TestFactory::offlineIdentities_data()
{
    QTest::addColumn<quint32>("orqType");
    QTest::addColumn<quint32>("orqSubType");
    QTest::addColumn<quint32>("orqRev");
    QTest::addColumn<quint32>("nebType");
    QTest::addColumn<QString>("page");

    QTest::newRow("32/4 is a multi-sensor") << 32u << 4u << 0x200u << 14u << "OrqOmnix";
    QTest::newRow("32/5") << 32u << 5u << 0x200u << 14u << "OrqOmnix";
    QTest::newRow("32/3 below the row of 96") << 32u << 3u << 0x110u << 14u << "OrqOmnix";
    QTest::newRow("96 has no offline page") << 96u << 4u << 0x200u << 14u << "";
    QTest::newRow("32/4 below its lowest revision") << 32u << 4u << 0x1FFu << 14u << "";
    QTest::newRow("32/6 sub-type of no row") << 32u << 6u << 0x200u << 14u << "";
    QTest::newRow("sub-type on a model without") << 25u << 1u << 0x200u << 14u << "";
    QTest::newRow("25 from its revision") << 25u << 0u << 0x200u << 14u << "OrqZentaX";
    QTest::newRow("25 above its last row") << 25u << 0u << 0x500u << 14u << "OrqZentaX";
    QTest::newRow("25 below its revision") << 25u << 0u << 0x1FFu << 14u << "";
    QTest::newRow("25 on a radio module of no row") << 25u << 0u << 0x200u << 6u << "";
    QTest::newRow("27 has no row") << 27u << 0u << 0x100u << 5u << "";
    // Revisions compare as signed numbers: a huge value from a file is not accepted.
    QTest::newRow("revision with the sign bit") << 25u << 0u << 0xFFFFFFFFu << 14u << "";
}

void TestFactory::offlineIdentities()
{
    QFETCH(quint32, orqType);
    QFETCH(quint32, orqSubType);
    QFETCH(quint32, orqRev);
    QFETCH(quint32, nebType);
    QFETCH(QString, page);

    std::unique_ptr<OrqObject> built(createOfflinePage(nullptr, orqType, orqSubType, orqRev, nebType));
    QCOMPARE(className(built.get()), page);
    if (built) {
        QCOMPARE(built->orqType(), int(orqType));
        QCOMPARE(built->orqSubType(), int(orqSubType));
        QCOMPARE(built->orqRev(), int(orqRev));
        QCOMPARE(built->nebType(), int(nebType));
    }
}

void TestFactory::offlineUnnamedModelsGetNoPage()
{
    const OrqList *list = OrqList::instance();
    QSet<quint32> named;
    for (int i = 0; i < list->count(); ++i)
        named.insert(list->orqTypeAt(i) == 96 ? 32 : list->orqTypeAt(i));
    int tried = 0;
    for (quint32 type = 0; type < 256; ++type) {
        if (named.contains(type))
            continue;
        for (quint32 neb = 0; neb <= 15; ++neb) {
            for (quint32 sub = 0; sub < 8; ++sub) {
                for (quint32 rev : {0x0u, 0x100u, 0x7FFFu}) {
                    ++tried;
                    if (OrqObject *p = createOfflinePage(nullptr, type, sub, rev, neb)) {
                        delete p;
                        QFAIL(qPrintable(QString("model %1 got a page").arg(type)));
                    }
                }
            }
        }
    }
    QVERIFY(tried > 0);
    QVERIFY(named.contains(41) && !named.contains(27));
}

// ---- Live ------------------------------------------------------------------------

void TestFactory::liveIdentities_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<int>("pair");
    QTest::addColumn<int>("orqType");
    QTest::addColumn<int>("orqSubType"); // -1: no sub-type byte
    QTest::addColumn<int>("orqRev");
    QTest::addColumn<int>("nebType");
    QTest::addColumn<QString>("page");   // empty: "Device unknown"

    const char *roadNames[] = {"hid", "serial", "ble"};
    // One device of every model number, as its first catalogue row describes it.
    const OrqList *list = OrqList::instance();
    QSet<quint32> seen;
    int n = 0;
    for (int i = 0; i < list->count(); ++i) {
        const quint32 type = list->orqTypeAt(i);
        if (seen.contains(type))
            continue;
        seen.insert(type);
        const int sub = (type == 32 || type == 96) ? int(list->orqSubTypeAt(i)) : -1;
        for (int road : {Hid, Serial, Ble}) {
            QTest::addRow("%s: model %u", roadNames[road], type)
                << road << n % 3 << int(type) << sub << list->minRevAt(i) << int(list->nebTypeAt(i))
                << classOf(int(type));
        }
        ++n;
    }
    struct Case
    {
        const char *name;
        int orqType, orqSubType, orqRev, nebType;
        const char *page;
    };
    const Case cases[] = {
        {"25 from its revision", 25, -1, 0x200, 14, "OrqZentaX"},
        {"25 below its revision", 25, -1, 0x1FF, 14, ""},
        {"32 with sub-type 4", 32, 4, 0x200, 14, ""},
        {"32 with sub-type 3", 32, 3, 0x200, 14, "OrqOmnix"},
        {"96 with sub-type 4", 96, 4, 0x200, 14, "OrqOmnix"},
        {"96 with sub-type 2", 96, 2, 0x200, 14, ""},
        {"27 is named but has no row", 27, -1, 0x100, 5, ""},
    };
    for (const Case &c : cases) {
        for (int road : {Hid, Serial, Ble}) {
            QTest::addRow("%s: %s", roadNames[road], c.name)
                << road << 0 << c.orqType << c.orqSubType << c.orqRev << c.nebType
                << QString(c.page);
        }
    }
}

void TestFactory::liveIdentities()
{
    QFETCH(int, road);
    QFETCH(int, pair);
    QFETCH(int, orqType);
    QFETCH(int, orqSubType);
    QFETCH(int, orqRev);
    QFETCH(int, nebType);
    QFETCH(QString, page);

    const int nebRev = 0x210;
    dev->setIdentity(orqType, orqRev, nebType, nebRev, identifier, orqSubType);
    QVERIFY(plug(Road(road), pair));

    // Only the serial factory leaves a set flag as it finds it.
    bool flag = road != Serial;
    std::unique_ptr<OrqObject> built(connect(Road(road), &flag));
    QCOMPARE(className(built.get()), page);
    QVERIFY(!flag);
    const QString title = titleOf(orqType, qMax(orqSubType, 0), orqRev, nebType, nebRev);
    if (built) {
        QVERIFY(!built->parentWidget());
        QVERIFY(!built->isOffline());
        QVERIFY(built->isLinkOk());
        QVERIFY(built->ownsComm());
        QCOMPARE(built->orqType(), orqType);
        QCOMPARE(built->orqSubType(), qMax(orqSubType, 0));
        QCOMPARE(built->orqRev(), orqRev);
        QCOMPARE(built->nebType(), nebType);
        QCOMPARE(built->title(), title);
        compareCatalogue(built.get());
        QCOMPARE(boxes->count(), 0);
        // Identified twice: by the probe, then by the page.
        int identityRequests = 0;
        for (const QByteArray &r : dev->sysRequests())
            identityRequests += r == QByteArray(1, 2) ? 1 : 0;
        QCOMPARE(identityRequests, 2);
        return;
    }
    // Bluetooth LE tries three times, and tells each time.
    const int expectedBoxes = road == Ble ? 3 : 1;
    QVERIFY(boxes->waitForBoxes(expectedBoxes));
    QCOMPARE(boxes->count(), expectedBoxes);
    for (const ModalHelper::Box &box : boxes->boxes()) {
        QCOMPARE(box.title, QString("Device unknown"));
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.text, road == Ble ? bleUnknownText(title) : usbUnknownText(title));
    }
}

void TestFactory::secondIdentificationFails_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<QString>("failure");

    const char *roadNames[] = {"hid", "serial", "ble"};
    for (int road : {Hid, Serial, Ble}) {
        QTest::addRow("%s: identity refused", roadNames[road]) << road << "refused";
        QTest::addRow("%s: another revision", roadNames[road]) << road << "revision";
        QTest::addRow("%s: another model", roadNames[road]) << road << "model";
        QTest::addRow("%s: no buffer size", roadNames[road]) << road << "buffer";
    }
}

void TestFactory::secondIdentificationFails()
{
    QFETCH(int, road);
    QFETCH(QString, failure);

    // Every probe goes well and every page's identification fails (Bluetooth LE
    // tries three times).
    const QByteArray first = EmulatedDevice::identityRecord(25, 0x200, 14, 0x210, identifier);
    if (failure == "refused") {
        scriptIdentities(dev, {first, QByteArray()});
    } else if (failure == "revision") {
        scriptIdentities(dev, {first, EmulatedDevice::identityRecord(25, 0x220, 14, 0x210, identifier)});
    } else if (failure == "model") {
        // Still a catalogue model, but not the one whose page was built.
        scriptIdentities(dev, {first, EmulatedDevice::identityRecord(8, 0x105, 5, 0x210, identifier)});
    } else {
        scriptIdentities(dev, {first});
        auto count = std::make_shared<int>(0);
        dev->setHandler(3, [count](const DeviceEmulator::Request &) {
            return QList<DeviceEmulator::Frame>{{1, ++*count % 2 == 1 ? QByteArray::fromHex("8000")
                                                                      : QByteArray(1, '\x80')}};
        });
    }
    QVERIFY(plug(Road(road)));

    QElapsedTimer clock;
    clock.start();
    bool flag = false;
    QVERIFY(!connect(Road(road), &flag));
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    // No page outlives the call; the link went with it.
    QCOMPARE(pagesAlive(), 0);
    QCOMPARE(FakeHidBus::openHandles(), 0);
    // USB: a device answered without becoming a page. Bluetooth LE: the link opened.
    QCOMPARE(flag, road != Ble);
    if (road == Ble) {
        // One connection for the three attempts, gone with the link.
        QCOMPARE(bleConnections, 1);
        QVERIFY(!fake);
    }
    // The page's own identification tells what went wrong.
    if (failure == "refused" || failure == "buffer")
        QVERIFY(boxes->count() >= 1);
    for (const ModalHelper::Box &box : boxes->boxes())
        QVERIFY2(box.title != "Device unknown", qPrintable(box.text));
}

void TestFactory::nothingPluggedFailsFast()
{
    QElapsedTimer clock;
    clock.start();
    FakeHidBus::resetCounters();

    bool flag = true;
    QVERIFY(!connectUsbHid(nullptr, &flag));
    QVERIFY(!flag);
    // Every pair was looked up; with no device listed nothing was opened.
    QCOMPARE(FakeHidBus::openCalls(), 0);
    QVERIFY(FakeHidBus::enumerateCalls() <= 3);
    QCOMPARE(FakeHidBus::openHandles(), 0);

    flag = false;
    QVERIFY(!connectSerial(nullptr, &flag));
    QVERIFY(!flag);

    // A device plugged on another road is not found on these.
    QVERIFY(plug(Serial));
    QVERIFY(!connectUsbHid(nullptr, &flag));
    QVERIFY(!flag);

    bleBehaviour.connect = FakeBleBackend::Connect::NoAdapter;
    QVERIFY(!connectBle(QString::fromLatin1(bleAddress), &flag, nullptr));
    QVERIFY(flag);
    bleBehaviour.connect = FakeBleBackend::Connect::Fails;
    flag = false;
    QVERIFY(!connectBle(QString::fromLatin1(bleAddress), &flag, nullptr));
    QVERIFY(flag);

    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(boxes->count(), 0);
    QVERIFY(dev->requests().isEmpty());
}

void TestFactory::realPortsAndAdapterFailFast()
{
    // Without the test seams: the serial factory looks for its USB bridge and the
    // Bluetooth LE factory uses the system's controller.
    setSerialPortNameProvider(nullptr);
    setBleBackendMaker(nullptr);
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        if (CommSerial::isDevicePort(info.hasVendorIdentifier(), info.vendorIdentifier(),
                                     info.productIdentifier()))
            QSKIP("a device bridge is plugged in");
    }
    QElapsedTimer clock;
    clock.start();
    bool flag = false;
    QVERIFY(!connectSerial(nullptr, &flag));
    QVERIFY(!flag);
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));

    if (!QBluetoothLocalDevice::allDevices().isEmpty())
        QSKIP("a Bluetooth adapter is present");
    clock.restart();
    QVERIFY(!connectBle(QString::fromLatin1(bleAddress), &flag, nullptr));
    QVERIFY(flag);
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
}

// ---- Road specifics --------------------------------------------------------------

void TestFactory::hidProbeCount()
{
    // A device that answers but never completes its identification.
    dev->setBufferSizeAnswer(QByteArray(1, '\x80'));
    QVERIFY(plug(Hid));
    const QString errorTitle("Communication error");

    auto poll = [this](int times) {
        for (int i = 0; i < times; ++i) {
            bool flag = false;
            if (connectUsbHid(nullptr, &flag) || !flag)
                return false;
        }
        return true;
    };
    // Only the ninth probe shows what went wrong; the count then starts again.
    QVERIFY(poll(8));
    QCOMPARE(boxes->count(), 0);
    QVERIFY(poll(1));
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, errorTitle);
    QVERIFY(poll(8));
    QCOMPARE(boxes->count(), 1);
    QVERIFY(poll(1));
    QCOMPARE(boxes->count(), 2);

    // An unknown model resets the count: nine more probes before the next box.
    QVERIFY(poll(3));
    dev->setBufferSize(128);
    dev->setIdentity(27, 0x100, 5, 0x210, identifier);
    bool flag = true;
    QVERIFY(!connectUsbHid(nullptr, &flag));
    QVERIFY(!flag);
    QCOMPARE(boxes->count(), 3);
    QCOMPARE(boxes->last().title, QString("Device unknown"));
    dev->setBufferSizeAnswer(QByteArray(1, '\x80'));
    QVERIFY(poll(8));
    QCOMPARE(boxes->count(), 3);
    QVERIFY(poll(1));
    QCOMPARE(boxes->count(), 4);
    QCOMPARE(boxes->last().title, errorTitle);

    // Unplugging resets it too.
    QVERIFY(poll(5));
    delete hid;
    hid = nullptr;
    QVERIFY(!connectUsbHid(nullptr, &flag));
    QVERIFY(plug(Hid));
    QVERIFY(poll(8));
    QCOMPARE(boxes->count(), 4);
    QVERIFY(poll(1));
    QCOMPARE(boxes->count(), 5);
}

void TestFactory::hidLinkStaysWithThePage()
{
    dev->setIdentity(25, 0x200, 14, 0x210, identifier);
    QVERIFY(plug(Hid, 1));
    std::unique_ptr<OrqObject> page(connectUsbHid(nullptr, nullptr));
    QVERIFY(page);
    QCOMPARE(FakeHidBus::openHandles(), 1);
    // The page reads on the link the probe identified with.
    dev->setParam(10, QByteArray::fromHex("0a00"));
    page->defineParam(10, "Period", "", false);
    QCOMPARE(page->loadFromDevice(1000), 1);
    page.reset();
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

void TestFactory::serialFlag()
{
    // The serial factory never clears the flag: the HID factory's answer survives it.
    bool flag = true;
    QVERIFY(!connectSerial(nullptr, &flag));
    QVERIFY(flag);

    // It sets it when a device answers without completing its identification.
    dev->setBufferSizeAnswer(QByteArray(1, '\x80'));
    QVERIFY(plug(Serial));
    flag = false;
    QVERIFY(!connectSerial(nullptr, &flag));
    QVERIFY(flag);
    QCOMPARE(boxes->count(), 0); // the serial probe shows no boxes
}

void TestFactory::bleThreeAttempts_data()
{
    QTest::addColumn<QString>("device");
    QTest::newRow("identity refused") << "refused";
    QTest::newRow("no buffer size") << "buffer";
}

void TestFactory::bleThreeAttempts()
{
    QFETCH(QString, device);
    if (device == "buffer")
        dev->setBufferSizeAnswer(QByteArray(1, '\x80'));
    else
        dev->setSysHandler(2, [](const QByteArray &) { return EmulatedDevice::SysAnswer::refuse(4); });
    QVERIFY(plug(Ble));

    for (int call = 0; call < 2; ++call) {
        boxes->clear();
        dev->clearRequests();
        bool flag = true;
        QVERIFY(!connectBle(QString::fromLatin1(bleAddress), &flag, nullptr));
        QVERIFY(!flag);
        int bufferRequests = 0;
        for (const DeviceEmulator::Request &r : dev->requests())
            bufferRequests += r.command == 3 ? 1 : 0;
        QCOMPARE(bufferRequests, 3);
        // Only the third attempt shows the identification's boxes.
        QVERIFY(boxes->count() >= 1);
        for (const ModalHelper::Box &box : boxes->boxes())
            QVERIFY(box.icon == QMessageBox::Critical || box.icon == QMessageBox::Warning);
        QCOMPARE(boxes->boxes().last().title, QString("Communication error"));
        // One connection for the three attempts, gone with the link.
        QCOMPARE(bleLinks, call + 1);
        QCOMPARE(bleConnections, call + 1);
        QVERIFY(!fake);
    }
    QCOMPARE(boxes->count(), device == "buffer" ? 1 : 2);
}

void TestFactory::bleRecoversOnALaterAttempt()
{
    // The page's identification fails once; the second attempt gives the page.
    const QByteArray zentab = [] {
        const OrqList *list = OrqList::instance();
        for (int i = 0; i < list->count(); ++i) {
            if (list->orqTypeAt(i) == 35)
                return EmulatedDevice::identityRecord(35, list->minRevAt(i), int(list->nebTypeAt(i)),
                                                      0x210, identifier);
        }
        return QByteArray();
    }();
    QVERIFY(!zentab.isEmpty());
    scriptIdentities(dev, {zentab, QByteArray(), zentab, zentab});
    QVERIFY(plug(Ble));
    bool flag = true;
    std::unique_ptr<OrqObject> page(connectBle(QString::fromLatin1(bleAddress), &flag, nullptr));
    QCOMPARE(className(page.get()), QString("OrqZENTAB"));
    QVERIFY(!flag);
    QVERIFY(page->isLinkOk());
    QCOMPARE(bleLinks, 1);
    QCOMPARE(bleConnections, 1);
    QVERIFY(fake);
    // The failing page told why (error boxes on); no "Device unknown".
    for (const ModalHelper::Box &box : boxes->boxes())
        QVERIFY(box.title != "Device unknown");
}

void TestFactory::nestedCallsFindNoDevice()
{
    // While the "Device unknown" box of one factory is up, the poll and a
    // Bluetooth LE pick may call the factories again from its event loop.
    dev->setIdentity(27, 0x100, 5, 0x210, identifier);
    QVERIFY(plug(Hid));
    struct Nested
    {
        bool ran = false;
        OrqObject *hid = reinterpret_cast<OrqObject *>(1);
        OrqObject *serial = reinterpret_cast<OrqObject *>(1);
        OrqObject *ble = reinterpret_cast<OrqObject *>(1);
        bool hidFlag = true;
        bool bleFlag = false;
        int opens = -1;
        int requests = -1;
    } nested;
    boxes->answerWith([this, &nested](QWidget *w) {
        FakeHidBus::resetCounters();
        const int requests = dev->requests().size();
        nested.hid = connectUsbHid(nullptr, &nested.hidFlag);
        nested.serial = connectSerial(nullptr, nullptr);
        nested.ble = connectBle(QString::fromLatin1(bleAddress), &nested.bleFlag, nullptr);
        nested.opens = FakeHidBus::openCalls();
        nested.requests = dev->requests().size() - requests;
        nested.ran = true;
        static_cast<QMessageBox *>(w)->button(QMessageBox::Ok)->click();
    });
    bool flag = true;
    QVERIFY(!connectUsbHid(nullptr, &flag));
    QVERIFY(nested.ran);
    QCOMPARE(boxes->count(), 1);
    QVERIFY(!nested.hid);
    QVERIFY(!nested.serial);
    QVERIFY(!nested.ble);
    QVERIFY(!nested.hidFlag);
    // Nothing was connected: not to be taken for a device in its bootloader.
    QVERIFY(nested.bleFlag);
    QCOMPARE(nested.opens, 0);
    QCOMPARE(nested.requests, 0);
    QCOMPARE(bleLinks, 0);

    // Afterwards the factories work again.
    dev->setIdentity(25, 0x200, 14, 0x210, identifier);
    std::unique_ptr<OrqObject> page(connectUsbHid(nullptr, &flag));
    QCOMPARE(className(page.get()), QString("OrqZentaX"));
}

QTEST_MAIN(TestFactory)
#include "tst_factory.moc"
