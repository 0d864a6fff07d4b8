#ifndef UART_H
#define UART_H

#include <QByteArray>
#include <QObject>
#include <QString>

#include "tools/bootloader/XcpTransport.h"

class QSerialPort;

struct UartSettings
{
    QString portName;
    quint32 baudrate = 0;
};

// The serial connection of an XCP session: packets [n][XCP bytes] both ways.
class Uart : public QObject
{
    Q_OBJECT
public:
    explicit Uart(const UartSettings &settings);
    ~Uart() override;

    bool open();
    void close();
    bool sendPacket(const XcpPacket *command, XcpPacket *answer, quint16 timeoutMs);
    bool receivePacket(XcpPacket *answer, quint16 timeoutMs);
    // Drops the input no answer took: 1 when there was some, else 0.
    int dropUnread();
    // An answer wait ends early once `*flag` is set.
    void setStopFlag(const quint8 *flag) { stopFlag = flag; }
    bool sendRaw(const quint8 *bytes, quint32 length, quint32 waitMs);
    // Why the last open failed; empty after an open that succeeded.
    QString openError() const { return m_openError; }

signals:
    void printStatus(const QString &text);
    void actionFinished(bool status);
    void ReceiveReady(const char *buffer, int len);
    void ReceptionDone();

public slots:
    void ReceiveProcess();

private:
    // Takes the first whole packet gathered, waiting up to `timeoutMs` for it.
    bool waitAnswer(XcpPacket *answer, quint16 timeoutMs);

    QSerialPort *port;
    quint32 baudrate;
    QByteArray rxBuffer;
    QString m_openError;
    const quint8 *stopFlag = nullptr;
};

#endif
