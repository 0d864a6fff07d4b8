#ifndef SRECORDPARSERS19_H
#define SRECORDPARSERS19_H

#include "tools/bootloader/BltFirmware.h"

// File operations for Motorola S-record files (S1/S2/S3 data records).
const SRecordParser *SRecordParserS19();

#endif
