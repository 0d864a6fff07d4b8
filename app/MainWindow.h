#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QMainWindow>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <memory>

#include "catalogue/LinkKind.h"

class Comm;
class MainWindowOld;
class OrqObject;
class QAction;
class QActionGroup;
class QMenu;
class QStatusBar;
class WdgDeviceUpdater;
class WdgMain;
class dlgUpdateChecker;
class wdgAutoCfg;

namespace Ui {
class MainWindow;
}

// The tool's single top-level window. Its 500 ms poll finds devices, frames their
// pages and notices when they leave; its central widget is the start page, a page
// frame, the firmware updater, the auto-configuration tool or the old-generation window.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Where pages and links come from; tests put the device emulator behind them.
    struct Factories
    {
        std::function<OrqObject *(QWidget *parent, bool *flag)> usbHid;
        std::function<OrqObject *(QWidget *parent, bool *flag)> serial;
        std::function<OrqObject *(const QString &address, bool *flag, QWidget *parent)> ble;
        std::function<OrqObject *(QWidget *parent, quint32 orqType, quint32 orqSubType,
                                  quint32 orqRev, quint32 nebType)>
            offline;
        // A Bluetooth LE link to the address, not yet opened.
        std::function<Comm *(const QString &address)> bleLink;
        // Address of the program update description (the build's choice by default);
        // empty: no update check.
        QString updateUrl;
        // The device poll's period (tests shorten it).
        int pollIntervalMs = PollIntervalMs;

        Factories();
    };

    static constexpr int PollIntervalMs = 500;
    static constexpr int MaxRecentFiles = 10;
    static constexpr int StatusMs = 3000;

    explicit MainWindow(QWidget *parent = nullptr, const Factories &factories = Factories());
    ~MainWindow() override;

    OrqObject *currentPage() const;
    OrqObject *waitingPage() const;
    MainWindowOld *oldGenerationWindow() const;
    bool isPolling() const { return pollTimer.isActive(); }
    QString language() const { return currentLanguage; }

    QString currentFileName() const { return currentFile; }

public slots:
    void slotLanguageChanged(QAction *action);
    void _onWdgClose();
    void on_actionAbout_triggered();
    void on_actionQuit_triggered();
    void on_orqManager();
    void on_actionNebTerminal_triggered();
    void on_actionUpdater_triggered();
    void on_actionAuto_Conf_triggered();
    void on_actionSave_triggered();
    void on_actionSave_as_triggered();
    void on_actionOpen_triggered();
    void on_actionDefault_triggered();
    void on_actionReload_triggered();
    void on_actionApply_triggered();
    void _onActionRecentFilesTriggered();
    void on_actionImport_frames_triggered();
    void on_actionExport_frames_triggered();
    void _onOrqPicked(int orqType, int orqSubType, int orqRev, int nebType);
    void _onOrqBlePicked(const QString &address);
    void _onNebBlePicked(const QString &address);
    void on_actionCheck_for_updates_triggered();
    void _checkingUpdateFinished();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Counts what runs device exchanges or modal boxes for the window (a poll tick,
    // a pick, a command); the poll skips its tick meanwhile.
    class Busy
    {
    public:
        explicit Busy(MainWindow *window) : m_window(window) { ++m_window->busy; }
        ~Busy()
        {
            if (m_window)
                --m_window->busy;
        }
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;

    private:
        QPointer<MainWindow> m_window;
    };

    // The one gate of every command that would replace the central widget, start a
    // pick, load, import or save into the page, end the program (Quit, closing the
    // window, a language's restart) or open a Help box in its nested event loop:
    // while anything runs (a pick, a connection, a command, a firmware job, a batch
    // run, an operation of a page of either generation) the command is refused with a
    // word; otherwise it counts as running until it returns.
    class Gate
    {
    public:
        explicit Gate(MainWindow *window);
        Gate(const Gate &) = delete;
        Gate &operator=(const Gate &) = delete;
        explicit operator bool() const { return m_busy != nullptr; }

    private:
        std::unique_ptr<Busy> m_busy;
    };

    // What a command needs besides the gate.
    enum class Needs {
        Nothing,
        // The current page; without one the command only brings the actions up to date.
        Page,
        // The current page; without one the command does nothing.
        PageOrNothing,
        // No page open: a pick that would open one.
        NoPage,
    };
    // The one way in of the window's commands: refused with a word while something
    // runs, else the work runs when what it needs is there, counted as running.
    void runCommand(Needs needs, const std::function<void()> &work);

    void createLanguageMenu();
    void addLanguageAction(const QString &code, QActionGroup *group);
    void loadLanguage(const QString &code);
    // The Language menu's check on the language in use.
    void checkCurrentLanguage();
    void switchTranslator(QTranslator &translator, const QString &file);
    dlgUpdateChecker *checker();

    WdgMain *buildStartPage();
    void showStartPage();
    void showLivePage(LinkKind kind);
    // Shows the current offline page loaded from the file, or with the model's
    // default configuration when the path is empty.
    void showOfflinePage(const QString &file = QString());
    void setCentral(QWidget *widget);
    void releasePage();
    void deletePage(QPointer<OrqObject> &which);
    void dropDeadWaitingPage();
    void updateActions(bool pageOpen);
    void updateRecentFilesMenu(const QStringList &paths);
    bool pollMustWait() const;
    // Something runs now, in a nested event loop under which a command would arrive.
    bool operationRunning() const;
    // The gate's check for commands that run elsewhere (the frame's buttons): false,
    // with the word, while something runs.
    bool admits();
    void sayRefused();
    // How the user asked the program to end.
    enum class Ending { None, Close, Quit };
    // An old device still waits for the rest of a request the old window sent part of.
    bool restWaits() const;
    // Whether the program may end now: while a rest waits the user is asked, and
    // with "wait" the program ends `how` once the rest went out (false meanwhile).
    bool mayEnd(Ending how);
    // Ends the program as the user asked, once no rest waits any more.
    void endOnceRestSent();
    void installStatusBar(QStatusBar *bar);
    // Back to the start page: the central widget and the page go.
    void closeToStartPage();
    void openUpdaterOnLink(const QString &address);
    void openBlePick(const QString &address);
    void handPageToUpdater();

    // File commands.
    QString chooseFile(bool save);
    void saveAs();
    void reloadPage();
    void loadFile(const QString &path);
    void saveTo(const QString &path);
    void addRecentFile(const QString &path);
    // Drops a file that can no longer be opened; the current file stays.
    void removeRecentFile(const QString &path);
    void storeRecentFiles(const QStringList &files);

    QSettings settings;
    QString currentFile;
    Ui::MainWindow *ui;
    QTimer pollTimer;
    QTranslator appTranslator;
    QTranslator qtTranslator;
    QString currentLanguage;
    QPointer<MainWindowOld> oldWindow;
    // Guarded: a nested event loop may release a page under an operation's feet.
    QPointer<OrqObject> page;
    QPointer<OrqObject> pendingPage;
    QString bleAddress;
    QPointer<WdgDeviceUpdater> updater;
    QPointer<wdgAutoCfg> autoCfg;
    dlgUpdateChecker *updateChecker = nullptr;
    // The status bar shown now (a page's, the old window's or one for a word).
    QPointer<QStatusBar> shownBar;

    Factories factories;
    QActionGroup *languageGroup = nullptr;
    QMenu *recentFilesMenu = nullptr;
    int busy = 0;
    Ending endingAfterRest = Ending::None;
};

#endif
