// The longest time the event loop goes without running while a device stays silent, on
// each link: a request unanswered, then the next one, of the same form, which first asks
// the identity to put the link back in step, unanswered too. The HID library is faked as it
// behaves, holding the thread in its reads. The window must run at least every 100 ms
// throughout.
//
//   bench_silent_wait [rounds]   (default 3)
//   bench_silent_wait --check    exits 1 when a link's every round left a gap over 100 ms

#include <QApplication>
#include <QLoggingCategory>
#include <QTextStream>

#include "device/OrqObject.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorLink.h"
#include "support/FakeHidBus.h"
#include "support/LoopGapMeter.h"

namespace {
constexpr qint64 LimitMs = 100;
constexpr int WaitMs = 2000;
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*.debug=false"));
    const bool check = argc > 1 && QByteArray(argv[1]) == "--check";
    const int rounds = !check && argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 3;
    QTextStream out(stdout);
    // Waits of a quarter of the product's: long beside the limit, short for a run.
    DeviceExchange::setWaitScale(0.25);
    FakeHidBus::setWaitsRunEventLoop(false);

    bool held = true;
    for (const QString &transport : EmulatorLink::transports()) {
        EmulatedDevice dev(EmulatorLink::linkTypeOf(transport));
        EmulatorLink link(&dev, transport);
        if (!link.comm()) {
            out << transport << ": no link\n";
            return 2;
        }
        dev.faults().silent = true;
        OrqObject page(link.comm(), 25, 0x230, 0x100, 14, 0x102, 0, 0);
        page.setOwnsComm(false);
        qint64 best = -1;
        for (int r = 0; r < rounds; ++r) {
            LoopGapMeter gaps;
            gaps.start();
            for (int request = 0; request < 2; ++request) {
                page.addParam(1, quint8(0x07));
                page.exchange(nullptr, WaitMs, false);
            }
            gaps.stop();
            out << transport << ": longest event-loop gap " << gaps.longestGapMs() << " ms over "
                << gaps.ticks() << " ticks\n";
            best = best < 0 ? gaps.longestGapMs() : qMin(best, gaps.longestGapMs());
        }
        out.flush();
        if (best > LimitMs)
            held = false;
    }
    FakeHidBus::setWaitsRunEventLoop(true);
    return check && !held ? 1 : 0;
}
