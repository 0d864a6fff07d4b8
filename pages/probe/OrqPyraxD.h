#ifndef ORQPYRAXD_H
#define ORQPYRAXD_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqPyraxD : public OrqObject
{
    Q_OBJECT
public:
    OrqPyraxD(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqPyraxD(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
