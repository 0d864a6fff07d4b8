#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>

#include "device/OrqObject.h"
#include "support/Catalogues.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorComm.h"
#include "support/ModalHelper.h"
#include "support/TermView.h"
#include "tools/DlgUartTerm.h"
#include "tools/PageToolDialogs.h"
#include "tools/WdgUartTerm.h"

namespace {
QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

quint16 modbusCrc(const QByteArray &bytes)
{
    quint16 crc = 0xFFFF;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

QByteArray pattern(int size)
{
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i)
        out[i] = char((i * 37 + 5) & 0xFF);
    return out;
}

QByteArray withCrc(const QByteArray &bytes)
{
    const quint16 crc = modbusCrc(bytes);
    return bytes + char(crc & 0xFF) + char(crc >> 8);
}

QString render(QTextBrowser *view) { return renderTermView(view); }

// A page of a device whose buffer holds request frames of `buffer` bytes (-1: unknown).
class SizedPage : public OrqObject
{
public:
    SizedPage(Comm *comm, int buffer) : OrqObject(comm, 8, 0, 0x105, 5, 0x210, 0, 0)
    {
        bufferSize = buffer;
    }
};

// A page bound to the emulated device, and a terminal on it.
struct Rig
{
    EmulatedDevice dev;
    EmulatorComm *comm = new EmulatorComm(&dev);
    QScopedPointer<OrqObject> page;
    QScopedPointer<WdgUartTerm> term;

    explicit Rig(int buffer = -1)
    {
        comm->open();
        page.reset(new SizedPage(comm, buffer));
        term.reset(new WdgUartTerm);
        term->setDevice(page.data(), 6, 7, false);
    }
    template<typename T> T *child(const char *name) const
    {
        return term->findChild<T *>(QString::fromLatin1(name));
    }
    QTextBrowser *view() const { return child<QTextBrowser>("textBrowser"); }
    QLineEdit *line() const { return child<QLineEdit>("lineEdit"); }
    QComboBox *modes() const { return child<QComboBox>("comboBox_type"); }
    QToolButton *button(const char *name) const { return child<QToolButton>(name); }
    int uartPolls() const
    {
        int n = 0;
        for (const auto &r : dev.requests())
            n += r.command == 7;
        return n;
    }
};
}

// The radio-module terminal against the emulated device's UART (commands 6 and 7).
class TestUartTerm : public QObject
{
    Q_OBJECT
private slots:
    void form();
    void asciiSend_data();
    void asciiSend();
    void hexLine_data();
    void hexLine();
    void modeChange();
    void modbus_data();
    void modbus();
    void modbusAnswerInPieces();
    void endlessModbusAnswerBounded();
    void answerTimeOutFloor();
    void polling();
    void oneExchangeAtATime();
    void sendsClickedDuringOneWait();
    void deletedWhileWaiting();
    void dialogFromPage();
    void reopenedWhileClosing();
    void deviceLeavesWhileOpen_data();
    void deviceLeavesWhileOpen();
    void pageBusyWhileExchanging_data();
    void pageBusyWhileExchanging();
    void openWithBytesWaiting_data();
    void openWithBytesWaiting();
    void longLineInFrames_data();
    void longLineInFrames();
    void lateConfirmationThenRefusal();
    void failedSend_data();
    void failedSend();
    void characterOverPolls_data();
    void characterOverPolls();
    void longStreamCostsTheSameEachPoll_data();
    void longStreamCostsTheSameEachPoll();
    void textAfterASelectionInTheView_data();
    void textAfterASelectionInTheView();
    void lineEndAfterALongRun_data();
    void lineEndAfterALongRun();
};

void TestUartTerm::form()
{
    Rig rig;
    QCOMPARE(rig.view()->styleSheet(), QStringLiteral("QTextEdit{background-color:rgb(0, 0, 0)}"));
    QStringList items;
    for (int i = 0; i < rig.modes()->count(); ++i)
        items << rig.modes()->itemText(i);
    QCOMPARE(items, (QStringList{"Ascii", "Hex", "Modbus"}));
    QVERIFY(rig.button("pushButton_cr")->isCheckable());
    QVERIFY(rig.button("pushButton_lf")->isCheckable());
    QCOMPARE(rig.term->sizeHint(), rig.term->minimumSizeHint());
    // Return in the line sends it.
    rig.line()->setText("AT");
    QTest::keyClick(rig.line(), Qt::Key_Return);
    QTRY_COMPARE(rig.dev.uartSent().size(), 1);
    QCOMPARE(rig.dev.uartSent().first(), QByteArray("AT"));
}

void TestUartTerm::asciiSend_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("cr");
    QTest::addColumn<bool>("lf");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("echo");
    QTest::newRow("escaped cr, lf button") << "AT\\r" << false << true << QByteArray("AT\r\n") << "<AT>";
    QTest::newRow("backslash pair reduced first") << "\\\\n" << false << false << QByteArray("\n") << "";
    QTest::newRow("escape") << "\\e[0m" << false << false << QByteArray("\x1b[0m") << "<\x1b[0m>";
    QTest::newRow("other escapes") << "\\a\\b\\f\\t\\v" << false << false << QByteArray("\x07\x08\x0c\x09\x0b") << "<\x07\x08\x0c\x09\x0b>";
    QTest::newRow("cr then lf") << "ATI" << true << true << QByteArray("ATI\r\n") << "<ATI>";
    QTest::newRow("cr in the middle") << "a\\rb" << false << false << QByteArray("a\rb") << "<a>\n<b>";
}

void TestUartTerm::asciiSend()
{
    QFETCH(QString, line);
    QFETCH(bool, cr);
    QFETCH(bool, lf);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, echo);
    Rig rig;
    rig.line()->setText(line);
    rig.button("pushButton_cr")->setChecked(cr);
    rig.button("pushButton_lf")->setChecked(lf);
    rig.button("pushButton_send")->click();
    QCOMPARE(rig.dev.uartSent(), QList<QByteArray>{bytes});
    // The echo is green; a carriage return starts a new line, a line feed is dropped.
    QCOMPARE(render(rig.view()), echo);
}

void TestUartTerm::hexLine_data()
{
    // Installed once Hex is chosen, as the system's regional settings change: every text
    // with letters reads otherwise.
    QTest::addColumn<QString>("catalogue");
    QTest::newRow("one catalogue") << QString();
    QTest::newRow("catalogue changed") << QStringLiteral("shifted");
}

void TestUartTerm::hexLine()
{
    QFETCH(QString, catalogue);
    Rig rig;
    rig.modes()->setCurrentIndex(1);
    Catalogues catalogues;
    catalogues.use(catalogue);
    QTest::keyClicks(rig.line(), "0g1 2");
    QCOMPARE(rig.line()->text(), QStringLiteral("012"));
    // Characters beyond ASCII stay.
    rig.line()->setText(QString::fromUtf8("ab\xc3\xa9z"));
    QCOMPARE(rig.line()->text(), QString::fromUtf8("ab\xc3\xa9"));
    rig.line()->setText("012");
    rig.button("pushButton_send")->click();
    QCOMPARE(rig.dev.uartSent(), QList<QByteArray>{hex("0012")});
    QCOMPARE(render(rig.view()), QStringLiteral("<0012>"));
    // The device's echo comes back on the next poll, in white.
    rig.term->resumePolling();
    QTRY_COMPARE(render(rig.view()), QStringLiteral("<0012>0012"));
}

void TestUartTerm::modeChange()
{
    Rig rig;
    rig.line()->setText("hello");
    rig.button("pushButton_cr")->setChecked(true);
    rig.button("pushButton_send")->click();
    QVERIFY(!rig.view()->toPlainText().isEmpty());
    rig.modes()->setCurrentIndex(2);
    QVERIFY(rig.line()->text().isEmpty());
    QVERIFY(rig.view()->toPlainText().isEmpty());
    QVERIFY(!rig.button("pushButton_cr")->isChecked());
    QVERIFY(!rig.button("pushButton_cr")->isEnabled());
    QVERIFY(!rig.button("pushButton_lf")->isEnabled());
    rig.modes()->setCurrentIndex(0);
    QVERIFY(rig.button("pushButton_cr")->isEnabled());
    QVERIFY(rig.button("pushButton_lf")->isEnabled());
}

void TestUartTerm::modbus_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer"); // what the UART answers; empty: nothing
    QTest::addColumn<QString>("shown");

    const QByteArray read2 = hex("010300000002c40b");
    QTest::newRow("check vectors")
        << read2 << hex("0103 04 000a000b 9bf6")
        << "[Tx] -> [<01>][<03>][<0000>][<0002>][<c40b>]\n[Rx] -> [01][03][04][000a000b][9bf6]";
    QTest::newRow("10 coils expect 2 bytes")
        << withCrc(hex("0101000a000a")) << withCrc(hex("010102ff03")) << "*[Rx] -> [01][01][02][ff03][*]";
    QTest::newRow("another slave")
        << read2 << withCrc(hex("0203040001 0002")) << "*[Rx] -> [{02}][03][04][00010002][*]";
    QTest::newRow("bad CRC")
        << read2 << hex("0103 04 000a000b 0000") << "*[Rx] -> [01][03][04][000a000b][{0000}]";
    QTest::newRow("short data, shown at the time-out")
        << read2 << withCrc(hex("010306000a")) << "*[Rx] -> [01][03][{06}][{000a}][*]";
    QTest::newRow("write single register, shown at the time-out")
        << withCrc(hex("010600010003")) << withCrc(hex("010600010003")) << "*[Rx] -> [01][06][{00}][010003][*]";
    QTest::newRow("exception answer")
        << read2 << withCrc(hex("018302")) << "*[Rx] -> [01][{83}][{02}][][*]";
    QTest::newRow("no answer") << read2 << QByteArray() << "*{[Rx Timeout]}";
    QTest::newRow("slave 0 without answer") << withCrc(hex("000300000002")) << QByteArray()
                                            << "[Tx] -> [<00>][<03>][<0000>][<0002>][*]";
    QTest::newRow("framing error") << hex("0103000002") << QByteArray() << "{[Tx Framing error]}";
}

void TestUartTerm::modbus()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    QFETCH(QString, shown);
    Rig rig;
    rig.dev.setUartResponder([answer](const QByteArray &) { return answer; });
    rig.term->setPollInterval(50);
    rig.term->setTimeout(150);
    rig.term->sendModbus(request);
    QCOMPARE(rig.modes()->currentText(), QStringLiteral("Modbus"));
    QCOMPARE(rig.line()->text(), QString::fromLatin1(request.toHex()));
    QCOMPARE(rig.dev.uartSent(), QList<QByteArray>{request});
    if (request.size() == 8)
        QVERIFY(!rig.button("pushButton_send")->isEnabled());
    QTRY_VERIFY(rig.button("pushButton_send")->isEnabled());
    QTest::qWait(250); // past the answer time-out
    const QString text = render(rig.view());
    // '*' stands for a part the row does not care about (the request echo, a right
    // CRC); it holds nothing red.
    const QRegularExpression re(
        "^" + QRegularExpression::escape(shown).replace("\\*", "[^{}]*") + "$",
        QRegularExpression::DotMatchesEverythingOption);
    QVERIFY2(re.match(text).hasMatch(), qPrintable(text));
}

void TestUartTerm::modbusAnswerInPieces()
{
    // 100 registers: a byte count of 200, complete at 205 bytes, however they arrive.
    Rig rig;
    QByteArray data;
    for (int i = 0; i < 200; ++i)
        data += char(i);
    const QByteArray answer = withCrc(hex("0103c8") + data);
    QCOMPARE(answer.size(), 205);
    QList<QByteArray> pieces{answer.left(2), answer.mid(2, 100), answer.mid(102)};
    rig.dev.setHandler(7, [&](const DeviceEmulator::Request &) {
        const QByteArray next = pieces.isEmpty() ? QByteArray() : pieces.takeFirst();
        return QList<DeviceEmulator::Frame>{{1, next}};
    });
    rig.dev.setUartResponder([](const QByteArray &) { return QByteArray(); });
    rig.term->setTimeout(3000);
    QElapsedTimer clock;
    clock.start();
    rig.term->sendModbus(withCrc(hex("010300000064")));
    QTRY_VERIFY(rig.button("pushButton_send")->isEnabled());
    // Completed by its length, long before the answer time-out.
    QVERIFY(clock.elapsed() < 2000);
    const QString text = render(rig.view());
    QVERIFY2(text.endsWith("[Rx] -> [01][03][c8][" + QString::fromLatin1(data.toHex()) + "]["
                           + QString::fromLatin1(answer.right(2).toHex()) + "]"),
             qPrintable(text));
}

// A UART that never stops sending: the answer shown at the time-out holds no more
// than the longest Modbus answer (255 data bytes and 5 more).
void TestUartTerm::endlessModbusAnswerBounded()
{
    Rig rig;
    rig.dev.setHandler(7, [](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{1, QByteArray(200, '\x55')}};
    });
    rig.dev.setUartResponder([](const QByteArray &) { return QByteArray(); });
    rig.term->setPollInterval(50);
    rig.term->setTimeout(600);
    rig.term->sendModbus(withCrc(hex("010600010003")));
    QTRY_VERIFY_WITH_TIMEOUT(rig.button("pushButton_send")->isEnabled(), 5000);
    // Enough polls went by to pass the bound several times over.
    QVERIFY(rig.uartPolls() >= 3);
    const QStringList lines = render(rig.view()).split('\n');
    const QString last = lines.last();
    QVERIFY2(last.startsWith("[Rx] -> "), qPrintable(last));
    QString digits = last.mid(8);
    digits.remove(QRegularExpression("[\\[\\]{}]"));
    QCOMPARE(digits, QString(2 * (255 + 5), QLatin1Char('5')));
}

void TestUartTerm::answerTimeOutFloor()
{
    // The answer time-out never goes below the 100 ms pause after a send.
    Rig rig;
    rig.dev.setUartResponder([](const QByteArray &) { return QByteArray(); });
    rig.term->setTimeout(50);
    QElapsedTimer clock;
    clock.start();
    rig.term->sendModbus(hex("010300000002c40b"));
    while (!rig.view()->toPlainText().contains("[Rx Timeout]") && clock.elapsed() < 2000)
        QTest::qWait(5);
    QVERIFY(rig.view()->toPlainText().contains("[Rx Timeout]"));
    QVERIFY(clock.elapsed() >= 100);
}

void TestUartTerm::polling()
{
    Rig rig;
    rig.dev.setUartResponder([](const QByteArray &b) {
        return b == "AT\r" ? QByteArray("OK <b>x</b>\r\n") : QByteArray();
    });
    rig.term->setPollInterval(60);
    rig.term->setDevice(rig.page.data(), 6, 7, true);
    QTRY_VERIFY(rig.uartPolls() >= 2);

    rig.line()->setText("AT\\r");
    rig.button("pushButton_send")->click();
    // Received text is plain, never markup; its line feed is dropped.
    QTRY_COMPARE(render(rig.view()), QStringLiteral("<AT>\nOK <b>x</b>"));

    rig.term->pausePolling();
    QTest::qWait(100);
    const int paused = rig.uartPolls();
    QTest::qWait(200);
    QCOMPARE(rig.uartPolls(), paused);
    // A send while paused gives one poll, after the pause that follows a send.
    rig.line()->setText("x");
    rig.button("pushButton_send")->click();
    QTest::qWait(400);
    QCOMPARE(rig.uartPolls(), paused + 1);
    rig.term->resumePolling();
    QTRY_VERIFY(rig.uartPolls() > paused + 1);

    // No receive command, or no device: polling stops.
    rig.term->setDevice(nullptr, 6, 7, true);
    QTest::qWait(100);
    const int stopped = rig.uartPolls();
    QTest::qWait(200);
    QCOMPARE(rig.uartPolls(), stopped);
    // And a send without a device does nothing.
    rig.button("pushButton_send")->click();
    QCOMPARE(rig.dev.uartSent().size(), 2);
}

void TestUartTerm::oneExchangeAtATime()
{
    // Slow answers: a send clicked while a poll waits goes out after the poll's
    // answer, and poll ticks never overlap a waiting send.
    Rig rig;
    rig.dev.faults().delayMs = 150;
    int overlaps = 0;
    connect(&rig.dev, &DeviceEmulator::requestReceived, [&](quint8) {
        if (rig.dev.pendingAnswers() > 0)
            ++overlaps;
    });
    rig.term->setPollInterval(20);
    rig.term->setTimeout(400);
    rig.term->setDevice(rig.page.data(), 6, 7, true);
    rig.line()->setText("ping");
    QTimer::singleShot(60, [&]() { rig.button("pushButton_send")->click(); });
    QTRY_COMPARE(rig.dev.uartSent(), QList<QByteArray>{QByteArray("ping")});
    QTRY_VERIFY(rig.view()->toPlainText().contains("pingping"));
    QTest::qWait(300);
    QCOMPARE(overlaps, 0);
}

// Two sends clicked while one poll waits, the line changed in between: each line goes
// out as it stood at its click, in order, once the poll's answer is in.
void TestUartTerm::sendsClickedDuringOneWait()
{
    Rig rig;
    rig.dev.faults().delayMs = 200;
    rig.term->setPollInterval(20);
    rig.term->setTimeout(500);
    rig.term->setDevice(rig.page.data(), 6, 7, true);
    bool clicked = false;
    connect(&rig.dev, &DeviceEmulator::requestReceived, [&](quint8 command) {
        if (command != 7 || clicked)
            return;
        clicked = true;
        QTimer::singleShot(20, [&]() {
            rig.line()->setText("one");
            rig.button("pushButton_send")->click();
            rig.line()->setText("two");
            QTest::keyClick(rig.button("pushButton_send"), Qt::Key_Space);
        });
    });
    QTRY_COMPARE_WITH_TIMEOUT(rig.dev.uartSent(),
                              (QList<QByteArray>{QByteArray("one"), QByteArray("two")}), 5000);
    QTest::qWait(300);
    QCOMPARE(rig.dev.uartSent().size(), 2);
}

void TestUartTerm::deletedWhileWaiting()
{
    Rig rig;
    rig.dev.faults().delayMs = 200;
    rig.term->setTimeout(500);
    QPointer<WdgUartTerm> term = rig.term.data();
    QTimer::singleShot(50, [&]() { rig.term.reset(); });
    rig.line()->setText("bye");
    rig.button("pushButton_send")->click();
    QVERIFY(!term);
    QTest::qWait(300);
    QCOMPARE(rig.dev.uartSent().size(), 1);
}

void TestUartTerm::dialogFromPage()
{
    PageToolDialogs::install();
    EmulatedDevice dev;
    auto *comm = new EmulatorComm(&dev);
    QVERIFY(comm->open());
    OrqObject page(comm, 8, 0, 0x105, 5, 0x210, 0, 0);
    ModalHelper modal;
    QString title;
    QSize minimum;
    modal.answerWith([&](QWidget *w) {
        auto *dialog = qobject_cast<DlgUartTerm *>(w);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        minimum = dialog->minimumSize();
        auto *line = dialog->widget()->findChild<QLineEdit *>("lineEdit");
        line->setText("AT");
        QTest::keyClick(line, Qt::Key_Return);
        // The echo comes back through the page's poll of command 7.
        QTRY_VERIFY(dialog->widget()->findChild<QTextBrowser *>("textBrowser")->toPlainText()
                        == "ATAT");
        dialog->reject();
    });
    page.openUartTerminal();
    QCOMPARE(modal.count(), 1);
    QCOMPARE(title, QStringLiteral("Neb terminal"));
    QCOMPARE(minimum, QSize(600, 300));
    QCOMPARE(dev.uartSent(), QList<QByteArray>{QByteArray("AT")});
}

namespace {
// A page that counts its live-value polls, and those that came twice in one tick.
class CountingPage : public OrqObject
{
public:
    using OrqObject::OrqObject;
    int polls = 0;
    int twice = 0;

protected:
    void updateValues() override
    {
        ++polls;
        if (m_inTick)
            ++twice;
        m_inTick = true;
        QTimer::singleShot(0, this, [this]() { m_inTick = false; });
    }

private:
    bool m_inTick = false;
};
}

// The terminal closed while a send waits for its confirmation, and opened again at
// once: the second opening waits for nothing, says nothing false, and the page polls
// as before once the first is gone.
void TestUartTerm::reopenedWhileClosing()
{
    PageToolDialogs::install();
    EmulatedDevice dev;
    auto *comm = new EmulatorComm(&dev);
    QVERIFY(comm->open());
    CountingPage page(comm, nullptr, false);
    QVERIFY(page.statusBar());
    page.statusBar()->clearMessage();
    ModalHelper modal;
    QString shown;
    modal.answerWith([&](QWidget *w) {
        QPointer<DlgUartTerm> dialog = qobject_cast<DlgUartTerm *>(w);
        QVERIFY(dialog);
        dialog->widget()->setTimeout(600);
        dev.faults().delayMs = 300;
        QTimer::singleShot(50, dialog, [&page, dialog]() {
            dialog->reject();
            QTimer::singleShot(20, &page, [&page]() { page.openUartTerminal(); });
        });
        auto *line = dialog->widget()->findChild<QLineEdit *>("lineEdit");
        line->setText("AT");
        QTest::keyClick(line, Qt::Key_Return);
        shown = render(dialog->widget()->findChild<QTextBrowser *>("textBrowser"));
    });
    page.openUartTerminal();
    QCOMPARE(modal.count(), 1);
    QCOMPARE(shown, QStringLiteral("<AT>"));
    QCOMPARE(page.statusBar()->currentMessage(), QString());
    QCOMPARE(dev.uartSent(), QList<QByteArray>{QByteArray("AT")});
    QTRY_VERIFY(page.polls >= 2);
    QCOMPARE(page.twice, 0);
}

void TestUartTerm::deviceLeavesWhileOpen_data()
{
    QTest::addColumn<bool>("duringWait");
    QTest::newRow("between polls") << false;
    QTest::newRow("while a poll waits") << true;
}

// The device leaves while its terminal is open: the terminal closes within a poll tick
// or two, so the window sees the device gone.
void TestUartTerm::deviceLeavesWhileOpen()
{
    QFETCH(bool, duringWait);
    PageToolDialogs::install();
    EmulatedDevice dev;
    auto *comm = new EmulatorComm(&dev);
    QVERIFY(comm->open());
    OrqObject page(comm, 8, 0, 0x105, 5, 0x210, 0, 0);
    ModalHelper modal;
    QElapsedTimer sinceDrop;
    modal.answerWith([&](QWidget *w) {
        QPointer<QDialog> dialog = qobject_cast<QDialog *>(w);
        QVERIFY(dialog);
        if (duringWait) {
            dev.faults().silent = true;
            QTimer::singleShot(700, &dev, [&]() {
                dev.dropLink();
                sinceDrop.start();
            });
        } else {
            dev.dropLink();
            sinceDrop.start();
        }
        // Bounded: a terminal left open is closed here, late.
        QElapsedTimer open;
        open.start();
        while (dialog && dialog->isVisible() && open.elapsed() < 5000)
            QTest::qWait(10);
        if (dialog)
            dialog->reject();
    });
    page.openUartTerminal();
    QCOMPARE(modal.count(), 1);
    QVERIFY(sinceDrop.isValid());
    QVERIFY2(sinceDrop.elapsed() < 2000, qPrintable(QString::number(sinceDrop.elapsed())));
    QVERIFY(!page.isLinkOk());
}

void TestUartTerm::pageBusyWhileExchanging_data()
{
    QTest::addColumn<bool>("sending");
    QTest::newRow("a send waits") << true;
    QTest::newRow("a poll waits") << false;
}

// The window deletes the page of a device that left only while the page is idle: the
// exchange of a terminal embedded in a page keeps it busy, so the page never goes
// from under the wait.
void TestUartTerm::pageBusyWhileExchanging()
{
    QFETCH(bool, sending);
    EmulatedDevice dev;
    auto *comm = new EmulatorComm(&dev);
    QVERIFY(comm->open());
    QPointer<OrqObject> page = new OrqObject(comm, 8, 0, 0x105, 5, 0x210, 0, 0);
    auto *term = new WdgUartTerm(page);
    term->setSkipWhileDeviceBusy(true);
    term->setTimeout(400);
    term->setPollInterval(20);
    dev.faults().delayMs = 200;
    dev.uartFromModule("RING");
    int idleWhileWaiting = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&]() {
        if (page && dev.pendingAnswers() > 0 && !page->isBusy()) {
            ++idleWhileWaiting;
            page->deleteLater();
        }
    });
    watch.start(10);
    auto *view = term->findChild<QTextBrowser *>("textBrowser");
    if (sending) {
        term->setDevice(page, 6, 7, false);
        term->findChild<QLineEdit *>("lineEdit")->setText("AT");
        term->findChild<QToolButton *>("pushButton_send")->click();
        QVERIFY(page);
        QCOMPARE(render(view), QStringLiteral("<AT>"));
    } else {
        term->setDevice(page, 6, 7, true);
        QTRY_VERIFY(!page || render(view) == QStringLiteral("RING"));
    }
    QCOMPARE(idleWhileWaiting, 0);
    QVERIFY(page);
    delete page.data();
}

void TestUartTerm::openWithBytesWaiting_data()
{
    QTest::addColumn<QByteArray>("beforeCheck");
    QTest::addColumn<QByteArray>("beforeOpening");
    QTest::addColumn<QString>("shown");
    QTest::newRow("nothing waiting") << QByteArray() << QByteArray() << QString();
    // A module that does not answer: no terminal, and the page says so.
    QTest::newRow("module unavailable") << QByteArray() << QByteArray() << QString("-");
    QTest::newRow("bytes waiting") << QByteArray() << QByteArray("RING\r\n") << "RING";
    QTest::newRow("a whole answer waiting") << QByteArray() << QByteArray(256, 'x')
                                            << QString(256, 'x');
    // The main window's check of commands 6 and 7 takes bytes too: the terminal shows
    // them first.
    QTest::newRow("bytes taken by the check, then more")
        << QByteArray("+CREG: 1\r\n") << QByteArray("RING\r\n") << "+CREG: 1\nRING";
}

// Bytes the module sent before the terminal opened are shown in it, once.
void TestUartTerm::openWithBytesWaiting()
{
    QFETCH(QByteArray, beforeCheck);
    QFETCH(QByteArray, beforeOpening);
    PageToolDialogs::install();
    EmulatedDevice dev;
    auto *comm = new EmulatorComm(&dev);
    QVERIFY(comm->open());
    // Identified as the program does: the page has its status bar.
    OrqObject page(comm, nullptr, false);
    QVERIFY(page.statusBar());
    if (!beforeCheck.isEmpty()) {
        dev.uartFromModule(beforeCheck);
        QVERIFY(page.uartCommandsAvailable());
    }
    dev.uartFromModule(beforeOpening);
    QFETCH(QString, shown);
    const bool unavailable = shown == "-";
    dev.setUartAvailable(!unavailable);
    ModalHelper modal;
    QString opened;
    modal.answerWith([&](QWidget *w) {
        auto *dialog = qobject_cast<DlgUartTerm *>(w);
        QVERIFY(dialog);
        opened = render(dialog->widget()->findChild<QTextBrowser *>("textBrowser"));
        dialog->reject();
    });
    page.openUartTerminal();
    QVERIFY(page.isLinkOk());
    if (unavailable) {
        QCOMPARE(modal.count(), 0);
        QCOMPARE(page.statusBar()->currentMessage(),
                 QStringLiteral("Open radio-module terminal, has failed !"));
        return;
    }
    QCOMPARE(modal.count(), 1);
    QCOMPARE(opened, shown);
}

void TestUartTerm::longLineInFrames_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("buffer");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("largest");

    // 22000 three-byte characters: more than the 16-bit length of one frame holds.
    const QString euros(22000, QChar(0x20AC));
    QTest::newRow("66000 bytes, buffer unknown") << 0 << euros << -1 << euros.toUtf8() << 0xFFFF;
    QTest::newRow("66000 bytes, buffer 128") << 0 << euros << 128 << euros.toUtf8() << 124;
    const QByteArray hexBytes = pattern(300);
    QTest::newRow("hex, 300 bytes, buffer 32")
        << 1 << QString::fromLatin1(hexBytes.toHex()) << 32 << hexBytes << 28;
}

void TestUartTerm::longLineInFrames()
{
    QFETCH(int, mode);
    QFETCH(QString, line);
    QFETCH(int, buffer);
    QFETCH(QByteArray, bytes);
    QFETCH(int, largest);
    Rig rig(buffer);
    rig.dev.setUartResponder([](const QByteArray &) { return QByteArray(); });
    rig.modes()->setCurrentIndex(mode);
    rig.line()->setText(line);
    rig.button("pushButton_send")->click();

    // The device gets the line whole, in frames it takes, and nothing else.
    QCOMPARE(rig.dev.uartSent().join(), bytes);
    for (const QByteArray &piece : rig.dev.uartSent())
        QVERIFY2(piece.size() <= largest, qPrintable(QString::number(piece.size())));
    for (const DeviceEmulator::Request &r : rig.dev.requests())
        QCOMPARE(r.command, quint8(6));
    QCOMPARE(rig.dev.requests().size(), rig.dev.uartSent().size());
    QCOMPARE(render(rig.view()), "<" + line + ">");
}

// A line's confirmation comes later than twice its wait, after the next line went: it
// is not taken for the next line's, which the device refuses.
void TestUartTerm::lateConfirmationThenRefusal()
{
    Rig rig;
    rig.dev.setUartResponder([](const QByteArray &) { return QByteArray(); });
    rig.dev.faults().inOrder = true;
    // Given up at 1000 ms; the next line waits from then until 2000 ms.
    rig.term->setTimeout(500);
    rig.dev.faultResponseFrame(DeviceEmulator::FrameFault::Late, 0, 1500);
    rig.line()->setText("AT");
    rig.button("pushButton_send")->click();
    QCOMPARE(render(rig.view()), QStringLiteral("{[Tx failed: 0 of 2 bytes sent]}"));
    rig.dev.setUartAvailable(false);
    rig.line()->setText("ATZ");
    rig.button("pushButton_send")->click();
    QCOMPARE(render(rig.view()), QStringLiteral("{[Tx failed: 0 of 2 bytes sent]}\n"
                                                "{[Tx failed: 0 of 3 bytes sent]}"));
    QCOMPARE(rig.dev.uartSent(), QList<QByteArray>{QByteArray("AT")});
}

void TestUartTerm::failedSend_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<QByteArray>>("sent");
    QTest::addColumn<QString>("shown");

    QTest::newRow("link closed") << "closed" << 0 << "AT+RESET" << QList<QByteArray>()
                                 << "{[Tx failed: 0 of 8 bytes sent]}";
    QTest::newRow("link refuses the write") << "write fails" << 0 << "AT+RESET" << QList<QByteArray>()
                                            << "{[Tx failed: 0 of 8 bytes sent]}";
    QTest::newRow("hex, link closed") << "closed" << 1 << "0a0b" << QList<QByteArray>()
                                      << "{[Tx failed: 0 of 2 bytes sent]}";
    QTest::newRow("modbus, link closed") << "closed" << 2 << "010300000002c40b" << QList<QByteArray>()
                                         << "{[Tx failed: 0 of 8 bytes sent]}";
    // Frames of 4 bytes; the device refuses the second, and the third does not go.
    QTest::newRow("device stops taking frames") << "second refused" << 0 << "AT+RESET!!"
                                                << QList<QByteArray>{"AT+R"}
                                                << "<AT+R>{[Tx failed: 4 of 10 bytes sent]}";
    // The frame the device refuses is the line's only or last one.
    QTest::newRow("device refuses the line") << "refused" << 0 << "AT+RESET" << QList<QByteArray>()
                                             << "{[Tx failed: 0 of 8 bytes sent]}";
    QTest::newRow("hex, device refuses the line") << "refused" << 1 << "0a0b" << QList<QByteArray>()
                                                  << "{[Tx failed: 0 of 2 bytes sent]}";
    QTest::newRow("modbus, device refuses the request")
        << "refused" << 2 << "010300000002c40b" << QList<QByteArray>()
        << "{[Tx failed: 0 of 8 bytes sent]}";
    QTest::newRow("device refuses the last frame") << "second refused" << 0 << "AT+RESET"
                                                   << QList<QByteArray>{"AT+R"}
                                                   << "<AT+R>{[Tx failed: 4 of 8 bytes sent]}";
}

void TestUartTerm::failedSend()
{
    QFETCH(QString, fault);
    QFETCH(int, mode);
    QFETCH(QString, line);
    Rig rig(fault == "second refused" ? 8 : -1);
    rig.dev.setUartResponder([](const QByteArray &) { return QByteArray(); });
    rig.modes()->setCurrentIndex(mode);
    rig.line()->setText(line);
    if (fault == "closed") {
        rig.comm->close();
    } else if (fault == "write fails") {
        rig.comm->setWriteFails(true);
    } else if (fault == "refused") {
        rig.dev.setUartAvailable(false);
    } else {
        // The UART goes away as the second frame comes.
        connect(&rig.dev, &DeviceEmulator::requestReceived, &rig.dev, [&rig](quint8 command) {
            if (command == 6 && !rig.dev.uartSent().isEmpty())
                rig.dev.setUartAvailable(false);
        });
    }
    rig.button("pushButton_send")->click();
    QTEST(rig.dev.uartSent(), "sent");
    QTEST(render(rig.view()), "shown");
    // No answer is awaited for what did not go out.
    QVERIFY(rig.button("pushButton_send")->isEnabled());
}

void TestUartTerm::characterOverPolls_data()
{
    QTest::addColumn<QList<QByteArray>>("polls");
    QTest::addColumn<QString>("shown");
    QTest::newRow("two bytes over two polls")
        << QList<QByteArray>{"T=25\xc2", "\xb0" "C"} << QString::fromUtf8("T=25\xc2\xb0" "C");
    QTest::newRow("three bytes over three polls")
        << QList<QByteArray>{"\xe2", "\x82", "\xac!"} << QString::fromUtf8("\xe2\x82\xac!");
    QTest::newRow("four bytes over two polls")
        << QList<QByteArray>{"a\xf0\x9f", "\x98\x80"} << QString::fromUtf8("a\xf0\x9f\x98\x80");
    // An answer too long for a poll is refused: the character begun before it ends there.
    QTest::newRow("a character cut by a refused answer")
        << QList<QByteArray>{"a\xc2", QByteArray(300, 'x'), "b"}
        << QString::fromUtf8("a\xef\xbf\xbd{[Rx failed]}\nb");
}

void TestUartTerm::characterOverPolls()
{
    QFETCH(QList<QByteArray>, polls);
    QFETCH(QString, shown);
    Rig rig;
    rig.dev.setHandler(7, [&polls](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{1, polls.isEmpty() ? QByteArray() : polls.takeFirst()}};
    });
    rig.term->setPollInterval(20);
    rig.term->setDevice(rig.page.data(), 6, 7, true);
    QTRY_VERIFY(polls.isEmpty());
    QTRY_COMPARE(render(rig.view()), shown);
    QTest::qWait(60);
    QCOMPARE(render(rig.view()), shown);
}

void TestUartTerm::longStreamCostsTheSameEachPoll_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("chunk");
    QTest::newRow("text without line ends") << 0 << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    QTest::newRow("hexadecimal") << 1 << pattern(30);
    // Each poll ends inside a character that the next one finishes.
    QTest::newRow("text, characters over two polls")
        << 0 << QByteArray("\xa9t\xc3\xa9 t\xc3\xa9 t\xc3\xa9 t\xc3\xa9 t\xc3\xa9 t\xc3\xa9 \xc3");
}

void TestUartTerm::longStreamCostsTheSameEachPoll()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, chunk);

    // What the view lays out again at each insertion: every paragraph the change
    // touches, whole. Counted, not timed, so a loaded machine does not matter.
    const auto layoutWork = [&](int polls, QString *shown) {
        Rig rig;
        rig.modes()->setCurrentIndex(mode);
        QTextDocument *document = rig.view()->document();
        qint64 work = 0;
        QObject::connect(document, &QTextDocument::contentsChange,
                         [&](int from, int, int added) {
                             const QTextBlock last = document->findBlock(from + added);
                             for (QTextBlock b = document->findBlock(from); b.isValid(); b = b.next()) {
                                 work += b.length();
                                 if (b == last)
                                     break;
                             }
                         });
        for (int i = 0; i < polls; ++i)
            rig.term->showReceived(chunk);
        *shown = rig.view()->toPlainText();
        return work;
    };
    const int polls = 1000;
    QString few, many;
    const qint64 fewWork = layoutWork(polls / 10, &few);
    const qint64 manyWork = layoutWork(polls, &many);
    // Ten times the polls: about ten times the work, not a hundred.
    QVERIFY2(manyWork < 20 * fewWork, qPrintable(QStringLiteral("%1 then %2").arg(fewWork).arg(manyWork)));

    // Every byte is shown, in order; only line breaks were added between polls.
    QString expected;
    if (mode == 1) {
        expected = QString::fromLatin1(chunk.toHex()).repeated(polls);
    } else {
        QByteArray all = chunk.repeated(polls);
        if (chunk.endsWith('\xc3'))
            all.chop(1); // the last character is not finished yet
        expected = QString::fromUtf8(all);
    }
    const QStringList lines = many.split(QLatin1Char('\n'));
    QVERIFY(lines.size() > 1);
    QCOMPARE(lines.join(QString()), expected);
    // A line is broken only after a long run of text, between two polls.
    for (int i = 0; i + 1 < lines.size(); ++i)
        QVERIFY2(lines.at(i).size() >= 1024 && lines.at(i).size() < 1024 + 2 * chunk.size(),
                 qPrintable(QString::number(lines.at(i).size())));
}

void TestUartTerm::textAfterASelectionInTheView_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<QString>("line"); // sent once the user selected a word of the view
    QTest::addColumn<QString>("shown");
    QTest::newRow("text echo") << 0 << QByteArray("hello world\r") << "X" << "hello world\n<X>";
    QTest::newRow("hexadecimal echo") << 1 << QByteArray("\x01\x02") << "ab" << "0102<ab>";
    const QString exchange = "[Tx] -> [<01>][<03>][<0000>][<0002>][<c40b>]\n{[Rx Timeout]}";
    QTest::newRow("Modbus request and time-out")
        << 2 << QByteArray() << "010300000002c40b" << exchange + "\n" + exchange;
}

// Selecting text to copy it moves the view's cursor: what comes next still goes at the
// end, and the text selected stays.
void TestUartTerm::textAfterASelectionInTheView()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, received);
    QFETCH(QString, line);
    QFETCH(QString, shown);
    Rig rig;
    rig.dev.setUartResponder([](const QByteArray &) { return QByteArray(); });
    rig.term->setTimeout(150);
    rig.term->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.term.data()));
    rig.modes()->setCurrentIndex(mode);
    const auto send = [&] {
        rig.line()->setText(line);
        rig.button("pushButton_send")->click();
        QTRY_VERIFY(rig.button("pushButton_send")->isEnabled());
    };
    if (mode == 2)
        send(); // a first exchange to select from
    else
        rig.term->showReceived(received);

    // A double click on the first word.
    QTextCursor first(rig.view()->document());
    first.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 2);
    const QPoint at = rig.view()->cursorRect(first).center();
    QTest::mouseDClick(rig.view()->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(!rig.view()->textCursor().selectedText().isEmpty());

    send();
    QTest::qWait(250); // past the answer time-out, and a poll after the send
    QCOMPARE(render(rig.view()), shown);
}

void TestUartTerm::lineEndAfterALongRun_data()
{
    QTest::addColumn<QByteArray>("next");
    QTest::addColumn<QString>("shown"); // after the run's line
    QTest::newRow("CR LF") << QByteArray("\r\nnext") << "next";
    QTest::newRow("CR alone, then text") << QByteArray("\r") << "";
    QTest::newRow("LF CR") << QByteArray("\n\rnext") << "next";
}

// A run of text long enough to be broken before the next poll, and a poll that begins
// with a line end: the line ends there, with no empty line the module never sent.
void TestUartTerm::lineEndAfterALongRun()
{
    QFETCH(QByteArray, next);
    QFETCH(QString, shown);
    Rig rig;
    for (int i = 0; i < 35; ++i)
        rig.term->showReceived(QByteArray(30, 'A'));
    rig.term->showReceived(next);
    rig.term->showReceived("B");
    QCOMPARE(render(rig.view()), QString(1050, 'A') + "\n" + shown + "B");
}

QTEST_MAIN(TestUartTerm)
#include "tst_uartterm.moc"
