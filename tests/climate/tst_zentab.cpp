/*
 * Qt Test suite that checks a sensor's configuration page, alone and against an emulated device.
 * The offline tests load parameter records into a page or set its widgets, then compare the bytes
 * the page would write. The device tests fill the emulated device first, plug a page into it so
 * that the page reads it, then edit, apply, refresh or save and compare the outcome. The emulated
 * device and the message box helper are made anew for every test row, so neither carries state
 * over. Numbers in the parameter and live value strings are little-endian: "39300000" is 0x3039,
 * or 12345.
 */
#include <QtTest>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

#include "pages/climate/BrightnessThreshold.h"
#include "pages/climate/OrqZENTAB.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "widgets/WdgThresholdCfg.h"

// The temperature, humidity and brightness page: its parameters, the packed brightness
// values, the calibration and live values, and the page against an emulated device.
class TestZENTAB : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after each test function, and again for each data
    // row, even when the row failed.
    void init();
    void cleanup();

    void registry();
    // Qt Test pairs a slot with its rows by name: pack_data() fills the table and pack() runs once
    // per row. Renaming one without the other breaks the pair.
    void pack_data();
    void pack();
    void everyWordReadsBackTheSame();
    void brightnessThreshold();
    void typedLimitShownAsWritten_data();
    void typedLimitShownAsWritten();
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void unshownValuesWrittenBack_data();
    void unshownValuesWrittenBack();
    void brightnessPanelApart();
    void frenchTexts();

    void plugReadEditApply();
    void readThenApplyChangesNothing();
    void liveValues_data();
    void liveValues();
    void saveAndLoad();

private:
    // Owned by the fixture: created in init(), deleted in cleanup(), so valid only while a test
    // runs.
    EmulatedDevice *dev = nullptr;
    // Tests that must finish without a message box compare its count() with 0.
    ModalHelper *boxes = nullptr;
};

namespace {

using PageKit::child;
using PageKit::hex;
using PageKit::load;
using PageKit::written;
using PageKit::writtenData;
using PageKit::writtenIds;

// A page with no device behind it. The values 35, 0x100 and 14 are the ones fillDevice() gives the
// emulated device, so both kinds of test work on the same page variant.
std::unique_ptr<OrqZENTAB> offline()
{
    return OrqPage::create<OrqZENTAB>(35, 0, 0x100, 14);
}

// Buffered parameters take the three-argument constructor with a trailing 0, the others the
// two-argument one. Asking the page which kind an id is lets one data table mix both, such as 30
// (buffered) and 32 (not).
OrqParam param(OrqZENTAB *page, quint8 id, const QByteArray &bytes)
{
    return page->isParamBuffered(id) ? OrqParam(id, bytes, 0) : OrqParam(id, bytes);
}

// Must run before plug(), because the page takes its first parameters and live values from what is
// set here. The third argument is true for 13 and 30, which registry() expects to be buffered, and
// left out for 31 and 32, which it expects not to be.
void fillDevice(EmulatedDevice *dev)
{
    dev->setIdentity(35, 0x100, 14, 0x0102, hex("0102030405060708"));
    dev->setParam(3, hex("06"));
    dev->setParam(4, hex("00"), true);
    dev->setParam(5, hex("01"));
    dev->setParam(11, hex("00"));
    dev->setParam(13, hex("020f"), true);
    dev->setParam(14, hex("01"));
    dev->setParam(20, hex("003c00"), true);
    dev->setParam(22, hex("b80be80364000200"), true);
    dev->setParam(23, hex("701720032c01050a"), true);
    dev->setParam(24, hex("ceff"));
    dev->setParam(25, hex("e903"));
    dev->setParam(27, hex("0a00"));
    dev->setParam(28, hex("f401"));
    dev->setParam(29, hex("1e00"));
    // 1000.00, 40.96 and 1.00 lux; 3 min; fast period 5.
    dev->setParam(30, hex("355c0018640003" "05"), true);
    // 0x3039 is 12345 hundredths, an offset of 123.45 lux.
    dev->setParam(31, hex("39300000"));
    // 0x05DC is 1500 thousandths, a coefficient of 1.5.
    dev->setParam(32, hex("dc05"));
    // Live values have their own numbering, apart from the parameters: 20 here is the temperature
    // and does not touch parameter 20. 0x0960 is 2400, shown as 24.0 °C; 0x1388 is 5000, shown as
    // 50 %RH; 0x0001E240 is 123456, or 1234.56 lux.
    dev->setLiveValue(20, hex("6009"));
    dev->setLiveValue(21, hex("8813"));
    dev->setLiveValue(24, hex("40e20100"));
}

std::unique_ptr<OrqZENTAB> plug(EmulatedDevice *dev)
{
    return PageKit::plug<OrqZENTAB>(dev);
}

} // namespace

void TestZENTAB::init()
{
    dev = new EmulatedDevice('u');
    boxes = new ModalHelper;
}

void TestZENTAB::cleanup()
{
    // Pages are locals of the test functions, so they are already destroyed when the device they
    // were plugged into is deleted here.
    delete boxes;
    delete dev;
}

void TestZENTAB::registry()
{
    auto page = offline();
    QList<int> ids;
    for (quint8 id : page->paramNames().keys())
        ids << id;
    QCOMPARE(ids, (QList<int>{3, 4, 5, 11, 13, 14, 20, 22, 23, 24, 25, 27, 28, 29, 30, 31, 32}));
    // The order counts as well as the content: 5 follows 25, and 14 comes before 13. Parameter 27
    // has a name but is not among the written ones.
    QCOMPARE(writtenIds(page.get()),
             (QList<int>{3, 4, 11, 20, 22, 23, 24, 25, 5, 28, 29, 14, 13, 30, 31, 32}));
    QCOMPARE(page->paramName(30), QStringLiteral("Brightness threshold"));
    QCOMPARE(page->paramName(31), QStringLiteral("Brightness Offset"));
    QCOMPARE(page->paramErrorText(31), QStringLiteral("Bad Brightness offset configuration"));
    QCOMPARE(page->paramName(32), QStringLiteral("Brightness coefficient"));
    QVERIFY(page->isParamBuffered(30) && page->isParamBuffered(13) && !page->isParamBuffered(31)
            && !page->isParamBuffered(32));

    // isHidden() rather than isVisible(): the page is never shown here, so isVisible() would be
    // false for its other widgets too.
    QVERIFY(child<QGroupBox>(page.get(), "vibration_groupBox")->isHidden());
    QCOMPARE(child<QLabel>(page.get(), "label_Sensor")->text(),
             QStringLiteral("Temperature, humidity  and brightness sensor"));
    auto *modes = child<QComboBox>(page.get(), "comboBoxRadioMode");
    QCOMPARE(modes->findText(QStringLiteral("LTEM / NB-IOT")), -1);
    QVERIFY(modes->findText(QStringLiteral("LoRaWAN")) >= 0);
}

// ---- Packed brightness values ---------------------------------------------------------

void TestZENTAB::pack_data()
{
    // A word holds a 12-bit mantissa in its low bits and an exponent k in its top four; its value
    // is mantissa << k, in hundredths of a lux. For example 0x5C35 is 3125 << 5 = 100000, or 1000
    // lux.
    QTest::addColumn<qint64>("hundredths");
    QTest::addColumn<int>("word");
    QTest::addColumn<qint64>("readBack");

    QTest::newRow("0") << qint64(0) << 0x0000 << qint64(0);
    QTest::newRow("0.29 lux") << qint64(29) << 0x001D << qint64(29);
    QTest::newRow("40.95 lux, k 0") << qint64(4095) << 0x0FFF << qint64(4095);
    // 4095 is the last value that fits with k 0. From 4096 on the mantissa is kept between 0x800
    // and 0xFFF, so 4096 is 0x800 << 1.
    QTest::newRow("40.96 lux, k 1") << qint64(4096) << 0x1800 << qint64(4096);
    // The nearest word, halves up.
    QTest::newRow("50.01 lux, half a unit") << qint64(5001) << 0x19C5 << qint64(5002);
    // 40010 / 16 is 2500.6, rounded to 2501 (0x9C5), which reads back as 2501 * 16 = 40016.
    QTest::newRow("400.1 lux, k 4") << qint64(40010) << 0x49C5 << qint64(40016);
    QTest::newRow("1234.5 lux, k 5") << qint64(123450) << 0x5F12 << qint64(123456);
    // The step grows with k: at k 11 neighbouring words are 2048 hundredths, about 20 lux, apart,
    // so 80000.1 lux reads back as 79994.88.
    QTest::newRow("80000.1 lux, k 11") << qint64(8000010) << 0xBF42 << qint64(7999488);
    // Just past a mantissa's end the largest word of the smaller exponent is nearer.
    QTest::newRow("32761, nearer k 3's last") << qint64(32761) << 0x3FFF << qint64(32760);
    // Between k 3's last value, 32760, and k 4's first, 32768, the distance decides: 32765 is 5
    // from one and 3 from the other, so it goes up, while 32761 goes down.
    QTest::newRow("32765, nearer k 4's first") << qint64(32765) << 0x4800 << qint64(32768);
    QTest::newRow("1000 lux") << qint64(100000) << 0x5C35 << qint64(100000);
    QTest::newRow("83865.6 lux, k 11") << qint64(8386560) << 0xBFFF << qint64(8386560);
    // One above k 11's last value but 2047 below k 12's first, 8388608, so it stays at 0xBFFF.
    QTest::newRow("just above k 11") << qint64(8386561) << 0xBFFF << qint64(8386560);
    QTest::newRow("above k 11") << qint64(8390000) << 0xC800 << qint64(8388608);
    QTest::newRow("largest word") << (qint64(0xFFF) << 15) << 0xFFFF << (qint64(0xFFF) << 15);
    // Values too large for k 15 saturate at the largest word instead of wrapping round.
    QTest::newRow("beyond every word") << (qint64(0xFFF) << 16) << 0xFFFF << (qint64(0xFFF) << 15);
    // The words have no sign, so a negative value becomes 0.
    QTest::newRow("negative") << qint64(-5) << 0x0000 << qint64(0);
}

void TestZENTAB::pack()
{
    QFETCH(qint64, hundredths);
    QFETCH(int, word);
    QFETCH(qint64, readBack);

    QCOMPARE(int(BrightnessThreshold::pack(hundredths)), word);
    // Unpacks the expected word, not the result of pack(), so each direction is checked on its
    // own.
    QCOMPARE(BrightnessThreshold::unpack(quint16(word)), readBack);
}

void TestZENTAB::everyWordReadsBackTheSame()
{
    // Reading a device value and writing it back never moves it, whatever its word.
    for (int w = 0; w <= 0xFFFF; ++w) {
        // The loop counter is an int because a quint16 could never exceed 0xFFFF and the loop
        // would not end. Values are compared rather than words, since several words can mean the
        // same value: 0x1001 and 0x0002 are both 2.
        const qint64 v = BrightnessThreshold::unpack(quint16(w));
        if (BrightnessThreshold::unpack(BrightnessThreshold::pack(v)) != v)
            QFAIL(qPrintable(QString::number(w, 16)));
    }
}

void TestZENTAB::brightnessThreshold()
{
    auto page = offline();
    // The record is eight bytes: high limit, low limit and hysteresis as packed words, then one
    // byte for the duration and one for the fast period.
    auto *lux = child<WdgThresholdCfg>(page.get(), "wThresholdLux");

    // 83865.6, 40.96 and 0.29 lux, 4 min, fast period 7: shown, then written back whole
    // although the panel shows one decimal.
    const QByteArray record = hex("ffbf0018" "1d00" "0407");
    load(page.get(), {OrqParam(30, record, 0)});
    QCOMPARE(lux->high(), 83865.6);
    // The getter returns the value as read, not the 41.0 that one decimal would show.
    QCOMPARE(lux->low(), 40.96);
    QCOMPARE(lux->hysteresis(), 0.29);
    QCOMPARE(lux->duration(), 4);
    QCOMPARE(lux->fastSampling(), 7);
    QCOMPARE(writtenData(page.get(), 30).toHex(), record.toHex());

    // Edited limits are packed.
    lux->setLow(100.0);
    // 1000 lux packs to 0x5C35, 100 lux to 0x29C4 (2500 << 2) and 5 lux to 0x01F4 (500 << 0).
    // Duration and fast period were not edited and keep their 04 and 07.
    lux->setHigh(1000.0);
    lux->setHysteresis(5.0);
    QCOMPARE(writtenData(page.get(), 30).toHex(), QByteArray("355c" "c429" "f401" "0407"));

    // A record of another size leaves the panel as it was.
    load(page.get(), {OrqParam(30, hex("ffbf00181d0004"), 0)});
    // The rejected record has seven bytes, so the edited values above must still be there.
    QCOMPARE(writtenData(page.get(), 30).toHex(), QByteArray("355c" "c429" "f401" "0407"));
    // A complete record is refused as well when its id, 30, is not the 22 passed first.
    QCOMPARE(BrightnessThreshold::decode(22, OrqParam(30, record, 0), lux), -1);

    // Byte 7 at 0 unchecks the fast transmission.
    load(page.get(), {OrqParam(30, hex("355c1027f4010400"), 0)});
    QCOMPARE(lux->fastSampling(), 0);
}

// A limit typed between two words that the record holds: once the edit ends the box
// shows what is written, and a page that reads the record shows the same.
void TestZENTAB::typedLimitShownAsWritten_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("record");

    // 1234.5 lux packs to 0x5F12, which means 1234.56, and the box rounds that to 1234.6.
    QTest::newRow("high 1234.5") << "doubleSpinBox_HighThreshold" << "1234.5" << "1234.6"
                                 << hex("125f" "0000" "0000" "0100");
    QTest::newRow("high 400.1") << "doubleSpinBox_HighThreshold" << "400.1" << "400.2"
                                << hex("c549" "0000" "0000" "0100");
    QTest::newRow("high 80000.1") << "doubleSpinBox_HighThreshold" << "80000.1" << "79994.9"
                                  << hex("42bf" "0000" "0000" "0100");
    QTest::newRow("high at its maximum") << "doubleSpinBox_HighThreshold" << "83865.6" << "83865.6"
                                         << hex("ffbf" "0000" "0000" "0100");
    // 10010 / 4 is 2502.5, halved up to 2503 (0x9C7), which means 100.12 lux. At one decimal that
    // still reads 100.1, so the text stays as typed although the written value differs.
    QTest::newRow("high 100.1, within the decimals") << "doubleSpinBox_HighThreshold" << "100.1" << "100.1"
                                                     << hex("c729" "0000" "0000" "0100");
}

void TestZENTAB::typedLimitShownAsWritten()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QByteArray, record);

    auto page = offline();
    auto *lux = child<WdgThresholdCfg>(page.get(), "wThresholdLux");
    // Threshold on, limits apart, hysteresis at its least.
    load(page.get(), {OrqParam(30, hex("0000" "0000" "0000" "0100"), 0)});
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    auto *spin = lux->findChild<QDoubleSpinBox *>(box);
    QVERIFY(spin);
    spin->setFocus(Qt::OtherFocusReason);
    // Selects the old text so that the typed digits replace it instead of being added to it.
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, typed);
    // Return ends the edit; that is when the box takes the packed value. Checked earlier, it would
    // still show the text as typed.
    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(spin->cleanText(), shown);
    const QByteArray written = writtenData(page.get(), 30);
    QCOMPARE(written.toHex(), record.toHex());

    // A second page knows nothing of what was typed, so it can only show what the record holds.
    auto fresh = offline();
    load(fresh.get(), {OrqParam(30, written, 0)});
    QCOMPARE(child<WdgThresholdCfg>(fresh.get(), "wThresholdLux")->findChild<QDoubleSpinBox *>(box)->cleanText(),
             shown);
}

// ---- Calibration ----------------------------------------------------------------------

void TestZENTAB::encode_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("lux offset 123.45") << "doubleSpinBox_luxOffset" << 123.45 << 31 << hex("39300000");
    // 0.29 * 100 is slightly below 29 in floating point. Cutting the fraction off would write 28
    // (1c); the expected 1d requires rounding.
    QTest::newRow("lux offset 0.29") << "doubleSpinBox_luxOffset" << 0.29 << 31 << hex("1d000000");
    QTest::newRow("lux offset maximum") << "doubleSpinBox_luxOffset" << 83865.0 << 31 << hex("c4f77f00");
    QTest::newRow("lux coefficient 1.15") << "doubleSpinBox_luxCoef" << 1.15 << 32 << hex("7e04");
    // The 16-bit field ends at 65.535: the spin box stops at 65.53.
    QTest::newRow("lux coefficient 100") << "doubleSpinBox_luxCoef" << 100.0 << 32 << hex("faff");
}

void TestZENTAB::encode()
{
    QFETCH(QString, widget);
    QFETCH(double, value);
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto page = offline();
    child<QDoubleSpinBox>(page.get(), qPrintable(widget))->setValue(value);
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), bytes.toHex());
}

void TestZENTAB::decode_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<double>("value");

    QTest::newRow("lux offset") << 31 << hex("39300000") << "doubleSpinBox_luxOffset" << 123.45;
    // 0x00FFFFFF is 16777215 hundredths. A device value beyond the 83865 maximum in encode_data()
    // must be shown as it is, not clamped.
    QTest::newRow("lux offset above range") << 31 << hex("ffffff00") << "doubleSpinBox_luxOffset" << 167772.15;
    QTest::newRow("lux coefficient") << 32 << hex("dc05") << "doubleSpinBox_luxCoef" << 1.5;
    // 0x03E9 is 1001 thousandths; the box has two decimals, so 1.001 shows as 1.0.
    QTest::newRow("lux coefficient thousandths") << 32 << hex("e903") << "doubleSpinBox_luxCoef" << 1.0;
}

void TestZENTAB::decode()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, widget);
    QFETCH(double, value);

    auto page = offline();
    load(page.get(), {param(page.get(), quint8(id), bytes)});
    // Looks the widget up as a plain QObject and reads its "value" property, so the rows are not
    // tied to one spin box class.
    QObject *w = page->findChild<QObject *>(widget);
    QVERIFY(w);
    QCOMPARE(w->property("value").toDouble(), value);
}

void TestZENTAB::unshownValuesWrittenBack_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    // Coefficients that two decimals cannot show.
    QTest::newRow("lux coefficient thousandths") << 32 << hex("e903");
    // Taken from the box, 65535 would come back as 65530, and 1001 in the row above as 1000. The
    // page therefore has to keep the value it read until the user edits it.
    QTest::newRow("lux coefficient top of the field") << 32 << hex("ffff");
    // Duration 0 turns the threshold off, yet the limits and the hysteresis must still be written
    // back rather than cleared.
    QTest::newRow("brightness threshold off") << 30 << hex("355c0018640000" "00");
}

void TestZENTAB::unshownValuesWrittenBack()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto page = offline();
    load(page.get(), {param(page.get(), quint8(id), bytes)});
    // Nothing is edited between load and write, so the bytes must match exactly.
    QCOMPARE(writtenData(page.get(), quint8(id)).toHex(), bytes.toHex());
}

void TestZENTAB::brightnessPanelApart()
{
    auto page = offline();
    auto fast = [&](const char *panel) {
        auto *spin = child<WdgThresholdCfg>(page.get(), panel)
                         ->findChild<QSpinBox *>(QStringLiteral("spinBox_FastSampling"));
        // QVERIFY returns without a value and cannot be used in a lambda that returns a pointer,
        // so a missing spin box aborts the run.
        if (!spin)
            qFatal("no fast period in %s", panel);
        return spin;
    };
    // Read before the statement period changes, to compare with afterwards.
    const int luxMax = fast("wThresholdLux")->maximum();

    // The temperature and humidity panels share their fast period and follow the
    // statement period; the brightness panel keeps its own.
    child<QSpinBox>(page.get(), "spinBox_StatemenPeriodH")->setValue(2);
    child<QSpinBox>(page.get(), "spinBox_StatemenPeriodM")->setValue(0);
    // 2 h and 0 min make 120 minutes, the longest fast period that still fits in the statement
    // period.
    QCOMPARE(fast("wThresholdTemp")->maximum(), 120);
    QCOMPARE(fast("wThresholdHum")->maximum(), 120);
    QCOMPARE(fast("wThresholdLux")->maximum(), luxMax);

    fast("wThresholdLux")->setValue(7);
    fast("wThresholdTemp")->setValue(15);
    // Only the temperature panel was set to 15; the humidity panel has to follow while brightness
    // stays at 7.
    QCOMPARE(fast("wThresholdHum")->value(), 15);
    QCOMPARE(fast("wThresholdLux")->value(), 7);
}

void TestZENTAB::frenchTexts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    // Installed before the page is built, so that texts set during construction are already looked
    // up in French.
    QCoreApplication::installTranslator(&french);
    auto page = offline();
    QCOMPARE(child<QLabel>(page.get(), "label_Sensor")->text(),
             QString::fromUtf8("Capteur de température, d'humidité et de luminosité"));
    QCOMPARE(child<QGroupBox>(page.get(), "gridGroupBox")->title(),
             QString::fromUtf8("Étalonnage de la luminosité"));
    QCOMPARE(page->paramName(30), QString::fromUtf8("Seuil de luminosité"));
    QCOMPARE(page->paramName(22), QString::fromUtf8("Seuil de température"));
    // Removed again so that later tests, which compare English texts, are not affected.
    QCoreApplication::removeTranslator(&french);
}

// ---- Against the emulated device ------------------------------------------------------

void TestZENTAB::plugReadEditApply()
{
    // The device must be filled before plug(), which already reads the parameters and live values
    // checked below.
    fillDevice(dev);
    auto page = plug(dev);
    QCOMPARE(page->orqType(), 35);
    QCOMPARE(child<QLabel>(page.get(), "label_lastTemp")->text(), QString::fromUtf8("24.0 °C"));
    QCOMPARE(child<QLabel>(page.get(), "label_lastHum")->text(), QStringLiteral("50 %RH"));
    // 1234.56 lux is shown with four significant digits, hence 1235.
    QCOMPARE(child<QLabel>(page.get(), "label_lastLux")->text(), QStringLiteral("1235 Lux"));

    auto *lux = child<WdgThresholdCfg>(page.get(), "wThresholdLux");
    QCOMPARE(lux->high(), 1000.0);
    QCOMPARE(lux->low(), 40.96);
    QCOMPARE(lux->duration(), 3);
    QCOMPARE(lux->fastSampling(), 5);
    QCOMPARE(child<QDoubleSpinBox>(page.get(), "doubleSpinBox_luxOffset")->value(), 123.45);
    QCOMPARE(child<QDoubleSpinBox>(page.get(), "doubleSpinBox_luxCoef")->value(), 1.5);
    QCOMPARE(child<QSpinBox>(page.get(), "spinBox_repeatNb")->value(), 2);

    child<QDoubleSpinBox>(page.get(), "doubleSpinBox_luxOffset")->setValue(0.29);
    child<QDoubleSpinBox>(page.get(), "doubleSpinBox_luxCoef")->setValue(2.25);
    lux->setHigh(500.0);
    QCOMPARE(page->apply(), 0);
    QCOMPARE(boxes->count(), 0);
    // 0.29 lux is 29 (0x1D), 2.25 is 2250 (0x08CA), and 500 lux packs to 3125 << 4, or 0x4C35.
    // Only the first two bytes of parameter 30 are compared, as they hold the edited high limit.
    QCOMPARE(dev->param(31).toHex(), QByteArray("1d000000"));
    QCOMPARE(dev->param(32).toHex(), QByteArray("ca08"));
    QCOMPARE(dev->param(30).left(2).toHex(), QByteArray("354c"));
    QCOMPARE(dev->restartCount(), 0);
}

void TestZENTAB::readThenApplyChangesNothing()
{
    fillDevice(dev);
    // Replaces two values with ones the widgets cannot show in full: a coefficient of 1.001, and
    // limits and hysteresis with more than one decimal. A page that wrote back what it displays
    // would change them.
    dev->setParam(32, hex("e903"));
    dev->setParam(30, hex("ffbf00181d000407"), true);
    auto page = plug(dev);
    QMap<quint8, QByteArray> before;
    for (quint8 id : dev->paramIds())
        before[id] = dev->param(id);
    // Cleared after the plug, so that the writes checked below come from apply() alone.
    dev->clearWrites();
    QCOMPARE(page->apply(), 0);
    // Without this check the comparison would also pass if apply() had written nothing.
    QVERIFY(!dev->writes().isEmpty());
    for (quint8 id : dev->paramIds())
        QCOMPARE(QString::number(id) + ":" + dev->param(id).toHex(),
                 QString::number(id) + ":" + before.value(id).toHex());
    QCOMPARE(dev->restartCount(), 0);
}

void TestZENTAB::liveValues_data()
{
    QTest::addColumn<quint8>("status");
    QTest::addColumn<QByteArray>("temperature");
    QTest::addColumn<QByteArray>("humidity");
    QTest::addColumn<QByteArray>("brightness");
    QTest::addColumn<QString>("tempText");
    QTest::addColumn<QString>("humText");
    QTest::addColumn<QString>("luxText");

    const QString degrees = QString::fromUtf8(" °C");
    QTest::newRow("values") << quint8(1) << hex("6009") << hex("8813") << hex("40e20100")
                            << "24.0" + degrees << "50 %RH" << "1235 Lux";
    // The value 0xFFFF means no measurement even though the field has four bytes. The next row,
    // 0x10000, is one higher and is an ordinary 655.36 lux.
    QTest::newRow("0xFFFF lux invalid") << quint8(1) << hex("6009") << hex("8813") << hex("ffff0000")
                                        << "24.0" + degrees << "50 %RH" << "N/A";
    QTest::newRow("65536 lux hundredths") << quint8(1) << hex("6009") << hex("8813")
                                          << hex("00000100") << "24.0" + degrees << "50 %RH"
                                          << "655.4 Lux";
    // 0x12D687 is 1234567, or 12345.67 lux. Four significant digits cannot hold its five integer
    // digits, so the text switches to exponent form.
    QTest::newRow("exponent form") << quint8(1) << hex("6009") << hex("8813") << hex("87d61200")
                                   << "24.0" + degrees << "50 %RH" << "1.235e+04 Lux";
    // 0x8000 marks an invalid temperature. Only that label turns to N/A; the other two are judged
    // separately.
    QTest::newRow("invalid temperature") << quint8(1) << hex("0080") << hex("8813") << hex("0a000000")
                                         << "N/A" << "50 %RH" << "0.1 Lux";
    // Brightness needs all four bytes; an answer of three or two shows N/A instead of a number
    // made from part of it.
    QTest::newRow("short brightness") << quint8(1) << hex("6009") << hex("8813") << hex("40e201")
                                      << "24.0" + degrees << "50 %RH" << "N/A";
    QTest::newRow("two-byte brightness") << quint8(1) << hex("6009") << hex("8813") << hex("40e2")
                                         << "24.0" + degrees << "50 %RH" << "N/A";
    // The payloads are valid, but with status 2 none of them may be shown.
    QTest::newRow("more follows") << quint8(2) << hex("6009") << hex("8813") << hex("40e20100")
                                  << "N/A" << "N/A" << "N/A";
}

void TestZENTAB::liveValues()
{
    QFETCH(quint8, status);
    QFETCH(QByteArray, temperature);
    QFETCH(QByteArray, humidity);
    QFETCH(QByteArray, brightness);
    QFETCH(QString, tempText);
    QFETCH(QString, humText);
    QFETCH(QString, luxText);

    fillDevice(dev);
    // Plugged before the handlers are set, so the labels already hold the values of fillDevice().
    // A row expecting N/A thus also proves that the old text is replaced.
    auto page = plug(dev);
    const QMap<quint8, QByteArray> answers = {{20, temperature}, {21, humidity}, {24, brightness}};
    for (quint8 command : answers.keys()) {
        const QByteArray payload = answers.value(command);
        // Captures by copy, because the handler runs later, in updateValues(), when this
        // iteration's payload no longer exists.
        dev->setHandler(command, [=](const DeviceEmulator::Request &) {
            return QList<DeviceEmulator::Frame>{{status, payload}};
        });
    }
    page->updateValues();
    QCOMPARE(child<QLabel>(page.get(), "label_lastTemp")->text(), tempText);
    QCOMPARE(child<QLabel>(page.get(), "label_lastHum")->text(), humText);
    QCOMPARE(child<QLabel>(page.get(), "label_lastLux")->text(), luxText);
    // Invalid or incomplete answers must not make the page treat the link as lost.
    QVERIFY(page->isLinkOk());
}

void TestZENTAB::saveAndLoad()
{
    fillDevice(dev);
    auto page = plug(dev);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("zentab.oqf"));
    QFile file(path);
    // The file is handed over unopened. Each save or load gets its own QFile on the same path, so
    // no open state or position carries over.
    QCOMPARE(page->saveToFile(&file), 0);
    const QList<OrqParam> saved = written(page.get());

    child<QDoubleSpinBox>(page.get(), "doubleSpinBox_luxOffset")->setValue(7.5);
    child<WdgThresholdCfg>(page.get(), "wThresholdLux")->setHigh(2000.0);
    // Makes sure the edits really changed what would be written; otherwise the comparison after
    // loading would prove nothing.
    QVERIFY(written(page.get()) != saved);
    QFile again(path);
    // loadFromFile() returns the number of parameters loaded, which must equal the number saved.
    QCOMPARE(page->loadFromFile(&again, false), saved.size());
    QCOMPARE(written(page.get()), saved);

    // A page that never met the device can only get these values from the file, so this shows that
    // the file is complete.
    auto copy = offline();
    QFile third(path);
    QCOMPARE(copy->loadFromFile(&third, false), saved.size());
    QCOMPARE(written(copy.get()), saved);
    QCOMPARE(boxes->count(), 0);
}

// Supplies main() with the application object that the widgets need. The moc include after it is
// required because a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestZENTAB)
#include "tst_zentab.moc"
