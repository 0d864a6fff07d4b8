#ifndef EMULATEDDEVICE_H
#define EMULATEDDEVICE_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <functional>

#include "device/OrqParam.h"
#include "support/DeviceEmulator.h"

// A device of the current generation behind the DeviceEmulator: a parameter store
// written and read through command 5 with our own frame encoding, system
// sub-commands of parameter 1, refusals and scripted answers.
//
//   EmulatedDevice dev;                     // link type 'u'
//   dev.setParam(3, QByteArray("\x05", 1)); // plain parameter
//   dev.setParam(13, bytes, true);          // buffered parameter (written by chunks)
//   auto *comm = new EmulatorComm(&dev);    // in-process link; comm->open()
//
// Command 5 (parameter exchange)
//   - A request is decoded with OrqFrame. A malformed one is refused with [8, 1].
//   - Parameter 1 carries a system sub-command (its first data byte): the handler
//     registered with setSysHandler() answers; an unregistered sub-command is
//     refused with [8, 2].
//   - Other entries are writes. Each entry gets one bit of the answer bitmap
//     (LSB first, bit set = refused). An entry is refused when its id is not in the
//     store, was marked with refuseParam(), or is a buffered id without index byte.
//     Buffered ids take [index][bytes] and write the bytes at that offset (a gap is
//     filled with zeros); plain ids replace the value.
//   - Answers start with 6, or 7 and the tag of setAnswerTag(); the tag is repeated
//     in every continuation. setContinuationSize(n) cuts the answer data into
//     frames of n bytes, every one but the last with status 2.
//   - scriptRequest() rewrites the answer of one coming command-5 request
//     (silence, [8, code], status 255 or any frames); setParamHook() sees every one.
//
// System sub-commands answered out of the box (replace any with setSysHandler()):
//   01 restart (counted), 02 identity record (setIdentity), 03 factory defaults
//   (restores what markFactoryDefaults() saved, answers setRestoreAnswer(), 00 by
//   default), 04 read configuration (the whole store as one frame, buffered values
//   as chunks with their index; 04 id: that entry alone), 07 the 16-bit value of
//   setSysVersion() (refused with code 2 when -1), 08 clock (no argument: read;
//   2 bytes: adjust by signed seconds; 4 bytes: set), 33 probe (refused with code 4
//   when setSub33Refused(true), else accepted), 20 output states (one byte, 00).
//
// Other commands:
//   3  buffer size (setBufferSize(), or any payload with setBufferSizeAnswer())
//   6  bytes for the radio-module UART: queued, the responder's reply (an echo by
//      default) becomes readable by command 7; no payload is the availability test
//   7  the UART bytes received so far (status 1; uartFromModule() adds some); with
//      setUartAvailable(false) commands 6 and 7 answer status 255
//   10 bytes for a Modbus gateway's serial line (logged in fieldBusSent()); the
//      field-bus responder's answer (none by default) becomes readable by command 11
//   11 the serial-line bytes received so far (status 1)
//   8  no payload: the bootloader descriptors of setBootloaders(); with a payload:
//      restart into that bootloader (logged in bootloaderRequests())
//   20..34 and any other: setLiveValue() answers with status 1
//
// Everything DeviceEmulator offers (faults, raw handlers per command, dropLink,
// the request log) works as well.
class Comm;

class EmulatedDevice : public DeviceEmulator
{
    Q_OBJECT
public:
    // Answer of a system sub-command: data after the prefix, or a device error code.
    struct SysAnswer
    {
        quint8 error = 0;   // non-zero: refuse with [8, error]
        bool silent = false; // answer nothing at all
        QByteArray data;

        static SysAnswer ok(const QByteArray &data = QByteArray()) { return {0, false, data}; }
        static SysAnswer refuse(quint8 code) { return {code, false, QByteArray()}; }
        static SysAnswer none() { return {0, true, QByteArray()}; }
    };
    using SysHandler = std::function<SysAnswer(const QByteArray &arguments)>;

    // One scripted answer to a coming command-5 request.
    struct Script
    {
        enum Kind { Silent, DeviceError, NotAcknowledged, Frames };
        Kind kind = Silent;
        quint8 code = 0;
        QList<Frame> frames;
    };
    // Return true (and fill frames) to answer a command-5 request yourself.
    using ParamHook = std::function<bool(int number, const Request &, QList<Frame> *frames)>;

    explicit EmulatedDevice(quint8 linkType = 'u', QObject *parent = nullptr);

    // ---- Parameter store ----
    void setParam(quint8 id, const QByteArray &value, bool buffered = false);
    QByteArray param(quint8 id) const { return m_store.value(id); }
    bool hasParam(quint8 id) const { return m_store.contains(id); }
    bool isBuffered(quint8 id) const { return m_buffered.contains(id); }
    void removeParam(quint8 id);
    void clearParams();
    QList<quint8> paramIds() const { return m_store.keys(); }
    // Every write entry received, in order (buffered ones with their index).
    const QList<OrqParam> &writes() const { return m_writes; }
    void clearWrites() { m_writes.clear(); }
    // Forgets every record of what came (requests, writes, UART, field bus, hub), so that
    // a long run keeps no memory of its own.
    void clearLogs();

    // ---- Refusals and scripted answers ----
    void refuseParam(quint8 id, bool refuse = true);
    // `ahead` 0 is the next command-5 request, 1 the one after, ...
    void scriptRequest(int ahead, const Script &script);
    void silenceRequest(int ahead) { scriptRequest(ahead, {Script::Silent, 0, {}}); }
    void refuseRequest(int ahead, quint8 code) { scriptRequest(ahead, {Script::DeviceError, code, {}}); }
    void notAcknowledgeRequest(int ahead) { scriptRequest(ahead, {Script::NotAcknowledged, 0, {}}); }
    void answerRequest(int ahead, const QList<Frame> &frames) { scriptRequest(ahead, {Script::Frames, 0, frames}); }
    void setParamHook(ParamHook hook) { m_hook = std::move(hook); }
    // Command-5 requests received so far.
    int paramRequestCount() const { return m_paramRequests; }

    // ---- Answer form ----
    void setAnswerTag(int tag) { m_tag = tag; } // -1: prefix 6
    void setContinuationSize(int bytes) { m_continuation = bytes; } // <= 0: one frame

    // ---- System sub-commands ----
    void setSysHandler(quint8 subCommand, SysHandler handler);
    void removeSysHandler(quint8 subCommand) { m_sys.remove(subCommand); }
    // Data of every parameter 1 received (sub-command and arguments), in order.
    const QList<QByteArray> &sysRequests() const { return m_sysRequests; }

    // The frames of an accepted answer carrying `data`, as the device sends them.
    QList<Frame> acceptedAnswer(const QByteArray &data) const;

    // ---- Identity ----
    // Default: orqType 8, revision 0x105, nebType 5, nebRev 0x210, identifier 01..08.
    void setIdentity(const QByteArray &record) { m_identity = record; }
    void setIdentity(int orqType, int orqRev, int nebType, int nebRev,
                     const QByteArray &identifier, int orqSubType = -1);
    QByteArray identity() const { return m_identity; }
    // A record: fixed fields, the extended fields when nebBleType >= 0 (bit 7 of the
    // type set), the sub-type when >= 0 (bit 6 set unless the type is 32), the identifier.
    static QByteArray identityRecord(int orqType, int orqRev, int nebType, int nebRev,
                                     const QByteArray &identifier, int orqSubType = -1,
                                     int nebBleType = -1, int nebBleRev = 0);
    // Tells `link` what this device answers to the buffer size and identity questions,
    // as the page that identified it would: a page made with the identity known puts its
    // link back in step with them after a lost answer.
    void teachIdentity(Comm *link) const;
    // teachIdentity when `device` is an EmulatedDevice.
    static void teachIdentityOf(const DeviceEmulator *device, Comm *link);
    void setBufferSize(int size); // default 128
    void setBufferSizeAnswer(const QByteArray &payload) { m_bufferAnswer = payload; }
    void setSysVersion(int version) { m_sysVersion = version; } // default 0x120
    void setSub33Refused(bool refused) { m_sub33Refused = refused; }

    // ---- Factory defaults and restart ----
    void markFactoryDefaults();
    void setRestoreAnswer(const QByteArray &data) { m_restoreAnswer = data; }
    int restartCount() const { return m_restarts; }

    // ---- Clock: seconds since 1970, running with the system clock ----
    void setClock(quint32 secondsSince1970);
    quint32 clock() const;

    // ---- Radio-module UART (commands 6 and 7) ----
    void setUartAvailable(bool available) { m_uartAvailable = available; }
    void setUartResponder(std::function<QByteArray(const QByteArray &)> responder)
    {
        m_uartResponder = std::move(responder);
    }
    const QList<QByteArray> &uartSent() const { return m_uartSent; }
    // Bytes the module sent on its own; the next command 7 returns them.
    void uartFromModule(const QByteArray &bytes) { m_uartRx.append(bytes); }

    // ---- Serial line of a Modbus gateway (commands 10 and 11) ----
    void setFieldBusResponder(std::function<QByteArray(const QByteArray &)> responder)
    {
        m_fieldBusResponder = std::move(responder);
    }
    const QList<QByteArray> &fieldBusSent() const { return m_fieldBusSent; }

    // ---- Bootloaders (command 8) ----
    void setBootloaders(const QByteArray &descriptors) { m_bootloaders = descriptors; }
    const QList<QByteArray> &bootloaderRequests() const { return m_bootloaderRequests; }

    // ---- Live values ----
    void setLiveValue(quint8 command, const QByteArray &payload);

    // ---- LoRa hub (system sub-commands 0x10, 0x11, 0x12) ----
    // emulateHub() installs them: 0x11 answers the number of products, 0x10 hands the
    // Modbus RTU request that follows to `bus` and answers with its reply (refused with
    // code 4 when the bus gives none), 0x12 empties the deny list (parameters 48 to 59
    // in the store). The deny list is read with sub-command 04 id, as any parameter.
    using ModbusBus = std::function<QByteArray(const QByteArray &request)>;
    void emulateHub(ModbusBus bus, quint8 products = 0);
    void setHubProducts(quint8 count) { m_hubProducts = count; }
    // Modbus requests the hub forwarded, in order.
    const QList<QByteArray> &hubRequests() const { return m_hubRequests; }

    // The whole store encoded as the answer to sub-command 4.
    QByteArray encodeStore() const;

private:
    QList<Frame> onParamRequest(const Request &request);
    bool store(const OrqParam &entry);

    QMap<quint8, QByteArray> m_store;
    QSet<quint8> m_buffered;
    QSet<quint8> m_refused;
    QList<OrqParam> m_writes;
    QMap<int, Script> m_scripts;
    ParamHook m_hook;
    int m_paramRequests = 0;
    int m_tag = -1;
    int m_continuation = 0;
    QMap<quint8, SysHandler> m_sys;
    QList<QByteArray> m_sysRequests;

    QByteArray m_identity;
    QByteArray m_bufferAnswer;
    int m_sysVersion = 0x120;
    bool m_sub33Refused = false;
    QMap<quint8, QByteArray> m_defaults;
    QSet<quint8> m_defaultsBuffered;
    bool m_hasDefaults = false;
    QByteArray m_restoreAnswer = QByteArray(1, '\0');
    int m_restarts = 0;
    qint64 m_clockOffset = 0;
    bool m_uartAvailable = true;
    std::function<QByteArray(const QByteArray &)> m_uartResponder;
    QList<QByteArray> m_uartSent;
    QByteArray m_uartRx;
    void installFieldBus();
    std::function<QByteArray(const QByteArray &)> m_fieldBusResponder;
    QList<QByteArray> m_fieldBusSent;
    QByteArray m_fieldBusRx;
    QByteArray m_bootloaders;
    QList<QByteArray> m_bootloaderRequests;
    quint8 m_hubProducts = 0;
    QList<QByteArray> m_hubRequests;
};

#endif
