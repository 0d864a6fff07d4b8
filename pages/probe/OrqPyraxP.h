#ifndef ORQPYRAXP_H
#define ORQPYRAXP_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqPyraxP : public OrqObject
{
    Q_OBJECT
public:
    OrqPyraxP(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqPyraxP(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
