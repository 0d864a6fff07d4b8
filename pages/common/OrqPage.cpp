#include "pages/common/OrqPage.h"

#include <algorithm>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSet>
#include <QSpinBox>
#include <QTimer>

#include "link/Comm.h"
#include "link/LogCategories.h"
#include "pages/climate/ScaledThreshold.h"
#include "pages/climate/TempHumLive.h"
#include "widgets/DataLoggingRecord.h"
#include "widgets/RangeKeeper.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgGeneralCfg.h"
#include "widgets/WdgThresholdCfg.h"
#include "widgets/WdgTimeStamp.h"

namespace {
const quint8 ParamTechnology = 5;
const quint8 ParamDataLogging = 20;
const quint8 ParamKeepAlive = 3;
// Prepares the cellular modem of an LTE-M device. Its answer, when one comes, is
// read and dropped so that it cannot pass for the answer to the next request.
const quint8 CmdLtemPrepare = 0xF2;
const quint32 LtemPrepareAnswerMs = 1000;
const int LtemRetryMs = 50;
const quint32 LiveTimeoutMs = 2000;
const quint32 RestartTimeoutMs = 2000;
} // namespace

OrqPage::OrqPage(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
                 QWidget *parent)
    : OrqObject(orqType, orqSubType, orqRev, nebType, parent)
{
}

OrqPage::OrqPage(Comm *comm, QWidget *parent) : OrqObject(comm, parent, true)
{
}

OrqPage::~OrqPage()
{
    stopPoll();
}

bool OrqPage::isPlain(const OrqParam &param, int size)
{
    return !param.isBuf() && param.size() == size;
}

void OrqPage::decodeRadioConfig(const OrqParam &param)
{
    WdgRadioCfg *radio = m_setup.radio;
    if (!radio)
        return;
    if (param.index() == 0)
        radio->setRadioConfigBytes(param.data());
    else
        radio->setRadioConfigBytes(
            mergeBuffered(OrqParam(param.param(), radio->radioConfigBytes()), param));
}

void OrqPage::decodeRepeatFrame(const OrqParam &param)
{
    WdgGeneralCfg *general = m_setup.general;
    if (!general)
        return;
    const quint8 id = param.param();
    if (!m_repeat || m_repeat->id() != id)
        m_repeat = std::make_unique<ParamBinding>(
            ParamBinding(
                id, RepeatFrameRecord::Size,
                [general](const QByteArray &b) { general->setRepeatFrameBytes(b); },
                [general]() { return general->repeatFrameBytes(); }, general)
                .asRecord());
    if (param.index() != 0) {
        // A chunk is laid over the record as it is written, within its two bytes.
        m_repeat->decodeChunk(param);
        return;
    }
    // A whole record replaces the previous one: retries and period, missing bytes 0.
    QByteArray record = param.data().left(RepeatFrameRecord::Size);
    record.append(QByteArray(RepeatFrameRecord::Size - record.size(), '\0'));
    m_repeat->decode(OrqParam(id, record, quint8(0)));
}

OrqParam OrqPage::repeatFrameParam(quint8 id) const
{
    if (m_repeat && m_repeat->id() == id)
        return m_repeat->param();
    return OrqParam(id, m_setup.general ? m_setup.general->repeatFrameBytes() : QByteArray(),
                    quint8(0));
}

void OrqPage::bind(const ParamBinding &binding)
{
    m_bindings.erase(binding.id());
    m_bindings.emplace(binding.id(), binding);
}

OrqParam OrqPage::bound(quint8 id) const
{
    const ParamBinding *b = binding(id);
    return b ? b->param() : OrqParam(id, QByteArray());
}

void OrqPage::bindVibration(quint8 bounceId, quint8 deadId, QGroupBox *group, QSpinBox *bounce,
                            QSpinBox *dead)
{
    bind(ParamBinding::switchedTime(bounceId, 2, group, bounce));
    bind(ParamBinding::spin(deadId, 2, dead));
}

void OrqPage::bindTemperatureCalibration(quint8 offsetId, quint8 coefId, QDoubleSpinBox *offset,
                                         QDoubleSpinBox *coef)
{
    bind(ParamBinding::scaled(offsetId, 2, offset, 100, true));
    bind(ParamBinding::scaled(coefId, 2, coef, 1000, false));
}

ParamBinding OrqPage::gpsBinding(quint8 id) const
{
    WdgRadioCfg *radio = m_setup.radio;
    return ParamBinding(
        id, 1, [radio](const QByteArray &b) { radio->setGpsActivated(b.at(0) != 0); },
        [radio]() { return QByteArray(1, char(radio->isGpsActivated() ? 1 : 0)); }, radio);
}

void OrqPage::followRule(quint8 id, const std::function<void()> &rule)
{
    const auto it = m_bindings.find(id);
    if (it == m_bindings.end())
        rule();
    else
        it->second.followRule(rule);
}

void OrqPage::reshowBound(quint8 id)
{
    const auto it = m_bindings.find(id);
    if (it != m_bindings.end())
        it->second.reshow();
}

const ParamBinding *OrqPage::binding(quint8 id) const
{
    const auto it = m_bindings.find(id);
    return it == m_bindings.end() ? nullptr : &it->second;
}

QString OrqPage::notAvailable()
{
    return tr("N/A");
}

// ---- Set-up ------------------------------------------------------------------------

void OrqPage::init()
{
    m_setup = setupForm();
    if (WdgRadioCfg *radio = m_setup.radio)
        m_technology = std::make_unique<ParamBinding>(
            ParamTechnology, 1,
            [radio](const QByteArray &b) { radio->setRadioTechnology(quint8(b.at(0))); },
            [radio]() { return QByteArray(1, char(radio->radioTechnology())); }, radio);
    registerStandardParams();
    registerParams();

    // The data-logging panel starts with the limits of the device's radio.
    applyLoggingLimits();
    if (m_setup.logging)
        m_setup.logging->setPeriodRange(1, 15300);

    for (const ThresholdSetup &t : qAsConst(m_setup.thresholds)) {
        if (!t.panel)
            continue;
        t.panel->setDecimals(t.decimals);
        t.panel->setRange(t.min, t.max);
        t.panel->setStep(t.step);
        t.panel->setUnit(t.unit);
        if (!t.title.isEmpty())
            t.panel->setTitle(t.title);
    }
    // No limit the user sets may lie past what its 16-bit field holds.
    for (const Standard &s : qAsConst(m_setup.standard)) {
        if (s.kind == Standard::Threshold && s.panel && s.scale > 0)
            s.panel->setRecordRange(s.isSigned ? -32768 / s.scale : 0,
                                    (s.isSigned ? 32767 : 65535) / s.scale);
    }

    connectPanels();

    if (m_setup.clock)
        m_setup.clock->setDateNow(this);

    if (m_setup.radio)
        m_setup.radio->setDevice(this, m_setup.classChoice, m_setup.localModes,
                                 m_setup.compatRepeater, m_setup.lteOffered,
                                 m_setup.radioSeesOffline && isOffline(),
                                 m_setup.loRaSigfoxSwitch
                                     && (m_setup.loRaSigfoxSwitchByRevision
                                         || loRaSigfoxSwitchAllowed()));
    if (m_setup.general && m_setup.identifyGeneral)
        m_setup.general->setDevice(nebType(), orqRev(), m_setup.minRevRepeat, m_setup.minRevLed);

    if (m_setup.logging) {
        for (quint32 bytes : qAsConst(m_setup.loggedWays))
            m_setup.logging->wayAdd(bytes);
    }

    hideControls();
    currentTechnology = XEV_TYPE_LORAWAN;

    if (!isOffline() && m_setup.pollIntervalMs > 0) {
        startPoll(m_setup.pollIntervalMs);
        const BusyGuard busy(this);
        updateValues();
    }
    afterSetUp();
    // Last of the page's reactions to an apply: a restart after a new technology and the
    // page's own come first, and see the apply's state.
    connect(this, &OrqObject::cfgApplyToDeviceEnd, this, &OrqPage::takeAcceptedWrite);
}

OrqPage::Setup OrqPage::formPanels() const
{
    Setup s;
    s.general = findChild<WdgGeneralCfg *>(QStringLiteral("widgetGeneralCfg"));
    s.radio = findChild<WdgRadioCfg *>(QStringLiteral("widgetRadioCfg"));
    s.logging = findChild<WdgDataLoggingCfg *>(QStringLiteral("widgetDataLoggingCfg"));
    s.clock = findChild<WdgTimeStamp *>(QStringLiteral("widgetTimeStamp"));
    return s;
}

OrqPage::Setup OrqPage::climateSetup() const
{
    Setup s = formPanels();
    s.localModes = true;
    s.compatRepeater = true;
    s.connectLtemSignal = true;
    s.loggedWays = {2, 2};
    s.lteBranch = true;
    return s;
}

QList<OrqPage::ThresholdSetup> OrqPage::tempHumThresholds(WdgThresholdCfg *temperature,
                                                          WdgThresholdCfg *humidity)
{
    return {
        {temperature, 1, -40.0, 125.0, 0.1, QString::fromUtf8(" °C"), QString()},
        {humidity, 1, 0.0, 100.0, 0.1, QStringLiteral(" %RH"), QString()},
    };
}

QList<OrqPage::Standard> OrqPage::tempHumStandard(WdgThresholdCfg *temperature,
                                                  WdgThresholdCfg *humidity) const
{
    const char *context = metaObject()->className();
    return {
        standardThreshold(ClimateId::TemperatureThreshold, temperature,
                          QCoreApplication::translate(context, "Temperature threshold")),
        standardThreshold(ClimateId::HumidityThreshold, humidity,
                          QCoreApplication::translate(context, "Humidity threshold")),
        {Standard::TemperatureOffset, ClimateId::TemperatureOffset},
        {Standard::TemperatureCoefficient, ClimateId::TemperatureCoefficient},
        registeredOnly(Standard::ThresholdCheckPeriod, ClimateId::ThresholdCheckPeriod),
    };
}

void OrqPage::connectTimestampCombo()
{
    const QList<QComboBox *> combos = findChildren<QComboBox *>(QStringLiteral("comboBox_Timestamp"));
    if (!combos.isEmpty())
        connect(combos.first(), SIGNAL(activated(QString)), this,
                SLOT(onTimestampActivated(QString)));
}

void OrqPage::connectPanels()
{
    if (m_setup.clock)
        connect(m_setup.clock, &WdgTimeStamp::_adjustDateSignal, this,
                &OrqPage::onAdjustDateSignal);
    if (m_setup.logging)
        connect(m_setup.logging, &WdgDataLoggingCfg::statementPeriodChanged, this,
                &OrqPage::on_statementPeriodChanged);
    for (const ThresholdSetup &t : qAsConst(m_setup.thresholds)) {
        if (t.panel && t.sharesFastPeriod)
            connect(t.panel, &WdgThresholdCfg::fastSamplingValueChanged, this,
                    &OrqPage::on_fastSamplingPeriodChange);
    }
    if (m_setup.radio) {
        if (m_setup.technologySlots)
            connect(m_setup.radio, &WdgRadioCfg::radioChange, this, &OrqPage::on_radioChange);
        connect(m_setup.radio, &WdgRadioCfg::wdgRadioXevTypeChanged, this,
                &OrqPage::on_xevTypeChanged);
        if (m_setup.connectLtemSignal)
            connect(m_setup.radio, &WdgRadioCfg::LTEMSelected, this, &OrqPage::_LTEMSelected);
        connect(m_setup.radio, &WdgRadioCfg::preventOrqCommunications, this,
                &OrqPage::on_preventOrqCommunications);
    }
    if (m_setup.technologySlots && m_setup.restartOnTechnologyChange)
        connect(this, &OrqObject::cfgApplyToDeviceEnd, this, &OrqPage::on_cfgApplyToDeviceEnd);

    // What the device holds is known from what is read from it, not from files.
    connect(this, &OrqObject::cfgLoadFromDevice, this, [this]() { m_readingDevice = true; });
    connect(this, &OrqObject::cfgApplyToDeviceStart, this, [this]() { m_readingDevice = false; });
}

// ---- Parameters to widgets -----------------------------------------------------------

QList<OrqParam> OrqPage::joinChunks(const QList<OrqParam> &params)
{
    // A buffered value may come in several chunks; each one is laid over the chunk it
    // continues, so that decoders see whole records.
    QList<OrqParam> joined;
    for (const OrqParam &p : params) {
        bool merged = false;
        if (p.isBuf()) {
            for (OrqParam &q : joined) {
                if (!q.isBuf() || q.param() != p.param() || p.index() < q.index()
                    || p.index() > q.index() + q.size())
                    continue;
                const OrqParam shifted(p.param(), p.data(), quint8(p.index() - q.index()));
                q = OrqParam(q.param(), mergeBuffered(q, shifted), q.index());
                merged = true;
                break;
            }
        }
        if (!merged)
            joined.append(p);
    }
    return joined;
}

void OrqPage::setValues(QList<OrqParam> &params)
{
    const QScopedValueRollback<bool> showing(m_showingValues, true);
    // What a range cut before this list is no longer to come back: the list is the
    // ground from now on.
    RangeKeeper::forgetWithin(this);
    // The technology and the timestamp may come in any order: the limits they set are
    // applied once, from the whole list.
    const QScopedValueRollback<bool> deferring(m_limitsDeferred, true);
    m_limitsDue = false;
    const bool fromDevice = m_readingDevice;
    m_readingDevice = false;
    m_valuesFromDevice = fromDevice;
    const QList<OrqParam> list = joinChunks(params);
    // What the page writes for data logging before the list, in which form.
    const QByteArray loggingBefore = m_setup.logging ? m_setup.logging->toBytes() : QByteArray();
    const bool loggingExtendedBefore = extendedLogging;

    // The radio record is read in the light of the technology, so the technology goes
    // first whatever its place in the list.
    if (hasRadioTechnology()) {
        for (const OrqParam &p : list) {
            if (p.param() == ParamTechnology)
                decodeTechnology(p, fromDevice);
        }
    }

    // Bindings the user changed before this list keep their edits; the others show
    // their bytes again if a later entry moved their controls.
    QSet<quint8> edited;
    for (const auto &b : m_bindings) {
        if (b.second.isEdited())
            edited.insert(b.first);
    }
    m_loggingRead = {false, false};
    m_loggingFromOtherForm = false;
    for (const OrqParam &p : list) {
        const quint8 id = p.param();
        if (id == ParamTechnology && hasRadioTechnology())
            continue;
        if (m_setup.logging
            && (id == ParamDataLogging
                || (m_setup.extendedLoggingId != 0 && id == m_setup.extendedLoggingId))) {
            decodeLogging(p);
            m_loggingRead[id == ParamDataLogging ? 0 : 1] = true;
            continue;
        }
        // What a binding cannot take goes to the page, which reads other forms of it
        // (a lone chunk) or ignores it.
        const auto binding = m_bindings.find(id);
        const bool taken = binding != m_bindings.end()
                           && (p.isBuf() && p.index() != 0 ? binding->second.decodeChunk(p)
                                                           : binding->second.decode(p));
        if (taken)
            edited.remove(id);
        if (!taken) {
            const int takenBefore = binding != m_bindings.end() ? binding->second.taken() : 0;
            if (binding != m_bindings.end())
                qCDebug(lcClimate) << "parameter" << id << "of" << p.size() << "bytes at index"
                                   << p.index() << "not bound";
            if (!decodeStandard(p))
                decodeValue(p);
            // Its controls still show another reading's value, or the page's own: the
            // device's is not known, so not written over.
            const auto after = m_bindings.find(id);
            if (after != m_bindings.end() && after->second.taken() == takenBefore) {
                notTaken(id);
                if (fromDevice)
                    forgetParam(id);
            }
        }
    }

    // Whatever the list held, and in whatever order, the page goes by the technology it
    // writes; the data-logging record is shown in the form that technology takes.
    if (m_limitsDue)
        applyLoggingLimits();
    followTechnology();
    if (m_setup.logging) {
        // A timestamp switched by the configuration changes what a frame can carry.
        if (timestampOn() != m_limitsTimestamp)
            applyLoggingLimits();
        // A device read says what the device logs: a form it did not answer is of
        // another reading.
        if (fromDevice) {
            for (int form : {0, 1}) {
                if (!m_loggingRead[form])
                    m_setup.logging->forgetRecord(form == 1);
            }
        }
        if (m_loggingRead[0] || m_loggingRead[1] || extendedLogging != loggingExtendedBefore) {
            showLogging();
        } else if (m_setup.logging->toBytes() != loggingBefore) {
            // A list without the record (a file of other settings, a technology alone)
            // leaves the record the page writes, edits included, as it was, whatever
            // new limits make of what the panel shows.
            m_setup.logging->fromBytes(loggingBefore, extendedLogging);
            showLogging();
        }
        m_loggingShownExtended = extendedLogging;
    }
    for (auto &b : m_bindings) {
        if (!edited.contains(b.first))
            b.second.reshow();
    }
    m_valuesFromDevice = false;
}

std::function<void()> OrqPage::shownMemory()
{
    const RangeKeeper::Memory ranges = RangeKeeper::memoryWithin(this);
    const std::map<quint8, ParamBinding> bindings = m_bindings;
    QVector<std::function<void()>> panels;
    for (ThresholdPanel *panel : findChildren<ThresholdPanel *>())
        panels << panel->memory();
    for (WdgDataLoggingCfg *logging : findChildren<WdgDataLoggingCfg *>())
        panels << logging->memory();
    QPointer<OrqPage> self(this);
    return [self, ranges, bindings, panels]() {
        if (!self)
            return;
        for (const auto &b : bindings) {
            const auto now = self->m_bindings.find(b.first);
            if (now != self->m_bindings.end())
                now->second = b.second;
        }
        RangeKeeper::restore(ranges);
        for (const auto &giveBack : panels)
            giveBack();
    };
}

void OrqPage::showLogging()
{
    const bool e = extendedLogging;
    // A list that holds the record only in the other form (a device on the cellular
    // technology that answered with id 20 alone) says what the device logs all the same:
    // its values, not those of an older list, are shown and written in this form.
    const bool from = m_loggingRead[e ? 1 : 0] || !m_loggingRead[e ? 0 : 1] ? e : !e;
    m_loggingFromOtherForm = from != e;
    showLoggingOf(from);
}

bool OrqPage::takesElsewhere(quint8 id) const
{
    if (!m_setup.logging || m_setup.extendedLoggingId == 0 || !m_loggingFromOtherForm)
        return false;
    return id == (extendedLogging ? ParamDataLogging : m_setup.extendedLoggingId);
}

void OrqPage::showLoggingOf(bool from)
{
    const bool e = extendedLogging;
    if (m_setup.logging->setValues(m_setup.logging->decodedPeriod(from),
                                   m_setup.logging->decodedSamples(from),
                                   m_setup.logging->decodedDepth(from), e)
        < 0)
        qCDebug(lcClimate) << "data logging values refused by the panel";
}

void OrqPage::decodeTechnology(const OrqParam &param, bool fromDevice)
{
    if (param.size() != 1 || param.isBuf()) {
        qCWarning(lcClimate) << "radio technology of" << param.size() << "bytes ignored";
        notTaken(param.param());
        return;
    }
    const quint8 technology = quint8(param.data().at(0));
    if (m_technology)
        m_technology->decode(param);
    if (fromDevice) {
        deviceTechnology = technology;
        m_deviceTechnologyKnown = true;
    }
    // The page follows the technology it reads, not only the one the radio panel's
    // record makes it choose: what it writes for one technology alone depends on it.
    if (m_setup.technologySlots && technology <= XEV_TYPE_OFF)
        on_radioChange(WdgRadioXevType_t(technology));
}

void OrqPage::decodeLogging(const OrqParam &param)
{
    const bool extended = param.param() != ParamDataLogging;
    if (param.index() != 0) {
        // A lone chunk: laid over the record last read in that form.
        const DataLoggingRecord held(quint16(m_setup.logging->decodedPeriod(extended)),
                                     m_setup.logging->decodedSamples(extended),
                                     m_setup.logging->decodedDepth(extended));
        m_setup.logging->fromBytes(mergeBuffered(OrqParam(param.param(), held.toBytes(extended)), param),
                                   extended);
        return;
    }
    m_setup.logging->fromBytes(param.data(), extended);
}

void OrqPage::takeAcceptedWrite()
{
    // Shown as the page's own list, not as a device's answer in its device form.
    m_readingDevice = false;
    showAcceptedWrite();
}

// ---- Keep-alive codec ----------------------------------------------------------------

OrqParam OrqPage::keepAliveCode() const
{
    // The general panel gives back a code it could not show as it was read.
    return OrqParam(ParamKeepAlive, quint8(m_setup.general ? m_setup.general->keepAliveCode() : 0));
}

int OrqPage::setKeepAliveCode(const OrqParam &param)
{
    if (!m_setup.general || param.param() != ParamKeepAlive || param.isBuf() || param.size() != 1)
        return -1;
    return m_setup.general->setKeepAliveCode(quint8(param.data().at(0)));
}

// ---- Widgets to parameters -----------------------------------------------------------

OrqParam OrqPage::dataLoggingParam() const
{
    const quint8 id = extendedLogging && m_setup.extendedLoggingId != 0 ? m_setup.extendedLoggingId
                                                                        : ParamDataLogging;
    return OrqParam(id, m_setup.logging ? m_setup.logging->toBytes() : QByteArray(), quint8(0));
}

OrqParam OrqPage::radioTechnologyParam() const
{
    // A technology the panel cannot show goes back as the device holds it.
    return m_technology ? m_technology->param() : OrqParam(ParamTechnology, quint8(XEV_TYPE_LORAWAN));
}

// ---- Live values ---------------------------------------------------------------------

void OrqPage::updateValues()
{
    // An offline page has no live values; the radio panel may hold the link.
    if (isOffline() || preventCommunications)
        return;
    readLiveValues();
}

OrqPage::Live OrqPage::readLive(quint8 command, int length, QByteArray *data)
{
    QPointer<OrqPage> self(this);
    data->clear();
    if (deviceExchange()->sendCommand(command, QByteArray()) < 0)
        return Live::Failed;
    const OrqResponse answer = deviceExchange()->receive(LiveTimeoutMs, true);
    if (!self)
        return Live::Gone;
    if (answer.status != 1 || answer.data.size() != length)
        return Live::Failed;
    *data = answer.data;
    return Live::Ok;
}

bool OrqPage::readTemperatureHumidity(QLabel *temperature, QLabel *humidity)
{
    const quint8 LiveTemperature = 20;
    const quint8 LiveHumidity = 21;
    QByteArray data;
    if (readLive(LiveTemperature, 2, &data) == Live::Gone)
        return false;
    temperature->setText(TempHumLive::temperature(data));
    if (readLive(LiveHumidity, 2, &data) == Live::Gone)
        return false;
    humidity->setText(TempHumLive::humidity(data));
    return true;
}

// ---- Slots ---------------------------------------------------------------------------

OrqPage::LoggingLimits OrqPage::loggingLimits(const Setup &setup, int nebType, int technology,
                                               bool timestamp, int orqRev)
{
    const bool switchable = nebType == 13 || nebType == 14;
    // LoRaWAN's frames an hour: the rate of earlier firmware, or the full rate.
    const quint32 loRaWanMaxFrames = 15;
    const quint32 loRaWanFrames = orqRev < setup.minRevFullRate ? 0 : 60;
    LoggingLimits l;
    if (nebType == 3 || nebType == 4 || nebType == 11
        || (switchable && setup.sigfoxBySwitch && technology == XEV_TYPE_SIGFOX)) {
        l.radio = LoggingLimits::Sigfox;
        l.frameSize = timestamp ? 8 : 12;
        l.maxFramesByHour = 6;
        l.framesByHour = 0;
    } else if (nebType == 5
               || (switchable && setup.loRaWanBySwitch && technology == XEV_TYPE_LORAWAN)) {
        l.radio = LoggingLimits::LoRaWan;
        const bool large = orqRev >= setup.largeFrameRev;
        l.frameSize = large ? (timestamp ? 47 : 51) : (timestamp ? 32 : 36);
        l.maxFramesByHour = loRaWanMaxFrames;
        l.framesByHour = loRaWanFrames;
        l.extendedOff = setup.lteBranch && !setup.loRaWanKeepsExtended;
    } else if (switchable && technology == XEV_TYPE_LTEM && setup.lteBranch) {
        l.radio = LoggingLimits::Cellular;
        l.frameSize = timestamp ? 508 : 512;
        // The frames an hour the page starts with (LoRaWAN's), whatever technology was
        // picked on the way: a Sigfox pick undone leaves no Sigfox limit behind.
        l.maxFramesByHour = loRaWanMaxFrames;
        l.framesByHour = loRaWanFrames;
    }
    return l;
}

void OrqPage::applyLoggingLimits()
{
    WdgDataLoggingCfg *logging = m_setup.logging;
    if (!logging)
        return;
    const bool ts = timestampOn();
    m_limitsTimestamp = ts;
    // Without a radio panel there is no technology to follow.
    const int technology = m_setup.radio ? m_setup.radio->radioTechnology() : -1;
    const LoggingLimits l = loggingLimits(m_setup, nebType(), technology, ts, orqRev());
    // Leaving the cellular technology, the record takes its normal form before the new
    // limits cut it: values the device gave in that form go back as read.
    if ((l.radio == LoggingLimits::Sigfox || l.radio == LoggingLimits::LoRaWan) && m_cellularFollowed
        && hasRadioTechnology() && writtenTechnology() != XEV_TYPE_LTEM) {
        QPointer<OrqPage> self(this);
        _LTEMSelected(false);
        if (!self)
            return;
    }
    switch (l.radio) {
    case LoggingLimits::Unchanged:
        return;
    case LoggingLimits::Sigfox:
        logging->setMaxFrameSize(l.frameSize);
        logging->setMaxFramesByHour(l.maxFramesByHour, l.framesByHour);
        return;
    case LoggingLimits::LoRaWan:
        if (l.extendedOff)
            switchLoggingForm(false);
        logging->setMaxFrameSize(l.frameSize);
        logging->setMaxFramesByHour(l.maxFramesByHour, l.framesByHour);
        return;
    case LoggingLimits::Cellular: {
        QPointer<OrqPage> self(this);
        _LTEMSelected(true);
        if (!self)
            return;
        logging->setMaxFrameSize(l.frameSize);
        logging->setMaxFramesByHour(l.maxFramesByHour, l.framesByHour);
        return;
    }
    }
}

bool OrqPage::timestampOn() const
{
    return m_setup.general && m_setup.general->timestampValue() == 1;
}

void OrqPage::onTimestampActivated(const QString &)
{
    applyLoggingLimits();
}

void OrqPage::on_xevTypeChanged()
{
    // A list being shown is followed once it is all in.
    if (m_limitsDeferred) {
        m_limitsDue = true;
        return;
    }
    QPointer<OrqPage> self(this);
    applyLoggingLimits();
    if (self)
        followTechnology();
    if (self)
        showSwitchedLogging();
}

int OrqPage::writtenTechnology() const
{
    return quint8(radioTechnologyParam().data().at(0));
}

int OrqPage::sentTechnology() const
{
    for (const OrqParam &p : lastSent()) {
        if (p.param() == ParamTechnology && isPlain(p, 1))
            return quint8(p.data().at(0));
    }
    return -1;
}

void OrqPage::followTechnology()
{
    // A mode without a technology of its own (a local mode) or a technology read without
    // a radio record moves no panel signal, yet changes what goes with the technology.
    if (!m_setup.radio || !hasRadioTechnology())
        return;
    const int technology = writtenTechnology();
    // One the page does not know leaves it as it starts, not as an earlier pick left it.
    const int followed = technology <= XEV_TYPE_OFF ? technology : XEV_TYPE_LORAWAN;
    if (m_setup.technologySlots && followed != currentTechnology)
        on_radioChange(WdgRadioXevType_t(followed));
    const bool cellular = technology == XEV_TYPE_LTEM;
    if (m_setup.extendedLoggingId != 0 && (m_setup.connectLtemSignal || m_setup.lteBranch)
        && cellular != m_cellularFollowed)
        _LTEMSelected(cellular);
}

void OrqPage::onAdjustDateSignal()
{
    if (m_setup.clock)
        m_setup.clock->adjustDate(this);
}

void OrqPage::on_statementPeriodChanged()
{
    if (!m_setup.logging)
        return;
    const int minutes = int(m_setup.logging->statementPeriodMinutes());
    // A period the panel shows while the record goes out as read, or that new limits
    // moved, is no new statement period: the fast periods read stay.
    const bool keepRead = m_showingValues || m_setup.logging->holdsPeriodRead();
    for (const ThresholdSetup &t : qAsConst(m_setup.thresholds)) {
        if (t.panel && t.sharesFastPeriod)
            t.panel->setFastSamplingMax(minutes, keepRead);
    }
}

void OrqPage::on_fastSamplingPeriodChange(uint value)
{
    // Every threshold of the page shows the same fast transmission period the user
    // sets; each record read keeps its own.
    if (m_showingValues)
        return;
    for (const ThresholdSetup &t : qAsConst(m_setup.thresholds)) {
        if (t.panel && t.sharesFastPeriod)
            t.panel->setFastSampling(int(value), false, Qt::Unchecked);
    }
}

void OrqPage::on_radioChange(WdgRadioXevType_t techno)
{
    currentTechnology = techno;
    if (m_setup.general)
        m_setup.general->setRadioTechnology(techno);
}

void OrqPage::on_cfgApplyToDeviceEnd()
{
    // The device takes a new technology at its next start: restart it, once, when this
    // apply changed the technology it holds and the device took the new one.
    // What went out counts, not what the panel shows.
    if (!m_setup.radio || !hasRadioTechnology() || !m_deviceTechnologyKnown)
        return;
    const int sent = sentTechnology();
    if (sent < 0 || quint8(sent) == deviceTechnology)
        return;
    const quint8 technology = quint8(sent);
    if (!lastApplyAccepted(ParamTechnology)) {
        qCDebug(lcClimate) << "radio technology" << technology
                           << "refused: the device keeps" << deviceTechnology;
        return;
    }
    QPointer<OrqPage> self(this);
    qCDebug(lcClimate) << "radio technology" << deviceTechnology << "->" << technology
                       << ": restarting the device";
    restartDevice(RestartTimeoutMs);
    if (!self)
        return;
    deviceTechnology = technology;
}

void OrqPage::_LTEMSelected(bool on)
{
    m_cellularFollowed = on;
    if (on && !isOffline()) {
        QPointer<OrqPage> self(this);
        prepareLtem();
        if (!self)
            return;
    }
    // Without an id of its own, the extended record has no road: the page keeps
    // writing the normal record under its usual id.
    switchLoggingForm(on && m_setup.extendedLoggingId != 0);
}

void OrqPage::prepareLtem()
{
    // Picked while an exchange waits on the link: the preparation goes out once that
    // has ended, if the pick still holds.
    if (comm() && comm()->pairing().isWaiting()) {
        if (!m_ltemPreparePending) {
            m_ltemPreparePending = true;
            QTimer::singleShot(LtemRetryMs, this, [this]() {
                m_ltemPreparePending = false;
                if (m_cellularFollowed && !isOffline())
                    prepareLtem();
            });
        }
        return;
    }
    const BusyGuard busy(this);
    if (deviceExchange()->sendCommand(CmdLtemPrepare, QByteArray()) >= 0)
        deviceExchange()->receive(LtemPrepareAnswerMs, false);
}

void OrqPage::switchLoggingForm(bool extended)
{
    if (m_setup.logging) {
        // What the panel holds of the form a pick leaves, edits included, stays that
        // form's record; a list being shown brings records of its own.
        if (extended != extendedLogging && !m_showingValues)
            m_setup.logging->fromBytes(m_setup.logging->heldBytes(), extendedLogging);
        m_setup.logging->setExtended(extended);
        setEveryDayVisible(extended);
    }
    extendedLogging = extended;
}

void OrqPage::showSwitchedLogging()
{
    if (!m_setup.logging || m_loggingShownExtended == extendedLogging)
        return;
    m_loggingShownExtended = extendedLogging;
    // A form never read nor shown keeps the values the other form showed.
    if (!m_setup.logging->holdsRecord(extendedLogging))
        return;
    // Showing a record is no edit of the statement period the thresholds follow.
    const QScopedValueRollback<bool> showing(m_showingValues, true);
    showLoggingOf(extendedLogging);
}

void OrqPage::setEveryDayVisible(bool visible)
{
    // A hidden every-day box that is checked would lock the statement period.
    m_setup.logging->setEveryDayVisible(visible || m_setup.everyDayAlwaysShown);
}

void OrqPage::followSensor(bool on, const QList<QWidget *> &widgets, int loggedBytes)
{
    for (QWidget *w : widgets)
        w->setEnabled(on);
    if (!m_setup.logging || loggedBytes <= 0)
        return;
    if (on)
        m_setup.logging->wayAdd(quint32(loggedBytes));
    else
        m_setup.logging->wayRemove(loggedBytes);
}

void OrqPage::on_preventOrqCommunications(bool prevent)
{
    preventCommunications = prevent;
}

void OrqPage::execCalendarDialog(QDialog *dialog)
{
    connect(dialog, SIGNAL(finished(int)), this, SLOT(outCalendarDialog_closed(int)));
    const BusyGuard busy(this);
    dialog->exec();
}

// ---- Standard parameters ---------------------------------------------------------------

namespace {

struct StandardText
{
    const char *name;
    const char *error;
    bool isBuf;
};

// By kind; the texts are looked up in the page's own translation context.
const StandardText standardTexts[] = {
    {"Keep alive", "Can't set keep alive period", false},
    {"Radio Configuration", "Bad Radio Configuration", true},
    {"Timestamp", "Can't enable or disable Timestamp", false},
    {"Data logging", "Bad data logging configuration", true},
    {"Data logging extend", "Bad data logging extend configuration", true},
    {"", "Bad threshold configuration", true},
    {"Temperature Offset", "Bad Temperature offset configuration", false},
    {"Temperature coefficient", "Bad calibration coefficient values", false},
    {"Threshold check period", "Bad period for threshold check", false},
    {"Radio technology", "Bad technology for radio", false},
    {"Vibration Bounce Time", "Bad bounce time for vibration sensor", false},
    {"Vibration Dead Time", "Bad dead time for vibration sensor", false},
    {"LED activation", "Bad Led activation configuration", false},
    {"GPS Activated", "Bad GPS Activated", false},
    {"Repeat Unacquitted Frame", "Bad repeat unacquitted frame configuration", true},
    {nullptr, nullptr, false},
    {nullptr, nullptr, false},
};
static_assert(sizeof(standardTexts) / sizeof(standardTexts[0]) == OrqPage::Standard::Own + 1,
              "one text a kind");

ScaledThreshold thresholdOf(const OrqPage::Standard &s)
{
    ScaledThreshold t;
    t.id = s.id;
    t.panel = s.panel;
    t.scale = s.scale;
    t.isSigned = s.isSigned;
    return t;
}

} // namespace

void OrqPage::registerStandardParams()
{
    const char *context = metaObject()->className();
    for (const Standard &s : qAsConst(m_setup.standard)) {
        if (s.kind == Standard::Own || s.kind == Standard::Bound)
            continue;
        const StandardText &t = standardTexts[s.kind];
        defineParam(s.id,
                    s.name.isEmpty() ? QCoreApplication::translate(context, t.name) : s.name,
                    s.error.isEmpty() ? QCoreApplication::translate(context, t.error) : s.error,
                    t.isBuf);
        if (s.kind == Standard::Gps)
            bind(gpsBinding(s.id));
        if (s.kind == Standard::Threshold && s.keptSize > 0)
            bind(thresholdOf(s).binding(s.keptSize));
    }
}

bool OrqPage::decodeStandard(const OrqParam &param)
{
    for (const Standard &s : qAsConst(m_setup.standard)) {
        if (s.kind == Standard::Own || s.kind == Standard::Bound || !s.written
            || s.id != param.param())
            continue;
        // A value of a size these controls cannot show is not the device's on the page.
        const auto taken = [this, &param](bool shown) {
            if (shown)
                return;
            notTaken(param.param());
            if (m_valuesFromDevice)
                forgetParam(param.param());
        };
        switch (s.kind) {
        case Standard::KeepAlive:
            taken(isPlain(param, 1));
            setKeepAliveCode(param);
            return true;
        case Standard::RadioConfiguration:
            decodeRadioConfig(param);
            return true;
        case Standard::Timestamp:
            // A page without the general panel shows it on a control of its own or not at all.
            taken(isPlain(param, 1));
            if (isPlain(param, 1) && m_setup.general)
                m_setup.general->setTimestampValue(param.toU8());
            return true;
        case Standard::Led:
            taken(isPlain(param, 1));
            if (isPlain(param, 1) && m_setup.general)
                m_setup.general->setLedValue(param.toU8());
            return true;
        case Standard::Threshold:
            // What the binding of a kept record did not take is the page's.
            if (s.keptSize > 0)
                return false;
            taken(thresholdOf(s).decode(param) == 0);
            return true;
        case Standard::RepeatFrame:
            // Kept as read under any technology: a later switch to LoRaWAN writes it.
            decodeRepeatFrame(param);
            return true;
        default:
            return false;
        }
    }
    return false;
}

void OrqPage::getValues()
{
    writeStandardParams();
}

void OrqPage::writeStandardParams()
{
    bool ownWritten = false;
    for (const Standard &s : qAsConst(m_setup.standard)) {
        if (!s.written)
            continue;
        // A standard parameter the page binds to its own control is written through
        // its binding.
        if (s.kind != Standard::Own && s.kind != Standard::Bound && binding(s.id) != nullptr) {
            addParam(bound(s.id));
            continue;
        }
        switch (s.kind) {
        case Standard::Own:
            writeOwnParams();
            ownWritten = true;
            break;
        case Standard::KeepAlive:
            addParam(keepAliveCode());
            break;
        case Standard::RadioConfiguration:
            addParam(OrqParam(s.id, m_setup.radio->radioConfigBytes(), quint8(0)));
            break;
        case Standard::Timestamp:
            addParam(OrqParam(s.id, quint8(m_setup.general->timestampValue())));
            break;
        case Standard::DataLogging:
            addParam(dataLoggingParam());
            break;
        case Standard::DataLoggingExtend:
            break;
        case Standard::Threshold:
            // A kept record has its binding and went out above.
            addParam(thresholdOf(s).encode());
            break;
        case Standard::RadioTechnology:
            addParam(radioTechnologyParam());
            break;
        case Standard::Led:
            addParam(OrqParam(s.id, quint8(m_setup.general->ledValue())));
            break;
        case Standard::RepeatFrame:
            if (s.gate == Standard::AnyTechnology || currentTechnology == XEV_TYPE_LORAWAN)
                addParam(repeatFrameParam(s.id));
            break;
        case Standard::TemperatureOffset:
        case Standard::TemperatureCoefficient:
        case Standard::ThresholdCheckPeriod:
        case Standard::VibrationBounceTime:
        case Standard::VibrationDeadTime:
        case Standard::Gps:
            addParam(bound(s.id));
            break;
        case Standard::Bound:
            writeOwnParam(s.id);
            break;
        }
    }
    if (!ownWritten)
        writeOwnParams();
}
