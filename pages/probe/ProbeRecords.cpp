/*
 * Turns the probe sensors' parameter bytes into widget states and back. Most builders return a
 * ParamBinding made of a read function, a write function and the widget it stands for, which a
 * page then binds to a parameter id. Bytes packed with combo fields go through comboFields, which
 * remembers the byte read and the items shown, so that a field nobody changed is written back bit
 * for bit. The plain functions at the end serve the input's counter, the temperature text and the
 * logged channels, which follow the event mode by comparing it with the mode handled last.
 */
#include "pages/probe/ProbeRecords.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QVector>

#include <memory>

#include "link/LogCategories.h"
#include "widgets/ThresholdRecord.h"
#include "widgets/WdgDataLoggingCfg.h"

namespace ProbeRecords {

namespace {

// Field value -> combo item, as data; -1 ends a table.
struct Code
{
    // The field after masking and shifting. Pulls and Edges are used with shift 0, so their values
    // stand at their place in the byte. A value must not be negative, as that ends the table.
    int value;
    int item;
};

// Gives -1 for a value the table lacks, which as a combo index means that no item is selected.
int itemOf(const Code *table, int value)
{
    for (; table->value >= 0; ++table) {
        if (table->value == value)
            return table->item;
    }
    return -1;
}

// An item without code, -1 included, gives 0: a combo changed to no item clears its field.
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

// One field of a byte shown by one combo through its code table.
struct ComboField
{
    QComboBox *combo;
    const Code *codes;
    // Applied to the byte before `shift` on reading and after it on writing, so it is given in
    // byte position.
    quint8 mask;
    int shift;
};

// A byte of fields, each shown by its combo; a value without item shows none. A combo
// writes its field once it shows another item than right after the byte was shown;
// until then, and for bits no field has, the byte goes back as read.
ParamBinding comboFields(quint8 id, const QList<ComboField> &fields)
{
    struct Held
    {
        bool on = false;
        quint8 byte = 0;
        QVector<int> items;
    };
    // Shared by the read and write functions, which outlive this call and must see the same state.
    const auto held = std::make_shared<Held>();
    return ParamBinding(
        id, 1,
        [fields, held](const QByteArray &b) {
            const quint8 v = quint8(b.at(0));
            for (const ComboField &f : fields) {
                // For the probe types, 0x21 gives value 1 for probe 1 (item 0) and value 2 for
                // probe 2 (item 1). An item beyond those the combo has is shown as none.
                const int item = itemOf(f.codes, (v & f.mask) >> f.shift);
                f.combo->setCurrentIndex(item < f.combo->count() ? item : -1);
            }
            // Taken once every field is shown: a combo's signal may move another.
            held->on = true;
            held->byte = v;
            held->items.clear();
            for (const ComboField &f : fields)
                held->items << f.combo->currentIndex();
        },
        [fields, held]() {
            // With nothing read there is no byte to keep: the start is 0 and every field is taken
            // from its combo.
            quint8 v = held->on ? held->byte : 0;
            for (int i = 0; i < fields.size(); ++i) {
                const ComboField &f = fields.at(i);
                const int item = f.combo->currentIndex();
                if (held->on && item == held->items.value(i))
                    continue;
                // With 0x51 held, changing the pull to Down clears 0x30 and sets 0x20, which gives
                // 0x61; the mode and the edge stay.
                v = quint8((v & ~f.mask) | ((valueOf(f.codes, item) << f.shift) & f.mask));
            }
            return QByteArray(1, char(v));
        },
        fields.isEmpty() ? nullptr : fields.first().combo);
}

} // namespace

ParamBinding enableByte(quint8 id, const QList<EnableBit> &bits)
{
    // The union of the boxes' masks tells the binding which bits the write function answers for;
    // it leaves the others 0.
    quint8 owned = 0;
    for (const EnableBit &bit : bits)
        owned |= bit.mask;
    return ParamBinding(
        id, 1,
        [bits](const QByteArray &b) {
            for (const EnableBit &bit : bits)
                bit.box->setChecked((quint8(b.at(0)) & bit.mask) != 0);
        },
        [bits]() {
            quint8 v = 0;
            for (const EnableBit &bit : bits)
                v |= bit.box->isChecked() ? bit.mask : 0;
            return QByteArray(1, char(v));
        },
        bits.isEmpty() ? nullptr : bits.first().box)
        .ownsBits(QByteArray(1, char(owned)));
}

ParamBinding rtdType(quint8 id, QComboBox *probe1, QComboBox *probe2)
{
    return comboFields(id, {{probe1, RtdTypes, 0x0F, 0}, {probe2, RtdTypes, 0xF0, 4}});
}

ParamBinding calibration(quint8 id, const QList<CalibrationField> &fields)
{
    // Fields have no gaps: field i lies at byte 2 * i, so the order of `fields` is the layout of
    // the record.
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
                       // A signed field of -150 with scale 100 is shown as -1.5; toScaled makes
                       // -150 of it again on writing.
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
                       // A field without a widget still writes its two bytes, as 0, so that the
                       // fields after it keep their place.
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
    return comboFields(id, {{mode, EventModes, 0x07, 0}, {pull, Pulls, 0x30, 0}, {trigger, Edges, 0xC0, 0}});
}

ParamBinding heldByte(quint8 id, quint8 fallback)
{
    // The read function does nothing and the write function knows only `fallback`; keeping a byte
    // once read is left to the binding.
    return ParamBinding(
        id, 1, [](const QByteArray &) {}, [fallback]() { return QByteArray(1, char(fallback)); },
        nullptr);
}

// Six bytes in all: the two leading ones and the value in four.
QByteArray counterSetData(quint32 value)
{
    QByteArray b;
    b.append(char(0x11));
    b.append(char(0x01));
    b += ParamBinding::fieldBytes(value, 4);
    return b;
}

// Leaves `value` untouched when it returns false. Blanks around the number are dropped; 4294967296
// does not fit 32 bits and is refused.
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
    // 2156 gives "21.6 °C". FaultCode is not singled out here and would come out as a number.
    return QString::number(raw / 100.0, 'f', 1) + QString::fromUtf8(" °C");
}

// `text` is compared with the combo's own items, so it works in any language as long as the items
// keep the order of EventMode. From Edge to Counter, the 1-byte channel goes and the 4-byte one
// comes.
void followEventMode(const QString &text, const QComboBox *mode, WdgDataLoggingCfg *logging,
                     QWidget *counterView, QString *previous)
{
    const QString edge = mode->itemText(EventEdge);
    const QString counter = mode->itemText(EventCounter);
    if (text == counter) {
        counterView->show();
        if (*previous == edge)
            logging->wayRemove(1);
        // The same mode reported twice must not add its channel a second time.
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
