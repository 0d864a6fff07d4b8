/*
 * Checks what a page does with an identified device: reading the configuration, writing it,
 * restoring factory values, testing the terminal commands, querying bootloaders and polling. Page
 * replaces the hooks of OrqObject: reload() and restoreDefaults() deliver through setValues(),
 * apply() collects through getValues(), and the poll timer calls updateValues(). The usual order
 * is to fill the emulated store, build the page, define its parameters, set a faulty answer, then
 * call the operation and compare its result, status text, boxes and requests with the device's
 * store. Reading comes before apply(), because apply() holds back values that the page has not
 * learned from the device.
 */
#include <QtTest>
#include <QStatusBar>

#include "device/DeviceExchange.h"
#include "device/OrqFrame.h"
#include "device/OrqObject.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/ModalHelper.h"

// Device operations of a page: read all, apply, restore, reload, terminal test,
// bootloader queries and the live-value poll.
class TestOperations : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void readAll();
    void readAllUnknownIds();
    void readAllFails_data();
    void readAllFails();
    void readNotOfTheDevice_data();
    void readNotOfTheDevice();
    void readChunksKnowTheirBytes_data();
    void readChunksKnowTheirBytes();
    void reload();
    void apply_data();
    void apply();
    void applyConfigEntries();
    void restoreDefaults();
    void restoreFails_data();
    void restoreFails();
    void restoreReadFails_data();
    void restoreReadFails();
    void readWaits_data();
    void readWaits();
    void terminalAvailable_data();
    void terminalAvailable();
    void bootloaders_data();
    void bootloaders();
    void offlinePage();
    void poll();
    void pollSkippedWhileBusy();

private:
    EmulatedDevice *dev = nullptr;
    EmulatorComm *comm = nullptr;
    ModalHelper *boxes = nullptr;
};

// A page that records what the base hands it and sends what the test sets.
class Page : public OrqObject
{
public:
    using OrqObject::OrqObject;
    QList<OrqParam> toSend;
    // One list per setValues() call, so its size counts deliveries and an empty last element is a
    // delivery without parameters.
    QList<QList<OrqParam>> received;
    int polls = 0;

    void setValues(QList<OrqParam> &params) override { received.append(params); }
    // Called by apply(). toSend is not cleared here, so a second apply() would send the same
    // values again.
    void getValues() override { addParams(toSend); }
    void updateValues() override { ++polls; }
    // Without an identified device there may be no status bar; an empty text then stands for it.
    QString status() const { return statusBar() ? statusBar()->currentMessage() : QString(); }
};

static QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

void TestOperations::init()
{
    dev = new EmulatedDevice('u');
    comm = new EmulatorComm(dev);
    QVERIFY(comm->open());
    boxes = new ModalHelper;
}

void TestOperations::cleanup()
{
    // The link was built on the device and is deleted before it; definePage() or the test itself
    // keeps the page from owning the link.
    delete boxes;
    delete comm;
    delete dev;
}

static void fillDevice(EmulatedDevice *dev)
{
    // Values of two, one and four bytes, one for each plain entry size. Parameter 13 is left out,
    // so a read returns three entries unless a test adds it.
    dev->setParam(10, hex("0a00"));
    dev->setParam(11, hex("01"));
    dev->setParam(12, hex("00000000"));
}

static void definePage(Page &page)
{
    page.setOwnsComm(false);
    // The second text is what apply() shows when the device refuses the value: "Mode (11): Bad
    // mode !". Parameter 12 has none and is reported as "Threshold (12): failed !".
    page.defineParam(10, "Period", "Bad period", false);
    page.defineParam(11, "Mode", "Bad mode", false);
    page.defineParam(12, "Threshold", "", false);
    page.defineParam(13, "Radio", "Bad radio", true);
}

void TestOperations::readAll()
{
    fillDevice(dev);
    QByteArray radio;
    // Forty different bytes, so that a lost, repeated or shifted piece of the value would show in
    // the comparison.
    for (int i = 0; i < 40; ++i)
        radio.append(char(i));
    dev->setParam(13, radio, true);
    Page page(comm, nullptr, true);
    definePage(page);

    // The return value is the number of parameters read, and params() then holds them in the
    // device's order.
    QCOMPARE(page.loadFromDevice(500), 4);
    QCOMPARE(page.params(), (QList<OrqParam>{OrqParam(10, hex("0a00")), OrqParam(11, hex("01")),
                                             OrqParam(12, hex("00000000")), OrqParam(13, radio, 0)}));
    QCOMPARE(page.status(), QString("Load configuration from ORQ, has succeeded !"));
    QCOMPARE(boxes->count(), 0);
    QCOMPARE(dev->sysRequests().last(), hex("04"));
}

void TestOperations::readAllUnknownIds()
{
    // The device holds ids 2 to 13 and the page defines 2 to 12, so 13 is the only unknown one.
    for (quint8 id = 2; id < 14; ++id)
        dev->setParam(id, QByteArray(1, char(id)));
    Page page(comm, nullptr, true);
    page.setOwnsComm(false);
    for (quint8 id = 2; id < 13; ++id)
        page.defineParam(id, QString::number(id), QString(), false);

    // The unknown parameter still counts as read: the result is 12, not 11 and not -1. Only the
    // box and the status text tell that the page cannot show it.
    QCOMPARE(page.loadFromDevice(500), 12);
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QString("Check parameters"));
    QVERIFY(boxes->last().text.endsWith("List of the unknown parameters: 13"));
    QCOMPARE(page.status(), QString("Load configuration from ORQ, is uncompleted !"));
}

void TestOperations::readAllFails_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("titles");
    const QString failed = "Load configuration failed !";
    QTest::newRow("no answer") << "silent" << QStringList{failed};
    QTest::newRow("malformed") << "malformed" << QStringList{failed};
    QTest::newRow("empty") << "empty" << QStringList{failed};
    QTest::newRow("lone byte") << "lone" << QStringList{failed};
    // A refusal by the device raises a box of its own before the box of the failed load. The
    // titles are compared in order, so both the number and the sequence of boxes matter.
    QTest::newRow("refused") << "refused" << QStringList{"Communication warning from device", failed};
    QTest::newRow("link dropped") << "drop" << QStringList{failed};
    // The first frame says more follows and holds whole entries: what follows decides.
    QTest::newRow("cut: nothing follows") << "cut silent" << QStringList{failed};
    QTest::newRow("cut: a refusal follows")
        << "cut refused" << QStringList{"Communication warning from device", failed};
    QTest::newRow("cut: a short payload follows") << "cut short" << QStringList{failed};
    QTest::newRow("cut: not acknowledged")
        << "cut nack" << QStringList{"Communication warning", failed};
}

void TestOperations::readAllFails()
{
    QFETCH(QString, fault);
    fillDevice(dev);
    Page page(comm, nullptr, true);
    definePage(page);
    using A = EmulatedDevice::SysAnswer;
    if (fault == "silent")
        dev->setSysHandler(0x04, [](const QByteArray &) { return A::none(); });
    else if (fault == "malformed")
        dev->setSysHandler(0x04, [](const QByteArray &) { return A::ok(hex("030a5434")); });
    else if (fault == "empty")
        dev->setSysHandler(0x04, [](const QByteArray &) { return A::ok(); });
    else if (fault == "lone")
        dev->setSysHandler(0x04, [](const QByteArray &) { return A::ok(hex("03")); });
    else if (fault == "refused")
        dev->setSysHandler(0x04, [](const QByteArray &) { return A::refuse(4); });
    else if (fault == "drop")
        dev->faults().dropAfterRequests = 0;
    else {
        // Parameters 10 and 11 in a first frame that announces more.
        const QList<DeviceEmulator::Frame> first{{2, hex("06540a000b01")}};
        const QMap<QString, QList<DeviceEmulator::Frame>> next{
            {"cut silent", {}},
            {"cut refused", {{1, hex("0804")}}},
            {"cut short", {{1, hex("06")}}},
            {"cut nack", {{255, QByteArray()}}}};
        // Guards against a misspelled row name, for which value() would silently return an empty
        // list, the same as "cut silent".
        QVERIFY(next.contains(fault));
        // Index 0 is the next request from here on, which is the read itself.
        dev->answerRequest(0, first + next.value(fault));
    }

    // An entry already in the list before the read. It must be gone afterwards, or a failed read
    // would leave something that looks like data of the device.
    page.addParam(3, quint8(1));
    QCOMPARE(page.loadFromDevice(100), -1);
    QVERIFY(page.params().isEmpty());
    QStringList titles;
    for (const ModalHelper::Box &b : boxes->boxes())
        titles << b.title;
    QTEST(titles, "titles");
    QCOMPARE(boxes->last().icon, QMessageBox::Critical);
    QCOMPARE(boxes->last().text,
             QString("No/Bad response from device! Please retry to load the configuration or disconnect "
                     "and reconnect your device."));
    QCOMPARE(page.status(), QString("Load configuration from ORQ, has failed !"));
}

void TestOperations::readNotOfTheDevice_data()
{
    // Frames of the answer data, every one but the last saying more follows.
    QTest::addColumn<QList<QByteArray>>("frames");
    const auto one = [](const char *h) { return QList<QByteArray>{hex(h)}; };
    // An entry starts with a byte holding the size in its top two bits and the id in the lower
    // six: 4a is id 10 with two bytes, 0b is id 11 with one, 8c is id 12 with four, cd is id 13
    // with a counted chunk.
    QTest::newRow("a parameter twice") << one("4a0a00 0b01 4a1400");
    QTest::newRow("a parameter twice, same value") << one("4a0a00 0b01 4a0a00");
    QTest::newRow("a chunk twice") << one("cd03000102 0b01 cd03000102");
    // In cd 03 00 01 02 the 03 counts the bytes after it: start 00 and the data 01 02. The second
    // chunk starts at 01, so byte 1 is given twice.
    QTest::newRow("overlapping chunks") << one("cd03000102 0b01 cd03010203");
    // 01 02 is an entry for parameter 1, which carries system commands in requests and has no
    // place in a configuration.
    QTest::newRow("a system parameter") << one("4a0a00 0102 0b01");
    QTest::newRow("an entry cut") << one("4a0a00 0b01 8c0000");
    // A repeated frame parses well by itself. What gives it away is that the joined answer then
    // names the same parameters twice.
    QTest::newRow("the first continuation frame twice")
        << QList<QByteArray>{hex("4a0a000b01"), hex("4a0a000b01"), hex("8c00000000")};
    QTest::newRow("the second continuation frame twice")
        << QList<QByteArray>{hex("4a0a00"), hex("0b01"), hex("0b01"), hex("8c00000000")};
}

// An answer that no device sends as its configuration is not the device's: the read fails
// with the clear error, nothing of it reaches the page, and the link is put back in step
// before the next request, which then reads the device.
void TestOperations::readNotOfTheDevice()
{
    QFETCH(QList<QByteArray>, frames);
    fillDevice(dev);
    Page page(comm, nullptr, true);
    definePage(page);
    QList<DeviceEmulator::Frame> answer;
    // Status 2 means that more follows and 1 marks the last frame. Each frame repeats the leading
    // 06, which is not part of the entries.
    for (int i = 0; i < frames.size(); ++i)
        answer.append({quint8(i + 1 < frames.size() ? 2 : 1), hex("06") + frames.at(i)});
    dev->answerRequest(0, answer);

    QCOMPARE(page.reload(), -1);
    QVERIFY(page.params().isEmpty());
    QVERIFY(page.received.last().isEmpty());
    QVERIFY(!page.knowsDevice());
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QString("Load configuration failed !"));
    QCOMPARE(page.status(), QString("Load configuration from ORQ, has failed !"));
    QVERIFY(comm->pairing().isOutOfStep());

    // The request log is emptied so that first() is the first request of the second reload: the
    // identity, which puts answers and requests back in step before anything is read.
    dev->clearRequests();
    QCOMPARE(page.reload(), 0);
    QCOMPARE(dev->requests().first().payload, DeviceExchange::identityRequestPayload());
    QCOMPARE(page.received.last(), (QList<OrqParam>{OrqParam(10, hex("0a00")), OrqParam(11, hex("01")),
                                                    OrqParam(12, hex("00000000"))}));
    QVERIFY(page.knowsDevice());
}

void TestOperations::readChunksKnowTheirBytes_data()
{
    QTest::addColumn<QList<int>>("chunks"); // start, end of each chunk the device answers
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("split"); // the page writes the value in two chunks, 0..4 and 5..7
    // Pairs of start and end, the end excluded: 0, 8 is the whole value of eight bytes.
    QTest::newRow("whole") << QList<int>{0, 8} << true << false;
    QTest::newRow("two chunks that meet") << QList<int>{0, 5, 5, 8} << true << false;
    QTest::newRow("tail first, then head") << QList<int>{5, 8, 0, 5} << true << false;
    // 0, 4 gives bytes 0 to 3 and 5, 8 gives 5 to 7. Byte 4 was never read, and that alone keeps
    // the value from being sent.
    QTest::newRow("head, a byte missing, tail") << QList<int>{0, 4, 5, 8} << false << false;
    QTest::newRow("tail only") << QList<int>{5, 8} << false << false;
    QTest::newRow("tail only, written in two chunks") << QList<int>{5, 8} << false << true;
}

// A device answering a buffered value in chunks makes known the bytes it gave: the value
// goes out only where every byte of it was given.
void TestOperations::readChunksKnowTheirBytes()
{
    QFETCH(QList<int>, chunks);
    QFETCH(bool, sent);
    QFETCH(bool, split);
    fillDevice(dev);
    const QByteArray radio = hex("0102030405060708");
    // The answer is built from the chunks instead of the emulator's store, while the complete
    // value stays in the store. The test can therefore see which bytes a later write really
    // changed.
    dev->setSysHandler(0x04, [chunks, radio](const QByteArray &) {
        OrqFrame f;
        OrqParam period(10, hex("0a00"));
        f.addParam(period);
        for (int i = 0; i + 1 < chunks.size(); i += 2) {
            OrqParam chunk(13, radio.mid(chunks[i], chunks[i + 1] - chunks[i]), quint8(chunks[i]));
            f.addParam(chunk);
        }
        return EmulatedDevice::SysAnswer::ok(f.data());
    });
    dev->setParam(13, radio, true);
    Page page(comm, nullptr, true);
    definePage(page);
    QVERIFY(page.loadFromDevice(500) > 0);
    // The id counts as known even when only the tail was read; the decision about sending is made
    // by byte range, not by id.
    QVERIFY(page.knowsParam(13));
    boxes->clear();
    // Together with clearing the boxes this separates the apply that follows from the read.
    dev->clearWrites();
    const QByteArray edited = hex("1112131415161718");
    // Parameter 10 is fully known and goes along in each row, to show that holding back 13 does
    // not stop the others.
    page.toSend << OrqParam(10, quint16(30));
    if (split)
        page.toSend << OrqParam(13, edited.left(5), 0) << OrqParam(13, edited.mid(5), 5);
    else
        page.toSend << OrqParam(13, edited, 0);
    page.apply();
    QCOMPARE(page.lastApplyUnknown().contains(13), !sent);
    // Only the bytes the page knows go out; a value not sent whole is not taken.
    QCOMPARE(dev->param(13), sent ? edited : split ? radio.left(5) + edited.mid(5) : radio);
    QCOMPARE(page.lastApplyAccepted(13), sent);
    QVERIFY(page.lastApplyAccepted(10));
    QCOMPARE(dev->param(10), hex("1e00"));
    QCOMPARE(page.status(), sent ? QString("Apply configuration to ORQ, has succeeded !")
                                 : QString("Apply configuration to ORQ, is uncompleted !"));
}

void TestOperations::reload()
{
    fillDevice(dev);
    Page page(comm, nullptr, true);
    definePage(page);
    QSignalSpy loads(&page, &OrqObject::cfgLoadFromDevice);

    // reload() returns 0 on success, not the number of parameters that loadFromDevice() returns.
    QCOMPARE(page.reload(), 0);
    QCOMPARE(loads.count(), 1);
    QCOMPARE(page.received.size(), 1);
    QCOMPARE(page.received.last().size(), 3);

    // A failed read still hands the (empty) list to the page.
    dev->setSysHandler(0x04, [](const QByteArray &) { return EmulatedDevice::SysAnswer::ok(hex("5434")); });
    QCOMPARE(page.reload(), -1);
    QCOMPARE(loads.count(), 2);
    QCOMPARE(page.received.size(), 2);
    QVERIFY(page.received.last().isEmpty());
    QCOMPARE(boxes->last().title, QString("Load configuration failed !"));
}

void TestOperations::apply_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<bool>("clock");

    const QString ok = "Apply configuration to ORQ, has succeeded !";
    const QString failed = "Apply configuration to ORQ, has failed !";
    const QString refusedTitle = "Apply configuration failed";
    const QString head = "Some parameter of the configuration as failed:\n\n";
    const QString badTitle = "Apply configuration failed !";
    const QString badText = "No/Bad response from device! Please retry to apply the configuration.";

    // The last two columns tell whether cfgApplyToDeviceEnd is emitted and whether the device's
    // clock is set. Refused or unsent parameters still let apply() reach both; an answer that
    // cannot be used stops it before either.
    QTest::newRow("accepted") << "accepted" << 0 << "" << "" << ok << true << true;
    QTest::newRow("accepted, clock unknown") << "old device" << 0 << "" << "" << ok << true << false;
    // One below the emulator's usual 288: the clock is set at 288 but not at 287, nor when the
    // version is unknown.
    QTest::newRow("accepted, version 287") << "version 287" << 0 << "" << "" << ok << true << false;
    QTest::newRow("one refused") << "refuse 11" << -1 << refusedTitle << head + "    - Mode (11): Bad mode !\n" << failed << true << true;
    QTest::newRow("two refused, one without text")
        << "refuse 11 12" << -1 << refusedTitle
        << head + "    - Mode (11): Bad mode !\n    - Threshold (12): failed !\n" << failed << true << true;
    QTest::newRow("unregistered refused") << "refuse 40" << -1 << refusedTitle
                                          << head + "    - Unknown parameters (40): failed !\n" << failed << true << true;
    // A parameter the device never reported (no frame can carry its id) is not sent.
    QTest::newRow("never read") << "id 70" << -1 << "Apply configuration uncompleted !"
                                << "These parameters were not sent: they were neither read from this "
                                   "device in a form this page shows, nor loaded from a file or "
                                   "frames.\n\n"
                                   "    - Unknown parameters (70)\n"
                                << "Apply configuration to ORQ, is uncompleted !" << true << true;
    QTest::newRow("larger than any frame of the device") << "value over a frame" << -1 << refusedTitle
                                                         << head + "    - Unknown parameters (40): failed !\n" << failed << true << true;
    // Three parameters in one frame need one byte of result bits after the 06. Here two come, and
    // in the next row none.
    QTest::newRow("answer too long") << "two bytes" << -1 << badTitle << badText << failed << false << false;
    QTest::newRow("answer empty") << "prefix only" << -1 << badTitle << badText << failed << false << false;
    QTest::newRow("frames answered out of step") << "misaligned" << -1 << badTitle << badText << failed << false << false;
    QTest::newRow("refused request") << "refused request" << -1 << badTitle << badText << failed << false << false;
}

void TestOperations::apply()
{
    QFETCH(QString, scenario);
    QFETCH(QString, boxTitle);
    QFETCH(bool, clock);

    fillDevice(dev);
    // Parameter 40 is in the device but not defined by the page, so messages call it unknown.
    dev->setParam(40, hex("00"));
    if (scenario == "old device")
        dev->setSysVersion(-1);
    if (scenario == "version 287")
        dev->setSysVersion(287);
    if (scenario == "misaligned")
        dev->setBufferSize(9); // frames [10, 11] and [12]
    if (scenario == "value over a frame")
        dev->setBufferSize(16); // frames of 12 bytes: a 12-byte value and its header fit none
    // A time far in the past, so that the comparison below can only pass if apply() really wrote
    // the clock.
    dev->setClock(1000);

    Page page(comm, nullptr, true);
    definePage(page);
    // A page writes what it read from its device.
    QCOMPARE(page.loadFromDevice(1000), 4);
    // Reading the undefined parameter 40 raises a box about unknown parameters. It has to go,
    // since the accepted rows expect none.
    boxes->clear();
    page.toSend << OrqParam(10, quint16(30)) << OrqParam(11, quint8(2)) << OrqParam(12, quint32(0x01020304));
    if (scenario == "refuse 11")
        dev->refuseParam(11);
    if (scenario == "refuse 11 12") {
        dev->refuseParam(11);
        dev->refuseParam(12);
    }
    if (scenario == "refuse 40") {
        page.toSend << OrqParam(40, quint8(1));
        dev->refuseParam(40);
    }
    if (scenario == "id 70")
        page.toSend << OrqParam(70, quint8(1));
    if (scenario == "value over a frame")
        page.toSend << OrqParam(40, QByteArray(12, '\x2a'));
    if (scenario == "two bytes")
        dev->answerRequest(0, {{1, hex("060000")}});
    if (scenario == "prefix only")
        dev->answerRequest(0, {{1, hex("06")}});
    if (scenario == "misaligned") {
        // The first frame's answer is one byte too long, the second brings none:
        // the total length matches, the bits do not. (The first, not of its form, leaves
        // the link out of step: the identity asked before the second frame is request 1.)
        dev->answerRequest(0, {{1, hex("060000")}});
        dev->answerRequest(2, {{1, hex("06")}});
    }
    if (scenario == "refused request")
        dev->refuseRequest(0, 3);

    QSignalSpy started(&page, &OrqObject::cfgApplyToDeviceStart);
    QSignalSpy ended(&page, &OrqObject::cfgApplyToDeviceEnd);
    // Building the page and loading it sent system requests too; only those made by apply() are
    // examined.
    const int sysBefore = dev->sysRequests().size();
    QTEST(page.apply(), "result");
    QCOMPARE(started.count(), 1);
    QTEST(ended.count() == 1, "ended");
    QTEST(page.status(), "status");

    const ModalHelper::Box last = boxes->last();
    if (boxTitle.isEmpty()) {
        QCOMPARE(boxes->count(), 0);
    } else {
        QCOMPARE(last.title, boxTitle);
        QTEST(last.text, "boxText");
        QCOMPARE(last.icon, boxTitle == "Apply configuration failed !" ? QMessageBox::Critical
                                                                      : QMessageBox::Warning);
    }

    // The identity asked to put the link back in step after a lost answer aside.
    QList<QByteArray> sys = dev->sysRequests().mid(sysBefore);
    sys.removeAll(hex("02"));
    QCOMPARE(!sys.isEmpty(), clock);
    if (clock) {
        QCOMPARE(sys.size(), 1);
        // Command 08 followed by four bytes of time.
        QCOMPARE(sys.first().size(), 5);
        QCOMPARE(quint8(sys.first()[0]), quint8(0x08));
        // Two seconds of tolerance for the time between setting the clock and reading it here.
        QVERIFY(qAbs(qint64(dev->clock()) - QDateTime::currentSecsSinceEpoch()) <= 2);
    }
    if (scenario == "accepted") {
        QCOMPARE(dev->param(10), hex("1e00"));
        QCOMPARE(dev->param(11), hex("02"));
        // Values are stored low byte first, so 0x01020304 becomes 04 03 02 01.
        QCOMPARE(dev->param(12), hex("04030201"));
    }
    // Holding back or failing one parameter does not take the others with it.
    if (scenario == "id 70" || scenario == "value over a frame")
        QCOMPARE(dev->param(11), hex("02"));
    if (scenario == "value over a frame")
        QCOMPARE(dev->param(40), hex("00"));
    // The list built for sending is emptied in failing rows as well, so the next operation does
    // not start with leftovers.
    QVERIFY(page.params().isEmpty());
}

void TestOperations::applyConfigEntries()
{
    fillDevice(dev);
    Page page(comm, nullptr, true);
    definePage(page);
    using E = QList<QPair<quint8, bool>>;

    page.addParam(10, quint16(1));
    page.addParam(11, quint8(1));
    page.addParam(12, quint32(1));
    // applyConfig() returns eight pairs of id and refused flag for each frame, one for each bit of
    // the answer byte. Three parameters leave five bits unused, which appear as id 0. It sends the
    // queued list directly, without the earlier read that apply() relies on.
    QCOMPARE(page.applyConfig(500), (E{{10, false}, {11, false}, {12, false}, {0, false}, {0, false},
                                       {0, false}, {0, false}, {0, false}}));

    dev->refuseParam(11);
    page.addParam(10, quint16(1));
    page.addParam(11, quint8(1));
    QCOMPARE(page.applyConfig(500), (E{{10, false}, {11, true}, {0, false}, {0, false}, {0, false},
                                       {0, false}, {0, false}, {0, false}}));

    // Two frames: padding after each.
    dev->refuseParam(11, false);
    // 200 bytes do not fit the 124 that a buffer of 128 leaves after the frame header, so the
    // value is split over two frames.
    QByteArray big(200, 'x');
    dev->setParam(13, QByteArray(200, '\0'), true);
    page.addParam(OrqParam(13, big, 0));
    page.addParam(11, quint8(3));
    const E entries = page.applyConfig(500);
    QCOMPARE(entries.size(), 16);
    // Parameter 13 appears once for each frame holding a piece of it, at 0 and 8. Parameter 11
    // follows the second piece at 9, so an index tells the frame (index / 8) and the bit (index %
    // 8).
    QCOMPARE(entries[0], (QPair<quint8, bool>{13, false}));
    QCOMPARE(entries[8], (QPair<quint8, bool>{13, false}));
    QCOMPARE(entries[9], (QPair<quint8, bool>{11, false}));
    QCOMPARE(dev->param(13), big);
}

void TestOperations::restoreDefaults()
{
    fillDevice(dev);
    // Takes the current store as the factory values, so it must come before the two changes below.
    dev->markFactoryDefaults();
    dev->setParam(10, hex("ffff"));
    dev->setParam(11, hex("07"));
    Page page(comm, nullptr, true);
    definePage(page);
    QSignalSpy loads(&page, &OrqObject::cfgLoadFromDevice);

    page.restoreDefaults();
    // One signal for the restore and one for the read after it, though the page receives its
    // values only once.
    QCOMPARE(loads.count(), 2);
    QCOMPARE(dev->param(10), hex("0a00"));
    QCOMPARE(dev->param(11), hex("01"));
    QCOMPARE(page.received.size(), 1);
    QCOMPARE(page.received.last(), (QList<OrqParam>{OrqParam(10, hex("0a00")), OrqParam(11, hex("01")),
                                                    OrqParam(12, hex("00000000"))}));
    QCOMPARE(page.status(), QString("Default configuration from ORQ, has succeeded !"));
    QCOMPARE(boxes->count(), 0);
    const QList<QByteArray> sys = dev->sysRequests();
    // Restore (03) has to be sent before the read (04), or the page would show the values from
    // before the restore.
    QCOMPARE(sys.mid(sys.size() - 2), (QList<QByteArray>{hex("03"), hex("04")}));
}

void TestOperations::restoreFails_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("titles");
    const QString failed = "Default configuration failed !";
    // Any data byte other than the expected confirmation, or none at all, counts as failure even
    // though the device did not refuse.
    QTest::newRow("answer 01") << "01" << QStringList{failed};
    QTest::newRow("empty answer") << "empty" << QStringList{failed};
    QTest::newRow("refused") << "refused" << QStringList{"Communication warning from device", failed};
}

void TestOperations::restoreFails()
{
    QFETCH(QString, fault);
    fillDevice(dev);
    if (fault == "01")
        dev->setRestoreAnswer(hex("01"));
    else if (fault == "empty")
        dev->setRestoreAnswer(QByteArray());
    else
        dev->setSysHandler(0x03, [](const QByteArray &) { return EmulatedDevice::SysAnswer::refuse(4); });
    Page page(comm, nullptr, true);
    definePage(page);
    QSignalSpy loads(&page, &OrqObject::cfgLoadFromDevice);

    page.restoreDefaults();
    // Only the signal of the restore itself: the read is not started, so no 04 is sent and the
    // page keeps what it shows.
    QCOMPARE(loads.count(), 1);
    QStringList titles;
    for (const ModalHelper::Box &b : boxes->boxes())
        titles << b.title;
    QTEST(titles, "titles");
    QCOMPARE(boxes->last().text, QString("An error as occurred from restoration !"));
    QCOMPARE(boxes->last().icon, QMessageBox::Critical);
    QCOMPARE(page.status(), QString("Default configuration from ORQ, has failed !"));
    QVERIFY(!dev->sysRequests().contains(hex("04")));
    QVERIFY(page.received.isEmpty());
}

// The device restored its configuration but the read that follows went wrong: the page
// cannot show what the device holds, and the status says the read failed, never that
// the restore succeeded.
void TestOperations::restoreReadFails_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("no answer") << "silent";
    QTest::newRow("no parameter") << "empty";
    QTest::newRow("malformed") << "malformed";
}

void TestOperations::restoreReadFails()
{
    QFETCH(QString, fault);
    fillDevice(dev);
    dev->markFactoryDefaults();
    dev->setParam(11, hex("07"));
    using A = EmulatedDevice::SysAnswer;
    // Null for the other rows, where "empty" sends it as an answer without parameters. A
    // configuration with no parameter counts as a failed read.
    const QByteArray answer = fault == "malformed" ? hex("030a5434") : QByteArray();
    if (fault == "silent")
        dev->setSysHandler(0x04, [](const QByteArray &) { return A::none(); });
    else
        dev->setSysHandler(0x04, [answer](const QByteArray &) { return A::ok(answer); });
    Page page(comm, nullptr, true);
    definePage(page);
    QSignalSpy loads(&page, &OrqObject::cfgLoadFromDevice);

    page.restoreDefaults();
    QCOMPARE(loads.count(), 2);
    // The restore did take effect in the device: 07 is back to 01, although the page could not
    // read it.
    QCOMPARE(dev->param(11), hex("01"));
    QCOMPARE(boxes->count(), 1);
    QCOMPARE(boxes->last().title, QString("Load configuration failed !"));
    QCOMPARE(boxes->last().icon, QMessageBox::Critical);
    QCOMPARE(page.status(), QString("Load configuration from ORQ, has failed !"));
    // The page is handed the empty list of the failed read, as a reload hands it.
    QCOMPARE(page.received, (QList<QList<OrqParam>>{{}}));
}

// Reload, and the read after a restore of the factory values, take an answer that comes
// late within their wait (2 s unless shortened), and give up on one that comes after it.
void TestOperations::readWaits_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<bool>("taken");
    for (bool restore : {false, true}) {
        const char *op = restore ? "restore" : "reload";
        // 0 leaves the page's own wait in force: 1200 ms is inside 2 s. In the next row 600 ms
        // comes after the shortened 300 ms.
        QTest::addRow("%s, own wait, answer 1.2 s late", op) << restore << 0 << 1200 << true;
        QTest::addRow("%s, 300 ms wait, answer 600 ms late", op) << restore << 300 << 600 << false;
    }
}

void TestOperations::readWaits()
{
    QFETCH(bool, restore);
    QFETCH(int, waitMs);
    QFETCH(int, lateMs);
    QFETCH(bool, taken);
    fillDevice(dev);
    dev->markFactoryDefaults();
    // Only the whole read is late (not the restore before it).
    dev->setSysHandler(0x04, [this, lateMs](const QByteArray &) {
        // Set from within the handler, so the delay starts with the answer to the read and the
        // requests before it are answered at once.
        dev->faults().delayMs = lateMs;
        return EmulatedDevice::SysAnswer::ok(dev->encodeStore());
    });
    Page page(comm, nullptr, true);
    definePage(page);
    if (waitMs > 0)
        page.setReadWait(quint32(waitMs));

    if (restore)
        page.restoreDefaults();
    else
        QCOMPARE(page.reload(), taken ? 0 : -1);
    // Switched off again before the results are examined, so that no later answer is held up.
    dev->faults().delayMs = 0;
    QCOMPARE(page.received.size(), 1);
    QCOMPARE(page.received.last().size(), taken ? 3 : 0);
    if (taken) {
        QCOMPARE(boxes->count(), 0);
        QCOMPARE(page.status(), restore ? QString("Default configuration from ORQ, has succeeded !")
                                        : QString("Load configuration from ORQ, has succeeded !"));
    } else {
        QCOMPARE(boxes->last().title, QString("Load configuration failed !"));
        QCOMPARE(page.status(), QString("Load configuration from ORQ, has failed !"));
    }
}

void TestOperations::terminalAvailable_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("available");
    QTest::newRow("answers both") << "ok" << true;
    // Command 6 is still confirmed here and command 7 is the one that is turned down, so two
    // requests are sent.
    QTest::newRow("status 255") << "unavailable" << false;
    // The module's bytes waiting in the answer to command 7 do not make it a refusal.
    QTest::newRow("command 7 with the module's bytes") << "data" << true;
    QTest::newRow("command 6 missing") << "no6" << false;
}

void TestOperations::terminalAvailable()
{
    QFETCH(QString, device);
    if (device == "unavailable")
        dev->setUartAvailable(false);
    if (device == "data")
        dev->setLiveValue(7, hex("41"));
    Page page(comm, nullptr, true);
    page.setOwnsComm(false);
    if (device == "no6")
        dev->setLiveValue(6, hex("00")); // answers with a payload
    // Skips the requests of the identification, so that sent[0] is the first one of the terminal
    // test.
    const int before = dev->requests().size();
    QTEST(page.uartCommandsAvailable(), "available");
    const QList<DeviceEmulator::Request> sent = dev->requests().mid(before);
    // An answer to command 6 with data is not its confirmation: command 7 does not go.
    QCOMPARE(sent.size(), device == "no6" ? 1 : 2);
    QCOMPARE(sent[0].command, quint8(6));
    QVERIFY(sent[0].payload.isEmpty());
    if (sent.size() > 1) {
        QCOMPARE(sent[1].command, quint8(7));
        QVERIFY(sent[1].payload.isEmpty());
    }
    // A device without these commands is a normal result: the link must stay usable for other
    // operations.
    QVERIFY(page.isLinkOk());
}

void TestOperations::bootloaders_data()
{
    QTest::addColumn<QByteArray>("descriptors");
    QTest::addColumn<int>("orq");
    QTest::addColumn<int>("nebBle");
    QTest::addColumn<int>("neb");
    // A descriptor holds the target in its top three bits and the kind in the lower five. 0x21 is
    // target 1, kind 1 (the NEB value), and 0x43 is target 2, kind 3 (the ORQ value). A target
    // without descriptor gives -1.
    QTest::newRow("21 43") << hex("2143") << 3 << -1 << 1;
    QTest::newRow("none") << QByteArray() << -1 << -1 << -1;
    // 0x41 and 0x42 both belong to target 2, so kind 1 is kept; 0x62 and 0x63 belong to target 3,
    // so kind 2 is kept.
    QTest::newRow("first of a target wins") << hex("41426263") << 1 << 2 << -1;
    QTest::newRow("kind 31") << hex("5f") << 31 << -1 << -1;
    // Targets 0 and 7 match none of the three queries.
    QTest::newRow("unknown targets only") << hex("00e1") << -1 << -1 << -1;
}

void TestOperations::bootloaders()
{
    QFETCH(QByteArray, descriptors);
    dev->setBootloaders(descriptors);
    Page page(comm, nullptr, true);
    page.setOwnsComm(false);
    QTEST(page.orqBootloader(), "orq");
    QTEST(page.nebBleBootloader(), "nebBle");
    QTEST(page.nebBootloader(), "neb");
    QVERIFY(page.isLinkOk());

    // A refused query answers nothing useful.
    dev->setHandler(8, [](const DeviceEmulator::Request &) {
        // The payload 41 would mean ORQ kind 1. With status 255 it must be ignored.
        return QList<DeviceEmulator::Frame>{{255, hex("41")}};
    });
    QCOMPARE(page.orqBootloader(), -1);
}

void TestOperations::offlinePage()
{
    // Built from numbers instead of a link. The queries must give their negative answers at once
    // and without an error box.
    Page page(8, 0, 0x105, 5);
    QVERIFY(!page.uartCommandsAvailable());
    QCOMPARE(page.orqBootloader(), -1);
    QCOMPARE(page.nebBleBootloader(), -1);
    QCOMPARE(page.nebBootloader(), -1);
    QCOMPARE(boxes->count(), 0);
}

void TestOperations::poll()
{
    Page page(comm, nullptr, true);
    page.setOwnsComm(false);
    page.startPoll(20);
    QTRY_VERIFY_WITH_TIMEOUT(page.polls >= 3, 2000);
    page.stopPoll();
    const int stopped = page.polls;
    // Five periods of the stopped timer, long enough for a surviving tick to be counted.
    QTest::qWait(100);
    QCOMPARE(page.polls, stopped);
}

void TestOperations::pollSkippedWhileBusy()
{
    fillDevice(dev);
    Page page(comm, nullptr, true);
    definePage(page);
    page.startPoll(10);

    // During a slow device answer.
    dev->faults().delayMs = 150;
    int during = -1;
    // Fires 60 ms into the 150 ms answer, which is possible only because waiting for the device
    // keeps the event loop running. The poll timer could fire there too, so its ticks have to be
    // skipped. during starts at -1, so the test also fails if this timer never ran.
    QTimer::singleShot(60, &page, [&]() { during = page.polls; });
    const int before = page.polls;
    QCOMPARE(page.loadFromDevice(1000), 3);
    QCOMPARE(during, before);
    QCOMPARE(page.polls, before);
    dev->faults().delayMs = 0;

    // While a box of the page is open.
    dev->refuseParam(11);
    page.toSend << OrqParam(11, quint8(1));
    int whileOpen = -1;
    int atOpen = -1;
    boxes->answerWith([&](QWidget *w) {
        atOpen = page.polls;
        // Ten poll periods pass with the box open and the event loop running.
        QTest::qWait(100);
        whileOpen = page.polls;
        // The box is modal: apply() does not return until it is closed.
        static_cast<QMessageBox *>(w)->accept();
    });
    QCOMPARE(page.apply(), -1);
    QCOMPARE(boxes->last().title, QString("Apply configuration failed"));
    QCOMPARE(whileOpen, atOpen);

    // Skipping must not stop the poll for good; it goes on once the box is closed.
    QTRY_VERIFY_WITH_TIMEOUT(page.polls > whileOpen, 2000);
    page.stopPoll();
}

QTEST_MAIN(TestOperations)
#include "tst_operations.moc"
