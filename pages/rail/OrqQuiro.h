#ifndef ORQQUIRO_H
#define ORQQUIRO_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqQuiro : public OrqObject
{
    Q_OBJECT
public:
    OrqQuiro(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqQuiro(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
