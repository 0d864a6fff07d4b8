#include "tools/bootloader/SRecordParserS19.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "app/LogCategories.h"

namespace {
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

enum class Record { NotData, Data, BadChecksum, Malformed };

// Decodes one line. Only S1, S2 and S3 records count; a data record that is cut
// short, holds non-hex characters or fails its checksum is damaged, and a damaged
// image must never be programmed.
Record parseLine(const QByteArray &line, quint32 *address, QByteArray *data)
{
    if (line.size() < 2 || (line.at(0) != 'S' && line.at(0) != 's'))
        return Record::NotData;
    const char type = line.at(1);
    if (type < '1' || type > '3')
        return Record::NotData;
    const int addressBytes = type - '0' + 1;

    auto byteAt = [&line](int index, bool *ok) -> quint8 {
        const int pos = 2 + 2 * index;
        if (pos + 1 >= line.size()) {
            *ok = false;
            return 0;
        }
        const int hi = hexDigit(line.at(pos));
        const int lo = hexDigit(line.at(pos + 1));
        if (hi < 0 || lo < 0) {
            *ok = false;
            return 0;
        }
        return quint8(hi << 4 | lo);
    };

    bool ok = true;
    const int count = byteAt(0, &ok);
    if (!ok || count < addressBytes + 1)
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
    *data = bytes;
    return Record::Data;
}

bool load(const char *path, quint32 addressOffset)
{
    if (!path) {
        FirmwareSetLastError(BltFirmwareError::NoFile, 0);
        return false;
    }
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcTools, "S-record file cannot be opened: %s", qPrintable(file.errorString()));
        FirmwareSetLastError(BltFirmwareError::NoFile, 0);
        return false;
    }
    quint32 lineNumber = 0;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        ++lineNumber;
        const int cr = line.indexOf('\r');
        const int lf = line.indexOf('\n');
        int cut = line.size();
        if (cr >= 0)
            cut = qMin(cut, cr);
        if (lf >= 0)
            cut = qMin(cut, lf);
        line.truncate(cut);

        quint32 address = 0;
        QByteArray data;
        switch (parseLine(line, &address, &data)) {
        case Record::NotData:
            continue;
        case Record::BadChecksum:
            qCDebug(lcTools, "S-record line %u: wrong checksum", lineNumber);
            FirmwareSetLastError(BltFirmwareError::BadChecksum, lineNumber);
            return false;
        case Record::Malformed:
            qCDebug(lcTools, "S-record line %u: malformed record", lineNumber);
            FirmwareSetLastError(BltFirmwareError::MalformedRecord, lineNumber);
            return false;
        case Record::Data:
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

    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString fileName = name;
    const int slash = qMax(fileName.lastIndexOf('/'), fileName.lastIndexOf('\\'));
    fileName = fileName.mid(slash + 1);
    bool ok = file.write(recordLine('0', 2, 0, fileName.toUtf8().left(252))) > 0;
    for (quint32 i = 0; ok && i < count; ++i) {
        const FirmwareSegment *s = FirmwareSegmentAt(i);
        for (quint32 offset = 0; ok && offset < s->length(); offset += 32) {
            const QByteArray chunk = s->data.mid(int(offset), 32);
            ok = file.write(recordLine(dataType, addressBytes, s->base + offset, chunk)) > 0;
        }
    }
    if (ok)
        ok = file.write(recordLine(endType, addressBytes, FirmwareSegmentAt(0)->base, {})) > 0;
    if (!ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Enciphering an image needs the bootloader's key, which this program does not
// carry; nothing in the tool asks for it.
bool encryptFile(const char *, const char *)
{
    return false;
}

const SRecordParser parser = {load, encryptFile, save};
}

const SRecordParser *SRecordParserS19()
{
    return &parser;
}
