#ifndef ORQOBJECT_H
#define ORQOBJECT_H

#include <QWidget>
#include <QPointer>
#include <QTimer>

#include "device/DeviceExchange.h"
#include "device/EditFreeze.h"
#include "device/OrqParam.h"
#include "device/OrqResponse.h"

#include <QBitArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <functional>

class Comm;
class OrqFrame;
class QDialog;
class QFile;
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

    // Marks an operation of this page (device exchange, modal box, live poll) as under
    // way for as long as it lives. Polls skip their tick while the page is busy, so
    // only one exchange runs at a time and nobody deletes the page under it.
    class BusyGuard
    {
    public:
        explicit BusyGuard(OrqObject *page);
        ~BusyGuard();
        BusyGuard(const BusyGuard &) = delete;
        BusyGuard &operator=(const BusyGuard &) = delete;

    private:
        QPointer<OrqObject> m_page;
    };
    bool isBusy() const { return m_busy > 0; }
    // While an operation of the user replaces or writes what the page shows (Apply,
    // Reload, Default configuration), the page takes no edits: it is greyed, its controls
    // and actions take no input. When the last such operation ends, the focus goes back to
    // the control that had it. The live poll's waits are none of these.
    class EditLock
    {
    public:
        explicit EditLock(OrqObject *page);
        ~EditLock();
        EditLock(const EditLock &) = delete;
        EditLock &operator=(const EditLock &) = delete;

    private:
        EditFreeze::Hold m_hold;
    };
    // Whether the user may edit the page now: no operation of the user holds it.
    bool takesEdits() const { return !m_editFreeze->isHeld(); }
    // The word said when the user asks for something while an operation runs.
    static QString refusedWord();
    // No exchange of the page's link runs and the page is not busy.
    bool linkIdle() const;
    // A page action the user asked for may reach the device: the link is idle.
    // Otherwise it is refused and the page says so; the caller puts its control back
    // as the device holds it.
    bool admitsAction();

    int orqType() const { return m_orqType; }
    int orqSubType() const { return m_orqSubType; }
    int orqRev() const { return m_orqRev; }
    int nebType() const { return m_nebType; }
    int nebRev() const { return m_nebRev; }
    int nebBleType() const { return m_nebBleType; }
    int nebBleRev() const { return m_nebBleRev; }
    Comm *comm() const;
    QStatusBar *statusBar() const;
    QString title() const { return m_title; }

    QByteArray identifier() const { return m_identifier; }
    // The device refused system sub-command 0x33 with error 4: it can switch between
    // LoRaWAN and Sigfox.
    bool loRaSigfoxSwitchAllowed() const { return sub33Refused; }
    bool subCommand33Refused() const { return sub33Refused; }

    // What the catalogue says of this device: the factory hands it over when it makes
    // the page. Empty for a page made otherwise or a device without a row.
    struct CatalogueEntry
    {
        QString description;
        QString imagePath;
        QString defaultConfig;
    };
    void setCatalogueEntry(const CatalogueEntry &entry) { m_catalogue = entry; }
    const CatalogueEntry &catalogueEntry() const { return m_catalogue; }
    QString description() const { return m_catalogue.description; }
    QString imagePath() const { return m_catalogue.imagePath; }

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
    const QMap<quint8, bool> &bufferedParams() const { return m_paramIsBuf; }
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

    // The device took the request of the last exchange (an answer without data too).
    bool lastExchangeTaken() const { return m_lastTaken; }

    // System parameter 1: the first data byte selects a device action. Each helper
    // replaces the pending list with parameter 1 alone and returns the exchange's answer.
    QByteArray systemCommand(quint8 subCommand, const QByteArray &arguments, quint32 timeoutMs,
                             bool showErrors = true, bool dropLinkOnTimeout = false);
    QByteArray restartDevice(quint32 timeoutMs = 2000);
    QByteArray readIdentity(bool showErrors);
    QByteArray factoryDefaults();
    QByteArray readConfiguration();
    QByteArray readConfigurationEntry(quint8 id);
    QByteArray readSysVersion();
    QByteArray readClock();
    QByteArray adjustClock(qint16 seconds);
    QByteArray setClock(quint32 secondsSince1970);
    QByteArray resetCounters();
    QByteArray setOutputs(quint8 mask);
    QByteArray forwardModbus(const QByteArray &request);
    QByteArray setCounter(quint8 counter, quint32 value);
    QByteArray setCounter(quint8 counter, quint8 value);
    QByteArray calibrateCo2(quint16 target);
    QByteArray readProductCount();
    QByteArray clearDenyList();
    QByteArray pulseOutputs(quint8 mask, quint16 duration, bool positive);
    QByteArray readOutputs();
    QByteArray installModemFiles(quint8 fileMask);

    // Device operations.
    int loadFromDevice(quint32 timeoutMs);
    // How long a read of the whole configuration (Reload, and the read after a restore
    // of the factory values) waits for the device (tests shorten it).
    void setReadWait(quint32 ms) { m_readWaitMs = ms; }
    quint32 readWait() const { return m_readWaitMs; }
    QList<QPair<quint8, bool>> applyConfig(quint32 timeoutMs);
    // Whether the last applyConfig() sent parameter `id` and the device took it; not
    // when the apply() around it held some of its bytes back.
    bool lastApplyAccepted(quint8 id) const;
    // The ids the last applyConfig() could not make the device take, in sending order.
    QList<quint8> lastApplyRefused() const;
    // What the last apply() sent and the device took, as it was built when the request
    // went out: the page's new reading.
    QList<OrqParam> lastAcceptedWrite() const;
    // What the last apply() sent, as built when its request went out.
    const QList<OrqParam> &lastSent() const { return m_lastSent; }
    // The ids the last apply() held back: the page writes them but does not know what
    // its device holds there.
    QList<quint8> lastApplyUnknown() const { return m_lastUnknown; }
    // The ids of the last file, and of frames imported since, that the last apply() did
    // not send because the page does not write them.
    QList<quint8> lastApplyUnwritten() const { return m_lastUnwritten; }
    // Whether the page knows what its device holds for `id`, all of it or some bytes of a
    // buffered value: read from the device, or loaded by the user from a file or frames
    // since. A value is written only where the page knows every byte of it.
    bool knowsParam(quint8 id) const { return m_known.contains(id); }
    bool knowsDevice() const { return !m_known.isEmpty(); }
    // Whether the page knows every byte that `param` carries.
    bool knowsBytes(const OrqParam &param) const;
    bool uartCommandsAvailable();
    int orqBootloader();
    int nebBleBootloader();
    int nebBootloader();
    void startPoll(int intervalMs);

    // Radio-module terminal, and the page's parameters as radio frames. The dialogs
    // are tools above this layer: the program hands them over once at start-up, and
    // a page opens none without them.
    struct ToolDialogs
    {
        // The terminal of `page` over commands 6 and 7, a child of it, not yet shown,
        // showing first the bytes the module sent before it opened.
        std::function<QDialog *(OrqObject *page, const QByteArray &received)> terminal;
        // Shows the page's pending parameters as frames of at most `maxPayload` bytes.
        std::function<void(OrqObject *page, quint32 maxPayload)> exportFrames;
        // Asks for frames for the page; false when the user took none.
        std::function<bool(OrqObject *page, QVector<OrqFrame> *frames)> importFrames;
    };
    static void setToolDialogs(const ToolDialogs &dialogs);
    void openUartTerminal();
    void makeFrames();
    void importFrames();

    // Page operations, overridden by each device page.
    virtual void setValues(QList<OrqParam> &params);
    virtual void getValues();
    virtual void prepareUpdate();
    // Whether the page took parameter `id` of the list it showed last with its own
    // meaning; `listRev` is the revision the list was written for (a file's, the page's
    // own for frames). A page that reads a list of another layout or revision, whose ids
    // mean something else to it, says no for those ids, and a file's entry it does not
    // write is then not kept.
    virtual bool tookAsOwn(quint8 id, quint32 listRev) const;

    // Configuration file (.oqf): the page's parameters as a JSON document.
    // saveToFile: 0, or -1 when the file could not be written (an old file stays whole).
    int saveToFile(QFile *file);
    // 0 when the file holds its "main" and "orq" sections; -1 otherwise (reported).
    static int readFileHeader(QFile *file, QString *orqName, quint32 *orqType,
                              quint32 *orqSubType, quint32 *orqRev, quint32 *nebType,
                              qint32 *nebRev, QString *appName = nullptr,
                              QString *appOrga = nullptr, QString *appVersion = nullptr,
                              QString *genDate = nullptr);
    // Number of parameters loaded (at least 1); 0 when the file is for another model or
    // radio module and was not loaded; -1 when it cannot be read or is malformed.
    int loadFromFile(QFile *file, bool isDefault);
    void loadDefaultConfig();
    // whole's data with chunk's data laid over it from chunk's index on.
    static QByteArray mergeBuffered(OrqParam whole, OrqParam chunk);

    // Frame layer.
    // What one answer to the radio module's receive command (7) carries at most: the
    // bytes the module sent since the last poll.
    static constexpr int UartAnswerMax = 256;
    // The most payload one request frame carries: the whole frame fits the device's
    // buffer and one write of the link, and its length fits the 16-bit field.
    quint32 maxRequestPayload() const;
    // The requests to the device and the pairing of their answers (sendCommand, receive,
    // receiveRaw, the waits): the one way to the device for the page and its tools.
    // Never null; an offline page's has no link.
    DeviceExchange *deviceExchange() const;
    // The last exchange() could not send its request: the link could not be put back in
    // step after a lost answer, and the exchange said so when it showed errors.
    bool lastStepBackFailed() const { return m_lastStepBackFailed; }
    bool isLinkOk() const;
    bool isOffline() const { return m_comm.isNull(); }

signals:
    void cfgApplyToDeviceStart();
    void cfgApplyToDeviceEnd();
    void cfgLoadFromDevice();

public slots:
    virtual void updateValues();
    // 0 when the device took every parameter; -1 when it did not answer or refused some.
    int apply();
    void restoreDefaults();
    int reload();
    void stopPoll();

private slots:
    void onPollTick();

protected:
    // Static modal boxes of the page's operations; the page counts as busy meanwhile.
    void showCritical(const QString &title, const QString &text);
    void showWarning(const QString &title, const QString &text);
    void showStatus(const QString &text);
    // The page could not show what its device gave for `id`: it does not know what the
    // device holds there, and writes nothing for it.
    void forgetParam(quint8 id) { m_known.remove(id); }
    // The page did not take `id` of the list it is showing (a flag, a length or a value it
    // refuses): a file or frames do not make it known, and say so.
    void notTaken(quint8 id) { m_notTaken.insert(id); }
    // Taken before a list is shown on trial: what gives back, once the page shows again
    // what it showed before, what it kept beyond the values it writes (the values its
    // ranges cut). Nothing here.
    virtual std::function<void()> shownMemory();
    // What the device took of the last apply() is the page's new reading.
    void showAcceptedWrite();
    // Whether the page took the value of `id`, an entry of the list it has just shown,
    // into a parameter of its own under another id (a table of another layout, a record
    // in its other form): that entry is not one the page leaves unwritten. None here.
    virtual bool takesElsewhere(quint8 id) const;
    // An entry of a device's read as the page takes it, to be written back with that
    // length (a device that sends a record behind its chunk index). As it came here.
    virtual OrqParam asTaken(const OrqParam &read) const;

    int m_orqType = 0;
    int m_orqSubType = 0;
    int m_orqRev = -1;
    int m_nebType = 0;
    int m_nebRev = -1;
    int m_nebBleType = 0;
    int m_nebBleRev = -1;
    bool sub33Refused = false;
    QByteArray m_identifier;
    // The main window may take the status bar over and delete it.
    QPointer<QStatusBar> m_statusBar;
    int sysVersion = -1;
    QPointer<Comm> m_comm;
    int bufferSize = -1;
    QList<OrqParam> m_params;
    QMap<quint8, QString> m_paramNames;
    QMap<quint8, QString> m_paramErrors;
    QMap<quint8, bool> m_paramIsBuf;
    QPointer<QDialog> m_terminalDialog;
    bool m_terminalRunning = false;
    // Bytes of the radio module that a check of commands 6 and 7 took from the device,
    // kept for the terminal.
    QByteArray m_uartReceived;
    CatalogueEntry m_catalogue;
    QTimer m_pollTimer;
    QString m_title;
    bool m_ownsComm = true;

private:
    void identify(bool showErrors);
    void createStatusBar();
    // What the page writes now (getValues), leaving the pending list empty.
    QList<OrqParam> writtenValues();
    // Shows what a read of the device gave; a value the page would write with another
    // length is no longer known.
    void showRead();
    // Shows `loaded` on the page; when the page would write a value of it with another
    // length than the list gives, it shows again what it wrote before and the result is
    // that entry's index; -1 when the page takes the list as it stands. Entries the page
    // knows by id, took as its own and does not write are kept for a save: a file's (with
    // its `keys`), or frames' (none). `listRev`: the revision the list was written for.
    // The ids of `loaded` the page did not take go to `notTakenIds`.
    int showWithLengths(const QList<OrqParam> &loaded, const QStringList &keys, quint32 listRev,
                        QSet<quint8> *notTakenIds);
    // What a file or frames bring that the page took: the others are said, and the
    // status tells the load is not complete.
    QList<OrqParam> takenOnly(const QList<OrqParam> &loaded, const QSet<quint8> &notTakenIds,
                              const QString &title, const QString &text);
    QSet<quint8> m_notTaken;
    // Entries of the last file, and of frames imported since, that the page knows but
    // does not write, until the next read of the device: a save keeps them.
    QMap<quint8, OrqParam> m_unwrittenLoaded;
    // Ids of the last file, and of frames imported since, until the next read of the
    // device: an apply says which of them it does not write.
    QSet<quint8> m_loadedIds;
    // Those of them the page took under ids of its own when it showed them.
    QSet<quint8> m_loadedElsewhere;
    // Keeps the ids of the list the user just loaded; a file's replace the earlier ones.
    void noteLoaded(const QList<OrqParam> &loaded, bool replace);
    int bootloaderKind(quint8 target);
    // What a read, a file or frames told the page, byte by byte: a chunk of a buffered
    // value makes known its own bytes only. A failed read tells it nothing.
    void knowParams(const QList<OrqParam> &params);
    // A write that would send nothing the page knows: refused, and said so.
    void refuseApply();
    // Says which parameters the last apply held back, and which of the user's file or
    // frames it does not write.
    void reportUnknown();
    // The parameters the last apply held back, listed.
    QString heldBackText() const;
    // A parameter as the apply boxes list it: its name and id, without the closing ")".
    QString listedParam(quint8 id) const;
    // The parameters, one a line, as the boxes list them.
    QString listedParams(const QList<quint8> &ids) const;
    // Takes out of the pending list every value of which a page on a device does not know
    // every byte; the ids taken out, in order.
    QList<quint8> dropUnknownParams();

    // What the last exchange could not send, and what each of its frames carried.
    struct FrameTally
    {
        int entries = 0;
        int answerBytes = 0;
    };
    QList<quint8> m_unsentIds;
    // Ids of the last applyConfig(), each with whether the device refused it.
    QList<QPair<quint8, bool>> m_lastApply;
    // What the page knows of each value: all of it (a plain value, or a buffered one from
    // its first byte), or the bytes that chunks further in gave of a buffered one.
    struct KnownBytes
    {
        bool whole = false;
        QBitArray bytes;
    };
    QMap<quint8, KnownBytes> m_known;
    quint32 m_readWaitMs = 2000;
    QList<quint8> m_lastUnknown;
    // The list the last apply() sent.
    QList<OrqParam> m_lastSent;
    QList<quint8> m_lastUnwritten;
    // The running apply() holds parameters back: its write is not a success.
    bool m_holdingBack = false;
    // getValues runs as a trial: boxes of the page's own checks stay unshown.
    bool m_trialWrite = false;
    QList<FrameTally> m_frameTally;
    int m_busy = 0;
    // The page greyed and shielded while an EditLock holds it.
    EditFreeze *m_editFreeze = new EditFreeze(this);
    bool m_exchanging = false;
    bool m_lastTaken = false;
    // Requests to the device and the pairing of their answers.
    QPointer<DeviceExchange> m_exchange;
    // The frames of the last answer exchange() took, as they came.
    QByteArray m_lastAnswerFrames;
    bool m_lastStepBackFailed = false;
};

#endif
