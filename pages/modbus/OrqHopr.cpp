#include "pages/modbus/OrqHopr.h"

#include "ui_OrqHopr.h"

#include "widgets/WdgGeneralCfg.h"

namespace {
enum Param : quint8 {
    KeepAlive = 3,
    RadioConfiguration = 4,
    Timestamp = 11,
    Led = 14,
    VibrationBounceTime = 28,
    VibrationDeadTime = 29,
};

// The relay never repeats alarms; its LED setting exists on every revision.
const int MinRevRepeat = 65535;
const int MinRevLed = 0;
const quint8 DefaultKeepAlive = 6;
} // namespace

OrqHopr::OrqHopr(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
                 QWidget *parent)
    : OrqPage(orqType, orqSubType, orqRev, nebType, parent), ui(new Ui::OrqHopr)
{
    init();
}

OrqHopr::OrqHopr(Comm *comm, QWidget *parent) : OrqPage(comm, parent), ui(new Ui::OrqHopr)
{
    init();
}

OrqHopr::~OrqHopr()
{
    stopPoll();
    delete ui;
}

OrqPage::Setup OrqHopr::setupForm()
{
    ui->setupUi(this);
    // The relay reports once a day unless told otherwise.
    ui->widgetGeneralCfg->setKeepAliveCode(DefaultKeepAlive);

    Setup s;
    s.general = ui->widgetGeneralCfg;
    s.clock = ui->widgetTimeStamp;
    s.technologySlots = false;
    s.minRevRepeat = MinRevRepeat;
    s.minRevLed = MinRevLed;
    s.pollIntervalMs = 0;
    return s;
}

void OrqHopr::registerParams()
{
    defineParam(KeepAlive, tr("Keep alive"), tr("Can't set keep alive period"), false);
    defineParam(RadioConfiguration, tr("Radio Configuration"), tr("Bad Radio Configuration"), true);
    defineParam(Timestamp, tr("Timestamp"), tr("Can't enable or disable Timestamp"), false);
    defineParam(VibrationBounceTime, tr("Vibration Bounce Time"),
                tr("Bad bounce time for vibration sensor"), false);
    defineParam(VibrationDeadTime, tr("Vibration Dead Time"),
                tr("Bad dead time for vibration sensor"), false);
    defineParam(Led, tr("LED activation"), tr("Bad Led activation configuration"), false);

    bindVibration(VibrationBounceTime, VibrationDeadTime, ui->vibration_groupBox,
                  ui->bounceTimeSpinBox, ui->deadTimeSpinBox);
}

void OrqHopr::decodeValue(const OrqParam &param)
{
    // The radio configuration is neither shown nor written by this page.
    switch (param.param()) {
    case KeepAlive:
        setKeepAliveCode(param);
        break;
    case Timestamp:
        if (isPlain(param, 1))
            ui->widgetGeneralCfg->setTimestampValue(param.toU8());
        break;
    case Led:
        if (isPlain(param, 1))
            ui->widgetGeneralCfg->setLedValue(param.toU8());
        break;
    default:
        break;
    }
}

void OrqHopr::getValues()
{
    addParam(keepAliveCode());
    addParam(OrqParam(Timestamp, quint8(ui->widgetGeneralCfg->timestampValue())));
    addParam(bound(VibrationBounceTime));
    addParam(bound(VibrationDeadTime));
    addParam(OrqParam(Led, quint8(ui->widgetGeneralCfg->ledValue())));
}
