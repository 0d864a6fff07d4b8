/*
 * Stores a device parameter's value as raw bytes, integers low byte first, and decodes it again. A
 * reader's 0 may be a stored zero or a mismatch of size or kind. toBuf must come before takeChunk
 * on a plain parameter, since takeChunk consumes only buffered data.
 */
#include "device/OrqParam.h"

OrqParam::OrqParam() = default;

OrqParam::OrqParam(quint8 id, const QByteArray &data) : m_id(id), m_data(data) {}

OrqParam::OrqParam(quint8 id, const QByteArray &data, quint8 index)
    : m_id(id), m_data(data), m_index(index), m_isBuf(true)
{
}

OrqParam::OrqParam(quint8 id, quint8 value) : m_id(id), m_data(1, char(value)) {}

OrqParam::OrqParam(quint8 id, quint16 value) : m_id(id)
{
    m_data.append(char(value & 0xFF));
    m_data.append(char(value >> 8));
}

OrqParam::OrqParam(quint8 id, quint32 value) : m_id(id)
{
    for (int i = 0; i < 4; ++i)
        m_data.append(char((value >> (8 * i)) & 0xFF));
}

OrqParam::OrqParam(quint8 id, const char *bytes, quint8 length)
    : m_id(id), m_data(bytes, length)
{
}

OrqParam::OrqParam(quint8 id, const char *bytes, quint8 length, quint8 index)
    : m_id(id), m_data(bytes, length), m_index(index), m_isBuf(true)
{
}

OrqParam::~OrqParam() = default;

quint8 OrqParam::toU8() const
{
    return (!m_isBuf && m_data.size() == 1) ? quint8(m_data[0]) : 0;
}

quint16 OrqParam::toU16() const
{
    if (m_isBuf || m_data.size() != 2)
        return 0;
    // Without the quint8 casts, a byte from 0x80 up could sign-extend where char is signed and
    // spoil the high byte.
    return quint16(quint8(m_data[0]) | (quint8(m_data[1]) << 8));
}

qint16 OrqParam::toI16() const
{
    return qint16(toU16());
}

quint32 OrqParam::toU32() const
{
    if (m_isBuf || m_data.size() != 4)
        return 0;
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(m_data[i]);
    return v;
}

void OrqParam::toBuf()
{
    // A second call would strip a data byte as if it were the index.
    if (m_isBuf)
        return;
    m_isBuf = true;
    if (m_data.isEmpty()) {
        m_index = 0;
        return;
    }
    m_index = quint8(m_data[0]);
    m_data.remove(0, 1);
}

QByteArray OrqParam::takeChunk(int n)
{
    // Asking for more than is left takes nothing, not a shorter chunk.
    if (!m_isBuf || n < 0 || m_data.size() < n)
        return QByteArray();
    const QByteArray chunk = m_data.left(n);
    m_data.remove(0, n);
    // Wraps modulo 256: index 250 after 10 bytes becomes 4.
    m_index = quint8(m_index + n);
    return chunk;
}
