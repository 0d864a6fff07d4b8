#include "pages/climate/BrightnessThreshold.h"

#include "link/LogCategories.h"
#include "widgets/ThresholdRecord.h"
#include "widgets/WdgThresholdCfg.h"

namespace {
const quint32 MantissaMax = 0x0FFF;
const int ExponentMax = 15;

void put16(QByteArray &b, int offset, quint16 word)
{
    b[offset] = char(word & 0xFF);
    b[offset + 1] = char(word >> 8);
}

quint16 get16(const QByteArray &b, int offset)
{
    return quint16(quint8(b.at(offset)) | (quint16(quint8(b.at(offset + 1))) << 8));
}
} // namespace

quint16 BrightnessThreshold::pack(qint64 hundredths)
{
    if (hundredths <= 0)
        return 0;
    for (int k = 0; k <= ExponentMax; ++k) {
        if (quint64(hundredths) > (quint64(MantissaMax) << k))
            continue;
        // The nearest word, halves up: under this exponent, or the largest of the one
        // below when that lies nearer.
        const quint64 m = (quint64(hundredths) + ((quint64(1) << k) >> 1)) >> k;
        if (k > 0) {
            const qint64 below = qint64(MantissaMax) << (k - 1);
            if (hundredths - below < qint64(m << k) - hundredths)
                return quint16(((k - 1) << 12) | MantissaMax);
        }
        return quint16((k << 12) | m);
    }
    return 0xFFFF;
}

double BrightnessThreshold::held(double lux)
{
    return double(unpack(pack(ThresholdRecord::toScaled(lux, Scale)))) / Scale;
}

qint64 BrightnessThreshold::unpack(quint16 word)
{
    // Integers throughout, so that a value read and written back stays the same.
    return qint64(word & MantissaMax) << (word >> 12);
}

OrqParam BrightnessThreshold::encode(quint8 id, const WdgThresholdCfg *panel)
{
    const ThresholdRecord r = panel->record(Scale);
    QByteArray b(ThresholdRecord::Size, '\0');
    put16(b, 0, pack(r.high));
    put16(b, 2, pack(r.low));
    put16(b, 4, pack(r.hysteresis));
    b[6] = char(r.duration);
    b[7] = char(r.fastPeriod);
    return OrqParam(id, b, quint8(0));
}

int BrightnessThreshold::decode(quint8 id, const OrqParam &param, WdgThresholdCfg *panel)
{
    if (param.param() != id)
        return -1;
    const QByteArray b = param.data();
    // A short or misplaced record would switch the threshold off: keep what is shown.
    if (param.index() != 0 || b.size() != ThresholdRecord::Size) {
        qCWarning(lcClimate) << "brightness threshold" << id << "of" << param.size()
                             << "bytes at index" << param.index() << "ignored";
        return -1;
    }
    ThresholdRecord r;
    r.high = qint32(unpack(get16(b, 0)));
    r.low = qint32(unpack(get16(b, 2)));
    r.hysteresis = qint32(unpack(get16(b, 4)));
    r.duration = quint8(b.at(6));
    r.fastPeriod = quint8(b.at(7));
    // The panel's refusal of contradictory limits is its own business.
    panel->setRecord(r, Scale);
    return 0;
}
