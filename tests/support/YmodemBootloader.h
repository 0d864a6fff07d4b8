#ifndef YMODEMBOOTLOADER_H
#define YMODEMBOOTLOADER_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QObject>
#include <QString>
#include <QTimer>

// A bootloader's YMODEM receiver as the protocol has it, where lrzsz's rb differs:
// it refuses the first end of file and takes the second, answering each end of file
// on its own (rb answers only once the line has been quiet for a second, so ends
// of file sent close together get one answer). Once it has taken the end of file
// it takes nothing but the closing block: anything else there cancels the
// transfer, the image unused.
//
//   YmodemBootloader receiver;
//   receiver.setEndOfFileAnswerMs(250); // writes its last block before it answers
//   relay.connectEnds(&pty, &receiver);
//   receiver.start();
//   ... receiver.hasEnded(); receiver.file() == image
class YmodemBootloader : public QObject
{
    Q_OBJECT
public:
    explicit YmodemBootloader(QObject *parent = nullptr);

    void setEndOfFileAnswerMs(int ms) { m_endOfFileAnswerMs = ms; }
    // Calls for the header with 'C', again every second until it comes.
    void start();
    // Took the closing block after the whole image.
    bool hasEnded() const { return m_state == State::Ended; }
    // Why it cancelled the transfer (empty: it did not).
    QString fault() const { return m_fault; }
    // The image taken, cut to the header's size; empty until the end of file is taken.
    QByteArray file() const { return m_state == State::Closing || m_state == State::Ended ? m_file : QByteArray(); }

public slots:
    void feed(const QByteArray &bytes);

signals:
    void toSender(const QByteArray &bytes);

private:
    enum class State { Header, Data, Closing, Ended, Cancelled };

    void take();
    void frame(quint8 number, const QByteArray &data);
    void endOfFile();
    // Answers in the order they were given, each no sooner than `delayMs` from now.
    void say(const QByteArray &bytes, int delayMs = 0);
    void sendDue();
    void cancel(const QString &why);
    void callAgain();

    State m_state = State::Header;
    QByteArray m_input;
    QByteArray m_file;
    qint64 m_size = -1;
    quint8 m_expected = 1;
    bool m_endRefused = false;
    int m_endOfFileAnswerMs = 0;
    int m_calls = 0;
    QString m_fault;
    QTimer m_call;
    QTimer m_frameWait;
    QElapsedTimer m_clock;
    // Answers not on the line yet, each with when it goes, in order.
    QList<QPair<qint64, QByteArray>> m_outbox;
    QTimer m_outTimer;
};

#endif
