/*
 * Packs parameters into one byte string within a budget and unpacks them again. addParam() places
 * one entry per call and takes its chunk off the front of a buffered value, so a long value needs
 * repeated calls. toParams() walks the same layout back, joining chunks through mergeInto() when
 * asked, and setFrame() and isConfiguration() rely on it to judge the bytes they are given.
 */
#include "device/OrqFrame.h"

#include <algorithm>

OrqFrame::OrqFrame(quint32 maxSize) : m_maxSize(maxSize) {}

OrqFrame::~OrqFrame() = default;

QString OrqFrame::toHex() const
{
    return QString::fromLatin1(m_data.toHex());
}

bool OrqFrame::isEncodable(const OrqParam &param)
{
    // Only 6 bits of the id travel; a longer id would reach the device as another parameter.
    if (param.param() > MaxId)
        return false;
    if (!param.isBuf())
        return param.size() <= MaxEntryData;
    // Every chunk must start at an offset the index byte can hold.
    return int(param.index()) + param.size() <= 256;
}

int OrqFrame::addParam(OrqParam &param)
{
    if (!isEncodable(param))
        return Refused;

    const qint64 used = m_data.size();
    const qint64 budget = qint64(m_maxSize);
    int n = param.size();
    int chunk = 0;
    if (param.isBuf()) {
        // The chunk is sized to the room left, header and index byte included. With 4 bytes of
        // room, two value bytes would need the long form and 5 bytes, so one goes; with 5, three
        // value bytes and the index make the 4-byte short form; with 10, seven go behind a
        // two-byte header.
        const qint64 room = budget - used;
        const int left = param.size();
        if (room < 3)
            return 0;
        if (room <= 4)
            chunk = std::min(1, left);
        else if (room == 5)
            chunk = std::min(3, left);
        else
            chunk = int(std::min<qint64>(std::min<qint64>(room - 3, left), MaxChunk));
        n = chunk + 1;
    }
    const int header = (n == 1 || n == 2 || n == 4) ? 1 : 2;
    if (used + header + n > budget)
        return 0;

    const quint8 id = param.param() & 0x3F;
    switch (n) {
    case 1: m_data.append(char(id)); break;
    case 2: m_data.append(char(id | 0x40)); break;
    case 4: m_data.append(char(id | 0x80)); break;
    default:
        m_data.append(char(id | 0xC0));
        m_data.append(char(n));
        break;
    }
    if (param.isBuf()) {
        m_data.append(char(param.index()));
        m_data.append(param.takeChunk(chunk));
        // An empty chunk places its index byte and returns 0 as well, so only a change in size()
        // tells that an entry went in.
        return chunk;
    }
    m_data.append(param.data());
    return n;
}

void OrqFrame::mergeInto(QList<OrqParam> *out, OrqParam &param)
{
    const quint8 id = param.param();
    if (!param.isBuf()) {
        // The newest plain value wins.
        for (int i = out->size() - 1; i >= 0; --i) {
            if (out->at(i).param() == id)
                out->removeAt(i);
        }
        out->append(param);
        return;
    }
    bool joined = true;
    // A join can widen the chunk until it touches another entry, so the search starts over: with
    // offsets 0-3 and 8-11 listed, a chunk of 4-7 joins the first, then 0-7 joins the second.
    while (joined) {
        joined = false;
        for (int i = 0; i < out->size(); ++i) {
            const OrqParam &e = out->at(i);
            if (e.param() != id)
                continue;
            const int pi = param.index(), s = param.size();
            const int ei = e.index(), t = e.size();
            const bool touch = (pi >= ei && pi <= ei + t) || (ei >= pi && ei <= pi + s);
            if (!touch)
                continue;
            const int start = std::min(pi, ei);
            const int end = std::max(pi + s, ei + t);
            QByteArray bytes(end - start, '\0');
            bytes.replace(ei - start, t, e.data());
            // The newer chunk overwrites what it covers, so the value never grows by an overlap.
            bytes.replace(pi - start, s, param.data());
            param = OrqParam(id, bytes, quint8(start));
            // e refers into the list, so the entry goes only after its bytes are copied.
            out->removeAt(i);
            joined = true;
            break;
        }
    }
    out->append(param);
}

int OrqFrame::toParams(QList<OrqParam> *out, const QMap<quint8, bool> *bufferedIds,
                       bool merge, int *used) const
{
    if (!out)
        return -1;
    const QByteArray d = m_data;
    const int before = out->size();
    int pos = 0;
    while (d.size() - pos >= 2) {
        const quint8 header = quint8(d[pos]);
        const quint8 id = header & 0x3F;
        int remaining = d.size() - pos;
        int n;
        switch (header >> 6) {
        case 0: n = 1; break;
        case 1: n = 2; break;
        case 2: n = 4; break;
        default:
            ++pos;
            --remaining;
            n = quint8(d[pos]);
            break;
        }
        // remaining still counts the byte at pos, so n must stay below it: for 41 0A 0B, remaining
        // is 3 and n is 2, which just fits.
        if (n >= remaining)
            return -1;
        ++pos;
        OrqParam param(id, d.mid(pos, n));
        pos += n;
        if (bufferedIds && bufferedIds->value(id, false))
            param.toBuf();
        if (merge)
            mergeInto(out, param);
        else
            out->append(param);
    }
    if (used)
        *used = pos;
    // Joining chunks can shrink the list; that is not a malformed frame.
    return std::max(0, out->size() - before);
}

bool OrqFrame::isConfiguration(const QMap<quint8, bool> &known) const
{
    QList<OrqParam> entries;
    int used = 0;
    // toParams() accepts a lone last byte; comparing used with the size catches it.
    if (toParams(&entries, nullptr, false, &used) <= 0 || used != m_data.size())
        return false;
    // The bytes each id's entries cover: [start, end) of a chunk's offsets.
    QMap<quint8, QList<QPair<int, int>>> covered;
    for (const OrqParam &entry : qAsConst(entries)) {
        if (entry.param() == OrqParam::SystemId)
            return false;
        QList<QPair<int, int>> &ranges = covered[entry.param()];
        if (!known.value(entry.param(), true)) {
            if (!ranges.isEmpty())
                return false;
            ranges.append({0, 0});
            continue;
        }
        // Decoded without buffered ids, an entry keeps its offset as first data byte: 04 AA BB
        // covers [4, 6).
        const int start = entry.size() > 0 ? quint8(entry.data()[0]) : 0;
        const int end = start + std::max(0, entry.size() - 1);
        for (const auto &range : qAsConst(ranges)) {
            // Equal starts are tested apart, since an empty range such as [4, 4) overlaps nothing,
            // not even its own repeat.
            if (start == range.first || (start < range.second && range.first < end))
                return false;
        }
        ranges.append({start, end});
    }
    return true;
}

int OrqFrame::setFrame(const QByteArray &bytes)
{
    if (quint64(bytes.size()) > quint64(m_maxSize))
        return 0;
    // Decoding in a probe without a budget leaves this frame untouched on a refusal.
    OrqFrame probe(NoBudget);
    probe.m_data = bytes;
    QList<OrqParam> scratch;
    const int decoded = probe.toParams(&scratch);
    if (decoded <= 0)
        return decoded;
    m_data = bytes;
    return bytes.size();
}
