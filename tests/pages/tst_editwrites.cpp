#include <QtTest>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QSpinBox>
#include <QToolBox>

#include <memory>

#include "catalogue/OrqList.h"
#include "device/OrqObject.h"
#include "PageConfigs.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "support/SettingsSandbox.h"
#include "widgets/DataLoggingRecord.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/PanelVisibility.h"

// A page has just read a device; the user makes one edit as a user does it. What the
// page then writes carries the edit in the parameters of the edited controls, and
// every other parameter is what was read, byte for byte (a shorter statement period
// brings down to it each fast period above it, and only those).
using namespace PageConfigs;

class TestEditWrites : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void shorterStatementPeriod_data();
    void shorterStatementPeriod();
    void sensorBox_data();
    void sensorBox();
    void sensorBoxWithHeldPeriod_data();
    void sensorBoxWithHeldPeriod();
    void co2BoundsStatementPeriod();
    void inputCombo_data();
    void inputCombo();
    void eventModeLeavesPeriod_data();
    void eventModeLeavesPeriod();
    void periodicalStatement_data();
    void periodicalStatement();
    void generalRowsShownAreWritten_data();
    void generalRowsShownAreWritten();
    void timestampPick_data();
    void timestampPick();
    void shownControlWrites_data();
    void shownControlWrites();
    void radioSecondList_data();
    void radioSecondList();
    void loggingSwitchOnKeptRecord_data();
    void loggingSwitchOnKeptRecord();
    void timestampKeepsFastPeriods_data();
    void timestampKeepsFastPeriods();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

// Each of `rows` (name, orqType, rev, neb, ...) with its catalogue row.
template<typename Rows, typename Add>
void forRows(const Rows &rows, Add add)
{
    for (const auto &r : rows) {
        const int row = rowOf(r.orqType, r.rev, r.neb);
        QVERIFY2(row >= 0, r.name);
        add(r, row);
    }
}

// What the page writes of each of `values`, against them.
QStringList notAsRead(OrqObject *page, const Edits &values)
{
    return differences(page, whole(written(page)), values);
}

// Picks an item as a user does: the item, then the combo's user signal.
void pick(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(index >= 0, qPrintable(text));
    QVERIFY(combo->isEnabled());
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    emit combo->textActivated(text);
}

// Types a value into a spin box as a user does.
void type(QSpinBox *spin, int value)
{
    QVERIFY(spin->isEnabled());
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
    QTest::keyClick(spin, Qt::Key_Enter);
    QCOMPARE(spin->value(), value);
}

} // namespace

void TestEditWrites::initTestCase()
{
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestEditWrites::cleanupTestCase()
{
    boxes.reset();
    settings.reset();
}

void TestEditWrites::init()
{
    boxes->clear();
}

// ---- A shorter statement period ---------------------------------------------------------

void TestEditWrites::shorterStatementPeriod_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("idA");
    QTest::addColumn<int>("idB");
    QTest::addColumn<QByteArray>("tail"); // what follows the 8 bytes of both records

    // Threshold A holds a fast period of 10 min, B one of 5 min; the statement period
    // goes from 20 min to 8 min.
    const struct
    {
        const char *name;
        quint32 orqType, rev, neb;
        int idA, idB;
        const char *tail;
    } rows[] = {
        {"OrqZentaX", 25, 0x300, 14, 22, 23, ""},
        {"OrqZENTAB", 35, 0x100, 14, 22, 23, ""},
        {"OrqTherv", 34, 0x100, 14, 22, 23, ""},
        {"OrqZentaAir", 22, 0x200, 14, 22, 23, ""},
        {"OrqGREX", 28, 0x100, 14, 22, 23, ""},
        {"OrqVIZO", 39, 0x100, 14, 22, 23, ""},
        {"OrqQuiro", 40, 0x100, 14, 22, 23, ""},
        {"OrqKrion", 21, 0x210, 14, 21, 22, ""},
        {"OrqMano", 29, 0x200, 14, 21, 22, ""},
        {"OrqPyraxP", 18, 0x110, 14, 21, 22, ""},
        {"OrqBaryx", 26, 0x100, 14, 21, 22, ""},
        // Averaging over 1 min: a fast period above 8 min is held, not shown.
        {"OrqBativ held", 37, 0x100, 13, 21, 22, "11"},
        {"OrqBativ shown", 37, 0x100, 13, 21, 22, "21"},
    };
    forRows(rows, [](const auto &r, int row) {
        QTest::newRow(r.name) << row << r.idA << r.idB << hex(r.tail);
    });
}

void TestEditWrites::shorterStatementPeriod()
{
    QFETCH(int, row);
    QFETCH(int, idA);
    QFETCH(int, idB);
    QFETCH(QByteArray, tail);

    auto page = offlinePage(rowAt(row));
    QVERIFY(page);
    const QByteArray logging = defaults(row, page.get()).value(20).data();
    DataLoggingRecord record = DataLoggingRecord::fromBytes(logging, false);
    record.periodWord = 20;
    const QByteArray a = hex("c409e8036400010a") + tail;
    const QByteArray b = hex("7017b80bc8000105") + tail;
    const Edits seeded{{20, record.toBytes(false)}, {idA, a}, {idB, b}};
    page = readPage(row, seeded);
    QCOMPARE(notAsRead(page.get(), seeded), QStringList());
    const Config before = whole(written(page.get()));

    auto *logPanel = PageKit::child<QWidget>(page.get(), "widgetDataLoggingCfg");
    QCOMPARE(PageKit::child<QSpinBox>(logPanel, "spinBox_StatemenPeriodH")->value(), 0);
    type(PageKit::child<QSpinBox>(logPanel, "spinBox_StatemenPeriodM"), 8);
    record.periodWord = 8;
    QByteArray cut = a;
    cut[7] = char(8);
    QCOMPARE(differences(page.get(), before, {{20, record.toBytes(false)}, {idA, cut}}),
             QStringList());
}

// ---- A click on a sensor box ------------------------------------------------------------

void TestEditWrites::sensorBox_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QByteArray>("expected");

    // Bits without a box stay as read.
    const struct
    {
        const char *name;
        quint32 orqType, rev, neb;
        int id;
        const char *read;
        const char *box;
        const char *written;
    } rows[] = {
        {"OrqZentaAir 2.0.0, CO2 on", 22, 0x200, 14, 21, "63", "sensorCO2Enabled", "6b"},
        {"OrqZentaAir 2.0.0, temperature off", 22, 0x200, 14, 21, "e3", "sensorThEnabled", "e2"},
        {"OrqZentaAir 2.0.0, VOC off", 22, 0x200, 14, 21, "f3", "sensorAQEnabled", "f1"},
        {"OrqZentaAir 1.0.9, CO2 on", 22, 0x109, 5, 21, "63", "sensorCO2Enabled", "6b"},
        {"OrqZentaAir 1.0.9, VOC off", 22, 0x109, 5, 21, "f3", "sensorAQEnabled", "f1"},
        {"OrqKrion, virtual sensor on", 21, 0x210, 14, 25, "e3", "sensor2Enabled", "f3"},
        {"OrqBativ, probe 1 off", 37, 0x100, 13, 23, "f3", "sensor1Enabled", "f2"},
        {"OrqPyraxP, probe 2 off", 18, 0x110, 14, 23, "13", "sensor2Enabled", "03"},
        {"OrqBaryx, pressure on", 26, 0x100, 14, 23, "e1", "pressureEnabled", "e9"},
    };
    forRows(rows, [](const auto &r, int row) {
        QTest::newRow(r.name) << row << r.id << hex(r.read) << QString::fromLatin1(r.box)
                              << hex(r.written);
    });
}

void TestEditWrites::sensorBox()
{
    QFETCH(int, row);
    QFETCH(int, id);
    QFETCH(QByteArray, read);
    QFETCH(QString, box);
    QFETCH(QByteArray, expected);

    auto page = readPage(row, {{id, read}});
    QVERIFY(page);
    QCOMPARE(notAsRead(page.get(), {{id, read}}), QStringList());
    const Config before = whole(written(page.get()));
    auto *check = PageKit::child<QCheckBox>(page.get(), qPrintable(box));
    const bool was = check->isChecked();
    QVERIFY(check->isEnabled());
    QTest::keyClick(check, Qt::Key_Space);
    QCOMPARE(check->isChecked(), !was);
    QCOMPARE(differences(page.get(), before, {{id, expected}}), QStringList());
}

// ---- Sensor boxes and the statement period ----------------------------------------------

namespace {
// "id=hex id=hex ..." as values by id.
Edits editsOf(const char *text)
{
    Edits e;
    for (const QString &pair : QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList f = pair.split(QLatin1Char('='));
        e[f.at(0).toInt()] = QByteArray::fromHex(f.at(1).toLatin1());
    }
    return e;
}
} // namespace

void TestEditWrites::sensorBoxWithHeldPeriod_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("edited");

    // The device holds a data-logging record the panel cannot show (a period below what
    // the radio allows, or an every-day hour past 23): it is written back as read, and so
    // are the fast and check periods read with it, whatever the limits a sensor's logged
    // channels bring to the panel.
    const struct
    {
        const char *name;
        quint32 orqType, rev, neb;
        const char *read;
        const char *box;
        const char *written;
    } rows[] = {
        {"OrqKrion 2.0.0, 1 min, digital on", 21, 0x200, 14,
         "20=e90100 23=ff0000000a0000f1 25=12", "sensor1Enabled", "25=13"},
        {"OrqKrion 0.0.1, every day at 39 h, digital on", 21, 0x1, 5,
         "20=e32780 23=140101ff0000005f 25=84", "sensor1Enabled", "25=85"},
        {"OrqZentaAir 1.0.7 Sigfox, 1 min, VOC on", 22, 0x107, 4,
         "20=800100 21=6d 23=140000000a7f00ff 26=0200000001000056", "sensorAQEnabled", "21=6f"},
        {"OrqZentaAir 1.0.6, every day off, CO2 on", 22, 0x106, 5, "20=033cff 21=47 27=b2",
         "sensorCO2Enabled", "21=4f"},
        {"OrqBativ 1.0.0 Sigfox, 1 min, probe 1 on", 37, 0x100, 13,
         "5=00 20=030100 21=c409e803640001ff21 22=7017b80bc80001f021 23=f2", "sensor1Enabled", "23=f3"},
    };
    forRows(rows, [](const auto &r, int row) {
        QTest::newRow(r.name) << row << QString::fromLatin1(r.read) << QString::fromLatin1(r.box)
                              << QString::fromLatin1(r.written);
    });
}

void TestEditWrites::sensorBoxWithHeldPeriod()
{
    QFETCH(int, row);
    QFETCH(QString, read);
    QFETCH(QString, box);
    QFETCH(QString, edited);

    const Edits seeded = editsOf(qPrintable(read));
    auto page = readPage(row, seeded);
    QVERIFY(page);
    QCOMPARE(notAsRead(page.get(), seeded), QStringList());
    const auto *logging = page->findChild<WdgDataLoggingCfg *>();
    QVERIFY(logging && logging->isRecordKept());
    const Config before = whole(written(page.get()));
    auto *check = PageKit::child<QCheckBox>(page.get(), qPrintable(box));
    QVERIFY(check->isEnabled());
    QTest::keyClick(check, Qt::Key_Space);
    QCOMPARE(differences(page.get(), before, editsOf(qPrintable(edited))).join(QLatin1Char(' ')),
             QString());
    // And back: nothing moved for good.
    QTest::keyClick(check, Qt::Key_Space);
    QCOMPARE(differences(page.get(), before, {}).join(QLatin1Char(' ')), QString());
}

void TestEditWrites::co2BoundsStatementPeriod()
{
    // With the CO2 self-calibration on, switching the CO2 sensor on brings a statement
    // period of 255 min down to an hour a sample (2 samples: 120 min), and so each fast
    // period above it; switched off again, the page writes what it read.
    const int row = rowOf(22, 0x200, 14);
    QVERIFY(row >= 0);
    const Edits seeded = editsOf("20=01ff00 21=c6 22=010000000a000000 23=14ad0100ff0000ff 35=01");
    auto page = readPage(row, seeded);
    QVERIFY(page);
    QCOMPARE(notAsRead(page.get(), seeded), QStringList());
    const Config before = whole(written(page.get()));
    auto *co2 = PageKit::child<QCheckBox>(page.get(), "sensorCO2Enabled");
    QVERIFY(!co2->isChecked());
    QTest::keyClick(co2, Qt::Key_Space);
    QCOMPARE(differences(page.get(), before, editsOf("20=017800 21=ce 23=14ad0100ff000078"))
                 .join(QLatin1Char(' ')),
             QString());
    QTest::keyClick(co2, Qt::Key_Space);
    QCOMPARE(differences(page.get(), before, {}).join(QLatin1Char(' ')), QString());
}

// ---- An input's combos ------------------------------------------------------------------

void TestEditWrites::inputCombo_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArray>("sensors"); // the probe-enable byte (23) read with it

    // A combo writes its own field; what no combo showed stays as read. "Disable" picked
    // on a mode without item is written.
    const struct
    {
        const char *name;
        quint32 orqType, rev, neb;
        int id;
        const char *read;
        const char *combo;
        const char *item;
        const char *written;
        const char *sensors = "";
    } rows[] = {
        {"OrqRailDio16 1.4.0, mode 24, Disable", 9, 0x140, 3, 10, "18", "comboBox_EventIn_1", "Disable", "00"},
        {"OrqRailDio16 1.5.6, mode 24, Disable", 9, 0x156, 5, 10, "18", "comboBox_EventIn_1", "Disable", "00"},
        {"OrqRailDio16 1.5.6, mirror without item, Disable", 9, 0x156, 5, 10, "b6", "comboBox_EventIn_1",
         "Disable", "a0"},
        {"OrqRailDio16 1.5.6, mode 24, edge if In8", 9, 0x156, 5, 10, "18", "comboBox_EventIn_1",
         "Edge if In8 is Up", "13"},
        {"OrqRailDio16 1.5.6, no trigger, pull down", 9, 0x156, 5, 11, "02", "comboBox_pullIn_2", "Down", "22"},
        {"OrqRailDio16 1.4.0, mode 24, falling", 9, 0x140, 3, 12, "18", "comboBox_triggerIn_3", "Falling", "98"},
        {"OrqAgrel, counter 2, Disable", 41, 0x100, 14, 22, "0400", "input1_EvtMode", "Disable", "0000"},
        {"OrqAgrel, counter 2, edge with alarm", 41, 0x100, 14, 22, "0400", "input1_EvtMode",
         "Edge (with alarm)", "0200"},
        {"OrqAgrel, no pull, out 1", 41, 0x100, 14, 22, "c300", "input1_associatedOut", "Out 1", "c301"},
        {"OrqBativ, mode 5, Disable", 37, 0x100, 13, 27, "05", "comboBox_eventMode", "Disable", "00"},
        {"OrqBativ, no trigger, counter", 37, 0x100, 13, 27, "11", "comboBox_eventMode", "Counter", "12"},
        {"OrqBativ, probe 2 type unknown, probe 1 PT1000", 37, 0x100, 13, 24, "01", "comboBox_rtdType1",
         "PT1000", "02", "11"},
        {"OrqPyraxP, mode 5, Disable", 18, 0x110, 14, 27, "c5", "comboBox_eventMode", "Disable", "c0"},
        {"OrqPyraxP, no pull, rising", 18, 0x110, 14, 27, "c1", "comboBox_trigger", "Rising", "41"},
        {"OrqBaryx, mode 7, Disable", 26, 0x100, 14, 27, "17", "comboBox_eventMode", "Disable", "10"},
        {"OrqBaryx, probe 1 type unknown, probe 2 PT100", 26, 0x100, 14, 24, "20", "comboBox_rtdType2",
         "PT100", "10", "19"},
    };
    forRows(rows, [](const auto &r, int row) {
        QTest::newRow(r.name) << row << r.id << hex(r.read) << QString::fromLatin1(r.combo)
                              << QString::fromLatin1(r.item) << hex(r.written) << hex(r.sensors);
    });
}

void TestEditWrites::inputCombo()
{
    QFETCH(int, row);
    QFETCH(int, id);
    QFETCH(QByteArray, read);
    QFETCH(QString, combo);
    QFETCH(QString, item);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, sensors);

    Edits seeded{{id, read}};
    if (!sensors.isEmpty())
        seeded[23] = sensors;
    auto page = readPage(row, seeded);
    QVERIFY(page);
    QCOMPARE(notAsRead(page.get(), seeded), QStringList());
    const Config before = whole(written(page.get()));
    pick(PageKit::child<QComboBox>(page.get(), qPrintable(combo)), item);
    QCOMPARE(differences(page.get(), before, {{id, expected}}), QStringList());
    QCOMPARE(boxes->count(), 0);
}

// ---- An event mode that raises the least statement period -------------------------------

void TestEditWrites::eventModeLeavesPeriod_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("period"); // id 31 as read
    QTest::addColumn<QString>("item");      // picked on input 1, read as "Disable"
    QTest::addColumn<QByteArray>("input");  // id 10 then written

    // Under Sigfox the counters in use raise the least statement period; the bound the
    // spin boxes take is the page's rule, not an edit of the period the device holds.
    const struct
    {
        const char *name;
        quint32 orqType, rev, neb;
        const char *period;
        const char *item;
        const char *input;
    } rows[] = {
        {"RAILD80 1.2.0 neb 3, 3 min held, counter 2", 11, 0x120, 3, "0300", "Counter 2", "04"},
        {"RAILD88 1.4.0 neb 4, 1 min held, counter 7", 15, 0x140, 4, "0100", "Counter 7", "09"},
        {"RAILD88 1.4.0 neb 4, 15 min shown, counter 5", 15, 0x140, 4, "0f00", "Counter 5", "07"},
    };
    forRows(rows, [](const auto &r, int row) {
        QTest::newRow(r.name) << row << hex(r.period) << QString::fromLatin1(r.item) << hex(r.input);
    });
}

void TestEditWrites::eventModeLeavesPeriod()
{
    QFETCH(int, row);
    QFETCH(QByteArray, period);
    QFETCH(QString, item);
    QFETCH(QByteArray, input);

    const Edits seeded{{10, hex("00")}, {31, period}};
    auto page = readPage(row, seeded);
    QVERIFY(page);
    QCOMPARE(notAsRead(page.get(), seeded), QStringList());
    const Config before = whole(written(page.get()));
    auto *combo = PageKit::child<QComboBox>(page.get(), "comboBox_EventIn_1");
    pick(combo, item);
    QCOMPARE(differences(page.get(), before, {{10, input}}), QStringList());
    // Picked back, the page writes what it read.
    pick(combo, QStringLiteral("Disable"));
    QCOMPARE(differences(page.get(), before, {}), QStringList());
    QCOMPARE(boxes->count(), 0);
}

// ---- The first-generation temperature sensor's periodical mode --------------------------

void TestEditWrites::periodicalStatement_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QByteArray>("expected"); // ids 7, 10, 11, 12, 13

    // The device holds the periodical mode, a statement every hour and a sampling every
    // 10 min: the statement period stays as read until the user sets the periodical
    // page's one period, or picks a mode.
    const OrqList *list = OrqList::instance();
    for (int i = 0; i < list->count(); ++i) {
        if (list->orqTypeAt(i) != 8)
            continue;
        const QString tag = tagOf(rowAt(i));
        QTest::newRow(qPrintable(tag + QStringLiteral(" unedited"))) << i << QString() << hex("000100000a");
        QTest::newRow(qPrintable(tag + QStringLiteral(" 30min"))) << i << QStringLiteral("30min")
                                                                  << hex("00001e001e");
        QTest::newRow(qPrintable(tag + QStringLiteral(" energy saver")))
            << i << QStringLiteral("Energy saver") << hex("010100000a");
    }
}

void TestEditWrites::periodicalStatement()
{
    QFETCH(int, row);
    QFETCH(QString, edit);
    QFETCH(QByteArray, expected);

    const Edits seeded{{7, hex("00")}, {10, hex("01")}, {11, hex("00")}, {12, hex("00")}, {13, hex("0a")}};
    auto page = readPage(row, seeded);
    QVERIFY(page);
    const Config before = whole(written(page.get()));
    if (edit == QLatin1String("Energy saver")) {
        auto *tools = PageKit::child<QToolBox>(page.get(), "toolBox_Type_releve_ZENTA_r20");
        QAbstractButton *item = nullptr;
        for (QAbstractButton *b : tools->findChildren<QAbstractButton *>()) {
            if (b->text() == edit)
                item = b;
        }
        QVERIFY(item);
        QTest::mouseClick(item, Qt::LeftButton);
        QCOMPARE(tools->currentWidget()->objectName(), QStringLiteral("page_comfort"));
    } else if (!edit.isEmpty()) {
        pick(PageKit::child<QComboBox>(page.get(), "comboBox_periodic_minutes_sampling"), edit);
    }
    Edits edited;
    const int ids[] = {7, 10, 11, 12, 13};
    for (int i = 0; i < 5; ++i)
        edited[ids[i]] = expected.mid(i, 1);
    QCOMPARE(differences(page.get(), before, edited), QStringList());
    // A statement period above the sampling period warns of nothing.
    QCOMPARE(boxes->count(), 0);
}

// ---- The general panel's LED row and alarm-acknowledgement group ------------------------

void TestEditWrites::generalRowsShownAreWritten_data()
{
    QTest::addColumn<int>("row");
    const OrqList *list = OrqList::instance();
    for (int i = 0; i < list->count(); ++i) {
        const Row r = rowAt(i);
        auto page = offlinePage(r);
        if (page && page->findChild<QWidget *>(QStringLiteral("widgetGeneralCfg")))
            QTest::newRow(qPrintable(tagOf(r))) << i;
    }
}

void TestEditWrites::generalRowsShownAreWritten()
{
    // A row the user can edit is one the page writes: the LED activation (14) and the
    // repeat record (13).
    QFETCH(int, row);
    auto page = readPage(row, {});
    QVERIFY(page);
    auto *general = PageKit::child<QWidget>(page.get(), "widgetGeneralCfg");
    const QList<int> ids = PageKit::writtenIds(page.get());
    const auto editable = [general](const char *name) {
        const QWidget *w = PageKit::child<QWidget>(general, name);
        return isShownByPage(w) && w->isEnabledTo(general->window());
    };
    QStringList unwritten;
    if (editable("comboBox_Led") && !ids.contains(14))
        unwritten << QStringLiteral("LED row shown, 14 not written");
    if (editable("groupBox_ack") && !ids.contains(13))
        unwritten << QStringLiteral("alarm-acknowledgement group shown, 13 not written");
    QCOMPARE(unwritten, QStringList());
}

// ---- The timestamp combo -----------------------------------------------------------------

void TestEditWrites::timestampPick_data()
{
    QTest::addColumn<int>("row");
    const OrqList *list = OrqList::instance();
    for (int i = 0; i < list->count(); ++i) {
        const Row r = rowAt(i);
        auto page = offlinePage(r);
        if (page && page->findChild<QComboBox *>(QStringLiteral("comboBox_Timestamp")))
            QTest::newRow(qPrintable(tagOf(r))) << i;
    }
}

namespace {
// What the data-logging panel offers: its spin boxes' ranges.
QStringList loggingLimits(const OrqObject *page)
{
    QStringList out;
    const auto *logging = page->findChild<WdgDataLoggingCfg *>();
    if (!logging)
        return out;
    for (const QSpinBox *spin : logging->findChildren<QSpinBox *>())
        out << QStringLiteral("%1 %2..%3").arg(spin->objectName()).arg(spin->minimum()).arg(spin->maximum());
    return out;
}
} // namespace

void TestEditWrites::timestampPick()
{
    // The user switches the timestamp with the keyboard on a page that read it off: the
    // page writes it and nothing else moves, and its data-logging panel offers what it
    // offers on a page that read it on.
    QFETCH(int, row);
    const int id = 11;
    auto off = readPage(row, {{id, hex("00")}});
    auto on = readPage(row, {{id, hex("01")}});
    QVERIFY(off && on);
    auto *combo = off->findChild<QComboBox *>(QStringLiteral("comboBox_Timestamp"));
    const QString wanted = on->findChild<QComboBox *>(QStringLiteral("comboBox_Timestamp"))->currentText();
    if (combo->currentText() == wanted)
        QSKIP("the page shows the timestamp alike either way");
    const Config before = whole(written(off.get()));
    const QByteArray onBytes = whole(written(on.get())).value(id).data();

    off->show();
    QVERIFY(QTest::qWaitForWindowExposed(off.get()));
    QVERIFY(combo->isEnabled());
    combo->setFocus();
    const int target = combo->findText(wanted);
    QVERIFY(target >= 0);
    const Qt::Key key = target > combo->currentIndex() ? Qt::Key_Down : Qt::Key_Up;
    for (int i = 0; i < combo->count() && combo->currentIndex() != target; ++i)
        QTest::keyClick(combo, key);
    QCOMPARE(combo->currentText(), wanted);

    QCOMPARE(loggingLimits(off.get()), loggingLimits(on.get()));
    QCOMPARE(whole(written(off.get())).value(id).data(), onBytes);
    // A logging record the timestamp's smaller frame cannot carry is brought into range
    // by the panel's limits; every other value stays as read.
    const auto *logging = on->findChild<WdgDataLoggingCfg *>();
    if (logging && logging->isRecordKept())
        return;
    const QStringList moved = differences(off.get(), before, {{id, onBytes}});
    QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QStringLiteral("; "))));
}

// ---- A control the user can edit is one the page writes -------------------------------

void TestEditWrites::shownControlWrites_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("read"); // "id=hex id=hex ..."
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("edit"); // "toggle", "minimum" or "maximum"

    // Edited as a user does, a control shown and enabled changes what the page writes,
    // and a page reading that shows the edit; one whose value is not written is hidden
    // or disabled.
    const struct
    {
        const char *name;
        quint32 orqType, rev, neb;
        const char *read;
        const char *control;
        const char *edit;
    } rows[] = {
        // Revisions without the vibration and dead-time parameters.
        {"OrqPyraxP 1.0.6, vibration group", 18, 0x106, 5, "", "vibration_groupBox", "toggle"},
        {"OrqPyraxP 1.0.6, dead time", 18, 0x106, 5, "", "DeadTime_spinBox", "maximum"},
        {"OrqBaryx 0.0.1, vibration group", 26, 0x1, 5, "", "vibration_groupBox", "toggle"},
        {"OrqBaryx 0.0.1, dead time", 26, 0x1, 13, "", "DeadTime_spinBox", "maximum"},
        {"OrqOmnix 1.0.0, input dead time", 32, 0x100, 14, "", "DeadTime_spinBox", "maximum"},
        // A bounce time of 0 is the vibration sensor off, not a time.
        {"OrqNudra4 2.0.0, vibration off, group checked", 19, 0x200, 14, "31=0000",
         "vibration_groupBox", "toggle"},
        {"OrqPyraxP 1.1.0, bounce to its minimum", 18, 0x110, 14, "31=9600", "bounceTimeSpinBox",
         "minimum"},
        {"OrqBaryx 1.1.0, bounce to its minimum", 26, 0x110, 14, "31=9600", "bounceTimeSpinBox",
         "minimum"},
        {"OrqKrion 2.1.0, bounce to its minimum", 21, 0x210, 14, "30=9600", "bounceTimeSpinBox",
         "minimum"},
        // Repeating an alarm 0 times is not repeating it.
        {"OrqBaryx 1.1.0, alarm ack checked with no retries", 26, 0x110, 14, "5=01 13=0005",
         "groupBox_ack", "toggle"},
        {"OrqZentaX 3.0.0, alarm ack checked with no retries", 25, 0x300, 14, "5=01 13=000a",
         "groupBox_ack", "toggle"},
        {"OrqQuiro 1.0.0, alarm ack checked with no retries", 40, 0x100, 14, "5=01 13=0000",
         "groupBox_ack", "toggle"},
        // A cold-room sensor has no GPS setting.
        {"OrqKrion 2.1.0 on LTE-M, GPS", 21, 0x210, 14, "5=02", "checkBox_GPS", "toggle"},
        // A limit stays within its 16-bit field, and the hysteresis within the limits
        // written: high 327.67, low 0, hysteresis -1.00; high 9.96, low 3.60.
        {"OrqKrion 0.0.1, low up to its maximum", 21, 0x1, 3, "25=01 21=ff7f00009cff0100",
         "wThresholdTemp1/doubleSpinBox_LowThreshold", "maximum"},
        {"OrqQuiro 1.0.0, low up to its maximum", 40, 0x100, 14, "22=ff7f00009cff0100",
         "wThresholdTemp/doubleSpinBox_LowThreshold", "maximum"},
        {"OrqZentaX 1.0.7, hysteresis up to its maximum", 25, 0x107, 5, "22=e40368010a000100",
         "wThresholdTemp/doubleSpinBox_HysteresisThreshold", "maximum"},
    };
    forRows(rows, [](const auto &r, int row) {
        QTest::newRow(r.name) << row << QByteArray(r.read) << QString::fromLatin1(r.control)
                              << QString::fromLatin1(r.edit);
    });
}

namespace {
Edits editsOf(const QByteArray &text)
{
    Edits e;
    for (const QByteArray &item : text.split(' ')) {
        const QList<QByteArray> f = item.split('=');
        if (f.size() == 2)
            e[f.at(0).toInt()] = QByteArray::fromHex(f.at(1));
    }
    return e;
}

Edits editsOf(const Config &c)
{
    Edits e;
    for (const OrqParam &p : c)
        e[p.param()] = p.data();
    return e;
}

QString shownValue(const QWidget *w)
{
    if (const auto *g = qobject_cast<const QGroupBox *>(w))
        return g->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    if (const auto *s = qobject_cast<const QAbstractSpinBox *>(w))
        return s->text();
    return QString();
}

// The control at `path` ("panel/control") below `page`.
QWidget *controlAt(QWidget *page, const QString &path)
{
    QWidget *w = page;
    for (const QString &name : path.split(QLatin1Char('/')))
        w = PageKit::child<QWidget>(w, qPrintable(name));
    return w;
}

// Types `value` into a spin box as a user does.
void typeInto(QAbstractSpinBox *spin, const QString &value)
{
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, value);
    QTest::keyClick(spin, Qt::Key_Enter);
}
} // namespace

void TestEditWrites::shownControlWrites()
{
    QFETCH(int, row);
    QFETCH(QByteArray, read);
    QFETCH(QString, control);
    QFETCH(QString, edit);

    auto page = readPage(row, editsOf(read));
    QVERIFY(page);
    QWidget *w = controlAt(page.get(), control);
    if (!isShownByPage(w) || !w->isEnabledTo(page->window()))
        return;
    const Config before = whole(written(page.get()));
    const QString was = shownValue(w);
    if (edit == QLatin1String("toggle")) {
        if (auto *g = qobject_cast<QGroupBox *>(w)) {
            g->setChecked(!g->isChecked());
            emit g->clicked(g->isChecked());
        } else {
            QTest::keyClick(w, Qt::Key_Space);
        }
    } else if (auto *spin = qobject_cast<QSpinBox *>(w)) {
        typeInto(spin, QString::number(edit == QLatin1String("minimum") ? spin->minimum() : spin->maximum()));
    } else if (auto *dspin = qobject_cast<QDoubleSpinBox *>(w)) {
        const double v = edit == QLatin1String("minimum") ? dspin->minimum() : dspin->maximum();
        typeInto(dspin, QString::number(v, 'f', dspin->decimals()));
    }
    const QString now = shownValue(w);
    QVERIFY2(now != was, qPrintable(QStringLiteral("the edit left %1").arg(was)));
    const Config after = whole(written(page.get()));
    QVERIFY2(!differences(page.get(), before, {}).isEmpty(),
             qPrintable(QStringLiteral("shown %1 -> %2, nothing written changed").arg(was, now)));
    auto again = readPage(row, editsOf(after));
    QVERIFY(again);
    QCOMPARE(shownValue(controlAt(again.get(), control)), now);
}

// ---- The data-logging switches on a record the panel cannot show ----------------------

void TestEditWrites::loggingSwitchOnKeptRecord_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("record");   // id 20 as the device holds it
    QTest::addColumn<QString>("control");
    QTest::addColumn<QByteArray>("switched"); // id 20 once the switch is moved

    const struct
    {
        const char *name;
        quint32 orqType, rev, neb;
        const char *record;
        const char *control;
        const char *switched;
    } rows[] = {
        // Bits of the samples byte no control shows.
        {"OrqOmnix stray bits, logging off", 32, 0x110, 14, "b9ff00", "groupBox_enabled", "b9ff40"},
        {"OrqVIZO stray bits, logging off", 39, 0x100, 14, "ff0a00", "groupBox_enabled", "ff0a40"},
        // A period beyond the panel's longest.
        {"OrqOmnix long period, logging on", 32, 0x110, 14, "003c7f", "groupBox_enabled", "003c3f"},
        // An every-day hour beyond the day's last.
        {"OrqKrion every-day hour 60, every day off", 21, 0x210, 14, "003c80", "checkBox_everyDay", ""},
    };
    forRows(rows, [](const auto &r, int row) {
        QTest::newRow(r.name) << row << hex(r.record) << QString::fromLatin1(r.control)
                              << hex(r.switched);
    });
}

void TestEditWrites::loggingSwitchOnKeptRecord()
{
    // The panel writes back a record it cannot show as read; the user moves the on/off
    // or the every-day switch: that switch's bits change and the rest of the record stays
    // as read, also once the switch is moved back.
    QFETCH(int, row);
    QFETCH(QByteArray, record);
    QFETCH(QString, control);
    QFETCH(QByteArray, switched);
    auto page = readPage(row, {{20, record}});
    QVERIFY(page);
    QCOMPARE(whole(written(page.get())).value(20).data().toHex(), record.toHex());
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    auto flip = [&]() {
        if (auto *box = page->findChild<QCheckBox *>(control)) {
            QVERIFY(box->isVisible() && box->isEnabled());
            box->click();
        } else {
            auto *group = page->findChild<QGroupBox *>(control);
            QVERIFY(group && group->isVisible() && group->isCheckable());
            group->setChecked(!group->isChecked());
            emit group->clicked(group->isChecked());
        }
    };
    flip();
    if (QTest::currentTestFailed())
        return;
    const QByteArray once = whole(written(page.get())).value(20).data();
    if (!switched.isEmpty()) {
        QCOMPARE(once.toHex(), switched.toHex());
    } else {
        // Every day off: the statement period the panel shows, samples and depth as read.
        const auto *logging = page->findChild<WdgDataLoggingCfg *>();
        QCOMPARE(once.left(1).toHex(), record.left(1).toHex());
        QCOMPARE(int(DataLoggingRecord::fromBytes(once, false).periodWord),
                 int(logging->statementPeriodMinutes()));
    }
    flip();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(whole(written(page.get())).value(20).data().toHex(), record.toHex());
}

// ---- A timestamp picked under a kept statement period ---------------------------------

void TestEditWrites::timestampKeepsFastPeriods_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("thresholdId");
    QTest::addColumn<QByteArray>("sensors"); // id 21 where the page logs what it holds
    // A logging record of 1 min (and a bit no control shows), below the radio's shortest:
    // kept as read while the panel shows its shortest period; a threshold's fast period
    // of 255 min.
    const struct
    {
        const char *name;
        quint32 orqType, rev, neb;
        int thresholdId;
        const char *sensors;
    } rows[] = {
        {"OrqZentaAir on Sigfox, every sensor logged", 22, 0x107, 4, 23, "6d"},
    };
    forRows(rows, [](const auto &r, int row) {
        QTest::newRow(r.name) << row << r.thresholdId << hex(r.sensors);
    });
}

void TestEditWrites::timestampKeepsFastPeriods()
{
    // The timestamp's smaller frames move the shortest statement period the panel shows;
    // the statement period written stays as read, and so does every fast period.
    QFETCH(int, row);
    QFETCH(int, thresholdId);
    QFETCH(QByteArray, sensors);
    Edits read{{11, hex("00")}, {20, hex("800100")}, {thresholdId, hex("140000000a7f00ff")}};
    if (!sensors.isEmpty())
        read[21] = sensors;
    auto page = readPage(row, read);
    QVERIFY(page);
    const Config before = whole(written(page.get()));
    QCOMPARE(before.value(quint8(thresholdId)).data().toHex(), QByteArray("140000000a7f00ff"));
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    auto *combo = page->findChild<QComboBox *>(QStringLiteral("comboBox_Timestamp"));
    QVERIFY(combo && combo->isEnabled());
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(whole(written(page.get())).value(11).data().toHex(), QByteArray("01"));
    const QStringList moved = differences(page.get(), before, {{11, hex("01")}});
    QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QStringLiteral("; "))));
}


// ---- The radio panel's second list -------------------------------------------------------

void TestEditWrites::radioSecondList_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("technology"); // empty: none read
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("item");          // empty: the list is not offered
    QTest::addColumn<QByteArray>("written");

    struct Case
    {
        const char *name;
        quint32 orqType, rev, neb;
        const char *technology, *record, *pick, *written;
    };
    const Case cases[] = {
        {"Sigfox zone of a Modbus gateway", 6, 0x337, 11, "", "ff", "", "ff"},
        {"local record without its item", 6, 0x337, 11, "", "01", "", "01"},
        {"spreading factor keeps bit 2", 9, 0x150, 5, "", "75", "SF9", "95"},
        {"compatibility mode", 17, 0x150, 5, "", "f6", "", "f6"},
        {"spreading factor of an unknown code", 25, 0x230, 14, "01", "35", "SF8", "85"},
    };
    forRows(cases, [](const Case &c, int row) {
        QTest::newRow(c.name) << row << hex(c.technology) << hex(c.record) << QString(c.pick)
                              << hex(c.written);
    });
}

void TestEditWrites::radioSecondList()
{
    // A pick in the second radio list writes its code in id 4's bits 4-7 and moves nothing
    // else; a list whose pick the record never takes is not offered.
    QFETCH(int, row);
    QFETCH(QByteArray, technology);
    QFETCH(QByteArray, record);
    QFETCH(QString, item);
    QFETCH(QByteArray, written);

    Edits read{{4, record}};
    if (!technology.isEmpty())
        read[5] = technology;
    auto page = readPage(row, read);
    QVERIFY(page);
    const Config before = whole(PageConfigs::written(page.get()));
    QCOMPARE(before.value(4).data().toHex(), record.toHex());
    auto *second = PageKit::child<QComboBox>(page.get(), "comboBoxZone");
    if (item.isEmpty()) {
        QVERIFY2(!second->isVisibleTo(page.get()) || !second->isEnabled(),
                 qPrintable(second->currentText()));
        return;
    }
    pick(second, item);
    QCOMPARE(differences(page.get(), before, {{4, written}}), QStringList());

    read[4] = written;
    auto again = readPage(row, read);
    QCOMPARE(PageKit::child<QComboBox>(again.get(), "comboBoxZone")->currentText(), item);
}

QTEST_MAIN(TestEditWrites)
#include "tst_editwrites.moc"
