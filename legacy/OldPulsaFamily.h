#ifndef OLDPULSAFAMILY_H
#define OLDPULSAFAMILY_H

#include <QByteArray>
#include <QObject>
#include <QSpinBox>
#include <QString>
#include <QStringList>

#include "legacy/OldHeldValue.h"

class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QWidget;

// What the old digital-input pages (PULSA and its successors) share: the edge
// codes and their pictures, the inputs byte, the meter-reading period with its
// hour rule and validation, the counters and the refusal texts.
namespace OldPulsa {

enum : int {
    Options = 10,
    Inputs = 11,
    PeriodMinutes = 12,
    PeriodHours = 13,
};

constexpr quint8 CableBreakBit = 0x40;
constexpr quint8 KeepAliveBit = 0x80;

// Edge codes: 0 none chosen, 1 rising, 2 falling, 3 both. A click goes 1, 2, 3, 1...
inline int nextEdge(int code)
{
    return code == 3 ? 1 : code + 1;
}
// The button carries the picture of its code; code 0 has none, so the picture
// never shows an edge that the write would not send.
void showEdge(QAbstractButton *button, int code);

// Half of the inputs byte: bit 0, bit 1, bits 2-3 the edge code.
inline quint8 nibble(bool bit0, bool bit1, int edge)
{
    return quint8((bit0 ? 1 : 0) | (bit1 ? 2 : 0) | ((edge & 3) << 2));
}

// The slave layout of the radio pages has no meter-reading period (bytes 12,
// 13) and no remote address (byte 17): a device read as a slave gets back the
// ones it holds, any other read leaves them 0.
void keepSlaveBytes(quint8 *image, const QByteArray &read);

// What the radio pages' device holds after an accepted factory restore: a slave
// at 9600 bit/s on channel 160, remote and modem addresses 1, no period.
QByteArray factorySlaveImage(int reports);

// Unsigned 32-bit little-endian counter of an answer.
quint32 counter(const quint8 *image, int at);

// One input of a two-input page: in use (its group box), digital input or
// counter, the edge code, and what shows the counter (hidden on the oldest page).
class Input : public QObject
{
    Q_OBJECT
public:
    struct Widgets
    {
        QGroupBox *box = nullptr;
        QAbstractButton *digital = nullptr;
        QAbstractButton *counter = nullptr;
        QAbstractButton *edge = nullptr;
        QWidget *counterView = nullptr;
        // The counter view shows while the input is a counter; false: never.
        bool viewFollowsType = true;
    };

    Input(const Widgets &widgets, QObject *parent);

    int edgeCode() const { return m_edge; }
    void setUp(bool resetTypes);
    // Shows bits 0 to 3 of a half inputs byte.
    void decode(quint8 bits);
    quint8 encode() const;
    // Takes only the edge code of a half inputs byte.
    void decodeEdge(quint8 bits);

private:
    void enableWidgets(bool inUse);
    void showType(bool counter);

    Widgets m_w;
    int m_edge = 0;
};

// The meter-reading period: hours "--", "00"... and minutes "--", "00", "10"...
// A device value no item shows (or shows rounded) is written back as read while
// its combo still shows what the read left there.
class Period : public QObject
{
    Q_OBJECT
public:
    enum class Rule {
        // Hours up to 23; hour "00" turns minute "00" into "--".
        Day,
        // Hours up to 24; hour "00" turns minute "00" into "--", hour "24"
        // leaves only minute "00".
        UpTo24,
        // Hours up to 24, minutes up to 30, linked: 00 h with 10 to 30 min, or
        // whole hours.
        Linked,
    };

    Period(QComboBox *hours, QComboBox *minutes, Rule rule, QObject *parent);

    void setUp();
    void decode(int hourByte, int minuteByte);
    // After a restore, or when nothing read should be kept.
    void drop();
    // After an accepted write of `image`: the value read stays only where the
    // write sent it (see OldHeld::written).
    void written(const QByteArray &image);

    struct Value
    {
        bool hourMissing = false;
        bool minuteMissing = false;
        quint8 hours = 0;
        quint8 minutes = 0;
    };
    Value value() const;

    // The warning's text for a missing part (empty when none is missing).
    static QString frenchRefusal(const Value &value);
    static QString englishRefusal(const Value &value);

private:
    void hourChanged(int index);
    void minuteChanged(int index);
    void selectHour(int index);
    void selectMinute(int index);

    QComboBox *m_hours;
    QComboBox *m_minutes;
    Rule m_rule;
    OldHeld<QComboBox> m_heldHours;
    OldHeld<QComboBox> m_heldMinutes;
};

// Shows a counter value in decimal.
void showCounter(QLabel *label, quint32 value);

} // namespace OldPulsa

#endif
