#ifndef ORQZENTAB_H
#define ORQZENTAB_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqZENTAB : public OrqObject
{
    Q_OBJECT
public:
    OrqZENTAB(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqZENTAB(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
