/*
 * Drives the batch configuration widget through its own buttons and checks what reaches emulated
 * devices. init() writes a configuration file and creates a new tool; a test then chooses a file,
 * plugs a device by creating its HID side, and waits for the tool to log a line about it. The
 * evidence is the device's parameters and writes, the log with its colours, the help text, the
 * message boxes and the number of open HID handles. cleanup() deletes the tool before the devices
 * and requires that no handle is left open.
 */
#include <QtTest>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QTranslator>
#include <memory>

#include "device/OrqObject.h"
#include "pages/climate/OrqZentaX.h"
#include "support/EmulatedDevice.h"
#include "support/FileChooserStub.h"
#include "support/FakeHidBus.h"
#include "support/HidEmulatorDevice.h"
#include "support/ModalHelper.h"
#include "support/StillRelay.h"
#include "tools/wdgAutoCfg.h"

// Batch auto-configuration against emulated devices plugged one after another on
// the fake USB HID bus.
class TestAutoCfg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test calls init() and cleanup() around each test function, and around each row where
    // there is a _data function, so rows share no tool, file or device.
    void init();
    void cleanup();

    void startsIdle();
    void fileChoice_data();
    void fileChoice();
    void threeDevicesInTurn_data();
    void threeDevicesInTurn();
    void pluggedDeviceConfiguredOnce();
    void applyFailureLoggedAndNotRetried();
    void deviceHoldsItsValuesUnderFile_data();
    void deviceHoldsItsValuesUnderFile();
    void refusedFileNotApplied_data();
    void refusedFileNotApplied();
    void newFileServesPluggedDeviceAgain();
    void cancelledChoiceKeepsServing();
    void unknownModelAskedUntilUnplugged();
    void closeDropsServedDevice();
    void lateClockAnswerNotTakenForTheRead_data();
    void lateClockAnswerNotTakenForTheRead();
    void frenchTexts();

private:
    // An emulated device and its USB side. `hid` holds a pointer to `dev` and is declared after
    // it, so it is destroyed first; a null `hid` means unplugged.
    struct Unit
    {
        std::unique_ptr<EmulatedDevice> dev;
        std::unique_ptr<HidEmulatorDevice> hid;
    };
    // The returned unit belongs to `units`, and cleanup() deletes it.
    Unit *makeDevice(int orqType, int rev, int neb, char tag);
    void plug(Unit *u) { u->hid.reset(new HidEmulatorDevice(u->dev.get())); }
    // Only the USB side goes. The device keeps its parameters and its record of writes, so they
    // can be read afterwards and the same unit plugged again.
    void unplug(Unit *u) { u->hid.reset(); }
    void choose(const QString &path);
    QStringList logLines() const;
    // The colour of the result word in that line, or an invalid colour when the line has none.
    QColor wordColour(int line) const;
    QString help() const { return tool->findChild<QLabel *>("label_help")->text(); }
    QString label(const char *name) const { return tool->findChild<QLabel *>(name)->text(); }
    // Looked up by type alone: the tests rely on the tool's polling timer being the QTimer found
    // first.
    QTimer *loop() const { return tool->findChild<QTimer *>(); }

    QTemporaryDir *dir = nullptr;
    QString config;
    ModalHelper *boxes = nullptr;
    FileChooserStub *files = nullptr;
    wdgAutoCfg *tool = nullptr;
    QList<Unit *> units;
};

namespace {
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

// Thresholds switched on in the file: they must reach the device as they are.
const char tempThreshold[] = "b80be80364000200";
// Parameter 23 of a made device starts with another value, so finding this one there shows that it
// was written.
const char humThreshold[] = "701720032c01050a";

// qFatal() ends the program. A QVERIFY would only return from this helper, and the test would go
// on with a bad file.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QJsonObject shippedConfig()
{
    QFile f(QStringLiteral(":/orq/configs/ZENTAX/LW_ZENTAX-2.3.0.oqf"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no shipped configuration");
    return QJsonDocument::fromJson(f.readAll()).object();
}

// A name that is not in the file is skipped without notice, so a misspelt one leaves the file
// whole.
QJsonObject withoutParams(QJsonObject root, const QStringList &names)
{
    QJsonObject params = root.value("params").toObject();
    for (const QString &name : names)
        params.remove(name);
    // toObject() gave a copy, so the changed object has to be stored back.
    root["params"] = params;
    return root;
}

// The file's values by id (the tool's files hold whole values).
QMap<quint8, QByteArray> fileValues(const QJsonObject &root)
{
    // The file is keyed by parameter name; the id is the "param" number inside each entry.
    QMap<quint8, QByteArray> values;
    for (const QJsonValue &v : root.value("params").toObject())
        values[quint8(v["param"].toInt())] = QByteArray::fromHex(v["data"].toString().toLatin1());
    return values;
}

// Replaces the data and keeps the entry's other fields. A name the file lacks would get an entry
// without "param", which fileValues() would put under id 0.
QJsonObject withParam(QJsonObject root, const QString &name, const char *data)
{
    QJsonObject params = root.value("params").toObject();
    QJsonObject entry = params.value(name).toObject();
    entry["data"] = QString::fromLatin1(data);
    params[name] = entry;
    root["params"] = params;
    return root;
}
} // namespace

void TestAutoCfg::initTestCase()
{
    // Every identification and exchange would drown the report.
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*.debug=false"));
}

void TestAutoCfg::init()
{
    dir = new QTemporaryDir;
    QVERIFY(dir->isValid());
    config = dir->filePath("zentax.oqf");
    QJsonObject root = withParam(shippedConfig(), "Temperature threshold", tempThreshold);
    root = withParam(root, "Humidity threshold", humThreshold);
    writeFile(config, QJsonDocument(root).toJson());
    boxes = new ModalHelper;
    files = new FileChooserStub;
    tool = new wdgAutoCfg;
    tool->show();
}

void TestAutoCfg::cleanup()
{
    // The tool goes first, while the devices it may still be serving exist. A test that has
    // deleted it leaves null here, which delete accepts.
    delete tool;
    tool = nullptr;
    QTest::qWait(10); // pages busy at the end go on the next pass
    for (Unit *u : units) {
        u->hid.reset();
        delete u;
    }
    units.clear();
    delete files;
    files = nullptr;
    delete boxes;
    delete dir;
    // A handle still open here would upset the handle counts of the tests that follow.
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

// The device is not plugged yet. The tag ends the eight-byte string given to setIdentity(); tests
// pass the same bytes to buildTitle() to know the title the log must show.
TestAutoCfg::Unit *TestAutoCfg::makeDevice(int orqType, int rev, int neb, char tag)
{
    auto *u = new Unit;
    u->dev.reset(new EmulatedDevice('u'));
    EmulatedDevice *dev = u->dev.get();
    dev->setIdentity(orqType, rev, neb, 0x0102, QByteArray("\x01\x02\x03\x04\x05\x06\x07", 7) + tag);
    // Values the tests can tell from the file's: parameter 3 starts as 05, while the file of
    // init() sets it to 00.
    dev->setParam(3, hex("05"));
    dev->setParam(4, hex("00"), true);
    dev->setParam(5, hex("01"));
    dev->setParam(11, hex("00"));
    dev->setParam(13, hex("030a"), true);
    dev->setParam(14, hex("01"));
    dev->setParam(19, hex("00"));
    dev->setParam(20, hex("003c00"), true);
    dev->setParam(21, hex("0000003c00"), true);
    dev->setParam(22, hex("0000000000000000"), true);
    dev->setParam(23, hex("0000000000000000"), true);
    dev->setParam(24, hex("ceff"));
    dev->setParam(25, hex("e903"));
    dev->setParam(27, hex("0a00"));
    dev->setParam(28, hex("f401"));
    dev->setParam(29, hex("1e00"));
    // Live values have numbers of their own: 20 to 24 here are not the parameters 20 to 24 set
    // above.
    for (quint8 command = 20; command <= 24; ++command)
        dev->setLiveValue(command, hex("6009"));
    units << u;
    return u;
}

// Chooses a file through the tool's button; an empty path stands for a cancelled dialog. A check
// that fails in here marks the test as failed but returns only from this helper.
void TestAutoCfg::choose(const QString &path)
{
    const int asked = files->count();
    // The answer must be ready before the click, because click() runs the tool's handler before it
    // returns.
    files->answer(path);
    tool->findChild<QToolButton *>("toolButton_selectFile")->click();
    QCOMPARE(files->count(), asked + 1);
    QCOMPARE(files->last().mode, FileChooser::Mode::Open);
    QCOMPARE(files->last().caption, QStringLiteral("Open ORQ config"));
    QCOMPARE(files->last().filter, QStringLiteral("ORQ config file (*.oqf);;All Files (*)"));
}

QStringList TestAutoCfg::logLines() const
{
    // Splitting an empty text would give one empty line; skipping empty parts makes an empty log
    // count as 0.
    return tool->findChild<QTextBrowser *>("textBrowser")
        ->toPlainText()
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QColor TestAutoCfg::wordColour(int line) const
{
    const QTextDocument *doc = tool->findChild<QTextBrowser *>("textBrowser")->document();
    const QTextBlock block = doc->findBlockByNumber(line);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        // The exact match works because a change of format starts a new fragment. In "failed -
        // refused: ..." the word is found only if it is formatted differently from the reason
        // after it.
        if (f.text() == "successful" || f.text() == "failed")
            return f.charFormat().foreground().color();
    }
    return QColor();
}

void TestAutoCfg::startsIdle()
{
    QCOMPARE(label("label_DeviceName"), QStringLiteral("ORQ-Device"));
    QCOMPARE(label("label_selectFile"), QStringLiteral("Select a ORQ config file"));
    QVERIFY(!tool->findChild<QLabel *>("label_selectFile")->isEnabled());
    QCOMPARE(help(), QStringLiteral("Select a ORQ config file"));
    QCOMPARE(label("label_3"), QStringLiteral("Auto Config Tool"));
    QCOMPARE(tool->findChild<QLabel *>("label_image")->pixmap(Qt::ReturnByValue).height(), 50);
    QVERIFY(!loop()->isActive());
    // A device plugged before a file is chosen is left alone.
    Unit *u = makeDevice(25, 0x230, 14, 'a');
    plug(u);
    // Three times the 100 ms interval at which the tool polls once it has a file.
    QTest::qWait(300);
    QCOMPARE(FakeHidBus::openHandles(), 0);
    QVERIFY(logLines().isEmpty());
}

void TestAutoCfg::fileChoice_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name"); // empty: refused
    // Empty content means that no second file is chosen and the one from init() stays.
    QTest::newRow("named model") << QByteArray() << "ORQ/ZENTAX";
    QTest::newRow("no orqName") << QByteArray(R"({"orq": {"orqType": 25}, "params": {}})") << "";
    QTest::newRow("empty orqName") << QByteArray(R"({"orq": {"orqName": ""}})") << "";
    QTest::newRow("not JSON") << QByteArray("orqName: ORQ/ZENTAX") << "";
    QTest::newRow("name in the wrong object") << QByteArray(R"({"orqName": "ORQ/ZENTAX"})") << "";
}

void TestAutoCfg::fileChoice()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);

    // A valid choice first, so that a refused one shows what it resets.
    choose(config);
    QVERIFY(loop()->isActive());
    QCOMPARE(loop()->interval(), 100);
    QString path = config;
    if (!content.isEmpty()) {
        // The tag in the name must come back unchanged in the box and not be lost as markup.
        path = dir->filePath("<b>other.oqf");
        writeFile(path, content);
        choose(path);
    }
    if (name.isEmpty()) {
        // One dialog for the valid file and one for the refused one. The refusal also takes back
        // the first choice: texts and timer must be as in startsIdle().
        QCOMPARE(files->count(), 2);
        QCOMPARE(boxes->count(), 1);
        QCOMPARE(boxes->last().title, QStringLiteral("No ORQ name found"));
        QCOMPARE(boxes->last().text, QStringLiteral("No ORQ name found in the file '%1'!").arg(path));
        QCOMPARE(boxes->last().icon, QMessageBox::Critical);
        QCOMPARE(label("label_DeviceName"), QStringLiteral("ORQ-Device"));
        QCOMPARE(label("label_selectFile"), QStringLiteral("Select a ORQ config file"));
        QCOMPARE(help(), QStringLiteral("Select a ORQ config file"));
        QVERIFY(!loop()->isActive());
        return;
    }
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(label("label_DeviceName"), name);
    QCOMPARE(label("label_selectFile"), path);
    QVERIFY(tool->findChild<QLabel *>("label_selectFile")->isEnabled());
    QCOMPARE(help(), QStringLiteral("Connect ORQ device"));
}

void TestAutoCfg::threeDevicesInTurn_data()
{
    QTest::addColumn<bool>("stringsCached");
    QTest::addColumn<int>("failedListings"); // as each device comes, the library fails to list
    QTest::newRow("strings asked of the device") << false << 0;
    // Linux hidraw answers the string query from its cache, also once the device left.
    QTest::newRow("strings cached") << true << 0;
    QTest::newRow("strings cached, the list fails twice as each device comes") << true << 2;
}

void TestAutoCfg::threeDevicesInTurn()
{
    QFETCH(bool, stringsCached);
    QFETCH(int, failedListings);
    FakeHidBus::setStringsCached(stringsCached);
    // These settings belong to the bus and not to the test. A failed QCOMPARE returns at once, so
    // only a guard restores them on every way out.
    const auto restore = qScopeGuard([] {
        FakeHidBus::setStringsCached(false);
        FakeHidBus::failEnumerations(0);
    });
    choose(config);
    QStringList titles;
    for (char tag : {'a', 'b', 'c'}) {
        Unit *u = makeDevice(25, 0x230, 14, tag);
        // Set just before plugging with no event loop turn in between, so the tool cannot use up
        // the failures before the device is there.
        FakeHidBus::failEnumerations(failedListings);
        plug(u);
        // One more line than the titles collected so far: 1 for the first device, then 2, then 3.
        QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), titles.size() + 1, 5000);
        QCOMPARE(help(), QStringLiteral("Disconnect ORQ device"));
        // The thresholds of the file arrive switched on, although no page is shown.
        QCOMPARE(u->dev->param(22).toHex(), QByteArray(tempThreshold));
        QCOMPARE(u->dev->param(23).toHex(), QByteArray(humThreshold));
        QCOMPARE(u->dev->param(3).toHex(), QByteArray("00"));
        unplug(u);
        // The tool must notice that the device has gone before the next one comes, or the two
        // would not be served in turn.
        QTRY_COMPARE_WITH_TIMEOUT(help(), QStringLiteral("Connect ORQ device"), 2000);
        QCOMPARE(FakeHidBus::openHandles(), 0);
        titles << OrqObject::buildTitle(25, 0, 0x230, 14, 0x0102,
                                        QByteArray("\x01\x02\x03\x04\x05\x06\x07", 7) + tag);
    }
    const QStringList lines = logLines();
    QCOMPARE(lines.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(lines.at(i), titles.at(i) + " - successful");
        QCOMPARE(wordColour(i), QColor(0, 255, 0));
    }
    QCOMPARE(boxes->count(), 0);
}

void TestAutoCfg::pluggedDeviceConfiguredOnce()
{
    choose(config);
    Unit *u = makeDevice(25, 0x230, 14, 'a');
    plug(u);
    QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), 1, 5000);
    const int writes = u->dev->writes().size();
    QVERIFY(writes > 0);
    // Room for about six polls, each of which finds the same device still plugged.
    QTest::qWait(600);
    QCOMPARE(logLines().size(), 1);
    QCOMPARE(u->dev->writes().size(), writes);
    // The timer still runs, so the silence above does not come from polling having stopped.
    QVERIFY(loop()->isActive());
}

void TestAutoCfg::applyFailureLoggedAndNotRetried()
{
    choose(config);
    Unit *u = makeDevice(25, 0x230, 14, 'a');
    // Every write request is refused with a device error; system requests pass.
    auto refusing = std::make_shared<bool>(true);
    // The flag is shared because the hook stays with the device until cleanup(), after this
    // function's locals are gone. Clearing it later lets the same hook pass everything.
    u->dev->setParamHook([refusing](int, const DeviceEmulator::Request &r,
                                    QList<DeviceEmulator::Frame> *frames) {
        // The low six bits of the first payload byte tell the kind of request: 0x01 and 0x41 both
        // give 1 and pass.
        if (!*refusing || r.payload.isEmpty() || (quint8(r.payload.at(0)) & 0x3F) == 1)
            return false;
        frames->append({1, hex("0803")});
        return true;
    });
    plug(u);
    QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), 1, 5000);
    QVERIFY(logLines().first().endsWith(" - failed"));
    QCOMPARE(wordColour(0), QColor(255, 0, 0));
    QVERIFY(boxes->count() >= 1); // the page said why
    // Counts all parameter requests and not only writes, so a new attempt that got no further than
    // reading would show too.
    const int requests = u->dev->paramRequestCount();
    QTest::qWait(500);
    QCOMPARE(u->dev->paramRequestCount(), requests);
    QCOMPARE(logLines().size(), 1);

    // Plugged in again, it is tried again.
    unplug(u);
    // The removal must be seen first: a device that stays plugged is not configured again.
    QTRY_COMPARE_WITH_TIMEOUT(help(), QStringLiteral("Connect ORQ device"), 2000);
    *refusing = false;
    plug(u);
    QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), 2, 5000);
    QVERIFY(logLines().at(1).endsWith(" - successful"));
}

// "successful" only when the device holds its own values with the file's laid over
// them: a device read first, entries the file lacks kept, a refusal, a read that fails
// and a device unplugged between two frames of the apply.
void TestAutoCfg::deviceHoldsItsValuesUnderFile_data()
{
    // `fault` picks the disturbance set up in the test, `removed` lists the entries taken out of
    // the file, and `outcome` is the text expected after the title in the log.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QString>("outcome");
    const QStringList none;
    // The entries behind parameters 3, 25 and 29, which the end of the test expects to find as the
    // device had them.
    const QStringList three{"Keep alive", "Temperature coefficient", "Vibration Dead Time"};
    QTest::newRow("full file") << "" << none << "successful";
    QTest::newRow("file missing entries") << "" << three << "successful";
    QTest::newRow("one parameter refused")
        << "refuse 22" << three << "failed - refused: Temperature threshold (22)";
    QTest::newRow("read fails") << "read fails" << none << "failed";
    QTest::newRow("value of another length in the file") << "short coefficient" << none << "failed";
    QTest::newRow("unplugged mid-apply") << "unplug" << three << "failed";
    QTest::newRow("device values none of the defaults") << "varied" << three << "successful";
    QTest::newRow("clock refused") << "clock" << three << "successful";
}

void TestAutoCfg::deviceHoldsItsValuesUnderFile()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, removed);
    QFETCH(QString, outcome);

    QJsonObject root = QJsonDocument::fromJson([this] {
                           QFile f(config);
                           return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                       }()).object();
    root = withoutParams(root, removed);
    // One byte where the device holds two (e903).
    if (fault == "short coefficient")
        root = withParam(root, "Temperature coefficient", "e9");
    const QString path = dir->filePath("partial.oqf");
    writeFile(path, QJsonDocument(root).toJson());
    choose(path);

    Unit *u = makeDevice(25, 0x230, 14, 'a');
    EmulatedDevice *dev = u->dev.get();
    if (fault == "refuse 22")
        dev->refuseParam(22);
    // The answer is marked ok but carries only two bytes, so the read has to fail on its content
    // and not on an error code.
    if (fault == "read fails")
        dev->setSysHandler(0x04, [](const QByteArray &) { return EmulatedDevice::SysAnswer::ok(hex("5434")); });
    if (fault == "unplug") {
        // Several frames; the link drops at the one after the first parameter write.
        dev->setBufferSize(24);
        // This hook only watches: it returns false so that requests are handled as usual, and arms
        // the drop at the first one that is not a system request.
        dev->setParamHook([dev](int, const DeviceEmulator::Request &r, QList<DeviceEmulator::Frame> *) {
            if (!r.payload.isEmpty() && (quint8(r.payload.at(0)) & 0x3F) != 1)
                dev->faults().dropAfterRequests = 0;
            return false;
        });
    }
    // The time is no parameter, so the refusal of its read must not turn the result into a
    // failure.
    if (fault == "clock")
        dev->setSysHandler(0x08, [](const QByteArray &) { return EmulatedDevice::SysAnswer::refuse(3); });
    // Each value differs from the one makeDevice() sets. A default written where the file has no
    // entry would therefore show, even if it happened to equal the usual starting value.
    if (fault == "varied") {
        dev->setParam(3, hex("07"));
        dev->setParam(5, hex("00"));
        dev->setParam(11, hex("01"));
        dev->setParam(14, hex("00"));
        dev->setParam(19, hex("01"));
        dev->setParam(24, hex("1400"));
        dev->setParam(25, hex("ee03"));
        dev->setParam(27, hex("1400"));
        dev->setParam(28, hex("e803"));
        dev->setParam(29, hex("2800"));
    }
    // Taken before plugging: the device's own values, with the file's laid over them. Parameter 3
    // is expected as 00 with the full file, and stays 05 when "Keep alive" is removed.
    QMap<quint8, QByteArray> expected;
    for (quint8 id : dev->paramIds())
        expected[id] = dev->param(id);
    const QMap<quint8, QByteArray> file = fileValues(root);
    for (auto it = file.constBegin(); it != file.constEnd(); ++it)
        expected[it.key()] = it.value();

    plug(u);
    QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), 1, 5000);
    const QString title = OrqObject::buildTitle(25, 0, 0x230, 14, 0x0102,
                                                QByteArray("\x01\x02\x03\x04\x05\x06\x07", 7) + 'a');
    // Compares the whole line, so a refusal must also name the parameter and its id.
    QCOMPARE(logLines().first(), title + " - " + outcome);
    QCOMPARE(wordColour(0), outcome == "successful" ? QColor(0, 255, 0) : QColor(255, 0, 0));

    QStringList differing;
    // Goes by the device's ids, so a file entry for a parameter the device does not have is not
    // compared.
    for (quint8 id : dev->paramIds()) {
        if (dev->param(id) != expected.value(id))
            differing << QStringLiteral("%1: %2 -> %3").arg(id).arg(
                QString(expected.value(id).toHex()), QString(dev->param(id).toHex()));
    }
    // Checked both ways: a run logged as failed must have left at least one value different from
    // what was expected.
    if (outcome == "successful")
        QVERIFY2(differing.isEmpty(), qPrintable(differing.join(", ")));
    else
        QVERIFY(!differing.isEmpty());
    // Both faults must be found before the first write, so the device is not left half configured.
    if (fault == "read fails" || fault == "short coefficient")
        QVERIFY(dev->writes().isEmpty());
    if (!removed.isEmpty() && fault.isEmpty()) {
        // What the file does not hold stays as the device had it.
        QCOMPARE(dev->param(3).toHex(), QByteArray("05"));
        QCOMPARE(dev->param(25).toHex(), QByteArray("e903"));
        QCOMPARE(dev->param(29).toHex(), QByteArray("1e00"));
    }
}

void TestAutoCfg::refusedFileNotApplied_data()
{
    QTest::addColumn<int>("orqType");
    QTest::addColumn<int>("nebType");
    QTest::addColumn<QString>("box");
    QTest::newRow("another model") << 8 << 5 << "No ORQ matched";
    // Only the third identity value differs here: 13 instead of the 14 of the devices that are
    // configured successfully.
    QTest::newRow("another radio module, declined") << 25 << 13 << "No NEB matched";
}

void TestAutoCfg::refusedFileNotApplied()
{
    QFETCH(int, orqType);
    QFETCH(int, nebType);
    QFETCH(QString, box);

    choose(config);
    Unit *u = makeDevice(orqType, orqType == 8 ? 0x500 : 0x230, nebType, 'a');
    plug(u);
    QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), 1, 5000);
    QVERIFY2(logLines().first().endsWith(" - failed"), qPrintable(logLines().first()));
    // The device was read first (and said which of its ids the page does not know).
    QStringList titles;
    // Looks through all the boxes, because the expected one need not be the only one or the last.
    for (const ModalHelper::Box &b : boxes->boxes())
        titles << b.title;
    QVERIFY2(titles.contains(box), qPrintable(titles.join(", ")));
    // Nothing was written: neither the page's form defaults nor what it read.
    QVERIFY(u->dev->writes().isEmpty());
    QCOMPARE(u->dev->param(22).toHex(), QByteArray("0000000000000000"));
}

void TestAutoCfg::newFileServesPluggedDeviceAgain()
{
    choose(config);
    Unit *u = makeDevice(25, 0x230, 14, 'a');
    plug(u);
    QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), 1, 5000);
    QCOMPARE(FakeHidBus::openHandles(), 1);
    // Another file: the device is dropped, then served with it at the next tick.
    const QString other = dir->filePath("other.oqf");
    // 06 is neither the device's starting 05 nor the 00 of the first file, so it can only come
    // from this one.
    writeFile(other, QJsonDocument(withParam(shippedConfig(), "Keep alive", "06")).toJson());
    choose(other);
    // Checked without waiting: the choice itself must drop the device, before any further poll.
    QCOMPARE(help(), QStringLiteral("Connect ORQ device"));
    QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), 2, 5000);
    QCOMPARE(u->dev->param(3).toHex(), QByteArray("06"));
    // Still one handle, so the one from the first run was closed.
    QCOMPARE(FakeHidBus::openHandles(), 1);
}

// A cancelled choice leaves the tool as it was: it goes on serving with its file.
void TestAutoCfg::cancelledChoiceKeepsServing()
{
    choose(config);
    Unit *a = makeDevice(25, 0x230, 14, 'a');
    plug(a);
    QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), 1, 5000);
    choose(QString());
    QVERIFY(loop()->isActive());
    // The help text still asks for the device to be unplugged, so the tool has not forgotten that
    // it was served.
    QCOMPARE(help(), QStringLiteral("Disconnect ORQ device"));
    // Its unplugging is seen, and the next device is served.
    unplug(a);
    QTRY_COMPARE_WITH_TIMEOUT(help(), QStringLiteral("Connect ORQ device"), 5000);
    Unit *b = makeDevice(25, 0x230, 14, 'b');
    plug(b);
    QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), 2, 5000);
    QVERIFY(!b->dev->writes().isEmpty());

    // Cancelled before any file: nothing starts.
    delete tool;
    // A new tool is needed, since the first one already has a file to fall back on.
    tool = new wdgAutoCfg;
    tool->show();
    choose(QString());
    QVERIFY(!loop()->isActive());
    QCOMPARE(help(), QStringLiteral("Select a ORQ config file"));
    QCOMPARE(boxes->count(), 0);
}

void TestAutoCfg::unknownModelAskedUntilUnplugged()
{
    choose(config);
    Unit *u = makeDevice(27, 0x100, 5, 'a');
    plug(u);
    // Three boxes from one plugging show that the question comes again for as long as the device
    // stays.
    QVERIFY(boxes->waitForBoxes(3, 5000));
    for (int i = 0; i < boxes->count(); ++i)
        QCOMPARE(boxes->boxes().at(i).title, QStringLiteral("Device unknown"));
    unplug(u);
    // Lets a box already on its way appear before the count is taken, so that the second wait sees
    // only new ones.
    QTest::qWait(300);
    const int seen = boxes->count();
    QTest::qWait(300);
    QCOMPARE(boxes->count(), seen);
    QVERIFY(logLines().isEmpty());
    QCOMPARE(help(), QStringLiteral("Connect ORQ device"));
}

void TestAutoCfg::closeDropsServedDevice()
{
    choose(config);
    Unit *u = makeDevice(25, 0x230, 14, 'a');
    plug(u);
    QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), 1, 5000);
    // `close` is a signal of the tool here, hiding QWidget's slot of that name; a spy can watch
    // only signals.
    QSignalSpy closed(tool, &wdgAutoCfg::close);
    tool->findChild<QPushButton *>("pushButton_close")->click();
    QCOMPARE(closed.count(), 1);
    // The button only announces the wish to close. The device stays open until the tool is
    // deleted.
    QCOMPARE(FakeHidBus::openHandles(), 1);
    delete tool;
    tool = nullptr;
    // Gives the event loop a turn for deletions that were put off.
    QTest::qWait(10);
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

void TestAutoCfg::lateClockAnswerNotTakenForTheRead_data()
{
    QTest::addColumn<int>("lateMs");
    // Past the clock panel's 2000 ms wait.
    QTest::newRow("200 ms late") << 2200;
    QTest::newRow("1000 ms late") << 3000;
}

// A relay (model 38) that answers every request in order, but its clock read after the
// page's wait: the clock's answer is not taken for the configuration read that follows.
// Its four bytes would decode as parameter 29, and the apply would write that.
void TestAutoCfg::lateClockAnswerNotTakenForTheRead()
{
    QFETCH(int, lateMs);
    const QString path = dir->filePath("relay.oqf");
    QVERIFY(StillRelay::writeKeepAliveFile(path));
    choose(path);

    auto *u = new Unit;
    u->dev.reset(new EmulatedDevice('u'));
    units << u;
    EmulatedDevice *dev = u->dev.get();
    StillRelay::fill(*dev);
    dev->faults().inOrder = true;
    // The delay is armed as the clock read itself arrives (command 5, payload 0108), so other
    // requests are answered without it.
    QObject::connect(dev, &DeviceEmulator::requestReceived, dev, [dev, lateMs](quint8 command) {
        if (command == 5 && dev->requests().last().payload == hex("0108"))
            dev->faultResponseFrame(DeviceEmulator::FrameFault::Late, 0, lateMs);
    });
    // The whole store as text, such as "3=07" followed by the other parameters. Comparing all of
    // it shows a write to any parameter, including 29.
    const auto storeText = [dev]() {
        QStringList out;
        for (quint8 id : dev->paramIds())
            out << QStringLiteral("%1=%2").arg(id).arg(QString::fromLatin1(dev->param(id).toHex()));
        return out.join(QLatin1Char(' '));
    };
    // The file's keep-alive over what the device held.
    const QString expected = storeText().replace(QStringLiteral("3=07"), QStringLiteral("3=02"));

    plug(u);
    // Longer than in the other tests, because the page first waits out its 2000 ms for the clock.
    QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), 1, 15000);
    QCOMPARE(storeText(), expected);
    QVERIFY2(logLines().first().endsWith(" - successful"), qPrintable(logLines().first()));
    QCOMPARE(boxes->count(), 0);
}

void TestAutoCfg::frenchTexts()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    QCoreApplication::installTranslator(&french);
    // A widget of its own, created after the translator is installed: the one from init() was
    // built with the untranslated texts.
    wdgAutoCfg translated;
    QCOMPARE(translated.findChild<QLabel *>("label_help")->text(),
             QString::fromUtf8("Sélectionnez un fichier de configuration ORQ"));
    QCOMPARE(translated.findChild<QPushButton *>("pushButton_close")->text(),
             QString::fromUtf8("Fermer l'outil"));
    QCoreApplication::removeTranslator(&french);
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAutoCfg)
#include "tst_autocfg.moc"
