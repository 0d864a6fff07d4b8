#ifndef ORQNUDRA4_H
#define ORQNUDRA4_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqNudra4 : public OrqObject
{
    Q_OBJECT
public:
    OrqNudra4(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqNudra4(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
