#ifndef ORQVIZO_H
#define ORQVIZO_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqVIZO : public OrqObject
{
    Q_OBJECT
public:
    OrqVIZO(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqVIZO(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
