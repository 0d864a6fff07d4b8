#ifndef BRIGHTNESSTHRESHOLD_H
#define BRIGHTNESSTHRESHOLD_H

#include "device/OrqParam.h"

class WdgThresholdCfg;

// Brightness threshold of the brightness sensor page: the 8-byte threshold record whose
// three limits are packed 16-bit words. A word holds hundredths of a lux as a 12-bit
// mantissa m (bits 11-0) times 2^k, with the exponent k in bits 15-12.
class BrightnessThreshold
{
public:
    static constexpr double Scale = 100.0;

    // Hundredths of a lux to the word nearest to them (halves up), with the smallest
    // exponent that carries it. Negative values give 0, values beyond the largest word
    // give 0xFFFF.
    static quint16 pack(qint64 hundredths);
    // The brightness in lux that a limit of `lux` is written as.
    static double held(double lux);
    // Word to hundredths of a lux, exactly m x 2^k.
    static qint64 unpack(quint16 word);

    // Buffered parameter `id` (index 0) from the panel.
    static OrqParam encode(quint8 id, const WdgThresholdCfg *panel);
    // Shows a parameter of `id` on the panel: 0, or -1 with nothing changed for another
    // id or a record that is not exactly 8 bytes from index 0.
    static int decode(quint8 id, const OrqParam &param, WdgThresholdCfg *panel);
};

#endif
