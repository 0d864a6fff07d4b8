#include <QtTest>

#include <memory>

#include "device/DeviceExchange.h"
#include "device/IdentityRecord.h"
#include "device/OrqObject.h"
#include "link/Comm.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/EmulatorLink.h"
#include "support/HidEmulatorDevice.h"
#include "support/ModalHelper.h"
#include "support/TestShard.h"

// Two requests back to back to a device that answers strictly in order, the first one's
// answer late at each edge the exchange keeps (just inside and just past its wait, past
// the bound of the question that puts the link back in step), cut, sent twice or never,
// and every later answer slower than any short watch: the second request ends with its
// own answer or a clear failure, never with what the device answered another request,
// and the device holds what was written. Every pair of requests on the in-process link,
// a set of pairs on the serial port, USB HID and Bluetooth LE. Beside them: the answer of
// the question that puts the link back in step late past its bound, coming while the link
// is idle; a late answer that carries that question's answer in its data; a late answer
// cut short; that question's answer come past its try while the next one waits, on a line
// busy until the try ended.
class TestPairing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pair_data();
    void pair();
    void stepBackCostsOneExchange_data();
    void stepBackCostsOneExchange();
    void newConnectionStartsInStep_data();
    void newConnectionStartsInStep();
    void noRetryWhereTheLinkTakesNoQuestion();
    void pausedFrameGoesOnAsItself_data();
    void pausedFrameGoesOnAsItself();
    void questionLost_data();
    void questionLost();
    void lateQuestionAnswer_data();
    void lateQuestionAnswer();
    void questionAnsweredAfterBusyLine_data();
    void questionAnsweredAfterBusyLine();
    void lostAnswerSplitAroundQuestion_data();
    void lostAnswerSplitAroundQuestion();
    void reopenedWhileAnswerOwed_data();
    void reopenedWhileAnswerOwed();
    void damagedThenLateQuestion_data();
    void damagedThenLateQuestion();
    void unaskedIdentityAnswer_data();
    void unaskedIdentityAnswer();
    void partialQuestionsLate_data();
    void partialQuestionsLate();
    void askedAgainAnsweredLate_data();
    void askedAgainAnsweredLate();
    void identityChanged_data();
    void identityChanged();
    void lateAnswerOfIdentityForm_data();
    void lateAnswerOfIdentityForm();
    void identityChangedInFrames_data();
    void identityChangedInFrames();
    void keepsSendingIdentityForm_data();
    void keepsSendingIdentityForm();
    void unaskedIdentityInFrames_data();
    void unaskedIdentityInFrames();
    void shortWaitLostThenOtherIdentity_data();
    void shortWaitLostThenOtherIdentity();
    void garbledAnswersEndTheTry_data();
    void garbledAnswersEndTheTry();
    void shortAnswersAheadOfQuestion_data();
    void shortAnswersAheadOfQuestion();
    void reopenedMidAnswer_data();
    void reopenedMidAnswer();
};

namespace {

// Every device wait lasts this share of its time in the product: a read's 2 s are 100 ms.
constexpr double WaitScale = 0.05;
// What a loaded 2-core machine may add to a try of the exchange: its writes, its error
// box, wake-ups that come late.
constexpr qint64 LoadedMachineMs = 500;

QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

enum class Kind {
    Read, Apply, Defaults, ClockRead, ClockSet, Version, Identity, Bootloaders, TermQuery,
    TermPoll, Live, TermData, ModemEnter, TermEcho
};
const QList<Kind> allKinds{Kind::Read, Kind::Apply, Kind::Defaults, Kind::ClockRead,
                           Kind::ClockSet, Kind::Version, Kind::Identity, Kind::Bootloaders,
                           Kind::TermQuery, Kind::TermPoll, Kind::Live, Kind::TermData,
                           Kind::ModemEnter};

const char *kindName(Kind kind)
{
    static const char *const names[] = {"read", "apply", "defaults", "clock read", "clock set",
                                        "version", "identity", "bootloaders", "terminal query",
                                        "terminal poll", "live value", "terminal data",
                                        "modem enter", "terminal poll echoing the identity"};
    return names[int(kind)];
}

// What happens to the first request's answer. StepBackLate: it comes just past its wait,
// and the answer of the question that puts the link back in step past that question's
// bound. LateCut: it comes past its wait, cut short.
enum class Edge { Inside, JustPast, PastBound, Cut, Twice, Never, StepBackLate, LateCut };
const QList<Edge> allEdges{Edge::Inside, Edge::JustPast, Edge::PastBound, Edge::Cut, Edge::Twice,
                           Edge::Never};

const char *edgeName(Edge edge)
{
    static const char *const names[] = {"just inside its wait", "just past its wait",
                                        "past the step-back's bound", "cut", "twice", "never",
                                        "lost, the step-back's answer past its bound",
                                        "past its wait and cut"};
    return names[int(edge)];
}

// The wait the program gives each request, before shortening.
// How a link is closed before it is opened again on the same port or device.
enum class Closed { AfterWait, ByTimeOut, InStepBack };

quint32 nominalWait(Kind kind)
{
    return kind == Kind::Defaults ? 8000 : 2000;
}

const QByteArray ClockBytes = hex("5d3c0068"); // as a configuration: 29 = 3c00 and a lone byte
const QByteArray Bootloaders = hex("234161");
const QByteArray LiveValue = hex("6009");
const QByteArray ModemAnswer = hex("4f4b");
// What a clock set sends, and what the device then holds.
constexpr quint32 SetTime = 0x12345678;
const QByteArray ClockHeld("clock set");

// A device with parameters 29 (2c01) and 30 (refused on every write), a clock that reads
// still and keeps what is set, a restore it cannot do (it answers 01), bootloaders, a
// terminal that echoes nothing.
void fill(EmulatedDevice &dev)
{
    dev.setParam(3, hex("07"));
    dev.setParam(14, hex("01"));
    dev.setParam(29, hex("2c01"));
    dev.setParam(30, hex("00"));
    dev.refuseParam(30);
    EmulatedDevice *device = &dev;
    dev.setSysHandler(0x08, [device](const QByteArray &args) {
        if (args.size() == 4)
            device->setClock(quint32(quint8(args[0])) | quint32(quint8(args[1])) << 8
                             | quint32(quint8(args[2])) << 16 | quint32(quint8(args[3])) << 24);
        return EmulatedDevice::SysAnswer::ok(args.isEmpty() ? ClockBytes : QByteArray());
    });
    dev.setRestoreAnswer(hex("01"));
    dev.setBootloaders(Bootloaders);
    dev.setUartResponder([](const QByteArray &) { return QByteArray(); });
    dev.setLiveValue(20, LiveValue);
    dev.setLiveValue(0xF2, ModemAnswer);
}

class Page : public OrqObject
{
public:
    explicit Page(Comm *comm) : OrqObject(comm, 8, 0, 0x105, 5, 0x210, 0, quint32(-1))
    {
        bufferSize = 128;
        setOwnsComm(false);
        defineParam(29, QStringLiteral("DeadTime"), QString(), false);
        defineParam(30, QStringLiteral("Locked"), QString(), false);
    }
};

// What one request ended with: an answer of its own form and its value, or a failure.
struct Outcome
{
    bool answered = false;
    QByteArray value;
};

Outcome raw(Page &page, quint8 command, const QByteArray &payload)
{
    DeviceExchange *x = page.deviceExchange();
    Outcome out;
    if (x->sendCommand(command, payload) < 0)
        return out;
    const OrqResponse r = x->receive(nominalWait(Kind::Read), false);
    out.answered = r.status == 1;
    out.value = r.data;
    return out;
}

// Whether the device holds the time a clock set sent (its clock runs on from it).
bool holdsSetTime(const EmulatedDevice &dev)
{
    return dev.clock() >= SetTime && dev.clock() < SetTime + 60;
}

// The answer of the question that puts the link back in step, as the device sends it.
QByteArray identityFrame(const EmulatedDevice &dev)
{
    return DeviceEmulator::encodeFrame(dev.linkType(), 1, QByteArray(1, '\x06') + dev.identity());
}

Outcome run(Kind kind, Page &page, EmulatedDevice &dev)
{
    Outcome out;
    switch (kind) {
    case Kind::Read: out.value = page.readConfiguration(); break;
    case Kind::Apply: {
        page.clearParams();
        page.addParam(29, hex("c201"));
        page.addParam(30, hex("01"));
        const auto result = page.applyConfig(nominalWait(kind));
        out.answered = !result.isEmpty();
        // What the device said of each: 29 taken, 30 refused.
        for (const auto &entry : result)
            if (entry.first != 0)
                out.value.append(char(entry.first)).append(char(entry.second));
        return out;
    }
    case Kind::Defaults: out.value = page.factoryDefaults(); break;
    case Kind::ClockRead: out.value = page.readClock(); break;
    case Kind::ClockSet: {
        // An acknowledgement carries nothing: what counts is what the device holds.
        const QByteArray data = page.setClock(SetTime);
        out.answered = page.lastExchangeTaken();
        out.value = data.isEmpty() && holdsSetTime(dev) ? ClockHeld : data;
        return out;
    }
    case Kind::Version: out.value = page.readSysVersion(); break;
    case Kind::Identity: out.value = page.readIdentity(false); break;
    case Kind::Bootloaders: return raw(page, 8, QByteArray());
    case Kind::TermQuery: return raw(page, 6, QByteArray());
    case Kind::TermPoll: return raw(page, 7, QByteArray());
    case Kind::Live: return raw(page, 20, QByteArray());
    case Kind::TermData: return raw(page, 6, hex("41"));
    case Kind::ModemEnter: return raw(page, 0xF2, QByteArray());
    case Kind::TermEcho:
        // The radio module sent the bytes of the identity's answer frame.
        dev.uartFromModule(identityFrame(dev));
        return raw(page, 7, QByteArray());
    }
    out.answered = !out.value.isEmpty();
    return out;
}

// The request's own answer, as its caller sees it.
QByteArray expected(Kind kind, const EmulatedDevice &dev)
{
    switch (kind) {
    case Kind::Read: return dev.encodeStore();
    case Kind::Apply: return QByteArray("\x1d\x00\x1e\x01", 4);
    case Kind::Defaults: return hex("01");
    case Kind::ClockRead: return ClockBytes;
    case Kind::Version: return hex("2001");
    case Kind::Identity: return dev.identity();
    case Kind::Bootloaders: return Bootloaders;
    case Kind::Live: return LiveValue;
    case Kind::ModemEnter: return ModemAnswer;
    case Kind::ClockSet: return ClockHeld;
    case Kind::TermEcho: return identityFrame(dev);
    case Kind::TermQuery:
    case Kind::TermPoll:
    case Kind::TermData: return QByteArray();
    }
    return QByteArray();
}

// The device on one link.
struct Rig
{
    explicit Rig(const QString &transport) : dev(EmulatorLink::linkTypeOf(transport))
    {
        fill(dev);
        if (transport == "in-process") {
            auto *c = new EmulatorComm(&dev);
            inProcess.reset(c);
            comm = c->open() ? c : nullptr;
        } else {
            link = std::make_unique<EmulatorLink>(&dev, transport);
            comm = link->comm();
        }
        if (comm)
            page = std::make_unique<Page>(comm);
    }
    ~Rig()
    {
        page.reset();
        link.reset();
        inProcess.reset();
    }
    // The device leaves and comes back; the link opens again.
    bool reconnect()
    {
        if (link)
            return link->reconnect();
        dev.dropLink();
        dev.reconnect();
        return comm->open();
    }
    // Until every answer the device owes has gone.
    void settle()
    {
        if (link) {
            link->settle();
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(dev.pendingAnswers(), 0, 10000);
    }

    EmulatedDevice dev;
    std::unique_ptr<EmulatorLink> link;
    std::unique_ptr<Comm> inProcess;
    Comm *comm = nullptr;
    std::unique_ptr<Page> page;
};

void addPair(const QString &transport, Kind first, Kind second, Edge edge)
{
    static int ordinal = 0;
    if (!inShard(ordinal++))
        return;
    QTest::addRow("%s: %s %s, then %s", qPrintable(transport), kindName(first), edgeName(edge),
                  kindName(second))
        << transport << int(first) << int(second) << int(edge);
}

// One row per link, those of this shard.
void addTransportRows(std::initializer_list<const char *> transports, int *ordinal)
{
    QTest::addColumn<QString>("transport");
    bool any = false;
    for (const char *t : transports) {
        if (!inShard((*ordinal)++))
            continue;
        any = true;
        QTest::newRow(t) << QString(t);
    }
    if (!any)
        QSKIP("no row in this shard");
}

// One row per link and case (a bool column `column`: the cases' values, in order, and
// their names), those of this shard.
void addTransportCaseRows(const char *column,
                          std::initializer_list<std::pair<bool, const char *>> cases, int *ordinal)
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<bool>(column);
    bool any = false;
    for (const char *transport : {"in-process", "serial", "hid", "ble"})
        for (const auto &c : cases) {
            if (!inShard((*ordinal)++))
                continue;
            any = true;
            QTest::addRow("%s: %s", transport, c.second) << QString(transport) << c.first;
        }
    if (!any)
        QSKIP("no row in this shard");
}

// One row per link and kind of the next request ("second"), those of this shard.
void addKindRows(const QList<Kind> &kinds, int *ordinal)
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("second");
    bool any = false;
    for (const char *transport : {"in-process", "serial", "hid", "ble"})
        for (Kind second : kinds) {
            if (!inShard((*ordinal)++))
                continue;
            any = true;
            QTest::addRow("%s, then %s", transport, kindName(second))
                << QString(transport) << int(second);
        }
    if (!any)
        QSKIP("no row in this shard");
}

} // namespace

void TestPairing::initTestCase()
{
    DeviceExchange::setWaitScale(WaitScale);
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*.debug=false"));
}

void TestPairing::cleanupTestCase()
{
    DeviceExchange::setWaitScale(1);
}

void TestPairing::pair_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("edge");
    // Every pair on the in-process link, the lost answer at each edge.
    for (Kind first : allKinds)
        for (Kind second : allKinds)
            for (Edge edge : allEdges)
                addPair("in-process", first, second, edge);
    // Pairs of each form of answer on the real links.
    const QList<QPair<Kind, Kind>> pairs{
        {Kind::Apply, Kind::Apply},     {Kind::ClockRead, Kind::Read},
        {Kind::Apply, Kind::Defaults},  {Kind::Read, Kind::Read},
        {Kind::Identity, Kind::Version}, {Kind::Live, Kind::ClockSet},
        {Kind::TermData, Kind::TermPoll}, {Kind::ModemEnter, Kind::Identity}};
    for (const char *transport : {"serial", "hid", "ble"})
        for (const auto &p : pairs)
            for (Edge edge : allEdges)
                addPair(transport, p.first, p.second, edge);
    // The step-back's own answer past its bound, then a device that answers at once; the
    // lost answer past its wait and cut short: every first request on the in-process link,
    // the pairs on the others.
    for (Edge edge : {Edge::StepBackLate, Edge::LateCut}) {
        for (Kind first : allKinds)
            for (Kind second : {Kind::Read, Kind::ClockSet, Kind::TermPoll, Kind::Identity})
                addPair("in-process", first, second, edge);
        for (const char *transport : {"serial", "hid", "ble"})
            for (const auto &p : pairs)
                addPair(transport, p.first, p.second, edge);
    }
    // A late answer that carries the identity's answer frame in its data, on every link.
    for (const char *transport : {"in-process", "serial", "hid", "ble"})
        for (Kind second : {Kind::TermPoll, Kind::Read, Kind::Identity, Kind::ClockSet,
                            Kind::Live, Kind::TermData})
            for (Edge edge : {Edge::JustPast, Edge::PastBound, Edge::StepBackLate})
                addPair(transport, Kind::TermEcho, second, edge);
}

void TestPairing::pair()
{
    QFETCH(QString, transport);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, edge);
    ModalHelper boxes;
    Rig rig(transport);
    QVERIFY(rig.page);
    Page &page = *rig.page;
    EmulatedDevice &dev = rig.dev;

    const int wait = int(DeviceExchange::scaledWait(nominalWait(Kind(first))));
    const int identityWait = int(DeviceExchange::scaledWait(DeviceExchange::IdentityWaitMs));
    // Every answer after the first: well inside its wait, slower than any short watch.
    const int slow = int(DeviceExchange::scaledWait(2000)) * 6 / 10;
    const int justPast = wait + qMax(wait / 10, 15);
    using R = DeviceEmulator::RelayAnswer;
    R lost{0, R::Whole};
    // The answers that come during the step-back or past it are counted from its first
    // request, which goes only once the lost request's wait is over: never inside that
    // wait, however late the machine runs it.
    switch (Edge(edge)) {
    case Edge::Inside: lost = {wait * 6 / 10, R::Whole}; break;
    case Edge::JustPast: lost = {justPast, R::Whole}; break;
    case Edge::StepBackLate: lost = {wait / 2, R::Whole, true}; break;
    case Edge::LateCut: lost = {wait / 2, R::Cut, true}; break;
    // Later than the whole step-back waits. (Its question after a buffer size when the
    // lost request was itself an identity read.)
    case Edge::PastBound:
        lost = {wait + identityWait * (Kind(first) == Kind::Identity ? 2 : 1) + wait / 2,
                R::Whole, true};
        break;
    case Edge::Cut: lost = {wait / 2, R::Cut}; break;
    case Edge::Twice: lost = {wait / 2, R::Twice}; break;
    case Edge::Never: lost = {0, R::None}; break;
    }
    dev.faults().relay = {lost};
    if (Edge(edge) == Edge::StepBackLate) {
        // The question (after the buffer size when the lost request was an identity read)
        // is answered past the step-back's bound, counted from the lost answer; every
        // answer after it comes at once.
        const int sizes = Kind(first) == Kind::Identity ? 1 : 0;
        const int bound = wait + identityWait * (sizes + 1);
        // (Two identity waits past it, counted by the device from the question's arrival,
        // after the step-back counts its bound from.)
        dev.faults().relay.append({bound - wait / 2 + 2 * identityWait, R::Whole});
        for (int i = 0; i < 12; ++i)
            dev.faults().relay.append({0, R::Whole});
    }
    for (int i = 0; i < 12; ++i)
        dev.faults().relay.append({slow, R::Whole});

    const Outcome one = run(Kind(first), page, dev);
    const QByteArray oneExpected = expected(Kind(first), dev);
    if (Edge(edge) == Edge::Inside)
        QVERIFY2(one.answered && one.value == oneExpected, one.value.toHex().constData());
    else if (one.answered)
        QVERIFY2(one.value == oneExpected, one.value.toHex().constData());

    // The second request: its own answer, or a clear failure; the link, back in step, then
    // gives the next request its own.
    // A clock set counts by what the device holds: not the time set before.
    const auto unsetClock = [&]() {
        if (Kind(second) == Kind::ClockSet)
            dev.setClock(SetTime - 3600);
    };
    unsetClock();
    const bool clockSetBefore = holdsSetTime(dev);
    Outcome two = run(Kind(second), page, dev);
    const bool stepBackFailed = page.deviceExchange()->stepBackFailed();
    const QByteArray twoExpected = expected(Kind(second), dev);
    if (two.answered)
        QVERIFY2(two.value == twoExpected, qPrintable(two.value.toHex() + " / " + twoExpected.toHex()));
    const bool pastBound = Edge(edge) == Edge::PastBound;
    const bool stepBackLate = Edge(edge) == Edge::StepBackLate;
    if (pastBound || stepBackLate) {
        // The request did not go: said as its failure.
        QVERIFY(!two.answered);
        QVERIFY(stepBackFailed);
    }
    // A request said not to have gone did not reach the device.
    if (stepBackFailed && Kind(second) == Kind::ClockSet)
        QCOMPARE(holdsSetTime(dev), clockSetBefore);
    // Every late answer comes while the link is idle; the device then answers at once.
    if (stepBackLate)
        rig.settle();
    if (!two.answered) {
        QVERIFY(pastBound || stepBackLate || Edge(edge) == Edge::Twice
                || Edge(edge) == Edge::LateCut);
        unsetClock();
        two = run(Kind(second), page, dev);
        QVERIFY2(two.answered, kindName(Kind(second)));
        QVERIFY2(two.value == expected(Kind(second), dev), two.value.toHex().constData());
    }
    // Requests of the page that show their errors say why they could not go.
    if (pastBound && (Kind(second) == Kind::Read || Kind(second) == Kind::Defaults))
        QVERIFY2(boxes.texts().contains(DeviceExchange::outOfStepText()),
                 qPrintable(boxes.texts().join(" | ")));

    rig.settle();
    // The device holds what was written: 29 once an apply went, never 30.
    const bool applied = Kind(first) == Kind::Apply || Kind(second) == Kind::Apply;
    QCOMPARE(dev.param(29), applied ? hex("c201") : hex("2c01"));
    QCOMPARE(dev.param(30), hex("00"));
    QCOMPARE(dev.param(3), hex("07"));
    QCOMPARE(dev.param(14), hex("01"));
    QVERIFY(page.isLinkOk());
}

void TestPairing::stepBackCostsOneExchange_data()
{
    static int ordinal = 0;
    addTransportRows({"in-process", "serial", "hid", "ble"}, &ordinal);
}

// After a lost answer, a device that answers at once costs the next request its own
// time and one question: no wait stands in for the lost answer.
void TestPairing::stepBackCostsOneExchange()
{
    QFETCH(QString, transport);
    Rig rig(transport);
    QVERIFY(rig.page);
    Page &page = *rig.page;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(page.readConfiguration(), rig.dev.encodeStore());
    const qint64 own = clock.elapsed();
    rig.dev.silenceRequest(0);
    QVERIFY(page.readConfiguration().isEmpty());
    clock.restart();
    QCOMPARE(page.readConfiguration(), rig.dev.encodeStore());
    const qint64 after = clock.elapsed();
    // Its own time and one exchange of about as long, with room for a loaded machine:
    // well under the read's wait.
    QVERIFY2(after < 3 * own + 60 && after < qint64(DeviceExchange::scaledWait(2000)),
             qPrintable(QStringLiteral("%1 ms, a read alone %2 ms").arg(after).arg(own)));
}

void TestPairing::newConnectionStartsInStep_data()
{
    // A serial port has no leaving device to emulate.
    static int ordinal = 0;
    addTransportRows({"in-process", "hid", "ble"}, &ordinal);
}

// A lost answer, then a question to put the link back in step that the device never
// answers; the device leaves and comes back and the link opens again (as the updater
// reopens Bluetooth LE): nothing sent before can be answered on the new connection, and
// its first request goes alone.
void TestPairing::newConnectionStartsInStep()
{
    QFETCH(QString, transport);
    ModalHelper boxes;
    Rig rig(transport);
    QVERIFY(rig.page);
    Page &page = *rig.page;
    QCOMPARE(page.readConfiguration(), rig.dev.encodeStore());
    rig.dev.faults().silent = true;
    QVERIFY(page.readConfiguration().isEmpty());
    QVERIFY(page.readConfiguration().isEmpty());
    QVERIFY(page.lastStepBackFailed());
    rig.dev.faults().silent = false;
    QVERIFY(rig.reconnect());
    const int before = rig.dev.requests().size();
    QCOMPARE(page.readConfiguration(), rig.dev.encodeStore());
    QCOMPARE(rig.dev.requests().size(), before + 1);
    QCOMPARE(page.readIdentity(false), rig.dev.identity());
}

// Out of step, on a link that takes no write while it stays open: the question cannot go,
// and the error does not ask for a retry that could not work.
void TestPairing::noRetryWhereTheLinkTakesNoQuestion()
{
    ModalHelper boxes;
    Rig rig("in-process");
    QVERIFY(rig.page);
    Page &page = *rig.page;
    rig.dev.silenceRequest(0);
    QVERIFY(page.readConfiguration().isEmpty());
    static_cast<EmulatorComm *>(rig.comm)->setWriteFails(true);
    QVERIFY(page.readConfiguration().isEmpty());
    QVERIFY(page.lastStepBackFailed());
    QCOMPARE(boxes.texts().last(), DeviceExchange::outOfStepText(false));
    QVERIFY(!boxes.texts().last().contains(QStringLiteral("retry")));
}

void TestPairing::pausedFrameGoesOnAsItself_data()
{
    static int ordinal = 0;
    addTransportRows({"in-process", "serial", "hid", "ble"}, &ordinal);
}

// A terminal poll whose answer stops after its header for longer than the poll's wait and
// then goes on, its data the identity's answer frame; the device answers every request
// after it slowly, within its wait. What goes on is the rest of that frame, never a frame
// of its own: the next poll ends with its own module bytes or a clear failure, and the
// one after it with its own.
void TestPairing::pausedFrameGoesOnAsItself()
{
    QFETCH(QString, transport);
    ModalHelper boxes;
    Rig rig(transport);
    QVERIFY(rig.page);
    Page &page = *rig.page;
    EmulatedDevice &dev = rig.dev;
    const int wait = int(DeviceExchange::scaledWait(nominalWait(Kind::Read)));
    const QByteArray answer = DeviceEmulator::encodeFrame(dev.linkType(), 1, identityFrame(dev));
    const DeviceEmulator::Handler poll = dev.handler(7);
    bool paused = false;
    dev.setHandler(7, [&](const DeviceEmulator::Request &r) {
        if (paused)
            return poll(r);
        paused = true;
        dev.faults().inOrder = true;
        dev.sendRaw(answer.left(4));
        dev.faults().delayMs = wait + wait / 2;
        dev.sendRaw(answer.mid(4));
        dev.faults().delayMs = wait * 6 / 10;
        return QList<DeviceEmulator::Frame>();
    });

    QVERIFY(!raw(page, 7, QByteArray()).answered);
    dev.uartFromModule("RING\r\n");
    const Outcome two = raw(page, 7, QByteArray());
    if (two.answered)
        QCOMPARE(two.value, QByteArray("RING\r\n"));
    rig.settle();
    dev.uartFromModule("OK\r\n");
    const Outcome three = raw(page, 7, QByteArray());
    QVERIFY(three.answered);
    // Module bytes a poll that did not go left for the next.
    QVERIFY2(three.value == "OK\r\n" || (!two.answered && three.value == "RING\r\nOK\r\n"),
             three.value.constData());
}

namespace {

// How the step-back's questions are lost: the device busy (restarting), answering nothing
// at all, or the identity request alone dropped as a damaged frame, its buffer sizes
// answered.
enum class Loss { Busy, Damaged };

bool isIdentityQuestion(const DeviceEmulator::Request &r)
{
    return r.command == 5 && r.payload == DeviceExchange::identityRequestPayload();
}

// While `losing` holds, the device loses what it gets as `loss` says.
void loseQuestions(EmulatedDevice &dev, const bool &losing, Loss loss)
{
    EmulatedDevice *device = &dev;
    const bool *on = &losing;
    QObject::connect(&dev, &DeviceEmulator::requestReceived, &dev, [device, on, loss](quint8) {
        device->faults().silent
            = *on && (loss == Loss::Busy || isIdentityQuestion(device->requests().last()));
    });
}

// The questions asked from request `from` on: each ends with an identity request (one
// asked again also starts with one, before its buffer sizes).
int identityQuestions(const EmulatedDevice &dev, int from)
{
    const auto &r = dev.requests();
    int n = 0;
    for (int i = from; i < r.size(); ++i)
        n += isIdentityQuestion(r.at(i)) && (i + 1 == r.size() || r.at(i + 1).command != 3) ? 1 : 0;
    return n;
}

// The requests from `from` on, one letter each: I an identity request, S a buffer size,
// - any other.
QString asked(const EmulatedDevice &dev, int from)
{
    QString letters;
    for (int i = from; i < dev.requests().size(); ++i) {
        const DeviceEmulator::Request &r = dev.requests().at(i);
        letters += QLatin1Char(isIdentityQuestion(r) ? 'I' : r.command == 3 ? 'S' : '-');
    }
    return letters;
}

// Puts the link out of step: the answer of a whole-configuration read is lost.
void loseOneRead(Page &page, EmulatedDevice &dev)
{
    dev.silenceRequest(0);
    QVERIFY(page.readConfiguration().isEmpty());
    QVERIFY(page.deviceExchange()->comm()->pairing().isOutOfStep());
}

// The answer of the next question that puts the link back in step (its buffer sizes and
// its identity), held back past its try: it comes when the test releases it, at once
// (`afterMs` < 0) or `afterMs` after the next request came, ahead of that one's answer.
class HeldQuestion
{
public:
    explicit HeldQuestion(EmulatedDevice &dev) : m_dev(dev)
    {
        const DeviceEmulator::Handler size = dev.handler(3);
        const DeviceEmulator::Handler param = dev.handler(5);
        dev.setHandler(3, [this, size](const DeviceEmulator::Request &r) {
            return m_holding ? keep(size(r)) : size(r);
        });
        dev.setHandler(5, [this, param](const DeviceEmulator::Request &r) {
            if (!m_holding || !isIdentityQuestion(r))
                return param(r);
            m_holding = false;
            return keep(param(r));
        });
    }
    // The question came and its answer is held.
    bool held() const { return !m_holding && !m_held.isEmpty(); }
    QByteArray bytes() const { return m_held; }
    void release(int afterMs)
    {
        if (afterMs < 0) {
            m_dev.sendRaw(m_held);
            return;
        }
        auto sent = std::make_shared<bool>(false);
        EmulatedDevice *dev = &m_dev;
        const QByteArray held = m_held;
        QObject::connect(dev, &DeviceEmulator::requestReceived, dev, [dev, held, sent, afterMs](quint8) {
            if (*sent)
                return;
            *sent = true;
            dev->faults().inOrder = true;
            dev->faults().delayMs = afterMs;
            dev->sendRaw(held);
            dev->faults().delayMs = 0;
        });
    }

private:
    QList<DeviceEmulator::Frame> keep(const QList<DeviceEmulator::Frame> &frames)
    {
        for (const auto &f : frames)
            m_held += DeviceEmulator::encodeFrame(m_dev.linkType(), f.status, f.payload);
        return {};
    }

    EmulatedDevice &m_dev;
    QByteArray m_held;
    bool m_holding = true;
};


} // namespace

void TestPairing::questionLost_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("lost");
    QTest::addColumn<int>("loss");
    QTest::addColumn<bool>("learnt");
    static int ordinal = 0;
    for (const char *transport : {"in-process", "serial", "hid", "ble"})
        for (int lost : {1, 2, 3, 7})
            for (Loss loss : {Loss::Busy, Loss::Damaged})
                for (bool learnt : {false, true}) {
                    if (!inShard(ordinal++))
                        continue;
                    QTest::addRow("%s: %d question(s) lost, %s, identity %s", transport, lost,
                                  loss == Loss::Busy ? "device busy" : "identity request damaged",
                                  learnt ? "known" : "to learn")
                        << QString(transport) << lost << int(loss) << learnt;
                }
}

// A lost answer, then the question that puts the link back in step lost once or again
// and again (the device restarting, or the request damaged on the way); the device then
// answers everything at once. Every try asks a question, says that a retry can work and
// waits no longer than its own bound; the first try after the device answers again reads
// the device, and nothing is written.
void TestPairing::questionLost()
{
    QFETCH(QString, transport);
    QFETCH(int, lost);
    QFETCH(int, loss);
    QFETCH(bool, learnt);
    ModalHelper boxes;
    Rig rig(transport);
    QVERIFY(rig.page);
    Page &page = *rig.page;
    EmulatedDevice &dev = rig.dev;
    if (learnt) {
        // A first step-back learns the identity; the next ones ask for it byte for byte.
        loseOneRead(page, dev);
        QCOMPARE(page.readConfiguration(), dev.encodeStore());
        QVERIFY(!page.deviceExchange()->comm()->pairing().identityAnswer().isEmpty());
    }
    loseOneRead(page, dev);
    bool losing = true;
    loseQuestions(dev, losing, Loss(loss));
    // A try's own bound: the lost read's wait, then an identity wait for each request of
    // its question, or of the question before when it asks again narrower (the questions
    // start afresh). Beside it, room for a loaded machine.
    const qint64 identityWait = DeviceExchange::scaledWait(DeviceExchange::IdentityWaitMs);
    const qint64 readWait = DeviceExchange::scaledWait(nominalWait(Kind::Read));
    int previous = 0;
    for (int i = 0; i < lost; ++i) {
        const int before = dev.requests().size();
        QElapsedTimer took;
        took.start();
        QVERIFY(page.readConfiguration().isEmpty());
        const qint64 spent = took.elapsed();
        const int requests = dev.requests().size() - before;
        const qint64 bound = readWait + identityWait * qMax(requests, previous);
        previous = requests;
        QVERIFY2(spent < bound + LoadedMachineMs,
                 qPrintable(QStringLiteral("%1 ms, its bound %2 ms").arg(spent).arg(bound)));
        QVERIFY(page.lastStepBackFailed());
        QCOMPARE(identityQuestions(dev, before), 1);
        QCOMPARE(boxes.texts().last(), DeviceExchange::outOfStepText(true));
    }
    losing = false;
    const int before = dev.requests().size();
    QCOMPARE(page.readConfiguration(), dev.encodeStore());
    QVERIFY(!page.lastStepBackFailed());
    QCOMPARE(identityQuestions(dev, before), 1);
    QCOMPARE(page.readIdentity(false), dev.identity());
    rig.settle();
    QCOMPARE(dev.param(29), hex("2c01"));
    QCOMPARE(dev.param(30), hex("00"));
    QVERIFY(dev.writes().isEmpty());
    QVERIFY(page.isLinkOk());
}

void TestPairing::lateQuestionAnswer_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("second");
    // When the late answer comes: while the link is idle, or so many ms after the next
    // question went (before that question's own answer).
    static int ordinal = 0;
    for (const char *transport : {"in-process", "serial", "hid", "ble"})
        for (int after : {-1, 0, 5, 30})
            for (Kind second : {Kind::Read, Kind::ClockRead, Kind::ClockSet, Kind::TermPoll,
                                Kind::Identity, Kind::Apply}) {
                if (!inShard(ordinal++))
                    continue;
                QTest::addRow("%s: late answer %s, then %s", transport,
                              after < 0 ? "while idle"
                                        : qPrintable(QStringLiteral("%1 ms after the next question").arg(after)),
                              kindName(second))
                    << QString(transport) << after << int(second);
            }
}

// The question's answer comes past its try's wait, on a line quiet until then: while the
// link is idle (the next try takes it and asks nothing), or just after the next question
// went, right before that question's own answer. The next request ends with its own
// answer; the device holds what was written.
void TestPairing::lateQuestionAnswer()
{
    QFETCH(QString, transport);
    QFETCH(int, after);
    QFETCH(int, second);
    ModalHelper boxes;
    Rig rig(transport);
    QVERIFY(rig.page);
    Page &page = *rig.page;
    EmulatedDevice &dev = rig.dev;
    loseOneRead(page, dev);
    // The question (a buffer size, then the identity) waits past its try: its answer comes
    // when the test says.
    HeldQuestion question(dev);
    QVERIFY(page.readConfiguration().isEmpty());
    QVERIFY(page.lastStepBackFailed());
    QVERIFY(question.held());

    const int before = dev.requests().size();
    question.release(after);
    if (after < 0)
        rig.settle();
    const Outcome two = run(Kind(second), page, dev);
    QVERIFY2(two.answered, kindName(Kind(second)));
    QVERIFY2(two.value == expected(Kind(second), dev), two.value.toHex().constData());
    // A late answer that came while the link was idle puts it back in step alone.
    QCOMPARE(identityQuestions(dev, before),
             (after < 0 ? 0 : 1) + (Kind(second) == Kind::Identity ? 1 : 0));
    rig.settle();
    const Outcome three = run(Kind::Read, page, dev);
    QVERIFY(three.answered);
    QCOMPARE(three.value, dev.encodeStore());
    QCOMPARE(dev.param(29), Kind(second) == Kind::Apply ? hex("c201") : hex("2c01"));
    QCOMPARE(dev.param(30), hex("00"));
}

void TestPairing::questionAnsweredAfterBusyLine_data()
{
    static int ordinal = 0;
    addKindRows({Kind::Read, Kind::ClockSet, Kind::TermPoll, Kind::Identity, Kind::Apply}, &ordinal);
}

// The lost read's answer comes late and slowly, a continuation frame at a time, from the
// question's arrival until past that question's try; the question's own answer follows
// them while the next try waits. The line was heard until the try ended: its question
// may still be answered and is not asked again. The next try asks nothing, takes that
// answer, and its request ends with its own.
void TestPairing::questionAnsweredAfterBusyLine()
{
    QFETCH(QString, transport);
    QFETCH(int, second);
    ModalHelper boxes;
    Rig rig(transport);
    QVERIFY(rig.page);
    Page &page = *rig.page;
    EmulatedDevice &dev = rig.dev;
    const int identityWait = int(DeviceExchange::scaledWait(DeviceExchange::IdentityWaitMs));
    const int readWait = int(DeviceExchange::scaledWait(nominalWait(Kind::Read)));
    // The read's answer as the slow device sends it: one continuation frame a byte.
    dev.setContinuationSize(1);
    QList<QByteArray> slow;
    for (const DeviceEmulator::Frame &f : dev.acceptedAnswer(dev.encodeStore()))
        slow << DeviceEmulator::encodeFrame(dev.linkType(), f.status, f.payload);
    dev.setContinuationSize(0);
    // Its frames span the question's try (the read's wait and an identity wait) and half a
    // pace more, half a pace off its end; a pace is a fraction of the quiet after which a
    // question is in doubt.
    const int pace = (readWait + identityWait) / (slow.size() - 1);
    QVERIFY2(pace <= identityWait / 3, qPrintable(QString::number(pace)));
    loseOneRead(page, dev);
    HeldQuestion question(dev);
    auto sent = std::make_shared<bool>(false);
    QObject::connect(&dev, &DeviceEmulator::requestReceived, &dev, [&dev, slow, pace, sent](quint8) {
        if (*sent)
            return;
        *sent = true;
        dev.faults().inOrder = true;
        for (int i = 0; i < slow.size(); ++i) {
            dev.faults().delayMs = i * pace + pace / 2;
            dev.sendRaw(slow.at(i));
        }
        dev.faults().delayMs = 0;
    });
    QVERIFY(page.readConfiguration().isEmpty());
    QVERIFY(page.lastStepBackFailed());
    QVERIFY(*sent && question.held());
    // The question's answer, behind the read's last frame, a pace after the try ended.
    dev.faults().delayMs = pace;
    dev.sendRaw(question.bytes());
    dev.faults().delayMs = 0;

    const int before = dev.requests().size();
    const Outcome two = run(Kind(second), page, dev);
    QVERIFY2(two.answered, kindName(Kind(second)));
    QVERIFY2(two.value == expected(Kind(second), dev), two.value.toHex().constData());
    // No question went: the one out was answered.
    QCOMPARE(identityQuestions(dev, before), Kind(second) == Kind::Identity ? 1 : 0);
    rig.settle();
    const Outcome three = run(Kind::Read, page, dev);
    QVERIFY(three.answered);
    QCOMPARE(three.value, dev.encodeStore());
    QCOMPARE(dev.param(29), Kind(second) == Kind::Apply ? hex("c201") : hex("2c01"));
    QCOMPARE(dev.param(30), hex("00"));
}

void TestPairing::lostAnswerSplitAroundQuestion_data()
{
    static int ordinal = 0;
    addKindRows({Kind::Read, Kind::ClockRead, Kind::TermPoll}, &ordinal);
}

// A terminal poll's answer, its data the identity's answer frame, comes past its wait: its
// header while the link is idle, its data right after the question that puts the link
// back in step went, the question's own answer a little later. The header is the start of
// a frame the step-back reads whole: its data never passes for the question's answer, and
// the next request ends with its own.
void TestPairing::lostAnswerSplitAroundQuestion()
{
    QFETCH(QString, transport);
    QFETCH(int, second);
    ModalHelper boxes;
    Rig rig(transport);
    QVERIFY(rig.page);
    Page &page = *rig.page;
    EmulatedDevice &dev = rig.dev;
    // The identity learnt: the question is the identity alone, byte for byte.
    loseOneRead(page, dev);
    QCOMPARE(page.readConfiguration(), dev.encodeStore());
    rig.settle();

    const QByteArray answer = DeviceEmulator::encodeFrame(dev.linkType(), 1, identityFrame(dev));
    const DeviceEmulator::Handler poll = dev.handler(7);
    bool lose = true;
    dev.setHandler(7, [&](const DeviceEmulator::Request &r) {
        if (!lose)
            return poll(r);
        lose = false;
        return QList<DeviceEmulator::Frame>();
    });
    QVERIFY(!raw(page, 7, QByteArray()).answered);
    dev.sendRaw(answer.left(4));
    rig.settle();
    const DeviceEmulator::Handler param = dev.handler(5);
    bool split = false;
    dev.setHandler(5, [&](const DeviceEmulator::Request &r) {
        if (split || !isIdentityQuestion(r))
            return param(r);
        split = true;
        dev.faults().inOrder = true;
        dev.sendRaw(answer.mid(4));
        // The question's own answer comes after the next request went.
        dev.faults().relay = {{int(DeviceExchange::scaledWait(2000)) / 3,
                               DeviceEmulator::RelayAnswer::Whole}};
        return param(r);
    });
    const Outcome two = run(Kind(second), page, dev);
    QVERIFY(split);
    QVERIFY2(two.answered, kindName(Kind(second)));
    QVERIFY2(two.value == expected(Kind(second), dev), two.value.toHex().constData());
    rig.settle();
    const Outcome three = run(Kind::Read, page, dev);
    QVERIFY(three.answered);
    QCOMPARE(three.value, dev.encodeStore());
}

void TestPairing::reopenedWhileAnswerOwed_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("closed");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    // Bluetooth LE opens again only as a new connection.
    static int ordinal = 0;
    bool any = false;
    const QList<QPair<Kind, Kind>> pairs{{Kind::ClockRead, Kind::Read},
                                         {Kind::Read, Kind::ClockRead},
                                         {Kind::Version, Kind::Identity},
                                         {Kind::Identity, Kind::TermPoll}};
    for (const char *transport : {"in-process", "serial", "hid"})
        for (const auto &p : pairs) {
            if (!inShard(ordinal++))
                continue;
            any = true;
            QTest::addRow("%s: %s, reopened, then %s", transport, kindName(p.first),
                          kindName(p.second))
                << QString(transport) << int(Closed::AfterWait) << int(p.first) << int(p.second);
        }
    // Only a serial link closes itself when a read ends by its time-out.
    for (const char *transport : {"in-process", "serial"})
        for (Kind second : {Kind::Read, Kind::ClockRead, Kind::Version}) {
            if (!inShard(ordinal++))
                continue;
            any = true;
            QTest::addRow("%s: live value closing the link by its time-out, reopened, then %s",
                          transport, kindName(second))
                << QString(transport) << int(Closed::ByTimeOut) << int(Kind::Live) << int(second);
        }
    // A close from the event loop while a read waits: the fake HID library runs it inside
    // its own wait, which the real one never does.
    for (const char *transport : {"in-process", "serial"})
        for (Kind second : {Kind::Read, Kind::ClockRead, Kind::Live}) {
            if (!inShard(ordinal++))
                continue;
            any = true;
            QTest::addRow("%s: read lost, the link closed while the question is out, reopened, "
                          "then %s", transport, kindName(second))
                << QString(transport) << int(Closed::InStepBack) << int(Kind::Read) << int(second);
        }
    if (!any)
        QSKIP("no row in this shard");
}

// A request's answer is late; the link is closed and opened again on the same port or
// device, which never left, and the late answer comes after that: it is the answer of a
// request sent before, never the next request's. The link is closed after the request's
// wait, by the read's own time-out, or while the question that puts the link back in
// step waits for its answer.
void TestPairing::reopenedWhileAnswerOwed()
{
    QFETCH(QString, transport);
    QFETCH(int, closed);
    QFETCH(int, first);
    QFETCH(int, second);
    // Waits long enough for the link to close and open again inside them on a loaded
    // machine.
    DeviceExchange::setWaitScale(3 * WaitScale);
    const auto restore = qScopeGuard([] { DeviceExchange::setWaitScale(WaitScale); });
    ModalHelper boxes;
    Rig rig(transport);
    QVERIFY(rig.page);
    Page &page = *rig.page;
    EmulatedDevice &dev = rig.dev;
    const int wait = int(DeviceExchange::scaledWait(nominalWait(Kind(first))));
    using R = DeviceEmulator::RelayAnswer;
    QElapsedTimer clock;
    int late = wait * 2;
    switch (Closed(closed)) {
    case Closed::AfterWait:
        dev.faults().relay = {{late, R::Whole}};
        clock.start();
        QVERIFY(!run(Kind(first), page, dev).answered);
        rig.comm->close();
        break;
    case Closed::ByTimeOut: {
        dev.faults().relay = {{late, R::Whole}};
        clock.start();
        DeviceExchange *x = page.deviceExchange();
        QVERIFY(x->sendCommand(20, QByteArray()) >= 0);
        QVERIFY(x->receive(nominalWait(Kind::Read), true).data.isEmpty());
        QVERIFY(!rig.comm->isOpen());
        break;
    }
    case Closed::InStepBack: {
        dev.silenceRequest(0);
        QVERIFY(!run(Kind(first), page, dev).answered);
        // The question's answer comes well after the link was opened again.
        const int identityWait = int(DeviceExchange::scaledWait(DeviceExchange::IdentityWaitMs));
        late = 2 * (wait + identityWait);
        dev.faults().relay = {{late, R::Whole}};
        QTimer closing;
        closing.setSingleShot(true);
        QObject::connect(&closing, &QTimer::timeout, rig.comm, [&rig]() { rig.comm->close(); });
        closing.start(identityWait / 2);
        clock.start();
        QVERIFY(!run(Kind(second), page, dev).answered);
        QVERIFY(!closing.isActive());
        break;
    }
    }
    QVERIFY(rig.comm->open());
    // Opened again before the late answer came.
    QVERIFY(clock.elapsed() < late);
    const Outcome two = run(Kind(second), page, dev);
    QVERIFY2(two.answered, kindName(Kind(second)));
    QVERIFY2(two.value == expected(Kind(second), dev), two.value.toHex().constData());
    rig.settle();
    const Outcome three = run(Kind::Read, page, dev);
    QVERIFY(three.answered);
    QCOMPARE(three.value, dev.encodeStore());
}

void TestPairing::damagedThenLateQuestion_data()
{
    static int ordinal = 0;
    addTransportRows({"in-process", "serial", "hid", "ble"}, &ordinal);
}

// A lost identity read makes each question ask a buffer size before the identity. The
// first question's identity request is dropped as damaged (its buffer size answered); the
// answer of the question asked again comes past its try, right after the third question
// went. Those buffer sizes in a row never pass for the third question's: it reads its
// own answer, and the requests after it theirs.
void TestPairing::damagedThenLateQuestion()
{
    QFETCH(QString, transport);
    ModalHelper boxes;
    Rig rig(transport);
    QVERIFY(rig.page);
    Page &page = *rig.page;
    EmulatedDevice &dev = rig.dev;
    dev.silenceRequest(0);
    QVERIFY(page.readIdentity(false).isEmpty());
    QVERIFY(page.deviceExchange()->comm()->pairing().lostIdentityRead());

    enum { Dropping, Holding, Answering } phase = Dropping;
    QByteArray held;
    const quint8 type = dev.linkType();
    const DeviceEmulator::Handler size = dev.handler(3);
    const DeviceEmulator::Handler param = dev.handler(5);
    const auto hold = [&](const QList<DeviceEmulator::Frame> &frames) {
        for (const auto &f : frames)
            held += DeviceEmulator::encodeFrame(type, f.status, f.payload);
        return QList<DeviceEmulator::Frame>();
    };
    dev.setHandler(3, [&](const DeviceEmulator::Request &r) {
        return phase == Holding ? hold(size(r)) : size(r);
    });
    dev.setHandler(5, [&](const DeviceEmulator::Request &r) {
        if (!isIdentityQuestion(r) || phase == Answering)
            return param(r);
        return phase == Holding ? hold(param(r)) : QList<DeviceEmulator::Frame>();
    });
    QVERIFY(page.readConfiguration().isEmpty());
    phase = Holding;
    QVERIFY(page.readConfiguration().isEmpty());
    QVERIFY(!held.isEmpty());
    phase = Answering;
    auto sent = std::make_shared<bool>(false);
    QObject::connect(&dev, &DeviceEmulator::requestReceived, &dev, [&dev, &held, sent](quint8) {
        if (*sent)
            return;
        *sent = true;
        dev.faults().inOrder = true;
        dev.sendRaw(held);
    });
    QCOMPARE(page.readConfiguration(), dev.encodeStore());
    QVERIFY(*sent);
    QCOMPARE(page.readClock(), ClockBytes);
    QCOMPARE(page.readIdentity(false), dev.identity());
    rig.settle();
    QCOMPARE(page.readConfiguration(), dev.encodeStore());
    QVERIFY(dev.writes().isEmpty());
}


void TestPairing::partialQuestionsLate_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<bool>("identityLost");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("gap");
    static int ordinal = 0;
    // What the device does with each question's requests (buffer sizes and identity
    // requests, in the order they go): a answers at once, h holds its answer back, d drops
    // the request as damaged. The try after the last one answers everything, the held
    // answers first.
    // A read lost: the identity alone; then I S I with its last identity dropped, then
    // I S S I with its first identity dropped. Held: I S + S S I.
    const QStringList readLost{"d", "hhd", "dhhh"};
    // An identity read lost, its answer held: S I with its identity dropped, then I S S I
    // with its first identity dropped. Held: I (the read's) + S + S S I.
    const QStringList identityLost{"hd", "dhhh"};
    // Either script's held answers strung together are of the form of the last question
    // (I S S S I). Its own answer follows them at once, or a third of an identity wait
    // later: a pause the wait for what follows an answer has to outlast.
    for (const char *transport : {"in-process", "serial", "hid", "ble"})
        for (bool lostIdentity : {false, true})
            for (Kind second : {Kind::Read, Kind::Live, Kind::ClockRead})
                for (bool gap : {false, true}) {
                    if (!inShard(ordinal++))
                        continue;
                    QTest::addRow("%s: %s lost, then %s%s", transport,
                                  lostIdentity ? "identity read" : "read", kindName(second),
                                  gap ? ", the question's own answer a pause after the held ones" : "")
                        << QString(transport) << lostIdentity
                        << (lostIdentity ? identityLost : readLost) << int(second) << gap;
                }
}

// Questions asked again while the device is busy: it drops some of their requests as
// damaged and answers the others late, all together at the start of the next try, its
// answer to that try's question right after them or after a pause. Those answers strung
// together are never taken for the next question's: the request of that try ends with
// its own answer, and the link is in step after it.
void TestPairing::partialQuestionsLate()
{
    QFETCH(QString, transport);
    QFETCH(bool, identityLost);
    QFETCH(QStringList, script);
    QFETCH(int, second);
    QFETCH(bool, gap);
    ModalHelper boxes;
    Rig rig(transport);
    QVERIFY(rig.page);
    Page &page = *rig.page;
    EmulatedDevice &dev = rig.dev;
    // The identity learnt: each question is answered byte for byte.
    loseOneRead(page, dev);
    QCOMPARE(page.readConfiguration(), dev.encodeStore());
    rig.settle();

    int attempt = -1; // -1: the lost request
    int at = 0;
    QByteArray held;
    const quint8 type = dev.linkType();
    const DeviceEmulator::Handler size = dev.handler(3);
    const DeviceEmulator::Handler param = dev.handler(5);
    const auto act = [&](const DeviceEmulator::Handler &h, const DeviceEmulator::Request &r) {
        const char what = attempt >= 0 && attempt < script.size() && at < script.at(attempt).size()
            ? script.at(attempt).at(at).toLatin1() : 'a';
        ++at;
        if (what == 'd')
            return QList<DeviceEmulator::Frame>();
        if (what == 'h') {
            for (const auto &f : h(r))
                held += DeviceEmulator::encodeFrame(type, f.status, f.payload);
            return QList<DeviceEmulator::Frame>();
        }
        return h(r);
    };
    dev.setHandler(3, [&](const DeviceEmulator::Request &r) { return act(size, r); });
    dev.setHandler(5, [&](const DeviceEmulator::Request &r) {
        if (attempt < 0 && identityLost && isIdentityQuestion(r)) {
            for (const auto &f : param(r))
                held += DeviceEmulator::encodeFrame(type, f.status, f.payload);
            return QList<DeviceEmulator::Frame>();
        }
        return isIdentityQuestion(r) && attempt >= 0 ? act(param, r) : param(r);
    });
    if (identityLost) {
        QVERIFY(page.readIdentity(false).isEmpty());
        QVERIFY(page.deviceExchange()->comm()->pairing().lostIdentityRead());
    } else {
        loseOneRead(page, dev);
    }
    for (attempt = 0; attempt < script.size(); ++attempt) {
        at = 0;
        const int before = dev.requests().size();
        QVERIFY(page.readConfiguration().isEmpty());
        QVERIFY(page.lastStepBackFailed());
        // The script's every request went: each question is of the form it expects.
        QCOMPARE(dev.requests().size() - before, script.at(attempt).size());
    }
    QVERIFY(!held.isEmpty());
    // The question's own answer, when it comes after a pause: well inside the wait for what
    // follows an answer, many times longer than a frame takes on any link.
    const int pause = gap ? int(DeviceExchange::scaledWait(DeviceExchange::IdentityWaitMs)) / 3 : 0;
    auto sent = std::make_shared<bool>(false);
    QObject::connect(&dev, &DeviceEmulator::requestReceived, &dev, [&dev, &held, sent, pause](quint8) {
        const DeviceEmulator::Request &r = dev.requests().last();
        if (*sent) {
            // The request after the question is answered without a pause.
            if (r.command != 3 && !isIdentityQuestion(r))
                dev.faults().delayMs = 0;
            return;
        }
        *sent = true;
        dev.faults().inOrder = true;
        dev.sendRaw(held);
        dev.faults().delayMs = pause;
    });
    at = 0;
    const int before = dev.requests().size();
    const Outcome two = run(Kind(second), page, dev);
    QVERIFY(*sent);
    QVERIFY2(two.answered, kindName(Kind(second)));
    QVERIFY2(two.value == expected(Kind(second), dev), two.value.toHex().constData());
    // One question, of the form the held answers take, then the request.
    QCOMPARE(asked(dev, before), QStringLiteral("ISSSI-"));
    rig.settle();
    QCOMPARE(page.readConfiguration(), dev.encodeStore());
    QVERIFY(dev.writes().isEmpty());
}

void TestPairing::askedAgainAnsweredLate_data()
{
    static int ordinal = 0;
    addKindRows({Kind::Live, Kind::TermPoll, Kind::ClockRead, Kind::Read}, &ordinal);
}

// The first question (the identity) is dropped; the one asked again (the identity, a
// buffer size, the identity) is answered only once the third (the identity, two buffer
// sizes, the identity) went, ahead of that one's own answer. The request of that try ends
// with its own answer, and the link is in step after it.
void TestPairing::askedAgainAnsweredLate()
{
    QFETCH(QString, transport);
    QFETCH(int, second);
    ModalHelper boxes;
    Rig rig(transport);
    QVERIFY(rig.page);
    Page &page = *rig.page;
    EmulatedDevice &dev = rig.dev;
    // The identity learnt: the first question is the identity alone.
    loseOneRead(page, dev);
    QCOMPARE(page.readConfiguration(), dev.encodeStore());
    rig.settle();

    int attempt = -1;
    QByteArray held;
    const quint8 type = dev.linkType();
    const DeviceEmulator::Handler size = dev.handler(3);
    const DeviceEmulator::Handler param = dev.handler(5);
    // The first question dropped, the second one's answer held back.
    const auto act = [&](const DeviceEmulator::Handler &h, const DeviceEmulator::Request &r) {
        if (attempt == 0)
            return QList<DeviceEmulator::Frame>();
        if (attempt == 1) {
            for (const auto &f : h(r))
                held += DeviceEmulator::encodeFrame(type, f.status, f.payload);
            return QList<DeviceEmulator::Frame>();
        }
        return h(r);
    };
    dev.setHandler(3, [&](const DeviceEmulator::Request &r) { return act(size, r); });
    dev.setHandler(5, [&](const DeviceEmulator::Request &r) {
        return isIdentityQuestion(r) ? act(param, r) : param(r);
    });
    loseOneRead(page, dev);
    const QStringList questions{"I", "ISI"};
    for (attempt = 0; attempt < 2; ++attempt) {
        const int before = dev.requests().size();
        QVERIFY(page.readConfiguration().isEmpty());
        QVERIFY(page.lastStepBackFailed());
        QCOMPARE(asked(dev, before), questions.at(attempt));
    }
    auto sent = std::make_shared<bool>(false);
    QObject::connect(&dev, &DeviceEmulator::requestReceived, &dev, [&dev, &held, sent](quint8) {
        if (*sent)
            return;
        *sent = true;
        dev.faults().inOrder = true;
        dev.sendRaw(held);
    });
    const int before = dev.requests().size();
    const Outcome two = run(Kind(second), page, dev);
    QVERIFY(*sent);
    QVERIFY2(two.answered, kindName(Kind(second)));
    QVERIFY2(two.value == expected(Kind(second), dev), two.value.toHex().constData());
    // The third question, then the request.
    QCOMPARE(asked(dev, before), QStringLiteral("ISSI-"));
    rig.settle();
    QCOMPARE(page.readConfiguration(), dev.encodeStore());
    QCOMPARE(page.readIdentity(false), dev.identity());
    QVERIFY(dev.writes().isEmpty());
}

void TestPairing::unaskedIdentityAnswer_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("changed");
    static int ordinal = 0;
    bool any = false;
    // Requests whose own check of their answer's form passes an identity record: only the
    // refusal of an identity answer where another one is awaited keeps it from them.
    for (const char *transport : {"in-process", "serial", "hid", "ble"})
        for (bool changed : {false, true})
            for (Kind second : {Kind::ClockRead, Kind::Live, Kind::TermPoll, Kind::ClockSet,
                                Kind::Bootloaders}) {
                if (!inShard(ordinal++))
                    continue;
                any = true;
                QTest::addRow("%s, %sthen %s", transport,
                              changed ? "identity changed and read, " : "", kindName(second))
                    << QString(transport) << int(second) << changed;
            }
    if (!any)
        QSKIP("no row in this shard");
}

// On a link in step, the identity's answer comes unasked right ahead of a request's own
// answer (a step-back question's, come after a late answer of an earlier one was taken for
// it): the request fails or ends with its own answer, never with the identity's; the next
// request ends with its own. So too once the device came back with another identifier and
// the page read it in step: the identity it gives now is the one refused.
void TestPairing::unaskedIdentityAnswer()
{
    QFETCH(QString, transport);
    QFETCH(int, second);
    QFETCH(bool, changed);
    const Kind kind = Kind(second);
    ModalHelper boxes;
    Rig rig(transport);
    QVERIFY(rig.page);
    Page &page = *rig.page;
    EmulatedDevice &dev = rig.dev;
    QVERIFY(!page.deviceExchange()->comm()->pairing().identityAnswer().isEmpty());
    if (changed) {
        dev.setIdentity(EmulatedDevice::identityRecord(8, 0x106, 5, 0x211, hex("a1b2c3d4")));
        QCOMPARE(page.readIdentity(false), dev.identity());
    }
    auto sent = std::make_shared<bool>(false);
    QObject::connect(&dev, &DeviceEmulator::requestReceived, &dev, [&dev, sent](quint8) {
        if (*sent)
            return;
        *sent = true;
        dev.faults().inOrder = true;
        dev.sendRaw(identityFrame(dev));
    });
    const Outcome one = run(kind, page, dev);
    QVERIFY(*sent);
    if (one.answered)
        QVERIFY2(one.value == expected(kind, dev), one.value.toHex().constData());
    const Outcome two = run(kind, page, dev);
    QVERIFY2(two.answered && two.value == expected(kind, dev), two.value.toHex().constData());
}

void TestPairing::identityChanged_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("otherModel");
    static int ordinal = 0;
    for (const char *transport : {"in-process", "serial", "hid", "ble"})
        for (bool otherModel : {false, true})
            for (int after : {-1, 5})
                for (Kind second : {Kind::Read, Kind::ClockSet, Kind::TermPoll, Kind::Identity,
                                    Kind::Apply}) {
                    if (!inShard(ordinal++))
                        continue;
                    QTest::addRow("%s: %s, late answer %s, then %s", transport,
                                  otherModel ? "another model" : "same model, other identity",
                                  after < 0 ? "while idle" : "just after the next question",
                                  kindName(second))
                        << QString(transport) << after << int(second) << otherModel;
                }
}

// A lost answer; the device then comes back with another identifier, revision and radio
// technology (a restart), or a device of another model answers in its place. The question
// that puts the link back in step is answered past its try's wait, while the link is idle
// or just after the next question went. The same model: the next request ends with its
// own answer and the link knows the identity as it is now. Another model: nothing is sent
// to it and the user is told so, however often asked; once the first device is back, the
// next request reads it.
void TestPairing::identityChanged()
{
    QFETCH(QString, transport);
    QFETCH(int, after);
    QFETCH(int, second);
    QFETCH(bool, otherModel);
    ModalHelper boxes;
    Rig rig(transport);
    QVERIFY(rig.page);
    Page &page = *rig.page;
    EmulatedDevice &dev = rig.dev;
    Comm *link = page.deviceExchange()->comm();
    QVERIFY(!link->pairing().identityAnswer().isEmpty());
    const QByteArray first = dev.identity();
    loseOneRead(page, dev);
    const QByteArray now = EmulatedDevice::identityRecord(otherModel ? 9 : 8, 0x106, 5, 0x211,
                                                          hex("a1b2c3d4"));
    dev.setIdentity(now);

    // The question's answer waits past its try: it comes when the test says.
    HeldQuestion question(dev);
    QVERIFY(page.readConfiguration().isEmpty());
    QVERIFY(page.lastStepBackFailed());
    QVERIFY(question.held());
    question.release(after);
    if (after < 0)
        rig.settle();
    const Outcome two = run(Kind(second), page, dev);
    if (!otherModel) {
        QVERIFY2(two.answered, kindName(Kind(second)));
        QVERIFY2(two.value == expected(Kind(second), dev), two.value.toHex().constData());
        rig.settle();
        QCOMPARE(page.readConfiguration(), dev.encodeStore());
        QCOMPARE(dev.param(29), Kind(second) == Kind::Apply ? hex("c201") : hex("2c01"));
        QCOMPARE(dev.param(30), hex("00"));
        // The identity as the device gives it now is what the link knows.
        QCOMPARE(link->pairing().identityAnswer(), identityFrame(dev));
        return;
    }
    QVERIFY2(!two.answered && two.value.isEmpty(), two.value.toHex().constData());
    QVERIFY(page.deviceExchange()->stepBackFailed());
    QCOMPARE(page.deviceExchange()->stepBackFailedText(), DeviceExchange::otherDeviceText());
    rig.settle();
    // Asked again, the other device is still not taken for the page's.
    QVERIFY(page.readConfiguration().isEmpty());
    QCOMPARE(boxes.texts().last(), DeviceExchange::otherDeviceText());
    page.clearParams();
    page.addParam(29, hex("c201"));
    QVERIFY(page.applyConfig(nominalWait(Kind::Apply)).isEmpty());
    QCOMPARE(boxes.texts().last(), DeviceExchange::otherDeviceText());
    rig.settle();
    QVERIFY(dev.writes().isEmpty());
    QCOMPARE(dev.param(29), hex("2c01"));
    // The page's device back behind the link: the next request reads it.
    dev.setIdentity(first);
    QCOMPARE(page.readConfiguration(), dev.encodeStore());
    QVERIFY(dev.writes().isEmpty());
}

void TestPairing::lateAnswerOfIdentityForm_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<bool>("ownType");
    QTest::addColumn<bool>("questionDropped");
    QTest::addColumn<int>("second");
    static int ordinal = 0;
    bool any = false;
    for (const char *transport : {"in-process", "serial", "hid", "ble"})
        for (bool ownType : {true, false})
            for (bool dropped : {false, true})
                for (Kind second : {Kind::ClockRead, Kind::TermPoll, Kind::Read}) {
                    if (!inShard(ordinal++))
                        continue;
                    any = true;
                    QTest::addRow("%s: read answer of %s type late, question %s, then %s",
                                  transport, ownType ? "the device's" : "another",
                                  dropped ? "dropped" : "answered after the next request went",
                                  kindName(second))
                        << QString(transport) << ownType << dropped << int(second);
                }
    if (!any)
        QSKIP("no row in this shard");
}

// A read's answer comes past its wait, and its data takes the form of an identity record
// (its first entry the device's type, or another one); the question that puts the link
// back in step is answered only once the next request went, or dropped as damaged, while
// the device answers everything else at once. That late answer is never taken for the
// question's: the next request ends with its own answer, nothing says that another device
// answers, and the link knows the device's identity as it gives it.
void TestPairing::lateAnswerOfIdentityForm()
{
    QFETCH(QString, transport);
    QFETCH(bool, ownType);
    QFETCH(bool, questionDropped);
    QFETCH(int, second);
    ModalHelper boxes;
    Rig rig(transport);
    QVERIFY(rig.page);
    Page &page = *rig.page;
    EmulatedDevice &dev = rig.dev;
    Comm *link = page.deviceExchange()->comm();
    if (ownType) {
        // Its first entry, parameter 8 of one byte, reads as the device's type.
        dev.removeParam(3);
        dev.setParam(8, hex("01"));
    }
    QCOMPARE(page.readConfiguration(), dev.encodeStore());
    const QByteArray known = link->pairing().identityAnswer();
    IdentityRecord device;
    IdentityRecord late;
    QVERIFY(IdentityRecord::parse(dev.identity(), &device));
    QVERIFY(IdentityRecord::parseAnswer(QByteArray(1, '\x06') + dev.encodeStore(), &late));
    QCOMPARE(late.sameModel(device), ownType);

    const int wait = int(DeviceExchange::scaledWait(nominalWait(Kind::Read)));
    using R = DeviceEmulator::RelayAnswer;
    dev.faults().relay = {{wait + wait / 2, R::Whole}};
    QByteArray held;
    bool holding = true;
    const quint8 type = dev.linkType();
    const DeviceEmulator::Handler param = dev.handler(5);
    dev.setHandler(5, [&](const DeviceEmulator::Request &r) {
        if (!holding || !isIdentityQuestion(r))
            return param(r);
        holding = false;
        if (!questionDropped)
            for (const auto &f : param(r))
                held += DeviceEmulator::encodeFrame(type, f.status, f.payload);
        return QList<DeviceEmulator::Frame>();
    });
    // The question's answer goes once the next request came, ahead of that one's.
    auto sent = std::make_shared<bool>(false);
    QObject::connect(&dev, &DeviceEmulator::requestReceived, &dev,
                     [&dev, &held, &holding, sent](quint8) {
                         if (holding || *sent || held.isEmpty())
                             return;
                         *sent = true;
                         dev.faults().inOrder = true;
                         dev.sendRaw(held);
                     });
    QVERIFY(page.readConfiguration().isEmpty());
    const Outcome two = run(Kind(second), page, dev);
    QVERIFY(!holding);
    QVERIFY2(two.answered, qPrintable(kindName(Kind(second)) + QStringLiteral(": ")
                                      + boxes.texts().join(" | ")));
    QVERIFY2(two.value == expected(Kind(second), dev), two.value.toHex().constData());
    QVERIFY(!boxes.texts().contains(DeviceExchange::otherDeviceText()));
    rig.settle();
    QCOMPARE(page.readConfiguration(), dev.encodeStore());
    QCOMPARE(link->pairing().identityAnswer(), known);
    QVERIFY(dev.writes().isEmpty());
}

void TestPairing::identityChangedInFrames_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("continuation");
    QTest::addColumn<bool>("subType");
    QTest::addColumn<bool>("otherModel");
    static int ordinal = 0;
    bool any = false;
    for (const char *transport : {"in-process", "serial", "hid", "ble"})
        for (int continuation : {4, 6, 1})
            for (bool subType : {false, true})
                for (bool otherModel : {false, true}) {
                    if (!inShard(ordinal++))
                        continue;
                    any = true;
                    QTest::addRow("%s: %d bytes a frame, %s, %s", transport, continuation,
                                  subType ? "with a sub-type" : "no sub-type",
                                  otherModel ? "another model" : "same model, other identity")
                        << QString(transport) << continuation << subType << otherModel;
                }
    if (!any)
        QSKIP("no row in this shard");
}

// A device whose answers come in frames of a few bytes, its identity record in several;
// a read is lost and the device comes back with another identifier and revision, or a
// device of another model answers. The same model: the first read after it reads the
// device and the link knows the identity as it gives it now. Another model: the read says
// so and nothing is written; the first device back, the next read reads it.
void TestPairing::identityChangedInFrames()
{
    QFETCH(QString, transport);
    QFETCH(int, continuation);
    QFETCH(bool, subType);
    QFETCH(bool, otherModel);
    ModalHelper boxes;
    Rig rig(transport);
    QVERIFY(rig.page);
    Page &page = *rig.page;
    EmulatedDevice &dev = rig.dev;
    Comm *link = page.deviceExchange()->comm();
    // One byte a frame: extended records, the second micro's fields too.
    const int bleType = continuation == 1 ? 12 : -1;
    const QByteArray first = EmulatedDevice::identityRecord(8, 0x105, 5, 0x210,
                                                            hex("0102030405060708"),
                                                            subType ? 3 : -1, bleType, 0x0101);
    const auto framesOf = [&](const QByteArray &record) {
        QByteArray frames;
        for (const auto &f : dev.acceptedAnswer(record))
            frames += DeviceEmulator::encodeFrame(dev.linkType(), f.status, f.payload);
        return frames;
    };
    dev.setIdentity(first);
    dev.setContinuationSize(continuation);
    dev.teachIdentity(link);
    QVERIFY(dev.acceptedAnswer(first).size() > 1);
    QCOMPARE(page.readIdentity(false), first);
    QCOMPARE(link->pairing().identityAnswer(), framesOf(first));

    loseOneRead(page, dev);
    const QByteArray now = EmulatedDevice::identityRecord(
        otherModel ? 9 : 8, 0x106, 14, 0x211,
        continuation == 1 ? hex("a1b2c3d4e5f60708") : hex("a1b2c3d4"), subType ? 3 : -1,
        bleType, 0x0102);
    dev.setIdentity(now);
    if (!otherModel) {
        QCOMPARE(page.readConfiguration(), dev.encodeStore());
        QVERIFY(!page.lastStepBackFailed());
        QCOMPARE(link->pairing().identityAnswer(), framesOf(now));
        QCOMPARE(page.readIdentity(false), now);
        // Known as it is now: another lost read costs one question.
        loseOneRead(page, dev);
        QCOMPARE(page.readConfiguration(), dev.encodeStore());
    } else {
        QVERIFY(page.readConfiguration().isEmpty());
        QVERIFY(page.lastStepBackFailed());
        QCOMPARE(boxes.texts().last(), DeviceExchange::otherDeviceText());
        dev.setIdentity(first);
        QCOMPARE(page.readConfiguration(), dev.encodeStore());
        QCOMPARE(link->pairing().identityAnswer(), framesOf(first));
    }
    rig.settle();
    QVERIFY(dev.writes().isEmpty());
    if (!otherModel)
        QVERIFY(!boxes.texts().contains(DeviceExchange::otherDeviceText()));
}

void TestPairing::keepsSendingIdentityForm_data()
{
    static int ordinal = 0;
    addTransportCaseRows("otherModel", {{false, "same model"}, {true, "another model"}}, &ordinal);
}

// A read is lost; the device then keeps sending frames of the identity's form that the
// link does not know, each within an identity wait of the one before, and answers the
// question only after them. The try under way ends within its bound and one identity wait
// more, never with the stream; once the device answered, the next read reads it.
void TestPairing::keepsSendingIdentityForm()
{
    QFETCH(QString, transport);
    QFETCH(bool, otherModel);
    ModalHelper boxes;
    Rig rig(transport);
    QVERIFY(rig.page);
    Page &page = *rig.page;
    EmulatedDevice &dev = rig.dev;
    loseOneRead(page, dev);
    const QByteArray stray = DeviceEmulator::encodeFrame(
        dev.linkType(), 1,
        QByteArray(1, '\x06')
            + EmulatedDevice::identityRecord(otherModel ? 9 : 8, 0x106, 14, 0x211, hex("a1b2c3d4")));
    QByteArray held;
    bool holding = true;
    const quint8 type = dev.linkType();
    const DeviceEmulator::Handler param = dev.handler(5);
    dev.setHandler(5, [&](const DeviceEmulator::Request &r) {
        if (!holding || !isIdentityQuestion(r))
            return param(r);
        holding = false;
        for (const auto &f : param(r))
            held += DeviceEmulator::encodeFrame(type, f.status, f.payload);
        return QList<DeviceEmulator::Frame>();
    });
    const int identityWait = int(DeviceExchange::scaledWait(DeviceExchange::IdentityWaitMs));
    const int frames = 60;
    int left = frames;
    bool done = false;
    QTimer stream;
    stream.setTimerType(Qt::PreciseTimer);
    QObject::connect(&stream, &QTimer::timeout, &dev, [&]() {
        if (left-- > 0) {
            dev.sendRaw(stray);
            return;
        }
        stream.stop();
        dev.sendRaw(held);
        done = true;
    });
    stream.start(identityWait * 3 / 4);
    QElapsedTimer took;
    took.start();
    const QByteArray got = page.readConfiguration();
    const qint64 elapsed = took.elapsed();
    const qint64 streamMs = qint64(frames) * identityWait * 3 / 4;
    QVERIFY2(elapsed < streamMs / 2, qPrintable(QStringLiteral("%1 ms, the stream lasts %2 ms")
                                                    .arg(elapsed).arg(streamMs)));
    if (!got.isEmpty())
        QCOMPARE(got, dev.encodeStore());
    QTRY_VERIFY_WITH_TIMEOUT(done, int(streamMs) + 10000);
    rig.settle();
    QCOMPARE(page.readConfiguration(), dev.encodeStore());
    QVERIFY(dev.writes().isEmpty());
}

void TestPairing::unaskedIdentityInFrames_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("continuation");
    static int ordinal = 0;
    bool any = false;
    for (const char *transport : {"in-process", "serial", "hid", "ble"})
        for (Kind second : {Kind::ClockRead, Kind::Live, Kind::TermPoll, Kind::Read, Kind::Version})
            for (int continuation : {4, 1}) {
                if (!inShard(ordinal++))
                    continue;
                any = true;
                QTest::addRow("%s, then %s, %d byte(s) a frame", transport, kindName(second),
                              continuation)
                    << QString(transport) << int(second) << continuation;
            }
    if (!any)
        QSKIP("no row in this shard");
}

// unaskedIdentityAnswer, with a device whose identity answer comes in several frames (one
// byte a frame: an extended record with a sub-type and an 8-byte identifier, 18 frames):
// the request fails or ends with its own answer, never with the identity's; the next
// request ends with its own.
void TestPairing::unaskedIdentityInFrames()
{
    QFETCH(QString, transport);
    QFETCH(int, second);
    QFETCH(int, continuation);
    const Kind kind = Kind(second);
    ModalHelper boxes;
    Rig rig(transport);
    QVERIFY(rig.page);
    Page &page = *rig.page;
    EmulatedDevice &dev = rig.dev;
    if (continuation == 1)
        dev.setIdentity(EmulatedDevice::identityRecord(8, 0x105, 5, 0x210, hex("0102030405060708"),
                                                       3, 12, 0x0101));
    dev.setContinuationSize(continuation);
    dev.teachIdentity(page.deviceExchange()->comm());
    QByteArray identity;
    for (const auto &f : dev.acceptedAnswer(dev.identity()))
        identity += DeviceEmulator::encodeFrame(dev.linkType(), f.status, f.payload);
    QVERIFY(dev.acceptedAnswer(dev.identity()).size() > 1);
    QCOMPARE(page.readIdentity(false), dev.identity());
    auto sent = std::make_shared<bool>(false);
    QObject::connect(&dev, &DeviceEmulator::requestReceived, &dev, [&dev, sent, identity](quint8) {
        if (*sent)
            return;
        *sent = true;
        dev.faults().inOrder = true;
        dev.sendRaw(identity);
    });
    const Outcome one = run(kind, page, dev);
    QVERIFY(*sent);
    if (one.answered)
        QVERIFY2(one.value == expected(kind, dev), one.value.toHex().constData());
    const Outcome two = run(kind, page, dev);
    QVERIFY2(two.answered && two.value == expected(kind, dev), two.value.toHex().constData());
    rig.settle();
    QCOMPARE(page.readConfiguration(), dev.encodeStore());
    QVERIFY(dev.writes().isEmpty());
}

void TestPairing::shortWaitLostThenOtherIdentity_data()
{
    static int ordinal = 0;
    addTransportRows({"in-process", "serial", "hid", "ble"}, &ordinal);
}

// A restart awaited only 10 ms loses its answer; the device comes back with another
// identifier and answers everything at once. The first read after it reads the device, and
// the link knows the identity as the device gives it now.
void TestPairing::shortWaitLostThenOtherIdentity()
{
    QFETCH(QString, transport);
    ModalHelper boxes;
    Rig rig(transport);
    QVERIFY(rig.page);
    Page &page = *rig.page;
    EmulatedDevice &dev = rig.dev;
    Comm *link = page.deviceExchange()->comm();
    dev.silenceRequest(0);
    QVERIFY(page.restartDevice(10).isEmpty());
    QVERIFY(link->pairing().isOutOfStep());
    dev.setIdentity(EmulatedDevice::identityRecord(8, 0x106, 14, 0x211, hex("a1b2c3d4")));
    QCOMPARE(page.readConfiguration(), dev.encodeStore());
    QVERIFY(!page.lastStepBackFailed());
    QCOMPARE(link->pairing().identityAnswer(), identityFrame(dev));
    rig.settle();
    QVERIFY(dev.writes().isEmpty());
}

void TestPairing::garbledAnswersEndTheTry_data()
{
    static int ordinal = 0;
    addTransportCaseRows("foreignType",
                         {{true, "frames of another link type"}, {false, "two header bytes a frame"}},
                         &ordinal);
}

// A read is lost; the device then answers every request with frames of another link type,
// or with the first two bytes of each frame alone, until long after. Each question asked
// again within the try waits what is left of its bound: the try ends within it, says a
// retry can work, and nothing is written; once the device answers again, the next read
// reads it.
void TestPairing::garbledAnswersEndTheTry()
{
    QFETCH(QString, transport);
    QFETCH(bool, foreignType);
    ModalHelper boxes;
    Rig rig(transport);
    QVERIFY(rig.page);
    Page &page = *rig.page;
    EmulatedDevice &dev = rig.dev;
    loseOneRead(page, dev);
    const auto garble = [&dev, foreignType](bool on) {
        if (foreignType)
            dev.faults().foreignLinkType = on;
        else
            dev.faults().shortHeader = on;
    };
    garble(true);
    const qint64 identityWait = DeviceExchange::scaledWait(DeviceExchange::IdentityWaitMs);
    const qint64 readWait = DeviceExchange::scaledWait(nominalWait(Kind::Read));
    // The link knows no identity: the question is a buffer size and the identity.
    const qint64 bound = readWait + identityWait * 2;
    // The device answers again well past any bound a loaded machine may stretch the try to.
    QTimer mends;
    mends.setSingleShot(true);
    QObject::connect(&mends, &QTimer::timeout, &dev, [&garble]() { garble(false); });
    mends.start(int(bound * 20));
    QElapsedTimer took;
    took.start();
    const QByteArray got = page.readConfiguration();
    const qint64 spent = took.elapsed();
    QVERIFY2(spent < bound + LoadedMachineMs,
             qPrintable(QStringLiteral("%1 ms, its bound %2 ms").arg(spent).arg(bound)));
    QVERIFY2(got.isEmpty(), got.toHex().constData());
    QVERIFY(page.lastStepBackFailed());
    QCOMPARE(boxes.texts().last(), DeviceExchange::outOfStepText(true));
    mends.stop();
    garble(false);
    rig.settle();
    QCOMPARE(page.readConfiguration(), dev.encodeStore());
    QVERIFY(!page.lastStepBackFailed());
    rig.settle();
    QVERIFY(dev.writes().isEmpty());
    QVERIFY(page.isLinkOk());
}

void TestPairing::shortAnswersAheadOfQuestion_data()
{
    static int ordinal = 0;
    addKindRows({Kind::Read, Kind::ClockSet}, &ordinal);
}

// A live value's answer comes twice, past its wait (as the question that puts the link
// back in step comes): two answers of a buffer size's form. The question that puts the link back in step waits past its try on a quiet line;
// its answer comes only once it was asked again, with the identity at both ends, ahead of
// that question's own, which the device sends two identity waits later. Those two short
// answers and the identity never pass for the answer of the question asked again: the
// request after it ends with its own answer, and so does the next.
void TestPairing::shortAnswersAheadOfQuestion()
{
    QFETCH(QString, transport);
    QFETCH(int, second);
    // Long enough that a loaded machine keeps each wait apart.
    DeviceExchange::setWaitScale(3 * WaitScale);
    const auto restore = qScopeGuard([] { DeviceExchange::setWaitScale(WaitScale); });
    ModalHelper boxes;
    Rig rig(transport);
    QVERIFY(rig.page);
    Page &page = *rig.page;
    EmulatedDevice &dev = rig.dev;
    const int wait = int(DeviceExchange::scaledWait(nominalWait(Kind::Live)));
    const int identityWait = int(DeviceExchange::scaledWait(DeviceExchange::IdentityWaitMs));
    using R = DeviceEmulator::RelayAnswer;
    dev.faults().relay = {{qMax(wait / 10, 15), R::Twice, true}};
    QVERIFY(!run(Kind::Live, page, dev).answered);

    HeldQuestion question(dev);
    // The first question's answer goes as the one asked again comes, whose own answers
    // (and those of every request after it) wait; the next request that is no question
    // is answered at once again.
    bool released = false;
    QObject::connect(&dev, &DeviceEmulator::requestReceived, &dev, [&](quint8 command) {
        const DeviceEmulator::Request &r = dev.requests().last();
        if (!released && question.held() && isIdentityQuestion(r)) {
            released = true;
            dev.faults().inOrder = true;
            dev.sendRaw(question.bytes());
            dev.faults().delayMs = 2 * identityWait;
        } else if (released && command != 3 && !isIdentityQuestion(r)) {
            dev.faults().delayMs = 0;
        }
    });
    const Outcome lost = run(Kind(second), page, dev);
    QVERIFY(question.held());
    QVERIFY(!lost.answered);
    QVERIFY(page.deviceExchange()->stepBackFailed());
    QVERIFY(page.deviceExchange()->comm()->pairing().isQuestionInDoubt());
    const Outcome two = run(Kind(second), page, dev);
    QVERIFY(released);
    QVERIFY2(two.answered, qPrintable(kindName(Kind(second)) + QStringLiteral(": ")
                                      + boxes.texts().join(" | ")));
    QVERIFY2(two.value == expected(Kind(second), dev), two.value.toHex().constData());
    rig.settle();
    QCOMPARE(page.readConfiguration(), dev.encodeStore());
    QCOMPARE(dev.param(29), hex("2c01"));
}

void TestPairing::reopenedMidAnswer_data()
{
    static int ordinal = 0;
    // Bluetooth LE opens again only as a new connection; the in-process link keeps its
    // input over a close.
    QTest::addColumn<QString>("transport");
    QTest::addColumn<bool>("inDoubt");
    bool any = false;
    for (const char *transport : {"serial", "hid"})
        for (bool inDoubt : {false, true}) {
            if (!inShard(ordinal++))
                continue;
            any = true;
            QTest::addRow("%s: %s", transport,
                          inDoubt ? "the question then waited past its try" : "answer lost")
                << QString(transport) << inDoubt;
        }
    if (!any)
        QSKIP("no row in this shard");
}

// A terminal poll's answer, which carries the identity's answer frame as module bytes, is
// late; its first bytes have come when the link is closed and opened again on the same
// port or device, and the rest comes after. (The step-back's question may then be waiting
// past its try, its answer still to come.) The rest starts inside a frame and is never
// taken for the question's answer: the next request ends with its own, and so does the one
// after.
void TestPairing::reopenedMidAnswer()
{
    QFETCH(QString, transport);
    QFETCH(bool, inDoubt);
    // Waits long enough for the device to answer well inside them, yet late.
    DeviceExchange::setWaitScale(3 * WaitScale);
    const auto restore = qScopeGuard([] { DeviceExchange::setWaitScale(WaitScale); });
    ModalHelper boxes;
    Rig rig(transport);
    QVERIFY(rig.page);
    Page &page = *rig.page;
    EmulatedDevice &dev = rig.dev;
    Comm *link = page.deviceExchange()->comm();
    dev.faults().silent = true;
    QVERIFY(!run(Kind::TermPoll, page, dev).answered);
    dev.faults().silent = false;
    std::unique_ptr<HeldQuestion> question;
    bool released = false;
    if (inDoubt) {
        // The question's answer goes as the next request comes, ahead of that one's.
        question = std::make_unique<HeldQuestion>(dev);
        QVERIFY(!run(Kind::Read, page, dev).answered);
        QVERIFY(question->held());
        QVERIFY(link->pairing().isQuestionInDoubt());
        QObject::connect(&dev, &DeviceEmulator::requestReceived, &dev, [&](quint8) {
            if (released)
                return;
            released = true;
            dev.faults().inOrder = true;
            dev.sendRaw(question->bytes());
        });
    }
    const QByteArray late = DeviceEmulator::encodeFrame(dev.linkType(), 1, identityFrame(dev));
    dev.sendRaw(late.left(4));
    rig.settle();
    link->close();
    // What the closed handle had not read goes with it, as hidraw's queue does.
    if (rig.link && rig.link->hidDevice())
        rig.link->hidDevice()->clearInput();
    QVERIFY(link->open());
    dev.sendRaw(late.mid(4));
    rig.settle();
    // From now on each answer comes half an identity wait after its request: after the
    // next request's write, which on a link in step drops what no read took.
    dev.faults().delayMs = int(DeviceExchange::scaledWait(DeviceExchange::IdentityWaitMs)) / 2;
    const Outcome two = run(Kind::Read, page, dev);
    QVERIFY(released || !inDoubt);
    QVERIFY2(two.answered, qPrintable(boxes.texts().join(" | ")));
    QCOMPARE(two.value, dev.encodeStore());
    rig.settle();
    const Outcome three = run(Kind::ClockRead, page, dev);
    QVERIFY(three.answered);
    QCOMPARE(three.value, ClockBytes);
}

QTEST_MAIN(TestPairing)
#include "tst_pairing.moc"
