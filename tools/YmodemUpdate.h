#ifndef YMODEMUPDATE_H
#define YMODEMUPDATE_H

#include <QFile>
#include <QPointer>
#include <QString>

#include "device/FileReader.h"
#include "tools/FirmwareJob.h"

class Comm;

// Sends one ".sfb" firmware image to a bootloader of kind 2 by YMODEM with
// CRC-16, over the device link.
class YmodemUpdate : public FirmwareJob
{
    Q_OBJECT
public:
    YmodemUpdate(Comm *link, const QString &path);

    // Opens and checks the file.
    bool prepare() override;
    // force: switch the link to 115200 baud even when it is not a wired link.
    void run(bool force);
    // Every wait for the receiver lasts `percent` % of its length (tests shorten them).
    void setWaitPercent(int percent) { m_waitPercent = percent; }
    // The user's stop: the transfer ends within the wait in progress, as a failure.
    void requestStop() { m_stopRequested = true; }

private:
    // What a block is in the transfer: it decides what else may show that it was taken.
    enum class Block { Header, Data, LastData, Closing };

    bool openImage();
    bool sendFile();
    bool sendPacket(const char *data, int length, quint8 number, int tries, int timeoutMs,
                    Block block);
    bool waitForC(int timeoutMs);
    bool sendEndOfFile();
    bool writeFrame(const QByteArray &frame);
    // One answer byte: 1 when it came, 0 when nothing came, -1 on a link error or a stop.
    int readByte(quint8 *byte, int timeoutMs, bool dropLinkOnTimeout);
    // Takes what the line still brings until it has been quiet for as long as the
    // receiver may take to answer a frame; false on a link error, a stop or a line
    // that never goes quiet.
    bool settle(QByteArray *late);
    int waitMs(int ms) const { return ms * m_waitPercent / 100; }
    bool fail(const QString &text, QFile *file = nullptr);

    QString m_path;
    FileReader m_image;
    QPointer<Comm> m_link;
    int m_blockSize;
    int m_waitPercent = 100;
    bool m_stopRequested = false;
    // The receiver's call for the first data block came while the header's answer settled.
    bool m_readySeen = false;
};

#endif
