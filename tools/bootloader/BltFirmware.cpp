#include "tools/bootloader/BltFirmware.h"

#include <iterator>
#include <map>
#include <vector>

#include "tools/bootloader/SRecordParserS19.h"

namespace {
// The image as disjoint runs keyed by base address. Additions only cut and
// insert runs (logarithmic per record, whatever the order of the records);
// neighbours that touch are joined once, when the segments are next read, so a
// file of many records loads in time proportional to its size.
std::map<quint32, QByteArray> runs;
bool joinPending = false;
// The segments as read: the joined runs, valid until the next change.
std::vector<FirmwareSegment> segments;
const SRecordParser *parser = nullptr;
BltFirmwareError lastError = BltFirmwareError::None;
quint32 lastErrorLine = 0;

quint64 endOf(std::map<quint32, QByteArray>::const_iterator it)
{
    return quint64(it->first) + quint64(it->second.size());
}

void changed()
{
    joinPending = true;
    segments.clear();
}

// Joins touching runs and rebuilds the segment list.
void settle()
{
    if (!joinPending)
        return;
    joinPending = false;
    segments.clear();
    std::map<quint32, QByteArray> joined;
    auto it = runs.begin();
    while (it != runs.end()) {
        const quint32 base = it->first;
        quint64 end = endOf(it);
        auto last = std::next(it);
        qint64 total = it->second.size();
        while (last != runs.end() && last->first == end) {
            total += last->second.size();
            end = endOf(last);
            ++last;
        }
        QByteArray data;
        if (std::next(it) == last) {
            data = it->second;
        } else {
            data.reserve(int(total));
            for (auto part = it; part != last; ++part)
                data.append(part->second);
        }
        joined.emplace_hint(joined.end(), base, data);
        segments.push_back(FirmwareSegment{base, data});
        it = last;
    }
    runs.swap(joined);
}
}

void FirmwareSetLastError(BltFirmwareError error, quint32 line)
{
    lastError = error;
    lastErrorLine = line;
}

BltFirmwareError BltFirmwareLastError(quint32 *line)
{
    if (line)
        *line = lastErrorLine;
    return lastError;
}

quint32 FirmwareSegmentCount()
{
    settle();
    return quint32(segments.size());
}

const FirmwareSegment *FirmwareSegmentAt(quint32 index)
{
    settle();
    return index < segments.size() ? &segments[index] : nullptr;
}

bool FirmwareRemoveData(quint32 base, quint32 length)
{
    if (length == 0)
        return false;
    const quint64 end = quint64(base) + length;
    // The first run that may reach into the range starts at or before its base.
    auto it = runs.upper_bound(base);
    if (it != runs.begin() && endOf(std::prev(it)) > base)
        --it;
    bool touched = false;
    while (it != runs.end() && it->first < end) {
        const quint32 runBase = it->first;
        const QByteArray data = it->second;
        const quint64 runEnd = endOf(it);
        it = runs.erase(it);
        touched = true;
        if (runBase < base)
            runs.emplace(runBase, data.left(int(base - runBase)));
        if (runEnd > end)
            it = runs.emplace(quint32(end), data.mid(int(end - runBase))).first;
    }
    if (touched)
        changed();
    return true;
}

bool FirmwareAddData(quint32 base, quint32 length, const quint8 *data)
{
    if (length == 0 || !data)
        return false;
    // A segment may not run past the 32-bit address space.
    if (quint64(base) + length > Q_UINT64_C(0x100000000))
        return false;
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(length));
    // Records in ascending order, the usual case, go straight to the end; one
    // that continues the last run is added to it.
    const auto last = runs.empty() ? runs.end() : std::prev(runs.end());
    if (last != runs.end() && base == endOf(last)) {
        segments.clear();
        last->second.append(bytes);
    } else if (last == runs.end() || base > endOf(last)) {
        runs.emplace_hint(runs.end(), base, bytes);
    } else {
        if (!FirmwareRemoveData(base, length))
            return false;
        runs.emplace(base, bytes);
    }
    changed();
    return true;
}

void BltFirmwareInit(quint32 parserType)
{
    runs.clear();
    segments.clear();
    joinPending = false;
    parser = parserType == 0 ? SRecordParserS19() : nullptr;
    FirmwareSetLastError(BltFirmwareError::None, 0);
}

quint32 BltFirmwareLoadFromFile(const char *path, quint32 addressOffset)
{
    FirmwareSetLastError(BltFirmwareError::None, 0);
    if (!path || !parser || !parser->load) {
        FirmwareSetLastError(BltFirmwareError::NoFile, 0);
        return 1;
    }
    return parser->load(path, addressOffset) ? 0 : 1;
}

quint32 BltFirmwareGetSegmentCount()
{
    return FirmwareSegmentCount();
}

const quint8 *BltFirmwareGetSegment(quint32 index, quint32 *base, quint32 *length)
{
    settle();
    if (!base || !length || index >= segments.size())
        return nullptr;
    const FirmwareSegment &s = segments[index];
    *base = s.base;
    *length = s.length();
    return reinterpret_cast<const quint8 *>(s.data.constData());
}

void BltFirmwareTerminate()
{
    runs.clear();
    segments.clear();
    segments.shrink_to_fit();
    joinPending = false;
    parser = nullptr;
}
