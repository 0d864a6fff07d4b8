/*
 * Drives the settings page of a device whose single input either counts or reports edges.
 * setupForm builds the form and lists the parameters by firmware revision, and registerParams ties
 * them to controls. The mode combo steers the rest: changing it swaps the logged channel and
 * writes an untranslated reading name into txtCountIn, and readLiveValues picks its command by
 * that text. The input byte goes through an InputByte, the bounce and dead times through bindings.
 */
#include "pages/counter/OrqNudra1.h"

#include "ui_OrqNudra1.h"

#include <QPointer>
#include <QSpinBox>

#include "link/LogCategories.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgGeneralCfg.h"
#include "widgets/WdgRadioCfg.h"

namespace {
enum Param : quint8 {
    Gps = 19,
    DataLoggingExtend = 21,
    ThresholdCheckPeriod = 27,
    VibrationBounceTime = 28,
    VibrationDeadTime = 29,
    Input = 30,
    InputBounceTime = 31,
};

// Registered from 1.2.0 on so that the device's refusals have a name; never written.
const quint8 LaterLoggingIds[] = {41, 42, 44, 32, 45, 47, 33, 34, 35, 36, 37, 39, 40, 23, 22};

enum Command : quint8 {
    LiveCounterOld = 22,
    LiveInput = 23,
    LiveCounter = 27,
};

const char *const Context = "OrqNudra1";
const quint8 SubCommandCounterSet = 0x11;
// Only this firmware wants the counter number in its counter set request.
const int CounterNumberRev = 0x120;

// Selects the live command; set as they are, whatever the language.
const char *const CounterReading = "last Counter value";
const char *const InputReading = "last Input value";

} // namespace

OrqPage::Setup OrqNudra1::setupForm()
{
    ui = setUpForm<Ui::OrqNudra1>();
    m_input = std::make_unique<OrqNudra4::InputByte>(Input, ui->input_EvtMode, ui->input_Pull,
                                                     ui->input_TriggMode, Context,
                                                     OrqNudra4::InputByte::Rules::Nudra1);
    // The first mode change removes the way of this mode, so it has to match the 4-byte way that
    // loggedWays starts with. It is set before the slot is connected.
    previousMode = OrqNudra4::InputByte::ModeCounter1;
    connect(ui->input_EvtMode, SIGNAL(currentIndexChanged(const QString &)), this,
            SLOT(_inputEventModeChanged(const QString &)));

    Setup s = formPanels();
    s.localModes = true;
    s.compatRepeater = true;
    s.lteOffered = hasLteGeneration(orqRev());
    s.loRaSigfoxSwitch = false;
    s.connectLtemSignal = true;
    s.minRevRepeat = 0x120;
    s.minRevLed = 0x110;
    // The counter: four bytes a sample.
    s.loggedWays = {4};
    // LoRaWAN frames of 51 bytes from 1.0.7 on.
    s.largeFrameRev = 0x107;
    s.lteBranch = true;
    s.extendedLoggingId = DataLoggingExtend;
    s.pollIntervalMs = 10000;
    // The repeat record travels whatever the technology.
    s.standard = standardHead({
        registeredOnly(Standard::ThresholdCheckPeriod, ThresholdCheckPeriod),
        Standard::RadioTechnology,
        {Standard::VibrationBounceTime, VibrationBounceTime},
        {Standard::VibrationDeadTime, VibrationDeadTime},
        Standard::Led,
        repeatFrame(Standard::AnyTechnology),
        ownParam(Input),
        ownParam(InputBounceTime),
    });
    // The list grows with the revision: 0x110 adds extended logging and GPS, and 0x120, which
    // passes both tests, the later logging ids as well.
    if (hasLteGeneration(orqRev()))
        s.standard << Standard{Standard::DataLoggingExtend, DataLoggingExtend}
                   << Standard{Standard::Gps, Gps};
    if (hasCounterCommand(orqRev())) {
        for (quint8 id : LaterLoggingIds)
            s.standard << registeredOnly(Standard::DataLoggingExtend, id);
    }
    return s;
}

void OrqNudra1::registerParams()
{
    defineParam(Input, tr("Input"), tr("The setting of inputis bad"), false);
    defineParam(InputBounceTime, tr("Input bounce time"), tr("The Value of Bounce time is bad"),
                false);
    bindVibration(VibrationBounceTime, VibrationDeadTime, ui->vibration_groupBox,
                  ui->bounceTimeSpinBox, ui->deadTimeSpinBox);
    // The bounce time is one byte: the spin box takes all of it.
    ui->spinBox_Bounce->setMaximum(255);
    // The binding gives back the byte as read until the spin box changes, so an untouched bounce
    // time survives an apply.
    bind(ParamBinding::spin(InputBounceTime, 1, ui->spinBox_Bounce));
}

void OrqNudra1::hideControls()
{
    ui->vibration_groupBox->hide();
    if (hasLteGeneration(orqRev()))
        ui->widgetDataLoggingCfg->setEveryDayVisible(true);
    ui->widgetGeneralCfg->setRadioTechnology(XEV_TYPE_LORAWAN);
}

// ---- Input mode --------------------------------------------------------------------------

void OrqNudra1::_inputEventModeChanged(const QString &)
{
    // One logged channel: the counter (4 bytes) or the input (1 byte).
    using InputByte = OrqNudra4::InputByte;
    WdgDataLoggingCfg *logging = ui->widgetDataLoggingCfg;
    // An empty combo gives a code that is neither mode: no way is added, the old one is still
    // removed, and the reading text stays as it was.
    const int mode = InputByte::modeCode(ui->input_EvtMode);
    const int counter = InputByte::ModeCounter1;
    const int edge = InputByte::ModeEdge;
    if (mode == counter) {
        logging->wayAdd(4);
        ui->txtCountIn->show();
        ui->label_lastCountIn->show();
        ui->txtCountIn->setText(QString::fromLatin1(CounterReading));
        logging->setEnabled(true);
    } else if (mode == edge) {
        logging->wayAdd(1);
        ui->txtCountIn->show();
        ui->label_lastCountIn->show();
        ui->txtCountIn->setText(QString::fromLatin1(InputReading));
        logging->setEnabled(false);
    }
    // The combo already shows the new mode, so previousMode has to name the way to take away.
    // Going from counter to edge adds 1 above and removes 4 here.
    if (previousMode == counter)
        logging->wayRemove(4);
    else if (previousMode == edge)
        logging->wayRemove(1);
    previousMode = mode;
}

// ---- Parameters --------------------------------------------------------------------------

void OrqNudra1::decodeValue(const OrqParam &param)
{
    // The threshold check period and the later logging ids are not shown.
    if (param.param() != Input)
        return;
    // A value of another size is only logged; the combos keep what they show.
    if (isPlain(param, 1))
        m_input->decode(param.toU8());
    else
        qCWarning(lcCounter) << "input parameter of" << param.size() << "bytes ignored";
}

void OrqNudra1::writeOwnParam(quint8 id)
{
    // The input byte has its own encoder and no binding; the bounce time comes from the binding
    // made in registerParams.
    addParam(id == Input ? m_input->encode() : bound(id));
}

// ---- Live value and counter --------------------------------------------------------------

void OrqNudra1::readLiveValues()
{
    // _inputEventModeChanged sets this text from the same constants, so the comparison holds in
    // any language. Another text reads nothing.
    const QString reading = ui->txtCountIn->text();
    QByteArray data;
    Live result;
    if (reading == QLatin1String(CounterReading)) {
        result = readLive(hasCounterCommand(orqRev()) ? LiveCounter : LiveCounterOld, 4, &data);
        // The page was closed during the wait, so its labels must not be touched any more.
        if (result == Live::Gone)
            return;
        ui->label_lastCountIn->setText(result == Live::Ok ? QString::number(OrqParam(0, data).toU32())
                                                          : notAvailable());
    } else if (reading == QLatin1String(InputReading)) {
        result = readLive(LiveInput, 1, &data);
        if (result == Live::Gone)
            return;
        ui->label_lastCountIn->setText(result == Live::Ok ? QString::number(quint8(data[0]))
                                                          : notAvailable());
    }
}

void OrqNudra1::on_pushButton_resetCounter_clicked()
{
    if (!admitsAction())
        return;
    quint32 value = 0;
    // A typing error must not zero the device's counter.
    if (!OrqNudra4::InputByte::parseCounterValue(ui->text_CounterValue->text(), &value)) {
        showWarning(tr("Counter value"),
                    tr("The counter value must be a whole number from 0 to 4294967295."));
        return;
    }
    // The request starts with the sub-command, which systemCommand takes separately, so it is cut
    // off. For 1000 the arguments are 01 E8 03 00 00 on revision 0x120; on others the leading
    // counter number goes too, leaving E8 03 00 00.
    const QByteArray request = OrqNudra4::InputByte::counterSetRequest(1, value);
    QByteArray arguments = request.mid(1);
    if (orqRev() != CounterNumberRev)
        arguments.remove(0, 1);
    const BusyGuard busy(this);
    systemCommand(SubCommandCounterSet, arguments, 2000, true, false);
}
