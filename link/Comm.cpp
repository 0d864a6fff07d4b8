/*
 * Holds what the links share: do-nothing defaults for optional operations, the bounded input
 * queue, and the reports of waits, openings and lost bytes to m_pairing.
 */
#include "link/Comm.h"

#include "link/LogCategories.h"

#include <limits>

Comm::Comm(quint8 linkType)
    : QObject(nullptr), m_linkType(linkType)
{
}

Comm::~Comm() = default;

Comm::Waiting::Waiting(Comm *link) : m_link(link)
{
    m_link->m_pairing.setWaiting(true);
}

Comm::Waiting::~Waiting()
{
    if (m_link)
        m_link->m_pairing.setWaiting(false);
}

void Comm::waitDisconnect(quint16) {}

void Comm::setConnectionInterval(double, double) {}

void Comm::setBaudRate(int) {}

int Comm::baudRate() { return 0; }

QString Comm::bleAddress() const { return QString(); }

int Comm::maxWrite() const { return std::numeric_limits<int>::max(); }
void Comm::queueInput(QByteArray &queue, const char *data, int size)
{
    // The limit is 2 * 1028 = 2056 bytes: with 2000 queued and 100 arriving, 56 are kept and 44
    // dropped. The pairing is told of the loss, and the oldest bytes stay.
    const int room = qMax(0, MaxQueuedInput - queue.size());
    const int taken = qMin(room, qMax(0, size));
    if (taken < size) {
        qCDebug(lcLink) << "input overflow:" << size - taken << "bytes dropped";
        m_pairing.bytesUntold();
    }
    queue.append(data, taken);
}

void Comm::connectionOpened(bool fresh)
{
    if (fresh)
        m_pairing.newConnection();
    else
        m_pairing.reopened();
}

bool Comm::dropsInputOnWrite()
{
    return m_pairing.dropsInputOnWrite();
}
