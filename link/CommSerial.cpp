#include "link/CommSerial.h"

#include <QEventLoop>
#include <QPointer>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QThread>
#include <QTimer>

#include <cstring>

#include "link/DeviceWatch.h"
#include "link/LogCategories.h"
#include "link/LoggedOnce.h"

namespace {
// A read waits this many slices of timeoutMs / 10 after the last byte it got.
constexpr int ReadSlices = 10;
constexpr int BaudSwitchPauseMs = 50;
}

CommSerial::CommSerial()
    : Comm(Comm::LinkUsb)
{
}

CommSerial::CommSerial(const QString &portName)
    : Comm(Comm::LinkUsb), m_portName(portName)
{
}

CommSerial::~CommSerial()
{
    releasePort();
}

bool CommSerial::isDevicePort(bool hasVendorIdentifier, quint16 vendorId, quint16 productId)
{
    return hasVendorIdentifier && productId != 0 && vendorId == VendorId
        && productId == ProductId;
}

QString CommSerial::findDevicePort() const
{
    // Listed again only when a port came or went.
    static QList<QSerialPortInfo> ports;
    static quint64 seen = 0;
    if (DeviceWatch::isStale(&seen))
        ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : qAsConst(ports)) {
        if (isDevicePort(info.hasVendorIdentifier(), info.vendorIdentifier(),
                         info.productIdentifier()))
            return info.systemLocation();
    }
    return QString();
}

void CommSerial::releasePort()
{
    m_open = false;
    if (!m_port)
        return;
    m_port->disconnect(this);
    if (m_port->isOpen())
        m_port->close();
    delete m_port;
    m_port = nullptr;
}

bool CommSerial::open()
{
    // A port of an earlier open would keep the device busy.
    releasePort();
    const QString name = m_portName.isEmpty() ? findDevicePort() : m_portName;
    if (name.isEmpty())
        return false;

    m_rx.clear();
    m_port = new QSerialPort(name);
    m_port->setBaudRate(DefaultBaud, QSerialPort::AllDirections);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    connect(m_port, &QSerialPort::readyRead, this, &CommSerial::onReadyRead);
    // A vanished port (unplugged bridge) makes the link unusable at once.
    connect(m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error == QSerialPort::ResourceError && m_open) {
            qCDebug(lcLink) << "Serial port lost:" << m_port->errorString();
            m_open = false;
            m_portLost = true;
            m_port->close();
        }
    });
    m_open = m_port->open(QIODevice::ReadWrite);
    if (m_open) {
        // A port that went away came back with a device that starts afresh; the same
        // port opened again may still bring what the device answered before.
        connectionOpened(!m_opened || m_portLost);
        m_opened = true;
        m_portLost = false;
    }
    const uint state = m_open ? 0 : qHash(name) ^ uint(m_port->error());
    if (LoggedOnce::isNew(LoggedOnce::serialPort(), state) && !m_open)
        qCDebug(lcLink) << "Open Serial Port failed with error:" << m_port->error();
    return m_open;
}

int CommSerial::close()
{
    if (!m_port)
        return -1;
    if (m_port->isOpen())
        m_port->close();
    m_open = false;
    return 0;
}

void CommSerial::onReadyRead()
{
    if (!m_port)
        return;
    const QByteArray arrived = m_port->readAll();
    queueInput(m_rx, arrived.constData(), arrived.size());
    emit serialReadSignal();
}

int CommSerial::read(quint8 *buffer, int length, int timeoutMs, bool dropLinkOnTimeout)
{
    if (!m_open || !m_port)
        return -1;
    if (length <= 0)
        return 0;
    if (!buffer)
        return -1;
    m_drop = dropLinkOnTimeout;

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &CommSerial::serialReadSignal, &loop, &QEventLoop::quit);
    connect(m_port, &QSerialPort::errorOccurred, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    const int slice = qMax(0, timeoutMs) / ReadSlices;

    int count = 0;
    for (;;) {
        const int missing = length - count;
        if (m_rx.size() > missing) {
            memcpy(buffer + count, m_rx.constData(), size_t(missing));
            m_rx.remove(0, missing);
            return length;
        }
        memcpy(buffer + count, m_rx.constData(), size_t(m_rx.size()));
        count += m_rx.size();
        m_rx.clear();
        if (count == length)
            return length;

        bool arrived = false;
        for (int i = 0; i < ReadSlices && !arrived; ++i) {
            timer.start(slice);
            // What the loop runs may delete this link.
            QPointer<CommSerial> self(this);
            loop.exec();
            if (!self)
                return -1;
            timer.stop();
            if (!m_open)
                return -1;
            arrived = !m_rx.isEmpty();
        }
        if (!arrived)
            break;
    }

    if (m_drop)
        m_open = false;
    qCDebug(lcLink) << "Reception Timeout";
    return count;
}

int CommSerial::write(const quint8 *buffer, int length)
{
    // An answer nobody read must not pass for the answer to this request:
    // drop what this link holds and what the port has not handed over yet.
    const bool drop = dropsInputOnWrite();
    if (drop)
        m_rx.clear();
    if (!m_port || !m_open)
        return -1;
    if (drop)
        m_port->clear(QSerialPort::Input);
    // The clear finds a line that hung up: the port is closed by then.
    if (!m_open)
        return -1;
    if (length <= 0)
        return 0;
    if (!buffer)
        return -1;
    return int(m_port->write(reinterpret_cast<const char *>(buffer), length));
}

void CommSerial::setBaudRate(int baud)
{
    if (!m_port)
        return;
    if (m_port->isOpen()) {
        m_port->flush();
        QThread::msleep(BaudSwitchPauseMs);
        m_port->clear(QSerialPort::AllDirections);
        QThread::msleep(BaudSwitchPauseMs);
    }
    m_port->setBaudRate(qint32(baud), QSerialPort::AllDirections);
}

int CommSerial::baudRate()
{
    return m_port ? int(m_port->baudRate()) : 0;
}
