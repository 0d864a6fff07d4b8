#ifndef ORQHOPR_H
#define ORQHOPR_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqHopr : public OrqObject
{
    Q_OBJECT
public:
    OrqHopr(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqHopr(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
