#include <QtTest>
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

#include <memory>

#include "catalogue/OrqList.h"
#include "device/OrqObject.h"
#include "PageConfigs.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "support/SettingsSandbox.h"
#include "widgets/PanelVisibility.h"
#include "widgets/WdgDataLoggingCfg.h"

// The input and counter pages after reading a device: an edit of one of their controls
// writes that control's bits, every other value goes out as read, and a control the
// page never writes cannot be edited. A statement period the data-logging panel moves
// by itself, on these pages or any other, leaves the fast periods read alone; an edit
// that ends a logging record kept as read brings down to the period it now writes each
// fast period above it.
using namespace PageConfigs;

class TestCounterEdits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void pick_data();
    void pick();
    void unwrittenControlsDisabled_data();
    void unwrittenControlsDisabled();
    void keptAnalogByteHidesPullAndTrigger();
    void sensorSelectionOfEachRead();
    void thresholdModeOnlyWithThreshold();
    void thresholdSlotsOfOthersKept_data();
    void thresholdSlotsOfOthersKept();
    void sensorBoxKeepsFastPeriods();
    void keptLoggingEdited_data();
    void keptLoggingEdited();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

// The catalogue row of a model's sub-type, revision and radio module.
int rowWith(quint32 orqType, quint32 sub, quint32 rev, quint32 neb)
{
    for (int i = 0; i < OrqList::instance()->count(); ++i) {
        const Row r = rowAt(i);
        if (r.orqType == orqType && r.orqSubType == sub && r.orqRev == rev && r.nebType == neb)
            return i;
    }
    return -1;
}

// "26=bd 40=39": values by id.
Edits valuesOf(const QString &text)
{
    Edits out;
    for (const QString &pair : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList f = pair.split(QLatin1Char('='));
        out[f.at(0).toInt()] = QByteArray::fromHex(f.at(1).toLatin1());
    }
    return out;
}

// Picks an item as a user does: the item, then the combo's user signal.
void pickItem(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(index >= 0, qPrintable(text));
    QVERIFY(combo->isEnabled());
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    emit combo->textActivated(text);
}

} // namespace

void TestCounterEdits::initTestCase()
{
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestCounterEdits::cleanupTestCase()
{
    boxes.reset();
    settings.reset();
}

void TestCounterEdits::init()
{
    boxes->clear();
}

// ---- One pick, one field ------------------------------------------------------------------

void TestCounterEdits::pick_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("written");

    const struct
    {
        const char *name;
        quint32 orqType, sub, rev, neb;
        const char *read;
        const char *combo;
        const char *item;
        const char *written;
    } rows[] = {
        // The counter's way narrows what Sigfox frames carry: the statement period shown
        // moves, the one read and the fast periods read stay.
        {"multi-input 1.0.0 under Sigfox, input 1 counts", 32, 0, 0x100, 14,
         "5=00 20=ff7f00 21=0100007f0a000144 22=7f000000800000ff 26=bd 27=72", "input1_EvtMode",
         "Counter 2", "26=b3"},
        // Bits 3-7 of the sensors activation have no control; its vibration bit is the
        // vibration group's, which the user did not touch.
        {"multi-input 1.1.0, external sensor", 32, 0, 0x110, 14, "31=ffff 40=39",
         "SensorSelection_ComboBox", "External SHT30", "40=3a"},
        {"multi-input 1.1.0, no sensor", 32, 0, 0x110, 14, "31=0000 40=fd",
         "SensorSelection_ComboBox", "Deactivated", "40=fc"},
        // The one-input monitor shows bits 0-2 of the mode; bit 3 stays as read.
        {"one-input 1.0.0, counter", 31, 0, 0x100, 14, "30=89", "input_EvtMode", "Counter",
         "30=8a"},
        {"one-input 1.2.0, edge", 31, 0, 0x120, 14, "30=5a", "input_EvtMode", "Edge", "30=59"},
    };
    for (const auto &r : rows) {
        const int row = rowWith(r.orqType, r.sub, r.rev, r.neb);
        QVERIFY2(row >= 0, r.name);
        QTest::newRow(r.name) << row << QString::fromLatin1(r.read) << QString::fromLatin1(r.combo)
                              << QString::fromLatin1(r.item) << QString::fromLatin1(r.written);
    }
}

void TestCounterEdits::pick()
{
    QFETCH(int, row);
    QFETCH(QString, read);
    QFETCH(QString, combo);
    QFETCH(QString, item);
    QFETCH(QString, written);

    const Edits seeded = valuesOf(read);
    auto page = readPage(row, seeded);
    QVERIFY(page);
    QCOMPARE(differences(page.get(), whole(PageConfigs::written(page.get())), seeded), QStringList());
    const Config before = whole(PageConfigs::written(page.get()));
    pickItem(PageKit::child<QComboBox>(page.get(), qPrintable(combo)), item);
    QCOMPARE(differences(page.get(), before, valuesOf(written)), QStringList());
    QCOMPARE(boxes->count(), 0);
}

// ---- Controls a generation never writes -----------------------------------------------------

void TestCounterEdits::unwrittenControlsDisabled_data()
{
    QTest::addColumn<QString>("control");
    // The first generation of the multi-input node writes two inputs and no power-on time.
    for (const char *name : {"input3_EvtMode", "input4_EvtMode", "input3_Pull", "input4_Pull",
                             "input3_TriggMode", "input4_TriggMode", "spinBox_powerOnTime"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestCounterEdits::unwrittenControlsDisabled()
{
    QFETCH(QString, control);
    const int row = rowWith(32, 0, 0x100, 14);
    QVERIFY(row >= 0);
    auto page = readPage(row, {});
    QVERIFY(page);
    const QList<int> ids = PageKit::writtenIds(page.get());
    for (int id : {33, 34, 23})
        QVERIFY(!ids.contains(id));
    auto *w = PageKit::child<QWidget>(page.get(), qPrintable(control));
    QVERIFY(!(isShownByPage(w) && w->isEnabledTo(page->window())));
}

// ---- An analog byte of no known kind --------------------------------------------------------

void TestCounterEdits::keptAnalogByteHidesPullAndTrigger()
{
    // Kind 0xc on input 2 of the four-input node: the mode combo shows nothing and the
    // byte goes back whole; pull and trigger have no bits in it, so they are not offered.
    const int row = rowWith(32, 1, 0x110, 14);
    QVERIFY(row >= 0);
    auto page = readPage(row, {{27, QByteArray::fromHex("c6")}});
    QVERIFY(page);
    QCOMPARE(whole(written(page.get())).value(27).data(), QByteArray::fromHex("c6"));
    for (const char *name : {"input2_Pull", "input2_TriggMode"})
        QVERIFY2(!isShownByPage(PageKit::child<QWidget>(page.get(), name)), name);
    // A mode the user picks brings them back, and they write their bits.
    auto *pull = PageKit::child<QComboBox>(page.get(), "input2_Pull");
    pickItem(PageKit::child<QComboBox>(page.get(), "input2_EvtMode"), QStringLiteral("Edge"));
    QVERIFY(isShownByPage(pull));
    pickItem(pull, QStringLiteral("Down"));
    QCOMPARE(quint8(whole(written(page.get())).value(27).data().at(0)) & 0x3f, 0x21);
}

// ---- The sensor selection of each read --------------------------------------------------------

void TestCounterEdits::sensorSelectionOfEachRead()
{
    // A device with no temperature sensor chosen is shown so, also when the vibration
    // sensor is on and an earlier read chose one; its vibration bit goes back as read.
    const int row = rowWith(32, 0, 0x110, 14);
    QVERIFY(row >= 0);
    auto page = readPage(row, {{40, QByteArray::fromHex("05")}});
    QVERIFY(page);
    auto *selector = PageKit::child<QComboBox>(page.get(), "SensorSelection_ComboBox");
    QCOMPARE(selector->currentText(), QStringLiteral("Internal SHT30"));
    QList<OrqParam> again{OrqParam(40, quint8(0x04))};
    page->setValues(again);
    QCOMPARE(selector->currentText(), QStringLiteral("Deactivated"));
    QCOMPARE(whole(written(page.get())).value(40).data(), QByteArray::fromHex("04"));
}

// ---- A counter's threshold mode --------------------------------------------------------------

void TestCounterEdits::thresholdModeOnlyWithThreshold()
{
    // The record keeps a counter's threshold mode only while the threshold is on: off,
    // the mode combo cannot be edited; switched on, it writes the frequency mode.
    const int row = rowWith(19, 0, 0x109, 13);
    QVERIFY(row >= 0);
    const QByteArray off = QByteArray::fromHex("000000007f115900000000000000000100000000");
    auto page = readPage(row, {{25, QByteArray::fromHex("54")}, {21, off}});
    QVERIFY(page);
    auto *mode = PageKit::child<QComboBox>(page.get(), "comboBox_chooseCnt3Thr");
    QVERIFY(isShownByPage(mode));
    QVERIFY(!mode->isEnabled());
    auto *panel = PageKit::child<QWidget>(page.get(), "wdgThreshold3");
    auto *on = PageKit::child<QGroupBox>(panel, "groupBox_threshold");
    on->setChecked(true);
    emit on->clicked(true);
    pickItem(mode, QStringLiteral("Frequency Threshold"));
    QCOMPARE(quint8(whole(written(page.get())).value(21).data().at(14)), quint8(2));
}

void TestCounterEdits::thresholdSlotsOfOthersKept_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("written");

    // Counters 1 and 2 count on inputs 1 and 2; counter 2's threshold is raised by one.
    // Counter 1's slot holds a mode the page has no choice for: it goes back as read.
    const struct
    {
        const char *name;
        quint32 rev, neb;
        const char *read;
        const char *written;
    } rows[] = {
        {"1.0.9, slot mode 3", 0x109, 13,
         "22=52 23=53 21=e803000003640000000100000000000000000000",
         "21=e803000003650000000100000000000000000000"},
        {"1.0.6, slot mode ff", 0x106, 5,
         "22=52 23=53 21=e8030000ff640000000100000000000000000000",
         "21=e8030000ff650000000100000000000000000000"},
        {"1.1.0, slot mode 3", 0x100, 5,
         "22=52 23=53 21=e803000003640000000100000000000000000000",
         "21=e803000003650000000100000000000000000000"},
    };
    for (const auto &r : rows) {
        const int row = rowWith(19, 0, r.rev, r.neb);
        QVERIFY2(row >= 0, r.name);
        QTest::newRow(r.name) << row << QString::fromLatin1(r.read) << QString::fromLatin1(r.written);
    }
}

void TestCounterEdits::thresholdSlotsOfOthersKept()
{
    QFETCH(int, row);
    QFETCH(QString, read);
    QFETCH(QString, written);

    const Edits seeded = valuesOf(read);
    auto page = readPage(row, seeded);
    QVERIFY(page);
    const Config before = whole(PageConfigs::written(page.get()));
    QCOMPARE(differences(page.get(), before, seeded), QStringList());
    auto *panel = PageKit::child<QWidget>(page.get(), "wdgThreshold2");
    auto *high = PageKit::child<QDoubleSpinBox>(panel, "doubleSpinBox_HighThreshold");
    QVERIFY(high->isEnabled());
    QTest::keyClick(high, Qt::Key_Up);
    QCOMPARE(differences(page.get(), before, valuesOf(written)).join(QLatin1String("; ")), QString());
}

// ---- A statement period the panel moves by itself -------------------------------------------

void TestCounterEdits::sensorBoxKeepsFastPeriods()
{
    // Krion 2.0.0: switching the virtual sensor changes the logged ways, the panel's
    // limits move the statement period shown, and the logging record read, which it
    // cannot show, is still what is written: no fast period comes down.
    const int row = rowWith(21, 0, 0x200, 14);
    QVERIFY(row >= 0);
    const Edits seeded = valuesOf(QStringLiteral(
        "5=bd 20=e90100 21=1400000000000000 22=800100008000c800 23=ff0000000a0000f1 "
        "24=7f000000cb010000 25=12"));
    auto page = readPage(row, seeded);
    QVERIFY(page);
    const Config before = whole(written(page.get()));
    QCOMPARE(before.value(23).data(), seeded.value(23));
    auto *box = PageKit::child<QAbstractButton>(page.get(), "sensor1Enabled");
    QVERIFY(box->isEnabled());
    box->click();
    const QStringList moved = differences(page.get(), before, {{25, whole(written(page.get())).value(25).data()}});
    QCOMPARE(moved, QStringList());
    QVERIFY(whole(written(page.get())).value(25).data() != before.value(25).data());
}

// ---- A logging record kept as read, then edited ----------------------------------------------

void TestCounterEdits::keptLoggingEdited_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QList<int>>("thresholds");

    // The logging record holds bits the panel has no control for, so it goes back as read
    // and the panel shows the period its limits allow; fast periods are read above it.
    const struct
    {
        const char *name;
        quint32 orqType, rev, neb;
        const char *read;
        QList<int> thresholds;
    } rows[] = {
        {"Krion 2.0.0", 21, 0x200, 14,
         "5=bd 20=c00100 21=1400000000000000 22=800100008000c800 23=ff0000000a0000f1 "
         "24=7f000000cb010000 25=12",
         {23}},
        {"ZentaX 3.0.0", 25, 0x300, 14,
         "5=00 20=c00100 22=c409e8036400013c 23=7017b80bc800011e", {22, 23}},
        // The two-probe panels hold the fast period in the same byte.
        {"Bativ 1.0.0", 37, 0x100, 13,
         "20=c00100 21=d007e8036400013c11 22=d007e8036400011e11", {21, 22}},
    };
    for (const auto &r : rows) {
        const int row = rowWith(r.orqType, 0, r.rev, r.neb);
        QVERIFY2(row >= 0, r.name);
        QTest::newRow(r.name) << row << QString::fromLatin1(r.read) << r.thresholds;
    }
}

void TestCounterEdits::keptLoggingEdited()
{
    QFETCH(int, row);
    QFETCH(QString, read);
    QFETCH(QList<int>, thresholds);

    const Edits seeded = valuesOf(read);
    auto page = readPage(row, seeded);
    QVERIFY(page);
    const Config before = whole(written(page.get()));
    QCOMPARE(before.value(20).data(), seeded.value(20));
    auto *logging = page->findChild<WdgDataLoggingCfg *>();
    QVERIFY(logging && logging->isRecordKept());
    // Another sample a statement: the record is now what the panel shows, and the fast
    // periods above its statement period come down to it.
    auto *samples = PageKit::child<QSpinBox>(logging, "spinBox_NbSamples");
    QVERIFY(samples->isEnabled() && samples->value() < samples->maximum());
    QTest::keyClick(samples, Qt::Key_Up);
    const Config after = whole(written(page.get()));
    const int minutes = int(logging->statementPeriodMinutes());
    Edits expected{{20, after.value(20).data()}};
    QVERIFY(after.value(20).data() != before.value(20).data());
    for (int id : thresholds) {
        QByteArray record = before.value(quint8(id)).data();
        QVERIFY2(quint8(record.at(7)) > minutes, qPrintable(QString::number(id)));
        record[7] = char(minutes);
        expected[id] = record;
    }
    QCOMPARE(differences(page.get(), before, expected).join(QLatin1String("; ")), QString());
}

QTEST_MAIN(TestCounterEdits)
#include "tst_counteredits.moc"
