#ifndef BLTFIRMWARE_H
#define BLTFIRMWARE_H

#include <QByteArray>
#include <QtGlobal>

// The firmware image of an XCP update: one process-wide list of memory segments,
// kept in ascending address order, never overlapping, adjacent runs merged. The
// file format is reached through a table of file operations chosen at init.

struct FirmwareSegment
{
    quint32 base = 0;
    QByteArray data; // private copy; its size is the segment's length (never 0)
    quint32 length() const { return quint32(data.size()); }
};

// File operations of one firmware file format.
struct SRecordParser
{
    bool (*load)(const char *path, quint32 addressOffset);
    bool (*encryptFile)(const char *inputPath, const char *outputPath);
    bool (*save)(const char *path);
};

// Why the last load failed, so the job can tell the user.
enum class BltFirmwareError
{
    None,
    NoFile,          // no path, no parser, or the file cannot be opened
    NotPlainFile,    // a folder, pipe or device, never opened
    TooLarge,        // larger than any image, never read
    BadChecksum,     // a data record whose checksum does not match
    MalformedRecord, // a data record that is cut short or holds non-hex characters
    StoreFailed,     // a segment could not be stored
    CountMismatch,   // a count record (S5, S6) that does not match the data records before it
    MissingEnd,      // neither an end (S7-S9) nor a count record after the data: cut short
};

void BltFirmwareInit(quint32 parserType);
quint32 BltFirmwareLoadFromFile(const char *path, quint32 addressOffset);
quint32 BltFirmwareGetSegmentCount();
const quint8 *BltFirmwareGetSegment(quint32 index, quint32 *base, quint32 *length);
void BltFirmwareTerminate();
// Cause and 1-based line of the last failed load.
BltFirmwareError BltFirmwareLastError(quint32 *line = nullptr);

// List operations, for the file parsers.
bool FirmwareAddData(quint32 base, quint32 length, const quint8 *data);
bool FirmwareRemoveData(quint32 base, quint32 length);
quint32 FirmwareSegmentCount();
const FirmwareSegment *FirmwareSegmentAt(quint32 index);
void FirmwareSetLastError(BltFirmwareError error, quint32 line);

#endif
