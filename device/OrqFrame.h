#ifndef ORQFRAME_H
#define ORQFRAME_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include "device/OrqParam.h"

// Compact encoding of a parameter list within a byte budget. Each entry is a
// header (class in bits 7-6, id in bits 5-0), a length byte for the long form,
// then the data; a chunk of a buffered value carries its offset as first data byte.
class OrqFrame
{
public:
    static constexpr quint32 NoBudget = 0xFFFFFFFFu;
    // addParam: the parameter cannot be carried by any frame (id, length or offset).
    static constexpr int Refused = -1;
    static constexpr int MaxEntryData = 255;
    static constexpr int MaxChunk = 254;
    static constexpr int MaxId = 63;

    explicit OrqFrame(quint32 maxSize = NoBudget);
    virtual ~OrqFrame();

    void clear() { m_data.clear(); }
    const QByteArray &data() const { return m_data; }
    int size() const { return m_data.size(); }
    QString toHex() const;
    quint32 maxSize() const { return m_maxSize; }

    // Appends one entry. Returns the value bytes placed (a chunk's bytes without
    // its index byte), 0 when it does not fit now, Refused when it never can.
    // A buffered parameter loses the chunk placed from its front.
    int addParam(OrqParam &param);

    // Decodes the data and appends to `out`. Returns how much the list grew
    // (never below 0), or -1 when the data is malformed. A lone byte after the last
    // entry is left; `used`, when given, gets the bytes the entries took.
    int toParams(QList<OrqParam> *out, const QMap<quint8, bool> *bufferedIds = nullptr,
                 bool merge = false, int *used = nullptr) const;

    // Whether the data is a device's configuration as the device sends it: every byte in
    // an entry, no system parameter, nothing sent twice (a plain parameter once, a
    // buffered one in chunks that share no byte). `known` maps the ids the reader knows
    // to whether they are buffered; an id it does not know may come in chunks.
    bool isConfiguration(const QMap<quint8, bool> &known) const;

    // Takes `bytes` as the frame's data when they fit the budget and decode to at
    // least one parameter; returns their number, else 0 or -1 and keeps the old data.
    int setFrame(const QByteArray &bytes);

    // Whether the entry format can carry this parameter at all.
    static bool isEncodable(const OrqParam &param);

private:
    static void mergeInto(QList<OrqParam> *out, OrqParam &param);

    QByteArray m_data;
    quint32 m_maxSize;
};

#endif
