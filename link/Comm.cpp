#include "link/Comm.h"

#include "link/LogCategories.h"

#include <limits>

Comm::Comm(quint8 linkType)
    : QObject(nullptr), m_linkType(linkType)
{
}

Comm::~Comm() = default;

void Comm::waitDisconnect(quint16) {}

void Comm::setConnectionInterval(double, double) {}

void Comm::setBaudRate(int) {}

int Comm::baudRate() { return 0; }

QString Comm::bleAddress() const { return QString(); }

int Comm::maxWrite() const { return std::numeric_limits<int>::max(); }
void Comm::queueInput(QByteArray &queue, const char *data, int size)
{
    const int room = qMax(0, MaxQueuedInput - queue.size());
    const int taken = qMin(room, qMax(0, size));
    if (taken < size) {
        qCDebug(lcLink) << "input overflow:" << size - taken << "bytes dropped";
        m_boundaryLost = true;
    }
    queue.append(data, taken);
}

void Comm::connectionOpened(bool fresh)
{
    if (fresh)
        newConnection();
    else if (m_outOfStep || m_answerPending)
        m_boundaryLost = true;
}

bool Comm::dropsInputOnWrite()
{
    if (m_outOfStep)
        return false;
    // Nothing is owed on a link in step: the next byte starts the next answer.
    m_boundaryLost = false;
    return true;
}
