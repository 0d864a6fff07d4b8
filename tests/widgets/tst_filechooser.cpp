#include <QtTest>

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>

#include "support/SettingsSandbox.h"
#include "widgets/FileChooser.h"

namespace {
// Picks in the real file dialog once its folder has arrived from the dialog's own
// thread: a pick made before can be undone by that arrival.
class DialogPicker : public QObject
{
public:
    DialogPicker(const QString &folder, const QString &pick) : m_folder(folder), m_pick(pick)
    {
        qApp->installEventFilter(this);
    }

    QString caption;
    QStringList filters;
    QStringList proposed;
    QStringList picked;
    bool loaded = false;
    bool timedOut = false;
    bool stayedOpen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QFileDialog *>(watched);
        if (!dialog || event->type() != QEvent::Show || m_dialog)
            return false;
        // Shown before its event loop runs: the folder's arrival is still to come.
        m_dialog = dialog;
        caption = dialog->windowTitle();
        filters = dialog->nameFilters();
        proposed = dialog->selectedFiles();
        auto *model = dialog->findChild<QFileSystemModel *>();
        if (!model) {
            QTimer::singleShot(0, dialog, &QDialog::reject);
            return false;
        }
        connect(model, &QFileSystemModel::directoryLoaded, dialog, [this](const QString &path) {
            if (loaded || QDir(path) != QDir(m_folder))
                return;
            loaded = true;
            pick();
        });
        // Bounds the wait; a dialog still open then fails the test.
        QTimer::singleShot(10000, dialog, [this] {
            if (!m_dialog || !m_dialog->isVisible())
                return;
            timedOut = true;
            m_dialog->reject();
        });
        return false;
    }

private:
    void pick()
    {
        if (m_pick.isEmpty()) {
            m_dialog->reject();
            return;
        }
        // Typed as a user would: selectFile() leaves alone a name field that has
        // the focus, and the focus comes and goes with the window's activation.
        auto *name = m_dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name) {
            m_dialog->reject();
            return;
        }
        name->setText(QFileInfo(m_pick).fileName());
        picked = m_dialog->selectedFiles();
        static_cast<QDialog *>(m_dialog.data())->accept();
        if (m_dialog && m_dialog->isVisible()) {
            stayedOpen = true;
            m_dialog->reject();
        }
    }

    QString m_folder;
    QString m_pick;
    QPointer<QFileDialog> m_dialog;
};
} // namespace

// The one test that drives the real file dialogs behind the tool's file chooser;
// every other test answers the chooser itself.
class TestFileChooser : public QObject
{
    Q_OBJECT
private slots:
    void realDialogs_data();
    void realDialogs();
};

void TestFileChooser::realDialogs_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("suggested"); // in the folder; empty: the folder itself
    QTest::addColumn<QString>("pick");      // in the folder; empty: cancelled
    QTest::newRow("open an existing file") << false << "" << "b.oqf";
    QTest::newRow("open, cancelled") << false << "" << "";
    QTest::newRow("save under a new name") << true << "untitled.oqf" << "new.oqf";
    QTest::newRow("save, cancelled") << true << "untitled.oqf" << "";
}

void TestFileChooser::realDialogs()
{
    QFETCH(bool, save);
    QFETCH(QString, suggested);
    QFETCH(QString, pick);

    // The dialog keeps its history in the settings.
    SettingsSandbox settings;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *name : {"a.oqf", "b.oqf", "c.txt"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString start = suggested.isEmpty() ? dir.path() : dir.filePath(suggested);
    const QString wanted = pick.isEmpty() ? QString() : dir.filePath(pick);
    const QString filter = QStringLiteral("ORQ config file (*.oqf);;All Files (*)");

    DialogPicker picker(dir.path(), wanted);
    QElapsedTimer t;
    t.start();
    const QString chosen = save ? FileChooser::saveFileName(nullptr, "Save it", start, filter)
                                : FileChooser::openFileName(nullptr, "Open it", start, filter);
    QVERIFY2(!picker.timedOut, qPrintable(QString("dialog still open after %1 ms").arg(t.elapsed())));
    QVERIFY(picker.loaded);
    QVERIFY(!picker.stayedOpen);
    QCOMPARE(picker.caption, QString(save ? "Save it" : "Open it"));
    QCOMPARE(picker.filters, (QStringList{"ORQ config file (*.oqf)", "All Files (*)"}));
    // The name proposed for a save is selected in the dialog.
    if (save)
        QCOMPARE(picker.proposed, QStringList{start});
    if (pick.isEmpty()) {
        QVERIFY(chosen.isNull());
        return;
    }
    QCOMPARE(picker.picked, QStringList{wanted});
    QCOMPARE(chosen, wanted);
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestFileChooser)
#include "tst_filechooser.moc"
