#ifndef SCALEDTHRESHOLD_H
#define SCALEDTHRESHOLD_H

#include "device/OrqParam.h"
#include "pages/common/ParamBinding.h"

class WdgThresholdCfg;

// One threshold parameter of a sensor page: the 8-byte threshold record of a panel,
// with its limits as displayed value x scale, read back signed or unsigned. Every page
// reads its threshold records through it, so they all take short, long and partial
// records alike.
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
    // another id, no bytes, or a chunk that starts past the record. From index 0 the
    // bytes are the record (missing bytes read as 0); at another index they are laid
    // over the record the panel gives back. Bytes past the record are never read.
    int decode(const OrqParam &param) const;
    // The same as decode(); a chunk needs nothing else.
    int decodeChunk(const OrqParam &param) const { return decode(param); }
    // The record `bytes` hold, on the panel (missing bytes read as 0).
    void show(const QByteArray &bytes) const;
    // The threshold bound to its panel: the record read goes back as read until the
    // panel is edited; the page's firmware writes the first `size` bytes (7: the form
    // without the fast transmission period).
    ParamBinding binding(int size = 8) const;
};

#endif
