/*
 * Runs the old main window's ZENTA pages against a fake HID device and checks both directions:
 * configuration bytes to widgets, and widgets to the bytes sent by the Configurer button. A test
 * builds a byte image, hands it to the device, connects the window, edits controls by object name,
 * then inspects the request that write() picks from the device's log. The rule tested most is that
 * a value the controls cannot show goes back to the device unchanged until the user edits it. The
 * window and device are shared members, rebuilt around each test row, and whatever the device must
 * answer during connection has to be set before Connexion().
 */
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLCDNumber>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBox>
#include <QTranslator>

#include "OldTestKit.h"
#include "legacy/MainWindowOld.h"
#include "legacy/OldPageCycle.h"
#include "legacy/OldSensorCodes.h"
#include "legacy/OldZentaR20Page.h"
#include "support/FakeHidBus.h"
#include "support/ModalHelper.h"
#include "support/OldGenHidDevice.h"

// The pages of the temperature and humidity sensors ZENTA_r10 (0x2A9, three
// reports) and ZENTA_r20 (0x2AA, five reports, identity in the status bar), and
// the held values they share with ZENTA_868 (0x27C, four reports).
class TestOldZenta : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init() before and cleanup() after each data row, not just once per test
    // function, so a row starts with a fresh window and no device.
    void init();
    void cleanup();
    // A slot ending in _data fills the table for the slot of the same name. Column names and types
    // must match the QFETCH lines there, or the test aborts at run time.
    void sensorCodes_data();
    void sensorCodes();
    void r10Decode();
    void r10Write_data();
    void r10Write();
    void r10ReadThenWriteChangesNothing();
    void r10Refusal_data();
    void r10Refusal();
    void r10Measurement_data();
    void r10Measurement();
    void r10EnableTwiceKeepsTheLists();
    void r20Identity_data();
    void r20Identity();
    void r20Periods();
    void r20Write();
    void r20ReadThenWriteChangesNothing_data();
    void r20ReadThenWriteChangesNothing();
    void r20EnergySaverRefusal();
    void r20FailedWriteKeepsTheEdits();
    void r20ModePickedShowsWhatItWrites_data();
    void r20ModePickedShowsWhatItWrites();
    void r20ModeThereAndBackKeepsTheDelta_data();
    void r20ModeThereAndBackKeepsTheDelta();
    void r20SilentDevice();
    void formsInFrench_data();
    void formsInFrench();

    void r10EditedBackAfterWrite();
    void steppedBackSendsTheDevicesValue_data();
    void steppedBackSendsTheDevicesValue();
    void thresholdCutThenWrittenStays_data();
    void thresholdCutThenWrittenStays();

private:
    // Sets device, so a test must not use that pointer before calling this or creating a device
    // itself.
    void attach(quint16 product, int reports, const QByteArray &configuration);
    // Empty result means that no configuration request left the page, which is how the tests
    // recognise a refusal made by the page itself.
    QByteArray write(const char *button);

    // Owned by the test and created in init(); cleanup() deletes it before the device.
    MainWindowOld *window = nullptr;
    // Owned by the test. It stays null until attach() or the test body creates the device, and
    // formsInFrench() and sensorCodes() run without one.
    OldGenHidDevice *device = nullptr;
};

// Stores the low byte first: 24746 is 0x60AA, so 0xAA goes to at and 0x60 to at + 1. The image
// must already hold both bytes.
static void put16(QByteArray &image, int at, int value)
{
    image[at] = char(value & 0xFF);
    image[at + 1] = char((value >> 8) & 0xFF);
}

// The quint8 casts matter where char is signed: without them a low byte of 0xAA would extend to a
// negative int and its ones would overwrite the high byte.
static int get16(const QByteArray &image, int at)
{
    return quint8(image.at(at)) | (quint8(image.at(at + 1)) << 8);
}

// Looks a widget up by object name. The QWidget default serves checks that need no more than
// visibility or identity; a call that reads or sets a value names the concrete type.
template<class T = QWidget>
static T *child(MainWindowOld *window, const char *name)
{
    return formWidget<T>(window, name);
}

// A ZENTA_r10 image: 1 hour, over threshold, statement 01 h 10, thresholds 19.5 / 24.5.
static QByteArray r10Image()
{
    // The sizes used here follow 8 * reports + 1: 25 bytes for three reports, 33 for four and 41
    // for five. Bytes left at zero mean no send time is switched on and the offset is 0.
    QByteArray out(25, '\0');
    // The low two bits hold the period as its combo box index minus one: 2 is index 3, "1 heure".
    // Bit 3 selects the periodical mode and is clear here; bits 4 to 6 switch on send times 1 to
    // 3.
    out[10] = char(0x02);
    // Bytes 11 and 12 hold the low threshold, bytes 13 and 14 the high one, both as sensor codes
    // and not as degrees.
    put16(out, 11, 24746);
    put16(out, 13, 26610);
    // The statement period is in plain binary, minutes before hours, unlike the send times, which
    // are BCD.
    out[21] = char(10);
    out[22] = char(1);
    return out;
}

// A ZENTA_r20 image: periodical 1h, thresholds 16.5 / 26.5, last setup 2024-03-05 14:07:09.
static QByteArray r20Image()
{
    QByteArray out(41, '\0');
    // The setup time is BCD, spread over the bytes in this order: year at 2, day at 4, month at 5,
    // hour at 6, seconds at 8, minutes at 9. Read as plain binary, 0x24 would give year 36.
    out[2] = char(0x24);
    out[4] = char(0x05);
    out[5] = char(0x03);
    out[6] = char(0x14);
    out[8] = char(0x09);
    out[9] = char(0x07);
    // Bit 3 set is the periodical mode; clear is the energy saver, whose page is page_comfort.
    out[10] = char(0x08);
    put16(out, 11, 23626);
    put16(out, 13, 27356);
    // Sampling is split over bytes 25 and 26, whose sum is the period in minutes in the rows
    // tested: 60 + 0 is 1h and 240 + 120 is 6h. The statement period uses bytes 21 and 22 the same
    // way.
    out[25] = char(60);
    out[26] = char(0);
    return out;
}

// Builds the answer to an identity request. The fields sit at fixed offsets: identifier from 4,
// revision from 21, version from 37. A field shorter than its room is followed by zero bytes,
// which end it; the tests also pass longer ones to see where reading stops.
static QByteArray identity(quint8 sigfoxFlags, quint8 loraFlags, const QByteArray &id, const QByteArray &revision,
                           const QByteArray &version)
{
    QByteArray out(41, '\0');
    out[2] = char(sigfoxFlags);
    out[3] = char(loraFlags);
    // Replacing as many bytes as are inserted overwrites in place, so later fields keep their
    // offsets. A 16-byte revision fills 21 to 36 and touches the version with no zero between
    // them.
    out.replace(4, id.size(), id);
    out.replace(21, revision.size(), revision);
    out.replace(37, version.size(), version);
    // A field running past the end would lengthen the array; the cut keeps the answer at 41 bytes.
    return out.left(41);
}

void TestOldZenta::init()
{
    // Reset before the window exists, so the handle count checked in cleanup() covers this row
    // alone.
    FakeHidBus::resetCounters();
    window = newQuickOldWindow();
}

void TestOldZenta::cleanup()
{
    // The window goes first, while the device it may hold open still exists. The pointers are
    // nulled because the next row may never set device, and deleting null is harmless.
    delete window;
    window = nullptr;
    delete device;
    device = nullptr;
    // Checked after both deletions: a handle still open here was leaked by the row that just ran.
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

// Connects a device that answers from the first request on. The pointer is overwritten without a
// delete, so a test that calls this twice must delete the first device itself. QVERIFY leaves just
// this helper when it fails: the calling test runs on, with the failure already recorded.
void TestOldZenta::attach(quint16 product, int reports, const QByteArray &configuration)
{
    device = new OldGenHidDevice(product, reports);
    device->setConfiguration(configuration);
    window->Connexion();
    QVERIFY(window->isConnected());
    // A fixed time makes the setup bytes of a write comparable. It is set after the connection,
    // which is early enough because the tests that check those bytes look at a write.
    window->pageCycle()->setClock([] { return QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)); });
}

// Clicks the given button and returns the first configuration write that follows. A write the
// device refuses is returned too, since it was sent; whether it was accepted shows in the page's
// result label, which tests check separately.
QByteArray TestOldZenta::write(const char *button)
{
    window->pageCycle()->measure();
    // Counted after the measurement, so its request is not searched.
    const int before = device->requests().size();
    child<QPushButton>(window, button)->click();
    // The last request will not do: after an accepted write the r20 page reads the identity and
    // the configuration again, which puts two more requests behind the write.
    for (int i = before; i < device->requests().size(); ++i) {
        if (device->requests().at(i).at(1) == OldHidFrame::WriteConfiguration)
            return device->requests().at(i);
    }
    return QByteArray();
}

// The last two rows lie outside what 16 bits can express: the scale starts at about -46.85 °C and
// ends just under 128.9 °C. -1 marks a temperature with no code.
void TestOldZenta::sensorCodes_data()
{
    QTest::addColumn<double>("celsius");
    QTest::addColumn<int>("code");
    QTest::newRow("16.5") << 16.5 << 23626;
    QTest::newRow("24.5") << 24.5 << 26610;
    QTest::newRow("26.5") << 26.5 << 27356;
    QTest::newRow("below the code range") << -50.0 << -1;
    QTest::newRow("above the code range") << 130.0 << -1;
}

void TestOldZenta::sensorCodes()
{
    QFETCH(double, celsius);
    QFETCH(int, code);
    // The codes fit a scale of about 37.3 codes per 0.1 °C starting at -46.85 °C: 16.5 is 63.35
    // above the start, which comes to 23626. The comparison is exact, so a change in scale or
    // rounding shows.
    QCOMPARE(OldSensorCodes::temperatureCode(celsius), code);
    // Codes with the status bits clear, against the integer form of the kernel's driver.
    QVERIFY(qAbs(OldSensorCodes::temperature(26212) - 23.431) < 0.001);
    // 32768 is half of the 16-bit range: 125 * 0.5 - 6 = 56.5 %.
    QVERIFY(qAbs(OldSensorCodes::humidity(32768) - 56.5) < 0.001);
}

// Feeds values with no matching item or outside a box's range, and checks that the page shows no
// selection or the nearest limit instead of a wrong value.
void TestOldZenta::r10Decode()
{
    QByteArray config = r10Image();
    config[10] = char(0x73); // 2 hours, send times 1 to 3, weekly
    // Hours of the send times are at bytes 16, 18 and 20, each with its minutes in the byte
    // before.
    config[16] = char(0x07); // send time 1 at 7 h: off the 2-hour grid, no item
    config[15] = char(0x20);
    config[18] = char(0x14);
    config[20] = char(0x22);
    config[23] = char(0x80); // -128 steps: clamped to -0.3
    attach(0x2A9, 3, config);

    QCOMPARE(formWidget<QStackedWidget>(window, "stackedWidget")->currentWidget(),
             child(window, "page_ORQ_ZENTA_r10"));
    QCOMPARE(child<QComboBox>(window, "comboBox_Periode_mesure_ZENTA_r10")->currentIndex(), 4);
    QComboBox *hour1 = child<QComboBox>(window, "comboBox_heures_T1_ZENTA_r10");
    // One placeholder and the twelve even hours. 7 is odd, so the box has no item for it and the
    // index below is -1.
    QCOMPARE(hour1->count(), 13);
    QCOMPARE(hour1->currentIndex(), -1);
    // 0x14 must read as 14 because the byte is BCD; taken as binary it would be 20.
    QCOMPARE(child<QComboBox>(window, "comboBox_heures_T2_ZENTA_r10")->currentText(), QStringLiteral("14"));
    // With a 2-hour period a send time can fall on full hours alone, so "00" is the sole choice
    // although the device holds 20 minutes.
    QCOMPARE(comboItems(child<QComboBox>(window, "comboBox_minutes_T1_ZENTA_r10")), QStringList{"00"});
    QCOMPARE(child<QDoubleSpinBox>(window, "doubleSpinBox_Seuil_haut_ZENTA_r10")->value(), 24.5);
    QCOMPARE(child<QDoubleSpinBox>(window, "doubleSpinBox_Seuil_bas_ZENTA_r10")->value(), 19.5);
    QCOMPARE(child<QDoubleSpinBox>(window, "doubleSpinBox_Offset_ZENTA_r10")->value(), -0.3);
    QVERIFY(child<QRadioButton>(window, "radioButton_Tous_les_jours_ZENTA_r10")->isChecked());
    QCOMPARE(child<QToolBox>(window, "toolBox_Type_releve_ZENTA_r10")->currentIndex(), 0);
    // isVisibleTo() tells whether the frame would be visible if the window were shown, so the
    // check does not depend on the window being on screen.
    QVERIFY(child(window, "frame_Parametres_ZENTA_r10")->isVisibleTo(window));
}

void TestOldZenta::r10Write_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("hourByte");
    QTest::addColumn<int>("minuteByte");
    QTest::addColumn<int>("offsetByte");
    QTest::newRow("1 hour, T1 at 07") << 3 << 0 << "07" << "00" << 0.3 << 0x07 << 0 << 112;
    QTest::newRow("2 hours, T1 at 14") << 4 << 0 << "14" << "00" << -0.3 << 0x14 << 0 << (256 - 112);
    QTest::newRow("15 minutes, T2 at 23:45") << 1 << 1 << "23" << "45" << 0.1 << 0x23 << 0x45 << 37;
}

void TestOldZenta::r10Write()
{
    QFETCH(int, period);
    QFETCH(int, row);
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(double, offset);
    QFETCH(int, hourByte);
    QFETCH(int, minuteByte);
    QFETCH(int, offsetByte);
    attach(0x2A9, 3, r10Image());
    // The period has to come first: it decides which hours and minutes the send time lists offer.
    // "45" is found because the 15-minute period is already chosen.
    child<QComboBox>(window, "comboBox_Periode_mesure_ZENTA_r10")->setCurrentIndex(period);
    const QByteArray n = QByteArray::number(row + 1);
    // Switches the send time on; its flag bit in byte 10 is checked below.
    child<QCheckBox>(window, "checkBox_envoi_T" + n + "_ZENTA_r10")->click();
    QComboBox *hours = child<QComboBox>(window, "comboBox_heures_T" + n + "_ZENTA_r10");
    QComboBox *minutes = child<QComboBox>(window, "comboBox_minutes_T" + n + "_ZENTA_r10");
    hours->setCurrentIndex(hours->findText(hour));
    minutes->setCurrentIndex(minutes->findText(minute));
    child<QDoubleSpinBox>(window, "doubleSpinBox_Offset_ZENTA_r10")->setValue(offset);
    child<QRadioButton>(window, "radioButton_Tous_les_5_jours_ZENTA_r10")->setChecked(true);
    child<QDoubleSpinBox>(window, "doubleSpinBox_Seuil_haut_ZENTA_r10")->setValue(26.5);
    child<QDoubleSpinBox>(window, "doubleSpinBox_Seuil_bas_ZENTA_r10")->setValue(16.5);

    const QByteArray sent = write("pushButton_Configurer_ZENTA_r10");
    QCOMPARE(sent.size(), 25);
    // Byte 1 is the write command. The rest is the fixed clock in BCD: year 23, day 31, month 12,
    // hour 23, then seconds 58 before minutes 59.
    QCOMPARE(sent.mid(1, 9), QByteArray("\x01\x23\x00\x31\x12\x23\x06\x58\x59", 9));
    const int flags = quint8(sent.at(10));
    // Index 0 is the "--" item, hence the shift by one: 15 minutes at index 1 is sent as 0 and 2
    // hours at index 4 as 3.
    QCOMPARE(flags & 3, period - 1);
    QVERIFY(flags & (0x10 << row));
    QVERIFY(flags & 0x80);
    // Send times take two bytes each from 15 on, minutes first. For T2 (row 1) the hour is at 18
    // and the minutes at 17, so 23:45 is 0x45 followed by 0x23.
    QCOMPARE(int(quint8(sent.at(16 + 2 * row))), hourByte);
    QCOMPARE(int(quint8(sent.at(15 + 2 * row))), minuteByte);
    QCOMPARE(int(quint8(sent.at(23))), offsetByte);
    QCOMPARE(get16(sent, 11), 23626);
    QCOMPARE(get16(sent, 13), 27356);
    // The statement period was not edited and belongs to the mode not in use, yet it must go out
    // as it was read.
    QCOMPARE(int(quint8(sent.at(21))), 10);
    QCOMPARE(int(quint8(sent.at(22))), 1);
    QCOMPARE(child<QLabel>(window, "label_Resultat_configurer_ZENTA_r10")->text(), QStringLiteral("OK"));
}

// Holds the page to its main rule: without an edit, a write returns the bytes read, even those
// that its controls show rounded, clamped or not at all.
void TestOldZenta::r10ReadThenWriteChangesNothing()
{
    QByteArray config = r10Image();
    // 0xE9 is 1110 1001: low bits 01 for 30 minutes, bit 3 for periodical, bits 5 and 6 for send
    // times 2 and 3.
    config[10] = char(0xE9); // 30 min, periodical, send times 2 and 3, every day
    config[17] = char(0x30);
    config[18] = char(0x23);
    config[20] = char(0x00);
    put16(config, 11, 24001); // between two 0.1 steps
    put16(config, 13, 45000); // above 70 °C
    config[21] = char(55);    // no such statement minute item
    config[22] = char(30);    // no such statement hour item
    config[23] = char(0x85);  // -123 steps, beyond -0.3
    attach(0x2A9, 3, config);
    const QByteArray sent = write("pushButton_Configurer_ZENTA_r10");
    // Bytes 1 to 9 carry the command and the clock and differ by design, so the comparison starts
    // at 10. Hex text makes a failure readable byte by byte.
    QCOMPARE(sent.mid(10).toHex(' '), config.mid(10).toHex(' '));
}

// Each row leaves at least one field of either mode unset and gives the lines the message must
// list. In the third row the unset send time belongs to the mode not shown, so the write is
// refused with an empty list.
void TestOldZenta::r10Refusal_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("statementUnset");
    QTest::addColumn<QString>("lines");
    // Send time 2 on without its hour. Only the fields of the mode shown are
    // named; a field of the other mode refuses all the same.
    const QString hour2 = QStringLiteral("\tHour field     n°2 non configured.\n");
    const QString statementMinutes = QStringLiteral("\tChamp minutes de relevé non configuré.\n");
    QTest::newRow("over threshold") << 0 << true << hour2;
    QTest::newRow("periodical") << 1 << true << statementMinutes;
    QTest::newRow("periodical, only a send time unset") << 1 << false << QString();
    QTest::newRow("over threshold, statement complete") << 0 << false << hour2;
}

void TestOldZenta::r10Refusal()
{
    QFETCH(int, page);
    QFETCH(bool, statementUnset);
    QFETCH(QString, lines);
    attach(0x2A9, 3, r10Image());
    // Switching send time 2 on without choosing its hour is what makes each of the rows refuse.
    child<QCheckBox>(window, "checkBox_envoi_T2_ZENTA_r10")->click();
    // The minutes stay on item 1 in both cases: with hour item 1 the statement counts as unset,
    // with hour item 2 it is complete.
    child<QComboBox>(window, "comboBox_heures_releve_ZENTA_r10")->setCurrentIndex(statementUnset ? 1 : 2);
    child<QComboBox>(window, "comboBox_minutes_releve_ZENTA_r10")->setCurrentIndex(1);
    child<QToolBox>(window, "toolBox_Type_releve_ZENTA_r10")->setCurrentIndex(page);
    // Must exist before the click. The message box is modal, so click() would not return until
    // something answers it.
    ModalHelper modal;
    const QByteArray sent = write("pushButton_Configurer_ZENTA_r10");
    QVERIFY(sent.isEmpty());
    QCOMPARE(modal.count(), 1);
    QCOMPARE(modal.last().title, QStringLiteral("Configuration invalide"));
    QCOMPARE(modal.last().text,
             QStringLiteral("INVALID CONFIGURATION.\n\nAt least one time field of a temperature sending is not "
                            "configured :\n\n")
                 + lines
                 + QStringLiteral("\nPour continuer, cliquez sur \"OK\", entrez une configuration valide\n"
                                  "et cliquez a nouveau sur \"Configurer\"\n"));
}

// The expected digit count is the length of the text plus one: "9.5" needs 4, "-12.4" needs 6. The
// humidity codes 3146 and 3145 straddle zero: 125 * 3146 / 65536 - 6 is just above 0 %, and 3145
// gives just below, which hides the humidity display and changes the title.
void TestOldZenta::r10Measurement_data()
{
    QTest::addColumn<int>("temperatureCode");
    QTest::addColumn<int>("humidityCode");
    QTest::addColumn<int>("digits");
    QTest::addColumn<bool>("humidity");
    QTest::newRow("9.5 °C") << 21016 << 3146 << 4 << true;
    QTest::newRow("25.3 °C") << 26909 << 32768 << 5 << true;
    QTest::newRow("-3.2 °C") << 16280 << 3145 << 5 << false;
    QTest::newRow("-12.4 °C") << 12848 << 0 << 6 << false;
}

void TestOldZenta::r10Measurement()
{
    QFETCH(int, temperatureCode);
    QFETCH(int, humidityCode);
    QFETCH(int, digits);
    QFETCH(bool, humidity);
    attach(0x2A9, 3, r10Image());
    QByteArray answer(25, '\0');
    // In a measurement answer the temperature code is at bytes 2 and 3 and the humidity code at 4
    // and 5, low byte first.
    put16(answer, 2, temperatureCode);
    put16(answer, 4, humidityCode);
    device->setMeasurement(answer);
    window->pageCycle()->measure();
    QLCDNumber *t = child<QLCDNumber>(window, "lcdNumber_Temperature_ZENTA_r10");
    QVERIFY(t->isVisibleTo(window));
    QCOMPARE(t->digitCount(), digits);
    QCOMPARE(child(window, "lcdNumber_Humidity_ZENTA_r10")->isVisibleTo(window), humidity);
    QCOMPARE(child(window, "label_Humidity_ZENTA_r10")->isVisibleTo(window), humidity);
    QCOMPARE(child<QLabel>(window, "label_ZENTA_r10_Title")->text(),
             humidity ? QStringLiteral("Velto Orbiq\nTemperature and Humidity SF8")
                      : QStringLiteral("Velto Orbiq\nTemperature SF8"));
}

// Unplugs and replugs the same device on the same window, so the page is enabled a second time.
// Lists filled again without being emptied would show up as doubled counts.
void TestOldZenta::r10EnableTwiceKeepsTheLists()
{
    attach(0x2A9, 3, r10Image());
    device->unplug();
    window->Connexion();
    QVERIFY(!window->isConnected());
    device->plug();
    window->Connexion();
    QVERIFY(window->isConnected());
    QCOMPARE(comboItems(child<QComboBox>(window, "comboBox_Periode_mesure_ZENTA_r10")),
             (QStringList{"--", "15 minutes", "30 minutes", "1 heure", "2 heures"}));
    // The "--" item and 24 hours.
    QCOMPARE(child<QComboBox>(window, "comboBox_heures_releve_ZENTA_r10")->count(), 25);
    QCOMPARE(child<QComboBox>(window, "comboBox_minutes_releve_ZENTA_r10")->count(), 7);
}

// Covers the rules for the identity text. Bits in the high half of the first flag byte mean
// Sigfox, which wins over LoRaWAN; bit 0 of the second means LoRaWAN. The version gets its point
// after the first character, so "123" becomes 1.23 and a lone "1" becomes "1.". With none of those
// bits set the text is "NC".
void TestOldZenta::r20Identity_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("text");
    QTest::newRow("Sigfox") << identity(0x10, 0, "0012AB34", "REV2", "123")
                            << "ORQ-ZENTA V1.23 | NEB Rev : REV2 | Sigfox Id : 0012AB34";
    QTest::newRow("Sigfox before LoRaWAN") << identity(0x80, 1, "ABCDEFGH", "R", "200")
                                           << "ORQ-ZENTA V2.00 | NEB Rev : R | Sigfox Id : ABCDEFGH";
    // The identifier is reversed two characters at a time: 01 23 ... EF becomes EF ... 23 01, each
    // pair keeping its own order.
    QTest::newRow("LoRaWAN, pairs reversed") << identity(0, 1, "0123456789ABCDEF", "LW1", "310")
                                              << "ORQ-ZENTA V3.10 | NEB Rev : LW1 | LoraWan Id : EFCDAB8967452301";
    QTest::newRow("short LoRaWAN identifier") << identity(0, 1, "0123", "LW1", "310")
                                               << "ORQ-ZENTA V3.10 | NEB Rev : LW1 | LoraWan Id : N/A";
    // Revision without its zero byte: it stops where the version starts.
    QTest::newRow("unterminated revision") << identity(0x40, 0, "12345678", QByteArray(16, 'R'), "456")
                                            << "ORQ-ZENTA V4.56 | NEB Rev : RRRRRRRRRRRRRRRR | Sigfox Id : 12345678";
    // A Sigfox identifier is cut at 8 characters, zero byte or not.
    QTest::newRow("unterminated Sigfox id") << identity(0x40, 0, "123456789ABCDEFG", "X", "1")
                                             << "ORQ-ZENTA V1. | NEB Rev : X | Sigfox Id : 12345678";
    QTest::newRow("no module") << identity(0x0F, 0x02, "12345678", "X", "111") << "NC";
}

void TestOldZenta::r20Identity()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, text);
    // Tested first without a window, so a fault in the text itself is told apart from one in the
    // reading or the status bar.
    QCOMPARE(OldZentaR20Page::identityText(reinterpret_cast<const quint8 *>(answer.constData())), text);

    // attach() does not fit here: the identity is read during the connection and must be set
    // before it.
    device = new OldGenHidDevice(0x2AA, 5);
    device->setIdentity(answer);
    QByteArray config = r20Image();
    // Bit 6 is the pairing choice and selects the OTAA button, checked at the end for LoRaWAN
    // rows. The pairing group is hidden for the others.
    config[10] = char(0x08 | 0x40);
    device->setConfiguration(config);
    window->Connexion();
    QCOMPARE(window->statusBar()->currentMessage(), text + " | Last setup : 05.03.2024 14:07");
    // Identity first, then the configuration.
    QCOMPARE(int(device->requests().at(0).at(1)), int(OldHidFrame::ReadIdentity));
    QCOMPARE(int(device->requests().at(1).at(1)), int(OldHidFrame::ReadConfiguration));
    const bool lora = text.contains(QStringLiteral("LoraWan"));
    QCOMPARE(child(window, "groupBox_LW_Pairing_ZENTA_r20_2")->isVisibleTo(window), lora);
    if (lora)
        QVERIFY(child<QRadioButton>(window, "radioButton_LW_OTAA_ZENTA_r20_2")->isChecked());
}

// Checks how the split periods are read: 120 + 240 minutes shows as 6h, while a statement of 0 + 0
// matches no item and leaves the box without a selection.
void TestOldZenta::r20Periods()
{
    QByteArray config = r20Image();
    config[10] = 0; // energy saver
    config[26] = char(120);
    config[25] = char(240);
    config[22] = 0;
    config[21] = 0; // no row has (0, 0)
    // The delta is in tenths of a degree: 25 shows as 2.5.
    config[24] = 25;
    attach(0x2AA, 5, config);
    QCOMPARE(child<QToolBox>(window, "toolBox_Type_releve_ZENTA_r20")->currentWidget(), child(window, "page_comfort"));
    QCOMPARE(child<QComboBox>(window, "comboBox_minutes_sampling_ZENTA_r20")->currentText(), QStringLiteral("6h"));
    QCOMPARE(child<QComboBox>(window, "comboBox_minutes_releve_over_ZENTA_r20")->currentIndex(), -1);
    QCOMPARE(child<QDoubleSpinBox>(window, "doubleSpinBox_delta_ZENTA_r20")->value(), 2.5);
    QVERIFY(child(window, "doubleSpinBox_delta_ZENTA_r20")->isVisibleTo(window));
    // Index 0 is the periodical page, where the delta has no use and its box is hidden.
    child<QToolBox>(window, "toolBox_Type_releve_ZENTA_r20")->setCurrentIndex(0);
    QVERIFY(!child(window, "doubleSpinBox_delta_ZENTA_r20")->isVisibleTo(window));
}

void TestOldZenta::r20Write()
{
    attach(0x2AA, 5, r20Image());
    device->setIdentity(identity(0, 1, "0123456789ABCDEF", "LW1", "310"));
    child<QToolBox>(window, "toolBox_Type_releve_ZENTA_r20")->setCurrentWidget(child(window, "page_comfort"));
    child<QComboBox>(window, "comboBox_minutes_sampling_ZENTA_r20")->setCurrentIndex(5);
    child<QComboBox>(window, "comboBox_minutes_releve_over_ZENTA_r20")->setCurrentIndex(6);
    child<QDoubleSpinBox>(window, "doubleSpinBox_delta_ZENTA_r20")->setValue(0.3);
    child<QDoubleSpinBox>(window, "doubleSpinBox_Offset_ZENTA_r20")->setValue(-1.5);
    child<QRadioButton>(window, "radioButton_Tous_les_jours_ZENTA_r20")->setChecked(true);
    // Taken before write(), unlike the count inside it, so the measurement is one of the four
    // requests expected below.
    const int before = device->requests().size();

    const QByteArray sent = write("pushButton_Configurer_ZENTA_r20");
    QCOMPARE(sent.mid(1, 9), QByteArray("\x01\x23\x00\x31\x12\x23\x06\x58\x59", 9));
    // Energy saver clears bit 3 and the every-day button leaves bit 7 clear; with the pairing bit
    // not set either, the whole byte is zero.
    QCOMPARE(int(quint8(sent.at(10))), 0x00);
    QCOMPARE(int(quint8(sent.at(26))), 120);
    QCOMPARE(int(quint8(sent.at(25))), 240);
    // The sampling period at index 5 is 240 + 120 minutes, and the statement at index 6 is 240 +
    // 240, so the rule that sampling must not exceed the statement holds.
    QCOMPARE(int(quint8(sent.at(22))), 240);
    QCOMPARE(int(quint8(sent.at(21))), 240);
    QCOMPARE(int(quint8(sent.at(24))), 3);
    // On this page the offset is a signed count of tenths, not of code steps as on r10: -1.5 is
    // -15, and 256 - 15 is 241, or 0xF1.
    QCOMPARE(int(quint8(sent.at(23))), 0xF1);
    QCOMPARE(get16(sent, 11), 23626);
    QCOMPARE(get16(sent, 13), 27356);
    QCOMPARE(child<QLabel>(window, "label_Resultat_configurer_ZENTA_r20")->text(), QStringLiteral("OK"));
    // Read again after an accepted write: measurement, write, identity, configuration.
    QCOMPARE(device->requests().size(), before + 4);
    QCOMPARE(int(device->requests().last().at(1)), int(OldHidFrame::ReadConfiguration));
}

// Same rule as for r10, for both modes. The rows fill the fields of the active mode with values
// its controls cannot show, or the fields of the hidden mode with values that page gives no sign
// of.
void TestOldZenta::r20ReadThenWriteChangesNothing_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("configuration");
    QByteArray saver = r20Image();
    saver[10] = char(0xC0); // energy saver, OTAA, every 4 days
    saver[26] = char(0);
    saver[25] = char(15);   // no row
    saver[22] = char(240);
    saver[21] = char(240);
    saver[24] = char(200);  // 20.0, beyond the delta box
    saver[23] = char(0x81); // -12.7, beyond the offset box
    put16(saver, 11, 20001);
    QByteArray periodic = r20Image();
    periodic[10] = char(0x48);
    periodic[22] = char(0);  // energy-saver fields the periodical page does not show
    periodic[21] = char(30);
    periodic[24] = char(7);
    QTest::newRow("energy saver, LoRaWAN") << identity(0, 1, "0123456789ABCDEF", "LW1", "310") << saver;
    QTest::newRow("periodical, identity not read") << QByteArray() << periodic;
    // The pairing choice is hidden for another module: the device's bit goes back.
    QTest::newRow("energy saver, Sigfox") << identity(0x10, 0, "ABCDEF01", "SF1", "310") << saver;
}

void TestOldZenta::r20ReadThenWriteChangesNothing()
{
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, configuration);
    // Built by hand because the identity, or the silence in its place, must be ready before
    // Connexion(). The clock is then set as attach() would set it.
    device = new OldGenHidDevice(0x2AA, 5);
    device->setConfiguration(configuration);
    // Without an answer the identity request goes unanswered; the configuration is answered.
    if (answer.isEmpty())
        device->setSilentFor(OldHidFrame::ReadIdentity);
    device->setIdentity(answer);
    window->Connexion();
    window->pageCycle()->setClock([] { return QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)); });
    const QByteArray sent = write("pushButton_Configurer_ZENTA_r20");
    QCOMPARE(sent.mid(10).toHex(' '), configuration.mid(10).toHex(' '));
}

// The page itself refuses a sampling period longer than the statement period, so nothing is sent
// and the result label stays empty.
void TestOldZenta::r20EnergySaverRefusal()
{
    attach(0x2AA, 5, r20Image());
    child<QToolBox>(window, "toolBox_Type_releve_ZENTA_r20")->setCurrentWidget(child(window, "page_comfort"));
    child<QComboBox>(window, "comboBox_minutes_sampling_ZENTA_r20")->setCurrentIndex(3);
    child<QComboBox>(window, "comboBox_minutes_releve_over_ZENTA_r20")->setCurrentIndex(2);
    ModalHelper modal;
    QVERIFY(write("pushButton_Configurer_ZENTA_r20").isEmpty());
    QCOMPARE(modal.count(), 1);
    QCOMPARE(modal.last().title, QStringLiteral("Invalid configuration"));
    QCOMPARE(modal.last().text,
             QStringLiteral("INVALID CONFIGURATION.\r\n\r\nSampling period must be less or equal than Statement period."));
    QCOMPARE(child<QLabel>(window, "label_Resultat_configurer_ZENTA_r20")->text(), QString());
    // Equal periods are accepted.
    child<QComboBox>(window, "comboBox_minutes_releve_over_ZENTA_r20")->setCurrentIndex(3);
    QVERIFY(!write("pushButton_Configurer_ZENTA_r20").isEmpty());
}

void TestOldZenta::r20FailedWriteKeepsTheEdits()
{
    attach(0x2AA, 5, r20Image());
    // A nonzero acknowledge makes the device refuse the write after receiving it.
    device->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
    child<QDoubleSpinBox>(window, "doubleSpinBox_Offset_ZENTA_r20")->setValue(1.2);
    child<QComboBox>(window, "comboBox_periodic_minutes_releve_ZENTA_r20")->setCurrentIndex(4);
    QVERIFY(!write("pushButton_Configurer_ZENTA_r20").isEmpty());
    QCOMPARE(child<QLabel>(window, "label_Resultat_configurer_ZENTA_r20")->text(), QStringLiteral("Failed"));
    // The write being the last request shows that the page did not read the device again; such a
    // read would have replaced the user's edits with the old values.
    QCOMPARE(int(device->requests().last().at(1)), int(OldHidFrame::WriteConfiguration));
    QCOMPARE(child<QDoubleSpinBox>(window, "doubleSpinBox_Offset_ZENTA_r20")->value(), 1.2);
    QCOMPARE(child<QComboBox>(window, "comboBox_periodic_minutes_releve_ZENTA_r20")->currentIndex(), 4);
}

void TestOldZenta::r20ModePickedShowsWhatItWrites_data()
{
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<QString>("delta");   // typed into the delta box after the read ("": none)
    QTest::addColumn<bool>("periodicFirst"); // the periodical mode picked and written first
    QTest::addColumn<QString>("shown");   // what the delta box shows once the energy saver is picked
    QTest::addColumn<QString>("sampling");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QByteArray>("sent"); // bytes 21 to 26 of the write from the energy saver
    QByteArray periodic = r20Image(); // sampling 1 h
    periodic[21] = char(240);         // statement 4 h, kept by the periodical mode
    QByteArray saver = periodic;
    saver[10] = 0;
    saver[24] = char(15);
    // Delta 0, below what the box shows: the energy saver picked writes what it shows.
    QTest::newRow("periodical, delta 0") << periodic << "" << false << "0.3" << "1h" << "4h"
                                         << QByteArray::fromHex("f00000033c00");
    periodic[24] = char(87);
    QTest::newRow("periodical, delta 8.7") << periodic << "" << false << "8.7" << "1h" << "4h"
                                           << QByteArray::fromHex("f00000573c00");
    // The delta typed is not in the periodical write; the page reads the device again.
    QTest::newRow("energy saver, delta typed, periodical written")
        << saver << "2.0" << true << "1.5" << "1h" << "4h" << QByteArray::fromHex("f000000f3c00");
    // 200 is 20.0 and the box stops at 10.0. After the periodical write is accepted, picking the
    // energy saver sends the 10.0 shown, 0x64, and no longer the 200 held by the device.
    saver[24] = char(200);
    QTest::newRow("energy saver, delta beyond the box, periodical written")
        << saver << "" << true << "10.0" << "1h" << "4h" << QByteArray::fromHex("f00000643c00");
}

// Whichever mode a device runs, the other mode's controls show what it holds
// there: once the user picks that mode they show what its write sends.
void TestOldZenta::r20ModePickedShowsWhatItWrites()
{
    QFETCH(QByteArray, configuration);
    QFETCH(QString, delta);
    QFETCH(bool, periodicFirst);
    QFETCH(QString, shown);
    QFETCH(QString, sampling);
    QFETCH(QString, statement);
    QFETCH(QByteArray, sent);
    // A refused write answers its box, and is seen as no write.
    ModalHelper modal;
    attach(0x2AA, 5, configuration);
    auto *modes = child<QToolBox>(window, "toolBox_Type_releve_ZENTA_r20");
    auto *box = child<QDoubleSpinBox>(window, "doubleSpinBox_delta_ZENTA_r20");
    if (!delta.isEmpty())
        userTypes(box, delta);
    // An accepted periodical write makes the page read the device again, which drops a delta typed
    // before it: the box goes from the typed 2.0 back to the 1.5 the device holds.
    if (periodicFirst) {
        modes->setCurrentWidget(child(window, "page_periodique_ZENTA_r20"));
        const QByteArray periodical = write("pushButton_Configurer_ZENTA_r20");
        QCOMPARE(child<QLabel>(window, "label_Resultat_configurer_ZENTA_r20")->text(), QStringLiteral("OK"));
        // The energy-saver bytes go as the device has them.
        QCOMPARE(periodical.mid(21, 4).toHex(), configuration.mid(21, 4).toHex());
    }
    modes->setCurrentWidget(child(window, "page_comfort"));
    QVERIFY(box->isVisibleTo(window));
    // Compared as text because the user's view is what counts: the bytes checked at the end must
    // say the same as the box.
    QCOMPARE(box->text(), shown);
    QCOMPARE(child<QComboBox>(window, "comboBox_minutes_sampling_ZENTA_r20")->currentText(), sampling);
    QCOMPARE(child<QComboBox>(window, "comboBox_minutes_releve_over_ZENTA_r20")->currentText(), statement);
    const QByteArray written = write("pushButton_Configurer_ZENTA_r20");
    QCOMPARE(child<QLabel>(window, "label_Resultat_configurer_ZENTA_r20")->text(), QStringLiteral("OK"));
    QCOMPARE(written.mid(21, 6).toHex(' '), sent.toHex(' '));
}

// 0, 1 and 255 stand for 0.0, 0.1 and 25.5, all outside the 0.3 to 10.0 that the box shows. A
// refused write in between must change nothing, because the device still holds its old bytes.
void TestOldZenta::r20ModeThereAndBackKeepsTheDelta_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("refusedBetween"); // a periodical write refused while on the other tab
    for (const int delta : {0, 1, 255}) {
        QTest::newRow(qPrintable(QStringLiteral("delta byte %1").arg(delta))) << delta << false;
        QTest::newRow(qPrintable(QStringLiteral("delta byte %1, refused between").arg(delta))) << delta << true;
    }
}

// A device in the energy saver whose delta the box cannot show: the periodical
// tab clicked and the energy saver clicked again is no edit of the delta.
void TestOldZenta::r20ModeThereAndBackKeepsTheDelta()
{
    QFETCH(int, delta);
    QFETCH(bool, refusedBetween);
    QByteArray saver = r20Image();
    saver[10] = 0;
    // The image's statement of 0 + 0 matches no item. 240 minutes does, and is not shorter than
    // the 60-minute sampling, so the final write is not refused by the page.
    saver[21] = char(240);
    saver[24] = char(delta);
    ModalHelper modal;
    attach(0x2AA, 5, saver);
    auto *modes = child<QToolBox>(window, "toolBox_Type_releve_ZENTA_r20");
    QCOMPARE(modes->currentWidget(), child(window, "page_comfort"));
    modes->setCurrentWidget(child(window, "page_periodique_ZENTA_r20"));
    if (refusedBetween) {
        // The refusal is switched on for this one write and off again below, or the last write
        // would fail as well.
        device->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
        QVERIFY(!write("pushButton_Configurer_ZENTA_r20").isEmpty());
        QCOMPARE(child<QLabel>(window, "label_Resultat_configurer_ZENTA_r20")->text() == QStringLiteral("OK"), false);
        device->setAcknowledge(OldHidFrame::WriteConfiguration, 0);
    }
    modes->setCurrentWidget(child(window, "page_comfort"));
    const QByteArray written = write("pushButton_Configurer_ZENTA_r20");
    QCOMPARE(child<QLabel>(window, "label_Resultat_configurer_ZENTA_r20")->text(), QStringLiteral("OK"));
    // Unlike the previous test, no write was accepted between the two clicks, so the energy saver
    // is still the device's own mode and its raw delta goes back.
    QCOMPARE(written.mid(10).toHex(' '), saver.mid(10).toHex(' '));
}

// With no request answered, the page must still put something in the status bar and keep the
// pairing group hidden, since no identity has named a LoRaWAN module.
void TestOldZenta::r20SilentDevice()
{
    device = new OldGenHidDevice(0x2AA, 5);
    device->setConfiguration(r20Image());
    device->setSilent(true);
    window->Connexion();
    QVERIFY(!window->statusBar()->currentMessage().isEmpty());
    QCOMPARE(child<QDoubleSpinBox>(window, "doubleSpinBox_Seuil_bas_ZENTA_r20")->value(), 16.5);
    QVERIFY(!child(window, "groupBox_LW_Pairing_ZENTA_r20_2")->isVisibleTo(window));
}

// Rows cover texts with a French translation, a source text that is French already, and one with
// no translation, which must come through as it is.
void TestOldZenta::formsInFrench_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("ZENTA_r10 title") << "label_ZENTA_r10_Title" << QStringLiteral("Velto Orbiq\nTempérature et humidité");
    QTest::newRow("ZENTA_r20 delta") << "label_Seuil_haut_ZENTA_r20_2" << QStringLiteral("Delta zone de confort");
    QTest::newRow("TENZO offset") << "label_Offset_TENZO" << QStringLiteral("Décalage");
    QTest::newRow("TENZO French text kept") << "label_Val_Min_TENZO" << QStringLiteral("Valeur minimum");
    QTest::newRow("TENZO_r20 title") << "label_TENZO_r20_Title" << QStringLiteral("Velto Orbiq\nNumérique et analogique");
    QTest::newRow("ZENTA_r20 untranslated") << "label_17" << QStringLiteral("8h");
}

void TestOldZenta::formsInFrench()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    // Installed before the second window is built, as that is when the form texts are set, and
    // removed straight after so that later tests see the source texts. The window from init() was
    // built earlier and is not looked at.
    QCoreApplication::installTranslator(&french);
    MainWindowOld translated;
    QCoreApplication::removeTranslator(&french);
    QCOMPARE(formWidget<QLabel>(&translated, label.toLatin1().constData())->text(), text);
}

// An offset beyond the box goes back as read until edited; once an edit was
// written the device holds it, and the box edited back writes what it shows.
void TestOldZenta::r10EditedBackAfterWrite()
{
    QByteArray image = r10Image();
    // -128 steps is about -0.34 °C; the box shows its limit of -0.3.
    image[23] = char(0x80);
    attach(0x2A9, 3, image);
    auto *offset = child<QDoubleSpinBox>(window, "doubleSpinBox_Offset_ZENTA_r10");
    const double shown = offset->value();
    QTest::keyClick(offset, Qt::Key_Up);
    QVERIFY(offset->value() != shown);
    const QByteArray first = write("pushButton_Configurer_ZENTA_r10");
    // The edit must replace the held byte; 0x80 here would mean that the value read at connection
    // was sent over the user's change.
    QVERIFY(quint8(first.at(23)) != 0x80);
    // The box shows the same text as after the first read, but the device now holds the edited
    // offset, so this is a new edit and not a return to the value read.
    QTest::keyClick(offset, Qt::Key_Down);
    QCOMPARE(offset->value(), shown);
    const QByteArray second = write("pushButton_Configurer_ZENTA_r10");
    // What a page that read the first write sends for the same key.
    QByteArray written = first;
    // Clears the command byte, so that the request sent can serve as a configuration to read.
    written[1] = 0;
    // attach() would overwrite the pointer. Connecting once with no device in between makes the
    // page drop the old one before the new one is read. The offset pointer stays valid because the
    // window is the same.
    delete device;
    device = nullptr;
    window->Connexion();
    attach(0x2A9, 3, written);
    QTest::keyClick(offset, Qt::Key_Down);
    QCOMPARE(offset->value(), shown);
    // The expected byte is not written out: it is what a page fresh from reading the first write
    // sends for the same key press.
    QCOMPARE(quint8(second.at(23)), quint8(write("pushButton_Configurer_ZENTA_r10").at(23)));
    QVERIFY(quint8(second.at(23)) != 0x80);
}

// The at and size columns locate the field in the image: one byte at 23 for an offset, two from 11
// for a low threshold. The 33-byte image is the ZENTA_868 one.
void TestOldZenta::steppedBackSendsTheDevicesValue_data()
{
    QTest::addColumn<int>("product");
    QTest::addColumn<int>("reports");
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("size");
    // Values the box shows rounded, where 0.1 down and up again lands on another
    // double than the one the read put there.
    QByteArray r10Offset = r10Image();
    r10Offset[23] = char(-90); // -0.241 °C, shown -0.2
    QByteArray r10Low = r10Image();
    put16(r10Low, 11, 15963); // -4.049 °C, shown -4.0
    QByteArray r20Low = r20Image();
    put16(r20Low, 11, 17415); // -0.156 °C, shown -0.2
    QByteArray zentaOffset(33, '\0');
    zentaOffset[10] = char(0x01); // master
    zentaOffset[23] = char(-90);
    QTest::newRow("ZENTA_r10 offset") << 0x2A9 << 3 << r10Offset << "ZENTA_r10" << "doubleSpinBox_Offset_ZENTA_r10"
                                      << 23 << 1;
    QTest::newRow("ZENTA_r10 low threshold") << 0x2A9 << 3 << r10Low << "ZENTA_r10"
                                             << "doubleSpinBox_Seuil_bas_ZENTA_r10" << 11 << 2;
    QTest::newRow("ZENTA_r20 low threshold") << 0x2AA << 5 << r20Low << "ZENTA_r20"
                                             << "doubleSpinBox_Seuil_bas_ZENTA_r20" << 11 << 2;
    QTest::newRow("ZENTA_868 offset") << 0x27C << 4 << zentaOffset << "ZENTA_868"
                                      << "doubleSpinBox_Offset_Master_ZENTA_868" << 23 << 1;
}

// A box stepped away and back before any write shows what the read put there:
// the device's own value goes back, not the box's rounded one.
void TestOldZenta::steppedBackSendsTheDevicesValue()
{
    QFETCH(int, product);
    QFETCH(int, reports);
    QFETCH(QByteArray, configuration);
    QFETCH(QString, page);
    QFETCH(QString, box);
    QFETCH(int, at);
    QFETCH(int, size);
    attach(quint16(product), reports, configuration);
    auto *spin = child<QDoubleSpinBox>(window, box.toLatin1().constData());
    // Text and not value, because the two doubles may differ in their last bits while showing the
    // same number, and the held value must survive that.
    const QString shown = spin->text();
    // Down first, so the starting values must lie above the box's lower limit; at the limit the
    // key would change nothing and the next check would fail.
    QTest::keyClick(spin, Qt::Key_Down);
    QVERIFY(spin->text() != shown);
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(spin->text(), shown);
    const QByteArray sent = write("pushButton_Configurer_" + page.toLatin1());
    // Compares the edited field alone. For the r10 offset this expects -90 again, not the -75 that
    // the shown -0.2 would give.
    QCOMPARE(sent.mid(at, size).toHex(' '), configuration.mid(at, size).toHex(' '));
    QCOMPARE(child<QLabel>(window, "label_Resultat_configurer_" + page.toLatin1())->text(), QStringLiteral("OK"));
}

// The user lowers the high threshold: the low one follows it down (19.5 to 19) and the
// write sends that. The device now holds 19: a high threshold raised after the write
// leaves the low one there, as after a read of what was written, and a second write
// sends it again.
void TestOldZenta::thresholdCutThenWrittenStays_data()
{
    QTest::addColumn<bool>("r20");
    QTest::addColumn<double>("lowered");
    QTest::addColumn<double>("raised");
    QTest::newRow("ZENTA_r10") << false << 21.0 << 30.0;
    QTest::newRow("ZENTA_r20") << true << 18.0 << 30.0;
}

void TestOldZenta::thresholdCutThenWrittenStays()
{
    QFETCH(bool, r20);
    QFETCH(double, lowered);
    QFETCH(double, raised);
    const char *suffix = r20 ? "ZENTA_r20" : "ZENTA_r10";
    if (r20)
        attach(0x2AA, 5, r20Image());
    else
        attach(0x2A9, 3, r10Image());
    auto *high = child<QDoubleSpinBox>(window, qPrintable(QStringLiteral("doubleSpinBox_Seuil_haut_%1").arg(suffix)));
    auto *low = child<QDoubleSpinBox>(window, qPrintable(QStringLiteral("doubleSpinBox_Seuil_bas_%1").arg(suffix)));
    // Kept to prove that the cut took place; without the check that follows, a low threshold left
    // alone would pass the rest of the test.
    const double read = low->value();
    high->setValue(lowered);
    const double cut = low->value();
    QVERIFY(cut < read);
    const QByteArray button = QByteArray("pushButton_Configurer_") + suffix;
    const QByteArray first = write(button.constData());
    QCOMPARE(child<QLabel>(window, qPrintable(QStringLiteral("label_Resultat_configurer_%1").arg(suffix)))->text(),
             QStringLiteral("OK"));
    high->setValue(raised);
    // Before the write the device held the old low threshold; now it holds the cut one, so raising
    // the high one must not bring the old value back.
    QCOMPARE(low->value(), cut);
    const QByteArray second = write(button.constData());
    // Bytes 11 and 12 are the low threshold. Comparing the two writes avoids spelling out a sensor
    // code for each page.
    QCOMPARE(get16(second, 11), get16(first, 11));
}

// Supplies main() with an application object, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file; without it the meta-object code
// would be missing at link time.
QTEST_MAIN(TestOldZenta)
#include "tst_oldzenta.moc"
