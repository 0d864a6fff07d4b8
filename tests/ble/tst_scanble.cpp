/*
 * Drives the BLE scan list through a real window, with a fake scanner in place of the Bluetooth
 * adapter. Checks which advertisements get a row, what rows show, which device a pick reports and
 * what a failed scan says. Each test gets a fresh widget from init() and loses it in cleanup(). In
 * between it feeds devices through advertise(), acts by mouse, keyboard or slot name, and reads
 * back row texts, the Connect button and signal spies. Painted rows are compared pixel by pixel
 * with separately built row widgets, and the cost of an advertisement is measured by counting heap
 * allocations.
 */
#include <QtTest>

#include <QBluetoothAddress>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>


#include "app/BleDeviceDelegate.h"
#include "app/WdgBleDevice.h"
#include "app/WdgScanBle.h"
#include "support/FakeBleScanner.h"

// Every allocation of the process (Qt's included) passes here on its way to glibc's own,
// and is counted for the thread that makes it.
#if defined(__SANITIZE_ADDRESS__)
#define ALLOCATIONS_SANITIZED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ALLOCATIONS_SANITIZED
#endif
#endif
#if defined(__GLIBC__) && !defined(ALLOCATIONS_SANITIZED)
#define COUNTS_ALLOCATIONS
namespace {
// Starts from a constant, so touching it inside malloc runs no initialiser that could allocate in
// turn. Being per thread, it needs no lock and leaves out what other threads allocate.
thread_local qint64 t_allocations = 0;
}
// glibc's allocator under its internal name. Calling malloc from the replacement below would
// recurse without end.
extern "C" void *__libc_malloc(size_t size) noexcept;
// A malloc defined in the executable takes the place of glibc's for the shared libraries too,
// which is how Qt's allocations get counted. AddressSanitizer brings its own malloc, so under it
// this block is left out and the cost test skips itself.
extern "C" void *malloc(size_t size) noexcept
{
    ++t_allocations;
    return __libc_malloc(size);
}
#endif

namespace {
// What a device's row shows.
struct Shown
{
    // The text of the name label. It differs from the advertised name for a renamed device:
    // "zqv-1234ABCD" is shown as "ORQ/GREX 1234ABCD".
    QString name;
    QString address;
    qint16 rssi;
    QString advertised; // the name its picture comes from
};

void fill(WdgBleDevice *row, const Shown &shown)
{
    row->setName(shown.name);
    row->setAddress(shown.address);
    row->setRssi(shown.rssi);
    row->setImage(shown.advertised);
}

// A row widget of its own for that device, in a place of that size, drawn over the
// list's background as the list draws a row.
QImage ownRow(const Shown &shown, const QSize &size, qreal ratio, const QColor &background)
{
    WdgBleDevice own;
    fill(&own, shown);
    // Laid out in the place it is given, however narrow.
    own.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    // The layout's default constraint would hold the widget at its minimum size, so a place
    // narrower than that could not be reproduced without lifting it first.
    own.resize(size);
    // Sized in device pixels and then tagged with the ratio, so painting goes on in logical
    // coordinates: a 200x70 place at ratio 2 gives a 400x140 pixmap.
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    // DrawChildren without the window background flag leaves the pixmap transparent wherever no
    // child paints, so the list's own background shows through when it is laid over it below.
    own.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    // The same format compareRows() converts its grab to, because QImage's comparison treats
    // images of different formats as unequal.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(background);
    QPainter painter(&image);
    painter.drawPixmap(0, 0, picture);
    return image;
}
}

// The Bluetooth LE scan list fed with constructed advertisements.
class TestScanBle : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() before and cleanup() after each test, and for a test with a data table
    // around each of its rows, so data rows do not share a widget.
    void init();
    void cleanup();
    // A slot ending in _data is not run as a test. It fills the table for the test of the same
    // name, which then runs once for each row.
    void listing_data();
    void listing();
    void pictures_data();
    void pictures();
    void sameAddressUpdates();
    void picks_data();
    void picks();
    void states();
    void pickFollowsSelection_data();
    void pickFollowsSelection();
    void pickInProgressKeepsList();
    void connectWithoutSelection();
    void pickSignatures();
    void discoveryStartsOnceShown();
    void failureSaysSo_data();
    void failureSaysSo();
    void rowsArePainted();
    void rowsShownAsTheirOwnWidgets_data();
    void rowsShownAsTheirOwnWidgets();
    void rowsCostNoWidget();
    void costPerAdvertisementStaysFlat();

private:
    void compareRows(const QList<Shown> &rows);
    void advertise(const QString &address, const QString &name, qint16 rssi, bool lowEnergy = true);
    QListWidget *list() const;
    QPushButton *connectButton() const;
    WdgBleDevice *row(int i) const;
    QString rowText(int i, const char *label) const;
    void click(int i, bool twice = false);

    // Owned by this class: made in init(), deleted and set back to null in cleanup().
    WdgScanBle *m_scan = nullptr;
};

void TestScanBle::init()
{
    // Installed before the widget is built, so that the widget gets the fake as its scanner;
    // advertise() later finds it among the widget's children.
    FakeBleScanner::install();
    m_scan = new WdgScanBle;
    m_scan->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_scan));
    // The scan starts from the event loop once the window is shown, not in the constructor, so the
    // test has to wait for it before feeding anything.
    QTRY_VERIFY(FakeBleScanner::last()->isRunning());
}

void TestScanBle::cleanup()
{
    // The widget goes before the fake is uninstalled, since the scanner is its child and dies with
    // it. The null makes a second call harmless.
    delete m_scan;
    m_scan = nullptr;
    FakeBleScanner::uninstall();
}

// Hands one constructed advertisement to the scanner, as if the adapter had just heard it. The
// strength and the device type are set explicitly because the list filters on both.
void TestScanBle::advertise(const QString &address, const QString &name, qint16 rssi,
                            bool lowEnergy)
{
    QBluetoothDeviceInfo info(QBluetoothAddress(address), name, 0);
    info.setCoreConfigurations(lowEnergy ? QBluetoothDeviceInfo::LowEnergyCoreConfiguration
                                         : QBluetoothDeviceInfo::BaseRateCoreConfiguration);
    info.setRssi(rssi);
    // Looked up under m_scan and not through last(), so the advertisement reaches this list even
    // when a test has made another scan widget.
    FakeBleScanner *scanner = m_scan->findChild<FakeBleScanner *>();
    // A failing check in a helper returns from the helper alone; the calling test carries on,
    // already marked as failed.
    QVERIFY(scanner);
    scanner->advertise(info);
}

QListWidget *TestScanBle::list() const
{
    return m_scan->findChild<QListWidget *>(QStringLiteral("listWidget_scannedDevices"));
}

QPushButton *TestScanBle::connectButton() const
{
    return m_scan->findChild<QPushButton *>(QStringLiteral("bleConnectButton"));
}

// The row widget showing row i, as the list paints it.
WdgBleDevice *TestScanBle::row(int i) const
{
    // Rows are not widgets of their own, so the delegate is asked to load row i into a row widget.
    // Null comes back if the list has another delegate. Read the result before asking for another
    // row, as the widget may be reused for it.
    auto *rows = qobject_cast<BleDeviceDelegate *>(list()->itemDelegate());
    return rows ? rows->showRow(list()->model()->index(i, 0)) : nullptr;
}

QString TestScanBle::rowText(int i, const char *label) const
{
    // Needs an existing row and a label of that object name, as neither pointer is tested here.
    return row(i)->findChild<QLabel *>(QLatin1String(label))->text();
}

void TestScanBle::click(int i, bool twice)
{
    QListWidget *l = list();
    // visualItemRect() is in viewport coordinates, which is why the events below go to the
    // viewport and not to the list itself.
    const QPoint at = l->visualItemRect(l->item(i)).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
    if (twice) {
        // With the click above, this gives the order of a real double-click: press, release,
        // double-click, release. The last release is sent by hand so that no button stays held for
        // the next step.
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, at);
    }
}

void TestScanBle::listing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("lowEnergy");
    QTest::addColumn<int>("rssi");
    QTest::addColumn<QString>("shown"); // empty: not listed
    QTest::addColumn<QString>("picture");

    // The general picture, expected for a listed name that matches no particular product.
    const QString ble = QStringLiteral(":/MainWindow/img/BLE_big.png");
    QTest::newRow("ORQ- prefix") << "ORQ-LW8-NUDRA4" << true << -60 << "ORQ-LW8-NUDRA4"
                                 << ":/orq/imgs/ORQ_LW8_NUDRA4_QR_face.png";
    QTest::newRow("orq- prefix") << "orq-zenta-x" << true << -70 << "orq-zenta-x"
                                 << ":/orq/imgs/ORQ_ZENTAAIR.png";
    QTest::newRow("marker inside the name") << "MyOrqSensor" << true << -80 << "MyOrqSensor" << ble;
    // The first four characters give way to the new prefix, so "zqv-1234ABCD" becomes "ORQ/GREX
    // 1234ABCD". The next row has nothing after such a prefix, so "ZQV1" is kept whole behind it.
    QTest::newRow("zqv renamed") << "zqv-1234ABCD" << true << -55 << "ORQ/GREX 1234ABCD"
                                 << ":/orq/imgs/ORQ_GREX.png";
    QTest::newRow("ZQV short name") << "ZQV1" << true << -55 << "ORQ/GREX ZQV1"
                                    << ":/orq/imgs/ORQ_GREX.png";
    QTest::newRow("radio module") << "NEB_BLE_0042" << true << -90 << "NEB_BLE_0042" << ble;
    QTest::newRow("markup shown as typed") << "<b>orq</b><img src=x>" << true << -60
                                           << "<b>orq</b><img src=x>" << ble;
    QTest::newRow("no marker") << "Headphones" << true << -40 << "" << "";
    QTest::newRow("empty name") << "" << true << -40 << "" << "";
    // This name passes the name filter, as does the one in the next row, so device type and signal
    // strength are what keep them out.
    QTest::newRow("classic device") << "ORQ-HUMO1" << false << -40 << "" << "";
    QTest::newRow("signal strength 0") << "ORQ-HUMO1" << true << 0 << "" << "";
}

void TestScanBle::listing()
{
    QFETCH(QString, name);
    QFETCH(bool, lowEnergy);
    QFETCH(int, rssi);
    QFETCH(QString, shown);
    QFETCH(QString, picture);

    // Given in lower case and expected back in upper case below, as QBluetoothAddress writes it.
    advertise(QStringLiteral("aa:bb:cc:dd:ee:01"), name, qint16(rssi), lowEnergy);
    if (shown.isEmpty()) {
        QCOMPARE(list()->count(), 0);
        return;
    }
    QCOMPARE(list()->count(), 1);
    QCOMPARE(rowText(0, "label_advName"), shown);
    // With the label's automatic format, a name such as "<b>orq</b><img src=x>" would be rendered
    // as markup. Names come from any device nearby, so the format is checked for every listed row.
    QCOMPARE(row(0)->findChild<QLabel *>(QStringLiteral("label_advName"))->textFormat(),
             Qt::PlainText);
    QCOMPARE(rowText(0, "label_bleAddr"), QStringLiteral("AA:BB:CC:DD:EE:01"));
    QCOMPARE(rowText(0, "label_bleRssi"), QString::number(rssi));
    QCOMPARE(row(0)->imagePath(), picture);
    // The size is checked only if the picture is among the resources built into the test. The path
    // above is compared either way.
    if (QFile::exists(picture)) {
        const QPixmap shown = row(0)->findChild<QLabel *>(QStringLiteral("label_image"))
                                  ->pixmap(Qt::ReturnByValue);
        QVERIFY(!shown.isNull());
        QVERIFY(shown.width() <= 64 && shown.height() <= 64);
        // Together with the line above, this means scaled to fit a 64x64 square with the
        // proportions kept: a 200x100 picture would come out as 64x32.
        QVERIFY(shown.width() == 64 || shown.height() == 64);
    }
}

void TestScanBle::pictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("picture");

    // Name and expected picture, an empty picture meaning the general one. Some pairs pin down the
    // order of the matching: SF8 with KRION wins over ZENTA, yet ZENTA wins over KRION alone.
    // Others pin down partial names: HUMO needs its 1 and VIZO needs QBAR to get a picture.
    const struct { const char *name; const char *picture; } rows[] = {
        {"ORQ-LW8-PYRAXP", "ORQ_LW8_PYRA2P_face"},
        {"orq-xev-pyraxp-2", "ORQ_LW8_PYRA2P_face"},
        {"ORQ-SF8-PYRAXP", "ORQ_SF8_PYRA2P_face"},
        {"ORQ-XEV-NUDRA4", "ORQ_LW8_NUDRA4_QR_face"},
        {"ORQ-SF8-NUDRA4", "ORQ_SF8_NUDRA4_QR_face"},
        {"ORQ-LW8-KRION", "ORQ_LW8_KRION_face"},
        {"ORQ-XEV-KRION", "ORQ_LW8_KRION_face"},
        {"ORQ-SF8-KRION", "ORQ_SF8_KRION_face"},
        {"ORQ-NIVO", "ORQ_NIVO"},
        {"ORQ-ZENTA", "ORQ_ZENTAAIR"},
        {"ORQ-ZENTA-KRION", "ORQ_ZENTAAIR"},       // zenta comes before krion
        {"ORQ-SF8-KRION-ZENTA", "ORQ_SF8_KRION_face"},
        {"ORQ-KRION", "ORQ_LW8_KRION_face"},
        {"ORQ-HUMO1", "ORQ_HUMO"},
        {"ORQ-HUMO", ""},
        {"zqv-1234ABCD", "ORQ_GREX"},
        {"ORQ-OMNIX", "ORQ_OMNIX"},
        {"ORQ-OMX3", "ORQ_OMNIX"},
        {"ORQ-MANO", "ORQ_MANO"},
        {"ORQ-HOPR", "ORQ_HOPR"},
        {"ORQ-VIZO-QBAR", "ORQ_VIZO"},
        {"ORQ-VIZO", ""},
        {"ORQ-QUIRO", "ORQ_QUIRO"},
        {"ORQ-AGREL", "ORQ_OMNIX"},
        {"NEB_BLE", ""},
        {"", ""},
    };
    for (const auto &r : rows) {
        const QString picture = *r.picture
                                    ? QStringLiteral(":/orq/imgs/%1.png").arg(QLatin1String(r.picture))
                                    : QStringLiteral(":/MainWindow/img/BLE_big.png");
        // The empty name still needs a readable tag in the test output, so it is called "empty".
        QTest::newRow(*r.name ? r.name : "empty") << QString::fromLatin1(r.name) << picture;
    }
}

void TestScanBle::pictures()
{
    QFETCH(QString, name);
    QFETCH(QString, picture);
    QCOMPARE(WdgBleDevice::imagePathFor(name), picture);
    // Matching must not depend on case, so each name is tried again in lower case with the same
    // expected picture.
    QCOMPARE(WdgBleDevice::imagePathFor(name.toLower()), picture);
}

// One long sequence on two addresses. Each step builds on the name and strength left by the one
// before, so steps cannot be reordered or taken out alone.
void TestScanBle::sameAddressUpdates()
{
    const QString a = QStringLiteral("AA:BB:CC:DD:EE:02");
    const QString b = QStringLiteral("AA:BB:CC:DD:EE:03");

    // Signal strength follows the advertisements.
    for (const int rssi : {-60, -65, -60}) {
        advertise(a, QStringLiteral("ORQ-MANO"), qint16(rssi));
        QCOMPARE(list()->count(), 1);
        QCOMPARE(rowText(0, "label_bleRssi"), QString::number(rssi));
    }
    // Strength 0 is ignored for a listed address too.
    advertise(a, QStringLiteral("ORQ-MANO"), 0);
    // Still the -60 of the loop's last round; the 0 has not replaced it.
    QCOMPARE(rowText(0, "label_bleRssi"), QStringLiteral("-60"));

    // A name differing only in case keeps the first name.
    advertise(a, QStringLiteral("orq-mano"), -61);
    QCOMPARE(list()->count(), 1);
    QCOMPARE(rowText(0, "label_advName"), QStringLiteral("ORQ-MANO"));
    QCOMPARE(rowText(0, "label_bleRssi"), QStringLiteral("-61"));

    // Another device gets its own row at the bottom.
    advertise(b, QStringLiteral("zqv-1234ABCD"), -70);
    QCOMPARE(list()->count(), 2);
    QCOMPARE(rowText(1, "label_advName"), QStringLiteral("ORQ/GREX 1234ABCD"));

    // A new name is shown as advertised, with its picture.
    advertise(b, QStringLiteral("zqv-9999ZZZZ"), -70);
    QCOMPARE(list()->count(), 2);
    // Only a device's first name is rewritten. This later one keeps its "zqv-" prefix instead of
    // becoming "ORQ/GREX 9999ZZZZ".
    QCOMPARE(rowText(1, "label_advName"), QStringLiteral("zqv-9999ZZZZ"));
    advertise(a, QStringLiteral("ORQ-HOPR"), -50);
    QCOMPARE(rowText(0, "label_advName"), QStringLiteral("ORQ-HOPR"));
    QCOMPARE(row(0)->imagePath(), QStringLiteral(":/orq/imgs/ORQ_HOPR.png"));
    // The replaced record is the reference for the next strength.
    advertise(a, QStringLiteral("ORQ-HOPR"), -50);
    // The advertisement that brought the new name recorded -50 but left the label at -61. The
    // repeated -50 equals the record, so nothing is updated; -52 below differs from it and reaches
    // the label.
    QCOMPARE(rowText(0, "label_bleRssi"), QStringLiteral("-61"));
    advertise(a, QStringLiteral("ORQ-HOPR"), -52);
    QCOMPARE(rowText(0, "label_bleRssi"), QStringLiteral("-52"));
}

void TestScanBle::picks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<bool>("device"); // OnOrqBlePicked, else OnNebBlePicked

    QTest::newRow("family device, Connect") << "ORQ-ZENTA" << false << true;
    QTest::newRow("family device, double-click") << "ORQ-ZENTA" << true << true;
    QTest::newRow("zqv device") << "zqv-1234ABCD" << false << true;
    QTest::newRow("radio module, Connect") << "NEB_BLE_1" << false << false;
    QTest::newRow("radio module, double-click") << "neb_ble_1" << true << false;
    QTest::newRow("both markers count as device") << "NEB_BLE_ORQ" << false << true;
}

void TestScanBle::picks()
{
    QFETCH(QString, name);
    QFETCH(bool, doubleClick);
    QFETCH(bool, device);

    QSignalSpy orq(m_scan, &WdgScanBle::OnOrqBlePicked);
    QSignalSpy neb(m_scan, &WdgScanBle::OnNebBlePicked);
    // A second device in row 0, so that a pick which took the first row instead of the clicked one
    // would report the wrong address.
    advertise(QStringLiteral("11:22:33:44:55:00"), QStringLiteral("ORQ-MANO"), -60);
    advertise(QStringLiteral("11:22:33:44:55:0a"), name, -60);
    click(1, doubleClick);
    // A double-click must pick by itself; a single click only selects and leaves the pick to the
    // button.
    if (!doubleClick) {
        QVERIFY(connectButton()->isEnabled());
        QCOMPARE(connectButton()->text(), QStringLiteral("Connect"));
        QTest::mouseClick(connectButton(), Qt::LeftButton);
    }
    QSignalSpy &fired = device ? orq : neb;
    QCOMPARE(fired.count(), 1);
    QCOMPARE(fired.first().first().toString(), QStringLiteral("11:22:33:44:55:0A"));
    // Exactly one signal in total, so the other kind stayed silent.
    QCOMPARE(orq.count() + neb.count(), 1);
    QCOMPARE(connectButton()->text(), QStringLiteral("Connection In progress ..."));
    QVERIFY(!connectButton()->isEnabled());
}

// Walks the button through Scanning, Selected and Connecting and back by Refresh, all on one
// widget, so the spy's count runs through the whole test.
void TestScanBle::states()
{
    QSignalSpy orq(m_scan, &WdgScanBle::OnOrqBlePicked);
    // Scanning.
    QCOMPARE(connectButton()->text(), QStringLiteral("Scanning ..."));
    QVERIFY(!connectButton()->isEnabled());
    auto *refresh = m_scan->findChild<QPushButton *>(QStringLiteral("button_refreshBleScan"));
    QCOMPARE(refresh->text(), QStringLiteral("Refresh Bluetooth scan"));

    advertise(QStringLiteral("11:22:33:44:55:01"), QStringLiteral("ORQ-A"), -60);
    advertise(QStringLiteral("11:22:33:44:55:02"), QStringLiteral("ORQ-B"), -60);
    QVERIFY(!connectButton()->isEnabled());

    // Selected, then Connecting.
    click(0);
    QVERIFY(connectButton()->isEnabled());
    click(1);
    QTest::mouseClick(connectButton(), Qt::LeftButton);
    QCOMPARE(orq.count(), 1);
    // Row 0 was selected first and row 1 after it; the pick reports the later selection.
    QCOMPARE(orq.last().first().toString(), QStringLiteral("11:22:33:44:55:02"));

    // Clicks while connecting select nothing and start nothing.
    click(0);
    QVERIFY(!connectButton()->isEnabled());
    QCOMPARE(connectButton()->text(), QStringLiteral("Connection In progress ..."));
    QVERIFY(list()->selectedItems().isEmpty());
    click(0, true);
    QCOMPARE(orq.count(), 1);
    // Calls the slot by name, since a click on the disabled button would not reach it. This checks
    // that the slot itself refuses while connecting.
    QMetaObject::invokeMethod(m_scan, "_onOrqBleConnect");
    QCOMPARE(orq.count(), 1);

    // Refresh from Connecting: empty list, Scanning again.
    QTest::mouseClick(refresh, Qt::LeftButton);
    QCOMPARE(list()->count(), 0);
    QCOMPARE(connectButton()->text(), QStringLiteral("Scanning ..."));
    QVERIFY(!connectButton()->isEnabled());
    // The same address as before the refresh gets a row again, so the known addresses were
    // forgotten with the rows; otherwise this would count as an update of a row that is gone.
    advertise(QStringLiteral("11:22:33:44:55:01"), QStringLiteral("ORQ-A"), -60);
    QCOMPARE(list()->count(), 1);
    QVERIFY(!connectButton()->isEnabled());
    click(0);
    QVERIFY(connectButton()->isEnabled());

    // Refresh from Selected forgets the selection.
    QTest::mouseClick(refresh, Qt::LeftButton);
    QMetaObject::invokeMethod(m_scan, "_onOrqBleConnect");
    // Still the one pick from before: the selection made on ORQ-A went away with the list, so the
    // slot had nothing to open.
    QCOMPARE(orq.count(), 1);
}

void TestScanBle::pickFollowsSelection_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("picked"); // the row whose address is picked

    // Rows: 0 ORQ-A, 1 ORQ-B, 2 and 3 radio modules. Steps: "click N", "down", "up",
    // "home", "drag N M" (press on N, move to M, release), "dclick N", "focus",
    // "connect" (the button), "enter".
    QTest::newRow("click, Down, Connect") << "click 0|down|connect" << 1;
    QTest::newRow("click, Down, Enter") << "click 0|down|enter" << 1;
    QTest::newRow("click, Down, Up, Connect") << "click 1|down|up|connect" << 1;
    QTest::newRow("click, press and drag, Connect") << "click 0|drag 0 1|connect" << 1;
    QTest::newRow("click, double-click another") << "click 0|dclick 1" << 1;
    QTest::newRow("radio modules: click, Down, Connect") << "click 2|down|connect" << 3;
    QTest::newRow("radio modules: press and drag, Enter") << "click 2|drag 2 3|enter" << 3;
    QTest::newRow("radio module, then a device by Up") << "click 2|up|connect" << 1;
    // Home puts the highlight on row 0 without a click, and two Downs bring it to 2.
    QTest::newRow("keyboard only") << "focus|home|down|down|enter" << 2;
    QTest::newRow("keyboard only, Connect enabled by it") << "focus|home|down|down|down|connect" << 3;
}

// What the list shows as selected is what is opened, however the highlight got there.
void TestScanBle::pickFollowsSelection()
{
    QFETCH(QString, steps);
    QFETCH(int, picked);

    const QStringList addresses{"11:22:33:44:55:01", "11:22:33:44:55:02", "11:22:33:44:55:03",
                                "11:22:33:44:55:04"};
    const QStringList names{"ORQ-A", "ORQ-B", "NEB_BLE_1", "NEB_BLE_2"};
    for (int i = 0; i < 4; ++i)
        advertise(addresses[i], names[i], -60);
    QSignalSpy orq(m_scan, &WdgScanBle::OnOrqBlePicked);
    QSignalSpy neb(m_scan, &WdgScanBle::OnNebBlePicked);

    QListWidget *l = list();
    // Centre of a row in viewport coordinates, worked out at each use because the rows may have
    // moved since the last step.
    const auto at = [l](int row) { return l->visualItemRect(l->item(row)).center(); };
    // Steps are split at "|" and their arguments at spaces: "drag 0 1" becomes "drag", "0", "1". A
    // word the chain below does not know does nothing.
    for (const QString &step : steps.split('|')) {
        const QStringList w = step.split(' ');
        if (w[0] == "click") {
            click(w[1].toInt());
        } else if (w[0] == "dclick") {
            click(w[1].toInt(), true);
        } else if (w[0] == "drag") {
            QTest::mousePress(l->viewport(), Qt::LeftButton, {}, at(w[1].toInt()));
            // Built by hand because QTest::mouseMove() takes no buttons. The view extends or moves
            // a selection only for a move with the left button held.
            QMouseEvent move(QEvent::MouseMove, at(w[2].toInt()), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(l->viewport(), &move);
            QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, at(w[2].toInt()));
        } else if (w[0] == "focus") {
            l->setFocus(Qt::TabFocusReason);
        } else if (w[0] == "down" || w[0] == "up" || w[0] == "home") {
            QTest::keyClick(l, w[0] == "down" ? Qt::Key_Down : w[0] == "up" ? Qt::Key_Up : Qt::Key_Home);
        } else if (w[0] == "enter") {
            QTest::keyClick(l, Qt::Key_Return);
        } else if (w[0] == "connect") {
            // The button must already be enabled by the selection, also when that came from the
            // keyboard alone.
            QVERIFY(connectButton()->isEnabled());
            QCOMPARE(connectButton()->text(), QStringLiteral("Connect"));
            QTest::mouseClick(connectButton(), Qt::LeftButton);
        }
    }
    QCOMPARE(orq.count() + neb.count(), 1);
    // Rows 0 and 1 are family devices, 2 and 3 radio modules, so the row decides which signal is
    // expected.
    QSignalSpy &fired = picked < 2 ? orq : neb;
    QCOMPARE(fired.count(), 1);
    QCOMPARE(fired.first().first().toString(), addresses[picked]);
}

// While the pick's connection runs inside its emission, the list it came from stays:
// Refresh, clicks, Enter and Connect start nothing. Once it has returned, Refresh works.
void TestScanBle::pickInProgressKeepsList()
{
    advertise(QStringLiteral("11:22:33:44:55:01"), QStringLiteral("ORQ-A"), -60);
    advertise(QStringLiteral("11:22:33:44:55:02"), QStringLiteral("NEB_BLE_2"), -60);
    auto *refresh = m_scan->findChild<QPushButton *>(QStringLiteral("button_refreshBleScan"));
    QSignalSpy neb(m_scan, &WdgScanBle::OnNebBlePicked);
    int picks = 0;
    QStringList meanwhile;
    // Runs directly inside the emission, and so within the double-click below. It holds locals by
    // reference, so no pick may be emitted once this test function has returned.
    connect(m_scan, &WdgScanBle::OnOrqBlePicked, this, [&]() {
        // If a step below did start a pick, it would land here again; the guard stops the
        // recursion and leaves the count above 1 for the check after the click.
        if (++picks > 1)
            return;
        QVERIFY(!refresh->isEnabled());
        refresh->click();
        // The click on the disabled button does nothing, so the slot is also called directly to
        // check its own refusal.
        QMetaObject::invokeMethod(m_scan, "_onRefreshBleScan");
        // Noted here and compared after the click has returned, because a failing check inside the
        // lambda would leave only the lambda.
        meanwhile << QString::number(list()->count()) << connectButton()->text();
        advertise(QStringLiteral("11:22:33:44:55:03"), QStringLiteral("ORQ-C"), -60);
        click(2);
        QMetaObject::invokeMethod(m_scan, "_onOrqBleConnect");
        click(1, true);
        // Row 1 is a radio module, so a pick started by this Enter would show in the neb spy.
        list()->setCurrentRow(1);
        QTest::keyClick(list(), Qt::Key_Return);
    });
    click(0, true);
    QCOMPARE(picks, 1);
    QCOMPARE(neb.count(), 0);
    QCOMPARE(meanwhile, (QStringList{"2", "Connection In progress ..."}));
    QCOMPARE(connectButton()->text(), QStringLiteral("Connection In progress ..."));
    QVERIFY(refresh->isEnabled());

    refresh->click();
    QCOMPARE(list()->count(), 0);
    QCOMPARE(connectButton()->text(), QStringLiteral("Scanning ..."));
}

void TestScanBle::connectWithoutSelection()
{
    QSignalSpy orq(m_scan, &WdgScanBle::OnOrqBlePicked);
    QSignalSpy neb(m_scan, &WdgScanBle::OnNebBlePicked);
    advertise(QStringLiteral("11:22:33:44:55:01"), QStringLiteral("ORQ-A"), -60);
    QMetaObject::invokeMethod(m_scan, "_onOrqBleConnect");
    QCOMPARE(orq.count() + neb.count(), 0);
    QCOMPARE(connectButton()->text(), QStringLiteral("Scanning ..."));
}

// Connecting by signature string is resolved at run time. A renamed signal or a changed argument
// type would still compile and then simply not connect, so the names are pinned here.
void TestScanBle::pickSignatures()
{
    // The start page connects these by signature.
    const QMetaObject *mo = m_scan->metaObject();
    QVERIFY(mo->indexOfSignal("OnOrqBlePicked(QString)") >= 0);
    QVERIFY(mo->indexOfSignal("OnNebBlePicked(QString)") >= 0);
    // Indexes follow the order of declaration, so this also fixes which of the two signals is
    // declared first.
    QVERIFY(mo->indexOfSignal("OnOrqBlePicked(QString)")
            < mo->indexOfSignal("OnNebBlePicked(QString)"));
    QVERIFY(mo->indexOfSlot("_onBleDeviceDiscovered(QBluetoothDeviceInfo)") >= 0);
}

void TestScanBle::discoveryStartsOnceShown()
{
    // Asking for the adapter must not hold up the first window.
    WdgScanBle hidden;
    // The scanner made last belongs to the hidden widget; the one of m_scan was made earlier, in
    // init().
    FakeBleScanner *scanner = FakeBleScanner::last();
    // Gives a start that was queued by the constructor the chance to run, so that the 0 below
    // means something.
    QCoreApplication::processEvents();
    QCOMPARE(scanner->starts(), 0);
    QCOMPARE(hidden.findChild<QPushButton *>(QStringLiteral("bleConnectButton"))->text(),
             QStringLiteral("Scanning ..."));
    hidden.show();
    QTRY_COMPARE(scanner->starts(), 1);
}

void TestScanBle::failureSaysSo_data()
{
    // The failure kind travels as a plain int and is turned back into the enum in the test.
    QTest::addColumn<int>("failure");
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<QString>("text");

    using F = BleScanner::Failure;
    QTest::newRow("no adapter") << int(F::NoAdapter) << true << "No Bluetooth adapter";
    QTest::newRow("adapter off") << int(F::AdapterOff) << true << "Bluetooth is off";
    QTest::newRow("refused start") << int(F::Failed) << true << "Bluetooth scan failed";
    QTest::newRow("adapter gone while scanning") << int(F::NoAdapter) << false
                                                 << "No Bluetooth adapter";
    QTest::newRow("failure while scanning") << int(F::Failed) << false << "Bluetooth scan failed";
}

void TestScanBle::failureSaysSo()
{
    QFETCH(int, failure);
    QFETCH(bool, atStart);
    QFETCH(QString, text);
    const auto kind = BleScanner::Failure(failure);

    advertise(QStringLiteral("11:22:33:44:55:01"), QStringLiteral("ORQ-A"), -60);
    auto *refresh = m_scan->findChild<QPushButton *>(QStringLiteral("button_refreshBleScan"));
    FakeBleScanner *scanner = FakeBleScanner::last();
    // Two ways to fail: the start is refused when Refresh asks for it, or a scan already running
    // breaks off.
    if (atStart) {
        FakeBleScanner::setStartFailure(kind);
        QTest::mouseClick(refresh, Qt::LeftButton);
    } else {
        scanner->fail(kind);
    }
    QCOMPARE(connectButton()->text(), text);
    QVERIFY(!connectButton()->isEnabled());
    QVERIFY(!scanner->isRunning());
    // Rows already listed stay; a click may still pick one.
    QCOMPARE(list()->count(), atStart ? 0 : 1);

    // Refresh tries again and scans once the adapter is back.
    FakeBleScanner::setStartFailure(std::nullopt);
    QTest::mouseClick(refresh, Qt::LeftButton);
    QCOMPARE(connectButton()->text(), QStringLiteral("Scanning ..."));
    // The same scanner object is running again, so Refresh restarts it and does not replace it.
    QVERIFY(scanner->isRunning());
    advertise(QStringLiteral("11:22:33:44:55:02"), QStringLiteral("ORQ-B"), -60);
    QCOMPARE(list()->count(), 1);
}

void TestScanBle::rowsArePainted()
{
    m_scan->resize(416, 400);
    advertise(QStringLiteral("11:22:33:44:55:01"), QStringLiteral("ORQ-ZENTA"), -60);
    advertise(QStringLiteral("11:22:33:44:55:02"), QStringLiteral("NEB_BLE_1"), -70);
    QTRY_VERIFY(list()->visualItemRect(list()->item(1)).isValid());
    const QImage shown = list()->viewport()->grab().toImage();
    // Each row is drawn inside its own place in the list, picture and texts.
    QVector<QImage> rows;
    for (int i = 0; i < 2; ++i) {
        const QRect place = list()->visualItemRect(list()->item(i));
        QVERIFY(list()->viewport()->rect().contains(place));
        QCOMPARE(place.height(), list()->item(i)->sizeHint().height());
        rows << shown.copy(place);
        // The corner pixel stands for the background, which relies on nothing being painted in the
        // row's top left corner.
        const QColor background = rows.last().pixelColor(0, 0);
        int drawn = 0;
        for (int y = 0; y < rows.last().height(); ++y) {
            for (int x = 0; x < rows.last().width(); ++x)
                drawn += rows.last().pixelColor(x, y) != background ? 1 : 0;
        }
        // An empty row counts 0 differing pixels. The threshold asks for clearly more than a stray
        // line or a few letters.
        QVERIFY2(drawn > 500, qPrintable(QString::number(drawn)));
    }
    // Two devices of different name, picture and strength must not look alike, as they would if
    // one row's content were painted in both places.
    QVERIFY(rows.at(0) != rows.at(1));
}

// Every row as it is drawn: its size and what it shows are those of a row widget of its
// own with its texts, whatever rows were drawn or measured before it.
void TestScanBle::compareRows(const QList<Shown> &rows)
{
    QCOMPARE(list()->count(), rows.size());
    // Once the last row has a place, the list has been laid out and the others have theirs.
    QTRY_VERIFY(list()->visualItemRect(list()->item(rows.size() - 1)).isValid());
    const QColor background = list()->palette().color(QPalette::Base);
    // Twice: each row is also drawn after all the others.
    for (int pass = 0; pass < 2; ++pass) {
        const QImage shown = list()->viewport()->grab().toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        // In the screen's pixels.
        const qreal ratio = shown.devicePixelRatio();
        // Rows are placed in logical units but the grab is in device pixels: at ratio 2, a row at
        // y 70 with height 70 is cut out from y 140 with height 280 / 2 = 140.
        const auto pixels = [ratio](const QRect &r) {
            return QRect(r.topLeft() * ratio, r.size() * ratio);
        };
        for (int i = 0; i < rows.size(); ++i) {
            WdgBleDevice own;
            fill(&own, rows.at(i));
            QCOMPARE(list()->item(i)->sizeHint(), own.sizeHint());
            const QRect place = list()->visualItemRect(list()->item(i));
            // A list narrower than its rows shows only their left part. Comparing just that part
            // needs the row's full height in view, and more than 100 pixels of width keeps an
            // empty comparison from passing.
            const QRect visible = place & list()->viewport()->rect();
            QVERIFY(visible.height() == place.height() && visible.width() > 100);
            QVERIFY2(shown.copy(pixels(visible))
                         == ownRow(rows.at(i), place.size(), ratio, background)
                                .copy(pixels(visible.translated(-place.topLeft()))),
                     qPrintable(QStringLiteral("pass %1, row %2").arg(pass).arg(i)));
        }
    }
}

void TestScanBle::rowsShownAsTheirOwnWidgets_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("wide list") << 600;
    QTest::newRow("list narrower than a name") << 200;
}

void TestScanBle::rowsShownAsTheirOwnWidgets()
{
    QFETCH(int, width);
    m_scan->resize(width, 500);
    const QString longName = QStringLiteral("ORQ-LW8-NUDRA4 in the boiler room, second floor");
    QList<Shown> rows = {
        {"ORQ-ZENTA", "11:22:33:44:55:01", -60, "ORQ-ZENTA"},
        {longName, "11:22:33:44:55:02", -70, longName},
        {"NEB_BLE_0042", "11:22:33:44:55:03", -80, "NEB_BLE_0042"},
    };
    for (const Shown &r : rows)
        advertise(r.address, r.advertised, r.rssi);
    compareRows(rows);
    // compareRows() returns early on failure without ending this test, so the flag is asked before
    // going on with rows that are already wrong.
    if (QTest::currentTestFailed())
        return;

    // A stronger signal, and a name that came later, once the rows were drawn.
    advertise(rows[0].address, rows[0].advertised, -41);
    // The expected rows are kept in step by hand with what was advertised.
    rows[0].rssi = -41;
    // Sent with the unchanged -80, as an advertisement that brings a new name does not update the
    // strength label.
    advertise(rows[2].address, QStringLiteral("ORQ-HUMO1"), -80);
    rows[2].name = rows[2].advertised = QStringLiteral("ORQ-HUMO1");
    compareRows(rows);
    if (QTest::currentTestFailed())
        return;

    // A fresh scan: the rows shown are the new ones.
    QTest::mouseClick(m_scan->findChild<QPushButton *>(QStringLiteral("button_refreshBleScan")),
                      Qt::LeftButton);
    // Address ...:02 was listed before the refresh under the long name, so anything remembered
    // from the old scan would show up here. The second row also has a shown name that differs from
    // the advertised one.
    rows = {{"ORQ-MANO", "11:22:33:44:55:09", -55, "ORQ-MANO"},
            {"ORQ/GREX 1234ABCD", "11:22:33:44:55:02", -66, "zqv-1234ABCD"}};
    for (const Shown &r : rows)
        advertise(r.address, r.advertised, r.rssi);
    compareRows(rows);
}

void TestScanBle::rowsCostNoWidget()
{
    // Many advertisers make many rows, not many widgets.
    const int before = QApplication::allWidgets().size();
    // Addresses count up from C4:7F:51:00:00:00, so row 299, which is 0x12B, ends in 01:2B. The
    // strengths run from -40 to -89 and so never hit the ignored 0.
    for (int i = 0; i < 300; ++i)
        advertise(QBluetoothAddress(quint64(0xC47F51000000ULL) + quint64(i)).toString(),
                  QStringLiteral("ORQ-HUMO1"), qint16(-40 - i % 50));
    // Lets the list lay itself out first, so that widgets made only at that point would be counted
    // too.
    QCoreApplication::processEvents();
    QCOMPARE(list()->count(), 300);
    QCOMPARE(QApplication::allWidgets().size(), before);
    QCOMPARE(rowText(299, "label_bleAddr"), QStringLiteral("C4:7F:51:00:01:2B"));
}

void TestScanBle::costPerAdvertisementStaysFlat()
{
#ifndef COUNTS_ALLOCATIONS
    QSKIP("heap allocations are counted through glibc's allocator, without a sanitizer");
#else
    // A new device, and an advertisement of a listed one, cost the same with 100 rows
    // as with 1000. The work is counted as heap allocations of this thread, which
    // whatever else runs on the machine leaves as they are (a row widget, or an
    // address turned into text for every record, shows there as time does).
    const int added = 100;
    const int repeated = 5000;
    // Fills a fresh list with that many devices and reports two counts: for adding the last 100 of
    // them, and for 5000 advertisements of listed ones.
    const auto measure = [this](int devices, qint64 *adds, qint64 *updates) {
        const auto address = [](int i) {
            return QBluetoothAddress(quint64(0xC47F51000000ULL) + quint64(i)).toString();
        };
        // The test's own widget from init() is replaced, so both runs start from an empty list.
        cleanup();
        init();
        // Each new device comes in an event of its own, the list laid out after it.
        qint64 start = 0;
        for (int i = 0; i < devices; ++i) {
            // Counting begins 100 devices before the end: from the first device in the run of 100,
            // from number 900 in the run of 1000.
            if (i == devices - added)
                start = t_allocations;
            advertise(address(i), QStringLiteral("ORQ-ZENTA"), -60);
            QCoreApplication::processEvents();
        }
        *adds = t_allocations - start;
        start = t_allocations;
        // 7919 shares no factor with 100 or 1000, so the steps reach every device in scattered
        // order: 0, 19, 38 with 100 devices, 0, 919, 838 with 1000. The allocations of advertise()
        // itself are counted as well, but weigh the same in both runs.
        for (int k = 0; k < repeated; ++k)
            advertise(address(k * 7919 % devices), QStringLiteral("ORQ-ZENTA"), qint16(-61 - k % 2));
        *updates = t_allocations - start;
    };
    qint64 addFew = 0, updateFew = 0, addMany = 0, updateMany = 0;
    measure(100, &addFew, &updateFew);
    // Confirms that the run really had the number of rows its counts are meant for.
    QCOMPARE(list()->count(), 100);
    measure(1000, &addMany, &updateMany);
    QCOMPARE(list()->count(), 1000);
    const double adds = double(addMany) / double(addFew);
    const double updates = double(updateMany) / double(updateFew);
    qInfo("%d new rows after 0 rows: %lld allocations, after 900 rows: %lld (x%.2f); %d "
          "advertisements with 100 rows: %lld, with 1000 rows: %lld (x%.2f)",
          added, addFew, addMany, adds, repeated, updateFew, updateMany, updates);
    // Ten times the rows, the same work for each: the ratio stays near 1.
    QVERIFY2(adds < 1.5, qPrintable(QString::number(adds)));
    QVERIFY2(updates < 1.5, qPrintable(QString::number(updates)));
#endif
}

// Provides main() with a QApplication, which the widgets need. The generated include after it is
// there because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestScanBle)
#include "tst_scanble.moc"
