#include <QtTest>

#include <QAction>
#include <QStatusBar>

#include <memory>

#include "app/MainWindow.h"
#include "device/OrqFrame.h"
#include "device/OrqObject.h"
#include "support/EmulatedDevice.h"
#include "support/FakeHidBus.h"
#include "support/HidEmulatorDevice.h"
#include "support/LoopGapMeter.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"

// A device on USB HID that leaves an answer unsent, in front of the real main window and
// page factories, with the HID library holding the thread in its reads as the real one
// does: the window keeps running through every wait, and a lost answer costs the next
// request one question that puts the link back in step, answered at once here, and no
// wait for it.
class TestSilentWait : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void lostAnswerCostsItsOwnWait_data();
    void lostAnswerCostsItsOwnWait();
    void silentProbeAddsNothing();
    void unansweredFirstReadShowsPageSoon();
    void unansweredFirstReadThenQueries_data();
    void unansweredFirstReadThenQueries();

private:
    SettingsSandbox *m_settings = nullptr;
    ModalHelper *m_boxes = nullptr;
};

namespace {

constexpr double WaitScale = 0.2;
// Longer than any gap a running event loop leaves on a loaded machine, shorter than the
// shortest device wait here (400 ms).
constexpr qint64 MaxGapMs = 250;
// What a loaded machine adds to the waits a sequence is made of.
constexpr qint64 SlackMs = 400;

QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

qint64 scaled(int ms)
{
    return qint64(DeviceExchange::scaledWait(quint32(ms)));
}

// The system sub-command a request asks, 0 for another request.
int subCommandOf(const DeviceEmulator::Request &r)
{
    if (r.command != 5)
        return 0;
    QList<OrqParam> params;
    OrqFrame frame;
    frame.setFrame(r.payload);
    frame.toParams(&params);
    if (params.size() != 1 || params.first().param() != 1 || params.first().data().isEmpty())
        return 0;
    return quint8(params.first().data()[0]);
}

// The question that puts the link back in step after a lost answer.
bool isStepBack(const DeviceEmulator::Request &r)
{
    return r.command == 5 && r.payload == DeviceExchange::identityRequestPayload();
}

// The first request from `from` on that asks system sub-command `sub`; -1 if none.
int nextAsking(const QList<DeviceEmulator::Request> &requests, int from, int sub)
{
    for (int i = from; i < requests.size(); ++i)
        if (subCommandOf(requests.at(i)) == sub)
            return i;
    return -1;
}

// A climate sensor (model 25) with radio module 14, on the fake USB HID bus.
class Bench
{
public:
    Bench()
    {
        dev.setIdentity(25, 0x230, 14, 0x0102, hex("0102030405060709"));
        const QMap<quint8, const char *> settings{
            {3, "05"}, {4, "00"}, {5, "01"}, {11, "00"}, {13, "030a"}, {14, "01"}, {19, "00"},
            {20, "003c00"}, {21, "0000003c00"}, {22, "0000000000000000"},
            {23, "0000000000000000"}, {24, "ceff"}, {25, "e903"}, {27, "0a00"}, {28, "f401"},
            {29, "1e00"}};
        for (auto s = settings.cbegin(); s != settings.cend(); ++s)
            dev.setParam(s.key(), hex(s.value()),
                         s.key() == 4 || s.key() == 13 || (s.key() >= 20 && s.key() <= 23));
        clock.start();
        QObject::connect(&dev, &DeviceEmulator::requestReceived, &dev, [this](quint8) {
            times << clock.elapsed();
            if (onRequest)
                onRequest(dev.requests().last());
        });
        MainWindow::Factories factories;
        factories.updateUrl = QStringLiteral("http://127.0.0.1:1/updates.json");
        window = std::make_unique<MainWindow>(nullptr, factories);
        window->show();
    }
    ~Bench()
    {
        window.reset();
        hid.reset();
    }

    // Plugs the device and ticks the poll until its page rests.
    bool open()
    {
        hid.reset(new HidEmulatorDevice(&dev));
        QElapsedTimer limit;
        limit.start();
        while (limit.elapsed() < 20000) {
            if (!window->currentPage())
                window->on_orqManager();
            if (settle() && window->currentPage())
                return true;
        }
        return false;
    }
    bool settle()
    {
        QElapsedTimer limit;
        limit.start();
        int requests = -1;
        QElapsedTimer quiet;
        while (limit.elapsed() < 20000) {
            if (requests != dev.requests().size() || dev.pendingAnswers() > 0) {
                requests = dev.requests().size();
                quiet.start();
            } else if (quiet.elapsed() > 100) {
                return true;
            }
            QTest::qWait(10);
        }
        return false;
    }
    QAction *action(const char *name) const
    {
        return window->findChild<QAction *>(QString::fromLatin1(name));
    }
    // Time from request `i` to the next one.
    qint64 toNext(int i) const { return times.value(i + 1, -1) - times.value(i); }
    // Live values answered: only the first configuration read goes wrong, by `fault`, at
    // `readAt`.
    void onFirstRead(const std::function<void()> &fault)
    {
        dev.setLiveValue(20, hex("e803"));
        dev.setLiveValue(21, hex("f401"));
        onRequest = [this, fault](const DeviceEmulator::Request &r) {
            if (readAt >= 0 || subCommandOf(r) != 4)
                return;
            readAt = clock.elapsed();
            fault();
        };
    }

    EmulatedDevice dev;
    std::unique_ptr<HidEmulatorDevice> hid;
    std::unique_ptr<MainWindow> window;
    QElapsedTimer clock;
    QList<qint64> times;
    std::function<void(const DeviceEmulator::Request &)> onRequest;
    qint64 readAt = -1;
};

} // namespace

void TestSilentWait::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Test Configurator"));
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*.debug=false"));
    DeviceExchange::setWaitScale(WaitScale);
}

void TestSilentWait::cleanupTestCase()
{
    DeviceExchange::setWaitScale(1);
}

void TestSilentWait::init()
{
    m_settings = new SettingsSandbox;
    m_boxes = new ModalHelper;
    // As the library: a read holds the thread, and only what the program does between
    // reads lets the window run.
    FakeHidBus::setWaitsRunEventLoop(false);
}

void TestSilentWait::cleanup()
{
    FakeHidBus::setWaitsRunEventLoop(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete m_boxes;
    m_boxes = nullptr;
    delete m_settings;
    m_settings = nullptr;
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

void TestSilentWait::lostAnswerCostsItsOwnWait_data()
{
    QTest::addColumn<QString>("lost");
    QTest::addColumn<int>("waitMs");
    QTest::newRow("default configuration") << "actionDefault" << 8000;
    QTest::newRow("read") << "actionReload" << 2000;
    QTest::newRow("apply") << "actionApply" << 2000;
}

// One answer lost, then Reload, which the device answers at once: the read goes out after
// the lost request's wait and one question answered at once, whatever the lost request,
// the window running all along.
void TestSilentWait::lostAnswerCostsItsOwnWait()
{
    QFETCH(QString, lost);
    QFETCH(int, waitMs);
    Bench bench;
    LoopGapMeter gaps;
    QVERIFY(bench.open());

    const int lostAt = bench.dev.requests().size();
    bench.dev.faultResponseFrame(DeviceEmulator::FrameFault::Lost, 0);
    gaps.start();
    bench.action(qPrintable(lost))->trigger();
    const int after = bench.dev.requests().size();
    bench.action("actionReload")->trigger();
    QVERIFY(bench.settle());
    gaps.stop();
    const int readAt = nextAsking(bench.dev.requests(), after, 4);
    QVERIFY(readAt >= 0);
    // Right before the read, the one question that put the link back in step.
    QVERIFY(isStepBack(bench.dev.requests().at(readAt - 1)));
    // The lost request's own wait and one exchange answered at once: no wait for the
    // lost answer.
    const qint64 spent = bench.times.at(readAt) - bench.times.at(lostAt);
    QVERIFY2(spent < scaled(waitMs) + SlackMs, qPrintable(QString::number(spent)));
    QVERIFY2(gaps.longestGapMs() < MaxGapMs, qPrintable(QString::number(gaps.longestGapMs())));
    QVERIFY(bench.window->currentPage());
    QVERIFY(bench.window->currentPage()->knowsDevice());
}

// A radio module 14 that leaves the 0x33 probe unanswered: the version read after each
// probe goes once the probe's wait is over and one question put the link back in step,
// in the factory's identification and the page's: one question per probe, no more.
void TestSilentWait::silentProbeAddsNothing()
{
    Bench bench;
    bench.dev.setSysHandler(0x33, [](const QByteArray &) {
        return EmulatedDevice::SysAnswer::none();
    });
    QVERIFY(bench.open());
    QVERIFY(!bench.window->currentPage()->loRaSigfoxSwitchAllowed());
    int probes = 0;
    for (int i = 0; i + 1 < bench.dev.requests().size(); ++i) {
        if (subCommandOf(bench.dev.requests().at(i)) != 0x33)
            continue;
        ++probes;
        QVERIFY(isStepBack(bench.dev.requests().at(i + 1)));
        QCOMPARE(subCommandOf(bench.dev.requests().value(i + 2)), 0x07);
        const qint64 spent = bench.toNext(i) + bench.toNext(i + 1);
        QVERIFY2(spent < scaled(2000) + SlackMs, qPrintable(QString::number(spent)));
    }
    QCOMPARE(probes, 2);
}

// The first configuration read gets no answer: the page, with Apply enabled, appears once
// the read's wait is over, the window running all along. The window's next requests ask
// for the bootloaders and the terminal, whose answers a configuration is told apart from:
// the owed answer is not awaited before them.
void TestSilentWait::unansweredFirstReadShowsPageSoon()
{
    Bench bench;
    bench.onFirstRead([&bench]() {
        bench.dev.faultResponseFrame(DeviceEmulator::FrameFault::Lost, 0);
    });
    LoopGapMeter gaps;
    gaps.start();
    bench.hid.reset(new HidEmulatorDevice(&bench.dev));
    QElapsedTimer limit;
    limit.start();
    qint64 shownAt = -1;
    while (limit.elapsed() < 20000) {
        if (!bench.window->currentPage())
            bench.window->on_orqManager();
        QAction *apply = bench.action("actionApply");
        if (bench.window->currentPage() && apply && apply->isEnabled()) {
            shownAt = bench.clock.elapsed();
            break;
        }
        QTest::qWait(10);
    }
    gaps.stop();
    QVERIFY(bench.readAt >= 0);
    QVERIFY(shownAt >= 0);
    const qint64 spent = shownAt - bench.readAt;
    QVERIFY2(spent < scaled(2000) + SlackMs, qPrintable(QString::number(spent)));
    QVERIFY2(gaps.longestGapMs() < MaxGapMs, qPrintable(QString::number(gaps.longestGapMs())));
    QVERIFY(bench.settle());
}

namespace {
// What becomes of the answer to the first configuration read.
enum class ReadFate { Lost, Late110, Late150, Late400, RefusedLate, UnacknowledgedLate };
// How the device answers the bootloader list.
enum class Loaders { None, Several, Absent };
}

void TestSilentWait::unansweredFirstReadThenQueries_data()
{
    QTest::addColumn<int>("fate");
    QTest::addColumn<int>("loaders");
    QTest::addColumn<bool>("uart");
    const struct { const char *name; ReadFate fate; } fates[] = {
        {"lost", ReadFate::Lost}, {"late 1.1x", ReadFate::Late110},
        {"late 1.5x", ReadFate::Late150}, {"late 4x", ReadFate::Late400},
        {"refused late", ReadFate::RefusedLate},
        {"not acknowledged late", ReadFate::UnacknowledgedLate}};
    const struct { const char *name; Loaders loaders; bool uart; } lists[] = {
        {"no bootloader", Loaders::None, true}, {"several targets", Loaders::Several, true},
        {"list not acknowledged, no terminal", Loaders::Absent, false}};
    for (const auto &f : fates) {
        for (const auto &l : lists) {
            // A list of descriptors is no answer of the read's: two rows tell it.
            if (l.loaders == Loaders::Several && f.fate != ReadFate::Lost
                && f.fate != ReadFate::Late150)
                continue;
            // An empty list alone, after a lost read, is another test's.
            if (l.loaders == Loaders::None && (f.fate == ReadFate::Lost
                                               || f.fate == ReadFate::Late400))
                continue;
            QTest::addRow("%s, %s", f.name, l.name) << int(f.fate) << int(l.loaders) << l.uart;
        }
    }
}

// The first configuration read goes unanswered, or answered late, refused or not
// acknowledged, the device answering in order: the window's questions about bootloaders and
// the terminal that follow get their own answers, the terminal action is enabled as the
// device says, the read never says it succeeded, and the questions cost no more than the
// read's own wait, or the device's own lateness, the window running all along.
void TestSilentWait::unansweredFirstReadThenQueries()
{
    QFETCH(int, fate);
    QFETCH(int, loaders);
    QFETCH(bool, uart);
    Bench bench;
    bench.dev.faults().inOrder = true;
    bench.dev.setUartAvailable(uart);
    if (Loaders(loaders) == Loaders::Several)
        bench.dev.setBootloaders(hex("234161"));
    if (Loaders(loaders) == Loaders::Absent)
        bench.dev.setHandler(8, [](const DeviceEmulator::Request &) {
            return QList<DeviceEmulator::Frame>{{255, QByteArray()}};
        });
    const qint64 wait = scaled(2000);
    qint64 lateMs = 0;
    bench.onFirstRead([&]() {
        switch (ReadFate(fate)) {
        case ReadFate::Lost:
            bench.dev.faultResponseFrame(DeviceEmulator::FrameFault::Lost, 0);
            return;
        case ReadFate::Late110: lateMs = wait * 11 / 10; break;
        case ReadFate::Late150: lateMs = wait * 3 / 2; break;
        case ReadFate::Late400: lateMs = wait * 4; break;
        case ReadFate::RefusedLate:
            lateMs = wait * 3 / 2;
            bench.dev.faultResponseFrame(DeviceEmulator::FrameFault::RefusedLate, 0, int(lateMs));
            return;
        case ReadFate::UnacknowledgedLate:
            lateMs = wait * 3 / 2;
            bench.dev.notAcknowledgeRequest(0);
            break;
        }
        bench.dev.faultResponseFrame(DeviceEmulator::FrameFault::Late, 0, int(lateMs));
    });
    LoopGapMeter gaps;
    gaps.start();
    QVERIFY(bench.open());
    gaps.stop();
    QVERIFY(bench.readAt >= 0);
    const QList<DeviceEmulator::Request> &requests = bench.dev.requests();
    int readIndex = -1;
    for (int i = 0; i < requests.size() && readIndex < 0; ++i)
        if (subCommandOf(requests.at(i)) == 4)
            readIndex = i;
    QVERIFY(readIndex >= 0);
    // The bootloader list three times (the first not sent while the link could not be put
    // back in step, when the read's answer came later than that allows), then the
    // terminal's two questions, once each; the questions that put the link back in step
    // (the identity, and the buffer sizes of one asked again) aside.
    QString asked;
    int last = -1;
    for (int i = readIndex + 1; i < requests.size(); ++i) {
        if (isStepBack(requests.at(i)) || requests.at(i).command == 3)
            continue;
        asked += QString::number(requests.at(i).command);
        if (asked.size() <= 5 && requests.at(i).command == 7)
            last = i;
    }
    QVERIFY2(asked.startsWith("88867") || (ReadFate(fate) == ReadFate::Late400 && asked.startsWith("8867")),
             qPrintable(asked));
    QVERIFY(last > 0);
    // What the questions cost after the read's wait: the device's own lateness, and the
    // questions answered at once, nothing more.
    const qint64 spent = bench.times.at(last) - bench.readAt;
    QVERIFY2(spent < qMax(wait, lateMs) + wait / 2 + SlackMs, qPrintable(QString::number(spent)));
    QVERIFY2(gaps.longestGapMs() < MaxGapMs, qPrintable(QString::number(gaps.longestGapMs())));
    QCOMPARE(bench.action("actionNebTerminal")->isEnabled(), uart);
    OrqObject *page = bench.window->currentPage();
    QVERIFY(page);
    QVERIFY(!page->knowsDevice());
    QVERIFY(!page->statusBar()->currentMessage().contains(QStringLiteral("has succeeded")));
    // The next Reload reads the device.
    bench.action("actionReload")->trigger();
    QVERIFY(bench.settle());
    QVERIFY(page->knowsDevice());
}

QTEST_MAIN(TestSilentWait)
#include "tst_silentwait.moc"
