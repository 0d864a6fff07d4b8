#ifndef ORQTHERV_H
#define ORQTHERV_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqTherv : public OrqObject
{
    Q_OBJECT
public:
    OrqTherv(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqTherv(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
