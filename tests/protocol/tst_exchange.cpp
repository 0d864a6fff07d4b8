#include <QtTest>
#include <QMainWindow>
#include <QSet>
#include <QStatusBar>

#include "device/DeviceExchange.h"
#include "device/OrqObject.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/EmulatorLink.h"
#include "support/ModalHelper.h"
#include "support/TestShard.h"

// The parameter registry and the multi-frame exchange against the emulated device.
class TestExchange : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void answers_data();
    void answers();
    void oneFrame();
    void manyFramesWithRefusals();
    void bufferedSplitAndMerged();
    void taggedContinuationFromDevice();
    void emptyListSendsNothing();
    void parameterWithoutDataSentOnce();
    void unencodableNotSent();
    void silentDevice();
    void linkDroppedBetweenFrames();
    void linkClosedDuringStepBack();
    void nestedExchangeRefused();
    void checkParams();
    void deviceErrors_data();
    void deviceErrors();
    void systemCommands_data();
    void systemCommands();
    void answersOfOtherRequestsNeverTaken_data();
    void answersOfOtherRequestsNeverTaken();
    void lateAnswerAwaitedBeforeNextRequest_data();
    void lateAnswerAwaitedBeforeNextRequest();
    void secondObjectRefusedWhileLinkWaits();
    void ownership();

private:
    EmulatedDevice *dev = nullptr;
    EmulatorComm *comm = nullptr;
    ModalHelper *boxes = nullptr;
    // Rows of the functions whose rows are not shared out, run so far.
    int m_ordinal = 0;
};

// The rows of the long functions are shared out among the suite's runs; a run that takes
// none of a function's rows skips it. Every other function runs in one of the runs
// (init()), so that each row runs exactly once.
class ShardRows
{
public:
    bool take()
    {
        sharded().insert(QByteArray(QTest::currentTestFunction()));
        const bool taken = inShard(m_ordinal++);
        m_any = m_any || taken;
        return taken;
    }
    bool none() const { return !m_any; }
    // Whether the function's rows are shared out by its data function.
    static bool sharesRowsOf(const char *function)
    {
        return sharded().contains(QByteArray(function));
    }

private:
    static QSet<QByteArray> &sharded()
    {
        static QSet<QByteArray> functions;
        return functions;
    }
    int m_ordinal = 0;
    bool m_any = false;
};

// One row per link, shared out among the suite's runs.
static void addTransportRows()
{
    ShardRows shard;
    QTest::addColumn<QString>("transport");
    for (const QString &t : EmulatorLink::transports())
        if (shard.take())
            QTest::newRow(qPrintable(t)) << t;
    if (shard.none())
        QSKIP("no row in this shard");
}

// A page of a known device whose buffer size the test chooses.
class TestPage : public OrqObject
{
public:
    TestPage(Comm *comm, int buffer) : OrqObject(comm, 8, 0, 0x105, 5, 0x210, 0, quint32(-1))
    {
        bufferSize = buffer;
    }
};

static QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

void TestExchange::init()
{
    // The same rows come here in every run, in the same order.
    if (!ShardRows::sharesRowsOf(QTest::currentTestFunction()) && !inShard(m_ordinal++))
        QSKIP("run by another shard");
    dev = new EmulatedDevice('u');
    comm = new EmulatorComm(dev);
    QVERIFY(comm->open());
    boxes = new ModalHelper;
}

void TestExchange::cleanup()
{
    delete boxes;
    delete comm; // pages of these tests do not own it
    delete dev;
    boxes = nullptr;
    comm = nullptr;
    dev = nullptr;
}

// A device answering in order, parameter 29 = 2c01, its clock read giving `clock`.
struct ClockRelay
{
    ClockRelay(const QString &transport, const QByteArray &clock)
        : device(EmulatorLink::linkTypeOf(transport))
        , link(ready(clock), transport)
        , page(link.comm(), 64)
    {
        page.setOwnsComm(false);
    }
    EmulatedDevice *ready(const QByteArray &clock)
    {
        device.faults().inOrder = true;
        device.setParam(29, QByteArray::fromHex("2c01"));
        device.setSysHandler(0x08, [clock](const QByteArray &) {
            return EmulatedDevice::SysAnswer::ok(clock);
        });
        return &device;
    }
    EmulatedDevice device;
    EmulatorLink link;
    TestPage page;
};

// Scripts: one entry per request frame; "" is silence, else "status:payload" frames.
static QList<DeviceEmulator::Frame> framesOf(const QString &script)
{
    QList<DeviceEmulator::Frame> frames;
    for (const QString &f : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = f.split(QLatin1Char(':'));
        frames.append({quint8(parts[0].toUInt(nullptr, 16)), QByteArray::fromHex(parts[1].toLatin1())});
    }
    return frames;
}

void TestExchange::answers_data()
{
    QTest::addColumn<QStringList>("scripts");
    QTest::addColumn<bool>("showErrors");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("texts");

    const QString code3 = "The device returns error code: Unknown parameters !";
    const QString code4 = "The device returns error code: Can't run command !";
    const QString code5 = "The device returns error code: Bad size or index of buffered parameter !";
    const QString nack = "Command or configuration not acknowledged !";

    QTest::newRow("accepted") << QStringList{"1:0600"} << true << hex("00") << QStringList();
    // A frame of 16 and of 32 entries: its answer is a bitmap of 2 and of 4 bytes.
    QTest::newRow("tagged chain") << QStringList{"2:075501 1:075502"} << true << hex("0102") << QStringList();
    QTest::newRow("plain chain") << QStringList{"2:0601 2:060203 1:0604"} << true << hex("01020304") << QStringList();
    QTest::newRow("refused") << QStringList{"1:0803"} << true << QByteArray() << QStringList{code3};
    QTest::newRow("refused, no boxes") << QStringList{"1:0803"} << false << QByteArray() << QStringList();
    QTest::newRow("prefix alone") << QStringList{"1:06"} << true << QByteArray() << QStringList();
    QTest::newRow("unknown prefix") << QStringList{"1:0901"} << true << QByteArray() << QStringList();
    QTest::newRow("not acknowledged") << QStringList{"ff:"} << true << QByteArray() << QStringList{nack};
    QTest::newRow("not acknowledged, no boxes") << QStringList{"ff:"} << false << QByteArray() << QStringList();
    // An answer that stops after a frame saying more follows counts as no answer.
    QTest::newRow("chain cut by another tag") << QStringList{"2:075501 1:075602"} << true << QByteArray() << QStringList();
    QTest::newRow("chain cut by a short payload") << QStringList{"2:0601 1:06"} << true << QByteArray() << QStringList();
    QTest::newRow("chain cut by a refusal") << QStringList{"2:0601 1:0804"} << true << QByteArray() << QStringList{code4};
    QTest::newRow("chain cut by silence") << QStringList{"2:0601 2:0602"} << true << QByteArray() << QStringList();
    QTest::newRow("chain cut by not acknowledged") << QStringList{"2:0601 ff:"} << true << QByteArray() << QStringList{nack};
    QTest::newRow("tagged chain cut by silence") << QStringList{"2:075501"} << true << QByteArray() << QStringList();
    QTest::newRow("second frame's chain cut") << QStringList{"1:0601", "2:0602"} << true << hex("01") << QStringList();
    QTest::newRow("first frame's chain cut") << QStringList{"2:0601 1:0802", "1:0603"} << true << hex("03")
                                             << QStringList{"The device returns error code: Unknown command !"};
    QTest::newRow("second frame refused") << QStringList{"1:0600", "1:0805"} << true << hex("00") << QStringList{code5};
    QTest::newRow("tagged, second frame refused") << QStringList{"1:077700", "1:0805"} << true << hex("00") << QStringList{code5};
    // The link is out of step after it: the next frame goes once the identity came back.
    QTest::newRow("first frame silent") << QStringList{"", "id", "1:0601"} << true << hex("01") << QStringList();
    QTest::newRow("first frame refused") << QStringList{"1:0803", "1:0601"} << true << QByteArray() << QStringList{code3};
    QTest::newRow("tag repeated across frames") << QStringList{"1:075501", "1:075502"} << true << hex("0102") << QStringList();
    QTest::newRow("first not acknowledged") << QStringList{"ff:", "1:0601"} << true << hex("01") << QStringList{nack};
}

void TestExchange::answers()
{
    QFETCH(QStringList, scripts);
    QFETCH(bool, showErrors);

    // Budget 4: each two-byte parameter takes a frame of its own. A chain answers a
    // frame of one-byte parameters whose bitmap takes as many bytes as its data.
    const QByteArray chain = QTest::currentDataTag() == QByteArray("tagged chain") ? hex("0102")
        : QTest::currentDataTag() == QByteArray("plain chain")                     ? hex("01020304")
                                                                                  : QByteArray();
    TestPage page(comm, chain.isEmpty() ? 8 : 256);
    page.setOwnsComm(false);
    for (int i = 0; i < chain.size() * 8; ++i)
        page.addParam(quint8(10 + i), quint8(i));
    for (int i = 0; i < scripts.size(); ++i) {
        // "id": the identity the exchange asks to put the link back in step.
        if (scripts[i] == "id")
            continue;
        if (chain.isEmpty())
            page.addParam(quint8(10 + i), quint16(i));
        if (scripts[i].isEmpty())
            dev->silenceRequest(i);
        else
            dev->answerRequest(i, framesOf(scripts[i]));
    }
    const QByteArray answer = page.exchange(nullptr, 150, showErrors);
    QTEST(answer, "answer");
    QTEST(boxes->texts(), "texts");
    for (const ModalHelper::Box &b : boxes->boxes()) {
        QCOMPARE(b.icon, QMessageBox::Warning);
        QCOMPARE(b.title, b.text.startsWith("The device") ? QString("Communication warning from device")
                                                          : QString("Communication warning"));
    }
    QCOMPARE(dev->paramRequestCount(), scripts.size());
    QVERIFY(page.params().isEmpty());
}

void TestExchange::oneFrame()
{
    dev->setParam(3, hex("00"));
    dev->setParam(20, hex("0000"));
    dev->setParam(33, hex("00000000"));
    TestPage page(comm, 64);
    page.setOwnsComm(false);
    page.addParam(3, quint8(7));
    page.addParam(20, quint16(0x1234));
    page.addParam(33, quint32(0xA1B2C3D4));
    QByteArray ids;
    QCOMPARE(page.exchange(&ids, 500), hex("00"));
    QCOMPARE(ids, hex("0314210000000000"));
    QCOMPARE(dev->paramRequestCount(), 1);
    QCOMPARE(dev->requests().last().payload, hex("0307543412a1d4c3b2a1"));
    QCOMPARE(dev->param(20), hex("3412"));
    QCOMPARE(dev->param(33), hex("d4c3b2a1"));
    QVERIFY(page.params().isEmpty());
    QCOMPARE(boxes->count(), 0);
}

void TestExchange::manyFramesWithRefusals()
{
    // Budget 8: two 2-byte parameters (3 bytes each) per frame.
    for (quint8 id = 10; id < 20; ++id)
        dev->setParam(id, hex("0000"));
    dev->refuseParam(11); // first frame
    dev->refuseParam(16); // a later frame
    TestPage page(comm, 12);
    page.setOwnsComm(false);
    for (quint8 id = 10; id < 20; ++id)
        page.addParam(id, quint16(id));
    page.addParam(30, quint16(1)); // unknown to the device

    QByteArray ids;
    const QByteArray answer = page.exchange(&ids, 500);
    QCOMPARE(dev->paramRequestCount(), 6);
    QCOMPARE(ids.size(), 48);
    QCOMPARE(answer.size(), 6);
    QList<quint8> refused;
    for (int i = 0; i < ids.size(); ++i) {
        if (quint8(answer[i / 8]) & (1 << (i % 8)))
            refused << quint8(ids[i]);
    }
    QCOMPARE(refused, (QList<quint8>{11, 16, 30}));
    QCOMPARE(dev->param(12), hex("0c00"));
    QCOMPARE(dev->param(11), hex("0000"));
}

void TestExchange::bufferedSplitAndMerged()
{
    QByteArray value;
    for (int i = 0; i < 40; ++i)
        value.append(char(0x80 + i));
    dev->setParam(13, QByteArray(40, '\0'), true);
    dev->setParam(3, hex("00"));
    TestPage page(comm, 20); // budget 16: chunks of 13 bytes
    page.setOwnsComm(false);
    page.addParam(OrqParam(13, value, 0));
    page.addParam(3, quint8(9));

    QByteArray ids;
    const QByteArray answer = page.exchange(&ids, 500);
    QCOMPARE(dev->param(13), value);
    QCOMPARE(dev->param(3), hex("09"));
    // Chunks of 13, 13, 13 and 1 byte; the plain parameter rides along in the last frame.
    QCOMPARE(ids, hex("0d00000000000000 0d00000000000000 0d00000000000000 0d03000000000000").replace(' ', ""));
    QCOMPARE(answer, hex("00000000"));
    QList<int> offsets;
    for (const OrqParam &w : dev->writes()) {
        if (w.param() == 13)
            offsets << w.index();
    }
    QCOMPARE(offsets, (QList<int>{0, 13, 26, 39}));
    for (const DeviceEmulator::Request &r : dev->requests())
        QVERIFY(r.payload.size() <= 16);
}

void TestExchange::taggedContinuationFromDevice()
{
    dev->setAnswerTag(0x42);
    dev->setContinuationSize(3);
    dev->setSysHandler(0x04, [](const QByteArray &) {
        return EmulatedDevice::SysAnswer::ok(hex("030405060708090a0b0c"));
    });
    TestPage page(comm, 64);
    page.setOwnsComm(false);
    QCOMPARE(page.readConfiguration(), hex("030405060708090a0b0c"));
    QCOMPARE(dev->sysRequests().last(), hex("04"));

    dev->setAnswerTag(-1);
    QCOMPARE(page.readConfiguration(), hex("030405060708090a0b0c"));
}

void TestExchange::emptyListSendsNothing()
{
    TestPage page(comm, 64);
    page.setOwnsComm(false);
    QByteArray ids;
    QCOMPARE(page.exchange(&ids, 100), QByteArray());
    QVERIFY(ids.isEmpty());
    QVERIFY(comm->writes().isEmpty());
}

void TestExchange::parameterWithoutDataSentOnce()
{
    dev->setParam(4, hex("01"));
    dev->setParam(5, hex("01"));
    dev->setParam(13, hex("aa"), true);
    TestPage page(comm, 12);
    page.setOwnsComm(false);
    page.addParam(OrqParam(4, QByteArray()));
    page.addParam(OrqParam(13, QByteArray(), 0));
    page.addParam(5, quint8(2));
    QByteArray ids;
    QElapsedTimer t;
    t.start();
    const QByteArray answer = page.exchange(&ids, 300);
    QVERIFY(t.elapsed() < 2000);
    QCOMPARE(dev->paramRequestCount(), 1);
    QCOMPARE(dev->requests().last().payload, hex("c4000d000502"));
    QCOMPARE(ids, hex("040d050000000000"));
    QCOMPARE(answer.size(), 1);
    QVERIFY(page.params().isEmpty());
}

void TestExchange::unencodableNotSent()
{
    dev->setParam(3, hex("00"));
    TestPage page(comm, 64);
    page.setOwnsComm(false);
    page.addParam(70, quint8(1));
    page.addParam(3, quint8(1));
    page.addParam(OrqParam(2, QByteArray(300, 'x')));
    QByteArray ids;
    QCOMPARE(page.exchange(&ids, 300), hex("00"));
    QCOMPARE(ids, hex("0300000000000000"));
    QCOMPARE(dev->requests().last().payload, hex("0301"));

    // Alone, it sends nothing at all.
    page.addParam(70, quint8(1));
    QCOMPARE(page.exchange(nullptr, 300), QByteArray());
    QCOMPARE(comm->writes().size(), 1);

    // Nothing fits the device's buffer: no request, the parameter stays pending.
    TestPage tiny(comm, 6);
    tiny.setOwnsComm(false);
    tiny.addParam(3, quint32(1));
    QCOMPARE(tiny.exchange(nullptr, 300), QByteArray());
    QCOMPARE(comm->writes().size(), 1);
    QCOMPARE(tiny.params().size(), 1);
}

void TestExchange::silentDevice()
{
    dev->setParam(3, hex("00"));
    dev->faults().silent = true;
    TestPage page(comm, 64);
    page.setOwnsComm(false);

    // Without the drop flag a time-out leaves the link open.
    page.addParam(3, quint8(1));
    QElapsedTimer t;
    t.start();
    QCOMPARE(page.exchange(nullptr, 100), QByteArray());
    QVERIFY(t.elapsed() < 1000);
    QVERIFY(page.params().isEmpty());
    QCOMPARE(boxes->count(), 0);
    QVERIFY(page.isLinkOk());

    // Out of step now: the next request goes only once the device gave its identity back,
    // which a silent device never does. Said once, as the exchange's failure.
    page.addParam(3, quint8(1));
    const int writes = comm->writes().size();
    QCOMPARE(page.exchange(nullptr, 100), QByteArray());
    QCOMPARE(page.params().size(), 1);
    QVERIFY(page.lastStepBackFailed());
    QCOMPARE(boxes->texts(), QStringList{DeviceExchange::outOfStepText()});
    // The question went, the request did not.
    QCOMPARE(comm->writes().size(), writes + 1);
    QVERIFY(comm->writes().last() == QByteArray::fromHex("75050200") + DeviceExchange::identityRequestPayload());
    QVERIFY(page.isLinkOk());

    // With the drop flag a time-out closes the link; opened again on the same port, the
    // lost answer may still come: the next request asks the identity first too.
    // The device leaves and comes back first: a new connection owes nothing.
    dev->dropLink();
    dev->reconnect();
    QVERIFY(comm->open());
    boxes->clear();
    page.clearParams();
    page.addParam(3, quint8(1));
    QCOMPARE(page.exchange(nullptr, 50, true, true), QByteArray());
    QVERIFY(!page.isLinkOk());
    QVERIFY(page.params().isEmpty());
    QVERIFY(comm->open());
    page.addParam(3, quint8(1));
    const int sent = comm->writes().size();
    QCOMPARE(page.exchange(nullptr, 100), QByteArray());
    QCOMPARE(page.params().size(), 1);
    QVERIFY(page.lastStepBackFailed());
    QCOMPARE(comm->writes().size(), sent + 1);
    QVERIFY(comm->writes().last() == QByteArray::fromHex("75050200") + DeviceExchange::identityRequestPayload());
}

void TestExchange::linkDroppedBetweenFrames()
{
    for (quint8 id = 10; id < 13; ++id)
        dev->setParam(id, hex("0000"));
    dev->faults().dropAfterRequests = 1;
    TestPage page(comm, 8); // one parameter a frame
    page.setOwnsComm(false);
    for (quint8 id = 10; id < 13; ++id)
        page.addParam(id, quint16(id));
    QByteArray ids;
    QElapsedTimer t;
    t.start();
    // Ended by the drop, well before the exchange's time-out.
    QCOMPARE(page.exchange(&ids, 10000), QByteArray());
    QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
    QVERIFY(!page.isLinkOk());
    // The parameter that never went out stays pending.
    QCOMPARE(page.params().size(), 1);
    QCOMPARE(page.params().first().param(), quint8(12));
    QCOMPARE(dev->param(10), hex("0a00"));
    QCOMPARE(boxes->count(), 0);
}

// The link closes while the exchange puts it back in step. Opened again on the same
// port, the question's answer may still come: the link steps back once more, in a form
// that answer cannot pass for, and the request goes after it within that try's bound.
void TestExchange::linkClosedDuringStepBack()
{
    dev->setParam(3, hex("00"));
    dev->faults().silent = true;
    TestPage page(comm, 64);
    page.setOwnsComm(false);
    page.addParam(3, quint8(1));
    QCOMPARE(page.exchange(nullptr, 100), QByteArray());

    QTimer::singleShot(300, comm, [this]() { comm->close(); });
    page.addParam(3, quint8(1));
    QCOMPARE(page.exchange(nullptr, 100), QByteArray());
    QVERIFY(!page.isLinkOk());

    QVERIFY(comm->open());
    dev->faults().silent = false;
    page.clearParams();
    page.addParam(3, quint8(2));
    const int sent = comm->writes().size();
    QElapsedTimer t;
    t.start();
    QCOMPARE(page.exchange(nullptr, 500), hex("00"));
    // A quiet line, the question and the wait that confirms its answer.
    QVERIFY2(t.elapsed() < 3 * DeviceExchange::IdentityWaitMs,
             qPrintable(QString::number(t.elapsed())));
    QCOMPARE(dev->param(3), hex("02"));
    // The question went first, with the identity at both ends, and the request after it.
    const QByteArray question = QByteArray::fromHex("75050200") + DeviceExchange::identityRequestPayload();
    const QList<QByteArray> after = comm->writes().mid(sent);
    QVERIFY(after.size() >= 4);
    QVERIFY(after.first() == question);
    QVERIFY(after.at(after.size() - 2) == question);
    QVERIFY(after.last() != question);
}

void TestExchange::nestedExchangeRefused()
{
    dev->setParam(3, hex("00"));
    dev->setParam(4, hex("00"));
    dev->faults().delayMs = 100;
    TestPage page(comm, 64);
    page.setOwnsComm(false);
    page.addParam(3, quint8(5));

    QByteArray nestedAnswer("untouched");
    int nestedSend = 99;
    bool busyInside = false;
    QTimer::singleShot(30, &page, [&]() {
        busyInside = page.isBusy();
        page.clearParams();
        page.addParam(4, quint8(6));
        nestedAnswer = page.exchange(nullptr, 100);
        nestedSend = page.deviceExchange()->sendCommand(20, QByteArray());
    });
    QCOMPARE(page.exchange(nullptr, 1000), hex("00"));
    QVERIFY(busyInside);
    QCOMPARE(nestedAnswer, QByteArray());
    QCOMPARE(nestedSend, -1);
    QCOMPARE(dev->param(3), hex("05"));
    QCOMPARE(dev->param(4), hex("00"));
    QCOMPARE(dev->requests().size(), 1);
    QVERIFY(!page.isBusy());
    QVERIFY(page.params().isEmpty());
}

void TestExchange::checkParams()
{
    TestPage page(comm, 64);
    page.setOwnsComm(false);
    page.defineParam(3, "Period", "", false);
    page.defineParam(13, "Radio", "", true);
    page.addParam(3, quint8(1));
    page.addParam(99, quint8(1));
    page.addParam(OrqParam(13, hex("05aabb")));
    page.addParam(99, quint8(2));
    QCOMPARE(page.checkParams(), 2);
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QString("Check parameters"));
    QCOMPARE(boxes->last().icon, QMessageBox::Warning);
    QCOMPARE(boxes->last().text,
             QString("Some parameters of the device are unknown in the current version of this software "
                     "(version %1). There is probably a newer version available.\nPlease, update this "
                     "software!\n\nList of the unknown parameters: 99, 99")
                 .arg(QCoreApplication::applicationVersion()));
    QCOMPARE(page.params().size(), 4);
    QCOMPARE(page.params()[2], OrqParam(13, hex("aabb"), 5));
    QVERIFY(!page.params()[0].isBuf());

    boxes->clear();
    page.clearParams();
    page.addParam(3, quint8(1));
    QCOMPARE(page.checkParams(), 0);
    QCOMPARE(boxes->count(), 0);
}

void TestExchange::deviceErrors_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << "The device returns error code: Framing error !";
    QTest::newRow("2") << 2 << "The device returns error code: Unknown command !";
    QTest::newRow("3") << 3 << "The device returns error code: Unknown parameters !";
    QTest::newRow("4") << 4 << "The device returns error code: Can't run command !";
    QTest::newRow("5") << 5 << "The device returns error code: Bad size or index of buffered parameter !";
    QTest::newRow("0") << 0 << "The device returns error code: Unknown error code !";
    QTest::newRow("200") << 200 << "The device returns error code: Unknown error code !";
}

void TestExchange::deviceErrors()
{
    QFETCH(int, code);
    TestPage page(comm, 64);
    page.setOwnsComm(false);
    page.showDeviceError(quint8(code));
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QString("Communication warning from device"));
    QTEST(boxes->last().text, "text");
    QCOMPARE(boxes->last().icon, QMessageBox::Warning);
}

void TestExchange::systemCommands_data()
{
    QTest::addColumn<QString>("helper");
    QTest::addColumn<QByteArray>("bytes");
    // What the device answers (its data after the prefix), when not "ok" and the
    // arguments: the answers the requests ask for.
    QTest::addColumn<QByteArray>("deviceAnswer");

    QTest::newRow("restart") << "restart" << hex("01") << QByteArray();
    QTest::newRow("identity") << "identity" << hex("02") << hex("080501051002") + QByteArray("ok");
    QTest::newRow("defaults") << "defaults" << hex("03") << hex("00");
    QTest::newRow("read configuration") << "config" << hex("04") << hex("036b");
    QTest::newRow("read one entry") << "entry" << hex("0431") << QByteArray();
    QTest::newRow("version") << "version" << hex("07") << QByteArray();
    QTest::newRow("read clock") << "clock" << hex("08") << QByteArray("ok") + hex("0102");
    QTest::newRow("adjust clock") << "adjust" << hex("08fbff") << QByteArray();
    QTest::newRow("set clock") << "set clock" << hex("0878563412") << QByteArray();
    QTest::newRow("reset counters") << "counters" << hex("0aff00000000") << QByteArray();
    QTest::newRow("outputs") << "outputs" << hex("1005") << QByteArray();
    QTest::newRow("modbus") << "modbus" << hex("10010300000001") << QByteArray();
    QTest::newRow("counter 32-bit") << "counter32" << hex("110278563412") << QByteArray();
    QTest::newRow("counter byte") << "counter8" << hex("110200") << QByteArray();
    QTest::newRow("co2") << "co2" << hex("119001") << QByteArray();
    QTest::newRow("products") << "products" << hex("11") << QByteArray();
    QTest::newRow("deny list") << "deny" << hex("12") << QByteArray();
    QTest::newRow("positive pulse") << "pulse+" << hex("1203e803") << QByteArray();
    QTest::newRow("negative pulse") << "pulse-" << hex("1303e803") << QByteArray();
    QTest::newRow("read outputs") << "read outputs" << hex("20") << QByteArray();
    QTest::newRow("modem files") << "modem" << hex("f00f") << hex("00");
}

void TestExchange::systemCommands()
{
    QFETCH(QString, helper);
    QFETCH(QByteArray, bytes);

    QFETCH(QByteArray, deviceAnswer);
    const QByteArray expected =
        deviceAnswer.isEmpty() ? QByteArray("ok") + bytes.mid(1) : deviceAnswer;
    for (int sub : {0x01, 0x02, 0x03, 0x04, 0x07, 0x08, 0x0A, 0x10, 0x11, 0x12, 0x13, 0x20, 0xF0})
        dev->setSysHandler(quint8(sub), [expected](const QByteArray &) {
            return EmulatedDevice::SysAnswer::ok(expected);
        });
    TestPage page(comm, 64);
    page.setOwnsComm(false);
    page.addParam(3, quint8(1)); // replaced: parameter 1 goes alone

    QByteArray answer;
    if (helper == "restart") answer = page.restartDevice();
    else if (helper == "identity") answer = page.readIdentity(true);
    else if (helper == "defaults") answer = page.factoryDefaults();
    else if (helper == "config") answer = page.readConfiguration();
    else if (helper == "entry") answer = page.readConfigurationEntry(0x31);
    else if (helper == "version") answer = page.readSysVersion();
    else if (helper == "clock") answer = page.readClock();
    else if (helper == "adjust") answer = page.adjustClock(-5);
    else if (helper == "set clock") answer = page.setClock(0x12345678);
    else if (helper == "counters") answer = page.resetCounters();
    else if (helper == "outputs") answer = page.setOutputs(5);
    else if (helper == "modbus") answer = page.forwardModbus(hex("010300000001"));
    else if (helper == "counter32") answer = page.setCounter(quint8(2), quint32(0x12345678));
    else if (helper == "counter8") answer = page.setCounter(quint8(2), quint8(0));
    else if (helper == "co2") answer = page.calibrateCo2(400);
    else if (helper == "products") answer = page.readProductCount();
    else if (helper == "deny") answer = page.clearDenyList();
    else if (helper == "pulse+") answer = page.pulseOutputs(3, 1000, true);
    else if (helper == "pulse-") answer = page.pulseOutputs(3, 1000, false);
    else if (helper == "read outputs") answer = page.readOutputs();
    else if (helper == "modem") answer = page.installModemFiles(0x0F);
    else QFAIL("unknown helper");

    QCOMPARE(dev->paramRequestCount(), 1);
    QCOMPARE(dev->sysRequests(), QList<QByteArray>{bytes});
    QCOMPARE(answer, expected);
    QVERIFY(page.params().isEmpty());
}

void TestExchange::answersOfOtherRequestsNeverTaken_data()
{
    // The request: system sub-command bytes, or "write" (three one-byte parameters).
    QTest::addColumn<QByteArray>("request");
    // What the device sends for it, frame after frame ("status:payload").
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QByteArray>("answer");

    const QString clock = "1:065d3c0068";
    const QString identity = "1:06080501051002aabbccdd";
    const QString config = "1:06036b5c2c01";
    // Not of the request's form: not its answer, and nothing after it is taken either.
    QTest::newRow("identity after a clock") << hex("02") << clock + " " + identity << QByteArray();
    QTest::newRow("identity after a live value") << hex("02") << "1:6009 " + identity << QByteArray();
    // 5d 3c 00 68: parameter 29 = 3c00 and a lone byte.
    QTest::newRow("configuration after a clock") << hex("04") << clock + " " + config << QByteArray();
    QTest::newRow("configuration after an accepted write") << hex("04") << "1:0600 " + config << QByteArray();
    QTest::newRow("version after a clock") << hex("07") << clock + " 1:062001" << QByteArray();
    QTest::newRow("clock after a version") << hex("08") << "1:062001 " + clock << QByteArray();
    QTest::newRow("clock after an acknowledgement") << hex("08") << "1:06 " + clock << QByteArray();
    QTest::newRow("defaults after an acknowledgement") << hex("03") << "1:06 1:0600" << QByteArray();
    QTest::newRow("defaults after a clock") << hex("03") << clock + " 1:0600" << QByteArray();
    QTest::newRow("modem files after a version") << hex("f00f") << "1:062001 1:0600" << QByteArray();
    QTest::newRow("write after a clock") << QByteArray("write") << clock + " 1:0602" << QByteArray();
    QTest::newRow("write after a configuration in two frames")
        << QByteArray("write") << "2:06036b 1:065c2c01 1:0600" << QByteArray();
    QTest::newRow("tagged write after a tagged clock") << QByteArray("write") << "1:07415d3c0068 1:074204" << QByteArray();
    // A refusal is the request's own.
    QTest::newRow("configuration refused") << hex("04") << "1:0803 " + config << QByteArray();
    // Nothing of its own follows: nothing.
    QTest::newRow("configuration, only a clock") << hex("04") << clock << QByteArray();
    QTest::newRow("three answers of others, then its own")
        << hex("07") << clock + " " + clock + " " + clock + " 1:062001" << QByteArray();
}

// An answer that is not of the request's form (the device sent another's twice, or for
// another command) fails the request, and is never decoded: the link is out of step, and
// the next request goes once the identity put it back, with its own answer.
void TestExchange::answersOfOtherRequestsNeverTaken()
{
    QFETCH(QByteArray, request);
    QFETCH(QString, frames);
    TestPage page(comm, 64);
    page.setOwnsComm(false);
    if (request == "write") {
        for (quint8 id : {10, 11, 12})
            page.addParam(id, quint8(id));
    } else {
        page.addParam(1, request);
    }
    dev->answerRequest(0, framesOf(frames));
    const QByteArray answer = page.exchange(nullptr, 150, false);
    QTEST(answer, "answer");
    QCOMPARE(dev->paramRequestCount(), 1);
    // What the device sent after it is never the next request's: that one gets its own
    // answer, or fails (a refusal taken leaves another answer behind it) and the one after
    // gets its own.
    QByteArray version = page.readSysVersion();
    if (version.isEmpty())
        version = page.readSysVersion();
    QCOMPARE(version, hex("2001"));
}

void TestExchange::lateAnswerAwaitedBeforeNextRequest_data()
{
    ShardRows shard;
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("latePercent"); // of the wait; 0: never answered
    for (const QString &t : EmulatorLink::transports()) {
        for (int late : {110, 150, 300, 0})
            if (shard.take())
                QTest::addRow("%s, %d%%", qPrintable(t), late) << t << late;
    }
    if (shard.none())
        QSKIP("no row in this shard");
}

// The clock read's answer comes after its wait: the read fails, and the configuration
// read after it gets its own answer, never the clock's. An answer that never comes
// holds the next request back for a bounded time only.
void TestExchange::lateAnswerAwaitedBeforeNextRequest()
{
    QFETCH(QString, transport);
    QFETCH(int, latePercent);
    const int waitMs = 150;
    ClockRelay relay(transport, hex("5d3c0068"));
    QVERIFY(relay.link.comm());
    EmulatedDevice &device = relay.device;
    TestPage &page = relay.page;

    if (latePercent > 0)
        device.faultResponseFrame(DeviceEmulator::FrameFault::Late, 0, waitMs * latePercent / 100);
    else
        device.silenceRequest(0);
    page.addParam(1, hex("08"));
    // Just past the wait, the answer may still make it on a busy machine.
    const QByteArray first = page.exchange(nullptr, waitMs);
    QVERIFY2(first.isEmpty() || (latePercent <= 110 && first == hex("5d3c0068")), first.toHex());

    QElapsedTimer clock;
    clock.start();
    page.addParam(1, hex("04"));
    QCOMPARE(page.exchange(nullptr, waitMs), device.encodeStore());
    QVERIFY2(clock.elapsed() < 4 * waitMs + 500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(page.isLinkOk());
    QCOMPARE(boxes->count(), 0);
}

void TestExchange::secondObjectRefusedWhileLinkWaits()
{
    EmulatorComm link;
    QVERIFY(link.open());
    QObject owner;
    auto *waiting = new DeviceExchange(&link, &owner);
    auto *other = new DeviceExchange(&link, &owner);
    bool ran = false;
    int sent = 0;
    int read = 0;
    QTimer::singleShot(50, &owner, [&] {
        ran = true;
        sent = other->sendCommand(3, nullptr, 0);
        quint8 status = 0;
        char buffer[8];
        read = other->receiveRaw(&status, buffer, sizeof buffer, 10, false);
        link.inject(hex("750102003412"));
    });
    QCOMPARE(waiting->sendCommand(3, nullptr, 0), 0);
    const OrqResponse answer = waiting->receive(5000, false);
    QVERIFY(ran);
    QCOMPARE(sent, -1);
    QCOMPARE(read, -1);
    QCOMPARE(answer.status, quint8(1));
    QCOMPARE(answer.data, hex("3412"));
    QCOMPARE(link.writes().size(), 1);
    // Once the answer is in, the other sends.
    QCOMPARE(other->sendCommand(3, nullptr, 0), 0);
    QCOMPARE(link.writes().size(), 2);
}

void TestExchange::ownership()
{
    const int before = EmulatorComm::liveCount();
    {
        TestPage page(new EmulatorComm, 64);
        QCOMPARE(EmulatorComm::liveCount(), before + 1);
    }
    QCOMPARE(EmulatorComm::liveCount(), before);

    auto *kept = new EmulatorComm;
    QVERIFY(kept->open());
    {
        TestPage page(kept, 64);
        page.setOwnsComm(false);
    }
    QVERIFY(kept->isOpen());
    delete kept;

    // A window that took the status bar over may delete it before the page goes.
    auto *page = new OrqObject(8, 0, 0x105, 5);
    QPointer<QStatusBar> bar = page->statusBar();
    QVERIFY(bar);
    {
        QMainWindow window;
        window.setStatusBar(page->statusBar());
    }
    QVERIFY(!bar);
    QVERIFY(!page->statusBar());
    delete page;
}

QTEST_MAIN(TestExchange)
#include "tst_exchange.moc"
