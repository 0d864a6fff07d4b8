#ifndef ORQRAILMODV2_H
#define ORQRAILMODV2_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqRailModV2 : public OrqObject
{
    Q_OBJECT
public:
    OrqRailModV2(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqRailModV2(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
