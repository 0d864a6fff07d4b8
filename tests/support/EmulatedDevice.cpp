#include "support/EmulatedDevice.h"

#include "device/OrqFrame.h"

EmulatedDevice::EmulatedDevice(quint8 linkType, QObject *parent)
    : DeviceEmulator(linkType, parent)
{
    setHandler(5, [this](const Request &r) { return onParamRequest(r); });
}

void EmulatedDevice::setParam(quint8 id, const QByteArray &value, bool buffered)
{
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
    m_scripts[m_paramRequests + ahead] = script;
}

void EmulatedDevice::setSysHandler(quint8 subCommand, SysHandler handler)
{
    m_sys[subCommand] = std::move(handler);
}

QList<DeviceEmulator::Frame> EmulatedDevice::acceptedAnswer(const QByteArray &data) const
{
    QByteArray prefix(1, '\x06');
    if (m_tag >= 0) {
        prefix = QByteArray(1, '\x07');
        prefix.append(char(m_tag));
    }
    QList<Frame> frames;
    if (m_continuation <= 0 || data.size() <= m_continuation) {
        frames.append({1, prefix + data});
        return frames;
    }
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
    if (value.size() < offset + bytes.size())
        value.append(QByteArray(offset + bytes.size() - value.size(), '\0'));
    value.replace(offset, bytes.size(), bytes);
    return true;
}

QList<DeviceEmulator::Frame> EmulatedDevice::onParamRequest(const Request &request)
{
    const int number = m_paramRequests++;
    const auto script = m_scripts.constFind(number);
    if (script != m_scripts.constEnd()) {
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
    if (m_hook && m_hook(number, request, &hooked))
        return hooked;

    OrqFrame frame;
    QList<OrqParam> entries;
    if (frame.setFrame(request.payload) <= 0 || frame.toParams(&entries) <= 0)
        return refusal(1);

    if (entries.first().param() == 1) {
        const QByteArray data = entries.first().data();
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

    QByteArray bitmap((entries.size() + 7) / 8, '\0');
    for (int k = 0; k < entries.size(); ++k) {
        OrqParam written = entries[k];
        if (m_buffered.contains(written.param()))
            written.toBuf();
        m_writes.append(written);
        if (!store(entries[k]))
            bitmap[k / 8] = char(quint8(bitmap[k / 8]) | (1 << (k % 8)));
    }
    return acceptedAnswer(bitmap);
}
