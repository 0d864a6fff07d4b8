#ifndef ORQRAILMOD_H
#define ORQRAILMOD_H

#include "device/OrqObject.h"

// Device page; until its settings form exists it shows the device identity only.
class OrqRailMod : public OrqObject
{
    Q_OBJECT
public:
    OrqRailMod(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
        QWidget *parent = nullptr);
    OrqRailMod(Comm *comm, QWidget *parent = nullptr);

private:
    void init();
};

#endif
