/*
 * Moves the gateway's configuration between parameters and form, and keeps the radio load figures
 * in step with it. setValues() splits what arrives into frame parameters, which go to the tree,
 * and the rest, which reaches the widgets through the bindings made in registerParams() or through
 * decodeValue(). getValues() collects the same settings again from the widgets. The radio
 * technology and the extended size together set the tree's payload limit in followRadioPayload(),
 * and updateStatistics() then reads that limit back from the tree, so the tree has to be updated
 * first.
 */
#include "pages/modbus/OrqRailModV2.h"

#include "ui_OrqRailModV2.h"

#include <QPointer>

#include "pages/common/ComboCodes.h"

#include <cmath>

namespace {

enum Param : quint8 {
    RadioTechnology = 5,
    ExtendedPayload = 11,
};

const quint32 TerminalPollMs = 2000;

// Payload sizes are in bytes per radio frame.
const int PayloadNormal = 51;
const int PayloadExtended = 115;
const int PayloadSigfox = 12;
const int MinPeriodLoRa = 1;
const int MinPeriodSigfox = 10;
// updateStatistics() uses the budget only to tell LoRa from Sigfox when it decides on the warning;
// the percentages come from the payload.
const int BudgetLoRa = 60;
const int BudgetSigfox = 6;
// Above this load per minute a LoRaWAN network must fix the spreading factor.
const double WarningLoad = 12.75;

// Keep-alive codes of the page's own combo.
const ComboCodes::Entry keepAliveItems[] = {
    {0, QT_TRANSLATE_NOOP("OrqRailModV2", "Disable")},
    {5, QT_TRANSLATE_NOOP("OrqRailModV2", "Once every hours")},
    {10, QT_TRANSLATE_NOOP("OrqRailModV2", "Once every 2 hours")},
    {11, QT_TRANSLATE_NOOP("OrqRailModV2", "Once every 4 hours")},
    {12, QT_TRANSLATE_NOOP("OrqRailModV2", "Once every 8 hours")},
    {6, QT_TRANSLATE_NOOP("OrqRailModV2", "Once every day")},
    {13, QT_TRANSLATE_NOOP("OrqRailModV2", "Once every 2 days")},
    {14, QT_TRANSLATE_NOOP("OrqRailModV2", "Once every 3 days")},
    {15, QT_TRANSLATE_NOOP("OrqRailModV2", "Once every 4 days")},
    {7, QT_TRANSLATE_NOOP("OrqRailModV2", "Once every week")},
    {8, QT_TRANSLATE_NOOP("OrqRailModV2", "Once every month (30 days)")},
};
// The table is in order of duration, not of code: code 6 is its sixth entry. Items must therefore
// be matched by code, never by index.
const ComboCodes keepAliveCodes(keepAliveItems, OrqRailModV2::Context);

// Free functions have no tr() of their own, so the page's context is named here.
QString trPage(const char *text)
{
    return QCoreApplication::translate(OrqRailModV2::Context, text);
}

// Without a match the index is -1 and the combo ends up showing no item, rather than keeping its
// former one.
int selectExact(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index);
    return index;
}

// The load times `factor`, truncated; a load that is a whole number of hundredths
// keeps it although a float carries it a hair below.
qint64 truncatedLoad(float load, double factor)
{
    // The upper bound keeps the product far inside qint64: 1e7 times the largest factor used here,
    // 6000, is 6e10.
    const double l = qBound(0.0, double(load), 1.0e7);
    return qint64(std::floor(l * factor + 1e-6));
}

} // namespace

OrqRailModV2::~OrqRailModV2()
{
    stopGateway();
    // A signal from the radio widget during the rest of the teardown would otherwise still run
    // on_xevTypeChanged(), which works through ui.
    ui->widgetRadioCfg->disconnect(this);
}

bool OrqRailModV2::isFrameId(quint8 id)
{
    // The upper end is exclusive. The sums are done in int, so they cannot wrap as a quint8 would.
    return id >= FirstFrameId + FrameIdOffset && id < FirstFrameId + FrameIdOffset + MaxFrames;
}

// ---- Set-up ------------------------------------------------------------------------------

OrqPage::Setup OrqRailModV2::setupForm()
{
    ui = setUpForm<Ui::OrqRailModV2>();
    // The serial combos are listed in the member order of RsParameters::Combos, data bits before
    // parity. They are all plain combo pointers, so a swapped pair would still compile.
    Setup s = setGateway({ui->treeView_MmP1, ui->wdgUartTerm_DebugRs,
                          {ui->comboBox_RsType, ui->comboBox_RsBaudrate, ui->comboBox_RsDatabit,
                           ui->comboBox_RsParity, ui->comboBox_RsStopbit},
                          Context});
    s.radio = ui->widgetRadioCfg;
    s.radioSeesOffline = false;
    return s;
}

void OrqRailModV2::registerParams()
{
    defineGatewayParams(FirstFrameId + FrameIdOffset, MaxFrames);
    defineParam(ExtendedPayload, tr("Extended payload size"), tr("Bad extended payload size"), false);
    defineParam(RadioConfigurationId, tr("Radio parameters"), tr("Bad radio parameters"), false);
    defineParam(RadioTechnology, tr("Xev radio mode"), tr("Bad XEV radio mode"), false);
    // Must exist before parameter 10 is read or written, because both lambdas of its binding go
    // through it. Its constructor also tags the combo items with their bits.
    m_rs = std::make_unique<RsParameters>(serialCombos(), Context, int(orqRev()));

    // Start as LoRa with the normal payload, so that the statistics have limits to work with
    // before a configuration arrives.
    m_loadBudget = BudgetLoRa;
    ui->treeView_MmP1->setMaxRadioPayload(PayloadNormal);
    ui->treeView_MmP1->setMaxFrames(MaxFrames);
    updateStatistics();
    // Comes after updateStatistics(), which may itself show the warning.
    ui->label_Warning->hide();

    // This model's line type is fixed: it is selected once and the user cannot change it.
    selectExact(ui->comboBox_RsType, trPage("RS485"));
    ui->comboBox_RsType->setEnabled(false);

    ui->wdgUartTerm_DebugRs->setDevice(this, SerialSendCommand, SerialReceiveCommand, false);
    ui->wdgUartTerm_DebugRs->setPollInterval(TerminalPollMs);

    // The second registration of parameter 4 is the one that holds.
    defineParam(RadioConfigurationId, tr("Radio Configuration"), tr("Bad Radio Configuration"), true);

    bind(keepAliveCodes.binding(KeepAliveId, ui->comboBox_KeepAlive));
    // The raw bytes are wrapped in an OrqParam, so the binding and direct callers share one codec.
    bind(ParamBinding(
        RsParamsId, RsParameters::Size,
        [this](const QByteArray &b) { decodeRsParameters(OrqParam(RsParamsId, b)); },
        [this]() { return encodeRsParameters().data(); },
        ui->groupBox_serialParameters));
    bind(ParamBinding::combo(ExtendedPayload, ui->comboBox_ExtendedSize));
    bind(ParamBinding::scaled(MasterTimeoutId, 2, ui->doubleSpinBox_TimeoutMaster, 1000.0, false));
}

void OrqRailModV2::hideControls()
{
    // Connected by hand: the slot's name lacks the on_object_signal form that Qt's
    // connectSlotsByName() looks for.
    connect(ui->widgetRadioCfg, &WdgRadioCfg::wdgRadioXevTypeChanged, this,
            &OrqRailModV2::on_xevTypeChanged);
    if (isOffline())
        ui->groupBoxDebugRs->setEnabled(false);
}

// ---- Codecs ------------------------------------------------------------------------------

int OrqRailModV2::setKeepAliveCode(const OrqParam &param)
{
    // A refused parameter leaves the combo untouched.
    if (param.param() != KeepAliveId || param.isBuf() || param.size() != 1)
        return -1;
    const quint8 code = quint8(param.data().at(0));
    // A code without item shows none: an item left from before would look chosen.
    ui->comboBox_KeepAlive->setCurrentIndex(keepAliveCodes.itemOf(ui->comboBox_KeepAlive, code));
    // Judged by the table, not by the combo: code 9, for one, is not in it and gives -1.
    return keepAliveCodes.knows(code) ? 0 : -1;
}

OrqParam OrqRailModV2::encodeRsParameters() const
{
    // Each field goes back as read until its combo is edited.
    return m_rs->param();
}

int OrqRailModV2::decodeRsParameters(const OrqParam &param)
{
    if (param.param() != RsParamsId)
        return -1;
    // Anything but two plain bytes reads as 0.
    const quint16 v = param.toU16();
    // RsParameters takes exactly two bytes, low byte first, so the value is rebuilt in that shape.
    // 0x5031 becomes 0x31, 0x50 and shows RS485, 9600 bps, no parity, 8 bits and 1 stop bit.
    QByteArray bytes(RsParameters::Size, '\0');
    bytes[0] = char(v & 0xFF);
    bytes[1] = char(v >> 8);
    m_rs->decode(OrqParam(RsParamsId, bytes));
    return 0;
}

// ---- Parameters --------------------------------------------------------------------------

void OrqRailModV2::setValues(QList<OrqParam> &params)
{
    // The page can be destroyed while values are being shown, for instance when a message box runs
    // its own event loop. No member may be touched afterwards until this pointer has been checked.
    QPointer<OrqRailModV2> self(this);
    QList<OrqParam> frames;
    QList<OrqParam> others;
    for (const OrqParam &p : qAsConst(params))
        (isFrameId(p.param()) ? frames : others) << p;

    // The other parameters go first, so that technology and extended size are applied before the
    // tree takes its frames.
    OrqPage::setValues(others);
    if (!self)
        return;
    // A configuration without frame parameters says nothing about the frames.
    if (!frames.isEmpty() && !showFrames(frames))
        return;
    ui->wdgUartTerm_DebugRs->resumePolling();
}

void OrqRailModV2::decodeValue(const OrqParam &param)
{
    // The technology has no binding here; a value isPlain() refuses is dropped without a message.
    if (param.param() != RadioTechnology)
        ModbusGatewayPage::decodeValue(param);
    // Radio modules without a technology switch still carry it.
    else if (isPlain(param, 1))
        ui->widgetRadioCfg->setRadioTechnology(quint8(param.data().at(0)));
}

void OrqRailModV2::getValues()
{
    addParam(keepAliveCode());
    addParam(radioConfigurationParam());
    addParam(bound(RsParamsId));
    addParam(bound(MasterTimeoutId));
    addParam(bound(ExtendedPayload));
    addParam(radioTechnologyParam());
    // Offset and maximum must agree with defineGatewayParams() and isFrameId(), or frames written
    // here would not be recognised when read back.
    addParams(ui->treeView_MmP1->toParams(FrameIdOffset, MaxFrames));
}

// ---- Statistics --------------------------------------------------------------------------

void OrqRailModV2::updateStatistics()
{
    const WdgRailModTreeViewModbusFrameV2 *tree = ui->treeView_MmP1;
    const int frames = tree->frameCount();
    const int radioFrames = tree->radioFrameCount();
    const int payload = tree->maxRadioPayload();
    const float load = tree->load();
    const int technology = ui->widgetRadioCfg->radioTechnology();
    const QString head = framesText(quint32(frames), MaxFrames) + tr("Radio Load: ");

    QString text;
    if ((technology == XEV_TYPE_SIGFOX || technology == XEV_TYPE_LORAWAN) && !std::isfinite(load)) {
        // Only a device gives a periodic radio frame of 0 H 0 Min: no load to show.
        text = head + tr("cannot be computed") + QStringLiteral("\n(")
             + tr("a periodic radio frame is sent every 0H 0Min") + QStringLiteral(") ");
        if (technology == XEV_TYPE_SIGFOX)
            ui->label_Warning->hide();
        else
            ui->label_Warning->setVisible(m_loadBudget == BudgetLoRa);
    } else if (technology == XEV_TYPE_SIGFOX) {
        ui->label_Warning->hide();
        // The load is in bytes per minute, so this is hundredths of a byte per hour, and dividing
        // by whole bytes gives a percentage directly. With a payload of 12 the budget is 72 bytes
        // per hour; a load of 0.5 gives 3000, shown as 41% and "30 / 72".
        const qint64 perHour = truncatedLoad(load, 100.0 * 60.0);
        const qint64 budget = qint64(payload) * 6;
        text = head + QString::number(budget > 0 ? perHour / budget : 0) + QLatin1Char('%');
        if (radioFrames > 0)
            text += QStringLiteral("\n(") + QString::number(double(perHour) / 100.0, 'g', 6)
                  + QStringLiteral(" / ") + QString::number(budget)
                  + tr(" bytes per hour available) ");
    } else if (technology == XEV_TYPE_LORAWAN) {
        const int extended = ui->comboBox_ExtendedSize->currentIndex();
        // With the first extended size the load has to exceed WarningLoad; with the second a
        // single radio frame is enough.
        ui->label_Warning->setVisible(
            m_loadBudget == BudgetLoRa && radioFrames > 0
            && ((double(load) > WarningLoad && extended == 0) || extended == 1));
        // Hundredths of a byte per minute, set against one payload per minute: a load of 12.75
        // with a payload of 51 gives 1275 / 51 = 25%.
        const qint64 perMinute = truncatedLoad(load, 100.0);
        text = head + QString::number(payload > 0 ? perMinute / payload : 0) + QLatin1Char('%');
        if (radioFrames > 0)
            text += QStringLiteral("\n(") + QString::number(double(perMinute) / 100.0, 'g', 6)
                  + QStringLiteral(" / ") + QString::number(payload)
                  + tr(" bytes per min  available) ");
    }
    ui->label_MmP1RadioLoad->setText(text);
}

// ---- Slots -------------------------------------------------------------------------------

void OrqRailModV2::followRadioPayload()
{
    // From the technology and the extended size together, so that the order in which
    // a configuration brings them does not matter.
    int payload = PayloadSigfox;
    if (ui->widgetRadioCfg->radioTechnology() != XEV_TYPE_SIGFOX)
        payload = ui->comboBox_ExtendedSize->currentIndex() != 0 ? PayloadExtended : PayloadNormal;
    ui->treeView_MmP1->setMaxRadioPayload(payload);
    // The bytes used are worked out again under the new limit before the statistics read the tree.
    ui->treeView_MmP1->updateByteUsed();
    updateStatistics();
}

void OrqRailModV2::on_comboBox_ExtendedSize_currentIndexChanged(int)
{
    followRadioPayload();
}

void OrqRailModV2::on_xevTypeChanged()
{
    WdgRailModTreeViewModbusFrameV2 *tree = ui->treeView_MmP1;
    const bool sigfox = ui->widgetRadioCfg->radioTechnology() == XEV_TYPE_SIGFOX;
    // Set before followRadioPayload(), whose call to updateStatistics() tests it; later, the
    // warning would follow the former technology.
    m_loadBudget = sigfox ? BudgetSigfox : BudgetLoRa;
    tree->setMinPeriod(sigfox ? MinPeriodSigfox : MinPeriodLoRa);
    // Hiding the combo keeps its choice: it counts again once Sigfox is left, and getValues()
    // collects it meanwhile.
    ui->comboBox_ExtendedSize->setVisible(!sigfox);
    ui->label_Extended->setVisible(!sigfox);
    followRadioPayload();
}
