#include <QtTest>

#include "OldSweepKit.h"
#include "legacy/OldSeroPage.h"

#include <QLineEdit>

using namespace OldSweep;

Q_DECLARE_METATYPE(OldSweep::Page)

// The user acts while a write waits for its acknowledgement: the page takes nothing
// of it (it is greyed), and the same acts once the write is answered are edits like
// any other: what the write records as sent is what it sent, so the next write sends
// what the page shows.
class TestOldWriteWait : public QObject
{
    Q_OBJECT
private slots:
    void repeater_data();
    void repeater();
    void bridge_data();
    void bridge();
    void seroTabClickedWhileWaiting();
    void seroUnshownModeWrittenThenEdited();
    void zentaReadAgainShowsTheDevice();
    void tenzoUnitTypedWhileWaiting();
    void tenzoShowsWhatItWroteAsARead();
    void keysWhileWaitingAsOnceAnswered_data();
    void keysWhileWaitingAsOnceAnswered();
    void rateBackAfterAWrite_data();
    void rateBackAfterAWrite();
};

namespace {

Page repeaterPage()
{
    return Page{"ORQ_HOPR_r00", 0x302, 5, "page_ORQ_HOPR_r00", "pushButton_Configurer_ORQ_HOPR_r00",
                "label_Resultat_configurer_ORQ_HOPR_r00", commandBytes()};
}

// 868 mode, rate code 3 on channel 522, modem 17, 40 frames a day, six identifiers.
QByteArray repeaterImage()
{
    QByteArray image = with(blank(5), {{2, 3}, {3, 0x02}, {4, 0x0A}, {5, 17}, {6, 40}, {7, 0}});
    for (int at = 8; at < 32; ++at)
        image[at] = char(((at - 8) / 4 + 1) * 16 + (at - 8) % 4 + 1);
    return image;
}

Page bridgePage()
{
    return Page{"ORQ_SEROLW_r00", 0x354, 6, "page_ORQ_SEROLW_r00", "pushButton_Configurer", "label_Resultat_configurer",
                commandBytes()};
}

// Modbus slave at address 250, which the address box shows as its maximum 240.
QByteArray bridgeImage()
{
    return with(blank(6), {{2, 1}, {3, 1}, {4, 3}, {5, 1}, {6, 2}, {7, 0}, {8, 250}, {9, 1}, {10, 30}, {11, 20},
                           {12, 1}, {13, 0x10}, {15, 2}, {16, 3}, {17, 0x20}, {19, 4}, {36, 1}, {37, 1}, {39, 9},
                           {40, 2}, {41, 12}, {42, 3}, {43, 4}});
}

int byteAt(const QByteArray &image, int at)
{
    return quint8(image.at(at));
}

Page seroPage()
{
    Page page{"ORQ_SERO_r00", 0x2B1, 5, "page_ORQ_SERO_r00", "pushButton_Configurer_ORQ_SERO_r00",
              "label_Resultat_configurer_ORQ_SERO_r00", commandBytes()};
    page.settle = [](MainWindowOld *window) { window->findChild<OldSeroPage *>()->readInformation(); };
    return page;
}

// Firmware 2.5 with a Sigfox identifier.
QByteArray seroInformation()
{
    QByteArray information = with(blank(5), {{2, 0x78}, {3, 0x56}, {4, 0x34}, {5, 0x12}});
    information.replace(7, 3, "2.5");
    return information;
}

// The user types a value into a spin box of the page and ends it with Enter.
void type(Run &run, const QString &name, int value)
{
    userTypes(run.find<QAbstractSpinBox>(name), QString::number(value));
}

// `act` done while the page waits changes nothing of what it shows.
bool takesNothing(Run &run, const std::function<void()> &act)
{
    const QString before = pageShown(run);
    act();
    return pageShown(run) == before;
}

} // namespace

void TestOldWriteWait::repeater_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("modem");
    QTest::addColumn<int>("frames");
    QTest::newRow("modem address typed while it waits") << "spinBox_adressModem" << 30 << 30 << 50;
    QTest::newRow("frames typed back while it waits") << "spinBox_maxFrame" << 40 << 17 << 40;
}

// Modem 17, 40 frames a day read; 50 frames typed, Write, and while it waits the
// user types again, which the page does not take; typed once it is answered, the
// next write sends what the boxes show.
void TestOldWriteWait::repeater()
{
    QFETCH(QString, box);
    QFETCH(int, value);
    QFETCH(int, modem);
    QFETCH(int, frames);
    const Page page = repeaterPage();
    Run run(page);
    QVERIFY(run.plug(Image{QStringLiteral("868"), repeaterImage()}));
    type(run, QStringLiteral("spinBox_maxFrame"), 50);
    bool during = false;
    bool refused = false;
    const QByteArray first =
        writeWhileWaiting(run, [&] { refused = takesNothing(run, [&] { type(run, box, value); }); }, during);
    QVERIFY(during);
    QVERIFY(refused);
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(byteAt(first, 5), 17);
    QCOMPARE(byteAt(first, 6), 50);
    QCOMPARE(run.find<QSpinBox>(QStringLiteral("spinBox_adressModem"))->value(), 17);
    QCOMPARE(run.find<QSpinBox>(QStringLiteral("spinBox_maxFrame"))->value(), 50);
    type(run, box, value);
    const QByteArray second = run.write();
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(byteAt(second, 5), modem);
    QCOMPARE(byteAt(second, 6), frames);
    QCOMPARE(byteAt(run.device()->configuration(), 5), modem);
    QCOMPARE(byteAt(run.device()->configuration(), 6), frames);
}

void TestOldWriteWait::bridge_data()
{
    QTest::addColumn<bool>("addressFirst");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("rate");
    // The serial rate chosen, Write, the address typed while it waits; or the
    // address typed, Write, and typed back to what the box showed while it waits.
    QTest::newRow("address typed while it waits") << false << 239 << 4;
    QTest::newRow("address typed back while it waits") << true << 240 << 3;
}

// The serial-to-LoRaWAN bridge, a Modbus slave at address 250 that its box
// shows as 240: the next write sends what the boxes show, not the bytes kept
// from before the first.
void TestOldWriteWait::bridge()
{
    QFETCH(bool, addressFirst);
    QFETCH(int, address);
    QFETCH(int, rate);
    const Page page = bridgePage();
    Run run(page);
    QVERIFY(run.plug(Image{QStringLiteral("slave"), bridgeImage()}));
    const QString addressBox = QStringLiteral("spinBox_addressModemSlave");
    QCOMPARE(run.find<QSpinBox>(addressBox)->value(), 240);
    auto *rateBox = run.find<QComboBox>(QStringLiteral("comboBox_baudrate"));
    QCOMPARE(rateBox->currentIndex(), 3);
    if (addressFirst)
        type(run, addressBox, 239);
    else
        QTest::keyClick(rateBox, Qt::Key_Down);
    bool during = false;
    bool refused = false;
    const QByteArray first = writeWhileWaiting(
        run, [&] { refused = takesNothing(run, [&] { type(run, addressBox, address); }); }, during);
    QVERIFY(during);
    QVERIFY(refused);
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(byteAt(first, 8), addressFirst ? 239 : 250);
    QCOMPARE(run.find<QSpinBox>(addressBox)->value(), addressFirst ? 239 : 240);
    type(run, addressBox, address);
    const QByteArray second = run.write();
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(byteAt(second, 8), address);
    QCOMPARE(byteAt(second, 4), rate);
    QCOMPARE(byteAt(run.device()->configuration(), 8), address);
}

// The serial bridge in slave mode at address 250, shown as 240: 239 typed,
// Write, the Bridge tab clicked while it waits (taken by nobody); once answered the
// Bridge tab and back on the Slave tab, 240 typed, Write: the device holds 240.
void TestOldWriteWait::seroTabClickedWhileWaiting()
{
    const Page page = seroPage();
    Run run(page);
    QVERIFY(run.plug(Image{QStringLiteral("slave"),
                           with(blank(5), {{2, 0}, {3, 250}, {4, 1}, {5, 4}, {6, 3}, {7, 0x02}, {8, 0x0A}, {12, 255}}),
                           false, QByteArray(), seroInformation()}));
    auto *tabs = run.find<QTabWidget>(QStringLiteral("tabWidget_ORQ_SERO_r00"));
    const QString address = QStringLiteral("spinBox_addressModem_Slave_ORQ_SERO_r00");
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(run.find<QSpinBox>(address)->value(), 240);
    type(run, address, 239);
    bool during = false;
    bool refused = false;
    const QByteArray first =
        writeWhileWaiting(run, [&] { refused = takesNothing(run, [&] { clickTab(tabs, 2); }); }, during);
    QVERIFY(during);
    QVERIFY(refused);
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(byteAt(first, 2), 0);
    QCOMPARE(byteAt(first, 3), 239);
    QCOMPARE(tabs->currentIndex(), 1);
    clickTab(tabs, 2);
    QCOMPARE(tabs->currentIndex(), 2);
    clickTab(tabs, 1);
    type(run, address, 240);
    const QByteArray second = run.write();
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(byteAt(second, 2), 0);
    QCOMPARE(byteAt(second, 3), 240);
    QCOMPARE(byteAt(run.device()->configuration(), 3), 240);
}

// A mode no tab shows (3) goes back as read, the radio bytes with it: the radio of
// the tab in view (Bridge) still holds the rate code and channel it cannot show,
// and an edit on that tab after the write sends them.
void TestOldWriteWait::seroUnshownModeWrittenThenEdited()
{
    const Page page = seroPage();
    Run run(page);
    const QByteArray image = with(blank(5), {{2, 3}, {3, 30}, {4, 5}, {5, 0x25}, {6, 0x12}, {7, 0x02}, {8, 0x04}});
    QVERIFY(run.plug(Image{QStringLiteral("mode 3"), image, true, QByteArray(), seroInformation()}));
    QCOMPARE(run.find<QTabWidget>(QStringLiteral("tabWidget_ORQ_SERO_r00"))->currentIndex(), 2);
    const QByteArray first = run.write();
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(hex(first.mid(2)), hex(image.mid(2)));
    auto *rate = run.find<QComboBox>(QStringLiteral("comboBox_baudrate_Bridge_ORQ_SERO_r00"));
    QTest::keyClick(rate, Qt::Key_Down);
    const QByteArray second = run.write();
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(byteAt(second, 2), 1);
    QCOMPARE(byteAt(second, 5), rate->currentIndex() + 2);
    QCOMPARE(hex(second.mid(6, 3)), hex(image.mid(6, 3)));
}

// ZENTA_r20 reads its device again once a write is answered: an offset typed
// while the write waited is taken by nobody; typed after, the next write sends it.
void TestOldWriteWait::zentaReadAgainShowsTheDevice()
{
    const Page page{"ZENTA_r20", 0x2AA, 5, "page_ORQ_ZENTA_r20", "pushButton_Configurer_ZENTA_r20",
                    "label_Resultat_configurer_ZENTA_r20", commandAndClock()};
    Run run(page);
    const QByteArray saver = with(blank(5), {{10, 0xC0}, {11, 0x4A}, {12, 0x5C}, {13, 0xDC}, {14, 0x6A}, {21, 240},
                                             {22, 0}, {23, 2}, {24, 15}, {25, 60}, {26, 0}});
    QVERIFY(run.plug(Image{QStringLiteral("energy saver"), saver}));
    auto *offset = run.find<QDoubleSpinBox>(QStringLiteral("doubleSpinBox_Offset_ZENTA_r20"));
    QCOMPARE(offset->value(), 0.2);
    bool during = false;
    bool refused = false;
    const QByteArray first = writeWhileWaiting(
        run, [&] { refused = takesNothing(run, [&] { userTypes(offset, QStringLiteral("0.7")); }); }, during);
    QVERIFY(during);
    QVERIFY(refused);
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(byteAt(first, 23), 2);
    QCOMPARE(offset->value(), 0.2);
    userTypes(offset, QStringLiteral("0.7"));
    QCOMPARE(offset->value(), 0.7);
    const QByteArray second = run.write();
    QCOMPARE(byteAt(second, 23), 7);
    QCOMPARE(hex(second.mid(10, 13)), hex(first.mid(10, 13)));
}

// A unit typed while the write waits is taken by nobody; typed once it is
// answered, the next write sends it.
void TestOldWriteWait::tenzoUnitTypedWhileWaiting()
{
    const Page page{"TENZO_r20", 0x293, 5, "page_ORQ_TENZO_r20", "pushButton_Configurer_TENZO_r20",
                    "label_Resultat_configurer_TENZO_r20", commandAndClock()};
    Run run(page);
    // Thresholds at codes 0x1000 and 0x3000, Y1 0.0, Y2 100.0, unit "bar".
    const QByteArray image = with(blank(5), {{10, 0x75}, {11, 0xDD}, {13, 0x10}, {15, 0x30}, {17, 0x08}, {18, 0x30},
                                             {19, 0x12}, {20, 0x10}, {21, 0x18}, {22, 30}, {23, 2}, {24, 5},
                                             {28, 0xE8}, {29, 0x03}, {30, 'b'}, {31, 'a'}, {32, 'r'}});
    QVERIFY(run.plug(Image{QStringLiteral("threshold"), image}));
    auto *unit = run.find<QLineEdit>(QStringLiteral("lineEdit_Unite_TENZO_r20"));
    const auto typeUnit = [unit] {
        QTest::keyClick(unit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(unit, QStringLiteral("kPa"));
        QTest::keyClick(unit, Qt::Key_Return);
    };
    bool during = false;
    bool refused = false;
    const QByteArray first = writeWhileWaiting(run, [&] { refused = takesNothing(run, typeUnit); }, during);
    QVERIFY(during);
    QVERIFY(refused);
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(first.mid(30, 5), QByteArray("bar\0\0", 5));
    QCOMPARE(unit->text(), QStringLiteral("bar"));
    typeUnit();
    QCOMPARE(unit->text(), QStringLiteral("kPa"));
    const QByteArray second = run.write();
    QCOMPARE(second.mid(30, 5), QByteArray("kPa\0\0", 5));
}

// A device whose thresholds lie beyond what its calibration boxes can show: once
// a write is answered the page shows what it sent as a read of it shows it, so
// an edit made while the write waited can be shown again.
void TestOldWriteWait::tenzoShowsWhatItWroteAsARead()
{
    const Page page{"TENZO", 0x222, 5, "page_ORQ_TENZO", "pushButton_Configurer_TENZO",
                    "label_Resultat_configurer_TENZO", commandAndClock()};
    Run run(page);
    QByteArray image = blank(5);
    // Y1 911.2, Y2 2467.4 beyond what its box shows (1000), thresholds the limits hold back.
    image.replace(10, 25, QByteArray::fromHex("52001680210d000800000015592aac9298236260b66a1851b2"));
    QVERIFY(run.plug(Image{QStringLiteral("thresholds beyond the calibration"), image}));
    const QStringList boxes{"doubleSpinBox_Seuil_bas_TENZO", "doubleSpinBox_Seuil_haut_TENZO", "doubleSpinBox_Y1_TENZO",
                            "doubleSpinBox_Y2_TENZO", "doubleSpinBox_Offset_TENZO"};
    const auto shown = [&] {
        QStringList out;
        for (const QString &name : boxes) {
            const auto *box = run.find<QDoubleSpinBox>(name);
            out << QStringLiteral("%1 %2..%3").arg(box->text()).arg(box->minimum()).arg(box->maximum());
        }
        return out;
    };
    const QStringList read = shown();
    QVERIFY(!run.write().isEmpty());
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(shown(), read);
}

Q_DECLARE_METATYPE(std::function<void(Run &)>)

void TestOldWriteWait::keysWhileWaitingAsOnceAnswered_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<std::function<void(Run &)>>("keys");
    const Page zenta{"ZENTA_r20", 0x2AA, 5, "page_ORQ_ZENTA_r20", "pushButton_Configurer_ZENTA_r20",
                     "label_Resultat_configurer_ZENTA_r20", commandAndClock()};
    const QByteArray saver = with(blank(5), {{10, 0xC0}, {11, 0x4A}, {12, 0x5C}, {13, 0xDC}, {14, 0x6A}, {21, 240},
                                             {22, 0}, {23, 2}, {24, 15}, {25, 60}, {26, 0}});
    // Typed digit by digit, the high threshold passes below the low one, which
    // the page moves out of its way.
    QTest::newRow("ZENTA_r20, high threshold typed below the low one")
        << zenta << saver << std::function<void(Run &)>([](Run &run) {
               userTypes(run.find<QAbstractSpinBox>(QStringLiteral("doubleSpinBox_Seuil_haut_ZENTA_r20")),
                         QStringLiteral("10"));
           });
    const Page tenzo{"TENZO_r20", 0x293, 5, "page_ORQ_TENZO_r20", "pushButton_Configurer_TENZO_r20",
                     "label_Resultat_configurer_TENZO_r20", commandAndClock()};
    const QByteArray analog = with(blank(5), {{10, 0x75}, {11, 0xDD}, {13, 0x10}, {15, 0x30}, {17, 0x08}, {18, 0x30},
                                              {19, 0x12}, {20, 0x10}, {21, 0x18}, {22, 30}, {23, 2}, {24, 5},
                                              {28, 0xE8}, {29, 0x03}, {30, 'b'}, {31, 'a'}, {32, 'r'}});
    // The thresholds follow the signal type picked.
    const std::function<void(Run &)> otherSignal = [](Run &run) {
        auto *type = run.find<QComboBox>(QStringLiteral("comboBox_Analog_TENZO_r20"));
        type->setFocus();
        QTest::keyClick(type, type->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
    };
    QTest::newRow("TENZO_r20, voltage picked") << tenzo << analog << otherSignal;
    QTest::newRow("TENZO_r20, current picked") << tenzo << with(analog, {{10, 0x0A}}) << otherSignal;
    const Page pulsx{"PULSX_PS_r20", 0x390, 3, "page_PULSX_PS_r20", "pushButton_Configurer_PULSX_PS_r20",
                     "label_Resultat_configurer_PULSX_PS_r20", commandAndClock()};
    const Page pulsio{"ORQ_PULSIO_LoRa", 0x344, 3, "page_ORQ_PULSIO_LoRa", "pushButton_Configurer_ORQ_PULSIO_LoRa",
                      "label_Resultat_configurer_ORQ_PULSIO_LoRa", commandAndClock()};
    // A master mirror: remote address 12 in view, modem address 34 hidden.
    const QByteArray mirror = with(blank(3), {{10, 3}, {14, 5}, {16, 3}, {17, 12}, {18, 34}, {19, 5}});
    for (const Page &io : {pulsx, pulsio}) {
        const QString role = QStringLiteral("comboBox_operatingMode_Mirror_") + QLatin1String(io.model);
        // The other role brings the other address into view; the one it hides
        // keeps what it showed.
        QTest::newRow(qPrintable(QStringLiteral("%1, mirror role picked").arg(QLatin1String(io.model))))
            << io << mirror << std::function<void(Run &)>([role](Run &run) {
                   auto *combo = run.find<QComboBox>(role);
                   combo->setFocus();
                   QTest::keyClick(combo, Qt::Key_Up);
               });
    }
}

// What the user does while a write waits is taken by nobody; the same keys once it
// is answered are what they are on a page that read the device afresh: the same
// page, every control (also those the page's rules move with an edit), and the same
// write next.
void TestOldWriteWait::keysWhileWaitingAsOnceAnswered()
{
    QFETCH(Page, page);
    QFETCH(QByteArray, image);
    QFETCH(std::function<void(Run &)>, keys);
    Run run(page);
    QVERIFY(run.plug(Image{QStringLiteral("read"), image}));
    const QString read = pageShown(run);
    bool during = false;
    bool refused = false;
    const QByteArray first = writeWhileWaiting(run, [&] { refused = takesNothing(run, [&] { keys(run); }); }, during);
    QVERIFY(during);
    QVERIFY(refused);
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(pageShown(run).split(QLatin1Char(';')), read.split(QLatin1Char(';')));
    keys(run);
    const QString shown = pageShown(run);
    const QByteArray second = run.write();
    QVERIFY(!second.isEmpty());

    QVERIFY(run.plug(Image{QStringLiteral("read"), image}));
    QCOMPARE(hex(run.write().mid(10)), hex(first.mid(10)));
    keys(run);
    QCOMPARE(pageShown(run).split(QLatin1Char(';')), shown.split(QLatin1Char(';')));
    QCOMPARE(hex(run.write().mid(10)), hex(second.mid(10)));
}

void TestOldWriteWait::rateBackAfterAWrite_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("backWhileWaiting");
    QTest::addColumn<int>("shown");
    // Where the sent bytes start after the command (and the clock), and the
    // channel's low and high byte.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("lowAt");
    QTest::addColumn<int>("highAt");
    const Page zenta{"ZENTA_868", 0x27C, 4, "page_ORQ_ZENTA_868", "pushButton_Configurer_ZENTA_868",
                     "label_Resultat_configurer_ZENTA_868", commandAndClock()};
    // Master, rate code 3 on channel 523.
    const QByteArray master =
        with(blank(4), {{10, 1}, {21, 30}, {22, 2}, {23, 37}, {24, 0x0B}, {25, 0x02}, {26, 3}, {27, 12}, {28, 34}});
    const QString zentaRadio = QStringLiteral("widget_radioParameter_Master_ZENTA_868");
    // The repeater writes through its own exchange: rate code 3 on channel 100.
    const QByteArray repeater = with(repeaterImage(), {{3, 0x00}, {4, 100}});
    const QString repeaterRadio = QStringLiteral("widget_radioParameter");
    for (const bool back : {false, true}) {
        const char *when = back ? "back while it waits" : "back once answered";
        QTest::newRow(qPrintable(QStringLiteral("ZENTA_868, accepted, %1").arg(QLatin1String(when))))
            << zenta << master << zentaRadio << 523 << false << back << 522 << 10 << 24 << 25;
        QTest::newRow(qPrintable(QStringLiteral("repeater, accepted, %1").arg(QLatin1String(when))))
            << repeaterPage() << repeater << repeaterRadio << 100 << false << back << 522 << 2 << 4 << 3;
    }
    // The device still holds the rate read: back on it, its channel comes back.
    QTest::newRow("ZENTA_868, refused")
        << zenta << master << zentaRadio << 523 << true << false << 523 << 10 << 24 << 25;
    QTest::newRow("repeater, refused")
        << repeaterPage() << repeater << repeaterRadio << 100 << true << false << 100 << 2 << 4 << 3;
    // Keys pressed while it waits are taken by nobody: the way back is the one after.
    QTest::newRow("ZENTA_868, refused, back while it waits")
        << zenta << master << zentaRadio << 523 << true << true << 523 << 10 << 24 << 25;
    QTest::newRow("repeater, refused, back while it waits")
        << repeaterPage() << repeater << repeaterRadio << 100 << true << true << 100 << 2 << 4 << 3;
}

// Another rate picked resets the channel and Write sends it; the rate read picked
// again: once the device took the write it holds that channel, which stays. The
// rate picked back while the answer is awaited is taken by nobody. A refused write
// leaves the way back to the channel the device holds.
void TestOldWriteWait::rateBackAfterAWrite()
{
    QFETCH(Page, page);
    QFETCH(QByteArray, image);
    QFETCH(QString, panel);
    QFETCH(int, channel);
    QFETCH(bool, refused);
    QFETCH(bool, backWhileWaiting);
    QFETCH(int, shown);
    QFETCH(int, from);
    QFETCH(int, lowAt);
    QFETCH(int, highAt);
    Run run(page);
    QVERIFY(run.plug(Image{QStringLiteral("read"), image}));
    auto *radio = run.find<QWidget>(panel);
    auto *rate = radio->findChild<QComboBox *>(QStringLiteral("_comboBoxBaudrate"));
    auto *box = radio->findChild<QSpinBox *>(QStringLiteral("_spinBoxChannel"));
    QCOMPARE(box->value(), channel);
    rate->setFocus();
    QTest::keyClick(rate, Qt::Key_Down);
    QCOMPARE(box->value(), 522);
    if (refused)
        run.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
    bool during = false;
    bool taken = false;
    const QByteArray first = writeWhileWaiting(
        run,
        [&] {
            if (backWhileWaiting)
                taken = !takesNothing(run, [&] { QTest::keyClick(rate, Qt::Key_Up); });
        },
        during);
    QVERIFY(!first.isEmpty());
    QVERIFY(during);
    QVERIFY(!taken);
    QCOMPARE(run.result() == QLatin1String("OK"), !refused);
    QCOMPARE(box->value(), 522);
    QTest::keyClick(rate, Qt::Key_Up);
    QCOMPARE(box->value(), shown);
    run.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 0);
    const QByteArray second = run.write();
    QCOMPARE(run.result(), QStringLiteral("OK"));
    // The rate read, the channel shown, every other byte as read.
    QCOMPARE(hex(second.mid(from)), hex(with(image, {{lowAt, shown & 0xFF}, {highAt, shown >> 8}}).mid(from)));
}

QTEST_MAIN(TestOldWriteWait)
#include "tst_oldwritewait.moc"
