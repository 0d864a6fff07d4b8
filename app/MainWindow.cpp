/*
 * The main window shows one central widget at a time: the start page, a live or offline device
 * page, the updater, the automatic configuration or the old generation's window. A timer tick
 * searches for wired devices and notices lost links, while menu actions and picks first pass a
 * gate that refuses them under a running operation. The two sides share page, pendingPage,
 * oldWindow and the busy count. Device calls and boxes can run nested event loops in which a page
 * goes away, so methods hold it in a QPointer and compare it with page before they go on.
 */
#include "app/MainWindow.h"
#include "ui_MainWindow.h"

#include "app/AfterFirstPaint.h"
#include "app/AppStartup.h"
#include "app/WdgMain.h"
#include "app/dlgUpdateChecker.h"
#include "catalogue/OrqFactory.h"
#include "catalogue/WdgOrq.h"
#include "catalogue/WdgOrqVirtual.h"
#include "device/OrqObject.h"
#include "generated/UpdateAddress.h"
#include "legacy/MainWindowOld.h"
#include "link/Comm.h"
#include "link/CommBle.h"
#include "link/DeviceWatch.h"
#include "link/LogCategories.h"
#include "tools/WdgDeviceUpdater.h"
#include "tools/wdgAutoCfg.h"
#include "widgets/FileChooser.h"
#include "widgets/WheelGuard.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>

// These defaults reach real devices and the built-in update address. The constructor takes another
// set, so links, pages and the polling interval can come from elsewhere without a change to the
// window.
MainWindow::Factories::Factories()
    : usbHid(connectUsbHid),
      serial(connectSerial),
      ble(connectBle),
      offline(createOfflinePage),
      bleLink([](const QString &address) -> Comm * { return new CommBle(address); }),
      updateUrl(QString::fromUtf8(ORQ_UPDATE_URL))
{
}

MainWindow::MainWindow(QWidget *parent, const Factories &factories)
    : QMainWindow(parent), ui(new Ui::MainWindow), factories(factories)
{
    // Before any form: no wheel turn changes a setting of any page, panel or tool.
    WheelGuard::install();
    // setupUi also connects the on_actionX_triggered slots by object name. Renaming an action or
    // its slot alone cuts the connection without a compile error.
    ui->setupUi(this);
    createLanguageMenu();

    // The translators go in before the start page is built, so its texts are made in the stored
    // language. The setting is read here, which is why a new choice needs a restart to show
    // everywhere.
    loadLanguage(settings.value(QStringLiteral("Language"), QStringLiteral("en")).toString());
    checkCurrentLanguage();

    setWindowTitle(QCoreApplication::applicationName());
    setWindowIcon(QIcon(QStringLiteral(":/MainWindow/img/velto_icon.png")));

    showStartPage();

    updateRecentFilesMenu(settings.value(QStringLiteral("RecentFiles")).toStringList());

    connect(&pollTimer, &QTimer::timeout, this, &MainWindow::on_orqManager);
    pollTimer.start(factories.pollIntervalMs);

    // Works whether or not the Updater action is enabled.
    auto *updaterShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+U")), this);
    connect(updaterShortcut, &QShortcut::activated, this, &MainWindow::on_actionUpdater_triggered);

    // The network set-up costs more than the whole window: it waits until that is drawn.
    AfterFirstPaint::run(this, [this] { checker()->checkForUpdates(); });
}

dlgUpdateChecker *MainWindow::checker()
{
    // Made when first needed: the first window does not show it.
    if (!updateChecker) {
        updateChecker = new dlgUpdateChecker();
        updateChecker->setUrl(factories.updateUrl);
        connect(updateChecker, &dlgUpdateChecker::checkingFinished, this,
                &MainWindow::_checkingUpdateFinished);
        // The start-up check comes unasked, so a result without an update stays silent. The menu
        // action sets the flag before its own check to have that result shown too.
        updateChecker->setUserCheck(false);
    }
    return updateChecker;
}

MainWindow::~MainWindow()
{
    // No tick may run while the pages go.
    pollTimer.stop();
    delete ui;
    delete oldWindow.data();
    // Once a device is shown, pendingPage and page are the same object. Deleting it clears both
    // QPointers, so the next line then deletes null and not the same page twice.
    delete pendingPage.data();
    delete page.data();
    // It has no parent; left alone it would outlive the application after a restart.
    delete updateChecker;
}

OrqObject *MainWindow::currentPage() const
{
    return page;
}

// May return the same object as currentPage(): a page taken live stays in pendingPage until
// releasePage() clears both.
OrqObject *MainWindow::waitingPage() const
{
    return pendingPage;
}

MainWindowOld *MainWindow::oldGenerationWindow() const
{
    return oldWindow;
}

// ---------------------------------------------------------------------------
// Central widget states

WdgMain *MainWindow::buildStartPage()
{
    auto *start = new WdgMain(this);
    connect(start, &WdgMain::OnOrqPicked, this, &MainWindow::_onOrqPicked);
    connect(start, &WdgMain::OnOrqBlePicked, this, &MainWindow::_onOrqBlePicked);
    connect(start, &WdgMain::OnNebBlePicked, this, &MainWindow::_onNebBlePicked);
    return start;
}

void MainWindow::showStartPage()
{
    setCentral(buildStartPage());
}

void MainWindow::setCentral(QWidget *widget)
{
    // The previous central widget is deleted later, so a slot of it that is still
    // on the stack (a Close button) returns safely.
    setCentralWidget(widget);
    // A maximized window keeps its size; otherwise the window takes the size the new widget asks
    // for.
    if (!isMaximized())
        resize(widget->sizeHint());
}

// page must be set before this is called. The frame is drawn first, then the device is read, then
// the actions are set from what the page reports.
void MainWindow::showLivePage(LinkKind kind)
{
    // Tells after each blocking step whether the page was deleted or replaced meanwhile; if so,
    // the method stops without touching it or the actions.
    QPointer<OrqObject> shown = page;
    auto *frame = new WdgOrq(this);
    frame->setOrq(shown, kind);
    // Lets the frame ask whether an operation is running. A refusal also puts the refused word in
    // the status bar, as for the menu actions.
    frame->setGate([this] { return admits(); });
    setCentral(frame);
    installStatusBar(shown->statusBar());
    // The tick searches USB and serial but not BLE, so a closed BLE page stays closed, whereas a
    // wired device still plugged in could be opened again by the next tick.
    if (kind == LinkKindBle)
        connect(frame, &WdgOrq::close, this, &MainWindow::_onWdgClose);
    // Draw the frame before the read blocks.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents
                                    | QEventLoop::ExcludeSocketNotifiers);
    if (!shown || shown != page)
        return;
    shown->reload();
    if (!shown || shown != page)
        return;
    updateActions(true);
}

// Same order as showLivePage(), with the content taken from a file, or from the defaults when the
// path is empty. The frame's save and reload signals run the same slots as the menu.
void MainWindow::showOfflinePage(const QString &file)
{
    QPointer<OrqObject> shown = page;
    auto *frame = new WdgOrqVirtual(this);
    frame->setOrq(shown);
    setCentral(frame);
    connect(frame, &WdgOrqVirtual::close, this, &MainWindow::_onWdgClose);
    connect(frame, &WdgOrqVirtual::save, this, &MainWindow::on_actionSave_triggered);
    connect(frame, &WdgOrqVirtual::reload, this, &MainWindow::on_actionReload_triggered);
    installStatusBar(shown->statusBar());
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents
                                    | QEventLoop::ExcludeSocketNotifiers);
    if (!shown || shown != page)
        return;
    if (file.isEmpty()) {
        // No path means a model picked on the start page. currentFile stays empty after
        // releasePage(), so the first Save asks for a name.
        shown->loadDefaultConfig();
    } else {
        QFile opened(file);
        // Only a file that loaded becomes the current and a recent file.
        if (shown->loadFromFile(&opened, false) > 0 && shown == page)
            addRecentFile(file);
    }
    if (!shown || shown != page)
        return;
    updateActions(true);
}

void MainWindow::deletePage(QPointer<OrqObject> &which)
{
    OrqObject *doomed = which.data();
    // Cleared before the object goes: from here the window has no such page, though the object
    // lives until the event loop deletes it. This is why callers compare their own QPointer with
    // page and do not just test it for null.
    which = nullptr;
    if (!doomed)
        return;
    // An operation of the page may still be on the stack under a nested event loop:
    // the page goes when control is back in the loop that released it.
    doomed->stopPoll();
    doomed->hide();
    doomed->deleteLater();
}

void MainWindow::dropDeadWaitingPage()
{
    // Its device may have left while it waited (under the question, say).
    if (pendingPage && pendingPage != page && !pendingPage->isLinkOk())
        deletePage(pendingPage);
}

// Brings the window back to the state without a page. The central widget is left to the caller,
// which replaces it before or after.
void MainWindow::releasePage()
{
    // Where both name one object, the waiting pointer must go too, or the next tick would take the
    // doomed page for a newly found device.
    if (pendingPage == page)
        pendingPage = nullptr;
    deletePage(page);
    installStatusBar(nullptr);
    updateActions(false);
    currentFile.clear();
    // Also restarts the timer after the updater or the automatic configuration had stopped it. A
    // caller that wants it stopped has to stop it after this call.
    pollTimer.start(factories.pollIntervalMs);
}

void MainWindow::_onWdgClose()
{
    runCommand(Needs::Nothing, [this] { closeToStartPage(); });
}

void MainWindow::closeToStartPage()
{
    // The page's frame leaves the centre before the page itself is released.
    showStartPage();
    releasePage();
}

bool MainWindow::operationRunning() const
{
    // A page, tool or view deleted under its own operation would be returned to from
    // a nested event loop after it went.
    return busy > 0 || (page && page->isBusy()) || (pendingPage && pendingPage->isBusy())
        || (updater && updater->isRunning()) || (autoCfg && autoCfg->isRunning())
        || (oldWindow && oldWindow->isBusy());
}

// Stricter than operationRunning(): an open modal box holds the ticks even when no operation is
// counted.
bool MainWindow::pollMustWait() const
{
    // One device exchange at a time: an operation of the window or of a page, or a
    // modal box, is under way.
    return operationRunning() || QApplication::activeModalWidget() != nullptr;
}

// Holds a Busy for as long as the gate lives, so a second command from a nested event loop is
// refused until the first returns. When the window does not admit the command, m_busy stays empty
// and the caller gives up.
MainWindow::Gate::Gate(MainWindow *window)
{
    if (window->admits())
        m_busy.reset(new Busy(window));
}

// Runs work with the gate held, after checking what it needs. The gate comes first, so page cannot
// be changed by another command between the test and the start of work, and work for Page or
// PageOrNothing may use page without a null test at its start.
void MainWindow::runCommand(Needs needs, const std::function<void()> &work)
{
    const Gate command(this);
    if (!command)
        return;
    const bool needsPage = needs == Needs::Page || needs == Needs::PageOrNothing;
    if (needsPage && !page) {
        // A Page action was still enabled although its page is gone, so the actions are brought up
        // to date. PageOrNothing commands simply do nothing.
        if (needs == Needs::Page)
            updateActions(false);
        return;
    }
    // Drops a pick from the start page that arrives after a device page has opened.
    if (needs == Needs::NoPage && page)
        return;
    work();
}

// Has a side effect: a refusal is also shown to the user. Use operationRunning() for a silent
// test.
bool MainWindow::admits()
{
    if (!operationRunning())
        return true;
    sayRefused();
    return false;
}

void MainWindow::sayRefused()
{
    QStatusBar *bar = shownBar;
    if (!bar) {
        // The start page and the tools have no bar: one shows the word while it lasts.
        bar = new QStatusBar(this);
        installStatusBar(bar);
        // The temporary bar leaves when its message ends. The comparison with shownBar keeps it
        // from removing a page's bar that was installed in the meantime.
        connect(bar, &QStatusBar::messageChanged, this, [this, bar](const QString &text) {
            if (text.isEmpty() && shownBar == bar)
                installStatusBar(nullptr);
        });
    }
    bar->showMessage(OrqObject::refusedWord(), StatusMs);
}

// shownBar is kept apart because QMainWindow::statusBar() creates a bar when there is none, so
// asking the window would itself make one appear.
void MainWindow::installStatusBar(QStatusBar *bar)
{
    shownBar = bar;
    setStatusBar(bar);
}

// One tick of the device search. Unless the old window holds a device, it first looks after the
// current page, and without a page it tries USB HID and then serial. The old generation gets its
// turn when neither a page nor a new device is there.
void MainWindow::on_orqManager()
{
    if (pollMustWait())
        return;
    // A page's own request may have sent the rest meanwhile.
    endOnceRestSent();
    // Counts for the whole tick, the question below included, so commands and further ticks from a
    // nested event loop are turned away.
    Busy tick(this);
    // One look at the system's device reports serves the whole tick.
    const DeviceWatch::Round round;

    if (!(oldWindow && oldWindow->isConnected())) {
        if (page) {
            if (page->isOffline()) {
                if (!pendingPage) {
                    bool flag = false;
                    pendingPage = factories.usbHid(this, &flag);
                    if (pendingPage) {
                        // pendingPage is set before asking, so the question comes once.
                        const auto answer = QMessageBox::question(
                            this, tr("ORQ connected"),
                            tr("Do you want load a ORQ and lose the last modification ?"),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
                        if (answer == QMessageBox::Yes) {
                            // pendingPage is another object than the offline page here, so
                            // releasePage() leaves it alone. The next tick finds no page, skips
                            // the search and shows the waiting one live.
                            closeToStartPage();
                            return;
                        }
                    }
                } else if (!pendingPage->isLinkOk()) {
                    // After a No the device's page waits unused and suppresses the question. Once
                    // its link is gone it is dropped, and the next device found is asked about
                    // again.
                    deletePage(pendingPage);
                }
            } else if (!page->isLinkOk()) {
                qCDebug(lcShell) << "link lost, closing the page";
                closeToStartPage();
            }
        }
        if (page)
            return;

        // A page kept waiting by the question above came from the USB HID search, so that is the
        // starting kind; a find on the serial side changes it.
        LinkKind kind = LinkKindUsbHid;
        dropDeadWaitingPage();
        if (!pendingPage) {
            bool flag = false;
            pendingPage = factories.usbHid(this, &flag);
            if (!pendingPage) {
                pendingPage = factories.serial(this, &flag);
                kind = LinkKindUsbSerial;
            }
        }
        // pendingPage keeps its value, so both now name the same object until releasePage().
        page = pendingPage;
        if (page) {
            qCDebug(lcShell) << "device found:" << page->fullName();
            showLivePage(kind);
            return;
        }
    }

    if (!oldWindow) {
        // The old window is built when one of its devices is first seen, so without one a tick
        // ends here.
        if (!MainWindowOld::devicePlugged())
            return;
        oldWindow = new MainWindowOld(this);
        oldWindow->hide();
    }
    oldWindow->Connexion();
    // Connexion() may have sent the rest of a request, and an end of the program may be waiting
    // for that.
    endOnceRestSent();
    if (!oldWindow)
        return;
    if (oldWindow->isConnected()) {
        // Already in the centre since an earlier tick: installing it again would resize the window
        // on every tick.
        if (centralWidget() == oldWindow)
            return;
        installStatusBar(oldWindow->statusBar());
        // The old window keeps it hidden until it is installed.
        if (QStatusBar *bar = oldWindow->statusBar())
            bar->show();
        oldWindow->show();
        setCentral(oldWindow);
        updateActions(false);
    } else {
        if (centralWidget() != oldWindow)
            return;
        MainWindowOld *gone = oldWindow;
        // Cleared before the start page is shown, so the calls below no longer see the old window.
        // setCentralWidget() also deletes it later as the former central widget; a second
        // deleteLater() has no further effect.
        oldWindow = nullptr;
        gone->deleteLater();
        showStartPage();
        installStatusBar(nullptr);
        updateActions(false);
    }
}

// ---------------------------------------------------------------------------
// Bluetooth LE picks and the firmware updater

void MainWindow::_onOrqBlePicked(const QString &address)
{
    runCommand(Needs::NoPage, [this, address] { openBlePick(address); });
}

// Three outcomes: a page is shown live, a failed link brings back a fresh start page, and a link
// that worked but gave no page opens the updater on that address.
void MainWindow::openBlePick(const QString &address)
{
    bool linkFailed = false;
    dropDeadWaitingPage();
    if (!pendingPage)
        pendingPage = factories.ble(address, &linkFailed, this);
    page = pendingPage;
    if (page) {
        bleAddress = address;
        showLivePage(LinkKindBle);
        return;
    }
    if (linkFailed) {
        setCentralWidget(buildStartPage());
        adjustSize();
        return;
    }
    // Connected but never identified: the device sits in its bootloader.
    openUpdaterOnLink(address);
}

void MainWindow::_onNebBlePicked(const QString &address)
{
    runCommand(Needs::Nothing, [this, address] { openUpdaterOnLink(address); });
}

void MainWindow::openUpdaterOnLink(const QString &address)
{
    Comm *link = factories.bleLink(address);
    bleAddress = address;
    // A placeholder, so that closing the updater releases it like any page.
    page = new OrqObject(0, 0, quint32(-1), 0);
    // The updater receives a pointer to the member, not a copy, so bleAddress is set before this
    // line.
    updater = new WdgDeviceUpdater(link, &bleAddress, this);
    // With the timer stopped, no tick tests the placeholder's link or searches for other devices
    // under the updater. Closing the updater reaches releasePage(), which starts it again.
    pollTimer.stop();
    setCentral(updater);
    connect(updater, &WdgDeviceUpdater::close, this, &MainWindow::_onWdgClose);
}

// The shortcut works without a page too; PageOrNothing then makes it do nothing.
void MainWindow::on_actionUpdater_triggered()
{
    runCommand(Needs::PageOrNothing, [this] { handPageToUpdater(); });
}

// Moves the link from the page to the updater. The updater takes the link, types and revisions
// while the page still exists, the page then gives up ownership, and only after that is it
// released; otherwise its deletion could take the link along.
void MainWindow::handPageToUpdater()
{
    QPointer<OrqObject> current = page;
    current->prepareUpdate();
    // prepareUpdate() can end with the page gone or replaced; then there is no link to hand over.
    if (!current || current != page)
        return;
    updater = new WdgDeviceUpdater(current->comm(), quint32(current->orqType()),
                                   quint32(current->orqSubType()), quint32(current->orqRev()),
                                   quint32(current->nebType()), current->nebRev(),
                                   quint32(current->nebBleType()), current->nebBleRev(),
                                   &bleAddress, this);
    current->stopPoll();
    // The updater owns the link from now on.
    current->setOwnsComm(false);
    releasePage();
    // releasePage() has just started the timer again, so the stop has to follow it.
    pollTimer.stop();
    setCentral(updater);
    connect(updater, &WdgDeviceUpdater::close, this, &MainWindow::_onWdgClose);
}

// ---------------------------------------------------------------------------
// Actions

void MainWindow::updateActions(bool pageOpen)
{
    const bool oldConnected = oldWindow && oldWindow->isConnected();
    ui->actionSave->setEnabled(pageOpen);
    ui->actionSave_as->setEnabled(pageOpen);
    ui->actionOpen->setEnabled(!oldConnected);
    ui->actionRecent_Files->setEnabled(!oldConnected);
    ui->actionAuto_Conf->setEnabled(!oldConnected);
    // Default, Reload and Apply in the menu are for a connected device. An offline page reloads
    // through the signal of its own frame.
    const bool live = pageOpen && page && !page->isOffline();
    ui->actionDefault->setEnabled(live);
    ui->actionReload->setEnabled(live);
    ui->actionApply->setEnabled(live);
    ui->actionImport_frames->setEnabled(pageOpen);
    ui->actionExport_frames->setEnabled(pageOpen);
    // Both start disabled and are turned on by the page's answers below, so an early return leaves
    // the Updater off.
    ui->actionNebTerminal->setEnabled(false);
    ui->actionUpdater->setEnabled(false);
    if (!pageOpen || !page)
        return;

    // The page is tested again after each question, since it may be deleted while it answers.
    QPointer<OrqObject> current = page;
    const int orqBl = current->orqBootloader();
    if (!current)
        return;
    const int nebBl = current->nebBootloader();
    if (!current)
        return;
    const int nebBleBl = current->nebBleBootloader();
    if (!current)
        return;
    const bool uart = current->uartCommandsAvailable();
    if (!current || current != page)
        return;
    ui->actionNebTerminal->setEnabled(uart);

    // With all three at -1 the Updater stays off. Over BLE one other value is enough; over USB the
    // first must differ from -1 and the model be 30 or 33. For example, -1, 2, -1 enables it over
    // BLE but not over USB.
    if (orqBl == -1 && nebBl == -1 && nebBleBl == -1)
        return;
    const quint8 linkType = current->comm() ? current->comm()->linkType() : 0;
    if (linkType == Comm::LinkBle) {
        ui->actionUpdater->setEnabled(true);
        return;
    }
    if (orqBl == -1)
        return;
    const int model = current->orqType();
    ui->actionUpdater->setEnabled((model == 33 || model == 30) && linkType == Comm::LinkUsb);
}

void MainWindow::updateRecentFilesMenu(const QStringList &paths)
{
    if (!recentFilesMenu) {
        recentFilesMenu = new QMenu(this);
        ui->actionRecent_Files->setMenu(recentFilesMenu);
    }
    // The menu owns its entries, so clear() deletes them, possibly including the one whose click
    // led here.
    recentFilesMenu->clear();
    for (const QString &path : paths) {
        QAction *entry = recentFilesMenu->addAction(path);
        connect(entry, &QAction::triggered, this, &MainWindow::_onActionRecentFilesTriggered);
    }
}

void MainWindow::on_actionQuit_triggered()
{
    // Ending the program would cut what runs: a write half-done, a device left in its
    // bootloader without an image.
    if (!admits() || !mayEnd(Ending::Quit))
        return;
    // Any code but RestartCode ends AppStartup::loop(), so the program does not start a new pass.
    QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing the last window ends the program, as Quit does.
    if (!admits() || !mayEnd(Ending::Close)) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool MainWindow::restWaits() const
{
    return oldWindow && oldWindow->requestCut();
}

// Returns true when the program may end now. On Wait it returns false and remembers how the end
// was asked for; endOnceRestSent() then repeats that request once the rest has gone.
bool MainWindow::mayEnd(Ending how)
{
    // The device holds the first reports of a request and takes the next ones as
    // its rest: the next start's first request would complete it.
    if (!restWaits())
        return true;
    QMessageBox box(QMessageBox::Warning, tr("Request not complete"),
                    tr("The device still waits for the rest of the last request. If the program ends now, "
                       "the device may store a mix of that request and the next one."),
                    QMessageBox::NoButton, this);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(tr("Wait: the rest goes as soon as the device takes it, then the program ends."));
    QPushButton *wait = box.addButton(tr("Wait"), QMessageBox::AcceptRole);
    box.addButton(tr("Quit anyway"), QMessageBox::DestructiveRole);
    box.setDefaultButton(wait);
    // Escape or closing the box counts as Wait, so the program ends now only on an explicit Quit
    // anyway.
    box.setEscapeButton(wait);
    {
        // Holds ticks and commands while the box is open, and is released before the answer is
        // acted on.
        const Busy asking(this);
        box.exec();
    }
    if (box.clickedButton() != wait) {
        // Also forgets an earlier Wait, so no second end is triggered later.
        endingAfterRest = Ending::None;
        return true;
    }
    endingAfterRest = how;
    if (QStatusBar *bar = shownBar)
        bar->showMessage(tr("The program ends once the device has taken the rest of the last request."));
    return false;
}

void MainWindow::endOnceRestSent()
{
    if (endingAfterRest == Ending::None || restWaits())
        return;
    const Ending how = endingAfterRest;
    endingAfterRest = Ending::None;
    // Out of the tick that saw the rest go: the tick itself counts as running.
    QTimer::singleShot(0, this, [this, how] {
        // Another operation or a box may have started before the timer fired. The request is put
        // back so that it is not lost.
        if (pollMustWait()) {
            // The next tick tries again.
            endingAfterRest = how;
            return;
        }
        // Both ways ask admits() and mayEnd() again, so a request cut short in the meantime brings
        // the question back.
        if (how == Ending::Quit)
            on_actionQuit_triggered();
        else
            close();
    });
}

void MainWindow::on_actionNebTerminal_triggered()
{
    runCommand(Needs::PageOrNothing, [this] { page->openUartTerminal(); });
}

void MainWindow::on_actionAuto_Conf_triggered()
{
    runCommand(Needs::Nothing, [this] {
        closeToStartPage();
        // Has to follow closeToStartPage(), whose releasePage() starts the timer. No tick then
        // looks for devices while the automatic configuration is shown; closing it starts the
        // timer again.
        pollTimer.stop();
        autoCfg = new wdgAutoCfg(this);
        setCentral(autoCfg);
        connect(autoCfg, &wdgAutoCfg::close, this, &MainWindow::_onWdgClose);
    });
}

void MainWindow::on_actionSave_triggered()
{
    runCommand(Needs::Page, [this] {
        if (currentFile.isEmpty())
            saveAs();
        else
            saveTo(currentFile);
    });
}

void MainWindow::on_actionSave_as_triggered()
{
    runCommand(Needs::Page, [this] { saveAs(); });
}

void MainWindow::saveAs()
{
    // An empty path, as from a cancelled choice, saves nothing and leaves currentFile as it was.
    const QString path = chooseFile(true);
    if (!path.isEmpty())
        saveTo(path);
}

void MainWindow::on_actionOpen_triggered()
{
    runCommand(Needs::Nothing, [this] { loadFile(chooseFile(false)); });
}

void MainWindow::on_actionDefault_triggered()
{
    runCommand(Needs::Page, [this] { page->restoreDefaults(); });
}

void MainWindow::on_actionReload_triggered()
{
    runCommand(Needs::Page, [this] { reloadPage(); });
}

// A live page reads its device again and an offline page its current file. An offline page without
// a file offers the default configuration.
void MainWindow::reloadPage()
{
    QPointer<OrqObject> current = page;
    if (!current->isOffline()) {
        current->reload();
        return;
    }
    if (!currentFile.isEmpty()) {
        QFile file(currentFile);
        current->loadFromFile(&file, false);
        return;
    }
    QMessageBox box(QMessageBox::Information, tr("No file !"), tr("No file to reload !"),
                    QMessageBox::Yes | QMessageBox::No);
    box.setInformativeText(tr("Reload default ?"));
    box.setDefaultButton(QMessageBox::Yes);
    // The box runs its own event loop, so the page is tested again before it is used.
    if (box.exec() != QMessageBox::Yes || !current)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents
                                    | QEventLoop::ExcludeSocketNotifiers);
    if (current)
        current->loadDefaultConfig();
}

void MainWindow::on_actionApply_triggered()
{
    runCommand(Needs::Page, [this] { page->apply(); });
}

void MainWindow::_onActionRecentFilesTriggered()
{
    // The entry's text is exactly its path.
    auto *entry = qobject_cast<QAction *>(sender());
    // text() gives the path as a copy, which loadFile() needs: adding to the recent files rebuilds
    // the menu and deletes this entry while its path is still in use.
    runCommand(Needs::Nothing, [this, entry] {
        if (entry)
            loadFile(entry->text());
    });
}

void MainWindow::on_actionImport_frames_triggered()
{
    runCommand(Needs::Page, [this] { page->importFrames(); });
}

void MainWindow::on_actionExport_frames_triggered()
{
    runCommand(Needs::Page, [this] { page->makeFrames(); });
}

void MainWindow::_onOrqPicked(int orqType, int orqSubType, int orqRev, int nebType)
{
    runCommand(Needs::NoPage, [this, orqType, orqSubType, orqRev, nebType] {
        page = factories.offline(this, quint32(orqType), quint32(orqSubType),
                                 quint32(orqRev), quint32(nebType));
        // A factory that knows no page for the model returns null; the start page then stays.
        if (page)
            showOfflinePage();
    });
}

// ---------------------------------------------------------------------------
// Configuration files

QString MainWindow::chooseFile(bool save)
{
    const QString family = QStringLiteral("ORQ");
    const QString filter = tr("%1 config file (*.oqf);;All Files (*)").arg(family);
    if (save)
        return FileChooser::saveFileName(this, tr("Save %1 config").arg(family),
                                         QStringLiteral("untitled.oqf"), filter);
    return FileChooser::openFileName(this, tr("Open %1 config").arg(family), QString(), filter);
}

// The header is read first in either case. Without a page its model decides which offline page is
// built; with one, the file is loaded into that page, whether live or offline.
void MainWindow::loadFile(const QString &path)
{
    if (path.isEmpty())
        return;
    // A file that could not be read or loaded leaves the recent files but does not change
    // the current file: the header reader and the page report the problem themselves.
    quint32 orqType = 0;
    quint32 orqSubType = 0;
    quint32 orqRev = 0;
    quint32 nebType = 0;
    qint32 nebRev = -1;
    QString name;
    QFile header(path);
    if (OrqObject::readFileHeader(&header, &name, &orqType, &orqSubType, &orqRev, &nebType,
                                  &nebRev)
        < 0) {
        removeRecentFile(path);
        return;
    }

    if (!page) {
        page = factories.offline(this, orqType, orqSubType, orqRev, nebType);
        if (!page) {
            qCDebug(lcShell) << "no page for the model of" << path << name;
            QMessageBox box(QMessageBox::Information, tr("Failed to load file !"),
                            tr("The file '") + path + QStringLiteral("' ")
                                + tr("was be to open but it is probably corrupted.")
                                + QLatin1Char('\n') + tr("It is not possible to load this file !")
                                + QLatin1Char('\n'),
                            QMessageBox::Ok, this);
            // The path is part of the message: as plain text, a < in it is not read as markup.
            box.setTextFormat(Qt::PlainText);
            box.setDefaultButton(QMessageBox::Ok);
            box.exec();
            removeRecentFile(path);
            return;
        }
        showOfflinePage(path);
        return;
    }

    QPointer<OrqObject> current = page;
    QFile file(path);
    // 0: a file of another model or radio module that was not loaded.
    const int loaded = current->loadFromFile(&file, false);
    // Above 0 the file becomes the current and a recent one, 0 leaves both as they are, and below
    // 0 takes it off the list.
    if (loaded > 0 && current == page)
        addRecentFile(path);
    else if (loaded < 0)
        removeRecentFile(path);
}

void MainWindow::saveTo(const QString &path)
{
    QPointer<OrqObject> current = page;
    if (!current)
        return;
    QFile file(path);
    // Here 0 means success, unlike loadFromFile(), where it means not loaded. The page is tested
    // after the call because it may have gone while saving; currentFile then must not name this
    // path.
    if (current->saveToFile(&file) == 0 && current && current == page)
        addRecentFile(path);
}

void MainWindow::addRecentFile(const QString &path)
{
    QStringList files = settings.value(QStringLiteral("RecentFiles")).toStringList();
    files.prepend(path);
    // Keeps the first occurrence, so a known path moves to the front: a, b, c with c added becomes
    // c, a, b, c and then c, a, b.
    files.removeDuplicates();
    while (files.size() > MaxRecentFiles)
        files.removeLast();
    storeRecentFiles(files);
    // The recent files and the current file change together here, so call this only for a file
    // that belongs to the page being shown.
    currentFile = path;
}

void MainWindow::removeRecentFile(const QString &path)
{
    QStringList files = settings.value(QStringLiteral("RecentFiles")).toStringList();
    if (files.removeOne(path))
        storeRecentFiles(files);
}

void MainWindow::storeRecentFiles(const QStringList &files)
{
    settings.setValue(QStringLiteral("RecentFiles"), files);
    updateRecentFilesMenu(files);
}

// ---------------------------------------------------------------------------
// Program update check

void MainWindow::on_actionCheck_for_updates_triggered()
{
    // Its box would open inside what runs, and hold it until closed.
    if (!admits())
        return;
    dlgUpdateChecker *check = checker();
    check->setUserCheck(true);
    check->checkForUpdates();
}

// Shows the box for an available update in any case, and for a result without one only if the user
// asked.
void MainWindow::_checkingUpdateFinished()
{
    if (operationRunning()) {
        // The box waits until what runs has ended: shown inside it, it would hold it.
        QTimer::singleShot(factories.pollIntervalMs, this, &MainWindow::_checkingUpdateFinished);
        return;
    }
    if (updateChecker->updateAvailable()) {
        updateChecker->exec();
    } else if (updateChecker->userCheck()) {
        // Cleared before the box opens, so that a later unasked result without an update stays
        // silent.
        updateChecker->setUserCheck(false);
        updateChecker->exec();
    }
}

// ---------------------------------------------------------------------------
// Languages and About box

void MainWindow::createLanguageMenu()
{
    languageGroup = new QActionGroup(ui->menuLanguage);
    languageGroup->setExclusive(true);
    connect(languageGroup, &QActionGroup::triggered, this, &MainWindow::slotLanguageChanged);

    // English is added by hand, ahead of the entries made from the catalogues found in the
    // resources.
    addLanguageAction(QStringLiteral("en"), languageGroup);
    const QStringList catalogues = QDir(QStringLiteral(":/translations"))
                                       .entryList({QStringLiteral("orq_cfg_*.qm")}, QDir::Files,
                                                  QDir::Name);
    for (QString code : catalogues) {
        // Cuts the code out of the file name: orq_cfg_fr.qm becomes orq_cfg_fr, and removing up to
        // the last underscore leaves fr.
        code.truncate(code.lastIndexOf(QLatin1Char('.')));
        code.remove(0, code.lastIndexOf(QLatin1Char('_')) + 1);
        addLanguageAction(code, languageGroup);
    }
}

void MainWindow::addLanguageAction(const QString &code, QActionGroup *group)
{
    const QIcon icon(QStringLiteral("%1/%2.png").arg(QStringLiteral(":/MainWindow/img/lang"), code));
    auto *action = new QAction(icon, QLocale::languageToString(QLocale(code).language()), this);
    action->setCheckable(true);
    // The code travels with the action: checkCurrentLanguage() and slotLanguageChanged() read it
    // from here, not from the shown language name.
    action->setData(code);
    ui->menuLanguage->addAction(action);
    group->addAction(action);
}

// setChecked() does not emit triggered(), so marking the entry does not start a language change.
// It also puts the mark back after a refused choice.
void MainWindow::checkCurrentLanguage()
{
    for (QAction *action : ui->menuLanguage->actions()) {
        if (!action->isSeparator() && action->data().toString() == currentLanguage)
            action->setChecked(true);
    }
}

void MainWindow::loadLanguage(const QString &code)
{
    currentLanguage = code;
    QLocale::setDefault(QLocale(code));
    switchTranslator(appTranslator, QStringLiteral(":/translations/orq_cfg_%1.qm").arg(code));
    // Qt's own buttons and dialogs: its base catalogue is all of Qt the tool shows.
    switchTranslator(qtTranslator,
                     QLibraryInfo::location(QLibraryInfo::TranslationsPath)
                         + QStringLiteral("/qtbase_%1.qm").arg(code));
}

void MainWindow::switchTranslator(QTranslator &translator, const QString &file)
{
    // Taken out before loading, so a file that fails to load leaves no translator installed and
    // the texts fall back to those in the source. Installing one makes Qt send LanguageChange,
    // which changeEvent() answers.
    QCoreApplication::removeTranslator(&translator);
    if (translator.load(file))
        QCoreApplication::installTranslator(&translator);
}

void MainWindow::slotLanguageChanged(QAction *action)
{
    if (!action)
        return;
    const QString code = action->data().toString();
    if (code == currentLanguage)
        return;
    // Its restart would end the program under what runs.
    const Gate command(this);
    if (!command) {
        // The click has already moved the mark in the menu; it goes back to the language in force.
        checkCurrentLanguage();
        return;
    }
    // The restart would end the program while the device waits for the rest of a
    // request, and the next pass's first request would complete it.
    if (restWaits()) {
        sayRefused();
        checkCurrentLanguage();
        return;
    }
    // Stored before the question, so after a No the choice takes effect at the next start.
    // currentLanguage moves as well, so picking the former language again counts as a change and
    // is stored too.
    currentLanguage = code;
    settings.setValue(QStringLiteral("Language"), code);
    const auto answer = QMessageBox::question(
        this, tr("Language update"),
        tr("To update the translation, it is necessary to restart the application.\nRestart now?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    // This code makes AppStartup::loop() run another pass, whose new window reads the stored
    // language.
    if (answer == QMessageBox::Yes)
        QCoreApplication::exit(AppStartup::RestartCode);
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event) {
        if (event->type() == QEvent::LocaleChange) {
            QString name = QLocale::system().name();
            // Keeps the part before the last underscore: fr_FR gives fr.
            const int cut = name.lastIndexOf(QLatin1Char('_'));
            name = cut < 0 ? QString() : name.left(cut);
            loadLanguage(name);
        } else if (event->type() == QEvent::LanguageChange) {
            ui->retranslateUi(this);
        }
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::on_actionAbout_triggered()
{
    // Its box would open inside what runs, and hold it until closed.
    if (!admits())
        return;
    const QString name = QCoreApplication::applicationName();
    const QString domain = QCoreApplication::organizationDomain();
    const QString support = QStringLiteral("support@example.invalid");
    const QString range = QStringLiteral("https://www.example.invalid/orq");
    const QString licence = QStringLiteral("https://www.gnu.org/licenses/lgpl-3.0.html");

    QString text;
    text += QStringLiteral("<h3>") + name + QLatin1Char(' ')
        + QCoreApplication::applicationVersion() + QStringLiteral(" </h3><p>");
    // The single arg() call fills both places of %1, the link's target and its visible text, with
    // the domain set in AppStartup::setIdentity().
    text += name + QObject::tr(" is a tool to setup your ORQ device. Please visit our website on ")
        + QStringLiteral("<a href=\"https://%1\">%1").arg(domain) + QStringLiteral("</a>");
    // arg() replaces the lowest-numbered marker, %1, and leaves the %20 escapes of the mail
    // subject alone. A second arg() on this string would replace them.
    text += QObject::tr(". You can contact the ") + QCoreApplication::organizationName()
        + QObject::tr(" support at ")
        + QStringLiteral("<a href=\"mailto:%1?subject=Help%20about%20ORQ%20(from%20ORQ%20configurator)\">%1</a>")
              .arg(support);
    text += QObject::tr(". To get more information about your device, please download the "
                        "documentation from ")
        + QStringLiteral("<a href=\"%1\">Gamme ORQ Velto Orbiq\u00AE</a>").arg(range)
        + QStringLiteral(".<br/></p>");
    // __DATE__ is the day this source was compiled, so a build that does not recompile it keeps
    // showing the earlier date.
    text += QObject::tr("<h4>Release information : </h4><p>")
        + QObject::tr("Old ORQ generation supported<br/>") + QObject::tr("Build date: ")
        + QStringLiteral(__DATE__) + QStringLiteral("<br/>")
        + QStringLiteral("\u00A9 VELTO Radiocommunications") + QStringLiteral("<br/>");
    text += QObject::tr("ORQ Configurator uses the following librairies under ")
        + QStringLiteral("<a href=\"%1\">LGPL-3.0-or-later licence</a>").arg(licence)
        + QLatin1Char(':');
    text += QStringLiteral("<blockquote>Qt5 Core<br/>Qt5 Gui<br/>Qt5 Widgets<br/>Qt5 SerialPort<br/>"
                           "Qt5 Bluetooth<br/>Qt5 Network<br/>Qt5 Svg<br/></blockquote></p>");

    QMessageBox::about(this, QObject::tr("About ") + name, text);
}
