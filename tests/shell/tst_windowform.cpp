/*
 * Checks the main window's form, its language switching, the About box and the update check
 * against a MainWindow built from the rig's factories. Stored settings drive the language cases: a
 * test writes the Language key, builds a window and reads its texts, or picks another language and
 * looks at the key and at the exit code of the event loop. That exit code is how a window asks for
 * a restart, so those cases run QApplication::exec() and post the pick into it. Replies to modal
 * boxes are given to ModalHelper before the action that raises them.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

#include "ShellRig.h"
#include "app/AppStartup.h"
#include "app/MainWindow.h"
#include "app/WdgPickOrq.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"

// The main window's form, its Language menu and restart, and the About box.
class TestWindowForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void actions_data();
    void actions();
    void menus_data();
    void menus();
    void window();
    void languageMenu();
    void currentLanguageAsksNothing();
    void otherLanguageNoStoresChoice();
    void otherLanguageYesRestarts();
    void storedLanguageTranslatesFromStart_data();
    void storedLanguageTranslatesFromStart();
    void catalogueFollowsLanguageAfterRestart();
    void qtButtonsFollowLanguage_data();
    void qtButtonsFollowLanguage();
    void aboutBox();
    void updateCheckOnRequestOnly();

private:
    SettingsSandbox *m_settings = nullptr;
    ShellRig *m_rig = nullptr;
};

// Flattens a menu into one string, object names in menu order with "-" for a separator, so a
// single comparison covers content, order and grouping. Object names are used because they do not
// change with the language.
static QString entries(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return out.join(QLatin1Char(' '));
}

// Finds the entry by the language code kept in the action's data, not by its visible text. Callers
// use the result without a check, so the code must be one the menu offers, "en" or "fr".
static QAction *languageAction(MainWindow &w, const QString &code)
{
    for (QAction *a : w.findChild<QMenu *>(QStringLiteral("menuLanguage"))->actions()) {
        if (a->data().toString() == code)
            return a;
    }
    return nullptr;
}

// Picks a language from the running event loop, as a user does; the loop's exit code,
// 99 when nothing ended it.
static int pickLanguageInLoop(MainWindow &w, const QString &code)
{
    // Posted rather than called, because QCoreApplication::exit() has no effect before the loop
    // runs. The captured references stay valid since exec() returns before this function does.
    QTimer::singleShot(0, &w, [&] { languageAction(w, code)->trigger(); });
    QTimer safety;
    safety.setSingleShot(true);
    // Without this limit a pick that asks for no restart would leave exec() running for ever; 99
    // then makes the caller's comparison fail.
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    safety.start(5000);
    const int exitCode = QApplication::exec();
    safety.stop();
    return exitCode;
}

void TestWindowForm::initTestCase()
{
    // A QSettings built without arguments finds its store by the organization and application
    // names, so these are set before a test touches the settings. The About box test also reads
    // the domain set here.
    AppStartup::setIdentity();
}

void TestWindowForm::init()
{
    m_settings = new SettingsSandbox;
    // The tests build their windows as locals, so a window is gone before cleanup() deletes the
    // rig whose factories it was given.
    m_rig = new ShellRig;
}

void TestWindowForm::cleanup()
{
    delete m_rig;
    delete m_settings;
    // Lets queued events and deferred deletions run out before the next case starts.
    QTest::qWait(20);
}

void TestWindowForm::actions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("icon");
    // The state in a new window with no page open: saving, reloading, applying and the frame
    // commands wait for a page, while opening a file, Auto Config and the update check are
    // available at once.
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("tooltipIsText");

    QTest::newRow("Quit") << "actionQuit" << "Quit" << "Ctrl+Q" << true << true << false;
    QTest::newRow("About") << "actionAbout" << "About" << "F12" << true << true << false;
    QTest::newRow("Neb Terminal") << "actionNebTerminal" << "Neb Terminal" << "Ctrl+N" << true << false << false;
    QTest::newRow("Updater") << "actionUpdater" << "Updater" << "Ctrl+U" << true << false << false;
    QTest::newRow("Save") << "actionSave" << "Save" << "Ctrl+S" << true << false << false;
    QTest::newRow("Save As") << "actionSave_as" << "Save As..." << "Ctrl+Shift+S" << true << false << false;
    QTest::newRow("Open") << "actionOpen" << "Open..." << "Ctrl+O" << true << true << false;
    QTest::newRow("Default") << "actionDefault" << "Default from ORQ" << "Ctrl+Alt+D" << true << false << true;
    QTest::newRow("Reload") << "actionReload" << "Reload from ORQ" << "Ctrl+R" << true << false << true;
    QTest::newRow("Apply") << "actionApply" << "Apply to ORQ" << "Ctrl+W" << true << false << true;
    QTest::newRow("Recent Files") << "actionRecent_Files" << "Recent Files" << "" << false << true << true;
    QTest::newRow("Auto Config") << "actionAuto_Conf" << "Auto Config" << "" << true << true << true;
    QTest::newRow("Import frames") << "actionImport_frames" << "Import frames" << "Ctrl+I" << true << false << false;
    QTest::newRow("Export frames") << "actionExport_frames" << "Export frames" << "Ctrl+E" << true << false << false;
    QTest::newRow("Check for updates") << "actionCheck_for_updates" << "Check for updates" << "" << true << true << false;
}

void TestWindowForm::actions()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, shortcut);
    QFETCH(bool, icon);
    QFETCH(bool, enabled);
    QFETCH(bool, tooltipIsText);

    MainWindow w(nullptr, m_rig->factories());
    QAction *a = action(w, name.toLatin1().constData());
    QVERIFY(a);
    QCOMPARE(a->parent(), &w);
    QCOMPARE(a->text(), text);
    QCOMPARE(a->shortcut(), QKeySequence(shortcut));
    // Rendering a pixmap is a stronger test than QIcon::isNull(), since an icon made from a file
    // that cannot be loaded may still count as non-null.
    QCOMPARE(!a->icon().pixmap(16).isNull(), icon);
    QCOMPARE(a->isEnabled(), enabled);
    QVERIFY(!a->isCheckable());
    // The other rows leave the tooltip unchecked; false does not mean that it must differ from the
    // text.
    if (tooltipIsText)
        QCOMPARE(a->toolTip(), text);
}

void TestWindowForm::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    // The two leading dashes are separators that stand before the first entry, so they are part of
    // the expected content.
    QTest::newRow("File") << "menuFile" << "File"
                          << "- - actionOpen actionRecent_Files actionSave actionSave_as - actionQuit";
    QTest::newRow("Edit") << "menuEdit" << "Edit"
                          << "actionImport_frames actionExport_frames - actionDefault actionReload - actionApply";
    QTest::newRow("Tools") << "menuTools" << "Tools" << "actionNebTerminal - actionUpdater actionAuto_Conf";
    // The content here is only a filler, as menus() skips the comparison for this menu;
    // languageMenu() checks its entries.
    QTest::newRow("Language") << "menuLanguage" << "Language" << " ";
    QTest::newRow("Help") << "menuHelp" << "Help" << "actionAbout - actionCheck_for_updates";
}

void TestWindowForm::menus()
{
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QString, content);
    MainWindow w(nullptr, m_rig->factories());
    auto *m = w.findChild<QMenu *>(menu);
    QVERIFY(m);
    QCOMPARE(m->title(), title);
    if (menu != QLatin1String("menuLanguage"))
        QCOMPARE(entries(m), content);
    QVERIFY(!m->isTearOffEnabled());
}

void TestWindowForm::window()
{
    MainWindow w(nullptr, m_rig->factories());
    QCOMPARE(w.objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(w.minimumSize(), QSize(1281, 840));
    QCOMPARE(w.windowTitle(), QStringLiteral("Velto Orbiq Configurator"));
    QVERIFY(!w.windowIcon().isNull());
    QStringList titles;
    // Each entry of the menu bar is expected to carry a menu, and the list also fixes their order
    // from left to right.
    for (QAction *a : w.menuBar()->actions())
        titles << a->menu()->objectName();
    QCOMPARE(titles, QStringList({"menuFile", "menuEdit", "menuTools", "menuLanguage", "menuHelp"}));
    // On macOS these roles decide which entries move to the application menu, so they are checked
    // apart from the texts.
    QCOMPARE(action(w, "actionQuit")->menuRole(), QAction::QuitRole);
    QCOMPARE(action(w, "actionAbout")->menuRole(), QAction::AboutRole);
    // Recent Files carries its submenu, built from the settings.
    QVERIFY(action(w, "actionRecent_Files")->menu());
}

void TestWindowForm::languageMenu()
{
    // Written before the window is built, because the window takes its language from the settings
    // at construction.
    QSettings().setValue(QStringLiteral("Language"), QStringLiteral("fr"));
    MainWindow w(nullptr, m_rig->factories());
    const QList<QAction *> langs = w.findChild<QMenu *>(QStringLiteral("menuLanguage"))->actions();
    QCOMPARE(langs.size(), 2);
    QCOMPARE(langs[0]->data().toString(), QStringLiteral("en"));
    QCOMPARE(langs[0]->text(), QStringLiteral("English"));
    QCOMPARE(langs[1]->data().toString(), QStringLiteral("fr"));
    // The name is expected in English although French is stored. No events are processed here,
    // unlike in storedLanguageTranslatesFromStart().
    QCOMPARE(langs[1]->text(), QStringLiteral("French"));
    for (QAction *a : langs) {
        QVERIFY(a->isCheckable());
        QVERIFY(!a->icon().pixmap(16).isNull());
        // The exclusive group keeps a single language checked: picking one clears the other.
        QVERIFY(a->actionGroup() && a->actionGroup()->isExclusive());
    }
    QVERIFY(!langs[0]->isChecked());
    QVERIFY(langs[1]->isChecked());
    QCOMPARE(w.language(), QStringLiteral("fr"));
}

void TestWindowForm::currentLanguageAsksNothing()
{
    MainWindow w(nullptr, m_rig->factories());
    ModalHelper modal;
    languageAction(w, QStringLiteral("en"))->trigger();
    // Gives a box raised from a queued call time to appear, so that a count of 0 means something.
    QTest::qWait(50);
    QCOMPARE(modal.count(), 0);
    // Nothing was stored before, so the window runs in English by default, and picking that same
    // language must not write the key.
    QVERIFY(!QSettings().contains(QStringLiteral("Language")));
    QVERIFY(languageAction(w, QStringLiteral("en"))->isChecked());
}

void TestWindowForm::otherLanguageNoStoresChoice()
{
    MainWindow w(nullptr, m_rig->factories());
    w.show();
    ModalHelper modal;
    // The reply is set in advance because the box blocks the trigger until it is answered.
    modal.answer(QMessageBox::No);
    QTimer::singleShot(0, &w, [&] {
        languageAction(w, QStringLiteral("fr"))->trigger();
        // No restart asked for: end the loop ourselves.
        QTimer::singleShot(50, &w, [] { QCoreApplication::exit(7); });
    });
    // The 7 comes from the timer above. A restart wrongly asked for would end the loop with
    // RestartCode and fail here.
    QCOMPARE(QApplication::exec(), 7);
    QCOMPARE(modal.count(), 1);
    QCOMPARE(modal.last().title, QStringLiteral("Language update"));
    QCOMPARE(modal.last().text,
             QStringLiteral("To update the translation, it is necessary to restart the "
                            "application.\nRestart now?"));
    QCOMPARE(modal.last().icon, QMessageBox::Question);
    // The choice is stored even though the answer was No: declining only puts off the restart, and
    // the next start uses French.
    QCOMPARE(QSettings().value(QStringLiteral("Language")).toString(), QStringLiteral("fr"));
    QVERIFY(languageAction(w, QStringLiteral("fr"))->isChecked());
    // Still the English form until the next start.
    QCOMPARE(action(w, "actionQuit")->text(), QStringLiteral("Quit"));
    // Picking it again is now the current language: no second question.
    languageAction(w, QStringLiteral("fr"))->trigger();
    QTest::qWait(50);
    QCOMPARE(modal.count(), 1);
}

void TestWindowForm::otherLanguageYesRestarts()
{
    MainWindow w(nullptr, m_rig->factories());
    w.show();
    ModalHelper modal;
    modal.answer(QMessageBox::Yes);
    QCOMPARE(pickLanguageInLoop(w, QStringLiteral("fr")), AppStartup::RestartCode);
    QCOMPARE(QSettings().value(QStringLiteral("Language")).toString(), QStringLiteral("fr"));
}

void TestWindowForm::storedLanguageTranslatesFromStart_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("quit");
    QTest::newRow("fr") << "fr" << "Fichier" << "Quitter";
    QTest::newRow("en") << "en" << "File" << "Quit";
    // A language without a catalogue falls back to the English source texts and raises no error.
    QTest::newRow("no catalogue") << "de" << "File" << "Quit";
}

void TestWindowForm::storedLanguageTranslatesFromStart()
{
    QFETCH(QString, language);
    QFETCH(QString, file);
    QFETCH(QString, quit);
    QSettings().setValue(QStringLiteral("Language"), language);
    {
        // The inner scope destroys the window before the last check, which needs the application
        // without that window's translators.
        MainWindow w(nullptr, m_rig->factories());
        // The form follows the catalogue through the language-change event.
        QCoreApplication::processEvents();
        QCOMPARE(w.findChild<QMenu *>(QStringLiteral("menuFile"))->title(), file);
        QCOMPARE(action(w, "actionQuit")->text(), quit);
        // Shortcuts stay as they are in every language.
        QCOMPARE(action(w, "actionQuit")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        QCOMPARE(action(w, "actionSave_as")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    }
    // The window's catalogues leave with it.
    QCOMPARE(QCoreApplication::translate("MainWindow", "File"), QStringLiteral("File"));
}

// The catalogue lives for the whole process, the language only for one pass of the
// restart loop: the picker's cards and a page's header follow each restart, both ways.
void TestWindowForm::catalogueFollowsLanguageAfterRestart()
{
    struct Pass
    {
        QString card;   // the first card: the first catalogue row, model 25
        QString header; // an offline page of model 40
        QString next;   // the language then chosen, empty for none
    };
    // Each pass runs in the language stored by the one before: English picks "fr", French picks
    // "en", and the third, English again, picks nothing. Going back matters because texts cached
    // in French would only show up there.
    const Pass passes[] = {
        {"Temperature humidity monitoring", "Pilot wire", "fr"},
        {"Surveillance de temp\u00e9rature et d'humidit\u00e9", "Fil pilote", "en"},
        {"Temperature humidity monitoring", "Pilot wire", QString()},
    };
    QSettings().setValue(QStringLiteral("Language"), QStringLiteral("en"));
    for (const Pass &pass : passes) {
        // Built anew in each pass and destroyed at its end, as a restart does within one process.
        MainWindow w(nullptr, m_rig->factories());
        // The recording page warns of the default file's parameters it does not know.
        ModalHelper modal;
        w.show();
        QCoreApplication::processEvents();
        auto *card = w.findChild<QLabel *>(QStringLiteral("label_orqDescription"));
        QVERIFY(card);
        QCOMPARE(card->text(), pass.card);

        auto *picker = w.findChild<WdgPickOrq *>();
        QVERIFY(picker);
        // Emitting the picker's signal opens the page by the same route as a user's pick, with no
        // device needed.
        emit picker->OnOrqPicked(40, 0, 0x100, 14);
        QVERIFY(w.currentPage());
        auto *header = w.findChild<QLabel *>(QStringLiteral("label_DeviceDescription"));
        QVERIFY(header);
        QCOMPARE(header->text(), pass.header);
        // The last pass ends here, so three windows are checked but only two restarts asked for.
        if (pass.next.isEmpty())
            break;

        // Set only now, with the page already open, so that the Yes is meant for the restart
        // question and not for a box raised by the page.
        modal.answer(QMessageBox::Yes);
        // The pick also stores the language, which is how the next window gets it; the loop itself
        // writes the key only once, before the first pass.
        QCOMPARE(pickLanguageInLoop(w, pass.next), AppStartup::RestartCode);
    }
}

void TestWindowForm::qtButtonsFollowLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QStringList>("buttons");
    // Row order matters: the third row repeats the first after an English window has come and
    // gone.
    QTest::newRow("fr") << "fr" << "en" << QStringList{"Oui", "Non"};
    QTest::newRow("en") << "en" << "fr" << QStringList{"Yes", "No"};
    // Back to French once an English window went: Qt's catalogue is loaded again.
    QTest::newRow("fr again") << "fr" << "en" << QStringList{"Oui", "Non"};
}

// Qt's own texts, here a question box's buttons, follow the stored language.
void TestWindowForm::qtButtonsFollowLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, other);
    QFETCH(QStringList, buttons);
    // English needs no file, as it is the language of Qt's own source texts. For another language
    // a missing catalogue skips the row instead of failing it.
    if (language != QLatin1String("en")) {
        const QString file = QLibraryInfo::location(QLibraryInfo::TranslationsPath)
            + QStringLiteral("/qtbase_%1.qm").arg(language);
        if (!QFile::exists(file))
            QSKIP(qPrintable(QStringLiteral("Qt's catalogue %1 is not installed (Debian package "
                                            "qttranslations5-l10n, installed by scripts/setup.sh)")
                                 .arg(file)));
    }
    QSettings().setValue(QStringLiteral("Language"), language);
    MainWindow w(nullptr, m_rig->factories());
    w.show();
    ModalHelper modal;
    QStringList seen;
    modal.answerWith([&seen](QWidget *box) {
        auto *question = qobject_cast<QMessageBox *>(box);
        if (!question)
            return;
        // The ampersand marks the keyboard mnemonic and is removed, so "&Yes" compares as "Yes". A
        // missing button adds an empty entry, which shows up as a mismatch in the comparison
        // below.
        for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No}) {
            QAbstractButton *button = question->button(b);
            seen << (button ? button->text().remove(QLatin1Char('&')) : QString());
        }
        // Answering No keeps the window from asking for a restart, so the loop ends with the 7
        // given below.
        question->button(QMessageBox::No)->click();
    });
    QTimer::singleShot(0, &w, [&] {
        // The question is answered before the trigger returns.
        languageAction(w, other)->trigger();
        QCoreApplication::exit(7);
    });
    QCOMPARE(QApplication::exec(), 7);
    QCOMPARE(modal.count(), 1);
    QCOMPARE(seen, buttons);
}

void TestWindowForm::aboutBox()
{
    MainWindow w(nullptr, m_rig->factories());
    ModalHelper modal;
    // The trigger returns only once the box has been answered, so its title and text can be read
    // from the helper straight away.
    action(w, "actionAbout")->trigger();
    QCOMPARE(modal.count(), 1);
    QCOMPARE(modal.last().title, QStringLiteral("About Velto Orbiq Configurator"));
    const QString text = modal.last().text;
    QVERIFY(text.startsWith(QStringLiteral("<h3>Velto Orbiq Configurator 5.6.4 </h3><p>")));
    QVERIFY(text.contains(QStringLiteral("VELTO Radiocommunications support at ")));
    QVERIFY(text.contains(QStringLiteral("subject=Help%20about%20ORQ%20(from%20ORQ%20configurator)")));
    QVERIFY(text.contains(QStringLiteral(">Gamme ORQ Velto Orbiq\u00AE</a>.<br/></p>")));
    QVERIFY(text.contains(QStringLiteral("Build date: ") + QStringLiteral(__DATE__)));
    QVERIFY(text.contains(QStringLiteral(">LGPL-3.0-or-later licence</a>:<blockquote>")));
    QVERIFY(text.endsWith(QStringLiteral("Qt5 Network<br/>Qt5 Svg<br/></blockquote></p>")));
    // Taken from the application rather than written out, so the link must show whatever domain
    // setIdentity() has set.
    const QString domain = QCoreApplication::organizationDomain();
    QVERIFY(text.contains(QStringLiteral("\">%1</a>").arg(domain)));
}

void TestWindowForm::updateCheckOnRequestOnly()
{
    // Created before the window, so that a box raised by the check at start would be counted too.
    ModalHelper modal;
    MainWindow w(nullptr, m_rig->factories());
    // The silent check at start fails (nothing listens) and shows nothing.
    QTest::qWait(500);
    QCOMPARE(modal.count(), 0);
    action(w, "actionCheck_for_updates")->trigger();
    // The dialog need not be up when the trigger returns, so this waits up to 3 seconds for it.
    QVERIFY(modal.waitForBoxes(1, 3000));
    QCOMPARE(modal.last().className, QStringLiteral("dlgUpdateChecker"));
}

// The class is declared in a .cpp file, so its moc output has to be included below; without it the
// Q_OBJECT members would be undefined at link time.
QTEST_MAIN(TestWindowForm)
#include "tst_windowform.moc"
