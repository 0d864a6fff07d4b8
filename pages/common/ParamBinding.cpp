/*
 * Ties one device parameter to one control through a pair of closures, one that shows bytes and
 * one that reads them back. decode() shows a value, then stores both the device's bytes in m_held
 * and the control's own reading of them in m_shown. While the control still reads as m_shown,
 * bytes() returns m_held, so a value the control can't represent survives a write; a different
 * reading counts as an edit. The factories supply the closures, which capture plain pointers, so
 * the controls must outlive the binding.
 */
#include "pages/common/ParamBinding.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QSpinBox>

#include "device/OrqObject.h"
#include "widgets/KeepAliveCode.h"
#include "widgets/ShownAsWritten.h"
#include "widgets/ThresholdRecord.h"

#include <climits>

namespace {
const char *const KeptProperty = "keptFromDevice";
} // namespace

void ParamBinding::showInSpin(QSpinBox *spin, qint64 value)
{
    // An unsigned four-byte field can exceed int: 4294967295 is shown as 2147483647, while the
    // device's own bytes stay in m_held.
    const int v = int(qBound<qint64>(INT_MIN, value, INT_MAX));
    // The range is widened before setValue(), which would otherwise clamp the value to the old
    // limits.
    if (v < spin->minimum())
        spin->setMinimum(v);
    if (v > spin->maximum())
        spin->setMaximum(v);
    spin->setValue(v);
}

void ParamBinding::showInSpin(QDoubleSpinBox *spin, double value)
{
    spin->setRange(qMin(spin->minimum(), value), qMax(spin->maximum(), value));
    spin->setValue(value);
}

ParamBinding::ParamBinding(quint8 id, int size, Show show, Read read, QWidget *control)
    : m_id(id), m_size(size), m_show(std::move(show)), m_read(std::move(read)), m_control(control)
{
    // Remembered so that mark() can put it back once its own text no longer applies.
    if (control)
        m_toolTip = control->toolTip();
}

qint64 ParamBinding::fieldValue(const QByteArray &bytes, bool isSigned)
{
    quint64 v = 0;
    // The lowest byte comes first, so the loop runs from the end: 2C 01 gives 0x012C, which is
    // 300. Empty input gives 0.
    for (int i = bytes.size() - 1; i >= 0; --i)
        v = (v << 8) | quint8(bytes.at(i));
    const int bits = 8 * bytes.size();
    // Subtracts 2^bits when the sign bit is set: a single FE is 254 - 256 = -2. Eight bytes need
    // no such step, and a shift by 64 would be undefined.
    if (isSigned && bits > 0 && bits < 64 && (v >> (bits - 1)) & 1)
        return qint64(v) - (qint64(1) << bits);
    return qint64(v);
}

QByteArray ParamBinding::fieldBytes(qint64 value, int size)
{
    QByteArray b(size, '\0');
    // Lowest byte first, the reverse of fieldValue(); bits above the size are dropped, so -2 in
    // two bytes becomes FE FF.
    for (int i = 0; i < size; ++i)
        b[i] = char((quint64(value) >> (8 * i)) & 0xFF);
    return b;
}

ParamBinding ParamBinding::spin(quint8 id, int size, QSpinBox *spin, bool isSigned)
{
    return ParamBinding(
        id, size, [spin, isSigned](const QByteArray &b) { showInSpin(spin, fieldValue(b, isSigned)); },
        [spin, size]() { return fieldBytes(spin->value(), size); }, spin);
}

ParamBinding ParamBinding::bounceTime(quint8 id, QSpinBox *spin)
{
    return ParamBinding(
        id, 1,
        [spin](const QByteArray &b) {
            // Any time the spin box can hold is shown, or one written from it would read
            // back as another; one beyond it stays as read.
            const int ms = quint8(b.at(0));
            // The range is not widened here. For a time outside it the box keeps its earlier
            // number, which decode() then takes as shown, so bytes() still returns the device's
            // byte.
            if (ms >= spin->minimum() && ms <= spin->maximum())
                spin->setValue(ms);
        },
        [spin]() { return fieldBytes(spin->value(), 1); }, spin);
}

ParamBinding ParamBinding::multiple(quint8 id, int size, QSpinBox *spin, int factor)
{
    // A value between two multiples goes to the nearest, and the box shows it once the
    // edit ends.
    const int fieldMax = int(qMin<qint64>((qint64(1) << (8 * qMin(size, 3))) - 1, INT_MAX / qMax(factor, 1)));
    // The display and the write share this rounding, so the number left in the box is the one
    // sent.
    const auto held = [factor, fieldMax](int v) { return ShownAsWritten::nearestMultiple(v, factor, fieldMax); };
    ShownAsWritten::follow(spin, held);
    return ParamBinding(
        id, size,
        [spin, factor](const QByteArray &b) { showInSpin(spin, fieldValue(b, false) * factor); },
        [spin, size, factor, held]() { return fieldBytes(held(spin->value()) / qMax(factor, 1), size); },
        spin);
}

ParamBinding ParamBinding::scaled(quint8 id, int size, QDoubleSpinBox *spin, double scale,
                                  bool isSigned)
{
    return ParamBinding(
        id, size,
        [spin, scale, isSigned](const QByteArray &b) {
            // With a scale of 10, a field of 215 is shown as 21.5.
            showInSpin(spin, double(fieldValue(b, isSigned)) / scale);
        },
        [spin, size, scale]() { return fieldBytes(ThresholdRecord::toScaled(spin->value(), scale), size); }, spin);
}

ParamBinding ParamBinding::codes(quint8 id, QComboBox *combo, std::function<int(quint8)> itemOf,
                                 std::function<int(int)> codeOf)
{
    return ParamBinding(
        id, 1,
        [combo, itemOf](const QByteArray &b) {
            const int item = itemOf(quint8(b.at(0)));
            // A code without an item clears the selection, so the control reads as empty and the
            // device's code is kept until an item is chosen.
            combo->setCurrentIndex(item < combo->count() ? item : -1);
        },
        [combo, codeOf]() {
            // No item gives nothing: then any item chosen is an edit, the first one too.
            const int index = combo->currentIndex();
            const int code = index >= 0 ? codeOf(index) : -1;
            return code >= 0 ? fieldBytes(code, 1) : QByteArray();
        },
        combo);
}

ParamBinding ParamBinding::combo(quint8 id, QComboBox *combo)
{
    // Here the code is the item's index. An index above 255 has no one-byte code; cut to a byte,
    // 256 would turn into 0.
    return codes(
        id, combo, [](quint8 code) { return int(code); }, [](int item) { return item <= 0xFF ? item : -1; });
}

ParamBinding ParamBinding::keepAlive(quint8 id, QComboBox *combo)
{
    return ParamBinding(
        id, 1,
        [combo](const QByteArray &b) {
            const quint8 code = quint8(b.at(0));
            const int index = KeepAliveCode::comboIndex(code);
            combo->setCurrentIndex(index < combo->count() ? index : -1);
            // The placeholder is visible only with nothing selected, so it names a code that has
            // no item; a known code clears the earlier text.
            combo->setPlaceholderText(index < 0 ? KeepAliveCode::trText(code) : QString());
        },
        [combo]() {
            int count = 0;
            const KeepAliveCode::Entry *table = KeepAliveCode::table(&count);
            const int index = combo->currentIndex();
            // The first entry with the selected index wins. Another code sharing that index is
            // still written back as received while the selection is untouched.
            for (int i = 0; i < count && index >= 0; ++i) {
                if (table[i].comboIndex == index)
                    return fieldBytes(table[i].code, 1);
            }
            return QByteArray();
        },
        combo);
}

ParamBinding ParamBinding::check(quint8 id, QAbstractButton *box)
{
    // Any nonzero byte checks the box. A device value of 5 reads back as 1, yet 5 is what gets
    // written until the box is toggled.
    return ParamBinding(
        id, 1, [box](const QByteArray &b) { box->setChecked(b.at(0) != 0); },
        [box]() { return fieldBytes(box->isChecked() ? 1 : 0, 1); }, box);
}

ParamBinding ParamBinding::switchedTime(quint8 id, int size, QGroupBox *group, QSpinBox *spin)
{
    return ParamBinding(
        id, size,
        [group, spin](const QByteArray &b) {
            const qint64 ms = fieldValue(b, false);
            // Zero means switched off and leaves the spin box alone, so its last time is there
            // again when the group is checked.
            if (ms != 0)
                showInSpin(spin, ms);
            group->setChecked(ms != 0);
        },
        [group, spin, size]() { return fieldBytes(group->isChecked() ? spin->value() : 0, size); },
        spin);
}

ParamBinding ParamBinding::asRecord() const
{
    // Like the next two methods, this changes a copy and leaves the original as it was, so the
    // result has to be used.
    ParamBinding record(*this);
    record.m_record = true;
    return record;
}

ParamBinding ParamBinding::ownsBits(const QByteArray &mask) const
{
    ParamBinding owning(*this);
    owning.m_ownedBits = mask;
    return owning;
}

ParamBinding ParamBinding::keepingOtherSizes() const
{
    ParamBinding kept(*this);
    kept.m_keepOtherSizes = true;
    return kept;
}

OrqParam ParamBinding::param() const
{
    return m_record ? OrqParam(m_id, bytes(), quint8(0)) : OrqParam(m_id, bytes());
}

bool ParamBinding::decode(const OrqParam &param)
{
    // A record of any size still has bytes to show.
    if (param.param() != m_id || param.isBuf() != m_record || param.index() != 0)
        return false;
    // A negative size accepts any length except empty. Otherwise the length must match, unless
    // keepingOtherSizes() was applied to a plain parameter of positive size.
    const bool otherSize = m_size >= 0 ? param.size() != m_size : param.size() == 0;
    if (otherSize && !(m_keepOtherSizes && !m_record && m_size > 0))
        return false;
    // Only the display is fitted: for a two-byte field, a four-byte value shows its first two
    // bytes, but all four are held and written back.
    m_show(otherSize ? fitted(param.data()) : param.data());
    // Taken after showing: the change signals of the controls run first.
    m_held = param.data();
    // Read back from the control, not copied from the parameter, because the control may have
    // rounded, clamped or refused the value.
    m_shown = m_read();
    m_holds = true;
    ++m_taken;
    mark();
    return true;
}

bool ParamBinding::decodeChunk(const OrqParam &chunk)
{
    if (!m_record || chunk.param() != m_id || !chunk.isBuf())
        return false;
    // The chunk is laid over bytes(), so the rest of the record comes from the current state,
    // edits included. decode() then holds the result as one whole record with index 0, the only
    // index it accepts.
    QByteArray merged = OrqObject::mergeBuffered(OrqParam(m_id, bytes()), chunk);
    // Without this, a chunk running past the end would make the record too long for decode() to
    // accept.
    if (m_size >= 0)
        merged.truncate(m_size);
    return decode(OrqParam(m_id, merged, quint8(0)));
}

void ParamBinding::reshow()
{
    if (!m_holds || m_read() == m_shown)
        return;
    // Drops whatever the control holds now in favour of the device's value; the reading is taken
    // anew since the control's range may have changed meanwhile.
    m_show(fitted(m_held));
    m_shown = m_read();
    mark();
}

void ParamBinding::followRule(const std::function<void()> &rule)
{
    // Sampled before the rule runs, as the rule may alter the control. If a held 80 is clamped to
    // 50 by a lower maximum, 50 becomes the shown value, no edit is reported and 80 is still
    // written. An earlier edit remains an edit.
    const bool unedited = m_holds && m_read() == m_shown;
    rule();
    if (!unedited)
        return;
    m_shown = m_read();
    mark();
}

QByteArray ParamBinding::fitted(const QByteArray &bytes) const
{
    if (m_size < 0 || bytes.size() == m_size)
        return bytes;
    // Zeros are added at the high end, so an unsigned value keeps its meaning: 2C 01 becomes 2C 01
    // 00 00, still 300.
    return bytes.left(m_size) + QByteArray(m_size - qMin(bytes.size(), m_size), '\0');
}

QByteArray ParamBinding::bytes() const
{
    const QByteArray now = m_read();
    // Tested first, so that an unedited control that reads as empty still returns the held bytes
    // instead of zeros.
    if (m_holds && now == m_shown)
        return m_held;
    // A control that shows nothing and never held a value writes zeros.
    if (now.isEmpty())
        return QByteArray(qMax(m_size, 0), '\0');
    if (!m_holds || m_ownedBits.isEmpty() || now.size() != m_held.size())
        return now;
    QByteArray merged = now;
    for (int i = 0; i < qMin(merged.size(), m_ownedBits.size()); ++i) {
        const quint8 mask = quint8(m_ownedBits.at(i));
        // Owned bits come from the control, the others from the device: mask 0F, held A3 and a
        // reading of 05 give A5. Bytes past the end of the mask are the control's alone.
        merged[i] = char((quint8(now.at(i)) & mask) | (quint8(m_held.at(i)) & ~mask));
    }
    return merged;
}

bool ParamBinding::isEdited() const
{
    return m_holds && m_read() != m_shown;
}

bool ParamBinding::isKept() const
{
    // True while the control can't reproduce the held bytes, a differing length included, and
    // nobody has edited it.
    return m_holds && m_shown != m_held && m_read() == m_shown;
}

void ParamBinding::mark()
{
    if (!m_control)
        return;
    // No fresh reading is needed, since each caller has just updated m_shown.
    const bool kept = m_shown != m_held;
    m_control->setProperty(KeptProperty, kept);
    m_control->setToolTip(
        kept ? QCoreApplication::translate(
                   "ParamBinding", "The device holds %1 here, which this control cannot show as "
                                   "it is; it is written back unchanged until you change it.")
                   .arg(QString::fromLatin1(m_held.toHex(' ')))
             : m_toolTip);
}
