#include "device/OrqObject.h"

#include <QStatusBar>

#include "link/Comm.h"

OrqObject::OrqObject(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
                     QWidget *parent)
    : QWidget(parent),
      m_orqType(int(orqType)),
      m_orqSubType(int(orqSubType)),
      m_orqRev(int(orqRev)),
      m_nebType(int(nebType))
{
    m_statusBar = new QStatusBar(this);
}

OrqObject::OrqObject(Comm *comm, quint32 orqType, quint32 orqSubType, quint32 orqRev,
                     quint32 nebType, quint32 nebRev, quint32 nebBleType, quint32 nebBleRev,
                     QWidget *parent)
    : QWidget(parent),
      m_orqType(int(orqType)),
      m_orqSubType(int(orqSubType)),
      m_orqRev(int(orqRev)),
      m_nebType(int(nebType)),
      m_nebRev(int(nebRev)),
      m_nebBleType(int(nebBleType)),
      m_nebBleRev(int(nebBleRev)),
      m_comm(comm)
{
}

OrqObject::OrqObject(Comm *comm, QWidget *parent, bool showErrors)
    : QWidget(parent), m_comm(comm)
{
    Q_UNUSED(showErrors)
}

OrqObject::~OrqObject()
{
    if (m_ownsComm)
        delete m_comm;
    m_comm = nullptr;
    delete m_statusBar;
    m_statusBar = nullptr;
}

int OrqObject::sendCommand(quint8 command, const QByteArray &payload)
{
    return sendCommand(command, payload.constData(), quint32(payload.size()));
}

int OrqObject::sendCommand(quint8 command, const char *payload, quint32 length)
{
    if (!m_comm)
        return 0;
    QByteArray frame;
    frame.reserve(int(length) + 4);
    frame.append(char(m_comm->linkType()));
    frame.append(char(command));
    frame.append(char(length & 0xFF));
    frame.append(char((length >> 8) & 0xFF));
    if (length)
        frame.append(payload, int(length));
    const int written = m_comm->write(reinterpret_cast<const quint8 *>(frame.constData()),
                                      frame.size());
    if (written != frame.size())
        return -1;
    return int(length);
}

int OrqObject::receiveRaw(quint8 *status, char *buffer, quint32 maxLength, quint32 timeoutMs,
                          bool dropLinkOnTimeout)
{
    if (!m_comm)
        return 0;
    *status = 0;
    quint8 header[4];
    const int got = m_comm->read(header, 4, int(timeoutMs), dropLinkOnTimeout);
    if (got == 0)
        return 0;
    if (got != 4)
        return -1;
    const quint32 length = quint32(header[2]) | (quint32(header[3]) << 8);
    if (length > maxLength)
        return -1;
    if (!m_comm || header[0] != m_comm->linkType())
        return -1;
    *status = header[1];
    if (length == 0)
        return 0;
    const int payload = m_comm->read(reinterpret_cast<quint8 *>(buffer), int(length),
                                     int(timeoutMs), dropLinkOnTimeout);
    if (payload != int(length)) {
        // A truncated answer must not look like a valid one to callers that read the status.
        *status = 0;
        return -1;
    }
    return int(length);
}

OrqResponse OrqObject::receive(quint32 timeoutMs, bool dropLinkOnTimeout)
{
    OrqResponse response;
    char buffer[OrqResponse::MaxData];
    const int n = receiveRaw(&response.status, buffer, OrqResponse::MaxData, timeoutMs,
                             dropLinkOnTimeout);
    if (n > 0)
        response.data = QByteArray(buffer, n);
    return response;
}

bool OrqObject::isLinkOk() const
{
    return !m_comm || m_comm->isOpen();
}
