#ifndef PROBERECORDS_H
#define PROBERECORDS_H

#include <QByteArray>
#include <QList>
#include <QString>

#include "device/OrqParam.h"
#include "pages/common/ParamBinding.h"

class QAbstractButton;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class QWidget;
class WdgDataLoggingCfg;

// The records of the resistance-probe sensors (probe sensor, pressure sensor, two-probe
// counter), which travel under the same parameter numbers on each of them, bound to the
// page's controls. Every binding writes back what it read until its controls change.
namespace ProbeRecords {

// One sensor's bit of the probe-enable byte; bits without a box stay as read.
struct EnableBit
{
    quint8 mask;
    QAbstractButton *box;
};
ParamBinding enableByte(quint8 id, const QList<EnableBit> &bits);

// Probe types, low nibble probe 1, high nibble probe 2: 1 PT100, 2 PT1000 (the combos'
// items 0 and 1). A nibble of another value shows no item and stays as read until its
// combo is changed; a combo's change writes its own nibble only.
ParamBinding rtdType(quint8 id, QComboBox *probe1, QComboBox *probe2);

// One 16-bit field of the offset or coefficient record: the displayed value times
// `scale`, in a double spin box or, unscaled, in a spin box.
struct CalibrationField
{
    QDoubleSpinBox *real = nullptr;
    QSpinBox *whole = nullptr;
    double scale = 1;
    bool isSigned = true;
};
// Buffered record of the fields, 2 bytes each, in order.
ParamBinding calibration(quint8 id, const QList<CalibrationField> &fields);

// Input configuration: event mode in bits 0-2 (items Disable, Edge, Counter), pull in
// bits 4-5 (0x10 Up, 0x20 Down), edge in bits 6-7 (0xC0 Rising/falling, 0x40 Rising,
// 0x80 Falling), in the combos' item order. A field of another value shows no item; the
// bits of a field stay as read until its combo is changed, and bit 3 always does.
ParamBinding inputConfig(quint8 id, QComboBox *mode, QComboBox *pull, QComboBox *trigger);
enum EventMode { EventDisable = 0, EventEdge = 1, EventCounter = 2 };

// A byte no control shows: `fallback` until one is read, then what was read.
ParamBinding heldByte(quint8 id, quint8 fallback);

// Data of the counter-set command (system parameter 1): 0x11, counter 1, the value.
QByteArray counterSetData(quint32 value);
// A counter value typed by the user: a whole number from 0 to 4294967295.
bool parseCounter(const QString &text, quint32 *value);

// A probe's live value in 0.01 °C, with one decimal and the unit.
QString temperatureText(qint16 raw);
// A reading the sensor could not take.
const qint16 FaultCode = qint16(-32768);

// Logged channels and counter view following the input's event mode: Edge logs 1 byte
// a sample, Counter 4 and shows the counter view. `previous` is the mode handled last.
void followEventMode(const QString &text, const QComboBox *mode, WdgDataLoggingCfg *logging,
                     QWidget *counterView, QString *previous);

} // namespace ProbeRecords

#endif
