#include "tools/YmodemUpdate.h"

#include <QElapsedTimer>
#include <QFile>
#include <cctype>

#include "link/Comm.h"
#include "link/LogCategories.h"

namespace {
constexpr quint8 Soh = 0x01;
constexpr quint8 Stx = 0x02;
constexpr quint8 Eot = 0x04;
constexpr quint8 Ack = 0x06;
constexpr quint8 Nak = 0x15;
constexpr quint8 Cancel = 0x18;
constexpr quint8 CrcReady = 'C';

constexpr int SmallBlock = 128;
constexpr int LargeBlock = 1024;
constexpr int FastBaud = 115200;
// A receiver that keeps refusing a block, or every end of file, must not hold
// the transfer for ever.
constexpr int MaxNaks = 10;
constexpr int MaxEots = 10;
// The bootloader erases its flash while the first few hundred bytes come in:
// the block that crosses this mark gets a long answer time-out.
constexpr qint64 SlowBlockMark = 320;
// Standard receivers confirm an end of file only after a second of silence on the
// line (lrzsz does), so a shorter wait would fail transfers that went through.
constexpr int EotAnswerMs = 2000;
// A receiver that started before the sender sends its next 'C' only after its
// whole retry interval (10 s by the protocol, 11 s for lrzsz): wait for longer.
constexpr int DetectionWaitMs = 15000;
// No wait holds the window longer than this: the link is read in slices.
constexpr int ReadSliceMs = 100;
// A receiver answers a frame this long after it has come whole (lrzsz first lets its
// line rest for a tenth of a second before it refuses one); a line quiet for that long
// after the frame's own time carries no answer any more.
constexpr int TurnaroundMs = 400;
// The frame's time on a line of unknown speed (Bluetooth LE) is counted at this rate.
constexpr int SlowestBaud = 9600;
// A line that is still busy after this many quiet periods is not going to settle.
constexpr int SettleLimit = 8;

// How much of a file tells whether it is text of firmware records.
constexpr qint64 HeadBytes = 4096;

enum class RecordText { None, SRecord, IntelHex };

bool allHex(const QByteArray &text, int from)
{
    for (int i = from; i < text.size(); ++i) {
        if (!isxdigit(uchar(text.at(i))))
            return false;
    }
    return true;
}

RecordText recordKind(const QByteArray &line)
{
    // Each kind's byte count must match the line, so binary data never passes for one.
    if (line.size() >= 10 && (line.at(0) == 'S' || line.at(0) == 's')
        && line.at(1) >= '0' && line.at(1) <= '9' && allHex(line, 2)
        && line.size() == 4 + 2 * line.mid(2, 2).toInt(nullptr, 16))
        return RecordText::SRecord;
    if (line.size() >= 11 && line.at(0) == ':' && allHex(line, 1)
        && line.size() == 11 + 2 * line.mid(1, 2).toInt(nullptr, 16))
        return RecordText::IntelHex;
    return RecordText::None;
}

// An S-record or Intel hex file: text from its start on, its first line a record.
// An .sfb image is binary.
RecordText recordText(QByteArray head)
{
    // Text as editors and DOS tools save it: a UTF-8 byte order mark first, Ctrl-Z last.
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    while (head.endsWith('\x1A'))
        head.chop(1);
    for (const char c : head) {
        if (!isprint(uchar(c)) && c != '\r' && c != '\n' && c != '\t')
            return RecordText::None;
    }
    for (QByteArray line : head.split('\n')) {
        line = line.trimmed();
        if (!line.isEmpty())
            return recordKind(line);
    }
    return RecordText::None;
}

// CRC-16/XMODEM: polynomial 0x1021, initial value 0, no reflection.
quint16 crc16(const QByteArray &data)
{
    quint16 crc = 0;
    for (const char c : data) {
        crc ^= quint16(quint8(c)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}
}

YmodemUpdate::YmodemUpdate(Comm *link, const QString &path)
    : FirmwareJob(nullptr),
      m_path(path),
      m_image(path, FileReader::FirmwareImageLimit),
      m_link(link),
      m_blockSize(link && link->linkType() == Comm::LinkUsb ? LargeBlock : SmallBlock)
{
}

void YmodemUpdate::run(bool force)
{
    int previousBaud = 0;
    bool switched = false;
    if (m_link) {
        if (!m_link->isOpen())
            m_link->open();
        if (force || m_link->linkType() == Comm::LinkUsb) {
            previousBaud = m_link->baudRate();
            m_link->setBaudRate(FastBaud);
            switched = true;
        }
    }

    const bool sent = sendFile();
    m_image.close();
    if (m_stopRequested && m_link && m_link->isOpen()) {
        // Two cancels end the transfer on the receiver's side too.
        const quint8 cancel[] = {Cancel, Cancel};
        m_link->write(cancel, int(sizeof cancel));
    }

    if (switched && m_link && previousBaud > 0)
        m_link->setBaudRate(previousBaud);
    emit updateProgressBar(0);
    if (sent)
        emit updateDone();
    else
        emit updateAbort();
}

bool YmodemUpdate::fail(const QString &text, QFile *file)
{
    // A wait cut by the user's stop is no fault of the link.
    const QString told = m_stopRequested ? tr("Error: update stopped") : text;
    qCDebug(lcTools) << "YMODEM:" << told;
    emit printDialog(told);
    if (file)
        file->close();
    return false;
}

bool YmodemUpdate::prepare()
{
    if (openImage())
        return true;
    emit updateProgressBar(0);
    emit updateAbort();
    return false;
}

bool YmodemUpdate::openImage()
{
    QFile &file = m_image.file();
    if (file.isOpen())
        return true;
    if (!m_image.open()) {
        switch (m_image.problem()) {
        case FileReader::Problem::TooLarge:
            return fail(m_image.told(tr("Error: file size too long")));
        case FileReader::Problem::NotRegular:
            return fail(m_image.told(tr("Error: file %1 cannot be sent.").arg(m_path)));
        default:
            return fail(tr("Error: file %1 not found").arg(m_path));
        }
    }
    const qint64 size = m_image.size();
    if (size <= 0)
        return fail(tr("Error: empty file"), &file);
    // The bootloader would take the text as its firmware.
    switch (recordText(file.peek(HeadBytes))) {
    case RecordText::SRecord:
        return fail(tr("Error: %1 is an S-record file, not an .sfb image").arg(m_path), &file);
    case RecordText::IntelHex:
        return fail(tr("Error: %1 is an Intel hex file, not an .sfb image").arg(m_path), &file);
    case RecordText::None:
        break;
    }
    return true;
}

bool YmodemUpdate::sendFile()
{
    if (!openImage())
        return false;
    QFile &file = m_image.file();
    const qint64 size = m_image.size();

    emit printDialog(tr("Waiting for bootloader detection..."));
    if (!waitForC(waitMs(DetectionWaitMs)))
        return fail(tr("Error: bootloader not detected"), &file);
    emit printDialog(tr("Bootloader detected"));

    emit printDialog(tr("Sending firmware..."));
    // Block 0: the name the bootloader expects, whatever the file is called, and the size.
    QByteArray header("firmware.sfb");
    header.append('\0');
    header.append(QByteArray::number(size));
    header.append('\0');
    m_readySeen = false;
    if (!sendPacket(header.constData(), header.size(), 0, 3, waitMs(5000), Block::Header))
        return fail(tr("Error: communication failed"), &file);
    if (!m_readySeen && !waitForC(waitMs(5000)))
        return fail(tr("Error: communication failed"), &file);

    quint8 number = 1;
    qint64 remaining = size;
    bool slowBlockDone = false;
    while (remaining > 0) {
        const int length = int(qMin<qint64>(remaining, m_blockSize));
        const QByteArray chunk = file.read(length);
        if (chunk.size() != length)
            return fail(tr("Error: file reading"), &file);
        int timeoutMs = waitMs(2000);
        if (!slowBlockDone && size - remaining + length >= SlowBlockMark) {
            timeoutMs = waitMs(10000);
            slowBlockDone = true;
        }
        const Block block = remaining == length ? Block::LastData : Block::Data;
        if (!sendPacket(chunk.constData(), length, number, 3, timeoutMs, block))
            return fail(tr("Error: communication failed"), &file);
        // An ACK that came later than the line's settling, from a copy sent before, may
        // have been taken for the last block's while the receiver refused it; the end of
        // file would then close a cut image. The receiver takes a copy of the last block,
        // or acknowledges it as the block it already holds: then the image is whole.
        if (block == Block::LastData
            && !sendPacket(chunk.constData(), length, number, 3, timeoutMs, block))
            return fail(tr("Error: communication failed"), &file);
        remaining -= length;
        ++number; // wraps from 255 to 0
        emit updateProgressBar(int((size - remaining) * 100 / size));
    }
    file.close();

    if (!sendEndOfFile())
        return fail(tr("Error: communication failed"));
    if (!waitForC(waitMs(5000)))
        return fail(tr("Error: communication failed"));
    // Closing block 0: an empty name ends the batch.
    const char zero = 0;
    if (!sendPacket(&zero, 1, 0, 3, waitMs(500), Block::Closing))
        return fail(tr("Error: communication failed"));

    emit printDialog(tr("Firmware sent"));
    return true;
}

int YmodemUpdate::readByte(quint8 *byte, int timeoutMs, bool dropLinkOnTimeout)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (!m_link || m_stopRequested)
            return -1;
        const qint64 left = qMax<qint64>(0, timeoutMs - clock.elapsed());
        const bool lastSlice = left <= ReadSliceMs;
        const int n = m_link->read(byte, 1, int(qMin<qint64>(left, ReadSliceMs)),
                                   dropLinkOnTimeout && lastSlice);
        if (!m_link || m_stopRequested)
            return -1;
        if (n != 0 || lastSlice)
            return n;
    }
}

bool YmodemUpdate::settle(QByteArray *late)
{
    const int baud = m_link ? m_link->baudRate() : 0;
    const int frameBytes = m_blockSize + 5;
    const int frameMs = int(qint64(frameBytes) * 10 * 1000 / (baud > 0 ? baud : SlowestBaud));
    const int quietMs = waitMs(TurnaroundMs + frameMs);
    QElapsedTimer total;
    total.start();
    QElapsedTimer quiet;
    quiet.start();
    for (;;) {
        const qint64 left = quietMs - quiet.elapsed();
        if (left <= 0)
            return true;
        if (total.elapsed() >= qint64(SettleLimit) * quietMs) {
            qCDebug(lcTools) << "YMODEM: the line does not settle";
            return false;
        }
        quint8 byte = 0;
        const int n = readByte(&byte, int(left), false);
        if (n < 0)
            return false;
        if (n == 1) {
            late->append(char(byte));
            quiet.restart();
        }
    }
}

bool YmodemUpdate::waitForC(int timeoutMs)
{
    // Bytes other than 'C' are dropped, but the whole wait stays within the time-out.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return false;
        quint8 byte = 0;
        if (readByte(&byte, int(left), true) != 1)
            return false;
        if (byte == CrcReady)
            return true;
    }
}

bool YmodemUpdate::writeFrame(const QByteArray &frame)
{
    return m_link
        && m_link->write(reinterpret_cast<const quint8 *>(frame.constData()), frame.size())
        == frame.size();
}

bool YmodemUpdate::sendPacket(const char *data, int length, quint8 number, int tries,
                              int timeoutMs, Block block)
{
    if (length < 0 || length > LargeBlock)
        return false;
    const int field = length <= SmallBlock ? SmallBlock : LargeBlock;
    QByteArray payload(data, length);
    payload.append(QByteArray(field - length, '\0'));
    const quint16 crc = crc16(payload);

    QByteArray frame;
    frame.reserve(field + 5);
    frame.append(char(field == SmallBlock ? Soh : Stx));
    frame.append(char(number));
    frame.append(char(255 - number));
    frame.append(payload);
    frame.append(char(crc >> 8));
    frame.append(char(crc & 0xFF));

    int refusals = 0;
    for (;;) {
        int answer = 0;
        quint8 byte = 0;
        for (int sent = 0; sent < tries && answer == 0; ++sent) {
            if (!writeFrame(frame))
                return false;
            answer = readByte(&byte, timeoutMs, true);
        }
        if (answer < 0)
            return false;
        if (answer == 0) {
            // An unanswered block is a lost block: the image would be incomplete.
            qCDebug(lcTools) << "YMODEM: block" << number << "unanswered";
            return false;
        }
        // A receiver asks for a first block again with 'C' rather than NAK.
        if (byte != Ack && byte != Nak && byte != CrcReady) {
            qCDebug(lcTools) << "YMODEM: block" << number << "answered with" << byte;
            return false;
        }
        if (byte == Ack && block != Block::LastData)
            return true;
        // An ACK carries no block number: a stray byte ahead of the block's own answer
        // would shift every later answer by one. After a refusal the line settles before
        // the block goes again, so that no answer of this copy passes for the next one's;
        // the end of file goes only once nothing more comes after the last block's ACK.
        QByteArray late;
        if (!settle(&late))
            return false;
        if (byte == Ack && late.isEmpty())
            return true;
        if (block == Block::Header) {
            // The receiver took the header when it acknowledged it and then called
            // for the first data block; a copy sent now would get no such call.
            const int ack = late.indexOf(char(Ack));
            if (ack >= 0 && late.indexOf(char(CrcReady), ack + 1) > ack) {
                m_readySeen = true;
                return true;
            }
        } else if (block == Block::Closing && late.contains(char(Ack))) {
            // The receiver ends its batch on the closing block: nothing answers a copy.
            return true;
        }
        if (late.contains(char(Cancel))) {
            qCDebug(lcTools) << "YMODEM: block" << number << "cancelled by the receiver";
            return false;
        }
        // The data blocks go again: a receiver acknowledges a copy of the block it has
        // just taken without taking it twice.
        if (++refusals >= MaxNaks) {
            qCDebug(lcTools) << "YMODEM: block" << number << "refused" << refusals << "times";
            return false;
        }
    }
}

bool YmodemUpdate::sendEndOfFile()
{
    // The last block's answers have settled: an answer from now on is the end's.
    for (int i = 0; i < MaxEots; ++i) {
        const quint8 eot = Eot;
        if (!m_link || m_link->write(&eot, 1) != 1)
            return false;
        quint8 byte = 0;
        if (readByte(&byte, waitMs(EotAnswerMs), true) != 1)
            return false;
        if (byte == Ack)
            return true;
        if (byte == Cancel)
            return false;
        // A refusal, or a stray byte ahead of the end's own answer: the next EOT
        // goes on a quiet line, so its answer is its own.
        QByteArray late;
        if (!settle(&late))
            return false;
    }
    // Ten refused ends of file: the receiver never took the image.
    return false;
}
