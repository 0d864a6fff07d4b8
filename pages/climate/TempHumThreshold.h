#ifndef TEMPHUMTHRESHOLD_H
#define TEMPHUMTHRESHOLD_H

#include "device/OrqParam.h"

class WdgThresholdCfg;

// Temperature and humidity thresholds of the climate pages: an 8-byte threshold
// record with signed limits in hundredths (of a degree, of a percent).
class TempHumThreshold
{
public:
    static constexpr double Scale = 100.0;

    // Buffered parameter `id` (index 0) from the panel.
    static OrqParam encode(quint8 id, const WdgThresholdCfg *panel);
    // Shows a parameter of `id` on the panel: 0, or -1 with nothing changed for another
    // id or a record that is not exactly 8 bytes from index 0.
    static int decode(quint8 id, const OrqParam &param, WdgThresholdCfg *panel);
    // The same, a chunk at another index being laid over the record the panel shows.
    static int decodeChunk(quint8 id, const OrqParam &param, WdgThresholdCfg *panel);
};

#endif
