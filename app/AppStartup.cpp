#include "app/AppStartup.h"

#include "link/LogCategories.h"
#include "tools/PageToolDialogs.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QMessageBox>
#include <QPalette>
#include <QStyleFactory>

int AppStartup::run(int &argc, char **argv, const std::function<QWidget *()> &makeWindow)
{
    return loop([&argc, argv, &makeWindow] {
        QApplication app(argc, argv);
        return runPass(makeWindow);
    });
}

int AppStartup::loop(const std::function<int()> &pass)
{
    int code;
    do {
        code = pass();
    } while (code == RestartCode);
    return code;
}

void AppStartup::setIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("VELTO Radiocommunications"));
    QCoreApplication::setOrganizationDomain(organisationDomain());
    // No catalogue is installed yet, so the name stays English in every language.
    QCoreApplication::setApplicationName(QObject::tr("Velto Orbiq Configurator"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORQ_APP_VERSION));
}

QString AppStartup::organisationDomain()
{
    return QStringLiteral("www.example.invalid");
}

QString AppStartup::lockFilePath()
{
    return QDir::tempPath() + QStringLiteral("/orq-lockfile");
}

void AppStartup::applyLook()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette = QApplication::palette();
    palette.setBrush(QPalette::Window, QBrush(QColor(240, 240, 240), Qt::SolidPattern));
    QApplication::setPalette(palette);
}

int AppStartup::runPass(const std::function<QWidget *()> &makeWindow)
{
    setIdentity();

    auto *lock = new QLockFile(lockFilePath());
    if (!lock->tryLock(LockWaitMs)) {
        qCInfo(lcShell) << "another instance holds" << lockFilePath();
        const QString name = QCoreApplication::applicationName();
        QMessageBox::information(nullptr, name + QObject::tr(" running!"),
                                 name + QObject::tr(" is already running !"), QMessageBox::Ok,
                                 QMessageBox::Ok);
        delete lock;
        return 0;
    }

    applyLook();
    // Device pages open the terminal and frame tools through these.
    PageToolDialogs::install();

    QWidget *window = makeWindow();
    window->show();
    const int code = QApplication::exec();

    lock->unlock();
    // Quit leaves the window on screen: hidden first, an edit still in progress is taken
    // while every page stands, not by a page half deleted.
    window->hide();
    delete window;
    delete lock;
    return code;
}
