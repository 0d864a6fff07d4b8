#ifndef REPEATFRAMERECORD_H
#define REPEATFRAMERECORD_H

#include <QByteArray>

// Repeat of alarms that the network server did not acknowledge: two bytes,
// number of retries then minutes between retries; both 0 when the feature is off.
class RepeatFrameRecord
{
public:
    enum { Size = 2 };

    RepeatFrameRecord() = default;
    RepeatFrameRecord(quint8 retries, quint8 periodMinutes)
        : retries(retries), periodMinutes(periodMinutes) {}

    quint8 retries = 0;
    quint8 periodMinutes = 0;

    bool isOff() const { return retries == 0; }
    QByteArray toBytes() const;
    // Missing bytes read as 0; bytes past the second are ignored.
    static RepeatFrameRecord fromBytes(const QByteArray &bytes);

    bool operator==(const RepeatFrameRecord &o) const
    {
        return retries == o.retries && periodMinutes == o.periodMinutes;
    }
};

#endif
