/*
 * Drives the sensor page of the old main window against a simulated HID device, in both
 * directions: configuration image to controls, and controls to written report. A typical test
 * plugs in a device holding a 33-byte image, edits controls, presses Write and compares the
 * captured report byte by byte. Comparisons of whole images start at byte 10, because the bytes
 * before it carry the command and the clock. The window and the device live in the fixture and are
 * renewed around each row, and the page's clock has to be fixed before a test can predict the
 * clock bytes. Several tests unplug one device and plug another into the same window, to separate
 * what the page remembers from what the device holds.
 */
#include <QtTest>
#include <QApplication>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLCDNumber>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTranslator>

#include "OldTestKit.h"
#include "legacy/MainWindowOld.h"
#include "legacy/OldHidFrame.h"
#include "legacy/OldPageCycle.h"
#include "legacy/radio/Wdradio.h"
#include "support/FakeHidBus.h"
#include "support/ModalHelper.h"
#include "support/OldGenHidDevice.h"

// The page of the 868 MHz temperature and humidity sensor ZENTA_868 (0x27C, four
// reports): slave or master mode, the master's radio panel and addresses.
class TestOldZenta868 : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after each test function, and for data-driven ones
    // around each row. A slot whose name ends in _data supplies the rows of its namesake and is
    // not a test itself.
    void init();
    void cleanup();
    void form();
    void masterDecode();
    void slaveDecode();
    void logoShownOnEnable();
    void unknownModeKeepsTheTab();
    void unshownModeUntilTheTabInViewIsEdited_data();
    void unshownModeUntilTheTabInViewIsEdited();
    void write_data();
    void write();
    void slaveWriteSendsOnlyTheClock();
    void readThenWriteChangesNothing_data();
    void readThenWriteChangesNothing();
    void refusal_data();
    void refusal();
    void refusedWrite();
    void silentDevice();
    void measurement_data();
    void measurement();
    void formInFrench_data();
    void formInFrench();

    void editedBackAfterWrite_data();
    void editedBackAfterWrite();
    void channelSteppedBackAfterWrite_data();
    void channelSteppedBackAfterWrite();
    void writeTakesTypedChannel_data();
    void writeTakesTypedChannel();

private:
    void attach(const QByteArray &configuration);
    // `byMouse`: a click of the mouse, which leaves the focus where it is.
    QByteArray sendWrite(bool measureFirst = true, bool byMouse = false);

    OldWindowRows rows{{"unshownModeUntilTheTabInViewIsEdited", "readThenWriteChangesNothing"}};
    // A reference to the pointer inside rows, so a window that rows replaces is seen here at once.
    // Members are initialised in declaration order, so rows has to stay declared above it.
    MainWindowOld *&window = rows.window;
    // Owned by the test. Deleting it plays the part of unplugging, and whoever deletes it must
    // null it, since cleanup() deletes it again.
    OldGenHidDevice *device = nullptr;
};

// Stores the low byte first: 530 is 0x0212, so 0x12 goes to at and 0x02 to at + 1. Both bytes must
// already exist in the image.
static void put16(QByteArray &image, int at, int value)
{
    image[at] = char(value & 0xFF);
    image[at + 1] = char((value >> 8) & 0xFF);
}

// Reverses put16(). The casts to quint8 matter where char is signed: a byte of 0x80 or more would
// otherwise be extended with ones and spoil the result. 0x12 and 0x02 give 18 | 512 = 530.
static int get16(const QByteArray &image, int at)
{
    return quint8(image.at(at)) | (quint8(image.at(at + 1)) << 8);
}

// Reads a byte as 0 to 255, so a negative offset appears as its two's complement: -112 steps
// compare as 256 - 112 = 144.
static int byteAt(const QByteArray &image, int at)
{
    return quint8(image.at(at));
}

// The default type serves checks that any widget can answer, such as visibility; a test that reads
// a value names the real class.
template<class T = QWidget>
static T *child(MainWindowOld *window, const char *name)
{
    return formWidget<T>(window, name);
}

// A master image: statement 05 h 30, offset 37 steps, channel 530 at "9600", remote 12, modem 34.
static QByteArray masterImage()
{
    // Layout shared by the tests: mode at 10, minutes at 21, hours at 22, signed offset at 23,
    // channel at 24 and 25, rate code at 26, remote at 27, modem at 28. The minutes come before
    // the hours. The remaining bytes stay zero, and a write is expected to return those from 11 to
    // 20 and from 29 on as zero.
    QByteArray out(33, '\0');
    // 1 is a master and 0 a slave. A master in compatibility mode has 0x21, the same low bit with
    // 0x20 added.
    out[10] = char(0x01);
    out[21] = char(30);
    out[22] = char(5);
    out[23] = char(37);
    put16(out, 24, 530);
    out[26] = char(4);
    out[27] = char(12);
    out[28] = char(34);
    return out;
}

void TestOldZenta868::init()
{
    FakeHidBus::resetCounters();
    rows.start();
}

void TestOldZenta868::cleanup()
{
    // Tests that plug nothing in leave a null pointer here, which delete accepts.
    delete device;
    // The same test object serves the following rows, so a stale pointer would be deleted a second
    // time by the next cleanup().
    device = nullptr;
    rows.end();
    // Checked after the device and the window's row have ended, so a handle left open fails the
    // row that left it rather than a later one.
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

// Plugs in a device that already holds the given image and connects the window to it. The device
// is created and configured before Connexion(), because the read that fills the page happens
// during that call.
void TestOldZenta868::attach(const QByteArray &configuration)
{
    device = new OldGenHidDevice(0x27C, 4);
    device->setConfiguration(configuration);
    window->Connexion();
    // QVERIFY returns from this helper alone: on failure the row is marked failed, the clock below
    // stays unset, and the calling test still runs on.
    QVERIFY(window->isConnected());
    // A fixed moment makes the clock bytes of a report constant: its digits 31, 12, 23, 59 and 58
    // can be found in the header that write() expects.
    window->pageCycle()->setClock([] { return QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)); });
}

// Presses Write and returns the configuration report that the press produced, or an empty array if
// there was none. Callers rely on the empty result to tell a write stopped by the page from one
// that reached the device.
QByteArray TestOldZenta868::sendWrite(bool measureFirst, bool byMouse)
{
    // A write disables its own button until the next measurement, and click() on a disabled button
    // does nothing. Measuring first lets a test call this several times in a row.
    if (measureFirst)
        window->pageCycle()->measure();
    // Requests up to this point belong to the connection, the measurement or an earlier write.
    // Searching from here keeps a second call from returning the first call's report.
    const int before = device->requests().size();
    auto *button = child<QPushButton>(window, "pushButton_Configurer_ZENTA_868");
    if (byMouse)
        QTest::mouseClick(button, Qt::LeftButton);
    else
        button->click();
    // The press may send other requests as well, so the search goes by the command in byte 1 and
    // not by position.
    for (int i = before; i < device->requests().size(); ++i) {
        if (device->requests().at(i).at(1) == OldHidFrame::WriteConfiguration)
            return device->requests().at(i);
    }
    return QByteArray();
}

// Runs without a device and so describes the untouched page: texts, tab order and limits as they
// are before anything is read.
void TestOldZenta868::form()
{
    QTabWidget *tabs = child<QTabWidget>(window, "tabWidget_ZENTA_868");
    // Master is in view on a fresh page. Tests that must prove a read moved the tab, or left it
    // alone, therefore start from tab 0.
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(tabs->widget(0), child(window, "tab_SlaveZENTA_868"));
    QCOMPARE(tabs->widget(1), child(window, "tab_MasterZENTA_868"));
    // The slave tab holds no control at all, which agrees with a slave write carrying nothing but
    // the clock.
    QVERIFY(child(window, "tab_SlaveZENTA_868")->children().isEmpty());
    QCOMPARE(tabs->tabText(0), QStringLiteral("Slave"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Master"));
    QCOMPARE(child<QLabel>(window, "label_ZENTA_868_Title")->text(),
             QStringLiteral("Velto Orbiq\nTemperature and Humidity 868"));
    QCOMPARE(child<QLabel>(window, "label_Humidity_ZENTA_868")->text(), QStringLiteral("%RH"));
    QCOMPARE(child<QLCDNumber>(window, "lcdNumber_Humidity_ZENTA_868")->digitCount(), 5);
    // qobject_cast gives null if the widget is of another class, so this confirms the type that
    // the later child<Wdradio> lookups ask for.
    QVERIFY(qobject_cast<Wdradio *>(child(window, "widget_radioParameter_Master_ZENTA_868")));
    QDoubleSpinBox *offset = child<QDoubleSpinBox>(window, "doubleSpinBox_Offset_Master_ZENTA_868");
    QCOMPARE(offset->minimum(), -35.0);
    QCOMPARE(offset->decimals(), 1);
    QCOMPARE(child<QPushButton>(window, "pushButton_Configurer_ZENTA_868")->text(), QStringLiteral("Write"));
}

void TestOldZenta868::masterDecode()
{
    // Another tab first: the read makes "Master" current.
    child<QTabWidget>(window, "tabWidget_ZENTA_868")->setCurrentIndex(0);
    attach(masterImage());
    QCOMPARE(formWidget<QStackedWidget>(window, "stackedWidget")->currentWidget(), child(window, "page_ORQ_ZENTA_868"));
    QCOMPARE(child<QTabWidget>(window, "tabWidget_ZENTA_868")->currentIndex(), 1);
    QComboBox *hours = child<QComboBox>(window, "comboBox_heures_releve_Master_ZENTA_868");
    QComboBox *minutes = child<QComboBox>(window, "comboBox_minutes_releve_Master_ZENTA_868");
    // "--" and then 00 to 23, so the index is the hour plus one. The minutes work alike in tens:
    // index 4 is 30. Index 0 means not configured in both boxes.
    QCOMPARE(hours->count(), 25);
    QCOMPARE(hours->currentText(), QStringLiteral("05"));
    QCOMPARE(comboItems(minutes), (QStringList{"--", "00", "10", "20", "30", "40", "50"}));
    QCOMPARE(minutes->currentText(), QStringLiteral("30"));
    QDoubleSpinBox *offset = child<QDoubleSpinBox>(window, "doubleSpinBox_Offset_Master_ZENTA_868");
    // One degree is 373 steps, as 0.3 °C is 111.9. The 37 steps of the image are 0.099 °C, which a
    // box with one decimal shows as 0.1.
    QCOMPARE(offset->value(), 0.1);
    QCOMPARE(offset->maximum(), 0.3);
    QCOMPARE(child<QSpinBox>(window, "spinBox_adressModem_Master_ZENTA_868")->value(), 34);
    QCOMPARE(child<QSpinBox>(window, "spinBox_adressRemote_Master_ZENTA_868")->value(), 12);
    auto *radio = child<Wdradio>(window, "widget_radioParameter_Master_ZENTA_868");
    QCOMPARE(radio->radioCode(), 4);
    QCOMPARE(radio->channel(), 530);
    // The panel receives the addresses as well, though the page shows them in its own boxes.
    QCOMPARE(radio->modemAddress(), 34);
    QCOMPARE(radio->remoteAddress(), 12);
    // Once a master is read the panel's own address boxes are hidden, as they would repeat those
    // of the page. isVisibleTo() asks whether the widget would appear if the panel were shown, so
    // the window can stay hidden during the test.
    QVERIFY(!formWidget(radio, "_spinBoxModem")->isVisibleTo(radio));
    QVERIFY(!formWidget(radio, "_spinBoxRemote")->isVisibleTo(radio));
    QVERIFY(child(window, "frame_Parametres_ZENTA_868")->isVisibleTo(window));
    QVERIFY(child<QPushButton>(window, "pushButton_Configurer_ZENTA_868")->isEnabled());
    // The displays stay hidden until a measurement has been answered; measurement() checks the
    // other half.
    QVERIFY(!child(window, "lcdNumber_Temperature_ZENTA_868")->isVisibleTo(window));
}

void TestOldZenta868::slaveDecode()
{
    QByteArray config = masterImage();
    // The mode alone is changed. The master fields keep their values in the image, so the checks
    // below show that a slave's leftover bytes are not displayed.
    config[10] = 0;
    attach(config);
    QCOMPARE(child<QTabWidget>(window, "tabWidget_ZENTA_868")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(window, "comboBox_heures_releve_Master_ZENTA_868")->currentText(), QStringLiteral("--"));
    QCOMPARE(child<QDoubleSpinBox>(window, "doubleSpinBox_Offset_Master_ZENTA_868")->value(), 0.0);
    QCOMPARE(child<QSpinBox>(window, "spinBox_adressModem_Master_ZENTA_868")->value(), 0);
    auto *radio = child<Wdradio>(window, "widget_radioParameter_Master_ZENTA_868");
    // The channel of a panel that nothing was loaded into, and not the 530 in the image. The
    // panel's address boxes are still visible for the same reason.
    QCOMPARE(radio->channel(), 522);
    QVERIFY(formWidget(radio, "_spinBoxModem")->isVisibleTo(radio));
}

void TestOldZenta868::logoShownOnEnable()
{
    QVERIFY(!formWidget(window, "label_Logo")->isVisibleTo(window));
    attach(masterImage());
    QVERIFY(formWidget(window, "label_Logo")->isVisibleTo(window));
}

void TestOldZenta868::unknownModeKeepsTheTab()
{
    QByteArray config = masterImage();
    // Neither 0 nor 1, so no tab stands for this mode.
    config[10] = char(0x02);
    // Slave is chosen because a fresh page shows Master; a read that wrongly selected the default
    // tab would be noticed.
    child<QTabWidget>(window, "tabWidget_ZENTA_868")->setCurrentIndex(0);
    attach(config);
    QCOMPARE(child<QTabWidget>(window, "tabWidget_ZENTA_868")->currentIndex(), 0);
    // Written back as the device has it while no tab is chosen.
    QCOMPARE(sendWrite().mid(10).toHex(' '), config.mid(10).toHex(' '));
    // A tab chosen: its mode is written.
    child<QTabWidget>(window, "tabWidget_ZENTA_868")->setCurrentIndex(1);
    // The detour over Master is needed: setting the index a tab widget already has emits no
    // change, so the page would not learn of a choice.
    child<QTabWidget>(window, "tabWidget_ZENTA_868")->setCurrentIndex(0);
    // Bytes 10 to 32 are 23 bytes, all zero for a slave: the mode is 0 and the master fields held
    // by the device are dropped.
    QCOMPARE(sendWrite().mid(10).toHex(' '), QByteArray(23, '\0').toHex(' '));
}

// Both 868 MHz sensors share the image and the two tabs: a mode no tab shows goes
// back as read, whichever tab an earlier device left in view, until the user
// edits that tab or clicks a tab; then that tab's mode and the edit go out, and
// every field the user did not touch as this device holds it, not as a fresh
// page or the earlier device showed it.
void TestOldZenta868::unshownModeUntilTheTabInViewIsEdited_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("earlier");
    QTest::addColumn<QString>("edit");
    for (const auto &page : {std::make_pair(0x27C, QStringLiteral("ZENTA_868")),
                             std::make_pair(0x2AE, QStringLiteral("PYRA_868"))}) {
        // 3 has the same low bit as the master's 1, yet it must go back as read, just like 2.
        for (int mode : {2, 3}) {
            const QString name = page.second + QStringLiteral(", mode %1, ").arg(mode);
            QTest::newRow(qPrintable(name + "Slave in view, tab clicked")) << page.first << page.second << mode << 0
                                                                         << false << "tab";
            QTest::newRow(qPrintable(name + "Slave in view, Master clicked"))
                << page.first << page.second << mode << 0 << false << "master";
            // Master comes into view in two ways: set directly on the page, or left by a real
            // master read before. The second also leaves foreign values in the controls.
            for (bool earlier : {false, true}) {
                const QString by = earlier ? QStringLiteral("left by an earlier master, ") : QString();
                QTest::newRow(qPrintable(name + "Master in view, " + by + "statement and modem"))
                    << page.first << page.second << mode << 1 << earlier << "statement";
                QTest::newRow(qPrintable(name + "Master in view, " + by + "radio rate"))
                    << page.first << page.second << mode << 1 << earlier << "rate";
            }
        }
    }
}

void TestOldZenta868::unshownModeUntilTheTabInViewIsEdited()
{
    QFETCH(int, productId);
    QFETCH(QString, model);
    QFETCH(int, mode);
    QFETCH(int, tab);
    QFETCH(bool, earlier);
    QFETCH(QString, edit);
    // Builds the object name for the row's model, so one body tests both pages. The temporary byte
    // array lives until the end of the full expression, which covers the lookup. Callers use
    // static_cast, which checks nothing, so the prefix must belong to the class they cast to.
    auto named = [this, &model](const char *prefix) {
        return formWidget(window, (QLatin1String(prefix) + model).toLatin1().constData());
    };
    auto *tabs = static_cast<QTabWidget *>(named("tabWidget_"));
    auto *button = static_cast<QPushButton *>(named("pushButton_Configurer_"));
    auto *result = static_cast<QLabel *>(named("label_Resultat_configurer_"));
    // Any box is answered and counted: none is expected.
    ModalHelper modal;
    // A write leaves its button disabled until the next measurement tick.
    auto writeNow = [this, button] {
        window->pageCycle()->measure();
        return requestSentBy(device, button, OldHidFrame::WriteConfiguration);
    };
    QByteArray config(33, '\0');
    config[10] = char(mode);
    // Bytes 21 to 28 with the values of masterImage(): 30 minutes, 5 hours, 37 steps, channel
    // 0x0212 = 530, code 4, remote 12, modem 34. Eight bytes replace eight, so the image stays 33
    // bytes long.
    config.replace(21, 8, QByteArray::fromHex("1e05251202040c22"));
    if (earlier) {
        // A master with other bytes everywhere leaves its values on the Master tab.
        QByteArray other(33, '\0');
        other[10] = 1;
        // 10 minutes, 7 hours, -20 steps, channel 0x021C = 540, code 2, remote 9, modem 99. If one
        // of these turned up in a later write, the page would have sent what the earlier device
        // left in its controls.
        other.replace(21, 8, QByteArray::fromHex("0a07ec1c02020963"));
        device = plugOldDevice(window, quint16(productId), 4, other);
        QCOMPARE(tabs->currentIndex(), 1);
        delete device;
        device = nullptr;
        // With the device gone, this call makes the window notice the loss. The tab and the values
        // of the earlier master remain on the page for the next device to meet.
        window->Connexion();
        QVERIFY(!window->isConnected());
    } else {
        // As an earlier device left it; the read does not change it.
        tabs->setCurrentIndex(tab);
    }
    device = plugOldDevice(window, quint16(productId), 4, config);
    QCOMPARE(tabs->currentIndex(), tab);

    QByteArray sent = writeNow();
    // Nothing has been edited yet, so the unshown mode and all fields after it must return
    // unchanged, whatever the controls display.
    QCOMPARE(sent.mid(10).toHex(' '), config.mid(10).toHex(' '));
    QCOMPARE(result->text(), QStringLiteral("OK"));

    // What the device holds, with the master mode once the user chose it.
    QByteArray expected = config;
    // The three edits on the Master tab all choose the master mode. The row that clicks Slave
    // replaces the whole expectation below.
    expected[10] = 1;
    if (edit == QLatin1String("tab")) {
        // This tab is already in view, so its index does not change. The click must still count as
        // choosing the mode.
        userClicksTab(tabs, tab);
        // A slave sends only its clock.
        expected = QByteArray(33, '\0');
    } else if (edit == QLatin1String("master")) {
        userClicksTab(tabs, 1);
    } else if (edit == QLatin1String("statement")) {
        // Index 3 is 2 hours and index 4 is 30 minutes. Offset, channel, rate and remote are left
        // alone and must keep the device's values in the report.
        userChooses(static_cast<QComboBox *>(named("comboBox_heures_releve_Master_")), 3);
        userChooses(static_cast<QComboBox *>(named("comboBox_minutes_releve_Master_")), 4);
        userTypes(static_cast<QSpinBox *>(named("spinBox_adressModem_Master_")), QStringLiteral("77"));
        expected[22] = 2;
        expected[21] = 30;
        expected[28] = 77;
    } else {
        auto *radio = static_cast<Wdradio *>(named("widget_radioParameter_Master_"));
        userChooses(formWidget<QComboBox>(radio, "_comboBoxBaudrate"), 5);
        // "38400", and the channel the panel moves to with a new rate.
        const int channel = formWidget<QSpinBox>(radio, "_spinBoxChannel")->value();
        // Outside compatibility mode the code is the index of the rate plus one, so index 5 gives
        // 6.
        expected[26] = 6;
        expected[24] = char(channel & 0xFF);
        expected[25] = char(channel >> 8);
    }
    sent = writeNow();
    QCOMPARE(sent.mid(10).toHex(' '), expected.mid(10).toHex(' '));
    // The statement time is complete in all rows, so a box here would mean that the page judged a
    // value it had failed to load from the device.
    QCOMPARE(modal.count(), 0);
    QCOMPARE(result->text(), QStringLiteral("OK"));
}

void TestOldZenta868::write_data()
{
    // The first six columns are put into the controls and the last five are the bytes expected in
    // the report. The channel has no expected column, since the test asks the panel for it.
    QTest::addColumn<int>("hourIndex");
    QTest::addColumn<int>("minuteIndex");
    QTest::addColumn<double>("offset");
    QTest::addColumn<bool>("compatibility");
    QTest::addColumn<int>("rateIndex");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("modeByte");
    QTest::addColumn<int>("hourByte");
    QTest::addColumn<int>("minuteByte");
    QTest::addColumn<int>("offsetByte");
    QTest::addColumn<int>("codeByte");
    // 0.3 °C is 111.9 steps: rounded, not truncated.
    QTest::newRow("00 h 00, +0.3, 1200") << 1 << 1 << 0.3 << false << 0 << 530 << 0x01 << 0 << 0 << 112 << 1;
    // The last item of each list: hour index 24 is 23 and minute index 6 is 50. -0.3 °C is -111.9
    // steps, rounded to -112 and sent as 144. Rate index 7 gives code 8.
    QTest::newRow("23 h 50, -0.3, 115200") << 24 << 6 << -0.3 << false << 7 << 540 << 0x01 << 23 << 50 << 256 - 112 << 8;
    // Compatibility adds 0x20 to the mode and gives the rate box another list: index 0 means code
    // 10 here and code 1 in the first row. 0.1 °C is 37.3 steps, sent as 37.
    QTest::newRow("compatibility 19200") << 3 << 2 << 0.1 << true << 0 << 7 << 0x21 << 2 << 10 << 37 << 10;
    QTest::newRow("compatibility 9600") << 3 << 2 << -0.1 << true << 1 << 15 << 0x21 << 2 << 10 << 256 - 37 << 11;
}

void TestOldZenta868::write()
{
    QFETCH(int, hourIndex);
    QFETCH(int, minuteIndex);
    QFETCH(double, offset);
    QFETCH(bool, compatibility);
    QFETCH(int, rateIndex);
    QFETCH(int, channel);
    QFETCH(int, modeByte);
    QFETCH(int, hourByte);
    QFETCH(int, minuteByte);
    QFETCH(int, offsetByte);
    QFETCH(int, codeByte);
    attach(masterImage());
    child<QComboBox>(window, "comboBox_heures_releve_Master_ZENTA_868")->setCurrentIndex(hourIndex);
    child<QComboBox>(window, "comboBox_minutes_releve_Master_ZENTA_868")->setCurrentIndex(minuteIndex);
    child<QDoubleSpinBox>(window, "doubleSpinBox_Offset_Master_ZENTA_868")->setValue(offset);
    // Two very different addresses, so an exchange of byte 27 (remote) and byte 28 (modem) cannot
    // go unnoticed.
    child<QSpinBox>(window, "spinBox_adressModem_Master_ZENTA_868")->setValue(240);
    child<QSpinBox>(window, "spinBox_adressRemote_Master_ZENTA_868")->setValue(0);
    auto *radio = child<Wdradio>(window, "widget_radioParameter_Master_ZENTA_868");
    // Compatibility comes before the rate because it changes what a rate index means.
    if (compatibility)
        formWidget<QAbstractButton>(radio, "_checkBoxCompatibility")->click();
    formWidget<QComboBox>(radio, "_comboBoxBaudrate")->setCurrentIndex(rateIndex);
    QSpinBox *channelBox = formWidget<QSpinBox>(radio, "_spinBoxChannel");
    // Set after the rate, because choosing a new rate moves the channel and would overwrite it.
    channelBox->setValue(channel);
    QCOMPARE(radio->radioCode(), codeByte);
    // The panel may correct a channel to one that the rate allows, so the report is compared with
    // what the panel reports and not with the row's number.
    const int sentChannel = radio->channel();

    const QByteArray sent = sendWrite();
    QCOMPARE(sent.size(), 33);
    // Byte 1 is the write command and the rest comes from the fixed clock. The explicit length is
    // needed because the text contains a zero byte, at which a plain string would end.
    QCOMPARE(sent.mid(1, 9), QByteArray("\x01\x23\x00\x31\x12\x23\x06\x58\x59", 9));
    QCOMPARE(byteAt(sent, 10), modeByte);
    QCOMPARE(sent.mid(11, 10), QByteArray(10, '\0'));
    QCOMPARE(byteAt(sent, 21), minuteByte);
    QCOMPARE(byteAt(sent, 22), hourByte);
    QCOMPARE(byteAt(sent, 23), offsetByte);
    QCOMPARE(get16(sent, 24), sentChannel);
    QCOMPARE(byteAt(sent, 26), codeByte);
    QCOMPARE(byteAt(sent, 27), 0);
    QCOMPARE(byteAt(sent, 28), 240);
    QCOMPARE(sent.mid(29), QByteArray(4, '\0'));
    QCOMPARE(child<QLabel>(window, "label_Resultat_configurer_ZENTA_868")->text(), QStringLiteral("OK"));
    // The button returns with the next measurement.
    QVERIFY(!child<QPushButton>(window, "pushButton_Configurer_ZENTA_868")->isEnabled());
    window->pageCycle()->measure();
    QVERIFY(child<QPushButton>(window, "pushButton_Configurer_ZENTA_868")->isEnabled());
}

void TestOldZenta868::slaveWriteSendsOnlyTheClock()
{
    attach(masterImage());
    // Leaving Master for Slave is a choice of mode, so the master fields just read must not be
    // sent.
    child<QTabWidget>(window, "tabWidget_ZENTA_868")->setCurrentIndex(0);
    // A missing period on the master tab does not matter.
    child<QComboBox>(window, "comboBox_heures_releve_Master_ZENTA_868")->setCurrentIndex(0);
    const QByteArray sent = sendWrite();
    QCOMPARE(sent.mid(1, 9), QByteArray("\x01\x23\x00\x31\x12\x23\x06\x58\x59", 9));
    // The device held a full master configuration, yet all bytes after the clock are zero. With
    // Master in view the same missing hour would be refused, as refusal() shows.
    QCOMPARE(sent.mid(10), QByteArray(23, '\0'));
    QCOMPARE(child<QLabel>(window, "label_Resultat_configurer_ZENTA_868")->text(), QStringLiteral("OK"));
}

void TestOldZenta868::readThenWriteChangesNothing_data()
{
    QTest::addColumn<QByteArray>("configuration");
    QTest::newRow("master") << masterImage();
    // Each changed byte is one its control cannot display. Writing back from the controls would
    // silently replace it, so the page has to keep the bytes it read for as long as the field is
    // not edited.
    QByteArray odd = masterImage();
    odd[21] = char(55);    // no minutes item
    odd[22] = char(30);    // no hours item
    // 0x85 is 133, or 133 - 256 = -123 as a signed byte: about -0.33 °C.
    odd[23] = char(0x85);  // -123 steps, beyond -0.3
    odd[27] = char(250);   // beyond the address range
    odd[28] = char(255);
    odd[10] = char(0x21);
    odd[26] = char(9);     // no rate for this code
    put16(odd, 24, 900);   // beyond the channel range
    QTest::newRow("values no control shows") << odd;
    QByteArray compatibility = masterImage();
    compatibility[10] = char(0x21);
    compatibility[26] = char(11);
    put16(compatibility, 24, 3);
    QTest::newRow("compatibility") << compatibility;
    QByteArray zero = masterImage();
    // Midnight is item 1 in both boxes and must not be confused with "--" at item 0.
    zero[21] = 0;
    zero[22] = 0;
    // 111 steps are 0.298 °C, displayed as 0.3. Computed back from the box that would be 112
    // steps, so this row catches a write that derives the byte from the display.
    zero[23] = char(0x6F);
    QTest::newRow("00 h 00, 111 steps") << zero;
}

void TestOldZenta868::readThenWriteChangesNothing()
{
    QFETCH(QByteArray, configuration);
    attach(configuration);
    const QByteArray sent = sendWrite();
    QCOMPARE(sent.mid(10, 23).toHex(' '), configuration.mid(10).toHex(' '));
    QCOMPARE(child<QLabel>(window, "label_Resultat_configurer_ZENTA_868")->text(), QStringLiteral("OK"));
}

void TestOldZenta868::refusal_data()
{
    // Index 0 is the "--" item. The other index is a valid time, except in the last row, which
    // fixes the order of the two lines in the message.
    QTest::addColumn<int>("hourIndex");
    QTest::addColumn<int>("minuteIndex");
    QTest::addColumn<QString>("lines");
    const QString hours = QStringLiteral("\tChamp heure de relevé non configuré.\n");
    const QString minutes = QStringLiteral("\tChamp minutes de relevé non configuré.\n");
    QTest::newRow("hours") << 0 << 1 << hours;
    QTest::newRow("minutes") << 1 << 0 << minutes;
    QTest::newRow("both, hours first") << 0 << 0 << hours + minutes;
}

void TestOldZenta868::refusal()
{
    QFETCH(int, hourIndex);
    QFETCH(int, minuteIndex);
    QFETCH(QString, lines);
    attach(masterImage());
    child<QComboBox>(window, "comboBox_heures_releve_Master_ZENTA_868")->setCurrentIndex(hourIndex);
    child<QComboBox>(window, "comboBox_minutes_releve_Master_ZENTA_868")->setCurrentIndex(minuteIndex);
    // Must exist before the click: it answers the message box, whose modal loop would otherwise
    // hold up the test.
    ModalHelper modal;
    QVERIFY(sendWrite().isEmpty());
    QCOMPARE(modal.count(), 1);
    QCOMPARE(modal.last().title, QStringLiteral("Configuration invalide"));
    QCOMPARE(modal.last().text,
             QStringLiteral("INVALID CONFIGURATION.\n\n"
                            "At least one time field of a temperature sending is not configured :\n\n")
                 + lines
                 + QStringLiteral("\nPour continuer, cliquez sur \"OK\", entrez une configuration valide\n"
                                  "et cliquez à nouveau sur \"Configurer\"\n"));
    // The page stopped the write before the device was asked, so the result stays empty. "Echec"
    // is for a write that was sent and failed, see refusedWrite().
    QCOMPARE(child<QLabel>(window, "label_Resultat_configurer_ZENTA_868")->text(), QString());
}

void TestOldZenta868::refusedWrite()
{
    attach(masterImage());
    // A non-zero acknowledgement makes the device refuse the write. The report itself still goes
    // out, so sendWrite() returns it.
    device->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
    child<QDoubleSpinBox>(window, "doubleSpinBox_Offset_Master_ZENTA_868")->setValue(-0.2);
    child<QComboBox>(window, "comboBox_heures_releve_Master_ZENTA_868")->setCurrentIndex(7);
    QVERIFY(!sendWrite().isEmpty());
    QCOMPARE(child<QLabel>(window, "label_Resultat_configurer_ZENTA_868")->text(), QStringLiteral("Echec"));
    // After a failed write the user's edits must survive, so that another press can send them;
    // reloading the old values would lose them.
    QCOMPARE(child<QDoubleSpinBox>(window, "doubleSpinBox_Offset_Master_ZENTA_868")->value(), -0.2);
    QCOMPARE(child<QComboBox>(window, "comboBox_heures_releve_Master_ZENTA_868")->currentIndex(), 7);
    QCOMPARE(child<QTabWidget>(window, "tabWidget_ZENTA_868")->currentIndex(), 1);
}

void TestOldZenta868::silentDevice()
{
    // attach() does not fit here: the device has to be silent before Connexion(), and attach()
    // also insists on a connection.
    device = new OldGenHidDevice(0x27C, 4);
    device->setConfiguration(masterImage());
    device->setSilent(true);
    window->Connexion();
    // Nothing read is shown as the device's.
    QCOMPARE(child<QSpinBox>(window, "spinBox_adressModem_Master_ZENTA_868")->value(), 0);
    QCOMPARE(child<QComboBox>(window, "comboBox_heures_releve_Master_ZENTA_868")->currentIndex(), 0);
    QVERIFY(!window->statusBar()->currentMessage().isEmpty());
    // A silent measurement changes no display; a silent write is a failure.
    window->pageCycle()->measure();
    QVERIFY(!child(window, "lcdNumber_Temperature_ZENTA_868")->isVisibleTo(window));
    QVERIFY(!child(window, "lcdNumber_Humidity_ZENTA_868")->isVisibleTo(window));
    window->pageCycle()->setClock([] { return QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)); });
    // A slave write ignores the statement time. With Master in view the empty hour and minute
    // would be refused too, and the box counted below could come from that.
    child<QTabWidget>(window, "tabWidget_ZENTA_868")->setCurrentIndex(0);
    // Not read: no configuration is written, and a box says why.
    ModalHelper modal;
    QVERIFY(sendWrite(false).isEmpty());
    QCOMPARE(modal.count(), 1);
    QVERIFY(child<QLabel>(window, "label_Resultat_configurer_ZENTA_868")->text() != QLatin1String("OK"));
}

void TestOldZenta868::measurement_data()
{
    QTest::addColumn<int>("temperatureCode");
    QTest::addColumn<int>("humidityCode");
    QTest::addColumn<double>("temperature");
    QTest::addColumn<int>("temperatureDigits");
    QTest::addColumn<double>("humidity");
    QTest::addColumn<int>("humidityDigits");
    // The humidity rows lie on one line, 125 %RH over 65536 codes less 6: 32768 gives 62.5 - 6 =
    // 56.5, and 3146 gives 6.0 - 6 = 0.0. The full code gives 119.0, which is shown as it is and
    // not cut at 100.
    QTest::newRow("23.44 °C, 56.5 %RH") << 26214 << 32768 << 23.44 << 5 << 56.5 << 5;
    QTest::newRow("5.0 °C") << 19338 << 3146 << 5.0 << 4 << 0.0 << 4;
    QTest::newRow("-5.2 °C") << 15534 << 65535 << -5.2 << 5 << 119.0 << 5;
}

void TestOldZenta868::measurement()
{
    QFETCH(int, temperatureCode);
    QFETCH(int, humidityCode);
    QFETCH(double, temperature);
    QFETCH(int, temperatureDigits);
    QFETCH(double, humidity);
    QFETCH(int, humidityDigits);
    attach(masterImage());
    QByteArray answer(33, '\0');
    // The answer carries the temperature code at bytes 2 and 3 and the humidity code at 4 and 5,
    // low byte first: 19338 is 0x4B8A, stored as 0x8A, 0x4B.
    put16(answer, 2, temperatureCode);
    put16(answer, 4, humidityCode);
    device->setMeasurement(answer);
    window->pageCycle()->measure();
    QLCDNumber *t = child<QLCDNumber>(window, "lcdNumber_Temperature_ZENTA_868");
    QLCDNumber *rh = child<QLCDNumber>(window, "lcdNumber_Humidity_ZENTA_868");
    // The displays and their unit labels appear together with the first answered measurement.
    for (const char *name : {"lcdNumber_Temperature_ZENTA_868", "lcdNumber_Humidity_ZENTA_868",
                             "label_Temperature_ZENTA_868", "label_Humidity_ZENTA_868"})
        QVERIFY2(child(window, name)->isVisibleTo(window), name);
    QCOMPARE(t->digitCount(), temperatureDigits);
    QCOMPARE(rh->digitCount(), humidityDigits);
    // The display holds a rounded number, so the comparison allows for the digits it drops.
    QVERIFY2(qAbs(t->value() - temperature) < 0.01, qPrintable(QString::number(t->value())));
    QVERIFY2(qAbs(rh->value() - humidity) < 0.1, qPrintable(QString::number(rh->value())));
    QCOMPARE(int(device->requests().last().at(1)), int(OldHidFrame::ReadMeasurement));
}

void TestOldZenta868::formInFrench_data()
{
    // Each row checks one label. The last row proves that a text without a translation comes
    // through unchanged.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("title") << "label_ZENTA_868_Title" << QStringLiteral("Velto Orbiq\nTempérature et humidité 868");
    QTest::newRow("modem") << "label_adressModem_Master_ZENTA_868" << QStringLiteral("Adr. modem");
    QTest::newRow("remote") << "label_adressRemote_Master_ZENTA_868" << QStringLiteral("Adr. distante");
    QTest::newRow("offset") << "label_Offset_Master_ZENTA_868" << QStringLiteral("Décalage");
    QTest::newRow("untranslated") << "label_Humidity_ZENTA_868" << QStringLiteral("%RH");
}

void TestOldZenta868::formInFrench()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    // Declared before the window, so it is destroyed after it.
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    QCoreApplication::installTranslator(&french);
    MainWindowOld translated;
    // Removed as soon as the window is built: the texts checked below were therefore set during
    // construction, and later tests get their windows untranslated.
    QCoreApplication::removeTranslator(&french);
    QCOMPARE(formWidget<QLabel>(&translated, label.toLatin1().constData())->text(), text);
    auto *tabs = formWidget<QTabWidget>(&translated, "tabWidget_ZENTA_868");
    QCOMPARE(tabs->tabText(0), QStringLiteral("Secondaire"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Primaire"));
}

// A value its box cannot show goes back as read until edited; once an edit was
// written the device holds it, and the box edited back writes what it shows,
// as a page that read the first write does.
void TestOldZenta868::editedBackAfterWrite_data()
{
    // The name of the box, the index of its byte in the image, and a byte value the box cannot
    // show.
    QTest::addColumn<QByteArray>("spin");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("value");
    // The key that moves the box off the end it stops the value at, and back.
    QTest::addColumn<int>("away");
    QTest::addColumn<int>("back");
    // 250 is above the box's range, so the box stops at its upper end; Down leaves that end and Up
    // returns to it.
    QTest::newRow("modem") << QByteArray("spinBox_adressModem_Master_ZENTA_868") << 28 << 250 << int(Qt::Key_Down)
                           << int(Qt::Key_Up);
    QTest::newRow("remote") << QByteArray("spinBox_adressRemote_Master_ZENTA_868") << 27 << 255 << int(Qt::Key_Down)
                            << int(Qt::Key_Up);
    // 0x80 is -128 steps, about -0.34 °C and below the lowest offset shown, so here Up leaves the
    // end and Down returns.
    QTest::newRow("offset") << QByteArray("doubleSpinBox_Offset_Master_ZENTA_868") << 23 << 0x80 << int(Qt::Key_Up)
                            << int(Qt::Key_Down);
}

void TestOldZenta868::editedBackAfterWrite()
{
    QFETCH(QByteArray, spin);
    QFETCH(int, at);
    QFETCH(int, value);
    QFETCH(int, away);
    QFETCH(int, back);
    QByteArray configuration = masterImage();
    configuration[at] = char(value);
    attach(configuration);
    // The common base of QSpinBox and QDoubleSpinBox, enough for text() and key presses, so one
    // body serves all rows.
    auto *box = child<QAbstractSpinBox>(window, spin.constData());
    const QString shown = box->text();
    QTest::keyClick(box, Qt::Key(away));
    QVERIFY(box->text() != shown);
    const QByteArray first = sendWrite();
    QVERIFY(!first.isEmpty());
    QTest::keyClick(box, Qt::Key(back));
    QCOMPARE(box->text(), shown);
    const QByteArray second = sendWrite();
    QByteArray written = first;
    // Turns the sent report back into an image: the command byte is cleared, as it is zero in
    // masterImage().
    written[1] = 0;
    // The second half repeats the step on a page that has read the first write. Connexion()
    // without a device lets the window notice the unplugging before the new one is attached.
    delete device;
    device = nullptr;
    window->Connexion();
    attach(written);
    QTest::keyClick(box, Qt::Key(back));
    QCOMPARE(box->text(), shown);
    // Both routes display the same text, so they must send the same byte.
    QCOMPARE(byteAt(second, at), byteAt(sendWrite(), at));
    // The original byte, 250 for example, was replaced on the device by the first write. Sending
    // it again would mean the page still trusted its first read.
    QVERIFY(byteAt(second, at) != value);
}

// The channel stepped, written and stepped back sends what a page that read the
// first write sends after the same step back.
void TestOldZenta868::channelSteppedBackAfterWrite_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("stepped"); // after Up
    QTest::addColumn<int>("back"); // after Down
    QTest::newRow("9600 at 522") << 4 << 522 << 524 << 522;
    // 19200 moves in steps of 3 and 523 is not among its channels, so 525 is shown. Up gives 528
    // and Down 525; the 523 first read must not come back.
    QTest::newRow("19200 at 523, shown 525") << 5 << 523 << 528 << 525;
    QTest::newRow("115200 at 522") << 8 << 522 << 540 << 522;
}

void TestOldZenta868::channelSteppedBackAfterWrite()
{
    QFETCH(int, code);
    QFETCH(int, channel);
    QFETCH(int, stepped);
    QFETCH(int, back);
    QByteArray configuration = masterImage();
    configuration[26] = char(code);
    put16(configuration, 24, channel);
    attach(configuration);
    auto *panel = child(window, "widget_radioParameter_Master_ZENTA_868");
    auto *box = formWidget<QSpinBox>(panel, "_spinBoxChannel");
    QTest::keyClick(box, Qt::Key_Up);
    const QByteArray first = sendWrite();
    // The step has to be in the first report, or the step back would be compared with a device
    // that never received it.
    QCOMPARE(get16(first, 24), stepped);
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(get16(sendWrite(), 24), back);
    QByteArray written = first;
    written[1] = 0;
    delete device;
    device = nullptr;
    window->Connexion();
    attach(written);
    // The page that read the first write starts from the stepped channel, so one Down is the same
    // movement as on the page that wrote it.
    QCOMPARE(box->value(), stepped);
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->value(), back);
    QCOMPARE(get16(sendWrite(), 24), back);
}

// A channel typed and not yet entered when the user clicks Write (a click on that button
// leaves the focus in the field): the write sends what ending the edit makes of it, a
// channel the rate may use, as Enter would.
void TestOldZenta868::writeTakesTypedChannel_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("written");
    // The typed numbers are not channels of their rate. Ending the edit moves them to one that is,
    // up in the first three rows and down in the last, from 512 to 511.
    QTest::newRow("115200, 10 typed after 522") << 8 << 522 << "10" << 24;
    QTest::newRow("115200, 100 typed after 540") << 8 << 540 << "100" << 104;
    QTest::newRow("9600, 101 typed after 530") << 4 << 530 << "101" << 102;
    QTest::newRow("1200, 512 typed after 100") << 1 << 100 << "512" << 511;
}

void TestOldZenta868::writeTakesTypedChannel()
{
    QFETCH(int, code);
    QFETCH(int, channel);
    QFETCH(QString, typed);
    QFETCH(int, written);
    QByteArray configuration = masterImage();
    configuration[26] = char(code);
    put16(configuration, 24, channel);
    attach(configuration);
    // Keyboard focus needs a shown and active window, unlike in the other tests, which work on a
    // hidden one.
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto *panel = child(window, "widget_radioParameter_Master_ZENTA_868");
    auto *box = formWidget<QSpinBox>(panel, "_spinBoxChannel");
    QCOMPARE(box->value(), channel);
    box->setFocus(Qt::MouseFocusReason);
    // Selects the old channel so that the typed digits replace it; otherwise "10" would be
    // inserted into "522".
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, typed);
    // A spin box follows the keyboard by default, so value() is already the raw typed number. The
    // correction to a usable channel comes when the edit ends.
    QCOMPARE(box->value(), typed.toInt());
    // A real mouse event is needed: the focus stays in the channel box, so the write itself has to
    // end the edit before it reads the panel.
    const QByteArray sent = sendWrite(true, true);
    QVERIFY(!sent.isEmpty());
    QCOMPARE(get16(sent, 24), written);
    // The box must show the channel that was sent, not the number typed.
    QCOMPARE(box->value(), written);
    // A positive power limit confirms independently of the table that the written channel can be
    // used at this rate.
    QVERIFY(Wdradio::maxPowerDbm(written, code) > 0);
}

// Supplies main() with an application object and runs the private slots. The generated file
// included after it is needed because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(TestOldZenta868)
#include "tst_oldzenta868.moc"
