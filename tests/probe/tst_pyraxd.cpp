/*
 * Checks a digital probe page and the slots of its third-generation counterpart with Qt Test,
 * mostly through data rows that pair controls or parameter bytes with an expected result. Offline
 * cases load raw parameters into a page and compare the bytes it would write back, so decoding and
 * encoding are tested together. Device cases fill an emulated device, plug a page into it, then
 * edit, apply or poll live values and look at the device's own store. The device and the message
 * box helper are shared through members that are rebuilt around each test run, so no state passes
 * from one data row to the next.
 */
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBox>
#include <QTranslator>

#include "catalogue/OrqList.h"
#include "pages/probe/OrqPyraxD.h"
#include "pages/probe/OrqPyraxDGen3.h"
#include "support/ModalHelper.h"
#include "widgets/WdgDataLoggingCfg.h"

#include "support/PageKit.h"

using namespace PageKit;

// The digital probe page: the probes' 1/16 °C code, the period editors, the
// keep-alive codes, the second probe's absence, the page against an emulated device;
// and the slots of the third generation's page.
class TestPyraxD : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void registry();
    void rawCodes_data();
    void rawCodes();
    void encode_data();
    void encode();
    void periods_data();
    void periods();
    void mirroredSampling();
    void unshownValuesWrittenBack_data();
    void unshownValuesWrittenBack();
    void shortValuesIgnored_data();
    void shortValuesIgnored();
    void pairingForLoRaWAN();
    void frenchTexts();

    void plugReadEditApply();
    void readThenApplyChangesNothing();
    void liveValues_data();
    void liveValues();
    void saveAndLoad();

    void gen3Slots_data();
    void gen3Slots();

private:
    // Owned by the fixture as plain pointers: init creates both and cleanup deletes both. Pages
    // are locals of the test functions, so they are gone before the device they talk to is
    // deleted.
    EmulatedDevice *dev = nullptr;
    ModalHelper *boxes = nullptr;
};

namespace {

// Builds a page without a device, for type 3 and revision 0x700. The radio defaults to 5, the
// LoRaWAN case, and pairingForLoRaWAN passes another one to see the pairing box disappear.
std::unique_ptr<OrqPyraxD> page(int neb = 5)
{
    return offline<OrqPyraxD>(3, 0x700, neb);
}

// Gives the device one full configuration that plugReadEditApply checks value by value, so a
// change here must be carried over there. Multi-byte values are little-endian: 78 00 under 13 is
// 120 minutes.
void fillDevice(EmulatedDevice *dev)
{
    dev->setIdentity(3, 0x700, 5, 0x0102, hex("0102030405060708"));
    dev->setParam(2, hex("00000000"));
    dev->setParam(3, hex("0a"));
    dev->setParam(16, hex("14"));
    dev->setParam(22, hex("0f"));
    dev->setParam(10, hex("00"));
    // Thresholds are signed sixteenths of a degree: 40 01 is 0x0140, or 320, and 320 / 16 is 20.0.
    // In the same way 80 02 under 12 is 640, or 40.0.
    dev->setParam(11, hex("4001"));
    dev->setParam(19, hex("ffff"));
    dev->setParam(12, hex("8002"));
    dev->setParam(20, hex("4101"));
    dev->setParam(17, hex("5a00"));
    dev->setParam(18, hex("e001"));
    dev->setParam(13, hex("7800"));
    // Offsets are signed tenths in a single byte: 0xf1 is -15, shown as -1.5.
    dev->setParam(14, hex("f1"));
    dev->setParam(21, hex("05"));
    dev->setParam(15, hex("01"));
    // The first probe reads 0x0141, or 20.0625 degrees. The second half, 0x8000, is the code that
    // the page reports as no probe.
    dev->setLiveValue(20, hex("41010080"));
}

// Reads the displayed text and not the number, through the common base class of the integer and
// floating-point spin boxes.
QString spinText(QObject *page, const char *name)
{
    return child<QAbstractSpinBox>(page, name)->text();
}

} // namespace

// Qt Test calls this before each data row as well as before each plain test, so a handler set on
// the device in one row is not there in the next.
void TestPyraxD::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

void TestPyraxD::cleanup()
{
    delete boxes;
    delete dev;
}

void TestPyraxD::registry()
{
    auto p = page();
    QCOMPARE(registeredIds(p.get()),
             (QList<int>{2, 3, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}));
    // The write order is checked on its own because it differs from the ascending list of
    // registered ids: both deltas, 16 and 22, go out before the mode in 10, and 21 goes before 15.
    QCOMPARE(writtenIds(p.get()),
             (QList<int>{2, 3, 16, 22, 10, 11, 19, 12, 20, 17, 18, 13, 14, 21, 15}));
    QCOMPARE(p->paramErrorText(3), QStringLiteral("Can't set keep alive"));
    QVERIFY(p->paramErrorText(16).isEmpty());
    for (quint8 id : p->paramNames().keys())
        QVERIFY(!p->isParamBuffered(id));
    // The date always goes as 0: the device keeps its own clock.
    QCOMPARE(writtenData(p.get(), 2).toHex(), QByteArray("00000000"));
    // saveAndLoad selects index 11, which exists because the list has these 12 entries.
    QCOMPARE(child<QComboBox>(p.get(), "comboBox_keep_alive")->count(), 12);
    // A new page opens on panel 1, the mode in which the delta editors can be used.
    // mirroredSampling shows that panel 0 disables them.
    QCOMPARE(child<QToolBox>(p.get(), "toolBox_Type_releve")->currentIndex(), 1);
    QVERIFY(child<QDoubleSpinBox>(p.get(), "doubleSpinBox_delta_S1")->isEnabled());
}

void TestPyraxD::rawCodes_data()
{
    QTest::addColumn<double>("celsius");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<double>("readBack");

    QTest::newRow("40.0") << 40.0 << hex("8002") << 40.0;
    QTest::newRow("20.0") << 20.0 << hex("4001") << 20.0;
    // Rounded to the nearest code: 20.1 x 16 = 321.6 gives 322 (20.125, shown 20.1).
    QTest::newRow("20.1") << 20.1 << hex("4201") << 20.125;
    // Negative values also round to the nearest code: -0.1 x 16 is -1.6, which becomes -2, or
    // 0xfffe, sent as fe ff. Read back, -2 / 16 is -0.125.
    QTest::newRow("-0.1") << -0.1 << hex("feff") << -0.125;
    // -55 x 16 is -880, which in 16-bit two's complement is 0xfc90, so the low byte 90 comes
    // first.
    QTest::newRow("-55.0") << -55.0 << hex("90fc") << -55.0;
    QTest::newRow("125.0") << 125.0 << hex("d007") << 125.0;
}

// Takes one temperature through the static conversions, then through the editor of one probe, then
// back in through the other probe's parameter. Thresholds 12 and 20 must therefore share one
// coding.
void TestPyraxD::rawCodes()
{
    QFETCH(double, celsius);
    QFETCH(QByteArray, bytes);
    QFETCH(double, readBack);

    QCOMPARE(ParamBinding::fieldBytes(OrqPyraxD::rawCode(celsius), 2).toHex(), bytes.toHex());
    QCOMPARE(OrqPyraxD::temperature(qint16(ParamBinding::fieldValue(bytes, true))), readBack);

    auto p = page();
    child<QDoubleSpinBox>(p.get(), "doubleSpinBox_Seuil_haut_S1")->setValue(celsius);
    QCOMPARE(writtenData(p.get(), 12).toHex(), bytes.toHex());
    // Read back it shows the value typed.
    auto copy = page();
    // The spin box rounds to its own decimals, so code 322 (20.125) shows as 20.1. Encoding 20.1
    // gives 322 again, which is why the typed value and the bytes both survive.
    load(copy.get(), {OrqParam(20, bytes)});
    QCOMPARE(child<QDoubleSpinBox>(copy.get(), "doubleSpinBox_Seuil_haut_S2")->value(), celsius);
    QCOMPARE(writtenData(copy.get(), 20).toHex(), bytes.toHex());
}

void TestPyraxD::encode_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    // Deltas travel as tenths in one byte: 2.0 becomes 20, or 0x14.
    QTest::newRow("delta 2.0") << "doubleSpinBox_delta_S1" << 2.0 << 16 << hex("14");
    QTest::newRow("delta 0.7") << "doubleSpinBox_delta_S2" << 0.7 << 22 << hex("07");
    QTest::newRow("offset -1.5") << "doubleSpinBox_Offset_S1" << -1.5 << 14 << hex("f1");
    QTest::newRow("offset 0.3") << "doubleSpinBox_Offset_S2" << 0.3 << 21 << hex("03");
    // Sets just the hours. The expected 0x46 is 70 minutes, so the row also relies on the page
    // starting with 10 in the minutes editor. The next row relies on 8 starting hours in the same
    // way: 480 minutes is 0x01e0.
    QTest::newRow("outside 1 h 10") << "spinBox_COV_OutsidePeriodH" << 1.0 << 17 << hex("4600");
    QTest::newRow("inside 8 h") << "spinBox_COV_InsidePeriodM" << 0.0 << 18 << hex("e001");
}

// Sets the value through the Qt property, which serves both spin box classes: the property system
// converts the double to an int for the integer ones.
void TestPyraxD::encode()
{
    QFETCH(QString, widget);
    QFETCH(double, value);
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto p = page();
    child<QWidget>(p.get(), qPrintable(widget))->setProperty("value", value);
    QCOMPARE(writtenData(p.get(), quint8(id)).toHex(), bytes.toHex());
}

void TestPyraxD::periods_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("mins");

    // The hours first: they decide the minutes' minimum.
    QTest::newRow("120 min") << 1 << 120 << "2" << "0";
    QTest::newRow("60 min") << 0 << 60 << "1" << "0";
    // With 0 hours the minutes cannot go below 10, so 5 is displayed as 10. The test still expects
    // the 5 that was read to be written back.
    QTest::newRow("5 min shows the minimum") << 0 << 5 << "0" << "10";
    // A period beyond the comfort editor's 23 h stays whole in the periodical one.
    QTest::newRow("1500 min periodical") << 0 << 1500 << "25" << "0";
    // The whole period is limited, not just the hours: 1500 minutes is 25 h 0, and the editor
    // shows its largest period, 23 h 59, where limiting the hours alone would give 23 h 0.
    QTest::newRow("1500 min comfort") << 1 << 1500 << "23" << "59";
}

void TestPyraxD::periods()
{
    QFETCH(int, mode);
    QFETCH(int, minutes);
    QFETCH(QString, hours);
    QFETCH(QString, mins);

    auto p = page();
    const QByteArray bytes = ParamBinding::fieldBytes(minutes, 2);
    // The mode is loaded together with the period because it decides which of the two editors the
    // period is written from.
    load(p.get(), {OrqParam(10, quint8(mode)), OrqParam(13, bytes)});
    const char *h = mode ? "spinBox_COV_SamplingPeriodH" : "spinBox_PER_SamplingPeriodH";
    const char *m = mode ? "spinBox_COV_SamplingPeriodM" : "spinBox_PER_SamplingPeriodM";
    QCOMPARE(spinText(p.get(), h) + ":" + spinText(p.get(), m), hours + ":" + mins);
    // What the editors cannot show goes back as read.
    QCOMPARE(writtenData(p.get(), 13).toHex(), bytes.toHex());
}

void TestPyraxD::mirroredSampling()
{
    auto p = page();
    auto *perH = child<QSpinBox>(p.get(), "spinBox_PER_SamplingPeriodH");
    auto *covH = child<QSpinBox>(p.get(), "spinBox_COV_SamplingPeriodH");
    auto *perM = child<QSpinBox>(p.get(), "spinBox_PER_SamplingPeriodM");
    auto *covM = child<QSpinBox>(p.get(), "spinBox_COV_SamplingPeriodM");
    // Three hours typed in one editor appear in the other and drop the minimum of the minutes to
    // 0. Without that, the 5 minutes set next would be raised to 10.
    covH->setValue(3);
    QCOMPARE(perH->value(), 3);
    QCOMPARE(perM->minimum(), 0);
    perM->setValue(5);
    QCOMPARE(covM->value(), 5);
    // 100 hours do not fit the comfort editor, which the periodical one does not follow.
    perH->setValue(100);
    QCOMPARE(perH->value(), 100);
    // The comfort hours stop at 23, and that limited value must not flow back, or the 100 hours
    // just typed would be lost.
    QCOMPARE(covH->value(), 23);
    child<QToolBox>(p.get(), "toolBox_Type_releve")->setCurrentIndex(0);
    // The period is taken from the editor of the open panel: 100 x 60 + 5 is 6005 minutes here,
    // and 23 x 60 + 5 is 1385 once panel 1 is open again.
    QCOMPARE(writtenData(p.get(), 13).toHex(), ParamBinding::fieldBytes(100 * 60 + 5, 2).toHex());
    QCOMPARE(writtenData(p.get(), 10).toHex(), QByteArray("00"));
    QVERIFY(!child<QDoubleSpinBox>(p.get(), "doubleSpinBox_delta_S1")->isEnabled());
    child<QToolBox>(p.get(), "toolBox_Type_releve")->setCurrentIndex(1);
    QCOMPARE(writtenData(p.get(), 13).toHex(), ParamBinding::fieldBytes(23 * 60 + 5, 2).toHex());
    // Back at 0 hours the minimum of 10 returns in both editors, which lifts the 5 minutes to 10.
    perH->setValue(0);
    QCOMPARE(covH->value(), 0);
    QCOMPARE(perM->minimum(), 10);
    QCOMPARE(covM->value(), 10);
}

void TestPyraxD::unshownValuesWrittenBack_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("mode 2") << 10 << hex("02");
    QTest::newRow("pairing 2") << 15 << hex("02");
    QTest::newRow("delta 0") << 16 << hex("00");
    QTest::newRow("delta 25.5") << 22 << hex("ff");
    // 0x80 is -128 tenths, the lowest value that a signed byte can hold.
    QTest::newRow("offset -12.8") << 14 << hex("80");
    // 0x0141 is 20.0625, which an editor with one decimal shows as 20.1. Encoding that text would
    // give 0x0142, so the bytes read must be kept until the user edits the value.
    QTest::newRow("threshold 1/16") << 11 << hex("4101");
    QTest::newRow("threshold beyond the spin box") << 12 << hex("ff7f");
    QTest::newRow("outside 5 min") << 17 << hex("0500");
    // 0xffff is 65535 minutes, or 1092 h 15.
    QTest::newRow("inside beyond the editors") << 18 << hex("ffff");
    QTest::newRow("sampling beyond the editors") << 13 << hex("ffff");
}

void TestPyraxD::unshownValuesWrittenBack()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto p = page();
    load(p.get(), {OrqParam(quint8(id), bytes)});
    QCOMPARE(writtenData(p.get(), quint8(id)).toHex(), bytes.toHex());
}

void TestPyraxD::shortValuesIgnored_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("one-byte threshold") << 11 << hex("40");
    QTest::newRow("one-byte sampling") << 13 << hex("78");
    QTest::newRow("empty keep alive") << 3 << QByteArray();
    // This value is too long, not too short: a length other than the expected one is ignored in
    // both directions.
    QTest::newRow("two-byte offset") << 14 << hex("f1ff");
    QTest::newRow("empty mode") << 10 << QByteArray();
}

void TestPyraxD::shortValuesIgnored()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto p = page();
    // Loads known values first, so that a malformed value taken by mistake shows as a difference.
    // The whole written list is compared afterwards, which also catches damage to a neighbouring
    // parameter.
    load(p.get(), {OrqParam(11, hex("4001")), OrqParam(13, hex("7800")), OrqParam(3, hex("06")),
                   OrqParam(14, hex("f1")), OrqParam(10, hex("00"))});
    const QList<OrqParam> before = written(p.get());
    load(p.get(), {OrqParam(quint8(id), bytes)});
    QCOMPARE(written(p.get()), before);
}

void TestPyraxD::pairingForLoRaWAN()
{
    // The temporary page lives until the end of this statement, so its child must not be kept for
    // later. isHidden is asked because the page itself is never shown, which would make isVisible
    // false in both cases.
    QVERIFY(!child<QGroupBox>(page(5).get(), "groupBox_LW_Pairing")->isHidden());
    QVERIFY(child<QGroupBox>(page(3).get(), "groupBox_LW_Pairing")->isHidden());
    auto p = page(5);
    load(p.get(), {OrqParam(15, hex("00"))});
    QVERIFY(child<QRadioButton>(p.get(), "radioButton_ABP")->isChecked());
    QCOMPARE(writtenData(p.get(), 15).toHex(), QByteArray("00"));
}

void TestPyraxD::frenchTexts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    QCoreApplication::installTranslator(&french);
    // Built after the translator is installed, so that the texts set during construction are
    // already French.
    auto p = page();
    QCOMPARE(child<QGroupBox>(p.get(), "groupBox_temperature_S1")->title(),
             QStringLiteral("Configuration des températures"));
    QCOMPARE(child<QToolBox>(p.get(), "toolBox_Type_releve")->itemText(1),
             QStringLiteral("Économie d'énergie"));
    const QList<QString> names = p->paramNames().values();
    // A set drops duplicates, so equal sizes prove that no two parameters share a translated name.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    // The keep-alive code is not the list index: 0x0d selects entry 7 and must come back as 0x0d.
    load(p.get(), {OrqParam(3, hex("0d"))});
    QCOMPARE(child<QComboBox>(p.get(), "comboBox_keep_alive")->currentIndex(), 7);
    QCOMPARE(writtenData(p.get(), 3).toHex(), QByteArray("0d"));
    QCoreApplication::removeTranslator(&french);
}

void TestPyraxD::plugReadEditApply()
{
    fillDevice(dev);
    auto p = plug<OrqPyraxD>(dev);
    QCOMPARE(p->orqType(), 3);
    QCOMPARE(child<QComboBox>(p.get(), "comboBox_keep_alive")->currentText(),
             QStringLiteral("Once every 2 hours"));
    QCOMPARE(child<QToolBox>(p.get(), "toolBox_Type_releve")->currentIndex(), 0);
    QCOMPARE(child<QDoubleSpinBox>(p.get(), "doubleSpinBox_Seuil_bas_S1")->value(), 20.0);
    QCOMPARE(child<QDoubleSpinBox>(p.get(), "doubleSpinBox_Seuil_haut_S1")->value(), 40.0);
    QCOMPARE(child<QDoubleSpinBox>(p.get(), "doubleSpinBox_Offset_S1")->value(), -1.5);
    QCOMPARE(child<QDoubleSpinBox>(p.get(), "doubleSpinBox_delta_S2")->value(), 1.5);
    QCOMPARE(child<QSpinBox>(p.get(), "spinBox_PER_SamplingPeriodH")->value(), 2);
    QCOMPARE(child<QSpinBox>(p.get(), "spinBox_COV_OutsidePeriodH")->value(), 1);
    QCOMPARE(child<QSpinBox>(p.get(), "spinBox_COV_OutsidePeriodM")->value(), 30);
    QCOMPARE(child<QSpinBox>(p.get(), "spinBox_COV_InsidePeriodH")->value(), 8);
    QVERIFY(child<QRadioButton>(p.get(), "radioButton_OTAA")->isChecked());

    child<QDoubleSpinBox>(p.get(), "doubleSpinBox_Seuil_haut_S2")->setValue(30.0);
    // Opening panel 1 changes the mode to 01 and makes the comfort editor the source of the
    // period. Its hours already hold the 2 that was read, so 15 minutes more give 135, or 0x87.
    child<QToolBox>(p.get(), "toolBox_Type_releve")->setCurrentIndex(1);
    child<QSpinBox>(p.get(), "spinBox_COV_SamplingPeriodM")->setValue(15);
    QCOMPARE(p->apply(), 0);
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(dev->param(20).toHex(), QByteArray("e001"));
    QCOMPARE(dev->param(10).toHex(), QByteArray("01"));
    QCOMPARE(dev->param(13).toHex(), QByteArray("8700"));
}

void TestPyraxD::readThenApplyChangesNothing()
{
    fillDevice(dev);
    // These replace three plain fixture values with ones that could be lost on the way through an
    // editor, such as a 5-minute sampling period under the 10-minute minimum.
    dev->setParam(3, hex("09"));
    dev->setParam(13, hex("0500"));
    dev->setParam(16, hex("ff"));
    auto p = plug<OrqPyraxD>(dev);
    const QMap<quint8, QByteArray> before = deviceStore(dev);
    // Drops the writes made so far, so that the check after apply proves that apply itself wrote
    // something. A page that wrote nothing would otherwise pass the comparison below.
    dev->clearWrites();
    QCOMPARE(p->apply(), 0);
    QVERIFY(!dev->writes().isEmpty());
    for (quint8 id : dev->paramIds())
        QCOMPARE(QString::number(id) + ":" + dev->param(id).toHex(),
                 QString::number(id) + ":" + before.value(id).toHex());
}

void TestPyraxD::liveValues_data()
{
    QTest::addColumn<quint8>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("probe1");
    QTest::addColumn<QString>("probe2");
    QTest::addColumn<bool>("probe2Hidden");

    const QString degrees = QString::fromUtf8(" °C");
    // f0 ff is -16, and -16 / 16 is -1. Live values show the full sixteenths, unlike the threshold
    // editors.
    QTest::newRow("two probes") << quint8(1) << hex("4101f0ff") << "20.0625" + degrees
                                << "-1" + degrees << false;
    QTest::newRow("no second probe") << quint8(1) << hex("41010080") << "20.0625" + degrees << "None"
                                     << true;
    QTest::newRow("no first probe") << quint8(1) << hex("00804001") << "None" << "20" + degrees
                                    << false;
    QTest::newRow("short") << quint8(1) << hex("4101") << "N/A" << "N/A" << false;
    QTest::newRow("long") << quint8(1) << hex("4101000000") << "N/A" << "N/A" << false;
    // The payload is well formed, so it is the status alone that makes both labels fall back to
    // N/A.
    QTest::newRow("refused") << quint8(8) << hex("4101f0ff") << "N/A" << "N/A" << false;
}

void TestPyraxD::liveValues()
{
    QFETCH(quint8, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, probe1);
    QFETCH(QString, probe2);
    QFETCH(bool, probe2Hidden);

    fillDevice(dev);
    // Starts with both probes present, so the hidden controls expected in one row come from the
    // answer under test and not from the fixture's absent second probe.
    dev->setLiveValue(20, hex("41014001"));
    auto p = plug<OrqPyraxD>(dev);
    // Installed after the page is plugged, so the connection itself runs on normal answers. The
    // lambda copies the status and the answer.
    dev->setHandler(20, [=](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{status, answer}};
    });
    p->updateValues();
    QCOMPARE(child<QLabel>(p.get(), "label_temperature_S1")->text(), probe1);
    QCOMPARE(child<QLabel>(p.get(), "label_temperature_S2")->text(), probe2);
    // The label of the first sensor belongs to this group too: with a single probe left, both
    // sensor labels go.
    for (const char *name : {"doubleSpinBox_Offset_S2", "doubleSpinBox_Seuil_bas_S2",
                             "doubleSpinBox_Seuil_haut_S2", "doubleSpinBox_delta_S2",
                             "label_Sensor1", "label_Sensor2", "label_temperature_S2"})
        QCOMPARE(child<QWidget>(p.get(), name)->isHidden(), probe2Hidden);
    QVERIFY(p->isLinkOk());
}

void TestPyraxD::saveAndLoad()
{
    fillDevice(dev);
    auto p = plug<OrqPyraxD>(dev);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pyraxd.oqf"));
    QFile file(path);
    QCOMPARE(p->saveToFile(&file), 0);
    compareFile(p.get(), path);
    const QList<OrqParam> saved = written(p.get());
    child<QDoubleSpinBox>(p.get(), "doubleSpinBox_Offset_S2")->setValue(3.0);
    child<QComboBox>(p.get(), "comboBox_keep_alive")->setCurrentIndex(11);
    // Makes sure that the edits changed the written list, since otherwise the comparison after
    // loading would prove nothing.
    QVERIFY(written(p.get()) != saved);
    QFile again(path);
    QVERIFY(p->loadFromFile(&again, false) > 0);
    QCOMPARE(written(p.get()), saved);
    // This page never met the device, so what it writes after loading can only come from the file
    // and its own defaults.
    auto copy = page();
    QFile third(path);
    QVERIFY(copy->loadFromFile(&third, false) > 0);
    QCOMPARE(written(copy.get()), saved);
    QCOMPARE(boxes->count(), 0);
}

void TestPyraxD::gen3Slots_data()
{
    QTest::addColumn<int>("neb");
    QTest::addColumn<bool>("timestamp");
    QTest::addColumn<int>("way"); // the frame size, 0: limits untouched

    QTest::newRow("Sigfox") << 3 << false << 12;
    // The timestamp takes 4 bytes from the frame: 12 becomes 8 for Sigfox, and 36 becomes 32 for
    // LoRaWAN.
    QTest::newRow("Sigfox timestamp") << 11 << true << 8;
    QTest::newRow("LoRaWAN") << 5 << false << 36;
    QTest::newRow("LoRaWAN timestamp") << 5 << true << 32;
    QTest::newRow("XEV untouched") << 14 << true << 0;
}

void TestPyraxD::gen3Slots()
{
    QFETCH(int, neb);
    QFETCH(bool, timestamp);
    QFETCH(int, way);

    const auto made = OrqPage::create<OrqPyraxDGen3>(0, 0, 0x100, quint32(neb));
    OrqPyraxDGen3 &p = *made;
    auto *logging = child<WdgDataLoggingCfg>(&p, "widgetDataLoggingCfg");
    const QList<quint32> none;
    QCOMPARE(logging->wayBytes(), none);
    auto *offset1 = child<QWidget>(&p, "doubleSpinBox_sensor1Offset");
    QVERIFY(!offset1->isEnabled());
    child<QCheckBox>(&p, "sensor1Enabled")->setChecked(true);
    QVERIFY(offset1->isEnabled());
    child<QCheckBox>(&p, "sensor2Enabled")->setChecked(true);
    // Each ticked probe adds one logged way of 2 bytes, and unticking takes its way out again.
    QCOMPARE(logging->wayBytes(), (QList<quint32>{2, 2}));
    child<QCheckBox>(&p, "sensor1Enabled")->setChecked(false);
    QCOMPARE(logging->wayBytes(), QList<quint32>{2});
    QVERIFY(!offset1->isEnabled());

    auto *combo = child<QComboBox>(&p, "comboBox_Timestamp");
    combo->setCurrentIndex(timestamp ? 1 : 0);
    // Called directly because a combo box emits its activated signal on a user's choice, not on
    // setCurrentIndex.
    p.onTimestampActivated(combo->currentText());
    // Removes the way left by the second probe, so that the sizes below depend on the ways added
    // here.
    logging->wayClear();
    child<QSpinBox>(&p, "spinBox_DepthHistoric")->setValue(1);
    if (way == 0) {
        // No limits set: nothing fits a frame.
        logging->wayAdd(1);
        QCOMPARE(logging->frameCount(1, 1), 0);
        return;
    }
    // A frame carries one byte per frame and one per way beside the samples.
    logging->wayAdd(quint32(way - 2));
    // For a 12-byte frame the way has 10 bytes, and 10 + 1 + 1 fills the frame exactly. One more
    // byte no longer fits.
    QCOMPARE(logging->frameCount(1, 1), 1);
    logging->wayAdd(quint32(way - 1));
    QCOMPARE(logging->frameCount(1, 1), 0);
}

// Supplies main with an application object, which widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestPyraxD)
#include "tst_pyraxd.moc"
