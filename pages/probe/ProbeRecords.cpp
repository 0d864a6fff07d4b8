#include "pages/probe/ProbeRecords.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

#include <memory>

#include "link/LogCategories.h"
#include "widgets/ThresholdRecord.h"
#include "widgets/WdgDataLoggingCfg.h"

namespace ProbeRecords {

namespace {

// Field value -> combo item, as data; -1 ends a table.
struct Code
{
    int value;
    int item;
};

int itemOf(const Code *table, int value)
{
    for (; table->value >= 0; ++table) {
        if (table->value == value)
            return table->item;
    }
    return -1;
}

int valueOf(const Code *table, int item)
{
    for (; table->value >= 0; ++table) {
        if (table->item == item)
            return table->value;
    }
    return 0;
}

const Code RtdTypes[] = {{1, 0}, {2, 1}, {-1, -1}};
const Code EventModes[] = {{0, 0}, {1, 1}, {2, 2}, {-1, -1}};
const Code Pulls[] = {{0x10, 0}, {0x20, 1}, {-1, -1}};
const Code Edges[] = {{0xC0, 0}, {0x40, 1}, {0x80, 2}, {-1, -1}};

void select(QComboBox *combo, const Code *table, int value)
{
    const int item = itemOf(table, value);
    if (item >= 0 && item < combo->count())
        combo->setCurrentIndex(item);
}

} // namespace

ParamBinding enableByte(quint8 id, const QList<EnableBit> &bits)
{
    // Bits without a box stay as the device last sent them, a box's click or not.
    auto unboxed = std::make_shared<quint8>(0);
    quint8 boxed = 0;
    for (const EnableBit &bit : bits)
        boxed |= bit.mask;
    return ParamBinding(
        id, 1,
        [bits, unboxed, boxed](const QByteArray &b) {
            *unboxed = quint8(b.at(0)) & quint8(~boxed);
            for (const EnableBit &bit : bits)
                bit.box->setChecked((quint8(b.at(0)) & bit.mask) != 0);
        },
        [bits, unboxed]() {
            quint8 v = *unboxed;
            for (const EnableBit &bit : bits)
                v |= bit.box->isChecked() ? bit.mask : 0;
            return QByteArray(1, char(v));
        },
        bits.isEmpty() ? nullptr : bits.first().box);
}

ParamBinding rtdType(quint8 id, QComboBox *probe1, QComboBox *probe2)
{
    return ParamBinding(
        id, 1,
        [probe1, probe2](const QByteArray &b) {
            const int v = quint8(b.at(0));
            select(probe1, RtdTypes, v & 0x0F);
            select(probe2, RtdTypes, v >> 4);
        },
        [probe1, probe2]() {
            const int v = valueOf(RtdTypes, probe1->currentIndex())
                          | valueOf(RtdTypes, probe2->currentIndex()) << 4;
            return QByteArray(1, char(v));
        },
        probe1);
}

ParamBinding calibration(quint8 id, const QList<CalibrationField> &fields)
{
    const int size = 2 * fields.size();
    QWidget *control = nullptr;
    if (!fields.isEmpty())
        control = fields.first().real ? static_cast<QWidget *>(fields.first().real)
                                      : static_cast<QWidget *>(fields.first().whole);
    return ParamBinding(
               id, size,
               [fields](const QByteArray &b) {
                   for (int i = 0; i < fields.size(); ++i) {
                       const CalibrationField &f = fields.at(i);
                       const qint64 v = ParamBinding::fieldValue(b.mid(2 * i, 2), f.isSigned);
                       if (f.real)
                           ParamBinding::showInSpin(f.real, double(v) / f.scale);
                       else if (f.whole)
                           ParamBinding::showInSpin(f.whole, v);
                   }
               },
               [fields]() {
                   QByteArray b;
                   for (const CalibrationField &f : fields) {
                       const qint64 v = f.real ? ThresholdRecord::toScaled(f.real->value(), f.scale)
                                               : (f.whole ? f.whole->value() : 0);
                       b += ParamBinding::fieldBytes(v, 2);
                   }
                   return b;
               },
               control)
        .asRecord();
}

ParamBinding inputConfig(quint8 id, QComboBox *mode, QComboBox *pull, QComboBox *trigger)
{
    return ParamBinding(
        id, 1,
        [mode, pull, trigger](const QByteArray &b) {
            const int v = quint8(b.at(0));
            select(mode, EventModes, v & 0x07);
            select(pull, Pulls, v & 0x30);
            select(trigger, Edges, v & 0xC0);
        },
        [mode, pull, trigger]() {
            const int v = valueOf(EventModes, mode->currentIndex())
                          | valueOf(Pulls, pull->currentIndex())
                          | valueOf(Edges, trigger->currentIndex());
            return QByteArray(1, char(v));
        },
        mode);
}

ParamBinding heldByte(quint8 id, quint8 fallback)
{
    return ParamBinding(
        id, 1, [](const QByteArray &) {}, [fallback]() { return QByteArray(1, char(fallback)); },
        nullptr);
}

QByteArray counterSetData(quint32 value)
{
    QByteArray b;
    b.append(char(0x11));
    b.append(char(0x01));
    b += ParamBinding::fieldBytes(value, 4);
    return b;
}

bool parseCounter(const QString &text, quint32 *value)
{
    bool ok = false;
    const QString t = text.trimmed();
    // Signs and other bases are not counter values.
    if (t.isEmpty() || !t.at(0).isDigit())
        return false;
    const uint v = t.toUInt(&ok, 10);
    if (!ok)
        return false;
    *value = v;
    return true;
}

QString temperatureText(qint16 raw)
{
    return QString::number(raw / 100.0, 'f', 1) + QString::fromUtf8(" °C");
}

void followEventMode(const QString &text, const QComboBox *mode, WdgDataLoggingCfg *logging,
                     QWidget *counterView, QString *previous)
{
    const QString edge = mode->itemText(EventEdge);
    const QString counter = mode->itemText(EventCounter);
    if (text == counter) {
        counterView->show();
        if (*previous == edge)
            logging->wayRemove(1);
        if (*previous != counter)
            logging->wayAdd(4);
    } else {
        counterView->hide();
        if (*previous == edge && text != edge)
            logging->wayRemove(1);
        else if (*previous == counter)
            logging->wayRemove(4);
        if (text == edge && *previous != edge)
            logging->wayAdd(1);
    }
    *previous = text;
}

} // namespace ProbeRecords
