/*
 * Checks the climate page OrqZenta in two settings: built offline with nothing read, and plugged
 * to an emulated device that holds known bytes. Tests put values in through controls, loaded
 * parameters, files or frames, then compare what the page would write, or what the device holds
 * after Apply, with exact hex. The rule checked throughout is that a value the page can't show
 * goes back unchanged until the user edits its control, and that moving one temperature limit
 * leaves the other's bytes alone. Device tests fill the emulated device before plugging the page,
 * because the page takes its values at that point. The message box helper is renewed for each run,
 * so box counts start from zero.
 */
#include <QtTest>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolBox>
#include <QTranslator>

#include <memory>

#include "catalogue/OrqList.h"
#include "pages/climate/OrqZenta.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/KeyTyping.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"

// The first-generation temperature sensor page: its parameters and form, the raw
// temperature codes, the period pairs, the period warning and the page against an
// emulated device.
class TestZenta : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around each test function and around each data row, so no row
    // sees the device writes or message boxes of the row before.
    void init();
    void cleanup();

    // Qt Test pairs a slot with the one of the same name ending in _data, which builds the rows
    // first. Renaming one of the two without the other breaks the pairing.
    void registry_data();
    void registry();
    void defaults();
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void periods_data();
    void periods();
    void unshownValuesWrittenBack_data();
    void unshownValuesWrittenBack();
    void userChangeReleasesHeldValue();
    void malformedValuesIgnored();
    void thresholdLinking();
    void limitsUnreadBoundEachOther_data();
    void limitsUnreadBoundEachOther();
    void periodWarning();
    void periodicalModeOneChoice();
    void frenchTexts();

    // From here the tests plug a page to the emulated device, so they can check the bytes the
    // device holds after Apply as well as what the page would write.
    void plugReadEditApply();
    void readThenApplyChangesNothing();
    void limitsBoundEachOtherAfterRead_data();
    void limitsBoundEachOtherAfterRead();
    void oneLimitListedWritesWhatItShows_data();
    void oneLimitListedWritesWhatItShows();
    void saveAndLoad();

private:
    // Owned by the fixture: created in init, deleted in cleanup. Pages are locals of the test
    // functions, so they are gone before the device they talk to.
    EmulatedDevice *dev = nullptr;
    // Records the message boxes raised during a test. A count of 0 at the end of a test is the
    // check that nothing was reported to the user.
    ModalHelper *boxes = nullptr;
};

namespace {

using PageKit::child;
using PageKit::fileParams;
using PageKit::hex;
using PageKit::load;
using PageKit::written;
using PageKit::writtenData;
using PageKit::writtenIds;

// Builds a page with no device behind it, so it starts from its own defaults. The type 8 and
// revision 0x500 match those set in fillDevice; neb selects the radio, and the default 5 is the
// LoRaWAN row of registry_data.
std::unique_ptr<OrqZenta> offline(int neb = 5)
{
    return std::make_unique<OrqZenta>(8, 0, 0x500, quint32(neb));
}

// Written parameters 2..15 joined as "id:hex" for one comparison.
QString writtenText(OrqZenta *page)
{
    // The id is decimal and the data is hex in byte order on the wire, so parameter 11 holding ten
    // minutes reads "11:0a". One string lets a failed comparison show the whole configuration.
    QStringList parts;
    for (const OrqParam &p : written(page))
        parts << QString::number(p.param()) + ":" + QString::fromLatin1(p.data().toHex());
    return parts.join(QLatin1Char(' '));
}

// Shortcut for the decimal boxes: the two limits, the delta and the offset.
QDoubleSpinBox *spin(QObject *page, const char *name)
{
    return child<QDoubleSpinBox>(page, name);
}

// Shortcut for the keep alive and period lists. Tests compare row numbers, where -1 means that no
// row matches the value held.
QComboBox *combo(QObject *page, const char *name)
{
    return child<QComboBox>(page, name);
}

// Chooses the mode by toolbox page: 0 is periodical, 1 is energy saver. Parameter 7 carries the
// same number, and the mode decides which period choices are written.
void setEnergySaver(QObject *page, bool on)
{
    auto *box = child<QToolBox>(page, "toolBox_Type_releve_ZENTA_r20");
    box->setCurrentIndex(on ? 1 : 0);
}

// Gives the device a full configuration that differs from the page defaults, so a value that
// wasn't read shows up in a comparison. Call it before plug; tests that need odd bytes override
// single parameters in between.
void fillDevice(EmulatedDevice *dev)
{
    dev->setIdentity(8, 0x500, 5, 0x0210, hex("0102030405060708"));
    dev->setParam(2, hex("00000000"));
    dev->setParam(3, hex("01"));
    dev->setParam(6, hex("0f"));
    dev->setParam(7, hex("01"));
    // Temperature codes are two bytes, low byte first: 90 5b is 0x5B90 for 16.0, and 4e 64 on the
    // next line is 0x644E for 22.0.
    dev->setParam(8, hex("905b"));
    dev->setParam(9, hex("4e64"));
    // Parameters 10 and 11 are the hours and minutes of the statement period, 12 and 13 those of
    // the sampling period. Here they make 4 h 0 min and 0 h 30 min, both of which have a row in
    // the lists.
    dev->setParam(10, hex("04"));
    dev->setParam(11, hex("00"));
    dev->setParam(12, hex("00"));
    dev->setParam(13, hex("1e"));
    dev->setParam(14, hex("f1"));
    dev->setParam(15, hex("00"));
    // Parameters 16 and 17 are known to the page but are not among those it writes.
    dev->setParam(16, hex("08"));
    dev->setParam(17, hex("00"));
}

// Returns a page connected to the emulated device with the device's values already shown, as
// plugReadEditApply checks.
std::unique_ptr<OrqZenta> plug(EmulatedDevice *dev)
{
    return PageKit::plug<OrqZenta>(dev);
}

} // namespace

// Runs before each row too, so tests can change the device freely.
void TestZenta::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

void TestZenta::cleanup()
{
    delete boxes;
    delete dev;
}

// ---- Parameters and form ------------------------------------------------------------

void TestZenta::registry_data()
{
    QTest::addColumn<int>("neb");
    QTest::addColumn<bool>("pairingShown");

    QTest::newRow("Sigfox") << 3 << false;
    QTest::newRow("Sigfox bidirectional") << 4 << false;
    QTest::newRow("LoRaWAN") << 5 << true;
}

void TestZenta::registry()
{
    QFETCH(int, neb);
    QFETCH(bool, pairingShown);

    auto page = offline(neb);
    QList<int> ids;
    // The expected list below is ascending and has gaps at 4 and 5, so an id added to or dropped
    // from the page's names fails here.
    for (quint8 id : page->paramNames().keys()) {
        ids << id;
        QVERIFY(!page->isParamBuffered(id));
    }
    QCOMPARE(ids, (QList<int>{2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
    // The written ids are the known ones without 16 and 17. A parameter moved between the two
    // groups has to be changed in this list too.
    QCOMPARE(writtenIds(page.get()), (QList<int>{2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    QCOMPARE(page->paramName(16), QStringLiteral("Max Statement Period inside COV (in hours)"));
    QCOMPARE(page->paramErrorText(9), QStringLiteral("One or several radio parameters are bad"));
    QCOMPARE(page->paramErrorText(7), QString());
    // isHidden is used because the page is never shown: isVisible would be false for the group box
    // with any radio, while isHidden tells whether the box itself was hidden.
    QCOMPARE(!child<QGroupBox>(page.get(), "groupBox_LW_Pairing")->isHidden(), pairingShown);
    // Written whatever the radio: OTAA by default.
    QCOMPARE(writtenData(page.get(), 15).toHex(), QByteArray("01"));
    QCOMPARE(boxes->count(), 0);
}

void TestZenta::defaults()
{
    auto page = offline();
    auto *low = spin(page.get(), "doubleSpinBox_Seuil_bas_ZENTA_r20");
    auto *high = spin(page.get(), "doubleSpinBox_Seuil_haut_ZENTA_r20");
    auto *delta = spin(page.get(), "doubleSpinBox_delta_ZENTA_r20");
    // The two limits start 10 degrees apart, and each one's value is the other's bound: low runs
    // from -20.0 to 26.5, high from 16.5 to 70.0.
    QCOMPARE(low->value(), 16.5);
    QCOMPARE(low->minimum(), -20.0);
    // Each limit bounds the other from the start, not from its first change.
    QCOMPARE(low->maximum(), 26.5);
    QCOMPARE(high->value(), 26.5);
    QCOMPARE(high->minimum(), 16.5);
    QCOMPARE(high->maximum(), 70.0);
    QCOMPARE(delta->minimum(), 0.3);
    QCOMPARE(delta->value(), 10.0);
    // The row order is part of the contract, since other tests pick periods by number: 1 is 30min,
    // 2 is 1h, 4 is 4h and 7 is 24h.
    const QStringList labels = {"10min", "30min", "1h", "2h", "4h", "6h", "12h", "24h"};
    for (const char *name : {"comboBox_periodic_minutes_sampling", "comboBox_minutes_sampling_ZENTA_r20",
                             "comboBox_minutes_releve_over_ZENTA_r20"}) {
        QStringList items;
        for (int i = 0; i < combo(page.get(), name)->count(); ++i)
            items << combo(page.get(), name)->itemText(i);
        QCOMPARE(items, labels);
        QCOMPARE(combo(page.get(), name)->currentIndex(), 0);
    }
    QCOMPARE(combo(page.get(), "comboBox_keep_alive")->count(), 3);
    QCOMPARE(child<QToolBox>(page.get(), "toolBox_Type_releve_ZENTA_r20")->currentWidget()->objectName(),
             QStringLiteral("page_periodique_ZENTA_r20"));
    // 16.5 and 26.5 °C are 0x5C4A and 0x6ADC.
    QCOMPARE(writtenText(page.get()),
             QStringLiteral("2:00000000 3:00 6:64 7:00 8:%1 9:%2 10:00 11:0a 12:00 13:0a 14:00 15:01")
                 .arg(QString::fromLatin1(OrqParam(0, OrqZenta::rawCode(16.5)).data().toHex()),
                      QString::fromLatin1(OrqParam(0, OrqZenta::rawCode(26.5)).data().toHex())));
    QCOMPARE(OrqZenta::rawCode(16.5), quint16(0x5C4A));
    QCOMPARE(OrqZenta::rawCode(26.5), quint16(0x6ADC));
}

void TestZenta::encode_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("low 16.0") << "doubleSpinBox_Seuil_bas_ZENTA_r20" << 16.0 << 8 << hex("905b");
    QTest::newRow("high 22.0") << "doubleSpinBox_Seuil_haut_ZENTA_r20" << 22.0 << 9 << hex("4e64");
    QTest::newRow("low -20.0") << "doubleSpinBox_Seuil_bas_ZENTA_r20" << -20.0 << 8 << hex("1d27");
    QTest::newRow("high 70.0") << "doubleSpinBox_Seuil_haut_ZENTA_r20" << 70.0 << 9 << hex("3caa");
    // The offset is a signed byte in tenths: -1.5 is -15, which is f1 in two's complement, and 2.3
    // is 23, which is 17 in hex. Delta uses tenths as well.
    QTest::newRow("offset -1.5") << "doubleSpinBox_Offset_ZENTA_r20" << -1.5 << 14 << hex("f1");
    QTest::newRow("offset 2.3") << "doubleSpinBox_Offset_ZENTA_r20" << 2.3 << 14 << hex("17");
    QTest::newRow("delta 0.3") << "doubleSpinBox_delta_ZENTA_r20" << 0.3 << 6 << hex("03");
    QTest::newRow("delta 2.3") << "doubleSpinBox_delta_ZENTA_r20" << 2.3 << 6 << hex("17");
}

void TestZenta::encode()
{
    QFETCH(QString, widget);
    QFETCH(double, value);
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto page = offline();
    // The values in the rows fit the default bounds. A low above 26.5 or a high below 16.5 would
    // be clamped by the other limit and the row would test the wrong number.
    spin(page.get(), qPrintable(widget))->setValue(value);
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), bytes.toHex());
}

void TestZenta::decode_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("widget");
    // The value's type is significant: an int row is compared with a current index, a double row
    // with a box value.
    QTest::addColumn<QVariant>("value");

    QTest::newRow("low 16.0") << 8 << hex("905b") << "doubleSpinBox_Seuil_bas_ZENTA_r20" << QVariant(16.0);
    QTest::newRow("high 22.0") << 9 << hex("4e64") << "doubleSpinBox_Seuil_haut_ZENTA_r20" << QVariant(22.0);
    QTest::newRow("offset -1.5") << 14 << hex("f1") << "doubleSpinBox_Offset_ZENTA_r20" << QVariant(-1.5);
    QTest::newRow("delta 0.3") << 6 << hex("03") << "doubleSpinBox_delta_ZENTA_r20" << QVariant(0.3);
    QTest::newRow("keep alive every 8 days") << 3 << hex("02") << "comboBox_keep_alive" << QVariant(2);
    QTest::newRow("energy saver") << 7 << hex("01") << "toolBox_Type_releve_ZENTA_r20" << QVariant(1);
}

void TestZenta::decode()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, widget);
    QFETCH(QVariant, value);

    auto page = offline();
    // Only one parameter is loaded, so the other controls keep their defaults while this one is
    // checked.
    load(page.get(), {OrqParam(quint8(id), bytes)});
    QObject *w = page->findChild<QObject *>(widget);
    QVERIFY(w);
    // Lists and the toolbox expose currentIndex, decimal boxes expose value. Reading through the
    // property lets one test body serve the three widget classes.
    const char *property = value.type() == QVariant::Int ? "currentIndex" : "value";
    QCOMPARE(w->property(property), value);
    // The round trip must also hold: a value that was only shown goes back as the bytes that came
    // in.
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), bytes.toHex());
}

void TestZenta::periods_data()
{
    // The pairs are loaded in the order given. 0a 02 0b 00 sets the hours then the minutes of the
    // statement period, and 0b 00 0a 02 the reverse; both must end on the 2h row.
    QTest::addColumn<QByteArray>("sequence"); // id, byte, id, byte...
    QTest::addColumn<int>("statementIndex");
    QTest::addColumn<int>("samplingIndex");
    QTest::addColumn<QByteArray>("written"); // 10, 11, 12, 13 in energy saver mode

    // The 24h row stands for 23 hours (17) and 59 minutes (3b). The sampling pair 0c 00 0d 0a is
    // 10 minutes, row 0.
    QTest::newRow("24h is 23 h 59 min") << hex("0a170b3b0c000d0a") << 7 << 0 << hex("173b000a");
    QTest::newRow("2h, hours then minutes") << hex("0a020b000c040d00") << 3 << 4 << hex("02000400");
    QTest::newRow("2h, minutes then hours") << hex("0b000a02") << 3 << 0 << hex("0200000a");
    QTest::newRow("sampling 30 minutes") << hex("0d1e0c00") << 0 << 1 << hex("000a001e");
    // No row for 24 h 0 min: no choice shown, and the period goes back as it came.
    QTest::newRow("24 h 0 min") << hex("0a180b00") << -1 << 0 << hex("1800000a");
    // Five minutes has no row either, so the sampling lists show -1 while 00 05 is still what goes
    // out.
    QTest::newRow("sampling 5 min") << hex("0c000d05") << 0 << -1 << hex("000a0005");
}

void TestZenta::periods()
{
    QFETCH(QByteArray, sequence);
    QFETCH(int, statementIndex);
    QFETCH(int, samplingIndex);
    QFETCH(QByteArray, written);

    // Halves pending from an earlier page do not matter once both halves came.
    OrqZenta::pendingStatementPeriod = {QString(), 0, 10};
    OrqZenta::pendingSamplingPeriod = {QString(), 0, 10};
    auto page = offline();
    // Energy saver mode is needed before the written bytes are read, because the periodical mode
    // sends its single choice for both periods.
    setEnergySaver(page.get(), true);
    QList<OrqParam> params;
    // Steps over id and value pairs. The i + 1 test keeps the second read inside the array even if
    // a row has an odd number of bytes.
    for (int i = 0; i + 1 < sequence.size(); i += 2)
        params << OrqParam(quint8(sequence.at(i)), quint8(sequence.at(i + 1)));
    load(page.get(), params);
    QCOMPARE(combo(page.get(), "comboBox_minutes_releve_over_ZENTA_r20")->currentIndex(), statementIndex);
    QCOMPARE(combo(page.get(), "comboBox_minutes_sampling_ZENTA_r20")->currentIndex(), samplingIndex);
    // The two sampling combos show the same row.
    QCOMPARE(combo(page.get(), "comboBox_periodic_minutes_sampling")->currentIndex(), samplingIndex);
    QByteArray out;
    for (quint8 id : {10, 11, 12, 13})
        out += writtenData(page.get(), id);
    QCOMPARE(out.toHex(), written.toHex());
}

void TestZenta::unshownValuesWrittenBack_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    // Values no control can show go back to the device as they came.
    QTest::newRow("keep alive 3") << 3 << hex("03");
    QTest::newRow("keep alive 255") << 3 << hex("ff");
    QTest::newRow("operating mode 2") << 7 << hex("02");
    // The pairing buttons stand for 01 (OTAA) and 00 (ABP), and 7 matches neither.
    QTest::newRow("pairing 7") << 15 << hex("07");
    // 95 5b is 0x5B95, five codes above 16.0. A tenth is about 37 codes, so the box can't tell the
    // two apart, and writing from the box alone would turn it into 0x5B90.
    QTest::newRow("low threshold between tenths") << 8 << hex("955b");
    QTest::newRow("high threshold above the range") << 9 << hex("ffff");
    // 32 in hex is 50 tenths, an offset of 5.0. The delta row just below holds 0.0, under the
    // box's minimum of 0.3.
    QTest::newRow("offset above the range") << 14 << hex("32");
    QTest::newRow("delta below the range") << 6 << hex("00");
}

void TestZenta::unshownValuesWrittenBack()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto page = offline();
    load(page.get(), {OrqParam(quint8(id), bytes)});
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), bytes.toHex());
    if (id == 3)
        QCOMPARE(combo(page.get(), "comboBox_keep_alive")->currentIndex(), -1);
}

// The other half of the rule in unshownValuesWrittenBack: a held value lasts only until the user
// changes its control. If it outlived the edit, the old bytes would silently win over the user's
// choice.
void TestZenta::userChangeReleasesHeldValue()
{
    auto page = offline();
    // Each value here is one its control can't show: keep alive 7, mode 2, pairing 9, a limit
    // between tenths, and a statement period of 24 h 0 min.
    load(page.get(), {OrqParam(3, quint8(7)), OrqParam(7, quint8(2)), OrqParam(15, quint8(9)),
                      OrqParam(8, hex("955b")), OrqParam(10, quint8(24)), OrqParam(11, quint8(0))});
    setEnergySaver(page.get(), true);
    combo(page.get(), "comboBox_keep_alive")->setCurrentIndex(1);
    child<QRadioButton>(page.get(), "radioButton_ABP")->setChecked(true);
    spin(page.get(), "doubleSpinBox_Seuil_bas_ZENTA_r20")->setValue(17.0);
    combo(page.get(), "comboBox_minutes_releve_over_ZENTA_r20")->setCurrentIndex(2);
    QCOMPARE(writtenData(page.get(), 3).toHex(), QByteArray("01"));
    QCOMPARE(writtenData(page.get(), 7).toHex(), QByteArray("01"));
    QCOMPARE(writtenData(page.get(), 15).toHex(), QByteArray("00"));
    QCOMPARE(writtenData(page.get(), 8), OrqParam(0, OrqZenta::rawCode(17.0)).data());
    // Row 2 is 1h, so both halves of the held period must be replaced together: 18 00 becomes 01
    // 00.
    QCOMPARE(writtenData(page.get(), 10).toHex() + writtenData(page.get(), 11).toHex(),
             QByteArray("0100"));
}

void TestZenta::malformedValuesIgnored()
{
    auto page = offline();
    const QString before = writtenText(page.get());
    // Wrong lengths for one-byte and two-byte parameters: empty, one byte of two, three of two,
    // two of one. The last entry has a good byte for parameter 7 but 0 as its third argument. The
    // written text must stay the same for all the parameters.
    load(page.get(), {OrqParam(3, QByteArray()), OrqParam(8, hex("90")), OrqParam(9, hex("4e6400")),
                      OrqParam(14, hex("f1f1")), OrqParam(7, hex("01"), 0)});
    QCOMPARE(writtenText(page.get()), before);
}

void TestZenta::thresholdLinking()
{
    auto page = offline();
    auto *low = spin(page.get(), "doubleSpinBox_Seuil_bas_ZENTA_r20");
    auto *high = spin(page.get(), "doubleSpinBox_Seuil_haut_ZENTA_r20");
    // Moving a limit must move the other's bound at once: with low at 20.0, high can't go below
    // 20.0.
    low->setValue(20.0);
    QCOMPARE(high->minimum(), 20.0);
    high->setValue(25.0);
    QCOMPARE(low->maximum(), 25.0);

    // A whole configuration shows whole, whatever the limits the last one left.
    load(page.get(), {OrqParam(8, OrqZenta::rawCode(40.0)), OrqParam(9, OrqZenta::rawCode(50.0))});
    QCOMPARE(low->value(), 40.0);
    QCOMPARE(high->value(), 50.0);
    // The reverse case, with high listed first: its minimum is 40.0 at this point, so -10.0 would
    // be clamped if the old bound still applied.
    load(page.get(), {OrqParam(9, OrqZenta::rawCode(-10.0)), OrqParam(8, OrqZenta::rawCode(-15.0))});
    QCOMPARE(low->value(), -15.0);
    QCOMPARE(high->value(), -10.0);
}

void TestZenta::limitsUnreadBoundEachOther_data()
{
    QTest::addColumn<bool>("moveLow");
    QTest::addColumn<QString>("typed"); // typed and entered, else the arrow keys towards the other
    QTest::newRow("low up by keys") << true << QString();
    QTest::newRow("high down by keys") << false << QString();
    // 68 lies far above the default high of 26.5, and -18 far below the default low of 16.5, so
    // the entry must not push the other limit out of the way.
    QTest::newRow("low typed 68") << true << QStringLiteral("68");
    QTest::newRow("high typed -18") << false << QStringLiteral("-18");
    // Typing 28 passes through 2, which is below the low limit of 16.5. The half-typed number must
    // not drag the low limit down to it.
    QTest::newRow("high typed 28") << false << QStringLiteral("28");
    QTest::newRow("low typed 5") << true << QStringLiteral("5");
}

// A page nothing was loaded into: a limit moved, or typed digit by digit, then typed back
// leaves the other limit as the page wrote it.
void TestZenta::limitsUnreadBoundEachOther()
{
    QFETCH(bool, moveLow);
    QFETCH(QString, typed);
    auto page = offline();
    auto *moved = spin(page.get(), moveLow ? "doubleSpinBox_Seuil_bas_ZENTA_r20" : "doubleSpinBox_Seuil_haut_ZENTA_r20");
    // Parameter of the limit that isn't touched: 9 is high, 8 is low.
    const quint8 other = moveLow ? 9 : 8;
    const QByteArray before = writtenData(page.get(), other);
    const double was = moved->value();
    if (typed.isEmpty()) {
        moved->setFocus(Qt::OtherFocusReason);
        // The moved box stops at the bound set by the other limit, so presses past that point
        // change nothing.
        for (int i = 0; i < 150; ++i)
            QTest::keyClick(moved, moveLow ? Qt::Key_Up : Qt::Key_Down);
    } else {
        KeyTyping::typeInto(moved, typed);
        QTest::keyClick(moved, Qt::Key_Enter);
    }
    QCOMPARE(writtenData(page.get(), other).toHex(), before.toHex());
    // Going back is typed as well, using the box's own text for the old value. The other limit is
    // then compared again, because the way back changes its bound a second time.
    KeyTyping::typeInto(moved, KeyTyping::textOf(moved, was));
    QTest::keyClick(moved, Qt::Key_Enter);
    QCOMPARE(moved->value(), was);
    QCOMPARE(writtenData(page.get(), other).toHex(), before.toHex());
}

void TestZenta::periodWarning()
{
    auto page = offline();
    setEnergySaver(page.get(), true);
    // A statement period of 30 min under a sampling period of 1 h draws the warning, yet the bytes
    // are still written as chosen: 00 1e for 30 min and 01 00 for 1 h.
    combo(page.get(), "comboBox_minutes_sampling_ZENTA_r20")->setCurrentIndex(2);     // 1h
    combo(page.get(), "comboBox_minutes_releve_over_ZENTA_r20")->setCurrentIndex(1); // 30min
    QByteArray out;
    for (quint8 id : {10, 11, 12, 13})
        out += writtenData(page.get(), id);
    QCOMPARE(out.toHex(), QByteArray("001e0100"));
    // The loop above asks for the written data four times, so the test only requires one box or
    // more and looks at the last.
    QVERIFY(boxes->count() >= 1);
    QCOMPARE(boxes->last().title, QStringLiteral("Periods no conform"));
    QCOMPARE(boxes->last().text, QStringLiteral("The statement period is smaller than Sampling period !"));
    QCOMPARE(boxes->last().icon, QMessageBox::Warning);

    boxes->clear();
    // Both periods are now 1h. Equal periods are accepted: the warning is for a statement period
    // that is strictly smaller.
    combo(page.get(), "comboBox_minutes_releve_over_ZENTA_r20")->setCurrentIndex(2);
    written(page.get());
    QCOMPARE(boxes->count(), 0);
}

void TestZenta::periodicalModeOneChoice()
{
    // The periodical page has one choice for both periods; the energy saver's statement
    // period, hidden there, is not what goes out.
    auto page = offline();
    // In energy saver mode 30 min against 4 h would warn. The final count of 0 shows that the
    // hidden choice is left out of the comparison too.
    combo(page.get(), "comboBox_minutes_releve_over_ZENTA_r20")->setCurrentIndex(1); // 30min
    combo(page.get(), "comboBox_periodic_minutes_sampling")->setCurrentIndex(4);     // 4h
    QCOMPARE(combo(page.get(), "comboBox_minutes_sampling_ZENTA_r20")->currentIndex(), 4);
    QByteArray out;
    for (quint8 id : {7, 10, 11, 12, 13})
        out += writtenData(page.get(), id);
    // Mode 00, then 04 00 for the statement period and 04 00 for the sampling period.
    QCOMPARE(out.toHex(), QByteArray("0004000400"));
    QCOMPARE(boxes->count(), 0);
}

void TestZenta::frenchTexts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    // Installed before the page is built, so that its texts are made in French. The application
    // keeps only a pointer to this local object, hence the removal at the end, which also returns
    // later tests to English.
    QCoreApplication::installTranslator(&french);
    auto page = offline();
    QCOMPARE(child<QToolBox>(page.get(), "toolBox_Type_releve_ZENTA_r20")->itemText(1),
             QString::fromUtf8("Économie d'énergie"));
    QCOMPARE(combo(page.get(), "comboBox_keep_alive")->itemText(1), QStringLiteral("Tous les 4 jours"));
    // Period labels are not translated.
    QCOMPARE(combo(page.get(), "comboBox_minutes_releve_over_ZENTA_r20")->itemText(7),
             QStringLiteral("24h"));
    QCOMPARE(page->paramName(8), QStringLiteral("Seuil bas de température"));
    QCoreApplication::removeTranslator(&french);
}

// ---- Against the emulated device ------------------------------------------------------

void TestZenta::plugReadEditApply()
{
    fillDevice(dev);
    auto page = plug(dev);
    QCOMPARE(page->orqType(), 8);
    QCOMPARE(page->orqRev(), 0x500);
    // No clock, no live values.
    QCOMPARE(dev->sysRequests().size() >= 1, true);
    // Checks the traffic of the read itself, so it has to come before the edits and Apply below.
    for (const QByteArray &r : dev->sysRequests())
        QVERIFY(r.isEmpty() || r.at(0) != 8);
    for (const auto &r : dev->requests())
        QVERIFY(r.command < 20);

    QCOMPARE(child<QToolBox>(page.get(), "toolBox_Type_releve_ZENTA_r20")->currentIndex(), 1);
    QCOMPARE(spin(page.get(), "doubleSpinBox_Seuil_bas_ZENTA_r20")->value(), 16.0);
    QCOMPARE(spin(page.get(), "doubleSpinBox_Seuil_haut_ZENTA_r20")->value(), 22.0);
    // 0f is 15 tenths for the delta, and f1 is -15 tenths for the offset.
    QCOMPARE(spin(page.get(), "doubleSpinBox_delta_ZENTA_r20")->value(), 1.5);
    QCOMPARE(spin(page.get(), "doubleSpinBox_Offset_ZENTA_r20")->value(), -1.5);
    QCOMPARE(combo(page.get(), "comboBox_minutes_releve_over_ZENTA_r20")->currentText(),
             QStringLiteral("4h"));
    QCOMPARE(combo(page.get(), "comboBox_minutes_sampling_ZENTA_r20")->currentText(),
             QStringLiteral("30min"));
    QVERIFY(child<QRadioButton>(page.get(), "radioButton_ABP")->isChecked());

    spin(page.get(), "doubleSpinBox_Seuil_haut_ZENTA_r20")->setValue(24.5);
    combo(page.get(), "comboBox_keep_alive")->setCurrentIndex(2);
    // Apply returns 0 on success. Parameter 2 is checked afterwards as one that was not edited and
    // must keep its bytes.
    QCOMPARE(page->apply(), 0);
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(dev->param(9).toHex(),
             QByteArray(OrqParam(0, OrqZenta::rawCode(24.5)).data().toHex()));
    QCOMPARE(dev->param(3).toHex(), QByteArray("02"));
    QCOMPARE(dev->param(2).toHex(), QByteArray("00000000"));
}

// Applying straight after a read must be neutral for the device, even with values the controls
// can't show: keep alive 5, a low limit between tenths, and 18 00, a statement period of 24 h 0
// min.
void TestZenta::readThenApplyChangesNothing()
{
    fillDevice(dev);
    dev->setParam(3, hex("05"));
    dev->setParam(8, hex("955b"));
    dev->setParam(10, hex("18"));
    auto page = plug(dev);
    QMap<quint8, QByteArray> before;
    for (quint8 id : dev->paramIds())
        before[id] = dev->param(id);
    // Forgets earlier writes, so the check after Apply proves that Apply really wrote. Without it,
    // an Apply that sent nothing would pass the byte comparison.
    dev->clearWrites();
    QCOMPARE(page->apply(), 0);
    QVERIFY(!dev->writes().isEmpty());
    for (quint8 id : dev->paramIds())
        QCOMPARE(QString::number(id) + ":" + dev->param(id).toHex(),
                 QString::number(id) + ":" + before.value(id).toHex());
    QCOMPARE(boxes->count(), 0);
}

void TestZenta::limitsBoundEachOtherAfterRead_data()
{
    QTest::addColumn<QByteArray>("low"); // the limits the device holds
    QTest::addColumn<QByteArray>("high");
    QTest::addColumn<bool>("moveLow");   // low up towards high, else high down towards low
    QTest::addColumn<bool>("typed");     // its range's far end typed, else the arrow keys
    QTest::addColumn<bool>("reread");    // read after limits of 12.5 and 24.5 were read
    const struct
    {
        const char *name;
        const char *low;
        // The bytes are the raw code with the low byte first, so 4a 5c is 0x5C4A, 16.5 degrees.
        // The "30 over 20" pair has low above high: a device may hold it, and reading it must not
        // reorder or clamp it.
        const char *high;
    } held[] = {{"16.5 and 26.5 as init shows them", "4a5c", "dc6a"},
                {"16.5 and 30", "4a5c", "f56f"},
                {"10 and 26.5", "d252", "dc6a"},
                {"20 and 20", "6461", "6461"},
                {"10 and 30", "d252", "f56f"},
                {"30 over 20", "f56f", "6461"},
                {"-20 and 70, the ends", "1d27", "3caa"},
                {"-20 and -18, the lower ends", "1d27", "072a"},
                {"68 and 70, the upper ends", "52a7", "3caa"},
                {"between tenths", "955b", "e06a"}};
    // Ten pairs, two directions, two ways to move and two kinds of read give 80 rows.
    for (const auto &h : held) {
        for (bool moveLow : {true, false}) {
            for (bool typed : {false, true}) {
                for (bool reread : {false, true})
                    QTest::addRow("%s, %s by %s%s", h.name, moveLow ? "low up" : "high down",
                                  typed ? "typing" : "keys", reread ? ", second read" : "")
                        << hex(h.low) << hex(h.high) << moveLow << typed << reread;
            }
        }
    }
}

// Whatever limits were read, each one bounds the other and goes back as read; one moved
// towards the other as far as it goes (keys, or the far end of its own range typed: a ZENTA limit takes no wheel) and
// typed back leaves the other's bytes on the device.
void TestZenta::limitsBoundEachOtherAfterRead()
{
    QFETCH(QByteArray, low);
    QFETCH(QByteArray, high);
    QFETCH(bool, moveLow);
    QFETCH(bool, typed);
    QFETCH(bool, reread);

    fillDevice(dev);
    // For a second read the device first holds 12.5 and 24.5, so the boxes carry bounds from that
    // read when the real pair arrives. A low of 30 would then be cut to 24.5 if the old bound
    // still applied.
    dev->setParam(8, reread ? OrqParam(0, OrqZenta::rawCode(12.5)).data() : low);
    dev->setParam(9, reread ? OrqParam(0, OrqZenta::rawCode(24.5)).data() : high);
    auto page = plug(dev);
    if (reread) {
        dev->setParam(8, low);
        dev->setParam(9, high);
        QCOMPARE(page->reload(), 0);
    }
    auto *lowBox = spin(page.get(), "doubleSpinBox_Seuil_bas_ZENTA_r20");
    auto *highBox = spin(page.get(), "doubleSpinBox_Seuil_haut_ZENTA_r20");
    QDoubleSpinBox *moved = moveLow ? lowBox : highBox;
    const quint8 other = moveLow ? 9 : 8;
    const QByteArray otherHeld = dev->param(other);
    const double was = moved->value();
    // Read then Apply: both limits go back as read.
    QCOMPARE(page->apply(), 0);
    QCOMPARE(dev->param(8).toHex() + " " + dev->param(9).toHex(), low.toHex() + " " + high.toHex());

    if (typed) {
        // 68 and -18 lie near the far ends of the full range from -20 to 70. For most pairs they
        // are past the other limit, which must hold its place.
        KeyTyping::typeInto(moved, KeyTyping::textOf(moved, moveLow ? 68.0 : -18.0));
        QTest::keyClick(moved, Qt::Key_Enter);
    } else {
        moved->setFocus(Qt::OtherFocusReason);
        for (int i = 0; i < 150; ++i)
            QTest::keyClick(moved, moveLow ? Qt::Key_Up : Qt::Key_Down);
    }
    KeyTyping::typeInto(moved, KeyTyping::textOf(moved, was));
    QTest::keyClick(moved, Qt::Key_Enter);
    QCOMPARE(moved->value(), was);
    QCOMPARE(page->apply(), 0);
    // Only the untouched limit is compared in bytes. The moved one was typed back as shown text,
    // and a code such as 0x5B95 shows as 16.0, which has the code 0x5B90.
    QCOMPARE(dev->param(other).toHex(), otherHeld.toHex());
}

namespace {

// Loads `params` into `page` as the user does: a file the page saved cut down to them, or
// frames taken from the frames dialog.
void loadAsUser(OrqZenta *page, const QList<OrqParam> &params, bool frames, const QString &dir)
{
    if (frames) {
        QVERIFY(PageKit::importFrames(page, params));
        return;
    }
    // The page writes a full file first, and that file is then cut down. This keeps the header and
    // the entry layout that loading expects, without spelling the format out here.
    const QString path = QDir(dir).filePath(QStringLiteral("limits.oqf"));
    QFile saved(path);
    QCOMPARE(page->saveToFile(&saved), 0);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QJsonObject doc = QJsonDocument::fromJson(saved.readAll()).object();
    saved.close();
    const QJsonObject all = doc.value(QStringLiteral("params")).toObject();
    QJsonObject kept;
    for (const OrqParam &p : params) {
        // Entries are matched by their "param" number, not by their key, and keep their key. Only
        // "data" is replaced, with the hex of the value wanted.
        for (auto it = all.begin(); it != all.end(); ++it) {
            QJsonObject entry = it.value().toObject();
            if (entry.value(QStringLiteral("param")).toInt() != p.param())
                continue;
            entry.insert(QStringLiteral("data"), QString::fromLatin1(p.data().toHex()));
            kept.insert(it.key(), entry);
        }
    }
    // Catches a parameter that is absent from the saved file, or present twice, before a wrong
    // list is loaded.
    QCOMPARE(kept.size(), params.size());
    doc.insert(QStringLiteral("params"), kept);
    QVERIFY(saved.open(QIODevice::WriteOnly | QIODevice::Truncate));
    saved.write(QJsonDocument(doc).toJson());
    saved.close();
    // The file is closed again before it is handed over. The result is the number of parameters
    // loaded, so it must equal the length of the list.
    QCOMPARE(page->loadFromFile(&saved, false), params.size());
}

} // namespace

void TestZenta::oneLimitListedWritesWhatItShows_data()
{
    QTest::addColumn<quint8>("id"); // the limit the list holds
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("frames");
    // The device holds 16.0 and 22.0.
    const struct
    {
        const char *name;
        quint8 id;
        double value;
    } lists[] = {{"low only", 8, 18.0},
                 {"high only", 9, 20.0},
                 {"low above the device's high", 8, 40.0},
                 {"high under the device's low", 9, 10.0}};
    for (const auto &l : lists) {
        for (bool frames : {false, true})
            QTest::addRow("%s, by %s", l.name, frames ? "frames" : "file")
                << l.id << l.value << frames;
    }
}

// A list holding one limit moves neither the other limit nor what it writes: both boxes
// show what Apply writes, and the limit not listed keeps the device's bytes.
void TestZenta::oneLimitListedWritesWhatItShows()
{
    QFETCH(quint8, id);
    QFETCH(double, value);
    QFETCH(bool, frames);
    fillDevice(dev);
    auto page = plug(dev);
    const quint8 other = id == 8 ? 9 : 8;
    const QByteArray otherHeld = dev->param(other);
    const OrqParam listed(id, OrqZenta::rawCode(value));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    loadAsUser(page.get(), {listed}, frames, dir.path());
    // Stops here if the load failed, since the comparisons below would only repeat that failure in
    // a less clear form.
    if (QTest::currentTestFailed())
        return;

    QDoubleSpinBox *const limits[] = {spin(page.get(), "doubleSpinBox_Seuil_bas_ZENTA_r20"),
                                      spin(page.get(), "doubleSpinBox_Seuil_haut_ZENTA_r20")};
    // Reads both boxes as the user sees them, without any prefix or suffix.
    const auto shown = [&]() {
        return QStringLiteral("low %1, high %2").arg(limits[0]->cleanText(), limits[1]->cleanText());
    };
    // Turns two raw codes into the same text form through each box's own formatting. Comparing
    // text avoids false differences, since a decoded code need not be an exact tenth.
    const auto writes = [&](const QByteArray &low, const QByteArray &high) {
        const auto text = [&](QDoubleSpinBox *box, const QByteArray &code) {
            return box->textFromValue(
                OrqZenta::temperature(OrqParam(0, code).toU16()));
        };
        return QStringLiteral("low %1, high %2").arg(text(limits[0], low), text(limits[1], high));
    };
    // The array follows the parameter order, so id - 8 gives 0 for low and 1 for high.
    QCOMPARE(limits[id - 8]->value(), value);
    QCOMPARE(shown(), writes(writtenData(page.get(), 8), writtenData(page.get(), 9)));
    QCOMPARE(writtenData(page.get(), id).toHex(), listed.data().toHex());
    QCOMPARE(writtenData(page.get(), other).toHex(), otherHeld.toHex());

    // The display is kept to check that Apply doesn't shift it, for example by clamping one limit
    // against the other.
    const QString before = shown();
    QCOMPARE(page->apply(), 0);
    QCOMPARE(dev->param(id).toHex(), listed.data().toHex());
    QCOMPARE(dev->param(other).toHex(), otherHeld.toHex());
    QCOMPARE(shown(), before);
    QCOMPARE(shown(), writes(dev->param(8), dev->param(9)));
    QCOMPARE(boxes->count(), 0);
}

void TestZenta::saveAndLoad()
{
    fillDevice(dev);
    auto page = plug(dev);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("zenta.oqf"));
    QFile file(path);
    QCOMPARE(page->saveToFile(&file), 0);
    // Taken before any change, as the reference for both loads below.
    const QList<OrqParam> saved = written(page.get());
    QCOMPARE(fileParams(path).size(), saved.size());

    setEnergySaver(page.get(), false);
    spin(page.get(), "doubleSpinBox_Offset_ZENTA_r20")->setValue(3.0);
    // Makes sure the page really differs from the file. Otherwise the load could do nothing and
    // the comparison after it would still pass.
    QVERIFY(written(page.get()) != saved);
    QFile again(path);
    QCOMPARE(page->loadFromFile(&again, false), saved.size());
    QCOMPARE(written(page.get()), saved);

    // A page that never saw the device must end with the same written values, which shows that the
    // file alone carries them.
    auto copy = offline();
    QFile third(path);
    QCOMPARE(copy->loadFromFile(&third, false), saved.size());
    QCOMPARE(written(copy.get()), saved);
    QCOMPARE(boxes->count(), 0);
}

// Supplies main with an application object, which widgets need before they can be built. The
// include after it is needed because a class with Q_OBJECT is declared in this source file and not
// in a header.
QTEST_MAIN(TestZenta)
#include "tst_zenta.moc"
