/*
 * Drives a real MainWindow through its menu actions and checks the page contents, current file
 * name, recent list and message boxes that result. init() gives a test its own settings, folder,
 * box helper and window, and replaces the file chooser with a function that hands out the paths
 * queued in chosen. makeWindow() passes page factories to the window, so offline pages are
 * FilePage objects and a live page appears once a test sets usbDevice. Tests therefore queue their
 * paths before they trigger a command, and look at the logged chooser calls afterwards. cleanup()
 * takes everything down again, the window first.
 */
#include <QtTest>

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "FilePage.h"
#include "app/MainWindow.h"
#include "catalogue/OrqList.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"
#include "widgets/FileChooser.h"

// The main window's file commands (Open, Save, Save As, Recent Files, Reload) and
// the device commands and tool switch around them, through the window's actions.
class TestCommands : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots in declaration order: this one once before the tests, init()
    // and cleanup() around every test function and every data row. reloadDefault thus gets one
    // window for "No" and another for "Yes".
    void initTestCase();
    void init();
    void cleanup();

    void openWithoutPage();
    void openIntoOpenPage();
    void otherModelRefused();
    void unreadableFileWithoutPage_data();
    void unreadableFileWithoutPage();
    void unknownModel();
    void recentFilesOrderAndLimit();
    void recentFileOpensItsPath();
    void vanishedRecentFile_data();
    void vanishedRecentFile();
    void saveAndSaveAs();
    void failedSave();
    void dialogs();
    void reloadOffline();
    void reloadDefault_data();
    void reloadDefault();
    void pickedModelHasDefault();
    void commandsWithoutPage();
    void liveCommands();
    void autoConfig();

private:
    QString fileFor(const QString &name, int orqType, const QByteArray &keepAlive);
    void makeWindow();
    QAction *action(const char *name) const;
    QStringList recentMenu() const;
    QStringList recentSetting() const;
    FilePage *page() const;
    void openModel(int orqType);

    SettingsSandbox *sandbox = nullptr;
    QTemporaryDir *dir = nullptr;
    ModalHelper *boxes = nullptr;
    MainWindow *window = nullptr;
    // What the file chooser hands back, and what it was asked (save or open).
    QStringList chosen;
    // One entry per chooser call, true for save and false for open. An unchanged size proves that
    // a command did not ask for a path.
    QList<bool> chooserCalls;
    QList<FileChooser::Request> requests;
    // A live page for the next USB poll, when set.
    std::function<OrqObject *()> usbDevice;
};

static QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

void TestCommands::initTestCase()
{
    QCoreApplication::setApplicationName("Velto Orbiq Configurator");
    QCoreApplication::setOrganizationName("VELTO Radiocommunications");
    QCoreApplication::setApplicationVersion("5.6.4");
    // Model 51 has a default configuration in the catalogue; 50 has none.
    static QTemporaryDir defaults;
    // The directory is static because the catalogue is given the path of this file and model 51 is
    // opened in later tests. A local directory would remove the file when this function returns.
    const QString path = defaults.filePath("default51.oqf");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(R"({"main": {"appName": "x"}, "orq": {"nebType": 5, "orqRev": 256, "orqType": 51},
               "params": {"Keep alive": {"data": "3c", "param": 3}}})");
    f.close();
    OrqList::instance()->add(51, 0, 0x100, 5, "Test model with defaults", QString(), path);
}

void TestCommands::init()
{
    // The sandbox has to exist before the window, which builds its Recent Files menu from the
    // settings when it is constructed.
    sandbox = new SettingsSandbox;
    dir = new QTemporaryDir;
    boxes = new ModalHelper;
    chosen.clear();
    chooserCalls.clear();
    requests.clear();
    FileChooser::replace([this](const FileChooser::Request &request) {
        requests << request;
        chooserCalls << (request.mode == FileChooser::Mode::Save);
        // An empty queue gives an empty path, which the window takes as a cancelled dialog.
        // Otherwise the first path is taken out, so two queued paths serve two commands in turn.
        return chosen.isEmpty() ? QString() : chosen.takeFirst();
    });
    usbDevice = nullptr;
    makeWindow();
}

void TestCommands::cleanup()
{
    delete window;
    window = nullptr;
    // No event loop runs at this point, so objects handed to deleteLater() would linger. This
    // delivers their deletion while the helpers and the settings sandbox still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete boxes;
    delete dir;
    delete sandbox;
    FileChooser::replace(nullptr);
}

void TestCommands::makeWindow()
{
    MainWindow::Factories factories;
    factories.usbHid = [this](QWidget *, bool *flag) -> OrqObject * {
        if (flag)
            *flag = false;
        if (!usbDevice)
            return nullptr;
        OrqObject *live = usbDevice();
        // Cleared so that the next poll finds no device and does not build a second page. It also
        // drops the function's reference to the link, which is a local variable of the test. The
        // page is stored in live first, because the call needs the function.
        usbDevice = nullptr;
        return live;
    };
    factories.serial = [](QWidget *, bool *flag) -> OrqObject * {
        if (flag)
            *flag = false;
        return nullptr;
    };
    factories.ble = [](const QString &, bool *flag, QWidget *) -> OrqObject * {
        if (flag)
            *flag = true;
        return nullptr;
    };
    // The test page stands for the models 50 and 51; others are unknown.
    factories.offline = [](QWidget *, quint32 orqType, quint32 orqSubType, quint32 orqRev,
                           quint32 nebType) -> OrqObject * {
        // Null tells the window that there is no page for this model; unknownModel reaches that
        // path with model 60.
        if (orqType != 50 && orqType != 51)
            return nullptr;
        auto *page = new FilePage(orqType, orqSubType, orqRev, nebType);
        OrqList::instance()->describe(page); // as the factory does
        return page;
    };
    factories.updateUrl = "http://127.0.0.1:9/update.json";
    window = new MainWindow(nullptr, factories);
}

QString TestCommands::fileFor(const QString &name, int orqType, const QByteArray &keepAlive)
{
    const QString path = dir->filePath(name);
    QFile f(path);
    // QVERIFY cannot be used in a function that returns a value, so a failure to write the file
    // ends the whole run.
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    // Chained arg() calls fill the lowest numbered placeholder that is left, so the model must
    // come first and the hex text second. The period is fixed at 2c01, low byte first: 0x2c + 0x01
    // * 256 = 44 + 256 = 300.
    f.write(QString(R"({"main": {"appName": "test"},
        "orq": {"nebRev": -1, "nebType": 5, "orqName": "x", "orqRev": 256, "orqSubType": 0, "orqType": %1},
        "params": {"Keep alive": {"data": "%2", "index": 0, "isBuf": false, "param": 3},
                   "Statement period": {"data": "2c01", "index": 0, "isBuf": false, "param": 10}}})")
                .arg(orqType)
                .arg(QString::fromLatin1(keepAlive.toHex()))
                .toUtf8());
    return path;
}

QAction *TestCommands::action(const char *name) const
{
    auto *a = window->findChild<QAction *>(name);
    if (!a)
        qFatal("no action %s", name);
    return a;
}

QStringList TestCommands::recentMenu() const
{
    QStringList out;
    if (QMenu *menu = action("actionRecent_Files")->menu()) {
        for (QAction *a : menu->actions())
            out << a->text();
    }
    return out;
}

QStringList TestCommands::recentSetting() const
{
    return QSettings().value("RecentFiles").toStringList();
}

FilePage *TestCommands::page() const
{
    // FilePage has no Q_OBJECT macro, so qobject_cast cannot be used here. The result is null when
    // no page is open, which the tests use to check that a page was closed or never made.
    return dynamic_cast<FilePage *>(window->currentPage());
}

void TestCommands::openModel(int orqType)
{
    // Sub type, revision and last number agree with what fileFor() writes (0x100 is its 256), so a
    // file made for the same model fits this page.
    window->_onOrqPicked(orqType, 0, 0x100, 5);
    QVERIFY(page());
}

void TestCommands::openWithoutPage()
{
    const QString path = fileFor("a.oqf", 50, hex("0f"));
    chosen << path;
    action("actionOpen")->trigger();
    QCOMPARE(chooserCalls, QList<bool>{false});
    QVERIFY(page());
    QVERIFY(page()->isOffline());
    QCOMPARE(page()->orqType(), 50);
    QCOMPARE(page()->values.value(3), hex("0f"));
    QCOMPARE(page()->period->value(), 300);
    QCOMPARE(QString(window->centralWidget()->metaObject()->className()), QString("WdgOrqVirtual"));
    QCOMPARE(window->statusBar(), page()->statusBar());
    QCOMPARE(window->currentFileName(), path);
    QCOMPARE(recentMenu(), QStringList{path});
    QCOMPARE(recentSetting(), QStringList{path});
    QVERIFY(action("actionSave")->isEnabled());
    QVERIFY(action("actionSave_as")->isEnabled());
    QVERIFY(!action("actionApply")->isEnabled());
    QCOMPARE(boxes->count(), 0);
}

void TestCommands::openIntoOpenPage()
{
    openModel(50);
    FilePage *first = page();
    const QString path = fileFor("b.oqf", 50, hex("21"));
    chosen << path;
    action("actionOpen")->trigger();
    // The same pointer shows that the file was loaded into the page already open, and that no new
    // page took its place.
    QCOMPARE(page(), first);
    QCOMPARE(page()->values.value(3), hex("21"));
    QCOMPARE(window->currentFileName(), path);
    QCOMPARE(recentMenu(), QStringList{path});
}

// A file of another model is refused by the open page: it does not become the file
// that Save writes, nor a recent file.
void TestCommands::otherModelRefused()
{
    const QString mine = fileFor("mine.oqf", 50, hex("0f"));
    const QString other = fileFor("other.oqf", 8, hex("01"));
    // Keeps the original bytes for the comparison at the end. The QFile is local to the lambda, so
    // it is closed again before the window opens the same path.
    const QByteArray otherBefore = [&] { QFile f(other); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    chosen << mine << other;
    action("actionOpen")->trigger();
    action("actionOpen")->trigger();
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QString("No ORQ matched"));
    QCOMPARE(page()->values.value(3), hex("0f"));
    QCOMPARE(window->currentFileName(), mine);
    QCOMPARE(recentMenu(), QStringList{mine});

    // Changed after the refusal, so the save below has to put 44 into mine.oqf. The chooser count
    // stays at two, both from the opens, which proves that Save used the current file without
    // asking.
    page()->values[3] = hex("44");
    action("actionSave")->trigger();
    QCOMPARE(chooserCalls.size(), 2);
    QFile o(other);
    QVERIFY(o.open(QIODevice::ReadOnly));
    QCOMPARE(o.readAll(), otherBefore);
    QFile m(mine);
    QVERIFY(m.open(QIODevice::ReadOnly));
    QVERIFY(m.readAll().contains("\"data\": \"44\""));
}

void TestCommands::unreadableFileWithoutPage_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<QString>("title");
    QTest::newRow("no file") << QByteArray() << "File error";
    QTest::newRow("not JSON") << QByteArray("{\"orq\": ") << "Error file";
}

void TestCommands::unreadableFileWithoutPage()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, title);
    // A good file is opened first so that the recent list has one entry: the failed open must
    // neither add bad.oqf nor drop good.oqf.
    const QString good = fileFor("good.oqf", 50, hex("0f"));
    chosen << good;
    action("actionOpen")->trigger();
    window->_onWdgClose();
    QVERIFY(!page());

    const QString path = dir->filePath("bad.oqf");
    if (!content.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    chosen << path;
    action("actionOpen")->trigger();
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, title);
    QVERIFY(!page());
    QCOMPARE(recentMenu(), QStringList{good});
    QCOMPARE(recentSetting(), QStringList{good});
}

void TestCommands::unknownModel()
{
    const QString path = fileFor("unknown.oqf", 60, hex("0f"));
    chosen << path;
    action("actionOpen")->trigger();
    QVERIFY(!page());
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QString("Failed to load file !"));
    QCOMPARE(boxes->last().icon, QMessageBox::Information);
    QCOMPARE(boxes->last().text, "The file '" + path + "' was be to open but it is probably corrupted.\n"
                                 "It is not possible to load this file !\n");
    QCOMPARE(QString(window->centralWidget()->metaObject()->className()), QString("WdgMain"));
    QVERIFY(recentMenu().isEmpty());
    QVERIFY(window->currentFileName().isEmpty());
}

void TestCommands::recentFilesOrderAndLimit()
{
    openModel(50);
    QStringList paths;
    // Opens f0 to f10, one more than the list keeps, so f0 falls out and f10 to f1 remain, newest
    // first.
    for (int i = 0; i < 11; ++i) {
        paths << fileFor(QString("f%1.oqf").arg(i), 50, QByteArray(1, char(i)));
        chosen << paths.last();
        action("actionOpen")->trigger();
    }
    QStringList expected;
    for (int i = 10; i > 0; --i)
        expected << paths.at(i);
    QCOMPARE(recentMenu(), expected);
    QCOMPARE(recentSetting(), expected);

    // Opening an entry again moves it to the top, once.
    chosen << paths.at(4);
    action("actionOpen")->trigger();
    // Gives f4, f10, f9 and so on down to f5, then f3, f2, f1: still ten entries, with f4 present
    // once.
    expected.removeAll(paths.at(4));
    expected.prepend(paths.at(4));
    QCOMPARE(recentMenu(), expected);
    QCOMPARE(window->currentFileName(), paths.at(4));

    // A new window builds the menu from the settings.
    delete window;
    makeWindow();
    QCOMPARE(recentMenu(), expected);
}

void TestCommands::recentFileOpensItsPath()
{
    const QString a = fileFor("a.oqf", 50, hex("0a"));
    const QString b = fileFor("b.oqf", 50, hex("0b"));
    chosen << a << b;
    action("actionOpen")->trigger();
    action("actionOpen")->trigger();
    QCOMPARE(recentMenu(), (QStringList{b, a}));
    // The menu lists the newest file first, so index 1 is a, the older of the two.
    action("actionRecent_Files")->menu()->actions().at(1)->trigger();
    QCOMPARE(page()->values.value(3), hex("0a"));
    QCOMPARE(recentMenu(), (QStringList{a, b}));
    QCOMPARE(window->currentFileName(), a);
}

void TestCommands::vanishedRecentFile_data()
{
    QTest::addColumn<bool>("pageOpen");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("title");
    QTest::newRow("gone, page open") << true << "remove" << "File error";
    QTest::newRow("gone, no page") << false << "remove" << "File error";
    QTest::newRow("no longer JSON, page open") << true << "garbage" << "Error file";
    QTest::newRow("unknown model now, no page") << false << "model 60" << "Failed to load file !";
}

// A recent file that can no longer be opened gives its message and leaves the list;
// the page and the file that Save writes stay as they were.
void TestCommands::vanishedRecentFile()
{
    QFETCH(bool, pageOpen);
    QFETCH(QString, change);
    QFETCH(QString, title);
    const QString a = fileFor("a.oqf", 50, hex("0a"));
    const QString b = fileFor("b.oqf", 50, hex("0b"));
    chosen << a << b;
    action("actionOpen")->trigger();
    action("actionOpen")->trigger();
    QCOMPARE(recentMenu(), (QStringList{b, a}));
    if (!pageOpen)
        window->_onWdgClose();
    else
        page()->values[3] = hex("99");
    // Every row starts from a missing file. Two of them then write a new one at the same path, so
    // the menu entry leads to broken JSON or to a model that has no page.
    QVERIFY(QFile::remove(a));
    if (change == "garbage") {
        QFile f(a);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\"orq\": ");
    } else if (change == "model 60") {
        fileFor("a.oqf", 60, hex("0a"));
    }
    action("actionRecent_Files")->menu()->actions().at(1)->trigger();
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, title);
    if (change == "remove")
        QCOMPARE(boxes->last().text, QString("Can't open file '%1'!").arg(a));
    QCOMPARE(recentMenu(), QStringList{b});
    QCOMPARE(recentSetting(), QStringList{b});
    if (pageOpen) {
        // 99 was put into the page before the attempt and is in neither file (0a and 0b), so
        // finding it shows that nothing was loaded over the page.
        QCOMPARE(page()->values.value(3), hex("99"));
        QCOMPARE(window->currentFileName(), b);
    } else {
        QVERIFY(!page());
        QVERIFY(window->currentFileName().isEmpty());
    }
}

void TestCommands::saveAndSaveAs()
{
    openModel(50);
    QVERIFY(window->currentFileName().isEmpty());
    page()->values[3] = hex("12");

    // No current file: Save asks where, as Save As does; a cancel saves nothing.
    action("actionSave")->trigger();
    QCOMPARE(chooserCalls, QList<bool>{true});
    QVERIFY(QDir(dir->path()).entryList(QDir::Files).isEmpty());
    QVERIFY(recentMenu().isEmpty());

    const QString first = dir->filePath("first.oqf");
    chosen << first;
    action("actionSave")->trigger();
    QCOMPARE(chooserCalls.size(), 2);
    QCOMPARE(window->currentFileName(), first);
    QCOMPARE(recentMenu(), QStringList{first});

    // Now Save writes the current file without asking.
    page()->values[3] = hex("34");
    action("actionSave")->trigger();
    QCOMPARE(chooserCalls.size(), 2);
    // A separate page reads the file back, so the check sees what is on disk and not what the open
    // page holds. Its default identity equals that of openModel(50), so the file belongs to its
    // model.
    FilePage check;
    QFile in(first);
    QVERIFY(check.loadFromFile(&in, false) > 0);
    QCOMPARE(check.values.value(3), hex("34"));

    const QString second = dir->filePath("second.oqf");
    chosen << second;
    action("actionSave_as")->trigger();
    QCOMPARE(chooserCalls.size(), 3);
    QVERIFY(QFile::exists(second));
    QCOMPARE(window->currentFileName(), second);
    QCOMPARE(recentMenu(), (QStringList{second, first}));
    QCOMPARE(boxes->count(), 0);

    // The offline frame's Save button is the same command.
    page()->values[3] = hex("56");
    // Invoked by name through the meta-object, because centralWidget() returns a plain QWidget,
    // which has no save().
    QMetaObject::invokeMethod(window->centralWidget(), "save");
    FilePage again;
    QFile in2(second);
    QVERIFY(again.loadFromFile(&in2, false) > 0);
    QCOMPARE(again.values.value(3), hex("56"));
}

// A save that fails says so and changes neither the current file nor the list.
void TestCommands::failedSave()
{
    const QString path = fileFor("kept.oqf", 50, hex("0f"));
    chosen << path;
    action("actionOpen")->trigger();
    const QString folder = dir->filePath("folder.oqf");
    // A directory with the chosen name cannot be opened as a file for writing, so the save fails
    // without any change to permissions.
    QVERIFY(QDir(dir->path()).mkdir("folder.oqf"));
    chosen << folder;
    action("actionSave_as")->trigger();
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().text, QString("Can't write file '%1'!").arg(folder));
    QCOMPARE(page()->status(), QString("Save configuration to '%1' has failed !").arg(folder));
    QCOMPARE(window->currentFileName(), path);
    QCOMPARE(recentMenu(), QStringList{path});
}

// What the dialogs are asked: captions, filter, suggested name; cancelling does nothing.
void TestCommands::dialogs()
{
    openModel(50);
    // Nothing is queued in chosen, so both dialogs in this test come back cancelled.
    action("actionOpen")->trigger();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.last().mode, FileChooser::Mode::Open);
    QCOMPARE(requests.last().parent, static_cast<QWidget *>(window));
    QCOMPARE(requests.last().caption, QString("Open ORQ config"));
    QCOMPARE(requests.last().suggested, QString());
    QCOMPARE(requests.last().filter, QString("ORQ config file (*.oqf);;All Files (*)"));

    action("actionSave_as")->trigger();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.last().mode, FileChooser::Mode::Save);
    QCOMPARE(requests.last().parent, static_cast<QWidget *>(window));
    QCOMPARE(requests.last().caption, QString("Save ORQ config"));
    QCOMPARE(requests.last().suggested, QString("untitled.oqf"));
    QCOMPARE(requests.last().filter, QString("ORQ config file (*.oqf);;All Files (*)"));
    QCOMPARE(boxes->count(), 0);
    QVERIFY(recentMenu().isEmpty());
    QVERIFY(window->currentFileName().isEmpty());
    QVERIFY(page());
}

void TestCommands::reloadOffline()
{
    const QString path = fileFor("r.oqf", 50, hex("0f"));
    chosen << path;
    action("actionOpen")->trigger();
    page()->values[3] = hex("77");
    page()->period->setValue(5);
    // The Reload action serves live pages; offline the frame's button reaches it.
    QMetaObject::invokeMethod(window->centralWidget(), "reload");
    QCOMPARE(page()->values.value(3), hex("0f"));
    QCOMPARE(page()->period->value(), 300);
    QCOMPARE(boxes->count(), 0);
}

void TestCommands::reloadDefault_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("No") << int(QMessageBox::No);
    QTest::newRow("Yes") << int(QMessageBox::Yes);
}

void TestCommands::reloadDefault()
{
    QFETCH(int, answer);
    openModel(51);
    QCOMPARE(page()->values.value(3), hex("3c"));
    page()->values[3] = hex("01");

    QString informative;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // The handler must be set before the slot is called, since the slot does not return until the
    // box is answered. It copies the text and default button while the box is still alive, then
    // clicks the row's answer to end the wait.
    boxes->answerWith([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        informative = box->informativeText();
        defaultButton = box->standardButton(box->defaultButton());
        box->button(QMessageBox::StandardButton(answer))->click();
    });
    window->on_actionReload_triggered();
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QString("No file !"));
    QCOMPARE(boxes->last().text, QString("No file to reload !"));
    QCOMPARE(boxes->last().icon, QMessageBox::Information);
    QCOMPARE(informative, QString("Reload default ?"));
    QCOMPARE(defaultButton, QMessageBox::Yes);
    QCOMPARE(page()->values.value(3), answer == QMessageBox::Yes ? hex("3c") : hex("01"));
    QVERIFY(window->currentFileName().isEmpty());
}

void TestCommands::pickedModelHasDefault()
{
    openModel(51);
    QCOMPARE(page()->values.value(3), hex("3c"));
    // The default is loaded without becoming the current file, so a later Save asks for a path and
    // does not write over the catalogue's default file.
    QCOMPARE(page()->status(), QString("Load configuration from 'default', has succeeded !"));
    QVERIFY(window->currentFileName().isEmpty());
    QVERIFY(recentMenu().isEmpty());
    QVERIFY(action("actionSave")->isEnabled());
    // A second pick while a page is open does nothing.
    FilePage *first = page();
    window->_onOrqPicked(50, 0, 0x100, 5);
    QCOMPARE(page(), first);
}

void TestCommands::commandsWithoutPage()
{
    const char *commands[] = {"actionSave", "actionSave_as", "actionDefault", "actionReload",
                              "actionApply"};
    for (const char *name : commands) {
        // trigger() does nothing on a disabled action, so the action is enabled by force to reach
        // its handler. The handler has to cope without a page and leave the action disabled again.
        action(name)->setEnabled(true);
        action(name)->trigger();
        QVERIFY2(!action(name)->isEnabled(), name);
    }
    QVERIFY(chooserCalls.isEmpty());
    QCOMPARE(boxes->count(), 0);
    QVERIFY(!page());
}

// Default, Reload and Apply act on the connected device; a file opened into the live
// page reaches the device with Apply.
void TestCommands::liveCommands()
{
    // The link points to the device and the page to the link, so the device is declared first and
    // destroyed last.
    EmulatedDevice dev('u');
    dev.setIdentity(50, 0x100, 5, 0x210, hex("0102030405060708"));
    dev.setParam(2, hex("00000000"));
    dev.setParam(3, hex("05"));
    dev.setParam(10, hex("3c00"));
    dev.setParam(11, hex("00"));
    dev.setParam(12, hex("0000"));
    dev.setParam(20, QByteArray(40, '\0'), true);
    dev.setParam(21, QByteArray(200, '\0'), true);
    // Called after the parameters are set, so 05 counts as the factory value of parameter 3, which
    // Default brings back further down.
    dev.markFactoryDefaults();
    EmulatorComm comm(&dev);
    QVERIFY(comm.open());
    usbDevice = [&comm]() -> OrqObject * { return new FilePage(&comm); };
    // Runs the event loop for up to five seconds so that the window's poll can call usbDevice.
    // Waiting for Apply as well makes sure that the page is ready for commands and not merely
    // created.
    QTRY_VERIFY_WITH_TIMEOUT(page() && action("actionApply")->isEnabled(), 5000);
    QVERIFY(!page()->isOffline());
    // The device holds 3c00, low byte first: 0x3c + 0 * 256 = 60.
    QCOMPARE(page()->period->value(), 60);

    const QString path = fileFor("live.oqf", 50, hex("0f"));
    chosen << path;
    action("actionOpen")->trigger();
    QCOMPARE(page()->values.value(3), hex("0f"));
    QCOMPARE(window->currentFileName(), path);
    action("actionApply")->trigger();
    QCOMPARE(dev.param(3), hex("0f"));
    QCOMPARE(dev.param(10), hex("2c01"));

    // Reload reads the device again (not the file).
    dev.setParam(3, hex("09"));
    action("actionReload")->trigger();
    QCOMPARE(page()->values.value(3), hex("09"));

    // Default restores the factory values and shows them.
    action("actionDefault")->trigger();
    QCOMPARE(dev.param(3), hex("05"));
    QCOMPARE(page()->values.value(3), hex("05"));
    QCOMPARE(boxes->count(), 0);
    // The page has to be closed and really deleted here, because it uses comm, which is destroyed
    // when this function returns. Leaving it to cleanup() would be too late.
    window->_onWdgClose();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestCommands::autoConfig()
{
    const QString path = fileFor("a.oqf", 50, hex("0f"));
    chosen << path;
    action("actionOpen")->trigger();
    // A QPointer turns null when its object is destroyed, so the deletion can be checked below
    // without touching a dangling pointer.
    QPointer<OrqObject> open = window->currentPage();
    QVERIFY(window->isPolling());

    action("actionAuto_Conf")->trigger();
    QCOMPARE(QString(window->centralWidget()->metaObject()->className()), QString("wdgAutoCfg"));
    QVERIFY(!window->currentPage());
    QVERIFY(!window->isPolling());
    QVERIFY(window->currentFileName().isEmpty());
    QVERIFY(!action("actionSave")->isEnabled());
    // The old page is removed by a deferred deletion, which has to be delivered by hand because no
    // event loop runs here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!open);

    QMetaObject::invokeMethod(window->centralWidget(), "close");
    QCOMPARE(QString(window->centralWidget()->metaObject()->className()), QString("WdgMain"));
    // Polling stops during auto configuration and resumes when its widget closes. The recent list
    // survives the switch, although the current file name was cleared.
    QVERIFY(window->isPolling());
    QCOMPARE(recentMenu(), QStringList{path});
}

// Creates the application object that widgets need and runs the slots of TestCommands. The moc
// output is included afterwards because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
