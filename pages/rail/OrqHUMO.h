#ifndef ORQHUMO_H
#define ORQHUMO_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqHUMO : public OrqObject
{
    Q_OBJECT
public:
    OrqHUMO(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqHUMO(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
