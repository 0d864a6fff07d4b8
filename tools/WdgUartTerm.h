#ifndef WDGUARTTERM_H
#define WDGUARTTERM_H

#include <QByteArray>
#include <QColor>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class OrqObject;

namespace Ui {
class WdgUartTerm;
}

// Terminal to a UART behind the device (usually its radio module), carried by two
// device commands: a transmit command with the bytes to write, and a polled
// receive command that returns what the UART got since the last poll. Shows the
// traffic as text, as hexadecimal, or as Modbus RTU requests and answers.
class WdgUartTerm : public QWidget
{
    Q_OBJECT
public:
    explicit WdgUartTerm(QWidget *parent = nullptr);
    ~WdgUartTerm() override;

    // txCmd 0 disables sending, rxCmd 0 polling.
    void setDevice(OrqObject *device, quint8 txCmd, quint8 rxCmd, bool startPolling);
    void setPollInterval(quint32 ms) { m_pollInterval = ms; }
    quint32 pollInterval() const { return m_pollInterval; }
    bool isPolling() const { return m_pollTimer.isActive(); }
    // How long a Modbus answer is awaited; never below the pause after a send.
    void setTimeout(quint32 ms);
    // How long a poll's answer is awaited (tests shorten it).
    void setPollWait(quint32 ms) { m_pollWait = ms; }
    // Sends a complete Modbus RTU request (CRC included) in Modbus mode.
    void sendModbus(const QByteArray &request);
    // Shows bytes the module sent as a poll's answer would (those taken before the
    // terminal opened).
    void showReceived(const QByteArray &bytes);
    void resumePolling();
    void pausePolling();
    // A terminal embedded in a page skips its poll while the page is busy with another
    // exchange; the terminal dialog is such an exchange itself and keeps polling.
    void setSkipWhileDeviceBusy(bool skip) { m_skipWhileBusy = skip; }

    QSize sizeHint() const override;

private slots:
    void _onReceive();
    void _onMbTimeout();
    void on_pushButton_send_clicked();
    void on_pushButton_clean_clicked();
    void on_comboBox_type_currentIndexChanged(const QString &text);
    void on_lineEdit_textChanged(const QString &text);

private:
    enum Mode { Ascii, Hex, Modbus };
    Mode mode() const;
    void appendText(const QString &text, const QColor &colour);
    void appendHex(const QByteArray &bytes, const QColor &colour);
    void showModbusRequest(const QByteArray &bytes);
    void showModbusAnswer(const QByteArray &bytes);
    void appendField(const QByteArray &bytes, const QColor &colour);
    // Reads the answer to the request just sent (a poll's, or a send's confirmation).
    int readAnswer(quint8 *status, char *buffer, quint32 waitMs, bool dropLink, bool sending);
    void moveCursorToEnd();
    void exchangeDone();
    // The bytes the line stands for in `current` mode, as the send button takes them.
    QByteArray lineBytes(Mode current) const;
    void sendBytes(Mode current, const QByteArray &bytes);

    Ui::WdgUartTerm *ui;
    QPointer<OrqObject> m_device;
    quint8 m_txCmd = 0;
    quint8 m_rxCmd = 0;
    quint32 m_pollInterval = 500;
    quint32 m_postSendDelay = 100;
    quint32 m_answerTimeout = 200;
    quint32 m_pollWait = 2000;
    QTimer m_pollTimer;
    QTimer m_answerTimer;
    QElapsedTimer m_sendClock;
    quint8 m_pendingSlave = 0;
    quint8 m_pendingFunction = 0;
    quint16 m_pendingQuantity = 0;
    QByteArray m_answer;
    // Received bytes of a character the next poll finishes (Ascii view).
    QByteArray m_unfinishedText;
    bool m_paused = false;
    bool m_skipWhileBusy = false;
    // One exchange on the link at a time: a poll tick that comes while a send or
    // a poll waits for its answer is skipped, a send click is done afterwards.
    bool m_exchanging = false;
    // Sends clicked while an exchange waits, as the line stood at each click, in order.
    QList<QPair<Mode, QByteArray>> m_deferredSends;
};

#endif
