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

OrqPage::Setup OrqHopr::setupForm()
{
    ui = setUpForm<Ui::OrqHopr>();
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
    return s;
}

void OrqHopr::registerParams()
{
    bindVibration(VibrationBounceTime, VibrationDeadTime, ui->vibration_groupBox,
                  ui->bounceTimeSpinBox, ui->deadTimeSpinBox);
}
