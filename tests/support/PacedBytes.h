#ifndef PACEDBYTES_H
#define PACEDBYTES_H

#include <QByteArray>
#include <QVector>

// Bytes on their way along a serial line: each is due ten bit times after the one
// before it, or after it was queued when the line was idle.
class PacedBytes
{
public:
    void append(const QByteArray &bytes, int baud, qint64 nowNs);
    // The bytes whose time has come.
    QByteArray takeDue(qint64 nowNs);
    bool isEmpty() const { return m_bytes.isEmpty(); }

private:
    QByteArray m_bytes;
    QVector<qint64> m_dueNs;
    qint64 m_busyUntilNs = 0;
};

#endif
