#ifndef SCALEDTHRESHOLD_H
#define SCALEDTHRESHOLD_H

#include "device/OrqParam.h"

class WdgThresholdCfg;

// One threshold parameter of a climate page: the 8-byte threshold record of a panel,
// with its limits as displayed value x scale, read back signed or unsigned.
class ScaledThreshold
{
public:
    quint8 id = 0;
    WdgThresholdCfg *panel = nullptr;
    double scale = 1;
    bool isSigned = true;

    // Buffered parameter of the id (index 0) from the panel.
    OrqParam encode() const;
    // Shows a parameter of the id on the panel: 0, or -1 with nothing changed for
    // another id or a record that is not exactly 8 bytes from index 0.
    int decode(const OrqParam &param) const;
    // Lays a chunk, at its index, over the record the panel gives back and shows the
    // result; bytes past the record are dropped. -1, with nothing changed, for another
    // id, an empty chunk or one that starts past the record.
    int decodeChunk(const OrqParam &param) const;
};

#endif
