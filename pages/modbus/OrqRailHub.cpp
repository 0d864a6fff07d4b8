#include "pages/modbus/OrqRailHub.h"

#include "ui_OrqRailHub.h"

#include <QApplication>
#include <QPointer>
#include <QVector>

#include "link/LogCategories.h"
#include "pages/modbus/ModbusRtu.h"
#include "pages/modbus/RsParameters.h"
#include "pages/modbus/WdgHubList.h"
#include "pages/modbus/WdgHubModTable.h"
#include "widgets/WdgRadioCfg.h"

namespace {
enum Param : quint8 {
    RadioParameters = 4,
    SerialLine = 10,
    FirstConcentrated = 15,
    LastConcentrated = 46,
    SlaveAddress = 47,
    FirstDenied = 48,
    LastDenied = 59,
};

enum SubCommand : quint8 {
    ReadEntry = 0x04,
    ForwardModbus = 0x10,
    ProductCount = 0x11,
    ClearDenyList = 0x12,
};

const int MaxConcentrated = 32;
const int MinSlave = 1;
const int MaxSlave = 247;
const quint8 ReadHoldingRegisters = 3;
const quint32 ClearDenyTimeoutMs = 10000;
} // namespace

OrqPage::Setup OrqRailHub::setupForm()
{
    ui = setUpForm<Ui::OrqRailHub>();
    m_rs = std::make_unique<RsParameters>(
        RsParameters::Combos{ui->comboBox_RsType, ui->comboBox_RsBaudrate, ui->comboBox_RsDatabit,
                             ui->comboBox_RsParity, ui->comboBox_RsStopbit},
        staticMetaObject.className(), orqRev());
    m_rs->keepingOtherSizes();

    Setup s = formPanels();
    s.classChoice = 0;
    s.localModes = true;
    s.loRaSigfoxSwitch = false;
    s.radioSeesOffline = false;
    // The hub restarts its poll after an apply, never the device.
    s.technologySlots = false;
    // The register poll starts with the first load, not with the page.
    s.pollIntervalMs = 0;
    return s;
}

void OrqRailHub::registerParams()
{
    defineParam(SerialLine, tr("RS parameters"), tr("One or several serial parameters are bad"),
                false);
    defineParam(RadioParameters, tr("Radio parameters"), tr("Bad radio parameters"), true);
    defineParam(SlaveAddress, tr("Modbus slave address"), tr("Bad modbus slave address"), false);
    for (int id = FirstConcentrated; id <= LastConcentrated; ++id)
        defineParam(quint8(id), tr("Concentrated device %1").arg(id - 14),
                    tr("Bad configuration for concentrated device %1").arg(id - 14), false);
    for (int id = FirstDenied; id <= LastDenied; ++id)
        defineParam(quint8(id), tr("Denied device %1").arg(id - 47),
                    tr("Bad configuration for denied device %1").arg(id - 47), false);

    // An address the hub gives in another size goes back as it gave it until edited.
    bind(ParamBinding::spin(SlaveAddress, 1, ui->spinBox_modbusAddr).keepingOtherSizes());
}

void OrqRailHub::afterSetUp()
{
    connect(ui->wdg_List, SIGNAL(deviceCreated(QString, int, bool)), ui->wdg_ModTable,
            SLOT(onCreatedDevice(QString, int, bool)));
    connect(ui->wdg_List, SIGNAL(deviceDeleted(QByteArray)), ui->wdg_ModTable,
            SLOT(onDeletedDevice(QByteArray)));
    connect(ui->wdg_List, SIGNAL(deviceAllDeleted()), ui->wdg_ModTable, SLOT(onDeletedAll()));
    connect(ui->wdg_List, SIGNAL(clearBlackList()), this, SLOT(onClearBlackList()));
    connect(ui->wdg_ModTable, SIGNAL(updateConf()), this, SLOT(onUpdateConf()));
    connect(this, SIGNAL(cfgApplyToDeviceEnd()), this, SLOT(on_cfgApplyToDeviceEnd()));
    connect(this, SIGNAL(cfgLoadFromDevice()), this, SLOT(on_cfgLoadFromDevice()));

    // A product refused once may fit again after the user changed the list.
    const auto forgetRefused = [this]() { m_refusedProducts.clear(); };
    connect(ui->wdg_List, &WdgHubList::deviceDeleted, this, forgetRefused);
    connect(ui->wdg_List, &WdgHubList::deviceAllDeleted, this, forgetRefused);
}

// ---- Poll timer ------------------------------------------------------------------------

void OrqRailHub::setPollPeriod(int ms)
{
    m_pollPeriod = ms;
    if (isPolling())
        restartPoll();
}

void OrqRailHub::restartPoll()
{
    // startPoll() connects the timer again: one connection, one cycle a tick.
    stopPoll();
    startPoll(m_pollPeriod);
}

void OrqRailHub::on_cfgApplyToDeviceEnd()
{
    restartPoll();
}

void OrqRailHub::on_cfgLoadFromDevice()
{
    stopPoll();
}

// ---- Parameters to widgets -------------------------------------------------------------

void OrqRailHub::setValues(QList<OrqParam> &params)
{
    m_settingValues = true;
    QMap<int, quint32> allow;
    for (const OrqParam &p : qAsConst(params)) {
        if (p.param() < FirstConcentrated || p.param() > LastConcentrated || p.isBuf()
            || p.size() == 0)
            continue;
        const int row = p.param() - FirstConcentrated;
        // A slot of another size is shown as far as four bytes go, and kept as read.
        const QByteArray fitted = p.data().left(4) + QByteArray(4 - qMin(p.size(), 4), '\0');
        allow[row] = OrqParam(p.param(), fitted).toU32();
        if (p.size() == 4)
            m_keptSlots.remove(row);
        else
            m_keptSlots[row] = {p.data(), allow[row]};
    }
    if (!allow.isEmpty())
        showAllowList(allow);
    OrqPage::setValues(params);
    m_settingValues = false;
    m_refusedProducts.clear();
    restartPoll();
}

void OrqRailHub::showAllowList(const QMap<int, quint32> &ids)
{
    // An empty slot of the configuration empties its row: the list shows what the
    // hub holds, so that an apply writes back the same slots.
    QVector<quint32> shown(MaxConcentrated);
    for (int r = 0; r < MaxConcentrated; ++r)
        shown[r] = ui->wdg_List->deviceId(quint8(r));
    QVector<quint32> wanted = shown;
    for (auto it = ids.cbegin(); it != ids.cend(); ++it)
        wanted[it.key()] = it.value();
    if (wanted == shown)
        return;
    ui->wdg_List->onMenuRemoveAllDevice();
    for (int r = 0; r < MaxConcentrated; ++r)
        ui->wdg_List->setAllowDevice(wanted[r], quint8(r));
}

void OrqRailHub::decodeValue(const OrqParam &param)
{
    const quint8 id = param.param();
    if (id >= FirstDenied && id <= LastDenied) {
        if (isPlain(param, 4))
            ui->wdg_List->setDenyDevice(param.toU32(), quint8(id - FirstDenied));
        return;
    }
    switch (id) {
    case RadioParameters:
        decodeRadioConfig(param);
        break;
    case SerialLine:
        decodeRsParameters(param);
        break;
    default:
        // The allow list is shown before the other parameters; the slave address is bound.
        break;
    }
}

int OrqRailHub::decodeRsParameters(const OrqParam &param)
{
    return m_rs->decode(param) ? 0 : -1;
}

// ---- Widgets to parameters -------------------------------------------------------------

void OrqRailHub::getValues()
{
    stopPoll();
    for (int r = 0; r < MaxConcentrated; ++r) {
        const quint8 id = quint8(FirstConcentrated + r);
        const quint32 device = ui->wdg_List->deviceId(quint8(r));
        const auto kept = m_keptSlots.constFind(r);
        if (kept != m_keptSlots.constEnd() && kept->shown == device)
            addParam(OrqParam(id, kept->bytes));
        else
            addParam(OrqParam(id, device));
    }
    addParam(OrqParam(RadioParameters, ui->widgetRadioCfg->radioConfigBytes(), quint8(0)));
    addParam(bound(SlaveAddress));
    addParam(encodeRsParameters());
}

OrqParam OrqRailHub::encodeRsParameters() const
{
    return m_rs->param();
}

// ---- User actions ----------------------------------------------------------------------

void OrqRailHub::onUpdateConf()
{
    // Showing a configuration rebuilds the lists: nothing the user changed. Offline
    // there is no device: the edit is kept for saving.
    if (m_settingValues || isOffline())
        return;
    // Written once what runs on the link has ended.
    if (m_polling || !linkIdle()) {
        m_applyPending = true;
        return;
    }
    apply();
}

void OrqRailHub::onClearBlackList()
{
    if (isOffline())
        return;
    // The list shows it cleared: it goes out once what runs on the link has ended.
    if (m_polling || !linkIdle()) {
        m_clearDenyPending = true;
        return;
    }
    clearDenyList();
}

void OrqRailHub::clearDenyList()
{
    systemCommand(ClearDenyList, QByteArray(), ClearDenyTimeoutMs, true, false);
}

void OrqRailHub::runPending()
{
    QPointer<OrqRailHub> self(this);
    // Run at the end of a poll, the page still busy with it.
    if (m_clearDenyPending) {
        m_clearDenyPending = false;
        if (!isOffline())
            clearDenyList();
        if (!self)
            return;
    }
    if (m_applyPending) {
        m_applyPending = false;
        apply();
    }
}

// ---- Register poll ---------------------------------------------------------------------

void OrqRailHub::updateValues()
{
    // One exchange at a time, and none under a box the user has to answer first.
    if (isOffline() || preventCommunications || m_polling || QApplication::activeModalWidget())
        return;
    QPointer<OrqRailHub> self(this);
    {
        const BusyGuard busy(this);
        m_polling = true;
        const Cycle cycle = pollCycle();
        if (cycle == Cycle::Gone || !self)
            return;
        m_polling = false;
    }
    runPending();
}

OrqRailHub::Cycle OrqRailHub::pollCycle()
{
    QPointer<OrqRailHub> self(this);
    const bool showErrors = !m_errorShown;
    const auto ask = [this, showErrors](quint8 sub, const QByteArray &args) {
        return systemCommand(sub, args, ExchangeTimeoutMs, showErrors, true);
    };
    const auto failed = [this]() {
        m_errorShown = true;
        return Cycle::Ended;
    };

    // The device's byte may be 0 (broadcast) or above 247: the poll asks a real slave.
    const quint8 slave = quint8(qBound(MinSlave, ui->spinBox_modbusAddr->value(), MaxSlave));
    const int known = ui->wdg_ModTable->deviceCount();

    QByteArray answer = ask(ProductCount, QByteArray());
    if (!self)
        return Cycle::Gone;
    if (answer.isEmpty())
        return failed();
    qCDebug(lcModbus) << "nb product :" << answer.toHex();
    int products = quint8(answer.at(0));
    if (products > MaxConcentrated) {
        qCWarning(lcModbus) << "hub reports" << products << "products; reading"
                            << MaxConcentrated;
        products = MaxConcentrated;
    }

    for (int i = 0; i < products; ++i) {
        // The user's own exchange goes first; the next cycle reads the rest.
        if (m_applyPending || m_clearDenyPending)
            return Cycle::Ended;
        const QByteArray request =
            ModbusReadRequest::build(slave, ReadHoldingRegisters, WdgHubModTable::registerAddress(i),
                                     quint16(WdgHubModTable::registerCount()));
        answer = ask(ForwardModbus, request);
        if (!self)
            return Cycle::Gone;
        if (answer.isEmpty())
            return failed();
        // Asked while the hub answered: the lists are the user's now, not this answer's.
        if (m_applyPending || m_clearDenyPending)
            return Cycle::Ended;
        qCDebug(lcModbus) << "receive modbus frame :" << answer.toHex();

        const ModbusReadAnswer read = ModbusReadAnswer::check(answer, slave, ReadHoldingRegisters,
                                                              WdgHubModTable::registerCount());
        if (read.status != ModbusReadAnswer::Ok) {
            qCWarning(lcModbus).noquote() << "receive modbus frame :" << read.reason()
                                          << "; product" << i << "skipped";
            continue;
        }
        if (i >= known) {
            addProduct(QString::fromLatin1(read.data.left(4).toHex()).toUpper());
            if (!self)
                return Cycle::Gone;
        } else {
            ui->wdg_ModTable->updateDevice(quint8(i), read.data);
        }
    }

    const Cycle deny = readDenyList(showErrors);
    if (deny == Cycle::Done)
        m_errorShown = false;
    return deny;
}

OrqRailHub::Cycle OrqRailHub::readDenyList(bool showErrors)
{
    QPointer<OrqRailHub> self(this);
    for (int id = FirstDenied; id <= LastDenied; ++id) {
        if (m_applyPending || m_clearDenyPending)
            return Cycle::Ended;
        const QByteArray answer =
            systemCommand(ReadEntry, QByteArray(1, char(id)), ExchangeTimeoutMs, showErrors, true);
        if (!self)
            return Cycle::Gone;
        if (answer.isEmpty()) {
            m_errorShown = true;
            return Cycle::Ended;
        }
        if (m_applyPending || m_clearDenyPending)
            return Cycle::Ended;
        // One entry: its header, then the identifier as 4 bytes little-endian.
        if (answer.size() != 5) {
            qCWarning(lcModbus) << "denied device" << id - FirstDenied + 1 << ": answer of"
                                << answer.size() << "bytes ignored:" << answer.toHex();
            return Cycle::Done;
        }
        const quint32 device = OrqParam(quint8(id), answer.mid(1, 4)).toU32();
        if (device == 0)
            return Cycle::Done;
        ui->wdg_List->setDenyDevice(device, quint8(id - FirstDenied));
    }
    return Cycle::Done;
}

void OrqRailHub::addProduct(const QString &id)
{
    // The list warns when it refuses a product; a product the hub keeps reporting is
    // warned about once, not at every cycle.
    if (m_refusedProducts.contains(id)) {
        qCDebug(lcModbus) << "product" << id << "still not in the allow list";
        return;
    }
    QPointer<OrqRailHub> self(this);
    const int before = ui->wdg_ModTable->deviceCount();
    ui->wdg_List->addDevice(id);
    if (!self)
        return;
    if (ui->wdg_ModTable->deviceCount() == before)
        m_refusedProducts.insert(id);
}
