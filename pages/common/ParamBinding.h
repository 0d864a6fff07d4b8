#ifndef PARAMBINDING_H
#define PARAMBINDING_H

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include "device/OrqParam.h"

class QAbstractButton;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QSpinBox;

// One plain parameter of a page bound to the controls that show it.
//
// The binding remembers the bytes it last showed and what its controls gave right
// after showing them. Until the controls give something else (the user edited them,
// or a change the user made elsewhere moved them) it writes the shown bytes back
// unchanged, so a read followed by an apply never changes a setting nobody touched.
// Bytes the controls cannot show as they are stay the parameter's value and the
// control says so in its tool tip (and in its "keptFromDevice" property).
// A value of another size than the field's is malformed: it changes nothing.
class ParamBinding
{
public:
    // Puts the field's bytes on the controls.
    using Show = std::function<void(const QByteArray &bytes)>;
    // The field's bytes of what the controls show; empty when they show nothing.
    using Read = std::function<QByteArray()>;

    // `size` -1: a record of any size but none.
    ParamBinding(quint8 id, int size, Show show, Read read, QWidget *control);
    // The same binding for a buffered record, read and written whole from index 0.
    ParamBinding asRecord() const;
    // The same binding whose controls own only the bits set in `mask` (one byte of mask
    // a byte of the field, bytes past it wholly owned): the other bits stay as last
    // shown, also once the controls changed.
    ParamBinding ownsBits(const QByteArray &mask) const;
    // The same binding, taking a plain value of another size than the field's as well:
    // shown with missing bytes as 0 (extra ones left out) and written back as read
    // until the controls change.
    ParamBinding keepingOtherSizes() const;

    // Codecs of the usual controls, for little-endian integer fields of `size` bytes.
    // A spin box widens its range to show a device value beyond it, so that what it
    // shows is what is written.
    static ParamBinding spin(quint8 id, int size, QSpinBox *spin, bool isSigned = false);
    // A spin box showing the field times `factor` (10 for a count of 10 s shown in s). A
    // value typed between two multiples is written as the nearest, and shown so once the
    // edit ends.
    static ParamBinding multiple(quint8 id, int size, QSpinBox *spin, int factor);
    // The field is the displayed value times `scale`, rounded (ThresholdRecord::toScaled);
    // the range widens as a spin box's does.
    static ParamBinding scaled(quint8 id, int size, QDoubleSpinBox *spin, double scale,
                               bool isSigned);
    // A combo whose items stand for one-byte codes: `itemOf` gives a code's item and
    // `codeOf` an item's code, -1 for none. A code without item shows no item (and goes
    // back as read); an item always writes its code, the one shown after such a code too.
    static ParamBinding codes(quint8 id, QComboBox *combo, std::function<int(quint8 code)> itemOf,
                              std::function<int(int item)> codeOf);
    // The code is the item's index; a code without item shows no item.
    static ParamBinding combo(quint8 id, QComboBox *combo);
    // A page's own keep-alive combo with the eleven items of the general panel's, in
    // its order: the code picks its item; a code without item (the 10-minute one, or
    // one no table knows) shows no item and is written back as read.
    static ParamBinding keepAlive(quint8 id, QComboBox *combo);
    // 1 checked, 0 not.
    static ParamBinding check(quint8 id, QAbstractButton *box);
    // An input's bounce time in ms, one byte; one beyond the spin box's range is not
    // shown (and goes back as read).
    static ParamBinding bounceTime(quint8 id, QSpinBox *spin);
    // A time in ms; 0 switches the group off and the spin box keeps the last time.
    static ParamBinding switchedTime(quint8 id, int size, QGroupBox *group, QSpinBox *spin);

    // Shows a value in a spin box, widening its range when the value lies beyond it.
    static void showInSpin(QSpinBox *spin, qint64 value);
    static void showInSpin(QDoubleSpinBox *spin, double value);

    // Little-endian integer fields.
    static qint64 fieldValue(const QByteArray &bytes, bool isSigned);
    static QByteArray fieldBytes(qint64 value, int size);

    quint8 id() const { return m_id; }
    int size() const { return m_size; }

    // Shows a value of exactly the field's size (plain, or a whole record); false, with
    // nothing changed, for anything else.
    bool decode(const OrqParam &param);
    // Lays a chunk of a record over what is written and shows the result; bytes past
    // the record are ignored.
    bool decodeChunk(const OrqParam &chunk);
    // Shows the held bytes again when the controls lost them, once the parameters
    // that set their ranges are in.
    void reshow();
    // Runs a rule of the page that moves the controls (a bound that follows another
    // setting): no edit. Controls that gave the shown bytes before count as showing them
    // after, so the held bytes are still written until the user changes the controls.
    void followRule(const std::function<void()> &rule);
    // What is written: the shown bytes until the controls changed, then theirs.
    QByteArray bytes() const;
    OrqParam param() const;
    // The controls could not show the held bytes as they are, and were not changed.
    bool isKept() const;
    // The controls give something else than right after they showed the held bytes.
    bool isEdited() const;
    // How many values the binding took so far.
    int taken() const { return m_taken; }

private:
    void mark();
    // Bytes of another size than the field's cut or filled with zeros to it.
    QByteArray fitted(const QByteArray &bytes) const;

    quint8 m_id;
    int m_size;
    bool m_record = false;
    QByteArray m_ownedBits;
    bool m_keepOtherSizes = false;
    Show m_show;
    Read m_read;
    QPointer<QWidget> m_control;
    QString m_toolTip;
    bool m_holds = false;
    int m_taken = 0;
    QByteArray m_held;
    QByteArray m_shown;
};

#endif
