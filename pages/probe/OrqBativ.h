#ifndef ORQBATIV_H
#define ORQBATIV_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqBativ : public OrqObject
{
    Q_OBJECT
public:
    OrqBativ(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqBativ(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
