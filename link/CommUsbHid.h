#ifndef COMMUSBHID_H
#define COMMUSBHID_H

#include <QByteArray>

#include "link/Comm.h"

struct hid_device_;

// Link to a device seen as a USB HID device. The byte stream travels in 9-byte
// output reports [0][n][7 bytes] and 8-byte input reports [n][7 bytes]. Reads
// wait in short slices and run the event loop between them: the link may be
// closed, or deleted, meanwhile (the read then returns -1).
class CommUsbHid : public Comm
{
    Q_OBJECT
public:
    static constexpr int OutputReportSize = 9;
    static constexpr int InputReportSize = 8;
    static constexpr int ReportData = 7;

    CommUsbHid();
    ~CommUsbHid() override;

    // Opens the first device with these identifiers and remembers them.
    bool open(quint16 vendorId, quint16 productId);
    // Opens the remembered identifiers again.
    bool open() override;
    // False as soon as the device is gone, even without close(): it left the
    // system's device list, or the handle no longer reaches it.
    bool isOpen() override;
    int close() override;
    int read(quint8 *buffer, int length, int timeoutMs, bool dropLinkOnTimeout) override;
    int write(const quint8 *buffer, int length) override;

    quint16 vendorId() const { return m_vendorId; }
    quint16 productId() const { return m_productId; }

private:
    bool openDevice();
    // False when the library failed.
    bool drainInput();
    // A read that waits for nothing: false when the handle no longer reaches its device.
    bool reachesDevice();
    void noteFailedCall();
    // The handle is dead: the device left, whatever it comes back as.
    void markLost();

    quint16 m_vendorId = 0;
    quint16 m_productId = 0;
    hid_device_ *m_device = nullptr;
    QByteArray m_path;
    bool m_lost = false;
    bool m_failedCall = false;
    // A write stopped inside a frame, the device still there.
    bool m_frameCut = false;
    // Device list reading the last presence check saw.
    quint64 m_readingSeen = 0;
    // Data bytes of input reports that no read has taken yet.
    QByteArray m_leftover;
    // Opened once already; the device left since (or another one was asked for).
    bool m_opened = false;
    bool m_deviceLeft = false;
    // Where and at which device list reading the last open found it.
    QByteArray m_openedPath;
    quint64 m_openedReading = 0;
};

#endif
