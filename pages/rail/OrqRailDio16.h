#ifndef ORQRAILDIO16_H
#define ORQRAILDIO16_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqRailDio16 : public OrqObject
{
    Q_OBJECT
public:
    OrqRailDio16(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqRailDio16(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
