/*
 * Moves one threshold record between parameter bytes and its panel: encode() reads the panel,
 * show() fills it, and decode() checks a parameter before handing it to show().
 */
#include "pages/climate/ScaledThreshold.h"

#include "device/OrqObject.h"
#include "link/LogCategories.h"
#include "widgets/ThresholdRecord.h"
#include "widgets/WdgThresholdCfg.h"

OrqParam ScaledThreshold::encode() const
{
    return OrqParam(id, panel->record(scale).toBytes(isSigned), quint8(0));
}

void ScaledThreshold::show(const QByteArray &bytes) const
{
    // Limits the panel refuses stay as shown; its fast transmission part still applies.
    panel->setRecord(ThresholdRecord::read(bytes, isSigned), scale);
}

int ScaledThreshold::decode(const OrqParam &param) const
{
    if (param.param() != id || param.size() == 0 || param.index() >= ThresholdRecord::Size) {
        qCWarning(lcClimate) << "threshold" << id << "of" << param.size() << "bytes at index"
                             << param.index() << "ignored";
        return -1;
    }
    if (param.index() == 0)
        show(param.data());
    else
        show(OrqObject::mergeBuffered(encode(), param));
    return 0;
}

ParamBinding ScaledThreshold::binding(int size) const
{
    // The lambdas hold this copy, so the binding outlives a temporary such as the one in
    // OrqPage::registerStandardParams(). Only the pointer to the panel is copied, so the panel
    // must live as long as the binding.
    const ScaledThreshold t = *this;
    return ParamBinding(
               id, -1, [t, size](const QByteArray &b) { t.show(b.left(size)); },
               [t, size]() { return t.encode().data().left(size); }, panel)
        .asRecord();
}
