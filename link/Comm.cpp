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
    if (taken < size)
        qCDebug(lcLink) << "input overflow:" << size - taken << "bytes dropped";
    queue.append(data, taken);
}
