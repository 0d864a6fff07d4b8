/*
 * Drives the old main window against a simulated HID device and checks both directions of the
 * configuration exchange. A test plugs in a device holding a 25-byte image, lets the page show it,
 * changes widgets as a user would, presses Write or Default, and compares the bytes the device
 * received. Global data rows repeat the whole suite for each model, and the model's suffix selects
 * the page's widgets. The window and the device are shared members, renewed or released around
 * each test, so a test must attach a device before it can expect a write. Most byte checks use
 * offsets into the same image layout that is sent to the device.
 */
#include <QtTest>

#include <QComboBox>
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
#include "legacy/OldPageCycle.h"
#include "legacy/radio/Wdlora.h"
#include "legacy/radio/Wdradio.h"
#include "support/FakeHidBus.h"
#include "support/ModalHelper.h"
#include "support/OldGenHidDevice.h"

// The digital input/output pages: PULSX_PS_r20 (0x390, 868 MHz radio) and its
// LoRa twin ORQ_PULSIO_LoRa (0x344), three reports each. Every test runs for
// both models.
class TestOldDigitalIo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data();
    void init();
    void cleanup();
    void form();
    void decode_data();
    void decode();
    void edgeButtons();
    void minuteTexts_data();
    void minuteTexts();
    void mirrorRole();
    void mirrorAddressComingIntoView_data();
    void mirrorAddressComingIntoView();
    void write_data();
    void write();
    void readThenWriteChangesNothing_data();
    void readThenWriteChangesNothing();
    void rateWithoutEntry_data();
    void rateWithoutEntry();
    void refusal_data();
    void refusal();
    void mirrorRates_data();
    void mirrorRates();
    void refusedWrite();
    void restore();
    void restoreRefused_data();
    void restoreRefused();
    void restoreEndsWhatWasRead_data();
    void restoreEndsWhatWasRead();
    void writeEndsWhatWasRead();
    void editedBackAfterWrite_data();
    void editedBackAfterWrite();
    void periodEditedBackAfterWrite();
    void mirrorRoleBackAfterWrite_data();
    void mirrorRoleBackAfterWrite();
    void otherTabAfterAnotherDevice_data();
    void otherTabAfterAnotherDevice();
    void mirrorTabAfterAnotherDevice();
    void progressDuringExchanges();
    void silentDevice();
    void formInFrench();

private:
    // Finds a widget of the page under test by the fixed part of its object name. The current
    // model's suffix is appended, so "tabWidget_" becomes "tabWidget_PULSX_PS_r20" on one global
    // row and "tabWidget_ORQ_PULSIO_LoRa" on the other. It relies on the global row, so it can be
    // used only while a test, its init or its cleanup is running.
    template<class T = QWidget>
    T *w(const char *prefix) const
    {
        QFETCH_GLOBAL(QString, suffix);
        return formWidget<T>(window, (QLatin1String(prefix) + suffix).toLatin1().constData());
    }
    bool lora() const
    {
        QFETCH_GLOBAL(bool, isLora);
        return isLora;
    }
    void attach(const QByteArray &configuration);
    QByteArray sendWrite();
    void loadPanel(const char *prefix, int code, int channel);
    int panelCode(const char *prefix) const;
    int panelChannel(const char *prefix) const;
    QString resultText() const { return w<QLabel>("label_Resultat_configurer_")->text(); }

    // Test functions named here are handed to the window keeper by their exact slot names. These
    // are plain strings, so renaming a slot without changing this list goes unnoticed by the
    // compiler.
    OldWindowRows rows{{"decode", "minuteTexts", "readThenWriteChangesNothing", "refusal", "mirrorRates",
                        "editedBackAfterWrite"}};
    // An alias of the keeper's pointer, not a copy: when the keeper changes its window, the tests
    // see the new one at once. It must stay declared after rows, since members are initialised in
    // declaration order.
    MainWindowOld *&window = rows.window;
    // Owned by the test class. It is null between tests; cleanup deletes it, and a test that
    // unplugs a device itself must set it back to null so that cleanup does not delete it twice.
    OldGenHidDevice *device = nullptr;
};

// Reads one byte as 0 to 255. Plain char may be signed, and without the quint8 cast a byte such as
// 0xDD would come out as -35 and fail every comparison with a positive number.
static int byteAt(const QByteArray &image, int at)
{
    return quint8(image.at(at));
}

// Joins two bytes, low byte first, as image() stores the channel. Channel 600 is held as 0x58 then
// 0x02, and 0x58 | (0x02 << 8) gives 600 again.
static int get16(const QByteArray &image, int at)
{
    return byteAt(image, at) | (byteAt(image, at + 1) << 8);
}

// A configuration image: mode, input byte, minutes, hours, channel, rate, remote, modem, time-out.
static QByteArray image(int mode, int inputs, int minutes, int hours, int channel, int code, int remote, int modem,
                        int timeout)
{
    // The fields sit at bytes 10 to 19, and the ten bytes before them and the five after stay
    // zero. The channel takes two bytes: 523 becomes 0x0B at byte 14 and 0x02 at byte 15. The
    // input byte holds one input per half, input 1 in the low half: bit 0 enables it, bit 1 makes
    // it a counter, bits 2 and 3 are the edge code. So 0x9B is input 1 as an enabled counter with
    // edge 2, and input 2 as an enabled digital input with edge 2.
    QByteArray out(25, '\0');
    out[10] = char(mode);
    out[11] = char(inputs);
    out[12] = char(minutes);
    out[13] = char(hours);
    out[14] = char(channel & 0xFF);
    out[15] = char(channel >> 8);
    out[16] = char(code);
    out[17] = char(remote);
    out[18] = char(modem);
    out[19] = char(timeout);
    return out;
}

void TestOldDigitalIo::initTestCase_data()
{
    // These columns are global, so each test function runs once per row here, multiplied by its
    // own rows. The helpers read them with QFETCH_GLOBAL, which needs the column names and types
    // to match exactly.
    QTest::addColumn<int>("productId");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("isLora");
    QTest::newRow("PULSX_PS_r20") << 0x390 << QStringLiteral("PULSX_PS_r20") << false;
    QTest::newRow("ORQ_PULSIO_LoRa") << 0x344 << QStringLiteral("ORQ_PULSIO_LoRa") << true;
}

void TestOldDigitalIo::init()
{
    // The bus counters are cleared before the window is started, so that the handle count checked
    // in cleanup belongs to this test alone.
    FakeHidBus::resetCounters();
    rows.start();
}

void TestOldDigitalIo::cleanup()
{
    // The device goes first, then the keeper ends its row, and only then is the handle count read.
    // With this order a handle still open at the end of a test fails that test instead of
    // disturbing the next one.
    delete device;
    device = nullptr;
    rows.end();
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

// Plugs a device of the current model holding the given image and checks that the window connected
// to it. By the time it returns the page has loaded the image, which is why callers look at
// widgets straight away. A failed QVERIFY returns from this helper only, though the test is still
// recorded as failed.
void TestOldDigitalIo::attach(const QByteArray &configuration)
{
    QFETCH_GLOBAL(int, productId);
    device = plugOldDevice(window, quint16(productId), 3, configuration);
    QVERIFY(window->isConnected());
}

// Presses Write and returns the configuration request the device received. The result is empty
// when the press sent no such request, which the refusal tests use as their proof that nothing
// went out. The call returns once the exchange is over, so the result label can be checked next.
QByteArray TestOldDigitalIo::sendWrite()
{
    return requestSentBy(device, w<QPushButton>("pushButton_Configurer_"), OldHidFrame::WriteConfiguration);
}

// Sets rate and channel directly on a radio panel. The two models use different panel classes with
// the same call, so the cast has to follow the model. The panel may move the channel into the
// range of the rate, so tests compare with panelChannel() and not with the number they passed.
void TestOldDigitalIo::loadPanel(const char *prefix, int code, int channel)
{
    if (lora())
        w<Wdlora>(prefix)->setParameters(code, channel, 0, 0);
    else
        w<Wdradio>(prefix)->setParameters(code, channel, 0, 0);
}

// The rate as it is expected in byte 16: the LoRa panel gives its list index, the 868 MHz panel
// its radio code. Both are compared with the byte sent without further conversion.
int TestOldDigitalIo::panelCode(const char *prefix) const
{
    return lora() ? w<Wdlora>(prefix)->baudrateIndex() : w<Wdradio>(prefix)->radioCode();
}

int TestOldDigitalIo::panelChannel(const char *prefix) const
{
    return lora() ? w<Wdlora>(prefix)->channel() : w<Wdradio>(prefix)->channel();
}

// Checks the page as it stands before any device is attached: the tab, the texts and the pictures
// that come from the form itself. A change in the form's starting values shows up here first,
// before the tests that build on a read.
void TestOldDigitalIo::form()
{
    auto *tabs = w<QTabWidget>("tabWidget_");
    QCOMPARE(tabs->currentIndex(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Slave"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Master"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("Mirror"));
    for (const char *input : {"1", "2"}) {
        const QByteArray n(input);
        auto *group = w<QGroupBox>(("groupBox_Entree" + n + "_Master_").constData());
        QVERIFY(group->isCheckable() && group->isChecked());
        QVERIFY(w<QRadioButton>(("radioButton_Entree_numerique" + n + "_Master_").constData())->isChecked());
        QVERIFY(!w<QRadioButton>(("radioButton_Compteur" + n + "_Master_").constData())->isChecked());
        auto *count = w<QLabel>(("label_index_compteur" + n + "_Master_").constData());
        QCOMPARE(count->text(), QStringLiteral("0000000000"));
        QCOMPARE(count->toolTip(), QStringLiteral("Last stored value"));
    }
    // The two edge buttons start with different pictures in the form. This holds only until the
    // page is enabled, which puts both at edge 1, as edgeButtons and silentDevice check.
    QCOMPARE(edgeShown(w<QPushButton>("pushButton_Front_entree_numerique1_Master_")), 3);
    QCOMPARE(edgeShown(w<QPushButton>("pushButton_Front_entree_numerique2_Master_")), 1);
    for (int code : {1, 2, 3})
        QVERIFY(!QImage(edgePictureFile(code)).isNull());
    // The lists are empty in the form and are filled by the page when it is enabled. The hour list
    // then has 26 items and the role list two, so an entry added to the form would appear on top
    // of those.
    for (const char *combo : {"comboBox_heures_releve_compteur_Master_", "comboBox_minutes_releve_compteur_Master_",
                              "comboBox_operatingMode_Mirror_"})
        QCOMPARE(w<QComboBox>(combo)->count(), 0);
    for (const char *panel : {"widget_radioParameter_Slave_", "widget_radioParameter_Master_",
                              "widget_radioParameter_Mirror_"}) {
        // Fetched as a plain QWidget and then cast, so that a panel of the wrong class fails the
        // check on the cast itself.
        QWidget *radio = w(panel);
        QVERIFY(lora() ? qobject_cast<Wdlora *>(radio) != nullptr : qobject_cast<Wdradio *>(radio) != nullptr);
    }
    QCOMPARE(w<QPushButton>("pushButton_Configurer_")->text(), QStringLiteral("Write"));
    QCOMPARE(w<QPushButton>("pushButton_DefaultConfiguration_")->text(), QStringLiteral("Default"));
    QFETCH_GLOBAL(QString, suffix);
    const QString title = formWidget<QLabel>(window, ("label_" + suffix + "_Title").toLatin1().constData())->text();
    QCOMPARE(title, lora() ? QStringLiteral("Velto Orbiq\nDigital input and output LoRa")
                           : QStringLiteral("Velto Orbiq\nDigital input and output"));
    // The white frame with its idle bar: beside the stack, or low in the Slave tab,
    // whole inside it, its bar (which nothing drives) hidden.
    auto *frame = formWidget(window, ("frame_Configurer_" + suffix).toLatin1().constData());
    // The bar is searched inside the frame and not in the window, which also proves that it is the
    // frame's child.
    auto *bar = formWidget<QProgressBar>(frame, ("progressBar_Configurer_Slave_" + suffix).toLatin1().constData());
    if (lora()) {
        QWidget *tab = formWidget(window, "tab_ModbusSlave_2");
        QCOMPARE(bar->mapTo(tab, QPoint(0, 0)).y(), 236);
        QCOMPARE(frame->geometry(), QRect(0, 230, 597, 23));
        QVERIFY(bar->isHidden());
    }
    // Nothing is connected yet, so the frame must not show on either model. isVisibleTo() asks
    // whether it would show if the window were shown, so the check does not need a window on
    // screen.
    QVERIFY(!frame->isVisibleTo(window));
    if (lora()) {
        // Both address pairs of the Mirror tab share one place until the page hides one.
        QCOMPARE(w("spinBox_adressModem_Mirror_")->geometry(), w("spinBox_adressRemote_Mirror_")->geometry());
    }
}

void TestOldDigitalIo::decode_data()
{
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("hourText");
    QTest::addColumn<QString>("minuteText");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QStringList>("spins");   // spin box prefix=value
    QTest::addColumn<int>("inputs");          // -1: master inputs not read
    QTest::addColumn<int>("role");
    // Hour 0 and minute 0 read as "00" and "--", because the minute list never offers "00" at hour
    // 00. The slave tab is the one loaded, so the master's input controls are left out of the
    // check with -1.
    QTest::newRow("slave") << image(0, 0xDD, 0, 0, 12, 3, 9, 17, 4) << 0 << "00" << "--"
                           << "widget_radioParameter_Slave_"
                           << QStringList{"spinBox_adressModem_Slave_=17", "spinBox_TimeOut_Slave_=4"} << -1 << 0;
    QTest::newRow("master, counters and edges") << image(1, 0x9B, 30, 5, 12, 3, 9, 17, 4) << 1 << "05" << "30"
                                                << "widget_radioParameter_Master_"
                                                << QStringList{"spinBox_adressModem_Master_=17",
                                                               "spinBox_adressRemote_Master_=9",
                                                               "spinBox_TimeOut_Master_=4"}
                                                << 0x9B << 0;
    // At hour 24 the list leaves only "00" as a usable minute, so the 50 that was read shows as
    // "--". The input byte 0x01 enables input 1 as a digital input with edge code 0 and leaves
    // input 2 off.
    QTest::newRow("master, input 1 only, no edge") << image(1, 0x01, 50, 24, 12, 3, 9, 17, 10) << 1 << "24" << "--"
                                                   << "widget_radioParameter_Master_"
                                                   << QStringList{"spinBox_TimeOut_Master_=10"} << 0x01 << 0;
    QTest::newRow("master, minutes 35 shown as 30") << image(1, 0xDD, 35, 1, 12, 3, 9, 17, 10) << 1 << "01" << "30"
                                                    << "widget_radioParameter_Master_" << QStringList{} << 0xDD << 0;
    // The image holds remote address 9, yet the remote box shows 0: in this role the box is hidden
    // and does not take the byte. The next row is the mirrored case, with modem 17 in the image
    // and 0 in the modem box.
    QTest::newRow("slave mirror") << image(2, 0, 0, 0, 12, 3, 9, 17, 4) << 2 << "00" << "--"
                                  << "widget_radioParameter_Mirror_"
                                  << QStringList{"spinBox_adressModem_Mirror_=17", "spinBox_adressRemote_Mirror_=0",
                                                 "spinBox_TimeOut_Mirror_=4"}
                                  << -1 << 0;
    QTest::newRow("master mirror") << image(3, 0, 0, 0, 12, 3, 9, 17, 4) << 2 << "00" << "--"
                                   << "widget_radioParameter_Mirror_"
                                   << QStringList{"spinBox_adressModem_Mirror_=0", "spinBox_adressRemote_Mirror_=9"}
                                   << -1 << 1;
}

void TestOldDigitalIo::decode()
{
    QFETCH(QByteArray, configuration);
    QFETCH(int, tab);
    QFETCH(QString, hourText);
    QFETCH(QString, minuteText);
    QFETCH(QString, panel);
    QFETCH(QStringList, spins);
    QFETCH(int, inputs);
    QFETCH(int, role);
    // Starts from a tab other than the expected one, so that the check on the current tab proves
    // the read selected it. For tab 0 the start is 1, for tabs 1 and 2 it is 0.
    w<QTabWidget>("tabWidget_")->setCurrentIndex(tab == 0 ? 1 : 0);
    attach(configuration);
    QCOMPARE(formWidget<QStackedWidget>(window, "stackedWidget")->currentWidget(), w("page_"));
    // Byte 1 of a request is its command. The first thing the page asks of a new device must be
    // its configuration, before any other request.
    QCOMPARE(int(device->requests().first().at(1)), int(OldHidFrame::ReadConfiguration));
    QCOMPARE(w<QTabWidget>("tabWidget_")->currentIndex(), tab);
    QVERIFY(w("tabWidget_")->isVisibleTo(window));
    QFETCH_GLOBAL(QString, suffix);
    // Shown again (the LoRa page's lies in the Slave tab).
    QVERIFY(!formWidget(window, ("frame_Configurer_" + suffix).toLatin1().constData())->isHidden());
    QVERIFY(formWidget(window, "label_Logo")->isVisibleTo(window));
    QCOMPARE(w<QComboBox>("comboBox_heures_releve_compteur_Master_")->currentText(), hourText);
    QCOMPARE(w<QComboBox>("comboBox_minutes_releve_compteur_Master_")->currentText(), minuteText);
    const QByteArray panelName = panel.toLatin1();
    // Every row uses rate 3 and channel 12, which both panels can show unchanged, so one pair of
    // numbers serves both models. Rates and channels outside a panel's range have their own tests.
    QCOMPARE(panelCode(panelName.constData()), 3);
    QCOMPARE(panelChannel(panelName.constData()), 12);
    QWidget *radio = w(panelName.constData());
    // The panel carries address boxes of its own, which must stay hidden here because the page has
    // separate ones per tab. If both were visible the user would see two boxes for one value.
    QVERIFY(!formWidget(radio, "_spinBoxModem")->isVisibleTo(radio));
    QVERIFY(!formWidget(radio, "_spinBoxRemote")->isVisibleTo(radio));
    for (const QString &spin : spins) {
        const QStringList pair = spin.split('=');
        QCOMPARE(w<QSpinBox>(pair.at(0).toLatin1().constData())->value(), pair.at(1).toInt());
    }
    QCOMPARE(w<QComboBox>("comboBox_operatingMode_Mirror_")->currentIndex(), role);
    QCOMPARE(comboItems(w<QComboBox>("comboBox_operatingMode_Mirror_")),
             (QStringList{"Slave mirror", "Master mirror"}));
    // Only the address that belongs to the chosen role is visible. The check is limited to the
    // Mirror tab, since the widgets of a tab that is not current are hidden anyway.
    if (tab == 2) {
        QCOMPARE(w("spinBox_adressModem_Mirror_")->isVisibleTo(window), role == 0);
        QCOMPARE(w("label_adressModem_Mirror_")->isVisibleTo(window), role == 0);
        QCOMPARE(w("spinBox_adressRemote_Mirror_")->isVisibleTo(window), role == 1);
        QCOMPARE(w("label_adressRemote_Mirror_")->isVisibleTo(window), role == 1);
    }
    if (inputs >= 0) {
        for (int n : {1, 2}) {
            // Takes the half of the input byte that belongs to this input. With 0x9B input 1 gets
            // 0xB: enabled, counter, edge 2, so its edge button is hidden but still holds picture
            // 2. Input 2 gets 0x9: enabled, digital, edge 2, with the button visible.
            const int bits = n == 1 ? inputs & 0x0F : inputs >> 4;
            const QByteArray i = QByteArray::number(n);
            auto *group = w<QGroupBox>(("groupBox_Entree" + i + "_Master_").constData());
            auto *digital = w<QRadioButton>(("radioButton_Entree_numerique" + i + "_Master_").constData());
            auto *counter = w<QRadioButton>(("radioButton_Compteur" + i + "_Master_").constData());
            auto *edge = w<QPushButton>(("pushButton_Front_entree_numerique" + i + "_Master_").constData());
            QCOMPARE(group->isChecked(), bool(bits & 1));
            QCOMPARE(digital->isEnabled(), bool(bits & 1));
            QCOMPARE(counter->isEnabled(), bool(bits & 1));
            QCOMPARE(edge->isEnabled(), bool(bits & 1));
            QCOMPARE(counter->isChecked(), bool(bits & 2));
            QCOMPARE(digital->isChecked(), !(bits & 2));
            QCOMPARE(edge->isVisibleTo(window), !(bits & 2));
            // The picture shown is the edge written: none for code 0.
            QCOMPARE(edgeShown(edge), (bits >> 2) & 3);
            QVERIFY(!w(("label_index_compteur" + i + "_Master_").constData())->isVisibleTo(window));
        }
    }
}

void TestOldDigitalIo::edgeButtons()
{
    // The input byte 0xD1 gives input 1 an enabled digital setting with no edge, and input 2 (0xD)
    // the same with edge 3. The period is 01 h 00, a valid one, so the writes below are not
    // refused.
    attach(image(1, 0xD1, 0, 1, 12, 3, 9, 17, 4));
    auto *edge1 = w<QPushButton>("pushButton_Front_entree_numerique1_Master_");
    auto *edge2 = w<QPushButton>("pushButton_Front_entree_numerique2_Master_");
    // Input 1 read without an edge: no picture, and code 0 goes back.
    QCOMPARE(edgeShown(edge1), 0);
    QCOMPARE(edgeShown(edge2), 3);
    QCOMPARE(byteAt(sendWrite(), 11), 0xD1);
    // Clicks cycle rising, falling, both, rising; each write carries the code shown.
    const int expected[] = {1, 2, 3, 1};
    // The code goes into bits 2 and 3 of the low half: from 0xD1, code 1 gives 0xD5, code 2 gives
    // 0xD9 and code 3 gives 0xDD. The fourth click returns to 0xD5 and not to 0xD1, so "no edge"
    // can be read from a device but cannot be reached by clicking.
    for (int code : expected) {
        edge1->click();
        QCOMPARE(edgeShown(edge1), code);
        QCOMPARE(byteAt(sendWrite(), 11), 0xD1 | (code << 2));
    }
    // Input 2 steps from 3 round to 1, so its half becomes 0x5. Input 1 was left at code 1, also
    // 0x5, and the byte sent is 0x55.
    edge2->click();
    QCOMPARE(edgeShown(edge2), 1);
    QCOMPARE(byteAt(sendWrite(), 11), 0x55);
    // A new enabling starts both inputs at the rising edge.
    device->setConfiguration(image(0, 0xDD, 0, 0, 12, 3, 9, 17, 4));
    QFETCH_GLOBAL(int, productId);
    // The two pages have separate enabling methods with the same signature, so a member pointer
    // picks the one of this model. The page is disabled first and then enabled, to make the second
    // call a fresh start.
    auto enable = productId == 0x390 ? &MainWindowOld::EnablePagePULSX_PS_r20 : &MainWindowOld::EnablePageORQ_PULSIO_LoRa;
    (window->*enable)(false);
    (window->*enable)(true);
    QCOMPARE(edgeShown(edge1), 1);
    QCOMPARE(edgeShown(edge2), 1);
}

void TestOldDigitalIo::minuteTexts_data()
{
    QTest::addColumn<int>("hourIndex");
    QTest::addColumn<QStringList>("texts");
    // Index 0 is the unset hour, and the hours follow one place later: index 1 is 00 and index 25
    // is 24. The seven minute items keep their places, and a minute the hour does not allow is
    // shown as "--" instead of being removed.
    QTest::newRow("--") << 0 << QStringList{"--", "00", "10", "20", "30", "40", "50"};
    QTest::newRow("00") << 1 << QStringList{"--", "--", "10", "20", "30", "40", "50"};
    QTest::newRow("12") << 13 << QStringList{"--", "00", "10", "20", "30", "40", "50"};
    QTest::newRow("24") << 25 << QStringList{"--", "00", "--", "--", "--", "--", "--"};
}

void TestOldDigitalIo::minuteTexts()
{
    QFETCH(int, hourIndex);
    QFETCH(QStringList, texts);
    // Minute 20 is item 3 of the list, after "--", "00" and "10". That selection must survive the
    // change of hour even at 24, where item 3 itself reads "--"; the write then refuses it, as the
    // refusal test shows for 24 h 10.
    attach(image(1, 0xDD, 20, 5, 12, 3, 9, 17, 4));
    auto *hours = w<QComboBox>("comboBox_heures_releve_compteur_Master_");
    auto *minutes = w<QComboBox>("comboBox_minutes_releve_compteur_Master_");
    QCOMPARE(hours->count(), 26);
    QCOMPARE(hours->itemText(25), QStringLiteral("24"));
    hours->setCurrentIndex(hourIndex);
    QCOMPARE(comboItems(minutes), texts);
    // Only the texts change.
    QCOMPARE(minutes->currentIndex(), 3);
}

void TestOldDigitalIo::mirrorRole()
{
    attach(image(2, 0, 0, 0, 12, 3, 9, 17, 4));
    auto *role = w<QComboBox>("comboBox_operatingMode_Mirror_");
    // Choosing master mirror swaps which address is visible but leaves the modem box at the 17 it
    // was given while it was visible. That is why 17 is written below together with the new remote
    // address 33.
    role->setCurrentIndex(1);
    QVERIFY(!w("spinBox_adressModem_Mirror_")->isVisibleTo(window));
    QVERIFY(w("spinBox_adressRemote_Mirror_")->isVisibleTo(window));
    QVERIFY(w("label_adressRemote_Mirror_")->isVisibleTo(window));
    QCOMPARE(w<QSpinBox>("spinBox_adressModem_Mirror_")->value(), 17);
    w<QSpinBox>("spinBox_adressRemote_Mirror_")->setValue(33);
    const QByteArray sent = sendWrite();
    QCOMPARE(byteAt(sent, 10), 3);
    // Both addresses are written, whichever is shown.
    QCOMPARE(byteAt(sent, 17), 33);
    QCOMPARE(byteAt(sent, 18), 17);
    role->setCurrentIndex(0);
    QVERIFY(w("spinBox_adressModem_Mirror_")->isVisibleTo(window));
    QVERIFY(!w("label_adressRemote_Mirror_")->isVisibleTo(window));
}

// The address the role read hid keeps the device's byte only while hidden: once
// the user's role choice brings it into view, what it shows is what is written.
void TestOldDigitalIo::mirrorAddressComingIntoView_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("role");
    QTest::addColumn<QByteArray>("shown"); // the box that comes into view
    QTest::addColumn<int>("remote");       // bytes 17 and 18 written
    QTest::addColumn<int>("modem");
    // Read as master mirror, the image gives 9 to the visible remote box, while the hidden modem
    // box shows 0 although its byte is 17. Picking slave mirror brings that 0 into view, so byte
    // 18 must go out as 0 and not as 17, and byte 17 stays 9.
    QTest::newRow("master mirror read, slave mirror picked") << 3 << 0 << QByteArray("spinBox_adressModem_Mirror_")
                                                             << 9 << 0;
    QTest::newRow("slave mirror read, master mirror picked") << 2 << 1 << QByteArray("spinBox_adressRemote_Mirror_")
                                                             << 0 << 17;
}

void TestOldDigitalIo::mirrorAddressComingIntoView()
{
    QFETCH(int, mode);
    QFETCH(int, role);
    QFETCH(QByteArray, shown);
    QFETCH(int, remote);
    QFETCH(int, modem);
    attach(image(mode, 0, 0, 0, 12, 3, 9, 17, 4));
    w<QComboBox>("comboBox_operatingMode_Mirror_")->setCurrentIndex(role);
    auto *box = w<QSpinBox>(shown.constData());
    QVERIFY(box->isVisibleTo(window));
    QCOMPARE(box->value(), 0);
    const QByteArray sent = sendWrite();
    // The two mirror roles follow the list: index 0 is mode 2, index 1 is mode 3.
    QCOMPARE(byteAt(sent, 10), 2 + role);
    QCOMPARE(byteAt(sent, 17), remote);
    QCOMPARE(byteAt(sent, 18), modem);
    // Hidden again by the read's role: still what it shows.
    w<QComboBox>("comboBox_operatingMode_Mirror_")->setCurrentIndex(1 - role);
    // Returning to the role that was read hides the box again, but its old byte must not come
    // back. Role 0 had brought the modem address into view, so byte 18 is checked; role 1 the
    // remote address, so byte 17.
    QCOMPARE(byteAt(sendWrite(), role == 0 ? 18 : 17), 0);
}

void TestOldDigitalIo::write_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("edits");    // object prefix=value (spin value, combo index, check state)
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QByteArray>("bytes");     // expected bytes 10 to 19, channel and rate apart
    // The hour is set to "--", which a master write would refuse, to show that a slave write does
    // not check the period. The device was read as a master with 05 h 30 and remote 9, yet the
    // slave write sends 0 for both.
    QTest::newRow("slave") << 0
                           << QStringList{"spinBox_adressModem_Slave_=240", "spinBox_TimeOut_Slave_=10",
                                          "comboBox_heures_releve_compteur_Master_=0"}
                           << 3 << 15 << QByteArray::fromHex("00dd0000" "0000" "00" "00f00a");
    // Hour item 1 and minute item 2 are 00 h 10, so the minute byte is 0x0a and the hour byte 0.
    // Choosing the counter sets bit 1 in each half of 0xDD, which gives 0xFF, and the edge codes
    // stay.
    QTest::newRow("master, 00 h 10, counters") << 1
                                               << QStringList{"comboBox_heures_releve_compteur_Master_=1",
                                                              "comboBox_minutes_releve_compteur_Master_=2",
                                                              "radioButton_Compteur1_Master_=1",
                                                              "radioButton_Compteur2_Master_=1",
                                                              "spinBox_adressModem_Master_=0",
                                                              "spinBox_adressRemote_Master_=240",
                                                              "spinBox_TimeOut_Master_=3"}
                                               << 2 << 20 << QByteArray::fromHex("01" "ff" "0a00" "0000" "00" "f0" "00" "03");
    // Hour item 25 is 24, sent as 0x18, with minute item 1, sent as 0. Switching an input off
    // clears only bit 0 of its half, so 0xDD becomes 0xCC and the edge code survives. The
    // addresses 9 and 17 and the time-out 4 are not edited and come from the read.
    QTest::newRow("master, 24 h 00, inputs off") << 1
                                                 << QStringList{"comboBox_heures_releve_compteur_Master_=25",
                                                                "comboBox_minutes_releve_compteur_Master_=1",
                                                                "groupBox_Entree1_Master_=0",
                                                                "groupBox_Entree2_Master_=0"}
                                                 << 4 << 22 << QByteArray::fromHex("01" "cc" "0018" "0000" "00" "09" "11" "04");
    // A mirror write sends zeros for inputs and period, even though the device was read as a
    // master with 0xDD and 05 h 30.
    QTest::newRow("slave mirror") << 2
                                  << QStringList{"comboBox_operatingMode_Mirror_=0", "spinBox_adressModem_Mirror_=5",
                                                 "spinBox_TimeOut_Mirror_=1"}
                                  << 3 << 12 << QByteArray::fromHex("02" "00" "0000" "0000" "00" "00" "05" "01");
    QTest::newRow("master mirror") << 2
                                   << QStringList{"comboBox_operatingMode_Mirror_=1", "spinBox_adressRemote_Mirror_=6",
                                                  "spinBox_adressModem_Mirror_=0"}
                                   << 5 << 12 << QByteArray::fromHex("03" "00" "0000" "0000" "00" "06" "00" "00");
}

void TestOldDigitalIo::write()
{
    QFETCH(int, tab);
    QFETCH(QStringList, edits);
    QFETCH(int, code);
    QFETCH(int, channel);
    QFETCH(QByteArray, bytes);
    // Read as a master: the other tabs keep their own values.
    attach(image(1, 0xDD, 30, 5, 12, 3, 9, 17, 4));
    w<QTabWidget>("tabWidget_")->setCurrentIndex(tab);
    for (const QString &edit : edits) {
        const QStringList pair = edit.split('=');
        const QByteArray name = pair.at(0).toLatin1();
        const int value = pair.at(1).toInt();
        QWidget *target = w(name.constData());
        // The kind of widget decides what the number means. A radio button is clicked and its
        // number ignored, because a click also clears the other button of the pair and runs
        // whatever the page attached to it. A name that fits none of these classes would leave its
        // edit out silently.
        if (auto *spin = qobject_cast<QSpinBox *>(target))
            spin->setValue(value);
        else if (auto *combo = qobject_cast<QComboBox *>(target))
            combo->setCurrentIndex(value);
        else if (auto *radio = qobject_cast<QRadioButton *>(target))
            radio->click();
        else if (auto *group = qobject_cast<QGroupBox *>(target))
            group->setChecked(value != 0);
    }
    const char *panel = tab == 0 ? "widget_radioParameter_Slave_"
                                 : tab == 1 ? "widget_radioParameter_Master_" : "widget_radioParameter_Mirror_";
    loadPanel(panel, code, channel);
    const QByteArray sent = sendWrite();
    QCOMPARE(sent.size(), 25);
    // The length is passed explicitly because the text contains zero bytes; without it the array
    // would end at the first one.
    QCOMPARE(sent.mid(0, 10), QByteArray("\x00\x01\x23\x00\x31\x12\x23\x06\x58\x59", 10));
    QByteArray fields = sent.mid(10, 10);
    // The channel is compared with what the panel shows, since the panel may have moved it into
    // the rate's range, and the rate with the row's code. Both are then cleared, so the rows can
    // hold zeros in these three places and serve both models.
    QCOMPARE(get16(fields, 4), panelChannel(panel));
    QCOMPARE(byteAt(fields, 6), code);
    fields[4] = fields[5] = fields[6] = 0;
    QCOMPARE(fields.toHex(' '), bytes.toHex(' '));
    QCOMPARE(sent.mid(20), QByteArray(5, '\0'));
    QCOMPARE(resultText(), QStringLiteral("OK"));
    QVERIFY(w("pushButton_Configurer_")->isEnabled());
    QVERIFY(w("pushButton_DefaultConfiguration_")->isEnabled());
}

void TestOldDigitalIo::readThenWriteChangesNothing_data()
{
    QTest::addColumn<QByteArray>("configuration");
    QTest::newRow("slave") << image(0, 0xDD, 0, 0, 12, 3, 0, 17, 4);
    QTest::newRow("master") << image(1, 0x9B, 30, 5, 12, 3, 9, 17, 4);
    QTest::newRow("master, no edges") << image(1, 0x33, 0, 24, 12, 3, 9, 17, 4);
    // Minutes 35 are between two items, hour 30 is past the last hour, and the addresses and the
    // time-out are meant to lie beyond their boxes. As long as nobody edits them they must go back
    // exactly as read and not as the nearest value shown.
    QTest::newRow("master, values no control shows") << image(1, 0xDD, 35, 30, 12, 3, 250, 255, 20);
    QTest::newRow("master, minutes beyond the list") << image(1, 0xDD, 70, 2, 12, 3, 9, 17, 4);
    // The list has only tens, so no item at hour 00 shows 5 minutes. The write must still be
    // accepted without the box about an unset time, and must carry the 5.
    QTest::newRow("master, 00 h 05") << image(1, 0xDD, 5, 0, 12, 3, 9, 17, 4);
    QTest::newRow("slave mirror with a remote address") << image(2, 0, 0, 0, 12, 3, 9, 17, 4);
    QTest::newRow("master mirror with a modem address") << image(3, 0, 0, 0, 12, 3, 9, 17, 4);
    QTest::newRow("slave, modem address 0") << image(0, 0xDD, 0, 0, 12, 3, 0, 0, 4);
    // No slave control shows the period or the remote address: they go back as read.
    QTest::newRow("slave holding a period and a remote address") << image(0, 0xDD, 30, 5, 12, 3, 9, 17, 4);
    // Channels a rate's range leaves out, at a slow and at a fast LoRa rate.
    QTest::newRow("slave, channel 0") << image(0, 0xDD, 0, 0, 0, 3, 0, 17, 4);
    QTest::newRow("slave, channel 200") << image(0, 0xDD, 0, 0, 200, 3, 0, 17, 4);
    QTest::newRow("master, channel 1 at a fast rate") << image(1, 0x9B, 30, 5, 1, 5, 9, 17, 4);
    QTest::newRow("master, channel 27 at a fast rate") << image(1, 0x9B, 30, 5, 27, 5, 9, 17, 4);
    QTest::newRow("slave mirror, channel 40") << image(2, 0, 0, 0, 40, 3, 9, 17, 4);
    // Next to the channel a load starts from: shown moved like an arrow step.
    QTest::newRow("master, channel 523 at code 8") << image(1, 0x9B, 30, 5, 523, 8, 9, 17, 4);
    QTest::newRow("master, channel 22 at a fast rate") << image(1, 0x9B, 30, 5, 22, 5, 9, 17, 4);
}

void TestOldDigitalIo::readThenWriteChangesNothing()
{
    QFETCH(QByteArray, configuration);
    attach(configuration);
    const QByteArray sent = sendWrite();
    // Only bytes 10 to 19 are compared, the part that holds configuration fields. They are turned
    // into hex text so that a failure prints readable bytes.
    QCOMPARE(sent.mid(10, 10).toHex(' '), configuration.mid(10, 10).toHex(' '));
    QCOMPARE(resultText(), QStringLiteral("OK"));
}

// A rate byte no entry of the panel shows goes back as read, and with it the
// mode byte: its compatibility bit belongs to 868 MHz codes of 9 and more only,
// which a device of that radio already holds; a LoRa rate index never sets it.
void TestOldDigitalIo::rateWithoutEntry_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("code");
    QTest::newRow("slave, 9") << 0 << 9;
    QTest::newRow("slave, 12") << 0 << 12;
    QTest::newRow("master, 9") << 1 << 9;
    QTest::newRow("master, 12") << 1 << 12;
}

void TestOldDigitalIo::rateWithoutEntry()
{
    QFETCH(int, mode);
    QFETCH(int, code);
    // The 868 MHz image is built with bit 0x20 already set, so a master's mode byte is 0x21 there
    // and 1 on LoRa. Without the bit the write would differ from the image and the comparison
    // would fail.
    const int modeByte = lora() ? mode : mode | 0x20;
    const QByteArray configuration = image(modeByte, mode == 0 ? 0xDD : 0x9B, 30, 5, 12, code, mode == 0 ? 0 : 9, 17, 4);
    attach(configuration);
    const QByteArray sent = sendWrite();
    QCOMPARE(sent.mid(10, 10).toHex(' '), configuration.mid(10, 10).toHex(' '));
    QCOMPARE(resultText(), QStringLiteral("OK"));
}

void TestOldDigitalIo::refusal_data()
{
    QTest::addColumn<int>("hourIndex");
    QTest::addColumn<int>("minuteIndex");
    QTest::addColumn<QString>("lines");
    const QString hour = QStringLiteral("\tMeter reading hour time is not set.\n");
    const QString minute = QStringLiteral("\tMeter reading minute time is not set.\n");
    // The period is accepted only when both items stand for a real time. 00 h 00 and 24 h 10 each
    // have a valid hour, so only the minute line is expected; with both unset the hour line comes
    // first.
    QTest::newRow("both unset, hour line first") << 0 << 0 << hour + minute;
    QTest::newRow("00 h 00") << 1 << 1 << minute;
    QTest::newRow("24 h 10") << 25 << 2 << minute;
    QTest::newRow("hour unset") << 0 << 3 << hour;
}

void TestOldDigitalIo::refusal()
{
    QFETCH(int, hourIndex);
    QFETCH(int, minuteIndex);
    QFETCH(QString, lines);
    attach(image(1, 0xDD, 30, 5, 12, 3, 9, 17, 4));
    w<QComboBox>("comboBox_heures_releve_compteur_Master_")->setCurrentIndex(hourIndex);
    w<QComboBox>("comboBox_minutes_releve_compteur_Master_")->setCurrentIndex(minuteIndex);
    ModalHelper modal;
    QString labelDuringBox;
    // The box blocks the Write press, so the label has to be read from inside this answer, while
    // the box is open. Clicking OK closes it and lets sendWrite() return, after which the label is
    // empty again.
    modal.answerWith([&](QWidget *box) {
        labelDuringBox = resultText();
        static_cast<QMessageBox *>(box)->button(QMessageBox::Ok)->click();
    });
    const int before = device->requests().size();
    QVERIFY(sendWrite().isEmpty());
    // The total number of requests is compared too, since sendWrite() reports only configuration
    // writes. A refused configuration must cause no traffic of any kind.
    QCOMPARE(device->requests().size(), before);
    QCOMPARE(modal.count(), 1);
    QCOMPARE(modal.last().title, QStringLiteral("Invalid configuration"));
    QCOMPARE(modal.last().text, QStringLiteral("INVALID CONFIGURATION.\n\n")
                                    + (lora() ? QString() : QStringLiteral("Warning\n\n")) + lines
                                    + QStringLiteral("\nTo continue, click \"OK\", enter a valid configuration\n"
                                                     "and click again on \"Write\"\n"));
    QCOMPARE(labelDuringBox, QStringLiteral("Invalide"));
    QCOMPARE(resultText(), QString());
}

void TestOldDigitalIo::mirrorRates_data()
{
    // The rate entry chosen and whether each model's mirror write goes out.
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("compatibility");
    QTest::addColumn<bool>("pulsxSends");
    QTest::addColumn<bool>("pulsioSends");
    // In mirror mode the 868 MHz model accepts entries 1 to 4 and the LoRa model entries 2 to 6.
    // The rows cover both edges of each range, for example entry 5, which only LoRa sends.
    QTest::newRow("entry 0 (1200 / 183)") << 0 << false << false << false;
    QTest::newRow("entry 1 (2400 / 335)") << 1 << false << true << false;
    QTest::newRow("entry 2 (4800 / 610)") << 2 << false << true << true;
    QTest::newRow("entry 3 (9600 / 1120)") << 3 << false << true << true;
    QTest::newRow("entry 4 (19200 / 2511)") << 4 << false << true << true;
    QTest::newRow("entry 5 (38400 / 4464)") << 5 << false << false << true;
    QTest::newRow("entry 6 (57600 / 9114)") << 6 << false << false << true;
    QTest::newRow("entry 7 (115200)") << 7 << false << false << false;
    QTest::newRow("compatibility 19200") << 0 << true << false << false;
    QTest::newRow("compatibility 9600") << 1 << true << false << false;
}

void TestOldDigitalIo::mirrorRates()
{
    QFETCH(int, entry);
    QFETCH(bool, compatibility);
    QFETCH(bool, pulsxSends);
    QFETCH(bool, pulsioSends);
    // These rows exist for the 868 MHz panel only. They are skipped and not passed, so the report
    // shows that nothing was checked for LoRa.
    if (lora() && (entry > 6 || compatibility))
        QSKIP("the LoRa panel has no such entry");
    attach(image(2, 0, 0, 0, 12, 3, 9, 17, 4));
    QWidget *panel = w("widget_radioParameter_Mirror_");
    // The box has to be clicked before the rate is chosen, because it changes what an entry means:
    // entry 0 is 1200 normally and 19200 with compatibility.
    if (compatibility)
        formWidget<QAbstractButton>(panel, "_checkBoxCompatibility")->click();
    formWidget<QComboBox>(panel, "_comboBoxBaudrate")->setCurrentIndex(entry);
    const bool sends = lora() ? pulsioSends : pulsxSends;
    ModalHelper modal;
    const QByteArray sent = sendWrite();
    QCOMPARE(!sent.isEmpty(), sends);
    if (sends) {
        QCOMPARE(byteAt(sent, 16), panelCode("widget_radioParameter_Mirror_"));
        QCOMPARE(byteAt(sent, 10), 2);
        QCOMPARE(modal.count(), 0);
    } else {
        QCOMPARE(modal.count(), 1);
        QVERIFY(modal.last().text.contains(lora() ? QStringLiteral("\tDatarate 183bps and 335bps are not available\n")
                                                  : QStringLiteral("\t1200,38400,57600,115200 is not available\n")));
        // A mirror has no meter reading period. The image holds 00 h 00, which a master write
        // refuses, so a line about the hour here would mean the mirror write ran the master's
        // checks.
        QVERIFY(!modal.last().text.contains(QStringLiteral("hour")));
    }
    // The other tabs take every rate.
    const std::pair<const char *, int> others[] = {{"widget_radioParameter_Slave_", 0},
                                                   {"widget_radioParameter_Master_", 1}};
    // Repeats the same rate on the Slave and Master tabs, each with its own panel. The period is
    // set to 02 h 20 (item 3 of each list), because the mirror read left one a master write would
    // refuse.
    for (const auto &[prefix, tab] : others) {
        QWidget *other = w(prefix);
        if (compatibility)
            formWidget<QAbstractButton>(other, "_checkBoxCompatibility")->click();
        formWidget<QComboBox>(other, "_comboBoxBaudrate")->setCurrentIndex(entry);
        w<QTabWidget>("tabWidget_")->setCurrentIndex(tab);
        w<QComboBox>("comboBox_heures_releve_compteur_Master_")->setCurrentIndex(3);
        w<QComboBox>("comboBox_minutes_releve_compteur_Master_")->setCurrentIndex(3);
        const QByteArray accepted = sendWrite();
        QVERIFY2(!accepted.isEmpty(), prefix);
        const int code = panelCode(prefix);
        QCOMPARE(byteAt(accepted, 16), code);
        // The compatibility flag follows the code; the LoRa indexes never reach it.
        QCOMPARE(byteAt(accepted, 10) & 0x20, code >= 9 ? 0x20 : 0);
    }
}

void TestOldDigitalIo::refusedWrite()
{
    attach(image(1, 0xDD, 30, 5, 12, 3, 9, 17, 4));
    // The request does go out, but the device answers with acknowledge 1 and the page reports
    // failure. The edited value and the tab stay, so the user can press Write again without
    // entering anything twice.
    device->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
    w<QSpinBox>("spinBox_adressModem_Master_")->setValue(99);
    QVERIFY(!sendWrite().isEmpty());
    QCOMPARE(resultText(), QStringLiteral("Echec"));
    QCOMPARE(w<QSpinBox>("spinBox_adressModem_Master_")->value(), 99);
    QCOMPARE(w<QTabWidget>("tabWidget_")->currentIndex(), 1);
    QVERIFY(w("pushButton_Configurer_")->isEnabled());
}

void TestOldDigitalIo::restore()
{
    attach(image(1, 0x9B, 30, 5, 12, 3, 9, 17, 4));
    // The factory image differs from what was read in every field the restore is checked on. The
    // edits that follow, slave rate 2 with channel 7, modem 77 and master mirror, show which
    // values a restore replaces and which it leaves alone.
    device->setDefaultConfiguration(image(0, 0xDD, 0, 0, 160, 4, 1, 1, 0));
    loadPanel("widget_radioParameter_Slave_", 2, 7);
    w<QSpinBox>("spinBox_adressModem_Slave_")->setValue(77);
    w<QComboBox>("comboBox_operatingMode_Mirror_")->setCurrentIndex(1);
    const int before = device->requests().size();
    w<QPushButton>("pushButton_DefaultConfiguration_")->click();
    // Exactly one request is allowed, so the page does not read the device again after a restore.
    // The factory values checked below are shown without another exchange.
    QCOMPARE(device->requests().size(), before + 1);
    const QByteArray request = device->requests().last();
    QCOMPARE(byteAt(request, 1), int(OldHidFrame::RestoreDefaults));
    // A restore carries its command in byte 1 and nothing else: the other 23 of the 25 bytes are
    // zero.
    QCOMPARE(request.mid(2), QByteArray(23, '\0'));
    QCOMPARE(resultText(), QStringLiteral("OK"));
    QVERIFY(w("pushButton_DefaultConfiguration_")->isEnabled());
    QVERIFY(w("pushButton_Configurer_")->isEnabled());

    // Factory values; the slave radio, the tab, inputs and period stay.
    QCOMPARE(w<QTabWidget>("tabWidget_")->currentIndex(), 1);
    QCOMPARE(panelCode("widget_radioParameter_Slave_"), 2);
    QCOMPARE(panelChannel("widget_radioParameter_Slave_"), 7);
    QCOMPARE(w<QSpinBox>("spinBox_adressModem_Slave_")->value(), 1);
    QCOMPARE(w<QSpinBox>("spinBox_TimeOut_Slave_")->value(), 0);
    QCOMPARE(w<QComboBox>("comboBox_heures_releve_compteur_Master_")->currentText(), QStringLiteral("05"));
    QVERIFY(w<QRadioButton>("radioButton_Compteur1_Master_")->isChecked());
    // After a successful restore the counters show a single "0", while the form starts them with
    // ten zeros. restoreRefused uses this difference to see that a failed restore did not touch
    // them.
    QCOMPARE(w<QLabel>("label_index_compteur1_Master_")->text(), QStringLiteral("0"));
    QCOMPARE(w<QLabel>("label_index_compteur2_Master_")->text(), QStringLiteral("0"));
    QCOMPARE(w<QComboBox>("comboBox_operatingMode_Mirror_")->currentIndex(), 0);
    for (const char *spin : {"spinBox_adressModem_Master_", "spinBox_adressRemote_Master_",
                             "spinBox_adressModem_Mirror_", "spinBox_adressRemote_Mirror_"})
        QCOMPARE(w<QSpinBox>(spin)->value(), 1);
    for (const char *spin : {"spinBox_TimeOut_Master_", "spinBox_TimeOut_Mirror_"})
        QCOMPARE(w<QSpinBox>(spin)->value(), 0);
    // 9600 bit/s (index 4 on LoRa) at channel 160, brought into the LoRa rate's range.
    const int channel = lora() ? Wdlora::maximumChannel(4) : 160;
    for (const char *panel : {"widget_radioParameter_Master_", "widget_radioParameter_Mirror_"}) {
        QCOMPARE(panelCode(panel), 4);
        QCOMPARE(panelChannel(panel), channel);
    }
    // What is shown is what a write sends.
    w<QTabWidget>("tabWidget_")->setCurrentIndex(2);
    const QByteArray sent = sendWrite();
    QCOMPARE(sent.mid(10, 10).toHex(' '), image(2, 0, 0, 0, channel, 4, 1, 1, 0).mid(10, 10).toHex(' '));
    QCOMPARE(resultText(), QStringLiteral("OK"));
}

void TestOldDigitalIo::restoreRefused_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("refused") << false;
    QTest::newRow("silent") << true;
}

void TestOldDigitalIo::restoreRefused()
{
    QFETCH(bool, silent);
    attach(image(1, 0xDD, 30, 5, 12, 3, 9, 17, 4));
    // A device that does not answer and one that answers with acknowledge 2 must end the same way:
    // failure in the label, edits and counters unchanged, the bar back at 0 and both buttons
    // usable.
    if (silent)
        device->setSilentFor(OldHidFrame::RestoreDefaults);
    else
        device->setAcknowledge(OldHidFrame::RestoreDefaults, 2);
    w<QSpinBox>("spinBox_adressModem_Master_")->setValue(42);
    w<QPushButton>("pushButton_DefaultConfiguration_")->click();
    QCOMPARE(resultText(), QStringLiteral("Echec"));
    QCOMPARE(w<QSpinBox>("spinBox_adressModem_Master_")->value(), 42);
    QCOMPARE(panelCode("widget_radioParameter_Master_"), 3);
    QCOMPARE(panelChannel("widget_radioParameter_Master_"), 12);
    QCOMPARE(w<QLabel>("label_index_compteur1_Master_")->text(), QStringLiteral("0000000000"));
    QCOMPARE(w<QProgressBar>("progressBar_Configurer_")->value(), 0);
    QVERIFY(w("pushButton_DefaultConfiguration_")->isEnabled());
    QVERIFY(w("pushButton_Configurer_")->isEnabled());
}

// A restore ends what was read: the bytes a slave write keeps for the fields no
// slave control shows are no longer the device's.
void TestOldDigitalIo::restoreEndsWhatWasRead_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("codeWritten");
    // The last column is the rate expected after the restore. Rate 3 has an entry in the slave
    // panel, so what is shown goes out. Rates 9 and 12 have none, and the 4 comes from the factory
    // image, not from the read.
    QTest::newRow("channel the slave panel shows") << 12 << 3 << 3;
    // Shown within the LoRa rate's range: the slave panel keeps what it shows.
    QTest::newRow("channel beyond the LoRa rate's range") << 200 << 3 << 3;
    // No entry shows these codes: the rate goes back as the device holds it since
    // the restore, not as the image read before it.
    QTest::newRow("rate code 9, no entry") << 12 << 9 << 4;
    QTest::newRow("rate code 12, no entry") << 12 << 12 << 4;
}

void TestOldDigitalIo::restoreEndsWhatWasRead()
{
    QFETCH(int, channel);
    QFETCH(int, code);
    QFETCH(int, codeWritten);
    // On 868 MHz codes 9 and up come with the compatibility bit.
    attach(image(!lora() && code >= 9 ? 0x20 : 0, 0xDD, 0x1E, 0x02, channel, code, 12, 17, 4));
    device->setDefaultConfiguration(image(0, 0xDD, 0, 0, 160, 4, 1, 1, 0));
    QCOMPARE(w<QTabWidget>("tabWidget_")->currentIndex(), 0);
    w<QPushButton>("pushButton_DefaultConfiguration_")->click();
    QCOMPARE(resultText(), QStringLiteral("OK"));
    QCOMPARE(w<QSpinBox>("spinBox_adressRemote_Master_")->value(), 1);
    // The slave's hidden bytes go back as the device holds them since the restore.
    const QByteArray sent = sendWrite();
    QCOMPARE(byteAt(sent, 12), 0);
    QCOMPARE(byteAt(sent, 13), 0);
    QCOMPARE(byteAt(sent, 17), 1);
    // The restore leaves the slave radio panel as it was, so the channel sent must be the one in
    // its box. For channel 200 on LoRa that is the value moved into range, not 200.
    const int shown = formWidget<QSpinBox>(w("widget_radioParameter_Slave_"), "_spinBoxChannel")->value();
    QCOMPARE(byteAt(sent, 14) | byteAt(sent, 15) << 8, shown);
    QCOMPARE(byteAt(sent, 16), codeWritten);
    // With rate 4 written the compatibility bit must be gone, even on the 868 MHz rows whose image
    // was read with 0x20 set.
    QCOMPARE(byteAt(sent, 10), codeWritten >= 9 && !lora() ? 0x20 : 0);
    QCOMPARE(resultText(), QStringLiteral("OK"));
}

// An accepted write is what the device holds: a later write from another tab
// keeps nothing of the image read before it.
void TestOldDigitalIo::writeEndsWhatWasRead()
{
    // A slave with a period and a remote address no slave control shows.
    attach(image(0, 0xDD, 0x1E, 0x02, 12, 3, 12, 17, 4));
    auto *tabs = w<QTabWidget>("tabWidget_");
    QCOMPARE(tabs->currentIndex(), 0);
    tabs->setCurrentIndex(1);
    QComboBox *hours = w<QComboBox>("comboBox_heures_releve_compteur_Master_");
    QComboBox *minutes = w<QComboBox>("comboBox_minutes_releve_compteur_Master_");
    // The period is chosen equal to the 02 h 30 the slave was holding, and the remote address
    // different, 99 instead of 12. If the slave write below kept either source, its period or
    // remote byte would not be 0.
    hours->setCurrentIndex(hours->findText(QStringLiteral("02")));
    minutes->setCurrentIndex(minutes->findText(QStringLiteral("30")));
    w<QSpinBox>("spinBox_adressRemote_Master_")->setValue(99);
    QByteArray sent = sendWrite();
    QCOMPARE(byteAt(sent, 10) & 3, 1);
    QCOMPARE(byteAt(sent, 17), 99);
    QCOMPARE(resultText(), QStringLiteral("OK"));
    // The device is a master now: the slave write sends nothing of a master, as
    // after a read of what the first write sent, and nothing of the slave read.
    tabs->setCurrentIndex(0);
    // The low two bits of byte 10 are the mode, now 0 again. Period and remote address go out as
    // 0: neither the 12 that was read first nor the 99 that was written is kept.
    sent = sendWrite();
    QCOMPARE(byteAt(sent, 10) & 3, 0);
    QCOMPARE(byteAt(sent, 12), 0);
    QCOMPARE(byteAt(sent, 13), 0);
    QCOMPARE(byteAt(sent, 17), 0);
    QCOMPARE(resultText(), QStringLiteral("OK"));
}

// A value the box cannot show goes back as read until edited; once an edit was
// written the device holds it, and a box edited back shows and writes its own.
void TestOldDigitalIo::editedBackAfterWrite_data()
{
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<QByteArray>("spin");
    QTest::addColumn<int>("at");
    // Modem 250 and time-out 20 are chosen to lie above what the boxes can show; the test itself
    // checks that. The master image also uses 250 for the remote address and holds a valid 02 h
    // 30, so that its writes are accepted.
    const QByteArray slave = image(0, 0xDD, 0, 0, 12, 3, 0, 250, 20);
    const QByteArray master = image(1, 0x11, 0x1E, 0x02, 12, 3, 250, 250, 20);
    QTest::newRow("slave modem") << slave << QByteArray("spinBox_adressModem_Slave_") << 18;
    QTest::newRow("slave time-out") << slave << QByteArray("spinBox_TimeOut_Slave_") << 19;
    QTest::newRow("master remote") << master << QByteArray("spinBox_adressRemote_Master_") << 17;
    QTest::newRow("master modem") << master << QByteArray("spinBox_adressModem_Master_") << 18;
    QTest::newRow("master time-out") << master << QByteArray("spinBox_TimeOut_Master_") << 19;
}

void TestOldDigitalIo::editedBackAfterWrite()
{
    QFETCH(QByteArray, configuration);
    QFETCH(QByteArray, spin);
    QFETCH(int, at);
    attach(configuration);
    auto *box = w<QSpinBox>(spin.constData());
    // The limit is taken from the box and not written as a number, so the test holds whatever
    // range the form gives it. The check after it makes sure the row really has a value the box
    // had to cut.
    const int clamped = box->value();
    QVERIFY(clamped < byteAt(configuration, at));
    // Key presses edit the box the way a user does. One step down writes the limit minus one; one
    // step up returns to the limit, which must now be sent as it is. Sending the value first read
    // would mean the page still took the box for unedited.
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(byteAt(sendWrite(), at), clamped - 1);
    QCOMPARE(resultText(), QStringLiteral("OK"));
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->value(), clamped);
    QCOMPARE(byteAt(sendWrite(), at), clamped);
    QCOMPARE(resultText(), QStringLiteral("OK"));
}

// Minutes between two items go back as read only until a write sent another
// value: going back to the item the read left is then an edit, written as shown.
void TestOldDigitalIo::periodEditedBackAfterWrite()
{
    attach(image(1, 0x11, 25, 0, 12, 3, 9, 17, 4));
    auto *minutes = w<QComboBox>("comboBox_minutes_releve_compteur_Master_");
    QCOMPARE(minutes->currentText(), QStringLiteral("20"));
    // Writing without an edit sends the 25 that was read although the list shows 20. After Down
    // the list shows 30 and 30 is sent; after Up it shows 20 again, and this time 20 is sent and
    // not 25.
    QCOMPARE(byteAt(sendWrite(), 12), 25);
    QTest::keyClick(minutes, Qt::Key_Down);
    QCOMPARE(byteAt(sendWrite(), 12), 30);
    QCOMPARE(resultText(), QStringLiteral("OK"));
    QTest::keyClick(minutes, Qt::Key_Up);
    QCOMPARE(minutes->currentText(), QStringLiteral("20"));
    QCOMPARE(byteAt(sendWrite(), 12), 20);
}

// A write from the Mirror tab leaves the page as a read of what it sent: the
// address the written role hides shows 0 and holds the byte sent, so taking the
// role back writes what comes into view, as after a fresh read.
void TestOldDigitalIo::mirrorRoleBackAfterWrite_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("hidden"); // the box the picked role hides
    QTest::addColumn<int>("at");            // its byte
    QTest::newRow("slave mirror read, master mirror written")
        << 2 << QByteArray("spinBox_adressModem_Mirror_") << 18;
    QTest::newRow("master mirror read, slave mirror written")
        << 3 << QByteArray("spinBox_adressRemote_Mirror_") << 17;
}

void TestOldDigitalIo::mirrorRoleBackAfterWrite()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, hidden);
    QFETCH(int, at);
    attach(image(mode, 0, 0, 0, 12, 3, 9, 17, 4));
    auto *role = w<QComboBox>("comboBox_operatingMode_Mirror_");
    // Picks the role that was not read: mode 2 gives index 1 and mode 3 gives index 0. The mode
    // written is then 5 - mode, so 2 becomes 3 and 3 becomes 2.
    role->setCurrentIndex(3 - mode);
    const QByteArray first = sendWrite();
    QCOMPARE(byteAt(first, 10), 5 - mode);
    // The address that was visible at the read is now hidden but still goes out: modem 17 for a
    // slave mirror, remote 9 for a master mirror. After the accepted write its box shows 0, where
    // mirrorRole sees it keep 17 before any write.
    QCOMPARE(byteAt(first, at), mode == 2 ? 17 : 9);
    QCOMPARE(resultText(), QStringLiteral("OK"));
    auto *box = w<QSpinBox>(hidden.constData());
    QVERIFY(!box->isVisibleTo(window));
    QCOMPARE(box->value(), 0);
    // Hidden, it still holds what the device holds.
    QCOMPARE(sendWrite(), first);
    // Takes back the role that was read, index 0 for mode 2 and 1 for mode 3. The box comes into
    // view showing 0, and from then on 0 is written in place of the byte it held.
    role->setCurrentIndex(mode - 2);
    QVERIFY(box->isVisibleTo(window));
    QCOMPARE(box->value(), 0);
    const QByteArray back = sendWrite();
    QCOMPARE(byteAt(back, 10), mode);
    QCOMPARE(byteAt(back, at), 0);
    QCOMPARE(resultText(), QStringLiteral("OK"));
}

// A tab the read did not load shows what an earlier device left; once the user
// clicks it, the write sends what its radio panel shows, never a channel or rate
// held for the earlier device.
void TestOldDigitalIo::otherTabAfterAnotherDevice_data()
{
    QTest::addColumn<QByteArray>("earlier");
    QTest::addColumn<QByteArray>("device");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QByteArray>("panel");
    // A channel beyond the field's range, then a rate with no entry.
    QTest::newRow("master channel 600, then slave: Master tab")
        << image(1, 0x11, 20, 1, 600, 3, 9, 17, 4) << image(0, 0xDD, 20, 1, 12, 3, 9, 17, 4) << 1
        << QByteArray("widget_radioParameter_Master_");
    QTest::newRow("master rate 15, then slave: Master tab")
        << image(1, 0x11, 20, 1, 12, 15, 9, 17, 4) << image(0, 0xDD, 20, 1, 12, 3, 9, 17, 4) << 1
        << QByteArray("widget_radioParameter_Master_");
    QTest::newRow("slave channel 600, then master: Slave tab")
        << image(0, 0xDD, 0, 0, 600, 3, 9, 17, 4) << image(1, 0x11, 20, 1, 12, 3, 9, 17, 4) << 0
        << QByteArray("widget_radioParameter_Slave_");
    QTest::newRow("slave rate 15, then master: Slave tab")
        << image(0, 0xDD, 0, 0, 12, 15, 9, 17, 4) << image(1, 0x11, 20, 1, 12, 3, 9, 17, 4) << 0
        << QByteArray("widget_radioParameter_Slave_");
}

void TestOldDigitalIo::otherTabAfterAnotherDevice()
{
    QFETCH(QByteArray, earlier);
    // This local image hides the member of the same name, which is why the device itself is
    // reached through this->device below.
    QFETCH(QByteArray, device);
    QFETCH(int, tab);
    QFETCH(QByteArray, panel);
    attach(earlier);
    delete this->device;
    this->device = nullptr;
    // Lets the window notice that the first device is gone before the second is plugged in. The
    // member is set to null first, because attach() stores the new device in it.
    window->Connexion();
    attach(device);
    auto *tabs = w<QTabWidget>("tabWidget_");
    QTabBar *bar = tabs->tabBar();
    // A real mouse click on the tab is used here and not setCurrentIndex(), since the behaviour
    // under test starts with the user choosing the tab.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
    QCOMPARE(tabs->currentIndex(), tab);
    const QByteArray written = sendWrite();
    QCOMPARE(resultText(), QStringLiteral("OK"));
    auto *radio = w<QWidget>(panel.constData());
    // Whatever channel the panel shows is the one that must be sent. A rate index below 0 means
    // that the list shows no entry; in that case the byte sent must differ from the earlier
    // device's rate.
    QCOMPARE(get16(written, 14), formWidget<QSpinBox>(radio, "_spinBoxChannel")->value());
    // The earlier device's rate goes to this one only where the list shows it.
    if (formWidget<QComboBox>(radio, "_comboBoxBaudrate")->currentIndex() < 0)
        QVERIFY(byteAt(written, 16) != byteAt(earlier, 16));
}

// A mirror read and its time-out edited, then a master plugged in: on the mirror
// tab, which the master's read does not load, only the rate the user sets there
// is new; time-out and addresses are the form's, nothing of the earlier device.
void TestOldDigitalIo::mirrorTabAfterAnotherDevice()
{
    attach(image(2, 0, 0, 0, 12, 3, 9, 17, 4));
    auto *timeout = w<QSpinBox>("spinBox_TimeOut_Mirror_");
    QCOMPARE(timeout->value(), 4);
    // Three steps down take the time-out from 4 to 1, which leaves a user edit as well as a read
    // value that could leak into the next device's page.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(timeout, Qt::Key_Down);
    QCOMPARE(timeout->value(), 1);
    delete device;
    device = nullptr;
    window->Connexion();
    // The second device is a master with addresses 5 and 6 and time-out 0, none of them equal to
    // the mirror's 9, 17 and 4. A byte left over from the first device can therefore be recognised
    // in the write.
    attach(image(1, 0x11, 20, 1, 12, 3, 5, 6, 0));
    auto *tabs = w<QTabWidget>("tabWidget_");
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(2).center());
    QCOMPARE(tabs->currentIndex(), 2);
    QCOMPARE(timeout->value(), 0);
    // Sets a rate and a channel the mirror accepts on both models, because this tab was not loaded
    // by the read and the write needs a valid rate.
    loadPanel("widget_radioParameter_Mirror_", 3, 12);
    const QByteArray written = sendWrite();
    QCOMPARE(resultText(), QStringLiteral("OK"));
    QCOMPARE(byteAt(written, 10) & 3, 2);
    QCOMPARE(byteAt(written, 19), 0);
    QCOMPARE(byteAt(written, 17), w<QSpinBox>("spinBox_adressRemote_Mirror_")->value());
    QCOMPARE(byteAt(written, 18), w<QSpinBox>("spinBox_adressModem_Mirror_")->value());
    QVERIFY(byteAt(written, 18) != 17);
}

void TestOldDigitalIo::progressDuringExchanges()
{
    // Slow replies: the exchanges last past the look at 200 ms, well within the product's time-outs.
    window->setExchangeTimeouts(MainWindowOld::WriteTimeoutMs, MainWindowOld::ReadTimeoutMs);
    attach(image(0, 0xDD, 0, 0, 12, 3, 9, 17, 4));
    // Set after the device is attached, so that only the write and the restore are slowed and not
    // the first read.
    device->setReplyInterval(150);
    struct Seen
    {
        // The starting values are the opposite of what is expected. If the look never took place,
        // the checks on them would fail instead of passing by chance.
        int interval = -1;
        bool active = false;
        bool writeEnabled = true;
        bool defaultEnabled = true;
        QString label;
    };
    // Plans one look at the page 200 ms later. It must be called before the button is pressed,
    // because the press returns only when the exchange is over, and the timer fires while the page
    // waits. The result is stored by reference, so the Seen object has to outlive the exchange.
    auto watch = [this](Seen &seen) {
        QTimer::singleShot(200, this, [this, &seen] {
            QTimer *timer = window->pageCycle()->progressTimer();
            seen.interval = timer ? timer->interval() : -1;
            seen.active = timer && timer->isActive();
            seen.writeEnabled = w("pushButton_Configurer_")->isEnabled();
            seen.defaultEnabled = w("pushButton_DefaultConfiguration_")->isEnabled();
            seen.label = resultText();
        });
    };
    Seen writing;
    watch(writing);
    QVERIFY(!sendWrite().isEmpty());
    // The progress timer ticks every 50 ms for a LoRa write and every 30 ms for an 868 MHz one,
    // while a restore uses 30 ms on both models.
    QCOMPARE(writing.interval, lora() ? 50 : 30);
    QVERIFY(writing.active);
    QVERIFY(!writing.writeEnabled);
    QVERIFY(!writing.defaultEnabled);
    QCOMPARE(writing.label, QStringLiteral("Configuration..."));
    Seen restoring;
    watch(restoring);
    w<QPushButton>("pushButton_DefaultConfiguration_")->click();
    QCOMPARE(restoring.interval, 30);
    QVERIFY(restoring.active);
    QVERIFY(!restoring.writeEnabled);
    QVERIFY(!restoring.defaultEnabled);
    QVERIFY(!window->pageCycle()->progressTimer()->isActive());
    QCOMPARE(w<QProgressBar>("progressBar_Configurer_")->value(), 0);
}

void TestOldDigitalIo::silentDevice()
{
    QFETCH_GLOBAL(int, productId);
    // Built by hand and not through attach(), because the device must be silent before the window
    // connects to it and asks for its configuration.
    device = new OldGenHidDevice(quint16(productId), 3);
    device->setConfiguration(image(1, 0x9B, 30, 5, 12, 3, 9, 17, 4));
    device->setSilent(true);
    window->Connexion();
    // Being connected does not depend on an answer to the read: the page opens, reports in the
    // status bar, and keeps its starting values.
    QVERIFY(window->isConnected());
    // Nothing is shown as the device's: the starting values stay.
    QCOMPARE(formWidget<QStackedWidget>(window, "stackedWidget")->currentWidget(), w("page_"));
    QVERIFY(!window->statusBar()->currentMessage().isEmpty());
    QCOMPARE(w<QComboBox>("comboBox_heures_releve_compteur_Master_")->currentIndex(), 0);
    QCOMPARE(w<QSpinBox>("spinBox_adressModem_Master_")->value(), 0);
    QCOMPARE(edgeShown(w<QPushButton>("pushButton_Front_entree_numerique1_Master_")), 1);
    window->pageCycle()->setClock(oldTestClock);
    w<QTabWidget>("tabWidget_")->setCurrentIndex(0);
    // Not read: no configuration is written, and a box says why.
    ModalHelper modal;
    // Without a successful read the page has no device values to send back for fields its controls
    // do not show, so the write is stopped before any request and one box is opened.
    QVERIFY(sendWrite().isEmpty());
    QCOMPARE(modal.count(), 1);
    QVERIFY(resultText() != QLatin1String("OK"));
    // The restore carries no configuration: it is tried.
    w<QPushButton>("pushButton_DefaultConfiguration_")->click();
    QCOMPARE(resultText(), QStringLiteral("Echec"));
    // Gone: the page lets go and the window shows its connection page.
    delete device;
    device = nullptr;
    // The window learns of the removal on this call. It must then report no connection and hide
    // the page, even though the page never managed to read the device.
    window->Connexion();
    QVERIFY(!window->isConnected());
    QVERIFY(!w("tabWidget_")->isVisibleTo(window));
}

void TestOldDigitalIo::formInFrench()
{
    QFETCH_GLOBAL(QString, suffix);
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    // The translator is installed only while the window is built, so the texts checked are those
    // fetched by its constructor. It is removed before the first comparison, so a failure, which
    // returns at once, cannot leave later tests in French.
    QCoreApplication::installTranslator(&french);
    MainWindowOld translated;
    QCoreApplication::removeTranslator(&french);
    // The helper w() looks in the shared window, which was built without the translator, so the
    // widgets here are searched in the local one with their full names.
    const QString title = formWidget<QLabel>(&translated, ("label_" + suffix + "_Title").toLatin1().constData())->text();
    QCOMPARE(title, lora() ? QStringLiteral("Velto Orbiq\nEntrées/sorties numériques LoRa")
                           : QStringLiteral("Velto Orbiq\nEntrées et sorties numériques"));
    auto *tabs = formWidget<QTabWidget>(&translated, ("tabWidget_" + suffix).toLatin1().constData());
    QCOMPARE(tabs->tabText(2), QStringLiteral("Miroir"));
    auto *digital = formWidget<QRadioButton>(
        &translated, ("radioButton_Entree_numerique1_Master_" + suffix).toLatin1().constData());
    QCOMPARE(digital->text(), QStringLiteral("Entrée TOR"));
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestOldDigitalIo)
#include "tst_olddigitalio.moc"
