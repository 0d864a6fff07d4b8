#include "pages/climate/OrqZenta.h"

#include "ui_OrqZenta.h"

#include "link/LogCategories.h"
#include "pages/common/OrqPage.h"
#include "widgets/RangeKeeper.h"
#include "widgets/ThresholdRecord.h"

#include <QPointer>
#include <QVector>
#include <cmath>

namespace {
enum Param : quint8 {
    Date = 2,
    KeepAlive = 3,
    TemperatureDelta = 6,
    OperatingMode = 7,
    LowThreshold = 8,
    HighThreshold = 9,
    StatementHours = 10,
    StatementMinutes = 11,
    SamplingHours = 12,
    SamplingMinutes = 13,
    TemperatureOffset = 14,
    LoRaWanPairing = 15,
    MaxStatementHours = 16,
    MaxStatementMinutes = 17,
};

const quint8 ModePeriodical = 0;
const quint8 ModeEnergySaver = 1;
const quint8 PairingAbp = 0;
const quint8 PairingOtaa = 1;

const double LowMin = -20.0;
const double LowMax = 68.0;
const double HighMin = -18.0;
const double HighMax = 70.0;

int expectedSize(quint8 id)
{
    switch (id) {
    case LowThreshold:
    case HighThreshold:
        return 2;
    default:
        return 1;
    }
}

// Displayed value to the device's integer, rounded to the nearest.
const auto scaled = &ThresholdRecord::toScaled;

class Decoding
{
public:
    explicit Decoding(bool *flag) : m_flag(flag), m_was(*flag) { *m_flag = true; }
    ~Decoding() { *m_flag = m_was; }

private:
    bool *m_flag;
    bool m_was;
};
} // namespace

OrqZentaPeriod OrqZenta::pendingStatementPeriod;
OrqZentaPeriod OrqZenta::pendingSamplingPeriod;

const QVector<OrqZentaPeriod> &OrqZenta::periodTable()
{
    // "24h" stands for 23 h 59 min.
    static const QVector<OrqZentaPeriod> table = {
        {QStringLiteral("10min"), 0, 10}, {QStringLiteral("30min"), 0, 30},
        {QStringLiteral("1h"), 1, 0},     {QStringLiteral("2h"), 2, 0},
        {QStringLiteral("4h"), 4, 0},     {QStringLiteral("6h"), 6, 0},
        {QStringLiteral("12h"), 12, 0},   {QStringLiteral("24h"), 23, 59},
    };
    return table;
}

quint16 OrqZenta::rawCode(double celsius)
{
    const double code = std::trunc((celsius + 46.85) * 65536.0 / 175.72);
    return quint16(qBound(0.0, code, 65535.0));
}

double OrqZenta::temperature(quint16 code)
{
    return code * 175.72 / 65536.0 - 46.85;
}

OrqZenta::OrqZenta(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
                   QWidget *parent)
    : OrqObject(orqType, orqSubType, orqRev, nebType, parent), ui(new Ui::OrqZenta)
{
    init();
}

OrqZenta::OrqZenta(Comm *comm, QWidget *parent) : OrqObject(comm, parent, true), ui(new Ui::OrqZenta)
{
    init();
}

OrqZenta::~OrqZenta()
{
    delete ui;
}

void OrqZenta::init()
{
    ui->setupUi(this);

    defineParam(Date, tr("Date"), tr("Can't set unix timestamp"), false);
    defineParam(KeepAlive, tr("Keep alive"), tr("Can't set keep alive"), false);
    defineParam(TemperatureDelta, tr("Temperature Delta"), tr("One or several RS parameters are bad"),
                false);
    defineParam(OperatingMode, tr("Operating mode"), QString(), false);
    defineParam(LowThreshold, tr("Temperature low threshold"), QString(), false);
    defineParam(HighThreshold, tr("Temperature high threshold"),
                tr("One or several radio parameters are bad"), false);
    defineParam(StatementHours, tr("Statement Period : hours"), QString(), false);
    defineParam(StatementMinutes, tr("Statement Period : mins"), QString(), false);
    defineParam(SamplingHours, tr("Sampling Period : hours"), QString(), false);
    defineParam(SamplingMinutes, tr("Sampling Period : mins"), QString(), false);
    defineParam(TemperatureOffset, tr("Temperature offset"), QString(), false);
    defineParam(LoRaWanPairing, tr("LoRaWAN Pairing"), QString(), false);
    defineParam(MaxStatementHours, tr("Max Statement Period inside COV (in hours)"), QString(),
                false);
    defineParam(MaxStatementMinutes, tr("Max Statement Period inside COV (in minutes)"), QString(),
                false);

    for (QComboBox *combo : {static_cast<QComboBox *>(ui->comboBox_periodic_minutes_sampling),
                             static_cast<QComboBox *>(ui->comboBox_minutes_sampling_ZENTA_r20),
                             static_cast<QComboBox *>(ui->comboBox_minutes_releve_over_ZENTA_r20)}) {
        combo->setMaxCount(8);
        combo->setMaxVisibleItems(8);
        for (const OrqZentaPeriod &p : periodTable())
            combo->addItem(p.label);
        combo->setCurrentIndex(0);
    }

    ui->doubleSpinBox_delta_ZENTA_r20->setRange(0.3, 10.0);
    ui->comboBox_keep_alive->setMaxCount(3);
    ui->comboBox_keep_alive->setMaxVisibleItems(3);
    ui->comboBox_keep_alive->setCurrentIndex(0);

    // The value changes run the linking slots; the last two settings undo what they set.
    ui->doubleSpinBox_Seuil_bas_ZENTA_r20->setMinimum(LowMin);
    ui->doubleSpinBox_Seuil_haut_ZENTA_r20->setMaximum(HighMax);
    ui->doubleSpinBox_Seuil_bas_ZENTA_r20->setValue(16.5);
    ui->doubleSpinBox_Seuil_haut_ZENTA_r20->setValue(26.5);
    ui->doubleSpinBox_Seuil_haut_ZENTA_r20->setMinimum(HighMin);
    ui->doubleSpinBox_Seuil_bas_ZENTA_r20->setMaximum(LowMax);
    // Bounds left open let a digit typed on the way (2 of 28 in the high limit) or a step
    // past the other limit move that one for good: they bound each other from the start,
    // as after any read.
    boundEachOther(true);

    ui->groupBox_LW_Pairing->setVisible(nebType() == 5);

    // A control the user changes no longer gives back the value it could not show.
    auto release = [this](Held *held) {
        return [this, held]() {
            if (!m_decoding)
                held->on = false;
        };
    };
    connect(ui->comboBox_keep_alive, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            release(&m_keepAlive));
    connect(ui->toolBox_Type_releve_ZENTA_r20, &QToolBox::currentChanged, this, release(&m_mode));
    // The periodical page shows one period for both: once the user sets it or picks a
    // mode, the statement period is the one shown.
    auto follow = [this]() {
        if (!m_decoding)
            m_statementFollowsSampling = true;
    };
    connect(ui->toolBox_Type_releve_ZENTA_r20, &QToolBox::currentChanged, this, follow);
    connect(ui->comboBox_periodic_minutes_sampling,
            QOverload<int>::of(&QComboBox::currentIndexChanged), this, follow);
    connect(ui->radioButton_OTAA, &QRadioButton::toggled, this, release(&m_pairing));
    connect(ui->doubleSpinBox_delta_ZENTA_r20, QOverload<double>::of(&QDoubleSpinBox::valueChanged),
            this, release(&m_delta));
    connect(ui->doubleSpinBox_Offset_ZENTA_r20, QOverload<double>::of(&QDoubleSpinBox::valueChanged),
            this, release(&m_offset));
    connect(ui->comboBox_minutes_sampling_ZENTA_r20,
            QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this]() {
                if (!m_decoding)
                    m_samplingHeld = false;
            });
    connect(ui->comboBox_minutes_releve_over_ZENTA_r20,
            QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this]() {
                if (!m_decoding)
                    m_statementHeld = false;
            });
    // What the device took of an apply is the page's new reading, as on every page.
    connect(this, &OrqObject::cfgApplyToDeviceEnd, this, &OrqZenta::showAcceptedWrite);
}

// ---- Threshold linking -----------------------------------------------------------------

void OrqZenta::on_doubleSpinBox_Seuil_haut_ZENTA_r20_valueChanged(double arg1)
{
    // Within the low limit's own range: the partner bounds it, never widens it.
    linkThreshold(ui->doubleSpinBox_Seuil_bas_ZENTA_r20, false, qMin(arg1, LowMax), m_lowListed);
    if (!m_decoding) {
        m_high.on = false;
        m_highListed = false;
    }
}

void OrqZenta::on_doubleSpinBox_Seuil_bas_ZENTA_r20_valueChanged(double arg1)
{
    linkThreshold(ui->doubleSpinBox_Seuil_haut_ZENTA_r20, true, qMax(arg1, HighMin), m_highListed);
    if (!m_decoding) {
        m_low.on = false;
        m_lowListed = false;
    }
}

void OrqZenta::boundEachOther(bool lowFirst)
{
    // A value read equal to the one shown changes nothing, so the linking slots would leave
    // the bounds as init opened them: the limits bound each other whatever values came.
    const auto byLow = [this]() {
        on_doubleSpinBox_Seuil_bas_ZENTA_r20_valueChanged(ui->doubleSpinBox_Seuil_bas_ZENTA_r20->value());
    };
    const auto byHigh = [this]() {
        on_doubleSpinBox_Seuil_haut_ZENTA_r20_valueChanged(ui->doubleSpinBox_Seuil_haut_ZENTA_r20->value());
    };
    if (lowFirst) {
        byLow();
        byHigh();
    } else {
        byHigh();
        byLow();
    }
}

void OrqZenta::linkThreshold(QDoubleSpinBox *other, bool minimum, double bound, bool otherListed)
{
    // A limit never moves the other one while a list is shown, nor later a value a list
    // gave that the user has not edited (a device may hold low above high): the other's
    // bound stops at the value it shows, so what it shows is what it writes.
    if (m_decoding || otherListed)
        bound = minimum ? qMin(bound, other->value()) : qMax(bound, other->value());
    if (minimum)
        other->setMinimum(bound);
    else
        other->setMaximum(bound);
}

// ---- Parameters to widgets -------------------------------------------------------------

void OrqZenta::setValues(QList<OrqParam> &params)
{
    const Decoding decoding(&m_decoding);
    m_statementFollowsSampling = false;
    for (const OrqParam &p : qAsConst(params))
        decode(p);
}

std::function<void()> OrqZenta::shownMemory()
{
    const RangeKeeper::Memory ranges = RangeKeeper::memoryWithin(this);
    // A list shown on trial may move the limits' bounds: they go back with the values.
    const LimitsShown limits = limitsShown();
    QPointer<OrqZenta> self(this);
    return [self, ranges, limits, keepAlive = m_keepAlive, mode = m_mode, pairing = m_pairing,
            delta = m_delta, low = m_low, high = m_high, offset = m_offset, samplingHeld = m_samplingHeld,
            statementHeld = m_statementHeld, heldSampling = m_heldSampling,
            heldStatement = m_heldStatement, lowListed = m_lowListed, highListed = m_highListed,
            follows = m_statementFollowsSampling]() {
        if (!self)
            return;
        self->m_keepAlive = keepAlive;
        self->m_mode = mode;
        self->m_pairing = pairing;
        self->m_delta = delta;
        self->m_low = low;
        self->m_high = high;
        self->m_offset = offset;
        self->m_samplingHeld = samplingHeld;
        self->m_statementHeld = statementHeld;
        self->m_heldSampling = heldSampling;
        self->m_heldStatement = heldStatement;
        self->m_statementFollowsSampling = follows;
        self->m_lowListed = lowListed;
        self->m_highListed = highListed;
        self->restoreLimits(limits);
        RangeKeeper::restore(ranges);
    };
}

OrqZenta::LimitsShown OrqZenta::limitsShown() const
{
    const QDoubleSpinBox *const spins[] = {ui->doubleSpinBox_Seuil_bas_ZENTA_r20,
                                           ui->doubleSpinBox_Seuil_haut_ZENTA_r20};
    LimitsShown shown;
    for (int k = 0; k < 2; ++k) {
        shown.value[k] = spins[k]->value();
        shown.minimum[k] = spins[k]->minimum();
        shown.maximum[k] = spins[k]->maximum();
    }
    return shown;
}

void OrqZenta::restoreLimits(const LimitsShown &limits)
{
    QDoubleSpinBox *const spins[] = {ui->doubleSpinBox_Seuil_bas_ZENTA_r20,
                                     ui->doubleSpinBox_Seuil_haut_ZENTA_r20};
    // A limit that shows something else now keeps the bounds it has.
    for (int k = 0; k < 2; ++k) {
        if (spins[k]->value() != limits.value[k])
            return;
    }
    for (int k = 0; k < 2; ++k)
        spins[k]->setRange(limits.minimum[k], limits.maximum[k]);
}

void OrqZenta::holdSpin(Held &held, quint32 raw, quint32 shownRaw, double shown)
{
    held.on = raw != shownRaw;
    held.raw = raw;
    held.shown = shown;
}

void OrqZenta::decode(const OrqParam &param)
{
    const quint8 id = param.param();
    // The date and the periods inside the comfort zone are never read back.
    if (id != KeepAlive && (id < TemperatureDelta || id > LoRaWanPairing))
        return;
    if (param.isBuf() || param.size() != expectedSize(id)) {
        qCWarning(lcClimate) << "parameter" << id << "of" << param.size() << "bytes ignored";
        notTaken(id);
        return;
    }
    const quint8 byte = quint8(param.data().at(0));

    switch (id) {
    case KeepAlive: {
        auto *combo = ui->comboBox_keep_alive;
        combo->setCurrentIndex(byte < combo->count() ? byte : -1);
        m_keepAlive = {byte >= combo->count(), byte, 0};
        break;
    }
    case TemperatureDelta: {
        auto *spin = ui->doubleSpinBox_delta_ZENTA_r20;
        spin->setValue(byte / 10.0);
        holdSpin(m_delta, byte, quint32(scaled(spin->value(), 10)), spin->value());
        break;
    }
    case OperatingMode:
        ui->toolBox_Type_releve_ZENTA_r20->setCurrentWidget(
            byte == ModeEnergySaver ? ui->page_comfort : ui->page_periodique_ZENTA_r20);
        m_mode = {byte != ModeEnergySaver && byte != ModePeriodical, byte, 0};
        break;
    case LowThreshold:
    case HighThreshold: {
        const quint16 code = param.toU16();
        const bool low = id == LowThreshold;
        auto *spin = low ? ui->doubleSpinBox_Seuil_bas_ZENTA_r20 : ui->doubleSpinBox_Seuil_haut_ZENTA_r20;
        // The limit the other threshold set must not clip a value the device holds as a
        // whole with it; a value within it leaves the bound as it is.
        const double t = temperature(code);
        if (low && t > spin->maximum())
            spin->setMaximum(LowMax);
        else if (!low && t < spin->minimum())
            spin->setMinimum(HighMin);
        spin->setValue(t);
        holdSpin(low ? m_low : m_high, code, rawCode(spin->value()), spin->value());
        (low ? m_lowListed : m_highListed) = true;
        boundEachOther(low);
        break;
    }
    case StatementHours:
        pendingStatementPeriod.hours = byte;
        decodePeriod(true);
        break;
    case StatementMinutes:
        pendingStatementPeriod.minutes = byte;
        decodePeriod(true);
        break;
    case SamplingHours:
        pendingSamplingPeriod.hours = byte;
        decodePeriod(false);
        break;
    case SamplingMinutes:
        pendingSamplingPeriod.minutes = byte;
        decodePeriod(false);
        break;
    case TemperatureOffset: {
        auto *spin = ui->doubleSpinBox_Offset_ZENTA_r20;
        spin->setValue(qint8(byte) / 10.0);
        holdSpin(m_offset, byte, quint8(qint8(scaled(spin->value(), 10))), spin->value());
        break;
    }
    case LoRaWanPairing:
        if (byte == PairingOtaa)
            ui->radioButton_OTAA->setChecked(true);
        else if (byte == PairingAbp)
            ui->radioButton_ABP->setChecked(true);
        m_pairing = {byte != PairingOtaa && byte != PairingAbp, byte, 0};
        break;
    default:
        break;
    }
}

void OrqZenta::decodePeriod(bool statement)
{
    const OrqZentaPeriod &pending = statement ? pendingStatementPeriod : pendingSamplingPeriod;
    int index = -1;
    const QVector<OrqZentaPeriod> &table = periodTable();
    for (int i = 0; i < table.size() && index < 0; ++i) {
        if (table[i].hours == pending.hours && table[i].minutes == pending.minutes)
            index = i;
    }
    // A period the table lacks shows no row and goes back to the device as it came.
    QComboBox *combo = statement ? static_cast<QComboBox *>(ui->comboBox_minutes_releve_over_ZENTA_r20)
                       : isEnergySaver()
                           ? static_cast<QComboBox *>(ui->comboBox_minutes_sampling_ZENTA_r20)
                           : static_cast<QComboBox *>(ui->comboBox_periodic_minutes_sampling);
    combo->setCurrentIndex(index);
    if (statement) {
        m_statementHeld = index < 0;
        m_heldStatement = pending;
    } else {
        m_samplingHeld = index < 0;
        m_heldSampling = pending;
    }
}

// ---- Widgets to parameters -------------------------------------------------------------

bool OrqZenta::isEnergySaver() const
{
    return ui->toolBox_Type_releve_ZENTA_r20->currentWidget() == ui->page_comfort;
}

OrqZentaPeriod OrqZenta::row(int index) const
{
    const QVector<OrqZentaPeriod> &table = periodTable();
    return table.value(index >= 0 && index < table.size() ? index : 0);
}

OrqZentaPeriod OrqZenta::samplingPeriod() const
{
    if (m_samplingHeld)
        return m_heldSampling;
    const QComboBox *combo = isEnergySaver()
                                 ? static_cast<QComboBox *>(ui->comboBox_minutes_sampling_ZENTA_r20)
                                 : static_cast<QComboBox *>(ui->comboBox_periodic_minutes_sampling);
    return row(combo->currentIndex());
}

OrqZentaPeriod OrqZenta::statementPeriod() const
{
    // The statement period read stays until the user sets the periodical page's one
    // period for both.
    if (!isEnergySaver() && m_statementFollowsSampling)
        return samplingPeriod();
    if (m_statementHeld)
        return m_heldStatement;
    return row(ui->comboBox_minutes_releve_over_ZENTA_r20->currentIndex());
}

quint32 OrqZenta::spinValue(const Held &held, double shown, quint32 value) const
{
    return held.on && held.shown == shown ? held.raw : value;
}

void OrqZenta::getValues()
{
    const OrqZentaPeriod sampling = samplingPeriod();
    const OrqZentaPeriod statement = statementPeriod();
    // The periodical page shows one period for both: a statement period kept as read
    // there is nothing the user chose.
    if (isEnergySaver() && sampling.totalMinutes() > statement.totalMinutes())
        showWarning(tr("Periods no conform"),
                    tr("The statement period is smaller than Sampling period !"));

    const double delta = ui->doubleSpinBox_delta_ZENTA_r20->value();
    const double low = ui->doubleSpinBox_Seuil_bas_ZENTA_r20->value();
    const double high = ui->doubleSpinBox_Seuil_haut_ZENTA_r20->value();
    const double offset = ui->doubleSpinBox_Offset_ZENTA_r20->value();
    const int keepAlive = ui->comboBox_keep_alive->currentIndex();
    quint8 mode = isEnergySaver() ? ModeEnergySaver : ModePeriodical;
    if (m_mode.on)
        mode = quint8(m_mode.raw);
    quint8 pairing = ui->radioButton_OTAA->isChecked() ? PairingOtaa : PairingAbp;
    if (m_pairing.on)
        pairing = quint8(m_pairing.raw);

    addParam(OrqParam(Date, quint32(0)));
    addParam(OrqParam(KeepAlive, quint8(m_keepAlive.on ? m_keepAlive.raw : quint32(qMax(keepAlive, 0)))));
    addParam(OrqParam(TemperatureDelta,
                      quint8(spinValue(m_delta, delta, quint32(qBound(0, scaled(delta, 10), 255))))));
    addParam(OrqParam(OperatingMode, mode));
    addParam(OrqParam(LowThreshold, quint16(spinValue(m_low, low, rawCode(low)))));
    addParam(OrqParam(HighThreshold, quint16(spinValue(m_high, high, rawCode(high)))));
    addParam(OrqParam(StatementHours, statement.hours));
    addParam(OrqParam(StatementMinutes, statement.minutes));
    addParam(OrqParam(SamplingHours, sampling.hours));
    addParam(OrqParam(SamplingMinutes, sampling.minutes));
    addParam(OrqParam(TemperatureOffset,
                      quint8(spinValue(m_offset, offset, quint8(qint8(scaled(offset, 10)))))));
    addParam(OrqParam(LoRaWanPairing, pairing));
}
