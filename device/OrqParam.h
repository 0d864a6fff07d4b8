#ifndef ORQPARAM_H
#define ORQPARAM_H

#include <QByteArray>

// One numbered device parameter. Plain: its whole value travels in one frame
// entry. Buffered: one chunk of a larger value, starting at `index`.
class OrqParam
{
public:
    // Parameter 1 carries the device's one-shot actions, never a setting.
    static constexpr quint8 SystemId = 1;

    OrqParam();
    OrqParam(quint8 id, const QByteArray &data);
    OrqParam(quint8 id, const QByteArray &data, quint8 index);
    OrqParam(quint8 id, quint8 value);
    OrqParam(quint8 id, quint16 value);
    OrqParam(quint8 id, quint32 value);
    OrqParam(quint8 id, const char *bytes, quint8 length);
    OrqParam(quint8 id, const char *bytes, quint8 length, quint8 index);
    OrqParam(const OrqParam &other) = default;
    OrqParam &operator=(const OrqParam &other) = default;
    virtual ~OrqParam();

    quint8 param() const { return m_id; }
    QByteArray &data() { return m_data; }
    const QByteArray &data() const { return m_data; }
    const char *constData() const { return m_data.constData(); }
    int size() const { return m_data.size(); }
    quint8 index() const { return m_index; }
    bool isBuf() const { return m_isBuf; }

    // 0 unless plain and exactly the reader's size.
    quint8 toU8() const;
    quint16 toU16() const;
    qint16 toI16() const;
    quint32 toU32() const;

    // A plain parameter from a frame becomes buffered: its first byte is the index.
    void toBuf();
    // Removes the first n bytes of a buffered parameter and moves its index past them.
    QByteArray takeChunk(int n);

    bool operator==(const OrqParam &o) const
    {
        return m_id == o.m_id && m_data == o.m_data && m_index == o.m_index && m_isBuf == o.m_isBuf;
    }
    bool operator!=(const OrqParam &o) const { return !(*this == o); }

private:
    quint8 m_id = 0;
    QByteArray m_data;
    quint8 m_index = 0;
    bool m_isBuf = false;
};

#endif
