#include <QtTest>
#include <QLoggingCategory>
#include <QSpinBox>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include "KeyboardKit.h"
#include "PageConfigs.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "support/SettingsSandbox.h"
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
    void entryNotTaken_data();
    void entryNotTaken();
    void fileWithoutAnEntry_data();
    void fileWithoutAnEntry();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

const quint8 KeepAlive = 3;
const quint8 DataLogging = 20;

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
    QTest::addColumn<int>("between");        // 0 nothing, 1 a refused file, 2 refused frames
    const struct
    {
        const char *name;
        const char *period;
        Qt::Key away;
    } ways[] = {{"1 h 00 down to 0 h", "003c00", Qt::Key_Down},
                {"254 h 30 up to 255 h", "00a63b", Qt::Key_Up}};
    for (const auto &w : ways) {
        for (int between : {0, 1, 2}) {
            const char *what[] = {"nothing between", "a refused file", "refused frames"};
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
    if (between) {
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
        if (!page)
            continue;
        for (const OrqParam &p : written(page.get())) {
            if (page->paramName(p.param()).contains(QLatin1String("alendar"))) {
                QTest::newRow(qPrintable(tagOf(rowAt(row)))) << row;
                break;
            }
        }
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
        const Config base = defaults(row, reader.get());
        held = asDeviceAnswers(reader.get(), allVaried(base, r.orqType, formLimits(reader.get()),
                                                       quint32(row) * 100 + 88));
        for (const OrqParam &p : written(reader.get())) {
            if (reader->paramName(p.param()).contains(QLatin1String("alendar")))
                records << p.param();
        }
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

QTEST_MAIN(TestRefusedLoads)
#include "tst_refusedloads.moc"
