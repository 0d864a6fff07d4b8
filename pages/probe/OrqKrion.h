#ifndef ORQKRION_H
#define ORQKRION_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqKrion : public OrqObject
{
    Q_OBJECT
public:
    OrqKrion(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqKrion(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
