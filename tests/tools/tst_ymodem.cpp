/*
 * Runs YmodemUpdate against lrzsz's rb over an emulated line, and against an in-process receiver
 * whose replies each test scripts. In the scripted runs the sender's write() records the frame and
 * schedules a reply on a timer, and its read() spins a nested event loop until that reply lands in
 * the receive buffer. Everything therefore happens on one thread, inside the blocking run() call,
 * and timers set before run() fire during it. Afterwards the tests compare the recorded frames,
 * speed changes and emitted signals with what the protocol and the user interface expect.
 */
#include <QtTest>

#include <functional>

#include "link/Comm.h"
#include "link/CommSerial.h"
#include "support/EmulatorComm.h"
#include "support/EmulatorPty.h"
#include "support/FaultyYmodemLine.h"
#include "support/YmodemReceiver.h"
#include "tools/YmodemUpdate.h"

namespace {
constexpr char Soh = 0x01;
constexpr char Stx = 0x02;
constexpr char Eot = 0x04;
constexpr char Ack = 0x06;
constexpr char Nak = 0x15;

// A scripted YMODEM receiver behind a link. Each buffer the sender writes is
// answered by `answer` (the write's index counts from 0), after `delayMs`.
// By default it behaves as a well-mannered receiver: 'C' to start, ACK and 'C'
// after the header and after the end of file, ACK otherwise.
class ScriptedReceiver : public Comm
{
public:
    // The tests pass 'u' for the wired link and 'b' for Bluetooth LE. The sender's block size and
    // its speed switch depend on this value, so it has to match the frames a test expects.
    explicit ScriptedReceiver(quint8 linkType) : Comm(linkType)
    {
        // The receiver's first call is already waiting, so the sender's first read succeeds
        // without delay. A test that needs a silent receiver has to clear rx before the run.
        rx = "C";
        answer = [](const QByteArray &frame, int index) { return standard(frame, index); };
        // The timer stays idle until a test starts it; from then on an 'x' arrives at each
        // interval.
        connect(&noise, &QTimer::timeout, this, [this]() { deliver("x"); });
    }

    static QByteArray standard(const QByteArray &frame, int index)
    {
        // The header is recognised by its write index, not by its content, so a header sent again
        // at index 1 would get a bare ACK. The closing block also gets a bare ACK, since it comes
        // at a later index and is not an EOT.
        if (index == 0 || frame == QByteArray(1, Eot))
            return QByteArray(1, Ack) + 'C';
        return QByteArray(1, Ack);
    }

    bool open() override
    {
        opens++;
        m_open = true;
        return true;
    }
    bool isOpen() override { return m_open; }
    int close() override
    {
        m_open = false;
        return 0;
    }
    // Returns -1 on a closed or failing link, otherwise the number of bytes copied, which is below
    // length when the time runs out. Bytes beyond length stay in rx for the next read.
    int read(quint8 *buffer, int length, int timeoutMs, bool dropLinkOnTimeout) override
    {
        if (!m_open || readFails)
            return -1;
        // Replies come from timers, so waiting without an event loop would block the very delivery
        // being waited for. When rx already holds enough bytes, no events are processed at all.
        if (rx.size() < length) {
            QEventLoop loop;
            QTimer timer;
            timer.setSingleShot(true);
            // A coarse timer may be off by about five percent, which would blur the waits that
            // some tests measure.
            timer.setTimerType(Qt::PreciseTimer);
            connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
            // The class has no Q_OBJECT and so cannot declare a signal of its own; QObject's name
            // change serves as the wake-up, raised by deliver().
            connect(this, &QObject::objectNameChanged, &loop, &QEventLoop::quit);
            // The timer is started once for the whole read. A delivery that brings too few bytes
            // ends exec(), and the loop goes back to waiting for the time that is left, so a
            // trickle of bytes cannot extend the deadline.
            timer.start(timeoutMs);
            while (rx.size() < length && timer.isActive())
                loop.exec();
        }
        const int n = qMin(length, rx.size());
        memcpy(buffer, rx.constData(), size_t(n));
        rx.remove(0, n);
        // Like the serial link: a time-out with the drop flag closes the link.
        if (n < length && dropLinkOnTimeout && honourDrop)
            m_open = false;
        return n;
    }
    // The frame is recorded before the reply is worked out, so the index passed to the script is
    // the frame's position in writes. The reply goes through a timer even with no delay, and so
    // arrives during a later read, never inside the write. An empty reply means silence.
    int write(const quint8 *buffer, int length) override
    {
        if (!m_open)
            return -1;
        const QByteArray frame(reinterpret_cast<const char *>(buffer), length);
        writes.append(frame);
        const QByteArray reply = answer(frame, writes.size() - 1);
        const int delay = delayFor ? delayFor(frame, writes.size() - 1) : 0;
        if (!reply.isEmpty())
            QTimer::singleShot(delay, this, [this, reply]() { deliver(reply); });
        // A short write is only reported, not carried out: the whole frame is already in writes
        // and its reply is scheduled, so a test can still describe it.
        return shortWrites ? length - 1 : length;
    }
    void setBaudRate(int baud) override
    {
        // Keeps each speed in order, so that a test can tell a switch followed by a restore from
        // no switch at all.
        baudHistory << baud;
        m_baud = baud;
    }
    int baudRate() override { return m_baud; }

    void deliver(const QByteArray &bytes)
    {
        rx.append(bytes);
        // Wakes a waiting read.
        setObjectName(QString::number(++m_wakeups));
    }

    std::function<QByteArray(const QByteArray &, int)> answer;
    // Left unset, replies have no extra delay.
    std::function<int(const QByteArray &, int)> delayFor;
    QByteArray rx;
    QList<QByteArray> writes;
    QList<int> baudHistory;
    QTimer noise;
    // Off by default: a time-out then leaves the link open even when the sender passes the drop
    // flag, so later frames are still recorded.
    bool honourDrop = false;
    bool readFails = false;
    bool shortWrites = false;
    int opens = 0;

private:
    // The link starts out open, unlike a freshly made port; a test that wants to see open() called
    // has to close it first.
    bool m_open = true;
    int m_baud = 9600;
    int m_wakeups = 0;
};

// Everything one job reported through its signals, in order, with the time run() took.
struct Run
{
    QStringList log;
    QList<int> progress;
    int done = 0;
    int aborted = 0;
    qint64 elapsedMs = 0;
};

// The scripted receiver's runs wait this share of the sender's waits; against rb they
// stay whole (rb confirms an end of file only after a second of silence).
constexpr int ShortWaitPercent = 25;
// Scales a wait quoted in the sender's own milliseconds to the shortened runs: shortened(3000) is
// 750.
int shortened(int ms) { return ms * ShortWaitPercent / 100; }

// Runs one transfer to its end and returns what it signalled. The lambdas hold references to r,
// which is declared before the job and so outlives it. waitPercent has to be set before run(), as
// the call does not return until the transfer is over.
Run runJob(Comm *link, const QString &path, bool force = false, int waitPercent = 100)
{
    Run r;
    YmodemUpdate job(link, path);
    job.setWaitPercent(waitPercent);
    QObject::connect(&job, &YmodemUpdate::printDialog, [&](const QString &t) { r.log << t; });
    QObject::connect(&job, &YmodemUpdate::updateProgressBar, [&](int v) { r.progress << v; });
    QObject::connect(&job, &YmodemUpdate::updateDone, [&]() { ++r.done; });
    QObject::connect(&job, &YmodemUpdate::updateAbort, [&]() { ++r.aborted; });
    QElapsedTimer clock;
    clock.start();
    job.run(force);
    r.elapsedMs = clock.elapsed();
    return r;
}

// Bitwise CRC with a zero start value, most significant bit first and no final inversion. A block
// of zeros therefore has a CRC of zero, which is what the closing block carries.
quint16 crc16(const QByteArray &data)
{
    quint16 crc = 0;
    for (const char c : data) {
        crc ^= quint16(quint8(c)) << 8;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

// Repeatable pseudo-random content: the seed depends only on the size, so a test can build the
// same bytes again. Each byte comes from bits 16 to 23 of the state, because the lowest bits of
// such a generator repeat after very few steps.
QByteArray image(int size)
{
    QByteArray bytes(size, '\0');
    quint32 x = 0x12345678u + quint32(size);
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        bytes[i] = char(x >> 16);
    }
    return bytes;
}

// Short description of the frames the sender wrote: "S0" a 128-byte block 0,
// "K1" a 1024-byte block 1, "E" an end of file. Checks each block's framing.
QString describe(const QList<QByteArray> &frames, QString *error)
{
    QStringList parts;
    for (const QByteArray &f : frames) {
        if (f == QByteArray(1, Eot)) {
            parts << "E";
            continue;
        }
        // The first byte fixes the data size: SOH means 128 bytes and STX 1024. An empty frame or
        // another first byte gives 0 and is reported as bad.
        const int field = f.isEmpty() ? 0 : (f[0] == Soh ? 128 : f[0] == Stx ? 1024 : 0);
        // A block is three bytes of start, number and complement, then the data, then two CRC
        // bytes: 133 or 1029 bytes in all. A frame of the wrong size ends the description, while a
        // wrong complement or CRC only sets the error and goes on, so the last error found is the
        // one kept.
        if (field == 0 || f.size() != field + 5) {
            *error = QStringLiteral("bad frame of %1 bytes").arg(f.size());
            return QString();
        }
        // The sum is taken as int and does not wrap: block 1 goes with 254, and block 0 with 255.
        if (quint8(f[1]) + quint8(f[2]) != 255)
            *error = QStringLiteral("bad complement");
        const QByteArray data = f.mid(3, field);
        // The CRC travels high byte first.
        const quint16 crc = quint16((quint8(f[field + 3]) << 8) | quint8(f[field + 4]));
        if (crc != crc16(data))
            *error = QStringLiteral("bad CRC");
        // The number is the byte on the wire, so it would start again at 0 after block 255.
        parts << QStringLiteral("%1%2").arg(field == 128 ? "S" : "K").arg(quint8(f[1]));
    }
    return parts.join(' ');
}

// Replaces an existing file. The file is closed when f goes out of scope, so the content is on
// disk before a job opens it.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
}

// The YMODEM sender against lrzsz's receiver and against a scripted one.
class TestYmodem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void crcCheckValue();
    void againstRb_data();
    void againstRb();
    void strayRefusalThenSpoiltBlock();
    void framing_data();
    void framing();
    void headerBlock();
    void baudSwitch_data();
    void baudSwitch();
    void fileErrors_data();
    void fileErrors();
    void recordTextRefused_data();
    void recordTextRefused();
    void receiverFaults_data();
    void receiverFaults();
    void slowBlockTimeOut_data();
    void slowBlockTimeOut();
    void noiseWithoutReadyEnds();
    void stopEndsTheWait_data();
    void stopEndsTheWait();

private:
    QTemporaryDir m_dir;
};

void TestYmodem::initTestCase()
{
    // The tests create their files in this directory. When initTestCase() fails, Qt Test runs none
    // of them.
    QVERIFY(m_dir.isValid());
}

void TestYmodem::crcCheckValue()
{
    // Standard check value of CRC-16/XMODEM, and the closing block's CRC.
    QCOMPARE(crc16("123456789"), quint16(0x31C3));
    ScriptedReceiver link('b');
    const QString path = m_dir.filePath("one.sfb");
    QVERIFY(writeFile(path, "A"));
    runJob(&link, path);
    // One byte of content gives the header, the data block twice, the end of file and the closing
    // block, so the last write is the closing one.
    QVERIFY(link.writes.size() >= 4);
    const QByteArray closing = link.writes.last();
    QCOMPARE(closing, QByteArray(1, Soh) + QByteArray(1, '\0') + char(0xFF) + QByteArray(128, '\0')
                          + QByteArray(2, '\0'));
}

void TestYmodem::againstRb_data()
{
    QTest::addColumn<bool>("serial");
    QTest::addColumn<int>("size");
    QTest::newRow("serial, 1 byte") << true << 1;
    QTest::newRow("serial, 1300 bytes") << true << 1300;
    // 313 blocks of 128 bytes: the block number wraps from 255 to 0.
    QTest::newRow("Bluetooth LE, block numbers wrap") << false << 40000;
}

void TestYmodem::againstRb()
{
    QFETCH(bool, serial);
    QFETCH(int, size);
    if (YmodemReceiver::program().isEmpty())
        QSKIP("lrzsz's rb is not installed");

    const QByteArray content = image(size);
    const QString path = m_dir.filePath(QStringLiteral("image-%1.sfb").arg(size));
    QVERIFY(writeFile(path, content));

    YmodemReceiver rb;
    QScopedPointer<EmulatorPty> pty;
    // Declared after pty, so the port is destroyed before the terminal it has open.
    QScopedPointer<Comm> link;
    QList<int> speedsDuringTransfer;
    if (serial) {
        pty.reset(new EmulatorPty(nullptr));
        QVERIFY(pty->isValid());
        auto *port = new CommSerial(pty->slaveName());
        link.reset(port);
        QVERIFY(port->open());
        rb.attach(pty.data());
    } else {
        auto *comm = new EmulatorComm(nullptr, 'b');
        link.reset(comm);
        QVERIFY(comm->open());
        rb.attach(comm);
    }
    // Once the sender has switched the line's speed (which empties its input).
    bool started = false;
    // run() blocks, so rb can only be started by a timer that fires while the sender waits for its
    // first call. Started too early on the serial line, its 'C' could be lost when the speed
    // changes. The flag is checked after the run.
    QTimer::singleShot(serial ? 300 : 0, [&]() { started = rb.start(); });

    YmodemUpdate job(link.data(), path);
    QStringList log;
    QList<int> progress;
    int done = 0;
    int aborted = 0;
    connect(&job, &YmodemUpdate::printDialog, [&](const QString &t) { log << t; });
    // The line's speed is sampled at each progress report, since it is back at its old value by
    // the time run() returns. Only the first sample is compared.
    connect(&job, &YmodemUpdate::updateProgressBar, [&](int v) {
        progress << v;
        if (pty)
            speedsDuringTransfer << pty->lineSpeed();
    });
    connect(&job, &YmodemUpdate::updateDone, [&]() { ++done; });
    connect(&job, &YmodemUpdate::updateAbort, [&]() { ++aborted; });
    job.run(false);

    QVERIFY(started);
    // The sender can finish before the rb process has exited, so its exit code and file are read
    // only after this wait.
    QVERIFY2(rb.waitFinished(5000), rb.errorOutput().constData());
    QCOMPARE(rb.exitCode(), 0);
    QCOMPARE(rb.file().size(), content.size());
    QVERIFY(rb.file() == content);
    QCOMPARE(done, 1);
    QCOMPARE(aborted, 0);
    QCOMPARE(log, (QStringList{"Waiting for bootloader detection...", "Bootloader detected",
                               "Sending firmware...", "Firmware sent"}));
    // The bar reaches 100 and is then reset to 0. The loop below stops before that last value, the
    // only one allowed to fall.
    QVERIFY(progress.size() >= 2);
    QCOMPARE(progress.at(progress.size() - 2), 100);
    QCOMPARE(progress.last(), 0);
    for (int i = 1; i < progress.size() - 1; ++i)
        QVERIFY(progress[i] >= progress[i - 1]);
    if (serial) {
        // The transfer runs at 115200 baud; the line gets its old speed back.
        QVERIFY(!speedsDuringTransfer.isEmpty());
        QCOMPARE(speedsDuringTransfer.first(), 115200);
        QCOMPARE(pty->lineSpeed(), CommSerial::DefaultBaud);
    }
    // Block size: 1024 on the wired link, 128 on Bluetooth LE.
    const QByteArray stream = rb.fromSender();
    // The header is a 128-byte block on either link: 3 + 128 + 2 = 133 bytes. The byte at this
    // offset is the start byte of data block 1.
    const int firstData = 133; // after the header block
    QVERIFY(stream.size() > firstData);
    const char expected = (serial && size > 128) ? Stx : Soh;
    QCOMPARE(stream.at(firstData), expected);
}

void TestYmodem::strayRefusalThenSpoiltBlock()
{
    // A NAK comes back right after block 2, ahead of rb's own ACK; then block 3 comes
    // damaged. Taking the first copy's ACK for the second copy's, and that one's for
    // block 3's, would end the file after block 2.
    if (YmodemReceiver::program().isEmpty())
        QSKIP("lrzsz's rb is not installed");
    const QByteArray content = image(3000);
    const QString path = m_dir.filePath("stray.sfb");
    QVERIFY(writeFile(path, content));
    FaultyYmodemLine line;
    line.relay().strayAfter(2, Nak);
    line.relay().spoil(3);
    const FaultyYmodemLine::Outcome o = line.send(path);
    // Shows that both faults really happened; otherwise the test could pass on an undisturbed
    // line.
    QVERIFY(line.relay().strayed());
    QVERIFY(line.relay().spoilt());
    QCOMPARE(o.log.last(), QString("Firmware sent"));
    QCOMPARE(o.done, 1);
    QCOMPARE(o.receiverExit, 0);
    QCOMPARE(o.received.size(), content.size());
    QVERIFY(o.received == content);
}

void TestYmodem::framing_data()
{
    QTest::addColumn<quint8>("linkType");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("frames");
    // The block size is chosen again for what is left. 1300 bytes leave 276 after the first block,
    // too many for 128, so K2 follows; 1124 leave 100, so S2 does. The 129-byte row sits just
    // above the limit. On Bluetooth LE 1000 bytes take eight blocks of 128.
    QTest::newRow("wired, 1300 bytes") << quint8('u') << 1300 << "S0 K1 K2 K2 E S0";
    QTest::newRow("wired, small last chunk goes as 128") << quint8('u') << 1124 << "S0 K1 S2 S2 E S0";
    QTest::newRow("wired, 100 bytes") << quint8('u') << 100 << "S0 S1 S1 E S0";
    QTest::newRow("wired, 129 bytes") << quint8('u') << 129 << "S0 K1 K1 E S0";
    QTest::newRow("Bluetooth LE, 1000 bytes")
        << quint8('b') << 1000 << "S0 S1 S2 S3 S4 S5 S6 S7 S8 S8 E S0";
}

void TestYmodem::framing()
{
    QFETCH(quint8, linkType);
    QFETCH(int, size);
    QFETCH(QString, frames);

    const QByteArray content = image(size);
    const QString path = m_dir.filePath("framing.sfb");
    QVERIFY(writeFile(path, content));
    ScriptedReceiver link(linkType);
    const Run r = runJob(&link, path);
    QCOMPARE(r.done, 1);
    QString error;
    QCOMPARE(describe(link.writes, &error), frames);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // The data blocks carry the file in order, padded with zeros; the last goes twice.
    QCOMPARE(link.writes.at(link.writes.size() - 3), link.writes.at(link.writes.size() - 4));
    QByteArray carried;
    // Skips the header in front and the last three writes, of which the first is the repeated
    // block. For "S0 K1 K2 K2 E S0" it takes indexes 1 and 2.
    for (int i = 1; i < link.writes.size() - 3; ++i) {
        const QByteArray &f = link.writes[i];
        carried += f.mid(3, f.size() - 5);
    }
    // 1300 bytes travel in two blocks of 1024, so the last 748 bytes carried have to be zeros.
    QCOMPARE(carried.left(size), content);
    QCOMPARE(carried.mid(size), QByteArray(carried.size() - size, '\0'));
    // Progress after each data block, then 0.
    QCOMPARE(r.progress.last(), 0);
    QCOMPARE(r.progress.at(r.progress.size() - 2), 100);
    // The second copy of the last block brings no report of its own: six writes for 1300 bytes
    // give three values, one for each of the two blocks and the final 0.
    QCOMPARE(r.progress.size(), link.writes.size() - 3);
}

// The name in the header is fixed and does not follow the file on disk, which is why the file here
// is called something else. The size follows in decimal digits.
void TestYmodem::headerBlock()
{
    const QString path = m_dir.filePath("any-name.bin");
    QVERIFY(writeFile(path, image(1000)));
    ScriptedReceiver link('u');
    runJob(&link, path);
    QVERIFY(!link.writes.isEmpty());
    const QByteArray header = link.writes.first();
    QByteArray expected;
    expected += Soh;
    expected += '\0';
    expected += char(0xFF);
    expected += QByteArray("firmware.sfb", 12) + '\0' + "1000" + '\0';
    // Name, size and their two terminators take 12 + 1 + 4 + 1 = 18 bytes, and 110 zeros fill the
    // block up to 128.
    expected += QByteArray(110, '\0');
    // The CRC is spelled out, high byte first, rather than computed with crc16(), so a mistake
    // shared by the sender and that helper would still show.
    expected += char(0xB4);
    expected += char(0xA8);
    QCOMPARE(header.toHex(), expected.toHex());
}

void TestYmodem::baudSwitch_data()
{
    QTest::addColumn<quint8>("linkType");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("missingFile");
    QTest::addColumn<QList<int>>("history");
    // The wired link goes to 115200 and back to the 9600 it started with, even when the file is
    // missing. Bluetooth LE keeps its speed unless the switch is forced.
    QTest::newRow("wired") << quint8('u') << false << false << QList<int>{115200, 9600};
    QTest::newRow("wired, failed transfer") << quint8('u') << false << true << QList<int>{115200, 9600};
    QTest::newRow("Bluetooth LE") << quint8('b') << false << false << QList<int>{};
    QTest::newRow("Bluetooth LE, forced") << quint8('b') << true << false << QList<int>{115200, 9600};
}

void TestYmodem::baudSwitch()
{
    QFETCH(quint8, linkType);
    QFETCH(bool, force);
    QFETCH(bool, missingFile);
    QFETCH(QList<int>, history);
    const QString path = m_dir.filePath("baud.sfb");
    QVERIFY(writeFile(path, image(10)));
    ScriptedReceiver link(linkType);
    link.close();
    const Run r = runJob(&link, missingFile ? m_dir.filePath("none.sfb") : path, force);
    QCOMPARE(link.opens, 1); // a closed link is opened first
    QCOMPARE(link.baudHistory, history);
    QCOMPARE(r.done, missingFile ? 0 : 1);
    QCOMPARE(r.aborted, missingFile ? 1 : 0);
}

void TestYmodem::fileErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("message");
    // A size of -1 means that no file is created.
    QTest::newRow("missing file") << "missing.sfb" << -1 << "Error: file %1 not found";
    QTest::newRow("empty file") << "empty.sfb" << 0 << "Error: empty file%1";
}

void TestYmodem::fileErrors()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(name);
    // Removes a leftover of the same name, so that the missing file is really missing.
    QFile::remove(path);
    if (size >= 0)
        QVERIFY(writeFile(path, image(size)));
    ScriptedReceiver link('u');
    const Run r = runJob(&link, path);
    // Only the missing-file message names the path; the other has its placeholder filled with
    // nothing, so one arg() call serves both rows.
    QCOMPARE(r.log, QStringList{message.arg(size < 0 ? path : QString())});
    QCOMPARE(r.progress, QList<int>{0});
    QCOMPARE(r.done, 0);
    QCOMPARE(r.aborted, 1);
    // The job fails before it writes a single frame, so the receiver sees nothing of it.
    QVERIFY(link.writes.isEmpty());
}

void TestYmodem::recordTextRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message"); // empty: the file is sent

    const QString srec = QStringLiteral("Error: %1 is an S-record file, not an .sfb image");
    const QString ihex = QStringLiteral("Error: %1 is an Intel hex file, not an .sfb image");
    QTest::newRow("S-record") << QByteArray("S00600004844521B\r\n"
                                            "S1130000000102030405060708090A0B0C0D0E0F64\r\n"
                                            "S9030000FC\r\n")
                              << srec;
    QTest::newRow("S-record in lower case, data first")
        << QByteArray("s1130000000102030405060708090a0b0c0d0e0f64\ns9030000fc\n") << srec;
    QTest::newRow("Intel hex") << QByteArray(":10000000000102030405060708090A0B0C0D0E0F78\n"
                                             ":00000001FF\n")
                               << ihex;
    QTest::newRow("Intel hex after a blank line")
        << QByteArray("\n:020000040800F2\n:00000001FF\n") << ihex;
    // As editors and Windows tools save them.
    QTest::newRow("Intel hex with a byte order mark")
        << QByteArray("\xEF\xBB\xBF:020000040800F2\r\n:00000001FF\r\n") << ihex;
    QTest::newRow("S-record with a byte order mark, CRLF")
        << QByteArray("\xEF\xBB\xBFS00600004844521B\r\nS9030000FC\r\n") << srec;
    QTest::newRow("Intel hex, CRLF, blank lines first")
        << QByteArray("\r\n\r\n  :020000040800F2\r\n:00000001FF\r\n") << ihex;
    QTest::newRow("Intel hex ending with Ctrl-Z")
        << QByteArray(":020000040800F2\r\n:00000001FF\r\n\x1A") << ihex;
    QTest::newRow("S-record with a byte order mark, ending with Ctrl-Z")
        << QByteArray("\xEF\xBB\xBFS1130000000102030405060708090A0B0C0D0E0F64\nS9030000FC\n\x1A") << srec;
    // Images are binary: text that only begins like a record is sent as it is.
    QTest::newRow("binary image beginning like a record")
        << QByteArray("S00600004844521B\n") + image(300) << "";
    QTest::newRow("binary image beginning like an Intel hex record")
        << QByteArray(":020000040800F2\r\n") + image(300) << "";
    QTest::newRow("binary image beginning with a byte order mark and a record")
        << QByteArray("\xEF\xBB\xBF:00000001FF\n") + image(300) << "";
    QTest::newRow("binary image beginning with Ctrl-Z and a record")
        << QByteArray("\x1A:00000001FF\n") + image(300) << "";
    QTest::newRow("text whose first line is no record")
        << QByteArray("S1 is not a record\nS9030000FC\n") << "";
    // The first line announces 16 data bytes (hex 10) but holds only two and a checksum, so the
    // file does not count as Intel hex.
    QTest::newRow("record count not matching the line")
        << QByteArray(":10000000000102\n:00000001FF\n") << "";
}

void TestYmodem::recordTextRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = m_dir.filePath("firmware.sfb");
    QVERIFY(writeFile(path, content));
    ScriptedReceiver link('b');
    YmodemUpdate job(&link, path);
    QStringList log;
    connect(&job, &YmodemUpdate::printDialog, [&](const QString &t) { log << t; });
    // The file is checked before the device is sent to its bootloader.
    const bool prepared = job.prepare();
    QCOMPARE(prepared, message.isEmpty());
    if (!message.isEmpty()) {
        QCOMPARE(log, QStringList{message.arg(path)});
        QVERIFY(link.writes.isEmpty());
        return;
    }
    // runJob() makes a job of its own, on which the test never calls prepare(), so run() has to
    // accept the file by itself.
    const Run r = runJob(&link, path);
    QCOMPARE(r.done, 1);
    QVERIFY(!link.writes.isEmpty());
}

void TestYmodem::receiverFaults_data()
{
    using Answer = std::function<QByteArray(const QByteArray &, int)>;
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("lastLog");
    QTest::addColumn<QString>("frames");

    // 300 bytes on Bluetooth LE: S0 S1 S2 S3 S3 E S0 (the last block goes twice).
    QTest::newRow("no receiver") << "readFails" << false << "Error: bootloader not detected" << "";
    // Only the refused block is sent again, under the same number. A frame refused for ever is
    // tried ten times in all, as the header and end-of-file rows show.
    QTest::newRow("data block refused once, then taken")
        << "nakOnce" << true << "Firmware sent" << "S0 S1 S2 S2 S3 S3 E S0";
    QTest::newRow("header refused for ever")
        << "nakHeader" << false << "Error: communication failed"
        << "S0 S0 S0 S0 S0 S0 S0 S0 S0 S0";
    QTest::newRow("block answered by cancel")
        << "cancel" << false << "Error: communication failed" << "S0 S1";
    QTest::newRow("first end of file refused, second taken")
        << "nakEot" << true << "Firmware sent" << "S0 S1 S2 S3 S3 E E S0";
    QTest::newRow("end of file refused for ever")
        << "nakEotAlways" << false << "Error: communication failed"
        << "S0 S1 S2 S3 S3 E E E E E E E E E E";
    // Silence is treated differently from a refusal: an unanswered end of file is not repeated,
    // while an unanswered closing block is sent three times.
    QTest::newRow("end of file unanswered")
        << "silentEot" << false << "Error: communication failed" << "S0 S1 S2 S3 S3 E";
    QTest::newRow("closing block unanswered")
        << "silentClosing" << false << "Error: communication failed" << "S0 S1 S2 S3 S3 E S0 S0 S0";
    QTest::newRow("short write") << "shortWrite" << false << "Error: communication failed" << "S0";
}

void TestYmodem::receiverFaults()
{
    QFETCH(QString, fault);
    QFETCH(bool, succeeds);
    QFETCH(QString, lastLog);
    QFETCH(QString, frames);

    const QString path = m_dir.filePath("faults.sfb");
    QVERIFY(writeFile(path, image(300)));
    ScriptedReceiver link('b');
    // Copied before link.answer is replaced; a script that called link.answer itself would recurse
    // without end.
    const auto standard = link.answer;
    // Remembers that the refusal has been given. Without it "nakEot" would refuse each end of
    // file, just as "nakEotAlways" does.
    bool nakDone = false;
    if (fault == "readFails") {
        link.readFails = true;
    } else if (fault == "nakOnce") {
        link.answer = [&](const QByteArray &f, int i) {
            if (i == 2 && !nakDone) {
                nakDone = true;
                return QByteArray(1, Nak);
            }
            return standard(f, i);
        };
    } else if (fault == "nakHeader") {
        link.answer = [](const QByteArray &, int) { return QByteArray(1, Nak); };
    } else if (fault == "cancel") {
        link.answer = [&](const QByteArray &f, int i) {
            // Two CAN bytes in answer to the first data block; the sender gives up at once instead
            // of sending the block again.
            return i == 1 ? QByteArray("\x18\x18") : standard(f, i);
        };
    } else if (fault == "nakEot" || fault == "nakEotAlways") {
        link.answer = [&](const QByteArray &f, int i) {
            if (f == QByteArray(1, Eot) && (fault == "nakEotAlways" || !nakDone)) {
                nakDone = true;
                return QByteArray(1, Nak);
            }
            return standard(f, i);
        };
    } else if (fault == "silentEot") {
        link.answer = [&](const QByteArray &f, int i) {
            return f == QByteArray(1, Eot) ? QByteArray() : standard(f, i);
        };
    } else if (fault == "silentClosing") {
        link.answer = [&](const QByteArray &f, int i) {
            // With 300 bytes the writes are S0 S1 S2 S3 S3 E, at indexes 0 to 5, so index 6 is the
            // first closing block.
            return i >= 6 ? QByteArray() : standard(f, i);
        };
    } else if (fault == "shortWrite") {
        link.shortWrites = true;
    }

    const Run r = runJob(&link, path, false, ShortWaitPercent);
    QCOMPARE(r.done, succeeds ? 1 : 0);
    QCOMPARE(r.aborted, succeeds ? 0 : 1);
    QCOMPARE(r.log.last(), lastLog);
    QCOMPARE(r.progress.last(), 0);
    QString error;
    QCOMPARE(describe(link.writes, &error), frames);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestYmodem::slowBlockTimeOut_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("succeeds");
    // The first block that ends at 320 bytes or more may take up to 10 s, another 2 s
    // (both shortened here).
    QTest::newRow("1300 bytes: block 1 has 10 s") << 1300 << true;
    QTest::newRow("300 bytes: block 1 has 2 s") << 300 << false;
}

void TestYmodem::slowBlockTimeOut()
{
    QFETCH(int, size);
    QFETCH(bool, succeeds);
    const QString path = m_dir.filePath("slow.sfb");
    QVERIFY(writeFile(path, image(size)));
    ScriptedReceiver link('u');
    // A time-out with the drop flag now closes the link, after which reads and writes return -1
    // and a late ACK can no longer rescue the transfer.
    link.honourDrop = true;
    // Past the short block's wait, well within the long one's.
    link.delayFor = [](const QByteArray &, int i) { return i == 1 ? shortened(3000) : 0; };
    const Run r = runJob(&link, path, false, ShortWaitPercent);
    QCOMPARE(r.done, succeeds ? 1 : 0);
    QCOMPARE(r.log.last(), succeeds ? QString("Firmware sent") : QString("Error: communication failed"));
}

void TestYmodem::noiseWithoutReadyEnds()
{
    // A receiver that acknowledges the header and then sends anything but 'C'
    // is given up after the 5 s wait (shortened here), not waited for ever.
    const QString path = m_dir.filePath("noise.sfb");
    QVERIFY(writeFile(path, image(200)));
    ScriptedReceiver link('b');
    link.answer = [&](const QByteArray &, int i) {
        if (i == 0)
            link.noise.start(50);
        return QByteArray(1, Ack);
    };
    const Run r = runJob(&link, path, false, ShortWaitPercent);
    QCOMPARE(r.aborted, 1);
    QCOMPARE(r.log.last(), QString("Error: communication failed"));
    // The shortened wait is 1250 ms; the run has to last between 1225 and 2250 ms, neither giving
    // up on the first wrong byte nor waiting a second time.
    QVERIFY2(r.elapsedMs >= shortened(4900), qPrintable(QString::number(r.elapsedMs)));
    QVERIFY2(r.elapsedMs < shortened(9000), qPrintable(QString::number(r.elapsedMs)));
    // Only the header went out: no data block is sent without the receiver's 'C'.
    QCOMPARE(link.writes.size(), 1);
}

void TestYmodem::stopEndsTheWait_data()
{
    QTest::addColumn<int>("silentFrom"); // the first write left unanswered
    // With -1 the test also clears rx, so the receiver never calls. With 2 the header and block 1
    // are answered and block 2 is not.
    QTest::newRow("waiting for the receiver's first call") << -1;
    QTest::newRow("header unanswered") << 0;
    QTest::newRow("data block unanswered") << 2;
}

void TestYmodem::stopEndsTheWait()
{
    QFETCH(int, silentFrom);
    const QString path = m_dir.filePath("stop.sfb");
    QVERIFY(writeFile(path, image(300)));
    ScriptedReceiver link('b');
    if (silentFrom < 0)
        link.rx.clear();
    link.answer = [&](const QByteArray &f, int i) {
        return i >= silentFrom ? QByteArray() : ScriptedReceiver::standard(f, i);
    };
    YmodemUpdate job(&link, path);
    QStringList log;
    int aborted = 0;
    connect(&job, &YmodemUpdate::printDialog, [&](const QString &t) { log << t; });
    connect(&job, &YmodemUpdate::updateAbort, [&]() { ++aborted; });
    QElapsedTimer sinceStop;
    // Well inside the wait: 15 s for the first call, 5 s for the header, 2 s for a block.
    QTimer::singleShot(400, [&]() {
        sinceStop.start();
        job.requestStop();
    });
    job.run(false);
    // Fails if the run ended before the stop was requested, in which case the checks below would
    // prove nothing.
    QVERIFY(sinceStop.isValid());
    // Less than 300 ms means that the stop broke into the wait instead of being noticed when it
    // ran out.
    QVERIFY2(sinceStop.elapsed() < 300, qPrintable(QString::number(sinceStop.elapsed())));
    QCOMPARE(aborted, 1);
    QCOMPARE(log.last(), QStringLiteral("Error: update stopped"));
    // The receiver is told to end its side as well.
    QVERIFY(!link.writes.isEmpty());
    QCOMPARE(link.writes.last(), QByteArray("\x18\x18"));
    // The frames up to and including the unanswered one, plus the cancel: two writes for 0, four
    // for 2. Without a first call only the cancel is written.
    QCOMPARE(link.writes.size(), silentFrom < 0 ? 1 : silentFrom + 2);
}

// Supplies main() with an application object, which the timers and event loops need. The test
// class is declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(TestYmodem)
#include "tst_ymodem.moc"
