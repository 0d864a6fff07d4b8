#ifndef ORQNIVO_H
#define ORQNIVO_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqNivo : public OrqObject
{
    Q_OBJECT
public:
    OrqNivo(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqNivo(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
