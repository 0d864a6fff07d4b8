#include "pages/climate/ScaledThreshold.h"

#include "device/OrqObject.h"
#include "link/LogCategories.h"
#include "widgets/ThresholdRecord.h"
#include "widgets/WdgThresholdCfg.h"

OrqParam ScaledThreshold::encode() const
{
    return OrqParam(id, panel->record(scale).toBytes(isSigned), quint8(0));
}

int ScaledThreshold::decode(const OrqParam &param) const
{
    if (param.param() != id)
        return -1;
    ThresholdRecord record;
    // A short or misplaced record would switch the threshold off: keep what is shown.
    if (param.index() != 0 || !ThresholdRecord::fromBytes(param.data(), &record, isSigned)) {
        qCWarning(lcClimate) << "threshold" << id << "of" << param.size() << "bytes at index"
                             << param.index() << "ignored";
        return -1;
    }
    // Limits the panel refuses stay as shown; its fast transmission part still applies.
    panel->setRecord(record, scale);
    return 0;
}

int ScaledThreshold::decodeChunk(const OrqParam &param) const
{
    if (param.param() != id || param.size() == 0 || param.index() >= ThresholdRecord::Size) {
        qCWarning(lcClimate) << "threshold" << id << "chunk of" << param.size()
                             << "bytes at index" << param.index() << "ignored";
        return -1;
    }
    const OrqParam held(id, panel->record(scale).toBytes(isSigned));
    QByteArray bytes = OrqObject::mergeBuffered(held, param);
    bytes.truncate(ThresholdRecord::Size);
    ThresholdRecord record;
    ThresholdRecord::fromBytes(bytes, &record, isSigned);
    panel->setRecord(record, scale);
    return 0;
}
