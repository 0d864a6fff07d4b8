/*
 * Edits a data logging record (period word, samples, depth) within what the radio frames can
 * carry. fromBytes decodes a record and setValues shows it; where the controls cannot reproduce
 * it, KeptRecord holds the bytes and toBytes gives those back, otherwise toBytes builds the record
 * from the controls. Frame size, frame rate, period range and the list of ways feed
 * recomputeLimits, which narrows the spin boxes and puts back earlier values once they fit again.
 * The panel's own moves run under KeptRecord::Loading or flags such as limitsMoving, which keep
 * them apart from the user's edits.
 */
#include "widgets/WdgDataLoggingCfg.h"

#include "link/LogCategories.h"
#include "ui_WdgDataLoggingCfg.h"
#include "widgets/EnterKeepsValue.h"
#include "widgets/KeptRecord.h"
#include "widgets/RangeKeeper.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QStringList>

#include <algorithm>

namespace {

// Limits of the two record forms.
constexpr int NormalMaxSamples = 8;
constexpr int NormalMaxDepth = 4;
// The most that the panel shows for samples and for depth in the extended form. readRecord accepts
// more, so that a record beyond it can be kept.
constexpr int ExtendedMax = 253;

} // namespace

// Starts with the group not checkable and the every-day controls hidden; setCheckable and
// setEveryDayVisible turn them on. The limits are computed once here and again whenever a setter
// changes what they depend on.
WdgDataLoggingCfg::WdgDataLoggingCfg(QWidget *parent)
    : QWidget(parent), ui(new Ui::WdgDataLoggingCfg), kept(new KeptRecord(this))
{
    ui->setupUi(this);
    EnterKeepsValue::install(this);
    ui->label_kept->hide();
    kept->watch(ui->spinBox_StatemenPeriodH);
    kept->watch(ui->spinBox_StatemenPeriodM);
    kept->watch(ui->spinBox_EveryDay_Hour);
    kept->watch(ui->spinBox_NbSamples);
    kept->watch(ui->spinBox_DepthHistoric);
    // The switches move their own bits of a kept record, not the rest of it.
    connect(ui->checkBox_everyDay, &QCheckBox::toggled, this, [this]() {
        // toggled also fires when the program sets the box, so this test is what tells the user's
        // switch from showValues ticking it.
        if (!kept->isLoading())
            everyDaySwitched = true;
    });
    connect(ui->groupBox_enabled, &QGroupBox::toggled, this, [this]() {
        if (!kept->isLoading())
            onOffSwitched = true;
    });
    connect(kept, &KeptRecord::keptChanged, this, &WdgDataLoggingCfg::updateKeptMark);
    // An edit that ends the record read makes the period shown the one written, though
    // it may not have moved: the page's fast periods follow it. An every-day record
    // writes no period.
    connect(kept, &KeptRecord::keptChanged, this, [this](bool on) {
        if (!on && !kept->isLoading() && !ui->checkBox_everyDay->isChecked())
            emit statementPeriodChanged();
    });
    ui->groupBox_enabled->setCheckable(false);
    ui->groupBox_enabled->setTitle(QString());
    ui->checkBox_everyDay->hide();
    ui->spinBox_EveryDay_Hour->hide();
    ui->label_warning->hide();
    recomputeLimits();
}

WdgDataLoggingCfg::~WdgDataLoggingCfg()
{
    delete ui;
}

// The Loading guard has to be in place before the limits move. Without it the slots of the spin
// boxes would take a value cut by the new limits for the user's edit and drop a record kept as
// read.
void WdgDataLoggingCfg::setMaxFrameSize(quint32 bytes)
{
    const KeptRecord::Loading setUp(*kept);
    maxFrameSize = bytes;
    recomputeLimits();
}

// A non-zero frames replaces maxFrames in the period limits; maxFrames then serves for the warning
// in updateSamplingText.
void WdgDataLoggingCfg::setMaxFramesByHour(quint32 maxFrames, quint32 frames)
{
    const KeptRecord::Loading setUp(*kept);
    maxFramesByHour = maxFrames;
    framesByHour = frames;
    recomputeLimits();
}

void WdgDataLoggingCfg::setPeriodRange(quint32 minMinutes, quint32 maxMinutes)
{
    const KeptRecord::Loading setUp(*kept);
    minPeriod = minMinutes;
    maxPeriod = maxMinutes;
    // A range that cut the period and is lifted again gives the period back; a period
    // it cuts is the period written, which the fast periods follow.
    recomputeLimits(false);
    // recomputeLimits does not refresh this text itself, and the slots do so only if a value
    // moved.
    updateSamplingText();
}

// Equal sizes are stored again, not merged: two ways of 2 bytes both take up room in the frames.
void WdgDataLoggingCfg::wayAdd(quint32 bytesPerSample)
{
    const KeptRecord::Loading setUp(*kept);
    ways.append(bytesPerSample);
    recomputeLimits();
}

void WdgDataLoggingCfg::wayRemove(int bytesPerSample)
{
    const KeptRecord::Loading setUp(*kept);
    // Takes out one entry of this size, though several may be equal. The sign is tested below
    // because the cast would turn -1 into 4294967295.
    const int i = ways.indexOf(quint32(bytesPerSample));
    if (bytesPerSample >= 0 && i >= 0)
        ways.removeAt(i);
    recomputeLimits();
}

void WdgDataLoggingCfg::wayClear()
{
    const KeptRecord::Loading setUp(*kept);
    ways.clear();
    recomputeLimits();
}

void WdgDataLoggingCfg::setExtended(bool on)
{
    // Values the device gave in the new form too (it answered in that form alone, and
    // the page showed them in the other) go back as read in the new form, whatever its
    // frame limits make of them, until the user edits the panel.
    if (on != extended) {
        // The values in force before the change: those of the kept record if it counts for this
        // form, else those of the controls. The comparison below is with what was decoded in the
        // form being switched to.
        const DataLoggingRecord values =
            isRecordKept() ? DataLoggingRecord::fromBytes(kept->bytes(), keptExtended)
                           : DataLoggingRecord::fromBytes(builtBytes(extended), extended);
        const QByteArray &read = on ? readExtended : readNormal;
        const int size = on ? DataLoggingRecord::ExtendedSize : DataLoggingRecord::NormalSize;
        if (values == (on ? decodedExtended : decodedNormal) && read.size() == size) {
            keptExtended = on;
            kept->keep(read);
        }
    }
    // isRecordKept depends on this member, so the mark is refreshed after it changes, even where
    // no record was newly kept.
    extended = on;
    updateKeptMark();
}

void WdgDataLoggingCfg::setEveryDayVisible(bool visible)
{
    ui->checkBox_everyDay->setVisible(visible);
    ui->spinBox_EveryDay_Hour->setVisible(visible);
    // The hour goes with the box: a checked box shown again keeps its hour editable.
    if (visible)
        ui->spinBox_EveryDay_Hour->setEnabled(ui->checkBox_everyDay->isChecked());
}

void WdgDataLoggingCfg::setCheckable(bool checkable)
{
    const KeptRecord::Loading setUp(*kept);
    ui->groupBox_enabled->setCheckable(checkable);
    ui->groupBox_enabled->setTitle(checkable ? tr("Enabled") : QString());
}

QByteArray WdgDataLoggingCfg::toBytes() const
{
    if (isRecordKept())
        return keptWithSwitches();
    return builtBytes(extended);
}

// Gives the kept bytes with the user's switches worked into the period word. The other bytes stay
// exactly as read.
QByteArray WdgDataLoggingCfg::keptWithSwitches() const
{
    QByteArray bytes = kept->bytes();
    // Where the period word starts, low byte first, in the form the record was kept in. A record
    // too short to hold it is returned untouched.
    const int at = keptExtended ? 3 : 1;
    if (bytes.size() < at + 2)
        return bytes;
    const quint16 held = quint16(quint8(bytes.at(at)) | quint8(bytes.at(at + 1)) << 8);
    quint16 word = held;
    // Only a switch the user moved away from what the record holds changes its bits.
    if (onOffSwitched && ui->groupBox_enabled->isCheckable()) {
        const bool off = !ui->groupBox_enabled->isChecked();
        word = off ? quint16(word | DataLoggingRecord::OffBit)
                   : quint16(word & ~DataLoggingRecord::OffBit);
    }
    const bool everyDay = ui->checkBox_everyDay->isChecked();
    // Compared with the word as read: a box ticked and unticked again leaves the period of the
    // record alone instead of putting the panel's in its place.
    if (everyDaySwitched && everyDay != ((held & DataLoggingRecord::EveryDayBit) != 0)) {
        const quint16 period = everyDay ? quint16(DataLoggingRecord::EveryDayBit
                                                  | ui->spinBox_EveryDay_Hour->value())
                                        : quint16(statementPeriodMinutes());
        // Keeps the off bit as just set above and replaces the rest, since the low bits mean an
        // hour in one mode and minutes in the other.
        word = quint16((word & DataLoggingRecord::OffBit) | period);
    }
    bytes[at] = char(word & 0xFF);
    bytes[at + 1] = char(word >> 8);
    return bytes;
}

bool WdgDataLoggingCfg::isRecordKept() const
{
    // A record kept in the other form says nothing of this one.
    return kept->isKept() && keptExtended == extended;
}

// Encodes what the controls show in the form asked for, which need not be the panel's current one:
// setValues uses it to see whether the bytes read would come out the same. If the group is not
// checkable, the off bit is not added.
QByteArray WdgDataLoggingCfg::builtBytes(bool ext) const
{
    quint16 p = quint16(statementPeriodMinutes());
    // A hidden but checked box keeps the every-day mode in force.
    if (ui->checkBox_everyDay->isChecked())
        p = quint16(DataLoggingRecord::EveryDayBit | ui->spinBox_EveryDay_Hour->value());
    if (ui->groupBox_enabled->isCheckable() && !ui->groupBox_enabled->isChecked())
        p |= DataLoggingRecord::OffBit;
    return DataLoggingRecord(p, nbSamples(), depth()).toBytes(ext);
}

// Takes a snapshot of the state behind the controls and returns a function that puts it back. The
// values on show are not restored by it; they are captured to decide whether the held values still
// belong to them.
std::function<void()> WdgDataLoggingCfg::memory()
{
    QPointer<WdgDataLoggingCfg> self(this);
    return [self, normal = decodedNormal, ext = decodedExtended, readN = readNormal,
            readE = readExtended, wasKept = kept->isKept(), keptBytes = kept->bytes(),
            keptExt = keptExtended, everyDay = everyDaySwitched, onOff = onOffSwitched,
            samples = samplesHeld, depthValue = depthHeld, chosen = periodChosen, moved = periodMoved,
            beforeLimits = periodBeforeLimits, shown = shownValues()]() {
        // The function may outlive the panel; the QPointer is then null.
        if (!self)
            return;
        self->decodedNormal = normal;
        self->decodedExtended = ext;
        self->readNormal = readN;
        self->readExtended = readE;
        if (wasKept)
            self->kept->keep(keptBytes);
        else
            self->kept->drop();
        self->keptExtended = keptExt;
        self->everyDaySwitched = everyDay;
        self->onOffSwitched = onOff;
        // What limits cut comes back as long as the panel shows what it showed then.
        if (self->shownValues() == shown) {
            self->samplesHeld = samples;
            self->depthHeld = depthValue;
            self->periodChosen = chosen;
            self->periodMoved = moved;
            self->periodBeforeLimits = beforeLimits;
        }
        // keep() and drop() ran before keptExtended was restored, so the mark is brought up to
        // date once more here.
        self->updateKeptMark();
    };
}

// Stores the decoded values and the raw bytes of one form side by side without touching the
// controls; setValues shows them. A record of the wrong length is stored too, and is sorted out by
// the size tests in holdsRecord and readRecord.
void WdgDataLoggingCfg::fromBytes(const QByteArray &record, bool ext)
{
    (ext ? decodedExtended : decodedNormal) = DataLoggingRecord::fromBytes(record, ext);
    (ext ? readExtended : readNormal) = record;
}

// Finds the bytes that stand for the given values, for setValues to keep if the panel cannot show
// them. Empty means that there is nothing worth keeping.
QByteArray WdgDataLoggingCfg::readRecord(quint32 periodWord, int samples, int depthValue,
                                         bool ext) const
{
    const DataLoggingRecord values(quint16(periodWord), samples, depthValue);
    // The cast above drops high bits, so 0x1003C would compare as 0x003C; the range test rules out
    // such a false match.
    if (periodWord <= 0xFFFF && values == (ext ? decodedExtended : decodedNormal)) {
        // The bytes these values were decoded from; a record of another length is
        // malformed and not worth writing back.
        const QByteArray &read = ext ? readExtended : readNormal;
        const int size = ext ? DataLoggingRecord::ExtendedSize : DataLoggingRecord::NormalSize;
        return read.size() == size ? read : QByteArray();
    }
    // Values that come from elsewhere: kept when the record can carry them.
    const int maxSamples = ext ? 0x10000 : NormalMaxSamples;
    // Wider than the panel in the extended form: 300 samples are refused by showValues but pass
    // here, so the record can be kept.
    const int maxDepth = ext ? 0x100 : NormalMaxDepth;
    if (periodWord > 0xFFFF || samples < 1 || samples > maxSamples || depthValue < 1
        || depthValue > maxDepth)
        return QByteArray();
    return values.toBytes(ext);
}

bool WdgDataLoggingCfg::holdsRecord(bool ext) const
{
    return (ext ? readExtended : readNormal).size()
           == (ext ? DataLoggingRecord::ExtendedSize : DataLoggingRecord::NormalSize);
}

// Clearing the raw bytes matters as much as the values: values equal to a default record would
// still match in readRecord, and the size test then finds nothing to return.
void WdgDataLoggingCfg::forgetRecord(bool ext)
{
    (ext ? decodedExtended : decodedNormal) = DataLoggingRecord();
    (ext ? readExtended : readNormal).clear();
}

// Like toBytes, but with the values from before the limits cut them. If 8 samples were chosen and
// a smaller frame left 4, toBytes gives 4 and this gives 8.
QByteArray WdgDataLoggingCfg::heldBytes() const
{
    if (isRecordKept())
        return keptWithSwitches();
    DataLoggingRecord r = DataLoggingRecord::fromBytes(builtBytes(extended), extended);
    const int maxSamples = extended ? ExtendedMax : NormalMaxSamples;
    const int maxDepth = extended ? ExtendedMax : NormalMaxDepth;
    // Zero, or a value beyond this form, means that nothing usable is held; the value on show then
    // stays.
    if (samplesHeld >= 1 && samplesHeld <= maxSamples)
        r.samples = samplesHeld;
    if (depthHeld >= 1 && depthHeld <= maxDepth)
        r.depth = depthHeld;
    // Replaces the period bits alone, so the off bit survives. An every-day record is left out
    // because its low bits are an hour.
    if (periodMoved && !r.isEveryDay())
        r.periodWord = quint16((r.periodWord & ~DataLoggingRecord::PeriodMask)
                               | (periodBeforeLimits & DataLoggingRecord::PeriodMask));
    return r.toBytes(extended);
}

quint32 WdgDataLoggingCfg::decodedPeriod(bool ext) const
{
    return (ext ? decodedExtended : decodedNormal).periodWord;
}

int WdgDataLoggingCfg::decodedSamples(bool ext) const
{
    return (ext ? decodedExtended : decodedNormal).samples;
}

int WdgDataLoggingCfg::decodedDepth(bool ext) const
{
    return (ext ? decodedExtended : decodedNormal).depth;
}

// Shows a record's values and keeps its bytes if the controls cannot reproduce them. Gives 0 if
// the values landed and -1 if not; after -1 the record may still be kept, so it does not mean that
// the values are lost.
int WdgDataLoggingCfg::setValues(quint32 periodWord, int samples, int depthValue, bool ext)
{
    const KeptRecord::Loading loading(*kept);
    periodMoved = false;
    // The values land as far as the limits in force let them; what they show is what
    // comes back once limits passed later cut it.
    const int maxSamples = ext ? ExtendedMax : NormalMaxSamples;
    const int maxDepth = ext ? ExtendedMax : NormalMaxDepth;
    // Set before showing, because limits recomputed on the way raise a box back to its held value:
    // one left from an earlier record could overwrite the new one. Afterwards they take the values
    // that really landed.
    samplesHeld = samples >= 1 && samples <= maxSamples ? samples : 0;
    depthHeld = depthValue >= 1 && depthValue <= maxDepth ? depthValue : 0;
    const int result = showValues(periodWord, samples, depthValue, ext);
    samplesHeld = nbSamples();
    depthHeld = depth();
    periodChosen = true;
    keptExtended = ext;
    everyDaySwitched = false;
    onOffSwitched = false;
    const QByteArray read = readRecord(periodWord, samples, depthValue, ext);
    // keptExtended and the two switch flags are set by now, so the check and the mark that follows
    // it see the state of this record.
    if (kept->keepUnlessShown(read, builtBytes(ext)))
        qCInfo(lcWidgets) << "data logging: record" << KeptRecord::hexText(read)
                          << "cannot be shown, kept as read";
    return result;
}

// Puts the values into the controls and reports whether they stayed. Called under the guard of
// setValues, so ticking the boxes is not taken for the user's switch. On an early -1 the period,
// samples and depth boxes keep their former values.
int WdgDataLoggingCfg::showValues(quint32 periodWord, int samples, int depthValue, bool ext)
{
    const int maxSamples = ext ? ExtendedMax : NormalMaxSamples;
    const int maxDepth = ext ? ExtendedMax : NormalMaxDepth;
    // The switches show what the record holds even when its values are refused: the
    // record is then kept as read, and a switch moves its own bit of it.
    const bool everyDayHeld = (periodWord & DataLoggingRecord::EveryDayBit) != 0;
    ui->checkBox_everyDay->setChecked(everyDayHeld);
    ui->spinBox_StatemenPeriodH->setEnabled(!everyDayHeld);
    ui->spinBox_StatemenPeriodM->setEnabled(!everyDayHeld);
    ui->spinBox_EveryDay_Hour->setEnabled(everyDayHeld);
    if (ui->groupBox_enabled->isCheckable())
        ui->groupBox_enabled->setChecked((periodWord & DataLoggingRecord::OffBit) == 0);
    if (samples < 1 || samples > maxSamples || depthValue < 1 || depthValue > maxDepth) {
        qCDebug(lcWidgets) << "data logging: samples" << samples << "depth" << depthValue
                           << "out of range";
        return -1;
    }
    // Zero frames means that one way alone is larger than a frame, or that the frame has no room
    // at all.
    if (frameCount(samples, depthValue) == 0) {
        qCDebug(lcWidgets) << "data logging: samples" << samples << "depth" << depthValue
                           << "do not fit in a frame";
        return -1;
    }

    // Open the limits so the values can land; the recomputation below closes them.
    ui->spinBox_StatemenPeriodH->setRange(0, int(maxPeriod / 60));
    ui->spinBox_StatemenPeriodM->setRange(0, 59);
    ui->spinBox_NbSamples->setMaximum(maxSamples);
    ui->spinBox_DepthHistoric->setMaximum(maxDepth);

    // Minutes, or the hour of the day if the every-day bit is set. As minutes, 125 shows as 2 h 5
    // min.
    const int p = int(periodWord & DataLoggingRecord::PeriodMask);
    const bool everyDay = (periodWord & DataLoggingRecord::EveryDayBit) != 0;
    if (everyDay) {
        ui->spinBox_StatemenPeriodH->setEnabled(false);
        ui->spinBox_StatemenPeriodM->setEnabled(false);
        ui->spinBox_EveryDay_Hour->setEnabled(true);
        ui->checkBox_everyDay->setChecked(true);
        ui->spinBox_EveryDay_Hour->setValue(p);
    } else {
        ui->spinBox_StatemenPeriodH->setEnabled(true);
        ui->spinBox_StatemenPeriodM->setEnabled(true);
        ui->spinBox_EveryDay_Hour->setEnabled(false);
        ui->checkBox_everyDay->setChecked(false);
        // The hours first when they grow, so the minutes limits that follow the
        // hours do not clip the new minutes.
        if (p / 60 >= ui->spinBox_StatemenPeriodH->value()) {
            ui->spinBox_StatemenPeriodH->setValue(p / 60);
            ui->spinBox_StatemenPeriodM->setValue(p % 60);
        } else {
            ui->spinBox_StatemenPeriodM->setValue(p % 60);
            ui->spinBox_StatemenPeriodH->setValue(p / 60);
        }
    }
    if (ui->groupBox_enabled->isCheckable())
        ui->groupBox_enabled->setChecked((periodWord & DataLoggingRecord::OffBit) == 0);

    ui->spinBox_NbSamples->setValue(samples);
    ui->spinBox_DepthHistoric->setValue(depthValue);
    forgetCuts();

    // The maxima were opened above, so the real limits must be put back before the values are
    // checked; this may cut what was just set.
    updatePeriodLimits();
    updateSamplesMax();
    updateDepthMax();
    updateSamplingText();
    updateSummary();

    // Spin boxes clamp without telling, so reading the values back is the way to learn whether
    // they landed.
    const bool periodKept = everyDay ? ui->spinBox_EveryDay_Hour->value() == p
                                     : int(statementPeriodMinutes()) == p;
    if (!periodKept || nbSamples() != samples || depth() != depthValue) {
        qCDebug(lcWidgets) << "data logging: values not kept, period word"
                           << QString::number(periodWord, 16) << "samples" << samples << "depth"
                           << depthValue;
        return -1;
    }
    return 0;
}

// Sets hours and minutes as far as the present ranges allow. The period may therefore end up
// elsewhere than asked, which recomputeLimits checks afterwards.
void WdgDataLoggingCfg::showPeriod(quint32 minutes)
{
    // The hours first when they grow, so the minutes limits that follow the hours do not
    // clip the new minutes.
    const int p = int(minutes);
    if (p / 60 >= ui->spinBox_StatemenPeriodH->value()) {
        ui->spinBox_StatemenPeriodH->setValue(p / 60);
        ui->spinBox_StatemenPeriodM->setValue(p % 60);
    } else {
        ui->spinBox_StatemenPeriodM->setValue(p % 60);
        ui->spinBox_StatemenPeriodH->setValue(p / 60);
    }
    forgetCuts();
    updatePeriodLimits();
}

// Called once the program has placed a period, so that what the range keepers held of an earlier
// one does not come back over it.
void WdgDataLoggingCfg::forgetCuts()
{
    RangeKeeper::of(ui->spinBox_StatemenPeriodH)->forget();
    RangeKeeper::of(ui->spinBox_StatemenPeriodM)->forget();
}

QVector<int> WdgDataLoggingCfg::shownValues() const
{
    return {ui->spinBox_StatemenPeriodH->value(), ui->spinBox_StatemenPeriodM->value(), nbSamples(), depth(),
            ui->spinBox_EveryDay_Hour->value(), int(ui->checkBox_everyDay->isChecked())};
}

// The two boxes as one number: 2 h 5 min gives 125.
quint32 WdgDataLoggingCfg::statementPeriodMinutes() const
{
    return quint32(ui->spinBox_StatemenPeriodH->value() * 60 + ui->spinBox_StatemenPeriodM->value());
}

int WdgDataLoggingCfg::nbSamples() const
{
    return ui->spinBox_NbSamples->value();
}

int WdgDataLoggingCfg::depth() const
{
    return ui->spinBox_DepthHistoric->value();
}

// Counts the frames one statement needs, filling them in list order without going back to an
// earlier frame. With 11 bytes, two samples, depth 1 and two ways of 2 bytes, the room is 11 - 3 =
// 8 and each way needs 2 * 2 * 1 + 1 = 5, so the second opens a new frame and the result is 2.
// Zero means that it cannot be sent; with no ways the result is 1, provided there is room.
int WdgDataLoggingCfg::frameCount(int samples, int depthValue) const
{
    const qint64 overhead = (samples <= 1 && depthValue <= 1) ? 1 : 3;
    const qint64 room = qint64(maxFrameSize) - overhead;
    if (room <= 0)
        return 0;
    if (ways.isEmpty())
        return 1;
    int frames = 1;
    qint64 used = 0;
    for (quint32 w : ways) {
        // In 64 bits, since a large way times samples and depth could overflow 32.
        const qint64 need = qint64(w) * samples * depthValue + 1;
        if (need > room)
            return 0;
        if (used + need <= room) {
            used += need;
        } else {
            ++frames;
            used = need;
        }
    }
    return frames;
}

void WdgDataLoggingCfg::on_spinBox_StatemenPeriodH_valueChanged(int)
{
    if (!kept->isLoading()) {
        periodMoved = false;
        periodChosen = true;
        // The user's period ends the record read before it is told: the rules that
        // follow it apply to it, not to the period read.
        kept->drop();
    }
    // The range of the minutes depends on the hours on show, so it is renewed here; the slot of
    // the minutes needs no such step.
    updatePeriodLimits();
    updateSamplingText();
    updateSummary();
    // Held back while recomputeLimits runs, as it compares start and end and tells the change
    // once.
    if (!periodSignalHeld)
        emit statementPeriodChanged();
}

void WdgDataLoggingCfg::on_spinBox_StatemenPeriodM_valueChanged(int)
{
    if (!kept->isLoading()) {
        periodMoved = false;
        periodChosen = true;
        kept->drop();
    }
    updateSamplingText();
    updateSummary();
    if (!periodSignalHeld)
        emit statementPeriodChanged();
}

// A change made by a new maximum is not the user's choice, so samplesHeld keeps the number to
// return to. Samples and depth limit each other: a new maximum for one may move it and run its
// slot, which limits the other. This ends when a value no longer changes, because valueChanged is
// then not emitted.
void WdgDataLoggingCfg::on_spinBox_NbSamples_valueChanged(int value)
{
    if (!kept->isLoading() && !limitsMoving)
        samplesHeld = value;
    updateDepthMax();
    updatePeriodLimits();
    updateSamplingText();
    updateSummary();
    emit numberOfSampleChanged();
}

void WdgDataLoggingCfg::on_spinBox_DepthHistoric_valueChanged(int value)
{
    if (!kept->isLoading() && !limitsMoving)
        depthHeld = value;
    // More depth leaves less room for samples, and may need more frames and so a longer period.
    // The sampling text does not depend on the depth itself.
    updateSamplesMax();
    updatePeriodLimits();
    updateSummary();
}

// clicked comes from the user alone, not from setChecked; showValues therefore enables and
// disables these boxes itself.
void WdgDataLoggingCfg::on_checkBox_everyDay_clicked(bool checked)
{
    ui->spinBox_StatemenPeriodH->setEnabled(!checked);
    ui->spinBox_StatemenPeriodM->setEnabled(!checked);
    ui->spinBox_EveryDay_Hour->setEnabled(checked);
}

void WdgDataLoggingCfg::updateKeptMark()
{
    const bool on = isRecordKept();
    ui->label_kept->setVisible(on);
    if (!on) {
        ui->label_kept->clear();
        ui->label_kept->setToolTip(QString());
        return;
    }
    // Decoded in the form it was kept in, so the text describes the record as read and not what
    // the controls show.
    const DataLoggingRecord r = DataLoggingRecord::fromBytes(kept->bytes(), keptExtended);
    QStringList parts;
    if (r.isEveryDay())
        parts << tr("every day at %1 h").arg(r.period());
    else
        parts << tr("statement every %1 h %2 min").arg(r.period() / 60).arg(r.period() % 60);
    parts << tr("%1 sample(s)").arg(r.samples) << tr("depth %1").arg(r.depth);
    if (r.isOff())
        parts << tr("logging off");
    const QString text = tr("The device holds %1 (%2), which this panel cannot show. It is written "
                            "back unchanged until you edit these values.")
                             .arg(parts.join(QStringLiteral(", ")),
                                  KeptRecord::hexText(kept->bytes()));
    ui->label_kept->setText(text);
    ui->label_kept->setToolTip(text);
}

// Recomputes the limits and tries to return to the period chosen before they cut it. Say 10 min is
// chosen and the least period becomes 20: the panel shows 20, periodBeforeLimits holds 10 and
// periodMoved is set. When the limit is lifted, before is 10 again, showPeriod(10) lands and
// periodMoved is cleared. One signal is sent in both cases, after the final period stands.
void WdgDataLoggingCfg::recomputeLimits(bool byFrames)
{
    const quint32 shown = statementPeriodMinutes();
    {
        // A period the new limits move and the panel puts back is no new period: only
        // where it ends is told.
        const QScopedValueRollback<bool> held(periodSignalHeld, true);
        // If the period was already moved, the one on show is only a result of limits; the earlier
        // one is what to go back to.
        const quint32 before = periodMoved ? periodBeforeLimits : shown;
        // The samples and depth first: the frames they need set the least period.
        updateSamplesMax();
        updateDepthMax();
        updatePeriodLimits();
        // These limits give the period back themselves, and only a period chosen.
        forgetCuts();
        // Limits passed on the way (a technology picked and picked back) move nothing for good.
        if (periodChosen && !ui->checkBox_everyDay->isChecked() && statementPeriodMinutes() != before)
            showPeriod(before);
        // Still different after the attempt means that the limits do not allow it yet, so the next
        // run tries again.
        periodMoved = periodChosen && statementPeriodMinutes() != before;
        periodBeforeLimits = before;
        updateSummary();
    }
    if (statementPeriodMinutes() != shown) {
        // Set just while the signal is sent, so that receivers can ask whether frame limits moved
        // the period; setPeriodRange passes false.
        const QScopedValueRollback<bool> limits(periodMovedByLimits, byFrames);
        emit statementPeriodChanged();
    }
}

// The largest way decides the maxima, because a way is not split over frames while smaller ones
// can go into further frames. Zero stands for no ways.
quint32 WdgDataLoggingCfg::largestWay() const
{
    return ways.isEmpty() ? 0 : *std::max_element(ways.cbegin(), ways.cend());
}

// Solves the size test of frameCount for the depth: w * s * depth + 1 must not exceed the room. In
// the normal form, 51 bytes leave 48; with a way of 2 bytes and 8 samples, 47 / 16 gives a maximum
// of 2. Without samples or ways the former maximum stays, which also avoids a division by zero.
void WdgDataLoggingCfg::updateDepthMax()
{
    const qint64 s = nbSamples();
    const qint64 w = largestWay();
    if (s == 0 || w == 0)
        return;
    const qint64 room = qint64(maxFrameSize) - (extended ? 6 : 3);
    if (room <= 0)
        return;
    const qint64 m = std::min<qint64>((room - 1) / (w * s), extended ? ExtendedMax : NormalMaxDepth);
    {
        const QScopedValueRollback<bool> moving(limitsMoving, true);
        // The maximum does not go below 1, even if not one sample set fits. The flag around it
        // keeps depthHeld from being overwritten when this cuts the value.
        ui->spinBox_DepthHistoric->setMaximum(m == 0 ? 1 : int(m));
    }
    restoreHeld(ui->spinBox_DepthHistoric, depthHeld);
}

// The same computation for the samples at the depth on show: with 51 bytes in the normal form, a
// way of 4 bytes and depth 2, 47 / 8 gives at most 5.
void WdgDataLoggingCfg::updateSamplesMax()
{
    const qint64 d = depth();
    const qint64 w = largestWay();
    if (d == 0 || w == 0)
        return;
    const qint64 room = qint64(maxFrameSize) - (extended ? 10 : 3);
    if (room <= 0)
        return;
    const qint64 m = std::min<qint64>((room - 1) / (w * d), extended ? ExtendedMax : NormalMaxSamples);
    {
        const QScopedValueRollback<bool> moving(limitsMoving, true);
        ui->spinBox_NbSamples->setMaximum(m == 0 ? 1 : int(m));
    }
    restoreHeld(ui->spinBox_NbSamples, samplesHeld);
}

// Brings back a value that limits had cut, and only upwards. If 8 was cut to 4, a maximum of 6
// leaves 4 standing; once the maximum reaches 8, the value returns to 8.
void WdgDataLoggingCfg::restoreHeld(QSpinBox *spin, int held)
{
    if (held <= spin->value() || held > spin->maximum())
        return;
    // The program's move, not the user's edit: a record kept as read stays kept.
    const KeptRecord::Loading loading(*kept);
    const QScopedValueRollback<bool> moving(limitsMoving, true);
    spin->setValue(held);
}

// Derives the shortest period from the frames allowed per hour: with 10 frames an hour and 2 per
// statement, 5 statements fit, so the least period is 12 min unless minPeriod is longer. If a
// statement does not fit into a frame or into the hourly number, the former limits stay.
void WdgDataLoggingCfg::updatePeriodLimits()
{
    const int f = frameCount(nbSamples(), depth());
    if (f == 0)
        return;
    const quint32 fph = framesByHour != 0 ? framesByHour : maxFramesByHour;
    const quint32 statementsByHour = fph / quint32(f);
    if (statementsByHour == 0)
        return;
    const quint32 lower = std::max(60 / statementsByHour, minPeriod);
    const quint32 upper = maxPeriod;

    // Hours passed on the way to others (a digit typed, an arrow step) leave the minutes
    // as they were.
    RangeKeeper::of(ui->spinBox_StatemenPeriodH)->setRange(int(lower / 60), int(upper / 60));
    // Read after the range was set, which may have moved the hours. The minutes are narrowed only
    // at the end hours: with a least period of 75, 1 h allows minutes from 15 and 2 h from 0.
    const int hours = ui->spinBox_StatemenPeriodH->value();
    RangeKeeper::of(ui->spinBox_StatemenPeriodM)
        ->setRange(hours == int(lower / 60) ? int(lower % 60) : 0,
                   hours == int(upper / 60) ? int(upper % 60) : 59);
}

void WdgDataLoggingCfg::updateSamplingText()
{
    const quint32 s = quint32(nbSamples());
    if (s == 0)
        return;
    const quint32 period = statementPeriodMinutes();
    ui->label_warning->hide();
    // Compares with the period that maxFramesByHour alone would allow: at 6 frames an hour, a
    // period under 10 min shows the warning. The test for zero also guards the division.
    if (framesByHour != 0 && maxFramesByHour != 0 && period < 60 / maxFramesByHour) {
        ui->label_warning->setText(
            tr("WARNING : configuration will force product to desactivate ADR. Spreading factor "
               "will be fixed to SF9. Product range will be decrease using this configuration. "
               "Never use such configuration with operated network. Only private network is "
               "advised"));
        ui->label_warning->show();
    }
    // Seconds between samples: 10 min with 4 samples gives 600 / 4 = 150, shown as 0h 2m 30s.
    const quint32 t = period * 60 / s;
    ui->label_samplingPeriod->setText(
        QStringLiteral("%1h %2m %3s").arg(t / 3600).arg((t / 60) % 60).arg(t % 60));
}

// Describes the settings in words, or names the first thing that prevents it. The order of the
// tests matters: frameCount is also 0 without a frame size, so the missing size is reported first,
// and samples are known not to be 0 before the division.
void WdgDataLoggingCfg::updateSummary()
{
    QString text;
    const int samples = nbSamples();
    const int d = depth();
    const int frames = frameCount(samples, d);
    if (maxFrameSize == 0) {
        text = tr("Err: The maximum bytes in frames is null. Call setMaxFrameSize()");
    } else if (maxFramesByHour == 0) {
        text = tr("Err: The maximum frames by hours is null. Call setMaxFramesByHour()");
    } else if (ways.isEmpty()) {
        text = tr("Err: Didn't have way. Call wayAdd()");
    } else if (frames == 0) {
        text = tr("Err: Didn't have number of frame, probably the maximum bytes in frames is too "
                  "small. Call setMaxFrameSize()");
    } else if (samples == 0) {
        text = tr("Err: Didn't have number of sample, probably the maximum bytes in frames is too "
                  "small. Call setMaxFrameSize()");
    } else if (d == 0) {
        text = tr("Err: Didn't have number of historic, probably the maximum bytes in frames is "
                  "too small. Call setMaxFrameSize()");
    } else {
        const quint32 p = statementPeriodMinutes();
        const quint32 t = p * 60 / quint32(samples);
        text = tr("%1 way of %2 sample(s), sampling at %3h, %4m and %5s with a historic depth %6 "
                  "will be send every at %7h and %8m in %9 frame(s).")
                   .arg(ways.size())
                   .arg(samples)
                   .arg(t / 3600)
                   .arg((t / 60) % 60)
                   .arg(t % 60)
                   .arg(d)
                   .arg(p / 60)
                   .arg(p % 60)
                   .arg(frames);
    }
    ui->label_abstract->setText(text);
}
