/*
 * Drives the gateway's page inside a main window against a fake HID device and compares what the
 * widgets show with the bytes the device receives. Qt Test runs init() and cleanup() around each
 * test function or data row, so every run starts with a fresh window. A test then connects a
 * device holding a chosen configuration image, which makes the page read it. From there it edits
 * child widgets found by object name, clicks the write button and inspects the request sent, or
 * has the device answer an information request and looks at the status bar.
 */
#include <QtTest>

#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTranslator>

#include "OldEmbeddedTestKit.h"
#include "legacy/MainWindowOld.h"
#include "legacy/OldHidFrame.h"
#include "legacy/embedded/WmOrqHopr.h"
#include "legacy/radio/Wdradio.h"
#include "support/FakeHidBus.h"
#include "support/OldGenHidDevice.h"

// Size of a configuration, request or answer image. In a configuration, bytes 2 to 7 hold rate
// code, channel (two bytes), modem address, frames per day and mode; bytes 8 to 31 hold six
// identifiers of four bytes; bytes 32 to 40 stay zero. In a request, byte 1 is the command.
static constexpr int ImageBytes = 41;

// The page of the gateway from 868 MHz radio to Sigfox (0x302, five reports), a
// widget that exchanges with its device itself.
class TestOldHopr : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after each test function, and again for each row
    // of a function that has a matching _data slot.
    void init();
    void cleanup();
    void form();
    void formInFrench();
    void read868();
    void readSf8IgnoresTheRadioBytes();
    void framesPerDayReadInBothModes();
    void channelSteppedBackAfterWrite();
    void modemAddressInViewAfterModeSwitch_data();
    void modemAddressInViewAfterModeSwitch();
    void write_data();
    void write();
    void readThenWriteChangesNothing_data();
    void readThenWriteChangesNothing();
    void editWrittenIsTheNewHeldValue();
    void requestsCarryOnlyTheirCommand();
    void writeOutcome_data();
    void writeOutcome();
    void restoreDefaults_data();
    void restoreDefaults();
    void information_data();
    void information();
    void silentDevice();
    void informationWhateverItsAcknowledge();
    void informationTriedAgainAfterAShortAnswer();
    void informationFollowsTheAttach();
    void informationTimerStopsWhenThePageGoes();
    void informationWaitsForTheWrite();
    void duplicateLsb_data();
    void duplicateLsb();
    void modeSwitches_data();
    void modeSwitches();

private:
    void attach(const QByteArray &configuration);
    // Built afresh on each call because page and device are different objects in each test; a copy
    // kept from before attach() would hold a null device.
    EmbeddedPageUnderTest underTest() const
    {
        return {page, device, ImageBytes, "pushButton_Configurer_ORQ_HOPR_r00",
                "pushButton_DefaultConfiguration_ORQ_HOPR_r00", "label_Resultat_configurer_ORQ_HOPR_r00"};
    }
    QByteArray clickWrite() const { return underTest().clickWrite(); }
    // Looks up by object name below the page, so renaming a widget in the form breaks these tests
    // at run time, not when compiling.
    template<class T = QWidget>
    T *child(const char *name) const { return formWidget<T>(page, name); }
    // Device runs from 1 to 6 and byte from 0 to 3, so the first byte of device 2 is spinBox_id20.
    // The parameter hides the member of the same name. The result is null when no such box exists,
    // which form() checks for all 24.
    QSpinBox *idByte(int device, int byte) const
    {
        return page->findChild<QSpinBox *>(QStringLiteral("spinBox_id%1%2").arg(device).arg(byte));
    }

    // The window and the device are owned here and deleted in cleanup(); the page belongs to the
    // window and goes with it. The device stays null in tests that connect nothing.
    MainWindowOld *window = nullptr;
    OldGenHidDevice *device = nullptr;
    WmOrqHopr *page = nullptr;
};

// 868 mode, rate code 3 ("19200") on channel 522, modem 17, 40 frames a day,
// device k's identifier 0xk1 k2 k3 k4.
static QByteArray image868()
{
    QByteArray out(ImageBytes, '\0');
    out[2] = char(3);
    // The channel is stored high byte first: 0x02 * 256 + 0x0A = 522.
    out[3] = char(0x02);
    out[4] = char(0x0A);
    out[5] = char(17);
    out[6] = char(40);
    out[7] = char(0);
    // The identifiers start at byte 8, four bytes per device. For k = 2 and j = 0 that is byte 12
    // with value 2 * 16 + 0 + 1 = 0x21. The 24 values all differ, so a swapped or shifted byte
    // shows up in a comparison.
    for (int k = 1; k <= 6; ++k) {
        for (int j = 0; j < 4; ++j)
            out[8 + 4 * (k - 1) + j] = char(k * 16 + j + 1);
    }
    return out;
}

// The counters are reset before the window exists, so whatever it opens is counted within the
// current test; form() relies on this to expect zero opens.
void TestOldHopr::init()
{
    FakeHidBus::resetCounters();
    window = newQuickOldWindow();
    page = formWidget<WmOrqHopr>(window, "widget_orq_hopr_r00");
}

// The window goes before the device, so the page can still reach its device while it is being torn
// down. Both pointers are then nulled: the next test may connect no device, and deleting a stale
// pointer would free it twice. The final check catches a handle that the window left open.
void TestOldHopr::cleanup()
{
    qDeleteAll(window->findChildren<QMessageBox *>());
    delete window;
    window = nullptr;
    delete device;
    device = nullptr;
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

// Connects a fake 0x302 device that answers with five reports. The configuration must be set
// before Connexion(), because connecting already sends the first read. A failing QVERIFY returns
// from this function alone: the test is marked as failed, but its caller carries on.
void TestOldHopr::attach(const QByteArray &configuration)
{
    device = new OldGenHidDevice(0x302, 5);
    device->setConfiguration(configuration);
    window->Connexion();
    QVERIFY(window->isConnected());
}

// Checks the page as built, with no device connected: ranges, texts, start values and which mode
// group is ticked.
void TestOldHopr::form()
{
    QCOMPARE(page->parentWidget(), formWidget(window, "page_ORQ_HOPR_r00"));
    QCOMPARE(page->geometry(), QRect(0, 80, 640, 361));
    QVERIFY(!page->isAttached());
    QCOMPARE(child<QLabel>("label_maxFrame")->text(), QStringLiteral("Max Sigfox frame:"));
    QSpinBox *frames = child<QSpinBox>("spinBox_maxFrame");
    QCOMPARE(frames->minimum(), 1);
    QCOMPARE(frames->maximum(), 144);
    QCOMPARE(frames->value(), 144);
    QSpinBox *modem = child<QSpinBox>("spinBox_adressModem");
    QCOMPARE(modem->minimum(), 1);
    QCOMPARE(modem->maximum(), 254);
    auto *sf8 = child<QGroupBox>("groupBox_sf8");
    auto *g868 = child<QGroupBox>("groupBox_868");
    QVERIFY(sf8->isCheckable() && !sf8->isChecked());
    QVERIFY(g868->isCheckable() && g868->isChecked());
    QCOMPARE(sf8->title(), QStringLiteral("ORQ SF8 parameters"));
    for (int k = 1; k <= 6; ++k) {
        // The label names run one ahead of the devices: label_2 belongs to ORQ 1 and label_7 to
        // ORQ 6.
        QCOMPARE(child<QLabel>(QStringLiteral("label_%1").arg(k + 1).toLatin1())->text(), QStringLiteral("ORQ %1: 0x").arg(k));
        for (int j = 0; j < 4; ++j) {
            QVERIFY(idByte(k, j));
            QCOMPARE(idByte(k, j)->displayIntegerBase(), 16);
        }
    }
    auto *radio = child<Wdradio>("widget_radioParameter");
    // isVisibleTo() tells whether the widget would show if its parent did, so the check does not
    // depend on the window being on screen.
    QVERIFY(!formWidget(radio, "_spinBoxModem")->isVisibleTo(radio));
    QVERIFY(!formWidget(radio, "_spinBoxRemote")->isVisibleTo(radio));
    QVERIFY(!formWidget(radio, "_checkBoxCompatibility")->isVisibleTo(radio));
    // The page offers four rates. Their codes are the index plus one, so "19200" at index 2 is
    // code 3, as in image868().
    QCOMPARE(comboItems(formWidget<QComboBox>(radio, "_comboBoxBaudrate")), (QStringList{"1200", "4800", "19200", "57600"}));
    QCOMPARE(child<QPushButton>("pushButton_Configurer_ORQ_HOPR_r00")->text(), QStringLiteral("Write"));
    QCOMPARE(child<QPushButton>("pushButton_DefaultConfiguration_ORQ_HOPR_r00")->text(), QStringLiteral("Default"));
    QCOMPARE(child<QLabel>("label_Resultat_configurer_ORQ_HOPR_r00")->text(), QStringLiteral("Writing configuration..."));
    QVERIFY(!child<QProgressBar>("progressBar_Configurer")->isTextVisible());
    // Nothing to read from without a device.
    page->readConfiguration();
    // Both calls must return without opening a handle, since the page can be asked to read or
    // update before anything is attached.
    page->Update();
    QCOMPARE(FakeHidBus::openCalls(), 0);
}

// The translator is installed only while the page is constructed, so the texts compared are those
// set by the constructor. It is removed straight away, which keeps the checks after it and the
// other tests from running with it installed.
void TestOldHopr::formInFrench()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    QCoreApplication::installTranslator(&french);
    WmOrqHopr translated;
    QCoreApplication::removeTranslator(&french);
    QCOMPARE(formWidget<QLabel>(&translated, "label_maxFrame")->text(), QStringLiteral("Nombre max de trames Sigfox :"));
    QCOMPARE(formWidget<QLabel>(&translated, "label_day")->text(), QStringLiteral("/Jour"));
    QCOMPARE(formWidget<QGroupBox>(&translated, "groupBox_sf8")->title(), QStringLiteral("Paramètres ORQ SF8"));
    QCOMPARE(formWidget<QGroupBox>(&translated, "groupBox_868")->title(), QStringLiteral("Paramètres ORQ 868"));
    QCOMPARE(formWidget<QLabel>(&translated, "label_adressModem")->text(), QStringLiteral("Adresse Modem :"));
    QCOMPARE(formWidget<QPushButton>(&translated, "pushButton_Configurer_ORQ_HOPR_r00")->text(), QStringLiteral("Écrire"));
    QCOMPARE(formWidget<QPushButton>(&translated, "pushButton_DefaultConfiguration_ORQ_HOPR_r00")->text(), QStringLiteral("Défaut"));
    QCOMPARE(formWidget<QLabel>(&translated, "label_Resultat_configurer_ORQ_HOPR_r00")->text(),
             QStringLiteral("Écriture de la configuration..."));
    QCOMPARE(formWidget<QLabel>(&translated, "label_2")->text(), QStringLiteral("ORQ 1: 0x"));
}

// Follows each field of image868() into its widget right after the connection.
void TestOldHopr::read868()
{
    attach(image868());
    QCOMPARE(formWidget<QStackedWidget>(window, "stackedWidget")->currentWidget(), formWidget(window, "page_ORQ_HOPR_r00"));
    QVERIFY(formWidget<QLabel>(window, "label_Logo")->isVisibleTo(window));
    QVERIFY(page->isAttached());
    QVERIFY(child<QGroupBox>("groupBox_868")->isChecked());
    QVERIFY(!child<QGroupBox>("groupBox_sf8")->isChecked());
    auto *radio = child<Wdradio>("widget_radioParameter");
    QCOMPARE(radio->radioCode(), 3);
    QCOMPARE(radio->channel(), 522);
    QCOMPARE(formWidget<QComboBox>(radio, "_comboBoxBaudrate")->currentText(), QStringLiteral("19200"));
    QCOMPARE(child<QSpinBox>("spinBox_adressModem")->value(), 17);
    QCOMPARE(child<QSpinBox>("spinBox_maxFrame")->value(), 40);
    for (int k = 1; k <= 6; ++k) {
        for (int j = 0; j < 4; ++j) {
            QCOMPARE(idByte(k, j)->maximum(), 255);
            QCOMPARE(idByte(k, j)->value(), k * 16 + j + 1);
        }
        // This is the plain style of the last identifier byte, the one duplicateLsb() expects to
        // turn orange when two devices share a value.
        QCOMPARE(idByte(k, 3)->styleSheet(), QStringLiteral("font: 8pt \"MS Shell Dlg 2\";"));
    }
    // Connecting sends exactly one request, the configuration read, whose command is 2. The
    // information request comes later, on a timer.
    QCOMPARE(device->requests().size(), 1);
    QCOMPARE(byteAt(device->requests().first(), 1), 2);
}

void TestOldHopr::readSf8IgnoresTheRadioBytes()
{
    // Byte 7 set to 1 selects SF8 mode. The image also carries rate code 8 and channel 0x0100 =
    // 256, yet the page must show that mode's own radio, 4800 on channel 29.
    attach(with(image868(), {{2, 8}, {3, 0x01}, {4, 0x00}, {5, 99}, {6, 7}, {7, 1}}));
    QVERIFY(child<QGroupBox>("groupBox_sf8")->isChecked());
    QVERIFY(!child<QGroupBox>("groupBox_868")->isChecked());
    auto *radio = child<Wdradio>("widget_radioParameter");
    QCOMPARE(formWidget<QComboBox>(radio, "_comboBoxBaudrate")->currentText(), QStringLiteral("4800"));
    QCOMPARE(formWidget<QSpinBox>(radio, "_spinBoxChannel")->value(), 29);
    // The frames per day are the Sigfox side's own: shown in this mode too.
    QCOMPARE(child<QSpinBox>("spinBox_maxFrame")->value(), 7);
    // The modem address belongs to the 868 group, out of use in this mode: it
    // shows the device's byte all the same, which a switch to 868 mode brings into view.
    QCOMPARE(child<QSpinBox>("spinBox_adressModem")->value(), 99);
    QVERIFY(!child<QSpinBox>("spinBox_adressModem")->isEnabled());
    QCOMPARE(idByte(2, 0)->value(), 0x21);
}

// The frames box is shown and enabled in both modes: it shows the device's value
// whatever an earlier device left there, and an edit of it is what goes back.
void TestOldHopr::framesPerDayReadInBothModes()
{
    attach(with(image868(), {{6, 7}, {7, 1}}));
    auto *frames = child<QSpinBox>("spinBox_maxFrame");
    QCOMPARE(frames->value(), 7);
    // A key press steps the box as a user would, from 7 to 8, and the write must then carry 8 in
    // byte 6.
    QTest::keyClick(frames, Qt::Key_Up);
    QCOMPARE(byteAt(clickWrite(), 6), 8);
    QCOMPARE(child<QLabel>("label_Resultat_configurer_ORQ_HOPR_r00")->text(), QStringLiteral("OK"));
    QTest::keyClick(frames, Qt::Key_Down);
    QCOMPARE(byteAt(clickWrite(), 6), 7);
    // Another device after one in 868 mode.
    device->setConfiguration(image868());
    // The same device object gets another image and is read again, which stands in for a change of
    // device without reconnecting.
    page->readConfiguration();
    QCOMPARE(frames->value(), 40);
    device->setConfiguration(with(image868(), {{6, 9}, {7, 1}}));
    page->readConfiguration();
    QCOMPARE(frames->value(), 9);
    // A value the box cannot show goes back as read.
    device->setConfiguration(with(image868(), {{6, 200}, {7, 1}}));
    page->readConfiguration();
    // The box stops at its maximum of 144, but since nobody edited it the write returns the 200
    // that was read. The page therefore has to keep the byte as read apart from the value on
    // display.
    QCOMPARE(frames->value(), 144);
    QCOMPARE(byteAt(clickWrite(), 6), 200);
}

// A read of the bytes written leaves the channel box as the write did: the same
// arrow step back gives the same channel.
void TestOldHopr::channelSteppedBackAfterWrite()
{
    // Code 4 of the reduced list steps on the 9600 bit/s grid, 2 apart.
    attach(with(image868(), {{2, 4}}));
    // The box is fetched from inside the radio widget. Arrow keys are used because the step size
    // is what is being tested.
    auto *box = formWidget<QSpinBox>(child("widget_radioParameter"), "_spinBoxChannel");
    QTest::keyClick(box, Qt::Key_Up);
    const QByteArray first = clickWrite();
    // One step up from 522 gives 524, which is 02 0C, after rate code 4.
    QCOMPARE(first.mid(2, 3).toHex(' '), QByteArray("04 02 0c"));
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(clickWrite().mid(2, 3).toHex(' '), QByteArray("04 02 0a"));
    // The request is turned into a configuration the device could hold. Byte 1 carries the write
    // command in a request and is zero in image868(), so it is cleared first.
    QByteArray written = first;
    written[1] = 0;
    device->setConfiguration(written);
    page->readConfiguration();
    QCOMPARE(box->value(), 524);
    // From 524 one step down must land on 522 and not 523: reading back the written bytes has to
    // restore the step of 2 along with the value.
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->value(), 522);
    QCOMPARE(clickWrite().mid(2, 3).toHex(' '), QByteArray("04 02 0a"));
}

// A device read in SF8 mode, then switched to 868 mode by the user: the modem
// address comes into view and enabled, so it shows what the write sends, and
// that is the same whichever device the window read before.
void TestOldHopr::modemAddressInViewAfterModeSwitch_data()
{
    // The earlier device leaves its address in the box. The rows make sure the second read
    // replaces it, both when the values differ and when the new one is larger.
    QTest::addColumn<int>("earlier"); // modem address of a device read before, -1 none
    QTest::addColumn<int>("modem");   // byte 5 of the device in SF8 mode
    QTest::addColumn<int>("shown");
    QTest::newRow("first read") << -1 << 9 << 9;
    QTest::newRow("after a device with 77") << 77 << 9 << 9;
    QTest::newRow("after a device with 9") << 9 << 200 << 200;
}

void TestOldHopr::modemAddressInViewAfterModeSwitch()
{
    QFETCH(int, earlier);
    QFETCH(int, modem);
    QFETCH(int, shown);
    // The image has its modem byte replaced and byte 7 set to 1, so the device is read in SF8
    // mode, where the modem box is disabled.
    const QByteArray sf8 = with(image868(), {{5, modem}, {7, 1}});
    if (earlier >= 0) {
        attach(with(image868(), {{5, earlier}}));
        device->setConfiguration(sf8);
        page->readConfiguration();
    } else {
        attach(sf8);
    }
    auto *box = child<QSpinBox>("spinBox_adressModem");
    QCOMPARE(box->value(), shown);
    // The user ticks the 868 group: the check state first, then the signal.
    auto *group = child<QGroupBox>("groupBox_868");
    // setChecked() does not emit clicked(), so the signal is emitted by hand to run the page's
    // reaction to a user's click.
    group->setChecked(true);
    emit group->clicked(true);
    QVERIFY(box->isEnabled());
    QCOMPARE(box->value(), shown);
    const QByteArray written = clickWrite();
    // Byte 7 is back to 0 for 868 mode, and byte 5 equals what the box shows, so the user sees the
    // address that is sent.
    QCOMPARE(byteAt(written, 7), 0);
    QCOMPARE(byteAt(written, 5), box->value());
}

void TestOldHopr::write_data()
{
    QTest::addColumn<bool>("sf8");
    QTest::addColumn<int>("rateIndex");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("modem");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QByteArray>("expected"); // bytes 2..7
    // Channel 522 is 02 0A, high byte first.
    QTest::newRow("868, 1200 on 522") << false << 0 << 522 << 1 << 144 << QByteArray::fromHex("01020a019000");
    // Rate index 3 gives code 04, channel 540 is 02 1C, modem 254 is FE, one frame is 01 and the
    // last 00 is 868 mode. The modem and frame values here sit at the ends of their ranges.
    QTest::newRow("868, 57600 on 540") << false << 3 << 540 << 254 << 1 << QByteArray::fromHex("04021cfe0100");
    // Code 02, channel 17 as 00 11, modem 100 as 64, and 72 frames as 48. The channel's high byte
    // must become zero, although the image read before had 02 there.
    QTest::newRow("868, 4800 on 17") << false << 1 << 17 << 100 << 72 << QByteArray::fromHex("020011644800");
    // SF8: the mode's own radio, code 2 on channel 29.
    QTest::newRow("SF8") << true << 0 << 0 << 5 << 10 << QByteArray::fromHex("02001d050a01");
}

// Starts from image868(), changes the widgets and compares the whole request, so a byte that
// should have stayed as read is checked as well. In SF8 rows the rate index and channel are not
// used.
void TestOldHopr::write()
{
    QFETCH(bool, sf8);
    QFETCH(int, rateIndex);
    QFETCH(int, channel);
    QFETCH(int, modem);
    QFETCH(int, frames);
    QFETCH(QByteArray, expected);
    attach(image868());
    auto *radio = child<Wdradio>("widget_radioParameter");
    if (sf8) {
        child<QGroupBox>("groupBox_sf8")->setChecked(true);
        emit child<QGroupBox>("groupBox_sf8")->clicked(true);
    } else {
        formWidget<QComboBox>(radio, "_comboBoxBaudrate")->setCurrentIndex(rateIndex);
        QSpinBox *channelBox = formWidget<QSpinBox>(radio, "_spinBoxChannel");
        channelBox->setValue(channel);
        // setValue() does not emit editingFinished(), so it is emitted here as if the user had
        // left the box; the next check confirms that the radio widget holds the channel.
        emit channelBox->editingFinished();
        QCOMPARE(radio->channel(), channel);
    }
    child<QSpinBox>("spinBox_adressModem")->setValue(modem);
    child<QSpinBox>("spinBox_maxFrame")->setValue(frames);
    // One identifier byte is edited to show that the other 23 go back untouched.
    idByte(6, 0)->setValue(0xAB);
    const QByteArray sent = clickWrite();
    QCOMPARE(sent.size(), ImageBytes);
    QCOMPARE(byteAt(sent, 1), 1);
    QCOMPARE(sent.mid(2, 6).toHex(' '), expected.toHex(' '));
    QByteArray ids = image868().mid(8, 24);
    // Device 6 starts at byte 8 + 4 * 5 = 28 of the image, which is index 20 once the first 8
    // bytes are cut off.
    ids[20] = char(0xAB);
    QCOMPARE(sent.mid(8, 24).toHex(' '), ids.toHex(' '));
    QCOMPARE(sent.mid(32), QByteArray(9, '\0'));
    QCOMPARE(child<QLabel>("label_Resultat_configurer_ORQ_HOPR_r00")->text(), QStringLiteral("OK"));
    // When the write has ended, both buttons must be usable again and the progress bar back at 0,
    // ready for the next exchange.
    QVERIFY(child<QPushButton>("pushButton_Configurer_ORQ_HOPR_r00")->isEnabled());
    QVERIFY(child<QPushButton>("pushButton_DefaultConfiguration_ORQ_HOPR_r00")->isEnabled());
    QCOMPARE(child<QProgressBar>("progressBar_Configurer")->value(), 0);
}

void TestOldHopr::readThenWriteChangesNothing_data()
{
    QTest::addColumn<QByteArray>("configuration");
    QTest::newRow("868") << image868();
    // Rate code 5 on channel 0x0110 = 272 is not the radio SF8 mode displays, yet an untouched
    // page must send these bytes back.
    QTest::newRow("SF8, radio bytes as the device has them") << with(image868(), {{2, 5}, {3, 0x01}, {4, 0x10}, {7, 1}});
    // Mode byte 2 is neither of the two values the page writes itself, and has to survive as 2.
    QTest::newRow("mode byte 2") << with(image868(), {{7, 2}});
    // Values the controls clamp or have no item for.
    QTest::newRow("modem 0, frames 200") << with(image868(), {{5, 0}, {6, 200}});
    // The modem box ends at 254 and the frames box starts at 1, so both values fall just outside:
    // 255 above and 0 below.
    QTest::newRow("modem 255, frames 0") << with(image868(), {{5, 255}, {6, 0}});
    QTest::newRow("rate code 7 of the full list") << with(image868(), {{2, 7}});
    QTest::newRow("channel 600") << with(image868(), {{3, 0x02}, {4, 0x58}});
    // Channel 0x020B = 523 lies between two steps of the grid of 2 that rate code 4 uses (522,
    // 524), so rounding it would change the device.
    QTest::newRow("channel 523 at 9600") << with(image868(), {{2, 4}, {4, 0x0B}});
}

void TestOldHopr::readThenWriteChangesNothing()
{
    QFETCH(QByteArray, configuration);
    attach(configuration);
    verifyReadThenWriteChangesNothing(underTest(), configuration);
}

// The page returns the byte it read as long as the widget is untouched. After a successful write,
// the written value has to take the place of that byte; otherwise a later 1 would be taken for the
// old 0 and sent as 0.
void TestOldHopr::editWrittenIsTheNewHeldValue()
{
    // Modem 0 shows as 1 and goes back as 0 while the box is left alone.
    attach(with(image868(), {{5, 0}}));
    QSpinBox *modem = child<QSpinBox>("spinBox_adressModem");
    QCOMPARE(modem->value(), 1);
    modem->setValue(5);
    QCOMPARE(byteAt(clickWrite(), 5), 5);
    // The device now holds 5: a 1 chosen after that is the user's, not the read's 0.
    modem->setValue(1);
    QCOMPARE(byteAt(clickWrite(), 5), 1);
}

// The write fills a request with configuration bytes, and the requests after it must not repeat
// them. The four expected requests are those other than the write: the first read comes from
// attach() and the last follows the restore.
void TestOldHopr::requestsCarryOnlyTheirCommand()
{
    attach(image868());
    // An earlier write leaves its bytes nowhere in the next requests.
    clickWrite();
    page->Update();
    child<QPushButton>("pushButton_DefaultConfiguration_ORQ_HOPR_r00")->click();
    // Read, information, restore, read again.
    verifyRequestsCarryOnlyTheirCommand(underTest(), 4);
}

void TestOldHopr::writeOutcome_data()
{
    addWriteOutcomeRows(3);
}

void TestOldHopr::writeOutcome()
{
    attach(image868());
    verifyWriteOutcome(underTest());
}

void TestOldHopr::restoreDefaults_data()
{
    // The modem address tells the two states apart: 17 is the value in image868(), and 33 the one
    // in the image restoreDefaults() expects after the restore.
    addRestoreDefaultsRows(17, 33);
}

void TestOldHopr::restoreDefaults()
{
    attach(image868());
    verifyRestoreDefaults(underTest(), with(image868(), {{5, 33}}), "spinBox_adressModem", 1);
}

void TestOldHopr::information_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("status");
    QByteArray plain(ImageBytes, '\0');
    // The identifier sits in bytes 2 to 5, low byte first, so 78 56 34 12 reads as 12345678. The
    // version text starts at byte 7 and ends at the first zero.
    plain.replace(2, 4, QByteArray::fromHex("78563412"));
    plain.replace(7, 5, "1.2.3");
    QTest::newRow("identifier and version") << plain << "sw:v1.2.3    Id sfx:12345678";
    QByteArray none = plain;
    // An identifier with all bits set is shown as "None!" instead of as a number.
    none.replace(2, 4, QByteArray::fromHex("ffffffff"));
    QTest::newRow("no identifier") << none << "sw:v1.2.3    Id sfx:None!";
    QByteArray leadingZero = plain;
    // The bytes 34 12 BC 0A make 0x0ABC1234, shown in lower case and without padding as abc1234.
    leadingZero.replace(2, 4, QByteArray::fromHex("3412bc0a"));
    QTest::newRow("no leading zero") << leadingZero << "sw:v1.2.3    Id sfx:abc1234";
    // Without its zero the text ends with the image; what cannot be printed is left out.
    QByteArray unterminated = plain;
    // Bytes 7 to 40 are 34 bytes, so no zero is left before the end of the image. Byte 9 then
    // becomes a control character and is dropped, which leaves 33 letters.
    unterminated.replace(7, 34, QByteArray(34, 'v'));
    unterminated[9] = char(0x07);
    QTest::newRow("text up to the end of the image") << unterminated << "sw:v" + QString(33, 'v') + "    Id sfx:12345678";
    QByteArray rich = plain;
    rich.replace(7, 12, "<b>2.0</b>\0\0");
    QTest::newRow("text shown as it is") << rich << "sw:v<b>2.0</b>    Id sfx:12345678";
}

// Calls Update() directly instead of waiting for the timer that the connection started. A good
// answer must also end the pending state, so that the timer does not ask again.
void TestOldHopr::information()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, status);
    attach(image868());
    device->setMeasurement(answer);
    page->Update();
    QCOMPARE(window->statusBar()->currentMessage(), status);
    QVERIFY(!page->isInformationPending());
    QCOMPARE(byteAt(device->lastRequest(), 1), int(OldHidFrame::ReadMeasurement));
}

void TestOldHopr::silentDevice()
{
    // The value 9 differs from the 17 in the image, so a read that wrongly filled the widgets
    // would be noticed.
    child<QSpinBox>("spinBox_adressModem")->setValue(9);
    device = new OldGenHidDevice(0x302, 5);
    device->setConfiguration(image868());
    device->setSilent(true);
    // A known message is put in the status bar first; finding it again after Update() proves that
    // an unanswered request writes nothing there.
    window->statusBar()->showMessage(QStringLiteral("before"));
    window->Connexion();
    QVERIFY(page->isAttached());
    // Nothing read: the widgets stay as they were, and the failure shows.
    QCOMPARE(child<QSpinBox>("spinBox_adressModem")->value(), 9);
    QCOMPARE(child<QLabel>("label_Resultat_configurer_ORQ_HOPR_r00")->text(), QStringLiteral("Echec"));
    page->Update();
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("before"));
}

// The acknowledge byte of the information answer is not looked at.
void TestOldHopr::informationWhateverItsAcknowledge()
{
    attach(image868());
    QByteArray answer(ImageBytes, '\0');
    answer.replace(2, 4, QByteArray::fromHex("78563412"));
    answer.replace(7, 3, "2.1");
    device->setMeasurement(answer);
    // The acknowledge value for this command is changed to 1, and the answer must still be shown.
    device->setAcknowledge(OldHidFrame::ReadMeasurement, 1);
    page->Update();
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("sw:v2.1    Id sfx:12345678"));
    QVERIFY(!page->isInformationPending());
}

// A short answer is tried again after the delay, a bounded number of times.
void TestOldHopr::informationTriedAgainAfterAShortAnswer()
{
    attach(image868());
    QByteArray answer(ImageBytes, '\0');
    answer.replace(2, 4, QByteArray::fromHex("01000000"));
    answer.replace(7, 3, "2.2");
    device->setMeasurement(answer);
    window->statusBar()->clearMessage();
    // The device now sends two reports where a whole answer takes five.
    device->setReplyReports(2);
    // All tries but the last leave the page pending with an empty status bar. The call after the
    // loop uses up the last one, and the page then stops asking by itself.
    for (int attempt = 1; attempt < WmOrqHopr::InformationTries; ++attempt) {
        page->Update();
        QVERIFY(page->isInformationPending());
        QCOMPARE(window->statusBar()->currentMessage(), QString());
    }
    page->Update();
    QVERIFY(!page->isInformationPending());
    // Asked again, a whole answer shows.
    device->setReplyReports(-1);
    // Giving up ends the automatic tries, not the function itself: a direct call still asks the
    // device and shows the answer.
    page->Update();
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("sw:v2.2    Id sfx:1"));
    QVERIFY(!page->isInformationPending());
}

// Here the page's own timer has to make the request. The device is connected by hand rather than
// through attach(), so that the clock can start just before Connexion().
void TestOldHopr::informationFollowsTheAttach()
{
    QByteArray answer(ImageBytes, '\0');
    answer.replace(2, 4, QByteArray::fromHex("01000000"));
    answer.replace(7, 3, "4.1");
    device = new OldGenHidDevice(0x302, 5);
    device->setMeasurement(answer);
    QElapsedTimer clock;
    clock.start();
    window->Connexion();
    QVERIFY(page->isInformationPending());
    QTRY_COMPARE_WITH_TIMEOUT(window->statusBar()->currentMessage(), QStringLiteral("sw:v4.1    Id sfx:1"), 10000);
    // The lower bound shows that the request waited for the delay; the 100 ms allow for a timer
    // that fires slightly early.
    QVERIFY(clock.elapsed() >= WmOrqHopr::InformationDelayMs - 100);
    // Once per start.
    QVERIFY(!page->isInformationPending());
}

void TestOldHopr::informationTimerStopsWhenThePageGoes()
{
    attach(image868());
    QVERIFY(page->isInformationPending());
    // The unplugged device is noticed at the next Connexion(), which must detach the page and stop
    // its timer.
    device->unplug();
    window->Connexion();
    QVERIFY(!window->isConnected());
    QVERIFY(!page->isAttached());
    QVERIFY(!page->isInformationPending());
    // The count is taken after the detach, so the two calls below are shown to send nothing to a
    // device that is gone.
    const int requests = device->requests().size();
    page->Update();
    page->readConfiguration();
    QCOMPARE(device->requests().size(), requests);
}

void TestOldHopr::informationWaitsForTheWrite()
{
    attach(image868());
    QByteArray answer(ImageBytes, '\0');
    answer.replace(2, 4, QByteArray::fromHex("02000000"));
    answer.replace(7, 3, "3.0");
    device->setMeasurement(answer);
    // The acknowledgement comes slowly; the information's turn comes meanwhile,
    // well within the product's time-outs.
    window->setExchangeTimeouts(MainWindowOld::WriteTimeoutMs, MainWindowOld::ReadTimeoutMs);
    // Slow replies keep the write waiting long enough for the event queued on the next line to run
    // in the middle of it.
    device->setReplyInterval(40);
    // A zero timer fires as soon as events are processed, which happens while the write waits for
    // its acknowledgement. Update() therefore arrives during the exchange and has to put its
    // request off.
    QTimer::singleShot(0, page, &WmOrqHopr::Update);
    QVERIFY(!clickWrite().isEmpty());
    QCOMPARE(child<QLabel>("label_Resultat_configurer_ORQ_HOPR_r00")->text(), QStringLiteral("OK"));
    QTRY_COMPARE_WITH_TIMEOUT(window->statusBar()->currentMessage(), QStringLiteral("sw:v3.0    Id sfx:2"), 5000);
    QList<int> commands;
    for (const QByteArray &request : device->requests())
        commands << byteAt(request, 1);
    // The order is read, write, information. The information request, asked for during the write,
    // goes out once and after it.
    QCOMPARE(commands, (QList<int>{2, 1, 3}));
    // No malformed report means that the reports of the two requests were not mixed on their way
    // to the device.
    QCOMPARE(device->malformedReports(), 0);
}

void TestOldHopr::duplicateLsb_data()
{
    // The first list gives the last identifier byte of devices 1 to 6; the second names, counted
    // from 1, the devices that must turn orange.
    QTest::addColumn<QList<int>>("lsbs");
    QTest::addColumn<QList<int>>("marked");
    QTest::newRow("devices 1 and 3 end with 04") << QList<int>{4, 5, 4, 6, 7, 8} << QList<int>{1, 3};
    // Devices 1, 2 and 6 share the value 0, but none is marked and no warning appears.
    QTest::newRow("zeros are no duplicates") << QList<int>{0, 0, 1, 2, 3, 0} << QList<int>{};
    QTest::newRow("three alike, one warning") << QList<int>{9, 9, 1, 9, 2, 3} << QList<int>{1, 2, 4};
}

void TestOldHopr::duplicateLsb()
{
    QFETCH(QList<int>, lsbs);
    QFETCH(QList<int>, marked);
    attach(image868());
    for (int k = 1; k <= 6; ++k)
        idByte(k, 3)->setValue(lsbs.at(k - 1));
    const QByteArray sent = clickWrite();
    // A warning only: the configuration goes out.
    QCOMPARE(byteAt(sent, 1), 1);
    // The last byte of device k is at 8 + 4 * (k - 1) + 3, so byte 11 for device 1 and byte 31 for
    // device 6.
    for (int k = 1; k <= 6; ++k)
        QCOMPARE(byteAt(sent, 8 + 4 * (k - 1) + 3), lsbs.at(k - 1));
    for (int k = 1; k <= 6; ++k) {
        const bool orange = idByte(k, 3)->styleSheet().contains(QLatin1String("orange"));
        QCOMPARE(orange, marked.contains(k));
    }
    const QList<QMessageBox *> boxes = page->findChildren<QMessageBox *>();
    // However many devices share a value, one click gives a single box. It is a child of the page
    // and not modal, so the write completes while it is still open; cleanup() removes it.
    QCOMPARE(boxes.size(), marked.isEmpty() ? 0 : 1);
    if (!boxes.isEmpty()) {
        QCOMPARE(boxes.first()->text(), QStringLiteral("Several ORQ has the same LSB!"));
        QVERIFY(!boxes.first()->isModal());
        QCOMPARE(boxes.first()->buttons().size(), 1);
        QCOMPARE(boxes.first()->buttonRole(boxes.first()->buttons().first()), QMessageBox::AcceptRole);
    }
    // The next click clears the marks first.
    for (int k = 1; k <= 6; ++k)
        idByte(k, 3)->setValue(k);
    // The values 1 to 6 all differ, so a mark still present after this click could only be left
    // over from the previous one.
    clickWrite();
    for (int k = 1; k <= 6; ++k)
        QVERIFY(!idByte(k, 3)->styleSheet().contains(QLatin1String("orange")));
}

// The two groups act as one switch: unticking either must tick the other. The rows cover both ways
// into each mode.
void TestOldHopr::modeSwitches_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("sf8");
    QTest::newRow("868 unchecked") << "groupBox_868" << false << true;
    QTest::newRow("SF8 checked") << "groupBox_sf8" << true << true;
    QTest::newRow("SF8 unchecked") << "groupBox_sf8" << false << false;
    QTest::newRow("868 checked") << "groupBox_868" << true << false;
}

void TestOldHopr::modeSwitches()
{
    QFETCH(QString, group);
    QFETCH(bool, checked);
    QFETCH(bool, sf8);
    attach(image868());
    // Each row has to start in the opposite mode. The image is read in 868 mode, so rows that end
    // there switch to SF8 first.
    if (!sf8)
        page->enableSfx();
    auto *box = child<QGroupBox>(group.toLatin1());
    // What a click on the box's title does: the check state first, then the signal.
    box->setChecked(checked);
    emit box->clicked(checked);
    QCOMPARE(child<QGroupBox>("groupBox_sf8")->isChecked(), sf8);
    QCOMPARE(child<QGroupBox>("groupBox_868")->isChecked(), !sf8);
    auto *radio = child<Wdradio>("widget_radioParameter");
    // Returning to 868 mode gives rate code 1 on channel 522, not the rate code 3 that was read
    // from the device.
    QCOMPARE(radio->radioCode(), sf8 ? 2 : 1);
    QCOMPARE(radio->channel(), sf8 ? 29 : 522);
    QCOMPARE(byteAt(clickWrite(), 7), sf8 ? 1 : 0);
}

// Supplies main() with an application object for the widgets. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestOldHopr)
#include "tst_oldhopr.moc"
