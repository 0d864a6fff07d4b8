#include "pages/climate/TempHumThreshold.h"

#include "device/OrqObject.h"
#include "link/LogCategories.h"
#include "widgets/ThresholdRecord.h"
#include "widgets/WdgThresholdCfg.h"

OrqParam TempHumThreshold::encode(quint8 id, const WdgThresholdCfg *panel)
{
    return OrqParam(id, panel->record(Scale).toBytes(true), quint8(0));
}

int TempHumThreshold::decode(quint8 id, const OrqParam &param, WdgThresholdCfg *panel)
{
    if (param.param() != id)
        return -1;
    ThresholdRecord record;
    // A short or misplaced record would switch the threshold off: keep what is shown.
    if (param.index() != 0 || !ThresholdRecord::fromBytes(param.data(), &record, true)) {
        qCWarning(lcClimate) << "threshold" << id << "of" << param.size() << "bytes at index"
                             << param.index() << "ignored";
        return -1;
    }
    // The panel's refusal of contradictory limits is its own business.
    panel->setRecord(record, Scale);
    return 0;
}

int TempHumThreshold::decodeChunk(quint8 id, const OrqParam &param, WdgThresholdCfg *panel)
{
    if (param.param() != id || !param.isBuf() || param.index() == 0)
        return decode(id, param, panel);
    // Bytes reaching past the record make it malformed: decode() refuses it.
    const QByteArray merged = OrqObject::mergeBuffered(encode(id, panel), param);
    return decode(id, OrqParam(id, merged, quint8(0)), panel);
}
