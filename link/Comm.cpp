#include "link/Comm.h"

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
