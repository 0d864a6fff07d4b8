/*
 * Bundles the window's handle, busy flag and link with this object's own timer, time-out flag and
 * wait for each call, and leaves the transfer itself to OldHidFrame.
 */
#include "legacy/Hid.h"

#include <QTimer>

Hid::Hid(QObject *parent, hid_device_ **device, bool *busy, OldHidFrame::Link *link, int *operations)
    : QObject(parent), m_timer(new QTimer), m_device(device), m_busy(busy), m_link(link), m_operations(operations)
{
    connect(m_timer, &QTimer::timeout, this, &Hid::InCaseOfTimeout);
}

Hid::~Hid()
{
    // Created without a parent, so no object tree frees it.
    delete m_timer;
}

int Hid::write(quint8 *image, quint8 reportCount, int mode)
{
    // The handle is looked up at each call: the window sets it on connecting and nulls it when the
    // device leaves.
    const OldHidFrame::Exchange exchange{m_device ? *m_device : nullptr, m_busy, &m_timedOut, m_timer,
                                         m_writeTimeoutMs, m_link};
    return OldHidFrame::send(exchange, image, reportCount, mode == 1);
}

int Hid::read(quint8 *image, quint8 reportCount, int mode)
{
    const OldHidFrame::Exchange exchange{m_device ? *m_device : nullptr, m_busy, &m_timedOut, m_timer,
                                         m_readTimeoutMs, m_link};
    return OldHidFrame::collect(exchange, image, reportCount, mode == 1);
}

void Hid::setTimeouts(int writeMs, int readMs)
{
    m_writeTimeoutMs = writeMs;
    m_readTimeoutMs = readMs;
}

void Hid::InCaseOfTimeout()
{
    // The exchange was given this flag's address, so one already running can see the change.
    m_timedOut = true;
}
