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
    // A value of another size than the relay's goes back as the relay gave it, never
    // as the page's default.
    WdgGeneralCfg *general = ui->widgetGeneralCfg;
    auto code = [general](quint8 id, const char *combo, int (WdgGeneralCfg::*show)(quint8),
                          quint8 (WdgGeneralCfg::*read)() const) {
        return ParamBinding(
                   id, 1, [general, show](const QByteArray &b) { (general->*show)(quint8(b.at(0))); },
                   [general, read]() { return QByteArray(1, char((general->*read)())); },
                   general->findChild<QWidget *>(QLatin1String(combo)))
            .keepingOtherSizes();
    };
    bind(code(KeepAlive, "comboBox_KeepAlive", &WdgGeneralCfg::setKeepAliveCode,
              &WdgGeneralCfg::keepAliveCode));
    bind(code(Timestamp, "comboBox_Timestamp", &WdgGeneralCfg::setTimestampValue,
              &WdgGeneralCfg::timestampValue));
    bind(code(Led, "comboBox_Led", &WdgGeneralCfg::setLedValue, &WdgGeneralCfg::ledValue));
    bind(ParamBinding::switchedTime(VibrationBounceTime, 2, ui->vibration_groupBox,
                                    ui->bounceTimeSpinBox)
             .keepingOtherSizes());
    bind(ParamBinding::spin(VibrationDeadTime, 2, ui->deadTimeSpinBox).keepingOtherSizes());
}
