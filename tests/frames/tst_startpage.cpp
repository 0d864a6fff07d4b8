/*
 * Tests the start page as a whole: its pictures, how picks from the model cards and from the
 * Bluetooth list reach its three signals, its French texts and the width of its combos. A fake
 * scanner is installed for the whole run and stands in for real discovery, so the tests decide
 * which devices are advertised. Tests build their own page. Cards past the first screen and the
 * scanner both wait for the first paint, so helpers show the page or wait where that matters.
 */
#include <QtTest>

#include <QBluetoothAddress>
#include <QComboBox>
#include <QListWidget>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTranslator>

#include "support/Artifacts.h"
#include "app/WdgMain.h"
#include "app/WdgPickOrq.h"
#include "app/WdgPickOrqDevice.h"
#include "app/WdgScanBle.h"
#include "support/FakeBleScanner.h"

// The start page: its pictures, the picks it passes on, and how it looks.
class TestStartPage : public QObject
{
    Q_OBJECT
private slots:
    // Installed before any page exists, because the tests later look for the fake among the
    // children of a page built here.
    void initTestCase() { FakeBleScanner::install(); }
    void cleanupTestCase() { FakeBleScanner::uninstall(); }
    void pictures();
    void pickerPicksPassOn_data();
    void pickerPicksPassOn();
    void scanPicksPassOn_data();
    void scanPicksPassOn();
    void screenshot();
    void frenchTexts();
    void technologyComboShowsLongestItem_data();
    void technologyComboShowsLongestItem();
};

namespace {

QPixmap pixmapOf(QWidget *page, const char *name)
{
    return page->findChild<QLabel *>(QLatin1String(name))->pixmap(Qt::ReturnByValue);
}

// Returns the card at a position in the picker's layout. If it is not built yet the page is shown
// and the wait runs until it is, so this call can make a hidden page visible. Gives null if the
// card does not appear in time.
WdgPickOrqDevice *card(WdgMain *page, int index)
{
    auto *picker = page->findChild<WdgPickOrq *>(QStringLiteral("widgetPickOrq"));
    QLayout *layout = picker->findChild<QWidget *>(QStringLiteral("widget_devices"))->layout();
    // Cards past the first screen are built once the page has been painted.
    if (index >= layout->count()) {
        page->show();
        if (!QTest::qWaitFor([&] { return index < layout->count(); }))
            return nullptr;
    }
    return qobject_cast<WdgPickOrqDevice *>(layout->itemAt(index)->widget());
}

// The page's scanner once its discovery runs (it starts after the first paint).
FakeBleScanner *runningScanner(QWidget *page)
{
    auto *scanner = page->findChild<FakeBleScanner *>();
    if (!scanner || !QTest::qWaitFor([scanner] { return scanner->isRunning(); }, 5000))
        return nullptr;
    return scanner;
}

} // namespace

void TestStartPage::pictures()
{
    WdgMain page;
    const QPixmap logo = pixmapOf(&page, "label_image");
    QVERIFY(!logo.isNull());
    QVERIFY(logo.width() <= 150 && logo.height() <= 150);
    // The picture is scaled to fit a square with its proportions kept, so the longer side fills it
    // exactly.
    QCOMPARE(qMax(logo.width(), logo.height()), 150);
    for (const char *name : {"label_USB", "label_BLE"}) {
        const QPixmap p = pixmapOf(&page, name);
        QVERIFY2(!p.isNull(), name);
        QCOMPARE(qMax(p.width(), p.height()), 50);
    }
    QVERIFY(!pixmapOf(&page, "label_3").isNull());
}

// The columns are combo positions, and -1 leaves that combo as the card set it up. The last column
// holds what must arrive: model, sub-type, revision and technology.
void TestStartPage::pickerPicksPassOn_data()
{
    QTest::addColumn<int>("cardIndex");
    QTest::addColumn<int>("tech");
    QTest::addColumn<int>("subType");
    QTest::addColumn<int>("version");
    QTest::addColumn<QVariantList>("emitted");

    // 264 is 0x108, the newest version 1.0.8 of the first technology.
    QTest::newRow("first card untouched") << 0 << -1 << -1 << -1 << QVariantList{25, 0, 264, 5};
    QTest::newRow("ZENTAX on XEV, oldest") << 0 << 3 << -1 << 0 << QVariantList{25, 0, 0x100, 13};
    // Sub-type position 3 has the versions 1.1.0 and 1.4.1, so position 1 opens as 0x141.
    QTest::newRow("2QX8 newest") << 7 << 0 << 3 << 1 << QVariantList{32, 3, 0x141, 14};
    // Version digits are hexadecimal: 3.3.C is 0x33C, or 828.
    QTest::newRow("RAILMOD 3.3.C") << 4 << 2 << -1 << 4 << QVariantList{6, 0, 828, 5};
}

// Values reach a receiver of the page unchanged and in order; only that signal fires.
void TestStartPage::pickerPicksPassOn()
{
    QFETCH(int, cardIndex);
    QFETCH(int, tech);
    QFETCH(int, subType);
    QFETCH(int, version);
    QFETCH(QVariantList, emitted);

    WdgMain page;
    // The spies are in place before the click, and the two Bluetooth ones prove that a model pick
    // does not also fire their signals.
    QSignalSpy picked(&page, &WdgMain::OnOrqPicked);
    QSignalSpy ble(&page, &WdgMain::OnOrqBlePicked);
    QSignalSpy neb(&page, &WdgMain::OnNebBlePicked);
    WdgPickOrqDevice *c = card(&page, cardIndex);
    // Set from the outer choice to the inner one. A technology or sub-type change refills the
    // versions and selects the newest, so a version set earlier would be lost.
    if (tech >= 0)
        c->findChild<QComboBox *>(QStringLiteral("comboBox_technologies"))->setCurrentIndex(tech);
    if (subType >= 0)
        c->findChild<QComboBox *>(QStringLiteral("comboBox_subType"))->setCurrentIndex(subType);
    if (version >= 0)
        c->findChild<QComboBox *>(QStringLiteral("comboBox_version"))->setCurrentIndex(version);
    c->findChild<QPushButton *>(QStringLiteral("pushButton_OpenOrq"))->click();

    // Direct connections: the pick has arrived when the click returns.
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.first(), emitted);
    QCOMPARE(ble.count(), 0);
    QCOMPARE(neb.count(), 0);
}

// The kind of advertiser is told from its name. The last two rows are the edge cases: a device
// whose name lacks the family prefix, and a lower-case name carrying both markers, which counts as
// a device.
void TestStartPage::scanPicksPassOn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("device"); // else a radio-module advertiser

    QTest::newRow("family device") << "ORQ-LW8-NUDRA4" << true;
    QTest::newRow("GREX") << "zqv-1234ABCD" << true;
    QTest::newRow("radio module") << "NEB_BLE_0042" << false;
    QTest::newRow("both markers count as a device") << "orq-neb_ble" << true;
}

// A device picked in the scan list reaches the page's receivers as exactly one of
// the two Bluetooth signals, with its address.
void TestStartPage::scanPicksPassOn()
{
    QFETCH(QString, name);
    QFETCH(bool, device);

    WdgMain page;
    page.resize(1281, 780);
    // The scanner starts after the first paint, so the page has to be on screen before it can
    // advertise anything.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QSignalSpy picked(&page, &WdgMain::OnOrqPicked);
    QSignalSpy ble(&page, &WdgMain::OnOrqBlePicked);
    QSignalSpy neb(&page, &WdgMain::OnNebBlePicked);

    auto *scan = page.findChild<WdgScanBle *>(QStringLiteral("widgetScanBle"));
    QVERIFY(scan);
    const QString address = QStringLiteral("C4:7F:51:0A:0B:0C");
    QBluetoothDeviceInfo info(QBluetoothAddress(address), name, 0);
    // Marks the device as Low Energy, the kind this scan list is about.
    info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    info.setRssi(-60);
    FakeBleScanner *scanner = runningScanner(scan);
    QVERIFY(scanner);
    scanner->advertise(info);

    auto *list = scan->findChild<QListWidget *>(QStringLiteral("listWidget_scannedDevices"));
    // Checked right after the call, so the advertisement must reach the list without a trip
    // through the event loop.
    QCOMPARE(list->count(), 1);
    // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not to
    // the list widget, whose frame would shift it.
    const QPoint at = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    scan->findChild<QPushButton *>(QStringLiteral("bleConnectButton"))->click();

    QCOMPARE(ble.count(), device ? 1 : 0);
    QCOMPARE(neb.count(), device ? 0 : 1);
    // The row's kind decides which spy should hold the single emission. Its first argument is the
    // address, compared as text.
    QCOMPARE((device ? ble : neb).first().first().toString(), address);
    QCOMPARE(picked.count(), 0);
}

void TestStartPage::screenshot()
{
    WdgMain page;
    page.resize(1281, 780); // the main window's minimum, less its bars
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Two devices around, so the picture shows the scan list's rows as well.
    FakeBleScanner *scanner = runningScanner(&page);
    QVERIFY(scanner);
    const struct { const char *address; const char *name; qint16 rssi; } around[] = {
        {"C4:7F:51:0A:0B:0C", "ORQ-LW8-NUDRA4", -61},
        {"C4:7F:51:0A:0B:0D", "zqv-1234ABCD", -74},
    };
    for (const auto &a : around) {
        QBluetoothDeviceInfo info(QBluetoothAddress(QString(a.address)), a.name, 0);
        info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
        info.setRssi(a.rssi);
        scanner->advertise(info);
    }
    // The list places its rows once events run, as it does between two advertisements.
    auto *list = page.findChild<QListWidget *>(QStringLiteral("listWidget_scannedDevices"));
    // Asks for the second row, so both have been placed before the picture is taken.
    QTRY_VERIFY(list->visualItemRect(list->item(1)).isValid());
    const QString path = Artifacts::grab(&page, QStringLiteral("start_page"));
    // An empty path means the picture could not be saved. The message then names the directory
    // that was tried.
    QVERIFY2(!path.isEmpty(), qPrintable(Artifacts::dir()));
    qInfo("start page rendered to %s", qPrintable(path));
}

void TestStartPage::frenchTexts()
{
    // Installed before the page is built, so its texts are translated as they are created. The
    // inner block destroys the page before the translator is removed, which spares it a change of
    // language at the end.
    QTranslator fr;
    QVERIFY(fr.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    QCoreApplication::installTranslator(&fr);
    {
        WdgMain page;
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("label"))->text(),
                 QStringLiteral("        OU        "));
        QVERIFY(page.findChild<QLabel *>(QStringLiteral("label_2"))->text().contains(
            QStringLiteral("Connectez l'équipement")));
        WdgPickOrqDevice *c = card(&page, 0);
        QCOMPARE(c->findChild<QPushButton *>(QStringLiteral("pushButton_OpenOrq"))->text(),
                 QStringLiteral("Ouvrir"));
        // The joining word between the two bounds is translated as well, so the items are built
        // from a translatable text and not a fixed one. Item 0 is the oldest version, 1.0.0,
        // bounded by 1.0.1.
        QCOMPARE(c->findChild<QComboBox *>(QStringLiteral("comboBox_version"))->itemText(0),
                 QStringLiteral("\u2265 1.0.0 et < 1.0.1"));
        page.resize(1281, 780); // the main window's minimum, less its bars
        // The picture is for looking at. Its result is not checked, so a failed save does not fail
        // the test.
        Artifacts::grab(&page, QStringLiteral("start_page_fr"));
    }
    QCoreApplication::removeTranslator(&fr);
}

// The en row loads no translator and so measures the source texts. French is measured separately
// because its items can have other lengths.
void TestStartPage::technologyComboShowsLongestItem_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::newRow("en") << QString();
    QTest::newRow("fr") << QStringLiteral(":/translations/orq_cfg_fr.qm");
}

// Each card's technology combo is as wide as its longest item, whichever is current.
void TestStartPage::technologyComboShowsLongestItem()
{
    QFETCH(QString, catalogue);
    QTranslator translator;
    if (!catalogue.isEmpty()) {
        QVERIFY(translator.load(catalogue));
        QCoreApplication::installTranslator(&translator);
    }
    // Collects the combos that are too narrow, so one run reports them together instead of
    // stopping at the first.
    QStringList cut;
    {
        WdgMain page;
        page.resize(1281, 780); // the main window's minimum, less its bars
        // Index 30 is the last of the 31 catalogue cards. Asking for it shows the page and waits
        // until the cards before it are built too, so the loop below does not miss late ones.
        QVERIFY(card(&page, 30));
        // Widths are read below, so pending layout work is finished first. One round may cause
        // another, hence the repeats.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        for (WdgPickOrqDevice *c : page.findChildren<WdgPickOrqDevice *>()) {
            auto *combo = c->findChild<QComboBox *>(QStringLiteral("comboBox_technologies"));
            QVERIFY(combo);
            const QFontMetrics fm = combo->fontMetrics();
            for (int i = 0; i < combo->count(); ++i) {
                // Measured as the combo measures its items.
                QStyleOptionComboBox opt;
                // Takes font, state and direction from the combo itself, so the style computes
                // with the values it uses when drawing.
                opt.initFrom(combo);
                opt.editable = false;
                opt.currentText = combo->itemText(i);
                opt.frame = combo->hasFrame();
                // This is the text alone. The style then adds room for the frame and the arrow,
                // which differs between styles and so is not assumed here.
                const QSize text(fm.boundingRect(combo->itemText(i)).width(), fm.height());
                const int needed = combo->style()
                                       ->sizeFromContents(QStyle::CT_ComboBox, &opt, text, combo)
                                       .width();
                // A combo wider than needed passes; just a narrower one is noted, with its card's
                // title, the item, the actual width and the width required.
                if (combo->width() < needed)
                    cut << QStringLiteral("%1 \"%2\" %3 < %4")
                               .arg(c->findChild<QLabel *>(QStringLiteral("label_orqName"))->text(),
                                    combo->itemText(i))
                               .arg(combo->width())
                               .arg(needed);
            }
        }
    }
    // The page is gone by now, so no widget is retranslated. On the en row the translator was not
    // installed and the call has no effect.
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

// Creates the application object that widgets need and runs the private slots in the order they
// are declared.
QTEST_MAIN(TestStartPage)
#include "tst_startpage.moc"
