#ifndef COMM_H
#define COMM_H

#include <QObject>
#include <QString>

// Abstract byte link to the one connected device. Carries raw bytes only; the
// link type is the first byte of every device frame ('u' wired, 'b' Bluetooth LE).
class Comm : public QObject
{
    Q_OBJECT
public:
    static constexpr quint8 LinkUsb = 'u';
    static constexpr quint8 LinkBle = 'b';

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

private:
    const quint8 m_linkType;
};

#endif
