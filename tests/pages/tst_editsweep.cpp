#include <QtTest>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLoggingCategory>
#include <QPointer>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolBox>

#include <algorithm>
#include <functional>
#include <memory>

#include "catalogue/OrqFactory.h"
#include "catalogue/OrqList.h"
#include "device/OrqObject.h"
#include "FormControls.h"
#include "PageConfigs.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorPty.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"
#include "widgets/DataLoggingRecord.h"
#include "widgets/WdgDataLoggingCfg.h"
#include "widgets/WdgThresholdBativCfg.h"
#include "widgets/WdgThresholdCfg.h"

// Every value control a user can reach, edited as a user does on a page that has just
// read a device differing from the defaults in every field: the write sends the edit,
// a new read of what was written shows it, and every other value goes out as read,
// but for the few rules below by which one edit moves another value. Every catalogue
// row with a form offline, and one row per page class read over the serial link.
// Rows are shared out between runs by ORQ_TEST_SHARD ("k/n").
using namespace PageConfigs;
using namespace FormControls;

class TestEditSweep : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void offline_data();
    void offline();
    void overSerial_data();
    void overSerial();
    void sequenceOverSerial_data();
    void sequenceOverSerial();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

// Parameters a page writes from a rule of its model whatever the device held.
struct Fixed
{
    quint32 orqType;
    quint8 id;
};
const Fixed fixedByModel[] = {
    // Dates: the device's clock, or 0.
    {8, 2}, {3, 2}, {6, 2}, {9, 2}, {11, 2}, {12, 2}, {13, 2}, {14, 2}, {15, 2}, {17, 2},
    // The fixed threshold check period 12.
    {19, 27}, {16, 23}, {21, 29}, {37, 29},
};

bool isFixed(quint32 orqType, quint8 id)
{
    if (orqType == 96)
        orqType = 32;
    return std::any_of(std::begin(fixedByModel), std::end(fixedByModel),
                       [&](const Fixed &f) { return f.orqType == orqType && f.id == id; });
}

QList<OrqParam> asList(const Config &c)
{
    QList<OrqParam> list;
    for (const OrqParam &p : c)
        list << p;
    return list;
}

QString describe(const Config &c)
{
    QStringList out;
    for (const OrqParam &p : c)
        out << QStringLiteral("%1=%2").arg(p.param()).arg(QString::fromLatin1(p.data().toHex()));
    return out.join(QLatin1Char(' '));
}

// --- Controls -----------------------------------------------------------------

// Tool boxes whose current item is the operating mode the page writes: bringing an item
// forward is an edit of the mode, not a look at it.
const char *const modeBoxes[] = {"toolBox_Type_releve", "toolBox_Type_releve_ZENTA_r20"};

bool insideModeBox(const QWidget *w)
{
    for (const QWidget *a = w; a; a = a->parentWidget()) {
        for (const char *name : modeBoxes) {
            if (a->objectName() == QLatin1String(name))
                return true;
        }
    }
    return false;
}

// One edit a user can make on a control: `apply` performs it.
struct Edit
{
    QString what;
    std::function<void(QWidget *)> apply;
    // Makes the control show what it showed before, as the user would; empty when
    // the control cannot show that again.
    std::function<void(QWidget *)> undo;
};

template<typename Spin, typename Value>
void typeIn(Spin *s, Value v)
{
    s->setValue(v);
    emit s->editingFinished();
}

void toggle(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        b->click();
    } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
        g->setChecked(!g->isChecked());
        emit g->clicked(g->isChecked());
    }
}

QList<Edit> editsOf(QWidget *w)
{
    QList<Edit> edits;
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        const int was = c->currentIndex();
        for (int i = 0; i < c->count(); ++i) {
            if (i == was || !itemEnabled(c, i))
                continue;
            Edit e{QStringLiteral("item \"%1\"").arg(c->itemText(i)),
                   [i](QWidget *x) { activate(static_cast<QComboBox *>(x), i); }, nullptr};
            if (was >= 0)
                e.undo = [was](QWidget *x) { activate(static_cast<QComboBox *>(x), was); };
            edits << e;
        }
    } else if (auto *s = qobject_cast<QSpinBox *>(w)) {
        const int min = s->minimum(), max = s->maximum();
        edits << Edit{QStringLiteral("minimum %1").arg(min),
                      [min](QWidget *x) { typeIn(static_cast<QSpinBox *>(x), min); }, nullptr};
        edits << Edit{QStringLiteral("maximum %1").arg(max),
                      [max](QWidget *x) { typeIn(static_cast<QSpinBox *>(x), max); }, nullptr};
        const bool up = s->value() < max;
        edits << Edit{up ? QStringLiteral("one step up") : QStringLiteral("one step down"),
                      [up](QWidget *x) { QTest::keyClick(x, up ? Qt::Key_Up : Qt::Key_Down); },
                      nullptr};
    } else if (auto *s = qobject_cast<QDoubleSpinBox *>(w)) {
        const double min = s->minimum(), max = s->maximum();
        edits << Edit{QStringLiteral("minimum %1").arg(min),
                      [min](QWidget *x) { typeIn(static_cast<QDoubleSpinBox *>(x), min); }, nullptr};
        edits << Edit{QStringLiteral("maximum %1").arg(max),
                      [max](QWidget *x) { typeIn(static_cast<QDoubleSpinBox *>(x), max); }, nullptr};
        const bool up = s->value() < max;
        edits << Edit{up ? QStringLiteral("one step up") : QStringLiteral("one step down"),
                      [up](QWidget *x) { QTest::keyClick(x, up ? Qt::Key_Up : Qt::Key_Down); },
                      nullptr};
    } else if (auto *r = qobject_cast<QRadioButton *>(w)) {
        // A checked radio button is left by clicking another one of its group.
        if (!r->isChecked())
            edits << Edit{QStringLiteral("clicked"), toggle, nullptr};
    } else {
        edits << Edit{QStringLiteral("toggled"), toggle, toggle};
    }
    return edits;
}

// --- Couplings --------------------------------------------------------------------

// What an edit left on the page, for the rules below.
struct Context
{
    QWidget *page;
    QWidget *control;
    const Config &read;
    const Config &before;
    const Config &after;
};

bool inside(const QWidget *w, const char *className)
{
    for (const QWidget *a = w; a; a = a->parentWidget()) {
        if (a->inherits(className))
            return true;
    }
    return false;
}

// A record equal to `was` in every byte but those of [from, to).
bool onlyBytesDiffer(const QByteArray &was, const QByteArray &now, int from, int to)
{
    if (was.size() != now.size() || was.size() < to)
        return false;
    for (int i = 0; i < was.size(); ++i) {
        if ((i < from || i >= to) && was.at(i) != now.at(i))
            return false;
    }
    return true;
}

// The data-logging record, under its normal or an extended id.
const quint8 loggingIds[] = {18, 19, 20, 21};

bool isThresholdRecord(const QByteArray &b)
{
    return b.size() == 8;
}

// A new statement period brings down to it each fast transmission period above it,
// and only those.
bool co2CalibrationBoundsStatement(const Context &c, quint8 id);

bool statementBringsDownFastPeriods(const Context &c, quint8 id)
{
    // The period the user set, or the one the CO2 self-calibration bounds it to.
    const bool bounded = std::any_of(std::begin(loggingIds), std::end(loggingIds),
                                     [&c](quint8 l) { return co2CalibrationBoundsStatement(c, l); });
    if (!inside(c.control, "WdgDataLoggingCfg") && !bounded)
        return false;
    const auto *logging = qobject_cast<WdgDataLoggingCfg *>(
        c.page->findChild<WdgDataLoggingCfg *>());
    if (!logging || !c.before.contains(id) || !c.after.contains(id))
        return false;
    const QByteArray was = c.before.value(id).data(), now = c.after.value(id).data();
    const int minutes = int(logging->statementPeriodMinutes());
    return isThresholdRecord(was) && onlyBytesDiffer(was, now, 7, 8) && quint8(was.at(7)) > minutes
           && quint8(now.at(7)) == minutes;
}

// The threshold panels of a page share one fast transmission period: a new one on a
// panel is the period of every panel whose fast transmission is on.
bool fastPeriodIsShared(const Context &c, quint8 id)
{
    if (!c.before.contains(id) || !c.after.contains(id))
        return false;
    const QByteArray was = c.before.value(id).data(), now = c.after.value(id).data();
    if (inside(c.control, "WdgThresholdCfg")
        && c.control->objectName().contains(QLatin1String("FastSampling"))) {
        const auto *s = qobject_cast<const QSpinBox *>(c.control);
        return s && isThresholdRecord(was) && onlyBytesDiffer(was, now, 7, 8) && was.at(7) != 0
               && quint8(now.at(7)) == s->value();
    }
    // The two-probe panels share their fast, sampling and averaging periods.
    if (inside(c.control, "WdgThresholdBativCfg")) {
        static const QStringList shared = {QStringLiteral("spinBox_FastSampling"),
                                           QStringLiteral("spinBox_AvgPeriod"),
                                           QStringLiteral("spinBox_AvgSampling")};
        return shared.contains(c.control->objectName()) && was.size() >= 9
               && onlyBytesDiffer(was, now, 7, 9);
    }
    return false;
}

// A record written under one radio technology only comes and goes with the
// technology, as read; the data-logging record goes under its extended id with it.
bool followsTechnology(const Context &c, quint8 id)
{
    if (!inside(c.control, "WdgRadioCfg"))
        return false;
    const bool wasWritten = c.before.contains(id), isWritten = c.after.contains(id);
    if (wasWritten == isWritten)
        return false;
    if (wasWritten)
        return true;
    // Back as the device holds it (a value it never sent comes from the panel).
    if (!c.read.contains(id) || c.read.value(id).data() == c.after.value(id).data())
        return true;
    // The logging record changes its id, not its values.
    for (quint8 other : {quint8(19), quint8(20), quint8(21)}) {
        if (other == id || !c.before.contains(other) || c.after.contains(other))
            continue;
        const QByteArray was = c.before.value(other).data(), now = c.after.value(id).data();
        const DataLoggingRecord a = DataLoggingRecord::fromBytes(was, was.size() > 3);
        const DataLoggingRecord b = DataLoggingRecord::fromBytes(now, now.size() > 3);
        if (a == b)
            return true;
    }
    return false;
}

// A radio mode writes the technology it goes with (a local mode goes with LoRaWAN), and a
// mode of another technology writes the second setting of that technology in the radio
// record: its mode bits and the device's bit 2 stay.
bool modeWritesItsTechnology(const Context &c, quint8 id)
{
    const auto *mode = qobject_cast<const QComboBox *>(c.control);
    if (!mode || mode->objectName() != QLatin1String("comboBoxRadioMode") || !c.before.contains(id)
        || !c.after.contains(id))
        return false;
    const QByteArray was = c.before.value(id).data(), now = c.after.value(id).data();
    if (id == 5) {
        const QString item = mode->currentText();
        const int technology = item == QLatin1String("Sigfox")          ? 0
                               : item == QLatin1String("LTEM / NB-IOT") ? 2
                                                                        : 1;
        return now.size() == 1 && quint8(now.at(0)) == technology;
    }
    if (id != 4 || !c.before.contains(5) || !c.after.contains(5)
        || c.before.value(5).data() == c.after.value(5).data())
        return false;
    return was.size() == 1 && now.size() == 1 && (quint8(was.at(0)) & 0x07) == (quint8(now.at(0)) & 0x07);
}

// Thresholds are checked more often than the device reports: a new statement period
// brings the check period (a count of 10 s) below it, and only one above it.
bool checkPeriodStaysBelowStatement(const Context &c, quint8 id)
{
    if (!inside(c.control, "WdgDataLoggingCfg") || !c.before.contains(id) || !c.after.contains(id)
        || c.page->findChild<WdgDataLoggingCfg *>() == nullptr
        || !qobject_cast<OrqObject *>(c.page)->paramName(id).contains(QLatin1String("check period")))
        return false;
    const QByteArray was = c.before.value(id).data(), now = c.after.value(id).data();
    const int minutes = int(c.page->findChild<WdgDataLoggingCfg *>()->statementPeriodMinutes());
    if (was.size() != 1 || now.size() != 1)
        return false;
    const int heldS = quint8(was.at(0)) * 10, nowS = quint8(now.at(0)) * 10;
    return heldS >= minutes * 60 && nowS < minutes * 60 && nowS >= (minutes - 1) * 60;
}

// With the CO2 sensor's self-calibration on, the statement period is at most an hour per
// sample: switching the sensor on brings a longer one down to that.
bool co2CalibrationBoundsStatement(const Context &c, quint8 id)
{
    if (c.control->objectName() != QLatin1String("sensorCO2Enabled")
        || !c.before.contains(id) || !c.after.contains(id))
        return false;
    const auto *logging = c.page->findChild<WdgDataLoggingCfg *>();
    const QByteArray was = c.before.value(id).data(), now = c.after.value(id).data();
    if (!logging || was.size() != now.size() || (was.size() != 3 && was.size() != 5))
        return false;
    const DataLoggingRecord a = DataLoggingRecord::fromBytes(was, was.size() == 5);
    const DataLoggingRecord b = DataLoggingRecord::fromBytes(now, now.size() == 5);
    return a.samples == b.samples && a.depth == b.depth && b.period() < a.period()
           && int(b.period()) == a.samples * 60;
}

// An analog input's threshold is in the unit and range of the input's kind: a new kind
// reads the panel's limits in its own unit, and only the limits move.
bool analogThresholdFollowsKind(const Context &c, quint8 id)
{
    const auto *mode = qobject_cast<const QComboBox *>(c.control);
    if (!mode || !mode->currentText().contains(QLatin1String("Analog")) || !c.before.contains(id)
        || !c.after.contains(id))
        return false;
    static const struct
    {
        const char *input;
        const char *threshold;
    } pairs[] = {{"input1_EvtMode", "Analog 1 Threshold"}, {"input3_EvtMode", "Analog 2 Threshold"}};
    const QString name = qobject_cast<OrqObject *>(c.page)->paramName(id);
    const bool paired = std::any_of(std::begin(pairs), std::end(pairs), [&](const auto &p) {
        return mode->objectName() == QLatin1String(p.input) && name == QLatin1String(p.threshold);
    });
    return paired && onlyBytesDiffer(c.before.value(id).data(), c.after.value(id).data(), 0, 6);
}

// The vibration group switches the vibration sensor in two records: bit 2 of the sensors
// activation, and the bounce time (the spin's value while checked, 0 once it is not).
bool vibrationGroupSwitchesSensor(const Context &c, quint8 id)
{
    const auto *group = qobject_cast<const QGroupBox *>(c.control);
    if (!group || group->objectName() != QLatin1String("vibration_groupBox") || !c.after.contains(id))
        return false;
    const QByteArray now = c.after.value(id).data();
    if (qobject_cast<OrqObject *>(c.page)->paramName(id) == QLatin1String("Sensors activation")) {
        if (!c.before.contains(id))
            return false;
        const QByteArray was = c.before.value(id).data();
        return was.size() == 1 && now.size() == 1 && (quint8(was.at(0)) ^ quint8(now.at(0))) == 0x04
               && bool(now.at(0) & 0x04) == group->isChecked();
    }
    const auto *bounce = c.page->findChild<QSpinBox *>(QStringLiteral("bounceTimeSpinBox"));
    return bounce && now == littleEndian(group->isChecked() ? quint16(bounce->value()) : 0, 2);
}

struct Coupling
{
    const char *rule;
    bool (*moves)(const Context &, quint8);
};
const Coupling couplings[] = {
    {"a new statement period brings down to it each fast period above it",
     statementBringsDownFastPeriods},
    {"the threshold panels share one fast transmission period", fastPeriodIsShared},
    {"a record of one radio technology comes and goes with it, as read", followsTechnology},
    {"a radio mode writes its technology, and a mode of another technology that technology's "
     "second setting",
     modeWritesItsTechnology},
    {"a new statement period brings the threshold check period below it",
     checkPeriodStaysBelowStatement},
    {"CO2 self-calibration bounds the statement period to an hour per sample",
     co2CalibrationBoundsStatement},
    {"an analog input's threshold is in the unit and range of its kind",
     analogThresholdFollowsKind},
    {"the vibration group switches the vibration sensor: bit 2 of the sensors activation, and the bounce time (0 off)",
     vibrationGroupSwitchesSensor},
};

// Records written under some radio technologies only: one a page does not write under
// the technology it writes is left on the device as read, which changes nothing. What
// the page keeps of it for another technology is the technology suites' concern.
quint8 writtenTechnology(const Config &written)
{
    return written.contains(5) && written.value(5).size() == 1 ? quint8(written.value(5).data().at(0))
                                                                : quint8(0xFF);
}

bool repeatUnderLoRaWanOnly(const Config &written, quint8 id)
{
    return id == 13 && writtenTechnology(written) != 1 && writtenTechnology(written) != 0xFF;
}

bool loggingUnderExtendedId(const Config &written, quint8 id)
{
    if (id != 20 || writtenTechnology(written) != 2)
        return false;
    for (quint8 extended : {quint8(18), quint8(19), quint8(21)}) {
        if (written.contains(extended) && written.value(extended).size() == DataLoggingRecord::ExtendedSize)
            return true;
    }
    return false;
}

struct Gate
{
    const char *rule;
    bool (*leaves)(const Config &, quint8);
};
const Gate gates[] = {
    {"the repeat record is written under LoRaWAN only", repeatUnderLoRaWanOnly},
    {"on the cellular technology the logging record goes under its extended id instead of 20",
     loggingUnderExtendedId},
};

bool gatedOut(const Config &written, quint8 id)
{
    return !written.contains(id)
           && std::any_of(std::begin(gates), std::end(gates),
                          [&](const Gate &g) { return g.leaves(written, id); });
}

const char *coupledBy(const Context &c, quint8 id)
{
    for (const Coupling &k : couplings) {
        if (k.moves(c, id))
            return k.rule;
    }
    return nullptr;
}

// --- Open faults ----------------------------------------------------------------

// Faults this sweep finds that are not mended yet. Each entry names the rows and the
// control whose cases it sets aside; they are counted, not checked. An entry that sets
// aside nothing on a row it names fails that row: a mended fault takes its entry along.
enum class Via { Offline, Serial, Both, Sequence };

struct OpenFault
{
    const char *fault;   // what is still wrong
    quint32 orqType;
    quint32 orqSubType;
    quint32 revFrom;     // the revisions it holds on, both ends included
    quint32 revTo;
    quint32 nebType;     // 0: any radio
    const char *control; // the end of the control's name ("read-apply" for a plain read)
    const char *text;    // a part of what the case says
    Via via;
};

// Entries go before the closing sentinel, which is none of them.
const OpenFault openFaults[] = {
    {"after an apply the depth of historic shows another value or limit than a fresh read", 21, 0,
     0x110, 0x110, 13, "spinBox_DepthHistoric", "a fresh page cannot make it", Via::Sequence},
    {nullptr, 0, 0, 0, 0, 0, nullptr, nullptr, Via::Offline},
};

constexpr int openFaultCount = int(sizeof(openFaults) / sizeof(openFaults[0])) - 1;
int openSeen[openFaultCount + 1] = {};
int openRows[openFaultCount + 1] = {};
int openSeenOnRow[openFaultCount + 1] = {};

bool openFaultOnRow(const OpenFault &o, const Row &r)
{
    return o.orqType == r.orqType && o.orqSubType == r.orqSubType && r.orqRev >= o.revFrom
           && r.orqRev <= o.revTo && (o.nebType == 0 || o.nebType == r.nebType);
}

bool openFaultHolds(const OpenFault &o, const Row &r, bool serial)
{
    return openFaultOnRow(o, r) && o.via != Via::Sequence
           && (o.via == Via::Both || (o.via == Via::Serial) == serial);
}

int openFaultOf(const Row &r, bool serial, const QString &control, const QString &text)
{
    for (int k = 0; k < openFaultCount; ++k) {
        const OpenFault &o = openFaults[k];
        if (openFaultHolds(o, r, serial) && control.endsWith(QLatin1String(o.control))
            && text.contains(QLatin1String(o.text)))
            return k;
    }
    return -1;
}

QString describe(const OpenFault &o)
{
    return QStringLiteral("%1 (%2 model %3.%4 rev 0x%5-0x%6%7, %8 \"%9\")")
        .arg(QLatin1String(o.fault),
             QLatin1String(o.via == Via::Serial     ? "over serial"
                           : o.via == Via::Offline  ? "offline"
                           : o.via == Via::Sequence ? "in sequence"
                                                    : "both"))
        .arg(o.orqType)
        .arg(o.orqSubType)
        .arg(o.revFrom, 0, 16)
        .arg(o.revTo, 0, 16)
        .arg(o.nebType ? QStringLiteral(" neb%1").arg(o.nebType) : QString())
        .arg(QLatin1String(o.control), QLatin1String(o.text));
}

// --- The sweep --------------------------------------------------------------------

// Ids whose written value differs between two apply lists, the model's fixed ones
// aside.
QList<quint8> differing(quint32 orqType, const Config &a, const Config &b)
{
    QList<quint8> ids;
    for (quint8 id : differingIds(a, b)) {
        if (!isFixed(orqType, id))
            ids << id;
    }
    return ids;
}

struct Sweep
{
    quint32 orqType;
    OrqObject *page;
    // Reads what an apply wrote, as a new read of the device would.
    OrqObject *reader;
    Config read;
    ModalHelper *boxes;
    QStringList faults;
    int controls = 0;
    int edits = 0;
    int unreachable = 0;
    // Makes a new page of the row; none for a page on a link, which reads again instead.
    std::function<std::unique_ptr<OrqObject>()> makePage;
    std::unique_ptr<OrqObject> owned;
    QSet<quint8> survived;

    // The row swept and how its page read the device, for the open faults.
    Row row{};
    bool serial = false;

    void fault(const QString &control, const QString &what, const QString &text)
    {
        const int open = openFaultOf(row, serial, control, what + QStringLiteral(": ") + text);
        if (open >= 0) {
            ++openSeen[open];
            ++openSeenOnRow[open];
            return;
        }
        faults << QStringLiteral("%1 %2: %3").arg(control, what, text);
    }

    // The page as it is after reading the device.
    void reread()
    {
        QList<OrqParam> l = asList(read);
        page->setValues(l);
    }

    // A new page that has just read the device.
    void freshRead()
    {
        if (makePage) {
            owned = makePage();
            page = owned.get();
        }
        reread();
    }

    QString shownAfterReading(const Config &c, const QString &path)
    {
        QList<OrqParam> l = asList(overlay(read, c));
        reader->setValues(l);
        QWidget *w = atPath(reader, path);
        return w ? shown(w) : QStringLiteral("<no control>");
    }

    // `justRead`: the page has read the device already; what it writes from that read
    // is checked too.
    void run(bool justRead)
    {
        if (!justRead)
            reread();
        const Config asRead = whole(written(page));
        // Every edit starts from a new page reading the list.
        lastEdited = QStringLiteral("(none)");
        for (quint8 id : differing(orqType, read, asRead)) {
            if (read.contains(id) && !gatedOut(asRead, id))
                fault(QStringLiteral("read-apply"), QString(),
                      QStringLiteral("id %1: %2 -> %3").arg(id).arg(hexOf(read, id), hexOf(asRead, id)));
        }
        for (const QString &path : controlPaths(page))
            sweepControl(path, asRead);
    }

    // Edits of the last control: what each left after being undone, and the bits an
    // edit of the control moves.
    struct Undone
    {
        QString what;
        Config before;
        Config undone;
    };
    QList<Undone> undone;
    QMap<quint8, QByteArray> fieldBits;
    QString lastEdited;

    static QByteArray xorOf(const QByteArray &a, const QByteArray &b)
    {
        QByteArray x(qMax(a.size(), b.size()), '\0');
        for (int i = 0; i < x.size(); ++i) {
            // A byte only one of them has differs in full.
            x[i] = i < a.size() && i < b.size() ? char(a.at(i) ^ b.at(i)) : char(0xFF);
        }
        return x;
    }

    void addFieldBits(const Config &a, const Config &b)
    {
        for (quint8 id : differing(orqType, a, b)) {
            const QByteArray x = a.contains(id) && b.contains(id)
                ? xorOf(a.value(id).data(), b.value(id).data())
                : QByteArray(qMax(a.value(id).data().size(), b.value(id).data().size()), char(0xFF));
            QByteArray &bits = fieldBits[id];
            if (bits.size() < x.size())
                bits.append(QByteArray(x.size() - bits.size(), '\0'));
            for (int i = 0; i < x.size(); ++i)
                bits[i] = char(bits.at(i) | x.at(i));
        }
    }

    // Bits of a record that a rule moves with another field of it: the serial line's
    // stop bits follow its parity and data bits (7 bits without parity take two stop
    // bits, 8 with parity one); before 2.0.0 the cold-room sensor's virtual sensor
    // averages the digital one, and goes off with it.
    QByteArray ruledBits(const QString &name, quint8 id) const
    {
        if (id == 10 && (name.endsWith(QLatin1String("comboBox_RsParity"))
                         || name.endsWith(QLatin1String("comboBox_RsDatabit"))))
            return QByteArray::fromHex("00c0");
        if (orqType == 21 && row.orqRev < 0x200 && id == 25
            && name.endsWith(QLatin1String("sensor1Enabled")))
            return QByteArray::fromHex("10");
        return QByteArray();
    }

    // Undone, an edit leaves nothing outside the bits the control's edits move.
    void checkUndone(const QString &name)
    {
        for (const Undone &u : qAsConst(undone)) {
            for (quint8 id : differing(orqType, u.before, u.undone)) {
                const QByteArray was = u.before.value(id).data(), now = u.undone.value(id).data();
                const QByteArray x = u.before.contains(id) && u.undone.contains(id)
                    ? xorOf(was, now)
                    : QByteArray(qMax(was.size(), now.size()), char(0xFF));
                const QByteArray bits = fieldBits.value(id);
                const QByteArray ruled = ruledBits(name, id);
                bool outside = false;
                for (int i = 0; i < x.size(); ++i) {
                    const quint8 own = (i < bits.size() ? quint8(bits.at(i)) : 0)
                                       | (i < ruled.size() ? quint8(ruled.at(i)) : 0);
                    outside |= (quint8(x.at(i)) & ~own) != 0;
                }
                if (outside)
                    fault(name, u.what + QStringLiteral(" and back"),
                          QStringLiteral("id %1: %2 -> %3")
                              .arg(id)
                              .arg(hexOf(u.before, id), hexOf(u.undone, id)));
            }
        }
        undone.clear();
        fieldBits.clear();
    }

    void sweepControl(const QString &path, const Config &asRead)
    {
        // The page the last edit left reads the device again: nothing of the edit stays,
        // but a parameter missing from the list leaves its widgets as they were.
        reread();
        {
            const Config again = whole(written(page));
            for (quint8 id : differing(orqType, asRead, again)) {
                if (!survived.contains(id) && read.contains(id))
                    fault(lastEdited, QStringLiteral("then a new read"),
                          QStringLiteral("id %1: %2 -> %3").arg(id).arg(hexOf(asRead, id), hexOf(again, id)));
                survived.insert(id);
            }
        }
        // The radio mode's first edit is made on a new page: what the panel showed before
        // the read must not pass for the device's choice. A page takes long to make, so
        // the other edits start from the same page reading the device again.
        if (path.contains(QLatin1String("comboBoxRadioMode")))
            freshRead();
        QWidget *w = atPath(page, path);
        if (!w)
            return;
        const QString name = nameOf(w, page);
        lastEdited = name;
        reach(w, page);
        if (!w->isVisibleTo(page) || !w->isEnabled()) {
            ++unreachable;
            return;
        }
        ++controls;
        const QList<Edit> list = editsOf(w);
        for (int k = 0; k < list.size(); ++k) {
            if (k > 0)
                reread();
            w = atPath(page, path);
            if (!w)
                break;
            reach(w, page);
            if (!w->isVisibleTo(page) || !w->isEnabled())
                continue;
            const Config before = whole(written(page));
            if (k == 0 && !insideModeBox(w)) {
                for (quint8 id : differing(orqType, asRead, before)) {
                    // A value a new read left over an earlier edit was reported for it.
                    if (survived.contains(id))
                        continue;
                    fault(name, QStringLiteral("reached"),
                          QStringLiteral("bringing its tab forward moved id %1: %2 -> %3")
                              .arg(id)
                              .arg(hexOf(asRead, id), hexOf(before, id)));
                }
            }
            editOnce(path, name, list.at(k), before);
        }
        checkUndone(name);
    }

    static QString idList(const QList<quint8> &ids)
    {
        QStringList s;
        for (quint8 id : ids)
            s << QString::number(id);
        return s.join(QLatin1Char(','));
    }

    void editOnce(const QString &path, const QString &name, const Edit &e, const Config &before)
    {
        QWidget *w = atPath(page, path);
        const QString was = shown(w);
        const int boxesBefore = boxes->count();
        e.apply(w);
        w = atPath(page, path);
        if (!w)
            return;
        const QString now = shown(w);
        if (now == was)
            return;
        ++edits;
        // A question the edit raised was answered with its default: the page's choice.
        const bool asked = boxes->count() > boxesBefore;
        const Config after = whole(written(page));
        const QList<quint8> moved = differing(orqType, before, after);
        if (!qEnvironmentVariableIsEmpty("ORQ_SWEEP_TRACE")
            && name.contains(qEnvironmentVariable("ORQ_SWEEP_TRACE")))
            qInfo("%s %s: %s -> %s\n  before %s\n  after  %s", qPrintable(name), qPrintable(e.what),
                  qPrintable(was), qPrintable(now), qPrintable(describe(before)),
                  qPrintable(describe(after)));
        if (moved.isEmpty()) {
            fault(name, e.what, QStringLiteral("shown %1 -> %2, nothing written changed").arg(was, now));
            return;
        }
        const QString seen = shownAfterReading(after, path);
        if (seen != now && !asked)
            fault(name, e.what,
                  QStringLiteral("shows %1, a new read of what it wrote shows %2").arg(now, seen));

        // The ids that carry the edit: each that alone shows it on a new read; failing
        // one, those no coupling accounts for.
        const Context c{page, w, read, before, after};
        QList<quint8> own;
        if (moved.size() > 1) {
            for (quint8 id : moved) {
                Config one = before;
                if (after.contains(id))
                    one[id] = after.value(id);
                else
                    one.remove(id);
                if (shownAfterReading(one, path) == now)
                    own << id;
            }
        } else {
            own = moved;
        }
        if (own.isEmpty()) {
            for (quint8 id : moved) {
                if (!coupledBy(c, id))
                    own << id;
            }
        }
        if (own.isEmpty()) {
            fault(name, e.what, QStringLiteral("only coupled values moved: ids %1").arg(idList(moved)));
            return;
        }
        for (quint8 id : moved) {
            if (!own.contains(id) && !coupledBy(c, id) && !asked)
                fault(name, e.what,
                      QStringLiteral("id %1 moved: %2 -> %3 (edit in ids %4)")
                          .arg(id)
                          .arg(hexOf(before, id), hexOf(after, id), idList(own)));
        }
        // A check box of a byte of flags moves its own bit: one whose reversal still shows
        // the edit is another flag moving.
        if (qobject_cast<QCheckBox *>(w) && !asked) {
            for (quint8 id : own) {
                const QByteArray was = before.value(id).data(), is = after.value(id).data();
                if (!before.contains(id) || was.size() != 1 || is.size() != 1)
                    continue;
                quint8 moving = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const quint8 mask = quint8(1u << bit);
                    if (((quint8(was.at(0)) ^ quint8(is.at(0))) & mask) == 0)
                        continue;
                    Config one = after;
                    one[id] = OrqParam(id, QByteArray(1, char(quint8(is.at(0)) ^ mask)));
                    if (shownAfterReading(one, path) == now)
                        moving |= mask;
                }
                const QByteArray ruled = ruledBits(name, id);
                if (!ruled.isEmpty())
                    moving &= quint8(~quint8(ruled.at(0)));
                if (moving)
                    fault(name, e.what,
                          QStringLiteral("bits %1 of id %2 moved: %3 -> %4")
                              .arg(moving, 2, 16, QLatin1Char('0'))
                              .arg(id)
                              .arg(hexOf(before, id), hexOf(after, id)));
            }
        }
        // Undone as the user would, the edit leaves nothing outside its own field.
        if (e.undo && !asked) {
            e.undo(w);
            const Config back = whole(written(page));
            addFieldBits(after, back);
            undone << Undone{e.what, before, back};
        }
    }

    void report(const QString &tag, const QString &how) const
    {
        qInfo("%s %s: %d controls edited (%d hidden or disabled), %d edits, %d faults",
              qPrintable(tag), qPrintable(how), controls, unreachable, edits, int(faults.size()));
    }
};

// Open faults the row no longer shows: their mend must take them out of the table.
void checkOpenFaults(Sweep &s)
{
    for (int k = 0; k < openFaultCount; ++k) {
        if (!openFaultHolds(openFaults[k], s.row, s.serial))
            continue;
        ++openRows[k];
        if (openSeenOnRow[k] == 0)
            s.faults << QStringLiteral("open fault no longer seen: %1").arg(describe(openFaults[k]));
    }
}

void startRow()
{
    std::fill(std::begin(openSeenOnRow), std::end(openSeenOnRow), 0);
}

void check(const Sweep &s)
{
    if (s.faults.isEmpty())
        return;
    // ORQ_SWEEP_ALL=1 lists every fault of a row, not the first ones.
    QStringList shownFaults =
        qEnvironmentVariableIntValue("ORQ_SWEEP_ALL") == 1 ? s.faults : QStringList(s.faults.mid(0, 25));
    shownFaults << QStringLiteral("(%1 faults)").arg(s.faults.size())
                << QStringLiteral("read: %1").arg(describe(s.read));
    QFAIL(qPrintable(shownFaults.join(QLatin1Char('\n'))));
}

Config variedFor(int row, OrqObject *page, quint32 seed)
{
    const Row r = rowAt(row);
    return allVaried(defaults(row, page), r.orqType, formLimits(page), seed);
}

} // namespace

void TestEditSweep::initTestCase()
{
    // Varied records draw the pages' own warnings thousands of times; the sweep's
    // findings are its own report.
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*=false"));
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestEditSweep::cleanupTestCase()
{
    // The open faults stay in sight: how many cases each set aside on this run's rows.
    for (int k = 0; k < openFaultCount; ++k) {
        if (openRows[k] > 0)
            qInfo("open fault, %d cases set aside on %d rows: %s", openSeen[k], openRows[k],
                  qPrintable(describe(openFaults[k])));
    }
    boxes.reset();
    settings.reset();
}

void TestEditSweep::offline_data()
{
    const QList<int> rows = rowsWithForm();
    QVERIFY(rows.size() > OrqList::instance()->count() / 3);
    addRowData(rows);
}

void TestEditSweep::offline()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    auto page = offlinePage(r);
    auto reader = offlinePage(r);
    QVERIFY(page && reader);
    QElapsedTimer clock;
    clock.start();
    boxes->clear();
    const Config varied = variedFor(row, page.get(), quint32(row) * 100 + 51);
    startRow();
    Sweep s{r.orqType, page.get(), reader.get(), varied, boxes.get()};
    s.row = r;
    s.makePage = [r]() { return offlinePage(r); };
    s.run(false);
    s.report(tagOf(r), QStringLiteral("offline in %1 ms").arg(clock.elapsed()));
    // A seeded byte is seldom a technology the radio panel knows: a page with one is
    // swept again reading each of them.
    QStringList faults = s.faults;
    if (varied.contains(5) && (r.nebType == 13 || r.nebType == 14)) {
        for (int technology : {0, 1, 2}) {
            Config c = varied;
            c[5] = OrqParam(5, QByteArray(1, char(technology)));
            auto p = offlinePage(r);
            auto rd = offlinePage(r);
            Sweep t{r.orqType, p.get(), rd.get(), c, boxes.get()};
            t.row = r;
            t.makePage = [r]() { return offlinePage(r); };
            t.run(false);
            t.report(tagOf(r), QStringLiteral("offline with technology %1").arg(technology));
            for (const QString &f : qAsConst(t.faults))
                faults << QStringLiteral("[5=%1] %2").arg(technology, 2, 10, QLatin1Char('0')).arg(f);
        }
    }
    s.faults = faults;
    checkOpenFaults(s);
    check(s);
}

void TestEditSweep::overSerial_data()
{
    addRowData(classRows());
}

// The device holds the varied list and the page reads it over the serial link; each
// edit then starts from the page reading again what the device sent.
void TestEditSweep::overSerial()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    auto reader = offlinePage(r);
    QVERIFY(reader);
    Config held = whole(written(reader.get()));
    held = overlay(held, variedFor(row, reader.get(), quint32(row) * 100 + 52));

    const std::unique_ptr<EmulatedDevice> device = deviceOf(r, held);
    EmulatedDevice &dev = *device;

    EmulatorPty pty(&dev);
    QVERIFY(pty.isValid());
    setSerialPortNameProvider([&pty]() { return pty.slaveName(); });
    std::unique_ptr<OrqObject> page(connectSerial(nullptr, nullptr));
    setSerialPortNameProvider(nullptr);
    QVERIFY2(page, "the serial factory built no page for the row's identity");
    boxes->clear();
    QCOMPARE(page->reload(), 0);

    QElapsedTimer clock;
    clock.start();
    Config read;
    for (quint8 id : dev.paramIds())
        read[id] = held.contains(id) && held.value(id).isBuf() ? OrqParam(id, dev.param(id), quint8(0))
                                                                : OrqParam(id, dev.param(id));
    startRow();
    Sweep s{r.orqType, page.get(), reader.get(), read, boxes.get()};
    s.row = r;
    s.serial = true;
    s.run(true);
    s.report(tagOf(r), QStringLiteral("over serial in %1 ms").arg(clock.elapsed()));
    checkOpenFaults(s);
    check(s);
}

namespace {

// The panel a control belongs to: the nearest shared panel around it, else the tab or
// group it sits in.
QString panelOf(QWidget *w, QWidget *page)
{
    for (QWidget *a = w->parentWidget(); a && a != page; a = a->parentWidget()) {
        const QByteArray name = a->metaObject()->className();
        if (name.startsWith("Wdg") || name.startsWith("wdg"))
            return pathOf(a, page);
    }
    for (QWidget *a = w->parentWidget(); a && a != page; a = a->parentWidget()) {
        if (qobject_cast<QGroupBox *>(a) || qobject_cast<QStackedWidget *>(a->parentWidget()))
            return pathOf(a, page);
    }
    return QString();
}

// Up to `count` controls of different panels the user reaches on the page, one a panel,
// the `pick`-th of each panel's reachable ones (wrapping round).
QStringList controlsOnPanels(QWidget *page, int count, int pick)
{
    QMap<QString, QStringList> byPanel;
    QStringList panels;
    for (const QString &path : controlPaths(page)) {
        QWidget *w = atPath(page, path);
        reach(w, page);
        if (!w->isVisibleTo(page) || !w->isEnabled() || editsOf(w).isEmpty())
            continue;
        const QString panel = panelOf(w, page);
        if (!panels.contains(panel))
            panels << panel;
        byPanel[panel] << path;
    }
    QStringList chosen;
    for (int k = 0; k < panels.size() && chosen.size() < count; ++k) {
        const QStringList &paths = byPanel.value(panels.at((k + pick) % panels.size()));
        chosen << paths.at(pick % paths.size());
    }
    return chosen;
}

// Makes the `pick`-th edit of the control at `path` on the page; its name, empty when
// the page cannot make it.
QString editAt(QWidget *page, const QString &path, int pick, const QString &named = QString())
{
    QWidget *w = atPath(page, path);
    if (!w)
        return QString();
    reach(w, page);
    if (!w->isVisibleTo(page) || !w->isEnabled())
        return QString();
    const QList<Edit> list = editsOf(w);
    for (int k = 0; k < list.size(); ++k) {
        const Edit &e = list.at((k + pick) % list.size());
        if (!named.isEmpty() && e.what != named)
            continue;
        e.apply(w);
        return e.what;
    }
    return QString();
}

} // namespace

void TestEditSweep::sequenceOverSerial_data()
{
    QTest::addColumn<int>("row");
    const QList<int> rows = rowsWithForm();
    for (int k = 0; k < rows.size(); ++k) {
        if (inShard(k))
            QTest::newRow(qPrintable(tagOf(rowAt(rows.at(k))))) << rows.at(k);
    }
}

// Edits on different panels of a page that read a device, with an accepted apply after
// each: what the device took is the page's reading, so after each apply the page writes
// what a fresh page reading the device writes, and so does the next edit on both.
void TestEditSweep::sequenceOverSerial()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    Config held;
    {
        auto reader = offlinePage(r);
        QVERIFY(reader);
        held = overlay(whole(written(reader.get())), variedFor(row, reader.get(), quint32(row) * 100 + 53));
        // A device holds the settings of each of its radio technologies, also those the
        // technology read does not write (the cellular logging record).
        if (auto *mode = reader->findChild<QComboBox *>(QStringLiteral("comboBoxRadioMode"))) {
            for (int i = 0; i < mode->count(); ++i) {
                if (!itemEnabled(mode, i))
                    continue;
                activate(mode, i);
                const Config other = whole(written(reader.get()));
                for (auto it = other.cbegin(); it != other.cend(); ++it) {
                    if (!held.contains(it.key()))
                        held.insert(it.key(), it.value());
                }
            }
        }
    }
    QElapsedTimer clock;
    clock.start();
    boxes->clear();
    SerialDevice device(r, held);
    QVERIFY2(device.page, "the serial factory built no page for the row's identity, or it did not read");
    OrqObject *page = device.page.get();
    const QStringList paths = controlsOnPanels(page, 4, row);
    QStringList faults;
    QStringList done;
    startRow();
    QString lastControl;
    // A fault of the open list is set aside and counted.
    const auto fault = [&](const QString &text) {
        for (int k = 0; k < openFaultCount; ++k) {
            const OpenFault &o = openFaults[k];
            if (o.via == Via::Sequence && openFaultOnRow(o, r)
                && lastControl.endsWith(QLatin1String(o.control)) && text.contains(QLatin1String(o.text))) {
                ++openSeen[k];
                ++openSeenOnRow[k];
                return;
            }
        }
        faults << text;
    };
    const auto sofar = [&done]() { return done.join(QStringLiteral(", ")); };
    // A page that reads what the device holds after the last apply.
    std::unique_ptr<SerialDevice> fresh;
    for (const QString &path : paths) {
        QWidget *w = atPath(page, path);
        const QString name = w ? nameOf(w, page) : path;
        const QString what = editAt(page, path, row);
        if (what.isEmpty())
            continue;
        done << name + QLatin1Char(' ') + what;
        lastControl = name;
        if (fresh) {
            if (editAt(fresh->page.get(), path, row, what).isEmpty()) {
                fault(QStringLiteral("%1 %2: a fresh page cannot make it").arg(name, what));
            } else {
                const Config edited = whole(written(page));
                const Config expected = whole(written(fresh->page.get()));
                for (quint8 id : differing(r.orqType, expected, edited))
                    fault(QStringLiteral("%1: id %2 is %3, a fresh page writes %4")
                                  .arg(sofar())
                                  .arg(id)
                                  .arg(hexOf(edited, id), hexOf(expected, id)));
            }
        }
        if (page->apply() != 0) {
            QStringList refused;
            for (quint8 id : page->lastApplyRefused())
                refused << QString::number(id);
            fault(QStringLiteral("%1: the apply failed (refused: %2)").arg(sofar(), refused.join(QLatin1Char(' '))));
            break;
        }
        fresh = std::make_unique<SerialDevice>(r, asDeviceAnswers(page, device.store()));
        if (!fresh->page) {
            fault(QStringLiteral("%1, applied: a fresh page did not read the device").arg(sofar()));
            break;
        }
        const Config now = whole(written(page));
        const Config expected = whole(written(fresh->page.get()));
        for (quint8 id : differing(r.orqType, expected, now))
            fault(QStringLiteral("%1, applied: id %2 is %3, a fresh page writes %4")
                          .arg(sofar())
                          .arg(id)
                          .arg(hexOf(now, id), hexOf(expected, id)));
    }
    qInfo("%s: %d edits in sequence over serial in %lld ms", qPrintable(tagOf(r)), int(done.size()),
          clock.elapsed());
    for (int k = 0; k < openFaultCount; ++k) {
        if (openFaults[k].via != Via::Sequence || !openFaultOnRow(openFaults[k], r))
            continue;
        ++openRows[k];
        if (openSeenOnRow[k] == 0)
            faults << QStringLiteral("open fault no longer seen: %1").arg(describe(openFaults[k]));
    }
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.mid(0, 25).join(QLatin1Char('\n'))
                         + QStringLiteral("\n(%1 faults)\nread: %2").arg(faults.size()).arg(describe(held))));
}

QTEST_MAIN(TestEditSweep)
#include "tst_editsweep.moc"
