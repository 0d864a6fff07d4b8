#include <QtTest>

#include <QLineEdit>
#include <QTextBrowser>
#include <QToolButton>

#include <memory>

#include "device/OrqObject.h"
#include "link/CommBle.h"
#include "link/CommSerial.h"
#include "link/CommUsbHid.h"
#include "pages/modbus/ModbusReadRequest.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorPty.h"
#include "support/FakeBleBackend.h"
#include "support/HidEmulatorDevice.h"
#include "support/ModalHelper.h"
#include "support/TermView.h"
#include "tools/DlgUartTerm.h"
#include "tools/PageToolDialogs.h"
#include "tools/WdgUartTerm.h"

using FrameFault = DeviceEmulator::FrameFault;
Q_DECLARE_METATYPE(FrameFault)

namespace {
// The terminal's waits for a send's confirmation and for a poll's answer (2000 ms
// in the product, shortened).
constexpr int SendWaitMs = 300;
constexpr int PollWaitMs = 800;

QByteArray withCrc(const QByteArray &bytes)
{
    const quint16 crc = ModbusReadRequest::crc16(bytes);
    return bytes + char(crc & 0xFF) + char(crc >> 8);
}
// A read of two holding registers from slave 1, and the slave's answer.
const QByteArray ModbusRequest = withCrc(QByteArray::fromHex("010300000002"));
const QByteArray ModbusAnswer = withCrc(QByteArray::fromHex("010304000a000b"));

// The radio module behind the device of one of the three links, and a terminal on it.
class Rig
{
public:
    explicit Rig(const QString &transport) : dev(transport == "ble" ? 'b' : 'u')
    {
        // Late as a device is late: what it answers afterwards waits behind.
        dev.faults().inOrder = true;
        dev.setUartResponder([](const QByteArray &line) {
            if (line == ModbusRequest)
                return ModbusAnswer;
            return line == "AT+VER\r" ? QByteArray("FW 2.4.1\r\n") : QByteArray();
        });
        if (transport == "serial") {
            pty = std::make_unique<EmulatorPty>(&dev);
            comm = std::make_unique<CommSerial>(pty->slaveName());
            if (!pty->isValid() || !comm->open())
                comm.reset();
        } else if (transport == "hid") {
            hid = std::make_unique<HidEmulatorDevice>(&dev);
            auto *usb = new CommUsbHid;
            comm.reset(usb);
            if (!usb->open(HidEmulatorDevice::DefaultVendor, HidEmulatorDevice::DefaultProduct))
                comm.reset();
        } else {
            auto *fake = new FakeBleBackend;
            fake->attach(&dev);
            comm = std::make_unique<CommBle>(QStringLiteral("C0:FF:EE:00:00:01"), fake, 300);
            if (!comm->open())
                comm.reset();
        }
        if (!comm)
            return;
        // As the page that identified it: what puts the link back in step after a lost answer.
        dev.teachIdentity(comm.get());
        page = std::make_unique<OrqObject>(comm.get(), 8, 0, 0x105, 5, 0x210, 0, 0);
        page->setOwnsComm(false);
        term = std::make_unique<WdgUartTerm>();
        term->setTimeout(SendWaitMs);
        term->setPollWait(PollWaitMs);
        term->setPollInterval(30);
    }
    ~Rig()
    {
        term.reset();
        page.reset();
        comm.reset();
        hid.reset();
        pty.reset();
    }

    // Each fault hits the answer to the next request of its command, one after the other.
    struct Fault
    {
        quint8 command;
        FrameFault fault;
        int lateMs;
    };
    void armFaults(const QList<Fault> &faults)
    {
        auto left = std::make_shared<QList<Fault>>(faults);
        QObject::connect(&dev, &DeviceEmulator::requestReceived, &dev, [this, left](quint8 c) {
            if (left->isEmpty() || left->first().command != c)
                return;
            const Fault f = left->takeFirst();
            dev.faultResponseFrame(f.fault, 0, f.lateMs);
        });
    }
    QTextBrowser *view() const { return term->findChild<QTextBrowser *>("textBrowser"); }
    void send(const QString &line)
    {
        term->findChild<QToolButton *>("pushButton_cr")->setChecked(true);
        term->findChild<QLineEdit *>("lineEdit")->setText(line);
        term->findChild<QToolButton *>("pushButton_send")->click();
    }
    int polls() const
    {
        int n = 0;
        for (const auto &r : dev.requests())
            n += r.command == 7;
        return n;
    }
    bool idle() const { return dev.pendingAnswers() == 0 && (!pty || pty->isIdle()); }

    EmulatedDevice dev;
    std::unique_ptr<EmulatorPty> pty;
    std::unique_ptr<HidEmulatorDevice> hid;
    std::unique_ptr<Comm> comm;
    std::unique_ptr<OrqObject> page;
    std::unique_ptr<WdgUartTerm> term;
};
}

using Fault = Rig::Fault;
Q_DECLARE_METATYPE(QList<Fault>)

// The radio-module terminal over the serial link (pseudo-terminal), the HID link (fake
// hidapi) and the Bluetooth LE link (fake backend), with the answer to a sent line or
// to a poll lost, late or cut, or both late: every byte the module sent is shown once, a
// line is shown as sent only when the device took it, and what went wrong is said.
class TestUartTermLinks : public QObject
{
    Q_OBJECT
private slots:
    void serial_data() { addRows("serial"); }
    void serial() { run(); }
    void hid_data() { addRows("hid"); }
    void hid() { run(); }
    void ble_data() { addRows("ble"); }
    void ble() { run(); }
    void leaves_data();
    void leaves();
    void givenUpPollNotTakenByThePage_data();
    void givenUpPollNotTakenByThePage();
    void givenUpReadOfThePageNotShown_data();
    void givenUpReadOfThePageNotShown();

private:
    void addRows(const QString &transport);
    void run();
};

void TestUartTermLinks::addRows(const QString &transport)
{
    QTest::addColumn<QString>("transport");
    // The first fault hits the line's confirmation (6) or the poll that carries RING (7).
    QTest::addColumn<QList<Fault>>("faults");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("lineTaken");

    const QString ring = "RING\n";
    const QString sent = "<AT+VER>\n";
    const QString notSent = "{[Tx failed: 0 of 7 bytes sent]}\n";
    const QString reply = "FW 2.4.1";
    const QString pollFailed = "{[Rx failed]}\n";
    // Past the wait, well before the end of the wait again.
    const int sendLate = SendWaitMs + SendWaitMs / 2;
    const int pollLate = PollWaitMs + 300;
    const bool serial = transport == "serial";
    const auto row = [&transport](const char *name, const QList<Fault> &faults,
                                  const QString &shown, bool taken) {
        QTest::newRow(name) << transport << faults << shown << taken;
    };
    // The confirmation of the line: late, lost or cut, the line is not said to be sent (a
    // late one is no longer told from another answer), and the module's reply comes all
    // the same.
    row("send late", {{6, FrameFault::Late, sendLate}}, ring + notSent + reply, true);
    row("send lost", {{6, FrameFault::Lost, 0}}, ring + notSent + reply, true);
    row("send cut", {{6, FrameFault::Cut, 0}}, ring + notSent + reply, true);
    // The poll that carries RING, with the line clicked while it waits. A serial link is
    // dropped when a poll gets no answer in time: the line never goes.
    const QString afterPoll = serial ? notSent.chopped(1) : sent + reply;
    // A poll's answer past its wait is dropped with its bytes, and said so.
    row("poll late", {{7, FrameFault::Late, pollLate}}, pollFailed + afterPoll, !serial);
    row("poll lost", {{7, FrameFault::Lost, 0}}, pollFailed + afterPoll, !serial);
    row("poll cut", {{7, FrameFault::Cut, 0}}, pollFailed + afterPoll, !serial);
    // A Modbus request whose acceptance comes late: not known to be sent, its answer is
    // shown as bytes no request awaits.
    const QString modbusNotSent = "{[Tx failed: 0 of 8 bytes sent]}\n";
    const QString modbusReply = "[Rx] -> [{01}][{03}][{04}][{000a000b}]["
                                + QString::fromLatin1(ModbusAnswer.right(2).toHex()) + "]";
    row("modbus, send late", {{6, FrameFault::Late, sendLate}}, modbusNotSent + modbusReply, true);
    // Later than the wait again: the line is not known to be sent, but its late
    // confirmation is not taken for the next poll's answer, nor a poll's late answer
    // for the line's confirmation.
    row("send later than twice its wait", {{6, FrameFault::Late, 2 * SendWaitMs + 250}},
        ring + notSent + reply, true);
    row("poll later than twice its wait", {{7, FrameFault::Late, 2 * PollWaitMs + 250}},
        pollFailed + afterPoll, !serial);
    // Two late answers in a row.
    row("send late, its poll late", {{6, FrameFault::Late, sendLate}, {7, FrameFault::Late, pollLate}},
        ring + notSent + pollFailed.chopped(1), true);
    row("poll late, the line's confirmation late",
        {{7, FrameFault::Late, pollLate}, {6, FrameFault::Late, sendLate}},
        pollFailed + (serial ? afterPoll : notSent + reply), !serial);
    // The module silent: the poll's late answer carries no bytes and looks like the
    // line's confirmation, but the device refuses the line.
    row("silent module, poll later than twice its wait, line refused",
        {{7, FrameFault::Late, 2 * PollWaitMs + 250}}, pollFailed + notSent.chopped(1), false);
}

void TestUartTermLinks::run()
{
    QFETCH(QString, transport);
    QFETCH(QList<Fault>, faults);
    QFETCH(QString, shown);
    QFETCH(bool, lineTaken);
    Rig rig(transport);
    QVERIFY(rig.page);
    const QByteArray tag(QTest::currentDataTag());
    if (!tag.startsWith("silent"))
        rig.dev.uartFromModule("RING\r\n");
    if (tag.endsWith("line refused")) {
        QObject::connect(&rig.dev, &DeviceEmulator::requestReceived, &rig.dev, [&rig](quint8 c) {
            if (c == 6)
                rig.dev.setUartAvailable(false);
        });
    }

    const bool modbus = tag.startsWith("modbus");
    if (faults.first().command == 6) {
        rig.term->setDevice(rig.page.get(), 6, 7, true);
        QTRY_COMPARE(renderTermView(rig.view()), QStringLiteral("RING"));
        rig.armFaults(faults);
        if (modbus) {
            // The change of mode clears the view.
            rig.term->sendModbus(ModbusRequest);
        } else {
            rig.send("AT+VER");
        }
    } else {
        rig.armFaults(faults);
        // Clicked while the first poll waits for its answer.
        QObject::connect(&rig.dev, &DeviceEmulator::requestReceived, rig.term.get(),
                         [&rig](quint8 c) {
                             if (c == 7 && rig.polls() == 1)
                                 QTimer::singleShot(20, rig.term.get(), [&rig]() { rig.send("AT+VER"); });
                         });
        rig.term->setDevice(rig.page.get(), 6, 7, true);
    }

    // Until the last thing the row shows is in, and the device has nothing more on its way.
    const QString last = shown.section('\n', -1);
    QElapsedTimer clock;
    clock.start();
    while (!renderTermView(rig.view()).endsWith(last) && clock.elapsed() < 4 * PollWaitMs)
        QTest::qWait(10);
    while (rig.page->isLinkOk() && !rig.idle() && clock.elapsed() < 5 * PollWaitMs)
        QTest::qWait(10);
    // Two more polls, where the link still carries them, bring nothing twice.
    if (rig.page->isLinkOk()) {
        const int polls = rig.polls();
        QTRY_VERIFY(rig.polls() >= polls + 2);
    }
    QCOMPARE(renderTermView(rig.view()), shown);
    const QByteArray line = modbus ? ModbusRequest : QByteArray("AT+VER\r");
    QCOMPARE(rig.dev.uartSent(), lineTaken ? QList<QByteArray>{line} : QList<QByteArray>());
}

void TestUartTermLinks::leaves_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QString>("when");
    for (const char *transport : {"serial", "hid", "ble"}) {
        for (const char *when : {"at rest", "while a poll waits", "while a line waits"})
            QTest::addRow("%s, %s", transport, when) << QString(transport) << QString(when);
    }
}

namespace {
QStringList warnings;
QtMessageHandler previousHandler = nullptr;
void keepWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg)
        warnings << text;
    previousHandler(type, context, text);
}
}

// The device leaves while the terminal of its page is open: the wait under way ends,
// and the terminal closes within a poll tick or two, so the window sees the device gone;
// nothing is printed on the way.
void TestUartTermLinks::leaves()
{
    QFETCH(QString, transport);
    QFETCH(QString, when);
    PageToolDialogs::install();
    Rig rig(transport);
    QVERIFY(rig.page);
    ModalHelper modal;
    QElapsedTimer sinceDrop;
    const auto drop = [&rig, &sinceDrop]() {
        rig.dev.dropLink();
        sinceDrop.start();
    };
    modal.answerWith([&](QWidget *w) {
        QPointer<DlgUartTerm> dialog = qobject_cast<DlgUartTerm *>(w);
        QVERIFY(dialog);
        if (when == "at rest") {
            drop();
        } else {
            rig.dev.faults().silent = true;
            // The first poll comes after the poll interval; a line goes at once.
            QTimer::singleShot(when == "while a poll waits" ? 700 : 100, &rig.dev, drop);
            if (when == "while a line waits") {
                auto *line = dialog->widget()->findChild<QLineEdit *>("lineEdit");
                line->setText("AT");
                QTest::keyClick(line, Qt::Key_Return);
            }
        }
        // Bounded: a terminal left open is closed here, late.
        QElapsedTimer open;
        open.start();
        while (dialog && dialog->isVisible() && open.elapsed() < 6000)
            QTest::qWait(10);
        if (dialog)
            dialog->reject();
    });
    warnings.clear();
    previousHandler = qInstallMessageHandler(keepWarnings);
    rig.page->openUartTerminal();
    qInstallMessageHandler(previousHandler);
    QCOMPARE(warnings, QStringList());
    QCOMPARE(modal.count(), 1);
    QVERIFY(sinceDrop.isValid());
    QVERIFY2(sinceDrop.elapsed() < 2500, qPrintable(QString::number(sinceDrop.elapsed())));
    QVERIFY(!rig.page->isLinkOk());
}

void TestUartTermLinks::givenUpPollNotTakenByThePage_data()
{
    QTest::addColumn<QString>("transport");
    // A serial link is dropped when a poll gets no answer in time.
    QTest::newRow("hid") << "hid";
    QTest::newRow("ble") << "ble";
}

// The terminal gives up a poll whose answer comes later than twice its wait, and stops
// (closed, or its page's own exchange comes first): the page's next request gets its
// own answer, never the module's bytes of that poll.
void TestUartTermLinks::givenUpPollNotTakenByThePage()
{
    QFETCH(QString, transport);
    Rig rig(transport);
    QVERIFY(rig.page);
    rig.dev.setLiveValue(20, QByteArray::fromHex("6009"));
    rig.dev.uartFromModule("OK");
    rig.armFaults({{7, FrameFault::Late, 2 * PollWaitMs + 250}});
    rig.term->setDevice(rig.page.get(), 6, 7, true);
    QTRY_COMPARE_WITH_TIMEOUT(renderTermView(rig.view()), QStringLiteral("{[Rx failed]}"),
                              4 * PollWaitMs);
    rig.term.reset();
    QVERIFY(rig.page->deviceExchange()->sendCommand(20, QByteArray()) >= 0);
    const OrqResponse live = rig.page->deviceExchange()->receive(PollWaitMs, true);
    QCOMPARE(live.data, QByteArray::fromHex("6009"));
}

void TestUartTermLinks::givenUpReadOfThePageNotShown_data()
{
    givenUpPollNotTakenByThePage_data();
}

// A page that runs its terminal beside its own exchanges: the terminal gives up a poll,
// the page's read puts the link back in step first, dropping that answer, then gives up
// itself. The terminal's next poll does not take the page's late answer for module bytes.
void TestUartTermLinks::givenUpReadOfThePageNotShown()
{
    QFETCH(QString, transport);
    Rig rig(transport);
    QVERIFY(rig.page);
    rig.dev.setParam(3, QByteArray::fromHex("41"));
    rig.dev.uartFromModule("OK");
    rig.armFaults({{7, FrameFault::Late, 2 * PollWaitMs + 250}});
    rig.term->setDevice(rig.page.get(), 6, 7, true);
    QTRY_COMPARE_WITH_TIMEOUT(renderTermView(rig.view()), QStringLiteral("{[Rx failed]}"),
                              4 * PollWaitMs);
    rig.term->pausePolling();
    // The question that puts the link back in step goes first, then the read, late.
    bool hit = false;
    QObject::connect(&rig.dev, &DeviceEmulator::requestReceived, &rig.dev, [&rig, &hit](quint8 c) {
        if (hit || c != 5 || rig.dev.requests().last().payload == DeviceExchange::identityRequestPayload())
            return;
        hit = true;
        rig.dev.faultResponseFrame(FrameFault::Late, 0, SendWaitMs * 5 / 2);
    });
    QCOMPARE(rig.page->systemCommand(0x04, QByteArray(), SendWaitMs, false), QByteArray());
    rig.term->resumePolling();
    QTRY_VERIFY_WITH_TIMEOUT(rig.polls() >= 4, 4 * PollWaitMs);
    QCOMPARE(renderTermView(rig.view()), QStringLiteral("{[Rx failed]}"));
}

QTEST_MAIN(TestUartTermLinks)
#include "tst_uarttermlinks.moc"
