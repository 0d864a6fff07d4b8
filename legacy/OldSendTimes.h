#ifndef OLDSENDTIMES_H
#define OLDSENDTIMES_H

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>

#include "legacy/OldHeldValue.h"
#include "legacy/SendTimeChoices.h"

class QCheckBox;
class QComboBox;
class QWidget;

// The scheduling block shared by the old threshold pages: a measurement period,
// three daily send times (check box, hour, minute) and a statement period. It
// decodes and encodes the block's image bytes and says which fields are not set.
// Send-time hours and minutes are BCD on the wire, the statement period is plain.
class OldSendTimes : public QObject
{
    Q_OBJECT
public:
    // Where a page keeps the block in its image.
    struct Layout
    {
        int flags;            // byte of the period bits 0-1 and the send-time bits 4-6
        int firstSendMinute;  // minute of send time 1; its hour follows, then send time 2, 3
        int statementMinutes; // the statement hours follow
    };

    // One bit per field left unset, in the order of the warning lines.
    enum Error {
        Hour1 = 1 << 0,
        Minutes1 = 1 << 1,
        Hour2 = 1 << 2,
        Minutes2 = 1 << 3,
        Hour3 = 1 << 4,
        Minutes3 = 1 << 5,
        StatementHours = 1 << 6,
        StatementMinutes = 1 << 7,
        SendTimeErrors = 0x3F,
        StatementErrors = 0xC0,
    };

    struct Widgets
    {
        QComboBox *period = nullptr;
        std::array<QCheckBox *, 3> boxes{};
        SendTimeChoices::Combos combos;
        QComboBox *statementHours = nullptr;
        QComboBox *statementMinutes = nullptr;
    };

    OldSendTimes(const Widgets &widgets, const Layout &layout, QObject *parent);

    // Period, statement combos and send times back to their starting state.
    void setUp();
    // Shows the block of a configuration image.
    void decode(const quint8 *image);
    // Writes the block into a request image; returns the fields not set.
    int encode(quint8 *image) const;
    // After an accepted write of `sent`: what the device now holds.
    void written(const QByteArray &sent);

    int period() const;
    // The period combo's refill: the six send-time combos for the period index.
    void refill(int period);

private:
    void statementHoursChanged(int index);

    Widgets m_w;
    Layout m_layout;
    // The BCD bytes of each send time in use, written back while its combo shows
    // what the read left there (no item for a time off the period's grid).
    std::array<OldHeld<QComboBox>, 3> m_heldHours;
    std::array<OldHeld<QComboBox>, 3> m_heldMinutes;
    // Device bytes the statement combos could not show, written back while the
    // combos stay without a selection (-1: none held).
    int m_heldStatementHours = -1;
    int m_heldStatementMinutes = -1;
    // The device's minute and hour bytes of each send time, written back while
    // its box is unchecked: no control shows them.
    std::array<std::array<quint8, 2>, 3> m_deviceBytes{};
};

#endif
