#include "catalogue/OrqFactory.h"

#include "device/OrqObject.h"

// The link factories come with the links; until then nothing is found.
OrqObject *connectUsbHid(QWidget *, bool *flag)
{
    if (flag)
        *flag = false;
    return nullptr;
}

OrqObject *connectSerial(QWidget *, bool *flag)
{
    if (flag)
        *flag = false;
    return nullptr;
}

OrqObject *connectBle(const QString &, bool *flag, QWidget *)
{
    if (flag)
        *flag = false;
    return nullptr;
}

OrqObject *createOfflinePage(QWidget *, quint32, quint32, quint32, quint32)
{
    return nullptr;
}
