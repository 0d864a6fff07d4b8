// How the cost of work that piles up grows with it: the terminal's view fed poll
// after poll (text without line ends, and hexadecimal), the Bluetooth LE scan list
// filling with advertisers, the hub page's register poll, and a device page left
// polling in the main window.
//
// Each case runs at two sizes a factor ten apart, each in a fresh child process, and
// prints the time (wall, with the GUI thread's event processing) and the growth of
// the resident memory over what the case set up, with the ratio of the large size to
// the small one. Linear work gives a time ratio near 10; a ratio near 100 means the
// cost of one step grows with what came before it.
//
//   bench_growth [scale] [case]   (scale multiplies every size, default 1;
//                                  case: text, hex, scan, hub, page, default all)
//
// Sizes at scale 1:
//   text, hex  40 and 400 polls of 30 bytes from the radio module
//   scan       100 and 1000 advertisers, each advertising 5 times
//   hub        36 and 360 poll cycles of a hub with 32 products (6 minutes and an
//              hour at its 10 s period)
//   page       720 and 7200 poll ticks of the main window with the page of a DIN-rail
//              I/O module, whose live values are read at every tick (6 minutes and an
//              hour at 500 ms)

#include <QApplication>
#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <functional>
#include <memory>

#include "app/MainWindow.h"
#include "app/WdgScanBle.h"
#include "catalogue/OrqList.h"
#include "pages/common/OrqPage.h"
#include "pages/modbus/ModbusReadRequest.h"
#include "pages/modbus/OrqRailHub.h"
#include "pages/modbus/RsParameters.h"
#include "pages/modbus/WdgHubModTable.h"
#include "pages/rail/OrqRailDio16.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/FakeBleScanner.h"
#include "support/SettingsSandbox.h"
#include "tools/DlgUartTerm.h"
#include "tools/WdgUartTerm.h"

namespace {

// Resident memory in KiB (Linux), -1 where it cannot be read.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// What one run measured.
struct Run
{
    qint64 ns = -1;
    qint64 grownKiB = 0;
};

// A case: sets up, then `work` does `size` steps.
using Work = std::function<bool(int size)>;

Run measure(const Work &work, int size)
{
    settle();
    const qint64 before = residentKiB();
    QElapsedTimer t;
    t.start();
    if (!work(size))
        return {};
    settle();
    Run run;
    run.ns = t.nsecsElapsed();
    run.grownKiB = residentKiB() - before;
    return run;
}

// ---- Terminal ----------------------------------------------------------------------

Run terminal(int polls, bool hex)
{
    EmulatedDevice dev;
    auto *comm = new EmulatorComm(&dev);
    if (!comm->open())
        return {};
    OrqObject page(comm, nullptr, false);
    DlgUartTerm dialog(nullptr, &page);
    WdgUartTerm *term = dialog.widget();
    term->setDevice(&page, 6, 7, false);
    if (hex)
        term->findChild<QComboBox *>(QStringLiteral("comboBox_type"))->setCurrentIndex(1);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return {};
    // A chatty module: 30 printable bytes a poll, no line end.
    QByteArray chunk;
    for (int i = 0; i < 30; ++i)
        chunk.append(char('A' + i % 26));
    const Run run = measure(
        [&](int n) {
            for (int i = 0; i < n; ++i) {
                dev.uartFromModule(chunk);
                QMetaObject::invokeMethod(term, "_onReceive");
                QCoreApplication::processEvents();
                dev.clearLogs();
                comm->clearWrites();
            }
            return true;
        },
        polls);
    return run;
}

// ---- Scan list ---------------------------------------------------------------------

Run scanList(int devices)
{
    FakeBleScanner::install();
    WdgScanBle scan;
    scan.resize(416, 301);
    scan.show();
    if (!QTest::qWaitForWindowExposed(&scan))
        return {};
    // Discovery starts once the list has been painted.
    QElapsedTimer wait;
    wait.start();
    while (!(FakeBleScanner::last() && FakeBleScanner::last()->isRunning()) && wait.elapsed() < 5000)
        QTest::qWait(10);
    FakeBleScanner *scanner = FakeBleScanner::last();
    if (!scanner || !scanner->isRunning())
        return {};
    static const char *const names[] = {"ORQ-LW8-NUDRA4", "ORQ-ZENTA", "zqv-1234ABCD", "NEB_BLE_01",
                                        "ORQ-SF8-KRION", "ORQ-HUMO1"};
    const auto advertise = [&](int i, int round) {
        QBluetoothDeviceInfo info(QBluetoothAddress(quint64(0xA0B000000000ULL) + quint64(i)),
                                  QString::fromLatin1(names[i % 6]), 0);
        info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
        info.setRssi(qint16(-50 - (i + round) % 40));
        scanner->advertise(info);
        // Each advertisement comes in an event of its own.
        QCoreApplication::processEvents();
    };
    const Run run = measure(
        [&](int n) {
            // The list fills, then every device keeps advertising.
            for (int round = 0; round < 5; ++round) {
                for (int i = 0; i < n; ++i)
                    advertise(i, round);
            }
            return true;
        },
        devices);
    FakeBleScanner::uninstall();
    return run;
}

// ---- Hub poll ----------------------------------------------------------------------

// The hub's Modbus slave: reads of holding registers, from a table.
QByteArray slaveAnswer(const QVector<quint16> &registers, const QByteArray &request)
{
    if (request.size() != 8 || quint8(request[1]) != 3)
        return QByteArray();
    const int first = (quint8(request[2]) << 8) | quint8(request[3]);
    const int count = (quint8(request[4]) << 8) | quint8(request[5]);
    QByteArray answer;
    answer.append(request[0]).append(char(3)).append(char(2 * count));
    for (int r = first; r < first + count; ++r) {
        const quint16 v = r < registers.size() ? registers[r] : 0;
        answer.append(char(v >> 8)).append(char(v & 0xFF));
    }
    const quint16 crc = ModbusReadRequest::crc16(answer);
    return answer.append(char(crc & 0xFF)).append(char(crc >> 8));
}

constexpr int HubProducts = 32;

void fillHub(EmulatedDevice *dev, QVector<quint16> *registers)
{
    dev->setIdentity(30, 1, 14, 0x0102, QByteArray::fromHex("0102030405060708"));
    dev->setParam(10, QByteArray::fromHex("3150"));
    auto offline = OrqPage::create<OrqRailHub>(30, 0, 1, 14);
    offline->clearParams();
    offline->getValues();
    for (const OrqParam &p : offline->params()) {
        if (p.param() == 4)
            dev->setParam(4, p.data(), true);
    }
    dev->setParam(47, QByteArray(1, char(1)));
    for (int r = 0; r < 32; ++r)
        dev->setParam(quint8(15 + r), OrqParam(0, quint32(0xA100 + r)).data());
    for (quint8 id = 48; id <= 59; ++id)
        dev->setParam(id, QByteArray(4, '\0'));

    const int end = WdgHubModTable::registerAddress(HubProducts) + WdgHubModTable::registerCount();
    registers->fill(0, end);
    for (int i = 0; i < HubProducts; ++i) {
        const int base = WdgHubModTable::registerAddress(i);
        const quint32 id = quint32(0xA100 + i);
        (*registers)[base + 0] = quint16(id >> 16);
        (*registers)[base + 1] = quint16(id & 0xFFFF);
        (*registers)[base + 2] = 3600;
        (*registers)[base + 4] = 0x16;
        (*registers)[base + 6] = quint16(-90);
        (*registers)[base + 8] = quint16(2150 + i);
    }
}

Run hubPoll(int cycles)
{
    EmulatedDevice dev;
    QVector<quint16> registers;
    fillHub(&dev, &registers);
    dev.emulateHub([&registers](const QByteArray &r) { return slaveAnswer(registers, r); },
                   HubProducts);
    auto *comm = new EmulatorComm(&dev);
    if (!comm->open())
        return {};
    auto page = OrqPage::create<OrqRailHub>(comm);
    OrqList::instance()->describe(page.get());
    page->reload();
    page->stopPoll();
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get()))
        return {};
    // The first cycle adds the products the allow list lacks; every cycle reads them all.
    QMetaObject::invokeMethod(page.get(), "onPollTick");
    dev.clearLogs();
    QMetaObject::invokeMethod(page.get(), "onPollTick");
    if (dev.hubRequests().size() != HubProducts) {
        fprintf(stderr, "a cycle read %d products\n", int(dev.hubRequests().size()));
        return {};
    }
    const Run run = measure(
        [&](int n) {
            for (int i = 0; i < n; ++i) {
                // The values move, as a hub's do.
                registers[WdgHubModTable::registerAddress(i % HubProducts) + 8] = quint16(i);
                QMetaObject::invokeMethod(page.get(), "onPollTick");
                QCoreApplication::processEvents();
                dev.clearLogs();
                comm->clearWrites();
            }
            return true;
        },
        cycles);
    return run;
}

// ---- A page left polling -----------------------------------------------------------

Run pagePolling(int ticks)
{
    SettingsSandbox settings;
    FakeBleScanner::install();
    // A DIN-rail I/O module: its inputs, counters and temperature are read every 500 ms.
    EmulatedDevice dev;
    const int type = 14;
    dev.setIdentity(type, 0x156, 5, 0x0102, QByteArray::fromHex("0102030405060708"));
    dev.setParam(2, QByteArray::fromHex("00e1f505"));
    dev.setParam(3, QByteArray::fromHex("0f"));
    for (int n = 1; n <= OrqRailDio16::variant(type)->inputs; ++n)
        dev.setParam(quint8(9 + n), QByteArray(1, char(0xC0)));
    dev.setParam(30, QByteArray::fromHex("fa"));
    dev.setParam(31, QByteArray::fromHex("7d00"));
    dev.setParam(32, QByteArray::fromHex("f6"));
    dev.setParam(33, QByteArray::fromHex("01"));
    for (int k = 0; k < 7; ++k)
        dev.setParam(quint8(34 + k), QByteArray(6, '\0'), true);
    dev.setParam(41, QByteArray::fromHex("01"));
    dev.setParam(4, QByteArray::fromHex("00"), true);
    dev.setLiveValue(20, QByteArray::fromHex("cc5b0000"));
    dev.setLiveValue(21, QByteArray::fromHex("01000000"));
    dev.setLiveValue(22, QByteArray::fromHex("0100000002000000"));
    EmulatorComm *comm = nullptr;

    MainWindow::Factories factories;
    factories.updateUrl.clear();
    // Ticks are driven below, not by the clock.
    factories.pollIntervalMs = 3600 * 1000;
    factories.usbHid = [&](QWidget *parent, bool *) -> OrqObject * {
        if (comm)
            return nullptr;
        comm = new EmulatorComm(&dev);
        comm->open();
        auto page = OrqPage::create<OrqRailDio16>(comm);
        OrqList::instance()->describe(page.get());
        page->setParent(parent);
        return page.release();
    };
    factories.serial = [](QWidget *, bool *) -> OrqObject * { return nullptr; };

    MainWindow window(nullptr, factories);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {};
    QMetaObject::invokeMethod(&window, "on_orqManager");
    OrqObject *page = window.currentPage();
    if (!page)
        return {};
    page->stopPoll();
    // Every tick reads the live values: three requests.
    dev.clearLogs();
    QMetaObject::invokeMethod(&window, "on_orqManager");
    QMetaObject::invokeMethod(page, "onPollTick");
    if (dev.requests().size() != 3) {
        fprintf(stderr, "a tick made %d requests\n", int(dev.requests().size()));
        return {};
    }
    const Run run = measure(
        [&](int n) {
            for (int i = 0; i < n; ++i) {
                QMetaObject::invokeMethod(&window, "on_orqManager");
                QMetaObject::invokeMethod(page, "onPollTick");
                QCoreApplication::processEvents();
                dev.clearLogs();
                comm->clearWrites();
            }
            return window.currentPage() == page;
        },
        ticks);
    return run;
}

int child(const QByteArray &kind, int size)
{
    Run run;
    if (kind == "text")
        run = terminal(size, false);
    else if (kind == "hex")
        run = terminal(size, true);
    else if (kind == "scan")
        run = scanList(size);
    else if (kind == "hub")
        run = hubPoll(size);
    else if (kind == "page")
        run = pagePolling(size);
    if (run.ns < 0)
        return 1;
    printf("%lld %lld\n", static_cast<long long>(run.ns), static_cast<long long>(run.grownKiB));
    return 0;
}

Run runChild(const QByteArray &kind, int size)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--child"), QString::fromLatin1(kind), QString::number(size)});
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        // Why, as the child said it.
        fputs(process.readAllStandardError().constData(), stderr);
        return {};
    }
    const QList<QByteArray> fields =
        process.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    Run run;
    run.ns = fields.value(0).toLongLong();
    run.grownKiB = fields.value(1).toLongLong();
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && QByteArray(argv[1]) == "--child") {
        QApplication app(argc, argv);
        QLoggingCategory::setFilterRules(QStringLiteral("orq.*.debug=false"));
        // A box would wait for a user: the case is wrong, say so instead of waiting.
        QTimer boxes;
        QObject::connect(&boxes, &QTimer::timeout, [] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                fprintf(stderr, "a box came up: %s\n", qPrintable(box->windowTitle()));
                ::exit(3);
            }
        });
        boxes.start(200);
        return child(argv[2], QByteArray(argv[3]).toInt());
    }
    // Our own lock and settings, so that a running tool is neither blocked nor touched.
    QTemporaryDir tmp;
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    const int scale = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 1;
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    QTextStream out(stdout);

    struct Case
    {
        const char *kind;
        const char *what;
        const char *unit;
        int size;
    };
    const Case cases[] = {
        {"text", "terminal, text without line ends", "polls", 40},
        {"hex", "terminal, hexadecimal", "polls", 40},
        {"scan", "Bluetooth LE scan list", "advertisers", 100},
        {"hub", "hub page poll, 32 products", "cycles", 36},
        {"page", "I/O module page in the main window", "ticks", 720},
    };
    int failures = 0;
    for (const Case &c : cases) {
        if (!only.isEmpty() && only != c.kind)
            continue;
        const int small = c.size * scale;
        const Run a = runChild(c.kind, small);
        const Run b = runChild(c.kind, small * 10);
        if (a.ns < 0 || b.ns < 0) {
            out << c.what << ": a run failed\n";
            ++failures;
            continue;
        }
        const auto perStep = [](const Run &r, int steps) {
            return QString::number(double(r.ns) / 1e6 / steps, 'g', 3);
        };
        out << c.what << ": " << small << " " << c.unit << " " << a.ns / 1e6 << " ms, "
            << small * 10 << " " << b.ns / 1e6 << " ms, time ratio "
            << QString::number(double(b.ns) / double(qMax<qint64>(1, a.ns)), 'f', 1) << " ("
            << perStep(a, small) << " then " << perStep(b, small * 10) << " ms a step)"
            << "; resident memory grew " << a.grownKiB << " KiB and " << b.grownKiB << " KiB";
        if (a.grownKiB > 256)
            out << ", ratio " << QString::number(double(b.grownKiB) / double(a.grownKiB), 'f', 1);
        out << "\n";
        out.flush();
    }
    return failures ? 1 : 0;
}
