#ifndef ORQNUDRA1_H
#define ORQNUDRA1_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqNudra1 : public OrqObject
{
    Q_OBJECT
public:
    OrqNudra1(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqNudra1(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
