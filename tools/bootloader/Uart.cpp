/*
 * Exchanges length-prefixed packets over a QSerialPort and makes its asynchronous input look
 * synchronous to the caller. ReceiveProcess, run by readyRead, gathers bytes in rxBuffer, and
 * waitAnswer spins a nested event loop until a whole packet is there, the time is up or the stop
 * flag is set. sendPacket empties the buffer before it writes, whereas receivePacket takes what is
 * already gathered, so further answers can be fetched after a send. Other events are delivered
 * during a wait, so callers must expect to be re-entered.
 */
#include "tools/bootloader/Uart.h"

#include <QEventLoop>
#include <QSerialPort>
#include <QTimer>
#include <cstring>

#include "link/LogCategories.h"

namespace {
constexpr int WriteWaitMs = 1000;
// Room for the longest frame: the length byte and up to 255 bytes after it.
constexpr int RxBufferSize = 256;
}

Uart::Uart(const UartSettings &settings)
    : port(new QSerialPort(this)), baudrate(settings.baudrate)
{
    port->setPortName(settings.portName);
    port->setBaudRate(qint32(settings.baudrate), QSerialPort::AllDirections);
    port->setFlowControl(QSerialPort::NoFlowControl);
    connect(port, &QSerialPort::readyRead, this, &Uart::ReceiveProcess);
}

// The port is a child of this object, so QObject deletes it.
Uart::~Uart() = default;

bool Uart::open()
{
    static const quint32 rates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    m_openError.clear();
    if (std::find(std::begin(rates), std::end(rates), baudrate) == std::end(rates)
        || port->portName().isEmpty()) {
        m_openError = tr("The serial port \"%1\" cannot be opened at %2 baud.")
                          .arg(port->portName())
                          .arg(baudrate);
        return false;
    }
    qCDebug(lcTools, "Open Uart with COM Port : %s", qPrintable(port->portName()));
    qCDebug(lcTools, "Open Uart with baudrate : %u", baudrate);
    const bool ok = port->isOpen() || port->open(QIODevice::ReadWrite);
    qCDebug(lcTools, "Open Uart Status : %d", ok ? 1 : 0);
    if (!ok) {
        qCDebug(lcTools, "%s (%d)", qPrintable(port->errorString()), int(port->error()));
        m_openError = tr("The serial port \"%1\" cannot be opened: %2")
                          .arg(port->portName(), port->errorString());
    }
    return ok;
}

void Uart::close()
{
    port->close();
}

void Uart::ReceiveProcess()
{
    // Answers may arrive in several pieces: they are gathered until the next write.
    const int room = RxBufferSize - rxBuffer.size();
    QByteArray bytes = port->read(qMax(0, room));
    rxBuffer.append(bytes);
    // What found no room is discarded: with 250 bytes held and 10 arriving, 6 are kept and 4 lost.
    port->readAll();
    emit ReceiveReady(rxBuffer.constData(), rxBuffer.size());
    emit ReceptionDone();
}

bool Uart::sendPacket(const XcpPacket *command, XcpPacket *answer, quint16 timeoutMs)
{
    if (!command || !answer)
        return false;
    answer->len = 0;
    // Input no read has taken is not the answer to this command.
    dropUnread();
    QByteArray frame;
    frame.append(char(command->len));
    frame.append(reinterpret_cast<const char *>(command->data), command->len);
    if (port->write(frame) != frame.size() || !port->waitForBytesWritten(WriteWaitMs))
        return false;
    return waitAnswer(answer, timeoutMs);
}

bool Uart::receivePacket(XcpPacket *answer, quint16 timeoutMs)
{
    if (!answer)
        return false;
    answer->len = 0;
    return waitAnswer(answer, timeoutMs);
}

int Uart::dropUnread()
{
    // readAll stands first so that the short circuit of || cannot skip draining the port.
    const bool some = !port->readAll().isEmpty() || !rxBuffer.isEmpty();
    rxBuffer.clear();
    return some ? 1 : 0;
}

bool Uart::waitAnswer(XcpPacket *answer, quint16 timeoutMs)
{
    // Complete once the length byte and that many bytes are in.
    auto complete = [this]() {
        // The cast keeps lengths above 127 positive where char is signed. With 2 in front, 3 bytes
        // make a packet; a 0 is complete alone and gives an empty answer.
        return !rxBuffer.isEmpty() && rxBuffer.size() >= 1 + quint8(rxBuffer.at(0));
    };
    if (!complete()) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        // With loop as its context the connection ends with it, so the captured locals are not
        // used after this block.
        connect(this, &Uart::ReceptionDone, &loop, [&]() {
            if (complete())
                loop.quit();
        });
        timer.start(timeoutMs);
        // A stop is a field the owner sets: no signal tells it, a tick looks.
        QTimer tick;
        connect(&tick, &QTimer::timeout, &loop, [&]() {
            if (stopFlag && *stopFlag)
                loop.quit();
        });
        tick.start(XcpStopCheckMs);
        loop.exec();
    }
    // After a time-out or a stop, a partial packet stays in rxBuffer, where a later receivePacket
    // can complete it.
    if (!complete())
        return false;
    const int n = quint8(rxBuffer.at(0));
    answer->len = quint8(n);
    memcpy(answer->data, rxBuffer.constData() + 1, size_t(n));
    // What follows belongs to the next answer.
    rxBuffer.remove(0, n + 1);
    return true;
}

bool Uart::sendRaw(const quint8 *bytes, quint32 length, quint32 waitMs)
{
    if (!bytes && length > 0)
        return false;
    if (port->write(reinterpret_cast<const char *>(bytes), qint64(length)) != qint64(length)
        || !port->waitForBytesWritten(WriteWaitMs))
        return false;
    // Waiting in an event loop lets ReceiveProcess go on gathering input meanwhile.
    if (waitMs > 0) {
        QEventLoop loop;
        QTimer::singleShot(int(waitMs), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}
