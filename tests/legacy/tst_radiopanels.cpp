#include <QtTest>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSet>
#include <QSpinBox>

#include "OldOperationKit.h"
#include "OldTestKit.h"
#include "legacy/radio/OldRadioPanel.h"
#include "legacy/radio/Wdlora.h"
#include "legacy/radio/Wdradio.h"

// The two radio panels of the old-generation pages: the 868 MHz channel grid
// and its search, the compatibility and reduced modes, and the LoRa channel rule.
class TestRadioPanels : public QObject
{
    Q_OBJECT
private slots:
    void usableChannelsMatchBruteForce();
    void powerLevels_data();
    void powerLevels();
    void radioConstruction();
    void radioSearch_data();
    void radioSearch();
    void rateChangeResetsChannel();
    void compatibilityMode();
    void radioParameters_data();
    void radioParameters();
    void loadedChannelNextToLastIsChecked();
    void deviceValuesWithoutControlAreKept();
    void reducedRates();
    void addressFields();
    void loraConstruction();
    void loraSteps_data();
    void loraSteps();
    void loraParameters_data();
    void loraParameters();
    void loadShowsWhatAFreshPanelShows_data();
    void loadShowsWhatAFreshPanelShows();
    void arrowStepAfterLoad_data();
    void arrowStepAfterLoad();
    void steppedChannelReadsBack_data();
    void steppedChannelReadsBack();
    void leavingUneditedChannelMovesNothing_data();
    void leavingUneditedChannelMovesNothing();
    void rateThereAndBackKeepsChannel_data();
    void rateThereAndBackKeepsChannel();
    void rateChangeOnEveryPageWritesResetChannel_data();
    void rateChangeOnEveryPageWritesResetChannel();
};

namespace {

// Band edges, spacing and offset written out again from the channel plan.
struct Band
{
    int first;
    int next;
};
const Band Bands[] = {{0, 512}, {512, 532}, {532, 560}};
const int OuterSpacing[8][2] = {{1, 0}, {1, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 0}, {6, -1}, {16, -8}};
const int MiddleSpacing[8][2] = {{1, 0}, {1, 0}, {1, 0}, {2, 0}, {3, 1}, {2, 4}, {5, 0}, {10, 0}};

// Every channel a rate may use, walked along its grid from the band's start.
QSet<int> gridChannels(int code)
{
    QSet<int> out;
    for (const Band &band : Bands) {
        const int *so = band.first == 512 ? MiddleSpacing[code - 1] : OuterSpacing[code - 1];
        const int s = so[0];
        const int o = so[1];
        const int half = int(std::trunc((s + o) / 2.0));
        for (int c = band.first + o; c < band.next; c += s) {
            const int p = c - band.first;
            const int r = band.next - c;
            if (p >= 1 && p >= half && r >= half)
                out.insert(c);
        }
    }
    return out;
}

int expectedPower(int channel)
{
    static const QSet<int> p21{513, 514, 530, 531};
    static const QSet<int> p23{515, 516, 528, 529};
    if (channel < 512 || channel >= 532)
        return 14;
    return p21.contains(channel) ? 21 : p23.contains(channel) ? 23 : 27;
}

template<class Panel>
QSpinBox *spin(Panel &panel, const char *name)
{
    return formWidget<QSpinBox>(&panel, name);
}

template<class Panel>
QComboBox *rates(Panel &panel)
{
    return formWidget<QComboBox>(&panel, "_comboBoxBaudrate");
}

template<class Panel>
QString powerText(Panel &panel)
{
    return formWidget<QLabel>(&panel, "_labelMaxPower")->text();
}

// The repeater's four rates; a LoRa panel has no such list.
inline void reduce(Wdradio &panel)
{
    panel.setReducedBaudrates(true);
}
inline void reduce(Wdlora &)
{
}

// A value typed into the channel field and the edit ended.
void type(QSpinBox *box, int value)
{
    box->setValue(value);
    emit box->editingFinished();
}

} // namespace

void TestRadioPanels::usableChannelsMatchBruteForce()
{
    for (int code = 1; code <= 8; ++code) {
        const QSet<int> grid = gridChannels(code);
        for (int channel = -2; channel < 563; ++channel) {
            const int power = Wdradio::maxPowerDbm(channel, code);
            const int expected = grid.contains(channel) ? expectedPower(channel) : -1;
            if (power != expected)
                QFAIL(qPrintable(QStringLiteral("code %1 channel %2: %3, expected %4")
                                     .arg(code).arg(channel).arg(power).arg(expected)));
        }
        // The search relies on it.
        QVERIFY(grid.contains(522));
        QCOMPARE(Wdradio::maxPowerDbm(522, code), 27);
    }
    for (int code : {-1, 0, 9, 10, 11, 255})
        for (int channel : {1, 100, 522, 540})
            QCOMPARE(Wdradio::maxPowerDbm(channel, code), -1);
}

void TestRadioPanels::powerLevels_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QList<int>>("usable");
    QList<int> fast;
    for (int c = 8; c <= 504; c += 16)
        fast << c;
    fast << 522 << 540 << 556;
    QTest::newRow("115200") << 8 << fast;
    QTest::newRow("38400 band B") << 6 << QList<int>{516, 518, 520, 522, 524, 526, 528};
}

void TestRadioPanels::powerLevels()
{
    QFETCH(int, code);
    QFETCH(QList<int>, usable);
    const int from = code == 6 ? 512 : 0;
    const int to = code == 6 ? 532 : 560;
    QList<int> found;
    for (int c = from; c < to; ++c)
        if (Wdradio::maxPowerDbm(c, code) != -1)
            found << c;
    QCOMPARE(found, usable);
    if (code == 6) {
        QCOMPARE(Wdradio::maxPowerDbm(516, 6), 23);
        QCOMPARE(Wdradio::maxPowerDbm(528, 6), 23);
        QCOMPARE(Wdradio::maxPowerDbm(520, 6), 27);
    }
    for (int slow = 1; slow <= 3; ++slow)
        for (int c = 0; c < 560; ++c)
            QCOMPARE(Wdradio::maxPowerDbm(c, slow) == -1, c == 0 || c == 512 || c == 532);
}

void TestRadioPanels::radioConstruction()
{
    Wdradio panel;
    QCOMPARE(panel.objectName(), QStringLiteral("Wdradio"));
    QCOMPARE(comboItems(rates(panel)),
             (QStringList{"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}));
    QCOMPARE(panel.radioCode(), 1);
    QCOMPARE(panel.channel(), 522);
    QCOMPARE(panel.modemAddress(), 0);
    QCOMPARE(panel.remoteAddress(), 255);
    QCOMPARE(powerText(panel), QStringLiteral("14|27dBm"));
    QCOMPARE(spin(panel, "_spinBoxChannel")->maximum(), 559);
    QVERIFY(!formWidget<QCheckBox>(&panel, "_checkBoxCompatibility")->isChecked());
}

// Arrow steps move straight to the next usable channel; typed values move back
// toward the channel accepted last.
void TestRadioPanels::radioSearch_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("power");
    QTest::newRow("115200 typed 10 after 8") << 8 << 8 << "10" << 8 << "14dBm";
    QTest::newRow("115200 typed 10 after 24") << 8 << 24 << "10" << 24 << "14dBm";
    QTest::newRow("115200 up at 504") << 8 << 504 << "up" << 522 << "14|27dBm";
    QTest::newRow("115200 up at 556 wraps") << 8 << 556 << "up" << 8 << "14dBm";
    QTest::newRow("115200 down at 8 wraps") << 8 << 8 << "down" << 556 << "14dBm";
    QTest::newRow("115200 down at 540") << 8 << 540 << "down" << 522 << "14|27dBm";
    QTest::newRow("115200 typed 530 after 522") << 8 << 522 << "530" << 522 << "14|27dBm";
    QTest::newRow("1200 up at 512") << 1 << 511 << "up" << 513 << "14|21dBm";
    QTest::newRow("1200 up at 515") << 1 << 514 << "up" << 515 << "14|23dBm";
    QTest::newRow("1200 typed 517") << 1 << 522 << "517" << 517 << "14|27dBm";
    QTest::newRow("1200 down at 530") << 1 << 531 << "down" << 530 << "14|21dBm";
    QTest::newRow("1200 down at 1 wraps") << 1 << 1 << "down" << 559 << "14dBm";
    QTest::newRow("1200 typed 532 after 522") << 1 << 522 << "532" << 531 << "14|21dBm";
    QTest::newRow("38400 up at 516") << 6 << 516 << "up" << 518 << "14|27dBm";
    QTest::newRow("38400 up at 528") << 6 << 528 << "up" << 536 << "14dBm";
    QTest::newRow("edit ended unchanged") << 8 << 24 << "24" << 24 << "14dBm";
}

void TestRadioPanels::radioSearch()
{
    QFETCH(int, code);
    QFETCH(int, accepted);
    QFETCH(QString, action);
    QFETCH(int, channel);
    QFETCH(QString, power);
    Wdradio panel;
    QSpinBox *box = spin(panel, "_spinBoxChannel");
    rates(panel)->setCurrentIndex(code - 1);
    QCOMPARE(box->value(), 522);
    type(box, accepted);
    QCOMPARE(box->value(), accepted);
    if (action == "up")
        box->stepUp();
    else if (action == "down")
        box->stepDown();
    else
        type(box, action.toInt());
    QCOMPARE(box->value(), channel);
    QCOMPARE(panel.channel(), channel);
    QCOMPARE(powerText(panel), power);
    QCOMPARE(panel.radioCode(), code);
}

void TestRadioPanels::rateChangeResetsChannel()
{
    Wdradio panel;
    QSpinBox *box = spin(panel, "_spinBoxChannel");
    type(box, 100);
    QCOMPARE(box->value(), 100);
    QCOMPARE(powerText(panel), QStringLiteral("14dBm"));
    rates(panel)->setCurrentIndex(3);
    QCOMPARE(box->value(), 522);
    QCOMPARE(powerText(panel), QStringLiteral("14|27dBm"));
    // 522 is accepted: the next step is taken from there.
    box->stepUp();
    QCOMPARE(box->value(), 524);
}

void TestRadioPanels::compatibilityMode()
{
    Wdradio panel;
    auto *compat = formWidget<QCheckBox>(&panel, "_checkBoxCompatibility");
    QSpinBox *box = spin(panel, "_spinBoxChannel");
    QSpinBox *modem = spin(panel, "_spinBoxModem");
    QSpinBox *remote = spin(panel, "_spinBoxRemote");
    modem->setValue(7);
    remote->setValue(9);
    compat->setChecked(true);
    QCOMPARE(comboItems(rates(panel)), (QStringList{"19200", "9600"}));
    QCOMPARE(rates(panel)->currentText(), QStringLiteral("9600"));
    QCOMPARE(panel.radioCode(), 11);
    QCOMPARE(panel.channel(), 14);
    QCOMPARE(box->minimum(), 0);
    QCOMPARE(box->maximum(), 15);
    QCOMPARE(panel.modemAddress(), 0);
    QCOMPARE(panel.remoteAddress(), 255);
    QVERIFY(!modem->isEnabled());
    QVERIFY(!remote->isEnabled());
    // No channel is moved in this mode; the label follows the channel.
    box->stepDown();
    QCOMPARE(box->value(), 13);
    QCOMPARE(powerText(panel), QStringLiteral("14|27dBm"));
    box->stepDown();
    QCOMPARE(powerText(panel), QStringLiteral("14dBm"));
    rates(panel)->setCurrentIndex(0);
    QCOMPARE(panel.radioCode(), 10);
    QCOMPARE(box->value(), 12);

    compat->setChecked(false);
    QCOMPARE(rates(panel)->count(), 8);
    QCOMPARE(panel.radioCode(), 1);
    QCOMPARE(panel.channel(), 522);
    QCOMPARE(box->minimum(), 1);
    QVERIFY(modem->isEnabled());
    QVERIFY(remote->isEnabled());

    compat->setChecked(true);
    panel.setCompatibilityEnabled(false);
    QVERIFY(!compat->isEnabled());
    QVERIFY(!compat->isChecked());
    QCOMPARE(panel.radioCode(), 1);
    panel.setCompatibilityEnabled(true);
    QVERIFY(compat->isEnabled());
}

void TestRadioPanels::radioParameters_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("compatibility");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("shownChannel");
    QTest::newRow("4800 at 522") << 3 << 522 << false << "4800" << 522;
    QTest::newRow("115200 at 8") << 8 << 8 << false << "115200" << 8;
    QTest::newRow("19200 compatible") << 10 << 14 << true << "19200" << 14;
    QTest::newRow("9600 compatible") << 11 << 3 << true << "9600" << 3;
    // Code 9 has no entry: compatibility without a rate, read back as 9.
    QTest::newRow("code 9") << 9 << 5 << true << "" << 5;
    // A channel the rate may not use is shown unchanged until an edit ends.
    QTest::newRow("unusable channel shown") << 8 << 100 << false << "115200" << 100;
}

void TestRadioPanels::radioParameters()
{
    QFETCH(int, code);
    QFETCH(int, channel);
    QFETCH(bool, compatibility);
    QFETCH(QString, rate);
    QFETCH(int, shownChannel);
    Wdradio panel;
    // Loaded twice: a panel left in the other mode by an earlier read.
    panel.setParameters(compatibility ? 4 : 11, 10, 1, 2);
    panel.setParameters(code, channel, 33, 44);
    QCOMPARE(formWidget<QCheckBox>(&panel, "_checkBoxCompatibility")->isChecked(), compatibility);
    QCOMPARE(rates(panel)->currentText(), rate);
    QCOMPARE(panel.radioCode(), code);
    QCOMPARE(spin(panel, "_spinBoxChannel")->value(), shownChannel);
    QCOMPARE(panel.channel(), shownChannel);
    QCOMPARE(panel.modemAddress(), 33);
    QCOMPARE(panel.remoteAddress(), 44);
}

void TestRadioPanels::loadedChannelNextToLastIsChecked()
{
    Wdradio panel;
    // The rate change leaves 522 accepted; 523 is then taken for an arrow step.
    // What the load moved is shown; the device's channel goes back until edited.
    panel.setParameters(8, 523, 0, 255);
    QCOMPARE(spin(panel, "_spinBoxChannel")->value(), 540);
    QCOMPARE(panel.channel(), 523);
    QTest::keyClick(spin(panel, "_spinBoxChannel"), Qt::Key_Up);
    QCOMPARE(panel.channel(), 556);
    // Entering compatibility mode leaves 14 accepted; 15 is shown as it is.
    panel.setParameters(11, 15, 0, 255);
    QCOMPARE(panel.channel(), 15);
}

// A rate code the list cannot show, and a channel beyond the field, are written
// back as read until the user edits them.
void TestRadioPanels::deviceValuesWithoutControlAreKept()
{
    Wdradio panel;
    panel.setParameters(12, 14, 0, 255);
    QCOMPARE(rates(panel)->currentIndex(), -1);
    QCOMPARE(panel.radioCode(), 12);
    rates(panel)->setCurrentIndex(0);
    QCOMPARE(panel.radioCode(), 10);

    panel.setParameters(0, 100, 0, 255);
    QCOMPARE(panel.radioCode(), 0);
    // Without a rate there is no grid to search: the edit keeps the channel.
    type(spin(panel, "_spinBoxChannel"), 101);
    QCOMPARE(panel.channel(), 101);
    QCOMPARE(panel.radioCode(), 0);

    panel.setParameters(3, 600, 0, 255);
    QCOMPARE(spin(panel, "_spinBoxChannel")->value(), 559);
    QCOMPARE(panel.channel(), 600);
    QCOMPARE(panel.radioCode(), 3);
    type(spin(panel, "_spinBoxChannel"), 300);
    QCOMPARE(panel.channel(), 300);

    panel.setParameters(6, 1000, 0, 255);
    QCOMPARE(panel.channel(), 1000);
    rates(panel)->setCurrentIndex(1);
    QCOMPARE(panel.channel(), 522);
}

void TestRadioPanels::reducedRates()
{
    Wdradio panel;
    panel.show();
    panel.setReducedBaudrates(true);
    QCOMPARE(comboItems(rates(panel)), (QStringList{"1200", "4800", "19200", "57600"}));
    QCOMPARE(panel.radioCode(), 1);
    QVERIFY(formWidget(&panel, "_checkBoxCompatibility")->isHidden());
    QVERIFY(formWidget(&panel, "line")->isHidden());
    // The four entries use the grid rows of codes 1 to 4: 9600's spacing of 2.
    rates(panel)->setCurrentIndex(3);
    QCOMPARE(panel.radioCode(), 4);
    spin(panel, "_spinBoxChannel")->stepUp();
    QCOMPARE(panel.channel(), 524);
    panel.setReducedBaudrates(false);
    QCOMPARE(rates(panel)->count(), 8);
    QVERIFY(!formWidget(&panel, "_checkBoxCompatibility")->isHidden());
    QVERIFY(!formWidget(&panel, "line")->isHidden());
}

void TestRadioPanels::addressFields()
{
    Wdradio panel;
    panel.setParameters(3, 522, 12, 34);
    panel.hideAddressFields(true, false);
    QVERIFY(formWidget(&panel, "_spinBoxModem")->isHidden());
    QVERIFY(formWidget(&panel, "_labelModem")->isHidden());
    QVERIFY(!formWidget(&panel, "_spinBoxRemote")->isHidden());
    panel.hideAddressFields(true, true);
    QVERIFY(formWidget(&panel, "_labelRemote")->isHidden());
    QCOMPARE(panel.modemAddress(), 12);
    QCOMPARE(panel.remoteAddress(), 34);
    panel.hideAddressFields(false, false);
    QVERIFY(!formWidget(&panel, "_spinBoxModem")->isHidden());

    Wdlora lora;
    lora.setParameters(0, 5, 12, 34);
    lora.hideAddressFields(false, true);
    QVERIFY(formWidget(&lora, "_spinBoxRemote")->isHidden());
    QVERIFY(!formWidget(&lora, "_spinBoxModem")->isHidden());
    QCOMPARE(lora.remoteAddress(), 34);
}

void TestRadioPanels::loraConstruction()
{
    Wdlora panel;
    QCOMPARE(panel.objectName(), QStringLiteral("Wdlora"));
    QCOMPARE(comboItems(rates(panel)), (QStringList{"183", "335", "610", "1120", "2511", "4464", "9114"}));
    QCOMPARE(panel.baudrateIndex(), 0);
    QCOMPARE(panel.channel(), 23);
    QCOMPARE(powerText(panel), QStringLiteral("14dBm"));
}

// From channel 23 (after choosing the rate), a path of arrow steps, typed values
// and edits left unchanged.
void TestRadioPanels::loraSteps_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QList<int>>("channels");
    QTest::newRow("fast down") << 4 << QStringList{"down", "down", "down", "down"} << QList<int>{20, 18, 16, 14};
    QTest::newRow("fast up") << 4 << QStringList{"down", "up", "up", "up"} << QList<int>{20, 23, 26, 26};
    QTest::newRow("fast down from 26") << 6 << QStringList{"up", "down", "down"} << QList<int>{26, 23, 20};
    QTest::newRow("fast edit unchanged") << 4 << QStringList{"23", "up", "26"} << QList<int>{23, 26, 26};
    QTest::newRow("fast typed 10 after 20") << 4 << QStringList{"down", "10"} << QList<int>{20, 9};
    QTest::newRow("fast typed 25") << 4 << QStringList{"25"} << QList<int>{23};
    QTest::newRow("fast typed 21 after 20") << 4 << QStringList{"down", "21"} << QList<int>{20, 23};
    QTest::newRow("fast typed 22") << 5 << QStringList{"22"} << QList<int>{20};
    QTest::newRow("fast floor") << 4 << QStringList{"3", "down"} << QList<int>{2, 2};
    QTest::newRow("slow steps") << 0 << QStringList{"up", "down", "down"} << QList<int>{24, 23, 22};
    QTest::newRow("slow typed") << 3 << QStringList{"29", "1", "up"} << QList<int>{29, 1, 2};
}

void TestRadioPanels::loraSteps()
{
    QFETCH(int, rate);
    QFETCH(QStringList, path);
    QFETCH(QList<int>, channels);
    Wdlora panel;
    QSpinBox *box = spin(panel, "_spinBoxChannel");
    rates(panel)->setCurrentIndex(rate == 0 ? 1 : 0);
    rates(panel)->setCurrentIndex(rate);
    QCOMPARE(panel.channel(), 23);
    QList<int> seen;
    for (const QString &step : path) {
        if (step == "up")
            box->stepUp();
        else if (step == "down")
            box->stepDown();
        else
            type(box, step.toInt());
        seen << box->value();
    }
    QCOMPARE(seen, channels);
    QCOMPARE(box->minimum(), Wdlora::minimumChannel(rate));
    QCOMPARE(box->maximum(), Wdlora::maximumChannel(rate));
    QCOMPARE(powerText(panel), QStringLiteral("14dBm"));
    // Any rate change resets the channel to 23.
    rates(panel)->setCurrentIndex(rate == 6 ? 0 : 6);
    QCOMPARE(panel.channel(), 23);
}

void TestRadioPanels::loraParameters_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("shownRate");
    QTest::addColumn<int>("shownChannel");
    QTest::newRow("slow in range") << 2 << 7 << 2 << 7;
    QTest::newRow("fast in range") << 5 << 11 << 5 << 11;
    // The factory's 160 and other channels beyond the rate's range are shown within
    // it; the channel loaded goes back until the user edits it.
    QTest::newRow("factory channel, fast") << 4 << 160 << 4 << 26;
    QTest::newRow("slow above range") << 1 << 40 << 1 << 29;
    QTest::newRow("slow zero") << 0 << 0 << 0 << 1;
    QTest::newRow("fast one") << 6 << 1 << 6 << 2;
    // A rate byte without an entry is kept as read.
    QTest::newRow("unknown rate") << 9 << 12 << 9 << 12;
}

void TestRadioPanels::loraParameters()
{
    QFETCH(int, rate);
    QFETCH(int, channel);
    QFETCH(int, shownRate);
    QFETCH(int, shownChannel);
    Wdlora panel;
    panel.setParameters(rate, channel, 17, 18);
    QCOMPARE(panel.baudrateIndex(), shownRate);
    QCOMPARE(spin(panel, "_spinBoxChannel")->value(), shownChannel);
    QCOMPARE(panel.channel(), channel);
    QCOMPARE(panel.modemAddress(), 17);
    QCOMPARE(panel.remoteAddress(), 18);
    if (rate <= 6) {
        // The next arrow step works from the channel shown.
        QSpinBox *box = spin(panel, "_spinBoxChannel");
        QCOMPARE(box->minimum(), Wdlora::minimumChannel(rate));
        QCOMPARE(box->maximum(), Wdlora::maximumChannel(rate));
        // Typed over, the channel shown is the one given back.
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("5"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(panel.channel(), box->value());
        // So it is once a page drops what the load kept.
        panel.setParameters(rate, channel, 17, 18);
        panel.dropHeld();
        QCOMPARE(panel.channel(), shownChannel);
    }
}

namespace {

// What a panel shows after a load (its rates, the rate code and the channel), the
// panel having had an earlier load and the user's arrow step first (none: a
// panel just built). A reduced panel has the repeater's four rates.
template<class Panel>
QString shownAfterLoad(bool reduced, const QList<int> &earlier, const QString &step, const QList<int> &load)
{
    Panel panel;
    if (reduced)
        reduce(panel);
    if (!earlier.isEmpty()) {
        panel.setParameters(earlier.at(0), earlier.at(1), 0, 255);
        QSpinBox *box = spin(panel, "_spinBoxChannel");
        if (step == QLatin1String("up"))
            box->stepUp();
        else if (step == QLatin1String("down"))
            box->stepDown();
        // The user leaves the field.
        emit box->editingFinished();
    }
    panel.setParameters(load.at(0), load.at(1), 0, 255);
    return comboItems(rates(panel)).join(QLatin1Char(' ')) + QStringLiteral(" | code %1 | channel %2")
               .arg(panel.rateCode())
               .arg(spin(panel, "_spinBoxChannel")->value());
}

} // namespace

// Loading is no user step: whatever came before, a load shows what a panel just
// built shows for the same values.
void TestRadioPanels::loadShowsWhatAFreshPanelShows_data()
{
    QTest::addColumn<bool>("lora");
    QTest::addColumn<bool>("reduced");
    QTest::addColumn<QList<int>>("earlier"); // rate, channel
    QTest::addColumn<QString>("step");
    QTest::addColumn<QList<int>>("load");
    QTest::addColumn<int>("shown");
    QTest::newRow("868: 500 after a step to 499") << false << false << QList<int>{5, 500} << "down"
                                                  << QList<int>{5, 500} << 500;
    QTest::newRow("868: channel 0 after compatibility") << false << false << QList<int>{11, 3} << ""
                                                        << QList<int>{4, 0} << 0;
    QTest::newRow("868: 523 next to the accepted 522") << false << false << QList<int>{8, 540} << "down"
                                                       << QList<int>{8, 523} << 540;
    // The repeater's panel has no entry for code 7: the channel is not judged.
    QTest::newRow("868 reduced: code 7 at 523 after compatibility") << false << true << QList<int>{10, 14} << ""
                                                                    << QList<int>{7, 523} << 523;
    QTest::newRow("868 reduced: code 2 at 523 after compatibility") << false << true << QList<int>{11, 3} << ""
                                                                    << QList<int>{2, 523} << 523;
    QTest::newRow("LoRa: rate 0, channel 0 after a fast rate") << true << false << QList<int>{4, 10} << ""
                                                               << QList<int>{0, 0} << 1;
    QTest::newRow("LoRa: unknown rate after rate 3") << true << false << QList<int>{3, 5} << ""
                                                     << QList<int>{145, 0} << 0;
    QTest::newRow("LoRa: 17 after a step to 18") << true << false << QList<int>{4, 20} << "down"
                                                 << QList<int>{4, 17} << 17;
}

void TestRadioPanels::loadShowsWhatAFreshPanelShows()
{
    QFETCH(bool, lora);
    QFETCH(bool, reduced);
    QFETCH(QList<int>, earlier);
    QFETCH(QString, step);
    QFETCH(QList<int>, load);
    QFETCH(int, shown);
    auto after = [lora, reduced, &load](const QList<int> &before, const QString &arrow) {
        return lora ? shownAfterLoad<Wdlora>(reduced, before, arrow, load)
                    : shownAfterLoad<Wdradio>(reduced, before, arrow, load);
    };
    const QString fresh = after({}, QString());
    QVERIFY2(fresh.endsWith(QStringLiteral(" | channel %1").arg(shown)), qPrintable(fresh));
    QCOMPARE(after(earlier, step), fresh);
}

// The channel a load shows is the one the next arrow step starts from, as after
// the user's own step to it: a read of what was written steps as the page did.
void TestRadioPanels::arrowStepAfterLoad_data()
{
    QTest::addColumn<bool>("lora");
    QTest::addColumn<bool>("reduced");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("stepped");
    QTest::newRow("868 9600: down from 524") << false << false << 4 << 524 << false << 522;
    QTest::newRow("868 19200: down from 528") << false << false << 5 << 528 << false << 525;
    QTest::newRow("868 115200: down from 540") << false << false << 8 << 540 << false << 522;
    QTest::newRow("868 115200: up from 540") << false << false << 8 << 540 << true << 556;
    QTest::newRow("868 115200: up from 8") << false << false << 8 << 8 << true << 24;
    QTest::newRow("868 reduced 9600: down from 524") << false << true << 4 << 524 << false << 522;
    QTest::newRow("868 compatibility: down from 3") << false << false << 11 << 3 << false << 2;
    QTest::newRow("LoRa fast: up from 20") << true << false << 4 << 20 << true << 23;
    QTest::newRow("LoRa fast: down from 26") << true << false << 5 << 26 << false << 23;
    QTest::newRow("LoRa slow: up from 10") << true << false << 1 << 10 << true << 11;
}

void TestRadioPanels::arrowStepAfterLoad()
{
    QFETCH(bool, lora);
    QFETCH(bool, reduced);
    QFETCH(int, rate);
    QFETCH(int, channel);
    QFETCH(bool, up);
    QFETCH(int, stepped);
    Wdradio radio;
    Wdlora loraPanel;
    OldRadioPanel *panel = lora ? static_cast<OldRadioPanel *>(&loraPanel) : &radio;
    if (reduced)
        reduce(radio);
    panel->setParameters(rate, channel, 0, 255);
    QSpinBox *box = formWidget<QSpinBox>(panel, "_spinBoxChannel");
    QCOMPARE(box->value(), channel);
    QTest::keyClick(box, up ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(box->value(), stepped);
    QCOMPARE(panel->channel(), stepped);
    // Leaving the field accepts what the step showed.
    emit box->editingFinished();
    QCOMPARE(panel->channel(), stepped);
}

namespace {
// Loads of rates with and without entries and channels at and beyond the ends,
// then arrow steps (with and without leaving the field): once a step moved the
// channel, what is sent is what the box shows, and a panel loading it shows it.
template<class Panel>
QStringList stepsFromLoads(bool reduced)
{
    QStringList faults;
    QMap<QPair<int, int>, int> readBack;
    const QList<int> codes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 145};
    const QList<int> channels{0,   1,   2,   3,   13,  14,  15,  16,  19,  20,  21,  22,  23,  24,  25,   26,   27,   29,
                              30,  100, 511, 512, 513, 521, 522, 523, 524, 531, 532, 533, 540, 558, 559, 560, 600, 65535};
    for (int code : codes) {
        for (int channel : channels) {
            for (int keys : {-3, -2, -1, 1, 2, 3}) {
                for (bool leave : {false, true}) {
                    Panel panel;
                    if (reduced)
                        reduce(panel);
                    panel.setParameters(code, channel, 0, 255);
                    QSpinBox *box = spin(panel, "_spinBoxChannel");
                    bool moved = false;
                    for (int i = 0; i < qAbs(keys); ++i) {
                        const int before = box->value();
                        QTest::keyClick(box, keys > 0 ? Qt::Key_Up : Qt::Key_Down);
                        moved = moved || box->value() != before;
                        if (leave)
                            emit box->editingFinished();
                    }
                    const int shown = box->value();
                    if (!moved)
                        continue;
                    const int sentCode = panel.rateCode();
                    const int sentChannel = panel.channel();
                    // What a fresh panel shows for a load: the same for the same load.
                    const QPair<int, int> sent(sentCode, sentChannel);
                    if (!readBack.contains(sent)) {
                        Panel fresh;
                        if (reduced)
                            reduce(fresh);
                        fresh.setParameters(sentCode, sentChannel, 0, 255);
                        readBack.insert(sent, spin(fresh, "_spinBoxChannel")->value());
                    }
                    const int again = readBack.value(sent);
                    if (again != shown || sentChannel != shown)
                        faults << QStringLiteral("code %1 ch %2 keys %3%4: shows %5, sends %6/%7, a read shows %8")
                                      .arg(code).arg(channel).arg(keys).arg(leave ? " left" : "")
                                      .arg(shown).arg(sentCode).arg(sentChannel).arg(again);
                }
            }
        }
    }
    return faults;
}
} // namespace

void TestRadioPanels::steppedChannelReadsBack_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("868") << 0;
    QTest::newRow("868 reduced") << 1;
    QTest::newRow("LoRa") << 2;
}

void TestRadioPanels::steppedChannelReadsBack()
{
    QFETCH(int, kind);
    const QStringList faults = kind == 2 ? stepsFromLoads<Wdlora>(false) : stepsFromLoads<Wdradio>(kind == 1);
    QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + ": " + faults.mid(0, 40).join(QLatin1String("; "))));
}

// A channel the device holds that its rate may not use is shown as it is; the focus
// leaving the field (Tab, a click elsewhere, a write that finishes the edit) is no edit
// of it: it stays the device's until the user changes it.
void TestRadioPanels::leavingUneditedChannelMovesNothing_data()
{
    QTest::addColumn<bool>("lora");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("power");
    QTest::newRow("868 38400, channel 14") << false << 6 << 14 << "";
    QTest::newRow("868 115200, channel 10") << false << 8 << 10 << "";
    QTest::newRow("868 115200, channel 0") << false << 8 << 0 << "";
    // A channel the rate may use gets its power shown.
    QTest::newRow("868 1200, channel 100") << false << 1 << 100 << "14dBm";
    QTest::newRow("868 9600, channel 520") << false << 4 << 520 << "14|27dBm";
    QTest::newRow("LoRa fast, channel 21") << true << 5 << 21 << "14dBm";
}

void TestRadioPanels::leavingUneditedChannelMovesNothing()
{
    QFETCH(bool, lora);
    QFETCH(int, rate);
    QFETCH(int, channel);
    QFETCH(QString, power);
    Wdradio radio;
    Wdlora loraPanel;
    OldRadioPanel *panel = lora ? static_cast<OldRadioPanel *>(&loraPanel) : &radio;
    panel->show();
    QApplication::setActiveWindow(panel);
    QVERIFY(QTest::qWaitForWindowActive(panel));
    panel->setParameters(rate, channel, 0, 255);
    QSpinBox *box = formWidget<QSpinBox>(panel, "_spinBoxChannel");
    QCOMPARE(box->value(), channel);
    box->setFocus(Qt::MouseFocusReason);
    QVERIFY(box->hasFocus());
    rates(*panel)->setFocus(Qt::TabFocusReason);
    QVERIFY(!box->hasFocus());
    QCOMPARE(box->value(), channel);
    QCOMPARE(panel->channel(), channel);
    if (!power.isEmpty())
        QCOMPARE(formWidget<QLabel>(panel, "_labelMaxPower")->text(), power);
    // An edit of it is checked as before.
    if (!lora && power.isEmpty()) {
        type(box, channel + 1);
        QVERIFY(Wdradio::maxPowerDbm(box->value(), rate) > 0);
        QCOMPARE(panel->channel(), box->value());
    }
}

// The rate list driven by the arrow keys: each rate passed resets the channel, and the
// rate the user comes back to shows the channel it had. A rate the user stays on, or a
// channel changed on the way, is a new choice: the channel is reset as before. A write
// makes the radio it sends the ground, also for keys pressed while its answer is
// awaited; a refused write gives the way back again unless the user set a channel meanwhile.
void TestRadioPanels::rateThereAndBackKeepsChannel_data()
{
    QTest::addColumn<bool>("lora");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channel");
    // d, u: arrow on the rates; t: a channel typed; w: a write accepted; s: a write
    // sent, its answer awaited; a, r: that write accepted, refused
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("sent");
    QTest::newRow("868: down, up") << false << 4 << 100 << "du" << 100 << 100;
    QTest::newRow("868: down twice, up twice") << false << 4 << 100 << "dduu" << 100 << 100;
    QTest::newRow("868: up, down") << false << 2 << 333 << "ud" << 333 << 333;
    QTest::newRow("868: a channel beyond the field") << false << 8 << 600 << "ud" << 559 << 600;
    QTest::newRow("868: a channel the rate may not use") << false << 6 << 14 << "du" << 14 << 14;
    QTest::newRow("868: down only") << false << 4 << 100 << "d" << 522 << 522;
    QTest::newRow("868: channel typed on the way") << false << 4 << 100 << "dtu" << 522 << 522;
    QTest::newRow("868: written on the way") << false << 4 << 100 << "dwu" << 522 << 522;
    QTest::newRow("868: back while the write waits") << false << 4 << 100 << "dsua" << 522 << 522;
    QTest::newRow("868: refused on the way") << false << 4 << 100 << "dsru" << 100 << 100;
    QTest::newRow("868: back while a refused write waits") << false << 4 << 100 << "dsur" << 522 << 522;
    // A refused write ends nothing: rates passed while it waited give the way back.
    QTest::newRow("868: on while a refused write waits, back after") << false << 4 << 100 << "dsdruu" << 100 << 100;
    QTest::newRow("868: beyond the field, refused on the way") << false << 8 << 600 << "usrd" << 559 << 600;
    // The answer tells about the image built: its held channel stays held.
    QTest::newRow("868: beyond the field, accepted after a wait") << false << 8 << 600 << "sa" << 559 << 600;
    QTest::newRow("LoRa: down, up") << true << 0 << 28 << "du" << 28 << 28;
    QTest::newRow("LoRa fast: up, down") << true << 5 << 25 << "ud" << 25 << 25;
    QTest::newRow("LoRa: slow to fast and back") << true << 3 << 28 << "dduu" << 28 << 28;
    QTest::newRow("LoRa: a channel beyond the range") << true << 4 << 160 << "du" << 26 << 160;
    QTest::newRow("LoRa: down only") << true << 0 << 28 << "d" << 23 << 23;
    QTest::newRow("LoRa: channel typed on the way") << true << 0 << 28 << "dtu" << 23 << 23;
    QTest::newRow("LoRa: written on the way") << true << 0 << 28 << "dwu" << 23 << 23;
    QTest::newRow("LoRa: back while the write waits") << true << 0 << 28 << "dsua" << 23 << 23;
    QTest::newRow("LoRa: refused on the way") << true << 0 << 28 << "dsru" << 28 << 28;
    QTest::newRow("LoRa: on while a refused write waits, back after") << true << 0 << 28 << "dsdruu" << 28 << 28;
}

void TestRadioPanels::rateThereAndBackKeepsChannel()
{
    QFETCH(bool, lora);
    QFETCH(int, rate);
    QFETCH(int, channel);
    QFETCH(QString, keys);
    QFETCH(int, shown);
    QFETCH(int, sent);
    Wdradio radio;
    Wdlora loraPanel;
    OldRadioPanel *panel = lora ? static_cast<OldRadioPanel *>(&loraPanel) : &radio;
    panel->setParameters(rate, channel, 0, 255);
    QComboBox *list = rates(*panel);
    QSpinBox *box = formWidget<QSpinBox>(panel, "_spinBoxChannel");
    const int index = list->currentIndex();
    const QString power = formWidget<QLabel>(panel, "_labelMaxPower")->text();
    // What the write awaited sent of the held values, taken as its image was built:
    // the answer tells about that image, whatever the panel holds by then.
    OldRadioPanel::Sent built;
    for (const QChar k : keys) {
        if (k == QLatin1Char('t')) {
            type(box, lora ? 10 : 200);
        } else if (k == QLatin1Char('w') || k == QLatin1Char('s')) {
            panel->beginWrite();
            quint8 image[4] = {};
            panel->putRate(image, 0, 1);
            built = panel->sentHeld();
            panel->writeGoesOut();
            // Another image is built (and goes nowhere) before the answer comes.
            panel->beginWrite();
            if (k == QLatin1Char('w')) {
                panel->written(built);
                panel->writeAnswered(true);
            }
        } else if (k == QLatin1Char('a')) {
            panel->written(built);
            panel->writeAnswered(true);
        } else if (k == QLatin1Char('r')) {
            panel->writeAnswered(false);
        } else {
            QTest::keyClick(list, k == QLatin1Char('d') ? Qt::Key_Down : Qt::Key_Up);
        }
    }
    QCOMPARE(list->currentIndex(), keys.count(QLatin1Char('d')) == keys.count(QLatin1Char('u')) ? index : index + 1);
    QCOMPARE(box->value(), shown);
    QCOMPARE(panel->channel(), sent);
    if (shown == channel)
        QCOMPARE(formWidget<QLabel>(panel, "_labelMaxPower")->text(), power);
    // The next arrow step goes on from what is shown, as after a load of it.
    if (!lora && shown == channel && sent == channel) {
        Wdradio fresh;
        fresh.setParameters(rate, channel, 0, 255);
        QSpinBox *freshBox = formWidget<QSpinBox>(&fresh, "_spinBoxChannel");
        QTest::keyClick(box, Qt::Key_Up);
        QTest::keyClick(freshBox, Qt::Key_Up);
        QCOMPARE(box->value(), freshBox->value());
    }
}

// On every page with a radio panel, through the window and the device: a channel the
// box cannot show (600) goes back as read until the rate is changed; the rate change
// resets the channel (522 on the 868 MHz panels, 23 on the LoRa ones), the box shows
// it and the Write sends it; the rate chosen back after that accepted Write resets it
// again, so the device keeps the channel shown.
void TestRadioPanels::rateChangeOnEveryPageWritesResetChannel_data()
{
    QTest::addColumn<QByteArray>("model");
    // The model table's first or second image, and the mode byte to set (-1: none).
    QTest::addColumn<bool>("second");
    QTest::addColumn<int>("modeAt");
    QTest::addColumn<int>("mode");
    // Where the channel's low and high bytes and the rate byte are.
    QTest::addColumn<int>("lowAt");
    QTest::addColumn<int>("highAt");
    QTest::addColumn<int>("rateAt");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("shownRead");
    QTest::addColumn<int>("shownReset");
    QTest::addColumn<QByteArray>("resetBytes");
    QTest::newRow("PYRA_868 master") << QByteArray("PYRA_868") << false << -1 << 0 << 24 << 25 << 26 << 3 << 559
                                     << 522 << QByteArray("0a02");
    QTest::newRow("ZENTA_868 master") << QByteArray("ZENTA_868") << false << -1 << 0 << 24 << 25 << 26 << 3 << 559
                                      << 522 << QByteArray("0a02");
    QTest::newRow("PULSA2_868_r_10 slave") << QByteArray("PULSA2_868_r_10") << true << -1 << 0 << 14 << 15 << 16 << 3
                                           << 559 << 522 << QByteArray("0a02");
    QTest::newRow("PULSA2_868_r_10 master") << QByteArray("PULSA2_868_r_10") << false << -1 << 0 << 14 << 15 << 16
                                            << 3 << 559 << 522 << QByteArray("0a02");
    QTest::newRow("PULSX_PS_r20 master") << QByteArray("PULSX_PS_r20") << false << -1 << 0 << 14 << 15 << 16 << 3
                                         << 559 << 522 << QByteArray("0a02");
    QTest::newRow("PULSX_PS_r20 slave") << QByteArray("PULSX_PS_r20") << true << -1 << 0 << 14 << 15 << 16 << 3 << 559
                                        << 522 << QByteArray("0a02");
    QTest::newRow("PULSX_PS_r20 mirror") << QByteArray("PULSX_PS_r20") << false << 10 << 2 << 14 << 15 << 16 << 3
                                         << 559 << 522 << QByteArray("0a02");
    QTest::newRow("ORQ_PULSIO_LoRa master") << QByteArray("ORQ_PULSIO_LoRa") << false << -1 << 0 << 14 << 15 << 16
                                            << 3 << 29 << 23 << QByteArray("1700");
    QTest::newRow("ORQ_PULSIO_LoRa slave") << QByteArray("ORQ_PULSIO_LoRa") << true << -1 << 0 << 14 << 15 << 16 << 3
                                           << 29 << 23 << QByteArray("1700");
    QTest::newRow("ORQ_PULSIO_LoRa mirror") << QByteArray("ORQ_PULSIO_LoRa") << false << 10 << 3 << 14 << 15 << 16
                                            << 3 << 29 << 23 << QByteArray("1700");
    QTest::newRow("ORQ_SERO_r00 slave") << QByteArray("ORQ_SERO_r00") << false << -1 << 0 << 8 << 7 << 6 << 3 << 559
                                        << 522 << QByteArray("0a02");
    QTest::newRow("ORQ_SERO_r00 bridge") << QByteArray("ORQ_SERO_r00") << true << -1 << 0 << 8 << 7 << 6 << 3 << 559
                                         << 522 << QByteArray("0a02");
    QTest::newRow("ORQ_HOPR_r00 868") << QByteArray("ORQ_HOPR_r00") << false << -1 << 0 << 4 << 3 << 2 << 3 << 559
                                      << 522 << QByteArray("0a02");
}

void TestRadioPanels::rateChangeOnEveryPageWritesResetChannel()
{
    QFETCH(QByteArray, model);
    QFETCH(bool, second);
    QFETCH(int, modeAt);
    QFETCH(int, mode);
    QFETCH(int, lowAt);
    QFETCH(int, highAt);
    QFETCH(int, rateAt);
    QFETCH(int, rate);
    QFETCH(int, shownRead);
    QFETCH(int, shownReset);
    QFETCH(QByteArray, resetBytes);
    using namespace OldSweep;
    const OldModel &m = modelNamed(model.constData());
    Image image = second ? m.second : m.first;
    if (modeAt >= 0)
        image.bytes[modeAt] = char(mode);
    // Channel 600.
    image.bytes[lowAt] = char(0x58);
    image.bytes[highAt] = char(0x02);
    image.bytes[rateAt] = char(rate);
    const auto channelBytes = [&](const QByteArray &sent) {
        return QByteArray(1, sent.at(lowAt)).append(sent.at(highAt)).toHex();
    };

    Run run(m.page);
    QVERIFY(run.plug(image));
    OldRadioPanel *panel = nullptr;
    for (OldRadioPanel *p : run.page()->findChildren<OldRadioPanel *>()) {
        if (p->isVisibleTo(run.page()))
            panel = p;
    }
    QVERIFY(panel);
    QComboBox *list = rates(*panel);
    QSpinBox *box = formWidget<QSpinBox>(panel, "_spinBoxChannel");
    QCOMPARE(box->value(), shownRead);

    // No edit: the device's channel goes back.
    QByteArray sent = run.write();
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(channelBytes(sent), QByteArray("5802"));
    QCOMPARE(int(quint8(sent.at(rateAt))), rate);

    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(box->value(), shownReset);
    QVERIFY(box->isEnabled());
    sent = run.write();
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(channelBytes(sent), resetBytes);
    QCOMPARE(int(quint8(sent.at(rateAt))), rate + 1);

    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(box->value(), shownReset);
    sent = run.write();
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(channelBytes(sent), resetBytes);
    QCOMPARE(int(quint8(sent.at(rateAt))), rate);
    QCOMPARE(channelBytes(run.device()->configuration()), resetBytes);
}

QTEST_MAIN(TestRadioPanels)
#include "tst_radiopanels.moc"
