// What the tool costs while nothing is plugged in, and how long its first window
// takes to show.
//
// Start-up: from starting a process to its first window painted, for the tool's
// start (application, identity, lock, look, main window) and for a bare
// QMainWindow, both run as child processes of this program in turns. The median of
// the rounds is reported.
//
// After the first paint: the CPU time of the first seconds (the first poll ticks)
// and the longest the event loop stayed away, which the user sees as a pause.
//
// Idle cost: the process CPU time (user and system, not wall time) that the event
// loop uses per 500 ms poll tick, with the real factories and the old-generation
// probe, on the start page and on an offline device page, beside a bare window
// whose timer does nothing (the cost of waking up twice a second).
//
//   bench_poll [idle ticks] [start-up rounds]   (default 20 ticks, 5 rounds)

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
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
// How long the child stays after its first paint.
constexpr int AfterPaintMs = 3000;

MainWindow::Factories benchFactories()
{
    MainWindow::Factories factories;
    // The update check must not leave the machine.
    factories.updateUrl = QStringLiteral("http://127.0.0.1:1/updates.json");
    return factories;
}

// Watches the event loop for a while after the first paint: CPU time used and the
// longest gap between two turns of a 5 ms timer.
class AfterPaint : public QObject
{
public:
    AfterPaint()
    {
        m_cpu = cpuNs();
        m_since.start();
        m_turns.setTimerType(Qt::PreciseTimer);
        m_turns.setInterval(5);
        QObject::connect(&m_turns, &QTimer::timeout, this, [this] {
            m_longest = std::max(m_longest, m_since.nsecsElapsed());
            m_since.restart();
        });
        m_turns.start();
        QTimer::singleShot(AfterPaintMs, Qt::PreciseTimer, this, [this] {
            m_longest = std::max(m_longest, m_since.nsecsElapsed());
            printf("after %lld %lld\n", static_cast<long long>(cpuNs() - m_cpu),
                   static_cast<long long>(m_longest));
            fflush(stdout);
            QCoreApplication::exit(0);
        });
    }

private:
    QTimer m_turns;
    QElapsedTimer m_since;
    qint64 m_cpu = 0;
    qint64 m_longest = 0;
};

// The child's side: shows one window, says so on its first paint, watches the
// seconds after it and leaves.
int child(int argc, char **argv, bool tool)
{
    QApplication app(argc, argv);
    const auto painted = [] {
        fputs(PaintedLine, stdout);
        fflush(stdout);
        new AfterPaint;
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

struct ChildRun
{
    // From starting the child to its first paint; -1 when it never painted.
    qint64 paintNs = -1;
    // CPU time and longest event-loop gap in the seconds after that paint.
    qint64 afterCpuNs = -1;
    qint64 longestGapNs = -1;
};

ChildRun runChild(const QString &mode)
{
    QProcess process;
    QElapsedTimer t;
    t.start();
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), mode});
    ChildRun run;
    QByteArray out;
    while (process.waitForReadyRead(30000)) {
        out += process.readAllStandardOutput();
        if (run.paintNs < 0 && out.contains(PaintedLine))
            run.paintNs = t.nsecsElapsed();
        if (out.contains("after "))
            break;
    }
    process.waitForFinished(30000);
    out += process.readAllStandardOutput();
    const int at = out.indexOf("after ");
    if (at >= 0) {
        const QList<QByteArray> fields = out.mid(at).split('\n').value(0).split(' ');
        run.afterCpuNs = fields.value(1).toLongLong();
        run.longestGapNs = fields.value(2).toLongLong();
    }
    return run;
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
    // The logging rules stay the user's: what is printed by default is part of the cost.
    SettingsSandbox settings;
    QTextStream out(stdout);

    const MainWindow::Factories factories = benchFactories();

    std::vector<qint64> bare, tool, bareCpu, toolCpu, bareGap, toolGap;
    for (int i = 0; i < rounds; ++i) {
        const ChildRun b = runChild(QStringLiteral("bare"));
        const ChildRun t = runChild(QStringLiteral("tool"));
        if (b.paintNs < 0 || t.paintNs < 0 || b.afterCpuNs < 0 || t.afterCpuNs < 0) {
            out << "a window did not show\n";
            return 1;
        }
        bare.push_back(b.paintNs);
        tool.push_back(t.paintNs);
        bareCpu.push_back(b.afterCpuNs);
        toolCpu.push_back(t.afterCpuNs);
        bareGap.push_back(b.longestGapNs);
        toolGap.push_back(t.longestGapNs);
    }
    const qint64 bareNs = median(bare);
    const qint64 toolNs = median(tool);
    out << "process start to first paint: tool " << toolNs / 1e6 << " ms, bare QMainWindow "
        << bareNs / 1e6 << " ms, ratio " << double(toolNs) / double(bareNs) << " (median of "
        << rounds << " rounds)\n";
    out << "first " << AfterPaintMs / 1000 << " s after the first paint: tool "
        << median(toolCpu) / 1e6 << " ms CPU, longest event-loop gap " << median(toolGap) / 1e6
        << " ms (worst round " << *std::max_element(toolGap.begin(), toolGap.end()) / 1e6
        << " ms); bare QMainWindow " << median(bareCpu) / 1e6 << " ms CPU, longest gap "
        << median(bareGap) / 1e6 << " ms (median of " << rounds << " rounds)\n";
    out.flush();

    const auto report = [&](const char *where, qint64 ns) {
        out << "idle " << where << ": " << ns / 1000.0 << " us CPU per tick, "
            << 100.0 * double(ns) / (MainWindow::PollIntervalMs * 1e6) << " % of a core (" << ticks
            << " ticks of " << MainWindow::PollIntervalMs << " ms)\n";
    };
    // The floor: what a bare window with a timer that does nothing costs on this
    // machine, the wake-ups themselves.
    {
        QMainWindow bareWindow;
        QTimer empty;
        QObject::connect(&empty, &QTimer::timeout, [] {});
        empty.start(MainWindow::PollIntervalMs);
        bareWindow.show();
        QTest::qWaitForWindowExposed(&bareWindow);
        report("bare QMainWindow with an empty poll timer", idleCpuPerTick(ticks));
    }

    MainWindow w(nullptr, factories);
    w.show();
    QTest::qWaitForWindowExposed(&w);
    const qint64 startPage = idleCpuPerTick(ticks);
    if (w.currentPage()) {
        out << "a device was found: the idle cost cannot be measured\n";
        return 1;
    }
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
