/*
 * Drives the SeroLw page inside the old main window against a simulated HID device and compares
 * what the widgets show with the bytes exchanged. The window is built before a test and the page
 * looked up in it; a test then usually plugs in a device holding a 49-byte configuration, lets the
 * connection read it into the form, changes some widgets, clicks Write and examines the bytes
 * sent. One byte image thus serves both as what the device holds and as what a write should send
 * back. The device has to exist before the window is told to connect, and at the end the window is
 * deleted before the device.
 */
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTranslator>

#include "OldEmbeddedTestKit.h"
#include "legacy/MainWindowOld.h"
#include "legacy/OldHidFrame.h"
#include "legacy/embedded/WmOrqSeroLw.h"
#include "support/FakeHidBus.h"
#include "support/ModalHelper.h"
#include "support/OldGenHidDevice.h"

// Offsets 0 to 48. Offset 1 carries the command in a request, so a written image is compared with
// a read one from offset 2 or later.
static constexpr int ImageBytes = 49;

// The page of the bridge between a serial line and LoRaWAN (0x354, six reports),
// a widget that exchanges with its device itself.
class TestOldSeroLw : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around each test function, and around each row of a
    // data-driven one, so no window or device carries over between rows.
    void init();
    void cleanup();
    void form();
    void formInFrench();
    void read();
    void defaultsWhenNotRead();
    void minutes_data();
    void minutes();
    void information_data();
    void information();
    void write_data();
    void write();
    void frameChain();
    void frameOneStaysOn();
    void serialStandardForces8N1();
    void readThenWriteChangesNothing_data();
    void readThenWriteChangesNothing();
    void unsetListIsNotWritten();
    void writeRefusedUntilRead_data();
    void writeRefusedUntilRead();
    void startsOverAfterAnotherDevice();
    void unshownModeUntilTheTabInViewIsEdited_data();
    void unshownModeUntilTheTabInViewIsEdited();
    void refusalWarningOneAtATime();
    void informationWhateverItsAcknowledge();
    void requestsCarryOnlyTheirCommand();
    void writeOutcome_data();
    void writeOutcome();
    void restoreDefaults_data();
    void restoreDefaults();
    void noExchangeOnceDetached();

private:
    void attach(const QByteArray &configuration);
    void replug(const QByteArray &configuration, bool readAnswered);
    // Built afresh at each call from the current pointers. A test that replugs has to call this
    // again after the replug, because a value kept from before would refer to the deleted device.
    EmbeddedPageUnderTest underTest() const
    {
        return {page, device, ImageBytes, "pushButton_Configurer", "pushButton_DefaultConfiguration",
                "label_Resultat_configurer"};
    }
    QByteArray clickWrite() const { return underTest().clickWrite(); }
    template<class T = QWidget>
    T *child(const char *name) const { return formWidget<T>(page, name); }
    // Joins kind, frame number and suffix into an object name: "spinBox_Device" with 2 gives
    // "spinBox_Device2_Master". Frames count from 1 to 6, as in the form.
    template<class T = QWidget>
    T *frameWidget(const char *kind, int f) const
    {
        return formWidget<T>(page, QStringLiteral("%1%2_Master").arg(QLatin1String(kind)).arg(f).toLatin1());
    }

    // Owned by the test and deleted in cleanup().
    MainWindowOld *window = nullptr;
    // Owned by the test as well. It stays null in a test that plugs nothing in, which the delete
    // in cleanup() accepts.
    OldGenHidDevice *device = nullptr;
    // Belongs to the window, so it is not deleted separately, and it is valid only between init()
    // and the deletion of the window.
    WmOrqSeroLw *page = nullptr;
};

// Master mode on RS485 at 38400 8E1... as the device has it: statement 05 h 30,
// time-out 2.3 s, frames 1 and 2 on, OTAA, input registers, LoRaWAN, SF9 4/6 on
// channel 18, local addresses 3 and 200.
static QByteArray masterImage()
{
    // The pieces below fill offsets 0 to 43; 44 to 48 stay at zero.
    QByteArray out(ImageBytes, '\0');
    // Offset 2 is the working mode (0 Master), 3 the serial standard (1 RS485), 4 the baud rate
    // index (3 is 38400), 5 to 7 data bits, parity and stop bits, 8 the slave address (0x11 is
    // 17), 9 and 10 the statement hour and minutes (5 and 30), 11 the time-out in tenths of a
    // second (0x17 is 23, so 2.3 s).
    const QByteArray head = QByteArray::fromHex("0000" "00" "01" "03" "01" "01" "00" "11" "05" "1e" "17");
    out.replace(0, head.size(), head);
    // Frame f takes four bytes at 12 + 4 * (f - 1): device, register with its low byte first,
    // length. Here 0a 34 12 04 is device 10, register 0x1234, length 4.
    out.replace(12, 4, QByteArray::fromHex("0a341204"));
    out.replace(16, 4, QByteArray::fromHex("0b640002"));
    // A frame that is off holds device 0, register 0 and length 1. A write sends the same four
    // bytes for a frame the user switches off.
    for (int f = 3; f <= 6; ++f)
        out.replace(12 + 4 * (f - 1), 4, QByteArray::fromHex("00000001"));
    // Offsets 36 to 43: OTAA, function, bridge mode, SF, CR, channel (0x12 is 18), modem address 3
    // and remote address 0xc8, which is 200. The two literals are joined before they are decoded,
    // so the split in the middle of a digit pair does no harm.
    out.replace(36, 8, QByteArray::fromHex("0101000902120" "3c8"));
    return out;
}

void TestOldSeroLw::init()
{
    // The counters are shared by the whole test program, so they are reset before the window is
    // built; form() relies on a count of zero opened devices.
    FakeHidBus::resetCounters();
    window = newQuickOldWindow();
    page = formWidget<WmOrqSeroLw>(window, "widget_orq_serolw_r00");
}

void TestOldSeroLw::cleanup()
{
    // A message box still open is a child of the window's tree. Removing it first keeps a box left
    // by a failed test out of the window's own destruction.
    qDeleteAll(window->findChildren<QMessageBox *>());
    // The window goes before the device it may still be connected to, and the handle count is
    // checked once both are gone. The pointers are cleared because one test object serves the
    // whole run.
    delete window;
    window = nullptr;
    delete device;
    device = nullptr;
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

// Plugs in a device holding the given image and lets the window find it, which triggers the read
// of the configuration and then of the information. A failed QVERIFY here marks the test as failed
// but returns only from this helper, so the caller goes on.
void TestOldSeroLw::attach(const QByteArray &configuration)
{
    device = new OldGenHidDevice(0x354, 6);
    device->setConfiguration(configuration);
    window->Connexion();
    QVERIFY(window->isConnected());
}

// Checks the form as built, with no device plugged in: the values seen here come from the form
// itself and not from a read.
void TestOldSeroLw::form()
{
    QCOMPARE(page->parentWidget(), formWidget(window, "page_ORQ_SEROLW_r00"));
    QCOMPARE(page->geometry(), QRect(0, 80, 640, 361));
    auto *tabs = child<QTabWidget>("tabWidget");
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Master"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Slave"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("Bridge"));
    QCOMPARE(tabs->currentIndex(), 2);
    QCOMPARE(tabs->tabPosition(), QTabWidget::West);
    QCOMPARE(comboItems(child<QComboBox>("comboBox_BridgeMode")), (QStringList{"LoRaWAN", "Local mode (modulation LoRa)"}));
    QCOMPARE(comboItems(child<QComboBox>("comboBox_SF")), (QStringList{"SF7", "SF8", "SF9", "SF10", "SF11", "SF12"}));
    QCOMPARE(child<QComboBox>("comboBox_SF")->currentText(), QStringLiteral("SF9"));
    QCOMPARE(child<QComboBox>("comboBox_CR")->currentText(), QStringLiteral("4/6"));
    QSpinBox *channel = child<QSpinBox>("spinBox_Channel");
    QCOMPARE(channel->minimum(), 1);
    QCOMPARE(channel->maximum(), 44);
    QCOMPARE(channel->value(), 18);
    QCOMPARE(child<QSpinBox>("spinBox_Remote")->value(), 255);
    QCOMPARE(child<QLabel>("label_125Khz")->text(), QStringLiteral("125 kHz"));
    for (int f = 1; f <= 6; ++f)
        QCOMPARE(frameWidget<QCheckBox>("checkBox_Frame", f)->text(), QStringLiteral("Frame%1").arg(f));
    QCOMPARE(child<QDoubleSpinBox>("doubleSpinBox_Timeout_Master")->decimals(), 1);
    QCOMPARE(child<QPushButton>("pushButton_Configurer")->text(), QStringLiteral("Write"));
    QCOMPARE(child<QLabel>("label_Resultat_configurer")->text(), QString());
    QCOMPARE(page->palette().color(QPalette::Active, QPalette::Midlight), QColor(0, 27, 203));
    // Nothing to exchange with.
    page->readConfiguration();
    page->getInfo();
    QCOMPARE(child<QComboBox>("comboBox_baudrate")->count(), 0);
    QCOMPARE(FakeHidBus::openCalls(), 0);
}

void TestOldSeroLw::formInFrench()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    QCoreApplication::installTranslator(&french);
    // The page takes its texts while it is constructed, so the translator has to be installed at
    // this point. It is removed again before the checks, which look at the texts already set.
    WmOrqSeroLw translated;
    QCoreApplication::removeTranslator(&french);
    auto *tabs = formWidget<QTabWidget>(&translated, "tabWidget");
    QCOMPARE(tabs->tabText(0), QStringLiteral("Primaire"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Secondaire"));
    QCOMPARE(formWidget<QGroupBox>(&translated, "groupBox_serialParameters")->title(), QStringLiteral("Paramètres Série"));
    QCOMPARE(formWidget<QCheckBox>(&translated, "checkBox_otaa")->text(), QStringLiteral("Activer OTAA"));
    QCOMPARE(formWidget<QCheckBox>(&translated, "checkBox_Frame4_Master")->text(), QStringLiteral("Trame 4"));
    QCOMPARE(formWidget<QLabel>(&translated, "label_3")->text(), QStringLiteral("Longeur :"));
    QCOMPARE(formWidget<QLabel>(&translated, "label_channel")->text(), QStringLiteral("Canal"));
    QCOMPARE(formWidget<QComboBox>(&translated, "comboBox_BridgeMode")->itemText(1), QStringLiteral("Mode Local (Modulation LoRa)"));
    QCOMPARE(formWidget<QPushButton>(&translated, "pushButton_DefaultConfiguration")->text(), QStringLiteral("Défaut"));
    QCOMPARE(formWidget<QLabel>(&translated, "label_SF")->text(), QStringLiteral("Spreading Factor"));
}

// Follows masterImage() offset by offset into the widgets, then checks the order of the two
// requests made by the connection.
void TestOldSeroLw::read()
{
    attach(masterImage());
    QCOMPARE(formWidget<QStackedWidget>(window, "stackedWidget")->currentWidget(), formWidget(window, "page_ORQ_SEROLW_r00"));
    QVERIFY(formWidget<QLabel>(window, "label_Logo")->isVisibleTo(window));
    QCOMPARE(child<QTabWidget>("tabWidget")->currentIndex(), 0);
    QVERIFY(child<QRadioButton>("radioButton_RS485")->isChecked());
    QCOMPARE(child<QComboBox>("comboBox_baudrate")->currentText(), QStringLiteral("38400"));
    QCOMPARE(child<QComboBox>("comboBox_databit")->currentText(), QStringLiteral("8 bits"));
    QCOMPARE(child<QComboBox>("comboBox_parity")->currentText(), QStringLiteral("Even parity"));
    QCOMPARE(child<QComboBox>("comboBox_stopbit")->currentText(), QStringLiteral("1 stop bit"));
    // The list holds the parity that was read although it is out of sight. isVisibleTo() tells
    // whether it would show if the window did, so the window itself need not be on screen.
    QVERIFY(!child("comboBox_parity")->isVisibleTo(window));
    QCOMPARE(child<QSpinBox>("spinBox_addressModemSlave")->value(), 17);
    QCOMPARE(child<QComboBox>("comboBox_Heur_Master")->currentText(), QStringLiteral("5"));
    QCOMPARE(child<QComboBox>("comboBox_Min_Master")->currentText(), QStringLiteral("30"));
    QCOMPARE(child<QDoubleSpinBox>("doubleSpinBox_Timeout_Master")->value(), 2.3);
    // What the six frames should show. Frames 3 to 6 hold device 0 in the image but show 1, so the
    // box of a frame that is off does not mirror its byte.
    const struct
    {
        bool on;
        int device, registers, length;
    } frames[] = {{true, 10, 0x1234, 4}, {true, 11, 100, 2}, {false, 1, 0, 1}, {false, 1, 0, 1}, {false, 1, 0, 1}, {false, 1, 0, 1}};
    for (int f = 1; f <= 6; ++f) {
        QCOMPARE(frameWidget<QCheckBox>("checkBox_Frame", f)->isChecked(), frames[f - 1].on);
        QCOMPARE(frameWidget<QSpinBox>("spinBox_Device", f)->value(), frames[f - 1].device);
        QCOMPARE(frameWidget<QSpinBox>("spinBox_Register", f)->value(), frames[f - 1].registers);
        QCOMPARE(frameWidget<QSpinBox>("spinBox_Length", f)->value(), frames[f - 1].length);
        QCOMPARE(frameWidget("spinBox_Device", f)->isEnabled(), frames[f - 1].on);
    }
    // A frame can be switched on only when the one before it is on. With frames 1 and 2 on, the
    // box of frame 3 is open to the user and that of frame 4 is not.
    QVERIFY(frameWidget("checkBox_Frame", 3)->isEnabled());
    QVERIFY(!frameWidget("checkBox_Frame", 4)->isEnabled());
    QVERIFY(child<QCheckBox>("checkBox_otaa")->isChecked());
    QCOMPARE(child<QComboBox>("comboBox_codeFunction")->currentText(), QStringLiteral("Read Inputs Registers (0x04)"));
    QCOMPARE(child<QComboBox>("comboBox_BridgeMode")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>("comboBox_SF")->currentText(), QStringLiteral("SF9"));
    QCOMPARE(child<QComboBox>("comboBox_CR")->currentText(), QStringLiteral("4/6"));
    QCOMPARE(child<QSpinBox>("spinBox_Channel")->value(), 18);
    QCOMPARE(child<QSpinBox>("spinBox_Modem")->value(), 3);
    QCOMPARE(child<QSpinBox>("spinBox_Remote")->value(), 200);
    QVERIFY(!child("groupBox_LocalModeParam")->isEnabled());
    QVERIFY(child("groupBox_LoRaWanParam")->isEnabled());
    // The configuration, then the information.
    QCOMPARE(device->requests().size(), 2);
    // Offset 1 of a request is its command: 2 reads the configuration, 3 the information. A write
    // carries 1 there.
    QCOMPARE(byteAt(device->requests().at(0), 1), 2);
    QCOMPARE(byteAt(device->requests().at(1), 1), 3);
}

// An unanswered read still fills the lists and sets starting values and limits, but reports a
// failure. The device is set up by hand instead of through attach(), because it has to be silent
// before the connection makes its first read.
void TestOldSeroLw::defaultsWhenNotRead()
{
    device = new OldGenHidDevice(0x354, 6);
    device->setConfiguration(masterImage());
    device->setSilentFor(OldHidFrame::ReadConfiguration);
    // The version is at offsets 2 and 3, low byte first: c8 00 is 200, shown as 2.00. No EUI is
    // given here, and the status bar shows it as 0.
    device->setMeasurement(QByteArray::fromHex("0000c800"));
    window->Connexion();
    QCOMPARE(child<QLabel>("label_Resultat_configurer")->text(), QStringLiteral("Echec"));
    // The information still follows.
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("sw:v2.00    devEui:0"));
    QVERIFY(child<QRadioButton>("radioButton_RS232")->isChecked());
    QCOMPARE(comboItems(child<QComboBox>("comboBox_baudrate")), (QStringList{"4800", "9600", "19200", "38400", "57600", "115200"}));
    QCOMPARE(child<QComboBox>("comboBox_baudrate")->currentText(), QStringLiteral("19200"));
    QCOMPARE(child<QComboBox>("comboBox_databit")->currentText(), QStringLiteral("8 bits"));
    QCOMPARE(child<QComboBox>("comboBox_parity")->currentText(), QStringLiteral("No parity"));
    QVERIFY(!child("comboBox_stopbit")->isEnabled());
    QCOMPARE(child<QSpinBox>("spinBox_addressModemSlave")->maximum(), 240);
    QCOMPARE(child<QComboBox>("comboBox_codeFunction")->count(), 2);
    // No function is selected until a read supplies one, unlike the other lists checked here,
    // which get a starting choice.
    QCOMPARE(child<QComboBox>("comboBox_codeFunction")->currentIndex(), -1);
    QCOMPARE(child<QComboBox>("comboBox_Heur_Master")->count(), 24);
    QCOMPARE(comboItems(child<QComboBox>("comboBox_Min_Master")).mid(0, 3), (QStringList{"5", "10", "15"}));
    QCOMPARE(child<QComboBox>("comboBox_Min_Master")->count(), 12);
    QDoubleSpinBox *timeout = child<QDoubleSpinBox>("doubleSpinBox_Timeout_Master");
    QCOMPARE(timeout->value(), 0.1);
    QCOMPARE(timeout->maximum(), 25.0);
    // Frame 1 starts on, so the chain rule opens the box of frame 2 while its fields stay
    // disabled.
    QVERIFY(frameWidget<QCheckBox>("checkBox_Frame", 1)->isChecked());
    QVERIFY(frameWidget("checkBox_Frame", 2)->isEnabled());
    QVERIFY(!frameWidget("checkBox_Frame", 3)->isEnabled());
    QCOMPARE(frameWidget<QSpinBox>("spinBox_Register", 2)->maximum(), 65535);
    QCOMPARE(frameWidget<QSpinBox>("spinBox_Length", 2)->maximum(), 16);
    QVERIFY(!frameWidget("spinBox_Length", 2)->isEnabled());
    QVERIFY(frameWidget("spinBox_Length", 1)->isEnabled());
}

// The list goes from 5 to 60 in steps of 5, but the byte can hold other values. The rows give what
// the list shows for such a byte.
void TestOldSeroLw::minutes_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("shown");
    QTest::newRow("60") << 60 << "60";
    QTest::newRow("7 is shown as 5") << 7 << "5";
    QTest::newRow("3 is shown as 5") << 3 << "5";
    QTest::newRow("0: no entry") << 0 << "";
    QTest::newRow("65: no entry") << 65 << "";
}

void TestOldSeroLw::minutes()
{
    QFETCH(int, byte);
    QFETCH(QString, shown);
    attach(with(masterImage(), {{10, byte}}));
    QCOMPARE(child<QComboBox>("comboBox_Min_Master")->currentText(), shown);
    // Written back as read while the list is left alone.
    QCOMPARE(byteAt(clickWrite(), 10), byte);
}

// Version times 100 at offsets 2 and 3, then eight EUI bytes, both lowest byte first. 96 00 is
// 150, so 1.50; the bytes 01 to 08 reverse to 0807060504030201 and lose the leading zero. The
// largest version is 0xffff, 65535, so 655.35.
void TestOldSeroLw::information_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("status");
    QTest::newRow("version 1.50, EUI without its leading zero")
        << QByteArray::fromHex("00009600" "0102030405060708") << "sw:v1.50    devEui:807060504030201";
    QTest::newRow("version 2.05") << QByteArray::fromHex("0000cd00" "efcdab8967452301")
                                  << "sw:v2.05    devEui:123456789abcdef";
    QTest::newRow("largest") << QByteArray::fromHex("0000ffff" "ffffffffffffffff") << "sw:v655.35    devEui:ffffffffffffffff";
}

void TestOldSeroLw::information()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, status);
    attach(masterImage());
    // The connection has already read the information once; the new answer is seen through the
    // explicit getInfo() below.
    device->setMeasurement(answer);
    page->getInfo();
    QCOMPARE(window->statusBar()->currentMessage(), status);
}

// Minutes go out as (index + 1) * 5, the time-out as tenths of a second and the spreading factor
// as index + 7. In the first row index 5 gives 30 (1e), 2.3 s gives 23 (17) and index 0 gives 7. A
// time-out of 25 s gives 250 (fa), which still fits in one byte.
void TestOldSeroLw::write_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("bridgeMode");
    QTest::addColumn<double>("timeout");
    QTest::addColumn<int>("minuteIndex");
    QTest::addColumn<int>("sf");
    QTest::addColumn<QByteArray>("expected"); // bytes 2, 10, 11, 38, 39
    QTest::newRow("time-out 2.3 s is 23") << 0 << 0 << 2.3 << 5 << 0 << QByteArray::fromHex("001e170007");
    QTest::newRow("time-out 0.7 s, 60 min") << 0 << 0 << 0.7 << 11 << 5 << QByteArray::fromHex("003c07000c");
    QTest::newRow("time-out 25 s, 5 min") << 0 << 0 << 25.0 << 0 << 2 << QByteArray::fromHex("0005fa0009");
    // The bridge mode counts only in Bridge mode.
    QTest::newRow("Master tab, local mode chosen") << 0 << 1 << 2.3 << 5 << 2 << QByteArray::fromHex("001e170009");
    QTest::newRow("Slave tab, local mode chosen") << 1 << 1 << 2.3 << 5 << 2 << QByteArray::fromHex("011e170009");
    QTest::newRow("Bridge tab, local mode") << 2 << 1 << 2.3 << 5 << 3 << QByteArray::fromHex("021e17010a");
}

void TestOldSeroLw::write()
{
    QFETCH(int, tab);
    QFETCH(int, bridgeMode);
    QFETCH(double, timeout);
    QFETCH(int, minuteIndex);
    QFETCH(int, sf);
    QFETCH(QByteArray, expected);
    attach(masterImage());
    // The tab in view decides the working mode that is written, so its index is expected as byte
    // 2.
    child<QTabWidget>("tabWidget")->setCurrentIndex(tab);
    child<QComboBox>("comboBox_BridgeMode")->setCurrentIndex(bridgeMode);
    child<QDoubleSpinBox>("doubleSpinBox_Timeout_Master")->setValue(timeout);
    child<QComboBox>("comboBox_Min_Master")->setCurrentIndex(minuteIndex);
    child<QComboBox>("comboBox_SF")->setCurrentIndex(sf);
    const QByteArray sent = clickWrite();
    QCOMPARE(sent.size(), ImageBytes);
    QCOMPARE(byteAt(sent, 1), 1);
    // Gathers the five bytes under test in the order of the expected column. The leading empty
    // QByteArray makes the sum a byte array instead of an addition of characters.
    const QByteArray got = QByteArray() + sent.at(2) + sent.at(10) + sent.at(11) + sent.at(38) + sent.at(39);
    QCOMPARE(got.toHex(' '), expected.toHex(' '));
    // The rest as read.
    QCOMPARE(sent.mid(3, 7).toHex(' '), masterImage().mid(3, 7).toHex(' '));
    QCOMPARE(sent.mid(12, 26).toHex(' '), masterImage().mid(12, 26).toHex(' '));
    QCOMPARE(sent.mid(40).toHex(' '), masterImage().mid(40).toHex(' '));
    QCOMPARE(child<QLabel>("label_Resultat_configurer")->text(), QStringLiteral("OK"));
    QCOMPARE(child<QProgressBar>("progressBar_Configurer")->value(), 0);
}

// Switching a frame off also switches off the ones after it and resets their fields, so that the
// frames in use stay consecutive from frame 1.
void TestOldSeroLw::frameChain()
{
    // Offset 20 is 12 + 4 * 2, the start of frame 3. The edit turns it on with device 12, register
    // 0x2710 (10000) and length 16, the largest length the box accepts.
    attach(with(masterImage(), {{20, 12}, {21, 0x10}, {22, 0x27}, {23, 16}}));
    QVERIFY(frameWidget<QCheckBox>("checkBox_Frame", 3)->isChecked());
    QVERIFY(frameWidget("checkBox_Frame", 4)->isEnabled());
    frameWidget<QCheckBox>("checkBox_Frame", 2)->click();
    for (int f = 2; f <= 3; ++f) {
        QVERIFY(!frameWidget<QCheckBox>("checkBox_Frame", f)->isChecked());
        QCOMPARE(frameWidget<QSpinBox>("spinBox_Device", f)->value(), 1);
        QCOMPARE(frameWidget<QSpinBox>("spinBox_Register", f)->value(), 0);
        QCOMPARE(frameWidget<QSpinBox>("spinBox_Length", f)->value(), 1);
        QVERIFY(!frameWidget("spinBox_Device", f)->isEnabled());
    }
    QVERIFY(frameWidget("checkBox_Frame", 2)->isEnabled());
    QVERIFY(!frameWidget("checkBox_Frame", 3)->isEnabled());
    QVERIFY(!frameWidget("checkBox_Frame", 4)->isEnabled());
    // The boxes of frames 2 and 3 show device 1 by now, yet the bytes sent hold device 0, which
    // marks them as off.
    const QByteArray sent = clickWrite();
    QCOMPARE(sent.mid(12, 4).toHex(' '), QByteArray::fromHex("0a341204").toHex(' '));
    for (int f = 2; f <= 6; ++f)
        QCOMPARE(sent.mid(12 + 4 * (f - 1), 4).toHex(' '), QByteArray::fromHex("00000001").toHex(' '));
    // On again: the next frame may follow.
    frameWidget<QCheckBox>("checkBox_Frame", 2)->click();
    QVERIFY(frameWidget("spinBox_Device", 2)->isEnabled());
    QVERIFY(frameWidget("checkBox_Frame", 3)->isEnabled());
    QVERIFY(!frameWidget<QCheckBox>("checkBox_Frame", 3)->isChecked());
    frameWidget<QSpinBox>("spinBox_Device", 2)->setValue(40);
    QCOMPARE(byteAt(clickWrite(), 16), 40);
}

// A click on the first frame has no effect: it stays checked, the second stays available, and
// device 10 is still what is written at offset 12.
void TestOldSeroLw::frameOneStaysOn()
{
    attach(masterImage());
    frameWidget<QCheckBox>("checkBox_Frame", 1)->click();
    QVERIFY(frameWidget<QCheckBox>("checkBox_Frame", 1)->isChecked());
    QVERIFY(frameWidget("checkBox_Frame", 2)->isEnabled());
    QCOMPARE(byteAt(clickWrite(), 12), 10);
}

// Starts from RS232 with 7 bits, even parity and the second stop bit choice. Choosing RS485 must
// replace the three and lock the data bits list.
void TestOldSeroLw::serialStandardForces8N1()
{
    attach(with(masterImage(), {{3, 0}, {5, 0}, {6, 1}, {7, 1}}));
    QVERIFY(child<QRadioButton>("radioButton_RS232")->isChecked());
    QCOMPARE(child<QComboBox>("comboBox_databit")->currentText(), QStringLiteral("7 bits"));
    child<QRadioButton>("radioButton_RS485")->click();
    QVERIFY(!child<QRadioButton>("radioButton_RS232")->isChecked());
    QCOMPARE(child<QComboBox>("comboBox_databit")->currentText(), QStringLiteral("8 bits"));
    QCOMPARE(child<QComboBox>("comboBox_parity")->currentText(), QStringLiteral("No parity"));
    QCOMPARE(child<QComboBox>("comboBox_stopbit")->currentText(), QStringLiteral("1 stop bit"));
    QVERIFY(!child("comboBox_databit")->isEnabled());
    const QByteArray sent = clickWrite();
    // RS485 (1), baud rate index 3 left as read, 8 bits (1), no parity (2), 1 stop bit (0).
    QCOMPARE(sent.mid(3, 5).toHex(' '), QByteArray::fromHex("0103010200").toHex(' '));
}

// Apart from ordinary images, the rows hold bytes the widgets cannot represent. A write without an
// edit has to return them as they were, not the value a widget fell back on or was limited to.
void TestOldSeroLw::readThenWriteChangesNothing_data()
{
    QTest::addColumn<QByteArray>("configuration");
    const QByteArray master = masterImage();
    QTest::newRow("master") << master;
    QTest::newRow("slave, local bridge mode kept") << with(master, {{2, 1}, {38, 1}});
    QTest::newRow("bridge, local") << with(master, {{2, 2}, {38, 1}, {39, 12}, {40, 4}, {41, 44}});
    QTest::newRow("unknown working mode") << with(master, {{2, 3}});
    QTest::newRow("serial bytes no item shows") << with(master, {{3, 2}, {4, 9}, {5, 2}, {6, 3}, {7, 5}});
    // The hour list has 24 entries, so 24 lies past its end. Time-out 0 is below the 0.1 s
    // starting value, and 255 in the next row means 25.5 s, above the 25 s maximum of the box.
    QTest::newRow("hour 24, minutes 7, time-out 0") << with(master, {{9, 24}, {10, 7}, {11, 0}});
    QTest::newRow("time-out 255") << with(master, {{11, 255}});
    QTest::newRow("slave address 0") << with(master, {{8, 0}});
    QTest::newRow("slave address 241") << with(master, {{8, 241}});
    // Offset 15 is the length of frame 1 and 19 that of frame 2. 17 is one more than the length
    // box accepts.
    QTest::newRow("frame 1 without device, length 0 and 17") << with(master, {{12, 0}, {15, 0}, {19, 17}});
    // Offset 24 starts frame 4, which has device 0 and so is off, but keeps register 0x0107 and
    // length 9. Those leftovers must survive too.
    QTest::newRow("frame off with its register") << with(master, {{24, 0}, {25, 7}, {26, 1}, {27, 9}});
    QTest::newRow("OTAA 2, function 2, bridge mode 5") << with(master, {{36, 2}, {37, 2}, {38, 5}});
    QTest::newRow("SF 6, CR 0, channel 0") << with(master, {{39, 6}, {40, 0}, {41, 0}});
    QTest::newRow("SF 13, CR 5, channel 45") << with(master, {{39, 13}, {40, 5}, {41, 45}});
}

void TestOldSeroLw::readThenWriteChangesNothing()
{
    QFETCH(QByteArray, configuration);
    attach(configuration);
    verifyReadThenWriteChangesNothing(underTest(), configuration);
}

// A working mode no tab shows goes back as read, with the tab a read starts on
// (Bridge) in view, until the user edits that tab or clicks a tab: then that
// tab's mode goes out with the edit, and nothing else moves.
void TestOldSeroLw::unshownModeUntilTheTabInViewIsEdited_data()
{
    QTest::addColumn<int>("tab"); // clicked first; -1: none
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("at");
    QTest::newRow("Bridge in view: local channel") << -1 << "spinBox_Channel" << "30" << 41;
    // Enter in a box without an edit is no edit: the mode stays as read.
    QTest::newRow("Bridge in view: Enter in the local channel") << -1 << "spinBox_Channel" << "Enter" << 0;
    QTest::newRow("Bridge tab clicked") << 2 << "" << "" << 0;
    QTest::newRow("Master clicked: statement hour") << 0 << "comboBox_Heur_Master" << "7" << 9;
    QTest::newRow("Slave clicked: modem address") << 1 << "spinBox_addressModemSlave" << "42" << 8;
}

void TestOldSeroLw::unshownModeUntilTheTabInViewIsEdited()
{
    // tab is the tab the user clicks first, or -1 for none; at is the offset the edit should
    // change, and it is not used in the rows without an edit.
    QFETCH(int, tab);
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(int, at);
    auto *tabs = child<QTabWidget>("tabWidget");
    // An earlier device left the Master tab in view: a read starts over.
    attach(masterImage());
    QCOMPARE(tabs->currentIndex(), 0);
    // Local LoRa: its parameters are open to the user.
    const QByteArray configuration = with(masterImage(), {{2, 3}, {38, 1}});
    device->setConfiguration(configuration);
    page->readConfiguration();
    QCOMPARE(tabs->currentIndex(), 2);
    verifyReadThenWriteChangesNothing(underTest(), configuration);

    // With no tab clicked, the edit is made in the Bridge tab and so mode 2 is expected. With a
    // tab clicked, its index is the mode, even when no edit follows.
    QByteArray expected = with(configuration, {{2, tab < 0 ? 2 : tab}});
    if (tab >= 0)
        userClicksTab(tabs, tab);
    if (value == QLatin1String("Enter")) {
        QTest::keyClick(child<QSpinBox>(control.toLatin1().constData()), Qt::Key_Return);
        // Enter without a change counts as no edit, so mode 3 is expected back and the value
        // prepared above is dropped.
        expected = configuration;
    } else if (!control.isEmpty()) {
        if (auto *combo = page->findChild<QComboBox *>(control))
            userChooses(combo, value.toInt());
        else
            userTypes(child<QSpinBox>(control.toLatin1().constData()), value);
        // The number chosen or typed is also the byte: hour 7 at offset 9, address 42 at offset 8,
        // channel 30 at offset 41.
        expected[at] = char(value.toInt());
    }
    QCOMPARE(clickWrite().mid(2).toHex(' '), expected.mid(2).toHex(' '));
    QCOMPARE(underTest().result(), QStringLiteral("OK"));
}

// Sets two cases apart that look the same in the form, a function list with no selection: after a
// successful read the byte is known and goes back, after an unanswered one there is nothing to go
// back and the write is refused.
void TestOldSeroLw::unsetListIsNotWritten()
{
    // Read with a function byte no item shows: kept while the list is left alone.
    attach(with(masterImage(), {{37, 2}}));
    QCOMPARE(child<QComboBox>("comboBox_codeFunction")->currentIndex(), -1);
    QCOMPARE(byteAt(clickWrite(), 37), 2);

    // Not read at all: nothing tells what to write, even once the user picks the function.
    device->setSilentFor(OldHidFrame::ReadConfiguration);
    page->readConfiguration();
    QCOMPARE(child<QComboBox>("comboBox_codeFunction")->currentIndex(), -1);
    // Created after the first write, so it counts the two refusals and nothing earlier.
    ModalHelper modal;
    QVERIFY(clickWrite().isEmpty());
    child<QComboBox>("comboBox_codeFunction")->setCurrentIndex(0);
    QVERIFY(clickWrite().isEmpty());
    QCOMPARE(modal.count(), 2);
    QCOMPARE(modal.last().title, QStringLiteral("Configuration not read"));
    QCOMPARE(child<QLabel>("label_Resultat_configurer")->text(), QStringLiteral("Echec"));
}

// Swaps the device for another one of the same type. The first Connexion() lets the window notice
// the removal while the old object still exists; only then is it deleted and replaced. The second
// one connects to the new device and reads it, or gets no answer if readAnswered is false.
void TestOldSeroLw::replug(const QByteArray &configuration, bool readAnswered)
{
    device->unplug();
    window->Connexion();
    delete device;
    device = new OldGenHidDevice(0x354, 6);
    device->setConfiguration(configuration);
    if (!readAnswered)
        device->setSilentFor(OldHidFrame::ReadConfiguration);
    window->Connexion();
    QVERIFY(window->isConnected());
}

// A page that does not know what its device holds writes nothing, whatever the
// user picks, until a read succeeds: nothing of a fresh window's starting values,
// of an earlier device, or of what was read before a restore goes out.
void TestOldSeroLw::writeRefusedUntilRead_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("first read unanswered") << "";
    QTest::newRow("read unanswered after another device") << "other device";
    QTest::newRow("restore whose read-back is unanswered") << "restore";
}

void TestOldSeroLw::writeRefusedUntilRead()
{
    QFETCH(QString, before);
    // The images differ in working mode, address, bridge mode and radio settings, so a write that
    // leaked values from an earlier device or from the starting form would change what the device
    // holds.
    const QByteArray held = with(masterImage(), {{2, 1}, {8, 42}, {38, 1}});
    const QByteArray other = with(masterImage(), {{2, 2}, {38, 1}, {39, 12}, {41, 40}});
    if (before.isEmpty()) {
        device = new OldGenHidDevice(0x354, 6);
        device->setConfiguration(held);
        device->setSilentFor(OldHidFrame::ReadConfiguration);
        window->Connexion();
        QVERIFY(window->isConnected());
    } else if (before == QLatin1String("other device")) {
        attach(other);
        replug(held, false);
    } else {
        // The first read succeeds, and the device is silenced afterwards. The restore is then
        // carried out but its read-back fails, so the values still known to the page no longer
        // describe the device.
        attach(masterImage());
        device->setConfiguration(held);
        device->setDefaultConfiguration(held);
        device->setSilentFor(OldHidFrame::ReadConfiguration);
        child<QPushButton>("pushButton_DefaultConfiguration")->click();
    }
    ModalHelper modal;
    // The function list is the one left without a selection by a failed read. Picking an item in
    // it must not be enough to permit the write.
    child<QComboBox>("comboBox_codeFunction")->setCurrentIndex(1);
    QVERIFY(clickWrite().isEmpty());
    QCOMPARE(modal.count(), 1);
    QCOMPARE(modal.last().title, QStringLiteral("Configuration not read"));
    QVERIFY(child<QLabel>("label_Resultat_configurer")->text() != QLatin1String("OK"));
    // The refusal is also checked on the device, whose configuration must be untouched.
    QCOMPARE(device->configuration().toHex(' '), held.toHex(' '));

    // A read that succeeds ends the refusal: what it read goes back.
    replug(held, true);
    QCOMPARE(clickWrite().mid(2).toHex(' '), held.mid(2).toHex(' '));
    QCOMPARE(modal.count(), 1);
    QCOMPARE(underTest().result(), QStringLiteral("OK"));
}

// Each read starts from the form's own values: the tab, the bridge mode and the
// local radio of the device read before do not stay in view.
void TestOldSeroLw::startsOverAfterAnotherDevice()
{
    // Tab, bridge mode, SF, CR, channel and both local addresses all differ from the form's
    // starting values, so a leftover of the first device would be seen. The second device does not
    // answer, hence what is in view afterwards is what the read attempt reset.
    attach(with(masterImage(), {{2, 0}, {38, 1}, {39, 12}, {40, 4}, {41, 40}, {42, 9}, {43, 8}}));
    QCOMPARE(child<QTabWidget>("tabWidget")->currentIndex(), 0);
    replug(masterImage(), false);
    QCOMPARE(child<QTabWidget>("tabWidget")->currentIndex(), 2);
    QCOMPARE(child<QComboBox>("comboBox_BridgeMode")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>("comboBox_SF")->currentText(), QStringLiteral("SF9"));
    QCOMPARE(child<QComboBox>("comboBox_CR")->currentText(), QStringLiteral("4/6"));
    QCOMPARE(child<QSpinBox>("spinBox_Channel")->value(), 18);
    QCOMPARE(child<QSpinBox>("spinBox_Modem")->value(), 0);
    QCOMPARE(child<QSpinBox>("spinBox_Remote")->value(), 255);
    QVERIFY(!child("groupBox_LocalModeParam")->isEnabled());
    QVERIFY(child("groupBox_LoRaWanParam")->isEnabled());
}

// The warning of a refused write is modal, one a click, and gone once answered.
void TestOldSeroLw::refusalWarningOneAtATime()
{
    attach(masterImage());
    device->setSilentFor(OldHidFrame::ReadConfiguration);
    page->readConfiguration();
    QList<bool> modalOverPage;
    ModalHelper modal;
    // Runs while the box is open. It records whether the box is modal and has the page as parent,
    // then accepts it, as the blocked click cannot return before the box is closed.
    const auto look = [this, &modalOverPage](QWidget *box) {
        modalOverPage << (box->isModal() && box->parentWidget() == page);
        static_cast<QMessageBox *>(box)->accept();
    };
    // One answer is queued for each of the two clicks that follow.
    modal.answerWith(look);
    modal.answerWith(look);
    QVERIFY(clickWrite().isEmpty());
    QVERIFY(clickWrite().isEmpty());
    QCOMPARE(modalOverPage, (QList<bool>{true, true}));
    QCOMPARE(modal.count(), 2);
    QCOMPARE(modal.last().icon, QMessageBox::Warning);
    // Boxes left as children of the page would pile up with repeated clicks.
    QVERIFY(page->findChildren<QMessageBox *>().isEmpty());
}

// The acknowledge byte of the information answer is not looked at.
void TestOldSeroLw::informationWhateverItsAcknowledge()
{
    attach(masterImage());
    device->setMeasurement(QByteArray::fromHex("00009600" "0102030405060708"));
    // The answer is the one from the first row of information_data(), so the same text is expected
    // despite the acknowledge value of 1.
    device->setAcknowledge(OldHidFrame::ReadMeasurement, 1);
    page->getInfo();
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("sw:v1.50    devEui:807060504030201"));
}

void TestOldSeroLw::requestsCarryOnlyTheirCommand()
{
    attach(masterImage());
    clickWrite();
    page->getInfo();
    child<QPushButton>("pushButton_DefaultConfiguration")->click();
    // Read and information, information, restore, read and information.
    verifyRequestsCarryOnlyTheirCommand(underTest(), 6);
}

void TestOldSeroLw::writeOutcome_data()
{
    addWriteOutcomeRows(5);
}

void TestOldSeroLw::writeOutcome()
{
    attach(masterImage());
    verifyWriteOutcome(underTest());
}

void TestOldSeroLw::restoreDefaults_data()
{
    // 17 is the slave address in masterImage(), and 99 the one in the default configuration that
    // restoreDefaults() passes on.
    addRestoreDefaultsRows(17, 99);
}

void TestOldSeroLw::restoreDefaults()
{
    attach(masterImage());
    // The read brings the information read with it.
    verifyRestoreDefaults(underTest(), with(masterImage(), {{8, 99}}), "spinBox_addressModemSlave", 2);
}

// Unplugging alone is not what detaches the page here; the window is asked to look for devices
// again first. The device object stays alive, so its list of requests can still be read.
void TestOldSeroLw::noExchangeOnceDetached()
{
    attach(masterImage());
    QVERIFY(page->isAttached());
    device->unplug();
    window->Connexion();
    QVERIFY(!page->isAttached());
    // Taken after the detachment, so that the two reads and two button clicks below must leave the
    // count as it is.
    const int requests = device->requests().size();
    page->readConfiguration();
    page->getInfo();
    child<QPushButton>("pushButton_Configurer")->click();
    child<QPushButton>("pushButton_DefaultConfiguration")->click();
    QCOMPARE(device->requests().size(), requests);
}

// Supplies main() with an application object that widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestOldSeroLw)
#include "tst_oldserolw.moc"
