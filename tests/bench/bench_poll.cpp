// Cost of the main window's poll when nothing is plugged in (the real factories and
// the old-generation probe run on every tick), and the time from an empty process
// to the first shown main window.
//
//   bench_poll [ticks]   (default 200)

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include "app/AppStartup.h"
#include "app/MainWindow.h"
#include "support/SettingsSandbox.h"

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Our own lock and settings, so that a running tool is neither blocked nor touched.
    QTemporaryDir tmp;
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    const int ticks = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 200;

    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*.debug=false"));
    SettingsSandbox settings;
    QTextStream out(stdout);

    MainWindow::Factories factories;
    // The update check must not leave the machine.
    factories.updateUrl = QStringLiteral("http://127.0.0.1:1/updates.json");

    qint64 firstShownNs = -1;
    MainWindow *window = nullptr;
    const int code = AppStartup::runPass([&]() -> QWidget * {
        window = new MainWindow(nullptr, factories);
        QTimer::singleShot(0, window, [&] {
            if (QTest::qWaitForWindowExposed(window, 5000))
                firstShownNs = sinceStart.nsecsElapsed();
            QCoreApplication::exit(0);
        });
        return window;
    });
    if (code != 0 || firstShownNs < 0) {
        out << "the window did not show (code " << code << ")\n";
        return 1;
    }
    out << "start to first shown window: " << firstShownNs / 1000000.0 << " ms\n";

    // runPass deleted its window: time the ticks on a fresh one. No event is
    // processed between our calls, so its own timer never interleaves.
    MainWindow w(nullptr, factories);
    w.show();
    QTest::qWaitForWindowExposed(&w);
    w.on_orqManager(); // first tick builds the old-generation window
    QElapsedTimer t;
    qint64 worst = 0;
    qint64 total = 0;
    for (int i = 0; i < ticks; ++i) {
        t.start();
        w.on_orqManager();
        const qint64 ns = t.nsecsElapsed();
        total += ns;
        worst = qMax(worst, ns);
    }
    if (w.currentPage()) {
        out << "a device was found: the idle cost cannot be measured\n";
        return 1;
    }
    out << "idle poll tick: " << total / double(ticks) / 1000.0 << " us mean, "
        << worst / 1000.0 << " us worst over " << ticks << " ticks (period "
        << MainWindow::PollIntervalMs << " ms)\n";
    return 0;
}
