// What the tool costs while nothing is plugged in, and how long its first window
// takes to show.
//
// Start-up: from starting a process to its first window painted, for the tool's
// start (application, identity, lock, look, main window) and for a bare
// QMainWindow, both run as child processes of this program in turns. The median of
// the rounds is reported.
//
// Idle cost: the process CPU time (user and system, not wall time) that the event
// loop uses per 500 ms poll tick, with the real factories and the old-generation
// probe, on the start page and on an offline device page.
//
//   bench_poll [idle ticks] [start-up rounds]   (default 20 ticks, 5 rounds)

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/AppStartup.h"
#include "app/MainWindow.h"
#include "catalogue/OrqList.h"
#include "support/SettingsSandbox.h"

namespace {

// Process CPU time in nanoseconds.
qint64 cpuNs()
{
#ifdef CLOCK_PROCESS_CPUTIME_ID
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
#else
    return qint64(std::clock()) * (1000000000 / CLOCKS_PER_SEC);
#endif
}

// Calls `painted` on the first paint of a widget.
class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget *widget, std::function<void()> painted)
        : QObject(widget), m_painted(std::move(painted))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_painted) {
            auto painted = std::move(m_painted);
            m_painted = nullptr;
            painted();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_painted;
};

const char PaintedLine[] = "painted\n";

MainWindow::Factories benchFactories()
{
    MainWindow::Factories factories;
    // The update check must not leave the machine.
    factories.updateUrl = QStringLiteral("http://127.0.0.1:1/updates.json");
    return factories;
}

// The child's side: shows one window, says so on its first paint and leaves.
int child(int argc, char **argv, bool tool)
{
    QApplication app(argc, argv);
    const auto painted = [] {
        fputs(PaintedLine, stdout);
        fflush(stdout);
        QCoreApplication::exit(0);
    };
    if (!tool) {
        QMainWindow window;
        new FirstPaint(&window, painted);
        window.show();
        return QApplication::exec();
    }
    SettingsSandbox settings;
    return AppStartup::runPass([&]() -> QWidget * {
        auto *window = new MainWindow(nullptr, benchFactories());
        new FirstPaint(window, painted);
        return window;
    });
}

// Nanoseconds from starting a child to its first paint; -1 when it never painted.
qint64 childNs(const QString &mode)
{
    QProcess process;
    QElapsedTimer t;
    t.start();
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), mode});
    qint64 ns = -1;
    while (ns < 0 && process.waitForReadyRead(30000)) {
        if (process.readAllStandardOutput().contains(PaintedLine))
            ns = t.nsecsElapsed();
    }
    process.waitForFinished(30000);
    return ns;
}

qint64 median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

// Runs the event loop alone for that long (QTest::qWait would wake it every 10 ms).
void runLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// CPU nanoseconds per poll tick while the event loop runs `ticks` periods.
qint64 idleCpuPerTick(int ticks)
{
    // Let what follows the first paint (scan list, update check) run first.
    runLoop(MainWindow::PollIntervalMs * 2);
    const qint64 before = cpuNs();
    runLoop(MainWindow::PollIntervalMs * ticks);
    return (cpuNs() - before) / ticks;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && QByteArray(argv[1]) == "--child")
        return child(argc, argv, QByteArray(argv[2]) == "tool");
    // Our own lock and settings, so that a running tool is neither blocked nor touched.
    QTemporaryDir tmp;
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    const int ticks = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 20;
    const int rounds = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 5;

    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*.debug=false"));
    SettingsSandbox settings;
    QTextStream out(stdout);

    const MainWindow::Factories factories = benchFactories();

    std::vector<qint64> bare;
    std::vector<qint64> tool;
    for (int i = 0; i < rounds; ++i) {
        bare.push_back(childNs(QStringLiteral("bare")));
        tool.push_back(childNs(QStringLiteral("tool")));
        if (bare.back() < 0 || tool.back() < 0) {
            out << "a window did not show\n";
            return 1;
        }
    }
    const qint64 bareNs = median(bare);
    const qint64 toolNs = median(tool);
    out << "process start to first paint: tool " << toolNs / 1e6 << " ms, bare QMainWindow "
        << bareNs / 1e6 << " ms, ratio " << double(toolNs) / double(bareNs) << " (median of "
        << rounds << " rounds)\n";
    out.flush();

    MainWindow w(nullptr, factories);
    w.show();
    QTest::qWaitForWindowExposed(&w);
    const qint64 startPage = idleCpuPerTick(ticks);
    if (w.currentPage()) {
        out << "a device was found: the idle cost cannot be measured\n";
        return 1;
    }
    const auto report = [&](const char *where, qint64 ns) {
        out << "idle " << where << ": " << ns / 1000.0 << " us CPU per tick, "
            << 100.0 * double(ns) / (MainWindow::PollIntervalMs * 1e6) << " % of a core (" << ticks
            << " ticks of " << MainWindow::PollIntervalMs << " ms)\n";
    };
    report("start page", startPage);

    const OrqList *list = OrqList::instance();
    QMetaObject::invokeMethod(&w, "_onOrqPicked", Q_ARG(int, int(list->orqTypeAt(0))),
                              Q_ARG(int, int(list->orqSubTypeAt(0))),
                              Q_ARG(int, int(list->minRevAt(0))),
                              Q_ARG(int, int(list->nebTypeAt(0))));
    if (!w.currentPage()) {
        out << "no offline page for the first catalogue row\n";
        return 1;
    }
    report("offline page", idleCpuPerTick(ticks));
    return 0;
}
