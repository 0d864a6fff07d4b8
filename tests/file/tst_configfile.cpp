/*
 * Drives real FilePage objects through saving and loading, and compares return codes, page values,
 * the pending parameter list, the status text and the message boxes with what is expected. Qt Test
 * runs init before a test row and cleanup after it, so a row starts with an empty temporary folder
 * and a new ModalHelper, the two members shared by the tests. Tests with a _data partner read
 * their row through QFETCH. Input files are put together as JSON text by document and stored by
 * write, so malformed content can be tried as easily as sound content. The save tests go the other
 * way and read back what the page wrote, once with Python as the judge.
 */
#include <QtTest>

#include <QPushButton>
#include <QSaveFile>

#include "FilePage.h"
#include "catalogue/OrqList.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/ModalHelper.h"

// A test column keeps its values in QVariant, which needs the type known to Qt's meta-type system.
// The column "expected" of tolerated_data is a QList<OrqParam>.
Q_DECLARE_METATYPE(OrqParam)
Q_DECLARE_METATYPE(QList<OrqParam>)

// The ".oqf" configuration file of a page: save, header, load, default
// configuration and the merge of buffered chunks.
class TestConfigFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveThenLoad();
    void savedFileReadByPython();
    void sameNameKeepsEach();
    void liveRoundTrip();
    void saveFails_data();
    void saveFails();
    void header();
    void headerFails_data();
    void headerFails();
    void badFiles_data();
    void badFiles();
    void tolerated_data();
    void tolerated();
    void flaggedOtherwise_data();
    void flaggedOtherwise();
    void unregisteredParameter();
    void otherRadioModule_data();
    void otherRadioModule();
    void defaultConfig_data();
    void defaultConfig();
    void mergeBuffered_data();
    void mergeBuffered();

private:
    QString write(const QString &name, const QByteArray &content);

    // Made in init and deleted in cleanup, so it lives for one row. Qt Test calls a _data function
    // before init, so no row may be built from this folder.
    QTemporaryDir *dir = nullptr;
    // Also made anew for a row, so count() covers the boxes of that row alone and can be compared
    // with an exact number.
    ModalHelper *boxes = nullptr;
};

static QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

// Stands in a test file unless the caller hands document another main section. The fixed date does
// no harm, since the tests that look at a date read it from a file the page saved.
static const char mainSection[] =
    R"({"appName": "a", "appOrga": "b", "appVersion": "5.6.4", "genDate": "Wed Apr 17 14:45:06 2019 GMT"})";
// The identity of FilePage's default offline page.
static const char orqSection[] =
    R"({"nebRev": -1, "nebType": 5, "orqName": "ORQ/LW8-XXX", "orqRev": 256, "orqSubType": 0, "orqType": 50})";

// Joins up to three sections into one JSON object. A null array leaves its section out, whereas
// "{}" keeps it in but empty, and the failure rows need both. With a null main and "{}" as params
// the result is {"orq": ..., "params": {}}. The texts go in as they are, so a caller can pass an
// array, a number or broken JSON as a section.
static QByteArray document(const QByteArray &params, const QByteArray &orq = orqSection,
                           const QByteArray &main = mainSection)
{
    QByteArray doc = "{";
    if (!main.isNull())
        doc += "\"main\": " + main;
    // A size above 1 means that something already follows the opening brace, so a comma is needed.
    // Without this test a document lacking "main" would start with a comma and fail as bad JSON
    // instead of for its absent section.
    if (!orq.isNull())
        doc += QByteArray(doc.size() > 1 ? ", " : "") + "\"orq\": " + orq;
    if (!params.isNull())
        doc += QByteArray(doc.size() > 1 ? ", " : "") + "\"params\": " + params;
    return doc + "}";
}

// Gives a params object with a single member. Neither the key nor the body is escaped, so the body
// must already be JSON text.
static QByteArray entry(const char *key, const char *body)
{
    return QByteArray("{\"") + key + "\": " + body + "}";
}

// Runs once before the tests. A saved file is expected to carry these three texts in its main
// section, and both header and savedFileReadByPython compare with them literally, so a change here
// must be made there too.
void TestConfigFile::initTestCase()
{
    QCoreApplication::setApplicationName("Velto Orbiq Configurator");
    QCoreApplication::setOrganizationName("VELTO Radiocommunications");
    QCoreApplication::setApplicationVersion("5.6.4");
}

void TestConfigFile::init()
{
    dir = new QTemporaryDir;
    QVERIFY(dir->isValid());
    boxes = new ModalHelper;
}

void TestConfigFile::cleanup()
{
    // Deleting the QTemporaryDir below also removes the folder with the files in it, so nothing
    // passes from one row to the next.
    delete boxes;
    delete dir;
}

// Stores content under name in the temporary folder, replacing what was there, and returns the
// full path. The file is closed when f goes out of scope, so the bytes are on disk before the
// caller opens the path.
QString TestConfigFile::write(const QString &name, const QByteArray &content)
{
    const QString path = dir->filePath(name);
    QFile f(path);
    // A short write counts as a failure too. qFatal ends the whole run; QVERIFY cannot be used
    // here because it returns without a value and this method returns a QString.
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A file that cannot be opened gives a null array, so a comparison with the expected content fails
// instead of the test going on with stale data.
static QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestConfigFile::saveThenLoad()
{
    FilePage saved;
    saved.fill(3);
    const QString path = dir->filePath("page.oqf");
    // Something already stands at the path, so the save has to replace a file and not merely
    // create one.
    write("page.oqf", "an older file");
    QFile out(path);
    QCOMPARE(saved.saveToFile(&out), 0);
    QCOMPARE(saved.status(), QString("Save configuration to '%1' has succeeded !").arg(path));
    // The pending list holds what was written: every parameter, buffered ones whole.
    QCOMPARE(saved.params().size(), 7);
    for (const OrqParam &p : saved.params())
        QCOMPARE(p.index(), quint8(0));

    FilePage loaded;
    loaded.fill(9);
    // Different fill numbers must give different values. Otherwise the equality after the load
    // would hold even if the load did nothing.
    QVERIFY(loaded.snapshot() != saved.snapshot());
    QFile in(path);
    QCOMPARE(loaded.loadFromFile(&in, false), 7);
    QCOMPARE(loaded.snapshot(), saved.snapshot());
    // The seven parameters reach the page in one setValues call, not in seven.
    QCOMPARE(loaded.setValuesCalls, 1);
    QCOMPARE(loaded.status(), QString("Load configuration from '%1', has succeeded !").arg(path));
    QCOMPARE(boxes->count(), 0);
    int buffered = 0;
    for (const OrqParam &p : loaded.params()) {
        QCOMPARE(p.isBuf(), p.param() == 20 || p.param() == 21);
        buffered += p.isBuf();
    }
    // The loop alone would also pass with neither 20 nor 21 in the list. The sum, where a bool
    // adds 0 or 1, shows that two buffered entries came back.
    QCOMPARE(buffered, 2);
    // Nothing but the file is left in the folder.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"page.oqf"});
}

// Python's json module is an independent reader of the layout.
void TestConfigFile::savedFileReadByPython()
{
    // Looks through PATH and gives an empty text if nothing is found. The test is then skipped,
    // not failed, as Python is no part of the program.
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    FilePage page;
    page.fill(5);
    const QString path = dir->filePath("checked.oqf");
    QFile out(path);
    QCOMPARE(page.saveToFile(&out), 0);

    // Checks the structure first and stops at the first mismatch with a FAIL line and exit code 1.
    // A Python dict keeps the order of the file, so comparing the keys with their sorted list
    // tests the order on disk, and dumping the document again and comparing the text tests indent
    // and blanks. If that holds, it prints one line for main, one for orq and one for each
    // parameter, with | between the fields, for the comparison further down.
    static const char script[] = R"PY(
import datetime, json, sys
text = open(sys.argv[1], encoding="utf-8", newline="").read()
doc = json.loads(text)
def fail(msg):
    print("FAIL " + msg)
    sys.exit(1)
if list(doc) != ["main", "orq", "params"]:
    fail("top level %r" % list(doc))
def walk(o):
    if isinstance(o, dict):
        if list(o) != sorted(o):
            fail("keys not sorted: %r" % list(o))
        for v in o.values():
            walk(v)
walk(doc)
if "\r" in text or not text.endswith("}\n"):
    fail("line ends")
if text != json.dumps(doc, indent=4, sort_keys=True, ensure_ascii=False) + "\n":
    fail("layout is not four-blank indented JSON")
main = doc["main"]
if sorted(main) != ["appName", "appOrga", "appVersion", "genDate"]:
    fail("main %r" % sorted(main))
when = datetime.datetime.strptime(main["genDate"], "%a %b %d %H:%M:%S %Y GMT")
if abs((datetime.datetime.utcnow() - when).total_seconds()) > 300:
    fail("genDate is not the UTC time: " + main["genDate"])
orq = doc["orq"]
for k in ["nebRev", "nebType", "orqRev", "orqSubType", "orqType"]:
    if type(orq[k]) is not int:
        fail("orq." + k)
for key, e in doc["params"].items():
    if sorted(e) != ["data", "index", "isBuf", "param"]:
        fail("entry " + key)
    if type(e["isBuf"]) is not bool or type(e["param"]) is not int or e["index"] != 0:
        fail("entry types " + key)
    d = e["data"]
    if len(d) % 2 or bytes.fromhex(d).hex() != d:
        fail("data " + key)
print(main["appName"], main["appOrga"], main["appVersion"], sep="|")
print(orq["orqType"], orq["orqSubType"], orq["orqRev"], orq["nebType"], orq["nebRev"], orq["orqName"], sep="|")
for key, e in doc["params"].items():
    print(key, e["param"], e["isBuf"], e["data"], sep="|")
)PY";
    QProcess proc;
    // With -c the script is the program itself, and the path after it arrives as sys.argv[1].
    proc.start(python, {"-c", QString::fromLatin1(script), path});
    // Output and exit code are complete only after the process has ended. The limit of 20000 ms
    // keeps a hanging interpreter from blocking the run.
    QVERIFY(proc.waitForFinished(20000));
    const QString output = QString::fromUtf8(proc.readAllStandardOutput());
    QVERIFY2(proc.exitCode() == 0, qPrintable(output + proc.readAllStandardError()));

    QStringList expected;
    // The second line is the identity of a default page in the order the script prints it: type
    // 50, sub-type 0, revision 256 (0x100), radio type 5, radio revision -1, name.
    expected << "Velto Orbiq Configurator|VELTO Radiocommunications|5.6.4"
             << "50|0|256|5|-1|" + page.fullName();
    // Upper case sorts before lower case.
    const QList<QPair<QString, quint8>> order = {{"ASC Period", 11}, {"Air quality LED indicator", 12},
                                                 {"Calendar", 21}, {"Date", 2}, {"Keep alive", 3},
                                                 {"Radio", 20}, {"Statement period", 10}};
    const QMap<quint8, QByteArray> values = page.snapshot();
    // Builds the lines as Python prints them: a bool reads True or False, and the data is the
    // lower-case hex that toHex gives. Number 3 thus yields "Keep alive|3|False|" and its hex
    // digits. "ASC Period" comes ahead of "Air quality LED indicator" because S sorts before i.
    for (const auto &o : order)
        expected << QString("%1|%2|%3|%4")
                        .arg(o.first)
                        .arg(o.second)
                        .arg(page.isParamBuffered(o.second) ? "True" : "False")
                        .arg(QString::fromLatin1(values.value(o.second).toHex()));
    // The last printed line ends with a line break, so a plain split would add an empty piece at
    // the end.
    QCOMPARE(output.split('\n', Qt::SkipEmptyParts), expected);
}

// Two ids under one name: the first keeps the name, the other a key of its own, and
// the file opened again gives both back.
void TestConfigFile::sameNameKeepsEach()
{
    FilePage page;
    page.defineParam(30, "Twin", "", false);
    page.defineParam(31, "Twin", "", false);
    page.values[30] = hex("aa");
    page.values[31] = hex("bb");
    const QString path = dir->filePath("twin.oqf");
    QFile out(path);
    QCOMPARE(page.saveToFile(&out), 0);
    // Absent members turn into empty objects and default values here, so a missing key shows up as
    // a failed comparison below and not as a crash.
    const QJsonObject params = QJsonDocument::fromJson(readAll(path)).object().value("params").toObject();
    QCOMPARE(params.value("Twin").toObject().value("param").toInt(), 30);
    QCOMPARE(params.value("Twin").toObject().value("data").toString(), QString("aa"));
    QCOMPARE(params.value("Twin (31)").toObject().value("param").toInt(), 31);
    QCOMPARE(params.value("Twin (31)").toObject().value("data").toString(), QString("bb"));
    // Seven parameters of the page itself plus the two twins. A lost twin would leave eight.
    QCOMPARE(params.size(), 9);

    // Both values are overwritten first, so aa and bb can come back only from the file.
    page.values[30] = hex("00");
    page.values[31] = hex("00");
    QFile in(path);
    QVERIFY(page.loadFromFile(&in, false) > 0);
    QCOMPARE(page.values.value(30), hex("aa"));
    QCOMPARE(page.values.value(31), hex("bb"));
}

// Device to file and back: what a live page saves, loaded and applied again,
// puts the device back as it was.
void TestConfigFile::liveRoundTrip()
{
    EmulatedDevice dev('u');
    // Model 50 with radio type 5 is also what a default page has. The page made from this device
    // is asked for the type below.
    dev.setIdentity(50, 0x100, 5, 0x210, hex("0102030405060708"));
    QByteArray radio(40, '\0'), calendar(200, '\0');
    // Gives neighbouring bytes different values, so a piece stored at the wrong place shows. The
    // product is cut to eight bits: i = 85 gives 255, i = 86 gives 258, which becomes 2.
    for (int i = 0; i < calendar.size(); ++i)
        calendar[i] = char(i * 3);
    // The 40 bytes run from 0x80 to 0xa7, all with the top bit set, so a mix-up of signed and
    // unsigned bytes or a pass through text would change them.
    for (int i = 0; i < radio.size(); ++i)
        radio[i] = char(0x80 + i);
    dev.setParam(2, hex("11223344"));
    dev.setParam(3, hex("0f"));
    // The low byte comes first: 2c 01 is 0x012c, or 300, the number the period field must show
    // after the reload.
    dev.setParam(10, hex("2c01"));
    dev.setParam(11, hex("07"));
    dev.setParam(12, hex("0102"));
    dev.setParam(20, radio, true);
    dev.setParam(21, calendar, true);
    EmulatorComm comm(&dev);
    QVERIFY(comm.open());

    FilePage page(&comm);
    QCOMPARE(page.orqType(), 50);
    QCOMPARE(page.reload(), 0);
    QCOMPARE(page.period->value(), 300);
    QCOMPARE(page.values.value(21), calendar);
    const QString path = dir->filePath("live.oqf");
    QFile out(path);
    QCOMPARE(page.saveToFile(&out), 0);

    // The device and the page drift away, then the file brings both back.
    dev.setParam(3, hex("01"));
    dev.setParam(20, QByteArray(40, 'x'), true);
    page.fill(77);
    QFile in(path);
    // The load is checked on the page first and the device only after apply, so a failure tells
    // which half of the way back broke. The page was filled with other values, so 300 and the
    // radio bytes must stem from the file.
    QCOMPARE(page.loadFromFile(&in, false), 7);
    QCOMPARE(page.period->value(), 300);
    QCOMPARE(page.values.value(20), radio);
    QCOMPARE(page.apply(), 0);
    QCOMPARE(dev.param(3), hex("0f"));
    QCOMPARE(dev.param(20), radio);
    QCOMPARE(dev.param(21), calendar);
    QCOMPARE(boxes->count(), 0);
}

// The long name has 251 + 4 = 255 characters, the usual limit for one file name. The file itself
// therefore fits, while a neighbour with a suffix added to that name does not.
void TestConfigFile::saveFails_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("oldFile");
    // Picks the preparation in saveFails: "mkdir" puts a folder at the path itself, "readonly"
    // takes the write permission from the parent, "late" marks the case whose failure may come at
    // completion, and an empty text prepares nothing.
    QTest::addColumn<QString>("setUp");

    QTest::newRow("path is a folder") << "folder.oqf" << false << "mkdir";
    QTest::newRow("folder does not exist") << "nowhere/file.oqf" << false << "";
    // The file itself could be written in place; its temporary neighbour cannot be
    // named. Where the system opens unnamed temporary files this fails only when the
    // file is completed, which the status bar alone reports.
    QTest::newRow("no name for the temporary file") << QString(251, 'n') + ".oqf" << true << "late";
    QTest::newRow("read-only folder") << "ro/file.oqf" << true << "readonly";
}

void TestConfigFile::saveFails()
{
    QFETCH(QString, name);
    QFETCH(bool, oldFile);
    QFETCH(QString, setUp);

    const QString path = dir->filePath(name);
    // The content of the earlier file, compared byte for byte after the failed save.
    const QByteArray old = document(entry("Keep alive", R"({"data": "0f", "param": 3})"));
    if (setUp == "mkdir")
        QVERIFY(QDir(dir->path()).mkdir(name));
    if (setUp == "readonly")
        QVERIFY(QDir(dir->path()).mkdir("ro"));
    if (oldFile)
        write(name, old);
    const QString folder = QFileInfo(path).absolutePath();
    if (setUp == "readonly") {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Permission bits do not stop a user such as root, so the test also tries to create a
        // file. The probe is a temporary object and is removed again at the end of the condition.
        if (QFileInfo(folder).isWritable() || QTemporaryFile(folder + "/probe").open()) {
            // QSKIP leaves the function at once, so the folder must become writable before it, or
            // cleanup could not empty it.
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("this user writes into read-only folders");
        }
    }
    // Where the temporary file is opened unnamed, the failure comes only when the file
    // is completed: the status bar alone reports it. Elsewhere the file cannot be opened.
    int expectedBoxes = 1;
    if (setUp == "late") {
        // Opens the path through QSaveFile to learn which way this system goes. If opening works,
        // the failure is left to the completion and no box is expected. The probe is cancelled and
        // not committed, so the old file stays as it is.
        QSaveFile probe(path);
        if (probe.open(QIODevice::WriteOnly)) {
            expectedBoxes = 0;
            probe.cancelWriting();
        }
    }
    // Taken after the preparation and the probe, just before the save. Hidden entries are
    // included, so a leftover temporary file with a leading dot would be noticed as well. For the
    // folder that does not exist both lists are empty.
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    FilePage page;
    page.fill(4);
    QFile out(path);
    QCOMPARE(page.saveToFile(&out), -1);
    QCOMPARE(boxes->count(), expectedBoxes);
    if (boxes->count()) {
        QCOMPARE(boxes->last().title, QString("File error"));
        QCOMPARE(boxes->last().text, QString("Can't write file '%1'!").arg(path));
        QCOMPARE(boxes->last().icon, QMessageBox::Critical);
    }
    QCOMPARE(page.status(), QString("Save configuration to '%1' has failed !").arg(path));
    if (oldFile)
        QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    // Gives the write permission back so that the temporary folder can be removed with its
    // content.
    if (setUp == "readonly")
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestConfigFile::header()
{
    // The four numbers differ from each other and from the defaults, so two outputs swapped in
    // readFileHeader or a default left in place would show.
    FilePage page(32, 3, 0x110, 14);
    page.fill(1);
    const QString path = dir->filePath("header.oqf");
    QFile out(path);
    QCOMPARE(page.saveToFile(&out), 0);

    QString orqName, appName, appOrga, appVersion, genDate;
    quint32 orqType = 0, orqSubType = 0, orqRev = 0, nebType = 0;
    qint32 nebRev = 0;
    QFile in(path);
    QCOMPARE(OrqObject::readFileHeader(&in, &orqName, &orqType, &orqSubType, &orqRev, &nebType,
                                       &nebRev, &appName, &appOrga, &appVersion, &genDate),
             0);
    QCOMPARE(orqName, page.fullName());
    QCOMPARE(orqType, 32u);
    QCOMPARE(orqSubType, 3u);
    QCOMPARE(orqRev, 0x110u);
    QCOMPARE(nebType, 14u);
    QCOMPARE(nebRev, -1);
    QCOMPARE(appName, QString("Velto Orbiq Configurator"));
    QCOMPARE(appOrga, QString("VELTO Radiocommunications"));
    QCOMPARE(appVersion, QString("5.6.4"));
    QVERIFY(genDate.endsWith(" GMT"));

    // A file of an older version has no sub-type; every output may be left out.
    const QString older = write("older.oqf", document("{}", R"({"orqType": 8, "orqRev": 1280, "nebType": 5, "nebRev": 3})"));
    QFile olderFile(older);
    // A value the file does not hold. It must turn into 0, which proves that the absent sub-type
    // is written as zero and not left as it was.
    orqSubType = 99;
    QCOMPARE(OrqObject::readFileHeader(&olderFile, nullptr, &orqType, &orqSubType, nullptr, nullptr, nullptr), 0);
    QCOMPARE(orqType, 8u);
    QCOMPARE(orqSubType, 0u);
    QCOMPARE(boxes->count(), 0);
}

void TestConfigFile::headerFails_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    // The @ stands for the path, which is not known yet: the folder is made in init, after the
    // rows are built. headerFails and badFiles put the real path in.
    const QString sections = "The file '@' don't has main section or ORQ section! The file is uncompleted and can't be loaded.";
    QTest::newRow("no file") << QByteArray() << "File error" << "Can't open file '@'!";
    QTest::newRow("not JSON") << QByteArray("\n") << "Error file" << sections;
    QTest::newRow("no main") << document("{}", orqSection, QByteArray()) << "Error file" << sections;
    QTest::newRow("empty orq") << document("{}", "{}") << "Error file" << sections;
    QTest::newRow("orq not an object") << document("{}", "[1]") << "Error file" << sections;
}

void TestConfigFile::headerFails()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, title);
    QFETCH(QString, text);

    const QString path = content.isNull() ? dir->filePath("absent.oqf") : write("h.oqf", content);
    // A mark that must survive: on failure the output is to stay untouched, not be set to zero.
    quint32 orqType = 7;
    QFile in(path);
    QCOMPARE(OrqObject::readFileHeader(&in, nullptr, &orqType, nullptr, nullptr, nullptr, nullptr), -1);
    QCOMPARE(orqType, 7u);
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, title);
    QCOMPARE(boxes->last().text, QString(text).replace('@', path));
    QCOMPARE(boxes->last().icon, QMessageBox::Critical);
}

void TestConfigFile::badFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // Minus one is expected where the file cannot be read or is not well formed, zero where a
    // sound file belongs to another model. The box and the failed status are expected in both
    // cases.
    QTest::addColumn<int>("result");

    const QString noOrq = "The file '@' don't has ORQ section! The file is uncompleted and can't loaded.";
    const QString noParams = "The file '@' don't have a parameters! The file is uncompleted and can't loaded.";
    const QString bad = "The file '@' holds an invalid parameter '%1'! The file can't be loaded.";
    const QByteArray good = R"({"data": "11223344", "index": 0, "isBuf": false, "param": 2})";
    const QByteArray whole = document("{\"Date\": " + good + "}");

    QTest::newRow("no file") << QByteArray() << "File error" << "Can't open file '@'!" << -1;
    // An empty array is not a null one, so this row writes a file of zero bytes, while the row
    // above writes none.
    QTest::newRow("empty file") << QByteArray("") << "Error file" << noOrq << -1;
    QTest::newRow("not JSON") << QByteArray("ORQ config\n") << "Error file" << noOrq << -1;
    // Cutting 12 bytes leaves just the opening quote of "param" at the end. The orq section is
    // still there in full, but the text no longer parses as a whole, so that section is the one
    // reported missing.
    QTest::newRow("truncated") << whole.left(whole.size() - 12) << "Error file" << noOrq << -1;
    QTest::newRow("top level is an array") << QByteArray("[" + whole + "]") << "Error file" << noOrq << -1;
    QTest::newRow("no orq") << document("{\"Date\": " + good + "}", QByteArray()) << "Error file" << noOrq << -1;
    QTest::newRow("empty orq") << document("{\"Date\": " + good + "}", "{}") << "Error file" << noOrq << -1;
    QTest::newRow("orq is a number") << document("{\"Date\": " + good + "}", "5") << "Error file" << noOrq << -1;
    QTest::newRow("no params") << document(QByteArray()) << "Error file" << noParams << -1;
    QTest::newRow("empty params") << document("{}") << "Error file" << noParams << -1;
    QTest::newRow("params is an array") << document("[" + good + "]") << "Error file" << noParams << -1;
    QTest::newRow("other model")
        << document("{\"Date\": " + good + "}", R"({"nebType": 5, "orqRev": 1280, "orqType": 8})")
        << "No ORQ matched"
        << "The specified file is for ORQ 'ZENTA indoor | outdoor', your present ORQ is 'XXX'."
           "You must specifies or connect the same ORQ type."
        << 0;
    // 96 is model 32 with its sub-type flag: the whole number is compared.
    QTest::newRow("model number with flags")
        << document("{\"Date\": " + good + "}", R"({"nebType": 5, "orqRev": 256, "orqType": 114})")
        << "No ORQ matched"
        << "The specified file is for ORQ 'XXX', your present ORQ is 'XXX'."
           "You must specifies or connect the same ORQ type."
        << 0;

    struct Bad { const char *row; const char *key; const char *body; };
    // The out-of-range numbers would look valid after a careless cast: 256 becomes 0 and -1
    // becomes 255 in eight bits, and 4294967299 becomes 3 in 32 bits, the very number of the
    // entry. The check therefore has to come before the number is narrowed.
    const Bad bads[] = {
        {"odd-length data", "Keep alive", R"({"data": "abc", "index": 0, "isBuf": false, "param": 3})"},
        {"non-hex data", "Keep alive", R"({"data": "0g", "index": 0, "isBuf": false, "param": 3})"},
        {"data with a prefix", "Keep alive", R"({"data": "0x0f", "index": 0, "isBuf": false, "param": 3})"},
        {"data is a number", "Keep alive", R"({"data": 15, "index": 0, "isBuf": false, "param": 3})"},
        {"data is null", "Keep alive", R"({"data": null, "index": 0, "isBuf": false, "param": 3})"},
        {"param 256", "Keep alive", R"({"data": "0f", "index": 0, "isBuf": false, "param": 256})"},
        {"param negative", "Keep alive", R"({"data": "0f", "index": 0, "isBuf": false, "param": -1})"},
        {"param huge", "Keep alive", R"({"data": "0f", "index": 0, "isBuf": false, "param": 1e300})"},
        {"param 2^32 + 3", "Keep alive", R"({"data": "0f", "index": 0, "isBuf": false, "param": 4294967299})"},
        {"param fractional", "Keep alive", R"({"data": "0f", "index": 0, "isBuf": false, "param": 3.5})"},
        {"param is text", "Keep alive", R"({"data": "0f", "index": 0, "isBuf": false, "param": "3"})"},
        {"index 256", "Radio", R"({"data": "0f", "index": 256, "isBuf": true, "param": 20})"},
        {"index is text", "Radio", R"({"data": "0f", "index": "1", "isBuf": true, "param": 20})"},
        {"entry is text", "Keep alive", R"("0f")"},
        {"entry is an array", "Keep alive", R"([3, "0f"])"},
    };
    for (const Bad &b : bads) {
        // A sound entry beside the bad one is not loaded either.
        const QByteArray params = QByteArray("{\"Date\": ") + good + ", \"" + b.key + "\": " + b.body + "}";
        // The key fills %1 while the @ waits for the path. "Date" sorts before "Keep alive" and
        // "Radio", and QJsonObject hands its keys out in sorted order, so the sound entry is met
        // first and a load that applied entries one by one would be caught.
        QTest::newRow(b.row) << document(params) << "Error file" << QString(bad).arg(b.key) << -1;
    }
}

void TestConfigFile::badFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, result);

    const QString path = content.isNull() ? dir->filePath("absent.oqf") : write("bad.oqf", content);
    FilePage page;
    page.fill(2);
    const QMap<quint8, QByteArray> before = page.snapshot();
    // An entry the user might have waiting. The file never holds 55 for number 3, so finding
    // exactly this list afterwards shows that the failed load left it alone.
    const QList<OrqParam> pending = {OrqParam(3, hex("55"))};
    page.clearParams();
    page.addParams(pending);

    QFile in(path);
    QCOMPARE(page.loadFromFile(&in, false), result);
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, title);
    QCOMPARE(boxes->last().text, QString(text).replace('@', path));
    QCOMPARE(boxes->last().icon, QMessageBox::Critical);
    QCOMPARE(page.status(), QString("Load configuration from '%1' has failed !").arg(path));
    // Values that happen to be equal could hide a needless update, so the calls are counted as
    // well as the snapshot compared.
    QCOMPARE(page.setValuesCalls, 0);
    QCOMPARE(page.snapshot(), before);
    QCOMPARE(page.params(), pending);
}

void TestConfigFile::tolerated_data()
{
    QTest::addColumn<QByteArray>("params");
    QTest::addColumn<QList<OrqParam>>("expected");

    // The number in "param" decides where the data goes; the key is just a label.
    QTest::newRow("key renamed by hand")
        << QByteArray(R"({"my period": {"data": "2c01", "index": 0, "isBuf": false, "param": 10}})")
        << QList<OrqParam>{OrqParam(10, hex("2c01"))};
    QTest::newRow("upper-case hex")
        << QByteArray(R"({"Statement period": {"data": "2C01", "index": 0, "isBuf": false, "param": 10}})")
        << QList<OrqParam>{OrqParam(10, hex("2c01"))};
    // A missing index counts as 0 and a missing isBuf as false.
    QTest::newRow("index and isBuf left out")
        << QByteArray(R"({"Keep alive": {"data": "0f", "param": 3}})")
        << QList<OrqParam>{OrqParam(3, hex("0f"))};
    QTest::newRow("empty data")
        << QByteArray(R"({"Keep alive": {"data": "", "index": 0, "isBuf": false, "param": 3}})")
        << QList<OrqParam>{OrqParam(3, QByteArray())};
    // Only a JSON true marks a buffered entry; the registry then turns a plain one
    // into a chunk whose first byte is its index.
    QTest::newRow("isBuf 1 on a buffered number")
        << QByteArray(R"({"Radio": {"data": "05aabb", "index": 0, "isBuf": 1, "param": 20}})")
        << QList<OrqParam>{OrqParam(20, hex("aabb"), 5)};
    // The same bytes as in the row above, read otherwise: there 05 is taken off as the index and
    // aabb remains, here the index is the 3 of the entry and 05 stays in the data.
    QTest::newRow("isBuf true keeps every byte")
        << QByteArray(R"({"Radio": {"data": "05aabb", "index": 3, "isBuf": true, "param": 20}})")
        << QList<OrqParam>{OrqParam(20, hex("05aabb"), 3)};
    // 255 is the largest index a quint8 can hold; 256 is among the bad rows.
    QTest::newRow("param 255 and index 255")
        << QByteArray(R"({"Top": {"data": "01", "index": 255, "isBuf": true, "param": 21}})")
        << QList<OrqParam>{OrqParam(21, hex("01"), 255)};
    // JSON has one kind of number, so 3.0 is a whole number like 3, while 3.5 is refused among the
    // bad rows.
    QTest::newRow("whole numbers written as decimals")
        << QByteArray(R"({"Keep alive": {"data": "0f", "index": 0.0, "isBuf": false, "param": 3.0}})")
        << QList<OrqParam>{OrqParam(3, hex("0f"))};
    // The file names b first, yet a is loaded first, because QJsonObject sorts its keys. The
    // expected list has to follow that order.
    QTest::newRow("entries in key order")
        << QByteArray(R"({"b": {"data": "02", "param": 3}, "a": {"data": "0100", "param": 10}})")
        << QList<OrqParam>{OrqParam(10, hex("0100")), OrqParam(3, hex("02"))};
}

void TestConfigFile::tolerated()
{
    QFETCH(QByteArray, params);
    QFETCH(QList<OrqParam>, expected);

    // Any layout: this one is compact, without line breaks.
    const QString path = write("ok.oqf", document(params));
    FilePage page;
    QFile in(path);
    // The result of a successful load is the number of entries taken.
    QCOMPARE(page.loadFromFile(&in, false), expected.size());
    QCOMPARE(page.params(), expected);
    QCOMPARE(page.setValuesCalls, 1);
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(page.status(), QString("Load configuration from '%1', has succeeded !").arg(path));
}

// An entry flagged otherwise than the page registers its number is not taken: said by
// name, neither shown nor made known nor kept in the pending list; the rest of the file is.
void TestConfigFile::flaggedOtherwise_data()
{
    QTest::addColumn<QByteArray>("params");
    QTest::addColumn<QString>("named");
    // Both rows carry a second, sound entry for number 10, to show that refusing one entry does
    // not stop the rest.
    QTest::newRow("isBuf true on a plain number")
        << QByteArray(R"({"Keep alive": {"data": "0f", "index": 0, "isBuf": true, "param": 3}, "Statement period": {"data": "2c01", "param": 10}})")
        << QStringLiteral("    - Keep alive (3)\n");
    QTest::newRow("isBuf false on a buffered number")
        << QByteArray(R"({"Radio": {"data": "05aabb", "index": 0, "isBuf": false, "param": 20}, "Statement period": {"data": "2c01", "param": 10}})")
        << QStringLiteral("    - Radio (20)\n");
}

void TestConfigFile::flaggedOtherwise()
{
    QFETCH(QByteArray, params);
    QFETCH(QString, named);

    const QString path = write("flagged.oqf", document(params));
    FilePage page;
    page.fill(2);
    // Starts from the filled page and changes number 10 alone, so the comparison also proves that
    // the refused entry left its old value in place.
    QMap<quint8, QByteArray> expected = page.snapshot();
    expected[10] = hex("2c01");
    QFile in(path);
    QCOMPARE(page.loadFromFile(&in, false), 1);
    QCOMPARE(page.params(), QList<OrqParam>{OrqParam(10, hex("2c01"))});
    QCOMPARE(page.snapshot(), expected);
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QString("Load configuration uncompleted !"));
    QVERIFY2(boxes->last().text.endsWith(named), qPrintable(boxes->last().text));
    QCOMPARE(page.status(), QString("Load configuration from '%1', is uncompleted !").arg(path));
    QVERIFY(page.knowsParam(10));
    // Cuts the number out of the expected line: from "    - Keep alive (3)" the part after the
    // opening bracket is "3)" with the line break, and the part before the closing one is "3".
    QVERIFY(!page.knowsParam(quint8(named.section('(', 1).section(')', 0, 0).toInt())));
}

void TestConfigFile::unregisteredParameter()
{
    const QString path = write("unknown.oqf", document(R"({"Keep alive": {"data": "0f", "param": 3}, "Mystery": {"data": "01", "param": 99}})"));
    FilePage page;
    QFile in(path);
    // Unlike an entry with a contradicting flag, an unknown number is counted and kept in the
    // pending list. It is reported all the same, and the status says uncompleted although the
    // return value covers both entries.
    QCOMPARE(page.loadFromFile(&in, false), 2);
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QString("Check parameters"));
    QVERIFY(boxes->last().text.endsWith("List of the unknown parameters: 99"));
    QCOMPARE(page.status(), QString("Load configuration from '%1', is uncompleted !").arg(path));
    QCOMPARE(page.params(), (QList<OrqParam>{OrqParam(3, hex("0f")), OrqParam(99, hex("01"))}));
    QCOMPARE(page.values.value(3), hex("0f"));
}

void TestConfigFile::otherRadioModule_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << 0;
    QTest::newRow("Open") << int(QMessageBox::Open) << 1;
}

void TestConfigFile::otherRadioModule()
{
    QFETCH(int, answer);
    QFETCH(int, result);

    // The model matches the page and only the radio type differs, 4 against 5. That leads to a
    // question and not to the refusal seen with another model.
    const QString path = write("neb.oqf", document(R"({"Keep alive": {"data": "0f", "param": 3}})",
                                                   R"({"nebType": 4, "orqRev": 0, "orqType": 50})"));
    FilePage page;
    const QMap<quint8, QByteArray> before = page.snapshot();
    QString informative;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Must be set before the load, because the box is answered while loadFromFile is still waiting
    // for it. The texts are copied here, as the box may be gone once the call returns. The
    // captured locals outlive the load.
    boxes->answerWith([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        informative = box->informativeText();
        // Asks which button the Enter key would press. It has to be Cancel, so a hasty key press
        // does not load a file for another radio type.
        defaultButton = box->standardButton(box->defaultButton());
        box->button(QMessageBox::StandardButton(answer))->click();
    });
    QFile in(path);
    QCOMPARE(page.loadFromFile(&in, false), result);
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QString("No NEB matched"));
    QCOMPARE(boxes->last().icon, QMessageBox::Warning);
    QCOMPARE(boxes->last().text, QString("The specified file is for NEB 'QK8SFD', your present NEB is "
                                         "'QK8LW'.You must specifies or connect the same NEB type."));
    QCOMPARE(informative, QString("Do you want to processes opening file anyway ?"));
    QCOMPARE(defaultButton, QMessageBox::Cancel);
    if (result) {
        QCOMPARE(page.values.value(3), hex("0f"));
        QCOMPARE(page.status(), QString("Load configuration from '%1', has succeeded !").arg(path));
    } else {
        QCOMPARE(page.snapshot(), before);
        QCOMPARE(page.setValuesCalls, 0);
        QCOMPARE(page.status(), QString("Load configuration from '%1' has failed !").arg(path));
    }
}

void TestConfigFile::defaultConfig_data()
{
    QTest::addColumn<int>("orqType");
    QTest::addColumn<QByteArray>("content"); // null: the row names a missing file
    QTest::addColumn<bool>("loaded");
    // An empty text means that no box may appear.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("status");

    QTest::newRow("default file")
        << 51 << document(R"({"Keep alive": {"data": "0f", "param": 3}})", R"({"nebType": 5, "orqType": 51})")
        << true << "" << "Load configuration from 'default', has succeeded !";
    // A default file that is absent passes in silence, with no box and no status, just like a
    // model without a catalogue row. A file that exists but holds nothing usable is reported.
    QTest::newRow("file missing from the resources") << 52 << QByteArray() << false << "" << "";
    QTest::newRow("no catalogue row") << 50 << QByteArray() << false << "" << "";
    QTest::newRow("a blank line")
        << 53 << QByteArray("\n") << false
        << "The file 'default' don't has ORQ section! The file is uncompleted and can't loaded."
        << "Load configuration from 'default' has failed !";
}

void TestConfigFile::defaultConfig()
{
    QFETCH(int, orqType);
    QFETCH(QByteArray, content);
    QFETCH(bool, loaded);
    QFETCH(QString, box);
    QFETCH(QString, status);

    // Number 50 is left out of the catalogue on purpose for its row. The others use 51, 52 and 53,
    // one for each row, because the list is reached through a shared instance and an entry added
    // earlier could otherwise answer for a later row.
    if (orqType != 50) {
        const QString path = content.isNull() ? QString(":/orq/configs/TEST/absent.oqf")
                                              : write("default.oqf", content);
        OrqList::instance()->add(quint32(orqType), 0, 0x100, 5, "Test model", QString(), path);
    }
    FilePage page{quint32(orqType)};
    // Has to stand between add and loadDefaultConfig: the catalogue row must exist when the page
    // is described, and the page must be described before it looks for its default file.
    OrqList::instance()->describe(&page);
    page.loadDefaultConfig();
    QCOMPARE(page.setValuesCalls, loaded ? 1 : 0);
    if (loaded)
        QCOMPARE(page.values.value(3), hex("0f"));
    QCOMPARE(boxes->count(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty())
        QCOMPARE(boxes->last().text, box);
    QCOMPARE(page.status(), status);
}

// The index is a byte offset into the whole value. The chunk overwrites from there, other bytes
// stay, and a gap is filled with zeros, so the length becomes the larger of the old length and
// index plus chunk length. Two bytes at 6 in a value of 8 keep it at 8, at 7 they make it 9, and
// one byte at 4 behind a single byte gives 5.
void TestConfigFile::mergeBuffered_data()
{
    QTest::addColumn<QByteArray>("whole");
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("merged");

    QTest::newRow("inside") << hex("0001020304050607") << hex("aabb") << 6 << hex("000102030405aabb");
    QTest::newRow("one past the end grows") << hex("0001020304050607") << hex("aabb") << 7 << hex("00010203040506aabb");
    QTest::newRow("at the end appends") << hex("0001") << hex("aa") << 2 << hex("0001aa");
    QTest::newRow("gap is zero") << hex("01") << hex("aa") << 4 << hex("01000000aa");
    QTest::newRow("into nothing") << QByteArray() << hex("aabb") << 2 << hex("0000aabb");
    QTest::newRow("empty chunk") << hex("0102") << QByteArray() << 0 << hex("0102");
    QTest::newRow("at the front") << hex("01020304") << hex("aa") << 0 << hex("aa020304");
    // The farthest a one-byte index reaches: 255 zeros and then the byte, 256 in total.
    QTest::newRow("last index") << QByteArray() << hex("01") << 255 << QByteArray(255, '\0') + hex("01");
}

void TestConfigFile::mergeBuffered()
{
    QFETCH(QByteArray, whole);
    QFETCH(QByteArray, chunk);
    QFETCH(int, index);
    QFETCH(QByteArray, merged);
    const OrqParam w(20, whole, 0);
    const OrqParam c(20, chunk, quint8(index));
    QCOMPARE(OrqObject::mergeBuffered(w, c), merged);
    // The merge returns a new array; the parameter passed in must keep its data.
    QCOMPARE(w.data(), whole);
}

// Supplies main with an application object, which the pages and message boxes need as widgets. The
// include after it brings in the moc output, required because a class with Q_OBJECT is defined in
// a source file and not in a header.
QTEST_MAIN(TestConfigFile)
#include "tst_configfile.moc"
