#include "app/AppStartup.h"
#include "app/MainWindow.h"

#include <QtGlobal>

int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    // The Windows platform integration must ignore the system's dark mode.
    qputenv("QT_QPA_PLATFORM", "windows:darkmode=0");
#endif
    return AppStartup::run(argc, argv, [] { return new MainWindow; });
}
