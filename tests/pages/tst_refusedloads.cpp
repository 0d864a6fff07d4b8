#include <QtTest>
#include <QDoubleSpinBox>
#include <QLoggingCategory>
#include <QSpinBox>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include "KeyboardKit.h"
#include "PageConfigs.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "pages/common/CalendarProgramRecord.h"
#include "support/FileChooserStub.h"
#include "support/KeyTyping.h"
#include "support/SettingsSandbox.h"
#include "widgets/DataLoggingRecord.h"
#include "widgets/WdgDataLoggingCfg.h"

// A ZENTAX 3.0.0 on its Sigfox module, read in the main window over the fake USB HID bus,
// given files and frames it refuses, or entries of them it does not take: a refused list
// leaves the page as it was (what a range cut comes back with the edit undone), and an
// entry not taken is said, never known and never written.
using namespace PageConfigs;
using namespace KeyboardKit;

class TestRefusedLoads : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cutValueThroughRefusedList_data();
    void cutValueThroughRefusedList();
    void loggingCutThroughRefusedLists_data();
    void loggingCutThroughRefusedLists();
    void entryNotTaken_data();
    void entryNotTaken();
    void fileWithoutAnEntry_data();
    void fileWithoutAnEntry();
    void limitsThroughRefusedList_data();
    void limitsThroughRefusedList();
    void calendarZerosThroughRefusedList_data();
    void calendarZerosThroughRefusedList();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

const quint8 KeepAlive = 3;
const quint8 Technology = 5;
const quint8 DataLogging = 20;
const quint8 DataLoggingExtended = 21;
const quint8 Cellular = 2;

int zentaxRow()
{
    return rowOf(25, 0x300, 14);
}

// The device of the row holding its defaults with `values` laid over them.
Config heldWith(int row, const Edits &values)
{
    Config held = deviceConfig(row);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const quint8 id = quint8(it.key());
        held[id] = held.value(id).isBuf() ? OrqParam(id, it.value(), quint8(0)) : OrqParam(id, it.value());
    }
    return held;
}

QSpinBox *periodBox(OrqObject *page, const char *name)
{
    auto *panel = page->findChild<WdgDataLoggingCfg *>();
    return panel ? panel->findChild<QSpinBox *>(QLatin1String(name)) : nullptr;
}

// The panel's four values.
QString loggingShown(OrqObject *page)
{
    QStringList values;
    for (const char *name : {"spinBox_StatemenPeriodH", "spinBox_StatemenPeriodM", "spinBox_NbSamples",
                             "spinBox_DepthHistoric"}) {
        const QSpinBox *box = periodBox(page, name);
        values << (box ? QString::number(box->value()) : QStringLiteral("-"));
    }
    return values.join(QLatin1Char(' '));
}

// What the device holds, its keep-alive of two bytes (frames: that entry alone): refused
// whole.
QList<OrqParam> refusedOf(const Config &held, Source source)
{
    QList<OrqParam> list = source == Source::File ? held.values() : QList<OrqParam>{};
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const OrqParam &p) { return p.param() == KeepAlive; }),
               list.end());
    list << OrqParam(KeepAlive, QByteArray::fromHex("0500"));
    return list;
}

// The ids of the calendar programs the page writes.
QList<quint8> calendarIds(OrqObject *page)
{
    QList<quint8> ids;
    for (const OrqParam &p : written(page)) {
        if (page->paramName(p.param()).contains(QLatin1String("alendar")))
            ids << p.param();
    }
    return ids;
}

// The row's defaults with every value varied, as files and frames carry them.
Config variedOf(int row, OrqObject *page)
{
    return allVaried(defaults(row, page), rowAt(row).orqType, formLimits(page), quint32(row) * 100 + 88);
}

void step(QSpinBox *box, Qt::Key key)
{
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(box, key);
}

} // namespace

void TestRefusedLoads::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*=false"));
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestRefusedLoads::cleanupTestCase()
{
    boxes.reset();
    settings.reset();
}

void TestRefusedLoads::cutValueThroughRefusedList_data()
{
    QTest::addColumn<QByteArray>("period");  // id 20 on the device
    QTest::addColumn<int>("away");           // the key that cuts the minutes
    QTest::addColumn<int>("between");        // 0 nothing, 1 a refused file, 2 refused frames, 3 a save, 4 frames exported
    const struct
    {
        const char *name;
        const char *period;
        Qt::Key away;
    } ways[] = {{"1 h 00 down to 0 h", "003c00", Qt::Key_Down},
                {"254 h 30 up to 255 h", "00a63b", Qt::Key_Up}};
    for (const auto &w : ways) {
        for (int between : {0, 1, 2, 3, 4}) {
            const char *what[] = {"nothing between", "a refused file", "refused frames", "a save", "frames exported"};
            QTest::addRow("%s, %s", w.name, what[between])
                << QByteArray::fromHex(w.period) << int(w.away) << between;
        }
    }
}

void TestRefusedLoads::cutValueThroughRefusedList()
{
    QFETCH(QByteArray, period);
    QFETCH(int, away);
    QFETCH(int, between);

    const int row = zentaxRow();
    QVERIFY(row >= 0);
    const Config held = heldWith(row, {{DataLogging, period}});
    LiveWindow live;
    QVERIFY(live.open(rowAt(row), held));
    QSpinBox *hours = periodBox(live.page, "spinBox_StatemenPeriodH");
    QSpinBox *minutes = periodBox(live.page, "spinBox_StatemenPeriodM");
    QVERIFY(hours && minutes);
    const int hoursRead = hours->value();
    const int minutesRead = minutes->value();

    step(hours, Qt::Key(away));
    const int cutTo = minutes->value();
    QVERIFY(cutTo != minutesRead);
    if (between == 3) {
        QTemporaryDir dir;
        FileChooserStub files;
        files.answer(dir.filePath(QStringLiteral("saved.oqf")));
        live.action("actionSave")->trigger();
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("saved.oqf"))));
        QCOMPARE(minutes->value(), cutTo);
    } else if (between == 4) {
        OrqObject::ToolDialogs dialogs;
        bool exported = false;
        dialogs.exportFrames = [&exported](OrqObject *, quint32) { exported = true; };
        OrqObject::setToolDialogs(dialogs);
        live.action("actionExport_frames")->trigger();
        OrqObject::setToolDialogs({});
        QVERIFY(exported);
        QCOMPARE(minutes->value(), cutTo);
    } else if (between) {
        // What the device holds (frames: nothing else), its keep-alive of two bytes:
        // refused whole.
        QList<OrqParam> list = between == 1 ? held.values() : QList<OrqParam>{};
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const OrqParam &p) { return p.param() == KeepAlive; }),
                   list.end());
        list << OrqParam(KeepAlive, QByteArray::fromHex("0500"));
        QTemporaryDir dir;
        boxes->clear();
        QVERIFY(!loadAsUser(live.page, list, between == 1 ? Source::File : Source::Frames, dir.path()));
        QCOMPARE(boxes->count(), 1);
        QVERIFY2(boxes->last().text.contains(QLatin1String("invalid parameter 'Keep alive'")),
                 qPrintable(boxes->last().text));
        QCOMPARE(minutes->value(), cutTo);
    }
    step(hours, away == Qt::Key_Down ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(hours->value(), hoursRead);
    QCOMPARE(minutes->value(), minutesRead);
    live.applyByShortcut();
    QCOMPARE(live.dev->param(DataLogging).toHex(), period.toHex());
    QVERIFY(PageKit::status(live.page).contains(QLatin1String("has succeeded")));
}

void TestRefusedLoads::loggingCutThroughRefusedLists_data()
{
    QTest::addColumn<bool>("cellular"); // the device on LTE-M, its record in the extended form
    QTest::addColumn<QString>("box");   // the panel's box the user moves to a bound
    QTest::addColumn<bool>("up");       // to its maximum, else to its minimum
    QTest::addColumn<int>("period");    // the record the device holds, in minutes
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("between");  // a refused file and refused frames between
    const struct
    {
        bool cellular;
        const char *box;
        bool up;
        int period;
        int samples;
        int depth;
    } moves[] = {{false, "spinBox_StatemenPeriodH", false, 60, 1, 1},
                 {false, "spinBox_StatemenPeriodH", true, 254 * 60 + 30, 2, 2},
                 {true, "spinBox_DepthHistoric", true, 10, 2, 2}};
    for (const auto &m : moves) {
        // Without the refused lists on the first move only: what the others compare with.
        for (bool between : {false, true}) {
            if (!between && &m != moves)
                continue;
            QTest::addRow("%s, %s to its %s, %s", m.cellular ? "extended form" : "normal form", m.box,
                          m.up ? "maximum" : "minimum", between ? "refused lists between" : "nothing between")
                << m.cellular << QString::fromLatin1(m.box) << m.up << m.period << m.samples << m.depth
                << between;
        }
    }
}

// A logging value moved to a bound of its range, which cuts another value of the panel;
// a refused file and refused frames; the value moved back: the panel shows what it read,
// and Apply leaves the device's record as it was.
void TestRefusedLoads::loggingCutThroughRefusedLists()
{
    QFETCH(bool, cellular);
    QFETCH(QString, box);
    QFETCH(bool, up);
    QFETCH(int, period);
    QFETCH(int, samples);
    QFETCH(int, depth);
    QFETCH(bool, between);

    // The ZENTAX, or on the cellular technology the THERV, whose every revision writes the
    // extended record.
    const int row = cellular ? classRowsByName().value(QStringLiteral("OrqTherv"), -1) : zentaxRow();
    QVERIFY(row >= 0);
    Config held = deviceConfig(row);
    {
        auto offline = offlinePage(rowAt(row));
        QVERIFY(offline);
        const DataLoggingRecord record(quint16(period), samples, depth);
        if (cellular) {
            held[Technology] = PageKit::asRegistered(offline.get(), Technology, QByteArray(1, char(Cellular)));
            held[DataLoggingExtended] =
                PageKit::asRegistered(offline.get(), DataLoggingExtended, record.toBytes(true));
        } else {
            held[DataLogging] = PageKit::asRegistered(offline.get(), DataLogging, record.toBytes(false));
        }
    }
    LiveWindow live;
    QVERIFY(live.open(rowAt(row), held));
    live.page->setReadWait(300);
    const Config before = storeOf(*live.dev);
    const QString read = loggingShown(live.page);
    QSpinBox *moved = periodBox(live.page, qPrintable(box));
    QVERIFY(moved && moved->isEnabled());
    const int was = moved->value();

    KeyTyping::setValue(moved, up ? moved->maximum() : moved->minimum());
    emit moved->editingFinished();
    const QString cut = loggingShown(live.page);
    {
        // Another value than the one moved is cut.
        const int at = QStringList{"spinBox_StatemenPeriodH", "spinBox_StatemenPeriodM", "spinBox_NbSamples",
                                   "spinBox_DepthHistoric"}
                           .indexOf(box);
        QStringList others = cut.split(QLatin1Char(' '));
        others[at] = read.split(QLatin1Char(' ')).at(at);
        QVERIFY2(others.join(QLatin1Char(' ')) != read, qPrintable(read + QStringLiteral(" -> ") + cut));
    }
    QTemporaryDir dir;
    for (Source source : {Source::File, Source::Frames}) {
        if (!between)
            break;
        boxes->clear();
        QVERIFY(!loadAsUser(live.page, refusedOf(held, source), source, dir.path()));
        QCOMPARE(boxes->count(), 1);
        QVERIFY2(boxes->last().text.contains(QLatin1String("invalid parameter 'Keep alive'")),
                 qPrintable(boxes->last().text));
        QCOMPARE(loggingShown(live.page), cut);
    }
    KeyTyping::setValue(moved, was);
    emit moved->editingFinished();
    QCOMPARE(loggingShown(live.page), read);
    live.page->apply();
    QCOMPARE(storeDifferences(rowAt(row).orqType, before, storeOf(*live.dev)), QStringList());
}

void TestRefusedLoads::entryNotTaken_data()
{
    QTest::addColumn<bool>("readFails");
    QTest::newRow("after a read") << false;
    QTest::newRow("after a read that got no answer") << true;
}

void TestRefusedLoads::entryNotTaken()
{
    QFETCH(bool, readFails);

    const int row = zentaxRow();
    QVERIFY(row >= 0);
    const Config held = heldWith(row, {{KeepAlive, QByteArray::fromHex("02")}});
    LiveWindow live;
    QVERIFY(live.open(rowAt(row), held));
    live.page->setReadWait(300);
    if (readFails) {
        boxes->clear();
        live.dev->silenceRequest(0);
        QCOMPARE(live.page->reload(), -1);
        QVERIFY(!live.page->knowsDevice());
    }
    const Config before = storeOf(*live.dev);

    // The device's values, its keep-alive another code flagged as a buffered value, and a
    // statement every 1 h 05: the rest of the file is taken.
    const QByteArray hourly = QByteArray::fromHex("004100");
    QList<OrqParam> list = held.values();
    for (OrqParam &p : list) {
        if (p.param() == KeepAlive)
            p = OrqParam(KeepAlive, QByteArray::fromHex("0b"), quint8(0));
        if (p.param() == DataLogging)
            p = OrqParam(DataLogging, hourly, p.index());
    }
    QTemporaryDir dir;
    boxes->clear();
    QVERIFY(loadAsUser(live.page, list, Source::File, dir.path()));
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QStringLiteral("Load configuration uncompleted !"));
    QVERIFY2(boxes->last().text.contains(QLatin1String("    - Keep alive (3)")),
             qPrintable(boxes->last().text));
    QVERIFY2(PageKit::status(live.page).contains(QLatin1String("is uncompleted !")),
             qPrintable(PageKit::status(live.page)));
    QCOMPARE(live.page->knowsParam(KeepAlive), !readFails);

    live.dev->clearWrites();
    live.page->apply();
    for (const OrqParam &p : live.dev->writes())
        QVERIFY2(p.param() != KeepAlive || p.data() == QByteArray::fromHex("02"),
                 qPrintable(QString::fromLatin1(p.data().toHex())));
    QCOMPARE(storeDifferences(25, before, storeOf(*live.dev)),
             QStringList{QStringLiteral("20: %1 -> 004100").arg(hexOf(before, DataLogging))});
}

void TestRefusedLoads::fileWithoutAnEntry_data()
{
    QTest::addColumn<int>("row");
    for (int row : classRows()) {
        auto page = offlinePage(rowAt(row));
        if (page && !calendarIds(page.get()).isEmpty())
            QTest::newRow(qPrintable(tagOf(rowAt(row)))) << row;
    }
}

// A file of the device's values without one of its records, then Apply: the device keeps
// the record the file lacks, as it keeps every other value.
void TestRefusedLoads::fileWithoutAnEntry()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    Config held;
    QList<quint8> records;
    {
        auto reader = offlinePage(r);
        QVERIFY(reader);
        held = asDeviceAnswers(reader.get(), variedOf(row, reader.get()));
        records = calendarIds(reader.get());
    }
    QVERIFY(!records.isEmpty());
    LiveWindow live;
    QVERIFY(live.open(r, held));
    live.page->setReadWait(300);
    QTemporaryDir dir;
    for (quint8 lacking : records) {
        QVERIFY(live.reread(held));
        const Config before = storeOf(*live.dev);
        QList<OrqParam> file;
        for (const OrqParam &p : before) {
            if (p.param() != lacking && live.page->isParamDefined(p.param()))
                file << p;
        }
        boxes->clear();
        loadAsUser(live.page, file, Source::File, dir.path());
        live.page->apply();
        const QStringList changed = storeChanges(r.orqType, before, storeOf(*live.dev));
        QVERIFY2(changed.isEmpty(), qPrintable(QStringLiteral("without %1: ").arg(lacking)
                                               + changed.join(QStringLiteral(", "))));
    }
}

void TestRefusedLoads::limitsThroughRefusedList_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("low");  // the limits the device holds
    QTest::addColumn<QByteArray>("high");
    for (quint32 neb : {3, 4, 5}) {
        const int row = rowOf(8, 0x500, neb);
        if (row < 0)
            continue;
        // 10.0 and 30.0, the page's own 16.5 and 26.5, and a high limit below its range.
        QTest::addRow("%s, 10 and 30", qPrintable(tagOf(rowAt(row))))
            << row << QByteArray::fromHex("d252") << QByteArray::fromHex("f56f");
        QTest::addRow("%s, 16.5 and 26.5", qPrintable(tagOf(rowAt(row))))
            << row << QByteArray::fromHex("4a5c") << QByteArray::fromHex("dc6a");
        QTest::addRow("%s, high below its range", qPrintable(tagOf(rowAt(row))))
            << row << QByteArray::fromHex("d252") << QByteArray::fromHex("7011");
    }
}

// The two temperature limits of the first-generation sensor bound each other: a refused
// file and refused frames leave each limit's range as it was, and each limit moved to
// either end of its range and back moves nothing the device holds.
void TestRefusedLoads::limitsThroughRefusedList()
{
    QFETCH(int, row);
    QFETCH(QByteArray, low);
    QFETCH(QByteArray, high);
    const quint8 Low = 8;
    const quint8 High = 9;
    Config held = deviceConfig(row);
    held[Low] = OrqParam(Low, low);
    held[High] = OrqParam(High, high);
    LiveWindow live;
    QVERIFY(live.open(rowAt(row), held));
    live.page->setReadWait(300);
    const Config before = storeOf(*live.dev);
    auto *lowBox = live.page->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_Seuil_bas_ZENTA_r20"));
    auto *highBox = live.page->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_Seuil_haut_ZENTA_r20"));
    QVERIFY(lowBox && highBox);
    const auto ranges = [&]() {
        return QStringLiteral("low %1 [%2, %3], high %4 [%5, %6]")
            .arg(lowBox->value())
            .arg(lowBox->minimum())
            .arg(lowBox->maximum())
            .arg(highBox->value())
            .arg(highBox->minimum())
            .arg(highBox->maximum());
    };
    const QString read = ranges();
    QTemporaryDir dir;
    for (Source source : {Source::File, Source::Frames}) {
        boxes->clear();
        QVERIFY(!loadAsUser(live.page, refusedOf(held, source), source, dir.path()));
        QCOMPARE(boxes->count(), 1);
        QCOMPARE(ranges(), read);
    }
    // Each limit towards the other as far as it goes, and back: the other one keeps its
    // bytes.
    for (QDoubleSpinBox *box : {lowBox, highBox}) {
        const double was = box->value();
        KeyTyping::setValue(box, box == lowBox ? box->maximum() : box->minimum());
        emit box->editingFinished();
        KeyTyping::setValue(box, was);
        emit box->editingFinished();
        live.page->apply();
        const quint8 other = box == lowBox ? High : Low;
        QCOMPARE(hexOf(storeOf(*live.dev), other), hexOf(before, other));
    }
}

void TestRefusedLoads::calendarZerosThroughRefusedList_data()
{
    fileWithoutAnEntry_data();
}

// Calendar programs of zeros on the device, a refused file and refused frames, then
// Apply: the device keeps every byte.
void TestRefusedLoads::calendarZerosThroughRefusedList()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    Config held;
    QList<OrqParam> refused;
    {
        auto reader = offlinePage(r);
        QVERIFY(reader);
        Config base = variedOf(row, reader.get());
        const QList<quint8> programs = calendarIds(reader.get());
        for (quint8 id : programs) {
            // Every other program empty, the first one only its start and stop of zero.
            QByteArray zeros(CalendarProgramRecord::Size, '\0');
            if (id == programs.first())
                zeros.replace(3, 3, base.value(id).data().mid(3, 3).leftJustified(3, '\0'));
            base[id] = PageKit::asRegistered(reader.get(), id, zeros);
        }
        held = asDeviceAnswers(reader.get(), base);
        // The list with its first entry the page refuses by its length.
        for (const OrqParam &p : base) {
            if (!reader->isParamDefined(p.param()) || programs.contains(p.param()))
                continue;
            QList<OrqParam> list;
            for (const OrqParam &q : base) {
                if (q.param() != p.param() && reader->isParamDefined(q.param()))
                    list << q;
            }
            list << (p.isBuf() ? OrqParam(p.param(), p.data() + '\0', quint8(0))
                               : OrqParam(p.param(), p.data() + '\0'));
            QTemporaryDir dir;
            const int asked = boxes->count();
            if (!loadAsUser(reader.get(), list, Source::File, dir.path()) && boxes->count() > asked) {
                refused = list;
                break;
            }
        }
    }
    if (refused.isEmpty())
        QSKIP("the page takes every entry one byte longer");
    LiveWindow live;
    QVERIFY(live.open(r, held));
    live.page->setReadWait(300);
    const Config before = storeOf(*live.dev);
    QTemporaryDir dir;
    for (Source source : {Source::File, Source::Frames}) {
        const int asked = boxes->count();
        QVERIFY(!loadAsUser(live.page, refused, source, dir.path()));
        QVERIFY(boxes->count() > asked);
    }
    live.page->apply();
    QCOMPARE(storeChanges(r.orqType, before, storeOf(*live.dev)), QStringList());
}

QTEST_MAIN(TestRefusedLoads)
#include "tst_refusedloads.moc"
