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
    // The radio configuration is neither shown nor written by this page.
    s.standard = {{Standard::KeepAlive, KeepAlive},
                  registeredOnly(Standard::RadioConfiguration, RadioConfiguration),
                  {Standard::Timestamp, Timestamp},
                  {Standard::VibrationBounceTime, VibrationBounceTime},
                  {Standard::VibrationDeadTime, VibrationDeadTime},
                  {Standard::Led, Led}};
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
    bindVibration(VibrationBounceTime, VibrationDeadTime, ui->vibration_groupBox,
                  ui->bounceTimeSpinBox, ui->deadTimeSpinBox);
}
