#include <QtTest>

#include <QSettings>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

// Suites run by CTest never touch the user's own configuration: each gets a home of
// its own, so that settings and file-dialog history land there.
class TestIsolation : public QObject
{
    Q_OBJECT
private slots:
    void privateHome();
};

void TestIsolation::privateHome()
{
    if (qEnvironmentVariableIsEmpty("ORQ_TEST_ARTIFACTS"))
        QSKIP("run outside CTest: the environment is the caller's");
    const passwd *user = getpwuid(getuid());
    QVERIFY(user);
    const QDir own(QString::fromLocal8Bit(user->pw_dir));
    const QString home = QDir::homePath();
    QVERIFY2(QDir(home) != own, qPrintable(home));
    QVERIFY(QFileInfo(home).isDir());
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QVERIFY2(config.startsWith(home + QLatin1Char('/')), qPrintable(config));
    // Where the file dialogs keep their history.
    const QSettings qtProject(QSettings::UserScope, QStringLiteral("QtProject"));
    QVERIFY2(qtProject.fileName().startsWith(home + QLatin1Char('/')),
             qPrintable(qtProject.fileName()));
}

QTEST_MAIN(TestIsolation)
#include "tst_isolation.moc"
