#ifndef ORQOBJECT_H
#define ORQOBJECT_H

#include <QWidget>
#include <QPointer>
#include <QTimer>

#include "device/OrqResponse.h"

class Comm;
class QStatusBar;

// Model of one device and root widget of its page. Holds the identity, the link
// and every device operation.
class OrqObject : public QWidget
{
    Q_OBJECT
public:
    // Offline page for a known identity: no link.
    OrqObject(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
              QWidget *parent = nullptr);
    // Link with the identity known already: no device exchange, no title.
    OrqObject(Comm *comm, quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
              quint32 nebRev, quint32 nebBleType, quint32 nebBleRev, QWidget *parent = nullptr);
    // Live object: identifies the device behind the link.
    OrqObject(Comm *comm, QWidget *parent, bool showErrors);
    ~OrqObject() override;

    void setOwnsComm(bool owns) { m_ownsComm = owns; }
    bool ownsComm() const { return m_ownsComm; }

    int orqType() const { return m_orqType; }
    int orqSubType() const { return m_orqSubType; }
    int orqRev() const { return m_orqRev; }
    int nebType() const { return m_nebType; }
    int nebRev() const { return m_nebRev; }
    int nebBleType() const { return m_nebBleType; }
    int nebBleRev() const { return m_nebBleRev; }
    Comm *comm() const { return m_comm; }
    QStatusBar *statusBar() const { return m_statusBar; }
    QString title() const { return m_title; }

    // Frame layer.
    int sendCommand(quint8 command, const QByteArray &payload);
    int sendCommand(quint8 command, const char *payload, quint32 length);
    int receiveRaw(quint8 *status, char *buffer, quint32 maxLength, quint32 timeoutMs,
                   bool dropLinkOnTimeout);
    OrqResponse receive(quint32 timeoutMs, bool dropLinkOnTimeout);
    bool isLinkOk() const;
    bool isOffline() const { return m_comm == nullptr; }

protected:
    int m_orqType = 0;
    int m_orqSubType = 0;
    int m_orqRev = -1;
    int m_nebType = 0;
    int m_nebRev = -1;
    int m_nebBleType = 0;
    int m_nebBleRev = -1;
    bool sub33Refused = false;
    QByteArray m_identifier;
    QStatusBar *m_statusBar = nullptr;
    int sysVersion = -1;
    Comm *m_comm = nullptr;
    int bufferSize = -1;
    QTimer m_pollTimer;
    QString m_title;
    bool m_ownsComm = true;
};

#endif
