#include <QtTest>

#include <QLabel>
#include <QStackedWidget>
#include <QStatusBar>

#include "OldTestKit.h"
#include "legacy/MainWindowOld.h"
#include "legacy/OldHidFrame.h"
#include "support/FakeHidBus.h"
#include "support/OldGenHidDevice.h"

// Old-generation device detection: the window's detection step against devices
// on the fake HID bus, one step per main-window tick.
class TestOldDetect : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void builtOnTheConnectionPage();
    void everySlotFindsItsWidget();
    void stackOrder_data();
    void stackOrder();
    void connectionTextInFrench();
    void detection_data();
    void detection();
    void loss_data();
    void loss();
    void attachLoseAttachAgain();
    void goneBetweenTwoTicks_data();
    void goneBetweenTwoTicks();
    void tickDuringAnExchange();

private:
    OldGenHidDevice *plug(quint16 productId);
    QString currentPage() const;

    MainWindowOld *window = nullptr;
    QList<OldGenHidDevice *> devices;
};

using ProductIds = QList<int>;

// The window with its exchange flag reachable.
class BusyWindow : public MainWindowOld
{
public:
    void setBusy(bool busy) { m_busy = busy; }
};

void TestOldDetect::init()
{
    FakeHidBus::resetCounters();
    FakeHidBus::setOpenFails(false);
    FakeHidBus::setStringsCached(false);
    window = new BusyWindow;
    // A page whose read the device does not answer in full gives up sooner.
    window->setExchangeTimeouts(300, 500);
}

void TestOldDetect::cleanup()
{
    // The window lets go of its handle, also with its device still attached.
    delete window;
    window = nullptr;
    qDeleteAll(devices);
    devices.clear();
    QCOMPARE(FakeHidBus::openHandles(), 0);
    FakeHidBus::setStringsCached(false);
}

OldGenHidDevice *TestOldDetect::plug(quint16 productId)
{
    devices << new OldGenHidDevice(productId, 3);
    return devices.last();
}

QString TestOldDetect::currentPage() const
{
    return formWidget<QStackedWidget>(window, "stackedWidget")->currentWidget()->objectName();
}

void TestOldDetect::builtOnTheConnectionPage()
{
    QCOMPARE(currentPage(), QStringLiteral("page_Connect"));
    QVERIFY(formWidget<QStackedWidget>(window, "stackedWidget")->isVisibleTo(window));
    QVERIFY(!formWidget<QLabel>(window, "label_Logo")->isVisibleTo(window));
    QCOMPARE(formWidget<QLabel>(window, "label_texte_Connect")->text(), QStringLiteral("Connect ORQ device"));
    QVERIFY(!formWidget<QLabel>(window, "label_image_USB_Connect")->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(!formWidget<QLabel>(window, "label_Logo")->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(window->objectName(), QStringLiteral("MainWindowOld"));
    QVERIFY(!window->isConnected());
    QVERIFY(window->statusBar());
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

static QStringList bindingWarnings;

static void recordBindingWarnings(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg && text.contains(QLatin1String("connectSlotsByName")))
        bindingWarnings << text;
}

void TestOldDetect::everySlotFindsItsWidget()
{
    bindingWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordBindingWarnings);
    MainWindowOld other;
    qInstallMessageHandler(previous);
    QCOMPARE(bindingWarnings, QStringList());
}

void TestOldDetect::stackOrder_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");
    const char *const pages[] = {
        "page_Connect",        "page_ORQ_PYRA",        "page_ORQ_PYRA_r20",    "page_ORQ_PYRA2D_r10",
        "page_ORQ_ZENTA_r10",  "page_ORQ_ZENTA_r20",   "page_ORQ_ZENTA_868",   "page_ORQ_PYRA_868",
        "page_ORQ_PULSA",      "page_ORQ_PULSA_r2x",   "page_ORQ_PULSA4_r2x",  "page_PULSA2_868_r_10",
        "page_PULSX_PS_r20",   "page_ORQ_PULSIO_LoRa", "page_ORQ_SERO_r00",    "page_ORQ_SEROLW_r00",
        "page_ORQ_HOPR_r00",   "page_ORQ_TENZO",       "page_ORQ_TENZO_r20"};
    int i = 0;
    for (const char *page : pages) {
        QTest::newRow(page) << i << QString::fromLatin1(page);
        ++i;
    }
}

void TestOldDetect::stackOrder()
{
    QFETCH(int, index);
    QFETCH(QString, page);
    QCOMPARE(formWidget<QStackedWidget>(window, "stackedWidget")->count(), 19);
    QCOMPARE(formWidget<QStackedWidget>(window, "stackedWidget")->widget(index)->objectName(), page);
}

void TestOldDetect::connectionTextInFrench()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    QCoreApplication::installTranslator(&french);
    MainWindowOld translated;
    QCoreApplication::removeTranslator(&french);
    QCOMPARE(formWidget<QLabel>(&translated, "label_texte_Connect")->text(), QStringLiteral("Connecter le produit ORQ"));
    QCOMPARE(formWidget<QLabel>(&translated, "label_ORQ_HOPR_r00")->text(), QStringLiteral("Velto Orbiq \nPasserelle 868 vers SF8"));
    // Texts without a translation keep their source.
    QCOMPARE(translated.windowTitle(), QStringLiteral("Form"));
}

void TestOldDetect::detection_data()
{
    QTest::addColumn<ProductIds>("plugged");
    QTest::addColumn<int>("latched");
    QTest::addColumn<QString>("page");

    QTest::newRow("nothing") << ProductIds{} << 0 << "page_Connect";
    QTest::newRow("current generation's product only") << ProductIds{0x0240} << 0 << "page_Connect";
    QTest::newRow("unknown old product") << ProductIds{0x0999} << 0 << "page_Connect";
    // Probe order, not plug order and not numeric order, picks one of several.
    QTest::newRow("PYRA before PULSA") << ProductIds{0x01C7, 0x0244} << 0x0244 << "page_ORQ_PYRA";
    QTest::newRow("PYRA_r20 before PYRA_868") << ProductIds{0x02AE, 0x0314} << 0x0314 << "page_ORQ_PYRA_r20";
    QTest::newRow("first TENZO before second") << ProductIds{0x0235, 0x0222} << 0x0222 << "page_ORQ_TENZO";
    QTest::newRow("probe-only product beside PULSA") << ProductIds{0x0240, 0x01C7} << 0x01C7 << "page_ORQ_PULSA";

    const struct
    {
        int id;
        const char *page;
    } models[] = {
        {0x0244, "page_ORQ_PYRA"},        {0x0314, "page_ORQ_PYRA_r20"},    {0x02AE, "page_ORQ_PYRA_868"},
        {0x0324, "page_ORQ_PYRA2D_r10"},  {0x02A9, "page_ORQ_ZENTA_r10"},   {0x02AA, "page_ORQ_ZENTA_r20"},
        {0x027C, "page_ORQ_ZENTA_868"},   {0x01C7, "page_ORQ_PULSA"},       {0x02E3, "page_ORQ_PULSA_r2x"},
        {0x0317, "page_ORQ_PULSA4_r2x"},  {0x0372, "page_PULSA2_868_r_10"}, {0x0222, "page_ORQ_TENZO"},
        {0x0235, "page_ORQ_TENZO"},       {0x0390, "page_PULSX_PS_r20"},    {0x0344, "page_ORQ_PULSIO_LoRa"},
        {0x02B1, "page_ORQ_SERO_r00"},    {0x0302, "page_ORQ_HOPR_r00"},    {0x0354, "page_ORQ_SEROLW_r00"},
        {0x0293, "page_ORQ_TENZO_r20"},
    };
    for (const auto &model : models) {
        QTest::addRow("%s 0x%04x", model.page, model.id)
            << ProductIds{model.id} << model.id << QString::fromLatin1(model.page);
    }
}

void TestOldDetect::detection()
{
    QFETCH(ProductIds, plugged);
    QFETCH(int, latched);
    QFETCH(QString, page);
    // The devices answer with fewer reports than most pages read: what is checked
    // here does not hang on the read, so it gives up early.
    window->setExchangeTimeouts(QuickWriteTimeoutMs, 150);
    for (int id : plugged)
        plug(quint16(id));

    for (int tick = 0; tick < 3; ++tick) {
        window->Connexion();
        QCOMPARE(int(window->productId()), latched);
        QCOMPARE(window->isConnected(), latched != 0);
        QCOMPARE(currentPage(), page);
        // Only the latched device stays open; the probe-only one is closed again.
        QCOMPARE(FakeHidBus::openHandles(), latched ? 1 : 0);
    }
    // Once a device is served, nothing else is tried.
    if (latched) {
        FakeHidBus::resetCounters();
        window->Connexion();
        QCOMPARE(FakeHidBus::openCalls(), 0);
    }
}

void TestOldDetect::loss_data()
{
    QTest::addColumn<bool>("stringsCached");
    QTest::newRow("strings asked of the device") << false;
    // The backend answers from its cache: the device list tells the loss.
    QTest::newRow("strings from the handle's cache") << true;
}

void TestOldDetect::loss()
{
    QFETCH(bool, stringsCached);
    FakeHidBus::setStringsCached(stringsCached);
    OldGenHidDevice *device = plug(0x0244);
    window->Connexion();
    QVERIFY(window->isConnected());
    window->statusBar()->showMessage(QStringLiteral("PYRA v1.2"));
    // Present: the next ticks keep it.
    window->Connexion();
    QVERIFY(window->isConnected());

    device->unplug();
    window->Connexion();
    QVERIFY(!window->isConnected());
    QCOMPARE(currentPage(), QStringLiteral("page_Connect"));
    QVERIFY(!formWidget<QLabel>(window, "label_Logo")->isVisibleTo(window));
    QCOMPARE(window->statusBar()->currentMessage(), QString());
    QCOMPARE(FakeHidBus::openHandles(), 0);
    // Stays there while nothing is plugged.
    window->Connexion();
    QCOMPARE(currentPage(), QStringLiteral("page_Connect"));
}

void TestOldDetect::attachLoseAttachAgain()
{
    OldGenHidDevice *pyra = plug(0x0244);
    window->Connexion();
    QCOMPARE(currentPage(), QStringLiteral("page_ORQ_PYRA"));
    pyra->unplug();
    window->Connexion();
    QCOMPARE(currentPage(), QStringLiteral("page_Connect"));
    // Another model on the next tick, then the first one again.
    OldGenHidDevice *tenzo = plug(0x0293);
    window->Connexion();
    QCOMPARE(int(window->productId()), 0x0293);
    QCOMPARE(currentPage(), QStringLiteral("page_ORQ_TENZO_r20"));
    tenzo->unplug();
    pyra->plug();
    window->Connexion();
    QVERIFY(!window->isConnected());
    window->Connexion();
    QCOMPARE(int(window->productId()), 0x0244);
    QCOMPARE(currentPage(), QStringLiteral("page_ORQ_PYRA"));
    QCOMPARE(FakeHidBus::openHandles(), 1);
}

void TestOldDetect::goneBetweenTwoTicks_data()
{
    QTest::addColumn<bool>("stringsCached");
    QTest::addColumn<QString>("how");
    for (bool cached : {false, true}) {
        const char *strings = cached ? "strings from the handle's cache" : "strings asked of the device";
        QTest::addRow("plugged again, %s", strings) << cached << "plugged again";
        QTest::addRow("plugged again unannounced, exchange failed, %s", strings) << cached << "exchange failed";
        QTest::addRow("plugged out beside another, %s", strings) << cached << "beside another";
    }
}

// A device plugged out and in again between two ticks, or plugged out while
// another of its model stays: the next tick lets go of the handle, the one
// after opens the device there and reads it.
void TestOldDetect::goneBetweenTwoTicks()
{
    QFETCH(bool, stringsCached);
    QFETCH(QString, how);
    FakeHidBus::setStringsCached(stringsCached);
    OldGenHidDevice *first = plug(0x0244);
    first->setConfiguration(QByteArray::fromHex("000000000000000000007100050009"));
    window->Connexion();
    QVERIFY(window->isConnected());
    window->Connexion();
    QVERIFY(window->isConnected());

    OldGenHidDevice *served = first;
    if (how == QLatin1String("beside another")) {
        served = plug(0x0244);
        first->unplug();
    } else if (how == QLatin1String("plugged again")) {
        first->unplug();
        first->plug();
    } else {
        // The system told nothing: only the failed exchange does.
        FakeHidBus::setAnnouncesChanges(false);
        first->unplug();
        first->plug();
        FakeHidBus::setAnnouncesChanges(true);
        quint8 image[MainWindowOld::ImageSize] = {0, OldHidFrame::ReadMeasurement};
        QCOMPARE(window->writeHidFrame(image, 3), 0);
    }
    served->setConfiguration(QByteArray::fromHex("00000000000000000000F2000F0018"));
    const int reads = served->requests().size();

    window->Connexion();
    if (how == QLatin1String("exchange failed") && stringsCached) {
        // Nothing reported, the device listed at its path and its handle answering
        // the strings: a failure that may pass. Only a handle whose every look
        // fails, tick after tick, is let go.
        for (int tick = 1; tick < MainWindowOld::DeadHandleTicks; ++tick) {
            QVERIFY(window->isConnected());
            window->Connexion();
        }
    }
    QVERIFY(!window->isConnected());
    QCOMPARE(currentPage(), QStringLiteral("page_Connect"));
    QCOMPARE(FakeHidBus::openHandles(), 0);
    window->Connexion();
    QVERIFY(window->isConnected());
    QCOMPARE(currentPage(), QStringLiteral("page_ORQ_PYRA"));
    QCOMPARE(FakeHidBus::openHandles(), 1);
    QVERIFY(served->requests().size() > reads);
    QCOMPARE(int(quint8(served->requests().at(reads).at(1))), int(OldHidFrame::ReadConfiguration));
    QCOMPARE(window->pageCycle()->configuration().mid(2).toHex(), served->configuration().mid(2).toHex());
    FakeHidBus::setStringsCached(false);
}

void TestOldDetect::tickDuringAnExchange()
{
    OldGenHidDevice *device = plug(0x0244);
    window->Connexion();
    QVERIFY(window->isConnected());
    window->setExchangeTimeouts(MainWindowOld::WriteTimeoutMs, MainWindowOld::ReadTimeoutMs);
    // Replies come slowly; the ticks that come during the read leave it alone.
    device->setMeasurement(QByteArray("\0\0\x20\x03", 4));
    device->setReplyInterval(60);
    int ticks = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    connect(&tick, &QTimer::timeout, this, [&] {
        ++ticks;
        window->Connexion();
    });
    tick.start(10);
    quint8 image[MainWindowOld::ImageSize] = {};
    image[1] = OldHidFrame::ReadMeasurement;
    QCOMPARE(window->writeHidFrame(image, 3), 27);
    QCOMPARE(window->readHidFrame(image, 3, 1), 27);
    tick.stop();
    QVERIFY(ticks > 0);
    QCOMPARE(int(image[2]), 0x20);
    QCOMPARE(int(image[3]), 0x03);
    QVERIFY(window->isConnected());

    // A device gone while the busy flag is up is noticed once the exchange is over.
    device->unplug();
    static_cast<BusyWindow *>(window)->setBusy(true);
    window->Connexion();
    QVERIFY(window->isConnected());
    QCOMPARE(currentPage(), QStringLiteral("page_ORQ_PYRA"));
    static_cast<BusyWindow *>(window)->setBusy(false);
    window->Connexion();
    QVERIFY(!window->isConnected());
    QCOMPARE(currentPage(), QStringLiteral("page_Connect"));
}

QTEST_MAIN(TestOldDetect)
#include "tst_olddetect.moc"
