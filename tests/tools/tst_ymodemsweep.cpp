#include <QtTest>

#include "support/FaultyYmodemLine.h"
#include "support/TestShard.h"
#include "support/YmodemReceiver.h"

namespace {
constexpr char Ack = 0x06;
constexpr char Nak = 0x15;
constexpr char Ready = 'C';

// 3000 bytes in blocks of 1024: header, blocks 1 to 3, end of file, closing block.
constexpr int ImageSize = 3000;
constexpr int LastBlock = 3;
// Longer than the line's settling after a refusal (a frame's time and 400 ms).
constexpr int SlowBlockAnswerMs = 600;
// A bootloader that writes its last block before it answers an end of file: later
// than a stray byte, sooner than the line's settling.
constexpr int SlowEndOfFileAnswerMs = 150;
// The far end is lrzsz's rb.
constexpr int Rb = -1;

QByteArray image()
{
    QByteArray bytes(ImageSize, '\0');
    quint32 x = 0x9E3779B9u;
    for (int i = 0; i < ImageSize; ++i) {
        x = x * 1664525u + 1013904223u;
        bytes[i] = char(x >> 24);
    }
    return bytes;
}

QString frameName(int frame)
{
    if (frame == YmodemRelay::EndOfFile)
        return QStringLiteral("the end of file");
    return frame == 0 ? QStringLiteral("the header") : QStringLiteral("block %1").arg(frame);
}
}

// The YMODEM sender against lrzsz's receiver on a line that brings a stray control byte
// back after each frame in turn, then spoils a later block: the receiver ends with the
// whole image and the log says so, or the log says the transfer failed. Strays after the
// end of file also go to a bootloader's receiver, which answers each end of file on its
// own where rb answers a burst of them once.
class TestYmodemSweep : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void strayThenSpoilt_data();
    void strayThenSpoilt();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

void TestYmodemSweep::initTestCase()
{
    if (YmodemReceiver::program().isEmpty())
        QSKIP("lrzsz's rb is not installed");
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath("sweep.sfb");
    QFile f(m_path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(image()), qint64(ImageSize));
}

void TestYmodemSweep::strayThenSpoilt_data()
{
    QTest::addColumn<int>("strayAfter");
    QTest::addColumn<QByteArray>("stray"); // one byte, or two back to back
    QTest::addColumn<int>("spoilt"); // YmodemRelay::Nobody: no block
    // A stray refusal or call makes the sender settle the line and send the frame again.
    // A stray ACK while a data block is on its way sends the next block after it: rb drops
    // what comes while it answers, so it may then keep refusing the block it is sent
    // (the transfer fails), or take both (the line's settling before the end of file
    // catches the last answer).
    QTest::addColumn<bool>("mustSucceed");
    // A receiver that writes each block to flash before it answers: its ACK of a first copy
    // comes after the line's usual settling, and would pass for the next block's answer.
    QTest::addColumn<int>("blockAnswerDelayMs");
    // Rb, or the time a YmodemBootloader takes to answer an end of file.
    QTest::addColumn<int>("endOfFileAnswerMs");

    const QList<QPair<char, const char *>> strays = {{Nak, "NAK"}, {Ready, "C"}, {Ack, "ACK"}};
    const QList<int> frames = {0, 1, 2, 3, YmodemRelay::EndOfFile};
    int ordinal = 0;
    for (const auto &stray : strays) {
        for (const int after : frames) {
            QList<int> spoils = {YmodemRelay::Nobody};
            for (int b = qMax(1, after + 1); after != YmodemRelay::EndOfFile && b <= LastBlock; ++b)
                spoils << b;
            for (const int spoilt : spoils) {
                if (!inShard(ordinal++))
                    continue;
                const bool mustSucceed = stray.first != Ack || after < 1 || after == LastBlock;
                QTest::addRow("%s after %s, %s", stray.second, qPrintable(frameName(after)),
                              spoilt == YmodemRelay::Nobody
                                  ? "nothing spoilt"
                                  : qPrintable(QStringLiteral("block %1 spoilt").arg(spoilt)))
                    << after << QByteArray(1, stray.first) << spoilt << mustSucceed << 0 << Rb;
            }
        }
    }
    // The slow receiver, with the stray before the last block and the last block spoilt:
    // the end of file would close the image without it.
    const QList<QPair<QByteArray, const char *>> slowStrays = {
        {QByteArray(1, Nak), "NAK"}, {QByteArray(1, Ready), "C"}, {QByteArray(1, Ack), "ACK"},
        {QByteArray(1, Nak) + Ready, "NAK and C"}};
    for (const auto &stray : slowStrays) {
        for (const int after : {1, 2}) {
            if (!inShard(ordinal++))
                continue;
            QTest::addRow("%s after %s, block %d spoilt, blocks answered late", stray.second,
                          qPrintable(frameName(after)), LastBlock)
                << after << stray.first << LastBlock << (stray.first != QByteArray(1, Ack))
                << SlowBlockAnswerMs << Rb;
        }
    }
    // Strays ahead of the answer to the end of file: the next end of file goes only once
    // the line is quiet, or the receiver's answer to one passes for the next one's, and
    // an end of file nobody asked for reaches a receiver that has taken the image. A
    // stray ACK passes for the end's own answer: the transfer then fails.
    const QList<QPair<QByteArray, const char *>> endStrays = {
        {QByteArray(1, Nak), "NAK"}, {QByteArray(2, Nak), "NAK and NAK"}, {QByteArray(1, Ready), "C"},
        {QByteArray(1, Ack), "ACK"}};
    for (const auto &stray : endStrays) {
        if (!inShard(ordinal++))
            continue;
        QTest::addRow("%s after the end of file, to a bootloader answering it late", stray.second)
            << int(YmodemRelay::EndOfFile) << stray.first << int(YmodemRelay::Nobody)
            << (stray.first != QByteArray(1, Ack)) << 0 << SlowEndOfFileAnswerMs;
    }
    if (inShard(ordinal++))
        QTest::addRow("NAK and NAK after the end of file")
            << int(YmodemRelay::EndOfFile) << QByteArray(2, Nak) << int(YmodemRelay::Nobody) << true << 0 << Rb;
}

void TestYmodemSweep::strayThenSpoilt()
{
    QFETCH(int, strayAfter);
    QFETCH(QByteArray, stray);
    QFETCH(int, spoilt);
    QFETCH(bool, mustSucceed);
    QFETCH(int, blockAnswerDelayMs);
    QFETCH(int, endOfFileAnswerMs);

    FaultyYmodemLine line;
    if (endOfFileAnswerMs != Rb)
        line.toBootloader(endOfFileAnswerMs);
    line.relay().strayAfter(strayAfter, stray);
    line.relay().spoil(spoilt);
    line.relay().delayBlockAnswers(blockAnswerDelayMs);
    const FaultyYmodemLine::Outcome o = line.send(m_path);
    const QString told = o.log.join(QLatin1String(" | "));
    QVERIFY2(line.relay().strayed(), qPrintable(told));
    QCOMPARE(line.relay().spoilt(), spoilt != YmodemRelay::Nobody);
    QVERIFY(!o.log.isEmpty());
    QCOMPARE(o.done + o.aborted, 1);
    if (o.done) {
        QCOMPARE(o.log.last(), QString("Firmware sent"));
        QVERIFY2(o.receiverExit == 0, o.receiverErrors.constData());
        QCOMPARE(o.received.size(), ImageSize);
        QVERIFY(o.received == image());
    } else {
        QVERIFY2(!mustSucceed, qPrintable(told + "\n" + o.receiverErrors));
        QVERIFY(!o.log.contains("Firmware sent"));
        QVERIFY2(o.log.last().startsWith("Error: "), qPrintable(told));
    }
}

QTEST_MAIN(TestYmodemSweep)
#include "tst_ymodemsweep.moc"
