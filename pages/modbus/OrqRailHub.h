#ifndef ORQRAILHUB_H
#define ORQRAILHUB_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqRailHub : public OrqObject
{
    Q_OBJECT
public:
    OrqRailHub(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqRailHub(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
