#ifndef ORQZENTAX_H
#define ORQZENTAX_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqZentaX : public OrqObject
{
    Q_OBJECT
public:
    OrqZentaX(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqZentaX(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
