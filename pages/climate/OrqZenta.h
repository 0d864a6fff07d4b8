#ifndef ORQZENTA_H
#define ORQZENTA_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqZenta : public OrqObject
{
    Q_OBJECT
public:
    OrqZenta(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqZenta(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
