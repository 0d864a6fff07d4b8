#ifndef ORQAGREL_H
#define ORQAGREL_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqAgrel : public OrqObject
{
    Q_OBJECT
public:
    OrqAgrel(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqAgrel(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
