#include <QtTest>

#include <memory>

#include "device/OrqObject.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorLink.h"
#include "support/ModalHelper.h"

using FrameFault = DeviceEmulator::FrameFault;
Q_DECLARE_METATYPE(FrameFault)

namespace {
QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

QByteArray pattern(int size, int seed)
{
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i)
        out[i] = char((i * 11 + seed) & 0xFF);
    return out;
}

// Every device wait lasts this share of its time in the product: the identity asked to
// put the link back in step after a lost answer, and the quiet line awaited after a cut
// frame, wait 200 ms instead of 2 s.
constexpr double WaitScale = 0.1;
// The pages' read and apply wait this long for each answer frame.
constexpr int TimeoutMs = 100;
constexpr int LateMs = 3 * TimeoutMs;
// What they are given to wait, before shortening.
constexpr int GivenTimeoutMs = int(TimeoutMs / WaitScale);
// Request frames of at most 16 bytes: the configuration below goes out in three.
constexpr int DeviceBuffer = 20;

// A page that shows what it reads and writes what it shows.
class ShowingPage : public OrqObject
{
public:
    explicit ShowingPage(Comm *comm) : OrqObject(comm, 8, 0, 0x105, 5, 0x210, 0, quint32(-1))
    {
        bufferSize = DeviceBuffer;
        setOwnsComm(false);
        defineParam(10, "Period", "", false);
        defineParam(11, "Mode", "", false);
        defineParam(12, "Threshold", "", false);
        defineParam(13, "Radio", "", true);
    }
    QMap<quint8, OrqParam> shown;

    // Read and apply as the page's commands do, with the short time-out of these tests.
    int read()
    {
        const int count = loadFromDevice(GivenTimeoutMs);
        setValues(params());
        return count;
    }
    bool applyShown()
    {
        clearParams();
        getValues();
        return !applyConfig(GivenTimeoutMs).isEmpty();
    }
    void setValues(QList<OrqParam> &params) override
    {
        for (const OrqParam &p : params)
            shown[p.param()] = p;
    }
    void getValues() override
    {
        for (const OrqParam &p : qAsConst(shown))
            addParam(p);
    }
};

// The device behind one of the three links.
class Rig
{
public:
    explicit Rig(const QString &transport) : dev(EmulatorLink::linkTypeOf(transport))
    {
        dev.setBufferSize(DeviceBuffer);
        // The read answer comes in four tagged frames; the first holds whole entries
        // (10 to 12).
        dev.setContinuationSize(10);
        dev.setAnswerTag(0x5a);
        dev.setParam(10, hex("1e00"));
        dev.setParam(11, hex("03"));
        dev.setParam(12, hex("78563412"));
        dev.setParam(13, pattern(20, 1), true);
        link = std::make_unique<EmulatorLink>(&dev, transport);
        if (link->comm())
            page = std::make_unique<ShowingPage>(link->comm());
    }
    ~Rig()
    {
        page.reset();
        link.reset();
    }

    // Lets late answers arrive, so that the next request's write discards them.
    void settle() { link->settle(); }

    EmulatedDevice dev;
    std::unique_ptr<EmulatorLink> link;
    ModalHelper boxes;
    std::unique_ptr<ShowingPage> page;
};

QMap<quint8, QByteArray> storeOf(const EmulatedDevice &dev)
{
    QMap<quint8, QByteArray> store;
    for (quint8 id : dev.paramIds())
        store[id] = dev.param(id);
    return store;
}

QStringList titlesOf(const ModalHelper &boxes)
{
    QStringList titles;
    for (const ModalHelper::Box &b : boxes.boxes())
        titles << b.title;
    return titles;
}
}

// A whole read and a whole apply of a configuration that takes several frames, over
// the serial link (pseudo-terminal), the HID link (fake hidapi) and the Bluetooth LE
// link (fake backend), with one response frame after another lost, cut, late, refused,
// tagged otherwise, or replaced by another command's or another link's frame: each
// operation does exactly what was asked or reports failure.
class TestFaultInjection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void read_data();
    void read();
    void apply_data();
    void apply();

private:
    void addRows(int frames);
    std::unique_ptr<Rig> armedRig();
};

void TestFaultInjection::initTestCase()
{
    DeviceExchange::setWaitScale(WaitScale);
}

void TestFaultInjection::cleanupTestCase()
{
    DeviceExchange::setWaitScale(1);
}

void TestFaultInjection::addRows(int frames)
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("frame");
    QTest::addColumn<FrameFault>("fault");
    const QList<QPair<const char *, FrameFault>> faults{{"lost", FrameFault::Lost},
                                                        {"cut", FrameFault::Cut},
                                                        {"late", FrameFault::Late},
                                                        {"another command's", FrameFault::OtherCommand},
                                                        {"another link's", FrameFault::OtherLink},
                                                        {"refused", FrameFault::Refused},
                                                        {"another tag", FrameFault::OtherTag}};
    for (const char *t : {"serial", "hid", "ble"}) {
        for (int k = 0; k < frames; ++k) {
            for (const auto &f : faults)
                QTest::addRow("%s, frame %d %s", t, k, f.first) << QString(t) << k << f.second;
        }
    }
}

// The rig of the current row: the device read once, then the row's fault armed.
std::unique_ptr<Rig> TestFaultInjection::armedRig()
{
    QFETCH(QString, transport);
    QFETCH(int, frame);
    QFETCH(FrameFault, fault);
    auto rig = std::make_unique<Rig>(transport);
    if (!rig->page || rig->page->read() != 4)
        return nullptr;
    rig->dev.faultResponseFrame(fault, frame, LateMs);
    return rig;
}

void TestFaultInjection::read_data()
{
    addRows(4);
}

void TestFaultInjection::read()
{
    const std::unique_ptr<Rig> rig = armedRig();
    QVERIFY(rig);
    ShowingPage &page = *rig->page;
    ModalHelper &boxes = rig->boxes;
    const QList<OrqParam> whole = page.params();

    const int result = page.read();
    if (result >= 0) {
        QCOMPARE(page.params(), whole);
        QCOMPARE(boxes.count(), 0);
    } else {
        QVERIFY(page.params().isEmpty());
        QVERIFY(boxes.waitForBoxes(1));
        QCOMPARE(boxes.last().title, QString("Load configuration failed !"));
    }

    // An untouched Apply afterwards writes back what the device holds.
    rig->settle();
    const QMap<quint8, QByteArray> before = storeOf(rig->dev);
    boxes.clear();
    QVERIFY(page.applyShown());
    QCOMPARE(storeOf(rig->dev), before);
    QCOMPARE(boxes.count(), 0);
}

void TestFaultInjection::apply_data()
{
    addRows(3);
}

void TestFaultInjection::apply()
{
    const std::unique_ptr<Rig> rig = armedRig();
    QVERIFY(rig);
    ShowingPage &page = *rig->page;
    ModalHelper &boxes = rig->boxes;

    const QMap<quint8, QByteArray> edited{{10, hex("2800")},
                                          {11, hex("05")},
                                          {12, hex("efbeadde")},
                                          {13, pattern(20, 7)}};
    for (auto it = edited.begin(); it != edited.end(); ++it)
        page.shown[it.key()] = it.key() == 13 ? OrqParam(13, it.value(), 0)
                                              : OrqParam(it.key(), it.value());

    const int requestsBefore = rig->dev.requests().size();
    const bool applied = page.applyShown();
    // Each frame goes once (the identity asked to put the link back in step after a lost
    // answer is no write).
    int writes = 0;
    for (int i = requestsBefore; i < rig->dev.requests().size(); ++i) {
        const DeviceEmulator::Request &r = rig->dev.requests().at(i);
        writes += r.command == 5 && r.payload != DeviceExchange::identityRequestPayload();
    }
    QCOMPARE(writes, 3);
    if (applied) {
        QCOMPARE(storeOf(rig->dev), edited);
        QCOMPARE(boxes.count(), 0);
    } else {
        QVERIFY(boxes.waitForBoxes(1));
        QVERIFY2(titlesOf(boxes).contains("Apply configuration failed !"),
                 qPrintable(titlesOf(boxes).join(", ")));
    }
}

QTEST_MAIN(TestFaultInjection)
#include "tst_faultinjection.moc"
