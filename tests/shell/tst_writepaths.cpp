#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>

#include <memory>

#include "app/MainWindow.h"
#include "device/OrqFrame.h"
#include "device/OrqObject.h"
#include "support/EmulatedDevice.h"
#include "support/FakeHidBus.h"
#include "support/FileChooserStub.h"
#include "support/HidEmulatorDevice.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"
#include "pages/modbus/WdgHubList.h"
#include "tools/wdgAutoCfg.h"
#include "widgets/FileChooser.h"
#include "widgets/WdgGeneralCfg.h"

// Every way the program writes a configuration to a device of the current generation,
// from a page in every state it can be in: the device ends holding what it held with
// what the user set laid over it, or the write is refused, said so, and nothing is sent.
// Real main window, real page factories, devices emulated behind the fake USB HID bus.
class TestWritePaths : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sensorApply_data();
    void sensorApply() { sensor(); }
    void sensorLoadThenApply_data();
    void sensorLoadThenApply() { sensor(); }
    void sensorSave_data();
    void sensorSave();
    void hub_data();
    void hub();
    void batchTool_data();
    void batchTool();
    void otherSizes_data();
    void otherSizes();

private:
    // A row of either sensor table: the page's state, then one way to write.
    void sensor();
    static void sensorTable(const QStringList &paths);

    SettingsSandbox *m_settings = nullptr;
    QTemporaryDir *m_dir = nullptr;
};

namespace {

QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

// How the device answers its next read of the whole configuration.
enum class Read { Good, Refused, Cut, Lost };

// A device whose reads of the whole configuration fail on demand, one read a fault.
struct Device
{
    std::unique_ptr<EmulatedDevice> dev{new EmulatedDevice('u')};
    std::unique_ptr<HidEmulatorDevice> hid;
    std::shared_ptr<Read> nextRead = std::make_shared<Read>(Read::Good);

    Device()
    {
        EmulatedDevice *d = dev.get();
        std::shared_ptr<Read> mode = nextRead;
        d->setSysHandler(0x04, [d, mode](const QByteArray &args) {
            using Answer = EmulatedDevice::SysAnswer;
            if (!args.isEmpty()) {
                const quint8 id = quint8(args[0]);
                if (!d->hasParam(id))
                    return Answer::refuse(3);
                OrqFrame f;
                OrqParam p = d->isBuffered(id) ? OrqParam(id, d->param(id), quint8(0))
                                               : OrqParam(id, d->param(id));
                f.addParam(p);
                return Answer::ok(f.data());
            }
            const Read now = *mode;
            *mode = Read::Good;
            d->setContinuationSize(0);
            switch (now) {
            case Read::Refused:
                return Answer::refuse(4);
            case Read::Lost:
                return Answer::none();
            case Read::Cut:
                // The answer stops after a first frame that says more follows.
                d->setContinuationSize(6);
                d->faultResponseFrame(DeviceEmulator::FrameFault::OtherCommand, 1);
                return Answer::ok(d->encodeStore());
            case Read::Good:
                break;
            }
            return Answer::ok(d->encodeStore());
        });
    }
    void plug() { hid.reset(new HidEmulatorDevice(dev.get())); }
    void unplug() { hid.reset(); }
    QMap<quint8, QByteArray> store() const
    {
        QMap<quint8, QByteArray> s;
        for (quint8 id : dev->paramIds())
            s[id] = dev->param(id);
        return s;
    }
};

// A climate sensor (ZENTAX, LoRaWAN module), its settings none of the page's defaults.
void fillSensor(EmulatedDevice *dev, char tag)
{
    dev->setIdentity(25, 0x230, 14, 0x0102, hex("01020304050607") + tag);
    dev->setParam(3, hex("05"));
    dev->setParam(4, hex("00"), true);
    dev->setParam(5, hex("01"));
    dev->setParam(11, hex("00"));
    dev->setParam(13, hex("030a"), true);
    dev->setParam(14, hex("01"));
    dev->setParam(19, hex("00"));
    dev->setParam(20, hex("000100"), true);
    dev->setParam(21, hex("0000003c00"), true);
    dev->setParam(22, hex("0000000000000000"), true);
    dev->setParam(23, hex("0000000000000000"), true);
    dev->setParam(24, hex("ceff"));
    dev->setParam(25, hex("e903"));
    dev->setParam(27, hex("0a00"));
    dev->setParam(28, hex("f401"));
    dev->setParam(29, hex("1e00"));
    for (quint8 command = 20; command <= 24; ++command)
        dev->setLiveValue(command, hex("6009"));
}

// A LoRa hub at slave address 7 on a 9600 7E2 line, allowing A1 and A2.
void fillHub(EmulatedDevice *dev, char tag)
{
    dev->setIdentity(30, 1, 14, 0x0102, hex("01020304050607") + tag);
    dev->setParam(10, hex("3182"));
    dev->setParam(4, hex("720300"), true);
    dev->setParam(47, hex("07"));
    for (int r = 0; r < 32; ++r)
        dev->setParam(quint8(15 + r), OrqParam(0, quint32(r < 2 ? 0xA1 + r : 0)).data());
    for (quint8 id = 48; id <= 59; ++id)
        dev->setParam(id, QByteArray(4, '\0'));
    dev->emulateHub(nullptr, 0);
}

void writeFile(const QString &path, int orqType, int orqRev, const QMap<QString, OrqParam> &params)
{
    QJsonObject entries;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        QJsonObject e;
        e["data"] = QString::fromLatin1(it.value().data().toHex());
        e["index"] = 0;
        e["isBuf"] = it.value().isBuf();
        e["param"] = int(it.value().param());
        entries[it.key()] = e;
    }
    QJsonObject orq{{"orqName", "ORQ"}, {"orqType", orqType}, {"orqSubType", 0},
                    {"orqRev", orqRev}, {"nebType", 14}, {"nebRev", 0x0102}};
    QJsonObject root{{"main", QJsonObject{{"appName", "test"}}}, {"orq", orq}, {"params", entries}};
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(QJsonDocument(root).toJson());
}

// What files and frames of the user hold: a keep alive and a temperature offset.
QMap<quint8, QByteArray> partialValues()
{
    return {{3, hex("02")}, {24, hex("1400")}};
}

// The sensor's file holding those two values alone.
QString writePartialFile(const QTemporaryDir &dir)
{
    const QMap<quint8, QByteArray> loaded = partialValues();
    const QString file = dir.filePath("partial.oqf");
    writeFile(file, 25, 0x230,
              {{"Keep alive", OrqParam(3, loaded[3])}, {"Temperature offset", OrqParam(24, loaded[24])}});
    return file;
}

QAction *action(MainWindow &w, const char *name)
{
    auto *a = w.findChild<QAction *>(QString::fromLatin1(name));
    if (!a)
        qFatal("no action %s", name);
    return a;
}

QString describe(const QMap<quint8, QByteArray> &store)
{
    QStringList out;
    for (auto it = store.cbegin(); it != store.cend(); ++it)
        out << QStringLiteral("%1:%2").arg(it.key()).arg(QString::fromLatin1(it.value().toHex()));
    return out.join(QLatin1Char(' '));
}

QStringList titles(const ModalHelper &boxes)
{
    QStringList t;
    for (const ModalHelper::Box &b : boxes.boxes())
        t << b.title;
    return t;
}

// The states a page may be in when the user writes.
enum class State { FirstReadFailed, ReadCut, AfterAnotherDevice, RestoreReadBackLost, PartialFile, ReadOk };
const QList<QPair<const char *, State>> states{
    {"first read failed", State::FirstReadFailed},
    {"read cut short", State::ReadCut},
    {"after another device", State::AfterAnotherDevice},
    {"restore whose read-back got no answer", State::RestoreReadBackLost},
    {"partial file over a failed read", State::PartialFile},
    {"read succeeded", State::ReadOk},
};

// Two devices and a main window whose live page serves one of them.
struct Rig
{
    Device a;
    Device b;
    std::unique_ptr<MainWindow> window;
    Device *served = nullptr;
};

// Factory values that differ from every plain value the device holds now.
void markOtherFactoryValues(EmulatedDevice *dev)
{
    QMap<quint8, QByteArray> now;
    for (quint8 id : dev->paramIds()) {
        now[id] = dev->param(id);
        QByteArray other = now[id];
        if (!dev->isBuffered(id) && !other.isEmpty()) {
            other[0] = char(other.at(0) ^ 0x01);
            dev->setParam(id, other);
        }
    }
    dev->markFactoryDefaults();
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        dev->setParam(it.key(), it.value(), dev->isBuffered(it.key()));
}

bool waitNoPage(MainWindow &w)
{
    QDeadlineTimer deadline(3000);
    while (w.currentPage() && !deadline.hasExpired()) {
        w.on_orqManager();
        QTest::qWait(10);
    }
    return !w.currentPage();
}

// A window whose live page is in `state`, on the device `rig.served`.
void bringInto(Rig &rig, State state, void (*fill)(EmulatedDevice *, char), const QString &partialFile)
{
    MainWindow::Factories factories;
    factories.updateUrl = QStringLiteral("http://127.0.0.1:1/updates.json");
    rig.window.reset(new MainWindow(nullptr, factories));
    MainWindow &w = *rig.window;
    w.show();
    fill(rig.a.dev.get(), 'a');
    fill(rig.b.dev.get(), 'b');
    rig.served = &rig.a;

    if (state == State::AfterAnotherDevice) {
        // A first device read and edited, then unplugged: its page goes with it.
        rig.a.plug();
        w.on_orqManager();
        QVERIFY(w.currentPage());
        if (auto *keepAlive = w.currentPage()->findChild<QComboBox *>("comboBox_KeepAlive"))
            keepAlive->setCurrentIndex((keepAlive->currentIndex() + 2) % keepAlive->count());
        rig.a.unplug();
        QVERIFY(waitNoPage(w));
        rig.served = &rig.b;
    }
    Device &d = *rig.served;
    if (state == State::FirstReadFailed || state == State::AfterAnotherDevice
        || state == State::PartialFile)
        *d.nextRead = Read::Refused;
    d.plug();
    w.on_orqManager();
    QVERIFY(w.currentPage());
    if (state == State::ReadCut) {
        *d.nextRead = Read::Cut;
        action(w, "actionReload")->trigger();
        d.dev->setContinuationSize(0);
    }
    if (state == State::RestoreReadBackLost) {
        // The device takes its factory values, and its read-back is lost (waited for
        // less than the page's 2 s; the reads after it keep the whole wait).
        markOtherFactoryValues(d.dev.get());
        *d.nextRead = Read::Lost;
        QPointer<OrqObject> page = w.currentPage();
        const quint32 readWait = page->readWait();
        page->setReadWait(300);
        action(w, "actionDefault")->trigger();
        QVERIFY(page);
        page->setReadWait(readWait);
    }
    if (state == State::PartialFile) {
        FileChooserStub files;
        files.answer(partialFile);
        action(w, "actionOpen")->trigger();
    }
    QVERIFY(w.currentPage());
}

} // namespace

void TestWritePaths::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*.debug=false"));
}

void TestWritePaths::init()
{
    m_settings = new SettingsSandbox;
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
}

void TestWritePaths::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete m_dir;
    delete m_settings;
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

// ---- A sensor page through the main window -------------------------------------------------

void TestWritePaths::sensorApply_data()
{
    sensorTable({"Apply menu", "Apply shortcut", "Apply button of the frame"});
}

void TestWritePaths::sensorLoadThenApply_data()
{
    sensorTable({"Default configuration, then Apply", "frames imported, then Apply",
                 "frames of another length imported, then Apply", "File > Open, then Apply",
                 "frames of a threshold's tail imported, then Apply",
                 "File > Open of a threshold's tail, then Apply"});
}

void TestWritePaths::sensorTable(const QStringList &paths)
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("path");
    for (const auto &s : states) {
        for (const QString &p : paths)
            QTest::addRow("%s, %s", s.first, qPrintable(p)) << int(s.second) << p;
    }
}

void TestWritePaths::sensor()
{
    QFETCH(int, state);
    QFETCH(QString, path);

    const QMap<quint8, QByteArray> loaded = partialValues();
    const QString file = writePartialFile(*m_dir);

    ModalHelper boxes;
    Rig rig;
    bringInto(rig, State(state), fillSensor, file);
    if (QTest::currentTestFailed())
        return;
    MainWindow &w = *rig.window;
    Device &d = *rig.served;
    QPointer<OrqObject> page = w.currentPage();
    // What the page may send: nothing after a failed read, what the file held after one,
    // everything after a read that succeeded.
    bool knowsAll = State(state) == State::ReadOk;
    bool knowsSome = State(state) == State::PartialFile;
    QMap<quint8, QByteArray> expected = d.store();
    if (knowsSome) {
        for (auto it = loaded.cbegin(); it != loaded.cend(); ++it)
            expected[it.key()] = it.value();
    }

    if (path.startsWith("Default configuration")) {
        d.dev->markFactoryDefaults();
        action(w, "actionDefault")->trigger();
        QVERIFY(page);
        expected = d.store();
        knowsAll = true;
    } else if (path.contains("threshold's tail")) {
        // The last 3 bytes of the temperature threshold, as small frames split it: they
        // make known those bytes only, so the record goes out only where it was read.
        const OrqParam tail(22, d.dev->param(22).mid(5), quint8(5));
        if (path.startsWith("frames")) {
            OrqObject::ToolDialogs dialogs;
            dialogs.importFrames = [tail](OrqObject *, QVector<OrqFrame> *frames) {
                OrqFrame f;
                OrqParam p = tail;
                f.addParam(p);
                frames->append(f);
                return true;
            };
            OrqObject::setToolDialogs(dialogs);
            action(w, "actionImport_frames")->trigger();
            OrqObject::setToolDialogs({});
        } else {
            const QString chunkFile = m_dir->filePath("tail.oqf");
            QJsonObject entry{{"data", QString::fromLatin1(tail.data().toHex())},
                              {"index", int(tail.index())}, {"isBuf", true}, {"param", 22}};
            QJsonObject orq{{"orqName", "ORQ"}, {"orqType", 25}, {"orqSubType", 0},
                            {"orqRev", 0x230}, {"nebType", 14}, {"nebRev", 0x0102}};
            QFile f(chunkFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QJsonDocument(QJsonObject{{"main", QJsonObject{{"appName", "test"}}},
                                              {"orq", orq},
                                              {"params", QJsonObject{{"Temperature threshold", entry}}}})
                        .toJson());
            f.close();
            FileChooserStub files;
            files.answer(chunkFile);
            action(w, "actionOpen")->trigger();
        }
    } else if (path.startsWith("frames")) {
        // Another length: the temperature offset beside a one-byte value for the two-byte
        // parameter 25; the import is refused whole and tells the page nothing.
        const bool otherLength = path.startsWith("frames of another length");
        const QMap<quint8, QByteArray> imported =
            otherLength ? QMap<quint8, QByteArray>{{24, loaded[24]}, {25, hex("E9")}} : loaded;
        OrqObject::ToolDialogs dialogs;
        dialogs.importFrames = [&imported](OrqObject *, QVector<OrqFrame> *frames) {
            OrqFrame f;
            for (auto it = imported.cbegin(); it != imported.cend(); ++it) {
                OrqParam p(it.key(), it.value());
                f.addParam(p);
            }
            frames->append(f);
            return true;
        };
        OrqObject::setToolDialogs(dialogs);
        boxes.clear();
        action(w, "actionImport_frames")->trigger();
        OrqObject::setToolDialogs({});
        if (otherLength) {
            QVERIFY2(titles(boxes).contains("Import frames"), qPrintable(titles(boxes).join(", ")));
        } else {
            knowsSome = true;
            for (auto it = loaded.cbegin(); it != loaded.cend(); ++it)
                expected[it.key()] = it.value();
        }
    } else if (path.startsWith("File > Open")) {
        FileChooserStub files;
        files.answer(file);
        action(w, "actionOpen")->trigger();
        knowsSome = true;
        for (auto it = loaded.cbegin(); it != loaded.cend(); ++it)
            expected[it.key()] = it.value();
    }
    QVERIFY(page);

    // The user picks another keep-alive period.
    auto *keepAlive = page->findChild<QComboBox *>("comboBox_KeepAlive");
    auto *general = page->findChild<WdgGeneralCfg *>();
    QVERIFY(keepAlive && general);
    const quint8 shown = general->keepAliveCode();
    for (int i = 0; i < keepAlive->count(); ++i) {
        // As the user picks an item.
        keepAlive->setCurrentIndex(i);
        emit keepAlive->activated(i);
        if (general->keepAliveCode() != shown
            && general->keepAliveCode() != quint8(d.dev->param(3).at(0)))
            break;
    }
    const QByteArray edited(1, char(general->keepAliveCode()));
    QVERIFY(edited != d.dev->param(3));
    const QMap<quint8, QByteArray> before = d.store();
    const bool refused = !knowsAll && !knowsSome;
    if (!refused)
        expected[3] = edited;
    else
        expected = before;

    d.dev->clearWrites();
    boxes.clear();
    if (path == "Apply shortcut") {
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keySequence(&w, action(w, "actionApply")->shortcut());
    } else if (path == "Apply button of the frame") {
        auto *button = w.centralWidget()->findChild<QPushButton *>("pushButton_apply");
        QVERIFY(button);
        button->click();
    } else {
        action(w, "actionApply")->trigger();
    }
    QVERIFY(page);
    QCOMPARE(describe(d.store()), describe(expected));
    // A record the page knows only in part is held back and named.
    if (path.contains("threshold's tail") && !knowsAll)
        QVERIFY2(boxes.texts().join("\n").contains("Temperature threshold (22)"),
                 qPrintable(boxes.texts().join("\n")));
    const QString status = page->statusBar()->currentMessage();
    QVERIFY2(!status.contains("has succeeded") || knowsAll, qPrintable(status));
    if (refused) {
        QVERIFY(d.dev->writes().isEmpty());
        QVERIFY2(titles(boxes).contains("Apply configuration refused !"),
                 qPrintable(titles(boxes).join(", ")));
        QCOMPARE(status, QStringLiteral("Apply configuration to ORQ, has failed !"));
    } else if (!knowsAll) {
        // Only what the page knows went out; it says what it kept back.
        for (const OrqParam &p : d.dev->writes())
            QVERIFY2(loaded.contains(p.param()), qPrintable(QString::number(p.param())));
        QVERIFY2(titles(boxes).contains("Apply configuration uncompleted !"),
                 qPrintable(titles(boxes).join(", ")));
        QCOMPARE(status, QStringLiteral("Apply configuration to ORQ, is uncompleted !"));
    } else {
        QVERIFY2(boxes.count() == 0, qPrintable(titles(boxes).join(", ")));
        QCOMPARE(status, QStringLiteral("Apply configuration to ORQ, has succeeded !"));
    }
    rig.window.reset();
}

// ---- A save from a sensor page through the main window ----------------------------------

void TestWritePaths::sensorSave_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("frames"); // Export frames, else Save as
    for (const auto &s : states) {
        for (bool frames : {false, true})
            QTest::addRow("%s, %s", s.first, frames ? "Export frames" : "Save as")
                << int(s.second) << frames;
    }
}

// Save as, or Export frames, from a page in every state: the file or the frames hold
// what the page knows of its device (what a file loaded told it included), never a value
// the device did not give; what is left out is said, and a page that knows nothing gives
// nothing.
void TestWritePaths::sensorSave()
{
    QFETCH(int, state);
    QFETCH(bool, frames);
    const QMap<quint8, QByteArray> loaded = partialValues();
    const QString partial = writePartialFile(*m_dir);

    ModalHelper boxes;
    Rig rig;
    bringInto(rig, State(state), fillSensor, partial);
    if (QTest::currentTestFailed())
        return;
    MainWindow &w = *rig.window;
    Device &d = *rig.served;
    QPointer<OrqObject> page = w.currentPage();
    const QString saved = m_dir->filePath("saved.oqf");
    const QString how = frames ? QStringLiteral("Export frames") : QStringLiteral("Save configuration");
    boxes.clear();
    QMap<quint8, QByteArray> given;
    bool exported = false;
    if (frames) {
        OrqObject::ToolDialogs dialogs;
        dialogs.exportFrames = [&given, &exported](OrqObject *p, quint32) {
            exported = true;
            for (const OrqParam &param : p->params())
                given[param.param()] = param.data();
        };
        OrqObject::setToolDialogs(dialogs);
        action(w, "actionExport_frames")->trigger();
        OrqObject::setToolDialogs({});
    } else {
        FileChooserStub files;
        files.answer(saved);
        action(w, "actionSave_as")->trigger();
        QFile f(saved);
        exported = f.open(QIODevice::ReadOnly);
        if (exported) {
            for (const QJsonValue &v : QJsonDocument::fromJson(f.readAll()).object().value("params").toObject())
                given[quint8(v.toObject().value("param").toInt())] =
                    QByteArray::fromHex(v.toObject().value("data").toString().toLatin1());
        }
    }
    QVERIFY(page);
    const QString status = page->statusBar()->currentMessage();
    switch (State(state)) {
    case State::ReadOk: {
        // What the page writes: neither the extended logging record under LoRaWAN nor
        // the check period it only names.
        QMap<quint8, QByteArray> written = d.store();
        written.remove(21);
        written.remove(27);
        QCOMPARE(describe(given), describe(written));
        QCOMPARE(boxes.count(), 0);
        if (!frames)
            QCOMPARE(status, QStringLiteral("Save configuration to '%1' has succeeded !").arg(saved));
        break;
    }
    case State::PartialFile:
        QCOMPARE(describe(given), describe(loaded));
        QVERIFY2(titles(boxes).contains(how + " uncompleted !"), qPrintable(titles(boxes).join(", ")));
        QVERIFY2(boxes.texts().join("\n").contains("Temperature coefficient (25)"),
                 qPrintable(boxes.texts().join("\n")));
        if (!frames)
            QCOMPARE(status, QStringLiteral("Save configuration to '%1' is uncompleted !").arg(saved));
        break;
    default:
        QVERIFY(!exported);
        QVERIFY2(titles(boxes).contains(how + " refused !"), qPrintable(titles(boxes).join(", ")));
        if (!frames)
            QCOMPARE(status, QStringLiteral("Save configuration to '%1' has failed !").arg(saved));
        break;
    }
    rig.window.reset();
}

// ---- The hub's own writes after a list edit ------------------------------------------------

void TestWritePaths::hub_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("path");
    for (const auto &s : states) {
        for (const char *p : {"device added to the allow list", "Remove all"})
            QTest::addRow("%s, %s", s.first, p) << int(s.second) << QString::fromLatin1(p);
    }
}

void TestWritePaths::hub()
{
    QFETCH(int, state);
    QFETCH(QString, path);

    // A file of the allow list alone.
    const QString file = m_dir->filePath("list.oqf");
    QMap<QString, OrqParam> list;
    for (int r = 0; r < 32; ++r)
        list[QStringLiteral("Concentrated device %1").arg(r + 1)] =
            OrqParam(quint8(15 + r), quint32(r < 2 ? 0xA1 + r : 0));
    writeFile(file, 30, 1, list);

    ModalHelper boxes;
    Rig rig;
    bringInto(rig, State(state), fillHub, file);
    if (QTest::currentTestFailed())
        return;
    MainWindow &w = *rig.window;
    Device &d = *rig.served;
    QPointer<OrqObject> page = w.currentPage();
    QVERIFY(page);
    auto *hubList = page->findChild<WdgHubList *>("wdg_List");
    QVERIFY(hubList);

    const QMap<quint8, QByteArray> before = d.store();
    QMap<quint8, QByteArray> expected = before;
    const bool knowsAll = State(state) == State::ReadOk;
    const bool knowsList = State(state) == State::PartialFile;
    d.dev->clearWrites();
    boxes.clear();
    if (path == "Remove all") {
        hubList->onMenuRemoveAllDevice();
        for (int r = 0; r < 2; ++r)
            expected[quint8(15 + r)] = hex("00000000");
    } else {
        boxes.answerWith([](QWidget *dialog) {
            auto *input = qobject_cast<QInputDialog *>(dialog);
            QVERIFY(input);
            input->setTextValue(QStringLiteral("000000B7"));
            input->accept();
        });
        hubList->onMenuAddDevice();
        // The row after the last one the page shows.
        const int row = knowsAll || knowsList ? 2 : 0;
        expected[quint8(15 + row)] = hex("b7000000");
    }
    QVERIFY(page);
    if (!knowsAll && !knowsList) {
        QCOMPARE(describe(d.store()), describe(before));
        QVERIFY(d.dev->writes().isEmpty());
        QVERIFY2(titles(boxes).contains("Apply configuration refused !"),
                 qPrintable(titles(boxes).join(", ")));
        QCOMPARE(page->statusBar()->currentMessage(),
                 QStringLiteral("Apply configuration to ORQ, has failed !"));
    } else {
        QCOMPARE(describe(d.store()), describe(expected));
        if (knowsList) {
            for (const OrqParam &p : d.dev->writes())
                QVERIFY(p.param() >= 15 && p.param() <= 46);
            QVERIFY2(titles(boxes).contains("Apply configuration uncompleted !"),
                     qPrintable(titles(boxes).join(", ")));
        }
    }
    rig.window.reset();
}

// ---- The batch tool ------------------------------------------------------------------------

void TestWritePaths::batchTool_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("partialFile");
    QTest::addColumn<bool>("unwrittenEntry"); // the file holds a setting the page never writes
    QTest::newRow("read fails") << int(State::FirstReadFailed) << false << false;
    QTest::newRow("read cut short") << int(State::ReadCut) << false << false;
    QTest::newRow("after another device whose read failed") << int(State::AfterAnotherDevice) << false << false;
    QTest::newRow("partial file") << int(State::ReadOk) << true << false;
    QTest::newRow("read succeeded") << int(State::ReadOk) << false << false;
    QTest::newRow("read succeeded, file with a setting the page does not write")
        << int(State::ReadOk) << false << true;
}

void TestWritePaths::batchTool()
{
    QFETCH(int, state);
    QFETCH(bool, partialFile);
    QFETCH(bool, unwrittenEntry);

    QMap<quint8, QByteArray> loaded{{3, hex("02")}, {24, hex("1400")}};
    QMap<QString, OrqParam> entries{{"Keep alive", OrqParam(3, loaded[3])},
                                    {"Temperature offset", OrqParam(24, loaded[24])}};
    if (!partialFile) {
        loaded[25] = hex("ea03");
        entries["Temperature coefficient"] = OrqParam(25, loaded[25]);
    }
    // The threshold check period the page registers but never writes (a file of another
    // revision holds it): the device keeps its own, and the log says so.
    if (unwrittenEntry)
        entries["Threshold check period"] = OrqParam(27, hex("1400"));
    const QString file = m_dir->filePath("batch.oqf");
    writeFile(file, 25, 0x230, entries);

    ModalHelper boxes;
    FileChooserStub files;
    wdgAutoCfg tool;
    tool.show();
    files.answer(file);
    tool.findChild<QToolButton *>("toolButton_selectFile")->click();
    auto lines = [&tool]() {
        return tool.findChild<QTextBrowser *>("textBrowser")
            ->toPlainText()
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };

    Device a;
    Device b;
    fillSensor(a.dev.get(), 'a');
    fillSensor(b.dev.get(), 'b');
    Device *served = &a;
    if (State(state) == State::AfterAnotherDevice) {
        a.plug();
        QTRY_COMPARE_WITH_TIMEOUT(lines().size(), 1, 5000);
        a.unplug();
        served = &b;
    }
    if (State(state) == State::FirstReadFailed || State(state) == State::AfterAnotherDevice)
        *served->nextRead = Read::Refused;
    if (State(state) == State::ReadCut)
        *served->nextRead = Read::Cut;
    const QMap<quint8, QByteArray> before = served->store();
    const int logged = lines().size();
    served->plug();
    QTRY_COMPARE_WITH_TIMEOUT(lines().size(), logged + 1, 5000);
    if (State(state) == State::ReadOk) {
        QMap<quint8, QByteArray> expected = before;
        for (auto it = loaded.cbegin(); it != loaded.cend(); ++it)
            expected[it.key()] = it.value();
        QCOMPARE(describe(served->store()), describe(expected));
        if (unwrittenEntry)
            QVERIFY2(lines().last().endsWith(
                         " - failed - not written by this page: Threshold check period (27)"),
                     qPrintable(lines().last()));
        else
            QVERIFY2(lines().last().endsWith(" - successful"), qPrintable(lines().last()));
    } else {
        QCOMPARE(describe(served->store()), describe(before));
        QVERIFY(served->dev->writes().isEmpty());
        QVERIFY2(lines().last().endsWith(" - failed"), qPrintable(lines().last()));
    }
    served->unplug();
    a.unplug();
}

// ---- Values the page cannot show as they are ---------------------------------------------

namespace {
// The sensor's value the next fill gives in another size.
OrqParam otherSized;

void fillSensorOtherSized(EmulatedDevice *dev, char tag)
{
    fillSensor(dev, tag);
    dev->setParam(otherSized.param(), otherSized.data(), dev->isBuffered(otherSized.param()));
}
}

void TestWritePaths::otherSizes_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("reload");
    const struct
    {
        const char *row;
        int id;
        const char *bytes;
        const char *name;
    } cases[] = {
        {"2-byte coefficient in 1 byte", 25, "05", "Temperature coefficient (25)"},
        {"2-byte offset in 3 bytes", 24, "ceff01", "Temperature Offset (24)"},
        {"1-byte keep alive in 2 bytes", 3, "0500", "(3)"},
        {"1-byte LED in 2 bytes", 14, "0100", "(14)"},
    };
    for (const auto &c : cases) {
        for (bool reload : {false, true})
            QTest::addRow("%s, %s", c.row, reload ? "read again" : "first read")
                << c.id << hex(c.bytes) << QString::fromLatin1(c.name) << reload;
    }
}

// A read that gives a value the page cannot show as it is: the page writes nothing for it,
// neither its own default nor what an earlier read showed, and says so.
void TestWritePaths::otherSizes()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(bool, reload);

    otherSized = OrqParam(quint8(id), bytes);
    ModalHelper boxes;
    Rig rig;
    bringInto(rig, State::ReadOk, reload ? fillSensor : fillSensorOtherSized, QString());
    if (QTest::currentTestFailed())
        return;
    MainWindow &w = *rig.window;
    Device &d = *rig.served;
    if (reload) {
        d.dev->setParam(quint8(id), bytes, d.dev->isBuffered(quint8(id)));
        action(w, "actionReload")->trigger();
    }
    QPointer<OrqObject> page = w.currentPage();
    QVERIFY(page);
    const QMap<quint8, QByteArray> before = d.store();
    d.dev->clearWrites();
    boxes.clear();
    // What the status bar says while the box tells what was held back.
    QString statusMeanwhile;
    boxes.answerWith([&page, &statusMeanwhile](QWidget *box) {
        if (page)
            statusMeanwhile = page->statusBar()->currentMessage();
        qobject_cast<QMessageBox *>(box)->done(QMessageBox::Ok);
    });
    action(w, "actionApply")->trigger();
    QVERIFY(page);
    QCOMPARE(describe(d.store()), describe(before));
    for (const OrqParam &p : d.dev->writes())
        QVERIFY(p.param() != id);
    QVERIFY2(!statusMeanwhile.startsWith("Apply configuration to ORQ, has succeeded"),
             qPrintable(statusMeanwhile));
    QVERIFY2(titles(boxes).contains("Apply configuration uncompleted !"),
             qPrintable(titles(boxes).join(", ")));
    QVERIFY2(boxes.texts().join("\n").contains(name), qPrintable(boxes.texts().join("\n")));
    QCOMPARE(page->statusBar()->currentMessage(),
             QStringLiteral("Apply configuration to ORQ, is uncompleted !"));
    rig.window.reset();
}

QTEST_MAIN(TestWritePaths)
#include "tst_writepaths.moc"
