#ifndef ORQGREX_H
#define ORQGREX_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqGREX : public OrqObject
{
    Q_OBJECT
public:
    OrqGREX(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqGREX(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
