#include "tools/bootloader/SRecordParserS19.h"

#include <QBuffer>
#include <QSettings>

#include "device/FileReader.h"
#include "device/FileWriter.h"
#include "device/HexText.h"
#include "link/LogCategories.h"
#include "tools/bootloader/Aes256.h"

namespace {
enum class Record { NotData, Data, Count, End, BadChecksum, Malformed };

// Address bytes of each record type; 0 for a type that does not exist (S4).
int addressBytesOf(char type)
{
    switch (type) {
    case '0': case '1': case '5': case '9': return 2;
    case '2': case '6': case '8': return 3;
    case '3': case '7': return 4;
    default: return 0;
    }
}

// Decodes one line. Blank lines are the only lines that are not records: any
// other text, a damaged type, an indented record or one cut short or too long is
// damaged, and a damaged image must never be programmed. Only S1, S2 and S3
// records carry data; S5 and S6 give in their address the number of data records
// before them, S7, S8 and S9 end the file.
Record parseLine(const QByteArray &line, quint32 *address, QByteArray *data)
{
    if (line.trimmed().isEmpty())
        return Record::NotData;
    if (line.size() < 4 || (line.at(0) != 'S' && line.at(0) != 's'))
        return Record::Malformed;
    const char type = line.at(1);
    const int addressBytes = addressBytesOf(type);
    if (addressBytes == 0)
        return Record::Malformed;

    auto byteAt = [&line](int index, bool *ok) -> quint8 {
        const int pos = 2 + 2 * index;
        if (pos + 1 >= line.size()) {
            *ok = false;
            return 0;
        }
        const int hi = HexText::digitValue(quint8(line.at(pos)));
        const int lo = HexText::digitValue(quint8(line.at(pos + 1)));
        if (hi < 0 || lo < 0) {
            *ok = false;
            return 0;
        }
        return quint8(hi << 4 | lo);
    };

    bool ok = true;
    const int count = byteAt(0, &ok);
    if (!ok || count < addressBytes + 1 || line.size() != 4 + 2 * count)
        return Record::Malformed;
    quint8 sum = quint8(count);
    quint32 addr = 0;
    for (int i = 1; i <= addressBytes; ++i) {
        const quint8 b = byteAt(i, &ok);
        addr = addr << 8 | b;
        sum = quint8(sum + b);
    }
    const int dataLength = count - addressBytes - 1;
    QByteArray bytes(dataLength, '\0');
    for (int i = 0; i < dataLength; ++i) {
        const quint8 b = byteAt(1 + addressBytes + i, &ok);
        bytes[i] = char(b);
        sum = quint8(sum + b);
    }
    const quint8 checksum = byteAt(count, &ok);
    if (!ok)
        return Record::Malformed;
    if (quint8(~sum) != checksum)
        return Record::BadChecksum;
    *address = addr;
    if (type == '5' || type == '6')
        return Record::Count;
    if (type >= '7')
        return Record::End;
    if (type == '0')
        return Record::NotData;
    *data = bytes;
    return Record::Data;
}

// The whole text of an S-record file, when it is a plain file of a size an image can have.
bool readImageText(const char *path, QByteArray *text)
{
    FileReader reader(QString::fromUtf8(path), FileReader::SRecordLimit);
    if (reader.readAll(text))
        return true;
    qCDebug(lcTools, "S-record file not read: %s", qPrintable(reader.reason()));
    switch (reader.problem()) {
    case FileReader::Problem::NotRegular:
        FirmwareSetLastError(BltFirmwareError::NotPlainFile, 0);
        break;
    case FileReader::Problem::TooLarge:
        FirmwareSetLastError(BltFirmwareError::TooLarge, 0);
        break;
    default:
        FirmwareSetLastError(BltFirmwareError::NoFile, 0);
        break;
    }
    return false;
}

bool load(const char *path, quint32 addressOffset)
{
    if (!path) {
        FirmwareSetLastError(BltFirmwareError::NoFile, 0);
        return false;
    }
    QByteArray text;
    if (!readImageText(path, &text))
        return false;
    QBuffer file(&text);
    file.open(QIODevice::ReadOnly);
    quint32 lineNumber = 0;
    // A file cut short has lost its end record, or the count record that some
    // tools write last in its place; a count that does not match tells that data
    // records went missing.
    quint32 dataRecords = 0;
    bool anyRecord = false;
    bool ended = false;
    bool counted = false;
    while (!file.atEnd()) {
        QByteArray text = file.readLine();
        if (text.endsWith('\n'))
            text.chop(1);
        ++lineNumber;
        // A lone CR ends a line too: records after it must not be lost.
        const QList<QByteArray> pieces = text.split('\r');
        for (int p = 0; p < pieces.size(); ++p) {
            const QByteArray &line = pieces.at(p);
            if (p > 0 && !line.isEmpty())
                ++lineNumber;
            quint32 address = 0;
            QByteArray data;
            const Record record = parseLine(line, &address, &data);
            anyRecord = anyRecord || !line.trimmed().isEmpty();
            switch (record) {
            case Record::NotData:
                continue;
            case Record::End:
                ended = true;
                continue;
            case Record::Count: {
                const quint32 modulo = line.at(1) == '5' ? 0x10000u : 0x1000000u;
                if (address != dataRecords % modulo) {
                    qCDebug(lcTools, "S-record line %u: %u data records counted, %u read",
                            lineNumber, address, dataRecords);
                    FirmwareSetLastError(BltFirmwareError::CountMismatch, lineNumber);
                    return false;
                }
                counted = true;
                continue;
            }
            case Record::BadChecksum:
                qCDebug(lcTools, "S-record line %u: wrong checksum", lineNumber);
                FirmwareSetLastError(BltFirmwareError::BadChecksum, lineNumber);
                return false;
            case Record::Malformed:
                qCDebug(lcTools, "S-record line %u: malformed record", lineNumber);
                FirmwareSetLastError(BltFirmwareError::MalformedRecord, lineNumber);
                return false;
            case Record::Data:
                // Data after an end record starts a file joined to the last one: its
                // records are counted, and must end, on their own.
                if (ended)
                    dataRecords = 0;
                ++dataRecords;
                ended = false;
                counted = false;
                break;
            }
            if (data.isEmpty())
                continue;
            if (!FirmwareAddData(addressOffset + address, quint32(data.size()),
                                 reinterpret_cast<const quint8 *>(data.constData()))) {
                FirmwareSetLastError(BltFirmwareError::StoreFailed, lineNumber);
                return false;
            }
        }
    }
    // An empty file holds no image, which the job reports itself.
    if (anyRecord && !ended && !counted) {
        qCDebug(lcTools, "S-record file without an end or count record after its data");
        FirmwareSetLastError(BltFirmwareError::MissingEnd, lineNumber);
        return false;
    }
    return true;
}

QByteArray recordLine(char type, int addressBytes, quint32 address, const QByteArray &data)
{
    QByteArray bytes;
    bytes.append(char(addressBytes + data.size() + 1));
    for (int i = addressBytes - 1; i >= 0; --i)
        bytes.append(char(address >> (8 * i)));
    bytes.append(data);
    quint8 sum = 0;
    for (char b : qAsConst(bytes))
        sum = quint8(sum + quint8(b));
    bytes.append(char(~sum));
    QByteArray line;
    line.append('S').append(type);
    for (char b : qAsConst(bytes))
        line.append(QString::asprintf("%02X", quint8(b)).toLatin1());
    return QString::asprintf("%s\n", line.constData()).toLatin1();
}

bool save(const char *path)
{
    const quint32 count = FirmwareSegmentCount();
    if (!path || count == 0)
        return false;
    const QString name = QString::fromUtf8(path);
    const FirmwareSegment *lastSegment = FirmwareSegmentAt(count - 1);
    const quint32 lastAddress = lastSegment->base + lastSegment->length() - 1;
    char dataType = '1';
    char endType = '9';
    int addressBytes = 2;
    if (lastAddress > 0xFFFFFF) {
        dataType = '3';
        endType = '7';
        addressBytes = 4;
    } else if (lastAddress > 0xFFFF) {
        dataType = '2';
        endType = '8';
        addressBytes = 3;
    }

    QString fileName = name;
    const int slash = qMax(fileName.lastIndexOf('/'), fileName.lastIndexOf('\\'));
    fileName = fileName.mid(slash + 1);
    QByteArray text = recordLine('0', 2, 0, fileName.toUtf8().left(252));
    for (quint32 i = 0; i < count; ++i) {
        const FirmwareSegment *s = FirmwareSegmentAt(i);
        for (quint32 offset = 0; offset < s->length(); offset += 32) {
            const QByteArray chunk = s->data.mid(int(offset), 32);
            text += recordLine(dataType, addressBytes, s->base + offset, chunk);
        }
    }
    text += recordLine(endType, addressBytes, FirmwareSegmentAt(0)->base, {});
    QString error;
    if (!FileWriter::write(name, text, &error)) {
        qCDebug(lcTools, "S-record file cannot be written: %s", qPrintable(error));
        return false;
    }
    return true;
}

// The image key comes from the settings only: the program carries none. It must
// be exactly 64 hexadecimal digits; anything else counts as no key.
bool imageKey(quint8 key[Aes256::KeySize])
{
    const QByteArray hex = QSettings().value(QStringLiteral("Bootloader/ImageKey")).toString().toLatin1();
    if (hex.size() != 2 * Aes256::KeySize)
        return false;
    for (int i = 0; i < Aes256::KeySize; ++i) {
        const int hi = HexText::digitValue(quint8(hex.at(2 * i)));
        const int lo = HexText::digitValue(quint8(hex.at(2 * i + 1)));
        if (hi < 0 || lo < 0)
            return false;
        key[i] = quint8(hi << 4 | lo);
    }
    return true;
}

// Copies an S-record file line by line, enciphering the data of every sound data
// record whose data length is a multiple of 16 (AES-256, ECB, block by block);
// type, count and address stay as they were and the checksum is recomputed.
// Every other line, including data records of any other length, is copied
// unchanged: records are never regrouped, so addresses and line order stay
// exactly those of the input.
bool encryptFile(const char *inputPath, const char *outputPath)
{
    if (!inputPath || !outputPath)
        return false;
    quint8 key[Aes256::KeySize];
    if (!imageKey(key)) {
        qCDebug(lcTools, "No valid image key in the settings");
        return false;
    }
    const Aes256 cipher(key);
    volatile quint8 *wipe = key;
    for (int i = 0; i < Aes256::KeySize; ++i)
        wipe[i] = 0;

    QByteArray text;
    if (!readImageText(inputPath, &text))
        return false;
    QBuffer input(&text);
    input.open(QIODevice::ReadOnly);
    QByteArray output;
    while (!input.atEnd()) {
        QByteArray line = input.readLine();
        int cut = line.size();
        for (char end : {'\r', '\n'}) {
            const int at = line.indexOf(end);
            if (at >= 0)
                cut = qMin(cut, at);
        }
        // Blanks after a record are copied with the rest of the line.
        while (cut > 0 && (line.at(cut - 1) == ' ' || line.at(cut - 1) == '\t'))
            --cut;
        quint32 address = 0;
        QByteArray data;
        if (parseLine(line.left(cut), &address, &data) == Record::Data && !data.isEmpty()
            && data.size() % Aes256::BlockSize == 0) {
            for (int offset = 0; offset < data.size(); offset += Aes256::BlockSize)
                cipher.encryptBlock(reinterpret_cast<quint8 *>(data.data()) + offset);
            const int addressBytes = line.at(1) - '0' + 1;
            const int prefix = 2 + 2 * (1 + addressBytes); // 'S', type, count, address
            quint8 sum = 0;
            const QByteArray head = QByteArray::fromHex(line.mid(2, prefix - 2));
            for (char b : head)
                sum = quint8(sum + quint8(b));
            for (char b : qAsConst(data))
                sum = quint8(sum + quint8(b));
            const int tail = prefix + 2 * data.size() + 2; // past the old checksum
            line = line.left(prefix) + data.toHex().toUpper()
                   + QByteArray(1, char(~sum)).toHex().toUpper() + line.mid(tail);
        }
        output += line;
    }
    QString error;
    if (!FileWriter::write(QString::fromUtf8(outputPath), output, &error)) {
        qCDebug(lcTools, "Enciphered file cannot be written: %s", qPrintable(error));
        return false;
    }
    return true;
}

const SRecordParser parser = {load, encryptFile, save};
}

const SRecordParser *SRecordParserS19()
{
    return &parser;
}
