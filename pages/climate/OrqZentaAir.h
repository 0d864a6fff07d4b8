#ifndef ORQZENTAAIR_H
#define ORQZENTAAIR_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqZentaAir : public OrqObject
{
    Q_OBJECT
public:
    OrqZentaAir(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqZentaAir(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
