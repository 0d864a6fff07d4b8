#include "link/CommUsbHid.h"

#include <QElapsedTimer>

#include <hidapi/hidapi.h>

#include <cstring>
#include <cwchar>

#include "link/HidDeviceList.h"
#include "link/LogCategories.h"
#include "link/LoggedOnce.h"

namespace {
// Length of the manufacturer string asked for by the presence probe.
constexpr size_t ProbeChars = 32;
// Input reports a write discards at most before sending; a device that keeps
// talking cannot hold the write up for ever.
constexpr int MaxDrainedReports = 256;
}

CommUsbHid::CommUsbHid()
    : Comm(Comm::LinkUsb)
{
}

CommUsbHid::~CommUsbHid()
{
    close();
}

bool CommUsbHid::open(quint16 vendorId, quint16 productId)
{
    close();
    m_vendorId = vendorId;
    m_productId = productId;
    return openDevice();
}

bool CommUsbHid::open()
{
    close();
    return openDevice();
}

bool CommUsbHid::openDevice()
{
    m_leftoverCount = 0;
    const QByteArray path = HidDeviceList::firstPath(m_vendorId, m_productId);
    m_device = path.isEmpty() ? nullptr : hid_open_path(path.constData());
    const uint state = m_device ? 0 : path.isEmpty() ? 1 : 2;
    if (LoggedOnce::isNew(LoggedOnce::hidDevice(m_vendorId, m_productId), state) && !m_device)
        qCDebug(lcLink) << "No HID device" << Qt::hex << m_vendorId << m_productId;
    return m_device != nullptr;
}

bool CommUsbHid::isOpen()
{
    if (!m_device)
        return false;
    wchar_t text[ProbeChars];
    return hid_get_manufacturer_string(m_device, text, ProbeChars) == 0;
}

int CommUsbHid::close()
{
    if (m_device) {
        hid_close(m_device);
        m_device = nullptr;
    }
    m_leftoverCount = 0;
    return 0;
}

int CommUsbHid::read(quint8 *buffer, int length, int timeoutMs, bool dropLinkOnTimeout)
{
    Q_UNUSED(dropLinkOnTimeout)
    if (!m_device)
        return -1;
    if (length <= 0)
        return 0;
    if (!buffer)
        return -1;

    // Each report that brings data gets the full time-out; empty reports do not
    // extend the wait, so a chattering device cannot hold the read for ever.
    const int timeout = qMax(0, timeoutMs);
    QElapsedTimer sinceData;
    sinceData.start();
    quint8 report[InputReportSize];
    int count = 0;
    for (;;) {
        if (m_leftoverCount > 0) {
            const int missing = length - count;
            if (m_leftoverCount > missing) {
                memcpy(buffer + count, m_leftover, size_t(missing));
                m_leftoverCount -= missing;
                memmove(m_leftover, m_leftover + missing, size_t(m_leftoverCount));
                return length;
            }
            memcpy(buffer + count, m_leftover, size_t(m_leftoverCount));
            count += m_leftoverCount;
            m_leftoverCount = 0;
        }
        if (count == length)
            return length;

        const int wait = timeout - int(sinceData.elapsed());
        if (wait < 0)
            return count;
        const int got = hid_read_timeout(m_device, report, sizeof report, wait);
        if (got == 0)
            return count;
        if (got != InputReportSize) {
            qCDebug(lcLink) << "HID read failed or odd report size:" << got;
            return -1;
        }
        const int n = report[0];
        if (n > ReportData) {
            qCDebug(lcLink) << "HID input report announces" << n << "bytes";
            return -1;
        }
        if (n > 0) {
            memcpy(m_leftover, report + 1, size_t(n));
            m_leftoverCount = n;
            sinceData.restart();
        }
    }
}

void CommUsbHid::drainInput()
{
    m_leftoverCount = 0;
    quint8 report[InputReportSize];
    for (int i = 0; i < MaxDrainedReports; ++i) {
        if (hid_read_timeout(m_device, report, sizeof report, 0) <= 0)
            break;
    }
}

int CommUsbHid::write(const quint8 *buffer, int length)
{
    if (!buffer || length < 0)
        return -1;
    if (length == 0)
        return 0;
    if (!m_device)
        return -1;

    // An answer nobody read must not pass for the answer to this request.
    drainInput();

    quint8 report[OutputReportSize];
    for (int offset = 0; offset < length; offset += ReportData) {
        const int n = qMin(ReportData, length - offset);
        report[0] = 0;
        report[1] = quint8(n);
        memcpy(report + 2, buffer + offset, size_t(n));
        memset(report + 2 + n, 0, size_t(ReportData - n));
        const int written = hid_write(m_device, report, sizeof report);
        if (written != OutputReportSize) {
            qCDebug(lcLink) << "HID write failed:" << written;
            return -1;
        }
    }
    return length;
}
