/*
 * Drives the old window through its widgets and checks the bytes that reach a fake device, and the
 * other way round. image() builds a configuration, plug() puts it in a device and connects the
 * window, which fills the page, and write() presses that page's button and hands back the request
 * the device recorded. Round-trip checks compare from byte 10 on, because bytes 2 to 9 of a write
 * carry the clock. One device exists at a time: to follow it with another in the same window, a
 * test deletes it and calls Connexion() before plugging the next. The later tests use this to look
 * for values held over from an earlier device.
 */
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLCDNumber>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBox>

#include <tuple>

#include "OldTestKit.h"
#include "legacy/MainWindowOld.h"
#include "legacy/OldHidFrame.h"
#include "legacy/OldPageCycle.h"
#include "legacy/radio/Wdradio.h"
#include "support/FakeHidBus.h"
#include "support/ModalHelper.h"
#include "support/OldGenHidDevice.h"

// The temperature pages PYRA, PYRA_r20, PYRA2D_r10 and PYRA_868 against an
// old-generation device on the fake HID bus: configuration images read into the
// widgets and written back, validation, live temperature.
class TestOldPyra : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around each test function and again around each data row,
    // so a row starts without the device of the row before it.
    void init();
    void cleanup();

    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row.
    // Each QFETCH must use the name and type of a column added there. Renaming a slot means
    // renaming its partner too, and its entry in the list given to rows below, if it has one.
    void pyraRead();
    void pyraWrite_data();
    void pyraWrite();
    void pyraMeasurement_data();
    void pyraMeasurement();
    void pyraRefusals_data();
    void pyraRefusals();
    void pyraZeroStatementRefused();
    void readThenWriteChangesNothing_data();
    void readThenWriteChangesNothing();
    void deviceBytesWithoutItem();
    void refusedWriteFails();
    void otherModeFaultRefuses_data();
    void otherModeFaultRefuses();
    void silentDevice();

    void r20SendTimes_data();
    void r20SendTimes();
    void r20Scaling_data();
    void r20Scaling();
    void r20Measurement_data();
    void r20Measurement();
    void r20Refusal();

    void pyra2dProbes_data();
    void pyra2dProbes();
    void pyra2dOptions_data();
    void pyra2dOptions();
    void pyra2dStatement_data();
    void pyra2dStatement();
    void pyra2dScaling();
    void pyra2dRefusalStillMeasures();

    void pyra868Slave();
    void pyra868Master_data();
    void pyra868Master();
    void pyra868Refusal();
    void pyra868Addresses();
    void pyra868MeasuresAfterWrite();

    void thresholdsKeepTheirGap_data();
    void thresholdsKeepTheirGap();
    void sendTimeBoxesFollow_data();
    void sendTimeBoxesFollow();

    void editedBackAfterWrite_data();
    void editedBackAfterWrite();
    void steppedAwayAndBack_data();
    void steppedAwayAndBack();
    void offsetShowsWhatItWrites_data();
    void offsetShowsWhatItWrites();
    void lowFollowsHighMaximum_data();
    void lowFollowsHighMaximum();
    void everyOffset_data();
    void everyOffset();
    void masterTabAfterAnotherDevice_data();
    void masterTabAfterAnotherDevice();
    void unreadDeviceAfterAHeldBackLow_data();
    void unreadDeviceAfterAHeldBackLow();

private:
    // The product id decides which page comes up, and the report count has to go with it: 3 for
    // PYRA and PYRA_r20, 4 for PYRA_868, 5 for PYRA2D_r10. The configuration must come from
    // image() with the same count, since that count sets its length.
    void plug(quint16 productId, int reports, const QByteArray &configuration);
    QByteArray write();
    template<class T = QWidget>
    T *w(const char *name) const
    {
        // The name is looked up in the current window at each call, so these helpers still work
        // after a test has replaced the window. Pointers a test took before the replacement do
        // not.
        return formWidget<T>(window, name);
    }
    QComboBox *combo(const char *name) const { return w<QComboBox>(name); }
    QDoubleSpinBox *dspin(const char *name) const { return w<QDoubleSpinBox>(name); }

    // The entries are slot names as plain strings, so the compiler does not notice a renamed slot.
    // All of them are data-driven tests. The tests that delete the window and make a new one
    // (deviceBytesWithoutItem, r20SendTimes, pyra868Refusal) are not among them.
    OldWindowRows rows{{"pyraMeasurement", "pyraRefusals", "readThenWriteChangesNothing", "otherModeFaultRefuses",
                        "r20Scaling", "r20Measurement", "pyra2dOptions", "pyra2dStatement", "thresholdsKeepTheirGap",
                        "editedBackAfterWrite", "steppedAwayAndBack", "offsetShowsWhatItWrites",
                        "lowFollowsHighMaximum"}};
    // A reference to the pointer inside rows, not a copy: a test that deletes the window and
    // assigns a new one changes what rows holds as well, so rows.end() does not meet the deleted
    // one. Members are initialised in order of declaration, so rows has to stay above this line.
    MainWindowOld *&window = rows.window;
    // Owned by the fixture. A test that deletes it midway must set it back to null, because
    // cleanup() deletes whatever is left here, and deleting null does nothing.
    OldGenHidDevice *device = nullptr;
};

namespace {

// Product ids by which the window chooses the page: pyraRead() plugs this one and finds
// page_ORQ_PYRA on top.
constexpr quint16 Pyra = 0x0244;
constexpr quint16 PyraR20 = 0x0314;
constexpr quint16 Pyra2d = 0x0324;
constexpr quint16 Pyra868 = 0x02AE;

// A fixed time, so that the clock bytes of a write can be compared exactly. It lies two seconds
// before the new year, where a late reading of the real clock would show in nearly every field.
const QDateTime Clock(QDate(2023, 12, 31), QTime(23, 59, 58));
// Each number is written with its decimal digits as hex digits, so 59 minutes is 0x59 and day 31
// is 0x31. The length of 8 is given because the second byte is zero, and a plain C string would
// end there.
const QByteArray ClockBytes("\x23\x00\x31\x12\x23\x06\x58\x59", 8);

// A configuration image: byte values by position. PYRA and PYRA_r20 images hold
// the statement period 01 h 10 unless given one: 00 h 00 is no period, and an
// unset field refuses a write in either mode.
QByteArray image(int reports, const QMap<int, int> &bytes)
{
    // Byte 10 holds the flags on the PYRA and PYRA2D pages: the low two bits are the period code,
    // 0x08 selects periodic mode, 0x10, 0x20 and 0x40 switch on T1, T2 and T3, and 0x80 means
    // every five days. On PYRA_868 the low bits tell slave (0) from master (1). Numbers of two
    // bytes have the low byte first.
    QByteArray out(OldHidFrame::imageSize(reports), '\0');
    out[1] = 2;
    // Byte 21 is the minutes and byte 22 the hours, both as plain binary. Images of 4 or 5 reports
    // keep their statement at zero unless the caller sets it, and on PYRA2D_r10 it sits in bytes
    // 25 and 26 instead.
    if (reports == 3) {
        out[21] = char(10);
        out[22] = char(1);
    }
    // The caller's bytes go in last, so they win over the defaults above: {21, 0}, {22, 0} really
    // gives a statement of 00 h 00. Values may be given as 0xF9 or as a negative number, since
    // both end up as one byte.
    for (auto it = bytes.cbegin(); it != bytes.cend(); ++it)
        out[it.key()] = char(it.value());
    return out;
}

int at(const QByteArray &bytes, int index)
{
    // char may be signed, in which case 0xF9 would compare as -7. Going through quint8 gives 249
    // on each platform, so bytes can be compared with hex literals and joined by shifts.
    return quint8(bytes.at(index));
}

// A refusal text is a head, then one line per missing field, then Tail. The PYRA page uses this
// French head and the other three pages the English one. The texts are compared letter for letter,
// spacing included.
const QString FrenchHead = QStringLiteral(
    "CONFIGURATION INVALIDE.\n\nAu moins un champ horaire d'un des 3 envois de température possible n'est pas "
    "configuré :\n\n");
const QString EnglishHead =
    QStringLiteral("INVALID CONFIGURATION.\n\nAt least one time field of a temperature sending is not configured :\n\n");
// Shared by the refusals of all four pages, and it follows the head directly when a refusal names
// no field.
const QString Tail = QStringLiteral(
    "\nPour continuer, cliquez sur \"OK\", entrez une configuration valide\net cliquez a nouveau sur \"Configurer\"\n");

} // namespace

void TestOldPyra::init()
{
    // Cleared before the window starts, so what the bus counts belongs to this test alone.
    FakeHidBus::resetCounters();
    rows.start();
}

void TestOldPyra::cleanup()
{
    // The device goes before the window's round is ended, and the handle count is checked last: by
    // then each handle opened on the bus must have been closed again, or the test fails here.
    delete device;
    device = nullptr;
    rows.end();
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

void TestOldPyra::plug(quint16 productId, int reports, const QByteArray &configuration)
{
    // The configuration and the clock must be in place before Connexion(), because connecting is
    // what reads the configuration into the page. Tests that need more set up beforehand, such as
    // a silent device or a first measurement, build the device themselves instead of calling this.
    device = new OldGenHidDevice(productId, reports);
    device->setConfiguration(configuration);
    window->pageCycle()->setClock([] { return Clock; });
    window->Connexion();
    QVERIFY(window->isConnected());
}

// Presses the page's write button and gives the configuration the device got.
QByteArray TestOldPyra::write()
{
    // Remembers where the request log stands, so that a test which writes several times gets the
    // request of this press and not an earlier one.
    const int before = device->requests().size();
    QWidget *page = w<QStackedWidget>("stackedWidget")->currentWidget();
    // The search stays within the page on top, as each page has its own button with this prefix.
    const QList<QPushButton *> buttons = page->findChildren<QPushButton *>(QRegularExpression("^pushButton_Configurer_"));
    // QVERIFY cannot be used here: it returns without a value, which a function returning
    // QByteArray does not allow. Stopping the run also keeps a missing button from looking like a
    // refused write, as both would give an empty array.
    if (buttons.size() != 1)
        qFatal("no write button");
    // click() does nothing on a disabled button. Enabling it first makes the page's own checks
    // decide whether the configuration goes out, not the state of the button.
    buttons.first()->setEnabled(true);
    buttons.first()->click();
    // The press may cause other requests as well, such as the measurement PYRA2D_r10 takes after a
    // refusal or PYRA_868 after a write, so the log is searched by command and not by taking its
    // last entry.
    for (int i = before; i < device->requests().size(); ++i)
        if (at(device->requests().at(i), 1) == OldHidFrame::WriteConfiguration)
            return device->requests().at(i);
    // Empty means that no configuration was sent. Tests of a refusal rely on this, and tests that
    // go on to read bytes need a write that went out.
    return QByteArray();
}

// ------------------------------------------------------------------ PYRA

void TestOldPyra::pyraRead()
{
    // Period code 1, T1 and T2 on, T1 at 08:30, T2 at 12:00; thresholds 24.0 and 0.5.
    plug(Pyra, 3, image(3, {{10, 0x31}, {11, 0x40}, {12, 0x00}, {13, 0x00}, {14, 0x0C}, {15, 0x30}, {16, 0x08},
                            {17, 0x00}, {18, 0x12}, {21, 20}, {22, 5}, {23, 0x10}}));
    QCOMPARE(w<QStackedWidget>("stackedWidget")->currentWidget(), w("page_ORQ_PYRA"));
    // The first entry of the period list is the unset one, so the list index is the period code
    // plus one: code 1 is index 2, 30 minutes.
    QCOMPARE(combo("comboBox_Periode_mesure_PYRA")->currentText(), QStringLiteral("30 minutes"));
    QVERIFY(w<QCheckBox>("checkBox_envoi_T1_PYRA")->isChecked());
    QVERIFY(w<QCheckBox>("checkBox_envoi_T2_PYRA")->isChecked());
    QVERIFY(!w<QCheckBox>("checkBox_envoi_T3_PYRA")->isChecked());
    // Send times are stored with decimal digits as hex digits, minutes before hours: bytes 15 and
    // 16 hold 0x30 and 0x08 for 08:30. T2 follows in bytes 17 and 18, T3 in 19 and 20.
    QCOMPARE(combo("comboBox_heures_T1_PYRA")->currentText(), QStringLiteral("08"));
    QCOMPARE(combo("comboBox_minutes_T1_PYRA")->currentText(), QStringLiteral("30"));
    QCOMPARE(combo("comboBox_heures_T2_PYRA")->currentText(), QStringLiteral("12"));
    QCOMPARE(combo("comboBox_minutes_T2_PYRA")->currentText(), QStringLiteral("00"));
    // T3 is switched off in the flags, so its zero bytes must not show as 00:00: its combos stay
    // on the unset entry and are disabled.
    QCOMPARE(combo("comboBox_heures_T3_PYRA")->currentIndex(), 0);
    QVERIFY(!combo("comboBox_heures_T3_PYRA")->isEnabled());
    QVERIFY(!combo("comboBox_minutes_T3_PYRA")->isEnabled());
    QVERIFY(combo("comboBox_minutes_T1_PYRA")->isEnabled());
    // Thresholds count in 1/128 degree and the offset in 1/32: 0x0C00 is 3072, giving 24.0, 0x0040
    // is 64, giving 0.5, and the offset byte 0x10 is 16, also giving 0.5.
    QCOMPARE(dspin("doubleSpinBox_Seuil_haut_PYRA")->value(), 24.0);
    QCOMPARE(dspin("doubleSpinBox_Seuil_bas_PYRA")->value(), 0.5);
    QCOMPARE(dspin("doubleSpinBox_Offset_PYRA")->value(), 0.5);
    QVERIFY(w<QRadioButton>("radioButton_Tous_les_jours_PYRA")->isChecked());
    // Position 0 is the threshold mode, as the 0x08 flag is clear. isVisibleTo() is asked instead
    // of isVisible(), so the answer does not depend on the window itself being on screen.
    QCOMPARE(w<QSlider>("horizontalSlider_Type_releve_PYRA")->value(), 0);
    QVERIFY(w("frame_Periode_mesure_PYRA")->isVisibleTo(window));
    // The statement time is plain binary, unlike the send times: the bytes 20 and 5 show as 20 and
    // 05.
    QCOMPARE(combo("comboBox_heures_releve_PYRA")->currentText(), QStringLiteral("05"));
    QCOMPARE(combo("comboBox_minutes_releve_PYRA")->currentText(), QStringLiteral("20"));

    // The mode slider switches the inner page and the period frame.
    w<QSlider>("horizontalSlider_Type_releve_PYRA")->setValue(1);
    QCOMPARE(w<QStackedWidget>("stackedWidget_Type_releve_PYRA")->currentWidget(), w("page_periodique_PYRA"));
    QVERIFY(!w("frame_Periode_mesure_PYRA")->isVisibleTo(window));
    w<QSlider>("horizontalSlider_Type_releve_PYRA")->setValue(0);
    QCOMPARE(w<QStackedWidget>("stackedWidget_Type_releve_PYRA")->currentWidget(), w("page_depassement_seuil_PYRA"));
}

void TestOldPyra::pyraWrite_data()
{
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("hourIndex");
    QTest::addColumn<QList<int>>("expected"); // bytes 10, 13, 14, 16, 23
    // Traced: period index 4 is code 3, with T1 and five days 0x93. -0.5 x 128 is -64, or 0xFFC0.
    // Hour index 12 of the two-hour list is (12 - 1) x 2 = 22, written 0x22. -1.5 x 32 is -48, or
    // 0xD0.
    QTest::newRow("negative high, 2 hours") << -0.5 << -1.5 << 4 << 12 << QList<int>{0x93, 0xC0, 0xFF, 0x22, 0xD0};
    // 2.3 x 128 = 294.4 and 0.1 x 32 = 3.2: rounded.
    QTest::newRow("rounded") << 2.3 << 0.1 << 3 << 24 << QList<int>{0x92, 0x26, 0x01, 0x23, 0x03};
}

void TestOldPyra::pyraWrite()
{
    QFETCH(double, high);
    QFETCH(double, offset);
    QFETCH(int, period);
    QFETCH(int, hourIndex);
    QFETCH(QList<int>, expected);
    plug(Pyra, 3, image(3, {{10, 0x01}}));
    // The period is set before the hour because it decides what the hour list holds: index 12 is
    // 22 h at two hours, while index 24 is 23 h at one hour.
    combo("comboBox_Periode_mesure_PYRA")->setCurrentIndex(period);
    w<QCheckBox>("checkBox_envoi_T1_PYRA")->click();
    combo("comboBox_heures_T1_PYRA")->setCurrentIndex(hourIndex);
    // The low threshold is lowered first. The high box accepts nothing less than 2 degrees above
    // the low one, so -10.0 makes room for the -0.5 of the first row.
    dspin("doubleSpinBox_Seuil_bas_PYRA")->setValue(-10.0);
    dspin("doubleSpinBox_Seuil_haut_PYRA")->setValue(high);
    dspin("doubleSpinBox_Offset_PYRA")->setValue(offset);
    w<QRadioButton>("radioButton_Tous_les_5_jours_PYRA")->setChecked(true);

    const QByteArray sent = write();
    // The write command is 1 at byte 1, where the images built for reading carry 2.
    QCOMPARE(at(sent, 1), 1);
    QCOMPARE(sent.mid(2, 8), ClockBytes);
    QCOMPARE((QList<int>{at(sent, 10), at(sent, 13), at(sent, 14), at(sent, 16), at(sent, 23)}), expected);
    // -10.0 x 128 is -1280, compared here as the unsigned 16-bit number its two bytes form.
    QCOMPARE(at(sent, 11) | (at(sent, 12) << 8), 0x10000 - 1280);
    QCOMPARE(w<QLabel>("label_Resultat_configurer_PYRA")->text(), QStringLiteral("OK"));
    // The device has taken over what was sent, so the next read would return the new
    // configuration.
    QCOMPARE(device->configuration().mid(10), sent.mid(10));
}

void TestOldPyra::pyraMeasurement_data()
{
    QTest::addColumn<int>("raw");
    QTest::addColumn<double>("shown");
    QTest::addColumn<int>("digits");
    // The raw value counts in 1/32 degree as a signed number of 14 bits: 0x0320 is 800, giving
    // 25.0, and 0x3FF0 is 0x4000 - 16, giving -0.5. The digit count is the length of the text with
    // one decimal, sign and point included: "5.5" takes 3, "-20.0" takes 5.
    QTest::newRow("25.0") << 0x0320 << 25.0 << 4;
    QTest::newRow("-0.5") << 0x3FF0 << -0.5 << 4;
    QTest::newRow("-20.0") << 0x3D80 << -20.0 << 5;
    QTest::newRow("5.5") << 0x00B0 << 5.5 << 3;
    QTest::newRow("120.0") << 0x0F00 << 120.0 << 5;
}

void TestOldPyra::pyraMeasurement()
{
    QFETCH(int, raw);
    QFETCH(double, shown);
    QFETCH(int, digits);
    plug(Pyra, 3, image(3, {}));
    device->setMeasurement(image(3, {{2, raw & 0xFF}, {3, raw >> 8}}));
    // The display stays hidden until a measurement has arrived; connecting alone does not show one
    // on this page.
    QVERIFY(!w("lcdNumber_Temperature_PYRA")->isVisibleTo(window));
    window->pageCycle()->measure();
    auto *lcd = w<QLCDNumber>("lcdNumber_Temperature_PYRA");
    QCOMPARE(lcd->value(), shown);
    QCOMPARE(lcd->digitCount(), digits);
    QVERIFY(lcd->isVisibleTo(window));
    QVERIFY(w("label_Temperature_PYRA")->isVisibleTo(window));
    QVERIFY(w("pushButton_Configurer_PYRA")->isEnabled());
}

// Only the fields of the mode shown are checked, and each fault has its line.
void TestOldPyra::pyraRefusals_data()
{
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("period");
    QTest::addColumn<QList<int>>("hours");   // T1..T3 hour index, -2: box unchecked
    QTest::addColumn<QList<int>>("minutes"); // T1..T3 minute index
    QTest::addColumn<int>("statementHours");
    QTest::addColumn<QString>("lines");
    // At a period of 15 minutes a send time needs both its hour and its minute. Here minute index
    // 2 is set and hour index 0 is not, so a single line is expected.
    QTest::newRow("T1 hour unset") << 0 << 1 << QList<int>{0, -2, -2} << QList<int>{2, 0, 0} << 3
                                   << "\tChamp heure     de l'heure n°1 non configuré.\n";
    // The lines come in the order T1 to T3, hour before minute, whatever the order in which the
    // fields were left out.
    QTest::newRow("T2 minute, T3 hour and minute")
        << 0 << 2 << QList<int>{-2, 4, 0} << QList<int>{0, 0, 0} << 3
        << "\tChamp minutes de l'heure n°2 non configuré.\n\tChamp heure     de l'heure n°3 non configuré.\n"
           "\tChamp minutes de l'heure n°3 non configuré.\n";
    QTest::newRow("statement hours unset") << 1 << 1 << QList<int>{-2, -2, -2} << QList<int>{0, 0, 0} << 0
                                           << "\tChamp heure de relevé non configuré.\n";
    // Faults of the mode not shown refuse the write as well, with no line of their own.
    QTest::newRow("periodic with an unset send time") << 1 << 1 << QList<int>{0, -2, -2} << QList<int>{0, 0, 0} << 3
                                                      << QString();
    // The fault lies in the statement hours, which belong to periodic mode. T2 itself is complete:
    // at one hour the minute list starts with 00, so index 0 is a real choice there.
    QTest::newRow("threshold with unset statement") << 0 << 3 << QList<int>{-2, 5, -2} << QList<int>{0, 0, 0} << 0
                                                    << QString();
}

void TestOldPyra::pyraRefusals()
{
    QFETCH(int, slider);
    QFETCH(int, period);
    QFETCH(QList<int>, hours);
    QFETCH(QList<int>, minutes);
    QFETCH(int, statementHours);
    QFETCH(QString, lines);
    plug(Pyra, 3, image(3, {{10, 0x01}, {15, 0x45}, {16, 0x07}, {21, 30}, {22, 9}}));
    // Set before the send times, because the minute and hour indexes of the row count in the lists
    // that belong to this period.
    combo("comboBox_Periode_mesure_PYRA")->setCurrentIndex(period);
    const char *boxes[] = {"checkBox_envoi_T1_PYRA", "checkBox_envoi_T2_PYRA", "checkBox_envoi_T3_PYRA"};
    const char *hourCombos[] = {"comboBox_heures_T1_PYRA", "comboBox_heures_T2_PYRA", "comboBox_heures_T3_PYRA"};
    const char *minuteCombos[] = {"comboBox_minutes_T1_PYRA", "comboBox_minutes_T2_PYRA",
                                  "comboBox_minutes_T3_PYRA"};
    for (int n = 0; n < 3; ++n) {
        // The box stays unchecked, and an unchecked send time is not asked for its fields.
        if (hours[n] == -2)
            continue;
        w<QCheckBox>(boxes[n])->click();
        combo(hourCombos[n])->setCurrentIndex(hours[n]);
        combo(minuteCombos[n])->setCurrentIndex(minutes[n]);
    }
    // Hours first: picking an hour may move the minutes by itself, so the minute index of the row
    // has to be set afterwards to be the one that counts.
    combo("comboBox_heures_releve_PYRA")->setCurrentIndex(statementHours);
    combo("comboBox_minutes_releve_PYRA")->setCurrentIndex(2);
    w<QSlider>("horizontalSlider_Type_releve_PYRA")->setValue(slider);
    // Has to exist before write(), because the message box opens during the click itself.
    ModalHelper modal;
    const int before = device->requests().size();
    const QByteArray sent = write();
    QCOMPARE(modal.count(), 1);
    QCOMPARE(modal.last().title, QStringLiteral("Configuration invalide"));
    QCOMPARE(modal.last().text, FrenchHead + lines + Tail);
    // This page sends nothing at all on a refusal, not even a measurement. PYRA2D_r10 differs, see
    // pyra2dRefusalStillMeasures().
    QCOMPARE(device->requests().size(), before);
    QCOMPARE(w<QLabel>("label_Resultat_configurer_PYRA")->text(), QString());
}

void TestOldPyra::pyraZeroStatementRefused()
{
    // Overrides the 01 h 10 that image() would fill in. A statement of zero hours and zero minutes
    // is no period, so the page shows the hour 00 but leaves the minutes unset.
    plug(Pyra, 3, image(3, {{10, 0x08}, {21, 0}, {22, 0}}));
    QCOMPARE(combo("comboBox_heures_releve_PYRA")->currentText(), QStringLiteral("00"));
    QCOMPARE(combo("comboBox_minutes_releve_PYRA")->currentText(), QStringLiteral("--"));
    ModalHelper modal;
    QVERIFY(write().isEmpty());
    // The hour 00 counts as chosen, so only the minutes are named.
    QCOMPARE(modal.last().text, FrenchHead + "\tChamp minutes de relevé non configuré.\n" + Tail);
    // Index 2 is 01 h. With an hour above zero the minutes may be 00, and the page moves them
    // there by itself: the write below succeeds with 1 and 0 although the test does not touch the
    // minutes.
    combo("comboBox_heures_releve_PYRA")->setCurrentIndex(2);
    QCOMPARE(combo("comboBox_minutes_releve_PYRA")->itemText(1), QStringLiteral("00"));
    const QByteArray sent = write();
    QCOMPARE(at(sent, 22), 1);
    QCOMPARE(at(sent, 21), 0);
}

// A read and a write without edits give the device its own bytes back, values
// the spin boxes round included.
void TestOldPyra::readThenWriteChangesNothing_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("reports");
    QTest::addColumn<QByteArray>("configuration");
    // Values chosen to fall between the tenths a box can show: the low threshold 0x0007 is 7/128,
    // about 0.05, and the offset 0xF9 is -7/32, about -0.22. Rebuilding them from the boxes would
    // change the bytes.
    QTest::newRow("PYRA threshold mode")
        << int(Pyra) << 3
        << image(3, {{10, 0xF1}, {11, 0x07}, {12, 0x00}, {13, 0x33}, {14, 0x0C}, {15, 0x30}, {16, 0x23},
                     {17, 0x00}, {18, 0x00}, {19, 0x00}, {20, 0x13}, {21, 40}, {22, 12}, {23, 0xF9}});
    QTest::newRow("PYRA periodic") << int(Pyra) << 3 << image(3, {{10, 0x0B}, {11, 0x10}, {13, 0x80}, {14, 0x08},
                                                                   {21, 50}, {22, 0}, {23, 0x7D}});
    // The T3 bytes hold 17:30 while its flag in 0xA2 is clear. They must go back too, although the
    // page shows no time for T3.
    QTest::newRow("PYRA_r20") << int(PyraR20) << 3
                              << image(3, {{10, 0xA2}, {11, 0xDA}, {12, 0xFA}, {13, 0x01}, {14, 0x05},
                                           {19, 0x30}, {20, 0x17}, {21, 10}, {22, 0}, {23, 0x83}});
    // Covers the upper end of the hours, 24 h 00, and a negative low threshold on the second
    // probe: 0xFFF1 is -15, or -15/16 of a degree.
    QTest::newRow("PYRA2D_r10") << int(Pyra2d) << 5
                                << image(5, {{10, 0x13}, {11, 0x07}, {13, 0x99}, {14, 0x01}, {15, 0xF1}, {16, 0xFF},
                                             {17, 0x40}, {18, 0x01}, {19, 0x00}, {20, 0x22}, {25, 0}, {26, 24},
                                             {27, 0x07}, {28, 0xF9}, {29, 0x2D}});
    // Options 0xC1 in periodic mode hide the low thresholds, yet 0x50 and 0x51 must still return
    // as they were read.
    QTest::newRow("PYRA2D_r10 periodic") << int(Pyra2d) << 5
                                         << image(5, {{10, 0x88}, {11, 0x50}, {13, 0x90}, {15, 0x51}, {17, 0x91},
                                                      {25, 30}, {26, 0}, {29, 0xC1}});
    // The offset 0x85 is -123/8, or -15.375, which a box with tenths cannot hold exactly.
    QTest::newRow("PYRA_868 master") << int(Pyra868) << 4
                                     << image(4, {{10, 0x01}, {21, 20}, {22, 3}, {23, 0x85}, {24, 0x0A}, {25, 0x02},
                                                  {26, 7}, {27, 17}, {28, 4}});
}

void TestOldPyra::readThenWriteChangesNothing()
{
    QFETCH(int, productId);
    QFETCH(int, reports);
    QFETCH(QByteArray, configuration);
    plug(quint16(productId), reports, configuration);
    ModalHelper modal;
    const QByteArray sent = write();
    // A refusal would leave nothing to compare, so it is ruled out first.
    QCOMPARE(modal.count(), 0);
    // Bytes 2 to 9 are left out: they take the clock of the write and differ from the image by
    // design.
    QCOMPARE(sent.mid(10), configuration.mid(10));
}

// Device bytes no item shows: not set, so the write either refuses them with
// their line or keeps them; never an index turned into a byte.
void TestOldPyra::deviceBytesWithoutItem()
{
    // Statement 30 h and 55 min, periodic mode.
    plug(PyraR20, 3, image(3, {{10, 0x08}, {21, 55}, {22, 30}}));
    // A value without a list entry gives index -1, which is different from the unset entry at
    // index 0: -1 still has the device's byte behind it, while index 0 is a missing choice and
    // refuses the write.
    QCOMPARE(combo("comboBox_heures_releve_PYRA_r20")->currentIndex(), -1);
    QCOMPARE(combo("comboBox_minutes_releve_PYRA_r20")->currentIndex(), -1);
    ModalHelper modal;
    // The device's bytes go back as read, in either mode.
    QByteArray sent = write();
    QCOMPARE(int(quint8(sent.at(21))), 55);
    QCOMPARE(int(quint8(sent.at(22))), 30);
    // Index 0 is the threshold mode. The statement is not shown there, but its bytes must survive
    // the change of mode.
    w<QToolBox>("toolBox_Type_releve_PYRA_r20")->setCurrentIndex(0);
    sent = write();
    QCOMPARE(int(quint8(sent.at(21))), 55);
    QCOMPARE(int(quint8(sent.at(22))), 30);
    QCOMPARE(modal.count(), 0);

    // 45 minutes at a 30-minute period and 05 h at a 2-hour period are no choice
    // of their lists: they go back as the device holds them until the user picks
    // one; an unchecked send time keeps its bytes.
    delete window;
    delete device;
    device = nullptr;
    // A new window ensures that nothing the previous device left in the widgets takes part in what
    // follows.
    window = newQuickOldWindow();
    plug(PyraR20, 3, image(3, {{10, 0x31}, {15, 0x45}, {16, 0x08}, {19, 0x15}, {20, 0x06}}));
    QCOMPARE(combo("comboBox_minutes_T1_PYRA_r20")->currentIndex(), -1);
    QByteArray kept = write();
    QCOMPARE(at(kept, 15), 0x45);
    QCOMPARE(at(kept, 16), 0x08);
    // Once the user picks an entry, it replaces the kept byte: index 2 of the half-hour list is
    // 30, written 0x30. The T3 bytes next to it stay as they were.
    combo("comboBox_minutes_T1_PYRA_r20")->setCurrentIndex(2);
    QByteArray accepted = write();
    QCOMPARE(at(accepted, 15), 0x30);
    QCOMPARE(at(accepted, 19), 0x15);
    QCOMPARE(at(accepted, 20), 0x06);
    delete window;
    delete device;
    device = nullptr;
    window = newQuickOldWindow();
    // 0x13 is T1 on with code 3, two hours. That list holds even hours, so 05 has no entry.
    plug(PyraR20, 3, image(3, {{10, 0x13}, {16, 0x05}}));
    QCOMPARE(combo("comboBox_heures_T1_PYRA_r20")->currentIndex(), -1);
    kept = write();
    QCOMPARE(at(kept, 16), 0x05);
    QCOMPARE(modal.count(), 0);
}

// A field of the mode not shown that is not set refuses the write, whose warning
// then names no field: nothing is sent that the user never chose.
void TestOldPyra::otherModeFaultRefuses_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("reports");
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<QByteArray>("sendTime"); // check box the user switches on, its hour left "--"
    QTest::addColumn<QString>("head");
    // Periodic at 1 hour, statement 01 h 10 (PYRA2D_r10: 01 h 00).
    QTest::newRow("PYRA periodic, T1 without hour")
        << int(Pyra) << 3 << image(3, {{10, 0x0A}, {21, 10}, {22, 1}}) << QByteArray("checkBox_envoi_T1_PYRA")
        << FrenchHead;
    QTest::newRow("PYRA_r20 periodic, T1 without hour")
        << int(PyraR20) << 3 << image(3, {{10, 0x0A}, {21, 10}, {22, 1}}) << QByteArray("checkBox_envoi_T1_PYRA_r20")
        << EnglishHead;
    QTest::newRow("PYRA2D_r10 periodic, T2 without hour")
        << int(Pyra2d) << 5 << image(5, {{10, 0x0A}, {25, 0}, {26, 1}}) << QByteArray("checkBox_envoi_T2_PYRA2D_r10")
        << EnglishHead;
    // Over threshold at 1 hour, statement 00 h (minutes "--") or beyond the list.
    QTest::newRow("PYRA threshold, statement 00 h --")
        << int(Pyra) << 3 << image(3, {{10, 0x02}, {21, 0}, {22, 0}}) << QByteArray() << FrenchHead;
    QTest::newRow("PYRA_r20 threshold, statement 00 h --")
        << int(PyraR20) << 3 << image(3, {{10, 0x02}, {21, 0}, {22, 0}}) << QByteArray() << EnglishHead;
    // Hour 30 has no entry in the list. On this page that refuses the write, while
    // deviceBytesWithoutItem() shows PYRA_r20 sending the same hour back.
    QTest::newRow("PYRA2D_r10 threshold, statement 30 h")
        << int(Pyra2d) << 5 << image(5, {{10, 0x02}, {25, 0}, {26, 30}}) << QByteArray() << EnglishHead;
}

void TestOldPyra::otherModeFaultRefuses()
{
    QFETCH(int, productId);
    QFETCH(int, reports);
    QFETCH(QByteArray, configuration);
    QFETCH(QByteArray, sendTime);
    QFETCH(QString, head);
    plug(quint16(productId), reports, configuration);
    // The rows for threshold mode leave this empty, since their fault is already in the
    // configuration.
    if (!sendTime.isEmpty())
        w<QCheckBox>(sendTime.constData())->click();
    ModalHelper modal;
    const int before = device->requests().size();
    QVERIFY(write().isEmpty());
    QCOMPARE(modal.count(), 1);
    // The head is followed directly by the tail, with no line between them for the hidden field.
    QCOMPARE(modal.last().text, head + Tail);
    // Nothing but measurements went out.
    for (int i = before; i < device->requests().size(); ++i)
        QVERIFY(at(device->requests().at(i), 1) != OldHidFrame::WriteConfiguration);
}

void TestOldPyra::refusedWriteFails()
{
    plug(PyraR20, 3, image(3, {{10, 0x02}}));
    // An acknowledge other than 0 is a refusal by the device. The request did go out, so write()
    // returns it, and the failure shows in the result label alone.
    device->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
    QVERIFY(!write().isEmpty());
    QCOMPARE(w<QLabel>("label_Resultat_configurer_PYRA_r20")->text(), QStringLiteral("Echec"));
    // The acknowledge is good again here, so the reply cut down to one report out of three is the
    // remaining cause of the second failure.
    device->setAcknowledge(OldHidFrame::WriteConfiguration, 0);
    device->setReplyReports(1);
    QVERIFY(!write().isEmpty());
    QCOMPARE(w<QLabel>("label_Resultat_configurer_PYRA_r20")->text(), QStringLiteral("Echec"));
}

void TestOldPyra::silentDevice()
{
    // plug() is not used because the device has to be silent before Connexion() runs.
    device = new OldGenHidDevice(Pyra, 3);
    // These bytes differ from the values the page is set up with: code 3 would show index 4, and
    // 0x2000 is 8192/128 = 64.0 against 24.5. Any of them appearing would mean that the image was
    // read after all.
    device->setConfiguration(image(3, {{10, 0x0B}, {13, 0x00}, {14, 0x20}}));
    device->setSilent(true);
    window->Connexion();
    // The set-up values stay; the user is told.
    QCOMPARE(combo("comboBox_Periode_mesure_PYRA")->currentIndex(), 0);
    QCOMPARE(dspin("doubleSpinBox_Seuil_haut_PYRA")->value(), 24.5);
    QVERIFY(!window->statusBar()->currentMessage().isEmpty());
    QVERIFY(w("frame_Periode_mesure_PYRA")->isVisibleTo(window));
    window->pageCycle()->measure();
    QVERIFY(!w("lcdNumber_Temperature_PYRA")->isVisibleTo(window));
    // Fills in the period and the statement, so the box that follows comes from the configuration
    // not having been read and not from an unset field.
    combo("comboBox_Periode_mesure_PYRA")->setCurrentIndex(3);
    combo("comboBox_heures_releve_PYRA")->setCurrentIndex(3);
    combo("comboBox_minutes_releve_PYRA")->setCurrentIndex(3);
    // Not read: no configuration is written, and a box says why.
    ModalHelper modal;
    QVERIFY(write().isEmpty());
    QCOMPARE(modal.count(), 1);
    QVERIFY(w<QLabel>("label_Resultat_configurer_PYRA")->text() != QLatin1String("OK"));
}

// ------------------------------------------------------------------ PYRA_r20

void TestOldPyra::r20SendTimes_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("hourIndex");
    QTest::addColumn<int>("minuteIndex");
    QTest::addColumn<int>("hourByte");
    QTest::addColumn<int>("minuteByte");
    // Index 0 is "--" in the hour lists, so index 4 at two hours is (4 - 1) x 2 = 6. Minute lists
    // start with "--" at 15 and 30 minutes, where index 4 of the first is 45, but at one and two
    // hours index 0 is already 00.
    QTest::newRow("2 hours, hour index 4") << 4 << 4 << 0 << 0x06 << 0x00;
    QTest::newRow("15 minutes, minute index 4") << 1 << 1 << 4 << 0x00 << 0x45;
    QTest::newRow("30 minutes, minute index 2") << 2 << 24 << 2 << 0x23 << 0x30;
    QTest::newRow("1 hour") << 3 << 11 << 0 << 0x10 << 0x00;
}

void TestOldPyra::r20SendTimes()
{
    QFETCH(int, period);
    QFETCH(int, hourIndex);
    QFETCH(int, minuteIndex);
    QFETCH(int, hourByte);
    QFETCH(int, minuteByte);
    plug(PyraR20, 3, image(3, {{10, 0x80}}));
    combo("comboBox_Periode_mesure_PYRA_r20")->setCurrentIndex(period);
    w<QCheckBox>("checkBox_envoi_T3_PYRA_r20")->click();
    combo("comboBox_heures_T3_PYRA_r20")->setCurrentIndex(hourIndex);
    combo("comboBox_minutes_T3_PYRA_r20")->setCurrentIndex(minuteIndex);
    const QByteArray sent = write();
    QCOMPARE(at(sent, 20), hourByte);
    QCOMPARE(at(sent, 19), minuteByte);
    // 0x40 is the T3 box just clicked, 0x80 the five-day choice the device came with, and the
    // period code is one less than its index.
    QCOMPARE(at(sent, 10), 0x40 | 0x80 | (period - 1));
    QCOMPARE(sent.mid(2, 8), ClockBytes);

    // Read back into the same indexes.
    delete window;
    delete device;
    device = nullptr;
    window = newQuickOldWindow();
    // The request itself serves as the next device's configuration, so an index that is written
    // and read by different rules would not come back the same.
    plug(PyraR20, 3, sent);
    QCOMPARE(combo("comboBox_Periode_mesure_PYRA_r20")->currentIndex(), period);
    QCOMPARE(combo("comboBox_heures_T3_PYRA_r20")->currentIndex(), hourIndex);
    QCOMPARE(combo("comboBox_minutes_T3_PYRA_r20")->currentIndex(), minuteIndex);
    QVERIFY(w<QRadioButton>("radioButton_Tous_les_5_jours_PYRA_r20")->isChecked());
}

void TestOldPyra::r20Scaling_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("lowValue");
    QTest::addColumn<int>("offsetByte");
    // Thresholds are scaled by 128 and the offset by 8, then rounded: -10.3 gives -1318.4, sent as
    // -1318, and 0.1 gives 0.8, sent as 1. At the other end 15.9 x 8 = 127.2 still fits a signed
    // byte as 127.
    QTest::newRow("-10.3 and 0.1") << -10.3 << 0.1 << -1318 << 1;
    QTest::newRow("defaults and -0.3") << 19.5 << -0.3 << 2496 << 0xFE;
    QTest::newRow("15.9") << 0.0 << 15.9 << 0 << 127;
    QTest::newRow("-15.9") << 2.3 << -15.9 << 294 << 0x81;
}

void TestOldPyra::r20Scaling()
{
    QFETCH(double, low);
    QFETCH(double, offset);
    QFETCH(int, lowValue);
    QFETCH(int, offsetByte);
    plug(PyraR20, 3, image(3, {{10, 0x00}}));
    // The high threshold comes first here, as it limits the low one to 2 degrees less: 24.5 allows
    // up to 22.5, which the 19.5 of the second row needs.
    dspin("doubleSpinBox_Seuil_haut_PYRA_r20")->setValue(24.5);
    dspin("doubleSpinBox_Seuil_bas_PYRA_r20")->setValue(low);
    dspin("doubleSpinBox_Offset_PYRA_r20")->setValue(offset);
    const QByteArray sent = write();
    QCOMPARE(qint16(at(sent, 11) | (at(sent, 12) << 8)), qint16(lowValue));
    // 24.5 x 128 is 3136. It must stay the same whatever the row does to the low threshold.
    QCOMPARE(at(sent, 13) | (at(sent, 14) << 8), 3136);
    QCOMPARE(at(sent, 23), offsetByte);
}

void TestOldPyra::r20Measurement_data()
{
    QTest::addColumn<int>("raw");
    QTest::addColumn<double>("shown");
    QTest::addColumn<int>("digits");
    // This page uses another scale than PYRA: (raw - 2073) / 8. So 2273 is 200/8 = 25.0 and 2000
    // is -73/8 = -9.125. The digits are counted for one decimal, so -9.125 takes 4, as "-9.1"
    // does.
    QTest::newRow("25.0") << 2273 << 25.0 << 4;
    QTest::newRow("-9.125") << 2000 << -9.125 << 4;
    QTest::newRow("-10.0") << 1993 << -10.0 << 5;
    QTest::newRow("100.0") << 2873 << 100.0 << 5;
}

void TestOldPyra::r20Measurement()
{
    QFETCH(int, raw);
    QFETCH(double, shown);
    QFETCH(int, digits);
    plug(PyraR20, 3, image(3, {}));
    device->setMeasurement(image(3, {{2, raw & 0xFF}, {3, raw >> 8}}));
    window->pageCycle()->measure();
    auto *lcd = w<QLCDNumber>("lcdNumber_Temperature_PYRA_r20");
    QCOMPARE(lcd->value(), shown);
    QCOMPARE(lcd->digitCount(), digits);
    QVERIFY(lcd->isVisibleTo(window));
}

void TestOldPyra::r20Refusal()
{
    plug(PyraR20, 3, image(3, {{10, 0x00}}));
    // The period is 15 minutes (code 0), so each of the three send times lacks both an hour and a
    // minute, and six lines are expected.
    for (const char *box : {"checkBox_envoi_T1_PYRA_r20", "checkBox_envoi_T2_PYRA_r20", "checkBox_envoi_T3_PYRA_r20"})
        w<QCheckBox>(box)->click();
    ModalHelper modal;
    QVERIFY(write().isEmpty());
    // The wording differs from one send time to the next, so the lines cannot be built in a loop
    // over a common text.
    QCOMPARE(modal.last().text,
             EnglishHead + "\tHour field     n°1 non configuré.\n\tChamp minutes de l'heure n°1 non configuré.\n"
                           "\tHour field     n°2 non configured.\n\tChamp minutes de l'heure n°2 non configuré.\n"
                           "\tHour field     de l'heure n°3 non configuré.\n"
                           "\tChamp minutes de l'heure n°3 non configuré.\n" + Tail);
    // Unchecking a box puts its combos back and switches them off.
    w<QCheckBox>("checkBox_envoi_T2_PYRA_r20")->click();
    QVERIFY(!combo("comboBox_heures_T2_PYRA_r20")->isEnabled());
}

// ---------------------------------------------------------------- PYRA2D_r10

void TestOldPyra::pyra2dProbes_data()
{
    QTest::addColumn<int>("probe2");
    QTest::addColumn<bool>("two");
    // The second probe's value decides the layout of the page. It counts in sixteenths: 0xF830 is
    // -2000/16 = -125.0 and stands for no probe, while one step higher, -1999/16, already counts
    // as a second probe.
    QTest::newRow("-125.0: one probe") << 0xF830 << false;
    QTest::newRow("-124.9375: two probes") << 0xF831 << true;
    QTest::newRow("-10.0") << 0xFF60 << true;
}

void TestOldPyra::pyra2dProbes()
{
    QFETCH(int, probe2);
    QFETCH(bool, two);
    // Built by hand because this page measures as soon as it is enabled: the measurement has to be
    // in the device before Connexion().
    device = new OldGenHidDevice(Pyra2d, 5);
    device->setConfiguration(image(5, {{10, 0x00}}));
    device->setMeasurement(image(5, {{2, 0x90}, {3, 0x01}, {4, probe2 & 0xFF}, {5, probe2 >> 8}}));
    window->Connexion();
    // Measured once at the enabling; no timer.
    QCOMPARE(device->requests().size(), 2);
    QVERIFY(!window->pageCycle()->measurementTimer());
    auto *lcd1 = w<QLCDNumber>("lcdNumber_Temperature_S1_PYRA2D_r10");
    QCOMPARE(lcd1->value(), 25.0);
    QCOMPARE(lcd1->digitCount(), 4);
    QCOMPARE(w<QLabel>("label_PYRA2D_r10_Title")->text(),
             two ? QStringLiteral("Velto Orbiq\n2 Digital Temperature") : QStringLiteral("Velto Orbiq\n1 Digital Temperature"));
    // The threshold group, the offset label and the display of probe 2 have to come and go
    // together.
    QCOMPARE(w("groupBox_seuilsTemperature_S2_PYRA2D_r10")->isVisibleTo(window), two);
    QCOMPARE(w("label_Offset_S2_PYRA2D_r10_2")->isVisibleTo(window), two);
    QCOMPARE(w("lcdNumber_Temperature_S2_PYRA2D_r10")->isVisibleTo(window), two);
    // "-10.0" has five characters. The other rows do not check the digits of the second display.
    if (probe2 == 0xFF60)
        QCOMPARE(w<QLCDNumber>("lcdNumber_Temperature_S2_PYRA2D_r10")->digitCount(), 5);
    QVERIFY(w("pushButton_Configurer_PYRA2D_r10")->isEnabled());
}

void TestOldPyra::pyra2dOptions_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("lowRows");
    QTest::addColumn<bool>("joinShown");
    QTest::addColumn<int>("joinIndex");
    // 0x40 in the options offers the join choice, and 0x80 selects ABP within it. The low
    // thresholds are hidden when that choice is offered and the mode is periodic: the same 0x40 in
    // threshold mode leaves them visible, and 0x80 without 0x40 shows no choice.
    QTest::newRow("periodic, join choice on OTAA") << 0x08 << 0x42 << false << true << 0;
    QTest::newRow("periodic, option 2") << 0x08 << 0x02 << true << false << -1;
    QTest::newRow("periodic, option 2 with ABP bit") << 0x08 << 0x82 << true << false << -1;
    QTest::newRow("threshold, join choice on ABP") << 0x00 << 0xC0 << true << true << 1;
    QTest::newRow("threshold, no option") << 0x00 << 0x00 << true << false << -1;
}

void TestOldPyra::pyra2dOptions()
{
    QFETCH(int, flags);
    QFETCH(int, options);
    QFETCH(bool, lowRows);
    QFETCH(bool, joinShown);
    QFETCH(int, joinIndex);
    // 0x50 and 0x60 are low thresholds of 5.0 and 6.0 in sixteenths. They differ so that a mix-up
    // of the two probes would show further down.
    plug(Pyra2d, 5, image(5, {{10, flags}, {11, 0x50}, {15, 0x60}, {13, 0x90}, {17, 0x90}, {26, 2}, {29, options}}));
    QCOMPARE(w("doubleSpinBox_Seuil_bas_S1_PYRA2D_r10")->isVisibleTo(window), lowRows);
    QCOMPARE(w("label_Seuil_bas_S2_PYRA2D_r10")->isVisibleTo(window), lowRows);
    auto *join = combo("comboBox_lorawan_joinMode_PYRA2D_r10");
    QCOMPARE(join->isVisibleTo(window), joinShown);
    if (joinShown) {
        QCOMPARE(comboItems(join), (QStringList{"Join mode : OTAA", "Join mode : ABP"}));
        QCOMPARE(join->currentIndex(), joinIndex);
    }
    // The measurement reply carries other bytes where the configuration had its
    // options: the write takes them from the configuration read.
    device->setMeasurement(image(5, {{29, 0x3C}, {11, 0x11}, {15, 0x22}}));
    window->pageCycle()->measure();
    QByteArray sent = write();
    QCOMPARE(at(sent, 29), options);
    if (joinShown) {
        // Changes to the other entry. 0x42 becomes 0xC2 and 0xC0 becomes 0x40: the two upper bits
        // follow the choice and the lower six return as read.
        join->setCurrentIndex(1 - joinIndex);
        sent = write();
        QCOMPARE(at(sent, 29), (options & 0x3F) | 0x40 | (joinIndex == 0 ? 0x80 : 0));
    }
    // True for the first row alone, the one that hides the low thresholds.
    if (flags & 0x08 && !lowRows) {
        // Back to threshold mode: the low thresholds of the configuration read.
        w<QToolBox>("toolBox_Type_releve_PYRA2D_r10")->setCurrentIndex(0);
        QCOMPARE(dspin("doubleSpinBox_Seuil_bas_S1_PYRA2D_r10")->value(), 5.0);
        QCOMPARE(dspin("doubleSpinBox_Seuil_bas_S2_PYRA2D_r10")->value(), 6.0);
        QVERIFY(w("doubleSpinBox_Seuil_bas_S1_PYRA2D_r10")->isVisibleTo(window));
        // In periodic mode the hidden low boxes rest at 0.0, which lets the high ones go down to
        // 2.0. The values read are kept apart from the boxes, or the change to threshold mode
        // above could not show 5.0.
        w<QToolBox>("toolBox_Type_releve_PYRA2D_r10")->setCurrentIndex(1);
        QCOMPARE(dspin("doubleSpinBox_Seuil_bas_S1_PYRA2D_r10")->value(), 0.0);
        QCOMPARE(dspin("doubleSpinBox_Seuil_haut_S1_PYRA2D_r10")->minimum(), 2.0);
    }
    // Of the rows in threshold mode, this leaves the one without any option.
    if (!(flags & 0x08) && !(options & 0x40) && options != 0x02) {
        // The user picks periodic: the low thresholds it hides go out as the device has them.
        w<QToolBox>("toolBox_Type_releve_PYRA2D_r10")->setCurrentIndex(1);
        sent = write();
        QCOMPARE(at(sent, 11), 0x50);
        QCOMPARE(at(sent, 15), 0x60);
    }
}

void TestOldPyra::pyra2dStatement_data()
{
    QTest::addColumn<int>("hoursIndex");
    QTest::addColumn<int>("minutesIndex"); // -1: left to the hours rule
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    // The statement is either whole hours or minutes below one hour, and the field changed last
    // wins: choosing 20 minutes puts the hours back to 00, and choosing 05 h puts the minutes to
    // 00. Index 25 is 24 h, the last entry used here.
    QTest::newRow("24 h") << 25 << -1 << "24" << "00";
    QTest::newRow("00 h 30 min") << 1 << 4 << "00" << "30";
    QTest::newRow("20 min moves hours") << -1 << 3 << "00" << "20";
    QTest::newRow("05 h moves minutes") << 6 << -1 << "05" << "00";
}

void TestOldPyra::pyra2dStatement()
{
    QFETCH(int, hoursIndex);
    QFETCH(int, minutesIndex);
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    // Read as 0 h 30 min.
    plug(Pyra2d, 5, image(5, {{10, 0x08}, {25, 30}, {26, 0}}));
    QCOMPARE(combo("comboBox_minutes_releve_PYRA2D_r10")->currentText(), QStringLiteral("30"));
    // Leaves the 30 minutes just read for 02 h 00. From here both the hour and the minute choices
    // of the rows are real changes, and a combo signals nothing when it already has the index.
    combo("comboBox_heures_releve_PYRA2D_r10")->setCurrentIndex(3);
    if (hoursIndex >= 0)
        combo("comboBox_heures_releve_PYRA2D_r10")->setCurrentIndex(hoursIndex);
    if (minutesIndex >= 0)
        combo("comboBox_minutes_releve_PYRA2D_r10")->setCurrentIndex(minutesIndex);
    QCOMPARE(combo("comboBox_heures_releve_PYRA2D_r10")->currentText(), hours);
    QCOMPARE(combo("comboBox_minutes_releve_PYRA2D_r10")->currentText(), minutes);
    const QByteArray sent = write();
    // Plain binary again: 24 h goes out as 24, not as 0x24, which is how a send time would write
    // it.
    QCOMPARE(at(sent, 26), hours.toInt());
    QCOMPARE(at(sent, 25), minutes.toInt());
}

void TestOldPyra::pyra2dScaling()
{
    plug(Pyra2d, 5, image(5, {{10, 0x00}}));
    dspin("doubleSpinBox_Seuil_bas_S1_PYRA2D_r10")->setValue(-10.3);
    dspin("doubleSpinBox_Offset_S1_PYRA2D_r10")->setValue(0.1);
    dspin("doubleSpinBox_Offset_S2_PYRA2D_r10")->setValue(-2.0);
    dspin("doubleSpinBox_Seuil_haut_S2_PYRA2D_r10")->setValue(24.5);
    // The range of this offset ends at -2.0, so the value set above is the lowest one allowed.
    QCOMPARE(dspin("doubleSpinBox_Offset_S2_PYRA2D_r10")->minimum(), -2.0);
    const QByteArray sent = write();
    // -164.8 and 1.6, rounded.
    QCOMPARE(at(sent, 11), 0x5B);
    // -165 is 0xFF5B, so the upper byte is 0xFF and not zero.
    QCOMPARE(at(sent, 12), 0xFF);
    QCOMPARE(at(sent, 27), 2);
    // -2.0 x 16 is -32, or 0xE0 as a signed byte.
    QCOMPARE(at(sent, 28), 0xE0);
    // 24.5 x 16 is 392, where the same threshold on PYRA_r20 gives 3136.
    QCOMPARE(at(sent, 17) | (at(sent, 18) << 8), 392);
}

void TestOldPyra::pyra2dRefusalStillMeasures()
{
    plug(Pyra2d, 5, image(5, {{10, 0x00}}));
    w<QCheckBox>("checkBox_envoi_T2_PYRA2D_r10")->click();
    ModalHelper modal;
    const int before = device->requests().size();
    QVERIFY(write().isEmpty());
    // 15 minutes: the minute is needed too.
    QCOMPARE(modal.last().text, EnglishHead + "\tHour field     n°2 non configured.\n"
                                              "\tChamp minutes de l'heure n°2 non configuré.\n" + Tail);
    // This page has no timer, so it takes a measurement with each press of the button, even when
    // the configuration is refused. That makes one request more than before, and it is not a
    // write.
    QCOMPARE(device->requests().size(), before + 1);
    QCOMPARE(at(device->lastRequest(), 1), int(OldHidFrame::ReadMeasurement));
    QVERIFY(w("pushButton_Configurer_PYRA2D_r10")->isEnabled());
}

// ------------------------------------------------------------------ PYRA_868

void TestOldPyra::pyra868Slave()
{
    // The device still carries an hour and a rate code from some earlier use. A slave sends
    // neither: the check at the end expects zeros from byte 10 to the end of the request.
    plug(Pyra868, 4, image(4, {{10, 0x00}, {22, 5}, {26, 8}}));
    QCOMPARE(w<QTabWidget>("tabWidget_PYRA_868")->currentWidget(), w("tab_SlavePYRA_868"));
    QVERIFY(w("pushButton_Configurer_PYRA_868")->isEnabled());
    QVERIFY(w("label_Logo")->isVisibleTo(window));
    const QByteArray sent = write();
    QCOMPARE(at(sent, 1), 1);
    QCOMPARE(sent.mid(2, 8), ClockBytes);
    QCOMPARE(sent.mid(10), QByteArray(sent.size() - 10, '\0'));
}

void TestOldPyra::pyra868Master_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QList<int>>("bytes"); // 10, 24, 25, 26
    // The channel takes two bytes, low one first: 522 is 0x020A. The rate code goes to byte 26
    // unchanged.
    QTest::newRow("4800 at 522") << 3 << 522 << QList<int>{0x01, 0x0A, 0x02, 3};
    // Code 11 also sets 0x20 in byte 10, next to the 0x01 of the master.
    QTest::newRow("compatible 9600 at 14") << 11 << 14 << QList<int>{0x21, 0x0E, 0x00, 11};
    QTest::newRow("115200 at 540") << 8 << 540 << QList<int>{0x01, 0x1C, 0x02, 8};
}

void TestOldPyra::pyra868Master()
{
    QFETCH(int, code);
    QFETCH(int, channel);
    QFETCH(QList<int>, bytes);
    plug(Pyra868, 4, image(4, {{10, 0x01}, {21, 0}, {22, 0}, {24, 0x64}, {26, 1}, {27, 9}, {28, 8}}));
    QCOMPARE(w<QTabWidget>("tabWidget_PYRA_868")->currentWidget(), w("tab_MasterPYRA_868"));
    auto *radio = w<Wdradio>("widget_radioParameter_Master_PYRA_868");
    QCOMPARE(radio->channel(), 100);
    // The radio panel has address boxes of its own. They are hidden here because this page has
    // separate ones, and showing both would offer two places for the same address.
    QVERIFY(radio->findChild<QWidget *>("_spinBoxModem")->isHidden());
    QVERIFY(radio->findChild<QWidget *>("_spinBoxRemote")->isHidden());
    // The modem address is byte 28 and the remote one byte 27, in the opposite order to their
    // place on this list.
    QCOMPARE(w<QSpinBox>("spinBox_adressModem_Master_PYRA_868")->value(), 8);
    QCOMPARE(w<QSpinBox>("spinBox_adressRemote_Master_PYRA_868")->value(), 9);
    QCOMPARE(combo("comboBox_heures_releve_Master_PYRA_868")->currentText(), QStringLiteral("00"));
    QCOMPARE(combo("comboBox_minutes_releve_Master_PYRA_868")->currentText(), QStringLiteral("00"));
    // The last two arguments, 0 and 255, do not reach the request: bytes 27 and 28 still hold the
    // 9 and 8 of the page's own boxes below.
    radio->setParameters(code, channel, 0, 255);
    const QByteArray sent = write();
    QCOMPARE((QList<int>{at(sent, 10), at(sent, 24), at(sent, 25), at(sent, 26)}), bytes);
    // 0 h 00 min is accepted here.
    QCOMPARE(at(sent, 22), 0);
    QCOMPARE(at(sent, 21), 0);
    QCOMPARE(at(sent, 27), 9);
    QCOMPARE(at(sent, 28), 8);
}

void TestOldPyra::pyra868Refusal()
{
    plug(Pyra868, 4, image(4, {{10, 0x01}, {21, 0}, {22, 2}}));
    // Read as 02 h 00, where the minutes are set. Putting them back to "--" is what makes the
    // write fail, as 00 h 00 itself is accepted on this page.
    combo("comboBox_minutes_releve_Master_PYRA_868")->setCurrentIndex(0);
    ModalHelper modal;
    QVERIFY(write().isEmpty());
    QCOMPARE(modal.last().text, EnglishHead + "\tChamp minutes de relevé non configuré.\n" + Tail);
    // A device in an unknown mode keeps the tab the page shows; the Master tab
    // shows the device's statement period, which an edit there keeps.
    delete window;
    delete device;
    device = nullptr;
    window = newQuickOldWindow();
    // Mode 2 is neither slave nor master, so the flags choose no tab. The window is new, so no
    // earlier device can have chosen one either.
    plug(Pyra868, 4, image(4, {{10, 0x02}, {22, 7}}));
    QCOMPARE(w<QTabWidget>("tabWidget_PYRA_868")->currentWidget(), w("tab_MasterPYRA_868"));
    QCOMPARE(combo("comboBox_heures_releve_Master_PYRA_868")->currentText(), QStringLiteral("07"));
    QCOMPARE(combo("comboBox_minutes_releve_Master_PYRA_868")->currentText(), QStringLiteral("00"));
}

void TestOldPyra::pyra868Addresses()
{
    plug(Pyra868, 4, image(4, {{10, 0x01}, {21, 10}, {22, 1}, {23, 0x80}, {27, 250}, {28, 3}}));
    // The box ends at 240 and shows the 250 of the device as that.
    QCOMPARE(w<QSpinBox>("spinBox_adressRemote_Master_PYRA_868")->value(), 240);
    // Not edited: the device's own byte goes back.
    QByteArray sent = write();
    QCOMPARE(at(sent, 27), 250);
    // 0x80 is -128/8 = -16, below the lowest offset the box can show, and also unedited.
    QCOMPARE(at(sent, 23), 0x80);
    // Setting 240 is an edit of the modem address, which was read as 3. From here the box decides:
    // 240 is 0xF0, and -15.8 x 8 = -126.4 is sent as -126, or 0x82.
    w<QSpinBox>("spinBox_adressModem_Master_PYRA_868")->setValue(240);
    dspin("doubleSpinBox_Offset_Master_PYRA_868")->setValue(-15.8);
    sent = write();
    QCOMPARE(at(sent, 28), 0xF0);
    QCOMPARE(at(sent, 23), 0x82);
}

void TestOldPyra::pyra868MeasuresAfterWrite()
{
    plug(Pyra868, 4, image(4, {{10, 0x00}}));
    // The same scale as PYRA_r20: (2273 - 2073) / 8 = 25.0.
    device->setMeasurement(image(4, {{2, 2273 & 0xFF}, {3, 2273 >> 8}}));
    QTimer *timer = window->pageCycle()->measurementTimer();
    QVERIFY(timer && timer->isActive());
    // The first interval is shorter than the one the page keeps after a write.
    QCOMPARE(timer->interval(), 2000);
    QVERIFY(!write().isEmpty());
    QCOMPARE(w<QLabel>("label_Resultat_configurer_PYRA_868")->text(), QStringLiteral("OK"));
    // The measurement follows the write at once, without waiting for the timer. It has to be the
    // last request, after the configuration.
    QCOMPARE(at(device->lastRequest(), 1), int(OldHidFrame::ReadMeasurement));
    QCOMPARE(w<QLCDNumber>("lcdNumber_Temperature_PYRA_868")->value(), 25.0);
    QCOMPARE(timer->interval(), 6000);
    QVERIFY(timer->isActive());
    // Every tick comes 6 s after the one before.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    // The tick was triggered by hand through the signal, which spares the test a wait of six
    // seconds. The interval must not fall back to 2000.
    QCOMPARE(timer->interval(), 6000);
    // A refused write reads nothing more.
    device->setAcknowledge(OldHidFrame::WriteConfiguration, 3);
    QVERIFY(!write().isEmpty());
    // The write being the last request proves that no measurement followed it.
    QCOMPARE(at(device->lastRequest(), 1), int(OldHidFrame::WriteConfiguration));
    QCOMPARE(w<QLabel>("label_Resultat_configurer_PYRA_868")->text(), QStringLiteral("Echec"));
}

// The high threshold of every temperature page stays 2 °C above its low one, from
// the start, whichever of them the user moves.
void TestOldPyra::thresholdsKeepTheirGap_data()
{
    QTest::addColumn<QByteArray>("low");
    QTest::addColumn<QByteArray>("high");
    QTest::newRow("PYRA") << QByteArray("doubleSpinBox_Seuil_bas_PYRA") << QByteArray("doubleSpinBox_Seuil_haut_PYRA");
    QTest::newRow("PYRA_r20") << QByteArray("doubleSpinBox_Seuil_bas_PYRA_r20")
                              << QByteArray("doubleSpinBox_Seuil_haut_PYRA_r20");
    QTest::newRow("PYRA2D_r10 S1") << QByteArray("doubleSpinBox_Seuil_bas_S1_PYRA2D_r10")
                                   << QByteArray("doubleSpinBox_Seuil_haut_S1_PYRA2D_r10");
    QTest::newRow("PYRA2D_r10 S2") << QByteArray("doubleSpinBox_Seuil_bas_S2_PYRA2D_r10")
                                   << QByteArray("doubleSpinBox_Seuil_haut_S2_PYRA2D_r10");
    QTest::newRow("ZENTA_r10") << QByteArray("doubleSpinBox_Seuil_bas_ZENTA_r10")
                               << QByteArray("doubleSpinBox_Seuil_haut_ZENTA_r10");
    QTest::newRow("ZENTA_r20") << QByteArray("doubleSpinBox_Seuil_bas_ZENTA_r20")
                               << QByteArray("doubleSpinBox_Seuil_haut_ZENTA_r20");
}

void TestOldPyra::thresholdsKeepTheirGap()
{
    QFETCH(QByteArray, low);
    QFETCH(QByteArray, high);
    QDoubleSpinBox *lowBox = dspin(low.constData());
    QDoubleSpinBox *highBox = dspin(high.constData());
    // Both boxes get the same wide range, so the limits checked below can come from the link
    // between them and not from the page's own ranges. No device is plugged in for this test.
    lowBox->setRange(-50.0, 150.0);
    highBox->setRange(-50.0, 150.0);

    // Two steps each: a value the box already holds signals nothing.
    lowBox->setValue(9.0);
    lowBox->setValue(10.0);
    // Each box limits the other: the low value plus 2 is the high box's minimum, and the high
    // value less 2 is the low box's maximum. Moving the high one to 30.0 must leave the low value
    // of 10.0 alone.
    QCOMPARE(highBox->minimum(), 12.0);
    highBox->setValue(29.0);
    highBox->setValue(30.0);
    QCOMPARE(lowBox->maximum(), 28.0);
    QCOMPARE(lowBox->value(), 10.0);
}

// Each send time of the PYRA pages follows its box: unchecked, it goes back to no
// time and cannot be edited.
void TestOldPyra::sendTimeBoxesFollow_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::newRow("PYRA") << QByteArray("PYRA");
    QTest::newRow("PYRA_r20") << QByteArray("PYRA_r20");
    QTest::newRow("PYRA2D_r10") << QByteArray("PYRA2D_r10");
}

void TestOldPyra::sendTimeBoxesFollow()
{
    QFETCH(QByteArray, page);
    for (int n = 1; n <= 3; ++n) {
        // The names end in the number and the page, such as 1_PYRA_r20, so one loop serves all
        // three pages.
        const QByteArray suffix = QByteArray::number(n) + '_' + page;
        auto *box = w<QCheckBox>(QByteArray("checkBox_envoi_T" + suffix).constData());
        QComboBox *hours = combo(QByteArray("comboBox_heures_T" + suffix).constData());
        QComboBox *minutes = combo(QByteArray("comboBox_minutes_T" + suffix).constData());
        for (QComboBox *c : {hours, minutes}) {
            // No configuration has been read, so the lists may not be filled yet. Two entries are
            // enough to tell a chosen time from the unset one at index 0.
            if (c->count() < 2)
                c->addItems({QStringLiteral("--"), QStringLiteral("05")});
        }
        // Puts the box in a known state first, so that the click below is sure to check it.
        // Clicking acts as the user would, and also gives the signals that a change by
        // setChecked() does not.
        box->setChecked(false);
        box->click();
        QVERIFY(box->isChecked());
        QVERIFY(hours->isEnabled());
        QVERIFY(minutes->isEnabled());
        hours->setCurrentIndex(1);
        minutes->setCurrentIndex(1);

        box->click();
        QVERIFY(!box->isChecked());
        QVERIFY(!hours->isEnabled());
        QVERIFY(!minutes->isEnabled());
        QCOMPARE(hours->currentIndex(), 0);
        QCOMPARE(minutes->currentIndex(), 0);
    }
}

// A threshold, offset or address the box cannot show exactly goes back as
// read until edited; once an edit was written the device holds it, and the
// box edited back writes what it shows, as a page that read the first write does.
void TestOldPyra::editedBackAfterWrite_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("reports");
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<QByteArray>("spin");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("step");
    // Thresholds of 14.41 and 25.04 shown as 14.4 and 25.0, offset -7/32 shown -0.2.
    const QByteArray pyra = image(3, {{10, 0x00}, {11, 0x35}, {12, 0x07}, {13, 0x85}, {14, 0x0C}, {23, 0xF9}});
    QTest::newRow("PYRA low") << int(Pyra) << 3 << pyra << QByteArray("doubleSpinBox_Seuil_bas_PYRA") << 11 << 2 << -1;
    QTest::newRow("PYRA high") << int(Pyra) << 3 << pyra << QByteArray("doubleSpinBox_Seuil_haut_PYRA") << 13 << 2 << -1;
    QTest::newRow("PYRA offset") << int(Pyra) << 3 << pyra << QByteArray("doubleSpinBox_Offset_PYRA") << 23 << 1 << -1;
    // An offset of -16, beyond the box's -15.9.
    QByteArray r20 = pyra;
    // The box stands at its lower end, so this offset can only be stepped up, which is why its row
    // has a step of 1 where the others of the page have -1.
    r20[23] = char(0x80);
    QTest::newRow("PYRA_r20 low") << int(PyraR20) << 3 << r20 << QByteArray("doubleSpinBox_Seuil_bas_PYRA_r20") << 11
                                  << 2 << -1;
    QTest::newRow("PYRA_r20 high") << int(PyraR20) << 3 << r20 << QByteArray("doubleSpinBox_Seuil_haut_PYRA_r20")
                                   << 13 << 2 << -1;
    QTest::newRow("PYRA_r20 offset") << int(PyraR20) << 3 << r20 << QByteArray("doubleSpinBox_Offset_PYRA_r20") << 23
                                     << 1 << 1;
    // Sixteenths ending in 7/16, shown to the tenth below.
    const QByteArray pyra2d = image(5, {{10, 0x00}, {11, 0x37}, {12, 0x01}, {13, 0x97}, {14, 0x01}, {15, 0x37},
                                        {16, 0x01}, {17, 0x97}, {18, 0x01}, {27, 0x07}, {28, 0xF9}});
    const std::tuple<const char *, const char *, int, int> probes[] = {
        {"PYRA2D_r10 low 1", "doubleSpinBox_Seuil_bas_S1_PYRA2D_r10", 11, 2},
        {"PYRA2D_r10 high 1", "doubleSpinBox_Seuil_haut_S1_PYRA2D_r10", 13, 2},
        {"PYRA2D_r10 low 2", "doubleSpinBox_Seuil_bas_S2_PYRA2D_r10", 15, 2},
        {"PYRA2D_r10 high 2", "doubleSpinBox_Seuil_haut_S2_PYRA2D_r10", 17, 2},
        {"PYRA2D_r10 offset 1", "doubleSpinBox_Offset_S1_PYRA2D_r10", 27, 1},
        {"PYRA2D_r10 offset 2", "doubleSpinBox_Offset_S2_PYRA2D_r10", 28, 1}};
    for (const auto &p : probes)
        QTest::newRow(std::get<0>(p)) << int(Pyra2d) << 5 << pyra2d << QByteArray(std::get<1>(p)) << std::get<2>(p)
                                      << std::get<3>(p) << -1;
    // Offset -16 is held at the lower end of its box, so its step goes up. Both addresses are 250,
    // held at the upper end of 240, so their steps go down.
    const QByteArray master = image(4, {{10, 0x01}, {21, 10}, {22, 1}, {23, 0x80}, {27, 250}, {28, 250}});
    QTest::newRow("PYRA_868 offset") << int(Pyra868) << 4 << master
                                     << QByteArray("doubleSpinBox_Offset_Master_PYRA_868") << 23 << 1 << 1;
    QTest::newRow("PYRA_868 remote") << int(Pyra868) << 4 << master
                                     << QByteArray("spinBox_adressRemote_Master_PYRA_868") << 27 << 1 << -1;
    QTest::newRow("PYRA_868 modem") << int(Pyra868) << 4 << master
                                    << QByteArray("spinBox_adressModem_Master_PYRA_868") << 28 << 1 << -1;
}

void TestOldPyra::editedBackAfterWrite()
{
    QFETCH(int, productId);
    QFETCH(int, reports);
    QFETCH(QByteArray, configuration);
    QFETCH(QByteArray, spin);
    QFETCH(int, from);
    QFETCH(int, size);
    QFETCH(int, step);
    // The direction leading away from the start has to be the one in which the box can still move.
    const Qt::Key away = step > 0 ? Qt::Key_Up : Qt::Key_Down;
    const Qt::Key back = step > 0 ? Qt::Key_Down : Qt::Key_Up;
    plug(quint16(productId), reports, configuration);
    // The common base class serves both the decimal boxes and the whole-number boxes of the
    // addresses. Keys are used because they are what a user's edit sends, unlike setValue().
    auto *box = w<QAbstractSpinBox>(spin.constData());
    const QString shown = box->text();
    QTest::keyClick(box, away);
    QVERIFY(box->text() != shown);
    // From this write on the device holds the edited number. The number first read is out of date,
    // even when the box shows the same text again.
    const QByteArray first = write();
    QVERIFY(!first.isEmpty());
    QTest::keyClick(box, back);
    QCOMPARE(box->text(), shown);
    const QByteArray second = write();
    QVERIFY(!second.isEmpty());
    // What a page that read the first write sends for the same key.
    QByteArray written = first;
    // A write request carries 1 at byte 1 and a configuration to be read carries 2, so the byte is
    // put back before the request serves as an image.
    written[1] = configuration[1];
    delete device;
    device = nullptr;
    // With no device left, this makes the window drop the old connection, so that the next plug()
    // reads the page afresh in the same window.
    window->Connexion();
    plug(quint16(productId), reports, written);
    box = w<QAbstractSpinBox>(spin.constData());
    QTest::keyClick(box, back);
    QCOMPARE(box->text(), shown);
    const QByteArray fresh = write();
    // Guards the row itself: if the shown value and the first read number gave the same bytes, the
    // comparison below would pass without proving anything.
    QVERIFY(fresh.mid(from, size) != configuration.mid(from, size));
    // Written out in hex so that a failure shows the bytes in a readable form.
    QCOMPARE(second.mid(from, size).toHex(' '), fresh.mid(from, size).toHex(' '));
}

// Stepped away and back before any write, a box shows what the read put there,
// and the device's number goes back as read.
void TestOldPyra::steppedAwayAndBack_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("reports");
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<QByteArray>("spin");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("size");
    // Offsets of -7/32 and -5/32 shown as -0.2, thresholds of 14.41 and 25.04 shown as 14.4 and 25.0.
    const QByteArray pyra = image(3, {{10, 0x00}, {11, 0x35}, {12, 0x07}, {13, 0x85}, {14, 0x0C}, {23, 0xF9}});
    QTest::newRow("PYRA offset -7/32") << int(Pyra) << 3 << pyra << QByteArray("doubleSpinBox_Offset_PYRA") << 23 << 1;
    QByteArray other = pyra;
    // Together with -7/32 this surrounds the shown value: -0.2 x 32 = -6.4 would be sent as -6,
    // which is neither the -7 nor the -5 of the device. Keeping the number read is the one way to
    // pass both rows.
    other[23] = char(0xFB);
    QTest::newRow("PYRA offset -5/32") << int(Pyra) << 3 << other << QByteArray("doubleSpinBox_Offset_PYRA") << 23 << 1;
    QTest::newRow("PYRA low") << int(Pyra) << 3 << pyra << QByteArray("doubleSpinBox_Seuil_bas_PYRA") << 11 << 2;
    QTest::newRow("PYRA high") << int(Pyra) << 3 << pyra << QByteArray("doubleSpinBox_Seuil_haut_PYRA") << 13 << 2;
    QTest::newRow("PYRA_r20 high") << int(PyraR20) << 3 << pyra << QByteArray("doubleSpinBox_Seuil_haut_PYRA_r20")
                                   << 13 << 2;
}

void TestOldPyra::steppedAwayAndBack()
{
    QFETCH(int, productId);
    QFETCH(int, reports);
    QFETCH(QByteArray, configuration);
    QFETCH(QByteArray, spin);
    QFETCH(int, from);
    QFETCH(int, size);
    plug(quint16(productId), reports, configuration);
    auto *box = w<QAbstractSpinBox>(spin.constData());
    const QString shown = box->text();
    QTest::keyClick(box, Qt::Key_Down);
    QVERIFY(box->text() != shown);
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->text(), shown);
    // No write came in between, so the device still holds the number first read and that number is
    // expected, unlike in editedBackAfterWrite().
    QCOMPARE(write().mid(from, size).toHex(' '), configuration.mid(from, size).toHex(' '));
}

// Each step of an offset box shows what the number it writes reads back as: a
// tenth no number in eighths stands for is passed over.
void TestOldPyra::offsetShowsWhatItWrites_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("reports");
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<QByteArray>("spin");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("key");
    // Offsets of +0.5 and -0.5.
    const QByteArray r20 = image(3, {{10, 0x00}, {11, 0x00}, {12, 0x05}, {13, 0x00}, {14, 0x0F}, {23, 4}});
    QByteArray r20Down = r20;
    r20Down[23] = char(-4);
    const QByteArray master = image(4, {{10, 0x01}, {21, 10}, {22, 1}, {23, 4}, {27, 12}, {28, 34}});
    QByteArray masterDown = master;
    masterDown[23] = char(-4);
    const QByteArray pyra = image(3, {{10, 0x00}, {11, 0x00}, {12, 0x05}, {13, 0x00}, {14, 0x0F}, {23, 16}});
    // The two probes start at 8/16 = 0.5 and 0xF8, or -8/16 = -0.5, and are stepped away from zero
    // in opposite directions.
    const QByteArray pyra2d = image(5, {{10, 0x00}, {11, 0xA0}, {13, 0xE0}, {14, 0x01}, {15, 0xA0}, {17, 0xE0},
                                        {18, 0x01}, {27, 8}, {28, 0xF8}});
    QTest::newRow("PYRA_r20 up") << int(PyraR20) << 3 << r20 << QByteArray("doubleSpinBox_Offset_PYRA_r20") << 23 << 8
                                 << int(Qt::Key_Up);
    QTest::newRow("PYRA_r20 down") << int(PyraR20) << 3 << r20Down << QByteArray("doubleSpinBox_Offset_PYRA_r20") << 23
                                   << 8 << int(Qt::Key_Down);
    QTest::newRow("PYRA_868 up") << int(Pyra868) << 4 << master << QByteArray("doubleSpinBox_Offset_Master_PYRA_868")
                                 << 23 << 8 << int(Qt::Key_Up);
    QTest::newRow("PYRA_868 down") << int(Pyra868) << 4 << masterDown
                                   << QByteArray("doubleSpinBox_Offset_Master_PYRA_868") << 23 << 8
                                   << int(Qt::Key_Down);
    QTest::newRow("PYRA up") << int(Pyra) << 3 << pyra << QByteArray("doubleSpinBox_Offset_PYRA") << 23 << 32
                             << int(Qt::Key_Up);
    QTest::newRow("PYRA2D_r10 probe 1") << int(Pyra2d) << 5 << pyra2d
                                        << QByteArray("doubleSpinBox_Offset_S1_PYRA2D_r10")
                                        << 27 << 16 << int(Qt::Key_Up);
    QTest::newRow("PYRA2D_r10 probe 2") << int(Pyra2d) << 5 << pyra2d
                                        << QByteArray("doubleSpinBox_Offset_S2_PYRA2D_r10")
                                        << 28 << 16 << int(Qt::Key_Down);
}

void TestOldPyra::offsetShowsWhatItWrites()
{
    QFETCH(int, productId);
    QFETCH(int, reports);
    QFETCH(QByteArray, configuration);
    QFETCH(QByteArray, spin);
    // This local hides the helper at() for the rest of the function, so bytes are read with the
    // array's own at() below.
    QFETCH(int, at);
    QFETCH(int, scale);
    QFETCH(int, key);
    plug(quint16(productId), reports, configuration);
    QDoubleSpinBox *box = dspin(spin.constData());
    const QList<QLabel *> results = w<QStackedWidget>("stackedWidget")->currentWidget()->findChildren<QLabel *>(
        QRegularExpression("^label_Resultat_configurer_"));
    // Ensures that the label belongs to the page under test, as each page has one with this
    // prefix.
    QCOMPARE(results.size(), 1);
    const QLabel *result = results.first();
    for (int step = 1; step <= 8; ++step) {
        const QString before = box->text();
        QTest::keyClick(box, Qt::Key(key));
        // An unchanged text ends the loop quietly from the second step on. At the first step it is
        // a failure instead, since the rows start well inside the range.
        if (step > 1 && box->text() == before)
            break; // the end of the range
        QVERIFY2(box->text() != before, qPrintable(before));
        const QByteArray written = write();
        QVERIFY(!written.isEmpty());
        QCOMPARE(result->text(), QStringLiteral("OK"));
        // The byte is turned back into degrees and formatted by the box itself, so both texts are
        // rounded in the same way.
        const QString readBack = box->textFromValue(double(qint8(written.at(at))) / scale);
        const QString why = QStringLiteral("step %1: the box shows %2, the byte written reads %3");
        QVERIFY2(readBack == box->text(), qPrintable(why.arg(step).arg(box->text(), readBack)));
    }
}

// A low threshold above what the high one lets it show goes back as read, and
// shows as near as the high one lets it: after an edit of the high threshold
// the page shows what a read of the bytes it wrote shows, and the high one goes
// as low again.
void TestOldPyra::lowFollowsHighMaximum_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("reports");
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<QByteArray>("low");
    QTest::addColumn<QByteArray>("high");
    QTest::addColumn<int>("lowByte");
    // High 53.2, low 60.0 (scale 128).
    const QByteArray pyra = image(3, {{10, 0x00}, {11, 0x00}, {12, 0x1E}, {13, 0x9A}, {14, 0x1A}});
    QTest::newRow("PYRA") << int(Pyra) << 3 << pyra << QByteArray("doubleSpinBox_Seuil_bas_PYRA")
                          << QByteArray("doubleSpinBox_Seuil_haut_PYRA") << 11;
    QTest::newRow("PYRA_r20") << int(PyraR20) << 3 << pyra << QByteArray("doubleSpinBox_Seuil_bas_PYRA_r20")
                              << QByteArray("doubleSpinBox_Seuil_haut_PYRA_r20") << 11;
    // Highs 30.0, lows 40.0 (scale 16).
    const QByteArray pyra2d = image(5, {{10, 0x00}, {11, 0x80}, {12, 0x02}, {13, 0xE0}, {14, 0x01}, {15, 0x80},
                                        {16, 0x02}, {17, 0xE0}, {18, 0x01}});
    QTest::newRow("PYRA2D_r10 probe 1") << int(Pyra2d) << 5 << pyra2d
                                        << QByteArray("doubleSpinBox_Seuil_bas_S1_PYRA2D_r10")
                                        << QByteArray("doubleSpinBox_Seuil_haut_S1_PYRA2D_r10") << 11;
    QTest::newRow("PYRA2D_r10 probe 2") << int(Pyra2d) << 5 << pyra2d
                                        << QByteArray("doubleSpinBox_Seuil_bas_S2_PYRA2D_r10")
                                        << QByteArray("doubleSpinBox_Seuil_haut_S2_PYRA2D_r10") << 15;
    // Periodic: the hidden lows show 0.0 as far as highs of -10.0 let them.
    const QByteArray periodic = image(5, {{10, 0x08}, {11, 0x10}, {12, 0x00}, {13, 0x60}, {14, 0xFF}, {15, 0x10},
                                          {16, 0x00}, {17, 0x60}, {18, 0xFF}, {26, 2}, {29, 0x40}});
    QTest::newRow("PYRA2D_r10 periodic, probe 1")
        << int(Pyra2d) << 5 << periodic << QByteArray("doubleSpinBox_Seuil_bas_S1_PYRA2D_r10")
        << QByteArray("doubleSpinBox_Seuil_haut_S1_PYRA2D_r10") << 11;
    QTest::newRow("PYRA2D_r10 periodic, probe 2")
        << int(Pyra2d) << 5 << periodic << QByteArray("doubleSpinBox_Seuil_bas_S2_PYRA2D_r10")
        << QByteArray("doubleSpinBox_Seuil_haut_S2_PYRA2D_r10") << 15;
}

void TestOldPyra::lowFollowsHighMaximum()
{
    QFETCH(int, productId);
    QFETCH(int, reports);
    QFETCH(QByteArray, configuration);
    QFETCH(QByteArray, low);
    QFETCH(QByteArray, high);
    QFETCH(int, lowByte);
    plug(quint16(productId), reports, configuration);
    QDoubleSpinBox *highBox = dspin(high.constData());
    const QString highRead = highBox->text();
    // Raising the high threshold also raises the limit of the low box, which has to follow towards
    // the number it was held back from.
    QTest::keyClick(highBox, Qt::Key_Up);
    QTest::keyClick(highBox, Qt::Key_Up);
    QVERIFY(highBox->text() != highRead);
    QByteArray first = write();
    QVERIFY(!first.isEmpty());
    // The low number was not edited by the user. It has to go out as read, even though its box
    // shows something else and has moved.
    QCOMPARE(first.mid(lowByte, 2).toHex(' '), configuration.mid(lowByte, 2).toHex(' '));
    // Both are taken before the device is replaced, to compare with a page that reads the written
    // bytes from the start.
    const QString lowShown = dspin(low.constData())->text();
    const double highMinimum = highBox->minimum();
    first[1] = configuration[1];
    delete device;
    device = nullptr;
    window->Connexion();
    plug(quint16(productId), reports, first);
    QCOMPARE(dspin(low.constData())->text(), lowShown);
    // The high box's minimum depends on the low box as well, so it has to come out the same by
    // both ways.
    QCOMPARE(dspin(high.constData())->minimum(), highMinimum);
}

// Every offset a device may hold: a write with no edit sends it back, and one
// arrow step each way shows what the byte it writes reads back as.
void TestOldPyra::everyOffset_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("reports");
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<QByteArray>("spin");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("scale");
    // The thresholds are 10.0 and 30.0, exact and far enough apart, so the offset is the one value
    // that can cause a difference.
    const QByteArray pyra = image(3, {{10, 0x00}, {11, 0x00}, {12, 0x05}, {13, 0x00}, {14, 0x0F}});
    QTest::newRow("PYRA") << int(Pyra) << 3 << pyra << QByteArray("doubleSpinBox_Offset_PYRA") << 23 << 32;
    QTest::newRow("PYRA_r20") << int(PyraR20) << 3 << pyra << QByteArray("doubleSpinBox_Offset_PYRA_r20") << 23 << 8;
    const QByteArray master = image(4, {{10, 0x01}, {21, 10}, {22, 1}, {27, 12}, {28, 34}});
    QTest::newRow("PYRA_868") << int(Pyra868) << 4 << master << QByteArray("doubleSpinBox_Offset_Master_PYRA_868")
                              << 23 << 8;
    const QByteArray pyra2d = image(5, {{10, 0x00}, {11, 0xA0}, {13, 0xE0}, {14, 0x01}, {15, 0xA0}, {17, 0xE0},
                                        {18, 0x01}, {26, 1}});
    QTest::newRow("PYRA2D_r10 probe 1") << int(Pyra2d) << 5 << pyra2d
                                        << QByteArray("doubleSpinBox_Offset_S1_PYRA2D_r10") << 27 << 16;
    QTest::newRow("PYRA2D_r10 probe 2") << int(Pyra2d) << 5 << pyra2d
                                        << QByteArray("doubleSpinBox_Offset_S2_PYRA2D_r10") << 28 << 16;
}

void TestOldPyra::everyOffset()
{
    QFETCH(int, productId);
    QFETCH(int, reports);
    QFETCH(QByteArray, configuration);
    QFETCH(QByteArray, spin);
    QFETCH(int, at);
    QFETCH(int, scale);
    // Nothing here is looked at on screen: without updates the window behaves the
    // same, and its page switches skip a walk over every widget.
    window->setUpdatesEnabled(false);
    QStringList faults;
    // Covers each value of a signed byte with no key, up and down: 768 connections for each row,
    // on one window.
    for (int raw = -128; raw <= 127; ++raw) {
        for (const int key : {0, int(Qt::Key_Up), int(Qt::Key_Down)}) {
            QByteArray held = configuration;
            held[at] = char(raw);
            // There is no device in the first round. Later the old one is removed and the window
            // told so before the next is plugged in.
            if (device) {
                delete device;
                device = nullptr;
                window->Connexion();
            }
            plug(quint16(productId), reports, held);
            QDoubleSpinBox *box = dspin(spin.constData());
            const QString before = box->text();
            if (key)
                QTest::keyClick(box, Qt::Key(key));
            const QByteArray written = write();
            const int sent = qint8(written.at(at));
            // Without a key the byte must return unchanged, even for values the box cannot show
            // exactly or at all, so there is no text to compare.
            if (!key) {
                if (sent != raw)
                    faults << QStringLiteral("%1 sent as %2").arg(raw).arg(sent);
                continue;
            }
            // The key had no effect, as at the end of the range, so nothing was edited.
            if (box->text() == before)
                continue;
            const QString readBack = box->textFromValue(double(sent) / scale);
            // Faults are collected and not reported at once, so a single run names all the offsets
            // concerned.
            if (readBack != box->text())
                faults << QStringLiteral("%1 (%2) %3: shows %4, sends %5 (%6)")
                              .arg(raw).arg(before, key == Qt::Key_Up ? "up" : "down", box->text())
                              .arg(sent).arg(readBack);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
}

// A slave device read after a master one: the Master tab, clicked, sends what
// its radio panel shows, never the channel or rate held for the earlier device.
void TestOldPyra::masterTabAfterAnotherDevice_data()
{
    QTest::addColumn<QByteArray>("earlier");
    // 0x0258 is 600. The rate code 3 is the same as in an ordinary configuration, so this row
    // singles out the channel, and the next one the rate.
    QTest::newRow("channel 600") << image(4, {{10, 0x01}, {21, 10}, {22, 1}, {24, 0x58}, {25, 0x02}, {26, 3}});
    QTest::newRow("rate 15") << image(4, {{10, 0x01}, {21, 10}, {22, 1}, {24, 0x0A}, {25, 0x02}, {26, 15}});
}

void TestOldPyra::masterTabAfterAnotherDevice()
{
    QFETCH(QByteArray, earlier);
    plug(Pyra868, 4, earlier);
    delete device;
    device = nullptr;
    window->Connexion();
    // The second device is a slave: it brings no master settings of its own that would replace
    // what the first one left.
    plug(Pyra868, 4, image(4, {{10, 0x00}, {21, 10}, {22, 1}}));
    auto *tabs = w<QTabWidget>("tabWidget_PYRA_868");
    QTabBar *bar = tabs->tabBar();
    // The user's own way to the tab: a mouse click on its place in the bar, where index 1 is the
    // Master tab.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    QCOMPARE(tabs->currentWidget(), w("tab_MasterPYRA_868"));
    // The statement period the user sets there.
    combo("comboBox_heures_releve_Master_PYRA_868")->setCurrentIndex(2);
    combo("comboBox_minutes_releve_Master_PYRA_868")->setCurrentIndex(2);
    ModalHelper modal;
    const QByteArray written = write();
    QVERIFY2(modal.count() == 0, qPrintable(modal.last().text));
    QCOMPARE(at(written, 10) & 3, 1);
    auto *radio = w<Wdradio>("widget_radioParameter_Master_PYRA_868");
    // The panel's visible channel is the reference: whatever it shows after the change of device
    // has to be what is sent.
    QCOMPARE(at(written, 24) | (at(written, 25) << 8), formWidget<QSpinBox>(radio, "_spinBoxChannel")->value());
    // With no rate shown there is no value to compare, but the earlier device's code must not be
    // sent in its place.
    if (formWidget<QComboBox>(radio, "_comboBoxBaudrate")->currentIndex() < 0)
        QVERIFY(at(written, 26) != at(earlier, 26));
}

// A low threshold the high one held back on an earlier device: the next
// device's set-up moves the high one, which must not bring that low back when
// its configuration cannot be read.
void TestOldPyra::unreadDeviceAfterAHeldBackLow_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("reports");
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<QByteArray>("low");
    QTest::addColumn<int>("lowByte");
    QTest::addColumn<int>("scale");
    // High 21.5, low 25.0 (scale 128): the low shows 19.5, as the set-up does.
    const QByteArray pyra = image(3, {{10, 0x00}, {11, 0x80}, {12, 0x0C}, {13, 0xC0}, {14, 0x0A}});
    QTest::newRow("PYRA") << int(Pyra) << 3 << pyra << QByteArray("doubleSpinBox_Seuil_bas_PYRA") << 11 << 128;
    QTest::newRow("PYRA_r20") << int(PyraR20) << 3 << pyra << QByteArray("doubleSpinBox_Seuil_bas_PYRA_r20") << 11
                              << 128;
    // The same in sixteenths, on both probes.
    const QByteArray pyra2d = image(5, {{10, 0x00}, {11, 0x90}, {12, 0x01}, {13, 0x58}, {14, 0x01}, {15, 0x90},
                                        {16, 0x01}, {17, 0x58}, {18, 0x01}});
    QTest::newRow("PYRA2D_r10 probe 1") << int(Pyra2d) << 5 << pyra2d
                                        << QByteArray("doubleSpinBox_Seuil_bas_S1_PYRA2D_r10") << 11 << 16;
    QTest::newRow("PYRA2D_r10 probe 2") << int(Pyra2d) << 5 << pyra2d
                                        << QByteArray("doubleSpinBox_Seuil_bas_S2_PYRA2D_r10") << 15 << 16;
}

void TestOldPyra::unreadDeviceAfterAHeldBackLow()
{
    QFETCH(int, productId);
    QFETCH(int, reports);
    QFETCH(QByteArray, configuration);
    QFETCH(QByteArray, low);
    QFETCH(int, lowByte);
    QFETCH(int, scale);
    plug(quint16(productId), reports, configuration);
    // Confirms that the low threshold was held back, which the rest of the test depends on.
    QCOMPARE(dspin(low.constData())->value(), 19.5);
    delete device;
    device = nullptr;
    window->Connexion();

    device = new OldGenHidDevice(quint16(productId), reports);
    device->setConfiguration(configuration);
    // Only the reading of the configuration goes unanswered, so the window still connects, unlike
    // a device that is silent throughout. The set-up raises the high threshold to 24.5 and with it
    // the low limit to 22.5: a 25.0 still remembered would then show as 22.5.
    device->setSilentFor(OldHidFrame::ReadConfiguration);
    window->Connexion();
    QVERIFY(window->isConnected());
    // The set-up's value, not the earlier device's.
    QCOMPARE(dspin(low.constData())->value(), 19.5);
}

// Supplies main() with an application object, which widgets need. The include after it is there
// because a class with Q_OBJECT declared in a .cpp file needs its generated code compiled in the
// same file.
QTEST_MAIN(TestOldPyra)
#include "tst_oldpyra.moc"
