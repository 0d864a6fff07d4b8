#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

#include <memory>

#include "catalogue/OrqFactory.h"
#include "device/OrqObject.h"
#include "pages/probe/OrqBaryx.h"
#include "pages/probe/OrqPyraxP.h"
#include "support/EmulatedDevice.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "support/SettingsSandbox.h"
#include "widgets/WdgThresholdCfg.h"

using namespace PageKit;

// Records the sensor pages share beside their own: the fast transmission period of
// their threshold panels, the repeat of unacknowledged alarms and the radio
// technology that decides which of them a page writes.
class TestSensorRecords : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void fastPeriodsReadStayApart_data();
    void fastPeriodsReadStayApart();
    void repeatRecordIsTwoBytes_data();
    void repeatRecordIsTwoBytes();
    void technologyReadDecidesTheRepeat_data();
    void technologyReadDecidesTheRepeat();
    void coldRoomKeepsTheRepeatRead();
    void sigfoxOfferedByRevision_data();
    void sigfoxOfferedByRevision();
    void sensorBoxMovesItsBitOnly_data();
    void sensorBoxMovesItsBitOnly();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

std::unique_ptr<OrqObject> offlinePage(int orqType, int rev, int neb)
{
    return std::unique_ptr<OrqObject>(
        createOfflinePage(nullptr, quint32(orqType), 0, quint32(rev), quint32(neb)));
}

QMap<quint8, OrqParam> byId(const QList<OrqParam> &params)
{
    QMap<quint8, OrqParam> m;
    for (const OrqParam &p : params)
        m[p.param()] = p;
    return m;
}

// The page's cases: model, revision, radio module.
void pageColumns()
{
    QTest::addColumn<int>("orqType");
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
}

} // namespace

void TestSensorRecords::initTestCase()
{
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestSensorRecords::cleanupTestCase()
{
    boxes.reset();
    settings.reset();
}

// ---- Fast transmission period ------------------------------------------------------------

void TestSensorRecords::fastPeriodsReadStayApart_data()
{
    pageColumns();
    // Threshold records of the page, the first one's panel, and the records whose
    // period follows when the user edits that panel's.
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QString>("firstPanel");
    QTest::addColumn<QList<int>>("followers");
    // A data-logging record read beside them; empty: the page's own.
    QTest::addColumn<QByteArray>("logging");

    struct PageCase
    {
        const char *name;
        int orqType;
        int rev;
        int neb;
        QList<int> ids;
        const char *firstPanel; // empty: the page shows its panels by the sensors present
        QList<int> followers;
    };
    const PageCase pages[] = {
        {"18 resistance probe", 18, 0x110, 14, {21, 22}, "wThreshold1", {22}},
        {"18 resistance probe 1.0.1", 18, 0x101, 5, {21, 22}, "wThreshold1", {22}},
        {"21 cold room", 21, 0x210, 14, {21, 22, 23, 24}, "wThresholdTemp1", {22, 23, 24}},
        {"22 air quality", 22, 0x200, 14, {22, 23, 26, 30}, "wThresholdTemp", {23, 26, 30}},
        {"25 temperature humidity", 25, 0x230, 14, {22, 23}, "wThresholdTemp", {23}},
        {"25 temperature humidity 1.0.7", 25, 0x107, 5, {22, 23}, "wThresholdTemp", {23}},
        {"26 pressure", 26, 0x110, 14, {21, 22, 30}, "wThreshold_temperature1", {22, 30}},
        {"29 gauge", 29, 0x200, 14, {21, 22}, "wThresholdPourcentage", {22}},
        {"32 multi-input", 32, 0x110, 14, {21, 22, 36, 37, 38, 39}, "", {}},
        {"34 temperature", 34, 0x100, 14, {22, 23}, "wThresholdTempPullUp", {23}},
        {"39 presence", 39, 0x100, 14, {22, 23}, "wThresholdTemp", {23}},
        {"40 pilot wire", 40, 0x100, 14, {22, 23}, "wThresholdTemp", {23}},
    };
    for (const PageCase &p : pages) {
        // With the page's statement period, and with one of 2 minutes, below the fast
        // periods, read with them.
        for (const QByteArray &logging : {QByteArray(), hex("000200")}) {
            QTest::newRow(qPrintable(QStringLiteral("%1%2").arg(
                p.name, logging.isEmpty() ? QString() : QStringLiteral(", 2-minute statement"))))
                << p.orqType << p.rev << p.neb << p.ids << QString::fromLatin1(p.firstPanel)
                << p.followers << logging;
        }
    }
}

// Each threshold read keeps its own fast period, over read and apply cycles; the
// period is shared only when the user edits one.
void TestSensorRecords::fastPeriodsReadStayApart()
{
    QFETCH(int, orqType);
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(QList<int>, ids);
    QFETCH(QString, firstPanel);
    QFETCH(QList<int>, followers);

    auto page = offlinePage(orqType, rev, neb);
    QVERIFY(page);
    QMap<quint8, OrqParam> config = byId(written(page.get()));
    // Every threshold on, each with a period of its own.
    for (int i = 0; i < ids.size(); ++i) {
        const quint8 id = quint8(ids.at(i));
        QVERIFY2(config.contains(id), qPrintable(QString::number(id)));
        QByteArray data = config.value(id).data();
        QVERIFY(data.size() >= 8);
        data[6] = char(1);
        data[7] = char(3 + 2 * i);
        config[id] = OrqParam(id, data, quint8(0));
    }
    QFETCH(QByteArray, logging);
    if (!logging.isEmpty())
        config[20] = OrqParam(20, logging, quint8(0));
    QList<OrqParam> list = config.values();
    for (int cycle = 0; cycle < 3; ++cycle) {
        load(page.get(), list);
        const QMap<quint8, OrqParam> out = byId(written(page.get()));
        for (int id : qAsConst(ids))
            QCOMPARE(QString("cycle %1 id %2: %3").arg(cycle).arg(id).arg(QString(out.value(quint8(id)).data().toHex())),
                     QString("cycle %1 id %2: %3").arg(cycle).arg(id).arg(QString(config.value(quint8(id)).data().toHex())));
        // The device read back what was applied.
        list = written(page.get());
    }

    // The multi-input node shows its panels by the sensors present; a 2-minute statement
    // period leaves no other period to pick.
    if (firstPanel.isEmpty() || !logging.isEmpty())
        return;
    auto *panel = child<WdgThresholdCfg>(page.get(), qPrintable(firstPanel));
    const int period = 10;
    child<QSpinBox>(panel, "spinBox_FastSampling")->setValue(period);
    const QMap<quint8, OrqParam> edited = byId(written(page.get()));
    QCOMPARE(int(quint8(edited.value(quint8(ids.first())).data().at(7))), period);
    for (int id : qAsConst(followers))
        QCOMPARE(int(quint8(edited.value(quint8(id)).data().at(7))), period);
}

// ---- Repeat of unacknowledged alarms -------------------------------------------------

void TestSensorRecords::repeatRecordIsTwoBytes_data()
{
    QTest::addColumn<int>("orqType");
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("written");

    struct PageCase
    {
        const char *name;
        int orqType;
        int rev;
    };
    const PageCase pages[] = {
        {"18", 18, 0x110}, {"19", 19, 0x200}, {"21", 21, 0x210}, {"22", 22, 0x200},
        {"25", 25, 0x230}, {"26", 26, 0x110}, {"29", 29, 0x200}, {"32", 32, 0x110},
        {"34", 34, 0x100}, {"39", 39, 0x100}, {"40", 40, 0x100}, {"41", 41, 0x100},
    };
    for (const PageCase &p : pages) {
        const auto row = [&p](const char *what) -> QTestData & {
            return QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(p.name, what)));
        };
        // Retries and period in minutes; a longer record is cut to them.
        row("five bytes") << p.orqType << p.rev << 14 << QList<QByteArray>{hex("0102030405")} << 0
                          << hex("0102");
        // A whole record replaces the one read before.
        row("shorter after longer") << p.orqType << p.rev << 14
                                    << QList<QByteArray>{hex("0102030405060708"), hex("0300")} << 0
                                    << hex("0300");
        row("one byte") << p.orqType << p.rev << 14 << QList<QByteArray>{hex("030a"), hex("07")} << 0
                        << hex("0700");
        // A chunk lies within the two bytes.
        row("chunk at index 1") << p.orqType << p.rev << 14
                                << QList<QByteArray>{hex("030a"), hex("0506")} << 1 << hex("0305");
    }
}

void TestSensorRecords::repeatRecordIsTwoBytes()
{
    QFETCH(int, orqType);
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(QList<QByteArray>, reads);
    QFETCH(int, index);

    auto page = offlinePage(orqType, rev, neb);
    QVERIFY(page);
    load(page.get(), {OrqParam(5, quint8(1)), OrqParam(13, reads.first(), quint8(0))});
    for (int i = 1; i < reads.size(); ++i)
        load(page.get(), {OrqParam(13, reads.at(i), quint8(index))});
    QTEST(writtenData(page.get(), 13), "written");
}

// ---- Radio technology ------------------------------------------------------------------

void TestSensorRecords::technologyReadDecidesTheRepeat_data()
{
    pageColumns();
    QTest::addColumn<int>("technology");
    QTest::addColumn<bool>("repeat");

    // The repeat is a LoRaWAN setting: a device read in another technology, without
    // its radio record, gets none from the first apply on.
    for (int type : {25, 39, 40}) {
        const int rev = type == 25 ? 0x230 : 0x100;
        QTest::newRow(qPrintable(QStringLiteral("%1 Sigfox").arg(type))) << type << rev << 14 << 0 << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 LoRaWAN").arg(type))) << type << rev << 14 << 1 << true;
        QTest::newRow(qPrintable(QStringLiteral("%1 LTE-M").arg(type))) << type << rev << 14 << 2 << false;
    }
    QTest::newRow("21 Sigfox") << 21 << 0x210 << 14 << 0 << false;
    // The gauge and the probe pages write it whatever the technology.
    QTest::newRow("29 Sigfox") << 29 << 0x200 << 14 << 0 << true;
    QTest::newRow("18 Sigfox") << 18 << 0x110 << 14 << 0 << true;
    QTest::newRow("26 Sigfox") << 26 << 0x110 << 14 << 0 << true;
}

void TestSensorRecords::technologyReadDecidesTheRepeat()
{
    QFETCH(int, orqType);
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(int, technology);
    QFETCH(bool, repeat);

    auto page = offlinePage(orqType, rev, neb);
    QVERIFY(page);
    load(page.get(), {OrqParam(5, quint8(technology)), OrqParam(13, hex("030a"), quint8(0))});
    QCOMPARE(writtenIds(page.get()).contains(13), repeat);
    // Read back with the radio record the apply wrote, the page writes the same.
    load(page.get(), written(page.get()));
    QCOMPARE(writtenIds(page.get()).contains(13), repeat);
}

// The cold room shows the repeat record read in another technology: back in LoRaWAN,
// it writes what it read.
void TestSensorRecords::coldRoomKeepsTheRepeatRead()
{
    auto page = offlinePage(21, 0x210, 14);
    QVERIFY(page);
    load(page.get(), {OrqParam(5, quint8(0)), OrqParam(13, hex("030a"), quint8(0))});
    QVERIFY(!writtenIds(page.get()).contains(13));
    load(page.get(), {OrqParam(5, quint8(1))});
    QCOMPARE(writtenData(page.get(), 13).toHex(), QByteArray("030a"));
}

// ---- Radio modes --------------------------------------------------------------------

void TestSensorRecords::sigfoxOfferedByRevision_data()
{
    QTest::addColumn<int>("orqType");
    QTest::addColumn<int>("rev");
    QTest::addColumn<bool>("sigfox");

    // The probe pages offer the switch to Sigfox from their revision on, whatever the
    // device answers when it is identified.
    QTest::newRow("18 1.1.0") << 18 << 0x110 << true;
    QTest::newRow("18 1.0.6") << 18 << 0x106 << false;
    QTest::newRow("26 1.0.0") << 26 << 0x100 << true;
    QTest::newRow("26 0.0.1") << 26 << 0x001 << false;
}

void TestSensorRecords::sigfoxOfferedByRevision()
{
    QFETCH(int, orqType);
    QFETCH(int, rev);

    EmulatedDevice dev('u');
    dev.setIdentity(orqType, rev, 13, 0x0102, hex("0102030405060708"));
    dev.setSub33Refused(false);
    dev.setParam(4, hex("00"), true);
    dev.setParam(5, hex("01"));
    dev.setParam(20, hex("003c00"), true);
    // The first live values, taken as the page opens.
    dev.setLiveValue(32, QByteArray(orqType == 18 ? OrqPyraxP::liveTemperatureSize(rev) : 6, '\0'));
    std::unique_ptr<OrqObject> page;
    if (orqType == 18)
        page = plug<OrqPyraxP>(&dev);
    else
        page = plug<OrqBaryx>(&dev);
    QVERIFY(!page->loRaSigfoxSwitchAllowed());
    auto *mode = child<QComboBox>(page.get(), "comboBoxRadioMode");
    QCOMPARE(mode->currentText(), QStringLiteral("LoRaWAN"));
    QTEST(mode->findText(QStringLiteral("Sigfox")) >= 0, "sigfox");
    page.reset();
}

// A click on a sensor's box changes its bit of the enable byte; the bits no box shows
// stay as the device sent them.
void TestSensorRecords::sensorBoxMovesItsBitOnly_data()
{
    QTest::addColumn<int>("orqType");
    QTest::addColumn<int>("rev");
    QTest::addColumn<quint8>("id");
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("two-probe sensor 1 off") << 18 << 0x110 << quint8(23) << hex("f1") << "sensor1Enabled" << hex("f0");
    QTest::newRow("two-probe sensor 2 on") << 18 << 0x110 << quint8(23) << hex("e1") << "sensor2Enabled" << hex("f1");
    QTest::newRow("pressure probe pressure on") << 26 << 0x110 << quint8(23) << hex("c1") << "pressureEnabled" << hex("c9");
    QTest::newRow("pressure probe temperature 2 off") << 26 << 0x110 << quint8(23) << hex("5c") << "temperature2Enabled" << hex("4c");
    QTest::newRow("cold room digital sensor off") << 21 << 0x107 << quint8(25) << hex("cf") << "sensor1Enabled" << hex("ce");
    QTest::newRow("two-probe temperature probe 1 off") << 37 << 0x100 << quint8(23) << hex("0f") << "sensor1Enabled" << hex("0e");
    QTest::newRow("two-probe temperature probe 2 on") << 37 << 0x100 << quint8(23) << hex("0e") << "sensor2Enabled" << hex("1e");
    QTest::newRow("cold room virtual sensor on") << 21 << 0x107 << quint8(25) << hex("81") << "sensor2Enabled" << hex("91");
}

void TestSensorRecords::sensorBoxMovesItsBitOnly()
{
    QFETCH(int, orqType);
    QFETCH(int, rev);
    QFETCH(quint8, id);
    QFETCH(QByteArray, read);
    QFETCH(QString, box);
    QFETCH(QByteArray, written);

    auto page = offlinePage(orqType, rev, orqType == 37 ? 13 : 5);
    QVERIFY(page);
    load(page.get(), {asRegistered(page.get(), id, read)});
    QCOMPARE(writtenData(page.get(), id).toHex(), read.toHex());
    page->findChild<QCheckBox *>(box)->click();
    QCOMPARE(writtenData(page.get(), id).toHex(), written.toHex());
}

QTEST_MAIN(TestSensorRecords)
#include "tst_sensorrecords.moc"
