#include "link/CommUsbHid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QHash>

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
// Tries of an output report the library fails to send.
constexpr int ReportAttempts = 3;
// The longest the library may hold the thread in one read: the event loop runs between.
constexpr int ReadSliceMs = 20;

// Devices left holding a frame cut short, by path, with the device list reading of
// the cut: they outlive the link, as the device keeps the frame until it is plugged
// again.
QHash<QByteArray, quint64> &cutFrames()
{
    static QHash<QByteArray, quint64> cut;
    return cut;
}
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
    // Another device than before is a new connection whatever the last one left.
    if (vendorId != m_vendorId || productId != m_productId)
        m_deviceLeft = true;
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
    m_leftover.clear();
    m_lost = false;
    m_failedCall = false;
    m_frameCut = false;
    const QByteArray path = HidDeviceList::firstPath(m_vendorId, m_productId);
    m_device = path.isEmpty() ? nullptr : hid_open_path(path.constData());
    m_path = m_device ? path : QByteArray();
    m_readingSeen = HidDeviceList::readings();
    const auto cut = cutFrames().constFind(path);
    if (cut != cutFrames().constEnd()) {
        if (m_device && HidDeviceList::listedSince(path) <= cut.value())
            m_frameCut = true;
        else
            cutFrames().erase(cut);
    }
    if (m_device) {
        // A device that left and came back starts afresh; the same device opened again
        // may still send what it answered before.
        connectionOpened(!m_opened || m_deviceLeft || path != m_openedPath
                         || HidDeviceList::listedSince(path) > m_openedReading);
        m_opened = true;
        m_deviceLeft = false;
        m_openedPath = path;
        m_openedReading = HidDeviceList::readings();
    }
    const uint state = m_device ? 0 : path.isEmpty() ? 1 : 2;
    if (LoggedOnce::isNew(LoggedOnce::hidDevice(m_vendorId, m_productId), state) && !m_device)
        qCDebug(lcLink) << "No HID device" << Qt::hex << m_vendorId << m_productId;
    return m_device != nullptr;
}

bool CommUsbHid::isOpen()
{
    if (!m_device || m_lost)
        return false;
    // Some backends (hidraw) answer the string query from what they read at the
    // open, also once the device is gone: the device list tells then. It is read
    // again only when the system reports a change, so this stays cheap per poll.
    wchar_t text[ProbeChars];
    const HidDeviceList::Presence presence =
        hid_get_manufacturer_string(m_device, text, ProbeChars) != 0
        ? HidDeviceList::Absent
        : HidDeviceList::presence(m_path, m_vendorId, m_productId);
    // Listed at its path after a change, the device may be another one that took
    // the path; an empty list may be a failed one; a failed call may have passed.
    // The handle then tells: it never reaches another device than its own.
    const quint64 reading = HidDeviceList::readings();
    if (presence == HidDeviceList::Absent
        || ((presence == HidDeviceList::Unknown || reading != m_readingSeen || m_failedCall)
            && !reachesDevice()))
        markLost();
    m_readingSeen = reading;
    m_failedCall = false;
    return !m_lost;
}

bool CommUsbHid::reachesDevice()
{
    quint8 report[InputReportSize];
    const int got = hid_read_timeout(m_device, report, sizeof report, 0);
    if (got < 0)
        return false;
    if (got == 0)
        return true;
    // One that cannot be read leaves a gap in what the device sent, as in a read.
    if (got != int(InputReportSize) || report[0] > ReportData) {
        pairing().bytesUntold();
        return true;
    }
    // A report that came meanwhile waits for the next read, as it would have.
    m_leftover.append(reinterpret_cast<const char *>(report + 1), report[0]);
    return true;
}

void CommUsbHid::markLost()
{
    if (!m_lost)
        qCDebug(lcLink) << "HID device gone:" << m_path;
    // Whatever comes at that path next starts afresh.
    cutFrames().remove(m_path);
    m_lost = true;
    m_deviceLeft = true;
    m_leftover.clear();
}

int CommUsbHid::close()
{
    if (m_device) {
        hid_close(m_device);
        m_device = nullptr;
    }
    m_path.clear();
    m_lost = false;
    m_failedCall = false;
    m_frameCut = false;
    m_leftover.clear();
    return 0;
}

int CommUsbHid::read(quint8 *buffer, int length, int timeoutMs, bool dropLinkOnTimeout)
{
    Q_UNUSED(dropLinkOnTimeout)
    if (!m_device || m_lost)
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
        if (!m_leftover.isEmpty()) {
            const int take = qMin(length - count, int(m_leftover.size()));
            memcpy(buffer + count, m_leftover.constData(), size_t(take));
            m_leftover.remove(0, take);
            count += take;
        }
        if (count == length)
            return length;

        const int wait = timeout - int(sinceData.elapsed());
        if (wait < 0)
            return count;
        // The library holds the thread for the whole call: the wait goes in slices, and
        // the window paints and hears the user between them.
        const int got = hid_read_timeout(m_device, report, sizeof report, qMin(wait, ReadSliceMs));
        if (got == 0) {
            if (wait <= ReadSliceMs)
                return count;
            QPointer<CommUsbHid> self(this);
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (!self || !m_device || m_lost)
                return -1;
            continue;
        }
        if (got < 0) {
            noteFailedCall();
            return -1;
        }
        // A report that cannot be read leaves a gap in what the device sent.
        if (got != InputReportSize) {
            qCDebug(lcLink) << "HID input report of odd size:" << got;
            pairing().bytesUntold();
            return -1;
        }
        const int n = report[0];
        if (n > ReportData) {
            qCDebug(lcLink) << "HID input report announces" << n << "bytes";
            pairing().bytesUntold();
            return -1;
        }
        if (n > 0) {
            m_leftover.append(reinterpret_cast<const char *>(report + 1), n);
            sinceData.restart();
        }
    }
}

bool CommUsbHid::drainInput()
{
    m_leftover.clear();
    quint8 report[InputReportSize];
    for (int i = 0; i < MaxDrainedReports; ++i) {
        const int got = hid_read_timeout(m_device, report, sizeof report, 0);
        if (got < 0) {
            noteFailedCall();
            return false;
        }
        if (got == 0)
            break;
    }
    return true;
}

void CommUsbHid::noteFailedCall()
{
    // The device left, or the call failed once: the next presence check asks the handle.
    m_failedCall = true;
    m_leftover.clear();
    // What the call would have brought is gone.
    pairing().bytesUntold();
}

int CommUsbHid::write(const quint8 *buffer, int length)
{
    if (!buffer || length < 0)
        return -1;
    if (length == 0)
        return 0;
    // The device holds the start of a frame it never got the end of: whatever it
    // read next would complete that frame. Only a new plug starts it afresh.
    if (!m_device || m_lost || m_frameCut)
        return -1;

    // An answer nobody read must not pass for the answer to this request.
    if (dropsInputOnWrite() && !drainInput())
        return -1;

    quint8 report[OutputReportSize];
    for (int offset = 0; offset < length; offset += ReportData) {
        const int n = qMin(ReportData, length - offset);
        report[0] = 0;
        report[1] = quint8(n);
        memcpy(report + 2, buffer + offset, size_t(n));
        memset(report + 2 + n, 0, size_t(ReportData - n));
        // A report the library could not send goes again: USB keeps a packet that
        // went twice from counting twice, and the frame is not left cut.
        int written = -1;
        for (int attempt = 0; attempt < ReportAttempts && written < 0; ++attempt)
            written = hid_write(m_device, report, sizeof report);
        if (written != OutputReportSize) {
            if (written < 0)
                noteFailedCall();
            else
                qCDebug(lcLink) << "HID report written short:" << written;
            if (offset > 0) {
                m_frameCut = true;
                cutFrames().insert(m_path, HidDeviceList::readings());
            }
            return -1;
        }
    }
    return length;
}
