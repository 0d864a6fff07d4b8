#ifndef ORQBARYX_H
#define ORQBARYX_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqBaryx : public OrqObject
{
    Q_OBJECT
public:
    OrqBaryx(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqBaryx(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
