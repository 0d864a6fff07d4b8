/*
 * Answers the command protocol from an in-memory parameter store, so that a test can read, write
 * and refuse parameters without hardware. The constructor registers one handler per command;
 * command 5 goes to onParamRequest(), which tries a script first, then the hook, and only then
 * decodes the request into a system sub-command or a list of writes. System handlers return a
 * SysAnswer, which refusal() or acceptedAnswer() turns into frames. The handlers read the members
 * when they run, so a setter called later takes effect with the next request.
 */
#include "support/EmulatedDevice.h"

#include "link/Comm.h"

#include <QDateTime>

#include "device/OrqFrame.h"

static QByteArray le16(int v)
{
    QByteArray b;
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
    return b;
}

// Low half first, so 0x12345678 goes out as 78 56 34 12.
static QByteArray le32(quint32 v)
{
    return le16(int(v & 0xFFFF)) + le16(int(v >> 16));
}

EmulatedDevice::EmulatedDevice(quint8 linkType, QObject *parent)
    : DeviceEmulator(linkType, parent)
{
    setIdentity(8, 0x105, 5, 0x210, QByteArray::fromHex("0102030405060708"));
    setBufferSize(128);
    // Command 6 calls the responder without testing it, so it must hold a function; an empty
    // std::function would throw.
    m_uartResponder = [](const QByteArray &bytes) { return bytes; };

    setHandler(5, [this](const Request &r) { return onParamRequest(r); });
    setHandler(3, [this](const Request &) { return QList<Frame>{{1, m_bufferAnswer}}; });
    setHandler(6, [this](const Request &r) {
        // Status 255 marks a command that is not acknowledged. Nothing is logged or queued in that
        // case.
        if (!m_uartAvailable)
            return QList<Frame>{{255, QByteArray()}};
        if (!r.payload.isEmpty()) {
            m_uartSent.append(r.payload);
            m_uartRx.append(m_uartResponder(r.payload));
        }
        return QList<Frame>{{1, QByteArray()}};
    });
    setHandler(7, [this](const Request &) {
        if (!m_uartAvailable)
            return QList<Frame>{{255, QByteArray()}};
        // Copied and then cleared, so each byte is handed out once, even if a fault then loses the
        // answer.
        const QByteArray bytes = m_uartRx;
        m_uartRx.clear();
        return QList<Frame>{{1, bytes}};
    });
    setHandler(8, [this](const Request &r) {
        if (!r.payload.isEmpty()) {
            m_bootloaderRequests.append(r.payload);
            return QList<Frame>{{1, QByteArray()}};
        }
        return QList<Frame>{{1, m_bootloaders}};
    });

    installFieldBus();

    setSysHandler(0x01, [this](const QByteArray &) {
        ++m_restarts;
        return SysAnswer::ok();
    });
    setSysHandler(0x02, [this](const QByteArray &) { return SysAnswer::ok(m_identity); });
    setSysHandler(0x03, [this](const QByteArray &) {
        // Without a snapshot from markFactoryDefaults() the store stays as it is, yet the request
        // is accepted all the same.
        if (m_hasDefaults) {
            m_store = m_defaults;
            m_buffered = m_defaultsBuffered;
        }
        return SysAnswer::ok(m_restoreAnswer);
    });
    setSysHandler(0x04, [this](const QByteArray &args) {
        if (args.isEmpty())
            return SysAnswer::ok(encodeStore());
        const quint8 id = quint8(args[0]);
        if (!m_store.contains(id))
            return SysAnswer::refuse(3);
        OrqFrame f;
        // A buffered value is sent as a chunk starting at index 0, a plain one as it stands.
        OrqParam p = m_buffered.contains(id) ? OrqParam(id, m_store[id], 0) : OrqParam(id, m_store[id]);
        f.addParam(p);
        return SysAnswer::ok(f.data());
    });
    setSysHandler(0x07, [this](const QByteArray &) {
        return m_sysVersion < 0 ? SysAnswer::refuse(2) : SysAnswer::ok(le16(m_sysVersion));
    });
    setSysHandler(0x08, [this](const QByteArray &args) {
        if (args.isEmpty())
            return SysAnswer::ok(le32(clock()));
        if (args.size() == 2) {
            // The two bytes are a signed number, low byte first: F6 FF is -10 and sets the clock
            // back ten seconds.
            m_clockOffset += qint16(quint8(args[0]) | (quint8(args[1]) << 8));
            return SysAnswer::ok();
        }
        if (args.size() == 4) {
            quint32 v = 0;
            // From the last byte to the first, since the lowest comes first: 78 56 34 12 gives
            // 0x12345678.
            for (int i = 3; i >= 0; --i)
                v = (v << 8) | quint8(args[i]);
            setClock(v);
            return SysAnswer::ok();
        }
        return SysAnswer::refuse(5);
    });
    setSysHandler(0x33, [this](const QByteArray &) {
        return m_sub33Refused ? SysAnswer::refuse(4) : SysAnswer::ok();
    });
    // Output states of the devices with outputs: all off.
    setSysHandler(0x20, [](const QByteArray &) { return SysAnswer::ok(QByteArray(1, '\0')); });
}

// The two high bits of the type byte tell a reader which optional fields follow. Type 8 with both
// a nebBleType and a sub-type starts with C8, that is 08, 80 and 40 together. The optional fields
// stand between the fixed ones and the identifier, so their order must not change.
QByteArray EmulatedDevice::identityRecord(int orqType, int orqRev, int nebType, int nebRev,
                                          const QByteArray &identifier, int orqSubType,
                                          int nebBleType, int nebBleRev)
{
    int type = orqType;
    if (nebBleType >= 0)
        type |= 0x80;
    if (orqSubType >= 0 && orqType != 32)
        type |= 0x40;
    QByteArray r;
    r.append(char(type));
    r.append(le16(orqRev));
    r.append(char(nebType));
    r.append(le16(nebRev));
    if (nebBleType >= 0) {
        r.append(char(nebBleType));
        r.append(le16(nebBleRev));
    }
    // Type 32 gets its sub-type byte as well, though bit 6 stays clear for it.
    if (orqSubType >= 0)
        r.append(char(orqSubType));
    r.append(identifier);
    return r;
}

void EmulatedDevice::setIdentity(int orqType, int orqRev, int nebType, int nebRev,
                                 const QByteArray &identifier, int orqSubType)
{
    m_identity = identityRecord(orqType, orqRev, nebType, nebRev, identifier, orqSubType);
}

void EmulatedDevice::setBufferSize(int size)
{
    m_bufferAnswer = le16(size);
}

void EmulatedDevice::markFactoryDefaults()
{
    // Copies, so later writes to the store leave the snapshot alone.
    m_defaults = m_store;
    m_defaultsBuffered = m_buffered;
    m_hasDefaults = true;
}

void EmulatedDevice::setClock(quint32 secondsSince1970)
{
    // Only the distance from the system clock is kept, which lets the emulated clock run on by
    // itself.
    m_clockOffset = qint64(secondsSince1970) - QDateTime::currentSecsSinceEpoch();
}

quint32 EmulatedDevice::clock() const
{
    return quint32(QDateTime::currentSecsSinceEpoch() + m_clockOffset);
}

void EmulatedDevice::setLiveValue(quint8 command, const QByteArray &payload)
{
    // Replaces whatever handler the command had, the built-in ones included. The payload is
    // captured by value, so a new value needs another call.
    setHandler(command, [payload](const Request &) { return QList<Frame>{{1, payload}}; });
}

QByteArray EmulatedDevice::encodeStore() const
{
    OrqFrame frame;
    for (auto it = m_store.constBegin(); it != m_store.constEnd(); ++it) {
        if (!m_buffered.contains(it.key())) {
            OrqParam p(it.key(), it.value());
            frame.addParam(p);
            continue;
        }
        OrqParam p(it.key(), it.value(), 0);
        // The loop relies on addParam() taking the bytes it has placed out of p, and goes on until
        // p is empty or the frame refuses more. An empty buffered value still gets its one call.
        do {
            if (frame.addParam(p) == OrqFrame::Refused)
                break;
        } while (p.size() > 0);
    }
    return frame.data();
}

void EmulatedDevice::setParam(quint8 id, const QByteArray &value, bool buffered)
{
    // The value is replaced whole and the buffered mark set anew, but a refusal set with
    // refuseParam() stays in force.
    m_store[id] = value;
    if (buffered)
        m_buffered.insert(id);
    else
        m_buffered.remove(id);
}

void EmulatedDevice::removeParam(quint8 id)
{
    m_store.remove(id);
    m_buffered.remove(id);
}

void EmulatedDevice::clearParams()
{
    m_store.clear();
    m_buffered.clear();
}

void EmulatedDevice::refuseParam(quint8 id, bool refuse)
{
    if (refuse)
        m_refused.insert(id);
    else
        m_refused.remove(id);
}

void EmulatedDevice::scriptRequest(int ahead, const Script &script)
{
    // Kept under the absolute request number: after 5 requests, ahead 1 means number 6, counted
    // from 0. A second script for the same number replaces the first.
    m_scripts[m_paramRequests + ahead] = script;
}

void EmulatedDevice::setSysHandler(quint8 subCommand, SysHandler handler)
{
    m_sys[subCommand] = std::move(handler);
}

void EmulatedDevice::teachIdentity(Comm *link) const
{
    if (!link)
        return;
    QByteArray identity;
    // Built with the tag and continuation size in force now, so set both before teaching the link.
    for (const Frame &f : acceptedAnswer(m_identity))
        identity.append(encodeFrame(linkType(), f.status, f.payload));
    link->pairing().identified(encodeFrame(linkType(), 1, m_bufferAnswer), identity);
}

void EmulatedDevice::teachIdentityOf(const DeviceEmulator *device, Comm *link)
{
    // The cast gives null for a null pointer or a plain DeviceEmulator, and the link is then left
    // as it is.
    if (const auto *known = qobject_cast<const EmulatedDevice *>(device))
        known->teachIdentity(link);
}

QList<DeviceEmulator::Frame> EmulatedDevice::acceptedAnswer(const QByteArray &data) const
{
    QByteArray prefix(1, '\x06');
    if (m_tag >= 0) {
        prefix = QByteArray(1, '\x07');
        prefix.append(char(m_tag));
    }
    QList<Frame> frames;
    // Empty data must take this path: the loop below would make no frame for it at all.
    if (m_continuation <= 0 || data.size() <= m_continuation) {
        frames.append({1, prefix + data});
        return frames;
    }
    // 45 bytes at size 20 give frames of 20, 20 and 5 data bytes with status 2, 2 and 1. The
    // prefix comes on top of that size. Data of exactly 40 bytes ends with the second frame,
    // without an empty third.
    for (int i = 0; i < data.size(); i += m_continuation) {
        const bool last = i + m_continuation >= data.size();
        frames.append({quint8(last ? 1 : 2), prefix + data.mid(i, m_continuation)});
    }
    return frames;
}

static QList<DeviceEmulator::Frame> refusal(quint8 code)
{
    QByteArray p(1, '\x08');
    p.append(char(code));
    return {{1, p}};
}

// Returns false for a refused entry and leaves the store untouched then. An id has to be put there
// with setParam() first; a write does not create it.
bool EmulatedDevice::store(const OrqParam &entry)
{
    const quint8 id = entry.param();
    if (m_refused.contains(id) || !m_store.contains(id))
        return false;
    if (!m_buffered.contains(id)) {
        m_store[id] = entry.data();
        return true;
    }
    if (entry.size() < 1)
        return false;
    const int offset = quint8(entry.data()[0]);
    const QByteArray bytes = entry.data().mid(1);
    QByteArray &value = m_store[id];
    // A value of 4 bytes written at index 6 with 2 bytes grows to 8, bytes 4 and 5 being zero. A
    // write inside the value keeps the bytes around it and never shortens it.
    if (value.size() < offset + bytes.size())
        value.append(QByteArray(offset + bytes.size() - value.size(), '\0'));
    value.replace(offset, bytes.size(), bytes);
    return true;
}

QList<DeviceEmulator::Frame> EmulatedDevice::onParamRequest(const Request &request)
{
    // Counted before anything is checked, so malformed, scripted and hooked requests advance the
    // number too.
    const int number = m_paramRequests++;
    const auto script = m_scripts.constFind(number);
    if (script != m_scripts.constEnd()) {
        // Copied, because removing the entry invalidates the iterator. Removal makes the script
        // answer once.
        const Script s = *script;
        m_scripts.remove(number);
        switch (s.kind) {
        case Script::Silent: return {};
        case Script::DeviceError: return refusal(s.code);
        case Script::NotAcknowledged: return {{255, QByteArray()}};
        case Script::Frames: return s.frames;
        }
    }
    QList<Frame> hooked;
    // When the hook returns false, what it put into the list is discarded and the request is
    // handled as usual.
    if (m_hook && m_hook(number, request, &hooked))
        return hooked;

    OrqFrame frame;
    QList<OrqParam> entries;
    if (frame.setFrame(request.payload) <= 0 || frame.toParams(&entries) <= 0)
        return refusal(1);

    // Only the first entry decides. After a system sub-command, further entries of the request are
    // ignored.
    if (entries.first().param() == 1) {
        const QByteArray data = entries.first().data();
        // Logged before the checks, so empty and unregistered sub-commands show up in
        // sysRequests() too.
        m_sysRequests.append(data);
        if (data.isEmpty())
            return refusal(2);
        const auto handler = m_sys.constFind(quint8(data[0]));
        if (handler == m_sys.constEnd())
            return refusal(2);
        const SysAnswer answer = (*handler)(data.mid(1));
        if (answer.silent)
            return {};
        if (answer.error)
            return refusal(answer.error);
        return acceptedAnswer(answer.data);
    }

    // One bit per entry, rounded up to whole bytes: 10 entries need 2 bytes, and a refusal of
    // entry 9 sets bit 1 of the second.
    QByteArray bitmap((entries.size() + 7) / 8, '\0');
    for (int k = 0; k < entries.size(); ++k) {
        // Only the logged copy is converted; store() needs the entry as it came, with the index as
        // its first data byte. Refused writes are logged as well.
        OrqParam written = entries[k];
        if (m_buffered.contains(written.param()))
            written.toBuf();
        m_writes.append(written);
        if (!store(entries[k]))
            bitmap[k / 8] = char(quint8(bitmap[k / 8]) | (1 << (k % 8)));
    }
    return acceptedAnswer(bitmap);
}

// The serial line of a Modbus gateway: what command 10 sends goes to the responder,
// its answer waits for command 11.
void EmulatedDevice::installFieldBus()
{
    setHandler(10, [this](const Request &r) {
        m_fieldBusSent.append(r.payload);
        // Unlike the UART responder, this one may be unset; the request is then logged and
        // acknowledged, and command 11 finds nothing new.
        if (m_fieldBusResponder && !r.payload.isEmpty())
            m_fieldBusRx.append(m_fieldBusResponder(r.payload));
        return QList<Frame>{{1, QByteArray()}};
    });
    setHandler(11, [this](const Request &) {
        const QByteArray bytes = m_fieldBusRx;
        m_fieldBusRx.clear();
        return QList<Frame>{{1, bytes}};
    });
}

// ---- LoRa hub ------------------------------------------------------------------------

void EmulatedDevice::clearLogs()
{
    // Clears records only. The store, unread serial bytes and the command-5 count stay, so scripts
    // already planned still meet their request.
    clearRequests();
    m_writes.clear();
    m_sysRequests.clear();
    m_uartSent.clear();
    m_fieldBusSent.clear();
    m_bootloaderRequests.clear();
    m_hubRequests.clear();
}

void EmulatedDevice::emulateHub(ModbusBus bus, quint8 products)
{
    m_hubProducts = products;
    setSysHandler(0x11, [this](const QByteArray &) {
        return SysAnswer::ok(QByteArray(1, char(m_hubProducts)));
    });
    setSysHandler(0x10, [this, bus](const QByteArray &request) {
        m_hubRequests.append(request);
        // A missing bus and an empty reply end alike, in a refusal; the request is logged either
        // way.
        const QByteArray reply = bus ? bus(request) : QByteArray();
        return reply.isEmpty() ? SysAnswer::refuse(4) : SysAnswer::ok(reply);
    });
    setSysHandler(0x12, [this](const QByteArray &) {
        // Writes four zero bytes to each of the 12 ids and creates those not yet in the store, so
        // they can be read afterwards.
        for (quint8 id = 48; id <= 59; ++id)
            setParam(id, QByteArray(4, '\0'));
        return SysAnswer::ok();
    });
}
