/*
 * Qt Test program that drives a MainWindow against emulated devices, a fake scanner and stubbed
 * dialogs, and checks that commands given while one operation runs are refused and leave that
 * operation intact. A test calls makeWindow, then startRun sets an operation going and calls back
 * at a moment when it is waiting for its device. The callback, mostly giveCommands, compares the
 * window's state before and after each command and collects the differences in m_changed.
 * checkRunEnded then verifies that the operation reached its own result. The fixtures are members
 * shared by these helpers; init rebuilds them for each data row and cleanup takes them down,
 * window first.
 */
#include <QtTest>

#include <QAction>
#include <QBluetoothAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <memory>

#include "ShellRig.h"
#include "app/MainWindow.h"
#include "app/dlgUpdateChecker.h"
#include "catalogue/OrqList.h"
#include "device/OrqFrame.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/FakeBleScanner.h"
#include "support/FakeHidBus.h"
#include "support/FileChooserStub.h"
#include "support/HidEmulatorDevice.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"
#include "support/YmodemReceiver.h"
#include "tools/PageToolDialogs.h"
#include "tools/WdgDeviceUpdater.h"
#include "tools/wdgAutoCfg.h"

namespace {
// giveCommands compares the status bar with this text character for character, so a new wording in
// the window has to be repeated here.
const QString Word = QStringLiteral("Refused: wait until the operation under way has ended.");
// Handed to the window as its poll interval. The tests also wait three of these, 300 ms, to let
// anything postponed show itself.
constexpr int TickMs = 100;
// How late the device answers the request under which the user acts.
constexpr int LateMs = 400;

// In the run tests the first address is the one a BLE pick connects to. The second and the fourth
// are targets of commands that must be refused, so finding them in the rig's address lists means a
// pick got through.
const QString FirstAddress = QStringLiteral("C0:FF:EE:00:00:01");
const QString SecondAddress = QStringLiteral("C0:FF:EE:00:00:02");
const QString RadioAddress = QStringLiteral("C0:FF:EE:00:00:03");
const QString OtherRadioAddress = QStringLiteral("C0:FF:EE:00:00:04");
// The device whose firmware is sent: its link goes to the YMODEM receiver once it
// entered its bootloader.
const QString FirmwareAddress = QStringLiteral("C0:FF:EE:00:00:0F");

QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

// The request that reads the whole configuration (parameter 1, sub-command 4).
QByteArray readRequest()
{
    OrqFrame frame;
    OrqParam read(1, quint8(4));
    frame.addParam(read);
    return frame.data();
}

// Compares the whole payload, not just the command number, so the requests that come before the
// read while a device is being identified do not count. FirstRead differs from UsbIdentification
// only by this test.
bool isRead(const DeviceEmulator::Request &r)
{
    return r.command == 5 && r.payload == readRequest();
}

// The first match wins. A missing parameter gives an empty array, so a comparison with expected
// bytes fails plainly.
QByteArray paramOf(const QList<OrqParam> &params, quint8 id)
{
    for (const OrqParam &p : params) {
        if (p.param() == id)
            return p.data();
    }
    return QByteArray();
}

// The Language menu's entry of that language, and the one checked.
QAction *languageAction(MainWindow &w, const QString &code)
{
    // Entries are told apart by the code stored in the action's data, not by their text.
    // commands() uses the result unchecked, so the menu must have entries for "en" and "fr".
    for (QAction *a : w.findChild<QMenu *>(QStringLiteral("menuLanguage"))->actions()) {
        if (a->data().toString() == code)
            return a;
    }
    return nullptr;
}

// Empty when no entry is checked. giveCommands compares it before and after a command, since a
// refused language change must also leave the check mark where it was.
QString checkedLanguage(MainWindow &w)
{
    for (QAction *a : w.findChild<QMenu *>(QStringLiteral("menuLanguage"))->actions()) {
        if (a->isChecked())
            return a->data().toString();
    }
    return QString();
}

// Whether the program was told to end: an event loop started now returns at once.
bool endingProgram()
{
    // While the program runs, the zero timer fires inside the loop and exec returns 1, giving
    // false. After QCoreApplication::exit a new loop does not start: exec returns -1 and the
    // result is true. The probe handles pending events as a side effect, so each call also lets
    // the running operation advance a little.
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&probe]() { probe.exit(1); });
    return probe.exec() != 1;
}

// An unreadable file gives an empty array, the same as an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A device whose link is handed from its emulator to lrzsz's YMODEM receiver once
// the tool sent its main micro to the bootloader, and back once rb is done.
class FirmwareDevice : public QObject
{
public:
    FirmwareDevice() : dev('b')
    {
        dev.setParam(3, hex("05"));
        dev.setBootloaders(hex("42"));
        const QByteArray descriptors = hex("42");
        // Command 8 without a payload is answered with the descriptors. With a payload it starts
        // the bootloader: the link is handed over at once, nothing is answered, and rb starts 200
        // ms later. The descriptors are captured by value because the local variable ends with the
        // constructor.
        dev.setHandler(8, [this, descriptors](const DeviceEmulator::Request &r) {
            if (r.payload.isEmpty())
                return QList<DeviceEmulator::Frame>{{1, descriptors}};
            rb.handOver();
            QTimer::singleShot(200, this, [this]() { rb.start(); });
            return QList<DeviceEmulator::Frame>{};
        });
    }
    // Each call gives a new link tied to the same emulator and receiver. What the program writes
    // passes through rb.route, which also gets the emulator; what either side sends is injected
    // into the link. The connections end with whichever of their two objects goes first.
    EmulatorComm *makeLink()
    {
        auto *comm = new EmulatorComm(nullptr, 'b');
        comm->setBleAddress(FirmwareAddress);
        connect(comm, &EmulatorComm::written, this,
                [this](const QByteArray &bytes) { rb.route(bytes, &dev); });
        connect(&dev, &DeviceEmulator::bytesReady, comm, &EmulatorComm::inject);
        connect(&rb, &YmodemReceiver::toSender, comm, &EmulatorComm::inject);
        return comm;
    }

    EmulatedDevice dev;
    YmodemReceiver rb;
};

// One command a user may give while something runs.
struct Command
{
    // Matched exactly by the filter of giveCommands, and used as the label in failure messages.
    QString name;
    // May hold a raw pointer to the central widget of the moment the list was built, so a list of
    // commands is good only as long as that widget lives.
    std::function<void()> invoke;
    // Refused by the window's gate (and said so); otherwise the widget itself
    // refuses, or the command is not at hand (a disabled action).
    bool gated = true;
};
} // namespace

// One operation at a time in the main window: while a pick, a connection, a
// firmware job, a batch run or an operation of the page runs, every command that would
// replace the central widget, start another pick, or load, import or save into the
// page is refused with a word; nothing deletes what runs, and what runs ends as it
// would have.
class TestOneOperation : public QObject
{
    Q_OBJECT
public:
    // The keys become data row names, and everyCommandDuringEveryRun makes a row from each of
    // them. A new entry therefore needs its own case in both startRun and checkRunEnded.
    enum Run {
        BlePick,
        UsbIdentification,
        FirstRead,
        Reload,
        Default,
        Apply,
        FrameApply,
        // An operation of the page of its own, as its clock panel runs it.
        Clock,
        FirmwareAfterRadioPick,
        FirmwareFromUpdater,
        Batch
    };
    Q_ENUM(Run)

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void highlightedDeviceIsOpened_data();
    void highlightedDeviceIsOpened();
    void secondPickWhileConnecting_data();
    void secondPickWhileConnecting();
    void commandsDuringFirmwareTransfer_data();
    void commandsDuringFirmwareTransfer();
    void openedFileIsNotOverwrittenByRead_data();
    void openedFileIsNotOverwrittenByRead();
    void importDuringReload();
    void everyCommandDuringEveryRun_data();
    void everyCommandDuringEveryRun();
    void updateCheckResultWaits_data();
    void updateCheckResultWaits();

private:
    void makeWindow();
    // Gives `act` as the user would, from the event loop: a widget the window
    // replaces meanwhile goes once control is back in that loop, as in the program.
    void asUser(const std::function<void()> &act);
    void advertise(const QString &address, const QString &name);
    QListWidget *scanList() const;
    void clickRow(int row, bool twice = false);
    // Answers the next request of `device` for which `which` holds LateMs late, and
    // gives the commands meanwhile.
    void actDuring(DeviceEmulator &device,
                   std::function<bool(const DeviceEmulator::Request &)> which,
                   std::function<void()> act);
    void startRun(Run run, std::function<void()> act);
    void checkRunEnded(Run run);
    QList<Command> commands();
    // Gives each command (all when `only` is empty) and notes what it changed.
    void giveCommands(const QStringList &only = {});

    std::unique_ptr<SettingsSandbox> m_settings;
    std::unique_ptr<ShellRig> m_rig;
    std::unique_ptr<ModalHelper> m_modal;
    std::unique_ptr<FileChooserStub> m_files;
    std::unique_ptr<FirmwareDevice> m_firmware;
    std::unique_ptr<EmulatedDevice> m_batchDevice;
    std::unique_ptr<HidEmulatorDevice> m_batchPlug;
    std::unique_ptr<MainWindow> m_window;
    // A raw pointer that cleanup deletes after the window and the fixtures, since those may still
    // use files in the directory.
    QTemporaryDir *m_dir = nullptr;
    QString m_file;       // a configuration of the rig's model
    QString m_recent;     // another one, in the recent files
    QString m_batchFile;  // the batch tool's configuration
    QString m_image;      // a YMODEM image
    QByteArray m_imageBytes;
    // What the commands changed, and whether they came while the run was under way.
    QStringList m_changed;
    // Names of the commands given, in the order of commands(), so that a test can tell that the
    // ones it asked for really came.
    QStringList m_given;
    // Set by the callback. Without it a run in which the callback never came would look like one
    // in which nothing was changed.
    bool m_acted = false;
    // What readClock returned, stored only after the call under which the commands were given has
    // ended.
    QByteArray m_clockRead;
    // A guarded pointer: it turns null if the window deletes the updater, which checkRunEnded
    // looks for. The same goes for m_tool.
    QPointer<WdgDeviceUpdater> m_updater;
    QPointer<wdgAutoCfg> m_tool;
};

void TestOneOperation::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*.debug=false"));
}

void TestOneOperation::init()
{
    // The sandbox comes first because code further down, such as the entry for the recent files,
    // goes through QSettings.
    m_settings.reset(new SettingsSandbox);
    m_rig.reset(new ShellRig);
    m_modal.reset(new ModalHelper);
    m_files.reset(new FileChooserStub);
    m_firmware.reset(new FirmwareDevice);
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // Qt Test uses one object for all tests and rows, so what the previous row noted has to be
    // dropped here.
    m_changed.clear();
    m_given.clear();
    m_acted = false;
    // The real terminal and frame dialogs: a command that gets through shows one.
    PageToolDialogs::install();

    // Configurations of the rig's model (8, revision 0x105, radio module 5).
    RigPage offline(8, 0, 0x105, 5, nullptr);
    // Parameter 3 serves as the marker throughout. The file holds 0b, while the emulated device
    // starts with 05 and the runs set it to 0c, 01 or 07, so the value in the page tells where it
    // came from.
    offline.written = {OrqParam(3, quint8(0x0b)), OrqParam(13, hex("0102"), 0)};
    m_file = m_dir->filePath("opened.oqf");
    QFile file(m_file);
    QCOMPARE(offline.saveToFile(&file), 0);
    // Same content under another path, so the current file name shows which of the two commands,
    // File > Open or the recent entry, got through.
    m_recent = m_dir->filePath("recent.oqf");
    QVERIFY(QFile::copy(m_file, m_recent));
    // Stored before makeWindow creates the window, so that there is a recent file for it to offer.
    QSettings().setValue(QStringLiteral("RecentFiles"), QStringList{m_recent});

    // 1000 bytes is no multiple of the 128 or 1024 byte blocks of YMODEM, so the last block has to
    // be padded and the receiver has to cut the file to its announced length.
    m_imageBytes = QByteArray(1000, '\0');
    // Neighbouring bytes differ by 7 modulo 256: 3, 10, 17 and so on up to 255 at index 36, then 6
    // at index 37. The pattern repeats only after 256 bytes, so a lost or shifted block shows in
    // the comparison.
    for (int i = 0; i < m_imageBytes.size(); ++i)
        m_imageBytes[i] = char((i * 7 + 3) & 0xFF);
    m_image = m_dir->filePath("update.sfb");
    QFile image(m_image);
    QVERIFY(image.open(QIODevice::WriteOnly));
    image.write(m_imageBytes);
    // Closing flushes the buffer; the updater reads the file by its path later and must find all
    // of it.
    image.close();

    m_batchFile = m_dir->filePath("batch.oqf");
    QVERIFY(QFile::copy(QStringLiteral(":/orq/configs/ZENTAX/LW_ZENTAX-2.3.0.oqf"), m_batchFile));
    // A file copied out of the Qt resources comes out read-only. This makes the copy writable for
    // its owner, like an ordinary file.
    QFile::setPermissions(m_batchFile, QFile::ReadOwner | QFile::WriteOwner);

    // Must be in place before the window exists, since makeWindow waits for a scanner of this kind
    // to be running.
    FakeBleScanner::install();
}

void TestOneOperation::cleanup()
{
    // The window goes first because its pages and links still refer to the emulators, the rig and
    // the dialog stubs destroyed below.
    m_window.reset();
    // Turns the event loop so that objects marked with deleteLater are gone before the devices
    // they talk to.
    QTest::qWait(20);
    // The plug was built with a pointer to the batch device, so it has to go before the device.
    m_batchPlug.reset();
    m_batchDevice.reset();
    FakeBleScanner::uninstall();
    m_firmware.reset();
    m_files.reset();
    m_modal.reset();
    m_rig.reset();
    m_settings.reset();
    delete m_dir;
    m_dir = nullptr;
    // Checked last, when every owner of a handle is gone: a handle still open now was leaked by
    // the test or by the window.
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

void TestOneOperation::makeWindow()
{
    // The rig's factories are kept for all addresses but FirmwareAddress, which gets a link that
    // can pass from the emulator to the YMODEM receiver.
    MainWindow::Factories f = m_rig->factories();
    f.pollIntervalMs = TickMs;
    // The rig's function is copied before f.ble is overwritten, as the new one passes the other
    // addresses on to it.
    const auto ble = f.ble;
    f.ble = [this, ble](const QString &address, bool *flag, QWidget *parent) -> OrqObject * {
        if (address != FirmwareAddress)
            return ble(address, flag, parent);
        // Counted just as for the rig's own devices, because giveCommands recognises another pick
        // by these numbers.
        ++m_rig->bleCalls;
        m_rig->bleAddresses << address;
        *flag = false;
        EmulatorComm *comm = m_firmware->makeLink();
        comm->open();
        auto *page = new RigPage(comm, parent);
        OrqList::instance()->describe(page);
        return page;
    };
    const auto bleLink = f.bleLink;
    // The way to a bare link without a page. Here the link is returned unopened, whereas the page
    // factory above opens it before building the page.
    f.bleLink = [this, bleLink](const QString &address) -> Comm * {
        if (address != FirmwareAddress)
            return bleLink(address);
        m_rig->bleLinkAddresses << address;
        return m_firmware->makeLink();
    };
    m_window.reset(new MainWindow(nullptr, f));
    m_window->show();
    // Shortcuts such as Ctrl+Q and F12 reach a window only while it is active, so the test waits
    // for that before going on.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // advertise uses the last scanner without a check, so one must exist and run before a test
    // puts devices on the air.
    QTRY_VERIFY(FakeBleScanner::last() && FakeBleScanner::last()->isRunning());
}

void TestOneOperation::asUser(const std::function<void()> &act)
{
    // act may run event loops of its own until an operation is over, and this function returns
    // only after it has. That makes it valid for act to capture the caller's locals by reference.
    // The final qWait delivers deletions that were put off during act.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&]() {
        act();
        loop.quit();
    });
    loop.exec();
    QTest::qWait(0);
}

void TestOneOperation::advertise(const QString &address, const QString &name)
{
    // All devices carry the same signal strength, and the tests count on the rows appearing in the
    // order of these calls.
    QBluetoothDeviceInfo info(QBluetoothAddress(address), name, 0);
    info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    info.setRssi(-60);
    FakeBleScanner::last()->advertise(info);
}

QListWidget *TestOneOperation::scanList() const
{
    // Looked up anew at each call because the list belongs to the start page. Once another widget
    // without such a list is in the centre, the result is null.
    return m_window->centralWidget()->findChild<QListWidget *>(
        QStringLiteral("listWidget_scannedDevices"));
}

void TestOneOperation::clickRow(int row, bool twice)
{
    // A row that does not exist is passed over silently, since commands are also given when the
    // list is short or has just been refreshed.
    QListWidget *l = scanList();
    if (!l || row >= l->count())
        return;
    const QPoint at = l->visualItemRect(l->item(row)).center();
    // Item views receive mouse events on their viewport, and visualItemRect is in viewport
    // coordinates, so the click goes there rather than to the list itself.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
    if (twice) {
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, at);
    }
}

void TestOneOperation::actDuring(DeviceEmulator &device,
                                 std::function<bool(const DeviceEmulator::Request &)> which,
                                 std::function<void()> act)
{
    // The slot has to cut its own connection, which is known only after connect has returned.
    // Sharing it through the pointer lets the lambda read it later.
    auto armed = std::make_shared<QMetaObject::Connection>();
    QPointer<DeviceEmulator> dev(&device);
    *armed = connect(&device, &DeviceEmulator::requestReceived, this,
                     [this, dev, which, act, armed](quint8) {
                         // The emulator's newest request is the one being announced. Requests that
                         // do not match leave the hook armed for the next.
                         if (!which(dev->requests().last()))
                             return;
                         // Cut before anything else, so that further requests caused by the
                         // operation or by the commands cannot call act a second time.
                         disconnect(*armed);
                         // The delay is raised while the matching request is still being handled,
                         // so its answer is the late one. The zero timer then runs once control is
                         // back in the event loop, where the operation is waiting; it resets the
                         // delay for later requests and calls act, which has about 400 ms before
                         // the answer arrives.
                         dev->faults().delayMs = LateMs;
                         QTimer::singleShot(0, this, [dev, act]() {
                             dev->faults().delayMs = 0;
                             act();
                         });
                     });
}

QList<Command> TestOneOperation::commands()
{
    // The list describes the window as it is at this moment: which actions are enabled, and which
    // widget is in the centre.
    MainWindow &w = *m_window;
    QList<Command> list;
    const auto triggers = [&w](const char *name) {
        return [&w, name]() {
            QAction *a = action(w, name);
            // The user reaches only enabled actions through the menus.
            if (a && a->isEnabled())
                a->trigger();
        };
    };
    // Its result becomes the command's gated flag. A disabled action is not triggered, so no
    // refusal can be expected in the status bar for it.
    const auto enabled = [&w](const char *name) {
        QAction *a = action(w, name);
        return a && a->isEnabled();
    };
    // The file chooser has its answer ready, so an Open that gets through would really load the
    // file and be noticed.
    list.append({"File > Open", [this, triggers]() {
                     m_files->answer(m_file);
                     triggers("actionOpen")();
                 }, enabled("actionOpen")});
    list.append({"Recent file", [&w]() {
                     QMenu *recent = action(w, "actionRecent_Files")->menu();
                     if (recent && !recent->actions().isEmpty()
                         && action(w, "actionRecent_Files")->isEnabled())
                         recent->actions().first()->trigger();
                 }, enabled("actionRecent_Files")});
    // Treated alike because each is either refused with the word or disabled. The answer names a
    // file of its own, so a save that gets through does not touch the prepared configurations.
    for (const char *name : {"actionSave", "actionSave_as", "actionImport_frames",
                             "actionExport_frames", "actionDefault", "actionReload", "actionApply",
                             "actionNebTerminal", "actionAuto_Conf", "actionUpdater"}) {
        list.append({QString::fromLatin1(name), [this, triggers, name]() {
                         m_files->answer(m_dir->filePath("saved.oqf"));
                         triggers(name)();
                     }, enabled(name)});
    }
    // Sent as a key press to test the shortcut's own way in. It stays gated whatever the state of
    // the menus, as do the commands that follow up to the offline pick.
    list.append({"Ctrl+Shift+U", [&w]() {
                     QTest::keyClick(&w, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
                 }});
    // What ends the program would cut what runs.
    list.append({"Quit (Ctrl+Q)", [&w]() {
                     QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
                 }});
    list.append({"close the window", [&w]() { w.close(); }});
    // A box opened inside what runs would hold it until closed.
    list.append({"Help > About (F12)", [&w]() { QTest::keyClick(&w, Qt::Key_F12); }});
    list.append({"Help > Check for updates", [&w]() {
                     action(w, "actionCheck_for_updates")->trigger();
                 }});
    // Picks whichever of the two languages is not in use, so that the command would mean a real
    // change.
    list.append({"another language", [&w]() {
                     const QString other = w.language() == "fr" ? "en" : "fr";
                     languageAction(w, other)->trigger();
                 }});
    // This and the next two call the window's slots directly. They test the window's own gate even
    // when the start page with its pickers is not in the centre.
    list.append({"pick a device", [&w]() { w._onOrqBlePicked(SecondAddress); }});
    list.append({"pick a radio module", [&w]() { w._onNebBlePicked(OtherRadioAddress); }});
    list.append({"pick a model offline", [&w]() { w._onOrqPicked(8, 0, 0x105, 5); }});

    QWidget *central = w.centralWidget();
    // Finds only a button the user could press now: shown within the central widget and enabled.
    // click looks it up again when the command is given, because an earlier command may have
    // changed its state.
    const auto button = [central](const char *name) {
        auto *b = central->findChild<QAbstractButton *>(QString::fromLatin1(name));
        return b && b->isVisibleTo(central) && b->isEnabled() ? b : nullptr;
    };
    const auto click = [button](const char *name) {
        return [button, name]() {
            if (QAbstractButton *b = button(name))
                b->click();
        };
    };
    if (central->inherits("WdgMain")) {
        // More than one button on the start page can bear this name, so the first of them stands
        // for the offline picker.
        list.append({"picker: Open", [central]() {
                         central->findChildren<QPushButton *>(QStringLiteral("pushButton_OpenOrq"))
                             .first()
                             ->click();
                     }});
        // Not gated, because here the widget may simply ignore the input without a word. The rows
        // 1 and 2 are there in the BlePick run, which advertises three devices; with fewer,
        // clickRow does nothing.
        list.append({"scan list: Refresh, another row, Connect, Enter, double-click",
                     [this, central]() {
                         auto *refresh = central->findChild<QPushButton *>(
                             QStringLiteral("button_refreshBleScan"));
                         refresh->click();
                         clickRow(1);
                         central->findChild<QPushButton *>(QStringLiteral("bleConnectButton"))->click();
                         scanList()->setCurrentRow(2);
                         QTest::keyClick(scanList(), Qt::Key_Return);
                         clickRow(2, true);
                     },
                     false});
    } else if (central->inherits("WdgOrq")) {
        // Buttons that are hidden or disabled now are left out entirely, since a click that does
        // nothing could not bring the word expected of a gated command.
        for (const char *name : {"pushButton_default", "pushButton_reload", "pushButton_apply",
                                 "pushButton_close"}) {
            if (button(name))
                list.append({QStringLiteral("frame: ") + name, click(name)});
        }
    } else if (central->inherits("WdgDeviceUpdater")) {
        // A file dialog would hold the transfer until it closes.
        for (const char *name : {"FirmwarePB_Orq", "FirmwarePB_NebBle"}) {
            // Only visibility is tested: click() on a disabled button does nothing, and being
            // disabled is an accepted way to refuse here.
            list.append({QStringLiteral("updater: ") + name, [central, name]() {
                             auto *b = central->findChild<QPushButton *>(QString::fromLatin1(name));
                             if (b && b->isVisibleTo(central))
                                 b->click();
                         },
                         false});
        }
    } else if (central->inherits("wdgAutoCfg")) {
        list.append({"tool: Close", click("pushButton_close")});
        list.append({"tool: choose another file", [this, central]() {
                         m_files->answer(m_file);
                         if (auto *b = central->findChild<QToolButton *>(
                                 QStringLiteral("toolButton_selectFile")))
                             b->click();
                     },
                     false});
    }
    return list;
}

// Differences are collected instead of asserted. A failing QVERIFY would return in the middle of
// the operation, while this way one run reports every command that got through.
void TestOneOperation::giveCommands(const QStringList &only)
{
    MainWindow &w = *m_window;
    m_acted = true;
    for (const Command &c : commands()) {
        if (!only.isEmpty() && !only.contains(c.name))
            continue;
        m_given << c.name;
        // Guarded pointers, so that a widget or page deleted by the command reads as null
        // afterwards instead of being compared by a stale address.
        QPointer<QWidget> central = w.centralWidget();
        QPointer<OrqObject> page = w.currentPage();
        // Needed for a page that was deleted and not replaced: currentPage() and the guarded
        // pointer are then both null and compare equal. Only the fact that there was a page before
        // reveals the loss.
        const bool hadPage = page;
        const QString file = w.currentFileName();
        const int asked = m_files->count();
        const int boxes = m_modal->count();
        const int bles = m_rig->bleCalls;
        const int offlines = m_rig->offlineCalls;
        const int links = m_rig->bleLinkAddresses.size();
        const QStringList recent = QSettings().value(QStringLiteral("RecentFiles")).toStringList();
        const QString language = w.language();
        const QVariant storedLanguage = QSettings().value(QStringLiteral("Language"));
        const QString checked = checkedLanguage(w);

        c.invoke();

        QStringList what;
        // Catches a deleted widget as well as one that was swapped out but still lives.
        if (!central || w.centralWidget() != central)
            what << "central widget";
        if (w.currentPage() != page.data() || hadPage != !page.isNull())
            what << "page";
        if (w.currentFileName() != file)
            what << "current file";
        if (m_files->count() != asked)
            what << "asked for a file";
        if (m_modal->count() != boxes)
            what << "box: " + m_modal->last().title;
        if (m_rig->bleCalls != bles || m_rig->offlineCalls != offlines
            || m_rig->bleLinkAddresses.size() != links)
            what << "another pick";
        if (QSettings().value(QStringLiteral("RecentFiles")).toStringList() != recent)
            what << "recent files";
        // Three places have to agree that nothing happened: the window's language, the stored
        // setting and the check mark in the menu.
        if (w.language() != language || QSettings().value(QStringLiteral("Language")) != storedLanguage
            || checkedLanguage(w) != checked)
            what << "language";
        // Shown again after being noted, so that the remaining commands still meet a visible
        // window.
        if (!w.isVisible()) {
            what << "window closed";
            w.show();
        }
        if (endingProgram())
            what << "program ended";
        // Read after endingProgram, which has turned the event loop, so the word must outlast that
        // to count.
        const QString said = w.statusBar()->currentMessage();
        if (c.gated && said != Word)
            what << "no word (\"" + said + "\")";
        // Cleared so that the next command has to bring its own refusal and cannot pass on the
        // word left by this one.
        w.statusBar()->clearMessage();
        if (!what.isEmpty())
            m_changed << c.name + ": " + what.join(", ");
    }
}

// Starts the operation in such a way that act is called once while it is under way. Hooks are
// armed before the step that sends the request they wait for.
void TestOneOperation::startRun(Run run, std::function<void()> act)
{
    MainWindow &w = *m_window;
    ShellRig &rig = *m_rig;
    // Accepts whichever request comes first. For an operation started on a connected device that
    // is its own first request.
    const auto any = [](const DeviceEmulator::Request &) { return true; };

    // Brings the USB device fully into a page before any hook is armed, so the requests of
    // connecting are over and cannot be mistaken for those of the operation under test.
    const auto plugged = [&]() {
        rig.plugHid();
        w.on_orqManager();
        QVERIFY(w.centralWidget()->inherits("WdgOrq"));
    };
    // Shared by both firmware runs. The moment to act is taken from the updater's log instead of a
    // request, as the link leaves the emulator when the bootloader is entered.
    const auto firmware = [&]() {
        m_updater = qobject_cast<WdgDeviceUpdater *>(w.centralWidget());
        QVERIFY(m_updater);
        m_updater->setRestartPauses(100, 100);
        // Written straight into the field, so the start needs no file dialog and the count of
        // dialogs stays untouched.
        m_updater->findChild<QLineEdit *>(QStringLiteral("lineEdit_Orq"))->setText(m_image);
        auto *log = m_updater->findChild<QTextEdit *>(QStringLiteral("UpdaterPrint"));
        auto armed = std::make_shared<QMetaObject::Connection>();
        *armed = connect(log, &QTextEdit::textChanged, this, [this, log, act, armed]() {
            if (!log->toPlainText().contains("Waiting for bootloader detection..."))
                return;
            // The log keeps this line as it grows, so without the disconnect each later change
            // would call act again. The zero timer moves act out of the textChanged signal and
            // into the event loop.
            disconnect(*armed);
            QTimer::singleShot(0, this, act);
        });
        asUser([this]() { m_updater->findChild<QPushButton *>(QStringLiteral("StartPB_Orq"))->click(); });
    };

    switch (run) {
    case BlePick:
        // Three devices are advertised though only the first is opened: the other two give the
        // scan list commands rows to aim at.
        rig.bleMode = ShellRig::Ble::Identifies;
        advertise(FirstAddress, QStringLiteral("ORQ-A"));
        advertise(SecondAddress, QStringLiteral("ORQ-B"));
        advertise(RadioAddress, QStringLiteral("NEB_BLE_3"));
        actDuring(rig.ble, any, act);
        asUser([this]() { clickRow(0, true); });
        break;
    case UsbIdentification:
        // Armed before plugging in, because the window finds the device by polling and starts
        // identifying it without further action by the test.
        actDuring(rig.hid, any, act);
        rig.plugHid();
        QVERIFY(waitCentral(w, "WdgOrq", 5000));
        // The page can appear while its values are still being read, so the run counts as over
        // only once the page is no longer busy.
        QTRY_VERIFY(w.currentPage() && !w.currentPage()->isBusy());
        break;
    case FirstRead:
        actDuring(rig.hid, isRead, act);
        rig.plugHid();
        QVERIFY(waitCentral(w, "WdgOrq", 5000));
        QTRY_VERIFY(w.currentPage() && !w.currentPage()->isBusy());
        break;
    case Reload:
        plugged();
        // Changed behind the page's back after the first read, so that only a completed reload can
        // bring 0c into the page.
        rig.hid.setParam(3, hex("0c"));
        actDuring(rig.hid, isRead, act);
        asUser([&w]() { action(w, "actionReload")->trigger(); });
        break;
    case Default:
        plugged();
        // 01 is recorded as the factory value, then 05 is set as the current one. Finding 01 at
        // the end proves that the defaults were restored and not just that nothing happened.
        rig.hid.setParam(3, hex("01"));
        rig.hid.markFactoryDefaults();
        rig.hid.setParam(3, hex("05"));
        actDuring(rig.hid, any, act);
        asUser([&w]() { action(w, "actionDefault")->trigger(); });
        break;
    case Apply:
    case FrameApply:
        plugged();
        // What the page hands over for writing. 07 differs from the device's 05, so the check sees
        // whether it arrived.
        qobject_cast<RigPage *>(w.currentPage())->written = {OrqParam(3, quint8(0x07))};
        actDuring(rig.hid, any, act);
        asUser([&w, run]() {
            // The same write by two ways, the window's action and the button in the frame, each of
            // which has to hold off the other commands.
            if (run == Apply)
                action(w, "actionApply")->trigger();
            else
                w.centralWidget()->findChild<QPushButton *>(QStringLiteral("pushButton_apply"))->click();
        });
        break;
    case Clock:
        plugged();
        rig.hid.setClock(1700000000);
        actDuring(rig.hid, any, act);
        asUser([this, &w]() { m_clockRead = w.currentPage()->readClock(); });
        break;
    case FirmwareAfterRadioPick:
        // Picking a radio module leads straight to the updater, without a page in between.
        advertise(FirmwareAddress, QStringLiteral("NEB_BLE_F"));
        asUser([this]() { clickRow(0, true); });
        firmware();
        break;
    case FirmwareFromUpdater:
        // Here the device is first opened as a page, and the updater then takes over from it
        // through the menu action.
        asUser([&w]() { w._onOrqBlePicked(FirmwareAddress); });
        QVERIFY(w.centralWidget()->inherits("WdgOrq"));
        QVERIFY(action(w, "actionUpdater")->isEnabled());
        asUser([&w]() { action(w, "actionUpdater")->trigger(); });
        firmware();
        break;
    case Batch: {
        // The batch run has a device of its own, since the tool looks for one on the bus and the
        // rig's device stays unplugged.
        m_batchDevice.reset(new EmulatedDevice('u'));
        EmulatedDevice &dev = *m_batchDevice;
        dev.setIdentity(25, 0x230, 14, 0x0102, hex("0102030405060761"));
        const QList<QPair<quint8, const char *>> plain{
            {3, "05"}, {5, "01"}, {11, "00"}, {14, "01"}, {19, "00"},
            {24, "ceff"}, {25, "e903"}, {27, "0a00"}, {28, "f401"}, {29, "1e00"}};
        for (const auto &p : plain)
            dev.setParam(p.first, hex(p.second));
        // Kept apart from the list above because these parameters are set with the extra flag.
        const QList<QPair<quint8, const char *>> buffered{
            {4, "00"}, {13, "030a"}, {20, "003c00"}, {21, "0000003c00"},
            {22, "0000000000000000"}, {23, "0000000000000000"}};
        for (const auto &p : buffered)
            dev.setParam(p.first, hex(p.second), true);
        for (quint8 command = 20; command <= 24; ++command)
            dev.setLiveValue(command, hex("6009"));
        asUser([&w]() { action(w, "actionAuto_Conf")->trigger(); });
        m_tool = qobject_cast<wdgAutoCfg *>(w.centralWidget());
        QVERIFY(m_tool);
        // The hook and the file answer are both in place before the file is chosen, as that choice
        // is what sets the batch going.
        actDuring(dev, isRead, act);
        m_batchPlug.reset(new HidEmulatorDevice(&dev));
        m_files->answer(m_batchFile);
        asUser([this]() {
            m_tool->findChild<QToolButton *>(QStringLiteral("toolButton_selectFile"))->click();
        });
        auto *log = m_tool->findChild<QTextBrowser *>(QStringLiteral("textBrowser"));
        // The batch can go on after the click has returned, so its end is recognised by the first
        // text in the log, with ten seconds allowed.
        QTRY_VERIFY_WITH_TIMEOUT(!log->toPlainText().isEmpty(), 10000);
        break;
    }
    }
}

void TestOneOperation::checkRunEnded(Run run)
{
    MainWindow &w = *m_window;
    ShellRig &rig = *m_rig;
    // Checked first: all that follows would also hold for an operation that nobody disturbed.
    QVERIFY2(m_acted, "the commands never came");
    auto *page = qobject_cast<RigPage *>(w.currentPage());

    switch (run) {
    case BlePick:
        QVERIFY(w.centralWidget()->inherits("WdgOrq"));
        QVERIFY(page && !page->isOffline());
        QCOMPARE(page->comm()->linkType(), quint8('b'));
        // The list must hold exactly this one address, so a second connection fails the check even
        // if the right page is shown in the end.
        QCOMPARE(rig.bleAddresses, QStringList{FirstAddress});
        QVERIFY(rig.bleLinkAddresses.isEmpty());
        QCOMPARE(rig.offlineCalls, 0);
        // One call means the device's values were read and put into the page once; a read started
        // over by a command would raise the number.
        QCOMPARE(page->setValuesCalls, 1);
        break;
    case UsbIdentification:
    case FirstRead:
        QVERIFY(w.centralWidget()->inherits("WdgOrq"));
        QVERIFY(page && !page->isOffline());
        QCOMPARE(page->comm()->linkType(), quint8('u'));
        QCOMPARE(page->setValuesCalls, 1);
        QCOMPARE(paramOf(page->lastValues, 3), hex("05"));
        QCOMPARE(rig.offlineCalls, 0);
        break;
    case Reload:
        QVERIFY(page);
        // One call from the first read after plugging in and one from the reload.
        QCOMPARE(page->setValuesCalls, 2);
        QCOMPARE(paramOf(page->lastValues, 3), hex("0c"));
        break;
    case Default:
        QVERIFY(page);
        QCOMPARE(rig.hid.param(3), hex("01"));
        QCOMPARE(paramOf(page->lastValues, 3), hex("01"));
        break;
    case Apply:
    case FrameApply:
        QVERIFY(page);
        QCOMPARE(rig.hid.param(3), hex("07"));
        break;
    case Clock: {
        QVERIFY(page);
        QCOMPARE(m_clockRead.size(), 4);
        // The clock comes as four bytes, least significant first: 1700000000 is 0x6553F100, so the
        // bytes are 00 f1 53 65. The cast to quint8 is needed because char may be signed, and f1
        // would then spread ones over the upper bits.
        const quint32 read = quint32(quint8(m_clockRead[0])) | quint32(quint8(m_clockRead[1])) << 8
            | quint32(quint8(m_clockRead[2])) << 16 | quint32(quint8(m_clockRead[3])) << 24;
        // The emulated clock may run on between being set and being read, so up to a minute more
        // is accepted.
        QVERIFY2(read >= 1700000000 && read < 1700000060, qPrintable(QString::number(read)));
        break;
    }
    case FirmwareAfterRadioPick:
    case FirmwareFromUpdater: {
        QVERIFY(m_updater);
        QCOMPARE(w.centralWidget(), m_updater.data());
        // The receiver is a separate process and may end slightly after the updater has finished,
        // so its exit is awaited before the exit code and the file are looked at.
        QVERIFY(m_firmware->rb.waitFinished(5000));
        QCOMPARE(m_firmware->rb.exitCode(), 0);
        QVERIFY(m_firmware->rb.file() == m_imageBytes);
        const QString log =
            m_updater->findChild<QTextEdit *>(QStringLiteral("UpdaterPrint"))->toPlainText();
        QVERIFY2(log.contains("Firmware sent"), qPrintable(log));
        // Idle again, ready for another start.
        QVERIFY(m_updater->findChild<QPushButton *>(QStringLiteral("StartPB_Orq"))->isEnabled());
        QVERIFY(m_updater->findChild<QPushButton *>(QStringLiteral("FirmwarePB_Orq"))->isEnabled());
        // The updater is still in the centre after the job, so the window must not have taken up
        // polling again.
        QVERIFY(!w.isPolling());
        break;
    }
    case Batch: {
        QVERIFY(m_tool);
        QCOMPARE(w.centralWidget(), m_tool.data());
        const QString log = m_tool->findChild<QTextBrowser *>(QStringLiteral("textBrowser"))->toPlainText();
        QVERIFY2(log.contains(" - successful"), qPrintable(log));
        // The file's keep-alive went into the device.
        QFile file(m_batchFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject params = QJsonDocument::fromJson(file.readAll()).object()["params"].toObject();
        QByteArray keepAlive;
        // The expected value is looked up in the configuration itself, where each entry carries
        // its number and its data as hex text, so the check does not depend on what that
        // configuration sets.
        for (const QJsonValue &p : params) {
            if (p["param"].toInt() == 3)
                keepAlive = QByteArray::fromHex(p["data"].toString().toLatin1());
        }
        // Without this, an entry missing from the file could match a parameter missing from the
        // device.
        QVERIFY(!keepAlive.isEmpty());
        QCOMPARE(m_batchDevice->param(3), keepAlive);
        break;
    }
    }
    // Nothing the commands asked for happened afterwards.
    QTest::qWait(3 * TickMs);
    // A refused command must not be made up for later. A caller whose run rightly shows a box has
    // to clear the count before coming here.
    QCOMPARE(m_modal->count(), 0);
    QVERIFY(w.currentFileName().isEmpty());
}

// Fault: Connect opened the row clicked before, not the one the list shows as
// selected, and an edit then went into the wrong device.
void TestOneOperation::highlightedDeviceIsOpened_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("click, Down, Connect") << "connect";
    QTest::newRow("click, Down, Enter") << "enter";
    QTest::newRow("radio modules: click, Down, Connect") << "radio";
}

void TestOneOperation::highlightedDeviceIsOpened()
{
    QFETCH(QString, how);
    makeWindow();
    MainWindow &w = *m_window;
    m_rig->bleMode = ShellRig::Ble::Identifies;
    const bool radio = how == "radio";
    advertise(radio ? RadioAddress : FirstAddress, radio ? "NEB_BLE_3" : "ORQ-A");
    advertise(radio ? OtherRadioAddress : SecondAddress, radio ? "NEB_BLE_4" : "ORQ-B");
    // The click and the Down key make the last clicked row and the selected row differ: row 0 was
    // clicked, row 1 is selected, and row 1 must be opened.
    clickRow(0);
    QTest::keyClick(scanList(), Qt::Key_Down);
    asUser([&]() {
        if (how == "enter")
            QTest::keyClick(scanList(), Qt::Key_Return);
        else
            w.centralWidget()->findChild<QPushButton *>(QStringLiteral("bleConnectButton"))->click();
    });

    // A radio module is opened through the bare link factory and ends in the updater, so the page
    // factory must not have been asked at all.
    if (radio) {
        QVERIFY(w.centralWidget()->inherits("WdgDeviceUpdater"));
        QCOMPARE(m_rig->bleLinkAddresses, QStringList{OtherRadioAddress});
        QVERIFY(m_rig->bleAddresses.isEmpty());
        return;
    }
    QVERIFY(w.centralWidget()->inherits("WdgOrq"));
    QCOMPARE(m_rig->bleAddresses, QStringList{SecondAddress});
}

// Fault: a second pick while the first connects replaced the start page under the
// first connection, which then went on in the deleted list.
void TestOneOperation::secondPickWhileConnecting_data()
{
    QTest::addColumn<QString>("second");
    QTest::newRow("Refresh, then another device") << "device";
    QTest::newRow("Refresh, then a radio module") << "radio";
    QTest::newRow("a model of the offline picker") << "offline";
}

void TestOneOperation::secondPickWhileConnecting()
{
    QFETCH(QString, second);
    makeWindow();
    MainWindow &w = *m_window;
    m_rig->bleMode = ShellRig::Ble::Identifies;
    advertise(FirstAddress, QStringLiteral("ORQ-A"));
    // Kept as a plain pointer on purpose of the rule under test: the start page has to live as
    // long as the connection is being made.
    QWidget *start = w.centralWidget();
    actDuring(m_rig->ble, [](const DeviceEmulator::Request &) { return true; }, [&]() {
        m_acted = true;
        if (second == "offline") {
            start->findChildren<QPushButton *>(QStringLiteral("pushButton_OpenOrq")).first()->click();
            return;
        }
        start->findChild<QPushButton *>(QStringLiteral("button_refreshBleScan"))->click();
        // Started directly as well, so that a further device can be advertised even if the Refresh
        // button was refused.
        FakeBleScanner::last()->start();
        advertise(second == "device" ? SecondAddress : RadioAddress,
                  second == "device" ? "ORQ-B" : "NEB_BLE_3");
        QListWidget *l = scanList();
        // The newest device is expected in the last row, whether or not the refresh emptied the
        // list.
        const int row = l->count() - 1;
        const QPoint at = l->visualItemRect(l->item(row)).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
        start->findChild<QPushButton *>(QStringLiteral("bleConnectButton"))->click();
    });
    // The callback above refers to locals of this function. It runs inside this call, before they
    // go out of scope.
    asUser([this]() { clickRow(0, true); });
    QVERIFY(m_acted);
    QVERIFY(w.centralWidget()->inherits("WdgOrq"));
    QCOMPARE(m_rig->bleAddresses, QStringList{FirstAddress});
    QVERIFY(m_rig->bleLinkAddresses.isEmpty());
    QCOMPARE(m_rig->offlineCalls, 0);
    QVERIFY(w.currentPage() && !w.currentPage()->isOffline());
    QCOMPARE(w.currentPage()->comm()->linkType(), quint8('b'));
}

// Fault: Auto Conf, File > Open or Ctrl+Shift+U during a transfer deleted the updater
// and its link under the running job.
void TestOneOperation::commandsDuringFirmwareTransfer_data()
{
    QTest::addColumn<int>("run");
    for (const Run run : {FirmwareAfterRadioPick, FirmwareFromUpdater})
        QTest::newRow(QMetaEnum::fromType<Run>().valueToKey(run)) << int(run);
}

void TestOneOperation::commandsDuringFirmwareTransfer()
{
    QFETCH(int, run);
    if (YmodemReceiver::program().isEmpty())
        QSKIP("lrzsz's rb is not installed");
    makeWindow();
    // Has to follow the order of commands(), because m_given is compared as a list and is filled
    // in that order, not in the order of the filter.
    const QStringList given{"File > Open", "actionAuto_Conf", "Ctrl+Shift+U"};
    startRun(Run(run), [&]() { giveCommands(given); });
    QCOMPARE(m_given, given);
    QVERIFY2(m_changed.isEmpty(), qPrintable(m_changed.join('\n')));
    checkRunEnded(Run(run));
}

// Fault: File > Open while a device read waited said the file was loaded, made it the
// current file, and the read then put the device's values over it.
void TestOneOperation::openedFileIsNotOverwrittenByRead_data()
{
    QTest::addColumn<int>("run");
    for (const Run run : {Reload, Default, UsbIdentification, FirstRead})
        QTest::newRow(QMetaEnum::fromType<Run>().valueToKey(run)) << int(run);
}

void TestOneOperation::openedFileIsNotOverwrittenByRead()
{
    QFETCH(int, run);
    makeWindow();
    // Taken before the run to show afterwards that the refused command did not write to the file
    // either.
    const QByteArray before = fileBytes(m_file);
    startRun(Run(run), [&]() { giveCommands({"File > Open"}); });
    QVERIFY2(m_changed.isEmpty(), qPrintable(m_changed.join('\n')));
    checkRunEnded(Run(run));
    // A refused Open must not leave its mark in the recent files.
    QVERIFY(!QSettings().value(QStringLiteral("RecentFiles")).toStringList().contains(m_file));
    QCOMPARE(fileBytes(m_file), before);

    // Once the read is over, the file opens into the page and stays its values.
    auto *page = qobject_cast<RigPage *>(m_window->currentPage());
    // The same command after the run must work, which shows that the gate opens again. The page
    // then holds the file's 0b in place of the device's value.
    m_files->answer(m_file);
    action(*m_window, "actionOpen")->trigger();
    QCOMPARE(m_window->currentFileName(), m_file);
    QCOMPARE(paramOf(page->lastValues, 3), hex("0b"));
}

// Fault: frames imported while a Reload waited were shown, then replaced by the
// device's values, and never written.
void TestOneOperation::importDuringReload()
{
    int asked = 0;
    // Replaces the dialogs that init installed with one that supplies a frame without asking. The
    // next init installs the real ones again.
    OrqObject::ToolDialogs dialogs;
    dialogs.importFrames = [&asked](OrqObject *, QVector<OrqFrame> *frames) {
        ++asked;
        OrqFrame frame;
        OrqParam keepAlive(3, quint8(0x0b));
        frame.addParam(keepAlive);
        frames->append(frame);
        return true;
    };
    OrqObject::setToolDialogs(dialogs);
    makeWindow();
    startRun(Reload, [&]() { giveCommands({"actionImport_frames"}); });
    QVERIFY2(m_changed.isEmpty(), qPrintable(m_changed.join('\n')));
    // Refused before the import dialog, not after it: the user is not asked for frames that would
    // then be thrown away.
    QCOMPARE(asked, 0);
    checkRunEnded(Reload);

    // Once the read is over, the frames go into the page and from there into the device.
    auto *page = qobject_cast<RigPage *>(m_window->currentPage());
    action(*m_window, "actionImport_frames")->trigger();
    QCOMPARE(asked, 1);
    QCOMPARE(paramOf(page->lastValues, 3), hex("0b"));
    // The rig's page writes what this member holds, so the imported values are handed to it for
    // Apply to send to the device.
    page->written = page->lastValues;
    action(*m_window, "actionApply")->trigger();
    QCOMPARE(m_rig->hid.param(3), hex("0b"));
}

void TestOneOperation::everyCommandDuringEveryRun_data()
{
    QTest::addColumn<int>("run");
    const QMetaEnum runs = QMetaEnum::fromType<Run>();
    for (int i = 0; i < runs.keyCount(); ++i)
        QTest::newRow(runs.key(i)) << runs.value(i);
}

void TestOneOperation::everyCommandDuringEveryRun()
{
    QFETCH(int, run);
    if ((run == FirmwareAfterRadioPick || run == FirmwareFromUpdater)
        && YmodemReceiver::program().isEmpty())
        QSKIP("lrzsz's rb is not installed");
    makeWindow();
    startRun(Run(run), [&]() { giveCommands(); });
    // The commands listed for every state of the window already number 21, so fewer than 15 means
    // that the list was not worked through.
    QVERIFY2(m_given.size() >= 15, qPrintable(m_given.join(", ")));
    QVERIFY2(m_changed.isEmpty(), qPrintable(m_changed.join('\n')));
    checkRunEnded(Run(run));

    // Once it has ended, the window closes and Quit ends the program.
    QVERIFY(m_window->close());
    // Triggered from inside exec, because a quit given before the loop starts would not end it.
    QTimer::singleShot(0, m_window.get(), [this]() { action(*m_window, "actionQuit")->trigger(); });
    QTimer safety;
    // If Quit does nothing, exec would never return. The timer ends it after five seconds with 99,
    // which fails the comparison with 0.
    connect(&safety, &QTimer::timeout, []() { QCoreApplication::exit(99); });
    safety.start(5000);
    QCOMPARE(QApplication::exec(), 0);
}

void TestOneOperation::updateCheckResultWaits_data()
{
    QTest::addColumn<int>("run");
    for (const Run run : {Reload, FirmwareFromUpdater})
        QTest::newRow(QMetaEnum::fromType<Run>().valueToKey(run)) << int(run);
}

// The answer of a check asked for before the run comes while it runs: its box waits
// until the run has ended, then shows.
void TestOneOperation::updateCheckResultWaits()
{
    QFETCH(int, run);
    if (run == FirmwareFromUpdater && YmodemReceiver::program().isEmpty())
        QSKIP("lrzsz's rb is not installed");
    makeWindow();
    dlgUpdateChecker *checker = nullptr;
    // The window's update checker is a top-level widget, so it is searched for among those and not
    // among the window's visible children.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *c = qobject_cast<dlgUpdateChecker *>(top))
            checker = c;
    }
    QVERIFY(checker);
    // Starts at a value no count can have, so the comparison with 0 below also fails if the
    // callback never ran.
    int boxesDuring = -1;
    startRun(Run(run), [&]() {
        m_acted = true;
        checker->setUserCheck(true);
        emit checker->checkingFinished();
        // 300 ms, long enough for several polls yet shorter than the 400 ms by which a reload's
        // answer is late, so the box is looked for while that run is still going.
        QTest::qWait(3 * TickMs);
        boxesDuring = m_modal->count();
    });
    QCOMPARE(boxesDuring, 0);
    if (run == FirmwareFromUpdater)
        QVERIFY(m_firmware->rb.waitFinished(5000));
    QVERIFY(m_modal->waitForBoxes(1, 5000));
    QCOMPARE(m_modal->last().className, QStringLiteral("dlgUpdateChecker"));
    // Waits on to make sure that the postponed result is shown once and not again with each poll.
    QTest::qWait(3 * TickMs);
    QCOMPARE(m_modal->count(), 1);
    // checkRunEnded demands that no box was shown, so the expected one is taken out of the count
    // first.
    m_modal->clear();
    checkRunEnded(Run(run));
}

QTEST_MAIN(TestOneOperation)
#include "tst_oneoperation.moc"
