/*
 * Plays the user and the device at once: a test gives a simulated HID device a 41-byte
 * configuration, connects the main window to it, works the controls and compares what they show,
 * or the bytes the device received, with the expected layout. The small builders in the unnamed
 * namespace make those byte images, `attach()` plugs and connects, `sendWrite()` clicks Write and
 * hands back the request that went out, and `afterWrite()` reads the result label. The window and
 * the device are shared members, set up and torn down around every data row by `init()` and
 * `cleanup()`. What the device is to answer has to be set before the action that asks for it,
 * since connecting, writing and reading the information run their whole exchange before they
 * return.
 */
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTranslator>

#include "OldTestKit.h"
#include "legacy/MainWindowOld.h"
#include "legacy/OldHidFrame.h"
#include "legacy/OldSeroPage.h"
#include "legacy/radio/Wdradio.h"
#include "support/FakeHidBus.h"
#include "support/ModalHelper.h"
#include "support/OldGenHidDevice.h"

// The page of the serial bridge ORQ_SERO_r00 (0x2B1, five reports, no clock):
// slave, bridge and master layouts, the firmware-information gates and the rules
// that keep the tabs consistent while the user edits.
class TestOldSero : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void clickDuringInformationBehindCut_data();
    void clickDuringInformationBehindCut();
    void formBeforeEnabling();
    void setUpState();
    void decodeSlave();
    void decodeBridge_data();
    void decodeBridge();
    void decodeMaster();
    void writeSlave();
    void writeBridge_data();
    void writeBridge();
    void writeMaster_data();
    void writeMaster();
    void readThenWriteChangesNothing_data();
    void readThenWriteChangesNothing();
    void bytesNoEntrySelects_data();
    void bytesNoEntrySelects();
    void unknownModeGoesBackAsRead();
    void unknownModeEditOrRefusedTab();
    void frameGapReadAndWritten();
    void frameChain();
    void parityList();
    void information_data();
    void information();
    void informationTimer();
    void informationWaitKeepsTheWindowLive();
    void rs232AfterRs485OpensTheFormat();
    void rs485ParityKeptByTheFirmwareGate_data();
    void rs485ParityKeptByTheFirmwareGate();
    void masterTabRefused();
    void energySavingAndCompatibility();
    void refusedWrite_data();
    void refusedWrite();
    void noOtherExchangeDuringTheWrite();
    void restore_data();
    void restore();
    void writesFromTwoTabs();
    void silentDevice();
    void silentReadKeepsTheWindowLive();
    void formInFrench_data();
    void formInFrench();
    void editedBackAfterWrite_data();
    void editedBackAfterWrite();

private:
    void attach(const QByteArray &configuration);
    QByteArray sendWrite();
    QByteArray afterWrite() const;
    // Looked up again on each call, so it follows the window in use at that moment; without such a
    // page in the window the result is null.
    OldSeroPage *page() const { return window->findChild<OldSeroPage *>(); }

    // Names of data-driven slots of this class, given as text: the compiler does not notice when
    // one of these slots is renamed and the list is not.
    OldWindowRows rows{{"decodeBridge", "readThenWriteChangesNothing", "bytesNoEntrySelects", "information",
                        "rs485ParityKeptByTheFirmwareGate", "editedBackAfterWrite"}};
    // A reference to the pointer held in `rows`, not a copy, so a window put there later is seen
    // here at once. `rows` stands before it because members are initialised in the order of their
    // declaration.
    MainWindowOld *&window = rows.window;
    // Owned by the test object and deleted in `cleanup()`; null while a test has plugged nothing.
    // A test that plugs a second device has to delete the first itself, as `informationTimer()`
    // does.
    OldGenHidDevice *device = nullptr;
};

namespace {

// Whole length of a request or configuration, bytes 0 to 40. Byte 1 of a request is its command
// and byte 2 the mode, so the configuration proper takes bytes 2 to 40.
constexpr int ImageSize = 41;

// The type defaults to `QWidget`, which is enough for checks on geometry, visibility and the
// enabled state; the real type is named where its own value is read.
template<class T = QWidget>
T *child(const QWidget *window, const char *name)
{
    return formWidget<T>(window, name);
}

// For names put together at run time, such as "spinBox_Device" plus a frame number. The temporary
// array lives until the call ends, so passing its `constData()` on is valid.
template<class T = QWidget>
T *child(const QWidget *window, const QByteArray &name)
{
    return formWidget<T>(window, name.constData());
}

// `char` may be signed: address 200 stored in the array would read back as -56, and the cast to
// `quint8` gives 200 again. `at` has to lie within the image.
int byteAt(const QByteArray &image, int at)
{
    return quint8(image.at(at));
}

// Builds a configuration of zeros with the mode in byte 2 and then the given pairs of offset and
// value. Pairs are applied in order, so a later one wins over an earlier one for the same byte;
// offsets must stay within 0 to 40.
QByteArray image(int mode, std::initializer_list<std::pair<int, int>> bytes)
{
    QByteArray out(ImageSize, '\0');
    out[2] = char(mode);
    for (const auto &b : bytes)
        out[b.first] = char(b.second);
    return out;
}

// Address 200, RS485, 38400 bit/s, 9600 bit/s radio on channel 522.
QByteArray slaveImage()
{
    // The baud byte is the entry's position in the list 4800, 9600, 19200, 38400, 57600, 115200
    // plus 2: 5 is position 3, 38400. The channel goes high byte first, 0x02 0x0A being 2 * 256 +
    // 10 = 522.
    return image(0, {{3, 200}, {4, 1}, {5, 5}, {6, 4}, {7, 0x02}, {8, 0x0A}, {12, 255}});
}

// Advanced bridge, energy saving "Master", RS232 at 9600, 8 data bits, even
// parity, 2 stop bits, radio 19200 on channel 530, modem 12, remote 34.
QByteArray bridgeImage()
{
    // Baud byte 3 is position 1, 9600, and 0x02 0x12 is channel 2 * 256 + 18 = 530. Eight data
    // bits are coded 0, even parity 3 and two stop bits 2. None of the format bytes holds the
    // set-up value, so a control left at its set-up state shows up in a comparison.
    return image(1, {{3, 2}, {4, 0}, {5, 3}, {6, 5}, {7, 0x02}, {8, 0x12}, {11, 12}, {12, 34}, {13, 2},
                     {14, 0}, {15, 3}, {16, 2}});
}

// RS485 at 115200, every 5 h 40, time-out 25.0 s, function 0x04, frames 1 to 3.
QByteArray masterImage()
{
    // Frame n takes four bytes from 8 + 4 * (n - 1): device, register low byte, register high
    // byte, length. Frame 1 is thus 17, 0x34 0x12 for register 0x1234, and 4. A device byte of 0
    // means the frame is not in use. The time-out counts tenths of a second, 250 for 25.0 s, and
    // byte 32 holds 1 for function 0x04.
    return image(2, {{3, 1},     {4, 7},     {5, 5},     {6, 40},    {7, 250},   {8, 17},    {9, 0x34},
                     {10, 0x12}, {11, 4},    {12, 18},   {13, 0xCD}, {14, 0xAB}, {15, 2},    {16, 19},
                     {17, 0xFF}, {18, 0xFF}, {19, 1},    {32, 1}});
}

// Firmware information: the Sigfox identifier (little-endian) and the version text.
QByteArray informationImage(quint32 id, const QByteArray &version)
{
    // Byte 6, between the identifier and the text, stays zero.
    QByteArray out(ImageSize, '\0');
    // Lowest byte first: 0x12345678 is laid down as 78 56 34 12 in bytes 2 to 5.
    for (int i = 0; i < 4; ++i)
        out[2 + i] = char((id >> (8 * i)) & 0xFF);
    // The text replaces as many bytes as it has, so the size holds while it fits in the 34 bytes
    // from 7 to 40. A longer text would make the array grow, and `left()` then cuts it back to the
    // image size. A text of exactly 34 characters leaves no zero byte behind it.
    out.replace(7, version.size(), version);
    return out.left(ImageSize);
}

} // namespace

// Qt Test calls this before every test and every data row. The counters are cleared before the
// window starts, so that the handles counted in `cleanup()` are those of this row alone.
void TestOldSero::init()
{
    FakeHidBus::resetCounters();
    rows.start();
}

// Qt Test calls this after every row, also after a failed one, so it must cope with a test that
// stopped halfway or never plugged a device.
void TestOldSero::cleanup()
{
    // Two tests switch this off for a while. Setting it again keeps the choice from passing on to
    // the next row, however the test ended.
    FakeHidBus::setWaitsRunEventLoop(true);
    // Deleting null does nothing, so tests without a device need no special case. The pointer is
    // cleared because the next row may not plug one, and its `cleanup()` would delete the old one
    // again.
    delete device;
    device = nullptr;
    rows.end();
    // Checked last, once the device and the row's window have been dealt with: a handle still open
    // then is one nobody closed.
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

// The configuration is set before `Connexion()` because connecting reads it. Call it once per
// test, as it overwrites `device` without deleting the former one. A failed check in here is
// recorded but returns from this helper only: the calling test goes on.
void TestOldSero::attach(const QByteArray &configuration)
{
    device = new OldGenHidDevice(0x2B1, 5);
    device->setConfiguration(configuration);
    window->Connexion();
    QVERIFY(window->isConnected());
}

// The two buttons whose click would change the device. Each row holds the button's object name,
// which the test looks up while the information read is waiting.
void TestOldSero::clickDuringInformationBehindCut_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Write") << QStringLiteral("pushButton_Configurer_ORQ_SERO_r00");
    QTest::newRow("Default configuration") << QStringLiteral("pushButton_DefaultConfiguration_ORQ_SERO_r00");
}

// The information read sends the rest of a cut Write first; a click that comes while
// it waits, the device still waiting for the rest, is refused, not kept for later.
void TestOldSero::clickDuringInformationBehindCut()
{
    // Three phases: a Write is cut off halfway by a short time-out, the information read then has
    // to finish it first, and a timer presses a button during that wait.
    QFETCH(QString, button);
    attach(slaveImage());
    device->setMeasurement(informationImage(0x12345678, "2.4"));
    // Write time-out first, then the read's. The 100 ms given to the write are shorter than the
    // 400 ms pause set on the next line, so the write gives up with part of the request sent.
    window->setExchangeTimeouts(100, 150);
    device->busyMidRequest(2, 400);
    child<QPushButton>(window, "pushButton_Configurer_ORQ_SERO_r00")->click();
    QVERIFY(window->requestCut());
    bool clickedBehindCut = false;
    bool greyed = false;
    int requests = 0;
    QString told;
    // The click comes while the information read runs, as the user's would.
    QTimer clicker;
    // Runs from the event loop that the information read keeps going while it waits. The timer is
    // declared after the locals its lambda refers to and is therefore destroyed before them.
    connect(&clicker, &QTimer::timeout, this, [&] {
        // Ticks before the read has started, after the rest has gone out, or after the one click
        // do nothing: the click counts only while the window is busy and the request still cut.
        if (!window->isBusy() || !window->requestCut() || clickedBehindCut)
            return;
        // Proves at the end that the click really came behind the cut; without it the test would
        // pass when the timer never found its moment.
        clickedBehindCut = true;
        // The device's count at the moment of the click; only requests completed from there on are
        // looked at afterwards.
        requests = device->requests().size();
        // The page is greyed while the rest waits: the click reaches the operation
        // only as a call, which the operation refuses itself.
        auto *pressed = child<QPushButton>(window, qPrintable(button));
        // Noted down and checked after the read, since a failed check inside the lambda would only
        // leave the lambda.
        greyed = !pressed->isEnabled();
        // `click()` ignores a disabled button, so the signal is emitted directly to reach the slot
        // behind it.
        emit pressed->clicked(false);
        // Taken at once, as the message may be replaced when the information read ends.
        told = window->statusBar()->currentMessage();
    });
    clicker.start(5);
    // The read waits for the device to take reports again, longer than its pause
    // lasts: the rest goes out within it, after the click.
    window->setExchangeTimeouts(5000, 1000);
    page()->readInformation();
    clicker.stop();
    // The information read has sent the rest of the Write on its way, so no request is left cut.
    QVERIFY(!window->requestCut());
    QVERIFY(clickedBehindCut);
    QVERIFY(greyed);
    QCOMPARE(told, OldPageCycle::behindCutText());
    // Time for a click kept for later to go out after all; it would then be found in the list
    // below.
    QTest::qWait(300);
    // The cut Write, whole once its rest went, and nothing of the click.
    QStringList changing;
    // Other commands, such as the information read itself, are passed over: only the two that
    // change the device count.
    for (int i = requests; i < device->requests().size(); ++i) {
        const quint8 command = quint8(device->requests().at(i).at(1));
        if (command == OldHidFrame::WriteConfiguration || command == OldHidFrame::RestoreDefaults)
            changing << QString::fromLatin1(device->requests().at(i).toHex(' '));
    }
    // Exactly one: none would mean the rest of the cut Write was lost, two that the refused click
    // was carried out. The failure text lists the requests in hex.
    QVERIFY2(changing.size() == 1, qPrintable(changing.join(QLatin1Char('\n'))));
}

// Clicks Write and returns the first write request the device recorded since, as sent. The array
// is empty when none went out, for example when the page refuses to write; callers that read
// single bytes rely on a request having been sent.
QByteArray TestOldSero::sendWrite()
{
    // Counted before the click, because earlier writes of the same test are still in the list.
    const int before = device->requests().size();
    child<QPushButton>(window, "pushButton_Configurer_ORQ_SERO_r00")->click();
    for (int i = before; i < device->requests().size(); ++i) {
        if (device->requests().at(i).at(1) == OldHidFrame::WriteConfiguration)
            return device->requests().at(i);
    }
    return QByteArray();
}

// The label is empty after a set-up, "Configuration..." while a write runs, then "OK" or "Echec"
// once it is over. It tells how the last write ended, so it is read after `sendWrite()`.
QByteArray TestOldSero::afterWrite() const
{
    return child<QLabel>(window, "label_Resultat_configurer_ORQ_SERO_r00")->text().toLatin1();
}

// No device is plugged: what is checked is the state of the form alone, before connecting fills
// the lists and selects entries. `setUpState()` checks what the same controls hold afterwards.
void TestOldSero::formBeforeEnabling()
{
    QTabWidget *tabs = child<QTabWidget>(window, "tabWidget_ORQ_SERO_r00");
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->currentIndex(), 2);
    // The bridge widget's form names its tabs alike: look in this tab widget.
    QCOMPARE(tabs->widget(0), tabs->findChild<QWidget *>(QStringLiteral("tab")));
    QCOMPARE(tabs->widget(1), tabs->findChild<QWidget *>(QStringLiteral("tab_ModbusSlave_ORQ_SERO_r00")));
    QCOMPARE(tabs->widget(2), tabs->findChild<QWidget *>(QStringLiteral("tab_Bridge_Slave_ORQ_SERO_r00")));
    QCOMPARE(tabs->tabText(0), QStringLiteral("Master"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Slave"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("Bridge"));
    // Positions and sizes are compared to the pixel, so moving a widget in the form means changing
    // the numbers too.
    QCOMPARE(tabs->geometry(), QRect(0, 81, 640, 321));
    QCOMPARE(child<QLabel>(window, "label_ORQ_SERO_r00_Title")->text(),
             QStringLiteral("Velto Orbiq\nRadio 868/SF8 and Serial"));
    QCOMPARE(child(window, "frame_Configurer_ORQ_SERO_r00_2")->geometry(), QRect(10, 410, 621, 81));
    // The form's own placeholder text; `setUpState()` finds the label empty once a device is
    // connected.
    QCOMPARE(child<QLabel>(window, "label_Resultat_configurer_ORQ_SERO_r00")->text(),
             QStringLiteral("Writing configuration..."));
    QVERIFY(!child(window, "pushButton_DefaultConfiguration_ORQ_SERO_r00")->isEnabled());
    QVERIFY(!child(window, "radioButton_modeSigfox_Bridge_ORQ_SERO_r00")->isEnabled());
    QVERIFY(child(window, "checkBox_Frame1_Master_ORQ_SERO_r00")->isEnabled());
    QCOMPARE(child<QDoubleSpinBox>(window, "doubleSpinBox_Timeout_Master_ORQ_SERO_r00")->decimals(), 1);
    QVERIFY(qobject_cast<Wdradio *>(child(window, "wdradio_Slave_ORQ_SERO_r00")));
    QVERIFY(qobject_cast<Wdradio *>(child(window, "wdradio_Bridge_ORQ_SERO_r00")));
    // The local pointer hides the member function `page()` for the rest of this test.
    const QWidget *page = child(window, "page_ORQ_SERO_r00");
    for (const QComboBox *combo : page->findChildren<QComboBox *>()) {
        // The radio widget brings its own lists and is left out, whether a list sits directly in
        // it or one container deeper. All other lists on the page must be empty until a device is
        // connected.
        if (!qobject_cast<Wdradio *>(combo->parentWidget()) && !qobject_cast<Wdradio *>(combo->parentWidget()->parentWidget()))
            QVERIFY2(combo->count() == 0, qPrintable(combo->objectName()));
    }
    // Push buttons cannot be checked and are skipped; no radio button or check box may start as
    // chosen in the form.
    for (const QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
        if (button->isCheckable())
            QVERIFY2(!button->isChecked(), qPrintable(button->objectName()));
    }
    // The frames' grid: row n holds frame n.
    for (int n = 1; n <= 6; ++n) {
        const QString check = QStringLiteral("checkBox_Frame%1_Master_ORQ_SERO_r00").arg(n);
        QCOMPARE(child<QCheckBox>(window, check.toLatin1().constData())->text(), QStringLiteral("Frame%1").arg(n));
    }
}

// Looks at the page right after connecting, before any information read: the lists are filled,
// each has its starting entry, and what depends on the firmware is closed.
void TestOldSero::setUpState()
{
    // A mode no tab shows: the tab in view (the bridge's) shows the device's
    // bytes, here those of the set-up; the others stay as set up.
    attach(image(9, {{3, 1}, {5, 4}, {14, 8}}));
    QCOMPARE(child<QStackedWidget>(window, "stackedWidget")->currentWidget(), child(window, "page_ORQ_SERO_r00"));
    QVERIFY(child(window, "tabWidget_ORQ_SERO_r00")->isVisibleTo(window));
    QVERIFY(child(window, "label_Logo")->isVisibleTo(window));
    // The order matters as much as the texts, since the byte written is the position plus 2.
    const QStringList bauds{"4800", "9600", "19200", "38400", "57600", "115200"};
    for (const char *name : {"comboBox_baudrate_Slave_ORQ_SERO_r00", "comboBox_baudrate_Master_ORQ_SERO_r00",
                             "comboBox_baudrate_Bridge_ORQ_SERO_r00"}) {
        QComboBox *combo = child<QComboBox>(window, name);
        QCOMPARE(comboItems(combo), bauds);
        // 19200 is position 2, code 4: byte 5 of the image for the bridge tab, and the set-up
        // value for the other two.
        QCOMPARE(combo->currentText(), QStringLiteral("19200"));
        QCOMPARE(combo->maxVisibleItems(), 4);
    }
    QComboBox *hours = child<QComboBox>(window, "comboBox_Heur_Master_ORQ_SERO_r00");
    QCOMPARE(hours->count(), 24);
    QCOMPARE(hours->maxCount(), 25);
    QCOMPARE(hours->itemText(9), QStringLiteral("9"));
    // The last entry is 60, not 0: the list runs in steps of ten from 10, and the byte holds the
    // minutes themselves.
    QCOMPARE(comboItems(child<QComboBox>(window, "comboBox_Min_Master_ORQ_SERO_r00")),
             (QStringList{"10", "20", "30", "40", "50", "60"}));
    QDoubleSpinBox *timeout = child<QDoubleSpinBox>(window, "doubleSpinBox_Timeout_Master_ORQ_SERO_r00");
    QCOMPARE(timeout->minimum(), 0.1);
    QCOMPARE(timeout->maximum(), 25.0);
    QComboBox *function = child<QComboBox>(window, "comboBox_codeFunction_Master_ORQ_SERO_r00");
    QCOMPARE(comboItems(function), (QStringList{"Read Holding Registers (0x03)", "Read Inputs Registers (0x04)"}));
    // The function code opens only after the information read has found a firmware that takes it;
    // `information_data()` lists which do.
    QVERIFY(!function->isEnabled());
    // Byte 14 of the image is 8, and only 7 selects seven bits, so eight are shown.
    QCOMPARE(child<QComboBox>(window, "comboBox_databit_Bridge_ORQ_SERO_r00")->currentText(), QStringLiteral("8 bits"));
    QCOMPARE(comboItems(child<QComboBox>(window, "comboBox_parity_Bridge_ORQ_SERO_r00")),
             (QStringList{"Odd parity", "Even parity", "No parity"}));
    QCOMPARE(child<QComboBox>(window, "comboBox_parity_Bridge_ORQ_SERO_r00")->currentText(), QStringLiteral("No parity"));
    QCOMPARE(comboItems(child<QComboBox>(window, "comboBox_stopbit_Bridge_ORQ_SERO_r00")),
             (QStringList{"1 stop bit", "2 stop bits"}));
    // All five depend on the firmware's version or identifier, which nobody has read yet.
    for (const char *name : {"comboBox_databit_Bridge_ORQ_SERO_r00", "comboBox_parity_Bridge_ORQ_SERO_r00",
                             "comboBox_stopbit_Bridge_ORQ_SERO_r00", "groupBox_3_lowPoweMod_ORQ_SERO_r00",
                             "radioButton_modeSigfox_Bridge_ORQ_SERO_r00"})
        QVERIFY2(!child(window, name)->isEnabled(), name);
    QVERIFY(child<QRadioButton>(window, "radioButton_modeLocal_Bridge_ORQ_SERO_r00")->isChecked());
    QVERIFY(child<QRadioButton>(window, "radioButton_RS232_Bridge_ORQ_SERO_r00")->isChecked());
    // Frames are taken into use in order: frame 1 is in use from the start, frame 2 can be ticked,
    // and frame 3 waits for frame 2. The boxes of a frame are open only while it is in use.
    QVERIFY(child<QCheckBox>(window, "checkBox_Frame1_Master_ORQ_SERO_r00")->isChecked());
    QVERIFY(child(window, "checkBox_Frame2_Master_ORQ_SERO_r00")->isEnabled());
    QVERIFY(!child(window, "checkBox_Frame3_Master_ORQ_SERO_r00")->isEnabled());
    QVERIFY(child(window, "spinBox_Device1_Master_ORQ_SERO_r00")->isEnabled());
    QVERIFY(!child(window, "spinBox_Device2_Master_ORQ_SERO_r00")->isEnabled());
    // A register takes two bytes, hence 65535; the length box stops at 4, although a device may
    // hold more, as `editedBackAfterWrite()` tries.
    QCOMPARE(child<QSpinBox>(window, "spinBox_Register6_Master_ORQ_SERO_r00")->maximum(), 65535);
    QCOMPARE(child<QSpinBox>(window, "spinBox_Length6_Master_ORQ_SERO_r00")->maximum(), 4);
    QCOMPARE(child<QSpinBox>(window, "spinBox_addressModem_Slave_ORQ_SERO_r00")->maximum(), 240);
    auto *slaveRadio = child<Wdradio>(window, "wdradio_Slave_ORQ_SERO_r00");
    // The slave tab has no use for the two radio addresses, so their boxes are hidden;
    // `writeSlave()` checks that values left in them are not sent.
    QVERIFY(!formWidget(slaveRadio, "_spinBoxModem")->isVisibleTo(slaveRadio));
    QVERIFY(!formWidget(slaveRadio, "_spinBoxRemote")->isVisibleTo(slaveRadio));
    QVERIFY(child(window, "pushButton_DefaultConfiguration_ORQ_SERO_r00")->isEnabled());
    QVERIFY(child(window, "pushButton_Configurer_ORQ_SERO_r00")->isEnabled());
    QCOMPARE(afterWrite(), QByteArray());
    // The information is not read while connecting but by this timer, 3.5 s later. The pointer is
    // null once the information has been read, and other tests use that as the sign that it was.
    QVERIFY(page()->informationTimer());
    QVERIFY(page()->informationTimer()->isActive());
    QCOMPARE(page()->informationTimer()->interval(), 3500);
    // Connecting starts by asking for the configuration, in a request as long as the image.
    QCOMPARE(int(device->requests().first().at(1)), int(OldHidFrame::ReadConfiguration));
    QCOMPARE(device->requests().first().size(), ImageSize);
}

// Each control is compared with the byte of `slaveImage()` that feeds it, mode 0 having brought
// the slave tab to the front.
void TestOldSero::decodeSlave()
{
    attach(slaveImage());
    QCOMPARE(child<QTabWidget>(window, "tabWidget_ORQ_SERO_r00")->currentIndex(), 1);
    QCOMPARE(child<QSpinBox>(window, "spinBox_addressModem_Slave_ORQ_SERO_r00")->value(), 200);
    QVERIFY(child<QRadioButton>(window, "radioButton_RS485_Slave_ORQ_SERO_r00")->isChecked());
    QCOMPARE(child<QComboBox>(window, "comboBox_baudrate_Slave_ORQ_SERO_r00")->currentText(), QStringLiteral("38400"));
    auto *radio = child<Wdradio>(window, "wdradio_Slave_ORQ_SERO_r00");
    QCOMPARE(radio->radioCode(), 4);
    // High byte first: 02 0A.
    QCOMPARE(radio->channel(), 522);
    // The slave's radio boxes are hidden, yet hold what bytes 11 and 12 of the image give: 0 and
    // 255.
    QCOMPARE(radio->modemAddress(), 0);
    QCOMPARE(radio->remoteAddress(), 255);
}

// The data-bits byte selects seven bits for 7 and eight for anything else. Parity 1 is odd, 3
// even, and other codes show no parity where the list has that entry. Only 2 selects two stop
// bits.
void TestOldSero::decodeBridge_data()
{
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("stopBits");
    QTest::addColumn<QString>("dataText");
    QTest::addColumn<QString>("parityText");
    QTest::addColumn<QString>("stopText");
    QTest::newRow("8 bits even 2") << 0 << 3 << 2 << "8 bits" << "Even parity" << "2 stop bits";
    QTest::newRow("7 bits odd 1") << 7 << 1 << 1 << "7 bits" << "Odd parity" << "1 stop bit";
    QTest::newRow("7 bits even") << 7 << 3 << 1 << "7 bits" << "Even parity" << "1 stop bit";
    QTest::newRow("8 bits none") << 0 << 0 << 1 << "8 bits" << "No parity" << "1 stop bit";
    // Other codes: eight bits, no parity, one stop bit.
    QTest::newRow("codes 8, 2, 0") << 8 << 2 << 0 << "8 bits" << "No parity" << "1 stop bit";
    // Seven bits list no "No parity": nothing is selected.
    QTest::newRow("7 bits, parity code 0") << 7 << 0 << 1 << "7 bits" << "" << "1 stop bit";
}

void TestOldSero::decodeBridge()
{
    QFETCH(int, dataBits);
    QFETCH(int, parity);
    QFETCH(int, stopBits);
    QFETCH(QString, dataText);
    QFETCH(QString, parityText);
    QFETCH(QString, stopText);
    // The three format bytes vary from row to row while the rest of the bridge image stays, so the
    // checks after them hold for all rows.
    QByteArray config = bridgeImage();
    config[14] = char(dataBits);
    config[15] = char(parity);
    config[16] = char(stopBits);
    attach(config);
    QCOMPARE(child<QTabWidget>(window, "tabWidget_ORQ_SERO_r00")->currentIndex(), 2);
    QVERIFY(child<QRadioButton>(window, "radioButton_modeLocal_Bridge_Advancd_ORQ_SERO_r00")->isChecked());
    QVERIFY(child<QRadioButton>(window, "radioButton_mod_low_power_master_Bridge_ORQ_SERO_r00")->isChecked());
    // Open although no information has been read: this image holds 2 in bytes 3 and 13, while
    // `setUpState()`, with 1 and 0 there, finds the group closed.
    QVERIFY(child(window, "groupBox_3_lowPoweMod_ORQ_SERO_r00")->isEnabled());
    QVERIFY(child<QRadioButton>(window, "radioButton_RS232_Bridge_ORQ_SERO_r00")->isChecked());
    QCOMPARE(child<QComboBox>(window, "comboBox_baudrate_Bridge_ORQ_SERO_r00")->currentText(), QStringLiteral("9600"));
    QCOMPARE(child<QComboBox>(window, "comboBox_databit_Bridge_ORQ_SERO_r00")->currentText(), dataText);
    // With "7 bits, parity code 0" the text is empty, because no entry is selected.
    QCOMPARE(child<QComboBox>(window, "comboBox_parity_Bridge_ORQ_SERO_r00")->currentText(), parityText);
    QCOMPARE(child<QComboBox>(window, "comboBox_stopbit_Bridge_ORQ_SERO_r00")->currentText(), stopText);
    auto *radio = child<Wdradio>(window, "wdradio_Bridge_ORQ_SERO_r00");
    QCOMPARE(radio->radioCode(), 5);
    QCOMPARE(radio->channel(), 530);
    QCOMPARE(radio->modemAddress(), 12);
    QCOMPARE(radio->remoteAddress(), 34);
    // Compatibility and energy saving exclude each other, and this image has energy saving on.
    QVERIFY(!formWidget(radio, "_checkBoxCompatibility")->isEnabled());
    // The format is shown as read, but editing it still waits for the information read.
    QVERIFY(!page()->formatAllowed());
}

// Covers the fields the master layout has for itself and the state of all six frames, used and
// unused.
void TestOldSero::decodeMaster()
{
    attach(masterImage());
    // A device already in master mode opens its tab without an information read; with a slave
    // configuration `informationTimer()` finds the tab refused at this stage.
    QVERIFY(page()->masterAllowed());
    QCOMPARE(child<QTabWidget>(window, "tabWidget_ORQ_SERO_r00")->currentIndex(), 0);
    QVERIFY(child<QRadioButton>(window, "radioButton_RS485_Master_ORQ_SERO_r00")->isChecked());
    QCOMPARE(child<QComboBox>(window, "comboBox_baudrate_Master_ORQ_SERO_r00")->currentText(), QStringLiteral("115200"));
    QCOMPARE(child<QComboBox>(window, "comboBox_Heur_Master_ORQ_SERO_r00")->currentText(), QStringLiteral("5"));
    QCOMPARE(child<QComboBox>(window, "comboBox_Min_Master_ORQ_SERO_r00")->currentText(), QStringLiteral("40"));
    QCOMPARE(child<QDoubleSpinBox>(window, "doubleSpinBox_Timeout_Master_ORQ_SERO_r00")->value(), 25.0);
    // Entry 1 is function 0x04, from the 1 in byte 32.
    QCOMPARE(child<QComboBox>(window, "comboBox_codeFunction_Master_ORQ_SERO_r00")->currentIndex(), 1);
    // Frames 1 to 3 are in use. The device byte of the others is 0, which the boxes show as their
    // resting values: device 1, register 0, length 1. Frame 4 can be ticked because frame 3 is in
    // use, while 5 and 6 have an unused frame before them.
    const struct
    {
        int device;
        int registerNumber;
        int length;
        bool checked;
        bool spinsEnabled;
        bool checkEnabled;
    } frames[] = {{17, 0x1234, 4, true, true, true},  {18, 0xABCD, 2, true, true, true},
                  {19, 0xFFFF, 1, true, true, true},  {1, 0, 1, false, false, true},
                  {1, 0, 1, false, false, false},     {1, 0, 1, false, false, false}};
    for (int n = 1; n <= 6; ++n) {
        // The table starts at 0 and the frames' names at 1.
        const auto &expected = frames[n - 1];
        const QByteArray suffix = QByteArray::number(n) + "_Master_ORQ_SERO_r00";
        QCheckBox *check = child<QCheckBox>(window, "checkBox_Frame" + suffix);
        QSpinBox *dev = child<QSpinBox>(window, "spinBox_Device" + suffix);
        QSpinBox *reg = child<QSpinBox>(window, "spinBox_Register" + suffix);
        QSpinBox *len = child<QSpinBox>(window, "spinBox_Length" + suffix);
        QCOMPARE(check->isChecked(), expected.checked);
        QCOMPARE(check->isEnabled(), expected.checkEnabled);
        QCOMPARE(dev->value(), expected.device);
        QCOMPARE(reg->value(), expected.registerNumber);
        QCOMPARE(len->value(), expected.length);
        QCOMPARE(dev->isEnabled(), expected.spinsEnabled);
    }
}

// Changes the slave tab's fields and compares the whole request, so a byte that moves or is left
// over from the reading is found too.
void TestOldSero::writeSlave()
{
    QByteArray config = slaveImage();
    // Bytes 9 and 12 get values a slave write does not carry on: they have to go out as 0 and 255.
    config[9] = char(7);
    config[12] = char(9);
    attach(config);
    child<QSpinBox>(window, "spinBox_addressModem_Slave_ORQ_SERO_r00")->setValue(17);
    child<QRadioButton>(window, "radioButton_RS232_Slave_ORQ_SERO_r00")->setChecked(true);
    child<QComboBox>(window, "comboBox_baudrate_Slave_ORQ_SERO_r00")->setCurrentIndex(0);
    auto *radio = child<Wdradio>(window, "wdradio_Slave_ORQ_SERO_r00");
    // Entry 0 of the radio rate is written as 1, unlike the serial baud rate, whose entry 0 is
    // written as 2.
    formWidget<QComboBox>(radio, "_comboBoxBaudrate")->setCurrentIndex(0);
    // 40 and 41 go into hidden boxes and must not turn up in bytes 11 and 12.
    formWidget<QSpinBox>(radio, "_spinBoxModem")->setValue(40);
    formWidget<QSpinBox>(radio, "_spinBoxRemote")->setValue(41);
    // Traced through the edits: address 17 is 0x11, RS232 is 0, 4800 is code 2, the radio rate is
    // 1 and the untouched channel stays 02 0a. Zeros fill the 28 bytes after byte 12.
    const QByteArray sent = sendWrite();
    QCOMPARE(sent.size(), ImageSize);
    // No clock: the mode and the slave's fields from byte 2 on; 0 and 255 for the
    // radio addresses whatever the hidden fields hold.
    const QByteArray expected = QByteArray::fromHex("0001" "00" "11" "00" "02" "01" "020a" "000000" "ff")
                                + QByteArray(ImageSize - 13, '\0');
    QCOMPARE(sent.toHex(' '), expected.toHex(' '));
    QCOMPARE(afterWrite(), QByteArray("OK"));
    QVERIFY(child(window, "pushButton_Configurer_ORQ_SERO_r00")->isEnabled());
    // The bar is back at its start once the write has ended.
    QCOMPARE(child<QProgressBar>(window, "progressBar_Configurer_ORQ_SERO_r00")->value(), 0);
}

// Mode byte 3 is 0 for Sigfox, 1 for local and 2 for advanced; energy byte 13 is 0 for off, 1 for
// slave and 2 for master. Parity entries 0, 1 and 2 are written as 1, 3 and 0, and a stop-bit
// entry as its position plus 1.
void TestOldSero::writeBridge_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("energy");
    QTest::addColumn<bool>("rs485");
    QTest::addColumn<int>("dataIndex");
    QTest::addColumn<int>("parityIndex");
    QTest::addColumn<int>("stopIndex");
    QTest::addColumn<QByteArray>("bytes3to16");
    // Bytes 3 mode, 4 interface, 5 baud, 6 rate, 7-8 channel, 9-10, 11 modem,
    // 12 remote, 13 energy, 14 data bits, 15 parity, 16 stop bits.
    QTest::newRow("8 bits, even, 2 stop")
        << "radioButton_modeLocal_Bridge_ORQ_SERO_r00" << "radioButton_mod_low_power_disable_Bridge_ORQ_SERO_r00"
        << false << 1 << 1 << 1 << QByteArray::fromHex("01 00 07 01 020a 0000 05 06 00 00 03 02");
    QTest::newRow("7 bits, odd, 1 stop")
        << "radioButton_modeLocal_Bridge_Advancd_ORQ_SERO_r00" << "radioButton_mod_low_power_slave_Bridge_ORQ_SERO_r00"
        << false << 0 << 0 << 0 << QByteArray::fromHex("02 00 07 01 020a 0000 05 06 01 07 01 01");
    // The Sigfox button and the format lists are closed at this stage, but setting them from code
    // works on a disabled control, and what they hold is written.
    QTest::newRow("sigfox, energy master, RS485")
        << "radioButton_modeSigfox_Bridge_ORQ_SERO_r00" << "radioButton_mod_low_power_master_Bridge_ORQ_SERO_r00"
        << true << 1 << 2 << 0 << QByteArray::fromHex("00 01 07 01 020a 0000 05 06 02 00 00 01");
}

void TestOldSero::writeBridge()
{
    QFETCH(QString, mode);
    QFETCH(QString, energy);
    QFETCH(bool, rs485);
    QFETCH(int, dataIndex);
    QFETCH(int, parityIndex);
    QFETCH(int, stopIndex);
    QFETCH(QByteArray, bytes3to16);
    // A slave configuration, so that nothing in the bridge tab comes from the device: rate 1 and
    // channel 522 in the expected bytes are the set-up values of the bridge's radio.
    attach(slaveImage());
    // The tab in front decides the mode written: without this step the slave layout would go out.
    child<QTabWidget>(window, "tabWidget_ORQ_SERO_r00")->setCurrentIndex(2);
    child<QRadioButton>(window, mode.toLatin1().constData())->setChecked(true);
    child<QRadioButton>(window, energy.toLatin1().constData())->setChecked(true);
    // Set before the format, because choosing an interface can change data bits, parity and stop
    // bits.
    child<QRadioButton>(window, rs485 ? "radioButton_RS485_Bridge_ORQ_SERO_r00" : "radioButton_RS232_Bridge_ORQ_SERO_r00")
        ->setChecked(true);
    child<QComboBox>(window, "comboBox_baudrate_Bridge_ORQ_SERO_r00")->setCurrentIndex(5);
    // Data bits come before parity: choosing them rebuilds the parity list and selects an entry of
    // its own, which would undo a parity set earlier.
    child<QComboBox>(window, "comboBox_databit_Bridge_ORQ_SERO_r00")->setCurrentIndex(dataIndex);
    child<QComboBox>(window, "comboBox_parity_Bridge_ORQ_SERO_r00")->setCurrentIndex(parityIndex);
    child<QComboBox>(window, "comboBox_stopbit_Bridge_ORQ_SERO_r00")->setCurrentIndex(stopIndex);
    auto *radio = child<Wdradio>(window, "wdradio_Bridge_ORQ_SERO_r00");
    formWidget<QSpinBox>(radio, "_spinBoxModem")->setValue(5);
    formWidget<QSpinBox>(radio, "_spinBoxRemote")->setValue(6);
    const QByteArray sent = sendWrite();
    QCOMPARE(byteAt(sent, 1), 1);
    QCOMPARE(byteAt(sent, 2), 1);
    QCOMPARE(sent.mid(3, 14).toHex(' '), bytes3to16.toHex(' '));
    // A bridge configuration ends at byte 16; the remaining 24 bytes are zero.
    QCOMPARE(sent.mid(17), QByteArray(ImageSize - 17, '\0'));
}

// The hour's entry is the hour itself, the minutes' entry is (position + 1) * 10, and the time-out
// is written in tenths of a second. 2.3 has no exact binary form, so its row finds a conversion
// that cuts off to 22.
void TestOldSero::writeMaster_data()
{
    QTest::addColumn<int>("hourIndex");
    QTest::addColumn<int>("minuteIndex");
    QTest::addColumn<double>("timeout");
    QTest::addColumn<int>("hourByte");
    QTest::addColumn<int>("minuteByte");
    QTest::addColumn<int>("timeoutByte");
    QTest::newRow("0 h 10, 0.1 s") << 0 << 0 << 0.1 << 0 << 10 << 1;
    QTest::newRow("23 h 60, 25.0 s") << 23 << 5 << 25.0 << 23 << 60 << 250;
    QTest::newRow("12 h 30, 2.3 s") << 12 << 2 << 2.3 << 12 << 30 << 23;
}

void TestOldSero::writeMaster()
{
    QFETCH(int, hourIndex);
    QFETCH(int, minuteIndex);
    QFETCH(double, timeout);
    QFETCH(int, hourByte);
    QFETCH(int, minuteByte);
    QFETCH(int, timeoutByte);
    // Starts from a master configuration with three frames in use, so that touched and untouched
    // frames go out in the same request.
    attach(masterImage());
    child<QComboBox>(window, "comboBox_Heur_Master_ORQ_SERO_r00")->setCurrentIndex(hourIndex);
    child<QComboBox>(window, "comboBox_Min_Master_ORQ_SERO_r00")->setCurrentIndex(minuteIndex);
    child<QDoubleSpinBox>(window, "doubleSpinBox_Timeout_Master_ORQ_SERO_r00")->setValue(timeout);
    child<QRadioButton>(window, "radioButton_RS232_Master_ORQ_SERO_r00")->setChecked(true);
    child<QComboBox>(window, "comboBox_baudrate_Master_ORQ_SERO_r00")->setCurrentIndex(1);
    child<QComboBox>(window, "comboBox_codeFunction_Master_ORQ_SERO_r00")->setCurrentIndex(0);
    // Frame 3 taken out of use, frame 4 in use again with new values.
    child<QCheckBox>(window, "checkBox_Frame3_Master_ORQ_SERO_r00")->setChecked(false);
    // Unticking has put frame 3 back to device 1, register 0, length 1. All three are set anew
    // below, and the bytes become ff 34 12 03.
    child<QCheckBox>(window, "checkBox_Frame3_Master_ORQ_SERO_r00")->setChecked(true);
    child<QSpinBox>(window, "spinBox_Device3_Master_ORQ_SERO_r00")->setValue(255);
    child<QSpinBox>(window, "spinBox_Register3_Master_ORQ_SERO_r00")->setValue(0x1234);
    child<QSpinBox>(window, "spinBox_Length3_Master_ORQ_SERO_r00")->setValue(3);
    // Only the register of frame 1 changes: 0x0102 goes out as 02 01 between the device 0x11 and
    // the length 04 that were read.
    child<QSpinBox>(window, "spinBox_Register1_Master_ORQ_SERO_r00")->setValue(0x0102);
    // One request holds every edit made above, since nothing is sent while the user edits.
    const QByteArray sent = sendWrite();
    QCOMPARE(byteAt(sent, 2), 2);
    QCOMPARE(byteAt(sent, 3), 0);
    QCOMPARE(byteAt(sent, 4), 3);
    QCOMPARE(byteAt(sent, 5), hourByte);
    QCOMPARE(byteAt(sent, 6), minuteByte);
    QCOMPARE(byteAt(sent, 7), timeoutByte);
    // Registers low byte first; the frames nobody touched go back as read.
    QCOMPARE(sent.mid(8, 24).toHex(' '),
             QByteArray::fromHex("11 02 01 04" "12 cd ab 02" "ff 34 12 03" "00 00 00 00" "00 00 00 00" "00 00 00 00")
                 .toHex(' '));
    // Entry 0, function 0x03, clears the 1 that was read.
    QCOMPARE(byteAt(sent, 32), 0);
    QCOMPARE(sent.mid(33), QByteArray(8, '\0'));
    QCOMPARE(afterWrite(), QByteArray("OK"));
}

// Each row is a configuration that has to survive reading and writing untouched. Later rows hold
// bytes outside what the controls can show, so a page that simply wrote its controls' values would
// alter the device.
void TestOldSero::readThenWriteChangesNothing_data()
{
    QTest::addColumn<QByteArray>("configuration");
    QTest::newRow("slave") << slaveImage();
    QTest::newRow("bridge") << bridgeImage();
    QTest::newRow("master") << masterImage();
    // Bytes no control can show go back as read.
    QTest::newRow("slave, odd bytes")
        << image(0, {{3, 0}, {4, 3}, {5, 9}, {6, 9}, {7, 0x03}, {8, 0x84}, {12, 255}});
    // The box stops at 240 and shows that, yet 250 has to go back.
    QTest::newRow("slave, address beyond 240") << image(0, {{3, 250}, {5, 1}, {6, 1}, {7, 2}, {8, 10}, {12, 255}});
    // Mode 7, interface 2, baud 0, energy 5, data bits 8 and parity 2 are codes the page itself
    // does not write.
    QTest::newRow("bridge, odd bytes")
        << image(1, {{3, 7}, {4, 2}, {5, 0}, {6, 3}, {7, 2}, {8, 9}, {11, 255}, {12, 0}, {13, 5}, {14, 8}, {15, 2}, {16, 0}});
    // Seven bits offer only odd and even parity, so nothing is selected, and the 0 has to be kept
    // from the reading.
    QTest::newRow("bridge, 7 bits, parity code 0")
        << image(1, {{3, 1}, {4, 1}, {5, 4}, {6, 1}, {7, 2}, {8, 10}, {13, 0}, {14, 7}, {15, 0}, {16, 2}});
    QTest::newRow("bridge, compatibility") << image(1, {{3, 0}, {5, 3}, {6, 11}, {7, 0}, {8, 3}, {13, 0}});
    // Baud code 1 lies below the list, hour 30 beyond it and 15 between two minute entries. Frame
    // 2 is unused but has register 0x1122 and length 9, which must not be tidied to the resting
    // values.
    QTest::newRow("master, odd bytes")
        << image(2, {{3, 4}, {4, 1}, {5, 30}, {6, 15}, {7, 0}, {8, 0}, {9, 1}, {11, 0}, {12, 0}, {13, 0x22}, {14, 0x11},
                     {15, 9}, {32, 3}});
    // Minutes 0 has no entry, 255 would be 25.5 s where the box ends at 25.0, and the 7 in byte 11
    // is a length beyond the box's 4.
    QTest::newRow("master, minutes 0, time-out 255")
        << image(2, {{5, 23}, {6, 0}, {7, 255}, {8, 1}, {11, 7}, {12, 2}, {15, 1}, {16, 3}, {19, 4}});
}

// Connects, touches nothing and writes twice.
void TestOldSero::readThenWriteChangesNothing()
{
    QFETCH(QByteArray, configuration);
    attach(configuration);
    // Twice: what a write sent is what the next one keeps.
    for (int round = 0; round < 2; ++round) {
        const QByteArray sent = sendWrite();
        // Bytes 0 and 1 belong to the request, byte 1 being the write command, while the image has
        // zeros there; the comparison starts at the mode.
        QCOMPARE(sent.mid(2).toHex(' '), configuration.mid(2).toHex(' '));
        QCOMPARE(afterWrite(), QByteArray("OK"));
    }
}

// Columns after the list's name: the byte it feeds, the entry expected after reading, the entry
// the test then chooses, and the byte this choice has to write.
void TestOldSero::bytesNoEntrySelects_data()
{
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("written");
    const QByteArray slave = slaveImage();
    // Baud codes run from 2 to 7, so 9 lies above the list and 1 below it.
    QByteArray baud9 = slave;
    baud9[5] = 9;
    QByteArray baud1 = slave;
    baud1[5] = 1;
    QByteArray minutes5 = masterImage();
    minutes5[6] = 5;
    // The minute is taken in whole tens: 15 gives the first entry, "10", while 5 is below it and
    // selects nothing.
    QByteArray minutes15 = masterImage();
    minutes15[6] = 15;
    // The hour list ends at 23, so 24 selects nothing.
    QByteArray hours24 = masterImage();
    hours24[5] = 24;
    QByteArray sevenBitsNoParity = bridgeImage();
    sevenBitsNoParity[14] = 7;
    sevenBitsNoParity[15] = 0;
    // Not set (-1) and written back as read; an entry chosen is written as its code.
    QTest::newRow("baud code 9") << baud9 << "comboBox_baudrate_Slave_ORQ_SERO_r00" << 5 << -1 << 1 << 3;
    QTest::newRow("baud code 1") << baud1 << "comboBox_baudrate_Slave_ORQ_SERO_r00" << 5 << -1 << 0 << 2;
    QTest::newRow("minutes 5") << minutes5 << "comboBox_Min_Master_ORQ_SERO_r00" << 6 << -1 << 0 << 10;
    QTest::newRow("hours 24") << hours24 << "comboBox_Heur_Master_ORQ_SERO_r00" << 5 << -1 << 23 << 23;
    QTest::newRow("7 bits, parity 0") << sevenBitsNoParity << "comboBox_parity_Bridge_ORQ_SERO_r00" << 15 << -1 << 1 << 3;
    // Shown as "10", kept as 15 while untouched.
    QTest::newRow("minutes 15") << minutes15 << "comboBox_Min_Master_ORQ_SERO_r00" << 6 << 0 << 2 << 30;
}

void TestOldSero::bytesNoEntrySelects()
{
    QFETCH(QByteArray, configuration);
    QFETCH(QString, combo);
    QFETCH(int, at);
    QFETCH(int, shown);
    QFETCH(int, chosen);
    QFETCH(int, written);
    attach(configuration);
    // The index is -1 when the byte has no entry, which leaves the list blank instead of showing a
    // value the device does not hold.
    QComboBox *box = child<QComboBox>(window, combo.toLatin1());
    QCOMPARE(box->currentIndex(), shown);
    // Untouched, the byte goes back as read, whatever the list shows.
    QCOMPARE(byteAt(sendWrite(), at), byteAt(configuration, at));
    // Each row chooses an entry other than the one shown, as setting the current index again would
    // not count as a change.
    box->setCurrentIndex(chosen);
    const QByteArray sent = sendWrite();
    QCOMPARE(byteAt(sent, at), written);
    QCOMPARE(afterWrite(), QByteArray("OK"));
}

void TestOldSero::unknownModeGoesBackAsRead()
{
    // Bytes 9 and 40 lie outside what the bridge tab shows and have to be kept all the same, up to
    // the last byte of the image.
    const QByteArray config = image(7, {{3, 1}, {9, 2}, {40, 3}});
    attach(config);
    // Nothing changes: the tab the form had.
    QCOMPARE(child<QTabWidget>(window, "tabWidget_ORQ_SERO_r00")->currentIndex(), 2);
    QCOMPARE(sendWrite().mid(2).toHex(' '), config.mid(2).toHex(' '));
    // A tab chosen: its mode is written.
    child<QTabWidget>(window, "tabWidget_ORQ_SERO_r00")->setCurrentIndex(1);
    const QByteArray sent = sendWrite();
    // Mode 0 is the slave's. The image has 0 in byte 5, so the 4 comes from the slave tab's set-up
    // value, 19200: an unknown mode has filled only the tab in front.
    QCOMPARE(byteAt(sent, 2), 0);
    QCOMPARE(byteAt(sent, 3), 1);
    QCOMPARE(byteAt(sent, 5), 4);
}

// A mode no tab shows is kept until the user edits the tab shown; a refused
// click on the Master tab is no choice of a tab.
void TestOldSero::unknownModeEditOrRefusedTab()
{
    const QByteArray config = image(5, {{3, 1}, {4, 1}, {5, 4}, {9, 2}, {40, 3}});
    attach(config);
    QTabWidget *tabs = child<QTabWidget>(window, "tabWidget_ORQ_SERO_r00");
    QCOMPARE(tabs->currentIndex(), 2);
    QVERIFY(!page()->masterAllowed());
    // Created before the click, so that it is there when the page opens its box.
    ModalHelper modal;
    // `setCurrentIndex()` does not emit the signal of a click on the tab bar, so both are done to
    // act as the user does.
    emit tabs->tabBarClicked(0);
    tabs->setCurrentIndex(0);
    QVERIFY(modal.waitForBoxes(1));
    QCOMPARE(tabs->currentIndex(), 2);
    // The refusal has left the choice open: still mode 5, byte for byte.
    QCOMPARE(sendWrite().mid(2).toHex(' '), config.mid(2).toHex(' '));
    // A control of another tab is no edit of the one shown.
    child<QComboBox>(window, "comboBox_baudrate_Slave_ORQ_SERO_r00")->setCurrentIndex(5);
    QCOMPARE(sendWrite().mid(2).toHex(' '), config.mid(2).toHex(' '));
    // The bridge's baud rate set to 4800: the bridge layout goes out.
    child<QComboBox>(window, "comboBox_baudrate_Bridge_ORQ_SERO_r00")->setCurrentIndex(0);
    // From this edit on the mode is 1, and 4800 is written as code 2.
    const QByteArray sent = sendWrite();
    QCOMPARE(byteAt(sent, 2), 1);
    QCOMPARE(byteAt(sent, 5), 2);
    QCOMPARE(afterWrite(), QByteArray("OK"));
}

// A device may hold a frame in use behind one that is not, an order the check boxes do not let the
// user make. The page has to show it and send it back without closing the gap.
void TestOldSero::frameGapReadAndWritten()
{
    QByteArray config = masterImage();
    config[12] = 0; // frame 2 not in use
    attach(config);
    QCheckBox *frame3 = child<QCheckBox>(window, "checkBox_Frame3_Master_ORQ_SERO_r00");
    QVERIFY(!child<QCheckBox>(window, "checkBox_Frame2_Master_ORQ_SERO_r00")->isChecked());
    QVERIFY(frame3->isChecked());
    // Ticked, but closed, because the frame before it is not in use; its own boxes stay open, as
    // it is in use itself.
    QVERIFY(!frame3->isEnabled());
    QVERIFY(child(window, "spinBox_Device3_Master_ORQ_SERO_r00")->isEnabled());
    QVERIFY(!child(window, "spinBox_Device2_Master_ORQ_SERO_r00")->isEnabled());
    // Frame 2's register and length are shown as read, and go back so.
    QCOMPARE(child<QSpinBox>(window, "spinBox_Register2_Master_ORQ_SERO_r00")->value(), 0xABCD);
    QCOMPARE(sendWrite().mid(2).toHex(' '), config.mid(2).toHex(' '));
}

// Follows the rule that a frame can be in use only behind another one: frames are ticked one by
// one, then one in the middle is taken out.
void TestOldSero::frameChain()
{
    attach(masterImage());
    auto check = [this](int n) {
        return child<QCheckBox>(window, QByteArray("checkBox_Frame" + QByteArray::number(n) + "_Master_ORQ_SERO_r00"));
    };
    auto spin = [this](const char *kind, int n) {
        return child<QSpinBox>(window, QByteArray("spinBox_") + kind + QByteArray::number(n) + "_Master_ORQ_SERO_r00");
    };
    // Frames 2 and 3 were read as in use; taking out 2 takes 3 with it, so the loop below starts
    // with frame 1 alone.
    check(2)->setChecked(false);
    for (int n = 2; n <= 4; ++n) {
        // Open only because the frame before it has just been ticked, which is why the loop has to
        // go upwards.
        QVERIFY(check(n)->isEnabled());
        check(n)->setChecked(true);
        // Values unlike the resting ones, so that the reset checked below cannot pass by chance.
        spin("Device", n)->setValue(100 + n);
        spin("Register", n)->setValue(1000 + n);
        spin("Length", n)->setValue(3);
    }
    // Ticking frame 4 opens the next check box but does not tick it.
    QVERIFY(check(5)->isEnabled());
    QVERIFY(!check(5)->isChecked());
    // One click has to clear the whole tail, frames 2 to 4, and not only the frame clicked.
    check(2)->setChecked(false);
    for (int n = 2; n <= 4; ++n) {
        QVERIFY(!check(n)->isChecked());
        QCOMPARE(spin("Device", n)->value(), 1);
        QCOMPARE(spin("Register", n)->value(), 0);
        QCOMPARE(spin("Length", n)->value(), 1);
        QVERIFY(!spin("Device", n)->isEnabled());
        QVERIFY(!spin("Length", n)->isEnabled());
    }
    // With frame 2 out of use nothing behind it can be ticked; frame 2 itself can be again.
    for (int n = 3; n <= 5; ++n)
        QVERIFY2(!check(n)->isEnabled(), qPrintable(QString::number(n)));
    QVERIFY(check(2)->isEnabled());
    // Frame 1 is always in use.
    check(1)->setChecked(false);
    QVERIFY(check(1)->isChecked());
    QVERIFY(check(2)->isEnabled());
    QVERIFY(spin("Device", 1)->isEnabled());
    // Frame 6 resets itself when it leaves.
    for (int n = 2; n <= 6; ++n)
        check(n)->setChecked(true);
    // Frame 6 is the last, with none behind it to clear; it has to reset its own boxes and leave
    // frame 5 alone.
    spin("Register", 6)->setValue(9);
    check(6)->setChecked(false);
    QCOMPARE(spin("Register", 6)->value(), 0);
    QVERIFY(!spin("Register", 6)->isEnabled());
    QVERIFY(check(5)->isChecked());
}

// The parity list depends on the data bits: entry 0, seven bits, has to go with a parity, while
// eight bits may go without.
void TestOldSero::parityList()
{
    attach(bridgeImage());
    QComboBox *dataBits = child<QComboBox>(window, "comboBox_databit_Bridge_ORQ_SERO_r00");
    QComboBox *parity = child<QComboBox>(window, "comboBox_parity_Bridge_ORQ_SERO_r00");
    dataBits->setCurrentIndex(0);
    QCOMPARE(comboItems(parity), (QStringList{"Odd parity", "Even parity"}));
    // The even parity that was read is not carried over when the user changes the data bits: the
    // list starts at its first entry with seven bits and at "No parity" with eight.
    QCOMPARE(parity->currentText(), QStringLiteral("Odd parity"));
    // A combo box takes no entries beyond its `maxCount()`, so the limit has to rise to 3 before
    // "No parity" can be added again.
    QCOMPARE(parity->maxCount(), 2);
    dataBits->setCurrentIndex(1);
    QCOMPARE(comboItems(parity), (QStringList{"Odd parity", "Even parity", "No parity"}));
    QCOMPARE(parity->currentText(), QStringLiteral("No parity"));
    QCOMPARE(parity->maxCount(), 3);
}

// What the rows show: the master needs an identifier other than 0 and version 1.6, energy saving
// 1.5, and Sigfox an identifier that is neither 0 nor FF FF FF FF, whatever the version. On RS485
// the parity opens at 2.4. The rows on both sides of a gate belong together.
void TestOldSero::information_data()
{
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<quint32>("id");
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("master");
    QTest::addColumn<bool>("energy");
    QTest::addColumn<bool>("sigfox");
    QTest::addColumn<bool>("function");
    // Data bits, parity, stop bits: editable or not.
    QTest::addColumn<QString>("format");

    const QByteArray rs232 = bridgeImage();
    // The same bridge on RS485, where the format follows other rules than on RS232.
    QByteArray rs485 = bridgeImage();
    rs485[4] = 1;
    QTest::newRow("2.4, id 0x12345678") << rs232 << quint32(0x12345678) << QByteArray("2.4")
                                        << "sw:v2.4 Sigfox id: 0x12345678" << true << true << true << true << "111";
    QTest::newRow("2.4, no id (FF FF FF FF)") << rs232 << quint32(0xFFFFFFFF) << QByteArray("2.4") << "sw:v2.4" << true
                                              << true << false << true << "111";
    // Identifier 0 closes the master as well as Sigfox, while FF FF FF FF, in the row above,
    // closes Sigfox only.
    QTest::newRow("2.4, id 0") << rs232 << quint32(0) << QByteArray("2.4") << "sw:v2.4" << false << true << false << true
                               << "111";
    // The identifier is shown without leading zeros: 0x1f, not 0x0000001f.
    QTest::newRow("2.4, RS485: parity only") << rs485 << quint32(0x1F) << QByteArray("2.4")
                                             << "sw:v2.4 Sigfox id: 0x1f" << true << true << true << true << "010";
    // Equal to a gate passes it.
    QTest::newRow("2.3, RS485") << rs485 << quint32(5) << QByteArray("2.3") << "sw:v2.3 Sigfox id: 0x5" << true << true
                                << true << true << "000";
    QTest::newRow("1.9, RS232") << rs232 << quint32(5) << QByteArray("1.9") << "sw:v1.9 Sigfox id: 0x5" << true << true
                                << true << false << "111";
    QTest::newRow("1.7, RS232") << rs232 << quint32(5) << QByteArray("1.7") << "sw:v1.7 Sigfox id: 0x5" << true << true
                                << true << false << "000";
    QTest::newRow("1.6") << rs232 << quint32(5) << QByteArray("1.6") << "sw:v1.6 Sigfox id: 0x5" << true << true << true
                         << false << "000";
    // The version is compared as a decimal number: 1.59 lies below 1.6, although 59 is more than 6
    // when the parts are taken separately.
    QTest::newRow("1.59") << rs232 << quint32(5) << QByteArray("1.59") << "sw:v1.59 Sigfox id: 0x5" << false << true
                          << true << false << "000";
    QTest::newRow("1.5") << rs232 << quint32(5) << QByteArray("1.5") << "sw:v1.5 Sigfox id: 0x5" << false << true << true
                         << false << "000";
    QTest::newRow("1.4") << rs232 << quint32(5) << QByteArray("1.4") << "sw:v1.4 Sigfox id: 0x5" << false << false << true
                         << false << "000";
    // A text that is no number passes no version gate, but is shown as it came; Sigfox still
    // opens, as it depends on the identifier alone.
    QTest::newRow("V2.0: not a number") << rs232 << quint32(5) << QByteArray("V2.0") << "sw:vV2.0 Sigfox id: 0x5" << false
                                        << false << true << false << "000";
    // No zero byte: the text ends with the image.
    QTest::newRow("34 characters") << rs232 << quint32(0xFFFFFFFF) << "2." + QByteArray(32, '4') << "sw:v2." + QString(32, '4') << true
                                   << true << false << true << "111";
    QTest::newRow("rich text stays plain") << rs232 << quint32(0) << QByteArray("<b>2</b>") << "sw:v<b>2</b>" << false
                                           << false << false << false << "000";
}

void TestOldSero::information()
{
    QFETCH(QByteArray, configuration);
    QFETCH(quint32, id);
    QFETCH(QByteArray, version);
    QFETCH(QString, status);
    QFETCH(bool, master);
    QFETCH(bool, energy);
    QFETCH(bool, sigfox);
    QFETCH(bool, function);
    QFETCH(QString, format);
    // The configuration is read first: what the gates open or close also depends on the interface
    // it holds.
    attach(configuration);
    device->setMeasurement(informationImage(id, version));
    // Called directly instead of waiting 3.5 s for the timer.
    page()->readInformation();
    QCOMPARE(int(device->requests().last().at(1)), int(OldHidFrame::ReadMeasurement));
    QCOMPARE(window->statusBar()->currentMessage(), status);
    QCOMPARE(page()->masterAllowed(), master);
    QCOMPARE(child(window, "groupBox_3_lowPoweMod_ORQ_SERO_r00")->isEnabled(), energy);
    QCOMPARE(child(window, "radioButton_modeSigfox_Bridge_ORQ_SERO_r00")->isEnabled(), sigfox);
    QCOMPARE(child(window, "comboBox_codeFunction_Master_ORQ_SERO_r00")->isEnabled(), function);
    // One digit per control, in the order data bits, parity, stop bits: "010" means only the
    // parity can be edited.
    QString shown;
    for (const char *name : {"comboBox_databit_Bridge_ORQ_SERO_r00", "comboBox_parity_Bridge_ORQ_SERO_r00",
                             "comboBox_stopbit_Bridge_ORQ_SERO_r00"})
        shown += child(window, name)->isEnabled() ? '1' : '0';
    QCOMPARE(shown, format);
    // The image holds two stop bits, so one stop bit proves that closing a control also puts it
    // back to its fixed value.
    if (format == QLatin1String("000") || format == QLatin1String("010")) {
        QCOMPARE(child<QComboBox>(window, "comboBox_databit_Bridge_ORQ_SERO_r00")->currentText(), QStringLiteral("8 bits"));
        QCOMPARE(child<QComboBox>(window, "comboBox_stopbit_Bridge_ORQ_SERO_r00")->currentText(),
                 QStringLiteral("1 stop bit"));
    }
    // Even parity was read; where the parity cannot be edited it has to fall back to none, and
    // where it can it has to stay.
    if (format == QLatin1String("000"))
        QCOMPARE(child<QComboBox>(window, "comboBox_parity_Bridge_ORQ_SERO_r00")->currentText(), QStringLiteral("No parity"));
    if (format == QLatin1String("111") || format == QLatin1String("010"))
        QCOMPARE(child<QComboBox>(window, "comboBox_parity_Bridge_ORQ_SERO_r00")->currentText(),
                 QStringLiteral("Even parity"));
    // Once only: no timer is left.
    QVERIFY(!page()->informationTimer());
    // A short wait to see that the finished read does not start another one.
    const int requests = device->requests().size();
    QTest::qWait(50);
    QCOMPARE(device->requests().size(), requests);
}

// The life of the timer over two connections: it outlasts a read without an answer, goes away with
// the connection, comes back with the next one and ends after its first answer.
void TestOldSero::informationTimer()
{
    attach(slaveImage());
    device->setMeasurement(informationImage(0x12345678, "2.4"));
    // Refused within the first 3500 ms: the information read has not opened it yet.
    ModalHelper modal;
    // The box is shown while the tab jumps back to 1, the slave's, which the configuration had
    // chosen.
    child<QTabWidget>(window, "tabWidget_ORQ_SERO_r00")->setCurrentIndex(0);
    QVERIFY(modal.waitForBoxes(1));
    QCOMPARE(child<QTabWidget>(window, "tabWidget_ORQ_SERO_r00")->currentIndex(), 1);
    // A silent answer leaves the timer for the next try.
    device->setSilentFor(OldHidFrame::ReadMeasurement);
    page()->readInformation();
    QVERIFY(page()->informationTimer());
    // A read without an answer puts no message in the status bar and opens nothing.
    QCOMPARE(window->statusBar()->currentMessage(), QString());
    QVERIFY(!page()->masterAllowed());

    // The second device is made ready before the first one leaves, so that it can answer the next
    // connection straight away.
    auto *answering = new OldGenHidDevice(0x2B1, 5);
    answering->setConfiguration(slaveImage());
    answering->setMeasurement(informationImage(0x12345678, "2.4"));
    device->unplug();
    // The device is gone, and this call ends in a window without connection; the page must drop
    // its timer then, or it would tick with nobody to ask.
    window->Connexion();
    QVERIFY(!window->isConnected());
    QVERIFY(!page()->informationTimer());
    // The first device is deleted by hand and the member takes over the second, which `cleanup()`
    // then deletes.
    delete device;
    device = answering;
    window->Connexion();
    QVERIFY(page()->informationTimer());
    QElapsedTimer clock;
    // Started after connecting, when the 3500 ms are already running; the lower bound of 3000
    // leaves room for that and for timer tolerance.
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(!page()->informationTimer(), 10000);
    QVERIFY2(clock.elapsed() >= 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("sw:v2.4 Sigfox id: 0x12345678"));
    // The same step that was refused at the start now goes through, as the timer's read has opened
    // the master.
    child<QTabWidget>(window, "tabWidget_ORQ_SERO_r00")->setCurrentIndex(0);
    QCOMPARE(child<QTabWidget>(window, "tabWidget_ORQ_SERO_r00")->currentIndex(), 0);
}

// A device that never answers the information request: the window goes on
// while the read waits, within the read's time-out, and a write clicked
// meanwhile goes out once the read is over.
void TestOldSero::informationWaitKeepsTheWindowLive()
{
    attach(slaveImage());
    device->setSilentFor(OldHidFrame::ReadMeasurement);
    // As the real library: a read that waits holds the thread.
    FakeHidBus::setWaitsRunEventLoop(false);
    // Counts how often the event loop came round during the read.
    int ticks = 0;
    QTimer ticker;
    // The default timer type may shift its ticks to save wake-ups, which would blur the count.
    ticker.setTimerType(Qt::PreciseTimer);
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticker.start(50);
    QPushButton *writeButton = child<QPushButton>(window, "pushButton_Configurer_ORQ_SERO_r00");
    // Falls within the wait, so the click arrives while an exchange is running.
    QTimer::singleShot(200, writeButton, &QPushButton::click);
    QElapsedTimer clock;
    clock.start();
    page()->readInformation();
    // The time and the ticks are taken before anything else runs the event loop and adds to them.
    const qint64 waited = clock.elapsed();
    const int ticksDuringTheWait = ticks;
    FakeHidBus::setWaitsRunEventLoop(true);
    // The lower bound shows that the read really waited its time-out, less 50 ms for timer
    // tolerance; without it a read that gave up at once would pass.
    QVERIFY2(waited >= QuickReadTimeoutMs - 50 && waited < 10000, qPrintable(QString::number(waited)));
    // One every 50 ms; a loaded machine still serves a good part of them.
    QVERIFY2(ticksDuringTheWait >= waited / 200, qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(ticks).arg(waited)));
    // The next tick tries again.
    QVERIFY(page()->informationTimer());
    // The click was put off, not lost: its write runs once the read is over.
    QTRY_COMPARE_WITH_TIMEOUT(afterWrite(), QByteArray("OK"), 10000);
    // The address of `slaveImage()` has arrived in the device unchanged.
    QCOMPARE(byteAt(device->configuration(), 3), 200);
}

// The format follows the interface also when the user changes it after the information read, and
// the firmware's version decides what RS485 leaves open.
void TestOldSero::rs232AfterRs485OpensTheFormat()
{
    attach(bridgeImage());
    device->setMeasurement(informationImage(5, "1.7"));
    page()->readInformation();
    QComboBox *dataBits = child<QComboBox>(window, "comboBox_databit_Bridge_ORQ_SERO_r00");
    QComboBox *parity = child<QComboBox>(window, "comboBox_parity_Bridge_ORQ_SERO_r00");
    QVERIFY(!dataBits->isEnabled());
    // `click()` is what the user does; it works only on an enabled button, so it also shows that
    // the button is open.
    child<QRadioButton>(window, "radioButton_RS485_Bridge_ORQ_SERO_r00")->click();
    QVERIFY(!dataBits->isEnabled());
    // Below 2.4 no parity on RS485.
    QVERIFY(!parity->isEnabled());
    child<QRadioButton>(window, "radioButton_RS232_Bridge_ORQ_SERO_r00")->click();
    // Version 1.7 had left the format closed for the RS232 that was read, as the row "1.7, RS232"
    // of `information_data()` shows; choosing RS232 by hand opens it.
    QVERIFY(dataBits->isEnabled());
    QVERIFY(parity->isEnabled());
    QVERIFY(child(window, "comboBox_stopbit_Bridge_ORQ_SERO_r00")->isEnabled());

    // From 2.4 on, RS485 keeps the parity editable, with 8 data bits and 1 stop bit.
    device->setMeasurement(informationImage(5, "2.4"));
    // The default configuration sets the page up again and calls for a new information read, which
    // has to be done with the 2.4 just given to the device.
    child<QPushButton>(window, "pushButton_DefaultConfiguration_ORQ_SERO_r00")->click();
    page()->readInformation();
    // Seven bits are chosen so that the change to RS485 has something to force back to eight; with
    // eight bits the parity list then starts at "No parity".
    dataBits->setCurrentIndex(0);
    child<QRadioButton>(window, "radioButton_RS485_Bridge_ORQ_SERO_r00")->click();
    QVERIFY(parity->isEnabled());
    QVERIFY(!dataBits->isEnabled());
    QCOMPARE(dataBits->currentText(), QStringLiteral("8 bits"));
    QCOMPARE(parity->currentText(), QStringLiteral("No parity"));
}

// From firmware 2.4 on, RS485 takes 8 data bits only: the information read
// forces them, and the parity the device holds stays chosen, also one read
// with 7 data bits, and goes back as read.
void TestOldSero::rs485ParityKeptByTheFirmwareGate_data()
{
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("parity");
    QTest::addColumn<QString>("shown");
    QTest::newRow("7 bits, odd") << 7 << 1 << "Odd parity";
    QTest::newRow("7 bits, even") << 7 << 3 << "Even parity";
    QTest::newRow("7 bits, a parity byte no entry shows") << 7 << 0x55 << "";
    QTest::newRow("8 bits, even") << 0 << 3 << "Even parity";
    QTest::newRow("8 bits, none") << 0 << 0 << "No parity";
}

// Unlike a change of the data bits by the user, which selects a new parity, the change forced by
// the firmware gate has to keep the one the device holds.
void TestOldSero::rs485ParityKeptByTheFirmwareGate()
{
    QFETCH(int, dataBits);
    QFETCH(int, parity);
    QFETCH(QString, shown);
    QByteArray configuration = bridgeImage();
    configuration[4] = 1;
    configuration[14] = char(dataBits);
    configuration[15] = char(parity);
    attach(configuration);
    device->setMeasurement(informationImage(5, "2.4"));
    page()->readInformation();
    QComboBox *parityList = child<QComboBox>(window, "comboBox_parity_Bridge_ORQ_SERO_r00");
    QCOMPARE(child<QComboBox>(window, "comboBox_databit_Bridge_ORQ_SERO_r00")->currentText(), QStringLiteral("8 bits"));
    // Eight bits are forced, so the list has its third entry again, also where seven bits had been
    // read.
    QCOMPARE(comboItems(parityList), (QStringList{"Odd parity", "Even parity", "No parity"}));
    // Parity 0x55 was read with seven bits and selected nothing; the longer list must not turn
    // that into "No parity".
    QCOMPARE(parityList->currentText(), shown);
    QVERIFY(parityList->isEnabled());
    const QByteArray sent = sendWrite();
    // Only the parity byte is compared with the reading, because the data bits have been forced to
    // eight.
    QCOMPARE(byteAt(sent, 15), parity);
    QCOMPARE(afterWrite(), QByteArray("OK"));
}

// Identifier 0 closes the master tab whatever the version, so 2.4 does not help.
void TestOldSero::masterTabRefused()
{
    attach(bridgeImage());
    device->setMeasurement(informationImage(0, "2.4"));
    page()->readInformation();
    QTabWidget *tabs = child<QTabWidget>(window, "tabWidget_ORQ_SERO_r00");
    // Moves away from the bridge tab that was read, to see that a refusal goes back to the last
    // tab shown and not to the first.
    tabs->setCurrentIndex(1);
    ModalHelper modal;
    tabs->setCurrentIndex(0);
    // The slot does not wait for the box.
    QCOMPARE(tabs->currentIndex(), 1);
    // The box comes up from the event loop, after the slot has already put the tab back; the wait
    // gives it time to do so.
    QVERIFY(modal.waitForBoxes(1));
    // The message is compared letter for letter, so its spelling in the page and here has to
    // change together.
    QCOMPARE(modal.last().text, QStringLiteral("The master mode is not suported by your ORQ!"));
    QCOMPARE(modal.last().title, QString());
    QCOMPARE(modal.last().icon, QMessageBox::NoIcon);
    // Each refusal its own box.
    tabs->setCurrentIndex(0);
    // The count runs over the whole test: two means one more box since the first.
    QVERIFY(modal.waitForBoxes(2));
    QCOMPARE(tabs->currentIndex(), 1);
    // The tab shown is the mode written.
    QCOMPARE(byteAt(sendWrite(), 2), 0);
}

// Switching energy saving on has to untick compatibility as well as close it, otherwise a hidden
// choice would still be sent.
void TestOldSero::energySavingAndCompatibility()
{
    attach(bridgeImage());
    auto *radio = child<Wdradio>(window, "wdradio_Bridge_ORQ_SERO_r00");
    QAbstractButton *compatibility = formWidget<QAbstractButton>(radio, "_checkBoxCompatibility");
    // The image was read with energy saving "Master", so the box starts closed; switching off
    // opens it without ticking it.
    child<QRadioButton>(window, "radioButton_mod_low_power_disable_Bridge_ORQ_SERO_r00")->click();
    QVERIFY(compatibility->isEnabled());
    compatibility->click();
    QVERIFY(compatibility->isChecked());
    child<QRadioButton>(window, "radioButton_mod_low_power_slave_Bridge_ORQ_SERO_r00")->click();
    QVERIFY(!compatibility->isEnabled());
    QVERIFY(!compatibility->isChecked());
    // The tick lost above does not come back by itself, so this click sets it again for the
    // "Master" case.
    child<QRadioButton>(window, "radioButton_mod_low_power_disable_Bridge_ORQ_SERO_r00")->click();
    compatibility->click();
    child<QRadioButton>(window, "radioButton_mod_low_power_master_Bridge_ORQ_SERO_r00")->click();
    QVERIFY(!compatibility->isEnabled());
    QVERIFY(!compatibility->isChecked());
}

// Two ways for a write to fail: the device says no, or says nothing. The page has to end up the
// same in both.
void TestOldSero::refusedWrite_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("refused") << false;
    QTest::newRow("not answered") << true;
}

// After a failed write the user's edits stay on the page and both buttons open again, so that the
// write can be repeated.
void TestOldSero::refusedWrite()
{
    QFETCH(bool, silent);
    attach(masterImage());
    if (silent)
        device->setSilentFor(OldHidFrame::WriteConfiguration);
    else
        device->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
    // An edit not yet in the device: if the page went back to what it had read, hour 5 would show
    // again.
    child<QComboBox>(window, "comboBox_Heur_Master_ORQ_SERO_r00")->setCurrentIndex(7);
    // The request did reach the device; the failure lies in the answer and not in the sending.
    QVERIFY(!sendWrite().isEmpty());
    QCOMPARE(afterWrite(), QByteArray("Echec"));
    QCOMPARE(child<QComboBox>(window, "comboBox_Heur_Master_ORQ_SERO_r00")->currentIndex(), 7);
    QCOMPARE(child<QTabWidget>(window, "tabWidget_ORQ_SERO_r00")->currentIndex(), 0);
    QVERIFY(child(window, "pushButton_Configurer_ORQ_SERO_r00")->isEnabled());
    QVERIFY(child(window, "pushButton_DefaultConfiguration_ORQ_SERO_r00")->isEnabled());
}

void TestOldSero::noOtherExchangeDuringTheWrite()
{
    // Slow replies, well within the product's time-outs.
    window->setExchangeTimeouts(MainWindowOld::WriteTimeoutMs, MainWindowOld::ReadTimeoutMs);
    attach(slaveImage());
    // Slows the replies so that the write is still waiting when the single shot below fires at 30
    // ms.
    device->setReplyInterval(40);
    bool restoreEnabled = true;
    bool writeEnabled = true;
    QString during;
    // Runs inside the event loop of `sendWrite()`; the state is noted and checked later, as a
    // failed check would leave only the lambda.
    QTimer::singleShot(30, this, [&] {
        restoreEnabled = child(window, "pushButton_DefaultConfiguration_ORQ_SERO_r00")->isEnabled();
        writeEnabled = child(window, "pushButton_Configurer_ORQ_SERO_r00")->isEnabled();
        during = child<QLabel>(window, "label_Resultat_configurer_ORQ_SERO_r00")->text();
        // The information timer's tick and the buttons wait for the answer.
        page()->readInformation();
        child<QPushButton>(window, "pushButton_DefaultConfiguration_ORQ_SERO_r00")->click();
        child<QPushButton>(window, "pushButton_Configurer_ORQ_SERO_r00")->click();
    });
    // Taken before the write: exactly one more request afterwards means that the information read
    // and both clicks sent nothing.
    const int before = device->requests().size();
    QVERIFY(!sendWrite().isEmpty());
    QVERIFY(!restoreEnabled);
    QVERIFY(!writeEnabled);
    QCOMPARE(during, QStringLiteral("Configuration..."));
    QCOMPARE(device->requests().size(), before + 1);
    QCOMPARE(afterWrite(), QByteArray("OK"));
    // The information read tried during the write did not run, so its timer has to be there for
    // another try.
    QVERIFY(page()->informationTimer());
    QVERIFY(child(window, "pushButton_DefaultConfiguration_ORQ_SERO_r00")->isEnabled());
}

// Acknowledge 0 is acceptance and 1 refusal. In the last row the 0 is never sent, because the
// device stays silent.
void TestOldSero::restore_data()
{
    QTest::addColumn<int>("acknowledge");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("restored");
    QTest::newRow("accepted") << 0 << false << true;
    QTest::newRow("refused") << 1 << false << false;
    QTest::newRow("not answered") << 0 << true << false;
}

void TestOldSero::restore()
{
    QFETCH(int, acknowledge);
    QFETCH(bool, silent);
    QFETCH(bool, restored);
    attach(masterImage());
    // A slave configuration, while the device starts as master: after a restore both the tab in
    // front and the bytes have to change.
    const QByteArray factory = image(0, {{3, 1}, {4, 0}, {5, 4}, {6, 1}, {7, 2}, {8, 10}, {12, 255}});
    device->setDefaultConfiguration(factory);
    device->setAcknowledge(OldHidFrame::RestoreDefaults, quint8(acknowledge));
    if (silent)
        device->setSilentFor(OldHidFrame::RestoreDefaults);
    device->setMeasurement(informationImage(5, "2.4"));
    // Ends the first information timer, so that a timer found later can only come from the
    // restore.
    page()->readInformation();
    QComboBox *hours = child<QComboBox>(window, "comboBox_Heur_Master_ORQ_SERO_r00");
    // An edit nobody has written: a restore has to drop it, a failed one has to keep it.
    hours->setCurrentIndex(9);
    child<QPushButton>(window, "pushButton_DefaultConfiguration_ORQ_SERO_r00")->click();
    // An accepted restore is followed by a read of the configuration, so it is the last request
    // but one; a failed one is the last.
    QCOMPARE(int(device->requests().at(device->requests().size() - (restored ? 2 : 1)).at(1)),
             int(OldHidFrame::RestoreDefaults));
    // Nothing has been read again: the page stays as the user left it, and no new information read
    // is planned.
    if (!restored) {
        QCOMPARE(afterWrite(), QByteArray("Echec"));
        QCOMPARE(hours->currentIndex(), 9);
        QCOMPARE(child<QTabWidget>(window, "tabWidget_ORQ_SERO_r00")->currentIndex(), 0);
        QVERIFY(!page()->informationTimer());
        return;
    }
    // Set up and read again: the factory configuration, and a new information read.
    QCOMPARE(int(device->requests().last().at(1)), int(OldHidFrame::ReadConfiguration));
    QCOMPARE(afterWrite(), QByteArray());
    // The factory configuration has no hours, so the entry comes from setting the page up again
    // and not from the device.
    QCOMPARE(hours->currentIndex(), 0);
    QCOMPARE(child<QTabWidget>(window, "tabWidget_ORQ_SERO_r00")->currentIndex(), 1);
    // The permissions given by the earlier information read are withdrawn until the next one.
    QVERIFY(!page()->masterAllowed());
    QVERIFY(page()->informationTimer());
    QVERIFY(!child(window, "comboBox_codeFunction_Master_ORQ_SERO_r00")->isEnabled());
    // What is shown is what is written.
    QCOMPARE(sendWrite().mid(2).toHex(' '), factory.mid(2).toHex(' '));
}

// The modes share the image's bytes: a write from another tab does not change
// what the tab read first shows, nor what it then sends.
void TestOldSero::writesFromTwoTabs()
{
    // Kept aside to compare the last request with what was read first.
    const QByteArray slave = slaveImage();
    attach(slave);
    QTabWidget *tabs = child<QTabWidget>(window, "tabWidget_ORQ_SERO_r00");
    QCOMPARE(tabs->currentIndex(), 1);
    // Choosing the bridge tab is enough to make the next write a bridge write, without touching a
    // control in it.
    tabs->setCurrentIndex(2);
    QByteArray sent = sendWrite();
    QCOMPARE(byteAt(sent, 2), 1);
    QCOMPARE(afterWrite(), QByteArray("OK"));
    tabs->setCurrentIndex(1);
    sent = sendWrite();
    // Bytes 2 to 12 are those the slave layout uses. The comparison stops there, as the bridge
    // write used further bytes behind them.
    QCOMPARE(sent.mid(2, 11).toHex(' '), slave.mid(2, 11).toHex(' '));
    QCOMPARE(afterWrite(), QByteArray("OK"));
}

void TestOldSero::silentDevice()
{
    // Done by hand instead of with `attach()`, because the device has to be silent before the
    // window connects.
    device = new OldGenHidDevice(0x2B1, 5);
    device->setConfiguration(bridgeImage());
    device->setSilent(true);
    window->Connexion();
    // A device that does not answer still counts as connected; only its configuration is missing.
    QVERIFY(window->isConnected());
    // Nothing read is shown as the device's: the set-up values stay.
    QCOMPARE(child<QComboBox>(window, "comboBox_baudrate_Bridge_ORQ_SERO_r00")->currentText(), QStringLiteral("19200"));
    QVERIFY(child<QRadioButton>(window, "radioButton_modeLocal_Bridge_ORQ_SERO_r00")->isChecked());
    // The user is told that the reading failed, but the text itself is left open.
    QVERIFY(!window->statusBar()->currentMessage().isEmpty());
    QVERIFY(child(window, "tabWidget_ORQ_SERO_r00")->isVisibleTo(window));
    // No answer to this one either, so the timer stays for another try.
    page()->readInformation();
    QVERIFY(page()->informationTimer());
    // Not read: no configuration is written, and a box says why.
    ModalHelper modal;
    // Writing now would replace the device's unknown configuration with set-up values, so no
    // request may go out.
    QVERIFY(sendWrite().isEmpty());
    QCOMPARE(modal.count(), 1);
    QVERIFY(afterWrite() != QByteArray("OK"));
}

// The configuration read of a device that stays silent: the window's timers run through
// the whole wait, with the library holding the thread in each read.
void TestOldSero::silentReadKeepsTheWindowLive()
{
    // Silent before connecting, as in `silentDevice()`, with the simulated bus holding the thread
    // in each wait.
    device = new OldGenHidDevice(0x2B1, 5);
    device->setConfiguration(bridgeImage());
    device->setSilent(true);
    FakeHidBus::setWaitsRunEventLoop(false);
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    // Measures the time since the last tick and keeps the longest, so that a single long hold is
    // found even if the average is good.
    connect(&ticker, &QTimer::timeout, this, [&] {
        longestGap = qMax(longestGap, sinceTick.elapsed());
        sinceTick.start();
    });
    ticker.start(10);
    // Started before the first tick, which would otherwise read a clock that is not running.
    sinceTick.start();
    QElapsedTimer clock;
    clock.start();
    window->Connexion();
    const qint64 waited = clock.elapsed();
    // The stretch after the last tick counts too: a hold just before the end has no tick to report
    // it.
    longestGap = qMax(longestGap, sinceTick.elapsed());
    FakeHidBus::setWaitsRunEventLoop(true);
    QVERIFY(window->isConnected());
    // Shows that the window did wait for the device; a read that gave up early would make the gap
    // check meaningless.
    QVERIFY2(waited >= QuickReadTimeoutMs - 50, qPrintable(QString::number(waited)));
    // Ticks are due every 10 ms; 250 allows for a busy machine and stays well below a wait that
    // holds the thread to its end.
    QVERIFY2(longestGap < 250, qPrintable(QString::number(longestGap)));
}

// Rows for the kinds of widget the test can read: labels, buttons and group boxes. A text without
// translation has to appear as it stands in the form.
void TestOldSero::formInFrench_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("title") << "label_ORQ_SERO_r00_Title" << QStringLiteral("Velto Orbiq\nRadio 868/SF8 et série");
    QTest::newRow("baud") << "label_baudrate_Bridge_ORQ_SERO_r00" << QStringLiteral("Débits (bps) :");
    QTest::newRow("modem") << "label_addressModem_Slave_ORQ_SERO_r00" << QStringLiteral("Adresse Modem :");
    QTest::newRow("modbus") << "groupBox_modbusParameter_Master_ORQ_SERO_r00" << QStringLiteral("Paramètres Modbus");
    QTest::newRow("frame") << "checkBox_Frame3_Master_ORQ_SERO_r00" << QStringLiteral("Trame 3");
    QTest::newRow("energy master") << "radioButton_mod_low_power_master_Bridge_ORQ_SERO_r00" << QStringLiteral("Primaire");
    QTest::newRow("short range") << "radioButton_modeLocal_Bridge_ORQ_SERO_r00" << QStringLiteral("Radio courte portée");
    QTest::newRow("write") << "pushButton_Configurer_ORQ_SERO_r00" << QStringLiteral("Écrire");
    QTest::newRow("default") << "pushButton_DefaultConfiguration_ORQ_SERO_r00" << QStringLiteral("Défaut");
    QTest::newRow("untranslated") << "radioButton_RS485_Bridge_ORQ_SERO_r00" << QStringLiteral("RS485");
    QTest::newRow("period") << "groupBox_modbusParameter_Master_ORQ_SERO_r00_2" << QStringLiteral("Période de relève");
    QTest::newRow("energy") << "groupBox_3_lowPoweMod_ORQ_SERO_r00" << QStringLiteral("Mode économie d'énergie");
}

void TestOldSero::formInFrench()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    // Installed before the window is built, because the form fetches its texts while it is being
    // set up.
    QCoreApplication::installTranslator(&french);
    // A window of its own, as the shared one was built without the translator.
    MainWindowOld translated;
    // Taken out again at once, before any check can end the test: the texts are already in the
    // widgets, and later rows must not come up in French.
    QCoreApplication::removeTranslator(&french);
    QWidget *w = formWidget(&translated, name.toLatin1().constData());
    // Stays empty for any other kind of widget, so the comparison fails instead of passing unseen.
    QString shown;
    if (auto *label = qobject_cast<QLabel *>(w))
        shown = label->text();
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        shown = button->text();
    else if (auto *group = qobject_cast<QGroupBox *>(w))
        shown = group->title();
    QCOMPARE(shown, text);
    auto *tabs = formWidget<QTabWidget>(&translated, "tabWidget_ORQ_SERO_r00");
    QCOMPARE(tabs->tabText(0), QStringLiteral("Primaire"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Secondaire"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("Pont"));
    // Searched from within the first tab, since a name as plain as this one may occur elsewhere in
    // the window.
    QCOMPARE(tabs->widget(0)->findChild<QLabel *>(QStringLiteral("label_2"))->text(), QStringLiteral("Registre :"));
}

// A number beyond its box goes back as read until edited; once an edit was
// written the device holds it, and the box edited back writes what it shows,
// as a page that read the first write does.
void TestOldSero::editedBackAfterWrite_data()
{
    // Each row is one control and two keys, the second undoing the first. Both expected bytes are
    // what the control shows after the key.
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<QByteArray>("version"); // of the information read; empty: none
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("back");
    QTest::addColumn<int>("edited"); // the byte written after the key
    QTest::addColumn<int>("restored"); // the byte written after the key back
    QByteArray slave = slaveImage();
    // The box ends at 240 and shows 250 as 240: Down gives 239, and Up gives 240, not the 250 that
    // was read.
    slave[3] = char(250);
    QTest::newRow("slave modem") << slave << QByteArray() << QByteArray("spinBox_addressModem_Slave_ORQ_SERO_r00") << 3
                                 << int(Qt::Key_Down) << int(Qt::Key_Up) << 239 << 240;
    // Parity 5 has no entry: "No parity" shows it, which writes 0 once chosen again.
    QByteArray bridge = bridgeImage();
    // Up goes from "No parity" to "Even parity", written as 3; Down goes back to "No parity",
    // written as 0 and not as the 5 that was read.
    bridge[15] = char(5);
    QTest::newRow("bridge parity") << bridge << QByteArray("2.4") << QByteArray("comboBox_parity_Bridge_ORQ_SERO_r00")
                                   << 15 << int(Qt::Key_Up) << int(Qt::Key_Down) << 3 << 0;
    // Function byte 4: its low bit shows 0x03, which writes 0 once chosen again.
    QByteArray function = masterImage();
    // This row and the one above need version 2.4, which opens their lists: keys do nothing on a
    // closed control.
    function[32] = char(4);
    QTest::newRow("function code") << function << QByteArray("2.4")
                                   << QByteArray("comboBox_codeFunction_Master_ORQ_SERO_r00") << 32
                                   << int(Qt::Key_Down) << int(Qt::Key_Up) << 1 << 0;
    // Lengths beyond the boxes' 4, every frame in use.
    QByteArray master = masterImage();
    // All six frames are put in use, with devices 17 to 22, because the boxes of an unused frame
    // are closed. The length is the fourth byte of its frame, 11 for the first.
    for (int n = 0; n < 6; ++n) {
        master[8 + 4 * n] = char(17 + n);
        master[11 + 4 * n] = char(9);
    }
    for (int n = 1; n <= 6; ++n) {
        // The length byte of frame n is 7 + 4 * n: 11 for frame 1 and 31 for frame 6. The box
        // shows 9 as 4, so Down writes 3 and Up writes 4.
        QTest::addRow("frame %d length", n) << master << QByteArray()
                                            << QStringLiteral("spinBox_Length%1_Master_ORQ_SERO_r00").arg(n).toLatin1()
                                            << 7 + 4 * n << int(Qt::Key_Down) << int(Qt::Key_Up) << 3 << 4;
    }
}

// A control showing a device value it cannot hold is edited, written, and edited
// back: what it shows then is what goes, not the value first read.
void TestOldSero::editedBackAfterWrite()
{
    QFETCH(QByteArray, configuration);
    QFETCH(QByteArray, version);
    QFETCH(QByteArray, control);
    QFETCH(int, at);
    QFETCH(int, key);
    QFETCH(int, back);
    QFETCH(int, edited);
    QFETCH(int, restored);
    attach(configuration);
    // Only rows with a version read the information; the others work on controls that are open
    // without it.
    if (!version.isEmpty()) {
        device->setMeasurement(informationImage(5, version));
        page()->readInformation();
    }
    QWidget *box = child(window, control);
    // The keys have to reach the control as the user's would, which needs it visible and enabled;
    // a failure here points to the row's set-up and not to the bytes.
    QVERIFY(box->isVisibleTo(window));
    QVERIFY(box->isEnabled());
    // Left alone, the device's byte goes back.
    QCOMPARE(byteAt(sendWrite(), at), byteAt(configuration, at));
    // An arrow key changes a spin box by one step and a combo box by one entry, so the same code
    // serves both kinds.
    QTest::keyClick(box, Qt::Key(key));
    QCOMPARE(byteAt(sendWrite(), at), edited);
    QCOMPARE(afterWrite(), QByteArray("OK"));
    // Comes after the first edit was written: from then on the device holds the edited value, and
    // the byte first read no longer counts.
    QTest::keyClick(box, Qt::Key(back));
    QCOMPARE(byteAt(sendWrite(), at), restored);
    QCOMPARE(afterWrite(), QByteArray("OK"));
}

// The widgets need a `QApplication`, which this macro creates before it runs the slots. The
// generated file is included after it because a class with `Q_OBJECT` declared in a source file
// needs its meta-object code in the same file.
QTEST_MAIN(TestOldSero)
#include "tst_oldsero.moc"
