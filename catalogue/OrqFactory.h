#ifndef ORQFACTORY_H
#define ORQFACTORY_H

#include <QString>

class OrqObject;
class QWidget;

// Page factories: each returns the page of the connected (or described) device,
// owned by the caller, or null.
OrqObject *connectUsbHid(QWidget *parent, bool *flag);
OrqObject *connectSerial(QWidget *parent, bool *flag);
OrqObject *connectBle(const QString &address, bool *flag, QWidget *parent);
OrqObject *createOfflinePage(QWidget *parent, quint32 orqType, quint32 orqSubType,
                             quint32 orqRev, quint32 nebType);

#endif
