#ifndef ORQOBJECT_H
#define ORQOBJECT_H

#include <QWidget>
#include <QPointer>
#include <QTimer>

#include "device/OrqParam.h"
#include "device/OrqResponse.h"

#include <QList>
#include <QMap>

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

    QByteArray identifier() const { return m_identifier; }

    // Catalogue texts of this device; empty when the catalogue has no row for it.
    QString description() const;
    QString imagePath() const;

    // Names of a device identity; each static form has a member form for this device.
    static QString orqName(quint32 orqType, quint32 orqSubType, quint32 orqRev);
    static QString subTypeName(quint32 orqType, quint32 orqSubType);
    static QString nebName(quint32 nebType, bool shortForm);
    static QString technologyName(quint32 nebType);
    static QString versionString(int revision);
    static QString fullName(quint32 orqType, quint32 orqSubType, quint32 nebType, quint32 orqRev);
    static QString nebVersionText(quint32 nebType, int nebRev);
    static QString idText(quint32 nebType, const QByteArray &identifier);
    static QString buildTitle(quint32 orqType, quint32 orqSubType, int orqRev, quint32 nebType,
                              int nebRev, const QByteArray &identifier);
    QString orqName() const;
    QString nebName(bool shortForm) const;
    QString nebBleName(bool shortForm) const;
    QString technologyName() const;
    QString fullName() const;
    QString orqVersion() const;
    QString nebVersion() const;
    QString nebBleVersion() const;
    QString idText() const;

    // Parameter dictionary of the model.
    void defineParam(quint8 id, const QString &name, const QString &errorText, bool isBuf);
    void clearParamDefinitions();
    bool isParamDefined(quint8 id) const { return m_paramNames.contains(id); }
    QString paramName(quint8 id) const { return m_paramNames.value(id); }
    QString paramErrorText(quint8 id) const { return m_paramErrors.value(id); }
    bool isParamBuffered(quint8 id) const { return m_paramIsBuf.value(id, false); }
    const QMap<quint8, QString> &paramNames() const { return m_paramNames; }
    int checkParams();

    // Pending parameter list.
    void clearParams() { m_params.clear(); }
    void addParam(const OrqParam &param) { m_params.append(param); }
    void addParam(quint8 id, const QByteArray &data);
    void addParam(quint8 id, quint8 value) { m_params.append(OrqParam(id, value)); }
    void addParam(quint8 id, quint16 value) { m_params.append(OrqParam(id, value)); }
    void addParam(quint8 id, quint32 value) { m_params.append(OrqParam(id, value)); }
    void addParam(quint8 id, const char *bytes, quint8 length);
    void addParams(const QList<OrqParam> &params) { m_params.append(params); }
    QList<OrqParam> &params() { return m_params; }
    const QList<OrqParam> &params() const { return m_params; }

    // Sends the pending list with command 5; the answer data without its prefix,
    // empty on failure.
    QByteArray exchange(QByteArray *sentIds, quint32 timeoutMs, bool showErrors = true,
                        bool dropLinkOnTimeout = false);
    void showDeviceError(quint8 code);

    // Device operations of the menus and the page frame; until they are built they
    // do nothing and report failure.
    int apply();
    void restoreDefaults();
    int reload();

    // Page operations, overridden by each device page.
    virtual void setValues(QList<OrqParam> &params);
    virtual void getValues();
    virtual void prepareUpdate();

    // Frame layer.
    int sendCommand(quint8 command, const QByteArray &payload);
    int sendCommand(quint8 command, const char *payload, quint32 length);
    int receiveRaw(quint8 *status, char *buffer, quint32 maxLength, quint32 timeoutMs,
                   bool dropLinkOnTimeout);
    OrqResponse receive(quint32 timeoutMs, bool dropLinkOnTimeout);
    bool isLinkOk() const;
    bool isOffline() const { return m_comm == nullptr; }

signals:
    void cfgApplyToDeviceStart();
    void cfgApplyToDeviceEnd();
    void cfgLoadFromDevice();

public slots:
    virtual void updateValues();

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
    QList<OrqParam> m_params;
    QMap<quint8, QString> m_paramNames;
    QMap<quint8, QString> m_paramErrors;
    QMap<quint8, bool> m_paramIsBuf;
    QString m_title;
    bool m_ownsComm = true;
};

#endif
