#ifndef COMM_H
#define COMM_H

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "link/LinkPairing.h"

// Abstract byte link to the one connected device. Carries raw bytes only; the
// link type is the first byte of every device frame ('u' wired, 'b' Bluetooth LE).
class Comm : public QObject
{
    Q_OBJECT
public:
    static constexpr quint8 LinkUsb = 'u';
    static constexpr quint8 LinkBle = 'b';
    // The largest device frame: 4 bytes of header and 1024 of data.
    static constexpr int MaxFrameBytes = 1028;
    // Input that no read has taken yet: the frame being read and the next one.
    static constexpr int MaxQueuedInput = 2 * MaxFrameBytes;

    explicit Comm(quint8 linkType);
    ~Comm() override;

    quint8 linkType() const { return m_linkType; }

    virtual bool open() = 0;
    virtual bool isOpen() = 0;
    virtual int close() = 0;
    // Places exactly `length` bytes into `buffer`; fewer on time-out (those are
    // consumed), -1 when the link is closed or broken. Extra bytes stay queued.
    virtual int read(quint8 *buffer, int length, int timeoutMs, bool dropLinkOnTimeout) = 0;
    virtual int write(const quint8 *buffer, int length) = 0;
    virtual void waitDisconnect(quint16 timeoutMs);
    virtual void setConnectionInterval(double minimumMs, double maximumMs);
    virtual void setBaudRate(int baud);
    virtual int baudRate();
    // Bluetooth LE address of the device at the other end; empty when the link has none.
    virtual QString bleAddress() const;
    // The most bytes one write takes; a request frame must never be larger.
    virtual int maxWrite() const;

    // How the answers on this link are paired with their requests: shared by every object
    // that sends on it.
    LinkPairing &pairing() { return m_pairing; }
    const LinkPairing &pairing() const { return m_pairing; }

    // Marks a link as waiting for an answer while it lives: no other object sends on it
    // meanwhile, whichever a nested event loop reaches. The link may be deleted first.
    class Waiting
    {
    public:
        explicit Waiting(Comm *link);
        ~Waiting();
        Waiting(const Waiting &) = delete;
        Waiting &operator=(const Waiting &) = delete;

    private:
        QPointer<Comm> m_link;
    };

protected:
    // Appends what arrived to the input no read has taken yet, up to MaxQueuedInput;
    // a device that keeps sending loses the overflow.
    void queueInput(QByteArray &queue, const char *data, int size);
    // The link opened: `fresh` when nothing sent on an earlier connection can arrive on
    // this one. Otherwise what the earlier one left unread is gone with its input.
    void connectionOpened(bool fresh);
    // Asked by a write before its bytes go: whether it drops the input no read took. On a
    // link in step that input is no request's and goes; on a link out of step it stays for
    // the step-back.
    bool dropsInputOnWrite();

private:
    const quint8 m_linkType;
    LinkPairing m_pairing;
};

#endif
