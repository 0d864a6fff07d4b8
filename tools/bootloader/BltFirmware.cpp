#include "tools/bootloader/BltFirmware.h"

#include <algorithm>
#include <vector>

#include "tools/bootloader/SRecordParserS19.h"

namespace {
std::vector<FirmwareSegment> segments;
const SRecordParser *parser = nullptr;
BltFirmwareError lastError = BltFirmwareError::None;
quint32 lastErrorLine = 0;

void FirmwareAppendSegment(quint32 base, const QByteArray &data)
{
    FirmwareSegment segment;
    segment.base = base;
    segment.data = data;
    segments.push_back(segment);
}

void FirmwareDeleteSegment(size_t index)
{
    segments.erase(segments.begin() + long(index));
}

void FirmwareSortSegments()
{
    std::stable_sort(segments.begin(), segments.end(),
                     [](const FirmwareSegment &a, const FirmwareSegment &b) {
                         return a.base < b.base;
                     });
}

// 64-bit ends, so a segment that reaches 0xFFFFFFFF does not wrap.
quint64 endOf(const FirmwareSegment &s)
{
    return quint64(s.base) + s.length();
}

// The parts of a segment outside [base, base + length).
void FirmwareTrimSegment(const FirmwareSegment &s, quint64 base, quint64 end,
                         std::vector<FirmwareSegment> &parts)
{
    if (s.base < base) {
        FirmwareSegment before;
        before.base = s.base;
        before.data = s.data.left(int(base - s.base));
        parts.push_back(before);
    }
    if (endOf(s) > end) {
        FirmwareSegment after;
        after.base = quint32(end);
        after.data = s.data.mid(int(end - s.base));
        parts.push_back(after);
    }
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
    return quint32(segments.size());
}

const FirmwareSegment *FirmwareSegmentAt(quint32 index)
{
    return index < segments.size() ? &segments[index] : nullptr;
}

bool FirmwareRemoveData(quint32 base, quint32 length)
{
    if (length == 0)
        return false;
    if (segments.empty())
        return true;
    const quint64 end = quint64(base) + length;
    if (end <= segments.front().base || base >= endOf(segments.back()))
        return true;

    size_t first = segments.size();
    for (size_t i = 0; i < segments.size(); ++i) {
        if (endOf(segments[i]) > base) {
            first = i;
            break;
        }
    }
    size_t last = segments.size();
    for (size_t i = segments.size(); i-- > 0;) {
        if (segments[i].base < end) {
            last = i;
            break;
        }
    }
    if (first == segments.size() || last == segments.size() || last < first)
        return true; // the range lies in a gap

    std::vector<FirmwareSegment> parts;
    FirmwareTrimSegment(segments[first], base, end, parts);
    if (last != first)
        FirmwareTrimSegment(segments[last], base, end, parts);
    for (size_t i = last + 1; i-- > first;)
        FirmwareDeleteSegment(i);
    for (const FirmwareSegment &p : parts)
        FirmwareAppendSegment(p.base, p.data);
    FirmwareSortSegments();
    return true;
}

bool FirmwareAddData(quint32 base, quint32 length, const quint8 *data)
{
    if (length == 0 || !data)
        return false;
    // A segment may not run past the 32-bit address space.
    if (quint64(base) + length > Q_UINT64_C(0x100000000))
        return false;
    if (!FirmwareRemoveData(base, length))
        return false;
    FirmwareAppendSegment(base, QByteArray(reinterpret_cast<const char *>(data), int(length)));
    if (segments.size() >= 2) {
        FirmwareSortSegments();
        size_t i = 0;
        while (i + 1 < segments.size()) {
            if (endOf(segments[i]) == segments[i + 1].base) {
                segments[i].data.append(segments[i + 1].data);
                FirmwareDeleteSegment(i + 1);
            } else {
                ++i;
            }
        }
    }
    return true;
}

void BltFirmwareInit(quint32 parserType)
{
    segments.clear();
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
    if (!base || !length || index >= segments.size())
        return nullptr;
    const FirmwareSegment &s = segments[index];
    *base = s.base;
    *length = s.length();
    return reinterpret_cast<const quint8 *>(s.data.constData());
}

void BltFirmwareTerminate()
{
    segments.clear();
    segments.shrink_to_fit();
    parser = nullptr;
}
