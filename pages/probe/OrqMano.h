#ifndef ORQMANO_H
#define ORQMANO_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqMano : public OrqObject
{
    Q_OBJECT
public:
    OrqMano(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqMano(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
