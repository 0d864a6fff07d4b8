/*
 * Keeps bytes and their due times in two parallel arrays that both methods change together.
 */
#include "support/PacedBytes.h"

#include <QtGlobal>

void PacedBytes::append(const QByteArray &bytes, int baud, qint64 nowNs)
{
    // At 9600 baud a byte takes 1041666 ns; baud must not be zero.
    const qint64 byteNs = 10LL * 1000000000LL / baud;
    qint64 at = qMax(m_busyUntilNs, nowNs);
    for (int i = 0; i < bytes.size(); ++i) {
        at += byteNs;
        m_dueNs.append(at);
    }
    m_busyUntilNs = at;
    m_bytes.append(bytes);
}

QByteArray PacedBytes::takeDue(qint64 nowNs)
{
    int n = 0;
    while (n < m_dueNs.size() && m_dueNs[n] <= nowNs)
        ++n;
    const QByteArray due = m_bytes.left(n);
    m_bytes.remove(0, n);
    m_dueNs.remove(0, n);
    return due;
}
