#include <QtTest>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

#include "catalogue/OrqList.h"
#include "device/OrqFrame.h"
#include "device/OrqObject.h"
#include "pages/counter/OrqNudra4.h"
#include "PageConfigs.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "support/SettingsSandbox.h"

// Every catalogue row's default file, each entry in turn removed, shortened,
// lengthened or made non-hexadecimal, loaded into the row's page holding its
// defaults: the file is loaded exactly (a removed entry leaves the page's value as
// it was), or refused with a box naming the file and the entry and the page as it
// was; never taken as a success with a value the page then writes otherwise.
using namespace PageConfigs;

class TestFileSweep : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void entryVariations_data();
    void entryVariations();
    void zentaxValues_data();
    void zentaxValues();
    void zentaxFrames_data();
    void zentaxFrames();
    void otherRevisionSavedWhole_data();
    void otherRevisionSavedWhole();
    void otherGenerationMeaningNotKept_data();
    void otherGenerationMeaningNotKept();
    void deviceReadEndsFileEntries();
    void importedUnwrittenSaved_data();
    void importedUnwrittenSaved();
    void overDeviceValues_data();
    void overDeviceValues();
    void repeatedEntry_data();
    void repeatedEntry();
    void chunksOfRecords_data();
    void chunksOfRecords();
    void otherSizesRoundTrip_data();
    void otherSizesRoundTrip();
    void unwrittenEntries_data();
    void unwrittenEntries();
    void sharedNames_data();
    void sharedNames();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

QJsonObject readJson(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(f.readAll()).object();
}

bool writeJson(const QString &path, const QJsonObject &root)
{
    QFile f(path);
    const QByteArray bytes = QJsonDocument(root).toJson();
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

struct Variation
{
    QString what;
    bool removed;
    QString data;
};

QList<Variation> variations(const QString &data)
{
    QList<Variation> list{{QStringLiteral("removed"), true, QString()},
                          {QStringLiteral("lengthened"), false, data + QStringLiteral("00")},
                          {QStringLiteral("non-hexadecimal"), false,
                           QStringLiteral("g") + data.mid(1)}};
    if (!data.isEmpty())
        list << Variation{QStringLiteral("shortened"), false, data.left(data.size() - 2)};
    return list;
}

} // namespace

void TestFileSweep::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*.debug=false\norq.*.warning=false"));
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestFileSweep::cleanupTestCase()
{
    boxes.reset();
    settings.reset();
}

void TestFileSweep::entryVariations_data()
{
    QTest::addColumn<int>("row");
    const OrqList *list = OrqList::instance();
    int rows = 0;
    // Rows of one model, sub-type and radio module sharing a file differ only by the
    // revisions they start at: the file is swept once, on the row of its own revision
    // where there is one.
    QMap<QString, int> chosen;
    for (int i = 0; i < list->count(); ++i) {
        const QString path = list->defaultConfigAt(i);
        if (!QFile::exists(path))
            continue;
        const QString key = QStringLiteral("%1 %2.%3 %4")
                                .arg(path)
                                .arg(list->orqTypeAt(i))
                                .arg(list->orqSubTypeAt(i))
                                .arg(list->nebTypeAt(i));
        const int fileRev = readJson(path).value(QStringLiteral("orq")).toObject().value(QStringLiteral("orqRev")).toInt();
        if (!chosen.contains(key) || list->minRevAt(i) == fileRev)
            chosen[key] = i;
    }
    int ordinal = 0;
    for (int i : chosen) {
        const QString path = list->defaultConfigAt(i);
        // A row naming the file of another radio module asks first: not this sweep.
        if (readJson(path).value(QStringLiteral("orq")).toObject().value(QStringLiteral("nebType")).toInt()
            != int(list->nebTypeAt(i)))
            continue;
        // This shard's share of them (ORQ_TEST_SHARD).
        if (!inShard(ordinal++))
            continue;
        QTest::newRow(qPrintable(tagOf(rowAt(i)) + QLatin1Char(' ')
                                 + path.section(QLatin1Char('/'), -1)))
            << i;
        ++rows;
    }
    QVERIFY(rows > 0);
}

void TestFileSweep::entryVariations()
{
    QFETCH(int, row);
    const Row r = openedRow(row);
    auto page = offlinePage(r);
    QVERIFY(page);
    const QString path = OrqList::instance()->defaultConfigAt(row);
    QFile defaults(path);
    QVERIFY(page->loadFromFile(&defaults, true) > 0);
    const Config base = whole(written(page.get()));

    const QJsonObject root = readJson(path);
    const QJsonObject params = root.value(QStringLiteral("params")).toObject();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString varied = dir.filePath(QStringLiteral("varied.oqf"));
    QStringList faults;
    auto sameAsBase = [&](const Config &now, QStringList *changed) {
        for (const OrqParam &p : base) {
            if (isRuled(r.orqType, p.param()))
                continue;
            const QByteArray written = now.value(p.param()).data();
            if (written != p.data())
                *changed << QStringLiteral("%1: %2 -> %3").arg(p.param()).arg(
                    QString(p.data().toHex()), QString(written.toHex()));
        }
        return changed->isEmpty();
    };

    for (auto entry = params.constBegin(); entry != params.constEnd(); ++entry) {
        const QJsonObject fields = entry.value().toObject();
        const quint8 id = quint8(fields.value(QStringLiteral("param")).toInt());
        for (const Variation &v : variations(fields.value(QStringLiteral("data")).toString())) {
            QJsonObject changed = params;
            if (v.removed) {
                changed.remove(entry.key());
            } else {
                QJsonObject e = fields;
                e[QStringLiteral("data")] = v.data;
                changed[entry.key()] = e;
            }
            QJsonObject file = root;
            file[QStringLiteral("params")] = changed;
            QVERIFY(writeJson(varied, file));

            boxes->clear();
            QFile f(varied);
            const int result = page->loadFromFile(&f, false);
            const Config now = whole(written(page.get()));
            const QString tag = entry.key() + QLatin1Char(' ') + v.what;
            QStringList differing;

            if (result <= 0) {
                // A page may say first what it could not take; the refusal comes last.
                if (result != -1 || boxes->count() == 0)
                    faults << tag + QStringLiteral(": refused with result %1 and boxes %2")
                                        .arg(result)
                                        .arg(boxes->texts().join(QStringLiteral(" | ")));
                else if (!v.removed
                         && boxes->last().text
                                != QStringLiteral("The file '%1' holds an invalid parameter '%2'! "
                                                  "The file can't be loaded.")
                                       .arg(varied, entry.key()))
                    faults << tag + QStringLiteral(": box '%1'").arg(boxes->last().text);
                if (!sameAsBase(now, &differing))
                    faults << tag + QStringLiteral(": refused, page changed ") + differing.join(", ");
                continue;
            }

            // Loaded: every value of the file is written as it stands.
            for (auto it = changed.constBegin(); it != changed.constEnd(); ++it) {
                const QJsonObject e = it.value().toObject();
                const quint8 eid = quint8(e.value(QStringLiteral("param")).toInt());
                if (isRuled(r.orqType, eid) || !now.contains(eid))
                    continue;
                const QByteArray data =
                    QByteArray::fromHex(e.value(QStringLiteral("data")).toString().toLatin1());
                if (now.value(eid).data() != data)
                    faults << tag + QStringLiteral(": has succeeded, id %1 file %2 written %3")
                                        .arg(eid)
                                        .arg(QString(data.toHex()),
                                             QString(now.value(eid).data().toHex()));
            }
            if (v.removed && !isRuled(r.orqType, id)
                && now.value(id).data() != base.value(id).data())
                faults << tag + QStringLiteral(": value moved from %1 to %2")
                                    .arg(QString(base.value(id).data().toHex()),
                                         QString(now.value(id).data().toHex()));
            if (!sameAsBase(now, &differing)) {
                QFile again(path);
                QVERIFY(page->loadFromFile(&again, true) > 0);
            }
        }
    }
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.mid(0, 12).join(QLatin1Char('\n'))
                         + QStringLiteral("\n(%1 faults)").arg(faults.size())));
}

// The offline ZENTAX page given values of other lengths than its own, and values it
// takes: refused naming the entry with nothing changed, or loaded exactly.
void TestFileSweep::zentaxValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("threshold of 4 bytes") << "Temperature threshold" << "1e000000" << false;
    QTest::newRow("threshold of 9 bytes") << "Temperature threshold" << "1e000000140000000a" << false;
    QTest::newRow("coefficient of 1 byte") << "Temperature coefficient" << "e9" << false;
    QTest::newRow("data logging of 1 byte") << "Data logging" << "07" << false;
    QTest::newRow("keep alive of 2 bytes") << "Keep alive" << "0500" << false;
    QTest::newRow("threshold") << "Temperature threshold" << "1e0000000a000200" << true;
    QTest::newRow("coefficient") << "Temperature coefficient" << "e903" << true;
    QTest::newRow("keep alive") << "Keep alive" << "05" << true;
}

void TestFileSweep::zentaxValues()
{
    QFETCH(QString, key);
    QFETCH(QString, data);
    QFETCH(bool, loaded);

    const int row = rowOf(25, 0x230, 14);
    QVERIFY(row >= 0);
    auto page = offlinePage(rowAt(row));
    QVERIFY(page);
    const QString path = OrqList::instance()->defaultConfigAt(row);
    QFile defaults(path);
    QVERIFY(page->loadFromFile(&defaults, true) > 0);
    const Config base = whole(written(page.get()));

    QJsonObject root = readJson(path);
    QJsonObject params = root.value(QStringLiteral("params")).toObject();
    QVERIFY(params.contains(key));
    QJsonObject entry = params.value(key).toObject();
    const quint8 id = quint8(entry.value(QStringLiteral("param")).toInt());
    entry[QStringLiteral("data")] = data;
    params[key] = entry;
    root[QStringLiteral("params")] = params;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("zentax.oqf"));
    QVERIFY(writeJson(name, root));

    boxes->clear();
    QFile f(name);
    const int result = page->loadFromFile(&f, false);
    const Config now = whole(written(page.get()));
    if (loaded) {
        QVERIFY(result > 0);
        QCOMPARE(boxes->count(), 0);
        QCOMPARE(PageKit::status(page.get()),
                 QStringLiteral("Load configuration from '%1', has succeeded !").arg(name));
        QCOMPARE(now.value(id).data().toHex(), data.toLatin1());
        return;
    }
    QCOMPARE(result, -1);
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QStringLiteral("Error file"));
    QCOMPARE(boxes->last().text,
             QStringLiteral("The file '%1' holds an invalid parameter '%2'! The file can't be loaded.")
                 .arg(name, key));
    QCOMPARE(boxes->last().icon, QMessageBox::Critical);
    QCOMPARE(PageKit::status(page.get()),
             QStringLiteral("Load configuration from '%1' has failed !").arg(name));
    for (const OrqParam &p : base)
        QCOMPARE(now.value(p.param()).data().toHex(), p.data().toHex());
}

// The same page given imported frames: a value of another length than the page
// writes is refused with a box naming it and the page as it was, never "has succeeded".
void TestFileSweep::zentaxFrames_data()
{
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<int>("refused"); // the id named; 0: imported
    QTest::newRow("1 byte for the 2-byte parameter 25") << QStringList{"19E9"} << 25;
    QTest::newRow("1 byte for parameter 29") << QStringList{"1D28"} << 29;
    QTest::newRow("2 bytes for the 1-byte parameter 3") << QStringList{"430706"} << 3;
    QTest::newRow("a good frame, then a bad one") << QStringList{"0305", "19E9"} << 25;
    QTest::newRow("parameter 25 of 2 bytes") << QStringList{"59E903"} << 0;
    QTest::newRow("parameter 3 of 1 byte") << QStringList{"0305"} << 0;
}

void TestFileSweep::zentaxFrames()
{
    QFETCH(QStringList, frames);
    QFETCH(int, refused);

    const int row = rowOf(25, 0x230, 14);
    QVERIFY(row >= 0);
    auto page = offlinePage(rowAt(row));
    QVERIFY(page);
    QFile defaults(OrqList::instance()->defaultConfigAt(row));
    QVERIFY(page->loadFromFile(&defaults, true) > 0);
    const Config base = whole(written(page.get()));

    QVector<OrqFrame> given;
    Config imported;
    for (const QString &text : qAsConst(frames)) {
        OrqFrame frame;
        QVERIFY(frame.setFrame(QByteArray::fromHex(text.toLatin1())) > 0);
        given << frame;
        QList<OrqParam> params;
        frame.toParams(&params);
        for (const OrqParam &p : params)
            imported[p.param()] = p;
    }
    OrqObject::ToolDialogs dialogs;
    dialogs.importFrames = [given](OrqObject *, QVector<OrqFrame> *out) {
        *out = given;
        return true;
    };
    OrqObject::setToolDialogs(dialogs);
    boxes->clear();
    page->importFrames();
    OrqObject::setToolDialogs(OrqObject::ToolDialogs());
    const bool nothingPending = page->params().isEmpty();
    const Config now = whole(written(page.get()));

    if (!refused) {
        QCOMPARE(boxes->count(), 0);
        QCOMPARE(PageKit::status(page.get()),
                 QStringLiteral("Import %1 parameters from %2 frames, has succeeded !")
                     .arg(imported.size())
                     .arg(frames.size()));
        for (const OrqParam &p : imported)
            QCOMPARE(now.value(p.param()).data().toHex(), p.data().toHex());
        return;
    }
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QStringLiteral("Import frames"));
    QCOMPARE(boxes->last().text,
             QStringLiteral("The frames hold an invalid parameter '%1'! The frames can't be imported.")
                 .arg(page->paramName(quint8(refused))));
    QCOMPARE(boxes->last().icon, QMessageBox::Critical);
    QCOMPARE(PageKit::status(page.get()),
             QStringLiteral("Import %1 parameters from %2 frames, has failed !")
                 .arg(imported.size())
                 .arg(frames.size()));
    QVERIFY(nothingPending);
    for (const OrqParam &p : base)
        QCOMPARE(now.value(p.param()).data().toHex(), p.data().toHex());
}

// A file of another revision of the model opened on an offline page, then saved: the
// entries the page knows by name but does not write go back as the file held them.
void TestFileSweep::otherRevisionSavedWhole_data()
{
    QTest::addColumn<int>("fileRow"); // the page that wrote the file, or its default file
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("pageRow");
    QTest::addColumn<QStringList>("unwritten");
    QTest::addColumn<bool>("thenOwn"); // then the page's own default file, opened as the user's
    for (const bool thenOwn : {false, true}) {
        const char *then = thenOwn ? ", then the page's own file" : "";
        QTest::addRow("model 6: rev 3.23 file on a rev 3.00 page%s", then)
            << rowOf(6, 0x323, 5) << true << rowOf(6, 0x300, 5) << QStringList{"Keep alive"} << thenOwn;
        QTest::addRow("model 19: 1.0.6 file on a 0.0.1 page%s", then)
            << rowOf(19, 0x106, 5) << false << rowOf(19, 0x1, 5)
            << QStringList{"Repeat Unacquitted Frame", "Threshold check period"} << thenOwn;
    }
}

void TestFileSweep::otherRevisionSavedWhole()
{
    QFETCH(int, fileRow);
    QFETCH(bool, saved);
    QFETCH(int, pageRow);
    QFETCH(QStringList, unwritten);
    QFETCH(bool, thenOwn);
    QVERIFY(fileRow >= 0 && pageRow >= 0);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString opened = OrqList::instance()->defaultConfigAt(fileRow);
    if (saved) {
        auto writer = offlinePage(rowAt(fileRow));
        QVERIFY(writer);
        QFile defaults(opened);
        QVERIFY(writer->loadFromFile(&defaults, true) > 0);
        opened = dir.filePath(QStringLiteral("other.oqf"));
        QFile out(opened);
        QCOMPARE(writer->saveToFile(&out), 0);
    }
    const Row r = rowAt(pageRow);
    auto page = offlinePage(r);
    QVERIFY(page);
    QFile in(opened);
    QVERIFY(page->loadFromFile(&in, false) > 0);
    const QString other = opened;
    if (thenOwn) {
        opened = OrqList::instance()->defaultConfigAt(pageRow);
        QFile own(opened);
        QVERIFY(page->loadFromFile(&own, false) > 0);
    }
    const QString name = dir.filePath(QStringLiteral("saved.oqf"));
    QFile out(name);
    QCOMPARE(page->saveToFile(&out), 0);

    const QJsonObject held = readJson(opened).value(QStringLiteral("params")).toObject();
    const QJsonObject kept = readJson(name).value(QStringLiteral("params")).toObject();
    const QList<quint8> writes = whole(written(page.get())).keys();
    for (const QString &key : unwritten) {
        // The file opened last holds none of them: nothing of the earlier file stays.
        if (thenOwn) {
            QVERIFY2(readJson(other).value(QStringLiteral("params")).toObject().contains(key), qPrintable(key));
            QVERIFY2(!held.contains(key) && !kept.contains(key), qPrintable(key));
            continue;
        }
        QVERIFY2(held.contains(key), qPrintable(key));
        QVERIFY2(!writes.contains(quint8(held.value(key).toObject().value(QStringLiteral("param")).toInt())),
                 qPrintable(key));
    }
    QStringList lost;
    for (auto it = held.constBegin(); it != held.constEnd(); ++it) {
        const quint8 id = quint8(it.value().toObject().value(QStringLiteral("param")).toInt());
        if (!page->isParamDefined(id) || isRuled(r.orqType, id))
            continue;
        if (kept.value(it.key()) != it.value())
            lost << it.key();
    }
    QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QStringLiteral(", "))));
}

namespace {

int rowOfSubType(quint32 orqType, quint32 orqSubType, quint32 rev, quint32 neb)
{
    for (int i = 0; i < OrqList::instance()->count(); ++i) {
        const Row r = rowAt(i);
        if (r.orqType == orqType && r.orqSubType == orqSubType && r.orqRev == rev && r.nebType == neb)
            return i;
    }
    return -1;
}

} // namespace

// The multi-input node's parameters 24 and 25 are a temperature offset and coefficient
// before 1.0.1, the analog and temperature calibrations from then on. A file of the other
// generation opened on a page that does not write them, then saved: the save holds none
// of them, and opens on a sibling that writes them. One of the same generation keeps them.
void TestFileSweep::otherGenerationMeaningNotKept_data()
{
    QTest::addColumn<int>("fileRow");
    QTest::addColumn<bool>("kept");
    QTest::newRow("1.0.0 offset and coefficient") << rowOf(32, 0x100, 14) << false;
    QTest::newRow("1.1.0 calibrations") << rowOfSubType(32, 0, 0x110, 14) << true;
}

void TestFileSweep::otherGenerationMeaningNotKept()
{
    QFETCH(int, fileRow);
    QFETCH(bool, kept);
    const int pageRow = rowOfSubType(32, 1, 0x110, 14);
    const int siblingRow = rowOfSubType(32, 0, 0x110, 14);
    QVERIFY(fileRow >= 0 && pageRow >= 0 && siblingRow >= 0);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    auto writer = offlinePage(rowAt(fileRow));
    QVERIFY(writer);
    const Config held = whole(written(writer.get()));
    QVERIFY(held.contains(24) && held.contains(25));
    QFile other(dir.filePath(QStringLiteral("other.oqf")));
    QCOMPARE(writer->saveToFile(&other), 0);

    auto page = offlinePage(rowAt(pageRow));
    QVERIFY(page);
    QVERIFY(!whole(written(page.get())).contains(24) && !whole(written(page.get())).contains(25));
    QFile in(other.fileName());
    boxes->clear();
    QVERIFY(page->loadFromFile(&in, false) > 0);
    // Values of another meaning the page does not take are named, not loaded.
    if (!kept) {
        QCOMPARE(boxes->count(), 1);
        QVERIFY2(boxes->last().text.contains(QLatin1String(" (24)"))
                     && boxes->last().text.contains(QLatin1String(" (25)")),
                 qPrintable(boxes->last().text));
    }
    boxes->clear();
    QFile out(dir.filePath(QStringLiteral("saved.oqf")));
    QCOMPARE(page->saveToFile(&out), 0);
    QMap<int, QJsonObject> saved;
    for (const QJsonValue &v : readJson(out.fileName()).value(QStringLiteral("params")).toObject())
        saved[v.toObject().value(QStringLiteral("param")).toInt()] = v.toObject();
    for (quint8 id : {quint8(24), quint8(25)}) {
        QCOMPARE(saved.contains(id), kept);
        if (kept)
            QCOMPARE(saved.value(id).value(QStringLiteral("data")).toString(),
                     QString::fromLatin1(held.value(id).data().toHex()));
    }

    auto sibling = offlinePage(rowAt(siblingRow));
    QVERIFY(sibling);
    QFile again(out.fileName());
    QVERIFY2(sibling->loadFromFile(&again, false) > 0, qPrintable(boxes->texts().join(QLatin1Char('|'))));
    QVERIFY2(boxes->count() == 0, qPrintable(boxes->texts().join(QLatin1Char('|'))));
}

// A read of the device after such a file: a save then holds what the page writes,
// nothing of the file that the device's values replaced.
void TestFileSweep::deviceReadEndsFileEntries()
{
    const Row r = rowAt(rowOf(19, 0x1, 5));
    auto reader = offlinePage(r);
    QVERIFY(reader);
    const Config held = whole(written(reader.get()));
    const std::unique_ptr<EmulatedDevice> device = deviceOf(r, held);
    auto page = PageKit::plug<OrqNudra4>(device.get());
    QFile in(OrqList::instance()->defaultConfigAt(rowOf(19, 0x106, 5)));
    QVERIFY(page->loadFromFile(&in, false) > 0);
    QCOMPARE(page->reload(), 0);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile out(dir.filePath(QStringLiteral("saved.oqf")));
    QCOMPARE(page->saveToFile(&out), 0);
    QStringList expected;
    for (const OrqParam &p : held)
        expected << page->paramName(p.param());
    expected.sort();
    QCOMPARE(readJson(out.fileName()).value(QStringLiteral("params")).toObject().keys(), expected);
}

// Frames imported on an offline page give the keep alive its value, whether a file of
// another revision held one before or not: the save holds the imported value.
void TestFileSweep::importedUnwrittenSaved_data()
{
    QTest::addColumn<bool>("fileFirst");
    QTest::newRow("after a rev 3.23 file") << true;
    QTest::newRow("frames alone") << false;
}

void TestFileSweep::importedUnwrittenSaved()
{
    QFETCH(bool, fileFirst);
    const int fileRow = rowOf(6, 0x323, 5);
    const int pageRow = rowOf(6, 0x300, 5);
    QVERIFY(fileRow >= 0 && pageRow >= 0);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto page = offlinePage(rowAt(pageRow));
    QVERIFY(page);
    if (fileFirst) {
        auto writer = offlinePage(rowAt(fileRow));
        QVERIFY(writer);
        QFile defaults(OrqList::instance()->defaultConfigAt(fileRow));
        QVERIFY(writer->loadFromFile(&defaults, true) > 0);
        QFile other(dir.filePath(QStringLiteral("other.oqf")));
        QCOMPARE(writer->saveToFile(&other), 0);
        QFile in(other.fileName());
        QVERIFY(page->loadFromFile(&in, false) > 0);
    }
    const QString key = page->paramName(3);
    QCOMPARE(key, QStringLiteral("Keep alive"));

    OrqFrame frame;
    QVERIFY(frame.setFrame(QByteArray::fromHex("0329")) > 0);
    OrqObject::ToolDialogs dialogs;
    dialogs.importFrames = [frame](OrqObject *, QVector<OrqFrame> *out) {
        *out = {frame};
        return true;
    };
    OrqObject::setToolDialogs(dialogs);
    boxes->clear();
    page->importFrames();
    OrqObject::setToolDialogs(OrqObject::ToolDialogs());
    QCOMPARE(boxes->count(), 0);

    QFile out(dir.filePath(QStringLiteral("saved.oqf")));
    QCOMPARE(page->saveToFile(&out), 0);
    const QJsonObject saved = readJson(out.fileName()).value(QStringLiteral("params")).toObject();
    QCOMPARE(saved.value(key).toObject().value(QStringLiteral("data")).toString(), QStringLiteral("29"));
}

void TestFileSweep::overDeviceValues_data()
{
    QTest::addColumn<int>("row");
    int ordinal = 0;
    for (int i : classRows()) {
        if (QFile::exists(OrqList::instance()->defaultConfigAt(i)) && inShard(ordinal++))
            QTest::newRow(qPrintable(tagOf(rowAt(i)))) << i;
    }
}

// A page showing a device whose values are none of the defaults: a file moves only the
// ids it holds, and a refused one leaves every byte the page writes as it was.
void TestFileSweep::overDeviceValues()
{
    QFETCH(int, row);
    const Row r = openedRow(row);
    auto page = offlinePage(r);
    QVERIFY(page);
    const Config varied = allVaried(defaults(row, page.get()), r.orqType, formLimits(page.get()),
                                    quint32(row) * 100 + 7);
    QList<OrqParam> list = varied.values();
    page->setValues(list);
    const Config base = whole(written(page.get()));

    const QString path = OrqList::instance()->defaultConfigAt(row);
    const QJsonObject root = readJson(path);
    const QJsonObject params = root.value(QStringLiteral("params")).toObject();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("over.oqf"));
    QStringList faults;
    for (auto entry = params.constBegin(); entry != params.constEnd(); ++entry) {
        QJsonObject e = entry.value().toObject();
        e[QStringLiteral("data")] = e.value(QStringLiteral("data")).toString() + QStringLiteral("00");
        QJsonObject changed = params;
        changed[entry.key()] = e;
        QJsonObject file = root;
        file[QStringLiteral("params")] = changed;
        QVERIFY(writeJson(name, file));
        boxes->clear();
        QFile f(name);
        if (page->loadFromFile(&f, false) > 0) {
            QList<OrqParam> back = base.values();
            page->setValues(back);
            continue;
        }
        const Config now = whole(written(page.get()));
        for (const OrqParam &p : base) {
            if (!isRuled(r.orqType, p.param()) && now.value(p.param()).data() != p.data())
                faults << entry.key() + QStringLiteral(" refused: %1: %2 -> %3").arg(p.param()).arg(
                    QString(p.data().toHex()), QString(now.value(p.param()).data().toHex()));
        }
    }
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.mid(0, 12).join(QLatin1Char('\n'))
                         + QStringLiteral("\n(%1 faults)").arg(faults.size())));
}

void TestFileSweep::repeatedEntry_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("other length first") << "0500" << "06";
    QTest::newRow("other length last") << "06" << "0500";
    QTest::newRow("other value") << "06" << "07";
}

// Two entries of the file for one parameter: the page cannot write both, so the file
// is refused naming the second, and the page stays as it was.
void TestFileSweep::repeatedEntry()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    const int row = rowOf(25, 0x230, 14);
    QVERIFY(row >= 0);
    auto page = offlinePage(rowAt(row));
    QVERIFY(page);
    const QString path = OrqList::instance()->defaultConfigAt(row);
    QFile defaults(path);
    QVERIFY(page->loadFromFile(&defaults, true) > 0);
    const Config base = whole(written(page.get()));

    QJsonObject root = readJson(path);
    QJsonObject params = root.value(QStringLiteral("params")).toObject();
    QJsonObject entry = params.value(QStringLiteral("Keep alive")).toObject();
    QCOMPARE(entry.value(QStringLiteral("param")).toInt(), 3);
    entry[QStringLiteral("data")] = first;
    params[QStringLiteral("Keep alive")] = entry;
    entry[QStringLiteral("data")] = second;
    params[QStringLiteral("Keep alive again")] = entry;
    root[QStringLiteral("params")] = params;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("twice.oqf"));
    QVERIFY(writeJson(name, root));

    boxes->clear();
    QFile f(name);
    QCOMPARE(page->loadFromFile(&f, false), -1);
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().text,
             QStringLiteral("The file '%1' holds an invalid parameter '%2'! The file can't be loaded.")
                 .arg(name, QStringLiteral("Keep alive again")));
    const Config now = whole(written(page.get()));
    for (const OrqParam &p : base)
        QCOMPARE(now.value(p.param()).data().toHex(), p.data().toHex());
}

// A file holding the tail of a buffered record, opened on a page on its device: laid
// over the record the page read, or held back and named where the page did not read it.
void TestFileSweep::chunksOfRecords_data()
{
    addRowData(rowsWithBufferedRecords());
}

void TestFileSweep::chunksOfRecords()
{
    QFETCH(int, row);
    const QStringList faults = chunkFaults(row, Source::File);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestFileSweep::otherSizesRoundTrip_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("half"); // which half of the parameters the device holds in other sizes
    int ordinal = 0;
    for (int row : classRows()) {
        for (int half : {0, 1}) {
            if (inShard(ordinal++))
                QTest::newRow(qPrintable(tagOf(rowAt(row)) + QStringLiteral(" half %1").arg(half)))
                    << row << half;
        }
    }
}

// A device holding values of other sizes than its page writes (every other parameter one
// byte longer, or shorter): read, Save, Open, Apply. The file holds the device's bytes or
// leaves the value out and says so, and the device ends as it was.
void TestFileSweep::otherSizesRoundTrip()
{
    QFETCH(int, row);
    QFETCH(int, half);
    const Row r = rowAt(row);
    Config held = deviceConfig(row);
    int position = 0;
    for (OrqParam &p : held) {
        if (position++ % 2 != half || isRuled(r.orqType, p.param()))
            continue;
        QByteArray data = p.data();
        if (half == 1 && data.size() >= 2)
            data.chop(1);
        else
            data.append('\0');
        p = p.isBuf() ? OrqParam(p.param(), data, quint8(0)) : OrqParam(p.param(), data);
    }
    SerialDevice device(r, held);
    OrqObject *page = device.page.get();
    QVERIFY(page);
    const Config before = device.store();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("saved.oqf"));
    boxes->clear();
    QFile out(name);
    QCOMPARE(page->saveToFile(&out), 0);
    const QStringList saveBoxes = boxes->texts();

    const Config saved = fileConfig(name);
    QStringList faults;
    for (const OrqParam &p : saved) {
        if (!isRuled(r.orqType, p.param()) && p.data() != before.value(p.param()).data())
            faults << QStringLiteral("saved %1: device %2, file %3")
                          .arg(p.param())
                          .arg(QString::fromLatin1(before.value(p.param()).data().toHex()),
                               QString::fromLatin1(p.data().toHex()));
    }
    QStringList leftOut;
    for (const OrqParam &p : whole(written(page))) {
        if (!saved.contains(p.param()))
            leftOut << page->paramName(p.param()) + QStringLiteral(" (%1)").arg(p.param());
    }
    if (!leftOut.isEmpty()) {
        if (PageKit::status(page) != QStringLiteral("Save configuration to '%1' is uncompleted !").arg(name))
            faults << QStringLiteral("left out without saying so: ") + PageKit::status(page);
        for (const QString &entry : qAsConst(leftOut)) {
            if (!saveBoxes.join(QLatin1Char('\n')).contains(entry))
                faults << QStringLiteral("left out, not named: ") + entry;
        }
    }

    QFile in(name);
    QVERIFY(page->loadFromFile(&in, false) > 0);
    page->apply();
    faults << storeChanges(r.orqType, before, device.store());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestFileSweep::unwrittenEntries_data()
{
    addRowData(classRows());
}

// A file holding the parameters a page registers and does not write, opened on a page on
// its device and applied: the device keeps its own, and the apply names them.
void TestFileSweep::unwrittenEntries()
{
    QFETCH(int, row);
    const QStringList faults = unwrittenFaults(row, Source::File, boxes.get());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// Ids a page registers under one name, some written, some only loaded by the user: a
// save keeps each of them, and the file opened again gives each back.
void TestFileSweep::sharedNames_data()
{
    addSharedNameData();
}

void TestFileSweep::sharedNames()
{
    QFETCH(int, row);
    QFETCH(int, technology);
    const QStringList faults = sharedNameFaults(row, Source::File, technology);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestFileSweep)
#include "tst_filesweep.moc"
