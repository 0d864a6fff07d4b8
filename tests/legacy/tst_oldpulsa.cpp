/*
 * Tests four digital-input pages of the old window from the outside: a simulated device holds a
 * chosen configuration, the page reads it, the test works the widgets, and the bytes of the next
 * request are compared. attach() plugs the device and has the page read it, and click() presses a
 * button and returns the request it caused. Byte 10 carries options or a role, byte 11 the inputs,
 * bytes 12 and 13 the minutes and hours of the period; the 868 page adds channel, rate and
 * addresses in bytes 14 to 18. Many tests rest on one rule: a value the widgets cannot show goes
 * back as read until an edit, an accepted write or a restore replaces it.
 */
#include <QtTest>
#include <QTabBar>

#include <QCheckBox>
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

#include <cstring>

#include "OldTestKit.h"
#include "legacy/MainWindowOld.h"
#include "legacy/OldHidFrame.h"
#include "legacy/OldPageCycle.h"
#include "legacy/radio/Wdradio.h"
#include "support/FakeHidBus.h"
#include "support/ModalHelper.h"
#include "support/OldGenHidDevice.h"

// The old digital-input pages: PULSA (0x1C7, 2 reports), PULSA_r2x (0x2E3, 3),
// PULSA4_r2x (0x317, 3) and PULSA2_868_r_10 (0x372, 4).
class TestOldPulsa : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void form_data();
    void form();
    void formAloneShowsItsPictures();

    void pulsaDecode_data();
    void pulsaDecode();
    void counters_data();
    void counters();
    void hourRule_data();
    void hourRule();
    void edgeCycle_data();
    void edgeCycle();
    void typeButtons();
    void writeBytes_data();
    void writeBytes();
    void readThenWriteChangesNothing_data();
    void readThenWriteChangesNothing();
    void refusal_data();
    void refusal();
    void resetBytes_data();
    void resetBytes();
    void refusedExchange_data();
    void refusedExchange();
    void oneExchangeAtATime();

    void pulsa4Options_data();
    void pulsa4Options();
    void pulsa4LinkedPeriod();
    void pulsa4Inputs();

    void slaveWrite_data();
    void slaveWrite();
    void masterCounters();
    void unknownRoleKeepsTheDevicesBytes();
    void unknownRoleEditSendsTheShownTab_data();
    void unknownRoleEditSendsTheShownTab();
    void restore_data();
    void restore();
    void restoreEndsWhatWasRead_data();
    void editedBackAfterWrite_data();
    void editedBackAfterWrite();
    void periodEditedBackAfterWrite_data();
    void periodEditedBackAfterWrite();
    void restoreEndsWhatWasRead();
    void writeEndsWhatWasRead();
    void silentDevice_data();
    void silentDevice();

    void otherTabAfterAnotherDevice_data();
    void otherTabAfterAnotherDevice();
    void tabStyleAtEveryRead();
private:
    void attach(int productId, const QByteArray &configuration);
    QByteArray click(const char *button, quint8 command);
    template<class T = QWidget>
    T *w(const char *name) const
    {
        return formWidget<T>(window, name);
    }
    // For names put together from a stem and a page suffix. The array only has to live until the
    // call returns, so a temporary will do.
    template<class T = QWidget>
    T *w(const QByteArray &name) const
    {
        return formWidget<T>(window, name.constData());
    }

    OldWindowRows rows{{"pulsaDecode", "hourRule", "edgeCycle", "readThenWriteChangesNothing", "refusal",
                        "refusedExchange", "pulsa4Options", "unknownRoleEditSendsTheShownTab",
                        "periodEditedBackAfterWrite"}};
    // A reference to the pointer inside rows, not a copy. When typeButtons() deletes the window
    // and assigns another, rows.end() finds the new one instead of a deleted object.
    MainWindowOld *&window = rows.window;
    // Owned by the test and null while nothing is plugged. Whoever deletes it in the middle of a
    // test resets it to null, as cleanup() deletes it again.
    OldGenHidDevice *device = nullptr;
};

namespace {

struct Model
{
    int productId;
    int reports;
    const char *page;
};

// The report count sets the image length for a product: 4 reports make the 33 bytes slaveWrite()
// expects. A product missing here gets 0 from reportsOf(), so a new page needs its row before
// image() or attach() can be used for it.
const Model Models[] = {
    {0x1C7, 2, "page_ORQ_PULSA"},
    {0x2E3, 3, "page_ORQ_PULSA_r2x"},
    {0x317, 3, "page_ORQ_PULSA4_r2x"},
    {0x372, 4, "page_PULSA2_868_r_10"},
};

int reportsOf(int productId)
{
    for (const Model &m : Models) {
        if (m.productId == productId)
            return m.reports;
    }
    return 0;
}

// Builds a configuration from pairs of position and value, the rest zero. Positions count from the
// start of the image, as in a request, so 10 is the first byte after the clock block in both. Each
// value keeps its low 8 bits, and a position given twice keeps the later value.
QByteArray image(int productId, std::initializer_list<std::pair<int, int>> bytes)
{
    QByteArray out(OldHidFrame::imageSize(reportsOf(productId)), '\0');
    for (const auto &b : bytes)
        out[b.first] = char(b.second);
    return out;
}

// Reads the byte as unsigned: 0xF0 is 240 here, where a signed char would give -16. The position
// must lie within the array, so a request that may be empty is checked before it is read.
int byteAt(const QByteArray &image, int at)
{
    return quint8(image.at(at));
}

// Clock bytes of 2023-12-31 23:59:58 (a Sunday).
const QByteArray Clock("\x23\x00\x31\x12\x23\x06\x58\x59", 8);

// The picture an edge button shows, by name.
QString edgePicture(const QAbstractButton *button)
{
    // Indexed by the edge code of byte 11, 0 to 3. A negative code, a picture that is none of
    // these, becomes "other" so that a failed comparison prints a readable word.
    static const char *const names[] = {"none", "rising", "falling", "both"};
    const int code = edgeShown(button);
    return QLatin1String(code < 0 ? "other" : names[code]);
}

} // namespace

void TestOldPulsa::init()
{
    FakeHidBus::resetCounters();
    rows.start();
}

// The device is taken off before rows.end(), and the open handles are counted last. A handle still
// open here would otherwise disturb a later row, far from its cause.
void TestOldPulsa::cleanup()
{
    delete device;
    device = nullptr;
    rows.end();
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

// Detection and the configuration read are both over when this returns, so a test may look at the
// page's widgets at once. Anything the device should do differently during that read must be set
// before plugging, which is why silentDevice() builds its device by hand.
void TestOldPulsa::attach(int productId, const QByteArray &configuration)
{
    device = plugOldDevice(window, quint16(productId), reportsOf(productId), configuration);
    QVERIFY(window->isConnected());
}

// Clicks a button and returns the request of that command it sent (empty: none).
QByteArray TestOldPulsa::click(const char *button, quint8 command)
{
    return requestSentBy(device, w<QPushButton>(button), command);
}

// ---------------------------------------------------------------------------

void TestOldPulsa::form_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("PULSA write") << "pushButton_Configurer_PULSA" << "Configurer";
    QTest::newRow("PULSA reset") << "pushButton_RAZ_PULSA" << "RAZ";
    QTest::newRow("PULSA digital") << "radioButton_Entree_numerique1_PULSA" << "Entrée numérique";
    QTest::newRow("PULSA cut") << "checkBox_Cut_PULSA" << "Détection rupture câble";
    QTest::newRow("PULSA box") << "groupBox_Periode_releve_compteur_PULSA" << "Période de relevé compteur(s)";
    QTest::newRow("r2x title") << "label_PULSA_r2x_Title" << "Velto Orbiq\nDigital Input 2";
    QTest::newRow("r2x erase") << "pushButton_RAZ_PULSA_r2x" << "Erase";
    // The captions, not the object names, tell what these two buttons mean on this page:
    // Desactivee reads "Every day" and Tous_les_jours reads "Every week". In byte 10, bit 7 set
    // selects the first and bit 7 clear the second.
    QTest::newRow("r2x every day") << "radioButton_Desactivee_PULSA_r2x" << "Every day";
    QTest::newRow("r2x every week") << "radioButton_Tous_les_jours_PULSA_r2x" << "Every week";
    QTest::newRow("r2x counter") << "label_index_compteur1_PULSA_r2x" << "0000000000";
    QTest::newRow("4 title") << "label_PULSA4_r2x_Title" << "Velto Orbiq\nDigital Input 4";
    QTest::newRow("4 counter box") << "groupBox_Entree1_PULSA4_r2x" << "Counter 1";
    QTest::newRow("4 input box") << "groupBox_Entree4_PULSA4_r2x" << "Digital input 4";
    QTest::newRow("4 local radio") << "checkBox_radio_local_PULSA4_r2x" << "With local radio transmission";
    QTest::newRow("868 title") << "label_PULSA2_868_r_10_Title" << "Velto Orbiq\nDigital Input 868";
    QTest::newRow("868 default") << "pushButton_DefaultConfiguration_PULSA2_868_r_10" << "Default";
    QTest::newRow("868 remote") << "label_adressSlave_Master_PULSA2_868_r_10" << "@Remote";
    QTest::newRow("868 counter") << "label_index_compteur2_Master_PULSA2_868_r_10" << "0000000000";
}

void TestOldPulsa::form()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QWidget *widget = w(name.toLatin1().constData());
    // The visible text sits in a different property for each kind of widget. Group boxes have a
    // title; push buttons, radio buttons and check boxes share QAbstractButton's text; whatever is
    // left must be a label.
    if (auto *box = qobject_cast<QGroupBox *>(widget))
        QCOMPARE(box->title(), text);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        QCOMPARE(button->text(), text);
    else
        QCOMPARE(qobject_cast<QLabel *>(widget)->text(), text);
}

// No device is attached, so what shows here comes from the form and the window's set-up alone.
// Rows that read a device start from this state.
void TestOldPulsa::formAloneShowsItsPictures()
{
    // The form as drawn: input 1 with the both-edges picture, input 2 rising.
    QCOMPARE(edgePicture(w<QPushButton>("pushButton_Front_entree_numerique1_PULSA")), QStringLiteral("both"));
    QCOMPARE(edgePicture(w<QPushButton>("pushButton_Front_entree_numerique2_PULSA")), QStringLiteral("rising"));
    QCOMPARE(edgePicture(w<QPushButton>("pushButton_Front_entree_numerique2_PULSA4_r2x")), QStringLiteral("rising"));
    QCOMPARE(w<QTabWidget>("tabWidget_PULSA2_868_r_10")->currentIndex(), 1);
    QCOMPARE(w<QTabWidget>("tabWidget_PULSA2_868_r_10")->tabText(0), QStringLiteral("Slave"));
    // The cast succeeds only if the form creates these two as Wdradio objects and not as plain
    // widgets; later tests call Wdradio's own methods on them.
    QVERIFY(qobject_cast<Wdradio *>(w("widget_radioParameter_Slave_PULSA2_868_r_10")));
    QVERIFY(qobject_cast<Wdradio *>(w("widget_radioParameter_Master_PULSA2_868_r_10")));
    QVERIFY(!w<QLabel>("label_Logo_PULSA_r2x")->pixmap(Qt::ReturnByValue).isNull());
    // The form's limit is one digit, while counters take 32 bits. The page keeps these spin boxes
    // hidden, as pulsaDecode() and typeButtons() check.
    QCOMPARE(w<QSpinBox>("spinBox_index_compteur1_PULSA")->maximum(), 9);
}

// ---------------------------------------------------------------------------
// PULSA family reading

void TestOldPulsa::pulsaDecode_data()
{
    // Byte 11 gives each input four bits, input 1 the low half and input 2 the high half: in use,
    // counter, then two bits of edge code. 0xB9 splits into 1001, in use, digital, falling, and
    // 1011, in use, counter, falling. In byte 10, bit 6 is the cable-cut option and bit 7 the
    // choice between the two reading days.
    QTest::addColumn<int>("productId");
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("bit7");
    QTest::addColumn<QString>("inputs"); // per input: in use, counter, picture
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    // 0x5D: input 1 in use, digital, both edges; input 2 in use, digital, rising.
    QTest::newRow("PULSA 0x5D, 0xC0, 2 h 30") << 0x1C7 << image(0x1C7, {{10, 0xC0}, {11, 0x5D}, {12, 30}, {13, 2}})
                                              << "_PULSA" << true << true << "1 0 both, 1 0 rising" << "02" << "30";
    // The minutes list goes in steps of ten and a value in between shows the step below it, so 35
    // appears as "30".
    QTest::newRow("PULSA minutes 35 show 30") << 0x1C7 << image(0x1C7, {{11, 0x22}, {12, 35}, {13, 23}}) << "_PULSA"
                                              << false << false << "0 1 none, 0 1 none" << "23" << "30";
    // This page's hours end at 23. Hour 24 therefore selects nothing and the text is empty, which
    // differs from the "--" entry; the r2x list has a 24, as the last row shows.
    QTest::newRow("PULSA hour 24 has no item") << 0x1C7 << image(0x1C7, {{11, 0xB9}, {12, 10}, {13, 24}}) << "_PULSA"
                                               << false << false << "1 0 falling, 1 1 falling" << "" << "10";
    QTest::newRow("r2x 0x80 every day") << 0x2E3 << image(0x2E3, {{10, 0x80}, {11, 0x37}, {12, 50}, {13, 0}})
                                        << "_PULSA_r2x" << false << true << "1 1 rising, 1 1 none" << "00" << "50";
    QTest::newRow("r2x 24 h 00") << 0x2E3 << image(0x2E3, {{10, 0x40}, {12, 0}, {13, 24}}) << "_PULSA_r2x" << true
                                 << false << "0 0 none, 0 0 none" << "24" << "00";
}

void TestOldPulsa::pulsaDecode()
{
    QFETCH(int, productId);
    QFETCH(QByteArray, config);
    QFETCH(QString, suffix);
    QFETCH(bool, cut);
    QFETCH(bool, bit7);
    QFETCH(QString, inputs);
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    attach(productId, config);
    // Adds the page suffix to a stem, so one test body serves both pages. The array returned lives
    // to the end of the full expression, so its constData() can be passed on directly.
    auto named = [&](const char *stem) { return (QLatin1String(stem) + suffix).toLatin1(); };
    QCOMPARE(formWidget<QStackedWidget>(window, "stackedWidget")->currentWidget()->objectName(),
             suffix == "_PULSA" ? QStringLiteral("page_ORQ_PULSA") : QStringLiteral("page_ORQ_PULSA_r2x"));
    QCOMPARE(w<QCheckBox>(named("checkBox_Cut").constData())->isChecked(), cut);
    // Bit 7 belongs to a differently named button on each page: Tous_les_5_jours on the first,
    // Desactivee on r2x. The other radio button must show the opposite, so exactly one of the two
    // is checked.
    const char *bit7Button = suffix == "_PULSA" ? "radioButton_Tous_les_5_jours" : "radioButton_Desactivee";
    QCOMPARE(w<QRadioButton>(named(bit7Button).constData())->isChecked(), bit7);
    QCOMPARE(w<QRadioButton>(named("radioButton_Tous_les_jours").constData())->isChecked(), !bit7);
    QStringList shown;
    for (int n = 1; n <= 2; ++n) {
        const QByteArray number = QByteArray::number(n);
        const bool inUse = w<QGroupBox>(named("groupBox_Entree" + number).constData())->isChecked();
        const bool counter = w<QRadioButton>(named("radioButton_Compteur" + number).constData())->isChecked();
        QCOMPARE(w<QRadioButton>(named("radioButton_Entree_numerique" + number).constData())->isChecked(), !counter);
        auto *edge = w<QPushButton>(named("pushButton_Front_entree_numerique" + number).constData());
        // Two separate rules: the type of the input decides whether the edge button is visible,
        // and its use decides whether it is enabled. isVisibleTo() looks at the widgets below the
        // window only, so the answer does not depend on the window being on screen.
        QCOMPARE(edge->isVisibleTo(window), !counter);
        QCOMPARE(edge->isEnabled(), inUse);
        shown << QStringLiteral("%1 %2 %3").arg(int(inUse)).arg(int(counter)).arg(edgePicture(edge));
        // The first page has spin boxes for the counters and keeps them hidden even for a counter
        // input; r2x has labels that show for a counter and hide for a digital input.
        if (suffix == "_PULSA")
            QVERIFY(!w(named("spinBox_index_compteur" + number).constData())->isVisibleTo(window));
        else
            QCOMPARE(w(named("label_index_compteur" + number).constData())->isVisibleTo(window), counter);
    }
    QCOMPARE(shown.join(QStringLiteral(", ")), inputs);
    QCOMPARE(w<QComboBox>(named("comboBox_heures_releve_compteur").constData())->currentText(), hours);
    QCOMPARE(w<QComboBox>(named("comboBox_minutes_releve_compteur").constData())->currentText(), minutes);
    QVERIFY(w(named("frame_Parametres").constData())->isVisibleTo(window));
    QCOMPARE(w<QLabel>(named("label_Resultat_configurer").constData())->text(), QString());
}

void TestOldPulsa::counters_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QByteArray>("label1");
    QTest::addColumn<QByteArray>("label2");
    const QByteArray r2x1("label_index_compteur1_PULSA_r2x"), r2x2("label_index_compteur2_PULSA_r2x");
    // Counters are four bytes, lowest first: 0x10, 0x27 is 0x2710, or 10000. The second one starts
    // at byte 18, and four times 0xFF must read as an unsigned number, not as -1.
    QTest::newRow("r2x 10000 and FF FF FF FF")
        << 0x2E3 << image(0x2E3, {{14, 0x10}, {15, 0x27}, {18, 0xFF}, {19, 0xFF}, {20, 0xFF}, {21, 0xFF}})
        << "10000" << "4294967295" << r2x1 << r2x2;
    // Byte 21 is the highest byte of the second counter, so a 1 there stands for 2^24. A swapped
    // byte order would show 1 instead.
    QTest::newRow("4 one and 2^24") << 0x317 << image(0x317, {{14, 1}, {21, 1}}) << "1" << "16777216"
                                    << QByteArray("label_index_compteur1_PULSA4_r2x")
                                    << QByteArray("label_index_compteur2_PULSA4_r2x");
    // On this page the counters start at byte 20, after the radio settings and the addresses. Role
    // 1 in byte 10 makes the read load the master tab, where the counter labels are.
    QTest::newRow("868 master FF FF FF FF and 0")
        << 0x372 << image(0x372, {{10, 1}, {11, 0x22}, {20, 0xFF}, {21, 0xFF}, {22, 0xFF}, {23, 0xFF}})
        << "4294967295" << "0" << QByteArray("label_index_compteur1_Master_PULSA2_868_r_10")
        << QByteArray("label_index_compteur2_Master_PULSA2_868_r_10");
}

void TestOldPulsa::counters()
{
    QFETCH(int, productId);
    QFETCH(QByteArray, config);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QByteArray, label1);
    QFETCH(QByteArray, label2);
    attach(productId, config);
    QCOMPARE(w<QLabel>(label1.constData())->text(), first);
    QCOMPARE(w<QLabel>(label2.constData())->text(), second);
}

void TestOldPulsa::hourRule_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<QByteArray>("hours");
    QTest::addColumn<QByteArray>("minutes");
    QTest::addColumn<int>("hourIndex");
    QTest::addColumn<QStringList>("items");
    // The rule hides entries by replacing their text with "--" and leaves their number and order
    // alone, so index 4 stands for 30 minutes under any hour. Hour 00 takes away minute 00, as the
    // period would be zero; hour 24 leaves only minute 00, as the period may not exceed a day.
    const QStringList plain{"--", "00", "10", "20", "30", "40", "50"};
    const QStringList zero{"--", "--", "10", "20", "30", "40", "50"};
    const QStringList last{"--", "00", "--", "--", "--", "--", "--"};
    const QByteArray ph("comboBox_heures_releve_compteur_PULSA"), pm("comboBox_minutes_releve_compteur_PULSA");
    const QByteArray rh("comboBox_heures_releve_compteur_PULSA_r2x"), rm("comboBox_minutes_releve_compteur_PULSA_r2x");
    const QByteArray mh("comboBox_heures_releve_compteur_Master_PULSA2_868_r_10"),
        mm("comboBox_minutes_releve_compteur_Master_PULSA2_868_r_10");
    QTest::newRow("PULSA 00") << 0x1C7 << ph << pm << 1 << QStringList{"--", "--", "10", "20", "30", "40", "50"};
    // 23 is the last hour of this page and has no restriction, unlike 24, the last hour of the
    // other two.
    QTest::newRow("PULSA 23") << 0x1C7 << ph << pm << 24 << plain;
    QTest::newRow("r2x 00") << 0x2E3 << rh << rm << 1 << zero;
    QTest::newRow("r2x 24") << 0x2E3 << rh << rm << 25 << last;
    QTest::newRow("r2x 12") << 0x2E3 << rh << rm << 13 << plain;
    QTest::newRow("868 24") << 0x372 << mh << mm << 25 << last;
    QTest::newRow("868 00") << 0x372 << mh << mm << 1 << zero;
}

void TestOldPulsa::hourRule()
{
    QFETCH(int, productId);
    QFETCH(QByteArray, hours);
    QFETCH(QByteArray, minutes);
    QFETCH(int, hourIndex);
    QFETCH(QStringList, items);
    // The lists are the page's once it is enabled.
    attach(productId, image(productId, {{10, productId == 0x372 ? 1 : 0}}));
    QComboBox *h = w<QComboBox>(hours.constData());
    // One "--" entry plus the hours 00 to 23 make 25; the other lists have a 24 as well and make
    // 26.
    QCOMPARE(h->count(), hours.endsWith("_PULSA") ? 25 : 26);
    // Changing the hour is enough: the page rewrites the minutes list in answer to the index
    // change, so the list can be compared right after.
    h->setCurrentIndex(hourIndex);
    QCOMPARE(comboItems(w<QComboBox>(minutes.constData())), items);
}

void TestOldPulsa::edgeCycle_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QByteArray>("button");
    // Position of the button's two-bit edge code in byte 11: 2 for the low half, 6 for the high
    // half.
    QTest::addColumn<int>("shift");
    QTest::addColumn<QStringList>("pictures"); // read, then after each click
    QTest::addColumn<QList<int>>("codes");
    // Clicking goes rising, falling, both and back to rising. "None" is not part of the circle:
    // code 0 can come from a read, and the first click leaves it for good.
    QTest::newRow("PULSA from none") << 0x1C7 << image(0x1C7, {{11, 0x01}, {12, 10}, {13, 1}})
                                     << QByteArray("pushButton_Front_entree_numerique1_PULSA") << 2
                                     << QStringList{"none", "rising", "falling", "both", "rising"}
                                     << QList<int>{0, 1, 2, 3, 1};
    QTest::newRow("r2x input 2 from rising")
        << 0x2E3 << image(0x2E3, {{11, 0x50}, {12, 10}, {13, 1}}) << QByteArray("pushButton_Front_entree_numerique2_PULSA_r2x")
        << 6 << QStringList{"rising", "falling", "both", "rising", "falling"} << QList<int>{1, 2, 3, 1, 2};
    // On this page the button numbered 1 belongs to digital input 3. 0x0E has bit 1 set, input 3
    // in use, and code 3 in bits 2 and 3; counter 1, in bit 0, is off.
    QTest::newRow("4 input 3 from both")
        << 0x317 << image(0x317, {{11, 0x0E}, {12, 0}, {13, 2}}) << QByteArray("pushButton_Front_entree_numerique1_PULSA4_r2x")
        << 2 << QStringList{"both", "rising", "falling", "both", "rising"} << QList<int>{3, 1, 2, 3, 1};
    // Code 0 shows no picture here either: the picture is the edge written.
    QTest::newRow("868 master from none")
        << 0x372 << image(0x372, {{10, 1}, {11, 0x11}, {12, 10}, {13, 1}})
        << QByteArray("pushButton_Front_entree_numerique1_Master_PULSA2_868_r_10") << 2
        << QStringList{"none", "rising", "falling", "both", "rising"} << QList<int>{0, 1, 2, 3, 1};
}

void TestOldPulsa::edgeCycle()
{
    QFETCH(int, productId);
    QFETCH(QByteArray, config);
    QFETCH(QByteArray, button);
    QFETCH(int, shift);
    QFETCH(QStringList, pictures);
    QFETCH(QList<int>, codes);
    attach(productId, config);
    auto *edge = w<QPushButton>(button.constData());
    const char *write = productId == 0x1C7   ? "pushButton_Configurer_PULSA"
                        : productId == 0x2E3 ? "pushButton_Configurer_PULSA_r2x"
                        : productId == 0x317 ? "pushButton_Configurer_PULSA4_r2x"
                                             : "pushButton_Configurer_PULSA2_868_r_10";
    // The first pass clicks nothing and checks the state as read. Each pass also writes, which
    // shows that the picture and the byte sent change together, and that a write between two
    // clicks does not move the cycle.
    for (int i = 0; i < pictures.size(); ++i) {
        if (i > 0)
            edge->click();
        QCOMPARE(edgePicture(edge), pictures.at(i));
        QVERIFY(edge->text().isEmpty());
        const QByteArray sent = click(write, OldHidFrame::WriteConfiguration);
        QVERIFY(!sent.isEmpty());
        QCOMPARE((byteAt(sent, 11) >> shift) & 3, codes.at(i));
    }
}

void TestOldPulsa::typeButtons()
{
    // 0x11 puts both inputs in use as digital inputs without an edge, so each type button pressed
    // below brings a visible change.
    attach(0x2E3, image(0x2E3, {{11, 0x11}, {12, 10}, {13, 1}}));
    // Counter: the edge button goes, the counter label comes; the edge code stays.
    w<QRadioButton>("radioButton_Compteur1_PULSA_r2x")->click();
    QVERIFY(!w("pushButton_Front_entree_numerique1_PULSA_r2x")->isVisibleTo(window));
    QVERIFY(w("label_index_compteur1_PULSA_r2x")->isVisibleTo(window));
    w<QRadioButton>("radioButton_Entree_numerique1_PULSA_r2x")->click();
    QVERIFY(w("pushButton_Front_entree_numerique1_PULSA_r2x")->isVisibleTo(window));
    QVERIFY(!w("label_index_compteur1_PULSA_r2x")->isVisibleTo(window));
    // The group box switches its input's widgets.
    w<QGroupBox>("groupBox_Entree2_PULSA_r2x")->setChecked(false);
    // setChecked() emits toggled() but not clicked(), so the signal a user's click would bring is
    // emitted by hand.
    emit w<QGroupBox>("groupBox_Entree2_PULSA_r2x")->clicked(false);
    QVERIFY(!w("radioButton_Compteur2_PULSA_r2x")->isEnabled());
    QVERIFY(!w("label_index_compteur2_PULSA_r2x")->isEnabled());
    // PULSA never shows its counter-index spin boxes.
    delete window;
    delete device;
    device = nullptr;
    // This page is tested in a window of its own. The assignment goes through the reference into
    // rows, so the new window is the one the clean-up finds.
    window = newQuickOldWindow();
    attach(0x1C7, image(0x1C7, {{11, 0x11}, {12, 10}, {13, 1}}));
    w<QRadioButton>("radioButton_Compteur1_PULSA")->click();
    QVERIFY(!w("pushButton_Front_entree_numerique1_PULSA")->isVisibleTo(window));
    QVERIFY(!w("spinBox_index_compteur1_PULSA")->isVisibleTo(window));
    w<QRadioButton>("radioButton_Entree_numerique1_PULSA")->click();
    QVERIFY(!w("spinBox_index_compteur1_PULSA")->isVisibleTo(window));
}

// ---------------------------------------------------------------------------
// Writing

void TestOldPulsa::writeBytes_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("hourIndex");
    QTest::addColumn<int>("minuteIndex");
    QTest::addColumn<QByteArray>("expected"); // bytes 10 to 13
    // The cut and day clicks clear bits 6 and 7, turning 0xC0 into 0x00. The two counter clicks
    // add bits 1 and 5, so 0x5D becomes 0x7F with the edge codes kept. Hour entry 3 is 02 and
    // minute entry 4 is 30, or 0x1E.
    QTest::newRow("PULSA 2 h 30, counters, cut off, every day")
        << 0x1C7 << image(0x1C7, {{10, 0xC0}, {11, 0x5D}})
        << QStringList{"checkBox_Cut_PULSA", "radioButton_Tous_les_jours_PULSA", "radioButton_Compteur1_PULSA",
                       "radioButton_Compteur2_PULSA"}
        << 3 << 4 << QByteArray("\x00\x7F\x1E\x02", 4);
    // Hour entry 25 is 24, or 0x18, and minute entry 1 is 00, the only minute that hour allows.
    // The click clears bit 7, so 0x80 goes out as 0x00.
    QTest::newRow("r2x 24 h 00, every week") << 0x2E3 << image(0x2E3, {{10, 0x80}, {11, 0x11}})
                                             << QStringList{"radioButton_Tous_les_jours_PULSA_r2x"} << 25 << 1
                                             << QByteArray("\x00\x11\x00\x18", 4);
    // The click adds bit 6 to the bit 7 already read, so 0x80 becomes 0xC0. Hour 00 with 10
    // minutes is the shortest period the lists allow.
    QTest::newRow("r2x 00 h 10, cut") << 0x2E3 << image(0x2E3, {{10, 0x80}, {11, 0x00}})
                                      << QStringList{"checkBox_Cut_PULSA_r2x"} << 1 << 2 << QByteArray("\xC0\x00\x0A\x00", 4);
}

void TestOldPulsa::writeBytes()
{
    QFETCH(int, productId);
    QFETCH(QByteArray, config);
    QFETCH(QStringList, clicks);
    QFETCH(int, hourIndex);
    QFETCH(int, minuteIndex);
    QFETCH(QByteArray, expected);
    attach(productId, config);
    for (const QString &name : clicks)
        w<QAbstractButton>(name.toLatin1().constData())->click();
    const QString suffix = productId == 0x1C7 ? QStringLiteral("_PULSA") : QStringLiteral("_PULSA_r2x");
    // The hour goes first, because setting it may rewrite the minutes list. The minute entry is
    // then chosen from the list that applies to that hour.
    w<QComboBox>(("comboBox_heures_releve_compteur" + suffix).toLatin1().constData())->setCurrentIndex(hourIndex);
    w<QComboBox>(("comboBox_minutes_releve_compteur" + suffix).toLatin1().constData())->setCurrentIndex(minuteIndex);
    const QByteArray sent = click(("pushButton_Configurer" + suffix).toLatin1().constData(), OldHidFrame::WriteConfiguration);
    QCOMPARE(sent.size(), OldHidFrame::imageSize(reportsOf(productId)));
    QCOMPARE(sent.mid(2, 8).toHex(' '), Clock.toHex(' '));
    QCOMPARE(sent.mid(10, 4).toHex(' '), expected.toHex(' '));
    // Everything after the period must be zero: neither the image received before nor the device's
    // counters may show up in a write.
    QCOMPARE(sent.mid(14), QByteArray(sent.size() - 14, '\0'));
    QCOMPARE(w<QLabel>(("label_Resultat_configurer" + suffix).toLatin1().constData())->text(), QStringLiteral("OK"));
    QVERIFY(w(("pushButton_Configurer" + suffix).toLatin1().constData())->isEnabled());
    QCOMPARE(w<QProgressBar>(("progressBar_Configurer" + suffix).toLatin1().constData())->value(), 0);
}

void TestOldPulsa::readThenWriteChangesNothing_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QByteArray>("write");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    const QByteArray pulsa("pushButton_Configurer_PULSA"), r2x("pushButton_Configurer_PULSA_r2x"),
        four("pushButton_Configurer_PULSA4_r2x"), m868("pushButton_Configurer_PULSA2_868_r_10");
    QTest::newRow("PULSA 0x5D") << 0x1C7 << image(0x1C7, {{10, 0xC0}, {11, 0x5D}, {12, 30}, {13, 2}}) << pulsa << 10 << 13;
    // Values no item shows, or shows rounded, go back as read.
    QTest::newRow("PULSA minutes 35, hour 24") << 0x1C7 << image(0x1C7, {{11, 0xF3}, {12, 35}, {13, 24}}) << pulsa << 10 << 13;
    // Rounded down, 5 minutes fall on the 00 entry, which hour 00 turns into "--". Since nobody
    // edited the period, the write must still go out, with the 5 unchanged.
    QTest::newRow("r2x 00 h 05") << 0x2E3 << image(0x2E3, {{11, 0x11}, {12, 5}, {13, 0}}) << r2x << 10 << 13;
    QTest::newRow("r2x counters are not written back")
        << 0x2E3 << image(0x2E3, {{10, 0x80}, {11, 0x9C}, {12, 0}, {13, 24}, {14, 5}}) << r2x << 10 << 13;
    // Hour 30 lies past the end of the list and selects no entry. The byte read stands in for the
    // missing selection, and the write is not refused.
    QTest::newRow("r2x hour 30") << 0x2E3 << image(0x2E3, {{11, 0x9C}, {12, 20}, {13, 30}}) << r2x << 10 << 13;
    // Byte 10 on this page: bit 2 makes the join-mode list appear and bit 0 picks its entry, so
    // 0xCC is OTAA and 0x2D in the next row is ABP. The other bits have to come back too, among
    // them bit 5 of 0x2D.
    QTest::newRow("4 LoRaWAN OTAA") << 0x317 << image(0x317, {{10, 0xCC}, {11, 0x49}, {12, 20}, {13, 0}}) << four << 10 << 13;
    QTest::newRow("4 ABP") << 0x317 << image(0x317, {{10, 0x2D}, {11, 0x33}, {12, 0}, {13, 24}}) << four << 10 << 13;
    // The hidden local-radio option keeps the device's bit.
    QTest::newRow("4 radio without join mode") << 0x317 << image(0x317, {{10, 0x08}, {11, 0x00}, {12, 0}, {13, 5}})
                                               << four << 10 << 13;
    // In 0x81 bit 0 is set although bit 2 is clear and no join-mode list shows. With no control
    // for it, the bit goes back as read.
    QTest::newRow("4 no radio") << 0x317 << image(0x317, {{10, 0x81}, {12, 30}, {13, 0}}) << four << 10 << 13;
    // 00 h 00 cannot be shown by the linked lists (the page shows 01 h 00).
    QTest::newRow("4 00 h 00") << 0x317 << image(0x317, {{10, 0x40}, {12, 0}, {13, 0}}) << four << 10 << 13;
    QTest::newRow("868 master") << 0x372
                                << image(0x372, {{10, 0x01}, {11, 0xE7}, {12, 40}, {13, 7}, {14, 0x0A}, {15, 0x02},
                                                 {16, 4}, {17, 254}, {18, 0}, {20, 9}})
                                << m868 << 10 << 19;
    // Several values no control can show at once: remote address 255 and modem address 250 are
    // past their boxes' limits, and rate code 11 goes together with bit 5 of byte 10, hence 0x21.
    // None of them may come back clamped.
    QTest::newRow("868 master out of range") << 0x372
                                             << image(0x372, {{10, 0x21}, {11, 0x22}, {12, 10}, {13, 0}, {14, 3},
                                                              {16, 11}, {17, 255}, {18, 250}})
                                             << m868 << 10 << 19;
    QTest::newRow("868 slave") << 0x372
                               << image(0x372, {{11, 0xDD}, {14, 0x0A}, {15, 0x02}, {16, 2}, {18, 17}}) << m868 << 10
                               << 19;
    // Modem address 0 is the lower end of the byte. It must come back as 0 and not as the lowest
    // value a control would offer.
    QTest::newRow("868 slave address 0") << 0x372 << image(0x372, {{11, 0xDD}, {14, 0xA0}, {16, 4}, {18, 0}}) << m868
                                         << 10 << 19;
    // No slave control shows the period or the remote address: they go back as read.
    QTest::newRow("868 slave holding a period and a remote address")
        << 0x372 << image(0x372, {{11, 0xDD}, {12, 20}, {13, 3}, {14, 0x0A}, {15, 0x02}, {16, 2}, {17, 9}, {18, 17}})
        << m868 << 10 << 19;
}

void TestOldPulsa::readThenWriteChangesNothing()
{
    QFETCH(int, productId);
    QFETCH(QByteArray, config);
    QFETCH(QByteArray, write);
    QFETCH(int, first);
    QFETCH(int, last);
    attach(productId, config);
    // No widget is touched between the read and this click, so a byte that changes here was
    // changed by showing it or by encoding it.
    const QByteArray sent = click(write.constData(), OldHidFrame::WriteConfiguration);
    QVERIFY(!sent.isEmpty());
    // Both ends are included: 10 to 13 compares four bytes. On the 868 page the range ends at 19,
    // just before the counters.
    QCOMPARE(sent.mid(first, last - first + 1).toHex(' '), config.mid(first, last - first + 1).toHex(' '));
}

void TestOldPulsa::refusal_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<int>("hourIndex");
    // -1 leaves the minutes list alone. The rows of the linked page use it, since choosing an hour
    // there already sets the minutes.
    QTest::addColumn<int>("minuteIndex");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    const QString fr = QStringLiteral("CONFIGURATION INVALIDE.\n\n");
    const QString frHour = QStringLiteral("\tChamp heure de relevé compteur non configuré.\n");
    const QString frMinute = QStringLiteral("\tChamp minutes de relevé compteur non configuré.\n");
    const QString frEnd = QStringLiteral("\nPour continuer, cliquez sur \"OK\", entrez une configuration valide\n"
                                         "et cliquez a nouveau sur \"Configurer\"\n");
    const QString en = QStringLiteral("INVALID CONFIGURATION.\n\nAt least one time field of a sending is not configured.\n\n");
    const QString enHour = QStringLiteral("\tMeter reading hour time is not set.\n");
    const QString enMinute = QStringLiteral("\tMeter reading minute time is not set.\n");
    const QString enEnd = QStringLiteral("\nTo continue, click \"OK\", enter a valid configuration\n"
                                         "and click again on \"Configurer\"\n");
    const QString frTitle = QStringLiteral("Configuration invalide"), enTitle = QStringLiteral("Invalid configuration");
    // Hour "00" turns minute "00" into "--": only the minutes line.
    QTest::newRow("PULSA write 00 h 00") << 0x1C7 << QByteArray("pushButton_Configurer_PULSA") << 1 << 1 << frTitle
                                         << fr + frMinute + frEnd;
    QTest::newRow("PULSA write both, hours first") << 0x1C7 << QByteArray("pushButton_Configurer_PULSA") << 0 << 0
                                                   << frTitle << fr + frHour + frMinute + frEnd;
    QTest::newRow("PULSA reset unset hour") << 0x1C7 << QByteArray("pushButton_RAZ_PULSA") << 0 << 3 << frTitle
                                            << fr + frHour + frEnd;
    // Minute entry 2 is normally 10, but hour 24 has turned it into "--". The entry counts as
    // unset by what it shows, so only the minutes line appears.
    QTest::newRow("r2x write 24 h 10") << 0x2E3 << QByteArray("pushButton_Configurer_PULSA_r2x") << 25 << 2 << enTitle
                                       << en + enMinute + enEnd;
    QTest::newRow("r2x write both") << 0x2E3 << QByteArray("pushButton_Configurer_PULSA_r2x") << 0 << 0 << enTitle
                                    << en + enHour + enMinute + enEnd;
    // The two buttons of this page speak different languages: the write complains in English, the
    // reset in French. The title changes with the text.
    QTest::newRow("r2x reset in French") << 0x2E3 << QByteArray("pushButton_RAZ_PULSA_r2x") << 0 << 2 << frTitle
                                         << fr + frHour + frEnd;
    // Choosing "--" for the hour leaves the minutes at 00 on this page, so the hour line stands
    // alone.
    QTest::newRow("4 write unset hour") << 0x317 << QByteArray("pushButton_Configurer_PULSA4_r2x") << 0 << -1 << enTitle
                                        << en + enHour + enEnd;
    QTest::newRow("4 reset unset hour") << 0x317 << QByteArray("pushButton_RAZ_PULSA4_r2x") << 0 << -1 << frTitle
                                        << fr + frHour + frEnd;
    QTest::newRow("868 master write") << 0x372 << QByteArray("pushButton_Configurer_PULSA2_868_r_10") << 1 << 1
                                      << enTitle << en + enMinute + enEnd;
}

void TestOldPulsa::refusal()
{
    QFETCH(int, productId);
    QFETCH(QByteArray, button);
    QFETCH(int, hourIndex);
    QFETCH(int, minuteIndex);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // The device holds a valid period, 3 h 10, so the refusal comes from the entries chosen
    // afterwards. On the 868 page role 1 makes the read load the master tab, the one with the
    // period lists.
    attach(productId, image(productId, {{10, productId == 0x372 ? 1 : 0}, {12, 10}, {13, 3}}));
    // The suffix is cut out of the button's name, which saves a column. The master lists of the
    // 868 page have "_Master" before it; the result label does not.
    const QByteArray suffix = button.mid(button.indexOf("_PULSA"));
    const QByteArray master = productId == 0x372 ? QByteArray("_Master") : QByteArray();
    w<QComboBox>("comboBox_heures_releve_compteur" + master + suffix)->setCurrentIndex(hourIndex);
    if (minuteIndex >= 0)
        w<QComboBox>("comboBox_minutes_releve_compteur" + master + suffix)->setCurrentIndex(minuteIndex);
    // Taken after the read, so the equal count below shows that the refused click sent no request
    // of any kind.
    const int before = device->requests().size();
    ModalHelper modal;
    w<QPushButton>(button.constData())->click();
    QCOMPARE(device->requests().size(), before);
    QCOMPARE(modal.count(), 1);
    QCOMPARE(modal.last().title, title);
    QCOMPARE(modal.last().text, text);
    QCOMPARE(modal.last().icon, QMessageBox::Warning);
    // By the time the click returns the box has been closed and the label is empty again; no
    // "Echec" stays, since nothing was exchanged.
    QCOMPARE(w<QLabel>("label_Resultat_configurer" + suffix)->text(), QString());
    QVERIFY(w(button.constData())->isEnabled());
}

void TestOldPulsa::resetBytes_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QByteArray>("expected"); // bytes 10 to 13
    // A reset sends the options, inputs and period along, so what the page shows goes to the
    // device together with the order to clear the counters.
    QTest::newRow("PULSA with the configuration")
        << 0x1C7 << image(0x1C7, {{10, 0xC0}, {11, 0x5D}, {12, 30}, {13, 2}}) << QByteArray("\xC0\x5D\x1E\x02", 4);
    QTest::newRow("r2x") << 0x2E3 << image(0x2E3, {{10, 0x80}, {11, 0x31}, {12, 0}, {13, 24}, {14, 7}})
                         << QByteArray("\x80\x31\x00\x18", 4);
    // The reset carries neither the radio bits nor the join mode.
    QTest::newRow("4 ABP") << 0x317 << image(0x317, {{10, 0xCD}, {11, 0x49}, {12, 0}, {13, 3}, {17, 1}})
                           << QByteArray("\xC1\x49\x00\x03", 4);
}

void TestOldPulsa::resetBytes()
{
    QFETCH(int, productId);
    QFETCH(QByteArray, config);
    QFETCH(QByteArray, expected);
    attach(productId, config);
    const QByteArray suffix = productId == 0x1C7 ? QByteArray("_PULSA")
                              : productId == 0x2E3 ? QByteArray("_PULSA_r2x")
                                                   : QByteArray("_PULSA4_r2x");
    // Nothing is edited before the click, so the four bytes come from the configuration just read.
    // click() returns an empty array if the button sent another command, which the next check
    // catches.
    const QByteArray sent = click("pushButton_RAZ" + suffix, OldHidFrame::ResetCounters);
    QVERIFY(!sent.isEmpty());
    QCOMPARE(sent.mid(2, 8).toHex(' '), Clock.toHex(' '));
    QCOMPARE(sent.mid(10, 4).toHex(' '), expected.toHex(' '));
    QCOMPARE(sent.mid(14), QByteArray(sent.size() - 14, '\0'));
    QCOMPARE(device->counterResets(), 1);
    QCOMPARE(w<QLabel>("label_Resultat_configurer" + suffix)->text(), QStringLiteral("OK"));
    QVERIFY(w("pushButton_RAZ" + suffix)->isEnabled());
    // The first page has no counter labels. On the others the labels must drop to 0 once the reset
    // is accepted, for example from the 7 read out of byte 14 in the r2x row.
    if (productId != 0x1C7) {
        QCOMPARE(w<QLabel>("label_index_compteur1" + suffix)->text(), QStringLiteral("0"));
        QCOMPARE(w<QLabel>("label_index_compteur2" + suffix)->text(), QStringLiteral("0"));
    }
}

void TestOldPulsa::refusedExchange_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<int>("command");
    QTest::newRow("PULSA write") << 0x1C7 << QByteArray("pushButton_Configurer_PULSA") << 1;
    QTest::newRow("PULSA reset") << 0x1C7 << QByteArray("pushButton_RAZ_PULSA") << 4;
    QTest::newRow("r2x reset") << 0x2E3 << QByteArray("pushButton_RAZ_PULSA_r2x") << 4;
    QTest::newRow("4 write") << 0x317 << QByteArray("pushButton_Configurer_PULSA4_r2x") << 1;
    QTest::newRow("4 reset") << 0x317 << QByteArray("pushButton_RAZ_PULSA4_r2x") << 4;
    QTest::newRow("868 write") << 0x372 << QByteArray("pushButton_Configurer_PULSA2_868_r_10") << 1;
}

void TestOldPulsa::refusedExchange()
{
    QFETCH(int, productId);
    QFETCH(QByteArray, button);
    QFETCH(int, command);
    // Bytes 14 and 15 make 0x3039, so counter 1 shows 12345 on the r2x and PULSA4 pages. A refused
    // reset that cleared the labels anyway would be noticed, which a counter of 0 could not show.
    attach(productId, image(productId, {{11, 0x11}, {12, 10}, {13, 3}, {14, 0x39}, {15, 0x30}}));
    // The other tests refuse with 1; 2 checks that an acknowledge other than 0 is a refusal
    // whatever its value. It is set after the read, for the tested command only.
    device->setAcknowledge(quint8(command), 2);
    const QByteArray suffix = button.mid(button.indexOf("_PULSA"));
    QStringList before;
    // The pattern is anchored at both ends. Without the "$", the suffix _PULSA would also match
    // the labels of the _PULSA_r2x page.
    for (QLabel *label : window->findChildren<QLabel *>(QRegularExpression("^label_index_compteur.*" + suffix + "$")))
        before << label->text();
    QVERIFY(!click(button.constData(), quint8(command)).isEmpty());
    QCOMPARE(w<QLabel>("label_Resultat_configurer" + suffix)->text(), QStringLiteral("Echec"));
    QVERIFY(w(button.constData())->isEnabled());
    QStringList after;
    for (QLabel *label : window->findChildren<QLabel *>(QRegularExpression("^label_index_compteur.*" + suffix + "$")))
        after << label->text();
    // A refused reset leaves the counters as read.
    QCOMPARE(after, before);
}

void TestOldPulsa::oneExchangeAtATime()
{
    // Slow replies, well within the product's time-outs.
    window->setExchangeTimeouts(MainWindowOld::WriteTimeoutMs, MainWindowOld::ReadTimeoutMs);
    attach(0x2E3, image(0x2E3, {{11, 0x11}, {12, 10}, {13, 3}}));
    // With 100 ms between reports, the answer of three reports is still under way when the 30 ms
    // timer fires. Set after attach(), it does not slow the configuration read.
    device->setReplyInterval(100);
    const int before = device->requests().size();
    bool clickedDuring = false;
    // "Erase" pressed while the write waits for its answer: not a second exchange.
    QTimer::singleShot(30, this, [&] {
        clickedDuring = true;
        w<QPushButton>("pushButton_RAZ_PULSA_r2x")->click();
    });
    QVERIFY(!click("pushButton_Configurer_PULSA_r2x", OldHidFrame::WriteConfiguration).isEmpty());
    // Without this check the test would pass even if the timer had fired too late and the second
    // button had not been pressed at all.
    QVERIFY(clickedDuring);
    QCOMPARE(device->requests().size(), before + 1);
    QCOMPARE(device->counterResets(), 0);
    QCOMPARE(w<QLabel>("label_Resultat_configurer_PULSA_r2x")->text(), QStringLiteral("OK"));
}

// ---------------------------------------------------------------------------
// PULSA4_r2x

void TestOldPulsa::pulsa4Options_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("joinShown");
    QTest::addColumn<QString>("join");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("everyDay");
    QTest::newRow("0xCC OTAA") << 0xCC << true << "Join mode : OTAA" << true << true;
    QTest::newRow("0x2D ABP") << 0x2D << true << "Join mode : ABP" << false << false;
    // Bit 3 alone shows no join-mode list: bit 2 decides that. Bit 3 has no visible control, as
    // the local-radio box stays hidden in every row.
    QTest::newRow("0x08 radio without join mode") << 0x08 << false << "" << false << false;
    QTest::newRow("0x40 no radio") << 0x40 << false << "" << true << false;
}

void TestOldPulsa::pulsa4Options()
{
    QFETCH(int, options);
    QFETCH(bool, joinShown);
    QFETCH(QString, join);
    QFETCH(bool, cut);
    QFETCH(bool, everyDay);
    attach(0x317, image(0x317, {{10, options}, {12, 10}, {13, 0}}));
    auto *joinMode = w<QComboBox>("comboBox_lorawan_joinMode_PULSA4_r2x");
    QCOMPARE(joinMode->isVisibleTo(window), joinShown);
    if (joinShown) {
        QCOMPARE(comboItems(joinMode), (QStringList{"Join mode : OTAA", "Join mode : ABP"}));
        QCOMPARE(joinMode->currentText(), join);
    }
    QVERIFY(!w("checkBox_radio_local_PULSA4_r2x")->isVisibleTo(window));
    QCOMPARE(w<QCheckBox>("checkBox_Cut_PULSA4_r2x")->isChecked(), cut);
    QCOMPARE(w<QRadioButton>("radioButton_Desactivee_PULSA4_r2x")->isChecked(), everyDay);
    QCOMPARE(w<QRadioButton>("radioButton_Tous_les_jours_PULSA4_r2x")->isChecked(), !everyDay);
    if (joinShown) {
        // The choice the user makes is the one written, with the radio bits as read.
        joinMode->setCurrentIndex(1 - joinMode->currentIndex());
        const QByteArray sent = click("pushButton_Configurer_PULSA4_r2x", OldHidFrame::WriteConfiguration);
        // Changing the entry flips bit 0 and nothing else: 0xCC goes out as 0xCD, 0x2D as 0x2C.
        QCOMPARE(byteAt(sent, 10), options ^ 1);
        // A second write still has the radio bits, though the last answer was an acknowledge.
        QCOMPARE(byteAt(click("pushButton_Configurer_PULSA4_r2x", OldHidFrame::WriteConfiguration), 10), options ^ 1);
    }
}

// The two lists hold one period between them: either whole hours with minute 00, or hour 00 with
// 10, 20 or 30 minutes. Changing one list moves the other to the nearest form allowed, so a
// mixture such as 05 h 20 cannot be chosen. The steps below follow one chain, each starting from
// the state the step before left.
void TestOldPulsa::pulsa4LinkedPeriod()
{
    attach(0x317, image(0x317, {{12, 0}, {13, 0}}));
    QComboBox *hours = w<QComboBox>("comboBox_heures_releve_compteur_PULSA4_r2x");
    QComboBox *minutes = w<QComboBox>("comboBox_minutes_releve_compteur_PULSA4_r2x");
    QCOMPARE(hours->count(), 26);
    // No 40 or 50 here, unlike the other pages: below one hour, this page offers nothing longer
    // than 30 minutes.
    QCOMPARE(comboItems(minutes), (QStringList{"--", "00", "10", "20", "30"}));
    // 00 h 00 ends as 01 h 00 on the page.
    QCOMPARE(hours->currentText() + minutes->currentText(), QStringLiteral("0100"));
    minutes->setCurrentIndex(3);
    // Minutes other than 00 pull the hour to 00; a whole hour then sets the minutes back to 00.
    QCOMPARE(hours->currentText() + minutes->currentText(), QStringLiteral("0020"));
    hours->setCurrentIndex(6);
    QCOMPARE(hours->currentText() + minutes->currentText(), QStringLiteral("0500"));
    hours->setCurrentIndex(1);
    // Hour 00 cannot stand with minute 00, so the minutes move to 10. In the next step minute 00
    // is chosen under hour 00, and this time the hour gives way and becomes 01.
    QCOMPARE(hours->currentText() + minutes->currentText(), QStringLiteral("0010"));
    minutes->setCurrentIndex(1);
    QCOMPARE(hours->currentText() + minutes->currentText(), QStringLiteral("0100"));
    hours->setCurrentIndex(0);
    // Unsetting the hour leaves the minutes as they are. This is the state in which a write
    // complains about the hour alone.
    QCOMPARE(hours->currentText() + minutes->currentText(), QStringLiteral("--00"));
    hours->setCurrentIndex(25);
    const QByteArray sent = click("pushButton_Configurer_PULSA4_r2x", OldHidFrame::WriteConfiguration);
    // Entry 25 is hour 24. Two writes follow to check that the linked lists reach the image in
    // both forms, 24 h 00 and 00 h 30.
    QCOMPARE(byteAt(sent, 13), 24);
    QCOMPARE(byteAt(sent, 12), 0);
    minutes->setCurrentIndex(4);
    const QByteArray half = click("pushButton_Configurer_PULSA4_r2x", OldHidFrame::WriteConfiguration);
    QCOMPARE(byteAt(half, 13), 0);
    QCOMPARE(byteAt(half, 12), 30);
}

void TestOldPulsa::pulsa4Inputs()
{
    // Counter 1 in use, input 3 off with falling, counter 2 off, input 4 off with rising.
    attach(0x317, image(0x317, {{11, 0x49}, {12, 0}, {13, 1}}));
    // Byte 11 has another layout on this page: bits 0 and 4 are counters 1 and 2, bits 1 and 5
    // inputs 3 and 4, and the edge codes of inputs 3 and 4 stay in bits 2-3 and 6-7. 0x49 is 0100
    // 1001: counter 1 on, code 2 for input 3, code 1 for input 4.
    QVERIFY(w<QGroupBox>("groupBox_Entree1_PULSA4_r2x")->isChecked());
    QVERIFY(w("label_index_compteur1_PULSA4_r2x")->isEnabled());
    QVERIFY(!w<QGroupBox>("groupBox_Entree3_PULSA4_r2x")->isChecked());
    QVERIFY(!w<QGroupBox>("groupBox_Entree2_PULSA4_r2x")->isChecked());
    QVERIFY(!w<QGroupBox>("groupBox_Entree4_PULSA4_r2x")->isChecked());
    // Inputs 3 and 4 are off, yet their edge buttons show the stored codes, so switching an input
    // on brings back its edge and not a default.
    QCOMPARE(edgePicture(w<QPushButton>("pushButton_Front_entree_numerique1_PULSA4_r2x")), QStringLiteral("falling"));
    QCOMPARE(edgePicture(w<QPushButton>("pushButton_Front_entree_numerique2_PULSA4_r2x")), QStringLiteral("rising"));
    // Switching input 4 on enables its edge button and sets bit 5.
    w<QGroupBox>("groupBox_Entree4_PULSA4_r2x")->setChecked(true);
    emit w<QGroupBox>("groupBox_Entree4_PULSA4_r2x")->clicked(true);
    QVERIFY(w("pushButton_Front_entree_numerique2_PULSA4_r2x")->isEnabled());
    // 0x49 with bit 5 added is 0x69. The other bits stay as read, the edge of input 3 included.
    QCOMPARE(byteAt(click("pushButton_Configurer_PULSA4_r2x", OldHidFrame::WriteConfiguration), 11), 0x69);
}

// ---------------------------------------------------------------------------
// PULSA2_868_r_10

void TestOldPulsa::slaveWrite_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("modem");
    QTest::addColumn<QByteArray>("expected"); // bytes 10 to 19
    // Channel 522 is 0x020A and goes low byte first, 0A 02; the rate code follows at byte 16 and
    // the modem address 17, or 0x11, at byte 18. Byte 11 is 0xDD in a slave write, as it has no
    // inputs to describe. Period and remote address are zero, with nothing read for them.
    QTest::newRow("code 2, 522") << 2 << 522 << 17 << QByteArray("\x00\xDD\x00\x00\x0A\x02\x02\x00\x11\x00", 10);
    // Rate code 12 goes into byte 16 as 0x0C and sets bit 5 of byte 10 as well, so 0x20 is still
    // role 0. Modem address 240 is the highest the box shows.
    QTest::newRow("code 12 sets bit 5") << 12 << 7 << 240 << QByteArray("\x20\xDD\x00\x00\x07\x00\x0C\x00\xF0\x00", 10);
}

void TestOldPulsa::slaveWrite()
{
    QFETCH(int, code);
    QFETCH(int, channel);
    QFETCH(int, modem);
    QFETCH(QByteArray, expected);
    // A master read, then the user picks the slave tab: nothing of the master goes.
    attach(0x372, image(0x372, {{10, 1}, {11, 0x33}, {12, 20}, {13, 4}, {17, 9}, {18, 8}}));
    w<QTabWidget>("tabWidget_PULSA2_868_r_10")->setCurrentIndex(0);
    // Leaves the period unset on the tab out of view. A slave write has no period to check, so
    // this must not bring up the refusal box.
    w<QComboBox>("comboBox_heures_releve_compteur_Master_PULSA2_868_r_10")->setCurrentIndex(0);
    w<Wdradio>("widget_radioParameter_Slave_PULSA2_868_r_10")->setParameters(code, channel, 0, 0);
    w<QSpinBox>("spinBox_adressModem_Slave_PULSA2_868_r_10")->setValue(modem);
    const QByteArray sent = click("pushButton_Configurer_PULSA2_868_r_10", OldHidFrame::WriteConfiguration);
    QCOMPARE(sent.size(), 33);
    QCOMPARE(sent.mid(2, 8).toHex(' '), Clock.toHex(' '));
    QCOMPARE(sent.mid(10, 10).toHex(' '), expected.toHex(' '));
    // The 13 bytes left of the 33, from the first counter on, are zero: counters belong to the
    // device and are not written.
    QCOMPARE(sent.mid(20), QByteArray(13, '\0'));
    QCOMPARE(w<QLabel>("label_Resultat_configurer_PULSA2_868_r_10")->text(), QStringLiteral("OK"));
}

void TestOldPulsa::masterCounters()
{
    // Bytes 20 to 23 = 1, 24 to 27 = 0: "1" and "0", each shown only while a counter.
    attach(0x372, image(0x372, {{10, 1}, {11, 0x13}, {12, 0}, {13, 1}, {16, 4}, {14, 0xA0}, {17, 3}, {18, 200}, {20, 1}}));
    // Role 1 selects tab 1 by the read itself; the test has not touched the tabs.
    QCOMPARE(w<QTabWidget>("tabWidget_PULSA2_868_r_10")->currentIndex(), 1);
    QCOMPARE(w<QTabWidget>("tabWidget_PULSA2_868_r_10")->styleSheet(), QStringLiteral("QTabWidget,QTabWidget::pane,QTabBar"));
    QLabel *one = w<QLabel>("label_index_compteur1_Master_PULSA2_868_r_10");
    QLabel *two = w<QLabel>("label_index_compteur2_Master_PULSA2_868_r_10");
    QCOMPARE(one->text(), QStringLiteral("1"));
    QCOMPARE(two->text(), QStringLiteral("0"));
    QVERIFY(one->isVisibleTo(window));
    // 0x13 makes input 1 a counter and input 2 a digital input, both in use. The second label
    // already has its text but stays hidden until its input becomes a counter, which the last two
    // lines try.
    QVERIFY(!two->isVisibleTo(window));
    QVERIFY(!w("pushButton_Front_entree_numerique1_Master_PULSA2_868_r_10")->isVisibleTo(window));
    QCOMPARE(w<QSpinBox>("spinBox_adressRemote_Master_PULSA2_868_r_10")->value(), 3);
    QCOMPARE(w<QSpinBox>("spinBox_adressModem_Master_PULSA2_868_r_10")->value(), 200);
    auto *radio = w<Wdradio>("widget_radioParameter_Master_PULSA2_868_r_10");
    QCOMPARE(radio->radioCode(), 4);
    QCOMPARE(radio->channel(), 160);
    // The radio panel has address boxes of its own, hidden here because the page offers separate
    // ones. Two visible boxes for one address could disagree.
    QVERIFY(!formWidget(radio, "_spinBoxModem")->isVisibleTo(radio));
    QVERIFY(!formWidget(radio, "_spinBoxRemote")->isVisibleTo(radio));
    w<QRadioButton>("radioButton_Compteur2_Master_PULSA2_868_r_10")->click();
    QVERIFY(two->isVisibleTo(window));
}

void TestOldPulsa::unknownRoleKeepsTheDevicesBytes()
{
    const QByteArray config = image(0x372, {{10, 0x02}, {11, 0x5A}, {12, 10}, {13, 2}, {14, 5}, {16, 6}, {17, 4}, {18, 9}});
    // Chosen before the device is plugged: role 2 belongs to neither tab, so the read leaves the
    // tab in view where it is. Starting from tab 0 makes that visible, since the form opens on tab
    // 1.
    w<QTabWidget>("tabWidget_PULSA2_868_r_10")->setCurrentIndex(0);
    attach(0x372, config);
    QCOMPARE(w<QTabWidget>("tabWidget_PULSA2_868_r_10")->currentIndex(), 0);
    // The tab in view shows the device's radio, which goes back as it holds it.
    QCOMPARE(w<Wdradio>("widget_radioParameter_Slave_PULSA2_868_r_10")->channel(), 5);
    QCOMPARE(w<Wdradio>("widget_radioParameter_Slave_PULSA2_868_r_10")->radioCode(), 6);
    QByteArray sent = click("pushButton_Configurer_PULSA2_868_r_10", OldHidFrame::WriteConfiguration);
    // Ten bytes, role included: without an edit or a choice of tab, the device keeps a role the
    // page has no name for.
    QCOMPARE(sent.mid(10, 10).toHex(' '), config.mid(10, 10).toHex(' '));
    // A tab chosen: its role is written.
    w<QTabWidget>("tabWidget_PULSA2_868_r_10")->setCurrentIndex(1);
    w<QTabWidget>("tabWidget_PULSA2_868_r_10")->setCurrentIndex(0);
    sent = click("pushButton_Configurer_PULSA2_868_r_10", OldHidFrame::WriteConfiguration);
    // Going to the other tab and back counts as a choice although the same tab is in view again.
    // From then on the page writes a slave, role 0 with 0xDD for the inputs, in place of role 2
    // and 0x5A.
    QCOMPARE(byteAt(sent, 10), 0);
    QCOMPARE(byteAt(sent, 11), 0xDD);
}

// Read with role 2, no tab of which shows: an edit on the tab shown is what the
// write sends, that tab's role with it; a control of the other tab is no edit of it.
void TestOldPulsa::unknownRoleEditSendsTheShownTab_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<int>("role");  // byte 10 sent, bits 0-1
    // 0 means that the byte is not compared, for rows whose edit does not touch the modem address.
    QTest::addColumn<int>("modem"); // byte 18 sent
    QTest::newRow("master @Modem 6 to 77") << 1 << QByteArray("spinBox_adressModem_Master_PULSA2_868_r_10") << 1 << 77;
    QTest::newRow("slave @Modem 6 to 77") << 0 << QByteArray("spinBox_adressModem_Slave_PULSA2_868_r_10") << 0 << 77;
    // Input 2 is the one the device has in use as a digital input.
    QTest::newRow("master edge button") << 1 << QByteArray("pushButton_Front_entree_numerique2_Master_PULSA2_868_r_10")
                                        << 1 << 0;
    // Both radio panels contain a widget of this name. The leading underscore tells the test to
    // search the tab in view, where a search of the whole window could find the wrong one.
    QTest::newRow("master radio rate") << 1 << QByteArray("_comboBoxBaudrate") << 1 << 0;
    // The edit happens on the tab out of view, so it does not settle the role: role 2 and the
    // modem address 6 go back, not the 77 entered there.
    QTest::newRow("slave shown, master edited") << 0 << QByteArray("spinBox_adressModem_Master_PULSA2_868_r_10") << 2
                                                << 6;
}

void TestOldPulsa::unknownRoleEditSendsTheShownTab()
{
    QFETCH(int, tab);
    QFETCH(QByteArray, control);
    QFETCH(int, role);
    QFETCH(int, modem);
    const QByteArray config = image(0x372, {{10, 0x02}, {11, 0x5A}, {12, 10}, {13, 2}, {14, 5}, {16, 6}, {17, 4}, {18, 6}});
    auto *tabs = w<QTabWidget>("tabWidget_PULSA2_868_r_10");
    tabs->setCurrentIndex(tab);
    attach(0x372, config);
    QCOMPARE(tabs->currentIndex(), tab);
    QWidget *edited = control.startsWith('_') ? formWidget(tabs->currentWidget(), control.constData()) : w(control);
    // Each kind of control is changed so that its value really differs: the spin box goes from 6
    // to 77, the combo one entry on, the edge button one step round its cycle.
    if (auto *spin = qobject_cast<QSpinBox *>(edited))
        spin->setValue(77);
    else if (auto *combo = qobject_cast<QComboBox *>(edited))
        combo->setCurrentIndex(combo->currentIndex() + 1);
    else
        qobject_cast<QPushButton *>(edited)->click();
    const QByteArray sent = click("pushButton_Configurer_PULSA2_868_r_10", OldHidFrame::WriteConfiguration);
    QCOMPARE(byteAt(sent, 10) & 3, role);
    if (role == 2) {
        QCOMPARE(sent.mid(10, 10).toHex(' '), config.mid(10, 10).toHex(' '));
    } else {
        if (modem != 0)
            QCOMPARE(byteAt(sent, 18), modem);
        if (role == 0)
            QCOMPARE(byteAt(sent, 11), 0xDD);
    }
    QCOMPARE(w<QLabel>("label_Resultat_configurer_PULSA2_868_r_10")->text(), QStringLiteral("OK"));
}

void TestOldPulsa::restore_data()
{
    QTest::addColumn<int>("acknowledge");
    QTest::newRow("accepted") << 0;
    QTest::newRow("refused") << 1;
}

void TestOldPulsa::restore()
{
    QFETCH(int, acknowledge);
    // A master with values no spin box shows and minutes shown rounded.
    attach(0x372, image(0x372, {{10, 1}, {11, 0x13}, {12, 35}, {13, 2}, {14, 0x0A}, {15, 0x02}, {16, 7}, {17, 255},
                                {18, 250}, {20, 7}}));
    // Set after the read and for the restore alone, so the writes further down are accepted in
    // both rows.
    device->setAcknowledge(OldHidFrame::RestoreDefaults, quint8(acknowledge));
    auto *slave = w<Wdradio>("widget_radioParameter_Slave_PULSA2_868_r_10");
    auto *master = w<Wdradio>("widget_radioParameter_Master_PULSA2_868_r_10");
    const QByteArray request = click("pushButton_DefaultConfiguration_PULSA2_868_r_10", OldHidFrame::RestoreDefaults);
    QCOMPARE(request.size(), 33);
    // No clock and no configuration.
    QCOMPARE(request.mid(2), QByteArray(31, '\0'));
    QVERIFY(w("pushButton_DefaultConfiguration_PULSA2_868_r_10")->isEnabled());
    QLabel *result = w<QLabel>("label_Resultat_configurer_PULSA2_868_r_10");
    if (acknowledge != 0) {
        QCOMPARE(result->text(), QStringLiteral("Echec"));
        // The address read is 250, but the box ends at 240. A refused restore leaves everything as
        // it was, the clamped address, the counter 7 and rate code 7 among them.
        QCOMPARE(w<QSpinBox>("spinBox_adressModem_Master_PULSA2_868_r_10")->value(), 240);
        QCOMPARE(w<QLabel>("label_index_compteur1_Master_PULSA2_868_r_10")->text(), QStringLiteral("7"));
        QCOMPARE(master->radioCode(), 7);
        return;
    }
    QCOMPARE(result->text(), QStringLiteral("OK"));
    for (Wdradio *radio : {slave, master}) {
        // Both panels get the factory radio, not only the one in view; channel 160 is the 0xA0 in
        // the requests below. The addresses differ by role: modem 1 for the slave, modem 2 for the
        // master.
        QCOMPARE(radio->radioCode(), 4);
        QCOMPARE(radio->channel(), 160);
    }
    QCOMPARE(w<QSpinBox>("spinBox_adressModem_Slave_PULSA2_868_r_10")->value(), 1);
    QCOMPARE(w<QSpinBox>("spinBox_adressModem_Master_PULSA2_868_r_10")->value(), 2);
    QCOMPARE(w<QSpinBox>("spinBox_adressRemote_Master_PULSA2_868_r_10")->value(), 1);
    QCOMPARE(w<QLabel>("label_index_compteur1_Master_PULSA2_868_r_10")->text(), QStringLiteral("0"));
    QCOMPARE(w<QTabWidget>("tabWidget_PULSA2_868_r_10")->currentIndex(), 1);
    // What the page shows after the restore is what the next write sends. Slave
    // tab: its factory address and radio, and the factory remote address it hides.
    w<QTabWidget>("tabWidget_PULSA2_868_r_10")->setCurrentIndex(0);
    const QByteArray slaveSent = click("pushButton_Configurer_PULSA2_868_r_10", OldHidFrame::WriteConfiguration);
    QCOMPARE(slaveSent.mid(10, 10).toHex(' '), QByteArray("\x00\xDD\x00\x00\xA0\x00\x04\x01\x01\x00", 10).toHex(' '));
    w<QTabWidget>("tabWidget_PULSA2_868_r_10")->setCurrentIndex(1);
    const QByteArray sent = click("pushButton_Configurer_PULSA2_868_r_10", OldHidFrame::WriteConfiguration);
    // Minutes 35 were read and shown as 30. After the restore nothing read is held any more, so
    // the 30 on the page goes out, 0x1E, and not 35. The addresses are the factory ones too, in
    // place of the 255 and 250 read before.
    QCOMPARE(sent.mid(10, 10).toHex(' '), QByteArray("\x01\x13\x1E\x02\xA0\x00\x04\x01\x02\x00", 10).toHex(' '));
}

// An address the box cannot show goes back as read until edited; once an edit
// was written, the device holds the edited value and the box shows the clamped
// one again only by an edit, which then writes what it shows.
void TestOldPulsa::editedBackAfterWrite_data()
{
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<QByteArray>("spin");
    QTest::addColumn<int>("at");
    // Modem address 250 is above the box's limit of 240, and so is remote address 255 above its
    // own in the master image. Each row therefore starts with a byte that differs from what is
    // shown.
    const QByteArray slave = image(0x372, {{11, 0xDD}, {12, 0x1e}, {13, 2}, {14, 0x0A}, {15, 0x02}, {16, 3}, {18, 250}});
    const QByteArray master = image(0x372, {{10, 1}, {11, 0x5D}, {12, 30}, {13, 2}, {14, 0x0A}, {15, 0x02}, {16, 3},
                                            {17, 255}, {18, 250}});
    QTest::newRow("slave modem") << slave << QByteArray("spinBox_adressModem_Slave_PULSA2_868_r_10") << 18;
    QTest::newRow("master modem") << master << QByteArray("spinBox_adressModem_Master_PULSA2_868_r_10") << 18;
    QTest::newRow("master remote") << master << QByteArray("spinBox_adressRemote_Master_PULSA2_868_r_10") << 17;
}

void TestOldPulsa::editedBackAfterWrite()
{
    QFETCH(QByteArray, configuration);
    QFETCH(QByteArray, spin);
    QFETCH(int, at);
    attach(0x372, configuration);
    auto *box = w<QSpinBox>(spin);
    const int clamped = box->value();
    // Makes sure the case is real: if the box could show the value read, the rest would prove
    // nothing.
    QVERIFY(clamped < byteAt(configuration, at));
    // One step down by keyboard, as a user would do it. For a modem address of 250 the box goes
    // from 240 to 239, and 239 is what the device holds after the write.
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(byteAt(click("pushButton_Configurer_PULSA2_868_r_10", OldHidFrame::WriteConfiguration), at), clamped - 1);
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->value(), clamped);
    // The box shows 240 again, exactly as after the read, but 250 is no longer in the device.
    // Comparing the box with its state at the read would wrongly bring the 250 back.
    QCOMPARE(byteAt(click("pushButton_Configurer_PULSA2_868_r_10", OldHidFrame::WriteConfiguration), at), clamped);
    QCOMPARE(w<QLabel>("label_Resultat_configurer_PULSA2_868_r_10")->text(), QStringLiteral("OK"));
}

// A period the lists could not show as read (minutes between two items, an hour
// beyond the list) goes back as read only until a write sent another one: going
// back to the item the read left is then an edit, written as shown.
void TestOldPulsa::periodEditedBackAfterWrite_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<QByteArray>("combo");
    QTest::addColumn<QByteArray>("writeButton");
    QTest::addColumn<int>("key"); // the edit (Down: the next item); its opposite takes it back
    QTest::addColumn<int>("minutes"); // bytes 12 and 13 of the write after the edit back
    QTest::addColumn<int>("hours");
    // The part of the combo's name after its stem. It differs from the button's on the 868 page,
    // where the lists are the master's and the write button serves both tabs.
    const struct
    {
        const char *row;
        int productId;
        const char *suffix;
        QByteArray configuration;
    } pages[] = {
        {"PULSA", 0x1C7, "PULSA", image(0x1C7, {{12, 25}, {13, 0}})},
        {"PULSA_r2x", 0x2E3, "PULSA_r2x", image(0x2E3, {{12, 25}, {13, 0}})},
        {"PULSA4_r2x", 0x317, "PULSA4_r2x", image(0x317, {{12, 25}, {13, 0}})},
        {"PULSA2_868_r_10 master", 0x372, "Master_PULSA2_868_r_10",
         image(0x372, {{10, 1}, {11, 0x5D}, {12, 25}, {13, 0}, {14, 0x0A}, {15, 0x02}, {16, 3}, {17, 12}, {18, 34}})},
    };
    for (const auto &p : pages) {
        const QByteArray suffix(p.suffix);
        const QByteArray button = "pushButton_Configurer_" + QByteArray(p.productId == 0x372 ? "PULSA2_868_r_10" : p.suffix);
        // 25 minutes show as "20": on to "30", back to "20".
        QTest::newRow(qPrintable(QStringLiteral("%1, minutes").arg(QLatin1String(p.row))))
            << p.productId << p.configuration << ("comboBox_minutes_releve_compteur_" + suffix) << button
            << int(Qt::Key_Down) << 20 << 0;
    }
    // Hour 105 has no item; minute 17 shows "10", which takes the hour to "00".
    // On to 01 h 00, back to 00 h 10.
    QTest::newRow("PULSA4_r2x, hours") << 0x317 << image(0x317, {{12, 17}, {13, 105}})
                                       << QByteArray("comboBox_heures_releve_compteur_PULSA4_r2x")
                                       << QByteArray("pushButton_Configurer_PULSA4_r2x") << int(Qt::Key_Down) << 10 << 0;
}

void TestOldPulsa::periodEditedBackAfterWrite()
{
    QFETCH(int, productId);
    QFETCH(QByteArray, configuration);
    QFETCH(QByteArray, combo);
    QFETCH(QByteArray, writeButton);
    QFETCH(int, key);
    QFETCH(int, minutes);
    QFETCH(int, hours);
    ModalHelper modal;
    attach(productId, configuration);
    auto *box = w<QComboBox>(combo);
    const QString read = box->currentText();
    // Nothing edited: the device's bytes go back.
    const QByteArray asRead = click(writeButton.constData(), OldHidFrame::WriteConfiguration);
    QCOMPARE(byteAt(asRead, 12), byteAt(configuration, 12));
    QCOMPARE(byteAt(asRead, 13), byteAt(configuration, 13));
    QTest::keyClick(box, Qt::Key(key));
    QVERIFY(box->currentText() != read);
    // This write goes out with the new period, for instance 30 minutes, and from here on the
    // device no longer holds the one read.
    QVERIFY(!click(writeButton.constData(), OldHidFrame::WriteConfiguration).isEmpty());
    QCOMPARE(window->findChild<QLabel *>(QString::fromLatin1(writeButton).replace("pushButton_Configurer_",
                                                                               "label_Resultat_configurer_"))
                 ->text(),
             QStringLiteral("OK"));
    // The opposite key returns to the entry the read had selected. The text equals the first one,
    // but the bytes expected are those of the entry, 20 minutes and not 25.
    QTest::keyClick(box, key == Qt::Key_Down ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(box->currentText(), read);
    const QByteArray back = click(writeButton.constData(), OldHidFrame::WriteConfiguration);
    QCOMPARE(byteAt(back, 12), minutes);
    QCOMPARE(byteAt(back, 13), hours);
}

// A restore ends what was read: the bytes a slave write keeps for the fields no
// slave control shows are no longer the device's.
void TestOldPulsa::restoreEndsWhatWasRead_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("rate code 4") << 4;
    // No entry shows it: after the restore the factory rate goes, not this one.
    QTest::newRow("rate code 12, no entry") << 12;
}

void TestOldPulsa::restoreEndsWhatWasRead()
{
    QFETCH(int, code);
    // Rate codes from 9 up go together with bit 5 of byte 10, so code 12 needs 0x20 there. The
    // period of 2 h 30 and remote address 12 are bytes a slave tab has no control for.
    const QByteArray slave = image(0x372, {{10, code >= 9 ? 0x20 : 0}, {11, 0xDD}, {12, 0x1E}, {13, 0x02}, {14, 0x0A},
                                           {15, 0x02}, {16, code}, {17, 12}, {18, 17}});
    attach(0x372, slave);
    // What the device takes over at the restore: channel 160, rate code 4 and both addresses 1.
    // The period is zero, unlike the 2 h 30 it held before.
    device->setDefaultConfiguration(image(0x372, {{11, 0xDD}, {14, 0xA0}, {16, 4}, {17, 1}, {18, 1}}));
    QCOMPARE(w<QTabWidget>("tabWidget_PULSA2_868_r_10")->currentIndex(), 0);
    QVERIFY(!click("pushButton_DefaultConfiguration_PULSA2_868_r_10", OldHidFrame::RestoreDefaults).isEmpty());
    QCOMPARE(w<QLabel>("label_Resultat_configurer_PULSA2_868_r_10")->text(), QStringLiteral("OK"));
    // The master tab is not in view, yet its remote address follows the restore. The slave write
    // below sends the same 1 at byte 17.
    QCOMPARE(w<QSpinBox>("spinBox_adressRemote_Master_PULSA2_868_r_10")->value(), 1);
    // The slave's hidden bytes go back as the device holds them since the restore.
    const QByteArray sent = click("pushButton_Configurer_PULSA2_868_r_10", OldHidFrame::WriteConfiguration);
    // A 30 and a 2 here would be the period read before the restore. Likewise byte 17 must have
    // gone from 12 to 1, and in the second row the rate from 12 to 4, with bit 5 of byte 10
    // cleared.
    QCOMPARE(byteAt(sent, 12), 0);
    QCOMPARE(byteAt(sent, 13), 0);
    QCOMPARE(byteAt(sent, 17), 1);
    QCOMPARE(byteAt(sent, 16), 4);
    QCOMPARE(byteAt(sent, 10), 0);
    QCOMPARE(w<QLabel>("label_Resultat_configurer_PULSA2_868_r_10")->text(), QStringLiteral("OK"));
}

// An accepted write is what the device holds: a later write from another tab
// keeps nothing of the image read before it.
void TestOldPulsa::writeEndsWhatWasRead()
{
    // A slave with a period and a remote address no slave control shows.
    attach(0x372, image(0x372, {{11, 0xDD}, {12, 0x1E}, {13, 0x02}, {14, 0x0A}, {15, 0x02}, {16, 4}, {17, 12}, {18, 17}}));
    auto *tabs = w<QTabWidget>("tabWidget_PULSA2_868_r_10");
    QCOMPARE(tabs->currentIndex(), 0);
    tabs->setCurrentIndex(1);
    // A value of its own, so that the second write can be told apart: 12 at byte 17 would come
    // from the read, 99 from the master write.
    w<QSpinBox>("spinBox_adressRemote_Master_PULSA2_868_r_10")->setValue(99);
    QByteArray sent = click("pushButton_Configurer_PULSA2_868_r_10", OldHidFrame::WriteConfiguration);
    QCOMPARE(byteAt(sent, 10) & 3, 1);
    QCOMPARE(byteAt(sent, 17), 99);
    QCOMPARE(w<QLabel>("label_Resultat_configurer_PULSA2_868_r_10")->text(), QStringLiteral("OK"));
    // The device is a master now: the slave write sends nothing of a master, as
    // after a read of what the first write sent, and nothing of the slave read.
    tabs->setCurrentIndex(0);
    sent = click("pushButton_Configurer_PULSA2_868_r_10", OldHidFrame::WriteConfiguration);
    // Channel 522, rate code 4 and modem address 17 are what the slave tab shows. The period and
    // the remote address are zero: neither the 2 h 30 and 12 of the read nor the 99 just written
    // belongs to a slave.
    QCOMPARE(sent.mid(10, 10).toHex(' '), QByteArray("\x00\xDD\x00\x00\x0A\x02\x04\x00\x11\x00", 10).toHex(' '));
    QCOMPARE(w<QLabel>("label_Resultat_configurer_PULSA2_868_r_10")->text(), QStringLiteral("OK"));
}

void TestOldPulsa::silentDevice_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<int>("command");
    QTest::newRow("PULSA") << 0x1C7 << QByteArray("pushButton_RAZ_PULSA") << 4;
    QTest::newRow("868 restore") << 0x372 << QByteArray("pushButton_DefaultConfiguration_PULSA2_868_r_10") << 5;
}

void TestOldPulsa::silentDevice()
{
    QFETCH(int, productId);
    QFETCH(QByteArray, button);
    QFETCH(int, command);
    // Built without attach() so that the silence is in place before Connexion() starts the read.
    // The configuration is still set: were any of it shown, the hour and minute lists would not
    // stand at 0.
    device = new OldGenHidDevice(quint16(productId), reportsOf(productId));
    device->setConfiguration(image(productId, {{10, 1}, {11, 0xFF}, {12, 20}, {13, 5}}));
    device->setSilentFor(OldHidFrame::ReadConfiguration);
    window->Connexion();
    QVERIFY(window->isConnected());
    // Nothing read is shown as the device's: the set-up values stay.
    QVERIFY(!window->statusBar()->currentMessage().isEmpty());
    const QByteArray suffix = button.mid(button.indexOf("_PULSA"));
    const QByteArray master = productId == 0x372 ? QByteArray("_Master") : QByteArray();
    QCOMPARE(w<QComboBox>("comboBox_heures_releve_compteur" + master + suffix)->currentIndex(), 0);
    QCOMPARE(w<QComboBox>("comboBox_minutes_releve_compteur" + master + suffix)->currentIndex(), 0);
    // The command goes unanswered: a failure, with the button back. A reset carries
    // the configuration: not read, it is refused, and a box says why.
    device->setSilentFor(quint8(command));
    // A valid period is chosen first, so an unset list cannot be the reason for the refusal that
    // follows.
    w<QComboBox>("comboBox_heures_releve_compteur" + master + suffix)->setCurrentIndex(3);
    w<QComboBox>("comboBox_minutes_releve_compteur" + master + suffix)->setCurrentIndex(3);
    // A restore carries no configuration, so it is sent even when nothing was read. It then runs
    // into its time-out and ends with "Echec", which is what the rest of the test covers.
    if (command == OldHidFrame::ResetCounters) {
        ModalHelper modal;
        QVERIFY(click(button.constData(), quint8(command)).isEmpty());
        QCOMPARE(modal.count(), 1);
        QVERIFY(w<QLabel>("label_Resultat_configurer" + suffix)->text() != QLatin1String("OK"));
        QVERIFY(w(button.constData())->isEnabled());
        return;
    }
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(!click(button.constData(), quint8(command)).isEmpty());
    QCOMPARE(w<QLabel>("label_Resultat_configurer" + suffix)->text(), QStringLiteral("Echec"));
    QVERIFY(w(button.constData())->isEnabled());
    QCOMPARE(w<QProgressBar>("progressBar_Configurer" + suffix)->value(), 0);
    QVERIFY(elapsed.elapsed() < 20000);
}

// PULSA2_868_r_10: a device read after another in the other role; the tab the
// read did not load, clicked, sends what its radio panel shows, never the
// channel or rate held for the earlier device.
void TestOldPulsa::otherTabAfterAnotherDevice_data()
{
    QTest::addColumn<QByteArray>("earlier");
    QTest::addColumn<QByteArray>("device");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QByteArray>("panel");
    const QByteArray slave = image(0x372, {{10, 0}, {11, 0xDD}, {12, 20}, {13, 1}, {14, 12}, {16, 3}});
    const QByteArray master = image(0x372, {{10, 1}, {11, 0x11}, {12, 20}, {13, 1}, {14, 12}, {16, 3}});
    // Channel 600 is 0x0258, sent as 58 02, and lies outside what the panel can show. The second
    // device is a slave on channel 12, so a 600 in the master write could come only from the first
    // device.
    QTest::newRow("master channel 600, then slave: Master tab")
        << image(0x372, {{10, 1}, {11, 0x11}, {12, 20}, {13, 1}, {14, 0x58}, {15, 2}, {16, 3}}) << slave << 1
        << QByteArray("widget_radioParameter_Master_PULSA2_868_r_10");
    // Rate code 15 has no entry in the list and leaves it without a selection. That case gets its
    // own check below, as there is no shown rate to compare with.
    QTest::newRow("slave rate 15, then master: Slave tab")
        << image(0x372, {{10, 0}, {11, 0xDD}, {14, 12}, {16, 15}}) << master << 0
        << QByteArray("widget_radioParameter_Slave_PULSA2_868_r_10");
    // Addresses past their boxes' ranges: the boxes show their limits, and the
    // earlier device's bytes behind them are not this device's.
    QTest::newRow("slave modem 255, then master: Slave tab")
        << image(0x372, {{10, 0}, {11, 0xDD}, {14, 12}, {16, 3}, {18, 255}}) << master << 0
        << QByteArray("widget_radioParameter_Slave_PULSA2_868_r_10");
    QTest::newRow("master remote 255 and modem 250, then slave: Master tab")
        << image(0x372, {{10, 1}, {11, 0x11}, {12, 20}, {13, 1}, {14, 12}, {16, 3}, {17, 255}, {18, 250}}) << slave
        << 1 << QByteArray("widget_radioParameter_Master_PULSA2_868_r_10");
}

void TestOldPulsa::otherTabAfterAnotherDevice()
{
    QFETCH(QByteArray, earlier);
    QFETCH(QByteArray, device);
    QFETCH(int, tab);
    QFETCH(QByteArray, panel);
    attach(0x372, earlier);
    // The column variable hides the member of the same name, hence this->. The Connexion() without
    // a device lets the window notice the loss, so the second device counts as a new one and not
    // as the first still plugged.
    delete this->device;
    this->device = nullptr;
    window->Connexion();
    attach(0x372, device);
    auto *tabs = w<QTabWidget>("tabWidget_PULSA2_868_r_10");
    QTabBar *bar = tabs->tabBar();
    // A real mouse click on the tab, the way a user picks it, in place of setCurrentIndex(). The
    // tab chosen is the one the second read did not fill.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
    QCOMPARE(tabs->currentIndex(), tab);
    ModalHelper modal;
    const QByteArray written = click("pushButton_Configurer_PULSA2_868_r_10", OldHidFrame::WriteConfiguration);
    QVERIFY2(modal.count() == 0, qPrintable(modal.last().text));
    QVERIFY(!written.isEmpty());
    auto *radio = w<QWidget>(panel);
    // The channel is put together low byte first and compared with the box itself, so the test
    // holds for whatever value the panel shows.
    QCOMPARE(byteAt(written, 14) | (byteAt(written, 15) << 8),
             formWidget<QSpinBox>(radio, "_spinBoxChannel")->value());
    // Without a selected entry nothing tells which rate should go, only which must not: the one
    // the earlier device had.
    if (formWidget<QComboBox>(radio, "_comboBoxBaudrate")->currentIndex() < 0)
        QVERIFY(byteAt(written, 16) != byteAt(earlier, 16));
    // The addresses sent are the ones the tab shows.
    if (tab == 1) {
        QCOMPARE(byteAt(written, 17), w<QSpinBox>("spinBox_adressRemote_Master_PULSA2_868_r_10")->value());
        QCOMPARE(byteAt(written, 18), w<QSpinBox>("spinBox_adressModem_Master_PULSA2_868_r_10")->value());
    } else {
        // A slave tab has no box for the remote address, so the modem address is the only one to
        // compare.
        QCOMPARE(byteAt(written, 18), w<QSpinBox>("spinBox_adressModem_Slave_PULSA2_868_r_10")->value());
    }
}

// Every read gives the tab its style sheet, also where something changed it since
// the last read: one device, another, the first again.
void TestOldPulsa::tabStyleAtEveryRead()
{
    const QString sheet = QStringLiteral("QTabWidget,QTabWidget::pane,QTabBar");
    const QByteArray master = image(0x372, {{10, 1}, {11, 0x13}, {13, 1}, {16, 4}, {17, 3}, {18, 200}});
    const QByteArray slave = image(0x372, {{10, 0}, {13, 2}, {16, 2}, {14, 10}, {18, 7}});
    // The second value is a style sheet put on the tab before the read; a null string leaves the
    // style as the last read set it. The roles alternate, so every read also has to change the
    // tab.
    const QList<QPair<QByteArray, QString>> reads = {
        {master, QString()}, {slave, QString()}, {master, QStringLiteral("QTabBar { color: red; }")},
        {slave, QString()}};
    for (const auto &read : reads) {
        auto *tabs = w<QTabWidget>("tabWidget_PULSA2_868_r_10");
        if (!read.second.isNull())
            tabs->setStyleSheet(read.second);
        // The first pass has no device yet. Later passes remove the old one and let the window see
        // it gone before the next is plugged, so each attach() brings a full read.
        if (device) {
            delete device;
            device = nullptr;
            window->Connexion();
        }
        attach(0x372, read.first);
        QCOMPARE(tabs->styleSheet(), sheet);
        // Role 1 shows tab 1, the master's, and role 0 shows tab 0. This confirms that the read
        // which set the style was the one of the device just plugged.
        QCOMPARE(tabs->currentIndex(), byteAt(read.first, 10) == 1 ? 1 : 0);
    }
}

QTEST_MAIN(TestOldPulsa)
#include "tst_oldpulsa.moc"
