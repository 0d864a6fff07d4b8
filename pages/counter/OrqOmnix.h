#ifndef ORQOMNIX_H
#define ORQOMNIX_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqOmnix : public OrqObject
{
    Q_OBJECT
public:
    OrqOmnix(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqOmnix(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
