/*
 * Fills, reads back and limits the configuration page of a Modbus gateway whose layout depends on
 * radio module and firmware revision. registerParams() must run before a load or an apply: it sets
 * the frame limit, the frame id offset and the hourly radio budget that the later steps share, and
 * it creates the serial codec and the widget bindings. On a load, setValues() sends the frame
 * parameters through placeFrames() to the tree, and only then passes the rest to the bound
 * widgets. getValues() goes the other way and adds only the parameters the firmware takes. Period
 * changes rerun updateStatistics(), which ties the period and the radio frames allowed to each
 * other.
 */
#include "pages/modbus/OrqRailMod.h"

#include "ui_OrqRailMod.h"

#include <QPointer>
#include <QSet>

#include <algorithm>
#include <functional>

#include "link/LogCategories.h"
#include "pages/modbus/WdgRailModTreeViewModbusFrame.h"
#include "widgets/RangeKeeper.h"

namespace {

enum Param : quint8 {
    Date = 2,
    Pairing = 11,
    StatementPeriod = 14,
};

// Firmware revisions that change the page.
const int RevKeepAlive = 800;        // 3.2.0
// Revisions are compared as plain integers whose hex digits spell the version: 803 is 0x323, shown
// as 3.2.3, and 828 is 0x33C, shown as 3.3.C.
const int RevRs485Only = 803;        // 3.2.3
const int RevFramesFrom15 = 821;     // 3.3.5
const int RevRadioSettings = 823;    // 3.3.7
const int RevLargeFrames = 828;      // 3.3.C

const int SlotCount = WdgRailModTreeViewModbusFrame::SlotCount;
// Earlier firmware numbers its frames 15 ids higher and writes 32 of them, so its table covers ids
// 30 to 61 instead of starting at 15.
const quint32 FramesBefore821 = 32;
const quint8 OffsetBefore821 = 15;
// The last frame parameter of either layout.
const int LastFrame = 15 + OffsetBefore821 + SlotCount - 1;

// At 60 minutes an hour this makes 40320 minutes, which still fits the 16-bit period parameter.
const int MaxPeriodHours = 672;

// Radio frames an hour and radio frame payload, by radio module and firmware.
struct RadioLimit
{
    quint32 nebType;
    int fromRev;
    quint32 framesPerHour;
    int payload;
};
// Rows of one module must stay in rising order of fromRev, because the lookup keeps the last row
// that matches.
const RadioLimit radioLimits[] = {
    {3, 0, 6, 12},
    {4, 0, 6, 12},
    {11, 0, 6, 12},
    {5, 0, 15, 36},
    {5, RevRadioSettings, 60, 36},
    {5, RevLargeFrames, 60, 51},
};

// The scan goes on after a match, so the newest applicable row wins: module 5 at revision 825
// matches the rows from 0 and from 823 and gets 60 frames an hour with 36 bytes; at 828 the
// payload becomes 51. An unlisted module gives null, which callers must check.
const RadioLimit *radioLimit(quint32 nebType, int orqRev)
{
    const RadioLimit *found = nullptr;
    for (const RadioLimit &l : radioLimits) {
        if (l.nebType == nebType && orqRev >= l.fromRev)
            found = &l;
    }
    return found;
}

QString trPage(const char *text)
{
    return QCoreApplication::translate(OrqRailMod::Context, text);
}

} // namespace

OrqRailMod::~OrqRailMod()
{
    // Called here while the object is still an OrqRailMod; by the time the base destructor runs,
    // the members of this class are gone and virtual calls no longer reach it.
    stopGateway();
}

int OrqRailMod::radioPayload() const
{
    const RadioLimit *limit = radioLimit(nebType(), orqRev());
    return limit ? limit->payload : 0;
}

// The pairing parameter is defined and bound for all modules, but this test decides whether an
// apply sends it.
bool OrqRailMod::writesPairing() const
{
    return nebType() == 5 && orqRev() >= RevRadioSettings;
}

// Period in minutes, taken from both spin boxes: 2 h 30 min gives 150.
quint16 OrqRailMod::statementPeriod() const
{
    return quint16(quint32(quint16(ui->spinBox_MmSp1H->value())) * 60
                   + quint32(ui->spinBox_MmSp1M->value()));
}

// ---- Set-up ------------------------------------------------------------------------------

OrqPage::Setup OrqRailMod::setupForm()
{
    ui = setUpForm<Ui::OrqRailMod>();
    Setup s = setGateway({ui->treeView_MmP1, ui->wdgUartTerm_DebugRs,
                          {ui->comboBox_RsType, ui->comboBox_RsBaudrate, ui->comboBox_RsDatabit,
                           ui->comboBox_RsParity, ui->comboBox_RsStopbit},
                          Context});
    // Same threshold as in registerParams(), which hides the radio panel below it; the two must
    // change together.
    if (orqRev() >= RevRadioSettings)
        s.radio = ui->widgetRadioCfg;
    return s;
}

void OrqRailMod::registerParams()
{
    const bool from821 = int(orqRev()) >= RevFramesFrom15;
    // Must be set before the frame parameters are defined and before the first updateStatistics(),
    // which both rely on these values.
    m_maxFrames = from821 ? SlotCount : FramesBefore821;
    m_frameIdOffset = from821 ? 0 : OffsetBefore821;

    defineParam(Date, tr("Date"), tr("Can't set unix timestamp"), false);
    defineParam(Pairing, tr("Network parameters"), QString(), false);
    defineParam(StatementPeriod, tr("Modbus master statement period 1"), QString(), false);
    // All slots are defined even where the firmware writes only 32, so the later ids of a longer
    // table are still known to the page.
    defineGatewayParams(quint8(FirstFrameId + m_frameIdOffset), SlotCount);

    WdgRailModTreeViewModbusFrame *tree = ui->treeView_MmP1;
    const RadioLimit *limit = radioLimit(nebType(), orqRev());
    m_maxRadioFramesPerHour = limit ? limit->framesPerHour : 0;
    tree->setMaxRadioPayload(limit ? limit->payload : 0);
    // Without a known radio limit no frame is allowed: placeFrames() then leaves out an own-layout
    // table, and getValues() writes no frames.
    if (!limit)
        m_maxFrames = 0;
    tree->setMaxFrames(int(m_maxFrames));
    tree->setMaxRadioFrames(int(m_maxRadioFramesPerHour));
    updateStatistics();

    ui->label_Warning->hide();
    // Module 5 below revision 823 falls in neither branch, so its pairing controls stay as the
    // form set them up.
    if (nebType() != 5) {
        ui->label_PairingMethod->hide();
        ui->comboBox_PairingMethod->hide();
    } else if (writesPairing()) {
        ui->label_PairingMethod->show();
        ui->comboBox_PairingMethod->show();
        ui->comboBox_PairingMethod->setEnabled(true);
    }
    if (int(orqRev()) < RevKeepAlive) {
        ui->comboBox_KeepAlive->hide();
        ui->label_KeepAlive->hide();
    }
    if (int(orqRev()) >= RevRs485Only) {
        // The text searched for must match the combo entry exactly, in the current translation:
        // findText() returns -1 otherwise, and that index leaves the combo with no selection.
        ui->comboBox_RsType->setCurrentIndex(ui->comboBox_RsType->findText(
            trPage("RS485"), Qt::MatchExactly | Qt::MatchCaseSensitive));
        ui->comboBox_RsType->setEnabled(false);
    }

    // The terminal polls the line from the start, at its own interval.
    ui->wdgUartTerm_DebugRs->setDevice(this, SerialSendCommand, SerialReceiveCommand, true);

    if (int(orqRev()) < RevRadioSettings) {
        ui->RadioCfgGroupBox->hide();
        ui->widgetRadioCfg->hide();
    } else {
        defineParam(RadioConfigurationId, tr("Radio Configuration"), tr("Bad Radio Configuration"),
                    true);
    }

    m_rs = std::make_unique<RsParameters>(serialCombos(), Context, int(orqRev()));
    bind(ParamBinding::keepAlive(KeepAliveId, ui->comboBox_KeepAlive));
    bind(ParamBinding::combo(Pairing, ui->comboBox_PairingMethod));
    bind(ParamBinding::scaled(MasterTimeoutId, 2, ui->doubleSpinBox_TimeoutMaster, 1000.0, false));
    QSpinBox *hours = ui->spinBox_MmSp1H;
    QSpinBox *minutes = ui->spinBox_MmSp1M;
    // One 16-bit parameter is spread over two spin boxes: 150 is shown as 2 hours and 30 minutes,
    // and statementPeriod() joins them again for writing.
    bind(ParamBinding(
        StatementPeriod, 2,
        [hours, minutes](const QByteArray &b) {
            const int v = int(ParamBinding::fieldValue(b, false));
            // Hours first: they set the minutes' range.
            hours->setValue(v / 60);
            minutes->setValue(v % 60);
            // What the device holds is what stays, whatever a range cut on the way.
            RangeKeeper::of(hours)->forget();
            RangeKeeper::of(minutes)->forget();
        },
        [this]() { return ParamBinding::fieldBytes(statementPeriod(), 2); }, hours));
}

void OrqRailMod::hideControls()
{
    // The terminal needs a gateway to exchange with.
    if (isOffline())
        ui->groupBoxDebugRs->setEnabled(false);
}

// ---- Codecs ------------------------------------------------------------------------------

int OrqRailMod::setKeepAliveCode(const OrqParam &param)
{
    // Returns -1 without touching the page unless this is the keep-alive parameter with exactly
    // one byte.
    if (param.param() != KeepAliveId || param.isBuf() || param.size() != 1)
        return -1;
    QList<OrqParam> one{param};
    // The base version is called directly, since setValues() of this class would clear
    // m_otherLayoutIds and lose track of a table already shown from another layout.
    OrqPage::setValues(one);
    return 0;
}

OrqParam OrqRailMod::encodeRsParameters() const
{
    return m_rs->param();
}

int OrqRailMod::decodeRsParameters(const OrqParam &param)
{
    return m_rs->decode(param) ? 0 : -1;
}

// ---- Parameters --------------------------------------------------------------------------

void OrqRailMod::setValues(QList<OrqParam> &params)
{
    QList<OrqParam> frames;
    QList<OrqParam> others;
    m_otherLayoutIds.clear();
    for (const OrqParam &p : qAsConst(params))
        (p.param() >= FirstFrameId && p.param() <= LastFrame ? frames : others) << p;

    // The frames first: the period is shown within the limits they set.
    if (!frames.isEmpty() && !placeFrames(frames))
        return;
    OrqPage::setValues(others);
}

// Gives the id of position 0 in the table read. Empty parameters do not count as evidence. On a
// page whose frames start at 15, ids 30 to 61 all filled give 30, whereas only 30 to 40 filled is
// ambiguous and is taken as the page's own layout.
int OrqRailMod::layoutOf(const QList<OrqParam> &frames) const
{
    QSet<int> ids;
    for (const OrqParam &p : frames) {
        if (!p.data().isEmpty())
            ids.insert(p.param());
    }
    const int own = FirstFrameId + m_frameIdOffset;
    const int earlierFirst = FirstFrameId + OffsetBefore821;
    auto any = [&ids](const std::function<bool(int)> &test) {
        return std::any_of(ids.cbegin(), ids.cend(), test);
    };
    // Below 3.3.5 the frames start at 30: a frame before that comes from a later gateway.
    if (m_frameIdOffset != 0)
        return any([own](int id) { return id < own; }) ? FirstFrameId : own;
    // From 3.3.5 on, a table with nothing below 30 is an earlier gateway's when it
    // holds the whole of 30 to 61, or anything past 63 (written by an earlier version
    // of this tool).
    if (any([earlierFirst](int id) { return id < earlierFirst; }))
        return own;
    bool whole = true;
    for (int k = 0; k < int(FramesBefore821); ++k)
        whole = whole && ids.contains(earlierFirst + k);
    return whole || any([](int id) { return id > FirstFrameId + SlotCount - 1; }) ? earlierFirst
                                                                                : own;
}

// Shows the frames and warns about those that do not fit. False means the caller must stop.
bool OrqRailMod::placeFrames(const QList<OrqParam> &frames)
{
    QPointer<OrqRailMod> self(this);
    WdgRailModTreeViewModbusFrame *tree = ui->treeView_MmP1;
    const int own = FirstFrameId + m_frameIdOffset;
    const int first = layoutOf(frames);
    const int limit = int(m_maxFrames);

    // A table of this page's layout goes back slot for slot: what lies past the frames
    // the page writes is left out. Another layout is shown from position 0 and written
    // from its rows.
    QList<OrqParam> shown;
    QList<int> leftOut;
    for (const OrqParam &p : frames) {
        const int position = int(p.param()) - first;
        // With 32 frames from id 30, id 62 is position 32 and is left out. Ids outside the slot
        // range are not dropped here; they go on to showFrames() unchanged.
        if (first == own && position >= limit && position < SlotCount) {
            // Only slots holding a non-zero byte are worth a warning; empty or zeroed ones are
            // dropped silently.
            if (p.data().count('\0') != p.data().size() && !leftOut.contains(p.param()))
                leftOut << p.param();
            continue;
        }
        // Recorded before the id is changed, because tookAsOwn() and takesElsewhere() are asked
        // about the ids as read. In a table starting at 30, id 32 is position 2 and goes to the
        // tree as 17.
        if (first != own)
            m_otherLayoutIds.insert(p.param());
        // The tree takes an earlier gateway's table at ids from 15.
        shown << (first != own && first != FirstFrameId && position >= 0 && position < SlotCount
                      ? OrqParam(quint8(FirstFrameId + position), p.data(), p.index())
                      : p);
    }
    if (!showFrames(shown))
        return false;

    QString cut;
    if (first != own) {
        tree->writeFromRows();
        // Counted before the cut, so that the message gives the size of the table as read.
        const int read = tree->frameCount();
        if (tree->keepFirstFrames(limit) > 0)
            cut = tr("The table read holds %1 Modbus frames; this gateway takes %2. The "
                     "frames past the first %2 are not shown and will not be written.")
                      .arg(read)
                      .arg(limit);
    } else if (!leftOut.isEmpty()) {
        QStringList ids;
        for (int id : qAsConst(leftOut))
            ids << QString::number(id);
        cut = tr("This gateway takes %1 Modbus frames. The frame parameters read at %2 lie "
                 "past them: they are not shown and will not be written.")
                  .arg(limit)
                  .arg(ids.join(QStringLiteral(", ")));
    }
    if (cut.isEmpty())
        return true;
    // The page can be deleted while the warning is up. The guard then turns null, and the false
    // result keeps setValues() from using a destroyed object.
    showWarning(tr("Modbus frames"), cut);
    return !self.isNull();
}

bool OrqRailMod::tookAsOwn(quint8 id, quint32) const
{
    // A table of the other layout is shown from its rows: its ids are not this page's.
    return !m_otherLayoutIds.contains(id);
}

bool OrqRailMod::takesElsewhere(quint8 id) const
{
    return m_otherLayoutIds.contains(id) || ModbusGatewayPage::takesElsewhere(id);
}

void OrqRailMod::decodeValue(const OrqParam &param)
{
    // Serial parameters go through this page's own codec; when it refuses them, the load only logs
    // it and carries on.
    if (param.param() != RsParamsId)
        ModbusGatewayPage::decodeValue(param);
    else if (decodeRsParameters(param) != 0)
        qCWarning(lcModbus) << "serial parameters of" << param.size() << "bytes ignored";
}

void OrqRailMod::getValues()
{
    // The gateway keeps its own clock.
    addParam(OrqParam(Date, QByteArray(4, '\0')));
    // These revision tests mirror the ones in registerParams(), so a control hidden for old
    // firmware is not written either.
    if (int(orqRev()) >= RevKeepAlive)
        addParam(keepAliveCode());
    if (int(orqRev()) >= RevRadioSettings)
        addParam(radioConfigurationParam());
    addParam(encodeRsParameters());
    addParam(bound(MasterTimeoutId));
    addParam(bound(StatementPeriod));
    // Never past the page's own frame parameters.
    addParams(ui->treeView_MmP1->toParams(m_frameIdOffset, quint8(m_maxFrames))
                  .mid(0, int(m_maxFrames)));
    if (writesPairing())
        addParam(bound(Pairing));
}

// ---- Statistics --------------------------------------------------------------------------

void OrqRailMod::updateStatistics()
{
    WdgRailModTreeViewModbusFrame *tree = ui->treeView_MmP1;
    const quint32 frames = quint32(tree->frameCount());
    const quint32 radioFrames = quint32(tree->radioFrameCount());
    const quint32 perHour = m_maxRadioFramesPerHour;
    const quint32 period = statementPeriod();

    // Shortest period that keeps the radio frames within the hourly budget: 3 frames at 6 an hour
    // need 30 minutes. The test avoids a division by zero for an unknown module.
    if (perHour != 0)
        m_minPeriod = radioFrames * 60 / perHour;
    // Slow modules never go below 10 minutes. At 60 an hour each radio frame costs one minute, so
    // only a table without radio frames needs raising, to 1.
    if (m_minPeriod < 10 && perHour <= 15)
        m_minPeriod = 10;
    else if (m_minPeriod == 0 && perHour == 60)
        m_minPeriod = 1;

    // A raised minimum moves the value, whose change runs this again; hours passed on
    // the way leave the minutes as they were.
    RangeKeeper::of(ui->spinBox_MmSp1M)
        ->setMinimum(period / 60 > m_minPeriod / 60 ? 0 : int(m_minPeriod % 60));
    // A minimum of 70 minutes becomes 1 hour here and 10 minutes above; from 2 hours on, the
    // minutes may drop to 0.
    RangeKeeper::of(ui->spinBox_MmSp1H)->setMinimum(int(m_minPeriod / 60));
    // Read again, since the new minimums may have moved the spin boxes.
    const quint32 s = statementPeriod();

    // Radio frames allowed in one period stop growing past 60 minutes for slow modules, and past
    // the tree's frame limit at 60 an hour. At 15 an hour, 20 minutes allow 5 frames, and 60
    // minutes or more allow 15.
    quint32 effective = qMax(s, m_minPeriod);
    if (s > 60 && perHour <= 15)
        effective = 60;
    else if (s > quint32(tree->maxFrames()) && perHour == 60)
        effective = quint32(tree->maxFrames());
    const quint32 limit = perHour * effective / 60;
    tree->setMaxRadioFrames(int(limit));

    // Warns when radio frames come too close together, in whole minutes for each: 30 minutes for 5
    // frames gives 6, which warns below revision 828 only; 15 minutes gives 3, which warns on
    // later firmware too.
    ui->label_Warning->setVisible(perHour == 60 && radioFrames != 0 && s / radioFrames < 10
                                  && (s / radioFrames < 4 || int(orqRev()) < RevLargeFrames));

    QString text = framesText(frames, m_maxFrames) + tr("Radio Frames: ")
                 + QString::number(radioFrames);
    // A zero limit would divide by zero, so it is shown as a full load instead.
    if (perHour != 0 && limit != 0)
        text += QLatin1Char('/') + QString::number(limit) + QStringLiteral(", ") + tr("Radio Load: ")
              + QString::number(radioFrames * 100 / limit) + QLatin1Char('%');
    else
        text += QStringLiteral("/0, ") + tr("Radio Load: ") + QStringLiteral("100%");
    ui->label_MmP1RadioLoad->setText(text);
}

// ---- Slots -------------------------------------------------------------------------------

void OrqRailMod::on_spinBox_MmSp1M_valueChanged(int)
{
    updateStatistics();
}

void OrqRailMod::on_spinBox_MmSp1H_valueChanged(int arg1)
{
    updateStatistics();
    // At 672 hours the minutes are held at 0, so the total cannot pass the longest period.
    RangeKeeper::of(ui->spinBox_MmSp1M)->setMaximum(arg1 < MaxPeriodHours ? 59 : 0);
}

